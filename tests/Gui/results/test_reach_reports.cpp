// The reports and plots of one plan, year, stream and damage reach on the demo study: the numbers
// of report items, the row rule (small probabilities, the first row, the two dropped columns),
// each window's formats, first row, "%progver%", run date and log lines against its report object
// and tabout's report, and the plots' points, series and labels.

#include "report_window_support.h"

#include "ExpectPlots.h"
#include "ExpectReachReports.h"

#include "ClassRegistry.h"
#include "NormalProbability.h"
#include "TableAttributes.h"
#include "kColumnGroup.h"

#include "EADResult.h"
#include "EadResultAssignManager.h"
#include "QueryObject.h"
#include "StudyParameters.h"
#include "VersionInfo.h"

#include <cmath>

using namespace testsupport;

namespace {

// A report of fixed rows, run once made.
class FixedReport : public QueryObject {
public:
    // The column count is taken from the first row alone, and nextItem() indexes each row up to
    // that count, so every row passed in needs at least as many items as the first. An empty list
    // gives 0 rows and 0 columns.
    explicit FixedReport(std::vector<std::vector<std::string>> rows) : m_rows(std::move(rows))
    {
        m_rowCount = static_cast<int>(m_rows.size());
        m_columnCount = m_rows.empty() ? 0 : static_cast<int>(m_rows.front().size());
    }
    int run() override { return 0; }
    const char* nextItem() override
    {
        // Null marks the end of a row as well as the end of the report. Only m_currentItem moves
        // here: going on to the next row and starting again at its first item is left to whoever
        // steps m_currentRow.
        if (!onRow() || m_currentItem >= m_columnCount) return nullptr;
        return m_rows[static_cast<std::size_t>(m_currentRow)][static_cast<std::size_t>(m_currentItem++)].c_str();
    }

private:
    // Owns the texts that nextItem() hands out as bare pointers, so an item can be read only while
    // the report lives.
    std::vector<std::vector<std::string>> m_rows;
};

// The base selection of the tests. Those that need another reach or year copy it and change that
// one field.
const ReportSelection kLower{"Without", "Without-project condition", "2025", "Bear Creek", "Lower", "Town center below the bridge"};

// Plan, year, stream, reach: createReport() takes its arguments by position, so the order counts.
// The two descriptions of the selection are not passed on.
std::vector<std::string> argsOf(const ReportSelection& s) { return {s.planName, s.year, s.streamName, s.reachName}; }

// The rows of the report object of the number, as a window reads them.
std::vector<std::vector<std::string>> reportRows(int number, const ReportSelection& selection)
{
    std::unique_ptr<QueryObject> report = QueryObject::createReport(number, argsOf(selection));
    // EXPECT and not ASSERT, because a function that returns a value cannot use the ASSERT macros.
    // An unknown number is recorded as a failure and gives an empty list.
    EXPECT_NE(report, nullptr) << number;
    return report ? readReport(*report) : std::vector<std::vector<std::string>>{};
}

// The text a window should show for an item: the marks are stripped first, then the number is
// printed anew, so "%.2f" turns "+  0.50000" into "0.50". The format must take exactly one double.
// A missing value "*****" would come out as zero.
QString decimals(const char* format, const std::string& item) { return QString::asprintf(format, reportItemNumber(item.c_str())); }

class ReachReportsTest : public ReportWindowTest {
protected:
    // Issues the window's plot command and returns the first open window of class P. With two
    // plots of one class open it could return the older one, so a test that needs a second plot of
    // the same class closes the first before calling this again.
    template <class P>
    P* plotOf(ExpectReportWindow& report)
    {
        report.IssueCommand("PlotReport");
        for (kit::Window* window : kit::openWindows())
            if (auto* plot = dynamic_cast<P*>(window)) return plot;
        ADD_FAILURE() << "no plot";
        return nullptr;
    }
    // Reads the run date straight from the stored result, as the value to expect in headers and
    // log lines. It works on the study that is open, so the test must have opened one.
    static std::string resultDate(const ReportSelection& s)
    {
        EADResult result;
        EXPECT_EQ(getStudy()->mp_theEadResultsAssignedManager->getResultByNames(result, s.planName, s.year, s.streamName,
                                                                                s.reachName, ""),
                  0);
        std::string date;
        (void)result.getDate(date);  // answers the result's validity; only the date is wanted
        return date;
    }
};

TEST(ReportItemNumberTest, TheMarksOfAResultAreStrippedBeforeTheNumberIsRead)
{
    // Marks may stand before, after or on both sides of the number, while a minus sign and an
    // exponent belong to it. An item with no digits left reads as 0, so a caller that must tell a
    // missing value from a real zero has to look at the text.
    const std::pair<const char*, double> cases[] = {
        {"+  0.50000", 0.5}, {"  12.25", 12.25}, {"*****", 0.0}, {"+*3.5*+", 3.5}, {"", 0.0}, {"-901.0000", -901.0},
        {"7.5 L", 7.5}, {"1e-5", 1e-5},
    };
    for (const auto& [item, expected] : cases) EXPECT_DOUBLE_EQ(reportItemNumber(item), expected) << item;
}

TEST_F(ReachReportsTest, TheRowRuleLeavesSmallProbabilitiesEmptyPassesTheFirstRowAndDropsTwoColumns)
{
    openDemo(DemoStudies::Imported);
    auto* window = dynamic_cast<ExpectReachReportWindow*>(kit::loadWindow("ExpectReport15"));
    ASSERT_NE(window, nullptr);
    ExpectReachReportWindow::FillRule rule;
    rule.firstRowPassed = true;
    rule.columnsOneTwoDropped = true;
    rule.log = ExpectReachReportWindow::FillRule::Log::Numbers;
    const std::size_t mark = resultsLog().size();
    {
        // The inner block ends the log writer's life before the log lines are read back below.
        ResultsLogWriter log;
        window->FillReachTable(std::make_unique<FixedReport>(std::vector<std::vector<std::string>>{
                                   {" 0.99900", "96.0", "100", "0.00", "0.00"},
                                   {"+  0.50000", "98.5", "2200", "*****", "9.50"},
                                   {" 0.00005", "105.0", "30000", "61.00", "70.00"},
                                   {" 0.00010", "104.0", "28000", "60.00", "69.00"},
                               }),
                               rule, &log);
    }
    Table& table = *window->GetTable();
    ASSERT_EQ(table.GetRowCount(), 3);
    // Items 1 and 2, here 98.5 and 2200, are dropped, so the cells hold items 0, 3 and 4. The '+'
    // and the asterisks stay in the text.
    EXPECT_EQ(row(table, 0).mid(0, 3), QStringList({"+  0.50000", "*****", "9.50"}));
    // The small probability keeps its place as a blank row, so the rows after it do not move up.
    EXPECT_EQ(row(table, 1).join(""), "");
    EXPECT_EQ(row(table, 2).mid(0, 3), QStringList({" 0.00010", "60.00", "69.00"}));
    // The log writes each item as shown, in its own number format: the row's '+' and the missing
    // value stay, none of them becomes a figure.
    EXPECT_EQ(logLinesSince(mark), QStringList({"+0.5\t*****\t9.5\t", "", "0.0001\t60\t69\t", ""}));

    // Without a report object: one beep, an empty table.
    window->FillReachTable(nullptr, rule, nullptr);
    // The three rows of the fill before must be gone, not left standing.
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(kit::beepCount(), 1);
    // This window was loaded directly and not through openReport(), so the test disposes of it
    // itself.
    window->DeferDelete();
}

TEST_F(ReachReportsTest, DischargeAndStageShowEveryRowWithTheirDecimalsAndLogThem)
{
    openDemo(DemoStudies::Computed);
    const std::size_t mark = resultsLog().size();
    auto* discharge = openReport("ExpectReport14", kLower);
    ASSERT_NE(discharge, nullptr);
    const auto rows = reportRows(25, kLower);
    Table& table = *discharge->GetTable();
    ASSERT_EQ(table.GetRowCount(), static_cast<int>(rows.size()));
    // Guards against a comparison of two empty tables, which would pass without checking a figure.
    ASSERT_GT(rows.size(), 10u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i);
        EXPECT_EQ(table.FindCellText(r, 0).toStdString(), rows[i][0]) << r;
        EXPECT_EQ(table.FindCellText(r, 1), decimals("%.0f", rows[i][1])) << r;
        EXPECT_FALSE(table.FindCellText(r, 1).contains('.')) << r;
    }
    EXPECT_EQ(titles(table)[1], "Discharge\n(cfs)");
    const std::string date = resultDate(kLower);
    // An empty date would make the header check below pass with no date shown at all.
    ASSERT_FALSE(date.empty());
    EXPECT_TRUE(header(*discharge).contains("Computed: " + QString::fromStdString(date) + "\nAnalytical Curve"));
    const QStringList lines = logLinesSince(mark);
    EXPECT_EQ(lines.mid(0, 10),
              QStringList({"Report Exceedance Probability versus Discharge.", "Study:\t", "Plan:\tWithout",
                           "Plan Description:\tWithout-project condition", "Stream Name:\tBear Creek", "Reach Name:\tLower",
                           "Year:\t2025", "Analytical Curve", "Run date:\t" + QString::fromStdString(date),
                           "Exceedance Probability\tDischarge"}));
    EXPECT_EQ(lines[10], table.FindCellText(0, 0) + "\t" + table.FindCellText(0, 1) + "\t");
    EXPECT_EQ(lines.mid(10 + static_cast<int>(rows.size())), QStringList({"", "", "", ""}));

