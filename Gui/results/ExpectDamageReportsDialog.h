#pragma once
// The expected-annual-damage reports chooser: eleven kinds of result, chosen with eleven toggles
// that act as one group across their three boxes, and the plan, analysis year, stream and damage
// reach the chosen kind needs. "DisplayReport" opens the matching report window, made anew from
// the entry of its class in the resource dictionary "ExpectedReports", or the study's
// warning-message log in the desktop's program for text files.

#include "WindowBases.h"

#include <QStringList>

class DescriptionCombobox;
class QAbstractButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
struct ReportSelection;

class ExpectDamageReportsDialog : public Dialog {
    Q_OBJECT
public:
    // The toggles in their boxes' order.
    static const QStringList& ToggleTags();

    void LoadInit(QWidget* form) override;
    // Fills the boxes from the open study, then opens.
    void Open() override;

    void SelectionChanged(QWidget* box);
    void ReportTypeClicked(const QString& tag);
    void SummaryInfoChanged();
    bool CanDisplayReport() const;
    int DisplayReport();

    const QString& GetCurrentToggle() const { return m_current; }
    // The summary choice's selected member: "Plans", "Reaches", or empty.
    QString SummaryChoice() const;
    // The class of the report window the current toggle and summary choice open (empty for the
    // warning log).
    QString ReportClass() const;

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
    QGroupBox* m_summary = nullptr;
    QString m_current = "MonteCarlo";
};

// The result windows in the class registry.
void registerResultsWindows();
