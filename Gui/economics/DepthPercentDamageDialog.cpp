/*
 * Lets the user browse, add, change and delete the occupancy types of a damage category, one at a
 * time. Choosing a category fills the name list; choosing a name or navigating reads that record
 * into m_type, which the form shows and the table and error windows edit. Nothing reaches the
 * stored list until Add, which rewrites the shown record or, in add mode, appends a new one.
 * m_shownRecord, m_addMode and the modified flag must agree with m_type, so they are set together
 * whenever it is replaced. m_quiet and the signal blockers keep the program's own list changes
 * from acting as choices of the user.
 */
#include "DepthPercentDamageDialog.h"

#include "DepthDamageTableDialogs.h"
#include "EconomicLists.h"
#include "FirstFloorConfirm.h"
#include "KeptCompanion.h"

#include "Comboboxes.h"
#include "HostWindows.h"
#include "Messages.h"
#include "ProgramState.h"
#include "RecordEditorDialog.h"
#include "RecordNavigator.h"
#include "ReportFilling.h"
#include "TextItem.h"
#include "WindowTexts.h"

#include "KitFailure.h"
#include "Notices.h"
#include "NumberFormat.h"

#include "DamageCategoryList.h"
#include "DamageFunctionList.h"
#include "KeptListPosition.h"
#include "StatusCodes.h"
#include "Study.h"
#include "TextUtil.h"
#include "UnsetValue.h"

#include <QAbstractButton>
#include <QSignalBlocker>

namespace {

// The companions of the three component tables and of the four error distributions.
struct TableCommand {
    const char* command;
    // Serves twice, as the tag of the indicator button and as the name of the command that redraws
    // it.
    const char* toggle;
    // Added to the type's name to form the function name shown in the table editor.
    const char* suffix;
    const char* title;
};
// The position in this array is the component number handed to getComponentTable, so the order is
// part of the data's meaning.
const TableCommand kTables[3] = {
    {"StructureFunction", "StructureFunctionToggle", " - STRUCTURE", "Depth-Percent Damage Function - Structure"},
    {"ContentFunction", "ContentFunctionToggle", " - CONTENT", "Depth-Percent Damage Function - Content"},
    {"OtherDamageFunction", "OtherDamageFunctionToggle", " - OTHER", "Depth-Percent Damage Function - Other"},
};
struct ErrorCommand {
    const char* command;
    // Like the toggle above, both a button's tag and a command name.
    const char* check;
    const char* title;
    const char* valueName;
};
// The position is the index of the error distribution in the damage function, and EditError also
// picks the unit text by it. A new order would attach titles to the wrong distribution.
const ErrorCommand kErrors[4] = {
    {"FirstFloor", "FirstFloorCheck", "Error Associated with First Floor Stage", "First Floor Stage Error"},
    {"StructureValue", "StructureCheck", "Error Associated with Structure Value", "Structure Value Error"},
    {"ContentStructure", "ContentCheck", "Error Associated with Content/Structure Value", "Structure Value Ratio Error"},
    {"OtherStructure", "OtherCheck", "Error Associated with Other/Structure Value", "Other/Structure Value Ratio Error"},
};

} // namespace

DepthPercentDamageDialog::~DepthPercentDamageDialog() = default;

// ---- Loading -------------------------------------------------------------------------------------------

