// Old expected-annual-damage result records (raw single-precision arrays in memos) read into
// results under new ids: tables widened, category ids of the new study given, deleted records
// passed over, and records whose counts exceed the fixed tables or whose arrays are short left
// out with a trace line.

#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "DbfFileManager.h"
#include "EadResultConversion.h"
#include "EadResultAssignManager.h"
#include "EadResultData.h"
#include "IdListFamily.h"
#include "UpdateStudyTo_1_7_00.h"
#include "FileOutStream.h"
#include "Study.h"
#include "conversion_test_support.h"
#include "xbase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace convtest;

// Writes old result tables and checks what the conversion makes of them, at two levels. An
// OldResult describes one record by field name, fullResult fills one whose counts and arrays
// agree, and writeOldResults stores a list of them as a table. Tests then alter single counts or
// arrays of that consistent record, so each outcome has one cause. The first fixture calls
// readOldEadResults directly and looks at the results in memory; the second drives the id list
// through its steps and reads the stored results back from the study.
struct OldResult {
    int id;
    const char* name;
    int validity = 1;
    // Keys here and in `singles` must be field names of the old layout, as the writer looks each
    // field up by its key. Fields without an entry stay as the new record left them.
    std::map<std::string, long> counts{};
    std::map<std::string, std::vector<float>> singles{};
    std::vector<int> ntable{};
    bool deleted = false;
};

// Each name becomes a whole-number field of width 6.
const char* const kCountFields[] = {"IUNC", "ISTICS", "NSTICS", "NCALC", "NFR", "NEVENT", "NEVSTP", "NRISK",
                                    "NCAT", "NETBL", "NYEARS"};
// Each name becomes a memo field that holds the bytes of a single-precision array, with no length
// stored beside it; the count fields say how many values are needed.
const char* const kSingleFields[] = {"DMEAN", "DSDEV",  "DSKEW",  "PCALC",  "CEAD",   "PROB",
                                     "QPROB", "QTPROB", "STPROB", "DPROB",  "PEVENT", "TARGEV",
                                     "SEVENT", "TARGYR", "TARGRK", "EAD",   "CTEAD"};

// Records are written in the order given, and the tests rely on that order for the new ids and the
// trace lines. Returns false when the table cannot be created, appended to or closed; a refused
// field assignment is reported as a test failure but does not stop the writing.
bool writeOldResults(const fs::path& path, const std::vector<OldResult>& results)
{
    std::vector<FIELD4INFO> fields = {{"ZB_ID", 'N', 10, 0, 0},  {"ZB_NAME", 'C', 32, 0, 0},
                                      {"ZB_DESC", 'C', 64, 0, 0}, {"ZEB_REF", 'N', 4, 0, 0},
                                      {"DATE", 'C', 30, 0, 0},    {"VALIDITY", 'N', 1, 0, 0},
                                      {"PTARG", 'N', 12, 6, 0},   {"FDMTRG", 'N', 12, 6, 0},
                                      {"DRATE", 'N', 12, 6, 0},   {"STARG", 'N', 12, 4, 0},
                                      {"PARGMN", 'N', 12, 6, 0},  {"PARGMD", 'N', 12, 6, 0},
                                      {"NTABLE", 'M', 10, 0, 0}};
    for (const char* name : kCountFields) fields.push_back({const_cast<char*>(name), 'N', 6, 0, 0});
    for (const char* name : kSingleFields) fields.push_back({const_cast<char*>(name), 'M', 10, 0, 0});
    // The null entry ends the list for the engine, so it has to follow the fields added by the two
    // loops.
    fields.push_back({nullptr, 0, 0, 0, 0});
    DATA4* d = createOldIdTable(path, fields.data());
    if (d == nullptr) return false;
    for (const OldResult& r : results) {
        startOldRecord(d, r.id, r.name, "old result", 3);
        EXPECT_EQ(f4assign(d4field(d, "DATE"), "Mon Jun 03 10:00:00 1996"), 0);
        EXPECT_EQ(f4assignLong(d4field(d, "VALIDITY"), r.validity), 0);
        EXPECT_EQ(f4assignDouble(d4field(d, "PTARG"), 0.02), 0);
        EXPECT_EQ(f4assignDouble(d4field(d, "FDMTRG"), 4.0), 0);
        // The rate differs from the 6.0 the converted result is expected to have, so a carried
        // value would show.
        EXPECT_EQ(f4assignDouble(d4field(d, "DRATE"), 7.5), 0);
        EXPECT_EQ(f4assignDouble(d4field(d, "STARG"), 101.5), 0);
        EXPECT_EQ(f4assignDouble(d4field(d, "PARGMN"), 0.012), 0);
        EXPECT_EQ(f4assignDouble(d4field(d, "PARGMD"), 0.011), 0);
        for (const auto& [name, value] : r.counts) EXPECT_EQ(f4assignLong(d4field(d, name.c_str()), value), 0);
        for (const auto& [name, values] : r.singles) {
            const std::string bytes = raw(values);
            // The length is passed because the raw bytes contain zeros: 10.0f alone has two zero
            // bytes, and an assignment that stops at a zero would cut the array short.
            EXPECT_EQ(f4memoAssignN(d4field(d, name.c_str()), bytes.data(), static_cast<unsigned>(bytes.size())), 0);
        }
        const std::string ints = raw(r.ntable);
        EXPECT_EQ(f4memoAssignN(d4field(d, "NTABLE"), ints.data(), static_cast<unsigned>(ints.size())), 0);
        if (d4append(d) != 0) return false;
        // Deletes the record just appended, which is still the current one; it remains in the
        // table with its mark.
        if (r.deleted) d4delete(d);
    }
    return d4close(d) == 0;
}

