#pragma once
// Entry point: a graphical frequency curve with its standard errors and four
// confidence-limit curves, by order statistics, the simple or the less simple
// method.

// Number of standard exceedance probabilities and their values, most frequent
// first (shared with the user-defined frequency curves).
inline constexpr int STANDARD_PROBABILITY_COUNT = 44;
extern const float STANDARD_PROBABILITIES[STANDARD_PROBABILITY_COUNT];

// `iopt` 0 flow curve, else stage curve; `lmethd` 0 order statistics, 1 simple,
// 2 less simple method. Opens the log (channel 6), the warning file (channel 7)
// and "OrderStats.txt" (channel `iord`) for the call.
void LIMCL(int& ierr, int& idebug, int& ipoa, int& iopt, int& uncertType, int& lmethd, int& nsyst,
           int& nfreq, int& ncalc, int& nflow, int& nstage, int& kcalc, int& kfreq, int& iord,
           int& ordDebug, int* nevloc, float* qfreq, float* pfreq, float* errsd, float* pcalc,
           float* qdam, float* qldam, float* qferr, float* sdam, float* sferr, float* pdam,
           float* sc1, float* sc2, float* sc3, float* sc4, float& pMatchHi, float& pMatchLo);
