/*
 * Estimates the standard error of a frequency curve at its plotting positions from order
 * statistics, and finds the band of positions where the estimate is usable. BTCOMP drives the
 * work: for each interior position BTCLMT fills weights that MOMENT turns into a standard error,
 * SEARCH then picks the band's ends and its minimum, and DENSE supplies a slope for checking the
 * error at the far end. INDEX stands apart and cuts a curve to a probability range. Arrays count
 * from 1 through Vec1, and failures come back in ierr.
 */
#include "BetaBand.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "CurveChecks.h"
#include "NumericsFrame.h"
#include "Distributions.h"
#include "Vec1.h"

using eadlib::writeFree;

// Fills f(k) with the chance that at least k of n sample values stay at or below the quantile
// exceeded with probability p. For n = 10 and p = 0.1, f(10) is 0.9 to the tenth power, about
// 0.35, and f(1) is nearly 1. An error stops the loop and leaves the later f(k) as they were.
void BTCLMT(const int& ilog, int& ierr, const int& n, const int& ndim, const float& p, float* fIn)
{
    Vec1<float> f(fIn, std::max(ndim, n));
    for (int k = 1; k <= n; ++k) {
        const float a = static_cast<float>(k);
        const float b = static_cast<float>(n - k + 1);
        const float x = 1.0f - p;
        f(k) = BETAI(ilog, a, b, x, ierr);
        if (ierr != 0) {
            writeFree(ilog, "*** btclmt error when calling betai ");
            writeFree(ilog, "    a,b,pn ", a, b, x);
            return;
        }
    }
}

namespace {

// Standard error of the quantile of a normal distribution with the curve's
// moments, for a sample of n values.
float normalStandardError(float x, float xm, float sd, int n)
{
    const float zn = (x - xm) / sd;
    return std::sqrt((sd * sd / static_cast<float>(n)) * (zn * zn * 0.5f + 1.0f));
}

}  // namespace