// A complete result of 3 categories, 2 statistics intervals, 2 ordinates, 2 function rows,
// 2 events, 2 risk periods and 5 distribution points.
OldResult fullResult(int id, const char* name)
{
    // Only the id and name are given; the other members take their defaults, so the record is
    // valid and not deleted.
    OldResult r{id, name};
    // The counts depend on each other: NEVSTP must be NCALC times NEVENT, here 2 x 2 = 4. A test
    // that changes one of them breaks the match on purpose.
    r.counts = {{"IUNC", 1},  {"ISTICS", 10}, {"NSTICS", 2}, {"NCALC", 2}, {"NFR", 2},  {"NEVENT", 2},
                {"NEVSTP", 4}, {"NRISK", 2},  {"NCAT", 3},   {"NETBL", 5}, {"NYEARS", 25}};
    // DPROB holds NCAT x NFR = 6 values, one category after the other: 1, 2, then 10, 20, then
    // 100, 200. The row totals are therefore 1 + 10 + 100 = 111 and 2 + 20 + 200 = 222. EAD holds
    // one value per category and a total, which is deliberately 10 and not the sum 1 + 2 + 3 = 6,
    // to show which of the two the conversion keeps.
    r.singles = {{"DMEAN", {10, 11}},
                 {"DSDEV", {1, 2}},
                 {"DSKEW", {0.5f, 0.25f}},
                 {"PCALC", {0.5f, 0.01f}},
                 {"CEAD", {4, 6}},
                 {"PROB", {0.5f, 0.01f}},
                 {"QPROB", {100, 900}},
                 {"QTPROB", {90, 800}},
                 {"STPROB", {98, 103}},
                 {"DPROB", {1, 2, 10, 20, 100, 200}},
                 {"PEVENT", {0.1f, 0.01f}},
                 {"TARGEV", {0.9f, 0.4f}},
                 {"SEVENT", {0.99f, 0.98f, 0.7f, 0.6f}},
                 {"TARGYR", {10, 30}},
                 {"TARGRK", {0.1f, 0.3f}},
                 {"EAD", {1, 2, 3, 10}},
                 {"CTEAD", {1, 2, 3, 4, 5}}};
    r.ntable = {7, 8};
    return r;
}

