/*
 * Finds the two table positions around a value, and the fraction between them, by a linear scan of
 * a copied table. The last result stays in the object for the getters.
 */
#include "IntervalLocator.h"

#include <cmath>

void IntervalLocator::setAbscissae(int count, const double* values)
{
    if (count < 1 || values == nullptr)
        m_abscissae.clear();
    else
        m_abscissae.assign(values, values + count);
}

double IntervalLocator::locate(double x, int& lower, int& upper)
{
    const int n = getCount();
    // An empty table leaves the caller's two indexes unwritten.
    if (n < 1)
        return m_fraction;
    const std::vector<double>& xs = m_abscissae;
    if (x <= xs[0]) {
        m_lower = m_upper = 0;
        m_fraction = 1.0;
    } else if (x >= xs[static_cast<std::size_t>(n - 1)]) {
        m_lower = m_upper = n - 1;
        m_fraction = 1.0;
    } else {
        // The allowance keeps an x a hair above an abscissa in the interval below it.
        int i = 1;
        // With abscissae 0, 10, 20 and x 10.0005 the scan stops at 10: positions 0 and 1, fraction
        // 1.00005.
        while (i < n - 1 && xs[static_cast<std::size_t>(i)] < x - 0.001)
            ++i;
        const double x0 = xs[static_cast<std::size_t>(i - 1)];
        const double x1 = xs[static_cast<std::size_t>(i)];
        if (std::fabs(x1 - x0) < 1e-8) {
            m_lower = m_upper = i;
            m_fraction = 0.0;
        } else {
            m_lower = i - 1;
            m_upper = i;
            m_fraction = (x - x0) / (x1 - x0);
        }
    }
    lower = m_lower;
    upper = m_upper;
    return m_fraction;
}
