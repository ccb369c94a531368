// Stage-discharge storage: RatData.dbf records of every error type, the assignments with their
// reference counts, the plan-and-year check, the ASCII export records and building a function
// from a stored profile set.

#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "NumericsFrame.h"
#include "RatingCurveAssignManager.h"
#include "Wsp.h"
#include "WspAssignManager.h"
#include "assignment_fixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using assigntest::StudyFixture;

// Creates both tables of a manager in the fixture's folder.
template <class Manager>
int createTables(Manager& manager)
{
    // The lookup table is created only if the data table was, so the returned code is that of the
    // first failure. The key fields are bound in either case, and a failure there is recorded by
    // the check and does not reach the caller's code.
    int rc = manager.getDataManager()->create();
    if (rc == 0) rc = manager.getLookupManager()->create();
    EXPECT_EQ(manager.getLookupManager()->bindKeyFieldPointers(manager.getLevel()), 0);
    return rc;
}

// Counts matches that do not overlap, as each search resumes behind the last match. The word must
// not be empty: an empty word is found again at the same position and the loop would not end.
int countOf(const std::string& text, const std::string& word)
{
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
    return n;
}

// Builds one plan, year, stream and reach in a study folder, with a rating manager over its own
// tables. The managers are owned here, while the links map that other code looks them up in holds
// plain pointers, so the order of setup and teardown matters.
class RatingStorageTest : public StudyFixture {
protected:
    void SetUp() override
    {
        // The base class must be set up first, since the folder, the links and the helpers that
        // add plans and reaches come from it.
        StudyFixture::SetUp();
        eadlib::setNumericsFolder(folder.path());
        ratings = std::make_unique<RatingCurveAssignManager>(folder.str());
        ASSERT_EQ(createTables(*ratings), 0);
        links.managers[AssignKind::RatingCurve] = ratings.get();
        plan = addPlan("Without");
        year = addYear(2020);
        stream = addStream("Main Creek");
        reach = addReach("Reach 1", stream);
    }
    void TearDown() override
    {
        // The links are emptied before the managers are destroyed, so the map does not keep
        // pointers to deleted objects. Resetting a manager that a test did not create does
        // nothing. The base class is torn down last, after the managers that use its folder are
        // gone.
        links.managers.clear();
        ratings.reset();
        frequencies.reset();
        profiles.reset();
        eadlib::setNumericsFolder({});
        StudyFixture::TearDown();
    }

    static RatingCurve curve(const char* name, const std::vector<double>& stages, const std::vector<double>& flows,
                             int type = 0)
    {
        // No id is given here: the curve gets one when it is stored, and tests read it from the
        // curve after the store call. Stages and flows must be equally long, since the setters
        // receive no length.
        RatingCurve c;
        EXPECT_EQ(c.setName(name), 0);
        EXPECT_EQ(c.allocate(static_cast<int>(stages.size()), type), 0);
        c.setStageColumn(stages.data());
        c.setFlowColumn(flows.data());
        return c;
    }
    static RatingCurve simple(const char* name, double shift = 0.0)
    {
        // The shift moves the stages and leaves the flows alone, which gives a valid curve that
        // differs from the unshifted one.
        return curve(name, {10 + shift, 12 + shift, 16 + shift}, {0, 100, 200});
    }
    int idOf(const char* name)
    {
        RatingCurve c;
        // Any failed read gives -1, so the result does not tell a missing name from another error.
        return ratings->getCurveData()->readRatingCurveByName(name, c) == 0 ? c.getId() : -1;
    }

