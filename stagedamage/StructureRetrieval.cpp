// Reading one structure of the inventory and making it ready for its Monte Carlo: its stream,
// reach, category, module and occupancy type, the depth-damage tables, values, first floor,
// year in service, reach aggregation, levee and profile set. Every check is recorded in the
// structure status; none stops the run.

#include "StageDamageEngineInternal.h"

#include "DamageFunctionList.h"
#include "DamageReachList.h"
#include "ImportExportOptions.h"
#include "LeveeAssignManager.h"
#include "ReachLocator.h"
#include "StructureList.h"
#include "StructureModule.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "StructureStatus.h"
#include "Study.h"
#include "WspAssignManager.h"
#include "StatusCodes.h"
#include "TextUtil.h"

#include <cmath>
#include <iomanip>

namespace {

// -901 marks a value that was not given. A NaN fails the comparison too and so also counts as not
// given.
bool isSet(double value) { return std::fabs(value + 901.0) >= 1e-7; }

// Cuts to the width first and trims afterwards, so blanks that the cut leaves at the end go as
// well.
std::string field(std::string_view text, std::size_t width = 32)
{
    return trimmedTrailingBlanks(std::string(text.substr(0, width)));
}

}  // namespace

// Returns 1 only when the record cannot be read; failed checks still return 0 and show up in
// m_status. The order matters: the stream name feeds the reach search, the category's price factor
// feeds the depth-damage tables, the occupancy type gives the ratios for the values, and the reach
// decides the aggregation and the levee.
int StageDamageEngine::retrieveStructure()
{
    Study* study = getStudy();
    StructureList* structures = study->mp_structureList.get();
    m_structure = Structure();
    // Until this structure has found its own reach aggregation and category it is counted in
    // none, even when the previous structure's stay current.
    m_aggregationFound = false;
    m_categoryPosition = -1;
    if (structures->recordToStructure(m_structure) != 0) {
        m_status->setNotRetrieved();
        return 1;
    }
    m_status->clearNotRetrieved();
    m_structureName = field(m_structure.getName());

    // An unknown stream id leaves the name empty, and the remaining steps go on with that.
    const auto stream = m_streamNames.find(m_structure.getStreamId());
    m_streamName = stream != m_streamNames.end() ? stream->second : std::string();
    if (stream == m_streamNames.end()) m_status->setStreamNotValid(m_streamName);
    else m_status->clearStreamNotValid(m_streamName);
    m_status->setStructureName(m_structureName);

    // May replace m_streamName by the stream of the reach it chooses, so the lookups by stream
    // name below have to come after it.
    locateStructureReach();

    // Category (with a category not valid the previous price factor stays).
    const int categoryId = m_structure.getCategoryId();
    m_categoryPosition = -1;
    // Id 0 is recorded as not valid without a lookup; another id missing from m_categories ends
    // the same way but keeps its number in the status.
    if (categoryId == 0) {
        m_categoryName.clear();
        m_status->setCategoryNotValid(0, "");
    } else {
        const auto category = m_categories.find(categoryId);
        if (category == m_categories.end()) {
            m_categoryName.clear();
            m_status->setCategoryNotValid(categoryId, "");
        } else {
            m_categoryName = category->second.name;
            m_status->setCategoryValid(m_categoryName);
            m_categoryPosition = category->second.position;
            // Must be current before loadDepthDamageFunctions, which scales direct-dollar damages
            // by it.
            m_priceFactor = category->second.priceFactor;
        }
    }

    // Structure module.
    const int moduleId = m_structure.getModuleId();
    auto module = m_moduleNames.find(moduleId);
    // Modules are read once and kept by id. A failed read, or no module data at all, is kept as
    // "\x01", so the same missing module is not read again for the next structure and cannot be
    // confused with a module whose name is blank.
    if (module == m_moduleNames.end() && moduleId >= 1) {
        StructureModule read;
        StructureModuleData* modules = study->mp_structureModuleAssignedManager->getModuleData();
        const bool found = modules && modules->readModuleById(moduleId, read) == 0;
        module = m_moduleNames.emplace(moduleId, found ? field(read.getName()) : std::string("\x01")).first;
    }
    if (moduleId < 1 || module == m_moduleNames.end() || module->second == "\x01") {
        m_moduleName.clear();
        m_status->setModuleNotFound(moduleId);
    } else {
        m_moduleName = module->second;
        m_status->setModuleFound(moduleId, m_moduleName);
    }

    // Depth-damage functions.
    m_depthDamageStatus = loadDepthDamageFunctions();
    // An occupancy type that was not found also comes here, with zero row counts and no component
    // flags, so its structure is marked both as occupancy not valid and as having no ordinates.
    if (m_depthDamageStatus != 0) {
        int missing[3][4] = {}, decreasing[3][2] = {};
        // The flags per component were kept by the load.
        for (int c = 0; c < 3; ++c) {
            // Bits 0 to 3 tell a missing depth, damage, third or fourth value, bit 4 a falling
            // depth and bit 5 a falling damage. Flags of 0x12 thus unpack to a missing damage and
            // a falling depth.
            for (int k = 0; k < 4; ++k) missing[c][k] = (m_componentFlags[c] >> k) & 1;
            for (int k = 0; k < 2; ++k) decreasing[c][k] = (m_componentFlags[c] >> (4 + k)) & 1;
        }
        m_status->setOccupancyDataBad(m_rowCounts, missing, decreasing, m_firstOrdinateDamage ? 1 : 0);
    } else {
        m_status->clearOccupancyData(m_rowCounts);
    }

    // Values.
    m_structureValueStored = m_structure.getValueQuiet(Structure::kStructureValue);
    m_contentValueStored = m_structure.getValueQuiet(Structure::kContentValue);
    m_otherValueStored = m_structure.getValueQuiet(Structure::kOtherValue);
    m_carValueStored = m_structure.getValueQuiet(Structure::kCarValue);
    // Relies on loadDepthDamageFunctions having just set this flag. Without a valid type the
    // ratios are -901, and only values stored with the structure itself can count.
    const bool occupancyValid = m_status->flag(StructureStatus::kOccupancyNotValid) == 0;
    m_contentRatioStored = occupancyValid ? m_occupancy.getContentRatio() : -901.0;
    m_otherRatioStored = occupancyValid ? m_occupancy.getOtherRatio() : -901.0;
    m_carRatioStored = -901.0;
    // A stored value wins over the occupancy type's ratio, and the other of the pair is derived
    // from it. With a structure value of 200, a stored 50 gives a ratio of 25, while no stored
    // value and a ratio of 40 give a value of 80. Without a positive structure value a stored
    // amount takes ratio 100 and a ratio yields 0; with neither given, both are 0.
    auto used = [&](double stored, double ratio, double& value, double& ratioUsed) {
        if (isSet(stored)) {
            value = stored;
            ratioUsed = m_structureValueStored > 0.0 ? stored / m_structureValueStored * 100.0 : 100.0;
        } else if (isSet(ratio)) {
            ratioUsed = ratio;
            value = m_structureValueStored > 0.0 ? m_structureValueStored * ratio * 0.01 : 0.0;
        } else {
            ratioUsed = 0.0;
            value = 0.0;
        }
    };
    used(m_contentValueStored, m_contentRatioStored, m_contentValueUsed, m_contentRatioUsed);
    used(m_otherValueStored, m_otherRatioStored, m_otherValueUsed, m_otherRatioUsed);

    // First floor.
    m_firstFloor = m_structure.elevation(Structure::kFirstFloor);
    m_ground = m_structure.elevation(Structure::kGround);
    m_foundation = m_structure.elevation(Structure::kFoundationHeight);
    // Without the first-floor flag the elevation is built from the ground: ground 100 and
    // foundation 2.5 give 102.5. A missing foundation height counts as 0, but a missing ground
    // leaves the first floor at -901, which is reported as not valid just below.
    if (!m_structure.getFirstFloorFlag()) {
        if (!isSet(m_foundation)) m_foundation = 0.0;
        m_firstFloor = isSet(m_ground) ? m_ground + m_foundation : -901.0;
    }
    if (!isSet(m_firstFloor))
        m_status->setFirstFloorNotValid(m_structure.getFirstFloorFlag(), m_firstFloor, m_ground, m_foundation);
    else
        m_status->setFirstFloorValid(m_structure.getFirstFloorFlag(), m_firstFloor, m_ground, m_foundation);

    // A record with a count of zero or less stands for one structure.
    m_numberOfStructures = std::max(1, m_structure.numberOfStructures);
    m_station = m_structure.getStation();
    m_yearInService = m_structure.getYearInPlace();
    // A structure built in the analysis year itself is in service; only a later year makes it too
    // new.
    if (m_year < m_yearInService) m_status->setTooNew(m_yearInService);
    else m_status->setInService(m_yearInService);

    // Reach aggregation.
    m_aggregationFound = false;
    // The find has to succeed before current() is taken, because it is what selects the
    // aggregation. When either test fails, m_currentAggregation still points where it did for an
    // earlier structure, so m_aggregationFound must be checked before using it.
    if (m_locator->contains(m_streamName, m_reachName) > 0 &&
        m_aggregations->find(m_streamName, m_reachName) == 0) {
        m_status->clearAggregationNotValid();
        m_currentAggregation = m_aggregations->current();
        m_aggregationFound = true;
        // An unscaled aggregation is only noted: it is still taken as found and does not reject
        // the structure.
        if (!m_currentAggregation->isScaled()) m_status->setNotScaled(m_streamName, m_reachName);
        else m_status->clearNotScaled();
    } else {
        m_status->setAggregationNotValid(m_streamName, m_reachName);
    }

    m_street = field(m_structure.getStreet());
    m_city = field(m_structure.getCity());
    m_state = field(m_structure.getState(), 2);
    m_zip = field(m_structure.getZipCode(), 10);
    m_metaData = m_structure.getMetaData();
    m_imageFileName = m_structure.getImageFileName();

    // Levee of the reach.
    m_topOfLevee = -1e30;
    // Without a reach name there is nothing to look up and the levee top stays at -1e30, the value
    // for no levee.
    if (!m_reachName.empty()) {
        // The separator keeps stream "AB" with reach "C" apart from stream "A" with reach "BC".
        // Plan and year are not part of the key, so an entry holds only for the plan and year it
        // was read under.
        const std::string key = m_streamName + '\x1f' + m_reachName;
        auto top = m_leveeTops.find(key);
        if (top == m_leveeTops.end()) {
            Levee levee;
            // A failed read is kept as -1e30, so a reach without a levee costs one read and not
            // one per structure.
            const double value = study->mp_theLeveeAssignedManager->readAssignedByNames(
                                     levee, m_planName, m_yearName, m_streamName, m_reachName, "") == 0
                                     ? levee.getTopOfLevee()
                                     : -1e30;
            top = m_leveeTops.emplace(key, value).first;
        }
        m_topOfLevee = top->second;
    }
    return 0;
}

