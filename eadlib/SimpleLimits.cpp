/*
 * Computes standard errors for the points of a frequency curve by two methods that share one
 * preparation. That preparation checks the record length, assigns plotting positions, interpolates
 * the input curve at them and at the output probabilities, and finds the curve's mean and standard
 * deviation. The simple method then uses a closed formula in those moments, while the less simple
 * one uses the local slope of the curve and holds the error constant in both tails. Moments and
 * table vectors live in state kept for each thread, and a failure in the preparation ends the call
 * before any standard error is written.
 */
#include "SimpleLimits.h"

#include <array>
#include <cmath>
#include <string>

#include "CurveChecks.h"
#include "Interpolation.h"
#include "NumericsFrame.h"
#include "Vec1.h"

using eadlib::fmtFixed;
using eadlib::fmtInt;
using eadlib::writeLine;

namespace {

// Working state kept from call to call: the moments of the last call of each
// method and the less simple method's table vectors.
struct SimpleLimitsState {
    // The two methods keep separate moments, so a call of one leaves the other's last values in
    // place.
    float simpleXm = 0.0f;
    float simpleSd = 0.0f;
    float lessXm = 0.0f;
    float lessSd = 0.0f;
    // The fixed size is why the less simple method checks ncurve before it touches these vectors.
    std::array<float, LESS_SIMPLE_MAX_CURVE_POINTS> unadjusted{};
    std::array<float, LESS_SIMPLE_MAX_CURVE_POINTS> plusUnadjusted{};
    std::array<float, LESS_SIMPLE_MAX_CURVE_POINTS> plusAdjusted{};
    // Indexes count from 1, and -1 means no match point has been found yet.
    int ilo = -1;
    int ihi = -1;
    float dloMin = 1e30f;
    float dhiMin = 1e30f;
};

SimpleLimitsState& simpleState()
{
    // Each thread its own: a worker computes beside the others.
    thread_local SimpleLimitsState state;
    return state;
}

const std::string kIndent(10, ' ');

// Both methods name themselves limit_simple in their messages.
void writeErrorBlock(int ilog, int iwarn, std::initializer_list<std::string> details)
{
    // Each block goes to the log channel first and then, in full, to the warning channel.
    for (int ch : {ilog, iwarn}) {
        writeLine(ch, "");
        writeLine(ch, "  *** error limit_simple ***");
        for (const std::string& d : details)
            writeLine(ch, d);
    }
}

// Checks and computations shared by both methods; false when the call failed.
bool commonStart(int ilog, int iwarn, int& ierr, int idebug, int nsyst, float* psystIn, float* xsystIn, int ksyst,
                 const float* pinIn, const float* xinIn, int nin, float* pworkIn, float* xworkIn, int ncurve,
                 const float* pcurveIn,
                 float* xcurveIn, float pmax, float pmin, float& xm, float& sd)
{
    ierr = 0;
    // ksyst is the capacity of the caller's psyst and xsyst, so this test has to come before the
    // first write to them.
    if (ksyst < nsyst) {
        writeErrorBlock(ilog, iwarn,
                        {"      Systematic record length greater than array dimension.",
                         "        Systematic record length: " + fmtInt(nsyst, 8),
                         "        Array Dimension:          " + fmtInt(ksyst, 8)});
        ierr = 1;
        return false;
    }
    // The standard errors divide by the record length.
    if (nsyst < 1) {
        writeErrorBlock(ilog, iwarn,
                        {"      Systematic record length must be at least one year.",
                         "        Systematic record length: " + fmtInt(nsyst, 8)});
        ierr = 1;
        return false;
    }

    // Plotting positions are rank over n + 1, as exceedance probabilities in falling order. Four
    // years give 0.8, 0.6, 0.4 and 0.2, so neither 0 nor 1 is ever reached.
    Vec1<float> psyst(psystIn, ksyst);
    for (int i = 1; i <= nsyst; ++i)
        psyst(i) = static_cast<float>(nsyst - i + 1) / static_cast<float>(nsyst + 1);
    Vec1<const float> pin(pinIn, nin), xin(xinIn, nin);
    Vec1<float> pwork(pworkIn, nin), xwork(xworkIn, nin);
    // The calls below get these working copies, which keeps the caller's const input curve out of
    // their reach. Both work arrays need room for nin values.
    for (int i = 1; i <= nin; ++i) {
        pwork(i) = pin(i);
        xwork(i) = xin(i);
    }

    // This first interpolation reads the input curve at the plotting positions to get the
    // systematic events in xsyst. They serve the debug table; the standard errors do not use them.
    INTQNT(ilog, iwarn, ierr, nin, nsyst, nin, ksyst, pworkIn, xworkIn, psystIn, xsystIn);
    if (ierr != 0) {
        writeErrorBlock(ilog, iwarn, {"      Error computing systematic quantiles."});
        return false;
    }
    // xm and sd refer to the calling method's fields in the thread's state, so the moments remain
    // there after the call returns.
    MOMENT(ilog, ierr, idebug, nin, nin, pmax, pmin, xm, sd, pworkIn, xworkIn);
    // The second interpolation uses the same working curve, now at the output probabilities, and
    // fills xcurve, which both methods need for their standard errors.
    INTQNT(ilog, iwarn, ierr, nin, ncurve, nin, ncurve, pworkIn, xworkIn, pcurveIn, xcurveIn);
    if (ierr != 0) {
        writeErrorBlock(ilog, iwarn, {"      Error computing quantiles of the curve."});
        return false;
    }
    return true;
}

void writeFrequencyCurveBox(int ilog, int nsyst, const Vec1<float>& xsyst, const Vec1<float>& psyst)
{
    const std::string stars = kIndent + std::string(27, '*');
    writeLine(ilog, "");
    writeLine(ilog, "");
    writeLine(ilog, stars);
    writeLine(ilog, kIndent + "*     Frequency Curve     *");
    writeLine(ilog, kIndent + "*   systematic events     *");
    writeLine(ilog, stars);
    // Rows follow plotting position order, so the most frequently exceeded event comes first.
    for (int i = 1; i <= nsyst; ++i)
        writeLine(ilog, kIndent + "* " + fmtInt(i, 3) + "  " + fmtFixed(xsyst(i), 9, 3) + " " +
                            fmtFixed(psyst(i), 7, 4) + "  *");
    writeLine(ilog, stars);
}

void writeMomentsBox(int ilog, float xm, float sd, bool closingOnOwnLine)
{
    const std::string stars = kIndent + std::string(40, '*');
    writeLine(ilog, "");
    writeLine(ilog, "");
    writeLine(ilog, stars);
    writeLine(ilog, kIndent + "*   Frequency Curve Integral Moments   *");
    writeLine(ilog, stars);
    const std::string values = kIndent + "*  mean=" + fmtFixed(xm, 9, 2) + "  std dev=" + fmtFixed(sd, 9, 2) + "   *";
    // The flag changes the layout alone: without it the closing row of stars is appended to the
    // line of values.
    if (closingOnOwnLine) {
        writeLine(ilog, values);
        writeLine(ilog, stars);
    } else {
        writeLine(ilog, values + stars);
    }
}

}  // namespace

