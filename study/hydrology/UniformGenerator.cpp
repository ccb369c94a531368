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

namespace {

// The next uniform number of the generator whose state the settings hold.
inline double nextUniformOf(ErrorBandSettings& settings)
{
    int& seed = settings.seed();
    if (seed <= 0) seed = UniformGenerator::kDefaultSeed;
    // 32-bit product, wrapping; a negative product is brought back by 2^31.
    const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) *
                                                   static_cast<std::uint32_t>(UniformGenerator::kMultiplier));
    std::int64_t next = product;
    if (next < 0) next += 2147483648LL;
    seed = static_cast<int>(next);
    return static_cast<double>(seed) / 2147483647.0;
}

}  // namespace

double UniformGenerator::nextUniform() { return nextUniformOf(errorBandSettings()); }

double getUniformRandomNumber() { return UniformGenerator::nextUniform(); }

namespace {

// A pair of deviates depends on the seed its draw starts from and on nothing else; the bounds
// limit it afterwards. The stage-damage engine restarts the generator at every stage of every
// structure, so the same few hundred pairs are drawn over and over: each thread keeps the pairs it
// drew, by starting seed, and hands a kept pair out again instead of drawing it anew.
struct DrawnPair {
    int seed = 0;      // the starting seed; 0 for an empty entry (a draw never starts from 0)
    int nextSeed = 0;  // the generator's seed after the draw
    double first = 0.0, second = 0.0;  // the deviates of the first and second coordinate, unlimited
};
constexpr int kKeptPairBits = 13;
thread_local DrawnPair t_keptPairs[1 << kKeptPairBits];

DrawnPair& keptPairOf(int seed)
{
    return t_keptPairs[(static_cast<std::uint32_t>(seed) * 2654435761u) >> (32 - kKeptPairBits)];
}

// Draws a pair by the polar method from the settings' seed; false (with nothing drawn) after
// too many tries.
bool drawPair(ErrorBandSettings& settings, double& first, double& second)
{
    double s = 2.0;
    double v1 = 0.0;
    double v2 = 0.0;
    int tries = 0;
    while (s - 1.0 > -1.0e-15) {
        const double u1 = nextUniformOf(settings);
        const double u2 = nextUniformOf(settings);
        v1 = 2.0 * u1 - 1.0;
        v2 = 2.0 * u2 - 1.0;
        s = v1 * v1 + v2 * v2;
        if (++tries == UniformGenerator::kMaxTries) break;
    }
    if (tries >= UniformGenerator::kMaxTries) return false;
    const double f = std::sqrt(-2.0 * std::log(s) / s);
    first = std::fabs(v1) <= 1.0e-15 ? 0.0 : v1 * f;
    second = std::fabs(v2) <= 1.0e-15 ? 0.0 : v2 * f;
    return true;
}

}  // namespace

double getTwoNormalRandomDeviates()
{
    ErrorBandSettings& settings = errorBandSettings();
    int& count = settings.storedDeviatesCount();
    double* store = settings.storedDeviates();
    const double upper = settings.getUpperDeviate();
    const double lower = settings.getLowerDeviate();

    if (count < 0) {
        int& seed = settings.seed();
        if (seed <= 0) seed = UniformGenerator::kDefaultSeed;
        DrawnPair& kept = keptPairOf(seed);
        double first = 0.0, second = 0.0;
        bool drawn = true;
        if (kept.seed == seed) {
            first = kept.first;
            second = kept.second;
            seed = kept.nextSeed;
        } else {
            const int start = seed;
            drawn = drawPair(settings, first, second);
            if (drawn) kept = {start, seed, first, second};
        }
        if (drawn) {
            store[1] = limitDeviate(first, lower, upper);
            store[0] = limitDeviate(second, lower, upper);
        } else {
            std::fputs("\nError in getTwoNormalRandomDeviates, too many iterations for s<= 1", stdout);
            std::fflush(stdout);
            store[1] = UniformGenerator::kFailedDeviate;
        }
        count = 1;
    }
    const double deviate = limitDeviate(store[count], lower, upper);
    --count;
    return deviate;
}
