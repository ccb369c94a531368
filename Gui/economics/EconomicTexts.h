#pragma once
// Texts and cells as the economic editors show and read them: numbers printed with a printf
// format (unset values as empty texts), placeholders replaced once, the graph settings of
// "PlotSetup", and the number cells of an input table.

#include <QString>

namespace graph {
class PlotData;
}
class Table;

// The text with the first occurrence of the placeholder replaced (nothing when it is not there).
QString replaceFirst(QString text, const QString& placeholder, const QString& replacement);
// A number with a printf format ("%.3f"), empty when it is unset (-901).
QString printedOrEmpty(const char* format, double value);
// The entry of "PlotSetup" as settings of the graph data ("XTitle", "YTitle" ...).
void applyPlotSetup(graph::PlotData& data, const QString& entry);
// Makes the column of an input table editable through a text cell editor whose input format is
// the text of the message (a filter spec such as "WSPEC10.2").
void setTextEditorColumn(Table& table, int column, const QString& formatMessage);
// A table cell read as a number: -901 when it is empty or not a number.
double cellNumber(const Table& table, int row, int column);
