// The expected-annual-damage driver: checks the plan's and year's function set, marks the old
// results out of date, and computes every damage reach of every stream in turn, logging each
// into the warning-message log, the study's numerics files and the host's status line. A reach
// that fails does not stop the run; the code of the last one that failed is returned.

#include "EADAnalysis.h"

#include "AggDamgFuncAssignManager.h"
#include "CurrentDate.h"
#include "DamageCategoryList.h"
#include "DamagedFiles.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "EadResultAssignManager.h"
#include "EquivalentResultsStorage.h"
#include "FreqFuncAssignManager.h"
#include "HostServices.h"
#include "ListWalk.h"
#include "NumericsFrame.h"
#include "PlanList.h"
#include "RatingCurveAssignManager.h"
#include "ReachComputation.h"
#include "StatusCodes.h"
#include "StoreOutcome.h"
#include "Study.h"
#include "StudyParameters.h"
#include "TextUtil.h"
#include "UnwrittenFiles.h"
#include "YearList.h"
#include "ead/EadWorkers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The host while reaches are gathered ahead of their turn: shows nothing, and tells whether the
// model asked for anything (then the reach is gathered again in its turn, where it is shown).
class QuietHost : public HostServices {
public:
    bool called() const { return m_called; }
    void showNotice(std::string_view) override { m_called = true; }
    void showNoticeOverMain(std::string_view) override { m_called = true; }
    int showCaution(std::string_view) override { return m_called = true, 0; }
    void conversionStatusMessage(std::string_view) override { m_called = true; }
    void conversionStatusPercent(float) override { m_called = true; }
    void conversionStatusPercentInt(int) override { m_called = true; }
    void progressLine(std::string_view) override { m_called = true; }
    int importStatusAppend(std::string_view) override { return m_called = true, 0; }
    int exportStatusAppend(std::string_view) override { return m_called = true, 0; }
    bool cancelRequested() override { return m_called = true, false; }

private:
    bool m_called = false;
};

const std::string kWarningRule(120, '=');
const std::string kNumericsRule(179, '=');
const std::string kFailureRule = "\n\t" + std::string(78, '!');

// Longest line copied from the numerics' warning file at once; a longer line continues on the
// next line of the log.
constexpr std::size_t kWarningLineLength = 511;

// The lines of a text that hold more than blanks.
int countTextLines(std::string_view text)
{
    int lines = 0;
    bool blank = true;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            if (!blank) ++lines;
            blank = true;
        } else if (c != ' ' && c != '\t') {
            blank = false;
        }
    }
    return blank ? lines : lines + 1;
}

} // namespace

EADAnalysis::EADAnalysis() = default;

EADAnalysis::~EADAnalysis() = default;

int EADAnalysis::setParameters(int useUncertainty, double targetProbability, double targetDamageFraction)
{
    m_iunc = useUncertainty;
    m_ptarg = targetProbability;
    m_fdmtrg = targetDamageFraction;
    return 0;
}

FileOutStream* EADAnalysis::warnings()
{
    Study* study = getStudy();
    return study ? &study->logs().warnings() : nullptr;
}

void EADAnalysis::warningLine(std::string_view text)
{
    if (m_quiet) return;
    if (FileOutStream* log = warnings()) {
        log->writeLine(text);
        m_warningLines += countTextLines(text);
    }
}

void EADAnalysis::statusLine(std::string_view text, bool alsoWarningLog)
{
    progressLine(text);
    if (alsoWarningLog) warningLine(text);
}

void EADAnalysis::writeReachBanner(Study& study, const std::string& beginMessage)
{
    FileOutStream* numericsLog = study.openNumericsLog();
    FileOutStream* orderStats = study.openOrderStatsFile();
    if (numericsLog) {
        for (int i = 0; i < 3; ++i) numericsLog->writeLine(kNumericsRule);
        std::string date;
        // The date (19 characters) fits.
        static_cast<void>(getCurrentDate(date, 512));
        numericsLog->writeLine(date);
        numericsLog->write(beginMessage);
    }
    if (orderStats) {
        orderStats->writeLine(kNumericsRule);
        orderStats->write(beginMessage);
    }
    study.closeNumericsLog();
    study.closeOrderStatsFile();
}

