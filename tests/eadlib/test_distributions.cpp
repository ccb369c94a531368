#include <gtest/gtest.h>

#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/distributions/triangular.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <cmath>
#include <string>
#include <vector>

#include "NumericsFrame.h"
#include "NumericsScratch.h"
#include "Distributions.h"

using namespace eadlib;

namespace {

const int kNoChannel = 0;

// Collects the console messages of the incomplete-gamma routines.
struct PauseRecorder {
    std::vector<std::string> messages;
    PauseRecorder() {
        setConsoleMessageHandler([this](std::string_view m) { messages.emplace_back(m); });
    }
    ~PauseRecorder() { setConsoleMessageHandler({}); }
};

// ---- SNDISI, SNDIST ----

TEST(SNDISI, TellingValues) {
    const struct {
        float p;
        float z;
        float tolerance;
    } cases[] = {
        {0.5f, 0.0f, 0.0f},        {0.01f, 2.3263f, 6e-5f}, {0.99f, -2.3263f, 6e-5f}, {0.00001f, 4.2649f, 6e-5f},
        // 0.99999 as a 32-bit float is 0.99998999, 1.0014e-5 below 1: its deviate is -4.2646.
        {0.99999f, -4.2649f, 4e-4f}, {0.1f, 1.2816f, 6e-5f}, {0.002f, 2.8782f, 6e-5f}, {0.9f, -1.2816f, 6e-5f},
    };
    for (const auto& c : cases) {
        int ierr = 7;
        EXPECT_NEAR(SNDISI(kNoChannel, c.p, ierr), c.z, c.tolerance) << "p = " << c.p;
        EXPECT_EQ(ierr, 0);
    }
    int ierr = 0;
    EXPECT_FALSE(std::signbit(SNDISI(kNoChannel, 0.5f, ierr))) << "0.5 gives +0, printed without a sign";
}

TEST(SNDISI, AgreesWithTheNormalQuantileOverAllThreeRuns) {
    const boost::math::normal normal;
    // 0.1 and 0.9 lie in the first run, 0.001 and 0.999 in the second, 1e-5 in the third.
    for (double p : {1e-7, 1e-6, 1e-5, 0.00124, 0.00125, 0.00126, 0.001, 0.01, 0.05, 0.099, 0.1, 0.101, 0.3, 0.5,
                     0.7, 0.9, 0.95, 0.999, 0.99999, 0.9999999}) {
        const float pf = static_cast<float>(p);
        int ierr = 0;
        const double expected = boost::math::quantile(boost::math::complement(normal, static_cast<double>(pf)));
        EXPECT_NEAR(SNDISI(kNoChannel, pf, ierr), expected, 2e-6 * std::max(1.0, std::fabs(expected))) << p;
    }
}

TEST(SNDISI, ProbabilityOutsideTheOpenIntervalFails) {
    NumericsScratch scratch;
    ASSERT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    for (float p : {0.0f, 1.0f, -0.5f, 1.5f, std::nanf("")}) {
        int ierr = 0;
        EXPECT_EQ(SNDISI(kLogChannel, p, ierr), -901.0f) << p;
        EXPECT_EQ(ierr, 1);
    }
    closeChannel(kLogChannel);
    const auto lines = scratch.lines("zeblog.txt");
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], " " + std::string(60, '*'));
    EXPECT_EQ(lines[3], " ERROR IN FUNCTION SNDISI");
    EXPECT_EQ(lines[4], " INPUT PROBABABILITY OUTSIDE RANGE (0,1)");
    EXPECT_EQ(lines[5], " ***** P =    0.00000000000    ");
    EXPECT_EQ(lines[6], "***** X = ,  -1.00000000000    ");
}

TEST(SNDIST, TellingValuesAndNormalTail) {
    // The seven-digit constants put the approximation 1.8e-7 below 0.5 at 0.
    EXPECT_NEAR(SNDIST(0.0f), 0.5f, 2e-7);
    const boost::math::normal normal;
    for (float x = -6.0f; x <= 6.0f; x += 0.25f) {
        const double expected = boost::math::cdf(boost::math::complement(normal, static_cast<double>(x)));
        EXPECT_NEAR(SNDIST(x), expected, 2e-7) << x;
    }
}

