/*
 * Checks the table look-ups that turn probabilities into flows, stages or other ordinates and
 * back, along with the index and ratio helpers for tables that share a segment. Expected values
 * come from hand-worked small tables, from a curve that is straight in normal deviates, or from
 * plain reference scans that the results must match exactly. The functions under test count
 * elements, columns and search positions from 1, while the arrays here are indexed from 0. A test
 * that reads messages creates a scratch directory, opens the channel, makes its calls, closes the
 * channels and only then reads the files.
 */
#include <gtest/gtest.h>

#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Interpolation.h"
#include "NumericsFrame.h"
#include "NumericsScratch.h"
#include "Distributions.h"

using namespace eadlib;

namespace {

const int kNoChannel = 0;
const boost::math::normal kNormal;

// The standard normal value exceeded with probability p, so it rises as p falls: 0 at p = 0.5 and
// about 2.326 at p = 0.01. exceedance() is its inverse.
double deviate(double p) { return boost::math::quantile(boost::math::complement(kNormal, p)); }
double exceedance(double z) { return boost::math::cdf(boost::math::complement(kNormal, z)); }

int count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// A frequency curve that is a straight line in standard normal deviates:
// 100 + 10 z(p). Interpolation in deviates reproduces it exactly.
struct NormalCurve {
    static constexpr int n = 6;
    float prob[n] = {0.99f, 0.9f, 0.5f, 0.1f, 0.01f, 0.002f};
    float flow[n];
    NormalCurve() {
        // Runs from about 76.7 at p = 0.99 to about 128.8 at p = 0.002, so flow rises while
        // probability falls.
        for (int i = 0; i < n; ++i) flow[i] = static_cast<float>(100.0 + 10.0 * deviate(prob[i]));
    }
};

// ---- INTQNT ----

TEST(INTQNT, InterpolatesInDeviates) {
    NormalCurve curve;
    const int n = curve.n;
    // 0.999 lies above the table and is held at the first ordinate, where the line would give
    // about 69. The last value is 0.000005 below the table, within the tolerance: the final
    // segment is continued there, and holding the last ordinate would miss by about 0.008, more
    // than the check allows.
    const std::vector<float> asked = {0.999f, 0.99f, 0.95f, 0.7f, 0.5f, 0.25f, 0.05f, 0.005f, 0.002f, 0.001995f};
    const int m = static_cast<int>(asked.size());
    std::vector<float> result(m);
    int ierr = 9;
    INTQNT(kNoChannel, kNoChannel, ierr, n, m, n, m, curve.prob, curve.flow, asked.data(), result.data());
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(result[0], curve.flow[0]) << "above probability(1): ordinate(1)";
    EXPECT_EQ(result[1], curve.flow[0]) << "at probability(1): ordinate(1)";
    for (int j = 2; j < m; ++j) EXPECT_NEAR(result[j], 100.0 + 10.0 * deviate(asked[j]), 2e-3) << asked[j];
}

TEST(INTQNT, HalfwayInDeviatesGivesTheMean) {
    const int n = 2, m = 1;
    float prob[n] = {0.5f, 0.01f};
    float ord[n] = {10.0f, 30.0f};
    // The probability whose deviate is half that of 0.01, about 0.122. Interpolating in
    // probability itself would give about 25.4 instead of 20, so this tells the two methods apart.
    float asked[m] = {static_cast<float>(exceedance(deviate(0.01) / 2.0))};
    float result[m];
    int ierr = 0;
    INTQNT(kNoChannel, kNoChannel, ierr, n, m, n, m, prob, ord, asked, result);
    EXPECT_NEAR(result[0], 20.0f, 1e-3);
}

// A probability the curve cannot answer fails with the same block in the warning file and the
// log; the log holds the deviate's own message before it when the deviate fails.
struct IntqntFailure {
    const char* name;
    float asked;
    std::vector<std::string> logBefore;
    std::vector<std::string> block;
};

TEST(INTQNT, FailuresWriteTheirBlockInBothFiles) {
    // 0.0019 misses the table's end by 0.0001, ten times the tolerance. A probability of 0 is
    // below the table too, but its deviate fails and that is the block reported. The good 0.5
    // before it makes the failing value number 2 in the message.
    const IntqntFailure cases[] = {
        {"below the table",
         0.0019f,
         {},
         {" error intqnt ", " plotting position outside range of ", " specified frequency curve p  0.0019"}},
        {"no deviate",
         0.0f,
         {"", "", " ************************************************************", " ERROR IN FUNCTION SNDISI",
          " INPUT PROBABABILITY OUTSIDE RANGE (0,1)", " ***** P =    0.00000000000    ",
          "***** X = ,  -1.00000000000    "},
         {" *** error intqnt calling sndisi ", "     input probability   0", "     i =  2", "",
          "Number of points:      2", "    j         P                P", " ---- --------- ----------------",
          "    1  0.500000    0.5000000    ", "    2  0.000000     0.000000    "}},
    };
    for (const IntqntFailure& failure : cases) {
        SCOPED_TRACE(failure.name);
        NumericsScratch scratch;
        ASSERT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
        ASSERT_TRUE(openChannel(kWarnChannel, NumericsFile::Warning, OpenMode::Append));
        NormalCurve curve;
        const int n = curve.n, m = 2;
        float asked[m] = {0.5f, failure.asked};
        float result[m];
        int ierr = 0;
        INTQNT(kLogChannel, kWarnChannel, ierr, n, m, n, m, curve.prob, curve.flow, asked, result);
        EXPECT_EQ(ierr, 1);
        closeAllChannels();
        std::vector<std::string> log = failure.logBefore;
        log.insert(log.end(), failure.block.begin(), failure.block.end());
        EXPECT_EQ(scratch.lines("zeblog.txt"), log);
        EXPECT_EQ(scratch.lines("warn.txt"), failure.block);
    }
}

// Ordered tables are searched by bisection: it must find the same segment as
// a scan from the first element, ties and tolerance included.
TEST(INTQNT, BisectionFindsTheSegmentOfTheLinearScan) {
    // A small generator with a fixed seed, so that a failing trial can be repeated. The top 24
    // bits of the state times 2^-24 give a value from 0 up to but not including 1, exact in a
    // float.
    std::uint32_t state = 12345;
    auto uniform = [&] {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) * (1.0f / 16777216.0f);
    };
    for (int trial = 0; trial < 200; ++trial) {
        // Between 2 and 41 points. Probabilities never rise along the table, since each is either
        // the one before or that times a factor of 0.3 to 0.99.
        const int n = 2 + static_cast<int>(uniform() * 40);
        std::vector<float> prob(n), ord(n);
        float p = 0.99f;
        for (int i = 0; i < n; ++i) {
            if (i > 0 && uniform() > 0.2f) p *= 0.3f + 0.69f * uniform();  // some ties
            prob[i] = p;
            ord[i] = static_cast<float>(i);
        }
        const int m = 30;
        std::vector<float> asked(m), result(m);
        // Never below the last element, so the reference scan below always ends inside the table.
        // Values above 0.99 fall before the first element and test the held end.
        for (float& a : asked) a = prob[n - 1] + uniform() * (0.9995f - prob[n - 1]);
        asked[0] = prob[n - 1] + 0.000005f;  // within the tolerance of the last element
        int ierr = 0;
        INTQNT(kNoChannel, kNoChannel, ierr, n, m, n, m, prob.data(), ord.data(), asked.data(), result.data());
        ASSERT_EQ(ierr, 0);
        for (int j = 0; j < m; ++j) {
            int i = 0;
            while (!(asked[j] - prob[i] > -0.00001f)) ++i;  // the scan, 0-based
            // The same interpolation on the segment that the scan found.
            float expected = ord[0];
            if (i > 0) {
                int flag = 0;
                // The same float operations in the same order, so the results can be compared for
                // exact equality. prob[i] passed the scan's test and prob[i - 1] did not, so the
                // two differ and tied elements never form the segment.
                const float z = SNDISI(kNoChannel, asked[j], flag);
                const float z1 = SNDISI(kNoChannel, prob[i - 1], flag);
                const float z2 = SNDISI(kNoChannel, prob[i], flag);
                expected = ord[i - 1] + (z - z1) / (z2 - z1) * (ord[i] - ord[i - 1]);
            }
            ASSERT_EQ(result[j], expected) << "trial " << trial << " j " << j;
        }
    }
}

