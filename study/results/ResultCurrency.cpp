#include "ResultCurrency.h"

#include "DamageCategoryList.h"
#include "EADResult.h"
#include "EquivalentResults.h"
#include "ListTables.h"
#include "Study.h"

#include <algorithm>

ResultCurrency::ResultCurrency(Study* study)
{
    DamageCategoryList* categories = study ? study->mp_damageCategoryList.get() : nullptr;
    // The blank new record of the list windows is no category of the study, as the reports'
    // columns take them.
    if (categories && categories->isOpen()) m_categoryIds = listedIds(categories, true);
}

bool ResultCurrency::isCurrent(EADResult& result) const
{
    return result.validate() == 0 && holdsEveryCategory(result);
}

bool ResultCurrency::isCurrent(const EquivalentResults& result) const
{
    return result.getValidity() != 0 && holdsEveryCategory(result);
}

bool ResultCurrency::holdsEveryCategory(const EADResult& result) const
{
    int count = 0;
    std::vector<int> ids;
    std::vector<double> values;
    result.getCategoryValues(count, ids, values);
    // The last entry is the total's (-1).
    ids.resize(static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(ids.size()))));
    return holdsEvery(ids);
}

bool ResultCurrency::holdsEveryCategory(const EquivalentResults& result) const
{
    // The entries getCategoryValue finds a value in.
    const std::vector<int>& held = result.categoryIds();
    const std::size_t count = std::min({held.size(), result.categoryValues().size(),
                                        static_cast<std::size_t>(std::max(result.getCategoryCount(), 0))});
    return holdsEvery(std::vector<int>(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(count)));
}

bool ResultCurrency::holdsEvery(const std::vector<int>& ids) const
{
    for (const int id : m_categoryIds)
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) return false;
    return true;
}
