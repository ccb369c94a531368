// The category-column result reports: expected and equivalent annual damage spread over the
// damage categories, by reach and by plan, with every value under its own category.

#include "CategoryColumnReports.h"
#include "test_result_fixture.h"

#include <gtest/gtest.h>

using resulttest::ResultStudy;
using Rows = std::vector<std::vector<std::string>>;

namespace {

class CategoryColumnReportTest : public ResultStudy {
protected:
    void SetUp() override
    {
        ResultStudy::SetUp();
        buildLists();
    }
    int storeEadValues(const char* plan, const char* stream, const char* reach, const std::vector<int>& ids,
                       const std::vector<double>& values)
    {
        EADResult result = resulttest::makeEad(ids, values, 100.0);
        return study->mp_theEadResultsAssignedManager->saveByNames(result, 1, 0, plan, "2000", stream, reach, "");
    }
};

TEST_F(CategoryColumnReportTest, ByReachesGivesEachCategoryTheTotalAndStreamTotals)
{
    storeEadEverywhere("Without", "2000");
    EADByCategoriesAndReaches report("Without", "2000");
    ASSERT_EQ(report.run(), 0);
    EXPECT_EQ(report.getColumnCount(), 7);
    const Rows expected = {
        {"Creek", "Creek stream", "Alpha", "Alpha reach", "      100.00", "       10.00", "      110.00"},
        {"", "", "Beta", "Beta reach", "      200.00", "       20.00", "      220.00"},
        {"", "Total for stream: Creek", "", "", "      300.00", "       30.00", "      330.00"},
        {"River", "River stream", "Gamma", "Gamma reach", "      300.00", "       30.00", "      330.00"},
        {"", "Total for stream: River", "", "", "      300.00", "       30.00", "      330.00"},
    };
    EXPECT_EQ(readReport(report), expected);
}

TEST_F(CategoryColumnReportTest, ValuesArePlacedByCategoryIdAndAbsentCategoriesAreMissing)
{
    // Alpha's result lists its categories the other way round; Beta's lacks "Res".
    ASSERT_EQ(storeEadValues("Without", "Creek", "Alpha", {resId, commId}, {10.0, 100.0}), 0);
    ASSERT_EQ(storeEadValues("Without", "Creek", "Beta", {commId}, {200.0}), 0);
    EADByCategoriesAndReaches report("Without", "2000");
    ASSERT_EQ(report.run(), 0);
    const Rows rows = readReport(report);
    ASSERT_EQ(rows.size(), 5u);  // Gamma has no result
    EXPECT_EQ(rows[0][4], "      100.00");
    EXPECT_EQ(rows[0][5], "       10.00");
    EXPECT_EQ(rows[0][2], "Alpha");
    // A result that holds no value for a category of the study is shown out of date, and so is the
    // stream's total over it.
    EXPECT_EQ(rows[1][2], "+Beta");
    EXPECT_EQ(rows[1][4], "      200.00");
    EXPECT_EQ(rows[1][5], "*****");
    EXPECT_EQ(rows[1][6], "      200.00");  // the result's own total
    EXPECT_EQ(rows[2][0], "+");
    // The stream's "Res" column includes a missing value; the others add up.
    EXPECT_EQ(rows[2][4], "      300.00");
    EXPECT_EQ(rows[2][5], "*****");
    EXPECT_EQ(rows[2][6], "      310.00");
    // A reach without a result: every value missing, and its stream's total is no figure; a reach
    // without a result marks nothing.
    EXPECT_EQ(rows[3][2], "Gamma");
    EXPECT_EQ(rows[3][4], "*****");
    EXPECT_EQ(rows[3][6], "*****");
    EXPECT_EQ(rows[4], (std::vector<std::string>{"", "Total for stream: River", "", "", "*****", "*****", "*****"}));
}

TEST_F(CategoryColumnReportTest, ByPlansSumsEveryReachOrMarksThePlanMissing)
{
    storeEadEverywhere("Without", "2000");
    ASSERT_EQ(storeEad("Levee", "2000", "Creek", "Alpha"), 0);
    EADByCategoriesAndPlans report("2000");
    ASSERT_EQ(report.run(), 0);
    EXPECT_EQ(report.getColumnCount(), 5);
    const Rows expected = {
        {"Without", withoutDescription, "      600.00", "       60.00", "      660.00"},
        {"Levee", "Levee along the creek", "*****", "*****", "*****"},
    };
    EXPECT_EQ(readReport(report), expected);
}

TEST_F(CategoryColumnReportTest, EquivalentByReachesMarksInvalidAndMissingCategoryValues)
{
    storeEadEverywhere("Levee", "2000");
    storeEquivalentEverywhere("Levee", leveeId);
    // Beta's equivalent result holds no "Res" value: computed before the category was there, it is
    // no more current than Gamma's, which a store marked. Each stream's total sums a marked row.
    ASSERT_EQ(storeEquivalent("Levee", leveeId, "Beta", betaId, {commId}, {150.0}), 0);
    ASSERT_EQ(study->mp_equivalentResults->markPlanReach(0, leveeId, gammaId), 0);
    EquivByCategoriesAndReaches report("Levee");
    ASSERT_EQ(report.run(), 0);
    EXPECT_EQ(report.getPlanId(), leveeId);
    const Rows expected = {
        {"Creek", "Creek stream", "Alpha", "Alpha reach", "       75.00", "        7.50", "       82.50"},
        {"", "", "+Beta", "Beta reach", "      150.00", "*****", "*****"},
        {"+", "Total for stream: Creek", "", "", "      225.00", "*****", "*****"},
        {"River", "River stream", "+Gamma", "Gamma reach", "      225.00", "       22.50", "      247.50"},
        {"+", "Total for stream: River", "", "", "      225.00", "       22.50", "      247.50"},
    };
    EXPECT_EQ(readReport(report), expected);
}

TEST_F(CategoryColumnReportTest, EquivalentByPlansAddsEveryReach)
{
    storeEquivalentEverywhere("Without", withoutId);
    EquivByCategoriesAndPlans report;
    ASSERT_EQ(report.run(), 0);
    Rows rows = readReport(report);
    std::sort(rows.begin(), rows.end());
    const Rows expected = {
        {"Levee", "Levee along the creek", "*****", "*****", "*****"},
        {"Without", withoutDescription, "      900.00", "       90.00", "      990.00"},
    };
    EXPECT_EQ(rows, expected);
}

} // namespace
