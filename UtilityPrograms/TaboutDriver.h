#pragma once
// The result reports of tabout: the stored expected-annual-damage, project-performance and
// equivalent-annual-damage results of the open study written as tab-separated text files
// "Zeb_Results_" + report name + suffix + ".txt" in the study folder. Nothing is computed but
// sums and differences of stored results.
//
// Every writer returns its result code: 0; 14 when a manager of the study is missing; 62 when
// the "Without" plan's results that a damage-reduced report needs are missing; 35 when a plan or
// year name cannot be part of a file name; 13 when a report file cannot be written; or the code
// of a plan lookup. The drivers go on with the next report whatever a writer returns, and
// answer the last code that was not 0, so a run with any failed report is never taken for
// success.

#include "FileOutStream.h"
#include "NextSteps.h"
#include "RowMark.h"
#include "StudyResultReader.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ResultReportWriter {
public:
    // Progress and outcome lines go to standard output (or the given stream).
    ResultReportWriter();
    explicit ResultReportWriter(std::ostream& out);
    // A report file still being written is dropped.
    ~ResultReportWriter();
    ResultReportWriter(const ResultReportWriter&) = delete;
    ResultReportWriter& operator=(const ResultReportWriter&) = delete;

    // The folder the report files are written into (the study folder).
    void setOutputFolder(const std::string& folder) { m_folder = folder; }
    // The study's name as the command line gave it, for the commands a report that lacks the
    // "Without" plan's results names.
    void setStudyName(const std::string& name) { m_studyName = name; }

    // The reports of plan P and year Y with the study-wide totals.
    int reportPlanYear(std::string_view plan, std::string_view year);
    // Every report for all plans and years, with the "All" files.
    int reportAll();
    int writePlanYearTotals();

    // ---- The writers ------------------------------------------------------------------------
    int writeEadByPlansAndYears();
    int writeEquivDamageReducedByPlan();
    int writeEquivDamageByCatsAndPlans();
    int writeEadByCatsAndPlans(const std::string& year);
    int writeEadReducedByPlans(const std::string& year);
    int writeProjectPerformance(const std::string& year);
    int writeEadByCatsAndReaches(const std::string& plan, const std::string& year);
    int writeEadReducedByReaches(const std::string& plan, const std::string& year);
    int writeEquivDamageByCatsAndReaches(const std::string& plan);
    int writeEquivDamageReducedByReaches(const std::string& plan);
    int writeReachSummaryProbFunc(const std::string& plan, const std::string& year);

    // "Zeb_Results_" + report + the suffix of the report's name for the plan and year, + ".txt".
    std::string reportFileName(std::string_view report, std::string_view plan, std::string_view year) const;

    // The last code that was not 0 (0 when every report was written).
    int lastFailure() const { return m_lastFailure; }
    // The reports written with results that a computation marked out of date, or that newer
    // data made invalid, or that hold no value for a damage category the study holds now, or that
    // measure against a Without result that is not current (their rows carry "+" in front), each
    // named once.
    const std::vector<std::string>& reportsWithOutOfDateResults() const { return m_staleReports; }
    // The commands that compute again the results read out of date: eadrun for each plan and
    // year (with the options its results were computed with), the Without plan's for each year
    // whose result another plan measures against and that is not current, then eqadrun for each
    // plan, plans and years in the reports' order.
    std::vector<std::string> commandsForOutOfDateResults();

