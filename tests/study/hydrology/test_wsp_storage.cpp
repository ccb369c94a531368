// Profile storage and assignment: sets stored with their grids and read back, the standard
// probabilities for sets without any, stores and assignments with reference counts, removal,
// the completeness check and failed reads.

#include "WspAssignManager.h"
#include "assignment_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace assigntest;

namespace {

// Adds a profile manager to the common study fixture, with one plan, one year and two streams as
// assignment keys. The manager works on two tables: the data table holds the profile sets with
// their reference counts, and the lookup table says which set belongs to which key. Tests store
// through the manager and then check both.
class WspStorageTest : public StudyFixture {
protected:
    void SetUp() override
    {
        StudyFixture::SetUp();
        plan = addPlan("Without");
        year = addYear(2030);
        mainStream = addStream("Main");
        creek = addStream("Creek");
        manager = std::make_unique<WspAssignManager>(folder.str());
        ASSERT_EQ(manager->getDataManager()->create(), 0);
        ASSERT_EQ(manager->getLookupManager()->create(), 0);
        ASSERT_EQ(manager->getLookupManager()->bindKeyFieldPointers('S'), 0);
        // The link is a bare pointer; the unique_ptr below stays the owner. TearDown therefore
        // removes the link before it destroys the manager, and only then lets the base fixture
        // clean up.
        links.managers[AssignKind::Wsp] = manager.get();
    }
    void TearDown() override
    {
        links.managers.erase(AssignKind::Wsp);
        manager.reset();
        StudyFixture::TearDown();
    }

    // Builds a set of three cross-sections and eight profiles in which every stage can be worked
    // out by hand: section 1, profile 2 has stage 101 + 2 + 2 + 0.333333 = 105.333333 and
    // discharge 1500 * 3 = 4500. Stages rise with the profile and with the section, so the set
    // passes the completeness check. It uses EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    static Wsp threeByEight(const char* name, int type = 1, bool withProbabilities = true)
    {
        Wsp set;
        EXPECT_EQ(set.setName(name), 0);
        set.setNotes("from the 2019 model run");
        EXPECT_EQ(set.allocate(type, 3, 8), 0);
        set.setNumSections(3);
        set.setNumProfiles(8);
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(set.setStation(s, 1000.0 * s + 0.125), 0);
            EXPECT_EQ(set.setInvert(s, 100.0 + 2.0 * s), 0);
            for (int p = 0; p < 8; ++p)
                EXPECT_EQ(set.setStageAndDischarge(s, p, 101.0 + 2.0 * s + p + 0.333333, 1500.0 * (p + 1)), 0);
        }
        if (withProbabilities) {
            const double probabilities[] = {0.9, 0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.001};
            WspProbabilities list;
            list.setProbabilities(8, probabilities);
            set.setProbabilities(list);
        } else {
            // Emptied explicitly, so that the set reaches the store with no probabilities of its
            // own.
            set.probabilities().clearList();
        }
        return set;
    }

    // Answers -1 when the set cannot be read, which the tests take as not stored, and otherwise
    // its reference count.
    int countOf(const char* name)
    {
        Wsp set;
        if (manager->getWspData()->readWspByName(name, set) != 0) return -1;
        return set.getNumRefs();
    }

    int plan = -1, year = -1, mainStream = -1, creek = -1;
    std::unique_ptr<WspAssignManager> manager;
};

