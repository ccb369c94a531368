/*
 * Moves three wave functions between the levee and the tables of a window, and shows them as plots
 * or reports. Opening empties the form, fills it from the levee and then sets the error columns to
 * the chosen distribution. Saving writes all tables into the edited levee, whereas a plot or
 * report reads one table into a temporary levee, so unsaved typing can be looked at. The button
 * ids, the levee's error types and the widths of the error columns have to agree, since reading
 * relies on all three.
 */
#include "WaveOvertoppingDialog.h"

#include "LeveePlots.h"
#include "LeveeReports.h"

#include "InputTableRows.h"

#include "HostWindows.h"
#include "Messages.h"
#include "NewWindow.h"
#include "ReportFilling.h"
#include "Table.h"
#include "TableViews.h"
#include "TextItem.h"
#include "WindowTexts.h"

#include "KitFailure.h"
#include "Notices.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QItemSelectionModel>
#include <QTabWidget>

#include <type_traits>

namespace {

// The rows an emptied table offers for typing; a longer function makes the table grow when it is
// filled.
constexpr int kEmptyRows = 50;
const char* const kTypeTags[5] = {"None", "Normal", "LogNormal", "Triangular", "Uniform"};

// The row count goes through zero so that the rows are made anew. Setting 50 directly on a table
// of 80 rows would cut it to 50 and leave the former levee's text in them.
void emptyTable(Table& table)
{
    table.GetCellView()->clearSelection();
    table.SetRowCount(0);
    table.SetRowCount(kEmptyRows);
}

// Two columns of a table, as typed, into the levee's table.
template <class Shape, class Set>
void readPairs(Table& table, Levee& levee, Shape shape, Set set)
{
    // A cell still in its editor has to be committed first, or its value would be missing from
    // both the row count and the values read below.
    table.CommitEdit();
    const int rows = functionRowCount(table);
    (levee.*shape)(rows);
    // The levee's row count is set before this loop because the rows are written by index into it.
    for (int row = 0; row < rows; ++row) (levee.*set)(row, cellNumber(table, row, 0), cellNumber(table, row, 1));
}

// Writes a two-column function of the levee into a table from the top. Text below the last row is
// left alone, so the table must have been emptied before.
template <class Count, class Get>
void fillPairs(Table& table, const Levee& levee, Count count, Get get)
{
    const int rows = (levee.*count)();
    // The table only grows here: 12 rows leave the 50 empty ones standing, 60 rows make it 60.
    if (table.GetRowCount() < rows) table.SetRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        // Both values start as unset, so a value the getter leaves alone is not printed as a
        // leftover of the row before.
        double a = Levee::kUnset;
        double b = Levee::kUnset;
        (levee.*get)(row, a, b);
        table.SetCellText(row, 0, printedOrEmpty("%.2lf", a));
        table.SetCellText(row, 1, printedOrEmpty("%.2lf", b));
    }
}

} // namespace

