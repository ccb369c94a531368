// The frequency-curve routines of the study creation program: the regression of order-statistic
// standard errors (BTREG), interpolation on a frequency curve (INTPFR), stages to flows and
// exceedance probabilities (QNTDAM) and the smoothing of standard errors (SMOOTH).

#include <gtest/gtest.h>

#include <boost/math/distributions/normal.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "BetaBand.h"
#include "FrequencyCurveRoutines.h"
#include "FrequencyFactors.h"
#include "NumericsFrame.h"
#include "NumericsScratch.h"

using namespace eadlib;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

template <class F>
std::string withLog(F call)
{
    NumericsScratch scratch;
    EXPECT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    call();
    closeAllChannels();
    return scratch.read("zeblog.txt");
}

// Exceedance probability of a standard normal deviate, and the deviate of a probability.
double upperTail(double z) { return boost::math::cdf(boost::math::complement(boost::math::normal(), z)); }
double deviateOf(double p) { return boost::math::quantile(boost::math::complement(boost::math::normal(), p)); }

// ---- SMOOTH -------------------------------------------------------------------------------------

struct SmoothCase {
    const char* name;
    std::vector<float> x, s;
    int i1, i2;
    int ierr;
    std::vector<float> expected;  // s afterwards
    const char* message;          // a record of the log ("" none)
};

TEST(SMOOTH, BandsAdjustedAndEndJumpsChecked)
{
    const SmoothCase cases[] = {
        {"monotone bands unchanged", {10, 20, 30, 40, 50}, {1, 1, 1, 1, 1}, 2, 5, 0, {1, 1, 1, 1, 1}, ""},
        // x + 2s falls from 60 at point 4 to 52 at point 5: s(4) = (52 - 40) / 2.
        {"upper band folds back", {10, 20, 30, 40, 50}, {1, 1, 1, 10, 1}, 1, 5, 0, {1, 1, 1, 6, 1}, ""},
        // The change at m feeds the comparison at m - 1: s(4) = (132 - 120) / 2, then
        // s(3) = (132 - 110) / 2.
        {"upper fold carried down", {0, 50, 110, 120, 130}, {1, 1, 12, 10, 1}, 1, 5, 0, {1, 1, 11, 6, 1}, ""},
        // x - 2s falls from 8 at point 1 to 6 at point 2: s(2) = (12 - 8) / 2.
        {"lower band folds back", {10, 12, 30, 40}, {1, 3, 1, 1}, 1, 2, 0, {1, 2, 1, 1}, ""},
        // a = 23, b = 14: a jump of 64 percent at the last plotting position; the lower side
        // (x - 2s falls from 8 to -1 at point 2) is left as it is.
        {"last plotting position jump", {10, 11, 12, 40}, {1, 6, 1, 1}, 2, 2, 1, {1, 6, 1, 1},
         " *** smooth error - frequency curve standard \n     error at last plotting position larger \n"
         "     than extrapolated value \n     possible alternative, use IFLOW = 1 \n"},
        // c = 18, d = 15: 17 percent at the first plotting position.
        {"first plotting position jump", {10, 20, 21}, {1, 1, 3}, 1, 2, 1, {1, 1, 3},
         " *** smooth error - frequency curve standard \n     error at first plotting position larger \n"},
        {"two points", {10, 20}, {1, 1}, 1, 1, 0, {1, 1}, ""},
        // a = 21, b = 20: exactly 5 percent passes.
        {"ratio of exactly 5 percent passes", {20, 19.5f}, {0.5f, 0.25f}, 1, 1, 0, {0.5f, 0.25f}, ""},
        {"band value zero at the end check", {10, -2}, {1, 1}, 1, 1, 1, {1, 1}, "band value zero"},
        {"one point", {10}, {1}, 1, 1, 1, {1}, "points or plotting positions outside the curve"},
        {"i2 beyond the points", {10, 20, 30}, {1, 1, 1}, 1, 4, 1, {1, 1, 1}, "    n, i1, i2  3 1 4"},
        {"i1 at the last point", {10, 20, 30}, {1, 1, 1}, 3, 3, 1, {1, 1, 1}, "outside the curve"},
    };
    for (const SmoothCase& c : cases) {
        std::vector<float> x = c.x, s = c.s;
        int n = static_cast<int>(x.size()), i1 = c.i1, i2 = c.i2, unused = 0, ierr = -1;
        const std::string log = withLog([&] { SMOOTH(kLogChannel, n, i1, ierr, i2, unused, x.data(), s.data()); });
        EXPECT_EQ(ierr, c.ierr) << c.name << "\n" << log;
        for (std::size_t i = 0; i < s.size(); ++i) EXPECT_FLOAT_EQ(s[i], c.expected[i]) << c.name << " " << i + 1;
        if (*c.message)
            EXPECT_TRUE(contains(log, c.message)) << c.name << "\n" << log;
        else
            EXPECT_EQ(log, "") << c.name;
    }
}