TEST(SNDIST, InvertsSNDISI) {
    for (float p : {0.0001f, 0.002f, 0.01f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 0.99f, 0.999f}) {
        int ierr = 0;
        const float z = SNDISI(kNoChannel, p, ierr);
        EXPECT_NEAR(SNDIST(z), p, 2e-7) << p;
    }
}

// ---- TDIST, TPROX ----

TEST(TDIST, TellingValues) {
    int ierr = 9;
    EXPECT_EQ(TDIST(kNoChannel, 5, 0.0f, ierr), 0.5f);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(TDIST(kNoChannel, 1, 1.0f, ierr), 0.25f, 1e-7);   // Cauchy tail
    EXPECT_NEAR(TDIST(kNoChannel, 1, -1.0f, ierr), 0.75f, 1e-7);
    EXPECT_NEAR(TDIST(kNoChannel, 2, 2.0f, ierr), 0.5 - 1.0 / std::sqrt(6.0) * 1.0, 1e-7);  // 1/2 - t/(2 sqrt(2 + t^2))
}

TEST(TDIST, AgreesWithStudentsT) {
    for (int ndf : {1, 2, 3, 4, 5, 7, 10, 15, 30, 31, 100, 101}) {
        const boost::math::students_t dist(ndf);
        for (float t : {-6.0f, -2.5f, -1.0f, -0.1f, 0.3f, 1.0f, 1.7f, 2.228f, 4.0f, 12.0f}) {
            int ierr = 0;
            const double expected = boost::math::cdf(boost::math::complement(dist, static_cast<double>(t)));
            EXPECT_NEAR(TDIST(kNoChannel, ndf, t, ierr), expected, 1e-6) << ndf << " " << t;
        }
    }
}

TEST(TDIST, NoDegreesOfFreedomFails) {
    NumericsScratch scratch;
    ASSERT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    int ierr = 0;
    EXPECT_EQ(TDIST(kLogChannel, 0, 1.0f, ierr), 0.5f);
    EXPECT_EQ(ierr, 1);
    closeChannel(kLogChannel);
    EXPECT_EQ(scratch.lines("zeblog.txt"),
              (std::vector<std::string>{"", " " + std::string(60, '*'), "ERROR IN SUBROUTINE TDIST",
                                        " ***** NDF =     0", " INVALID DEGREES OF FREEDOM"}));
}

TEST(TPROX, PublishedApproximation) {
    const float k = 2.054f, en = 30.0f, en2 = 58.0f;
    for (float zc : {1.645f, -1.645f, 0.0f}) {
        const double a = 1.0 - zc * zc / en2;
        const double b = double(k) * k - zc * zc / en;
        const double expected = (k + (zc < 0 ? -1.0 : 1.0) * std::sqrt(double(k) * k - a * b)) / a;
        EXPECT_NEAR(TPROX(k, en, en2, zc), expected, 1e-5) << zc;
    }
}

TEST(TPROX, DeviateIsCappedAtFour) {
    const float k = 1.5f, en = 20.0f, en2 = 38.0f;
    EXPECT_EQ(TPROX(k, en, en2, 5.0f), TPROX(k, en, en2, 4.0f));
    EXPECT_EQ(TPROX(k, en, en2, -7.0f), TPROX(k, en, en2, -4.0f));
}

TEST(TPROX, NegativeDiscriminantGivesTheFactorItself) {
    // k = 0, a > 0: d = a z^2/en... positive; choose a < 0 (short record) to make d negative.
    const float k = 0.1f, en = 2.0f, en2 = 2.0f, zc = 3.0f;
    EXPECT_EQ(TPROX(k, en, en2, zc), k);
}

// ---- UNIFRM, TRIANG ----

TEST(UNIFRM, CentredOnTheValue) {
    float y[3] = {10.0f, 0.0f, -4.0f};
    float w[3] = {2.0f, 1.0f, 0.0f};
    float out[3];
    const int n = 3;
    const struct {
        float p;
        float expected[3];
    } cases[] = {{0.5f, {10.0f, 0.0f, -4.0f}}, {0.0f, {11.0f, 0.5f, -4.0f}}, {1.0f, {9.0f, -0.5f, -4.0f}}};
    for (const auto& c : cases) {
        UNIFRM(n, n, c.p, y, w, out);
        for (int i = 0; i < n; ++i) EXPECT_FLOAT_EQ(out[i], c.expected[i]) << c.p;
    }
}