TEST(INTQNT, TableOutOfOrderIsScannedFromTheFirstElement) {
    const int n = 6, m = 1;
    float prob[n] = {0.9f, 0.2f, 0.8f, 0.7f, 0.6f, 0.05f};
    float ord[n] = {0.0f, 10.0f, 20.0f, 30.0f, 40.0f, 50.0f};
    // 0.2 at element 2 is the first one not above 0.3, although later ones rise again. The
    // fraction in deviates is about 0.85, giving about 8.5; a bisection could settle on the last
    // segment and return more than 40.
    float asked[m] = {0.3f};
    float result[m];
    int ierr = 0;
    INTQNT(kNoChannel, kNoChannel, ierr, n, m, n, m, prob, ord, asked, result);
    EXPECT_EQ(ierr, 0);
    EXPECT_GT(result[0], 0.0f);
    EXPECT_LT(result[0], 10.0f) << "segment 1-2, where the scan stops";
}

TEST(INTFRQ, TableOutOfOrderIsScannedFromTheSecondElement) {
    const int n = 5, m = 1;
    float prob[n] = {0.9f, 0.5f, 0.3f, 0.2f, 0.1f};
    float quant[n] = {0.0f, 10.0f, 1.0f, 2.0f, 40.0f};
    // 5 lies between the quantities of elements 1 and 2 and again between those of 4 and 5. The
    // first pair gives the probability at half the deviates of 0.9 and 0.5, about 0.74; the second
    // would give less than 0.2.
    float asked[m] = {5.0f};
    float result[m];
    int ierr = 0;
    INTFRQ(kNoChannel, ierr, n, m, n, m, prob, quant, result, asked);
    EXPECT_EQ(ierr, 0);
    EXPECT_LT(result[0], 0.9f);
    EXPECT_GT(result[0], 0.5f) << "segment 1-2, where the scan stops";
}

// ---- INT1FP, INT2FP, INT3FP, INTQFP ----

TEST(INT1FP, LinearInProbabilityWithEndsHeld) {
    const int n = 3;
    float prob[n] = {0.9f, 0.5f, 0.1f};
    float ord[n] = {10.0f, 20.0f, 40.0f};
    // 0.2 is three quarters of the way from 0.5 to 0.1, so 20 + 0.75·20 = 35. Outside the table
    // the end ordinates are held, and the starting ierr of 3 must be cleared.
    const struct {
        float p;
        float expected;
    } cases[] = {{0.95f, 10.0f}, {0.9f, 10.0f}, {0.7f, 15.0f}, {0.5f, 20.0f}, {0.2f, 35.0f}, {0.1f, 40.0f},
                 {0.05f, 40.0f}};
    const int m = std::size(cases);
    float asked[m], result[m];
    for (int j = 0; j < m; ++j) asked[j] = cases[j].p;
    int ierr = 3;
    INT1FP(kNoChannel, ierr, n, m, n, m, prob, ord, asked, result);
    EXPECT_EQ(ierr, 0);
    for (int j = 0; j < m; ++j) EXPECT_FLOAT_EQ(result[j], cases[j].expected) << cases[j].p;
}

TEST(INT1FP, EqualProbabilitiesGiveTheMeanOfTheirOrdinates) {
    const int n = 4, m = 2;
    float prob[n] = {0.9f, 0.5f, 0.5f, 0.1f};
    float ord[n] = {10.0f, 20.0f, 30.0f, 40.0f};
    // The order matters. After 0.3 the search no longer starts at the top, so 0.5 meets the tied
    // pair as a segment of zero width, which gives (20 + 30) / 2. Asked first, 0.5 would already
    // be matched at element 2.
    float asked[m] = {0.3f, 0.5f};  // the second search resumes at element 3
    float result[m];
    int ierr = 0;
    INT1FP(kNoChannel, ierr, n, m, n, m, prob, ord, asked, result);
    EXPECT_FLOAT_EQ(result[0], 35.0f);
    EXPECT_FLOAT_EQ(result[1], 25.0f);
}

TEST(INT1FP, NoElementFoundFailsInTheLogOnly) {
    NumericsScratch scratch;
    ASSERT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    const int n = 2, m = 1;
    float prob[n] = {0.9f, 0.1f};
    float ord[n] = {1.0f, 2.0f};
    // Comparisons with a NaN are false, so no element can satisfy the search, although the table
    // itself is in order.
    float asked[m] = {std::nanf("")};
    float result[m];
    int ierr = 0;
    INT1FP(kLogChannel, ierr, n, m, n, m, prob, ord, asked, result);
    EXPECT_EQ(ierr, 1);
    closeAllChannels();
    const auto log = scratch.lines("zeblog.txt");
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], " error intqnt ");
}

TEST(INT2FP, ProbabilityOneAskedTwiceGivesTheFirstRowBoth) {
    const int n = 3, m = 2;
    float prob[n] = {0.9f, 0.5f, 0.1f};
    float ord1[n] = {10.0f, 20.0f, 40.0f};
    float ord2[n] = {-1.0f, -2.0f, -4.0f};
    float asked[m] = {0.9f, 0.9f};
    float r1[m], r2[m];
    int ierr = 0;
    INT2FP(kNoChannel, ierr, n, m, n, m, prob, ord1, ord2, asked, r1, r2);
    EXPECT_EQ(ierr, 0);
    for (int j = 0; j < m; ++j) {
        EXPECT_EQ(r1[j], 10.0f);
        EXPECT_EQ(r2[j], -1.0f);
    }
}

