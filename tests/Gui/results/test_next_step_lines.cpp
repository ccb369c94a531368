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
#include "Comboboxes.h"
#include "FileChooser.h"
#include "ImportExportDialogs.h"
#include "StageDamageDefineDialog.h"
#include "Table.h"
#include "TableViews.h"

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "DamageReachList.h"
#include "Plan.h"
#include "RatingCurveAssignManager.h"
#include "rejected_structures.h"
#include "EadResultAssignManager.h"
#include "NextSteps.h"
#include "PlanList.h"
#include "StatusCodes.h"
#include "StreamList.h"
#include "YearList.h"

#include <QPlainTextEdit>
#include <QStringList>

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

    struct Shown {
        std::string box, status;
    };
    // The row of the plan and year in the computation window's table (plan and year columns given).
    static int rowOf(Table& table, const std::string& plan, const std::string& year, int planColumn, int yearColumn)
    {
        for (int row = 0; row < table.GetRowCount(); ++row)
            if (table.FindCellText(row, planColumn).toStdString() == plan &&
                table.FindCellText(row, yearColumn).toStdString() == year)
                return row;
        return -1;
    }

    // The window's row computed (the row of the plan and year where row is below 0): what its box
    // and its status window show (the equivalent window has no status window).
    Shown computeInWindow(Window which, int row, const std::string& plan = {}, const std::string& year = {})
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
        if (row < 0 && which == Window::ExpectedAnnualDamage)
            row = rowOf(table, plan, year, EvalPlansByYearDialog::kPlan, EvalPlansByYearDialog::kYear);
        if (row < 0 && which == Window::StageDamage)
            row = rowOf(table, plan, year, CompAggregateStageDialog::kPlan, CompAggregateStageDialog::kYear);
        EXPECT_GE(row, 0) << plan << " " << year;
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
                                     "code of your own in place of CODE (each must differ, in more than letter case, "
                                     "from the codes the file gives the other names of its kind), the longest plan, "
                                     "year and reach codes together 32 characters at most. Then run wspget STUDY "
                                     "Without 2025 (it reads nameCodes.txt";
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
    // The owner's function is out of date, and no key of another plan or year uses it: computed
    // again in place, it keeps the name the line gives.
    const std::string shareTail = " first (the function \"AggDF00000000013\" of plan Without, year 2025, reach Lower, "
                                  "category Residential is out of date; computed again it keeps its name), then assign "
                                  "\"AggDF00000000013\" at plan Levee, year 2025, reach Lower, category Residential (";
    const auto stationMoved = [] {
        builtFunctionAtMovedStation("Without", "2025", "Bear Creek", "Lower", "Built lower", 3000.0);
    };
    // A function built at Lower shared at Upper, Lower deleted (the question answered Ok), then the
    // profile set it was built from stored again.
    const auto builtForAReachDeleted = [this] {
        storeAsBuilt("Without", "2025", "Bear Creek", "Upper", "Built lower",
                     ProfileBuildNote::forProfileSetAt("Without", "2025", "Bear Creek", "Lower"));
        Study& study = *getStudy();
        DamageReachList& reaches = *study.mp_damageReachList;
        ASSERT_EQ(reaches.seekId(reaches.findIdByNameInStream(study.mp_streamList->findIdByName("Bear Creek"), "Lower")),
                  0);
        notices.queueAnswers({kit::kAnswerOk});
        ASSERT_EQ(reaches.deleteCurrent(), 0);
        Wsp set;
        ASSERT_EQ(study.mp_theWspAssignedManager->readAssignedByNames(set, "Without", "2025", "Bear Creek", "", ""), 0);
        ASSERT_EQ(study.mp_theWspAssignedManager->saveAssignedByNames(set, "Without", "2025", "Bear Creek", ""), 0);
    };
    const std::string gone = "a reach the study no longer holds (the reach of stream Bear Creek at index station 2500 "
                             "was deleted)";
    // Both audiences: what no run builds again, the run that builds at Upper in its place, and the
    // codes that run needs first.
    const std::string goneStep =
        "No wspget run builds \"Built lower\" again: it was built for " + gone + ". wspget of plan Without, year 2025 "
        "builds a frequency function of its own at reach Upper in its place. wspget finds no nameCodes.txt and stores "
        "no function without the codes of the plan, the year and the reach: write the lines \"PLAN,Without,CODE\", "
        "\"YEAR,2025,CODE\", \"REACH,Middle,CODE\" and \"REACH,Upper,CODE\" into ";
    const std::string goneCheck = "The frequency function \"Built lower\" of the plan Without, year 2025, reach Upper "
                                  "is out of date: wspget built it for " + gone + " from the profile set of plan "
                                  "Without, year 2025, stream Bear Creek, and a profile set was stored, assigned or "
                                  "removed there since.";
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
        {"a frequency function built for a reach since deleted", builtForAReachDeleted, "eadrun",
         {"Without", "2025", "0"}, kStatusProbabilityFunctionErrors, goneStep, Window::ExpectedAnnualDamage,
         kWithout2025, goneStep, true, goneCheck},
        {"the same met by the stage-damage computation", builtForAReachDeleted, "stagedmg", {"Without", "2025"}, 48,
         goneStep, Window::StageDamage, kWithout2025, goneStep, false, goneCheck},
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

