#pragma once
// The shape of the large structure inventory the benchmarks share: four streams of five damage
// reaches, five damage categories each with one occupancy type, four structure modules, and
// structures spread over them by their number.

#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "Stream.h"
#include "StreamList.h"
#include "Structure.h"
#include "StructureModule.h"
#include "StructureModuleData.h"

#include <string>
#include <vector>

namespace inventoryshape {

constexpr int kStreams = 4;
constexpr int kReachesPerStream = 5;
constexpr int kCategories = 5;
constexpr int kModules = 4;

// The ids the lists gave what fillLists added.
struct ListIds {
    std::vector<int> streams;
    std::vector<int> categories;
    std::vector<int> types;
    std::vector<int> modules;
};

// The streams with their reaches, the categories with their types, and the modules.
inline ListIds fillLists(StreamList& streams, DamageReachList& reaches, DamageCategoryList& categories,
                         DamageFunctionList& types, StructureModuleData& modules)
{
    ListIds ids;
    for (int s = 0; s < kStreams; ++s) {
        Stream stream;
        stream.setName("Stream " + std::to_string(s));
        streams.append(stream);
        ids.streams.push_back(stream.getId());
        for (int r = 0; r < kReachesPerStream; ++r) {
            DamageReach reach;
            reach.setName("Reach " + std::to_string(s) + "-" + std::to_string(r));
            reach.setStreamId(stream.getId());
            reach.setStation(DamageReach::kBeginning, r * 1000.0);
            reach.setStation(DamageReach::kIndex, r * 1000.0 + 500.0);
            reach.setStation(DamageReach::kEnding, r * 1000.0 + 999.0);
            reach.setBank(DamageReach::kBothBanks);
            reaches.append(reach);
        }
    }
    for (int c = 0; c < kCategories; ++c) {
        DamageCategory category;
        category.setName("Category " + std::to_string(c));
        categories.append(category);
        DamageFunction type;
        type.setNameAndDirect("Type " + std::to_string(c), 0);
        type.setCategoryId(category.getId());
        types.addDamageFunction(type);
        ids.categories.push_back(category.getId());
        ids.types.push_back(type.getId());
    }
    for (int m = 0; m < kModules; ++m) {
        StructureModule module;
        module.setName("Module " + std::to_string(m));
        modules.addModule(module);
        ids.modules.push_back(module.getId());
    }
    return ids;
}

// Structure i: its stream, category, type, module, bank and station follow from its number.
inline Structure structure(int i, const ListIds& ids)
{
    auto at = [](const std::vector<int>& list, int index) { return list[static_cast<std::size_t>(index)]; };
    Structure s;
    s.setName("Structure " + std::to_string(i));
    s.setStreamIdRaw(at(ids.streams, i % kStreams));
    s.setCategoryIdRaw(at(ids.categories, i % kCategories));
    s.setOccupancyTypeIdRaw(at(ids.types, (i / 7) % kCategories));
    s.setModuleIdRaw(at(ids.modules, (i / 3) % kModules));
    s.setBankRaw(i % 3);
    s.setStation((i * 37) % (kReachesPerStream * 1000));
    s.setElevation(Structure::kGround, 100.0 + (i % 50) * 0.1);
    s.setElevation(Structure::kFoundationHeight, 1.0);
    s.setValue(Structure::kStructureValue, 100000.0 + i);
    s.setValue(Structure::kContentValue, 50000.0 + i);
    s.setStreet(std::to_string(i) + " Main Street");
    s.setCity("Rivertown");
    return s;
}

} // namespace inventoryshape