TEST(INT3FP, FirstOrdinateExtendedAndNeverNegativeAboveTheTable) {
    const int n = 2, m = 3;
    float prob[n] = {0.9f, 0.5f};
    float ord1[n] = {1.0f, 11.0f};
    float ord2[n] = {5.0f, 6.0f};
    float ord3[n] = {7.0f, 8.0f};
    // Only the first ordinate is extended past the ends. At 0.99 it is 1 - 10·0.09/0.4 = -1.25,
    // raised to 0; at 0.1 it is 1 + 10·0.8/0.4 = 21. The other two are held at their end values.
    float asked[m] = {0.99f, 0.7f, 0.1f};
    float r1[m], r2[m], r3[m];
    int ierr = 0;
    INT3FP(kNoChannel, ierr, n, m, n, m, prob, ord1, ord2, ord3, asked, r1, r2, r3);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(r1[0], 0.0f) << "extension gives -1.25, raised to 0";
    EXPECT_EQ(r2[0], 5.0f);
    EXPECT_EQ(r3[0], 7.0f);
    EXPECT_FLOAT_EQ(r1[1], 6.0f);
    EXPECT_FLOAT_EQ(r2[1], 5.5f);
    EXPECT_FLOAT_EQ(r1[2], 21.0f) << "below the table: extended, not limited";
    EXPECT_EQ(r2[2], 6.0f);
    EXPECT_EQ(r3[2], 8.0f);
}

TEST(INTQFP, ExtendsBothEndSegments) {
    const int n = 3;
    float prob[n] = {0.9f, 0.5f, 0.1f};
    float ord[n] = {10.0f, 20.0f, 40.0f};
    // At 0.98 the first segment is continued: 10 - 10·0.08/0.4 = 8. At 0.05 the last one is: 40 +
    // 20·0.05/0.4 = 42.5.
    const struct {
        float p;
        float expected;
    } cases[] = {{0.98f, 8.0f}, {0.9f, 10.0f}, {0.7f, 15.0f}, {0.3f, 30.0f}, {0.05f, 42.5f}};
    const int m = std::size(cases);
    float asked[m], result[m];
    for (int j = 0; j < m; ++j) asked[j] = cases[j].p;
    int ierr = 0;
    INTQFP(kNoChannel, ierr, n, m, n, m, prob, ord, asked, result);
    EXPECT_EQ(ierr, 0);
    for (int j = 0; j < m; ++j) EXPECT_FLOAT_EQ(result[j], cases[j].expected) << cases[j].p;
}

TEST(INTQFP, FailureNamesItself) {
    NumericsScratch scratch;
    ASSERT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    const int n = 2, m = 1;
    float prob[n] = {0.9f, 0.1f};
    float ord[n] = {1.0f, 2.0f};
    float asked[m] = {std::nanf("")};
    float result[m];
    int ierr = 0;
    INTQFP(kLogChannel, ierr, n, m, n, m, prob, ord, asked, result);
    EXPECT_EQ(ierr, 1);
    closeAllChannels();
    EXPECT_EQ(scratch.lines("zeblog.txt").at(0), " error intqfp ");
}

// ---- INTFRQ, INTAEP2PROB ----

TEST(INTFRQ, ProbabilityAtAQuantityInDeviates) {
    NormalCurve curve;
    const int n = curve.n;
    const std::vector<float> asked = {50.0f, curve.flow[0], 95.0f, 100.0f, 112.0f, 125.0f,
                                      curve.flow[n - 1] - 0.00005f, 200.0f};
    const int m = static_cast<int>(asked.size());
    std::vector<float> result(m);
    int ierr = 0;
    INTFRQ(kNoChannel, ierr, n, m, n, m, curve.prob, curve.flow, result.data(), asked.data());
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(result[0], curve.prob[0]);
    EXPECT_EQ(result[1], curve.prob[0]);
    // The inverse of the curve's formula: a quantity of 112 has the deviate 1.2 and so the
    // probability 0.115. Quantities outside the table get the probability of the nearer end.
    for (int j = 2; j <= 5; ++j) EXPECT_NEAR(result[j], exceedance((asked[j] - 100.0) / 10.0), 1e-6) << asked[j];
    EXPECT_EQ(result[6], curve.prob[n - 1]) << "within 0.0001 of the last quantity";
    EXPECT_EQ(result[7], curve.prob[n - 1]);
}

TEST(INTFRQ, LinearInProbabilityNearTheEnds) {
    const int n = 3, m = 2;
    // 1.5 has no normal deviate and 0.00005 lies far out in the tail. A segment with such an end
    // is interpolated in probability itself: (1.5 + 0.5) / 2 = 1 and (0.5 + 0.00005) / 2 =
    // 0.250025.
    float prob[n] = {1.5f, 0.5f, 0.00005f};
    float quant[n] = {0.0f, 10.0f, 20.0f};
    float asked[m] = {5.0f, 15.0f};
    float result[m];
    int ierr = 0;
    INTFRQ(kNoChannel, ierr, n, m, n, m, prob, quant, result, asked);
    EXPECT_EQ(ierr, 0);
    EXPECT_FLOAT_EQ(result[0], 1.0f);
    EXPECT_FLOAT_EQ(result[1], 0.250025f);
}

TEST(INTAEP2PROB, InterpolatesInDeviatesAndMarksItsEntryAndExit) {
    NumericsScratch scratch;
    ASSERT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    const int n = 3, m = 4;
    float aep[n] = {0.01f, 0.1f, 0.5f};
    float prob[n] = {0.05f, 0.3f, 0.8f};
    // 0.055 is halfway from 0.01 to 0.1 and 0.3 is halfway from 0.1 to 0.5, measured on aep
    // itself; only the probability is interpolated in deviates. The call takes no channel, yet its
    // entry and exit lines land in the open log.
    float asked[m] = {0.001f, 0.055f, 0.3f, 0.9f};
    float result[m];
    INTAEP2PROB(n, aep, prob, n, m, asked, result, m);
    closeAllChannels();
    EXPECT_EQ(result[0], 0.05f);
    EXPECT_EQ(result[3], 0.8f);
    const double z1 = deviate(0.05), z2 = deviate(0.3), z3 = deviate(0.8);
    EXPECT_NEAR(result[1], exceedance(z1 + 0.5 * (z2 - z1)), 1e-6);
    EXPECT_NEAR(result[2], exceedance(z2 + 0.5 * (z3 - z2)), 1e-6);
    EXPECT_EQ(scratch.lines("zeblog.txt"),
              (std::vector<std::string>{"Entering intAep2Prob--------------------------",
                                        "Leaving intAep2Prob--------------------------"}));
}