void BTCOMP(const int& ilog, int& ierr, const int& idebug, const int& idense, int& mxbeg, int& mxend, int& mpos,
            const int& nsyst, const int& ksyst, int* iwork, const float& pmin, const float& pmax, const float& xm,
            const float& sd, const float& pmomx, const float& pmomn, const float* pIn, float* fbetaIn, float* xmuIn,
            float* slbetaIn, const float* xIn, float* zIn)
{
    ierr = 0;
    int i50 = 999;
    int ilow = 999;
    int ihigh = 0;
    const int len = std::max(ksyst, nsyst);
    Vec1<const float> p(pIn, len);
    Vec1<float> fbeta(fbetaIn, len);
    Vec1<float> xmu(xmuIn, len);
    Vec1<float> slbeta(slbetaIn, len);
    Vec1<const float> x(xIn, len);
    Vec1<float> z(zIn, len);

    for (int i = 2; i <= nsyst - 1; ++i) {
        z(i) = (x(i) - xm) / sd;
        if (p(i) < 0.5f)
            i50 = std::min(i50, i);
        BTCLMT(ilog, ierr, nsyst, ksyst, p(i), fbetaIn);
        if (ierr != 0) {
            writeFree(ilog, "*** error btcomp calling btclmt ***");
            writeFree(ilog, "  probability p ", p(i));
            return;
        }
        // fbeta(1) is 1 - p^n, about 0.65 for p = 0.9 and n = 10. What is missing from 1 lies
        // beyond the smallest sample value, so ilow is the first frequent position that loses
        // little there; ihigh is the last rare one at the other end.
        if (p(i) > 0.5f && fbeta(1) > pmomx)
            ilow = std::min(ilow, i);
        if (p(i) < 0.5f && fbeta(nsyst) < pmomn)
            ihigh = i;
        MOMENT(ilog, ierr, idebug, nsyst, ksyst, pmax, pmin, xmu(i), slbeta(i), fbetaIn, xIn);
        if (ierr != 0) {
            writeFree(ilog, "*** error btcomp calling moment ***");
            writeFree(ilog, "  probability p ", p(i));
            return;
        }
    }

    // A record too short for its frequent plotting positions to pass the
    // pmomx test (5 years or less) leaves no position to start the band at.
    auto tooShort = [&]() {
        writeFree(ilog, "*** error btcomp ***");
        writeFree(ilog, "    no plotting position passes the bounds pmomx, pmomn ", pmomx, pmomn);
        writeFree(ilog, "    record too short for order statistics, nsyst ", nsyst);
        ierr = 1;
    };

    SEARCH(ilog, ierr, nsyst, idebug, i50, mxbeg, mxend, mpos, ksyst, iwork, slbetaIn);
    if (ierr == 1) {
        writeFree(ilog, "btcomp warning calling search ");
        writeFree(ilog, "btcomp smoothly varying relationship between ");
        writeFree(ilog, "       probability and standard error ");
        writeFree(ilog, "       can not be found ");
        writeFree(ilog, "       confidence limit will not be smooth ");
        ierr = 0;
        // Without a smooth band the whole stretch from ilow to ihigh is used. The -999 tells the
        // caller that there is no minimum, and the check of the far end is not made.
        mpos = -999;
        mxbeg = ilow;
        mxend = ihigh;
        if (ilow == 999 || ihigh < 1)
            tooShort();
        return;
    }

    if (idebug > 1) {
        writeFree(ilog, "btcomp nsyst,i50,mxbeg,mxend,mpos ");
        writeFree(ilog, nsyst, i50, mxbeg, mxend, mpos);
    }

    // An ilow of 999 lands here too, so a band without a start ends in tooShort() before DENSE is
    // called. Otherwise mpos moves along, so that it does not lie before mxbeg.
    if (mxbeg < ilow) {
        writeFree(ilog, "*** warning btcomp bounds violated pmomx ", pmomx);
        writeFree(ilog, "*** btcomp ilow,mxbeg ", ilow, mxbeg);
        writeFree(ilog, "*** btcomp mxbeg set to ilow ");
        if (ilow == 999) {
            tooShort();
            return;
        }
        mxbeg = ilow;
        if (mpos < ilow)
            mpos = ilow;
    }

    const float pe = p(mxend);
    float s = 0.0f;
    bool haveDensity = false;
    if (idense != 0) {
        int ierrd = 0;
        float dfdx = 0.0f;
        DENSE(ilog, mxend, nsyst, ierrd, ierr, ksyst, dfdx, pIn, xIn);
        if (ierrd == 0 && ierr == 0) {
            // Large-sample error of a quantile from the density: pe 0.1, nsyst 100 and dfdx 0.2
            // give sqrt(0.09 / 4) = 0.15.
            s = std::sqrt((1.0f - pe) * pe / (static_cast<float>(nsyst) * dfdx * dfdx));
            slbeta(mxend) = std::max(s, slbeta(mxend));
            haveDensity = true;
        } else {
            writeFree(ilog, "*** btcomp calling dense failure ***");
            writeFree(ilog, "    normal distribution asymptotic ");
            writeFree(ilog, "    approximation used ");
        }
    }
    if (!haveDensity)
        s = normalStandardError(x(mxend), xm, sd, nsyst);

    // Past ihigh too much weight lies beyond the largest value, so the asymptotic figure replaces
    // the computed one even when it is smaller. Otherwise the larger stands.
    if (ihigh < mxend) {
        writeFree(ilog, "*** warning btcomp bounds violated pmomn ", pmomn);
        writeFree(ilog, "*** btcomp ihigh,mxend ", ihigh, mxend);
        writeFree(ilog, "*** standard error at mxend set to  ");
        writeFree(ilog, "    asymptotic approx ****");
        writeFree(ilog, "***  computed standard error ", slbeta(mxend));
        writeFree(ilog, "***  asymptotic approximatione ", s);
        slbeta(mxend) = s;
    } else {
        writeFree(ilog, "*** btcomp check mxend std error vs ");
        writeFree(ilog, "    asymptotic approximation *** ");
        writeFree(ilog, "***  computed standard error ", slbeta(mxend));
        writeFree(ilog, "***  asymptotic approximatione ", s);
        slbeta(mxend) = std::max(s, slbeta(mxend));
    }
}

