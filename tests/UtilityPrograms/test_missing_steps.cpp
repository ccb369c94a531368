// A run that fails because a step before it was not taken keeps its own lines and exit status,
// and adds one line naming what is missing and the command that makes it. The programs run as
// processes on the small study, whose state grows step by step.

#include "analysis_study_fixture.h"
#include "printed_commands.h"

#include "EadResultAssignManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace analysis_study;

// The study as the cases find it; each state is the one before with one more step.
enum class State {
    NothingComputed,        // the functions are there, no result
    WithoutComputed,        // "Without" computed for both years, without uncertainty
    StageDamageOutOfDate,   // and a stage-damage function of "Without" 2020 marked not valid
};

struct Case {
    State state;
    std::string program;
    std::vector<std::string> arguments;
    int status;
    std::string partLine;           // the failure's own line, kept before ours
    std::vector<std::string> added; // our lines, each printed once
};

const std::string kStudy = "\"Flood Study\"";
const std::string kPlanQuoted = "\"" + kPlan + "\"";
const std::string kPlans = "(its plans: Without, " + kPlanQuoted + ")";

std::string eadMissing(const std::string& plan, const std::string& year, const std::string& state,
                       const std::string& command)
{
    return "The expected annual damage of plan " + plan + ", year " + year + " is " + state + ": run " + command +
           " first.";
}

class MissingStepTest : public AnalysisStudyTest {
protected:
    void SetUp() override
    {
        AnalysisStudyTest::SetUp();
        buildStudy();
        closeStudy();
    }

    void reach(State state)
    {
        if (state == State::WithoutComputed) {
            for (int year : kYears) {
                const ProgramRun run = runProgramCaught("eadrun", {kStudyName, kWithout, std::to_string(year), "0"});
                ASSERT_EQ(run.result.exitCode, 0) << run.output;
            }
        }
        if (state == State::StageDamageOutOfDate) {
            ASSERT_EQ(openStudy(), 0);
            ASSERT_EQ(study->mp_theAggDamageAssignedManager->setValidityAt(
                          0, study->mp_planList->findIdByName(kWithout), study->mp_yearList->findIdByName("2020"),
                          study->mp_streamList->findIdByName(kStream),
                          study->mp_damageReachList->findIdByName(kReaches[1]),
                          study->mp_damageCategoryList->findIdByName(kCategories[0])),
                      0);
            closeStudy();
        }
    }
};

