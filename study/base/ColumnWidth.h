#pragma once
// The width of a printed column of numbers: wide enough for the digits of every value, its
// decimals, the decimal point and the spacing before it.

#include "TextUtil.h"

class ColumnWidth {
public:
    ColumnWidth();

    // Integer digits 7, decimals 1, spacing 2 (width 7).
    void reset();
    // Integer digits and width both become max(n, 1); returns it.
    int setIntegerDigits(int n);
    // max(n, 0); returns it.
    int setDecimals(int n);
    int setSpacing(int n);
    // Widens the width for one value (an unset value changes nothing); returns the width.
    int widenForValue(double value);
    int fitValues(int count, const double* values);
    // The three setters, then fitValues; returns the width.
    int fit(int integerDigits, int decimals, int spacing, int count, const double* values);
    // The width becomes max(n, width); returns it.
    int widenTo(int n);

    int getIntegerDigits() const { return m_integerDigits; }
    int getWidth() const { return m_width; }
    int getDecimals() const { return m_decimals; }
    int getSpacing() const { return m_spacing; }

private:
    int m_integerDigits = 7;
    int m_width = 7;
    int m_decimals = 1;
    int m_spacing = 2;
    TextUtilRef m_sharedText;
    TextUtil m_text;
};
