// The expected-annual-damage result as a holder: defaults, totals, complements, the limits of
// its fixed tables and the copies its getters hand out.

#include "EADResult.h"
#include "RecordingHost.h"
#include "StatusCodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The fixture gives each test a new result and a new host. The host is declared before the scope
// that takes a reference to it, so it is built first and destroyed last; swapping the two would
// leave the scope with a dead host.
class EadResultTest : public ::testing::Test {
protected:
    // The status code is not a member of the fixture, so a value left by an earlier test would
    // still be there without this reset.
    void SetUp() override { lastStatusCode = 0; }
    RecordingHost host;
    ScopedHost scoped{host};
    EADResult result;
};

// The defaults are read from a result that was only constructed, without a call to clear; the
// clear further down is checked for the date and the validity.
TEST_F(EadResultTest, ClearGivesTheRunDefaultsAndAnInvalidResult)
{
    int useUncertainty = 0;
    double probability = 0.0, fraction = 0.0;
    result.getRunParameters(useUncertainty, probability, fraction);
    EXPECT_EQ(useUncertainty, 1);
    EXPECT_DOUBLE_EQ(probability, 0.01);
    EXPECT_DOUBLE_EQ(fraction, 5.0);
    EXPECT_EQ(result.getEquivalentRecordLength(), 50);
    EXPECT_DOUBLE_EQ(result.getDiscountRate(), 6.0);
    EXPECT_EQ(result.getCategoryId(), -1);
    // The two checks look at different things: the fields pass as they are, yet the result still
    // asks for a recalculation. Setting the date, and nothing else, turns validate to 0 below.
    EXPECT_EQ(result.validate(), kStatusRecalculationRequired);
    EXPECT_EQ(result.validateFields(), 0);

    // The date ends before the trailing blanks and the line break: of this text the 19 characters
    // up to the seconds are kept.
    EXPECT_EQ(result.setDate("2026-12-13 08:00:00   \r\nrest"), 0);
    std::string date;
    // The return value tells whether there is a date, 1 here and 0 after the clear, and is not a
    // status code.
    EXPECT_EQ(result.getDate(date), 1);
    EXPECT_EQ(date, "2026-12-13 08:00:00");
    EXPECT_EQ(result.validate(), 0);

    result.clear();
    EXPECT_EQ(result.validate(), kStatusRecalculationRequired);
    // The string still holds the date read above, so its being empty afterwards shows that the
    // getter overwrites it even when it has nothing to give.
    EXPECT_EQ(result.getDate(date), 0);
    EXPECT_TRUE(date.empty());
}

TEST_F(EadResultTest, CategoryTablesCarryTheTotal)
{
    const int ids[] = {4, 9};
    const double values[] = {100.0, 50.0};
    // Two categories go in and three entries come back: the setter adds a row with id -1 and the
    // value 100 + 50 = 150, while the count stays 2.
    ASSERT_EQ(result.setEadByCategoryTable(2, ids, values), 0);
    int count = 0;
    std::vector<int> gotIds;
    std::vector<double> gotValues;
    result.getCategoryValues(count, gotIds, gotValues);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(gotIds, (std::vector<int>{4, 9, -1}));
    EXPECT_EQ(gotValues, (std::vector<double>{100.0, 50.0, 150.0}));

    // Missing or empty input is refused as the table says.
    EXPECT_EQ(result.setEadByCategoryTable(0, ids, values), kStatusNoMemory);
    // A refused call leaves the table set before it in place, which is why the count is still 2.
    EXPECT_EQ(result.setEadByCategoryTable(2, nullptr, values), kStatusNoMemory);
    EXPECT_EQ(result.getCategoryCount(), 2);
}

TEST_F(EadResultTest, ComplementsAndTheAverageTotalAreComputed)
{
    const double p[] = {0.25, 0.5};
    const int integers[] = {1, 2};
    // Only the probabilities are handed over; the complements are 1 - p, so 0.25 gives 0.75.
    ASSERT_EQ(result.setProbabilityTable(2, p, integers), 0);
    EXPECT_DOUBLE_EQ(result.calcComplements()[0], 0.75);
    EXPECT_DOUBLE_EQ(result.calcComplements()[1], 0.5);

    // Two rows, two categories, and a total column that is ignored.
    const double q[] = {10, 20}, r[] = {9, 18}, s[] = {1, 2};
    // The damage lies column after column: 1, 2 for the first category, 30, 40 for the second,
    // then the total. The 999s are replaced by the row sums 1 + 30 = 31 and 2 + 40 = 42.
    const double damage[] = {1, 2, 30, 40, 999, 999};
    ASSERT_EQ(result.setAverageFunctionTable(2, p, q, r, s, 2, damage), 0);
    EXPECT_EQ(result.averageDamage(), (std::vector<double>{1, 2, 30, 40, 31, 42}));

    int count = 0, categories = 0;
    std::vector<double> a, b, c, d, e;
    EXPECT_EQ(result.getAverageFunctionTable(count, a, b, c, d, categories, e), 0);
    EXPECT_EQ(e, (std::vector<double>{1, 2, 30, 40, 31, 42}));

    // The vectors are reused on purpose: e still holds six values from the call above, so finding
    // it empty proves that the failing getter clears its outputs.
    EADResult empty;
    EXPECT_EQ(empty.getAverageFunctionTable(count, a, b, c, d, categories, e), kStatusBadFrequencyFunction);
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(e.empty());
}

