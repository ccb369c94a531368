// A study that is not there, given to each console program run as a process: the programs that
// have nothing to work on in a new study refuse it with one line and make nothing; econload's
// import makes the study and fills it. A study that must be converted first is refused with the
// line that says how, one without its "Without" plan with the line that says so.

#include "analysis_study_fixture.h"
#include "console_test_support.h"
#include "xbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using analysis_study::ProgramRun;
using analysis_study::linesOf;
using analysis_study::runProgramCaught;

class MissingStudy : public console_test::InTempFolder {
protected:
    // The entries of the working folder other than the caught outputs of the programs.
    std::vector<std::string> made() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            const std::string name = entry.path().filename().string();
            if (name.find("_output.txt") == std::string::npos) names.push_back(name);
        }
        return names;
    }
};

TEST_F(MissingStudy, ProgramsWithNothingToWorkOnRefuseItAndMakeNothing)
{
    const std::vector<std::pair<std::string, std::vector<std::string>>> programs = {
        {"tabout", {"Nope"}},
        {"tabout", {"Nope", "Without", "2025"}},
        {"econload", {"Nope", "0", "out.txt"}},
        {"stagedmg", {"Nope", "Without", "2025"}},
        {"eadrun", {"Nope", "Without", "2025"}},
        {"eqadrun", {"Nope", "Without"}},
        {"wspget", {"Nope", "Without", "2025"}},
    };
    for (const auto& [program, arguments] : programs) {
        SCOPED_TRACE(program);
        const ProgramRun r = runProgramCaught(program, arguments);
        ASSERT_EQ(r.result.outcome, zebos::ProcessResult::Outcome::Exited) << r.output;
        EXPECT_NE(r.result.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("\nno study Nope\n"), std::string::npos) << r.output;
        // Nothing after it says otherwise, as the code's text would.
        EXPECT_EQ(r.output.find(statusCodeText(kStatusFileNotCreated)), std::string::npos) << r.output;
        EXPECT_TRUE(made().empty()) << made().front();
    }
}

TEST_F(MissingStudy, TheImportMakesTheStudyAndFillsIt)
{
    std::ofstream(m_dir / "plans.txt", std::ios::binary) << "Plan_Name\tPlan_Desc\t\r\nDam\tA dry dam\r\n";
    const ProgramRun r = runProgramCaught("econload", {"Creek", "1", (m_dir / "plans.txt").string()});
    EXPECT_TRUE(r.result.succeeded()) << r.output;
    EXPECT_TRUE(fs::exists(m_dir / "Creek.sty"));
    EXPECT_TRUE(fs::exists(m_dir / "Creek" / "Plan.dbf"));
    EXPECT_EQ(r.output.find("no study"), std::string::npos) << r.output;
}

// A study file without its folder (a creation stopped before it made the folder): the import
// gives its hold on the study to the creation program, which makes the study there, and then
// fills it.
TEST_F(MissingStudy, TheImportMakesTheStudyOfAStudyFileLeftAlone)
{
    std::ofstream(m_dir / "plans.txt", std::ios::binary) << "Plan_Name\tPlan_Desc\t\r\nDam\tA dry dam\r\n";
    std::ofstream(m_dir / "Creek.sty", std::ios::binary).flush();
    const ProgramRun r = runProgramCaught("econload", {"Creek", "1", (m_dir / "plans.txt").string()});
    EXPECT_TRUE(r.result.succeeded()) << r.output;
    EXPECT_EQ(r.output.find("in use by another program"), std::string::npos) << r.output;
    EXPECT_EQ(testsupport::readAll(m_dir / "Creek.sty"), "1.701");
    EXPECT_TRUE(runProgramCaught("mkstudy", {"Creek"}).result.succeeded());
}

TEST_F(MissingStudy, AStudyThatMustBeConvertedIsRefusedWithTheWayToConvertIt)
{
    // A current study whose profile table has the layout before FU_STAGES; the outside
    // converter the programs would start is not part of this system.
    ASSERT_TRUE(runProgramCaught("mkstudy", {"Creek"}).result.succeeded());
    for (const char* extension : {".dbf", ".dbt", ".mdx"}) fs::remove(m_dir / "Creek" / (std::string("WspData") + extension));
    {
        CODE4 code;
        ASSERT_EQ(code4initLow(&code, nullptr, 6200), 0);
        const FIELD4INFO oldLayout[] = {{"ID_WSP", 'N', 10, 0, 0}, {"NM_WSP", 'C', 32, 0, 0}, {nullptr, 0, 0, 0, 0}};
        DATA4* old = d4create(&code, (m_dir / "Creek" / "WspData.dbf").c_str(), oldLayout, nullptr);
        ASSERT_NE(old, nullptr);
        ASSERT_EQ(d4close(old), 0);
        ASSERT_EQ(code4initUndo(&code), 0);
    }
    const ProgramRun r = runProgramCaught("tabout", {"Creek"});
    EXPECT_NE(r.result.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("must be converted: run mkstudy on it, which converts it."), std::string::npos) << r.output;
    // mkstudy converts it; then the program works on it.
    ASSERT_TRUE(runProgramCaught("mkstudy", {"Creek"}).result.succeeded());
    const ProgramRun after = runProgramCaught("tabout", {"Creek"});
    EXPECT_EQ(after.output.find("must be converted"), std::string::npos) << after.output;
}

