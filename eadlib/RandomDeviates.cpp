/*
 * Draws uniform and normal random numbers from a seed the caller holds, computes normal
 * probabilities and rounds to significant digits. PNORM takes its uniforms from RNUNIF, so both
 * advance the same seed, and one shared scaling setting decides how RNUNIF maps that seed to a
 * fraction. GPEAR draws nothing itself and receives its deviate as z.
 */
#include "RandomDeviates.h"

#include <cmath>
#include <cstdint>

#include "Interpolation.h"
#include "NumericsFrame.h"
#include "Distributions.h"
#include "Vec1.h"

namespace eadlib {
namespace {
// The seed sequence is the same under either setting; the scaling of the returned fraction alone
// changes.
UniformScaling g_scaling = UniformScaling::TimesTwoToMinus31;
}
void setUniformScaling(UniformScaling scaling) { g_scaling = scaling; }
UniformScaling uniformScaling() { return g_scaling; }
}  // namespace eadlib

float RNUNIF(int& iseed) {
    if (iseed <= 0) iseed = 1331124727;
    // The product wraps modulo 2^32; clearing the sign bit leaves it modulo 2^31.
    const std::uint32_t product = static_cast<std::uint32_t>(iseed) * 65539u;
    // The multiplier is odd, so a positive seed never becomes 0 and the result stays above 0. Seed
    // 1 gives 65539, about 3.05e-5.
    iseed = static_cast<int>(product & 0x7fffffffu);
    if (eadlib::uniformScaling() == eadlib::UniformScaling::DivideBy2147483647)
        return static_cast<float>(static_cast<double>(iseed) / 2147483647.0);
    return static_cast<float>(iseed) * 4.656613e-10f;
}

void PNORM(const int& ilog, int& ierr, int& iseed, float& x1, float& x2) {
    ierr = 0;
    constexpr int kMaxRounds = 1000;
    for (int round = 1; round <= kMaxRounds; ++round) {
        const float u1 = RNUNIF(iseed);
        const float u2 = RNUNIF(iseed);
        const float w1 = 2.0f * u1 - 1.0f;
        const float w2 = 2.0f * u2 - 1.0f;
        const float s = w1 * w1 + w2 * w2;
        // Points on or outside the unit circle are rejected, so the number of seed steps per call
        // varies, two for each round.
        if (s < 1.0f) {
            // The test on s avoids log(0) and a division by zero. With u1 = 0.75 and u2 = 0.5, s
            // is 0.25, the factor about 3.330 and x1 about 1.665.
            const double factor = s > 0.0f ? std::sqrt(-2.0 * std::log(static_cast<double>(s)) / s) : 0.0;
            x1 = w1 == 0.0f ? 0.0f : static_cast<float>(w1 * factor);
            x2 = w2 == 0.0f ? 0.0f : static_cast<float>(w2 * factor);
            return;
        }
    }
    eadlib::writeFree(ilog, "*** pnorm error - to many iteration for s <= 1 ");
    ierr = 1;
    x1 = -99999.0f;
    x2 = -99999.0f;
}

void GPEAR(const int& n, const int& ntab, const int&, const int& tabDim, const float& z, const float& xread,
           const float& xmean, const float& spread, const float& scale, const float& lower, const float& upper,
           const float* ytab, const float* xtab, const float* values, float* prob) {
    int ipos = 1;
    const int noExtrapolation = 0;
    float v = 0.0f;
    INTPLD(ipos, ntab, tabDim, xread, v, xtab, ytab, noExtrapolation);
    float mean = xmean + spread * z;
    if (mean < lower) mean = lower;
    if (mean > upper) mean = upper;
    // The table value v must be positive. It acts like a sample size: scale 10 with v = 4 gives 5.
    const float sd = scale / std::sqrt(v);
    const Vec1<const float> value(values, n);
    const Vec1<float> p(prob, n);
    for (int i = 1; i <= n; ++i) {
        const float deviate = (value(i) - mean) / sd;
        p(i) = SNDIST(deviate);
    }
}

float ROUND(const int& ndig, const float& x) {
    if (ndig <= 0 || x == 0.0f || !std::isfinite(x)) return x;
    const float a = std::fabs(x);
    // For 1234.5 and ndig 3, k goes from 4 to 1, f is 10 and the result 1230. For 0.01234,
    // truncation toward zero gives k = -2 and 0.01.
    int k = static_cast<int>(std::trunc(std::log10(a))) + 1;
    k -= ndig;
    if (k < -9) k = -9;
    if (k > 9) k = 9;
    const float f = static_cast<float>(std::pow(10.0, k));
    // trunc in place of a conversion to integer: the same value wherever that
    // conversion is defined, and no overflow for magnitudes beyond it.
    const float r = f * std::trunc(a / f + 0.5f);
    return x < 0.0f ? -r : r;
}
