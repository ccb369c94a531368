/*
 * Lets the user edit a table of depths, damages and up to two error columns in a 100-row grid, and
 * writes the grid back on save. An opener binds a table with SetTable and then calls Open, which
 * fills the grid through ShowTable; Save and the plot or report go the other way through ReadGrid,
 * into the bound table or into a scratch copy. The bound table is held weakly, so it has to be
 * locked or tested before use. The two editors at the end supply number formats, headings and the
 * way of opening.
 */
#include "DepthDamageTableDialogs.h"

#include "DepthDamagePlots.h"
#include "ErrorColumns.h"
#include "KeptCompanion.h"

#include "InputTableRows.h"

#include "HostWindows.h"
#include "Messages.h"
#include "OpeningWindows.h"
#include "ReportFilling.h"
#include "Table.h"
#include "TableViews.h"
#include "WindowTexts.h"

#include "KitFailure.h"
#include "Notices.h"

#include "DamageFunctionBase.h"
#include "UncertainPairedData.h"
#include "UnsetValue.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>

#include <vector>

namespace {

const char* const kTypeTags[5] = {"None", "Normal", "LogNormal", "Triangular", "Uniform"};
constexpr int kGridRows = 100;

bool unset(double value) { return isMissing(value) != 0; }

} // namespace

// The result points at the component table but shares the ownership count of the whole function,
// since the table has no owner count of its own. It therefore expires when the last owner lets the
// function go, and holding it does not keep the function alive.
std::weak_ptr<UncertainPairedData> componentTableOf(const std::shared_ptr<DamageFunctionBase>& function, int component)
{
    if (!function || !function->getComponentTable(component)) return {};
    return std::shared_ptr<UncertainPairedData>(function, function->getComponentTable(component));
}

// ---- Loading -------------------------------------------------------------------------------------------

void DepthDamageTableDialog::LoadInit(QWidget* form)
{
    QWidget* type = kit::findItem<QWidget>(form, "Type");
    if (!type) throw kit::Failure("The depth-damage table editor has no \"Type\" choice.");
    m_name = kit::findItem<QLabel>(form, "Name");
    Dialog::LoadInit(form);
    // The button ids 0 to 4 are the positions in kTypeTags and are used directly as the table's
    // error type, so reordering the tags would change what is stored.
    m_type = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i)
        if (auto* choice = kit::findItem<QAbstractButton>(type, kTypeTags[i])) m_type->addButton(choice, i);
    // Each choice of the group issues the group's command.
    connect(m_type, &QButtonGroup::idClicked, this, [this] { IssueCommand("Type"); });

    m_grid = Table::FromTag(*this, GridTag());
    for (int column = 0; column < 4; ++column) {
        // An editor that refuses missing values gets plain text cells made writable here; the
        // other one gets cells with a fixed format.
        if (RefusesMissingValues()) {
            m_grid->SetColumnEditor(column, newTableTextEditor(*m_grid));
            m_grid->SetColumnReadOnly(column, 0);
        } else {
            setTextEditorColumn(*m_grid, column, "WSPEC10.2");
        }
    }
    m_grid->SetRowTitle(-1, "%d");
    m_grid->GetCellView()->setSelectionMode(QAbstractItemView::SingleSelection);
    // The titles are kept as loaded, placeholders included, because Open fills in the units at
    // each opening. Replacing them in the grid alone would leave nothing to replace the second
    // time.
    m_depthTitle = m_grid->GetColumnTitle(0);
    m_damageTitle = m_grid->GetColumnTitle(1);
    // The state of "editDeleteRow" depends on the selected row, so a change of selection has to
    // refresh the command states.
    if (QItemSelectionModel* selection = m_grid->GetCellView()->selectionModel())
        connect(selection, &QItemSelectionModel::selectionChanged, this, [this] { UpdateCommandStates(); });

    auto always = [](kit::Window&) { return true; };
    kit::CommandTable rows{
        {"editDeleteRow", [this](kit::Window&) { return DeleteRow(); },
         [this](kit::Window&) { return selectedRowOf(*m_grid) >= 0; }},
        {"editInsertRow", [this](kit::Window&) { return InsertRow(); }, always},
        {"CloseCmd", [this](kit::Window&) { return CloseCommand(); }, always},
        {"CancelCmd", [this](kit::Window&) { return CloseCommand(); }, always},
        {"SaveCmd", [this](kit::Window&) { return Save(); }, [this](kit::Window&) { return IsModified() != 0; }},
        {"viewPlot", [this](kit::Window&) { return ShowCurves(false); }, always},
        {"viewReport", [this](kit::Window&) { return ShowCurves(true); }, always},
        {"Type", [this](kit::Window&) { return TypeChosen(); }, always},
        {"DepthPercentCheck", [this](kit::Window&) { return DepthPercentCheck(); }, always},
        {"DepthPercent", [this](kit::Window&) { return DepthPercent(); }, always},
    };
    // The subclass's rows join the common ones before the single InstallCommands call.
    for (kit::CommandRow& row : MoreCommands()) rows.push_back(std::move(row));
    InstallCommands(std::move(rows));
    m_table.reset();
    m_bound = false;
    m_opener = nullptr;
    m_confirm = nullptr;
}

