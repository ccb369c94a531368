// The single-reach result reports: the calculation ordinates against discharge, stage and
// damage, the reach summary by category, the damage distribution without and with the plan,
// and the development of the Monte Carlo simulation.

#include "FrequencyFunction.h"
#include "FreqFuncAssignManager.h"
#include "ReachResultReports.h"
#include "StatusCodes.h"
#include "test_result_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using resulttest::ResultStudy;
using Rows = std::vector<std::vector<std::string>>;
using Kind = RecordingHost::Kind;

namespace {

// Both selections name the same reach and year and differ only in the plan. The fixture stores
// results for Without alone, so a test that reads kLeveeAlpha must store the Levee result first,
// unless it wants the missing-result status.
const ReachSelection kWithoutAlpha{"Without", "2000", "Creek", "Alpha"};
const ReachSelection kLeveeAlpha{"Levee", "2000", "Creek", "Alpha"};

class ReachReportTest : public ResultStudy {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the lists and results below are stored in the study
        // it sets up. Results go in for Without in 2000 only; the Levee plan and the year 2050
        // stay empty, which MissingResultsRefuseTheReport relies on.
        ResultStudy::SetUp();
        buildLists();
        storeEadEverywhere("Without", "2000");
    }
    // Picks one item from every row, top to bottom. The checked at() makes a row that is too short
    // throw and fail the test instead of reading past its end.
    std::vector<std::string> column(const Rows& rows, std::size_t item)
    {
        std::vector<std::string> values;
        for (const auto& row : rows) values.push_back(row.at(item));
        return values;
    }
};

// The stored calculation ordinates point at rows 3, 2 and 1 of the average table.
TEST_F(ReachReportTest, CalculationOrdinatesReadTheRowTheyPointTo)
{
    struct Case {
        int kind;
        std::vector<std::string> second;
    };
    // The average table runs the other way from the ordinates: probability 0.5 points to row 3,
    // which holds discharge 1000 and stage 10, and 0.01 points to row 1 with 3000 and 30. Reading
    // the table in its own order would give the second column reversed.
    const Case cases[] = {
        {ReachCalculationReport::kDischarge, {"   1000.0000", "   2000.0000", "   3000.0000"}},
        {ReachCalculationReport::kStage, {"     10.0000", "     20.0000", "     30.0000"}},
    };
    for (const Case& c : cases) {
        ReachCalculationReport report(c.kind, kWithoutAlpha);
        ASSERT_EQ(report.run(), 0);
        EXPECT_EQ(report.getColumnCount(), 2);
        const Rows rows = readReport(report);
        EXPECT_EQ(column(rows, 0), (std::vector<std::string>{" 0.50000", " 0.10000", " 0.01000"})) << c.kind;
        EXPECT_EQ(column(rows, 1), c.second) << c.kind;
    }
}

TEST_F(ReachReportTest, DischargeIsTheRegulatedFlowWhenTheFrequencyFunctionHasATransform)
{
    FrequencyFunction function;
    ASSERT_EQ(function.setName("Regulated"), 0);
    function.allocateTransform(2, 0);
    // The stored discharges 1000 and 3000 fall exactly on the ends of this table, so the report
    // must show 900 and 2500 in their place.
    const double inflows[] = {1000.0, 3000.0}, outflows[] = {900.0, 2500.0};
    function.setTransformInflows(2, inflows);
    function.setTransformOutflows(2, outflows);
    // The function must be assigned to the same plan, year, stream and reach as kWithoutAlpha, or
    // the report would still show the stored discharges.
    ASSERT_EQ(study->mp_theFreqFuncAssignedManager->storeAndAssignByNames(function, "Without", "2000", "Creek", "Alpha"),
              0);
    ReachCalculationReport report(ReachCalculationReport::kDischarge, kWithoutAlpha);
    ASSERT_EQ(report.run(), 0);
    EXPECT_EQ(column(readReport(report), 1), (std::vector<std::string>{"    900.0000", "   1800.0000", "   2500.0000"}));
}

