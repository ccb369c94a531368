/*
 * Derives and applies quantities of a frequency curve: straight lines of its standard errors,
 * values and probabilities between its points, flows and probabilities from stages, and standard
 * errors whose bands keep their order. The four public routines do not call one another and share
 * no state; results go back through the caller's arrays, which are wrapped in 1-based Vec1 views
 * once the argument checks have passed. Two of them turn a normal deviate back into an exceedance
 * probability through the same helper. Failures are reported as records on the log channel, with a
 * failure flag where the routine has one.
 */
#include "FrequencyCurveRoutines.h"

#include "BetaBand.h"
#include "CurveChecks.h"
#include "Distributions.h"
#include "Interpolation.h"
#include "LogPearson3.h"
#include "NumericsFrame.h"
#include "Vec1.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace eadlib;

namespace {

// Marker for a logarithm, frequency factor or probability that QNTDAM cannot give. It lies above
// the -999 cut-off in regressionLine, so that filter would take it for a real value.
constexpr float kUnset = -901.0f;
// Absolute skew beyond which QNTDAM writes its PT3 records; the probability is still computed.
constexpr float kSkewLimit = 3.049f;

// Exceedance probability of a standard normal deviate by the rational approximation 26.2.17
// of Abramowitz and Stegun, in single precision as the curve routines compute it.
float normalExceedance(float z)
{
    // The polynomial is evaluated on the absolute deviate and so gives the tail beyond |z|. At z =
    // 1, t is 0.8119, d is 0.2420 and q comes to 0.1587.
    const float t = 1.0f / (1.0f + 0.2316419f * std::fabs(z));
    const float d = 0.3989423f * std::exp(-z * z / 2.0f);
    const float q =
        d * t * (0.3193815f + t * (-0.3565638f + t * (1.781478f + t * (-1.821256f + t * 1.330274f))));
    // A negative deviate takes the complement by symmetry: z = -1 gives 1 - 0.1587 = 0.8413.
    return z >= 0.0f ? q : 1.0f - q;
}

// A list-directed record of a label followed by the values v(first..last).
void writeValues(int ilog, const char* label, const Vec1<float>& v, int first, int last)
{
    // A range with last below first writes the label alone.
    std::string line = freeForm(label);
    for (int i = first; i <= last; ++i) line += " " + freeNumber(v(i));
    writeLine(ilog, line);
}

// Least-squares line of s on xk over the points first..last whose xk and s both exceed -999.
// Fewer than 2 such points, or frequency factors that do not vary: slope and intercept 0,
// squared correlation -9.999, ierr = 1.
void regressionLine(int ilog, int& ierr, const Vec1<float>& xk, const Vec1<float>& s, int first, int last,
                    float& intercept, float& slope, float& rsq)
{
    // The results are set before the first return, so a caller that gets ierr = 1 still holds
    // defined numbers.
    intercept = 0.0f;
    slope = 0.0f;
    rsq = -9.999f;
    int count = 0;
    float sumX = 0.0f, sumY = 0.0f;
    for (int i = first; i <= last; ++i) {
        // Both numbers of a point must be valid for it to count. The second pass repeats the same
        // test, because the means and the deviation sums have to cover the same points.
        if (xk(i) > -999.0f && s(i) > -999.0f) {
            ++count;
            sumX += xk(i);
            sumY += s(i);
        }
    }
    if (count < 2) {
        ierr = 1;
        return;
    }
    // Deviations are taken from the means in a second pass, which loses fewer digits than
    // subtracting large raw sums. The sums of squares are kept in double, the cross product in
    // single precision.
    const float meanX = sumX / static_cast<float>(count);
    const float meanY = sumY / static_cast<float>(count);
    double sxx = 0.0, syy = 0.0;
    float sxy = 0.0f;
    for (int i = first; i <= last; ++i) {
        if (xk(i) > -999.0f && s(i) > -999.0f) {
            const float dx = xk(i) - meanX;
            const float dy = s(i) - meanY;
            sxx += static_cast<double>(dx) * dx;
            syy += static_cast<double>(dy) * dy;
            sxy += dx * dy;
        }
    }
    // Equal frequency factors make sxx zero, and the slope below divides by it.
    if (sxx <= 0.0) {
        writeFree(ilog, "*** error btreg equal frequency factors in the regression, points ", first, last);
        ierr = 1;
        return;
    }
    // The intercept puts the line through the point of means. For points (-1, 3) and (0, 1), sxx
    // is 0.5 and sxy is -1, so the slope is -2, the intercept (4 - 2) / 2 = 1 and the squared
    // correlation 1.
    slope = static_cast<float>(sxy / sxx);
    intercept = (sumY - slope * sumX) / static_cast<float>(count);
    // Standard errors that do not vary leave the correlation undefined.
    rsq = syy > 0.0 ? static_cast<float>(static_cast<double>(sxy) * sxy / sxx / syy) : -9.999f;
    ierr = 0;
}

// The slope records of a failed line, with the standard errors and frequency factors from 2
// to i50 (to the last interior point when no point lies below one half).
void writeSlopeFailure(int ilog, const char* which, const char* side, const char* names, float a, float b,
                       const Vec1<float>& s, const Vec1<float>& xk, int lastListed)
{
    writeFree(ilog, std::string("btreg error slope of regression ") + which);
    writeFree(ilog, std::string("      for exceedance probabilities ") + side);
    writeFree(ilog, "      50% chance exceedance ");
    writeFree(ilog, names, a, b);
    writeValues(ilog, "      s ", s, 2, lastListed);
    writeValues(ilog, "     xk ", xk, 2, lastListed);
}

} // namespace

