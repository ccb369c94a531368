/*
 * Sets up an editor's table for typed numbers, and finds, inserts and deletes its rows. The row
 * comes from the view's selection model, the change goes to the cell store, and the two command
 * functions add only the window's changed mark and their answer.
 */
#include "InputTableRows.h"

#include "Table.h"
#include "TableViews.h"
#include "WindowTexts.h"

#include "NumberFormat.h"
#include "Window.h"

#include <QItemSelectionModel>

void useNumberTable(Table& table, kit::Window& window)
{
    setTextEditorColumn(table, -2, "WSPEC10.2");
    table.SetRowTitle(-1, "%d");
    table.GetCellView()->setSelectionMode(QAbstractItemView::SingleSelection);
    // The window is the connection's context object, so Qt drops the connection with the window
    // and the captured reference is not used afterwards.
    if (QItemSelectionModel* selection = table.GetCellView()->selectionModel())
        QObject::connect(selection, &QItemSelectionModel::selectionChanged, &window, [&window] { window.UpdateCommandStates(); });
}

int functionRowCount(const Table& table)
{
    // First cells "1", "2.5", "" and "4" give 2: the row below the gap is not counted.
    int rows = 0;
    double value = 0.0;
    while (rows < table.GetRowCount() && kit::readNumber(table.GetCellText(rows, 0), value)) ++rows;
    return rows;
}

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
    // With five rows and no choice the new row gets index 5, after the last one.
    const int at = selected >= 0 ? selected : table.GetRowCount();
    table.GetCellStore()->Insert(at, 1, kDimensionRows);
    QTableView* view = table.GetCellView();
    view->clearSelection();
    // Chosen through the selection itself: the view's selectRow does nothing in a table that
    // chooses one cell at a time.
    if (QItemSelectionModel* selection = view->selectionModel())
        selection->setCurrentIndex(view->model()->index(at, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return at;
}

bool deleteSelectedRow(Table& table)
{
    const int selected = selectedRowOf(table);
    if (selected < 0) return false;
    // The index was read first, so it does not depend on what the commit does to the selection.
    table.CommitEdit();
    table.GetCellView()->clearSelection();
    table.GetCellStore()->Remove(selected, 1, kDimensionRows);
    return true;
}

int insertRowCommand(Table& table, kit::Window& window)
{
    insertRowBeforeSelected(table);
    window.SetModified(1);
    return 1;
}

int deleteRowCommand(Table& table, kit::Window& window)
{
    if (deleteSelectedRow(table)) window.SetModified(1);
    return 1;
}
