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
void LIMCL(int& ierr, int& idebug, int& ipoa, const int& iopt, const int& uncertType,
           const int& lmethd, const int& nsyst, const int& nfreq, int& ncalc, int& nflow,
           int& nstage, const int& kcalc, const int& kfreq, const int& iord, const int& ordDebug,
           int* nevloc, const float* qfreq, const float* pfreq, const float* errsd, float* pcalc,
           float* qdam, float* qldam, float* qferr, float* sdam, float* sferr, float* pdam,
           float* sc1, float* sc2, float* sc3, float* sc4, const float& pMatchHi,
           const float& pMatchLo);
