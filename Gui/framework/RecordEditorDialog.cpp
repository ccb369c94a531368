/*
 * Runs a form that shows, adds, changes and deletes the records of one list, leaving the list, the
 * fields and the store calls to hooks such as Records, TakeFields and AppendObject. In update mode
 * m_shownId, m_shownRecord and m_shownPosition name the record on show; in add mode they still
 * name the last one shown, if any. LoadInit binds items and commands, Open sets the list's order
 * and shows the first record, and the commands then end in ShowCurrent, ClearForm or
 * StartNewRecord. A blank record can stand in the list while a new one is typed, so moving,
 * storing and closing delete it first.
 */
#include "RecordEditorDialog.h"

#include "Comboboxes.h"
#include "HostWindows.h"
#include "Messages.h"
#include "OpeningWindows.h"
#include "RecordNavigator.h"
#include "TextItem.h"
#include "WindowTexts.h"

#include "ClassRegistry.h"
#include "KitFailure.h"
#include "Notices.h"
#include "Resources.h"

#include "DbfFileZbDataManager.h"
#include "StatusCodes.h"
#include "StoreOutcome.h"
#include "Study.h"
#include "TextUtil.h"

#include <QAbstractButton>
#include <QAction>
#include <QJsonObject>
#include <QPointer>
#include <QSignalBlocker>

void openReportEntry(kit::Window& over, const QString& dictionary, const QString& entry,
                     const std::function<void(kit::Window&)>& prepare)
{
    QString tag = entry;
    try {
        // An entry that the dictionary lacks, or whose value is not a string, serves as the
        // window's tag itself.
        tag = kit::dictionary(dictionary).value(entry).toString(entry);
    } catch (const kit::Failure& failure) {
        showMessageBox(&over, "ZEB Error", QString::fromStdString(failure.what()));
        return;
    }
    openNewWindow(tag, &over, [&prepare](kit::Window& window) {
        // The preparation is optional, and calling an empty std::function would throw.
        if (prepare) prepare(window);
        return true;
    });
}

void labelAddCommand(kit::Window& window, int addMode)
{
    const QString label = messageText(addMode ? "Add" : "Update");
    if (QWidget* form = window.Form()) {
        // The search goes by object name, so buttons and actions called "Add" all get the text; a
        // form with none is left as it is.
        for (QAbstractButton* button : form->findChildren<QAbstractButton*>("Add")) button->setText(label);
        for (QAction* action : form->findChildren<QAction*>("Add")) action->setText(label);
    }
}

// ---- Loading -------------------------------------------------------------------------------------

void RecordEditorDialog::LoadInit(QWidget* form)
{
    Dialog::LoadInit(form);
    const ItemTags tags = Tags();
    m_names = ComboboxPopdown::FromTag(this, tags.names);
    // Some record windows have no description.
    if (HasItem(tags.description)) m_description = TextItem::FromTag(this, tags.description);
    m_navigator = RecordNavigator::FromTag(this, tags.navigator);
    // The navigator is given command names only. The handlers stand under the same names in
    // PatternCommands, so a name changed here must change there too.
    m_navigator->SetFirstCommand("editFirst");
    m_navigator->SetPreviousCommand("editPrevious");
    m_navigator->SetNextCommand("editNext");
    m_navigator->SetLastCommand("editLast");
    m_navigator->SetInsertCommand("editInsertRecord");
    m_names->SetNotify([this](ComboboxBase& box, int kind) { ObserveNameCombo(box, kind); });
    kit::CommandTable rows = PatternCommands();
    for (kit::CommandRow& row : MoreCommands()) rows.push_back(std::move(row));
    InstallCommands(std::move(rows));
    // Comes after the commands are installed, because it renews their states. No record is on show
    // yet, hence add mode.
    SetAddMode(1);
    // The names are not read here: the mark makes the combo's next notice of kind 0 fill the list.
    m_names->SetStale(1);
}

