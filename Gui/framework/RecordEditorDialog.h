#pragma once
// The record editor: the window pattern of the editors that list, add, rename, describe and
// delete the records of one study list (plans, streams, damage reaches, and the editors that
// follow them). It holds an editable name list whose entries carry the record numbers of their
// records, a description, a record navigator bound to "editFirst", "editPrevious", "editNext",
// "editLast" and "editInsertRecord", and the commands "Add" (labelled "Add" or "Update"),
// "CancelCmd", "editDeleteRecord", "fileClose" and "viewList".
//
// Update mode shows a stored record; add mode holds a new one. "editInsertRecord" appends a
// blank record marked NEW so that the navigator counts it; every navigation, store, cancel,
// opening and closing deletes it again, so none outlives the add mode. Every command that would
// drop unsaved changes asks "ChangesLost" first and goes on only on OK. A name is stored only
// when it is not empty and no other record of the list has it (compared without regard to case).
// A store the model refuses is told in a box that says what the study holds (no record of the
// name, or the record as it was) and why, in the note of the file the disk refused; the form keeps
// what was typed, to store again.
//
// A subclass names its list manager, its order and its object, shows and takes the fields beyond
// name and description, appends, replaces and deletes through its list, and may refuse a
// deletion; the rest of the pattern lives here.

#include "WindowBases.h"

#include <QString>
#include <QStringList>

#include <functional>

#include <string>

class ComboboxBase;
class ComboboxPopdown;
class DbfFileZbDataManager;
class RecordNavigator;
class TextItem;
class ZbObjectData;

class RecordEditorDialog : public Dialog {
    Q_OBJECT
public:
    // The handlers whose entering and leaving an editor may write into the study's trace log.
    enum class Handler { Open, Next, Add, AddQ, Cancel, CancelQ, ObserveNameCombo };

    void LoadInit(QWidget* form) override;
    // Puts the list in its order, fills the name list and shows the first record (add mode with
    // an empty form when there is none), then the dialog's opening.
    void Open() override;
    // The close box: "ChangesLost" when modified (the window stays unless OK); the blank new
    // record is deleted before the window closes.
    int HookClose() override;
    // A close by the program (the main window closing its editors) also deletes the blank new
    // record.
    void Close() override;
    // Keeps the flag and sets "Add" and "CancelCmd" by it.
    void SetModified(int flag) override;

    // Add mode (1) enables "CancelCmd" and disables "editDeleteRecord", update mode (0) the
    // reverse; "Add" shows the message text of "Add" or "Update".
    void SetAddMode(int flag);
    int IsAddMode() const { return m_addMode; }

    // The shown record: its id, record number and 1-based list position (-1, -1, 0 when none).
    int GetShownId() const { return m_shownId; }
    int GetShownRecord() const { return m_shownRecord; }
    int GetShownPosition() const { return m_shownPosition; }

    RecordNavigator* GetNavigator() const { return m_navigator; }
    ComboboxPopdown* GetNameList() const { return m_names; }
    TextItem* GetDescriptionItem() const { return m_description; }

    // ---- The commands (each answers 1, as window commands do) -------------------------------
    int First();
    int Last();
    int Next();
    int Previous();
    int Insert();
    int Add();
    int Cancel();
    int Delete();
    int CloseCommand();
    int ViewList();

protected:
    struct ItemTags {
        QString names = "Name";
        QString description = "Description";
        QString navigator = "recordnavigate";
    };
    // The tags of the name list, the description and the navigator in the window.
    virtual ItemTags Tags() const { return {}; }

