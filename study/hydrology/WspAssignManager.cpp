/*
 * Ties water surface profile sets to a plan, year and stream. Names are turned into study ids,
 * through studyIdByName or a LookupKey, and the ids go on to the shared save, assign and unassign
 * calls of AssignedFunctionManager, several of them with -1 for reach and category. The reading
 * calls first select the assignment and then read the data table's current record, so the order of
 * the two matters. The table's selection and the lookup key are state shared by these calls, and
 * assignAtStreamKey must set both before it assigns.
 */
#include "WspAssignManager.h"

#include "LookupKey.h"
#include "LookupTables.h"
#include "StatusCodes.h"
#include "StreamList.h"
#include "StudyLinks.h"

WspAssignManager::WspAssignManager(const std::string& folder)
{
    // The tables come first: setFolder and the selection below reach them through the manager. The
    // data table must be a WspData, because getWspData casts to that type without a check.
    setTables(std::make_unique<WspData>(), std::make_unique<WspLookup>());
    setLevel('S');
    // The kind's own type code, one of the codes the manager knows.
    static_cast<void>(setFunctionType("WSP"));
    // The manager is given the address of the data table's own selection, so ids set there by
    // assignAtStreamKey are the ones the manager sees.
    setSelection(&getDataManager()->getSelection());
    if (!folder.empty()) setFolder(folder);
}

void WspAssignManager::setFolder(const std::string& folder)
{
    getDataManager()->set(folder, WspData::kTableName);
    getLookupManager()->set(folder, "WspLook");
}

int WspAssignManager::saveByNames(ZbObjectDataLook& object, int appendAllowed, int secondFlag,
                                  std::string_view planName, std::string_view yearName, std::string_view streamName,
                                  std::string_view, std::string_view)
{
    const int planId = studyIdByName(StudyList::Plan, planName);
    const int yearId = studyIdByName(StudyList::Year, yearName);
    const int streamId = studyIdByName(StudyList::Stream, streamName);
    return saveByIds(object, appendAllowed, secondFlag, planId, yearId, streamId, -1, -1);
}

int WspAssignManager::readAssignedByNames(Wsp& set, std::string_view planName, std::string_view yearName,
                                          std::string_view streamName, std::string_view reachName,
                                          std::string_view categoryName)
{
    // Selecting makes the assigned set's record current, which the next line reads. If
    // readRecordKey fails after that, the code is returned although the set has already been
    // filled.
    if (const int rc = selectByNames(planName, yearName, streamName, reachName, categoryName)) return failWith(rc);
    if (const int rc = getWspData()->readCurrentWsp(set)) return failWith(rc);
    if (const int rc = getLookupManager()->readRecordKey()) return failWith(rc);
    return 0;
}

int WspAssignManager::readAssignedByIds(Wsp& set, int planId, int yearId, int streamId)
{
    if (const int rc = selectByIds(planId, yearId, streamId, -1, -1)) return failWith(rc);
    if (const int rc = getWspData()->readCurrentWsp(set)) return failWith(rc);
    return 0;
}

int WspAssignManager::addWhenMissing(ZbObjectDataLook& object, int planId, int yearId, int streamId, int)
{
    // The base hands over an object of any kind, and one that is not a Wsp is refused before the
    // selection or the key is changed. The reach id is not used, as assignAtStreamKey puts -1
    // there.
    auto* set = dynamic_cast<Wsp*>(&object);
    if (!set) return failWith(kStatusInvalidArgument);
    return assignAtStreamKey(*set, planId, yearId, streamId);
}

int WspAssignManager::saveAssignedByIds(Wsp& set, int planId, int yearId, int streamId, int reachId, int categoryId)
{
    return saveAssigned(set, planId, yearId, streamId, reachId, categoryId, true);
}

int WspAssignManager::saveAssignedByNames(Wsp& set, std::string_view planName, std::string_view yearName,
                                          std::string_view streamName, std::string_view reachName)
{
    LookupKey key;
    key.setNames(planName, yearName, streamName, reachName, "");
    // The key holds just names until this call, so it must come before the ids are read. The reach
    // name goes into the key, but the save is made with -1 for the reach.
    key.fillIdsFromNames();
    return saveAssignedByIds(set, key.getPlanId(), key.getYearId(), key.getStreamId(), -1, -1);
}

