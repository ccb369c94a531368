/*
 * Keeps the link between stored stage-damage functions and the plan, year, stream, reach and
 * category keys that hold them, and tracks whether each function and the results computed from it
 * still count as valid. A lookup table says which function a key holds; the function table keeps
 * the rows, the validity and out-of-date flags, a note telling engine-computed functions from the
 * user's own, and the key each function was computed or stored for. Field handles read whatever
 * record is current, so a seek or locate must come before each read. Marking goes through the
 * results first and the function's own flags last. Saves by name turn the names into ids and share
 * the by-ids path; the export leaves out functions that cannot be used.
 */
#include "AggDamgFuncAssignManager.h"

#include "CurrentDate.h"
#include "DamageCategoryList.h"
#include "DamageReachList.h"
#include "LookupTables.h"
#include "StatusCodes.h"
#include "StudyLinks.h"
#include "TextUtil.h"
#include "UnsetValue.h"

#include <algorithm>
#include <array>
#include <climits>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// Why a computed function that does not validate (the code) cannot be used: the total damage row
// without its stage or damage, or without the error its error type needs, else the code's text.
std::string unusableReason(const AggregateDamageFunction& function, int rc)
{
    // The checks run from the plainest gap to the vaguest reason: a row without its stage or
    // damage, then a row without its error, then the text of the code. A row that lacks both stage
    // and damage is reported for its stage.
    const UncertainPairedData& total = *function.getComponentTable(AggregateDamageFunction::kTotal);
    // The row found counts from 0 and the message from 1, so row 0 is told as "total damage row
    // 1". A negative row means that no row lacks a value.
    if (const int row = total.firstRowWithoutValues(); rc == kStatusRecordIncomplete && row >= 0)
        return "its total damage row " + std::to_string(row + 1) + " gives no " +
               (isMissing(total.getXValues()[row]) ? "stage" : "damage") + ", which every row needs.";
    // Reached with an incomplete record only when every row has its stage and damage, so an unset
    // error is then the next thing to look for.
    const int unset = total.firstRowWithoutError();
    if (rc == kStatusRecordIncomplete && unset >= 0)
        return unsetErrorText(total.getErrorType(), unset, "total damage row") + ".";
    return std::string(statusCodeText(rc));
}

// A function that gives its damage by component but no total: the computation would take its
// damage as 0 at every stage.
bool lacksTotalRows(const AggregateDamageFunction& function)
{
    // A table that is not there counts the same as one without rows.
    const UncertainPairedData* total = function.getComponentTable(AggregateDamageFunction::kTotal);
    return !total || total->getNumRows() < 1;
}

// The name and the ids of the key it was computed (or stored) for of the stage-damage table's
// current record.
class ComputedRecordFields {
public:
    // The handles are looked up once and then read whichever record is current, so one object
    // serves a whole loop of seeks. They belong to the table of the manager given here and are of
    // use only while it stays open.
    explicit ComputedRecordFields(DbfFileZbDataLookManager* data)
    {
        // Without a manager the handles stay null and ready() answers false.
        if (!data) return;
        m_name = data->getFieldHandleByDescription("NAME");
        const std::array<const char*, 5> idFields{"PLAN ID", "YEAR ID", "STREAM ID", "REACH ID", "CATEGORY ID"};
        for (std::size_t i = 0; i < m_ids.size(); ++i) m_ids[i] = data->getFieldHandleByDescription(idFields[i]);
    }
    // Has to be true before name(), key() or read() is called, since those use the handles without
    // testing them.
    bool ready() const { return m_name && std::find(m_ids.begin(), m_ids.end(), nullptr) == m_ids.end(); }
    // The function of the current record (its id given), with the key it was computed for, names filled.
    AggDamgFuncAssignManager::ComputedFunction read(int functionId) const
    {
        // The caller must have made the record of functionId current: the id is only copied in,
        // while the name and key come from the record. The key that holds the function now is left
        // for the caller to fill.
        AggDamgFuncAssignManager::ComputedFunction function;
        function.functionId = functionId;
        function.name = name();
        function.computedFor = key();
        function.computedFor.fillNamesFromIds();
        return function;
    }
    // The trimmed copy is a string of its own, so it outlasts the next f4str call, which may reuse
    // the buffer.
    std::string name() const { return trimmedTrailingBlanks(f4str(m_name)); }
    // The key the current record names, by its ids alone.
    LookupKey key() const
    {
        LookupKey key;
        // The order of the ids is that of the idFields array in the constructor; the two have to
        // change together.
        key.setIds(static_cast<int>(f4long(m_ids[0])), static_cast<int>(f4long(m_ids[1])),
                   static_cast<int>(f4long(m_ids[2])), static_cast<int>(f4long(m_ids[3])),
                   static_cast<int>(f4long(m_ids[4])));
        return key;
    }

private:
    FIELD4* m_name = nullptr;
    std::array<FIELD4*, 5> m_ids{};
};

}  // namespace

AggDamgFuncAssignManager::AggDamgFuncAssignManager(const std::string& folder)
{
    // The tables have to be in place first, because the selection set below is a pointer into the
    // data manager made here.
    setTables(std::make_unique<AggDamgFuncDataMgr>(), std::make_unique<AggDamgFuncLookup>());
    setLevel('C');
    setSelection(&getDataManager()->getSelection());
    // With an empty folder the tables are not pointed at any files yet; setFolder does it later.
    if (!folder.empty()) setFolder(folder);
}

