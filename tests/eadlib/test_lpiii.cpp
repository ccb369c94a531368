// Log-Pearson type III curves: the frequency-factor table, the look-up, the
// curve and its confidence limits, against the published telling values and
// against an independent Pearson type III quantile.
#include <boost/math/distributions/gamma.hpp>
#include <boost/math/distributions/normal.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "FrequencyFactors.h"
#include "LogPearson3.h"
#include "NumericsFrame.h"
#include "NumericsScratch.h"
#include "Distributions.h"

namespace {

// Exact Pearson type III frequency factor (mean 0, standard deviation 1,
// skew g) exceeded with probability p, from the gamma distribution.
double exactFactor(double p, double g) {
    namespace bm = boost::math;
    // As the skew nears zero the gamma shape 4 / g^2 grows without bound, so the normal quantile,
    // which is the limit, takes over here.
    if (std::fabs(g) < 1e-9) return bm::quantile(bm::complement(bm::normal(), p));
    // The gamma form below holds for positive skew only. A negative skew turns the distribution
    // round, so the factor exceeded with probability p becomes minus the one exceeded with 1 - p.
    if (g < 0) return -exactFactor(1.0 - p, -g);
    // A gamma variable of this shape has mean 4 / g^2 and standard deviation 2 / g, so the return
    // line only standardises its quantile. For g = 2 and p = 0.01 the shape is 1, the quantile is
    // ln 100 = 4.60517 and the factor is -1 + 4.60517 = 3.60517, the table's own entry.
    const double shape = 4.0 / (g * g);
    return -2.0 / g + g / 2.0 * bm::quantile(bm::complement(bm::gamma_distribution<>(shape, 1.0), p));
}

// Takes an exceedance probability, so small values give positive deviates: 0.01 gives 2.326 and
// 0.99 gives -2.326.
double exactDeviate(double p) {
    return boost::math::quantile(boost::math::complement(boost::math::normal(), p));
}

// The exact factor interpolated as the table is: linearly in the standard
// normal deviate between the table's probabilities, and linearly in skew
// between tenths. What the look-up should give, but for the table's rounding.
double exactOnTableGrid(double p, double g) {
    // The same cut-off as PT3, which hands back the deviate unchanged up to a skew of 0.0001. It
    // has to follow PT3 if that limit moves.
    if (std::fabs(g) <= 0.0001) return exactDeviate(p);
    if (g < 0) return -exactOnTableGrid(1.0 - p, -g);
    const double z = exactDeviate(p);
    // Probabilities fall from row to row, so deviates rise and the first row above z closes the
    // interval. Starting at the last row means a z beyond the table extends the last interval, and
    // starting the loop at 1 keeps r - 1 valid for a z below the first row.
    int r = FREQUENCY_FACTOR_ROWS - 1;
    for (int row = 1; row < FREQUENCY_FACTOR_ROWS; ++row) {
        if (z < exactDeviate(FREQUENCY_FACTOR_PROBABILITIES[row])) {
            r = row;
            break;
        }
    }
    const double p1 = FREQUENCY_FACTOR_PROBABILITIES[r - 1], p2 = FREQUENCY_FACTOR_PROBABILITIES[r];
    const double t = (z - exactDeviate(p1)) / (exactDeviate(p2) - exactDeviate(p1));
    // Skews past 3.0 are held at 3.0. The lower column stops at 2.9 so that an upper one exists: g
    // = 3.0 gives b = 30, g1 = 2.9 and f = 1, which is the 3.0 column alone, while g = 0.25 gives
    // g1 = 0.2 and f = 0.5.
    const double b = std::min(10.0 * g, 30.0);
    const double g1 = std::min(std::floor(b), 29.0) / 10.0, g2 = g1 + 0.1;
    const double f = (b - 10.0 * g1);
    auto along = [&](double skew) {
        return exactFactor(p1, skew) + t * (exactFactor(p2, skew) - exactFactor(p1, skew));
    };
    return along(g1) + f * (along(g2) - along(g1));
}

// Holds what one LPIII call takes and returns. The error flag starts at -1 so that a call which
// never sets it cannot pass for success, and the zeroed arrays keep untouched results finite. The
// 44 elements must match the ndim passed by both run functions.
struct Lp3Run {
    int ierr = -1;
    int nord = 0;
    std::array<float, 3> flows{};
    std::array<float, 3> stats{};
    std::array<float, 44> flow{}, prob{}, cl95{}, cl75{}, cl25{}, cl05{};
};

// Type 0 makes the mean, standard deviation and skew of the log10 flows the input; the flows stay
// zero.
Lp3Run runFromStatistics(float mean, float sd, float skew, int nrec, int idebug = 0) {
    Lp3Run run;
    run.stats = {mean, sd, skew};
    const int itype = 0, ndim = 44;
    LPIII(run.ierr, idebug, itype, nrec, run.nord, ndim, run.flows.data(), run.stats.data(), run.flow.data(),
          run.prob.data(), run.cl95.data(), run.cl75.data(), run.cl25.data(), run.cl05.data());
    return run;
}

// Type 1 makes the flows exceeded with 50, 10 and 1 percent the input, and LPIII hands back the
// statistics it derives from them in run.stats.
Lp3Run runFromFlows(float q50, float q10, float q01, int nrec, int idebug = 0) {
    Lp3Run run;
    run.flows = {q50, q10, q01};
    const int itype = 1, ndim = 44;
    LPIII(run.ierr, idebug, itype, nrec, run.nord, ndim, run.flows.data(), run.stats.data(), run.flow.data(),
          run.prob.data(), run.cl95.data(), run.cl75.data(), run.cl25.data(), run.cl05.data());
    return run;
}

// Exact comparison of floats works because LPIII returns the standard probabilities bit for bit,
// which ZeroSkewCurveIsLogNormal checks. The result is -1 when p is not among them.
int indexOf(const Lp3Run& run, float p) {
    for (int i = 0; i < 44; ++i)
        if (run.prob[i] == p) return i;
    return -1;
}

// Counts whole lines only, so leading blanks in the text matter.
int countLines(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

class LogPearson3Files : public ::testing::Test {
protected:
    NumericsScratch scratch;
};

}  // namespace

// ---- The frequency-factor table and its look-up ----

TEST(FrequencyFactorTable, TellingValues) {
    struct Case {
        int row;
        float p;
        std::array<float, 4> factors;  // skews 0, 1, 2, 3
    };
    const Case cases[] = {
        {26, 0.01f, {2.32635f, 3.02256f, 3.60517f, 4.05138f}},
        {16, 0.50f, {0.0f, -0.16397f, -0.30685f, -0.39554f}},
        {1, 0.9999f, {-3.71902f, -1.88410f, -0.99990f, -0.66667f}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(FREQUENCY_FACTOR_PROBABILITIES[c.row - 1], c.p);
        for (int s = 0; s < 4; ++s) {
            SCOPED_TRACE("p " + std::to_string(c.p) + " skew " + std::to_string(s));
            // Rows and columns count from 1 and columns step by a tenth of skew: skews 0, 1, 2 and
            // 3 sit in columns 1, 11, 21 and 31.
            EXPECT_EQ(frequencyFactor(c.row, 10 * s + 1), c.factors[s]);
            // The look-up at the row's own deviate returns the entry.
            int ierr = -1;
            // Column 1 is zero skew, where the factor is the normal deviate itself, so it supplies
            // a z lying exactly on the row.
            const float z = frequencyFactor(c.row, 1);
            const float skew = static_cast<float>(s);
            EXPECT_NEAR(PT3(0, 0, 0, z, skew, ierr), c.factors[s], 1e-5f);
            EXPECT_EQ(ierr, 0);
        }
    }
}

// The tolerance of 5e-5 is ten times the 5e-6 that rounding to five decimals can cause, which
// leaves room for the entries that are slightly off.
TEST(FrequencyFactorTable, EveryEntryAgreesWithTheGammaDistribution) {
    // Five published decimals; a few entries of the published table are off
    // by a few units of the last decimal.
    for (int r = 1; r <= FREQUENCY_FACTOR_ROWS; ++r)
        for (int c = 1; c <= FREQUENCY_FACTOR_COLUMNS; ++c)
            EXPECT_NEAR(frequencyFactor(r, c), exactFactor(FREQUENCY_FACTOR_PROBABILITIES[r - 1], (c - 1) / 10.0),
                        5e-5)
                << "row " << r << " column " << c;
}

TEST(PT3, NegativeSkewsMirrorPositiveOnes) {
    // K(z, -g) = -K(-z, g), that is K(p, -g) = -K(1 - p, g).
    for (float g : {0.05f, 0.37f, 1.0f, 2.45f, 3.0f}) {
        for (float z : {-3.9f, -2.2f, -0.7f, 0.0f, 0.3f, 1.6f, 3.5f}) {
            int ierr = -1;
            const float minusG = -g, minusZ = -z;
            EXPECT_FLOAT_EQ(PT3(0, 0, 0, z, minusG, ierr), -PT3(0, 0, 0, minusZ, g, ierr)) << g << " " << z;
            EXPECT_EQ(ierr, 0);
        }
    }
}

TEST(PT3, FactorToDeviateInvertsDeviateToFactor) {
    // Where the factors change with the deviate (near skew 3 the lower tail of
    // the table is flat and the deviate is not defined by the factor).
    for (float g : {-1.6f, -0.4f, 0.25f, 1.3f, 2.2f}) {
        for (float z : {-2.0f, -0.8f, -0.2f, 0.0f, 0.6f, 1.9f, 3.2f}) {
            int ierr = -1;
            const float k = PT3(0, 0, 0, z, g, ierr);
            // A third argument of 1 reverses the look-up: the factor goes in and the deviate comes
            // out.
            const float back = PT3(0, 0, 1, k, g, ierr);
            EXPECT_NEAR(back, z, 2e-4f) << "skew " << g << " z " << z;
            EXPECT_EQ(ierr, 0);
        }
    }
}

TEST(PT3, NearZeroSkewReturnsTheDeviate) {
    int ierr = -1;
    const float z = 1.234f;
    // Equality is exact because no interpolation takes place at these skews; going through the
    // table would bring in its rounding.
    for (float g : {0.0f, 0.0001f, -0.00009f}) EXPECT_EQ(PT3(0, 0, 0, z, g, ierr), z);
    EXPECT_EQ(ierr, 0);
}

TEST_F(LogPearson3Files, SkewLimit) {
    // PT3 writes to the channel number it is given, so a direct call that should log needs the
    // channel opened first.
    ASSERT_TRUE(eadlib::openChannel(6, eadlib::NumericsFile::Log, eadlib::OpenMode::Append));
    const int ilog = 6;
    const float z = exactDeviate(0.01);
    int ierr = -1;

    // 3.02 takes the skew-3.0 column without a warning.
    const float inside = 3.02f;
    EXPECT_NEAR(PT3(ilog, 0, 0, z, inside, ierr), 4.05138f, 1e-4f);
    EXPECT_EQ(ierr, 0);

    // 3.05 computes with skew 3.0, warns unless suppressed, and sets the flag.
    const float outside = 3.05f;
    // The second argument, 1 here, silences the message only; the error flag is still raised.
    EXPECT_NEAR(PT3(ilog, 1, 0, z, outside, ierr), 4.05138f, 1e-4f);
    EXPECT_EQ(ierr, 1);
    // Without the flush a warning still held in the buffer would leave the file empty and the next
    // check would pass wrongly.
    eadlib::flushChannel(ilog);
    EXPECT_EQ(scratch.read("zeblog.txt"), "");

    // The clamp works on the size of the skew and the mirror rule then applies: the factor is
    // minus that of 0.99 at skew 3.0, about 0.667, against 4.051 for the positive skew.
    const float negative = -3.05f;
    EXPECT_NEAR(PT3(ilog, 0, 0, z, negative, ierr), -exactOnTableGrid(0.99, 3.0), 2e-4);
    EXPECT_EQ(ierr, 1);
    eadlib::closeChannel(ilog);
    // One block only, from the call with skew -3.05, since the suppressed call before it must add
    // nothing.
    const std::vector<std::string> expected = {
        "", "", " " + std::string(60, '*'), " WARNING FROM SUBROUTINE PT3",
        " ***** SKEW OF -3.050 OUTSIDE LIMITS OF +/-  3.0", " ***** DEVIATE BASED ON SKEW LIMIT", "", ""};
    EXPECT_EQ(scratch.lines("zeblog.txt"), expected);
}

// ---- LPIII ----

TEST_F(LogPearson3Files, CurveFromThreeFlows) {
    const Lp3Run run = runFromFlows(1000.0f, 3000.0f, 6000.0f, 30);
    ASSERT_EQ(run.ierr, 0);
    EXPECT_EQ(run.nord, 44);
    // The skew depends on the ratio of the two log steps: log 2 / log 3 = 0.6309, times 3.12 is
    // 1.9685, less 2.5 is -0.5315. Equal 50 and 10 percent flows would make the divisor zero, one
    // of the cases in Failures.
    const double skew = 3.12 * std::log10(2.0) / std::log10(3.0) - 2.5;
    EXPECT_NEAR(run.stats[2], skew, 1e-5);
    EXPECT_NEAR(run.stats[2], -0.5315, 5e-5);

    const int i50 = indexOf(run, 0.5f), i01 = indexOf(run, 0.01f);
    ASSERT_GE(i50, 0);
    ASSERT_GE(i01, 0);
    // The 50 and 1 percent flows fix the mean and standard deviation, so they come back almost
    // exactly. The 10 percent flow enters through the skew alone and gets a tolerance of one
    // percent.
    EXPECT_NEAR(run.flow[i50], 1000.0f, 1000.0f * 2e-6f);
    EXPECT_NEAR(run.flow[i01], 6000.0f, 6000.0f * 2e-6f);
    // The 10 % flow lies near the third flow given (the look-up interpolates).
    EXPECT_NEAR(run.flow[indexOf(run, 0.1f)], 3000.0f, 3000.0f * 0.01f);

    // The derived statistics reproduce both flows through the exact factors
    // within the accuracy of the table.
    const double m = run.stats[0], s = run.stats[1];
    EXPECT_NEAR(m + exactOnTableGrid(0.5, skew) * s, 3.0, 1e-4);
    EXPECT_NEAR(m + exactOnTableGrid(0.01, skew) * s, std::log10(6000.0), 1e-4);
}

TEST_F(LogPearson3Files, ZeroSkewCurveIsLogNormal) {
    const float mean = 3.2f, sd = 0.25f;
    const Lp3Run run = runFromStatistics(mean, sd, 0.0f, 40);
    ASSERT_EQ(run.ierr, 0);
    for (int i = 0; i < 44; ++i) {
        EXPECT_EQ(run.prob[i], LP3_STANDARD_PROBABILITIES[i]);
        // With zero skew the factor is the normal deviate, so the log flow is a straight line in
        // it. At 0.5 the deviate is zero and the flow is 10 to the power of the mean.
        const double expected = mean + exactDeviate(run.prob[i]) * sd;
        EXPECT_NEAR(std::log10(run.flow[i]), expected, 2e-6 * std::fabs(expected) + 1e-6) << run.prob[i];
    }
    EXPECT_FLOAT_EQ(run.flow[indexOf(run, 0.5f)], std::pow(10.0f, mean));
}

TEST_F(LogPearson3Files, CurvesAgreeWithThePearsonType3Quantile) {
    // Over skews -3..3 (on and between the table's tenths), means and
    // deviations: (a) within the interpolation accuracy of the table against
    // the exact quantile, and (b) to the table's five decimals against the
    // exact quantile interpolated on the table's grid.
    std::vector<float> skews;
    // Steps of 0.25 give skews both on the table's tenths, such as 0.5, and midway between them,
    // such as 0.25. The list after it adds uneven positions.
    for (int i = -12; i <= 12; ++i) skews.push_back(0.25f * i);
    for (float g : {-2.93f, -1.07f, -0.33f, 0.05f, 0.58f, 1.71f, 2.66f}) skews.push_back(g);
    for (float mean : {1.0f, 3.0f, 4.5f}) {
        for (float sd : {0.05f, 0.3f, 0.6f}) {
            for (float g : skews) {
                const Lp3Run run = runFromStatistics(mean, sd, g, 25);
                ASSERT_EQ(run.ierr, 0);
                for (int i = 0; i < 44; ++i) {
                    const double p = run.prob[i];
                    const double logFlow = std::log10(static_cast<double>(run.flow[i]));
                    // Undoes flow = 10^(mean + k sd) to recover the factor. A small deviation
                    // magnifies the rounding of the flow: mean 4.5 with sd 0.05 allows 3e-7 * 5 /
                    // 0.05 = 3e-5.
                    const double k = (logFlow - mean) / sd;
                    // Single-precision rounding of the log flow, seen as a factor.
                    const double rounding = 3e-7 * (std::fabs(mean) + 10.0 * sd) / sd;
                    SCOPED_TRACE("mean " + std::to_string(mean) + " sd " + std::to_string(sd) + " skew " +
                                 std::to_string(g) + " p " + std::to_string(p));
                    // The wide margin covers the error of straight lines between table points. The
                    // next check shares that interpolation, so its margin of 1e-4 would show a
                    // wrong row, column or weight that this one lets through.
                    EXPECT_NEAR(k, exactFactor(p, g), 0.035 + rounding);
                    EXPECT_NEAR(k, exactOnTableGrid(p, g), 1e-4 + rounding);
                }
            }
        }
    }
}

TEST_F(LogPearson3Files, ConfidenceLimits) {
    const float mean = 3.5f, sd = 0.3f, skew = 0.4f;
    const int nrec = 20;
    const Lp3Run run = runFromStatistics(mean, sd, skew, nrec);
    ASSERT_EQ(run.ierr, 0);
    // Levels are exceedance probabilities, so 0.95 is the lowest limit and 0.05 the highest. This
    // order must match the arrays in limits.
    const std::array<double, 4> levels = {0.95, 0.75, 0.25, 0.05};
    const std::array<const std::array<float, 44>*, 4> limits = {&run.cl95, &run.cl75, &run.cl25, &run.cl05};
    for (int i = 0; i < 44; ++i) {
        EXPECT_LT(run.cl95[i], run.cl75[i]);
        EXPECT_LT(run.cl75[i], run.flow[i]);
        EXPECT_LT(run.flow[i], run.cl25[i]);
        EXPECT_LT(run.cl25[i], run.cl05[i]);
        // The published approximation K = (k +/- sqrt(k^2 - a b)) / a, with
        // a = 1 - z^2 / (2(N - 1)) and b = k^2 - z^2 / N, in 64 bits.
        const double k = (std::log10(static_cast<double>(run.flow[i])) - mean) / sd;
        for (int l = 0; l < 4; ++l) {
            const double z = exactDeviate(levels[l]);
            const double a = 1.0 - z * z / (2.0 * (nrec - 1));
            const double b = k * k - z * z / nrec;
            // The sign of z picks the root, minus for 0.95 and 0.75. With N = 20 and z = -1.645, a
            // is 0.929; at k = 0, b is -0.135 and kc is -0.382, so the 0.95 limit lies 0.114 below
            // the mean in log units.
            const double kc = (k + (z < 0 ? -1.0 : 1.0) * std::sqrt(k * k - a * b)) / a;
            EXPECT_NEAR(std::log10(static_cast<double>((*limits[l])[i])), mean + kc * sd, 2e-5)
                << "level " << levels[l] << " p " << run.prob[i];
        }
    }
}

TEST_F(LogPearson3Files, Failures) {
    struct Case {
        const char* what;
        int itype;
        // Read according to itype: mean, standard deviation and skew for 0, the three flows for 1.
        // In the derived-skew case the steps from 1000 to 1001 and on to 90000 give a skew above
        // 14000.
        std::array<float, 3> input;
        int nrec;
    };
    const Case cases[] = {
        {"10 % flow equal to the 50 % flow", 1, {1000.0f, 1000.0f, 5000.0f}, 30},
        {"1 % flow below the 10 % flow", 1, {1000.0f, 3000.0f, 2000.0f}, 30},
        {"50 % flow of zero has no logarithm", 1, {0.0f, 3000.0f, 6000.0f}, 30},
        {"negative 50 % flow", 1, {-10.0f, 3000.0f, 6000.0f}, 30},
        {"skew beyond the table", 0, {3.0f, 0.2f, 3.05f}, 30},
        {"derived skew beyond the table", 1, {1000.0f, 1001.0f, 90000.0f}, 30},
        {"record length of one year", 0, {3.0f, 0.2f, 0.3f}, 1},
        {"record length of zero", 0, {3.0f, 0.2f, 0.3f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Lp3Run run = c.itype == 0 ? runFromStatistics(c.input[0], c.input[1], c.input[2], c.nrec)
                                        : runFromFlows(c.input[0], c.input[1], c.input[2], c.nrec);
        EXPECT_EQ(run.ierr, 1);
        // A failed run must close its channels too, or the next call would find them still open.
        EXPECT_FALSE(eadlib::isChannelOpen(6));
        EXPECT_FALSE(eadlib::isChannelOpen(7));
        // Limits never computed stay at their initial zero and pass; a NaN or infinity from a bad
        // division does not.
        for (const std::array<float, 44>* limit : {&run.cl95, &run.cl05})
            for (float v : *limit) EXPECT_TRUE(std::isfinite(v));
    }
}

TEST_F(LogPearson3Files, InconsistentFlowsAreReportedInTheLogOnly) {
    const Lp3Run run = runFromFlows(1000.0f, 1000.0f, 5000.0f, 30);
    EXPECT_EQ(run.ierr, 1);
    const std::vector<std::string> log = scratch.lines("zeblog.txt");
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], " *** error lp3crv ***");
    EXPECT_EQ(log[1], " inconsistent flows specified for synthetic statistics");
    // Searching backwards from position 0 makes this a test for a prefix, leaving the rest of the
    // line free.
    EXPECT_EQ(log[2].rfind(" 50% 1000 10% 1000 1% 5000", 0), 0u) << log[2];
    EXPECT_EQ(log[3], "*** error lpiii calling lp3crv ***");
    EXPECT_EQ(scratch.lines("warn.txt"), std::vector<std::string>{"*** error lpiii calling lp3crv ***"});
}

TEST_F(LogPearson3Files, SkewBeyondTheTableWarnsForEveryFactor) {
    const Lp3Run run = runFromStatistics(3.0f, 0.2f, 3.05f, 30);
    EXPECT_EQ(run.ierr, 1);
    const std::vector<std::string> log = scratch.lines("zeblog.txt");
    // One warning for each of the 44 probabilities, while LPIII reports the failure once.
    EXPECT_EQ(countLines(log, " WARNING FROM SUBROUTINE PT3"), 44);
    EXPECT_EQ(countLines(log, "*** error lpiii calling lp3crv ***"), 1);
}

TEST_F(LogPearson3Files, RecordLengthBelowTwoFailsInsteadOfDividingByZero) {
    // The limits divide by 2(N - 1) and by N, so a record of one year or none has to be turned
    // away before they are computed.
    const Lp3Run run = runFromStatistics(3.0f, 0.2f, 0.3f, 1);
    EXPECT_EQ(run.ierr, 1);
    const std::vector<std::string> warn = scratch.lines("warn.txt");
    ASSERT_FALSE(warn.empty());
    EXPECT_EQ(warn[0], "*** error lpiii ***");
    EXPECT_EQ(scratch.lines("zeblog.txt"), warn);
}

// LPIII creates both files even when it has nothing to say, so an empty file is the sign of a
// quiet run.
TEST_F(LogPearson3Files, QuietRunWritesNothingButLeavesBothFiles) {
    const Lp3Run run = runFromStatistics(3.0f, 0.2f, 0.3f, 30);
    EXPECT_EQ(run.ierr, 0);
    EXPECT_TRUE(scratch.exists("zeblog.txt"));
    EXPECT_TRUE(scratch.exists("warn.txt"));
    EXPECT_EQ(scratch.read("zeblog.txt"), "");
    EXPECT_EQ(scratch.read("warn.txt"), "");
}

TEST_F(LogPearson3Files, TwoCallsLeaveBothTraceBlocksFirstOneFirst) {
    // Text put in beforehand shows that LPIII appends to the warning file instead of replacing it.
    scratch.write("warn.txt", "earlier warning\n");
    ASSERT_EQ(runFromStatistics(3.0f, 0.2f, 0.1f, 30, 2).ierr, 0);
    ASSERT_EQ(runFromFlows(1000.0f, 3000.0f, 6000.0f, 30, 2).ierr, 0);
    const std::vector<std::string> log = scratch.lines("zeblog.txt");
    std::vector<size_t> heads, types;
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i] == "*** debug output from lpiii ***") heads.push_back(i);
        if (log[i].rfind("flag for type of lpiii data ", 0) == 0) types.push_back(i);
    }
    ASSERT_EQ(heads.size(), 2u);
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(log[types[0]], "flag for type of lpiii data 0");
    EXPECT_EQ(log[types[1]], "flag for type of lpiii data 1");
    EXPECT_EQ(countLines(log, "**** lpiii computed frequency curve and limits"), 2);
    EXPECT_EQ(countLines(log, "computed lp III frequency curve"), 2);
    EXPECT_EQ(scratch.read("warn.txt"), "earlier warning\n");
}