int WspAssignManager::storeAndAssignByIds(Wsp& set, int planId, int yearId, int streamId, int, int)
{
    return storeAndAssign(set, planId, yearId, streamId, -1, -1, false);
}

int WspAssignManager::storeAndAssignByNames(Wsp& set, std::string_view planName, std::string_view yearName,
                                            std::string_view streamName, std::string_view reachName)
{
    LookupKey key;
    key.setNames(planName, yearName, streamName, reachName, "");
    return storeAndAssignByIds(set, key.getPlanId(), key.getYearId(), key.getStreamId(), -1, -1);
}

int WspAssignManager::assignByIds(std::string_view setName, int planId, int yearId, int streamId, int, int)
{
    return assignStoredByName(setName, planId, yearId, streamId, -1, -1);
}

int WspAssignManager::assignByNames(std::string_view setName, std::string_view planName, std::string_view yearName,
                                    std::string_view streamName, std::string_view reachName)
{
    LookupKey key;
    key.setNames(planName, yearName, streamName, reachName, "");
    return assignByIds(setName, key.getPlanId(), key.getYearId(), key.getStreamId(), -1, -1);
}

int WspAssignManager::takeOverByNames(std::string_view setName, std::string_view planName, std::string_view yearName,
                                      std::string_view streamName, std::string_view reachName)
{
    LookupKey key;
    key.setNames(planName, yearName, streamName, reachName, "");
    return assignStoredByName(setName, key.getPlanId(), key.getYearId(), key.getStreamId(), -1, -1, true);
}

int WspAssignManager::unassignByIds(int planId, int yearId, int streamId, int, int)
{
    return unassign(planId, yearId, streamId, -1, -1);
}

int WspAssignManager::unassignByNames(std::string_view planName, std::string_view yearName,
                                      std::string_view streamName, std::string_view reachName)
{
    LookupKey key;
    key.setNames(planName, yearName, streamName, reachName, "");
    return unassignByIds(key.getPlanId(), key.getYearId(), key.getStreamId(), -1, -1);
}

// The same ids are written to three places: the data table's selection, the manager's lookup key
// (held by reference, so the key itself changes) and the set. assignAtCurrentKey is given no ids,
// so all three must agree before it is called.
int WspAssignManager::assignAtStreamKey(Wsp& set, int planId, int yearId, int streamId)
{
    getDataManager()->getSelection().setIds(planId, yearId, streamId, -1, -1);
    LookupKey& key = getLookupManager()->getKey();
    key.setPlanId(planId);
    key.setYearId(yearId);
    key.setStreamId(streamId);
    key.setReachId(-1);
    key.setCategoryId(-1);
    set.setLookupIds(planId, yearId, streamId, -1, -1);
    return assignAtCurrentKey(set);
}

int WspAssignManager::checkName(std::string_view planName, std::string_view yearName)
{
    const int planId = studyIdByName(StudyList::Plan, planName);
    const int yearId = studyIdByName(StudyList::Year, yearName);
    DbfFileZbDataManager* streams = studyList(StudyList::Stream);
    // Without a stream list there is nothing to refuse, so the answer is 1, as it is for an empty
    // list.
    if (!streams) return 1;
    streams->savePosition();
    int answer = 1;
    for (const ZbObjectDataIndexed& stream : streams->getRecordList(DbfFileZbDataManager::kOrderId)) {
        const int rc = locateAssignmentByIds(planId, yearId, stream.getId(), -1, -1);
        failWith(rc);
        // A new set for each stream, so that no value of the stream before can help this one to
        // validate.
        Wsp set;
        // The order of the tests counts: the current record belongs to this stream only when the
        // locating gave 0. The first stream that fails settles the answer, and the loop is left by
        // break, not return, so that the position is still restored.
        if (rc != 0 || getWspData()->readCurrentWsp(set) != 0 || set.validate() != 0) {
            answer = 0;
            break;
        }
    }
    // The position saved above is taken back.
    static_cast<void>(streams->restorePosition());
    return answer;
}
