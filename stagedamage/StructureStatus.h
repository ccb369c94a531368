#pragma once
// The retrieval status of the structure the stage-damage engine is working on: which reasons
// reject it (with the names, ids and stages that explain them), the counts of rejected
// structures over the run, the rows of the error file "ZEB_SdErrors.txt", the warnings shown
// during the run and the closing note.

#include "TextUtil.h"

#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class Structure;

class StructureStatus {
public:
    // The reasons, in the order of the record.
    enum Reason : int {
        kNotRetrieved = 0, kStreamNotValid, kReachNotValid, kOccupancyNotValid, kCategoryNotValid, kModuleBad,
        kFirstFloorBad, kTooNew, kAggregationNotValid, kProfilesNotFound, kStationsBad, kOutOfFloodPlain,
        kOccupancyDataBad, kReasonCount
    };
    // The sub-flags of bad occupancy data.
    enum SubReason : int { kNoOrdinates = 0, kMissingOrdinates, kDecreasingOrdinates, kZeroDamageProblem, kSubCount };

    StructureStatus();

    // Start of a run: every counter 0.
    void clearCounts();
    // Before each structure: every flag unexamined (-1), texts blank, ids and stages reset.
    void resetStructure();
    // After each structure: raises the counters of its reasons.
    void countStructure();
    void addCounted() { ++m_counted; }

    void setForceDetails(int on) { m_forceDetails = on; }
    void setCalculatedProfilesMode(int mode) { m_calculatedProfilesMode = mode; }
    void setCalculatedReachMode(int mode) { m_calculatedReachMode = mode; }
    void setPlanYear(std::string_view plan, std::string_view year);

    // ---- Setters of the current structure ----------------------------------------------------
    void setStructureName(std::string_view name);
    void setNotRetrieved() { m_flags[kNotRetrieved] = 1; }
    void clearNotRetrieved() { m_flags[kNotRetrieved] = 0; }
    void setStreamNotValid(std::string_view streamName);
    void clearStreamNotValid(std::string_view streamName);
    void setReachNotValid(int byUser, std::string_view streamName, std::string_view reachName, int reachId,
                          std::string_view calcReachName, int calcReachId, std::string_view userReachName,
                          int userReachId);
    void setReachValid(int byUser, std::string_view streamName, std::string_view reachName, int reachId,
                       std::string_view calcReachName, int calcReachId, std::string_view userReachName,
                       int userReachId);
    void setOccupancyNotValid(int id, std::string_view name);
    void setOccupancyValid(int id, std::string_view name);
    void setCategoryNotValid(int id, std::string_view name);
    void setCategoryValid(std::string_view name);
    void setModuleNotFound(int id);
    void setModuleFound(int id, std::string_view name);
    void setFirstFloorNotValid(int usesFirstFloor, double firstFloor, double ground, double foundation);
    void setFirstFloorValid(int usesFirstFloor, double firstFloor, double ground, double foundation);
    void setTooNew(int yearBuilt);
    void setInService(int yearBuilt);
    void setAggregationNotValid(std::string_view streamName, std::string_view reachName);
    void clearAggregationNotValid() { m_flags[kAggregationNotValid] = 0; }
    void setNotScaled(std::string_view streamName, std::string_view reachName);
    void clearNotScaled() { m_notScaled = 0; }
    void setProfilesNotFound(std::string_view plan, std::string_view year, std::string_view stream, int reference);
    void setProfilesFound(std::string_view plan, std::string_view year, std::string_view stream, int reference);
    void setNames(std::string_view plan, std::string_view year, std::string_view stream);
    void setStationsBad() { m_flags[kStationsBad] = 1; }
    void clearStationsBad() { m_flags[kStationsBad] = 0; }
    void setStations(double structure, double profileStart, double reachIndex, double profileEnd);
    void setOutOfFloodPlain(double zeroDamageStage, double highestStage, double station);
    void setInFloodPlain(double zeroDamageStage, double highestStage, double station);
    void setZeroDamageStage(double stage) { m_zeroDamageStage = stage; }
    void setOccupancyDataBad(const int ordinateCounts[3], const int missing[3][4], const int decreasing[3][2],
                             int zeroDamageProblems);
    void clearOccupancyData(const int ordinateCounts[3]);

