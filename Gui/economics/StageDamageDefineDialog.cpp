/*
 * Edits the aggregated damage function assigned to a plan, year, stream, reach and category.
 * StageDamageKind turns the calls of the shared editor into calls on the open study's assignment
 * manager; StageDamageDefineDialog adds the error type and the table. DisplayFunction copies the
 * function's total table into the cells, FormToFunction copies the cells back, and storing,
 * plotting and reporting go through that one reader. The chosen error type decides which error
 * columns show, and the reader goes by those columns, so ChooseType is followed by
 * SetColumnHeadings.
 */
#include "StageDamageDefineDialog.h"

#include "ErrorColumns.h"
#include "StageDamagePlots.h"

#include "InputTableRows.h"

#include "Comboboxes.h"
#include "HostWindows.h"
#include "Messages.h"
#include "OpeningWindows.h"
#include "RecordEditorDialog.h"
#include "ReportFilling.h"
#include "Table.h"
#include "TableViews.h"
#include "TextItem.h"
#include "WindowTexts.h"

#include "KitFailure.h"
#include "Notices.h"

#include "TextUtil.h"
#include "UnsetValue.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QItemSelectionModel>

#include <cmath>

namespace {

// A stage-damage function's damage uncertainty is normal, log-normal or triangular, never uniform.
const char* const kTypeTags[4] = {"None", "Normal", "LogNormal", "Triangular"};
constexpr int kTableRows = 100;

FunctionEditorWords stageDamageWords()
{
    FunctionEditorWords words;
    words.editorName = "StageDamageDefineDialog";
    words.functionTraceWord = "stage-damage function";
    words.levels = 5;
    words.copyChooserTag = "CopySD";
    words.copyGlobalKind = 4;
    words.assignmentsEntry = "StageDamageAssignments";
    words.listEntry = "ListStageDamageFunctions";
    words.needNameMessage = "NeedDamageFunction";
    words.nonUniqueMessage = "NonUniqueSDF";
    words.assignedElsewhereMessage = "NeedUniqueName";
    words.renameText = "Duplicate Damage Function Name!  Modify or Enter New Name.";
    words.deleteQuestion = "Delete Stage-Damage Function \"%s\"?";
    words.copyErrorText = "Error Copying Damage Function";
    words.allUsesMessage = "SavePYSRC";
    words.refusalBeeps = true;
    // The removal asks before it acts, so it is offered with the form changed too; the copy of
    // all assignments would drop the changes without a question, so it waits for them.
    words.deleteWhileChanged = true;
    return words;
}

// The downcast is unchecked. It holds because newFunction and copyOf make this type, so the editor
// must pass in functions that came from this kind.
AggregateDamageFunction& typed(ZbObjectDataLook& function) { return static_cast<AggregateDamageFunction&>(function); }

bool holdsText(const Table& table, int row, int column) { return !table.GetCellText(row, column).trimmed().isEmpty(); }

} // namespace

// ---- The stage-damage kind -----------------------------------------------------------------------------

StageDamageKind& StageDamageKind::instance()
{
    static StageDamageKind kind;
    return kind;
}

// Asked of the study at each call and not kept, so a change of study leaves no stale pointer here.
// Null without a study; the callers then return kStatusNoStudyOpen, 0 or null, or do nothing.
AggDamgFuncAssignManager* StageDamageKind::manager()
{
    Study* study = getStudy();
    return study ? study->mp_theAggDamageAssignedManager.get() : nullptr;
}

std::unique_ptr<ZbObjectDataLook> StageDamageKind::newFunction() const
{
    return std::make_unique<AggregateDamageFunction>();
}

std::unique_ptr<ZbObjectDataLook> StageDamageKind::copyOf(const ZbObjectDataLook& function) const
{
    return std::make_unique<AggregateDamageFunction>(static_cast<const AggregateDamageFunction&>(function));
}

int StageDamageKind::readAssigned(ZbObjectDataLook& function, const FunctionKey& key)
{
    AggDamgFuncAssignManager* m = manager();
    return m ? m->readAssignedByNames(typed(function), key.plan, key.year, key.stream, key.reach, key.category)
             : kStatusNoStudyOpen;
}

