// Standard deviations are spreads: the validation refuses one below 0 (28) wherever it lies, in a
// frequency function's statistics, graph rows or transform, a stage-discharge function's rows or
// global error, a stage-damage or depth-damage table, or the
// uncertainty of a first floor or a value; -901 is one not given. Triangular bounds are stages
// or values and may lie below 0. A table whose error is given row by row and whose error type
// needs it is refused (25) when a row does not give it (of a stage-damage function, the total the
// computation takes); without uncertainty, or with the rows' errors taken from a global error, -901
// stays "not given".

#include "AggregateDamageFunction.h"
#include "DamageFunction.h"
#include "ErrorDistribution.h"
#include "FrequencyFunction.h"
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

// A named log-Pearson type III function of mean 3.5 and skew 0 with the standard deviation.
FrequencyFunction analyticalWithSpread(double spread)
{
    FrequencyFunction f;
    f.setId(1);
    EXPECT_EQ(f.setName("Flow"), 0);
    EXPECT_EQ(f.setFunctionType(FrequencyFunction::kAnalytical), 0);
    EXPECT_EQ(f.setDataType(FrequencyFunction::kDischarge), 0);
    EXPECT_EQ(f.setStatistics(3.5, spread, 0.0), 0);
    return f;
}

// A graphical discharge function of three rows with normal (1) or log-normal (2) row errors
// whose middle row has the spread.
FrequencyFunction graphicalWithSpread(int type, double spread)
{
    FrequencyFunction f;
    EXPECT_EQ(f.setFunctionType(FrequencyFunction::kGraphical), 0);
    EXPECT_EQ(f.allocateGraph(FrequencyFunction::kDischarge, 3), 0);
    const double p[] = {0.5, 0.1, 0.01}, q[] = {1000, 3000, 8000}, spreads[] = {0.05, spread, 0.05};
    for (int r = 0; r < 3; ++r) EXPECT_EQ(f.setGraphRow(r, p[r], q[r]), 0);
    f.setGraphUncertaintyType(type);
    f.setGraphNormalStdDevs(3, spreads);
    f.setGraphLogNormalStdDevs(3, spreads);
    return f;
}

// A log-Pearson function with an inflow-outflow transform of three rows of the error type whose
// middle row has the value as its deviation (normal 1, log-normal 2), or as its triangular low
// (3, the other limits 10 about each outflow).
FrequencyFunction transformWithSpread(int type, double value)
{
    FrequencyFunction f = analyticalWithSpread(0.25);
    f.allocateTransform(3, type);
    for (int r = 0; r < 3; ++r) {
        const double out = 80.0 * (r + 1);
        const double first = r == 1 ? value : type == 3 ? out - 10.0 : 10.0;
        EXPECT_EQ(f.setTransformRow(r, 100.0 * (r + 1), out, first, type == 3 ? out + 10.0 : 0.0), 0);
    }
    return f;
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
        int unset = 0;                      // its answer for -901, a deviation not given
    } places[] = {
        {"frequency function's log-Pearson deviation", [](double v) { return analyticalWithSpread(v).validate(); }},
        {"frequency function's graph, normal", [](double v) { return graphicalWithSpread(1, v).checkSpreads(); }},
        {"frequency function's graph, log-normal", [](double v) { return graphicalWithSpread(2, v).checkSpreads(); }},
        {"frequency function's transform, normal", [](double v) { return transformWithSpread(1, v).checkSpreads(); }},
        {"frequency function's transform, log-normal",
         [](double v) { return transformWithSpread(2, v).checkSpreads(); }},
        {"rating row, normal", [](double v) { return ratingWithRowSpread(1, v).validate(); }, kStatusRecordIncomplete},
        {"rating row, log-normal", [](double v) { return ratingWithRowSpread(2, v).validate(); },
         kStatusRecordIncomplete},
        {"rating global error, normal", [](double v) { return ratingWithGlobalSpread(1, v).checkSpreads(); }},
        {"rating global error, log-normal", [](double v) { return ratingWithGlobalSpread(2, v).checkSpreads(); }},
        {"table, normal", [](double v) { return tableWithSpread(1, v).checkTable(); }, kStatusRecordIncomplete},
        {"table, log-normal", [](double v) { return tableWithSpread(2, v).checkTable(); }, kStatusRecordIncomplete},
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
        for (const auto& s : spreads)
            EXPECT_EQ(place.check(s.spread), s.spread == -901.0 ? place.unset : s.expected)
                << place.where << ", " << s.spread;
}

