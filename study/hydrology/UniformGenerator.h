#pragma once
// The program's one random-number generator of the study model: a multiplicative congruential
// uniform generator (multiplier 65539, modulus 2^31) and the standard-normal deviates drawn from
// it by the polar method, two at a time. Every Monte Carlo draw of the study model comes from
// here. The state (seed, the store of deviates and the bounds that limit them) lives in the
// error-band settings, whose reset starts the sequence afresh from the default seed.

class UniformGenerator {
public:
    static constexpr int kModulus = 2147483647;
    static constexpr int kMultiplier = 65539;
    static constexpr int kDefaultSeed = 1331124727;
    // Deviate handed out when no pair was accepted in this many tries.
    static constexpr int kMaxTries = 1000;
    static constexpr double kFailedDeviate = -99999.0;

    // The next uniform number in (0, 1]: seed * 65539 modulo 2^31, divided by 2147483647. A seed
    // of 0 or below is replaced by the default seed first.
    static double nextUniform();
};

// The next uniform draw of the shared generator.
double getUniformRandomNumber();

// The next standard-normal deviate. Deviates are made in pairs: the first call after the store
// empties makes a pair and hands out the one made from the first coordinate, the next call the
// other. Each deviate is held within the error-band settings' lower and upper deviate bounds.
double getTwoNormalRandomDeviates();
