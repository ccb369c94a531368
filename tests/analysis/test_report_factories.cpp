// The result report factories: every number hands out its report, run, for a study with stored
// results; numbers outside the tables, missing arguments and reports whose run fails give none.

#include "CategoryColumnReports.h"
#include "DamageReducedReports.h"
#include "DataManagementSummaries.h"
#include "ProjectPerformanceReports.h"
#include "QueryObject.h"
#include "ReachResultReports.h"
#include "ResultReportFactories.h"
#include "YearColumnReports.h"
#include "test_result_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Gives the factory tests a study in which every requested report has something to show. Expected
// damage is stored for two plans in two years, 2 x 2 = 4 pairs, and equivalent results once per
// plan. A null report in these tests therefore comes from the number or the arguments, not from an
// empty study.
class ReportFactoryTest : public resulttest::ResultStudy {
protected:
    // The base set-up runs first, then the lists are built, and the results are stored last
    // because they refer to plans and years by name.
    void SetUp() override
    {
        ResultStudy::SetUp();
        buildLists();
        for (const char* plan : {"Without", "Levee"})
            for (const char* year : {"2000", "2050"}) storeEadEverywhere(plan, year);
        storeEquivalentEverywhere("Without", withoutId);
        storeEquivalentEverywhere("Levee", leveeId);
    }
};

// One line of a factory table: the report number, its arguments by position, and a check of the
// type handed out. The check is a function object so that one table can hold checks for different
// report classes.
struct Entry {
    int number;
    std::vector<std::string> args;
    std::function<bool(const QueryObject&)> isExpected;
};

// Compares the exact dynamic type, so a class derived from Report would not pass.
template <class Report>
std::function<bool(const QueryObject&)> is()
{
    return [](const QueryObject& report) { return typeid(report) == typeid(Report); };
}

// Numbers 24, 25 and 26 share one class, so the type alone cannot tell them apart and the kind is
// compared too. A report of another type gives a null cast and fails before getKind is called.
std::function<bool(const QueryObject&)> reachCalculation(int kind)
{
    return [kind](const QueryObject& report) {
        const auto* calculation = dynamic_cast<const ReachCalculationReport*>(&report);
        return calculation != nullptr && calculation->getKind() == kind;
    };
}

TEST_F(ReportFactoryTest, EveryExpectedDamageNumberHandsOutItsReportRun)
{
    // The full argument order is plan, year, stream, reach. Reports over several plans or reaches
    // take a shorter list, such as just the year for number 4.
    const std::vector<std::string> reach = {"Levee", "2050", "Creek", "Beta"};
    const std::vector<Entry> table = {
        {2, reach, is<EADReachSummary>()},
        {17, reach, is<EADReachSummary>()},
        {4, {"2000"}, is<EADByCategoriesAndPlans>()},
        {5, {"Levee", "2000"}, is<EADByCategoriesAndReaches>()},
        {7, {}, is<EADByPlansAndYears>()},
        {8, {"Levee"}, is<EADByReachesAndYears>()},
        {9, {}, is<EADDataManagementSummary>()},
        {10, reach, is<EADDistributionForDamageReach>()},
        {18, {"2000"}, is<EADReducedByPlans>()},
        {19, {"Levee", "2050"}, is<EADReducedByReaches>()},
        {21, reach, is<MonteCarloAnalysisSummary>()},
        {22, {"Levee", "2000"}, is<ProjectPerformance>()},
        {23, {"2000"}, is<ProjectPerformanceFullReport>()},
        {24, reach, reachCalculation(ReachCalculationReport::kDamageReduced)},
        {25, reach, reachCalculation(ReachCalculationReport::kDischarge)},
        {26, reach, reachCalculation(ReachCalculationReport::kStage)},
        {29, {"Levee"}, is<TargetStageReport>()},
    };
    for (const Entry& entry : table) {
        const auto report = QueryObject::createReport(entry.number, entry.args);
        // The assertion ends the test on a null report, since the next lines dereference it.
        ASSERT_NE(report, nullptr) << entry.number;
        EXPECT_TRUE(entry.isExpected(*report)) << entry.number << " gave " << typeid(*report).name();
        // The factory must run the report before returning it: nobody calls run here, yet rows are
        // expected.
        EXPECT_GT(report->getRowCount(), 0) << entry.number;
        EXPECT_FALSE(readReport(*report).empty()) << entry.number;
    }
}

TEST_F(ReportFactoryTest, EveryEquivalentNumberHandsOutItsReportRun)
{
    // The equivalent results have a factory and numbers of their own. Numbers 11, 13 and 16 need
    // no argument, while 12 and 15 take a plan.
    const std::vector<Entry> table = {
        {11, {}, is<EquivByPlans>()},
        {12, {"Levee"}, is<EquivByReaches>()},
        {13, {}, is<EquivByCategoriesAndPlans>()},
        {15, {"Levee"}, is<EquivByCategoriesAndReaches>()},
        {16, {}, is<EquivDataManagementSummary>()},
    };
    for (const Entry& entry : table) {
        const auto report = createEquivalentResultsReport(entry.number, entry.args);
        ASSERT_NE(report, nullptr) << entry.number;
        EXPECT_TRUE(entry.isExpected(*report)) << entry.number;
        EXPECT_FALSE(readReport(*report).empty()) << entry.number;
    }
}

TEST_F(ReportFactoryTest, NumbersOutsideTheTablesGiveNone)
{
    // The arguments are complete, so the number alone causes the null. Among the numbers are 11,
    // 12, 13, 15 and 16, which the equivalent factory serves.
    const std::vector<std::string> reach = {"Levee", "2050", "Creek", "Beta"};
    for (int number : {-1, 0, 1, 3, 6, 11, 12, 13, 14, 15, 16, 20, 27, 28, 30, 99})
        EXPECT_EQ(QueryObject::createReport(number, reach), nullptr) << number;
    // The reverse case: 2, 9, 10 and 17 are expected damage numbers and mean nothing to this
    // factory.
    for (int number : {-1, 0, 2, 9, 10, 14, 17, 18})
        EXPECT_EQ(createEquivalentResultsReport(number, {"Levee"}), nullptr) << number;
}

TEST_F(ReportFactoryTest, MissingArgumentsOrFailedRunsGiveNone)
{
    // Numbers 7 and 9 are left out because they work with an empty list, as the table test shows.
    for (int number : {2, 4, 5, 8, 10, 17, 18, 19, 21, 22, 23, 24, 25, 26, 29})
        EXPECT_EQ(QueryObject::createReport(number, {}), nullptr) << number;
    // Three of the four arguments are not enough; the reach is missing.
    EXPECT_EQ(QueryObject::createReport(21, {"Levee", "2050", "Creek"}), nullptr);
    EXPECT_EQ(createEquivalentResultsReport(12, {}), nullptr);
    EXPECT_EQ(createEquivalentResultsReport(15, {}), nullptr);
    // A reach without a stored result: the run fails and nothing is handed out.
    EXPECT_EQ(QueryObject::createReport(2, {"Levee", "2050", "Creek", "No such reach"}), nullptr);
    // The argument count is right here, but no result is stored for a plan of this name.
    EXPECT_EQ(QueryObject::createReport(21, {"Nobody", "2050", "Creek", "Beta"}), nullptr);
}

}  // namespace
