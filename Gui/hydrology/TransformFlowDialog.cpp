/*
 * Edits an inflow-outflow table with an uncertainty and draws or lists it. The editor works on a
 * function it borrows: LoadInit builds the window, Prepare names the function and the window to
 * mark, Open fills the cells, and ReadTable turns cells back into a function, for Save into the
 * edited one and for ShowPlot into a temporary one. The chosen type decides which error columns
 * have a width, and ReadTable goes by that width. Plot and report take a copy through SetFunction
 * before Open, compute the error limits on it and lay out the resulting arrays.
 */
#include "TransformFlowDialog.h"

#include "InputTableRows.h"

#include "HostWindows.h"
#include "OpeningWindows.h"
#include "Messages.h"
#include "ReportFilling.h"
#include "Table.h"
#include "TableViews.h"
#include "WindowTexts.h"
#include "kColumnGroup.h"

#include "KitFailure.h"
#include "Notices.h"
#include "NumberFormat.h"
#include "Plot.h"

#include "StatusCodes.h"
#include "UnsetValue.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QItemSelectionModel>

#include <array>
#include <vector>

namespace {

// The index is the button id and also the error type FillTable gets from the function, so the
// order must not change.
const char* const kTypeTags[5] = {"None", "Normal", "LogNormal", "Triangular", "Uniform"};

} // namespace

int computeTransformLimits(FrequencyFunction& function, QWidget* over)
{
    const int rc = function.computeTransformErrorLimits();
    // A table without uncertainty gives its outflows as every curve: no failure.
    return errorLimitsShown(rc, over) ? 0 : rc;
}

// ---- The editor ------------------------------------------------------------------------------------

void TransformFlowDialog::LoadInit(QWidget* form)
{
    QWidget* type = kit::findItem<QWidget>(form, "Type");
    if (!type) throw kit::Failure("The inflow-outflow editor has no \"Type\" choice.");
    Dialog::LoadInit(form);
    m_type = new QButtonGroup(this);
    // Ids are given explicitly, so a choice the form lacks is left out without shifting the
    // numbers of the others.
    for (int i = 0; i < 5; ++i)
        if (auto* choice = kit::findItem<QAbstractButton>(type, kTypeTags[i])) m_type->addButton(choice, i);
    // Each choice of the group issues the group's command.
    connect(m_type, &QButtonGroup::idClicked, this, [this] { IssueCommand("Type"); });

    m_table = Table::FromTag(*this, "TransformFlowTable");
    useNumberTable(*m_table, *this);
    // The titles are kept with their "%Units%" placeholder, so that each Open can put in the unit
    // of that moment.
    m_titles[0] = m_table->GetColumnTitle(0);
    m_titles[1] = m_table->GetColumnTitle(1);

    auto always = [](kit::Window&) { return true; };
    InstallCommands({
        {"editDeleteRow", [this](kit::Window&) { return deleteRowCommand(*m_table, *this); }, [this](kit::Window&) { return selectedRowOf(*m_table) >= 0; }},
        {"editInsertRow", [this](kit::Window&) { return insertRowCommand(*m_table, *this); }, always},
        {"CloseCmd", [this](kit::Window&) { return CloseWindow(); }, always},
        {"viewPlot", [this](kit::Window&) { return ShowPlot(false); }, always},
        {"viewReport", [this](kit::Window&) { return ShowPlot(true); }, always},
        {"SaveCmd", [this](kit::Window&) { return Save(); }, {}},
        {"CancelCmd", [this](kit::Window&) { return CloseWindow(); }, always},
        {"Type", [this](kit::Window&) { return TypeChosen(); }, always},
    });
    // Loading forgets an earlier function, so Prepare has to come after LoadInit and before Open.
    m_function = nullptr;
    m_owner = nullptr;
}

void TransformFlowDialog::Prepare(FrequencyFunction* function, kit::Window* owner)
{
    m_function = function;
    m_owner = owner;
}

void TransformFlowDialog::SetModified(int flag)
{
    SetCommandState("CancelCmd", true);
    SetCommandState("SaveCmd", flag == 1);
    Dialog::SetModified(flag);
}

int TransformFlowDialog::ChosenType() const { return m_type ? m_type->checkedId() : -1; }

void TransformFlowDialog::SelectType(int type)
{
    // A type outside 1 to 4 selects "None". setChecked does not emit idClicked, so no command is
    // issued here and FillTable issues it itself.
    if (QAbstractButton* choice = m_type->button(type >= 1 && type <= 4 ? type : 0)) choice->setChecked(true);
}