kit::CommandTable RecordEditorDialog::PatternCommands()
{
    auto available = [this](kit::Window&) { return RecordsAvailable(); };
    // Moving and inserting need available records only. Deleting needs update mode, a shown record
    // with an id above 0 and the consent of DeleteOffered.
    return {
        {"fileClose", [this](kit::Window&) { return CloseCommand(); }, {}},
        {"editFirst", [this](kit::Window&) { return First(); }, available},
        {"editLast", [this](kit::Window&) { return Last(); }, available},
        {"editNext", [this](kit::Window&) { return Next(); }, available},
        {"editPrevious", [this](kit::Window&) { return Previous(); }, available},
        {"editInsertRecord", [this](kit::Window&) { return Insert(); }, available},
        {"editDeleteRecord", [this](kit::Window&) { return Delete(); },
         [this](kit::Window&) { return !m_addMode && m_shownId > 0 && DeleteOffered(); }},
        {"Add", [this](kit::Window&) { return Add(); },
         [this](kit::Window&) {
             TraceEnter(Handler::AddQ);
             const bool enabled = IsModified() != 0;
             TraceLeave(Handler::AddQ);
             return enabled;
         }},
        {"CancelCmd", [this](kit::Window&) { return Cancel(); },
         [this](kit::Window&) {
             TraceEnter(Handler::CancelQ);
             // In add mode the command is enabled even when nothing is typed, since it is the way
             // back to the last shown record.
             const bool enabled = IsModified() != 0 || m_addMode != 0;
             TraceLeave(Handler::CancelQ);
             return enabled;
         }},
        {"viewList", [this](kit::Window&) { return ViewList(); }, {}},
    };
}

// ---- Opening and closing -------------------------------------------------------------------------

void RecordEditorDialog::Open()
{
    TraceEnter(Handler::Open);
    DbfFileZbDataManager* list = Records();
    if (list && RecordsAvailable()) {
        DeleteBlankRecord();
        // The orders the windows choose are tags of the table's own: the order cannot be refused.
        static_cast<void>(list->setOrder(ListOrder()));
        // Forgotten before the refill, which selects the entry of the shown record if there still
        // is one.
        ForgetShown();
        RefillNames();
        // An empty list and a first record that cannot be read end alike: an empty form in add
        // mode, with the navigator at 0.
        if (list->goFirst() != 0 || ShowCurrent() != 0) {
            ClearForm(true);
            if (m_navigator) m_navigator->SetPosition(0);
        }
    } else {
        ForgetShown();
        RefillNames();
        ClearForm(true);
    }
    CountRecords();
    Dialog::Open();
}

