#pragma once
// Preparation of a graphical frequency curve: extension to a probability range
// and merge with a set of event probabilities.

// Adds a point at the frequent end (`pmax`) when the curve starts more than
// `ptol` below it, and one at the rare end (`pmin`) on the straight line in
// standard normal deviates through the last two points. `nord` counts the
// points; `kdim` is the declared length of `pext` and `xext`.
void EXTFR(const int& ilog, const int& iwarn, int& ierr, const int& idebug, int& nord,
           const int& kdim, const float& pmax, const float& pmin, const float& ptol, float* pext,
           float* xext);

// Merges the curve (`pold`, `qold`, `nold` points) with the events (`pevent`,
// `qevent`) into (`pnew`, `qnew`, `nnew` points) by decreasing probability;
// `nevloc`(j) is the position of event j. Arguments 10 and 11 are not used.
void EVSET(const int& ilog, const int& iwarn, const int& idebug, int& ierr, const int& nold,
           const int& nevent, int& nnew, const int& iord, const int& ordDebug, const int& unused10,
           const int& unused11, const int& kfreq, int* nevloc, const float* pold,
           const float* qold, const float* pevent, const float* qevent, float* pnew, float* qnew);