TEST_F(MissingStepTest, FailureNamesTheMissingStepAndItsCommand)
{
    const std::string noPlan = "The study has no plan Nope " + kPlans +
                               ": check the name, or add the plan with a Plan_Name record through econload " +
                               kStudy + " 1 FILE.";
    const std::string withoutEquivalent =
        "The equivalent annual damage of plan Without is missing: run eqadrun " + kStudy + " Without first.";
    // Where the expected annual damage eqadrun reads is missing too, its runs come first.
    const std::string withoutEquivalentAndEad =
        "The equivalent annual damage of plan Without is missing, and the expected annual damage it is computed "
        "from is missing in years 2020 and 2040: run eadrun " + kStudy + " Without 2020 1, then "
        "eadrun " + kStudy + " Without 2040 1, then eqadrun " + kStudy + " Without.";
    const std::string notWritten = "Report EquivDamageReducedByPlan not written: " +
                                   std::string(statusCodeText(kStatusWithoutNotDefined));
    const std::string noYear = "The study has no analysis year 2099 (its years: 2020, 2040): check the name, or add "
                               "the year with a Year_Name record through econload " + kStudy + " 1 FILE.";
    const Case cases[] = {
        {State::NothingComputed, "eadrun", {kStudyName, "Nope", "2020"}, kStatusUnknownPlan,
         "Problem:   " + std::string(statusCodeText(kStatusUnknownPlan)), {noPlan}},
        {State::NothingComputed, "eadrun", {kStudyName, kWithout, "2099"}, kStatusNotFound,
         "Problem:   " + std::string(statusCodeText(kStatusNotFound)), {noYear}},
        // stagedmg, wspget and tabout give a plan or year the study lacks the same status and line.
        {State::NothingComputed, "stagedmg", {kStudyName, "Nope", "2020"}, kStatusUnknownPlan,
         "Selected Plan (Nope) is not valid.", {noPlan}},
        {State::NothingComputed, "stagedmg", {kStudyName, kWithout, "2099"}, kStatusNotFound,
         "Selected Year (2099) is not valid.", {noYear}},
        // A command line without the plan or the year fails as eadrun's does, naming the study's
        // plans or years (its usage text follows); a plan the study lacks is told first.
        {State::NothingComputed, "stagedmg", {kStudyName}, kStatusUnknownPlan, "The Plan Is Not Defined",
         {"The command line names no plan (the study's plans: Without, " + kPlanQuoted + ")."}},
        {State::NothingComputed, "stagedmg", {kStudyName, kWithout}, kStatusNotFound, "The Year Is Not Defined",
         {"The command line names no analysis year (the study's years: 2020, 2040)."}},
        {State::NothingComputed, "stagedmg", {kStudyName, "Nope"}, kStatusUnknownPlan, "The Year Is Not Defined",
         {noPlan}},
        {State::NothingComputed, "wspget", {kStudyName, "Nope", "2020"}, kStatusUnknownPlan,
         "Plan of data      :Nope", {noPlan}},
        {State::NothingComputed, "wspget", {kStudyName, kWithout, "2099"}, kStatusNotFound,
         "Year of data      :2099", {noYear}},
        {State::NothingComputed, "tabout", {kStudyName, "Nope", "2020"}, kStatusUnknownPlan,
         "No plan Nope in the study: no report of that plan is written.", {noPlan}},
        {State::NothingComputed, "tabout", {kStudyName, kWithout, "2099"}, kStatusNotFound,
         "No analysis year 2099 in the study: no report of that year is written.", {noYear}},
        // The other plans take their target stage from the "Without" plan's results; the command
        // repeats the arguments given after the year.
        {State::NothingComputed, "eadrun", {kStudyName, kPlan, "2040", "0", "0.02"}, kStatusNotFound,
         "Problem:   " + std::string(statusCodeText(kStatusNotFound)),
         {eadMissing("Without", "2040", "missing or out of date", "eadrun " + kStudy + " Without 2040 0 0.02 5")}},
        {State::NothingComputed, "eqadrun", {kStudyName, "Nope"}, kStatusUnknownPlan, "     Plan: Nope", {noPlan}},
        {State::NothingComputed, "eqadrun", {kStudyName, kWithout}, kStatusWithoutPlanIncomplete, "\tPlan: Without",
         {eadMissing("Without", "2020", "missing or out of date", "eadrun " + kStudy + " Without 2020 1")}},
        // Every report that lacks the "Without" plan's results names the same commands: each once.
        {State::NothingComputed, "tabout", {kStudyName}, kStatusWithoutNotDefined, notWritten,
         {withoutEquivalentAndEad, eadMissing("Without", "2020", "missing", "eadrun " + kStudy + " Without 2020 1"),
          eadMissing("Without", "2040", "missing", "eadrun " + kStudy + " Without 2040 1")}},
        {State::WithoutComputed, "eqadrun", {kStudyName, kPlan}, kStatusPlanIncomplete, "\tPlan: " + kPlan,
         // The plan has no results yet: it is computed as the "Without" plan was, without uncertainty.
         {eadMissing(kPlanQuoted, "2020", "missing or out of date",
                     "eadrun " + kStudy + " " + kPlanQuoted + " 2020 0")}},
        {State::WithoutComputed, "tabout", {kStudyName, kWithout, "2020"}, kStatusWithoutNotDefined, notWritten,
         {withoutEquivalent}},
        {State::StageDamageOutOfDate, "eadrun", {kStudyName, kWithout, "2020", "0"}, kStatusStageDamageErrors,
         "Problem:   " + std::string(statusCodeText(kStatusStageDamageErrors)),
         {"The stage-damage functions of plan Without, year 2020 are missing or out of date: run stagedmg " + kStudy +
          " Without 2020 1 0 first; it replaces the stage-damage function of every damage reach and category of plan "
          "Without, year 2020, among them 4 that were typed, imported or converted and not computed (\"Damage 1-0\" "
          "first): to keep one, export the study with econload " + kStudy + " 0 FILE beforehand, and afterwards "
          "import again with econload " + kStudy + " 1 FILE only that function's records cut from the export (its "
          "key record line, its header line and its row lines), for an import of the whole file makes every "
          "function in it your own."}},
        // The stage-damage function marked its Without result of 2020 out of date: the other plan,
        // which takes its target stage from that result, is sent to the Without run.
        {State::StageDamageOutOfDate, "eadrun", {kStudyName, kPlan, "2020", "0"}, kStatusNotFound,
         "Problem:   " + std::string(statusCodeText(kStatusNotFound)),
         {eadMissing("Without", "2020", "missing or out of date", "eadrun " + kStudy + " Without 2020 0")}},
    };
    State reached = State::NothingComputed;
    for (const Case& c : cases) {
        while (reached != c.state) {
            reached = State(int(reached) + 1);
            reach(reached);
        }
        std::string command = c.program;
        for (const std::string& argument : c.arguments) command += " " + argument;
        SCOPED_TRACE(command);
        const ProgramRun run = runProgramCaught(c.program, c.arguments);
        ASSERT_EQ(run.result.outcome, zebos::ProcessResult::Outcome::Exited);
        EXPECT_EQ(run.result.exitCode, c.status) << run.output;
        const std::vector<std::string> lines = linesOf(run.output);
        const auto own = std::find(lines.begin(), lines.end(), c.partLine);
        ASSERT_NE(own, lines.end()) << run.output;
        for (const std::string& added : c.added) {
            EXPECT_EQ(std::count(lines.begin(), lines.end(), added), 1) << added << "\n" << run.output;
            EXPECT_GT(std::find(lines.begin(), lines.end(), added), own) << added;
        }
    }
}