// To be called before Open, which refuses to show an unbound editor. The opener is kept as a plain
// pointer and is told of a save through its SetModified.
void DepthDamageTableDialog::SetTable(std::weak_ptr<UncertainPairedData> table, kit::Window* opener)
{
    m_table = std::move(table);
    m_bound = true;
    m_opener = opener;
}

void DepthDamageTableDialog::Unbind()
{
    m_table.reset();
    m_bound = false;
}

void DepthDamageTableDialog::SetFunctionName(const QString& name)
{
    if (m_name) m_name->setText(name);
}

QString DepthDamageTableDialog::GetFunctionName() const { return m_name ? m_name->text() : QString(); }

// Save is enabled for a flag of exactly 1; another value, even a nonzero one, disables it.
void DepthDamageTableDialog::SetModified(int flag)
{
    Dialog::SetModified(flag);
    SetCommandState("CancelCmd", true);
    SetCommandState("SaveCmd", flag == 1);
}

// A button group with nothing checked reports -1, which is read here as 0, "None".
int DepthDamageTableDialog::ChosenType() const { return m_type ? std::max(m_type->checkedId(), 0) : 0; }

// A type outside 1 to 4 falls back to 0. Checking a button from code does not raise idClicked, so
// the "Type" command does not run and the error cells stay as they are.
void DepthDamageTableDialog::ChooseType(int type)
{
    if (QAbstractButton* choice = m_type->button(type >= 1 && type <= 4 ? type : 0)) choice->setChecked(true);
}

// ---- Opening and showing -----------------------------------------------------------------------------

void DepthDamageTableDialog::Open()
{
    // The locked pointer keeps the table alive until the grid has been filled.
    const std::shared_ptr<UncertainPairedData> table = m_table.lock();
    if (!m_bound || !table) {
        showMessageBox(this, "ZEB Notice", messageText("DepthPercent_Cant_Open"));
        return;
    }
    m_grid->GetCellView()->clearSelection();
    m_grid->SetColumnTitle(0, replaceFirst(m_depthTitle, "%Distance%", distanceUnitsText()));
    m_grid->SetColumnTitle(1, DamageTitle(m_damageTitle));
    ChooseType(0);
    // TypeChosen commits a pending edit and blanks the error columns, but it also marks the window
    // modified. That is why SetModified(0) comes after it and after ShowTable.
    TypeChosen();
    EmptyGrid();
    ShowTable(*table);
    SetModified(0);
    Dialog::Open();
}

// The row count goes through 0 first, because setting 100 on a grid that already has 100 rows
// would not ask for fresh ones.
void DepthDamageTableDialog::EmptyGrid()
{
    m_grid->SetRowCount(0);
    m_grid->SetRowCount(kGridRows);
}

// Gives columns 2 and 3 a width and a heading, or neither. The widths matter beyond looks:
// ReadGrid takes a column of width 0 as absent and does not read it.
void DepthDamageTableDialog::SetErrorColumns(int type)
{
    switch (type) {
    case 1: arrangeErrorColumns(*m_grid, {1.5, messageText("StdDev")}, {}); break;
    case 2: arrangeErrorColumns(*m_grid, {2.0, messageText("LogStdDev")}, {}); break;
    case 3: {
        QString low, high;
        TriangularTitles(low, high);
        arrangeErrorColumns(*m_grid, {1.75, low}, {1.75, high});
        break;
    }
    case 4: arrangeErrorColumns(*m_grid, {1.6, messageText("MaxLimit")}, {1.6, messageText("MinLimit")}); break;
    default: arrangeErrorColumns(*m_grid, {}, {});
    }
}

