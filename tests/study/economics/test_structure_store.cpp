// Storing a structure with a damage function of its own: the new function is appended, then the
// structure written; a failed write deletes the new function again and keeps the old one; a
// successful one deletes the function the structure named before. A failed out-of-date mark after
// the write is answered as such and takes nothing back.

#include "structure_fixture.h"

#include "StatusCodes.h"
#include "StructureStore.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

class StructureStoreTest : public structtest::EconomicFixture {
protected:
    void SetUp() override
    {
        EconomicFixture::SetUp();
        REQUIRE_OCCUPANCY_TABLE();
        creek = addStream("Creek");
        res = addCategory("Residential");
        north = addModule("North");
        single = addType("Single", res);
    }

    // A direct-dollar function of the structure's own, not stored yet.
    DamageFunction ownFunction(const char* name)
    {
        DamageFunction function;
        EXPECT_EQ(function.setNameAndDirect(name, 1), 0);
        function.setCategoryId(res);
        return function;
    }
    // A stored structure that names a stored function of its own.
    Structure storedWithOwnFunction(const std::string& name, const std::string& functionName, int& functionId)
    {
        functionId = addType(functionName.c_str(), res, 1);
        Structure s = makeStructure(name.c_str(), creek, res, functionId, north);
        EXPECT_EQ(structures->addStructure(s), 0);
        return s;
    }
    // The names of the occupancy types the table holds, in record order.
    std::vector<std::string> storedTypes() const
    {
        DATA4* table = types->getTable();
        std::vector<std::string> names;
        for (int rc = d4top(table); rc == 0 && !d4eof(table); rc = d4skip(table, 1)) {
            if (d4deleted(table)) continue;
            std::string name = f4str(d4field(table, "NM_OCCTYPE"));
            names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
        }
        return names;
    }
    // The stored structure of the id; its occupancy type id, or -1 when there is none.
    int storedTypeOf(int structureId)
    {
        int recordNo = -1;
        Structure back;
        if (structures->findRecordById(structureId, recordNo) != 0 || structures->readStructureAt(recordNo, back) != 0)
            return -1;
        return back.getOccupancyTypeId();
    }
    bool typeStored(int id)
    {
        DamageFunction type;
        return types->readDamageFunctionById(id, type) == 0;
    }

    int creek = -1, res = -1, north = -1, single = -1;
};

TEST_F(StructureStoreTest, ANewStructureWithItsOwnFunctionIsStoredNamingIt)
{
    Structure s = makeStructure("House", creek, res, -1, north);
    DamageFunction function = ownFunction("Direct000101");
    StructureStore store;
    store.write = StructureWrite::Append;
    store.newFunction = &function;
    ASSERT_EQ(storeStructure(*structures, *types, s, store).written, 0);

    ASSERT_GT(function.getId(), 0);
    EXPECT_TRUE(types->isDirectDollar(function.getId()));
    ASSERT_GT(s.getId(), 0);
    EXPECT_EQ(s.getOccupancyTypeId(), function.getId());
    EXPECT_EQ(storedTypeOf(s.getId()), function.getId());
    EXPECT_EQ(storedTypes(), (std::vector<std::string>{"Single", "Direct000101"}));
}

