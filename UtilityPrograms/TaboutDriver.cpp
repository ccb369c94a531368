/*
 * Writes the tab-separated result reports of a study: runTabout opens the study for reading, and
 * ResultReportWriter writes either the reports of one plan and year or those of the whole study.
 * bindStudy loads the plans, years, categories and streams that the writers loop over, so it has
 * to run before them. A writer reads results through readEad and readEquivalent, which collect
 * out-of-date marks in m_row until markRow moves them onto the row. Text goes to a temporary file
 * that closeAndCheck renames into place. note gathers the outcome of a report, and stale results
 * become commands at the end.
 */
#include "TaboutDriver.h"

#include "ConsoleHostBodies.h"
#include "ConsoleOptions.h"
#include "DamagedFiles.h"
#include "DamageReachList.h"
#include "EADResult.h"
#include "EquivalentResults.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "HostServices.h"
#include "MissingStepHints.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyParameters.h"
#include "WithoutTargetStage.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <utility>

namespace {

// Marks a value that does not exist. The writers assign it and compare with it exactly, while the
// print helpers below allow a tolerance, so ordinary arithmetic on it would lose the mark: -901
// plus 50 prints as -851, not as three asterisks.
constexpr double kMissing = -901.0;
constexpr const char* kFilePrefix = "Zeb_Results_";

// Measures the distance from kMissing, not from zero: with a tolerance of 0.01, -900.995 counts as
// missing and -900.98 as a number.
bool within(double value, double tolerance) { return std::fabs(value - kMissing) < tolerance; }

// "\t" + value, or "\t***" for a missing one.
std::string tabValue(double value, double tolerance)
{
    return within(value, tolerance) ? std::string("\t***") : "\t" + reportNumber(value);
}

// value + "\t", or "***\t" for a missing one.
std::string valueTab(double value, double tolerance)
{
    return within(value, tolerance) ? std::string("***\t") : reportNumber(value) + "\t";
}

// Below -900.99 counts as missing.
std::string tabValueBelow(double value)
{
    // Unlike tabValue this has no lower limit: -1200 also prints as ***, where tabValue would
    // print the number.
    return value < -900.99 ? std::string("\t***") : "\t" + reportNumber(value);
}

// The label of a reach row: the stream's texts on its first reach, two tabs on the others.
std::string reachLabel(bool firstOfStream, const ListEntry& stream, const ReachEntry& reach)
{
    if (firstOfStream) return stream.name + "\t" + stream.description + "\t" + reach.name + "\t" + reach.description;
    // The two tabs stand for the empty stream name and description, so the reach name stays in the
    // third column on the later rows of the stream.
    return "\t\t" + reach.name + "\t" + reach.description;
}

// A heading line: the lead, a column per damage category, then the last column.
std::string categoryHeading(std::string heading, const std::vector<ListEntry>& categories, std::string_view last)
{
    // The columns follow m_categories, the same order in which the rows append their values, with
    // the total in the column after them.
    for (const ListEntry& category : categories) heading += "\t" + category.name;
    return heading + "\t" + std::string(last);
}

// Report names whose files carry the plan and the year, or the plan only.
bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    // The casts are needed because std::tolower takes an unsigned char value or EOF; a plain
    // negative char from a non-ASCII letter would be undefined.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// A plan or year name becomes part of a file name in the study folder: one that could lead
// the file elsewhere, or that the system cannot hold in a name, is refused.
// Reports of the whole study (no plan, no year in the file name) and reports by year only.
bool isStudyReport(std::string_view report)
{
    // These three file names carry no suffix at all, not even the one of the "All" mode, because
    // reportFileName tests for them first.
    return report == "EadByPlansAndYears" || report == "EquivDamageReducedByPlan" || report == "EquivDamageByCats&Plans";
}

// "EadByCats&Plans" and "EadReducedByPlans" also begin with "Ead", so this test has to come before
// the prefix test, which would put an empty plan name in their file names.
bool isYearReport(std::string_view report)
{
    return report == "EadByCats&Plans" || report == "EadReducedByPlans" || report == "ProjectPerformance";
}

bool usableInFileName(std::string_view name)
{
    // An empty name is refused because it would leave nothing after its underscore in the file
    // name; separators because the rest would name another folder; a NUL because a system path
    // ends there.
    if (name.empty()) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

struct ReportCode {
    const char* name;
    int rc;
};

} // namespace

// The default stream format keeps six significant digits: 1234.5678 prints as 1234.57 and 1234567
// as 1.23457e+06. Figures in the reports go through here, apart from the analysis period, so that
// they read alike.
std::string reportNumber(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

ResultReportWriter::ResultReportWriter() : ResultReportWriter(std::cout) {}

ResultReportWriter::ResultReportWriter(std::ostream& out) : m_out(&out)
{
    // A report file that could not be written is told by its report's name, not by the name of
    // the file it was written into before it took its place.
    m_file.setNotesFailures(false);
}

// A file still open here was not finished by closeAndCheck, so its temporary file is removed and
// the report of an earlier run stays.
ResultReportWriter::~ResultReportWriter() { discardReportFile(); }

// ---- Output ---------------------------------------------------------------------------------

void ResultReportWriter::print(std::string_view text)
{
    *m_out << text << '\n';
    m_out->flush();
}

void ResultReportWriter::trace(std::string_view text)
{
    // Without an open study the text has nowhere to go and is dropped.
    if (Study* study = getStudy()) study->trace(std::string(text));
}

void ResultReportWriter::printAndTrace(std::string_view text)
{
    trace(text);
    print(text);
}

void ResultReportWriter::writeLine(std::string_view text)
{
    if (!m_file.isOpen()) return;
    m_file.writeLine(text);
    // The extra byte is the line end that m_file adds: "Year" with a tab and 2030 has 9 characters
    // and counts 10. closeAndCheck compares the sum with the size on disk, so report text has to
    // go through this method to be counted.
    m_bytesWritten += text.size() + 1;
}

void ResultReportWriter::writeStudyLines()
{
    StudyParameters* parameters = m_reader.parameters();
    // Missing parameters leave the values empty but keep both lines, so the heading has the same
    // number of lines either way.
    writeLine("Study: \t" + (parameters ? parameters->getStudyName() : std::string()));
    writeLine("\t" + (parameters ? parameters->getStudyDescription() : std::string()));
}

std::string ResultReportWriter::unitsLine(std::string_view lead, std::string_view what) const
{
    StudyParameters* parameters = m_reader.parameters();
    return std::string(lead) + "(" + std::string(what) + " in " +
           (parameters ? parameters->getMonetaryUnits() : std::string()) + ")";
}

void ResultReportWriter::writeDiscountAndPeriodLines()
{
    StudyParameters* parameters = m_reader.parameters();
    writeLine("Discount Rate: \t" + reportNumber(parameters ? parameters->getDiscountRate() : 0.0));
    writeLine("Analysis Period: \t" + std::to_string(parameters ? parameters->getProjectLife() : 0));
}

// Shares the opening and the heading lines of the equivalent annual damage reports over plans. A
// non-zero code means no file was opened, and the caller returns it as it stands; the caller's own
// column lines follow on success.
int ResultReportWriter::openPlansEquivalentReport(const char* fileName, const char* title)
{
    if (!m_reader.isBound()) return kStatusIntegrity;
    if (const int rc = openReport(fileName, "", "")) return rc;
    writeLine(title);
    writeStudyLines();
    writeDiscountAndPeriodLines();
    return 0;
}

std::string ResultReportWriter::uncertaintyLine(int flag) const
{
    return flag > 0 ? "\tPlan was calculated with uncertainty." : "\tPlan was NOT calculated with uncertainty.";
}

// ---- Files ----------------------------------------------------------------------------------

std::string ResultReportWriter::reportFileName(std::string_view report, std::string_view plan,
                                               std::string_view year) const
{
    // The first test that fits decides. For plan Base and year 2030, "ProjectPerformance" becomes
    // Zeb_Results_ProjectPerformance_2030.txt, "EadByCats&Reaches" ends in _Base_2030.txt and
    // "EquivDamageByCats&Reaches" in _Base.txt; in the "All" mode the three end in _All.txt.
    std::string suffix;
    if (isStudyReport(report)) {
        suffix.clear();
    } else if (m_allMode) {
        suffix = "_All";
    } else if (isYearReport(report)) {
        suffix = "_" + std::string(year);
    } else if (startsWithNoCase(report, "Ead") || startsWithNoCase(report, "ReachSummary")) {
        suffix = "_" + std::string(plan) + "_" + std::string(year);
    } else {
        suffix = "_" + std::string(plan);
    }
    return kFilePrefix + std::string(report) + suffix + ".txt";
}

int ResultReportWriter::openReport(std::string_view report, std::string_view plan, std::string_view year)
{
    // In the "All" mode beginAllFile has opened the file already, so a writer's call just confirms
    // that it is there and its section is appended.
    if (m_allMode) return m_file.isOpen() ? 0 : kStatusFileError;
    // The needs mirror the suffixes of reportFileName: a name is checked just where it becomes
    // part of the file name. Year reports pass an empty plan, which must not be refused.
    const bool needsPlan = !isStudyReport(report);
    const bool byYearOnly = isYearReport(report);
    const bool needsYear = needsPlan && (byYearOnly || startsWithNoCase(report, "Ead") ||
                                         startsWithNoCase(report, "ReachSummary"));
    if ((needsPlan && !byYearOnly && !usableInFileName(plan)) || (needsYear && !usableInFileName(year))) {
        print("A plan or year name cannot be part of a report file name: \"" + std::string(plan) + "\", \"" +
              std::string(year) + "\"");
        return kStatusBadPath;
    }
    return createReportFile(reportFileName(report, plan, year)) ? 0 : kStatusFileError;
}

bool ResultReportWriter::createReportFile(const std::string& fileName)
{
    // One writer holds one file, so an unfinished one is closed and removed before the members are
    // pointed at the next.
    discardReportFile();
    m_reportPath = (std::filesystem::path(m_folder) / fileName).string();
    // Written beside its file and put in its place whole once complete: a run that fails, or
    // another run writing the same report at the same time, never leaves a report half written.
    m_file.setDirectory(m_folder);
    // The process number keeps two runs in the same folder apart: process 4711 writes
    // Zeb_Results_EadByPlansAndYears.txt.tmp4711. The file lies in the same folder as the finished
    // one, which lets closeAndCheck replace it by a rename.
    m_file.setFileName(fileName + ".tmp" + std::to_string(::getpid()));
    m_file.buildPath();
    // The count has to start at zero with the new file, or closeAndCheck would compare its size
    // with the bytes of earlier reports too.
    m_bytesWritten = 0;
    if (m_file.open()) return true;
    print("The report file could not be created: " + m_file.getPath() + ": " + systemReason(m_file.systemError()));
    return false;
}

void ResultReportWriter::discardReportFile()
{
    if (!m_file.isOpen()) return;
    m_file.close();
    // The error code form keeps remove from throwing, which matters in the destructor. A file that
    // is already gone is no failure.
    std::error_code ec;
    std::filesystem::remove(m_file.getPath(), ec);
}

bool ResultReportWriter::closeAndCheck()
{
    // With no file open there is nothing to lose, which counts as success.
    if (!m_file.isOpen()) return true;
    m_file.flush();
    const std::string written = m_file.getPath();
    m_file.close();
    // A file that holds fewer bytes than were written to it (a full disk), or that is no file
    // at all, lost lines of its report: the report there stays as it was.
    std::error_code ec;
    // file_size gives the largest uintmax_t on failure, so ec is asked before the size is
    // compared.
    const std::uintmax_t size = std::filesystem::file_size(written, ec);
    if (!ec && size == m_bytesWritten && m_file.systemError() == 0) {
        // A rename replaces an existing report in one step on the same file system, so a reader
        // sees the old report or the new one, whole.
        std::filesystem::rename(written, m_reportPath, ec);
        if (!ec) return true;
        print("The report file could not be written: " + m_reportPath + ": " + ec.message());
    } else {
        print("The report file could not be written completely: " + m_reportPath + ": " +
              systemReason(m_file.systemError()));
    }
    // Reached both after a short file and after a refused rename; the temporary file goes and
    // m_reportPath is left alone.
    std::filesystem::remove(written, ec);
    return false;
}

// In the "All" mode the file stays open for the next section and endAllFile closes it. Otherwise
// the file is finished here, and a write failure changes the code just when the report had none of
// its own.
int ResultReportWriter::closeReport(int rc)
{
    if (m_allMode) return rc;
    if (!closeAndCheck() && rc == 0) rc = kStatusFileError;
    return rc;
}

// m_allMode has to be set before, since the name gets its _All from it; the plan and year are
// empty because that mode does not use them.
int ResultReportWriter::beginAllFile(std::string_view report)
{
    // The "All" file is made anew by each run; every section of the report is then appended.
    if (!createReportFile(reportFileName(report, "", ""))) return note(report, kStatusFileError);
    return 0;
}

void ResultReportWriter::endAllFile(std::string_view report)
{
    // An "All" file that got no section (every section's results missing) is not left behind
    // empty.
    if (m_file.isOpen() && m_bytesWritten == 0) {
        discardReportFile();
        std::error_code ec;
        // An earlier run's file may stand at m_reportPath, since this run's text went to the
        // temporary file; it is removed so that it does not pass for a result of this run.
        std::filesystem::remove(m_reportPath, ec);
        // The mark belongs to the file just dropped; left set it would name the next "All" file as
        // stale.
        m_reportStale = false;
        return;
    }
    if (m_reportStale) noteStaleReport(report);
    if (!closeAndCheck()) note(report, kStatusFileError);
}

// Takes the outcome of a report and hands the code back unchanged. m_lastFailure keeps the latest
// failure and a later success does not clear it, so one failed report decides the result of a
// whole run. When the "Without" plan's results are missing, the steps that make them follow.
int ResultReportWriter::note(std::string_view report, int rc)
{
    // A report file written with results out of date is named; an "All" file when it ends.
    if (!m_allMode) {
        if (m_reportStale && rc == 0) noteStaleReport(report);
        m_reportStale = false;
    }
    // A writer that returned early can leave marks in m_row; they are dropped here so the next
    // report's first row does not start with them.
    static_cast<void>(m_row.take());
    if (rc != 0) {
        m_lastFailure = rc;
        const std::string line = "Report " + std::string(report) + " not written: " + std::string(statusCodeText(rc));
        printAndTrace(line);
        if (rc == kStatusWithoutNotDefined) printWithoutResultsMissing(report);
    }
    return rc;
}

void ResultReportWriter::printWithoutResultsMissing(std::string_view report)
{
    const std::vector<std::string> lines = report.starts_with("Equiv")
                                               ? std::vector<std::string>{withoutEquivalentMissing(m_studyName)}
                                               : withoutEadMissing(m_studyName);
    for (const std::string& line : lines) {
        // Several reports can fail for the same missing results, so a line that was told once is
        // skipped; the vector for equivalent damage may also hold one empty text.
        if (line.empty() || std::find(m_missingStepLines.begin(), m_missingStepLines.end(), line) !=
                                m_missingStepLines.end())
            continue;
        m_missingStepLines.push_back(line);
        printAndTrace(line);
    }
}

int ResultReportWriter::readPlanEquivalent(EquivalentResults& result, const ListEntry& plan, const ReachEntry& reach,
                                           std::string_view indent)
{
    print(std::string(indent) + "Plan: " + plan.name + "\tReach: " + reach.name);
    return readEquivalent(result, plan.id, reach.id);
}

int ResultReportWriter::readEad(EADResult& result, std::string_view plan, std::string_view year,
                                std::string_view stream, std::string_view reach)
{
    const int rc = m_reader.readEad(result, plan, year, stream, reach);
    // The writers read through this method and not through m_reader, so that an out-of-date result
    // marks the current row, its report and the plan and year to compute again in one place. A
    // failed read marks nothing.
    if (rc == 0 && m_row.note(result)) noteStaleEad(std::string(plan), std::string(year));
    return rc;
}

void ResultReportWriter::noteStaleEad(const std::string& plan, const std::string& year)
{
    m_row.noteOutOfDate(true);
    m_reportStale = true;
    // Many reaches share one plan and year while eadrun computes them together, so the pair is
    // kept once.
    const std::pair<std::string, std::string> key{plan, year};
    if (std::find(m_staleEad.begin(), m_staleEad.end(), key) == m_staleEad.end()) m_staleEad.push_back(key);
}

int ResultReportWriter::readEquivalent(EquivalentResults& result, int planId, int reachId)
{
    const int rc = m_reader.readEquivalent(result, planId, reachId);
    if (rc == 0 && m_row.note(result)) {
        m_reportStale = true;
        // A set by plan id is enough here, since eqadrun takes a plan and no year;
        // commandsForOutOfDateResults finds the name again from m_plans.
        m_staleEquivalentPlans.insert(planId);
    }
    return rc;
}

std::vector<std::string> ResultReportWriter::commandsForOutOfDateResults()
{
    // In the reports' order: the "Without" plan first, whose results the other plans take their
    // target stage and damage reduced from; every year of a plan before its equivalent annual damage.
    const auto indexOf = [](const std::vector<ListEntry>& entries, const std::string& name) {
        const auto at = std::find_if(entries.begin(), entries.end(), [&](const ListEntry& e) { return e.name == name; });
        // A name missing from the list gets the index past the end and so sorts last.
        return at - entries.begin();
    };
    std::vector<std::pair<std::string, std::string>> ead = m_staleEad;
    // The pair compares the plan's place first and the year's second. With plans Without, Levee
    // and years 2030, 2050, the notes (Levee, 2030), (Without, 2050), (Without, 2030) come out as
    // Without 2030, Without 2050, Levee 2030.
    std::stable_sort(ead.begin(), ead.end(), [&](const auto& a, const auto& b) {
        return std::pair(indexOf(m_plans, a.first), indexOf(m_years, a.second)) <
               std::pair(indexOf(m_plans, b.first), indexOf(m_years, b.second));
    });
    std::vector<std::string> commands;
    for (const auto& [plan, year] : ead) {
        std::vector<std::string> command = {"eadrun", m_studyName, plan, year};
        // Options noted by noteMeasuredAgainstStaleWithout serve where the plan and year have no
        // stored results to take them from; where none were noted either, the defaults serve.
        const auto measured = m_measuredOptions.find({plan, year});
        const EadRunOptions otherwise = measured != m_measuredOptions.end() ? measured->second : EadRunOptions{};
        for (const std::string& argument : eadRunOptionsFor(plan, year, otherwise).arguments())
            command.push_back(argument);
        commands.push_back(commandLine(command));
    }
    // m_plans is already in report order, so walking it sorts the set; these commands follow the
    // eadrun commands, as eqadrun needs the yearly results to be current.
    for (const ListEntry& plan : m_plans)
        if (m_staleEquivalentPlans.count(plan.id)) commands.push_back(commandLine({"eqadrun", m_studyName, plan.name}));
    return commands;
}

void ResultReportWriter::noteMeasuredAgainstStaleWithout(const std::string& without, const std::string& year,
                                                          const EADResult& measured)
{
    // The Without plan's computation makes it current, and gives the row its target stage again
    // (or, giving another, marks the row's result for its own computation); the row's own plan
    // would refuse before it.
    noteStaleEad(without, year);
    const std::pair<std::string, std::string> key{without, year};
    // Where the Without plan has no result to take its options from, it is computed as the plan
    // measured against it was.
    EadRunOptions options;
    measured.getRunParameters(options.risk, options.event, options.residual);
    // emplace keeps the first options noted for the pair; later reaches or plans measured against
    // the same year do not replace them.
    m_measuredOptions.emplace(key, options);
}

bool ResultReportWriter::takeRowStale() { return m_row.take(); }

// Finishes a row: "+" goes in front when a result read since the last call was out of date, or
// when `also` says so for figures read earlier, so "Levee" becomes "+Levee". The row is noted in
// `total` before takeRowStale, which clears m_row for the next row, so call this once per row,
// after its last read.
std::string ResultReportWriter::markRow(std::string row, bool also, RowMark* total)
{
    m_row.noteOutOfDate(also);
    if (total) total->noteRow(m_row);
    return takeRowStale() ? "+" + row : row;
}

void ResultReportWriter::noteStaleReport(std::string_view report)
{
    m_reportStale = false;
    // A report with a file per plan and year can be stale many times, yet its name is told once.
    for (const std::string& name : m_staleReports)
        if (name == report) return;
    m_staleReports.emplace_back(report);
}

// Has to succeed before the writers run, which take their rows and columns from these lists. They
// are loaded once per run so that the files agree in order, and sums and category columns stay
// matched by position.
int ResultReportWriter::bindStudy()
{
    m_reader = StudyResultReader();
    if (!m_reader.isBound() || !m_reader.frequencyFunctions() || !m_reader.levees()) return kStatusIntegrity;
    m_plans = m_reader.plans(DbfFileZbDataManager::kOrderNameSort);
    m_years = m_reader.years();
    m_categories = m_reader.categories();
    m_streams = m_reader.streamGroups(DamageReachList::kOrderStreamStation);
    return 0;
}

// ---- Drivers --------------------------------------------------------------------------------

int ResultReportWriter::reportPlanYear(std::string_view plan, std::string_view year)
{
    const std::string p(plan), y(year);
    printAndTrace("Report Results by Plan " + p + "\t and Year " + y);
    m_allMode = 0;
    if (const int rc = bindStudy()) return note("Results by Plan and Year", rc);
    m_planName = p;
    m_yearName = y;

    // The totals cover the whole study and do not depend on the asked plan or year, so they are
    // written before the two names are looked up.
    writePlanYearTotals();
    // A plan or year the study does not have gets no report file: its reports would hold
    // nothing but missing values. The run has then not done what was asked.
    bool yearFound = false;
    for (const ListEntry& entry : m_years) yearFound = yearFound || entry.name == y;
    ListEntry found;
    const int planLookup = m_reader.readPlanByName(p, found);
    int unknownName = 0;
    if (!yearFound) {
        printAndTrace("\nNo analysis year " + y + " in the study: no report of that year is written.");
        unknownName = kStatusNotFound;
    }
    // When both names are unknown the plan's code replaces the year's, in line with
    // unknownPlanOrYear, which tells the plan first.
    if (planLookup != 0) {
        printAndTrace("\nNo plan " + p + " in the study: no report of that plan is written.");
        // A plan the study does not have fails as in the other programs.
        unknownName = planLookup == kStatusNotFound ? kStatusUnknownPlan : planLookup;
    }
    if (unknownName != 0) {
        m_lastFailure = unknownName;
        // The study's own plans or years, named as the other programs name them.
        if (const UnknownName unknown = unknownPlanOrYear(m_studyName, p, y); !unknown.line.empty())
            printAndTrace(unknown.line);
    }

    // The reports over plans need just the year, the equivalent ones just the plan, and the reach
    // reports both, so one wrong name still leaves the reports of the other.
    if (yearFound) {
        note("EadByCats&Plans", writeEadByCatsAndPlans(y));
        note("EadReducedByPlans", writeEadReducedByPlans(y));
    }
    if (yearFound && planLookup == 0) {
        print("Report EAD by Categories and Reaches.");
        note("EadByCats&Reaches", writeEadByCatsAndReaches(p, y));
        print("\nReport EAD Reduced by Reaches.");
        note("EadReducedByReaches", writeEadReducedByReaches(p, y));
    }
    if (planLookup == 0) {
        print("Report Equivalent Annual Damage by Categories and Reaches.");
        note("EquivDamageByCats&Reaches", writeEquivDamageByCatsAndReaches(p));
        print("Report Equivalent Annual Damage Reduced by Reaches.");
        note("EquivDamageReducedByReaches", writeEquivDamageReducedByReaches(p));
    }
    if (yearFound && planLookup == 0) {
        print("\nExceedance Probability Function\t" + y);
        note("ReachSummaryProbFunc", writeReachSummaryProbFunc(p, y));
    }
    // What was asked for is not there, whatever the reports of the rest gave.
    return unknownName != 0 ? unknownName : m_lastFailure;
}

// m_allMode has to be 0 here: openReport then gives each report its own file, where the "All" mode
// would expect one already open.
int ResultReportWriter::writePlanYearTotals()
{
    trace("Report Plan / Year Totals");
    print("\nReport Plan / Year Totals");
    print("\tEAD by Plans and Years");
    note("EadByPlansAndYears", writeEadByPlansAndYears());
    print("\n\tEquivalent Annual Damage Reduced by Plans");
    note("EquivDamageReducedByPlan", writeEquivDamageReducedByPlan());
    print("\n\tEquivalent Annual Damage by Categories and Plans");
    note("EquivDamageByCats&Plans", writeEquivDamageByCatsAndPlans());
    for (const ListEntry& year : m_years) {
        print("\n\tProject Performance\t" + year.name);
        note("ProjectPerformance", writeProjectPerformance(year.name));
    }
    return m_lastFailure;
}

int ResultReportWriter::reportAll()
{
    m_allMode = 0;
    if (const int rc = bindStudy()) return note("All Results", rc);
    writePlanYearTotals();

    // Set after the totals, which have files of their own, and before beginAllFile, which takes
    // the file name from it.
    m_allMode = 1;
    printAndTrace("\nReport EAD by Plans All Years");
    if (beginAllFile("EadByCats&Plans") == 0) {
        for (const ListEntry& year : m_years) note("EadByCats&Plans", writeEadByCatsAndPlans(year.name));
        endAllFile("EadByCats&Plans");
    }
    if (beginAllFile("EadReducedByPlans") == 0) {
        for (const ListEntry& year : m_years) note("EadReducedByPlans", writeEadReducedByPlans(year.name));
        endAllFile("EadReducedByPlans");
    }
    if (beginAllFile("ProjectPerformance") == 0) {
        for (const ListEntry& year : m_years) {
            print("\n\tProject Performance\t" + year.name);
            note("ProjectPerformance", writeProjectPerformance(year.name));
        }
        endAllFile("ProjectPerformance");
    }

    // The "All" file of a report by plan and year: a section per plan under a line of each year.
    const auto allPlansAndYears = [this](std::string_view report, const std::string& yearLead,
                                         int (ResultReportWriter::*write)(const std::string&, const std::string&)) {
        // A file that cannot be made has been noted by beginAllFile, so the sections are skipped
        // instead of failing one by one.
        if (beginAllFile(report) != 0) return;
        for (const ListEntry& year : m_years) {
            print(yearLead + year.name);
            // A section's failure is noted and the loop goes on, so one plan without results does
            // not cost the others their sections.
            for (const ListEntry& plan : m_plans) note(report, (this->*write)(plan.name, year.name));
        }
        endAllFile(report);
    };
    // The "All" file of a report by plan (its file named apart from the report): a section per plan.
    const auto allPlans = [this](std::string_view file, std::string_view report, std::string_view lead,
                                 int (ResultReportWriter::*write)(const std::string&)) {
        // The sections open no file themselves in this mode, so the report name they pass to
        // openReport has no effect on the file name: "EquivadByCats&Reaches" gives
        // Zeb_Results_EquivadByCats&Reaches_All.txt.
        if (beginAllFile(file) != 0) return;
        print(lead);
        for (const ListEntry& plan : m_plans) note(report, (this->*write)(plan.name));
        endAllFile(file);
    };

    print("\nReport All EAD by Categories and Reaches.");
    trace("Report EAD by Categories and All Reaches.");
    allPlansAndYears("EadByCats&Reaches", "\nEAD by Categories and Reaches\t",
                     &ResultReportWriter::writeEadByCatsAndReaches);

    printAndTrace("\nReport EAD Reduced by All Reaches.");
    allPlansAndYears("EadReducedByReaches", "\nReport EAD Reduced by Reaches.\t",
                     &ResultReportWriter::writeEadReducedByReaches);

    trace("Report Equivalent Annual Damage by Categories and All Reaches.");
    print("\nReport Equivalent Annual Damage by Categories and All Reaches.");
    allPlans("EquivadByCats&Reaches", "EquivDamageByCats&Reaches",
             "Report All Equivalent Annual Damage by Categories and Reaches.",
             &ResultReportWriter::writeEquivDamageByCatsAndReaches);

    trace("Report Equivalent Annual Damage Reduced by All Reaches.");
    print("\nReport Equivalent Annual Damage Reduced by All Reaches.");
    allPlans("EquivadReducedByReaches", "EquivDamageReducedByReaches",
             "Report Equivalent Annual Damage Reduced by Reaches.",
             &ResultReportWriter::writeEquivDamageReducedByReaches);

    // These reports get a file for each plan and year, which openReport makes just outside the
    // "All" mode.
    m_allMode = 0;
    for (const ListEntry& year : m_years) {
        print("\nExceedance Probability Function\t" + year.name);
        for (const ListEntry& plan : m_plans)
            note("ReachSummaryProbFunc", writeReachSummaryProbFunc(plan.name, year.name));
    }
    return m_lastFailure;
}

// ---- Study-wide reports ---------------------------------------------------------------------

int ResultReportWriter::writeEadByPlansAndYears()
{
    if (!m_reader.isBound()) return kStatusIntegrity;
    if (const int rc = openReport("EadByPlansAndYears", "", "")) return rc;
    writeLine("Expected Annual Damage by Plans and Analysis Years");
    writeStudyLines();
    writeLine(unitsLine("\t\t"));
    std::string heading = "Plan \tDescription";
    for (const ListEntry& year : m_years) heading += "\t" + year.name;
    writeLine(heading);
    EADResult result;
    for (const ListEntry& plan : m_plans) {
        std::string row = plan.name + "\t" + plan.description + "\t";
        for (const ListEntry& year : m_years) {
            double sum = 0.0;
            // Every reach's result is noted, also past one that is missing: the row's mark does not
            // hang on the order the reaches are read in.
            for (const StreamGroup& group : m_streams) {
                for (const ReachEntry& reach : group.reaches) {
                    print("\t\tPlan: " + plan.name + "\tYear: " + year.name + "\tReach: " + reach.name);
                    if (readEad(result, plan.name, year.name, group.stream.name, reach.name) != 0) {
                        // The exact value set here is tested before the sum below, so once one
                        // reach is missing the total stays missing however many follow.
                        sum = kMissing;
                        continue;
                    }
                    if (sum != kMissing) sum += eadTotal(result);
                }
            }
            row += valueTab(sum, 0.001);
        }
        // The mark covers the row as a whole: one out-of-date reach in one year puts "+" before
        // the plan.
        writeLine(markRow(row));
    }
    return closeReport(0);
}

int ResultReportWriter::writeEquivDamageReducedByPlan()
{
    if (const int rc = openPlansEquivalentReport("EquivDamageReducedByPlan", "Equivalent Annual Damage Reduced and Distributed by Plans")) return rc;
    writeLine("\t\tEquivalent Annual Damage\t\t\tProbability Damage Reduced Exceeds Indicated Values");
    writeLine("Plan Name \tPlan Description\tTotal Without Project \tTotal With Project \tDamage Reduced"
              "\t0.75 \t0.50 \t0.25");

    const int withoutId = m_reader.withoutPlanId();
    EquivalentResults result;
    // The without-project total over every reach and category; without the results there is
    // no report. A category value a result lacks makes the total missing.
    double withoutTotal = 0.0;
    for (const StreamGroup& group : m_streams) {
        for (const ReachEntry& reach : group.reaches) {
            if (readEquivalent(result, withoutId, reach.id) != 0) return closeReport(kStatusWithoutNotDefined);
            // The last entry is the total, after one entry per category.
            addKeepingMissing(withoutTotal, equivalentByCategories(result, m_categories).back());
        }
    }
    // Every row shows the without-project total: its results out of date mark every row.
    const bool withoutStale = takeRowStale();
    for (const ListEntry& plan : m_plans) {
        double withTotal = 0.0;
        double points[3] = {0.0, 0.0, 0.0};
        bool missing = false;
        // Every reach's result is noted, also past one that is missing: the row's mark does not
        // hang on the order the reaches are read in.
        for (const StreamGroup& group : m_streams) {
            for (const ReachEntry& reach : group.reaches) {
                if (readPlanEquivalent(result, plan, reach, "\t\t") != 0) {
                    missing = true;
                    continue;
                }
                const std::vector<double> values = equivalentByCategories(result, m_categories);
                if (values.back() == kMissing) missing = true;
                // After a missing reach the row prints asterisks, so the sums are left alone; the
                // loop goes on for the marks.
                if (missing) continue;
                withTotal += values.back();
                // The "Without" plan reduces nothing against itself, so its points are not read
                // and zeros are printed below.
                if (plan.id != withoutId) {
                    for (int k = 0; k < 3; ++k) {
                        const double point = equivalentDistributionPoint(result, k + 1);
                        if (point == kMissing) missing = true;
                        // A kMissing added here makes the sum meaningless, but `missing` is set
                        // with it and the sum is not printed.
                        points[k] += point;
                    }
                }
            }
        }
        std::string row = plan.name + "\t" + plan.description + tabValue(withoutTotal, 1e-7);
        if (missing) {
            // Five columns are left: the total with project, the damage reduced and the three
            // points.
            for (int k = 0; k < 5; ++k) row += "\t***";
        } else {
            row += tabValue(withTotal, 1e-7);
            if (plan.id == withoutId) {
                row += tabValue(0.0, 1e-7) + tabValue(0.0, 1e-7) + tabValue(0.0, 1e-7) + tabValue(0.0, 1e-7);
            } else {
                // A total of 500 without and 320 with the project gives 180 reduced. The points
                // are printed as summed, under the heading of damage reduced, while the expected
                // annual damage report subtracts two sets of points.
                row += tabValue(withoutTotal == kMissing ? kMissing : withoutTotal - withTotal, 1e-7);
                for (double point : points) row += tabValue(point, 1e-7);
            }
        }
        writeLine(markRow(row, withoutStale));
    }
    return closeReport(0);
}

int ResultReportWriter::writeEquivDamageByCatsAndPlans()
{
    if (const int rc = openPlansEquivalentReport("EquivDamageByCats&Plans", "Equivalent Annual Damage by Damage Categories and Plans")) return rc;
    writeLine("\t\tEquivalent Annual Damage for Damage Categories");
    writeLine(categoryHeading("Plan Name \tPlan Description", m_categories, "Total Damage"));
    EquivalentResults result;
    for (const ListEntry& plan : m_plans) {
        // One slot per category and a last one for the total, the same layout as
        // equivalentByCategories returns, so both are walked by one index.
        std::vector<double> sums(m_categories.size() + 1, 0.0);
        bool missing = false;
        // Every reach's result is noted, also past one that is missing: the row's mark does not
        // hang on the order the reaches are read in.
        for (const StreamGroup& group : m_streams) {
            for (const ReachEntry& reach : group.reaches) {
                if (readPlanEquivalent(result, plan, reach, "\t\t") != 0) {
                    missing = true;
                    continue;
                }
                const std::vector<double> values = equivalentByCategories(result, m_categories);
                for (std::size_t j = 0; j < values.size(); ++j) addKeepingMissing(sums[j], values[j]);
                if (sums.back() == kMissing) missing = true;
            }
        }
        std::string row = plan.name + "\t" + plan.description;
        // One reach without results makes the plan's whole row asterisks: a sum over the other
        // reaches would read like the plan's damage.
        for (double value : sums) row += tabValue(missing ? kMissing : value, 1e-7);
        writeLine(markRow(row));
    }
    return closeReport(0);
}

int ResultReportWriter::writeEadByCatsAndPlans(const std::string& year)
{
    if (!m_reader.isBound()) return kStatusIntegrity;
    printAndTrace("\nReport EAD by Categories and Plans.\t" + year);
    const std::string savedYear = m_yearName;
    // writeEquivDamageReducedByReaches prints m_yearName later in the run, so the value from
    // before is put back on both ways out.
    m_yearName = year;
    if (const int rc = openReport("EadByCats&Plans", "", year)) {
        m_yearName = savedYear;
        return rc;
    }
    writeLine("Expected Annual Damage by Damage Categories and Plans");
    writeStudyLines();
    writeLine("Year\t" + year);
    writeLine(unitsLine("\t\t"));
    writeLine(categoryHeading("Plan Name\tDescription", m_categories, "Total Damage"));
    EADResult result;
    for (const ListEntry& plan : m_plans) {
        std::vector<double> sums(m_categories.size() + 1, 0.0);
        bool missing = false;
        for (const StreamGroup& group : m_streams) {
            for (const ReachEntry& reach : group.reaches) {
                print("\tPlan: " + plan.name + "\tReach: " + reach.name);
                // Every reach's result is noted, also past one that is missing: the row's mark does
                // not hang on the order the reaches are read in.
                if (readEad(result, plan.name, year, group.stream.name, reach.name) != 0) {
                    missing = true;
                    continue;
                }
                const std::vector<double> values = eadByCategories(result, m_categories);
                // A category value the result lacks makes that column missing for the plan and
                // leaves the other columns.
                for (std::size_t j = 0; j < values.size(); ++j) addKeepingMissing(sums[j], values[j]);
            }
        }
        std::string row = plan.name + "\t" + plan.description;
        for (double value : sums) row += tabValue(missing ? kMissing : value, 0.01);
        writeLine(markRow(row));
    }
    m_yearName = savedYear;
    return closeReport(0);
}

int ResultReportWriter::writeEadReducedByPlans(const std::string& year)
{
    if (!m_reader.isBound()) return kStatusIntegrity;
    printAndTrace("\nReport EAD Reduced by Plans.\t" + year);
    const std::string without = m_reader.withoutPlanName();
    EADResult result;
    // The without-project sums come first: without them no file is written.
    double withoutTotal = 0.0;
    double withoutPoints[3] = {0.0, 0.0, 0.0};
    for (const StreamGroup& group : m_streams) {
        for (const ReachEntry& reach : group.reaches) {
            // Returns before openReport, so an earlier report file stays; in the "All" mode this
            // year's section is left out and the other years go on.
            if (readEad(result, without, year, group.stream.name, reach.name) != 0)
                return kStatusWithoutNotDefined;
            withoutTotal += eadTotal(result);
            for (int k = 0; k < 3; ++k) addKeepingMissing(withoutPoints[k], eadDistributionPoint(result, k + 1));
        }
    }
    // Every row shows the without-project total: its results out of date mark every row.
    const bool withoutStale = takeRowStale();
    if (const int rc = openReport("EadReducedByPlans", "", year)) return rc;
    writeLine("Expected Annual Damage Reduced and Distributed By Plans");
    writeStudyLines();
    writeLine("Year: \t" + year);
    writeLine(unitsLine("\t\t"));
    writeLine("\t\tExpected Annual Damage\t\t\tProbability Damage Reduced Exceeds Indicated Values");
    writeLine("Plan Name\tPlan Description\tTotal Without Project\tTotal With Project\tDamage Reduced"
              "\t0.75\t0.50\t0.25");
    for (const ListEntry& plan : m_plans) {
        double withTotal = 0.0;
        double points[3] = {0.0, 0.0, 0.0};
        bool missing = false;
        for (const StreamGroup& group : m_streams) {
            for (const ReachEntry& reach : group.reaches) {
                print("\tPlan: " + plan.name + "\tReach: " + reach.name);
                // Every reach's result is noted, also past one that is missing: the row's mark does
                // not hang on the order the reaches are read in.
                if (readEad(result, plan.name, year, group.stream.name, reach.name) != 0) {
                    missing = true;
                    continue;
                }
                withTotal += eadTotal(result);
                for (int k = 0; k < 3; ++k) addKeepingMissing(points[k], eadDistributionPoint(result, k + 1));
            }
        }
        // The without-project total is shown even when the plan's own results are missing; the
        // five columns after it then hold asterisks.
        std::string row = plan.name + "\t" + plan.description + "\t" + valueTab(withoutTotal, 0.01);
        if (missing) {
            row += "***\t***\t***\t***\t***\t";
        } else {
            row += valueTab(withTotal, 0.01) + valueTab(withoutTotal - withTotal, 0.01);
            for (int k = 0; k < 3; ++k) {
                const bool pointMissing = withoutPoints[k] == kMissing || points[k] == kMissing;
                // Here the points are damages of the two conditions, so the reduction is their
                // difference: 120 without and 45 with gives 75. One missing side makes the column
                // missing.
                row += valueTab(pointMissing ? kMissing : withoutPoints[k] - points[k], 0.01);
            }
        }
        writeLine(markRow(row, withoutStale));
    }
    return closeReport(0);
}

int ResultReportWriter::writeProjectPerformance(const std::string& year)
{
    if (!m_reader.isBound()) return kStatusIntegrity;
    if (const int rc = openReport("ProjectPerformance", "", year)) return rc;
    writeLine("\nProject Performance by Plans and Damage Reaches");
    writeStudyLines();
    writeLine("Year: \t" + year);
    writeLine("\t\t\t\t\tTarget Stage Annual Exceedance Probability \t\tLong-Term Risk (years) \t\t"
              "\tConditional Non-Exceedance Probability by Events");
    writeLine("Plan Name \tStream Name \tDamage Reach Name \tDamage Reach Description\tTarget Stage \tMedian "
              "\tExpected \t10 \t30 \t50\t10% \t4% \t2% \t1% \t0.4% \t0.2%");
    EADResult result;
    // Answers whether a plan's result was measured against a "Without" result that is not current;
    // made once for the report and asked for the reaches read.
    WithoutTargetStage stages(getStudy());
    for (const ListEntry& plan : m_plans) {
        bool firstOfPlan = true;
        for (const StreamGroup& group : m_streams) {
            bool firstOfStream = true;
            for (const ReachEntry& reach : group.reaches) {
                print("\t\tPlan: " + plan.name + "\tReach: " + reach.name);
                std::string row;
                if (firstOfPlan)
                    row = plan.name + "\t" + group.stream.name + "\t" + reach.name + "\t" + reach.description;
                else if (firstOfStream)
                    row = "\t" + group.stream.name + "\t" + reach.name + "\t" + reach.description;
                else
                    row = "\t\t" + reach.name + "\t" + reach.description;
                // Cleared at the first reach, so the plan name stands on the plan's first row and
                // the stream name on the first row of the stream; the tabs keep the later rows in
                // their columns.
                firstOfPlan = false;
                firstOfStream = false;
                // Laid out as the columns are: 0 the target stage, 1 and 2 its median and expected
                // exceedance probability, 3 to 5 the risk for 10, 30 and 50 years, 6 to 11 the
                // non-exceedance for the events from 10% to 0.2%.
                double values[12];
                const bool read = readEad(result, plan.name, year, group.stream.name, reach.name) == 0;
                // A result measured against a Without result that is not current is shown out of
                // date; its figures are those its own result gives.
                if (read && stages.measuredAgainstStaleWithout(plan.name, year, group.stream.name, reach.name))
                    noteMeasuredAgainstStaleWithout(stages.withoutName(), year, result);
                if (!read) {
                    for (double& value : values) value = kMissing;
                } else if (result.validate() != 0) {
                    for (double& value : values) value = 0.0;
                } else {
                    values[0] = result.getTargetStage();
                    values[1] = result.getTargetAepMedian();
                    values[2] = result.getTargetAepMean();
                    // Only the periods and events the result holds are read.
                    for (int k = 0; k < 3; ++k)
                        values[3 + k] = k < result.getRiskCount() &&
                                                static_cast<std::size_t>(k) < result.riskProbabilities().size()
                                            ? result.riskProbabilities()[static_cast<std::size_t>(k)]
                                            : kMissing;
                    // Both the count and the vector's size are asked: a result with four events
                    // fills 6 to 9 and leaves 10 and 11 as asterisks.
                    for (int k = 0; k < 6; ++k)
                        values[6 + k] = k < result.getEventCount() &&
                                                static_cast<std::size_t>(k) < result.probNotExceeded().size()
                                            ? result.probNotExceeded()[static_cast<std::size_t>(k)]
                                            : kMissing;
                }
                for (double value : values) row += tabValueBelow(value);
                writeLine(markRow(row));
            }
        }
    }
    return closeReport(0);
}

// ---- Reports of one plan --------------------------------------------------------------------

int ResultReportWriter::writeEadByCatsAndReaches(const std::string& planName, const std::string& year)
{
    if (!m_reader.isBound()) return kStatusIntegrity;
    ListEntry plan;
    if (const int rc = m_reader.readPlanByName(planName, plan)) return rc;
    EADResult result;
    struct Row {
        std::string label;
        std::vector<double> values;
    };
    // Rows are gathered before the file is opened, because the heading's uncertainty line needs
    // the flag of a result read in the loop.
    std::vector<Row> rows;
    int uncertainty = 0;
    for (const StreamGroup& group : m_streams) {
        std::vector<double> sums(m_categories.size() + 1, 0.0);
        bool firstOfStream = true;
        // Collects the marks and gaps of the stream's rows through markRow, so the total row can
        // carry them.
        RowMark stream(m_reader.currency());
        for (const ReachEntry& reach : group.reaches) {
            std::string line = "\tPlan: " + plan.name + "\tYear: " + year + "\tReach: " + reach.name;
            Row row{reachLabel(firstOfStream, group.stream, reach), {}};
            firstOfStream = false;
            if (readEad(result, plan.name, year, group.stream.name, reach.name) != 0) {
                line += "\t\tFailure to get results!\n";
                row.values.assign(m_categories.size() + 1, kMissing);
                // Passed on to `stream` by markRow; it is what turns the stream's total into
                // asterisks below.
                m_row.noteMissing();
            } else {
                // The last result read decides what the heading says for the whole plan.
                uncertainty = result.getUseUncertainty();
                if (result.validate() != 0) {
                    line += "\t\tResults are not valid!\n";
                    row.values.assign(m_categories.size() + 1, kMissing);
                    m_row.noteMissing();
                } else {
                    row.values = eadByCategories(result, m_categories);
                    for (std::size_t j = 0; j < sums.size(); ++j) addKeepingMissing(sums[j], row.values[j]);
                }
            }
            print(line);
            row.label = markRow(row.label, false, &stream);
            rows.push_back(std::move(row));
        }
        // A total over a reach whose results are out of date is out of date with it; one that leaves
        // out a reach without results is no total of the stream.
        if (stream.missing()) sums.assign(sums.size(), kMissing);
        // The stream's mark is given as `also`, because no result was read for the total row
        // itself.
        rows.push_back({markRow("\tTotal for Stream: " + group.stream.name + "\t\t", stream.marked()), sums});
    }
    if (const int rc = openReport("EadByCats&Reaches", plan.name, year)) return rc;
    writeLine("Expected Annual Damage by Damage Categories and Damage Reaches");
    writeStudyLines();
    writeLine("Plan\t" + plan.name);
    writeLine("\t" + plan.description);
    writeLine("Year\t" + year);
    writeLine(uncertaintyLine(uncertainty));
    writeLine(unitsLine("\t\t\t\t"));
    writeLine(categoryHeading("Stream\tStream Description\tReach\tReach Description", m_categories, "Total"));
    for (const Row& row : rows) {
        std::string line = row.label;
        for (double value : row.values) line += tabValueBelow(value);
        writeLine(line);
    }
    return closeReport(0);
}

int ResultReportWriter::writeEadReducedByReaches(const std::string& planName, const std::string& year)
{
    if (!m_reader.isBound()) return kStatusIntegrity;
    trace("Report EAD Reduced by Reaches.");
    ListEntry plan;
    if (const int rc = m_reader.readPlanByName(planName, plan)) return rc;
    const std::string without = m_reader.withoutPlanName();
    EADResult withoutResult, result;
    std::vector<std::string> lines;
    int uncertainty = 0;
    bool anyRead = false;
    for (const StreamGroup& group : m_streams) {
        double withoutSum = 0.0, planSum = 0.0;
        double withoutPoints[3] = {0.0, 0.0, 0.0}, planPoints[3] = {0.0, 0.0, 0.0};
        bool streamMissing = false;
        bool firstOfStream = true;
        RowMark stream(m_reader.currency());
        for (const ReachEntry& reach : group.reaches) {
            print("\tPlan: " + plan.name + "\tYear: " + year + "\tReach: " + reach.name);
            // Leaves before the file is opened, with the rows gathered so far dropped: a reduction
            // cannot be told without the "Without" plan.
            if (readEad(withoutResult, without, year, group.stream.name, reach.name) != 0)
                return kStatusWithoutNotDefined;
            const double withoutTotal = eadTotal(withoutResult);
            withoutSum += withoutTotal;
            std::string line = reachLabel(firstOfStream, group.stream, reach) + tabValue(withoutTotal, 0.01);
            firstOfStream = false;
            const bool planRead = readEad(result, plan.name, year, group.stream.name, reach.name) == 0;
            // Marked after both reads, so an out-of-date result on either side shows. The "+" goes
            // to the front, so further columns can still be appended.
            line = markRow(std::move(line), false, &stream);
            if (!planRead) {
                // A total that leaves out a reach without results is no total of the stream.
                streamMissing = true;
                line += "\t***\t***\t***\t***\t***";
            } else {
                uncertainty = result.getUseUncertainty();
                anyRead = true;
                const double planTotal = eadTotal(result);
                planSum += planTotal;
                // A damage of 100 without and 40 with the project gives the figures 100, 40 and
                // 60, the first of which is in the line already.
                line += tabValue(planTotal, 0.01) + tabValue(withoutTotal - planTotal, 0.01);
                for (int k = 0; k < 3; ++k) {
                    const double w = eadDistributionPoint(withoutResult, k + 1);
                    const double p = eadDistributionPoint(result, k + 1);
                    // The sums keep both sides apart, and the stream's row subtracts them at the
                    // end.
                    addKeepingMissing(withoutPoints[k], w);
                    addKeepingMissing(planPoints[k], p);
                    line += tabValue(w == kMissing || p == kMissing ? kMissing : w - p, 0.01);
                }
            }
            lines.push_back(std::move(line));
        }
        std::string total =
            markRow("\tTotal for Stream: " + group.stream.name + "\t\t", stream.marked()) + tabValue(withoutSum, 0.01);
        if (streamMissing) {
            total += "\t***\t***\t***\t***\t***";
        } else {
            total += tabValue(planSum, 0.01) + tabValue(withoutSum - planSum, 0.01);
            for (int k = 0; k < 3; ++k) {
                const bool missing = withoutPoints[k] == kMissing || planPoints[k] == kMissing;
                total += tabValue(missing ? kMissing : withoutPoints[k] - planPoints[k], 0.01);
            }
        }
        lines.push_back(std::move(total));
    }
    // With no result of the plan at all, the last "Without" result supplies the heading's
    // uncertainty flag.
    if (!anyRead) uncertainty = withoutResult.getUseUncertainty();
    if (const int rc = openReport("EadReducedByReaches", plan.name, year)) return rc;
    writeLine("\tExpected Annual Damage Reduced and Distributed By Reaches");
    writeLine("Plan: \t" + plan.name);
    writeLine("\t" + plan.description);
    writeLine("Year: \t" + year);
    writeStudyLines();
    writeLine(uncertaintyLine(uncertainty));
    writeLine(unitsLine("\t\t\t\t"));
    writeLine("\t\t\t\tExpected Annual Damage\t\t\tProbability Damage Reduced Exceeds Indicated Values");
    writeLine("Stream Name\tStream Description\tDamage Reach Name \tDamage Reach Description"
              "\tTotal Without Project\tTotal With Project\tDamage Reduced\t0.75\t0.50\t0.25");
    for (const std::string& line : lines) writeLine(line);
    return closeReport(0);
}

int ResultReportWriter::writeEquivDamageByCatsAndReaches(const std::string& planName)
{
    if (!m_reader.isBound()) return kStatusIntegrity;
    ListEntry plan;
    if (const int rc = m_reader.readPlanByName(planName, plan)) return rc;
    // Nothing in this heading depends on the results, so the file is opened first and rows are
    // written as they are read.
    if (const int rc = openReport("EquivDamageByCats&Reaches", plan.name, "")) return rc;
    writeLine("Equivalent Annual Damage by Damage Categories and Reaches");
    writeStudyLines();
    writeLine("Plan\t" + plan.name);
    writeLine("\t" + plan.description);
    writeLine(unitsLine("\t\t\t\t", "Equivalent Annual Damage"));
    writeDiscountAndPeriodLines();
    writeLine("\t\t\t\tEquivalent Annual Damage for Damage Categories");
    writeLine(categoryHeading("Stream\tStream Description\tReach\tReach Description", m_categories,
                              "Total Equivalent Annual Damage"));
    EquivalentResults result;
    for (const StreamGroup& group : m_streams) {
        std::vector<double> sums(m_categories.size() + 1, 0.0);
        bool firstOfStream = true;
        RowMark stream(m_reader.currency());
        for (const ReachEntry& reach : group.reaches) {
            // Starts out missing, so a failed read prints asterisks in the value columns without a
            // print branch of its own.
            std::vector<double> values(m_categories.size() + 1, kMissing);
            if (readPlanEquivalent(result, plan, reach, "\t") == 0) {
                values = equivalentByCategories(result, m_categories);
                for (std::size_t j = 0; j < values.size(); ++j) addKeepingMissing(sums[j], values[j]);
            } else {
                m_row.noteMissing();
            }
            std::string line = markRow(reachLabel(firstOfStream, group.stream, reach), false, &stream);
            firstOfStream = false;
            for (double value : values) line += tabValue(value, 0.01);
            writeLine(line);
        }
        // A total over fewer reaches than the stream has would look complete, so it is replaced by
        // missing values in each column.
        if (stream.missing()) sums.assign(sums.size(), kMissing);
        std::string total = markRow("\tTotal for stream: " + group.stream.name + "\t\t", stream.marked());
        for (double value : sums) total += tabValue(value, 0.01);
        writeLine(total);
    }
    return closeReport(0);
}

int ResultReportWriter::writeEquivDamageReducedByReaches(const std::string& planName)
{
    if (!m_reader.isBound()) return kStatusIntegrity;
    ListEntry plan;
    if (const int rc = m_reader.readPlanByName(planName, plan)) return rc;
    const int withoutId = m_reader.withoutPlanId();
    EquivalentResults withoutResult, result;
    std::vector<std::string> lines;
    for (const StreamGroup& group : m_streams) {
        double sums[5] = {0.0, 0.0, 0.0, 0.0, 0.0}; // without, with, the three points
        bool firstOfStream = true;
        RowMark stream(m_reader.currency());
        for (const ReachEntry& reach : group.reaches) {
            print("\tPlan: " + plan.name + "\tReach: " + reach.name);
            // The absence of a "Without" result ends the report here, before openReport, so an
            // earlier file is left as it was.
            if (readEquivalent(withoutResult, withoutId, reach.id) != 0) return kStatusWithoutNotDefined;
            const double withoutTotal = equivalentByCategories(withoutResult, m_categories).back();
            // Stays missing when the plan has no result, which carries over to the reduction and,
            // through addKeepingMissing, to the stream's total.
            double planTotal = kMissing;
            double points[3] = {0.0, 0.0, 0.0};
            if (readEquivalent(result, plan.id, reach.id) == 0) {
                planTotal = equivalentByCategories(result, m_categories).back();
                // The reduction of the "Without" plan against itself is zero, so its points stay
                // at their starting values.
                if (plan.id != withoutId)
                    for (int k = 0; k < 3; ++k) {
                        const double point = equivalentDistributionPoint(result, k + 1);
                        points[k] = point == kMissing ? 0.0 : point;
                    }
            }
            // Tested before subtracting: 900 minus -901 would print as 1801.
            const double reduced = withoutTotal == kMissing || planTotal == kMissing ? kMissing : withoutTotal - planTotal;
            std::string line = markRow(reachLabel(firstOfStream, group.stream, reach), false, &stream) +
                               tabValue(withoutTotal, 0.01) + tabValue(planTotal, 0.01) + tabValue(reduced, 0.01);
            firstOfStream = false;
            for (double point : points) line += tabValue(point, 0.01);
            lines.push_back(std::move(line));
            addKeepingMissing(sums[0], withoutTotal);
            addKeepingMissing(sums[1], planTotal);
            for (int k = 0; k < 3; ++k) addKeepingMissing(sums[2 + k], points[k]);
        }
        const double reduced = sums[0] == kMissing || sums[1] == kMissing ? kMissing : sums[0] - sums[1];
        std::string total = markRow("\tTotal Equivalent Annual Damage\t\t", stream.marked()) + tabValue(sums[0], 0.01) +
                            tabValue(sums[1], 0.01) + tabValue(reduced, 0.01);
        for (int k = 0; k < 3; ++k) total += tabValue(sums[2 + k], 0.01);
        lines.push_back(std::move(total));
    }
    if (const int rc = openReport("EquivDamageReducedByReaches", plan.name, "")) return rc;
    writeLine("Equivalent Annual Damage Reduced and Distributed by Reaches");
    writeStudyLines();
    writeLine("Plan\t" + plan.name);
    writeLine("\t" + plan.description);
    writeLine("Year: \t" + m_yearName);
    writeDiscountAndPeriodLines();
    writeLine(unitsLine("\t\t\t\t", "Equivalent Annual Damage") + "\t\t\tProbability Damage Reduced Exceeds Indicated Value");
    writeLine("Stream\tStream Description\tReach\tReach Description\tTotal Without Project \tTotal With Project "
              "\tDamage Reduced\t0.75 \t0.50 \t0.25");
    for (const std::string& line : lines) writeLine(line);
    return closeReport(0);
}

int ResultReportWriter::writeReachSummaryProbFunc(const std::string& planName, const std::string& year)
{
    if (!m_reader.isBound()) return kStatusIntegrity;
    ListEntry plan;
    if (const int rc = m_reader.readPlanByName(planName, plan)) return rc;
    if (const int rc = openReport("ReachSummaryProbFunc", plan.name, year)) return rc;
    EADResult result;
    FrequencyFunction function;
    for (const StreamGroup& group : m_streams) {
        for (const ReachEntry& reach : group.reaches) {
            trace("Exceedance Probability Function, Plan " + plan.name + "\tYear " + year + "\tReach " + reach.name);
            print("\tPlan: " + plan.name + "\tYear: " + year + "\tReach: " + reach.name);
            const bool read = readEad(result, plan.name, year, group.stream.name, reach.name) == 0;
            writeLine("\nExceedance Probability Functions");
            writeStudyLines();
            writeLine("Plan: \t" + plan.name);
            writeLine("\t" + plan.description);
            writeLine("Year: \t" + year);
            writeLine("Stream: \t" + group.stream.name);
            // A result out of date marks its reach, as the result reports mark its row.
            writeLine(markRow("Reach: \t" + reach.name));
            writeLine("\t" + reach.description);
            writeLine("\t\t\t\tDamage by Damage Categories");
            writeLine(categoryHeading("Exceedance Probability \tDischarge \tDischarge Transformed\tStage",
                                      m_categories, "Total Damage"));
            // A reach without results keeps the heading written above and gets no rows, so the
            // file still shows that the reach was visited.
            if (!read) continue;

            // Without an assigned function that has transform rows, the regulated flows are not
            // used and the discharge is repeated in the transformed column below.
            bool transformed = false;
            if (m_reader.frequencyFunctions()->readAssignedByNames(function, plan.name, year, group.stream.name,
                                                                   reach.name, "") == 0)
                transformed = function.getTransformRowCount() > 0;
            int calcCount = 0;
            std::vector<double> calcProbabilities;
            std::vector<int> rowsOf;
            // rowsOf holds row numbers counted from 1 into the result's full table; the report
            // prints these rows and not the whole table.
            result.getProbabilityTable(calcCount, calcProbabilities, rowsOf);
            int count = 0, categoryCount = 0;
            std::vector<double> probability, flow, regulated, stage, damage;
            if (result.getTableCopies(count, probability, flow, regulated, stage, categoryCount, damage) != 0) continue;
            // The result's damage columns follow its own categories; they are placed by id.
            int idCount = 0;
            std::vector<int> ids;
            std::vector<double> ignored;
            result.getCategoryValues(idCount, ids, ignored);
            // -1 stands for a study category the result does not hold, which prints as ***. Study
            // ids 4, 7 and result ids 7, 4 give columnOf 1, 0.
            std::vector<int> columnOf(m_categories.size(), -1);
            for (std::size_t j = 0; j < m_categories.size(); ++j)
                for (int k = 0; k < idCount && k < categoryCount; ++k)
                    if (ids[static_cast<std::size_t>(k)] == m_categories[j].id) columnOf[j] = k;
            // The damages are stored column after column: with 50 rows, column 2, row 3 is at 2 *
            // 50 + 3 = 103.
            const auto at = [&](int column, int row) {
                return damage[static_cast<std::size_t>(column) * static_cast<std::size_t>(count) +
                              static_cast<std::size_t>(row)];
            };
            for (int i = 0; i < calcCount; ++i) {
                // The pointer 1 means row 0; a pointer of 0 gives -1 and is skipped below.
                const int r = rowsOf[static_cast<std::size_t>(i)] - 1;
                if (r < 0 || r >= count) continue; // a row pointer outside the table names nothing
                const std::size_t row = static_cast<std::size_t>(r);
                std::string line = reportNumber(probability[row]) + "\t" + reportNumber(flow[row]) + "\t" +
                                   reportNumber(transformed ? regulated[row] : flow[row]) + "\t" +
                                   reportNumber(stage[row]) + "\t";
                for (int column : columnOf)
                    line += (column < 0 ? std::string("***") : reportNumber(at(column, r))) + "\t";
                // The total is the column after the result's own categories, so it is at
                // categoryCount and not at the number of study categories.
                line += reportNumber(at(categoryCount, r)) + "\t";
                writeLine(line);
            }
        }
    }
    return closeReport(0);
}

// ---- The program ----------------------------------------------------------------------------

int runTabout(int argc, const char* const* argv, std::ostream& out)
{
    // Declared first and so destroyed last: the host and its scope outlive the options and the
    // writer.
    ConsoleProgramHost host(out, ConsoleProgramHost::ProgressLines::AsGiven);
    ScopedHost scoped(host);
    ConsoleOptions options(out);
    options.printBanner(ConsoleProgram::Tabout);
    const int parsed = options.parseStudyPlanYearArgs(argc, argv, "tabout");
    if (parsed != ConsoleOptions::kTaken) {
        options.printStopLine(ConsoleProgram::Tabout);
        return options.exitStatus(0);
    }
    // tabout only reads the study: it shares it with other programs that only read.
    options.studyUse = StudyLock::Use::Read;
    // studyUse has to be set by now, since openStudy follows and takes the study for that use.
    int rc = options.composeStudyPaths();
    if (rc == 0) rc = options.openStudy();
    if (rc != 0) {
        out << "Error opening database. Exception : " << rc << '\n' << options.studyName << '\n';
        out.flush();
        // The opening's failure is the answer; what opened was only read.
        if (Study* study = getStudy()) static_cast<void>(study->close());
        return options.exitStatus(rc);
    }
    ResultReportWriter writer(out);
    writer.setOutputFolder(options.folder);
    writer.setStudyName(options.studyName);
    // A year without a plan also ends in the reports of the whole study, without a message.
    if (!options.planName.empty() && !options.year.empty()) {
        rc = writer.reportPlanYear(options.planName, options.year);
    } else {
        // Only a plan with its year chooses the reports of one plan and year.
        if (!options.planName.empty()) {
            out << "A plan needs its year: " << commandLine({options.planName})
                << " is ignored, and the reports of every plan and year are written." << '\n';
            out.flush();
        }
        rc = writer.reportAll();
    }
    // Results a run marked out of date and did not compute again (or that newer data made
    // invalid) were reported: the reports are written, and the run is no success.
    const std::vector<std::string>& stale = writer.reportsWithOutOfDateResults();
    if (!stale.empty()) {
        std::string names;
        for (const std::string& name : stale) names += (names.empty() ? "" : ", ") + name;
        std::string commands;
        for (const std::string& command : writer.commandsForOutOfDateResults())
            commands += (commands.empty() ? "" : "; ") + command;
        out << "Reports holding results that are out of date (rows marked \"+\"): " << names << ". Compute them again"
            << (commands.empty() ? std::string(".") : ", in this order: " + commands + ".") << '\n';
        out.flush();
        // A failed report keeps its own code; the status for out-of-date results is given just
        // when nothing else went wrong.
        if (rc == 0) rc = failWith(kStatusRecalculationRequired);
    }
    // Closed last, since the commands above take their options from the stored results of the open
    // study. Its code counts just when there was no earlier failure.
    const int closed = getStudy() ? getStudy()->close() : 0;
    if (rc == 0) rc = closed;
    return options.exitStatus(rc);
}
