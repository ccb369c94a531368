#pragma once
// The names and ids of the open study's five lists that key assignments, found through the study
// links: the list of a kind, an id by name, a name by id, a reach id by name (within a stream).

#include "StudyLinks.h"

#include <string>
#include <string_view>

class DbfFileZbDataManager;

// The study's list of that kind; none when no study (or no such list) is open.
DbfFileZbDataManager* studyList(StudyList kind);
// The id the study's list of that kind gives for a name: -1 for an empty name, a
// name the list does not hold, or a missing list.
[[nodiscard]] int studyIdByName(StudyList kind, std::string_view name);
// The name of an id, blank-filled to 32 characters (32 blanks when absent).
std::string studyNameById(StudyList kind, int id);
// The id of a reach name. A reach name is unique only within its stream: when a
// stream name comes with it, the reach is sought within that stream (stream id), and
// a stream without a reach of that name (or an unknown stream) gives -1; without a
// stream name, the first reach of that name.
[[nodiscard]] int studyReachIdByName(std::string_view reachName, std::string_view streamName, int streamId);
