/*
 * Keeps the result of each check on the current structure and adds those results up into
 * cumulative counts for a plan and year. The setters fill one set of flags and values, where -1
 * means not yet checked, 0 good and 1 bad; resetStructure returns them to -1. Once the checks are
 * done, countStructure turns the flags into totals, which the summary, the warnings and the
 * closing note read, while writeErrorRow prints the flags themselves. countStructure should
 * therefore run once per structure, after its last check and before the next reset. m_counted, the
 * number of structures so far, is cleared and read here but not raised.
 */
#include "StructureStatus.h"

#include "StageDamageHost.h"
#include "Structure.h"
#include "NumberConversion.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

// Limits the length only; unlike the engine's field, it keeps trailing blanks.
std::string cut(std::string_view text, std::size_t width = 32) { return std::string(text.substr(0, width)); }

// A check not yet made (-1) prints as blank, just like one that passed.
const char* mark(int flag) { return flag > 0 ? "x" : ""; }

std::string percentText(double p)
{
    return numconv::fixed(p, 0);
}

}  // namespace

StructureStatus::StructureStatus()
{
    resetStructure();
}

// Starts a new cumulative run. The flags of the current structure are kept, and the cleared
// m_headerWritten makes the next error row write its heading again.
void StructureStatus::clearCounts()
{
    m_counted = m_badData = m_rejected = 0;
    std::fill(std::begin(m_counts), std::end(m_counts), 0);
    std::fill(std::begin(m_rejectedBy), std::end(m_rejectedBy), 0);
    std::fill(std::begin(m_subCounts), std::end(m_subCounts), 0);
    m_acceptedInventoryReach = m_acceptedCalculatedReach = 0;
    m_acceptedInventoryReference = m_acceptedCalculatedProfiles = 0;
    m_byCategory.clear();
    m_byOccupancy.clear();
    m_headerWritten = false;
}

// Brings back the state of a structure on which nothing has been checked. The tests for a bad flag
// ask for more than 0, so an unchecked item counts as no error. The exception is kNotRetrieved,
// which countStructure compares with 0: until clearNotRetrieved has been called, the structure
// counts as not read.
void StructureStatus::resetStructure()
{
    std::fill(std::begin(m_flags), std::end(m_flags), -1);
    std::fill(std::begin(m_subFlags), std::end(m_subFlags), -1);
    m_notScaled = -1;
    m_stream.clear();
    m_reach.clear();
    m_calcReach.clear();
    m_userReach.clear();
    m_category.clear();
    m_occupancy.clear();
    m_module.clear();
    m_structure = "NOT RETRIEVED";
    m_reachId = m_calcReachId = m_userReachId = 0;
    m_categoryId = m_occupancyId = m_moduleId = -1;
    m_structureStation = m_profileStart = m_reachIndexStation = m_profileEnd = -901;
    m_firstFloor = m_ground = m_foundation = m_zeroDamageStage = m_highestStage = -901;
    m_yearBuilt = 1900;
    m_usesFirstFloor = 1;
    m_usedInventoryReference = 0;
    std::fill(std::begin(m_ordinateCounts), std::end(m_ordinateCounts), 0);
    // Every ordinate value is marked missing and falling until setOccupancyDataBad or
    // clearOccupancyData overwrites the marks.
    for (auto& row : m_missing) std::fill(std::begin(row), std::end(row), 1);
    for (auto& row : m_decreasing) std::fill(std::begin(row), std::end(row), 1);
}

void StructureStatus::setPlanYear(std::string_view plan, std::string_view year)
{
    m_plan = cut(plan);
    // A year keeps four characters.
    m_year = cut(year, 4);
}

void StructureStatus::setStructureName(std::string_view name) { m_structure = cut(name); }

void StructureStatus::setStreamNotValid(std::string_view streamName)
{
    m_flags[kStreamNotValid] = 1;
    m_stream = cut(streamName);
}

void StructureStatus::clearStreamNotValid(std::string_view streamName)
{
    m_flags[kStreamNotValid] = 0;
    m_stream = cut(streamName);
}

// setReachValid stores the names and ids but also clears the flag, so the flag has to be raised
// after that call.
void StructureStatus::setReachNotValid(int byUser, std::string_view streamName, std::string_view reachName,
                                       int reachId, std::string_view calcReachName, int calcReachId,
                                       std::string_view userReachName, int userReachId)
{
    setReachValid(byUser, streamName, reachName, reachId, calcReachName, calcReachId, userReachName, userReachId);
    m_flags[kReachNotValid] = 1;
}