// ---- INTPFR -------------------------------------------------------------------------------------

struct IntpfrRun {
    int ierr = -1;
    std::vector<float> pi, yi;
    std::string log;
};

IntpfrRun intpfr(std::vector<float> x, std::vector<float> p, std::vector<float> y, std::vector<float> xi)
{
    IntpfrRun run;
    int n = static_cast<int>(x.size()), m = static_cast<int>(xi.size()), unused = 0;
    run.pi.assign(xi.size(), -1.0f);
    run.yi.assign(xi.size(), -1.0f);
    run.log = withLog([&] {
        INTPFR(kLogChannel, run.ierr, n, m, unused, unused, x.data(), p.data(), y.data(), xi.data(), run.pi.data(),
               run.yi.data());
    });
    return run;
}

TEST(INTPFR, ValuesLinearProbabilitiesOnProbabilityPaper)
{
    const std::vector<float> x = {1, 2, 3}, p = {0.5f, 0.1f, 0.01f}, y = {100, 200, 300};
    const IntpfrRun run = intpfr(x, p, y, {1, 1.5f, 2, 2.5f, 3});
    ASSERT_EQ(run.ierr, 0) << run.log;
    const double z1 = deviateOf(0.5), z2 = deviateOf(0.1), z3 = deviateOf(0.01);
    const double expectedP[] = {0.5, upperTail(z1 + (z2 - z1) * 0.5), 0.1, upperTail(z2 + (z3 - z2) * 0.5), 0.01};
    const float expectedY[] = {100, 150, 200, 250, 300};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(run.yi[i], expectedY[i]) << i;
        // The 26.2.17 approximation is good to 7.5e-8; single precision to some 1e-7.
        EXPECT_NEAR(run.pi[i], expectedP[i], 2e-6) << i;
    }
    EXPECT_EQ(run.log, "");
}

TEST(INTPFR, SegmentsAtOrAboveProbabilityOneAndAbscissasThatDoNotAscend)
{
    // A segment starting at probability 1 is linear in probability.
    IntpfrRun run = intpfr({1, 2, 3}, {1.0f, 0.5f, 0.1f}, {10, 20, 30}, {1.5f});
    EXPECT_EQ(run.ierr, 0);
    EXPECT_FLOAT_EQ(run.pi[0], 0.75f);
    EXPECT_FLOAT_EQ(run.yi[0], 15.0f);

    // The search never moves back: 1.5 after 2.5 is taken on the segment 2..3 (w = -0.5).
    run = intpfr({1, 2, 3}, {0.5f, 0.1f, 0.01f}, {100, 200, 300}, {2.5f, 1.5f});
    EXPECT_EQ(run.ierr, 0);
    EXPECT_FLOAT_EQ(run.yi[1], 150.0f);
    const double z2 = deviateOf(0.1), z3 = deviateOf(0.01);
    EXPECT_NEAR(run.pi[1], upperTail(z2 - (z3 - z2) * 0.5), 2e-6);
}

