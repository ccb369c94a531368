/*
 * Ties each levee window class to the string under which the kit creates it, and to a second
 * string that, for the reports, is the name of the window base they derive from. The input dialogs
 * come first, then the plot and the report of each function. A first string must stay equal to the
 * tag with which a window is opened: the wave-overtopping dialog, for example, asks for
 * "WaveHeightPlot" and "InteriorStageReport" by these very words.
 */
#include "LeveeWindows.h"

#include "ExteriorInteriorDialog.h"
#include "GeoTechnicalDialog.h"
#include "LeveeFeaturesDialog.h"
#include "LeveePlots.h"
#include "LeveeReports.h"
#include "WaveOvertoppingDialog.h"

#include "ClassRegistry.h"

void registerLeveeWindows()
{
    using kit::registerClass;
    registerClass<LeveeFeaturesDialog>("LeveeFeaturesDialog", "Dialog");
    registerClass<LFCopyConfirm>("LFCopyConfirm", "Confirm");
    registerClass<GeoTechnicalDialog>("GeoTechnicalDialog", "Dialog");
    registerClass<ExteriorInteriorDialog>("ExteriorInteriorDialog", "Dialog");
    registerClass<WaveOvertoppingDialog>("WaveOvertoppingDialog", "Dialog");
    registerClass<GeoTechnicalPlot>("GeoTechnicalPlot", "PlotDialog");
    registerClass<GeoTechnicalReport>("GeoTechnicalReport", "ReportDialog");
    registerClass<ExteriorInteriorPlot>("ExteriorInteriorPlot", "PlotDialog");
    registerClass<ExteriorInteriorReport>("ExteriorInteriorReport", "ReportDialog");
    registerClass<WaveHeightPlot>("WaveHeightPlot", "PlotDialog");
    registerClass<WaveHeightReport>("WaveHeightReport", "ReportDialog");
    registerClass<WaveFactorPlot>("WaveFactorPlot", "PlotDialog");
    registerClass<WaveFactorReport>("WaveFactorReport", "ReportDialog");
    registerClass<InteriorStagePlot>("InteriorStagePlot", "PlotDialog");
    registerClass<InteriorStageReport>("InteriorStageReport", "ReportDialog");
}