    void addFrequencies()
    {
        frequencies = std::make_unique<FreqFuncAssignManager>(folder.str());
        ASSERT_EQ(createTables(*frequencies), 0);
        // Tests that need frequency functions call this themselves. The manager has to be entered
        // in the links so that code outside the fixture can find it.
        links.managers[AssignKind::FreqFunc] = frequencies.get();
    }
    // Call addFrequencies first, or the manager pointer is null. The graph is allocated before its
    // three rows are set. The values are the same for stages and flows, so the data type is what
    // tells two functions apart. A failed ASSERT leaves this helper but not the test that called
    // it.
    void storeFrequency(const char* name, int dataType, int reachId)
    {
        FrequencyFunction f;
        ASSERT_EQ(f.setName(name), 0);
        ASSERT_EQ(f.setFunctionType(FrequencyFunction::kGraphical), 0);
        ASSERT_EQ(f.allocateGraph(dataType, 3), 0);
        ASSERT_EQ(f.setDataType(dataType), 0);
        ASSERT_EQ(f.setGraphRow(0, 0.5, 10.0), 0);
        ASSERT_EQ(f.setGraphRow(1, 0.1, 12.0), 0);
        ASSERT_EQ(f.setGraphRow(2, 0.01, 15.0), 0);
        ASSERT_EQ(frequencies->storeAndAssignByIds(f, plan, year, stream, reachId, -1), 0);
    }

    std::unique_ptr<RatingCurveAssignManager> ratings;
    std::unique_ptr<FreqFuncAssignManager> frequencies;
    std::unique_ptr<WspAssignManager> profiles;
    int plan = -1, year = -1, stream = -1, reach = -1;
};

TEST_F(RatingStorageTest, EveryErrorTypeReadsBackAsStored)
{
    struct Case {
        const char* name;
        int type;
        bool global;
    };
    // Types 1 to 3 appear twice, once with errors given row by row and once with a global error.
    // Type 0 has no errors to derive and appears once.
    const Case cases[] = {{"none", 0, false},   {"normal", 1, false},      {"lognormal", 2, false},
                          {"triangular", 3, false}, {"normal global", 1, true}, {"lognormal global", 2, true},
                          {"triangular global", 3, true}};
    int reachNo = 0;
    for (const Case& k : cases) {
        // A reach holds one curve for a plan and year, so each case after the first gets a reach
        // of its own. At a shared reach a later case would replace the earlier one.
        const int reachId = reachNo++ == 0 ? reach : addReach(k.name, stream);
        RatingCurve c = curve(k.name, {10, 12, 16}, {0, 100, 250}, k.type);
        ASSERT_EQ(c.setDescription("stored"), 0);
        if (k.global) {
            // The third value is the lower limit 11 for a triangular error and the deviation 0.04
            // otherwise. The high is left unset unless the type is triangular.
            ASSERT_EQ(c.setGlobalError(k.type, 12.0, k.type == 3 ? 11.0 : 0.04, k.type == 3 ? 13.5 : -901.0), 0);
        } else {
            // All four error columns are set whatever the type, so the comparison below also
            // covers columns that the type does not use.
            const double normal[] = {0.1, 0.2, 0.3}, logNormal[] = {0.01, 0.02, 0.03}, low[] = {9.5, 11, 15},
                         high[] = {10.5, 13, 17.5};
            c.setNormalColumn(normal);
            c.setLogNormalColumn(logNormal);
            c.setLowColumn(low);
            c.setHighColumn(high);
        }
        // The row errors are derived on a copy. The curve that goes to storage has not had them
        // applied, so matching values afterwards must have been derived on the way through
        // storage.
        RatingCurve expected = c;
        if (k.global) {
            ASSERT_EQ(expected.applyGlobalError(), 0) << k.name;
        }
        ASSERT_EQ(ratings->storeAndAssignByIds(c, plan, year, stream, reachId, -1), 0) << k.name;

        RatingCurve back;
        ASSERT_EQ(ratings->readAssignedByIds(back, plan, year, stream, reachId, -1), 0) << k.name;
        EXPECT_EQ(back.getErrorType(), k.type) << k.name;
        EXPECT_EQ(back.getUseGlobalError(), k.global ? 1 : 0) << k.name;
        ASSERT_EQ(back.getRowCount(), 3) << k.name;
        EXPECT_EQ(back.getDescription(), "stored");
        // The curve was assigned once, so its count is 1, and its reach is the one of the key it
        // was stored under.
        EXPECT_EQ(back.getNumRefs(), 1);
        EXPECT_EQ(back.getReachId(), reachId);
        // The stored columns; for a global error the errors derived from it.
        const RatingCurve& ref = k.global ? expected : c;
        for (int r = 0; r < 3; ++r) {
            // Stages and flows must return in double precision. The errors are given a tolerance,
            // as derived ones pass through single-precision numerics.
            EXPECT_DOUBLE_EQ(back.getStageColumn()[r], ref.getStageColumn()[r]) << k.name;
            EXPECT_DOUBLE_EQ(back.getFlowColumn()[r], ref.getFlowColumn()[r]) << k.name;
            EXPECT_NEAR(back.getNormalColumn()[r], ref.getNormalColumn()[r], 1e-6) << k.name << r;
            EXPECT_NEAR(back.getLogNormalColumn()[r], ref.getLogNormalColumn()[r], 1e-6) << k.name << r;
            EXPECT_NEAR(back.getLowColumn()[r], ref.getLowColumn()[r], 1e-5) << k.name << r;
            EXPECT_NEAR(back.getHighColumn()[r], ref.getHighColumn()[r], 1e-5) << k.name << r;
        }
        if (k.global) {
            EXPECT_EQ(back.getGlobalStage(), 12.0);
            EXPECT_EQ(back.getGlobalLow(), k.type == 3 ? 11.0 : 0.04) << k.name;
        }
        // A curve read back validates as it did when it was saved.
        EXPECT_EQ(back.validate(), 0) << k.name;
    }
}

