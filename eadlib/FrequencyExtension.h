#pragma once
// Preparation of a graphical frequency curve: extension to a probability range
// and merge with a set of event probabilities.

// Adds a point at the frequent end (`pmax`) when the curve starts more than
// `ptol` below it, and one at the rare end (`pmin`) on the straight line in
// standard normal deviates through the last two points. `nord` counts the
// points; `kdim` is the declared length of `pext` and `xext`.
void EXTFR(int& ilog, int& iwarn, int& ierr, int& idebug, int& nord, int& kdim, float& pmax,
           float& pmin, float& ptol, float* pext, float* xext);

// Merges the curve (`pold`, `qold`, `nold` points) with the events (`pevent`,
// `qevent`) into (`pnew`, `qnew`, `nnew` points) by decreasing probability;
// `nevloc`(j) is the position of event j. Arguments 10 and 11 are not used.
void EVSET(int& ilog, int& iwarn, int& idebug, int& ierr, int& nold, int& nevent, int& nnew,
           int& iord, int& ordDebug, int& unused10, int& unused11, int& kfreq, int* nevloc,
           float* pold, float* qold, float* pevent, float* qevent, float* pnew, float* qnew);
