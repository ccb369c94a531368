#pragma once
// The equivalent-annual-damage reports chooser: the data-management summary, damage reduced, or
// damage by categories, the last two for every plan ("Plans") or for the damage reaches of one
// plan ("Reaches"). "DisplayReport" opens the matching report window anew from the entry of its
// class in the resource dictionary "EquivReports"; every report needs damage categories.

#include "WindowBases.h"

#include <QStringList>

class DescriptionCombobox;
class QGroupBox;
class QLabel;

class EquivDamageReportsDialog : public Dialog {
    Q_OBJECT
public:
    static const QStringList& ToggleTags();

    void LoadInit(QWidget* form) override;
    // Refills the plan box (no selection), then the title rule and open.
    void Open() override;

    void ReportTypeClicked(const QString& tag);
    void SummaryInfoChanged();
    // The plan box is disabled or has a selection.
    bool CanDisplayReport() const;
    int DisplayReport();

    const QString& GetCurrentToggle() const { return m_current; }
    // "Plans", "Reaches", or empty.
    QString SummaryChoice() const;
    // The report class of the current toggle and summary choice (empty: none).
    QString ReportClass() const;

private:
    void enablePlan(bool on);

    DescriptionCombobox* m_plan = nullptr;
    QLabel* m_planLabel = nullptr;
    QGroupBox* m_summary = nullptr;
    QString m_current = "DataManagement";
};

void registerEquivalentReportWindows();
