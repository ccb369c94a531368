/*
 * Fills and opens the plot and the report of one depth-damage table. The table and name have to be
 * handed over after LoadInit, which clears both, and before Open. There TakeCurves computes the
 * curves and fills the header, and the rest follows only if it answers true. DirectDollar chooses
 * between the dollar and percent wording, units and formats.
 */
#include "DepthDamagePlots.h"

#include "DamageCurves.h"

#include "ReportFilling.h"
#include "Table.h"
#include "WindowTexts.h"

#include "Plot.h"

#include "UncertainPairedData.h"

namespace {

QString namePlaceholder(bool direct) { return direct ? "%DepthDirectDollarName%" : "%DepthPercentName%"; }

} // namespace

template <class Window>
bool DepthDamageSource::TakeCurves(Window& window, DamageCurves& curves, int& type)
{
    // The member is emptied before anything can fail, so no path keeps the pointer, and opening
    // again needs a new table.
    const UncertainPairedData* table = m_table;
    m_table = nullptr;
    if (!table || computeDamageCurves(*table, curves, &window) != 0) {
        // Deferred because the window's own Open is still running.
        window.DeferDelete();
        return false;
    }
    type = table->getErrorType();
    window.ReplaceHeaderText("%StudyTitle%", studyTitleText());
    window.ReplaceHeaderText(namePlaceholder(DirectDollar()), m_name);
    return true;
}

// ---- Plots ---------------------------------------------------------------------------------------------

void DepthDamagePlot::LoadInit(QWidget* form)
{
    PlotDialog::LoadInit(form);
    Forget();
}

void DepthDamagePlot::Open()
{
    DamageCurves curves;
    int type = 0;
    if (!TakeCurves(*this, curves, type)) return;
    const bool direct = DirectDollar();
    ReplaceHeaderText("%ErrorType%", direct && type == 2 ? QString("Log Norma") : errorTypeName(type));

    graph::PlotData& plot = GetData();
    // Comes before the title replacements, which work on the titles this setup puts in place.
    applyPlotSetup(plot, direct ? "DepthDirectDollarPlot" : "DepthPercentPlot");
    plot.SetSetting("XTitle", replaceFirst(plot.Setting("XTitle"), "%Distance%", distanceUnitsText()));
    if (direct) plot.SetSetting("YTitle", replaceFirst(plot.Setting("YTitle"), "%Units%", monetaryUnitsText()));
    drawDamageCurves(*this, curves, damageLegends(type, direct ? "Median Height" : "Median Damage"));
    PlotDialog::Open();
}

// ---- Reports -------------------------------------------------------------------------------------------

void DepthDamageReport::LoadInit(QWidget* form)
{
    ReportDialog::LoadInit(form);
    Forget();
}

void DepthDamageReport::Open()
{
    DamageCurves curves;
    int type = 0;
    if (!TakeCurves(*this, curves, type)) return;
    const bool direct = DirectDollar();
    Table* table = GetTable();
    replaceInCurvesTitle(*table, "%ErrorType%", errorTypeName(type));
    replaceColumnTitle(*table, 0, "%Distance%", distanceUnitsText());
    if (direct) replaceColumnTitle(*table, 1, "%Units%", monetaryUnitsText());
    // A depth of 2.5 prints as 2.50 in the dollar report and 2.500 in the percent report.
    fillDamageCurveRows(*table, curves, direct ? "%10.2f" : "%12.3f", direct ? "%10.1f" : "%12.2f");
    ReportDialog::Open();
}