private:
    // Binds the study's managers and counts the records: 0 or 14.
    int bindStudy();
    // Opens the report's file (in all mode the "All" file is already open): 0, 35 or 13.
    int openReport(std::string_view report, std::string_view plan, std::string_view year);
    // Starts the report file of the given name in the output folder: its lines go to a file
    // beside it until closeAndCheck puts them in its place. False (with a line saying so) when
    // that file cannot be created.
    bool createReportFile(const std::string& fileName);
    // A report file being written is dropped (the report there stays as it was).
    void discardReportFile();
    // Closes a file the report opened itself; 13 when its lines did not all reach it.
    int closeReport(int rc);
    // Starts an "All" file: it is created anew and every section is appended to it.
    int beginAllFile(std::string_view report);
    // Closes the "All" file; a file whose lines did not all reach it fails the report.
    void endAllFile(std::string_view report);
    // Flushes and closes the report file and puts it in its place: true when it held every line
    // written to it and took its place.
    bool closeAndCheck();
    int note(std::string_view report, int rc);
    // Under a report that lacks the "Without" plan's results: the command that makes each of
    // them, each line once in the run.
    void printWithoutResultsMissing(std::string_view report);
    // Reads the plan's equivalent-annual-damage result at the reach after its progress line
    // (the indent, then the plan and the reach): 0 or the read's code.
    int readPlanEquivalent(EquivalentResults& result, const ListEntry& plan, const ReachEntry& reach,
                           std::string_view indent);
    // The reads of the reports: the reader's, noting a result read that is not current (RowMark:
    // out of date, invalid, or holding no value for a damage category of the study) for the row
    // being built and for the report.
    int readEad(EADResult& result, std::string_view plan, std::string_view year, std::string_view stream,
                std::string_view reach);
    int readEquivalent(EquivalentResults& result, int planId, int reachId);
    // The row with "+" in front when a result read for it since the last row (or `also`) was not
    // current, as the result reports mark such rows; the row's mark is noted in `total` (the mark of
    // the total row that sums it), then cleared.
    std::string markRow(std::string row, bool also = false, RowMark* total = nullptr);
    // A result of the plan and year read for the row being built is out of date: the row and the
    // report are, and the plan and year's computation is among the commands, once.
    void noteStaleEad(const std::string& plan, const std::string& year);
    // The row being built measures against the Without plan's result of the year, which is not
    // current: the row and the report are out of date, and the Without plan's computation of the
    // year is among the commands (with the options of the result measured against it, where the
    // Without plan has none stored).
    void noteMeasuredAgainstStaleWithout(const std::string& without, const std::string& year,
                                         const EADResult& measured);
    // Whether a result read since the last row was not current; cleared.
    bool takeRowStale();
    // The report holds results out of date: remembered by name once.
    void noteStaleReport(std::string_view report);

    void writeLine(std::string_view text);
    void writeStudyLines();
    void print(std::string_view text);
    void trace(std::string_view text);
    void printAndTrace(std::string_view text);

    std::string unitsLine(std::string_view lead, std::string_view what = "EAD") const;
    // The study's discount rate and analysis period, one line each.
    void writeDiscountAndPeriodLines();
    // Opens a report over every plan's equivalent results: its title, the study lines, the
    // discount rate and the period. 0, or the code of the failure.
    int openPlansEquivalentReport(const char* fileName, const char* title);
    std::string uncertaintyLine(int flag) const;

    std::ostream* m_out;
    std::string m_folder;
    std::string m_studyName;
    std::vector<std::string> m_missingStepLines;
    std::string m_planName;
    std::string m_yearName;
    int m_allMode = 0;
    FileOutStream m_file;
    // The report file m_file is written for.
    std::string m_reportPath;
    // The bytes written to the open report file, to tell a file that lost lines (a full disk).
    std::uintmax_t m_bytesWritten = 0;
    StudyResultReader m_reader;
    std::vector<ListEntry> m_plans;
    std::vector<ListEntry> m_years;
    std::vector<ListEntry> m_categories;
    std::vector<StreamGroup> m_streams;
    int m_lastFailure = 0;
    // What the row being built reads.
    RowMark m_row{m_reader.currency()};
    bool m_reportStale = false;
    std::vector<std::string> m_staleReports;
    // The plans and years, and the plans, whose results were read out of date.
    std::vector<std::pair<std::string, std::string>> m_staleEad;
    // For the Without plan's years among them that other plans measure against: the options of
    // the first result measured.
    std::map<std::pair<std::string, std::string>, EadRunOptions> m_measuredOptions;
    std::set<int> m_staleEquivalentPlans;
};

// Formats a value the way the report files write numbers: the text stream's default output
// (six significant digits, general form).
std::string reportNumber(double value);

// tabout's main after the banner: parse, open the study, write the reports (those of one plan
// and year when both are given, else every report; a plan given without its year is said to be
// ignored), close the study.
// Returns the exit status (ConsoleOptions::exitStatus): 0 when every report was written from
// current results, else the failure's code (39 when a report holds results out of date).
int runTabout(int argc, const char* const* argv, std::ostream& out);
