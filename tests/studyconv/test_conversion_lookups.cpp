// The lookup-file pass of the conversion of version 1.602 databases, run over old lookup files
// written here in the old layout: assignments whose ids translate reach the new lookup tables
// with new ids, those whose plan, year, stream, reach or category has no new id are left out,
// the per-plan-and-year flags are carried, deleted old records are passed over, missing files
// carry nothing, and the old files stay as they were.

#include "AggDamgFuncAssignManager.h"
#include "DbfFileZbLookupManager.h"
#include "EadResultAssignManager.h"
#include "EconCalcParameters.h"
#include "EconPyParameters.h"
#include "FreqFuncAssignManager.h"
#include "IdListFamily.h"
#include "LeveeAssignManager.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "RecordingHost.h"
#include "StructureModuleAssignManager.h"
#include "Study.h"
#include "UpdateStudyTo_1_7_00.h"
#include "WspAssignManager.h"
#include "conversion_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace convtest;

// Numeric id fields of an old lookup file, by name.
std::vector<FIELD4INFO> idFields(std::initializer_list<const char*> names)
{
    std::vector<FIELD4INFO> fields;
    // The field description keeps only the pointer to the name, so the names must outlive the
    // vector. The callers pass string literals, which do.
    for (const char* name : names) fields.push_back({name, 'N', 10, 0, 0});
    // The engine takes the field list as an array without a length and stops at the entry whose
    // name is null.
    fields.push_back({nullptr, 0, 0, 0, 0});
    return fields;
}

// Builds an old record from whole numbers. A field of the table that is not listed here gets no
// value, which lets a test leave a reference out.
OldRecord ids(std::initializer_list<std::pair<const char*, int>> values, bool deleted = false)
{
    OldRecord record;
    for (const auto& [name, value] : values) record.values[name] = std::to_string(value);
    record.deleted = deleted;
    return record;
}

// One old stage-discharge curve of two rows (raw doubles, as the old layout keeps them).
bool writeOldCurve(const fs::path& path, int id, const char* name)
{
    OldRecord curve{{{"ZB_ID", std::to_string(id)}, {"ZB_NAME", name}, {"RC_NROWS", "2"}, {"RC_OTYPE", "0"}}};
    // Both memos must hold as many doubles as RC_NROWS says, here two stages and two discharges.
    curve.memos = {{"RC_STAGE", raw(std::vector<double>{10.0, 12.0})},
                   {"RC_DISCH", raw(std::vector<double>{100.0, 300.0})}};
    return writeOldTable(path,
                         {{"ZB_ID", 'N', 10, 0, 0}, {"ZB_NAME", 'C', 32, 0, 0}, {"ZB_DESC", 'C', 64, 0, 0},
                          {"RC_NROWS", 'N', 4, 0, 0}, {"RC_STAGE", 'M', 10, 0, 0}, {"RC_DISCH", 'M', 10, 0, 0},
                          {"RC_OTYPE", 'N', 2, 0, 0}},
                         {{"ID_TAG", "STR(ZB_ID,10,0)", "", 0, 0}, {nullptr, nullptr, nullptr, 0, 0}}, {curve});
}

// Counts hits that do not overlap, as the search moves on by the length of the wanted text. That
// text must therefore not be empty, or the search would never advance.
std::size_t countOf(const std::string& text, const std::string& wanted)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(wanted); at != std::string::npos; at = text.find(wanted, at + wanted.size())) ++n;
    return n;
}

// The records of a table as "field=value" lists (values trimmed, blank fields as ""), deleted
// records left out, read straight from the engine.
std::vector<std::map<std::string, std::string>> recordsOf(DbfFileManager& manager)
{
    std::vector<std::map<std::string, std::string>> records;
    DATA4* d = manager.getTable();
    if (d == nullptr) return records;
    // The selected tag is kept and put back at the end, because the manager goes on using this
    // same table. The current record is not put back.
    TAG4* kept = d4tagSelected(d);
    // With no tag selected the engine walks the records in the order they were written, so
    // records[0] is the first one carried and not the first by key.
    d4tagSelect(d, nullptr);
    // On an empty table d4top does not return 0, so the loop body is not entered and the result is
    // an empty list.
    for (int rc = d4top(d); rc == 0 && !d4eof(d); rc = d4skip(d, 1)) {
        if (d4deleted(d)) continue;
        std::map<std::string, std::string> record;
        // The engine numbers fields from 1, so the last one is d4numFields itself.
        for (short j = 1; j <= d4numFields(d); ++j) {
            FIELD4* f = d4fieldJ(d, j);
            // f4str returns a buffer that its next call overwrites, so the text is copied into a
            // string at once.
            std::string name = f4name(f), value = f4str(f);
            while (!name.empty() && name.back() == ' ') name.pop_back();
            // For a blank field find_first_not_of finds nothing, and the whole value is erased.
            // This is why the tests can compare an unset id with "".
            value.erase(0, value.find_first_not_of(' ') == std::string::npos ? value.size() : value.find_first_not_of(' '));
            while (!value.empty() && value.back() == ' ') value.pop_back();
            record[name] = value;
        }
        records.push_back(record);
    }
    d4tagSelect(d, kept);
    return records;
}