// The keyword records of an analytical frequency function "LowNoYrs" of Without 2025 at reach Lower
// with the record length given.
std::string lowerWithoutRecordLength(const std::string& years)
{
    return "Freq_Name\tPlan\tYear\tStream\tReach\tYrs\tFFtype\tDataType\tUncertType\n"
           "LowNoYrs\tWithout\t2025\tBear Creek\tLower\t" + years + "\tL\tQ\t-1\n\tLP3\t3.3\t0.25\t-0.1\n";
}

// A reach nothing gives its stages stops the stage-damage computation (45), and a reach without a
// frequency or stage-discharge function stops the expected-annual-damage computation (87, 88):
// after the computation's own lines, one line names the reach and tells, for each source of its
// stages, whether it is missing or there and not usable (and why), then the step that makes one.
// Both programs give the same line, and each window the same in its own words. A reach beyond the
// profiles' cross-sections is given stages by them, as the computations read them: the stage-damage
// computation goes on, and the line tells how the set serves the reach.
TEST_F(NextStepLinesTest, AReachWithoutASourceOfItsStagesIsNamedWithWhatItHasOfEachAndTheStep)
{
    struct Run {
        std::string program;
        std::vector<std::string> arguments;  // after the study
        int code;
        bool step = true;                    // ends with the line
    };
    struct Case {
        const char* what;
        std::function<void()> make;  // in the open study
        std::string plan, year;
        std::vector<Run> runs;
        std::string sources;         // the line's head, the same for every program and window
        std::vector<std::string> console, window;  // pieces of the step ("STUDY" for the study)
        std::string import = {};     // imported into the study first
    };
    const auto withoutRatingOrProfiles = [] {
        Study& study = *getStudy();
        ASSERT_EQ(study.mp_theRatingCurveAssignedManager->unassignByNames("Without", "2025", "Bear Creek", "Lower"), 0);
        removeProfiles(study, "Without", "2025", "Bear Creek");
    };
    const std::string assignConsole =
        "Assign a profile set to stream Bear Creek for plan Dredge, year 2025 (the set's WSP_Name, WSP_Probability "
        "and WSP_Station records, or a WSP_Name record with ASSIGN in its Type for a set the study holds, through "
        "econload STUDY 1 FILE; or Hydrology > Water Surface Profiles in the window program).";
    const std::string ownFunctionsConsole =
        "Or, in place of wspget, store a frequency function of stages, or one of discharges with a stage-discharge "
        "function, at reach Lower for plan Dredge, year 2025 (Freq_Name and Rate_Name records through econload STUDY "
        "1 FILE, or Hydrology > Exceedance Probability Functions and Hydrology > Stage-Discharge Functions in the "
        "window program), then run stagedmg STUDY Dredge 2025 1 0.";
    const std::vector<Case> cases = {
        {"a new plan with nothing at the year",
         [] {
             Plan plan;
             ASSERT_EQ(plan.setName("Dredge"), 0);
             ASSERT_EQ(getStudy()->mp_planList->append(plan), 0);
         },
         "Dredge", "2025",
         {{"stagedmg", {"Dredge", "2025"}, 45}, {"eadrun", {"Dredge", "2025", "0"}, kStatusProbabilityFunctionErrors}},
         "Reach Lower of stream Bear Creek, plan Dredge, year 2025: no frequency function is assigned; no "
         "stage-discharge function is assigned; no profile set is assigned to stream Bear Creek. ",
         {assignConsole, "Then run wspget STUDY Dredge 2025 (it reads nameCodes.txt", ownFunctionsConsole},
         {"Assign a profile set to stream Bear Creek for plan Dredge, year 2025 (Hydrology > Water Surface "
          "Profiles). ",
          "quit the window program (File > Quit), run wspget STUDY Dredge 2025 (",
          "Or, in place of wspget, store a frequency function of stages, or one of discharges with a stage-discharge "
          "function, at reach Lower for plan Dredge, year 2025 (Hydrology > Exceedance Probability Functions and "
          "Hydrology > Stage-Discharge Functions), then compute the stage-damage functions in Economics > Compute "
          "Stage-Damage Functions for plan Dredge, year 2025."}},
        {"a frequency function of discharges, no stage-discharge function or profile set",
         withoutRatingOrProfiles, "Without", "2025",
         {{"stagedmg", {"Without", "2025"}, 45}, {"eadrun", {"Without", "2025", "0"}, kStatusRatingCurveErrors}},
         "Reach Lower of stream Bear Creek, plan Without, year 2025: the frequency function \"Lower 2025\" gives "
         "discharges, which need a stage-discharge function; no stage-discharge function is assigned; no profile set "
         "is assigned to stream Bear Creek. ",
         {"Or, in place of wspget, store a stage-discharge function at reach Lower for plan Without, year 2025 (a "
          "Rate_Name record through econload STUDY 1 FILE, or Hydrology > Stage-Discharge Functions in the window "
          "program), then run stagedmg STUDY Without 2025 1 0."},
         {"Or, in place of wspget, store a stage-discharge function at reach Lower for plan Without, year 2025 "
          "(Hydrology > Stage-Discharge Functions), then compute the stage-damage functions in Economics > Compute "
          "Stage-Damage Functions for plan Without, year 2025."}},
        // The expected-annual-damage computation names the function it cannot use (the next test).
        {"a frequency function that cannot be computed, no stage-discharge function or profile set",
         withoutRatingOrProfiles, "Without", "2025",
         {{"stagedmg", {"Without", "2025"}, 45},
          {"eadrun", {"Without", "2025", "0"}, kStatusProbabilityFunctionErrors, false}},
         "Reach Lower of stream Bear Creek, plan Without, year 2025: the frequency function \"LowNoYrs\" is assigned "
         "but cannot be computed: it lacks its record length (Yrs is empty or 0), which an analytical curve needs, of "
         "2 years or more, for its confidence limits; no stage-discharge function is assigned; no profile set is "
         "assigned to stream Bear Creek. ",
         {"Then run wspget STUDY Without 2025 (it reads nameCodes.txt"},
         {"quit the window program (File > Quit), run wspget STUDY Without 2025 ("},
         lowerWithoutRecordLength("0")},
        {"a reach beyond the cross-sections of its stream's profile set, without functions",
         [] {
             DamageReach reach;
             ASSERT_EQ(reach.setName("Extra"), 0);
             ASSERT_EQ(reach.setStreamByName("Bear Creek"), 0);
             reach.setBank(2);
             ASSERT_EQ(reach.setStation(DamageReach::kBeginning, 15000.0), 0);
             ASSERT_EQ(reach.setStation(DamageReach::kIndex, 15500.0), 0);
             ASSERT_EQ(reach.setStation(DamageReach::kEnding, 16000.0), 0);
             ASSERT_EQ(getStudy()->mp_damageReachList->append(reach), 0);
         },
         "Without", "2025",
         {{"stagedmg", {"Without", "2025"}, 0, false}, {"eadrun", {"Without", "2025", "0"}, kStatusProbabilityFunctionErrors}},
         "Reach Extra of stream Bear Creek, plan Without, year 2025: no frequency function is assigned; no "
         "stage-discharge function is assigned; the profile set \"Bear Creek profiles\" of stream Bear Creek gives "
         "stages at the index station 15500 of the reach only as those of its nearest cross-section, for its "
         "cross-sections run from station 0 to 15000. ",
         {"Then run wspget STUDY Without 2025 (it reads nameCodes.txt"},
         {"quit the window program (File > Quit), run wspget STUDY Without 2025 ("}},
    };
    int copy = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto named = [](std::string line, const std::string& study) {
            for (std::size_t at = line.find("STUDY"); at != std::string::npos; at = line.find("STUDY", at + 1))
                line.replace(at, 5, study);
            return line;
        };
        const fs::path folder = copyDemo(DemoStudies::Computed, "Sources" + std::to_string(++copy));
        if (!c.import.empty()) importInto(folder, c.import);
        openStudy(folder);
        c.make();
        closeStudy();
        // The console programs, the line after the computation's own.
        const std::string console = commandLine({folder.string()});
        for (const Run& run : c.runs) {
            SCOPED_TRACE(run.program);
            std::vector<std::string> arguments = {folder.string()};
            arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
            std::string printed;
            EXPECT_EQ(runProgramInFolder(studies.path(), run.program, arguments, &printed), run.code) << printed;
            const std::size_t head = printed.find("\n" + c.sources);
            if (!run.step) {
                EXPECT_EQ(head, std::string::npos) << printed;
                continue;
            }
            ASSERT_NE(head, std::string::npos) << c.sources << "\nin\n" << printed;
            const std::string line = printed.substr(head + 1, printed.find('\n', head + 1) - head - 1);
            for (const std::string& piece : c.console)
                EXPECT_NE(line.find(named(piece, console)), std::string::npos) << named(piece, console) << "\nin\n"
                                                                               << line;
            EXPECT_LT(run.program == "stagedmg" ? printed.find("Computations cannot proceed.") : printed.find("Problem:"),
                      head);
        }
        // The windows, with the study as the window names it.
        openStudy(folder);
        const std::string window = commandLine({getStudy()->getDirectory()});
        for (const Window which : {Window::StageDamage, Window::ExpectedAnnualDamage}) {
            const bool stageDamage = which == Window::StageDamage;
            SCOPED_TRACE(stageDamage ? "stage-damage window" : "expected-annual-damage window");
            const int noticesBefore = notices.count();
            const Shown shown = computeInWindow(which, -1, c.plan, c.year);
            // The stage-damage window tells its rows in its status window, the other in its box too.
            const std::string& told = stageDamage ? shown.status : shown.box;
            if (!c.runs[stageDamage ? 0 : 1].step) {
                EXPECT_EQ(told.find(c.sources), std::string::npos) << told;
                continue;
            }
            if (!stageDamage) {
                EXPECT_GT(notices.count(), noticesBefore);
            }
            EXPECT_NE(told.find(c.sources), std::string::npos) << c.sources << "\nin\n" << told;
            for (const std::string& piece : c.window)
                EXPECT_NE(told.find(named(piece, window)), std::string::npos) << named(piece, window) << "\nin\n"
                                                                              << told;
        }
        closeStudy();
    }
}

