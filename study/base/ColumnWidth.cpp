/*
 * Finds the width of a printed column by widening it value by value. The width only grows until
 * setIntegerDigits starts it again, so the digits, decimals and spacing must be set before values
 * are measured.
 */
#include "ColumnWidth.h"

#include <algorithm>
#include <cmath>

ColumnWidth::ColumnWidth() { reset(); }

void ColumnWidth::reset()
{
    setIntegerDigits(7);
    setDecimals(1);
    setSpacing(2);
}

int ColumnWidth::setIntegerDigits(int n)
{
    m_integerDigits = std::max(n, 1);
    m_width = m_integerDigits;
    return m_integerDigits;
}

int ColumnWidth::setDecimals(int n)
{
    m_decimals = std::max(n, 0);
    return m_decimals;
}

int ColumnWidth::setSpacing(int n)
{
    m_spacing = std::max(n, 0);
    return m_spacing;
}

int ColumnWidth::widenForValue(double value)
{
    // A value of -901 marks an unset number and takes no part in the width.
    if (std::fabs(value + 901.0) <= 1.0e-7) return m_width;
    int digits = m_integerDigits;
    const double magnitude = std::fabs(value);
    if (magnitude > 1.0e-10) {
        // With the defaults, 123456789 gives k = 8 and 9 digits, so the width is 9 + 1 + 2 + 1 =
        // 13. A minus sign counts as one more digit.
        const int k = static_cast<int>(std::log10(magnitude + 1.0e-7));
        digits = k >= 0 ? k + 1 : m_integerDigits;
        if (value < 0.0) ++digits;
    }
    digits = std::max(digits, m_integerDigits);
    m_width = std::max(m_width, digits + m_decimals + m_spacing + 1);
    return m_width;
}

int ColumnWidth::fitValues(int count, const double* values)
{
    for (int i = 0; values && i < count; ++i) widenForValue(values[i]);
    return m_width;
}

int ColumnWidth::fit(int integerDigits, int decimals, int spacing, int count, const double* values)
{
    // Goes first because it restarts the width; with no values the result is just these digits.
    setIntegerDigits(integerDigits);
    setDecimals(decimals);
    setSpacing(spacing);
    return fitValues(count, values);
}

int ColumnWidth::widenTo(int n)
{
    m_width = std::max(n, m_width);
    return m_width;
}
