#pragma once
// One store of an assigned function with its lookup record and counts, the one way every save,
// store, assignment, take-over and removal of an assignment writes them. Its writes come in one
// order:
//   1. the marks (the results the store changes, marked out of date before anything is written);
//   2. the function's own record (added, or written over a stored one), then the count another
//      stored function takes for its new use;
//   3. the key's lookup record (added, rewritten or deleted): the commit, after which the store is
//      made. Where no lookup record changes, the function's own write is the commit;
//   4. the release of the function the key named before: its count lowered, never below the
//      lookup records still naming it, and, where the store deletes, deleted with its last use;
//   5. the pack of the tables and the compression of the memo file, after a delete.
// A refusal before the commit puts back what the store wrote, the values and memos of a record
// written over included (read whole before it was written); an added function is deleted and a
// raised count lowered; the marks stay. The store is then told failed, and when the putting back
// is refused too a note names the function and what it left. A refusal after the commit fails
// nothing: a count one high or a table not compacted is a warning in the study's trace.

#include "LookupKey.h"

#include <functional>
#include <string>

class DbfFileZbAssignedManager;
class ZbObjectDataLook;

class FunctionStore {
public:
    enum class FunctionWrite { none, append, over };
    enum class LookupWrite { none, append, rewrite, remove };

    struct Plan {
        // Run before any write; a code other than 0 ends the store with nothing written.
        std::function<int()> marks;
        // The function's own write: a new record (or, as an append does, the record of the
        // object's id or name), or over the record given.
        FunctionWrite write = FunctionWrite::none;
        ZbObjectDataLook* object = nullptr;
        int overRecord = -1;
        // A stored function (not the one written) that takes one use more.
        int raisedId = -1;
        // The key's lookup record. Its function id is the written function's, else the raised
        // one's; a rewrite that would not change it is not made.
        LookupWrite lookup = LookupWrite::none;
        int lookupRecord = -1;
        LookupKey key;
        // The function the key named before (when it is not the one now named): one use fewer,
        // deleted at its last use when deleteAtLastUse.
        int releasedId = -1;
        bool deleteAtLastUse = false;
        // Pack the tables and compress the memo file after the release (when something went).
        bool pack = false;
    };

    explicit FunctionStore(DbfFileZbAssignedManager& manager) : m_manager(manager) {}

    // 0 when the store is made (warnings aside), else the code of the refused step before the
    // commit, everything but the marks put back.
    [[nodiscard]] int run(const Plan& plan);

    // The id of the function the lookup record now names (the one written or raised), -1 when none.
    int namedId() const { return m_namedId; }
    // Whether the disk refused the release after the commit (told as a warning): a removal that
    // must take the function with the assignment, a plan's delete, goes by it.
    bool releaseRefused() const { return m_releaseRefused; }

private:
    struct Written;
    int writeFunction(const Plan& plan, Written& written);
    int raiseCount(const Plan& plan, Written& written);
    int writeLookup(const Plan& plan);
    void putBack(const Written& written);
    void release(const Plan& plan);
    // The name of the stored function of the id, for the notes and warnings.
    std::string functionName(int id);
    std::string dataTableFile() const;

    DbfFileZbAssignedManager& m_manager;
    int m_namedId = -1;
    bool m_releaseRefused = false;
};
