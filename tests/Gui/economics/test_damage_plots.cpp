// The plots and reports of damage tables: depth-damage tables of an occupancy type or a structure
// and the total table of a stage-damage function. The legends by error type, the curves a plot
// draws highest first under them, the report's columns lowest first as the model returns them, the
// header's type names, and no window for a table whose curves cannot be computed.

#include "economics_window_fixture.h"

#include "DepthDamagePlots.h"
#include "StageDamagePlots.h"

#include "Table.h"
#include "kColumnGroup.h"

#include "AggregateDamageFunction.h"
#include "StudyParameters.h"
#include "UncertainPairedData.h"

#include <QChart>
#include <functional>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>

using namespace testsupport;

namespace {

// A table of three rows of the error type: depths 0, 2, 4 and damages 10, 40, 70, with a normal or
// log-normal deviation, or triangular bounds around each damage.
UncertainPairedData tableOf(int type)
{
    UncertainPairedData table;
    // The checks in this function are EXPECT because it returns a value, and a GoogleTest ASSERT
    // can only stand in a function returning void. A failed set-up still fails the test, but the
    // half-filled table goes on to the caller.
    EXPECT_EQ(table.allocate(3, type), 0);
    for (int row = 0; row < 3; ++row) {
        const double depth = 2.0 * row;
        const double damage = 10.0 + 30.0 * row;
        if (type == 1) {
            EXPECT_EQ(table.setRowWithStdDev(row, depth, damage, 5.0), 0);
        } else if (type == 2) {
            EXPECT_EQ(table.setRowWithStdDev(row, depth, damage, 0.1), 0);
        } else if (type == 3) {
            // The lower bound goes before the upper, and the two lie unevenly about the damage:
            // row 1 has damage 40 between 32 and 52.
            EXPECT_EQ(table.setRowWithErrors(row, depth, damage, damage - 8.0, damage + 12.0), 0);
        } else {
            // Every type other than 1 to 3 gets plain rows without a deviation or bounds. Asking
            // for type 4 here would therefore give a table with no bounds, which is why the
            // uniform test starts from type 3.
            EXPECT_EQ(table.setRow(row, depth, damage), 0);
        }
    }
    return table;
}

// Opens plot and report windows on hand-made tables and reads back what they hold. The helpers
// openOn and openStageDamage only say what a window is handed; openWith does the loading and
// opening for both. The reading helpers return curves in series order or column order, so a test
// can compare a plot with its report index by index.
class DamagePlotTest : public EconomicsWindowTest {
protected:
    void SetUp() override
    {
        EconomicsWindowTest::SetUp();
        // The expected titles and headers rest on these three settings: "Depth (feet)", "Damage
        // ($1000)" and the study name in the stage-damage header. Changing one here means changing
        // those texts too.
        ASSERT_EQ(study().mp_studyParameters->setSystemUnits(1), 0);
        ASSERT_EQ(study().mp_studyParameters->setStudyName("Creek Study"), 0);
        ASSERT_EQ(study().mp_studyParameters->setMonetaryUnits("$1000"), 0);
    }

