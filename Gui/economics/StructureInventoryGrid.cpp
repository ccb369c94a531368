// The table page of the structure inventory editor: the grid "StructureTable", its loading, its
// rows stored and read again one by one, the copy of a row into a new structure and the deletion
// of a row's structure.

#include "StructureInventoryGrid.h"

#include "EconomicLists.h"
#include "KeptCompanion.h"
#include "OccupancyTypeEntries.h"
#include "StructOptionalConfirm.h"
#include "StructureInventoryDialog.h"
#include "StructureNameDlg.h"
#include "StructureTexts.h"

#include "Comboboxes.h"
#include "ComputationWindows.h"
#include "HostWindows.h"
#include "Messages.h"
#include "ReportFilling.h"
#include "StatusWindows.h"
#include "Table.h"
#include "TableEditors.h"
#include "TableViews.h"
#include "WindowTexts.h"
#include "ktableModel.h"

#include "NestedRun.h"
#include "Notices.h"
#include "NumberFormat.h"

#include "DamageCategoryList.h"
#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "KeptListPosition.h"
#include "StatusCodes.h"
#include "StreamList.h"
#include "Structure.h"
#include "StructureList.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "StructureStore.h"
#include "Study.h"
#include "StudyParameters.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <functional>
#include <unordered_map>

namespace {

// The name of the structure's station reach, as the stage-damage computation places it.
QString calculatedReachName(const CountingReaches& counting, const Structure& s)
{
    // The structure's place gives the reach its station falls in, and that reach is looked up for
    // its name. A structure outside every counting reach gets an empty text, so its cell stays
    // blank.
    const CountingReaches::Reach* reach = counting.find(counting.stationReach(s.place()));
    return reach ? QString::fromStdString(reach->name) : QString();
}

}  // namespace

// What the rows of one load (or one re-read) look up: the names of the study's lists by id, every
// occupancy type's name and direct flag, and every damage reach.
struct GridLookups {
    std::unordered_map<int, QString> categories;
    std::unordered_map<int, QString> streams;
    std::unordered_map<int, QString> modules;
    std::unordered_map<int, OccupancyTypeEntry> types;
    std::unique_ptr<DamageReachCache> reaches;
    // The reaches structures count in: the calculated reach is the station reach among them.
    std::shared_ptr<const CountingReaches> counting;

    // Reads the lists once for a whole load or re-read, so that FillRow looks ids up in memory and
    // does not search the study's files for each row. Without an open study the maps stay empty
    // and both reach pointers null; FillRow checks those pointers before it uses them.
    static GridLookups read()
    {
        GridLookups lookups;
        Study* study = getStudy();
        if (!study) return lookups;
        auto byId = [](std::unordered_map<int, QString>& into, DbfFileZbDataManager* list) {
            for (const ComboboxValue& entry : namesInOrder(list, DbfFileZbDataManager::kOrderId)) into[entry.id] = entry.title;
        };
        byId(lookups.categories, study->mp_damageCategoryList.get());
        byId(lookups.streams, study->mp_streamList.get());
        StructureModuleAssignManager* modules = study->mp_structureModuleAssignedManager.get();
        byId(lookups.modules, modules ? modules->getModuleData() : nullptr);
        lookups.types = occupancyTypesById(occupancyTypeEntries(study->mp_damageFunctionList.get(),
                                                                DbfFileZbDataManager::kOrderId));
        if (DamageReachList* reaches = study->mp_damageReachList.get()) {
            // Declared before the reaches are walked and kept to the end of the block, so that it
            // spans both reads of the list.
            const KeptListPosition kept(reaches);
            lookups.reaches = reaches->loadAllReaches();
            lookups.counting = reaches->countingReaches();
        }
        return lookups;
    }
    // An id that is not in the map gives an empty text, not an error: a structure that refers to a
    // deleted category, stream or module still gets its row, with that cell blank.
    QString nameOf(const std::unordered_map<int, QString>& names, int id) const
    {
        const auto found = names.find(id);
        return found == names.end() ? QString() : found->second;
    }
};

using enum StructureInventoryDialog::Column;

namespace {

constexpr const char* kDirect = "Direct";
// Exactly two characters, because RowName cuts two from a marked title. A longer or shorter mark
// needs the same change there.
constexpr const char* kMarked = " *";

void trace(const std::string& line)
{
    if (Study* study = getStudy()) study->trace(line);
}

// A drop-down cell editor whose choices may depend on the row, and which tells when a commit
// changed the cell's text.
class ChoiceCellEditor : public ktablePopdownEditor {
public:
    using Choices = std::function<std::optional<QStringList>(int row)>;
    using Changed = std::function<void(int row, int column, const QString& before)>;
    ChoiceCellEditor(ktable& table, Choices choices, Changed changed)
        : ktablePopdownEditor(table), m_table(table), m_choices(std::move(choices)), m_changed(std::move(changed))
    {
    }

