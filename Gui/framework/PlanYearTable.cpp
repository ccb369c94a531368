/*
 * Builds the rows of a plan by analysis-year table and gives a computation window's table its
 * editors, commands, column width and row selection. refillPlanYearRows empties the table, gets
 * the pairs from readPlanYearPairs and sizes the table to them; the cell texts are left to the
 * caller. bindComputationTable wires the window: it creates two helper objects that belong to the
 * table and watch its viewport, one giving a column the spare width, the other widening a cell
 * selection to rows and switching "ComputeCmd". Both hold the table through a guarded pointer and
 * do nothing once it is gone.
 */
#include "PlanYearTable.h"

#include "Table.h"
#include "TableEditors.h"
#include "TableViews.h"

#include "Window.h"

#include "DamageReachList.h"
#include "KeptListPosition.h"
#include "ListWalk.h"
#include "Plan.h"
#include "PlanList.h"
#include "Study.h"
#include "TextUtil.h"
#include "Year.h"
#include "YearList.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QMouseEvent>

std::vector<PlanYearPair> readPlanYearPairs(Study& study)
{
    std::vector<PlanYearPair> pairs;
    if (!study.mp_planList || !study.mp_yearList) return pairs;
    YearList& yearList = *study.mp_yearList;
    PlanList& planList = *study.mp_planList;
    // The orders the windows choose are tags of the table's own: the order cannot be refused.
    static_cast<void>(yearList.setOrder(DbfFileZbDataManager::kOrderName));
    std::vector<Year> years = readAllEntries<Year>(yearList);
    std::vector<Plan> plans;
    {
        // Held from before the order changes until the block ends, so the read below does not
        // leave the plan list on another record.
        const KeptListPosition kept(&planList);
        // The orders the windows choose are tags of the table's own: the order cannot be refused.
        static_cast<void>(planList.setOrder(DbfFileZbDataManager::kOrderNameSort));
        plans = readAllEntries<Plan>(planList);
    }
    // The plan is the outer loop: 2 plans and 3 years give 6 pairs, the first three all of the
    // first plan. Without plans or without years there are no pairs.
    for (const Plan& plan : plans) {
        for (Year& year : years) {
            PlanYearPair pair;
            pair.planId = plan.getId();
            pair.planName = trimmedTrailingBlanks(plan.getName());
            pair.planDescription = trimmedTrailingBlanks(plan.getDescription());
            pair.yearId = year.getId();
            pair.year = year.getYear();
            pairs.push_back(std::move(pair));
        }
    }
    return pairs;
}

std::vector<PlanYearPair> refillPlanYearRows(Table& table)
{
    // With a RowSelectionRule on the table, dropping a selection makes the rule run and find no
    // rows, which turns "ComputeCmd" off.
    table.GetCellView()->clearSelection();
    table.SetRowCount(0);
    Study* study = getStudy();
    if (!study) return {};
    std::vector<PlanYearPair> pairs = readPlanYearPairs(*study);
    table.SetRowCount(static_cast<int>(pairs.size()));
    return pairs;
}

std::vector<DamageReach> readEveryReach(Study& study)
{
    if (!study.mp_damageReachList) return {};
    DamageReachList& reaches = *study.mp_damageReachList;
    const int kept = reaches.getStreamFilter();
    // -1 lifts the filter, and the kept stream is one the list had: neither is refused.
    static_cast<void>(reaches.setStreamFilter(-1));
    std::vector<DamageReach> every = readAllEntries<DamageReach>(reaches);
    static_cast<void>(reaches.setStreamFilter(kept));
    return every;
}

bool everyReachDone(const std::vector<DamageReach>& reaches, const std::function<bool(const DamageReach&)>& isDone)
{
    for (const DamageReach& reach : reaches)
        if (!isDone(reach)) return false;
    return true;
}

// ---- The column that takes the rest ------------------------------------------------------------

RemainingWidthColumn::RemainingWidthColumn(Table& table, int column) : QObject(&table), m_table(&table), m_column(column)
{
    // The viewport is watched rather than the view, because its width is the room the columns
    // really have.
    table.GetCellView()->viewport()->installEventFilter(this);
}

bool RemainingWidthColumn::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Resize) Apply();
    // False lets the view handle the event as well.
    return false;
}

void RemainingWidthColumn::Apply()
{
    if (!m_table) return;
    // A column's width is its content; its section adds the cell margin on both sides.
    const int margins = 2 * kMainView::kCellMargin;
    int others = 0;
    for (int column = 0; column < m_table->GetColumnCount(); ++column)
        if (column != m_column) others += m_table->GetColumnWidth(column) + margins;
    // With a cell margin of 4, a viewport of 600 and other columns of 80 and 120, others is 88 +
    // 128 = 216 and the room is 600 - 216 - 8 = 376. A room below 100 is raised to 100, and the
    // columns then run past the view.
    const int room = m_table->GetCellView()->viewport()->width() - others - margins;
    m_table->SetColumnWidth(m_column, std::max(100, room));
}

// ---- A computation window's table -----------------------------------------------------------------

