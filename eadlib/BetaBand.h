#pragma once
// Order statistics of the plotting positions of a systematic record: the
// beta-distribution probabilities of one plotting position, the mean and
// standard deviation of the quantile at every interior position, the band of
// positions where that standard deviation varies smoothly, the density of a
// curve at one of its points, and the output points that lie inside the band.
//
// Every argument is passed by reference; vectors point to element 1 with their
// sizes beside them. All of these write only to the log channel `ilog`.

// f(k) = I_(1-p)(k, n - k + 1), k = 1..n: the probability that at least k of n
// sample values do not exceed the quantile of exceedance probability p.
void BTCLMT(const int& ilog, int& ierr, const int& n, const int& ndim, const float& p, float* f);

// Mean `xmu` and standard deviation `slbeta` of the quantile at the interior
// plotting positions 2..nsyst-1 of the record curve (p, x), the smooth band
// `mxbeg`..`mxend` and the position `mpos` of its minimum. `idense` 1 checks
// the band's rare end with the curve's density, 0 with the normal formula.
void BTCOMP(const int& ilog, int& ierr, const int& idebug, const int& idense, int& mxbeg, int& mxend,
            int& mpos, const int& nsyst, const int& ksyst, int* iwork, const float& pmin,
            const float& pmax, const float& xm, const float& sd, const float& pmomx,
            const float& pmomn, const float* p, float* fbeta, float* xmu, float* slbeta,
            const float* x, float* z);

// Band of `npt` standard deviations `sd` where they vary smoothly, and the
// position of its minimum nearest to `medpos`.
void SEARCH(const int& ilog, int& ierr, const int& npt, const int& idebug, const int& medpos,
            int& mxbeg, int& mxend, int& mpos, const int& ndim, int* flag, const float* sd);

// Density (negative slope of exceedance probability against value) of the
// curve (p, x) at point `ipoint`. `ierrd` = 1 when the neighbouring values are
// too close for a slope; `ierr` = 1 on a bad location or a density that stays
// negative.
void DENSE(const int& ilog, const int& ipoint, const int& ncurve, int& ierrd, int& ierr,
           const int& ndim, float& dfdx, const float* p, const float* x);

// First and last of the n decreasing probabilities p that lie between `pmn`
// and `pmx`, with a margin of 1e-6.
void INDEX(const int& ilog, int& ierr, const int& n, int& ibeg, int& iend, const int& ndim,
           const float& pmx, const float& pmn, const float* p);
