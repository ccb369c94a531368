#pragma once
// The stage-damage engine as programs and windows run it: for one plan and analysis year of the
// open study it computes and stores the aggregated stage-damage functions and writes its text
// outputs into the study folder. Status lines go to the stage-damage status service and the
// cancel query is polled after every structure.

#include "ProfileBuildNote.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A damage reach by its stream's name and its own.
struct StageDamageReach {
    std::string stream, reach;
};

enum class StepAudience;

// The result codes of a run.
struct StageDamageCodes {
    enum Code : int {
        kOk = 0,
        kPlanYearNotSet = 1,
        kNotSetUp = 11,
        kTraceNotOpened = 12,
        kStdDevTraceNotOpened = 13,
        kDetailNotOpened = 14,
        kStructuresNotFiltered = 15,
        kFileNotWritten = 16,          // a file of the run (an output, a trace) could not be written in full
        kNoStreamsOrReaches = 22,
        kCategoryCountBad = 23,
        kNoModules = 24,
        kNoMemory = 40,
        kNoGridMemory = 42,
        kNoStageRange = 45,
        kDamagedTable = 46,            // a table of the study could not be read: nothing stored
        kNoneAcceptedForBadData = 47,  // no structure was accepted, one or more for bad data: nothing stored
        kBuiltFunctionOutOfDate = 48,  // a function wspget built from profiles is out of date: nothing computed
    };
};

class StageDamageEngine;

// One engine for one run: made on the heap (it is large) when the run is made, which needs an
// open study and sets the orders of its lists; released, with its outputs closed, when the run is.
class StageDamageRun {
public:
    StageDamageRun();
    ~StageDamageRun();
    StageDamageRun(const StageDamageRun&) = delete;
    StageDamageRun& operator=(const StageDamageRun&) = delete;

    // 0 or a StageDamageCodes code. A cancelled run answers 0 and stores nothing.
    [[nodiscard]] int run(std::string_view planName, std::string_view yearName);
    // Whether the user cancelled the run.
    bool cancelled() const;
    // What the result code of the run means, in the user's words (empty for success).
    std::string resultText() const;
    // After a run that ended kBuiltFunctionOutOfDate: the function wspget built that is out of date.
    const std::optional<OutOfDateBuiltFunction>& outOfDateBuiltFunction() const;
    // After a run that ended kNoStageRange: the damage reach nothing gave its stages.
    const std::optional<StageDamageReach>& reachWithoutStageRange() const;
    // Whether the run failed before it came to the structures (a function wspget built out of
    // date, a reach without stages, a table that could not be read or marked, an output that
    // could not be opened): it computed and stored no function.
    bool stoppedBeforeComputing() const;
    // After a run that stored the functions: a line for each stage-damage function of the plan and
    // year it replaced that the engine had not computed (typed, imported or converted), or that the
    // engine computed for another key and the user assigned there (with how to share it again, in
    // the audience's words, the study named as the user names it); for each key the run gave a
    // new function because other keys share the one it held, those keys; and for each key it gave
    // its first function in a plan and year computed before (or that another key keeps a copy
    // for), the function's name.
    std::vector<std::string> replacedFunctionLines(StepAudience audience, std::string_view study) const;
    // The threads that share the structures (1, the default: the calling thread alone); the
    // results, outputs and status lines are those of one thread whatever the number.
    void setWorkerCount(int workers);

private:
    std::unique_ptr<StageDamageEngine> m_engine;
};