TEST_F(LogPearson3Files, StudyCreationProgramWritesTheOutFiles) {
    // Has to come before the run, because LPIII opens its files by name itself.
    eadlib::setStudyCreationFileNames(true);
    ASSERT_EQ(runFromStatistics(3.0f, 0.2f, 0.1f, 30, 2).ierr, 0);
    EXPECT_FALSE(scratch.exists("zeblog.txt"));
    EXPECT_FALSE(scratch.exists("warn.txt"));
    EXPECT_TRUE(scratch.exists("warn.out"));
    const std::vector<std::string> log = scratch.lines("zeblog.out");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "*** debug output from lpiii ***");
}

TEST_F(LogPearson3Files, ResultTableLayout) {
    // Zero skew makes the factor at probability 0.5 zero, so that row's flow is exactly 10^3.
    // Trace level 1 is enough to print the table.
    ASSERT_EQ(runFromStatistics(3.0f, 0.2f, 0.0f, 30, 1).ierr, 0);
    const std::vector<std::string> log = scratch.lines("zeblog.txt");
    const auto head = std::find(log.begin(), log.end(), "**** lpiii computed frequency curve and limits");
    ASSERT_NE(head, log.end());
    // Guards the indexing from head below: five heading lines and then 44 rows.
    ASSERT_GE(log.end() - head, 5 + 44);
    EXPECT_EQ(head[3], std::string(31, ' ') + "confidence limits");
    EXPECT_EQ(head[4], "   prob      flow   "
                       "    0.95   "
                       "    0.75   "
                       "    0.25   "
                       "    0.05   ");
    // The 0.50 row: probability in 7 columns, then the flow 10^3 in 9.
    const std::string row50 = head[5 + 6];
    EXPECT_EQ(row50.substr(0, 10), "  0.5000  ");
    EXPECT_EQ(row50.substr(10, 11), "      1000 ");
}