void DepthPercentDamageDialog::LoadInit(QWidget* form)
{
    m_categories = DescriptionCombobox::FromTag(form, "DamageCategory");
    m_container = kit::findItem<QWidget>(form, "Container");
    if (!m_container) throw kit::Failure("The occupancy type editor has no \"Container\".");
    m_names = ComboboxPopdown::FromTag(m_container, "Name");
    m_description = TextItem::FromTag(m_container, "Description");
    m_contentRatio = TextItem::FromTag(m_container, "ContentStructureRatio");
    m_otherRatio = TextItem::FromTag(m_container, "OtherStructureRatio");
    // The indicators show the data; the user does not change them.
    for (const TableCommand& table : kTables)
        if (auto* toggle = kit::findItem<QAbstractButton>(m_container, table.toggle)) {
            // Ignoring the mouse is not enough, as a focused button can still be switched from the
            // keyboard; hence the focus policy as well.
            toggle->setAttribute(Qt::WA_TransparentForMouseEvents);
            toggle->setFocusPolicy(Qt::NoFocus);
        }
    for (const ErrorCommand& error : kErrors)
        if (auto* check = kit::findItem<QAbstractButton>(m_container, error.check)) {
            check->setAttribute(Qt::WA_TransparentForMouseEvents);
            check->setFocusPolicy(Qt::NoFocus);
        }
    Dialog::LoadInit(form);
    m_navigator = RecordNavigator::FromTag(this, "recordnavigate");
    // The navigator's buttons issue these command names, which have to match rows of the command
    // table below.
    m_navigator->SetFirstCommand("editFirst");
    m_navigator->SetPreviousCommand("editPrevious");
    m_navigator->SetNextCommand("editNext");
    m_navigator->SetLastCommand("editLast");
    m_navigator->SetInsertCommand("editInsertRecord");
    m_categories->SetNotify([this](ComboboxBase&, int kind) {
        if (kind == 5 && !m_quiet) CategoryChosen();
    });
    // The name list is filled late: it is marked stale when the records change, and a notification
    // of kind 0 refills it if it still is. m_quiet is raised meanwhile so that the refill does not
    // come back here as a choice.
    m_names->SetNotify([this](ComboboxBase& box, int kind) {
        if (m_quiet) return;
        if (kind == 0 && box.IsStale()) {
            m_quiet = true;
            FillNameList(CategoryChosenNow() ? m_categories->currentText() : QString());
            m_quiet = false;
        }
        if (kind == 5) NameChosen();
    });
    m_names->SetStale(1);

    auto always = [](kit::Window&) { return true; };
    auto chosen = [this](kit::Window&) { return CategoryChosenNow(); };
    kit::CommandTable rows{
        {"CloseCmd", [this](kit::Window&) { return CloseCommand(); }, always},
        {"editFirst", [this](kit::Window&) { return Navigate(0); }, chosen},
        {"editPrevious", [this](kit::Window&) { return Navigate(1); }, chosen},
        {"editNext", [this](kit::Window&) { return Navigate(2); }, chosen},
        {"editLast", [this](kit::Window&) { return Navigate(3); }, chosen},
        {"editInsertRecord", [this](kit::Window&) { return Insert(); }, chosen},
        {"editDeleteRecord", [this](kit::Window&) { return Delete(); }, [this](kit::Window&) { return m_addMode == 0; }},
        {"viewAll",
         [this](kit::Window&) { return openReportEntry(*this, "InputReports", "ListStructureOccupancyTypesAll"), 1; },
         always},
        {"viewSingle",
         [this](kit::Window&) { return openReportEntry(*this, "InputReports", "ListStructureOccupancyTypesDC"), 1; },
         always},
        {"Add", [this](kit::Window&) { return Add(); }, [this](kit::Window&) { return IsModified() != 0; }},
        {"CancelCmd", [this](kit::Window&) { return Cancel(); },
         [this](kit::Window&) { return IsModified() != 0 || m_addMode != 0; }},
    };
    // The lambdas outlive the loop, so they capture the loop number by value.
    for (int component = 0; component < 3; ++component) {
        rows.push_back({kTables[component].command, [this, component](kit::Window&) { return EditTable(component); }, always});
        rows.push_back(
            {kTables[component].toggle, [this, component](kit::Window&) { return ShowTableToggle(component); }, always});
    }
    for (int index = 0; index < 4; ++index) {
        rows.push_back({kErrors[index].command, [this, index](kit::Window&) { return EditError(index); }, always});
        rows.push_back({kErrors[index].check, [this, index](kit::Window&) { return ShowErrorCheck(index); }, always});
    }
    InstallCommands(std::move(rows));
    m_type.reset();
    m_tableEditor = nullptr;
    m_confirm = nullptr;
    m_previousCategory = -1;
    SetAddMode(0);
}

// Looked up at each use instead of being kept, and null when no study is there, so callers test
// the result.
DamageFunctionList* DepthPercentDamageDialog::Types() const
{
    Study* study = getStudy();
    return study ? study->mp_damageFunctionList.get() : nullptr;
}