TEST_F(WspStorageTest, StoredAndReadBackEqual)
{
    Wsp set = threeByEight("Main 2030");
    ASSERT_EQ(manager->storeAndAssignByIds(set, plan, year, mainStream, -1, -1), 0);
    // The store writes the new id back into the caller's set, which is used below to find the
    // record.
    EXPECT_GT(set.getId(), 0);

    // The record as stored.
    WspData& data = *manager->getWspData();
    // seekId only has to find the record; readRecord then loads it, and the fields are valid for
    // that record from there on.
    ASSERT_EQ(data.seekId(set.getId()), 0);
    ASSERT_EQ(data.readRecord(), 0);
    EXPECT_EQ(data.getField(data.findFieldByDescription("NUM X-SECTIONS"))->getInt(), 3);
    EXPECT_EQ(data.getField(data.findFieldByDescription("NUM PROFILES"))->getInt(), 8);
    int rows = 0, columns = 0;
    data.getField(data.findFieldByDescription("STAGES_FUNC"))->getGridWithSize(rows, columns);
    // Grids are stored with a row for each cross-section and a column for each profile; the
    // probabilities form a single column.
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(columns, 8);
    data.getField(data.findFieldByDescription("PROBABILITIES"))->getGridWithSize(rows, columns);
    EXPECT_EQ(rows, 8);
    EXPECT_EQ(columns, 1);

    Wsp read;
    ASSERT_EQ(manager->readAssignedByNames(read, "Without", "2030", "Main", "", ""), 0);
    EXPECT_EQ(read.getDataType(), 1);
    EXPECT_EQ(read.getNotes(), "from the 2019 model run");
    EXPECT_EQ(read.getNumSections(), 3);
    EXPECT_EQ(read.getNumProfiles(), 8);
    EXPECT_EQ(read.probabilities().equals(set.probabilities()), 1);
    EXPECT_EQ(read.getNumRefs(), 1);
    for (int s = 0; s < 3; ++s) {
        EXPECT_DOUBLE_EQ(read.stationAt(s), set.stationAt(s));
        EXPECT_DOUBLE_EQ(read.invertAt(s), set.invertAt(s));
        for (int p = 0; p < 8; ++p) {
            double a = 0, b = 0, c = 0, d = 0;
            ASSERT_EQ(read.getStageAndDischarge(s, p, a, b), 0);
            ASSERT_EQ(set.getStageAndDischarge(s, p, c, d), 0);
            EXPECT_NEAR(a, c, 1e-8);
            EXPECT_EQ(b, d);
        }
    }
    // Interpolated at a station halfway between the first two cross-sections.
    double stage = 0, discharge = 0;
    // Station 500.125 is midway between 0.125 and 1000.125. Profile 3 has stages 104.333333 and
    // 106.333333 there, so the mean is 105.333333, and the discharge is 6000 at both.
    ASSERT_EQ(read.getStageAndDischargeAtStation(500.125, 3, stage, discharge), 0);
    EXPECT_NEAR(stage, 105.333333, 1e-6);
    EXPECT_NEAR(discharge, 6000.0, 1e-9);
}

TEST_F(WspStorageTest, StageFrequencySetKeepsItsTypeAndNotes)
{
    Wsp set = threeByEight("Stages", 0);
    ASSERT_EQ(manager->storeAndAssignByNames(set, "Without", "2030", "Creek", ""), 0);
    Wsp read;
    ASSERT_EQ(manager->getWspData()->readWspByName("Stages", read), 0);
    EXPECT_EQ(read.getDataType(), 0);
    EXPECT_EQ(read.getNotes(), "from the 2019 model run");
    double stage = 0;
    // Station 0.0 lies before the first cross-section at 0.125. The answer is that section's own
    // stage, 101 + 7 + 0.333333 = 108.333333, and not a value extended along the slope, which
    // would be about 0.00025 lower.
    EXPECT_EQ(read.getStageAtStation(0.0, 7, stage), 0);
    EXPECT_NEAR(stage, 108.333333, 1e-6);
}

TEST_F(WspStorageTest, SetsWithoutProbabilitiesTakeTheStandardList)
{
    Wsp eight = threeByEight("Eight", 1, false);
    ASSERT_EQ(manager->storeAndAssignByIds(eight, plan, year, mainStream, -1, -1), 0);
    Wsp read;
    ASSERT_EQ(manager->getWspData()->readWspByName("Eight", read), 0);
    ASSERT_EQ(read.probabilities().getCount(), 8);
    const double defaults[] = {0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.004, 0.002};
    for (int p = 0; p < 8; ++p) EXPECT_NEAR(read.probabilities().getProbability(p), defaults[p], 1e-12);

    // Seven profiles do not fit the eight standard probabilities, so the store is refused before
    // anything is kept: no set of that name exists, and the lookup table still has only the first
    // assignment.
    Wsp seven = threeByEight("Seven", 1, false);
    seven.setNumProfiles(7);
    EXPECT_EQ(manager->storeAndAssignByIds(seven, plan, year, creek, -1, -1), 69);
    EXPECT_EQ(countOf("Seven"), -1);
    EXPECT_EQ(lookupRecords(*manager).size(), 1u);
}

