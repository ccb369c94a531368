#include "IntervalLocator.h"

#include <cmath>

void IntervalLocator::setAbscissae(int count, const double* values)
{
    if (count < 1 || values == nullptr)
        m_abscissae.clear();
    else
        m_abscissae.assign(values, values + count);
}

double IntervalLocator::locateIn(int n, const double* xs, double x, int& lower, int& upper)
{
    if (x <= xs[0]) {
        lower = upper = 0;
        return 1.0;
    }
    if (x >= xs[n - 1]) {
        lower = upper = n - 1;
        return 1.0;
    }
    // The allowance keeps an x a hair above an abscissa in the interval below it.
    int i = 1;
    while (i < n - 1 && xs[i] < x - 0.001)
        ++i;
    const double x0 = xs[i - 1];
    const double x1 = xs[i];
    if (std::fabs(x1 - x0) < 1e-8) {
        lower = upper = i;
        return 0.0;
    }
    lower = i - 1;
    upper = i;
    return (x - x0) / (x1 - x0);
}

double IntervalLocator::locate(double x, int& lower, int& upper)
{
    const int n = getCount();
    if (n < 1)
        return m_fraction;
    m_fraction = locateIn(n, m_abscissae.data(), x, m_lower, m_upper);
    lower = m_lower;
    upper = m_upper;
    return m_fraction;
}
