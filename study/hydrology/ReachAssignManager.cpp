/*
 * Assigns frequency functions, stage-discharge functions and levees to keys of plan, year, stream
 * and reach, with one template body for the three kinds. Calls by name resolve the names to ids in
 * a LookupKey and go on to the calls by id, which hand over to the base manager with -1 in the
 * category place. Functions built from a profile set carry a note in their meta data:
 * m_keepsBuildNote preserves it during their own store, and a walk of the data table uses it to
 * mark them out of date. Failures of that sort are kept in m_failedBuilt for the checks.
 */
#include "ReachAssignManager.h"

#include "DamageReach.h"
#include "DamageReachList.h"
#include "FrequencyFunction.h"
#include "Levee.h"
#include "LookupKey.h"
#include "ProfileBuildNote.h"
#include "RatingCurve.h"
#include "StatusCodes.h"
#include "StudyLinks.h"
#include "TextUtil.h"

#include <optional>
#include <type_traits>
#include <vector>

// The tables are set first because the later steps go through them. The selection is the data
// manager's own, passed by pointer, so both work on one selection. With an empty folder, setFolder
// is left to a later call.
template <class Object>
ReachAssignManager<Object>::ReachAssignManager(std::unique_ptr<DbfFileZbDataLookManager> data,
                                               std::unique_ptr<DbfFileZbLookupManager> lookup,
                                               std::string_view functionType, std::string dataTableName,
                                               std::string lookupTableName, const std::string& folder)
    : m_dataTableName(std::move(dataTableName)), m_lookupTableName(std::move(lookupTableName))
{
    setTables(std::move(data), std::move(lookup));
    setLevel('R');
    // The kind's own type code, one of the codes the manager knows.
    static_cast<void>(setFunctionType(functionType));
    setSelection(&getDataManager()->getSelection());
    if (!folder.empty()) setFolder(folder);
}

template <class Object>
void ReachAssignManager<Object>::setFolder(const std::string& folder)
{
    getDataManager()->set(folder, m_dataTableName);
    getLookupManager()->set(folder, m_lookupTableName);
}

// Resolves the names in a local LookupKey, not in the one the lookup manager holds. The category
// name is ignored, since this level has none.
template <class Object>
int ReachAssignManager<Object>::saveByNames(ZbObjectDataLook& object, int appendAllowed, int secondFlag,
                                            std::string_view planName, std::string_view yearName,
                                            std::string_view streamName, std::string_view reachName, std::string_view)
{
    LookupKey key;
    key.setNames(planName, yearName, streamName, reachName, "");
    return saveByIds(object, appendAllowed, secondFlag, key.getPlanId(), key.getYearId(), key.getStreamId(),
                     key.getReachId(), -1);
}

// Works on the key the lookup manager holds at the moment, so that key must be set before;
// addAtIds sets it, and gives the object the same ids, before calling here.
template <class Object>
int ReachAssignManager<Object>::addAtKey(Object& object)
{
    const LookupKey& key = getLookupManager()->getKey();
    return assignAtKey(object, key.getPlanId(), key.getYearId(), key.getStreamId(), key.getReachId(), -1);
}

template <class Object>
int ReachAssignManager<Object>::addAtIds(Object& object, int planId, int yearId, int streamId, int reachId)
{
    getLookupManager()->getKey().setIds(planId, yearId, streamId, reachId, -1);
    object.setLookupIds(planId, yearId, streamId, reachId, -1);
    return addAtKey(object);
}

// Entry for callers that hold the object by its base type. An object of another kind fails the
// cast and is refused before any key is changed.
template <class Object>
int ReachAssignManager<Object>::addWhenMissing(ZbObjectDataLook& object, int planId, int yearId, int streamId,
                                               int reachId)
{
    auto* typed = dynamic_cast<Object*>(&object);
    if (!typed) return failWith(kStatusInvalidArgument);
    return addAtIds(*typed, planId, yearId, streamId, reachId);
}

