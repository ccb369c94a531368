// The damage-reduced result reports: each plan's damage beside the without-project damage, the
// damage reduced and its distribution, by reach and by plan, for expected and equivalent annual
// damage.

#include "DamageReducedReports.h"
#include "StatusCodes.h"
#include "test_result_fixture.h"

#include <gtest/gtest.h>

using resulttest::ResultStudy;
using Rows = std::vector<std::vector<std::string>>;

namespace {

// Checks the reports that set a plan's damage beside the without-project damage, for expected and
// for equivalent annual damage. Each test stores results whose totals follow from the fixture's
// factors, runs a report and compares its formatted cells. In the by-reach reports, items 0 to 3
// are names and descriptions, 4 and 5 the two damages, 6 the reduction and 7 to 9 its
// distribution; the by-plan reports have two text columns instead of four. Five stars stand for a
// missing value and a leading "+" for a result that is out of date.
class DamageReducedReportTest : public ResultStudy {
protected:
    void SetUp() override
    {
        // The base SetUp has to come first, because buildLists appends to the study that it opens.
        ResultStudy::SetUp();
        buildLists();
    }
};

TEST_F(DamageReducedReportTest, WithoutPlanAgainstItselfReducesNothing)
{
    storeEadEverywhere("Without", "2000");
    EADReducedByReaches report("Without", "2000");
    ASSERT_EQ(report.run(), 0);
    EXPECT_EQ(report.getColumnCount(), 10);
    const Rows rows = readReport(report);
    // Three reach rows and one total for each of the two streams; the Creek total is row 2 and the
    // River total row 4.
    ASSERT_EQ(rows.size(), 5u);
    for (const auto& row : rows)
        for (int item = 4; item < 10; ++item) {
            if (item == 4 || item == 5) continue;  // the two damages themselves
            EXPECT_EQ(row[static_cast<std::size_t>(item)], "        0.00") << row[2] << " item " << item - 2;
        }
    EXPECT_EQ(rows[2], (std::vector<std::string>{"", "Total for stream: Creek", "", "", "      330.00", "      330.00",
                                                 "        0.00", "        0.00", "        0.00", "        0.00"}));
}

TEST_F(DamageReducedReportTest, ByReachesSubtractsThePlanFromTheWithoutProjectDamage)
{
    storeEadEverywhere("Without", "2000");
    // Beta gets no Levee result. Its row keeps the without-project 220 and shows stars for the
    // rest, while the Creek total still gives a figure: 330 - 55 = 275, with a first point of 0.75
    // x 330 - 0.75 x 55 = 206.25.
    ASSERT_EQ(storeEad("Levee", "2000", "Creek", "Alpha"), 0);
    ASSERT_EQ(storeEad("Levee", "2000", "River", "Gamma"), 0);
    EADReducedByReaches report("Levee", "2000");
    ASSERT_EQ(report.run(), 0);
    const Rows expected = {
        // Each point: the without-project point minus the plan's point (0.75, 1 and 1.25 x total).
        {"Creek", "Creek stream", "Alpha", "Alpha reach", "      110.00", "       55.00", "       55.00",
         "       41.25", "       55.00", "       68.75"},
        {"", "", "Beta", "Beta reach", "      220.00", "*****", "*****", "*****", "*****", "*****"},
        // The stream's total: every reach's without-project damage against the plan's damage of
        // the reaches that have results.
        {"", "Total for stream: Creek", "", "", "      330.00", "       55.00", "      275.00", "      206.25",
         "      275.00", "      343.75"},
        {"River", "River stream", "Gamma", "Gamma reach", "      330.00", "      165.00", "      165.00",
         "      123.75", "      165.00", "      206.25"},
        {"", "Total for stream: River", "", "", "      330.00", "      165.00", "      165.00", "      123.75",
         "      165.00", "      206.25"},
    };
    EXPECT_EQ(readReport(report), expected);
}

TEST_F(DamageReducedReportTest, MissingWithoutProjectResultRefusesTheReport)
{
    storeEadEverywhere("Levee", "2000");
    // Only Alpha has a without-project result. A gap on this side refuses the whole report,
    // whereas a gap in the plan's own results only puts stars in its row.
    ASSERT_EQ(storeEad("Without", "2000", "Creek", "Alpha"), 0);
    EADReducedByReaches byReach("Levee", "2000");
    EXPECT_EQ(byReach.run(), kStatusWithoutNotDefined);
    EXPECT_TRUE(readReport(byReach).empty());
    EADReducedByPlans byPlan("2000");
    EXPECT_EQ(byPlan.run(), kStatusWithoutNotDefined);
    // No equivalent results are stored in this test, so both equivalent reports lack the
    // without-project side as well.
    EquivByReaches equivalent("Levee");
    EXPECT_EQ(equivalent.run(), kStatusWithoutNotDefined);
    EquivByPlans equivalentByPlan;
    EXPECT_EQ(equivalentByPlan.run(), kStatusWithoutNotDefined);
}

TEST_F(DamageReducedReportTest, ByPlansSumsEveryReach)
{
    storeEadEverywhere("Without", "2000");
    storeEadEverywhere("Levee", "2000");
    // The invalid result still counts in the sums: Levee is 55 + 110 + 165 = 330. The mark only
    // adds the "+" before the plan's name.
    invalidateEad(leveeId, yearId("2000"), riverId, gammaId);
    EADReducedByPlans report("2000");
    ASSERT_EQ(report.run(), 0);
    EXPECT_EQ(report.getColumnCount(), 8);
    Rows rows = readReport(report);
    // Sorting makes the comparison independent of the order in which the report lists the plans;
    // "+" sorts before letters, so the marked Levee row comes first.
    std::sort(rows.begin(), rows.end());
    const Rows expected = {
        {"+Levee", "Levee along the creek", "      660.00", "      330.00", "      330.00", "      247.50",
         "      330.00", "      412.50"},
        {"Without", withoutDescription, "      660.00", "      660.00", "        0.00", "        0.00", "        0.00", "        0.00"},
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(DamageReducedReportTest, EquivalentByReachesTakesThePlansStoredDistribution)
{
    storeEquivalentEverywhere("Without", withoutId);
    storeEquivalentEverywhere("Levee", leveeId);
    EquivByReaches report("Levee");
    ASSERT_EQ(report.run(), 0);
    const Rows rows = readReport(report);
    ASSERT_EQ(rows.size(), 5u);
    // The damages are 1.5 times the 2000 totals, 165 and 82.5. The last three items are not
    // differences of the two plans but the middle three of Alpha's five stored quantiles 1, 2, 3,
    // 4 and 5.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Creek", "Creek stream", "Alpha", "Alpha reach", "      165.00",
                                                 "       82.50", "       82.50", "        2.00", "        3.00",
                                                 "        4.00"}));
    // Alpha and Beta (factor 1 and 2): the points add up to 6, 9, 12.
    EXPECT_EQ(rows[2], (std::vector<std::string>{"", "Total for stream: Creek", "", "", "      495.00",
                                                 "      247.50", "      247.50", "        6.00", "        9.00",
                                                 "       12.00"}));