void StructureStatus::setReachValid(int byUser, std::string_view streamName, std::string_view reachName, int reachId,
                                    std::string_view calcReachName, int calcReachId, std::string_view userReachName,
                                    int userReachId)
{
    m_flags[kReachNotValid] = 0;
    m_usedInventoryReach = byUser;
    // An empty stream name leaves the one recorded by the stream check in place.
    if (!streamName.empty()) m_stream = cut(streamName);
    m_reach = cut(reachName);
    m_reachId = reachId;
    m_calcReach = cut(calcReachName);
    m_calcReachId = calcReachId;
    m_userReach = cut(userReachName);
    m_userReachId = userReachId;
}

// The id is kept even though it led nowhere, so that the status still tells which type was asked
// for.
void StructureStatus::setOccupancyNotValid(int id, std::string_view name)
{
    m_flags[kOccupancyNotValid] = 1;
    m_occupancyId = id;
    m_occupancy = cut(name);
}

void StructureStatus::setOccupancyValid(int id, std::string_view name)
{
    m_flags[kOccupancyNotValid] = 0;
    m_occupancyId = id;
    m_occupancy = cut(name);
}

void StructureStatus::setCategoryNotValid(int id, std::string_view name)
{
    m_flags[kCategoryNotValid] = 1;
    m_categoryId = id;
    m_category = cut(name);
}

// Takes no id, so m_categoryId is not updated here; the error row prints the category id from the
// structure record instead.
void StructureStatus::setCategoryValid(std::string_view name)
{
    m_flags[kCategoryNotValid] = 0;
    m_category = cut(name);
}

void StructureStatus::setModuleNotFound(int id)
{
    m_flags[kModuleBad] = 1;
    m_moduleId = id;
    // Printed in the module name column, next to the id that was looked for.
    m_module = "Not Found";
}

void StructureStatus::setModuleFound(int id, std::string_view name)
{
    m_flags[kModuleBad] = 0;
    m_moduleId = id;
    m_module = cut(name);
}

// The elevations are kept as given, -901 included, so the error row shows which of them was
// missing. The flag is raised last because setFirstFloorValid clears it.
void StructureStatus::setFirstFloorNotValid(int usesFirstFloor, double firstFloor, double ground, double foundation)
{
    setFirstFloorValid(usesFirstFloor, firstFloor, ground, foundation);
    m_flags[kFirstFloorBad] = 1;
}

void StructureStatus::setFirstFloorValid(int usesFirstFloor, double firstFloor, double ground, double foundation)
{
    m_flags[kFirstFloorBad] = 0;
    m_usesFirstFloor = usesFirstFloor;
    m_firstFloor = firstFloor;
    m_ground = ground;
    m_foundation = foundation;
}

// Being too new rejects a structure but is no data error: computationErrorCount includes it,
// dataErrorCount does not.
void StructureStatus::setTooNew(int yearBuilt)
{
    m_flags[kTooNew] = 1;
    m_yearBuilt = yearBuilt;
}

void StructureStatus::setInService(int yearBuilt)
{
    m_flags[kTooNew] = 0;
    m_yearBuilt = yearBuilt;
}

// Also replaces the recorded stream and reach names by those used in the failed search.
void StructureStatus::setAggregationNotValid(std::string_view streamName, std::string_view reachName)
{
    m_flags[kAggregationNotValid] = 1;
    m_stream = cut(streamName);
    m_reach = cut(reachName);
}

// Kept apart from m_flags, so it shows as a column in the error row but neither rejects the
// structure nor enters a count.
void StructureStatus::setNotScaled(std::string_view streamName, std::string_view reachName)
{
    m_notScaled = 1;
    m_stream = cut(streamName);
    m_reach = cut(reachName);
}

// A reference of 1 records that stages come from the inventory's reference flood; countStructure
// later uses it to split the accepted structures.
void StructureStatus::setProfilesNotFound(std::string_view plan, std::string_view year, std::string_view stream,
                                          int reference)
{
    m_flags[kProfilesNotFound] = 1;
    setNames(plan, year, stream);
    m_usedInventoryReference = reference;
}

