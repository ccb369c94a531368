#pragma once
// The shared editor of the functions a study assigns at a plan, an analysis year, a stream and,
// by kind, a damage reach and a damage category: frequency, profile, stage-discharge, levee and
// stage-damage functions. It holds what those editors have in common:
//   - the selection lists "Plans", "Years", "Streams" (and "Reaches", "DamageCategory") whose names
//     form the assignment key, filled when the window opens and remembered program-wide
//     (lastPlanIndex ...) when a selection is loaded, when the window closes and before the
//     assignment copy window opens;
//   - the form states 0 cleared, 2 the function of a complete selection shown unchanged, 3
//     changed and not stored; the copy-pending flag of a function taken over from the stream;
//   - storing ("Add"): a pending take-over is assigned itself, a changed function shared by
//     several assignments asks "All Uses" / "This Use Only", a refused name (8) or a record
//     assigned elsewhere (55) offers a new name; once a take-over's assignment has committed,
//     changes not stored after it are told as such (the key uses the function taken over), not
//     as "Error Saving Record";
//   - removing the assignment (a refused removal told), taking over a function of the same
//     stream through the copy chooser, copying all assignments of the kind ("CopyGlobal"), the
//     kind's assignment report ("viewAssignments") and list ("viewList"), the editing lock of the
//     main window, and the trace lines of each step.
// A kind plugs in its FunctionKind (objects and assignment manager), its words and the items of
// its own form through the protected virtual operations below.

#include "FunctionKind.h"
#include "KeptCompanion.h"

#include "WindowBases.h"

#include <array>
#include <memory>
#include <string>

class ComboboxBase;
class FunctionCopyConfirm;
class TextItem;

// The words of a kind: its class name in the trace, its levels, the resources it opens and the
// texts of its notices and questions.
struct FunctionEditorWords {
    QString editorName;              // the class name the trace lines give ("FreqFuncDialog")
    bool traced = false;             // whether the editor writes its steps into the study's trace
    QString managerTraceLine;        // the trace line after the manager was reached at opening
    QString functionTraceWord;       // "frequency function": the clearing's trace line
    int levels = 4;                  // 3 plan, year, stream; 4 with the reach; 5 with the category
    QString copyChooserTag;          // the copy chooser's window ("CopyFF")
    int copyGlobalKind = 1;          // the assignment kind of the copy window
    QString assignmentsEntry;        // its entry in "AssignmentReports"
    QString listEntry;               // its entry in "InputReports"
    QString needNameMessage;         // "Add" without a name
    QString nonUniqueMessage;        // the store answered 8 (the name is the argument)
    QString assignedElsewhereMessage;  // the store answered 55 (the name is the argument)
    QString renameText;              // the rename confirm's message
    QString deleteQuestion;          // "editDeleteRecord": its question, "%s" the function's name
    QString copyErrorText;           // the notice when a function taken over cannot be read (none:
                                     // the take-over ends silently)

    // Where the editors of the kinds differ in their items, commands and notices.
    QString nameTag = "Name";                // the text items of the name and the description
    QString descriptionTag = "Description";
    QString storeCommand = "Add";            // the store, close and take-over commands
    QString closeCommand = "fileClose";
    QString copyCommand = "CopyFunc";
    QString renameLabel = "Function Name:";  // the rename confirm's label
    QString allUsesMessage = "SavePYSR";     // the "All Uses" / "This Use Only" question
    bool refusalBeeps = false;               // a refused store (no name, 8, 55, another code) beeps
    bool refusalCancel = true;               // and its notice offers Cancel beside OK
    QString deleteTitleMessage;              // the removal question's title message (none: "ZEB Warning")
    bool deleteYesNo = false;                // the removal question answered Yes / No (else OK / Cancel)
    bool deleteWhileChanged = false;         // "editDeleteRecord" also while the form is changed
    bool copyGlobalWhileChanged = false;     // "CopyGlobal" also while the form is changed
    bool keepStreamWhileChanged = true;      // a stream chosen while changed is put back
    bool validateOnLoad = false;             // a loaded function that does not validate is told
    bool readFormFirst = false;              // the store reads the form before it checks the name
    bool refsAfterTakeOver = false;          // the uses that decide the question are counted after a
                                             // pending take-over was assigned (else before)
};

