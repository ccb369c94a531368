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
#include <limits>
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

// The same behind a levee that fails only by overtopping, with wave runup: the levee is
// overtopped where the stage raised by its wave height (interpolated in the wave table) reaches
// the top; from that point of the curve on the damages at the stillwater stages count.
inline double referenceAnnualDamageBehindLevee(double logMean, double logSd, int recordLength,
                                               const std::vector<double>& ratingFlow,
                                               const std::vector<double>& ratingStage,
                                               const std::vector<double>& damageStage,
                                               const std::vector<double>& damageValue, double top,
                                               const std::vector<double>& waveStage,
                                               const std::vector<double>& waveHeight)
{
    const boost::math::normal_distribution<double> normal;
    const boost::math::students_t_distribution<double> t(recordLength - 1);
    const double scale = std::sqrt(recordLength / (recordLength + 1.0));
    auto expected = [&](double z) { return boost::math::cdf(boost::math::complement(t, z * scale)); };
    auto stage = [&](double z) {
        return interpolateHeld(ratingFlow, ratingStage, std::pow(10.0, logMean + logSd * z));
    };
    auto damage = [&](double s) { return interpolateHeld(damageStage, damageValue, s); };
    auto raised = [&](double s) { return s + interpolateHeld(waveStage, waveHeight, s); };
    const double z0 = boost::math::quantile(boost::math::complement(normal, 0.999));
    const double z1 = boost::math::quantile(boost::math::complement(normal, 0.0001));
    const int steps = 20000;
    double sum = 0.0, pPrev = expected(z0), sPrev = stage(z0);
    for (int i = 1; i <= steps; ++i) {
        const double z = z0 + (z1 - z0) * i / steps;
        const double p = expected(z), s = stage(z);
        if (raised(s) > top) {
            // From the point where the raised stage meets the top, or the whole interval.
            const double f = raised(sPrev) > top ? 0.0 : (top - raised(sPrev)) / (raised(s) - raised(sPrev));
            const double pFrom = pPrev + f * (p - pPrev), sFrom = sPrev + f * (s - sPrev);
            sum += (damage(sFrom) + damage(s)) / 2.0 * (pFrom - p);
        }
        pPrev = p;
        sPrev = s;
    }
    return raised(sPrev) > top ? sum + pPrev * damage(sPrev) : sum;
}

// Without a levee: every interval counts.
inline double referenceAnnualDamage(double logMean, double logSd, int recordLength,
                                    const std::vector<double>& ratingFlow, const std::vector<double>& ratingStage,
                                    const std::vector<double>& damageStage, const std::vector<double>& damageValue)
{
    return referenceAnnualDamageBehindLevee(logMean, logSd, recordLength, ratingFlow, ratingStage, damageStage,
                                            damageValue, -std::numeric_limits<double>::infinity(), {0.0}, {0.0});
}

}  // namespace testsupport