void AggDamgFuncAssignManager::setFolder(const std::string& folder)
{
    // Both tables are taken from the same folder, for the ids in the lookup table refer to records
    // of the function table.
    getDataManager()->set(folder, AggDamgFuncDataMgr::kTableName);
    getLookupManager()->set(folder, kLookupTableName);
}

// ---- Completeness and validity ---------------------------------------------------------------

int AggDamgFuncAssignManager::checkName(std::string_view planName, std::string_view yearName)
{
    // Turns the two names into the ids that the walk below looks up. The answer is 1 when nothing
    // was found wrong and 0 at the first key that fails, with the reason in m_failedCheck.
    LookupKey names;
    names.setPlanName(planName);
    names.setYearName(yearName);
    // Cleared before any return, so that a reason from an earlier check is never taken for this
    // one's.
    m_failedCheck.clear();
    m_failedForComputation = false;
    DamageReachList* reaches = studyLinks().reachList();
    DamageCategoryList* categories = studyLinks().categoryList();
    // Without an open reach list there are no keys to check, which counts as passed.
    if (!reaches || !reaches->isOpen()) return 1;
    const int keptFilter = reaches->getStreamFilter();
    std::unique_ptr<DamageReachCache> all = reaches->loadAllReaches();
    // The caller's filter again, one the list took before.
    static_cast<void>(reaches->setStreamFilter(keptFilter));
    // Stays empty when the category list is not open or has no positive id; the inner loop then
    // never runs and the check passes.
    std::vector<int> categoryIds;
    if (categories && categories->isOpen())
        for (int id : categories->getIdArray())
            if (id > 0) categoryIds.push_back(id);
    // Every reach is paired with every category, so 3 reaches and 2 categories need 6 assigned
    // functions. The walk stops at the first pair that fails.
    for (const DamageReach& reach : all->reaches()) {
        if (reach.getId() < 1) continue;
        for (int categoryId : categoryIds) {
            // Where the function that fails stands, in words; only wanted when one does.
            auto where = [&] {
                std::string category;
                // A category whose name cannot be found is told by its id, so the message still
                // points at one key.
                if (categories->findNameById(categoryId, category) != 0) category = std::to_string(categoryId);
                return "plan " + std::string(planName) + ", year " + std::string(yearName) + ", reach " +
                       trimmedTrailingBlanks(reach.getName()) + ", category " + trimmedTrailingBlanks(category);
            };
            // Besides telling whether the key holds a function, this makes that function's record
            // the one that readRecordDirect reads below.
            if (locateAssignmentByIds(names.getPlanId(), names.getYearId(), reach.getStreamId(), reach.getId(),
                                      categoryId) != 0) {
                m_failedCheck = "No stage-damage function is assigned to the " + where() + ".";
                // The flag is set for a missing function and for one out of date. It stays false
                // for a function that cannot be read or whose rows cannot be used.
                m_failedForComputation = true;
                return 0;
            }
            // A new object for each key, so that nothing of the function read before is left in
            // it.
            AggregateDamageFunction function;
            if (const int read = getFunctionData()->readRecordDirect(function)) {
                m_failedCheck = "The stage-damage function of the " + where() + " cannot be read: " +
                                std::string(statusCodeText(read));
                return 0;
            }
            const int rc = function.validate();
            // A function can validate and still have no total rows, so both are tested. The
            // branches below rely on this: when rc is 0, the missing total is the only reason
            // left.
            if (rc != 0 || lacksTotalRows(function)) {
                const std::string named =
                    "The stage-damage function \"" + trimmedTrailingBlanks(function.getName()) + "\" of the " + where();
                if (rc == kStatusRecalculationRequired) {
                    // Counted over the whole plan and year and not just this key, so the message
                    // shows how much has to be computed again.
                    const int count = countNotValid(names.getPlanId(), names.getYearId());
                    m_failedCheck = named + " is out of date: a structure or an input it depends on changed since it "
                                            "was stored or computed (" +
                                    (count == 1 ? std::string("it is the one stage-damage function")
                                                : std::to_string(count) + " stage-damage functions") +
                                    " of plan " + std::string(planName) + ", year " + std::string(yearName) +
                                    (count == 1 ? " out of date)." : " are out of date).");
                    m_failedForComputation = true;
                } else if (rc != 0) {
                    m_failedCheck = named + " cannot be used: " + unusableReason(function, rc);
                } else {
                    m_failedCheck = named + " cannot be used: it has no total damage rows, and the expected annual "
                                            "damage is computed from the total damage alone.";
                }
                return 0;
            }
        }
    }
    return 1;
}

// The result at the given key is marked in any case; with EveryKeyUsingIt the results at all other
// keys that hold the function are added. If function 7 stands at categories 1 and 2 of reach 4 and
// at category 1 of reach 5, two results are marked, one per reach.
int AggDamgFuncAssignManager::markResultsComputedFrom(int functionId, int value, int planId, int yearId,
                                                      int streamId, int reachId, ResultsMarked results)
{
    // A result is kept per plan, year, stream and reach: the categories of a reach share one.
    std::vector<std::array<int, 4>> keys{{planId, yearId, streamId, reachId}};
    if (results == ResultsMarked::EveryKeyUsingIt && functionId > 0) addResultKeys(keys, keysAssigning(functionId));
    return markResultsAt(value, keys);
}

