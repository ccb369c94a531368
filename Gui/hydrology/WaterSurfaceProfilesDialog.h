#pragma once
// The water surface profile editor: gives each plan, analysis year and stream its set of profiles
// (WspData.dbf, assigned in WspLook.dbf). It is the shared function editor with the profile kind
// plugged in at three levels: the set shown in one of two tables on the pages of "Notebook"
// ("DischargeFrequency": station, invert, then discharge and stage of each profile; or
// "StageFrequency": station, invert, then the stage of each profile), the profile columns titled
// with the exceedance probabilities, the import of a profile file (the older profile program's
// summary printout, "tbr", or the river-hydraulics program's table), the notes, the study's
// profile probabilities, and the plot and frequency report.
//
// Each table has room for the larger of the study's current and standard probability counts, so
// a shown set is never cut and a store always finds its columns.

#include "FunctionCopyConfirm.h"
#include "FunctionEditorDialog.h"

#include "Wsp.h"
#include "WspAssignManager.h"

#include <memory>

class QPlainTextEdit;
class QTabWidget;
class Table;
namespace kit {
class FileChooser;
}

// The profile kind: the study's WspAssignManager, at plan, year and stream.
class ProfileKind : public ReachFunctionKind<Wsp, WspAssignManager> {
public:
    int readByName(std::string_view name, ZbObjectDataLook& function) override;
    static ProfileKind& instance();

protected:
    WspAssignManager* manager() const override;
};

// The copy chooser: the sets of the stream of one data type (1 discharge-frequency, 0 stage).
class WSPCopyConfirm : public FunctionCopyConfirm {
    Q_OBJECT
public:
    int dataType = 1;

protected:
    std::unique_ptr<QueryObject> ListReport() override;
};

// The notes of the shown set, in "notes_textitemNotes".
class WSPNotesConfirm : public Confirm {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    QPlainTextEdit* GetNotesItem() const { return m_notes; }

private:
    QPlainTextEdit* m_notes = nullptr;
};

class WaterSurfaceProfilesDialog : public FunctionEditorDialog {
    Q_OBJECT
public:
    // The profile editor's own state while an import is chosen (it stays after a failed import).
    static constexpr int kImporting = 1;
    // At most this many profiles are shown in the tables.
    static constexpr int kMaximumProfiles = 200;

    WaterSurfaceProfilesDialog();
    ~WaterSurfaceProfilesDialog() override;

    // The quantity titles of the profile columns, then the shared opening.
    void Open() override;
    // With 1 also "Import" disabled.
    void SetModified(int flag) override;
    // The set assigned at the selection; the study's current profile probabilities become its
    // own (the standard ones when none is assigned).
    int GetRecord(ZbObjectDataLook& function) override;

    // The state as the profile editor numbers it: 0 cleared, 1 an import chosen, 3 shown
    // unchanged, 4 changed.
    int GetProfileState() const;
    Table* GetDischargeTable() const { return m_dischargeTable; }
    Table* GetStageTable() const { return m_stageTable; }
    QTabWidget* GetNotebook() const { return m_notebook; }
    // Whether the page "Discharge" is in front.
    bool DischargePageShown() const;
    // The table of the page in front.
    Table* FrontTable() const;
    const QString& GetNotes() const { return m_notes; }

    // Shows a set read from a file or taken over: titled with the study's standard probabilities,
    // at most that many profiles, discharges in the general number text; the state and the flags
    // stay.
    void DisplayProfiles(const Wsp& set);
    // The form as a set for the plot and the report: 0 when "ProfileName" is empty, 1 when read,
    // 2 when a value is missing (told with "NeedValue"; the set then stops there) or refused by the
    // set (told with its reason).
    int FormToProfiles(Wsp& set);
    // Reads the river-hydraulics program's table into the set: 0, or 1 when the file was refused
    // (told with the beep and a notice over this window). The names are not used.
    int ReadRiverTable(const QString& path, Wsp& set, const std::string& planName, const std::string& yearName,
                       const std::string& streamName);
    // Sizes both tables for the probabilities (and at least the given number of profiles) and
    // titles their profile columns with them.
    void TitleProfileColumns(const WspProbabilities& probabilities, int profiles = 0);

protected:
    void BindKindItems() override;
    kit::CommandTable KindCommands() override;
    void DisplayFunction() override;
    void ShowTakenOver() override;
    void ClearKindItems() override;
    void ShowNoFunction() override;
    void EnableKindItems() override;
    void CommitKindEdits() override;
    void PrepareCopyChooser(FunctionCopyConfirm& chooser) override;
    bool ReadFormForStore() override;
    void AfterRemoval() override;
    int CancelChanges() override;

private:
    int Import();
    int EditNotes();
    int EditProbabilities();
    int ShowPlot(bool report);
    bool RowCommandAvailable() const;
    // Both tables emptied and given 100 empty rows.
    void EmptyTables();
    void SetCellsEditable(bool editable);
    // Fills the front table with the set: the data type picks the page; the given number of
    // profiles, discharges in the given style.
    void FillTables(const Wsp& set, int profiles, bool generalDischarges);
    // Reads stations, inverts and values of the table into the allocated set: false at the first
    // missing value.
    bool ReadSections(const Table& table, Wsp& set, int sections, int profiles) const;
    // The sizes of the tables from the resource: the column widths of a discharge, a stage and a
    // stage-only column.
    int m_dischargeWidth = 80;
    int m_stageWidth = 80;
    int m_stageOnlyWidth = 80;

    QTabWidget* m_notebook = nullptr;
    QWidget* m_dischargePage = nullptr;
    QWidget* m_stagePage = nullptr;
    Table* m_dischargeTable = nullptr;
    Table* m_stageTable = nullptr;
    QString m_notes;
    WSPNotesConfirm* m_notesWindow = nullptr;
    std::unique_ptr<kit::FileChooser> m_fileChooser;
};
