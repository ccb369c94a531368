#include "DepthDamagePlots.h"

#include "DamageCurves.h"
#include "HydrologyTexts.h"
#include "ReportFilling.h"
#include "Table.h"

#include "kColumnGroup.h"
#include "Plot.h"

#include "UncertainPairedData.h"

namespace {

QString namePlaceholder(bool direct) { return direct ? "%DepthDirectDollarName%" : "%DepthPercentName%"; }

// The curves of the window's table with its error type, the header's study and name placeholders
// replaced; false (the window released unopened) when there is nothing to show.
template <class Window>
bool takeCurves(Window& window, const UncertainPairedData* table, const QString& name, bool direct,
                DamageCurves& curves, int& type)
{
    if (!table || computeDamageCurves(*table, curves, &window) != 0) {
        window.DeferDelete();
        return false;
    }
    type = table->getErrorType();
    window.ReplaceHeaderText("%StudyTitle%", studyTitleText());
    window.ReplaceHeaderText(namePlaceholder(direct), name);
    return true;
}

} // namespace

// ---- Plots ---------------------------------------------------------------------------------------------

void DepthDamagePlot::LoadInit(QWidget* form)
{
    PlotDialog::LoadInit(form);
    Forget();
}

void DepthDamagePlot::Open()
{
    const bool direct = DirectDollar();
    DamageCurves curves;
    int type = 0;
    const bool shown = takeCurves(*this, m_table, m_name, direct, curves, type);
    // The table is the opener's: it is not read after this.
    m_table = nullptr;
    if (!shown) return;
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
    const bool direct = DirectDollar();
    DamageCurves curves;
    int type = 0;
    const bool shown = takeCurves(*this, m_table, m_name, direct, curves, type);
    // The table is the opener's: it is not read after this.
    m_table = nullptr;
    if (!shown) return;
    Table* table = GetTable();
    if (kColumnGroup* groups = table->GetColumnGroups())
        if (kColumnGroupItem* group = groups->FindGroup(2, 1))
            group->SetTitle(replaceFirst(qtText(group->GetTitleString()), "%ErrorType%", damageErrorTypeName(type)));
    replaceColumnTitle(*table, 0, "%Distance%", distanceUnitsText());
    if (direct) replaceColumnTitle(*table, 1, "%Units%", monetaryUnitsText());
    fillDamageCurveRows(*table, curves, direct ? "%10.2f" : "%12.3f", direct ? "%10.1f" : "%12.2f");
    ReportDialog::Open();
}