    // Stage, of the graphical reach: two decimals, the reach's result label.
    ReportSelection upper = kLower;
    // Only the name changes and Lower's description stays in the copy. That does no harm here:
    // argsOf() leaves descriptions out, and the header is compared only at its end.
    upper.reachName = "Upper";
    auto* stage = openReport("ExpectReport16", upper);
    ASSERT_NE(stage, nullptr);
    // The class is looked up by its own name, which is spelled differently from the entry
    // "ExpectReport16" that opened the window.
    EXPECT_TRUE(kit::isKindOf(stage, "ExpectReprot16"));
    const auto stages = reportRows(26, upper);
    ASSERT_EQ(stage->GetTable()->GetRowCount(), static_cast<int>(stages.size()));
    EXPECT_EQ(stage->GetTable()->FindCellText(5, 1), decimals("%.2f", stages[5][1]));
    EXPECT_EQ(titles(*stage->GetTable())[1], "Stage\n(feet)");
    const std::string label =
        getStudy()->mp_studyParameters->getVersionInfo().getResultLabelForReach("Without", "2025", "Bear Creek", "Upper");
    // Were the label the same as the discharge report's, the header check after it could not show
    // that the label belongs to this reach.
    EXPECT_NE(label, "Analytical Curve");
    EXPECT_TRUE(header(*stage).endsWith(QString::fromStdString(label)));
    EXPECT_EQ(kit::beepCount(), 0);
}