// Finds the reach named in the inventory and the reach found by station, then lets countedReach
// decide between them and records all three in the status. On failure m_reach is not touched and
// may still hold an earlier structure's reach. m_chosenReachId can be positive even though the
// reach could not be read, so a caller has to look at the reach flag as well.
void StageDamageEngine::locateStructureReach()
{
    m_reachName.clear();
    m_userReachName.clear();
    m_userStreamName.clear();
    m_stationReachName.clear();
    m_stationStreamName.clear();
    m_chosenReachId = m_stationReachId = m_userReachId = -901;
    m_byUser = 0;
    const std::string structureStream = m_streamName;

    // The study's one rule places the structure: its named reach counts only on its own stream.
    const StructurePlace place = m_structure.place();
    m_station = m_structure.getStation();
    m_userReachId = -1;
    // A null result means that no named reach counts; the id then stays -1 and the names stay
    // empty.
    if (const CountingReaches::Reach* named = m_countingReaches->find(m_countingReaches->namedReach(place))) {
        m_userReachId = named->id;
        m_userReachName = field(named->name);
        m_userStreamName = field(named->streamName);
    }
    m_stationReachId = -1;
    if (const CountingReaches::Reach* byStation = m_countingReaches->find(m_countingReaches->stationReach(place))) {
        m_stationReachId = byStation->id;
        m_stationReachName = field(byStation->name);
        m_stationStreamName = field(byStation->streamName);
    }

    const bool userFirst = m_options->getUseImpAreaName() != 0;
    const int chosen = m_countingReaches->countedReach(place, userFirst);
    std::string chosenStream;
    // When both ways lead to the same reach, the option decides who gets the credit. With both ids
    // 7 and the option off, the reach counts as found by station and m_byUser stays 0; with it on,
    // or with no station reach, it counts as the inventory's choice.
    if (chosen >= 1 && chosen == m_userReachId && (userFirst || m_stationReachId < 1)) {
        m_chosenReachId = m_userReachId;
        m_reachName = m_userReachName;
        chosenStream = m_userStreamName;
        m_byUser = 1;
    } else if (chosen >= 1) {
        m_chosenReachId = m_stationReachId;
        m_reachName = m_stationReachName;
        chosenStream = m_stationStreamName;
    } else {
        m_chosenReachId = -1;
    }
    // From here on the structure goes by the stream of its reach, which the aggregation, levee and
    // profile lookups use. An empty stream name does not overwrite the one already known.
    if (!chosenStream.empty()) m_streamName = chosenStream;

    if (m_reachName.empty() || m_chosenReachId < 1) {
        m_status->setReachNotValid(m_byUser, m_streamName, m_reachName, m_chosenReachId, m_stationReachName,
                                   m_stationReachId, m_userReachName, m_userReachId);
        return;
    }
    // The outcome of the read is kept next to the reach, so a reach that cannot be read is not
    // tried again for each structure on it.
    auto cached = m_reaches.find(m_chosenReachId);
    if (cached == m_reaches.end()) {
        DamageReach reach;
        Study* study = getStudy();
        const bool read = study->mp_damageReachList->readById(m_chosenReachId, reach) == 0;
        cached = m_reaches.emplace(m_chosenReachId, std::make_pair(read, reach)).first;
    }
    if (!cached->second.first) {
        m_status->setReachNotValid(m_byUser, m_streamName, m_reachName, m_chosenReachId, m_stationReachName,
                                   m_stationReachId, m_userReachName, m_userReachId);
        return;
    }
    m_reach = cached->second.second;
    m_status->setReachValid(m_byUser, m_streamName, m_reachName, m_chosenReachId, m_stationReachName,
                            m_stationReachId, m_userReachName, m_userReachId);
}

