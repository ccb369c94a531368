// The structure's own ("Direct") damage function in the structure inventory editor: its
// depth-dollar tables and first-floor error edited from the form (stored with the form) and from
// the grid's right-click menu (stored at once).

#include "DepthDamageTableDialogs.h"
#include "FirstFloorConfirm.h"
#include "KeptCompanion.h"
#include "StructureInventoryDialog.h"
#include "StructureInventoryForm.h"
#include "StructureInventoryGrid.h"
#include "StructureTexts.h"

#include "HostWindows.h"
#include "Messages.h"
#include "ReportFilling.h"
#include "Table.h"
#include "WindowTexts.h"

#include "Notices.h"

#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "KeptListPosition.h"
#include "StatusCodes.h"
#include "Structure.h"
#include "StructureList.h"
#include "Study.h"

namespace {

const char* const kComponentSuffixes[3] = {" - STRUCTURE", " - CONTENT", " - OTHER"};

} // namespace

int StructureInventoryForm::DepthDollarButton(int component)
{
    if (!m_function) return 1;
    // The edited table lives in the current function; the form's store writes it.
    m_editor.RunTableEditor(m_function, component, shownText(m_structure->getName()) + kComponentSuffixes[component]);
    return 1;
}

int StructureInventoryGrid::ReadRowFunction(Structure& structure, DamageFunction& function)
{
    DamageFunctionList* types = studyDamageFunctionList();
    const QString name = shownText(structure.getName());
    // Only a function of the structure's own is edited here: a row whose store failed may still
    // name a shared occupancy type, which these commands must not change.
    if (!types || types->readDamageFunctionById(structure.getOccupancyTypeId(), function) != 0 ||
        !function.getDirectDollar()) {
        kit::beep();
        showMessageBox(&m_editor, "ZEB Notice", QString("Error getting damage function for structure %1").arg(name));
        return kStatusNotFound;
    }
    return 0;
}

int StructureInventoryGrid::ReadSelectedFunction(Structure& structure, DamageFunction& function)
{
    const int row = SelectedRow();
    if (row < 0 || RowName(row).isEmpty()) return kStatusInvalidArgument;
    if (const int rc = ReadRowStructure(row, structure)) return rc;
    return ReadRowFunction(structure, function);
}

void StructureInventoryGrid::StoreRowFunction(DamageFunction& function)
{
    DamageFunctionList* types = studyDamageFunctionList();
    if (!types || types->seekId(function.getId()) != 0) return;
    if (const int rc = types->replaceDamageFunction(function)) showMessageBox(&m_editor, "ZEB Error", statusCodeMessage(rc));
}

int StructureInventoryGrid::EditFirstFloorError()
{
    const KeptListPosition keptStructures(studyStructureList());
    const KeptListPosition keptTypes(studyDamageFunctionList());
    Structure structure;
    DamageFunction function;
    if (ReadSelectedFunction(structure, function) != 0) return 1;
    ErrorDistribution firstFloor;
    // The first floor is one of the function's own distributions: neither call is refused.
    static_cast<void>(function.getErrorDistribution(DamageFunction::kFirstFloor, firstFloor));
    if (!m_editor.RunFirstFloorConfirm(shownText(structure.getName()), firstFloor)) return 1;
    static_cast<void>(function.setErrorDistribution(DamageFunction::kFirstFloor, firstFloor));
    StoreRowFunction(function);
    return 1;
}

int StructureInventoryGrid::EditDirectTable(int component)
{
    const KeptListPosition keptStructures(studyStructureList());
    const KeptListPosition keptTypes(studyDamageFunctionList());
    Structure structure;
    auto function = std::make_shared<DamageFunction>();
    if (ReadSelectedFunction(structure, *function) != 0) return 1;
    // A saved table is stored at once; the row itself is not changed.
    if (m_editor.RunTableEditor(function, component, shownText(structure.getName()) + kComponentSuffixes[component]))
        StoreRowFunction(*function);
    return 1;
}

bool StructureInventoryDialog::RunTableEditor(const std::shared_ptr<DamageFunction>& function, int component,
                                              const QString& name)
{
    if (!keptCompanion(*this, m_tableEditor, "DepthDirectDollarDamageFunction")) return false;
    m_tableEditor->SetTable(componentTableOf(function, component), this);
    m_tableEditor->SetFunctionName(name);
    m_tableEditor->PlaceOver(this);
    // The editor's opening returns when it has closed; its save marks this window modified.
    m_tableSaved = false;
    m_tableEditorRuns = true;
    m_tableEditor->Open();
    m_tableEditorRuns = false;
    return m_tableSaved;
}

bool StructureInventoryDialog::RunFirstFloorConfirm(const QString& structureName, ErrorDistribution& distribution)
{
    if (!keptCompanion(*this, m_firstFloorConfirm, "FirstFloorConfirm")) return false;
    m_firstFloorConfirm->SetLabelText(QString("Structure:  %1").arg(structureName));
    m_firstFloorConfirm->SetValueName("First Floor Stage Error");
    m_firstFloorConfirm->SetUnitName("in " + distanceUnitsText());
    m_firstFloorConfirm->SetDistribution(distribution);
    m_firstFloorConfirm->PlaceOver(this);
    if (m_firstFloorConfirm->RunModal() != kit::kAnswerOk) return false;
    distribution = m_firstFloorConfirm->GetDistribution();
    return true;
}