void StructureStatus::setProfilesFound(std::string_view plan, std::string_view year, std::string_view stream,
                                       int reference)
{
    m_flags[kProfilesNotFound] = 0;
    setNames(plan, year, stream);
    m_usedInventoryReference = reference;
}

// Sets names only and leaves the profile flag as it is, for the case where a set exists but cannot
// be used.
void StructureStatus::setNames(std::string_view plan, std::string_view year, std::string_view stream)
{
    m_plan = cut(plan);
    m_year = cut(year, 4);
    m_stream = cut(stream);
}

void StructureStatus::setStations(double structure, double profileStart, double reachIndex, double profileEnd)
{
    m_structureStation = structure;
    m_profileStart = profileStart;
    m_reachIndexStation = reachIndex;
    m_profileEnd = profileEnd;
}

// Overwrites the structure station that setStations stored with the one used in the floodplain
// test.
void StructureStatus::setOutOfFloodPlain(double zeroDamageStage, double highestStage, double station)
{
    m_flags[kOutOfFloodPlain] = 1;
    m_zeroDamageStage = zeroDamageStage;
    m_highestStage = highestStage;
    m_structureStation = station;
}

// Shares the storing with setOutOfFloodPlain, so the flag has to be lowered after that call.
void StructureStatus::setInFloodPlain(double zeroDamageStage, double highestStage, double station)
{
    setOutOfFloodPlain(zeroDamageStage, highestStage, station);
    m_flags[kOutOfFloodPlain] = 0;
}

// Copies the detail per component and condenses it into the sub-flags. The marks are added up: a
// missing damage in one component and a missing depth in another make kMissingOrdinates 2. Later
// tests ask only for more than 0, so the structure still counts once. kNoOrdinates is raised only
// when all three components are empty.
void StructureStatus::setOccupancyDataBad(const int ordinateCounts[3], const int missing[3][4],
                                          const int decreasing[3][2], int zeroDamageProblems)
{
    m_flags[kOccupancyDataBad] = 1;
    int sumCounts = 0, sumMissing = 0, sumDecreasing = 0;
    for (int c = 0; c < 3; ++c) {
        m_ordinateCounts[c] = ordinateCounts[c];
        sumCounts += ordinateCounts[c];
        for (int k = 0; k < 4; ++k) {
            m_missing[c][k] = missing[c][k];
            sumMissing += missing[c][k];
        }
        for (int k = 0; k < 2; ++k) {
            m_decreasing[c][k] = decreasing[c][k];
            sumDecreasing += decreasing[c][k];
        }
    }
    m_subFlags[kNoOrdinates] = sumCounts == 0 ? 1 : 0;
    m_subFlags[kMissingOrdinates] = sumMissing;
    m_subFlags[kDecreasingOrdinates] = sumDecreasing;
    m_subFlags[kZeroDamageProblem] = zeroDamageProblems >= 1 ? 1 : 0;
}

// The row counts are still stored, since the error row prints them for good structures too when
// details are wanted.
void StructureStatus::clearOccupancyData(const int ordinateCounts[3])
{
    m_flags[kOccupancyDataBad] = 0;
    std::fill(std::begin(m_subFlags), std::end(m_subFlags), 0);
    for (int c = 0; c < 3; ++c) {
        m_ordinateCounts[c] = ordinateCounts[c];
        std::fill(std::begin(m_missing[c]), std::end(m_missing[c]), 0);
        std::fill(std::begin(m_decreasing[c]), std::end(m_decreasing[c]), 0);
    }
}

// Counts faults in the data only. Being too new or out of the floodplain is left out, because
// those say that damage does not apply and not that an entry is wrong.
int StructureStatus::dataErrorCount() const
{
    static constexpr Reason kDataReasons[] = {kNotRetrieved,  kStreamNotValid,       kReachNotValid,
                                              kOccupancyNotValid, kCategoryNotValid, kModuleBad,
                                              kFirstFloorBad, kAggregationNotValid,  kProfilesNotFound,
                                              kStationsBad,   kOccupancyDataBad};
    int n = 0;
    for (Reason r : kDataReasons)
        if (m_flags[r] > 0) ++n;
    return n;
}

