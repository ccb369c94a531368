// The summary reports of expected annual damage on the demo study: what each fills into its table
// and writes into the results log (title lines, year and category columns, the blank before one
// column, the closing lines), a report without its report object, and the reports of results
// computed with uncertainty (the data-management check box, the histograms, and their blocks marked
// while a result they stand on is out of date).

#include "report_window_support.h"

#include "ExpectReports.h"

#include "StudyLogs.h"

#include <QLabel>
#include <QStringList>

using namespace testsupport;

namespace {

class SummaryReportsTest : public ReportWindowTest {};

TEST_F(SummaryReportsTest, ByPlansAndYearsTitlesTwoOfItsFiveYearColumnsAndLogsTheTable)
{
    openDemo(DemoStudies::Computed);
    const std::size_t mark = resultsLog().size();
    auto* report = openReport<ExpectReport5>("ExpectReport5");
    ASSERT_NE(report, nullptr);
    Table& table = *report->GetTable();
    EXPECT_EQ(titles(table), (std::vector<QString>{"Plan", "Plan Description", "2025", "2075", " ", " ", " "}));
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.FindCellText(0, 0), "Without");
    EXPECT_EQ(table.FindCellText(1, 0), "Levee");
    EXPECT_FALSE(header(*report).contains("%"));
    EXPECT_TRUE(header(*report).contains("Monetary units: $1,000"));
    EXPECT_TRUE(header(*report).contains("Version 1.4.3"));

    const QStringList lines = logLinesSince(mark);
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0], "Report Expected Annual Damage by Plans and Analysis Years.");
    EXPECT_EQ(lines[1], "Study:\t");
    EXPECT_EQ(lines[2], "Monetary Units:\t$1,000");
    EXPECT_TRUE(lines[3].startsWith("Version 1.4.3"));
    EXPECT_EQ(lines[4], "Plan\tPlan Description\t2025\t2075\t");
    // One blank before the plan's name; every item followed by a tab.
    EXPECT_TRUE(lines[5].startsWith(" Without\tWithout-project condition\t")) << lines[5].toStdString();
    EXPECT_EQ(lines[5].count('\t'), 4);
    EXPECT_TRUE(lines[6].startsWith(" Levee\t"));
    EXPECT_EQ(lines.mid(7), QStringList({"", "", "", ""}));  // "\n\n" and a line end after the last row's
    EXPECT_EQ(kit::beepCount(), 0);
}

TEST_F(SummaryReportsTest, ByPlansAndCategoriesHasACategoryColumnEachAndEndsWithoutALineEnd)
{
    openDemo(DemoStudies::Computed);
    const std::size_t mark = resultsLog().size();
    auto* report = openReport<ExpectReport8>("ExpectReport8", {"", "", "2025", "", ""});
    ASSERT_NE(report, nullptr);
    Table& table = *report->GetTable();
    EXPECT_EQ(titles(table),
              (std::vector<QString>{"Plan", "Plan Description", "Commercial", "Public", "Residential", "Total"}));
    EXPECT_EQ(table.GetRowCount(), 2);
    for (int c = 0; c < table.GetColumnCount(); ++c) EXPECT_EQ(table.GetColumnJustify(c), c <= 1 ? 0 : 1) << c;
    EXPECT_TRUE(header(*report).contains("Analysis year: 2025"));

    const QStringList lines = logLinesSince(mark);
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines[0], "Report Expected Annual Damage by Plans and Categories.");
    EXPECT_EQ(lines[2], "Year:\t2025");
    EXPECT_EQ(lines[5], "Plan\tPlan Description\tCommercial\tPublic\tResidential\tTotal");
    EXPECT_TRUE(lines[6].startsWith(" Without\t"));
    EXPECT_EQ(lines[6].count('\t'), 6);
    EXPECT_EQ(lines.mid(8), QStringList({"", "", ""}));  // "\n\n" alone after the last row's line end
}

