#include "OccupancyTypeEntries.h"

#include "StructureTexts.h"

#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "KeptListPosition.h"
#include "NavigatorFilter.h"

std::vector<OccupancyTypeEntry> occupancyTypeEntries(DamageFunctionList* types, int order)
{
    std::vector<OccupancyTypeEntry> entries;
    if (!types || !types->isOpen()) return entries;
    const KeptListPosition kept(types);
    // The list may be restricted to one category by another window; this walk takes them all.
    const NavigatorFilter* filter = types->getNavigator() ? types->getNavigator()->getFilter(0) : nullptr;
    const int wantedCategory = filter ? filter->getWantedValue() : -1;
    // The filter is installed (it was just read), so neither setting of it is refused; an order
    // the table lacks keeps the one it has, and the walk still lists every type.
    if (wantedCategory > 0) static_cast<void>(types->setWantedCategory(-1));
    static_cast<void>(types->setOrder(order));
    DamageFunction read;
    for (int rc = types->goFirst(); rc == 0; rc = types->goNext()) {
        if (types->readCurrentListEntry(read) != 0 || read.getNewRecord() != 0) continue;
        entries.push_back({read.getId(), shownText(read.getName()), shownText(read.getDescription()),
                           read.getCategoryId(), read.getDirectDollar() != 0});
    }
    if (wantedCategory > 0) static_cast<void>(types->setWantedCategory(wantedCategory));
    return entries;
}

std::unordered_map<int, OccupancyTypeEntry> occupancyTypesById(const std::vector<OccupancyTypeEntry>& entries)
{
    std::unordered_map<int, OccupancyTypeEntry> byId;
    for (const OccupancyTypeEntry& entry : entries) byId.emplace(entry.id, entry);
    return byId;
}