// A rising triangular curve of three rows whose limits are all given (half a unit either side of
// the row's stage).
RatingCurve triangularRating()
{
    RatingCurve c = ratingWithRowSpread(0, 0.0);
    EXPECT_EQ(c.allocate(3, RatingCurve::kTriangular), 0);
    for (int r = 0; r < 3; ++r) {
        double stage = 0, flow = 0;
        EXPECT_EQ(c.getRow(r, stage, flow), 0);
        EXPECT_EQ(c.setRowWithErrors(r, stage, flow, stage - 0.5, stage + 0.5), 0);
    }
    return c;
}

// A named graphical discharge function of three rows with the uncertainty type whose middle row's
// deviation (types 1 and 2), or triangular low (type 3), is the value.
FrequencyFunction graphicalWithRowError(int type, double value)
{
    FrequencyFunction f = graphicalWithSpread(type, type == 3 ? 0.05 : value);
    f.setId(1);
    EXPECT_EQ(f.setName("Graph"), 0);
    if (type == 3) {
        const double lows[] = {2.9, value, 3.8}, highs[] = {3.1, 3.6, 4.0};
        f.setGraphTriangularLows(3, lows);
        f.setGraphTriangularHighs(3, highs);
    }
    return f;
}

// Stages 1, 2, 3 of damages 10, 20, 30 with the error type, whose middle row has the value as its
// deviation (normal, log-normal) or triangular low (the other limits 5 about each damage). Of the
// type 0 the normal column holds the value.
UncertainPairedData tableWithRowError(int type, double value)
{
    UncertainPairedData t;
    const double x[] = {1, 2, 3}, y[] = {10, 20, 30}, spreads[] = {1, value, 3}, lows[] = {5, value, 25},
                 highs[] = {15, 25, 35};
    t.setTable(3, type, x, y, spreads, spreads, lows, highs);
    if (type == 0) t.setNormalStdDevs(spreads);
    return t;
}

// A computed stage-damage function whose component table has the row error.
AggregateDamageFunction stageDamageWithRowError(int component, int type, double value)
{
    AggregateDamageFunction f;
    f.setId(1);
    EXPECT_EQ(f.setName("Damage"), 0);
    EXPECT_EQ(f.setComputedDate("14 Dec 2026"), 0);
    EXPECT_EQ(f.setComponentTable(AggregateDamageFunction::kTotal, tableWithRowError(1, 1.0)), 0);
    EXPECT_EQ(f.setComponentTable(component, tableWithRowError(type, value)), 0);
    return f;
}

// An occupancy type of a category whose depth-damage table of the component has the row error.
DamageFunction occupancyWithRowError(int component, int type, double value)
{
    DamageFunction f;
    f.setId(1);
    EXPECT_EQ(f.setName("Res"), 0);
    f.setCategoryId(1);
    EXPECT_EQ(f.setComponentTable(component, tableWithRowError(type, value)), 0);
    return f;
}