struct IntpfrFailure {
    const char* name;
    std::vector<float> x, p, y, xi;
    std::vector<float> pi, yi;  // afterwards (-1: untouched)
    const char* message;
};

TEST(INTPFR, Refusals)
{
    const IntpfrFailure cases[] = {
        {"above the curve", {1, 2, 3}, {0.5f, 0.1f, 0.01f}, {1, 2, 3}, {2, 3.5f}, {-1, -1}, {-1, -1},
         " *** error intpfr extrapolation required \n value to high x  3.5 3\n"},
        {"below the curve", {1, 2, 3}, {0.5f, 0.1f, 0.01f}, {1, 2, 3}, {0.5f, 2}, {-1, -1}, {-1, -1},
         " value to low x  0.5 1\n"},
        {"both sides: high reported", {1, 2, 3}, {0.5f, 0.1f, 0.01f}, {1, 2, 3}, {0.5f, 4}, {-1, -1}, {-1, -1},
         " value to high x  4 3\n"},
        {"end probability of 1", {1, 2, 3}, {0.5f, 1.0f, 0.1f}, {100, 200, 300}, {1.5f, 2.5f}, {0.5f, -1},
         {100, -1}, " *** intpfr error calling sndisi *** \n     pfr(ipos-1)  0.5\n     pfr(ipos)  1\n"},
        {"equal abscissas", {1, 1, 2}, {0.5f, 0.2f, 0.1f}, {1, 2, 3}, {1}, {-1}, {-1}, "equal abscissas"},
        {"one curve point", {1}, {0.5f}, {1}, {1}, {-1}, {-1}, "fewer than 2 curve points"},
    };
    for (const IntpfrFailure& c : cases) {
        const IntpfrRun run = intpfr(c.x, c.p, c.y, c.xi);
        EXPECT_EQ(run.ierr, 1) << c.name;
        for (std::size_t i = 0; i < c.xi.size(); ++i) {
            EXPECT_FLOAT_EQ(run.pi[i], c.pi[i]) << c.name << " " << i;
            EXPECT_FLOAT_EQ(run.yi[i], c.yi[i]) << c.name << " " << i;
        }
        EXPECT_TRUE(contains(run.log, c.message)) << c.name << "\n" << run.log;
    }
    // No abscissa to evaluate: nothing to do, no failure.
    EXPECT_EQ(intpfr({1, 2}, {0.5f, 0.1f}, {1, 2}, {}).ierr, 0);
}

// ---- QNTDAM -------------------------------------------------------------------------------------

struct Qntdam {
    int idebug = 0, iprob = 0, nout = -7, nopt = 6;
    std::vector<int> iopt = {0, 0, 0, 0, 0, 0};
    float xm = 3.0f, sd = 0.5f, skew = 0.0f;
    std::vector<float> tranIn = {0, 20000}, tranOut = {0, 10000};
    std::vector<float> ratStage = {1, 2, 3}, ratFlow = {100, 1000, 10000};
    std::vector<float> waveIn = {0, 10}, waveOut = {1, 11};
    std::vector<float> interIn = {0, 10}, interOut = {0, 5};
    std::vector<float> stage;
    std::vector<float> prob, flow, logFlow, kfac;
    std::string log;

    void run()
    {
        const int k = static_cast<int>(stage.size());
        prob.assign(stage.size(), -1.0f);
        flow.assign(stage.size(), -1.0f);
        logFlow.assign(stage.size(), -1.0f);
        kfac.assign(stage.size(), -1.0f);
        int ntran = static_cast<int>(tranIn.size()), nrat = static_cast<int>(ratStage.size());
        int nwave = static_cast<int>(waveIn.size()), ninter = static_cast<int>(interIn.size()), unused = 0;
        log = withLog([&] {
            QNTDAM(kLogChannel, idebug, iprob, ntran, nrat, nwave, ninter, nout, k, iopt.data(), nopt, unused, unused,
                   unused, unused, unused, xm, sd, skew, tranOut.data(), tranIn.data(), ratFlow.data(),
                   ratStage.data(), waveOut.data(), waveIn.data(), interOut.data(), interIn.data(), prob.data(),
                   flow.data(), logFlow.data(), kfac.data(), stage.data());
        });
    }
};

