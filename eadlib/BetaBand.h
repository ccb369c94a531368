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
void BTCLMT(int& ilog, int& ierr, int& n, int& ndim, float& p, float* f);

// Mean `xmu` and standard deviation `slbeta` of the quantile at the interior
// plotting positions 2..nsyst-1 of the record curve (p, x), the smooth band
// `mxbeg`..`mxend` and the position `mpos` of its minimum. `idense` 1 checks
// the band's rare end with the curve's density, 0 with the normal formula.
void BTCOMP(int& ilog, int& ierr, int& idebug, int& idense, int& mxbeg, int& mxend, int& mpos,
            int& nsyst, int& ksyst, int* iwork, float& pmin, float& pmax, float& xm, float& sd,
            float& pmomx, float& pmomn, float* p, float* fbeta, float* xmu, float* slbeta, float* x,
            float* z);

// Band of `npt` standard deviations `sd` where they vary smoothly, and the
// position of its minimum nearest to `medpos`.
void SEARCH(int& ilog, int& ierr, int& npt, int& idebug, int& medpos, int& mxbeg, int& mxend,
            int& mpos, int& ndim, int* flag, float* sd);

// Density (negative slope of exceedance probability against value) of the
// curve (p, x) at point `ipoint`. `ierrd` = 1 when the neighbouring values are
// too close for a slope; `ierr` = 1 on a bad location or a density that stays
// negative.
void DENSE(int& ilog, int& ipoint, int& ncurve, int& ierrd, int& ierr, int& ndim, float& dfdx,
           float* p, float* x);

// First and last of the n decreasing probabilities p that lie between `pmn`
// and `pmx`, with a margin of 1e-6.
void INDEX(int& ilog, int& ierr, int& n, int& ibeg, int& iend, int& ndim, float& pmx, float& pmn,
           float* p);