    // The choices are asked for at each start of an edit, since they can depend on another cell of
    // the row. No value from the callback refuses the edit: 0 is returned and the base editor is
    // never started.
    int BeginEdit(int row, int column, int flag, const QRect& rect) override
    {
        const std::optional<QStringList> choices = m_choices(row);
        if (!choices) return 0;
        SetChoices(choices);
        const int began = ktablePopdownEditor::BeginEdit(row, column, flag, rect);
        // A choice of the user ends the edit at once, so its effect follows at once.
        if (auto* popdown = qobject_cast<QComboBox*>(GetItem())) {
            // An earlier edit's connection is dropped before a new one is made. Otherwise
            // connections would add up on a popdown that is used again, and one choice would
            // commit several times.
            QObject::disconnect(m_activation);
            m_activation = QObject::connect(popdown, &QComboBox::activated, popdown, [this] {
                // The commit waits for the event loop, so the popdown is not closed from inside
                // its own signal. The table is the timer's context and the only thing captured, so
                // nothing runs if the table is destroyed first.
                QTimer::singleShot(0, &m_table, [table = &m_table] { table->CommitEdit(); });
            });
        }
        return began;
    }
    int CommitEdit(int row, int column) override
    {
        // The old text and the editing state must both be read before the base class commits,
        // because the commit changes them. They decide below whether the change is told.
        const QString before = m_table.ResolvedText(row, column);
        const bool editing = isEditingCell(m_table, row, column);
        QObject::disconnect(m_activation);
        const int done = ktablePopdownEditor::CommitEdit(row, column);
        // Told only when this very cell was being edited and its text is now different. Picking
        // the value the cell already had therefore neither marks nor stores the row.
        if (editing && m_table.ResolvedText(row, column) != before) m_changed(row, column, before);
        return done;
    }
    int CancelEdit(int row, int column) override
    {
        QObject::disconnect(m_activation);
        return ktablePopdownEditor::CancelEdit(row, column);
    }

private:
    ktable& m_table;
    Choices m_choices;
    Changed m_changed;
    QMetaObject::Connection m_activation;
};

// Trimmed, so a cell that holds only blanks counts as empty in all the checks built on this.
QString cellText(const Table& table, int row, int column) { return table.FindCellText(row, column).trimmed(); }

// A number cell: empty, a number, or other text.
enum class CellNumber { Empty, Number, Other };
// The value is meaningful only when Number is returned. Callers that use the result directly must
// test for that, as Empty returns before the value is touched.
CellNumber readCell(const Table& table, int row, int column, double& value)
{
    const QString text = cellText(table, row, column);
    if (text.isEmpty()) return CellNumber::Empty;
    return kit::readNumber(text, value) ? CellNumber::Number : CellNumber::Other;
}

// A number cell into the setter: empty gives -901, a number its value; other text leaves it.
void takeNumber(const Table& table, int row, int column, const std::function<void(double)>& set)
{
    double value = 0;
    switch (readCell(table, row, column, value)) {
    case CellNumber::Empty: set(Structure::kUnset); break;
    case CellNumber::Number: set(value); break;
    case CellNumber::Other: break;
    }
}

// 0 is left and 1 is right; any other stored bank is shown as both.
QString bankText(int bank) { return bank == 0 ? "left" : bank == 1 ? "right" : "both"; }

// The address cells of the row that hold a text into the structure: 0, or the code of the first
// text longer than its field.
int takeAddress(const Table& table, int row, Structure& s)
{
    using Columns = StructureInventoryDialog;
    // Each setter runs even after one has refused, and the first non-zero code is the one
    // returned. Callers must therefore check the result before they write the structure, which may
    // by then hold some of the new texts.
    FirstFailure refused;
    for (auto [column, setter] : {std::pair{Columns::kStreet, &Structure::setStreet},
                                  std::pair{Columns::kCity, &Structure::setCity},
                                  std::pair{Columns::kState, &Structure::setState},
                                  std::pair{Columns::kZip, &Structure::setZipCode}}) {
        const QString text = cellText(table, row, column);
        // An empty cell is passed over, so the structure keeps the address text it had.
        if (!text.isEmpty()) refused((s.*setter)(storedText(text)));
    }
    return refused.code();
}

} // namespace

// ---- The grid's layout ------------------------------------------------------------------------------

StructureInventoryGrid::StructureInventoryGrid(StructureInventoryDialog& editor) : m_editor(editor) {}

StructureInventoryGrid::~StructureInventoryGrid() = default;

// Builds the grid the first time and does nothing on later calls, since m_grid is set from then
// on. Loading, marking and storing all use m_grid, so this has to run before them.
void StructureInventoryGrid::Prepare()
{
    if (!m_grid) {
        m_canceledNote = m_editor.FindItem("TableCanceled");
        if (m_canceledNote) m_canceledNote->hide();
        m_grid = Table::FromTag(m_editor, "StructureTable");
        m_grid->SetColumnCount(kColumnCount);
        m_grid->SetRowTitleFont(-1, QFont("Arial"));
        // Text cells with the entry format of their column.
        auto text = [this](int column, const QString& spec) {
            TableTextEditor* editor = newTableTextEditor(*m_grid);
            editor->SetFilterSpec(spec);
            m_grid->SetColumnEditor(column, editor);
            m_grid->SetColumnReadOnly(column, 0);
        };
        text(kStation, messageText("WSPEC10.3"));
        for (int column : {kStructureValue, kContentValue, kOtherValue, kFirstFloor, kZeroDamage, kGround, kFoundation,
                           kNorthing, kEasting, kZone, kSpare})
            text(column, messageText("WSPEC10.2"));
        text(kStreet, "wspec:A-@KS32X");
        text(kCity, "wspec:A-@KS32X");
        text(kState, messageText("WSPEC_AN2"));
        text(kZip, messageText("WSPEC_INTEGER10"));
        text(kCount, messageText("WSPEC_INTEGER4"));
        text(kYear, messageText("WSPEC_YEAR"));
        text(kUserReach, "wspec:A-@KS16X");
        for (int column : {kStation, kStructureValue, kContentValue, kOtherValue, kFirstFloor, kZeroDamage, kGround,
                           kFoundation, kNorthing, kEasting, kZone, kCount, kYear})
            m_grid->SetColumnJustify(column, kJustifyRight);
        // Drop-downs: the study's names (set when the editor opens); the occupancy types of the
        // row's category, one list per category shared by its rows.
        auto choice = [this](int column, ChoiceCellEditor::Choices choices) {
            m_grid->SetColumnEditor(column, new ChoiceCellEditor(*m_grid, std::move(choices),
                                                                 [this](int row, int changed, const QString& before) {
                                                                     ChoiceChanged(row, changed, before);
                                                                 }));
            m_grid->SetColumnReadOnly(column, 0);
        };
        // Wraps a getter and not the names themselves: the combobox is read each time an edit
        // begins, so the choices follow the lists as they are then, even though the editors are
        // made only once.
        auto listed = [](std::function<DescriptionCombobox*()> list) {
            return [list](int) -> std::optional<QStringList> {
                DescriptionCombobox* box = list();
                QStringList names;
                for (int i = 0; i < box->count(); ++i) names << box->ValueAt(i).title;
                return names;
            };
        };
        choice(kCategory, listed([this] { return m_editor.GetCategoryList(); }));
        // The choices depend on the category cell of the same row, not on the category chosen on
        // the form page. With no value returned, ChoiceCellEditor refuses to open the cell.
        choice(kOccupancyType, [this](int row) -> std::optional<QStringList> {
            // Every category of the category table offers "Direct": an empty list is a category
            // the table does not hold.
            const QStringList offered = m_editor.OccupancyTypesOf(m_grid->FindCellText(row, kCategory));
            if (offered.isEmpty()) return std::nullopt;
            return offered;
        });
        choice(kModule, listed([this] { return m_editor.GetModuleList(); }));
        choice(kStream, listed([this] { return m_editor.GetStreamList(); }));
        choice(kBank, [](int) -> std::optional<QStringList> { return QStringList{"left", "right"}; });
        // Read-only because this reach is worked out from the structure's place and is not
        // entered; the reach a user can enter has its own column.
        m_grid->SetColumnReadOnly(kCalculatedReach, 1);
        for (int column : {kNotes, kPicture}) {
            m_grid->SetColumnEditor(column, newktableCheckEditor(*m_grid));
            m_grid->SetColumnReadOnly(column, 1);
        }
        // A change of the current cell can be signalled several times in a row. The pending flag
        // folds these into one RowLeft, run from the event loop after the view has finished
        // moving, because RowLeft may store rows and show message boxes. Changes made by LoadTable
        // itself are ignored.
        QObject::connect(m_grid->GetCellView()->selectionModel(), &QItemSelectionModel::currentChanged, &m_editor, [this] {
            if (m_loadingTable || m_rowLeavePending) return;
            m_rowLeavePending = true;
            QTimer::singleShot(0, &m_editor, [this] {
                m_rowLeavePending = false;
                RowLeft();
            });
        });
        // The editor receives the viewport's events first; DirectMenuPress compares the watched
        // object with this same viewport.
        m_grid->GetCellView()->viewport()->installEventFilter(&m_editor);
    }
}

