// The exit status of every console program, one rule for all seven: the usage text asked for
// with "?" is no failure; a command line without the arguments the usage marks as required is
// one, and its usage text follows what the run printed; an eadrun value outside its range is
// refused before the study is touched. The programs run as processes on a small study.

#include "analysis_study_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace analysis_study;

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The usage lines and the stop line that close a run whose command line was short.
const std::map<std::string, std::string> kUsageEnd = {
    {"econload", "\nEnter: econload studyName ExportFlag textData diagOutputFileName\n"
                 "\nExample: econload \"BearWs5s\" 1 \"OccType.txt\" ZEB_econload.out\n"
                 "\n\tExport flag:  enter 1 to import, 0 (zero) to export\n\nProgram stop\n"},
    {"stagedmg", "\nEnter: stagedmg studyName planName year compWithRisk useSidReaches\n"
                 "\tExample: stagedmg \"BearWs5s\"  \"Without\" 1 0\nprogram stop.\n"},
    {"eadrun", "\nEnter: eadrun studyName planName year compWithRisk Event Residual\n"
               "\tExample: eadrun \"BearWs5s\"  \"Without\" 1999 1 0.01 5\nprogram stop.\n"},
    {"eqadrun", "\nEnter: eqadrun studyName planName\n\tExample: eqadrun \"BearWs5s\"  \"Without\"\nprogram stop.\n"},
    {"tabout", "\nEnter: tabout studyName planName year\n\tExample: tabout \"BearWs5s\"  \"Without\" 1999\n"
               "program stop.\n"},
    {"wspget", "\nEnter: wspget studyName planName year\n\tExample: wspget \"BearWs5s\"  \"Without\" 1999\n"
               "program stop.\n"},
    {"mkstudy", "\nEnter: mkstudy studyName\n\tExample: mkstudy RioDeFlag\n"},
};

class ExitStatusTest : public AnalysisStudyTest {
protected:
    void SetUp() override
    {
        AnalysisStudyTest::SetUp();
        buildStudy();
        closeStudy();
    }
};

TEST_F(ExitStatusTest, UsageAskedForIsNoFailureAndAMissingStudyArgumentIs)
{
    struct Case {
        const char* program;
        std::vector<std::string> arguments;
        int status;
    };
    const Case cases[] = {
        {"mkstudy", {"?"}, 0},   {"mkstudy", {}, 27},  {"econload", {"?"}, 0}, {"econload", {"?", "1"}, 0},
        {"econload", {}, 27},    {"stagedmg", {"?"}, 0}, {"stagedmg", {}, 27}, {"eadrun", {"?"}, 0},
        {"eadrun", {}, 27},      {"eqadrun", {"?"}, 0}, {"eqadrun", {}, 27},  {"tabout", {"?"}, 0},
        {"tabout", {}, 27},      {"wspget", {"?"}, 0},  {"wspget", {}, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " with " + std::to_string(c.arguments.size()) + " arguments");
        const ProgramRun run = runProgramCaught(c.program, c.arguments);
        ASSERT_EQ(run.result.outcome, zebos::ProcessResult::Outcome::Exited);
        EXPECT_EQ(run.result.exitCode, c.status);
        // The usage text is printed once, at the end.
        EXPECT_TRUE(endsWith(run.output, kUsageEnd.at(c.program))) << run.output;
        EXPECT_EQ(run.output.find("Enter: "), run.output.rfind("Enter: ")) << run.output;
    }
    EXPECT_FALSE(fs::exists(root / "?"));
    EXPECT_FALSE(fs::exists(root / "?.sty"));
}

TEST_F(ExitStatusTest, TooFewArgumentsFailAfterTheRunsOwnLinesWithTheUsage)
{
    struct Case {
        const char* program;
        std::vector<std::string> arguments;
        const char* runLine; // a line of the run's own, printed before the usage
    };
    const Case cases[] = {
        {"eadrun", {kStudyName}, "Error, failure to calculate EAD"},
        {"eadrun", {kStudyName, kWithout}, "Error, failure to calculate EAD"},
        {"stagedmg", {kStudyName}, "stagedmg for ZEB version 1.4.3"},
        {"stagedmg", {kStudyName, kWithout}, "stagedmg for ZEB version 1.4.3"},
        {"eqadrun", {kStudyName}, "The Duration after study open is: "},
        {"wspget", {kStudyName}, "Study Name        :Flood Study"},
        {"wspget", {kStudyName, kWithout}, "Plan of data      :Without"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " with " + std::to_string(c.arguments.size()) + " arguments");
        const ProgramRun run = runProgramCaught(c.program, c.arguments);
        ASSERT_EQ(run.result.outcome, zebos::ProcessResult::Outcome::Exited);
        EXPECT_NE(run.result.exitCode, 0) << run.output;
        const std::size_t own = run.output.find(c.runLine);
        const std::size_t usage = run.output.rfind("\nEnter: ");
        ASSERT_NE(own, std::string::npos) << run.output;
        EXPECT_LT(own, usage) << run.output;
        EXPECT_TRUE(endsWith(run.output, kUsageEnd.at(c.program))) << run.output;
    }
}

