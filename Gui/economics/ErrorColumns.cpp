/*
 * Lays out grid columns 2 and 3 from two descriptions, hiding or showing each on its own.
 */
#include "ErrorColumns.h"

#include "Table.h"

void arrangeErrorColumns(Table& table, const ErrorColumn& second, const ErrorColumn& third)
{
    // Widths are computed as doubles and cut to whole units.
    const double w = table.GetColumnWidth(0);
    int column = 2;
    for (const ErrorColumn* layout : {&second, &third}) {
        if (layout->widthFactor <= 0.0 && layout->width <= 0) {
            table.SetColumnWidth(column, 0);
        } else {
            // A width of its own wins over the factor; otherwise 75 units in column 0 and a factor
            // of 1.5 give 112.
            if (table.GetColumnWidth(column) == 0)
                table.SetColumnWidth(column, layout->width > 0 ? layout->width : static_cast<int>(layout->widthFactor * w));
            table.SetColumnTitle(column, layout->title);
        }
        ++column;
    }
}
