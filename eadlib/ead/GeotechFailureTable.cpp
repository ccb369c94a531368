/*
 * Finds the point failure starts from, copies the start and end values into the result, and then
 * tests for faults in turn, keeping the first.
 */
#include "ead/GeotechFailureTable.h"

#include "CurveChecks.h"
#include "Vec1.h"

GeotechFailureTable checkGeotechFailureTable(int n, const float* geofel, const float* geofp) {
    GeotechFailureTable t;
    if (n < 1) {
        t.fault = GeotechFailureTable::kNoFailure;
        return t;
    }
    const Vec1<const float> fel(geofel, n), fp(geofp, n);
    t.efail = fel(n);
    t.pefail = fp(n);
    if (fp(1) > 0.0f) {
        t.startPoint = 1;
    } else {
        for (int i = 2; i <= n; ++i)
            if (fp(i) > 0.0f) {
                // With probabilities 0, 0 and 0.3, point 3 is found and failure starts from point
                // 2.
                t.startPoint = i - 1;
                break;
            }
    }
    if (t.startPoint == 0) {
        t.fault = GeotechFailureTable::kNoFailure;
        return t;
    }
    t.enfail = fel(t.startPoint);
    t.pnfail = fp(t.startPoint);
    // The tests form one chain, so stepDownPoint stays 0 when an earlier fault is found.
    if (t.efail - t.enfail < GeotechFailureTable::kElevationTolerance)
        t.fault = GeotechFailureTable::kElevationsWithin;
    else if (t.pefail - t.pnfail < GeotechFailureTable::kProbabilityTolerance)
        t.fault = GeotechFailureTable::kProbabilitiesWithin;
    else if ((t.stepDownPoint = firstPointNotIncreasing(1, n, geofel, geofp)) != 0)
        t.fault = GeotechFailureTable::kNotIncreasing;
    return t;
}