// Expects both tables to stand on the wanted records, as the two reads below arrange by selecting
// first. The lookup key is read only after the object was read without error.
template <class Object>
int ReachAssignManager<Object>::readCurrentAssigned(Object& object)
{
    if (const int rc = readCurrentObject(object)) return failWith(rc);
    return failWith(getLookupManager()->readRecordKey());
}

template <class Object>
int ReachAssignManager<Object>::readAssignedByIds(Object& object, int planId, int yearId, int streamId, int reachId,
                                                  int categoryId)
{
    if (const int rc = selectByIds(planId, yearId, streamId, reachId, categoryId)) return failWith(rc);
    return readCurrentAssigned(object);
}

template <class Object>
int ReachAssignManager<Object>::readAssignedByNames(Object& object, std::string_view planName,
                                                    std::string_view yearName, std::string_view streamName,
                                                    std::string_view reachName, std::string_view categoryName)
{
    if (const int rc = selectByNames(planName, yearName, streamName, reachName, categoryName)) return failWith(rc);
    return readCurrentAssigned(object);
}

template <class Object>
int ReachAssignManager<Object>::saveAssignedByIds(Object& object, int planId, int yearId, int streamId, int reachId,
                                                  int)
{
    return saveAssigned(object, planId, yearId, streamId, reachId, -1, false);
}

template <class Object>
int ReachAssignManager<Object>::saveAssignedByNames(Object& object, std::string_view planName,
                                                    std::string_view yearName, std::string_view streamName,
                                                    std::string_view reachName)
{
    LookupKey key;
    key.setNames(planName, yearName, streamName, reachName, "");
    return saveAssignedByIds(object, key.getPlanId(), key.getYearId(), key.getStreamId(), key.getReachId(), -1);
}

template <class Object>
int ReachAssignManager<Object>::storeAndAssignByIds(Object& object, int planId, int yearId, int streamId,
                                                    int reachId, int)
{
    return storeAndAssign(object, planId, yearId, streamId, reachId, -1, true);
}

template <class Object>
int ReachAssignManager<Object>::storeAndAssignByNames(Object& object, std::string_view planName,
                                                      std::string_view yearName, std::string_view streamName,
                                                      std::string_view reachName)
{
    LookupKey key;
    key.setNames(planName, yearName, streamName, reachName, "");
    return storeAndAssignByIds(object, key.getPlanId(), key.getYearId(), key.getStreamId(), key.getReachId(), -1);
}

template <class Object>
int ReachAssignManager<Object>::assignByIds(std::string_view objectName, int planId, int yearId, int streamId,
                                            int reachId)
{
    return assignStoredByName(objectName, planId, yearId, streamId, reachId, -1);
}

template <class Object>
int ReachAssignManager<Object>::assignByNames(std::string_view objectName, std::string_view planName,
                                              std::string_view yearName, std::string_view streamName,
                                              std::string_view reachName)
{
    return assignAtNames(objectName, planName, yearName, streamName, reachName, false);
}

template <class Object>
int ReachAssignManager<Object>::takeOverByNames(std::string_view objectName, std::string_view planName,
                                                std::string_view yearName, std::string_view streamName,
                                                std::string_view reachName)
{
    return assignAtNames(objectName, planName, yearName, streamName, reachName, true);
}

// Shared body of assignByNames and takeOverByNames, which differ in the takeOver flag alone.
template <class Object>
int ReachAssignManager<Object>::assignAtNames(std::string_view objectName, std::string_view planName,
                                              std::string_view yearName, std::string_view streamName,
                                              std::string_view reachName, bool takeOver)
{
    LookupKey key;
    key.setNames(planName, yearName, streamName, reachName, "");
    return assignStoredByName(objectName, key.getPlanId(), key.getYearId(), key.getStreamId(), key.getReachId(), -1,
                              takeOver);
}

template <class Object>
int ReachAssignManager<Object>::unassignByIds(int planId, int yearId, int streamId, int reachId, int)
{
    return unassign(planId, yearId, streamId, reachId, -1);
}

