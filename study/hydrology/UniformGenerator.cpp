#include "UniformGenerator.h"

#include "ErrorBandSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

double limitDeviate(double value, double lower, double upper)
{
    value = std::min(value, std::min(upper, 1.0e308));
    value = std::max(value, std::max(lower, -1.0e308));
    return value;
}

}  // namespace

double UniformGenerator::nextUniform()
{
    int& seed = errorBandSettings().seed();
    if (seed <= 0) seed = kDefaultSeed;
    // 32-bit product, wrapping; a negative product is brought back by 2^31.
    const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) *
                                                   static_cast<std::uint32_t>(kMultiplier));
    std::int64_t next = product;
    if (next < 0) next += 2147483648LL;
    seed = static_cast<int>(next);
    return static_cast<double>(seed) / 2147483647.0;
}

double getUniformRandomNumber() { return UniformGenerator::nextUniform(); }

double getTwoNormalRandomDeviates()
{
    ErrorBandSettings& settings = errorBandSettings();
    int& count = settings.storedDeviatesCount();
    double* store = settings.storedDeviates();
    const double upper = settings.getUpperDeviate();
    const double lower = settings.getLowerDeviate();

    if (count < 0) {
        double s = 2.0;
        double v1 = 0.0;
        double v2 = 0.0;
        int tries = 0;
        while (s - 1.0 > -1.0e-15) {
            const double u1 = UniformGenerator::nextUniform();
            const double u2 = UniformGenerator::nextUniform();
            v1 = 2.0 * u1 - 1.0;
            v2 = 2.0 * u2 - 1.0;
            s = v1 * v1 + v2 * v2;
            if (++tries == UniformGenerator::kMaxTries) break;
        }
        if (tries >= UniformGenerator::kMaxTries) {
            std::fputs("\nError in getTwoNormalRandomDeviates, too many iterations for s<= 1", stdout);
            std::fflush(stdout);
            store[1] = UniformGenerator::kFailedDeviate;
        } else {
            const double f = std::sqrt(-2.0 * std::log(s) / s);
            store[1] = std::fabs(v1) <= 1.0e-15 ? 0.0 : v1 * f;
            store[0] = std::fabs(v2) <= 1.0e-15 ? 0.0 : v2 * f;
            store[1] = limitDeviate(store[1], lower, upper);
            store[0] = limitDeviate(store[0], lower, upper);
        }
        count = 1;
    }
    const double deviate = limitDeviate(store[count], lower, upper);
    --count;
    return deviate;
}
