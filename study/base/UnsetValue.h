#pragma once
// The unset marker: -901.0 stands for every number that has not been given.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

inline constexpr double kUnsetValue = -901.0;

// 1 when the value lies within 0.01 of the unset marker, else 0.
inline int isMissing(double value) { return std::fabs(value - kUnsetValue) < 0.01 ? 1 : 0; }

// Whether a standard deviation lies below 0 and is not the unset marker (one not given): a spread
// is never negative.
inline bool isNegativeSpread(double value) { return value < 0.0 && !isMissing(value); }

// The first of the first `rows` values of a column (fewer when the column is shorter) that
// passes the test; -1 when none does.
template <typename Test>
int firstRowWhere(const std::vector<double>& column, int rows, Test&& test)
{
    const std::size_t n = std::min(column.size(), static_cast<std::size_t>(std::max(rows, 0)));
    for (std::size_t r = 0; r < n; ++r)
        if (test(column[r])) return static_cast<int>(r);
    return -1;
}
// The first row whose value is unset; -1 when none is.
inline int firstUnsetRow(const std::vector<double>& column, int rows)
{
    return firstRowWhere(column, rows, [](double v) { return isMissing(v) != 0; });
}
// The first row at which either of two columns is unset (the two limits of a triangular error).
inline int firstUnsetRow(const std::vector<double>& first, const std::vector<double>& second, int rows)
{
    const int a = firstUnsetRow(first, rows), b = firstUnsetRow(second, rows);
    return a < 0 ? b : b < 0 ? a : std::min(a, b);
}
// The first row whose value is a negative spread; -1 when none is.
inline int firstNegativeSpreadRow(const std::vector<double>& column, int rows)
{
    return firstRowWhere(column, rows, isNegativeSpread);
}

// The first row whose value (the mode of a triangular error) lies outside its lower and upper
// limit; rows that lack one of the three are passed over (the check of unset rows tells them).
// -1 when none does.
inline int firstRowOutsideLimits(const std::vector<double>& modes, const std::vector<double>& lows,
                                 const std::vector<double>& highs, int rows)
{
    const std::size_t n =
        std::min({modes.size(), lows.size(), highs.size(), static_cast<std::size_t>(std::max(rows, 0))});
    for (std::size_t r = 0; r < n; ++r) {
        if (isMissing(modes[r]) || isMissing(lows[r]) || isMissing(highs[r])) continue;
        if (modes[r] < lows[r] || modes[r] > highs[r]) return static_cast<int>(r);
    }
    return -1;
}

// In words, that a row (from 0) of a table whose error type (1 normal, 2 log-normal, 3
// triangular) needs an error in every row gives none: "its row 3 gives no standard deviation,
// which its error type needs in every row", the row named as given ("inflow-outflow row").
inline std::string unsetErrorText(int errorType, int row, const std::string& rowName = "row")
{
    const char* what = errorType == 3 ? "lower and upper limit" : "standard deviation";
    return "its " + rowName + " " + std::to_string(row + 1) + " gives no " + what +
           ", which its error type needs in every row";
}