TEST_F(WspStorageTest, StoringUnderANewNameAtASharedKey)
{
    Wsp shared = threeByEight("Shared");
    ASSERT_EQ(manager->storeAndAssignByIds(shared, plan, year, mainStream, -1, -1), 0);
    // Assigning a stored set to a second key adds a lookup record and raises its count to 2; the
    // set itself is not copied.
    ASSERT_EQ(manager->assignByIds("Shared", plan, year, creek, -1, -1), 0);
    EXPECT_EQ(countOf("Shared"), 2);

    // The set already assigned there: nothing changes.
    EXPECT_EQ(manager->assignByIds("Shared", plan, year, creek, -1, -1), 0);
    EXPECT_EQ(countOf("Shared"), 2);
    EXPECT_EQ(manager->assignByIds("Nothing", plan, year, creek, -1, -1), kStatusNotFound);

    // A new set may not take a stored name, even at a key that already uses the set of that name.
    // The refusal leaves the counts as they were.
    Wsp again = threeByEight("Shared");
    EXPECT_EQ(manager->storeAndAssignByIds(again, plan, year, creek, -1, -1), kStatusDuplicateName);
    EXPECT_EQ(countOf("Shared"), 2);

    Wsp fresh = threeByEight("Creek Only");
    // The creek's key moves to the new set, so Shared drops from 2 to 1. It is not deleted,
    // because the main stream still uses it.
    ASSERT_EQ(manager->storeAndAssignByIds(fresh, plan, year, creek, -1, -1), 0);
    EXPECT_EQ(countOf("Shared"), 1);
    EXPECT_EQ(countOf("Creek Only"), 1);
    Wsp read;
    ASSERT_EQ(manager->readAssignedByIds(read, plan, year, creek), 0);
    EXPECT_EQ(read.getId(), fresh.getId());
}

TEST_F(WspStorageTest, RemovingTheOnlyAssignmentDeletesTheSet)
{
    Wsp set = threeByEight("Lonely");
    ASSERT_EQ(manager->storeAndAssignByIds(set, plan, year, mainStream, -1, -1), 0);
    ASSERT_EQ(manager->assignByIds("Lonely", plan, year, creek, -1, -1), 0);
    // The first removal lowers the count from 2 to 1 and keeps the set. The second takes away the
    // last use, and the set is deleted with it. A further removal at that key finds no assignment.
    EXPECT_EQ(manager->unassignByNames("Without", "2030", "Creek", ""), 0);
    EXPECT_EQ(countOf("Lonely"), 1);
    EXPECT_EQ(manager->unassignByIds(plan, year, mainStream, -1, -1), 0);
    EXPECT_EQ(countOf("Lonely"), -1);
    EXPECT_TRUE(lookupRecords(*manager).empty());
    EXPECT_EQ(manager->unassignByIds(plan, year, mainStream, -1, -1), kStatusNotFound);
}

TEST_F(WspStorageTest, CompletenessCheck)
{
    Wsp main = threeByEight("Main");
    ASSERT_EQ(manager->storeAndAssignByIds(main, plan, year, mainStream, -1, -1), 0);
    EXPECT_EQ(manager->checkName("Without", "2030"), 0);  // the creek has no set
    Wsp falling = threeByEight("Falling");
    // Profile 5 at section 1 would have stage 108.333333, and profile 4 below it has 107.333333. A
    // stage of 90.0 breaks the rise, while the discharge of 9000 is the regular value, so the
    // stage alone makes the check fail.
    ASSERT_EQ(falling.setStageAndDischarge(1, 5, 90.0, 9000.0), 0);
    ASSERT_EQ(manager->storeAndAssignByIds(falling, plan, year, creek, -1, -1), 0);
    EXPECT_EQ(manager->checkName("Without", "2030"), 0);
    Wsp fixed = threeByEight("Falling");
    // Saving under the name already assigned at this key rewrites that set, where
    // storeAndAssignByIds would refuse the name as a duplicate.
    ASSERT_EQ(manager->saveAssignedByIds(fixed, plan, year, creek, -1, -1), 0);
    EXPECT_EQ(manager->checkName("Without", "2030"), 1);
}