    // A new window of the tag, handed what it shows, then opened: the window, none when it did
    // not open.
    template <class W>
    W* openWith(const QString& tag, const std::function<void(W&)>& prepare)
    {
        // The cast gives null when the tag loads a window of another class. That is reported as a
        // failure of its own, so it is not mistaken for a window that loaded but declined to open.
        auto* window = dynamic_cast<W*>(kit::loadWindow(tag));
        EXPECT_NE(window, nullptr) << tag.toStdString();
        if (!window) return nullptr;
        // The data has to be handed over before Open: a stage-damage plot opened without a
        // function only beeps and shows no window.
        prepare(*window);
        window->Open();
        settle();
        // Looks for an open window instead of returning the loaded pointer, so a refused opening
        // yields null. The search goes by class and not by tag, which is why the looping tests
        // close their windows before the next round.
        return openWindowOf<W>();
    }
    // A depth-damage window on the table.
    template <class W>
    W* openOn(const QString& tag, const UncertainPairedData& table)
    {
        // Capturing the table by reference is enough for the lambda, since openWith calls it
        // before returning.
        return openWith<W>(tag, [&table](W& window) {
            window.SetTable(&table);
            window.SetFunctionName("1-Story - STRUCTURE");
        });
    }
    // A stage-damage window on the function of Without, 2025, Creek, R1 and Residential.
    template <class W>
    W* openStageDamage(const QString& tag, const AggregateDamageFunction& function)
    {
        return openWith<W>(tag, [&function](W& window) {
            window.SetFunction(&function);
            const char* const texts[] = {"Without", "2025", "Creek", "R1", "Residential"};
            // The texts are matched to levels by position, so the array needs one entry for each
            // level up to kLevelCount, in the order of the level numbers.
            for (int level = 0; level < StageDamageSource::kLevelCount; ++level) window.SetSelectionText(level, texts[level]);
        });
    }
    // Reads the legends from the plot's data, blank ones included, so the result has one entry per
    // series whether or not the chart shows it.
    static QStringList legends(PlotDialog* plot)
    {
        QStringList texts;
        for (const graph::Series& series : plot->GetData().series()) texts << series.legend;
        return texts;
    }
    // Reads the chart itself and skips hidden markers. Without uncertainty this gives one legend,
    // where legends() still gives five entries, four of them blank.
    static QStringList shownLegends(PlotDialog* plot)
    {
        QStringList texts;
        for (QLegendMarker* marker : plot->GetPlot()->chart()->legend()->markers())
            if (marker->isVisible()) texts << marker->label();
        return texts;
    }
    static QString header(kit::Window* window) { return window->FindItem<QLabel>("Header")->text(); }
    // The value of each curve at one zero-based point, in series order: index 0 is the damage, 1
    // to 4 the limits.
    static std::vector<double> pointOf(PlotDialog* plot, int point)
    {
        std::vector<double> values;
        for (const graph::Series& series : plot->GetData().series()) values.push_back(series.y[static_cast<std::size_t>(point)]);
        return values;
    }
    // Leaves out column 0, the depth or stage, so index 0 is the damage and 1 to 4 the limits, the
    // same layout as pointOf but with the limits in the opposite order. The numbers are parsed
    // from padded cell text and carry only the decimals shown.
    static std::vector<double> rowOf(Table& table, int row)
    {
        std::vector<double> values;
        for (int column = 1; column < 6; ++column) values.push_back(table.GetCellText(row, column).toDouble());
        return values;
    }
};

// The wording depends on the window's tag as well as on the error type, so a type can appear once
// for each tag with different texts.
struct LegendCase {
    int type;
    const char* plotTag;
    QStringList legends;
    const char* typeName;  // in the plot's header
};

TEST_F(DamagePlotTest, LegendsAndHeaderNamesFollowTheErrorType)
{
    const QStringList deviations = {"Median Damage", "+2 SD", "+1 SD", "-1 SD", "-2 SD"};
    const LegendCase cases[] = {
        {0, "DepthPercentPlot", {"Mode", "", "", "", ""}, "None"},
        {1, "DepthPercentPlot", deviations, "Normal"},
        {2, "DepthPercentPlot", deviations, "Log Normal"},
        {2, "DepthDirectDollarPlot", deviations, "Log Norma"},
        {3, "DepthPercentPlot", {"Median Damage", "5% Limit", "25% Limit", "75% Limit", "95% Limit"}, "Triangular"},
        {3, "DepthDirectDollarPlot", {"Median Height", "5% Limit", "25% Limit", "75% Limit", "95% Limit"}, "Triangular"},
    };
    for (const LegendCase& c : cases) {
        SCOPED_TRACE(std::string(c.plotTag) + " type " + std::to_string(c.type));
        const UncertainPairedData table = tableOf(c.type);
        auto* plot = openOn<DepthDamagePlot>(c.plotTag, table);
        ASSERT_NE(plot, nullptr);
        EXPECT_EQ(legends(plot), c.legends);
        // The type name must end its line or the whole header. A plain search would accept a
        // longer name, since "Log Norma" is also found inside "Log Normal".
        EXPECT_TRUE(header(plot).contains(QString("Uncertainty: ") + c.typeName + "\n") ||
                    header(plot).endsWith(QString("Uncertainty: ") + c.typeName))
            << header(plot).toStdString();
        EXPECT_TRUE(header(plot).contains("1-Story - STRUCTURE"));
        EXPECT_EQ(plot->GetData().Setting("XTitle"), "Depth (feet)");
        if (c.type == 0) {
            EXPECT_EQ(shownLegends(plot), QStringList{"Mode"}) << "one legend without uncertainty";
        }
        plot->IssueCommand("CloseCmd");
        settle();
    }
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
}

TEST_F(DamagePlotTest, ThePlotDrawsTheLimitsHighestFirstAndTheReportListsThemLowestFirst)
{
    // Type 0 is left out because its five curves coincide and the strict comparisons below could
    // not hold; the next test covers it.
    for (int type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        const UncertainPairedData table = tableOf(type);
        auto* plot = openOn<DepthDamagePlot>("DepthPercentPlot", table);
        auto* report = openOn<DepthDamageReport>("DepthPercentReport", table);
        ASSERT_NE(plot, nullptr);
        ASSERT_NE(report, nullptr);
        Table& rows = *report->GetTable();
        ASSERT_EQ(rows.GetRowCount(), 3);
        for (int point = 1; point < 3; ++point) {
            const std::vector<double> drawn = pointOf(plot, point);
            ASSERT_EQ(drawn.size(), 5u);
            // Series 0 the damage; 1 to 4 from the highest curve down, around the damage.
            EXPECT_DOUBLE_EQ(drawn[0], 10.0 + 30.0 * point);
            EXPECT_GT(drawn[1], drawn[2]);
            EXPECT_GT(drawn[2], drawn[3]);
            EXPECT_GT(drawn[3], drawn[4]);
            EXPECT_GT(drawn[1], drawn[0]);
            EXPECT_LT(drawn[4], drawn[0]);
            // The report: the damage, then the same curves lowest first.
            const std::vector<double> listed = rowOf(rows, point);
            // The report's value went through formatted text, so it is compared within half a unit
            // of the second decimal and not exactly.
            EXPECT_NEAR(listed[0], drawn[0], 0.005);
            // The index 5 - curve turns the order round: report column 1 of the limits is matched
            // with series 4, the lowest, and column 4 with series 1, the highest.
            for (int curve = 1; curve <= 4; ++curve) EXPECT_NEAR(listed[static_cast<std::size_t>(curve)], drawn[5 - curve], 0.005);
        }
        // Row 2 has depth 2.0 * 2 = 4, and the comparison includes the padding to twelve
        // characters.
        EXPECT_EQ(rows.GetCellText(2, 0), QString::asprintf("%12.3f", 4.0));
        plot->IssueCommand("CloseCmd");
        report->IssueCommand("CloseCmd");
        settle();
    }
}

TEST_F(DamagePlotTest, WithoutUncertaintyEveryCurveIsTheDamage)
{
    const UncertainPairedData table = tableOf(0);
    auto* plot = openOn<DepthDamagePlot>("DepthDirectDollarPlot", table);
    auto* report = openOn<DepthDamageReport>("DepthDirectDollarReport", table);
    ASSERT_NE(plot, nullptr);
    ASSERT_NE(report, nullptr);
    // Point 1 has damage 10 + 30 = 40. The parentheses make five elements of 40; braces would make
    // a vector of the two values 5 and 40.
    EXPECT_EQ(pointOf(plot, 1), std::vector<double>(5, 40.0));
    EXPECT_EQ(plot->GetData().Setting("YTitle"), "Damage ($1000)");
    Table& rows = *report->GetTable();
    for (int column = 1; column < 6; ++column) EXPECT_EQ(rows.GetCellText(1, column), "      40.0") << column;
    EXPECT_EQ(rows.GetColumnTitle(1), "Damage\n($1000)");
    EXPECT_EQ(rows.GetColumnTitle(0), "Depth\n(feet)");
}

TEST_F(DamagePlotTest, ATableWhoseCurvesCannotBeComputedOpensNoWindow)
{
    // A uniform table: the computations do not offer it, and nothing opens.
    UncertainPairedData uniform = tableOf(3);
    // The table is built as triangular so that its rows hold bounds, and only then is its type
    // changed to uniform.
    ASSERT_EQ(uniform.setErrorType(4), 0);
    notices.clear();
    EXPECT_EQ(openOn<DepthDamagePlot>("DepthPercentPlot", uniform), nullptr);
    EXPECT_EQ(openOn<DepthDamageReport>("DepthPercentReport", uniform), nullptr);
    // One message from the plot and one from the report. The exact list also shows that neither
    // window added another notice.
    EXPECT_EQ(notices.texts(), QStringList(2, messageText("DamageCurvesUniform")));
}

// ---- The stage-damage plot and report -------------------------------------------------------------------

AggregateDamageFunction functionOf(int type)
{
    AggregateDamageFunction function;
    EXPECT_EQ(function.setName("R1 Residential"), 0);
    UncertainPairedData table = tableOf(type);
    // Only the total table is filled, which is the one these windows show. The name set above is
    // among the texts the header is searched for.
    EXPECT_EQ(function.setComponentTable(AggregateDamageFunction::kTotal, table), 0);
    return function;
}

TEST_F(DamagePlotTest, TheStageDamagePlotDrawsTheLimitsHighestFirstUnderTheirLegends)
{
    struct Case {
        int type;
        QStringList legends;
        const char* plotType;
        const char* reportType;
    };
    const Case cases[] = {
        {0, {"Mode", "", "", "", ""}, "None", "None"},
        {1, {"Median Damage", "+2 SD", "+1 SD", "-1 SD", "-2 SD"}, "Normal", "Normal"},
        {2, {"Median Damage", "+2 SD", "+1 SD", "-1 SD", "-2 SD"}, "Log Norma", "Log Normal"},
        {3, {"Median Height", "5% Limit", "25% Limit", "75% Limit", "95% Limit"}, "Triangular", "Triangular"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const AggregateDamageFunction function = functionOf(c.type);
        auto* plot = openStageDamage<StageDamagePlot>("StageDamagePlot", function);
        auto* report = openStageDamage<StageDamageReport>("StageDamageReport", function);
        ASSERT_NE(plot, nullptr);
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(legends(plot), c.legends);
        // Here the uncertainty is the last thing in the header, so the end alone is checked, and
        // the plot and the report are each held to their own wording.
        EXPECT_TRUE(header(plot).endsWith(QString("Uncertainty: ") + c.plotType)) << header(plot).toStdString();
        EXPECT_TRUE(header(report).endsWith(QString("Uncertainty: ") + c.reportType)) << header(report).toStdString();
        for (const char* text : {"Creek Study", "R1 Residential", "Without", "2025", "Creek", "Residential"})
            EXPECT_TRUE(header(plot).contains(text)) << text;
        // Point 2 is the last row, with damage 70, the value checked again as cell text below.
        const std::vector<double> drawn = pointOf(plot, 2);
        const std::vector<double> listed = rowOf(*report->GetTable(), 2);
        for (int curve = 1; curve <= 4; ++curve) {
            EXPECT_NEAR(listed[static_cast<std::size_t>(curve)], drawn[5 - curve], 0.005);
            // Without uncertainty the curves are equal, so only their match with the report is
            // checked. Otherwise series 1 to 4 must fall strictly; starting at curve 2 keeps
            // series 0 out, as the damage lies among the limits and not above them.
            if (c.type != 0 && curve > 1) {
                EXPECT_GT(drawn[curve - 1], drawn[curve]) << "series 1 is the highest curve";
            }
        }
        if (c.type == 0) {
            EXPECT_EQ(shownLegends(plot), QStringList{"Mode"});
        }
        EXPECT_EQ(report->GetTable()->GetCellText(2, 1), "     70.00");
        EXPECT_EQ(plot->GetData().Setting("XTitle"), "Stage (feet)");
        EXPECT_EQ(plot->GetData().Setting("YTitle"), "Damage ($1000)");
        EXPECT_EQ(report->GetTable()->GetColumnTitle(0), "Stage\n(feet)");
        EXPECT_EQ(qtText(report->GetTable()->GetColumnGroups()->FindGroup(2, 1)->GetTitleString()),
                  "Error Limits of the Damage ($1000)");
        plot->IssueCommand("CloseCmd");
        report->IssueCommand("CloseCmd");
        settle();
    }
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
}

TEST_F(DamagePlotTest, AStageDamagePlotWithoutAFunctionOnlyBeeps)
{
    auto* plot = dynamic_cast<StageDamagePlot*>(kit::loadWindow("StageDamagePlot"));
    ASSERT_NE(plot, nullptr);
    // Reset just before opening, so the one beep counted below belongs to this Open and not to
    // anything earlier in the run.
    kit::resetBeepCount();
    plot->Open();
    settle();
    EXPECT_EQ(kit::beepCount(), 1);
    EXPECT_EQ(openWindowOf<StageDamagePlot>(), nullptr);
    // Unlike the uniform table, which explains itself in a message, a missing function is answered
    // by the beep alone.
    EXPECT_EQ(notices.count(), 0);
}

} // namespace