    // Quantiles were stored for "Without" too, yet the reduction and its distribution must read
    // zero when the plan is compared with itself.
    EquivByReaches itself("Without");
    ASSERT_EQ(itself.run(), 0);
    for (const auto& row : readReport(itself))
        for (std::size_t item = 6; item < 10; ++item) EXPECT_EQ(row[item], "        0.00");
}

TEST_F(DamageReducedReportTest, EquivalentByReachesShowsAMissingPlanResultInItsStreamTotal)
{
    storeEquivalentEverywhere("Without", withoutId);
    ASSERT_EQ(storeEquivalent("Levee", leveeId, "Alpha", alphaId), 0);
    ASSERT_EQ(storeEquivalent("Levee", leveeId, "Gamma", gammaId), 0);
    EquivByReaches report("Levee");
    ASSERT_EQ(report.run(), 0);
    const Rows rows = readReport(report);
    ASSERT_EQ(rows.size(), 5u);
    // Unlike the expected annual damage report, a missing plan result here blanks the
    // without-project damage as well, and the whole stream total with it.
    for (std::size_t item = 4; item < 10; ++item) {
        EXPECT_EQ(rows[1][item], "*****");
        EXPECT_EQ(rows[2][item], "*****");
    }
    // River is unaffected by the gap in Creek: Gamma's 1.5 x 165 = 247.5 is the stream's total.
    EXPECT_EQ(rows[4][5], "      247.50");
}

TEST_F(DamageReducedReportTest, EquivalentByPlansAddsReachesAndDistributions)
{
    storeEquivalentEverywhere("Without", withoutId);
    storeEquivalentEverywhere("Levee", leveeId);
    // Marking Beta out of date puts "+" on the Levee row but leaves its values in the sums. The
    // reach factors add up to 6, so quantiles 2, 3 and 4 become 12, 18 and 24.
    ASSERT_EQ(study->mp_equivalentResults->markPlanReach(0, leveeId, betaId), 0);
    EquivByPlans report;
    ASSERT_EQ(report.run(), 0);
    Rows rows = readReport(report);
    std::sort(rows.begin(), rows.end());
    const Rows expected = {
        {"+Levee", "Levee along the creek", "      990.00", "      495.00", "      495.00", "       12.00",
         "       18.00", "       24.00"},
        {"Without", withoutDescription, "      990.00", "      990.00", "        0.00", "        0.00", "        0.00", "        0.00"},
    };
    EXPECT_EQ(rows, expected);
}

} // namespace
