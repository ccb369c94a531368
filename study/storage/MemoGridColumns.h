#pragma once
// The tables of a function kept in a memo field, read and written column by column.

#include <initializer_list>
#include <vector>

class DbfFieldValue;

// A memo grid as columns of its own row count (missing columns -901).
struct MemoGridColumns {
    int rows = 0;
    int columns = 0;
    std::vector<std::vector<double>> values;
    const double* column(int c) const { return values[static_cast<std::size_t>(c)].data(); }
};

// The first wantedColumns columns of the field's grid; none without a field.
MemoGridColumns readGridColumns(DbfFieldValue* field, int wantedColumns);

// Stores the columns as the field's grid; no rows or a missing column stores an empty grid.
// Nothing without a field.
void writeGridColumns(DbfFieldValue* field, int rows, std::initializer_list<const double*> columns);
