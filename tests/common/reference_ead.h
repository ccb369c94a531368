#pragma once
// Expected annual damage computed independently of the numerics, for the tests that check a
// computation end to end: an analytical discharge-frequency curve without skew (base-10
// logarithms, mean and standard deviation of a record of N years), a rating curve and a
// stage-damage function, no uncertainty. Damage is taken against the expected exceedance
// probability (the median curve's deviate z has the expected probability of a Student t with
// N - 1 degrees of freedom at z sqrt(N / (N + 1))) and integrated by trapezoids on a fine grid
// of deviates from 0.999 to 0.0001, the damage held beyond.

#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace testsupport {

// Linear interpolation in ascending x, held at the ends.
inline double interpolateHeld(const std::vector<double>& x, const std::vector<double>& y, double v)
{
    if (v <= x.front()) return y.front();
    if (v >= x.back()) return y.back();
    const auto it = std::upper_bound(x.begin(), x.end(), v);
    const std::size_t k = static_cast<std::size_t>(it - x.begin());
    return y[k - 1] + (v - x[k - 1]) / (x[k] - x[k - 1]) * (y[k] - y[k - 1]);
}

inline double referenceAnnualDamage(double logMean, double logSd, int recordLength,
                                    const std::vector<double>& ratingFlow, const std::vector<double>& ratingStage,
                                    const std::vector<double>& damageStage, const std::vector<double>& damageValue)
{
    const boost::math::normal_distribution<double> normal;
    const boost::math::students_t_distribution<double> t(recordLength - 1);
    const double scale = std::sqrt(recordLength / (recordLength + 1.0));
    auto expected = [&](double z) { return boost::math::cdf(boost::math::complement(t, z * scale)); };
    auto damage = [&](double z) {
        const double flow = std::pow(10.0, logMean + logSd * z);
        return interpolateHeld(damageStage, damageValue, interpolateHeld(ratingFlow, ratingStage, flow));
    };
    const double z0 = boost::math::quantile(boost::math::complement(normal, 0.999));
    const double z1 = boost::math::quantile(boost::math::complement(normal, 0.0001));
    const int steps = 20000;
    double sum = 0.0, pPrev = expected(z0), dPrev = damage(z0);
    for (int i = 1; i <= steps; ++i) {
        const double z = z0 + (z1 - z0) * i / steps;
        const double p = expected(z), d = damage(z);
        sum += (dPrev + d) / 2.0 * (pPrev - p);
        pPrev = p;
        dPrev = d;
    }
    return sum + pPrev * dPrev;
}

}  // namespace testsupport