// An entry with an empty text does not count as a category, even when it is selected.
bool DepthPercentDamageDialog::CategoryChosenNow() const
{
    return m_categories && m_categories->currentIndex() >= 0 && !m_categories->currentText().isEmpty();
}

// ---- Modes and indicators ----------------------------------------------------------------------------------

void DepthPercentDamageDialog::SetModified(int flag)
{
    // Redraws the indicators along with the flag. The table editor's save relies on this: it
    // changes a table inside m_type and then calls SetModified(1) on its opener.
    Dialog::SetModified(flag);
    if (!m_container) return;
    UpdateCommandStates();
    for (int component = 0; component < 3; ++component) ShowTableToggle(component);
    for (int index = 0; index < 4; ++index) ShowErrorCheck(index);
}

// A nonzero mode means that m_type has no record yet. Add then appends instead of rewriting,
// Delete is disabled, and Cancel is enabled even without changes.
void DepthPercentDamageDialog::SetAddMode(int flag)
{
    m_addMode = flag;
    labelAddCommand(*this, flag);
    UpdateCommandStates();
}

void DepthPercentDamageDialog::EnableCategoryItems(bool enabled)
{
    if (m_container) m_container->setEnabled(enabled);
    UpdateCommandStates();
}

// Zero counts as no error, just like a missing value. Type 3 needs both limits: a low of 0 with a
// high of 5 leaves the box unchecked. The types other than 0 and 3 are judged by the standard
// deviation.
bool DepthPercentDamageDialog::ShowsError(const ErrorDistribution* distribution)
{
    if (!distribution) return false;
    auto given = [](double value) { return !isMissing(value) && value != 0.0; };
    switch (distribution->getType()) {
    case 0: return false;
    case 3: return given(distribution->getTriangularLow()) && given(distribution->getTriangularHigh());
    default: return given(distribution->getStdDev());
    }
}

// A component table without rows counts as not given, so the toggle is off for it as well as for a
// null table.
int DepthPercentDamageDialog::ShowTableToggle(int component)
{
    const UncertainPairedData* table = m_type ? m_type->getComponentTable(component) : nullptr;
    if (auto* toggle = FindItem<QAbstractButton>(kTables[component].toggle))
        toggle->setChecked(table && table->getNumRows() > 0);
    return 1;
}

int DepthPercentDamageDialog::ShowErrorCheck(int index)
{
    if (auto* check = FindItem<QAbstractButton>(kErrors[index].check))
        check->setChecked(m_type && ShowsError(m_type->errorDistribution(index)));
    return 1;
}

// ---- The lists -------------------------------------------------------------------------------------------

int DepthPercentDamageDialog::FillNameList(const QString& category)
{
    // Returns how many types were listed, which LoadCategory uses as the navigator's count.
    const QSignalBlocker quiet(m_names);
    // A name being typed, with no entry chosen, has to be read before clear() empties the box; it
    // is put back at the end.
    const QString typed = m_names->currentIndex() < 0 ? m_names->currentText() : QString();
    m_names->clear();
    m_names->SetStale(0);
    DamageFunctionList* types = Types();
    // Stored category names are compared exactly, so trailing blanks of the wanted one are dropped
    // first. An empty category lists nothing.
    const std::string wanted = trimmedTrailingBlanks(category.toStdString());
    int listed = 0;
    if (types && !wanted.empty()) {
        // The orders the windows choose are tags of the table's own: the order cannot be refused.
        static_cast<void>(types->setOrder(DbfFileZbDataManager::kOrderName));
        // Made before the filter is lifted and the walk moves the current record, so that it takes
        // the list as it was.
        const KeptListPosition kept(types);
        // -1 lifts the category filter: it cannot be refused.
        static_cast<void>(types->setWantedCategory(-1));
        DamageFunction scratch;
        for (int rc = types->goFirst(); rc == 0; rc = types->goNext()) {
            // A record that cannot be read is passed over without ending the walk. Functions with
            // the direct-dollar mark are left out, as they are not occupancy types for this form.
            if (types->readCurrentDamageFunction(scratch) != 0 || scratch.getDirectDollar() != 0) continue;
            const std::string& name = scratch.getCategoryName();
            if (name.empty() || name != wanted) continue;
            // The record number is kept as the entry's id; EntryOfRecord and ShowEntry find their
            // way back to the record by it.
            m_names->AppendValue({toQt(scratch.getTrimmedName()), types->currentRecordNo(),
                                  toQt(trimmedTrailingBlanks(scratch.getDescription()))});
            ++listed;
        }
    }
    // In add mode no entry is selected, because the type on the form is not in the list yet.
    const int shown = m_addMode ? -1 : EntryOfRecord(m_shownRecord);
    m_names->setCurrentIndex(shown);
    if (shown < 0) m_names->setEditText(typed);
    return listed;
}

