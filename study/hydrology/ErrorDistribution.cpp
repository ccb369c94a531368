/*
 * Draws random values around a given value and works out its error band, for whichever
 * distribution type is set. setType picks a member routine once and sample then calls it without
 * looking at the type, so type and routine have to change together. A routine reads just the
 * parameters its own type needs and passes what it draws through limit. validate reports
 * parameters that do not fit the type; sampling does not call it.
 */
#include "ErrorDistribution.h"

#include "ErrorBandSettings.h"
#include "HostServices.h"
#include "StatusCodes.h"
#include "UniformGenerator.h"
#include "UnsetValue.h"

#include <cmath>

ErrorDistribution::ErrorDistribution() = default;

ErrorDistribution::ErrorDistribution(const ErrorDistribution& other)
{
    *this = other;
}

ErrorDistribution& ErrorDistribution::operator=(const ErrorDistribution& other)
{
    if (this == &other) return *this;
    m_type = other.m_type;
    // The pointer names a member routine, not an object, so the copy samples with its own
    // parameters.
    m_routine = other.m_routine;
    m_stdDev = other.m_stdDev;
    m_low = other.m_low;
    m_high = other.m_high;
    m_lowerLimit = other.m_lowerLimit;
    m_upperLimit = other.m_upperLimit;
    return *this;
}

void ErrorDistribution::setType(int type)
{
    switch (type) {
    case 1: m_routine = &ErrorDistribution::sampleNormal; break;
    case 2: m_routine = &ErrorDistribution::sampleLogNormal; break;
    case 3: m_routine = &ErrorDistribution::sampleTriangular; break;
    case 4: showNotice(kUniformNotAvailable); [[fallthrough]];
    default:
        type = 0;
        m_routine = &ErrorDistribution::sampleNone;
        break;
    }
    // Stored after the switch because the default branch has turned 4 and unknown types into 0.
    m_type = type;
}

int ErrorDistribution::validate() const
{
    switch (m_type) {
    case 0: return 0;
    case 1:
    case 2: return checkSpread();
    case 3: return (m_low == kUnset || m_high == kUnset) ? failWith(kStatusBadDistribution) : 0;
    case 4:
        if (m_low != kUnset && m_high != kUnset) showNotice(kUniformNotAvailable);
        return failWith(kStatusBadDistribution);
    default: return failWith(kStatusBadDistribution);
    }
}

int ErrorDistribution::checkSpread() const
{
    if (m_type != 1 && m_type != 2) return 0;
    return isNegativeSpread(m_stdDev) ? failWith(kStatusBadDistribution) : 0;
}

double ErrorDistribution::sample(double value)
{
    m_lastSample = (this->*m_routine)(value);
    return m_lastSample;
}

double ErrorDistribution::sampleWithParameters(double value, double p1, double p2)
{
    // p1 goes to both fields since the type decides which is read; the values stay set for later
    // draws.
    m_stdDev = p1;
    m_low = p1;
    m_high = p2;
    return sample(value);
}

double ErrorDistribution::limit(double value) const
{
    if (value < m_lowerLimit) return m_lowerLimit;
    if (value > m_upperLimit) return m_upperLimit;
    return value;
}

double ErrorDistribution::sampleNone(double value) { return value; }

double ErrorDistribution::sampleNormal(double value)
{
    const double z = getTwoNormalRandomDeviates();
    return limit(m_stdDev * z + value);
}

double ErrorDistribution::sampleLogNormal(double value)
{
    if (m_stdDev < 1.0e-20) return value;
    // The logarithm needs a positive value, so anything under 0.00001 is drawn around that floor,
    // which is then taken off again: value 0 with a deviate of 0 gives 0.
    const bool small = value < 1.0e-05;
    const double w = small ? 1.0e-05 : value;
    const double z = getTwoNormalRandomDeviates();
    double r = std::pow(10.0, std::log10(w) + m_stdDev * z);
    if (small) r -= 1.0e-05;
    return limit(r);
}

double ErrorDistribution::sampleTriangular(double value)
{
    const double a = std::fabs(value - m_low);
    const double b = std::fabs(value - m_high);
    const double w = a + b;
    const double u = getUniformRandomNumber();
    double r;
    if (w <= 1.0e-07) {
        r = value;
    } else if (a / w >= u) {
        // Inverts the triangle's cumulative curve. For value 10 between 8 and 14, a is 2, b is 4
        // and w is 6: a draw of 0.12 is below a / w = 0.33 and gives 8 + sqrt(1.44) = 9.2, while
        // 0.76 gives 14 - sqrt(5.76) = 11.6.
        r = value - a + std::sqrt(a * w * u);
    } else {
        double t = w * (w - (a + b * u));
        // Rounding near a draw of 1 can push t just below zero, where sqrt has no real result.
        if (t < 0.0) t = 0.0;
        r = value - a + w - std::sqrt(t);
    }
    return limit(r);
}

int ErrorDistribution::getErrorLimits(double value, double& low, double& high) const
{
    const double zl = errorBandLowerDeviate();
    const double zh = errorBandUpperDeviate();
    // Types without a spread, and parameters that cannot be used, keep this band of zero width.
    low = high = value;
    switch (m_type) {
    case 1:
        if (m_stdDev >= 0.0) {
            low = value + m_stdDev * zl;
            high = value + m_stdDev * zh;
        }
        break;
    case 2:
        if (value >= 1.0e-20 && m_stdDev >= 0.0) {
            low = std::pow(10.0, std::log10(value) + m_stdDev * zl);
            high = std::pow(10.0, std::log10(value) + m_stdDev * zh);
        }
        break;
    case 3:
        if (std::fabs(m_low - kUnset) > 0.1 && std::fabs(m_high - kUnset) > 0.1) {
            low = m_low;
            high = m_high;
        }
        break;
    case 4: showNotice(kUniformNotAvailable); break;
    default: break;
    }
    return 0;
}
