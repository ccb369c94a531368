#include "ComputationDrivers.h"

#include "AggDamgFuncAssignManager.h"
#include "ConsoleHostBodies.h"
#include "EADAnalysis.h"
#include "HostServices.h"
#include "MissingStepHints.h"
#include "Processors.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyLogs.h"
#include "Timer.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

// ---- Shared steps ----------------------------------------------------------------------------

void printConsoleLine(std::ostream& out, std::string_view text)
{
    out << text << '\n';
    out.flush();
}

int composeAndOpenStudy(ConsoleOptions& options)
{
    if (const int rc = options.composeStudyPaths()) return rc;
    return options.openStudy();
}

int closeConsoleStudy(ConsoleOptions& options)
{
    if (!options.study) return 0;
    return options.study->close();
}

namespace {

// The lines of a failed computation: what failed, its code and the code's text.
std::vector<std::string> failureLines(const std::string& what, int rc)
{
    return {"\n\nError, failure to calculate " + what, "Exception: " + std::to_string(rc),
            "Problem:   " + std::string(statusCodeText(rc))};
}

// The lines on the console, then in the trace log.
void printAndTrace(std::ostream& out, FileOutStream& trace, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) printConsoleLine(out, line);
    for (const std::string& line : lines) trace.writeLine(line);
}

} // namespace

// ---- eadrun ----------------------------------------------------------------------------------

namespace {

// The reaches whose computation failed with their frequency functions, the plan and year, and
// the log where each one's cause stands.
std::string failedReachesLine(const ConsoleOptions& options, const EADAnalysis& analysis)
{
    const std::string reaches = analysis.describeFailedReaches();
    if (reaches.empty()) return {};
    const std::string log = (std::filesystem::path(options.studyName) / StudyLogs::kWarningFileName).string();
    return "The computation failed for plan " + options.planName + ", year " + options.year + ", " + reaches +
           ": the cause is told in " + log + ".";
}

} // namespace

int runEadProgram(int argc, const char* const* argv, std::ostream& out)
{
    EADAnalysis analysis;
    ConsoleProgramHost consoleHost(out, ConsoleProgramHost::ProgressLines::AsGiven);
    ScopedHost scopedHost(consoleHost);
    ConsoleOptions options(out);

    const int parsed = startConsoleProgram(options, ConsoleProgram::Eadrun, [&](std::string_view word) {
        return options.parseEadArgs(argc, argv, word);
    });
    if (parsed != ConsoleOptions::kTaken) return options.exitStatus(0);

    if (const int rc = composeAndOpenStudy(options)) {
        printConsoleLine(out, "Error opening database. Exception : " + std::to_string(rc));
        // The code's text ("A file could not be created.") would contradict "no study NAME".
        if (!options.studyMissing()) printConsoleLine(out, "Problem: " + std::string(statusCodeText(rc)));
        printConsoleLine(out, options.studyName);
        return options.exitStatus(rc);
    }
    Study& study = *options.study;
    FileOutStream& trace = study.logs().trace();
    const ConsoleProgramTexts& texts = consoleProgramTexts(ConsoleProgram::Eadrun);
    trace.write("\n\n" + std::string(80, '=') + "\n");
    trace.write(std::string(texts.bannerFirst) + "\n");
    trace.write("Version 07Dec2020\n\n");
    trace.flush();

    analysis.setParameters(options.compWithRisk, options.Event, options.Residual);

    printAndTrace(out, trace, {"Plan:  " + options.planName, "Year:  " + options.year});
    trace.flush();

    // The reaches of the plan and year are computed on every core.
    analysis.setWorkerCount(zebos::usableProcessors());
    const int rc = analysis.calculateExpectedDamage(options.planName, options.year);
    if (rc != 0) {
        std::vector<std::string> lines = failureLines("EAD", rc);
        if (const std::string failed = failedReachesLine(options, analysis); !failed.empty()) lines.push_back(failed);
        if (const std::string stopped = analysis.describeReachesStoppedByWithout(); !stopped.empty())
            lines.push_back(stopped);
        for (const std::string& cause : analysis.getFailureCauses()) lines.push_back(cause);
        printAndTrace(out, trace, lines);
        // The line of the function that failed its check the computation printed itself, as a
        // status line; the trace keeps it with the code's lines.
        const std::string& failedCheck = analysis.getFailedCheck();
        if (!failedCheck.empty()) trace.writeLine(failedCheck);
        // The line that sends the user on; a stage-damage function that is there but whose rows
        // cannot be used gets none (the computation's line names it and says why).
        const EadRunOptions run{options.compWithRisk, options.Event, options.Residual};
        const std::string missing = eadrunMissingStep(options.studyName, options.planName, options.year, rc, run);
        if (!missing.empty()) printAndTrace(out, trace, {missing});
    } else {
        printConsoleLine(out, "Calculation successful");
        trace.writeLine("Calculation successful");
    }
    trace.flush();

    const int closed = closeConsoleStudy(options);
    return options.exitStatus(rc != 0 ? rc : closed);
}

int runEadProgram(int argc, const char* const* argv) { return runEadProgram(argc, argv, std::cout); }

// ---- eqadrun ---------------------------------------------------------------------------------

int runEqadProgram(int argc, const char* const* argv, std::ostream& out)
{
    EADAnalysis analysis;
    ConsoleProgramHost consoleHost(out, ConsoleProgramHost::ProgressLines::AsGiven);
    ScopedHost scopedHost(consoleHost);
    ConsoleOptions options(out);
    Timer timer;

    const int parsed = startConsoleProgram(options, ConsoleProgram::Eqadrun, [&](std::string_view word) {
        return options.parseStudyPlanArgs(argc, argv, word);
    });
    if (parsed != ConsoleOptions::kTaken) return options.exitStatus(0);

    timer.start();
    int rc = options.composeStudyPaths();
    printConsoleLine(out, "\n\nThe Duration before study open  is: " + timer.formatDuration(timer.elapsedSoFar()));
    if (rc == 0) rc = options.openStudy();
    printConsoleLine(out, "\n\nThe Duration after study open is: " + timer.formatDuration(timer.elapsedSoFar()));
    if (rc != 0) {
        printConsoleLine(out, "Error opening database. Exception: " + std::to_string(rc));
        return options.exitStatus(rc);
    }

    rc = analysis.calculateEquivalents(options.planName);
    if (rc != 0) {
        // Every failure is told with its code: the computation's own lines may say nothing of it.
        std::vector<std::string> lines = failureLines("equivalent annual damage", rc);
        const std::string missing = eqadrunMissingStep(options.studyName, options.planName, rc);
        if (!missing.empty()) lines.push_back(missing);
        FileOutStream& trace = options.study->logs().trace();
        printAndTrace(out, trace, lines);
        trace.flush();
    }
    const int closed = closeConsoleStudy(options);
    return options.exitStatus(rc != 0 ? rc : closed);
}

int runEqadProgram(int argc, const char* const* argv) { return runEqadProgram(argc, argv, std::cout); }
