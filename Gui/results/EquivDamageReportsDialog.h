#pragma once
// The equivalent-annual-damage reports chooser: the data-management summary, damage reduced, or
// damage by categories, the last two for every plan ("Plans") or for the damage reaches of one
// plan ("Reaches"). "DisplayReport" opens the matching report window anew from the entry of its
// class in the resource dictionary "EquivReports"; every report needs damage categories.

#include "ResultChoosers.h"

#include <QStringList>

class DescriptionCombobox;
class QGroupBox;
class QLabel;

class EquivDamageReportsDialog : public ReportsChooser {
    Q_OBJECT
public:
    static const QStringList& ToggleTags();

    void LoadInit(QWidget* form) override;
    // Refills the plan box (no selection), then the title rule and open.
    void Open() override;

    // The plan box follows the kind and the summary choice.
    void ReportTypeClicked(const QString& tag) override;
    void SummaryInfoChanged() override;
    // The plan box is disabled or has a selection.
    bool CanDisplayReport() const override;
    // Every report needs damage categories.
    int DisplayReport() override;
    QString ReportClass() const override;

private:
    void enablePlan(bool on);

    DescriptionCombobox* m_plan = nullptr;
    QLabel* m_planLabel = nullptr;
};

void registerEquivalentReportWindows();