TEST_F(StructureStoreTest, AWrittenStructureLetsGoOfTheFunctionItNamedBefore)
{
    // The rewrites of a structure that owns a function: stored anew under a new function (the
    // form's update), switched to a named type (a grid row leaving "Direct"), and kept as it is
    // (a grid row keeping "Direct", whose function no store replaces).
    enum class Change { NewOwnFunction, NamedType, KeepsItsFunction };
    struct Case {
        const char* what;
        Change change;
        bool oldKept;
    };
    const Case cases[] = {
        {"a new function of its own", Change::NewOwnFunction, false},
        {"a named occupancy type", Change::NamedType, false},
        {"its own function kept", Change::KeepsItsFunction, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++index;
        int old = -1;
        Structure s = storedWithOwnFunction("House" + std::to_string(index), "Direct00090" + std::to_string(index), old);
        DamageFunction function = ownFunction(("Direct00095" + std::to_string(index)).c_str());
        StructureStore store;
        store.previousFunctionId = old;
        if (c.change == Change::NewOwnFunction) store.newFunction = &function;
        if (c.change == Change::NamedType) s.setOccupancyTypeIdRaw(single);
        if (c.change == Change::KeepsItsFunction) store.previousFunctionId = -1;
        s.setValueRaw(Structure::kContentValue, 250.0);
        ASSERT_EQ(storeStructure(*structures, *types, s, store).written, 0);

        const int expectedType = c.change == Change::NewOwnFunction ? function.getId()
                                 : c.change == Change::NamedType   ? single
                                                                   : old;
        EXPECT_EQ(s.getOccupancyTypeId(), expectedType);
        EXPECT_EQ(storedTypeOf(s.getId()), expectedType);
        EXPECT_EQ(typeStored(old), c.oldKept);
        EXPECT_TRUE(typeStored(single));
    }
}

TEST_F(StructureStoreTest, AFailedStructureWriteTakesTheNewFunctionBackAndKeepsTheOldOne)
{
    // A value wider than its field is refused by either write; a rewrite also fails when no record
    // holds the structure's id.
    struct Case {
        const char* what;
        StructureWrite write;
        bool unknownId;
        int code;
    };
    const Case cases[] = {
        {"append of a value too wide", StructureWrite::Append, false, kStatusInvalidArgument},
        {"rewrite of a value too wide", StructureWrite::Rewrite, false, kStatusInvalidArgument},
        {"rewrite of an id no record holds", StructureWrite::Rewrite, true, kStatusNotFound},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++index;
        int old = -1;
        Structure s = storedWithOwnFunction("House" + std::to_string(index), "Direct00090" + std::to_string(index), old);
        const int id = s.getId();
        if (c.write == StructureWrite::Append) {
            ASSERT_EQ(s.setName("Copy" + std::to_string(index)), 0);
        }
        if (c.unknownId) s.setId(4242);
        else s.setValueRaw(Structure::kStructureValue, 1e12);
        const std::vector<std::string> typesBefore = storedTypes();
        const int structuresBefore = structures->countRecords();

        DamageFunction function = ownFunction(("Direct00095" + std::to_string(index)).c_str());
        StructureStore store;
        store.write = c.write;
        store.newFunction = &function;
        store.previousFunctionId = old;
        EXPECT_EQ(storeStructure(*structures, *types, s, store).written, c.code);

        // The study holds what it held: the old function, no new one, the structure naming the old.
        EXPECT_EQ(storedTypes(), typesBefore);
        EXPECT_TRUE(typeStored(old));
        EXPECT_EQ(storedTypeOf(id), old);
        EXPECT_EQ(structures->countRecords(), structuresBefore);
        // The caller's objects are as they came, for another try.
        EXPECT_EQ(function.getId(), -1);
        EXPECT_EQ(s.getOccupancyTypeId(), old);
        if (c.write == StructureWrite::Append) {
            EXPECT_EQ(s.getId(), -1);
        }
    }
}

TEST_F(StructureStoreTest, AMarkThatFailsAfterTheWriteKeepsTheStructureAndItsFunction)
{
    // The structure counts in the aggregated function of the plan and year its module is assigned
    // to; every mark of that function fails.
    const int plan = addPlan("Without");
    const int year = addYear(2020);
    const int reach = addReach("R1", creek, 0.0, 5.0, 10.0);
    ASSERT_EQ(modules->assignByIds(north, plan, year), 0);
    const std::array<int, 6> key{0, plan, year, creek, reach, res};

    // A new structure with its own function, and a stored one given a new function of its own.
    const StructureWrite writes[] = {StructureWrite::Append, StructureWrite::Rewrite};
    int index = 0;
    for (const StructureWrite write : writes) {
        SCOPED_TRACE(write == StructureWrite::Append ? "append" : "rewrite");
        ++index;
        links.stageDamageMarkFailure = 0;
        int old = -1;
        Structure s = write == StructureWrite::Append
                          ? makeStructure(("House" + std::to_string(index)).c_str(), creek, res, -1, north)
                          : storedWithOwnFunction("House" + std::to_string(index),
                                                  "Direct00090" + std::to_string(index), old);
        s.setValueRaw(Structure::kContentValue, 250.0);
        DamageFunction function = ownFunction(("Direct00095" + std::to_string(index)).c_str());
        StructureStore store;
        store.write = write;
        store.newFunction = &function;
        store.previousFunctionId = old;
        links.stageDamageMarkFailure = kStatusFileError;
        links.stageDamageInvalidations.clear();
        const StoredStructure stored = storeStructure(*structures, *types, s, store);

        EXPECT_EQ(stored.written, 0);
        EXPECT_EQ(stored.marked, kStatusFileError);
        EXPECT_EQ(links.stageDamageInvalidations, (std::vector<std::array<int, 6>>{key}));
        // The structure is stored naming its new function, which stays; the one it named before
        // is let go as after any write.
        ASSERT_GT(function.getId(), 0);
        EXPECT_TRUE(typeStored(function.getId()));
        ASSERT_GT(s.getId(), 0);
        EXPECT_EQ(s.getOccupancyTypeId(), function.getId());
        EXPECT_EQ(storedTypeOf(s.getId()), function.getId());
        if (old > 0) {
            EXPECT_FALSE(typeStored(old));
        }
    }
}

TEST_F(StructureStoreTest, AFunctionThatCannotBeAppendedStopsTheStoreBeforeTheStructure)
{
    int old = -1;
    Structure s = storedWithOwnFunction("House", "Direct000900", old);
    s.setValueRaw(Structure::kContentValue, 250.0);
    const std::vector<std::string> typesBefore = storedTypes();
    DamageFunction function = ownFunction("Direct000950");
    function.setContentRatio(1e12);
    StructureStore store;
    store.newFunction = &function;
    store.previousFunctionId = old;
    EXPECT_NE(storeStructure(*structures, *types, s, store).written, 0);

    EXPECT_EQ(storedTypes(), typesBefore);
    EXPECT_EQ(function.getId(), -1);
    EXPECT_EQ(s.getOccupancyTypeId(), old);
    Structure back;
    int recordNo = -1;
    ASSERT_EQ(structures->findRecordById(s.getId(), recordNo), 0);
    ASSERT_EQ(structures->readStructureAt(recordNo, back), 0);
    EXPECT_EQ(back.getValue(Structure::kContentValue), Structure::kUnset);
    EXPECT_EQ(back.getOccupancyTypeId(), old);
}

} // namespace