TEST_F(EadResultTest, CumulativeTableNeedsItsValues)
{
    const double p[] = {0.5};
    const int integers[] = {3};
    const double cumulative[] = {12.5};
    // A count of zero is refused even with all arrays present, and a missing value array is
    // refused even with a good count.
    EXPECT_EQ(result.setCumulativeEadTable(0, p, integers, cumulative), kStatusNoMemory);
    EXPECT_EQ(result.setCumulativeEadTable(1, p, integers, nullptr), kStatusNoMemory);
    ASSERT_EQ(result.setCumulativeEadTable(1, p, integers, cumulative), 0);
    EXPECT_EQ(result.getCalcCount(), 1);
    EXPECT_DOUBLE_EQ(result.cumulativeEad()[0], 12.5);
}

TEST_F(EadResultTest, SimulationTableHoldsTheLastTable)
{
    std::vector<double> values(10), probabilities(10);
    for (int i = 0; i < 10; ++i) {
        values[i] = i;
        probabilities[i] = 0.1 * i;
    }
    ASSERT_EQ(result.setSimulationTable(10, values.data(), probabilities.data()), 0);
    // The shorter table starts at 5 where the longer one started at 0, so an entry left from the
    // first table would show at once. The first complement is 1 - 0.5 = 0.5.
    const double v5[] = {5, 6, 7, 8, 9}, p5[] = {0.5, 0.6, 0.7, 0.8, 0.9};
    ASSERT_EQ(result.setSimulationTable(5, v5, p5), 0);
    EXPECT_EQ(result.getAepDistributionCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(result.aepDistributionValues()[i], v5[i]);
        EXPECT_DOUBLE_EQ(result.aepDistributionComplements()[i], 1.0 - p5[i]);
    }
}

TEST_F(EadResultTest, HistogramsGrowAndAreCopiedWithOneSpareEntry)
{
    const int hits[] = {3, 4, 5};
    const float values[] = {1.f, 2.f, 3.f}, frequencies[] = {0.25f, 0.5f, 0.25f};
    // Both histograms read the same arrays, the first for three rows and the second for two. The
    // lengths reported later are one more than these counts, 4 and 3, and the spare entry of the
    // hits is 0.
    ASSERT_EQ(result.setDistributionsExFromFloats(7, 3, 2, hits, hits, values, frequencies, values, frequencies), 0);
    int parameter = 0, eadCount = 0, aepCount = 0, eadLength = 0, aepLength = 0;
    std::vector<int> eadHits, aepHits;
    std::vector<double> ev, ef, ec, av, af, ac;
    result.getDistributionHistograms(parameter, eadCount, aepCount, eadLength, aepLength, eadHits, ev, ef, ec,
                                     aepHits, av, af, ac);
    EXPECT_EQ(parameter, 7);
    EXPECT_EQ(eadCount, 3);
    EXPECT_EQ(aepCount, 2);
    EXPECT_EQ(eadLength, 4);
    EXPECT_EQ(aepLength, 3);
    EXPECT_EQ(eadHits, (std::vector<int>{3, 4, 5, 0}));
    EXPECT_DOUBLE_EQ(ec[1], 0.5);

    EADResult onlyOne;
    // The temporary vectors live only until this statement ends, so the result must have copied
    // their values by then. With just one of the two histograms set, the getter hands out neither
    // and empties the hits left from above.
    ASSERT_EQ(onlyOne.setEadDistributionEx(1, 3, hits, std::vector<double>{1, 2, 3}.data(), std::vector<double>{0, 0, 1}.data()), 0);
    onlyOne.getDistributionHistograms(parameter, eadCount, aepCount, eadLength, aepLength, eadHits, ev, ef, ec,
                                      aepHits, av, af, ac);
    EXPECT_EQ(eadLength, 0);
    EXPECT_EQ(aepLength, 0);
    EXPECT_TRUE(eadHits.empty());
}