class FunctionEditorDialog : public Dialog {
    Q_OBJECT
public:
    enum Level { kPlanLevel = 0, kYearLevel, kStreamLevel, kReachLevel, kCategoryLevel, kLevelCount };
    enum FormState { kCleared = 0, kShown = 2, kChanged = 3 };

    ~FunctionEditorDialog() override;

    void LoadInit(QWidget* form) override;
    void Open() override;
    // The close box: asks "ChangesLost" when the form is modified or a copy is pending (keeps
    // the window open unless OK), remembers the selections and lets the window close.
    int HookClose() override;
    // With 1: "Add" and "CancelCmd" enabled, "CopyFunc" disabled, the state 3.
    void SetModified(int flag) override;

    // Loading a selection: the handler of the selection lists (kind 3 a selection change, 5 a
    // value chosen); the window calls it with kind 3 to load the selection again.
    void ObserveNameCombo(ComboboxBase* list, int kind);
    // Loads the shown selection again (the lowest list, kind 3).
    void ReloadSelection();
    // Empties "Name"; with 1 also the rest of the form: state 0, modified and copy-pending
    // flags cleared, the function object kept.
    void ClearForm(int flag);
    void SetAddMode(int flag);
    // Offers a new name for the function after a refused store: true when the user gave one
    // (the function then has it and the id -1, so it is stored as a new function).
    bool RenameFunction();
    // The function assigned at the shown selection: the manager's code (0 when one is there).
    virtual int GetRecord(ZbObjectDataLook& function);
    // Replaces the current function by a copy of the one given and shows it.
    void SetFunction(const ZbObjectDataLook& function);

    int GetFormState() const { return m_state; }
    int IsCopyPending() const { return m_copyPending; }
    const std::string& GetCopiedName() const { return m_copiedName; }
    int IsAddMode() const { return m_addMode; }
    // The names of the selection last loaded (each cut at 32 characters).
    const FunctionKey& GetKey() const { return m_key; }
    void SetPlanName(const std::string& name);
    void SetYearName(const std::string& name);
    void SetStreamName(const std::string& name);
    void SetReachName(const std::string& name);
    ZbObjectDataLook* GetFunction() const { return m_function.get(); }
    ComboboxBase* GetList(Level level) const { return m_lists[level]; }
    TextItem* GetNameItem() const { return m_name; }
    TextItem* GetDescriptionItem() const { return m_description; }
    FunctionCopyConfirm* GetCopyChooser() const { return m_copyChooser; }
    // Whether every selection list of the kind shows a text.
    bool SelectionComplete() const;
    const FunctionEditorWords& Words() const { return m_words; }

protected:
    FunctionEditorDialog(FunctionKind& kind, FunctionEditorWords words);
    FunctionKind& Kind() const { return m_kind; }

    // ---- What a kind's window plugs in ------------------------------------------------------
    // Binds the kind's own items (before the framework's load of the window).
    virtual void BindKindItems() {}
    // The kind's own command rows, installed after the shared ones.
    virtual kit::CommandTable KindCommands() { return {}; }
    // Shows the current function in the kind's items (the shared part has shown its name and
    // description).
    virtual void DisplayFunction() = 0;
    // Opening, before the form is cleared: the titles of the kind's tables take their units.
    virtual void SetTableTitles() {}
    // Clearing the whole form: empties and disables the kind's items.
    virtual void ClearKindItems() {}
    // A complete selection without an assigned function: the kind's items emptied.
    virtual void ShowNoFunction() {}
    // A complete selection loaded: the kind's items enabled.
    virtual void EnableKindItems() {}
    // Ends an edit in progress in the kind's tables before the form is read.
    virtual void CommitKindEdits() {}
    // Prepares the copy chooser before it runs (the shared part gave it the selection).
    virtual void PrepareCopyChooser(FunctionCopyConfirm&) {}
    // Shows a function taken over from the stream (by default as a loaded one is shown).
    virtual void ShowTakenOver() { ShowFunction(); }
    // Reads the kind's items into the current function before it is stored (the shared part has
    // given it the name and the description): false ends the store, the kind having told why.
    virtual bool ReadFormForStore() { return true; }
    // The current function was replaced or dropped: what held the old one must let it go.
    virtual void FunctionReplaced() {}
    // A Store wrote the current function (or assigned the one taken over) at the selection: what
    // the kind tells of a function as it is stored, before the selection is loaded again.
    virtual void FunctionStored() {}
    // After an assignment was removed and the selection loaded again.
    virtual void AfterRemoval() {}
    // "CancelCmd": drops the changes and loads the selection again.
    virtual int CancelChanges();