// The radio button and the columns are set before the cells, as the error type decides which
// arrays of the table go into columns 2 and 3. An unset value is left as a blank cell, and an
// array the table does not have is skipped.
void DepthDamageTableDialog::ShowTable(const UncertainPairedData& table)
{
    const int type = table.getErrorType();
    ChooseType(type);
    SetErrorColumns(ChosenType());
    EmptyGrid();
    const double* x = table.getXValues();
    const double* y = table.getYValues();
    auto put = [this](int row, int column, double value, bool logDeviation = false) {
        if (!unset(value)) m_grid->SetCellText(row, column, CellText(value, logDeviation));
    };
    for (int row = 0; row < table.getNumRows() && x && y; ++row) {
        put(row, 0, x[row]);
        put(row, 1, y[row]);
        switch (type) {
        case 1:
            if (const double* deviations = table.getNormalStdDevs()) put(row, 2, deviations[row]);
            break;
        case 2:
            // The true flag lets the editor choose a finer format for logarithmic deviations; the
            // depth-percent editor shows 0.25 as 0.2500000 here and as 0.250 elsewhere.
            if (const double* deviations = table.getLogNormalStdDevs()) put(row, 2, deviations[row], true);
            break;
        case 3:
        case 4:
            if (const double* lows = table.getTriangularLows()) put(row, 2, lows[row]);
            if (const double* highs = table.getTriangularHighs()) put(row, 3, highs[row]);
            break;
        default:
            break;
        }
    }
}

// ---- Reading the grid ----------------------------------------------------------------------------------

void DepthDamageTableDialog::ReadGrid(UncertainPairedData& table)
{
    // Text still being typed in a cell has to reach the grid before the rows are counted.
    m_grid->CommitEdit();
    int rows = 0;
    while (rows < m_grid->GetRowCount() && !unset(cellNumber(*m_grid, rows, 0))) ++rows;
    // The count stops at the first depth that does not read as a number. With depths 0, 1, blank,
    // 3 it is 2, so the row holding 3 is not stored.
    const int type = ChosenType();
    // A table that cannot be allocated (or a row it refuses) beeps as a missing value does; the
    // table then holds the rows read before.
    bool beeped = table.allocate(rows, type) != 0;
    if (beeped) kit::beep();
    // Reads one cell and beeps for an unset value, at most once for the whole grid, since the flag
    // is shared with the allocation and the row setters.
    auto read = [&](int row, int column) {
        const double value = cellNumber(*m_grid, row, column);
        if (unset(value) && !beeped) {
            kit::beep();
            beeped = true;
        }
        return value;
    };
    for (int row = 0; row < rows && table.getNumRows() == rows; ++row) {
        const double depth = read(row, 0);
        const double damage = read(row, 1);
        // A hidden column yields the unset value without going through read, so it causes no beep.
        const double first = m_grid->GetColumnWidth(2) > 0 ? read(row, 2) : kUnsetValue;
        const double second = m_grid->GetColumnWidth(3) > 0 ? read(row, 3) : kUnsetValue;
        int rc = 0;
        if (type == 1 || type == 2) rc = table.setRowWithStdDev(row, depth, damage, first);
        else if (type == 3 || type == 4) rc = table.setRowWithErrors(row, depth, damage, first, second);
        else rc = table.setRow(row, depth, damage);
        if (rc != 0 && !beeped) {
            kit::beep();
            beeped = true;
        }
    }
}

// Works from the grid as it stands, so unsaved edits show in the plot and the bound table is not
// touched. The bound table must still be alive all the same. An empty grid ends without a message.
bool DepthDamageTableDialog::BuildScratch(UncertainPairedData& scratch)
{
    if (!TableAlive()) return false;
    ReadGrid(scratch);
    const int rows = scratch.getNumRows();
    if (rows < 1) return false;
    // From here on, one missing value among the columns the error type uses stops the plot or
    // report with a notice.
    if (!RefusesMissingValues()) return true;
    const int type = scratch.getErrorType();
    for (int row = 0; row < rows; ++row) {
        bool missing = unset(scratch.getXValues()[row]) || unset(scratch.getYValues()[row]);
        if (type == 1) missing = missing || unset(scratch.getNormalStdDevs()[row]);
        if (type == 2) missing = missing || unset(scratch.getLogNormalStdDevs()[row]);
        if (type == 3 || type == 4)
            missing = missing || unset(scratch.getTriangularLows()[row]) || unset(scratch.getTriangularHighs()[row]);
        if (missing) {
            showMessageBox(this, "ZEB Notice", messageText("MissingData"));
            return false;
        }
    }
    return true;
}

// ---- Commands ------------------------------------------------------------------------------------------

int DepthDamageTableDialog::Save()
{
    const std::shared_ptr<UncertainPairedData> table = m_table.lock();
    if (!m_bound || !table) {
        showMessageBox(this, "ZEB Notice", messageText("Data_Not_Storable"));
        return 1;
    }
    // The grid goes straight into the table inside the opener's damage function; the local lock
    // keeps that function alive until this method returns.
    ReadGrid(*table);
    // The guarded pointer turns null if the opener is destroyed during the closing, and the
    // notification is then skipped.
    QPointer<kit::Window> opener(m_opener);
    CanClose(0);
    Close();
    Unbind();
    if (opener) opener->SetModified(1);
    return 1;
}

