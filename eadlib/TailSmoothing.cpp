/*
 * Carries a curve's standard errors past the end of a band and repairs a limit curve that turns
 * back on itself. MATCH inverts the standard-error formulas at the band end, and the sample sizes
 * it returns fit the xn and xnrm arguments with which UNNORM evaluates the same formulas at the
 * tail points. For a stage curve UNNORM then has AREGR fit a line pinned to the band-end error and
 * replaces the point values by that line. PROBSTAGESMOOTH stands apart and needs only finished
 * standard errors. Results go back through the caller's arrays and references.
 */
#include "TailSmoothing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BetaBand.h"
#include "NumericsFrame.h"
#include "Vec1.h"

using eadlib::fmtFixed;
using eadlib::fmtInt;
using eadlib::writeFree;
using eadlib::writeLine;

namespace {

// Standard error of a normal quantile at x for a sample of n values.
float normalFormula(float x, float xm, float sd, float n)
{
    // The error grows with distance from the mean: for xm 10, sd 2 and n 50, x = 12 gives z = 1
    // and 2 * sqrt(1.5 / 50) = 0.346. sd and n must be above 0.
    const float z = (x - xm) / sd;
    return sd * std::sqrt((0.5f * z * z + 1.0f) / n);
}

}  // namespace

void MATCH(const int& ilog, const int& ipoint, const int& iflow, const int& ncurve, const int& nsamp, float& nsu,
           float& nrm, int& ierr, const int& ndim, const float& xm, const float& sd, const float& s, const float* pIn,
           const float* xIn)
{
    Vec1<const float> p(pIn, std::max(ndim, ncurve));
    Vec1<const float> x(xIn, std::max(ndim, ncurve));
    // ierr is written only on this density path; with iflow 0 the caller's value stays.
    if (iflow != 0) {
        ierr = 0;
        int ierrd = 0;
        float dfdx = 0.0f;
        DENSE(ilog, ipoint, ncurve, ierrd, ierr, ndim, dfdx, pIn, xIn);
        if (ierr != 0) {
            writeFree(ilog, "*** match error calling dense ");
            ierr = 1;
            return;
        }
        // ierrd reports that this one point has no usable density, which is not fatal: the real
        // sample size nsamp then serves as nsu.
        if (ierrd == 0) {
            // The density formula solved for n. With p = 0.1, s = 0.5 and dfdx = 0.2 it gives 0.09
            // / (0.25 * 0.04) = 9. s must not be 0.
            nsu = p(ipoint) * (1.0f - p(ipoint)) / (s * s * dfdx * dfdx);
            if (nsu < 1.0f)
                writeFree(ilog, "*** match warning nsu less than one ", nsu);
        } else {
            nsu = static_cast<float>(nsamp);
        }
    }
    const float z = (x(ipoint) - xm) / sd;
    // The inverse of normalFormula: z = 1, sd = 2 and s = 0.5 give 1.5 * 4 / 0.25 = 24, and
    // normalFormula with n = 24 returns 0.5 again.
    nrm = (0.5f * z * z + 1.0f) * sd * sd / (s * s);
    if (iflow == 0)
        nsu = nrm;
    if (nsu < 1.0f)
        writeFree(ilog, "*** match warning nsu less than one ", nsu);
}