// Prepares the converter for the lookup pass, which can only translate ids that were paired
// before. A test first calls carryTheOldLists, writes its old lookup files, adds pairs for
// functions it does not really convert, and then calls runPass and reads the new tables and the
// trace.
class ConversionLookups : public ConversionTargetTest {
protected:
    ConversionLookups() : ConversionTargetTest("Rio", fs::path("Rio_oldDb_Copy_000") / "Rio", "Rio") {}
    void SetUp() override
    {
        ConversionTargetTest::SetUp();
        // Stops when the base setup failed, since the converter is used directly below.
        if (HasFatalFailure()) return;
        // The lists must exist before a kind is carried or a pair is added, because both work on
        // the entries of this table.
        converter.buildIdLists();
        converter.setOldFolder(oldFolder.string());
        converter.setTrace(&trace);
    }

    // The old study's plans 4 "Without" and 8 "Levee", stream 20, reach 5 on it, category 7,
    // the years 2000 and 2025, and the modules 3 "Base" and 6 "Levee homes", carried.
    void carryTheOldLists()
    {
        ASSERT_TRUE(writeOldTable(oldFolder / "Plan.dbf", oldFields(), kOldTags,
                                  {named(4, "Without"), named(8, "Levee")}));
        ASSERT_TRUE(writeOldTable(oldFolder / "Stream.dbf", oldFields(), kOldTags, {named(20, "Muddy Creek")}));
        // The reach lies on stream 20, which the stream table above defines, so its reference
        // translates.
        ASSERT_TRUE(writeOldTable(oldFolder / "Damreach.dbf", oldFields({{"DR_STRM", 'N', 10, 0, 0}}), kOldTags,
                                  {named(5, "Lower", {{"DR_STRM", "20"}})}));
        ASSERT_TRUE(writeOldTable(oldFolder / "Damcat.dbf", oldFields(), kOldTags, {named(7, "Residential")}));
        ASSERT_TRUE(writeOldTable(oldFolder / "Module.dbf", oldFields({{"ZEB_REF", 'N', 4, 0, 0}}), kOldTags,
                                  {named(3, "Base"), named(6, "Levee homes")}));
        {
            std::ofstream years(oldFolder / "year.txt");
            years << "2000 2025\n";
        }
        // Years, plans and streams come first, and reaches follow the streams they refer to. The
        // modules are taken last.
        for (int kind : {UpdateStudyTo_1_7_00::kYear, UpdateStudyTo_1_7_00::kPlan, UpdateStudyTo_1_7_00::kStream,
                         UpdateStudyTo_1_7_00::kReach, UpdateStudyTo_1_7_00::kCategory,
                         UpdateStudyTo_1_7_00::kStructGroup})
            carry(kind);
        // The members hold the new ids the tests expect. "plan" stands for old plan 8 and "year"
        // for 2025, while old plan 4 is kept as "without" and the year 2000 is looked up where it
        // is needed.
        plan = converter.newPlanId(8);
        without = converter.newPlanId(4);
        year = converter.newYearId(2025);
        stream = converter.newStreamId(20);
        reach = converter.newReachId(5);
        category = converter.newCategoryId(7);
        // Without these checks an id of -1 would go unnoticed into the expected values, and a
        // comparison could pass or fail for the wrong reason.
        ASSERT_GT(plan, 0);
        ASSERT_GT(without, 0);
        ASSERT_GT(year, 0);
        ASSERT_GT(stream, 0);
        ASSERT_GT(reach, 0);
        ASSERT_GT(category, 0);
        ASSERT_GT(converter.newModuleId(6), 0);
    }

    // Pairs an old function id with a new one as the data-file pass would have.
    void pairFunction(int kind, int oldId, int newId)
    {
        IdArray& pairs = converter.getIdList(kind)->getIdArray();
        // The used count is the first free position. It is taken once, before either id is set, so
        // that both halves of the pair land in the same entry.
        const int position = pairs.getUsedCount();
        pairs.setOldId(position, oldId);
        pairs.setNewId(position, newId);
    }

    // Keeps the console text in a member for the test that checks it, and flushes the trace so
    // that what is read afterwards is complete.
    void runPass()
    {
        testing::internal::CaptureStdout();
        converter.updateZbLookFiles();
        output = testing::internal::GetCapturedStdout();
        trace.flush();
    }

    std::string output;
    // New ids, -1 until carryTheOldLists has filled them in.
    int plan = -1, without = -1, year = -1, stream = -1, reach = -1, category = -1;
};

