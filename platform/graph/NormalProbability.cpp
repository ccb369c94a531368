/*
 * Turns an exceedance probability into a position on a normal-probability axis and supplies the
 * axis labels. The probability becomes y = 2p - 1, the size of y picks one of three coefficient
 * tables, and the series sum is scaled to a signed deviate. The label positions are fixed numbers,
 * not results of that calculation.
 */
#include "NormalProbability.h"

#include <array>
#include <cmath>
#include <span>

namespace graph {

namespace {

// Chebyshev coefficients of the inverse error function, c0 first: for |2p - 1| <= 0.8, up to
// 0.9975, and beyond.
constexpr std::array<double, 23> kCentral = {
    0.99288537661894,   0.120467516143104, 0.0160781993421, 0.002686704437162, 0.000499634730235,
    9.8898218599e-05,   2.0391812764e-05,  4.327271618e-06, 9.38081413e-07,    2.06734721e-07,
    4.6159699e-08,      1.041668e-08,      2.371501e-09,    5.43928e-10,       1.25549e-10,
    2.9138e-11,         6.795e-12,         1.591e-12,       3.74e-13,          8.8e-14,
    2.1e-14,            5e-15,             1e-15};
constexpr std::array<double, 17> kTail = {
    0.912158803417554, -0.01626628186766, 0.000433556472979, 0.000214438570074, 2.625751076e-06,
    -3.02109105e-06,   -1.2406062e-08,    6.2406609e-08,     -5.40125e-10,      -1.423208e-09,
    3.4384e-11,        3.3585e-11,        -1.458e-12,        -8.1e-13,          5.3e-14,
    2e-14,             -2e-15};
constexpr std::array<double, 25> kFarTail = {
    0.956679709020493, -0.023107004309065, -0.004374236097508, -0.000576503422651, -1.0961022307e-05,
    2.5108547025e-05,  1.0562336068e-05,   2.75441233e-06,     4.32484498e-07,     -2.0530337e-08,
    -4.389153e-08,     -1.768401e-08,      -3.991289e-09,      -1.86932e-10,       2.72923e-10,
    1.32817e-10,       3.1834e-11,         1.67e-12,           -2.036e-12,         -9.65e-13,
    -2.2e-13,          -1e-14,             1.3e-14,            6e-15,              1e-15};

// c0 + c1 T1(t) + ... + cN TN(t), the polynomials by the forward recurrence.
double chebyshevSeries(std::span<const double> c, double t)
{
    // Starts from T0 = 1 and T1 = t; c must hold at least c0. At t = 1 every polynomial is 1, so
    // the sum is that of the coefficients.
    double previous = 1.0;
    double current = t;
    double sum = c[0];
    for (std::size_t k = 1; k < c.size(); ++k) {
        sum += c[k] * current;
        const double next = 2.0 * t * current - previous;
        previous = current;
        current = next;
    }
    return sum;
}

} // namespace

double upperTailNormalDeviate(double p)
{
    const double y = 2.0 * p - 1.0;
    const double sign = y >= 0.0 ? 1.0 : -1.0;
    const double a = std::fabs(y);
    double multiplier = 0.0;
    double series = 0.0;
    // Here t runs from -1 at a = 0 to 1 at a = 0.8, the interval the series is fitted on. For p =
    // 0.1, a is 0.8, the series gives about 1.1327 and the result is 1.2816.
    if (a <= 0.8) {
        multiplier = a;
        series = chebyshevSeries(kCentral, 3.125 * a * a - 1.0);
    } else {
        // Stretches the steep end: w is about 1.011 at a = 0.8 and 2.302 at 0.9975, which the
        // kTail map takes to t = 1 and -1. At p = 0 or 1 the logarithm is infinite, hence the open
        // range of p.
        const double w = std::sqrt(-std::log(1.0 - a * a));
        multiplier = w;
        if (a <= 0.9975)
            series = chebyshevSeries(kTail, -1.5488130423733 * w + 2.5654901231478);
        else
            series = chebyshevSeries(kFarTail, -0.55945763132983 * w + 2.2879157162634);
    }
    // The minus turns a small p, where y is negative, into a positive deviate.
    return -1.4142135623731 * sign * multiplier * series;
}

const std::vector<std::pair<QString, double>>& normalProbabilityLabels()
{
    // The deviates of the labelled probabilities, as single-precision values.
    static const std::vector<std::pair<QString, double>> labels = {
        {".9999", double(-3.719f)}, {".999", double(-3.0902f)}, {".99", double(-2.3263f)},
        {".90", double(-1.2816f)},  {".50", 0.0},               {".10", double(1.2816f)},
        {".01", double(2.3263f)},   {".001", double(3.0902f)},  {".0001", double(3.719f)}};
    return labels;
}

} // namespace graph
