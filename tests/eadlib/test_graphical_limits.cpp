// Standard errors of a graphical curve by order statistics (LIMIT), by the
// simple and the less simple methods, and the working curve with
// user-defined error (LIMITUSERDEF).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GraphicalCurves.h"
#include "GraphicalFrequency.h"
#include "NumericsFrame.h"
#include "NumericsScratch.h"
#include "OrderStatisticsLimits.h"
#include "SimpleLimits.h"
#include "UserDefinedLimits.h"

using namespace eadlib;
using graphical::deviate;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Channel number used for the order statistics output. runLimit opens it on the same file that it
// reads back as OrderStats.txt, and passes it to LIMIT beside the log and warning channels.
const int kOrd = 9;

// An input curve already extended to 0.999 and 0.0001, and the 44 standard
// probabilities as output points.
struct LimitCase {
    // pin falls from frequent to rare while xin rises with it, as deviate grows when the
    // exceedance probability shrinks: deviate(0.9) is about -1.28 and deviate(0.1) about +1.28.
    std::vector<float> pin, xin, pcurve;
    bool stage = false;

    explicit LimitCase(bool stageCurve) : stage(stageCurve) {
        pin = {0.999f, 0.99f, 0.9f, 0.7f, 0.5f, 0.3f, 0.1f, 0.04f, 0.01f, 0.002f, 0.0001f};
        for (float p : pin) {
            const double z = deviate(p);
            // Both shapes increase over the whole range of deviates, about -3.09 to 3.72. The
            // stage curve has the slope 3 - 0.3 z, which stays positive below z = 10, so a larger
            // quadratic term could turn the curve over.
            xin.push_back(stage ? float(100.0 + 3.0 * z - 0.15 * z * z) : float(3.5 + 0.25 * z));
        }
        pcurve.assign(STANDARD_PROBABILITIES, STANDARD_PROBABILITIES + STANDARD_PROBABILITY_COUNT);
    }
};

// Result of one LIMIT call. The starting values differ from what the tests expect, so a check for
// 0 shows that LIMIT really set neq and pevent.
struct LimitRun {
    int ierr = -1, neq = 7, ninCopy = -1;
    float pevent = 3.0f;
    std::vector<float> psyst, xsyst, xcurve, scurve;
    std::string log, warn, ord;
};

// Opens the three output channels, calls LIMIT with work arrays sized for the case, closes the
// channels and returns the results with the text of the three files. A positive ncurveOverride
// replaces the number of output points; 0 keeps the standard probabilities.
LimitRun runLimit(const LimitCase& c, int nsyst, int ksyst, int idebug = 0, int ordDebug = 0, int ncurveOverride = 0) {
    NumericsScratch scratch;
    openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append);
    openChannel(kWarnChannel, NumericsFile::Warning, OpenMode::Append);
    openChannel(kOrd, NumericsFile::OrderStats, OpenMode::Append);
    LimitRun r;
    const int nin = static_cast<int>(c.pin.size());
    std::vector<float> pcurve = c.pcurve;
    // Raising the count pads the end with 0.0001, which still lies on the input curve. A count
    // below the standard one would cut the rare end off instead.
    if (ncurveOverride > 0) pcurve.resize(ncurveOverride, 0.0001f);
    const int ncurve = static_cast<int>(pcurve.size());
    // The arrays cover the record length as well as ksyst, so the case with nsyst 20 and ksyst 19
    // still has real storage behind both numbers: with 44 output points, big is 46.
    const int big = std::max({ksyst, ncurve, nsyst, 1}) + 2;
    std::vector<int> iwork(big);
    std::vector<float> xwork(nin), pwork(nin), zwork(big), fbeta(big), xmu(big), slbeta(big), u27(big), u28(big),
        ywork(big), u31(big), u32(big);
    // The fill of -5 cannot be a plotting position, so finding it after the call shows that the
    // array was left untouched.
    r.psyst.assign(big, -5.0f);
    r.xsyst.assign(big, -5.0f);
    r.xcurve.assign(ncurve, 0.0f);
    r.scurve.assign(ncurve, 0.0f);
    const int icurve = c.stage ? 1 : 0;
    float unused = 0, pmax = c.pin.front(), pmin = 0.0001f;
    // Most of the arrays are plain float pointers, so two swapped arguments would still compile.
    // Here xsyst comes before psyst, the reverse of their order in the simple methods below.
    LIMIT(kLogChannel, kWarnChannel, r.ierr, idebug, icurve, nsyst, r.neq, nin, r.ninCopy, ncurve, ksyst, kOrd,
          ordDebug, iwork.data(), unused, r.pevent, pmax, pmin, xwork.data(), pwork.data(), c.xin.data(),
          c.pin.data(), zwork.data(), fbeta.data(), xmu.data(), slbeta.data(), u27.data(), u28.data(),
          r.xsyst.data(), r.psyst.data(), u31.data(), u32.data(), r.xcurve.data(), pcurve.data(), r.scurve.data(),
          ywork.data());
    // The channels are closed before the files are read, so that the text is complete. The scratch
    // object has to stay alive until the last read.
    closeAllChannels();
    r.log = scratch.read("zeblog.txt");
    r.warn = scratch.read("warn.txt");
    r.ord = scratch.read("OrderStats.txt");
    return r;
}

