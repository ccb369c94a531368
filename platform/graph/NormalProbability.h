#pragma once
// The normal-probability axis: a curve drawn against exceedance probability is drawn against the
// standard normal deviate of each probability, and the axis is labelled with the probabilities
// ".9999" to ".0001" at their deviates. Probability therefore falls from left to right: 0.0001
// lies at the right end.

#include <QString>

#include <utility>
#include <vector>

namespace graph {

// The standard normal deviate z exceeded with probability p, P(Z > z) = p, for 0 < p < 1:
// z = -sqrt(2) erfinv(2p - 1), from Chebyshev series of the inverse error function. 0.5 gives 0,
// small probabilities give large positive deviates. Pure arithmetic, no state.
double upperTailNormalDeviate(double p);

// The nine labels of the axis with their positions, from ".9999" at -3.719 to ".0001" at 3.719.
const std::vector<std::pair<QString, double>>& normalProbabilityLabels();

} // namespace graph