void TransformFlowDialog::Open()
{
    if (!m_function) {
        showMessageBox(this, "ZEB Notice", messageText("Frequency Function Cant Open"));
        return;
    }
    m_table->GetCellView()->scrollToTop();
    const QString units = dischargeUnitText();
    for (int c = 0; c < 2; ++c) m_table->SetColumnTitle(c, replaceFirst(m_titles[c], "%Units%", units));
    ClearTable();
    FillTable();
    Dialog::Open();
}

void TransformFlowDialog::ClearTable()
{
    m_table->SetRowCount(0);
    m_table->SetRowCount(100);
}

void TransformFlowDialog::FillTable()
{
    const int type = m_function->getTransformErrorType();
    SelectType(type);
    // The command runs TypeChosen, which arranges the columns, empties columns 2 and 3 and sets
    // the changed flag, so it comes before the cells are written.
    IssueCommand("Type");
    m_table->GetCellView()->clearSelection();
    m_table->SetRowCount(0);
    m_table->SetRowCount(100);
    const int rows = m_function->getTransformRowCount();
    // A column shorter than the row count gives the unset value for its missing rows instead of
    // being read past its end.
    auto column = [this](int c, int row) {
        const std::vector<double>& values = m_function->transformColumn(c);
        return row < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(row)] : kUnsetValue;
    };
    for (int row = 0; row < rows; ++row) {
        m_table->SetCellText(row, 0, printedOrEmpty("%.1f", column(0, row)));
        m_table->SetCellText(row, 1, printedOrEmpty("%.1f", column(1, row)));
        // Table column 2 takes a different model column per type: 2 for type 1, 3 for type 2.
        // Types 3 and 4 both use model columns 4 and 5, but in opposite order, in step with the
        // headings ArrangeColumns sets: minimum first for 3, maximum first for 4.
        switch (type) {
        case 1: m_table->SetCellText(row, 2, printedOrEmpty("%.3f", column(2, row))); break;
        case 2: m_table->SetCellText(row, 2, printedOrEmpty("%.3f", column(3, row))); break;
        case 3:
            m_table->SetCellText(row, 2, printedOrEmpty("%.3f", column(4, row)));
            m_table->SetCellText(row, 3, printedOrEmpty("%.3f", column(5, row)));
            break;
        case 4:
            m_table->SetCellText(row, 2, printedOrEmpty("%.3f", column(5, row)));
            m_table->SetCellText(row, 3, printedOrEmpty("%.3f", column(4, row)));
            break;
        default: break;
        }
    }
}

void TransformFlowDialog::ArrangeColumns()
{
    const int type = ChosenType();
    const int w = m_table->GetColumnWidth(0);
    const QString units = dischargeUnitText();
    auto show = [&](int column, double factor, const char* heading) {
        // Width 0 means hidden. A hidden column is sized from column 0, for example 1.5 times 80
        // gives 120; one already shown keeps its width, so a change from type 1 to type 2 leaves
        // it at 120 and not 160.
        if (m_table->GetColumnWidth(column) == 0) m_table->SetColumnWidth(column, static_cast<int>(factor * w));
        m_table->SetColumnTitle(column, messageText(heading, {units}));
    };
    switch (type) {
    case 1:
        show(2, 1.5, "StdDevUnits");
        m_table->SetColumnWidth(3, 0);
        break;
    case 2:
        show(2, 2.0, "LogStdDevUnits");
        m_table->SetColumnWidth(3, 0);
        break;
    case 3:
        show(2, 1.5, "TransformFlowMinimumColumnHeading");
        show(3, 1.5, "TransformFlowMaximumColumnHeading");
        break;
    case 4:
        show(2, 1.5, "MaxLimitUnits");
        show(3, 1.5, "MinLimitUnits");
        break;
    default:
        m_table->SetColumnWidth(2, 0);
        m_table->SetColumnWidth(3, 0);
        break;
    }
}

int TransformFlowDialog::TypeChosen()
{
    // An open cell edit is finished first, so that its text cannot land in a column after it was
    // emptied.
    m_table->CommitEdit();
    // The figures of one type do not carry over to another: a standard deviation is no minimum.
    // Clicking the type already chosen empties the columns too.
    for (int row = 0; row < m_table->GetRowCount(); ++row)
        for (int c = 2; c < 4; ++c) m_table->SetCellText(row, c, QString());
    ArrangeColumns();
    SetModified(1);
    return 1;
}