void WaveOvertoppingDialog::LoadInit(QWidget* form)
{
    m_name = TextItem::FromTag(form, "Name");
    m_description = TextItem::FromTag(form, "Description");
    Dialog::LoadInit(form);
    m_notebook = FindItem<QTabWidget>("Notebook");
    // Opening, filling and the row commands use the notebook, its pages and the distribution
    // without testing them, so a form that lacks one is refused here.
    if (!m_notebook) throw kit::Failure("The wave-overtopping window has no \"Notebook\".");
    m_heightPage = m_notebook->findChild<QWidget*>("HeightFunctions");
    m_overtoppingPage = m_notebook->findChild<QWidget*>("OvertoppingParameters");
    QWidget* group = FindItem("DistributionGroup");
    if (!m_heightPage || !m_overtoppingPage || !group) throw kit::Failure("The wave-overtopping window lacks a page or its distribution.");
    // Each button's id is its place in the tag list, which makes the checked id the levee's error
    // type: "Triangular" gets 3. Reordering the tags would change what is stored.
    m_distribution = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i)
        if (auto* choice = group->findChild<QAbstractButton*>(kTypeTags[i])) m_distribution->addButton(choice, i);
    // This signal comes from the user's clicks, not from setChecked. Showing the levee's type
    // while the form is filled therefore neither clears the error columns nor marks the window as
    // modified.
    connect(m_distribution, &QButtonGroup::idClicked, this, [this] { ErrorTypeChanged(); });

    m_heights = Table::FromTag(*this, "WaveHeightTable");
    m_factors = Table::FromTag(*this, "WaveFactorTable");
    m_interior = Table::FromTag(*this, "InteriorStageTable");
    for (Table* table : {m_heights, m_factors, m_interior}) useNumberTable(*table, *this);
    // These two tables are told apart by the last selection change, as they share the overtopping
    // commands; the wave heights are recognised by their page.
    for (Table* table : {m_factors, m_interior})
        if (QItemSelectionModel* selection = table->GetCellView()->selectionModel())
            connect(selection, &QItemSelectionModel::selectionChanged, this, [this, table] { m_lastOvertoppingTable = table; });
    // The titles are kept with their "%units%" placeholder. Filling the form overwrites the
    // headings, so at the next opening the placeholder could no longer be found in the table
    // itself.
    m_titles[0] = m_heights->GetColumnTitle(0);
    m_titles[1] = m_heights->GetColumnTitle(1);
    m_titles[2] = m_interior->GetColumnTitle(0);
    m_titles[3] = m_interior->GetColumnTitle(1);
    m_lastOvertoppingTable = nullptr;

    // Used by the commands that stay available whatever the state of the form. Save and Cancel
    // carry no such test because SetModified switches them.
    auto always = [](kit::Window&) { return true; };
    InstallCommands({
        {"CancelCmd", [this](kit::Window&) { return CloseWindow(false); }, {}},
        {"SaveCmd", [this](kit::Window&) { return SaveAnswer(StoreTables()); }, {}},
        {"fileClose", [this](kit::Window&) { return CloseWindow(true); }, always},
        {"PlotHeightCmd", [this](kit::Window&) {
             // The reader and the row counter must belong to the same function: the counter
             // decides, on the levee the reader has just filled, whether a window opens at all.
             return ShowFunction<WaveHeightPlot>("WaveHeightPlot", &WaveOvertoppingDialog::ReadWaveHeights, &Levee::getWaveHeightRowCount);
         }, always},
        {"PlotFactorCmd", [this](kit::Window&) {
             return ShowFunction<WaveFactorPlot>("WaveFactorPlot", &WaveOvertoppingDialog::ReadWaveFactors, &Levee::getWaveShapeRowCount);
         }, always},
        {"PlotInteriorCmd", [this](kit::Window&) {
             return ShowFunction<InteriorStagePlot>("InteriorStagePlot", &WaveOvertoppingDialog::ReadInteriorStages,
                                                    &Levee::getWaveInteriorExteriorRowCount);
         }, always},
        {"ReportHeightCmd", [this](kit::Window&) {
             return ShowFunction<WaveHeightReport>("WaveHeightReport", &WaveOvertoppingDialog::ReadWaveHeights, &Levee::getWaveHeightRowCount);
         }, always},
        {"ReportFactorCmd", [this](kit::Window&) {
             return ShowFunction<WaveFactorReport>("WaveFactorReport", &WaveOvertoppingDialog::ReadWaveFactors, &Levee::getWaveShapeRowCount);
         }, always},
        {"ReportInteriorCmd", [this](kit::Window&) {
             return ShowFunction<InteriorStageReport>("InteriorStageReport", &WaveOvertoppingDialog::ReadInteriorStages,
                                                      &Levee::getWaveInteriorExteriorRowCount);
         }, always},
        {"editInsertRow", [this](kit::Window&) { return insertRowCommand(*CurrentTable(), *this); }, always},
        {"editDeleteRow", [this](kit::Window&) { return deleteRowCommand(*CurrentTable(), *this); }, always},
    });
    Forget();
}

// Save and Cancel are available only for a flag of exactly 1; any other value switches both off
// before the base class takes it.
void WaveOvertoppingDialog::SetModified(int flag)
{
    SetCommandState("SaveCmd", flag == 1);
    SetCommandState("CancelCmd", flag == 1);
    Dialog::SetModified(flag);
}

// The answer is -1 both before the button group exists and while no button is checked.
int WaveOvertoppingDialog::ChosenType() const { return m_distribution ? m_distribution->checkedId() : -1; }

Table* WaveOvertoppingDialog::CurrentTable() const
{
    if (m_notebook->currentWidget() == m_heightPage) return m_heights;
    // Until a cell of either table has been selected the pointer is null, and the interior stages
    // are taken.
    return m_lastOvertoppingTable == m_factors ? m_factors : m_interior;
}

void WaveOvertoppingDialog::Open()
{
    if (!GetLevee()) {
        showMessageBox(this, "ZEB Notice", messageText("Levee Wave Overtopping Cant Open"));
        return;
    }
    ClearForm();
    FillForm();
    Dialog::Open();
    // Emptying the form has switched Cancel off through SetModified(0); it is switched on again so
    // that an unchanged window can be cancelled too.
    SetCommandState("CancelCmd", true);
    // The widths depend on the checked button, so this has to come after FillForm has chosen it.
    ArrangeColumns();
}

