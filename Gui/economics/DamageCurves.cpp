/*
 * Turns a damage table with uncertainty into plot series and report rows. computeDamageCurves
 * fills a DamageCurves or tells the user why it cannot; the drawing and row-filling functions read
 * that structure unchecked, so they need its answer of 0 first. The report keeps the stored order
 * of the limit curves, and the plot reverses it.
 */
#include "DamageCurves.h"

#include "HostWindows.h"
#include "Messages.h"
#include "ReportFilling.h"
#include "ResultWindowBases.h"
#include "Table.h"
#include "WindowTexts.h"
#include "kColumnGroup.h"

#include "Plot.h"

#include "StatusCodes.h"
#include "UncertainPairedData.h"

#include <QChart>

int computeDamageCurves(const UncertainPairedData& table, DamageCurves& curves, QWidget* over)
{
    // The computations offer no uniform distribution: told in the user's terms, not the model's.
    if (table.getErrorType() == 4) {
        showMessageBox(over, "ZEB Notice", messageText("DamageCurvesUniform"));
        return kStatusNotAppropriate;
    }
    const int rc = table.computeErrorLimitCurves(curves.count, curves.x, curves.damage, curves.limits);
    // A table without uncertainty is no failure: its curves are filled as well, so callers see 0
    // and go on.
    if (rc == 0 || rc == kStatusNoUncertainty) return 0;
    showMessageBox(over, "ZEB Notice", messageText("DamageCurvesFailed", {statusCodeMessage(rc)}));
    return rc;
}

// The order has to match the series in drawDamageCurves. The 5% limit is exceeded least often, so
// it is the highest curve and comes first.
std::array<QString, 5> damageLegends(int type, const QString& boundedMedianName)
{
    if (type == 1 || type == 2) return {"Median Damage", "+2 SD", "+1 SD", "-1 SD", "-2 SD"};
    if (type == 3 || type == 4) return {boundedMedianName, "5% Limit", "25% Limit", "75% Limit", "95% Limit"};
    return {"Mode", {}, {}, {}, {}};
}

void drawDamageCurves(PlotDialog& window, const DamageCurves& curves, const std::array<QString, 5>& legends)
{
    auto widened = [](const std::vector<float>& values) { return std::vector<double>(values.begin(), values.end()); };
    graph::PlotData& data = window.GetData();
    data.x() = widened(curves.x);
    data.ClearSeries();
    data.AddSeries(legends[0], widened(curves.damage));
    // Series 1 takes limits[3], the highest curve, and series 4 takes limits[0], the lowest.
    for (std::size_t series = 1; series <= 4; ++series) data.AddSeries(legends[series], widened(curves.limits[4 - series]));
    if (graph::Plot* plot = window.GetPlot()) {
        plot->SetData(data);
        plot->setBackgroundBrush(window.palette().window());
        plot->chart()->setBackgroundBrush(window.palette().window());
    }
}

void replaceInCurvesTitle(Table& table, const QString& placeholder, const QString& text)
{
    if (kColumnGroup* groups = table.GetColumnGroups())
        if (kColumnGroupItem* group = groups->FindGroup(2, 1))
            group->SetTitle(replaceFirst(qtText(group->GetTitleString()), placeholder, text));
}

// Each format is given one value, so it must hold exactly one floating-point conversion. The
// vectors need at least count values each.
void fillDamageCurveRows(Table& table, const DamageCurves& curves, const char* xFormat, const char* valueFormat)
{
    table.SetRowCount(curves.count);
    for (int row = 0; row < curves.count; ++row) {
        const auto i = static_cast<std::size_t>(row);
        table.SetCellText(row, 0, QString::asprintf(xFormat, curves.x[i]));
        table.SetCellText(row, 1, QString::asprintf(valueFormat, curves.damage[i]));
        for (std::size_t curve = 0; curve < 4; ++curve)
            table.SetCellText(row, 2 + static_cast<int>(curve), QString::asprintf(valueFormat, curves.limits[curve][i]));
    }
}
