// The equivalent-annual-damage reports chooser and its reports on the demo study: the plan box
// each kind needs, a study without damage categories, and each report's header, table and log
// lines, with the figures of tabout's reports.

#include "report_window_support.h"

#include "EquivDamageReportsDialog.h"
#include "EquivReports.h"

#include <QAbstractButton>
#include <QComboBox>

using namespace testsupport;

namespace {

using Chooser = EquivDamageReportsDialog;

// Fixture for the chooser and report tests. The tests drive real windows and then read three
// outcomes: which report windows are open, what the results log gained, and how often the program
// beeped.
class EquivalentReportsTest : public ReportWindowTest {
protected:
    Chooser* openChooser() { return openFromMain<Chooser>("EquivalentResults", "EquivDamageReports"); }
    // The report windows open now, by their tags.
    static QStringList openReportTags()
    {
        QStringList tags;
        // The cast leaves out the chooser and other windows that are not reports, so comparing the
        // list with a single tag also proves that no second report is open.
        for (kit::Window* window : kit::openWindows())
            if (dynamic_cast<EquivReportWindow*>(window)) tags << window->GetTag();
        return tags;
    }
    // The log lines of the title, up to the label.
    static QStringList titleLines(const QString& title, const QStringList& plan)
    {
        // Gives five lines without a plan and seven with the two plan lines. The tests rely on
        // these counts: they compare the first 5 or 7 log lines, and the column headings follow at
        // index 6 or 8.
        return QStringList({title, "Study:\t", "Monetary Units:\t$1,000"}) + plan +
               QStringList({"Discount Rate:\t4", "Period of Analysis:\t50"});
    }
};

// One chooser goes through all the steps without being reset, so each row's expectations depend on
// the toggles and the plan left by the rows before it. Reordering the rows changes what they
// should expect.
TEST_F(EquivalentReportsTest, EachKindAsksForThePlanItNeedsAndOpensItsReport)
{
    openDemo(DemoStudies::Computed);
    Chooser* chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->GetCurrentToggle(), "DataManagement");
    EXPECT_EQ(chooser->FindItem<QComboBox>("Plan")->count(), 2);
    struct Step {
        const char* click;  // a toggle or a summary member, or a plan picked ("plan")
        // Expected state after the click: whether the summary group, the plan box with its label,
        // and the display command are enabled.
        bool summary, plan, display;
        // Null where the report cannot be displayed yet; the step then ends after the enabled
        // checks.
        const char* opens;
    };
    // Two choices combine here. Reaches alone blocks the display until Levee is picked, which
    // gives EquivReport5. Categories keeps both the reaches and the plan, hence EquivReport8 at
    // once. Plans then keeps the categories, so it leads to EquivReport6 and not back to the
    // EquivReport3 that Reduced gave.
    const Step steps[] = {
        {"DataManagement", false, false, true, "EquivReport1"},
        {"Reduced", true, false, true, "EquivReport3"},
        {"Reaches", true, true, false, nullptr},
        {"plan", true, true, true, "EquivReport5"},
        {"Categories", true, true, true, "EquivReport8"},
        {"Plans", true, false, true, "EquivReport6"},
        {"DataManagement", false, false, true, "EquivReport1"},
    };
    for (const Step& step : steps) {
        // The string_view makes this a comparison of text; == on two char pointers would compare
        // addresses.
        if (std::string_view(step.click) == "plan")
            pick(*chooser, "Plan", "Levee");
        else
            chooser->FindItem<QAbstractButton>(step.click)->click();
        EXPECT_EQ(chooser->FindItem("SummaryInfo")->isEnabled(), step.summary) << step.click;
        EXPECT_EQ(chooser->FindItem("Plan")->isEnabled(), step.plan) << step.click;
        EXPECT_EQ(chooser->FindItem("pTag")->isEnabled(), step.plan) << step.click;
        EXPECT_EQ(chooser->IsCommandEnabled("DisplayReport"), step.display) << step.click;
        if (!step.opens) continue;
        EXPECT_EQ(chooser->ReportClass(), step.opens);
        // Reports from earlier steps are closed first, so that the tag list checked below can hold
        // only the one this step opens.
        for (kit::Window* window : kit::openWindows())
            if (dynamic_cast<EquivReportWindow*>(window)) window->Close();
        settle();
        EXPECT_EQ(chooser->IssueCommand("DisplayReport"), 1);
        EXPECT_EQ(openReportTags(), QStringList({step.opens})) << step.click;
    }
    EXPECT_EQ(kit::beepCount(), 0);
}

