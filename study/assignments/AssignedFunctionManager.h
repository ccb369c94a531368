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

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class ProgressStatus;

class AssignedFunctionManager : public DbfFileZbAssignedManager {
public:
    // The save of the kinds: prepare the decision, mark out of date the results it changes
    // (markBeforeWrite: the key's, and those of every key of the function it writes over), then
    // carry it out; a refused append (85) or a failed mark writes nothing, the first answering 0.
    [[nodiscard]] int saveByIds(ZbObjectDataLook& object, int appendAllowed, int secondFlag, int planId, int yearId,
                                int streamId, int reachId, int categoryId) override;
    [[nodiscard]] int saveAtKey(ZbObjectDataLook& object) override;

    // The keys that assign the stored object of that name, with their names (none when no object
    // has the name): where a name another key's store was refused for is held.
    std::vector<LookupKey> keysAssigningName(std::string_view name);
    // Whether two function names are one name to the table (trailing blanks and letter case aside).
    static bool sameNameIgnoringCase(std::string_view a, std::string_view b);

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

    // A blank object of the kind, for reading records aside.
    virtual std::unique_ptr<ZbObjectDataLook> newObject() const = 0;

    // 0, 8 (the name belongs to another object; nothing written) or a write's code. An object
    // written over the key's own takes the key's ids always (forceKeyIds) or only when it has
    // no plan id. The writes (FunctionStore): the object, the key's lookup record (the commit, not
    // written when it would not change), the old object's count. Told as failed only when the
    // object's or the lookup's write was refused, with what it wrote put back.
    [[nodiscard]] int storeAndAssign(ZbObjectDataLook& object, int planId, int yearId, int streamId, int reachId,
                                     int categoryId, bool forceKeyIds = true);
    // 0, or 43 when no object has the name. The named object's count is raised before the lookup
    // write that commits the assignment (lowered back when it is refused), the old object's
    // lowered after it. A take-over also deletes the old object at its last use and packs.
    [[nodiscard]] int assignStoredByName(std::string_view name, int planId, int yearId, int streamId, int reachId,
                                         int categoryId, bool takeOver = false);
    // Removes the key's assignment; its object goes only when no other lookup record names it
    // (countAfterUnassign). The lookup deletion's code, else the locate's (43 when nothing was
    // assigned); what follows the written delete (the object's release, the pack) fails nothing.
    [[nodiscard]] int unassign(int planId, int yearId, int streamId, int reachId, int categoryId);
    // Rewrites the object assigned at the key, keeping its stored count: 0, 8, 31, a validation or
    // write code. addWhenMissing runs when the key has no assignment.
    [[nodiscard]] int saveAssigned(ZbObjectDataLook& object, int planId, int yearId, int streamId, int reachId,
                                   int categoryId, bool showNameNotice);
    [[nodiscard]] virtual int addWhenMissing(ZbObjectDataLook& object, int planId, int yearId, int streamId,
                                             int reachId) = 0;
    // Whether storeAndAssign may write over the stored function of the object's name, which no key
    // uses, in place of refusing the name (8).
    virtual bool mayTakeUnusedNamed(const ZbObjectDataLook& /*named*/) const { return false; }


