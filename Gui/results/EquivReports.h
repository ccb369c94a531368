#pragma once
// The report windows of equivalent annual damage: the data-management summary (EquivReport1),
// damage reduced and distributed by plans (3) and by the damage reaches of a plan (5), damage by
// categories for every plan (6) and for the damage reaches of a plan (8), and two windows without
// data (4 by streams, 7 by categories and streams) that the chooser never opens. They fill their
// tables as the expected-annual-damage summary reports do, from the report objects of the study's
// equivalent results, and their headers carry the discount rate and the period of analysis.

#include "ExpectReports.h"

class EquivReportWindow : public ExpectReportWindow {
    Q_OBJECT
protected:
    // "%Discount%" ("10.3" of "NumberFormats", or the default number text) and "%Life%".
    QString DiscountText(bool defaultNumberText) const;
    QString LifeText() const;
    // "%StudyTitle%", "%Units%", "%Discount%", "%Life%", "%progver%", and with the plan
    // "%PlanName%" and "%PlanDescription%".
    void ReplaceEquivalentPlaceholders(const std::string& label, bool withPlan, bool defaultNumberText);
    // The title, "Study:\t", "Monetary Units:\t", with the plan two "Plan:\t" lines, "Discount
    // Rate:\t", "Period of Analysis:\t" and the label.
    void WriteEquivalentTitle(ResultsLogWriter& log, const std::string& title, bool withPlan, const std::string& label);
    // The result label of the study, or of the plan.
    std::string Label(bool ofPlan) const;
    // "%uncertainty%" by the first result of the plan in the first two analysis years.
    QString PlanUncertaintyText() const;
    // The report object of the number (with the plan as its argument when asked).
    std::unique_ptr<QueryObject> Report(int number, bool withPlan) const;
};

class EquivReport1 : public EquivReportWindow {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    void Open() override;
};

class EquivReport3 : public EquivReportWindow {
    Q_OBJECT
public:
    void Open() override;
};

class EquivReport4 : public EquivReportWindow {
    Q_OBJECT
public:
    void Open() override;
};

class EquivReport5 : public EquivReportWindow {
    Q_OBJECT
public:
    void Open() override;
};

class EquivReport6 : public EquivReportWindow {
    Q_OBJECT
public:
    void Open() override;
};

class EquivReport7 : public EquivReportWindow {
    Q_OBJECT
public:
    void Open() override;
};

class EquivReport8 : public EquivReportWindow {
    Q_OBJECT
public:
    void Open() override;
};

void registerEquivReports();
