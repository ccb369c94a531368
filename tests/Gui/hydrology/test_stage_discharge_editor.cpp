// The stage-discharge function editor on a model-built study: the error columns by type and way
// of giving the error, the global error through the distribution window (and its own checks), a
// global error without its values refused on "Add", the function built from the profiles against
// what wspget stores, and the plot's and report's limit curves.

#include "hydrology_fixture.h"

#include "DistributionTypeConfirm.h"
#include "WindowTexts.h"
#include "ProfilePlots.h"
#include "ProfileReports.h"
#include "RatingCurveDefineDialog.h"

#include "FileOps.h"
#include "Messages.h"

#include "Process.h"

#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "RatingCurveData.h"
#include "Wsp.h"
#include "WspAssignManager.h"

using namespace testsupport;

namespace {

namespace fs = std::filesystem;
using Level = FunctionEditorDialog;

// Drives the stage-discharge editor of a study through its buttons, table cells and commands, and
// checks the result in the table, in the notices and in the function stored in the study. Most
// tests choose a plan, year and reach, change the editor's state, issue a command such as "Add" or
// "viewPlot", and read the outcome back. The study is shared state: functions are stored and read
// through the rating curve manager of the fixture's study pointer. An answer to a modal window or
// a notice has to be queued before the click or command that raises it. The distribution window is
// also tested alone, without an editor or a stored function.
class StageDischargeEditorTest : public HydrologyWindowTest {
protected:
    RatingCurveDefineDialog* openRatings()
    {
        return openKept<RatingCurveDefineDialog>("StageDischargeDefineCmd", "StageDischargeDefine");
    }
    static void click(kit::Window* window, const char* group, const char* tag)
    {
        // Looks for the button inside its group and uses the button's own click, so the editor's
        // handlers run as they do for a user.
        window->FindItem(group)->findChild<QAbstractButton*>(tag)->click();
    }
    // Rows of discharge and stage.
    static void fillRows(Table& table, const std::vector<std::pair<double, double>>& rows)
    {
        // Pair r goes to table row r: {3000, 95} as the third pair gives row 2 a discharge of 3000
        // and a stage of 95. The error columns and any rows past the list keep what they hold.
        // QString::number writes six significant digits, which is enough for the values used here;
        // 1234567 would be typed as 1.23457e+06.
        for (std::size_t r = 0; r < rows.size(); ++r) {
            table.SetCellText(static_cast<int>(r), 0, QString::number(rows[r].first));
            table.SetCellText(static_cast<int>(r), 1, QString::number(rows[r].second));
        }
    }
    // Goes through the study pointer on each call, so it follows the study that is open now. After
    // a test closes and reopens the study, the pointer has to be set again before this is called.
    RatingCurveAssignManager& ratings() { return *study->mp_theRatingCurveAssignedManager; }
    // Counts the stored function records, so a count taken before and after a command shows
    // whether the command stored one.
    int functionCount() { return ratings().getCurveData()->getRecordCount(); }
    // A discharge-frequency set of eight profiles over three sections at the plan and year.
    void storeProfiles(const std::string& plan, const std::string& year)
    {
        // A failing ASSERT here leaves this helper but not the test that called it; the test would
        // go on with no profiles stored.
        Wsp set;
        ASSERT_EQ(set.setName("Profiles " + plan + " " + year), 0);
        ASSERT_EQ(set.allocate(1, 3, 8), 0);
        for (int s = 0; s < 3; ++s) {
            ASSERT_EQ(set.setStation(s, 1000.0 * s), 0);
            ASSERT_EQ(set.setInvert(s, 90.0 + s), 0);
            // Stage and discharge both rise with the profile, and each section lies one foot above
            // the last. Section 1, profile 2 gets stage 92 + 1 + 0.74 = 93.74 and discharge 3000 +
            // 13 = 3013, over an invert of 91. The lowest stage of a section is thus 2 feet above
            // its invert.
            for (int k = 0; k < 8; ++k)
                ASSERT_EQ(set.setStageAndDischarge(s, k, 92.0 + s + 0.37 * k, 1000.0 * (k + 1) + 13 * s), 0);
        }
        ASSERT_EQ(study->mp_theWspAssignedManager->storeAndAssignByNames(set, plan, year, "Creek", ""), 0);
    }
    // Answers the distribution window with the texts typed on its page, or cancels it.
    void answerDistribution(const QString& expectedTitle, const QStringList& typed, bool* shown = nullptr)
    {
        // The callback runs later, when the window comes up, so the title and the texts are
        // captured by copy. The pointer shown is copied too, but not the flag behind it: the
        // caller's variable has to live until the window has been answered.
        whenModalOf<DistributionTypeConfirm>([=](DistributionTypeConfirm* confirm) {
            ASSERT_NE(confirm, nullptr) << "no distribution window";
            if (shown) *shown = true;
            EXPECT_EQ(confirm->GetOwnTitle(), expectedTitle);
            // An empty list means cancel. The flag and the title have been handled by then, so a
            // cancelled window is still checked.
            if (typed.isEmpty()) {
                confirm->Answer(kit::kAnswerCancel);
                return;
            }
            // The search starts at the page in front, so an item with the same tag on another page
            // is not filled by mistake.
            QWidget* page = confirm->FindItem<QTabWidget>("Notebook")->currentWidget();
            const char* const tags[3] = {"Discharge", "Standard", "Maximum"};
            for (int i = 0; i < typed.size(); ++i) {
                // The texts go by position: first the global stage, whose item has the tag
                // "Discharge", then the error value, then the maximum. The second tag depends on
                // the page: "Standard" for Normal, "Minimum" for Triangular, "Log" for LogNormal.
                // So {"95", "0.3"} on the Normal page puts 95 in "Discharge" and 0.3 in
                // "Standard". At most three texts fit.
                const char* tag = i == 1 && confirm->ShownPage() == "Triangular" ? "Minimum" : tags[i];
                if (i == 1 && confirm->ShownPage() == "LogNormal") tag = "Log";
                page->findChild<QLineEdit*>(tag)->setText(typed[i]);
            }
            confirm->Answer(kit::kAnswerOk);
        });
    }
};

TEST_F(StageDischargeEditorTest, TheErrorColumnsFollowTheTypeAndTheWayTheErrorIsGiven)
{
    RatingCurveDefineDialog* editor = openRatings();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(openChildCount, 1);
    chooseSelection(editor, 0, 0, 0);
    ASSERT_EQ(editor->GetFormState(), FunctionEditorDialog::kShown);
    Table* table = editor->GetTable();
    EXPECT_EQ(table->GetColumnTitle(0), "Discharge\n(cfs)");
    EXPECT_EQ(table->GetColumnTitle(1), "Stage\n(feet)");
    // The expected widths below are fractions of this one, so the test does not depend on the font
    // or the screen.
    const int w = table->GetColumnWidth(0);

    struct Layout {
        const char* type;
        int width2;  // in quarters of column 0's width, truncated as the window truncates
        int width3;
        QString heading2;
        QString heading3;
    };
    const Layout layouts[] = {
        {"None", 0, 0, {}, {}},
        {"Normal", 6, 0, messageText("StdDev"), {}},
        {"LogNormal", 8, 0, messageText("LogStdDev"), {}},
        {"Triangular", 7, 7, messageText("MinimumColumnHeading", {"feet"}), messageText("MaximumColumnHeading", {"feet"})},
    };
    for (const Layout& layout : layouts) {
        // From hidden columns, so that each shown column takes its width anew.
        click(editor, "Type", "None");
        click(editor, "Type", layout.type);
        // Multiplying before dividing matters with integers: with w = 75 a factor of 6 gives 450 /
        // 4 = 112, while 6 / 4 * w would give 75.
        EXPECT_EQ(table->GetColumnWidth(2), layout.width2 * w / 4) << layout.type;
        EXPECT_EQ(table->GetColumnWidth(3), layout.width3 * w / 4) << layout.type;
        // An empty heading stands for a hidden column, whose title is not checked.
        if (!layout.heading2.isEmpty()) {
            EXPECT_EQ(table->GetColumnTitle(2), layout.heading2) << layout.type;
        }
        if (!layout.heading3.isEmpty()) {
            EXPECT_EQ(table->GetColumnTitle(3), layout.heading3) << layout.type;
        }
        EXPECT_FALSE(editor->GlobalChosen()) << layout.type << ": a new type gives its errors per row";
        EXPECT_EQ(table->GetColumnReadOnly(2), 0) << layout.type;
        EXPECT_EQ(editor->IsCommandEnabled("SetGlobalValue"), false) << layout.type;
        EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kChanged) << layout.type;
    }

