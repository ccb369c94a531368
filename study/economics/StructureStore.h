#pragma once
// Storing a structure that may own a damage function of its own (a direct-dollar occupancy type
// that lives exactly as long as the structure names it). One order holds for every store, so
// that the study never holds a structure naming a function that is not there, never loses the
// function a structure names until its replacement is safe, and never shows as current a result
// computed over an inventory that has changed:
//   1. the aggregated stage-damage functions the structure counts in (and the results computed
//      from them) are marked out of date: those of the record the write replaces (the structure
//      may have moved to another reach, category or module) and those of its new state, each once.
//      When a mark fails the structure is not written: the study holds it as it was (the other
//      marks are made and stay);
//   2. the new function, when there is one, is appended as a record of its own and the structure
//      takes its id;
//   3. the structure is written (appended as a new record, or rewritten over the record of its id);
//   4. when the structure could not be written, the new function's record is deleted again, the
//      function holds no id, and the structure names what it named before: the study is as it was
//      (the functions marked in 1 stay out of date, which only asks for a computation);
//   5. when it was written, the function the structure named before is deleted.
// The list positions are the caller's to keep.

#include "StoreOutcome.h"

class DamageFunction;
class DamageFunctionList;
class Structure;
class StructureList;

// How the structure reaches its table: a new record under a new id, or the record of its id.
enum class StructureWrite : int { Append, Rewrite };

struct StructureStore {
    StructureWrite write = StructureWrite::Rewrite;
    // The structure's new function of its own, appended before the structure (none: the structure
    // keeps the occupancy type it names).
    DamageFunction* newFunction = nullptr;
    // The structure's own function before this store (below 1: none). Deleted once the structure
    // is written; it stays when the store fails or when it is the function just written.
    int previousFunctionId = -1;
};

// What a store did. The status is 0 when the structure (and its new function) are stored, else
// that of the step that failed (an out-of-date mark, the new function's append or the structure's
// write): nothing of the structure stays, but the marks made do.
struct StoredStructure : StoreOutcome {
    // The status of the out-of-date mark that failed before the write (then also in status), so
    // that the caller can tell it apart from a failed write; 0 when the marks were made.
    int markStatus = 0;
};

[[nodiscard]] StoredStructure storeStructure(StructureList& structures, DamageFunctionList& types,
                                             Structure& structure, const StructureStore& store);

// Deletes the structure of the record (the structure inventory's delete), in the order that keeps
// the study whole: the aggregated stage-damage functions it counts in are marked out of date first,
// each once (a failed mark stops the marks and the delete), then its record is deleted, then its own function (a
// direct-dollar occupancy type), which no structure names any more, so that a failed delete of that
// one is not told. The status of the structure's delete, and for a failure whether its marks
// reached the study and the cause.
[[nodiscard]] StoreOutcome deleteStructure(StructureList& structures, DamageFunctionList& types, int recordNo);
