/*
 * Opens the curves of one damage function as a plot or as a report. The caller hands over the
 * function and the selection texts after LoadInit and before Open; TakeCurves, shared by both
 * windows, computes the curves and fills the header placeholders, and each Open then puts the
 * curves into its own view and calls the base opening last.
 */
#include "StageDamagePlots.h"

#include "DamageCurves.h"

#include "ReportFilling.h"
#include "Table.h"
#include "WindowTexts.h"

#include "Notices.h"
#include "Plot.h"

#include "AggregateDamageFunction.h"
#include "TextUtil.h"

void StageDamageSource::SetSelectionText(int level, const QString& text)
{
    if (level >= 0 && level < kLevelCount) m_texts[static_cast<std::size_t>(level)] = text;
}

void StageDamageSource::Forget()
{
    m_function = nullptr;
    for (QString& text : m_texts) text.clear();
}

template <class Window>
bool StageDamageSource::TakeCurves(Window& window, DamageCurves& curves, int& type, const QString& logNormalName)
{
    const AggregateDamageFunction* function = m_function;
    // The pointer is given up at once, so the window keeps no link to a function that the editor
    // goes on using; another Open needs a new SetFunction.
    m_function = nullptr;
    const UncertainPairedData* table = function ? function->getComponentTable(AggregateDamageFunction::kTotal) : nullptr;
    if (!table || computeDamageCurves(*table, curves, &window) != 0) {
        // Without a function or curves the window is set to be deleted, and the callers return
        // before the base opening.
        window.DeferDelete();
        return false;
    }
    type = table->getErrorType();
    window.ReplaceHeaderText("%StudyTitle%", studyTitleText());
    window.ReplaceHeaderText("%StageDamageName%", QString::fromStdString(trimmedBlanks(function->getName())));
    window.ReplaceHeaderText("%PlanName%", m_texts[kPlan]);
    window.ReplaceHeaderText("%StreamName%", m_texts[kStream]);
    window.ReplaceHeaderText("%ReachName%", m_texts[kReach]);
    window.ReplaceHeaderText("%Year%", m_texts[kYear]);
    window.ReplaceHeaderText("%DamageCategoryName%", m_texts[kCategory]);
    // The caller supplies the name for type 2; the other types take theirs from errorTypeName.
    window.ReplaceHeaderText("%ErrorType%", type == 2 ? logNormalName : errorTypeName(type));
    return true;
}

// ---- The plot ------------------------------------------------------------------------------------------

void StageDamagePlot::LoadInit(QWidget* form)
{
    Forget();
    PlotDialog::LoadInit(form);
}

void StageDamagePlot::Open()
{
    if (!m_function) {
        kit::beep();
        DeferDelete();
        return;
    }
    DamageCurves curves;
    int type = 0;
    if (!TakeCurves(*this, curves, type, "Log Norma")) return;

    graph::PlotData& plot = GetData();
    // The setup comes first: the axis titles read back below are expected to carry the "%Units%"
    // placeholder.
    applyPlotSetup(plot, "StageDamagePlot");
    plot.SetSetting("XTitle", replaceFirst(plot.Setting("XTitle"), "%Units%", distanceUnitsText()));
    plot.SetSetting("YTitle", replaceFirst(plot.Setting("YTitle"), "%Units%", monetaryUnitsText()));
    drawDamageCurves(*this, curves, damageLegends(type, "Median Height"));
    PlotDialog::Open();
}

// ---- The report ----------------------------------------------------------------------------------------

void StageDamageReport::LoadInit(QWidget* form)
{
    Forget();
    ReportDialog::LoadInit(form);
}

void StageDamageReport::Open()
{
    DamageCurves curves;
    int type = 0;
    // A missing function ends here without the beep that the plot gives.
    if (!TakeCurves(*this, curves, type, "Log Normal")) return;

    Table* table = GetTable();
    replaceInCurvesTitle(*table, "%Units%", monetaryUnitsText());
    replaceColumnTitle(*table, 0, "%Units%", distanceUnitsText());
    replaceColumnTitle(*table, 1, "%Units%", monetaryUnitsText());
    fillDamageCurveRows(*table, curves, "%10.2f", "%10.2f");
    ReportDialog::Open();
}
