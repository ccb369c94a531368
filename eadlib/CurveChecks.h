#pragma once
// Sorting, curve moments and monotonicity checks.
// All arguments by reference; arrays as a pointer to element 1.

// Mean xmu and standard deviation su of the curve values x over the band of
// probabilities [pmin, pmax], by trapezoidal integration over p. Never fails.
void MOMENT(const int& ilog, int& ierr, const int& idebug, const int& n, const int& ndim, const float& pmax,
            const float& pmin, float& xmu, float& su, const float* p, const float* x);

// Selection sort of v(1..nval): idir > 0 descending, otherwise ascending;
// icarry > 0 applies every exchange to k as well. nval <= 0: ierr = 1.
void ORDER(const int& ilog, const int& iwarn, const int& idir, const int& icarry, const int& nval, float* v, int* k,
           int& ierr);
// The same operation; its message names ORDER1.
void ORDER1(const int& ilog, const int& iwarn, const int& idir, const int& icarry, const int& nval, float* v, int* k,
            int& ierr);

// Checks that x(1..n) and y(1..n) both increase: strictly when itol is 0,
// allowing steps down to -0.00001 otherwise. The 4th, 8th, 9th, 12th and
// 13th arguments are not used.
void MONO(const int& ilog, const int& iwarn, int& ierr, const int& unused4, const int& itol, const int& n,
          const int& ndim, const int& unused8, const int& unused9, const float* x, const float* y,
          const float* unused12, const float* unused13);

// MONO's rule without its messages: the point i (from 1) from which x or y steps down to point
// i + 1; 0 when both increase.
int firstPointNotIncreasing(int itol, int n, const float* x, const float* y);