class ConversionEadResults : public ::testing::Test {
protected:
    // Declared before the study, so the folder outlives it when the fixture is destroyed.
    testsupport::TempFolder folder;
    Study study;
    fs::path table() const { return folder.path() / "Eaddata.dbf"; }
};

// Three records go in and two come out. New ids start at the number passed, 100, and a deleted
// record uses none up, so old ids 4 and 9 become 100 and 101.
TEST_F(ConversionEadResults, LiveRecordsBecomeResultsUnderNewIds)
{
    OldResult deleted = fullResult(5, "Gone");
    deleted.deleted = true;
    OldResult second = fullResult(9, "Without plan");
    second.validity = 0;
    // Without statistics intervals the cumulative values are expected as zeros, although the CEAD
    // memo still holds 4 and 6.
    second.counts["NSTICS"] = 0;
    second.counts["NCAT"] = 2;
    // Two categories of two rows need four values. EAD keeps its four values where three would do,
    // so an array longer than needed does not cause a record to be left out.
    second.singles["DPROB"] = {1, 2, 3, 4};
    ASSERT_TRUE(writeOldResults(table(), {fullResult(4, "Base"), deleted, second}));

    OldEadConversion outcome;
    // The second argument gives the new study's category ids in column order; the null pointer
    // means that no trace is written.
    ASSERT_EQ(readOldEadResults(table(), {31, 32, 33}, 100, nullptr, outcome), 0);
    ASSERT_EQ(outcome.results.size(), 2u);
    EXPECT_EQ(outcome.idPairs, (std::vector<std::pair<int, int>>{{4, 100}, {9, 101}}));
    EXPECT_TRUE(outcome.traceLines.empty());

    const EADResult& r = *outcome.results[0];
    EXPECT_EQ(r.getId(), 100);
    EXPECT_EQ(r.getName(), "Base");
    EXPECT_EQ(r.getValidity(), 1);
    EXPECT_EQ(r.getUseUncertainty(), 1);
    EXPECT_DOUBLE_EQ(r.getTargetProbability(), 0.02);
    // NYEARS and DRATE of the old record are not carried.
    EXPECT_EQ(r.getEquivalentRecordLength(), 50);
    // The record was written with 25 years and a rate of 7.5; the expected 50 and 6.0 do not come
    // from it.
    EXPECT_DOUBLE_EQ(r.getDiscountRate(), 6.0);
    EXPECT_EQ(r.getStatsInterval(), 10);
    EXPECT_EQ(r.statsMean(), (std::vector<double>{10, 11}));
    EXPECT_EQ(r.calcIntegers(), (std::vector<int>{7, 8}));
    EXPECT_EQ(r.cumulativeEad(), (std::vector<double>{4, 6}));
    // Damage matrix: three category columns and their total.
    EXPECT_EQ(r.averageDamage(), (std::vector<double>{1, 2, 10, 20, 100, 200, 111, 222}));
    EXPECT_DOUBLE_EQ(r.getTargetStage(), 101.5);
    EXPECT_EQ(r.getEventCount(), 2);
    EXPECT_EQ(r.getConditionalCount(), 4);
    // The old value is a float widened to double, about 0.69999999; comparing with the double
    // literal 0.7 would fail. Index 2 is the third of the four SEVENT values.
    EXPECT_DOUBLE_EQ(r.conditionalValues()[2], static_cast<double>(0.7f));
    EXPECT_EQ(r.riskYears(), (std::vector<double>{10, 30}));
    // Categories get the study's ids; the old total 10 gives way to the sum 6.
    EXPECT_EQ(r.getCategoryCount(), 3);
    // The table may be longer than the category count, so only its first four entries are
    // compared: three ids and -1 in the place of the total.
    ASSERT_GE(r.categoryIds().size(), 4u);
    EXPECT_EQ(std::vector<int>(r.categoryIds().begin(), r.categoryIds().begin() + 4),
              (std::vector<int>{31, 32, 33, -1}));
    ASSERT_GE(r.categoryValues().size(), 4u);
    EXPECT_DOUBLE_EQ(r.categoryValues()[3], 6.0);
    EXPECT_EQ(r.getDistributionCount(), 5);
    // None of the old arrays holds 0.95; this column is supplied by the conversion.
    EXPECT_DOUBLE_EQ(r.distributionA()[0], static_cast<double>(0.95f));
    // The old layout has no field for a version label, so this text is supplied by the conversion
    // as well.
    EXPECT_EQ(r.getVersionLabel(), "Version 1.2.5a, Oct 20, 2010; Order Statistics");

    const EADResult& s = *outcome.results[1];
    EXPECT_EQ(s.getValidity(), 0);
    // Two zeros, one for each ordinate, in place of the values in the memo.
    EXPECT_EQ(s.cumulativeEad(), (std::vector<double>{0, 0}));
    ASSERT_GE(s.categoryIds().size(), 2u);
    EXPECT_EQ(s.categoryIds()[0], -1);  // two categories where the study has three
}

