// Error-limit curves of uncertain tables: the four limit curves of each error
// type against the distributions' own quantiles, the global error tapering of
// rating curves, and the failure paths.
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/triangular.hpp>
#include <boost/math/distributions/uniform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ErrorLimits.h"
#include "NumericsFrame.h"
#include "NumericsScratch.h"

namespace {

namespace bm = boost::math;

// Exceedance probabilities, highest first, matching the order of the four curves. Through
// normalDeviate they become about -2, -1, +1 and +2 standard deviations, so curve[0] is the lowest
// limit and curve[3] the highest.
constexpr std::array<double, 4> kDeviationLevels = {0.97725, 0.8413, 0.1587, 0.02275};
constexpr std::array<double, 4> kFixedLevels = {0.95, 0.75, 0.25, 0.05};

// The complement makes Boost solve for the value that is exceeded with the given probability,
// hence a negative result for a probability above 0.5, such as about -2 for 0.97725.
double normalDeviate(double exceedance) { return bm::quantile(bm::complement(bm::normal(), exceedance)); }

// One ERRBND call on vectors of up to 101 values; the outputs start as a
// marker so that untouched values show.
struct ErrorTable {
    // A whole number of this size is exact in a float, so the tests can compare against it with
    // plain equality.
    static constexpr float kUntouched = -12345.0f;
    int n = 0;
    std::vector<float> x, up, lw, width, split;
    std::array<std::vector<float>, 4> curve;

    // n is declared before x and therefore initialised first, while central still holds its
    // values; declaring it after x would read the size of a moved-from vector. Short or empty
    // error vectors are filled with zeros up to n, so a test may pass {} for a bound it doesn't
    // need.
    ErrorTable(std::vector<float> central, std::vector<float> upper, std::vector<float> lower)
        : n(static_cast<int>(central.size())), x(std::move(central)), up(std::move(upper)), lw(std::move(lower)) {
        up.resize(n, 0.0f);
        lw.resize(n, 0.0f);
        width.assign(n, kUntouched);
        split.assign(n, kUntouched);
        for (auto& c : curve) c.assign(n, kUntouched);
    }

    // The vectors are handed over as raw pointers, so whatever ERRBND writes to x, up or lw is
    // visible in the table afterwards. The level and its two bounds default to zero, and the tests
    // of types 1 to 4 leave them so.
    int run(int itype, float stlev = 0.0f, float tstdup = 0.0f, float tstdlw = 0.0f, int idebug = 0) {
        int ierr = 0;
        const int ndim = n;
        ERRBND(ierr, idebug, itype, n, ndim, stlev, tstdup, tstdlw, x.data(), up.data(), lw.data(), width.data(),
               split.data(), curve[0].data(), curve[1].data(), curve[2].data(), curve[3].data());
        return ierr;
    }
};

class ErrorLimits : public ::testing::Test {
protected:
    // Google Test builds a new fixture for each test, so messages written by one test are not read
    // through another test's scratch object.
    NumericsScratch scratch;
};

}  // namespace

TEST_F(ErrorLimits, NormalErrorAtPlusMinusOneAndTwoDeviations) {
    ErrorTable t({10.0f, 20.0f, 30.0f}, {5.0f, 5.0f, 5.0f}, {});
    ASSERT_EQ(t.run(1), 0);
    for (int l = 0; l < 4; ++l) {
        const double z = normalDeviate(kDeviationLevels[l]);
        for (int i = 0; i < 3; ++i) {
            // Never below the first central value.
            const double expected = std::max(t.x[i] + z * 5.0, 10.0);
            EXPECT_NEAR(t.curve[l][i], expected, 2e-3) << "level " << kDeviationLevels[l] << " row " << i + 1;
        }
    }
    // The -2 deviation curve is 10, 10, about 20; the +2 curve about 20, 30, 40.
    EXPECT_EQ(t.curve[0][0], 10.0f);
    // With the deviate for 0.97725 a hair beyond -2, 20 - 2 * 5 lands just under 10 and is raised
    // to the first central value, which is why an exact comparison fits here.
    EXPECT_EQ(t.curve[0][1], 10.0f);
    EXPECT_NEAR(t.curve[3][2], 40.0f, 2e-3f);
    // Types 1 to 4 leave the error vectors as they were.
    EXPECT_EQ(t.up, (std::vector<float>{5.0f, 5.0f, 5.0f}));
}

TEST_F(ErrorLimits, NormalErrorOfZeroGivesTheCentralValues) {
    ErrorTable t({3.0f, 4.0f, 7.5f}, {0.0f, 0.0f, 0.0f}, {});
    ASSERT_EQ(t.run(1), 0);
    // A zero error removes the deviate from the sum, so the four curves must equal the input
    // exactly, with no tolerance.
    for (const auto& c : t.curve) EXPECT_EQ(c, t.x);
}

