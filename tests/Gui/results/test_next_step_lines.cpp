// The lines that name the next step, for both audiences: every status for which a console program
// names a step has its line in the window that can end with it, after the code's text, naming the
// window program's own menus and rows where the console names its commands. Each status is made
// on two copies of the computed demo study (every plan and year computed without uncertainty): the
// console program runs on one, the window on the other.

#include "computed_study_fixture.h"
#include "out_of_date_inputs.h"
#include "program_in_folder.h"

#include "CompAggregateStageDialog.h"
#include "EquivalAnnualDamgDialog.h"
#include "EvalPlansByYearDialog.h"

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "DamageReachList.h"
#include "EadResultAssignManager.h"
#include "NextSteps.h"
#include "PlanList.h"
#include "StatusCodes.h"
#include "YearList.h"

#include <QPlainTextEdit>

#include <functional>

using namespace testsupport;

namespace {

enum class Window { ExpectedAnnualDamage, EquivalentAnnualDamage, StageDamage };

// The result of the plan and year at the reach marked out of date, as a stored input marks it.
void markResult(const char* plan, const char* year, const char* reachName)
{
    Study& study = *getStudy();
    DamageReach reach;
    ASSERT_EQ(study.mp_damageReachList->readByName(reachName, reach), 0);
    ASSERT_EQ(study.mp_theEadResultsAssignedManager->markNotCurrent(study.mp_planList->findIdByName(plan),
                                                                     study.mp_yearList->findIdByName(year),
                                                                     reach.getStreamId(), reach.getId()),
              0);
}

class NextStepLinesTest : public ComputedStudyTest {
protected:
    static QString statusText(ComputationStatusDialog* status)
    {
        return status ? status->FindItem<QPlainTextEdit>("Text")->toPlainText() : QString();
    }