// Each of the first four records breaks one rule, and the last, a sound one, shows that reading
// goes on after them. Leaving a record out is not an error: the call still returns 0.
TEST_F(ConversionEadResults, RecordsBeyondTheTablesOrShortArraysAreLeftOutWithATraceLine)
{
    OldResult tooManyCategories = fullResult(6, "Wide");
    // One more than the table of 20 holds. DPROB would then also be too short, with 6 of 42
    // values, but the trace names NCAT, so the counts are judged before the arrays.
    tooManyCategories.counts["NCAT"] = 21;
    OldResult tooManyPoints = fullResult(7, "Long");
    // One more than the five points allowed.
    tooManyPoints.counts["NETBL"] = 6;
    OldResult shortArray = fullResult(8, "Short");
    // One value where two are needed; the array's length follows from the size of its memo.
    shortArray.singles["QPROB"] = {100};
    OldResult badConditional = fullResult(10, "Odd");
    // NCALC times NEVENT is 4, so 3 cannot fill the table of conditional values.
    badConditional.counts["NEVSTP"] = 3;
    ASSERT_TRUE(
        writeOldResults(table(), {tooManyCategories, tooManyPoints, shortArray, badConditional, fullResult(3, "Kept")}));

    FileOutStream trace;
    ASSERT_TRUE(openTrace(trace, folder.path()));
    OldEadConversion outcome;
    ASSERT_EQ(readOldEadResults(table(), {}, 1, &trace, outcome), 0);
    // Closed before the file is read below, so that buffered lines are on disk.
    trace.close();
    ASSERT_EQ(outcome.results.size(), 1u);
    // The kept record comes last in the table but gets the first id, 1: records left out use no
    // ids.
    EXPECT_EQ(outcome.idPairs, (std::vector<std::pair<int, int>>{{3, 1}}));
    ASSERT_EQ(outcome.traceLines.size(), 4u);
    EXPECT_EQ(outcome.traceLines[0], "Result \"Wide\" (old id 6) left out: NCAT 21 exceeds 20 categories.");
    EXPECT_EQ(outcome.traceLines[1], "Result \"Long\" (old id 7) left out: NETBL 6 exceeds 5 points.");
    EXPECT_EQ(outcome.traceLines[2], "Result \"Short\" (old id 8) left out: QPROB holds 1 values, 2 needed.");
    EXPECT_EQ(outcome.traceLines[3], "Result \"Odd\" (old id 10) left out: NEVSTP 3 is not NCALC times NEVENT.");
    std::ifstream written(folder.path() / "Zeb_TraceConversion.txt");
    std::stringstream text;
    text << written.rdbuf();
    EXPECT_NE(text.str().find("Result \"Wide\" (old id 6) left out: NCAT 21 exceeds 20 categories."), std::string::npos);
}

