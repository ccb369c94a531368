#include "StagedmgDriver.h"

#include "ConsoleOptions.h"
#include "ConsoleHostBodies.h"
#include "EconCalcParameters.h"
#include "EconPyParameters.h"
#include "HostServices.h"
#include "MissingStepHints.h"
#include "Processors.h"
#include "StageDamageEngine.h"
#include "StatusCodes.h"
#include "Study.h"
#include "TextUtil.h"

#include <iostream>
#include <string>

namespace {

void printLine(std::ostream& out, const std::string& text)
{
    out << text << '\n';
    out.flush();
}

// The switches are stored before the engine runs, so that the study records what its functions are
// computed with; a run that stops before computing leaves them stored, and the lines that name
// stagedmg for the plan and year take them from there.
std::string switchesKeptLine(const std::string& plan, const std::string& year, int compWithRisk, int useSidReaches)
{
    return "The switches of this run, compWithRisk " + std::to_string(compWithRisk) + " and useSidReaches " +
           std::to_string(useSidReaches) + ", were stored for plan " + plan + ", year " + year +
           " in the study's table " + EconPyParameters::kTableName +
           ".dbf before the run stopped, and stay there: no stage-damage function was computed with them yet.";
}

}  // namespace

int runStagedmgProgram(int argc, const char* const* argv, std::ostream& out, int workers)
{
    TextUtilRef textUtil;
    StageDamageConsoleHost consoleHost(out);
    ScopedHost scopedHost(consoleHost);
    ConsoleOptions options(out);
    int compWithRisk = 1;
    int useSidReaches = 0;

    options.printBanner(ConsoleProgram::Stagedmg);
    const int parsed = options.parseStageDamageArgs(argc, argv, consoleProgramTexts(ConsoleProgram::Stagedmg).word,
                                                    compWithRisk, useSidReaches);
    if (parsed != ConsoleOptions::kTaken) {
        options.printStopLine(ConsoleProgram::Stagedmg);
        return options.exitStatus(0);
    }

    int rc = options.composeStudyPaths();
    if (rc == 0) rc = options.openStudy();
    if (rc != 0) {
        printLine(out, "Error opening database. Exception: " + std::to_string(rc));
        printLine(out, options.studyName);
        return options.exitStatus(rc);
    }

    {
        StageDamageRun engine;
        engine.setWorkerCount(workers);
        // The engine's options read these flags back for the plan and year.
        EconCalcParameters* parameters = options.study->getEconCalcParams();
        EconPyParameters* flags = parameters ? parameters->getEconPy() : nullptr;
        // A plan or year the study does not have gets no switches: the engine and the lines below
        // tell it, with its own status.
        const UnknownName unknown = missingOrUnknownPlanOrYear(options.studyName, options.planName, options.year);
        const int stored = unknown.code != 0 ? 0
                           : flags ? flags->writeByNames(options.planName, options.year, useSidReaches, 0, compWithRisk)
                                   : 44;
        if (stored != 0) {
            // Switches the study does not record would give functions that no later line computes
            // again the same way: the engine does not run, and nothing is marked or stored.
            printLine(out, "The switches of plan " + options.planName + ", year " + options.year +
                               " could not be stored in the study's table " + EconPyParameters::kTableName +
                               ".dbf: nothing was computed or stored.");
            rc = failWith(stored);
        } else {
            rc = engine.run(options.planName, options.year);
        }
        // What the run replaced that the user had typed, imported or shared, each by name.
        for (const std::string& line : engine.replacedFunctionLines(StepAudience::Console, options.studyName))
            printLine(out, line);
        if (rc == StageDamageCodes::kBuiltFunctionOutOfDate && engine.outOfDateBuiltFunction())
            printLine(out, builtFunctionStep(StepAudience::Console, options.studyName, *engine.outOfDateBuiltFunction(),
                                             options.planName, options.year));
        // A reach nothing gave its stages: what it has, and what makes one.
        if (rc == StageDamageCodes::kNoStageRange && engine.reachWithoutStageRange())
            printLine(out, stageSourcesStep(StepAudience::Console, options.studyName, options.planName, options.year,
                                            engine.reachWithoutStageRange()->stream,
                                            engine.reachWithoutStageRange()->reach));
        // More damage categories than the computation takes: the count, the limit and where one goes.
        if (rc == StageDamageCodes::kCategoryCountBad) {
            const std::string limit = categoryLimitStep(StepAudience::Console);
            if (!limit.empty()) printLine(out, limit);
        }
        if (stored == 0 && unknown.code == 0 && engine.stoppedBeforeComputing())
            printLine(out, switchesKeptLine(options.planName, options.year, compWithRisk, useSidReaches));
        // A plan or year the study does not have, or the command line does not name: after the
        // engine's line, the study's own names and the status the other programs give for it.
        if (rc != 0 && unknown.code != 0) {
            printLine(out, unknown.line);
            rc = failWith(unknown.code);
        }
        const int closed = options.study ? options.study->close() : 0;
        if (rc == 0) rc = closed;
    }
    return options.exitStatus(rc);
}

int runStagedmgProgram(int argc, const char* const* argv, std::ostream& out)
{
    return runStagedmgProgram(argc, argv, out, zebos::usableProcessors());
}

int runStagedmgProgram(int argc, const char* const* argv) { return runStagedmgProgram(argc, argv, std::cout); }
