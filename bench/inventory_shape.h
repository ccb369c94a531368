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
#include "../tests/common/status_check.h"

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

// The streams with their reaches, the categories with their types, and the modules; a refused
// step stops the program.
inline ListIds fillLists(StreamList& streams, DamageReachList& reaches, DamageCategoryList& categories,
                         DamageFunctionList& types, StructureModuleData& modules)
{
    using testsupport::requireSuccess;
    ListIds ids;
    for (int s = 0; s < kStreams; ++s) {
        Stream stream;
        requireSuccess(stream.setName("Stream " + std::to_string(s)), "naming a stream");
        requireSuccess(streams.append(stream), "adding a stream");
        ids.streams.push_back(stream.getId());
        for (int r = 0; r < kReachesPerStream; ++r) {
            DamageReach reach;
            requireSuccess(reach.setName("Reach " + std::to_string(s) + "-" + std::to_string(r)), "naming a damage reach");
            requireSuccess(reach.setStreamId(stream.getId()), "setting a damage reach's stream");
            requireSuccess(reach.setStation(DamageReach::kBeginning, r * 1000.0), "setting a damage reach's stations");
            requireSuccess(reach.setStation(DamageReach::kIndex, r * 1000.0 + 500.0), "setting a damage reach's stations");
            requireSuccess(reach.setStation(DamageReach::kEnding, r * 1000.0 + 999.0), "setting a damage reach's stations");
            reach.setBank(DamageReach::kBothBanks);
            requireSuccess(reaches.append(reach), "adding a damage reach");
        }
    }
    for (int c = 0; c < kCategories; ++c) {
        DamageCategory category;
        requireSuccess(category.setName("Category " + std::to_string(c)), "naming a damage category");
        requireSuccess(categories.append(category), "adding a damage category");
        DamageFunction type;
        requireSuccess(type.setNameAndDirect("Type " + std::to_string(c), 0), "naming an occupancy type");
        type.setCategoryId(category.getId());
        requireSuccess(types.addDamageFunction(type), "adding an occupancy type");
        ids.categories.push_back(category.getId());
        ids.types.push_back(type.getId());
    }
    for (int m = 0; m < kModules; ++m) {
        StructureModule module;
        requireSuccess(module.setName("Module " + std::to_string(m)), "naming a structure module");
        requireSuccess(modules.addModule(module), "adding a structure module");
        ids.modules.push_back(module.getId());
    }
    return ids;
}

// Structure i: its stream, category, type, module, bank and station follow from its number; a
// value the structure refuses stops the program.
inline Structure structure(int i, const ListIds& ids)
{
    using testsupport::requireSuccess;
    auto at = [](const std::vector<int>& list, int index) { return list[static_cast<std::size_t>(index)]; };
    Structure s;
    requireSuccess(s.setName("Structure " + std::to_string(i)), "naming a structure");
    s.setStreamIdRaw(at(ids.streams, i % kStreams));
    s.setCategoryIdRaw(at(ids.categories, i % kCategories));
    s.setOccupancyTypeIdRaw(at(ids.types, (i / 7) % kCategories));
    s.setModuleIdRaw(at(ids.modules, (i / 3) % kModules));
    s.setBankRaw(i % 3);
    requireSuccess(s.setStation((i * 37) % (kReachesPerStream * 1000)), "setting a structure's station");
    requireSuccess(s.setElevation(Structure::kGround, 100.0 + (i % 50) * 0.1), "setting a structure's elevations");
    requireSuccess(s.setElevation(Structure::kFoundationHeight, 1.0), "setting a structure's elevations");
    requireSuccess(s.setValue(Structure::kStructureValue, 100000.0 + i), "setting a structure's values");
    requireSuccess(s.setValue(Structure::kContentValue, 50000.0 + i), "setting a structure's values");
    requireSuccess(s.setStreet(std::to_string(i) + " Main Street"), "setting a structure's address");
    requireSuccess(s.setCity("Rivertown"), "setting a structure's address");
    return s;
}

} // namespace inventoryshape