// An analytical frequency function whose record length is empty, 0 or 1 stops the
// expected-annual-damage computation (87), and its line names the record length the function
// needs, in the words of the import that told it; the window's box gives the same line.
TEST_F(NextStepLinesTest, AnAnalyticalFunctionWithoutARecordLengthOfTwoYearsIsNamedWithIt)
{
    const std::string lacks = "it lacks its record length (Yrs is empty or 0), which an analytical curve needs, of 2 "
                              "years or more, for its confidence limits";
    const struct {
        const char* years;
        std::string why;
    } cases[] = {{"", lacks}, {"0", lacks},
                 {"1", "its record length (Yrs) is 1, and an analytical curve needs one of 2 years or more for its "
                       "confidence limits"}};
    int copy = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("Yrs \"") + c.years + "\"");
        const fs::path folder = copyDemo(DemoStudies::Computed, "Years" + std::to_string(++copy));
        importInto(folder, lowerWithoutRecordLength(c.years));
        const std::string line = "The frequency function \"LowNoYrs\" of the plan Without, year 2025, reach Lower "
                                 "cannot be computed: " + c.why + ".";
        std::string printed;
        EXPECT_EQ(runProgramInFolder(studies.path(), "eadrun", {folder.string(), "Without", "2025", "0"}, &printed),
                  kStatusProbabilityFunctionErrors)
            << printed;
        EXPECT_NE(printed.find("\n" + line + "\n"), std::string::npos) << line << "\nin\n" << printed;

        openStudy(folder);
        const Shown shown = computeInWindow(Window::ExpectedAnnualDamage, 0);
        EXPECT_NE(shown.box.find("\n\n" + line), std::string::npos) << line << "\nin\n" << shown.box;
        closeStudy();
    }
}