// Each block breaks one precondition and expects ierr 1 with a message. The first two also require
// the log and the warning file to carry identical text.
TEST(LIMIT, InsufficientDataAndDimension) {
    const LimitCase c(false);
    {
        const LimitRun r = runLimit(c, 0, 10);
        EXPECT_EQ(r.ierr, 1);
        EXPECT_EQ(r.log, " *** limiterror insufficient data for an execution \n");
        EXPECT_EQ(r.warn, r.log);
        // The 11 input points are counted, and neq and pevent are reset from their starting values
        // 7 and 3, even though the run is refused.
        EXPECT_EQ(r.ninCopy, 11);
        EXPECT_EQ(r.neq, 0);
        EXPECT_EQ(r.pevent, 0.0f);
    }
    {
        // The record is one year longer than ksyst. The refusal comes before any plotting position
        // is stored, as the untouched psyst shows.
        const LimitRun r = runLimit(c, 20, 19);
        EXPECT_EQ(r.ierr, 1);
        EXPECT_EQ(r.log, " *** error limit ***\n     systematic record length gt array dimension\n"
                         "     nsyst, ksyst  20 19\n");
        EXPECT_EQ(r.warn, r.log);
        EXPECT_EQ(r.psyst[0], -5.0f);
    }
    {
        // Five years or less leave no band of order statistics.
        const LimitRun r = runLimit(c, 5, 10);
        EXPECT_EQ(r.ierr, 1);
        EXPECT_TRUE(contains(r.warn, "systematic record too short for order statistics")) << r.warn;
    }
    {
        // One output point above the limit; the message repeats the count and the limit as 1001
        // and 1000.
        const LimitRun r = runLimit(c, 30, 30, 0, 0, LIMIT_MAX_CURVE_POINTS + 1);
        EXPECT_EQ(r.ierr, 1);
        EXPECT_TRUE(contains(r.warn, "    ncurve, limit  1001 1000\n")) << r.warn;
    }
}

TEST(LIMIT, PlottingPositionsAndResult) {
    const LimitCase c(false);
    const LimitRun r = runLimit(c, 9, 20);
    ASSERT_EQ(r.ierr, 0) << r.log;
    // The positions are exceedance probabilities (n + 1 - i) / (n + 1), largest first. With 9
    // years they run 0.9, 0.8, down to 0.1, and the fifth is 0.5, where the deviate is 0 and the
    // curve gives exactly 3.5.
    for (int i = 1; i <= 9; ++i) EXPECT_NEAR(r.psyst[i - 1], (10 - i) / 10.0f, 1e-6f);
    EXPECT_EQ(r.neq, 0);
    EXPECT_EQ(r.pevent, 0.0f);
    // The quantiles of the record lie on the input curve.
    EXPECT_NEAR(r.xsyst[4], 3.5f, 1e-5f);
    for (std::size_t i = 0; i < r.scurve.size(); ++i) {
        EXPECT_GT(r.scurve[i], 0.0f) << i;
        EXPECT_TRUE(std::isfinite(r.scurve[i]));
    }
    // The closing table is written whenever idebug is not 0.
    EXPECT_FALSE(contains(r.log, "Leaving LIMIT"));
}

