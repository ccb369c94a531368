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
    const QStringList units = {"EnglishQ", "OtherQ", "EnglishDistance", "OtherDistance", "DischargeWord", "StageWord"};
    registerClass<FreqFuncDialog>(
        "FreqFuncDialog", "Dialog",
        {{"FreqFunc"},
         {"Plans", "Years", "Streams", "Reaches", "Name", "Description", "Label", "Type", "TypeChoice", "AToggle",
          "GToggle", "FreqFuncReport", "FrequencyFuncReport"},
         {"fileClose", "editDeleteRecord", "viewAssignments", "viewList", "viewPlot", "Plot", "viewReport", "CopyFunc",
          "CopyFunc1", "CopyGlobal", "SynFromWSP", "GraphFromWSP", "Add", "CancelCmd", "FunctionStats", "Analytical",
          "Graphical"},
         QStringList{"ChangesLost", "NeedFreqName", "NonUniqueFreq", "NeedUniqueName", "SavePYSR",
                     "WSP_Discharge_Values_Not_Monotonic", "WSP_Not_Defined", "WSP_Stage_Values_Not_Monotonic",
                     "EPFPlotTypeError"} +
             units});
    registerClass<FFCopyConfirm>("FFCopyConfirm", "Confirm", {{"CopyFF"}, {"CopyWSPTable", "OK", "Cancel"}, {}, {}});
    registerClass<FrequencyAnalyticalDialog>(
        "FrequencyAnalyticalDialog", "Dialog",
        {{"FrequencyAnalyticalDialog"},
         {"Notebook", "LogIII", "CompSynStats", "Container", "Mean", "Standard", "Skew", "RecordLength",
          "CompSynStatsTable", "Name", "Description", "Type", "TransformCheck"},
         {"fileClose", "SaveCmd", "CancelCmd", "TransformButton", "ComputedStatistics", "PlotButton", "TabulateButton"},
         QStringList{"ChangesLost", "WSPEC10.2", "WSPEC_INTEGER10", "EPFMeanNoValueError", "EPFMeanRangeError",
                     "EPFStdDevNoValueError", "EPFStdDevRangeError", "EPFSkewNoValueError", "EPFSkewRangeError",
                     "EquivalentRecordLengthRangeError", "Analytical_Discharges_Entered_Not_Increasing",
                     "Skew_Value_Beyond_Limit", "SaveNoEquivValueLPIII", "SaveDischargeNoValueError",
                     "SaveNoEquivValue", "PlotNoEquivValueLPIII", "PlotDischargeNoValueError", "PlotNoEquivValue",
                     "TabulateNoEquivValueLPIII", "TabulateDischargeNoValueError", "TabulateNoEquivValue",
                     "ComputedStatisticsNoDischargeValue", "ComputedStatisticsNoEquivValue"} +
             units});
    registerClass<FreqFuncGraphicalDialog>(
        "FreqFuncGraphicalDialog", "Dialog",
        {{"FrequencyGraphicalDialog"},
         {"Name", "Description", "Type", "Discharge", "Stage", "Container", "FreqFuncGraphicalTable", "Equivalent",
          "TransformCheck"},
         {"fileClose", "SaveCmd", "CancelCmd", "InsertRow", "DeleteRow", "Plot", "Tabulate", "Transform",
          "TransformCheck"},
         QStringList{"ChangesLost", "WSPEC10.2", "EquivalentRecordLengthRangeError", "ExceedProbValueError",
                     "Graphical_ExceedProb_Entered_Not_Decreasing", "Graphical_Discharge_Values_Cannot_Be_Negative",
                     "Graphical_Discharges_Entered_Not_Increasing", "Graphical_Stages_Entered_Not_Increasing",
                     "SaveDischargeNoValueErrorGraphical", "SaveExceedProbNoValueErrorGraphical",
                     "SaveNoEquivValueLPIII", "PlotDischargeNoValueErrorGraphical",
                     "PlotExceedProbNoValueErrorGraphical", "PlotNoEquivValueLPIII",
                     "TabulateDischargeNoValueErrorGraphical", "TabulateExceedProbNoValueErrorGraphical",
                     "TabulateNoEquivValueGraphical"} +
             units});
    registerClass<FreqStatsAnalyticalConfirm>(
        "FreqStatsAnalyticalConfirm", "OkConfirm",
        {{"FreqStatsAnalytical"},
         {"Container", "LPIII", "CompSynStats", "MeanLog", "StandardDeviation", "Skew", "EquivalentN", "Discharge", "OK"},
         {},
         {}});
    registerClass<FreqStatsGraphicalConfirm>("FreqStatsGraphicalConfirm", "Confirm",
                                             {{"freqstatsgraphical"}, {"EquivalentN", "OK"}, {}, {}});
    registerClass<freqequivnConfirm>("freqequivnConfirm", "Confirm", {{"freqequivn"}, {"EquivalentN", "OK", "Cancel"}, {}, {}});
    registerClass<FreqFuncPlotDialog>("FreqFuncPlotDialog", "PlotDialog",
                                      {{"FreqFuncPlot"}, {"Header", "Plot"}, {"PrintReport", "CloseCmd"}, units});
    registerClass<FrequencyTabulateDialog>("FrequencyTabulateDialog", "ReportDialog",
                                           {{"FreqFuncReport"}, {"Header", "Table"}, {"PrintReport", "CloseCmd"}, units});
    registerClass<FreqFuncGraphicalTable>("FreqFuncGraphicalTable", "FrequencyTabulateDialog",
                                          {{"FreqFuncGraphicalReport"}, {"Header", "Table"}, {"PrintReport", "CloseCmd"}, units});
    registerClass<TransformFlowDialog>(
        "TransformFlowDialog", "Dialog",
        {{"TransformFlow"},
         {"Type", "None", "Normal", "LogNormal", "Triangular", "Uniform", "TransformFlowTable"},
         {"editDeleteRow", "editInsertRow", "CloseCmd", "viewPlot", "viewReport", "SaveCmd", "CancelCmd"},
         {"ChangesLost", "WSPEC10.2", "Frequency Function Cant Open", "Data_Not_Storable", "StdDevUnits",
          "LogStdDevUnits", "TransformFlowMinimumColumnHeading", "TransformFlowMaximumColumnHeading", "MaxLimitUnits",
          "MinLimitUnits", "EnglishQ", "OtherQ"}});
    registerClass<TransformFlowPlot>("TransformFlowPlot", "PlotDialog",
                                     {{"TransformFlowPlot"}, {"Header", "Plot"}, {"PrintReport", "CloseCmd"}, {"EnglishQ", "OtherQ"}});
    registerClass<TransformFlowReport>("TransformFlowReport", "ReportDialog",
                                       {{"TransformFlowReport"}, {"Header", "Table"}, {"PrintReport", "CloseCmd"}, {"EnglishQ", "OtherQ"}});
    // The profile and stage-discharge windows.
    const QStringList printing = {"PrintReport", "CloseCmd"};
    registerClass<WaterSurfaceProfilesDialog>(
        "WaterSurfaceProfilesDialog", "Dialog",
        {{"WaterSurfaceProfiles"},
         {"Plans", "Years", "Streams", "ProfileName", "ProfileDescription", "Label", "Notebook", "Discharge", "Stage",
          "DischargeFrequency", "StageFrequency"},
         {"fileSave", "fileClose", "editInsertRow", "editDeleteRow", "editDeleteRecord", "viewAssignments", "viewList",
          "viewPlot", "viewReport", "CancelCmd", "NotesCmd", "Import", "CopyProfile", "CopyGlobal", "EditProbabilities"},
         QStringList{"ChangesLost", "NeedWSPName", "NonUniqueWSP", "NeedUniqueName", "SaveWSP", "NeedValue", "TABRO_Error",
                     "WSPPlotNameError", "WSPReportNameError", "Q", "Stage", "WSPEC10.2"} +
             units});
    registerClass<WSPCopyConfirm>("WSPCopyConfirm", "Confirm", {{"CopyWSP"}, {"CopyWSPTable", "OK", "Cancel"}, {}, {}});
    registerClass<WSPNotesConfirm>("WSPNotesConfirm", "Confirm", {{"Notes"}, {"notes_textitemNotes", "OK", "Cancel"}, {}, {}});
    registerClass<EditProbabilitiesDialog>("EditProbabilitiesDialog", "Dialog",
                                           {{"EditProbabilities"}, {"ProbabilityValues"}, {"CancelCmd", "SaveCmd"}, {"WSPEC10.2"}});
    registerClass<DistributionTypeConfirm>(
        "DistributionTypeConfirm", "Confirm",
        {{"DistributionType"},
         {"Notebook", "Normal", "LogNormal", "Triangular", "Uniform", "Discharge", "Standard", "Log", "Maximum", "Minimum",
          "MaxLabel", "MinLabel", "OK", "Cancel"},
         {},
         {}});
    registerClass<RatingCurveDefineDialog>(
        "RatingCurveDefineDialog", "Dialog",
        {{"StageDischargeDefine"},
         {"Plans", "Years", "Streams", "Reaches", "Name", "Description", "Label", "Type", "None", "Normal", "LogNormal",
          "Triangular", "Define", "Enter", "Global", "StageDischargeInputTable"},
         {"CloseCmd", "editInsertRow", "editDeleteRow", "editDeleteRecord", "fromWSP", "viewAssignments", "viewList",
          "viewPlot", "viewReport", "CopyFunc", "CopyGlobal", "Add", "CancelCmd", "SetGlobalValue"},
         QStringList{"ChangesLost", "NeedRCName", "NonUniqueRC", "RCAssignedElsewhere", "SavePYSR",
                     "Not_Discharge_Frequency", "RCPlotNameError", "RCReportNameError", "StdDev", "LogStdDev",
                     "MinimumColumnHeading", "MaximumColumnHeading", "WSPEC10.2"} +
             units});
    registerClass<RCCopyConfirm>("RCCopyConfirm", "Confirm", {{"CopyRC"}, {"CopyWSPTable", "OK", "Cancel"}, {}, {}});
    registerClass<WaterSurfaceProfilesPlot>("WaterSurfaceProfilesPlot", "PlotDialog",
                                            {{"WaterSurfaceProfilesPlot"}, {"Header", "Plot"}, printing, units});
    registerClass<RatingCurvePlot>("RatingCurvePlot", "PlotDialog", {{"RatingCurvePlot"}, {"Header", "Plot"}, printing, units});
    registerClass<DischargeFrequencyReport>("DischargeFrequencyReport", "ReportDialog",
                                            {{"DischargeFrequencyReport"}, {"Header", "Table"}, printing, QStringList{"Q", "Stage"} + units});
    registerClass<StageFrequencyReport>("StageFrequencyReport", "ReportDialog",
                                        {{"StageFrequencyReport"}, {"Header", "Table"}, printing, QStringList{"Stage"} + units});
    registerClass<RatingCurveReport>("RatingCurveReport", "ReportDialog", {{"RatingCurveReport"}, {"Header", "Table"}, printing, units});
}
