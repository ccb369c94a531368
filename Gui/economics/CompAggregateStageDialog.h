#pragma once
// The stage-damage computation window: every plan with every analysis year, the three switches
// of the computation per plan and year (use risk, use damage reach names, use reference flood)
// and the state of the stored aggregated stage-damage functions (a plan and year is done while
// every damage category has a valid, current function at every reach). "ComputeCmd" runs the
// stage-damage engine for each selected row in turn, writing its lines into the status window,
// whose "Cancel" stops the engine at its next poll; "SdOptions" edits the computation options.

#include "ComputationWindows.h"
#include "SdOptionsConfirm.h"

#include <memory>

class RemainingWidthColumn;
class RowSelectionRule;
class Table;

// The status window of the stage-damage computation (resource "AggDamStatus").
class AggDamStatusDialog : public ComputationStatusDialog {
    Q_OBJECT
};

class CompAggregateStageDialog : public Dialog {
    Q_OBJECT
public:
    // The table's columns.
    enum Column { kDone = 0, kPlan, kYear, kUseRisk, kUseReachNames, kUseReferenceFlood, kDescription, kDate };

    ~CompAggregateStageDialog() override;
    void LoadInit(QWidget* form) override;
    // Fills the table and loads the option values, then opens.
    void Open() override;

    int ComputeCmd();
    int SdOptions();

    Table* GetTable() const { return m_table; }
    RowSelectionRule* GetSelection() const { return m_selection; }
    const SdOptionValues& GetOptionValues() const { return m_values; }
    SdOptionsConfirm* GetOptionsWindow() const { return m_options; }
    // The status window of the program run, none before the first compute run.
    static AggDamStatusDialog* StatusWindow();

private:
    void fillTable();
    void loadOptionValues();

    SdOptionsConfirm* m_options = nullptr;
    Table* m_table = nullptr;
    SdOptionValues m_values;
    RowSelectionRule* m_selection = nullptr;
    RemainingWidthColumn* m_descriptionWidth = nullptr;
};

// The economic windows in the class registry.
void registerEconomicsWindows();
