// The year-column result reports: expected annual damage by reach and year, by plan and year,
// and the target stage by reach and year, read the way the result windows read them.

#include "YearColumnReports.h"
#include "test_result_fixture.h"

#include <gtest/gtest.h>

using resulttest::ResultStudy;
using Rows = std::vector<std::vector<std::string>>;

namespace {

// Each test starts from the lists buildLists makes: Creek with Alpha and Beta, River with Gamma,
// the plans Without and Levee, and the years 2000 and 2050. No results are stored at that point,
// so a test stores just the ones it needs and a gap shows up as the marker.
class YearColumnReportTest : public ResultStudy {
protected:
    void SetUp() override
    {
        ResultStudy::SetUp();
        buildLists();
    }
};

TEST_F(YearColumnReportTest, ReachesAndYearsGroupsReachesUnderTheirStreamsWithTotals)
{
    storeEadEverywhere("Without", "2000");
    storeEadEverywhere("Without", "2050");
    EADByReachesAndYears report("Without");
    ASSERT_EQ(report.run(), 0);
    EXPECT_EQ(report.getColumnCount(), 6);
    // Four name columns are followed by one column a year. The stream's name and description stand
    // on its first reach row only, and its total row sums the rows above: 110 + 220 = 330 for
    // Creek in 2000. River's total equals Gamma, its one reach. Numbers are padded to ten
    // characters.
    const Rows expected = {
        {"Creek", "Creek stream", "Alpha", "Alpha reach", "    110.00", "    220.00"},
        {"", "", "Beta", "Beta reach", "    220.00", "    440.00"},
        {"", "Total for stream: Creek", "", "", "    330.00", "    660.00"},
        {"River", "River stream", "Gamma", "Gamma reach", "    330.00", "    660.00"},
        {"", "Total for stream: River", "", "", "    330.00", "    660.00"},
    };
    EXPECT_EQ(readReport(report), expected);
    // Reading leaves the report rewound: it reads the same again.
    EXPECT_EQ(readReport(report), expected);
}

TEST_F(YearColumnReportTest, MissingResultsShowTheMarkerInTheirYearAndStreamTotal)
{
    // Levee: 2000 for Alpha and Gamma only, nothing for 2050.
    ASSERT_EQ(storeEad("Levee", "2000", "Creek", "Alpha"), 0);
    ASSERT_EQ(storeEad("Levee", "2000", "River", "Gamma"), 0);
    EADByReachesAndYears report("Levee");
    ASSERT_EQ(report.run(), 0);
    const Rows rows = readReport(report);
    // Two Creek reaches, Creek's total, Gamma and River's total make five rows. The assertion
    // stops the test before the fixed indexes below could run past the end.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0][4], "     55.00");
    EXPECT_EQ(rows[1][4], "*****");
    EXPECT_EQ(rows[2][4], "*****");  // Creek's total lacks Beta
    EXPECT_EQ(rows[4][4], "    165.00");  // River's total is complete
    for (const auto& row : rows) EXPECT_EQ(row[5], "*****");
}

TEST_F(YearColumnReportTest, InvalidResultIsShownAndMarksItsRow)
{
    storeEadEverywhere("Without", "2000");
    // This has to follow the storing, since it marks a result that already exists. The value stays
    // in its column and the plus sign goes before the reach's name.
    invalidateEad(withoutId, yearId("2000"), creekId, betaId);
    EADByReachesAndYears report("Without");
    ASSERT_EQ(report.run(), 0);
    const Rows rows = readReport(report);
    EXPECT_EQ(rows[0][2], "Alpha");
    EXPECT_EQ(rows[1][2], "+Beta");
    EXPECT_EQ(rows[1][4], "    220.00");
}

TEST_F(YearColumnReportTest, PlansAndYearsSumEveryReachOrShowTheMarker)
{
    storeEadEverywhere("Without", "2000");
    storeEadEverywhere("Without", "2050");
    storeEadEverywhere("Levee", "2000");
    // One reach of three is not enough for a sum: Levee's 2050 shows the marker, not Alpha's value
    // alone.
    ASSERT_EQ(storeEad("Levee", "2050", "Creek", "Alpha"), 0);
    EADByPlansAndYears report;
    ASSERT_EQ(report.run(), 0);
    EXPECT_EQ(report.getColumnCount(), 4);
    Rows rows = readReport(report);
    // Sorting by plan name keeps the comparison independent of the order in which the report lists
    // the plans.
    std::sort(rows.begin(), rows.end());
    const Rows expected = {
        {"Levee", "Levee along the creek", "    330.00", "*****"},
        {"Without", withoutDescription, "    660.00", "   1320.00"},
    };
    EXPECT_EQ(rows, expected);
    // After the last year value the report answers null until the next row.
    EXPECT_NE(report.nextItem(), nullptr);
    // With the call above, these three use up the four columns of the first row. The two calls
    // after them check that null is repeated and that reading does not run on into the next row.
    report.nextItem();
    report.nextItem();
    report.nextItem();
    EXPECT_EQ(report.nextItem(), nullptr);
    EXPECT_EQ(report.nextItem(), nullptr);
}

TEST_F(YearColumnReportTest, TargetStageFollowsTheStationOrderOfEachStream)
{
    storeEadEverywhere("Without", "2000");
    TargetStageReport report("Without");
    ASSERT_EQ(report.run(), 0);
    // Beta comes before Alpha here, the reverse of the damage report by reach, and streams get no
    // total row. Nothing is stored for 2050, so that column holds the marker.
    const Rows expected = {
        {"Creek", "Creek stream", "Beta", "Beta reach", "    102.00", "*****"},
        {"", "", "Alpha", "Alpha reach", "    101.00", "*****"},
        {"River", "River stream", "Gamma", "Gamma reach", "    103.00", "*****"},
    };
    EXPECT_EQ(readReport(report), expected);
}

TEST_F(YearColumnReportTest, StreamWithoutReachesHasOnlyItsTotalRow)
{
    addStream("Brook", "Brook stream");
    storeEadEverywhere("Without", "2000");
    EADByReachesAndYears report("Without");
    ASSERT_EQ(report.run(), 0);
    const Rows rows = readReport(report);
    ASSERT_EQ(rows.size(), 6u);
    // Streams come in the stream list's order; find Brook's row.
    bool found = false;
    for (const auto& row : rows)
        if (row[0] == "Brook") {
            found = true;
            // With no reach row to carry it, the stream's name moves to the total row. The sum
            // over no reaches is 0.00, not the marker, because no reach lacks a result.
            EXPECT_EQ(row, (std::vector<std::string>{"Brook", "Total for stream: Brook", "", "", "      0.00",
                                                       "      0.00"}));
        }
    EXPECT_TRUE(found);
}

TEST_F(YearColumnReportTest, RunLeavesTheReachListAsItFoundIt)
{
    storeEadEverywhere("Without", "2000");
    DamageReachList& reachList = *study->mp_damageReachList;
    // A filter on River is a state the reports must work around, as they cover Creek's reaches
    // too, and then put back.
    ASSERT_EQ(reachList.setStreamFilter(riverId), 0);
    ASSERT_EQ(reachList.setOrder(DbfFileZbDataManager::kOrderId), 0);
    const int listed = reachList.getListCount();
    // Drops whatever was recorded during the set-up, so that the last check sees only notices
    // raised by the three runs.
    host.clear();
    EADByReachesAndYears byReach("Without");
    ASSERT_EQ(byReach.run(), 0);
    TargetStageReport stages("Without");
    ASSERT_EQ(stages.run(), 0);
    EADByPlansAndYears byPlan;
    ASSERT_EQ(byPlan.run(), 0);
    EXPECT_EQ(reachList.getStreamFilter(), riverId);
    EXPECT_EQ(reachList.getListCount(), listed);
    EXPECT_TRUE(host.texts(RecordingHost::Kind::Notice).empty()) << host.texts(RecordingHost::Kind::Notice).front();
}

// Leaves out buildLists, so the reports run on a study without those lists.
class EmptyStudyReportTest : public ResultStudy {};

TEST_F(EmptyStudyReportTest, ReportsWithoutRowsEndTheirReadingAtOnce)
{
    EADByReachesAndYears byReach("Without");
    ASSERT_EQ(byReach.run(), 0);
    EXPECT_EQ(byReach.getRowCount(), 0);
    EXPECT_TRUE(readReport(byReach).empty());
    EXPECT_EQ(byReach.nextItem(), nullptr);
    // A zero here is what ends a reading loop that tests nextRow after each row.
    EXPECT_EQ(byReach.nextRow(), 0);
    TargetStageReport stages("Without");
    ASSERT_EQ(stages.run(), 0);
    EXPECT_TRUE(readReport(stages).empty());
}

} // namespace
