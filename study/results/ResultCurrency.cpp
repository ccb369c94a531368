#include "ResultCurrency.h"

#include "DamageCategoryList.h"
#include "EADResult.h"
#include "EquivalentResults.h"
#include "RecordNavigatorDataManager.h"
#include "Study.h"
#include "TextUtil.h"

#include <algorithm>

ResultCurrency::ResultCurrency(Study* study)
{
    DamageCategoryList* categories = study ? study->mp_damageCategoryList.get() : nullptr;
    if (!categories || !categories->isOpen() || !categories->getNavigator()) return;
    RecordNavigatorDataManager* navigator = categories->getNavigator();
    const int count = navigator->getListCount();
    const auto& entries = navigator->getEntries();
    for (int i = 0; i < count && i < static_cast<int>(entries.size()); ++i) {
        const ZbObjectDataIndexed& entry = entries[static_cast<std::size_t>(i)];
        // The blank new record of the list windows is no category of the study, as the reports'
        // columns take them.
        if (entry.getId() > 0 && !trimmedBlanks(entry.getName()).empty()) m_categoryIds.push_back(entry.getId());
    }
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