// Drops the category from each key and adds only the combinations not in the list yet. What is
// already in keys stays in front, and its order is kept.
void AggDamgFuncAssignManager::addResultKeys(std::vector<std::array<int, 4>>& keys,
                                             const std::vector<LookupKey>& assigned)
{
    for (const LookupKey& key : assigned) {
        const std::array<int, 4> ids{key.getPlanId(), key.getYearId(), key.getStreamId(), key.getReachId()};
        if (std::find(keys.begin(), keys.end(), ids) == keys.end()) keys.push_back(ids);
    }
}

int AggDamgFuncAssignManager::markResultsAt(int value, const std::vector<std::array<int, 4>>& keys)
{
    // The manager serves only for the out-of-date flag; when its table is not open that step is
    // passed over and the validity is still marked.
    DbfFileZbAssignedManager* eadResults = studyLinks().assignManager(AssignKind::EadResult);
    const bool resultsOpen = eadResults && eadResults->getDataManager() && eadResults->getDataManager()->isOpen();
    for (const std::array<int, 4>& ids : keys) {
        // Only a code that markFailure lets through ends the loop. The keys marked before it keep
        // their marks, as nothing is rolled back.
        if (const int rc = markFailure(studyLinks().setEadResultValidity(value, ids[0], ids[1], ids[2], ids[3])))
            return failWith(rc);
        // The value goes into the validity alone, while the out-of-date flag is set to 1 on every
        // call. The -1 stands where a category would be, since a result has none.
        if (resultsOpen)
            if (const int rc = markFailure(eadResults->setOutOfDateAt(1, ids[0], ids[1], ids[2], ids[3], -1)))
                return failWith(rc);
    }
    return 0;
}

// The functions left behind are marked before the key's own function. When the key holds none, the
// code of the failed lookup is returned, but the others have been marked by then.
int AggDamgFuncAssignManager::setValidityAt(int value, int planId, int yearId, int streamId, int reachId,
                                            int categoryId, ResultsMarked results)
{
    // A change at the key reaches what the engine computed for it wherever that stands now, also
    // when the key holds no function or another one. The engine's own mark at the start of a run
    // changed nothing the functions were computed from.
    if (value == 0 && results == ResultsMarked::EveryKeyUsingIt)
        if (const int rc = markComputedFunctionsLeftAt(planId, yearId, streamId, reachId, categoryId, {})) return rc;
    return markFunctionAt(value, planId, yearId, streamId, reachId, categoryId, results);
}

int AggDamgFuncAssignManager::markFunctionAt(int value, int planId, int yearId, int streamId, int reachId,
                                             int categoryId, ResultsMarked results)
{
    if (const int rc = locateAssignmentByIds(planId, yearId, streamId, reachId, categoryId)) return failWith(rc);
    // Taken before the results are marked, so that writeMarks can go back to this record wherever
    // the marking leaves the tables.
    const int functionRecord = getAssignedFunctionRecord();
    // The results first (the expected-annual-damage results with the plans' equivalent ones), then
    // the function: a marking cut short leaves results not valid, never a result shown valid over
    // a function marked out of date. A function shared by other keys gave their results too.
    if (const int rc = markResultsComputedFrom(getConfirmedFunctionId(), value, planId, yearId, streamId, reachId,
                                               results))
        return rc;
    return writeMarks(functionRecord, value);
}

int AggDamgFuncAssignManager::writeMarks(int functionRecord, int value)
{
    // Goes to the record by its number, then each step runs only while the ones before it
    // succeeded. A flag whose field the table lacks is passed over without an error.
    DbfFileZbDataLookManager* data = getDataManager();
    int rc = data->positionAt(functionRecord);
    if (FIELD4* validity = data->getFieldHandleByDescription("VALIDITY"); validity && rc == 0)
        rc = f4assignLong(validity, value);
    if (FIELD4* outOfDate = data->getFieldHandleByDescription("OUT OF DATE"); outOfDate && rc == 0)
        rc = f4assignLong(outOfDate, 1);
    // Flushed at once, so that the marks are written before the caller goes on to change what they
    // depend on.
    if (rc == 0) rc = data->flushTable();
    // Done after a failure too, since the first flag may have been changed before the second was
    // refused.
    data->getNavigator()->setListValid(0);
    // A function whose mark did not reach its table is not passed on as marked.
    return rc == 0 ? 0 : failWith(kStatusFileError);
}