// Fills m_tables with the occupancy type's tables, priced for the current category, and checks
// their rows. Returns 0 when all is well, 1 for a type not found, 4 when there are no rows, 2 when
// a row could not be read, and otherwise a sum of 8 for missing values, 16 for falling ones and 32
// for damage in the first row. The caller needs only zero or not; details are in m_componentFlags
// and m_rowCounts.
int StageDamageEngine::loadDepthDamageFunctions()
{
    Study* study = getStudy();
    const int occupancyId = m_structure.getOccupancyTypeId();
    auto cached = m_occupancies.find(occupancyId);
    // The cache holds the function as read, before any price factor, because structures of one
    // type can belong to categories with different factors. A failed read is cached too.
    if (cached == m_occupancies.end()) {
        OccupancyInfo info;
        const int rc = study->mp_damageFunctionList->readDamageFunctionById(occupancyId, info.function);
        info.found = rc == 0;
        // A type whose depth-damage tables lie outside their memo file is not a missing type: the
        // damage of its structures cannot be computed, so nothing of the run may be stored.
        if (rc == kStatusFileError) m_damagedTable = true;
        cached = m_occupancies.emplace(occupancyId, std::move(info)).first;
    }
    int depthDamageStatus = 0;
    // Cleared before the not-found return, so that a missing type leaves no rows or flags of the
    // previous structure behind.
    m_firstOrdinateDamage = 0;
    for (int c = 0; c < 3; ++c) {
        m_rowCounts[c] = 0;
        m_componentFlags[c] = 0;
    }
    for (auto& t : m_tables) t.clear();
    if (!cached->second.found) {
        m_occupancy = DamageFunction();
        m_occupancyName.clear();
        m_directDollar = 0;
        m_status->setOccupancyNotValid(occupancyId, "");
        return 1;
    }
    m_occupancy = cached->second.function;
    m_occupancyName = field(m_occupancy.getName());
    m_directDollar = m_occupancy.getDirectDollar();
    m_status->setOccupancyValid(occupancyId, m_occupancyName);

    // The components are structure, content and other, in that order.
    for (int c = 0; c < 3; ++c) {
        UncertainPairedData& table = m_tables[static_cast<std::size_t>(c)];
        // Tables and distributions of the engine's own making, within their counts and kinds: the
        // setters and getters have nothing to tell here.
        static_cast<void>(m_occupancy.copyComponentTable(c, table));
        const int rows = table.getNumRows();
        m_rowCounts[c] = rows;
        const int type = table.getErrorType();
        double previousDepth = -1e30, previousDamage = -1e30;
        for (int r = 0; r < rows; ++r) {
            double depth = 0.0, damage = 0.0, third = 0.0, fourth = 0.0;
            int rc = 0;
            // Types 1 and 2 carry one error value per row, types 3 and 4 two, type 0 none. An
            // unknown type fails on each row.
            if (type == 0) rc = table.getRow(r, depth, damage);
            else if (type == 1 || type == 2) rc = table.getRowWithStdDev(r, depth, damage, third);
            else if (type == 3 || type == 4) rc = table.getRowWithBounds(r, depth, damage, third, fourth);
            else rc = -1;
            // A row that cannot be read is skipped, still counts in m_rowCounts and does not enter
            // the falling checks.
            if (rc != 0) {
                depthDamageStatus = 2;
                continue;
            }
            // A value not given is told as the table holds it: scaled by a price factor below, -901
            // would no longer read as one.
            const double stored[4] = {depth, damage, type >= 1 ? third : 0.0, type >= 3 ? fourth : 0.0};
            // Error values the type does not have were entered as 0.0, which counts as given, so
            // they raise no missing bit.
            for (int k = 0; k < 4; ++k)
                if (!isSet(stored[k])) m_componentFlags[c] |= 1 << k;
            // Depths stay as they are; damage and its error values are amounts and are scaled. At
            // a factor of 1.25 a damage of 40 becomes 50. The result goes into the copy in
            // m_tables, so the cached function is not scaled twice.
            if (m_directDollar) {
                damage *= m_priceFactor;
                if (type == 1 || type == 2) {
                    third *= m_priceFactor;
                    // Tables and distributions of the engine's own making, within their counts and kinds: the
                    // setters and getters have nothing to tell here.
                    static_cast<void>(table.setRowWithStdDev(r, depth, damage, third));
                } else if (type == 3 || type == 4) {
                    third *= m_priceFactor;
                    fourth *= m_priceFactor;
                    // Tables and distributions of the engine's own making, within their counts and kinds: the
                    // setters and getters have nothing to tell here.
                    static_cast<void>(table.setRowWithErrors(r, depth, damage, third, fourth));
                } else {
                    static_cast<void>(table.setRow(r, depth, damage));
                }
            }
            // Damage already in the first row means that the table does not start at zero damage.
            // Type 2 is exempt, and a value not given is left to the missing bit.
            if (r == 0 && type != 2 && std::fabs(damage) > 1e-7 && isSet(stored[1])) m_firstOrdinateDamage = 1;
            // The 0.001 tolerance lets rounding pass: after a depth of 2.0, 1.9995 is accepted and
            // 1.99 is flagged. The start value of -1e30 keeps the first row from being flagged.
            if (previousDepth - 0.001 > depth) m_componentFlags[c] |= 1 << 4;
            if (previousDamage - 0.001 > damage) m_componentFlags[c] |= 1 << 5;
            previousDepth = depth;
            previousDamage = damage;
        }
    }
    // The car table is never filled: car damage is always 0 here.
    m_tables[3].clear();
    // Checked first, because a type without rows would otherwise come out as 0 and pass for good.
    if (m_rowCounts[0] + m_rowCounts[1] + m_rowCounts[2] < 1) return 4;
    if (depthDamageStatus != 0) return depthDamageStatus;
    int anyMissing = 0, anyDecreasing = 0;
    for (int c = 0; c < 3; ++c) {
        if (m_componentFlags[c] & 0x0f) anyMissing = 1;
        if (m_componentFlags[c] & 0x30) anyDecreasing = 1;
    }
    // Damage in the first row together with a missing value gives 32 + 8 = 40.
    return (m_firstOrdinateDamage ? 32 : 0) + (anyDecreasing ? 16 : 0) + (anyMissing ? 8 : 0);
}

