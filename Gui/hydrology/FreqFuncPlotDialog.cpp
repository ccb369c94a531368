/*
 * Draws one frequency function on a normal-probability axis. The function has to be set before
 * Open, which works on the window's own copy: it computes the curve, turns probabilities into axis
 * positions and adds the curve and two limit series before the base class opens the window.
 */
#include "FreqFuncPlotDialog.h"

#include "FrequencyTables.h"

#include "HostWindows.h"
#include "NewWindow.h"
#include "WindowTexts.h"

#include "NormalProbability.h"
#include "Notices.h"
#include "Plot.h"

#include "FrequencyCurve.h"

void FreqFuncPlotDialog::LoadInit(QWidget* form)
{
    PlotDialog::LoadInit(form);
    m_function.reset();
}

void FreqFuncPlotDialog::SetFunction(const FrequencyFunction& function)
{
    m_function = std::make_unique<FrequencyFunction>(function);
}

void FreqFuncPlotDialog::Open()
{
    if (!m_function) {
        kit::beep();
        DeferDelete();
        return;
    }
    FrequencyFunction& function = *m_function;
    const bool analytical = function.getFunctionType() == FrequencyFunction::kAnalytical;
    const bool discharge = analytical || function.getDataType() == FrequencyFunction::kDischarge;
    replaceFunctionPlaceholders(FindItem("Header"), function, true, discharge);

    graph::PlotData& plot = GetData();
    // The setup comes first, since the y title is read back from the plot's settings and rewritten
    // with units.
    applyPlotSetup(plot, analytical ? "FreqFuncPlot" : "FreqFuncPlotGraphical");
    plot.SetSetting("YTitle", titleWithUnits(plot.Setting("YTitle"), discharge));
    plot.SetXLabels(graph::normalProbabilityLabels());

    // The x values are appended below, so leftovers from an earlier opening would misalign the
    // series. If the computation fails, the plot opens without curves.
    plot.x().clear();
    plot.ClearSeries();
    int rows = 0;
    std::array<const double*, 6> columns{};
    if (computeFrequencyCurve(function, rows, columns)) {
        std::vector<double> curve, first, last;
        // Column 0 holds the probabilities, 1 the curve, 2 and 5 the outer limits. A probability
        // of 0.5 lands at x = 0, 0.01 near 2.33.
        for (int i = 0; i < rows; ++i) {
            // Values go to the graph in single precision, as the graph kit takes them.
            plot.x().push_back(static_cast<float>(graph::upperTailNormalDeviate(columns[0][i])));
            curve.push_back(static_cast<float>(columns[1][i]));
            first.push_back(static_cast<float>(columns[2][i]));
            last.push_back(static_cast<float>(columns[5][i]));
        }
        plot.AddSeries("Computed curve", std::move(curve));
        plot.AddSeries(analytical ? "95% confidence limit" : "-2 SD", std::move(first));
        plot.AddSeries(analytical ? "5% confidence limit" : "+2 SD", std::move(last));
    }
    // Stages can be zero or negative, which a logarithmic axis cannot show.
    plot.SetLogY(discharge);
    drawPlotData(*this);
    PlotDialog::Open();
}

void openFrequencyPlot(const FrequencyFunction& function, kit::Window* over)
{
    openNewWindow<FreqFuncPlotDialog>("FreqFuncPlot", over, [&function](FreqFuncPlotDialog& plot) { plot.SetFunction(function); });
}
