/*
 * Checks, on small hand-worked curves, the moments of a frequency curve over a probability band,
 * the sorting of values with an optional companion vector, and the test that paired values ascend.
 * Results come back through reference arguments, so several tests preset them to values that the
 * call has to overwrite. Tests that compare messages create the scratch folder first, then open
 * the channels, and read the files only after closing them, so that the output lands in the
 * temporary folder and is complete.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CurveChecks.h"
#include "NumericsFrame.h"
#include "NumericsScratch.h"

using namespace eadlib;

namespace {

// Used by the tests that compare only results; they open no channel and need no scratch folder.
const int kNoChannel = 0;

// ---- MOMENT ----

struct MomentCase {
    static constexpr int n = 3;
    float p[n] = {0.9f, 0.5f, 0.1f};
    float x[n] = {10.0f, 20.0f, 30.0f};
};

TEST(MOMENT, TrapezoidalMomentsOverTheBand) {
    NumericsScratch scratch;
    ASSERT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    MomentCase c;
    int ierr = 4;
    float xmu = -1, su = -1;
    MOMENT(kLogChannel, ierr, 2, c.n, c.n, 0.9f, 0.1f, xmu, su, c.p, c.x);
    EXPECT_EQ(ierr, 0);
    // Both intervals are 0.4 wide and weigh 0.5 each, with midpoints 15 and 25, hence the mean of
    // 20. The variance is 0.5 * (100 + 0) / 2 + 0.5 * (0 + 100) / 2 = 50. The logged pb and pe are
    // the ends of the second interval, not those of the band.
    EXPECT_FLOAT_EQ(xmu, 20.0f);
    EXPECT_NEAR(su, std::sqrt(50.0), 1e-5);
    closeAllChannels();
    EXPECT_EQ(scratch.lines("zeblog.txt"),
              (std::vector<std::string>{" moment   xmu =  20  su = 7.071068  pb= 0.5  pe= 0.1"}));
}

TEST(MOMENT, NoIntervalInTheBandGivesZero) {
    MomentCase c;
    int ierr = 4;
    float xmu = -1, su = -1;
    // Only the point at 0.5 lies within 0.8 to 0.2. An interval counts only with both ends in the
    // band, so neither is used and nothing is clipped to fit.
    MOMENT(kNoChannel, ierr, 0, c.n, c.n, 0.8f, 0.2f, xmu, su, c.p, c.x);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(xmu, 0.0f);
    EXPECT_EQ(su, 0.0f);
}

TEST(MOMENT, IntervalsOfNoWidthGiveZeroNotNaN) {
    const int n = 3;
    float p[n] = {0.5f, 0.5f, 0.5f};
    float x[n] = {1.0f, 2.0f, 3.0f};
    int ierr = 0;
    float xmu = -1, su = -1;
    // Every point is in the band, but the total width is 0, so weighting by width would divide
    // zero by zero.
    MOMENT(kNoChannel, ierr, 0, n, n, 0.9f, 0.1f, xmu, su, p, x);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(xmu, 0.0f);
    EXPECT_EQ(su, 0.0f);
}

TEST(MOMENT, PartOfTheCurveAgreesWithAHandSum) {
    const int n = 5;
    float p[n] = {0.99f, 0.8f, 0.5f, 0.2f, 0.01f};
    float x[n] = {1.0f, 2.0f, 4.0f, 8.0f, 16.0f};
    int ierr = 0;
    float xmu, su;
    MOMENT(kNoChannel, ierr, 0, n, n, 0.9f, 0.1f, xmu, su, p, x);
    // Intervals 0.8-0.5 and 0.5-0.2, weight 0.5 each; midpoints 3 and 6.
    EXPECT_FLOAT_EQ(xmu, 4.5f);
    // Each interval adds the mean squared deviation of its two ends, not that of its midpoint:
    // 3.25 and 6.25, which gives 0.5 * 3.25 + 0.5 * 6.25 = 4.75.
    const double var = 0.5 * ((2 - 4.5) * (2 - 4.5) + (4 - 4.5) * (4 - 4.5)) / 2 +
                       0.5 * ((4 - 4.5) * (4 - 4.5) + (8 - 4.5) * (8 - 4.5)) / 2;
    EXPECT_NEAR(su, std::sqrt(var), 1e-6);
}

// ---- ORDER, ORDER1 ----

TEST(ORDER, SortsAndCarries) {
    // Directions 0 and -1 ascend, 1 descends. Equal values need not keep their order: in 4, 4, 1,
    // 4 the 1 changes places with the first 4, so the carried positions become 3, 2, 1, 4.
    const struct {
        int idir;
        std::vector<float> v;
        std::vector<float> sorted;
        std::vector<int> carried;
    } cases[] = {
        {0, {3, 1, 2}, {1, 2, 3}, {2, 3, 1}},
        {1, {2, 5, 5}, {5, 5, 2}, {2, 3, 1}},   // the first 5 is taken first
        {-1, {4, 4, 1, 4}, {1, 4, 4, 4}, {3, 2, 1, 4}},
        {1, {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}, {5, 4, 3, 2, 1}},
    };
    for (const auto& c : cases) {
        std::vector<float> v = c.v;
        std::vector<int> k(v.size());
        // Starting from 1-based positions, k tells afterwards where each sorted value came from.
        for (size_t i = 0; i < k.size(); ++i) k[i] = static_cast<int>(i) + 1;
        int ierr = 9;
        const int nval = static_cast<int>(v.size()), carry = 1;
        ORDER(kNoChannel, kNoChannel, c.idir, carry, nval, v.data(), k.data(), ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_EQ(v, c.sorted);
        EXPECT_EQ(k, c.carried);
    }
}

TEST(ORDER, WithoutCarryTheIntegerVectorIsUntouched) {
    float v[3] = {3, 1, 2};
    int ierr = 0;
    // With the carry switch at 0 the integer vector may be null.
    ORDER1(kNoChannel, kNoChannel, 0, 0, 3, v, nullptr, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[2], 3.0f);
}

TEST(ORDER, NoValuesFailsInBothFiles) {
    NumericsScratch scratch;
    ASSERT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    ASSERT_TRUE(openChannel(kWarnChannel, NumericsFile::Warning, OpenMode::Append));
    float v[1] = {7};
    int k[1] = {1};
    int ierr = 0;
    ORDER(kLogChannel, kWarnChannel, 0, 1, 0, v, k, ierr);
    EXPECT_EQ(ierr, 1);
    ORDER1(kLogChannel, kWarnChannel, 0, 1, -3, v, k, ierr);
    EXPECT_EQ(ierr, 1);
    // A single value is valid: ierr is reset to 0, and the expected files hold no third block.
    ierr = 5;
    ORDER(kLogChannel, kWarnChannel, 0, 1, 1, v, k, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(v[0], 7.0f);
    closeAllChannels();
    const std::string stars = " " + std::string(60, '*');
    const std::vector<std::string> expected = {
        "", "", stars, " ERROR IN SUBROUTINE ORDER",  " ***** NVAL =     0", " INVALID NUMBER OF VALUES",
        "", "", stars, " ERROR IN SUBROUTINE ORDER1", " ***** NVAL =    -3", " INVALID NUMBER OF VALUES",
    };
    EXPECT_EQ(scratch.lines("zeblog.txt"), expected);
    EXPECT_EQ(scratch.lines("warn.txt"), expected);
}

// ---- MONO ----

TEST(MONO, StrictAndTolerantModes) {
    // Mode 0 wants both x and y to rise strictly; mode 1 also accepts equal values and drops of up
    // to 0.00001. A single pair passes.
    const struct {
        int itol;
        std::vector<float> x, y;
        int ierr;
    } cases[] = {
        {0, {1, 2, 3}, {1, 2, 3}, 0},
        {0, {1, 1, 3}, {1, 2, 3}, 1},         // two equal x
        {1, {1, 1, 3}, {1, 2, 3}, 0},
        {1, {1, 2, 3}, {1, 0.999f, 3}, 1},    // a drop of 0.001
        {1, {1, 0.999995f, 3}, {1, 2, 3}, 0}, // a drop within 0.00001
        {0, {1, 2, 3}, {3, 2, 1}, 1},
        {0, {5}, {5}, 0},
    };
    for (const auto& c : cases) {
        int ierr = 7, unused = 0;
        const int n = static_cast<int>(c.x.size());
        MONO(kNoChannel, kNoChannel, ierr, unused, c.itol, n, n, unused, unused, c.x.data(), c.y.data(), nullptr,
             nullptr);
        EXPECT_EQ(ierr, c.ierr) << c.itol << " " << c.x[1];
    }
}

TEST(MONO, FirstFailureIsWrittenToBothFiles) {
    NumericsScratch scratch;
    ASSERT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    ASSERT_TRUE(openChannel(kWarnChannel, NumericsFile::Warning, OpenMode::Append));
    // Pair 3 repeats x = 2 and pair 4 falls to 1, yet only pair 3 is reported.
    float x[4] = {1, 2, 2, 1};
    float y[4] = {1, 2, 3, 4};
    int ierr = 0, unused = 0;
    MONO(kLogChannel, kWarnChannel, ierr, unused, 0, 4, 4, unused, unused, x, y, nullptr, nullptr);
    EXPECT_EQ(ierr, 1);
    closeAllChannels();
    const std::vector<std::string> expected = {" *** error mono ***", "     paired values not monotonically increasing",
                                               "  x  2  y  3"};
    EXPECT_EQ(scratch.lines("zeblog.txt"), expected);
    EXPECT_EQ(scratch.lines("warn.txt"), expected);
}

}  // namespace
