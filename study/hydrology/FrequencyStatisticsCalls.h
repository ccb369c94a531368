#pragma once
// The calls of the study model into the frequency-curve numerics: single-precision copies of the
// model's double tables go into arrays the caller allocates, and a raised error flag becomes a
// status code.

#include <array>
#include <vector>

// Error-limit curves of n values with uncertainty (ERRBND with no global error). Type 1 and 2
// take the standard deviations in first; type 3 the upper limits in first and the lower limits
// in second. The values come back as the routine leaves them. 0, or 6 when the routine raised
// its error flag (the curves are then emptied).
[[nodiscard]] int callErrorBand(int traceLevel, int errorType, std::vector<float>& values, std::vector<float>& first,
                                std::vector<float>& second, std::array<std::vector<float>, 4>& curves);
