#pragma once
// Standard errors of a graphical frequency curve by order statistics.

// Longest output curve that LIMIT accepts.
inline constexpr int LIMIT_MAX_CURVE_POINTS = 1000;

// Standard error `scurve` of the quantile `xcurve` at every output probability
// `pcurve`, from the uncertainty of the plotting positions of `nsyst` years of
// record, interpolated inside the smooth band and extended beyond it.
// `icurve` 1 for a stage curve (density-based tails), else a discharge curve.
// Arguments 15, 27, 28, 31 and 32 are not used.
void LIMIT(const int& ilog, const int& iwarn, int& ierr, const int& idebug, const int& icurve,
           const int& nsyst, int& neq, const int& nin, int& ninCopy, const int& ncurve,
           const int& ksyst, const int& iord, const int& ordDebug, int* iwork, const float& unused15,
           float& pevent, const float& pmax, const float& pmin, float* xwork, float* pwork,
           const float* xin, const float* pin, float* zwork, float* fbeta, float* xmu,
           float* slbeta, float* unused27, float* unused28, float* xsyst, float* psyst,
           float* unused31, float* unused32, float* xcurve, const float* pcurve, float* scurve,
           float* ywork);