TEST_F(EadResultTest, DistributionFromFloatsDropsTheCumulativeTableWithoutUncertainty)
{
    const int ids[] = {1, 2};
    const float byCategory[] = {3.f, 4.f, 7.f};
    const float cumulative[] = {1.f, 2.f};
    const float a[] = {0.1f}, b[] = {0.2f};
    // The 0 in front drops the cumulative values but not their count: two zeros remain. The
    // category array carries its total as a third entry, 3 + 4 = 7.
    ASSERT_EQ(result.setDistributionFromFloats(0, 2, ids, byCategory, 2, cumulative, 1, a, b), 0);
    EXPECT_EQ(result.cumulativeEad(), (std::vector<double>{0.0, 0.0}));
    EXPECT_DOUBLE_EQ(result.categoryValues()[2], 7.0);

    EADResult untouched;
    // With a cumulative count of 0 the call reports success but takes nothing, so the categories
    // stay unset too.
    EXPECT_EQ(untouched.setDistributionFromFloats(1, 2, ids, byCategory, 0, cumulative, 1, a, b), 0);
    EXPECT_EQ(untouched.getCategoryCount(), 0);
}

// The fixed tables of a result hold 20 categories and the total, 21 entries without
// uncertainty and 200 rows with 4,200 damage values: anything beyond is refused, not written
// past their end.
TEST_F(EadResultTest, TablesBeyondTheirRoomAreRefused)
{
    struct Case {
        const char* what;
        int expected;
        std::function<int(EADResult&)> call;
    };
    // The inputs are longer than the largest request below, 22 x 200 = 4400 values, so a case can
    // fail only on the room of the result. The calls hold both vectors by reference, so these must
    // outlive the case list.
    const std::vector<int> ids(30, 1);
    const std::vector<double> values(5000, 1.0);
    const std::vector<Case> cases = {
        {"20 categories", 0, [&](EADResult& r) { return r.setEadByCategoryTable(20, ids.data(), values.data()); }},
        {"21 categories", kStatusInvalidArgument,
         [&](EADResult& r) { return r.setEadByCategoryTable(21, ids.data(), values.data()); }},
        {"21 without uncertainty", 0, [&](EADResult& r) { return r.setCategoryIds(21, ids.data(), values.data()); }},
        {"22 without uncertainty", kStatusInvalidArgument,
         [&](EADResult& r) { return r.setCategoryIds(22, ids.data(), values.data()); }},
        {"200 rows of 21", 0,
         [&](EADResult& r) {
             // 21 x 200 = 4200 values fill the table exactly.
             return r.setMatrixTables(21, 200, values.data(), values.data(), values.data(), values.data());
         }},
        {"201 rows", kStatusInvalidArgument,
         [&](EADResult& r) {
             // Only 201 damage values, far below the room for them, so it is the row limit that
             // refuses this one.
             return r.setMatrixTables(1, 201, values.data(), values.data(), values.data(), values.data());
         }},
        {"200 rows of 22", kStatusInvalidArgument,
         [&](EADResult& r) {
             // The row count is allowed here; 22 x 200 = 4400 damage values are too many.
             return r.setMatrixTables(22, 200, values.data(), values.data(), values.data(), values.data());
         }},
        {"negative rows", kStatusInvalidArgument,
         [&](EADResult& r) { return r.setMatrixTables(1, -1, nullptr, nullptr, nullptr, nullptr); }},
    };
    for (const Case& c : cases) {
        // A new result and an emptied host for each case, so that the zero counts and the single
        // notice of a refusal can come from this call alone.
        EADResult fresh;
        host.clear();
        EXPECT_EQ(c.call(fresh), c.expected) << c.what;
        EXPECT_EQ(host.count(RecordingHost::Kind::Notice), c.expected ? 1 : 0) << c.what;
        if (c.expected) {
            EXPECT_EQ(fresh.getCategoryCount(), 0) << c.what;
            EXPECT_EQ(fresh.getWithoutUncertaintyCount(), 0) << c.what;
            EXPECT_EQ(fresh.getMatrixRows(), 0) << c.what;
        }
    }
}

TEST_F(EadResultTest, PerformanceTablesAreCopiedBack)
{
    const double events[] = {0.1, 0.01}, notExceeded[] = {0.9, 0.5};
    const double conditional[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
    const double years[] = {10, 30, 50}, risks[] = {0.1, 0.3, 0.5};
    // The conditional values hold three entries for each of the two events, six in all. The
    // non-exceedance values come last here but are handed back right after the events.
    ASSERT_EQ(result.setPerformanceTables(2, events, 3, conditional, 3, years, risks, notExceeded), 0);
    int eventCount = 0, conditionalCount = 0, riskCount = 0;
    std::vector<double> e, n, c, y, r;
    result.getPerformanceTables(eventCount, e, n, conditionalCount, c, riskCount, y, r);
    EXPECT_EQ(eventCount, 2);
    EXPECT_EQ(n, (std::vector<double>{0.9, 0.5}));
    EXPECT_EQ(conditionalCount, 3);
    ASSERT_EQ(c.size(), 6u);  // conditional count x event count
    EXPECT_EQ(riskCount, 3);
    EXPECT_EQ(r, (std::vector<double>{0.1, 0.3, 0.5}));
}

} // namespace