// The curve is really converted here, so the test can follow an assignment to the curve it names.
// Of five old records one is deleted, one is good, and the other three each have a single id that
// does not translate.
TEST_F(ConversionLookups, RatingCurveAssignmentsTakeNewIdsAndThoseWithoutOneAreLeftOut)
{
    carryTheOldLists();
    ASSERT_TRUE(writeOldCurve(oldFolder / "Ratdata.dbf", 12, "Muddy rating"));
    carry(UpdateStudyTo_1_7_00::kRatingCurve);
    // The curve's new id comes from its own id list, filled by the carry above. An assignment to
    // it can be translated only after that.
    const int curve = converter.newRatingCurveId(12);
    ASSERT_GT(curve, 0);

    // The tag makes the engine create an index file beside the table, so the test can show that
    // the index is left alone as well.
    const std::vector<TAG4INFO> tags = {{"LOOKUP_TAG", "STR(ID_PLAN,10,0) + STR(ID_YEAR,10,0)", "", 0, 0},
                                        {nullptr, nullptr, nullptr, 0, 0}};
    ASSERT_TRUE(writeOldTable(
        oldFolder / "RatLook.dbf", idFields({"ID_PLAN", "ID_YEAR", "ID_STREAM", "ID_IMPAREA", "ID_RATING"}), tags,
        {
            ids({{"ID_PLAN", 4}, {"ID_YEAR", 2000}, {"ID_STREAM", 20}, {"ID_IMPAREA", 5}, {"ID_RATING", 12}}, true),
            ids({{"ID_PLAN", 8}, {"ID_YEAR", 2025}, {"ID_STREAM", 20}, {"ID_IMPAREA", 5}, {"ID_RATING", 12}}),
            ids({{"ID_PLAN", 8}, {"ID_YEAR", 2025}, {"ID_STREAM", 20}, {"ID_IMPAREA", 77}, {"ID_RATING", 12}}),
            ids({{"ID_PLAN", 4}, {"ID_YEAR", 1999}, {"ID_STREAM", 20}, {"ID_IMPAREA", 5}, {"ID_RATING", 12}}),
            ids({{"ID_PLAN", 4}, {"ID_YEAR", 2025}, {"ID_STREAM", 20}, {"ID_IMPAREA", 5}, {"ID_RATING", 99}}),
        }));
    // Both files are read in full before the pass, as the basis for the byte comparison at the
    // end.
    const std::string dbfBefore = studytest::readAll(oldFolder / "RatLook.dbf");
    const std::string mdxBefore = studytest::readAll(oldFolder / "RatLook.mdx");
    // Guards that comparison: if no index had been written, two empty texts would be equal and
    // prove nothing.
    ASSERT_FALSE(mdxBefore.empty());

    runPass();

    RatingCurveAssignManager& rating = *study.mp_theRatingCurveAssignedManager;
    const auto records = recordsOf(*rating.getLookupManager());
    // Fatal, because records[0] is used next. The trace is printed on failure, as it tells why a
    // record was left out.
    ASSERT_EQ(records.size(), 1u) << traceText();
    EXPECT_EQ(records[0].at("ID_PLAN"), std::to_string(plan));
    EXPECT_EQ(records[0].at("ID_YEAR"), std::to_string(year));
    EXPECT_EQ(records[0].at("ID_STREAM"), std::to_string(stream));
    EXPECT_EQ(records[0].at("ID_IMPAREA"), std::to_string(reach));
    EXPECT_EQ(records[0].at("ID_RATING"), std::to_string(curve));
    // The assignment finds the converted curve.
    RatingCurve found;
    // The last argument is the category. Rating curves are not assigned by category, so -1 is
    // passed.
    ASSERT_EQ(rating.readAssignedByIds(found, plan, year, stream, reach, -1), 0);
    EXPECT_EQ(found.getTrimmedName(), "Muddy rating");

    // The old files are the only copy of the old study: not a byte changed, nothing packed.
    EXPECT_EQ(studytest::readAll(oldFolder / "RatLook.dbf"), dbfBefore);
    EXPECT_EQ(studytest::readAll(oldFolder / "RatLook.mdx"), mdxBefore);

    const std::string text = traceText();
    const std::string old = (oldFolder / "RatLook.dbf").string();
    // The numbers in the trace start at 1 and pass over deleted records. The deleted row is not
    // counted, the good one is 1, the one with reach 77 is 2, and those with the year 1999 and the
    // function 99 are 3 and 4.
    EXPECT_NE(text.find("Lookup record 2 of " + old + " left out: its reach has no new id."), std::string::npos)
        << text;
    EXPECT_NE(text.find("Lookup record 3 of " + old + " left out: its analysis year has no new id."),
              std::string::npos);
    EXPECT_NE(text.find("Lookup record 4 of " + old + " left out: its function has no new id."), std::string::npos);
    // The total leaves the deleted record out too: five rows, four read, one written.
    EXPECT_NE(text.find("Lookup records written: 1 of 4"), std::string::npos);
}

