// Routines of the computation with uncertainty, one by one: class counting
// and histograms, moments, sampled curves, levee reliability, record
// intervals and the window program's progress routine.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ConsoleStatus.h"
#include "NumericsScratch.h"
#include "ead/Histograms.h"
#include "ead/MonteCarlo.h"
#include "ead/SimulationProgress.h"

using namespace eadlib;

namespace {

// Calls the numerics routines directly with small inputs worked out by hand and compares their
// output arrays, error codes and printed texts with the expected numbers. Output arrays are often
// filled with an impossible value such as -1, -4 or -7 first, so an entry the routine left alone
// can be told from one it wrote. Tests that read printed text open the channels, run the routine,
// and call closeAllChannels before reading the files through NumericsScratch. The histogram state
// outlives a call, and two tests depend on that by running histogramOf twice. The progress test
// sets a shared window and handler and has to clear both again.
bool contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// ---- HISTI and FHIST ----

TEST(HISTI, ValueGoesToTheFirstClassWhoseBoundIsAboveIt) {
    // Four bounds separate five counts: one below the first bound, one between each neighbouring
    // pair, and one for all that is left over.
    const std::vector<float> bound = {0.0f, 1.0f, 2.0f, 3.0f};  // 4 classes, 5 counts
    struct Case {
        float x;
        int cls;
    };
    // A value equal to a bound belongs to the class above it: 1.0 is not below bound 1.0 but is
    // below 2.0, so it lands in class 3. NaN is below no bound and therefore ends in the last
    // class, together with 3.0 and 1e9.
    for (const Case& k : std::vector<Case>{{-1.0f, 1}, {0.0f, 2}, {0.5f, 2}, {1.0f, 3}, {2.999f, 4}, {3.0f, 5},
                                           {1e9f, 5}, {std::nanf(""), 5}}) {
        std::vector<int> hits(5, 0);
        HISTI(4, 5, k.x, bound.data(), hits.data());
        // Classes are numbered from 1 and the counts from 0, hence the shift by one.
        EXPECT_EQ(hits[static_cast<size_t>(k.cls - 1)], 1) << k.x;
    }
}

TEST(HISTI, EqualBoundsSendEveryValueToTheLastClass) {
    const std::vector<float> bound(10, 0.0f);
    std::vector<int> hits(11, 0);
    // Zero is not below a bound of zero, so no class claims it and all seven calls reach count 11.
    // A run with no damage relies on this.
    for (int i = 0; i < 7; ++i) HISTI(10, 11, 0.0f, bound.data(), hits.data());
    EXPECT_EQ(hits[10], 7);
}

TEST(FHIST, ExceedanceFrequenciesFromCounts) {
    NumericsScratch s;
    const std::vector<int> hits = {1, 2, 3, 4};
    std::vector<float> freq(4, -1.0f);
    // Starts at a nonzero value to show that success resets the code to 0.
    int ierr = 5;
    FHIST(kLogChannel, kWarnChannel, ierr, 3, 4, 10, hits.data(), freq.data());
    EXPECT_EQ(ierr, 0);
    // Each frequency is the share of realisations left above the class: (10 - 1) / 10 = 0.9, then
    // (9 - 2) / 10 = 0.7, (7 - 3) / 10 = 0.4 and finally 0.
    EXPECT_FLOAT_EQ(freq[0], 0.9f);
    EXPECT_FLOAT_EQ(freq[1], 0.7f);
    EXPECT_FLOAT_EQ(freq[2], 0.4f);
    EXPECT_FLOAT_EQ(freq[3], 0.0f);
}

TEST(FHIST, CountsThatMissRealisationsAreReportedOnBothChannels) {
    NumericsScratch s;
    openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append);
    openChannel(kWarnChannel, NumericsFile::Warning, OpenMode::FromStart);
    const std::vector<int> hits = {1, 2, 3, 4};
    std::vector<float> freq(4, -1.0f);
    int ierr = 0;
    // The counts add up to 10 while 11 realisations are claimed. The routine must refuse before it
    // writes a frequency, so the -1 entries survive.
    FHIST(kLogChannel, kWarnChannel, ierr, 3, 4, 11, hits.data(), freq.data());
    closeAllChannels();
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(freq, std::vector<float>(4, -1.0f));
    EXPECT_TRUE(contains(s.read("zeblog.txt"), " error fhist - n .ne. nsim  10 11"));
    EXPECT_TRUE(contains(s.read("warn.txt"), " error fhist - n .ne. nsim  10 11"));
}