    // A global error makes the error columns read-only (the window answered at once, the stage
    // being unset, and cancelled).
    bool shown = false;
    // Queued before the click, because the click itself brings up the modal window. The title
    // names Triangular since that is the last type the loop chose. The empty list cancels, and the
    // checks below show that Global stays chosen all the same.
    answerDistribution("Set Stage Error for Triangular Distribution", {}, &shown);
    click(editor, "Define", "Global");
    EXPECT_TRUE(shown) << "the global stage was unset";
    EXPECT_TRUE(editor->GlobalChosen());
    EXPECT_EQ(table->GetColumnReadOnly(2), 1);
    EXPECT_EQ(table->GetColumnReadOnly(3), 1);
    EXPECT_TRUE(editor->IsCommandEnabled("SetGlobalValue"));
}

// Takes one function through three states of its global error: unset, set to a stage outside the
// rows, and set within them. Only the last is added, then read back from the study.
TEST_F(StageDischargeEditorTest, AGlobalErrorIsSetThroughTheDistributionWindowAndNeedsItsValues)
{
    RatingCurveDefineDialog* editor = openRatings();
    // The first entry at each level. What "Add" stores below is read back under "Without", "2025",
    // "Creek" and "R1".
    chooseSelection(editor, 0, 0, 0);
    type(editor->GetNameItem(), "Global one");
    fillRows(*editor->GetTable(), {{0, 90}, {1000, 92}, {3000, 95}, {6000, 97}});
    click(editor, "Type", "Normal");

    // Cancelled: Global stays chosen with its values unset; "Add" refuses with the literal notice.
    answerDistribution("Set Stage Error for Normal Distribution", {});
    click(editor, "Define", "Global");
    // Taken before "Add", so the comparison below shows that the refusal left the stored functions
    // alone.
    const int functions = functionCount();
    notices.clear();
    kit::resetBeepCount();
    editor->IssueCommand("Add");
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].title, "ZEB Notice");
    EXPECT_EQ(notices.records()[0].text, "Uncertainty parameter not set. Cannot calculate or save.");
    EXPECT_EQ(kit::beepCount(), 1);
    EXPECT_EQ(functionCount(), functions) << "nothing stored";
    // The plot draws nothing half-read either.
    notices.clear();
    editor->IssueCommand("viewPlot");
    EXPECT_EQ(openWindowOf<RatingCurvePlot>(), nullptr);

    // A stage outside the function is told and kept.
    notices.clear();
    // The rows reach from stage 90 to 97, so 99 lies above the function. The notice is a warning:
    // both values are taken over, as the two checks on the editor show.
    answerDistribution("Set Stage Error for Normal Distribution", {"99", "0.3"});
    editor->IssueCommand("SetGlobalValue");
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].text, "Error, global stage is outside bounds of rating curve.");
    EXPECT_EQ(editor->GlobalStage(), 99.0);
    EXPECT_EQ(editor->GlobalFirst(), 0.3);

    // Within the function: the rows' errors follow from the global one, the full error from the
    // global stage up.
    notices.clear();
    answerDistribution("Set Stage Error for Normal Distribution", {"95", "0.3"});
    editor->IssueCommand("SetGlobalValue");
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    // Row 3 has stage 97, above the global stage of 95, so it carries the full 0.3, written with
    // three decimals. The stage typed as 90 now reads 90.000, as the table has been written anew.
    EXPECT_EQ(editor->GetTable()->GetCellText(3, 2), "0.300");
    EXPECT_EQ(editor->GetTable()->GetCellText(0, 1), "90.000");

    notices.clear();
    editor->IssueCommand("Add");
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    // Read into a fresh object from the study, so the checks cover what was stored and not what
    // the editor holds.
    RatingCurve stored;
    ASSERT_EQ(ratings().readAssignedByNames(stored, "Without", "2025", "Creek", "R1", ""), 0);
    EXPECT_EQ(stored.getName(), "Global one");
    EXPECT_EQ(stored.getErrorType(), RatingCurve::kNormal);
    EXPECT_EQ(stored.getUseGlobalError(), 1);
    EXPECT_EQ(stored.getGlobalStage(), 95.0);
    EXPECT_EQ(stored.getGlobalNormal(), 0.3);
    EXPECT_EQ(stored.getRowCount(), 4);
}