// The id list of the results in a conversion: every live record appended under an id of the
// study's result counter, the old ids translated, the study's categories given in name order.
class ConversionEadResultList : public ConversionTargetTest {
protected:
    // The old folder is laid out as the driver leaves it, with the study's tables in a folder
    // "Rio" inside the numbered backup folder.
    ConversionEadResultList() : ConversionTargetTest("Rio", fs::path("Rio_oldDb_Copy_000") / "Rio", "Rio") {}
};

// Runs the id list's steps in sequence without the driver: open, describe the fields, collect the
// old ids, match the fields, transfer the records. Of five old records, the deleted one and the
// one with 21 categories must not arrive.
TEST_F(ConversionEadResultList, ResultsAreAppendedUnderNewIdsWithTheStudysCategories)
{
    // Three categories, appended out of name order.
    std::vector<int> byName;
    for (const char* name : {"Residential", "Commercial", "Public"}) {
        DamageCategory category;
        ASSERT_EQ(category.setNames(name, "", 32), 0);
        ASSERT_EQ(study.mp_damageCategoryList->append(category), 0) << name;
    }
    // Reads the categories back by name, so that `byName` holds their ids in name order, which is
    // not the order in which they were appended.
    for (const char* name : {"Commercial", "Public", "Residential"}) {
        DamageCategory category;
        ASSERT_EQ(study.mp_damageCategoryList->readByName(name, category), 0);
        byName.push_back(category.getId());
    }
    EXPECT_EQ(IdListEad::collectCategoryIds(), byName);

    OldResult twoCategories = fullResult(9, "Two");
    twoCategories.counts["NCAT"] = 2;
    twoCategories.singles["DPROB"] = {1, 2, 3, 4};
    OldResult gone = fullResult(5, "Gone");
    gone.deleted = true;
    OldResult wide = fullResult(6, "Wide");
    wide.counts["NCAT"] = 21;
    // Events at the target without conditional values: the target-event table is kept alone.
    OldResult eventsOnly = fullResult(12, "Events only");
    // Zero is accepted here although NCALC times NEVENT is 4: it stands for no conditional values
    // at all, and the SEVENT memo is then left empty.
    eventsOnly.counts["NEVSTP"] = 0;
    eventsOnly.singles.erase("SEVENT");
    eventsOnly.singles["PEVENT"] = {0.2f, 0.02f};
    eventsOnly.singles["TARGEV"] = {0.8f, 0.3f};
    ASSERT_TRUE(writeOldResults(oldFolder / "Eaddata.dbf",
                                {fullResult(4, "Three"), gone, wide, twoCategories, eventsOnly}));

    converter.buildIdLists();
    IdList& list = *converter.getIdList(UpdateStudyTo_1_7_00::kEad);
    list.setParameterType(UpdateStudyTo_1_7_00::kEad);
    list.setConversionTrace(&trace);
    list.setPath((oldFolder / "Eaddata.dbf").string());
    // Success is 1 here, unlike the calls around it that return 0.
    ASSERT_EQ(list.openOldFile(), 1);
    list.describeOldFields();
    list.buildListIdOld();
    list.matchOldFields();
    list.transferRecordsZbData(trace);
    // The trace file is read at the end of the test, so it has to be closed first.
    trace.close();

    EXPECT_EQ(list.getWrittenCount(), 3);
    EadResultData& results = *study.mp_theEadResultsAssignedManager->getResultData();
    EXPECT_EQ(results.getRecordCount(), 3);
    const int three = converter.newEadId(4);
    const int two = converter.newEadId(9);
    EXPECT_GT(three, 0);
    // Ids rise in the order of the old records; the test does not require them to be consecutive.
    EXPECT_GT(two, three);
    // Old ids 5 (deleted) and 6 (left out) have no new id, and -1 tells a caller so.
    EXPECT_EQ(converter.newEadId(5), -1);
    EXPECT_EQ(converter.newEadId(6), -1);

    int recordNo = -1;
    ASSERT_EQ(results.findRecordByName("Three", recordNo), 0);
    EADResult stored;
    ASSERT_EQ(results.readResultAt(recordNo, stored), 0);
    EXPECT_EQ(stored.getId(), three);
    EXPECT_EQ(stored.getCategoryCount(), 3);
    ASSERT_GE(stored.categoryIds().size(), 3u);
    EXPECT_EQ(std::vector<int>(stored.categoryIds().begin(), stored.categoryIds().begin() + 3), byName);
    // Entry 3 follows the three categories and holds their sum, 1 + 2 + 3, after the round trip
    // through the table.
    EXPECT_DOUBLE_EQ(stored.categoryValues()[3], 6.0);
    EXPECT_EQ(stored.getEquivalentRecordLength(), 50);
    // The standard columns of a converted result.
    EXPECT_EQ(stored.getSortOrder(), three);
    EXPECT_EQ(stored.getSortClass(), 1);
    EXPECT_EQ(stored.getNewRecord(), 0);
    EXPECT_EQ(stored.getOutOfDate(), 0);
    // The old date text is carried over unchanged.
    EXPECT_EQ(stored.getDate(), "Mon Jun 03 10:00:00 1996");
    EXPECT_EQ(stored.getMetaData(), "");
    EXPECT_EQ(stored.getVersionLabel(), "Version 1.2.5a, Oct 20, 2010; Order Statistics");
    ASSERT_EQ(stored.getDistributionCount(), 5);
    // 0.95 in single precision is about 0.949999988. The tolerance is tight enough to tell it from
    // the double 0.95, which lies about 1.2e-8 away.
    EXPECT_NEAR(stored.distributionA()[0], 0.949999988, 1e-9);
    EXPECT_EQ(stored.cumulativeEad(), (std::vector<double>{4, 6}));

    ASSERT_EQ(results.findRecordByName("Two", recordNo), 0);
    // Reads into the object that still holds the ids of "Three", so the -1 expected below also
    // shows that the earlier ids were replaced.
    ASSERT_EQ(results.readResultAt(recordNo, stored), 0);
    EXPECT_EQ(stored.getId(), two);
    EXPECT_EQ(stored.getValidity(), 1);
    ASSERT_GE(stored.categoryIds().size(), 2u);
    EXPECT_EQ(stored.categoryIds()[0], -1);

    ASSERT_EQ(results.findRecordByName("Events only", recordNo), 0);
    // A new object, so the arrays checked here cannot be left over from the results read before.
    EADResult eventsStored;
    ASSERT_EQ(results.readResultAt(recordNo, eventsStored), 0);
    EXPECT_EQ(eventsStored.getConditionalCount(), 0);
    EXPECT_EQ(eventsStored.getEventCount(), 2);
    ASSERT_EQ(eventsStored.eventProbabilities().size(), 2u);
    ASSERT_EQ(eventsStored.probNotExceeded().size(), 2u);
    // The single-precision 0.02 is within 5e-10 of the double, but 0.8 and 0.3 are off by about
    // 1.2e-8, hence the wider tolerance for the two checks that follow.
    EXPECT_NEAR(eventsStored.eventProbabilities()[1], 0.02, 1e-9);
    EXPECT_NEAR(eventsStored.probNotExceeded()[0], 0.8, 1e-7);
    EXPECT_NEAR(eventsStored.probNotExceeded()[1], 0.3, 1e-7);

    EXPECT_NE(studytest::readAll(root / "Rio" / "Zeb_TraceConversion.txt")
                  .find("Result \"Wide\" (old id 6) left out: NCAT 21 exceeds 20 categories."),
              std::string::npos);
}

// A table that cannot be found gives a nonzero status and leaves the outcome without results, so a
// caller can tell it from a table with no live records.
TEST_F(ConversionEadResults, AMissingTableIsReported)
{
    OldEadConversion outcome;
    EXPECT_EQ(readOldEadResults(folder.path() / "Absent.dbf", {}, 1, nullptr, outcome), 52);
    EXPECT_TRUE(outcome.results.empty());
}

}  // namespace