// ---- the histogram module ----

struct HistogramRun {
    int ierr = -1;
    std::vector<float> stdFreq = std::vector<float>(11, -1.0f);
};

// Writes an iteration file with the given EADs and AEPs and builds the
// histograms from it, claiming nsim realisations.
HistogramRun histogramOf(const NumericsScratch& s, const std::vector<float>& ead, const std::vector<float>& aep,
                         int nsim, int nstd = 8) {
    // Three heading lines come before the data, the layout in which the simulation writes this
    // file; the realisations follow as number, EAD and AEP.
    std::string text = "Subroutine SIM, file Zeb_ead.txt\n header\n ---\n";
    for (size_t i = 0; i < ead.size(); ++i)
        text += " " + std::to_string(i + 1) + " " + std::to_string(ead[i]) + " " + std::to_string(aep[i]) + "\n";
    s.write("Zeb_ead.txt", text);
    // The log is appended to, so text of an earlier call in the same test remains in it, while the
    // warning file starts empty each time. The iteration file must be opened with Append too,
    // because its rows were written just above.
    openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append);
    openChannel(kWarnChannel, NumericsFile::Warning, OpenMode::FromStart);
    openChannel(kEadIterationChannel, NumericsFile::EadIterations, OpenMode::Append);
    // The starting values also act as limits: the lowest AEP cannot come out above 0.9999 nor the
    // highest below 0.0001. The highest EAD starts at 0, so a run of zeros gives a range from 0 to
    // 0.
    float lo = 1e30f, hi = 0, alo = 0.9999f, ahi = 0.0001f;
    for (float e : ead) lo = std::min(lo, e), hi = std::max(hi, e);
    for (float a : aep) alo = std::min(alo, a), ahi = std::max(ahi, a);
    static const float kStd[11] = {0.2f, 0.1f, 0.05f, 0.025f, 0.02f, 0.01f, 0.005f, 0.002f, 0.001f, 0.0005f, 0.0002f};
    static const float kEvents[6] = {0.1f, 0.04f, 0.02f, 0.01f, 0.004f, 0.002f};
    HistogramRun r;
    // The capacity for standard AEPs is 11, the size of both arrays, but only the first nstd of
    // them are used.
    HISTOGRAM(kLogChannel, kWarnChannel, kEadIterationChannel, r.ierr, nsim, 0, lo, hi, alo, ahi, 11, nstd, kStd,
              r.stdFreq.data(), kEvents, 6);
    closeAllChannels();
    return r;
}

TEST(HISTOGRAM, ClassCountFollowsTheSquareRootOfTheRealisations) {
    NumericsScratch s;
    struct Case {
        int nsim, nclass;
    };
    // The root of 50 is about 7 and is raised to 10 classes, the root of 10000 is used as it is,
    // and the root of 1000000 would be 1000 but is held at 710.
    for (const Case& k : std::vector<Case>{{50, 10}, {10000, 100}, {1000000, 710}}) {
        std::vector<float> ead(50), aep(50);
        for (int i = 0; i < 50; ++i) ead[i] = static_cast<float>(i), aep[i] = 0.01f * static_cast<float>(i % 7 + 1);
        // The file has 50 rows in each case, so for the two larger claims the counts cannot add
        // up. The class count and the claimed number are expected in the state all the same.
        histogramOf(s, ead, aep, k.nsim);
        EXPECT_EQ(histogramState().nclass, k.nclass) << k.nsim;
        EXPECT_EQ(histogramState().nsimHist, k.nsim);
    }
}

TEST(HISTOGRAM, ZeroEadFallsIntoTheClassAboveTheFirstBound) {
    NumericsScratch s;
    std::vector<float> ead = {0.0f, 5.0f, 10.0f, 10.0f}, aep = {0.1f, 0.2f, 0.3f, 0.4f};
    const HistogramRun r = histogramOf(s, ead, aep, 4);
    const HistogramState& h = histogramState();
    EXPECT_EQ(r.ierr, 0);
    // The first bound is 0 as well, and a value equal to a bound goes to the class above it, so
    // the first count stays empty.
    EXPECT_EQ(h.eadHits[0], 0);
    EXPECT_EQ(h.eadHits[1], 1);
    EXPECT_FLOAT_EQ(h.eadBound[0], 0.0f);
    // The last bound lies a tenth above the largest EAD, 1.1 * 10 = 11, so no value exceeds it and
    // the last frequency is 0.
    EXPECT_FLOAT_EQ(h.eadBound[10], 11.0f);
    EXPECT_FLOAT_EQ(h.eadFreq[10], 0.0f);
}