// Runs both curve types at three settings of the two debug switches. idebug governs the tables in
// the log, with -1 giving the closing table without the heading of the frequency curve, and
// ordDebug governs the text in the order statistics file.
TEST(LIMIT, TraceLevels) {
    for (bool stage : {false, true}) {
        const LimitCase c(stage);
        const LimitRun quiet = runLimit(c, 30, 30, -1);
        ASSERT_EQ(quiet.ierr, 0);
        EXPECT_TRUE(contains(quiet.log, "\n\n\n " + std::string(80, '-') + "\n Leaving LIMIT\n"));
        EXPECT_FALSE(contains(quiet.log, "frequency curve     *"));
        EXPECT_FALSE(contains(quiet.log, "Subroutine probStageSmooth"));

        const LimitRun plain = runLimit(c, 30, 30, 0, 1);
        ASSERT_EQ(plain.ierr, 0);
        // The smoothing trace has to appear for the stage curve and be absent for the flow curve,
        // so the comparison with the flag checks both directions.
        EXPECT_EQ(contains(plain.log, "Subroutine probStageSmooth"), stage);
        EXPECT_TRUE(contains(plain.ord, "\n\nSUBROUTINE LIMIT\n"));
        EXPECT_TRUE(contains(plain.ord, "LIMIT called UNNORM for infrequent events. Output is:"));
        EXPECT_TRUE(contains(plain.ord, "Note: scurveComp is computed in UNNORM before adjustment Using btmp."));

        const LimitRun loud = runLimit(c, 30, 30, 1, 5);
        ASSERT_EQ(loud.ierr, 0);
        EXPECT_TRUE(contains(loud.log, "          *     frequency curve     *\n          *   systematic events     *\n"));
        EXPECT_TRUE(contains(loud.log, "          * Statistics of uncertainty distribution systematic events *\n"));
        EXPECT_TRUE(contains(loud.log, "*Begin of data used in interpolation "));
        EXPECT_TRUE(contains(loud.log, "          *   Frequency Curve Integral Moments   *\n"));
        EXPECT_TRUE(contains(loud.ord, "LIMIT calls MATCH for smallest event."));
        EXPECT_TRUE(contains(loud.ord, "Results from INTSD (SCURVE is interpolated)"));
    }
}

// ---- Simple and less simple methods ----

struct SimpleRun {
    int ierr = -1;
    std::vector<float> psyst, xsyst, xcurve, scurve;
    std::string log, warn;
};

// Runs one of the two simple methods on the same data. The less simple one takes two more
// arguments, the match probabilities, which have no effect when less is false.
SimpleRun runSimple(bool less, std::vector<float> pin, std::vector<float> xin, std::vector<float> pcurve, int nsyst,
                    int ksyst, int idebug = 0, float pMatchHi = 0.9f, float pMatchLo = 0.01f) {
    NumericsScratch scratch;
    openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append);
    openChannel(kWarnChannel, NumericsFile::Warning, OpenMode::Append);
    SimpleRun r;
    const int nin = static_cast<int>(pin.size()), ncurve = static_cast<int>(pcurve.size());
    // These arrays have ksyst elements, not nsyst. In the case of 10 years and dimension 9 they
    // are therefore shorter than the record, and the call relies on the length check coming before
    // any write.
    r.psyst.assign(std::max(ksyst, 1), -5.0f);
    r.xsyst.assign(std::max(ksyst, 1), -5.0f);
    r.xcurve.assign(std::max(ncurve, 1), 0.0f);
    r.scurve.assign(std::max(ncurve, 1), -5.0f);
    std::vector<float> pwork(nin), xwork(nin);
    const int icurve = 0;
    // The probability range is read from the two ends of the input curve, so pin must not be empty
    // and has to run from frequent to rare.
    float pmax = pin.front(), pmin = pin.back();
    if (less)
        LIMIT_LESSSIMPLE_A(kLogChannel, kWarnChannel, r.ierr, idebug, icurve, nsyst, r.psyst.data(), r.xsyst.data(),
                           ksyst, pin.data(), xin.data(), nin, pwork.data(), xwork.data(), ncurve, pcurve.data(),
                           r.xcurve.data(), r.scurve.data(), pmax, pmin, pMatchHi, pMatchLo);
    else
        LIMIT_SIMPLE_A(kLogChannel, kWarnChannel, r.ierr, idebug, icurve, nsyst, r.psyst.data(), r.xsyst.data(), ksyst,
                       pin.data(), xin.data(), nin, pwork.data(), xwork.data(), ncurve, pcurve.data(),
                       r.xcurve.data(), r.scurve.data(), pmax, pmin);
    closeAllChannels();
    r.log = scratch.read("zeblog.txt");
    r.warn = scratch.read("warn.txt");
    return r;
}

