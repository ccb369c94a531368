/*
 * Turns the cell view's selection into a row index and edits the table's store at that index,
 * clearing the selection before or after the change.
 */
#include "InputTableRows.h"

#include "Table.h"
#include "TableViews.h"

#include <QItemSelectionModel>

int selectedRowOf(const Table& table)
{
    const QItemSelectionModel* selection = table.GetCellView()->selectionModel();
    if (!selection) return -1;
    const QModelIndexList chosen = selection->selectedIndexes();
    return chosen.isEmpty() ? -1 : chosen.first().row();
}

int insertRowBeforeSelected(Table& table)
{
    table.CommitEdit();
    const int selected = selectedRowOf(table);
    // With five rows and no selection this is 5, so the row is appended.
    const int at = selected >= 0 ? selected : table.GetRowCount();
    table.GetCellStore()->Insert(at, 1, kDimensionRows);
    table.GetCellView()->clearSelection();
    table.GetCellView()->selectRow(at);
    return at;
}

bool deleteSelectedRow(Table& table)
{
    // Read before the commit, so that without a selection the edit in progress is left alone.
    const int selected = selectedRowOf(table);
    if (selected < 0) return false;
    table.CommitEdit();
    table.GetCellView()->clearSelection();
    table.GetCellStore()->Remove(selected, 1, kDimensionRows);
    return true;
}
