/*
 * Routes the editor's commands to the form or the grid and keeps what the two pages share: the
 * filters, the sort order, the modified flag and the editing lock. LoadInit binds the commands to
 * the short methods here, and those that serve both pages ask TableShown at the moment of the
 * call. ShowForm, ShowTable and Filter ask ChangesMayBeLost before they replace what is shown.
 * m_counted pairs one ChildOpened with one ChildClosed, whichever way the window closes. Failed
 * stores and deletes are turned into messages here, so both pages report them alike.
 */
#include "StructureInventoryDialog.h"

#include "KeptCompanion.h"
#include "StructureInventoryForm.h"
#include "StructureInventoryGrid.h"
#include "StructureTexts.h"

#include "CCPTable.h"
#include "HostWindows.h"
#include "InputListReports.h"
#include "MainDialog.h"
#include "Messages.h"
#include "RecordEditorDialog.h"
#include "RecordNavigator.h"
#include "ReportFilling.h"
#include "Table.h"
#include "WindowTexts.h"

#include "Notices.h"

#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "KeptListPosition.h"
#include "StatusCodes.h"
#include "Structure.h"
#include "StructureList.h"
#include "StructureStore.h"
#include "Study.h"

#include <QSignalBlocker>
#include <QTabWidget>

namespace {

// Indexed by component (0 structure, 1 content, 2 other), as is the button table below. LoadInit
// binds the position into each command, so the order of both tables has to match.
const char* const kDepthDollarCheckTags[3] = {"DepthDollarStructureCheck", "DepthDollarContentCheck",
                                              "DepthDollarOtherCheck"};
const char* const kDepthDollarButtonTags[3] = {"DepthDollarStructureButton", "DepthDollarContentButton",
                                               "DepthDollarOtherButton"};
// The position of a tag is the sort index that Sort keeps in m_sortIndex: "sortStream" gives 3.
// Reordering the tags changes what a stored index means.
const char* const kSortTags[StructureInventoryDialog::kSortOrderCount] = {
    "sortID", "sortName", "sortStation", "sortStream", "sortCategory", "sortModule", "sortModStat", "sortAll"};
// The position is the move handed to Navigate, so "editNext" arrives there as 2.
const char* const kNavigationTags[4] = {"editFirst", "editLast", "editNext", "editPrevious"};

// Without an open study the line is dropped.
void trace(const std::string& line)
{
    if (Study* study = getStudy()) study->trace(line);
}

} // namespace

// Members are initialised in the order of their declaration, so the form is made before the grid,
// and members declared after both, such as m_filters, are not yet initialised while the page
// constructors run. Those constructors must not read them through the reference they receive.
StructureInventoryDialog::StructureInventoryDialog()
    : m_form(std::make_unique<StructureInventoryForm>(*this)), m_grid(std::make_unique<StructureInventoryGrid>(*this))
{
}

// Defaulted here rather than in the header, because unique_ptr needs the complete page types to
// delete them and the header only declares their names.
StructureInventoryDialog::~StructureInventoryDialog() = default;

// ---- Loading --------------------------------------------------------------------------------------