TEST(LIMIT_SIMPLE_A, NormalQuantileStandardError) {
    // x = 10 + 2 z on probabilities symmetric about 0.5: mean 10 over the band.
    std::vector<float> pin = {0.99f, 0.9f, 0.7f, 0.5f, 0.3f, 0.1f, 0.01f}, xin;
    for (float p : pin) xin.push_back(float(10.0 + 2.0 * deviate(p)));
    const SimpleRun r = runSimple(false, pin, xin, pin, 16, 16);
    ASSERT_EQ(r.ierr, 0);
    // Trapezoidal moments by hand.
    double ptot = 0, var = 0;
    // Each segment adds the mean of the squared deviations at its two ends, weighted by its
    // probability width. The widths sum to 0.99 - 0.01 = 0.98, not 1, which is why the variance is
    // divided by ptot.
    for (int i = 1; i < 7; ++i) {
        const double dp = pin[i - 1] - pin[i];
        ptot += dp;
        var += ((xin[i - 1] - 10.0) * (xin[i - 1] - 10.0) + (xin[i] - 10.0) * (xin[i] - 10.0)) / 2.0 * dp;
    }
    // This gives about 2.093, not the 2 used to build the curve, because the trapezoids overstate
    // the spread. At the mean the standard error is then 2.093 / 4, about 0.523.
    const double sd = std::sqrt(var / ptot);
    EXPECT_NEAR(r.scurve[3], sd / 4.0, 1e-5);  // at the mean: sd / sqrt(n)
    for (int i = 0; i < 7; ++i) {
        const double z = (xin[i] - 10.0) / sd;
        // The error grows away from the mean: at p = 0.99 z is about 2.22, and 2.093 * sqrt((0.5 *
        // 2.22 * 2.22 + 1) / 16) gives about 0.975.
        EXPECT_NEAR(r.scurve[i], sd * std::sqrt((0.5 * z * z + 1.0) / 16.0), 1e-5) << i;
    }
    EXPECT_EQ(r.log, "");  // idebug 0 writes nothing
    const SimpleRun traced = runSimple(false, pin, xin, pin, 16, 16, 1);
    EXPECT_TRUE(contains(traced.log, "          *     Frequency Curve     *\n"));
    EXPECT_TRUE(contains(traced.log, "   *          ****************************************\n"));
}