int StageDamageKind::readByName(std::string_view name, ZbObjectDataLook& function)
{
    AggDamgFuncAssignManager* m = manager();
    if (!m || !m->getFunctionData()) return kStatusNoStudyOpen;
    return m->getFunctionData()->readAggDamageFunctionByName(name, typed(function));
}

int StageDamageKind::assignedNumRefs(const FunctionKey& key)
{
    AggDamgFuncAssignManager* m = manager();
    return m ? m->getAssignedNumRefs(key.plan, key.year, key.stream, key.reach, key.category) : 0;
}

int StageDamageKind::storeAndAssign(ZbObjectDataLook& function, const FunctionKey& key)
{
    AggDamgFuncAssignManager* m = manager();
    return m ? m->storeAndAssignByNames(typed(function), key.plan, key.year, key.stream, key.reach, key.category)
             : kStatusNoStudyOpen;
}

int StageDamageKind::saveAssigned(ZbObjectDataLook& function, const FunctionKey& key)
{
    AggDamgFuncAssignManager* m = manager();
    return m ? m->saveAssignedByNames(typed(function), key.plan, key.year, key.stream, key.reach, key.category)
             : kStatusNoStudyOpen;
}

int StageDamageKind::takeOver(std::string_view name, const FunctionKey& key)
{
    AggDamgFuncAssignManager* m = manager();
    return m ? m->takeOverByNames(name, key.plan, key.year, key.stream, key.reach, key.category) : kStatusNoStudyOpen;
}

int StageDamageKind::unassign(const FunctionKey& key)
{
    AggDamgFuncAssignManager* m = manager();
    return m ? m->unassignByNames(key.plan, key.year, key.stream, key.reach, key.category) : kStatusNoStudyOpen;
}

std::unique_ptr<QueryObject> StageDamageKind::functionsOfStream(const FunctionKey& key)
{
    AggDamgFuncAssignManager* m = manager();
    // Plan and year are not part of the filter: the report is asked for by stream, reach and
    // category, and without one of these three there is no list.
    if (!m || key.stream.empty() || key.reach.empty() || key.category.empty()) return nullptr;
    ReportArgs args;
    args.streamName = key.stream;
    args.reachName = key.reach;
    args.categoryName = key.category;
    return createReport(*m, kDropdownReport, args);
}

void StageDamageKind::beginEditing()
{
    if (AggDamgFuncAssignManager* m = manager()) m->beginEditing();
}

void StageDamageKind::endEditing()
{
    if (AggDamgFuncAssignManager* m = manager()) m->endEditing();
}

// ---- The editor ------------------------------------------------------------------------------------------

StageDamageDefineDialog::StageDamageDefineDialog() : FunctionEditorDialog(StageDamageKind::instance(), stageDamageWords()) {}

StageDamageDefineDialog::~StageDamageDefineDialog() = default;

void StageDamageDefineDialog::BindKindItems()
{
    QWidget* type = FindItem("Type");
    if (!type) throw kit::Failure("The stage-damage function editor has no \"Type\" choice.");
    // The button ids are the error type numbers of the function's table, in the order of
    // kTypeTags, so ChosenType can hand checkedId on as the type: "Triangular" is 3.
    m_type = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i)
        if (auto* choice = kit::findItem<QAbstractButton>(type, kTypeTags[i])) m_type->addButton(choice, i);
    // Each choice of the group issues the group's command.
    connect(m_type, &QButtonGroup::idClicked, this, [this] { IssueCommand("Type"); });

    m_table = Table::FromTag(*this, "StageDamageInputTable");
    for (int column = 0; column < 4; ++column) setTextEditorColumn(*m_table, column, "WSPEC10.2");
    m_table->SetRowTitle(-1, "%d");
    m_table->SetRowsSelectable(1);
    m_table->GetCellView()->setSelectionMode(QAbstractItemView::SingleSelection);
    // The titles are kept with their "%Units%" placeholder, because Open replaces it in the kept
    // text; after a change of units the next opening still finds the placeholder.
    m_stageTitle = m_table->GetColumnTitle(0);
    m_damageTitle = m_table->GetColumnTitle(1);
    // Whether "editDeleteRow" is offered depends on the selected row, so the states are asked
    // again when the selection changes.
    if (QItemSelectionModel* selection = m_table->GetCellView()->selectionModel())
        connect(selection, &QItemSelectionModel::selectionChanged, this, [this] { UpdateCommandStates(); });
}