void StructureInventoryGrid::CreateDirectMenu()
{
    // The menu is owned by the editor and shows the editor's own actions, so their enabled states
    // and handlers are shared with wherever else they appear. A tag without an action is left out.
    m_directMenu = new QMenu(&m_editor);
    for (const char* tag : {"editFirstFloorErrCmd", "editStructDamageCmd", "editContentDamageCmd", "editOtherDamageCmd"})
        if (QAction* action = m_editor.FindItem<QAction>(tag)) m_directMenu->addAction(action);
}

// The row title doubles as the key of the row's structure: ReadRowStructure searches the list by
// it. The mark of a changed row must therefore be cut off before the title is used as a name.
QString StructureInventoryGrid::RowName(int row) const
{
    QString title = m_grid->GetRowTitle(row);
    if (title.endsWith(kMarked)) title.chop(2);
    return title;
}

void StructureInventoryGrid::MarkRow(int row)
{
    // Rows outside the grid are ignored, and a row already marked is left alone, so the title and
    // m_markedRows change together.
    if (row < 0 || row >= m_grid->GetRowCount() || IsRowMarked(row)) return;
    m_markedRows.insert(row);
    m_grid->SetRowTitle(row, RowName(row) + kMarked);
}

void StructureInventoryGrid::UnmarkRow(int row)
{
    if (!IsRowMarked(row)) return;
    m_markedRows.erase(row);
    m_grid->SetRowTitle(row, RowName(row));
}

// While a cell is edited its row counts as the selected one, even if the view's current index is
// elsewhere. Returns -1 when there is no grid or no valid current row; callers test for that.
int StructureInventoryGrid::SelectedRow() const
{
    if (!m_grid) return -1;
    if (m_grid->IsEditing()) return m_grid->GetEditRow();
    const QModelIndex current = m_grid->GetCellView()->currentIndex();
    return current.isValid() && current.row() < m_grid->GetRowCount() ? current.row() : -1;
}

void StructureInventoryGrid::RowLeft()
{
    const int row = SelectedRow();
    if (row == m_selectedRow) return;
    // Updated before anything is stored. Storing can show a question, and a further call for the
    // same row then returns at once.
    m_selectedRow = row;
    // True when some row other than the current one is marked. With row 3 marked, moving to row 5
    // stores it, while staying on row 3 does not. With rows 3 and 5 marked and row 5 current, both
    // are stored, as SaveModifiedRows takes every marked row.
    const bool othersMarked = !m_markedRows.empty() && !(m_markedRows.size() == 1 && IsRowMarked(row));
    if (othersMarked) SaveModifiedRows();
}

// ---- Loading --------------------------------------------------------------------------------------

