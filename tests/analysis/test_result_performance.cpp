// The project performance reports: target stage with its levee marker, annual exceedance
// probabilities, long-term risk and conditional non-exceedance probabilities per reach.

#include "Levee.h"
#include "ProjectPerformanceReports.h"
#include "test_result_fixture.h"

#include <gtest/gtest.h>

using resulttest::ResultStudy;
using Rows = std::vector<std::vector<std::string>>;

namespace {

const std::vector<std::string> kStoredPerformance = {"  0.0150", "  0.0200", "  0.1000", "  0.3000", "  0.5000",
                                                     "  0.9900", "  0.9000", "  0.8000", "  0.7000", "  0.6000",
                                                     "  0.5000"};

class ProjectPerformanceTest : public ResultStudy {
protected:
    void SetUp() override
    {
        ResultStudy::SetUp();
        buildLists();
    }
    void assignLevee(const char* reach, const char* stream, int geotechRows)
    {
        Levee levee;
        ASSERT_EQ(levee.setName(std::string("Levee at ") + reach), 0);
        ASSERT_EQ(levee.setGeotechRowCount(geotechRows), 0);
        for (int row = 0; row < geotechRows; ++row)
            ASSERT_EQ(levee.setGeotechRow(row, 100.0 + row, 0.1 * (row + 1)), 0);
        ASSERT_EQ(study->mp_theLeveeAssignedManager->storeAndAssignByNames(levee, "Without", "2000", stream, reach), 0);
    }
    static std::vector<std::string> values(const std::vector<std::string>& row)
    {
        return std::vector<std::string>(row.begin() + 5, row.end());
    }
};

TEST_F(ProjectPerformanceTest, RowsCarryTargetStageLeveeMarkerAndStoredProbabilities)
{
    // Assigning a levee marks the reach's results out of date: the levees come first.
    assignLevee("Alpha", "Creek", 2);
    assignLevee("Gamma", "River", 0);
    storeEadEverywhere("Without", "2000");
    ProjectPerformance report("Without", "2000");
    ASSERT_EQ(report.run(), 0);
    EXPECT_EQ(report.getColumnCount(), 16);
    const Rows rows = readReport(report);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(rows[0].begin(), rows[0].begin() + 5),
              (std::vector<std::string>{"Creek", "Creek stream", "Alpha", "Alpha reach", "    101.00  \tg"}));
    EXPECT_EQ(std::vector<std::string>(rows[1].begin(), rows[1].begin() + 5),
              (std::vector<std::string>{"", "", "Beta", "Beta reach", "    102.00  \t "}));
    EXPECT_EQ(rows[2][4], "    103.00  \tL");
    for (const auto& row : rows) EXPECT_EQ(values(row), kStoredPerformance);
}

TEST_F(ProjectPerformanceTest, PlanNeverComputedShowsTheMarkerFromTheTargetStageOn)
{
    ProjectPerformance report("Levee", "2000");
    ASSERT_EQ(report.run(), 0);
    const Rows rows = readReport(report);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], "Creek");
    EXPECT_EQ(rows[0][2], "Alpha");
    for (const auto& row : rows)
        for (std::size_t item = 4; item < 16; ++item) EXPECT_EQ(row[item], "*****");
}

TEST_F(ProjectPerformanceTest, StoredTablesOfOtherLengthsAreNeverReadPastTheirEnds)
{
    // Alpha: four risk periods and two events; its target stage not computed.
    EADResult result = resulttest::makeEad({commId, resId}, {100.0, 10.0}, -901.0);
    const double years[] = {10, 30, 50, 100}, risks[] = {0.1, 0.3, 0.5, 0.7};
    ASSERT_EQ(result.setLongTermRiskTable(4, years, risks), 0);
    const double events[] = {0.1, 0.04}, notExceeded[] = {0.99, 0.9};
    ASSERT_EQ(result.setTargetEventTable(2, events, notExceeded), 0);
    ASSERT_EQ(study->mp_theEadResultsAssignedManager->saveByNames(result, 1, 0, "Without", "2000", "Creek", "Alpha", ""),
              0);

    ProjectPerformance report("Without", "2000");
    ASSERT_EQ(report.run(), 0);
    const std::vector<std::string> alpha = readReport(report)[0];
    EXPECT_EQ(alpha[4], "levee");
    for (std::size_t item = 7; item < 16; ++item) EXPECT_EQ(alpha[item], "  0.0000") << item;

    // The full report takes the entries the result holds among the first three and six.
    ProjectPerformanceFullReport full("2000");
    ASSERT_EQ(full.run(), 0);
    const Rows rows = readReport(full);
    ASSERT_EQ(rows.size(), 6u);  // two plans, three reaches each
    std::size_t withoutRow = 0;
    while (withoutRow < rows.size() && rows[withoutRow][0] != "Without") ++withoutRow;
    ASSERT_LT(withoutRow, rows.size());
    EXPECT_EQ(std::vector<std::string>(rows[withoutRow].begin() + 7, rows[withoutRow].end()),
              (std::vector<std::string>{"  0.1000", "  0.3000", "  0.5000", "  0.9900", "  0.9000", "*****", "*****",
                                        "*****", "*****"}));
}

TEST_F(ProjectPerformanceTest, FullReportNamesEachPlanOnceAndEachStreamOncePerPlan)
{
    storeEadEverywhere("Without", "2000");
    storeEadEverywhere("Levee", "2000");
    ProjectPerformanceFullReport report("2000");
    ASSERT_EQ(report.run(), 0);
    const Rows rows = readReport(report);
    ASSERT_EQ(rows.size(), 6u);
    std::vector<std::string> planItems, streamItems;
    for (const auto& row : rows) {
        planItems.push_back(row[0]);
        streamItems.push_back(row[1]);
        EXPECT_EQ(row[4].substr(10), " \t  ");
    }
    EXPECT_EQ(std::count(planItems.begin(), planItems.end(), "Without"), 1);
    EXPECT_EQ(std::count(planItems.begin(), planItems.end(), "Levee"), 1);
    EXPECT_EQ(std::count(streamItems.begin(), streamItems.end(), "Creek"), 2);
    EXPECT_EQ(std::count(streamItems.begin(), streamItems.end(), "River"), 2);
    EXPECT_FALSE(rows[0][0].empty());
    EXPECT_FALSE(rows[3][0].empty());
}

} // namespace