void EADAnalysis::copyNumericsWarnings()
{
    FileOutStream* log = warnings();
    if (!log) return;
    eadlib::flushAllChannels();
    std::ifstream in(eadlib::numericsFilePath(eadlib::NumericsFile::Warning));
    if (!in) return;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        m_warningLines += countTextLines(line);
        std::size_t start = 0;
        do {
            log->writeLine(std::string_view(line).substr(start, kWarningLineLength));
            start += kWarningLineLength;
        } while (start < line.size());
    }
}

std::string EADAnalysis::namedFailedReaches(const std::function<bool(std::size_t)>& taken, bool withFunctions) const
{
    std::string text;
    std::size_t count = 0;
    for (std::size_t k = 0; k < m_failedReaches.size(); ++k) {
        if (!taken(k)) continue;
        text += (count++ == 0 ? "" : ", ") + m_failedReaches[k];
        if (withFunctions && !m_failedFrequencyFunctions[k].empty())
            text += " (frequency function \"" + m_failedFrequencyFunctions[k] + "\")";
    }
    if (text.empty()) return {};
    return (count == 1 ? "reach " : "reaches ") + text;
}

std::string EADAnalysis::describeFailedReaches() const
{
    return namedFailedReaches([this](std::size_t k) { return !m_stoppedByWithout[k] && !m_failedByFiles[k]; }, true);
}

std::string EADAnalysis::describeReachesFailedByFiles() const
{
    return namedFailedReaches([this](std::size_t k) { return m_failedByFiles[k]; }, false);
}

bool EADAnalysis::couldNotWrite(const std::string& path) const
{
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (ec) full = path;
    return std::find(m_pathsNotWritten.begin(), m_pathsNotWritten.end(), full.lexically_normal().string()) !=
           m_pathsNotWritten.end();
}

int EADAnalysis::finishRun(int code, long unwrittenNotesAtStart)
{
    m_filesNotWritten = damagedFileMessages();
    m_pathsNotWritten.clear();
    for (const zebos::UnwrittenFile& file : zebos::unwrittenFilesNotedSince(unwrittenNotesAtStart)) {
        m_filesNotWritten.push_back(fileNotWrittenText(file.path.string(), file.error));
        m_pathsNotWritten.push_back(file.path.lexically_normal().string());
    }
    return code != 0 ? failWith(code) : 0;
}

std::string EADAnalysis::describeReachesStoppedByWithout() const
{
    const std::string reaches = namedFailedReaches([this](std::size_t k) { return m_stoppedByWithout[k]; }, false);
    if (reaches.empty()) return {};
    return "The computation stopped at " + reaches + " for want of a valid and current result of the Without plan " +
           m_withoutPlan + ", year " + m_year + " there, which gives a reach without a levee its target stage.";
}

bool EADAnalysis::prepareAhead(ReachComputation& reach)
{
    Study& study = *getStudy();
    QuietHost quiet;
    ScopedHost scoped(quiet);
    const int keptCode = lastStatusCode;
    const std::vector<std::string> keptDamaged = damagedFileMessages();
    m_quiet = true;
    study.holdTrace(true);
    const int rc = prepareReach(reach);
    const int traced = study.heldTraceLines();
    study.holdTrace(false);
    m_quiet = false;
    lastStatusCode = keptCode;
    const bool damaged = damagedFileMessages() != keptDamaged;
    if (damaged) {
        // Noted again in the reach's turn, in the order of the reaches.
        clearDamagedFiles();
        for (const std::string& message : keptDamaged) noteDamagedFile(message);
    }
    return rc == 0 && !quiet.called() && !damaged && traced == 0;
}