TEST(INTAEP2PROB, EqualTableValuesDoNotDivideByZero) {
    const int n = 3, m = 1;
    float aep[n] = {0.1f, 0.1f, 0.5f};
    float prob[n] = {0.2f, 0.3f, 0.8f};
    // Elements 1 and 2 are equal to the asked value and to each other. A fraction of 0/0 would
    // give a NaN, which fails the comparison with 0.2.
    float asked[m] = {0.1f};
    float result[m];
    INTAEP2PROB(n, aep, prob, n, m, asked, result, m);
    EXPECT_NEAR(result[0], 0.2f, 1e-6);
}

// ---- INTPQT, INTPQT3 ----

TEST(INTPQT, FlowsInDeviatesAndStagesThroughTheFlow) {
    NormalCurve curve;
    const int n = curve.n;
    float stage[NormalCurve::n];
    // Stage is a straight line in flow, so 2q + 1 must hold for the interpolated pairs as well.
    // This shows that the stage follows the flow found, with no separate look-up in probability.
    for (int i = 0; i < n; ++i) stage[i] = 2.0f * curve.flow[i] + 1.0f;
    const int m = 4;
    float p[m] = {0.99f, 0.7f, 0.3f, 0.002f};
    float q[m], s[m];
    int ierr = 5;
    INTPQT(kNoChannel, ierr, n, m, n, m, curve.flow, curve.prob, stage, q, p, s);
    EXPECT_EQ(ierr, 0);
    for (int j = 0; j < m; ++j) {
        EXPECT_NEAR(q[j], 100.0 + 10.0 * deviate(p[j]), 2e-3) << p[j];
        EXPECT_NEAR(s[j], 2.0 * q[j] + 1.0, 2e-3);
    }
}

TEST(INTPQT, PartialDurationPartIsLinearInProbability) {
    const int n = 3, m = 2;
    // Values of 1 and more are events per year rather than probabilities and have no deviate. 2.0
    // is halfway from 3 to 1, which gives a flow of 15 and a stage of 1.5.
    float pfr[n] = {3.0f, 1.0f, 0.5f};
    float flow[n] = {10.0f, 20.0f, 30.0f};
    float stage[n] = {1.0f, 2.0f, 3.0f};
    float p[m] = {2.0f, 1.0f};
    float q[m], s[m];
    int ierr = 0;
    INTPQT(kNoChannel, ierr, n, m, n, m, flow, pfr, stage, q, p, s);
    EXPECT_EQ(ierr, 0);
    EXPECT_FLOAT_EQ(q[0], 15.0f);
    EXPECT_FLOAT_EQ(s[0], 1.5f);
    EXPECT_FLOAT_EQ(q[1], 20.0f);
}

TEST(INTPQT, AskingPastEitherEndFailsBeforeInterpolating) {
    NumericsScratch scratch;
    ASSERT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    const int n = 2, m = 2;
    float pfr[n] = {0.9f, 0.1f};
    float flow[n] = {10.0f, 20.0f};
    float stage[n] = {1.0f, 2.0f};
    float low[m] = {0.5f, 0.05f}, high[m] = {0.95f, 0.5f};
    // q keeps its -7 even though the first value of low, 0.5, could be answered. Both ends are
    // thus checked before any output is written.
    float q[m] = {-7.0f, -7.0f}, s[m];
    int ierr = 0;
    INTPQT(kLogChannel, ierr, n, m, n, m, flow, pfr, stage, q, low, s);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(q[0], -7.0f);
    ierr = 0;
    INTPQT(kLogChannel, ierr, n, m, n, m, flow, pfr, stage, q, high, s);
    EXPECT_EQ(ierr, 1);
    closeAllChannels();
    EXPECT_EQ(scratch.lines("zeblog.txt"),
              (std::vector<std::string>{" *** error intpqt extrapolation required ", " value to small p  0.05 0.1",
                                        " *** error intpqt extrapolation required ", " value to great 0.95 0.9"}));
}

TEST(INTPQT, EqualDeviatesAreReportedTenTimesAtMost) {
    NumericsScratch scratch;
    ASSERT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    const int n = 3, m = 12;
    // The first two points have equal deviates, so no fraction can be formed and it is taken as 1,
    // the ordinate of point 2. All twelve asked values hit this pair: ten are reported in full,
    // then one closing line stands for the rest.
    float pfr[n] = {0.9f, 0.9f, 0.5f};
    float flow[n] = {10.0f, 20.0f, 30.0f};
    float stage[n] = {1.0f, 2.0f, 3.0f};
    float p[m], q[m], s[m];
    for (float& v : p) v = 0.9f;
    int ierr = 0;
    INTPQT(kLogChannel, ierr, n, m, n, m, flow, pfr, stage, q, p, s);
    EXPECT_EQ(ierr, 0);
    for (int j = 0; j < m; ++j) EXPECT_EQ(q[j], 20.0f) << "fraction 1";
    closeAllChannels();
    const auto log = scratch.lines("zeblog.txt");
    EXPECT_EQ(count(log, " Error, INTPQT, interpolation error."), 10);
    EXPECT_EQ(count(log, " Errors in INTPQT for this interpolation exceed 10."), 1);
    EXPECT_EQ(log.back(), " Errors in INTPQT for this interpolation exceed 10.");
    EXPECT_EQ(log[2], "                ipos         pfr(ipos-1)           pfr(ipos)                 xk1                 xk2");
    EXPECT_EQ(log[3].substr(0, 20), "                   2");
    EXPECT_EQ(log[5], "                   i                p(i)                  xk");
}

TEST(INTPQT, AskedValuesOutOfOrderNeverReadPastTheTable) {
    const int n = 3, m = 3;
    float pfr[n] = {0.9f, 0.5f, 0.1f};
    float flow[n] = {10.0f, 20.0f, 30.0f};
    float stage[n] = {1.0f, 2.0f, 3.0f};
    float p[m] = {0.5f, 0.01f, 0.2f};  // the middle value lies below the table
    float q[m], s[m];
    int ierr = 0;
    INTPQT(kNoChannel, ierr, n, m, n, m, flow, pfr, stage, q, p, s);
    EXPECT_EQ(ierr, 0);
    // The end checks do not catch the middle value, so ierr stays 0. f is about 1.8 and the flow
    // about 38.2, past the table's last 30. The value after it need only be finite.
    const double f = (deviate(0.01) - deviate(0.5)) / (deviate(0.1) - deviate(0.5));
    EXPECT_NEAR(q[1], 20.0 + 10.0 * f, 1e-3) << "continues the last segment";
    EXPECT_TRUE(std::isfinite(q[2]));
}