// A plan and year may have several modules, so the records for modules 6 and 3 must both arrive.
// Of five rows one is deleted, one names the unknown plan 5, and the last repeats the first, which
// leaves two.
TEST_F(ConversionLookups, ModuleAssignmentsReachTheModuleLookupWithTheModulesNewIds)
{
    carryTheOldLists();
    // Old field names of the earliest layout: PLAN_ID, YEAR, MODULE_ID.
    ASSERT_TRUE(writeOldTable(oldFolder / "ModLook.dbf", idFields({"PLAN_ID", "YEAR", "MODULE_ID"}), {},
                              {ids({{"PLAN_ID", 8}, {"YEAR", 2025}, {"MODULE_ID", 6}}),
                               ids({{"PLAN_ID", 8}, {"YEAR", 2025}, {"MODULE_ID", 3}}),
                               ids({{"PLAN_ID", 8}, {"YEAR", 2000}, {"MODULE_ID", 6}}, true),
                               ids({{"PLAN_ID", 5}, {"YEAR", 2025}, {"MODULE_ID", 6}}),
                               // The same assignment twice (as after two old plans of one name merged).
                               ids({{"PLAN_ID", 8}, {"YEAR", 2025}, {"MODULE_ID", 6}})}));
    runPass();

    StructureModuleAssignManager& modules = *study.mp_structureModuleAssignedManager;
    EXPECT_EQ(recordsOf(*modules.getLookupManager()).size(), 2u) << traceText();
    // Counted by the manager itself, as a check that the records can be found by their new ids and
    // not merely that they are in the table.
    EXPECT_EQ(modules.countModulesOf(plan, year), 2);
    EXPECT_EQ(modules.findAssignment(converter.newModuleId(6), plan, year), 0);
    EXPECT_EQ(modules.findAssignment(converter.newModuleId(3), plan, year), 0);
    // The only record for the year 2000 was deleted in the old file, so the year has its new id
    // but no module.
    EXPECT_EQ(modules.countModulesOf(plan, converter.newYearId(2000)), 0);
    const std::string text = traceText();
    const std::string old = (oldFolder / "ModLook.dbf").string();
    EXPECT_NE(text.find("Lookup record 3 of " + old + " left out: its plan has no new id."), std::string::npos)
        << text;
    // The repeated assignment has ids that translate, so it gets as far as the write and is
    // refused there. The search text stops before the code, which leaves its value open.
    EXPECT_NE(text.find("Lookup record 4 of " + old + " could not be written (code "), std::string::npos);
    EXPECT_NE(text.find("Lookup records written: 2 of 4"), std::string::npos);
}

