#pragma once
// The computed curve of a frequency function, by the rule the analyses follow: an analytical
// function from its statistics (statistics source 1) or from its synthetic discharges (any other
// source), a graphical one with its own equivalent record length. The stage-damage engine reads
// the curve of a reach's function this way; the windows show the same curve (computed on a copy,
// so that showing never changes the function).

#include "FrequencyFunction.h"
#include "StatusCodes.h"

#include <array>

// Computes the function's calculation table: 0, or the computation's code (33 for a function
// that is neither analytical nor graphical, 68 when the log-Pearson computation fails).
[[nodiscard]] inline int computeFrequencyCurve(FrequencyFunction& function)
{
    if (function.getFunctionType() == FrequencyFunction::kAnalytical) {
        if (function.getStatisticsSource() == 1) return function.computeAnalytical();
        double flows[3] = {-901.0, -901.0, -901.0};
        if (const int rc = function.getSyntheticFlows(flows)) return rc;
        return function.computeAnalytical(flows);
    }
    if (function.getFunctionType() == FrequencyFunction::kGraphical)
        return function.computeGraphical(function.getEquivalentRecordLength());
    return kStatusNotAppropriate;
}

// Computes the function's curve: true when its calculation table can be had (rows out, with its
// six columns: probability, value and the four limit curves).
inline bool computeFrequencyCurve(FrequencyFunction& function, int& rows, std::array<const double*, 6>& columns)
{
    rows = 0;
    columns = {};
    if (computeFrequencyCurve(function) != 0) return false;
    if (function.getCalcTable(rows, columns) != 0 || rows < 1 || !columns[0] || !columns[1]) {
        rows = 0;
        return false;
    }
    return true;
}

// The same with the probability and value columns alone.
inline bool computeFrequencyCurve(FrequencyFunction& function, int& rows, const double*& probabilities,
                                  const double*& values)
{
    std::array<const double*, 6> columns{};
    const bool computed = computeFrequencyCurve(function, rows, columns);
    probabilities = columns[0];
    values = columns[1];
    return computed;
}
