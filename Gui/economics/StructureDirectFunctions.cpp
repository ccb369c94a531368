// The structure's own ("Direct") damage function in the structure inventory editor: its
// depth-dollar tables and first-floor error edited from the form (stored with the form) and from
// the grid's right-click menu (stored at once).

#include "StructureInventoryDialog.h"

#include "CompanionWindows.h"
#include "StructureTexts.h"

#include "HostWindows.h"
#include "Messages.h"
#include "Notices.h"
#include "ReportFilling.h"
#include "Table.h"

#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "StatusCodes.h"
#include "Structure.h"
#include "StructureList.h"
#include "Study.h"

namespace {

const char* const kComponentSuffixes[3] = {" - STRUCTURE", " - CONTENT", " - OTHER"};

} // namespace

int StructureInventoryDialog::DepthDollarButton(int component)
{
    if (!m_function) return 1;
    // The edited table lives in the current function; the form's store writes it.
    RunTableEditor(m_function, component, shownText(m_structure->getName()) + kComponentSuffixes[component]);
    return 1;
}

int StructureInventoryDialog::ReadRowFunction(Structure& structure, DamageFunction& function)
{
    Study* study = getStudy();
    DamageFunctionList* types = study ? study->mp_damageFunctionList.get() : nullptr;
    const QString name = shownText(structure.getName());
    // Only a function of the structure's own is edited here: a row whose store failed may still
    // name a shared occupancy type, which these commands must not change.
    if (!types || types->readDamageFunctionById(structure.getOccupancyTypeId(), function) != 0 ||
        !function.getDirectDollar()) {
        kit::beep();
        showMessageBox(this, "ZEB Notice", QString("Error getting damage function for structure %1").arg(name));
        return kStatusNotFound;
    }
    return 0;
}

int StructureInventoryDialog::EditFirstFloorError()
{
    const int row = SelectedRow();
    if (row < 0 || RowName(row).isEmpty()) return 1;
    Study* study = getStudy();
    if (!study) return 1;
    StructureList* structures = study->mp_structureList.get();
    DamageFunctionList* types = study->mp_damageFunctionList.get();
    const KeptListPosition keptStructures(structures);
    const KeptListPosition keptTypes(types);
    Structure structure;
    DamageFunction function;
    if (ReadRowStructure(row, structure) != 0 || ReadRowFunction(structure, function) != 0) return 1;
    ErrorDistribution firstFloor;
    function.getErrorDistribution(DamageFunction::kFirstFloor, firstFloor);
    if (!RunFirstFloorConfirm(shownText(structure.getName()), firstFloor)) return 1;
    function.setErrorDistribution(DamageFunction::kFirstFloor, firstFloor);
    if (types->seekId(function.getId()) == 0) {
        if (const int rc = types->replaceDamageFunction(function))
            showMessageBox(this, "ZEB Error", QString::fromUtf8(statusCodeText(rc).data()));
    }
    return 1;
}

int StructureInventoryDialog::EditDirectTable(int component)
{
    const int row = SelectedRow();
    if (row < 0 || RowName(row).isEmpty()) return 1;
    Study* study = getStudy();
    if (!study) return 1;
    StructureList* structures = study->mp_structureList.get();
    DamageFunctionList* types = study->mp_damageFunctionList.get();
    const KeptListPosition keptStructures(structures);
    const KeptListPosition keptTypes(types);
    Structure structure;
    auto function = std::make_shared<DamageFunction>();
    if (ReadRowStructure(row, structure) != 0 || ReadRowFunction(structure, *function) != 0) return 1;
    if (!RunTableEditor(function, component, shownText(structure.getName()) + kComponentSuffixes[component])) return 1;
    // A saved table is stored at once; the row itself is not changed.
    if (types->seekId(function->getId()) == 0) {
        if (const int rc = types->replaceDamageFunction(*function))
            showMessageBox(this, "ZEB Error", QString::fromUtf8(statusCodeText(rc).data()));
    }
    return 1;
}

bool StructureInventoryDialog::RunTableEditor(const std::shared_ptr<DamageFunction>& function, int component,
                                              const QString& name)
{
    static_cast<void>(function);
    static_cast<void>(component);
    static_cast<void>(name);
    try {
        companion(m_tableEditor, "DepthDirectDollarDamageFunction", *this);
    } catch (const kit::Failure& failure) {
        showMessageBox(this, "ZEB Error", QString::fromStdString(failure.what()));
    }
    return false;
}

bool StructureInventoryDialog::RunFirstFloorConfirm(const QString& structureName, ErrorDistribution& distribution)
{
    static_cast<void>(structureName);
    static_cast<void>(distribution);
    try {
        companion(m_firstFloorConfirm, "FirstFloorConfirm", *this);
    } catch (const kit::Failure& failure) {
        showMessageBox(this, "ZEB Error", QString::fromStdString(failure.what()));
    }
    return false;
}