void UNNORM(const int& ilog, const int& idebug, const int& iflow, const int& direction, const float& xn,
            const float& xnrm, const int& ib, const int& ie, const int& ncurve, int& ierr, const int& ndim,
            const float& xm, const float& sd, const float& smatch, const float& xmatch, const float* pIn,
            const float* xIn, float* scurveIn, float* zwIn, float* ywIn, float* scurveCompIn)
{
    (void)direction;
    const int len = std::max(ndim, ncurve);
    Vec1<const float> p(pIn, len);
    Vec1<const float> x(xIn, len);
    Vec1<float> scurve(scurveIn, len);
    Vec1<float> zw(zwIn, len);
    Vec1<float> yw(ywIn, len);
    Vec1<float> scurveComp(scurveCompIn, len);

    // The normal formula needs no regression, so the raw values are final, ierr is not touched,
    // and xnrm, smatch and xmatch go unused.
    if (iflow == 0) {
        for (int i = ib; i <= ie; ++i) {
            scurve(i) = normalFormula(x(i), xm, sd, xn);
            scurveComp(i) = scurve(i);
        }
        return;
    }

    ierr = 0;
    if (ie < ib)
        return;

    // Only the points whose density could be computed enter the regression.
    int npair = 0;
    // npair counts separately from i, so zw and yw are packed from element 1 without gaps where a
    // density was not available.
    for (int i = ib; i <= ie; ++i) {
        int ierrd = 0;
        float dfdx = 0.0f;
        DENSE(ilog, i, ncurve, ierrd, ierr, ndim, dfdx, pIn, xIn);
        if (ierr != 0) {
            writeFree(ilog, "*** unnorm error calling dense ");
            ierr = 1;
            return;
        }
        if (ierrd == 0) {
            const float sd1 = std::sqrt(p(i) * (1.0f - p(i))) / (std::sqrt(xn) * dfdx);
            const float sd2 = normalFormula(x(i), xm, sd, xnrm);
            // The smaller of the two errors is kept, so a very flat density cannot inflate the
            // value beyond the normal formula. For p = 0.1, xn = 9 and dfdx = 0.2, sd1 is 0.3 / (3
            // * 0.2) = 0.5.
            scurve(i) = std::min(sd1, sd2);
            ++npair;
            yw(npair) = scurve(i);
            // Measuring x from xmatch puts the band end at 0, where the regression's fixed
            // intercept smatch makes the line join the band without a jump.
            zw(npair) = x(i) - xmatch;
        } else {
            scurve(i) = 0.0f;
        }
        // Saved before the line below overwrites scurve; a 0 here marks a point without a density.
        scurveComp(i) = scurve(i);
    }

    float b = 0.0f;
    float r2 = 0.0f;
    float se = 0.0f;
    AREGR(ilog, idebug, npair, ndim, smatch, b, r2, se, zwIn, ywIn);
    if (idebug >= 2)
        writeFree(ilog, "unnorm regression results", "xcurve,scurve,s");
    // Every point from ib to ie gets the line's value, also those left out of the fit. With no
    // pairs AREGR returns b = 0 and the whole tail takes smatch. For smatch 0.5, b 0.1 and a
    // distance of 2 the result is 0.7.
    for (int i = ib; i <= ie; ++i) {
        scurve(i) = (x(i) - xmatch) * b + smatch;
        if (idebug >= 2)
            writeFree(ilog, x(i), scurve(i), scurve(i));
    }
}

void AREGR(const int& ilog, const int& idebug, const int& n, const int& ndim, const float& a, float& b, float& r2,
           float& se, const float* xIn, const float* yIn)
{
    b = 0.0f;
    r2 = 0.0f;
    se = 0.0f;
    if (n < 1)
        return;
    Vec1<const float> x(xIn, std::max(ndim, n));
    Vec1<const float> y(yIn, std::max(ndim, n));

    // Minimising the squared residuals with a held fixed gives b = (sxy - a * sx) / sxx. For a = 1
    // and the points (1, 3) and (2, 5) that is (13 - 3) / 5 = 2.
    double sxy = 0.0, sx = 0.0, sxx = 0.0, sy = 0.0;
    for (int i = 1; i <= n; ++i) {
        sxy += static_cast<double>(x(i)) * y(i);
        sx += x(i);
        sxx += static_cast<double>(x(i)) * x(i);
        sy += y(i);
    }
    // With every x at 0 the line is fixed by its intercept alone.
    const double slope = sxx > 0.0 ? (sxy - static_cast<double>(a) * sx) / sxx : 0.0;
    b = static_cast<float>(slope);

    // Because the intercept is fixed, the line can fit worse than the plain mean, and r2 can then
    // fall below 0.
    const double ymean = sy / n;
    double ssres = 0.0, sstot = 0.0;
    for (int i = 1; i <= n; ++i) {
        const double yhat = static_cast<double>(b) * x(i) + a;
        const double r = y(i) - yhat;
        ssres += r * r;
        sstot += (y(i) - ymean) * (y(i) - ymean);
    }
    se = static_cast<float>(std::sqrt(ssres / n));
    // Constant y: a perfect fit explains everything, any residual nothing.
    if (sstot > 0.0)
        r2 = static_cast<float>(1.0 - ssres / sstot);
    else
        r2 = ssres > 0.0 ? 0.0f : 1.0f;

    if (idebug >= 2) {
        writeFree(ilog, "aregr - regression results");
        writeFree(ilog, " n,a,b ", n, a, b);
        writeFree(ilog, " y, y regression, residual ");
        for (int i = 1; i <= n; ++i) {
            const float yhat = b * x(i) + a;
            writeFree(ilog, y(i), yhat, y(i) - yhat);
        }
        writeFree(ilog, "aregr sum resid squared ", ssres);
        writeFree(ilog, "aregr sum dependent deviation squared ", sstot);
        writeFree(ilog, "aregr standard error ", se);
        writeFree(ilog, "aregr r-squared ", r2);
    }
}

