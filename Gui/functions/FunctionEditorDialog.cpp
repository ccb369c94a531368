/*
 * Runs an editor for one assigned function at a time: the lists form a key, the kind object reads
 * the function at that key, and the form edits a copy that Add stores back. Loading goes through
 * ObserveNameCombo, which reads a function only on a reload event with all used lists chosen. The
 * form's state and the pending-copy mark decide which commands are enabled and when the user is
 * asked about losing changes. List positions are kept both in the window and in program-wide
 * variables that the next Open starts from. LoadInit has to run before Open, since it binds the
 * lists.
 */
#include "FunctionEditorDialog.h"

#include "CopyGlobalDialog.h"
#include "FunctionCopyConfirm.h"

#include "Comboboxes.h"
#include "HostWindows.h"
#include "MainDialog.h"
#include "Messages.h"
#include "ProgramState.h"
#include "RecordEditorDialog.h"
#include "ResultWindowBases.h"
#include "TextItem.h"
#include "WindowTexts.h"

#include "ClassRegistry.h"
#include "Notices.h"

#include "DamageCategoryList.h"
#include "DamageReachList.h"
#include "PlanList.h"
#include "StatusCodes.h"
#include "StoreOutcome.h"
#include "StreamList.h"
#include "Study.h"
#include "TextUtil.h"
#include "YearList.h"

#include <QAbstractItemView>
#include <QPointer>

#include <algorithm>

namespace {

// Counted in bytes of the UTF-8 text, so a name with accented letters reaches the limit before its
// 32nd visible character.
constexpr std::size_t kNameWidth = 32;

// Indexed by Level, so the order of the tags has to match the level values.
const char* const kListTags[FunctionEditorDialog::kLevelCount] = {"Plans", "Years", "Streams", "Reaches", "DamageCategory"};

std::string cutName(std::string text)
{
    if (text.size() > kNameWidth) text.resize(kNameWidth);
    return text;
}

// Trailing blanks go before the cut, so padding does not count towards the width. A missing list
// gives an empty key part.
std::string listText(const ComboboxBase* list)
{
    return list ? cutName(trimmedTrailingBlanks(list->currentText().toStdString())) : std::string();
}

// The entries of a list manager in the order, each with its name and description.
template <class List>
std::vector<ComboboxValue> entriesOf(List* list, int order)
{
    std::vector<ComboboxValue> values;
    if (!list) return values;
    for (const ZbObjectDataIndexed& object : list->getRecordList(order)) {
        // The first record without a positive id ends the list; records behind it are not looked
        // at.
        if (object.getId() <= 0) break;
        values.push_back({QString::fromStdString(trimmedTrailingBlanks(object.getName())), object.getId(),
                          QString::fromStdString(trimmedTrailingBlanks(object.getDescription()))});
    }
    return values;
}

} // namespace

// Returns a reference to a program-wide variable, so an assignment through it changes the starting
// position of later openings as well. A level other than the four named ones gets the category's
// index.
int& lastIndexOf(FunctionEditorDialog::Level level)
{
    switch (level) {
    case FunctionEditorDialog::kPlanLevel: return lastPlanIndex;
    case FunctionEditorDialog::kYearLevel: return lastYearIndex;
    case FunctionEditorDialog::kStreamLevel: return lastStreamIndex;
    case FunctionEditorDialog::kReachLevel: return lastReachIndex;
    default: return lastCategoryIndex;
    }
}

FunctionEditorDialog::FunctionEditorDialog(FunctionKind& kind, FunctionEditorWords words)
    : m_kind(kind), m_words(std::move(words))
{
    // Plan, year and stream lists are used without a null test further down, so a smaller count,
    // such as 2, is raised to 3.
    m_words.levels = std::clamp(m_words.levels, 3, static_cast<int>(kLevelCount));
}

FunctionEditorDialog::~FunctionEditorDialog() = default;

void FunctionEditorDialog::Trace(const QString& line) const
{
    // Without a study the line is dropped even when tracing is on.
    if (!m_words.traced) return;
    if (Study* study = getStudy()) study->trace(line.toStdString());
}

// ---- Loading -----------------------------------------------------------------------------------