TEST_F(StageDischargeEditorTest, TheDistributionWindowReadsOnlyItsPageAndChecksNothingElse)
{
    // The unique_ptr owns the window; confirm is the same window under its own type and must not
    // be deleted.
    std::unique_ptr<kit::Window> window(kit::loadWindow("DistributionType"));
    auto* confirm = dynamic_cast<DistributionTypeConfirm*>(window.get());
    ASSERT_NE(confirm, nullptr);
    // Starts at zero so that the -901 below, the mark of an unset value, has to come from the
    // window.
    double values[3] = {0, 0, 0};
    confirm->GetValues(values[0], values[1], values[2]);
    EXPECT_EQ(values[2], -901.0);

    // Triangular: a minimum above the maximum is taken.
    confirm->SelectPage("Triangular");
    confirm->SetValues(100, 99, -901);
    QWidget* page = confirm->FindItem<QTabWidget>("Notebook")->currentWidget();
    EXPECT_EQ(page->findChild<QLineEdit*>("Minimum")->text(), "99");
    EXPECT_EQ(page->findChild<QLineEdit*>("Maximum")->text(), "") << "an unset value leaves its item empty";
    page->findChild<QLineEdit*>("Maximum")->setText("98");
    // Accept answers nonzero when the values were taken and 0 when the window has to stay, the
    // reverse of the study calls in these tests, where 0 is success.
    EXPECT_NE(confirm->Accept(), 0);
    confirm->GetValues(values[0], values[1], values[2]);
    EXPECT_EQ(values[1], 99.0);
    EXPECT_EQ(values[2], 98.0);

    // Normal: value 3 stays as it was; an empty deviation beeps and keeps the window.
    confirm->SelectPage("Normal");
    confirm->SetValues(101, 0.2, -901);
    EXPECT_NE(confirm->Accept(), 0);
    confirm->GetValues(values[0], values[1], values[2]);
    EXPECT_EQ(values[0], 101.0);
    EXPECT_EQ(values[1], 0.2);
    // The 98 was read from the triangular page. Normal has no item for a third value, so neither
    // the -901 given to SetValues nor Accept replaces it.
    EXPECT_EQ(values[2], 98.0);
    page = confirm->FindItem<QTabWidget>("Notebook")->currentWidget();
    page->findChild<QLineEdit*>("Standard")->clear();
    kit::resetBeepCount();
    EXPECT_EQ(confirm->Accept(), 0);
    EXPECT_EQ(kit::beepCount(), 1);
    confirm->GetValues(values[0], values[1], values[2]);
    EXPECT_EQ(values[1], 0.2) << "the values as they were";
}