// Any result above zero means that no damage can be computed for the structure, whether through
// bad data or because it does not apply.
int StructureStatus::computationErrorCount() const
{
    int n = dataErrorCount();
    if (m_flags[kTooNew] > 0) ++n;
    if (m_flags[kOutOfFloodPlain] > 0) ++n;
    return n;
}

// Uses the counts by first reason, so the numbers add up to the rejected total. Three structures
// without a reach and two too new give "no damage reach 3, too new 2"; reasons without a structure
// are left out, and no rejections give an empty text.
std::string StructureStatus::rejectionsByReason() const
{
    // Indexed by reason number, so the order must follow the Reason values; a new reason needs its
    // text at the same position.
    static constexpr const char* kReasonNames[kReasonCount] = {
        "not read", "stream not valid", "no damage reach", "occupancy type not found",
        "damage category not valid", "structure module not found", "no first-floor elevation", "too new",
        "no stage grid for the reach", "no water surface profiles", "station outside the profiles",
        "out of the floodplain", "bad depth-damage data"};
    std::string text;
    for (int r = 0; r < kReasonCount; ++r) {
        if (m_rejectedBy[r] < 1) continue;
        if (!text.empty()) text += ", ";
        text += std::string(kReasonNames[r]) + " " + std::to_string(m_rejectedBy[r]);
    }
    return text;
}

// Adds the current structure to the totals. m_counts takes every reason that applies, so its
// entries can add up to more than the rejected structures, while m_rejectedBy takes one reason per
// structure and adds up exactly.
void StructureStatus::countStructure()
{
    // A record that was not read has no names or checks worth counting. It enters no category or
    // occupancy tally and returns before its other flags are looked at.
    if (m_flags[kNotRetrieved] != 0) {
        ++m_counts[kNotRetrieved];
        ++m_rejectedBy[kNotRetrieved];
        ++m_rejected;
        ++m_badData;
        return;
    }
    bool rejected = false;
    for (int r = 0; r < kReasonCount; ++r) {
        if (m_flags[r] > 0) {
            ++m_counts[r];
            rejected = true;
        }
    }
    // The sub-flags start at -1 and mean something only once depth-damage data were found bad.
    if (m_flags[kOccupancyDataBad] > 0)
        for (int s = 0; s < kSubCount; ++s)
            if (m_subFlags[s] > 0) ++m_subCounts[s];
    const bool badData = dataErrorCount() > 0;
    if (badData) ++m_badData;
    // A structure counts for the category and the occupancy type it names (none without a name).
    for (auto [tallies, name] : {std::pair{&m_byCategory, &m_category}, std::pair{&m_byOccupancy, &m_occupancy}}) {
        if (name->empty()) continue;
        // A name seen for the first time gets a tally here, which then starts from its initial
        // counts.
        Tally& tally = (*tallies)[*name];
        ++tally.counted;
        if (!rejected) ++tally.accepted;
        if (badData) ++tally.badData;
    }
    if (rejected) {
        ++m_rejected;
        // Named by its first reason of bad data: a structure too new whose data are bad is
        // counted once, as bad data.
        for (int r = 0; r < kReasonCount; ++r) {
            const bool dataReason = r != kTooNew && r != kOutOfFloodPlain;
            // With bad data only data reasons match; without it only too new and out of the
            // floodplain do. A rejected structure has at least one flag of the matching kind, so
            // the loop finds its reason.
            if (m_flags[r] > 0 && dataReason == badData) {
                ++m_rejectedBy[r];
                break;
            }
        }
        return;
    }
    // Reached by accepted structures only, so each pair of counts adds up to the accepted total
    // that warn divides by.
    if (m_usedInventoryReach) ++m_acceptedInventoryReach;
    else ++m_acceptedCalculatedReach;
    if (m_usedInventoryReference) ++m_acceptedInventoryReference;
    else ++m_acceptedCalculatedProfiles;
}

// Names the tallies from which no structure was accepted and at least one had bad data. A category
// whose structures are merely too new or out of the floodplain is not listed. The names come out
// sorted, as the map keeps them.
std::vector<std::string> StructureStatus::lostEveryStructure(const std::map<std::string, Tally>& tallies)
{
    std::vector<std::string> names;
    for (const auto& [name, tally] : tallies)
        if (tally.counted > 0 && tally.accepted == 0 && tally.badData > 0) names.push_back(name);
    return names;
}

