#pragma once
// A small study for the occupancy-type, structure and module tests: the lists of the assignment
// fixture plus the occupancy-type table, the structure-module manager and the structure
// inventory, created in a fresh folder and installed as the study's.

#include "DamageFunctionList.h"
#include "StructureList.h"
#include "StructureModuleAssignManager.h"
#include "assignment_fixture.h"

#include <memory>

#define REQUIRE_OCCUPANCY_TABLE() ASSERT_TRUE(typesAvailable)

namespace structtest {

class EconomicFixture : public assigntest::StudyFixture {
protected:
    void SetUp() override
    {
        StudyFixture::SetUp();
        types = std::make_unique<DamageFunctionList>();
        types->set(folder.str(), DamageFunctionList::kTableName);
        ASSERT_EQ(types->create(), 0);
        typesAvailable = true;
        setStudyDamageFunctionList(types.get());
        modules = std::make_unique<StructureModuleAssignManager>(folder.str());
        ASSERT_EQ(modules->getDataManager()->create(), 0);
        ASSERT_EQ(modules->getLookupManager()->create(), 0);
        ASSERT_EQ(modules->getLookupManager()->bindKeyFieldPointers('Y'), 0);
        links.managers[AssignKind::StructureModule] = modules.get();
        structures = std::make_unique<StructureList>();
        structures->set(folder.str(), StructureList::kTableName);
        ASSERT_EQ(structures->create(), 0);
        setStudyStructureList(structures.get());
        // The reach stores place the structures of the inventory.
        links.placesSource = [this](const std::vector<int>& streamIds) {
            return structures->placesOnStreams(streamIds);
        };
    }
    void TearDown() override
    {
        links.placesSource = nullptr;
        setStudyStructureList(nullptr);
        setStudyDamageFunctionList(nullptr);
        links.managers.erase(AssignKind::StructureModule);
        structures.reset();
        modules.reset();
        types.reset();
        StudyFixture::TearDown();
    }

    int addType(const char* name, int categoryId, int direct = 0)
    {
        DamageFunction type;
        EXPECT_EQ(type.setNameAndDirect(name, direct), 0) << name;
        type.setCategoryId(categoryId);
        type.setContentRatio(50.0);
        EXPECT_EQ(types->addDamageFunction(type), 0) << name;
        return type.getId();
    }
    int addModule(const char* name, int sortClass = 1)
    {
        StructureModule module;
        EXPECT_EQ(module.setName(name), 0);
        module.setSortClass(sortClass);
        EXPECT_EQ(modules->getModuleData()->addModule(module), 0) << name;
        return module.getId();
    }
    Structure makeStructure(const char* name, int streamId, int categoryId, int typeId, int moduleId,
                            double station = 5.0, int bank = 0)
    {
        Structure s;
        EXPECT_EQ(s.setName(name), 0);
        s.setStreamIdRaw(streamId);
        s.setCategoryIdRaw(categoryId);
        s.setOccupancyTypeIdRaw(typeId);
        s.setModuleIdRaw(moduleId);
        EXPECT_EQ(s.setBank(bank), 0);
        EXPECT_EQ(s.setStation(station), 0);
        EXPECT_EQ(s.setElevation(Structure::kGround, 100.0), 0);
        EXPECT_EQ(s.setElevation(Structure::kFoundationHeight, 1.0), 0);
        EXPECT_EQ(s.setValue(Structure::kStructureValue, 1000.0), 0);
        return s;
    }
    int addStructure(const char* name, int streamId, int categoryId, int typeId, int moduleId, double station = 5.0)
    {
        Structure s = makeStructure(name, streamId, categoryId, typeId, moduleId, station);
        EXPECT_EQ(structures->addStructure(s), 0) << name;
        return s.getId();
    }
    // The names of the structures the filtered walk passes, in the current order.
    std::vector<std::string> walkNames()
    {
        std::vector<std::string> names;
        int recordNo = -1;
        int position = 0;
        for (int rc = structures->first(recordNo); rc == 0; rc = structures->next(0, position)) {
            Structure s;
            EXPECT_EQ(structures->readCurrentStructure(s), 0);
            names.push_back(s.getName());
        }
        return names;
    }

    bool typesAvailable = false;
    std::unique_ptr<DamageFunctionList> types;
    std::unique_ptr<StructureModuleAssignManager> modules;
    std::unique_ptr<StructureList> structures;
};

}  // namespace structtest