void FunctionEditorDialog::LoadInit(QWidget* form)
{
    Trace("Entering " + m_words.editorName + "::LoadInit");
    // Lists above the editor's level count are not bound here, which is why FillLists and
    // FillReaches test the reach and category lists for null.
    for (int level = 0; level < m_words.levels; ++level) {
        // The years list entries are year numbers; the others show each name with its description.
        if (level == kYearLevel) m_lists[level] = ComboboxPopdown::FromTag(form, kListTags[level]);
        else m_lists[level] = DescriptionCombobox::FromTag(form, kListTags[level]);
    }
    m_name = TextItem::FromTag(form, m_words.nameTag);
    m_description = TextItem::FromTag(form, m_words.descriptionTag);
    Dialog::LoadInit(form);
    BindKindItems();
    // The observers are attached after the name, the description and the kind's items are bound,
    // because an event can lead to ClearForm, which writes to them.
    for (int level = 0; level < m_words.levels; ++level) {
        m_lists[level]->SetStale(0);
        m_lists[level]->SetNotify([this](ComboboxBase& list, int kind) { ObserveNameCombo(&list, kind); });
    }

    auto always = [](kit::Window&) { return true; };
    // Each row holds a command, its action and the test that enables it. The copy command has no
    // test: its state is set by hand when a function is loaded, the form is cleared or changed, or
    // a function is taken over.
    kit::CommandTable rows{
        {m_words.closeCommand, [this](kit::Window&) { return FileClose(); }, always},
        {"editDeleteRecord", [this](kit::Window&) { return DeleteRecord(); },
         [this](kit::Window&) {
             // Deleting needs a complete key. Unsaved edits block it unless the editor's words
             // allow it, and add mode blocks it in either case.
             return SelectionComplete() && (m_words.deleteWhileChanged || m_state != kChanged) && !m_addMode;
         }},
        {"viewAssignments", [this](kit::Window&) { return ViewAssignments(); }, always},
        {"viewList", [this](kit::Window&) { return ViewList(); }, always},
        {m_words.copyCommand, [this](kit::Window&) { return TakeOver(); }, {}},
        {"CopyGlobal", [this](kit::Window&) { return CopyGlobal(); },
         [this](kit::Window&) { return m_words.copyGlobalWhileChanged || m_state != kChanged; }},
        {m_words.storeCommand, [this](kit::Window&) { return Add(); },
         [this](kit::Window&) { return IsModified() != 0 || m_copyPending != 0; }},
        {"CancelCmd", [this](kit::Window&) { return CancelChanges(); },
         [this](kit::Window&) { return m_state == kChanged || m_copyPending != 0 || m_addMode != 0; }},
    };
    for (kit::CommandRow& row : KindCommands()) rows.push_back(std::move(row));
    InstallCommands(std::move(rows));

    m_copyChooser = nullptr;
    SetCurrentFunction(nullptr);
    m_state = kCleared;
    SetAddMode(0);
    // A window closed by whatever means leaves the editing lock.
    connect(this, &kit::Window::closed, this, [this] { ChildWindowClosed(); });
    Trace("Leaving " + m_words.editorName + "::LoadInit");
}

void FunctionEditorDialog::Open()
{
    Trace("");
    Trace(QString(100, '-'));
    Trace("Entering " + m_words.editorName + "::Open");
    // Sets the flag that ChildWindowClosed tests; without it the closing would skip the endEditing
    // that pairs with the beginEditing below.
    ChildWindowOpened();
    m_kind.beginEditing();
    Trace(m_words.managerTraceLine);
    FillLists();

    Trace("Delete the current probability function and create a new one.");
    NewCurrentFunction();
    Trace("Get ready to setup the Table.");
    SetTableTitles();
    ClearForm(1);
    Trace("We have returned from ClearForm to Open().");
    m_copiedName.clear();
    m_copyPending = 0;
    // Copied before the lists are selected, because a completed load ends in RememberSelections,
    // which overwrites both the window's and the program-wide positions.
    for (int level = 0; level < m_words.levels; ++level) m_remembered[level] = lastIndexOf(static_cast<Level>(level));

    Trace("Before years->GetValueCount().");
    // The upper lists are set without events, so that the function is not read for half-restored
    // combinations of year, plan and stream.
    SelectQuietly(m_lists[kYearLevel], m_remembered[kYearLevel]);
    Trace("Before plans GetValueCount.");
    SelectQuietly(m_lists[kPlanLevel], m_remembered[kPlanLevel]);
    Trace("Before streams GetValueCount.");
    SelectQuietly(m_lists[kStreamLevel], m_remembered[kStreamLevel]);
    Trace("Before ObserveNameCombo(streams,......");
    // This one call stands in for the suppressed events: with three levels it loads the function,
    // with more it fills the reaches of the stream.
    ObserveNameCombo(m_lists[kStreamLevel], 3);
    // Goes from the reach downwards, because the reach entries exist only after the stream has
    // been observed. Observing the last level completes the key and loads the function.
    for (int level = kReachLevel; level < m_words.levels; ++level) {
        if (level == kReachLevel) Trace("Before reaches GetValueCount.");
        SelectQuietly(m_lists[level], m_remembered[level]);
        ObserveNameCombo(m_lists[level], 3);
    }
    Trace("Get ready to open the dialog (Dialog::Open();)");
    Dialog::Open();
    Trace("Leaving " + m_words.editorName + "::Open");
    Trace(QString(100, '-'));
    Trace("");
    Trace("");
}

