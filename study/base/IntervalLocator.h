#pragma once
// Interval search in a rising table of abscissae, for interpolation.

#include <vector>

class IntervalLocator {
public:
    IntervalLocator(int passBelowFirst = 0, int passAboveLast = 0)
        : m_passBelowFirst(passBelowFirst), m_passAboveLast(passAboveLast) {}

    // Copies the abscissae (count below 1: none).
    void setAbscissae(int count, const double* values);

    // The fraction of x between the lower and the upper abscissa. At or beyond either end both
    // indexes name that end and the fraction is 1. An x up to 0.001 above an abscissa stays in
    // the interval below it (a fraction slightly above 1). A zero-width interval gives both
    // indexes the upper position and fraction 0. Without abscissae the last fraction, unchanged.
    double locate(double x, int& lower, int& upper);

    int getCount() const { return static_cast<int>(m_abscissae.size()); }
    int getLower() const { return m_lower; }
    int getUpper() const { return m_upper; }
    double getFraction() const { return m_fraction; }

private:
    int m_passBelowFirst;
    int m_passAboveLast;
    std::vector<double> m_abscissae;
    int m_lower = 0;
    int m_upper = 0;
    double m_fraction = 1.0;
};
