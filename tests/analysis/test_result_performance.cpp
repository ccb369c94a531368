// The project performance reports: target stage with its levee marker, annual exceedance
// probabilities, long-term risk and conditional non-exceedance probabilities per reach; and the
// rows of a plan measured against a Without result that is not current, in them and in the
// target stages by year.

#include "Levee.h"
#include "ProjectPerformanceReports.h"
#include "YearColumnReports.h"
#include "test_result_fixture.h"

#include <map>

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
    void assignLevee(const char* reach, const char* stream, int geotechRows, const std::string& plan = "Without")
    {
        Levee levee;
        ASSERT_EQ(levee.setName(std::string("Levee at ") + reach + " " + plan), 0);
        ASSERT_EQ(levee.setGeotechRowCount(geotechRows), 0);
        for (int row = 0; row < geotechRows; ++row)
            ASSERT_EQ(levee.setGeotechRow(row, 100.0 + row, 0.1 * (row + 1)), 0);
        ASSERT_EQ(study->mp_theLeveeAssignedManager->storeAndAssignByNames(levee, plan, "2000", stream, reach), 0);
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

// ---- Rows measured against the Without plan's result ---------------------------------------------

// The Levee plan has a levee at Alpha and none at Beta and Gamma; both plans have results of 2000 at
// every reach, the Without plan's at Alpha and Beta in the state of the case (Gamma's is current).
enum class WithoutResult { Current, Absent, NotValid, OutOfDate };

struct MeasuredCase {
    const char* name;
    WithoutResult without;  // at Alpha and Beta
    bool ownNotValid;       // the Levee plan's own result at Beta marked not valid
    // The Levee plan's rows shown out of date, by reach.
    bool alpha, beta, gamma;
};

std::ostream& operator<<(std::ostream& out, const MeasuredCase& c) { return out << c.name; }

const MeasuredCase kMeasuredCases[] = {
    {"WithoutCurrent", WithoutResult::Current, false, false, false, false},
    {"WithoutAbsent", WithoutResult::Absent, false, false, true, false},
    {"WithoutNotValid", WithoutResult::NotValid, false, false, true, false},
    {"WithoutOutOfDate", WithoutResult::OutOfDate, false, false, true, false},
    {"OwnNotValidWithoutCurrent", WithoutResult::Current, true, false, true, false},
    {"OwnAndWithoutNotValid", WithoutResult::NotValid, true, false, true, false},
};

class MeasuredAgainstWithout : public ProjectPerformanceTest, public ::testing::WithParamInterface<MeasuredCase> {
protected:
    void SetUp() override
    {
        ProjectPerformanceTest::SetUp();
        // The levee first: assigning it marks the reach's results.
        assignLevee("Alpha", "Creek", 0, "Levee");
        storeEadEverywhere("Levee", "2000");
        const MeasuredCase& c = GetParam();
        const int year = yearId("2000");
        for (const ReachKey& key : reaches()) {
            const bool changed = key.id != gammaId;
            if (changed && c.without == WithoutResult::Absent) continue;
            ASSERT_EQ(storeEad("Without", "2000", key.stream, key.reach), 0);
            if (!changed) continue;
            if (c.without == WithoutResult::NotValid) invalidateEad(withoutId, year, creekId, key.id);
            // As eadrun's first pass leaves a result it is about to replace.
            if (c.without == WithoutResult::OutOfDate) {
                ASSERT_EQ(study->mp_theEadResultsAssignedManager->setOutOfDateAt(1, withoutId, year, creekId, key.id, -1),
                          0);
            }
        }
        if (c.ownNotValid) invalidateEad(leveeId, year, creekId, betaId);
    }

    // Each reach of the rows (the reach name at `column`, '+' in front when marked): marked or not.
    static std::map<std::string, bool> marks(const Rows& rows, std::size_t column)
    {
        std::map<std::string, bool> marked;
        for (const auto& row : rows) {
            const std::string& reach = row[column];
            const bool plus = !reach.empty() && reach.front() == '+';
            marked[plus ? reach.substr(1) : reach] = plus;
        }
        return marked;
    }
    std::map<std::string, bool> expectedLeveeMarks() const
    {
        const MeasuredCase& c = GetParam();
        return {{"Alpha", c.alpha}, {"Beta", c.beta}, {"Gamma", c.gamma}};
    }
};

// In the project performance of the plan and year, of every plan for the year and in the target
// stages by year: the Levee plan's rows marked by its own result or by the Without result it
// measured against, each with its stored figures; the Without plan's rows by their own results.
TEST_P(MeasuredAgainstWithout, ARowIsShownOutOfDateWhileItsWithoutResultIsNotCurrent)
{
    const MeasuredCase& c = GetParam();
    ProjectPerformance byReach("Levee", "2000");
    ASSERT_EQ(byReach.run(), 0);
    const Rows rows = readReport(byReach);
    EXPECT_EQ(marks(rows, 2), expectedLeveeMarks());
    // The stored target stages (100 + the reach factor) and probabilities, marked or not.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][4], "    101.00  \tL");
    EXPECT_EQ(rows[1][4], "    102.00  \t ");
    EXPECT_EQ(rows[2][4], "    103.00  \t ");
    for (const auto& row : rows) EXPECT_EQ(values(row), kStoredPerformance) << row[2];

    ProjectPerformanceFullReport full("2000");
    ASSERT_EQ(full.run(), 0);
    const Rows all = readReport(full);
    ASSERT_EQ(all.size(), 6u);
    // The plan's name stands on its first row: Without's three rows, then Levee's.
    ASSERT_EQ(all[0][0], "Without");
    ASSERT_EQ(all[3][0], "Levee");
    EXPECT_EQ(marks(Rows(all.begin() + 3, all.end()), 2), expectedLeveeMarks());
    const bool withoutMarked = c.without == WithoutResult::NotValid || c.without == WithoutResult::OutOfDate;
    EXPECT_EQ(marks(Rows(all.begin(), all.begin() + 3), 2),
              (std::map<std::string, bool>{{"Alpha", withoutMarked}, {"Beta", withoutMarked}, {"Gamma", false}}));
    for (std::size_t r = 3; r < all.size(); ++r) EXPECT_EQ(values(all[r]), kStoredPerformance) << r;

    TargetStageReport stages("Levee");
    ASSERT_EQ(stages.run(), 0);
    const Rows stageRows = readReport(stages);
    EXPECT_EQ(marks(stageRows, 2), expectedLeveeMarks());
    for (const auto& row : stageRows) EXPECT_NE(row[4], "*****") << row[2];
}

std::string measuredCaseName(const ::testing::TestParamInfo<MeasuredCase>& c) { return c.param.name; }

INSTANTIATE_TEST_SUITE_P(Cases, MeasuredAgainstWithout, ::testing::ValuesIn(kMeasuredCases), measuredCaseName);

} // namespace