TEST(HISTOGRAM, EqualValuesFillOneMiddleClass) {
    NumericsScratch s;
    const HistogramRun r = histogramOf(s, std::vector<float>(20, 50.0f), std::vector<float>(20, 0.01f), 20);
    const HistogramState& h = histogramState();
    EXPECT_EQ(r.ierr, 0);
    // The bounds run from 0.9 * 50 to 1.1 * 50, which gives equal values a range with some width
    // instead of none.
    EXPECT_FLOAT_EQ(h.eadBound[0], 45.0f);
    EXPECT_NEAR(h.eadBound[10], 55.0f, 1e-4f);
    int filled = 0;
    for (int i = 0; i <= 10; ++i)
        if (h.eadHits[i] == 20) filled = i + 1;
    // Ten steps of 1 from 45 put the sixth bound at 50, right on the value. Rounding of that bound
    // decides whether 50 counts as below it (class 6) or not (class 7), so both are accepted.
    EXPECT_TRUE(filled == 6 || filled == 7) << filled;  // the class at 50
}

TEST(HISTOGRAM, AllZeroDamageCountsInTheLastClass) {
    NumericsScratch s;
    const HistogramRun r = histogramOf(s, std::vector<float>(30, 0.0f), std::vector<float>(30, 0.02f), 30);
    const HistogramState& h = histogramState();
    EXPECT_EQ(r.ierr, 0);
    // With a range from 0 to 0 the bounds are all 0, and a value equal to them passes on to count
    // 11.
    EXPECT_EQ(h.eadHits[10], 30);
    // Nothing is counted before the last class, so the exceedance frequency stays (30 - 0) / 30 =
    // 1 up to there.
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(h.eadFreq[i], 1.0f);
}

TEST(HISTOGRAM, ShortIterationFileFailsButStillPrints) {
    NumericsScratch s;
    // A complete run first, to leave known frequencies in the state that the failing run must not
    // change.
    histogramOf(s, std::vector<float>(20, 1.0f), std::vector<float>(20, 0.01f), 20);
    const std::vector<float> kept(histogramState().eadFreq, histogramState().eadFreq + 11);
    // The log is opened for appending, so without emptying it the headings looked for below could
    // come from the first run.
    s.write("zeblog.txt", "");
    // Fifteen rows are written but 20 realisations are claimed, so the count check in FHIST fails.
    const HistogramRun r = histogramOf(s, std::vector<float>(15, 1.0f), std::vector<float>(15, 0.01f), 20);
    EXPECT_EQ(r.ierr, 1);
    EXPECT_EQ(std::vector<float>(histogramState().eadFreq, histogramState().eadFreq + 11), kept);
    EXPECT_TRUE(contains(s.read("warn.txt"), " error fhist - n .ne. nsim  15 20"));
    const std::string log = s.read("zeblog.txt");
    // The heading gives the number of printed rows, one more than the 10 classes.
    EXPECT_TRUE(contains(log, "Histogram and Frequency Curve of EAD Distribution, Number of class intervals   11"));
    EXPECT_TRUE(contains(log, "Histogram and Frequency Curve of AEP Distribution"));
    EXPECT_TRUE(contains(log, "Frequency Interpolated at Standard Annual Exceedance Probabilities"));
}

