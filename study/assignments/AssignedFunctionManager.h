#pragma once
// study/assignments: lookup keys and lookup tables, the assigned and lookup managers and the
// current selection of plan, year, stream, reach and category. The lists (configuration) and
// their assignments need each other: deleting a list entry removes what is assigned to it, and
// the assignment managers and the selection look names and reaches up in the lists.
//
// The operations that the assignment managers of profile sets and frequency functions share:
// storing an object and assigning it at a key, assigning a stored object by name, removing an
// assignment with its object's reference count, and rewriting the object assigned at a key.
// The data table's record conversions carry the whole object, so these work on any kind.

#include "DbfFileZbAssignedManager.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AssignedFunctionManager : public DbfFileZbAssignedManager {
public:
    // The save of the kinds: prepare the decision, mark out of date the results it changes
    // (markBeforeWrite: the key's, and those of every key of the function it writes over), then
    // carry it out; a refused append (85) or a failed mark writes nothing, the first answering 0.
    [[nodiscard]] int saveByIds(ZbObjectDataLook& object, int appendAllowed, int secondFlag, int planId, int yearId,
                                int streamId, int reachId, int categoryId) override;
    [[nodiscard]] int saveAtKey(ZbObjectDataLook& object) override;

    // The code of the mark that stopped the last save, store or assignment before it wrote
    // anything (the results it changes could not be marked out of date); 0 when none did.
    int getFailedMark() const { return m_failedMark; }

    // The keys that assign the stored object of that name, with their names (none when no object
    // has the name): where a name another key's store was refused for is held.
    std::vector<LookupKey> keysAssigningName(std::string_view name);

    // After a check of a plan and year's assignments (checkName) that failed: one line naming the
    // plan, year and key whose function is missing, cannot be read or does not validate, and why;
    // empty after a check that passed.
    const std::string& describeFailedCheck() const { return m_failedCheck; }

    // For the ASCII export: told of each assignment of an object the export leaves out because it
    // does not read or does not validate, with the object's name and why.
    using LeftOutReport = std::function<void(std::string_view name, const LookupKey& key, std::string_view why)>;

protected:
    // Set by the kinds' checks: emptied as a check begins, the line of its first failure.
    std::string m_failedCheck;
    int m_failedMark = 0;

    // A blank object of the kind, for reading records aside.
    virtual std::unique_ptr<ZbObjectDataLook> newObject() const = 0;
    // Whether a change at a key marks the stored expected-annual-damage result not valid.
    virtual bool marksResults() const = 0;

    // 0, 8 (the name belongs to another object; nothing written) or a write's code. An object
    // written over the key's own takes the key's ids always (forceKeyIds) or only when it has
    // no plan id.
    [[nodiscard]] int storeAndAssign(ZbObjectDataLook& object, int planId, int yearId, int streamId, int reachId,
                                     int categoryId, bool forceKeyIds = true);
    // 0, or 43 when no object has the name.
    [[nodiscard]] int assignStoredByName(std::string_view name, int planId, int yearId, int streamId, int reachId,
                                         int categoryId);
    // The lookup deletion's code, else the object update's code, else the locate's (43 when
    // nothing was assigned).
    [[nodiscard]] int unassign(int planId, int yearId, int streamId, int reachId, int categoryId);
    // Rewrites the object assigned at the key: 0, 8, 31, a validation or write code, 13 when the
    // flush fails. addWhenMissing runs when the key has no assignment.
    [[nodiscard]] int saveAssigned(ZbObjectDataLook& object, int planId, int yearId, int streamId, int reachId,
                                   int categoryId, bool showNameNotice);
    [[nodiscard]] virtual int addWhenMissing(ZbObjectDataLook& object, int planId, int yearId, int streamId,
                                             int reachId) = 0;

    // Marks the expected-annual-damage result of the key not valid: 0 (also when the key has none)
    // or the failed mark.
    [[nodiscard]] int markResult(int planId, int yearId, int streamId, int reachId);
    // What every write that changes what a key uses marks first, so that a write refused or cut
    // short leaves no result shown current over a changed function: the result of the key and,
    // when the write goes over a stored function (its id above 0), those of every key that
    // function is assigned to, each once. 0, or the first mark that failed (also kept for
    // getFailedMark): then the caller writes nothing.
    [[nodiscard]] int markBeforeWrite(int rewrittenId, int planId, int yearId, int streamId, int reachId);

    // For the ASCII export: the ids of the stored objects in id order; the lookup keys that
    // assign the object of an id, in the lookup table's order; a number in fixed notation for
    // fixed columns, else with up to 14 significant digits.
    std::vector<int> storedIdsInIdOrder();
    std::vector<LookupKey> keysAssigning(int functionId);
    // Tells the report (when there is one) of every key that assigns the object of the id, which
    // the export leaves out for the reason given.
    void reportLeftOut(int functionId, std::string_view name, std::string_view why, const LeftOutReport& report);
    // The same for an object that could not be read (the read's code), named from its record.
    void reportUnreadable(int functionId, int code, const LeftOutReport& report);
    static std::string exportNumber(double value, bool fixedColumns);
};
