#pragma once
// The project performance chooser: one of three reports ("Stages" target stages of a plan,
// "DmgReach" a plan and year by damage reach, "PlnDmgReach" every plan for a year) and the plan or
// year it covers. "DisplayReport" opens a new report window from the resource dictionary
// "PerformanceReports" each time; earlier ones stay open.

#include "WindowBases.h"

#include <QStringList>

class DescriptionCombobox;
class QAbstractButton;
class QComboBox;
class QLabel;

class ProjectPerformanceDialog : public Dialog {
    Q_OBJECT
public:
    static const QStringList& ToggleTags();

    void LoadInit(QWidget* form) override;
    // Fills the plan and year choosers (no choice), "Stages" on with the plan chooser, then the
    // title rule and open.
    void Open() override;

    // The toggle changed keeps its state, the two others go off; the choosers follow it.
    void ReportClicked(const QString& tag);
    // Each enabled chooser has a choice, or no report is chosen (the command then says to choose
    // one).
    bool CanDisplayReport() const;
    int DisplayReport();

private:
    void enableChoosers(bool plan, bool year);
    bool isOn(const QString& tag) const;

    DescriptionCombobox* m_plan = nullptr;
    QComboBox* m_year = nullptr;
    QLabel* m_planLabel = nullptr;
    QLabel* m_yearLabel = nullptr;
};

void registerProjectPerformanceWindows();