// Finds engine-computed functions by the key written in their own record, not by the lookup table.
// If function 12 was computed for a key that now holds function 20, or none, 12 is returned; if
// the key still holds 12, it is not. A stream, reach or category below 1 leaves that level open.
std::vector<int> AggDamgFuncAssignManager::computedFunctionsLeftAt(int planId, int yearId, int streamId, int reachId,
                                                                   int categoryId)
{
    std::vector<int> left;
    if (!tablesReady() || planId < 1 || yearId < 1) return left;
    DbfFileZbDataLookManager* data = getDataManager();
    DATA4* table = data->getTable();
    // The order is that of the Key array filled in the walk, where index 0 is the plan and index 3
    // the reach; the test against the sought id relies on it.
    FIELD4* const named[5] = {data->getFieldHandleByDescription("PLAN ID"), data->getFieldHandleByDescription("YEAR ID"),
                              data->getFieldHandleByDescription("STREAM ID"),
                              data->getFieldHandleByDescription("REACH ID"),
                              data->getFieldHandleByDescription("CATEGORY ID")};
    FIELD4* id = data->getFieldHandleByDescription("ID");
    FIELD4* meta = data->getFieldHandleByDescription("META DATA");
    if (!table || !id || !meta || std::find(std::begin(named), std::end(named), nullptr) != std::end(named))
        return left;
    using Key = std::array<int, 5>;
    // What each key of the walk holds now.
    std::vector<std::pair<Key, int>> held;
    for (const LookupKey& key : getLookupManager()->keysBeginningWith(planId, yearId, streamId, reachId))
        held.push_back({Key{key.getPlanId(), key.getYearId(), key.getStreamId(), key.getReachId(), key.getCategoryId()},
                        key.getFunctionId()});
    // Sorted for the binary search in the walk, which orders by key first and function id second.
    std::sort(held.begin(), held.end());
    // The records of one reach follow each other in its tag (of one plan in the plan's, for a walk
    // over several reaches); a record of the walk's key is read in full only when that key holds
    // another function.
    const bool byReach = streamId > 0 && reachId > 0;
    const int sought = byReach ? reachId : planId;
    // The walk moves the current record and changes the selected tag. Both are noted here and put
    // back after the loop, which has no return inside, so a caller's position is kept.
    const int kept = data->refreshCurrentRecordNo();
    TAG4* selected = d4tagSelected(table);
    TAG4* tag = data->getTagByDescription(byReach ? "REACH ID" : "PLAN ID");
    d4tagSelect(table, tag);
    // With the tag, the seek has to find the id exactly or the loop does not start. Without it,
    // selecting a null tag gives record order, and the whole table is read from the top.
    for (int rc = tag ? d4seekDouble(table, sought) : d4top(table); rc == 0 && !d4eof(table); rc = d4skip(table, 1)) {
        Key key;
        for (int i = 0; i < 5; ++i) key[static_cast<std::size_t>(i)] = static_cast<int>(f4long(named[i]));
        // In tag order the first record with another id ends the group. Without a tag the wanted
        // records may stand anywhere, so the walk must go on.
        if (tag && key[byReach ? 3 : 0] != sought) break;
        // Deleted records stay in the table until it is packed, so they have to be passed over
        // here.
        if (d4deleted(table) || key[0] != planId || key[1] != yearId) continue;
        if ((streamId > 0 && key[2] != streamId) || (byReach && key[3] != reachId) ||
            (categoryId > 0 && key[4] != categoryId))
            continue;
        const int functionId = static_cast<int>(f4long(id));
        // INT_MIN sorts before any other function id, so the search lands on the first pair of
        // this key whatever it holds. With {key, 7} held, searching for {key, INT_MIN} finds it,
        // and the 7 is then compared with the record's own id.
        const auto at = std::lower_bound(held.begin(), held.end(), std::pair<Key, int>{key, INT_MIN});
        if (at != held.end() && at->first == key && at->second == functionId) continue;
        if (AggregateDamageFunction::isComputedNote(f4memoStr(meta))) left.push_back(functionId);
    }
    // The tag goes back before the record, so the caller's order and place are both as they were.
    d4tagSelect(table, selected);
    static_cast<void>(data->positionAt(kept));
    return left;
}

// Marks functions that the walked keys no longer hold but that other keys still use. markedAlready
// names those the caller has dealt with in the same run.
int AggDamgFuncAssignManager::markComputedFunctionsLeftAt(int planId, int yearId, int streamId, int reachId,
                                                          int categoryId, const std::vector<int>& markedAlready)
{
    DbfFileZbDataLookManager* data = getDataManager();
    FIELD4* validity = data->getFieldHandleByDescription("VALIDITY");
    FIELD4* outOfDate = data->getFieldHandleByDescription("OUT OF DATE");
    if (!validity || !outOfDate) return 0;
    // The ids are all gathered before the first mark is written, so the seeks and writes in the
    // loop cannot disturb the walk over the table.
    for (int functionId : computedFunctionsLeftAt(planId, yearId, streamId, reachId, categoryId)) {
        if (std::find(markedAlready.begin(), markedAlready.end(), functionId) != markedAlready.end()) continue;
        // A function no key holds gave no result.
        bool held = false;
        // The results are marked before the function's flags are looked at, so a function marked
        // earlier still passes the mark on to every key that uses it.
        if (const int rc = markResultsOfEveryKeyUsing(functionId, &held)) return rc;
        if (!held) continue;
        // One marked already keeps its flags.
        if (data->seekId(functionId) != 0 || (f4long(validity) == 0 && f4long(outOfDate) == 1)) continue;
        if (const int rc = writeMarks(data->currentRecordNo(), 0)) return rc;
    }
    return 0;
}