TEST(LIMIT_SIMPLE_A, Failures) {
    std::vector<float> pin = {0.99f, 0.5f, 0.05f}, xin = {1, 2, 3};
    // Both methods must refuse the same input with the same text, so the less simple method also
    // reports under the name limit_simple.
    for (bool less : {false, true}) {
        const SimpleRun shortK = runSimple(less, pin, xin, pin, 10, 9);
        EXPECT_EQ(shortK.ierr, 1);
        const std::string block = "\n  *** error limit_simple ***\n      Systematic record length greater than array "
                                  "dimension.\n        Systematic record length:       10\n"
                                  "        Array Dimension:                 9\n";
        EXPECT_EQ(shortK.log, block);
        EXPECT_EQ(shortK.warn, block);
        EXPECT_EQ(shortK.psyst[0], -5.0f);

        // No record: the standard errors would divide by zero.
        const SimpleRun none = runSimple(less, pin, xin, pin, 0, 9);
        EXPECT_EQ(none.ierr, 1);
        EXPECT_TRUE(contains(none.warn, "Systematic record length must be at least one year.")) << none.warn;

        // An output probability below the curve: the quantiles cannot be read.
        const SimpleRun beyond = runSimple(less, pin, xin, {0.9f, 0.5f, 0.01f}, 10, 10);
        // The curve ends at 0.05 and the last output point asks for 0.01. The failed interpolation
        // has to come back as an error, not as an extrapolated value.
        EXPECT_EQ(beyond.ierr, 1);
        EXPECT_TRUE(contains(beyond.warn, "      Error computing quantiles of the curve.\n")) << beyond.warn;
    }
}

TEST(LIMIT_LESSSIMPLE_A, StraightLineAndHolding) {
    // x = 100 + 1000 (1 - p): slope 1000 everywhere.
    std::vector<float> p = {0.95f, 0.9f, 0.7f, 0.5f, 0.3f, 0.1f, 0.05f, 0.01f}, x;
    // On a line in p the standard error reduces to slope * sqrt(p (1 - p) / n). With slope 1000
    // and 20 years, p = 0.5 gives 1000 * sqrt(0.25 / 20), about 111.8.
    for (float v : p) x.push_back(100.0f + 1000.0f * (1.0f - v));
    {
        // Match probabilities beyond both ends: nothing is held.
        const SimpleRun r = runSimple(true, p, x, p, 20, 20, -1, 1.5f, 0.0f);
        ASSERT_EQ(r.ierr, 0);
        for (std::size_t i = 0; i < p.size(); ++i)
            EXPECT_NEAR(r.scurve[i], 1000.0 * std::sqrt(p[i] * (1.0 - p[i]) / 20.0), 0.02) << i;
        // Only the match lines at trace level -1.
        EXPECT_FALSE(contains(r.log, "*"));
        EXPECT_TRUE(contains(r.log, "    1   0.95000   0.95000         1   0.95000   0.55000         1   0.55000\n"))
            << r.log;
    }
    {
        const SimpleRun r = runSimple(true, p, x, p, 20, 20, 0, 0.9f, 0.05f);
        // Outside the match points the standard error is held constant. At 0.95 it takes the value
        // of 0.9, about 67.1, where the formula would give 48.7; at 0.01 it takes the value of
        // 0.05, about 48.7, where the formula would give 22.2.
        ASSERT_EQ(r.ierr, 0);
        // ihi = 2 (0.9), ilo = 7 (0.05).
        EXPECT_EQ(r.scurve[0], r.scurve[1]);
        for (int i = 6; i < 8; ++i) EXPECT_EQ(r.scurve[i], r.scurve[6]);
        EXPECT_NEAR(r.scurve[6], 1000.0 * std::sqrt(0.05 * 0.95 / 20.0), 0.02);
        EXPECT_TRUE(contains(r.log, "          * Computed Standard Error" + std::string(47, ' ') + "*\n"));
        EXPECT_TRUE(contains(r.log, "          *   Frequency Curve Integral Moments   *\n"));
    }
}

TEST(LIMIT_LESSSIMPLE_A, CurveLengthLimits) {
    std::vector<float> pin = {0.99f, 0.5f, 0.001f}, xin = {1, 2, 3};
    // Two output points are too few for this method, although both lie well inside the input
    // curve.
    const SimpleRun two = runSimple(true, pin, xin, {0.9f, 0.5f}, 10, 10);
    EXPECT_EQ(two.ierr, 1);
    EXPECT_TRUE(contains(two.warn, "        Number of curve points:          2\n")) << two.warn;
    std::vector<float> many;
    // The 201 probabilities fall from 0.98 to about 0.02 and stay inside the input range of 0.99
    // to 0.001, so the number of points is the one thing wrong with the request.
    for (int i = 0; i < LESS_SIMPLE_MAX_CURVE_POINTS + 1; ++i) many.push_back(0.98f - 0.0048f * i);
    const SimpleRun r = runSimple(true, pin, xin, many, 10, 10);
    EXPECT_EQ(r.ierr, 1);
    EXPECT_TRUE(contains(r.warn, "        Number of curve points:        201\n")) << r.warn;
}