// Answers 1, with the form and the blank record untouched, when the user will not lose the
// changes; answers 0 once the blank record has been given up and the modified mark dropped.
int RecordEditorDialog::HookClose()
{
    if (IsModified() && askUser(this, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) return 1;
    DeleteBlankRecord();
    // Goes to the base directly, so the commands of a window about to close are not renewed.
    Dialog::SetModified(0);
    return 0;
}

void RecordEditorDialog::Close()
{
    // A call on a window that is not open leaves the list alone.
    if (IsOpen()) DeleteBlankRecord();
    Dialog::Close();
}

int RecordEditorDialog::CloseCommand()
{
    if (IsModified() && askUser(this, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) {
        // The blank record goes even when the user stays, so the count is renewed. The typed
        // values remain, and storing them later does not need the blank record.
        DeleteBlankRecord();
        CountRecords();
        return 1;
    }
    DeleteBlankRecord();
    CanClose(0);
    Close();
    return 1;
}

void RecordEditorDialog::SetModified(int flag)
{
    // Every keystroke marks the form: the commands follow a change of the flag only.
    const bool changed = (IsModified() != 0) != (flag != 0);
    // The base takes the flag first, because the tests of "Add" and "CancelCmd" read it back
    // through IsModified.
    Dialog::SetModified(flag);
    if (changed) UpdateCommandStates();
}

void RecordEditorDialog::SetAddMode(int flag)
{
    // Set before the command states are renewed, since the tests of "editDeleteRecord" and
    // "CancelCmd" read it.
    m_addMode = flag;
    labelAddCommand(*this, flag);
    UpdateCommandStates();
}

// ---- The list and the form -------------------------------------------------------------------------

void RecordEditorDialog::TraceLine(const std::string& line)
{
    if (Study* study = getStudy()) study->trace(line);
}

QString RecordEditorDialog::HandlerName(Handler handler) const
{
    // There is no default case, so a compiler can warn when a new handler has no name here; at run
    // time it would get an empty one.
    switch (handler) {
    case Handler::Open: return "Open";
    case Handler::Next: return "Next";
    case Handler::Add: return "Add";
    case Handler::AddQ: return "AddQ";
    case Handler::Cancel: return "Cancel";
    case Handler::CancelQ: return "CancelQ";
    case Handler::ObserveNameCombo: return "ObserveNameCombo";
    }
    return {};
}

void RecordEditorDialog::TraceEnter(Handler handler) const
{
    if (!Traced(handler)) return;
    const std::string name = kit::className(this).toStdString() + "::" + HandlerName(handler).toStdString();
    // A combo notice is set off by a line of 65 equal signs, Open by a line break alone.
    if (handler == Handler::ObserveNameCombo) TraceLine("\n" + std::string(65, '='));
    TraceLine((handler == Handler::Open ? "\nEntering " : "Entering ") + name);
}

void RecordEditorDialog::TraceLeave(Handler handler) const
{
    // Open writes a line on entering but none on leaving.
    if (!Traced(handler) || handler == Handler::Open) return;
    TraceLine("Leaving " + kit::className(this).toStdString() + "::" + HandlerName(handler).toStdString());
}

void RecordEditorDialog::RefillNames()
{
    if (!m_names) return;
    m_names->SetStale(0);
    // Clearing and refilling the combo would otherwise send out changes of selection that the user
    // did not make.
    const QSignalBlocker quiet(m_names);
    // Text typed without choosing an entry must survive the clear and is put back at the end. With
    // an entry chosen, the text is that entry's name and need not be kept.
    const QString typed = m_names->currentIndex() < 0 ? m_names->currentText() : QString();
    m_names->clear();
    DbfFileZbDataManager* list = Records();
    if (list && RecordsAvailable()) {
        const int count = list->getListCount();
        const std::vector<ZbObjectDataIndexed>& entries = list->getNavigator()->getEntries();
        // Bounded by the count and by the number of entries, so a shorter entry table is not read
        // past its end.
        for (int i = 0; i < count && i < static_cast<int>(entries.size()); ++i) {
            const ZbObjectDataIndexed& entry = entries[static_cast<std::size_t>(i)];
            // The blank new record has no name to choose.
            if (entry.getId() < 1) continue;
            // The id of a combo value is the record number, not the record's own id. That is why
            // it is compared with m_shownRecord and handed to goToRecord, and never compared with
            // m_shownId.
            m_names->AppendValue({toQt(trimmedBlanks(entry.getName())), entry.getRecordNo(),
                                  toQt(trimmedTrailingBlanks(entry.getDescription()))});
        }
    }
    int selected = -1;
    // In add mode nothing is selected, even though m_shownRecord may still name the record shown
    // before.
    if (!m_addMode && m_shownRecord > 0)
        for (int i = 0; i < m_names->count(); ++i)
            if (m_names->ValueAt(i).id == m_shownRecord) selected = i;
    m_names->setCurrentIndex(selected);
    if (selected < 0) m_names->setEditText(typed);
}

void RecordEditorDialog::RenewNames()
{
    if (m_names) m_names->SetStale(1);
    RefillNames();
}

// Kind 0 refills the names if they are stale, and kind 5 shows the record of the chosen entry;
// other kinds are ignored.
void RecordEditorDialog::ObserveNameCombo(ComboboxBase& box, int kind)
{
    // A selection the program makes (kind 3) is not the user's.
    if (kind != 0 && kind != 5) return;
    TraceEnter(Handler::ObserveNameCombo);
    if (kind == 0) {
        if (box.IsStale()) RefillNames();
    } else {
        const int index = box.SelectedIndex();
        if (Traced(Handler::ObserveNameCombo)) TraceLine("Selected Index: " + std::to_string(index));
        if (index >= 0) {
            if (IsModified() && askUser(this, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) {
                // The entry of the shown record is selected again, without reacting to it.
                const QSignalBlocker quiet(m_names);
                int shown = -1;
                for (int i = 0; i < m_names->count(); ++i)
                    if (m_names->ValueAt(i).id == m_shownRecord && !m_addMode) shown = i;
                // In add mode no entry matches, so the index is -1 and no entry is selected.
                m_names->setCurrentIndex(shown);
                return;
            }
            // Read while the combo still holds the entries that the index counts, since showing a
            // record may refill it.
            const int recordNo = m_names->ValueAt(index).id;
            DbfFileZbDataManager* list = Records();
            if (list) {
                // The blank new record is last in the table: deleting it moves no other record.
                DeleteBlankRecord();
                list->goToRecord(recordNo);
                // If the chosen record cannot be shown, the record the list stands on is tried,
                // and failing that the form is emptied.
                if (ShowCurrent() != 0) ShowCurrentOrClear();
                CountRecords();
            }
            // Cleared last, so that any mark left by filling the form goes too.
            SetModified(0);
        }
    }
    TraceLeave(Handler::ObserveNameCombo);
}

// Answers 0 when the record is on show. Without an available list it answers 13, for the blank
// record 31, and otherwise the status of the failed read; in these cases the form and the shown
// record's numbers stay as they were.
int RecordEditorDialog::ShowCurrent()
{
    DbfFileZbDataManager* list = Records();
    if (!list || !RecordsAvailable()) return 13;
    if (const int rc = ReadCurrentObject()) return rc;
    ZbObjectData& object = Object();
    // The blank new record is no record to show.
    if (object.getId() < 1) return 31;
    m_shownId = object.getId();
    m_shownRecord = list->currentRecordNo();
    list->getListCount();
    // A negative answer from the search becomes position 0.
    m_shownPosition = std::max(list->getNavigator()->findPosition(m_shownRecord), 0);
    // Set ahead of SetAddMode below because RefillNames selects no entry in add mode.
    m_addMode = 0;
    if (m_names) {
        int index = -1;
        for (int i = 0; i < m_names->count(); ++i)
            if (m_names->ValueAt(i).id == m_shownRecord) index = i;
        // A record the combo does not list yet calls for a refill, which also selects it, as
        // m_shownRecord is already set.
        if (index < 0) {
            RefillNames();
        } else {
            const QSignalBlocker quiet(m_names);
            m_names->setCurrentIndex(index);
        }
    }
    if (m_description) {
        m_description->setText(toQt(trimmedTrailingBlanks(object.getDescription())));
        // Setting the text leaves the cursor at its end; moved to the start, a long description
        // shows its beginning.
        m_description->setCursorPosition(0);
    }
    ShowFields();
    if (m_navigator) m_navigator->SetPosition(m_shownPosition);
    SetAddMode(0);
    return 0;
}

void RecordEditorDialog::ShowCurrentOrClear()
{
    DbfFileZbDataManager* list = Records();
    // The fallback after a failed move: the record the list stands on is shown if it can be,
    // otherwise the form is emptied for a new one.
    if (list && RecordsAvailable() && list->getListCount() > 0 && ShowCurrent() == 0) return;
    ClearForm(true);
    if (m_navigator) m_navigator->SetPosition(0);
}

// Without full, only the name is emptied, and the description and the fields stay as a starting
// point for the new record. Either way the form ends in add mode.
void RecordEditorDialog::ClearForm(bool full)
{
    if (m_names) {
        const QSignalBlocker quiet(m_names);
        m_names->setCurrentIndex(-1);
        m_names->setEditText(QString());
    }
    if (full) {
        if (m_description) m_description->clear();
        ClearFields();
    }
    SetAddMode(1);
}

void RecordEditorDialog::ForgetShown()
{
    // With the id at -1, "editDeleteRecord" is disabled and ReturnToShown answers false.
    m_shownId = -1;
    m_shownRecord = -1;
    m_shownPosition = 0;
}

// True without a question when nothing was changed. On false the caller must leave the list and
// the form as they are.
bool RecordEditorDialog::ChangesMayBeLost()
{
    return !IsModified() || askUser(this, messageText("ChangesLost"), 1, 0) == kit::kAnswerOk;
}

bool RecordEditorDialog::ReturnToShown()
{
    DbfFileZbDataManager* list = Records();
    // The search goes by id and not by the kept record number, so it does not depend on where the
    // list stands.
    if (!list || m_shownId < 1 || list->seekId(m_shownId) != 0) return false;
    list->getListCount();
    list->getNavigator()->findPosition(list->currentRecordNo());
    return true;
}

void RecordEditorDialog::CountRecords()
{
    if (!m_navigator) return;
    DbfFileZbDataManager* list = Records();
    // Zero stands for an empty list as well as for records that are not available.
    m_navigator->SetCount(list && RecordsAvailable() ? list->getListCount() : 0);
}

std::string RecordEditorDialog::NameText() const
{
    // Trailing blanks are cut, so a name of blanks alone comes out empty and Add refuses it.
    return m_names ? trimmedTrailingBlanks(m_names->currentText().toStdString()) : std::string();
}

std::string RecordEditorDialog::DescriptionText() const
{
    return m_description ? trimmedTrailingBlanks(m_description->text().toStdString()) : std::string();
}

int RecordEditorDialog::AddBlankRecord()
{
    DbfFileZbDataManager* list = Records();
    return list ? list->addBlankRecord() : 13;
}

void RecordEditorDialog::DeleteBlankRecord()
{
    // A blank record that stays is found and deleted again at the next try.
    if (DbfFileZbDataManager* list = Records()) static_cast<void>(list->deleteNewRecord());
}

int RecordEditorDialog::FindIdByName(const std::string& name)
{
    DbfFileZbDataManager* list = Records();
    // Callers take an answer above 0 as found, so -1 for a missing list reads as a free name.
    return list ? list->findIdByName(name) : -1;
}

// ---- Navigation ------------------------------------------------------------------------------------

int RecordEditorDialog::First() { return MoveToEnd(false); }

int RecordEditorDialog::Last() { return MoveToEnd(true); }

int RecordEditorDialog::MoveToEnd(bool last)
{
    if (!ChangesMayBeLost()) return 1;
    // The blank record goes before the move, which might otherwise end on it, and ShowCurrent
    // refuses to show it.
    DeleteBlankRecord();
    CountRecords();
    ShowEnd(last);
    SetModified(0);
    return 1;
}

void RecordEditorDialog::ShowEnd(bool last)
{
    DbfFileZbDataManager* list = Records();
    if (!list || (last ? list->goLast() : list->goFirst()) != 0 || ShowCurrent() != 0) {
        ClearForm(true);
        if (m_navigator) m_navigator->SetPosition(0);
    }
}

int RecordEditorDialog::Next() { return Step(true); }

int RecordEditorDialog::Previous() { return Step(false); }

int RecordEditorDialog::Step(bool forward)
{
    if (forward) TraceEnter(Handler::Next);
    if (!ChangesMayBeLost()) return 1;
    // From a new record (add mode) the blank record goes first, as with every other move, and
    // either way leads to the last record.
    const bool fromNew = m_addMode != 0;
    // The step counts from the record on show, not from wherever the list was left, so the list is
    // brought back there first.
    if (!fromNew) ReturnToShown();
    DeleteBlankRecord();
    CountRecords();
    DbfFileZbDataManager* list = Records();
    if (fromNew) {
        ShowEnd(true);
    } else if (!list || (forward ? list->goNext() : list->goPrevious()) != 0 || ShowCurrent() != 0) {
        // Past either end the record there stays.
        ShowCurrentOrClear();
    }
    SetModified(0);
    if (forward) TraceLeave(Handler::Next);
    return 1;
}

int RecordEditorDialog::Insert()
{
    if (ChangesMayBeLost()) StartNewRecord();
    // The answer is 1 whether or not the user agreed, as with the moves.
    return 1;
}

void RecordEditorDialog::StartNewRecord()
{
    AddBlankRecord();
    CountRecords();
    // The count was renewed just above, so the navigator stands at the last position.
    if (m_navigator) m_navigator->SetPosition(m_navigator->GetCount());
    // A window whose new record starts from the values on show keeps its fields; only the name is
    // emptied then.
    ClearForm(!NewRecordKeepsFields());
    if (m_names) m_names->setFocus();
    SetModified(0);
    SetAddMode(1);
}

// ---- Storing ---------------------------------------------------------------------------------------

int RecordEditorDialog::Add()
{
    TraceEnter(Handler::Add);
    DbfFileZbDataManager* list = Records();
    if (!list || !RecordsAvailable()) return 1;
    const std::string name = NameText();
    const std::string description = DescriptionText();
    // The blank record is removed before the name search and the append, so both work on the list
    // without it.
    if (m_addMode) {
        DeleteBlankRecord();
        CountRecords();
    }
    // A name of another record of the list, whatever its case, is refused; in update mode the
    // shown record may keep its own.
    const int holder = name.empty() ? -1 : FindIdByName(name);
    // With record 7 on show, a name held by 7 passes and one held by 3 is refused. In add mode any
    // holder is refused, 7 included.
    if (holder > 0 && (m_addMode || holder != m_shownId)) {
        showMessageBox(this, "ZEB Notice", messageText("Duplicate", {toQt(name)}));
        return 1;
    }
    // The stages come in a fixed order: DuplicateChecked, ChecksPassed, then Appended for a new
    // record, or Replacing and Replaced for the shown one. A refusal in between ends the run, and
    // later stages are not reported.
    AddReached(AddStage::DuplicateChecked);
    // An update starts from the stored record, read afresh into the object; StoreShown then sets
    // the form's values over it.
    if (!m_addMode && (!ReturnToShown() || ReadCurrentObject() != 0)) {
        showMessageBox(this, "ZEB Error", messageText("RecordNotFound"));
        return 1;
    }
    // An empty name would be stored as one blank: a record no name reaches.
    if (name.empty()) {
        kit::beep();
        showMessageBox(this, "ZEB Notice", messageText(BlankNameMessage()));
        return 1;
    }
    // Noted before the store, which sets the mode itself on its way out.
    const bool adding = m_addMode != 0;
    const int stored = adding ? StoreNew(name, description) : StoreShown(name, description);
    if (stored == 0) TraceLeave(Handler::Add);
    // Last of all: the window may go while the box is up.
    if (stored == 0 && adding)
        if (const QString notice = StoredNewNotice(); !notice.isEmpty()) showMessageBox(this, "ZEB Notice", notice);
    return 1;
}

int RecordEditorDialog::StoreNew(const std::string& name, const std::string& description)
{
    DbfFileZbDataManager* list = Records();
    NewObject();
    ZbObjectData& object = Object();
    if (object.setName(name) != 0 || object.setDescription(description) != 0) return 1;
    // An object without a short name of its own gets the full name for it.
    if (trimmedBlanks(object.getShortName()).empty()) object.setShortName(name, -1);
    object.setNewRecord(0);
    // Up to here only the object in memory has changed, so a refusal by a setter or by TakeFields
    // leaves nothing to take back.
    if (TakeFields() != 0) return 1;
    AddReached(AddStage::ChecksPassed);
    if (std::string cause; const int rc = storeNotingCause([this] { return AppendObject(); }, cause)) {
        // Add found the name free before the append, so finding it now means that the record was
        // stored after all.
        const QString kind = RecordKind();
        // A refused append takes back what it wrote, and the form keeps the name to store again.
        if (FindIdByName(name) < 1) {
            showMessageBox(this, "ZEB Error",
                           messageText("RecordNotStored", {kind, toQt(name), kind, AddMarksNote(), toQt(cause)}));
            return 1;
        }
        // The record is held, and a write that follows it failed: it is shown as stored, unless the
        // window went while the box was up.
        const QPointer<RecordEditorDialog> alive(this);
        showMessageBox(this, "ZEB Error", messageText("RecordStoredIncomplete", {kind, toQt(name), toQt(cause)}));
        if (!alive) return 1;
    }
    AddReached(AddStage::Appended);
    // The new record is the one "CancelCmd" returns to.
    m_shownId = object.getId();
    // The append leaves the list's position open, so the record number is read after seeking the
    // new id; -1 if that fails.
    m_shownRecord = ReturnToShown() ? list->currentRecordNo() : -1;
    RenewNames();
    // The window stays in add mode, ready for the next record.
    StartNewRecord();
    return 0;
}

int RecordEditorDialog::StoreShown(const std::string& name, const std::string& description)
{
    DbfFileZbDataManager* list = Records();
    ZbObjectData& object = Object();
    object.setId(m_shownId);
    // The object holds the shown record as stored until the form's values are set on it.
    const QString storedName = toQt(object.getTrimmedName());
    if (object.setName(name) != 0 || object.setDescription(description) != 0) return 1;
    if (TakeFields() != 0) return 1;
    AddReached(AddStage::ChecksPassed);
    AddReached(AddStage::Replacing);
    if (std::string cause; const int rc = storeNotingCause([this] { return ReplaceObject(); }, cause)) {
        // A refused rewrite leaves the record as it was; the form keeps the changes to store again.
        const QString kind = RecordKind();
        showMessageBox(this, "ZEB Error",
                       messageText("RecordChangeNotStored", {kind, storedName, kind, ChangeMarksNote(),
                                                             toQt(cause)}));
        return 1;
    }
    AddReached(AddStage::Replaced);
    // A new name may move the record in the list's order.
    if (ReturnToShown()) m_shownRecord = list->currentRecordNo();
    // Follows the renewal of m_shownRecord, by which the refill picks the entry to select.
    RenewNames();
    // The form is filled again from the list, so it shows the record as it was stored.
    if (ReturnToShown()) ShowCurrent();
    SetModified(0);
    return 0;
}

int RecordEditorDialog::Cancel()
{
    TraceEnter(Handler::Cancel);
    DeleteBlankRecord();
    CountRecords();
    DbfFileZbDataManager* list = Records();
    // No question is asked here. StartNewRecord leaves m_shownId alone, so cancelling a new record
    // brings back the one shown before it; without such a record the first one is shown, and an
    // empty list gives an empty form.
    if (!list || !RecordsAvailable() || list->getListCount() == 0) {
        ClearForm(true);
        if (m_navigator) m_navigator->SetPosition(0);
    } else if (!ReturnToShown() || ShowCurrent() != 0) {
        ShowEnd(false);
    }
    SetModified(0);
    TraceLeave(Handler::Cancel);
    return 1;
}

QString RecordEditorDialog::DeleteFailureMessage(int status) const
{
    // Declined, or refused at its first write, the delete changed nothing.
    if (status == kStatusReferenced || !m_failedDeleteWrote) return "CannotDelete";
    // A window without a message of its own for a half-done delete gives an empty text here, and
    // the general message serves instead.
    const QString partial = PartialDeleteMessage();
    return partial.isEmpty() ? "CannotDelete" : partial;
}

int RecordEditorDialog::Delete()
{
    DbfFileZbDataManager* list = Records();
    if (!list || m_addMode || list->getListCount() == 0) return 1;
    // Brings the list and the object back to the record on show, so the question names the record
    // that will be deleted.
    if (!ReturnToShown() || ReadCurrentObject() != 0) return 1;
    if (!MayDeleteShown()) return 1;
    const QString name = toQt(Object().getTrimmedName());
    const QString answer = kit::runNotice({this, messageText("Delete"), messageText(DeleteQuestion(), {name}),
                                           kit::yesNoButtons(), kit::Notice::Placement::OverParent});
    if (answer != kit::kAnswerOk) return 1;
    // Kept now, because ForgetShown sets m_shownPosition to 0 before it is needed.
    const int position = m_shownPosition;
    // A refused delete is told with the note of the file the disk refused and the system's reason,
    // and with what it changed before the step that failed.
    StoreOutcome deleted;
    {
        // The notes must exist before the delete starts and be asked while they still live, hence
        // the block around both.
        const StoreFailureNotes notes;
        const int rc = DeleteCurrentRecord();
        deleted = notes.outcome(rc, false);
    }
    if (deleted.status != 0) {
        // Set before the message is chosen, since DeleteFailureMessage reads it.
        m_failedDeleteWrote = deleted.written;
        const QString tag = DeleteFailureMessage(deleted.status);
        MessageArgs args{name};
        // The steps go in only with the partial message. Its arguments are then name, steps and
        // cause, while "CannotDelete" gets name and cause, so the message texts must number them
        // accordingly.
        if (const QString steps = tag == PartialDeleteMessage() ? PartialDeleteSteps() : QString(); !steps.isEmpty())
            args.emplace_back(steps);
        args.emplace_back(toQt(deleted.cause));
        showMessageBox(this, "ZEB Notice", messageText(tag, args));
        return 1;
    }
    // Comes before the names are renewed, so the refill does not look for the deleted record.
    ForgetShown();
    RenewNames();
    CountRecords();
    ClearForm(true);
    // The record before the deleted one is shown (the new first one when the first went).
    if (list->getListCount() > 0) {
        // A position the list no longer has leaves it where it stands; that record is shown.
        static_cast<void>(list->getNavigator()->goToPosition(std::max(position - 1, 1)));
        ShowCurrentOrClear();
    } else if (m_navigator) {
        m_navigator->SetPosition(0);
    }
    SetModified(0);
    return 1;
}

int RecordEditorDialog::ViewList()
{
    openReportEntry(*this, "InputReports", ListReportEntry());
    return 1;
}