void PROBSTAGESMOOTH(const int& ilog, const int& idebug, const int& flag, const float& xk, const int& n,
                     const int& ndim, const float* pIn, const float* xIn, const float* sIn, float* limitIn)
{
    // On this return limit is not written at all.
    if (flag == 0 || n < 1)
        return;
    const int len = std::max(ndim, n);
    Vec1<const float> p(pIn, len);
    Vec1<const float> x(xIn, len);
    Vec1<const float> s(sIn, len);
    Vec1<float> limit(limitIn, len);

    std::vector<float> uStore(n), eStore(n), fStore(n), bStore(n), dStore(n);
    Vec1<float> u(uStore.data(), n), e(eStore.data(), n), fwd(fStore.data(), n),
        bwd(bStore.data(), n), d(dStore.data(), n);

    for (int i = 1; i <= n; ++i) {
        u(i) = x(i) + xk * s(i);
        e(i) = xk * s(i);
        fwd(i) = u(i);
        bwd(i) = u(i);
    }
    // Forward repair lifts a drop just above its predecessor, backward repair lowers a peak just
    // below its successor. For u = 5, 4, 6 the forward result is 5, 5.001, 6 and the backward one
    // 3.999, 4, 6.
    for (int i = 2; i <= n; ++i)
        if (fwd(i) < fwd(i - 1))
            fwd(i) = fwd(i - 1) + 0.001f;
    for (int j = n - 1; j >= 1; --j)
        if (bwd(j) > bwd(j + 1))
            bwd(j) = bwd(j + 1) - 0.001f;
    for (int i = 1; i <= n; ++i) {
        // The choice is made point by point against the curve x, not against u, and a tie takes
        // the forward value.
        limit(i) = std::fabs(fwd(i) - x(i)) <= std::fabs(bwd(i) - x(i)) ? fwd(i) : bwd(i);
        // The shift that the repair made, 0 where the chosen value is still u.
        d(i) = limit(i) - u(i);
    }

    // Level 0 already prints the table; only a negative idebug silences it.
    if (idebug >= 0) {
        writeLine(ilog, "");
        writeLine(ilog, "Subroutine probStageSmooth, smooth stage-prob.");
        writeLine(ilog, std::string(10, ' ') + "i" + std::string(11, ' ') + "prob   Stage Median" +
                            " Conf Lim UnAdj   Conf Lim Adj   Std Dev Orig    Std Dev Adj");
        std::string rule = std::string(6, ' ') + std::string(5, '-');
        for (int g = 0; g < 6; ++g)
            rule += "  " + std::string(13, '-');
        writeLine(ilog, rule);
        for (int i = 1; i <= n; ++i)
            writeLine(ilog, fmtInt(i, 11) + fmtFixed(p(i), 15, 7) + fmtFixed(x(i), 15, 5) +
                                fmtFixed(u(i), 15, 5) + fmtFixed(limit(i), 15, 5) +
                                fmtFixed(e(i), 15, 5) + fmtFixed(d(i), 15, 5));
    }
}
