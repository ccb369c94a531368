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
         "Import failed: the input file " + defaultFile.string() +
             " could not be opened: No such file or directory. Nothing was imported."},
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

// Every file of the folder with its bytes.
std::map<std::string, std::string> filesIn(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().string()] = testsupport::readAll(entry.path());
    return files;
}

// A value outside its range, or one its results would not keep as given (PTARG keeps 5 decimals,
// FDMTRG 3 in 10 characters), is refused before the study is opened: a study that is not there is
// not made, and one that is stays as it was, byte for byte.
TEST_F(ExitStatusTest, EadrunRefusesValuesOutsideTheirRangeOrThatItsResultsWouldNotKeepBeforeOpeningTheStudy)
{
    const std::string kEventRange =
        "Argument 5 (Event) must lie within the exceedance probabilities the computation covers, 0.0001 to 0.999";
    const std::string kEventDecimals = "Argument 5 (Event) must have at most 5 decimals, as many as its results keep";
    const std::string kResidualDecimals =
        "Argument 6 (Residual) must have at most 3 decimals, as many as its results keep";
    const std::string kResidualTooLarge =
        "Argument 6 (Residual) must be below 1000000, as its results keep at most 999999.999";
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
        // Within range, but rounded by what the results keep.
        {{"0", "0.000125"}, kEventDecimals + " (they would keep 0.00013): \"0.000125\""},
        {{"0", "0.0100001"}, kEventDecimals + " (they would keep 0.01000): \"0.0100001\""},
        {{"0", "0.01", "3.0005"}, kResidualDecimals + " (they would keep 3.001): \"3.0005\""},
        {{"0", "0.01", "5.0001"}, kResidualDecimals + " (they would keep 5.000): \"5.0001\""},
        {{"0", "0.01", "1000000"}, kResidualTooLarge + ": \"1000000\""},
        {{"0", "0.01", "1e7"}, kResidualTooLarge + ": \"1e7\""},
        {{"0", "0.01", "999999.9995"}, kResidualTooLarge + ": \"999999.9995\""},
    };
    // The study computed once, so that its results have something to lose.
    const ProgramRun computed = runProgramCaught("eadrun", {kStudyName, kWithout, "2020", "0"});
    ASSERT_EQ(computed.result.exitCode, 0) << computed.output;
    const std::map<std::string, std::string> before = filesIn(studyFolder);
    const std::string styBefore = testsupport::readAll(sty);
    for (const Case& c : cases) {
        for (const std::string& name : {std::string("Elsewhere"), std::string(kStudyName)}) {
            SCOPED_TRACE(c.message + " in " + name);
            std::vector<std::string> arguments = {name, kWithout, "2020"};
            arguments.insert(arguments.end(), c.values.begin(), c.values.end());
            const ProgramRun run = runProgramCaught("eadrun", arguments);
            ASSERT_EQ(run.result.outcome, zebos::ProcessResult::Outcome::Exited);
            EXPECT_EQ(run.result.exitCode, kStatusInvalidArgument);
            EXPECT_TRUE(endsWith(run.output, c.message + "\n" + kUsageEnd.at("eadrun"))) << run.output;
            EXPECT_EQ(filesIn(studyFolder), before);
            EXPECT_EQ(testsupport::readAll(sty), styBefore);
            EXPECT_FALSE(fs::exists(root / "Elsewhere"));
            EXPECT_FALSE(fs::exists(root / "Elsewhere.sty"));
        }
    }
    // The edges of the ranges and the decimals the results keep are taken: the run computes and
    // its results keep the values as given.
    const struct {
        const char* event;
        const char* residual;
    } taken[] = {{"0.0001", "0"}, {"0.999", "0"}, {"0.00125", "999999.999"}, {"0.01", "12.345"}};
    for (const auto& t : taken) {
        SCOPED_TRACE(std::string(t.event) + " " + t.residual);
        const ProgramRun run = runProgramCaught("eadrun", {kStudyName, kWithout, "2020", "0", t.event, t.residual});
        EXPECT_EQ(run.result.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("Calculation successful"), std::string::npos) << run.output;
        ASSERT_EQ(openStudy(), 0);
        EADResult result;
        ASSERT_EQ(study->mp_theEadResultsAssignedManager->getResultByNames(result, kWithout, "2020", kStream,
                                                                           kReaches[0], ""),
                  0);
        int risk = 1;
        double event = 0, residual = 0;
        result.getRunParameters(risk, event, residual);
        EXPECT_EQ(event, std::stod(t.event));
        EXPECT_EQ(residual, std::stod(t.residual));
        closeStudy();
    }
}

} // namespace