// On a study not yet computed, tabout's line for the "Without" plan's missing equivalent annual
// damage names the eadrun runs of its years first, then eqadrun: followed as printed, each ends 0,
// and tabout then finds the "Without" plan's results.
TEST_F(MissingStepTest, TheWithoutEquivalentLineOfAStudyNotYetComputedFollowedAsPrintedEndsWithEqadrunComputing)
{
    const std::string head = "The equivalent annual damage of plan Without is missing";
    const ProgramRun tabout = runProgramCaught("tabout", {kStudyName});
    EXPECT_EQ(tabout.result.exitCode, kStatusWithoutNotDefined) << tabout.output;
    const std::vector<std::string> lines = linesOf(tabout.output);
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [&](const std::string& l) { return l.rfind(head, 0) == 0; });
    ASSERT_NE(line, lines.end()) << tabout.output;
    std::vector<std::vector<std::string>> commands = testsupport::printedCommands(*line, "eadrun", kStudyName);
    const std::vector<std::vector<std::string>> eqadrun = testsupport::printedCommands(*line, "eqadrun", kStudyName);
    ASSERT_EQ(commands.size(), 2u) << *line;
    ASSERT_EQ(eqadrun.size(), 1u) << *line;
    // Every eadrun run stands before eqadrun, and is followed in that order.
    EXPECT_GT(line->find("eqadrun "), line->rfind("eadrun ")) << *line;
    commands.push_back(eqadrun.front());
    for (const std::vector<std::string>& command : commands) {
        const ProgramRun run = runProgramCaught(command.front(), {command.begin() + 1, command.end()});
        ASSERT_EQ(run.result.exitCode, 0) << run.output;
    }
    const ProgramRun after = runProgramCaught("tabout", {kStudyName});
    EXPECT_NE(after.result.exitCode, kStatusWithoutNotDefined) << after.output;
    EXPECT_EQ(after.output.find(head), std::string::npos) << after.output;
    EXPECT_EQ(after.output.find("not written"), std::string::npos) << after.output;
}

// The reports tabout wrote into the study folder, by file name.
std::map<std::string, std::string> reportsIn(const fs::path& folder)
{
    std::map<std::string, std::string> reports;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Zeb_Results_", 0) != 0) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        reports[name].assign(std::istreambuf_iterator<char>(in), {});
    }
    return reports;
}

