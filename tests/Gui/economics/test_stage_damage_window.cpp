// The stage-damage computation window on the demo study: its plan x year table (done marks,
// switches, selection rule), a run with its status window (the outcome of a row, a failure with its
// code's text, a Cancel in the second of three rows, input held off), and the status window's
// silence outside a run.

#include "computed_study_fixture.h"
#include "out_of_date_inputs.h"
#include "rejected_structures.h"

#include "CompAggregateStageDialog.h"
#include "ComputationWindows.h"
#include "PlanYearTable.h"

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "DamageCategoryList.h"
#include "DamageReachList.h"
#include "EconCalcParameters.h"
#include "Study.h"
#include "HostServices.h"
#include "PlanList.h"
#include "StreamList.h"
#include "YearList.h"

#include <QDateTime>
#include <QPlainTextEdit>

using namespace testsupport;

namespace {

// The values are row indices of the plan x year table, which lists the years within a plan:
// Without 2025 is row 0, Levee 2025 is row 2. They also index the vectors that column() returns,
// so a change of the table's order must be made here too.
enum Row { kWithout2025 = 0, kWithout2075, kLevee2025, kLevee2075 };

// The helpers here are static where they need no window: they reach the open study through
// getStudy(), so a study must be open before invalidate() or storedAndValid() is called.
class StageDamageWindowTest : public ComputedStudyTest {
protected:
    // The window is opened through the main window's command. The result can be null, so the tests
    // check it with ASSERT_NE before they use it.
    CompAggregateStageDialog* openWindow()
    {
        return openFromMain<CompAggregateStageDialog>("MD_economicstageCompute", "CompAggregateStage");
    }

    static QString statusText()
    {
        // Without a status window the text is empty, so a callback that polls for a line during a
        // run can call this before the window exists and simply find nothing.
        AggDamStatusDialog* status = CompAggregateStageDialog::StatusWindow();
        return status ? status->FindItem<QPlainTextEdit>("Text")->toPlainText() : QString();
    }

    // Every function of the plan, year and reach marked not valid.
    static void invalidate(const char* plan, const char* year, const char* reachName)
    {
        // An ASSERT that fails here returns from this helper alone; the calling test goes on with
        // the functions partly marked.
        Study& study = *getStudy();
        DamageReach reach;
        ASSERT_EQ(study.mp_damageReachList->readByName(reachName, reach), 0);
        const int planId = study.mp_planList->findIdByName(plan);
        const int yearId = study.mp_yearList->findIdByName(year);
        for (int category : study.mp_damageCategoryList->getIdArray()) {
            // Ids that are not positive are skipped, since the array can be walked without
            // assuming that each entry names a category.
            if (category > 0) {
                // The leading 0 is the validity to set. The plan, year, stream, reach and category
                // that follow pick one function, so the loop marks one function per category and
                // leaves the other reaches as they were.
                ASSERT_EQ(study.mp_theAggDamageAssignedManager->setValidityAt(0, planId, yearId, reach.getStreamId(),
                                                                              reach.getId(), category),
                          0);
            }
        }
    }

