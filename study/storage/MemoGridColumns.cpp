/*
 * Moves tables between a memo field and separate column arrays, padding what is read and storing
 * nothing partial.
 */
#include "MemoGridColumns.h"

#include "DbfFieldValue.h"

#include <algorithm>

MemoGridColumns readGridColumns(DbfFieldValue* field, int wantedColumns)
{
    MemoGridColumns grid;
    if (!field) return grid;
    field->getGridWithSize(grid.rows, grid.columns);
    grid.rows = std::max(grid.rows, 0);
    for (int c = 0; c < wantedColumns; ++c) {
        std::vector<double> column;
        if (c < grid.columns) column = field->getGridColumn(c);
        // A column the field lacks starts empty, so with 3 rows it becomes three -901 values;
        // grid.columns still tells how many were stored.
        column.resize(static_cast<std::size_t>(grid.rows), -901.0);
        grid.values.push_back(std::move(column));
    }
    return grid;
}

void writeGridColumns(DbfFieldValue* field, int rows, std::initializer_list<const double*> columns)
{
    if (!field) return;
    bool complete = rows > 0;
    for (const double* c : columns) complete = complete && c != nullptr;
    if (complete)
        field->setGridFromColumns(rows, columns);
    else
        field->setGridByRows(nullptr, 0, 0);
}
