#pragma once
// The geotechnical failure table of a levee as the expected-annual-damage set-up reads it: the
// elevation and probability from which failure is computed (the first point's when its
// probability is above 0, else those of the point before the first probability above 0) and the
// failure elevation and probability (the last point's). The set-up refuses a table without a
// probability above 0, one whose last elevation lies less than 0.01 above that elevation or whose
// last probability less than 0.0001 above that probability, and one whose elevations or
// probabilities step down (MONO's rule with its tolerance). The import refuses such a levee by
// the same rule.
//
// Arrays point to element 1 of n points, in single precision as the computation takes them.

struct GeotechFailureTable {
    enum Fault { kUsable = 0, kNoFailure, kElevationsWithin, kProbabilitiesWithin, kNotIncreasing };
    static constexpr float kElevationTolerance = 0.01f;
    static constexpr float kProbabilityTolerance = 0.0001f;

    Fault fault = kUsable;
    // The point (from 1) failure is computed from; 0 when no probability lies above 0.
    int startPoint = 0;
    float enfail = 0.0f, pnfail = 0.0f, efail = 0.0f, pefail = 0.0f;
    // kNotIncreasing: the point (from 1) from which the elevations or probabilities step down.
    int stepDownPoint = 0;
};

// The table's start and failure points and its first fault, in the set-up's order. A table without
// points has no failure.
GeotechFailureTable checkGeotechFailureTable(int n, const float* geofel, const float* geofp);