template <class Object>
int ReachAssignManager<Object>::unassignByNames(std::string_view planName, std::string_view yearName,
                                                std::string_view streamName, std::string_view reachName)
{
    LookupKey key;
    key.setNames(planName, yearName, streamName, reachName, "");
    return unassignByIds(key.getPlanId(), key.getYearId(), key.getStreamId(), key.getReachId(), -1);
}

// Walks ids collected beforehand, not the live list, because readById and the check may move it.
// The stream filter is lifted to meet the reaches of every stream. Filter and position are put
// back after a failed check too, which is why the loop breaks instead of returning. The position
// is saved before the filter changes and restored once the old filter is back. A study without
// reaches passes.
template <class Object>
bool ReachAssignManager<Object>::everyStudyReachPasses(const std::function<bool(const DamageReach&)>& check)
{
    DamageReachList* reaches = studyLinks().reachList();
    if (!reaches) return true;
    const int filter = reaches->getStreamFilter();
    reaches->savePosition();
    // No stream filter (0), and then the caller's again: filters a list always takes.
    static_cast<void>(reaches->setStreamFilter(0));
    std::vector<int> reachIds;
    for (const ZbObjectDataIndexed& entry : reaches->getRecordList(DbfFileZbDataManager::kOrderId))
        reachIds.push_back(entry.getId());
    bool passes = true;
    for (int reachId : reachIds) {
        DamageReach reach;
        if (reaches->readById(reachId, reach) != 0 || !check(reach)) {
            passes = false;
            break;
        }
    }
    static_cast<void>(reaches->setStreamFilter(filter));
    // The position saved above is taken back.
    static_cast<void>(reaches->restorePosition());
    return passes;
}

template <class Object>
int ReachAssignManager<Object>::storeAndAssignBuiltFromProfiles(Object& object, std::string_view planName,
                                                                std::string_view yearName, std::string_view streamName,
                                                                std::string_view reachName,
                                                                std::vector<LookupKey>* sharedWith)
{
    LookupKey key;
    key.setNames(planName, yearName, streamName, reachName, "");
    // Asked before the store, which can change what is assigned at the key and so hide the
    // function built there before.
    std::vector<LookupKey> others = keysSharingBuiltFunction(object, key);
    // Read by prepareObjectForStore and mayTakeUnusedNamed during the store below. It must be
    // cleared right after, or the next ordinary store would keep a note it should drop.
    m_keepsBuildNote = true;
    // Shared with other keys, the function it built there before is written over for every use
    // (its id and assignments kept, every key marked), as the editors' All Uses store writes it:
    // storing it for this key alone would leave the others on the old one under the name wspget
    // gives the new one.
    const int rc = others.empty() ? storeAndAssignByNames(object, planName, yearName, streamName, reachName)
                                  : saveAssigned(object, key.getPlanId(), key.getYearId(), key.getStreamId(),
                                                 key.getReachId(), -1, false);
    m_keepsBuildNote = false;
    // A failed store reports no sharing keys, even when some were found; earlier contents of the
    // vector are replaced either way.
    if (sharedWith) *sharedWith = rc == 0 ? std::move(others) : std::vector<LookupKey>{};
    return rc;
}

// Each test that fails answers with an empty list: the key must be complete and assigned, and its
// function must be readable, carry a note naming the same plan, year and stream, and have the
// object's name, case aside. For example, function 12 assigned at reaches 3, 5 and 8 of one plan,
// year and stream, asked with the key of reach 5, gives the keys of 3 and 8.
template <class Object>
std::vector<LookupKey> ReachAssignManager<Object>::keysSharingBuiltFunction(const Object& object, const LookupKey& key)
{
    std::vector<LookupKey> others;
    if (!tablesReady() || key.getPlanId() < 1 || key.getYearId() < 1 || key.getStreamId() < 1 || key.getReachId() < 1)
        return others;
    if (getLookupManager()->findByIds(key.getPlanId(), key.getYearId(), key.getStreamId(), key.getReachId(), -1) < 0)
        return others;
    // The function id comes from the key that findByIds has just filled, so no other lookup may
    // come between the two.
    const int storedId = getLookupManager()->getKey().getFunctionId();
    Object stored;
    if (storedId < 1 || getDataManager()->readLookObjectById(storedId, stored) != 0) return others;
    const std::optional<ProfileBuildNote> note = ProfileBuildNote::parse(stored.getMetaData());
    if (!note || !note->names(key.getPlanId(), key.getYearId(), key.getStreamId()) ||
        !sameNameIgnoringCase(stored.getName(), object.getName()))
        return others;
    for (LookupKey& other : keysAssigning(storedId)) {
        if (other.atSameReach(key)) continue;
        other.fillNamesFromIds();
        others.push_back(std::move(other));
    }
    return others;
}