TEST(QNTDAM, FlowsLogarithmsFactorsAndProbabilitiesWithoutSkew)
{
    Qntdam q;
    q.stage = {0.5f, 1.5f, 2, 2.5f, 4};
    q.run();
    EXPECT_EQ(q.nout, 5);
    // Below the rating curve its first flow, above it its last.
    const float flows[] = {100, 550, 1000, 5500, 10000};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(q.flow[i], flows[i]) << i;
        const double lq = std::log10(double(flows[i]));
        EXPECT_NEAR(q.logFlow[i], lq, 1e-6) << i;
        EXPECT_NEAR(q.kfac[i], (lq - 3.0) / 0.5, 1e-5) << i;
        // Without skew the factor is the deviate.
        EXPECT_NEAR(q.prob[i], upperTail((lq - 3.0) / 0.5), 2e-6) << i;
    }
    EXPECT_EQ(q.log, "");
}

TEST(QNTDAM, SkewedFactorsAreReadBackwardsFromTheTable)
{
    // The factor of skew 0.5 at 1 percent exceedance (2.68572, Bulletin 17B) and of skew -0.5
    // (1.95472) give back 1 percent.
    struct Case {
        float skew, factor;
        double probability;
    };
    const Case cases[] = {{0.5f, 2.68572f, 0.01}, {-0.5f, 1.95472f, 0.01}};
    for (const Case& c : cases) {
        Qntdam q;
        q.skew = c.skew;
        const float flow = std::pow(10.0f, q.xm + c.factor * q.sd);
        q.ratStage = {1, 2};
        q.ratFlow = {flow, flow * 2};
        q.stage = {1};
        q.run();
        EXPECT_NEAR(q.kfac[0], c.factor, 1e-5) << c.skew;
        EXPECT_NEAR(q.prob[0], c.probability, 2e-5) << c.skew << " " << c.factor;
        EXPECT_EQ(q.log, "");
    }
}

TEST(QNTDAM, StageCurvesOptionsAndSwitches)
{
    // Interior (halves), then wave (+1): stage 4 becomes 3 on the rating curve: 10000.
    Qntdam q;
    q.iopt = {0, 1, 0, 1, 0, 1};
    q.stage = {3.0f, 4.0f};
    q.run();
    EXPECT_FLOAT_EQ(q.stage[0], 2.5f);
    EXPECT_FLOAT_EQ(q.stage[1], 3.0f);
    EXPECT_FLOAT_EQ(q.flow[0], 5500.0f / 2);  // through the transform (halves)
    EXPECT_FLOAT_EQ(q.flow[1], 10000.0f / 2);

    // Flow against stage only: stages moved, nothing else touched.
    q = Qntdam();
    q.iopt = {1, 0, 0, 1, 0, 0};
    q.stage = {2.0f};
    q.run();
    EXPECT_FLOAT_EQ(q.stage[0], 3.0f);
    EXPECT_EQ(q.nout, -7);
    EXPECT_FLOAT_EQ(q.flow[0], -1.0f);
    EXPECT_FLOAT_EQ(q.prob[0], -1.0f);

    // Option 1 neither 0 nor 1: flows without logarithms or probabilities.
    q = Qntdam();
    q.iopt = {2, 0, 0, 0, 0, 0};
    q.stage = {2.0f};
    q.run();
    EXPECT_EQ(q.nout, 1);
    EXPECT_FLOAT_EQ(q.flow[0], 1000.0f);
    EXPECT_FLOAT_EQ(q.logFlow[0], -1.0f);

    // Probability switch not 0: logarithms only.
    q = Qntdam();
    q.iprob = 1;
    q.stage = {2.0f};
    q.run();
    EXPECT_NEAR(q.logFlow[0], 3.0f, 1e-6);
    EXPECT_FLOAT_EQ(q.kfac[0], -1.0f);
    EXPECT_FLOAT_EQ(q.prob[0], -1.0f);

    // Stages that do not ascend: 1.5 after 2.5 takes the value at the segment's start.
    q = Qntdam();
    q.stage = {2.5f, 1.5f};
    q.run();
    EXPECT_FLOAT_EQ(q.flow[0], 5500.0f);
    EXPECT_FLOAT_EQ(q.flow[1], 1000.0f);
}