// Called for a change to the inputs of a plan and year, narrowed by stream, reach and category
// where these are given. It covers only what the engine computed; a user's own function keeps its
// flags. First come the functions the keys hold, then those computed for the keys and now held
// elsewhere.
int AggDamgFuncAssignManager::markComputedFunctionsOutOfDate(int planId, int yearId, int streamId, int reachId,
                                                              int categoryId)
{
    if (!tablesReady() || planId < 1 || yearId < 1) return 0;
    DbfFileZbDataLookManager* data = getDataManager();
    if (!data->isOpen()) return 0;
    FIELD4* validity = data->getFieldHandleByDescription("VALIDITY");
    FIELD4* outOfDate = data->getFieldHandleByDescription("OUT OF DATE");
    FIELD4* meta = data->getFieldHandleByDescription("META DATA");
    if (!validity || !outOfDate || !meta) return 0;
    // A function shared by several keys of the walk is marked, with the results of every key
    // that uses it, at the first.
    std::vector<int> marked;
    for (const LookupKey& key : getLookupManager()->keysBeginningWith(planId, yearId, streamId, reachId)) {
        // The lookup walk narrows no further than the reach, so the category is compared here.
        if (categoryId > 0 && key.getCategoryId() != categoryId) continue;
        const int functionId = key.getFunctionId();
        // If function 7 stands at categories 1 and 2, it is marked at category 1 with the results
        // of both and passed over at category 2.
        if (std::find(marked.begin(), marked.end(), functionId) != marked.end()) continue;
        // A key whose function is missing has nothing computed to mark.
        if (data->seekId(functionId) != 0) continue;
        if (!AggregateDamageFunction::isComputedNote(f4memoStr(meta))) continue;
        marked.push_back(functionId);
        // A function marked already (by a walk that marked the results of its own key alone, or by
        // a stage-damage run that stopped) keeps its flags; the results computed from it at every
        // key that uses it are marked all the same.
        const int rc = f4long(validity) == 0 && f4long(outOfDate) == 1
                           ? markResultsComputedFrom(functionId, 0, key.getPlanId(), key.getYearId(),
                                                     key.getStreamId(), key.getReachId(),
                                                     ResultsMarked::EveryKeyUsingIt)
                           : markFunctionAt(0, key.getPlanId(), key.getYearId(), key.getStreamId(), key.getReachId(),
                                            key.getCategoryId(), ResultsMarked::EveryKeyUsingIt);
        // The list of marked functions is not kept on a failure: the walk ends here, and the
        // functions left behind are not reached.
        if (markFailure(rc) != 0) return rc;
    }
    // What the engine computed for a key of the walk that the key no longer holds, where it is held.
    return markComputedFunctionsLeftAt(planId, yearId, streamId, reachId, categoryId, marked);
}

// Gives one entry for each key that holds a function without the computed note, so a shared
// function comes once per key. Each entry has the key that holds it and the key its own record
// names, which can differ.
std::vector<AggDamgFuncAssignManager::UserFunction> AggDamgFuncAssignManager::userFunctionsOf(int planId, int yearId)
{
    std::vector<UserFunction> functions;
    if (!tablesReady() || planId < 1 || yearId < 1) return functions;
    DbfFileZbDataLookManager* data = getDataManager();
    FIELD4* meta = data->getFieldHandleByDescription("META DATA");
    const ComputedRecordFields fields(data);
    if (!data->isOpen() || !meta || !fields.ready()) return functions;
    // The two -1 leave stream and reach open, so every key of the plan and year is walked.
    for (LookupKey& key : getLookupManager()->keysBeginningWith(planId, yearId, -1, -1)) {
        // A key whose function has no record is left out of the list.
        if (data->seekId(key.getFunctionId()) != 0) continue;
        if (AggregateDamageFunction::isComputedNote(f4memoStr(meta))) continue;
        key.fillNamesFromIds();
        functions.push_back({fields.name(), key, fields.key()});
    }
    return functions;
}

// The counterpart of userFunctionsOf, keeping the functions that do have the computed note. Both
// walk the keys of the lookup table, so a computed function that no key of this plan and year
// holds is not found here; computedCopiesOf finds those.
std::vector<AggDamgFuncAssignManager::ComputedFunction> AggDamgFuncAssignManager::computedFunctionsOf(int planId,
                                                                                                     int yearId)
{
    std::vector<ComputedFunction> functions;
    if (!tablesReady() || planId < 1 || yearId < 1) return functions;
    DbfFileZbDataLookManager* data = getDataManager();
    FIELD4* meta = data->getFieldHandleByDescription("META DATA");
    const ComputedRecordFields fields(data);
    if (!data->isOpen() || !meta || !fields.ready()) return functions;
    for (LookupKey& key : getLookupManager()->keysBeginningWith(planId, yearId, -1, -1)) {
        if (data->seekId(key.getFunctionId()) != 0) continue;
        if (!AggregateDamageFunction::isComputedNote(f4memoStr(meta))) continue;
        // read fills in the key the function was computed for; the key that holds it now is added
        // after it. A caller can compare the two to see whether it stands where it was computed.
        ComputedFunction function = fields.read(key.getFunctionId());
        key.fillNamesFromIds();
        function.key = key;
        functions.push_back(std::move(function));
    }
    return functions;
}

// Lists what the engine computed for this plan and year and that the keys it was computed for no
// longer hold, with a place where each is held now.
std::vector<AggDamgFuncAssignManager::ComputedFunction> AggDamgFuncAssignManager::computedCopiesOf(int planId,
                                                                                                    int yearId)
{
    std::vector<ComputedFunction> copies;
    DbfFileZbDataLookManager* data = getDataManager();
    const ComputedRecordFields fields(data);
    if (!fields.ready()) return copies;
    for (int functionId : computedFunctionsLeftAt(planId, yearId, -1, -1, -1)) {
        // The walk put the table back to its old record, so each function has to be sought again
        // before its fields are read.
        if (data->seekId(functionId) != 0) continue;
        ComputedFunction copy = fields.read(functionId);
        // When several keys hold the function only the first is given. When none does, the key
        // keeps its default ids, which tells the caller that the function is not in use.
        if (const std::vector<LookupKey> holders = keysAssigning(functionId); !holders.empty()) {
            copy.key = holders.front();
            copy.key.fillNamesFromIds();
        }
        copies.push_back(std::move(copy));
    }
    return copies;
}

