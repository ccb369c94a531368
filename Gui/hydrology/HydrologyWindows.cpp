/*
 * Ties each hydrology window class to the name it is created by and to the name of its base class,
 * in a single function with no other state. The strings must match the tags used elsewhere, for
 * instance the "RatingCurvePlot" that openRatingCurvePlot passes, because the compiler cannot
 * check them.
 */
#include "HydrologyWindows.h"

#include "FreqFuncDialog.h"
#include "FreqFuncGraphicalDialog.h"
#include "FreqFuncPlotDialog.h"
#include "FrequencyAnalyticalDialog.h"
#include "FrequencyStatisticsConfirms.h"
#include "FrequencyTables.h"
#include "TransformFlowDialog.h"
#include "DistributionTypeConfirm.h"
#include "EditProbabilitiesDialog.h"
#include "ProfilePlots.h"
#include "ProfileReports.h"
#include "RatingCurveDefineDialog.h"
#include "WaterSurfaceProfilesDialog.h"

#include "ClassRegistry.h"

void registerHydrologyWindows()
{
    using kit::registerClass;
    // The template argument is the C++ class, the first string its own name and the second the
    // name of its base. Renaming a class means changing the string as well.
    registerClass<FreqFuncDialog>("FreqFuncDialog", "Dialog");
    registerClass<FFCopyConfirm>("FFCopyConfirm", "Confirm");
    registerClass<FrequencyAnalyticalDialog>("FrequencyAnalyticalDialog", "Dialog");
    registerClass<FreqFuncGraphicalDialog>("FreqFuncGraphicalDialog", "Dialog");
    registerClass<FreqStatsAnalyticalConfirm>("FreqStatsAnalyticalConfirm", "OkConfirm");
    registerClass<FreqStatsGraphicalConfirm>("FreqStatsGraphicalConfirm", "Confirm");
    registerClass<freqequivnConfirm>("freqequivnConfirm", "Confirm");
    registerClass<FreqFuncPlotDialog>("FreqFuncPlotDialog", "PlotDialog");
    registerClass<FrequencyTabulateDialog>("FrequencyTabulateDialog", "ReportDialog");
    // The one entry here whose base is itself registered in this function, and it follows that
    // base.
    registerClass<FreqFuncGraphicalTable>("FreqFuncGraphicalTable", "FrequencyTabulateDialog");
    registerClass<TransformFlowDialog>("TransformFlowDialog", "Dialog");
    registerClass<TransformFlowPlot>("TransformFlowPlot", "PlotDialog");
    registerClass<TransformFlowReport>("TransformFlowReport", "ReportDialog");
    // The profile and stage-discharge windows.
    registerClass<WaterSurfaceProfilesDialog>("WaterSurfaceProfilesDialog", "Dialog");
    registerClass<WSPCopyConfirm>("WSPCopyConfirm", "Confirm");
    registerClass<WSPNotesConfirm>("WSPNotesConfirm", "Confirm");
    registerClass<EditProbabilitiesDialog>("EditProbabilitiesDialog", "Dialog");
    registerClass<DistributionTypeConfirm>("DistributionTypeConfirm", "Confirm");
    registerClass<RatingCurveDefineDialog>("RatingCurveDefineDialog", "Dialog");
    registerClass<RCCopyConfirm>("RCCopyConfirm", "Confirm");
    // The C++ base is the template ShowingWindow<PlotDialog, Wsp>. The name given is the window
    // class inside it, as for RatingCurvePlot below.
    registerClass<WaterSurfaceProfilesPlot>("WaterSurfaceProfilesPlot", "PlotDialog");
    registerClass<RatingCurvePlot>("RatingCurvePlot", "PlotDialog");
    registerClass<DischargeFrequencyReport>("DischargeFrequencyReport", "ReportDialog");
    registerClass<StageFrequencyReport>("StageFrequencyReport", "ReportDialog");
    registerClass<RatingCurveReport>("RatingCurveReport", "ReportDialog");
}