TEST(HISTOGRAMPASSBACK, HandsBackNclassRowsAndTheSavedAeps) {
    NumericsScratch s;
    std::vector<float> ead(40), aep(40);
    for (int i = 0; i < 40; ++i) ead[i] = static_cast<float>(i * i), aep[i] = 0.001f * static_cast<float>(i + 1);
    histogramOf(s, ead, aep, 40, 8);
    // The arrays hold 711 rows, the largest class count of 710 and one more. The -4 marks rows
    // that were not handed back.
    std::vector<int> eh(711, -4), ah(711, -4);
    std::vector<float> eb(711, -4), ef(711, -4), ab(711, -4), af(711, -4), sa(10, -4), sf(10, -4);
    int nsimHist = 0, nclass = 0, nstd = 0;
    HISTOGRAMPASSBACK(711, nsimHist, nclass, eh.data(), ah.data(), eb.data(), ef.data(), ab.data(), af.data(), 10,
                      nstd, sa.data(), sf.data());
    EXPECT_EQ(nsimHist, 40);
    EXPECT_EQ(nclass, 10);
    EXPECT_NE(eh[9], -4);
    EXPECT_EQ(eh[10], -4);  // row nclass + 1 is printed, not handed back
    EXPECT_FLOAT_EQ(eb[1], histogramState().eadBound[1]);
    EXPECT_FLOAT_EQ(af[3], histogramState().aepFreq[3]);
    EXPECT_EQ(nstd, 8);
    EXPECT_FLOAT_EQ(sa[7], 0.002f);
    // Only the eight pairs in use are copied; the ninth entry keeps its mark.
    EXPECT_EQ(sa[8], -4.0f);
    // Eleven standard AEPs are not saved: the pairs of the earlier call stay.
    const float before = histogramState().stdFreqSaved[0];
    histogramOf(s, ead, aep, 40, 11);
    HISTOGRAMPASSBACK(711, nsimHist, nclass, eh.data(), ah.data(), eb.data(), ef.data(), ab.data(), af.data(), 10,
                      nstd, sa.data(), sf.data());
    // Still 8 although the second call used 11, so a caller gets the earlier call's standard pairs
    // beside the new histogram.
    EXPECT_EQ(nstd, 8);
    EXPECT_FLOAT_EQ(sf[0], before);
    // A caller's vectors shorter than the histogram are not overrun.
    std::vector<int> shortHits(5, -4);
    std::vector<float> shortVec(5, -4);
    // The capacities passed are 3 rows and 2 standard pairs, below the 10 and 8 held. One array
    // may serve for several outputs here because only the entry just past the capacity is checked.
    HISTOGRAMPASSBACK(3, nsimHist, nclass, shortHits.data(), shortHits.data(), shortVec.data(), shortVec.data(),
                      shortVec.data(), shortVec.data(), 2, nstd, sa.data(), sf.data());
    EXPECT_EQ(shortHits[3], -4);
    EXPECT_EQ(shortVec[3], -4.0f);
}

// ---- MOMEQ ----

TEST(MOMEQ, MeanStandardDeviationAndSkewFromSums) {
    NumericsScratch s;
    int ilog = kLogChannel, nmom = 3, ierr = 7;
    const std::vector<double> x = {1, 2, 4, 8, 20};
    double s1 = 0, s2 = 0, s3 = 0;
    // The routine takes the sums of the values, their squares and their cubes, and returns mean,
    // standard deviation and skew in the same three variables.
    for (double v : x) s1 += v, s2 += v * v, s3 += v * v * v;
    int n = 5;
    MOMEQ(ilog, nmom, n, ierr, s1, s2, s3);
    EXPECT_EQ(ierr, 0);
    double m2 = 0, m3 = 0;
    for (double v : x) m2 += std::pow(v - 7.0, 2), m3 += std::pow(v - 7.0, 3);
    // Sample variance with n - 1; sample skew with n / ((n - 1)(n - 2)).
    const double sd = std::sqrt(m2 / 4.0);
    // The sum 35 over 5 values gives 7. The squared deviations add up to 240, so the standard
    // deviation is the root of 60, about 7.746; the cubed ones add up to 1830, for a skew of about
    // 1.64.
    EXPECT_DOUBLE_EQ(s1, 7.0);
    EXPECT_NEAR(s2, sd, 1e-12);
    EXPECT_NEAR(s3, 5.0 / (4.0 * 3.0) * m3 / (sd * sd * sd), 1e-12);
}