void StructureStatus::writeErrorHeader(std::ostream& out, int traceLevel)
{
    // Written once until clearCounts; at trace level 0 nothing is written and the heading is not
    // marked as done.
    if (traceLevel == 0 || m_headerWritten) return;
    // The order here is the order in which writeErrorRow fills its cells, so a column added in one
    // place needs its cell in the other.
    static constexpr const char* kColumns[] = {
        "Cum Num Struc", "Struc Name", "Data Not Valid", "Comp Not Poss", "Struc Not Retrv", "Strm Not Valid",
        "Rch Not Valid", "Cat Not Valid", "Occ Not Valid", "Occ Data Bad", "Struc Module Bad", "FF Stage Bad",
        "AggDF Not Valid", "AggDF Not Scaled", "Wsp Not Found", "Stations Bad", "Struc Too New",
        "Struc OutOf FPlain", "SID Rch Name Used", "SID Ref Flood Used", "Stream Name", "Stream ID",
        "Curr Reach Name", "Curr Rch ID", "Calculated Reach Name", "Calc Rch ID", "SID Reach Name", "SID Rch ID",
        "Struc Module Name", "Struc Module ID", "Category Name", "Cat ID", "Occ Code Name", "Occ Code ID",
        "Zero Damg Occ Data", "Structure Occ Data", "Content Occ Data", "Other Occ Data", "Uses FF Stage",
        "1st Floor Stage", "Ground Stage", "Foundation Height", "Year Struc Built", "Struc Station",
        "Wsp Starting Station", "Reach Index Station", "Wsp Ending Station", "Struc Stage Zero Damg",
        "Max Tab Stage At Struct"};
    std::string line;
    for (const char* column : kColumns) {
        line += column;
        line += '\t';
    }
    out << line << '\n';
    m_headerWritten = true;
}

void StructureStatus::writeErrorRow(std::ostream& out, int traceLevel, const Structure& structure)
{
    if (traceLevel == 0) return;
    writeErrorHeader(out, traceLevel);
    // Built in a stream of its own, so that the precision of 10 does not stay behind on the
    // caller's output.
    std::ostringstream row;
    row.precision(10);
    const bool compErrors = hasComputationErrors() != 0;
    row << m_counted << '\t' << m_structure << '\t' << (dataErrorCount() > 0 ? "x" : "") << '\t'
        << (compErrors ? "x" : "") << '\t';
    // Structures without errors get only the first four cells, unless the trace level is above 9
    // or details are forced.
    if (compErrors || traceLevel > 9 || m_forceDetails) {
        if (m_flags[kNotRetrieved] > 0) {
            // Only the not-retrieved mark is set; the tabs stand for blank cells, as nothing else
            // is known.
            row << "x" << std::string(13, '\t');
        } else {
            // The blank cell under "Struc Not Retrv", which keeps the marks that follow in their
            // columns.
            row << '\t';
            // Listed in column order, which need not be the order of the Reason values.
            for (int r : {int(kStreamNotValid), int(kReachNotValid), int(kCategoryNotValid), int(kOccupancyNotValid),
                          int(kOccupancyDataBad), int(kModuleBad), int(kFirstFloorBad), int(kAggregationNotValid)})
                row << mark(m_flags[r]) << '\t';
            row << mark(m_notScaled) << '\t';
            for (int r : {int(kProfilesNotFound), int(kStationsBad), int(kTooNew), int(kOutOfFloodPlain)})
                row << mark(m_flags[r]) << '\t';
            row << (m_usedInventoryReach != 0 ? "x" : "") << '\t' << (m_usedInventoryReference != 0 ? "x" : "")
                << '\t';
            // The stream, category and occupancy ids are taken from the record, so they show even
            // when the lookup failed and left the name empty.
            row << m_stream << '\t' << structure.getStreamId() << '\t' << m_reach << '\t' << m_reachId << '\t'
                << m_calcReach << '\t' << m_calcReachId << '\t' << m_userReach << '\t' << m_userReachId << '\t'
                << m_module << '\t' << m_moduleId << '\t' << m_category << '\t' << structure.getCategoryId() << '\t'
                << m_occupancy << '\t' << structure.getOccupancyTypeId() << '\t'
                << (m_subFlags[kZeroDamageProblem] != 0 ? "x" : "") << '\t';
            for (int c = 0; c < 3; ++c) {
                // One cell holds the number of ordinates and its marks: D for depth, $ for damage,
                // E1 and E2 for the error values, then m for missing or d for falling. "12 Dm $d"
                // means 12 ordinates with a depth missing and a damage falling.
                row << m_ordinateCounts[c];
                if (m_missing[c][0]) row << " Dm";
                if (m_decreasing[c][0]) row << " Dd";
                if (m_missing[c][1]) row << " $m";
                if (m_decreasing[c][1]) row << " $d";
                if (m_missing[c][2]) row << " E1m";
                if (m_missing[c][3]) row << " E2m";
                row << '\t';
            }
            row << m_usesFirstFloor << '\t' << m_firstFloor << '\t' << m_ground << '\t' << m_foundation << '\t'
                << m_yearBuilt << '\t' << m_structureStation << '\t' << m_profileStart << '\t'
                << m_reachIndexStation << '\t' << m_profileEnd << '\t' << m_zeroDamageStage << '\t'
                << m_highestStage << '\t';
        }
    }
    out << row.str() << '\n';
}

