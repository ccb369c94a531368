#include "StructureStore.h"

#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "Structure.h"
#include "StructureList.h"

namespace {

// A function that stays behind is named by no structure: the inventory and its results are the
// same with it, so a failed delete does not fail the store.
void deleteUnusedFunction(DamageFunctionList& types, int id) { static_cast<void>(types.deleteDirectDollarById(id)); }

// The record the write will replace, as the write resolves it: the record of the structure's id
// for a rewrite, the record that holds its name for an append. False when there is none.
bool readReplaced(StructureList& structures, const Structure& structure, StructureWrite write, Structure& replaced)
{
    int recordNo = -1;
    const int found = write == StructureWrite::Rewrite ? structures.findRecordById(structure.getId(), recordNo)
                                                       : structures.findRecordByName(structure.getName(), recordNo);
    return found == 0 && structures.readStructureAt(recordNo, replaced) == 0;
}

// The record alone: its out-of-date marks were made before it.
int writeStructure(StructureList& structures, Structure& structure, StructureWrite write)
{
    if (write == StructureWrite::Append) {
        structure.setId(-1);
        return structures.writeStructure(structure);
    }
    if (const int rc = structures.seekId(structure.getId())) return rc;
    return structures.rewriteStructure(structure, structures.currentRecordNo());
}

} // namespace

StoredStructure storeStructure(StructureList& structures, DamageFunctionList& types, Structure& structure,
                               const StructureStore& store)
{
    StoredStructure stored;
    const StoreFailureNotes notes;
    MarkedFunctionKeys marked;
    auto failed = [&](int rc) {
        static_cast<StoreOutcome&>(stored) = notes.outcome(rc, marked.marksWritten());
        return stored;
    };
    // The functions the structure counted in as stored (it may have moved to another reach,
    // category or module) and those it counts in now, each once. A new structure marks only when
    // its stream, reach, category and module are all set, as an add does; a rewrite marks what its
    // fields name.
    Structure replaced;
    const bool replaces = readReplaced(structures, structure, store.write, replaced);
    if (const int rc = structures.invalidateChange(replaces ? &replaced : nullptr, structure,
                                                   store.write == StructureWrite::Append, &marked)) {
        stored.markStatus = rc;
        return failed(rc);
    }
    const int namedBefore = structure.getOccupancyTypeId();
    int written = -1;
    if (DamageFunction* function = store.newFunction) {
        // A record of its own: a new id, whatever the function held.
        function->setId(-1);
        if (const int rc = types.addDamageFunction(*function)) {
            function->setId(-1);
            return failed(rc);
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
        return failed(rc);
    }
    if (store.previousFunctionId > 0 && store.previousFunctionId != written)
        deleteUnusedFunction(types, store.previousFunctionId);
    return stored;
}

StoreOutcome deleteStructure(StructureList& structures, DamageFunctionList& types, int recordNo)
{
    const StoreFailureNotes notes;
    // The marks stop at one that failed: the structure stays.
    MarkedFunctionKeys marked(MarkedFunctionKeys::AfterRefusal::StopMarking);
    Structure doomed;
    int rc = structures.readStructureAt(recordNo, doomed);
    if (rc == 0) rc = structures.deleteAt(recordNo, &marked);
    StoreOutcome deleted = notes.outcome(rc, marked.marksWritten());
    if (rc == 0) deleteUnusedFunction(types, doomed.getOccupancyTypeId());
    return deleted;
}