TEST_F(EquivalentReportsTest, WithoutDamageCategoriesNoReportOpens)
{
    openStudy(makeStudyFrom("NoCategories", kPlansAndYears));
    Chooser* chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    // The command stays enabled without categories. The refusal comes only when it is issued:
    // result 0, one beep, one notice and no window.
    EXPECT_TRUE(chooser->IsCommandEnabled("DisplayReport"));
    EXPECT_EQ(chooser->IssueCommand("DisplayReport"), 0);
    EXPECT_EQ(kit::beepCount(), 1);
    EXPECT_EQ(notices.texts(), QStringList({messageText("NoDamageCategories")}));
    EXPECT_TRUE(openReportTags().isEmpty());
}

TEST_F(EquivalentReportsTest, ReducedByPlansAndByCategoriesLogTheirTablesAndAgreeWithTabout)
{
    openDemo(DemoStudies::Computed);
    // Taken before the report opens, so that the lines read later are only those this report
    // wrote.
    std::size_t mark = resultsLog().size();
    auto* reduced = openReport<EquivReport3>("EquivReport3");
    ASSERT_NE(reduced, nullptr);
    EXPECT_TRUE(header(*reduced).contains("Discount rate: 4.000 percent   Period of analysis: 50 years"));
    // The header must spell out "percent"; a percent sign anywhere in it fails the test.
    EXPECT_FALSE(header(*reduced).contains('%'));
    QStringList lines = logLinesSince(mark);
    EXPECT_EQ(lines.mid(0, 5), titleLines("Report Equivalent Annual Damage Analysis Reduced and Distributed by Plans.", {}));
    EXPECT_TRUE(lines[5].startsWith("Version 1.4.3"));
    EXPECT_EQ(lines[6], "Plan\tPlan Description\tTotal Without Project \tTotal With Project \tDamage Reduced \t"
                        "Prob Damg Reduced Exceeds 0.75 \tProb Damg Reduced Exceeds 0.50 \tProb Damg Reduced Exceeds 0.25");
    EXPECT_TRUE(lines[7].startsWith(" Without\tWithout-project condition\t"));  // a blank before the plan
    // Indexes 7 and 8 are the rows of the two plans, so the report must end with exactly four
    // empty lines from 9 on.
    EXPECT_EQ(lines.mid(9), QStringList({"", "", "", ""}));
    Table& table = *reduced->GetTable();
    const std::vector<QStringList> reducedTabout =
        taboutRows(DemoStudies::Computed, "Zeb_Results_EquivDamageReducedByPlan.txt", "Plan Name");
    // Both row counts are asserted before the loop, because it indexes the two tables with the
    // same r.
    ASSERT_EQ(table.GetRowCount(), 2);
    ASSERT_EQ(reducedTabout.size(), 2u);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(table.FindCellText(r, 0).trimmed(), reducedTabout[static_cast<std::size_t>(r)][0]);
        // Columns 2 to 7 hold the figures, after plan and description. The tolerance is half a
        // hundredth plus a little for floating point: 12.34 against 12.345 passes, 12.34 against
        // 12.35 fails.
        for (int c = 2; c < 8; ++c)
            EXPECT_NEAR(table.FindCellText(r, c).toDouble(), reducedTabout[static_cast<std::size_t>(r)][c].toDouble(), 0.0051)
                << r << " " << c;
    }

    // A new mark makes the indexes count from the second report's own title lines.
    mark = resultsLog().size();
    auto* categories = openReport<EquivReport6>("EquivReport6");
    ASSERT_NE(categories, nullptr);
    lines = logLinesSince(mark);
    EXPECT_EQ(lines[6], "Plan\tPlan Description\tCommercial\tPublic\tResidential\tTotal");
    EXPECT_TRUE(lines[7].startsWith(" Without\t"));
    Table& byCategory = *categories->GetTable();
    EXPECT_EQ(titles(byCategory), (std::vector<QString>{"Plan", "Plan Description", "Commercial", "Public", "Residential", "Total"}));
    const std::vector<QStringList> categoryTabout =
        taboutRows(DemoStudies::Computed, "Zeb_Results_EquivDamageByCats&Plans.txt", "Plan Name");
    ASSERT_EQ(categoryTabout.size(), 2u);
    for (int r = 0; r < 2; ++r)
        for (int c = 2; c < 6; ++c)
            EXPECT_NEAR(byCategory.FindCellText(r, c).toDouble(), categoryTabout[static_cast<std::size_t>(r)][c].toDouble(), 0.0051)
                << r << " " << c;
    EXPECT_EQ(kit::beepCount(), 0);
}

