#include "EconomicDataWindows.h"

#include "DamageCategoryDialog.h"
#include "DepthDamagePlots.h"
#include "DepthDamageTableDialogs.h"
#include "DepthPercentDamageDialog.h"
#include "FirstFloorConfirm.h"
#include "NonStructOptionsDialog.h"
#include "RecordEditorDialog.h"
#include "StructureModuleAssignDlg.h"
#include "StageDamageDefineDialog.h"
#include "StageDamagePlots.h"
#include "StructureModuleDlg.h"

#include "ClassRegistry.h"

namespace {

const QStringList kRecordEditorCommands = recordEditorCommandTags();
const QStringList kRecordEditorMessages = recordEditorMessageTags();

} // namespace

void registerEconomicDataWindows()
{
    using kit::ClassTags;
    using kit::registerClass;
    registerClass<DamageCategoryDialog>(
        "DamageCategoryDialog", "Dialog",
        {{"DamageCategory"},
         {"Name", "Description", "PriceIndex", "recordnavigate"},
         kRecordEditorCommands,
         kRecordEditorMessages + QStringList{"DeleteCategory", "NeedCategoryName"}});
    registerClass<StructureModuleDlg>(
        "StructureModuleDlg", "Dialog",
        {{"StructureModuleDefine"},
         {"Name", "Description", "recordnavigate"},
         kRecordEditorCommands,
         kRecordEditorMessages + QStringList{"DeleteStructureModule", "CannotDeleteBase", "NeedModuleName"}});
    registerClass<StructureModuleAssignDlg>("StructureModuleAssignDlg", "Dialog",
                                            {{"StructureModuleAssign"},
                                             {"Plans", "Years", "StructureModuleList"},
                                             {"viewAssignments", "CloseCmd", "SaveCmd", "CancelCmd"},
                                             {"ChangesLost"}});
    registerClass<DepthPercentDamageDialog>(
        "DepthPercentDamageDialog", "Dialog",
        {{"DepthPercentFunctionsAssign"},
         {"DamageCategory", "Container", "Name", "Description", "ContentStructureRatio", "OtherStructureRatio",
          "DepthPercentFunction", "Parameters", "recordnavigate"},
         {"CloseCmd", "editFirst", "editLast", "editNext", "editPrevious", "editInsertRecord", "editDeleteRecord",
          "viewAll", "viewSingle", "Add", "CancelCmd", "StructureFunction", "ContentFunction", "OtherDamageFunction",
          "FirstFloor", "StructureValue", "ContentStructure", "OtherStructure", "StructureFunctionToggle",
          "ContentFunctionToggle", "OtherDamageFunctionToggle", "FirstFloorCheck", "StructureCheck", "ContentCheck",
          "OtherCheck"},
         {"ChangesLost", "Duplicate", "Delete", "DeleteDepthPercent", "CannotDelete", "Add", "Update",
          "NeedOccupancyTypeName", "EnglishDistance", "OtherDistance"}});
    registerClass<FirstFloorConfirm>("FirstFloorConfirm", "Confirm",
                                     {{"FirstFloorConfirm"},
                                      {"Label", "Error1", "Error2", "ErrorLabel1", "ErrorLabel2", "Type", "None", "Normal",
                                       "LogNormal", "Triangular", "OK", "Cancel"},
                                      {},
                                      {}});
    const QStringList tableEditorItems = {"Name", "Type", "None", "Normal", "LogNormal", "Triangular", "Uniform",
                                          "DepthPercentCheck"};
    const QStringList tableEditorCommands = {"editDeleteRow", "editInsertRow", "CloseCmd", "CancelCmd", "SaveCmd",
                                             "viewPlot", "viewReport", "DepthPercentCheck"};
    const QStringList tableEditorMessages = {"DepthPercent_Cant_Open", "Data_Not_Storable", "ChangesLost", "MissingData",
                                             "WSPEC10.2", "StdDev", "LogStdDev", "MaxLimit", "MinLimit",
                                             "EnglishDistance", "OtherDistance"};
    registerClass<DepthPercentFunctionDialog>(
        "DepthPercentFunctionDialog", "Dialog",
        {{"DepthPercentFunctionsDefine"},
         tableEditorItems + QStringList{"DepthPercentTable"},
         tableEditorCommands,
         tableEditorMessages + QStringList{"DepthPercentMinimumColumnHeading", "DepthPercentMaximumColumnHeading"}});
    registerClass<DepthDirectPercentFunctionDialog>(
        "DepthDirectPercentFunctionDialog", "Dialog",
        {{"DepthDirectDollarDamageFunction"},
         tableEditorItems + QStringList{"DepthDirectDollarTable"},
         tableEditorCommands,
         tableEditorMessages + QStringList{"StageDamageMinimumColumnHeading", "StageDamageMaximumColumnHeading"}});
    const ClassTags plotTags = {{}, {"Header", "Plot"}, {"CloseCmd", "PrintReport"}, {"EnglishDistance", "OtherDistance",
                                                                                        "DamageCurvesFailed", "DamageCurvesUniform"}};
    const ClassTags reportTags = {{}, {"Header", "Table"}, {"CloseCmd", "PrintReport"}, {"EnglishDistance", "OtherDistance",
                                                                                          "DamageCurvesFailed", "DamageCurvesUniform"}};
    auto withWindow = [](ClassTags tags, const QString& window) {
        tags.windows = {window};
        return tags;
    };
    registerClass<DepthPercentPlot>("DepthPercentPlot", "PlotDialog", withWindow(plotTags, "DepthPercentPlot"));
    registerClass<DepthDirectDollarPlot>("DepthDirectDollarPlot", "PlotDialog", withWindow(plotTags, "DepthDirectDollarPlot"));
    registerClass<DepthPercentReport>("DepthPercentReport", "ReportDialog", withWindow(reportTags, "DepthPercentReport"));
    registerClass<DepthDirectDollarReport>("DepthDirectDollarReport", "ReportDialog",
                                           withWindow(reportTags, "DepthDirectDollarReport"));
    registerClass<StageDamageDefineDialog>(
        "StageDamageDefineDialog", "Dialog",
        {{"StageDamageDefine"},
         {"Plans", "Years", "Streams", "Reaches", "DamageCategory", "Name", "Description", "Label", "Type", "None",
          "Normal", "LogNormal", "Triangular", "StageDamageInputTable"},
         {"fileClose", "CloseCmd", "editInsertRow", "editDeleteRow", "editInsertRecord", "editDeleteRecord",
          "viewAssignments", "viewList", "viewPlot", "viewReport", "CopyFunc", "CopyGlobal", "Add", "CancelCmd"},
         {"ChangesLost", "SavePYSRC", "NonUniqueSDF", "NeedUniqueName", "NeedDamageFunction", "SDPlotNameError",
          "SDReportNameError", "Update", "StdDev", "LogStdDev", "Range", "StageDamageMinimumColumnHeading",
          "StageDamageMaximumColumnHeading", "WSPEC10.2", "EnglishDistance", "OtherDistance"}});
    registerClass<SDCopyConfirm>("SDCopyConfirm", "Confirm", {{"CopySD"}, {"CopyWSPTable", "OK", "Cancel"}, {}, {}});
    registerClass<StageDamagePlot>("StageDamagePlot", "PlotDialog", withWindow(plotTags, "StageDamagePlot"));
    registerClass<StageDamageReport>("StageDamageReport", "ReportDialog", withWindow(reportTags, "StageDamageReport"));
    registerClass<NonStructOptionsDialog>("NonStructOptionsDialog", "Dialog",
                                          {{"NonstructuralOptions"}, {}, {"fileClose"}, {}});
}
