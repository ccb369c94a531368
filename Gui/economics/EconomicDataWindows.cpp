#include "EconomicDataWindows.h"

#include "DamageCategoryDialog.h"
#include "NonStructOptionsDialog.h"
#include "StructureModuleAssignDlg.h"
#include "StructureModuleDlg.h"

#include "ClassRegistry.h"

namespace {

const QStringList kRecordEditorCommands = {"fileClose",        "editFirst",        "editLast", "editNext",
                                           "editPrevious",     "editInsertRecord", "editDeleteRecord",
                                           "Add",              "CancelCmd",        "viewList"};
const QStringList kRecordEditorMessages = {"ChangesLost", "Duplicate", "Delete", "CannotDelete",
                                           "Add",         "Update",    "RecordNotFound"};

} // namespace

void registerEconomicDataWindows()
{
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
    registerClass<NonStructOptionsDialog>("NonStructOptionsDialog", "Dialog",
                                          {{"NonstructuralOptions"}, {}, {"fileClose"}, {}});
}