// Record numbers start at 1, so the -1 that stands for no shown record matches no entry.
int DepthPercentDamageDialog::EntryOfRecord(int recordNo) const
{
    if (recordNo < 1) return -1;
    for (int i = 0; i < m_names->count(); ++i)
        if (m_names->ValueAt(i).id == recordNo) return i;
    return -1;
}

// Reads into a new object and swaps it in after the read has succeeded; a failed read leaves form
// and m_type unchanged. Replacing m_type drops this window's hold on the old type, so a table
// editor still bound to it finds its reference expired once no other owner is left.
void DepthPercentDamageDialog::ShowEntry(int index)
{
    DamageFunctionList* types = Types();
    const int recordNo = m_names->ValueAt(index).id;
    auto type = std::make_shared<DamageFunction>();
    if (!types || types->readAt(recordNo, *type) != 0) return;
    m_type = std::move(type);
    m_shownRecord = recordNo;
    // The navigator counts from 1 and the list from 0: entry 0 is position 1.
    m_navigator->SetPosition(index + 1);
    ShowOccupancyType();
    SetAddMode(0);
    // Comes after the form has been filled, so that a type just read counts as unmodified.
    SetModified(0);
}

void DepthPercentDamageDialog::ShowOccupancyType()
{
    {
        const QSignalBlocker quiet(m_names);
        const int entry = EntryOfRecord(m_shownRecord);
        m_names->setCurrentIndex(entry);
        // With no entry for the record, the box shows the name held by the type itself.
        if (entry < 0) m_names->setEditText(toQt(m_type->getTrimmedName()));
    }
    m_description->setText(toQt(trimmedTrailingBlanks(m_type->getDescription())));
    // A long description is shown from its beginning, not from its end.
    m_description->setCursorPosition(0);
    // A missing ratio shows as blank and 0.55 as 0.550. StoreForm later takes the ratio from this
    // text, not from m_type.
    m_contentRatio->setText(isMissing(m_type->getContentRatio()) ? QString()
                                                                  : QString::asprintf("%.3lf", m_type->getContentRatio()));
    m_otherRatio->setText(isMissing(m_type->getOtherRatio()) ? QString()
                                                              : QString::asprintf("%.3lf", m_type->getOtherRatio()));
    for (int component = 0; component < 3; ++component) ShowTableToggle(component);
    for (int index = 0; index < 4; ++index) ShowErrorCheck(index);
}

// A flag of 1 empties the whole form; another value empties the name alone. Add uses 0, so the
// description and the ratios stay as a start for the next type.
void DepthPercentDamageDialog::ClearForm(int flag)
{
    {
        const QSignalBlocker quiet(m_names);
        m_names->setCurrentIndex(-1);
        m_names->setEditText(QString());
    }
    if (flag != 1) return;
    m_description->clear();
    m_contentRatio->clear();
    m_otherRatio->clear();
    for (const TableCommand& table : kTables)
        if (auto* toggle = FindItem<QAbstractButton>(table.toggle)) toggle->setChecked(false);
    for (const ErrorCommand& error : kErrors)
        if (auto* check = FindItem<QAbstractButton>(error.check)) check->setChecked(false);
}

// Puts a new object in place instead of clearing the old one, so a table editor bound to the old
// type cannot write into the new one.
void DepthPercentDamageDialog::NewOccupancyType()
{
    m_type = std::make_shared<DamageFunction>();
    m_type->clear();
}

// Asks only when there are changes, and leaves the modified flag alone. Callers stop on false and
// clear the flag themselves once they go on.
bool DepthPercentDamageDialog::ChangesMayBeLost()
{
    return !IsModified() || askUser(this, messageText("ChangesLost"), 1, 0) == kit::kAnswerOk;
}