// False also when the key holds no function, or when the note's field or the record cannot be
// reached, so false alone does not prove that a user's function stands there.
bool AggDamgFuncAssignManager::computedByEngineAt(const LookupKey& key)
{
    if (locateAssignmentByIds(key.getPlanId(), key.getYearId(), key.getStreamId(), key.getReachId(),
                              key.getCategoryId()) != 0)
        return false;
    DbfFileZbDataLookManager* data = getDataManager();
    FIELD4* meta = data->getFieldHandleByDescription("META DATA");
    // The order of the tests matters: the note may be read only after positionAt has made the
    // function's record current.
    return meta && data->positionAt(getAssignedFunctionRecord()) == 0 &&
           AggregateDamageFunction::isComputedNote(f4memoStr(meta));
}

// Goes by keys, so a function held at three keys counts three times when it is not valid. A key
// whose function has no record is not counted.
int AggDamgFuncAssignManager::countNotValid(int planId, int yearId)
{
    if (!tablesReady() || planId < 1 || yearId < 1) return 0;
    DbfFileZbDataLookManager* data = getDataManager();
    FIELD4* validity = data->getFieldHandleByDescription("VALIDITY");
    if (!data->isOpen() || !validity) return 0;
    int count = 0;
    for (const LookupKey& key : getLookupManager()->keysBeginningWith(planId, yearId, -1, -1))
        if (data->seekId(key.getFunctionId()) == 0 && f4long(validity) == 0) ++count;
    return count;
}

// Takes down the flags of the key's function so that putBackMarks can write them again after a
// change that did not go through.
int AggDamgFuncAssignManager::readMarksAt(int planId, int yearId, int streamId, int reachId, int categoryId,
                                          FunctionMarks& marks)
{
    // Emptied first, so that a failed read leaves no marks of an earlier key; putBackMarks refuses
    // an id below 1.
    marks = FunctionMarks{};
    if (const int rc = locateAssignmentByIds(planId, yearId, streamId, reachId, categoryId)) return rc;
    DbfFileZbDataLookManager* data = getDataManager();
    FIELD4* name = data->getFieldHandleByDescription("NAME");
    FIELD4* validity = data->getFieldHandleByDescription("VALIDITY");
    FIELD4* outOfDate = data->getFieldHandleByDescription("OUT OF DATE");
    // The position has to be right before the flags are read. Both flags are required, while a
    // missing name field only leaves the name empty.
    if (!validity || !outOfDate || data->positionAt(getAssignedFunctionRecord()) != 0)
        return failWith(kStatusFileError);
    marks.functionId = getConfirmedFunctionId();
    marks.name = name ? trimmedTrailingBlanks(f4str(name)) : std::string();
    marks.validity = f4long(validity);
    marks.outOfDate = f4long(outOfDate);
    return 0;
}

// Restores the two flags of the function alone; marks made meanwhile on results are not touched.
// The record is found by the function's id and not by its number.
int AggDamgFuncAssignManager::putBackMarks(const FunctionMarks& marks)
{
    DbfFileZbDataLookManager* data = getDataManager();
    if (marks.functionId < 1 || data->seekId(marks.functionId) != 0) return failWith(kStatusNotFound);
    FIELD4* validity = data->getFieldHandleByDescription("VALIDITY");
    FIELD4* outOfDate = data->getFieldHandleByDescription("OUT OF DATE");
    // The flags were read from these fields: they fit. A write refused puts the record back.
    int rc = validity && outOfDate ? f4assignLong(validity, marks.validity) : e4field;
    if (rc == 0) rc = f4assignLong(outOfDate, marks.outOfDate);
    if (rc == 0) rc = data->flushTable();
    data->getNavigator()->setListValid(0);
    return rc == 0 ? 0 : failWith(kStatusFileError);
}

// Marks as not valid the result at every key that holds the function, and leaves the function's
// own flags alone.
int AggDamgFuncAssignManager::markResultsOfEveryKeyUsing(int functionId, bool* held)
{
    std::vector<std::array<int, 4>> keys;
    if (functionId > 0) addResultKeys(keys, keysAssigning(functionId));
    // Set before any mark is written, so the caller can rely on it even when the marking fails. It
    // may be null when the caller does not need the answer.
    if (held) *held = !keys.empty();
    return keys.empty() ? 0 : markResultsAt(0, keys);
}

// ---- Saves -----------------------------------------------------------------------------------

int AggDamgFuncAssignManager::storeFunctionByIds(AggregateDamageFunction& function, int appendAllowed,
                                                 int secondFlag, int planId, int yearId, int streamId, int reachId,
                                                 int categoryId)
{
    // The function is passed on with its computed note as it stands, unlike saveAssignedByIds and
    // storeAndAssignByIds, which clear it.
    return saveByIds(function, appendAllowed, secondFlag, planId, yearId, streamId, reachId, categoryId);
}

int AggDamgFuncAssignManager::storeFunctionByNames(AggregateDamageFunction& function, int appendAllowed,
                                                   int secondFlag, std::string_view planName,
                                                   std::string_view yearName, std::string_view streamName,
                                                   std::string_view reachName, std::string_view categoryName)
{
    // A local key turns the names into ids, so the manager's own key is not used for it. The other
    // calls by name work the same way.
    LookupKey key;
    key.setNames(planName, yearName, streamName, reachName, categoryName);
    return storeFunctionByIds(function, appendAllowed, secondFlag, key.getPlanId(), key.getYearId(),
                              key.getStreamId(), key.getReachId(), key.getCategoryId());
}

int AggDamgFuncAssignManager::readAssignedByIds(AggregateDamageFunction& function, int planId, int yearId,
                                                int streamId, int reachId, int categoryId)
{
    // Selecting the key makes its function current for the read after it; when the selection fails
    // the function object is not read into.
    if (const int rc = selectByIds(planId, yearId, streamId, reachId, categoryId)) return rc;
    return readAssignedCurrent(function);
}

