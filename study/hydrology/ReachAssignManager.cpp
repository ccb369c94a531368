#include "ReachAssignManager.h"

#include "DamageReach.h"
#include "DamageReachList.h"
#include "FrequencyFunction.h"
#include "Levee.h"
#include "LookupKey.h"
#include "RatingCurve.h"
#include "StatusCodes.h"
#include "StudyLinks.h"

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

template class ReachAssignManager<FrequencyFunction>;
template class ReachAssignManager<RatingCurve>;
template class ReachAssignManager<Levee>;