// ---- LIMITUSERDEF ----

struct UserRun {
    int ierr = 0, nfr = -1;
    std::vector<float> qfr, qfrl, qfrerr, qfrhi, qfrlo, sfr, sfrerr, sfrhi, sfrlo;
    std::string log;
};

// Marker for a value that does not apply. LIMITUSERDEF fills the outputs of the other curve type,
// and of error forms not in use, with it.
const float kMiss = -901.0f;

// Builds the user's error arrays from the single number err, calls LIMITUSERDEF and returns its
// outputs and the log. kdim is the dimension that both point counts are checked against.
UserRun runUser(bool stage, int type, std::vector<float> pfreq, std::vector<float> qfreq, std::vector<float> pcalc,
                float err = 0.1f, int kdim = 200, int idebug = 0) {
    NumericsScratch scratch;
    openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append);
    UserRun r;
    const int nfreq = static_cast<int>(pfreq.size()), nsfr = static_cast<int>(pcalc.size());
    std::vector<float> errsd(nfreq, err), errlsd(nfreq, err), errhi, errlo;
    // The bounds are lopsided on purpose of the checks, +2 err above and -1 err below, so
    // exchanged high and low bounds would show up in the results.
    for (float q : qfreq) {
        errhi.push_back(q + 2.0f * err);
        errlo.push_back(q - err);
    }
    // The counts were taken before this, so an empty input is still reported as 0 points while
    // data() refers to one real element.
    pfreq.resize(std::max(nfreq, 1));
    qfreq.resize(std::max(nfreq, 1));
    // The fill of 7 marks outputs that a refused call leaves alone.
    for (auto* v : {&r.qfr, &r.qfrl, &r.qfrerr, &r.qfrhi, &r.qfrlo, &r.sfr, &r.sfrerr, &r.sfrhi, &r.sfrlo})
        v->assign(std::max(nsfr, 1), 7.0f);
    const int icurve = stage ? 1 : 0;
    LIMITUSERDEF(kLogChannel, kWarnChannel, r.ierr, idebug, icurve, type, kMiss, nfreq, pfreq.data(), qfreq.data(),
                 errsd.data(), errlsd.data(), errhi.data(), errlo.data(), kdim, r.nfr, nsfr, pcalc.data(),
                 r.qfr.data(), r.qfrl.data(), r.qfrerr.data(), r.qfrhi.data(), r.qfrlo.data(), r.sfr.data(),
                 r.sfrerr.data(), r.sfrhi.data(), r.sfrlo.data());
    closeAllChannels();
    r.log = scratch.read("zeblog.txt");
    return r;
}