// Has to run before the category box is reset at closing, or -1 would be remembered. Open checks
// the index against the new list, since that may have become shorter.
void DepthPercentDamageDialog::RememberCategory() { lastCategoryIndex = m_categories->currentIndex(); }

// ---- Opening and choosing ------------------------------------------------------------------------------------

void DepthPercentDamageDialog::Open()
{
    Study* study = getStudy();
    m_quiet = true;
    {
        // The category list is rebuilt at each opening, so categories changed in the meantime are
        // picked up. Filling it must not count as a choice.
        const QSignalBlocker quiet(m_categories);
        m_categories->clear();
        if (study)
            for (const ComboboxValue& category :
                 namesInOrder(study->mp_damageCategoryList.get(), DbfFileZbDataManager::kOrderName))
                m_categories->AppendValue(category);
        m_categories->setCurrentIndex(-1);
    }
    m_quiet = false;
    // The name tag is one of the table's own: the order cannot be refused.
    if (DamageFunctionList* types = Types()) static_cast<void>(types->setOrder(DbfFileZbDataManager::kOrderName));
    {
        const QSignalBlocker quiet(m_names);
        m_names->clear();
    }
    // The reset to no record comes before LoadCategory, so the name list does not look for an
    // entry from the last session.
    m_shownRecord = -1;
    ClearForm(1);
    m_navigator->SetPosition(0);
    m_navigator->SetCount(0);
    if (lastCategoryIndex >= 0 && lastCategoryIndex < m_categories->count()) {
        // Choosing the remembered category is kept silent; LoadCategory is called openly below and
        // covers the case without a category too.
        const QSignalBlocker quiet(m_categories);
        m_categories->setCurrentIndex(lastCategoryIndex);
    }
    // The form shows the types of the category chosen once the window is open; none chosen, it
    // stays empty and disabled until the user chooses one.
    LoadCategory();
    Dialog::Open();
}

void DepthPercentDamageDialog::LoadCategory()
{
    const bool chosen = CategoryChosenNow();
    // Remembered so that CategoryChosen can go back when the user declines to lose changes.
    m_previousCategory = m_categories->currentIndex();
    EnableCategoryItems(chosen);
    m_quiet = true;
    const int listed = FillNameList(chosen ? m_categories->currentText() : QString());
    m_quiet = false;
    m_navigator->SetCount(listed);
    if (listed > 0) {
        // The first type is shown, and ShowEntry sets the position, the modes and the flags.
        ShowEntry(0);
    } else {
        m_navigator->SetPosition(0);
        m_shownRecord = -1;
        // A category without types starts in add mode with a blank type. With no category there is
        // no type at all, and the methods that need one return at once.
        if (chosen) {
            NewOccupancyType();
        } else {
            m_type.reset();
        }
        ClearForm(1);
        SetModified(0);
        SetAddMode(chosen ? 1 : 0);
    }
}

// The box already shows the new category when this runs, so a refusal has to set the old one back,
// silently, to avoid asking again.
void DepthPercentDamageDialog::CategoryChosen()
{
    if (!ChangesMayBeLost()) {
        const QSignalBlocker quiet(m_categories);
        m_categories->setCurrentIndex(m_previousCategory);
        return;
    }
    LoadCategory();
}

// Typed text that matches no entry has index -1 and changes nothing here.
void DepthPercentDamageDialog::NameChosen()
{
    const int index = m_names->currentIndex();
    if (index < 0) return;
    if (!ChangesMayBeLost()) {
        // The user keeps the changes: the entry of the type shown is chosen again, the form stays.
        const QSignalBlocker quiet(m_names);
        const int shown = m_addMode ? -1 : EntryOfRecord(m_shownRecord);
        m_names->setCurrentIndex(shown);
        if (shown < 0 && m_type) m_names->setEditText(toQt(m_type->getTrimmedName()));
        return;
    }
    ShowEntry(index);
}

// ---- Navigation and records -------------------------------------------------------------------------------------

