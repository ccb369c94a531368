#pragma once
// Where the model reads the study's computation options from (EconParm.dbf and EconPy.dbf through
// the study's options holder): the frequency-curve and error-limit computations take their trace
// level, method and matching probabilities here, the stage-damage options their settings and
// separator, and the study folder that holds the options file.
//
// Unless a program or a test installs its own source, the program's open study answers (its
// EconParm and EconPy managers and its folder); with no study open the defaults below answer.

#include <string>
#include <string_view>

// The values the model reads of EconParm.dbf, with the defaults of a new options table.
struct ComputationOptionValues {
    int econSdNumSim = 500;        // "ECON SD NUM SIM"
    int minSdOrds = 35;            // "MIN SD ORDS"
    int maxSdOrds = 60;            // "MAX SD ORDS"
    int econTraceLevel = 1;        // "ECON TRACE LEVEL"
    int econStrucDetails = 1;      // "ECON STRUC DETAILS"
    int appendStrucDetail = 0;     // "APPEND STRUC DETAIL"
    int econTraceStdDev = 0;       // "ECON TRACE STD-DEV"
    int econTraceStageDamage = 0;  // "ECON TRACE S-$"
    std::string separators = "\t"; // "ECON SEPARATORS"
    int eadTraceLevel = 0;         // "EAD TRACE LEVEL"
    int eadUseNewOrder = 2;        // "EAD USE NEW ORDER": 0 order statistics, 1 simple, 2 less simple
    int eadUseMatch = 1;           // "EAD USE MATCH"
    double eadProbMatchLo = 0.99;  // "EAD PROB MATCH LO"
    double eadProbMatchHi = 0.01;  // "EAD PROB MATCH HI"
};

class ComputationOptionsSource {
public:
    virtual ~ComputationOptionsSource() = default;
    // The options of the open study: true with the values filled; false when no study (or no
    // options holder) is open, the values untouched. This base answers for no study.
    virtual bool read(ComputationOptionValues& values);
    // The three switches of a plan and year (EconPy.dbf): 0, or a failure code with 0, 0, 1.
    [[nodiscard]] virtual int readPlanYearSwitches(std::string_view planName, std::string_view yearName,
                                                   int& useReachName, int& useReferenceFlood, int& useRisk);
    // The folder of the open study; empty when none is open.
    virtual std::string studyFolder();
};

// The installed source (the open study's until a program or a test installs another).
ComputationOptionsSource& computationOptionsSource();
// Installs a source and returns the previous one; nullptr restores the open study's.
ComputationOptionsSource* setComputationOptionsSource(ComputationOptionsSource* source);
// The source that answers for the program's open study while no other is installed (none: the
// answers of no study). The study sets it when it becomes the program's open study.
void setOpenStudyOptionsSource(ComputationOptionsSource* source);

// The options as the model reads them: the study's values, or the defaults without a study.
ComputationOptionValues currentComputationOptions();