TEST_F(SummaryReportsTest, ByReachesPutsABlankBeforeTheReachAndNamesTheUncertainty)
{
    openDemo(DemoStudies::Computed);
    const std::size_t mark = resultsLog().size();
    const ReportSelection levee{"Levee", "Earthen levee", "2025", "", ""};
    auto* byYears = openReport<ExpectReport6>("ExpectReport6", levee);
    ASSERT_NE(byYears, nullptr);
    EXPECT_EQ(titles(*byYears->GetTable())[4], "2025");
    EXPECT_EQ(titles(*byYears->GetTable())[8], " ");
    EXPECT_TRUE(header(*byYears).contains("Plan: Levee (Earthen levee)"));
    QStringList lines = logLinesSince(mark);
    EXPECT_EQ(lines[2], "Plan:\tLevee");
    EXPECT_EQ(lines[3], "Description:\tEarthen levee");
    EXPECT_EQ(lines[6], "Stream \tStream Description \tReach \tReach Description \t2025\t2075\t");
    EXPECT_TRUE(lines[7].startsWith("Bear Creek\tDemonstration stream of the README\t Lower\t")) << lines[7].toStdString();

    const std::size_t second = resultsLog().size();
    auto* byCategories = openReport<ExpectReport10>("ExpectReport10", levee);
    ASSERT_NE(byCategories, nullptr);
    EXPECT_TRUE(header(*byCategories).contains("Computed with: No Uncertainty"));
    EXPECT_EQ(byCategories->GetTable()->GetRowCount(), 4);
    lines = logLinesSince(second);
    EXPECT_EQ(lines[7], "Stream \tStream Description\tReach\tReach Description\tCommercial\tPublic\tResidential\tTotal");

    const std::size_t third = resultsLog().size();
    auto* reduced = openReport<ExpectReport13>("ExpectReport13", levee);
    ASSERT_NE(reduced, nullptr);
    lines = logLinesSince(third);
    EXPECT_EQ(lines[0], "Report Expected Annual Damage Reduced and Distributed by Reaches.");
    EXPECT_EQ(lines[7], "Stream Name\tStream Description\tReach Name\tReach Description\tTotal Without Project\t"
                        "Total With Project\tDamage Reduced\tProb Damg Reduced Exceeds Values 0.75\t"
                        "Prob Damg Reduced Exceeds Values 0.50\tProb Damg Reduced Exceeds Values 0.25\t");
    // No blank before any item of this report.
    EXPECT_TRUE(lines[8].startsWith("Bear Creek\tDemonstration stream of the README\tLower\t")) << lines[8].toStdString();
    // Without uncertainty the histograms have no bins: their lines name the reach and head the bins.
    EXPECT_TRUE(lines.contains("Reach:\tUpper\tDescription:\tFarmsteads above the mill"));
    EXPECT_EQ(lines.count("Bin Number \tEAD \tHits \tFrequency \t1-Frequency"), 3);
    EXPECT_EQ(kit::beepCount(), 0);
}

TEST_F(SummaryReportsTest, WithoutAReportObjectTheWindowBeepsAndKeepsItsTitles)
{
    openDemo(DemoStudies::Staged);
    const ReportSelection levee{"Levee", "Earthen levee", "2025", "", ""};
    const std::size_t mark = resultsLog().size();
    auto* reduced = openReport<ExpectReport13>("ExpectReport13", levee);
    ASSERT_NE(reduced, nullptr);
    EXPECT_EQ(kit::beepCount(), 1);
    EXPECT_EQ(reduced->GetTable()->GetRowCount(), 0);
    EXPECT_EQ(titles(*reduced->GetTable())[0], "Stream");
    EXPECT_TRUE(header(*reduced).contains("Computed with:  \n"));
    const QStringList lines = logLinesSince(mark);
    EXPECT_EQ(lines[0], "Report Expected Annual Damage Reduced and Distributed by Reaches.");
    EXPECT_EQ(lines.mid(8), QStringList({"", "", "", ""}));

    // The report by reaches and categories marks every missing value itself.
    auto* byCategories = openReport<ExpectReport10>("ExpectReport10", levee);
    EXPECT_EQ(kit::beepCount(), 1);
    EXPECT_TRUE(header(*byCategories).contains("Computed with:  \n"));
    ASSERT_EQ(byCategories->GetTable()->GetRowCount(), 4);
    EXPECT_EQ(byCategories->GetTable()->FindCellText(0, 4).trimmed(), "*****");
    // The two windows the factory offers nothing for.
    auto* categories = openReport<ExpectReport9>("ExpectReport9", levee);
    EXPECT_EQ(kit::beepCount(), 2);
    EXPECT_EQ(categories->GetTable()->GetRowCount(), 0);
    EXPECT_EQ(titles(*categories->GetTable())[2], "Commercial");
    auto* streams = openReport<ExpectReport12>("ExpectReport12", levee);
    EXPECT_EQ(kit::beepCount(), 3);
    EXPECT_EQ(streams->GetTable()->GetRowCount(), 0);
    EXPECT_FALSE(header(*streams).contains("%"));
}

