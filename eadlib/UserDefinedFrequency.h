#pragma once
// Entry point: a graphical frequency curve whose uncertainty the user gave
// point by point, evaluated at the 44 standard exceedance probabilities with
// its four limit curves.

// `iopt` 0 flow curve, else stage curve; `uncertType` 0 none, 1 standard
// deviation, 2 standard deviation of the logarithm, 3 triangular. Opens the
// warning file on `iwarn` for the call; the trace goes to `ilog` only when that
// channel is open. Sets `ierr` to 1 only when the arrays do not fit (`kfreq`
// below 44, `nfreq` below 2 or above `kfreq`); otherwise leaves it alone.
void LIMCLUSERDEF(const int& ilog, const int& iwarn, int& ierr, const int& idebug,
                  const int& iopt, const int& uncertType, const float& vmiss, const int& nfreq,
                  const float* pfreq, const float* qfreq, const float* errsd,
                  const float* errlsd, const float* errhi, const float* errlo, const int& kfreq,
                  int& ncalc, int& ncalc2, float* pcalc, float* qdam, float* qldam,
                  float* qferr, float* sdam, float* sferr, float* sc1, float* sc2, float* sc3,
                  float* sc4);
