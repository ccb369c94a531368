#pragma once
// Distributions and special functions on which every curve of the library
// rests. Probabilities are exceedance probabilities: SNDISI(0.01) is about
// +2.326 and SNDIST maps a deviate back to the probability of exceeding it.
//
// All arguments by reference; reals are 32-bit floats. Arrays are passed as a
// pointer to element 1 with their sizes beside them. `ilog` is the log
// channel and `ierr` the failure flag (0 success, 1 failure).

// Standard normal deviate exceeded with probability p. Outside the open
// interval (0, 1): ierr = 1, result -901, message on ilog.
float SNDISI(const int& ilog, const float& p, int& ierr);

// Probability of exceeding the standard normal deviate x.
float SNDIST(const float& x);

// Probability that a Student t variable with NDF degrees of freedom exceeds
// t. NDF < 1: ierr = 1, result 0.5, message on ilog.
float TDIST(const int& ilog, const int& NDF, const float& t, int& ierr);

// Approximate confidence-limit frequency factor for the frequency factor k,
// record length en, en2 = 2*en - 2, and the standard normal deviate zc of the
// confidence level (capped at |zc| = 4).
float TPROX(const float& k, const float& en, const float& en2, const float& zc);

// out(i) = y(i) + (0.5 - p) * w(i), i = 1..n: the value of a uniform
// distribution of width w(i) centred on y(i) exceeded with probability p.
void UNIFRM(const int& n, const int& ndim, const float& p, const float* y, const float* w, float* out);

// Triangular distribution with lower bound y - a, mode y, upper bound y + b,
// full width w = a + b and split = a / w: out(i) is the value exceeded with
// probability p.
void TRIANG(const int& n, const int& ndim, const float& p, const float* y, const float* a, const float* b,
            const float* w, const float* split, float* out);

// Natural logarithm of the gamma function, x > 0.
float GAMMLN(const float& x);

// Regularized lower incomplete gamma function P(a, x).
float GAMMP(const float& a, const float& x);
// gamser = P(a, x) by its series; gln = ln gamma(a).
void GSER(float& gamser, const float& a, const float& x, float& gln);
// gammcf = Q(a, x) = 1 - P(a, x) by its continued fraction; gln = ln gamma(a).
void GCF(float& gammcf, const float& a, const float& x, float& gln);

// Regularized incomplete beta function I_x(a, b). x outside [0, 1] or a
// continued fraction that does not converge: ierr = 1, result not to be used
// (it is then 0).
float BETAI(const int& ilog, const float& a, const float& b, const float& x, int& ierr);
// The continued fraction used by BETAI (note the argument order).
float BETACF(const int& ilog, int& ierr, const float& a, const float& b, const float& x);
