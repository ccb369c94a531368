// The structure inventory: filtered walks by category, occupancy type, stream and module, the
// "DIRECT" filter, queries counting structures, the two record conversions with their logical
// fields, deletion by filter and the marking out of date of aggregated functions.

#include "structure_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>

namespace {

class StructureInventoryTest : public structtest::EconomicFixture {
protected:
    void SetUp() override
    {
        EconomicFixture::SetUp();
        plan = addPlan("Without");
        year = addYear(2020);
        creek = addStream("Creek");
        river = addStream("River");
        reach = addReach("R1", creek, 0.0, 5.0, 10.0);
        res = addCategory("Residential");
        com = addCategory("Commercial");
        north = addModule("North");
        south = addModule("South");
        ASSERT_EQ(modules->assignByIds(north, plan, year), 0);
    }
    std::vector<std::string> sortedWalk()
    {
        auto names = walkNames();
        std::sort(names.begin(), names.end());
        return names;
    }
    int plan = -1, year = -1, creek = -1, river = -1, reach = -1, res = -1, com = -1, north = -1, south = -1;
};

TEST_F(StructureInventoryTest, FiltersRestrictTheWalk)
{
    addStructure("A", creek, res, 1, north);
    addStructure("B", creek, com, 2, north);
    addStructure("C", river, res, 2, south);
    addStructure("D", river, com, 3, south);
    ASSERT_EQ(structures->selectSortOrder(1), 0);
    EXPECT_EQ(walkNames(), (std::vector<std::string>{"A", "B", "C", "D"}));

    using Names = std::vector<std::string>;
    ASSERT_EQ(structures->setFilterId(StructureList::kFilterCategory, res), 0);
    EXPECT_EQ(sortedWalk(), (Names{"A", "C"}));
    ASSERT_EQ(structures->setFilterId(StructureList::kFilterStream, river), 0);
    EXPECT_EQ(sortedWalk(), (Names{"C"}));
    structures->clearFilters();
    ASSERT_EQ(structures->setFilterId(StructureList::kFilterOccupancyType, 2), 0);
    ASSERT_EQ(structures->setFilterId(StructureList::kFilterOccupancyType, 3), 0);
    EXPECT_EQ(sortedWalk(), (Names{"B", "C", "D"}));
    EXPECT_EQ(structures->countRecords(), 3);
    int count = 0;
    const std::vector<int>& ids = structures->filterIdArray(StructureList::kFilterOccupancyType, count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(ids[0], 2);
    EXPECT_EQ(ids[1], 3);
    ASSERT_EQ(structures->setFilterId(StructureList::kFilterOccupancyType, -1), 0);
    EXPECT_EQ(structures->addFilterByName(StructureList::kFilterModule, "south"), 0);
    EXPECT_EQ(sortedWalk(), (Names{"C", "D"}));
    // A name that is not in the list empties that filter.
    EXPECT_EQ(structures->addFilterByName(StructureList::kFilterStream, "Creek"), 0);
    EXPECT_TRUE(walkNames().empty());
    EXPECT_EQ(structures->addFilterByName(StructureList::kFilterStream, "Nowhere"), 0);
    EXPECT_TRUE(structures->getFilterIds(StructureList::kFilterStream).empty());
    EXPECT_EQ(sortedWalk(), (Names{"C", "D"}));
    EXPECT_EQ(structures->addFilterByName(4, "x"), kStatusInvalidArgument);

    // Modules of a plan and year; a year not in the table leaves the module filter empty.
    structures->clearFilters();
    EXPECT_EQ(structures->filterByPlanYearModules("Without", "2020"), 0);
    EXPECT_EQ(structures->getFilterIds(StructureList::kFilterModule), std::vector<int>{north});
    EXPECT_EQ(structures->queryStructures(0), 2);
    EXPECT_EQ(structures->filterByPlanYearModules("Without", "1999"), 0);
    EXPECT_TRUE(structures->getFilterIds(StructureList::kFilterModule).empty());
    EXPECT_EQ(structures->queryStructures(0), 4);
    EXPECT_EQ(structures->filterByPlanYearModules("Nothing", "2020"), kStatusInvalidArgument);

    EXPECT_EQ(structures->selectSortOrder(8), kStatusBadIndex);
    EXPECT_EQ(structures->selectSortOrder(7), 0);
}

TEST_F(StructureInventoryTest, QueryOverModulesCountsMatchingStructures)
{
    addStructure("A", creek, res, 1, north);
    addStructure("B", creek, com, 2, north);
    addStructure("C", river, res, 2, south);
    StructureQuery& query = structures->getQuery();
    EXPECT_EQ(query.relation().getRelation(), nullptr);
    RELATE4* relation = relate4init(structures->getTable());
    ASSERT_NE(relation, nullptr);
    const std::string both = "ID_SGRP = " + std::to_string(north) + " .OR. ID_SGRP = " + std::to_string(south);
    ASSERT_EQ(relate4querySet(relation, both.c_str()), 0);
    query.setRelation(relation);
    EXPECT_EQ(structures->queryStructures(1), 3);
    const std::string onlySouth = "ID_SGRP = " + std::to_string(south);
    ASSERT_EQ(relate4querySet(relation, onlySouth.c_str()), 0);
    EXPECT_EQ(structures->queryStructures(1), 1);
    EXPECT_EQ(query.getCount(), 1);
    // Without the flag the filters count.
    EXPECT_EQ(structures->queryStructures(0), 3);
    query.free();
    EXPECT_EQ(query.getRelation(), nullptr);
}

TEST_F(StructureInventoryTest, DirectFilterPassesDirectDollarTypesOnly)
{
    REQUIRE_OCCUPANCY_TABLE();
    const int ordinary = addType("Ranch", res);
    const int direct = addType("DIRECT", res, 1);
    addStructure("A", creek, res, ordinary, north);
    addStructure("B", creek, res, direct, north);
    EXPECT_EQ(structures->addFilterByName(StructureList::kFilterOccupancyType, "direct"), 0);
    EXPECT_EQ(structures->getFilterIds(StructureList::kFilterOccupancyType), std::vector<int>{0});
    EXPECT_EQ(walkNames(), std::vector<std::string>{"B"});

    // Deleting by filter removes a direct-dollar type with its structure, an ordinary one stays.
    EXPECT_EQ(structures->deleteByFilter(StructureList::kFilterOccupancyType, ordinary), 0);
    EXPECT_EQ(structures->deleteByFilter(StructureList::kFilterOccupancyType, direct), 0);
    EXPECT_EQ(structures->getRecordCount(), 0);
    DamageFunction t;
    EXPECT_EQ(types->readDamageFunctionById(ordinary, t), 0);
    EXPECT_EQ(types->readDamageFunctionById(direct, t), kStatusNotFound);
    EXPECT_EQ(structures->deleteByFilter(9, 1), kStatusInvalidArgument);
}

TEST_F(StructureInventoryTest, BothWritePathsStoreLogicalLettersAndReadBack)
{
    Structure a = makeStructure("Handle", creek, res, 1, north);
    a.autoFlags = {1, 'Y', 't', 0, 'F', 'n', 'T'};
    ASSERT_EQ(a.setValue(Structure::kCarValue, 2500.0), 0);
    a.numberOfCars = 2;
    ASSERT_EQ(a.setImageFileName("house.png"), 0);
    ASSERT_EQ(structures->appendRecord(a), 0);
    Structure b = makeStructure("Fields", creek, res, 1, north);
    b.autoFlags = a.autoFlags;
    ASSERT_EQ(structures->addStructure(b), 0);
    EXPECT_EQ(structures->appendRecord(b), kStatusRecordIncomplete);  // its id and name exist

    DATA4* table = structures->getTable();
    const char* names[] = {"ST_AUTOSTN", "ST_AUTOSTR", "ST_AUTOIA", "ST_AUTOSIA", "ST_AUTOBNK", "ST_AUTOCRD",
                           "ST_AUTOELE"};
    const char expected[] = {'T', 'T', 'T', 'F', 'F', 'F', 'T'};
    for (int id : {a.getId(), b.getId()}) {
        ASSERT_EQ(structures->seekId(id), 0);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(f4char(d4field(table, names[i])), expected[i]) << id << " " << names[i];
    }
    // The record path: sort class 1, not new.
    ASSERT_EQ(structures->seekId(a.getId()), 0);
    EXPECT_EQ(f4long(d4field(table, "SORT_CLASS")), 1);
    EXPECT_EQ(f4long(d4field(table, "NEW_RECORD")), 0);

    int recordNo = -1;
    ASSERT_EQ(structures->findRecordById(a.getId(), recordNo), 0);
    Structure back;
    ASSERT_EQ(structures->readStructureAt(recordNo, back), 0);
    EXPECT_EQ(back.getName(), "Handle");
    EXPECT_DOUBLE_EQ(back.getValue(Structure::kCarValue), 2500.0);
    EXPECT_EQ(back.numberOfCars, 2);
    EXPECT_EQ(back.getImageFileName(), "house.png");
    EXPECT_EQ(back.getCalculatedReachId(), reach);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(back.autoFlags[static_cast<std::size_t>(i)], expected[i]);
    EXPECT_EQ(structures->readStructureAt(9999, back), kStatusNoCurrentRecord);
}

// The record path (append, the import's resolve and assign) and the field path (add, replace)
// write a structure through one field list: the two records differ only where the structures do.
// An unset first-floor stage is stored as unset by both (the record path once left it blank, which
// read back as a first floor at 0).
TEST_F(StructureInventoryTest, BothWritePathsWriteTheSameRecord)
{
    for (const int firstFloorFlag : {0, 1}) {
        SCOPED_TRACE(firstFloorFlag);
        ASSERT_EQ(structures->deleteByFilter(StructureList::kFilterStream, creek), 0);
        Structure a = makeStructure("Record path", creek, res, 1, north, 7.5, 1);
        a.setFirstFloorFlag(firstFloorFlag);
        if (firstFloorFlag) a.setElevationRaw(Structure::kFirstFloor, 101.25);
        ASSERT_EQ(a.setValue(Structure::kContentValue, 400.0), 0);
        ASSERT_EQ(a.setStreet("1 Main St"), 0);
        ASSERT_EQ(a.setZipCode("12345"), 0);
        a.numberOfCars = 3;
        a.autoFlags = {1, 0, 'T', 'F', 0, 1, 'N'};
        ASSERT_EQ(a.setImageFileName("a.png"), 0);
        a.setMetaData("notes");
        a.setSortClass(1);
        Structure b = a;
        ASSERT_EQ(b.setName("Field path"), 0);
        ASSERT_EQ(structures->appendRecord(a), 0);
        ASSERT_EQ(structures->addStructure(b), 0);

        DATA4* table = structures->getTable();
        auto record = [&](int id) {
            std::vector<std::string> fields;
            EXPECT_EQ(structures->seekId(id), 0);
            for (short j = 1; j <= d4numFields(table); ++j) {
                FIELD4* f = d4fieldJ(table, j);
                const std::string name = f4name(f);
                // What tells the two structures apart, and the time each was written.
                if (name == "ID_STRUCT" || name == "NM_STRUCT" || name == "SORT_KEY" || name == "DATE") continue;
                fields.push_back(name + "=" + f4str(f));
            }
            return fields;
        };
        EXPECT_EQ(record(a.getId()), record(b.getId()));
        for (int id : {a.getId(), b.getId()}) {
            int recordNo = -1;
            ASSERT_EQ(structures->findRecordById(id, recordNo), 0);
            Structure back;
            ASSERT_EQ(structures->readStructureAt(recordNo, back), 0);
            EXPECT_EQ(back.elevation(Structure::kFirstFloor), firstFloorFlag ? 101.25 : Structure::kUnset) << id;
            EXPECT_EQ(back.getFirstFloorFlag(), firstFloorFlag) << id;
        }
    }
}

// A store dates the record it writes with the current date, unless the structure keeps the date
// it holds for its stores (a record whose file gives its date): then every write path, of a new
// structure and of a stored one, writes that date in the one write of the record.
TEST_F(StructureInventoryTest, EveryWritePathWritesTheDateAStructureKeepsAndStampsOtherwise)
{
    const std::string fileDate = "Tue Feb 03 09:00:00 2015";
    struct Path {
        const char* what;
        bool replaces;
        std::function<int(StructureList&, Structure&, int)> write;
    };
    const Path paths[] = {
        {"append", false, [](StructureList& list, Structure& s, int) { return list.appendRecord(s); }},
        {"add", false, [](StructureList& list, Structure& s, int) { return list.addStructure(s); }},
        {"write", false, [](StructureList& list, Structure& s, int) { return list.writeStructure(s); }},
        {"rewrite", true,
         [](StructureList& list, Structure& s, int recordNo) { return list.rewriteStructure(s, recordNo); }},
        {"replace", true,
         [](StructureList& list, Structure& s, int recordNo) { return list.replaceStructureAt(recordNo, s); }},
    };
    for (const Path& path : paths) {
        for (const bool keep : {true, false}) {
            SCOPED_TRACE(std::string(path.what) + (keep ? ", the date kept" : ", the date stamped"));
            ASSERT_EQ(structures->deleteByFilter(StructureList::kFilterStream, creek), 0);
            int recordNo = -1;
            Structure s = makeStructure("Dated", creek, res, 1, north);
            if (path.replaces) {
                ASSERT_EQ(structures->addStructure(s), 0);
                ASSERT_EQ(structures->findRecordById(s.getId(), recordNo), 0);
                ASSERT_EQ(s.setValue(Structure::kStructureValue, 2000.0), 0);
            }
            ASSERT_EQ(s.setDate(fileDate), 0);
            s.keepDateAtStore(keep);
            ASSERT_EQ(path.write(*structures, s, recordNo), 0);

            ASSERT_EQ(structures->findRecordByName("Dated", recordNo), 0);
            Structure back;
            ASSERT_EQ(structures->readStructureAt(recordNo, back), 0);
            EXPECT_DOUBLE_EQ(back.getValue(Structure::kStructureValue), path.replaces ? 2000.0 : 1000.0);
            if (keep) {
                EXPECT_EQ(back.getDate(), fileDate);
            } else {
                EXPECT_NE(back.getDate(), fileDate);
                EXPECT_FALSE(back.getDate().empty());
            }
            EXPECT_EQ(back.getDate(), s.getDate());
        }
    }

    // A structure that keeps a date but holds none is stamped; clear() ends the keeping.
    Structure undated = makeStructure("Undated", creek, res, 1, north);
    undated.keepDateAtStore(true);
    ASSERT_EQ(structures->appendRecord(undated), 0);
    EXPECT_FALSE(undated.getDate().empty());
    undated.clear();
    EXPECT_FALSE(undated.keepsDateAtStore());
}

TEST_F(StructureInventoryTest, BothWritePathsRefuseNumbersTheirFieldsCannotHold)
{
    // A first-floor stage of 13 characters for its field of 10, and a value that is not finite:
    // refused whole by both paths, nothing of the structure stored.
    struct Case {
        const char* what;
        std::function<void(Structure&)> set;
    };
    const Case cases[] = {
        {"first floor 123456789.123", [](Structure& s) { s.setElevationRaw(Structure::kFirstFloor, 123456789.123); }},
        {"structure value 1e12", [](Structure& s) { s.setValueRaw(Structure::kStructureValue, 1e12); }},
        {"content value NaN",
         [](Structure& s) { s.setValueRaw(Structure::kContentValue, std::numeric_limits<double>::quiet_NaN()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Structure handle = makeStructure("Handle", creek, res, 1, north);
        c.set(handle);
        EXPECT_EQ(structures->appendRecord(handle), kStatusInvalidArgument);
        Structure fields = makeStructure("Fields", creek, res, 1, north);
        c.set(fields);
        EXPECT_EQ(structures->addStructure(fields), kStatusInvalidArgument);
        EXPECT_EQ(structures->countRecords(), 0);
    }

    // A structure without a bank stores the unset marker, which reads back as no bank (the
    // one-character field once read it as the left bank).
    Structure noBank = makeStructure("No bank", creek, res, 1, north);
    noBank.setBankRaw(-1);
    ASSERT_EQ(structures->appendRecord(noBank), 0);
    int recordNo = -1;
    ASSERT_EQ(structures->findRecordById(noBank.getId(), recordNo), 0);
    Structure back;
    ASSERT_EQ(structures->readStructureAt(recordNo, back), 0);
    EXPECT_LT(back.getBank(), 0);
    EXPECT_EQ(back.validate(), kStatusRecordIncomplete);
}

TEST_F(StructureInventoryTest, ChangesMarkTheAggregatedFunctionsOfAssignedPlansAndYears)
{
    links.stageDamageInvalidations.clear();
    const int id = addStructure("A", creek, res, 1, north, 5.0);
    ASSERT_EQ(links.stageDamageInvalidations.size(), 1u);
    EXPECT_EQ(links.stageDamageInvalidations[0], (std::array<int, 6>{0, plan, year, creek, reach, res}));
    // Outside every reach: no marking on add.
    links.stageDamageInvalidations.clear();
    addStructure("Far", creek, res, 1, north, 50.0);
    EXPECT_TRUE(links.stageDamageInvalidations.empty());
    // A module not assigned anywhere marks nothing.
    addStructure("S", creek, res, 1, south, 5.0);
    EXPECT_TRUE(links.stageDamageInvalidations.empty());

    int recordNo = -1;
    ASSERT_EQ(structures->findRecordById(id, recordNo), 0);
    EXPECT_EQ(structures->deleteAt(recordNo), 0);
    EXPECT_EQ(links.stageDamageInvalidations.size(), 1u);
    EXPECT_EQ(structures->anyWithId(StructureList::kFilterModule, south), 1);
    EXPECT_EQ(structures->anyWithId(StructureList::kFilterModule, 4242), 0);
}

TEST_F(StructureInventoryTest, AStructureMarksTheFunctionsOfTheReachOfItsStationAndOfItsInventoryReach)
{
    // The computation counts a structure in either: both are out of date, each once.
    const int upper = addReach("R2", creek, 20.0, 25.0, 30.0);
    using Marks = std::vector<std::array<int, 6>>;
    auto marksOf = [&](std::initializer_list<int> reachIds) {
        Marks marks;
        for (int id : reachIds) marks.push_back({0, plan, year, creek, id, res});
        return marks;
    };
    const struct {
        const char* name;
        double station;
        int inventoryReach;
        Marks marks;
    } cases[] = {
        {"in R1 by its station alone", 5.0, -1, marksOf({reach})},
        {"without a reach of its station, in R2 by the inventory", 50.0, upper, marksOf({upper})},
        {"in R1 by its station, in R2 by the inventory", 5.0, upper, marksOf({reach, upper})},
        {"in R1 by both", 5.0, reach, marksOf({reach})},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        links.stageDamageInvalidations.clear();
        Structure s = makeStructure(("S" + std::to_string(++number)).c_str(), creek, res, 1, north, c.station);
        s.setUserReachIdRaw(c.inventoryReach);
        ASSERT_EQ(structures->addStructure(s), 0);
        EXPECT_EQ(links.stageDamageInvalidations, c.marks);
    }
}

TEST_F(StructureInventoryTest, ARunOfChangesMarksEachFunctionOnceAndAFailedMarkAgain)
{
    const int year2 = addYear(2050);
    ASSERT_EQ(modules->assignByIds(north, plan, year2), 0);
    using Marks = std::vector<std::array<int, 6>>;
    const Marks bothYears = {{0, plan, year, creek, reach, res}, {0, plan, year2, creek, reach, res}};
    MarkedFunctionKeys marked;
    links.stageDamageInvalidations.clear();
    // Two structures of one reach and category mark its functions once.
    EXPECT_EQ(structures->invalidateAggregatedFunctions(north, creek, reach, res, &marked), 0);
    EXPECT_EQ(structures->invalidateAggregatedFunctions(north, creek, reach, res, &marked), 0);
    EXPECT_EQ(links.stageDamageInvalidations, bothYears);

    // A mark that fails is not kept: the next change tries it again.
    links.stageDamageInvalidations.clear();
    links.stageDamageMarkFailure = kStatusFileError;
    EXPECT_EQ(structures->invalidateAggregatedFunctions(north, creek, reach, com, &marked), kStatusFileError);
    links.stageDamageMarkFailure = 0;
    EXPECT_EQ(structures->invalidateAggregatedFunctions(north, creek, reach, com, &marked), 0);
    EXPECT_EQ(links.stageDamageInvalidations,
              (Marks{{0, plan, year, creek, reach, com}, {0, plan, year2, creek, reach, com},
                     {0, plan, year, creek, reach, com}, {0, plan, year2, creek, reach, com}}));

    // Forgotten, every function is marked again at its next change; without a run's keys, always.
    links.stageDamageInvalidations.clear();
    marked.forget();
    EXPECT_EQ(structures->invalidateAggregatedFunctions(north, creek, reach, res, &marked), 0);
    EXPECT_EQ(structures->invalidateAggregatedFunctions(north, creek, reach, res), 0);
    EXPECT_EQ(links.stageDamageInvalidations.size(), 4u);
}

}  // namespace
