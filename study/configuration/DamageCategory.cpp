#include "DamageCategory.h"

#include "StudyLinks.h"

#include <cmath>

int DamageCategory::setNames(std::string_view name, std::string_view shortName, int length)
{
    const int rc = setName(name);
    return rc == 0 ? setShortName(shortName, length) : rc;
}

int DamageCategory::setShortName(std::string_view text, int length)
{
    return storeShortName(text, length < 0 ? kShortNameWidth : length);
}

double DamageCategory::getEffectivePriceFactor() const
{
    if (m_priceFactor != kUnset) return m_priceFactor;
    const double index = studyLinks().priceIndex();
    if (std::fabs(index - kUnset) < 1e-7) return 1.0;
    return index;
}