    // Whether every reach of the plan and year has a valid function of every category.
    static bool storedAndValid(const char* plan, const char* year)
    {
        // The result is a code, not a flag: 1 alone counts as stored and valid, and any other
        // value is taken as false.
        return getStudy()->mp_theAggDamageAssignedManager->checkName(plan, year) == 1;
    }
};

// Checks the table as it opens on a study whose functions are stored, before a cell is clicked.
TEST_F(StageDamageWindowTest, EveryPlanWithEveryYearShowsItsSwitchesAndTheStateOfItsFunctions)
{
    openDemo(DemoStudies::Staged);
    CompAggregateStageDialog* window = openWindow();
    ASSERT_NE(window, nullptr);
    Table& table = *window->GetTable();
    ASSERT_EQ(table.GetRowCount(), 4);
    EXPECT_EQ(column(table, CompAggregateStageDialog::kPlan),
              (std::vector<QString>{"Without", "Without", "Levee", "Levee"}));
    EXPECT_EQ(column(table, CompAggregateStageDialog::kYear), (std::vector<QString>{"2025", "2075", "2025", "2075"}));
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(table.FindCellText(row, CompAggregateStageDialog::kDone), "True") << row;
        // The date depends on when the study was computed, so the test asks just that there is
        // one.
        EXPECT_FALSE(table.FindCellText(row, CompAggregateStageDialog::kDate).isEmpty()) << row;
        // stagedmg stored "use risk" and nothing else.
        EXPECT_EQ(table.FindCellText(row, CompAggregateStageDialog::kUseRisk), "True") << row;
        EXPECT_EQ(table.FindCellText(row, CompAggregateStageDialog::kUseReachNames), "False") << row;
        EXPECT_EQ(table.FindCellText(row, CompAggregateStageDialog::kUseReferenceFlood), "False") << row;
    }
    // The text compared is 14 characters long, with the space after "levee" included; the rest of
    // the description is left open.
    EXPECT_EQ(table.FindCellText(kLevee2025, CompAggregateStageDialog::kDescription).left(14), "Earthen levee ");
    // No row is selected yet, and Compute needs at least one.
    EXPECT_FALSE(window->IsCommandEnabled("ComputeCmd"));
}

TEST_F(StageDamageWindowTest, ThePlanYearAndOtherCellsSelectTheirRowTheSwitchesDoNot)
{
    openDemo(DemoStudies::Staged);
    CompAggregateStageDialog* window = openWindow();
    ASSERT_NE(window, nullptr);
    Table& table = *window->GetTable();
    // Builds the expected selection for full rows of eight columns, 0 to 7. Rows 0 and 2, for
    // example, give 16 cells, the three switch columns among them.
    auto wholeRows = [](std::initializer_list<int> rows) {
        std::set<std::pair<int, int>> cells;
        for (int row : rows)
            for (int c = 0; c < 8; ++c) cells.insert({row, c});
        return cells;
    };
    // In the clicks, the second number is the column: 1 is the plan, 2 the year, 3 and 5 switches,
    // 6 the description and 7 the date.
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> clicks;  // the first plain, the others with Ctrl
        std::set<std::pair<int, int>> selected;
        bool compute;
    };
    // The expected sets differ in size: a click on a plan, year, description or date cell gives
    // the eight cells of its row, a click on a switch gives that one cell. Compute follows the
    // rows, so a selected switch cell leaves it disabled.
    const std::vector<Case> cases = {
        {"a plan cell: its row, switches too", {{kWithout2075, 1}}, wholeRows({kWithout2075}), true},
        {"the date cell", {{kLevee2075, 7}}, wholeRows({kLevee2075}), true},
        {"a switch alone", {{kWithout2075, 3}}, {{kWithout2075, 3}}, false},
        {"the reference-flood switch alone", {{kLevee2025, 5}}, {{kLevee2025, 5}}, false},
        {"a description and a year", {{kWithout2025, 6}, {kLevee2025, 2}}, wholeRows({kWithout2025, kLevee2025}), true},
    };
    for (const Case& c : cases) {
        // The cases share one window. Without this, a selection left by the case before could hide
        // a click that selects nothing.
        table.GetCellView()->clearSelection();
        bool first = true;
        // The last case, traced: the plain click on the description of row 0 selects that row,
        // then the Ctrl click on the year of row 2 adds its row, which makes 16 cells and enables
        // Compute.
        for (auto [row, column] : c.clicks) {
            clickCell(table, row, column, first ? Qt::NoModifier : Qt::ControlModifier);
            first = false;
        }
        EXPECT_EQ(selectedCells(table), c.selected) << c.what;
        EXPECT_EQ(window->IsCommandEnabled("ComputeCmd"), c.compute) << c.what;
    }
    // The last click case ended with two rows selected, so the command has to add the other two to
    // reach the 32 cells expected.
    window->IssueCommand("SelectAllCmd");
    EXPECT_EQ(selectedCells(table), wholeRows({0, 1, 2, 3}));
    EXPECT_TRUE(window->IsCommandEnabled("ComputeCmd"));
}

