// Standard deviations are spreads: the validation refuses one below 0 (28) wherever it lies, in a
// stage-discharge function's rows or global error, a stage-damage or depth-damage table, or the
// uncertainty of a first floor or a value; -901 is one not given. Triangular bounds are stages
// or values and may lie below 0.

#include "AggregateDamageFunction.h"
#include "DamageFunction.h"
#include "ErrorDistribution.h"
#include "RatingCurve.h"
#include "RecordingHost.h"
#include "StatusCodes.h"
#include "UncertainPairedData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A rising curve of three rows whose middle row has the spread (row errors of the type).
RatingCurve ratingWithRowSpread(int type, double spread)
{
    RatingCurve c;
    c.setId(1);
    EXPECT_EQ(c.setName("Rating"), 0);
    EXPECT_EQ(c.allocate(3, type), 0);
    const double stages[] = {100, 101, 103}, flows[] = {0, 500, 2000};
    for (int r = 0; r < 3; ++r) EXPECT_EQ(c.setRowWithErrors(r, stages[r], flows[r], r == 1 ? spread : 0.2, -901), 0);
    return c;
}

RatingCurve ratingWithGlobalSpread(int type, double spread)
{
    RatingCurve c = ratingWithRowSpread(0, 0.0);
    EXPECT_EQ(c.setGlobalError(type, 101.0, spread, -901.0), 0);
    return c;
}

// Stages 1, 2, 3 whose middle row has the spread (normal or log-normal).
UncertainPairedData tableWithSpread(int type, double spread)
{
    UncertainPairedData t;
    const double x[] = {1, 2, 3}, y[] = {10, 20, 30}, spreads[] = {0.1, spread, 0.3};
    t.setTable(3, type, x, y, spreads, spreads, nullptr, nullptr);
    return t;
}

ErrorDistribution distributionWithSpread(int type, double spread)
{
    ErrorDistribution d;
    d.setType(type);
    EXPECT_EQ(d.setStdDev(spread), 0);
    return d;
}

// The spread check of an occupancy type whose value uncertainty of the index is the distribution.
int occupancyTypeSpreads(int index, const ErrorDistribution& distribution)
{
    DamageFunction type;
    EXPECT_EQ(type.setErrorDistribution(index, distribution), 0);
    return type.checkSpreads();
}

TEST(NegativeSpreads, AreRefusedWhereverTheyLie)
{
    RecordingHost host;
    ScopedHost scoped(host);
    const struct {
        const char* where;
        std::function<int(double)> check;  // the validation the computations rely on
    } places[] = {
        {"rating row, normal", [](double v) { return ratingWithRowSpread(1, v).validate(); }},
        {"rating row, log-normal", [](double v) { return ratingWithRowSpread(2, v).validate(); }},
        {"rating global error, normal", [](double v) { return ratingWithGlobalSpread(1, v).checkSpreads(); }},
        {"rating global error, log-normal", [](double v) { return ratingWithGlobalSpread(2, v).checkSpreads(); }},
        {"table, normal", [](double v) { return tableWithSpread(1, v).checkTable(); }},
        {"table, log-normal", [](double v) { return tableWithSpread(2, v).checkTable(); }},
        {"distribution, normal", [](double v) { return distributionWithSpread(1, v).validate(); }},
        {"distribution, log-normal", [](double v) { return distributionWithSpread(2, v).validate(); }},
        {"stage-damage function's total",
         [](double v) {
             AggregateDamageFunction f;
             EXPECT_EQ(f.setComponentTable(AggregateDamageFunction::kTotal, tableWithSpread(1, v)), 0);
             return f.checkSpreads();
         }},
        {"occupancy type's structure table",
         [](double v) {
             DamageFunction f;
             EXPECT_EQ(f.setComponentTable(0, tableWithSpread(2, v)), 0);
             return f.checkSpreads();
         }},
        {"occupancy type's first floor",
         [](double v) { return occupancyTypeSpreads(DamageFunction::kFirstFloor, distributionWithSpread(1, v)); }},
        {"occupancy type's car value",
         [](double v) { return occupancyTypeSpreads(DamageFunction::kCarValue, distributionWithSpread(2, v)); }},
    };
    const struct {
        double spread;
        int expected;
    } spreads[] = {{-150.0, kStatusBadDistribution}, {-0.01, kStatusBadDistribution}, {-901.0, 0}, {0.0, 0}, {0.3, 0}};
    for (const auto& place : places)
        for (const auto& s : spreads) EXPECT_EQ(place.check(s.spread), s.expected) << place.where << ", " << s.spread;
}

TEST(NegativeSpreads, TriangularBoundsBelowZeroAreNoSpreads)
{
    RecordingHost host;
    ScopedHost scoped(host);
    UncertainPairedData table;
    const double x[] = {1, 2}, y[] = {-5, -2}, lows[] = {-8, -4}, highs[] = {-3, -1};
    table.setTable(2, 3, x, y, nullptr, nullptr, lows, highs);
    EXPECT_EQ(table.checkTable(), 0);
    ErrorDistribution bounds;
    bounds.setType(3);
    ASSERT_EQ(bounds.setTriangularBounds(-2.0, -0.5), 0);
    EXPECT_EQ(bounds.validate(), 0);
    EXPECT_EQ(occupancyTypeSpreads(DamageFunction::kFirstFloor, bounds), 0);
}

} // namespace