// Writes into the function directly, row by row, and stops at the first row it refuses; the rows
// before that one are then already in the function. Without a chosen type nothing is allocated,
// and the rows the function already has are the limit.
bool TransformFlowDialog::ReadTable(FrequencyFunction& function)
{
    m_table->CommitEdit();
    const int rows = functionRowCount(*m_table);
    const int type = ChosenType();
    if (type >= 0) {
        function.allocateTransform(rows, type);
        // The error columns start unset, so that a type without them stores none.
        const std::vector<double> unset(static_cast<std::size_t>(rows), kUnsetValue);
        function.setTransformNormalStdDevs(rows, unset.data());
        function.setTransformLogNormalStdDevs(rows, unset.data());
        function.setTransformTriangularLows(rows, unset.data());
        function.setTransformTriangularHighs(rows, unset.data());
    }
    for (int row = 0; row < rows && row < function.getTransformRowCount(); ++row) {
        auto shown = [this, row](int column) {
            // A hidden column counts as unset whatever its cells hold.
            return m_table->GetColumnWidth(column) > 0 ? cellNumber(*m_table, row, column) : kUnsetValue;
        };
        if (function.setTransformRow(row, cellNumber(*m_table, row, 0), cellNumber(*m_table, row, 1), shown(2),
                                     shown(3)) != 0)
            return false;
    }
    return true;
}

int TransformFlowDialog::StoreTable()
{
    if (!m_function) return 0;
    return ReadTable(*m_function) ? 1 : 0;
}

int TransformFlowDialog::Save()
{
    if (!StoreTable()) {
        showMessageBox(this, "ZEB Notice", messageText("Data_Not_Storable"));
        Prepare(nullptr, nullptr);
        return 1;
    }
    // The flag and the owner are read before the window closes, because Prepare(nullptr, nullptr)
    // and HookClose forget the owner.
    const bool changed = IsModified() != 0;
    kit::Window* owner = m_owner;
    CanClose(0);
    Close();
    Prepare(nullptr, nullptr);
    if (changed && owner) owner->SetModified(1);
    return 1;
}