// Stages closer together than single precision resolves survive a read, a save and another read.
TEST_F(RatingStorageTest, GlobalErrorCurveKeepsItsStagesThroughReadAndSave)
{
    const std::vector<double> stages = {100000.001, 100000.002, 100001.0, 100002.0};
    RatingCurve c = curve("Fine", stages, {0, 10, 20, 30});
    ASSERT_EQ(c.setGlobalError(1, 100001.5, 0.4, -901.0), 0);
    ASSERT_EQ(ratings->storeAndAssignByIds(c, plan, year, stream, reach, -1), 0);
    // The first round reads what was stored and saves it again, and the second reads that save.
    // The comparison is exact: if either trip rounded the stages, the first two rows would become
    // equal and validation would fail.
    for (int round = 0; round < 2; ++round) {
        RatingCurve back;
        ASSERT_EQ(ratings->readAssignedByIds(back, plan, year, stream, reach, -1), 0);
        for (int r = 0; r < 4; ++r) EXPECT_EQ(back.getStageColumn()[r], stages[static_cast<std::size_t>(r)]) << round;
        EXPECT_EQ(back.validate(), 0) << round;
        ASSERT_EQ(ratings->saveAssignedByIds(back, plan, year, stream, reach, -1), 0);
    }
}

TEST_F(RatingStorageTest, RowCountComesFromTheStoredGrid)
{
    std::vector<double> stages, flows;
    for (int r = 0; r < 7; ++r) {
        stages.push_back(10.0 + r);
        flows.push_back(100.0 * r);
    }
    RatingCurve c = curve("Seven", stages, flows);
    ASSERT_EQ(ratings->storeAndAssignByIds(c, plan, year, stream, reach, -1), 0);
    RatingCurveData& data = *ratings->getCurveData();
    RatingCurve back;
    ASSERT_EQ(data.readRatingCurveByName("Seven", back), 0);
    // The read by name above leaves the table on the record of this curve, which is what makes the
    // field handle refer to its row count. Without that read the changes below could hit another
    // record.
    FIELD4* rows = data.getFieldHandleByDescription("NUM ROWS");
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(f4long(rows), 7);
    ASSERT_EQ(f4assignLong(rows, 3), 0);
    // The flush writes the changed record to disk before the next read. The stored count is now 3,
    // yet 7 rows come back with the last stage 10 + 6 = 16, so the count is taken from the stored
    // grid and not from this field.
    ASSERT_EQ(d4flush(data.getTable()), 0);
    ASSERT_EQ(data.readRatingCurveByName("Seven", back), 0);
    EXPECT_EQ(back.getRowCount(), 7);
    EXPECT_EQ(back.getStageColumn()[6], 16.0);
}