TEST_F(ErrorLimits, LogNormalErrorWorksOnLogarithms) {
    const std::vector<float> central = {50.0f, 100.0f, 1000.0f, 4000.0f};
    ErrorTable t(central, {0.1f, 0.05f, 0.2f, 0.0f}, {});
    ASSERT_EQ(t.run(2), 0);
    // The logarithms must not leak into the caller's vector: x has to come back in its original
    // units, bit for bit.
    EXPECT_EQ(t.x, central);
    for (int l = 0; l < 4; ++l) {
        const double z = normalDeviate(kDeviationLevels[l]);
        for (int i = 0; i < t.n; ++i) {
            // The error is a standard deviation in log10 units: 100 with 0.05 gives 10^(2 + 0.1),
            // about 125.9, at +2 deviations. Unlike type 1 there is no floor at the first central
            // value, so row 1 falls to about 31.5 on the lowest curve.
            const double expected = std::pow(10.0, std::log10(central[i]) + z * t.up[i]);
            // The tolerance is relative because the expected values run from about 31 to 4000.
            EXPECT_NEAR(t.curve[l][i], expected, expected * 2e-5) << l << " " << i;
        }
    }
}

TEST_F(ErrorLimits, LogNormalErrorOfANonPositiveValueLeavesTheValuesAsTheyWere) {
    const std::vector<float> central = {10.0f, 100.0f, 0.0f, 5.0f};
    ErrorTable t(central, {0.1f, 0.1f, 0.1f, 0.1f}, {});
    // Text already in the file shows that the error block is appended and doesn't replace it.
    scratch.write("warn.txt", "earlier warning\n");
    EXPECT_EQ(t.run(2), 1);
    EXPECT_EQ(t.x, central);
    // Rows 1 and 2 have valid logarithms, yet their limits must stay unwritten as well: one bad
    // value stops the whole table.
    for (const auto& c : t.curve) EXPECT_EQ(c, std::vector<float>(4, ErrorTable::kUntouched));
    const std::vector<std::string> block = {"*** error errbnd ***", "   logarithm of zero not possible ",
                                            "   x(i) 0 i 3"};
    EXPECT_EQ(scratch.lines("zeblog.txt"), block);
    std::vector<std::string> warn = {"earlier warning"};
    warn.insert(warn.end(), block.begin(), block.end());
    EXPECT_EQ(scratch.lines("warn.txt"), warn);
    EXPECT_FALSE(eadlib::isChannelOpen(6));
    EXPECT_FALSE(eadlib::isChannelOpen(7));
}

TEST_F(ErrorLimits, TriangularErrorFollowsTheTriangularDistribution) {
    // Largest and smallest value of each row, about the central value.
    ErrorTable t({10.0f, 20.0f, 30.0f}, {14.0f, 21.0f, 30.0f}, {8.0f, 15.0f, 27.0f});
    ASSERT_EQ(t.run(3), 0);
    // Type 3 takes absolute bounds, so these are the distances from the central value: row 1 has
    // 10 - 8 = 2 below and 14 - 10 = 4 above, giving width 6 and split 2/6. In row 3 the upper
    // distance is 0, which puts the split at 1.
    const std::array<float, 3> lower = {2.0f, 5.0f, 3.0f}, upper = {4.0f, 1.0f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(t.width[i], lower[i] + upper[i]);
        EXPECT_FLOAT_EQ(t.split[i], lower[i] / (lower[i] + upper[i]));
        // The central value is the mode. For row 1 at level 0.75 the quantile is 8 + sqrt(0.25 * 6
        // * 2), about 9.73.
        const bm::triangular_distribution<double> dist(t.x[i] - lower[i], t.x[i], t.x[i] + upper[i]);
        for (int l = 0; l < 4; ++l)
            EXPECT_NEAR(t.curve[l][i], bm::quantile(dist, 1.0 - kFixedLevels[l]), 1e-4) << l << " " << i;
    }
}

TEST_F(ErrorLimits, TriangularErrorOfZeroWidth) {
    ErrorTable t({10.0f, 20.0f}, {10.0f, 20.0f}, {10.0f, 20.0f});
    ASSERT_EQ(t.run(3), 0);
    EXPECT_EQ(t.width, (std::vector<float>{0.0f, 0.0f}));
    // The split would be 0/0 here. It must be set to 0, since a NaN would fail this comparison and
    // could spread into the curves.
    EXPECT_EQ(t.split, (std::vector<float>{0.0f, 0.0f}));
    for (const auto& c : t.curve) EXPECT_EQ(c, t.x);
}