// Looks for errors that fall from a first peak, pass a minimum and rise again. With sd(2) to sd(6)
// of 5, 4, 3, 3, 6 and npt 7 the band is 2 to 6, and medpos 5 makes mpos 5. ierr is set only on
// failure, so the caller clears it.
void SEARCH(const int& ilog, int& ierr, const int& npt, const int& idebug, const int& medpos, int& mxbeg,
            int& mxend, int& mpos, const int& ndim, int* flagIn, const float* sdIn)
{
    const int len = std::max(ndim, npt);
    Vec1<int> flag(flagIn, len);
    Vec1<const float> sd(sdIn, len);

    // Band start: the first local maximum.
    bool found = false;
    for (int i = 2; i <= npt - 2; ++i) {
        mxbeg = i;
        if (sd(i + 1) < sd(i)) {
            found = true;
            break;
        }
    }
    if (!found) {
        mxbeg = 2;
        writeFree(ilog, "search mxbeg,npt ", 2, npt);
    }
    if (mxbeg == npt - 2) {
        writeFree(ilog, "search failed, initial max last point sd ", sd(npt));
        mpos = -999;
        ierr = 1;
        return;
    }

    // Band end: the last point where the standard deviation still rises.
    found = false;
    // A rise must exceed 0.01 percent, so that rounding on a flat tail does not count: 10 to
    // 10.0005 is passed over.
    for (int j = npt - 1; j >= mxbeg + 1; --j) {
        mxend = j;
        if ((sd(j) - sd(j - 1)) / sd(j) > 0.0001f) {
            found = true;
            break;
        }
    }
    if (!found) {
        writeFree(ilog, "search failed, no final max in sd error found ");
        ierr = 1;
        return;
    }
    if (mxend == mxbeg + 1) {
        writeFree(ilog, "search failed, last max point close to mxbeg ");
        writeFree(ilog, "search mxend,mxbeg ", mxend, mxbeg);
        mpos = -999;
        ierr = 1;
        return;
    }
    if (idebug >= 2)
        writeFree(ilog, "search mxbeg, mxend ", mxbeg, mxend);

    float sdmin = 999999.0f;
    for (int k = mxbeg; k <= mxend; ++k)
        sdmin = std::min(sdmin, sd(k));
    if (idebug >= 2)
        writeFree(ilog, "search minimum standard error sdmin ", sdmin);

    // Points within 0.01 percent of the minimum count as equal to it. A minimum of zero gives 0/0,
    // which flags nothing, and mpos then keeps 9999.
    for (int k = mxbeg; k <= mxend; ++k)
        flag(k) = std::fabs(sd(k) - sdmin) / sdmin <= 0.0001f ? 1 : 0;
    if (idebug >= 2) {
        writeFree(ilog, "search minimum points");
        writeFree(ilog, "ipos,sd(i)");
        for (int k = mxbeg; k <= mxend; ++k)
            writeFree(ilog, k, flag(k), sd(k));
    }

    mpos = 9999;
    int best = 9999;
    // Of the flagged points the one nearest medpos wins; the strict comparison keeps the lower
    // index on a tie, 8 rather than 12 for medpos 10.
    for (int k = mxbeg; k <= mxend; ++k) {
        if (flag(k) == 1 && std::abs(medpos - k) < best) {
            best = std::abs(medpos - k);
            mpos = k;
        }
    }
    if (idebug >= 2)
        writeFree(ilog, "search medpos,mpos ", medpos, mpos);
    if (mpos == 9999) {
        writeFree(ilog, " search - postion of minimum sd err failed ");
        ierr = 1;
    }
}