TEST_F(RatingStorageTest, LongCurveKeepsItsStoredRowErrors)
{
    std::vector<double> stages, flows;
    for (int r = 0; r < 101; ++r) {
        stages.push_back(100.0 + r);
        flows.push_back(10.0 * r);
    }
    RatingCurve c = curve("Long", stages, flows, 1);
    std::vector<double> sd(101, 0.7);
    c.setNormalColumn(sd.data());
    // A curve of 101 rows is too long for the derivation, which fails although stage 150 is on the
    // curve. The read must succeed all the same and keep the stored 0.7. A derivation that worked
    // would have given 0 in the first row and 1.0 in the last.
    ASSERT_EQ(c.setGlobalError(1, 150.0, 1.0, -901.0), 0);
    ASSERT_EQ(ratings->storeAndAssignByIds(c, plan, year, stream, reach, -1), 0);
    RatingCurve back;
    ASSERT_EQ(ratings->readAssignedByIds(back, plan, year, stream, reach, -1), 0);
    ASSERT_EQ(back.getRowCount(), 101);
    EXPECT_EQ(back.getNormalColumn()[0], 0.7);
    EXPECT_EQ(back.getNormalColumn()[100], 0.7);
}

TEST_F(RatingStorageTest, CheckNameAcceptsAStageFrequencyReachWithoutCurve)
{
    addFrequencies();
    const int second = addReach("Reach 2", stream);
    RatingCurve a = simple("A");
    ASSERT_EQ(ratings->storeAndAssignByIds(a, plan, year, stream, reach, -1), 0);
    // Here 1 means that the plan and year are complete and 0 that they are not, the reverse of the
    // status codes. The second reach has neither a curve nor a frequency function yet, so one
    // curve on the first reach is not enough.
    EXPECT_EQ(ratings->checkName("Without", "2020"), 0);
    storeFrequency("Stages 2", FrequencyFunction::kStage, second);
    EXPECT_EQ(ratings->checkName("Without", "2020"), 1);
    // This is stored under the same key and takes the place of the stage frequency. A discharge
    // frequency needs a curve to turn flows into stages, so the second reach is incomplete again.
    storeFrequency("Flows 2", FrequencyFunction::kDischarge, second);
    EXPECT_EQ(ratings->checkName("Without", "2020"), 0);

    // An assigned curve that does not validate fails the check.
    RatingCurve falling = curve("Falling", {10, 9}, {0, 100});
    // Storing does not validate: stages 10 and 9 fall, and the call still returns 0. The fault is
    // found by the check, which validates the assigned curves and does not just look for their
    // presence.
    ASSERT_EQ(ratings->storeAndAssignByIds(falling, plan, year, stream, second, -1), 0);
    EXPECT_EQ(ratings->checkName("Without", "2020"), 0);
    RatingCurve good = simple("Falling");
    // The corrected curve has the same name and is saved over the assigned one, so no new
    // assignment is needed for the check to pass.
    ASSERT_EQ(ratings->saveAssignedByIds(good, plan, year, stream, second, -1), 0);
    EXPECT_EQ(ratings->checkName("Without", "2020"), 1);
    // The reach list's stream filter is kept.
    EXPECT_EQ(reaches->getStreamFilter(), -1);
}

TEST_F(RatingStorageTest, CheckNameWithoutReaches)
{
    ASSERT_EQ(reaches->deleteReachesOfStream(stream), 0);
    // The only reach is gone, so no reach lacks a curve and the check passes. An empty list counts
    // as complete and not as a failure.
    EXPECT_EQ(ratings->checkName("Without", "2020"), 1);
}