// Meta data that is not a build note stays as it is; a note is cleared except during
// storeAndAssignBuiltFromProfiles.
template <class Object>
void ReachAssignManager<Object>::prepareObjectForStore(ZbObjectDataLook& object)
{
    if (m_keepsBuildNote || !ProfileBuildNote::isNote(object.getMetaData())) return;
    // Stored by the user (an editor, the import, a copy): no longer the one wspget built, and
    // not marked by the profile set it was built from.
    object.setMetaData("");
}

// Both conditions count: outside the profile store nothing is taken, and within it a function
// without a note keeps its name.
template <class Object>
bool ReachAssignManager<Object>::mayTakeUnusedNamed(const ZbObjectDataLook& named) const
{
    return m_keepsBuildNote && ProfileBuildNote::isNote(named.getMetaData());
}

template <class Object>
int ReachAssignManager<Object>::markBuiltFromProfiles(int planId, int yearId, int streamId)
{
    if (planId < 1 || yearId < 1 || streamId < 1) return 0;
    return markBuiltWhere([&](const ProfileBuildNote& note, int) { return note.names(planId, yearId, streamId); });
}

// The note is not asked for the reach; the lookup records are. A function assigned at reaches 3
// and 7 is picked for either one, and the marking then covers its keys at both.
template <class Object>
int ReachAssignManager<Object>::markBuiltAtReach(int reachId)
{
    if (reachId < 1) return 0;
    return markBuiltWhere([&](const ProfileBuildNote&, int functionId) {
        for (const LookupKey& key : keysAssigning(functionId))
            if (key.getReachId() == reachId) return true;
        return false;
    });
}

// Works in two passes: the first collects id and note of each candidate, the second asks the
// callback and writes the marks. An error stops it with earlier functions already marked; a
// repeated call passes over those and goes on with the rest. A table that is not open or lacks one
// of the fields answers 0.
template <class Object>
int ReachAssignManager<Object>::markBuiltWhere(const std::function<bool(const ProfileBuildNote&, int)>& marked)
{
    if (!tablesReady()) return 0;
    DbfFileZbDataLookManager& data = *getDataManager();
    DATA4* table = data.getTable();
    FIELD4* id = data.getFieldHandleByDescription("ID");
    FIELD4* validity = data.getFieldHandleByDescription("VALIDITY");
    FIELD4* outOfDate = data.getFieldHandleByDescription("OUT OF DATE");
    FIELD4* meta = data.getFieldHandleByDescription("META DATA");
    if (!data.isOpen() || !table || !id || !validity || !outOfDate || !meta) return 0;

    // Collected first: the marks below move the table.
    std::vector<std::pair<int, ProfileBuildNote>> noted;
    // The selected tag is remembered and put back before any return below. With none selected, the
    // walk goes in record order and does not depend on what a tag filters out.
    TAG4* selected = d4tagSelected(table);
    d4tagSelect(table, nullptr);
    int walk = d4top(table);
    // CodeBase gives 0 while the walk goes on, a positive code at the end of the file and a
    // negative one on an error; the test after the loop tells the last two apart.
    for (; walk == 0 && !d4eof(table); walk = d4skip(table, 1)) {
        // Without a tag, deleted records turn up and must be passed over. Only validity 0 together
        // with out of date 1 counts as marked: a record with 1 and 1 is still collected.
        if (d4deleted(table) || (f4long(validity) == 0 && f4long(outOfDate) == 1)) continue;
        if (std::optional<ProfileBuildNote> note = ProfileBuildNote::parse(f4memoStr(meta)))
            noted.emplace_back(static_cast<int>(f4long(id)), std::move(*note));
    }
    d4tagSelect(table, selected);
    if (walk < 0) return failWith(kStatusFileError);

    for (const auto& [functionId, note] : noted) {
        if (!marked(note, functionId)) continue;
        // What is computed from the function first, at every key it is assigned to; then the
        // function: a marking cut short never leaves a result current over a marked function.
        for (const LookupKey& key : keysAssigning(functionId))
            if (const int rc = markComputedAt(key.getPlanId(), key.getYearId(), key.getStreamId(), key.getReachId()))
                return failWith(rc);
        // The walk above left the table elsewhere, so the record is found again by id. Each later
        // step runs only when the one before gave 0, so nothing is written when the record is not
        // found.
        int rc = data.seekId(functionId);
        if (rc == 0) rc = f4assignLong(validity, 0);
        if (rc == 0) rc = f4assignLong(outOfDate, 1);
        if (rc == 0) rc = data.flushTable();
        // Done on failure as well, because the record may have been changed before the step that
        // failed.
        data.getNavigator()->setListValid(0);
        if (rc != 0) return failWith(kStatusFileError);
    }
    return 0;
}