bool StructureInventoryGrid::LoadTable()
{
    // Returns false only when the editor went away during the load; the caller must then touch
    // neither the editor nor this page. A cancelled load returns true, with an empty grid and
    // m_loaded false.
    trace("Entering StructureInventoryDialog::LoadTable()");
    m_editor.SetFormNavigation(false);
    // Keeps the current-cell handler quiet while rows are removed and filled, so no row is taken
    // as left and stored during the load.
    m_loadingTable = true;
    // The events let through while the table loads may close the progress window (its own Close
    // deletes it) or take the editor away, and this page with it: both are watched, and nothing of
    // a window gone is touched after a pass.
    const QPointer<StructureInventoryDialog> editor(&m_editor);
    const QPointer<ProgressDialog> progress = new ProgressDialog(&m_editor, "Structure Inventory Table");
    auto progressShown = [&progress] { return progress && progress->isVisible(); };
    progress->SetMessage("Loading Table ...");
    progress->Open();
    const ComputationInputBlock blocked(progress);

    // The open edit is dropped before the rows go, so that no editor is left over a cell that no
    // longer exists. Changes not yet stored are lost here, as the marks are cleared too.
    m_grid->CancelEdit();
    m_grid->GetCellView()->clearSelection();
    m_grid->SetRowCount(0);
    m_markedRows.clear();
    m_loaded = false;
    if (m_canceledNote) m_canceledNote->hide();
    if (Study* study = getStudy()) {
        const QString money = QString::fromStdString(study->mp_studyParameters->getMonetaryUnits());
        const QString distance = distanceUnitsText();
        for (int column : {kStructureValue, kContentValue, kOtherValue})
            replaceColumnTitle(*m_grid, column, "%Units%", money);
        for (int column : {kFirstFloor, kZeroDamage, kGround, kFoundation})
            replaceColumnTitle(*m_grid, column, "%Distance%", distance);
    }
    StructureList* structures = studyStructureList();
    bool cancelled = false;
    if (structures) {
        const KeptListPosition kept(structures);
        // The sort commands set only the list's own orders 0-7: not refused.
        static_cast<void>(structures->selectSortOrder(m_editor.GetSortIndex()));
        // The filters must be set before the records are counted, because the count sizes the
        // grid. They stay on the study's shared list during the walk, so each way out of it below
        // clears them.
        m_editor.ApplyFilters();
        const int count = structures->countRecords();
        m_grid->SetRowCount(count);
        GridLookups lookups = GridLookups::read();
        // The grid draws once, at the end; the gauge moves (and events are let through, for its
        // Cancel) only when its percent changes.
        m_grid->GetCellView()->setUpdatesEnabled(false);
        int row = 0;
        int shownPercent = -1;
        Structure structure;
        // The row limit guards the grid's size: the walk stops at the counted number of rows even
        // if the list would give more records.
        for (int rc = structures->goFirst(); rc == 0 && row < count; rc = structures->goNext()) {
            // A record that cannot be read uses up no row, so the filled rows follow each other
            // without gaps.
            if (structures->readCurrentStructure(structure) != 0) continue;
            FillRow(row++, structure, lookups);
            // Looks at the progress only at every tenth row. With 5000 structures, row 10 gives 0
            // percent, which differs from -1 and is shown; rows 20 to 40 give 0 again and are
            // passed over; row 50 gives 1. A cancel is noticed only at these steps.
            if (row % 10 != 0) continue;
            const int percent = static_cast<int>(100.0 * row / count);
            if (percent == shownPercent) continue;
            shownPercent = percent;
            progress->SetPercent(static_cast<double>(percent));
            // Moving the gauge lets events through, and the editor may be gone afterwards. This
            // page is then gone as well, so from here on only local variables and the study's list
            // may be used, no member.
            if (!editor) {
                // The study's list is not the editor's: the other windows walk it unfiltered.
                structures->clearFilters();
                return false;
            }
            // A progress window closed stops the load as its Cancel does.
            if (!progressShown() || progress->IsCanceled()) {
                cancelled = true;
                break;
            }
        }
        m_grid->GetCellView()->setUpdatesEnabled(true);
        structures->clearFilters();
    }
    if (cancelled) {
        // A cancelled load keeps none of its rows, so a part of the inventory cannot be mistaken
        // for the whole.
        m_grid->SetRowCount(0);
        // Told on the page too: a progress window closed says nothing, and one that says it may
        // be closed before the page is read.
        if (m_canceledNote) m_canceledNote->show();
        if (progressShown()) {
            progress->SetMessage("** Table Canceled **");
            kit::letEventsThrough();
            // Letting events through is one more chance for the editor to disappear, so it is
            // checked again before the members below are touched.
            if (!editor) return false;
        }
    } else if (progressShown()) {
        progress->SetPercent(100.0);
        if (!editor) return false;
        if (progressShown()) progress->Close();
    }
    m_markedRows.clear();
    // No row counts as selected after a load, so the first row the user goes to is seen as a
    // change by RowLeft.
    m_selectedRow = -1;
    m_loadingTable = false;
    m_loaded = !cancelled;
    m_editor.CanClose(0);
    m_editor.UpdateCommandStates();
    trace("Leaving StructureInventoryDialog::LoadTable()");
    return true;
}

// Writes one stored structure into a row, for a load, a revert and a copy alike. It changes cells
// and title but not m_markedRows, which the callers keep up themselves.
void StructureInventoryGrid::FillRow(int row, Structure& s, const GridLookups& lookups)
{
    Table& grid = *m_grid;
    // An empty text is written only over a cell that shows something. New rows are spared many
    // needless writes, while a row filled again after a revert still loses its old texts.
    auto put = [&grid, row](int column, const QString& text) {
        if (!text.isEmpty() || !grid.FindCellText(row, column).isEmpty()) grid.SetCellText(row, column, text);
    };
    // Setting the plain name also removes the mark from the title, which is why RevertModifiedRows
    // only has to erase the row from the set.
    grid.SetRowTitle(row, shownText(s.getName()));
    put(kStation, unlessUnset(s.getStation(), "%.4f"));
    for (int kind = 0; kind < 3; ++kind) put(kStructureValue + kind, unlessUnset(s.getValue(kind), "%.3f"));
    // The flag decides which pair of ways is shown: the first-floor stage, or the ground stage
    // with the foundation height. The cells of the other way are blank even if the structure holds
    // numbers for them.
    const bool firstFloor = s.getFirstFloorFlag() != 0;
    put(kFirstFloor, firstFloor ? unlessUnset(s.elevation(Structure::kFirstFloor), "%.3f") : QString());
    put(kZeroDamage, unlessUnset(s.elevation(Structure::kZeroDamageDepth), "%.3f"));
    put(kGround, firstFloor ? QString() : unlessUnset(s.elevation(Structure::kGround), "%.3f"));
    put(kFoundation, firstFloor ? QString() : unlessUnset(s.elevation(Structure::kFoundationHeight), "%.3f"));
    put(kCategory, lookups.nameOf(lookups.categories, s.getCategoryId()));
    const auto type = lookups.types.find(s.getOccupancyTypeId());
    // A structure's own function is shown as the word Direct and not by its name. SaveRow and
    // CopyRow recognise it by that word.
    put(kOccupancyType, type == lookups.types.end() ? QString() : type->second.direct ? QString(kDirect) : type->second.name);
    put(kModule, lookups.nameOf(lookups.modules, s.getModuleId()));
    put(kStream, lookups.nameOf(lookups.streams, s.getStreamId()));
    put(kBank, bankText(s.getBank()));
    // The reach is worked out again from the counting reaches when these were read; the name kept
    // with the structure is used only without them.
    put(kCalculatedReach, lookups.counting ? calculatedReachName(*lookups.counting, s)
                                           : shownText(s.getCalculatedReachName()));
    put(kStreet, shownText(s.getStreet()));
    put(kCity, shownText(s.getCity()));
    put(kState, shownText(s.getState()));
    put(kZip, shownText(s.getZipCode()));
    put(kNorthing, unlessUnset(s.northing, "%.3f"));
    put(kEasting, unlessUnset(s.easting, "%.3f"));
    put(kZone, unlessUnset(s.zone, "%.2f"));
    // An unset count is shown as 1 and, on the next line, a negative year as the default year, so
    // neither cell shows the unset number.
    put(kCount, QString::number(s.numberOfStructures == static_cast<int>(Structure::kUnset) ? 1 : s.numberOfStructures));
    put(kYear, QString::number(s.getYearInPlace() < 0 ? Structure::kDefaultYear : s.getYearInPlace()));
    // Ids below 1 mean that the user chose no reach; SaveRow writes -1 for that.
    put(kUserReach, s.getUserReachId() < 1 || !lookups.reaches
                        ? QString()
                        : QString::fromStdString(lookups.reaches->getNameById(s.getUserReachId())));
    put(kSpare, QString());
    put(kNotes, s.getMetaData().empty() ? "False" : "True");
    put(kPicture, s.getImageFileName().empty() ? "False" : "True");
}