TEST_F(RatingStorageTest, AssignmentsKeepReferenceCounts)
{
    const int second = addReach("Reach 2", stream);
    RatingCurve shared = simple("Shared");
    ASSERT_EQ(ratings->storeAndAssignByIds(shared, plan, year, stream, reach, -1), 0);
    // The id exists only after the store call has given it to the curve.
    const int sharedId = shared.getId();
    ASSERT_EQ(ratings->assignByIds("Shared", plan, year, stream, second), 0);
    // The first part of the pair is the stored reference count and the second the stored name.
    EXPECT_EQ(objectOf(*ratings, sharedId).first, 2);
    // Assigning the function already assigned changes nothing.
    ASSERT_EQ(ratings->assignByIds("Shared", plan, year, stream, second), 0);
    EXPECT_EQ(objectOf(*ratings, sharedId).first, 2);
    EXPECT_EQ(ratings->assignByIds("Missing", plan, year, stream, second), kStatusNotFound);

    // A changed function stored at one key of a shared one becomes a function of its own.
    RatingCurve changed = simple("Changed", 1.0);
    // The second reach points to the shared function, which the first reach still uses, so
    // overwriting that record would change both. The store writes a new record instead: the shared
    // count falls from 2 to 1 and the new function starts at 1.
    ASSERT_EQ(ratings->storeAndAssignByIds(changed, plan, year, stream, second, -1), 0);
    EXPECT_NE(changed.getId(), sharedId);
    EXPECT_EQ(objectOf(*ratings, sharedId).first, 1);
    EXPECT_EQ(objectOf(*ratings, changed.getId()).first, 1);
    EXPECT_FALSE(links.eadInvalidations.empty());

    // Renaming the assigned function to another's name writes nothing.
    RatingCurve renamed;
    ASSERT_EQ(ratings->readAssignedByIds(renamed, plan, year, stream, second, -1), 0);
    ASSERT_EQ(renamed.setName("Shared"), 0);
    // The name belongs to another record, so the save is refused before anything is written, and
    // the stored name is still the old one.
    EXPECT_EQ(ratings->saveAssignedByIds(renamed, plan, year, stream, second, -1), kStatusDuplicateName);
    EXPECT_EQ(objectOf(*ratings, changed.getId()).second, "Changed");

    // Removing one of two assignments lowers the count; removing the only one deletes it.
    ASSERT_EQ(ratings->assignByIds("Shared", plan, year, stream, second), 0);
    EXPECT_EQ(objectOf(*ratings, sharedId).first, 2);
    ASSERT_EQ(ratings->unassignByIds(plan, year, stream, second, -1), 0);
    EXPECT_EQ(objectOf(*ratings, sharedId).first, 1);
    ASSERT_EQ(ratings->unassignByNames("Without", "2020", "Main Creek", "Reach 1"), 0);
    // A count of -1 means that the record no longer exists. The last removal, made by names
    // instead of ids, has deleted the function with its assignment, and the empty lookup table
    // shows that no assignment was left behind.
    EXPECT_EQ(objectOf(*ratings, sharedId).first, -1);
    EXPECT_TRUE(lookupRecords(*ratings).empty());
}

// A function read at one reach and stored over another reach's own function is that reach's.
TEST_F(RatingStorageTest, StoredFunctionTakesTheKeysIds)
{
    const int second = addReach("Reach 2", stream);
    RatingCurve a = simple("A");
    ASSERT_EQ(ratings->storeAndAssignByIds(a, plan, year, stream, reach, -1), 0);
    RatingCurve b = simple("B");
    ASSERT_EQ(ratings->storeAndAssignByIds(b, plan, year, stream, second, -1), 0);
    RatingCurve copy;
    ASSERT_EQ(ratings->readAssignedByIds(copy, plan, year, stream, reach, -1), 0);
    ASSERT_EQ(copy.setName("Copy of A"), 0);
    // The copy still carries the id and reach of the first function. The function at the second
    // reach has a single reference, so its record is overwritten in place and the copy takes over
    // that id. Keeping the old id would have written over the first reach's function.
    ASSERT_EQ(ratings->storeAndAssignByIds(copy, plan, year, stream, second, -1), 0);
    EXPECT_EQ(copy.getId(), b.getId());
    RatingCurve back;
    ASSERT_EQ(ratings->getCurveData()->readRatingCurveById(b.getId(), back), 0);
    // Nine characters are compared, the length of the new name; anything that follows in the
    // stored field is not examined.
    EXPECT_EQ(back.getName().substr(0, 9), "Copy of A");
    EXPECT_EQ(back.getReachId(), second);
}

