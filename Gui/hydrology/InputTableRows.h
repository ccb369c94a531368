#pragma once
// The rows of an editor's input table as its row commands use them: the chosen row, an empty row
// inserted before it (after the last row when none is chosen) and chosen, the chosen row deleted.

class Table;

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