// Writes the totals as one heading line and one line of numbers. The reason columns come from
// m_counts, so a structure with two faults appears in two of them and the columns can exceed
// "Total Rejected".
void StructureStatus::writeSummary(std::ostream& out, int traceLevel)
{
    if (traceLevel == 0) return;
    out << "Number of Structures Rejected Due To Errors In Stage-Damage Calculations" << '\n'
        << "Numbers are Cumulative for Selected Plan & Year" << '\n'
        << "Plan: \t" << m_plan << "\nYear: \t" << m_year << '\n';
    out << "Total Struc\t\t" << "Total Bad Data\t" << "Total Rejected\t" << "Struc Not Ret\t" << "Strm Bad\t"
        << "Rch Bad\t" << "Cat Bad\t" << "Struc Mod Bad\t" << "Occ Code Bad\t" << "Occ Data Bad\t"
        << "FF Stage Undef\t" << "AggDF Not Ret\t" << "\t" << "Wsp Not Found\t" << "Stations Bad\t"
        << "Struc Too New\t" << "OutOf FPlain\t" << "Used SID Rch\t" << "Used SID Ref Flood\t" << "No Zero Damg\t"
        << "No Occ Ord\t" << "Miss Occ Ord\t" << "Dcreas Occ Ord\t" << '\n';
    // The doubled tabs after the first number and after the aggregation count match the blank
    // columns in the heading; without them the later numbers would slip one column to the left.
    out << m_counted << "\t\t" << m_badData << '\t' << m_rejected << '\t' << m_counts[kNotRetrieved] << '\t'
        << m_counts[kStreamNotValid] << '\t' << m_counts[kReachNotValid] << '\t' << m_counts[kCategoryNotValid]
        << '\t' << m_counts[kModuleBad] << '\t' << m_counts[kOccupancyNotValid] << '\t'
        << m_counts[kOccupancyDataBad] << '\t' << m_counts[kFirstFloorBad] << '\t'
        << m_counts[kAggregationNotValid] << '\t' << '\t' << m_counts[kProfilesNotFound] << '\t'
        << m_counts[kStationsBad] << '\t' << m_counts[kTooNew] << '\t' << m_counts[kOutOfFloodPlain] << '\t'
        << m_acceptedInventoryReach << '\t' << m_acceptedInventoryReference << '\t'
        << m_subCounts[kZeroDamageProblem] << '\t' << m_subCounts[kNoOrdinates] << '\t'
        << m_subCounts[kMissingOrdinates] << '\t' << m_subCounts[kDecreasingOrdinates] << '\t' << '\n';
}

void StructureStatus::message(std::ostream& trace, int traceLevel, const std::string& text)
{
    aggDamStatusAppend(text);
    if (traceLevel != 0) trace << text << '\n';
}