TEST_F(RatingStorageTest, AddAtIdsRefusesAnAssignedKey)
{
    RatingCurve a = simple("A");
    ASSERT_EQ(ratings->addAtIds(a, plan, year, stream, reach), 0);
    EXPECT_EQ(objectOf(*ratings, a.getId()).first, 1);
    RatingCurve b = simple("B");
    // Unlike storeAndAssignByIds, which replaces what is assigned, this call refuses a key in use.
    // The second function must not be left in the data table without an assignment either, hence
    // the lookup by name.
    EXPECT_EQ(ratings->addAtIds(b, plan, year, stream, reach), kStatusRecordExists);
    EXPECT_EQ(idOf("B"), -1);
}

TEST_F(RatingStorageTest, AsciiExportWritesEachAssignment)
{
    const int second = addReach("Reach 2", stream);
    const int third = addReach("Reach 3", stream);
    RatingCurve c = curve("Rate1", {10, 12.5}, {0, 150}, 3);
    ASSERT_EQ(c.setDescription("three keys"), 0);
    const double low[] = {9, 12}, high[] = {11, 13};
    c.setLowColumn(low);
    c.setHighColumn(high);
    ASSERT_EQ(ratings->storeAndAssignByIds(c, plan, year, stream, reach, -1), 0);
    ASSERT_EQ(ratings->assignByIds("Rate1", plan, year, stream, second), 0);
    ASSERT_EQ(ratings->assignByIds("Rate1", plan, year, stream, third), 0);
    RatingCurve global = simple("Global");
    ASSERT_EQ(global.setGlobalError(1, 12.0, 0.3, -901.0), 0);
    const int fourth = addReach("Reach 4", stream);
    ASSERT_EQ(ratings->storeAndAssignByIds(global, plan, year, stream, fourth, -1), 0);
    // A global error without a type: its stage only, and no notice.
    RatingCurve plainGlobal = simple("PlainGlobal");
    ASSERT_EQ(plainGlobal.setGlobalError(0, 11.0, -901.0, -901.0), 0);
    const int fifth = addReach("Reach 5", stream);
    ASSERT_EQ(ratings->storeAndAssignByIds(plainGlobal, plan, year, stream, fifth, -1), 0);
    RatingCurve unassigned = simple("Loose");
    // Appending straight to the data table stores the function without assigning it to any reach.
    ASSERT_EQ(ratings->getCurveData()->appendCurve(unassigned), 0);

    std::ostringstream out;
    // The result 4 matches the number of stored functions, the unassigned one included. The header
    // line appears 5 times, once for each assignment: three for the shared curve and one for each
    // global curve.
    EXPECT_EQ(ratings->writeAsciiExport(out, 0, '\t'), 4);
    const std::string text = out.str();
    EXPECT_EQ(countOf(text, "Rate_Name\t\tPlan\t\tYear\t\tStream\t\tReach\t\tErrType\t\tstageBase\t\tbaseSd\t\tbaseSdl\t\t"
                            "baseLo\t\tbaseHi\t\tDesc\t\t\n"),
              5);
    // A function is written in full at its first reach. The second and third reach of the shared
    // curve get a short line that refers to it, so its rows are not repeated.
    EXPECT_EQ(countOf(text, "ASSIGN\t\t\n"), 2);
    // The triangular curve has no global error, so those fields stay empty between the type and
    // the description. Its flows, stages, lower limits and upper limits follow, one line each.
    EXPECT_NE(text.find("Rate1\t\tWithout\t\t2020\t\tMain Creek\t\tReach 1\t\tT\t\t\t\t\t\t\t\t\t\t\t\tthree keys\t\n"
                        "\t\tQ\t0\t150\t\n\t\tS\t10\t12.5\t\n\t\tSTL\t9\t12\t\n\t\tSTU\t11\t13\t\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Rate1\t\tWithout\t\t2020\t\tMain Creek\t\tReach 2\t\tASSIGN\t\t\n"), std::string::npos);
    // A global error: its stage and deviation, the values of other types unset, no row errors.
    EXPECT_NE(text.find("Reach 4\t\tN\t\t12\t\t0.3\t\t-901\t\t-901\t\t-901\t\t\t\n\t\tQ\t0\t100\t200\t\n\t\tS\t10\t12\t16\t\n"),
              std::string::npos)
        << text;
    // The one normal-error curve has a global error, so a line of deviations anywhere in the text
    // would mean that derived row errors were exported.
    EXPECT_EQ(text.find("SN\t"), std::string::npos);
    EXPECT_NE(text.find("Reach 5\t\t \t\t11\t\t-901\t\t-901\t\t-901\t\t-901\t\t\t\n"), std::string::npos) << text;
    EXPECT_EQ(host.count(RecordingHost::Kind::Notice), 0);
    EXPECT_EQ(text.find("Loose"), std::string::npos);

    std::ostringstream blank;
    // The result is again 4 although no text is written, so it does not tell a caller whether
    // there was any output.
    EXPECT_EQ(ratings->writeAsciiExport(blank, 1, ' '), 4);
    EXPECT_TRUE(blank.str().empty());
}