int DepthPercentDamageDialog::Navigate(int step)
{
    if (!ChangesMayBeLost()) return 1;
    const int count = m_names->GetValueCount();
    // With no names to move to, navigation ends in a blank new type in add mode.
    if (count < 1) {
        NewOccupancyType();
        ClearForm(1);
        SetModified(0);
        SetAddMode(1);
        return 1;
    }
    // The position counts from 1 and the index from 0. From position 5 of 8, previous gives index
    // 3 (position 4) and next gives index 5 (position 6); at position 8, next is held at index 7,
    // and at position 1, previous is held at 0.
    const int position = m_navigator->GetPosition();
    int index = 0;
    switch (step) {
    case 1: index = std::max(position - 2, 0); break;
    case 2: index = std::min(position, count - 1); break;
    case 3: index = count - 1; break;
    default: index = 0;
    }
    ShowEntry(std::min(index, count - 1));
    return 1;
}

int DepthPercentDamageDialog::Insert()
{
    if (!ChangesMayBeLost()) return 1;
    NewOccupancyType();
    ClearForm(1);
    // The blank type counts as unmodified, so leaving it at once asks nothing, and Add stays
    // disabled until something changes.
    SetModified(0);
    SetAddMode(1);
    m_names->setFocus();
    return 1;
}

int DepthPercentDamageDialog::Delete()
{
    DamageFunctionList* types = Types();
    // The conditions are tested here as well, whatever state the command has: there must be a
    // stored record to delete.
    if (!types || m_navigator->GetCount() == 0 || m_addMode || !m_type) return 1;
    const QString name = toQt(m_type->getTrimmedName());
    const QString answer = kit::runNotice({this, messageText("Delete"), messageText("DeleteDepthPercent", {name}),
                                           kit::yesNoButtons(), kit::Notice::Placement::OverParent});
    if (answer == kit::kAnswerOk) {
        // What the type's structures counted in is marked before the type goes.
        if (const StoreOutcome deleted = types->deleteTypeAt(m_shownRecord); deleted.status != 0) {
            // The count is as it was: the box is the last step.
            showMessageBox(this, "ZEB Notice",
                           messageText(deleted.marksWritten ? "OccupancyTypeNotDeleted" : "CannotDelete",
                                       {name, toQt(deleted.cause)}));
            return 1;
        }
        m_names->SetStale(1);
        m_navigator->SetCount(m_navigator->GetCount() - 1);
        // The record is gone, so its number must no longer match an entry.
        m_shownRecord = -1;
        NewOccupancyType();
        ClearForm(1);
        // Clears the flag before Navigate, which would otherwise ask about changes to a type that
        // no longer exists.
        SetModified(0);
        // The position is still that of the deleted type, so this moves to the one before it: from
        // position 4 to index 2, the third entry. At position 1 it stays with index 0.
        Navigate(1);
    }
    // Once the last type is deleted, the form is left ready for a new one.
    if (m_navigator->GetCount() == 0) SetAddMode(1);
    return 1;
}

// Drops the changes by reading the record again, as m_type itself has been edited by the table and
// error windows. From add mode it returns to the type shown last, or to the first entry when that
// is not listed.
int DepthPercentDamageDialog::Cancel()
{
    if (!ChangesMayBeLost()) return 1;
    SetModified(0);
    const int count = m_names->GetValueCount();
    if (m_navigator->GetCount() == 0 || count == 0) {
        NewOccupancyType();
        ClearForm(1);
        SetAddMode(1);
        return 1;
    }
    const int entry = EntryOfRecord(m_shownRecord);
    ShowEntry(entry >= 0 ? entry : 0);
    return 1;
}

// ---- Storing ------------------------------------------------------------------------------------------------------