// Makes the same function twice from the same profiles, by the console program on a copy of the
// study and by "fromWSP" in the editor on the original, and compares them row by row.
TEST_F(StageDischargeEditorTest, TheFunctionFromTheProfilesIsWhatWspgetStores)
{
    storeProfiles("Without", "2025");
    // wspget on a copy of the study, closed meanwhile.
    const fs::path original = studies.path() / "Creek";
    const fs::path copy = studies.path() / "Console";
    // The fixture's study pointer is stale from here until it is set again after the original has
    // been reopened, so ratings() must not be used in between. Clearing the global study keeps
    // getStudy() from handing out the deleted one.
    delete getStudy();
    setStudy(nullptr);
    fs::copy(original, copy, fs::copy_options::recursive);
    // A study is a directory and a .sty file of the same name beside it; both have to be copied
    // under the new name.
    fs::copy_file(original.string() + ".sty", copy.string() + ".sty");
    writeFile(studies.path() / "nameCodes.txt", "PLAN,Without,W\nPLAN,With Levee,L\nYEAR,2025,25\nYEAR,2075,75\n"
                                                "REACH,R1,A\nREACH,R2,B\nREACH,R3,C\n");
    const fs::path before = fs::current_path();
    // The program runs in the directory that holds nameCodes.txt. The old working directory is
    // restored before the outcome is asserted, so a failed run does not leave later tests in the
    // wrong place.
    fs::current_path(studies.path());
    const zebos::ProcessResult run = zebos::runProgram(fs::path(ZEB_PROGRAM_DIR) / "wspget", {copy.string(), "Without", "2025"});
    fs::current_path(before);
    ASSERT_EQ(run.outcome, zebos::ProcessResult::Outcome::Exited);
    ASSERT_EQ(run.exitCode, 0);
    // The copy is opened just long enough to read the program's function into a local object,
    // which stays valid when the original study is opened next.
    openStudyApply(*main, QString::fromStdString(copy.string() + ".sty"));
    ASSERT_NE(getStudy(), nullptr);
    RatingCurve console;
    ASSERT_EQ(getStudy()->mp_theRatingCurveAssignedManager->readAssignedByNames(console, "Without", "2025", "Creek", "R1", ""), 0);
    openStudyApply(*main, QString::fromStdString(original.string() + ".sty"));
    study = getStudy();
    ASSERT_NE(study, nullptr);

    RatingCurveDefineDialog* editor = openRatings();
    chooseSelection(editor, 0, 0, 0);
    editor->IssueCommand("fromWSP");
    ASSERT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kChanged);
    const RatingCurve built = *editor->GetRatingCurve();
    ASSERT_EQ(built.getRowCount(), console.getRowCount());
    EXPECT_EQ(built.getRowCount(), 9) << "the invert and one row per profile";
    for (int row = 0; row < built.getRowCount(); ++row) {
        double stage = 0, flow = 0, consoleStage = 0, consoleFlow = 0;
        ASSERT_EQ(built.getRow(row, stage, flow), 0);
        ASSERT_EQ(console.getRow(row, consoleStage, consoleFlow), 0);
        // Compared in full precision, since this is the function as built; the rounding to the
        // table's decimals comes only when it is stored.
        EXPECT_DOUBLE_EQ(stage, consoleStage) << row;
        EXPECT_DOUBLE_EQ(flow, consoleFlow) << row;
        EXPECT_EQ(editor->GetTable()->GetCellText(row, 0), QString::asprintf("%.2f", flow)) << row;
        EXPECT_EQ(editor->GetTable()->GetCellText(row, 1), QString::asprintf("%.3f", stage)) << row;
    }
    // Stored, it holds the rows as the table shows them.
    type(editor->GetNameItem(), "RC1");
    editor->IssueCommand("Add");
    ASSERT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    RatingCurve stored;
    ASSERT_EQ(ratings().readAssignedByNames(stored, "Without", "2025", "Creek", "R1", ""), 0);
    EXPECT_EQ(stored.getName(), "RC1");
    ASSERT_EQ(stored.getRowCount(), console.getRowCount());
    for (int row = 0; row < stored.getRowCount(); ++row) {
        double stage = 0, flow = 0, consoleStage = 0, consoleFlow = 0;
        ASSERT_EQ(stored.getRow(row, stage, flow), 0);
        ASSERT_EQ(console.getRow(row, consoleStage, consoleFlow), 0);
        // Storing takes the values from the table, with three decimals for stage and two for
        // discharge, so rounding moves them by up to 0.0005 and 0.005. The tolerances are a hair
        // wider. A stage of 93.1234 is stored as 93.123, off by 0.0004.
        EXPECT_NEAR(stage, consoleStage, 0.000501) << row;
        EXPECT_NEAR(flow, consoleFlow, 0.00501) << row;
    }

    // Without profiles of the discharge kind: "Not_Discharge_Frequency".
    editor->GetList(Level::kYearLevel)->SelectIndex(1);
    notices.queueAnswers({"Ok", "Ok"});
    editor->GetList(Level::kReachLevel)->SelectIndex(0);
    notices.clear();
    editor->IssueCommand("fromWSP");
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].text, messageText("Not_Discharge_Frequency"));
}