// Treats the curve as normal with the integral moments. The variance of a quantile is then that of
// the mean, sd^2/n, plus z^2 times that of the standard deviation, sd^2/(2n). When the preparation
// fails, ierr is set and scurve keeps its old contents.
void LIMIT_SIMPLE_A(const int& ilog, const int& iwarn, int& ierr, const int& idebug, const int& icurve,
                    const int& nsyst, float* psyst, float* xsyst, const int& ksyst, const float* pin, const float* xin,
                    const int& nin, float* pwork, float* xwork, const int& ncurve, const float* pcurve,
                    float* xcurveIn, float* scurveIn, const float& pmax, const float& pmin)
{
    (void)icurve;
    SimpleLimitsState& st = simpleState();
    if (!commonStart(ilog, iwarn, ierr, idebug, nsyst, psyst, xsyst, ksyst, pin, xin, nin, pwork, xwork, ncurve,
                     pcurve, xcurveIn, pmax, pmin, st.simpleXm, st.simpleSd))
        return;

    const float xm = st.simpleXm;
    const float sd = st.simpleSd;
    Vec1<float> xcurve(xcurveIn, ncurve), scurve(scurveIn, ncurve);
    for (int i = 1; i <= ncurve; ++i) {
        // sd must not be 0 here. With sd = 10, n = 50 and z = 2, the error is 10 * sqrt(3/50),
        // about 2.45; at the mean it falls to about 1.41.
        const float z = (xcurve(i) - xm) / sd;
        scurve(i) = sd * std::sqrt((0.5f * z * z + 1.0f) / static_cast<float>(nsyst));
    }

    if (idebug > 0) {
        writeFrequencyCurveBox(ilog, nsyst, Vec1<float>(xsyst, ksyst), Vec1<float>(psyst, ksyst));
        writeMomentsBox(ilog, xm, sd, false);
    }
}

