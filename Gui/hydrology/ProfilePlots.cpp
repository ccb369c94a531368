#include "ProfilePlots.h"

#include "HydrologyTexts.h"
#include "NewWindow.h"
#include "ProfileReports.h"

#include "ReportFilling.h"

#include "Notices.h"
#include "Plot.h"

#include "TextUtil.h"

#include <array>

template <class Window>
void replaceSelectionPlaceholders(Window& window, const SelectionNames& names)
{
    window.ReplaceHeaderText("%StudyTitle%", studyTitleText());
    window.ReplaceHeaderText("%PlanName%", names.plan);
    window.ReplaceHeaderText("%StreamName%", names.stream);
    window.ReplaceHeaderText("%ReachName%", names.reach);
    window.ReplaceHeaderText("%Year%", names.year);
}

template void replaceSelectionPlaceholders(PlotDialog&, const SelectionNames&);
template void replaceSelectionPlaceholders(ReportDialog&, const SelectionNames&);

// ---- Profiles ---------------------------------------------------------------------------------------

void WaterSurfaceProfilesPlot::LoadInit(QWidget* form)
{
    PlotDialog::LoadInit(form);
    m_names = {};
    m_set.reset();
}

void WaterSurfaceProfilesPlot::SetProfiles(const Wsp& set, const SelectionNames& names)
{
    m_set = std::make_unique<Wsp>(set);
    m_names = names;
}

void WaterSurfaceProfilesPlot::Open()
{
    if (!m_set) {
        kit::beep();
        DeferDelete();
        return;
    }
    const Wsp& set = *m_set;
    replaceSelectionPlaceholders<PlotDialog>(*this, m_names);
    ReplaceHeaderText("%WSPName%", QString::fromStdString(trimmedTrailingBlanks(set.getName())));

    graph::PlotData& data = GetData();
    applyPlotSetup(data, "WaterSurfaceProfilesPlot");
    data.SetSetting("YTitle", replaceFirst(data.Setting("YTitle"), "%Units%", distanceUnitsText()));
    data.x().clear();
    data.ClearSeries();
    const int sections = set.getNumSections();
    const int profiles = set.getNumProfiles();
    std::vector<double> invert;
    std::vector<std::vector<double>> stages(static_cast<std::size_t>(profiles));
    for (int s = 0; s < sections; ++s) {
        // Values go to the graph in single precision, as the graph kit takes them.
        const double station = set.stationAt(s);
        data.x().push_back(static_cast<float>(station));
        double value = -901.0;
        set.getInvertAtStation(station, value);
        invert.push_back(static_cast<float>(value));
        for (int k = 0; k < profiles; ++k) {
            double stage = -901.0;
            double flow = -901.0;
            if (set.getDataType() == 1) set.getStageAndDischarge(s, k, stage, flow);
            else set.getStage(s, k, stage);
            stages[static_cast<std::size_t>(k)].push_back(static_cast<float>(stage));
        }
    }
    data.AddSeries("Invert Stage", std::move(invert));
    for (int k = 0; k < profiles; ++k)
        data.AddSeries(ErrorConfirm::FormatValue(set.probabilities().getProbability(k)) + " Event",
                       std::move(stages[static_cast<std::size_t>(k)]));
    drawPlotData(*this);
    PlotDialog::Open();
}

// ---- Stage-discharge ------------------------------------------------------------------------------------

void RatingCurvePlot::LoadInit(QWidget* form)
{
    PlotDialog::LoadInit(form);
    m_names = {};
    m_function.reset();
}

void RatingCurvePlot::SetFunction(const RatingCurve& function, const SelectionNames& names)
{
    m_function = std::make_unique<RatingCurve>(function);
    m_names = names;
}

void RatingCurvePlot::Open()
{
    if (!m_function) {
        kit::beep();
        DeferDelete();
        return;
    }
    RatingCurve& function = *m_function;
    int count = 0;
    const float* flow = nullptr;
    const float* median = nullptr;
    std::array<const float*, 4> limits{};
    const int rc = function.computeErrorLimitCurves(count, flow, median, limits[0], limits[1], limits[2], limits[3]);
    if (!errorLimitsShown(rc, parentWidget())) {
        DeferDelete();
        return;
    }
    const int type = function.getErrorType();
    replaceSelectionPlaceholders<PlotDialog>(*this, m_names);
    ReplaceHeaderText("%RatingCurveName%", QString::fromStdString(trimmedTrailingBlanks(function.getName())));
    if (const QString name = errorTypeName(type); !name.isEmpty()) ReplaceHeaderText("%ErrorType%", name);

    graph::PlotData& data = GetData();
    applyPlotSetup(data, "RatingCurvePlot");
    data.SetSetting("YTitle", replaceFirst(data.Setting("YTitle"), "%Units%", distanceUnitsText()));
    data.SetSetting("XTitle", replaceFirst(data.Setting("XTitle"), "%Units%", dischargeUnitText()));
    data.x().clear();
    data.ClearSeries();
    auto series = [count](const float* values) {
        std::vector<double> y;
        for (int i = 0; i < count && values; ++i) y.push_back(values[i]);
        return y;
    };
    data.x() = series(flow);
    const bool deviations = type == 1 || type == 2;
    const char* const deviationLabels[5] = {"Median Stage", "+2 SD", "+1 SD", "-1 SD", "-2 SD"};
    const char* const boundLabels[5] = {"Median Stage", "0.05", "0.25", "0.75", "0.95"};
    auto label = [&](int set) { return type == 0 ? QString() : QString(deviations ? deviationLabels[set] : boundLabels[set]); };
    data.AddSeries(label(0), series(median));
    // The curves come lowest first; the sets go highest first, as their labels say.
    if (type != 0)
        for (int set = 1; set <= 4; ++set) data.AddSeries(label(set), series(limits[static_cast<std::size_t>(4 - set)]));
    drawPlotData(*this);
    PlotDialog::Open();
}

void openProfilePlot(const Wsp& set, const SelectionNames& names, kit::Window* over)
{
    openNewWindow<WaterSurfaceProfilesPlot>("WaterSurfaceProfilesPlot", over,
                                            [&](WaterSurfaceProfilesPlot& plot) { plot.SetProfiles(set, names); });
}

void openRatingCurvePlot(const RatingCurve& function, const SelectionNames& names, kit::Window* over)
{
    openNewWindow<RatingCurvePlot>("RatingCurvePlot", over,
                                   [&](RatingCurvePlot& plot) { plot.SetFunction(function, names); });
}