TEST(MOMEQ, EdgeCounts) {
    NumericsScratch s;
    openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append);
    int ilog = kLogChannel, nmom = 3, ierr = 0;
    // One value: the standard deviation is refused.
    int n = 1;
    double a = 5, b = 25, c = 125;
    MOMEQ(ilog, nmom, n, ierr, a, b, c);
    EXPECT_EQ(ierr, 1);
    // The mean is worked out before the standard deviation is refused, so it is valid even though
    // the error code is set.
    EXPECT_EQ(a, 5.0);
    // Three equal values.
    n = 3;
    a = 6, b = 12, c = 24;
    MOMEQ(ilog, nmom, n, ierr, a, b, c);
    EXPECT_EQ(ierr, 0);
    EXPECT_DOUBLE_EQ(a, 2.0);
    EXPECT_DOUBLE_EQ(b, 0.0);
    // Without spread the skew would be divided by zero, so -9999 is returned in its place, and
    // this does not count as an error.
    EXPECT_DOUBLE_EQ(c, -9999.0);
    // Two values: a defined skew of 0 and no failure.
    n = 2;
    a = 3, b = 5, c = 9;  // values 1 and 2
    MOMEQ(ilog, nmom, n, ierr, a, b, c);
    EXPECT_EQ(ierr, 0);
    EXPECT_DOUBLE_EQ(a, 1.5);
    // From the sums alone: (5 - 3 * 3 / 2) / (2 - 1) = 0.5 is the variance. The skew factor would
    // divide by n - 2 = 0, which is why the skew is set to 0.
    EXPECT_NEAR(b, std::sqrt(0.5), 1e-15);
    EXPECT_EQ(c, 0.0);
    // No values.
    n = 0;
    // The variables still hold the results of the previous call, which does not matter: with no
    // values even the mean is refused.
    MOMEQ(ilog, nmom, n, ierr, a, b, c);
    EXPECT_EQ(ierr, 1);
    closeAllChannels();
    const std::string log = s.read("zeblog.txt");
    EXPECT_TRUE(contains(log, "*** error momeq - sdev - # of val n  1"));
    EXPECT_TRUE(contains(log, "*** error momeq - mean - # of val n  0"));
}

// ---- GENGR ----

