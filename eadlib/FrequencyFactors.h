#pragma once
// The Pearson type III frequency-factor table (Bulletin 17B, Appendix 3).

inline constexpr int FREQUENCY_FACTOR_ROWS = 31;     // exceedance probabilities 0.9999 .. 0.0001
inline constexpr int FREQUENCY_FACTOR_COLUMNS = 31;  // skews 0.0, 0.1, .., 3.0

// Row probabilities, largest first.
extern const float FREQUENCY_FACTOR_PROBABILITIES[FREQUENCY_FACTOR_ROWS];

// The factors, column by column: the factor of row r and column c (both from 1)
// is element (c - 1) * FREQUENCY_FACTOR_ROWS + r - 1.
extern const float FREQUENCY_FACTOR_TABLE[FREQUENCY_FACTOR_COLUMNS * FREQUENCY_FACTOR_ROWS];

// Factor of row `row` (1..31) and column `column` (1..31, skew (column - 1) / 10).
inline float frequencyFactor(int row, int column)
{
    return FREQUENCY_FACTOR_TABLE[(column - 1) * FREQUENCY_FACTOR_ROWS + row - 1];
}