int AggDamgFuncAssignManager::readAssignedByNames(AggregateDamageFunction& function, std::string_view planName,
                                                  std::string_view yearName, std::string_view streamName,
                                                  std::string_view reachName, std::string_view categoryName)
{
    if (const int rc = selectByNames(planName, yearName, streamName, reachName, categoryName)) return rc;
    return readAssignedCurrent(function);
}

int AggDamgFuncAssignManager::readAssignedCurrent(AggregateDamageFunction& function)
{
    // The code of this read is what the caller gets; reading the key afterwards does not change
    // it.
    int rc = getFunctionData()->readCurrentFunction(function);
    LookupKey key;
    getLookupManager()->readKeyFromTable(key);
    return rc;
}

int AggDamgFuncAssignManager::saveAssignedByIds(AggregateDamageFunction& function, int planId, int yearId,
                                                int streamId, int reachId, int categoryId)
{
    // Stored as the user gave it, not as the engine computed it.
    function.clearComputedNote();
    // addWhenMissing receives no category, so it is handed over through this member and has to be
    // set before saveAssigned runs. With a plan id below 1 the ids come from the current key, and
    // so does the category.
    m_saveCategory = planId > 0 ? categoryId : getLookupManager()->getKey().getCategoryId();
    return saveAssigned(function, planId, yearId, streamId, reachId, categoryId, false);
}

int AggDamgFuncAssignManager::saveAssignedByNames(AggregateDamageFunction& function, std::string_view planName,
                                                  std::string_view yearName, std::string_view streamName,
                                                  std::string_view reachName, std::string_view categoryName)
{
    LookupKey key;
    key.setNames(planName, yearName, streamName, reachName, categoryName);
    return saveAssignedByIds(function, key.getPlanId(), key.getYearId(), key.getStreamId(), key.getReachId(),
                             key.getCategoryId());
}

int AggDamgFuncAssignManager::addWhenMissing(ZbObjectDataLook& object, int planId, int yearId, int streamId,
                                             int reachId)
{
    // The base class passes a general object; one that is not a stage-damage function is refused
    // before any key is changed.
    auto* function = dynamic_cast<AggregateDamageFunction*>(&object);
    if (!function) return failWith(kStatusInvalidArgument);
    // Uses the category that saveAssignedByIds left in the member, so this call makes sense only
    // in the course of such a save.
    return assignAtCategoryKey(*function, planId, yearId, streamId, reachId, m_saveCategory);
}

int AggDamgFuncAssignManager::assignAtCategoryKey(AggregateDamageFunction& function, int planId, int yearId,
                                                  int streamId, int reachId, int categoryId)
{
    // The same five ids go to the lookup manager's key, to this manager's key and to the function
    // before the assignment. If one were left out, the current key and the key stored in the
    // function could disagree.
    getLookupManager()->getKey().setIds(planId, yearId, streamId, reachId, categoryId);
    setKeyIds(planId, yearId, streamId, reachId, categoryId);
    function.setLookupIds(planId, yearId, streamId, reachId, categoryId);
    return assignAtCurrentKey(function);
}

int AggDamgFuncAssignManager::storeAndAssignByIds(AggregateDamageFunction& function, int planId, int yearId,
                                                  int streamId, int reachId, int categoryId)
{
    // The function counts as the user's own from here: it gets today's date and loses the computed
    // note, so the walks that mark engine-computed functions pass it over.
    function.setComputedDate(getCurrentDate());
    function.clearComputedNote();
    return storeAndAssign(function, planId, yearId, streamId, reachId, categoryId);
}

int AggDamgFuncAssignManager::storeAndAssignByNames(AggregateDamageFunction& function, std::string_view planName,
                                                    std::string_view yearName, std::string_view streamName,
                                                    std::string_view reachName, std::string_view categoryName)
{
    LookupKey key;
    key.setNames(planName, yearName, streamName, reachName, categoryName);
    return storeAndAssignByIds(function, key.getPlanId(), key.getYearId(), key.getStreamId(), key.getReachId(),
                               key.getCategoryId());
}

int AggDamgFuncAssignManager::assignByIds(std::string_view functionName, int planId, int yearId, int streamId,
                                          int reachId, int categoryId)
{
    return assignStoredByName(functionName, planId, yearId, streamId, reachId, categoryId);
}

int AggDamgFuncAssignManager::assignByNames(std::string_view functionName, std::string_view planName,
                                            std::string_view yearName, std::string_view streamName,
                                            std::string_view reachName, std::string_view categoryName)
{
    return assignAtNames(functionName, planName, yearName, streamName, reachName, categoryName, false);
}

int AggDamgFuncAssignManager::takeOverByNames(std::string_view functionName, std::string_view planName,
                                              std::string_view yearName, std::string_view streamName,
                                              std::string_view reachName, std::string_view categoryName)
{
    return assignAtNames(functionName, planName, yearName, streamName, reachName, categoryName, true);
}

// The common path of assignByNames and takeOverByNames, which differ only in the last flag.
int AggDamgFuncAssignManager::assignAtNames(std::string_view functionName, std::string_view planName,
                                            std::string_view yearName, std::string_view streamName,
                                            std::string_view reachName, std::string_view categoryName, bool takeOver)
{
    LookupKey key;
    key.setNames(planName, yearName, streamName, reachName, categoryName);
    return assignStoredByName(functionName, key.getPlanId(), key.getYearId(), key.getStreamId(), key.getReachId(),
                              key.getCategoryId(), takeOver);
}