struct GengrCase {
    // The medians and standard deviations serve the normal draw. The hi, lo, both and ratio arrays
    // describe the triangular one, with 0.5 above the mode, 0.25 below it, their sum, and the
    // lower part's share of that sum.
    std::vector<float> x, err, hi, lo, both, ratio, prob;
    explicit GengrCase(std::vector<float> median, std::vector<float> sd) : x(std::move(median)), err(std::move(sd)) {
        const size_t n = x.size();
        hi.assign(n, 0.5f);
        lo.assign(n, 0.25f);
        both.assign(n, 0.75f);
        ratio.assign(n, 0.25f / 0.75f);
        prob.assign(n, 0.5f);
    }
    // Draws one curve. A curveKind of 0 takes x as log flows and returns flows, while 1 returns
    // the values in the units of x. With igrerr 1 the deviate zc moves the points, and with igrerr
    // 3 the probability cl does.
    std::vector<float> draw(int curveKind, int igrerr, float zc, float cl) {
        std::vector<float> out(x.size(), -1.0f);
        int ilog = 0, idebug = 0, nfr = static_cast<int>(x.size()), kfr = 200, itrc = 0, itrace = 0, isim = 1;
        int iopt[6] = {curveKind, 0, 0, 0, 0, 0};
        float climit[6] = {cl, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
        GENGR(ilog, idebug, iopt, igrerr, nfr, kfr, zc, climit, x.data(), err.data(), hi.data(), lo.data(),
              both.data(), ratio.data(), out.data(), itrc, itrace, isim, prob.data());
        return out;
    }
};

TEST(GENGR, ZeroDeviateGivesTheMediansAsFlows) {
    GengrCase g({2.0f, 2.5f, 3.0f}, {0.1f, 0.1f, 0.1f});
    // With a deviate of 0 the standard deviations drop out, leaving 10 to the power of each
    // median: 100, about 316.2 and 1000.
    const std::vector<float> q = g.draw(0, 1, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(q[0], 100.0f);
    EXPECT_NEAR(q[1], std::pow(10.0f, 2.5f), 1e-2f);
    EXPECT_NEAR(q[2], 1000.0f, 1e-2f);
}

TEST(GENGR, DecreasingPairTakesTheCopyNearerEachMedian) {
    // Medians 2.05, 2.1 drawn at zc = -1 give the raw log flows 2.0, 1.9:
    // forward 2.0, 2.00001; backward 1.89999, 1.9; both points take the
    // forward copy, the nearer to their medians.
    GengrCase g({2.05f, 2.1f}, {0.05f, 0.2f});
    // For the first point the forward copy is 0.05 from the median and the backward one 0.15; for
    // the second the distances are 0.09999 and 0.2.
    const std::vector<float> q = g.draw(0, 1, -1.0f, 0.5f);
    EXPECT_NEAR(std::log10(q[0]), 2.0f, 2e-6f);
    EXPECT_NEAR(std::log10(q[1]), 2.00001f, 2e-6f);
    EXPECT_LE(q[0], q[1]);
}

TEST(GENGR, RisingRunIsKeptNonDecreasing) {
    GengrCase g({1.0f, 1.1f, 1.2f, 1.3f}, {0.0f, 0.5f, 0.0f, 0.0f});
    // Only the second point has an error, so it alone is moved, from 1.1 to 0.6, and falls below
    // its left neighbour.
    const std::vector<float> s = g.draw(1, 1, -1.0f, 0.5f);  // raw 1.0, 0.6, 1.2, 1.3
    for (size_t i = 1; i < s.size(); ++i) EXPECT_LE(s[i - 1], s[i]);
    // Here the forced rise between points is 0.001, against 0.00001 for log flows. The distances
    // to the median are 0.099 forward and 0.5 backward.
    EXPECT_FLOAT_EQ(s[1], 1.001f);  // forward 1.001 is nearer 1.1 than backward 0.6
}

TEST(GENGR, TriangularCurveIgnoresTheDeviate) {
    GengrCase g({1.0f, 2.0f, 3.0f}, {0.3f, 0.3f, 0.3f});
    EXPECT_EQ(g.draw(1, 3, -2.0f, 0.3f), g.draw(1, 3, 2.0f, 0.3f));
    // At the median's own exceedance probability the mode comes back.
    const std::vector<float> mid = g.draw(1, 3, 0.0f, 1.0f - 0.25f / 0.75f);
    EXPECT_NEAR(mid[1], 2.0f, 1e-5f);
}

// ---- SIMCRV ----

TEST(SIMCRV, StageCurveSamplesNeitherTransformNorRatingAndSumsTheCategories) {
    int ilog = 0, itrtyp = 1, isttyp = 1, iwrtyp = 1, idmtyp = 1, ntran = 2, nrat = 2, nrunup = 2, ndampt = 3,
        ncat = 2, ncatp1 = 3, kopt = 6, ktran = 2, krat = 2, krunup = 2, kdam = 3, kcat = 3, klimit = 6;
    int iopt[6] = {1, 1, 1, 1, 0, 0};
    float climit[6] = {0.5f, 0.1f, 0.1f, 0.5f, 0.9f, 0.5f};
    // The transform and rating curves have errors of 1, unlike the runup and damage, and their
    // outputs start at -7, so a curve sampled by mistake would show.
    std::vector<float> tran = {1, 2}, tup = {1, 1}, tlw = {1, 1}, tb = {0, 0}, tr = {0, 0}, tlm = {-7, -7};
    std::vector<float> srat = {1, 2}, sup = {1, 1}, slw = {1, 1}, sb = {0, 0}, sr = {0, 0}, slm = {-7, -7};
    std::vector<float> wrun = {1, 2}, wup = {0, 0}, wlw = {0, 0}, wb = {0, 0}, wr = {0, 0}, wlm = {-7, -7};
    // Damage is stored category by category, three stages each: 0, 10, 20, then 0, 1, 2, then a
    // third block left for the total.
    std::vector<float> dam = {0, 10, 20, 0, 1, 2, 0, 0, 0}, dup(9, 0.0f), dlw(9, 0.0f), db(9, 0.0f), dr(9, 0.0f),
                       dlm(9, -7.0f);
    SIMCRV(ilog, itrtyp, isttyp, iwrtyp, idmtyp, ntran, nrat, nrunup, ndampt, ncat, ncatp1, iopt, kopt, ktran, krat,
           krunup, kdam, kcat, klimit, climit, tran.data(), tup.data(), tlw.data(), tb.data(), tr.data(), tlm.data(),
           srat.data(), sup.data(), slw.data(), sb.data(), sr.data(), slm.data(), wrun.data(), wup.data(), wlw.data(),
           wb.data(), wr.data(), wlm.data(), dam.data(), dup.data(), dlw.data(), db.data(), dr.data(), dlm.data());
    EXPECT_EQ(tlm, (std::vector<float>{-7, -7}));
    EXPECT_EQ(slm, (std::vector<float>{-7, -7}));
    EXPECT_NEAR(wlm[1], 2.0f, 1e-5f);  // zero runup error: the runup itself
    EXPECT_NEAR(dlm[1], 10.0f, 1e-4f);
    EXPECT_NEAR(dlm[6], 0.0f, 1e-4f);
    // The total block starts at index 6 and adds the sampled categories stage by stage: 10 + 1 =
    // 11 and 20 + 2 = 22.
    EXPECT_NEAR(dlm[7], 11.0f, 1e-4f);
    EXPECT_NEAR(dlm[8], 22.0f, 1e-4f);
}

// ---- LVRELY ----

struct LeveeCase {
    // Failure probability by elevation: none up to 10, certain from 14, and linear between the
    // points, so 11 gives 0.25.
    std::vector<float> fel = {10.0f, 12.0f, 14.0f}, fp = {0.0f, 0.5f, 1.0f};
    float reliability = -1.0f;
    // Takes stages with their exceedance probabilities and returns the second array as LVRELY
    // leaves it. The copy of the stages is needed because the ends are clipped to the failure
    // table during the computation, and callers must not see that.
    std::vector<float> run(std::vector<float> x, std::vector<float> y, int idebug = 0) {
        int ilog = kLogChannel, n = static_cast<int>(x.size()), nfail = 3, kx = 30, kfail = 3;
        float pevent = 0.01f;
        const std::vector<float> x0 = x;
        LVRELY(ilog, idebug, n, nfail, kx, kfail, pevent, reliability, fel.data(), fp.data(), x.data(), y.data());
        EXPECT_EQ(x, x0);  // stages come back unchanged
        return y;
    }
};

TEST(LVRELY, StagesBelowTheNoFailureElevationGiveFullReliability) {
    NumericsScratch s;
    openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append);
    LeveeCase k;
    k.run({8.0f, 9.0f, 10.0f}, {1.0f, 0.5f, 0.1f});
    closeAllChannels();
    EXPECT_FLOAT_EQ(k.reliability, 1.0f);
    EXPECT_EQ(s.lines("zeblog.txt"),
              (std::vector<std::string>{"", "", "*** debug lvrely***", "     possible geotechnical failure "}));
}

TEST(LVRELY, LowestStageAboveCertainFailureGivesNone) {
    NumericsScratch s;
    LeveeCase k;
    // Even the lowest stage, 14.5, is above 14, where failure is certain, so nothing of the
    // distribution is left to survive.
    k.run({14.5f, 15.0f}, {1.0f, 0.2f});
    EXPECT_FLOAT_EQ(k.reliability, 0.0f);
}

TEST(LVRELY, HandFixtureWithBothEndsClipped) {
    NumericsScratch s;
    openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append);
    LeveeCase k;
    // Stages 9, 11, 13, 15 exceeded with 1.0, 0.6, 0.2, 0.0.
    // Clipped: 10 (p 0.8), 11 (0.6), 13 (0.2), 14 (0.1).
    // Intervals: [10, 11] mid 10.5 fail 0.125, dp 0.2 -> 0.025;
    //            [11, 13] mid 12 fail 0.5, dp 0.4 -> 0.2;
    //            [13, 14] mid 13.5 fail 0.875, dp 0.1 -> 0.0875;
    //            top 0.1 certain failure. Total 0.4125.
    const std::vector<float> y = k.run({9.0f, 11.0f, 13.0f, 15.0f}, {1.0f, 0.6f, 0.2f, 0.0f}, 1);
    closeAllChannels();
    EXPECT_NEAR(k.reliability, 1.0f - 0.4125f, 1e-6f);
    // Failure probability from each point upward.
    EXPECT_NEAR(y[0], 0.4125f, 1e-6f);
    // Each entry is the one before less the failure of the interval between them: 0.4125 - 0.025 =
    // 0.3875, then - 0.2 = 0.1875, then - 0.0875 = 0.1, the certain failure at the top.
    EXPECT_NEAR(y[1], 0.3875f, 1e-6f);
    EXPECT_NEAR(y[2], 0.1875f, 1e-6f);
    EXPECT_NEAR(y[3], 0.1f, 1e-6f);
    const std::string log = s.read("zeblog.txt");
    EXPECT_TRUE(contains(log, " Assurance Results for event:  0.01000"));
    // The value is 0.5875; only its leading digits are compared, so the check does not hang on how
    // the last digit is rounded.
    EXPECT_TRUE(contains(log, " Levee Reliability (rlevee):  0.587"));
    EXPECT_TRUE(contains(log, std::string(8, ' ') + "Total" + std::string(40, ' ') + "   0.41250"));
    EXPECT_TRUE(contains(log, "*** leaving lvrely***"));
}