// Every plan and year computed without uncertainty, the plan with an event probability and a
// residual of its own, then the equivalent annual damage; then the plan's result of 2040 marked
// out of date at one reach, as a stored input marks it (with the plan's equivalent result). The
// lines of eqadrun and of tabout name the commands with the options the results were computed
// with; followed as printed, they give the figures and reports of the study before the mark,
// byte for byte, and tabout then ends 0.
TEST_F(MissingStepTest, TheEqadrunAndTaboutLinesFollowedAsPrintedComputeAsTheLastRunsDid)
{
    const std::vector<std::vector<std::string>> runs = {
        {"eadrun", kStudyName, kWithout, "2020", "0"}, {"eadrun", kStudyName, kWithout, "2040", "0"},
        {"eadrun", kStudyName, kPlan, "2020", "0", "0.02", "3"}, {"eadrun", kStudyName, kPlan, "2040", "0", "0.02", "3"},
        {"eqadrun", kStudyName, kWithout}, {"eqadrun", kStudyName, kPlan}, {"tabout", kStudyName}};
    for (const std::vector<std::string>& command : runs) {
        const ProgramRun run = runProgramCaught(command.front(), {command.begin() + 1, command.end()});
        ASSERT_EQ(run.result.exitCode, 0) << run.output;
    }
    const std::map<std::string, std::string> before = reportsIn(studyFolder);
    ASSERT_GE(before.size(), 10u);

    ASSERT_EQ(openStudy(), 0);
    ASSERT_EQ(study->mp_theEadResultsAssignedManager->markNotCurrent(
                  study->mp_planList->findIdByName(kPlan), study->mp_yearList->findIdByName("2040"),
                  study->mp_streamList->findIdByName(kStream), study->mp_damageReachList->findIdByName(kReaches[1])),
              0);
    closeStudy();

    const std::string eadrunLevee = "eadrun " + kStudy + " " + kPlanQuoted + " 2040 0 0.02 3";
    const ProgramRun eqadrun = runProgramCaught("eqadrun", {kStudyName, kPlan});
    EXPECT_EQ(eqadrun.result.exitCode, kStatusPlanIncomplete) << eqadrun.output;
    EXPECT_NE(eqadrun.output.find(eadMissing(kPlanQuoted, "2040", "missing or out of date", eadrunLevee)),
              std::string::npos)
        << eqadrun.output;

    // Results of both kinds read out of date: the plan and year's, then the plan's equivalent.
    const ProgramRun tabout = runProgramCaught("tabout", {kStudyName});
    EXPECT_EQ(tabout.result.exitCode, kStatusRecalculationRequired) << tabout.output;
    const std::string eqadrunLevee = "eqadrun " + kStudy + " " + kPlanQuoted;
    EXPECT_NE(tabout.output.find(". Compute them again, in this order: " + eadrunLevee + "; " + eqadrunLevee + ".\n"),
              std::string::npos)
        << tabout.output;

    // The commands followed as printed.
    const std::vector<std::string> sorted = linesOf(tabout.output);
    const auto line = std::find_if(sorted.begin(), sorted.end(),
                                   [](const std::string& l) { return l.find("Compute them again") != std::string::npos; });
    ASSERT_NE(line, sorted.end());
    std::vector<std::vector<std::string>> commands = testsupport::printedCommands(*line, "eadrun", kStudyName);
    for (const std::vector<std::string>& command : testsupport::printedCommands(*line, "eqadrun", kStudyName))
        commands.push_back(command);
    ASSERT_EQ(commands.size(), 2u) << *line;
    for (const std::vector<std::string>& command : commands) {
        const ProgramRun run = runProgramCaught(command.front(), {command.begin() + 1, command.end()});
        ASSERT_EQ(run.result.exitCode, 0) << run.output;
    }
    const ProgramRun after = runProgramCaught("tabout", {kStudyName});
    EXPECT_EQ(after.result.exitCode, 0) << after.output;
    EXPECT_EQ(reportsIn(studyFolder), before);
}