TEST(INTPQT3, ThreeOrdinatesFollowTheFlow) {
    const int n = 3, m = 1;
    float pfr[n] = {0.9f, 0.5f, 0.1f};
    float flow[n] = {10.0f, 20.0f, 30.0f};
    float a[n] = {1.0f, 2.0f, 3.0f}, b[n] = {0.0f, -2.0f, -4.0f}, c[n] = {5.0f, 5.0f, 15.0f};
    float p[m] = {0.3f};
    float q[m], ra[m], rb[m], rc[m];
    int ierr = 0;
    INTPQT3(kNoChannel, ierr, n, m, n, m, flow, pfr, a, b, c, q, p, ra, rb, rc);
    EXPECT_EQ(ierr, 0);
    // One fraction, about 0.41, serves the flow and all three ordinates. The columns differ in
    // direction and slope, so a mixed-up column would show.
    const double f = (deviate(0.3) - deviate(0.5)) / (deviate(0.1) - deviate(0.5));
    EXPECT_NEAR(q[0], 20.0 + 10.0 * f, 1e-4);
    EXPECT_NEAR(ra[0], 2.0 + f, 1e-5);
    EXPECT_NEAR(rb[0], -2.0 - 2.0 * f, 1e-5);
    EXPECT_NEAR(rc[0], 5.0 + 10.0 * f, 1e-4);
}

// ---- INTPLD, INTPLN ----

TEST(INTPLD, Cases) {
    const int n = 4;
    float xa[n] = {1.0f, 2.0f, 4.0f, 8.0f};
    float ya[n] = {10.0f, 20.0f, 30.0f, 70.0f};
    // ipos is both the starting element and, on return, the element where the search ended; it
    // moves forward only. An x equal to an inner abscissa belongs to the segment ending there, so
    // x = 4 leaves ipos at 2. Starting at 3 with x = 3 and the flag set gives 30 - 40·1/4 = 20
    // along segment 3-4, not the 25 of segment 2-3.
    const struct {
        int ipos;
        float x;
        int flag;
        float y;
        int iposAfter;
    } cases[] = {
        {1, 0.0f, 1, 0.0f, 1},     // below, extended along the first segment
        {1, 0.0f, 0, 10.0f, 1},    // below, held
        {1, 0.0f, 2, 10.0f, 1},    // only the low bit of the flag counts
        {1, 3.0f, 0, 25.0f, 2},
        {1, 4.0f, 0, 30.0f, 2},
        {2, 6.0f, 0, 50.0f, 3},
        {3, 1.5f, 0, 30.0f, 3},    // below element ipos: no backward search
        {3, 3.0f, 1, 20.0f, 3},    // ... or its extension along ipos, ipos+1
        {1, 10.0f, 1, 90.0f, 4},   // above, extended along the last segment
        {1, 10.0f, 0, 70.0f, 4},
        {4, 8.0f, 0, 70.0f, 4},    // ipos at the end and x on the last abscissa
    };
    for (const auto& c : cases) {
        // A copy, because INTPLD changes its argument and the message still needs the starting
        // value.
        int ipos = c.ipos;
        float y = -1.0f;
        INTPLD(ipos, n, n, c.x, y, xa, ya, c.flag);
        EXPECT_FLOAT_EQ(y, c.y) << "ipos " << c.ipos << " x " << c.x << " flag " << c.flag;
        EXPECT_EQ(ipos, c.iposAfter) << "ipos " << c.ipos << " x " << c.x;
    }
}

TEST(INTPLD, SearchPositionOutsideTheTableStaysInside) {
    const int n = 3;
    float xa[n] = {1.0f, 2.0f, 4.0f};
    float ya[n] = {10.0f, 20.0f, 40.0f};
    const struct {
        int ipos;
        float x;
        int flag;
        float y;
    } cases[] = {
        {0, 3.0f, 0, 30.0f},    // a position below 1 starts at element 1
        {-5, 0.0f, 1, 0.0f},
        {9, 3.0f, 0, 40.0f},    // beyond n: held at element n
        {3, 3.0f, 1, 30.0f},    // extension below element n uses its segment n-1, n
    };
    for (const auto& c : cases) {
        int ipos = c.ipos;
        float y = -1.0f;
        INTPLD(ipos, n, n, c.x, y, xa, ya, c.flag);
        EXPECT_FLOAT_EQ(y, c.y) << c.ipos;
        // Whatever position went in, the one returned must be a valid element number, since a
        // caller may pass it straight back for the next value.
        EXPECT_GE(ipos, 1);
        EXPECT_LE(ipos, n);
    }
    const int one = 1;
    int ipos = 1;
    float y = 0;
    // n is 1, so the further elements of xa and ya are out of bounds for the call. With no segment
    // to extend, even flag 1 gives the single ordinate.
    INTPLD(ipos, one, one, 5.0f, y, xa, ya, 1);
    EXPECT_EQ(y, 10.0f) << "a one-point table gives its ordinate";
}

TEST(INTPLD, EqualAbscissasGiveTheMean) {
    const int n = 3;
    float xa[n] = {1.0f, 2.0f, 2.0f};
    float ya[n] = {0.0f, 10.0f, 20.0f};
    // Elements 2 and 3 share the abscissa 2. Starting at element 2 puts the search on that segment
    // of zero width, and the mean replaces a division by zero.
    int ipos = 2;
    float y;
    const float x = 2.0f;
    INTPLD(ipos, n, n, x, y, xa, ya, 0);
    EXPECT_FLOAT_EQ(y, 15.0f);
}

TEST(INTPLN, SeveralCurvesAtOnce) {
    const int n = 3, k = 2, ld = 4;  // leading dimension larger than n
    float xa[n] = {0.0f, 1.0f, 3.0f};
    // Curves are stored one after another, ld apart, so the second starts at ya[4]. The -99
    // entries are padding that must not be read. At x = 5 the slopes 10 and -2 give 30 + 20 = 50
    // and 0 - 4 = -4.
    float ya[ld * k] = {0.0f, 10.0f, 30.0f, -99.0f, 5.0f, 4.0f, 0.0f, -99.0f};
    const struct {
        int ipos;
        float x;
        int flag;
        float y1, y2;
        int iposAfter;
    } cases[] = {
        {1, 2.0f, 0, 20.0f, 2.0f, 2}, {1, -1.0f, 1, -10.0f, 6.0f, 1}, {1, 5.0f, 1, 50.0f, -4.0f, 3},
        {1, 5.0f, 0, 30.0f, 0.0f, 3}, {3, 3.0f, 0, 30.0f, 0.0f, 3},
    };
    for (const auto& c : cases) {
        int ipos = c.ipos;
        float y[k];
        INTPLN(ipos, n, k, ld, k, c.x, y, xa, ya, c.flag);
        EXPECT_FLOAT_EQ(y[0], c.y1) << c.x;
        EXPECT_FLOAT_EQ(y[1], c.y2) << c.x;
        EXPECT_EQ(ipos, c.iposAfter) << c.x;
    }
}

// ---- INTPFQ, INTLVD ----