// Entries with an empty third part have no state test of their own here: "viewPlot" and
// "viewReport" are switched by ClearKindItems and EnableKindItems, while "editDeleteRow" needs a
// selected row.
kit::CommandTable StageDamageDefineDialog::KindCommands()
{
    auto always = [](kit::Window&) { return true; };
    return {
        // The close button closes as the File menu's close does.
        {"CloseCmd", [this](kit::Window&) { return IssueCommand("fileClose"), 1; }, always},
        {"editInsertRow", [this](kit::Window&) { return InsertRow(); }, always},
        {"editDeleteRow", [this](kit::Window&) { return DeleteRow(); },
         [this](kit::Window&) { return selectedRowOf(*m_table) >= 0; }},
        {"editInsertRecord", [this](kit::Window&) { return InsertRecord(); }, always},
        {"viewPlot", [this](kit::Window&) { return ShowCurves(false); }, {}},
        {"viewReport", [this](kit::Window&) { return ShowCurves(true); }, {}},
        {"Type", [this](kit::Window&) { return TypeChosen(); }, {}},
    };
}

void StageDamageDefineDialog::Open()
{
    m_table->SetColumnTitle(0, replaceFirst(m_stageTitle, "%Units%", distanceUnitsText()));
    m_table->SetColumnTitle(1, replaceFirst(m_damageTitle, "%Units%", monetaryUnitsText()));
    FunctionEditorDialog::Open();
}

// checkedId is -1 when no button is checked; that counts as 0, "None".
int StageDamageDefineDialog::ChosenType() const { return m_type ? std::max(m_type->checkedId(), 0) : 0; }

// Checking a button by program does not raise idClicked, so TypeChosen does not run: showing a
// function neither blanks its error cells nor marks the form changed. A type without a button
// leaves the choice as it is.
void StageDamageDefineDialog::ChooseType(int type)
{
    if (QAbstractButton* choice = m_type->button(type)) choice->setChecked(true);
}

void StageDamageDefineDialog::EmptyTable()
{
    m_table->GetCellView()->clearSelection();
    m_table->SetRowCount(0);
    m_table->SetRowCount(kTableRows);
}

void StageDamageDefineDialog::SetTableEditable(bool editable)
{
    for (int column = 0; column < 4; ++column) m_table->SetColumnReadOnly(column, editable ? 0 : 1);
}

// Arranges columns 2 and 3 for the chosen type: one deviation column for 1 and 2, minimum and
// maximum for 3, none for 0. FormToFunction takes a column's width above 0 as the sign that it is
// in use, so this must run after a change of type and before the form is read.
void StageDamageDefineDialog::SetColumnHeadings()
{
    switch (ChosenType()) {
    case 1: arrangeErrorColumns(*m_table, {1.5, messageText("StdDev")}, {}); break;
    case 2: arrangeErrorColumns(*m_table, {2.0, messageText("LogStdDev")}, {}); break;
    case 3:
        arrangeErrorColumns(*m_table, {1.75, messageText("StageDamageMinimumColumnHeading", {monetaryUnitsText()})},
                            {1.75, messageText("StageDamageMaximumColumnHeading", {monetaryUnitsText()})});
        break;
    case 4: arrangeErrorColumns(*m_table, {2.0, messageText("Range")}, {}); break;
    default: arrangeErrorColumns(*m_table, {}, {});
    }
}

void StageDamageDefineDialog::ShowErrorType()
{
    EnableItem("Type", true);
    if (QWidget* type = FindItem("Type")) type->setEnabled(true);
    const AggregateDamageFunction* function = GetDamageFunction();
    // An error type outside 1 to 3 is shown as "None"; so is a missing function.
    const int type = function ? function->getComponentTable(AggregateDamageFunction::kTotal)->getErrorType() : 0;
    ChooseType(type >= 1 && type <= 3 ? type : 0);
    SetColumnHeadings();
}

