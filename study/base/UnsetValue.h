#pragma once
// The unset marker: -901.0 stands for every number that has not been given.

#include <cmath>

inline constexpr double kUnsetValue = -901.0;

// 1 when the value lies within 0.01 of the unset marker, else 0.
inline int isMissing(double value) { return std::fabs(value - kUnsetValue) < 0.01 ? 1 : 0; }

// Whether a standard deviation lies below 0 and is not the unset marker (one not given): a spread
// is never negative.
inline bool isNegativeSpread(double value) { return value < 0.0 && !isMissing(value); }
