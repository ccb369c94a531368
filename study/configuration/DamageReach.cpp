/*
 * Keeps a reach's stations and its stream, the latter as an id plus a 32-character copy of the
 * name. The id leads: getStreamName looks the name up by it and refreshes the copy, which can lag
 * after setStreamId until then. setStreamByName goes from name to id and sets both.
 */
#include "DamageReach.h"

#include "DbfFileZbDataManager.h"
#include "HostServices.h"
#include "StatusCodes.h"
#include "StudyLists.h"

namespace {

constexpr const char* kNoSuchStation = "Attempt to set a reach station which does not exist.";
const std::string kBlankName(32, ' ');

// Cuts or fills to exactly 32 characters, the length of kBlankName: a 4-letter name gets 28
// blanks.
std::string padded32(std::string_view name)
{
    std::string out(name.substr(0, std::min<std::size_t>(name.size(), 32)));
    out.resize(32, ' ');
    return out;
}

}  // namespace

DamageReach::DamageReach() = default;

void DamageReach::clear()
{
    ZbObjectData::clear();
    m_streamId = -1;
    m_streamName = kBlankName;
    m_beginningStation = m_indexStation = m_endingStation = kUnset;
    m_northing = m_easting = kUnset;
    m_minTableElevation = m_maxTableElevation = m_tableElevationStep = kUnset;
    // A newly constructed reach differs from a cleared one: it starts on the left bank with an
    // empty stream name.
    m_bank = kBothBanks;
}

int DamageReach::setNames(std::string_view name, std::string_view shortName, int length)
{
    const int rc = setName(name);
    return rc == 0 ? setShortName(shortName, length) : rc;
}

int DamageReach::setShortName(std::string_view text, int length)
{
    return storeShortName(text, length < 0 ? kShortNameWidth : length);
}

int DamageReach::validate()
{
    if (const int rc = ZbObjectData::validate()) return rc;
    // Equal stations pass: 10, 10, 15 is in order, while 10, 16, 15 fails at the next check.
    if (m_beginningStation > m_indexStation) return failWith(kStatusStationNotInReach);
    if (m_indexStation > m_endingStation) return failWith(kStatusStationNotInReach);
    if (m_endingStation == 0.0) return failWith(kStatusRecordIncomplete);
    if (m_streamId < 0) return failWith(kStatusRecordIncomplete);
    return 0;
}

double DamageReach::getStation(int code) const
{
    switch (code) {
    case kBeginning: return m_beginningStation;
    case kIndex: return m_indexStation;
    case kEnding: return m_endingStation;
    default: break;
    }
    showNotice(kNoSuchStation);
    failWith(kStatusInvalidArgument);
    return kStatusInvalidArgument;
}

int DamageReach::setStation(int code, double value)
{
    switch (code) {
    case kBeginning: m_beginningStation = value; return 0;
    case kIndex: m_indexStation = value; return 0;
    case kEnding: m_endingStation = value; return 0;
    default: break;
    }
    showNotice(kNoSuchStation);
    return failWith(kStatusInvalidArgument);
}

int DamageReach::setStreamId(int id)
{
    if (id < 0) {
        m_streamId = -1;
        m_streamName = kBlankName;
        return failWith(kStatusUnknownStream);
    }
    m_streamId = id;
    return 0;
}

// Not const, because a successful lookup replaces the kept name; a failed one returns no text and
// leaves the kept name as it was.
std::string DamageReach::getStreamName()
{
    if (m_streamId < 0) return std::string();
    DbfFileZbDataManager* streams = studyList(StudyList::Stream);
    if (!streams) return std::string();
    std::string name;
    if (const int rc = streams->findNameById(m_streamId, name)) {
        failWith(rc);
        return std::string();
    }
    m_streamName = padded32(name);
    return m_streamName;
}

int DamageReach::setStreamByName(std::string_view name)
{
    std::string trimmed(name);
    // Drops the padding of a fixed-width name before the lookup. For an all-blank name
    // find_last_not_of gives npos, which plus 1 wraps to 0, so the whole text is erased.
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    const int id = studyIdByName(StudyList::Stream, trimmed);
    if (id < 1) {
        m_streamName = kBlankName;
        return failWith(kStatusUnknownStream);
    }
    m_streamId = id;
    m_streamName = padded32(name);
    return 0;
}