    // ---- Answers -----------------------------------------------------------------------------
    int flag(int reason) const { return m_flags[reason]; }
    int subFlag(int sub) const { return m_subFlags[sub]; }
    int notScaled() const { return m_notScaled; }
    int dataErrorCount() const;
    int computationErrorCount() const;
    int isDataValid() const { return dataErrorCount() == 0 ? 1 : 0; }
    int isComputationPossible() const { return computationErrorCount() == 0 ? 1 : 0; }
    int hasComputationErrors() const { return computationErrorCount() != 0 ? 1 : 0; }
    // The too-new flag as the structure detail shows it: 1 in service, 0 too new, -1 unexamined.
    int inServiceFlag() const { return m_flags[kTooNew] == 0 ? 1 : (m_flags[kTooNew] > 0 ? 0 : -1); }

    // Whether no structure of the run (one at least) was accepted and one or more of them was
    // rejected for bad data: the run then has no damage to store that it can trust. Structures
    // rejected only as too new or out of the floodplain are no bad data: when every structure is
    // such, their reach has no damage that year.
    bool noneAcceptedForBadData() const { return m_counted > 0 && m_rejected == m_counted && m_badData > 0; }
    // The rejections counted by reason, in the order of the record ("no water surface profiles
    // 30, too new 2"), each rejected structure once: under its first reason of bad data in that
    // order, or else as too new or out of the floodplain, so that the counts add up to the
    // structures rejected; empty when none was rejected.
    std::string rejectionsByReason() const;

    // The damage categories and the occupancy types (each by name, in name order) of which the
    // run met one structure or more and accepted none, one or more having bad data: the stored
    // functions hold no damage of theirs though the study gives them structures.
    std::vector<std::string> categoriesWithoutStructures() const { return lostEveryStructure(m_byCategory); }
    std::vector<std::string> occupancyTypesWithoutStructures() const { return lostEveryStructure(m_byOccupancy); }

    int countedStructures() const { return m_counted; }
    int rejectedStructures() const { return m_rejected; }
    int badDataStructures() const { return m_badData; }
    int reasonCount(int reason) const { return m_counts[reason]; }

    // ---- The error file, the warnings and the note ----------------------------------------
    void writeErrorHeader(std::ostream& out, int traceLevel);
    void writeErrorRow(std::ostream& out, int traceLevel, const Structure& structure);
    void writeSummary(std::ostream& out, int traceLevel);
    // Warnings after a structure, to the status service and (trace level not 0) the trace.
    void warn(std::ostream& trace, int traceLevel, int progressInterval);
    // The note on rejected structures (nothing when none was rejected).
    void writeNote(std::ostream& trace, int traceLevel);

private:
    // The structures of one damage category or occupancy type met by the run: all of them, those
    // accepted and those with bad data.
    struct Tally {
        int counted = 0;
        int accepted = 0;
        int badData = 0;
    };
    static std::vector<std::string> lostEveryStructure(const std::map<std::string, Tally>& tallies);
    void message(std::ostream& trace, int traceLevel, const std::string& text);

    TextUtilRef m_textUtil;
    int m_forceDetails = 0;
    int m_columnMode = 1;
    int m_calculatedProfilesMode = 1;
    int m_calculatedReachMode = 1;
    bool m_headerWritten = false;

    // Counters.
    int m_counted = 0;
    int m_badData = 0;
    int m_rejected = 0;
    int m_counts[kReasonCount] = {};
    // Each rejected structure under the one reason rejectionsByReason names it by.
    int m_rejectedBy[kReasonCount] = {};
    int m_subCounts[kSubCount] = {};
    int m_acceptedInventoryReach = 0;
    int m_acceptedCalculatedReach = 0;
    int m_acceptedInventoryReference = 0;
    int m_acceptedCalculatedProfiles = 0;
    std::map<std::string, Tally> m_byCategory, m_byOccupancy;

    // The current structure.
    int m_flags[kReasonCount];
    int m_subFlags[kSubCount];
    int m_usedInventoryReach = 0;
    int m_usedInventoryReference = 0;
    int m_usesFirstFloor = 1;
    int m_notScaled = -1;
    int m_yearBuilt = 1900;
    int m_ordinateCounts[3] = {};
    int m_missing[3][4];
    int m_decreasing[3][2];
    int m_reachId = -901, m_calcReachId = -901, m_userReachId = -901;
    int m_categoryId = -1, m_occupancyId = -1, m_moduleId = -1;
    std::string m_plan, m_year, m_stream, m_reach, m_calcReach, m_userReach, m_category, m_occupancy,
        m_structure = "NOT RETRIEVED", m_module;
    double m_structureStation = -901, m_profileStart = -901, m_reachIndexStation = -901, m_profileEnd = -901,
           m_firstFloor = -901, m_ground = -901, m_foundation = -901, m_zeroDamageStage = -901,
           m_highestStage = -901;
};