int EADAnalysis::calculateExpectedDamage(std::string_view planName, std::string_view yearName)
{
    Study* study = getStudy();
    if (!study || !study->mp_planList || !study->mp_damageReachList) return failWith(kStatusNoStudyOpen);

    const std::string plan(planName);
    const std::string year(yearName);
    const int planId = study->mp_planList->findIdByName(plan);
    const int yearId = study->mp_yearList->findIdByName(year);
    m_noCategories = 0;
    m_warningLines = 0;
    m_failedReaches.clear();
    m_failedFrequencyFunctions.clear();
    m_stoppedByWithout.clear();
    m_failedByFiles.clear();
    m_filesNotWritten.clear();
    m_pathsNotWritten.clear();
    m_withoutPlan = study->mp_studyParameters ? trimmedTrailingBlanks(study->mp_studyParameters->getWithoutPlanName())
                                              : std::string();
    m_year = year;
    m_failureCauses.clear();
    m_failedCheck.clear();
    int code = 0;
    // The files the run cannot write are told with it: the notes of the study's tables made while
    // it runs are kept apart from earlier ones (a table refused before is noted again), those of
    // the logs and numerics files counted from here.
    const StoreFailureNotes tableNotes;
    const long notesAtStart = zebos::unwrittenFileNotes();

    StudyLogs& logs = study->logs();
    logs.openWarnings(study->getDirectory());

    DamageReachList& reachList = *study->mp_damageReachList;
    if (reachList.getRecordCount() < 1) {
        code = kStatusFunctionSetIncomplete;
    } else if (study->mp_damageCategoryList->getRecordCount() < 1) {
        m_noCategories = 1;
    }

    // A name the lists do not hold would fail every function check below as a missing
    // function; say what is missing instead.
    if (code == 0 && planId < 0) {
        warningLine("\nError, the plan " + plan + " is not in the plan list.");
        code = kStatusUnknownPlan;
    }
    if (code == 0 && yearId < 0) {
        warningLine("\nError, the analysis year " + year + " is not in the year list.");
        code = kStatusNotFound;
    }

    if (code == 0) {
        AssignedFunctionManager& frequency = *study->mp_theFreqFuncAssignedManager;
        AssignedFunctionManager& rating = *study->mp_theRatingCurveAssignedManager;
        AssignedFunctionManager& stageDamage = *study->mp_theAggDamageAssignedManager;
        const int haveFrequency = frequency.checkName(plan, year);
        const int haveRating = rating.checkName(plan, year);
        const int haveStageDamage = stageDamage.checkName(plan, year);
        const AssignedFunctionManager* failed = nullptr;
        if (!haveFrequency) {
            code = kStatusProbabilityFunctionErrors;
            failed = &frequency;
        } else if (!haveRating) {
            code = kStatusRatingCurveErrors;
            failed = &rating;
        } else if (!haveStageDamage && m_noCategories == 0) {
            code = kStatusStageDamageErrors;
            failed = &stageDamage;
        }
        // The code says only which kind of function fails; its check's line names the function,
        // where it is assigned and why it cannot be used.
        if (failed) m_failedCheck = failed->describeFailedCheck();
        if (!m_failedCheck.empty()) statusLine("\n" + m_failedCheck + "\n", true);
    }

    if (code != 0) {
        logs.warnings().flush();
        logs.warnings().close();
        return finishRun(code, notesAtStart);
    }

    const int keptFilter = reachList.getStreamFilter();
    // No stream filter, and the caller's again at the end: filters a list always takes.
    static_cast<void>(reachList.setStreamFilter(-1));
    const std::vector<DamageReach> reaches = readAllEntries<DamageReach>(reachList);

    // First pass: the results about to be replaced are out of date, the plan's equivalent
    // results of those reaches no longer valid. A reach without a stored result has nothing to
    // mark; a mark that fails stops the run before anything is computed, so that no result is
    // left looking valid.
    FirstFailure marking;
    for (const DamageReach& reach : reaches) {
        const int outOfDate = study->mp_theEadResultsAssignedManager->setOutOfDateAt(1, planId, yearId,
                                                                                     reach.getStreamId(), reach.getId(), -1);
        marking(markFailure(outOfDate));
        if (study->mp_equivalentResults) {
            const int marked = study->mp_equivalentResults->markPlanReach(0, planId, reach.getId());
            if (marked != kStatusNotFound) marking(marked);
        }
    }
    if (marking.code() != 0) {
        logs.warnings().close();
        static_cast<void>(reachList.setStreamFilter(keptFilter));
        return finishRun(marking.code(), notesAtStart);
    }

    // The reaches the workers compute are gathered here first, in reach order; a reach that cannot
    // be gathered ahead without a notice, a log or trace line or a damaged file is computed on
    // this thread in its turn.
    const int workerCount = std::min<int>(m_workers, int(reaches.size()));
    eadlib::EadWorkers workers(workerCount);
    std::vector<ReachComputation> computations(reaches.size());
    std::vector<eadlib::EadWorkers::Ticket> tickets(reaches.size());
    std::vector<bool> onWorker(reaches.size(), false);
    std::vector<EadArguments> pristine(reaches.size());
    for (std::size_t k = 0; k < reaches.size(); ++k) {
        ReachComputation& computation = computations[k];
        DamageReach reach = reaches[k];
        computation.plan = plan;
        computation.year = year;
        computation.stream = trimmedTrailingBlanks(reach.getStreamName());
        computation.reach = trimmedTrailingBlanks(reach.getName());
        onWorker[k] = workers.workers() > 1 && prepareAhead(computation);
        if (onWorker[k]) {
            pristine[k] = computation.a;
            tickets[k] = workers.start([&computation] { computation.a.run(); });
        } else {
            tickets[k] = workers.hold();
        }
    }

    int result = 0;
    for (std::size_t k = 0; k < reaches.size(); ++k) {
        const std::string& streamName = computations[k].stream;
        const std::string& reachName = computations[k].reach;
        std::string date;
        // The date (19 characters) fits.
        static_cast<void>(getCurrentDate(date, 512));

        const std::string beginMessage = "\nBegin computing expected damage for plan " + plan + "," + "   year " +
                                         year + ",   stream " + streamName + "," + "     reach " + reachName +
                                         " \n";
        writeReachBanner(*study, beginMessage);

        FileOutStream& log = logs.warnings();
        log.write("\n\n\n");
        log.writeLine(kWarningRule);
        log.writeLine(date);
        progressLine(beginMessage);
        log.writeLine(beginMessage);
        log.writeLine(kWarningRule);

        int rc = 0;
        ReachComputation& computation = computations[k];
        if (onWorker[k]) {
            rc = computeReach(computation, true, [&] {
                // The window program keeps its status window alive while a worker computes.
                if (workers.finish(tickets[k], [] { waitingForWorkers(); })) return;
                computation.a = pristine[k];
                workers.runHere(tickets[k], [&] { computation.a.run(); });
            });
        } else {
            workers.runHere(tickets[k], [&] { rc = computeReach(computation, false, [&] { computation.a.run(); }); });
        }
        copyNumericsWarnings();
        lastStatusCode = rc;

        const std::string names = plan + ",   " + year + ",   " + reachName;
        if (rc != 0) {
            log.writeLine(kFailureRule + "\n\t! Calculation failed for " + names + kFailureRule);
            log.writeLine("Calculation failed for " + names);
            // The numerics' own lines name no function: what was found before they ran does.
            if (rc == kStatusReachErrors && !computation.frequencyFault.empty()) {
                m_failureCauses.push_back("The frequency function \"" + computation.frequencyName + "\" of reach " +
                                          reachName + " is " + computation.frequencyFault +
                                          ": no frequency curve can be drawn from it. Give it a standard deviation "
                                          "above 0 and compute again.");
                warningLine(m_failureCauses.back());
            }
            log.writeLine(kWarningRule);
            log.flush();
            progressLine("\nError in Calculation, result code: " + std::to_string(rc) + "\n");
            m_failedReaches.push_back(reachName);
            m_failedFrequencyFunctions.push_back(computation.frequencyName);
            m_stoppedByWithout.push_back(computation.withoutResultMissing);
            m_failedByFiles.push_back(rc == kStatusFileError);
            result = rc;
        } else {
            log.writeLine("\nCalculation successful for " + names);
            log.write(kWarningRule + "\n\n");
            log.flush();
        }
    }

    logs.warnings().close();
    static_cast<void>(reachList.setStreamFilter(keptFilter));
    // A file the run could not write (a numerics file, a log) fails it, whatever else failed.
    if (zebos::unwrittenFileNotes() != notesAtStart) result = kStatusFileError;
    return finishRun(result, notesAtStart);
}