    // The window's row computed: what its box and its status window show (the equivalent window
    // has no status window).
    struct Shown {
        std::string box, status;
    };
    Shown computeInWindow(Window which, int row)
    {
        Shown shown;
        kit::Window* window = nullptr;
        ComputationStatusDialog* status = nullptr;
        if (which == Window::ExpectedAnnualDamage)
            window = openFromMain<EvalPlansByYearDialog>("evalPlanAnalysisYear", "EvalPlansByYear");
        else if (which == Window::EquivalentAnnualDamage)
            window = openFromMain<EquivalAnnualDamgDialog>("evalEqualAnnual", "EquivalAnnualDamg");
        else
            window = openFromMain<CompAggregateStageDialog>("MD_economicstageCompute", "CompAggregateStage");
        if (!window) return shown;
        Table& table = *window->FindItem<Table>(which == Window::ExpectedAnnualDamage     ? "EvalPlansByYear"
                                                : which == Window::EquivalentAnnualDamage ? "EquivAnnualDamage"
                                                                                          : "CompAggregateStageDamage");
        clickCell(table, row, 2);
        window->IssueCommand("ComputeCmd");
        if (which == Window::ExpectedAnnualDamage) status = EvalPlansByYearDialog::StatusWindow();
        if (which == Window::StageDamage) status = CompAggregateStageDialog::StatusWindow();
        if (notices.count() > 0) shown.box = notices.records().back().text.toStdString();
        shown.status = statusText(status).toStdString();
        window->Close();
        return shown;
    }
};

// The table of statuses: each with the console program that ends with it and the window and row
// that can, and the line each gives after the code's text.
TEST_F(NextStepLinesTest, EveryStatusTheConsoleNamesAStepForHasItsLineInTheWindow)
{
    enum Row { kWithout2025 = 0, kWithout2075, kLevee2025, kLevee2075 };
    struct Case {
        const char* what;
        std::function<void()> make;     // in the open study
        std::string program;
        std::vector<std::string> arguments;  // after the study
        int code;
        std::string consoleLine;             // "STUDY" stands for the study as the console names it
        Window window;
        int row;
        std::string windowLine;              // "STUDY" stands for the study as the window names it
        bool box;                            // the window's box shows it (else its status window alone)
        std::string both = {};               // a further line both give, the same in each
    };
    const std::string eadRow = "compute it first in Evaluation > Expected Annual Damage by Plan and Year, row ";
    // The demo has no nameCodes.txt: the lines name the codes to write first, then the command.
    const std::string builtConsole = " (wspget reads it from the working folder, else from beside the study file), a "
                                     "code of your own in place of CODE, the longest plan, year and reach codes "
                                     "together 32 characters at most. Then run wspget STUDY Without 2025 (it reads "
                                     "nameCodes.txt";
    // The window's line begins with them; the stage-damage window's test reads on to its wspget.
    const std::string builtWindow = "wspget finds no nameCodes.txt and stores no function without the codes of the "
                                    "plan, the year and the reach: write the lines \"PLAN,Without,CODE\", "
                                    "\"YEAR,2025,CODE\", \"REACH,Lower,CODE\", \"REACH,Middle,CODE\" and "
                                    "\"REACH,Upper,CODE\" into ";
    const std::string builtWindowEnd = "start the window program again and open the study, then compute the "
                                       "stage-damage functions in Economics > Compute Stage-Damage Functions for plan "
                                       "Without, year 2025.";
    const auto ratingStoredAgain = [] { storeRatingAgain("Without", "2025", "Bear Creek", "Lower"); };
    const auto builtOutOfDate = [] { builtFunctionOutOfDate("Without", "2025", "Bear Creek", "Lower", "Built lower"); };
    // The Without plan's function of Lower, Residential shared at the Levee plan's key, then the
    // Levee plan's stage-discharge function stored again: the share goes out of date with its
    // owner's key.
    const auto shareOutOfDate = [] {
        AggDamgFuncAssignManager& functions = *getStudy()->mp_theAggDamageAssignedManager;
        AggregateDamageFunction owner;
        ASSERT_EQ(functions.readAssignedByNames(owner, "Without", "2025", "Bear Creek", "Lower", "Residential"), 0);
        ASSERT_EQ(functions.assignByNames(owner.getName(), "Levee", "2025", "Bear Creek", "Lower", "Residential"), 0);
        storeRatingAgain("Levee", "2025", "Bear Creek", "Lower");
    };
    const auto shareHead = [](const std::string& computeLevee) {
        return "The stage-damage functions of plan Levee, year 2025 are missing or out of date: " + computeLevee +
               " first; it replaces the stage-damage function of every damage reach and category of plan Levee, year "
               "2025, among them one that the engine computed for another key and that was assigned there by you: "
               "\"AggDF00000000013\" at reach Lower, category Residential, computed for plan Without, year 2025, "
               "reach Lower, category Residential: to share it again, ";
    };
    const std::string windowCompute =
        "compute the stage-damage functions in Economics > Compute Stage-Damage Functions for plan ";
    const std::string shareTail = " first (the function of plan Without, year 2025, reach Lower, category Residential "
                                  "is missing or out of date), then assign the function plan Without, year 2025, "
                                  "reach Lower, category Residential then holds at plan Levee, year 2025, reach Lower, "
                                  "category Residential (";
    const auto stationMoved = [] {
        builtFunctionAtMovedStation("Without", "2025", "Bear Creek", "Lower", "Built lower", 3000.0);
    };
    const std::vector<Case> cases = {
        {"stage-damage functions out of date", ratingStoredAgain, "eadrun", {"Without", "2025", "0"},
         kStatusStageDamageErrors,
         "The stage-damage functions of plan Without, year 2025 are missing or out of date: run stagedmg STUDY "
         "Without 2025 1 0 first.",
         Window::ExpectedAnnualDamage, kWithout2025,
         "The stage-damage functions of plan Without, year 2025 are missing or out of date: compute the stage-damage "
         "functions in Economics > Compute Stage-Damage Functions for plan Without, year 2025 first.",
         true},
        {"a share of another plan's function out of date", shareOutOfDate, "eadrun", {"Levee", "2025", "0"},
         kStatusStageDamageErrors,
         shareHead("run stagedmg STUDY Levee 2025 1 0") + "run stagedmg STUDY Without 2025 1 0" + shareTail +
             "an SD_Name record that names it with plan Levee, year 2025, stream Bear Creek, reach Lower, category "
             "Residential and ASSIGN as its Desc, imported with econload STUDY 1 FILE, or Take Over in Economics > "
             "Stage-Damage Functions in the window program).",
         Window::ExpectedAnnualDamage, kLevee2025,
         shareHead(windowCompute + "Levee, year 2025") + windowCompute + "Without, year 2025" + shareTail +
             "Take Over in Economics > Stage-Damage Functions).",
         true},
        {"a frequency function wspget built, out of date", builtOutOfDate, "eadrun",
         {"Without", "2025", "0"}, kStatusProbabilityFunctionErrors, builtConsole, Window::ExpectedAnnualDamage,
         kWithout2025, builtWindow, true},
        {"the same met by the stage-damage computation", builtOutOfDate, "stagedmg", {"Without", "2025"}, 48,
         builtConsole, Window::StageDamage, kWithout2025, builtWindowEnd, false},
        {"the index station of the reach it was built at moved", stationMoved, "eadrun", {"Without", "2025", "0"},
         kStatusProbabilityFunctionErrors, builtConsole, Window::ExpectedAnnualDamage, kWithout2025, builtWindow, true,
         "The frequency function \"Built lower\" of the plan Without, year 2025, reach Lower is out of date: wspget "
         "built it from the profile set of plan Without, year 2025, stream Bear Creek, and the index station of reach "
         "Lower moved from 2500 to 3000 since."},
        {"the Without plan's result out of date where the plan has no levee",
         [] { markResult("Without", "2025", "Upper"); }, "eadrun", {"Levee", "2025", "0"}, kStatusNotFound,
         "The expected annual damage of plan Without, year 2025 is missing or out of date: run eadrun STUDY Without "
         "2025 0 first.",
         Window::ExpectedAnnualDamage, kLevee2025,
         "The expected annual damage of plan Without, year 2025 is missing or out of date: " + eadRow +
             "Without 2025, with its Uncertainty box off.",
         true,
         "The computation stopped at reach Upper for want of a valid and current result of the Without plan "
         "Without, year 2025 there, which gives a reach without a levee its target stage."},
        {"a year of the plan out of date", [] { markResult("Levee", "2075", "Middle"); }, "eqadrun", {"Levee"},
         kStatusPlanIncomplete,
         "The expected annual damage of plan Levee, year 2075 is missing or out of date: run eadrun STUDY Levee 2075 "
         "0 first.",
         Window::EquivalentAnnualDamage, 1,
         "The expected annual damage of plan Levee, year 2075 is missing or out of date: " + eadRow +
             "Levee 2075, with its Uncertainty box off.",
         true},
        {"a year of the Without plan out of date", [] { markResult("Without", "2025", "Upper"); }, "eqadrun",
         {"Levee"}, kStatusWithoutPlanIncomplete,
         "The expected annual damage of plan Without, year 2025 is missing or out of date: run eadrun STUDY Without "
         "2025 0 first.",
         Window::EquivalentAnnualDamage, 1,
         "The expected annual damage of plan Without, year 2025 is missing or out of date: " + eadRow +
             "Without 2025, with its Uncertainty box off.",
         true},
    };
    int copy = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto named = [](std::string line, const std::string& study) {
            for (std::size_t at = line.find("STUDY"); at != std::string::npos; at = line.find("STUDY", at + study.size()))
                line.replace(at, 5, study);
            return line;
        };
        // The console program.
        const fs::path console = copyDemo(DemoStudies::Computed, "Console" + std::to_string(++copy));
        openStudy(console);
        c.make();
        closeStudy();
        std::vector<std::string> arguments = {console.string()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        std::string printed;
        EXPECT_EQ(runProgramInFolder(studies.path(), c.program, arguments, &printed), c.code) << printed;
        const std::string consoleLine = named(c.consoleLine, commandLine({console.string()}));
        EXPECT_NE(printed.find(consoleLine), std::string::npos) << consoleLine << "\nin\n" << printed;
        if (!c.both.empty()) {
            EXPECT_NE(printed.find(c.both), std::string::npos) << c.both << "\nin\n" << printed;
            EXPECT_EQ(printed.find("The computation failed for"), std::string::npos) << printed;
        }

        // The window.
        const fs::path window = copyDemo(DemoStudies::Computed, "Window" + std::to_string(copy));
        openStudy(window);
        c.make();
        const int noticesBefore = notices.count();
        const Shown shown = computeInWindow(c.window, c.row);
        const std::string windowLine = named(c.windowLine, commandLine({getStudy()->getDirectory()}));
        const std::string codeText(statusCodeText(c.code));
        if (c.window != Window::EquivalentAnnualDamage) {
            EXPECT_NE(shown.status.find(windowLine), std::string::npos) << windowLine << "\nin\n" << shown.status;
        }
        if (c.box) {
            ASSERT_GT(notices.count(), noticesBefore);
            // After the code's text.
            EXPECT_EQ(shown.box.rfind(codeText, 0), 0u) << shown.box;
            EXPECT_NE(shown.box.find("\n\n" + windowLine), std::string::npos) << windowLine << "\nin\n" << shown.box;
            if (!c.both.empty()) {
                EXPECT_NE(shown.box.find("\n\n" + c.both), std::string::npos) << c.both << "\nin\n" << shown.box;
                EXPECT_EQ(shown.box.find("The computation failed for"), std::string::npos) << shown.box;
            }
        }
        closeStudy();
    }
}

}  // namespace
