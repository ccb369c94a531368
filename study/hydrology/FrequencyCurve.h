#pragma once
// The computed curve of a reach's frequency function, as the stage-damage engine uses it: an
// analytical function from its statistics (statistics source 1) or its synthetic discharges, a
// graphical one with its equivalent record length.

#include "FrequencyFunction.h"

#include <array>

// Computes the function's curve: true when its calculation table can be had (rows out, with
// the probability and value columns).
inline bool computeFrequencyCurve(FrequencyFunction& function, int& rows, const double*& probabilities,
                                  const double*& values)
{
    rows = 0;
    probabilities = values = nullptr;
    int rc = 0;
    if (function.getFunctionType() == FrequencyFunction::kAnalytical) {
        if (function.getStatisticsSource() == 1) {
            rc = function.computeAnalytical();
        } else {
            double flows[3] = {-901.0, -901.0, -901.0};
            rc = function.getSyntheticFlows(flows);
            if (rc == 0) rc = function.computeAnalytical(flows);
        }
    } else if (function.getFunctionType() == FrequencyFunction::kGraphical) {
        rc = function.computeGraphical(function.getEquivalentRecordLength());
    } else {
        return false;
    }
    if (rc != 0) return false;
    std::array<const double*, 6> columns{};
    if (function.getCalcTable(rows, columns) != 0 || rows < 1 || !columns[0] || !columns[1]) return false;
    probabilities = columns[0];
    values = columns[1];
    return true;
}
