// Beta-distribution probabilities of plotting positions, the smooth band of
// standard errors, curve densities and band indices.

#include <gtest/gtest.h>

#include <boost/math/special_functions/beta.hpp>
#include <string>
#include <vector>

#include "BetaBand.h"
#include "NumericsFrame.h"
#include "NumericsScratch.h"

using namespace eadlib;

namespace {

// Channel 0 can never be opened and lines sent to it are dropped, so routines given this number
// run without a log.
int kNoChannel = 0;

// An empty part is found in every text, so a table row with an empty message makes no demand on
// the log.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Runs a routine with the log channel open in a scratch folder and returns the log.
template <class F>
std::string withLog(F call) {
    NumericsScratch scratch;
    // EXPECT is used because an ASSERT needs a function that returns void, and this one returns
    // the log text.
    EXPECT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    call();
    // The channels are closed before the file is read, so the text is complete. The scratch folder
    // must also outlive the read, which is why the string is returned from inside its scope.
    closeAllChannels();
    return scratch.read("zeblog.txt");
}

// Small enough to check by hand: at probability 0.5 with three years the values are 1 - 0.5^3 =
// 0.875, then 0.5 by symmetry, then 0.5^3 = 0.125.
TEST(BTCLMT, ThreeYearsAtTheMedian) {
    int ierr = 0, n = 3, ndim = 3;
    float p = 0.5f;
    std::vector<float> f(3);
    BTCLMT(kNoChannel, ierr, n, ndim, p, f.data());
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(f[0], 0.875f, 1e-6f);
    EXPECT_NEAR(f[1], 0.5f, 1e-6f);
    EXPECT_NEAR(f[2], 0.125f, 1e-6f);
}

// The sizes and probabilities cover both tails, where most values lie close to 0 or 1, so the
// comparison uses an absolute tolerance rather than a relative one.
TEST(BTCLMT, AgreesWithTheIncompleteBetaFunction) {
    const struct {
        int n;
        float p;
    } cases[] = {{10, 0.9f}, {10, 0.3f}, {30, 0.5f}, {30, 0.05f}, {100, 0.99f}, {100, 0.01f}};
    for (const auto& c : cases) {
        int ierr = 0, n = c.n, ndim = c.n;
        float p = c.p;
        std::vector<float> f(c.n);
        BTCLMT(kNoChannel, ierr, n, ndim, p, f.data());
        ASSERT_EQ(ierr, 0);
        for (int k = 1; k <= c.n; ++k) {
            // The rank k counts from 1 and the array from 0. The two beta parameters are k and n -
            // k + 1 and always add up to n + 1; the argument is 1 - p because p is an exceedance
            // probability.
            const double expected = boost::math::ibeta(double(k), double(c.n - k + 1), 1.0 - double(c.p));
            EXPECT_NEAR(f[k - 1], expected, 2e-5) << "n " << c.n << " p " << c.p << " k " << k;
        }
        // Falls from 1 - p^n to (1 - p)^n.
        EXPECT_NEAR(f.front(), 1.0 - std::pow(double(c.p), c.n), 2e-5);
        // For n = 30 and p = 0.05 the last value is 0.95^30, about 0.215, while the first is
        // practically 1.
        EXPECT_NEAR(f.back(), std::pow(1.0 - double(c.p), c.n), 2e-5);
    }
}

// With p = 1.5 the argument 1 - p is -0.5, outside the range of the incomplete beta function. The
// failure must be passed up in ierr and the arguments must be written to the log.
TEST(BTCLMT, ProbabilityOutsideZeroToOneFails) {
    int ierr = 0, n = 3, ndim = 3;
    float p = 1.5f;
    std::vector<float> f(3);
    const std::string log = withLog([&] { BTCLMT(kLogChannel, ierr, n, ndim, p, f.data()); });
    EXPECT_EQ(ierr, 1);
    EXPECT_TRUE(contains(log, " *** btclmt error when calling betai \n")) << log;
    EXPECT_TRUE(contains(log, "    a,b,pn ")) << log;
}

struct SearchCase {
    const char* name;
    std::vector<float> sd;  // elements 1..npt
    // Position of the median, counted from 1 like the other positions in this table.
    int medpos;
    int ierr;
    // A 0 in mpos means that the row does not check it. The value -999 is what SEARCH itself
    // leaves in mpos on some failures.
    int mxbeg, mxend, mpos;  // expected when ierr is 0; mpos also on failure
    const char* message;
};

// Each row is a shape of the standard errors that the search for a maximum on either side of the
// median has to handle. In the row with equal minima the maxima are 5 at position 2 and 4 at
// position 8; the value 2 occurs at positions 4 and 6, and the earlier one is reported. In the
// first row the errors keep rising, so the end is taken at 5, one before the last of the 6 points.
TEST(SEARCH, Cases) {
    const SearchCase cases[] = {
        {"rising everywhere", {0, 1, 2, 3, 4, 5}, 3, 0, 2, 5, 2, " search mxbeg,npt  2 6"},
        {"four points", {0, 3, 2, 1}, 2, 1, 0, 0, -999, " search failed, initial max last point sd "},
        {"equal minima either side of the median", {0, 5, 4, 2, 3, 2, 3, 4, 0}, 5, 0, 2, 8, 4, ""},
        {"no rise after the first maximum", {0, 1, 5, 4, 3, 3, 3, 0}, 4, 1, 0, 0, 0,
         " search failed, no final max in sd error found "},
        {"rise right after the maximum", {0, 5, 6, 6, 6, 6, 0}, 3, 1, 0, 0, -999,
         " search failed, last max point close to mxbeg "},
    };
    for (const auto& c : cases) {
        std::vector<float> sd = c.sd;
        int npt = static_cast<int>(sd.size()), ndim = npt;
        std::vector<int> flag(npt);
        // The outputs start at 0, so an expected -999 can only be met if SEARCH has written it.
        int ierr = 0, idebug = 0, medpos = c.medpos, mxbeg = 0, mxend = 0, mpos = 0;
        const std::string log = withLog([&] {
            SEARCH(kLogChannel, ierr, npt, idebug, medpos, mxbeg, mxend, mpos, ndim, flag.data(), sd.data());
        });
        EXPECT_EQ(ierr, c.ierr) << c.name;
        // On failure the two ends of the band carry no agreed value, so they are compared for
        // successful rows only.
        if (c.ierr == 0) {
            EXPECT_EQ(mxbeg, c.mxbeg) << c.name;
            EXPECT_EQ(mxend, c.mxend) << c.name;
        }
        if (c.mpos != 0) {
            EXPECT_EQ(mpos, c.mpos) << c.name;
        }
        EXPECT_TRUE(contains(log, c.message)) << c.name << "\n" << log;
    }
}

TEST(DENSE, DensityOfAStraightLine) {
    // p = 1 - x / 10: the density is 0.1 everywhere, ends included.
    std::vector<float> x = {1, 2, 4, 7, 9}, p;
    // The probabilities come out as 0.9, 0.8, 0.6, 0.3 and 0.1, falling as the values rise. The
    // density is the slope with its sign turned, which makes it positive for such a curve.
    for (float v : x) p.push_back(1.0f - v / 10.0f);
    int n = 5, ndim = 5;
    // Points are numbered from 1, and the uneven spacing of x would expose a slope taken per point
    // instead of per unit of x.
    for (int ipoint = 1; ipoint <= n; ++ipoint) {
        int ierrd = 0, ierr = 0;
        float dfdx = 0;
        DENSE(kNoChannel, ipoint, n, ierrd, ierr, ndim, dfdx, p.data(), x.data());
        EXPECT_EQ(ierrd, 0);
        EXPECT_EQ(ierr, 0);
        EXPECT_NEAR(dfdx, 0.1f, 1e-6f) << ipoint;
    }
}

// Two separate flags are involved: ierrd reports points too close for a slope, which the caller
// can pass over, and ierr reports a wrong location or a wrong curve.
TEST(DENSE, TooClosePointsAndBadInput) {
    int n = 4, ndim = 4;
    {
        // Equal first two values: no slope, no message.
        std::vector<float> x = {2, 2, 3, 4}, p = {0.9f, 0.5f, 0.1f, 0.01f};
        int ipoint = 1, ierrd = 0, ierr = 0;
        float dfdx = 0;
        const std::string log =
            withLog([&] { DENSE(kLogChannel, ipoint, n, ierrd, ierr, ndim, dfdx, p.data(), x.data()); });
        // The -99999 marks a density that was not computed, so a caller has to look at ierrd
        // before using the value.
        EXPECT_EQ(dfdx, -99999.0f);
        EXPECT_EQ(ierrd, 1);
        EXPECT_EQ(ierr, 0);
        EXPECT_EQ(log, "");
    }
    {
        std::vector<float> x = {1, 2, 3, 4}, p = {0.9f, 0.5f, 0.1f, 0.01f};
        // The valid locations for four points are 1 to 4; these are the nearest ones outside on
        // each side.
        for (int ipoint : {0, 5}) {
            int ierrd = 0, ierr = 0;
            float dfdx = 0;
            const std::string log =
                withLog([&] { DENSE(kLogChannel, ipoint, n, ierrd, ierr, ndim, dfdx, p.data(), x.data()); });
            EXPECT_EQ(ierr, 1);
            EXPECT_TRUE(contains(log, " *** dense error improper location on freq curve \n")) << log;
        }
    }
    {
        // A curve shorter than three points has no proper location either.
        std::vector<float> x = {1, 2}, p = {0.9f, 0.5f};
        int two = 2, ipoint = 1, ierrd = 0, ierr = 0;
        float dfdx = 0;
        DENSE(kNoChannel, ipoint, two, ierrd, ierr, two, dfdx, p.data(), x.data());
        EXPECT_EQ(ierr, 1);
    }
    {
        // Probability rising with the value: the density stays negative.
        std::vector<float> x = {1, 2, 3, 4}, p = {0.1f, 0.2f, 0.3f, 0.4f};
        int ipoint = 2, ierrd = 0, ierr = 0;
        float dfdx = 0;
        const std::string log =
            withLog([&] { DENSE(kLogChannel, ipoint, n, ierrd, ierr, ndim, dfdx, p.data(), x.data()); });
        EXPECT_EQ(ierr, 1);
        // The value is still delivered along with the error: the slope is +0.1, so the density
        // comes out near -0.1 and is not cut off at zero.
        EXPECT_LT(dfdx, 0.0f);
        EXPECT_TRUE(contains(log, " dense warning dfdx less than zero \n")) << log;
        EXPECT_TRUE(contains(log, " dense ipoint,ncurve  2 4\n")) << log;
    }
}

// The result is the range of positions, counted from 1, whose probabilities lie between pmn and
// pmx. Points equal to a bound are left out: for 0.9 and 0.1 only 0.5 at position 3 remains. For
// 0.9 and 0.5 the first point below is 3 and the last above is 2, an empty range that a loop from
// ibeg to iend simply skips.
TEST(INDEX, BandBetweenTwoProbabilities) {
    std::vector<float> p = {0.999f, 0.9f, 0.5f, 0.1f, 0.01f};
    int n = 5, ndim = 5;
    const struct {
        float pmx, pmn;
        int ierr, ibeg, iend;
    } cases[] = {
        {0.9f, 0.1f, 0, 3, 3},      // strictly inside, with the margin
        {1.0f, 0.1f, 0, 1, 3},      // pmx above every p
        {0.9f, 0.5f, 0, 3, 2},      // empty range is no error
        {0.9f, 0.0001f, 1, 3, 0},   // no end found
        {0.001f, 0.0001f, 1, 0, 0}, // no start found
    };
    for (const auto& c : cases) {
        int ierr = 0, ibeg = 0, iend = 0;
        float pmx = c.pmx, pmn = c.pmn;
        INDEX(kNoChannel, ierr, n, ibeg, iend, ndim, pmx, pmn, p.data());
        EXPECT_EQ(ierr, c.ierr) << c.pmx << " " << c.pmn;
        // The positions in the two failing rows are not compared; only the error flag counts
        // there.
        if (c.ierr == 0) {
            EXPECT_EQ(ibeg, c.ibeg);
            EXPECT_EQ(iend, c.iend);
        }
    }
}

TEST(BTCOMP, RecordOfFiveYearsOrLessFailsWithAMessage) {
    // Five is the longest record that is refused, so it is tested along with shorter ones.
    for (int years : {2, 4, 5}) {
        int nsyst = years, ksyst = years;
        // The arrays have exactly as many elements as there are years, with no spare room, and the
        // same number is passed as the dimension.
        std::vector<float> p(years), x(years), fbeta(years), xmu(years), slbeta(years), z(years);
        std::vector<int> iwork(years);
        for (int i = 1; i <= years; ++i) {
            // Plotting positions i / (n + 1) in falling order: for five years they run from 5/6
            // down to 1/6, and never reach 0 or 1. The input is thus a proper curve, and the
            // length of the record is the reason for the error.
            p[i - 1] = float(years - i + 1) / float(years + 1);
            x[i - 1] = 100.0f + 10.0f * i;
        }
        int ierr = 0, idebug = 0, idense = 0, mxbeg = 0, mxend = 0, mpos = 0;
        float pmin = 0.0001f, pmax = 0.999f, xm = 130, sd = 20, pmomx = 0.9f, pmomn = 0.1f;
        const std::string log = withLog([&] {
            BTCOMP(kLogChannel, ierr, idebug, idense, mxbeg, mxend, mpos, nsyst, ksyst, iwork.data(), pmin, pmax, xm,
                   sd, pmomx, pmomn, p.data(), fbeta.data(), xmu.data(), slbeta.data(), x.data(), z.data());
        });
        EXPECT_EQ(ierr, 1) << years;
        EXPECT_TRUE(contains(log, " *** error btcomp ***\n")) << log;
        EXPECT_TRUE(contains(log, "record too short for order statistics")) << log;
    }
}

}  // namespace