TEST_F(ReachReportsTest, DamageTablesPassOverTheFirstRowAndAgreeWithTabout)
{
    openDemo(DemoStudies::Computed);
    const std::size_t mark = resultsLog().size();
    auto* damage = openReport("ExpectReport15", kLower);
    ASSERT_NE(damage, nullptr);
    Table& table = *damage->GetTable();
    EXPECT_EQ(titles(table), (std::vector<QString>{"Exceedance\nProbability", "Commercial", "Public", "Residential", "Total"}));
    const auto rows = reportRows(2, kLower);
    // One row fewer than the report object gives, so table row r is report row r + 1.
    ASSERT_EQ(table.GetRowCount(), static_cast<int>(rows.size()) - 1);
    EXPECT_EQ(table.FindCellText(0, 0).toStdString(), rows[1][0]);
    for (int c = 0; c < table.GetColumnCount(); ++c) EXPECT_EQ(table.GetColumnJustify(c), 1) << c;
    const QStringList lines = logLinesSince(mark);
    EXPECT_EQ(lines[0], "Report Exceedance Probability versus Damage.");
    EXPECT_EQ(lines[9], "Probability\tCommercial\tPublic\tResidential\tTotal");
    // Five columns, each followed by a tab, split into six pieces, the last one empty.
    EXPECT_EQ(lines[10].split('\t').size(), 6);

    // The same stored damages as tabout's table of the reach, to the decimals shown.
    const std::vector<QStringList> tabout =
        taboutRows(DemoStudies::Computed, "Zeb_Results_ReachSummaryProbFunc_Without_2025.txt", "Exceedance Probability");
    // Its table holds more probabilities; the rows of the window's are among them.
    int matched = 0;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        const double probability = table.FindCellText(r, 0).toDouble();
        // Probabilities are matched by value within a little more than half a unit of the fifth
        // decimal, so one rounded to five decimals still finds its line.
        const auto found = std::find_if(tabout.begin(), tabout.end(), [probability](const QStringList& line) {
            return std::fabs(line[0].toDouble() - probability) < 0.000006;
        });
        // A row without a partner is skipped here and caught by the count after the loop, which
        // must reach the number of rows.
        if (found == tabout.end()) continue;
        ++matched;
        // The window's columns 1 to 4 are tabout's columns 4 to 7. The tolerance is just over half
        // a unit of the second decimal, which allows for rounding to two decimals.
        for (int c = 1; c <= 4; ++c) EXPECT_NEAR(table.FindCellText(r, c).toDouble(), (*found)[c + 3].toDouble(), 0.0051) << r << " " << c;
    }
    EXPECT_EQ(matched, table.GetRowCount());

    // The reach summary shows the same table; mean damage reduced shows every row, two decimals.
    auto* summary = openReport("ExpectReport3", kLower);
    ASSERT_EQ(summary->GetTable()->GetRowCount(), table.GetRowCount());
    EXPECT_EQ(row(*summary->GetTable(), 7), row(table, 7));
    const std::size_t reducedMark = resultsLog().size();
    auto* reduced = openReport("ExpectReport17", kLower);
    const auto reducedRows = reportRows(24, kLower);
    ASSERT_EQ(reduced->GetTable()->GetRowCount(), static_cast<int>(reducedRows.size()));
    // Table row 0 is compared with report row 0, since no row is passed over in this report,
    // unlike in the damage table above.
    EXPECT_EQ(row(*reduced->GetTable(), 0).mid(0, 4),
              QStringList({QString::fromStdString(reducedRows[0][0]), decimals("%.2f", reducedRows[0][1]),
                           decimals("%.2f", reducedRows[0][2]), decimals("%.2f", reducedRows[0][3])}));
    EXPECT_EQ(logLinesSince(reducedMark)[9], "Exceedance Probability\tWithout Project Total Mean Damage\t"
                                             "With Project Total Mean Damage\tMean Damage Reduced");
    EXPECT_EQ(kit::beepCount(), 0);
}