// Gives warnings while the run goes on. The profile warning can appear on each call once ten
// structures are counted, whereas the percentages come only when the count is a multiple of the
// interval: with 20, at 20, 40 and so on.
void StructureStatus::warn(std::ostream& trace, int traceLevel, int progressInterval)
{
    const int n = m_counted;
    // With ten structures it takes nine without profiles, since eight is not more than 80 percent.
    if (n > 9 && m_counts[kProfilesNotFound] > 0.8 * n) {
        aggDamStatusAppend("\nWarning, Water Surface Profiles Have Not Been Found.  You may ");
        aggDamStatusAppend("\nwant to cancel compuatations and check your Wsp data.\n");
    }
    // Also keeps an interval below 1 from reaching the remainder operation.
    if (n <= 9 || progressInterval < 1 || n % progressInterval != 0) return;
    const double rejected = static_cast<double>(m_rejected) / n * 100.0;
    const double noProfile = static_cast<double>(m_counts[kProfilesNotFound] - m_counts[kNotRetrieved]) / n * 100.0;
    const double outOfPlain = static_cast<double>(m_counts[kOutOfFloodPlain] - m_counts[kNotRetrieved]) / n * 100.0;
    if (rejected > 90)
        message(trace, traceLevel,
                "\nWarning, a high percentage (" + percentText(rejected) + "%) of structures have been rejected.");
    if (noProfile > 90)
        message(trace, traceLevel, "\n         A high percentage (" + percentText(noProfile) +
                                       "%) of structures have no Water Surface Profile.");
    if (outOfPlain > 90)
        message(trace, traceLevel, "\n         A high percentage (" + percentText(outOfPlain) +
                                       "%) of structures are out of the Flood Plain.");
    // The remaining shares are taken of the accepted structures; with none accepted there is
    // nothing to divide by.
    const int v = n - m_rejected;
    if (v < 1) return;
    const std::string opening = "\n          A high percentage (";
    // Warns when about half or more of the accepted structures depart from the chosen mode. In
    // calculated-reach mode these are the ones placed by the inventory's reach name: 20 of 40 make
    // 50 percent and are reported, 19 of 40 are not. The profile mode below works the same way.
    if (m_calculatedReachMode) {
        const double p = static_cast<double>(m_acceptedInventoryReach) / v * 100.0;
        if (p > 49) message(trace, traceLevel, opening + percentText(p) + "%) of structures are using the SID reach name.");
    } else {
        const double p = static_cast<double>(m_acceptedCalculatedReach) / v * 100.0;
        if (p > 49)
            message(trace, traceLevel, opening + percentText(p) + "%) of structures are using the calculated reach name.");
    }
    if (m_calculatedProfilesMode) {
        const double p = static_cast<double>(m_acceptedInventoryReference) / v * 100.0;
        if (p > 49)
            message(trace, traceLevel, opening + percentText(p) + "%) of structures are using the SID reference flood.");
    } else {
        const double p = static_cast<double>(m_acceptedCalculatedProfiles) / v * 100.0;
        if (p > 49)
            message(trace, traceLevel,
                    opening + percentText(p) + "%) of structures are using the calculated water surface profiles.");
    }
}

// Writes nothing when no structure was rejected. The lines can overlap, because a structure out of
// the floodplain or too new may also have bad data, so they need not add up to the rejected total.
void StructureStatus::writeNote(std::ostream& trace, int traceLevel)
{
    if (m_rejected < 1) return;
    std::ostringstream text;
    text << "\nNote, " << m_rejected << " of " << m_counted << " structures were rejected." << '\n';
    const int outOfPlain = m_counts[kOutOfFloodPlain];
    const int tooNew = m_counts[kTooNew];
    if (m_badData > 0 || outOfPlain > 0) text << "      Of those, ";
    if (m_badData > 0) text << m_badData << " have bad data." << '\n';
    // "Of those" opens the first line only; as a second line this one is indented by 16 blanks,
    // the width of that opening, to align the numbers.
    if (outOfPlain > 0) text << (m_badData > 0 ? std::string(16, ' ') : "") << outOfPlain << " are out of the floodplain." << '\n';
    if (tooNew > 0) text << std::string(16, ' ') << tooNew << " are too new to be in service." << '\n';
    text << "\n      For more information, import the file ZEB_SdErrors.txt into a " << "\n      spreadsheet." << '\n';
    aggDamStatusAppend(text.str());
    // The frame of stars goes to the trace only; the status service has already received the plain
    // text.
    if (traceLevel != 0) {
        const std::string stars(80, '*');
        trace << "\n\n\n" << stars << '\n' << stars << '\n' << stars << '\n' << text.str() << stars << '\n' << stars
              << '\n' << stars << '\n';
    }
}
