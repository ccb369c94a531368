/*
 * Enters the economic data windows into the kit's class registry, one call for each window class.
 * Each call ties a C++ type to the text name it is registered under and to the name of a base
 * kind: "Dialog", "Confirm", "PlotDialog" or "ReportDialog". The function returns nothing and
 * keeps no state of its own.
 */
#include "EconomicDataWindows.h"

#include "DamageCategoryDialog.h"
#include "DepthDamagePlots.h"
#include "DepthDamageTableDialogs.h"
#include "DepthPercentDamageDialog.h"
#include "FirstFloorConfirm.h"
#include "NonStructOptionsDialog.h"
#include "StructureModuleAssignDlg.h"
#include "StageDamageDefineDialog.h"
#include "StageDamagePlots.h"
#include "StructureModuleDlg.h"

#include "ClassRegistry.h"

void registerEconomicDataWindows()
{
    using kit::registerClass;
    // Both names are plain texts that the compiler does not compare with the type in the angle
    // brackets, so a renamed class needs its text changed by hand.
    registerClass<DamageCategoryDialog>("DamageCategoryDialog", "Dialog");
    registerClass<StructureModuleDlg>("StructureModuleDlg", "Dialog");
    registerClass<StructureModuleAssignDlg>("StructureModuleAssignDlg", "Dialog");
    registerClass<DepthPercentDamageDialog>("DepthPercentDamageDialog", "Dialog");
    // The second text follows the base class: FirstFloorConfirm derives from Confirm, not from
    // Dialog.
    registerClass<FirstFloorConfirm>("FirstFloorConfirm", "Confirm");
    registerClass<DepthPercentFunctionDialog>("DepthPercentFunctionDialog", "Dialog");
    registerClass<DepthDirectPercentFunctionDialog>("DepthDirectPercentFunctionDialog", "Dialog");
    registerClass<DepthPercentPlot>("DepthPercentPlot", "PlotDialog");
    registerClass<DepthDirectDollarPlot>("DepthDirectDollarPlot", "PlotDialog");
    registerClass<DepthPercentReport>("DepthPercentReport", "ReportDialog");
    registerClass<DepthDirectDollarReport>("DepthDirectDollarReport", "ReportDialog");
    registerClass<StageDamageDefineDialog>("StageDamageDefineDialog", "Dialog");
    registerClass<SDCopyConfirm>("SDCopyConfirm", "Confirm");
    registerClass<StageDamagePlot>("StageDamagePlot", "PlotDialog");
    registerClass<StageDamageReport>("StageDamageReport", "ReportDialog");
    registerClass<NonStructOptionsDialog>("NonStructOptionsDialog", "Dialog");
}