TEST_F(ErrorLimits, UniformErrorTakesTheRowWidths) {
    ErrorTable t({10.0f, 20.0f}, {4.0f, 1.0f}, {});
    ASSERT_EQ(t.run(4), 0);
    for (int i = 0; i < 2; ++i) {
        // The error is the full width of the range, half on either side: 10 with width 4 spans 8
        // to 12, so the 0.95 curve is at 8.2.
        const bm::uniform_distribution<double> dist(t.x[i] - t.up[i] / 2, t.x[i] + t.up[i] / 2);
        for (int l = 0; l < 4; ++l)
            EXPECT_NEAR(t.curve[l][i], bm::quantile(dist, 1.0 - kFixedLevels[l]), 1e-5) << l << " " << i;
    }
}

TEST_F(ErrorLimits, GlobalErrorTapersToZeroAtTheBottomOfTheTable) {
    struct Case {
        const char* what;
        float stlev;
        std::vector<float> fraction;  // of the error at the level, per row
    };
    // The fraction is (x - 100) / (stlev - 100), capped at 1 above the level. For 102.5, row 101
    // gets 1 / 2.5 = 0.4 and row 102 gets 0.8. A level of 104.0005 is still accepted although it
    // lies above the last row.
    const Case cases[] = {
        {"level at the top of the table", 104.0f, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
        {"level within 0.001 of the top", 104.0005f, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
        {"level inside the table", 102.0f, {0.0f, 0.5f, 1.0f, 1.0f, 1.0f}},
        {"level between two rows", 102.5f, {0.0f, 0.4f, 0.8f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ErrorTable t({100.0f, 101.0f, 102.0f, 103.0f, 104.0f}, {}, {});
        ASSERT_EQ(t.run(5, c.stlev, 0.6f), 0);
        for (int i = 0; i < t.n; ++i) {
            // The derived errors come back in the error vectors.
            EXPECT_NEAR(t.up[i], 0.6f * c.fraction[i], 2e-4f);
            // The highest curve is used because the floor at the first central value can't affect
            // it; the top row gives about 104 + 2 * 0.6 = 105.2.
            const double z = normalDeviate(kDeviationLevels[3]);
            EXPECT_NEAR(t.curve[3][i], t.x[i] + z * t.up[i], 1e-3);
        }
    }
}

TEST_F(ErrorLimits, GlobalTriangularErrorUsesDeviationsFromTheLevel) {
    // Upper bound 5 at level 3 is a deviation of 2; a lower bound 4 above the
    // level gives a lower deviation of 0.
    ErrorTable t({1.0f, 2.0f, 3.0f}, {}, {});
    ASSERT_EQ(t.run(7, 3.0f, 5.0f, 4.0f), 0);
    // The deviation of 2 tapers down to the first row: row 2 lies halfway between 1 and 3 and gets
    // 1.
    EXPECT_EQ(t.up, (std::vector<float>{0.0f, 1.0f, 2.0f}));
    EXPECT_EQ(t.lw, (std::vector<float>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(t.width, (std::vector<float>{0.0f, 1.0f, 2.0f}));
    EXPECT_EQ(t.split, (std::vector<float>{0.0f, 0.0f, 0.0f}));
    // Lower bound at the central value: the 0.95 curve sits just above it.
    const bm::triangular_distribution<double> dist(3.0, 3.0, 5.0);
    // Solving 1 - (5 - x)^2 / 4 = 0.05 gives x of about 3.051.
    EXPECT_NEAR(t.curve[0][2], bm::quantile(dist, 0.05), 1e-5);
}

TEST_F(ErrorLimits, GlobalLevelOutsideTheTableFails) {
    struct Case {
        float stlev;
        const char* lastLine;
    };
    // A level equal to the lowest row is refused too, as the taper would have no length to run
    // over. At the top, 104.01 is beyond what is accepted, in contrast to 104.0005 in the tapering
    // test.
    const Case cases[] = {{100.0f, "    input stage 100 min table 100"},
                          {99.0f, "    input stage 99 min table 100"},
                          {104.01f, "    input stage 104.01 max table 104"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastLine);
        // Both files are compared as a whole, so each case needs its own scratch; with a shared
        // one, the lines of earlier cases would add up.
        NumericsScratch own;
        ErrorTable t({100.0f, 101.0f, 102.0f, 103.0f, 104.0f}, {}, {});
        EXPECT_EQ(t.run(5, c.stlev, 0.6f), 1);
        const std::vector<std::string> expected = {"*** error raterr ***", "    input stage where rating curve error  ",
                                                   "    constant is outside range of table", c.lastLine,
                                                   "*** error errbnd calling raterr ***"};
        EXPECT_EQ(own.lines("zeblog.txt"), expected);
        EXPECT_EQ(own.lines("warn.txt"), expected);
        EXPECT_EQ(t.curve[0], std::vector<float>(5, ErrorTable::kUntouched));
    }
}

TEST_F(ErrorLimits, MoreThanOneHundredValuesFailBeforeAnythingIsComputed) {
    ErrorTable t(std::vector<float>(101, 1.0f), std::vector<float>(101, 0.1f), {});
    EXPECT_EQ(t.run(1), 1);
    for (const auto& c : t.curve) EXPECT_EQ(c, std::vector<float>(101, ErrorTable::kUntouched));
    const std::vector<std::string> expected = {" *** errbnd ***",
                                               " number of values 101 exceeds dimension of local variable 100"};
    EXPECT_EQ(scratch.lines("zeblog.txt"), expected);
    EXPECT_EQ(scratch.lines("warn.txt"), expected);

    // Exactly 100 values is the largest count that passes. This run comes after the log checks so
    // that it can't affect them.
    ErrorTable full(std::vector<float>(100, 1.0f), std::vector<float>(100, 0.1f), {});
    EXPECT_EQ(full.run(1), 0);
}

TEST_F(ErrorLimits, NoErrorComputesAndWritesNothing) {
    ErrorTable t({1.0f, 2.0f}, {0.5f, 0.5f}, {});
    EXPECT_EQ(t.run(0, 0.0f, 0.0f, 0.0f, 9), 0);
    for (const auto& c : t.curve) EXPECT_EQ(c, std::vector<float>(2, ErrorTable::kUntouched));
    // The trace of the input comes before the type is looked at.
    const std::vector<std::string> log = scratch.lines("zeblog.txt");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "*** debug errbnd ***");
    // The second heading belongs to the table of computed limits, so its absence shows that type 0
    // returns before that stage even at a high debug setting.
    EXPECT_EQ(std::count(log.begin(), log.end(), "*** debug from errbnd ***"), 0);
}

TEST_F(ErrorLimits, QuietRunAppendsNothingAndKeepsEarlierWarnings) {
    scratch.write("warn.txt", "earlier warning\n");
    ErrorTable t({1.0f, 2.0f}, {0.5f, 0.5f}, {});
    EXPECT_EQ(t.run(1), 0);
    // The log file must exist but be empty after a run without messages.
    EXPECT_TRUE(scratch.exists("zeblog.txt"));
    EXPECT_EQ(scratch.read("zeblog.txt"), "");
    EXPECT_EQ(scratch.read("warn.txt"), "earlier warning\n");
    EXPECT_FALSE(eadlib::isChannelOpen(6));
    EXPECT_FALSE(eadlib::isChannelOpen(7));
}

TEST_F(ErrorLimits, TraceTables) {
    ErrorTable t({10.0f, 20.0f}, {1.0f, 2.0f}, {});
    ASSERT_EQ(t.run(1, 0.0f, 0.0f, 0.0f, 5), 0);
    const std::vector<std::string> log = scratch.lines("zeblog.txt");
    // The same column heading opens both the input table and the limits table, where the four
    // levels follow it, rounded to two decimals.
    const std::string header = std::string(14, ' ') + "x" + std::string(7, ' ') + "upper" + std::string(5, ' ') + "lower";
    const std::vector<std::string> head = {"*** debug errbnd ***",
                                           "    idebug 5",
                                           "    error type itype 1",
                                           "    number of input values 2",
                                           "    stlev, level where error constant 0",
                                           "    tstdup, upper bound at stlev 0",
                                           "    tstdlw, lower bound at stlev 0",
                                           header,
                                           "              10.00      1.00      0.00 ",
                                           "              20.00      2.00      0.00 ",
                                           "*** debug from errbnd ***",
                                           "",
                                           "",
                                           std::string(51, ' ') + "confidence limit",
                                           header + "   0.98      0.84      0.16      0.02   "};
    // The two extra lines are the data rows of the limits table. Asserting the size first keeps
    // the iterator range and the index below within the log.
    ASSERT_GE(log.size(), head.size() + 2);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + head.size()), head);
    // The first 40 characters hold the central value and its two errors; the limits printed after
    // them are not compared.
    EXPECT_EQ(log[head.size()].substr(0, 40), "              10.00      1.00      0.00 ");
}

TEST(Angle, WidthAndSplit) {
    const std::array<float, 3> up = {3.0f, 0.0f, 0.0f}, lw = {1.0f, 2.0f, 0.0f};
    std::array<float, 3> width{}, split{};
    // The width is the sum of both deviations and the split is the lower one's share: 1 / (3 + 1)
    // = 0.25, then 2 / 2 = 1. Zero width gives a split of 0 instead of a division by zero.
    ANGLE(3, 3, up.data(), lw.data(), width.data(), split.data());
    EXPECT_EQ(width, (std::array<float, 3>{4.0f, 2.0f, 0.0f}));
    EXPECT_EQ(split, (std::array<float, 3>{0.25f, 1.0f, 0.0f}));
}