    // The list manager of the records (none while no study is open).
    virtual DbfFileZbDataManager* Records() const = 0;
    // The list order (a DbfFileZbDataManager order code).
    virtual int ListOrder() const = 0;
    // The editor's object: reset to a new blank one, read from the list's current record (0 when
    // read), the one read or made last.
    virtual void NewObject() = 0;
    virtual int ReadCurrentObject() = 0;
    virtual ZbObjectData& Object() = 0;
    // Shows the object's fields beyond name and description; clears them.
    virtual void ShowFields() {}
    virtual void ClearFields() {}
    // Sets the form's fields beyond name and description on the object: 0, or non-zero after the
    // notice of the field that is refused (nothing is stored then).
    virtual int TakeFields() { return 0; }
    // Appends the object as a new record, rewrites the shown record with it; 0 when stored.
    virtual int AppendObject() = 0;
    virtual int ReplaceObject() = 0;
    // The list's blank new record: appended (it then is the list's current record) and deleted.
    virtual int AddBlankRecord();
    virtual void DeleteBlankRecord();
    // The id of the record that holds the name in the list (-1 none); the duplicate check.
    virtual int FindIdByName(const std::string& name);
    // Asked before the question of a deletion: true when the shown record may be deleted; a
    // record that may not shows its own notice.
    virtual bool MayDeleteShown() { return true; }
    // Deletes the shown record (the list's current record) through the list: 0 when deleted.
    virtual int DeleteCurrentRecord() = 0;
    // The notice of a failed deletion, by the model's status; its text is given the record's
    // name and the cause: the note of the study file the disk refused with the system's reason,
    // else the status's text (for a delete declined at its question, that the record is named
    // elsewhere). A declined delete, and one that changed no file of the study (its first write
    // failed), is "CannotDelete"; any other failure is PartialDeleteMessage when the editor has one.
    virtual QString DeleteFailureMessage(int status) const;
    // The notice of a delete that failed after its question, when its steps before the failure may
    // have removed or marked out of date what depended on the record (empty: none such;
    // "CannotDelete", which says that nothing was changed, then serves). Asked after
    // DeleteCurrentRecord, for a delete that changed a file of the study.
    virtual QString PartialDeleteMessage() const { return {}; }
    // What the delete had done before the step that failed, for PartialDeleteMessage: its second
    // argument, before the cause (empty: the message takes the name and the cause alone).
    virtual QString PartialDeleteSteps() const { return {}; }
    // Whether "editDeleteRecord" is offered for the shown record (besides update mode).
    virtual bool DeleteOffered() const { return true; }
    // Whether a new record starts from the fields of the record shown before (only the name
    // cleared), as a damage reach does; else the form is cleared.
    virtual bool NewRecordKeepsFields() const { return false; }
    // Whether records can be listed now (the damage reach editor needs a stream first).
    virtual bool RecordsAvailable() const { return true; }
    // What a record of the list is called in a sentence ("plan", "damage reach").
    virtual QString RecordKind() const = 0;
    // What a refused change of the shown record may have left behind it: the marks its model
    // writes before the record (a clause that follows "the study keeps the plan as it was"), or
    // empty when the change writes none. Asked after ReplaceObject.
    virtual QString ChangeMarksNote() const { return {}; }
    // The same for a refused new record: the marks its model writes before the record (a clause
    // that follows "the study holds no plan of that name"), or empty. Asked after AppendObject.
    virtual QString AddMarksNote() const { return {}; }
    // What a new record stored leaves the study to do (a notice "Add" shows once the form is ready
    // for the next record), or empty. Asked after AppendObject.
    virtual QString StoredNewNotice() const { return {}; }
    // The message tags: the question of a deletion (with the name), the notice of an empty name.
    virtual QString DeleteQuestion() const = 0;
    virtual QString BlankNameMessage() const = 0;
    // The entry of "InputReports" that "viewList" opens.
    virtual QString ListReportEntry() const = 0;
    // Whether the handler writes its entering and leaving lines into the study's trace log.
    virtual bool Traced(Handler) const { return false; }
    // The steps of "Add" a subclass may trace: after the duplicate check, after every check,
    // after the append, before and after the replace.
    enum class AddStage { DuplicateChecked, ChecksPassed, Appended, Replacing, Replaced };
    virtual void AddReached(AddStage) {}
    // The commands of the subclass beyond the pattern's.
    virtual kit::CommandTable MoreCommands() { return {}; }

    // Writes the line into the study's trace log (nothing while no study is open).
    static void TraceLine(const std::string& line);
    void TraceEnter(Handler handler) const;
    void TraceLeave(Handler handler) const;

    // Fills the name list with the records of the list in its current order (blank new records
    // left out) and selects the shown record's entry; the table's position is kept.
    void RefillNames();
    // Marks the name list for a refill, and refills it now.
    void RenewNames();
    // Shows the list's current record: the object read, its entry selected, its fields shown,
    // its id, record number and position remembered, the navigator at its position, update
    // mode. Non-zero (nothing shown) when it cannot be read.
    int ShowCurrent();
    // No name selected; with full also the description and the other fields emptied; add mode.
    void ClearForm(bool full);
    // Asks "ChangesLost" when the form is modified: true to go on.
    bool ChangesMayBeLost();
    // Makes the shown record the list's current record again (another window may have walked
    // the list since): true when it is there.
    bool ReturnToShown();
    // The navigator's count from the list (the blank new record included).
    void CountRecords();
    // The name list's text and the description, trailing blanks cut.
    std::string NameText() const;
    std::string DescriptionText() const;
    // Forgets the shown record.
    void ForgetShown();

    // What a name list's notification does: kind 0 refills a list marked for it, kind 5 (the
    // user chose an entry) shows its record.
    virtual void ObserveNameCombo(ComboboxBase& box, int kind);

private:
    kit::CommandTable PatternCommands();
    // "editFirst" and "editLast"; the steps of the navigation commands after the question and the
    // blank record's deletion.
    int MoveToEnd(bool last);
    void ShowEnd(bool last);
    // "editNext" and "editPrevious".
    int Step(bool forward);
    // A blank new record appended and the form cleared for it (add mode).
    void StartNewRecord();
    // Past either end: the current record shown again, or an empty form.
    void ShowCurrentOrClear();
    int StoreNew(const std::string& name, const std::string& description);
    int StoreShown(const std::string& name, const std::string& description);
    QString HandlerName(Handler handler) const;

    RecordNavigator* m_navigator = nullptr;
    ComboboxPopdown* m_names = nullptr;
    TextItem* m_description = nullptr;
    int m_addMode = 1;
    int m_shownId = -1;
    int m_shownRecord = -1;
    int m_shownPosition = 0;
    // Whether the last delete that failed changed a file of the study before it ended.
    bool m_failedDeleteWrote = false;
};

// Opens a new window from the entry of a resource dictionary ("InputReports",
// "AssignmentReports") over the window; a window that discards itself while opening is gone
// afterwards. A notice when the entry names no window that can be made. The opener may prepare
// the new window before it opens (a list's order).
void openReportEntry(kit::Window& over, const QString& dictionary, const QString& entry,
                     const std::function<void(kit::Window&)>& prepare = {});
// Labels the window's "Add" buttons and actions with the message text of "Add" (add mode) or
// "Update".
void labelAddCommand(kit::Window& window, int addMode);