TEST_F(ConversionLookups, EachLevelRequiresItsOwnIds)
{
    // Category level (stage-damage functions): category, reach, stream and year; stream level
    // (profiles): stream and year, not the reach; year level (modules): the year only.
    carryTheOldLists();
    // Made-up pairs stand in for functions that were not converted. The pass needs only the pair,
    // and 601 and 602 are easy to recognize in the new records.
    pairFunction(UpdateStudyTo_1_7_00::kAgDamage, 41, 601);
    pairFunction(UpdateStudyTo_1_7_00::kWsp, 42, 602);
    // The function field is called LOOKUP_ID here, one of the old names the pass has to accept
    // beside names such as ID_STGDAMG.
    const auto full = idFields({"ID_PLAN", "ID_YEAR", "ID_STREAM", "ID_IMPAREA", "ID_CATEGOR", "LOOKUP_ID"});
    // The first row fails on category 99 and the second on stream 99. The third has ids that
    // translate throughout and is the one written.
    ASSERT_TRUE(writeOldTable(
        oldFolder / "DmgLook.dbf", idFields({"ID_PLAN", "ID_YEAR", "ID_STREAM", "ID_IMPAREA", "ID_CATEGOR", "ID_STGDAMG"}),
        {},
        {ids({{"ID_PLAN", 8}, {"ID_YEAR", 2025}, {"ID_STREAM", 20}, {"ID_IMPAREA", 5}, {"ID_CATEGOR", 99}, {"ID_STGDAMG", 41}}),
         ids({{"ID_PLAN", 8}, {"ID_YEAR", 2025}, {"ID_STREAM", 99}, {"ID_IMPAREA", 5}, {"ID_CATEGOR", 7}, {"ID_STGDAMG", 41}}),
         ids({{"ID_PLAN", 8}, {"ID_YEAR", 2025}, {"ID_STREAM", 20}, {"ID_IMPAREA", 5}, {"ID_CATEGOR", 7}, {"ID_STGDAMG", 41}})}));
    // The first row fails on its stream. The second has an unknown reach 77 and category 99 and
    // must still be written, since a profile set depends on neither.
    ASSERT_TRUE(writeOldTable(
        oldFolder / "WspLook.dbf", full, {},
        {ids({{"ID_PLAN", 8}, {"ID_YEAR", 2025}, {"ID_STREAM", 99}, {"ID_IMPAREA", 5}, {"LOOKUP_ID", 42}}),
         ids({{"ID_PLAN", 8}, {"ID_YEAR", 2025}, {"ID_STREAM", 20}, {"ID_IMPAREA", 77}, {"ID_CATEGOR", 99}, {"LOOKUP_ID", 42}})}));
    // The year 1999 stops the first row. The second is written despite its unknown stream 99,
    // which a module assignment does not need.
    ASSERT_TRUE(writeOldTable(
        oldFolder / "ModLook.dbf", idFields({"ID_PLAN", "ID_YEAR", "ID_STREAM", "ID_SGRP"}), {},
        {ids({{"ID_PLAN", 8}, {"ID_YEAR", 1999}, {"ID_STREAM", 20}, {"ID_SGRP", 6}}),
         ids({{"ID_PLAN", 8}, {"ID_YEAR", 2000}, {"ID_STREAM", 99}, {"ID_SGRP", 6}})}));
    runPass();

    const std::string text = traceText();
    struct Case {
        const char* oldFile;
        DbfFileZbLookupManager* table;
        std::size_t written;
        std::vector<std::string> leftOut;  // "record: what"
    };
    const std::vector<Case> cases = {
        {"DmgLook.dbf", study.mp_theAggDamageAssignedManager->getLookupManager(), 1, {"1: category", "2: stream"}},
        {"WspLook.dbf", study.mp_theWspAssignedManager->getLookupManager(), 1, {"1: stream"}},
        {"ModLook.dbf", study.mp_structureModuleAssignedManager->getLookupManager(), 1, {"1: analysis year"}},
    };
    for (const Case& c : cases) {
        const auto records = recordsOf(*c.table);
        ASSERT_EQ(records.size(), c.written) << c.oldFile << "\n" << text;
        EXPECT_EQ(records[0].at("ID_PLAN"), std::to_string(plan)) << c.oldFile;
        const std::string old = (oldFolder / c.oldFile).string();
        for (const std::string& entry : c.leftOut) {
            // Splits an entry such as "2: stream" at the colon. The 2 added for the second part
            // steps over the colon and the blank after it.
            const std::string record = entry.substr(0, entry.find(':'));
            const std::string what = entry.substr(entry.find(':') + 2);
            EXPECT_NE(text.find("Lookup record " + record + " of " + old + " left out: its " + what + " has no new id."),
                      std::string::npos)
                << c.oldFile << " " << entry;
        }
        // The loop above shows that the expected lines are there, and this count shows that there
        // are no others for the file.
        EXPECT_EQ(countOf(text, "of " + old + " left out"), c.leftOut.size()) << c.oldFile;
    }
    // The profile set assigned at the stream level takes no reach; the module no stream.
    EXPECT_EQ(recordsOf(*study.mp_theWspAssignedManager->getLookupManager())[0].at("ID_WSP"), "602");
    EXPECT_EQ(recordsOf(*study.mp_structureModuleAssignedManager->getLookupManager())[0].at("ID_YEAR"),
              std::to_string(converter.newYearId(2000)));
}

// Records that cannot be stored must be reported when the new table is closed, because the loss
// would otherwise look like an old file without assignments.
TEST_F(ConversionLookups, OldRecordsWithoutAnOpenNewTableAreAFailureNotASilentLoss)
{
    carryTheOldLists();
    // Function 42 has no pair here, but the line expected below is about the closed table and
    // speaks for the file as a whole.
    ASSERT_TRUE(writeOldTable(oldFolder / "WspLook.dbf", idFields({"ID_PLAN", "ID_YEAR", "ID_STREAM", "ID_WSP"}), {},
                              {ids({{"ID_PLAN", 8}, {"ID_YEAR", 2025}, {"ID_STREAM", 20}, {"ID_WSP", 42}})}));
    // An old file holding only deleted records has nothing to lose.
    ASSERT_TRUE(writeOldTable(oldFolder / "LevLook.dbf", idFields({"ID_PLAN", "ID_YEAR", "ID_LEVEE"}), {},
                              {ids({{"ID_PLAN", 8}, {"ID_YEAR", 2025}, {"ID_LEVEE", 3}}, true)}));
    // Closed only after the old lists were carried and just before the pass, so that the pass
    // meets managers that exist but have no open table.
    ASSERT_EQ(study.mp_theWspAssignedManager->getLookupManager()->close(), 0);
    ASSERT_EQ(study.mp_theLeveeAssignedManager->getLookupManager()->close(), 0);
    runPass();
    const std::string text = traceText();
    EXPECT_NE(text.find("The new table for the records of " + (oldFolder / "WspLook.dbf").string() +
                        " is not open: they cannot be converted."),
              std::string::npos)
        << text;
    // The table for the levees is closed as well, yet no such line may appear, since its old file
    // has no live record to lose.
    EXPECT_EQ(text.find("The new table for the records of " + (oldFolder / "LevLook.dbf").string()), std::string::npos);
}

