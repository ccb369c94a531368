// The occupancy-type table: the record conversions of types with their tables and
// distributions, reads of damaged records, deleting direct-dollar types, and the marking out of
// date of the aggregated stage-damage functions a rewritten type feeds.

#include "structure_fixture.h"

#include <gtest/gtest.h>

namespace {

using structtest::EconomicFixture;

class OccupancyTableTest : public EconomicFixture {
protected:
    // This override replaces the base class's set-up, so that one has to be called explicitly and
    // before anything here touches the fixture.
    void SetUp() override
    {
        EconomicFixture::SetUp();
        REQUIRE_OCCUPANCY_TABLE();
    }
};

// Builds rows whose columns all differ, so that a column written to or read from the wrong place
// shows up. For 3 rows at scale 10 the x values are -1, 0, 1, the y values 0, 10, 20, the lows -1,
// 9, 19 and the highs 2, 12, 22.
UncertainPairedData table(int rows, int errorType, double scale)
{
    UncertainPairedData t;
    std::vector<double> x, y, sd, lo, hi;
    for (int r = 0; r < rows; ++r) {
        x.push_back(r - 1.0);
        y.push_back(scale * r);
        sd.push_back(0.5 * r);
        lo.push_back(scale * r - 1.0);
        hi.push_back(scale * r + 2.0);
    }
    // The second deviation column is handed over for error type 2 alone and is null otherwise. The
    // other columns are passed for every error type, whether or not that type uses them.
    t.setTable(rows, errorType, x.data(), y.data(), sd.data(), errorType == 2 ? sd.data() : nullptr, lo.data(),
               hi.data());
    return t;
}

TEST_F(OccupancyTableTest, TypeWrittenAndReadBackWithTablesAndDistributions)
{
    const int cat = addCategory("Residential");
    DamageFunction type;
    ASSERT_EQ(type.setName("One story"), 0);
    type.setCategoryId(cat);
    type.setContentRatio(45.5);
    type.setOtherRatio(10.0);
    // Three components get different row counts and error types, and component 2 is left empty. A
    // mix-up between components would then show as a wrong count or type after reading.
    ASSERT_EQ(type.setComponentTable(0, table(3, 1, 10.0)), 0);
    ASSERT_EQ(type.setComponentTable(1, table(4, 3, 5.0)), 0);
    ASSERT_EQ(type.setComponentTable(3, table(2, 2, 1.0)), 0);
    ErrorDistribution ff;
    ff.setType(3);
    ASSERT_EQ(ff.setStdDev(0.25), 0);
    ASSERT_EQ(ff.setTriangularBounds(-0.5, 0.75), 0);
    ASSERT_EQ(type.setErrorDistribution(DamageFunction::kFirstFloor, ff), 0);
    ErrorDistribution sv;
    sv.setType(1);
    ASSERT_EQ(sv.setStdDev(12.5), 0);
    ASSERT_EQ(type.setErrorDistribution(DamageFunction::kStructureValue, sv), 0);
    ASSERT_EQ(types->addDamageFunction(type), 0);
    // Adding the type also writes the new id into the caller's object, and the later lookups by id
    // rely on this.
    EXPECT_GT(type.getId(), 0);

    DamageFunction back;
    // The name was stored as "One story", so finding it in capitals shows that the key ignores
    // case.
    ASSERT_EQ(types->readByName("ONE STORY", back), 0);
    EXPECT_EQ(back.getId(), type.getId());
    EXPECT_EQ(back.getCategoryId(), cat);
    EXPECT_DOUBLE_EQ(back.getContentRatio(), 45.5);
    EXPECT_DOUBLE_EQ(back.getOtherRatio(), 10.0);
    for (int c : {0, 1, 3}) {
        const UncertainPairedData* a = type.getComponentTable(c);
        const UncertainPairedData* b = back.getComponentTable(c);
        // The row counts must agree before the rows are compared, because the loop indexes both
        // tables by the count of the first. The assertion stops the test before it could read past
        // the end of a shorter table.
        ASSERT_EQ(b->getNumRows(), a->getNumRows()) << c;
        EXPECT_EQ(b->getErrorType(), a->getErrorType()) << c;
        for (int r = 0; r < a->getNumRows(); ++r) {
            EXPECT_DOUBLE_EQ(b->getXValues()[r], a->getXValues()[r]);
            EXPECT_DOUBLE_EQ(b->getYValues()[r], a->getYValues()[r]);
            EXPECT_DOUBLE_EQ(b->getNormalStdDevs()[r], a->getNormalStdDevs()[r]);
            EXPECT_DOUBLE_EQ(b->getTriangularLows()[r], a->getTriangularLows()[r]);
            EXPECT_DOUBLE_EQ(b->getTriangularHighs()[r], a->getTriangularHighs()[r]);
        }
    }
    EXPECT_EQ(back.getComponentTable(2)->getNumRows(), 0);
    const ErrorDistribution* f = back.errorDistribution(DamageFunction::kFirstFloor);
    EXPECT_EQ(f->getType(), 3);
    EXPECT_DOUBLE_EQ(f->getStdDev(), 0.25);  // a triangular distribution stores its deviation too
    EXPECT_DOUBLE_EQ(f->getTriangularLow(), -0.5);
    EXPECT_DOUBLE_EQ(f->getTriangularHigh(), 0.75);
    const ErrorDistribution* s = back.errorDistribution(DamageFunction::kStructureValue);
    EXPECT_EQ(s->getType(), 1);
    EXPECT_DOUBLE_EQ(s->getStdDev(), 12.5);
    EXPECT_EQ(s->getTriangularLow(), 0.0);  // only the fields of the type are written
    // This distribution was not set before the write, so it must come back as type 0 with
    // deviation 0, unaffected by its two neighbours that were.
    const ErrorDistribution* cv = back.errorDistribution(DamageFunction::kContentValue);
    EXPECT_EQ(cv->getType(), 0);
    EXPECT_EQ(cv->getStdDev(), 0.0);

    // The stored record: row counts written, log deviations always 0.
    DATA4* t = types->getTable();
    // The field reads below take their values from the current record, so the seek has to come
    // first. The expected 4 is the row count of component 1, and the 0 belongs to a component that
    // was given no table.
    ASSERT_EQ(types->seekId(type.getId()), 0);
    EXPECT_EQ(f4long(d4field(t, "NUORD_CON")), 4);
    EXPECT_EQ(f4long(d4field(t, "NUORD_OTR")), 0);
    EXPECT_EQ(f4double(d4field(t, "LOGSD_FF")), 0.0);
    EXPECT_EQ(f4double(d4field(t, "LOGSD_SVAL")), 0.0);

    DamageFunction byId;
    EXPECT_EQ(types->readDamageFunctionById(type.getId(), byId), 0);
    EXPECT_EQ(byId.getName(), "One story");
    // An id with no record and a name with no record give the same status, so callers can treat
    // both lookups alike.
    EXPECT_EQ(types->readDamageFunctionById(999, byId), kStatusNotFound);
    EXPECT_EQ(types->readByName("Nothing", byId), kStatusNotFound);
}

TEST_F(OccupancyTableTest, DamagedRecordsReadSafely)
{
    const int cat = addCategory("Commercial");
    const int id = addType("Store", cat);
    ASSERT_EQ(types->seekId(id), 0);
    DATA4* t = types->getTable();
    // A distribution type of 4 and an error type for an empty structure grid.
    ASSERT_EQ(f4assignLong(d4field(t, "FL_CVALDIS"), 4), 0);
    ASSERT_EQ(f4assignLong(d4field(t, "FL_STRDIST"), 2), 0);
    ASSERT_EQ(d4flush(t), 0);
    // Messages from the preparation are dropped so that the count of one notice below belongs to
    // the read alone.
    host.clear();
    DamageFunction back;
    // The target starts with error type 3 while the record holds 2 for the same grid. Finding 3
    // afterwards rules out both that the stored type was taken over and that the read set it back
    // to 0.
    ASSERT_EQ(back.getComponentTable(0)->setErrorType(3), 0);
    ASSERT_EQ(types->readDamageFunctionById(id, back), 0);
    EXPECT_EQ(back.errorDistribution(DamageFunction::kContentValue)->getType(), 0);
    // A stored type 4 does not make the read fail. The distribution ends as type 0, the host is
    // told once, and the status is still 0.
    EXPECT_EQ(host.count(RecordingHost::Kind::Notice), 1);
    EXPECT_EQ(back.getComponentTable(0)->getNumRows(), 0);
    EXPECT_EQ(back.getComponentTable(0)->getErrorType(), 3);  // the empty grid's type is not applied

    DamageFunction reset;
    // The category is given a value first so that the failed read can be seen to clear the object.
    // A caller must not expect its earlier contents to survive a failed readAt().
    reset.setCategoryId(7);
    EXPECT_EQ(types->readAt(999, reset), kStatusNoCurrentRecord);
    EXPECT_EQ(reset.getCategoryId(), -1);
}

TEST_F(OccupancyTableTest, OnlyDirectDollarTypesAreDeletedById)
{
    const int cat = addCategory("Residential");
    const int ordinary = addType("Ranch", cat);
    const int direct = addType("DIRECT", cat, 1);
    // An id of 0 and an ordinary type both return 0 although nothing is deleted, so the status
    // does not tell whether a record went. The reads at the end settle it: the ordinary type is
    // still found and the direct one is not.
    EXPECT_EQ(types->deleteDirectDollarById(0), 0);
    EXPECT_EQ(types->deleteDirectDollarById(ordinary), 0);
    EXPECT_EQ(types->deleteDirectDollarById(4242), kStatusNotFound);
    EXPECT_EQ(types->deleteDirectDollarById(direct), 0);
    DamageFunction t;
    EXPECT_EQ(types->readDamageFunctionById(ordinary, t), 0);
    EXPECT_EQ(types->readDamageFunctionById(direct, t), kStatusNotFound);
}

TEST_F(OccupancyTableTest, AListEntryHoldsNameCategoryAndDirectFlagButNoTables)
{
    const int cat = addCategory("Residential");
    DamageFunction type;
    ASSERT_EQ(type.setName("Split level"), 0);
    ASSERT_EQ(type.setDescription("Two levels"), 0);
    type.setCategoryId(cat);
    // The stored record has a table with 3 rows. The list entry must still show 0 rows for this
    // component, which separates tables that were skipped from tables that were empty.
    ASSERT_EQ(type.setComponentTable(0, table(3, 1, 10.0)), 0);
    ASSERT_EQ(types->addDamageFunction(type), 0);
    const int direct = addType("DIRECT", cat, 1);

    DamageFunction entry;
    ASSERT_EQ(entry.setComponentTable(1, table(2, 0, 1.0)), 0);  // what the entry held before is cleared
    // The list read works on whatever record is current, so the seek decides which type is
    // returned.
    ASSERT_EQ(types->seekId(type.getId()), 0);
    ASSERT_EQ(types->readCurrentListEntry(entry), 0);
    EXPECT_EQ(entry.getId(), type.getId());
    EXPECT_EQ(entry.getName(), "Split level");
    EXPECT_EQ(entry.getDescription(), "Two levels");
    EXPECT_EQ(entry.getCategoryId(), cat);
    EXPECT_EQ(entry.getDirectDollar(), 0);
    EXPECT_EQ(entry.getComponentTable(0)->getNumRows(), 0);
    EXPECT_EQ(entry.getComponentTable(1)->getNumRows(), 0);

    ASSERT_EQ(types->seekId(direct), 0);
    // The same entry object is used again without clearing it, as a loop over the table would do.
    // The direct flag and the name must both change to those of the second record.
    ASSERT_EQ(types->readCurrentListEntry(entry), 0);
    EXPECT_EQ(entry.getDirectDollar(), 1);
    EXPECT_EQ(entry.getDisplayName(), "Direct");
}

TEST_F(OccupancyTableTest, CategoryFilterRestrictsTheList)
{
    const int a = addCategory("A");
    const int b = addCategory("B");
    addType("TA", a);
    addType("TB", b);
    addType("TA2", a);
    // The filter holds until it is changed. With category A wanted, TB is left out of the list,
    // and -1 lifts the restriction so that all three types are counted again.
    ASSERT_EQ(types->setWantedCategory(a), 0);
    ASSERT_EQ(types->setOrder(DbfFileZbDataManager::kOrderName), 0);
    std::vector<std::string> names;
    for (const ZbObjectDataIndexed& e : types->getRecordList(DbfFileZbDataManager::kOrderName))
        names.push_back(e.getName().substr(0, e.getName().find_last_not_of(' ') + 1));
    EXPECT_EQ(names, (std::vector<std::string>{"TA", "TA2"}));
    ASSERT_EQ(types->setWantedCategory(-1), 0);
    EXPECT_EQ(types->getRecordList(DbfFileZbDataManager::kOrderName).size(), 3u);
}

TEST_F(OccupancyTableTest, RewritingATypeMarksTheFunctionsOfItsStructuresOutOfDate)
{
    const int plan = addPlan("Without");
    const int year = addYear(2020);
    const int stream = addStream("Creek");
    const int reach = addReach("R1", stream, 0.0, 5.0, 10.0);
    const int cat = addCategory("Residential");
    const int used = addType("Used", cat);
    const int unused = addType("Unused", cat);
    const int module = addModule("Base", 0);
    // A type reaches a stage-damage function through a structure whose module is assigned to a
    // plan and year. Without this assignment there would be no plan and year to mark.
    ASSERT_EQ(modules->assignByIds(module, plan, year), 0);
    addStructure("S1", stream, cat, used, module, 5.0);
    // The preparation may itself have recorded invalidations, so the list is emptied to leave only
    // those caused by the rewrites.
    links.stageDamageInvalidations.clear();

    DamageFunction type;
    ASSERT_EQ(types->readDamageFunctionById(unused, type), 0);
    type.setOtherRatio(3.0);
    ASSERT_EQ(types->replaceDamageFunction(type), 0);
    // No structure has this type, so rewriting it changes the record and marks nothing. This is
    // the control for the second half, which makes the same kind of change to a type in use.
    EXPECT_TRUE(links.stageDamageInvalidations.empty());

    ASSERT_EQ(types->readDamageFunctionById(used, type), 0);
    type.setOtherRatio(4.0);
    ASSERT_EQ(types->replaceDamageFunction(type), 0);
    // One structure in one reach and category gives exactly one entry, naming the plan, year,
    // stream, reach and category whose function is out of date.
    ASSERT_EQ(links.stageDamageInvalidations.size(), 1u);
    EXPECT_EQ(links.stageDamageInvalidations[0], (std::array<int, 6>{0, plan, year, stream, reach, cat}));
    DamageFunction back;
    ASSERT_EQ(types->readDamageFunctionById(used, back), 0);
    EXPECT_DOUBLE_EQ(back.getOtherRatio(), 4.0);
    // Still two records: replacing rewrites the existing one and does not append another.
    EXPECT_EQ(types->getRecordCount(), 2);
}

}  // namespace