ComputationTable bindComputationTable(kit::Window& window, const QString& tag, const std::set<int>& checkColumns,
                                      bool joinCheckColumns, int descriptionColumn, std::function<int()> compute,
                                      std::vector<kit::CommandRow> otherCommands)
{
    ComputationTable bound;
    Table* table = bound.table = Table::FromTag(window, tag);
    table->SetColumnEditor(0, newktableCheckEditor(*table));
    for (int column : checkColumns) table->SetColumnEditor(column, new TableCheckEditor(*table));
    table->GetCellView()->clearSelection();
    // The table is the parent of this rule and of the width helper, so both are deleted with it;
    // the pointers handed back own nothing.
    RowSelectionRule* selection = bound.selection = new RowSelectionRule(*table, window, checkColumns, joinCheckColumns);
    bound.description = new RemainingWidthColumn(*table, descriptionColumn);
    // The comma in the first two handlers runs the call and then gives the command its answer, 1.
    // The rule is captured as a plain pointer, so these commands rely on the table being there.
    kit::CommandTable commands{
        {"CloseCmd", [](kit::Window& self) { return self.Close(), 1; }, {}},
        {"SelectAllCmd", [selection](kit::Window&) { return selection->SelectAll(), 1; }, {}},
        {"ComputeCmd", [compute](kit::Window&) { return compute(); }, {}},
    };
    for (kit::CommandRow& row : otherCommands) commands.push_back(std::move(row));
    window.InstallCommands(std::move(commands));
    // The selection was cleared before the rule was connected, so the rule has not set this state
    // yet; it does so at the first change.
    window.SetCommandState("ComputeCmd", false);
    return bound;
}

// The text must match exactly what checkText writes for true; an empty cell counts as off.
bool isCheckOn(const Table& table, int row, int column) { return table.FindCellText(row, column) == "True"; }

// ---- The selection rule ------------------------------------------------------------------------

RowSelectionRule::RowSelectionRule(Table& table, kit::Window& window, std::set<int> checkColumns, bool joinCheckColumns)
    : QObject(&table), m_table(&table), m_window(&window), m_checkColumns(std::move(checkColumns)),
      m_joinCheckColumns(joinCheckColumns)
{
    kMainView* view = table.GetCellView();
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // While the pointer drags out a selection the rule waits for its release.
        if (QApplication::mouseButtons() & Qt::LeftButton) return;
        Apply();
    });
    view->viewport()->installEventFilter(this);
}

bool RowSelectionRule::eventFilter(QObject*, QEvent* event)
{
    // The filter sees the release before the view does, so the rule is queued and runs once the
    // view has finished its own selection work.
    if (event->type() == QEvent::MouseButtonRelease)
        QMetaObject::invokeMethod(this, [this] { Apply(); }, Qt::QueuedConnection);
    return false;
}

void RowSelectionRule::Apply()
{
    // The select call below raises selectionChanged again, which leads back here; the flag ends
    // that inner call at once.
    if (m_applying || !m_table) return;
    m_applying = true;
    kMainView* view = m_table->GetCellView();
    QItemSelectionModel* selection = view->selectionModel();
    QAbstractItemModel* model = view->model();
    // A set, so several selected cells of one row count as one row.
    std::set<int> rows;
    for (const QModelIndex& cell : selection->selectedIndexes())
        if (!m_checkColumns.count(cell.column())) rows.insert(cell.row());
    QItemSelection whole;
    const int columns = model->columnCount();
    // With five columns, check columns 0 and 3 and cell (2, 1) selected, row 2 gets columns 1, 2
    // and 4, or all five when the check columns are joined.
    for (int row : rows) {
        for (int column = 0; column < columns; ++column) {
            if (m_checkColumns.count(column) && !m_joinCheckColumns) continue;
            const QModelIndex cell = model->index(row, column);
            whole.select(cell, cell);
        }
    }
    // Select only adds cells, so a check cell the user chose stays selected.
    if (!whole.isEmpty()) selection->select(whole, QItemSelectionModel::Select);
    m_applying = false;
    // The command goes by the rows found, not by the selection as such, so a check cell chosen
    // alone leaves it disabled.
    if (m_window) m_window->SetCommandState("ComputeCmd", !rows.empty());
}

void RowSelectionRule::SelectAll()
{
    if (!m_table) return;
    m_table->GetCellView()->selectAll();
    // Called directly because selectAll raises no signal when all is selected already, and the
    // signal's handler does nothing while the left button is down.
    Apply();
}

std::vector<int> RowSelectionRule::SelectedRows() const
{
    std::vector<int> rows;
    if (!m_table) return rows;
    kMainView* view = m_table->GetCellView();
    for (int row = 0; row < view->model()->rowCount(); ++row)
        if (view->selectionModel()->isSelected(view->model()->index(row, 0))) rows.push_back(row);
    return rows;
}

bool RowSelectionRule::AnySelected() const
{
    // Any selected cell counts here, even a lone check cell that leaves "ComputeCmd" disabled.
    return m_table && m_table->GetCellView()->selectionModel()->hasSelection();
}

void RowSelectionRule::UnselectRow(int row)
{
    if (!m_table) return;
    kMainView* view = m_table->GetCellView();
    QAbstractItemModel* model = view->model();
    if (row < 0 || row >= model->rowCount() || model->columnCount() < 1) return;
    // The raised flag keeps the rule from running on this deselect, so "ComputeCmd" keeps its
    // state while rows are taken off one by one.
    m_applying = true;
    view->selectionModel()->select(QItemSelection(model->index(row, 0), model->index(row, model->columnCount() - 1)),
                                   QItemSelectionModel::Deselect);
    m_applying = false;
}