void FunctionEditorDialog::FillLists()
{
    Study* study = getStudy();
    Trace("Fill in Plan Name.");
    Trace("Get the safe plan list.");
    Trace("Index the safe plan list.");
    Trace("Get the Positioned plan list.");
    // Held until the method returns, so neither the clearing nor the refilling of the list sends
    // signals.
    const QSignalBlocker quietPlans(m_lists[kPlanLevel]);
    std::vector<ComboboxValue> plans;
    if (study && study->mp_planList) {
        PlanList& planList = *study->mp_planList;
        // The name tag is one of the table's own: the order cannot be refused.
        static_cast<void>(planList.setOrder(DbfFileZbDataManager::kOrderName));
        // The name-sort order is used only when the table has an index of this description; a
        // negative answer falls back to the plain name order.
        const int tag = planList.findTagIndexByDescription("NAME SORT");
        Trace("The TagDescriptor has been looked up.");
        Trace("The Index is: " + QString::number(tag));
        plans = entriesOf(&planList, tag >= 0 ? static_cast<int>(DbfFileZbDataManager::kOrderNameSort)
                                              : static_cast<int>(DbfFileZbDataManager::kOrderName));
    }
    Trace("Clear the combo box.");
    m_lists[kPlanLevel]->RemoveAllValues();
    Trace("Process each plan.");
    int counter = 0;
    for (const ComboboxValue& plan : plans) {
        m_lists[kPlanLevel]->AppendValue(plan);
        Trace("Process Plan counter " + QString::number(counter++) + "\tPlan: " + plan.title);
    }

    Trace("Fill in Stream Name.");
    const QSignalBlocker quietStreams(m_lists[kStreamLevel]);
    m_lists[kStreamLevel]->RemoveAllValues();
    if (study)
        for (const ComboboxValue& stream : entriesOf(study->mp_streamList.get(), DbfFileZbDataManager::kOrderName))
            m_lists[kStreamLevel]->AppendValue(stream);
    Trace("Clear the damage reach popdowncombo.");
    if (m_lists[kReachLevel]) {
        const QSignalBlocker quietReaches(m_lists[kReachLevel]);
        m_lists[kReachLevel]->RemoveAllValues();
    }

    Trace("get the analysis years.");
    const QSignalBlocker quietYears(m_lists[kYearLevel]);
    m_lists[kYearLevel]->RemoveAllValues();
    if (study) {
        for (const ComboboxValue& year : entriesOf(study->mp_yearList.get(), DbfFileZbDataManager::kOrderName)) {
            // The year is rewritten as a plain number, so \" 1995\" is listed as \"1995\". Text
            // that is no number converts to 0 and is left out, as is a year of 0 or below.
            const int number = year.title.trimmed().toInt();
            if (number > 0) m_lists[kYearLevel]->AppendValue({QString::number(number), year.id, year.description});
        }
    }
    if (m_lists[kCategoryLevel]) {
        const QSignalBlocker quietCategories(m_lists[kCategoryLevel]);
        m_lists[kCategoryLevel]->RemoveAllValues();
        if (study)
            for (const ComboboxValue& category :
                 entriesOf(study->mp_damageCategoryList.get(), DbfFileZbDataManager::kOrderName))
                m_lists[kCategoryLevel]->AppendValue(category);
    }
    // No entry stays chosen after the filling, so SelectionComplete fails until Open or the user
    // has selected one at each level.
    for (int level = 0; level < m_words.levels; ++level) {
        const QSignalBlocker quiet(m_lists[level]);
        m_lists[level]->SelectIndex(-1);
    }
}

// Leaves the refilled list without a choice, so a new stream makes the key incomplete until a
// reach is picked. An editor without a reach list returns at once.
void FunctionEditorDialog::FillReaches()
{
    ComboboxBase* reaches = m_lists[kReachLevel];
    if (!reaches) return;
    const QSignalBlocker quiet(reaches);
    reaches->RemoveAllValues();
    Study* study = getStudy();
    if (study && study->mp_damageReachList) {
        // The filter is set on the study's own list object and is not taken off again here.
        DamageReachList& list = *study->mp_damageReachList;
        // The reaches of the chosen stream alone: a stream the filter cannot find lists none.
        if (list.setStreamFilterByName(listText(m_lists[kStreamLevel])) == 0)
            for (const ComboboxValue& reach : entriesOf(&list, DbfFileZbDataManager::kOrderName))
                reaches->AppendValue(reach);
    }
    reaches->SelectIndex(-1);
}

void FunctionEditorDialog::SelectQuietly(ComboboxBase* list, int index)
{
    if (!list) return;
    const QSignalBlocker quiet(list);
    // A position outside the list leaves the present choice alone: with 4 entries, both -1 and 4
    // change nothing.
    if (index >= 0 && index < list->GetValueCount()) list->SelectIndex(index);
}