// ---- BTREG ---------------------------------------------------------------------------------------

void BTREG(const int& ilog, int& ierr, const int& idebug, int& ilow, int& ihigh, int& mpos, const int& nsyst,
           const int& nsample, int* iwork, const float& pmin, const float& pmax, const float& xm, const float& sd,
           const float& pmomx, const float& pmomn, float& pmpos, float& al, float& bl, float& au, float& bu,
           float& rsqlow, float& rsqup, const float* pIn, float* clIn, float* xmuIn, float* sIn, const float* xIn,
           float* xkIn)
{
    ierr = 0;
    // 999 stands for "no such point" in ilow and i50, and the std::min calls below then keep the
    // smallest index found. ihigh gets no start value here, so what the caller passed in remains
    // when no point sets it.
    ilow = 999;
    int i50 = 999;
    if (nsyst < 3) {
        writeFree(ilog, "*** error btreg fewer than 3 points, nsyst ", nsyst);
        ierr = 1;
        return;
    }
    // The confidence limits of a smaller sample would leave cl(nsyst) unset.
    if (nsample < nsyst) {
        writeFree(ilog, "*** error btreg sample size below the number of points, nsample, nsyst ", nsample, nsyst);
        ierr = 1;
        return;
    }
    if (!(sd > 0.0f)) {
        writeFree(ilog, "*** error btreg standard deviation of the data not above zero ", sd);
        ierr = 1;
        return;
    }
    // Since nsample is at least nsyst by now, this is nsample, the length the confidence limits
    // need.
    const int len = std::max(nsyst, nsample);
    Vec1<const float> p(pIn, nsyst);
    Vec1<float> cl(clIn, len);
    Vec1<float> xmu(xmuIn, nsyst);
    Vec1<float> s(sIn, nsyst);
    Vec1<const float> x(xIn, nsyst);
    Vec1<float> xk(xkIn, nsyst);

    // The end points are left out: xk and s at 1 and at nsyst are not written here, and the
    // two-point lower line below reads what the caller put at point 1.
    for (int i = 2; i <= nsyst - 1; ++i) {
        xk(i) = (x(i) - xm) / sd;
        // i50 becomes the first interior point with a probability below one half; a probability of
        // exactly 0.5 counts for neither side.
        if (p(i) < 0.5f) i50 = std::min(i50, i);
        // The one array cl serves every point in turn, so the limit tests and MOMENT must use it
        // before the next pass calls BTCLMT again.
        BTCLMT(ilog, ierr, nsample, nsample, p(i), clIn);
        if (ierr != 0) {
            writeFree(ilog, "*** error btreg calling btclmt ***");
            writeFree(ilog, "  probability p ", p(i));
            ierr = 1;
            return;
        }
        if (p(i) > 0.5f && cl(1) > pmomx) ilow = std::min(ilow, i);
        // The loop runs upward and overwrites, so ihigh ends as the last point that passes, while
        // ilow above keeps the first.
        if (p(i) < 0.5f && pmomn > cl(nsyst)) ihigh = i;
        MOMENT(ilog, ierr, idebug, nsyst, nsample, pmax, pmin, xmu(i), s(i), clIn, xIn);
    }

    int mxbeg = 0, mxend = 0;
    // SEARCH works on the standard errors the loop has just filled in and supplies the range mxbeg
    // to mxend and the meeting point mpos, which decide how the two lines below are formed.
    SEARCH(ilog, ierr, nsyst, idebug, i50, mxbeg, mxend, mpos, nsample, iwork, sIn);
    // Without a band there is no meeting point of the two lines.
    if (ierr != 0 || mpos < 1 || mpos > nsyst || mxbeg < 1 || mxend > nsyst) {
        writeFree(ilog, "*** error btreg calling search ***");
        writeFree(ilog, "btreg nsyst,i50,mxbeg,mxend,mpos ", nsyst, i50, mxbeg, mxend, mpos);
        ierr = 1;
        return;
    }
    if (idebug > 1) {
        writeFree(ilog, " ");
        writeFree(ilog, "btreg nsyst,i50,mxbeg,mxend,mpos ");
        writeFree(ilog, nsyst, i50, mxbeg, mxend, mpos);
    }
    // Without a point below one half i50 is still 999; the cap keeps the listings of s and xk
    // within the interior points.
    const int lastListed = std::min(i50, nsyst - 1);

    // Lower line: exceedance probabilities above one half.
    pmpos = p(mpos);
    // With two points or fewer between mxbeg and mpos, a regression would have too little to fit,
    // so the line goes through points 1 and 2 instead. rsqlow is not set on that path.
    if (mpos - mxbeg + 1 <= 2) {
        if (ilow == 999) ilow = 2;
        // With ilow defaulted to 2, this refuses a curve whose point 2 already lies below one half
        // (i50 = 2).
        if (i50 <= ilow) {
            writeFree(ilog, "btreg not enough observations ");
            writeFree(ilog, "btreg i50,ilow ", i50, ilow);
            ierr = 1;
            return;
        }
        if (xk(2) == xk(1)) {
            writeFree(ilog, "*** error btreg equal frequency factors xk(1), xk(2) ", xk(1), xk(2));
            ierr = 1;
            return;
        }
        bl = (s(2) - s(1)) / (xk(2) - xk(1));
        al = s(1) - xk(1) * bl;
    } else {
        regressionLine(ilog, ierr, xk, s, mxbeg, mpos, al, bl, rsqlow);
    }
    // A slope of zero passes. Together with the test of bu this lets through lines whose standard
    // error does not shrink as the frequency factor moves away from the middle of the curve.
    if (bl > 0.0f) {
        writeSlopeFailure(ilog, "greater than zero", "greater than ", " al,bl ", al, bl, s, xk, lastListed);
        ierr = 1;
        return;
    }

    // Upper line: exceedance probabilities below one half.
    if (mxend - mpos + 1 <= 2) {
        // The caller's ihigh stands when no point set it; one beyond the points has no line.
        if (ihigh <= i50 || ihigh > nsyst) {
            // When no point lies below one half, i50 is still 999 and a curve of up to 999 points
            // ends here, since ihigh cannot lie both above i50 and within the points.
            writeFree(ilog, "btreg not enough observations ");
            writeFree(ilog, "btreg i50,ihigh ", i50, ihigh);
            ierr = 1;
            return;
        }
        if (xk(ihigh) == xk(i50)) {
            writeFree(ilog, "*** error btreg equal frequency factors xk(i50), xk(ihigh) ", xk(i50), xk(ihigh));
            ierr = 1;
            return;
        }
        // The line runs from the first point below one half to ihigh. With s rising from 0.2 to
        // 0.5 while xk goes from 0.1 to 1.6, bu is 0.2 and au is 0.2 - 0.1 * 0.2 = 0.18.
        bu = (s(ihigh) - s(i50)) / (xk(ihigh) - xk(i50));
        au = s(i50) - xk(i50) * bu;
    } else {
        // The point mpos is in the range of both regressions, which ties the two lines to a common
        // point of the data without forcing them through it.
        regressionLine(ilog, ierr, xk, s, mpos, mxend, au, bu, rsqup);
    }
    if (bu < 0.0f) {
        writeSlopeFailure(ilog, "less than zero", "less than ", " au,bu ", au, bu, s, xk, lastListed);
        ierr = 1;
    }
}