// The done mark is worked out when the window opens, so each case first brings a study into its
// state and then opens the window on it.
TEST_F(StageDamageWindowTest, ARowIsDoneWhileEveryReachOfEveryStreamHasAValidCurrentFunctionOfEveryCategory)
{
    // The study is held as a function, so a case's folder is made when its turn comes and not
    // while the table of cases is built.
    struct Case {
        const char* what;
        std::function<fs::path()> study;        // made, not opened
        std::function<void()> afterOpen;        // a change made in the open study
        std::vector<QString> done;              // column 0, rows in table order
        bool dates;                             // whether the done rows show a date
    };
    const std::vector<Case> cases = {
        {"every function stored", [this] { return copyDemo(DemoStudies::Staged, "AllStored"); }, [] {},
         {"True", "True", "True", "True"}, true},
        {"one reach without functions",
         [this] {
             // The added reach has no function at any plan or year, so one reach is enough to turn
             // the four rows to False.
             const fs::path study = copyDemo(DemoStudies::Staged, "ExtraReach");
             importInto(study, kExtraReach);
             return study;
         },
         [] {}, {"False", "False", "False", "False"}, false},
        {"one function marked not valid", [this] { return copyDemo(DemoStudies::Staged, "Invalid"); },
         [] { invalidate("Without", "2075", "Middle"); }, {"True", "False", "True", "True"}, true},
        // Public is the first category in neither the table's order nor the names' order.
        {"Public's price factor changed, which marks its functions at every plan and year",
         [this] { return copyDemo(DemoStudies::Staged, "PublicFactor"); },
         [] {
             // The change goes through the list's replace(), as an edit of the category would.
             // Setting the factor on the local copy alone would leave the stored functions
             // untouched.
             DamageCategoryList& categories = *getStudy()->mp_damageCategoryList;
             DamageCategory pub;
             ASSERT_EQ(categories.readByName("Public", pub), 0);
             ASSERT_EQ(pub.setPriceFactor(2.0), 0);
             ASSERT_EQ(categories.replace(pub), 0);
         },
         {"False", "False", "False", "False"}, false},
        {"Public's function at one reach valid but out of date",
         [this] { return copyDemo(DemoStudies::Staged, "PublicOutOfDate"); },
         [] {
             // Validity is left alone here and only the out-of-date flag is set, so this case
             // fails if the mark looks at validity without also asking whether the function is
             // current.
             Study& study = *getStudy();
             DamageReach middle;
             ASSERT_EQ(study.mp_damageReachList->readByName("Middle", middle), 0);
             ASSERT_EQ(study.mp_theAggDamageAssignedManager->setOutOfDateAt(
                           1, study.mp_planList->findIdByName("Without"), study.mp_yearList->findIdByName("2075"),
                           middle.getStreamId(), middle.getId(), study.mp_damageCategoryList->findIdByName("Public")),
                       0);
         },
         {"True", "False", "True", "True"}, true},
        {"a stream filter another window left on a stream without reaches",
         [this] {
             // The imported stream has no reaches. If the window counted reaches through the
             // filter, it would find none to check and would show Without 2075 as done, although
             // the Middle reach has functions marked not valid.
             const fs::path study = copyDemo(DemoStudies::Staged, "Filtered");
             importInto(study, kDryRun);
             return study;
         },
         [] {
             invalidate("Without", "2075", "Middle");
             Study& study = *getStudy();
             // The filter is set after the functions are marked, and just before the window opens,
             // as if another window had left it there.
             ASSERT_EQ(study.mp_damageReachList->setStreamFilter(study.mp_streamList->findIdByName("Dry Run")), 0);
         },
         {"True", "False", "True", "True"}, true},
        {"no damage category (and no reach)",
         [this] { return makeStudyFrom("Bare", kPlansAndYears); }, [] {}, {"False", "False", "False", "False"}, false},
        {"no damage reach", [this] { return makeStudyFrom("NoReach", std::string(kPlansAndYears) + kOneCategory); },
         [] {}, {"True", "True", "True", "True"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path study = c.study();
        openStudy(study);
        c.afterOpen();
        // Read after afterOpen(), which may have set a filter, and before the window opens, so
        // that it is the value the window has to give back.
        const int filter = getStudy()->mp_damageReachList->getStreamFilter();
        CompAggregateStageDialog* window = openWindow();
        ASSERT_NE(window, nullptr);
        Table& table = *window->GetTable();
        // The last two cases show the two ways of having nothing to check. Without a category the
        // rows are not done; with a category but no reach nothing is missing, so they are done.
        EXPECT_EQ(column(table, CompAggregateStageDialog::kDone), c.done);
        // A date is expected where the case has dates and the row is done. In the case without a
        // reach the rows are done but have no function to take a date from, so the cell stays
        // empty.
        for (int row = 0; row < table.GetRowCount(); ++row)
            EXPECT_EQ(!table.FindCellText(row, CompAggregateStageDialog::kDate).isEmpty(),
                      c.dates && c.done[static_cast<std::size_t>(row)] == "True")
                << row;
        // The filter of the other window is given back.
        EXPECT_EQ(getStudy()->mp_damageReachList->getStreamFilter(), filter);
        // The loop opens another study next, so the window on this one is closed first.
        window->Close();
    }
}

// Row 1's switches as EconPy.dbf holds them (stagedmg stored "use risk" on, the others off) however
// the table comes to begin an edit on one; Compute then stores what the row shows.
TEST_F(StageDamageWindowTest, EveryOpeningShowsTheStoredSwitchesAndComputeStoresWhatTheRowShows)
{
    using Window = CompAggregateStageDialog;
    const std::vector<QString> on{"True", "True", "True", "True"};
    const std::vector<QString> off{"False", "False", "False", "False"};
    // Gives each variant a study folder of its own, Switches1, Switches2 and so on, so that the
    // switches stored by one Compute cannot reach the next variant.
    int study = 0;
    for (const auto& c : switchEditsNoClickMade<Window>([this] { return openWindow(); }, Window::kPlan, "CloseCmd")) {
        SCOPED_TRACE(c.what);
        openDemo(DemoStudies::Staged, "Switches" + std::to_string(++study));
        // The variant may hand back a window other than the one it was given, so the test goes on
        // with the returned pointer.
        Window* window = c.start(openWindow());
        ASSERT_NE(window, nullptr);
        Table& table = *window->GetTable();
        EXPECT_EQ(column(table, Window::kUseRisk), on);
        EXPECT_EQ(column(table, Window::kUseReachNames), off);
        EXPECT_EQ(column(table, Window::kUseReferenceFlood), off);
        // Comes before the click and the run: an edit that opened with a wrong value could write
        // it into the row, and Compute would then store it.
        expectEditShowsItsCell(table);
        // Compute needs a selected row, and a click on the plan cell selects one without touching
        // a switch.
        clickCell(table, kWithout2025, Window::kPlan);
        window->IssueCommand("ComputeCmd");
        EXPECT_TRUE(statusText().contains("Calculation Successful")) << statusText().toStdString();
        // The start value -1 is neither of the stored values 0 and 1, so a read that fills nothing
        // in cannot pass the checks below.
        int names = -1, reference = -1, risk = -1;
        EXPECT_EQ(getStudy()->getEconCalcParams()->getEconPy()->readByNames("Without", "2025", names, reference, risk),
                  0);
        EXPECT_EQ(risk, 1);
        EXPECT_EQ(names, 0);
        EXPECT_EQ(reference, 0);
        window->IssueCommand("CloseCmd");
        closeStudy();
    }
}

// Three rows are computed in table order and Cancel is pressed in the second, so one run shows a
// row finished, a row interrupted and a row not begun.
TEST_F(StageDamageWindowTest, CancelInTheSecondOfThreeRowsKeepsTheFirstRowsFunctionsAndStoresNothingMore)
{
    openDemo(DemoStudies::Staged);
    CompAggregateStageDialog* window = openWindow();
    ASSERT_NE(window, nullptr);
    Table& table = *window->GetTable();
    const std::vector<QString> marksBefore = column(table, CompAggregateStageDialog::kDone);
    const std::vector<QString> datesBefore = column(table, CompAggregateStageDialog::kDate);
    EXPECT_EQ(marksBefore, (std::vector<QString>{"True", "True", "True", "True"}));
    EXPECT_EQ(CompAggregateStageDialog::StatusWindow(), nullptr);
    // The user turns on "use damage reach names" of Levee 2025, then selects three rows.
    clickCell(table, kLevee2025, CompAggregateStageDialog::kUseReachNames);
    // The plain click starts a new selection, which drops the switch cell clicked before it; the
    // two Ctrl clicks then add their rows. Without 2025 stays unselected and serves as the row
    // that must not change.
    clickCell(table, kWithout2075, CompAggregateStageDialog::kPlan);
    clickCell(table, kLevee2025, CompAggregateStageDialog::kPlan, Qt::ControlModifier);
    clickCell(table, kLevee2075, CompAggregateStageDialog::kYear, Qt::ControlModifier);
    // The selecting clicks must not turn the switch back, since the value stored by the run is
    // checked at the end.
    EXPECT_EQ(table.FindCellText(kLevee2025, CompAggregateStageDialog::kUseReachNames), "True");

    // While the second row runs, the user presses Cancel; the other windows ignore the user.
    bool cancelled = false;
    // Set before the probes begin, so they run once even if the callback is entered again while
    // they are under way.
    bool probed = false;
    // The callback returns false until the status text names Levee 2025, the second selected row.
    // By then Without 2075 is finished, which is what the counts after the run rely on. The line
    // has two spaces before the dash.
    WhileRunning user([&] {
        AggDamStatusDialog* status = CompAggregateStageDialog::StatusWindow();
        if (!status || !statusText().contains("Calculating Plan: Levee  - Year: 2025")) return false;
        if (!probed) {
            probed = true;
            EXPECT_TRUE(status->IsRunning());
            EXPECT_FALSE(status->IsCommandEnabled("CloseCmd"));
            EXPECT_TRUE(status->FindItem("Cancel")->isVisible());
            // During the run the computation window, the status window and the main window are
            // each asked to close. They must stay, and the study with them, as the engine is still
            // working on it.
            QTest::mouseClick(window->FindItem<QAbstractButton>("CloseCmd"), Qt::LeftButton);
            EXPECT_TRUE(window->IsOpen());
            status->close();
            EXPECT_TRUE(status->isVisible());
            main->close();
            EXPECT_NE(getStudy(), nullptr);
            // Without 2025 is the one row outside the selection, so its plan cell would become
            // selected if this click got through.
            QTest::mouseClick(window->FindItem<QAbstractButton>("SelectAllCmd"), Qt::LeftButton);
            EXPECT_FALSE(selectedCells(table).count({kWithout2025, 0}));
        }
        QTest::mouseClick(status->FindItem<QAbstractButton>("Cancel"), Qt::LeftButton);
        cancelled = true;
        return true;
    });
    // The stamps shown name the second of the study's own computation: the run reads a clock set
    // years later, so that the stamp it stores differs.
    const QDateTime runTime(QDate(2041, 5, 6), QTime(7, 8, 9));
    setDateStampClock([runTime] { return runTime; });
    // A shared_ptr runs its deleter even when it holds a null pointer, so this resets the clock
    // when the test ends, also when it ends early. Later tests would otherwise stamp their
    // functions with 2041.
    const std::shared_ptr<void> wallClockAgain(nullptr, [](void*) { setDateStampClock({}); });
    // The call returns when the run is over. The callback above works during it, so its captured
    // locals are still alive.
    window->IssueCommand("ComputeCmd");
    EXPECT_TRUE(probed);
    EXPECT_TRUE(cancelled);

    const QString text = statusText();
    // Three rows are announced: one succeeds and two are cancelled. Cancel thus ends the running
    // row and the rows after it, yet the third row still gets its heading and its outcome.
    EXPECT_EQ(text.count("\nCalculating Plan: "), 3);
    EXPECT_EQ(text.count("Calculation Successful"), 1);
    EXPECT_EQ(text.count(messageText("StageDamageCancelled")), 2);
    // A cancelled row is not reported as a failure; the missing beep further down agrees with
    // that.
    EXPECT_FALSE(text.contains("Error in Calculation"));
    AggDamStatusDialog* status = CompAggregateStageDialog::StatusWindow();
    EXPECT_EQ(status->FindItem<QLineEdit>("Calculation")->text(), "3 of 3");
    EXPECT_TRUE(status->IsCommandEnabled("CloseCmd"));
    // After the run the two buttons change roles: Cancel is hidden and Close works again, while
    // the window stays open with its text.
    EXPECT_TRUE(status->FindItem("Cancel")->isHidden());
    EXPECT_TRUE(status->IsOpen());

    // The first row is stored and stamped with the run's date; the cancelled rows keep the mark
    // and date they showed although the engine marked their old functions not valid and stored
    // nothing; their switches are stored all the same.
    EXPECT_EQ(column(table, CompAggregateStageDialog::kDone), marksBefore);
    const std::vector<QString> datesAfter = column(table, CompAggregateStageDialog::kDate);
    EXPECT_EQ(datesAfter[kWithout2025], datesBefore[kWithout2025]);
    EXPECT_NE(datesAfter[kWithout2075], datesBefore[kWithout2075]);
    // Reading the stamp and writing it again checks its format. A text that does not match gives
    // an invalid date, which is written as an empty string.
    EXPECT_EQ(datesAfter[kWithout2075], QDateTime::fromString(datesAfter[kWithout2075], "yyyy-MM-dd HH:mm:ss")
                                             .toString("yyyy-MM-dd HH:mm:ss"));
    EXPECT_EQ(datesAfter[kWithout2075], "2041-05-06 07:08:09");
    EXPECT_EQ(datesAfter[kLevee2025], datesBefore[kLevee2025]);
    EXPECT_EQ(datesAfter[kLevee2075], datesBefore[kLevee2075]);
    EXPECT_TRUE(storedAndValid("Without", "2075"));
    // The table above still shows these two rows as done, while the study no longer holds valid
    // functions for them. The marks on screen are what was shown before the run, not a fresh
    // reading.
    EXPECT_FALSE(storedAndValid("Levee", "2025"));
    EXPECT_FALSE(storedAndValid("Levee", "2075"));
    // The switch turned on by the click must come back as 1, so the start value 0 cannot pass by
    // itself.
    int names = 0, reference = 0, risk = 0;
    EXPECT_EQ(getStudy()->getEconCalcParams()->getEconPy()->readByNames("Levee", "2025", names, reference, risk), 0);
    EXPECT_EQ(names, 1);
    EXPECT_EQ(risk, 1);
    // The run clears the selection, and Compute is disabled with it until a row is selected again.
    EXPECT_TRUE(selectedCells(table).empty());
    EXPECT_FALSE(window->IsCommandEnabled("ComputeCmd"));
    EXPECT_EQ(kit::beepCount(), 0);

    // Opened again, the window shows what is stored.
    window->Close();
    window = openWindow();
    EXPECT_EQ(column(table, CompAggregateStageDialog::kDone), (std::vector<QString>{"True", "True", "False", "False"}));
}

// Each case computes the single row Without 2025 on a study prepared to give one outcome, then
// compares the status text, the beep and the stored functions.
TEST_F(StageDamageWindowTest, ARowShowsItsOutcomeAFailureWithItsCodesTextAndTheStatusWindowHearsNothingOutsideARun)
{
    // Success and validity are separate fields because they can differ: with a trace that cannot
    // be written the row fails, but its functions are stored and valid.
    struct Case {
        const char* what;
        std::function<fs::path()> study;    // made, not opened
        std::function<void()> afterOpen;    // a change made in the open study
        std::vector<const char*> lines;     // in the status window, in this order
        bool succeeded;
        bool valid;                         // every reach has a valid function afterwards
    };
    const std::vector<Case> cases = {
        {"a study without streams", [this] { return makeStudyFrom("Bare", kPlansAndYears); }, [] {},
         {"\nError in Calculation, result code: 22\nThe study has no stream or no damage reach.\n"}, false, true},
        {"a reach without functions or profiles",
         [this] {
             // The import adds a stream and one reach on it, with neither functions nor profiles,
             // so no range of stages can be found for that reach.
             const fs::path study = copyDemo(DemoStudies::Staged, "DryReach");
             importInto(study, std::string(kDryRun) +
                                   "Rch_Name\tRch_Desc\tStream_Nme\tBeg_Sta\tEnd_Sta\tBank\tIndex_Sta\n"
                                   "Dry\tA reach without functions\tDry Run\t0\t1000\tBoth\t500\n");
             return study;
         },
         [] {},
         {"\nFailure to determine the range of stages for stage-damage aggregation\n",
          "\nError in Calculation, result code: 45\nThe range of stages of a damage reach could not be found: it "
          "needs an exceedance probability function, a stage-discharge function or water surface profiles for the "
          "plan and year.\n"},
         false, false},
        {"no profiles for the plan and year", [this] { return copyDemo(DemoStudies::Staged, "NoProfiles"); },
         [] { removeProfiles(*getStudy(), "Without", "2025", "Bear Creek"); },
         {"\nNote, 90 of 90 structures were rejected.\n",
          "\nError, all 90 structures were rejected for bad data (no water surface profiles 90); no stage-damage "
          "function was stored. The file ZEB_SdErrors.txt lists them.",
          "\nError in Calculation, result code: 47\nEvery structure was rejected for bad data; no function was "
          "stored (see ZEB_SdErrors.txt).\n"},
         false, false},
        {"one bad, the others too new", [this] { return copyDemo(DemoStudies::Staged, "OneBad"); },
         [] {
             // All 90 structures enter service in 2100, after the year 2025, and one of them also
             // loses its category. That single bad structure makes the row fail; in the last case,
             // where the 90 are merely too new, the row succeeds.
             putEveryStructureInServiceIn(*getStudy(), 2100);
             takeTheFirstStructuresCategory(*getStudy());
         },
         {"\nNote, 90 of 90 structures were rejected.\n",
          "\nError, no structure was accepted: 1 of the 90 structures was rejected for bad data",
          "\nError in Calculation, result code: 47\nNo structure was accepted, and one or more were rejected for bad data"},
         false, false},
        // The functions are stored; the trace the disk does not take fails the row, named.
        {"a trace the disk does not take", [this] { return copyDemo(DemoStudies::Staged, "FullDisk"); },
         [] {
             // On Linux /dev/full can be opened, but a write to it fails with "No space left on
             // device". The old trace is removed first because create_symlink throws when the path
             // already exists.
             const fs::path trace = fs::path(getStudy()->getDirectory()) / "ZEB_SDmg.txt";
             fs::remove(trace);
             fs::create_symlink("/dev/full", trace);
         },
         {"\nError in Calculation, result code: 16\nThe stage-damage functions were computed, but the file ",
          "ZEB_SDmg.txt (No space left on device) could not be written in full.\n"},
         false, true},
        // A function of the user's own is replaced, and named.
        {"a stage-damage function typed by the user", [this] { return copyDemo(DemoStudies::Staged, "Typed"); },
         [] {
             // The stored function is read, renamed and saved again at the same place. The run
             // then has to treat it as the user's own and name it in the text before replacing it.
             AggDamgFuncAssignManager& functions = *getStudy()->mp_theAggDamageAssignedManager;
             AggregateDamageFunction typed;
             ASSERT_EQ(functions.readAssignedByNames(typed, "Without", "2025", "Bear Creek", "Lower", "Residential"),
                       0);
             ASSERT_EQ(typed.setName("Typed lower"), 0);
             ASSERT_EQ(functions.saveAssignedByNames(typed, "Without", "2025", "Bear Creek", "Lower", "Residential"),
                       0);
         },
         {"\nReplaced the stage-damage function \"Typed lower\" of plan Without, year 2025, reach Lower, category "
          "Residential, which was typed, imported or converted: it now holds the damage computed from the structures "
          "(zeros where none of the category lies at the reach).",
          "\nCalculation Successful\n"},
         true, true},
        // A frequency function wspget built, out of date since its profile set was stored again:
        // nothing is computed, and the console program wspget is named. Its note is one an older
        // wspget wrote, without the index station: both causes are named. The study has no
        // nameCodes.txt: the lines to write come first.
        {"a frequency function built from profiles that changed since",
         [this] { return copyDemo(DemoStudies::Staged, "BuiltBefore"); },
         [] { builtFunctionOutOfDate("Without", "2025", "Bear Creek", "Lower", "Built lower"); },
         {"\nError in Calculation, result code: 48\nThe frequency function \"Built lower\" of the plan Without, year 2025, reach Lower is out of date: wspget built it from the profile set of plan "
          "Without, year 2025, stream Bear Creek, and a profile set was stored, assigned or removed there since, or "
          "the index station of reach Lower moved (the function's note, from an older wspget, does not tell which). No "
          "function was computed or stored.\nwspget finds no nameCodes.txt and stores no function without the codes "
          "of the plan, the year and the reach: write the lines \"PLAN,Without,CODE\", \"YEAR,2025,CODE\", "
          "\"REACH,Lower,CODE\", \"REACH,Middle,CODE\" and \"REACH,Upper,CODE\" into ",
          "The console program wspget runs only while no program holds the "
          "study: quit the window program (File > Quit), run wspget ",
          " Without 2025 (it reads nameCodes.txt from the working folder or from beside the study file",
          "start the window program again and open the study, then compute the stage-damage functions in Economics > "
          "Compute Stage-Damage Functions for plan Without, year 2025"},
         false, false},
        {"every structure built after the analysis year", [this] { return copyDemo(DemoStudies::Staged, "TooNew"); },
         [] { putEveryStructureInServiceIn(*getStudy(), 2100); },
         {"\nNote, 90 of 90 structures were rejected.\n", "90 are too new to be in service.\n",
          "\nCalculation Successful\n"},
         true, true},
    };
    // The status window outlives a run, so its absence can be checked in the first case alone.
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openStudy(c.study());
        c.afterOpen();
        CompAggregateStageDialog* window = openWindow();
        ASSERT_NE(window, nullptr);
        if (first) {
            // Before the first run there is no status window: the model's lines go nowhere.
            ::progressLine("\nbefore any run");
            EXPECT_FALSE(::cancelRequested());
            EXPECT_EQ(CompAggregateStageDialog::StatusWindow(), nullptr);
            first = false;
        }
        // The beep count adds up over the cases, so each one compares with the count at its own
        // start.
        const int beeps = kit::beepCount();
        Table& table = *window->GetTable();
        clickCell(table, kWithout2025, CompAggregateStageDialog::kPlan);
        window->IssueCommand("ComputeCmd");
        ASSERT_NE(CompAggregateStageDialog::StatusWindow(), nullptr);
        const QString text = statusText();
        EXPECT_TRUE(text.startsWith("\nCalculating Plan: Without  - Year: 2025\n\n")) << text.toStdString();
        qsizetype at = 0;
        for (const char* line : c.lines) {
            // The search starts where the line before was found, which checks the order as well as
            // the presence of the lines. Text between two of them is allowed, such as the folder
            // in front of a file name.
            at = text.indexOf(line, at);
            EXPECT_GE(at, 0) << line << "\nin\n" << text.toStdString();
        }
        EXPECT_EQ(text.contains("Calculation Successful"), c.succeeded) << text.toStdString();
        EXPECT_EQ(text.contains("Error in Calculation"), !c.succeeded) << text.toStdString();
        // A failed row beeps once and a successful one is silent. With no notice raised either,
        // the outcome reaches the user through the status text.
        EXPECT_EQ(kit::beepCount() - beeps, c.succeeded ? 0 : 1);
        EXPECT_EQ(notices.count(), 0);
        EXPECT_EQ(getStudy()->mp_theAggDamageAssignedManager->checkName("Without", "2025") == 1, c.valid);
        if (c.succeeded) {
            EXPECT_EQ(table.FindCellText(kWithout2025, CompAggregateStageDialog::kDone), "True");
        }
        window->Close();
    }

    // After the runs the status window stays, and hears nothing more.
    const QString text = statusText();
    ::progressLine("\nafter the run");
    EXPECT_EQ(statusText(), text);
    EXPECT_FALSE(::cancelRequested());
}

} // namespace