// Estimates each error from the slope of the curve at that point, then replaces the tail values
// with those at two match points. It expects exceedance probabilities that fall from the first
// point to the last, so that the high match point bounds the start of the curve and the low one
// its end.
void LIMIT_LESSSIMPLE_A(const int& ilog, const int& iwarn, int& ierr, const int& idebug, const int& icurve,
                        const int& nsyst, float* psyst, float* xsyst, const int& ksyst, const float* pin,
                        const float* xin, const int& nin, float* pwork, float* xwork, const int& ncurve,
                        const float* pcurveIn, float* xcurveIn, float* scurveIn, const float& pmax, const float& pmin,
                        const float& pMatchHi, const float& pMatchLo)
{
    (void)icurve;
    SimpleLimitsState& st = simpleState();
    // The slopes need three points; the table vectors hold a fixed number.
    if (ncurve < LESS_SIMPLE_MIN_CURVE_POINTS || ncurve > LESS_SIMPLE_MAX_CURVE_POINTS) {
        // ierr is set here because commonStart, which otherwise resets and sets it, has not run
        // yet.
        ierr = 1;
        writeErrorBlock(ilog, iwarn,
                        {"      Number of curve points outside the range of the less simple method.",
                         "        Number of curve points:   " + fmtInt(ncurve, 8),
                         "        Range:                    " + fmtInt(LESS_SIMPLE_MIN_CURVE_POINTS, 8) +
                             fmtInt(LESS_SIMPLE_MAX_CURVE_POINTS, 8)});
        return;
    }
    if (!commonStart(ilog, iwarn, ierr, idebug, nsyst, psyst, xsyst, ksyst, pin, xin, nin, pwork, xwork, ncurve,
                     pcurveIn, xcurveIn, pmax, pmin, st.lessXm, st.lessSd))
        return;

    Vec1<const float> pcurve(pcurveIn, ncurve);
    Vec1<float> xcurve(xcurveIn, ncurve), scurve(scurveIn, ncurve);
    Vec1<float> unadjusted(st.unadjusted.data(), LESS_SIMPLE_MAX_CURVE_POINTS);
    Vec1<float> plusUnadjusted(st.plusUnadjusted.data(), LESS_SIMPLE_MAX_CURVE_POINTS);
    Vec1<float> plusAdjusted(st.plusAdjusted.data(), LESS_SIMPLE_MAX_CURVE_POINTS);

    // Match points: the first points nearest to the two match probabilities.
    st.ilo = -1;
    // The state outlives the call, so indexes and distances must be reset or an earlier curve's
    // match would carry over. The start distance of 1e30 exceeds any gap between probabilities, so
    // the first point always replaces it.
    st.ihi = -1;
    st.dloMin = 1e30f;
    st.dhiMin = 1e30f;
    for (int i = 1; i <= ncurve; ++i) {
        const float dlo = std::fabs(pcurve(i) - pMatchLo);
        const float dhi = std::fabs(pcurve(i) - pMatchHi);
        // The strict comparison keeps the earlier point when two are equally near.
        if (dlo < st.dloMin) {
            st.dloMin = dlo;
            st.ilo = i;
        }
        if (dhi < st.dhiMin) {
            st.dhiMin = dhi;
            st.ihi = i;
        }
        // This trace of the search is written at every debug level, one line per curve point.
        writeLine(ilog, fmtInt(i, 5) + fmtFixed(pcurve(i), 10, 5) + fmtFixed(dlo, 10, 5) + fmtInt(st.ilo, 10) +
                            fmtFixed(st.dloMin, 10, 5) + fmtFixed(dhi, 10, 5) + fmtInt(st.ihi, 10) +
                            fmtFixed(st.dhiMin, 10, 5));
    }

    // Asymptotic standard error of a sample quantile from the central slope.
    auto slope = [&](int i) {
        // Change of quantile per unit of nonexceedance probability, taken across both neighbours,
        // so i must lie in 2 to ncurve - 1 and the two neighbouring probabilities must differ.
        // Quantiles 90 and 110 at exceedances 0.6 and 0.4 give 20 / 0.2 = 100.
        return (xcurve(i + 1) - xcurve(i - 1)) / ((1.0f - pcurve(i + 1)) - (1.0f - pcurve(i - 1)));
    };
    auto standardError = [&](int i, float g) {
        const float q = 1.0f - pcurve(i);
        // The slope g stands for one over the density at the quantile. With q = 0.5, g = 100 and n
        // = 25, the error is sqrt(0.25 * 10000 / 25) = 10.
        return std::sqrt((1.0f - q) * q * g * g / static_cast<float>(nsyst));
    };
    for (int i = 2; i <= ncurve - 1; ++i)
        scurve(i) = standardError(i, slope(i));
    // The end points lack a neighbour on one side, so they borrow the slope next to them but keep
    // their own probability.
    scurve(1) = standardError(1, slope(2));
    scurve(ncurve) = standardError(ncurve, slope(ncurve - 1));
    // The copy must be taken before the tails are overwritten, since the table shows both
    // versions.
    for (int i = 1; i <= ncurve; ++i)
        unadjusted(i) = scurve(i);

    // With ten points and ilo = 8, points 9 and 10 take the error of point 8.
    for (int i = st.ilo; i <= ncurve; ++i)
        scurve(i) = scurve(st.ilo);
    // With ihi = 3, points 1 and 2 take the error of point 3. This loop runs second, so if ihi
    // were at or beyond ilo it would spread the value from ilo over the whole curve.
    for (int i = 1; i <= st.ihi; ++i)
        scurve(i) = scurve(st.ihi);

    for (int i = 1; i <= ncurve; ++i) {
        // These sums fill the +1sd columns and are stored in the state even when no table is
        // printed.
        plusAdjusted(i) = xcurve(i) + scurve(i);
        plusUnadjusted(i) = xcurve(i) + unadjusted(i);
    }

    // Level 0 already prints here, whereas the simple method needs a level above 0.
    if (idebug >= 0) {
        writeFrequencyCurveBox(ilog, nsyst, Vec1<float>(xsyst, ksyst), Vec1<float>(psyst, ksyst));
        writeMomentsBox(ilog, st.lessXm, st.lessSd, true);
        const std::string stars = kIndent + std::string(73, '*');
        writeLine(ilog, "");
        writeLine(ilog, "");
        writeLine(ilog, stars);
        writeLine(ilog, kIndent + "* Computed Standard Error" + std::string(47, ' ') + "*");
        writeLine(ilog, kIndent + "*     nonexceed               Std Err    Std Err   Quantile   Quantile  *");
        writeLine(ilog, kIndent + "*   i      prob   quantile   Adjusted  Un Adjust       +1sd +1sd UnAdj  *");
        // Probabilities are printed as nonexceedance, the complement of the values in pcurve.
        for (int i = 1; i <= ncurve; ++i)
            writeLine(ilog, kIndent + "*" + fmtInt(i, 4) + "  " + fmtFixed(1.0f - pcurve(i), 8, 4) + "  " +
                                fmtFixed(xcurve(i), 9, 3) + "  " + fmtFixed(scurve(i), 9, 5) + "  " +
                                fmtFixed(unadjusted(i), 9, 5) + "  " + fmtFixed(plusAdjusted(i), 9, 3) + "  " +
                                fmtFixed(plusUnadjusted(i), 9, 3) + "  *");
        writeLine(ilog, stars);
    }
}
