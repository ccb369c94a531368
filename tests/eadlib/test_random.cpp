/*
 * Checks eadlib's single-precision random deviates and numeric helpers against values worked out
 * here. RNUNIF keeps its place in the sequence in the caller's seed, which it updates, so two
 * equal seeds can be stepped side by side and compared after each draw. PNORM draws through the
 * same kind of seed, so its pairs can be replayed with RNUNIF alone. GPEAR is compared with SNDIST
 * at hand-computed arguments, and ROUND with literal results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "RandomDeviates.h"
#include "Distributions.h"

using namespace eadlib;

namespace {

const int kNoChannel = 0;

// The generator computed independently in 64-bit arithmetic.
std::int64_t nextSeed(std::int64_t seed) { return (seed * 65539) % 2147483648LL; }

TEST(RNUNIF, SequenceFromSeedZero) {
    // 1331124727 * 65539 modulo 2^31, and on.
    const std::int64_t seeds[] = {1207766501, 1708927407, 1531149581, 249001767, 598566261, 1350381663};
    int iseed = 0;
    for (std::int64_t expected : seeds) {
        const float u = RNUNIF(iseed);
        EXPECT_EQ(iseed, expected);
        EXPECT_EQ(u, static_cast<float>(expected) * 4.656613e-10f);
    }
    EXPECT_NEAR(static_cast<float>(seeds[0]) * 4.656613e-10f, 0.5624101, 1e-7);
}

TEST(RNUNIF, NegativeSeedStartsLikeZero) {
    int zero = 0, negative = -12345;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(RNUNIF(zero), RNUNIF(negative));
    EXPECT_EQ(zero, negative);
}

TEST(RNUNIF, StaysInTheUnitIntervalAndMatchesTheModulus) {
    int iseed = 987654321;
    std::int64_t reference = iseed;
    for (int i = 0; i < 100000; ++i) {
        const float u = RNUNIF(iseed);
        reference = nextSeed(reference);
        ASSERT_EQ(iseed, reference);
        // Zero cannot occur: an odd multiplier modulo 2^31 never takes a nonzero seed to 0.
        ASSERT_GT(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        ASSERT_GE(iseed, 1);
    }
}

TEST(RNUNIF, SeedsNearTheModulusReturnOne) {
    // As a float, 2^31 - 1 rounds up to 2^31, so the scaled result is exactly 1; the interval is
    // therefore closed at its upper end.
    int iseed = 1670272341;  // its successor is 2^31 - 1
    EXPECT_EQ(RNUNIF(iseed), 1.0f);
    EXPECT_EQ(iseed, 2147483647);
}

TEST(RNUNIF, WindowProgramScalingAgreesToSinglePrecision) {
    int a = 42, b = 42;
    for (int i = 0; i < 10000; ++i) {
        const float u = RNUNIF(a);
        setUniformScaling(UniformScaling::DivideBy2147483647);
        const float v = RNUNIF(b);
        // The scaling outlasts the call, so it is put back before the next RNUNIF(a), and before
        // the assertions, which leave the test when they fail.
        setUniformScaling(UniformScaling::TimesTwoToMinus31);
        ASSERT_EQ(a, b);
        ASSERT_LE(std::fabs(u - v), 1.2e-7f * u);
    }
}

TEST(PNORM, PolarMethodFromTheSameSeed) {
    int iseed = 2024, reference = 2024;
    for (int k = 0; k < 200; ++k) {
        // A nonzero start shows that PNORM itself sets ierr to 0.
        int ierr = 5;
        float x1, x2;
        PNORM(kNoChannel, ierr, iseed, x1, x2);
        ASSERT_EQ(ierr, 0);
        // Independent replay: two draws per round until s < 1.
        float w1, w2, s;
        do {
            w1 = 2.0f * RNUNIF(reference) - 1.0f;
            w2 = 2.0f * RNUNIF(reference) - 1.0f;
            s = w1 * w1 + w2 * w2;
        } while (s >= 1.0f);
        const double f = std::sqrt(-2.0 * std::log(double(s)) / s);
        // The tolerance is absolute for deviates up to 1 in size and relative beyond that.
        ASSERT_NEAR(x1, w1 * f, 1e-5 * std::max(1.0, std::fabs(w1 * f)));
        ASSERT_NEAR(x2, w2 * f, 1e-5 * std::max(1.0, std::fabs(w2 * f)));
        ASSERT_EQ(iseed, reference) << "seed advanced by an even number of draws";
    }
}

TEST(PNORM, DeviatesAreStandardNormal) {
    int iseed = 0, ierr = 0;
    double sum = 0, sumSq = 0;
    int beyond196 = 0;
    const int pairs = 50000;
    for (int k = 0; k < pairs; ++k) {
        float x1, x2;
        PNORM(kNoChannel, ierr, iseed, x1, x2);
        for (float x : {x1, x2}) {
            sum += x;
            sumSq += double(x) * x;
            beyond196 += std::fabs(x) > 1.96f;
        }
    }
    // With 100000 deviates the standard errors are about 0.0032 for the mean, 0.0045 for the mean
    // square and 0.0007 for the tail share, so each tolerance is more than four of them wide.
    const double n = 2.0 * pairs;
    EXPECT_NEAR(sum / n, 0.0, 0.015);
    EXPECT_NEAR(sumSq / n, 1.0, 0.02);
    EXPECT_NEAR(beyond196 / n, 0.05, 0.004);
}

TEST(PNORM, ZeroComponentGivesZeroDeviate) {
    int iseed = 1073741824;  // 2^30 is its own successor: every draw is 0.5
    int ierr = 0;
    // Both components are 2 * 0.5 - 1 = 0, so s is 0 and log(s) / s has no finite value. The
    // sevens show that both outputs are written.
    float x1 = 7, x2 = 7;
    PNORM(kNoChannel, ierr, iseed, x1, x2);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(x1, 0.0f);
    EXPECT_EQ(x2, 0.0f);
}

// ---- GPEAR ----

struct GpearCase {
    static constexpr int ntab = 3;
    float chival[ntab] = {0.1f, 0.5f, 0.9f};  // abscissas: confidence limits
    float chiprb[ntab] = {4.0f, 9.0f, 16.0f}; // ordinates: the value v
    static constexpr int n = 3;
    float values[n] = {90.0f, 100.0f, 125.0f};
    float prob[n] = {};
    // The bounds on the mean lie 3.1 spreads either side of it: 84.5 and 115.5 with the defaults.
    void run(float z, float xread, float mean = 100.0f, float spread = 5.0f, float scale = 30.0f) {
        const float lower = mean - 3.1f * spread, upper = mean + 3.1f * spread;
        GPEAR(n, ntab, ntab, ntab, z, xread, mean, spread, scale, lower, upper, chiprb, chival, values, prob);
    }
};

TEST(GPEAR, MeanFromTheDeviateAndSpreadFromTheTable) {
    GpearCase c;
    c.run(0.0f, 0.5f);  // m = 100, v = 9, sd = 30/3 = 10
    EXPECT_NEAR(c.prob[0], SNDIST(-1.0f), 1e-7);
    EXPECT_NEAR(c.prob[1], 0.5f, 2e-7);
    EXPECT_NEAR(c.prob[2], SNDIST(2.5f), 1e-7);

    // 0.3 is halfway between abscissas 0.1 and 0.5, so v is halfway between 4 and 9.
    c.run(1.0f, 0.3f);  // m = 105, v = 6.5
    const float sd = 30.0f / std::sqrt(6.5f);
    EXPECT_NEAR(c.prob[1], SNDIST((100.0f - 105.0f) / sd), 1e-7);
}

TEST(GPEAR, MeanSticksAtItsBoundsAndTheTableEndsHold) {
    GpearCase c;
    // Unbounded, the mean would be 100 + 10 * 5 = 150; the standard deviation is 30 / sqrt(16) =
    // 7.5.
    c.run(10.0f, 2.0f);  // m = 115.5 (upper bound), v = 16 beyond the table
    EXPECT_NEAR(c.prob[1], SNDIST((100.0f - 115.5f) / 7.5f), 1e-7);
    c.run(-10.0f, -1.0f);  // m = 84.5, v = 4
    EXPECT_NEAR(c.prob[1], SNDIST((100.0f - 84.5f) / 15.0f), 1e-7);
}

// ---- ROUND ----

TEST(ROUND, SignificantDigits) {
    // A digit count of 0 or less leaves the value alone. Below 1 the count acts as decimal places,
    // so 0.0456 with 2 gives 0.05 and 1e-20 gives 0.
    const struct {
        int ndig;
        float x;
        float expected;
    } cases[] = {
        {2, 456.0f, 460.0f},       {3, -1234.5f, -1230.0f}, {0, 3.14159f, 3.14159f}, {-1, 3.14159f, 3.14159f},
        {2, 0.5f, 0.5f},           {2, 0.0456f, 0.05f},     {2, 0.0f, 0.0f},         {1, 95.0f, 100.0f},
        {2, 1000.0f, 1000.0f},     {4, 123456.0f, 123500.0f}, {2, 1.0e20f, 1.0e20f}, {2, 1.0e-20f, 0.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(ROUND(c.ndig, c.x), c.expected) << c.ndig << " " << c.x;
}

// 3.0e38 is close to the largest float, about 3.4e38, so scaling it up by even ten in single
// precision would give infinity.
TEST(ROUND, HugeAndNonFiniteValuesDoNotOverflow) {
    EXPECT_FLOAT_EQ(ROUND(2, 3.0e38f), 3.0e38f);
    EXPECT_TRUE(std::isinf(ROUND(2, INFINITY)));
    EXPECT_TRUE(std::isnan(ROUND(2, NAN)));
}

}  // namespace
