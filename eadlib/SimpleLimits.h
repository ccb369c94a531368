#pragma once
// Standard errors of a graphical frequency curve by the simple method (normal
// quantile with the curve's moments) and the less simple method (asymptotic
// standard error of a sample quantile from the curve's slope).

// Longest output curve that LIMIT_LESSSIMPLE_A accepts, and its fewest points.
inline constexpr int LESS_SIMPLE_MAX_CURVE_POINTS = 200;
inline constexpr int LESS_SIMPLE_MIN_CURVE_POINTS = 3;

void LIMIT_SIMPLE_A(const int& ilog, const int& iwarn, int& ierr, const int& idebug,
                    const int& icurve, const int& nsyst, float* psyst, float* xsyst,
                    const int& ksyst, const float* pin, const float* xin, const int& nin,
                    float* pwork, float* xwork, const int& ncurve, const float* pcurve,
                    float* xcurve, float* scurve, const float& pmax, const float& pmin);

void LIMIT_LESSSIMPLE_A(const int& ilog, const int& iwarn, int& ierr, const int& idebug,
                        const int& icurve, const int& nsyst, float* psyst, float* xsyst,
                        const int& ksyst, const float* pin, const float* xin, const int& nin,
                        float* pwork, float* xwork, const int& ncurve, const float* pcurve,
                        float* xcurve, float* scurve, const float& pmax, const float& pmin,
                        const float& pMatchHi, const float& pMatchLo);
