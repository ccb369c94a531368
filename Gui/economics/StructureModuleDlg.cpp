/*
 * Fills in the steps of a general record editor for structure modules, passing reads, additions,
 * replacements and deletions to the study's assignment manager and its module table. Both are
 * looked up afresh on each call, and the record steps answer 13 when they are absent. Opening
 * begins an editing on the manager, and both ways of closing end it.
 */
#include "StructureModuleDlg.h"

#include "HostWindows.h"
#include "Messages.h"
#include "RecordNavigator.h"

#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "Study.h"

namespace {

// The model's code for a change or deletion of the base module.
constexpr int kStatusBaseModule = 3;

} // namespace

StructureModuleDlg::StructureModuleDlg() = default;

StructureModuleAssignManager* StructureModuleDlg::manager() const
{
    Study* study = getStudy();
    return study ? study->mp_structureModuleAssignedManager.get() : nullptr;
}

StructureModuleData* StructureModuleDlg::modules() const { return manager() ? manager()->getModuleData() : nullptr; }

void StructureModuleDlg::Open()
{
    if (StructureModuleAssignManager* assigned = manager()) assigned->beginEditing();
    RecordEditorDialog::Open();
}

int StructureModuleDlg::HookClose()
{
    // A nonzero answer stops here, so the editing on the manager goes on.
    if (const int keep = RecordEditorDialog::HookClose()) return keep;
    if (StructureModuleAssignManager* assigned = manager()) assigned->endEditing();
    return 0;
}

void StructureModuleDlg::Close()
{
    // Asked before the base closes the window, so that closing one that is not open ends no
    // editing.
    const bool wasOpen = IsOpen();
    RecordEditorDialog::Close();
    if (wasOpen)
        if (StructureModuleAssignManager* assigned = manager()) assigned->endEditing();
}

DbfFileZbDataManager* StructureModuleDlg::Records() const { return modules(); }

int StructureModuleDlg::ListOrder() const { return DbfFileZbDataManager::kOrderNameSort; }

int StructureModuleDlg::ReadCurrentObject() { return modules() ? modules()->readCurrentModule(*m_module) : 13; }

int StructureModuleDlg::AppendObject() { return modules() ? modules()->addModule(*m_module) : 13; }

int StructureModuleDlg::ReplaceObject()
{
    // The record replaced is the one the table stands on, so the table must not move between
    // reading and storing.
    StructureModuleData* moduleData = modules();
    return moduleData ? moduleData->replaceModuleAt(moduleData->currentRecordNo(), *m_module) : 13;
}

bool StructureModuleDlg::showsBaseModule() const
{
    // Either test is enough: position 1 counts whatever its id, and with base id 4 a shown id 4
    // counts at position 6 too.
    if (GetNavigator() && GetNavigator()->GetPosition() == 1) return true;
    StructureModuleAssignManager* assigned = manager();
    return assigned && GetShownId() > 0 && assigned->getBaseModuleId() == GetShownId();
}

bool StructureModuleDlg::DeleteOffered() const { return !showsBaseModule(); }

bool StructureModuleDlg::MayDeleteShown()
{
    // The module table itself would delete the base module: it is guarded here.
    if (!showsBaseModule()) return true;
    showMessageBox(this, "ZEB Notice", messageText("CannotDeleteBase"));
    return false;
}

int StructureModuleDlg::DeleteCurrentRecord()
{
    StructureModuleAssignManager* assigned = manager();
    if (!assigned) return 13;
    const StoreOutcome deleted = assigned->deleteModuleAt(assigned->getModuleData()->currentRecordNo());
    // Kept for PartialDeleteMessage, since the returned status does not tell whether marks were
    // written.
    m_deleteMarked = deleted.marksWritten;
    return deleted.status;
}

QString StructureModuleDlg::DeleteFailureMessage(int status) const
{
    return status == kStatusBaseModule ? "CannotDeleteBase" : RecordEditorDialog::DeleteFailureMessage(status);
}

QString StructureModuleDlg::PartialDeleteMessage() const { return m_deleteMarked ? "ModuleNotDeleted" : QString(); }
