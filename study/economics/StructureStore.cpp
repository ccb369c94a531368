#include "StructureStore.h"

#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "Structure.h"
#include "StructureList.h"

namespace {

// A function that stays behind is named by no structure: the inventory and its results are the
// same with it, so a failed delete does not fail the store.
void deleteUnusedFunction(DamageFunctionList& types, int id) { static_cast<void>(types.deleteDirectDollarById(id)); }

int writeStructure(StructureList& structures, Structure& structure, StructureWrite write)
{
    if (write == StructureWrite::Append) {
        structure.setId(-1);
        return structures.addStructure(structure);
    }
    if (const int rc = structures.seekId(structure.getId())) return rc;
    return structures.replaceStructureAt(structures.currentRecordNo(), structure);
}

} // namespace

int storeStructure(StructureList& structures, DamageFunctionList& types, Structure& structure,
                   const StructureStore& store)
{
    const int namedBefore = structure.getOccupancyTypeId();
    int written = -1;
    if (DamageFunction* function = store.newFunction) {
        // A record of its own: a new id, whatever the function held.
        function->setId(-1);
        if (const int rc = types.addDamageFunction(*function)) {
            function->setId(-1);
            return rc;
        }
        written = function->getId();
        structure.setOccupancyTypeIdRaw(written);
    }
    if (const int rc = writeStructure(structures, structure, store.write)) {
        if (written > 0) {
            deleteUnusedFunction(types, written);
            store.newFunction->setId(-1);
        }
        structure.setOccupancyTypeIdRaw(namedBefore);
        if (store.write == StructureWrite::Append) structure.setId(-1);
        return rc;
    }
    if (store.previousFunctionId > 0 && store.previousFunctionId != written)
        deleteUnusedFunction(types, store.previousFunctionId);
    return 0;
}