// ---- Changes of the drop-down cells --------------------------------------------------------------------

void StructureInventoryGrid::ChoiceChanged(int row, int column, const QString& before)
{
    // Marked before anything else, because SaveRow does nothing for a row without a mark.
    MarkRow(row);
    m_editor.SetModified(1);
    if (column == kCategory) {
        // The category cell already holds the new text here, but the occupancy type is still the
        // one from before the change.
        const bool wasDirect = m_grid->FindCellText(row, kOccupancyType) == kDirect;
        const QStringList offered = m_editor.OccupancyTypesOf(m_grid->FindCellText(row, kCategory));
        QString type = kDirect;
        // The first entry offered is Direct, so index 1 is the category's first named type. With
        // Direct, A and B offered, a row of a named type gets A and a Direct row stays Direct. If
        // only Direct is offered, the row becomes Direct whatever it was.
        if (!wasDirect && offered.size() > 1) type = offered.at(1);
        m_grid->SetCellText(row, kOccupancyType, type);
    }
    if (column == kCategory || column == kOccupancyType) {
        // These two columns are stored at once, not when the row is left. If the store is refused
        // the row keeps its mark, so the modified state is not cleared below.
        SaveRow(row);
        if (m_markedRows.empty()) m_editor.CanClose(0);
        m_editor.UpdateCommandStates();
    }
    static_cast<void>(before);
}

// ---- Storing a row ------------------------------------------------------------------------------------

int StructureInventoryGrid::ReadRowStructure(int row, Structure& structure)
{
    // Moves the study's list to the row's structure and reads it. The list stays on that record,
    // so callers that must not disturb the list's position hold a KeptListPosition around the
    // call.
    StructureList* structures = studyStructureList();
    const QString name = RowName(row);
    if (!structures) return kStatusFileError;
    if (structures->seekName(name.toStdString()) != 0) {
        kit::beep();
        showMessageBox(&m_editor, "ZEB Notice", QString("Error finding structure %1").arg(name));
        return kStatusNotFound;
    }
    if (const int rc = structures->readCurrentStructure(structure)) {
        kit::beep();
        showMessageBox(&m_editor, "ZEB Notice", QString("Error getting structure %1").arg(name));
        return rc;
    }
    return 0;
}