// Serves both CloseCmd and CancelCmd. The table is not stored here, so an OK to the question drops
// the edits.
int TransformFlowDialog::CloseWindow()
{
    if (IsModified() && askUser(this, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) return 1;
    CanClose(0);
    Close();
    Prepare(nullptr, nullptr);
    return 1;
}

// Returns 1 to hold the window open and 0 to let it go; unlike CloseWindow it does not call Close,
// since a close is already under way.
int TransformFlowDialog::HookClose()
{
    if (IsModified() && askUser(this, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) return 1;
    Prepare(nullptr, nullptr);
    return 0;
}

int TransformFlowDialog::ShowPlot(bool report)
{
    // The plot and the report show the table as it stands, unsaved edits included, without
    // touching m_function.
    FrequencyFunction shown;
    // A row the function refuses is not drawn; the store tells it.
    static_cast<void>(ReadTable(shown));
    if (shown.getTransformRowCount() < 1) return 1;
    openNewWindow(report ? "TransformFlowReport" : "TransformFlowPlot", this, [&shown](kit::Window& window) {
        // One callback serves both windows: the cast to the other class gives null. SetFunction
        // copies, so the window does not depend on shown, which ends with this method.
        if (auto* plot = qobject_cast<TransformFlowPlot*>(&window)) plot->SetFunction(shown);
        if (auto* table = qobject_cast<TransformFlowReport*>(&window)) table->SetFunction(shown);
        return true;
    });
    return 1;
}

namespace {

// What the plot and the report of a transform do first: without a function, or when its error
// limits cannot be computed, the window goes unopened (false); else the header names the study
// and the error type.
template <class Window>
bool prepareTransformWindow(Window& window, FrequencyFunction* function)
{
    if (!function || computeTransformLimits(*function, window.parentWidget()) != 0) {
        if (!function) kit::beep();
        window.DeferDelete();
        return false;
    }
    // A uniform table's placeholder is left: the model refuses that type.
    const int errorType = function->getTransformErrorType();
    const QString type = errorType == 4 ? QString() : errorTypeName(errorType);
    window.ReplaceHeaderText("%StudyTitle%", studyTitleText());
    if (!type.isEmpty()) window.ReplaceHeaderText("%ErrorType%", type);
    return true;
}

} // namespace

// ---- The plot ----------------------------------------------------------------------------------------

void TransformFlowPlot::LoadInit(QWidget* form)
{
    PlotDialog::LoadInit(form);
    m_function.reset();
}

void TransformFlowPlot::SetFunction(const FrequencyFunction& function)
{
    // The window computes its limits on this copy, so the editor's function stays as it was.
    m_function = std::make_unique<FrequencyFunction>(function);
}

void TransformFlowPlot::Open()
{
    if (!prepareTransformWindow(*this, m_function.get())) return;
    const int type = m_function->getTransformErrorType();

    graph::PlotData& plot = GetData();
    applyPlotSetup(plot, "TransformFlowPlot");
    const QString units = dischargeUnitText();
    plot.SetSetting("XTitle", replaceFirst(plot.Setting("XTitle"), "%Units%", units));
    plot.SetSetting("YTitle", replaceFirst(plot.Setting("YTitle"), "%Units%", units));

    int rows = 0;
    // Six arrays: 0 holds the inflows, 1 the outflows and 2 to 5 the limit curves from lowest to
    // highest. One that is not there stays null, which the loops below test.
    std::array<const double*, 6> limits{};
    m_function->getTransformErrorLimits(rows, limits);
    plot.x().clear();
    plot.ClearSeries();
    auto series = [rows](const double* values) {
        std::vector<double> y;
        for (int i = 0; i < rows && values; ++i) y.push_back(static_cast<float>(values[i]));
        return y;
    };
    for (int i = 0; i < rows && limits[0]; ++i) plot.x().push_back(static_cast<float>(limits[0][i]));
    const bool bounds = type == 3 || type == 4;
    // Index 0 names the middle curve, 1 to 4 the limits from high to low: set 1 takes limits[5] as
    // "+2 SD" or "0.05", set 4 takes limits[2] as "-2 SD" or "0.95".
    const char* const deviations[5] = {"SD", "+2 SD", "+1 SD", "-1 SD", "-2 SD"};
    const char* const exceedances[5] = {"Mode", "0.05", "0.25", "0.75", "0.95"};
    auto label = [&](int set) { return type == 0 ? QString() : QString(bounds ? exceedances[set] : deviations[set]); };
    plot.AddSeries(label(0), series(limits[1]));
    if (type != 0) {
        // The curves come lowest first; the sets go highest first, as their labels say.
        for (int set = 1; set <= 4; ++set) plot.AddSeries(label(set), series(limits[static_cast<std::size_t>(6 - set)]));
    }
    drawPlotData(*this);
    PlotDialog::Open();
}

// ---- The report ----------------------------------------------------------------------------------------

void TransformFlowReport::LoadInit(QWidget* form)
{
    ReportDialog::LoadInit(form);
    m_function.reset();
}

void TransformFlowReport::SetFunction(const FrequencyFunction& function)
{
    m_function = std::make_unique<FrequencyFunction>(function);
}

void TransformFlowReport::Open()
{
    if (!prepareTransformWindow(*this, m_function.get())) return;
    const int type = m_function->getTransformErrorType();

    Table* table = GetTable();
    const QString units = dischargeUnitText();
    if (kColumnGroup* groups = table->GetColumnGroups())
        if (kColumnGroupItem* group = groups->FindGroup(2, 1))
            group->SetTitle(replaceFirst(qtText(group->GetTitleString()), "%Units%", units));
    for (int c = 0; c < 2; ++c) table->SetColumnTitle(c, replaceFirst(table->GetColumnTitle(c), "%Units%", units));
    // Here the labels run from low to high, unlike in the plot, because the columns follow the
    // arrays: column 2 shows limits[2] under "-2 SD" or "0.95", column 5 shows limits[5].
    const char* const deviations[4] = {"-2 SD", "-1 SD", "+1 SD", "+2 SD"};
    const char* const exceedances[4] = {"0.95", "0.75", "0.25", "0.05"};
    for (int c = 0; c < 4; ++c)
        table->SetColumnTitle(c + 2, type == 0 ? " " : (type == 3 || type == 4) ? exceedances[c] : deviations[c]);

    int rows = 0;
    std::array<const double*, 6> limits{};
    m_function->getTransformErrorLimits(rows, limits);
    table->SetRowCount(std::max(rows, 0));
    // Values are rounded to whole numbers and padded to ten characters: 1234.6 becomes six blanks
    // and 1235.
    for (int i = 0; i < rows; ++i) {
        const int shownColumns = type == 0 ? 2 : 6;
        for (int c = 0; c < shownColumns; ++c)
            if (limits[static_cast<std::size_t>(c)])
                table->SetCellText(i, c, QString::asprintf("%10.0f", limits[static_cast<std::size_t>(c)][i]));
    }
    ReportDialog::Open();
}