// ---- INTPFR --------------------------------------------------------------------------------------

void INTPFR(const int& ilog, int& ierr, const int& n, const int& m, const int&, const int&, const float* xIn,
            const float* pIn, const float* yIn, const float* xiIn, float* piIn, float* yiIn)
{
    // An empty request (m below 1) is a success, whatever the curve looks like.
    ierr = 0;
    if (m < 1) return;
    if (n < 2) {
        writeFree(ilog, "*** error intpfr fewer than 2 curve points, n ", n);
        ierr = 1;
        return;
    }
    Vec1<const float> x(xIn, n), p(pIn, n), y(yIn, n), xi(xiIn, m);
    Vec1<float> pi(piIn, m), yi(yiIn, m);

    // Sets the failure flag and names the end that was passed; the callers return at once with it,
    // so results already written for earlier abscissas stay.
    auto outside = [&](float value) {
        writeFree(ilog, "*** error intpfr extrapolation required ");
        if (value > x(n))
            writeFree(ilog, "value to high x ", value, x(n));
        else
            writeFree(ilog, "value to low x ", value, x(1));
        ierr = 1;
    };
    // For ascending abscissas these two tests cover the whole request and fail before any result
    // is written.
    if (xi(m) > x(n)) return outside(xi(m));
    if (xi(1) < x(1)) return outside(xi(1));

    // Starts at 2 so that the segment j - 1 to j exists, and is not reset between abscissas: the
    // curve is walked once, which is why xi has to ascend. An abscissa equal to x(j) uses the
    // segment that ends there, with w = 1.
    int j = 2;
    for (int i = 1; i <= m; ++i) {
        // Abscissas that do not ascend may still leave the curve.
        if (xi(i) > x(n) || xi(i) < x(1)) return outside(xi(i));
        while (j < n && x(j) < xi(i)) ++j;
        const float dx = x(j) - x(j - 1);
        // The fraction below divides by the segment's width.
        if (dx == 0.0f) {
            writeFree(ilog, "*** error intpfr equal abscissas x(ipos-1), x(ipos) ", x(j - 1), x(j));
            ierr = 1;
            return;
        }
        // Fraction of the segment covered. On a segment from 10 to 20 the abscissa 12.5 gives w =
        // 0.25, so values of 100 and 140 give 110, and end deviates of 0 and 1 give a deviate of
        // 0.25, a probability of about 0.4013.
        const float w = (xi(i) - x(j - 1)) / dx;
        yi(i) = y(j - 1) + (y(j) - y(j - 1)) * w;
        // A probability of 1 has no finite normal deviate, so such a segment is interpolated in
        // the probability itself.
        if (p(j - 1) < 1.0f) {
            int ierr1 = 0, ierr2 = 0;
            const float z1 = SNDISI(ilog, p(j - 1), ierr1);
            const float z2 = SNDISI(ilog, p(j), ierr2);
            if (ierr1 != 0 || ierr2 != 0) {
                writeFree(ilog, "*** intpfr error calling sndisi *** ");
                writeFree(ilog, "    pfr(ipos-1) ", p(j - 1));
                writeFree(ilog, "    pfr(ipos) ", p(j));
                // The point that failed gets the values at the start of its segment; the points
                // after it are not written.
                pi(i) = p(j - 1);
                yi(i) = y(j - 1);
                ierr = 1;
                return;
            }
            // The way back is an approximation, so an abscissa that falls on a curve point need
            // not return that point's probability to the last digit.
            pi(i) = normalExceedance(z1 + (z2 - z1) * w);
        } else {
            pi(i) = p(j - 1) + (p(j) - p(j - 1)) * w;
        }
    }
    ierr = 0;
}

