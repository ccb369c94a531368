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

template <class Object>
int ReachAssignManager<Object>::addWhenMissing(ZbObjectDataLook& object, int planId, int yearId, int streamId,
                                               int reachId)
{
    auto* typed = dynamic_cast<Object*>(&object);
    if (!typed) return failWith(kStatusInvalidArgument);
    return addAtIds(*typed, planId, yearId, streamId, reachId);
}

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
                                                                std::string_view reachName)
{
    m_keepsBuildNote = true;
    const int rc = storeAndAssignByNames(object, planName, yearName, streamName, reachName);
    m_keepsBuildNote = false;
    return rc;
}

template <class Object>
void ReachAssignManager<Object>::prepareObjectForStore(ZbObjectDataLook& object)
{
    if (m_keepsBuildNote || !ProfileBuildNote::isNote(object.getMetaData())) return;
    // Stored by the user (an editor, the import, a copy): no longer the one wspget built, and
    // not marked by the profile set it was built from.
    object.setMetaData("");
}

template <class Object>
bool ReachAssignManager<Object>::mayTakeUnusedNamed(const ZbObjectDataLook& named) const
{
    return m_keepsBuildNote && ProfileBuildNote::isNote(named.getMetaData());
}

template <class Object>
int ReachAssignManager<Object>::markBuiltFromProfiles(int planId, int yearId, int streamId)
{
    if (!tablesReady() || planId < 1 || yearId < 1 || streamId < 1) return 0;
    DbfFileZbDataLookManager& data = *getDataManager();
    DATA4* table = data.getTable();
    FIELD4* id = data.getFieldHandleByDescription("ID");
    FIELD4* validity = data.getFieldHandleByDescription("VALIDITY");
    FIELD4* outOfDate = data.getFieldHandleByDescription("OUT OF DATE");
    FIELD4* meta = data.getFieldHandleByDescription("META DATA");
    if (!data.isOpen() || !table || !id || !validity || !outOfDate || !meta) return 0;

    // Collected first: the marks below move the table.
    std::vector<int> built;
    TAG4* selected = d4tagSelected(table);
    d4tagSelect(table, nullptr);
    int walk = d4top(table);
    for (; walk == 0 && !d4eof(table); walk = d4skip(table, 1)) {
        if (d4deleted(table) || (f4long(validity) == 0 && f4long(outOfDate) == 1)) continue;
        const std::optional<ProfileBuildNote> note = ProfileBuildNote::parse(f4memoStr(meta));
        if (note && note->names(planId, yearId, streamId)) built.push_back(static_cast<int>(f4long(id)));
    }
    d4tagSelect(table, selected);
    if (walk < 0) return failWith(kStatusFileError);

    for (int functionId : built) {
        // What is computed from the function first, at every key it is assigned to; then the
        // function: a marking cut short never leaves a result current over a marked function.
        for (const LookupKey& key : keysAssigning(functionId))
            if (const int rc = markComputedAt(key.getPlanId(), key.getYearId(), key.getStreamId(), key.getReachId()))
                return failWith(rc);
        int rc = data.seekId(functionId);
        if (rc == 0) rc = f4assignLong(validity, 0);
        if (rc == 0) rc = f4assignLong(outOfDate, 1);
        if (rc == 0) rc = data.flushTable();
        data.getNavigator()->setListValid(0);
        if (rc != 0) return failWith(kStatusFileError);
    }
    return 0;
}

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

template class ReachAssignManager<FrequencyFunction>;
template class ReachAssignManager<RatingCurve>;
template class ReachAssignManager<Levee>;
