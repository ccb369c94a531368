#pragma once
// Independent expected annual damage for the test reaches: a fine trapezoid
// integration of damage over exceedance probability with Boost.Math
// quantiles, against the expected probabilities of a record of N years
// (Student t with N - 1 degrees of freedom at z sqrt(N / (N + 1))).

#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace eadref {

// Linear interpolation with the ends held.
inline double interp(const std::vector<double>& x, const std::vector<double>& y, double v) {
    if (v <= x.front()) return y.front();
    if (v >= x.back()) return y.back();
    auto it = std::upper_bound(x.begin(), x.end(), v);
    const size_t k = static_cast<size_t>(it - x.begin());
    const double f = (v - x[k - 1]) / (x[k] - x[k - 1]);
    return y[k - 1] + f * (y[k] - y[k - 1]);
}

// Standard normal deviate exceeded with probability p.
inline double deviate(double p) {
    static const boost::math::normal_distribution<double> n;
    return boost::math::quantile(boost::math::complement(n, p));
}

// Exceedance probability of the standard normal deviate z.
inline double exceedance(double z) {
    static const boost::math::normal_distribution<double> n;
    return boost::math::cdf(boost::math::complement(n, z));
}

// The expected exceedance probability of median probability p for a record
// of nsyst years.
inline double expectedProbability(double p, int nsyst) {
    const double z = deviate(p);
    if (std::fabs(z) < 1e-5) return 0.5;
    const boost::math::students_t_distribution<double> t(nsyst - 1);
    return boost::math::cdf(boost::math::complement(t, z * std::sqrt(nsyst / (nsyst + 1.0))));
}

// Trapezoid integral of damage(p) over the probability scale prob(p), for
// median probabilities from pmax down to pmin on a fine grid in deviates,
// the last damage held for rarer events.
inline double integrate(const std::function<double(double)>& damage, const std::function<double(double)>& prob,
                        double pmax = 0.999, double pmin = 0.0001, int steps = 20000) {
    const double z0 = deviate(pmax), z1 = deviate(pmin);
    double sum = 0.0;
    double pPrev = prob(pmax), dPrev = damage(pmax);
    for (int i = 1; i <= steps; ++i) {
        const double p = i == steps ? pmin : exceedance(z0 + (z1 - z0) * i / steps);
        const double pe = prob(p), d = damage(p);
        sum += (dPrev + d) / 2.0 * (pPrev - pe);
        pPrev = pe;
        dPrev = d;
    }
    return sum + pPrev * dPrev;
}

}  // namespace eadref