bool DepthPercentDamageDialog::StoreForm()
{
    // Checks the form and moves it into m_type without writing to the list. False tells Add to
    // stop; where the input was refused, the user has been told.
    DamageFunctionList* types = Types();
    if (!types || !m_type) return false;
    // Leading blanks stay part of the name; they are trimmed just for the test for emptiness
    // below.
    const std::string name = trimmedTrailingBlanks(m_names->currentText().toStdString());
    // A type without a name could never be chosen again.
    if (trimmedBlanks(name).empty()) {
        kit::beep();
        showMessageBox(this, "ZEB Notice", messageText("NeedOccupancyTypeName"));
        return false;
    }
    // Names are unique over every occupancy type of the study, whatever its category: the table
    // would otherwise rewrite the type that holds the name. A stored type may keep its own.
    // The orders the windows choose are tags of the table's own: the order cannot be refused.
    static_cast<void>(types->setOrder(DbfFileZbDataManager::kOrderName));
    int holder = -1;
    bool taken = false;
    {
        // The search for the name moves the list, so this is confined to its own block.
        const KeptListPosition kept(types);
        taken = types->findRecordByName(name, holder) == 0 && holder > 0;
    }
    // When a stored type is changed, its own record may hold the name: with record 7 shown, holder
    // 7 passes and holder 3 is refused. In add mode a holder of either number is refused.
    if (taken && (m_addMode || holder != m_shownRecord)) {
        showMessageBox(this, "ZEB Notice", messageText("Duplicate", {toQt(name)}));
        return false;
    }
    // Each setter runs only if the one before it answered 0, so the message gives the first
    // refusal. Values already set stay in m_type; another try sets them again from the form.
    int named = m_type->setName(name);
    if (named == 0) named = m_type->setCategoryByName(m_categories->currentText().toStdString());
    if (named == 0) named = m_type->setDescription(trimmedTrailingBlanks(m_description->text().toStdString()));
    if (named != 0) {
        kit::beep();
        showMessageBox(this, "ZEB Notice", statusCodeMessage(named));
        return false;
    }
    // A ratio that cannot be read beeps and is stored as unset; unlike a bad name, it does not
    // stop the storing.
    auto ratio = [](const TextItem* item) {
        double value = kUnsetValue;
        if (!kit::readNumber(item->text(), value)) {
            kit::beep();
            value = kUnsetValue;
        }
        return value;
    };
    m_type->setContentRatio(ratio(m_contentRatio));
    m_type->setOtherRatio(ratio(m_otherRatio));
    return true;
}

int DepthPercentDamageDialog::Add()
{
    DamageFunctionList* types = Types();
    if (!types || !StoreForm()) return 1;
    // Outside add mode the stored record is rewritten and stays on the form.
    if (!m_addMode) {
        // A refused rewrite keeps the form as it is, still modified, for another try.
        if (const StoreOutcome stored = types->updateDamageFunction(*m_type); stored.status != 0) {
            TellOccupancyTypeNotStored(stored);
            return 1;
        }
        // The orders the windows choose are tags of the table's own: the order cannot be refused.
        static_cast<void>(types->setOrder(DbfFileZbDataManager::kOrderName));
        int recordNo = -1;
        // The record is looked up again by the type's id, so that m_shownRecord follows it if the
        // rewrite gave it another number.
        if (types->findRecordById(m_type->getId(), recordNo) == 0) m_shownRecord = recordNo;
        m_names->SetStale(1);
        m_quiet = true;
        FillNameList(m_categories->currentText());
        m_quiet = false;
        const int entry = EntryOfRecord(m_shownRecord);
        // A new name can move the type within the name order, so its position is taken from the
        // refilled list.
        if (entry >= 0) m_navigator->SetPosition(entry + 1);
        SetModified(0);
        return 1;
    }
    // A refused append leaves the form as it is; the model said why.
    if (types->addDamageFunction(*m_type) != 0) return 1;
    // The appended type is replaced by a new object, so the next one does not start with its
    // tables and errors.
    NewOccupancyType();
    m_names->SetStale(1);
    m_quiet = true;
    FillNameList(m_categories->currentText());
    m_quiet = false;
    m_navigator->SetCount(m_navigator->GetCount() + 1);
    // Also removes the name that FillNameList has just put back as typed text. The description and
    // the ratios stay.
    ClearForm(0);
    // Besides clearing the flag, this redraws the indicators, which ClearForm(0) leaves alone,
    // from the new empty type.
    SetModified(0);
    SetAddMode(1);
    return 1;
}

// marksWritten chooses between two texts, so the user learns whether other data was marked
// although the type itself was not written.
void DepthPercentDamageDialog::TellOccupancyTypeNotStored(const StoreOutcome& stored)
{
    if (stored.status == 0 || !m_type) return;
    showMessageBox(this, "ZEB Error",
                   messageText(stored.marksWritten ? "OccupancyTypeWriteFailedMarked" : "OccupancyTypeWriteFailed",
                               {toQt(m_type->getTrimmedName()), toQt(stored.cause)}));
}