// Unbinding comes last, so a later Open needs a new SetTable. A refused question leaves window and
// binding alone.
int DepthDamageTableDialog::CloseCommand()
{
    if (IsModified() && askUser(this, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) return 1;
    CanClose(0);
    Close();
    Unbind();
    return 1;
}

// Answers 1 to keep the window open and 0 to let it close.
int DepthDamageTableDialog::HookClose()
{
    if (IsModified() && askUser(this, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) return 1;
    Dialog::SetModified(0);
    Unbind();
    return 0;
}

// Clears the error cells whatever the earlier type was, since a number means something else under
// another type: a deviation of 0.5 would otherwise be read as a triangular low.
int DepthDamageTableDialog::TypeChosen()
{
    m_grid->CommitEdit();
    for (int row = 0; row < m_grid->GetRowCount(); ++row)
        for (int column = 2; column < m_grid->GetColumnCount(); ++column) m_grid->SetCellText(row, column, QString());
    SetErrorColumns(ChosenType());
    SetModified(1);
    return 1;
}

int DepthDamageTableDialog::InsertRow()
{
    insertRowBeforeSelected(*m_grid);
    SetModified(1);
    return 1;
}

int DepthDamageTableDialog::DeleteRow()
{
    if (deleteSelectedRow(*m_grid)) SetModified(1);
    return 1;
}

int DepthDamageTableDialog::ShowCurves(bool report)
{
    // The scratch table is a local and ends with this call, so the pointer handed to the new
    // window is good for no longer than that.
    UncertainPairedData scratch;
    if (!BuildScratch(scratch)) return 1;
    openNewWindow(CurvesTag(report), this, [&](kit::Window& window) {
        if (auto* source = dynamic_cast<DepthDamageSource*>(&window)) {
            source->SetTable(&scratch);
            source->SetFunctionName(GetFunctionName());
        }
        return true;
    });
    return 1;
}

// Checking the box leads to the confirmation window; unchecking it does nothing more.
int DepthDamageTableDialog::DepthPercentCheck()
{
    auto* check = FindItem<QAbstractButton>("DepthPercentCheck");
    if (check && check->isChecked()) IssueCommand("DepthPercent");
    return 1;
}

// OK makes sure the box is checked, however the command was reached. Another answer leaves the box
// as it was.
int DepthDamageTableDialog::DepthPercent()
{
    kit::ConfirmWindow* confirm = keptCompanion(*this, m_confirm, "DepthDamageConfirm");
    if (!confirm) return 1;
    confirm->PlaceOver(this);
    if (confirm->RunModal() == kit::kAnswerOk)
        if (auto* check = FindItem<QAbstractButton>("DepthPercentCheck")) check->setChecked(true);
    return 1;
}

// ---- The depth-percent editor ----------------------------------------------------------------------------

QString DepthPercentFunctionDialog::CellText(double value, bool logDeviation) const
{
    return QString::asprintf(logDeviation ? "%.7lf" : "%.3lf", value);
}

void DepthPercentFunctionDialog::TriangularTitles(QString& low, QString& high) const
{
    low = messageText("DepthPercentMinimumColumnHeading");
    high = messageText("DepthPercentMaximumColumnHeading");
}

// ---- The depth-dollar editor -------------------------------------------------------------------------------

QString DepthDirectPercentFunctionDialog::CellText(double value, bool) const { return QString::number(value, 'g', 12); }

void DepthDirectPercentFunctionDialog::TriangularTitles(QString& low, QString& high) const
{
    low = messageText("StageDamageMinimumColumnHeading", {monetaryUnitsText()});
    high = messageText("StageDamageMaximumColumnHeading", {monetaryUnitsText()});
}

QString DepthDirectPercentFunctionDialog::DamageTitle(const QString& loaded) const
{
    return replaceFirst(loaded, "%Units%", monetaryUnitsText());
}

kit::CommandTable DepthDirectPercentFunctionDialog::MoreCommands()
{
    kit::CommandTable rows;
    for (const char* tag : {"importASCII", "importFIA", "importSID", "importStudy", "editFirst", "editLast", "editNext",
                            "editPrevious", "editInsertRecord", "editClearRecord", "editDeleteRecord", "editMultiple",
                            "viewFilter", "viewSort", "viewList"})
        rows.push_back({tag, [](kit::Window&) { return 1; }, {}});
    return rows;
}

void DepthDirectPercentFunctionDialog::Open()
{
    // Without a live table the common Open shows its notice and opens nothing, so it is called
    // outside a modal run, which would otherwise start for a window that is not shown.
    if (!TableAlive()) {
        DepthDamageTableDialog::Open();
        return;
    }
    RunModal([this] { DepthDamageTableDialog::Open(); });
}
