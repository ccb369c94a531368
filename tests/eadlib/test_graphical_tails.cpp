// Tail extrapolation of standard errors, the fixed-intercept regression and
// the smoothing of a stage curve's limit.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BetaBand.h"
#include "NumericsFrame.h"
#include "NumericsScratch.h"
#include "TailSmoothing.h"

using namespace eadlib;

namespace {

int kNoChannel = 0;

// Standard error of the value x for a normal sample: sd·sqrt((z²/2 + 1)/n), with z the distance
// from the mean in standard deviations. At the mean it reduces to sd/sqrt(n), so sd 0.8 and n 16
// give 0.2.
float normalFormula(float x, float xm, float sd, float n) {
    const float z = (x - xm) / sd;
    return sd * std::sqrt((0.5f * z * z + 1.0f) / n);
}

TEST(MATCH, NormalFormulaReturnsTheRecordLength) {
    std::vector<float> p = {0.9f, 0.5f, 0.1f, 0.01f}, x = {2.0f, 2.5f, 3.0f, 3.4f};
    int ncurve = 4, ndim = 4, iflow = 0, nsamp = 25, ierr = 0;
    float xm = 2.6f, sd = 0.4f, nsu = 0, nrm = 0;
    for (int ipoint = 1; ipoint <= ncurve; ++ipoint) {
        float s = normalFormula(x[ipoint - 1], xm, sd, float(nsamp));
        MATCH(kNoChannel, ipoint, iflow, ncurve, nsamp, nsu, nrm, ierr, ndim, xm, sd, s, p.data(), x.data());
        EXPECT_NEAR(nrm, 25.0f, 1e-3f);
        EXPECT_EQ(nsu, nrm);
    }
}

TEST(MATCH, DensityFormulaAndItsFallback) {
    // Straight line p = 1 - x / 10: density 0.1.
    std::vector<float> x = {1, 3, 5, 7, 9}, p;
    for (float v : x) p.push_back(1.0f - v / 10.0f);
    // Point 3 (x = 5, p = 0.5) is also the mean. Its neighbours give the density (0.7 - 0.3) / (7
    // - 3) = 0.1, and z = 0 leaves nrm at sd² / s² = 4 / 0.25.
    int ncurve = 5, ndim = 5, iflow = 1, nsamp = 30, ierr = 0, ipoint = 3;
    float xm = 5, sd = 2, s = 0.5f, nsu = 0, nrm = 0;
    MATCH(kNoChannel, ipoint, iflow, ncurve, nsamp, nsu, nrm, ierr, ndim, xm, sd, s, p.data(), x.data());
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(nsu, 0.5f * 0.5f / (0.25f * 0.01f), 1e-2f);  // p(1-p)/(s^2 f^2) = 100
    EXPECT_NEAR(nrm, 16.0f, 1e-4f);                            // (1 + 0)·4 / 0.25

    // Too-close neighbours: the record length stands in.
    std::vector<float> flat = {1, 3, 3, 7, 9};
    // Point 3 now has the same x as point 2. The fallback does not count as an error: ierr stays 0
    // and nsu becomes nsamp, 30, instead of the 100 of the first call.
    MATCH(kNoChannel, ipoint, iflow, ncurve, nsamp, nsu, nrm, ierr, ndim, xm, sd, s, p.data(), flat.data());
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(nsu, 30.0f);
}

// With iflow 0 the errors come straight from the normal formula and comp repeats s exactly. s
// starts at -1, which no standard error can be, so a point left out would show.
TEST(UNNORM, NormalFormulaAtTheMean) {
    std::vector<float> p = {0.9f, 0.5f, 0.1f}, x = {1.0f, 2.0f, 3.0f}, s(3, -1.0f), zw(3), yw(3), comp(3);
    int ilog = 0, idebug = 0, iflow = 0, dir = -1, ib = 1, ie = 3, ncurve = 3, ierr = 0, ndim = 3;
    float xn = 16, xnrm = 16, xm = 2, sd = 0.8f, smatch = 0.2f, xmatch = 2;
    UNNORM(ilog, idebug, iflow, dir, xn, xnrm, ib, ie, ncurve, ierr, ndim, xm, sd, smatch, xmatch, p.data(),
           x.data(), s.data(), zw.data(), yw.data(), comp.data());
    EXPECT_NEAR(s[1], 0.8f / 4.0f, 1e-6f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(s[i], normalFormula(x[i], xm, sd, xn), 1e-6f);
        EXPECT_EQ(comp[i], s[i]);
    }
}

TEST(UNNORM, RegressionPassesThroughTheMatchPoint) {
    // Points 1..3 of a curve extrapolated from the band end at point 4.
    std::vector<float> x = {1.0f, 1.5f, 2.5f, 3.0f, 4.0f, 5.5f}, p = {0.95f, 0.9f, 0.7f, 0.5f, 0.3f, 0.1f};
    std::vector<float> s(6, 0.0f), zw(6), yw(6), comp(6);
    int idebug = 0, iflow = 1, dir = -1, ib = 1, ie = 3, ncurve = 6, ierr = 0, ndim = 6;
    float xn = 20, xnrm = 20, xm = 3, sd = 1.2f, smatch = 0.3f, xmatch = 3.0f;
    UNNORM(kNoChannel, idebug, iflow, dir, xn, xnrm, ib, ie, ncurve, ierr, ndim, xm, sd, smatch, xmatch, p.data(),
           x.data(), s.data(), zw.data(), yw.data(), comp.data());
    ASSERT_EQ(ierr, 0);
    // The line through (xmatch, smatch): the same slope between any two points.
    const float b = (s[0] - smatch) / (x[0] - xmatch);
    // Point 1 meets this by construction, since b was taken from it; points 2 and 3 carry the
    // check. Only points ib to ie, 1 to 3, are compared.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(s[i], (x[i] - xmatch) * b + smatch, 1e-5f);
    // A point at xmatch itself gets smatch.
    std::vector<float> x2 = x;
    // Point 3 moves onto xmatch, where x - xmatch is 0 and the slope no longer matters. Point 4
    // moves to 3.5 so that the values stay strictly rising and point 3 keeps distinct neighbours.
    x2[2] = 3.0f;
    x2[3] = 3.5f;
    ie = 3;
    UNNORM(kNoChannel, idebug, iflow, dir, xn, xnrm, ib, ie, ncurve, ierr, ndim, xm, sd, smatch, xmatch, p.data(),
           x2.data(), s.data(), zw.data(), yw.data(), comp.data());
    EXPECT_NEAR(s[2], smatch, 1e-6f);
}

TEST(UNNORM, PointsWithoutADensityStayOutOfTheRegression) {
    // Points 3 and 4 hold equal values: neither has a density.
    std::vector<float> x = {1.0f, 1.5f, 2.5f, 2.5f, 3.0f, 4.0f, 5.0f};
    std::vector<float> p = {0.95f, 0.9f, 0.8f, 0.6f, 0.4f, 0.2f, 0.1f};
    std::vector<float> s(7, 0.0f), comp(7);
    std::vector<float> zw(7, 1.0e6f), yw(7, 1.0e6f);  // stale pairs from an earlier use
    int idebug = 0, iflow = 1, dir = -1, ib = 1, ie = 5, ncurve = 7, ierr = 0, ndim = 7;
    float xn = 20, xnrm = 20, xm = 3, sd = 1.2f, smatch = 0.3f, xmatch = 4.0f;
    UNNORM(kNoChannel, idebug, iflow, dir, xn, xnrm, ib, ie, ncurve, ierr, ndim, xm, sd, smatch, xmatch, p.data(),
           x.data(), s.data(), zw.data(), yw.data(), comp.data());
    ASSERT_EQ(ierr, 0);
    // A comp of 0 marks a point without a density. If such a point still entered the fit, its
    // leftover zw and yw of one million would swamp the other pairs and turn the slope.
    EXPECT_EQ(comp[2], 0.0f);
    EXPECT_EQ(comp[3], 0.0f);
    // The fit over the points with a density only.
    double sxy = 0, sxx = 0;
    // Points 1, 2 and 5, counted here from 0. The slope is the least-squares one through the fixed
    // point (xmatch, smatch): the sum of z·(comp - smatch) over the sum of z².
    for (int i : {0, 1, 4}) {
        EXPECT_GT(comp[i], 0.0f) << i;
        const double z = x[i] - xmatch;
        sxy += z * (comp[i] - smatch);
        sxx += z * z;
    }
    const double b = sxy / sxx;
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(s[i], (x[i] - xmatch) * b + smatch, 1e-5) << i;
}

TEST(AREGR, FixedInterceptFit) {
    // The intercept a is held and only b is fitted. Exact line: b = (1·2 + 2·4) / (1 + 4) = 2.
    // With every x at zero there is nothing to divide by and b is 0; the residuals 0 and 2 then
    // give se = sqrt(4 / 2) and r2 = 1 - 4 / 2 = -1, negative because the held line fits worse
    // than the mean. Without spread in y an exact fit counts as r2 = 1.
    const struct {
        const char* name;
        std::vector<float> x, y;
        float a;
        float b, r2, se;
    } cases[] = {
        {"exact line", {1, 2}, {3, 5}, 1.0f, 2.0f, 1.0f, 0.0f},
        {"every x at zero", {0, 0}, {1, 3}, 1.0f, 0.0f, -1.0f, std::sqrt(2.0f)},
        {"constant y on the line", {1, 2}, {2, 2}, 2.0f, 0.0f, 1.0f, 0.0f},
        {"one pair", {2}, {7}, 1.0f, 3.0f, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        std::vector<float> x = c.x, y = c.y;
        int n = static_cast<int>(x.size()), ndim = n, idebug = 0;
        float a = c.a, b = -1, r2 = -1, se = -1;
        AREGR(kNoChannel, idebug, n, ndim, a, b, r2, se, x.data(), y.data());
        EXPECT_NEAR(b, c.b, 1e-6f) << c.name;
        EXPECT_NEAR(r2, c.r2, 1e-6f) << c.name;
        EXPECT_NEAR(se, c.se, 1e-6f) << c.name;
    }
    // No pairs at all: x0 and y0 only provide addresses. b must be 0, while r2 and se need only be
    // finite, which rules out a division by zero.
    int n = 0, ndim = 1, idebug = 0;
    float a = 1, b = -1, r2 = -1, se = -1, x0 = 0, y0 = 0;
    AREGR(kNoChannel, idebug, n, ndim, a, b, r2, se, &x0, &y0);
    EXPECT_EQ(b, 0.0f);
    EXPECT_TRUE(std::isfinite(r2) && std::isfinite(se));
}

TEST(AREGR, TraceLines) {
    NumericsScratch scratch;
    ASSERT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    std::vector<float> x = {1, 2}, y = {3, 5};
    int n = 2, ndim = 2, idebug = 2;
    float a = 1, b, r2, se;
    AREGR(kLogChannel, idebug, n, ndim, a, b, r2, se, x.data(), y.data());
    closeAllChannels();
    const std::string log = scratch.read("zeblog.txt");
    EXPECT_NE(log.find(" aregr - regression results\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" aregr r-squared  1\n"), std::string::npos) << log;
}

TEST(PROBSTAGESMOOTH, RepairsADecreasingLimit) {
    NumericsScratch scratch;
    ASSERT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    // The unsmoothed limits x + xk·s are 10, 12, 11.5 and 13. The second exceeds the third, so it
    // is lowered to just under it: 11.5 - 0.001 = 11.499.
    std::vector<float> p = {0.9f, 0.5f, 0.1f, 0.01f}, x = {9, 11, 11, 12}, s = {1, 1, 0.5f, 1}, limit(4, -7);
    int idebug = 0, flag = 1, n = 4, ndim = 4;
    float xk = 1;
    PROBSTAGESMOOTH(kLogChannel, idebug, flag, xk, n, ndim, p.data(), x.data(), s.data(), limit.data());
    const float expected[] = {10.0f, 11.499f, 11.5f, 13.0f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(limit[i], expected[i], 1e-5f) << i;
    closeAllChannels();
    const auto lines = scratch.lines("zeblog.txt");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[1], "Subroutine probStageSmooth, smooth stage-prob.");
    EXPECT_EQ(lines[2], "          i           prob   Stage Median Conf Lim UnAdj   Conf Lim Adj   Std Dev Orig"
                        "    Std Dev Adj");
    // The row of point 2 keeps both limits, 12 before and 11.499 after smoothing; its last figure
    // equals their difference, -0.501.
    EXPECT_EQ(lines[5], "          2      0.5000000       11.00000       12.00000       11.49900        1.00000"
                        "       -0.50100");
}

TEST(PROBSTAGESMOOTH, FlagZeroAndSilentTrace) {
    NumericsScratch scratch;
    ASSERT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    std::vector<float> p = {0.9f, 0.5f}, x = {9, 11}, s = {1, 1}, limit(2, -7);
    int idebug = 0, flag = 0, n = 2, ndim = 2;
    float xk = 1;
    PROBSTAGESMOOTH(kLogChannel, idebug, flag, xk, n, ndim, p.data(), x.data(), s.data(), limit.data());
    EXPECT_EQ(limit[0], -7.0f);
    // With flag 0 the limits keep their preset -7. Now they are computed, 9 + 1·1 = 10, but idebug
    // -1 silences the trace, so the log is empty after both calls.
    flag = 1;
    idebug = -1;
    PROBSTAGESMOOTH(kLogChannel, idebug, flag, xk, n, ndim, p.data(), x.data(), s.data(), limit.data());
    EXPECT_EQ(limit[0], 10.0f);
    closeAllChannels();
    EXPECT_EQ(scratch.read("zeblog.txt"), "");
}

}  // namespace
