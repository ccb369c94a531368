#include "DamageReachList.h"

#include "HostServices.h"
#include "ListTables.h"
#include "NavigatorFilter.h"
#include "StatusCodes.h"
#include "StreamList.h"
#include "StudyLinks.h"
#include "StudyLists.h"
#include "TextUtil.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace {

constexpr const char* kNotDeleted = ".NOT. DELETED()";

const DbfFieldDefinition kFields[] = {
    {"ID_IMPAREA", 'N', 10, 0, 0, "ID                  ", 0},
    {"NM_IMPAREA", 'C', 32, 0, 0, "NAME                ", 0},
    {"DE_IMPAREA", 'C', 64, 0, 0, "DESC                ", 0},
    {"SN_IMPAREA", 'C', 32, 0, 0, "SHORT NAME          ", 0},
    {"ORDR_IMPAR", 'N', 10, 0, 0, "SORT                ", 0},
    {"SORT_CLASS", 'N', 1, 0, 0, "CLASS               ", 0},
    {"NEW_RECORD", 'N', 1, 0, 0, "NEW                 ", 0},
    {"DATE", 'C', 80, 0, 0, "DATE                ", 0},
    {"FL_VALID", 'N', 1, 0, 0, "VALIDITY            ", 0},
    {"FL_OUTDATD", 'N', 1, 0, 0, "OUT OF DATE         ", 0},
    {"META_DATA", 'M', 10, 0, 0, "META DATA           ", 0},
    {"ID_STREAM", 'N', 10, 0, 0, "ID STREAM           ", 0},
    {"STA_BEGIN", 'F', 14, 4, 0, "STA BEGIN           ", 0},
    {"STA_INDEX", 'F', 14, 4, 0, "STA INDEX           ", 0},
    {"STA_END", 'F', 14, 4, 0, "STA END             ", 0},
    {"IA_NORTH", 'F', 19, 6, 0, "NORTHING            ", 0},
    {"IA_EAST", 'F', 19, 6, 0, "EASTING             ", 0},
    {"BANK", 'N', 1, 0, 0, "BANK                ", 0},
    {"EL_MIN_TAB", 'N', 10, 3, 0, "MIN TAB ELEV        ", 0},
    {"EL_MAX_TAB", 'N', 10, 3, 0, "MAX TAB ELEV        ", 0},
    {"EL_INC_TAB", 'N', 10, 3, 0, "INC TAB ELEV        ", 0},
    {"", 0, 0, 0, 0, "", 0},
};

const DbfTagDefinition kTags[] = {
    {"ID_TAG", "STR(ID_IMPAREA,10,0)", kNotDeleted, 20, 0, "ID                  "},
    {"NAME_TAG", "UPPER(NM_IMPAREA)", kNotDeleted, 0, 0, "NAME                "},
    {"NEW_REC_T", "NEW_RECORD", kNotDeleted, 0, 0, "NEW RECORD          "},
    {"SORT_TAG", "STR(ORDR_IMPAR,10,0)", kNotDeleted, 0, 0, "SORT                "},
    {"IDSORT_T", "STR(SORT_CLASS,1,0) + STR(ID_IMPAREA,10,0)", kNotDeleted, 0, 0, "ID SORT             "},
    {"NAMESORT_T", "STR(SORT_CLASS,1,0) + UPPER(NM_IMPAREA)", kNotDeleted, 0, 0, "NAME SORT           "},
    {"NUM_TAG", "VAL(NM_IMPAREA)", kNotDeleted, 0, 0, "NAME NUM            "},
    {"STRCH_TAG", "STR(ID_STREAM,10,0) + UPPER(NM_IMPAREA)", kNotDeleted, 20, 0, "STREAM REACH        "},
    {"STA_TAG", "STR(ID_STREAM,10,0) + STR(STA_INDEX, 14, 4)", kNotDeleted, 0, 0, "STREAM STATION      "},
    {"", "", "", 0, 0, ""},
};

const char* const kOrderDescriptions[9] = {"ID", "NAME", "NEW RECORD", "SORT", "ID SORT", "NAME SORT",
                                           "NAME NUM", "STREAM REACH", "STREAM STATION"};

constexpr const char* kAskReach =
    "One or more functions are assigned to this reach.  They will also be deleted.  Continue?";