// A damage category stored after the computation: the results hold no value for it, so the window
// marks every row and shows the category's column missing. The results log's block writes each row
// as the window shows it, the numbers in the log's own format: the same marks and the same gaps, and
// no missing value written as a figure.
TEST_F(ReachReportsTest, TheDamageTableOfAResultThatLacksACategoryIsLoggedAsTheWindowShowsIt)
{
    // The import below changes the study, so it is done on a copy and the demo study stays as
    // other tests expect it.
    const fs::path study = copyDemo(DemoStudies::Computed);
    importInto(study, "Cat_Name\tCat_Description\tCost_Factor\nFarm\tFarm buildings\t1\n");
    openStudy(study);
    const std::size_t mark = resultsLog().size();
    auto* damage = openReport("ExpectReport15", kLower);
    ASSERT_NE(damage, nullptr);
    Table& table = *damage->GetTable();
    ASSERT_EQ(titles(table), (std::vector<QString>{"Exceedance\nProbability", "Commercial", "Farm", "Public",
                                                   "Residential", "Total"}));
    ASSERT_GT(table.GetRowCount(), 5);
    const QStringList lines = logLinesSince(mark);
    ASSERT_EQ(lines[9], "Probability\tCommercial\tFarm\tPublic\tResidential\tTotal");
    // Makes sure that lines[10 + r] exists for each table row before the loop indexes it.
    ASSERT_GT(lines.size(), 10 + table.GetRowCount());
    for (int r = 0; r < table.GetRowCount(); ++r) {
        SCOPED_TRACE(r);
        const QStringList shown = row(table, r);
        EXPECT_TRUE(shown[0].startsWith('+'));
        // Column 2 is Farm, the category imported after the results were computed.
        EXPECT_EQ(shown[2], "*****");
        const QStringList logged = lines[10 + r].split('\t');
        ASSERT_EQ(logged.size(), shown.size() + 1);  // each item followed by a tab
        EXPECT_EQ(logged.back(), "");
        for (int c = 0; c < shown.size(); ++c) {
            const QString cell = shown[c].trimmed();
            EXPECT_EQ(logged[c].startsWith('+'), cell.startsWith('+')) << c;
            // A missing value must reach the log as the same asterisks. It is compared as text and
            // skips the numeric check, where it would read as 0.
            if (cell.contains('*')) {
                EXPECT_EQ(logged[c], cell) << c;
                continue;
            }
            // The log may carry fewer digits than the window, so the tolerance grows with the
            // value: for 12345.67 it is about 0.12, and a logged 12345.7 passes.
            EXPECT_NEAR(logged[c].mid(logged[c].startsWith('+') ? 1 : 0).toDouble(),
                        reportItemNumber(shown[c].toStdString().c_str()), 1e-4 + 1e-5 * std::fabs(cell.toDouble()))
                << c << " " << logged[c].toStdString();
        }
    }
}