// ---- QNTDAM --------------------------------------------------------------------------------------

void QNTDAM(const int& ilog, const int& idebug, const int& iprob, const int& ntran, const int& nrat,
            const int& nwave, const int& ninter, int& nout, const int& k, const int* ioptIn, const int& nopt,
            const int&, const int&, const int&, const int&, const int&, const float& xm, const float& sd,
            const float& skew, const float* tranOut, const float* tranIn, const float* ratFlow,
            const float* ratStage, const float* waveOut, const float* waveIn, const float* interOut,
            const float* interIn, float* probIn, float* flowIn, float* logFlowIn, float* kfacIn, float* stageIn)
{
    // Options up to number 6 are read whatever nopt says; nopt merely limits the flags listed in
    // the debug output.
    Vec1<const int> iopt(ioptIn, 6);
    const bool useInterior = iopt(6) == 1;
    const bool useWave = iopt(4) == 1;
    const bool flows = iopt(1) != 1;
    // The transform works on flows, so its option has no effect when no flows are wanted.
    const bool useTransform = flows && iopt(2) == 1;

    // A curve used with fewer than 2 points gives no lookup: nothing is changed.
    struct CurveUse {
        // Pairs a curve with the decision whether this call uses it, so that a short curve which
        // is not needed does not stop the run.
        bool used;
        int points;
        const char* name;
    };
    // Checked before anything is written: the stages are replaced in place, and a later refusal
    // would leave them half converted.
    for (const CurveUse& curve : {CurveUse{useInterior, ninter, "interior-stage"}, CurveUse{useWave, nwave, "wave"},
                                  CurveUse{flows, nrat, "rating"}, CurveUse{useTransform, ntran, "transform"}}) {
        if (curve.used && curve.points < 2) {
            writeFree(ilog, "*** error qntdam ***");
            writeFree(ilog, std::string("    ") + curve.name + " curve with fewer than 2 points, n ", curve.points);
            writeFree(ilog, "    no stages, flows or probabilities computed ");
            return;
        }
    }
    if (k < 1) {
        if (flows) nout = k;
        return;
    }

    Vec1<float> stage(stageIn, k), flow(flowIn, k), prob(probIn, k), logFlow(logFlowIn, k), kfac(kfacIn, k);
    // Values looked up in their order; the search position only moves forward.
    auto lookup = [](int n, const float* xs, const float* ys, Vec1<float>& from, Vec1<float>& to, int count) {
        // Each call starts its search at the beginning of a new curve and carries ipos from value
        // to value.
        int ipos = 1;
        for (int i = 1; i <= count; ++i) {
            // The result goes through a local variable, so `from` and `to` may be the same vector,
            // as they are for the stages and for the transform.
            float y = 0.0f;
            INTPLD(ipos, n, n, from(i), y, xs, ys, 0);
            to(i) = y;
        }
    };
    // The order matters: the wave curve reads the stages left by the interior curve, and the
    // rating curve below reads the result of both.
    if (useInterior) lookup(ninter, interIn, interOut, stage, stage, k);
    if (useWave) lookup(nwave, waveIn, waveOut, stage, stage, k);
    if (!flows) return;

    nout = k;
    lookup(nrat, ratStage, ratFlow, stage, flow, k);
    if (useTransform) lookup(ntran, tranIn, tranOut, flow, flow, k);

    // An iopt(1) other than 0 or 1 stops at the flows: logarithms, factors and probabilities keep
    // the caller's contents.
    if (iopt(1) == 0) {
        const bool spread = sd > 0.0f;
        if (iprob == 0 && !spread) {
            writeFree(ilog, "*** error qntdam standard deviation not above zero, sdev ", sd);
            writeFree(ilog, "    no frequency factors or exceedance probabilities computed ");
        }
        for (int i = 1; i <= k; ++i) {
            // Written as a negation so that a flow that is not a number is refused together with
            // zero and negative ones.
            if (!(flow(i) > 0.0f)) {
                writeFree(ilog, "*** error qntdam flow zero or negative, no logarithm, value, flow ", i, flow(i));
                logFlow(i) = kUnset;
                // With another iprob the factors and probabilities belong to the caller and stay
                // as they are, even for a flow without a logarithm.
                if (iprob == 0) {
                    kfac(i) = kUnset;
                    prob(i) = kUnset;
                }
                continue;
            }
            const float lq = std::log10(flow(i));
            logFlow(i) = lq;
            if (iprob != 0) continue;
            if (!spread) {
                kfac(i) = kUnset;
                prob(i) = kUnset;
                continue;
            }
            // With mean 3, standard deviation 0.5 and a flow of 10000, the logarithm is 4 and the
            // factor 2; without skew that is the normal deviate itself, a probability of about
            // 0.0228.
            const float factor = (lq - xm) / sd;
            kfac(i) = factor;
            float z = factor;
            // Below this skew the distribution is treated as normal and PT3 is not called.
            if (std::fabs(skew) >= 0.0001f) {
                int ierr = 0;
                // The table's inverse reading; beyond its largest skew its last row is used.
                z = PT3(ilog, 1, 1, factor, skew, ierr);
                // The records depend on the skew alone and are repeated for each flow that reaches
                // this point.
                if (std::fabs(skew) > kSkewLimit) {
                    writeFree(ilog, "*** error qntdam calling pt3 ");
                    writeFree(ilog, "xm,sdev,skew,qpl,dqpl ");
                    writeFree(ilog, xm, sd, skew, lq, factor);
                }
            }
            prob(i) = normalExceedance(z);
        }
    }

    // The probabilities are printed as they stand; when this call has not computed them, the
    // column shows the caller's values.
    if (idebug > 4) {
        writeFree(ilog, "*** debug printout from qntdam ***");
        writeFree(ilog, "option flags flow vs stage   trans   rating  ", "wave ", "levee ", "interior ");
        std::string flags = freeForm();
        for (int i = 1; i <= std::min(nopt, 6); ++i) flags += (i > 1 ? " " : "") + freeNumber(iopt(i));
        writeLine(ilog, flags);
        writeFree(ilog, " ");
        writeFree(ilog, " flow  stage  exceedance probability");
        for (int i = 1; i <= k; ++i)
            writeLine(ilog, fmtFixed(flow(i), 8, 1) + fmtFixed(stage(i), 8, 4) + fmtFixed(prob(i), 8, 5));
    }
}

