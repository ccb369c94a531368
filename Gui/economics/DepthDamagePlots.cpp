#include "DepthDamagePlots.h"

#include "DamageCurves.h"
#include "EconomicTexts.h"
#include "ReportFilling.h"
#include "Table.h"

#include "kColumnGroup.h"
#include "Plot.h"

#include "UncertainPairedData.h"

#include <QChart>

namespace {

QString namePlaceholder(bool direct) { return direct ? "%DepthDirectDollarName%" : "%DepthPercentName%"; }

std::vector<double> widened(const std::vector<float>& values) { return {values.begin(), values.end()}; }

} // namespace

// ---- Plots ---------------------------------------------------------------------------------------------

void DepthDamagePlot::LoadInit(QWidget* form)
{
    PlotDialog::LoadInit(form);
    m_name.clear();
    m_table = nullptr;
}

void DepthDamagePlot::Open()
{
    DamageCurves curves;
    if (!m_table || computeDamageCurves(*m_table, curves, this) != 0) {
        m_table = nullptr;
        DeferDelete();
        return;
    }
    const bool direct = DirectDollar();
    const int type = m_table->getErrorType();
    m_table = nullptr;

    ReplaceHeaderText("%StudyTitle%", studyTitleText());
    ReplaceHeaderText(namePlaceholder(direct), m_name);
    ReplaceHeaderText("%ErrorType%", direct && type == 2 ? QString("Log Norma") : damageErrorTypeName(type));

    graph::PlotData& data = GetData();
    applyPlotSetup(data, direct ? "DepthDirectDollarPlot" : "DepthPercentPlot");
    data.SetSetting("XTitle", replaceFirst(data.Setting("XTitle"), "%Distance%", distanceUnitsText()));
    if (direct) data.SetSetting("YTitle", replaceFirst(data.Setting("YTitle"), "%Units%", monetaryUnitsText()));

    QString legends[5];
    if (type == 1 || type == 2) {
        legends[0] = "Median Damage";
        legends[1] = "+2 SD";
        legends[2] = "+1 SD";
        legends[3] = "-1 SD";
        legends[4] = "-2 SD";
    } else if (type == 3 || type == 4) {
        legends[0] = direct ? "Median Height" : "Median Damage";
        legends[1] = "5% Limit";
        legends[2] = "25% Limit";
        legends[3] = "75% Limit";
        legends[4] = "95% Limit";
    } else {
        legends[0] = "Mode";
    }
    data.x() = widened(curves.x);
    data.ClearSeries();
    data.AddSeries(legends[0], widened(curves.damage));
    for (int series = 1; series <= 4; ++series)
        data.AddSeries(legends[series], widened(curves.limits[static_cast<std::size_t>(4 - series)]));
    if (graph::Plot* plot = GetPlot()) {
        plot->SetData(data);
        plot->setBackgroundBrush(palette().window());
        plot->chart()->setBackgroundBrush(palette().window());
    }
    PlotDialog::Open();
}

// ---- Reports -------------------------------------------------------------------------------------------

void DepthDamageReport::LoadInit(QWidget* form)
{
    ReportDialog::LoadInit(form);
    m_name.clear();
    m_table = nullptr;
}

void DepthDamageReport::Open()
{
    DamageCurves curves;
    if (!m_table || computeDamageCurves(*m_table, curves, this) != 0) {
        m_table = nullptr;
        DeferDelete();
        return;
    }
    const bool direct = DirectDollar();
    const int type = m_table->getErrorType();
    m_table = nullptr;

    ReplaceHeaderText("%StudyTitle%", studyTitleText());
    ReplaceHeaderText(namePlaceholder(direct), m_name);
    Table* table = GetTable();
    if (kColumnGroup* groups = table->GetColumnGroups())
        if (kColumnGroupItem* group = groups->FindGroup(2, 1))
            group->SetTitle(replaceFirst(qtText(group->GetTitleString()), "%ErrorType%", damageErrorTypeName(type)));
    replaceColumnTitle(*table, 0, "%Distance%", distanceUnitsText());
    if (direct) replaceColumnTitle(*table, 1, "%Units%", monetaryUnitsText());

    const char* depthFormat = direct ? "%10.2f" : "%12.3f";
    const char* valueFormat = direct ? "%10.1f" : "%12.2f";
    table->SetRowCount(curves.count);
    for (int row = 0; row < curves.count; ++row) {
        const auto i = static_cast<std::size_t>(row);
        table->SetCellText(row, 0, QString::asprintf(depthFormat, curves.x[i]));
        table->SetCellText(row, 1, QString::asprintf(valueFormat, curves.damage[i]));
        for (std::size_t curve = 0; curve < 4; ++curve)
            table->SetCellText(row, 2 + static_cast<int>(curve), QString::asprintf(valueFormat, curves.limits[curve][i]));
    }
    ReportDialog::Open();
}
