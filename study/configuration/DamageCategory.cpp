/*
 * Settles which price factor scales a category's damage; the static functions take their values as
 * arguments, so the category list can compare a stored and a new factor under one price index.
 */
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
    return effectiveFactor(m_priceFactor, studyLinks().priceIndex());
}

double DamageCategory::effectiveFactor(double factor, double priceIndex)
{
    if (factor != kUnset) return factor;
    if (std::fabs(priceIndex - kUnset) < 1e-7) return 1.0;
    return priceIndex;
}

// Rounds to whole thousandths: 1.2341 and 1.2344 both give 1234 and match.
bool DamageCategory::sameAsStored(double a, double b)
{
    // Both fields that hold a factor (the category's, the study's index) keep 3 decimals.
    return std::llround(a * 1000.0) == std::llround(b * 1000.0);
}