// Leaves the distribution as it stands; FillForm sets it from the levee afterwards.
void WaveOvertoppingDialog::ClearForm()
{
    m_name->clear();
    m_description->clear();
    for (Table* table : {m_heights, m_factors, m_interior}) emptyTable(*table);
    SetModified(0);
}

// A type outside 1 to 4 checks button 0, "None", so the window has a choice even for a value it
// does not know. Without a levee the result is the same.
void WaveOvertoppingDialog::ShowErrorType()
{
    const Levee* levee = GetLevee();
    const int type = levee ? levee->getWaveHeightErrorType() : 0;
    if (QAbstractButton* choice = m_distribution->button(type >= 1 && type <= 4 ? type : 0)) choice->setChecked(true);
}

// Expects tables that ClearForm has just emptied, since it writes only the rows the levee has and
// only the error columns its type uses.
void WaveOvertoppingDialog::FillForm()
{
    const Levee* levee = GetLevee();
    if (!levee) return;
    m_name->setText(QString::fromStdString(levee->getName()));
    m_description->setText(QString::fromStdString(levee->getDescription()));
    ShowErrorType();

    const int type = levee->getWaveHeightErrorType();
    const int rows = levee->getWaveHeightRowCount();
    if (m_heights->GetRowCount() < rows) m_heights->SetRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        double stillwater = Levee::kUnset;
        double height = Levee::kUnset;
        double first = Levee::kUnset;
        double second = Levee::kUnset;
        // Rows below the count are the levee's own: none is refused.
        if (type == Levee::kNormal || type == Levee::kLogNormal) {
            // A single deviation is fetched for both normal types; the second error value stays
            // unset and column 3 is not written for them.
            static_cast<void>(levee->getWaveHeightRowWithStdDev(row, stillwater, height, first));
        } else if (type == Levee::kTriangular) {
            static_cast<void>(levee->getWaveHeightRowWithBounds(row, stillwater, height, first, second));
        } else {
            static_cast<void>(levee->getWaveHeightRow(row, stillwater, height));
            // The levee keeps no uniform rows; its limits show as they are held.
            if (type == Levee::kUniform && levee->getWaveLowColumn() && levee->getWaveHighColumn()) {
                first = levee->getWaveLowColumn()[row];
                second = levee->getWaveHighColumn()[row];
            }
        }
        m_heights->SetCellText(row, 0, printedOrEmpty("%.2lf", stillwater));
        m_heights->SetCellText(row, 1, printedOrEmpty("%.2lf", height));
        // The comparisons rely on the order of the error types: 1 to 4 fill column 2, and only 3
        // and 4 fill column 3 as well. A log-normal row (2) thus gets three cells, a triangular
        // one (3) four.
        if (type >= Levee::kNormal && type <= Levee::kUniform) m_heights->SetCellText(row, 2, printedOrEmpty("%.2lf", first));
        if (type >= Levee::kTriangular && type <= Levee::kUniform) m_heights->SetCellText(row, 3, printedOrEmpty("%.2lf", second));
    }
    fillPairs(*m_factors, *levee, &Levee::getWaveShapeRowCount, &Levee::getWaveShapeRow);
    fillPairs(*m_interior, *levee, &Levee::getWaveInteriorExteriorRowCount, &Levee::getWaveInteriorExteriorRow);

    const QString units = distanceUnitsText();
    // The kept titles lie in pairs, heights first: column 1 of the interior stages takes title 2 +
    // 1 = 3.
    for (int c = 0; c < 2; ++c) {
        m_heights->SetColumnTitle(c, replaceFirst(m_titles[c], "%units%", units));
        m_interior->SetColumnTitle(c, replaceFirst(m_titles[2 + c], "%units%", units));
    }
    // A levee that fails geotechnically takes no overtopping parameters.
    m_notebook->setTabEnabled(m_notebook->indexOf(m_overtoppingPage), levee->getGeotechRowCount() < 1);
}

// A deviation means nothing as a limit and the reverse, so a new distribution empties all columns
// from 2 on. The open editor is committed first; otherwise it could put its old value back after
// the clearing.
void WaveOvertoppingDialog::ErrorTypeChanged()
{
    m_heights->CommitEdit();
    for (int row = 0; row < m_heights->GetRowCount(); ++row)
        for (int c = 2; c < m_heights->GetColumnCount(); ++c) m_heights->SetCellText(row, c, QString());
    SetModified(1);
    if (ChosenType() >= 0) ArrangeColumns();
}