// Decides whether the water surface profiles can serve this structure: a set must exist for plan,
// year and stream, and both the structure's station and the reach's index station must lie within
// it. Returns 1 when usable, 2 when usable with the reference-flood option on, and 0 otherwise;
// with that option on, 0 comes with m_stagesFromReach set. It needs the station, stream and reach
// that retrieveStructure left.
int StageDamageEngine::retrieveProfile()
{
    Study* study = getStudy();
    m_lowStation = m_highStation = -901.0;
    m_stagesFromReach = 0;
    int structureInRange = 0, reachInRange = 0;
    // One set is kept, the last one read, which serves as long as successive structures lie on the
    // same stream. A failed read empties the names and is tried again on the next call.
    const bool cacheHolds = m_wspCached && sameIgnoringCase(m_cachedPlan, m_planName) &&
                            sameIgnoringCase(m_cachedYear, m_yearName) && sameIgnoringCase(m_cachedStream, m_streamName);
    if (!cacheHolds) {
        m_wsp = Wsp();
        if (study->mp_theWspAssignedManager->readAssignedByNames(m_wsp, m_planName, m_yearName, m_streamName, "", "") !=
            0) {
            m_wspCached = 0;
            m_cachedPlan.clear();
            m_cachedYear.clear();
            m_cachedStream.clear();
        } else {
            m_wspCached = 1;
            m_cachedPlan = m_planName;
            m_cachedYear = m_yearName;
            m_cachedStream = m_streamName;
        }
    }
    const bool haveSet = m_wspCached != 0;
    // Both tests are needed, since the id stays positive for a reach that was chosen but could not
    // be read.
    const bool located = m_chosenReachId >= 1 && m_status->flag(StructureStatus::kReachNotValid) == 0;
    double reachStation = -901.0;
    if (haveSet && m_wsp.getNumSections() > 0) {
        m_lowStation = m_wsp.stationAt(0);
        m_highStation = m_wsp.stationAt(m_wsp.getNumSections() - 1);
        // Sections may run in either direction along the stream; the range tests need the lower
        // station first.
        if (m_lowStation > m_highStation) std::swap(m_lowStation, m_highStation);
        if (isSet(m_lowStation) && isSet(m_highStation)) {
            // Stations 10 to 20 accept 9.9995 and reject 9.99. A station of -901 is never in
            // range.
            structureInRange = isSet(m_station) && m_station >= m_lowStation - 0.001 && m_station <= m_highStation + 0.001;
            if (located) {
                reachStation = m_reach.getStation(DamageReach::kIndex);
                reachInRange = isSet(reachStation) && reachStation >= m_lowStation - 0.001 &&
                               reachStation <= m_highStation + 0.001;
            }
        }
    }
    m_status->setStations(m_station, m_lowStation, reachStation, m_highStation);
    const bool usable = haveSet && structureInRange && reachInRange;
    // Without a profile set or a valid reach the station flag is left alone, as those cases have
    // flags of their own.
    if (usable) m_status->clearStationsBad();
    else if (haveSet && located) m_status->setStationsBad();

    if (!m_options->getUseReferenceFlood()) {
        if (usable) {
            m_status->setProfilesFound(m_planName, m_yearName, m_streamName, 0);
            return 1;
        }
        // With a set at hand but a station out of range only the names are recorded; the
        // profiles-not-found flag is not raised.
        if (!haveSet) m_status->setProfilesNotFound(m_planName, m_yearName, m_streamName, 0);
        else m_status->setNames(m_planName, m_yearName, m_streamName);
        return 0;
    }
    if (usable) {
        m_status->setProfilesFound(m_planName, m_yearName, m_streamName, 0);
        return 2;
    }
    // Tells later steps that the stages have to come from the reach, the profiles being unusable
    // here.
    m_stagesFromReach = 1;
    if (!haveSet) m_status->setProfilesNotFound(m_planName, m_yearName, m_streamName, 1);
    else m_status->setNames(m_planName, m_yearName, m_streamName);
    return 0;
}

void StageDamageEngine::writeStructureDescription()
{
    const std::pair<const char*, const std::string*> lines[] = {
        {"Structure:", &m_structureName}, {"Stream:", &m_streamName}, {"Reach:", &m_reachName},
        {"Category:", &m_categoryName},   {"Address:", &m_street},    {"City:", &m_city},
        {"State:", &m_state}};
    auto write = [&](std::ostream& o) {
        o << '\n';
        for (const auto& [label, value] : lines) {
            // The label is padded to 14 columns on the left; std::right is restored before the
            // value so that the stream does not stay left-aligned.
            if (m_blankSeparator) o << std::left << std::setw(14) << label << std::right << *value << '\n';
            else o << label << m_separator << *value << '\n';
        }
    };
    // The same text can go to both outputs, as a trace level above 49 also passes the first test.
    if (m_traceLevel > 8) write(out(kTrace));
    if (m_traceLevel > 49) write(out(kStdDev));
}
