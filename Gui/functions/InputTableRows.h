#pragma once
// The rows of an editor's input table as its row commands use them: the chosen row, an empty row
// inserted before it (after the last row when none is chosen) and chosen, the chosen row deleted.

class Table;
namespace kit {
class Window;
}

// An editor's input table of numbers: every cell edited through a text cell editor with the number
// filter of the message "WSPEC10.2", the rows numbered, one cell chosen at a time, and the window's
// commands asked again whenever the choice changes.
void useNumberTable(Table& table, kit::Window& window);
// The function of the table: the leading run of rows whose first cell reads as a number (the first
// row that is empty there or not a number ends it).
int functionRowCount(const Table& table);
// The row of the first chosen cell, -1 when none is chosen.
int selectedRowOf(const Table& table);
// The edit in progress committed, an empty row put before the chosen row (after the last one
// without a choice) and chosen; its index.
int insertRowBeforeSelected(Table& table);
// The edit in progress committed and the chosen row deleted; false when no row is chosen.
bool deleteSelectedRow(Table& table);
// The row commands of an editor ("editInsertRow", "editDeleteRow" and their like): the row inserted
// or deleted, the window marked changed (deleting only when a row is chosen); the commands' answer.
int insertRowCommand(Table& table, kit::Window& window);
int deleteRowCommand(Table& table, kit::Window& window);