void StructureInventoryDialog::LoadInit(QWidget* form)
{
    Dialog::LoadInit(form);
    m_notebook = FindItem<QTabWidget>("Notebook");
    m_formPage = FindItem("Form");
    m_tablePage = FindItem("Table");
    m_form->Bind();
    m_grid->Prepare();
    connect(m_notebook, &QTabWidget::currentChanged, this, [this](int index) { PageClicked(index); });

    // Condition of the navigation commands, which step through the records of the form and have no
    // meaning on the grid.
    auto onForm = [this](kit::Window&) { return !TableShown(); };
    // An entry holds the tag, the action and the condition under which the command is available,
    // with {} for no condition. "CancelCmd" is also available in the form's add mode with nothing
    // modified.
    kit::CommandTable commands{
        {"Add", [this](kit::Window&) { return Add(); }, [this](kit::Window&) { return IsModified() != 0; }},
        {"CancelCmd", [this](kit::Window&) { return Cancel(); },
         [this](kit::Window&) { return IsModified() != 0 || (!TableShown() && IsNewMode()); }},
        {"fileClose", [this](kit::Window&) { return CloseCommand(); }, {}},
        {"editInsertRecord", [this](kit::Window&) { return Insert(); }, {}},
        {"ClearRecord", [](kit::Window&) { return 1; }, {}},
        {"editDeleteRecord", [this](kit::Window&) { return Delete(); },
         [this](kit::Window&) {
             // The grid needs a selected row (0 or higher); the form needs a stored structure on
             // show, so not add mode, and at least one record.
             return TableShown() ? m_grid->SelectedRow() >= 0 : !IsNewMode() && GetNavigator()->GetCount() >= 1;
         }},
        {"editClipCopy", [this](kit::Window&) { return copyTableWithRowTitles(*GetTable(), 0), 1; }, {}},
        {"viewAll", [this](kit::Window&) { return ViewAll(); }, {}},
        {"FormCmd", [this](kit::Window&) { return ShowForm(); }, {}},
        {"TableCmd", [this](kit::Window&) { return ShowTable(); }, {}},
        {"StructureFilter", [this](kit::Window&) { return Filter(); }, {}},
        {"OptionalInfo", [this](kit::Window&) { return OptionalInfo(); }, {}},
        {"OptionalCheck", [this](kit::Window&) { return OptionalCheck(); }, {}},
        {"StructureStages", [this](kit::Window&) { return StructureStages(); }, {}},
        {"StructureStagesCheck", [this](kit::Window&) { return StructureStagesCheck(); }, {}},
        {"editFirstFloorErrCmd", [this](kit::Window&) { return EditFirstFloorError(); }, {}},
        {"editStructDamageCmd", [this](kit::Window&) { return EditDirectTable(0); }, {}},
        {"editContentDamageCmd", [this](kit::Window&) { return EditDirectTable(1); }, {}},
        {"editOtherDamageCmd", [this](kit::Window&) { return EditDirectTable(2); }, {}},
    };
    // move is captured by value, so each command keeps its own number after the loop has ended;
    // the two loops below rely on the same.
    for (int move = 0; move < 4; ++move)
        commands.push_back({kNavigationTags[move], [this, move](kit::Window&) { return Navigate(move); }, onForm});
    for (int index = 0; index < kSortOrderCount; ++index)
        commands.push_back({kSortTags[index], [this, index](kit::Window&) { return Sort(index); }, {}});
    for (int c = 0; c < 3; ++c) {
        commands.push_back({kDepthDollarButtonTags[c], [this, c](kit::Window&) { return DepthDollarButton(c); }, {}});
        commands.push_back({kDepthDollarCheckTags[c], [this, c](kit::Window&) { return DepthDollarCheck(c); }, {}});
    }
    // The table is moved away here, so every command must have been added before this line.
    InstallCommands(std::move(commands));
    m_grid->CreateDirectMenu();

    // Each load starts without filters and without marked rows.
    m_filters = {};
    m_grid->ClearMarks();
    m_form->Reset();
}

// Answers false until LoadInit has found the notebook, so early calls are treated as if the form
// were shown.
bool StructureInventoryDialog::TableShown() const { return m_notebook && m_notebook->currentWidget() == m_tablePage; }

// ---- Opening and closing ------------------------------------------------------------------------

void StructureInventoryDialog::Open()
{
    // Opening an editor that is already counted must not count it again, since ReleaseLock counts
    // down only once.
    if (!m_counted) {
        MainDialog::ChildOpened(this);
        m_counted = true;
    }
    trace("Entering StructureInventoryDialog::Open()");
    m_form->FillLists(getStudy());
    m_grid->Prepare();

    if (!TableShown()) {
        trace("Clear the form");
        ClearForm(true);
        trace("Form cleared");
        SetNewMode(1);
    } else {
        SetNewMode(0);
        // False means the editor went away during the load, so nothing of this object may be
        // touched afterwards, not even to open it.
        if (!LoadTable()) return;
    }
    Dialog::Open();
    UpdateCommandStates();
}

