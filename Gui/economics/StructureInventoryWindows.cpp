/*
 * Enters the classes in the registry under text names spelled like their C++ names, each with a
 * second name beside it: Dialog, Confirm or vdialogBoxItem. It keeps no state and hands nothing
 * back to its caller.
 */
#include "StructureInventoryWindows.h"

#include "StructDirectConfirm.h"
#include "StructImageConfirm.h"
#include "StructOptionalConfirm.h"
#include "StructStagesConfirm.h"
#include "StructureFilterDlg.h"
#include "StructureInventoryDialog.h"
#include "StructureNameDlg.h"

#include "ClassRegistry.h"

void registerStructureInventoryWindows()
{
    using kit::registerClass;
    registerClass<StructureInventoryDialog>("StructureInventoryDialog", "Dialog");
    registerClass<StructureNameDlg>("StructureNameDlg", "Dialog");
    registerClass<StructureFilterDlg>("StructureFilterDlg", "Dialog");
    registerClass<StructStagesConfirm>("StructStagesConfirm", "Confirm");
    registerClass<StructOptionalConfirm>("StructOptionalConfirm", "Confirm");
    // No header included above bears this class's name; its declaration arrives through one of
    // them.
    registerClass<StructNotesConfirm>("StructNotesConfirm", "Confirm");
    registerClass<StructImageConfirm>("StructImageConfirm", "Confirm");
    registerClass<ImageItem>("ImageItem", "vdialogBoxItem");
    registerClass<StructDirectConfirm>("StructDirectConfirm", "Confirm");
}