// One good record for each of seven lookup files, checked from the old field names to the new
// ones. The eighth old file, EconPy.dbf, holds flags instead of function ids and has its own test.
TEST_F(ConversionLookups, EachOldLookupFileReachesItsNewTable)
{
    carryTheOldLists();
    struct Case {
        const char* oldFile;
        const char* functionField;  // of the old file
        int kind;                   // of the function's id list
        DbfFileZbLookupManager* table;
        const char* newFunctionField;
        // These tell which id fields the old file is given and which new fields are compared
        // afterwards.
        bool hasStream, hasReach, hasCategory;
    };
    // The old and the new name of a function field can differ: the rating file has LOOKUP_ID, and
    // its value must arrive in ID_RATING.
    const std::vector<Case> cases = {
        {"EadLook.dbf", "ID_EADRES", UpdateStudyTo_1_7_00::kEad,
         study.mp_theEadResultsAssignedManager->getLookupManager(), "ID_EADRES", true, true, false},
        {"LevLook.dbf", "ID_LEVEE", UpdateStudyTo_1_7_00::kLevee, study.mp_theLeveeAssignedManager->getLookupManager(),
         "ID_LEVEE", true, true, false},
        {"FreqLook.dbf", "ID_PROBFU", UpdateStudyTo_1_7_00::kProbFunc,
         study.mp_theFreqFuncAssignedManager->getLookupManager(), "ID_PROBFU", true, true, false},
        {"RatLook.dbf", "LOOKUP_ID", UpdateStudyTo_1_7_00::kRatingCurve,
         study.mp_theRatingCurveAssignedManager->getLookupManager(), "ID_RATING", true, true, false},
        {"DmgLook.dbf", "ID_STGDAMG", UpdateStudyTo_1_7_00::kAgDamage,
         study.mp_theAggDamageAssignedManager->getLookupManager(), "ID_STGDAMG", true, true, true},
        {"WspLook.dbf", "ID_WSP", UpdateStudyTo_1_7_00::kWsp, study.mp_theWspAssignedManager->getLookupManager(),
         "ID_WSP", true, false, false},
        {"ModLook.dbf", "ID_SGRP", UpdateStudyTo_1_7_00::kStructGroup,
         study.mp_structureModuleAssignedManager->getLookupManager(), "ID_SGRP", false, false, false},
    };
    // New function ids are handed out from 500 on, one for each file that needs a pair. With
    // distinct ids, an assignment that lands in the wrong table does not match the expected value.
    int next = 500;
    std::vector<int> expected;
    for (const Case& c : cases) {
        // Old field names of both layouts: "REACH" and "CATEGORY" here, "ID_STREAM" beside them.
        std::vector<const char*> names = {"PLAN", "YEAR"};
        if (c.hasStream) names.push_back("ID_STREAM");
        if (c.hasReach) names.push_back("REACH");
        if (c.hasCategory) names.push_back("CATEGORY");
        names.push_back(c.functionField);
        std::vector<FIELD4INFO> fields;
        for (const char* name : names) fields.push_back({name, 'N', 10, 0, 0});
        fields.push_back({nullptr, 0, 0, 0, 0});
        const std::map<std::string, int> keys = {{"PLAN", 8}, {"YEAR", 2025}, {"ID_STREAM", 20}, {"REACH", 5},
                                                 {"CATEGORY", 7}};
        OldRecord record;
        for (const char* name : names)
            if (keys.count(name) != 0) record.values[name] = std::to_string(keys.at(name));
        // The old ids are distinct too: the size of the expected list grows by one per file,
        // giving 40 for the first file, 41 for the second, and so on.
        const int oldFunction = 40 + static_cast<int>(expected.size());
        record.values[c.functionField] = std::to_string(oldFunction);
        int newFunction = -1;
        // Modules are the exception, because carryTheOldLists really converted them. Old module 6
        // already has its new id, and a made-up pair would only compete with it.
        if (c.kind == UpdateStudyTo_1_7_00::kStructGroup) {
            record.values[c.functionField] = "6";
            newFunction = converter.newModuleId(6);
        } else {
            newFunction = next++;
            pairFunction(c.kind, oldFunction, newFunction);
        }
        // Added for modules as well, so that expected[i] belongs to cases[i] in the checks after
        // the pass.
        expected.push_back(newFunction);
        ASSERT_TRUE(writeOldTable(oldFolder / c.oldFile, fields, {}, {record})) << c.oldFile;
    }
    runPass();

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const auto records = recordsOf(*c.table);
        ASSERT_EQ(records.size(), 1u) << c.oldFile << "\n" << traceText();
        const auto& r = records[0];
        EXPECT_EQ(r.at("ID_PLAN"), std::to_string(plan)) << c.oldFile;
        EXPECT_EQ(r.at("ID_YEAR"), std::to_string(year)) << c.oldFile;
        if (c.hasStream) {
            EXPECT_EQ(r.at("ID_STREAM"), std::to_string(stream)) << c.oldFile;
        }
        if (c.hasReach) {
            EXPECT_EQ(r.at("ID_IMPAREA"), std::to_string(reach)) << c.oldFile;
        }
        if (c.hasCategory) {
            // The category field has another spelling in the new table than in the old files,
            // where it is CATEGORY here and ID_CATEGOR in the test of the levels.
            EXPECT_EQ(r.at("ID_CATEGRY"), std::to_string(category)) << c.oldFile;
        }
        EXPECT_EQ(r.at(c.newFunctionField), std::to_string(expected[i])) << c.oldFile;
    }
}