TEST(TRIANG, AgreesWithTheTriangularQuantile) {
    const int n = 3;
    float y[n] = {10.0f, 5.0f, 0.0f};
    float a[n] = {2.0f, 0.0f, 3.0f};
    float b[n] = {4.0f, 1.0f, 0.0f};
    float w[n], split[n], out[n];
    for (int i = 0; i < n; ++i) {
        w[i] = a[i] + b[i];
        split[i] = a[i] / w[i];
    }
    for (float p : {0.001f, 0.1f, 0.3f, 0.5f, 0.6667f, 0.9f, 0.999f}) {
        TRIANG(n, n, p, y, a, b, w, split, out);
        for (int i = 0; i < n; ++i) {
            const boost::math::triangular_distribution<double> dist(y[i] - a[i], y[i], y[i] + b[i]);
            EXPECT_NEAR(out[i], boost::math::quantile(dist, 1.0 - p), 2e-5) << p << " " << i;
        }
    }
}

TEST(TRIANG, EdgeCases) {
    const int n = 2;
    float y[n] = {3.0f, 10.0f};
    float a[n] = {0.00005f, 1.0f};
    float b[n] = {0.00005f, 3.0f};
    float w[n] = {0.0001f, 4.0f};
    float split[n] = {0.5f, 0.25f};
    float out[n];
    for (float p : {0.0f, 0.3f, 1.0f}) {
        TRIANG(n, n, p, y, a, b, w, split, out);
        EXPECT_EQ(out[0], 3.0f) << "a width of 0.0001 or less gives the mode";
    }
    const float atSplit = 0.75f;  // q = 0.25 = split
    TRIANG(n, n, atSplit, y, a, b, w, split, out);
    EXPECT_FLOAT_EQ(out[1], 10.0f);
    const float p0 = 0.0f;  // q = 1: upper bound
    TRIANG(n, n, p0, y, a, b, w, split, out);
    EXPECT_FLOAT_EQ(out[1], 13.0f);
}

// ---- GAMMLN, GAMMP ----

TEST(GAMMLN, AgreesWithLogGamma) {
    EXPECT_NEAR(GAMMLN(1.0f), 0.0f, 1e-6);
    EXPECT_NEAR(GAMMLN(2.0f), 0.0f, 1e-6);
    for (float x : {0.1f, 0.5f, 1.5f, 3.0f, 7.25f, 20.0f, 50.5f, 171.0f, 1000.0f}) {
        const double expected = boost::math::lgamma(static_cast<double>(x));
        EXPECT_NEAR(GAMMLN(x), expected, 2e-6 * std::max(1.0, std::fabs(expected))) << x;
    }
}

TEST(GAMMP, AgreesWithTheRegularizedIncompleteGamma) {
    PauseRecorder pauses;
    for (float a : {0.5f, 1.0f, 2.5f, 7.0f, 15.0f, 49.5f}) {
        for (float x : {0.0f, 0.01f, 0.5f, 1.0f, 3.0f, 6.9f, 8.1f, 14.0f, 30.0f, 60.0f}) {
            const double expected = boost::math::gamma_p(static_cast<double>(a), static_cast<double>(x));
            EXPECT_NEAR(GAMMP(a, x), expected, 2e-6) << a << " " << x;
        }
    }
    EXPECT_TRUE(pauses.messages.empty());
}

TEST(GAMMP, SeriesAndFractionAreComplementary) {
    float gamser = 0, gammcf = 0, gln1 = 0, gln2 = 0;
    const float a = 4.0f, x = 4.5f;
    GSER(gamser, a, x, gln1);
    GCF(gammcf, a, x, gln2);
    EXPECT_NEAR(gamser + gammcf, 1.0f, 1e-6);
    EXPECT_NEAR(gln1, std::log(6.0), 1e-6);
    EXPECT_EQ(gln1, gln2);
}