TEST(INTPFQ, FromTheStartingElement) {
    const int n = 4, m = 5;
    float ord[n] = {1.0f, 2.0f, 4.0f, 8.0f};
    float absc[n] = {0.0f, 10.0f, 20.0f, 30.0f};
    float asked[m] = {5.0f, 10.0f, 15.0f, 30.0f, 31.0f};
    float result[m];
    int ierr = 0;
    const int start = 2;
    INTPFQ(kNoChannel, ierr, start, n, m, n, m, ord, absc, result, asked);
    // Element 2 is the start, so 5 and 10 both get its ordinate 2. 15 is halfway between ordinates
    // 2 and 4. Past the last abscissa the result drops to 0, where the other look-ups hold or
    // extend.
    const float expected[m] = {2.0f, 2.0f, 3.0f, 8.0f, 0.0f};
    for (int j = 0; j < m; ++j) EXPECT_FLOAT_EQ(result[j], expected[j]) << asked[j];
}

// The look-up as described: each asked value held at the starting element's
// ordinate at or below that element, 0 beyond the last, otherwise interpolated
// in the segment ending at the first element (from where the previous value
// stopped) whose abscissa is not below the value by 1e-37 or more.
std::vector<float> describedIntpfq(int start, const std::vector<float>& ord, const std::vector<float>& absc,
                                   const std::vector<float>& asked) {
    const int n = static_cast<int>(absc.size());
    std::vector<float> out;
    // The position is carried from one asked value to the next and never moves back. A smaller
    // value that follows a larger one is therefore extended from the later segment, which the
    // falling case depends on.
    int current = start;
    for (float x : asked) {
        if (absc[start - 1] >= x) {
            out.push_back(ord[start - 1]);
            continue;
        }
        if (x > absc[n - 1]) {
            out.push_back(0.0f);
            continue;
        }
        int i = current;
        while (i < n && !(x - absc[i - 1] < 1e-37f)) ++i;
        // The loop's test is negated on purpose: with a NaN it stays true up to element n, so the
        // result is a NaN and later values are answered from the last segment.
        current = i;
        out.push_back(i <= 1 ? ord[0]
                             : ord[i - 2] + (x - absc[i - 2]) / (absc[i - 1] - absc[i - 2]) * (ord[i - 1] - ord[i - 2]));
    }
    return out;
}

// Rising curves (the look-up's usual tables), falling ones and ties, bit for
// bit as described, including more values than one stretch of the search holds.
TEST(INTPFQ, GivesTheDescribedValuesBitForBit) {
    struct Case {
        const char* name;
        int start;
        std::vector<float> absc, asked;
    };
    std::vector<Case> cases = {
        {"rising, interleaved", 1, {1, 2, 3, 5, 8, 13, 21, 34, 55, 89}, {0.5f, 1, 1.5f, 2.5f, 3, 4, 9, 20, 21, 60, 89, 90}},
        {"rising, from element 3", 3, {1, 2, 3, 5, 8, 13, 21, 34}, {1, 2.5f, 3, 3.5f, 7, 30, 34, 35}},
        {"equal abscissas", 1, {1, 2, 2, 2, 3, 4}, {1.5f, 2, 2, 2.5f, 3, 3.5f}},
        {"values far apart", 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, {1.5f, 19.5f}},
        {"falling asked values", 1, {1, 2, 3, 5, 8, 13}, {12, 7, 2.5f, 9, 1.5f}},
        {"a falling abscissa", 1, {1, 2, 1.5f, 5, 8, 13}, {1.2f, 1.8f, 3, 9}},
        {"not a number asked", 1, {1, 2, 3, 5}, {1.5f, std::nanf(""), 4}},
        {"one element", 1, {5}, {4, 5, 6}},
    };
    Case many{"three hundred values", 1, {}, {}};
    // Abscissas run from 10 to about 282.7 in slightly uneven steps. The asked values run from 5
    // to about 283.1, so the first six are held at the start and the last one falls beyond the
    // table.
    for (int i = 0; i < 200; ++i) many.absc.push_back(10.0f + 1.37f * static_cast<float>(i) + 0.01f * static_cast<float>(i % 7));
    for (int j = 0; j < 300; ++j) many.asked.push_back(5.0f + 0.93f * static_cast<float>(j));
    cases.push_back(many);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.absc.size()), m = static_cast<int>(c.asked.size());
        std::vector<float> ord(c.absc.size());
        // Fractions that mostly have no exact float form, so that a different order of operations
        // is likely to change the last bit.
        for (int i = 0; i < n; ++i) ord[static_cast<size_t>(i)] = 1.0f / static_cast<float>(i + 2);
        std::vector<float> result(c.asked.size(), -7.0f);
        int ierr = 0;
        INTPFQ(kNoChannel, ierr, c.start, n, m, n, m, ord.data(), c.absc.data(), result.data(), c.asked.data());
        const std::vector<float> expected = describedIntpfq(c.start, ord, c.absc, c.asked);
        // Bytes are compared because a NaN is never equal to itself; this also tells 0 from -0.
        for (int j = 0; j < m; ++j)
            EXPECT_EQ(std::memcmp(&result[static_cast<size_t>(j)], &expected[static_cast<size_t>(j)], sizeof(float)), 0)
                << "value " << j << ": " << result[static_cast<size_t>(j)] << " " << expected[static_cast<size_t>(j)];
    }
}

// INTLVD as described: positions above the starting abscissa are left;
// each other position adds the column interpolated in the segment ending at
// the first element (from where the previous position stopped) whose
// abscissa lies below it by more than 1e-20, or the last ordinate beyond the
// table (and so does every position after it).
std::vector<float> describedIntlvd(int start, const std::vector<float>& absc, const std::vector<float>& ord,
                                   const std::vector<float>& positions, std::vector<float> acc) {
    const int n = static_cast<int>(absc.size()), m = static_cast<int>(positions.size());
    int first = 1;
    while (first <= m && positions[first - 1] - absc[start - 1] > 1e-20f) ++first;
    // Starting one past the first element guarantees that the segment always has an element before
    // it to read.
    int i = start + 1;
    for (int pos = first; pos <= m; ++pos) {
        const float x = positions[pos - 1];
        while (i <= n && x - absc[i - 1] <= 1e-20f) ++i;
        if (i > n) {
            // The last ordinate goes to this position and to the remaining ones, without looking
            // at them again. A later position back inside the table would get it too.
            for (int rest = pos; rest <= m; ++rest) acc[rest - 1] += ord[n - 1];
            break;
        }
        // Positive in a falling table. The sum runs from the lower end of the segment: with
        // abscissas 0.9 and 0.5, the position 0.6 takes the ordinate at 0.5 plus a quarter of the
        // step to the one at 0.9.
        const float d = absc[i - 2] - absc[i - 1];
        acc[pos - 1] += ord[i - 1] + (ord[i - 2] - ord[i - 1]) * (x - absc[i - 1]) / d;
    }
    return acc;
}