// Types 1 and 2 carry a standard deviation, type 3 a high and a low bound, and type 0 no error at
// all. Stage results go to the sfr arrays and flow results to the qfr arrays, with the other set
// marked as missing; qfr itself is the exception and repeats the stage.
TEST(LIMITUSERDEF, EachUncertaintyType) {
    const std::vector<float> pfreq = {0.9f, 0.5f, 0.1f, 0.01f}, stages = {10, 12, 15, 19}, flows = {100, 200, 500, 1000};
    const std::vector<float> pcalc = {0.999f, 0.9f, 0.3f, 0.01f, 0.001f};
    for (int type : {0, 1, 2, 3}) {
        const UserRun s = runUser(true, type, pfreq, stages, pcalc);
        EXPECT_EQ(s.ierr, 0);
        EXPECT_EQ(s.nfr, 5);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(s.qfr[i], s.sfr[i]);
            for (float v : {s.qfrl[i], s.qfrerr[i], s.qfrhi[i], s.qfrlo[i]}) EXPECT_EQ(v, kMiss);
            if (type == 0) {
                EXPECT_EQ(s.sfrerr[i], 0.0f);
            }
            if (type == 1 || type == 2) {
                EXPECT_NEAR(s.sfrerr[i], 0.1f, 1e-6f);
            }
            if (type == 3) {
                EXPECT_EQ(s.sfrerr[i], kMiss);
                // Curve and bounds are interpolated alike, so the constant offsets of 2 * 0.1 and
                // 0.1 at the user's points survive at the points between and beyond them.
                EXPECT_NEAR(s.sfrhi[i] - s.sfr[i], 0.2f, 1e-4f);
                EXPECT_NEAR(s.sfr[i] - s.sfrlo[i], 0.1f, 1e-4f);
            } else {
                EXPECT_EQ(s.sfrhi[i], kMiss);
                EXPECT_EQ(s.sfrlo[i], kMiss);
            }
        }
        // A computation probability at a user point returns that point.
        EXPECT_NEAR(s.sfr[1], 10.0f, 1e-5f);
        EXPECT_NEAR(s.sfr[3], 19.0f, 1e-5f);
        // Beyond the curve: the end segment continued in deviates.
        const double z0 = deviate(0.9), z1 = deviate(0.5), zc = deviate(0.999);
        // With deviates -1.282 and 0 for the first segment and -3.090 for p = 0.999, the factor is
        // about -1.41, and the stage is 10 - 2.82, about 7.18.
        EXPECT_NEAR(s.sfr[0], 10.0 + (zc - z0) / (z1 - z0) * 2.0, 1e-3);

        const UserRun f = runUser(false, type, pfreq, flows, pcalc);
        for (int i = 0; i < 5; ++i) {
            // qfrl holds the base 10 logarithm of qfr. The tolerance is relative, since the flows
            // span more than one power of ten.
            EXPECT_NEAR(f.qfr[i], std::pow(10.0f, f.qfrl[i]), 1e-3f * f.qfr[i]);
            for (float v : {f.sfr[i], f.sfrerr[i], f.sfrhi[i], f.sfrlo[i]}) EXPECT_EQ(v, kMiss);
        }
        EXPECT_NEAR(f.qfr[3], 1000.0f, 0.05f);
        // Linear in the logarithm of flow between the user points.
        const double zm = deviate(0.3), za = deviate(0.5), zb = deviate(0.1);
        // The fraction is 0.524 / 1.282, about 0.409, so the logarithm is 2.301 + 0.409 * 0.398,
        // about 2.464, or a flow near 291. Interpolating the flows themselves would give about
        // 323.
        EXPECT_NEAR(f.qfrl[2], std::log10(200.0) + (zm - za) / (zb - za) * (std::log10(500.0) - std::log10(200.0)), 1e-4);
    }
}

TEST(LIMITUSERDEF, TriangularBoundsOfFlowsAreWorkedInLogarithmsLikeTheCurve) {
    // The set-up subtracts the log of the curve from the bounds: bounds left in flow units
    // would make every sampled flow infinite.
    const std::vector<float> pfreq = {0.9f, 0.5f, 0.1f, 0.01f}, flows = {100, 200, 500, 1000};
    const std::vector<float> pcalc = {0.9f, 0.3f, 0.01f};
    // The error of 10 keeps the bounds well apart from the curve in logarithms. With the default
    // 0.1 the upper bound at a flow of 1000 would differ by less than 0.0001.
    const UserRun f = runUser(false, 3, pfreq, flows, pcalc, 10.0f);
    ASSERT_EQ(f.ierr, 0);
    // At the user's points the bounds are the logarithms of the user's bounds (q + 20, q - 10).
    EXPECT_NEAR(f.qfrhi[0], std::log10(120.0f), 1e-5f);
    EXPECT_NEAR(f.qfrlo[0], std::log10(90.0f), 1e-5f);
    EXPECT_NEAR(f.qfrhi[2], std::log10(1020.0f), 1e-5f);
    EXPECT_NEAR(f.qfrlo[2], std::log10(990.0f), 1e-5f);
    // The middle point, p = 0.3, lies between the user's points and has no simple expected bound,
    // so there the order of the three values is what gets checked.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(f.qfrhi[i], f.qfrl[i]);
        EXPECT_LT(f.qfrlo[i], f.qfrl[i]);
    }
}

