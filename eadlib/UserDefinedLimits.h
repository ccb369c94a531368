#pragma once

#include <string_view>

// The working curve of a graphical frequency curve with user-defined error,
// interpolated at the computation probabilities linearly in standard normal
// deviates (and in the base-10 logarithm of flow for a discharge curve).

// `icurve` 0 discharge curve, else stage curve; `uncertType` 0 none, 1
// standard deviation, 2 standard deviation of the logarithm, 3 triangular.
// Sets `ierr` to 1 only when the point counts do not fit: `nfreq` below 2, or
// `nfreq` or `nsfr` above the work-vector length `kdim`.
void LIMITUSERDEF(const int& ilog, const int& iwarn, int& ierr, const int& idebug,
                  const int& icurve, const int& uncertType, const float& vmiss, const int& nfreq,
                  const float* pfreq, const float* qfreq, const float* errsd, const float* errlsd,
                  const float* errhi, const float* errlo, const int& kdim, int& nfr,
                  const int& nsfr, const float* pcalc, float* qfr, float* qfrl, float* qfrerr,
                  float* qfrhi, float* qfrlo, float* sfr, float* sfrerr, float* sfrhi,
                  float* sfrlo);

// Trace table of the input curve with user-defined error: the heading line,
// a rule of `ruleGroups` groups, then one row per input point with the
// probability, the deviate, a quantile to 5 decimals, a quantile to 1
// decimal and the four error columns.
void writeUserErrorInputTable(int ilog, std::string_view heading, int ruleGroups, int nfreq, const float* pfreq,
                              const float* zfreq, const float* fine, const float* coarse, const float* errsd,
                              const float* errlsd, const float* errhi, const float* errlo);