TEST_F(ReachReportsTest, TheMonteCarloSummaryAndTheDistributionOfAResultWithUncertainty)
{
    openDemo(DemoStudies::Uncertain);
    ReportSelection uncertain = kLower;
    uncertain.year = "2075";
    // Taken before both windows open. The summary must leave the log's size unchanged, so the
    // lines read from this mark further down belong to the distribution report alone.
    const std::size_t mark = resultsLog().size();
    auto* summary = openReport("ExpectReport2", uncertain);
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(resultsLog().size(), mark);  // no log
    const auto rows = reportRows(21, uncertain);
    Table& table = *summary->GetTable();
    ASSERT_EQ(table.GetRowCount(), static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(row(table, static_cast<int>(i)).mid(0, 3),
                  QStringList({QString::fromStdString(rows[i][0]), decimals("%.2f", rows[i][1]), decimals("%.2f", rows[i][2])}));
    // A percent sign left in the header would mean a placeholder that was not replaced.
    EXPECT_FALSE(header(*summary).contains('%'));
    EXPECT_EQ(qtText(table.GetColumnGroups()->FindGroup(1, 1)->GetTitleString()), "Expected Annual Damage ($1,000)");

    auto* distribution = openReport("ExpectReport7", uncertain);
    ASSERT_NE(distribution, nullptr);
    const QStringList lines = logLinesSince(mark);
    EXPECT_EQ(lines.mid(0, 4), QStringList({"Report Expected Annual Damage Distributed.", "Study:\t", "Plan:\tWithout",
                                            "Plan Description:\tWithout-project condition"}));
    EXPECT_EQ(lines.size(), 6);  // the label, then nothing of the rows
    // The rows that are absent from the log must still be in the window's table.
    EXPECT_EQ(distribution->GetTable()->GetRowCount(), static_cast<int>(reportRows(10, uncertain).size()));
}

TEST_F(ReachReportsTest, PlotsDrawTheRowsOfTheirReportsOnTheProbabilityAxis)
{
    openDemo(DemoStudies::Computed);
    auto* report = openReport("ExpectReport14", kLower);
    auto* discharge = plotOf<ExpectPlot14>(*report);
    ASSERT_NE(discharge, nullptr);
    EXPECT_EQ(discharge->GetSelection().reachName, "Lower");
    const auto rows = reportRows(25, kLower);
    // A reference to the plot's own data, not a copy: after DrawReport() is called below, it shows
    // the newly drawn points.
    const graph::PlotData& data = discharge->GetData();
    ASSERT_EQ(data.series().size(), 1u);
    EXPECT_EQ(data.series()[0].legend, "Discharge");
    EXPECT_EQ(data.Setting("YTitle"), "Discharge (cfs)");
    EXPECT_EQ(data.XLabels().size(), 9u);
    // From the second row: x the deviate of each probability, values in single precision.
    ASSERT_EQ(data.x().size(), rows.size() - 1);
    // Point i comes from report row i + 1. The expected values are cast to float because the
    // comparison is exact and the plot holds single precision.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        EXPECT_EQ(data.x()[i], static_cast<float>(graph::upperTailNormalDeviate(reportItemNumber(rows[i + 1][0].c_str()))));
        EXPECT_EQ(data.series()[0].y[i], static_cast<float>(reportItemNumber(rows[i + 1][1].c_str())));
    }
    // A row of a probability below 0.000099 gets no point.
    discharge->DrawReport(*std::make_unique<FixedReport>(std::vector<std::vector<std::string>>{
                              {"0.99", "10"}, {"0.5", "20"}, {"0.00005", "30"}, {"0.0001", "40"}}),
                          discharge->PlotKind());
    // Of the four rows, 0.99 is passed over and three points remain. 0.5 lies at deviate 0,
    // 0.00005 becomes NaN in both x and y, which breaks the line but keeps the two arrays in step,
    // and 0.0001 lies at about 3.719.
    ASSERT_EQ(data.x().size(), 3u);
    EXPECT_EQ(data.x()[0], 0.0);
    EXPECT_TRUE(std::isnan(data.x()[1]));
    EXPECT_TRUE(std::isnan(data.series()[0].y[1]));
    EXPECT_NEAR(data.x()[2], 3.719, 0.001);

    // Damage by category: the total as series 0, each category by name.
    auto* damage = plotOf<ExpectPlot15>(*openReport("ExpectReport15", kLower));
    ASSERT_NE(damage, nullptr);
    std::vector<QString> legends;
    for (const graph::Series& series : damage->GetData().series()) legends.push_back(series.legend);
    // The total is drawn first, although it is the last column of the table, so the categories
    // begin at series 1.
    EXPECT_EQ(legends, (std::vector<QString>{"Total", "Commercial", "Public", "Residential"}));
    const auto damageRows = reportRows(17, kLower);
    // Point 20 belongs to report row 21, because the first row gets no point. The total is the
    // last item of the row. Commercial is item 3, after the probability and two items that are not
    // among the plot's series.
    EXPECT_EQ(damage->GetData().series()[0].y[20], static_cast<float>(reportItemNumber(damageRows[21].back().c_str())));
    EXPECT_EQ(damage->GetData().series()[1].y[20], static_cast<float>(reportItemNumber(damageRows[21][3].c_str())));
    // The reach summary's plot is the same class, made from the entry "ExpectPlot3".
    damage->Close();
    settle();
    auto* summaryPlot = plotOf<ExpectPlot15>(*openReport("ExpectReport3", kLower));
    // The class is the same for both plots, so the tag is what tells which entry this one was made
    // from.
    EXPECT_EQ(summaryPlot->GetTag(), "ExpectPlot3");

    // The distribution: two series, from the first row.
    auto* distribution = plotOf<ExpectPlot7>(*openReport("ExpectReport7", kLower));
    ASSERT_NE(distribution, nullptr);
    EXPECT_EQ(distribution->GetData().series().size(), 2u);
    // As many points as report rows: this plot leaves out no first row, unlike the discharge plot.
    EXPECT_EQ(distribution->GetData().x().size(), reportRows(10, kLower).size());
    EXPECT_EQ(distribution->GetData().Setting("YTitle"), "Expected annual damage ($1,000)");
    EXPECT_EQ(kit::beepCount(), 0);
}