TEST(QNTDAM, DebugPrintout)
{
    Qntdam q;
    q.idebug = 5;
    q.nopt = 3;
    q.stage = {2.0f};
    q.run();
    EXPECT_TRUE(contains(q.log, " *** debug printout from qntdam ***\n"
                                " option flags flow vs stage   trans   rating   wave  levee  interior \n"
                                " 0 0 0\n"
                                "  \n"
                                "  flow  stage  exceedance probability\n"
                                "  1000.0  2.0000 0.50000\n"))
        << q.log;
}

TEST(QNTDAM, WhatCannotBeComputedIsLogged)
{
    // A skew beyond the table: its last row, and records for every value.
    Qntdam q;
    q.skew = 3.5f;
    q.stage = {2.0f, 3.0f};
    q.run();
    EXPECT_GE(q.prob[0], 0.0f);
    std::size_t count = 0;
    for (std::size_t at = q.log.find("*** error qntdam calling pt3"); at != std::string::npos;
         at = q.log.find("*** error qntdam calling pt3", at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << q.log;
    EXPECT_TRUE(contains(q.log, " xm,sdev,skew,qpl,dqpl \n 3 0.5 3.5 3 0\n")) << q.log;

    // A flow of zero has no logarithm.
    q = Qntdam();
    q.ratFlow = {0, 1000, 10000};
    q.stage = {1.0f, 2.0f};
    q.run();
    EXPECT_FLOAT_EQ(q.logFlow[0], -901.0f);
    EXPECT_FLOAT_EQ(q.kfac[0], -901.0f);
    EXPECT_FLOAT_EQ(q.prob[0], -901.0f);
    EXPECT_NEAR(q.prob[1], 0.5f, 1e-6);
    EXPECT_TRUE(contains(q.log, "flow zero or negative")) << q.log;

    // No spread: logarithms, but no factors or probabilities.
    q = Qntdam();
    q.sd = 0.0f;
    q.stage = {2.0f};
    q.run();
    EXPECT_NEAR(q.logFlow[0], 3.0f, 1e-6);
    EXPECT_FLOAT_EQ(q.kfac[0], -901.0f);
    EXPECT_FLOAT_EQ(q.prob[0], -901.0f);
    EXPECT_TRUE(contains(q.log, "standard deviation not above zero")) << q.log;

    // A rating curve of one point: nothing computed, nothing changed.
    q = Qntdam();
    q.ratStage = {1};
    q.ratFlow = {100};
    q.iopt = {0, 0, 0, 1, 0, 0};
    q.stage = {2.0f};
    q.run();
    EXPECT_EQ(q.nout, -7);
    EXPECT_FLOAT_EQ(q.stage[0], 2.0f);
    EXPECT_FLOAT_EQ(q.flow[0], -1.0f);
    EXPECT_TRUE(contains(q.log, "rating curve with fewer than 2 points")) << q.log;
}

// ---- BTREG --------------------------------------------------------------------------------------

// A record of n annual peaks on Weibull plotting positions, p descending, with values from a
// normal curve (mean 1000, standard deviation 200).
struct Record {
    int nsyst;
    std::vector<float> p, x, cl, xmu, s, xk;
    std::vector<int> iwork;
    explicit Record(int n) : nsyst(n), p(n), x(n), cl(n), xmu(n, 0), s(n, 0), xk(n, 0), iwork(n)
    {
        for (int i = 1; i <= n; ++i) {
            p[i - 1] = 1.0f - float(i) / float(n + 1);
            x[i - 1] = 1000.0f + 200.0f * float(deviateOf(p[i - 1]));
        }
    }
};

struct BtregRun {
    int ierr = -1, ilow = -1, ihigh = 0, mpos = 0;
    float pmpos = 0, al = 0, bl = 0, au = 0, bu = 0, rsql = 0, rsqu = 0;
    std::string log;
};

BtregRun btreg(Record& r, float xm, float sd, int idebug = 0, int nsample = 0)
{
    BtregRun run;
    int n = r.nsyst;
    if (nsample < 1) nsample = n;
    float pmin = 0.0001f, pmax = 0.999f, pmomx = 0.9f, pmomn = 0.1f;
    run.log = withLog([&] {
        BTREG(kLogChannel, run.ierr, idebug, run.ilow, run.ihigh, run.mpos, n, nsample, r.iwork.data(), pmin, pmax,
              xm, sd, pmomx, pmomn, run.pmpos, run.al, run.bl, run.au, run.bu, run.rsql, run.rsqu, r.p.data(),
              r.cl.data(), r.xmu.data(), r.s.data(), r.x.data(), r.xk.data());
    });
    return run;
}

// Least squares of s on xk over points first..last, in double precision.
void leastSquares(const Record& r, int first, int last, double& intercept, double& slope, double& rsq)
{
    double sx = 0, sy = 0;
    const int c = last - first + 1;
    for (int i = first; i <= last; ++i) {
        sx += r.xk[i - 1];
        sy += r.s[i - 1];
    }
    const double mx = sx / c, my = sy / c;
    double sxx = 0, syy = 0, sxy = 0;
    for (int i = first; i <= last; ++i) {
        sxx += (r.xk[i - 1] - mx) * (r.xk[i - 1] - mx);
        syy += (r.s[i - 1] - my) * (r.s[i - 1] - my);
        sxy += (r.xk[i - 1] - mx) * (r.s[i - 1] - my);
    }
    slope = sxy / sxx;
    intercept = (sy - slope * sx) / c;
    rsq = sxy * sxy / sxx / syy;
}

TEST(BTREG, TwoLinesOfStandardErrorMeetAtTheSmallestError)
{
    Record r(30);
    const BtregRun run = btreg(r, 1000.0f, 200.0f);
    ASSERT_EQ(run.ierr, 0) << run.log;
    for (int i = 2; i <= r.nsyst - 1; ++i) {
        EXPECT_NEAR(r.xk[i - 1], (r.x[i - 1] - 1000.0f) / 200.0f, 1e-5) << i;
        EXPECT_GT(r.s[i - 1], 0.0f) << i;
    }
    // ilow: the first point above one half whose first confidence limit passes 0.9.
    int ilow = 999;
    for (int i = 2; i <= r.nsyst - 1; ++i) {
        if (r.p[i - 1] <= 0.5f) continue;
        std::vector<float> f(r.nsyst);
        int ierr = 0, n = r.nsyst;
        BTCLMT(0, ierr, n, n, r.p[i - 1], f.data());
        if (f[0] > 0.9f) ilow = std::min(ilow, i);
    }
    EXPECT_EQ(run.ilow, ilow);

    // The band and the meeting point as SEARCH finds them on the standard errors.
    int i50 = 999;
    for (int i = 2; i <= r.nsyst - 1; ++i)
        if (r.p[i - 1] < 0.5f) i50 = std::min(i50, i);
    int ierr = 0, mxbeg = 0, mxend = 0, mpos = 0, n = r.nsyst, idebug = 0;
    std::vector<int> flags(r.nsyst);
    SEARCH(0, ierr, n, idebug, i50, mxbeg, mxend, mpos, n, flags.data(), r.s.data());
    ASSERT_EQ(ierr, 0);
    ASSERT_GT(mpos - mxbeg + 1, 2);
    ASSERT_GT(mxend - mpos + 1, 2);
    EXPECT_EQ(run.mpos, mpos);
    EXPECT_FLOAT_EQ(run.pmpos, r.p[mpos - 1]);

    double a = 0, b = 0, rsq = 0;
    leastSquares(r, mxbeg, mpos, a, b, rsq);
    EXPECT_NEAR(run.bl, b, 1e-3 * std::fabs(b));
    EXPECT_NEAR(run.al, a, 1e-3 * std::fabs(a));
    EXPECT_NEAR(run.rsql, rsq, 1e-3);
    EXPECT_LE(run.bl, 0.0f);
    leastSquares(r, mpos, mxend, a, b, rsq);
    EXPECT_NEAR(run.bu, b, 1e-3 * std::fabs(b));
    EXPECT_NEAR(run.au, a, 1e-3 * std::fabs(a));
    EXPECT_NEAR(run.rsqu, rsq, 1e-3);
    EXPECT_GE(run.bu, 0.0f);
    EXPECT_FALSE(contains(run.log, "btreg nsyst,i50,mxbeg,mxend,mpos"));

    const BtregRun traced = btreg(r, 1000.0f, 200.0f, 2);
    EXPECT_TRUE(contains(traced.log, " btreg nsyst,i50,mxbeg,mxend,mpos \n 30 " + std::to_string(i50) + " " +
                                         std::to_string(mxbeg) + " " + std::to_string(mxend) + " " +
                                         std::to_string(mpos) + "\n"))
        << traced.log;
}

TEST(BTREG, Refusals)
{
    {
        // The data's standard deviation of zero would divide every frequency factor by zero.
        Record r(30);
        const BtregRun run = btreg(r, 1000.0f, 0.0f);
        EXPECT_EQ(run.ierr, 1);
        EXPECT_TRUE(contains(run.log, "standard deviation of the data not above zero")) << run.log;
    }
    {
        // Confidence limits of a sample of 29 for 30 points would leave the last one unset.
        Record r(30);
        const BtregRun run = btreg(r, 1000.0f, 200.0f, 0, 29);
        EXPECT_EQ(run.ierr, 1);
        EXPECT_TRUE(contains(run.log, "sample size below the number of points, nsample, nsyst  29 30")) << run.log;
    }
    {
        Record r(2);
        const BtregRun run = btreg(r, 1000.0f, 200.0f);
        EXPECT_EQ(run.ierr, 1);
        EXPECT_TRUE(contains(run.log, "fewer than 3 points, nsyst  2")) << run.log;
    }
    {
        // Values that fall as the exceedance probability falls: the standard errors fall away
        // from the frequent end, and the lower line rises.
        Record r(30);
        for (int i = 1; i <= r.nsyst; ++i) r.x[i - 1] = 1000.0f - 200.0f * float(deviateOf(r.p[i - 1]));
        const BtregRun run = btreg(r, 1000.0f, 200.0f);
        EXPECT_EQ(run.ierr, 1) << run.log;
        EXPECT_GT(run.bl, 0.0f);
        EXPECT_TRUE(contains(run.log, " btreg error slope of regression greater than zero\n"
                                      "       for exceedance probabilities greater than \n"
                                      "       50% chance exceedance \n  al,bl "))
            << run.log;
        EXPECT_TRUE(contains(run.log, "\n       s  ")) << run.log;
        EXPECT_TRUE(contains(run.log, "\n      xk  ")) << run.log;
    }
}

} // namespace
