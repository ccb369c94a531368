#pragma once
// Standard errors of a frequency curve beyond the band that order statistics
// cover, and the repair of a stage curve's limit where it decreases.
//
// Two asymptotic standard errors of the quantile x at exceedance probability p
// for a sample of n values are used: the density formula sqrt(p(1-p)/(n f^2))
// with f the density of the curve (`iflow` not 0, stage curves), and the
// normal formula sd * sqrt((1 + z^2/2)/n) with z = (x - xm)/sd (`iflow` 0).
// All of these write only to the log channel `ilog`.

// Equivalent sample sizes at the band end `ipoint`: `nsu` for the density
// formula, `nrm` for the normal formula, that reproduce the standard error s.
void MATCH(const int& ilog, const int& ipoint, const int& iflow, const int& ncurve, const int& nsamp,
           float& nsu, float& nrm, int& ierr, const int& ndim, const float& xm, const float& sd,
           const float& s, const float* p, const float* x);

// Standard errors at the points ib..ie beyond a band end (`xmatch`,
// `smatch`); `direction` -1 frequent tail, +1 rare tail (no effect).
// `scurveComp` receives the values before the regression of a stage curve.
void UNNORM(const int& ilog, const int& idebug, const int& iflow, const int& direction,
            const float& xn, const float& xnrm, const int& ib, const int& ie, const int& ncurve,
            int& ierr, const int& ndim, const float& xm, const float& sd, const float& smatch,
            const float& xmatch, const float* p, const float* x, float* scurve, float* zw, float* yw,
            float* scurveComp);

// Least-squares slope b of y = a + b x with the intercept a fixed, with the
// coefficient of determination r2 and the residual standard error se.
void AREGR(const int& ilog, const int& idebug, const int& n, const int& ndim, const float& a,
           float& b, float& r2, float& se, const float* x, const float* y);

// The limit x + xk*s of a stage curve made non-decreasing, by whichever of a
// forward and a backward repair lies closer to the curve; written as a table.
// `flag` 0 does nothing.
void PROBSTAGESMOOTH(const int& ilog, const int& idebug, const int& flag, const float& xk,
                     const int& n, const int& ndim, const float* p, const float* x,
                     const float* s, float* limit);