TEST_F(SummaryReportsTest, ResultsWithUncertaintyCheckTheirBoxAndLogTheirHistograms)
{
    // Without 2075 computed with uncertainty, the other plans and years not computed.
    openDemo(DemoStudies::Uncertain);
    auto* summary = openReport<ExpectReport1>("ExpectReport1");
    ASSERT_NE(summary, nullptr);
    Table& table = *summary->GetTable();
    ASSERT_EQ(table.GetRowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        const bool uncertain = table.FindCellText(row, 0) == "Without" && table.FindCellText(row, 2) == "2075";
        EXPECT_EQ(table.FindCellText(row, 4), uncertain ? "True" : "") << row;
        EXPECT_EQ(table.FindCellText(row, 3).trimmed() == "*****", !uncertain) << row;
        EXPECT_EQ(table.FindCellReadOnly(row, 4), 1) << row;
    }
    EXPECT_TRUE(header(*summary).startsWith("Study: \n"));
    EXPECT_TRUE(header(*summary).contains("Monetary units: $1,000\n"));

    const std::size_t mark = resultsLog().size();
    auto* reduced = openReport<ExpectReport13>("ExpectReport13", {"Without", "Without-project condition", "2075", "", ""});
    ASSERT_NE(reduced, nullptr);
    EXPECT_TRUE(header(*reduced).contains("Computed with: Uncertainty"));
    const QStringList lines = logLinesSince(mark);
    const int ead = lines.indexOf("Bin Number \tEAD \tHits \tFrequency \t1-Frequency");
    ASSERT_GE(ead, 4);
    EXPECT_EQ(lines[ead - 4], "Plan:\tWithout");
    EXPECT_EQ(lines[ead - 3], "Year:\t2075");
    EXPECT_EQ(lines[ead - 2], "Stream:\tBear Creek\tDescription:\tDemonstration stream of the README");
    EXPECT_EQ(lines[ead - 1], "Reach:\tLower\tDescription:\tTown center below the bridge");
    const QStringList bin = lines[ead + 1].split('\t');
    ASSERT_EQ(bin.size(), 5);
    EXPECT_EQ(bin[0], "1");
    EXPECT_NEAR(bin[3].toDouble() + bin[4].toDouble(), 1.0, 1e-5);
    EXPECT_GE(lines.count("Bin Number \tAEP \tHits \tFrequency \t1-Frequency"), 3);
}