TEST(GAMMP, BadInputAndExhaustedIterationsPauseAndGoOn) {
    PauseRecorder pauses;
    float result = 0, gln = 0;
    GAMMP(2.0f, -1.0f);
    GSER(result, 2.0f, -1.0f, gln);
    EXPECT_EQ(result, 0.0f);
    GSER(result, 10000.0f, 9990.0f, gln);    // the series needs far more than 100 terms
    EXPECT_GT(result, 0.0f);
    GCF(result, 10000.0f, 10010.0f, gln);    // so does the fraction
    EXPECT_EQ(pauses.messages,
              (std::vector<std::string>{"bad arguments in gammp", "x < 0 in gser", "x < 0 in gser",
                                        "a too large, ITMAX too small in gser",
                                        "a too large, ITMAX too small in gcf"}));
}

// ---- BETAI, BETACF ----

TEST(BETAI, AgreesWithTheRegularizedIncompleteBeta) {
    for (float a : {0.5f, 1.0f, 2.0f, 5.0f, 12.5f, 30.0f}) {
        for (float b : {0.5f, 1.0f, 3.0f, 9.0f, 40.0f}) {
            for (float x : {0.0f, 0.001f, 0.05f, 0.2f, 0.5f, 0.77f, 0.95f, 0.999f, 1.0f}) {
                int ierr = 5;
                const double expected =
                    boost::math::ibeta(static_cast<double>(a), static_cast<double>(b), static_cast<double>(x));
                EXPECT_NEAR(BETAI(kNoChannel, a, b, x, ierr), expected, 2e-6) << a << " " << b << " " << x;
                EXPECT_EQ(ierr, 0);
            }
        }
    }
}

TEST(BETAI, EndsOfTheInterval) {
    int ierr = 0;
    EXPECT_EQ(BETAI(kNoChannel, 3.0f, 4.0f, 0.0f, ierr), 0.0f);
    EXPECT_EQ(BETAI(kNoChannel, 3.0f, 4.0f, 1.0f, ierr), 1.0f);
    EXPECT_EQ(ierr, 0);
}

TEST(BETAI, UpperLimitOutsideZeroToOneFails) {
    NumericsScratch scratch;
    ASSERT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    int ierr = 0;
    BETAI(kLogChannel, 2.0f, 3.0f, 1.5f, ierr);
    EXPECT_EQ(ierr, 1);
    ierr = 0;
    BETAI(kLogChannel, 2.0f, 3.0f, -0.1f, ierr);
    EXPECT_EQ(ierr, 1);
    ierr = 0;
    BETAI(kLogChannel, 2.0f, 3.0f, std::nanf(""), ierr);
    EXPECT_EQ(ierr, 1) << "not a number is outside 0 to 1 too";
    closeChannel(kLogChannel);
    const auto lines = scratch.lines("zeblog.txt");
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], " *** function betai fatal error ");
    EXPECT_EQ(lines[1], "     upper limit for integration outside bounds ");
    EXPECT_EQ(lines[2], "     zero to one ");
    EXPECT_EQ(lines[3], "     constants a,b  2 3  upper limit x  1.5");
}

TEST(BETAI, ContinuedFractionWithoutConvergenceFails) {
    NumericsScratch scratch;
    ASSERT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    int ierr = 0;
    BETAI(kLogChannel, 1.0e6f, 1.0e6f, 0.4999f, ierr);
    EXPECT_EQ(ierr, 1);
    closeChannel(kLogChannel);
    EXPECT_EQ(scratch.lines("zeblog.txt"),
              (std::vector<std::string>{" betacf error - no convergence ",
                                        " betacf error - continue fraction calculation",
                                        " *** error betai  calling betacf ***"}));
}

TEST(BETACF, SetsTheFlagToZeroOnEntry) {
    int ierr = 1;
    const float cf = BETACF(kNoChannel, ierr, 2.0f, 3.0f, 0.2f);
    EXPECT_EQ(ierr, 0);
    // I_x(a,b) = x^a (1-x)^b / (a B(a,b)) * cf
    const double front = std::pow(0.2, 2.0) * std::pow(0.8, 3.0) / (2.0 * boost::math::beta(2.0, 3.0));
    EXPECT_NEAR(front * cf, boost::math::ibeta(2.0, 3.0, 0.2), 1e-6);
}

}  // namespace
