/*
 * Draws a profile set or a stage-discharge function into a plot window. Each Open follows the same
 * order: header placeholders, plot setup, axis titles, x values, series, drawing, then the base
 * class's Open. Nothing is drawn unless SetShown has supplied the data first, which the two open
 * functions do in the callback they pass to openNewWindow. The placeholder helpers are templates
 * because report windows use them as well as plots.
 */
#include "ProfilePlots.h"

#include "ProfileReports.h"

#include "ErrorLimitCurves.h"

#include "NewWindow.h"
#include "ReportFilling.h"
#include "WindowTexts.h"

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

// The header only declares these templates and their bodies are here, so each window type in use
// needs an explicit instantiation. Another type would fail at link time without its own line.
template void replaceSelectionPlaceholders(PlotDialog&, const SelectionNames&);
template void replaceSelectionPlaceholders(ReportDialog&, const SelectionNames&);

template <class Window>
void replaceRatingCurvePlaceholders(Window& window, const RatingCurve& function, const SelectionNames& names)
{
    replaceSelectionPlaceholders(window, names);
    window.ReplaceHeaderText("%RatingCurveName%", QString::fromStdString(trimmedTrailingBlanks(function.getName())));
    // For a uniform error, or a type without a name, the placeholder stays in the header
    // untouched.
    if (function.getErrorType() != RatingCurve::kUniform)
        if (const QString name = errorTypeName(function.getErrorType()); !name.isEmpty())
            window.ReplaceHeaderText("%ErrorType%", name);
}

template void replaceRatingCurvePlaceholders(PlotDialog&, const RatingCurve&, const SelectionNames&);
template void replaceRatingCurvePlaceholders(ReportDialog&, const RatingCurve&, const SelectionNames&);

// ---- Profiles ---------------------------------------------------------------------------------------

void WaterSurfaceProfilesPlot::Open()
{
    if (!HasShown()) return;
    const Wsp& set = Shown();
    replaceSelectionPlaceholders<PlotDialog>(*this, Names());
    ReplaceHeaderText("%WSPName%", QString::fromStdString(trimmedTrailingBlanks(set.getName())));

    graph::PlotData& plot = GetData();
    // The setup comes before the title is read back, since "%Units%" is replaced in whatever title
    // is set at that point.
    applyPlotSetup(plot, "WaterSurfaceProfilesPlot");
    plot.SetSetting("YTitle", replaceFirst(plot.Setting("YTitle"), "%Units%", distanceUnitsText()));
    // Old x values and series are dropped first, so the loops below append to an empty plot.
    plot.x().clear();
    plot.ClearSeries();
    const int sections = set.getNumSections();
    const int profiles = set.getNumProfiles();
    std::vector<double> invert;
    // One list per profile, filled station by station. Every list gets a value at each station, so
    // all curves stay as long as the x values and point i of each belongs to station i.
    std::vector<std::vector<double>> stages(static_cast<std::size_t>(profiles));
    for (int s = 0; s < sections; ++s) {
        // Values go to the graph in single precision, as the graph kit takes them.
        const double station = set.stationAt(s);
        plot.x().push_back(static_cast<float>(station));
        // Preset to -901, the missing value, so a failed lookup still leaves something to append.
        // Skipping the point instead would shift all later ones to the wrong station.
        double value = -901.0;
        // A station without an invert keeps the missing value.
        static_cast<void>(set.getInvertAtStation(station, value));
        invert.push_back(static_cast<float>(value));
        for (int k = 0; k < profiles; ++k) {
            double stage = -901.0;
            // Needed only as an output argument for data type 1, where stage and discharge are
            // read together. The flow itself is not plotted.
            double flow = -901.0;
            // Sections and profiles below the counts are the set's own; a stage not given stays missing.
            if (set.getDataType() == 1) static_cast<void>(set.getStageAndDischarge(s, k, stage, flow));
            else static_cast<void>(set.getStage(s, k, stage));
            stages[static_cast<std::size_t>(k)].push_back(static_cast<float>(stage));
        }
    }
    // The lists are moved into the plot, so they must not be read after this point.
    plot.AddSeries("Invert Stage", std::move(invert));
    for (int k = 0; k < profiles; ++k)
        plot.AddSeries(ErrorConfirm::FormatValue(set.probabilities().getProbability(k)) + " Event",
                       std::move(stages[static_cast<std::size_t>(k)]));
    drawPlotData(*this);
    PlotDialog::Open();
}

// ---- Stage-discharge ------------------------------------------------------------------------------------

void RatingCurvePlot::Open()
{
    if (!HasShown()) return;
    ErrorLimitCurves limits;
    // Computed before the header and the plot are touched, so a failure returns with the window
    // unchanged and unopened.
    if (!computeLimitCurves(Shown(), &RatingCurve::computeErrorLimitCurves, *this, limits)) return;
    const int type = Shown().getErrorType();
    replaceRatingCurvePlaceholders<PlotDialog>(*this, Shown(), Names());

    graph::PlotData& plot = GetData();
    applyPlotSetup(plot, "RatingCurvePlot");
    plot.SetSetting("YTitle", replaceFirst(plot.Setting("YTitle"), "%Units%", distanceUnitsText()));
    plot.SetSetting("XTitle", replaceFirst(plot.Setting("XTitle"), "%Units%", dischargeUnitText()));
    plot.x().clear();
    plot.ClearSeries();
    plot.x() = limits.values(limits.x);
    // Types 1 and 2 label the limits as standard deviations, and any other nonzero type uses the
    // bound labels. Type 0 draws the median alone, with an empty label.
    const bool deviations = type == 1 || type == 2;
    const char* const deviationLabels[5] = {"Median Stage", "+2 SD", "+1 SD", "-1 SD", "-2 SD"};
    const char* const boundLabels[5] = {"Median Stage", "0.05", "0.25", "0.75", "0.95"};
    auto label = [&](int set) { return type == 0 ? QString() : QString(deviations ? deviationLabels[set] : boundLabels[set]); };
    // The median is always the first series. For the limits, the index 4 - set reverses the order:
    // set 1, "+2 SD", takes curves[3], the highest, and set 4, "-2 SD", takes curves[0], the
    // lowest.
    plot.AddSeries(label(0), limits.values(limits.median));
    // The curves come lowest first; the sets go highest first, as their labels say.
    if (type != 0)
        for (int set = 1; set <= 4; ++set)
            plot.AddSeries(label(set), limits.values(limits.curves[static_cast<std::size_t>(4 - set)]));
    // Drawing comes after the last series has been added and before the window is shown.
    drawPlotData(*this);
    PlotDialog::Open();
}

void openProfilePlot(const Wsp& set, const SelectionNames& names, kit::Window* over)
{
    // The callback has to supply the data before Open runs, because Open returns at once when
    // nothing has been set.
    openNewWindow<WaterSurfaceProfilesPlot>("WaterSurfaceProfilesPlot", over,
                                            [&](WaterSurfaceProfilesPlot& plot) { plot.SetShown(set, names); });
}

void openRatingCurvePlot(const RatingCurve& function, const SelectionNames& names, kit::Window* over)
{
    // The callback captures the function and the names by reference, so it must run during this
    // call and not be kept.
    openNewWindow<RatingCurvePlot>("RatingCurvePlot", over,
                                   [&](RatingCurvePlot& plot) { plot.SetShown(function, names); });
}
