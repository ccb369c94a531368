/*
 * Supplies the windows with unit texts, quantity words, formatted numbers and status messages, and
 * with small helpers for tables and plots. The unit texts are looked up from the open study at
 * each call, so they follow a change of study but are not updated in titles already built. Unset
 * values and unreadable cells are both expressed by the unset value, which lets cell text and
 * model numbers be converted either way.
 */
#include "WindowTexts.h"

#include "HostWindows.h"
#include "Messages.h"
#include "ReportFilling.h"
#include "ResultWindowBases.h"

#include "Table.h"
#include "kColumnGroup.h"

#include "KitFailure.h"
#include "Notices.h"
#include "NumberFormat.h"
#include "Plot.h"
#include "Resources.h"

#include "StatusCodes.h"
#include "Study.h"
#include "StudyParameters.h"
#include "UnsetValue.h"

#include <QJsonObject>

namespace {

// With no open study, or one without parameters, the answer is false and the non-English texts are
// used.
bool studyIsEnglish()
{
    Study* study = getStudy();
    return study && study->mp_studyParameters && study->mp_studyParameters->getSystemUnits() == 1;
}

} // namespace

QString dischargeUnitText() { return messageText(studyIsEnglish() ? "EnglishQ" : "OtherQ"); }

QString unitTextOf(bool discharge) { return discharge ? dischargeUnitText() : distanceUnitsText(); }

QString quantityWordOf(bool discharge) { return messageText(discharge ? "DischargeWord" : "StageWord"); }

QString replaceFirst(QString text, const QString& placeholder, const QString& replacement)
{
    const int at = text.indexOf(placeholder);
    if (at >= 0) text.replace(at, placeholder.size(), replacement);
    return text;
}

QString titleWithUnits(const QString& title, bool discharge)
{
    // Each placeholder is replaced once; a second "%Units%" in the same title would stay as it is.
    return replaceFirst(replaceFirst(title, "%Units%", unitTextOf(discharge)), "%Stage%", quantityWordOf(discharge));
}

void beepAndTell(QWidget* over, const QString& text)
{
    kit::beep();
    askUser(over, text, 0, 0);
}

QString statusCodeMessage(int code) { return toQt(statusCodeText(code)); }

// The size is passed along because a string_view need not end in a null character.
QString toQt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString printedOrEmpty(const char* format, double value)
{
    if (isMissing(value)) return {};
    return QString::asprintf(format, value);
}

QString formattedNumber(const QString& formatName, double value)
{
    try {
        return kit::NumberFormat::fromResource(formatName).format(value);
    } catch (const kit::Failure&) {
        // A format that cannot be had from the resources falls back to two decimals, so 3.14159 is
        // shown as "3.14" and the failure does not reach the window.
        return QString::number(value, 'f', 2);
    }
}

void applyPlotSetup(graph::PlotData& data, const QString& entry)
{
    if (!kit::hasDictionary("PlotSetup")) return;
    const QJsonObject settings = kit::dictionary("PlotSetup").value(entry).toObject();
    // Entries that are not strings are skipped, and a missing entry gives an empty object and so
    // no settings.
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
    // The row is tested first, so a row past the end is never asked for its text. The unset value
    // is returned explicitly, whatever a failed read left in value.
    if (row >= table.GetRowCount() || !kit::readNumber(table.GetCellText(row, column), value)) return kUnsetValue;
    return value;
}

bool errorLimitsShown(int code, QWidget* over)
{
    if (code == 0 || code == kStatusNoUncertainty) return true;
    kit::beep();
    showMessageBox(over, "ZEB Error", statusCodeMessage(code));
    return false;
}

void drawPlotData(PlotDialog& window)
{
    graph::Plot* plot = window.GetPlot();
    if (!plot) return;
    plot->SetData(window.GetData());
    // The view and the chart inside it paint separate backgrounds, so both are given the window's
    // brush.
    plot->setBackgroundBrush(window.palette().window());
    plot->chart()->setBackgroundBrush(window.palette().window());
}

// Only the level and the start column identify a group. With a level-1 group over columns 3 to 5,
// a call with 3 and 7 widens that group to 7, while a call with 4 and 7 adds a new one.
kColumnGroupItem* levelOneGroupAt(Table& table, int start, int end)
{
    if (kColumnGroup* groups = table.GetColumnGroups())
        for (int i = 0; i < groups->GetCount(); ++i)
            if (kColumnGroupItem* group = groups->GetItem(i); group && group->Level == 1 && group->Start == start) {
                group->End = end;
                return group;
            }
    auto* group = new kColumnGroupItem(start, end, 1);
    table.AddColumnGroup(group);
    return group;
}