TEST_F(StageDischargeEditorTest, ThePlotGoesHighestFirstAndTheReportLowestFirst)
{
    RatingCurve function;
    ASSERT_EQ(function.setName("Triangular one"), 0);
    ASSERT_EQ(function.allocate(3, RatingCurve::kTriangular), 0);
    // The arguments are row, stage, discharge, minimum and maximum: stage comes before discharge
    // here, while the table shows discharge first. Row 1 thus has 94.1 in table column 3.
    ASSERT_EQ(function.setRowWithErrors(0, 90, 0, 89.5, 90.4), 0);
    ASSERT_EQ(function.setRowWithErrors(1, 93, 2000, 92.2, 94.1), 0);
    ASSERT_EQ(function.setRowWithErrors(2, 96, 6000, 95.0, 97.5), 0);
    // Stored before the editor opens, so that choosing the selection loads it.
    ASSERT_EQ(ratings().storeAndAssignByNames(function, "Without", "2025", "Creek", "R1"), 0);
    RatingCurveDefineDialog* editor = openRatings();
    chooseSelection(editor, 0, 0, 0);
    EXPECT_EQ(editor->GetTable()->GetCellText(1, 3), "94.100");

    editor->IssueCommand("viewPlot");
    auto* plot = openWindowOf<RatingCurvePlot>();
    ASSERT_NE(plot, nullptr);
    const graph::PlotData& data = plot->GetData();
    ASSERT_EQ(data.series().size(), 5u);
    EXPECT_EQ(data.series()[0].legend, "Median Stage");
    EXPECT_EQ(data.series()[1].legend, "0.05");
    EXPECT_EQ(data.series()[4].legend, "0.95");
    // The median is series 0 and the limits follow from the highest, 0.05, to the lowest, 0.95, so
    // the outer two are compared at each discharge.
    for (std::size_t i = 0; i < data.x().size(); ++i)
        EXPECT_GE(data.series()[1].y[i], data.series()[4].y[i]) << "set 1 is the highest curve";
    EXPECT_EQ(data.Setting("XTitle"), "Discharge (cfs)");
    plot->Close();

    editor->IssueCommand("viewReport");
    auto* report = openWindowOf<RatingCurveReport>();
    ASSERT_NE(report, nullptr);
    Table* table = report->GetTable();
    // The limits take columns 2 to 5 in the reverse order of the plot, from 0.95 up to 0.05.
    EXPECT_EQ(table->GetColumnTitle(2), "0.95");
    EXPECT_EQ(table->GetColumnTitle(5), "0.05");
    ASSERT_EQ(table->GetRowCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_LE(table->GetCellText(row, 2).toDouble(), table->GetCellText(row, 5).toDouble()) << "0.95 is the lowest";
    // The report pads its numbers to ten characters, so 6000.00 has three blanks before it and the
    // text has to match with them.
    EXPECT_EQ(table->GetCellText(2, 0), QString::asprintf("%10.2f", 6000.0));
    report->Close();

    // Removing the assignment asks with the function's name in double quotes.
    notices.queueAnswers({"Cancel"});
    editor->IssueCommand("editDeleteRecord");
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].text, "Delete Stage-Discharge Function \"Triangular one\"?");
}

} // namespace
