/*
 * Holds what an occupancy type adds to the five component tables: category, value ratios,
 * direct-dollar flag and five error distributions. Names and categories are settled through the
 * study links, which supply the id counter and the category list, and either may be absent. Calls
 * that take a distribution index test it first and fall back to a notice, a code, a null pointer
 * or the plain value.
 */
#include "DamageFunction.h"

#include "DamageCategoryList.h"
#include "HostServices.h"
#include "NextIdMgr.h"
#include "StatusCodes.h"
#include "StudyLinks.h"
#include "TextUtil.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

constexpr const char* kBadDistribution = "Your program has referenced an error distribution that does not exist.";

bool isDirectKeyword(std::string_view name)
{
    // The length test comes first so that the loop stays inside the name. "Direct" matches, while
    // "Direct000042" is longer and is kept as an ordinary name.
    if (name.size() != 6) return false;
    constexpr std::string_view kDirect = "DIRECT";
    for (std::size_t i = 0; i < 6; ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != kDirect[i]) return false;
    return true;
}

}  // namespace

void DamageFunction::clear()
{
    DamageFunctionBase::clear();
    m_directDollar = 0;
    m_categoryId = -1;
    m_categoryName.clear();
    m_contentRatio = kUnset;
    m_otherRatio = kUnset;
}

int DamageFunction::validate()
{
    if (const int rc = DamageFunctionBase::validate()) return rc;
    if (m_categoryId < 1) return failWith(kStatusRecordIncomplete);
    // Ends at index 3, so the car value's distribution is not validated at this point;
    // checkSpreads walks all five.
    for (int i = kFirstFloor; i <= kOtherValue; ++i)
        if (const int rc = m_distributions[static_cast<std::size_t>(i)].validate()) return failWith(rc);
    return 0;
}

int DamageFunction::checkSpreads() const
{
    if (const int rc = DamageFunctionBase::checkSpreads()) return rc;
    for (const ErrorDistribution& distribution : m_distributions)
        if (const int rc = distribution.checkSpread()) return rc;
    return 0;
}

int DamageFunction::setNameAndDirect(std::string_view name, int direct)
{
    // Cut before the tests below, so that the keyword test and the stored name work on the same
    // text.
    name = name.substr(0, std::min<std::size_t>(name.size(), kNameWidth));
    std::string given(name);
    if (given.empty() || isDirectKeyword(given)) {
        if (!direct) return failWith(kStatusRecordIncomplete);
        NextIdMgr* ids = studyLinks().nextIdManager();
        if (!ids) return failWith(kStatusInvalidRecord);
        // No name is made of an id the counter could not record.
        const int id = ids->nextOccTypeId();
        if (id < 1) return failWith(kStatusFileError);
        char text[32];
        // The width is a minimum: id 42 gives "Direct000042", and an id above 999999 keeps all its
        // digits.
        std::snprintf(text, sizeof text, "Direct%06li", static_cast<long>(id));
        given = text;
    }
    // The name was cut to its width above.
    static_cast<void>(setName(given));
    m_directDollar = direct;
    return 0;
}

std::string DamageFunction::getDisplayName() const { return m_directDollar ? std::string("Direct") : getName(); }

const std::string& DamageFunction::getCategoryName()
{
    // Looked up anew on each call, so a renamed category shows at once and a failed lookup gives
    // an empty name. The returned reference is to this member, and the next call overwrites it.
    m_categoryName.clear();
    DamageCategoryList* categories = studyLinks().categoryList();
    if (m_categoryId >= 0 && categories && categories->isOpen()) {
        std::string name;
        if (categories->findNameById(m_categoryId, name) == 0) {
            trimTrailingBlanks(name);
            m_categoryName = name;
        }
    }
    return m_categoryName;
}

int DamageFunction::setCategoryByName(std::string_view name)
{
    // The cut to 33 characters comes before the trim, so leading blanks use up part of that width.
    std::string wanted(name.substr(0, std::min<std::size_t>(name.size(), 33)));
    trimBlanks(wanted);
    if (wanted.empty()) return 0;
    DamageCategoryList* categories = studyLinks().categoryList();
    const int id = categories && categories->isOpen() ? categories->findIdByName(wanted) : -1;
    // Tested before the assignment, so an unknown name leaves the category id as it was.
    if (id < 1) return failWith(kStatusUnknownCategory);
    m_categoryId = id;
    return 0;
}

int DamageFunction::getErrorDistribution(int index, ErrorDistribution& distribution) const
{
    if (!validDistribution(index)) {
        showNotice(kBadDistribution);
        return failWith(kStatusInvalidArgument);
    }
    distribution = m_distributions[static_cast<std::size_t>(index)];
    return 0;
}

int DamageFunction::setErrorDistribution(int index, const ErrorDistribution& distribution)
{
    if (!validDistribution(index)) {
        showNotice(kBadDistribution);
        return failWith(kStatusInvalidArgument);
    }
    m_distributions[static_cast<std::size_t>(index)] = distribution;
    return 0;
}

const ErrorDistribution* DamageFunction::errorDistribution(int index) const
{
    // The pointer leads into this object and is good only while the object lives.
    return validDistribution(index) ? &m_distributions[static_cast<std::size_t>(index)] : nullptr;
}

double DamageFunction::sampleValue(int index, double value)
{
    if (!validDistribution(index)) return value;
    return m_distributions[static_cast<std::size_t>(index)].sample(value);
}

int DamageFunction::getErrorLimits(int index, double value, double& low, double& high) const
{
    if (!validDistribution(index)) {
        // Both limits get the value itself, so a caller that ignores the code still has a band of
        // zero width.
        low = high = value;
        return failWith(kStatusUnknownErrorDistribution);
    }
    return m_distributions[static_cast<std::size_t>(index)].getErrorLimits(value, low, high);
}