bool FunctionEditorDialog::IsLevelList(const ComboboxBase* list, Level level) const
{
    return list && level < m_words.levels && list == m_lists[level];
}

// Tests the shown text and not the index, so a chosen entry with a blank text counts as no choice.
bool FunctionEditorDialog::SelectionComplete() const
{
    for (int level = 0; level < m_words.levels; ++level)
        if (!m_lists[level] || m_lists[level]->currentText().trimmed().isEmpty()) return false;
    return true;
}

FunctionKey FunctionEditorDialog::KeyOfLists() const
{
    FunctionKey key;
    key.plan = listText(m_lists[kPlanLevel]);
    key.year = listText(m_lists[kYearLevel]);
    key.stream = listText(m_lists[kStreamLevel]);
    // Parts without a list stay empty: an editor of three levels leaves out reach and category,
    // one of four only the category.
    if (m_words.levels > kReachLevel) key.reach = listText(m_lists[kReachLevel]);
    if (m_words.levels > kCategoryLevel) key.category = listText(m_lists[kCategoryLevel]);
    return key;
}

// These setters change a part of the key without moving the lists. The next load or Add builds the
// key from the lists again and replaces what was set here.
void FunctionEditorDialog::SetPlanName(const std::string& name) { m_key.plan = cutName(name); }
void FunctionEditorDialog::SetYearName(const std::string& name) { m_key.year = cutName(name); }
void FunctionEditorDialog::SetStreamName(const std::string& name) { m_key.stream = cutName(name); }
void FunctionEditorDialog::SetReachName(const std::string& name) { m_key.reach = cutName(name); }

// Puts the lists back after the user has declined to lose changes. While m_quiet is set
// ObserveNameCombo returns at once, so the restored selection is not loaded over the unsaved
// edits.
void FunctionEditorDialog::RestoreRememberedSelections()
{
    m_quiet = true;
    for (int level = 0; level < m_words.levels; ++level) {
        ComboboxBase* list = m_lists[level];
        const QSignalBlocker quiet(list);
        // Only the upper bound is tested: unlike in SelectQuietly, a remembered -1 passes and
        // takes the choice away.
        if (m_remembered[level] < list->GetValueCount()) list->SelectIndex(m_remembered[level]);
    }
    m_quiet = false;
}

// Keeps positions and not names, so a reach position has a meaning only together with the stream
// it was taken under.
void FunctionEditorDialog::RememberSelections()
{
    for (int level = 0; level < m_words.levels; ++level) {
        m_remembered[level] = m_lists[level]->SelectedIndex();
        lastIndexOf(static_cast<Level>(level)) = m_remembered[level];
    }
}