// econload without its flag imports: the study name alone is a whole command line, whose run
// ends with the import's status and no usage text.
TEST_F(ExitStatusTest, EconloadWithTheStudyAloneEndsWithTheImportsStatus)
{
    const fs::path defaultFile = studyFolder / "ZEB_ImportASCII.txt";
    struct Case {
        const char* what;
        bool withFile;
        int status;
        std::string line;
    };
    const Case cases[] = {
        {"no default file", false, 1,
         "Import failed: the input file " + defaultFile.string() + " could not be opened."},
        {"the default file", true, 0, "The Duration is: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.withFile) std::ofstream(defaultFile, std::ios::binary) << "Plan_Name\tPlan_Desc\t\r\nDam\tA dry dam\r\n";
        const ProgramRun run = runProgramCaught("econload", {kStudyName});
        ASSERT_EQ(run.result.outcome, zebos::ProcessResult::Outcome::Exited);
        EXPECT_EQ(run.result.exitCode, c.status) << run.output;
        EXPECT_NE(run.output.find(c.line), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Enter: "), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Program stop"), std::string::npos) << run.output;
    }
    ASSERT_EQ(openStudy(), 0);
    EXPECT_GT(study->mp_planList->findIdByName("Dam"), 0);
    closeStudy();
}

TEST_F(ExitStatusTest, EadrunRefusesValuesOutsideTheirRangeBeforeOpeningTheStudy)
{
    const std::string kEventRange =
        "Argument 5 (Event) must lie within the exceedance probabilities the computation covers, 0.0001 to 0.999";
    struct Case {
        std::vector<std::string> values; // compWithRisk, Event, Residual
        std::string message;
    };
    const Case cases[] = {
        {{"2"}, "Argument 4 (compWithRisk) must be 1 (with uncertainty) or 0 (without): \"2\""},
        {{"-1"}, "Argument 4 (compWithRisk) must be 1 (with uncertainty) or 0 (without): \"-1\""},
        // The computation's probabilities run from 0.999 to 0.0001: below the rarest every reach would fail.
        {{"1", "0.00005"}, kEventRange + ": \"0.00005\""},
        {{"1", "0.9995"}, kEventRange + ": \"0.9995\""},
        {{"1", "0"}, kEventRange + ": \"0\""},
        {{"1", "1"}, kEventRange + ": \"1\""},
        {{"1", "1.5"}, kEventRange + ": \"1.5\""},
        {{"1", "-0.01"}, kEventRange + ": \"-0.01\""},
        {{"1", "0.01", "-1"}, "Argument 6 (Residual) must not be below 0: \"-1\""},
    };
    // A study that does not exist: a refused value leaves nothing behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> arguments = {"Elsewhere", kWithout, "2020"};
        arguments.insert(arguments.end(), c.values.begin(), c.values.end());
        const ProgramRun run = runProgramCaught("eadrun", arguments);
        ASSERT_EQ(run.result.outcome, zebos::ProcessResult::Outcome::Exited);
        EXPECT_EQ(run.result.exitCode, kStatusInvalidArgument);
        EXPECT_TRUE(endsWith(run.output, c.message + "\n" + kUsageEnd.at("eadrun"))) << run.output;
        EXPECT_FALSE(fs::exists(root / "Elsewhere"));
    }
    // The edges of the ranges are taken: the run computes.
    for (const char* event : {"0.0001", "0.999"}) {
        SCOPED_TRACE(event);
        const ProgramRun taken = runProgramCaught("eadrun", {kStudyName, kWithout, "2020", "0", event, "0"});
        EXPECT_EQ(taken.result.exitCode, 0) << taken.output;
        EXPECT_NE(taken.output.find("Calculation successful"), std::string::npos) << taken.output;
    }
}

} // namespace
