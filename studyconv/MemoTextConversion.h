#pragma once
// Memo texts of the older database layout and of the current one.
//
// Older databases keep some function tables as free text: one line per row, the values of a
// row separated by commas, blanks, tabs or vertical bars. The current layout keeps every table
// as a grid text: the values of a row separated by a tab and a blank, each row ended by CR LF.

class MemoGridText;

// Reads an old table text into the grid, row after row (row r, column c at r * columns + c),
// and answers the grid's values (owned by the grid; null when it holds none). rows receives
// the rows read, columns the grid's columns: the most fields of a line that ends with a line
// end (a last line without one is read but does not widen the grid). Empty lines are skipped;
// a line that yields no field is no row. A field reads as its longest leading decimal number,
// 0 when it has none. A null text gives no values, 0 rows and 0 columns. Never fails.
const double* stringToMemoData(MemoGridText& grid, const char* text, int& rows, int& columns);

// The grid text of a table given as n values per column; kept by the grid and answered.
// n = 0 gives an empty text.
const char* columnsToMemoText6(MemoGridText& grid, int n, const double* c1, const double* c2, const double* c3,
                               const double* c4, const double* c5, const double* c6);
const char* columnsToMemoText4(MemoGridText& grid, int n, const double* c1, const double* c2, const double* c3,
                               const double* c4);
const char* columnsToMemoText3(MemoGridText& grid, int n, const double* c1, const double* c2, const double* c3);
const char* columnsToMemoText2(MemoGridText& grid, int n, const double* c1, const double* c2);