// ---- MOMEN3 ----

TEST_F(LogPearson3Files, Momen3) {
    const std::array<float, 3> p = {0.9f, 0.5f, 0.1f};
    const std::array<float, 3> x = {10.0f, 20.0f, 40.0f};
    struct Case {
        const char* what;
        float pmax, pmin;
        double mean, variance, third;
    };
    // Trapezoid rule by hand: over the whole curve each interval weighs 0.5.
    const double mean = 0.5 * 15 + 0.5 * 30;
    const double d1 = 10 - mean, d2 = 20 - mean, d3 = 40 - mean;
    const double var = 0.5 * (d1 * d1 + d2 * d2) / 2 + 0.5 * (d2 * d2 + d3 * d3) / 2;
    const double third = 0.5 * (d1 * d1 * d1 + d2 * d2 * d2) / 2 + 0.5 * (d2 * d2 * d2 + d3 * d3 * d3) / 2;
    // An interval counts only when both its ends lie within pmin and pmax, limits included. The
    // band 0.6 to 0 keeps just 0.5 to 0.1, with mean 30 and deviations of 10 either way; the band
    // 0.8 to 0.2 keeps none and gives zeros.
    const Case cases[] = {
        {"whole curve", 0.95f, 0.05f, mean, var, third},
        {"band exactly at the ends", 0.9f, 0.1f, mean, var, third},
        {"lower interval only", 0.6f, 0.0f, 30.0, 100.0, 0.0},
        {"no interval in the band", 0.8f, 0.2f, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int ierr = -1;
        float xmu = -1, su = -1, skew = -1;
        MOMEN3(0, ierr, 0, 3, 3, c.pmax, c.pmin, xmu, su, skew, p.data(), x.data());
        EXPECT_EQ(ierr, 0);
        EXPECT_NEAR(xmu, c.mean, 1e-4);
        EXPECT_NEAR(su, std::sqrt(c.variance), 1e-4);
        // A variance of almost zero gives a skew of zero instead of a division by it.
        const double expectedSkew = c.variance > 1e-7 ? c.third / std::pow(c.variance, 1.5) : 0.0;
        EXPECT_NEAR(skew, expectedSkew, 1e-5);
    }
}

TEST_F(LogPearson3Files, Momen3ListingIsWrittenWhateverTheTraceLevel) {
    ASSERT_TRUE(eadlib::openChannel(6, eadlib::NumericsFile::Log, eadlib::OpenMode::Append));
    const std::array<float, 2> p = {0.9f, 0.1f};
    const std::array<float, 2> x = {1.0f, 2.0f};
    int ierr = 0;
    float xmu, su, skew;
    MOMEN3(6, ierr, 0, 2, 2, 1.0f, 0.0f, xmu, su, skew, p.data(), x.data());
    // Closing the channel first makes sure the whole listing is in the file before it is read.
    eadlib::closeChannel(6);
    const std::vector<std::string> log = scratch.lines("zeblog.txt");
    ASSERT_GE(log.size(), 9u);
    EXPECT_EQ(log[0], "");
    EXPECT_EQ(log[1], "Entering MOMEN3************************");
    EXPECT_EQ(log[2].substr(0, 15), "nsyst:        2");
    EXPECT_EQ(log[5], "");
    EXPECT_EQ(log[6], "    i            ptmp               x");
    EXPECT_EQ(log[7], "----- --------------- ---------------");
    EXPECT_EQ(log[8].substr(0, 5), "    1");
    // The covered probability is 0.9 - 0.1 = 0.8 even though the band runs from 1 to 0, because
    // the curve is not extended past its end points.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind(" ptot= 0.8", 0) == 0; }), 1);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find("moment") != std::string::npos; }), 0);
}