// A nonzero answer keeps the window open, zero lets it close. The lock is released only once the
// user has agreed to lose any changes, so a refused close leaves the editor counted.
int StructureInventoryDialog::HookClose()
{
    if (IsModified() && askUser(this, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) return 1;
    ReleaseLock();
    return 0;
}

// Closing from the program asks nothing. After HookClose has already released the lock, the second
// release does nothing.
void StructureInventoryDialog::Close()
{
    if (IsOpen()) ReleaseLock();
    Dialog::Close();
}

int StructureInventoryDialog::CloseCommand()
{
    // The hook has asked and released the lock by the time it answers 0, so the base class's Close
    // is enough below.
    if (HookClose() != 0) return 1;
    CanClose(0);
    Dialog::Close();
    return 1;
}

// Can be called repeatedly: m_counted lets only the first call after an Open through. It is
// cleared before ChildClosed, so a call that comes back here from there finds nothing left to
// release.
void StructureInventoryDialog::ReleaseLock()
{
    if (!m_counted) return;
    m_form->Release();
    m_counted = false;
    MainDialog::ChildClosed(this);
}

// ---- The modified state ------------------------------------------------------------------------------

void StructureInventoryDialog::SetModified(int flag)
{
    // The window's load clears the flag before the items are bound.
    if (!GetTable()) {
        Dialog::SetModified(flag);
        return;
    }
    // A save in the table editor arrives as SetModified with a nonzero flag, and m_tableSaved
    // records it. With the form shown the call goes on and marks the editor modified as usual.
    if (m_tableEditorRuns && flag) {
        m_tableSaved = true;
        // A table saved from the grid is stored at once by its command: the row stays as it is.
        if (TableShown()) return;
    }
    trace("Entering StructureInventoryDialog::SetModified()");
    Dialog::SetModified(flag);
    // The form is told of both setting and clearing. The grid reacts to setting only, so clearing
    // the flag here does not unmark rows.
    if (!TableShown()) m_form->ModifiedChanged(flag);
    else if (flag) m_grid->MarkRow(m_grid->SelectedRow());
    UpdateCommandStates();
    trace("Leaving StructureInventoryDialog::SetModified()");
}

// An unmodified editor passes without a question. OK only permits the loss: the flag and the data
// stay as they are until the caller replaces them.
bool StructureInventoryDialog::ChangesMayBeLost()
{
    return !IsModified() || askUser(this, messageText("ChangesLost"), 1, 0) == kit::kAnswerOk;
}

void StructureInventoryDialog::SetFormNavigation(bool enabled)
{
    for (const char* tag : kNavigationTags) SetCommandState(tag, enabled);
}

// ---- The pages' operations ------------------------------------------------------------------------------

void StructureInventoryDialog::ClearForm(bool full) { m_form->ClearForm(full); }
int StructureInventoryDialog::GetForm() { return m_form->GetForm(); }
void StructureInventoryDialog::SetNewMode(int flag) { m_form->SetNewMode(flag); }
int StructureInventoryDialog::IsNewMode() const { return m_form->IsNewMode(); }
void StructureInventoryDialog::LoadNameList() { m_form->LoadNameList(); }
QStringList StructureInventoryDialog::OccupancyTypesOf(const QString& category) const
{
    return m_form->OccupancyTypesOf(category);
}

// The message is chosen in order of weight. If marks were written, "StructureWriteFailedMarked"
// wins even when markStatus is nonzero too; with no marks written, a nonzero markStatus gives
// "StructureNotStored", and a zero one means that a later step failed, giving
// "StructureWriteFailed".
void StructureInventoryDialog::TellStructureNotStored(const Structure& structure, const StoredStructure& stored)
{
    if (stored.status == 0) return;
    const QString name = shownText(structure.getName());
    // A failed mark that left no other is told as such; once marks reached the study, the user
    // learns which results are to be computed again, whatever step failed.
    const char* tag = stored.marksWritten        ? "StructureWriteFailedMarked"
                      : stored.markStatus != 0 ? "StructureNotStored"
                                               : "StructureWriteFailed";
    showMessageBox(this, "ZEB Error", messageText(tag, {name, toQt(stored.cause)}));
}

// Without the study's two lists it answers false and shows no message.
bool StructureInventoryDialog::DeleteStructureNamed(const std::string& name)
{
    StructureList* structures = studyStructureList();
    DamageFunctionList* types = studyDamageFunctionList();
    if (!structures || !types) return false;
    // Declared outside the block so that the message appears after both list positions have been
    // restored at the end of the scope.
    StoreOutcome deleted;
    {
        const KeptListPosition keptStructures(structures);
        const KeptListPosition keptTypes(types);
        const int found = structures->seekName(name);
        // The current record number is used only after a successful seek (0). A failed seek
        // becomes an outcome with no marks written and the status text as its cause, so it is told
        // as "CannotDelete" like other failures that changed nothing.
        deleted = found == 0 ? deleteStructure(*structures, *types, structures->currentRecordNo())
                             : StoreOutcome{found, false, std::string(statusCodeText(found))};
    }
    if (deleted.status == 0) return true;
    showMessageBox(this, "ZEB Notice", messageText(deleted.marksWritten ? "StructureNotDeletedMarked" : "CannotDelete",
                                                   {toQt(name), toQt(deleted.cause)}));
    return false;
}

bool StructureInventoryDialog::LoadTable() { return m_grid->LoadTable(); }
void StructureInventoryDialog::FillRow(int row, Structure& structure, const GridLookups& lookups)
{
    m_grid->FillRow(row, structure, lookups);
}
int StructureInventoryDialog::SaveRow(int row) { return m_grid->SaveRow(row); }
int StructureInventoryDialog::SaveModifiedRows() { return m_grid->SaveModifiedRows(); }
int StructureInventoryDialog::RevertModifiedRows() { return m_grid->RevertModifiedRows(); }
bool StructureInventoryDialog::IsRowMarked(int row) const { return m_grid->IsRowMarked(row); }
const std::set<int>& StructureInventoryDialog::MarkedRows() const { return m_grid->MarkedRows(); }
QString StructureInventoryDialog::RowName(int row) const { return m_grid->RowName(row); }

Table* StructureInventoryDialog::GetTable() const { return m_grid->GetTable(); }
RecordNavigator* StructureInventoryDialog::GetNavigator() const { return m_form->GetNavigator(); }
StructureNameList* StructureInventoryDialog::GetNameList() const { return m_form->GetNameList(); }
DescriptionCombobox* StructureInventoryDialog::GetCategoryList() const { return m_form->GetCategoryList(); }
DescriptionCombobox* StructureInventoryDialog::GetOccupancyTypeList() const { return m_form->GetOccupancyTypeList(); }
DescriptionCombobox* StructureInventoryDialog::GetStreamList() const { return m_form->GetStreamList(); }
DescriptionCombobox* StructureInventoryDialog::GetModuleList() const { return m_form->GetModuleList(); }
Structure& StructureInventoryDialog::CurrentStructure() const { return m_form->CurrentStructure(); }
DamageFunction* StructureInventoryDialog::CurrentFunction() const { return m_form->CurrentFunction(); }
const std::shared_ptr<DamageFunction>& StructureInventoryDialog::CurrentFunctionHandle() const
{
    return m_form->CurrentFunctionHandle();
}
QMenu* StructureInventoryDialog::GetDirectMenu() const { return m_grid->GetDirectMenu(); }
StructOptionalConfirm* StructureInventoryDialog::GetOptionalConfirm() const { return m_form->GetOptionalConfirm(); }
StructStagesConfirm* StructureInventoryDialog::GetStagesConfirm() const { return m_form->GetStagesConfirm(); }
StructureNameDlg* StructureInventoryDialog::GetNameWindow() const { return m_grid->GetNameWindow(); }

// ---- The commands ----------------------------------------------------------------------------------------

int StructureInventoryDialog::Add() { return TableShown() ? m_grid->Store() : m_form->Store(); }
// The page is chosen when the command runs, not when it is installed, so one command serves both
// pages; Insert and Delete below do the same.
int StructureInventoryDialog::Cancel() { return TableShown() ? m_grid->Revert() : m_form->Cancel(); }
int StructureInventoryDialog::Navigate(int move) { return m_form->Navigate(move); }
int StructureInventoryDialog::Insert() { return TableShown() ? m_grid->CopyRow() : m_form->Insert(); }
int StructureInventoryDialog::Delete() { return TableShown() ? m_grid->DeleteRow() : m_form->Delete(); }
int StructureInventoryDialog::OptionalInfo() { return m_form->OptionalInfo(); }
int StructureInventoryDialog::OptionalCheck() { return m_form->OptionalCheck(); }
int StructureInventoryDialog::StructureStages() { return m_form->StructureStages(); }
int StructureInventoryDialog::StructureStagesCheck() { return m_form->StructureStagesCheck(); }
int StructureInventoryDialog::DepthDollarButton(int component) { return m_form->DepthDollarButton(component); }
int StructureInventoryDialog::DepthDollarCheck(int component) { return m_form->DepthDollarCheck(component); }
// This and EditDirectTable go to the grid whichever page is shown; the form has DepthDollarButton
// for its component tables.
int StructureInventoryDialog::EditFirstFloorError() { return m_grid->EditFirstFloorError(); }
int StructureInventoryDialog::EditDirectTable(int component) { return m_grid->EditDirectTable(component); }

// ---- Views, sorting, filtering ---------------------------------------------------------------------

int StructureInventoryDialog::ViewAll()
{
    // The callback hands the current sort index to the report, so it lists the structures in the
    // editor's order. The cast leaves a window of another type untouched.
    openReportEntry(*this, "InputReports", "ListStructuresAll", [this](kit::Window& window) {
        if (auto* list = dynamic_cast<ListStructuresAll*>(&window)) list->SetSortOrder(m_sortIndex);
    });
    return 1;
}

int StructureInventoryDialog::ShowForm()
{
    if (!ChangesMayBeLost()) return 1;
    if (!TableShown()) return 1;
    ClearForm(true);
    // Rows may have been stored, copied or deleted in the grid, so the names are marked stale
    // before LoadNameList runs.
    m_form->NamesStale();
    // From here on TableShown answers false, so the calls below that depend on the page shown work
    // on the form.
    ShowPage(m_formPage);
    LoadNameList();
    SetNewMode(1);
    return 1;
}

int StructureInventoryDialog::ShowTable()
{
    if (!ChangesMayBeLost()) return 1;
    // A table whose load was stopped is loaded again.
    if (TableShown() && m_grid->IsLoaded()) return 1;
    SetNewMode(0);
    ShowPage(m_tablePage);
    // When the load reports that the editor is gone, m_grid must not be used any more, hence the
    // return before the next line.
    if (!LoadTable()) return 1;
    m_grid->ForgetSelectedRow();
    return 1;
}

// Changing the page emits currentChanged at once, which calls PageClicked. The flag makes that
// call return, so a switch by the editor itself does not issue a page command again.
void StructureInventoryDialog::ShowPage(QWidget* page)
{
    m_switchingPage = true;
    m_notebook->setCurrentWidget(page);
    m_switchingPage = false;
}

// The signal comes after the notebook has already turned. A click on the table's tab therefore
// turns back to the form, then issues "TableCmd", and ShowTable turns the page for good if the
// user agrees. Without turning back, ShowForm would find the form already shown and return before
// clearing it.
void StructureInventoryDialog::PageClicked(int index)
{
    if (m_switchingPage) return;
    // The page stays until its command has asked what it needs to ask.
    QWidget* chosen = m_notebook->widget(index);
    {
        // Keeps the turn back from calling PageClicked again. The blocker ends with this block, so
        // signals flow again when the command runs.
        const QSignalBlocker quiet(m_notebook);
        m_notebook->setCurrentWidget(chosen == m_formPage ? m_tablePage : m_formPage);
    }
    IssueCommand(chosen == m_formPage ? "FormCmd" : "TableCmd");
}

// The grid is reloaded at once in the new order, while on the form the names are only marked
// stale. The index is a position in kSortTags, 0 to 7.
int StructureInventoryDialog::Sort(int index)
{
    m_sortIndex = index;
    m_form->NamesStale();
    if (TableShown()) LoadTable();
    return 1;
}

int StructureInventoryDialog::Filter()
{
    if (!ChangesMayBeLost()) return 1;
    // The filter window is kept in m_filter between uses; if it cannot be had, the command ends
    // with the filters unchanged.
    if (!keptCompanion(*this, m_filter, "StructureFilter")) return 1;
    m_filter->PlaceOver(this);
    // Blocks until the window has closed. m_filters is replaced only after an accepted run, so
    // cancelling keeps the filters in force.
    m_filter->Run(m_filters);
    if (!m_filter->IsAccepted()) return 1;
    m_filters = m_filter->GetFilters();
    m_form->NamesStale();
    if (TableShown()) {
        LoadTable();
    } else {
        // The structure on show may not pass the new filters, so the form goes back to an empty
        // one in add mode.
        ClearForm(true);
        SetNewMode(1);
    }
    return 1;
}

void StructureInventoryDialog::ApplyFilters()
{
    StructureList* structures = studyStructureList();
    if (!structures) return;
    // The filters below are added one by one, so those of an earlier call have to go first.
    // Nothing is added for a filter that is off or has no entries, and so it does not restrict the
    // list.
    structures->clearFilters();
    // The kinds are the list's own constants, the only thing the filter refuses; a name the study
    // no longer holds filters on no id, as the list says.
    auto add = [structures](int kind, std::string_view name) {
        static_cast<void>(structures->addFilterByName(kind, name));
    };
    if (m_filters.pairs)
        for (const CategoryTypePair& pair : *m_filters.pairs) {
            // A category is passed on as at most its first 32 characters. Each pair adds two
            // entries, one for the category and one for the type, so two pairs make four calls.
            add(StructureList::kFilterCategory, storedText(pair.category.left(32)));
            // The view handed to add points into a temporary string that lives only until this
            // call has ended.
            add(StructureList::kFilterOccupancyType, pair.type.toStdString());
        }
    if (m_filters.streams)
        for (const QString& stream : *m_filters.streams) add(StructureList::kFilterStream, stream.toStdString());
    if (m_filters.modules)
        for (const QString& module : *m_filters.modules) add(StructureList::kFilterModule, module.toStdString());
}

// ---- The right-click menu of the grid ---------------------------------------------------------------------

bool StructureInventoryDialog::eventFilter(QObject* watched, QEvent* event)
{
    // consumed counts only when DirectMenuPress answers true, meaning that it has dealt with the
    // event; all other events go to the base class.
    bool consumed = false;
    if (m_grid->DirectMenuPress(watched, event, consumed)) return consumed;
    return Dialog::eventFilter(watched, event);
}
