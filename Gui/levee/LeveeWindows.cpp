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
    const QStringList distance = {"EnglishDistance", "OtherDistance"};
    const QStringList printing = {"PrintReport", "CloseCmd"};
    registerClass<LeveeFeaturesDialog>(
        "LeveeFeaturesDialog", "Dialog",
        {{"LeveeFeatures"},
         {"Plans", "Years", "Streams", "Reaches", "Container", "Name", "Description", "Top", "ExtIntCheck", "WaveCheck",
          "GeoTechCheck"},
         {"viewAssignments", "viewList", "SaveCmd", "CloseCmd", "CancelCmd", "editDeleteRecord", "CopyFunc", "CopyGlobal",
          "ExtInt", "ExtIntCheck", "Wave", "WaveCheck", "GeotechCmd", "GeoTechCheck"},
         {"ChangesLost", "SavePYSR", "NeedLeveeName", "NonUniqueLevee", "NeedUniqueName", "Delete"}});
    registerClass<LFCopyConfirm>("LFCopyConfirm", "Confirm", {{"CopyLF"}, {"CopyWSPTable", "OK", "Cancel"}, {}, {}});
    registerClass<GeoTechnicalDialog>(
        "GeoTechnicalDialog", "Dialog",
        {{"GeotechnicalFailure"},
         {"GeoTechTable"},
         {"CloseCmd", "TabCmd", "SaveCmd", "PlotCmd", "editInsertRow", "editDeleteRow"},
         QStringList{"ChangesLost", "WSPEC10.2", "Data_Not_Storable", "GeoTechProbabilityFailureRangeError",
                     "GeoTechExteriorStageRangeError"} +
             distance});
    registerClass<ExteriorInteriorDialog>(
        "ExteriorInteriorDialog", "Dialog",
        {{"ExteriorInterior"},
         {"Name", "Description", "Exterior/InteriorTable"},
         {"editDeleteRow", "editInsertRow", "CloseCmd", "viewPlot", "viewReport", "SaveCmd", "CancelCmd"},
         QStringList{"ChangesLost", "WSPEC10.2", "Data_Not_Storable", "Levee Ext/Int Stage Cant Open"} + distance});
    registerClass<WaveOvertoppingDialog>(
        "WaveOvertoppingDialog", "Dialog",
        {{"WaveOvertopping"},
         {"Name", "Description", "WaveHeightTable", "WaveFactorTable", "InteriorStageTable", "DistributionGroup", "None",
          "Normal", "LogNormal", "Triangular", "Uniform", "Notebook", "HeightFunctions", "OvertoppingParameters"},
         {"CancelCmd", "SaveCmd", "fileClose", "PlotHeightCmd", "PlotFactorCmd", "PlotInteriorCmd", "ReportHeightCmd",
          "ReportFactorCmd", "ReportInteriorCmd", "editInsertRow", "editDeleteRow"},
         QStringList{"ChangesLost", "WSPEC10.2", "Data_Not_Storable", "Levee Wave Overtopping Cant Open", "StdDev",
                     "LogStdDev", "WaveHeightTableMinimumColumnHeading", "WaveHeightTableMaximumColumnHeading"} +
             distance});
    registerClass<GeoTechnicalPlot>("GeoTechnicalPlot", "PlotDialog", {{"GeoTechnicalPlot"}, {"Header", "Plot"}, printing, distance});
    registerClass<GeoTechnicalReport>("GeoTechnicalReport", "ReportDialog",
                                      {{"GeoTechnicalReport"}, {"Header", "Table"}, printing, distance});
    registerClass<ExteriorInteriorPlot>("ExteriorInteriorPlot", "PlotDialog",
                                        {{"Exterior/InteriorPlot"}, {"Header", "Plot"}, printing, distance});
    registerClass<ExteriorInteriorReport>("ExteriorInteriorReport", "ReportDialog",
                                          {{"Exterior/InteriorReport"}, {"Header", "Table"}, printing, distance});
    registerClass<WaveHeightPlot>("WaveHeightPlot", "PlotDialog", {{"WaveHeightPlot"}, {"Header", "Plot"}, printing, distance});
    registerClass<WaveHeightReport>("WaveHeightReport", "ReportDialog",
                                    {{"WaveHeightReport"}, {"Header", "Table"}, printing, distance});
    registerClass<WaveFactorPlot>("WaveFactorPlot", "PlotDialog", {{"WaveFactorPlot"}, {"Header", "Plot"}, printing, {}});
    registerClass<WaveFactorReport>("WaveFactorReport", "ReportDialog", {{"WaveFactorReport"}, {"Header", "Table"}, printing, {}});
    registerClass<InteriorStagePlot>("InteriorStagePlot", "PlotDialog",
                                     {{"InteriorStagePlot"}, {"Header", "Plot"}, printing, distance});
    registerClass<InteriorStageReport>("InteriorStageReport", "ReportDialog",
                                       {{"InteriorStageReport"}, {"Header", "Table"}, printing, {}});
}
