#pragma once
// The stage-damage function editor: gives every plan, analysis year, stream, damage reach and
// damage category its aggregated stage-damage function (SdmgData.dbf, assigned in SdmgLook.dbf).
// It is the shared function editor with the stage-damage kind plugged in: a fifth selection list
// ("DamageCategory"), the error type of the damage ("Type") and the table
// "StageDamageInputTable" of stages, damages and their error values. The table shows and edits
// the function's total table (component 4), the one the expected-annual-damage computation reads;
// an entered function is dated when it is stored, so it counts as computed. The copy chooser
// SDCopyConfirm lists the functions of the stream, reach and category; the plot and report open
// on the table the form holds.

#include "FunctionCopyConfirm.h"
#include "FunctionEditorDialog.h"

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"

class QButtonGroup;
class Table;

// The stage-damage kind: the study's AggDamgFuncAssignManager, keyed by the five names.
class StageDamageKind : public FunctionKind {
public:
    static StageDamageKind& instance();

    std::unique_ptr<ZbObjectDataLook> newFunction() const override;
    std::unique_ptr<ZbObjectDataLook> copyOf(const ZbObjectDataLook& function) const override;
    bool available() const override { return manager() != nullptr; }
    int readAssigned(ZbObjectDataLook& function, const FunctionKey& key) override;
    int readByName(std::string_view name, ZbObjectDataLook& function) override;
    int assignedNumRefs(const FunctionKey& key) override;
    int storeAndAssign(ZbObjectDataLook& function, const FunctionKey& key) override;
    int saveAssigned(ZbObjectDataLook& function, const FunctionKey& key) override;
    int takeOver(std::string_view name, const FunctionKey& key) override;
    int unassign(const FunctionKey& key) override;
    // The functions of the key's stream, reach and category.
    std::unique_ptr<QueryObject> functionsOfStream(const FunctionKey& key) override;
    void beginEditing() override;
    void endEditing() override;

private:
    static AggDamgFuncAssignManager* manager();
};

// The copy chooser of the stage-damage editor (resource "CopySD").
class SDCopyConfirm : public FunctionCopyConfirm {
    Q_OBJECT
};

class StageDamageDefineDialog : public FunctionEditorDialog {
    Q_OBJECT
public:
    StageDamageDefineDialog();
    ~StageDamageDefineDialog() override;

    // Titles columns 0 and 1 with the study's distance and monetary units, then the shared opening.
    void Open() override;

    AggregateDamageFunction* GetDamageFunction() const { return static_cast<AggregateDamageFunction*>(GetFunction()); }
    Table* GetTable() const { return m_table; }
    // The error type chosen in "Type": 0 "None", 1 "Normal", 2 "LogNormal", 3 "Triangular", 4
    // "Uniform".
    int ChosenType() const;
    void ChooseType(int type);

    // Reads the form into the function: the rows from the top whose stage reads as a number; an
    // empty damage or column-3 cell takes the value of the row above, an unreadable cell is unset
    // and an unset deviation is 0. Nothing is read when "Name" is empty (false).
    bool FormToFunction(AggregateDamageFunction& function);

protected:
    void BindKindItems() override;
    kit::CommandTable KindCommands() override;
    void DisplayFunction() override;
    void ClearKindItems() override;
    void ShowNoFunction() override;
    void EnableKindItems() override;
    void CommitKindEdits() override;
    // The table read into the current function: "Add" stores what the form holds. A changed form
    // with a row that lacks a triangular limit is refused, naming the row and the limit.
    bool ReadFormForStore() override;
    // The shared cancel, then the update mode when the changes went.
    int CancelChanges() override;

private:
    // The "Type" choice from the current function's error type, and the error columns for it.
    void ShowErrorType();
    void SetColumnHeadings();
    // "Add" titled with the message "Update", the commands' states asked again.
    void SetUpdateMode();
    // The table emptied, then 100 empty rows.
    void EmptyTable();
    void SetTableEditable(bool editable);
    int TypeChosen();
    int InsertRecord();
    int InsertRow();
    int DeleteRow();
    // "viewPlot" and "viewReport": the form read into the current function, then a new window on it.
    int ShowCurves(bool report);

    Table* m_table = nullptr;
    QButtonGroup* m_type = nullptr;
    QString m_stageTitle;
    QString m_damageTitle;
};
