#include "DepthDamagePlots.h"

#include "DamageCurves.h"
#include "HydrologyTexts.h"
#include "ReportFilling.h"
#include "Table.h"

#include "Plot.h"

#include "UncertainPairedData.h"

namespace {

QString namePlaceholder(bool direct) { return direct ? "%DepthDirectDollarName%" : "%DepthPercentName%"; }

} // namespace

template <class Window>
bool DepthDamageSource::TakeCurves(Window& window, DamageCurves& curves, int& type)
{
    const UncertainPairedData* table = m_table;
    m_table = nullptr;
    if (!table || computeDamageCurves(*table, curves, &window) != 0) {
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
    ReplaceHeaderText("%ErrorType%", direct && type == 2 ? QString("Log Norma") : damageErrorTypeName(type));

    graph::PlotData& data = GetData();
    applyPlotSetup(data, direct ? "DepthDirectDollarPlot" : "DepthPercentPlot");
    data.SetSetting("XTitle", replaceFirst(data.Setting("XTitle"), "%Distance%", distanceUnitsText()));
    if (direct) data.SetSetting("YTitle", replaceFirst(data.Setting("YTitle"), "%Units%", monetaryUnitsText()));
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
    replaceInCurvesTitle(*table, "%ErrorType%", damageErrorTypeName(type));
    replaceColumnTitle(*table, 0, "%Distance%", distanceUnitsText());
    if (direct) replaceColumnTitle(*table, 1, "%Units%", monetaryUnitsText());
    fillDamageCurveRows(*table, curves, direct ? "%10.2f" : "%12.3f", direct ? "%10.1f" : "%12.2f");
    ReportDialog::Open();
}
