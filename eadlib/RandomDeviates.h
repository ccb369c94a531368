#pragma once
// Random deviates of the Monte Carlo simulation. The generator's whole state
// is the caller's seed, so a run is reproducible from its starting seed on
// every platform.

namespace eadlib {

// How RNUNIF scales the new seed to (0, 1]. The window program divides by
// 2147483647; every other program multiplies by 2^-31 (the default). The two
// agree to single precision. A setting the program's main makes.
enum class UniformScaling { TimesTwoToMinus31, DivideBy2147483647 };
void setUniformScaling(UniformScaling scaling);
UniformScaling uniformScaling();

}  // namespace eadlib

// Uniform number in (0, 1] from the multiplicative congruential generator
// with multiplier 65539 and modulus 2^31. A seed of 0 or less is replaced by
// 1331124727 first; the new seed is stored back into iseed.
float RNUNIF(int& iseed);

// Two independent standard normal deviates by the polar method, drawing from
// iseed. After 1000 rejected rounds: ierr = 1, x1 = x2 = -99999.
void PNORM(const int& ilog, int& ierr, int& iseed, float& x1, float& x2);

// Exceedance probabilities of n values under a normal distribution whose mean
// (xmean + spread*z, held within [lower, upper]) and standard deviation
// (scale / sqrt(v), v read off the table at xread) are sampled.
// Arguments: n values; ntab table points; an unused dimension; the table's
// dimension; z; xread; xmean; spread; scale; lower; upper; table ordinates;
// table abscissas; values (n); probabilities out (n).
void GPEAR(const int& n, const int& ntab, const int& unusedDim, const int& tabDim, const float& z, const float& xread,
           const float& xmean, const float& spread, const float& scale, const float& lower, const float& upper,
           const float* ytab, const float* xtab, const float* values, float* prob);

// x rounded to ndig significant digits (one digit fewer below magnitude 1).
float ROUND(const int& ndig, const float& x);