TEST_F(WspStorageTest, RewritingTheAssignedSet)
{
    Wsp set = threeByEight("First");
    ASSERT_EQ(manager->storeAndAssignByIds(set, plan, year, mainStream, -1, -1), 0);
    Wsp other = threeByEight("Other");
    ASSERT_EQ(manager->storeAndAssignByIds(other, plan, year, creek, -1, -1), 0);

    Wsp edited = threeByEight("Other");
    // Drops earlier messages, so that the last notice below must come from this refused save.
    host.clear();
    EXPECT_EQ(manager->saveAssignedByNames(edited, "Without", "2030", "Main", ""), kStatusDuplicateName);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice).back(),
              "The function name matches an existing function name. You must enter a unique name.");
    Wsp renamed = threeByEight("Renamed");
    renamed.setNotes("edited");
    ASSERT_EQ(manager->saveAssignedByNames(renamed, "Without", "2030", "Main", ""), 0);
    // The set assigned at the key was rewritten under its new name: the record keeps its id, so
    // the assignment still leads to it.
    EXPECT_EQ(renamed.getId(), set.getId());
    Wsp read;
    ASSERT_EQ(manager->readAssignedByIds(read, plan, year, mainStream), 0);
    EXPECT_EQ(read.getNotes(), "edited");

    // A key without an assignment gets one.
    ASSERT_EQ(manager->unassignByIds(plan, year, creek, -1, -1), 0);
    Wsp added = threeByEight("Added");
    EXPECT_EQ(manager->saveAssignedByIds(added, plan, year, creek, -1, -1), 0);
    ASSERT_EQ(manager->readAssignedByIds(read, plan, year, creek), 0);
    EXPECT_EQ(read.getId(), added.getId());
}

TEST_F(WspStorageTest, AFailedReadIsReported)
{
    Wsp set = threeByEight("Kept");
    ASSERT_EQ(manager->storeAndAssignByIds(set, plan, year, mainStream, -1, -1), 0);
    WspData& data = *manager->getWspData();
    // Going to the last record and one step further leaves the table with no current record, which
    // is the state that the read below must refuse.
    ASSERT_EQ(d4bottom(data.getTable()), 0);
    (void)d4skip(data.getTable(), 1);  // past the last record: the skip answers end of file
    Wsp untouched;
    EXPECT_EQ(data.readCurrentWsp(untouched), kStatusNoCurrentRecord);
    // The refused read leaves the caller's set without any sections.
    EXPECT_EQ(untouched.getNumSections(), 0);
    // This manager was never opened, which is answered with a different status from an open table
    // without a current record.
    WspData closed;
    EXPECT_EQ(closed.readCurrentWsp(untouched), kStatusFileError);
    EXPECT_EQ(data.readWspById(999, untouched), kStatusNotFound);
}

TEST_F(WspStorageTest, SaveAtTheKeyThroughTheAssignmentMachinery)
{
    Wsp set = threeByEight("Saved");
    ASSERT_EQ(manager->saveByNames(set, 1, 0, "Without", "2030", "Main", "", ""), 0);
    Wsp read;
    ASSERT_EQ(manager->readAssignedByIds(read, plan, year, mainStream), 0);
    EXPECT_EQ(read.getNumProfiles(), 8);
    EXPECT_EQ(read.getNumRefs(), 1);
    Wsp refused = threeByEight("Refused");
    // The first number is 0 here and 1 in the save above. The call still answers 0 but stores
    // nothing, so the status alone does not tell a caller that the set was saved.
    EXPECT_EQ(manager->saveByIds(refused, 0, 0, plan, year, creek, -1, -1), 0);
    EXPECT_EQ(countOf("Refused"), -1);
}

}  // namespace
