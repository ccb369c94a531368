#pragma once
// The expected-annual-damage window: every plan with every analysis year and the state of the
// stored results; "ComputeCmd" runs the analysis for each selected row in turn with the event
// probability "Chance" and the residual "Residual", writing the analysis' lines and the
// simulation's progress into the status window. The analysis cannot stop inside a row: the status
// window's "Cancel" is read between rows, and the rows not started then are skipped. An entry that
// does not read ends the command with a beep; a value eadrun would refuse (eadRunValueRefusal)
// with a box naming the entry, before anything is computed.

#include "ComputationWindows.h"

#include "ead/SimulationProgress.h"

class QLineEdit;
class RemainingWidthColumn;
class RowSelectionRule;
class Table;
class TextItem;

// The status window of the computation (resource "EADStatus"), with the percent of the running
// simulation in "Percent".
class EADStatusDialog : public ComputationStatusDialog, public eadlib::SimulationProgressWindow {
    Q_OBJECT
public:
    ~EADStatusDialog() override;
    void LoadInit(QWidget* form) override;
    // "Percent" a blank as well.
    void Open() override;
    // "Percent" shows the value "%.0f".
    void SetPercent(float percent);
    // The analysis' lines go through showStatusMessage.
    void progressLine(std::string_view text) override;

    // eadlib::SimulationProgressWindow
    void appendMessage(const std::string& text) override;
    void setPercentText(const std::string& text) override;
    void refresh() override;
    void processPendingEvents() override;

private:
    QLineEdit* m_percent = nullptr;
};

// The status lines of the analysis: at most the first 127 characters of the text are appended
// to the status window, which redraws and lets the program handle its events; before the first
// compute run of the program (no status window) nothing happens.
void showStatusMessage(const char* text);

class EvalPlansByYearDialog : public Dialog {
    Q_OBJECT
public:
    enum Column { kDone = 0, kUncertainty, kPlan, kDescription, kYear, kDate };

    ~EvalPlansByYearDialog() override;
    void LoadInit(QWidget* form) override;
    // Fills the table, then opens.
    void Open() override;
    int ComputeCmd();

    Table* GetTable() const { return m_table; }
    RowSelectionRule* GetSelection() const { return m_selection; }
    // The status window of the program run, none before the first compute run.
    static EADStatusDialog* StatusWindow();

private:
    void fillTable();

    TextItem* m_chance = nullptr;
    TextItem* m_residual = nullptr;
    Table* m_table = nullptr;
    RowSelectionRule* m_selection = nullptr;
    RemainingWidthColumn* m_descriptionWidth = nullptr;
};