    // What one kind does in the ASCII export of its functions (exportFunctions).
    template <class Function>
    struct ExportSteps {
        // The label of the export's progress line; none: the kind shows no progress.
        const char* progressLabel = nullptr;
        // Whether a function that cannot be read counts among the functions the export returns.
        bool countsUnreadable = true;
        // Reads the function of the id: 0, or the read's code.
        std::function<int(int id, Function& function)> read;
        // Why a function that reads is left out (no value: it is written). None: every function
        // that reads is written.
        std::function<std::optional<std::string>(Function& function)> whyLeftOut;
        // The record of one assignment of the function: the first in full, the others as "ASSIGN".
        std::function<void(Function& function, const LookupKey& key, bool first)> writeAssignment;
    };
    // The ASCII export of a kind: every stored function in id order is read and, unless it is
    // left out, written once for each key that assigns it (with writesNothing nothing is
    // written). Each assignment of a function left out is told to leftOut, with why. Returns the
    // functions counted.
    template <class Function>
    [[nodiscard]] int exportFunctions(bool writesNothing, const ExportSteps<Function>& steps,
                                      const LeftOutReport& leftOut);
    // The head of one assignment's record: a line end, the keywords each followed by after, a
    // line end, then the function's name and the key's plan, year, stream and reach names (and
    // its category's with withCategory), each followed by after.
    static void writeRecordHead(std::ostream& out, std::initializer_list<const char*> keywords, std::string_view after,
                                std::string_view name, const LookupKey& key, bool withCategory = false);
    // A number in fixed notation for fixed columns, else with up to 14 significant digits.
    static std::string exportNumber(double value, bool fixedColumns);

private:
    // The export's progress line, moved on at every function, left out or not, so that the last
    // line's count is the total; none without a label.
    class ExportProgress {
    public:
        ExportProgress(const char* label, int total);
        ~ExportProgress();
        ExportProgress(const ExportProgress&) = delete;
        ExportProgress& operator=(const ExportProgress&) = delete;
        // At the function of the 0-based index.
        void at(int index);

    private:
        std::unique_ptr<ProgressStatus> m_status;
    };

    // The ids of the stored objects in id order (a record without an id, below 1, is no stored
    // object: no key can assign it); the lookup keys that assign the object of an id, in the
    // lookup table's order.
    std::vector<int> storedIdsInIdOrder();
    // Tells the report (when there is one) of every key that assigns the object of the id, which
    // the export leaves out for the reason given.
    void reportLeftOut(int functionId, std::string_view name, std::string_view why, const LeftOutReport& report);
    // The same for an object that could not be read (the read's code), named from its record.
    void reportUnreadable(int functionId, int code, const LeftOutReport& report);
    // Why the export leaves out the key: an id of its key whose entry the study no longer holds
    // (its name reads empty); none when the study holds every entry the key names.
    static std::optional<std::string> keyNamesWhatIsGone(const LookupKey& key);
};

template <class Function>
int AssignedFunctionManager::exportFunctions(bool writesNothing, const ExportSteps<Function>& steps,
                                             const LeftOutReport& leftOut)
{
    if (!tablesReady() || !getDataManager()->getTable()) return 0;
    const std::vector<int> ids = storedIdsInIdOrder();
    ExportProgress progress(steps.progressLabel, static_cast<int>(ids.size()));
    int counted = 0;
    for (std::size_t index = 0; index < ids.size(); ++index) {
        const int id = ids[index];
        progress.at(static_cast<int>(index));
        Function function;
        if (const int rc = steps.read(id, function)) {
            if (steps.countsUnreadable) ++counted;
            reportUnreadable(id, rc, leftOut);
            continue;
        }
        ++counted;
        if (steps.whyLeftOut) {
            if (const std::optional<std::string> why = steps.whyLeftOut(function)) {
                reportLeftOut(id, function.getName(), *why, leftOut);
                continue;
            }
        }
        if (writesNothing) continue;
        // A key that names a list entry the study no longer holds (a deleted damage category keeps
        // its functions' assignments) counts nowhere: written with that name empty, the import
        // would refuse it. The first key written carries the function in full: the key its record
        // names (the one it was computed or stored for) where that key assigns it, so that the
        // study that reads the file stores it for the same key and shares it at the others.
        std::vector<LookupKey> keys = keysAssigning(id);
        LookupKey own;
        own.setIds(function.getPlanId(), function.getYearId(), function.getStreamId(), function.getReachId(),
                   function.getCategoryId());
        std::stable_partition(keys.begin(), keys.end(), [&own](const LookupKey& key) { return key.atSameKey(own); });
        bool first = true;
        for (const LookupKey& key : keys) {
            if (const std::optional<std::string> why = keyNamesWhatIsGone(key)) {
                if (leftOut) leftOut(function.getName(), key, *why);
                continue;
            }
            steps.writeAssignment(function, key, first);
            first = false;
        }
    }
    return counted;
}
