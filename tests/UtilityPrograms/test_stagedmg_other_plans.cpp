// stagedmg on one plan and year of the demo study, whose import has several plans and years name
// the same stage-damage functions: the plans and years it does not compute keep their functions as
// they were, and eadrun of another plan and year computes as before.

#include "analysis_study_fixture.h"
#include "console_test_support.h"
#include "in_process_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using analysis_study::ProgramRun;
using analysis_study::runProgramCaught;

int exitCode(const ProgramRun& run)
{
    return run.result.outcome == zebos::ProcessResult::Outcome::Exited ? run.result.exitCode : -1;
}

class StagedmgOnOnePlan : public console_test::InTempFolder {};

TEST_F(StagedmgOnOnePlan, LeavesEadrunOfAnotherPlanAndYearAtZero)
{
    const std::string study = (m_dir / "BearCreek").string();
    const std::vector<std::pair<std::string, std::vector<std::string>>> steps = {
        {"mkstudy", {study}},
        {"econload", {study, "1", console_test::demoFile().string()}},
        {"eadrun", {study, "Without", "2025"}},
        {"eadrun", {study, "Levee", "2025"}},
        {"stagedmg", {study, "Without", "2025"}},
        // The Without plan first: stagedmg put its results out of date, and the other plan takes
        // its target stage from them.
        {"eadrun", {study, "Without", "2025"}},
        {"eadrun", {study, "Levee", "2025"}},
    };
    for (const auto& [program, arguments] : steps) {
        std::string line = program;
        for (const std::string& argument : arguments) line += " " + argument;
        const ProgramRun run = runProgramCaught(program, arguments);
        ASSERT_EQ(exitCode(run), 0) << line << "\n" << run.output;
    }
}

}  // namespace
