/*
 * Runs the single-precision routine ERRBND on a caller's values and turns its error flag into a
 * status code, with the four limit curves cut to the number of values or emptied on failure.
 */
#include "FrequencyStatisticsCalls.h"

#include "ErrorLimits.h"
#include "StatusCodes.h"

int callErrorBand(int traceLevel, int errorType, std::vector<float>& values, std::vector<float>& first,
                  std::vector<float>& second, std::array<std::vector<float>, 4>& curves)
{
    const int n = static_cast<int>(values.size());
    // The arrays hold at least one element so that ERRBND gets valid addresses even for no values;
    // the values and curves go back to length n afterwards. Shorter error columns are filled up
    // with zeros.
    const std::size_t size = static_cast<std::size_t>(n > 0 ? n : 1);
    values.resize(size, 0.0f);
    first.resize(size, 0.0f);
    second.resize(size, 0.0f);
    std::vector<float> width(size, 0.0f), mode(size, 0.0f);
    for (auto& curve : curves) curve.assign(size, 0.0f);
    int errorFlag = 0;
    const int trace = traceLevel;
    const int type = errorType;
    const float zero = 0.0f;
    ERRBND(errorFlag, trace, type, n, n, zero, zero, zero, values.data(), first.data(), second.data(), width.data(),
           mode.data(), curves[0].data(), curves[1].data(), curves[2].data(), curves[3].data());
    values.resize(static_cast<std::size_t>(n));
    if (errorFlag != 0) {
        for (auto& curve : curves) curve.clear();
        return failWith(kStatusNumericsError);
    }
    for (auto& curve : curves) curve.resize(static_cast<std::size_t>(n));
    return 0;
}