// Stores a marked row: the stored structure is read, the cells are laid over it and the result is
// written. Returns 0 when stored or when the row has no mark, 2 for a row that does not exist or
// has no name, 7 when the user declines, otherwise a status code. After any non-zero result the
// row stays marked and its cells keep what was typed.
int StructureInventoryGrid::SaveRow(int row)
{
    if (row < 0 || row >= m_grid->GetRowCount()) return 2;
    if (!IsRowMarked(row)) return 0;
    const QString name = RowName(row);
    if (name.isEmpty()) return 2;
    StructureList* structures = studyStructureList();
    DamageFunctionList* types = studyDamageFunctionList();
    if (!structures || !types) return kStatusFileError;
    const KeptListPosition keptStructures(structures);
    const KeptListPosition keptTypes(types);
    Structure s;
    if (const int rc = ReadRowStructure(row, s)) return rc;
    const Table& grid = *m_grid;

    // Every check first: nothing is written until the row is known to be stored whole.
    const int presentType = s.getOccupancyTypeId();
    const bool presentDirect = types->isDirectDollar(presentType);
    const QString category = cellText(grid, row, kCategory);
    const QString type = cellText(grid, row, kOccupancyType);
    const bool toDirect = type == kDirect;
    // Asked only when a Direct row gets a named type, since that is the case in which the
    // structure's own function is removed. The question comes before the first write, so declining
    // leaves everything as it was.
    if (presentDirect && !toDirect) {
        if (askUser(&m_editor,
                    QString("The direct damage function for structure %1 will be lost.\nDo you want to continue?").arg(name),
                    0, 1) != kit::kAnswerOk)
            return 7;
    }
    if (const int rc = s.setCategoryByName(storedText(category))) return rc;
    if (!toDirect)
        if (const int rc = s.setOccupancyTypeByName(storedText(type))) return rc;
    const QString stream = cellText(grid, row, kStream);
    // An empty stream or module cell leaves the structure with the one it has; it does not remove
    // it.
    if (!stream.isEmpty())
        if (const int rc = s.setStreamByName(storedText(stream))) return rc;
    s.computeCalculatedReach();
    const QString module = cellText(grid, row, kModule);
    if (!module.isEmpty())
        if (const int rc = s.setModuleByName(storedText(module))) return rc;
    double number = 0;
    // The station, the year and the values take any number, the bank is 0 or 1 and the value kinds
    // and elevation indexes are the structure's own constants: none of their setters refuses.
    takeNumber(grid, row, kStation, [&s](double value) { static_cast<void>(s.setStation(value)); });
    const QString bank = cellText(grid, row, kBank);
    if (!bank.isEmpty()) static_cast<void>(s.setBank(bank == "left" ? 0 : 1));
    // What the row's cells show once it is stored.
    std::vector<std::pair<int, QString>> shown;
    const QString count = cellText(grid, row, kCount);
    int whole = 0;
    // An empty count becomes 1. A text that is not a whole number matches neither case, and the
    // structure keeps its stored count.
    if (count.isEmpty()) {
        s.numberOfStructures = 1;
        shown.emplace_back(kCount, "1");
    } else if (kit::readInteger(count, whole)) {
        s.numberOfStructures = whole;
    }
    const QString year = cellText(grid, row, kYear);
    if (year.isEmpty()) {
        static_cast<void>(s.setYearInPlace(Structure::kDefaultYear));
        shown.emplace_back(kYear, QString::number(Structure::kDefaultYear));
    } else if (kit::readInteger(year, whole)) {
        // A year outside the valid range is replaced by the default year, and the cell will show
        // the replacement. Text that is not a whole number leaves the stored year.
        if (!isValidYear(whole)) {
            whole = Structure::kDefaultYear;
            shown.emplace_back(kYear, QString::number(whole));
        }
        static_cast<void>(s.setYearInPlace(whole));
    }
    shown.emplace_back(kSpare, QString());
    const QString userReach = cellText(grid, row, kUserReach);
    if (userReach.isEmpty()) {
        DamageReach reach;
        Study* study = getStudy();
        DamageReachList* reaches = study ? study->mp_damageReachList.get() : nullptr;
        const KeptListPosition kept(reaches);
        // The reach is removed only when its id can still be read from the list. The new value is
        // the same -1 that FillRow shows as a blank cell.
        if (s.getUserReachId() > 0 && reaches && reaches->readById(s.getUserReachId(), reach) == 0) {
            s.setUserReachIdRaw(-1);
            shown.emplace_back(kUserReach, QString());
        }
    } else if (stream.isEmpty()) {
        kit::beep();
        showMessageBox(&m_editor, "ZEB Notice", messageText("NoValidStreamName"));
        return kStatusInvalidArgument;
    } else if (const int rc = s.setUserReachByNames(storedText(stream), storedText(userReach))) {
        kit::beep();
        showMessageBox(&m_editor, "ZEB Notice", messageText("InvalidDamageReachName", {userReach, stream}));
        return rc;
    }
    // The three value columns have to stay next to each other in the order of the value kinds, as
    // the column is found by adding the kind to the first one. FillRow and CopyRow rely on the
    // same order.
    for (int kind = 0; kind < 3; ++kind)
        takeNumber(grid, row, kStructureValue + kind,
                   [&s, kind](double value) { static_cast<void>(s.setValue(kind, value)); });
    if (const int rc = takeAddress(grid, row, s)) return rc;
    // Unlike the cells read with takeNumber, an empty coordinate or zone cell leaves the stored
    // number in place.
    if (readCell(grid, row, kNorthing, number) == CellNumber::Number) s.northing = number;
    if (readCell(grid, row, kEasting, number) == CellNumber::Number) s.easting = number;
    if (readCell(grid, row, kZone, number) == CellNumber::Number) s.zone = number;
    // The elevations: a first-floor stage entered where there was none switches the structure to
    // the first-floor way, a ground stage to the ground-and-foundation way.
    double f = Structure::kUnset;
    double g = Structure::kUnset;
    if (readCell(grid, row, kFirstFloor, number) == CellNumber::Number) f = number;
    if (readCell(grid, row, kGround, number) == CellNumber::Number) g = number;
    // Both stored stages are read before either is changed, so the tests below compare with the
    // structure as it was, not with what the first block has just written.
    const double storedFirst = s.elevation(Structure::kFirstFloor);
    const double storedGround = s.elevation(Structure::kGround);
    auto setElevation = [&s](int index, double value) { static_cast<void>(s.setElevation(index, value)); };
    // Say the ground is stored as 10, there is no first floor, and 12.5 is entered as the
    // first-floor stage. It differs from the unset number, so it is set, the flag becomes 1, the
    // ground is unset and its cell will be blanked. The ground cell still reads 10, equal to the
    // stored ground, so the next block does nothing.
    if (f != storedFirst) {
        setElevation(Structure::kFirstFloor, f);
        if (storedFirst == Structure::kUnset && f != Structure::kUnset) {
            s.setFirstFloorFlag(1);
            setElevation(Structure::kGround, Structure::kUnset);
            shown.emplace_back(kGround, QString());
        }
    }
    // The mirror case: a ground stage entered for a structure that had none turns the flag to 0
    // and removes the first floor. As this block runs second, the ground way wins when both stages
    // are entered for a structure that had neither.
    if (g != storedGround) {
        setElevation(Structure::kGround, g);
        if (storedGround == Structure::kUnset && g != Structure::kUnset) {
            s.setFirstFloorFlag(0);
            setElevation(Structure::kFirstFloor, Structure::kUnset);
            shown.emplace_back(kFirstFloor, QString());
        }
    }
    // Must come after the two blocks above, since they settle the flag it reads. A structure on
    // the first-floor way gets no foundation height, whatever the cell holds.
    takeNumber(grid, row, kFoundation, [&](double value) {
        setElevation(Structure::kFoundationHeight, s.getFirstFloorFlag() ? Structure::kUnset : value);
    });
    takeNumber(grid, row, kZeroDamage, [&](double value) { setElevation(Structure::kZeroDamageDepth, value); });

    // Then the writes: a new direct function as a record of its own, the structure, and last the
    // function the structure no longer uses.
    StructureStore store;
    // Declared outside the block that fills it, because the store keeps only a pointer to it and
    // storeStructure uses that pointer further down.
    DamageFunction ownFunction;
    if (toDirect && !presentDirect) {
        if (const int rc = ownFunction.setNameAndDirect("", 1)) return rc;
        // The category was taken by the structure above: the function takes it too.
        static_cast<void>(ownFunction.setCategoryByName(storedText(category)));
        store.newFunction = &ownFunction;
    }
    if (presentDirect && !toDirect) store.previousFunctionId = presentType;
    const StoredStructure stored = storeStructure(*structures, *types, s, store);
    if (stored.status != 0) {
        m_editor.TellStructureNotStored(s, stored);
        return stored.status;
    }
    if (presentDirect && toDirect) {
        // The structure's own function follows its category.
        DamageFunction function;
        // Each step runs only if the one before succeeded. The list has to be placed on the
        // function's record by seekId before the replacement, which is given no id of its own.
        int moved = types->readDamageFunctionById(presentType, function);
        if (moved == 0) moved = function.setCategoryByName(storedText(category));
        if (moved == 0) moved = types->seekId(presentType);
        if (moved == 0) moved = types->replaceDamageFunction(function);
        // The structure is stored; only its function keeps the category it had.
        if (moved != 0) showMessageBox(&m_editor, "ZEB Error", statusCodeMessage(moved));
    }
    for (const auto& [column, text] : shown) m_grid->SetCellText(row, column, text);
    UnmarkRow(row);
    return 0;
}