// Answers none unless outOfDateBuildNote yields a note. Stream and reach ids come from the reach,
// plan and year from the caller. The frequency flag is settled at compile time: true for
// FrequencyFunction, false for the other two kinds.
template <class Object>
std::optional<OutOfDateBuiltFunction> ReachAssignManager<Object>::asBuiltOutOfDate(
    const Object& function, int planId, int yearId, const DamageReach& reach, std::string_view planName,
    std::string_view yearName)
{
    const std::optional<ProfileBuildNote> note = outOfDateBuildNote(function);
    if (!note) return std::nullopt;
    OutOfDateBuiltFunction built;
    built.note = *note;
    built.frequency = std::is_same_v<Object, FrequencyFunction>;
    built.name = trimmedTrailingBlanks(function.getName());
    built.planId = planId;
    built.yearId = yearId;
    built.streamId = reach.getStreamId();
    built.reachId = reach.getId();
    built.planName = std::string(planName);
    built.yearName = std::string(yearName);
    built.streamName = trimmedTrailingBlanks(DamageReach(reach).getStreamName());
    built.reachName = trimmedTrailingBlanks(reach.getName());
    return built;
}

// m_failedBuilt is assigned on every call, so a function that does not fail here clears what an
// earlier one left; m_failedCheck is written on failure only.
template <class Object>
bool ReachAssignManager<Object>::failsAsBuiltOutOfDate(const Object& function, int planId, int yearId,
                                                       const DamageReach& reach, std::string_view planName,
                                                       std::string_view yearName)
{
    m_failedBuilt = asBuiltOutOfDate(function, planId, yearId, reach, planName, yearName);
    if (!m_failedBuilt) return false;
    m_failedCheck = m_failedBuilt->describe();
    return true;
}

// Any failed read, not just a missing assignment, answers none. Unlike failsAsBuiltOutOfDate, this
// leaves m_failedBuilt alone.
template <class Object>
std::optional<OutOfDateBuiltFunction> ReachAssignManager<Object>::builtOutOfDateAt(int planId, int yearId,
                                                                                   const DamageReach& reach,
                                                                                   std::string_view planName,
                                                                                   std::string_view yearName)
{
    Object function;
    if (readAssignedByIds(function, planId, yearId, reach.getStreamId(), reach.getId(), -1) != 0) return std::nullopt;
    return asBuiltOutOfDate(function, planId, yearId, reach, planName, yearName);
}

// The template bodies are in this source, so callers elsewhere depend on these instantiations,
// which the header declares extern. A further kind needs its own line here, or its callers do not
// link.
template class ReachAssignManager<FrequencyFunction>;
template class ReachAssignManager<RatingCurve>;
template class ReachAssignManager<Levee>;
