#pragma once
// The working curve of a graphical frequency curve with user-defined error,
// interpolated at the computation probabilities linearly in standard normal
// deviates (and in the base-10 logarithm of flow for a discharge curve).

// `icurve` 0 discharge curve, else stage curve; `uncertType` 0 none, 1
// standard deviation, 2 standard deviation of the logarithm, 3 triangular.
// Sets `ierr` to 1 only when the point counts do not fit: `nfreq` below 2, or
// `nfreq` or `nsfr` above the work-vector length `kdim`.
void LIMITUSERDEF(int& ilog, int& iwarn, int& ierr, int& idebug, int& icurve, int& uncertType,
                  float& vmiss, int& nfreq, float* pfreq, float* qfreq, float* errsd,
                  float* errlsd, float* errhi, float* errlo, int& kdim, int& nfr, int& nsfr,
                  float* pcalc, float* qfr, float* qfrl, float* qfrerr, float* qfrhi, float* qfrlo,
                  float* sfr, float* sfrerr, float* sfrhi, float* sfrlo);