TEST_F(ReachReportsTest, TheConvergencePlotDrawsTheRunningStandardDeviationAgainstTheSimulations)
{
    openDemo(DemoStudies::Uncertain);
    ReportSelection uncertain = kLower;
    uncertain.year = "2075";
    auto* convergence = plotOf<ExpectPlot2>(*openReport("ExpectReport2", uncertain));
    ASSERT_NE(convergence, nullptr);
    const auto rows = reportRows(21, uncertain);
    const graph::PlotData& data = convergence->GetData();
    // The first report row gets no point here either, so point 0 is compared with row 1.
    ASSERT_EQ(data.x().size(), rows.size() - 1);
    // The number of simulations is drawn as it is, without the change to a normal deviate, so the
    // axis needs none of the probability labels, and XLabels() is expected to be empty.
    EXPECT_EQ(data.x()[0], reportItemNumber(rows[1][0].c_str()));
    // The curve takes item 2 of the row. Item 1, which the summary table shows beside it, is not
    // what is drawn in series 0.
    EXPECT_EQ(data.series()[0].y[0], static_cast<float>(reportItemNumber(rows[1][2].c_str())));
    EXPECT_TRUE(data.XLabels().empty());
    EXPECT_EQ(data.Setting("LegendShow"), "1");
}

} // namespace