TEST_F(ReachReportTest, DamageReducedAgainstItselfIsZeroAndAgainstAPlanTheDifference)
{
    // With the Without plan selected, the same result stands on both sides of the subtraction, so
    // the reduction in the last column is zero at each ordinate.
    ReachCalculationReport itself(ReachCalculationReport::kDamageReduced, kWithoutAlpha);
    ASSERT_EQ(itself.run(), 0);
    EXPECT_EQ(column(readReport(itself), 3), (std::vector<std::string>{"      0.0000", "      0.0000", "      0.0000"}));

    ASSERT_EQ(storeEad("Levee", "2000", "Creek", "Alpha"), 0);
    ReachCalculationReport plan(ReachCalculationReport::kDamageReduced, kLeveeAlpha);
    ASSERT_EQ(plan.run(), 0);
    // The columns are probability, damage without the plan, damage with it, and the difference: at
    // 0.5, 110 - 55 = 55.
    const Rows expected = {
        {" 0.50000", "    110.0000", "     55.0000", "     55.0000"},
        {" 0.10000", "    220.0000", "    110.0000", "    110.0000"},
        {" 0.01000", "    330.0000", "    165.0000", "    165.0000"},
    };
    EXPECT_EQ(readReport(plan), expected);
}

TEST_F(ReachReportTest, WithoutProjectDamageIsReadThroughItsOwnOrdinates)
{
    // The without-project result of Beta has two ordinates that point elsewhere.
    EADResult without = resulttest::makeEad({commId, resId}, {200.0, 20.0}, 100.0);
    const double probabilities[] = {0.5, 0.1};
    // The ordinates skip row 2 and run against the usual direction: 0.5 points to row 1, with
    // damage 3 x (200 + 20) = 660, and 0.1 to row 3, with 220. If the plan's ordinates were used
    // for both results, 0.5 would wrongly show 220 for Without.
    const int rowsOf[] = {1, 3};
    const double cumulative[] = {0.0, 0.0};
    ASSERT_EQ(without.setCumulativeEadTable(2, probabilities, rowsOf, cumulative), 0);
    ASSERT_EQ(study->mp_theEadResultsAssignedManager->saveByNames(without, 1, 0, "Without", "2000", "Creek", "Beta", ""),
              0);
    ASSERT_EQ(storeEad("Levee", "2000", "Creek", "Beta"), 0);
    const ReachSelection leveeBeta{"Levee", "2000", "Creek", "Beta"};
    EADDistributionForDamageReach distribution(leveeBeta);
    ASSERT_EQ(distribution.run(), 0);
    const Rows expected = {
        // without-project rows 1 and 3 (660 and 220) against the plan's rows 3 and 2 (110, 220)
        {"  0.5000", "      660.00", "      110.00", "      550.00"},
        {"  0.1000", "      220.00", "      220.00", "        0.00"},
    };
    EXPECT_EQ(readReport(distribution), expected);
    ReachCalculationReport reduced(ReachCalculationReport::kDamageReduced, leveeBeta);
    ASSERT_EQ(reduced.run(), 0);
    // The plan's result has three ordinates but the Without result only two, so the row for 0.01
    // has no counterpart and is left out.
    EXPECT_EQ(reduced.getRowCount(), 2);
}

TEST_F(ReachReportTest, SummaryPlacesEachCategorysDamageUnderItsColumn)
{
    // The result lists its categories the other way round.
    EADResult result = resulttest::makeEad({resId, commId}, {10.0, 100.0}, 100.0);
    ASSERT_EQ(study->mp_theEadResultsAssignedManager->saveByNames(result, 1, 0, "Levee", "2000", "Creek", "Alpha", ""),
              0);
    EADReachSummary report(kLeveeAlpha);
    ASSERT_EQ(report.run(), 0);
    EXPECT_EQ(report.getColumnCount(), 6);
    // Damage is matched by category id, not by position in the result: the 100 of commId comes
    // before the 10 of resId although the result lists resId first. Placing by position would swap
    // the two columns while the total of 110 stayed right.
    const Rows expected = {
        {" 0.50000", "     10.00", "   1000.00", "    100.00", "     10.00", "    110.00"},
        {" 0.10000", "     20.00", "   2000.00", "    200.00", "     20.00", "    220.00"},
        {" 0.01000", "     30.00", "   3000.00", "    300.00", "     30.00", "    330.00"},
    };
    EXPECT_EQ(readReport(report), expected);
}

TEST_F(ReachReportTest, MonteCarloSummaryCountsSimulationsByTheInterval)
{
    MonteCarloAnalysisSummary report(kWithoutAlpha);
    ASSERT_EQ(report.run(), 0);
    EXPECT_EQ(report.getColumnCount(), 3);
    const Rows expected = {
        {"100", "99.000000", "1.000000"},
        {"200", "121.000000", "2.000000"},
        {"300", "110.000000", "3.000000"},
    };
    EXPECT_EQ(readReport(report), expected);
}