// A width of 0 hides a column and also keeps ReadWaveHeights from reading it, so the widths set
// here decide what is saved. Types without a case, and a missing choice (-1), leave widths and
// headings as they are.
void WaveOvertoppingDialog::ArrangeColumns()
{
    const QString units = distanceUnitsText();
    switch (ChosenType()) {
    case 0:
        m_heights->SetColumnWidth(2, 0);
        m_heights->SetColumnWidth(3, 0);
        break;
    case 1:
        m_heights->SetColumnWidth(2, 125);
        m_heights->SetColumnTitle(2, messageText("StdDev"));
        m_heights->SetColumnWidth(3, 0);
        break;
    case 2:
        m_heights->SetColumnWidth(2, 150);
        m_heights->SetColumnTitle(2, messageText("LogStdDev"));
        m_heights->SetColumnWidth(3, 0);
        break;
    case 3:
        m_heights->SetColumnWidth(2, 110);
        m_heights->SetColumnTitle(2, messageText("WaveHeightTableMinimumColumnHeading", {units}));
        m_heights->SetColumnWidth(3, 110);
        m_heights->SetColumnTitle(3, messageText("WaveHeightTableMaximumColumnHeading", {units}));
        break;
    default: break;
    }
    m_heights->update();
}

// Sets the row count and the error type in the levee first, then writes the rows. Without a chosen
// distribution neither is set, and the rows go into what the levee already has.
void WaveOvertoppingDialog::ReadWaveHeights(Levee& levee)
{
    m_heights->CommitEdit();
    const int rows = functionRowCount(*m_heights);
    const int type = ChosenType();
    // A table or row the levee refuses beeps, as a missing value does; the levee keeps what it took.
    bool refused = type >= 0 && levee.setWaveHeightRowCount(rows, type) != 0;
    // The type is asked back from the levee instead of taken from the buttons, because the levee
    // may have refused the new one. The loop is bounded by the levee's count for the same reason:
    // with 12 rows typed and 8 kept, 8 are written.
    const int kept = levee.getWaveHeightErrorType();
    for (int row = 0; row < rows && row < levee.getWaveHeightRowCount(); ++row) {
        // An error column is read while it is shown; a uniform table keeps no limits.
        auto shown = [&](int column) {
            return kept != Levee::kUniform && m_heights->GetColumnWidth(column) > 0 ? cellNumber(*m_heights, row, column)
                                                                                 : Levee::kUnset;
        };
        // Only a triangular distribution has a second limit; for the others column 3 is not looked
        // at, whatever its width.
        const double second = kept == Levee::kTriangular ? shown(3) : Levee::kUnset;
        if (levee.setWaveHeightRowWithErrors(row, cellNumber(*m_heights, row, 0), cellNumber(*m_heights, row, 1),
                                             shown(2), second) != 0)
            refused = true;
    }
    // One beep stands for the whole table, however many rows were refused.
    if (refused) kit::beep();
}

void WaveOvertoppingDialog::ReadWaveFactors(Levee& levee)
{
    readPairs(*m_factors, levee, &Levee::setWaveShapeRowCount, &Levee::setWaveShapeRow);
}

void WaveOvertoppingDialog::ReadInteriorStages(Levee& levee)
{
    readPairs(*m_interior, levee, &Levee::setWaveInteriorExteriorRowCount, &Levee::setWaveInteriorExteriorRow);
}

// The answer stays 1 even if wave heights were refused: that is told by the beep alone, and the
// caller goes on with the save.
int WaveOvertoppingDialog::StoreTables()
{
    Levee* levee = GetLevee();
    if (!levee) return 0;
    for (Table* table : {m_heights, m_factors, m_interior}) table->CommitEdit();
    ReadWaveFactors(*levee);
    ReadInteriorStages(*levee);
    ReadWaveHeights(*levee);
    return 1;
}

// Works on a levee of its own, so the edited levee is not touched by looking at a function. An
// empty function opens nothing and still answers 1, as the command itself has been handled.
template <class W>
int WaveOvertoppingDialog::ShowFunction(const QString& tag, void (WaveOvertoppingDialog::*read)(Levee&),
                                        int (Levee::*rows)() const)
{
    Levee shown = TemporaryLevee();
    (this->*read)(shown);
    if ((shown.*rows)() < 1) return 1;
    const QString name = m_name->text();
    openNewWindow<W>(tag, this, [&](W& window) {
        window.SetShown(shown);
        // The test is made at compile time, so the other window classes need no SetLeveeName. The
        // name comes from the form, like the rows.
        if constexpr (std::is_same_v<W, WaveHeightPlot>) window.SetLeveeName(name);
    });
    return 1;
}