TEST_F(EquivalentReportsTest, TheReportsOfAPlanNameItTwiceInTheLogAndTheUncertaintyInTheHeader)
{
    openDemo(DemoStudies::Computed);
    const ReportSelection levee{"Levee", "Earthen levee", "", "", ""};
    const QStringList plan = {"Plan:\tLevee", "Plan:\tEarthen levee"};
    std::size_t mark = resultsLog().size();
    auto* reaches = openReport<EquivReport5>("EquivReport5", levee);
    ASSERT_NE(reaches, nullptr);
    QStringList lines = logLinesSince(mark);
    EXPECT_EQ(lines.mid(0, 7), titleLines("Report Equivalent Annual Damage Analysis Reduced and Distributed by Damage Reach.", plan));
    EXPECT_TRUE(lines[8].startsWith("Stream Name\tStream Description\tDamage Reach Name\t"));
    EXPECT_TRUE(lines[9].startsWith("Bear Creek\tDemonstration stream of the README\t Lower\t")) << lines[9].toStdString();
    EXPECT_TRUE(header(*reaches).contains("Plan: Levee (Earthen levee)   Computed with: No Uncertainty"));
    EXPECT_EQ(reaches->GetTable()->GetRowCount(), 4);  // three reaches and the stream's total

    mark = resultsLog().size();
    auto* byCategory = openReport<EquivReport8>("EquivReport8", levee);
    lines = logLinesSince(mark);
    EXPECT_EQ(lines[8], "Stream\tStream Description\tReach\tReach Description\tCommercial\tPublic\tResidential\tTotal");
    EXPECT_TRUE(lines[9].startsWith("Bear Creek\tDemonstration stream of the README\t Lower\t"));
    // The categories start at index 4 here, after the stream and reach names and their
    // descriptions.
    EXPECT_EQ(titles(*byCategory->GetTable())[4], "Commercial");

    // The two windows without data: a beep each, the title lines kept.
    mark = resultsLog().size();
    auto* streams = openReport<EquivReport4>("EquivReport4", levee);
    // The count runs on through the test, so 1 also shows that the two reports before this one did
    // not beep.
    EXPECT_EQ(kit::beepCount(), 1);
    EXPECT_EQ(streams->GetTable()->GetRowCount(), 0);
    lines = logLinesSince(mark);
    EXPECT_EQ(lines.mid(0, 7), titleLines("Report Equivalent Annual Damage Analysis by Streams.", plan));
    auto* categoryStreams = openReport<EquivReport7>("EquivReport7", levee);
    EXPECT_EQ(kit::beepCount(), 2);
    EXPECT_EQ(categoryStreams->GetTable()->GetRowCount(), 0);
    // The category columns are set up even though the table has no rows.
    EXPECT_EQ(titles(*categoryStreams->GetTable())[2], "Commercial");

    // The data-management summary prints the rate as the default number text.
    auto* summary = openReport<EquivReport1>("EquivReport1");
    EXPECT_TRUE(header(*summary).contains("Discount rate: 4 percent   Period of analysis: 50 years"));
    ASSERT_EQ(summary->GetTable()->GetRowCount(), 2);
    EXPECT_EQ(summary->GetTable()->FindCellText(0, 3), "");  // computed without uncertainty
    EXPECT_EQ(summary->GetTable()->FindCellReadOnly(0, 3), 1);
}

TEST_F(EquivalentReportsTest, WithoutStoredResultsTheReportBeepsAndWritesNoColumnHeadings)
{
    openDemo(DemoStudies::Staged);
    const std::size_t mark = resultsLog().size();
    auto* reduced = openReport<EquivReport3>("EquivReport3");
    ASSERT_NE(reduced, nullptr);
    EXPECT_EQ(kit::beepCount(), 1);
    EXPECT_EQ(reduced->GetTable()->GetRowCount(), 0);
    const QStringList lines = logLinesSince(mark);
    // The title lines (no result, no label), then the closing ones: no column headings.
    EXPECT_EQ(lines.mid(0, 5), titleLines("Report Equivalent Annual Damage Analysis Reduced and Distributed by Plans.", {}));
    // Compared to the end of the log: the version line and headings that a computed study has at
    // indexes 5 and 6 must both be absent, leaving five empty lines.
    EXPECT_EQ(lines.mid(5), QStringList({"", "", "", "", ""}));
}

} // namespace