// The Without plan's frequency function of 2075 at Middle replaced by one of its own: its result there
// is out of date, and so is what the Levee plan measured against it. Each reach's histogram blocks in
// the results log read "+Reach:" while a result they stand on is not current: the simulated damage the
// plan's own result, the exceedance probability of the target stage also the Without result the
// stage was taken from (not at Lower, where the Levee plan has its levee). The table's rows and the
// stream's total row are marked as tabout marks them.
TEST_F(SummaryReportsTest, AHistogramBlockIsMarkedWhileAResultItStandsOnIsOutOfDate)
{
    const fs::path study = copyDemo(DemoStudies::Uncertain);
    ASSERT_EQ(runConsole(studies.path(), "eadrun", {study.string(), "Levee", "2075", "1", "0.01", "5"}), 0);
    importInto(study, "Freq_Name\tPlan\tYear\tStream\tReach\tYrs\tFFtype\tDataType\tUncertType\tProbMatHi\tDesc\n"
                      "Middle 2075 W\tWithout\t2075\tBear Creek\tMiddle\t50\tL\tQ\t-1\t\tRaised\n"
                      "\tLP3\t3.35\t0.25\t-0.1\n");
    openStudy(study);

    // The reach lines of the blocks, simulated damage first, in the order the log holds them.
    const auto blockReaches = [](const QStringList& lines) {
        QStringList reaches;
        for (int k = 1; k < lines.size(); ++k)
            if (lines[k].startsWith("Bin Number ")) reaches << lines[k - 1].section('\t', 0, 1);
        return reaches;
    };
    struct Case {
        ReportSelection selection;
        QStringList blocks;
        std::vector<QString> firstColumn;
    };
    const Case cases[] = {
        {{"Levee", "Earthen levee", "2075", "", ""},
         {"Reach:\tLower", "Reach:\tLower", "Reach:\tMiddle", "+Reach:\tMiddle", "Reach:\tUpper", "Reach:\tUpper"},
         {"Bear Creek", "", "", "+"}},
        {{"Without", "Without-project condition", "2075", "", ""},
         {"Reach:\tLower", "Reach:\tLower", "+Reach:\tMiddle", "+Reach:\tMiddle", "Reach:\tUpper", "Reach:\tUpper"},
         {"Bear Creek", "", "", "+"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection.planName);
        const std::size_t mark = resultsLog().size();
        auto* reduced = openReport<ExpectReport13>("ExpectReport13", c.selection);
        ASSERT_NE(reduced, nullptr);
        Table& table = *reduced->GetTable();
        ASSERT_EQ(table.GetRowCount(), 4);
        // Lower, Middle, Upper and the stream's total: Middle's row reads the Without result.
        EXPECT_EQ(column(table, 2), (std::vector<QString>{"Lower", "+Middle", "Upper", ""}));
        EXPECT_EQ(column(table, 0), c.firstColumn);
        const QStringList lines = logLinesSince(mark);
        const QStringList totals = lines.filter("Total for stream: Bear Creek");
        ASSERT_EQ(totals.size(), 1);
        EXPECT_TRUE(totals[0].startsWith("+\tTotal for stream: Bear Creek\t")) << totals[0].toStdString();
        EXPECT_EQ(blockReaches(lines), c.blocks);
        // A marked block still shows its bins.
        const int middle = static_cast<int>(
            std::find_if(lines.begin(), lines.end(), [](const QString& line) { return line.startsWith("+Reach:\tMiddle"); }) -
            lines.begin());
        ASSERT_LT(middle + 2, lines.size());
        EXPECT_EQ(lines[middle + 2].section('\t', 0, 0), "1");
    }
}

// A reach of the name Lower on a second stream: each stream's histogram blocks in the results log are
// those of its own reaches, each read by the reach itself, so Bear Creek's Lower gives one block of
// each kind under Bear Creek with its own description, and the other stream's Lower, which has no
// result, gives none.
TEST_F(SummaryReportsTest, TheHistogramBlocksOfAStreamAreThoseOfItsOwnReaches)
{
    const fs::path study = copyDemo(DemoStudies::Uncertain);
    importInto(study, "Rch_Name\tRch_Desc\tStream_Nme\tBeg_Sta\tEnd_Sta\tBank\tIndex_Sta\n"
                      "Lower\tother stream\tOtter Brook\t0\t5000\tBoth\t2500\n");
    openStudy(study);
    const std::size_t mark = resultsLog().size();
    auto* reduced = openReport<ExpectReport13>("ExpectReport13", {"Without", "Without-project condition", "2075", "", ""});
    ASSERT_NE(reduced, nullptr);
    const QStringList lines = logLinesSince(mark);
    // Each block's stream and reach lines (a block's mark taken off), in the order the log holds them.
    QStringList blocks;
    for (int k = 2; k < lines.size(); ++k)
        if (lines[k].startsWith("Bin Number ")) {
            QString reach = lines[k - 1];
            if (reach.startsWith('+')) reach.remove(0, 1);
            blocks << lines[k - 2].section('\t', 1, 1) + " / " + reach.section('\t', 1, 1) + " / " +
                          reach.section('\t', 3, 3);
        }
    const QString lower = "Bear Creek / Lower / Town center below the bridge";
    const QString middle = "Bear Creek / Middle / Suburbs between the bridge and the mill";
    const QString upper = "Bear Creek / Upper / Farmsteads above the mill";
    EXPECT_EQ(blocks, QStringList({lower, lower, middle, middle, upper, upper}));
}

} // namespace