int AggDamgFuncAssignManager::unassignByIds(int planId, int yearId, int streamId, int reachId, int categoryId)
{
    return unassign(planId, yearId, streamId, reachId, categoryId);
}

int AggDamgFuncAssignManager::unassignByNames(std::string_view planName, std::string_view yearName,
                                              std::string_view streamName, std::string_view reachName,
                                              std::string_view categoryName)
{
    LookupKey key;
    key.setNames(planName, yearName, streamName, reachName, categoryName);
    return unassignByIds(key.getPlanId(), key.getYearId(), key.getStreamId(), key.getReachId(), key.getCategoryId());
}

// ---- ASCII export ----------------------------------------------------------------------------

int AggDamgFuncAssignManager::writeAsciiExport(std::ostream& out, int countOnly, char separator,
                                               const LeftOutReport& leftOut, const LeftOutReport& writtenOutOfDate)
{
    // Single separators end the entries of a line; the double one leaves the first two columns
    // empty on the lines that continue a record.
    const std::string s(1, separator);
    const std::string ss(2, separator);
    auto number = [countOnly](double value) { return exportNumber(value, countOnly != 0); };

    // Indexed by the component number in the loop below, so the order has to stay that of the
    // function's component tables.
    static constexpr const char* kLabels[5] = {"S", "C", "O", "A", "T"};
    ExportSteps<AggregateDamageFunction> steps;
    steps.progressLabel = " Stage-Aggregated Damage Function ";
    steps.read = [this](int id, AggregateDamageFunction& function) {
        return getFunctionData()->readFunctionById(id, function);
    };
    // An empty answer lets the function be written; a text leaves it out and gives the reason.
    steps.whyLeftOut = [](AggregateDamageFunction& function) -> std::optional<std::string> {
        int rc = function.validate();
        if (rc == 0) return std::nullopt;
        if (rc == kStatusRecalculationRequired) {
            // stagedmg computes the engine's function again; one typed, imported or converted is
            // the user's own data, and the export is the way to keep it: written when its rows
            // can be used.
            if (function.isComputedByEngine()) return "it is out of date";
            // Validating stops at the out-of-date mark, so the mark is lifted for a moment to have
            // the rows themselves checked. It is put back before the answer is given, because
            // writeAssignment reads it to report the function as out of date.
            function.setValidity(1);
            rc = function.validate();
            function.setValidity(0);
            if (rc == 0) return std::nullopt;
        }
        // For a user's function this is the code of the second check, so the reason names what is
        // wrong with its rows and not that it is out of date.
        return unusableReason(function, rc);
    };
    steps.writeAssignment = [&](AggregateDamageFunction& function, const LookupKey& key, bool firstAssignment) {
        // Runs for each assignment, so a shared function that is out of date is reported once for
        // every key.
        if (writtenOutOfDate && function.getValidity() == 0)
            writtenOutOfDate(function.getName(), key,
                             "it is marked out of date (a structure or an input it depends on changed since it was "
                             "stored) and is written as it stands, for it was typed, imported or converted and not "
                             "computed; stagedmg replaces it with the damage computed from the structures");
        writeRecordHead(out, {"SD_Name", "Plan", "Year", "Stream", "Reach", "Category", "Desc"}, ss, function.getName(),
                        key, true);
        // The rows are written once, with the first key. A later key gets only the head, which
        // names the function, and the word ASSIGN.
        if (!firstAssignment) {
            out << "ASSIGN" << "\t\t";
            return;
        }
        out << trimmedTrailingBlanks(function.getDescription()) << s << "\n";
        for (int c = 0; c < 5; ++c) {
            const UncertainPairedData& table = *function.getComponentTable(c);
            const int rows = table.getNumRows();
            // A component without rows gets no lines at all, so a reader has to go by the labels
            // and not by the number of lines.
            if (rows < 1) continue;
            const int type = table.getErrorType();
            const bool known = type >= 0 && type <= 3;
            // An error type outside 0 to 3, or a column that is not there, gives "0" for every
            // row, so each line still has one entry per row.
            auto value = [&](const double* column, int r) {
                return known && column ? number(column[r]) : std::string("0");
            };
            // Each component takes three lines: stages, values and errors. The label "T", for
            // instance, begins lines with "TStage", "T" and "TN".
            out << ss << kLabels[c] << "Stage" << s;
            for (int r = 0; r < rows; ++r) out << value(table.getXValues(), r) << s;
            out << "\n" << ss << kLabels[c] << s;
            for (int r = 0; r < rows; ++r) out << value(table.getYValues(), r) << s;
            out << "\n" << ss << kLabels[c] << "N" << s;
            for (int r = 0; r < rows; ++r) {
                // The error type picks the column: 1 the normal deviations, 2 the log-normal ones,
                // 3 the triangular lows. Type 0 has none, and "0" is written in each row, so a
                // table of 4 rows still gives 4 entries.
                const double* third = type == 1   ? table.getNormalStdDevs()
                                      : type == 2 ? table.getLogNormalStdDevs()
                                      : type == 3 ? table.getTriangularLows()
                                                  : nullptr;
                out << (third && known ? number(third[r]) : std::string("0")) << s;
            }
            out << "\n";
        }
    };
    // The steps hold references to locals of this call, such as the separators and the number
    // format, so they may be used only until it returns.
    return exportFunctions(countOnly != 0, steps, leftOut);
}