TEST_F(RatingStorageTest, BuildFromProfiles)
{
    profiles = std::make_unique<WspAssignManager>(folder.str());
    ASSERT_EQ(createTables(*profiles), 0);
    // buildFromProfiles receives names and no manager, so the profile manager must be found
    // through the links.
    links.managers[AssignKind::Wsp] = profiles.get();

    // Stores a set of three sections and eight profiles. Each stage is the section's invert plus 1
    // plus the profile index, and the flow is 100 for each profile counted from 1. At the middle
    // section this gives stages 96 to 103 for flows 100 to 800. A failed ASSERT leaves only the
    // lambda.
    auto storeSet = [&](const char* name, int dataType, int yearId) {
        Wsp set;
        EXPECT_EQ(set.setName(name), 0);
        ASSERT_EQ(set.allocate(dataType, 3, 8), 0);
        set.setNumSections(3);
        set.setNumProfiles(8);
        const double stations[] = {0, 5, 10}, inverts[] = {90, 95, 100};
        EXPECT_EQ(set.setStations(3, stations), 0);
        EXPECT_EQ(set.setInverts(3, inverts), 0);
        for (int s = 0; s < 3; ++s)
            for (int p = 0; p < 8; ++p)
                EXPECT_EQ(set.setStageAndDischarge(s, p, inverts[s] + 1 + p, 100.0 * (p + 1)), 0);
        const double probabilities[] = {0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.004, 0.002};
        set.probabilities().setProbabilities(8, probabilities);
        ASSERT_EQ(profiles->storeAndAssignByIds(set, plan, yearId, stream, -1, -1), 0);
    };
    storeSet("Flows", 1, year);

    RatingCurve c;
    ASSERT_EQ(c.buildFromProfiles("Without", "2020", "Main Creek", "Reach 1"), 0);
    // Eight profiles give nine rows, because the curve begins with the invert at zero flow. The
    // values are those of the section at station 5: invert 95 in the first row, and 95 + 1 + 7 =
    // 103 with flow 800 in the last.
    ASSERT_EQ(c.getRowCount(), 9);
    EXPECT_EQ(c.getErrorType(), 0);
    double stage = 0, flow = 0;
    ASSERT_EQ(c.getRow(0, stage, flow), 0);
    EXPECT_DOUBLE_EQ(stage, 95.0);
    EXPECT_DOUBLE_EQ(flow, 0.0);
    ASSERT_EQ(c.getRow(8, stage, flow), 0);
    EXPECT_DOUBLE_EQ(stage, 103.0);
    EXPECT_DOUBLE_EQ(flow, 800.0);

    // The names are resolved before a curve can be built, and an unknown reach has its own status.
    EXPECT_EQ(c.buildFromProfiles("Without", "2020", "Main Creek", "No Such Reach"), kStatusUnknownReach);
    const int stageYear = addYear(2030);
    storeSet("Stages", 0, stageYear);
    // This set has the same numbers but data type 0, which marks stages without usable flows, so
    // no curve can be built. The year 2040 was not added at all and gives the same 65, so the code
    // does not tell the two cases apart.
    EXPECT_EQ(c.buildFromProfiles("Without", "2030", "Main Creek", "Reach 1"), 65);
    EXPECT_EQ(c.buildFromProfiles("Without", "2040", "Main Creek", "Reach 1"), 65);
}

}  // namespace
