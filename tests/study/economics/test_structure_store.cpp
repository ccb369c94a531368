// Storing a structure with a damage function of its own: the new function is appended, then the
// structure written; a failed write deletes the new function again and keeps the old one; a
// successful one deletes the function the structure named before. Before anything is written, the
// stage-damage functions the structure counted in and counts in are marked out of date; a mark that
// fails leaves the structure as it was stored.

#include "structure_fixture.h"

#include "DamagedFiles.h"
#include "StatusCodes.h"
#include "StoreOutcome.h"
#include "StructureStore.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <functional>
#include <string>
#include <utility>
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
    // The stored structure of the id, read back: false when there is none.
    bool readStored(int structureId, Structure& back)
    {
        int recordNo = -1;
        return structures->findRecordById(structureId, recordNo) == 0 && structures->readStructureAt(recordNo, back) == 0;
    }
    // The stored structure of the id; its occupancy type id, or -1 when there is none.
    int storedTypeOf(int structureId)
    {
        Structure back;
        return readStored(structureId, back) ? back.getOccupancyTypeId() : -1;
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
    ASSERT_EQ(storeStructure(*structures, *types, s, store).status, 0);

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
        ASSERT_EQ(storeStructure(*structures, *types, s, store).status, 0);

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
        const StoredStructure stored = storeStructure(*structures, *types, s, store);
        EXPECT_EQ(stored.status, c.code);
        EXPECT_EQ(stored.markStatus, 0);
        // No function counts the structure in (no module is assigned): nothing was marked.
        EXPECT_FALSE(stored.marksWritten);
        EXPECT_EQ(stored.cause, statusCodeText(c.code));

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

// A study whose structures count in aggregated functions: module North assigned to one year,
// South to another; reaches R1 (stations 0-10) and R2 (20-30) on the creek.
class StructureMarksTest : public StructureStoreTest {
protected:
    using Marks = std::vector<std::array<int, 6>>;
    void SetUp() override
    {
        StructureStoreTest::SetUp();
        plan = addPlan("Without");
        year = addYear(2020);
        year2 = addYear(2050);
        r1 = addReach("R1", creek, 0.0, 5.0, 10.0);
        r2 = addReach("R2", creek, 20.0, 25.0, 30.0);
        com = addCategory("Commercial");
        south = addModule("South");
        ASSERT_EQ(modules->assignByIds(north, plan, year), 0);
        ASSERT_EQ(modules->assignByIds(south, plan, year2), 0);
    }
    // The function of the year, reach and category: out of date once marked.
    std::array<int, 6> key(int yearId, int reachId, int categoryId) const
    {
        return {0, plan, yearId, creek, reachId, categoryId};
    }
    Structure storedOf(int structureId)
    {
        Structure back;
        EXPECT_TRUE(readStored(structureId, back)) << structureId;
        return back;
    }

    int plan = -1, year = -1, year2 = -1, r1 = -1, r2 = -1, com = -1, south = -1;
};

TEST_F(StructureMarksTest, AStoreMarksWhatTheStructureCountedInAndCountsIn)
{
    // Each structure is stored at station 5 (R1) first, then changed and stored again, stored new,
    // or deleted as the editor does; the marks are those of that last step, each function once.
    enum class Step { Rewrite, Append, Delete, Replace, ReplaceByName, Add };
    struct Case {
        const char* what;
        Step step;
        double storedStation;
        int storedInventoryReach;
        std::function<void(Structure&)> change;
        std::function<Marks()> marks;
    };
    const auto none = [](Structure&) {};
    const int office = addType("Office", res);
    const Case cases[] = {
        {"moved by its station", Step::Rewrite, 5.0, -1, [](Structure& s) { ASSERT_EQ(s.setStation(25.0), 0); },
         [&] { return Marks{key(year, r1, res), key(year, r2, res)}; }},
        {"moved by its inventory reach", Step::Rewrite, 50.0, r1, [&](Structure& s) { s.setUserReachIdRaw(r2); },
         [&] { return Marks{key(year, r1, res), key(year, r2, res)}; }},
        {"given another category", Step::Rewrite, 5.0, -1, [&](Structure& s) { s.setCategoryIdRaw(com); },
         [&] { return Marks{key(year, r1, res), key(year, r1, com)}; }},
        {"given another module", Step::Rewrite, 5.0, -1, [&](Structure& s) { s.setModuleIdRaw(south); },
         [&] { return Marks{key(year, r1, res), key(year2, r1, res)}; }},
        {"given another occupancy type", Step::Rewrite, 5.0, -1, [&](Structure& s) { s.setOccupancyTypeIdRaw(office); },
         [&] { return Marks{key(year, r1, res)}; }},
        {"new", Step::Append, 5.0, -1, [](Structure& s) { ASSERT_EQ(s.setStation(25.0), 0); },
         [&] { return Marks{key(year, r2, res)}; }},
        {"deleted", Step::Delete, 5.0, -1, none, [&] { return Marks{key(year, r1, res)}; }},
        {"moved by its station, through the list's own replace", Step::Replace, 5.0, -1,
         [](Structure& s) { ASSERT_EQ(s.setStation(25.0), 0); },
         [&] { return Marks{key(year, r1, res), key(year, r2, res)}; }},
        // The list's own replace and add find the record they write over as their write does: a
        // replace by its id, else its name; an add by its name, else its id.
        {"moved by its station, replaced under its name alone", Step::ReplaceByName, 5.0, -1,
         [](Structure& s) {
             ASSERT_EQ(s.setStation(25.0), 0);
             s.setId(-1);
         },
         [&] { return Marks{key(year, r1, res), key(year, r2, res)}; }},
        {"moved by its station, added again under its name", Step::Add, 5.0, -1,
         [](Structure& s) { ASSERT_EQ(s.setStation(25.0), 0); },
         [&] { return Marks{key(year, r1, res), key(year, r2, res)}; }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "House" + std::to_string(++index);
        Structure s = makeStructure(name.c_str(), creek, res, single, north, c.storedStation);
        s.setUserReachIdRaw(c.storedInventoryReach);
        if (c.step != Step::Append) {
            ASSERT_EQ(structures->addStructure(s), 0);
        }
        c.change(s);
        links.stageDamageInvalidations.clear();
        if (c.step == Step::Delete) {
            ASSERT_EQ(structures->seekName(name), 0);
            ASSERT_EQ(structures->deleteCurrent(), 0);
            int recordNo = -1;
            EXPECT_NE(structures->findRecordByName(name, recordNo), 0);
        } else if (c.step == Step::Replace || c.step == Step::ReplaceByName || c.step == Step::Add) {
            const int before = structures->countRecords();
            EXPECT_EQ(c.step == Step::Add ? structures->addStructure(s) : structures->replaceStructure(s), 0);
            EXPECT_EQ(storedOf(s.getId()).getStation(), s.getStation());
            EXPECT_EQ(structures->countRecords(), before) << "written over the stored record";
        } else {
            StructureStore store;
            store.write = c.step == Step::Append ? StructureWrite::Append : StructureWrite::Rewrite;
            const StoredStructure stored = storeStructure(*structures, *types, s, store);
            EXPECT_EQ(stored.status, 0);
            EXPECT_EQ(stored.markStatus, 0);
            EXPECT_EQ(storedOf(s.getId()).getStation(), s.getStation());
        }
        EXPECT_EQ(links.stageDamageInvalidations, c.marks());
    }
}

TEST_F(StructureMarksTest, AMarkThatFailsLeavesTheStructureAsItWasStored)
{
    // A new structure with its own function, a stored one moved to R2 under a new function of its
    // own, and a stored one deleted: every mark of their functions fails.
    enum class Step { Append, Rewrite, Delete };
    const std::pair<const char*, Step> steps[] = {{"new", Step::Append}, {"moved", Step::Rewrite}, {"deleted", Step::Delete}};
    int index = 0;
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        ++index;
        links.stageDamageMarkFailure = 0;
        int old = -1;
        Structure s = step == Step::Append
                          ? makeStructure(("House" + std::to_string(index)).c_str(), creek, res, -1, north)
                          : storedWithOwnFunction("House" + std::to_string(index),
                                                  "Direct00090" + std::to_string(index), old);
        const std::vector<std::string> typesBefore = storedTypes();
        const int structuresBefore = structures->countRecords();
        links.stageDamageMarkFailure = kStatusFileError;
        links.stageDamageInvalidations.clear();
        if (step == Step::Delete) {
            ASSERT_EQ(structures->seekName(s.getName()), 0);
            EXPECT_EQ(structures->deleteCurrent(), kStatusFileError);
        } else {
            ASSERT_EQ(s.setStation(25.0), 0);
            DamageFunction function = ownFunction(("Direct00095" + std::to_string(index)).c_str());
            StructureStore store;
            store.write = step == Step::Append ? StructureWrite::Append : StructureWrite::Rewrite;
            store.newFunction = &function;
            store.previousFunctionId = old;
            const StoredStructure stored = storeStructure(*structures, *types, s, store);
            EXPECT_EQ(stored.status, kStatusFileError);
            EXPECT_EQ(stored.markStatus, kStatusFileError);
            EXPECT_FALSE(stored.marksWritten);
            EXPECT_EQ(function.getId(), -1);
            EXPECT_EQ(s.getOccupancyTypeId(), old);
        }
        EXPECT_FALSE(links.stageDamageInvalidations.empty());
        // Nothing was written: no new function, the old one kept, the structure where it stood.
        EXPECT_EQ(storedTypes(), typesBefore);
        EXPECT_EQ(structures->countRecords(), structuresBefore);
        if (step != Step::Append) {
            const Structure back = storedOf(s.getId());
            EXPECT_EQ(back.getStation(), 5.0);
            EXPECT_EQ(back.getOccupancyTypeId(), old);
            EXPECT_TRUE(typeStored(old));
        }
    }
    links.stageDamageMarkFailure = 0;
}

// The marks come first: a structure that cannot be written leaves them made, and says so.
TEST_F(StructureMarksTest, AWriteThatFailsAfterTheMarksTellsThem)
{
    Structure s = makeStructure("House", creek, res, single, north);
    ASSERT_EQ(structures->addStructure(s), 0);
    links.stageDamageInvalidations.clear();
    s.setValueRaw(Structure::kStructureValue, 1e12);
    StructureStore store;
    const StoredStructure stored = storeStructure(*structures, *types, s, store);
    EXPECT_EQ(stored.status, kStatusInvalidArgument);
    EXPECT_EQ(stored.markStatus, 0);
    EXPECT_EQ(links.stageDamageInvalidations, (Marks{key(year, r1, res)}));
    EXPECT_TRUE(stored.marksWritten);
    EXPECT_EQ(stored.cause, statusCodeText(kStatusInvalidArgument));
}

// A store's cause is the first note of a study file made while it ran, even one noted before (a
// note is kept once); afterwards every note stays, those of before first.
TEST(StoreFailureNotesTest, TheCauseIsTheFirstNoteMadeMeanwhileAndEveryNoteStays)
{
    clearDamagedFiles();
    noteTableNotWritten("/studies/Creek/STRUCT", ENOSPC);
    const std::string structNote = damagedFileMessages().back();
    std::string occTypeNote;
    {
        const StoreFailureNotes notes;
        EXPECT_EQ(notes.causeOf(kStatusFileError), statusCodeText(kStatusFileError)) << "nothing noted yet";
        noteTableNotWritten("/studies/Creek/OccType", ENOSPC);
        occTypeNote = damagedFileMessages().back();
        noteTableNotWritten("/studies/Creek/STRUCT", ENOSPC);
        EXPECT_EQ(notes.causeOf(kStatusFileError), occTypeNote);
        EXPECT_EQ(notes.causeOf(0), "");
    }
    EXPECT_EQ(occTypeNote, "The table /studies/Creek/OccType.dbf could not be written: " + systemReason(ENOSPC) + ".");
    EXPECT_EQ(damagedFileMessages(), (std::vector<std::string>{structNote, occTypeNote}));
    clearDamagedFiles();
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
    EXPECT_NE(storeStructure(*structures, *types, s, store).status, 0);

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