// ---- Closing --------------------------------------------------------------------------------------------------------

int DepthPercentDamageDialog::HookClose()
{
    // An answer of 1 keeps the window open with its changes; 0 lets it close.
    if (!ChangesMayBeLost()) return 1;
    RememberCategory();
    {
        const QSignalBlocker quiet(m_categories);
        m_categories->setCurrentIndex(-1);
    }
    // Lets the type go, so a table editor still open on it can no longer store into it.
    m_type.reset();
    Dialog::SetModified(0);
    return 0;
}

// The command's way to close asks the same question as the close box, and its 1 means that the
// command was handled, not that the window stayed.
int DepthPercentDamageDialog::CloseCommand()
{
    if (!ChangesMayBeLost()) return 1;
    RememberCategory();
    m_type.reset();
    CanClose(0);
    Close();
    return 1;
}

// ---- Companions ------------------------------------------------------------------------------------------------------

int DepthPercentDamageDialog::EditTable(int component)
{
    // Without a type there is no table to hand over.
    if (!m_type) return 1;
    if (!keptCompanion(*this, m_tableEditor, "DepthPercentFunctionsDefine")) return 1;
    // The table editor's own unsaved changes are asked about before it takes another table.
    if (m_tableEditor->IsOpen() && m_tableEditor->IsModified() &&
        askUser(m_tableEditor, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) {
        // Brings the editor with the unsaved changes to the front and leaves it bound to its
        // earlier table.
        m_tableEditor->raise();
        return 1;
    }
    // The binding must come before Open, which refuses an editor without a table. Passing this
    // window as the opener is what marks the form modified after a save there.
    m_tableEditor->SetTable(componentTableOf(m_type, component), this);
    m_tableEditor->SetFunctionName(toQt(m_type->getTrimmedName()) + kTables[component].suffix);
    m_tableEditor->SetTitle(kTables[component].title);
    m_tableEditor->PlaceOver(this);
    m_tableEditor->Open();
    m_tableEditor->raise();
    IssueCommand(kTables[component].toggle);
    return 1;
}

int DepthPercentDamageDialog::EditError(int index)
{
    if (!m_type) return 1;
    if (!keptCompanion(*this, m_confirm, "FirstFloorConfirm")) return 1;
    m_confirm->SetTitle(kErrors[index].title);
    m_confirm->SetLabelText("Structure Occupancy Type:  " + toQt(m_type->getTrimmedName()));
    m_confirm->SetValueName(kErrors[index].valueName);
    // Indexes 2 and 3, the two ratios to the structure value, keep this text; the two lines below
    // replace it for the first floor and the structure value.
    QString unit = "in percent increment";
    if (index == 0) unit = "in " + distanceUnitsText();
    if (index == 1) unit = "in percent";
    m_confirm->SetUnitName(unit);
    // The window works on a copy, so leaving it without OK does not touch m_type.
    ErrorDistribution distribution;
    if (m_type->getErrorDistribution(index, distribution) != 0) {
        // A failed read may have left part of a distribution behind, so it starts again from a new
        // one, with type 1 and a deviation of 0. Confirmed unchanged, that still shows as no
        // error, because ShowsError takes 0 as not given.
        distribution = ErrorDistribution();
        distribution.setType(1);
        // A deviation of 0 is always taken.
        static_cast<void>(distribution.setStdDev(0.0));
    }
    m_confirm->SetDistribution(distribution);
    m_confirm->PlaceOver(this);
    if (m_confirm->RunModal() == kit::kAnswerOk) {
        // A nonzero status means that the distribution was refused; the form is then not marked
        // modified. An accepted one is in m_type alone until Add stores it.
        if (const int named = m_type->setErrorDistribution(index, m_confirm->GetDistribution())) {
            kit::beep();
            showMessageBox(this, "ZEB Notice", statusCodeMessage(named));
        } else {
            SetModified(1);
        }
    }
    // Runs after OK, a refusal and a cancel alike, so the box agrees with what m_type holds.
    IssueCommand(kErrors[index].check);
    return 1;
}
