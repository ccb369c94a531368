#pragma once
// The occupancy types as the structure inventory windows list them: name, description, damage
// category and direct-dollar flag of each, read from their fields alone (never the depth-damage
// tables), so a walk over hundreds of types, or a map over them for a load of the inventory,
// stays cheap.

#include <QString>

#include <unordered_map>
#include <vector>

class DamageFunctionList;

struct OccupancyTypeEntry {
    int id = -1;
    QString name;
    QString description;
    int categoryId = -1;
    bool direct = false;
};

// Every occupancy type of the study (every category; direct-dollar types too) in the list order
// (a DbfFileZbDataManager order); the list's position and its category filter are kept.
std::vector<OccupancyTypeEntry> occupancyTypeEntries(DamageFunctionList* types, int order);

// The types by id.
std::unordered_map<int, OccupancyTypeEntry> occupancyTypesById(const std::vector<OccupancyTypeEntry>& entries);
