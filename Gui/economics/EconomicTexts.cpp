/*
 * Small helpers between the economic editors and their texts, graph settings and table cells. The
 * unset value links two of them: printing turns it into an empty text, and reading a cell that
 * gives no number returns it.
 */
#include "EconomicTexts.h"

#include "Messages.h"
#include "Table.h"

#include "NumberFormat.h"
#include "Plot.h"
#include "Resources.h"

#include "UnsetValue.h"

#include <QJsonObject>

QString replaceFirst(QString text, const QString& placeholder, const QString& replacement)
{
    const int at = text.indexOf(placeholder);
    if (at >= 0) text.replace(at, placeholder.size(), replacement);
    return text;
}

QString printedOrEmpty(const char* format, double value)
{
    if (isMissing(value)) return {};
    return QString::asprintf(format, value);
}

void applyPlotSetup(graph::PlotData& data, const QString& entry)
{
    if (!kit::hasDictionary("PlotSetup")) return;
    const QJsonObject settings = kit::dictionary("PlotSetup").value(entry).toObject();
    // Values that are not JSON strings are passed over, so a number in the entry sets nothing.
    for (auto it = settings.begin(); it != settings.end(); ++it)
        if (it.value().isString()) data.SetSetting(it.key(), it.value().toString());
}

void setTextEditorColumn(Table& table, int column, const QString& formatMessage)
{
    TableTextEditor* editor = newTableTextEditor(table);
    editor->SetFilterSpec(messageText(formatMessage));
    table.SetColumnEditor(column, editor);
    table.SetColumnReadOnly(column, 0);
}

double cellNumber(const Table& table, int row, int column)
{
    double value = kUnsetValue;
    // The row is compared first, so a row past the end never reaches GetCellText.
    if (row >= table.GetRowCount() || !kit::readNumber(table.GetCellText(row, column), value)) return kUnsetValue;
    return value;
}