// Gives in dfdx the density: the slope of p against x with its sign turned, since p falls as x
// rises. ierrd reports points too close in x, ierr a wrong location or a slope of the wrong sign.
void DENSE(const int& ilog, const int& ipoint, const int& ncurve, int& ierrd, int& ierr, const int& ndim,
           float& dfdx, const float* pIn, const float* xIn)
{
    ierrd = 0;
    int i1 = 0;
    // Three points are needed for a slope; a shorter curve has no proper location.
    if (ncurve >= 3) {
        // Position 7 of 10 uses points 6 to 8, position 1 points 1 to 3 and position 10 points 8
        // to 10.
        if (ipoint > 1 && ipoint < ncurve)
            i1 = ipoint - 1;
        else if (ipoint == 1)
            i1 = 1;
        else if (ipoint == ncurve)
            i1 = ncurve - 2;
    }
    if (i1 == 0) {
        writeFree(ilog, "*** dense error improper location on freq curve ");
        writeFree(ilog, "    location ipoint ", ipoint, " no. of pts ", ncurve);
        ierr = 1;
        return;
    }
    Vec1<const float> p(pIn, std::max(ndim, ncurve));
    Vec1<const float> x(xIn, std::max(ndim, ncurve));
    const double p1 = p(i1), p2 = p(i1 + 1), p3 = p(i1 + 2);
    const double x1 = x(i1), x2 = x(i1 + 1), x3 = x(i1 + 2);
    if (std::fabs(x3 - x2) <= 1e-9 || std::fabs(x3 - x1) <= 1e-9 || std::fabs(x2 - x1) <= 1e-9) {
        dfdx = -99999.0f;
        ierrd = 1;
        return;
    }

    // Weighted three-point difference for unequal spacing, taken at the
    // middle point and used at the end points too.
    const double dpdx = ((x2 - x1) / (x3 - x1)) * (p3 - p2) / (x3 - x2) +
                        ((x3 - x2) / (x3 - x1)) * (p2 - p1) / (x2 - x1);
    // For x 1, 2, 4 and p 0.5, 0.4, 0.1 dpdx is -0.15 / 3 - 0.1 * 2 / 3, so dfdx is about 0.117.
    dfdx = static_cast<float>(-dpdx);
    if (dfdx >= 0.0f)
        return;

    // A local rise of p can turn the weighted slope. At the middle of x 0, 1, 10 and p 0.5, 0.6,
    // 0.1 it gives -0.084, while the plain slope over the outer points gives 0.04 and is accepted.
    double first;
    if (ipoint == 1)
        first = (p2 - p1) / (x2 - x1);
    else if (ipoint == ncurve)
        first = (p3 - p2) / (x3 - x2);
    else
        first = (p3 - p1) / (x3 - x1);
    dfdx = static_cast<float>(-first);
    if (dfdx >= 0.0f)
        return;

    writeFree(ilog, "dense warning dfdx less than zero ");
    writeFree(ilog, "dense first order approx to derivative ");
    writeFree(ilog, "dense ipoint,ncurve ", ipoint, ncurve);
    ierr = 1;
}

// Finds the positions with p between pmn and pmx, limits excluded, taking p to fall with the
// index. For p 0.99, 0.9, 0.5, 0.1, 0.01 and limits 0.95 and 0.05 the range is 2 to 4.
void INDEX(const int& ilog, int& ierr, const int& n, int& ibeg, int& iend, const int& ndim, const float& pmx,
           const float& pmn, const float* pIn)
{
    ierr = 0;
    Vec1<const float> p(pIn, std::max(ndim, n));
    ibeg = 0;
    for (int i = 1; i <= n; ++i) {
        if (pmx - p(i) > 1e-6f) {
            ibeg = i;
            break;
        }
    }
    if (ibeg == 0) {
        writeFree(ilog, "error index cannot find ibeg for pmax ", pmx);
        ierr = 1;
        return;
    }
    for (int i = ibeg; i <= n; ++i) {
        // If p(ibeg) is already at or below pmn, iend becomes ibeg - 1, an empty range without an
        // error.
        if (p(i) - pmn < 1e-6f) {
            iend = i - 1;
            return;
        }
    }
    writeFree(ilog, "error index cannot find iend for pmin ", pmn);
    ierr = 1;
}