// Commits the open cell first, so that its text belongs to what is stored. Returns 1 even if rows
// were refused; those can be told by the marks they keep.
int StructureInventoryGrid::Store()
{
    m_grid->CommitEdit();
    SaveModifiedRows();
    return 1;
}

int StructureInventoryGrid::Revert()
{
    // Ends the open edit before the rows are read again, so that no editor still holds a text over
    // a cell that FillRow rewrites.
    m_grid->CommitEdit();
    RevertModifiedRows();
    return 1;
}

int StructureInventoryGrid::SaveModifiedRows()
{
    bool failed = false;
    // A copy: storing a row unmarks it.
    const std::set<int> marked = m_markedRows;
    // A refused row does not stop the others. The modified state is cleared only when every marked
    // row was stored.
    for (int row : marked)
        if (SaveRow(row) != 0) failed = true;
    if (!failed) m_editor.CanClose(0);
    m_editor.UpdateCommandStates();
    return failed ? 1 : 0;
}

int StructureInventoryGrid::RevertModifiedRows()
{
    StructureList* structures = studyStructureList();
    if (!structures) return 1;
    bool failed = false;
    {
        const ComputationInputBlock blocked;
        const KeptListPosition kept(structures);
        // Read once for all the rows. The set is copied on the next line because the loop erases
        // from it.
        GridLookups lookups = GridLookups::read();
        const std::set<int> marked = m_markedRows;
        for (int row : marked) {
            Structure s;
            if (RowName(row).isEmpty() || ReadRowStructure(row, s) != 0) {
                // A row without a name, or whose structure cannot be read, keeps its cells and its
                // mark, and the editor stays modified.
                failed = true;
                continue;
            }
            FillRow(row, s, lookups);
            m_markedRows.erase(row);
        }
    }
    if (!failed) m_editor.CanClose(0);
    m_editor.UpdateCommandStates();
    return failed ? 1 : 0;
}

// ---- Copying and deleting rows ----------------------------------------------------------------------