std::string upperPadded32(std::string_view text)
{
    std::string out(text.substr(0, std::min<std::size_t>(text.size(), 32)));
    out.resize(32, ' ');
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string trimmedRight(std::string text)
{
    const std::size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

}  // namespace

// ---- Cache -----------------------------------------------------------------------------------

std::string DamageReachCache::getNameById(int id) const
{
    for (const DamageReach& reach : m_reaches) {
        if (reach.getId() == id) return reach.getName();
    }
    return std::string();
}

// ---- Layout ----------------------------------------------------------------------------------

DamageReachList::DamageReachList()
{
    setFileName(kTableName);
    setStudyIdCounter(NextIdCounter::Reach);
    bindStudyIdCounter();
    defineStructure();
    bindFields();
}

void DamageReachList::defineStructure()
{
    defineFields(static_cast<int>(std::size(kFields)), kFields);
    defineTags(static_cast<int>(std::size(kTags)), kTags);
}

void DamageReachList::bindFields()
{
    DbfFileZbDataManager::bindFields();
    m_streamIdField = findFieldByDescription("ID STREAM");
    m_beginField = findFieldByDescription("STA BEGIN");
    m_indexField = findFieldByDescription("STA INDEX");
    m_endField = findFieldByDescription("STA END");
    m_northField = findFieldByDescription("NORTHING");
    m_eastField = findFieldByDescription("EASTING");
    m_bankField = findFieldByDescription("BANK");
    m_minElevField = findFieldByDescription("MIN TAB ELEV");
    m_maxElevField = findFieldByDescription("MAX TAB ELEV");
    m_incElevField = findFieldByDescription("INC TAB ELEV");
    installStreamFilter();
}

void DamageReachList::installStreamFilter()
{
    if (m_filterInstalled) return;
    DbfFileZbDataManager* streams = studyList(StudyList::Stream);
    if (!streams || !getNavigator()) return;
    NavigatorFilter filter;
    // The stream table has the id field and this table the stream field: the filter binds both.
    static_cast<void>(filter.setSourceFieldByDescription(streams, "ID"));
    static_cast<void>(filter.setFilteredFieldByDescription(this, "ID STREAM"));
    filter.setWantedValue(m_wantedStream);
    getNavigator()->allocateFilters(2);
    // Room for two filters was made just above.
    static_cast<void>(getNavigator()->setFilterCount(1));
    static_cast<void>(getNavigator()->setFilter(0, filter));
    m_filterInstalled = true;
}

void DamageReachList::bindExtraFields()
{
    DbfFileZbDataManager::bindExtraFields();
    DATA4* table = getTable();
    auto handle = [table](const char* name) { return table ? d4field(table, name) : nullptr; };
    mh_shortName = handle("SN_IMPAREA");
    mh_streamId = handle("ID_STREAM");
    mh_begin = handle("STA_BEGIN");
    mh_index = handle("STA_INDEX");
    mh_end = handle("STA_END");
    mh_north = handle("IA_NORTH");
    mh_east = handle("IA_EAST");
    mh_bank = handle("BANK");
    mh_minElev = handle("EL_MIN_TAB");
    mh_maxElev = handle("EL_MAX_TAB");
    mh_incElev = handle("EL_INC_TAB");
    installStreamFilter();
}

int DamageReachList::passesStreamFilter()
{
    return getNavigator() ? getNavigator()->recordPassesFilters() : 1;
}

// ---- Ids -------------------------------------------------------------------------------------

// ---- Orders and the stream filter ------------------------------------------------------------

int DamageReachList::setOrder(int order)
{
    if (order < 0 || order > kOrderStreamStation) return failWith(kStatusBadIndex);
    const int rc = selectNavigatorTag(kOrderDescriptions[order]);
    getNavigator()->buildList(1);
    return rc;
}

int DamageReachList::getStreamFilter() const { return m_wantedStream; }

int DamageReachList::setStreamFilter(int streamId)
{
    if (streamId == m_wantedStream) return 0;
    if (streamId > 0) {
        DbfFileZbDataManager* streams = studyList(StudyList::Stream);
        std::string name;
        const int rc = streams ? streams->findNameById(streamId, name) : kStatusNotFound;
        if (rc != 0) return failWith(rc);
    }
    applyStreamFilter(streamId);
    return 0;
}

void DamageReachList::applyStreamFilter(int streamId)
{
    m_wantedStream = streamId;
    installStreamFilter();
    // The filter was installed above.
    if (m_filterInstalled) static_cast<void>(getNavigator()->setFilterValue(0, streamId));
    getNavigator()->setListValid(0);
}

int DamageReachList::setStreamFilterByName(std::string_view name)
{
    const int id = studyIdByName(StudyList::Stream, trimmedRight(std::string(name)));
    // An unknown name is refused even while no stream is selected (whose id is -1 as well).
    if (id < 1) return failWith(kStatusNoFilterValue);
    if (id == m_wantedStream) return 0;
    return setStreamFilter(id);
}

std::string DamageReachList::filterStreamName()
{
    return m_wantedStream > 0 ? studyNameById(StudyList::Stream, m_wantedStream) : std::string();
}

// ---- Reading ---------------------------------------------------------------------------------

int DamageReachList::readReachDirect(DamageReach& reach)
{
    if (const int rc = readObjectDirect(reach)) return rc;
    if (mh_meta) reach.setMetaData(f4memoStr(mh_meta));
    // The fields hold what a reach took before: the setters take it whole.
    if (mh_streamId) static_cast<void>(reach.setStreamId(static_cast<int>(f4long(mh_streamId))));
    if (mh_bank) reach.setBank(static_cast<int>(f4long(mh_bank)));
    if (mh_begin) static_cast<void>(reach.setStation(DamageReach::kBeginning, f4double(mh_begin)));
    if (mh_index) static_cast<void>(reach.setStation(DamageReach::kIndex, f4double(mh_index)));
    if (mh_end) static_cast<void>(reach.setStation(DamageReach::kEnding, f4double(mh_end)));
    if (mh_north) reach.setNorthing(f4double(mh_north));
    if (mh_east) reach.setEasting(f4double(mh_east));
    if (mh_minElev) reach.setMinTableElevation(f4double(mh_minElev));
    if (mh_maxElev) reach.setMaxTableElevation(f4double(mh_maxElev));
    if (mh_incElev) reach.setTableElevationStep(f4double(mh_incElev));
    return 0;
}

int DamageReachList::readByName(std::string_view name, DamageReach& reach)
{
    if (seekName(name) != 0) return failWith(kStatusNotFound);
    return readReachDirect(reach);
}

int DamageReachList::readById(int id, DamageReach& reach)
{
    if (seekId(id) != 0) return failWith(kStatusNotFound);
    return readReachDirect(reach);
}

int DamageReachList::readCurrent(DamageReach& reach) { return readAtRecord(currentRecordNo(), reach); }

int DamageReachList::readAtRecord(int recordNo, DamageReach& reach)
{
    if (positionAt(recordNo) != 0) {
        reach = DamageReach();
        return failWith(kStatusNoCurrentRecord);
    }
    if (const int rc = readRecord()) return rc;
    return recordToReach(reach);
}

int DamageReachList::recordToReach(DamageReach& reach)
{
    const int rc = recordToObject(reach);
    auto field = [this](int index) { return index >= 0 ? getField(index) : nullptr; };
    // The fields hold what a reach took before: the setters take it whole.
    if (DbfFieldValue* f = field(m_streamIdField)) static_cast<void>(reach.setStreamId(f->getInt()));
    if (DbfFieldValue* f = field(m_bankField)) reach.setBank(f->getInt());
    if (DbfFieldValue* f = field(m_beginField)) static_cast<void>(reach.setStation(DamageReach::kBeginning, f->getDouble()));
    if (DbfFieldValue* f = field(m_indexField)) static_cast<void>(reach.setStation(DamageReach::kIndex, f->getDouble()));
    if (DbfFieldValue* f = field(m_endField)) static_cast<void>(reach.setStation(DamageReach::kEnding, f->getDouble()));
    if (DbfFieldValue* f = field(m_northField)) reach.setNorthing(f->getDouble());
    if (DbfFieldValue* f = field(m_eastField)) reach.setEasting(f->getDouble());
    if (DbfFieldValue* f = field(m_minElevField)) reach.setMinTableElevation(f->getDouble());
    if (DbfFieldValue* f = field(m_maxElevField)) reach.setMaxTableElevation(f->getDouble());
    if (DbfFieldValue* f = field(m_incElevField)) reach.setTableElevationStep(f->getDouble());
    return rc;
}

// ---- Writing ---------------------------------------------------------------------------------

int DamageReachList::reachToRecord(DamageReach& reach)
{
    // Only the base validation, and only for a reach that is neither the blank new record
    // nor marked new.
    int rc = 0;
    if (reach.getId() != 0 && reach.getNewRecord() == 0) rc = reach.validateFields();
    // The base validation's code is judged above, not by the common columns' step.
    const int savedId = reach.getId();
    static_cast<void>(objectToRecord(reach));
    reach.setId(savedId);
    auto field = [this](int index) { return index >= 0 ? getField(index) : nullptr; };
    if (DbfFieldValue* f = field(m_streamIdField)) f->setInt(reach.getStreamId());
    if (DbfFieldValue* f = field(m_bankField)) f->setInt(reach.getBank());
    if (DbfFieldValue* f = field(m_beginField)) f->setDouble(reach.getStation(DamageReach::kBeginning));
    if (DbfFieldValue* f = field(m_indexField)) f->setDouble(reach.getStation(DamageReach::kIndex));
    if (DbfFieldValue* f = field(m_endField)) f->setDouble(reach.getStation(DamageReach::kEnding));
    if (DbfFieldValue* f = field(m_northField)) f->setDouble(reach.getNorthing());
    if (DbfFieldValue* f = field(m_eastField)) f->setDouble(reach.getEasting());
    if (DbfFieldValue* f = field(m_minElevField)) f->setDouble(reach.getMinTableElevation());
    if (DbfFieldValue* f = field(m_maxElevField)) f->setDouble(reach.getMaxTableElevation());
    if (DbfFieldValue* f = field(m_incElevField)) f->setDouble(reach.getTableElevationStep());
    return failWith(rc);
}

int DamageReachList::prepareReachForWrite(DamageReach& reach, int& decision, int& recordNo)
{
    // As the list manager prepares an append, except that the record is found by the reach's
    // id only: reach names repeat across streams, so a name match may be another stream's
    // reach. A second reach of a name on the same stream meets the stream-and-name tag.
    if (reach.getId() < 0) {
        const int id = newId();
        if (id < 1) return failWith(kStatusFileError);
        reach.setId(id);
    } else if (reach.getId() == 0 || reach.getNewRecord() != 0) {
        reach.setSortOrder(kNewRecordSortOrder);
        reach.setNewRecord(1);
    }
    if (reach.getId() > 0 && reach.getSortOrder() < 0) reach.setSortOrder(reach.getId());
    reach.stampDate();
    // The validity flag records the outcome: a reach that does not validate is stored marked not valid.
    static_cast<void>(reach.checkValid());
    recordNo = -1;
    decision = findRecordById(reach.getId(), recordNo) == 0 ? 0 : 1;
    if (decision != 0) recordNo = -1;
    // The short name is cut to its field by the setter.
    if (reach.getShortName().empty()) static_cast<void>(reach.setShortName(reach.getTrimmedName(), -1));
    if (reach.getNewRecord() == 0) getNavigator()->setListValid(0);
    reach.setOutOfDate(0);
    return 0;
}

int DamageReachList::append(DamageReach& reach)
{
    int decision = 1;
    int recordNo = -1;
    m_lastMarks.clear();
    int rc = prepareReachForWrite(reach, decision, recordNo);
    // A reach added (or written over the record of its id, the current record) may take structures
    // from other reaches, or those that name it: what was computed there goes out of date before the
    // record is written.
    if (rc == 0) {
        std::vector<int> streams{reach.getStreamId()};
        if (recordNo > 0 && mh_streamId) streams.push_back(static_cast<int>(f4long(mh_streamId)));
        const std::shared_ptr<const CountingReaches> before = countingReaches();
        rc = markStructuresMoved(*before, before->withReach(countingReachOf(reach)), std::move(streams));
    }
    // The marks moved the table.
    if (rc == 0 && recordNo > 0) rc = positionAt(recordNo) == 0 ? 0 : kStatusNoCurrentRecord;
    if (rc == 0) rc = reachToRecord(reach);
    if (rc == 0) rc = storeRecord(decision);
    getNavigator()->setListValid(0);
    if (rc != 0) {
        if (reach.getNewRecord() == 0) releaseIds(1);
        return failWith(rc);
    }
    return 0;
}

int DamageReachList::addNewRecord(std::string_view streamName)
{
    if (findNewRecord() >= 0) return 0;
    DamageReach reach;
    reach.clear();
    // A one-blank name fits.
    static_cast<void>(reach.setName(" "));
    reach.setId(0);
    reach.setNewRecord(1);
    // A stream name the study does not hold leaves the new record without a stream.
    static_cast<void>(reach.setStreamByName(streamName));
    const int rc = append(reach);
    getNavigator()->buildList(1);
    // The added record is the last; a list that cannot be moved stays where it was, the record is added either way.
    static_cast<void>(goLast());
    return rc;
}

bool DamageReachList::stationsChanged(const DamageReach& reach)
{
    if (!getTable() || !hasCurrentRecord()) return false;
    if (mh_bank && f4long(mh_bank) != reach.getBank()) return true;
    if (mh_begin && f4double(mh_begin) != reach.getStation(DamageReach::kBeginning)) return true;
    if (mh_end && f4double(mh_end) != reach.getStation(DamageReach::kEnding)) return true;
    if (mh_index && f4double(mh_index) != reach.getStation(DamageReach::kIndex)) return true;
    return false;
}

CountingReaches::Reach DamageReachList::countingReachOf(const DamageReach& reach)
{
    CountingReaches::Reach counted;
    counted.id = reach.getId();
    counted.bank = reach.getBank();
    counted.begin = reach.getStation(DamageReach::kBeginning);
    counted.end = reach.getStation(DamageReach::kEnding);
    counted.name = trimmedTrailingBlanks(reach.getName());
    DbfFileZbDataManager* streams = studyList(StudyList::Stream);
    // A stream the study does not hold holds no structure.
    if (reach.getStreamId() > 0 && streams && streams->isOpen() &&
        streams->findNameById(reach.getStreamId(), counted.streamName) == 0) {
        counted.streamId = reach.getStreamId();
        counted.streamName = trimmedTrailingBlanks(counted.streamName);
    }
    return counted;
}

std::shared_ptr<const CountingReaches> DamageReachList::countingReaches()
{
    DATA4* table = getTable();
    DbfFileZbDataManager* streams = studyList(StudyList::Stream);
    DATA4* streamTable = streams && streams->isOpen() ? streams->getTable() : nullptr;
    const unsigned long long stamps[2] = {d4changeStamp(table), d4changeStamp(streamTable)};
    if (mp_counting && stamps[0] == m_countingStamps[0] && stamps[1] == m_countingStamps[1]) return mp_counting;
    std::vector<CountingReaches::Reach> reaches;
    if (table && mh_id && mh_name && mh_streamId && mh_bank && mh_begin && mh_end && streamTable) {
        // The engine's table, whatever the list's order and filter: read through the field handles,
        // the list's position and the navigator's list left as they are.
        TAG4* previousTag = d4tagSelected(table);
        const long previousRecord = d4recNo(table);
        d4tagSelect(table, nullptr);
        std::map<int, std::string> streamNames;
        for (int rc = d4top(table); rc == 0 && !d4eof(table); rc = d4skip(table, 1)) {
            if (d4deleted(table)) continue;
            CountingReaches::Reach reach;
            reach.id = static_cast<int>(f4long(mh_id));
            reach.name = trimmedTrailingBlanks(f4str(mh_name));
            reach.bank = static_cast<int>(f4long(mh_bank));
            reach.begin = f4double(mh_begin);
            reach.end = f4double(mh_end);
            const int streamId = static_cast<int>(f4long(mh_streamId));
            auto known = streamNames.find(streamId);
            if (known == streamNames.end()) {
                std::string name;
                if (streamId < 1 || streams->findNameById(streamId, name) != 0) name.clear();
                known = streamNames.emplace(streamId, trimmedTrailingBlanks(name)).first;
            }
            // A stream the study does not hold holds no structure.
            if (known->second.empty()) continue;
            reach.streamId = streamId;
            reach.streamName = known->second;
            reaches.push_back(std::move(reach));
        }
        returnTo(table, previousTag, previousRecord);
    }
    mp_counting = std::make_shared<const CountingReaches>(std::move(reaches));
    m_countingStamps[0] = stamps[0];
    m_countingStamps[1] = stamps[1];
    return mp_counting;
}

std::vector<StructurePlace> DamageReachList::structurePlaces(const std::vector<int>& streams)
{
    std::vector<StructurePlace> places;
    std::vector<int> unknown;
    for (int streamId : streams) {
        if (streamId < 1 || std::find(unknown.begin(), unknown.end(), streamId) != unknown.end()) continue;
        const bool known = mp_knownPlaces && std::find(mp_knownPlaces->streams.begin(), mp_knownPlaces->streams.end(),
                                                       streamId) != mp_knownPlaces->streams.end();
        if (!known) unknown.push_back(streamId);
    }
    if (mp_knownPlaces)
        for (const StructurePlace& place : mp_knownPlaces->places)
            if (std::find(streams.begin(), streams.end(), place.streamId) != streams.end() &&
                std::find(unknown.begin(), unknown.end(), place.streamId) == unknown.end())
                places.push_back(place);
    if (!unknown.empty()) {
        std::vector<StructurePlace> read = studyLinks().structurePlaces(unknown);
        places.insert(places.end(), read.begin(), read.end());
    }
    return places;
}

std::vector<std::pair<int, int>> DamageReachList::reachesWhoseStructuresMove(const CountingReaches& before,
                                                                             const CountingReaches& after,
                                                                             const std::vector<int>& streams)
{
    std::set<std::pair<int, int>> moved;
    // The same reaches in the same order place every structure alike.
    if (before.sameAs(after)) return {};
    for (const StructurePlace& place : structurePlaces(streams))
        for (bool namedFirst : {false, true}) {
            const int from = before.countedReach(place, namedFirst);
            const int to = after.countedReach(place, namedFirst);
            if (from == to) continue;
            // The structure leaves one reach and joins the other: the sets of both change.
            if (from > 0) moved.emplace(place.streamId, from);
            if (to > 0) moved.emplace(place.streamId, to);
        }
    return {moved.begin(), moved.end()};
}

std::vector<std::pair<int, int>> DamageReachList::reachesAStoreMoves(const DamageReach& reach)
{
    const std::shared_ptr<const CountingReaches> before = countingReaches();
    CountingReaches::Reach stored = countingReachOf(reach);
    // An id no reach of the table has stands for the id the store will give a new reach.
    if (stored.id < 1) stored.id = std::max(getMaxId(), 0) + 1;
    std::vector<int> streams{stored.streamId};
    if (const CountingReaches::Reach* now = before->find(stored.id)) streams.push_back(now->streamId);
    return reachesWhoseStructuresMove(*before, before->withReach(stored), streams);
}

int DamageReachList::markStructuresMoved(const CountingReaches& before, const CountingReaches& after,
                                         std::vector<int> streams)
{
    m_lastMarks = reachesWhoseStructuresMove(before, after, streams);
    if (m_lastMarks.empty()) return 0;
    const std::vector<int> plans = listedIds(studyList(StudyList::Plan));
    const std::vector<int> years = listedIds(studyList(StudyList::Year));
    for (int planId : plans)
        for (int yearId : years)
            for (const auto& [streamId, id] : m_lastMarks) {
                const int rc = studyLinks().markComputedStageDamageOutOfDate(planId, yearId, streamId, id);
                if (markFailure(rc) != 0) return rc;
            }
    return 0;
}

int DamageReachList::replace(DamageReach& reach)
{
    // A reach whose id is not in the table is found by name only within its own stream.
    int idRecord = -1;
    if (findRecordById(reach.getId(), idRecord) != 0 &&
        findIdByNameInStream(reach.getStreamId(), reach.getTrimmedName()) < 0)
        return append(reach);
    m_lastMarks.clear();
    int decision = 0;
    int rc = resolveObject(reach, decision);
    const int recordNo = refreshCurrentRecordNo();
    const bool changed = stationsChanged(reach);
    const bool indexMoved = changed && mh_index && hasCurrentRecord() &&
                            f4double(mh_index) != reach.getStation(DamageReach::kIndex);
    // Read before the marks move the table.
    std::vector<int> streams{reach.getStreamId()};
    if (decision == 0 && hasCurrentRecord() && mh_streamId) streams.push_back(static_cast<int>(f4long(mh_streamId)));
    // What was computed over the reach's old stations goes out of date before the new ones are
    // written, at the reach, and at every reach whose structures the store moves (a new name that
    // puts the reach elsewhere in the stream's order moves them too): a mark or a write refused
    // leaves nothing shown current over a changed reach.
    if (rc == 0 && changed) rc = markBeforeStationsChange(reach.getId(), indexMoved);
    if (rc == 0) {
        const std::shared_ptr<const CountingReaches> before = countingReaches();
        rc = markStructuresMoved(*before, before->withReach(countingReachOf(reach)), std::move(streams));
    }
    if (rc == 0) {
        rc = reachToRecord(reach);
        // The marks moved the table.
        if (rc == 0 && decision == 0) rc = positionAt(recordNo) == 0 ? 0 : kStatusNoCurrentRecord;
        if (rc == 0) rc = writeRecord(decision);
        getNavigator()->setListValid(0);
    }
    return rc == 0 ? 0 : failWith(rc);
}

int DamageReachList::markBeforeStationsChange(int reachId, bool indexMoved)
{
    if (const int rc = invalidateReachStageDamage(reachId)) return rc;
    // wspget builds a reach's functions from the profiles at its index station.
    return indexMoved ? studyLinks().markFunctionsBuiltAtReach(reachId) : 0;
}

int DamageReachList::invalidateReachStageDamage(int reachId)
{
    return studyLinks().invalidateReachStageDamage(reachId);
}

int DamageReachList::deleteCurrent() { return deleteAtRecord(currentRecordNo()); }

int DamageReachList::deleteAtRecord(int recordNo)
{
    if (positionAt(recordNo) != 0) return failWith(kStatusNoCurrentRecord);
    const int reachId = mh_id ? static_cast<int>(f4long(mh_id)) : -1;

    // The question's test order, then the removal order.
    const AssignKind tested[] = {AssignKind::FreqFunc, AssignKind::RatingCurve, AssignKind::Levee,
                                 AssignKind::AggDamgFunc, AssignKind::EadResult};
    const AssignKind inDataTables[] = {AssignKind::AggDamgFunc, AssignKind::EadResult};
    const AssignKind removal[] = {AssignKind::EadResult, AssignKind::FreqFunc, AssignKind::RatingCurve,
                                  AssignKind::Levee, AssignKind::AggDamgFunc};
    const std::vector<AssignKind> holders = studyLinks().assignKindsHolding(tested, reachId, "REACH ID", inDataTables);
    m_lastMarks.clear();
    m_lastDelete.clear();
    m_lastDelete.addAssigned(removal, holders);
    if (!holders.empty() && !showCaution(kAskReach)) return failWith(kStatusReferenced);
    // The structures the reach held go to other reaches, those that name it included: what was
    // computed at each reach whose structures change goes out of date first.
    if (positionAt(recordNo) != 0) return failWith(kStatusNoCurrentRecord);
    {
        const std::vector<int> streams{mh_streamId ? static_cast<int>(f4long(mh_streamId)) : -1};
        const std::shared_ptr<const CountingReaches> before = countingReaches();
        if (const int rc = markStructuresMoved(*before, before->withoutReach(reachId), streams)) return failWith(rc);
    }
    if (!holders.empty()) {
        // What was computed at the reach goes out of date before its first input goes.
        const int streamId = studyLinks().streamOfReach(reachId);
        if (const int rc = studyLinks().markBeforeDelete(streamId, reachId)) return failWith(rc);
        if (const int rc = studyLinks().removeAssignmentsFrom(removal, holders, StudyList::Reach, reachId, m_lastDelete))
            return rc;
    }
    return deleteRecordAt(recordNo);
}

std::vector<int> DamageReachList::recordsOfStream(int streamId)
{
    std::vector<int> records;
    DATA4* table = getTable();
    if (!table || !mh_streamId) return records;
    for (int rc = d4top(table); rc == 0 && !d4eof(table); rc = d4skip(table, 1)) {
        if (!d4deleted(table) && f4long(mh_streamId) == streamId) records.push_back(static_cast<int>(d4recNo(table)));
    }
    return records;
}

int DamageReachList::streamHasReaches(int streamId)
{
    savePosition();
    const bool has = !recordsOfStream(streamId).empty();
    // The position saved above is taken back.
    static_cast<void>(restorePosition());
    return has ? 1 : 0;
}

int DamageReachList::deleteReachesOfStream(int streamId, RemovalCount* count)
{
    if (count) *count = {};
    int rc = selectNavigatorTag("STREAM STATION");
    // Each reach's delete mark is written on its own, where a refusal is told; none after a refused
    // one is deleted.
    bool deleted = false;
    const std::vector<int> records = recordsOfStream(streamId);
    if (count) count->found = static_cast<int>(records.size());
    for (int recordNo : records) {
        if (rc != 0) break;
        rc = positionAt(recordNo) == 0 ? markCurrentDeleted() : kStatusNoCurrentRecord;
        if (rc == 0) rc = writeBackCurrent();
        deleted = deleted || rc == 0;
        if (rc == 0 && count) ++count->removed;
    }
    // The deletes written are made: the pack after them fails none. With none written it has
    // nothing to take out, and the study stays as the refused write found it.
    if (deleted) packAfterDelete();
    getNavigator()->setListValid(0);
    getNavigator()->buildList(1);
    return rc == 0 ? 0 : failWith(rc);
}

int DamageReachList::findReachAtStation(int streamId, int bank, double station, DamageReach& reach)
{
    const int id = countingReaches()->stationReach(streamId, bank, station);
    if (id < 1) return failWith(kStatusUnknownReach);
    savePosition();
    DamageReach found;
    const int rc = readById(id, found);
    // The position saved above is taken back.
    static_cast<void>(restorePosition());
    if (rc != 0) return failWith(kStatusUnknownReach);
    reach = found;
    return 0;
}

std::unique_ptr<DamageReachCache> DamageReachList::loadAllReaches()
{
    // The name order is the table's own; a reach that cannot be read is left blank in the cache.
    static_cast<void>(setOrder(kOrderName));
    const int kept = m_wantedStream;
    applyStreamFilter(0);
    auto cache = std::make_unique<DamageReachCache>(static_cast<std::size_t>(std::max(getRecordCount(), 0)));
    std::size_t next = 0;
    int recordNo = -1;
    int rc = first(recordNo);
    while (rc == 0 && next < cache->count()) {
        static_cast<void>(readAtRecord(currentRecordNo(), cache->reaches()[next++]));
        int position = 0;
        rc = DbfFileZbDataManager::next(0, position);
    }
    applyStreamFilter(kept);
    return cache;
}

int DamageReachList::findIdByNameInStream(int streamId, std::string_view name)
{
    if (streamId < 1 || name.empty() || !getTable()) return -1;
    const int tag = findTagByDescription("STREAM REACH");
    if (tag < 0 || !getTagHandle(tag)) return -1;
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%10i", streamId);
    const std::string key = std::string(prefix) + upperPadded32(name);
    savePosition();
    d4tagSelect(getTable(), getTagHandle(tag));
    int id = -1;
    if (d4seek(getTable(), key.c_str()) == 0 && mh_id) id = static_cast<int>(f4long(mh_id));
    // The position saved above is taken back.
    static_cast<void>(restorePosition());
    return id;
}

// ---- Moves past the end ----------------------------------------------------------------------

int DamageReachList::next(int position, int& outPosition)
{
    const int rc = DbfFileZbDataManager::next(position, outPosition);
    if (rc == kStatusBlankRecordAdded) {
        // The blank record just added takes the filter's stream (none without a filter); a
        // failure to read or store it is the answer's.
        DamageReach reach;
        int addRc = readCurrent(reach);
        if (addRc == 0) static_cast<void>(reach.setStreamByName(filterStreamName()));
        if (addRc == 0) addRc = replace(reach);
        if (addRc != 0) return failWith(addRc);
    }
    return rc;
}

int DamageReachList::goNext()
{
    const int rc = DbfFileZbDataManager::goNext();
    if (rc == kStatusBlankRecordAdded) {
        // The blank record just added takes the filter's stream (none without a filter); a
        // failure to read or store it is the answer's.
        DamageReach reach;
        int addRc = readCurrent(reach);
        if (addRc == 0) static_cast<void>(reach.setStreamByName(filterStreamName()));
        if (addRc == 0) addRc = replace(reach);
        if (addRc != 0) return failWith(addRc);
    }
    return rc;
}

int DamageReachList::nextEntry(int& outPosition)
{
    const int rc = DbfFileZbDataManager::nextEntry(outPosition);
    if (rc == kStatusBlankRecordAdded)
        if (const int addRc = addNewRecord(filterStreamName())) return addRc;
    return rc;
}