TEST(LVRELY, CurveThatNeverReachesCertainFailureCountsItsTopAsFailure) {
    NumericsScratch s;
    openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append);
    LeveeCase k;
    // Stages 10, 12 exactly at the table ends of the open range: 10 is the
    // clipped bottom; 12 < 14 leaves the top open.
    k.run({10.0f, 12.0f}, {0.5f, 0.1f});
    closeAllChannels();
    // [10, 12] mid 11 fail 0.25, dp 0.4 -> 0.1; top 0.1. Total 0.2.
    EXPECT_NEAR(k.reliability, 0.8f, 1e-6f);
    EXPECT_TRUE(contains(s.read("zeblog.txt"), "largest stage  12  lt efail  14"));
}

// ---- record intervals ----

TEST(SimulationIntervals, KeptWhenTheyFitRaisedOnlyAsFarAsNeeded) {
    struct Case {
        int interval, nsimmx, capacity, expected;
    };
    // With interval 12 a run of 1234 would need 103 records, more than 101, while 13 needs 95. An
    // interval of 0 gives the smallest one that fits: 50 realisations in 11 records need 4.5,
    // rounded up to 5. An interval longer than the run, 7 for 1, is kept.
    for (const Case& k : std::vector<Case>{{100000, 500000, 6, 100000},
                                           {5000, 500000, 101, 5000},
                                           {50000, 500000, 11, 50000},
                                           {12, 1234, 101, 13},
                                           {250, 1234, 6, 250},
                                           {0, 3, 101, 1},
                                           {0, 4, 6, 1},
                                           {0, 50, 11, 5},
                                           {7, 1, 101, 7}}) {
        const int got = fittingRecordInterval(k.interval, k.nsimmx, k.capacity);
        EXPECT_EQ(got, k.expected) << k.interval << " " << k.nsimmx;
        // A run to the maximum takes no more records than the capacity.
        EXPECT_LE((k.nsimmx + got - 1) / got, k.capacity);
    }
}