TEST_F(MissingStudy, AStudyWhoseWithoutPlanWasDeletedIsRefusedByEveryProgramWithTheLineThatSaysSo)
{
    ASSERT_TRUE(runProgramCaught("mkstudy", {"Creek"}).result.succeeded());
    {
        // The "Without" plan, the study's first, deleted as another dBASE program deletes it.
        CODE4 code;
        ASSERT_EQ(code4initLow(&code, nullptr, 6200), 0);
        DATA4* plans = d4open(&code, (m_dir / "Creek" / "Plan.dbf").c_str());
        ASSERT_NE(plans, nullptr);
        ASSERT_EQ(d4go(plans, 1), 0);
        d4delete(plans);
        ASSERT_EQ(d4close(plans), 0);
        ASSERT_EQ(code4initUndo(&code), 0);
    }
    const std::vector<std::pair<std::string, std::vector<std::string>>> programs = {
        {"tabout", {"Creek"}},
        {"econload", {"Creek", "0", "out.txt"}},
        {"stagedmg", {"Creek", "Without", "2025"}},
        {"eadrun", {"Creek", "Without", "2025"}},
        {"eqadrun", {"Creek", "Without"}},
        {"wspget", {"Creek", "Without", "2025"}},
        {"mkstudy", {"Creek"}},
    };
    for (const auto& [program, arguments] : programs) {
        SCOPED_TRACE(program);
        const ProgramRun r = runProgramCaught(program, arguments);
        ASSERT_EQ(r.result.outcome, zebos::ProcessResult::Outcome::Exited) << r.output;
        EXPECT_EQ(r.result.exitCode, kStatusUnknownPlan) << r.output;
        const std::vector<std::string> lines = linesOf(r.output);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "The study has no \"Without\" plan."), 1) << r.output;
    }
}

// Two programs that make one study at the same moment: the first holds the study from before
// it makes any file of it, so the second either refuses it (11, with the line that says so,
// making nothing) or finds the study whole; either way one whole study is left, and nothing else.
TEST_F(MissingStudy, TwoProgramsMakingOneStudyAtOnceLeaveOneWholeStudy)
{
    std::ofstream(m_dir / "plans.txt", std::ios::binary) << "Plan_Name\tPlan_Desc\t\r\nDam\tA dry dam\r\n";
    const std::vector<std::pair<std::string, std::vector<std::string>>> programs = {
        {"mkstudy", {"Creek"}},
        {"econload", {"Creek", "1", (m_dir / "plans.txt").string()}},
    };
    for (const auto& [program, arguments] : programs) {
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(program + " round " + std::to_string(round));
            fs::remove_all(m_dir / "Creek");
            fs::remove(m_dir / "Creek.sty");
            const fs::path outputs[] = {m_dir / "first_output.txt", m_dir / "second_output.txt"};
            const pid_t first = console_test::startProgram(program, arguments, outputs[0]);
            const pid_t second = console_test::startProgram(program, arguments, outputs[1]);
            const int statuses[] = {console_test::waitForProgram(first), console_test::waitForProgram(second)};
            int done = 0;
            for (int i = 0; i < 2; ++i) {
                const std::string output = testsupport::readAll(outputs[i]);
                if (statuses[i] == 0) {
                    ++done;
                    continue;
                }
                EXPECT_EQ(statuses[i], kStatusFileLocked) << output;
                EXPECT_NE(output.find("\nthe study is in use by another program\n"), std::string::npos) << output;
            }
            EXPECT_GE(done, 1);
            // The study is whole: its check opens every table and finds the "Without" plan.
            const ProgramRun check = runProgramCaught("mkstudy", {"Creek"});
            EXPECT_TRUE(check.result.succeeded()) << check.output;
            std::vector<std::string> names = made();
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, (std::vector<std::string>{"Creek", "Creek.sty", "plans.txt"}));
        }
    }
}

}  // namespace
