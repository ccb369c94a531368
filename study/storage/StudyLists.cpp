#include "StudyLists.h"

#include "DbfFileZbDataManager.h"
#include "ZbObjectData.h"

DbfFileZbDataManager* studyList(StudyList kind) { return studyLinks().list(kind); }

int studyIdByName(StudyList kind, std::string_view name)
{
    if (name.empty()) return -1;
    DbfFileZbDataManager* list = studyList(kind);
    if (!list) return -1;
    return list->findIdByName(name);
}

std::string studyNameById(StudyList kind, int id)
{
    std::string name(ZbObjectData::kNameWidth, ' ');
    // An id without a record leaves the blank name.
    if (DbfFileZbDataManager* list = studyList(kind)) static_cast<void>(list->findNameById(id, name));
    name.resize(ZbObjectData::kNameWidth, ' ');
    return name;
}

int studyReachIdByName(std::string_view reachName, std::string_view streamName, int streamId)
{
    if (reachName.empty()) return -1;
    // Reach names repeat across streams; with a stream in the same call the reach must be
    // that stream's, else a key could pair one stream with another stream's reach.
    if (!streamName.empty()) return studyLinks().reachIdInStream(streamId, reachName);
    DbfFileZbDataManager* reaches = studyList(StudyList::Reach);
    return reaches ? reaches->findIdByName(reachName) : -1;
}
