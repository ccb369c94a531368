#pragma once
// The error columns 2 and 3 of a damage table editor's grid, as the chosen error type needs
// them: each hidden (width 0) or shown with its title, a hidden column widened to a multiple of
// the width of column 0 or to a width of its own (a shown column keeps the width it has).

#include <QString>

class Table;

struct ErrorColumn {
    double widthFactor = 0.0;  // 0 (and no width of its own): hidden
    QString title;
    int width = 0;             // above 0: the width it is given in place of the factor's
};

void arrangeErrorColumns(Table& table, const ErrorColumn& second, const ErrorColumn& third);
