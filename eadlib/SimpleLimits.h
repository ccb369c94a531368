#pragma once
// Standard errors of a graphical frequency curve by the simple method (normal
// quantile with the curve's moments) and the less simple method (asymptotic
// standard error of a sample quantile from the curve's slope).

// Longest output curve that LIMIT_LESSSIMPLE_A accepts, and its fewest points.
inline constexpr int LESS_SIMPLE_MAX_CURVE_POINTS = 200;
inline constexpr int LESS_SIMPLE_MIN_CURVE_POINTS = 3;

void LIMIT_SIMPLE_A(int& ilog, int& iwarn, int& ierr, int& idebug, int& icurve, int& nsyst,
                    float* psyst, float* xsyst, int& ksyst, float* pin, float* xin, int& nin,
                    float* pwork, float* xwork, int& ncurve, float* pcurve, float* xcurve,
                    float* scurve, float& pmax, float& pmin);

void LIMIT_LESSSIMPLE_A(int& ilog, int& iwarn, int& ierr, int& idebug, int& icurve, int& nsyst,
                        float* psyst, float* xsyst, int& ksyst, float* pin, float* xin, int& nin,
                        float* pwork, float* xwork, int& ncurve, float* pcurve, float* xcurve,
                        float* scurve, float& pmax, float& pmin, float& pMatchHi,
                        float& pMatchLo);