void StageDamageDefineDialog::DisplayFunction()
{
    ShowErrorType();
    EmptyTable();
    const AggregateDamageFunction* function = GetDamageFunction();
    if (!function) return;
    const UncertainPairedData& table = *function->getComponentTable(AggregateDamageFunction::kTotal);
    const int type = table.getErrorType();
    for (int row = 0; row < table.getNumRows(); ++row) {
        const auto i = static_cast<std::size_t>(row);
        // A null array is skipped and its cells stay blank; the arrays read for the error columns
        // depend on the type, such as lows and highs for 3.
        auto put = [&](int column, const double* values) {
            if (values) m_table->SetCellText(row, column, printedOrEmpty("%.2lf", values[i]));
        };
        put(0, table.getXValues());
        put(1, table.getYValues());
        if (type == 1) put(2, table.getNormalStdDevs());
        if (type == 2) put(2, table.getLogNormalStdDevs());
        if (type == 3) {
            put(2, table.getTriangularLows());
            put(3, table.getTriangularHighs());
        }
    }
}

// The counterpart of EnableKindItems: the table is emptied and read-only, and the type and the
// curve commands are off. The choice falls on "Normal", so the inactive form has the layout with
// one deviation column.
void StageDamageDefineDialog::ClearKindItems()
{
    ChooseType(1);
    SetColumnHeadings();
    EnableItem("Type", false);
    if (QWidget* type = FindItem("Type")) type->setEnabled(false);
    SetCommandState("viewPlot", false);
    SetCommandState("viewReport", false);
    SetTableEditable(false);
    EmptyTable();
}

void StageDamageDefineDialog::ShowNoFunction() { EmptyTable(); }

void StageDamageDefineDialog::EnableKindItems()
{
    SetCommandState("viewPlot", true);
    SetCommandState("viewReport", true);
    SetTableEditable(true);
    // TypeChosen returns early without a function, and ReadFormForStore would pass without reading
    // the cells, so the form is given a current function before it can be edited.
    if (!GetFunction()) NewCurrentFunction();
    ShowErrorType();
}

void StageDamageDefineDialog::CommitKindEdits() { m_table->CommitEdit(); }

bool StageDamageDefineDialog::ReadFormForStore()
{
    AggregateDamageFunction* function = GetDamageFunction();
    if (!function) return true;
    // A form that could not be read has been told and is not stored.
    if (!FormToFunction(*function)) return false;
    // What is stored must be usable by the computations: every row needs its damage and the error
    // its type asks for. The rows end before the first without a stage, so only the damage can be
    // missing of the two; an empty deviation reads as 0, so only a triangular limit can be missing.
    // A form that is not stored (a pending take-over unchanged) passes.
    if (!IsModified()) return true;
    const UncertainPairedData& total = *function->getComponentTable(AggregateDamageFunction::kTotal);
    // A missing damage comes from a cell that does not read as a number, or from blank cells at
    // the top with no value above to repeat. The index counts from 0 and the message from 1: index
    // 2 is told as row 3.
    if (const int row = total.firstRowWithoutValues(); row >= 0) {
        RefuseStore(messageText("SDDamageMissing", {row + 1}));
        return false;
    }
    const int row = total.firstRowWithoutError();
    if (row < 0) return true;
    // With both limits missing, the minimum is the one named.
    const bool lowerMissing = isMissing(total.getTriangularLows()[row]) != 0;
    RefuseStore(messageText("SDLimitMissing", {row + 1, lowerMissing ? "lower limit (Minimum)" : "upper limit (Maximum)"}));
    return false;
}

// ---- Reading the form -------------------------------------------------------------------------------------