// Kind 0 is ignored. Kind 5 on the stream list refills the reaches without loading, and only kind
// 3 goes on to read the function, provided all lists of the editor have a choice. The method also
// runs without a real event, called by Open, ReloadSelection and CopyGlobal with kind 3.
void FunctionEditorDialog::ObserveNameCombo(ComboboxBase* list, int kind)
{
    if (m_quiet || !list || kind == 0) return;
    const bool withReaches = m_words.levels > kReachLevel;

    // A stream chosen: its reaches fill "Reaches"; a changed form keeps its stream.
    if (IsLevelList(list, kStreamLevel) && list->count() > 0 && list->SelectedIndex() >= 0) {
        // The stream is put back before its reaches are refilled, because the refill comes with a
        // ClearForm that would drop the unsaved edits.
        if (m_state == kChanged && m_words.keepStreamWhileChanged) {
            m_quiet = true;
            {
                const QSignalBlocker quiet(list);
                if (m_remembered[kStreamLevel] < list->count()) list->SelectIndex(m_remembered[kStreamLevel]);
            }
            m_quiet = false;
            return;
        }
        // A kind 3 event refills the reaches only while the drop-down is closed; kind 5 does so in
        // either case.
        const bool dropDownShown = list->view() && list->view()->isVisible();
        if (withReaches && (kind == 5 || (kind == 3 && !dropDownShown))) {
            FillReaches();
            // No reach is chosen now, so a kind 3 event ends at the SelectionComplete test below
            // and the form stays cleared until a reach is picked.
            ClearForm(1);
        }
    }
    // A reach reloaded: the reach list is filtered to the chosen stream again.
    if (withReaches && IsLevelList(list, kReachLevel) && list->count() > 0 && list->SelectedIndex() >= 0) {
        if (kind != 3) return;
        if (Study* study = getStudy(); study && study->mp_damageReachList)
            // The stream was found when its reaches were listed; the filter takes it again.
            static_cast<void>(study->mp_damageReachList->setStreamFilterByName(listText(m_lists[kStreamLevel])));
    }
    if (kind != 3 || !SelectionComplete()) return;

    // A function taken over counts as unsaved work of its own, because TakeOver resets the
    // modified mark and sets only m_copyPending.
    if ((IsModified() || m_copyPending) && list->SelectedIndex() >= 0) {
        if (askUser(this, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) {
            RestoreRememberedSelections();
            return;
        }
        ClearForm(1);
    }

    EnableItem("Label", true);
    SetCommandState(m_words.copyCommand, true);
    // Has to be set before GetRecord, which reads the function at m_key and does not look at the
    // lists.
    m_key = KeyOfLists();

    std::unique_ptr<ZbObjectDataLook> read = m_kind.newFunction();
    const bool found = GetRecord(*read) == 0;
    if (!found) {
        // With no function read, the fields are emptied but still become editable below, where
        // NewCurrentFunction supplies an object for what the user enters.
        SetCurrentFunction(nullptr);
        m_name->clear();
        m_description->clear();
        ShowNoFunction();
    } else {
        // The editor works on its own copy, while the object just read is kept for the validation
        // below.
        SetCurrentFunction(m_kind.copyOf(*read));
        m_function->getTrimmedName();
        ShowFunction();
    }
    // Validated after the display, so the notice appears with the function already on the form and
    // does not keep it from being edited.
    if (found && m_words.validateOnLoad) {
        const int rc = read->validate();
        if (rc != 0) showMessageBox(this, "ZEB Notice", statusCodeMessage(rc));
    }

    // From here on the lists and the form agree; this is the selection RestoreRememberedSelections
    // returns to.
    RememberSelections();
    m_name->setReadOnly(false);
    m_description->setReadOnly(false);
    EnableKindItems();
    if (!m_function) NewCurrentFunction();
    // Set after the fields are filled, so that a change flagged during the filling does not count
    // as an edit of the user.
    m_state = kShown;
    Dialog::SetModified(0);
    SetModified(0);
    m_copyPending = 0;
    UpdateCommandStates();
}

// Goes through the lowest list, because observing the stream in an editor with reaches would
// refill them and lose the chosen reach. With three levels the lowest list is the stream itself,
// and there are no reaches to refill.
void FunctionEditorDialog::ReloadSelection()
{
    ComboboxBase* lowest = m_lists[m_words.levels - 1];
    ObserveNameCombo(lowest, 3);
}

int FunctionEditorDialog::GetRecord(ZbObjectDataLook& function)
{
    Trace("Entering " + m_words.editorName + "::GetRecord");
    const int rc = m_kind.readAssigned(function, m_key);
    Trace("Leaving " + m_words.editorName + "::GetRecord");
    return rc;
}

void FunctionEditorDialog::ShowFunction()
{
    if (!m_function) return;
    std::string name = trimmedTrailingBlanks(m_function->getName());
    m_name->setText(QString::fromStdString(cutName(trimmedTrailingBlanks(name))));
    m_description->setText(QString::fromStdString(m_function->getDescription()));
    // Back to the start, so a text longer than its field shows its beginning.
    m_name->setCursorPosition(0);
    m_description->setCursorPosition(0);
    DisplayFunction();
}

// Shows a copy of the given function. It sets neither the modified mark nor m_copyPending itself,
// so the caller decides whether this counts as a change.
void FunctionEditorDialog::SetFunction(const ZbObjectDataLook& function)
{
    SetCurrentFunction(m_kind.copyOf(function));
    ShowFunction();
}

// Replacing m_function here keeps FunctionReplaced informed, also when the function becomes null.
// The assignment destroys the previous object, so pointers into it are already invalid when
// FunctionReplaced runs.
void FunctionEditorDialog::SetCurrentFunction(std::unique_ptr<ZbObjectDataLook> function)
{
    m_function = std::move(function);
    FunctionReplaced();
}

// Flag 0 empties only the name. Any other value also empties and locks the fields and drops the
// modified and pending-copy marks, so a following reload asks nothing. It does not replace
// m_function itself.
void FunctionEditorDialog::ClearForm(int flag)
{
    Trace("Entering " + m_words.editorName + "::ClearForm");
    m_name->clear();
    if (flag == 0) return;
    m_description->clear();
    ClearKindItems();
    m_name->setReadOnly(true);
    m_description->setReadOnly(true);
    EnableItem("Label", false);
    SetCommandState(m_words.copyCommand, false);
    Trace("Delete " + m_words.functionTraceWord + " in " + m_words.editorName + "::ClearForm.");
    Trace("Fake delete.");
    m_state = kCleared;
    Dialog::SetModified(0);
    SetModified(0);
    m_copyPending = 0;
    UpdateCommandStates();
    Trace("Exiting " + m_words.editorName + "::ClearForm");
}

// Only flag 1 changes the state. After flag 0 m_state stays as it was, so callers that go back to
// shown or cleared set it themselves. The copy command switched off here comes on again with the
// next load.
void FunctionEditorDialog::SetModified(int flag)
{
    Dialog::SetModified(flag);
    if (flag == 1) {
        SetCommandState(m_words.copyCommand, false);
        m_state = kChanged;
    }
    UpdateCommandStates();
}

void FunctionEditorDialog::SetAddMode(int flag)
{
    m_addMode = flag;
    UpdateCommandStates();
}

void FunctionEditorDialog::EnableItem(const QString& tag, bool enabled)
{
    // The tag is tried as a command first and then as a widget of the form; one that is neither is
    // ignored.
    if (HasCommand(tag)) {
        SetCommandState(tag, enabled);
        return;
    }
    if (QWidget* item = FindItem(tag)) item->setEnabled(enabled);
}

// ---- The editing lock and closing ----------------------------------------------------------------

void FunctionEditorDialog::ChildWindowOpened()
{
    // The flag pairs the calls: the main window hears of one opening and one closing, even if Open
    // runs again or the closed signal repeats.
    if (m_childOpen) return;
    m_childOpen = true;
    MainDialog::ChildOpened(this);
}

void FunctionEditorDialog::ChildWindowClosed()
{
    if (!m_childOpen) return;
    m_childOpen = false;
    m_kind.endEditing();
    MainDialog::ChildClosed(this);
}

// Here 1 refuses the closing and 0 allows it.
int FunctionEditorDialog::HookClose()
{
    Trace("Entering " + m_words.editorName + "::HookClose");
    if ((IsModified() || m_copyPending) && askUser(this, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) return 1;
    RememberSelections();
    Trace("Leaving " + m_words.editorName + "::HookClose");
    return 0;
}

int FunctionEditorDialog::FileClose()
{
    if ((IsModified() || m_copyPending) && askUser(this, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) return 1;
    // Has to come before the loop, which sets each list to -1; those would otherwise be the
    // remembered positions.
    RememberSelections();
    for (int level = 0; level < m_words.levels; ++level) {
        const QSignalBlocker quiet(m_lists[level]);
        m_lists[level]->SelectIndex(-1);
    }
    SetCurrentFunction(nullptr);
    CanClose(0);
    Close();
    return 1;
}

// ---- Removing an assignment -----------------------------------------------------------------------

int FunctionEditorDialog::DeleteRecord()
{
    const QString name = m_function ? QString::fromStdString(trimmedTrailingBlanks(m_function->getName())) : QString();
    const QString text = formatMessage(m_words.deleteQuestion, {name});
    const QString title = m_words.deleteTitleMessage.isEmpty() ? QString("ZEB Warning") : messageText(m_words.deleteTitleMessage);
    const std::vector<kit::NoticeButton> buttons = m_words.deleteYesNo ? kit::yesNoButtons() : kit::okButtons(true);
    if (kit::runNotice({this, title, text, buttons, kit::Notice::Placement::OverParent}) != kit::kAnswerOk) return 1;
    const FunctionKey key = KeyOfLists();
    // Has to exist before unassign runs, since causeOf takes the reason for a refusal from the
    // notes gathered in between.
    const StoreFailureNotes failureNotes;
    const int removed = m_kind.unassign(key);
    // Nothing assigned (43) is no refusal; any other answer is one only while the key still names
    // its function (an integrity answer after the lookup record's delete leaves the removal done).
    if (removed != 0 && removed != kStatusNotFound && StillAssigned(key)) {
        TellRemovalRefused(name, toQt(failureNotes.causeOf(removed)), removed);
        return 1;
    }
    // Clearing first drops the modified and pending-copy marks, so the reload reads the key again
    // without asking about lost changes.
    ClearForm(1);
    ReloadSelection();
    AfterRemoval();
    return 1;
}

// Any answer but 43 counts as still assigned, so when the probe itself fails the refusal is told
// and not passed over.
bool FunctionEditorDialog::StillAssigned(const FunctionKey& key)
{
    std::unique_ptr<ZbObjectDataLook> probe = m_kind.newFunction();
    return m_kind.readAssigned(*probe, key) != kStatusNotFound;
}

void FunctionEditorDialog::TellRemovalRefused(const QString& name, const QString& reason, int code)
{
    Trace(m_words.editorName + "::DeleteRecord: the removal was refused (" + QString::number(code) +
          "); the assignment stays.");
    showMessageBox(this, "ZEB Error", messageText("AssignmentNotRemoved", {name, reason}));
    UpdateCommandStates();
}

// ---- Reports and the copy window --------------------------------------------------------------------

int FunctionEditorDialog::ViewAssignments()
{
    openReportEntry(*this, "AssignmentReports", m_words.assignmentsEntry);
    return 1;
}

int FunctionEditorDialog::ViewList()
{
    openReportEntry(*this, "InputReports", m_words.listEntry);
    return 1;
}

int FunctionEditorDialog::CopyGlobal()
{
    // The copy window chooses its source from the remembered plan, year and stream, so they have
    // to be current before it runs.
    RememberSelections();
    // The copy window runs until it is closed.
    CopyGlobalDialog::Run(*this, m_words.copyGlobalKind);
    // The copy may have changed what is assigned at the present key. Dropping the modified mark
    // lets the reload below proceed without asking; a pending take-over still brings the question.
    Dialog::SetModified(0);
    SetModified(0);
    // The plan list is neither the stream nor the reach list, so this leads to the load without
    // refilling anything.
    ObserveNameCombo(m_lists[kPlanLevel], 3);
    return 1;
}

// ---- Taking a function over ---------------------------------------------------------------------------

int FunctionEditorDialog::TakeOver()
{
    if (!Companion(m_words.copyChooserTag, m_copyChooser)) return 1;
    m_copyChooser->SetSource(&m_kind, KeyOfLists());
    PrepareCopyChooser(*m_copyChooser);
    if (m_copyChooser->RunModal() != kit::kAnswerOk) return 1;

    const std::string chosen = trimmedTrailingBlanks(m_copyChooser->GetSelectedName().toStdString());
    std::unique_ptr<ZbObjectDataLook> read = m_kind.newFunction();
    // A failed read leaves the present function and the form as they were, and is told only when
    // the editor has a text for it.
    if (m_kind.readByName(chosen, *read) != 0) {
        if (!m_words.copyErrorText.isEmpty()) showMessageBox(this, "Copy Function Error", m_words.copyErrorText);
        return 1;
    }
    SetCurrentFunction(std::move(read));
    ShowTakenOver();
    // A take-over is not an edit. With only m_copyPending set, Add assigns the function by its
    // name and skips the storing of changes; edits made after this point are stored as a second
    // step.
    Dialog::SetModified(0);
    SetModified(0);
    m_copyPending = 1;
    m_copiedName = chosen;
    SetCommandState(m_words.copyCommand, false);
    UpdateCommandStates();
    return 1;
}

// ---- Storing ------------------------------------------------------------------------------------

bool FunctionEditorDialog::RenameFunction()
{
    if (!m_function) return false;
    const std::unique_ptr<RenameFunctionConfirm> rename(loadWindowAs<RenameFunctionConfirm>("RenameFunctionConfirm", this));
    if (!rename) return false;
    const std::string old = m_function->getName();
    rename->name = trimmedTrailingBlanks(old);
    rename->SetMessage(m_words.renameText);
    rename->SetNameLabel(m_words.renameLabel);
    rename->SetLeader(this);
    rename->PlaceOver(this);
    bool renamed = false;
    // Counts as renamed only when the user answers OK, the function accepts the name and the name
    // really differs from the old one.
    if (rename->RunModal() == kit::kAnswerOk && m_function->setName(rename->name) == 0 && m_function->getName() != old) {
        // The renamed function no longer carries the id of the one stored under the old name.
        m_function->setId(-1);
        renamed = true;
    }
    return renamed;
}

// Stores for all uses or for this key alone, and tries at most twice: a name conflict followed by
// a successful rename repeats the same call. A declined rename returns the first conflict and a
// second conflict is returned as it is, both for Add to tell.
int FunctionEditorDialog::StoreWithRename(bool allUses)
{
    auto store = [&] {
        return allUses ? m_kind.saveAssigned(*m_function, m_key) : m_kind.storeAndAssign(*m_function, m_key);
    };
    int outcome = store();
    if ((outcome == kStatusDuplicateName || outcome == kStatusAssignedElsewhere) && RenameFunction()) outcome = store();
    return outcome;
}

int FunctionEditorDialog::AssignTakenOver()
{
    // The function taken over is assigned first; the key's own function is released after the key
    // names it, so that a refused write leaves the key on its own function.
    return m_kind.takeOver(m_copiedName, m_key);
}

// The answer is not used, so a cancel button makes no difference to what follows.
void FunctionEditorDialog::RefuseStore(const QString& text)
{
    if (m_words.refusalBeeps) kit::beep();
    askUser(this, text, m_words.refusalCancel ? 1 : 0, 0);
}

// For the case where the take-over has been committed but the edits have not: a plain refusal
// would suggest that the key still has its former function.
void FunctionEditorDialog::TellTakenOverNotStored(const QString& reason)
{
    Trace(m_words.editorName + "::Add: the function taken over is assigned; the changes were not stored.");
    RefuseStore(messageText("TakenOverChangesNotStored", {QString::fromStdString(m_copiedName), reason}));
}

// Works in two steps that can end differently: a pending take-over is assigned first, then edits
// are stored. The texts are checked before either step, so a missing name or a refused text ends
// the method with no assignment made. After the first step a refusal can no longer be told as if
// nothing had happened, which is what takenOver keeps track of.
int FunctionEditorDialog::Add()
{
    CommitKindEdits();
    m_key = KeyOfLists();
    if (!m_function) NewCurrentFunction();
    // The form is read once, either here or after the name check; the order decides which message
    // comes first when both the data and the name are refused.
    if (m_words.readFormFirst && !ReadFormForStore()) return 1;
    const QString nameText = m_name->text();
    if (nameText.trimmed().isEmpty()) {
        RefuseStore(messageText(m_words.needNameMessage));
        return 1;
    }
    int named = m_function->setName(trimmedTrailingBlanks(nameText.toStdString()));
    if (named == 0) named = m_function->setDescription(trimmedTrailingBlanks(m_description->text().toStdString()));
    if (named != 0) {
        RefuseStore(statusCodeMessage(named));
        return 1;
    }
    if (!m_words.readFormFirst && !ReadFormForStore()) return 1;
    // Counts the uses of the function the key has before a take-over. With refsAfterTakeOver the
    // count is repeated later, because the key then names a different function with uses of its
    // own.
    int references = m_kind.assignedNumRefs(m_key);
    // The notes of the study files the disk refuses from here on: the reason a refusal is told with.
    const StoreFailureNotes failureNotes;

    int outcome = 0;
    // Whether the assignment of a pending take-over has committed: the key now names the function
    // taken over, whatever becomes of the changes stored after it.
    bool takenOver = false;
    if (m_copyPending) {
        outcome = AssignTakenOver();
        if (outcome != 0) {
            // The key keeps its own function, and the copy stays pending for the next Store.
            RefuseStore("Error Saving Record");
            UpdateCommandStates();
            return 1;
        }
        // Cleared as soon as the assignment has gone through, so if the edits are refused below,
        // the next Store does not take the function over again.
        m_copyPending = 0;
        takenOver = true;
        if (m_words.refsAfterTakeOver) references = m_kind.assignedNumRefs(m_key);
    }
    // A take-over without edits skips the whole block with outcome still 0 and ends in the success
    // branch.
    const bool storing = IsModified() != 0;
    if (storing) {
        // With 3 uses, for example, the user decides whether the edits go to all of them or to
        // this key only; with 1 or 0 there is nothing to decide.
        if (references > 1) {
            const QString answer = askAllUses(this, messageText(m_words.allUsesMessage));
            if (answer == "AllUses") {
                outcome = StoreWithRename(true);
            } else if (answer == "ThisUseOnly") {
                outcome = StoreWithRename(false);
            } else {
                // Cancelled: nothing more is stored, but a take-over has already been.
                if (takenOver) TellTakenOverNotStored(messageText("TakenOverStoreCancelled"));
                UpdateCommandStates();
                return 1;
            }
        } else {
            outcome = StoreWithRename(false);
        }
    }

    // Read after the store, because RenameFunction may have given the function another name.
    const QString shownName = QString::fromStdString(trimmedTrailingBlanks(m_function->getName()));
    if (outcome == 0) {
        if (storing || takenOver) FunctionStored();
        // The marks are cleared before the reload, or ObserveNameCombo would ask whether to lose
        // the changes just stored.
        Dialog::SetModified(0);
        SetModified(0);
        m_copyPending = 0;
        ReloadSelection();
        m_state = kShown;
    } else if (outcome == kStatusDuplicateName || outcome == kStatusAssignedElsewhere) {
        // Reached when no rename has settled the conflict. The message depends on which conflict
        // it was, and the focus goes to the name so that the user can change it.
        const QString& tag = outcome == kStatusDuplicateName ? m_words.nonUniqueMessage : m_words.assignedElsewhereMessage;
        if (takenOver) TellTakenOverNotStored(messageText(tag, {shownName}));
        else RefuseStore(messageText(tag, {shownName}));
        m_name->setFocus();
    } else if (takenOver) {
        // The changes' store was refused before its commit: the key keeps the function taken over.
        TellTakenOverNotStored(toQt(failureNotes.causeOf(outcome)));
    } else {
        RefuseStore("Error Saving Record");
    }
    UpdateCommandStates();
    return 1;
}

// Only edits bring the question. A pending take-over alone is dropped without asking, since the
// key's assignment changes only in Add.
int FunctionEditorDialog::CancelChanges()
{
    if (IsModified() && askUser(this, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) return 1;
    ClearForm(1);
    Dialog::SetModified(0);
    SetModified(0);
    SetAddMode(0);
    m_copyPending = 0;
    ReloadSelection();
    return 1;
}