// ---- SMOOTH --------------------------------------------------------------------------------------

namespace {

// `end` is just the word put in the record: the check at i1 passes "last", the one at n - 1 passes
// "first".
void writeSmoothFailure(int ilog, const char* end)
{
    writeFree(ilog, "*** smooth error - frequency curve standard ");
    writeFree(ilog, std::string("    error at ") + end + " plotting position larger ");
    writeFree(ilog, "    than extrapolated value ");
    writeFree(ilog, "    possible alternative, use IFLOW = 1 ");
}

} // namespace

// Works in place in two passes, each of which can only reduce a standard error to bring a band
// back in order. s(1) and s(n) are not changed by either pass. Adjustments made before a failed
// check remain in s.
void SMOOTH(const int& ilog, const int& n, const int& i1, int& ierr, const int& i2, const int&, const float* xIn,
            float* sIn)
{
    ierr = 0;
    // Guarantees that i1 + 1 and n - 1 are points of the curve. An i2 below i1 + 2 is accepted and
    // leaves the first loop with nothing to do.
    if (n < 2 || i1 < 1 || i1 + 1 > n || i2 > n) {
        writeFree(ilog, "*** smooth error - points or plotting positions outside the curve ");
        writeFree(ilog, "    n, i1, i2 ", n, i1, i2);
        ierr = 1;
        return;
    }
    Vec1<const float> x(xIn, n);
    Vec1<float> s(sIn, n);

    // Upper side: x + 2s must not fall from i1 + 1 up to i2.
    for (int m = i2; m >= i1 + 2; --m)
        if (x(m) + 2.0f * s(m) < x(m - 1) + 2.0f * s(m - 1)) s(m - 1) = (x(m) + 2.0f * s(m) - x(m - 1)) * 0.5f;
    // The loop above ran downward so that a reduction at one point is seen by the next lower one.
    // For x of 10 and 11 with s of 2 and 1 the bands are 14 and 13, and the first s becomes (13 -
    // 10) / 2 = 1.5. s(i1) itself is not smoothed, so a jump may remain between i1 and i1 + 1,
    // which is measured here.
    const float a = x(i1) + 2.0f * s(i1);
    const float b = x(i1 + 1) + 2.0f * s(i1 + 1);
    // The zero test comes first because the ratio divides by b. With b = 20, a = 20.8 gives 0.04
    // and passes, while a = 21.2 gives 0.06 and fails.
    if (b == 0.0f || (a - b) / b > 0.05f) {
        if (b == 0.0f) writeFree(ilog, "*** smooth error - band value zero at plotting position ", i1 + 1);
        writeSmoothFailure(ilog, "last");
        ierr = 1;
        return;
    }

    // Lower side: x - 2s must not fall from point 1 to n - 1.
    for (int k = 2; k <= n - 1; ++k)
        if (x(k) - 2.0f * s(k) < x(k - 1) - 2.0f * s(k - 1)) s(k) = (x(k) - (x(k - 1) - 2.0f * s(k - 1))) * 0.5f;
    // The loop above ran upward, comparing with the already corrected point before. For x of 10
    // and 11 with s of 1 and 2 the bands are 8 and 7, and the second s becomes (11 - 8) / 2 = 1.5.
    // Point n is left out of it, so the remaining jump is measured here.
    const float c = x(n - 1) - 2.0f * s(n - 1);
    const float d = x(n) - 2.0f * s(n);
    if (c == 0.0f || (c - d) / c > 0.05f) {
        if (c == 0.0f) writeFree(ilog, "*** smooth error - band value zero at plotting position ", n - 1);
        writeSmoothFailure(ilog, "first");
        ierr = 1;
    }
}