// The plan computed with uncertainty, the "Without" plan without it and with an event probability
// and a residual of its own: eqadrun of the plan ends 26 with, after the code's text, a line naming
// the plans and years each way and both sets of eadrun commands, with the options their results
// keep. Either set followed as printed lets eqadrun of the plan compute.
TEST_F(MissingStepTest, MixedUncertaintyNamesThePlansAndYearsEachWayAndEitherSetOfCommandsMakesThemAgree)
{
    for (int year : kYears) {
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{kStudyName, kWithout, std::to_string(year), "0", "0.02", "3"},
              std::vector<std::string>{kStudyName, kPlan, std::to_string(year), "1"}}) {
            const ProgramRun run = runProgramCaught("eadrun", arguments);
            ASSERT_EQ(run.result.exitCode, 0) << run.output;
        }
    }
    const ProgramRun eqadrun = runProgramCaught("eqadrun", {kStudyName, kPlan});
    EXPECT_EQ(eqadrun.result.exitCode, kStatusMixedUncertainty) << eqadrun.output;
    const std::string eadrun = "eadrun " + kStudy + " ";
    const std::string line = "Computed with uncertainty (eadrun's compWithRisk 1): plan " + kPlanQuoted +
                             ", years 2020, 2040. Without it (compWithRisk 0): plan Without, years 2020, 2040. To "
                             "compute them all with uncertainty, run " +
                             eadrun + "Without 2020 1 0.02 3, " + eadrun + "Without 2040 1 0.02 3; or, to compute them "
                             "all without it, run " +
                             eadrun + kPlanQuoted + " 2020 0, " + eadrun + kPlanQuoted + " 2040 0. Then run eqadrun " +
                             kStudy + " " + kPlanQuoted + ".";
    const std::vector<std::string> lines = linesOf(eqadrun.output);
    const auto code = std::find(lines.begin(), lines.end(), "Problem:   " + std::string(statusCodeText(26)));
    ASSERT_NE(code, lines.end()) << eqadrun.output;
    ASSERT_NE(code + 1, lines.end()) << eqadrun.output;
    EXPECT_EQ(*(code + 1), line);

    const std::vector<std::vector<std::string>> commands = testsupport::printedCommands(line, "eadrun", kStudyName);
    ASSERT_EQ(commands.size(), 4u) << line;
    const std::vector<std::string> equivalent = testsupport::printedCommand(line, "eqadrun", kStudyName);
    ASSERT_EQ(equivalent, (std::vector<std::string>{"eqadrun", kStudyName, kPlan}));
    const fs::path kept = root / "kept";
    fs::create_directories(kept);
    fs::copy(studyFolder, kept / "study", fs::copy_options::recursive);
    fs::copy_file(sty, kept / "study.sty");
    for (const std::string risk : {"1", "0"}) {
        SCOPED_TRACE("compWithRisk " + risk);
        fs::remove_all(studyFolder);
        fs::copy(kept / "study", studyFolder, fs::copy_options::recursive);
        fs::copy_file(kept / "study.sty", sty, fs::copy_options::overwrite_existing);
        for (const std::vector<std::string>& command : commands) {
            ASSERT_GE(command.size(), 5u);
            if (command[4] != risk) continue;
            const ProgramRun run = runProgramCaught(command.front(), {command.begin() + 1, command.end()});
            ASSERT_EQ(run.result.exitCode, 0) << run.output;
        }
        const ProgramRun agreed = runProgramCaught("eqadrun", {equivalent.begin() + 1, equivalent.end()});
        EXPECT_EQ(agreed.result.exitCode, 0) << agreed.output;
    }
}

TEST_F(MissingStepTest, NoLineWhereNothingIsMissing)
{
    // A run that succeeds, and one whose command line lacks the plan (its usage text follows).
    const std::vector<std::vector<std::string>> commands = {
        {"eadrun", kStudyName, kWithout, "2020", "0"}, {"eadrun", kStudyName}, {"eqadrun", kStudyName}};
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command.size());
        const ProgramRun run =
            runProgramCaught(command.front(), std::vector<std::string>(command.begin() + 1, command.end()));
        EXPECT_EQ(run.output.find(": run "), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("The study has no"), std::string::npos) << run.output;
    }
}

} // namespace
