#pragma once
// study/base: what every other room stands on: status codes, the host services and their
// console and recording bodies, text utilities, the field splitter, timer, progress, logs, the
// current date, the program folder, the options sources and the study links seam. The seams'
// default bodies (StudyLinks.cpp, ComputationOptionsSource.cpp) reach up into the open study's
// managers and parameters: that is what a seam is for.
//
// Status codes of the study model and their texts.
//
// Every model operation returns an int: 0 for success, a positive code of the table below for a
// failure or a refusal. An operation that detects a failure, or gives up after a callee failed,
// stores the code in lastStatusCode before returning it, so that the innermost cause reaches the
// top. Success never resets lastStatusCode.

#include <array>
#include <string_view>

inline constexpr int kStatusCodeCount = 98;

// The one table of code texts, indexed by code (0 to 97). Codes 65 to 69 are not assigned and
// read as a single blank; entry 97 closes the table.
extern const std::array<std::string_view, kStatusCodeCount> statusCodeTexts;

// The code of the last failure in this process; 0 at program start.
extern int lastStatusCode;

// The text of a code; a code outside the table gives "Unknown status code".
std::string_view statusCodeText(int code);

// Stores a non-zero code in lastStatusCode and returns it; 0 passes through untouched.
int failWith(int code);

// The first failure of steps that all go ahead (the fields of a record set one after the other):
// each step's code is handed to it, and code() answers the first that was not 0.
class FirstFailure {
public:
    void operator()(int code)
    {
        if (m_code == 0) m_code = code;
    }
    int code() const { return m_code; }

private:
    int m_code = 0;
};

// Names of the codes the model returns. The numbering is fixed: stored logs and the other
// programs of the system show these numbers and texts.
enum StatusCode : int {
    kStatusOk = 0,
    kStatusNoSuchRecord = 1,
    kStatusBadIndex = 2,              // tag index out of range or no tag with that description
    kStatusBaseModuleFixed = 3,
    kStatusWithoutPlanFixed = 4,
    kStatusLastModuleAssignment = 5,
    kStatusNumericsError = 6,
    kStatusMixedDamageTypes = 7,
    kStatusDuplicateName = 8,
    kStatusEnumOutOfRange = 9,
    kStatusFieldNotMapped = 10,
    kStatusFileLocked = 11,
    kStatusFileNotCreated = 12,       // also: the user declined to create or open a study
    kStatusFileError = 13,            // any failure of the database engine
    kStatusIntegrity = 14,
    kStatusFileNotOpened = 15,
    kStatusFilterViolation = 16,
    kStatusBadFrequencyFunction = 17,
    kStatusGlobalErrorOnCoordinate = 18,
    kStatusCoordinateErrorOnGlobal = 19,
    kStatusBadFileIndex = 20,
    kStatusBadYearList = 21,
    kStatusCannotMerge = 22,
    kStatusInputIncomplete = 23,
    kStatusFunctionSetIncomplete = 24,
    kStatusRecordIncomplete = 25,     // no id or a blank name
    kStatusMixedUncertainty = 26,
    kStatusInvalidArgument = 27,      // also: a text longer than its field (setters)
    kStatusBadDistribution = 28,
    kStatusProfileNeedsThreeEvents = 29,
    kStatusTextTooLong = 30,
    kStatusNoCurrentRecord = 31,
    kStatusNoFilterValue = 32,
    kStatusNotAppropriate = 33,
    kStatusStationNotInReach = 34,
    kStatusBadPath = 35,
    kStatusInvalidRecord = 36,
    kStatusBadTransformFlow = 37,
    kStatusBadProfile = 38,
    kStatusRecalculationRequired = 39,
    kStatusNoMemory = 40,
    kStatusCalculationMissing = 41,
    kStatusNoProfileDischarge = 42,
    kStatusNotFound = 43,
    kStatusNoStudyOpen = 44,
    kStatusUnknownCategory = 45,
    kStatusUnknownDamageFunction = 46,
    kStatusMissingFile = 47,
    kStatusUnknownFunction = 48,
    kStatusUnknownModule = 49,
    kStatusUnknownPlan = 50,
    kStatusUnknownReach = 51,
    kStatusUnknownStream = 52,
    kStatusNoUncertainty = 53,
    kStatusNotInitialized = 54,
    kStatusAssignedElsewhere = 55,
    kStatusReferenced = 56,
    kStatusPositionStackEmpty = 57,   // restoring a position when none was saved
    kStatusStageFrequencyNotGraphical = 58,
    kStatusUnknownErrorDistribution = 59,
    kStatusNotMonotonic = 60,
    kStatusRecordExists = 61,
    kStatusWithoutNotDefined = 62,
    kStatusUnknownDatabaseVersion = 63, // also: a database refused or not converted
    kStatusTabroError = 64,
    kStatusYearsAtMaximum = 70,
    kStatusCopyTooLong = 71,
    kStatusBadLookupField = 72,
    kStatusNoDataIdField = 73,
    kStatusNoPlanIdField = 74,
    kStatusNoYearIdField = 75,
    kStatusNoStreamIdField = 76,
    kStatusNoReachIdField = 77,
    kStatusNoCategoryIdField = 78,
    kStatusTagNotOpen = 79,
    kStatusBlankRecordAdded = 80,
    kStatusNavigationEmpty = 81,
    kStatusNavigationBeforeFirst = 82,
    kStatusNavigationAfterLast = 83,
    kStatusNavigationFailed = 84,
    kStatusAppendNotAllowed = 85,
    kStatusNoFieldHandle = 86,
    kStatusProbabilityFunctionErrors = 87,
    kStatusRatingCurveErrors = 88,
    kStatusStageDamageErrors = 89,
    kStatusWithoutPlanIncomplete = 90,
    kStatusPlanIncomplete = 91,
    kStatusReachErrors = 92,
    kStatusNotIncreasing = 93,
    kStatusTriangularModeOutside = 94,
    kStatusTriangularMaxBelowMin = 95,
    kStatusMissingData = 96,
    kStatusPlaceholder = 97,
};

// The failure a mark at a key passes on: its code, or 0 when it marked, or when the key had
// nothing to mark (43: nothing is assigned there; 14: its lookup record names an object that is
// missing).
inline int markFailure(int markCode)
{
    return markCode == kStatusNotFound || markCode == kStatusIntegrity ? 0 : markCode;
}