int StructureInventoryGrid::CopyRow()
{
    m_grid->CommitEdit();
    SaveModifiedRows();
    if (!keptCompanion(m_editor, m_nameWindow, "NameDlg")) return 1;
    m_nameWindow->PlaceOver(&m_editor);
    int row = SelectedRow();
    // Without a selected row the last one is copied. Only an empty grid has nothing to copy, which
    // is told before the name window opens.
    if (row < 0) row = m_grid->GetRowCount() - 1;
    if (row < 0) {
        kit::beep();
        showMessageBox(&m_editor, "ZEB Notice", messageText("StructInventoryTableNewError"));
        return 1;
    }
    m_nameWindow->Open();
    if (!m_nameWindow->IsAccepted()) return 1;
    StructureList* structures = studyStructureList();
    DamageFunctionList* types = studyDamageFunctionList();
    if (!structures || !types) return 1;

    const Table& grid = *m_grid;
    // Starts from a new structure and takes over only what the cells below supply, so the notes
    // and the picture of the row do not come along. What an empty number cell would give stays as
    // a new structure has it.
    Structure s;
    // The names come from a stored row and the name window; a name the study no longer holds (or
    // one too long) refuses the copy, before anything is written.
    FirstFailure refused;
    // The setters below all run, whatever this one says; the first refusal is kept and tested
    // once, before the first write.
    refused(s.setName(storedText(m_nameWindow->GetName())));
    // Any number, a bank of 0 or 1, the value kinds and elevation indexes of the structure: these
    // setters refuse nothing.
    auto setElevation = [&s](int index, double value) { static_cast<void>(s.setElevation(index, value)); };
    double number = 0;
    if (readCell(grid, row, kStation, number) == CellNumber::Number) static_cast<void>(s.setStation(number));
    for (int kind = 0; kind < 3; ++kind)
        if (readCell(grid, row, kStructureValue + kind, number) == CellNumber::Number)
            static_cast<void>(s.setValue(kind, number));
    if (readCell(grid, row, kFirstFloor, number) == CellNumber::Number) {
        setElevation(Structure::kFirstFloor, number);
        s.setFirstFloorFlag(1);
    }
    if (readCell(grid, row, kZeroDamage, number) == CellNumber::Number) setElevation(Structure::kZeroDamageDepth, number);
    // FillRow shows only one of the two stages, so usually one of these blocks applies. If both
    // cells hold a number, the ground stage comes last and decides the flag.
    if (readCell(grid, row, kGround, number) == CellNumber::Number) {
        setElevation(Structure::kGround, number);
        s.setFirstFloorFlag(0);
    }
    if (readCell(grid, row, kFoundation, number) == CellNumber::Number) setElevation(Structure::kFoundationHeight, number);
    const QString category = cellText(grid, row, kCategory);
    const QString type = cellText(grid, row, kOccupancyType);
    refused(s.setCategoryByName(storedText(category)));
    const bool direct = type == kDirect;
    if (!direct) refused(s.setOccupancyTypeByName(storedText(type)));
    const QString module = cellText(grid, row, kModule);
    if (!module.isEmpty()) refused(s.setModuleByName(storedText(module)));
    const QString stream = cellText(grid, row, kStream);
    if (!stream.isEmpty()) refused(s.setStreamByName(storedText(stream)));
    const QString bank = cellText(grid, row, kBank);
    if (!bank.isEmpty()) static_cast<void>(s.setBank(bank == "left" ? 0 : 1));
    s.computeCalculatedReach();
    refused(takeAddress(grid, row, s));
    if (readCell(grid, row, kNorthing, number) == CellNumber::Number) s.northing = number;
    if (readCell(grid, row, kEasting, number) == CellNumber::Number) s.easting = number;
    if (readCell(grid, row, kZone, number) == CellNumber::Number) s.zone = number;
    int whole = 0;
    // An empty or unreadable year or count is simply not taken, so the new structure keeps its
    // own.
    if (kit::readInteger(cellText(grid, row, kYear), whole)) static_cast<void>(s.setYearInPlace(whole));
    if (kit::readInteger(cellText(grid, row, kCount), whole)) s.numberOfStructures = whole;
    const QString userReach = cellText(grid, row, kUserReach);
    if (!userReach.isEmpty()) refused(s.setUserReachByNames(storedText(stream), storedText(userReach)));
    if (refused.code() != 0) {
        showMessageBox(&m_editor, "ZEB Error", statusCodeMessage(refused.code()));
        return 1;
    }

    // A "Direct" row's copy gets a new, empty function of its own.
    StructureStore store;
    // The structure is added as a new record under the name from the window; the row that was
    // copied is not written again.
    store.write = StructureWrite::Append;
    DamageFunction function;
    int rc = 0;
    if (direct) {
        rc = function.setNameAndDirect("", 1);
        // The category was taken by the structure above: the function takes it too.
        static_cast<void>(function.setCategoryByName(storedText(category)));
        store.newFunction = &function;
    }
    StoredStructure stored;
    if (rc == 0) stored = storeStructure(*structures, *types, s, store);
    if (stored.status != 0) {
        m_editor.TellStructureNotStored(s, stored);
        return 1;
    }
    if (rc != 0) {
        showMessageBox(&m_editor, "ZEB Notice", "Error saving new structure to database.");
        return 1;
    }
    structures->flush();
    if (direct) types->flush();
    const int added = m_grid->GetRowCount();
    m_grid->SetRowCount(added + 1);
    // The new row goes to the bottom, whatever the sort order, and takes its place only at the
    // next load. The lookups are read afresh for this one row.
    FillRow(added, s, GridLookups::read());
    m_grid->GetCellView()->clearSelection();
    m_grid->GetCellView()->selectRow(added);
    m_grid->GetCellView()->scrollTo(m_grid->GetModel()->index(added, 0));
    return 1;
}

int StructureInventoryGrid::DeleteRow()
{
    const int row = SelectedRow();
    if (row < 0 || row >= m_grid->GetRowCount()) return 1;
    const QString name = RowName(row);
    if (name.isEmpty()) return 1;
    if (askUser(&m_editor, QString("Delete structure %1?").arg(name), 0, 1) != kit::kAnswerOk) return 1;
    if (!m_editor.DeleteStructureNamed(name.toStdString())) return 1;
    // The edit is dropped only after the deletion has succeeded, so a refused deletion leaves it
    // open. It has to end before the row is taken out, as the rows below then move up.
    m_grid->CancelEdit();
    m_grid->GetCellStore()->Remove(row, 1, kDimensionRows);
    std::set<int> shifted;
    // The marks are kept by row number, so those below the deleted row move up by one. With rows
    // 2, 5 and 7 marked, deleting row 5 leaves 2 and 6.
    for (int marked : m_markedRows)
        if (marked != row) shifted.insert(marked > row ? marked - 1 : marked);
    m_markedRows = shifted;
    // The old number may now stand for another structure, so the next move counts as a change of
    // row.
    m_selectedRow = -1;
    if (m_markedRows.empty()) m_editor.CanClose(0);
    m_editor.UpdateCommandStates();
    return 1;
}

// ---- The right-click menu --------------------------------------------------------------------------------

bool StructureInventoryGrid::DirectMenuPress(QObject* watched, QEvent* event, bool& consumed)
{
    // The result tells whether this was a right press in the grid at all, and consumed, which is
    // set only then, whether the press should go no further. Before Prepare has made the grid,
    // nothing matches.
    if (!m_grid || watched != m_grid->GetCellView()->viewport() || event->type() != QEvent::MouseButtonPress)
        return false;
    auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::RightButton) return false;
    consumed = ShowDirectMenu(press->position().toPoint());
    return true;
}

bool StructureInventoryGrid::ShowDirectMenu(const QPoint& at)
{
    int row = -1;
    int column = -1;
    // Returns true when the press is used up, even if no menu appears. Outside the occupancy type
    // column, and in the cell being edited, it returns false so that the press has its usual
    // effect.
    if (!m_grid->GetCellView()->CellAt(at, row, column) || column != kOccupancyType) return false;
    if (m_grid->IsEditing() && m_grid->GetEditRow() == row && m_grid->GetEditColumn() == column) return false;
    // The press is the menu's: a named type shows none.
    if (m_grid->FindCellText(row, column) != kDirect) return true;
    // An edit elsewhere in the grid is committed before the selection moves, so its text is not
    // lost when the clicked cell becomes the current one.
    m_grid->CommitEdit();
    m_grid->GetCellView()->clearSelection();
    m_grid->GetCellView()->SetCurrentCell(row, column);
    m_grid->GetCellView()->selectionModel()->select(m_grid->GetModel()->index(row, column),
                                                    QItemSelectionModel::ClearAndSelect);
    m_grid->CancelEdit();
    m_directMenu->popup(m_grid->GetCellView()->viewport()->mapToGlobal(at));
    return true;
}
