#pragma once
// The expected-annual-damage reports chooser: eleven kinds of result, chosen with eleven toggles
// that act as one group across their three boxes, and the plan, analysis year, stream and damage
// reach the chosen kind needs. "DisplayReport" opens the matching report window, made anew from
// the entry of its class in the resource dictionary "ExpectedReports", or the study's
// warning-message log in the desktop's program for text files.

#include "ResultChoosers.h"

#include <QStringList>

class DescriptionCombobox;
class QAbstractButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
struct ReportSelection;

class ExpectDamageReportsDialog : public ReportsChooser {
    Q_OBJECT
public:
    // The toggles in their boxes' order.
    static const QStringList& ToggleTags();

    void LoadInit(QWidget* form) override;
    // Fills the boxes from the open study, then opens.
    void Open() override;

    void SelectionChanged(QWidget* box);
    void ReportTypeClicked(const QString& tag) override;
    void SummaryInfoChanged() override;
    bool CanDisplayReport() const override;
    int DisplayReport() override;
    // Empty for the warning log.
    QString ReportClass() const override;

private:
    void fillBoxes();
    void fillReaches();
    void enableBoxes();
    void setPair(QWidget* box, QLabel* label, bool on);
    bool hasCategories() const;
    void openReport(const QString& className, const ReportSelection& selection);
    void openWarningLog();

    DescriptionCombobox* m_plan = nullptr;
    DescriptionCombobox* m_stream = nullptr;
    DescriptionCombobox* m_reach = nullptr;
    QComboBox* m_year = nullptr;
    QLabel* m_planLabel = nullptr;
    QLabel* m_streamLabel = nullptr;
    QLabel* m_reachLabel = nullptr;
    QLabel* m_yearLabel = nullptr;
};

// The result windows in the class registry.
void registerResultsWindows();
