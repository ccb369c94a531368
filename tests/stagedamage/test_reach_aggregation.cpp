// The reach aggregation on its own: categories, damage sums, stored-function checks, the
// expected annual damage of a structure on the 42-probability grid and the flood zones.

#include "FrequencyFunction.h"
#include "ReachAggregation.h"
#include "StatAccumulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

namespace {

TEST(ReachAggregation, CategoryNamesAnswerAsTheirLimitsSay)
{
    ReachAggregation a;
    // Index -1 appends, so C0 to C19 take the indices 0 to 19 and fill the room there is.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.setCategoryName(-1, "C" + std::to_string(i)), 0);
    EXPECT_EQ(a.setCategoryName(-1, "C20"), -1);  // the 21st is refused, the count still raised
    EXPECT_EQ(a.getCategoryCount(), 21);
    // The count is now 21, but index 20 still has no slot, so naming it directly fails as well,
    // with a code of its own.
    EXPECT_EQ(a.setCategoryName(20, "X"), -3);
    EXPECT_EQ(a.findCategory("C7"), 7);
    EXPECT_EQ(a.findCategory("c7"), -1);  // exact names
}

TEST(ReachAggregation, DamageSumsAndTheirIndexErrors)
{
    ReachAggregation a;
    ASSERT_EQ(a.allocate(3, 2, 0), 0);
    a.setStageGrid(3, 100.0, 102.0, 1.0);
    EXPECT_EQ(a.addDamage(1, 1, 4, 10.0, 4.0), 0);
    EXPECT_EQ(a.addDamage(1, 1, 4, 5.0, 5.0), 0);
    // The codes tell which index is out of range: stage 3 of 0 to 2 gives 2, category 2 of 0 to 1
    // gives 45, and component 5 of 0 to 4 gives -5.
    EXPECT_EQ(a.addDamage(3, 0, 4, 1.0, 0.0), 2);
    EXPECT_EQ(a.addDamage(0, 2, 4, 1.0, 0.0), 45);
    EXPECT_EQ(a.addDamage(0, 0, 5, 1.0, 0.0), -5);
    double d = 0, sd = 0;
    EXPECT_EQ(a.getDamageAndStdDev(1, 1, 4, d, sd), 0);
    EXPECT_EQ(d, 15.0);
    // The last argument of addDamage is a variance and the variances add up: 4 + 5 = 9, whose root
    // is 3.
    EXPECT_EQ(sd, 3.0);
    EXPECT_EQ(a.getDamageAndStdDev(0, 0, 4, d, sd), 0);
    EXPECT_EQ(sd, 0.0);  // only zero variances: 0, not a root of a negative
    EXPECT_EQ(a.getDamageAndStdDev(5, 0, 4, d, sd), 2);
    // With an error code the damage is set to -901, while getDamage has no code to return and
    // answers with -9.01e32 instead.
    EXPECT_EQ(d, -901.0);
    EXPECT_EQ(a.getDamageAndStdDev(0, 7, 4, d, sd), 45);
    EXPECT_EQ(a.getDamage(9, 0, 0), -9.01e32);
}

TEST(ReachAggregation, ACategoryAppendedAfterTheAllocationHasNoDamageCells)
{
    ReachAggregation a;
    ASSERT_EQ(a.allocate(3, 2, 0), 0);
    a.setStageGrid(3, 100.0, 102.0, 1.0);
    ASSERT_EQ(a.setCategoryName(-1, "Late"), 0);  // counted, but the sums were sized for two
    EXPECT_EQ(a.addDamage(2, 2, 4, 1.0, 0.0), 45);
    EXPECT_EQ(a.getDamage(2, 2, 4), -9.01e32);
    double d = 0, sd = 0;
    EXPECT_EQ(a.getDamageAndStdDev(2, 2, 4, d, sd), 45);
    EXPECT_EQ(d, -901.0);
    EXPECT_EQ(a.addDamage(2, 1, 4, 1.0, 0.0), 0);
}

// A stage-frequency curve from stage 100 at 0.999 to 110 at 0.0001, linear in probability.
class ProbabilityGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(frequency.setFunctionType(FrequencyFunction::kGraphical), 0);
        ASSERT_EQ(frequency.setDataType(FrequencyFunction::kStage), 0);
        ASSERT_EQ(a.allocate(2, 1, 0), 0);
        // The two grid stages enclose the curve's 100 to 110, and the fixture's damage is 1000 at
        // both, so the damage interpolated at a probability is 1000 whatever its stage.
        a.setStageGrid(2, 90.0, 120.0, 30.0);
        ASSERT_EQ(a.setStage(0, 90.0), 0);
        ASSERT_EQ(a.setStage(1, 120.0), 0);
        a.setCategoryName(0, "Residential");
        std::ostringstream none;
        const double probabilities[2] = {0.999, 0.0001};
        const double stages[2] = {100.0, 110.0};
        a.computeProbabilityGrid(none, 0, &frequency, nullptr, 2, probabilities, stages);
    }
    FrequencyFunction frequency;
    ReachAggregation a;
    const double damage[2] = {1000.0, 1000.0};
};

TEST_F(ProbabilityGrid, WithoutALeveeEveryGridDamageCounts)
{
    EXPECT_NEAR(a.computeStructureEad(damage, -1e30, 0), 1000.0 * 0.999, 1e-9);
    a.countFloodZone(0);
    EXPECT_EQ(a.getZoneCount(0, 0), 1);
    EXPECT_NEAR(a.getEadSum(0), 999.0, 1e-9);
}

TEST_F(ProbabilityGrid, TheLeveeCutsFromTheFirstGridProbability)
{
    // Only the stage of the first grid probability (100) is at the top of the levee.
    const double width0 = 0.999 - 0.99;
    // A stage level with the levee top does no damage. The first grid interval of width 0.009 then
    // runs from 0 to 1000 and loses half its area: 999 - 4.5 = 994.5.
    EXPECT_NEAR(a.computeStructureEad(damage, 100.0, 0), 1000.0 * 0.999 - 1000.0 * 0.5 * width0, 1e-9);
    EXPECT_EQ(a.getGridDamage(0), 0.0);
    EXPECT_EQ(a.getGridDamage(1), 1000.0);
}

TEST_F(ProbabilityGrid, ALeveeAboveEveryStageLeavesNothingAndZoneAbove)
{
    EXPECT_EQ(a.computeStructureEad(damage, 200.0, 0), 0.0);
    a.countFloodZone(0);
    // The index kZoneCount lies one past the flood zones and counts the structures that fall in
    // none of them.
    EXPECT_EQ(a.getZoneCount(ReachAggregation::kZoneCount, 0), 1);
}

TEST_F(ProbabilityGrid, DamageOfExactlyOneThousandthIsInNoZone)
{
    const double small[2] = {0.001, 0.001};
    a.computeStructureEad(small, -1e30, 0);
    a.countFloodZone(0);
    EXPECT_EQ(a.getZoneCount(ReachAggregation::kZoneCount, 0), 1);
}

TEST(StatAccumulator, MeanVarianceAndTheirEdges)
{
    StatAccumulator s;
    EXPECT_EQ(s.mean(), 0.0);
    s.add(4.0);
    EXPECT_EQ(s.mean(), 4.0);
    EXPECT_EQ(s.stdDev(), 0.0);
    s.add(6.0);
    EXPECT_EQ(s.mean(), 5.0);
    // The variance divides by the count less one: the deviations from the mean 5 are -1 and 1, so
    // (1 + 1) / 1 = 2. A single value gives 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(s.variance(), 2.0);
    EXPECT_EQ(s.count(), 2);
}

}  // namespace