// The flags do not follow the rule of the lookup files. A record whose year or reach has no new id
// is still written, with those fields left blank.
TEST_F(ConversionLookups, PlanAndYearFlagsAreCarriedWithTranslatedIds)
{
    carryTheOldLists();
    // The types are mixed on purpose: the year is text and SID_FLOOD is a logical field, and both
    // must end up as numbers in the new record. OLD_NOTE is an extra text field.
    const std::vector<FIELD4INFO> fields = {
        {"PLAN", 'N', 10, 0, 0},     {"YEAR", 'C', 4, 0, 0},      {"REACH", 'N', 10, 0, 0},
        {"USE_SID", 'N', 1, 0, 0},   {"SID_FLOOD", 'L', 1, 0, 0}, {"USE_RISK", 'N', 2, 0, 0},
        {"FL_INUNDAT", 'N', 2, 0, 0}, {"OLD_NOTE", 'C', 20, 0, 0}, {nullptr, 0, 0, 0, 0},
    };
    auto flags = [](const char* planId, const char* yearText, const char* reachId, const char* useSid,
                    const char* flood, const char* risk, const char* inundation, bool deleted = false) {
        OldRecord r;
        r.values = {{"PLAN", planId},       {"YEAR", yearText}, {"REACH", reachId},         {"USE_SID", useSid},
                    {"SID_FLOOD", flood},   {"USE_RISK", risk}, {"FL_INUNDAT", inundation}, {"OLD_NOTE", "x"}};
        r.deleted = deleted;
        return r;
    };
    // The second row is deleted, so the third becomes the second new record. It has a known plan
    // 4, but neither 1999 nor reach 77 was ever paired.
    ASSERT_TRUE(writeOldTable(oldFolder / "EconPy.dbf", fields, {},
                              {flags("8", "2025", "5", "1", "T", "0", "1"),
                               flags("4", "2025", "5", "0", "F", "0", "0", true),
                               flags("4", "1999", "77", "0", "F", "1", "0")}));
    const std::string before = studytest::readAll(oldFolder / "EconPy.dbf");
    runPass();

    EconPyParameters& econPy = *study.getEconCalcParams()->getEconPy();
    const auto records = recordsOf(econPy);
    ASSERT_EQ(records.size(), 2u) << traceText();
    // The first: every id translated, the switches carried (a logical switch as 1).
    EXPECT_EQ(records[0].at("ID_PLAN"), std::to_string(plan));
    EXPECT_EQ(records[0].at("ID_YEAR"), std::to_string(year));
    EXPECT_EQ(records[0].at("ID_IMPAREA"), std::to_string(reach));
    EXPECT_EQ(records[0].at("FL_USR_IA"), "1");
    EXPECT_EQ(records[0].at("FL_REFFLOD"), "1");
    EXPECT_EQ(records[0].at("FL_RISKANL"), "0");
    EXPECT_EQ(records[0].at("FL_INUNDAT"), "1");
    // Started at -1, a value none of the flags has, so an output that readByIds failed to set
    // would show.
    int useReachName = -1, useReferenceFlood = -1, useRisk = -1;
    ASSERT_EQ(econPy.readByIds(plan, year, useReachName, useReferenceFlood, useRisk), 0);
    EXPECT_EQ(useReachName, 1);
    EXPECT_EQ(useReferenceFlood, 1);
    EXPECT_EQ(useRisk, 0);
    // The second: the year 1999 and the reach 77 have no new ids, so their fields stay empty.
    EXPECT_EQ(records[1].at("ID_PLAN"), std::to_string(without));
    EXPECT_EQ(records[1].at("ID_YEAR"), "");
    EXPECT_EQ(records[1].at("ID_IMPAREA"), "");
    // The risk flag of 1 shows that the switches are carried even though two of the record's ids
    // are lost.
    EXPECT_EQ(records[1].at("FL_RISKANL"), "1");

    EXPECT_EQ(studytest::readAll(oldFolder / "EconPy.dbf"), before);
    const std::string text = traceText();
    // The progress lines count from 0, unlike the record numbers of the lookup files. Their total
    // is the number of live records, two of the three rows.
    EXPECT_NE(text.find("Process Record 0 of 2\nProcess Record 1 of 2\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Process Record 2"), std::string::npos);
}