TEST(INTLVD, GivesTheDescribedSumsBitForBit) {
    struct Case {
        const char* name;
        int start;
        std::vector<float> absc, positions;
    };
    std::vector<Case> cases = {
        {"falling, interleaved", 1, {0.99f, 0.9f, 0.7f, 0.5f, 0.3f, 0.2f, 0.1f, 0.05f, 0.01f},
         {0.999f, 0.95f, 0.9f, 0.8f, 0.6f, 0.55f, 0.5f, 0.4f, 0.25f, 0.15f, 0.12f, 0.07f, 0.02f, 0.005f}},
        {"from element 3", 3, {0.99f, 0.9f, 0.7f, 0.5f, 0.3f, 0.2f, 0.1f},
         {0.95f, 0.8f, 0.7f, 0.65f, 0.4f, 0.3f, 0.15f, 0.12f, 0.11f}},
        {"positions beyond the table in mid block", 1, {0.9f, 0.5f, 0.3f},
         {0.85f, 0.6f, 0.45f, 0.35f, 0.2f, 0.1f, 0.05f, 0.01f}},
        {"equal abscissas", 1, {0.9f, 0.5f, 0.5f, 0.5f, 0.1f}, {0.8f, 0.6f, 0.5f, 0.5f, 0.3f, 0.2f}},
        {"rising positions", 1, {0.9f, 0.7f, 0.5f, 0.3f}, {0.8f, 0.4f, 0.6f, 0.35f}},
        {"a rising abscissa", 1, {0.9f, 0.7f, 0.75f, 0.3f}, {0.85f, 0.72f, 0.5f, 0.4f}},
    };
    Case many{"two hundred positions", 1, {}, {}};
    // The table ends near 0.0194 while the positions go down to 0.005, so the last three take the
    // last ordinate. The uneven steps keep positions and abscissas from lining up.
    for (int i = 0; i < 173; ++i) many.absc.push_back(1.0f - 0.0057f * static_cast<float>(i) - 0.0001f * static_cast<float>(i % 5));
    for (int j = 0; j < 200; ++j) many.positions.push_back(1.0f - 0.005f * static_cast<float>(j));
    cases.push_back(many);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.absc.size()), m = static_cast<int>(c.positions.size());
        // Both matrices have two columns of ld elements. ld is larger than m, so confusing the two
        // would read the wrong elements, and using column 2 shows that the offset is applied.
        const int ld = m + 3, column = 2;
        std::vector<float> ord(static_cast<size_t>(ld) * 2, -1.0f), acc(static_cast<size_t>(ld) * 2, 0.0f);
        std::vector<float> ordColumn, startSums;
        for (int i = 0; i < n; ++i) ordColumn.push_back(ord[static_cast<size_t>(ld + i)] = 100.0f / static_cast<float>(i + 3));
        // Writes the starting sum into column 2 and keeps a copy for the reference. The values
        // differ from row to row, so overwriting instead of adding would be noticed.
        for (int i = 0; i < m; ++i) startSums.push_back(acc[static_cast<size_t>(ld + i)] = 0.25f * static_cast<float>(i));
        int ierr = 0;
        INTLVD(kNoChannel, ierr, c.start, m, n, column, ld, 2, c.positions.data(), c.absc.data(), ord.data(), acc.data());
        const std::vector<float> expected = describedIntlvd(c.start, c.absc, ordColumn, c.positions, startSums);
        for (int i = 0; i < m; ++i)
            EXPECT_EQ(std::memcmp(&acc[static_cast<size_t>(ld + i)], &expected[static_cast<size_t>(i)], sizeof(float)), 0)
                << "position " << i << ": " << acc[static_cast<size_t>(ld + i)] << " " << expected[static_cast<size_t>(i)];
        for (int i = 0; i < m; ++i) EXPECT_EQ(acc[static_cast<size_t>(i)], 0.0f) << "column 1 untouched";
    }
}

TEST(INTLVD, AddsOneColumnReadAtDescendingPositions) {
    const int n = 3, m = 5, ld = 5, cols = 2;
    float absc[n] = {30.0f, 20.0f, 10.0f};
    float ord[ld * cols] = {0, 0, 0, 0, 0, 3.0f, 2.0f, 1.0f, 0, 0};  // column 2: 3, 2, 1
    float positions[m] = {35.0f, 30.0f, 25.0f, 10.0f, 5.0f};
    float acc[ld * cols];
    for (float& v : acc) v = 100.0f;
    int ierr = 0;
    const int start = 1, column = 2;
    INTLVD(kNoChannel, ierr, start, m, n, column, ld, cols, positions, absc, ord, acc);
    // 35 lies above the starting abscissa and is left at 100. 25 is halfway and adds 2.5. 10 is on
    // the last abscissa, not above it, so like 5 it adds the last ordinate, 1.
    const float expected[m] = {100.0f, 103.0f, 102.5f, 101.0f, 101.0f};
    for (int i = 0; i < m; ++i) EXPECT_FLOAT_EQ(acc[ld + i], expected[i]) << positions[i];
    for (int i = 0; i < m; ++i) EXPECT_EQ(acc[i], 100.0f) << "column 1 untouched";
}

// ---- INTSD ----

struct IntsdCase {
    static constexpr int dim = 6;
    float xsyst[dim] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f};
    float sd[dim] = {5.0f, 4.0f, 4.5f, 2.0f, 3.0f, 2.5f};
    float xs[dim] = {}, ss[dim] = {};
};

TEST(INTSD, SmoothsTowardThePeakAndInterpolates) {
    IntsdCase c;
    const int mxbeg = 1, mxend = 6, mpos = 3, ibeg = 1, iend = 3;
    float x[3] = {1.5f, 2.5f, 5.5f};
    float scurve[3];
    int ierr = 0;
    INTSD(kNoChannel, ierr, 0, mxbeg, mxend, mpos, ibeg, iend, c.dim, c.xsyst, c.sd, c.xs, c.ss, x, scurve);
    EXPECT_EQ(ierr, 0);
    // Element 2 (before the peak) takes sd(3) because sd(2) < sd(3); element
    // 4 (after) keeps 2.0 (not above sd(5)); element 5 takes sd(6)? 3 > 2.5: yes.
    const float expectedSs[6] = {5.0f, 4.5f, 4.5f, 2.0f, 2.5f, 2.5f};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(c.ss[k], expectedSs[k]) << k + 1;
        EXPECT_EQ(c.xs[k], c.xsyst[k]);
    }
    // The smoothed column is what gets interpolated: at 1.5 it is (5 + 4.5) / 2 = 4.75, where the
    // raw deviations would give 4.5.
    EXPECT_FLOAT_EQ(scurve[0], 4.75f);
    EXPECT_FLOAT_EQ(scurve[1], 4.5f);
    EXPECT_FLOAT_EQ(scurve[2], 2.5f);
}