TEST(UnsetDeviations, AreRefusedWhereTheErrorTypeNeedsThemInEveryRow)
{
    RecordingHost host;
    ScopedHost scoped(host);
    const struct {
        const char* where;
        std::function<int(double)> validate;
        int unset;  // the answer for -901 in the middle row
    } places[] = {
        {"rating row, normal", [](double v) { return ratingWithRowSpread(1, v).validate(); }, kStatusRecordIncomplete},
        {"rating row, log-normal", [](double v) { return ratingWithRowSpread(2, v).validate(); },
         kStatusRecordIncomplete},
        {"rating row, triangular low",
         [](double v) {
             RatingCurve c = triangularRating();
             EXPECT_EQ(c.setRowWithErrors(1, 101, 500, v, 101.5), 0);
             return c.validate();
         },
         kStatusRecordIncomplete},
        {"rating row, triangular high",
         [](double v) {
             RatingCurve c = triangularRating();
             EXPECT_EQ(c.setRowWithErrors(1, 101, 500, 100.5, v == -901.0 ? v : 101.5), 0);
             return c.validate();
         },
         kStatusRecordIncomplete},
        {"rating without uncertainty", [](double v) { return ratingWithRowSpread(0, v).validate(); }, 0},
        {"rating rows of a global error",
         [](double v) {
             // As the profiles' curves are made: rows without errors, then the global error.
             RatingCurve c = ratingWithGlobalSpread(1, 0.3);
             const double rows[] = {0.2, v, 0.2};
             c.setNormalColumn(rows);
             return c.validate();
         },
         0},
        {"graph row, normal", [](double v) { return graphicalWithRowError(1, v).validate(); }, kStatusRecordIncomplete},
        {"graph row, log-normal", [](double v) { return graphicalWithRowError(2, v).validate(); },
         kStatusRecordIncomplete},
        {"graph row, triangular", [](double v) { return graphicalWithRowError(3, v).validate(); },
         kStatusRecordIncomplete},
        {"graph of order statistics", [](double v) { return graphicalWithRowError(-1, v).validate(); }, 0},
        {"transform row, normal", [](double v) { return transformWithSpread(1, v).validate(); },
         kStatusRecordIncomplete},
        {"transform row, log-normal", [](double v) { return transformWithSpread(2, v).validate(); },
         kStatusRecordIncomplete},
        {"transform row, triangular", [](double v) { return transformWithSpread(3, v).validate(); },
         kStatusRecordIncomplete},
        {"transform without uncertainty", [](double v) { return transformWithSpread(0, v).validate(); }, 0},
        {"stage-damage total, normal", [](double v) { return stageDamageWithRowError(4, 1, v).validate(); },
         kStatusRecordIncomplete},
        {"stage-damage total, log-normal", [](double v) { return stageDamageWithRowError(4, 2, v).validate(); },
         kStatusRecordIncomplete},
        {"stage-damage total, triangular", [](double v) { return stageDamageWithRowError(4, 3, v).validate(); },
         kStatusRecordIncomplete},
        {"stage-damage total without uncertainty",
         [](double v) { return stageDamageWithRowError(4, 0, v).validate(); }, 0},
        // The computation takes the total alone; the components are kept as they are.
        {"stage-damage structure component", [](double v) { return stageDamageWithRowError(0, 1, v).validate(); },
         0},
        {"depth-damage structure table, normal", [](double v) { return occupancyWithRowError(0, 1, v).validate(); },
         kStatusRecordIncomplete},
        {"depth-damage content table, log-normal",
         [](double v) { return occupancyWithRowError(1, 2, v).validate(); }, kStatusRecordIncomplete},
        {"depth-damage car table, triangular", [](double v) { return occupancyWithRowError(3, 3, v).validate(); },
         kStatusRecordIncomplete},
        {"depth-damage table without uncertainty",
         [](double v) { return occupancyWithRowError(2, 0, v).validate(); }, 0},
    };
    for (const auto& place : places) {
        // A value given passes (a triangular low of 0.1 lies below every outflow and stage).
        EXPECT_EQ(place.validate(place.unset == 0 ? -901.0 : 0.1), 0) << place.where << ", given";
        EXPECT_EQ(place.validate(-901.0), place.unset) << place.where << ", not given";
    }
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