bool StageDamageDefineDialog::FormToFunction(AggregateDamageFunction& function)
{
    // The name is tested before anything is written, so the function stays as it was.
    if (GetNameItem()->text().trimmed().isEmpty()) return false;
    m_table->CommitEdit();
    // rc carries the first refusal: the later steps run only while it is 0, and the message at the
    // end tells that one status.
    int rc = function.setName(trimmedTrailingBlanks(GetNameItem()->text().toStdString()));
    if (rc == 0) rc = function.setDescription(trimmedTrailingBlanks(GetDescriptionItem()->text().toStdString()));

    // The first row without a readable stage ends the table, even when rows below it are filled:
    // stages in rows 1, 2 and 4 give 2 rows.
    int rows = 0;
    while (rows < m_table->GetRowCount() && !isMissing(cellNumber(*m_table, rows, 0))) ++rows;
    const int type = ChosenType();
    UncertainPairedData& table = *function.getComponentTable(AggregateDamageFunction::kTotal);
    if (rc == 0) rc = table.allocate(rows, type);
    const bool secondShown = m_table->GetColumnWidth(2) > 0;
    const bool thirdShown = m_table->GetColumnWidth(3) > 0;
    // A damage or column-3 cell without text repeats the value of the row above.
    double damage = kUnsetValue;
    // Column 3 carries on like the damage, so maxima 50, blank, 80 read as 50, 50, 80. Column 2
    // does not: a blank minimum stays unset, and ReadFormForStore refuses it for a triangular
    // table.
    double third = kUnsetValue;
    for (int row = 0; row < rows && rc == 0; ++row) {
        const double stage = cellNumber(*m_table, row, 0);
        if (holdsText(*m_table, row, 1)) damage = cellNumber(*m_table, row, 1);
        const double second = secondShown ? cellNumber(*m_table, row, 2) : kUnsetValue;
        if (thirdShown && holdsText(*m_table, row, 3)) third = cellNumber(*m_table, row, 3);
        switch (type) {
        case 1:
        case 2:
            // The unset value is matched within a tolerance; a blank deviation is thus stored as
            // 0, while a typed one passes unchanged.
            rc = table.setRowWithStdDev(row, stage, damage, std::fabs(second - kUnsetValue) < 1e-7 ? 0.0 : second);
            break;
        case 3:
        case 4: rc = table.setRowWithErrors(row, stage, damage, second, thirdShown ? third : kUnsetValue); break;
        default: rc = table.setRow(row, stage, damage);
        }
    }
    if (rc != 0) {
        beepAndTell(this, statusCodeMessage(rc));
        return false;
    }
    return true;
}

// ---- Commands ----------------------------------------------------------------------------------------------

int StageDamageDefineDialog::TypeChosen()
{
    if (!GetFunction()) return 1;
    // The open cell editor is closed first; otherwise its text could be written back into a cell
    // that the loop has just blanked.
    m_table->CommitEdit();
    // A deviation means nothing as a limit, so the error cells of all rows are blanked when a type
    // is chosen; stages and damages stay.
    for (int row = 0; row < m_table->GetRowCount(); ++row)
        for (int column = 2; column < 4; ++column) m_table->SetCellText(row, column, QString());
    SetColumnHeadings();
    SetModified(1);
    return 1;
}

int StageDamageDefineDialog::CancelChanges()
{
    FunctionEditorDialog::CancelChanges();
    // Changes kept at the question keep the store button as it was.
    if (IsModified() == 0) SetUpdateMode();
    return 1;
}

void StageDamageDefineDialog::SetUpdateMode()
{
    labelAddCommand(*this, 0);
    UpdateCommandStates();
}

int StageDamageDefineDialog::InsertRecord()
{
    if (IsModified() && askUser(this, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) return 1;
    ClearForm(1);
    return 1;
}

int StageDamageDefineDialog::InsertRow()
{
    insertRowBeforeSelected(*m_table);
    SetModified(1);
    return 1;
}

int StageDamageDefineDialog::DeleteRow()
{
    // Marked as changed only when a row was in fact removed, unlike InsertRow, which marks the
    // form in each case.
    if (deleteSelectedRow(*m_table)) SetModified(1);
    return 1;
}

int StageDamageDefineDialog::ShowCurves(bool report)
{
    // The form is read into the current function itself, also when nothing was stored, so the
    // curves show the cells as they stand.
    AggregateDamageFunction* function = GetDamageFunction();
    if (!function || !FormToFunction(*function)) {
        beepAndTell(this, messageText(report ? "SDReportNameError" : "SDPlotNameError"));
        return 1;
    }
    // The function is passed as a plain pointer, not as a copy. The hand-over has to happen
    // between the window's LoadInit, which forgets an earlier function, and its Open, which needs
    // one.
    openNewWindow(report ? "StageDamageReport" : "StageDamagePlot", this, [&](kit::Window& window) {
        if (auto* source = dynamic_cast<StageDamageSource*>(&window)) {
            source->SetFunction(function);
            for (int level = 0; level < kLevelCount; ++level)
                source->SetSelectionText(level, GetList(static_cast<Level>(level))->currentText());
        }
        return true;
    });
    return 1;
}