// The name in double quotes that ends where the words begin in the text; empty when the text
// lacks them.
std::string nameBefore(const std::string& text, const std::string& words)
{
    const std::size_t at = text.find("\"" + words);
    if (at == std::string::npos || at == 0) return {};
    const std::size_t open = text.rfind('"', at - 1);
    return open == std::string::npos ? std::string() : text.substr(open + 1, at - open - 1);
}

// The words between `from` and `to` (the end of the text where `to` is empty) in the text, after
// the first `from`; empty when either is missing.
std::string between(const std::string& text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    if (at == std::string::npos) return {};
    const std::size_t end = to.empty() ? text.size() : text.find(to, at + from.size());
    return end == std::string::npos ? std::string() : text.substr(at + from.size(), end - at - from.size());
}

// The window's line for the Levee plan's first year, whose stage-damage functions are out of date,
// with a typed function and two shares of the Without plan's functions (one at a key of the same
// reach and category, one at a key of another reach), checked against what the window offers and
// followed there: the road to keep the typed function goes through econload's export, for the
// export window writes no stage-damage function; the share of the same reach and category is
// taken over again in the stage-damage editor, whose chooser offers the function the line names,
// and the share at the other reach, which the chooser does not offer, is assigned again by the
// SD_Name record the line describes, imported with File > Import Study Data.
TEST_F(NextStepLinesTest, TheWindowsStepsNameRoadsTheWindowOffers)
{
    const fs::path folder = copyDemo(DemoStudies::Computed, "Roads");
    const std::string stream = "Bear Creek";
    openStudy(folder);
    {
        AggDamgFuncAssignManager& functions = *getStudy()->mp_theAggDamageAssignedManager;
        AggregateDamageFunction typed;
        ASSERT_EQ(functions.readAssignedByNames(typed, "Levee", "2025", stream, "Middle", "Residential"), 0);
        ASSERT_EQ(typed.setName("Middle typed"), 0);
        ASSERT_EQ(functions.storeAndAssignByNames(typed, "Levee", "2025", stream, "Middle", "Residential"), 0);
        for (const char* reach : {"Lower", "Upper"}) {
            const char* category = std::string(reach) == "Lower" ? "Residential" : "Commercial";
            AggregateDamageFunction owner;
            ASSERT_EQ(functions.readAssignedByNames(owner, "Without", "2025", stream, "Lower", category), 0);
            ASSERT_EQ(functions.assignByNames(owner.getName(), "Levee", "2025", stream, reach, category), 0);
        }
        storeRatingAgain("Levee", "2025", stream, "Lower");
    }
    const std::string box = computeInWindow(Window::ExpectedAnnualDamage, -1, "Levee", "2025").box;
    const std::string study = commandLine({getStudy()->getDirectory()});
    ASSERT_NE(box.find("The stage-damage functions of plan Levee, year 2025 are missing or out of date"),
              std::string::npos)
        << box;

    // The typed function: kept through econload's export, which runs while the window program
    // lets go of the study.
    EXPECT_NE(box.find("(\"Middle typed\"): to keep one, quit the window program (File > Quit) beforehand, run econload " +
                       study + " 0 FILE (the window program's File > Export Study Data writes no stage-damage "
                       "functions), start the window program again and open the study, compute, then import with File "
                       "> Import Study Data only that function's records"),
              std::string::npos)
        << box;
    closeStudy();
    const fs::path consoleFile = studies.path() / "console.txt";
    ASSERT_EQ(runConsole(studies.path(), "econload", {folder.string(), "0", consoleFile.string()}), 0);
    // Its key record line, its header line and its row lines.
    const std::string exported = readAll(consoleFile);
    const std::size_t header = exported.find("\nMiddle typed\t");
    ASSERT_NE(header, std::string::npos) << "econload's export holds no typed function";
    const std::size_t keyLine = exported.rfind("\nSD_Name\t", header);
    ASSERT_NE(keyLine, std::string::npos);
    std::size_t end = exported.find('\n', header + 1);
    while (end != std::string::npos && end + 1 < exported.size() && exported[end + 1] == '\t')
        end = exported.find('\n', end + 1);
    const std::string records = exported.substr(keyLine + 1, exported.find('\n', keyLine + 1) - keyLine) +
                          exported.substr(header + 1, end - header);
    openStudy(folder);

    // The shares: the line's step for each, and its way to assign.
    const std::string lower = between(box, "at reach Lower, category Residential, computed for ", "; \"");
    const std::string upper = between(box, "at reach Upper, category Commercial, computed for ", "");
    ASSERT_NE(lower, "") << box;
    ASSERT_NE(upper, "") << box;
    const std::string lowerName = nameBefore(box, " at reach Lower, category Residential, computed for");
    const std::string upperName = nameBefore(box, " at reach Upper, category Commercial, computed for");
    EXPECT_NE(lower.find("then assign \"" + lowerName + "\" at plan Levee, year 2025, reach Lower, category "
                         "Residential (Take Over in Economics > Stage-Damage Functions)"),
              std::string::npos)
        << lower;
    EXPECT_NE(upper.find("assign \"" + upperName + "\" at plan Levee, year 2025, reach Upper, category Commercial (an "
                         "SD_Name record that names it with "),
              std::string::npos)
        << upper;
    EXPECT_EQ(upper.find("Take Over"), std::string::npos) << upper;

    // Followed in the window: the stage-damage computations the line names, in its order.
    computeInWindow(Window::StageDamage, -1, "Levee", "2025");
    computeInWindow(Window::StageDamage, -1, "Without", "2025");
    auto* editor = openFromMain<StageDamageDefineDialog>("DefineStageDamageCmd", "StageDamageDefine");
    ASSERT_NE(editor, nullptr);
    const auto choose = [editor, &stream](const char* reach, const char* category) {
        using Level = FunctionEditorDialog;
        editor->GetList(Level::kPlanLevel)->SelectValueByText("Levee");
        editor->GetList(Level::kYearLevel)->SelectValueByText("2025");
        editor->GetList(Level::kStreamLevel)->SelectValueByText(QString::fromStdString(stream));
        editor->GetList(Level::kReachLevel)->SelectValueByText(reach);
        editor->GetList(Level::kCategoryLevel)->SelectValueByText(category);
    };
    // What Take Over's chooser offers at the key, the name taken over where it offers it.
    const auto takeOver = [editor](const std::string& name) {
        QStringList offered;
        whenModalOf<SDCopyConfirm>([&offered, &name](SDCopyConfirm* chooser) {
            ASSERT_NE(chooser, nullptr) << "no copy chooser";
            Table& table = *chooser->GetTable();
            for (int row = 0; row < table.GetRowCount(); ++row) offered << table.GetCellText(row, 0);
            const int row = static_cast<int>(offered.indexOf(QString::fromStdString(name)));
            if (row < 0) return chooser->Answer(kit::kAnswerCancel);
            table.GetCellView()->selectRow(row);
            chooser->Answer(kit::kAnswerOk);
        });
        editor->IssueCommand("CopyFunc");
        if (offered.contains(QString::fromStdString(name))) editor->IssueCommand("Add");
        return offered;
    };
    choose("Lower", "Residential");
    EXPECT_TRUE(takeOver(lowerName).contains(QString::fromStdString(lowerName)));
    choose("Upper", "Commercial");
    const QStringList offeredUpper = takeOver(upperName);
    EXPECT_FALSE(offeredUpper.contains(QString::fromStdString(upperName))) << offeredUpper.join(", ").toStdString();
    editor->Close();

    // The record the line describes, every name taken from it, through the import window.
    const std::string with = between(upper, "an SD_Name record that names it with ", " and ASSIGN as its Desc");
    const std::string record = "SD_Name\t\tPlan\t\tYear\t\tStream\t\tReach\t\tCategory\t\tDesc\t\t\n" + upperName +
                               "\t\t" + between(with, "plan ", ", year") + "\t\t" + between(with, "year ", ", stream") +
                               "\t\t" + between(with, "stream ", ", reach") + "\t\t" +
                               between(with, "reach ", ", category") + "\t\t" +
                               with.substr(with.find("category ") + 9) + "\t\tASSIGN\t\t\n";
    EXPECT_NE(upper.find("imported with File > Import Study Data)"), std::string::npos) << upper;
    const fs::path file = studies.path() / "share.txt";
    writeFile(file, records + record);
    ImportDataDialog* importer = openFromMain<ImportDataDialog>("importData", "ImportData");
    ASSERT_NE(importer, nullptr);
    importer->ImportFile(QString::fromStdString(file.string()));

    AggDamgFuncAssignManager& functions = *getStudy()->mp_theAggDamageAssignedManager;
    for (const auto& [reach, category, name] :
         {std::tuple<const char*, const char*, std::string>{"Lower", "Residential", lowerName},
          {"Middle", "Residential", "Middle typed"},
          {"Upper", "Commercial", upperName}}) {
        AggregateDamageFunction held;
        EXPECT_EQ(functions.readAssignedByNames(held, "Levee", "2025", stream, reach, category), 0);
        EXPECT_EQ(trimmedTrailingBlanks(held.getName()), name) << reach;
    }

    // The export window offers no road to keep it: it writes no stage-damage function.
    ExportDataDialog* exporter = openFromMain<ExportDataDialog>("exportData", "ExportData");
    ASSERT_NE(exporter, nullptr);
    exporter->IssueCommand("SelectAll");
    const fs::path windowFile = studies.path() / "window.txt";
    whenModalOf<kit::FileChooserDialog>([&windowFile](kit::FileChooserDialog* chooser) {
        ASSERT_NE(chooser, nullptr) << "no chooser";
        typeFileName(chooser, QString::fromStdString(windowFile.string()));
        chooser->accept();
    });
    exporter->IssueCommand("Export");
    const std::string windowExport = readAll(windowFile);
    EXPECT_GT(windowExport.size(), 1000u);
    EXPECT_EQ(windowExport.find("SD_Name"), std::string::npos);
    EXPECT_EQ(windowExport.find("Middle typed"), std::string::npos);

    // The road stays open once the window has stored its export's choices: econload's export
    // still writes the stage-damage functions, the typed one among them.
    closeStudy();
    const fs::path againFile = studies.path() / "again.txt";
    ASSERT_EQ(runConsole(studies.path(), "econload", {folder.string(), "0", againFile.string()}), 0);
    const std::string again = readAll(againFile);
    EXPECT_NE(again.find("\nMiddle typed\t"), std::string::npos) << "econload's export after the window's holds no typed function";
    EXPECT_EQ(again.rfind("Plan_Name\t", 0), 0u);
}

}  // namespace