// ---- progress in the window program ----

struct FakeProgressWindow : SimulationProgressWindow {
    // Messages are collected in order while the percent text is replaced, as in a window with a
    // growing log and one percent field. The counters tell how often the window was redrawn and
    // given time for its events.
    std::string messages, percent;
    int refreshed = 0, events = 0;
    void appendMessage(const std::string& text) override { messages += text; }
    void setPercentText(const std::string& text) override { percent = text; }
    void refresh() override { ++refreshed; }
    void processPendingEvents() override { ++events; }
};

TEST(showSimulationProgress, WritesIntoTheOpenWindowOnly) {
    FakeProgressWindow window;
    showSimulationProgress(100, 12.6f);  // no window open: nothing happens
    setSimulationProgressWindow(&window);
    // Connects the general report call to the window, so that reportSimulationProgress below
    // reaches it without naming it.
    useWindowSimulationProgress();
    reportSimulationProgress(250, 37.4f);
    // Handler and window are shared beyond this test, and the window is a local object. Both are
    // cleared before the checks so that no later report can reach a window that no longer exists.
    setSimulationProgressHandler({});
    setSimulationProgressWindow(nullptr);
    EXPECT_EQ(window.messages, "Number of Simulations = 250\n");
    EXPECT_EQ(window.percent, "37");
    // A count of exactly one shows that the report redrew the window once and that the call made
    // before it was set left no trace.
    EXPECT_EQ(window.refreshed, 1);
    EXPECT_EQ(window.events, 1);
}

}  // namespace