TEST(INTSD, WithoutPeakCopiesAndFailsBeyondTheTable) {
    NumericsScratch scratch;
    ASSERT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    IntsdCase c;
    const int mxbeg = 2, mxend = 5, mpos = 0, ibeg = 1, iend = 2;
    // The table in use ends at element 5, so 7.0 fails. 2.5 comes first and has its result, (4 +
    // 4.5) / 2, before the call gives up.
    float x[2] = {2.5f, 7.0f};
    float scurve[2] = {-1.0f, -1.0f};
    int ierr = 0;
    INTSD(kLogChannel, ierr, 0, mxbeg, mxend, mpos, ibeg, iend, c.dim, c.xsyst, c.sd, c.xs, c.ss, x, scurve);
    EXPECT_EQ(ierr, 1);
    for (int k = 2; k <= 5; ++k) EXPECT_EQ(c.ss[k - 1], c.sd[k - 1]);
    EXPECT_FLOAT_EQ(scurve[0], 4.25f);
    closeAllChannels();
    EXPECT_EQ(scratch.lines("zeblog.txt"), (std::vector<std::string>{" *** error intsd interpolation failed x  7"}));
}

TEST(INTSD, FailsAtTheFirstElement) {
    IntsdCase c;
    // The table starts at element 2, whose abscissa is 2. The value 1.5 lies below it, so there is
    // no earlier element to form a segment with, and it fails rather than being held.
    float x[1] = {1.5f};
    float scurve[1];
    int ierr = 0;
    INTSD(kNoChannel, ierr, 0, 2, 5, 0, 1, 1, c.dim, c.xsyst, c.sd, c.xs, c.ss, x, scurve);
    EXPECT_EQ(ierr, 1);
}

TEST(INTSD, DoesNotClearTheFlagAndTracesAboveOne) {
    NumericsScratch scratch;
    ASSERT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    IntsdCase c;
    float x[1] = {2.0f};
    float scurve[1];
    // Set before a call that succeeds, and still 1 afterwards: the caller has to clear the flag,
    // or an old failure looks like a new one.
    int ierr = 1;
    INTSD(kLogChannel, ierr, 2, 1, 3, 0, 1, 1, c.dim, c.xsyst, c.sd, c.xs, c.ss, x, scurve);
    EXPECT_EQ(ierr, 1);
    closeAllChannels();
    const auto log = scratch.lines("zeblog.txt");
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(log[1], " intsd mxbeg,mxend,mpos,ibeg,iend  1 3 0 1 1");
    EXPECT_EQ(log[2], " intsd xsyst,sd,xs,ss ");
    EXPECT_EQ(log[3], " 1 5 1 5");
    // A value on an abscissa uses the segment that ends there: x = 2 lies between 1 and 2, the
    // deviations are 5 and 4, and the result is 4.
    EXPECT_EQ(log[7], " intsd x,x1,x2,s1,s2,scurve  2 1 2 5 4 4");
}

// ---- INTERPCOMPRATIO, INTERPUSINGRATIO ----

TEST(INTERPCOMPRATIO, Cases) {
    float up[4] = {1.0f, 2.0f, 4.0f, 8.0f};
    float down[4] = {8.0f, 4.0f, 2.0f, 1.0f};
    // The ratio is (x - a(i1)) / (a(i2) - a(i1)), so 16 gives (16 - 4) / 4 = 3 on segment 3-4.
    // below and above refer to the value, not to the position: in the falling table 0.5 is below
    // and extends the last segment, (0.5 - 2) / (1 - 2) = 1.5. Without permission to extend, both
    // indices name the end element and the ratio is 0. The search also starts correctly from an i1
    // of 0.
    const struct {
        float* absc;
        float x;
        int below, above, i1In;
        int i1, i2;
        float ratio;
    } cases[] = {
        {up, 1.0f, 0, 0, 1, 1, 1, 0.0f},     // at abscissa(1), no extrapolation
        {up, 0.0f, 1, 0, 1, 1, 2, -1.0f},
        {up, 9.0f, 0, 0, 1, 4, 4, 0.0f},
        {up, 16.0f, 0, 1, 1, 3, 4, 3.0f},
        {up, 3.0f, 0, 0, 0, 2, 3, 0.5f},
        {up, 6.0f, 0, 0, 3, 3, 4, 0.5f},
        {up, 2.0f, 0, 0, 1, 1, 2, 1.0f},
        {down, 0.5f, 1, 0, 1, 3, 4, 1.5f},
        {down, 0.5f, 0, 0, 1, 4, 4, 0.0f},
        {down, 9.0f, 0, 1, 1, 1, 2, -0.25f},
        {down, 9.0f, 0, 0, 1, 1, 1, 0.0f},
        {down, 3.0f, 0, 0, 1, 2, 3, 0.5f},
    };
    for (const auto& c : cases) {
        int i1 = c.i1In, i2 = -1, ierr = 9;
        float ratio = -9.0f;
        const int n = 4;
        INTERPCOMPRATIO(c.x, n, c.absc, c.below, c.above, i1, i2, ratio, ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_EQ(i1, c.i1) << c.x;
        EXPECT_EQ(i2, c.i2) << c.x;
        EXPECT_FLOAT_EQ(ratio, c.ratio) << c.x;
    }
}

TEST(INTERPCOMPRATIO, TooFewPoints) {
    float a[1] = {1.0f};
    int i1 = 1, i2 = 0, ierr = 0;
    float ratio = 5.0f;
    // One point and no points are told apart by ierr, 2 and 1. The ratio is reset to 0, so an old
    // value is not left behind for the caller to use.
    INTERPCOMPRATIO(2.0f, 1, a, 1, 1, i1, i2, ratio, ierr);
    EXPECT_EQ(ierr, 2);
    EXPECT_EQ(ratio, 0.0f);
    INTERPCOMPRATIO(2.0f, 0, a, 1, 1, i1, i2, ratio, ierr);
    EXPECT_EQ(ierr, 1);
}

TEST(INTERPUSINGRATIO, AppliesTheSegmentToAnyOrdinates) {
    float ord[3] = {10.0f, 20.0f, 40.0f};
    // The value is ord(i1) + ratio·(ord(i2) - ord(i1)): 20 + 0.25·20 = 25, and with a ratio of -1
    // the first segment is extended back to 10 - 10 = 0. One segment and ratio from
    // INTERPCOMPRATIO can thus serve several columns.
    EXPECT_FLOAT_EQ(INTERPUSINGRATIO(0, ord, 2, 3, 0.25f), 25.0f);
    EXPECT_FLOAT_EQ(INTERPUSINGRATIO(0, ord, 1, 2, -1.0f), 0.0f);
}

}  // namespace