    // A line of the study's trace (when the kind traces its steps).
    void Trace(const QString& line) const;
    // Sets the state of an item by tag: the command's state when it is a command of the window,
    // else the widget's enabled state.
    void EnableItem(const QString& tag, bool enabled);
    void SetState(int state) { m_state = state; }
    void SetCopyPending(int flag) { m_copyPending = flag; }
    // The current function: replaced (none drops it) or made new and empty.
    void SetCurrentFunction(std::unique_ptr<ZbObjectDataLook> function);
    void NewCurrentFunction() { SetCurrentFunction(m_kind.newFunction()); }
    // A refused store told the kind's way: the beep when the kind beeps, the text with OK (and
    // Cancel when the kind offers it).
    void RefuseStore(const QString& text);
    // Shows the current function: name (cut at 32, trailing blanks removed) and description,
    // then the kind's items.
    void ShowFunction();
    // Takes a function of the same stream over through the copy chooser ("CopyFunc").
    int TakeOver();
    // The kept companion window of the tag as the class T (made on first use with this window as
    // leader), placed over this window; none, after an error box, when it cannot be made.
    template <class T>
    T* Companion(const QString& tag, T*& kept)
    {
        T* companion = keptCompanion(*this, kept, tag);
        if (companion) companion->PlaceOver(this);
        return companion;
    }
    // The selection names taken from the lists.
    FunctionKey KeyOfLists() const;

private:
    // ---- Commands -------------------------------------------------------------------------
    int FileClose();
    // "editDeleteRecord": the removal question, then the key's assignment removed; a removal the
    // study refused while the key still names its function is told, and the form kept.
    int DeleteRecord();
    // Whether the key still has its lookup record (a function assigned, readable or not).
    bool StillAssigned(const FunctionKey& key);
    void TellRemovalRefused(const QString& name, const QString& reason, int code);
    int ViewAssignments();
    int ViewList();
    int CopyGlobal();
    int Add();
    // The store of step 4 with the rename step: the store's answer, renamed and stored once more
    // after 8 or 55 when the user gives a new name.
    int StoreWithRename(bool allUses);
    // The take-over of step 3: assigns the function taken over at the key, then releases the key's
    // own (deleted at its last use); refused before the key names it, the copy stays pending.
    int AssignTakenOver();
    // The take-over's assignment committed and the changes then not stored (their store refused,
    // the All Uses question cancelled or the rename declined): told with the reason; the form keeps
    // the changes for the next Store.
    void TellTakenOverNotStored(const QString& reason);

    void FillLists();
    void FillReaches();
    // Puts the remembered positions back into the lists without notifications.
    void RestoreRememberedSelections();
    void RememberSelections();
    void SelectQuietly(ComboboxBase* list, int index);
    void ChildWindowOpened();
    void ChildWindowClosed();
    bool IsLevelList(const ComboboxBase* list, Level level) const;

    FunctionKind& m_kind;
    FunctionEditorWords m_words;
    std::array<ComboboxBase*, kLevelCount> m_lists{};
    std::array<int, kLevelCount> m_remembered{-1, -1, -1, -1, -1};
    TextItem* m_name = nullptr;
    TextItem* m_description = nullptr;
    FunctionCopyConfirm* m_copyChooser = nullptr;
    std::unique_ptr<ZbObjectDataLook> m_function;
    FunctionKey m_key;
    int m_state = kCleared;
    int m_copyPending = 0;
    std::string m_copiedName;
    int m_addMode = 0;
    bool m_quiet = false;       // the list handler is taken off
    bool m_childOpen = false;   // counted in the main window's editing lock
};

// The program-wide remembered position of a level (lastPlanIndex ...).
int& lastIndexOf(FunctionEditorDialog::Level level);
