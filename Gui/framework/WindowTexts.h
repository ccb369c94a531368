#pragma once
// The texts the windows put into their titles, headers, cells and notices: the unit texts of the
// open study's system of units, the quantity words, placeholder replacement, the text of a status
// code, numbers printed as the windows print them (unset values as empty cells), and the graph
// settings of "PlotSetup"; with them the column helpers of input tables and the drawing of a plot
// window's data.

#include <QString>

#include <string_view>

namespace graph {
class PlotData;
}
class PlotDialog;
class QWidget;
class Table;
class kColumnGroupItem;

// The open study's discharge unit text: "EnglishQ" / "OtherQ" (English when the study's system of
// units is 1); the distance unit text is distanceUnitsText of the report filling.
QString dischargeUnitText();
// Discharge (true) or stage: its unit text, and its word ("DischargeWord" / "StageWord").
QString unitTextOf(bool discharge);
QString quantityWordOf(bool discharge);
// The text with the first occurrence of the placeholder replaced (nothing when it is not there).
QString replaceFirst(QString text, const QString& placeholder, const QString& replacement);
// A title with "%Units%" and then "%Stage%" replaced by the unit text and the word.
QString titleWithUnits(const QString& title, bool discharge);
// The beep, then the text in a notice with OK alone over the window: how the editors refuse.
void beepAndTell(QWidget* over, const QString& text);
// The text of a status code of the study model.
QString statusCodeMessage(int code);
// Model text (UTF-8) as window text.
QString toQt(std::string_view text);
// A number with a printf format ("%.3f"), empty when it is unset (-901).
QString printedOrEmpty(const char* format, double value);
// A number in a format of "NumberFormats" ("10", "10.2", "10.3").
QString formattedNumber(const QString& formatName, double value);
// The entry of "PlotSetup" as settings of the graph data ("XTitle", "YTitle" ...).
void applyPlotSetup(graph::PlotData& data, const QString& entry);
// Makes the column of an input table editable through a text cell editor whose input format is
// the text of the message (a filter spec such as "WSPEC10.2").
void setTextEditorColumn(Table& table, int column, const QString& formatMessage);
// A table cell read as a number: -901 when it is empty or not a number.
double cellNumber(const Table& table, int row, int column);
// Whether the error-limit curves of a function can be shown: 0, or 53 (no uncertainty, the curves
// are the values themselves); any other code is told in an error box with the beep (false).
bool errorLimitsShown(int code, QWidget* over);
// Draws the plot window's data on its graph, on the window's own background.
void drawPlotData(PlotDialog& window);
// The level-1 column group of the table that starts at the column, made when there is none; it
// is given the last column.
kColumnGroupItem* levelOneGroupAt(Table& table, int start, int end);