// Seven of the eight files are absent. The pass must still go through the same steps for each, so
// the trace and the status lines have the same shape whether or not a file was found.
TEST_F(ConversionLookups, MissingFilesCarryNothingAndTheTraceHoldsEightBlocksInOrder)
{
    carryTheOldLists();
    // One file of the eight is there, under another spelling.
    ASSERT_TRUE(writeOldTable(oldFolder / "WSPLOOK.DBF", idFields({"PLAN", "YEAR", "STREAM", "ID_WSP"}), {},
                              {ids({{"PLAN", 8}, {"YEAR", 2025}, {"STREAM", 20}, {"ID_WSP", 31}})}));
    // Gives function 31 a new id; without it the one record present would be left out and the
    // count below would be 0.
    pairFunction(UpdateStudyTo_1_7_00::kWsp, 31, 777);
    runPass();

    EXPECT_EQ(recordsOf(*study.mp_theWspAssignedManager->getLookupManager()).size(), 1u) << traceText();
    EXPECT_EQ(recordsOf(*study.mp_theRatingCurveAssignedManager->getLookupManager()).size(), 0u);
    EXPECT_EQ(recordsOf(*study.getEconCalcParams()->getEconPy()).size(), 0u);
    EXPECT_NE(output.find("\nProcess the Lookup Records\n"), std::string::npos) << output;

    const std::string text = traceText();
    // Searching from the pass's own heading keeps the walk below clear of trace text written while
    // the old lists were carried.
    std::size_t at = text.find(std::string(132, '=') + "\nupdateZbLookFiles\n");
    ASSERT_NE(at, std::string::npos) << text;
    const char* const oldNames[] = {"EconPy.dbf", "EadLook.dbf", "LevLook.dbf", "FreqLook.dbf",
                                    "RatLook.dbf", "DmgLook.dbf", "WspLook.dbf", "ModLook.dbf"};
    // The opening lines that the blocks share. They serve as the mark for counting the blocks and
    // for cutting the trace into one part per file.
    const std::string block = std::string(100, '=') + "\nEntering openFilesLookup\npRecNav->reset()\n";
    int blocks = 0;
    for (std::size_t from = 0; (from = text.find(block, from)) != std::string::npos; from += block.size()) ++blocks;
    EXPECT_EQ(blocks, 8);
    // The names are in the order the pass takes the files. As "at" only moves forward, a file
    // traced out of turn fails here.
    for (const char* name : oldNames) {
        at = text.find(block, at);
        ASSERT_NE(at, std::string::npos) << name;
        const std::size_t file = text.find("\tFile: " + (oldFolder / name).string() + "\n", at);
        ASSERT_NE(file, std::string::npos) << name;
        // The file's line must come before the next block starts, otherwise it belongs to a later
        // file. The last block has no successor, so npos counts as the end of the text.
        const std::size_t nextBlock = text.find(block, at + block.size());
        EXPECT_TRUE(nextBlock == std::string::npos || file < nextBlock) << name;
        const std::string part = text.substr(at, nextBlock == std::string::npos ? std::string::npos : nextBlock - at);
        // Checked for absent files as well: having no records shortens the transfer but must not
        // skip a step of the trace.
        for (const char* line : {"getExistingDbfFields\n", "determineParamTypeDesc\n", "setPointersToOld\n",
                                 "Old file is read as it is; deleted records are passed over.\n",
                                 "Prepare to transfer records.\n", "Transfer completed.\n"})
            EXPECT_NE(part.find(line), std::string::npos) << name << ": " << line;
        // Steps past the opening just handled, so the next search cannot find the same block
        // again.
        at += block.size();
    }
    EXPECT_EQ(text.find("pack"), std::string::npos);
    EXPECT_NE(text.find("The old file " + (oldFolder / "RatLook.dbf").string() +
                        " is not there: nothing is carried from it."),
              std::string::npos);
    // The file is there as WSPLOOK.DBF, so it must not be reported as absent under the spelling
    // the pass uses.
    EXPECT_EQ(text.find("The old file " + (oldFolder / "WspLook.dbf").string() + " is not there"), std::string::npos);

    // The status lines: each file announced in its turn, each transfer's end told.
    const std::vector<std::string> messages = host.texts(RecordingHost::Kind::ConversionMessage);
    // The index is kept from one name to the next, so the announcements must come in the order of
    // the files. Other messages in between are skipped.
    std::size_t m = 0;
    for (const char* name : oldNames) {
        while (m < messages.size() && messages[m].rfind(std::string("\nProcess File: ") + name + ".  ", 0) != 0) ++m;
        ASSERT_LT(m, messages.size()) << name;
    }
    // A search backwards from position 0 that returns 0 means the line starts with the text. The
    // end of the transfer is told eight times, so absent files have theirs too.
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const std::string& line) { return line.rfind("Transfer completed.  ", 0) == 0; }),
              8);
}

}  // namespace
