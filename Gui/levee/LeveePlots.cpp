/*
 * Turns the tables of a levee into graph data and shows it. Each Open gives up without a levee,
 * then has PrepareData load the graph's settings and empty it, adds the points, and calls the base
 * Open last, when the data is complete. The x values form one list shared by the series of a
 * graph, so a y value belongs to the x at the same position.
 */
#include "LeveePlots.h"

#include "ErrorLimitCurves.h"

#include "ReportFilling.h"
#include "WindowTexts.h"

#include "Notices.h"
#include "Plot.h"

#include "TextUtil.h"

#include <array>

graph::PlotData& LeveePlot::PrepareData(const char* placeholder, bool xTitle, bool yTitle)
{
    graph::PlotData& plot = GetData();
    // Applied first, because the axis titles that carry the placeholder come from these settings;
    // replacing before would be overwritten.
    applyPlotSetup(plot, GetTag());
    const QString units = distanceUnitsText();
    if (xTitle) plot.SetSetting("XTitle", replaceFirst(plot.Setting("XTitle"), placeholder, units));
    if (yTitle) plot.SetSetting("YTitle", replaceFirst(plot.Setting("YTitle"), placeholder, units));
    // Points are appended later, so values left from an earlier opening would shift the new curve
    // against its x values.
    plot.x().clear();
    plot.ClearSeries();
    return plot;
}

void LeveePlot::DrawTable(int rows, int (Levee::*get)(int, double&, double&) const, const QString& label)
{
    graph::PlotData& plot = GetData();
    std::vector<double> y;
    for (int row = 0; row < rows; ++row) {
        double a = Levee::kUnset;
        double b = Levee::kUnset;
        (Shown().*get)(row, a, b);
        // Values go to the graph in single precision, as the graph kit takes them.
        plot.x().push_back(static_cast<float>(a));
        y.push_back(static_cast<float>(b));
    }
    plot.AddSeries(label, std::move(y));
    drawPlotData(*this);
}

void GeoTechnicalPlot::Open()
{
    if (!HasShown()) return;
    const Levee& levee = Shown();
    graph::PlotData& plot = PrepareData("%units%", true, false);
    const int rows = levee.getGeotechRowCount();
    std::vector<double> y;
    auto point = [&](double x, double value) {
        plot.x().push_back(static_cast<float>(x));
        y.push_back(static_cast<float>(value));
    };
    double first = Levee::kUnset;
    double last = Levee::kUnset;
    double probability = Levee::kUnset;
    // Rows below the count are the levee's own: none is refused.
    if (rows > 0) static_cast<void>(levee.getGeotechRow(0, first, probability));
    // Starts the curve at probability 0 on the first elevation. Rows (100, 0.2) and (105, 0.6)
    // with a top of 110 give (100, 0), (100, 0.2), (105, 0.6), (105, 1), (110, 1): upright steps
    // at both ends, then level at 1 to the top.
    point(first, 0.0);
    for (int row = 0; row < rows; ++row) {
        double elevation = Levee::kUnset;
        static_cast<void>(levee.getGeotechRow(row, elevation, probability));
        point(elevation, probability);
        last = elevation;
    }
    point(last, 1.0);
    // An unset top of levee is drawn where it is kept.
    point(levee.getTopOfLevee(), 1.0);
    plot.AddSeries("Probability of failure", std::move(y));
    drawPlotData(*this);
    PlotDialog::Open();
}

void ExteriorInteriorPlot::Open()
{
    if (!HasShown()) return;
    ReplaceHeaderText("%StudyTitle%", studyTitleText());
    ReplaceHeaderText("%LeveeName%", QString::fromStdString(trimmedTrailingBlanks(Shown().getName())));
    PrepareData("%Units%", true, true);
    DrawTable(Shown().getInteriorExteriorRowCount(), &Levee::getInteriorExteriorRow, QString());
    PlotDialog::Open();
}

void WaveHeightPlot::LoadInit(QWidget* form)
{
    LeveePlot::LoadInit(form);
    // Cleared at each load of the form, so SetLeveeName has to be called after LoadInit and before
    // Open.
    m_name.clear();
}

void WaveHeightPlot::Open()
{
    if (!HasShown()) return;
    ErrorLimitCurves curves;
    // Computed before the header and the graph are touched, so a failure leaves both as they were.
    if (!computeLimitCurves(Shown(), &Levee::computeWaveHeightErrorLimits, *this, curves)) return;
    const int type = Shown().getWaveHeightErrorType();
    ReplaceHeaderText("%StudyTitle%", studyTitleText());
    ReplaceHeaderText("%LeveeName%", m_name);
    if (const QString name = errorTypeName(type); !name.isEmpty() && type != Levee::kUniform)
        ReplaceHeaderText("%ErrorType%", name);

    graph::PlotData& plot = PrepareData("%Units%", true, true);
    plot.x() = curves.values(curves.x);
    const bool deviations = type == 1 || type == 2;
    // Entry 0 names the middle curve and entries 1 to 4 the limits. Set 1, "+2 SD", therefore
    // takes curves.curves[3], and set 4, "-2 SD", takes curves.curves[0]. Type 0 has no limits and
    // draws the single curve "Mode".
    const char* const deviationLabels[5] = {"SD", "+2 SD", "+1 SD", "-1 SD", "-2 SD"};
    const char* const boundLabels[5] = {"Median Height", "5% Limit", "25% Limit", "75% Limit", "95% Limit"};
    plot.AddSeries(type == 0 ? QString("Mode") : QString(deviations ? deviationLabels[0] : boundLabels[0]),
                   curves.values(curves.median));
    // The curves come lowest first; the sets go highest first, as their labels say.
    if (type != 0)
        for (int set = 1; set <= 4; ++set)
            plot.AddSeries(deviations ? deviationLabels[set] : boundLabels[set],
                           curves.values(curves.curves[static_cast<std::size_t>(4 - set)]));
    drawPlotData(*this);
    PlotDialog::Open();
}

void WaveFactorPlot::Open()
{
    if (!HasShown()) return;
    // With both flags false the placeholder is not used; the call is still needed to load the
    // settings and empty the graph.
    PrepareData("%Units%", false, false);
    DrawTable(Shown().getWaveShapeRowCount(), &Levee::getWaveShapeRow, "Overtopping factor");
    PlotDialog::Open();
}

void InteriorStagePlot::Open()
{
    if (!HasShown()) return;
    PrepareData("%Units%", false, true);
    DrawTable(Shown().getWaveInteriorExteriorRowCount(), &Levee::getWaveInteriorExteriorRow, "Interior elevation");
    PlotDialog::Open();
}