TEST_F(ReachReportTest, InvalidResultGivesOneNoticeAndMarksEveryRow)
{
    // This replaces the state SetUp left behind. The host is cleared afterwards so that the count
    // below covers only notices raised by the report itself.
    invalidateEad(withoutId, yearId("2000"), creekId, alphaId);
    host.clear();
    ReachCalculationReport report(ReachCalculationReport::kDamageReduced, kWithoutAlpha);
    ASSERT_EQ(report.run(), 0);
    EXPECT_EQ(report.getChangedMark(), 1);
    // The mark goes in front of the probability and widens the item; the figure itself is kept.
    // The invalid result serves here as both the plan's and the Without result, yet it must raise
    // one notice, not two.
    EXPECT_EQ(column(readReport(report), 0), (std::vector<std::string>{"+   0.50000", "+   0.10000", "+   0.01000"}));
    const auto notices = host.texts(Kind::Notice);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "The data used in the calculations for this report have changed.  Recompute EAD.");
}

// The damage without and with the plan is marked, with the notice, while the Without result it
// measures against is not current: marked invalid, or holding no value for a damage category of the
// study (one computed before the category was added).
TEST_F(ReachReportTest, TheDistributionIsMarkedWhileTheWithoutResultItMeasuresAgainstIsNotCurrent)
{
    // The plan's own result is stored once and stays current through all cases, so a mark can only
    // come from the Without result.
    ASSERT_EQ(storeEad("Levee", "2000", "Creek", "Beta"), 0);
    const ReachSelection leveeBeta{"Levee", "2000", "Creek", "Beta"};
    struct Case {
        const char* what;
        std::function<void()> withoutResult;
        bool marked;
    };
    const Case cases[] = {
        {"current", [] {}, false},
        {"marked invalid", [this] { invalidateEad(withoutId, yearId("2000"), creekId, betaId); }, true},
        {"holding no value for Res",
         [this] {
             // Only commId gets a value, so the result lacks the study's other category although
             // nothing has marked it invalid. An ASSERT failing in here leaves just the lambda,
             // and the loop would carry on with the case.
             EADResult without = resulttest::makeEad({commId}, {200.0}, 100.0);
             ASSERT_EQ(study->mp_theEadResultsAssignedManager->saveByNames(without, 1, 0, "Without", "2000", "Creek",
                                                                           "Beta", ""),
                       0);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a freshly stored Without result, since the previous one may have
        // left it invalid. The order matters: store, alter, clear the host, then run.
        ASSERT_EQ(storeEad("Without", "2000", "Creek", "Beta"), 0);
        c.withoutResult();
        host.clear();
        EADDistributionForDamageReach distribution(leveeBeta);
        ASSERT_EQ(distribution.run(), 0);
        EXPECT_EQ(distribution.getChangedMark(), c.marked ? 1 : 0);
        const Rows rows = readReport(distribution);
        // Without this check an empty report would pass the loop below without comparing anything.
        ASSERT_FALSE(rows.empty());
        // Searching backwards from position 0 can match only at the start, so this tests whether
        // the item begins with the mark.
        for (const auto& row : rows) EXPECT_EQ(row.at(0).rfind("+", 0) == 0, c.marked) << row.at(0);
        EXPECT_EQ(host.texts(Kind::Notice).size(), c.marked ? 1u : 0u);
    }
}

TEST_F(ReachReportTest, MissingResultsRefuseTheReport)
{
    EXPECT_EQ(MonteCarloAnalysisSummary(kLeveeAlpha).run(), kStatusCalculationMissing);
    EXPECT_EQ(EADReachSummary(kLeveeAlpha).run(), kStatusCalculationMissing);
    EXPECT_EQ(ReachCalculationReport(ReachCalculationReport::kStage, kLeveeAlpha).run(), kStatusCalculationMissing);
    // Only the plan's result is there for 2050: the without-project one is missing.
    const ReachSelection leveeBeta{"Levee", "2050", "Creek", "Beta"};
    ASSERT_EQ(storeEad("Levee", "2050", "Creek", "Beta"), 0);
    // The same missing Without result gives different statuses: the distribution has one of its
    // own for it, while the damage reduced report returns the general one for a missing
    // calculation.
    EXPECT_EQ(EADDistributionForDamageReach(leveeBeta).run(), kStatusWithoutNotDefined);
    EXPECT_EQ(ReachCalculationReport(ReachCalculationReport::kDamageReduced, leveeBeta).run(),
              kStatusCalculationMissing);
}

} // namespace