TEST(LIMITUSERDEF, MissingFlowsAndPartialDurationPoints) {
    // A flow equal to the marker keeps the marker as its logarithm.
    const UserRun m = runUser(false, 1, {0.9f, 0.5f, 0.1f}, {kMiss, 200, 500}, {0.7f});
    // The logarithm of a negative number does not exist, so the marker enters the interpolation as
    // it stands. At p = 0.7 the fraction is about 0.591, which gives -901 + 0.591 * 903.3, about
    // -367.
    const double z = deviate(0.7), z0 = deviate(0.9), z1 = deviate(0.5);
    EXPECT_NEAR(m.qfrl[0], kMiss + (z - z0) / (z1 - z0) * (std::log10(200.0) - kMiss), 1e-2);
    // A probability of one event per year or more gets the deviate -901: the
    // most frequent end, far below every other deviate.
    const UserRun p = runUser(true, 0, {2.0f, 0.5f, 0.1f}, {5, 12, 15}, {0.9f});
    // The first segment runs from deviate -901 with stage 5 to deviate 0 with stage 12. At p = 0.9
    // the deviate of -1.28 is almost at the near end, so the stage is 12 - 1.28 * 7 / 901, about
    // 11.99.
    EXPECT_GT(p.sfr[0], 5.0f);
    EXPECT_LT(p.sfr[0], 12.0f);
    EXPECT_NEAR(p.sfr[0], 12.0 + deviate(0.9) * 7.0 / 901.0, 1e-3);
    EXPECT_EQ(p.log, "");  // the deviate routine's messages do not reach the log
}

TEST(LIMITUSERDEF, PointCountsOutsideTheWorkVectors) {
    // In order: one input point, which leaves no segment to interpolate; three input points for a
    // dimension of 2; and three output points for a dimension of 2, with an input curve that fits.
    const struct {
        std::vector<float> pfreq, q, pcalc;
        int kdim;
    } cases[] = {
        {{0.5f}, {10}, {0.5f}, 200},
        {{0.9f, 0.5f, 0.1f}, {10, 12, 15}, {0.5f}, 2},
        {{0.9f, 0.5f}, {10, 12}, {0.9f, 0.5f, 0.1f}, 2},
    };
    for (const auto& c : cases) {
        const UserRun r = runUser(true, 1, c.pfreq, c.q, c.pcalc, 0.1f, c.kdim);
        EXPECT_EQ(r.ierr, 1);
        EXPECT_TRUE(contains(r.log, " *** error limituserdef ***\n")) << r.log;
        // The fill value is still there, so the refusal comes before the first output is written.
        EXPECT_EQ(r.sfr[0], 7.0f);
    }
}

// A flow curve at idebug 1 prints the input table and the interpolated table. The row checked last
// shows p = 0.9, its deviate, the flow 100, its logarithm 2.0 and the standard deviation of 0.1.
TEST(LIMITUSERDEF, TraceTables) {
    const UserRun r = runUser(false, 3, {0.9f, 0.5f, 0.1f}, {100, 200, 500}, {0.5f, 0.2f}, 0.1f, 200, 1);
    EXPECT_TRUE(contains(r.log, "\n\nInput frequency curve with user defined error.\n Index       Prob.     Deviate"
                                "    Quantile    Quantile  Err StdDev  Err Log SD    Err High     Err Low\n"))
        << r.log;
    EXPECT_TRUE(contains(r.log, "\n\nInterpolated frequency curve with user defined error.\n"));
    EXPECT_TRUE(contains(r.log, "     1    0.900000   -1.281551   100.00000         2.0     0.10000")) << r.log;
}

}  // namespace
