/*
 * Turns the records of a study list into selection list entries, read in the order asked for;
 * without a list the result is empty.
 */
#include "EconomicLists.h"

#include "DbfFileZbDataManager.h"
#include "KeptListPosition.h"
#include "TextUtil.h"

std::vector<ComboboxValue> namesInOrder(DbfFileZbDataManager* list, int order)
{
    std::vector<ComboboxValue> names;
    if (!list) return names;
    const KeptListPosition kept(list);
    const std::vector<ZbObjectDataIndexed>& entries = list->getRecordList(order);
    const int count = list->getListCount();
    // Both limits hold: with a count of 5 but 3 entries the loop stops after 3.
    for (int i = 0; i < count && i < static_cast<int>(entries.size()); ++i) {
        const ZbObjectDataIndexed& entry = entries[static_cast<std::size_t>(i)];
        if (entry.getId() < 1) continue;
        names.push_back({QString::fromStdString(trimmedBlanks(entry.getName())), entry.getId(),
                         QString::fromStdString(trimmedTrailingBlanks(entry.getDescription()))});
    }
    return names;
}
