// Id renumbering lists: an old-layout table carried into a list table of the current layout,
// with old ids paired to new ids, records of one name merged, deleted old records passed over,
// old fields named by their old names, and the year table's ids from the year counter.

#include "FileOutStream.h"
#include "IdList.h"
#include "NextIdMgr.h"
#include "StatusCodes.h"
#include "TextUtil.h"
#include "dbf_table_check.h"
#include "sample_list_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using dbftest::SampleReach;
using dbftest::SampleReachList;

// One record of an old table: field name -> value as text (numbers as their text), a raw memo
// as bytes; deleted records are marked after they are written.
struct OldRecord {
    // A field not named here stays blank in the written record, and a name that the table lacks
    // makes writeOldTable return false.
    std::map<std::string, std::string> values;
    bool deleted = false;
};

// Writes an old-layout table with the engine, the way the older version laid its tables out.
bool writeOldTable(CODE4* code, const std::string& path, const std::vector<FIELD4INFO>& fields,
                   const std::vector<TAG4INFO>& tags, const std::vector<OldRecord>& records)
{
    // The engine is given no counts, so both arrays must end with an entry whose name is null. An
    // empty tag list goes in as a null pointer, which makes a table without an index.
    DATA4* d = d4create(code, path.c_str(), fields.data(), tags.empty() ? nullptr : tags.data());
    if (d == nullptr)
        return false;
    for (const OldRecord& record : records) {
        if (d4appendStart(d, 0) != 0)
            return false;
        // The buffer is blanked first so that fields the record does not name hold blanks.
        EXPECT_EQ(d4blank(d), 0);
        for (const auto& [name, value] : record.values) {
            FIELD4* f = d4field(d, name.c_str());
            if (f == nullptr)
                return false;
            // Memo values go in with their length because raw doubles contain zero bytes, where
            // f4assign, which takes a C string, would stop.
            if (f4type(f) == 'M')
                EXPECT_EQ(f4memoAssignN(f, value.data(), static_cast<unsigned>(value.size())), 0);
            else
                EXPECT_EQ(f4assign(f, value.c_str()), 0);
        }
        if (d4append(d) != 0)
            return false;
        // d4delete flags the record just appended and leaves it in the file, so it still counts as
        // one of the table's records.
        if (record.deleted)
            d4delete(d);
    }
    return d4close(d) == 0;
}

std::string rawDoubles(const std::vector<double>& values)
{
    // The doubles are laid end to end with no count or separator, so three values make 24 bytes.
    std::string bytes(values.size() * sizeof(double), '\0');
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

std::string readText(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty string, so the text searches of the tests fail
    // instead of throwing.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The order matters: a test reaches ZB_NAME as field 1.
const std::vector<FIELD4INFO> kOldPlanFields = {
    {"ZB_ID", 'N', 10, 0, 0},
    {"ZB_NAME", 'C', 32, 0, 0},
    {"ZB_DESC", 'C', 64, 0, 0},
    {"PL_SPARE", 'N', 10, 0, 0},  // a field of no list: not carried
    {nullptr, 0, 0, 0, 0},
};
// The closing entry counts as a tag once the table is opened, which is why a test expects three
// tags for these two.
const std::vector<TAG4INFO> kOldPlanTags = {
    {"ID_TAG", "STR(ZB_ID,10,0)", "", 0, 0},
    {"NAME_TAG", "UPPER(ZB_NAME)", "", 0, 0},
    {nullptr, nullptr, nullptr, 0, 0},
};

OldRecord plan(int id, const char* name, const char* description, bool deleted = false)
{
    OldRecord r;
    // PL_SPARE gets a value in every record so that the field without a counterpart is not simply
    // blank.
    r.values = {{"ZB_ID", std::to_string(id)}, {"ZB_NAME", name}, {"ZB_DESC", description}, {"PL_SPARE", "77"}};
    r.deleted = deleted;
    return r;
}

class IdListTest : public dbftest::TableTest {
protected:
    void SetUp() override
    {
        dbftest::TableTest::SetUp();
        ids.set(folder.str(), "NextId");
        ASSERT_EQ(ids.create(), 0);
        ASSERT_EQ(ids.readRecord(), 0);
        ids.setWriteThrough(1);
        target = std::make_unique<SampleReachList>(folder.str());
        ASSERT_EQ(target->create(), 0);
        // The list draws its ids through this pointer, so ids must be created and read by now, and
        // TearDown lets go of the list before it closes ids.
        target->setNextIdSource(&ids, NextIdCounter::Reach);
        // The old tables get a folder of their own, so an old file cannot collide with a new table
        // of the same name. The engine does not create folders.
        std::filesystem::create_directories(folder.path() / "old");
        trace.setDirectory(folder.str());
        trace.setFileName("Zeb_TraceConversion.txt");
        trace.buildPath();
        ASSERT_TRUE(trace.open());
    }
    void TearDown() override
    {
        trace.close();
        target.reset();
        EXPECT_EQ(ids.close(), 0);
        dbftest::TableTest::TearDown();
    }
    std::string oldPath(const char* name) const { return (folder.path() / "old" / name).string(); }

    // Runs the steps of one old table as the conversion does.
    void carry(IdList& list, const std::string& path)
    {
        // Target, name rule, trace and path are all set before the file is opened. Fields and tags
        // are described before they are matched, because matching looks for descriptions.
        list.setTarget(target.get());
        list.setShortNameRule(IdList::kReachNames);
        list.setConversionTrace(&trace);
        list.setPath(path);
        if (list.openOldFile() == 1) {
            list.describeOldFields();
            list.describeOldTags();
            list.buildListIdOld();
            list.matchOldFields();
        }
        // This runs even when no old file was opened: the trace must still get its line with a
        // count of 0.
        list.transferRecordsZbData(trace);
        // The tests read the trace file while this stream is still open, so the text must have
        // reached the disk.
        trace.flush();
    }
    SampleReach read(int id)
    {
        // A failed read is reported with its id and gives back the reach as constructed, so the
        // test carries on to its next checks.
        SampleReach reach;
        EXPECT_EQ(target->readObjectById(id, reach), 0) << id;
        return reach;
    }

    // Declared before target, which points to it: members are destroyed in reverse order, so the
    // counters outlive the list.
    NextIdMgr ids;
    std::unique_ptr<SampleReachList> target;
    FileOutStream trace;
};

TEST_F(IdListTest, RecordsCarryNewIdsAndMergeByNameWhileDeletedOnesStayBehind)
{
    const std::string path = oldPath("Plan.dbf");
    // The file order is 9, 5, 7, 12, so the positions 5, 9, 12 checked below can come only from
    // ordering by old id.
    ASSERT_TRUE(writeOldTable(&code, path, kOldPlanFields, kOldPlanTags,
                              {plan(9, "Beta", "second"), plan(5, "Alpha", "first"),
                               plan(7, "Gamma", "gone", true), plan(12, "Alpha", "again")}));
    IdList list;
    carry(list, path);

    // Positions follow the old ids; the deleted record has none.
    const IdArray& pairs = list.getIdArray();
    ASSERT_EQ(pairs.getUsedCount(), 3);
    EXPECT_EQ(pairs.getOldId(0), 5);
    EXPECT_EQ(pairs.getOldId(1), 9);
    EXPECT_EQ(pairs.getOldId(2), 12);
    const int alpha = list.newIdOf(5);
    const int beta = list.newIdOf(9);
    EXPECT_GT(alpha, 0);
    EXPECT_GT(beta, 0);
    EXPECT_NE(alpha, beta);
    EXPECT_EQ(list.newIdOf(12), alpha);  // the second "Alpha" merged into the first
    // A deleted record's id and an id that never existed give the same answer, -1.
    EXPECT_EQ(list.newIdOf(7), -1);
    EXPECT_EQ(list.newIdOf(1000), -1);
    EXPECT_EQ(list.oldIdOf(beta), 9);
    EXPECT_EQ(list.oldIdOf(alpha), 5);  // the first position that holds it
    // The merged record counts as written too: three records are written, though the new table
    // ends up with two.
    EXPECT_EQ(list.getWrittenCount(), 3);

    // Two records in the new table: the merged one holds the later record's values.
    EXPECT_EQ(target->getRecordCount(), 2);
    SampleReach a = read(alpha);
    EXPECT_EQ(a.getTrimmedName(), "Alpha");
    EXPECT_EQ(a.getDescription(), "again");
    // The old table has neither a sort order nor a short name. The new id serves as the sort
    // order, and the short name is made from the name.
    EXPECT_EQ(a.getSortOrder(), alpha);
    EXPECT_EQ(a.getNewRecord(), 0);
    SampleReach b = read(beta);
    EXPECT_EQ(b.getDescription(), "second");
    EXPECT_EQ(b.getShortName(), "Beta");
    // Finding the text at position 0 makes this a prefix test; what follows " on " is left open.
    EXPECT_EQ(b.getMetaData().rfind("Database Conversion from file: " + path + " on ", 0), 0u) << b.getMetaData();

    // The old table is read, never rewritten: the deleted record is still in its file.
    DATA4* old = d4open(&code, path.c_str());
    ASSERT_NE(old, nullptr);
    // The engine's count includes records flagged as deleted: three live ones and old id 7.
    EXPECT_EQ(d4recCountDo(old), 4);
    ASSERT_EQ(d4close(old), 0);

    const std::string text = readText(folder.path() / "Zeb_TraceConversion.txt");
    // Room is made for all four records of the file, the deleted one included, while only
    // positions 0 to 2 are processed.
    EXPECT_NE(text.find("Reallocate for the number of records: 4\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Build the list from IdList::buildListIdOld.\n"), std::string::npos);
    EXPECT_NE(text.find("Process Record 0\nProcess Record 1\nProcess Record 2\n"), std::string::npos);
    EXPECT_EQ(text.find("Process Record 3"), std::string::npos);
    EXPECT_NE(text.find("Record 2 (old id 12) \"Alpha\" merged into the record of id " + std::to_string(alpha) +
                        " of the same name."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nNumber of Records Written to Database: 3\n"), std::string::npos);
}

TEST_F(IdListTest, OldFieldsAreNamedByTheirOldNamesInAnyCase)
{
    const std::string path = oldPath("Stream.dbf");
    ASSERT_TRUE(writeOldTable(&code, path, kOldPlanFields, kOldPlanTags, {plan(3, "Muddy", "creek")}));
    IdList list;
    list.setPath(path);
    ASSERT_EQ(list.openOldFile(), 1);
    ASSERT_EQ(list.getNumTags(), 3);  // two tags and the closing entry
    // Until describeOldFields has run, each named field carries the blank-padded description
    // UNKNOWN. Entries without a name are passed over.
    for (const DbfFieldValue& f : list.getFields())
        if (!f.getName().empty()) {
            EXPECT_EQ(trimmedBlanks(f.getDescription()), "UNKNOWN") << f.getName();
        }
    // The engine keeps names in upper case; a name as another writer stored it compares the same.
    list.getField(1)->setName("Zb_Name");
    list.describeOldFields();
    list.describeOldTags();
    EXPECT_GE(list.findFieldByDescription("ID"), 0);
    const int name = list.findFieldByDescription("NAME");
    ASSERT_GE(name, 0);
    EXPECT_EQ(name, 1);
    EXPECT_GE(list.findFieldByDescription("DESC"), 0);
    EXPECT_EQ(list.findFieldByDescription("PL_SPARE"), -1);
    EXPECT_GE(list.findTagByDescription("ID"), 0);
    EXPECT_GE(list.findTagByDescription("NAME"), 0);

    list.setTarget(target.get());
    // The result is the number of target fields gone through, not of matches: "ID STREAM" has no
    // old field and is still counted, with -1 as its partner.
    EXPECT_EQ(list.matchOldFields(), target->getNumFields());
    EXPECT_EQ(list.getOldFieldOf(target->findFieldByDescription("NAME")), name);
    EXPECT_EQ(list.getOldFieldOf(target->findFieldByDescription("ID STREAM")), -1);
    ASSERT_EQ(list.close(), 0);
}

TEST_F(IdListTest, AnOldTableWithoutRecordsOrWithoutAFileCarriesNothing)
{
    const std::string empty = oldPath("Plan.dbf");
    ASSERT_TRUE(writeOldTable(&code, empty, kOldPlanFields, kOldPlanTags, {}));
    IdList list;
    carry(list, empty);
    EXPECT_EQ(list.getIdArray().getUsedCount(), 0);
    EXPECT_EQ(list.getWrittenCount(), 0);

    IdList missing;
    missing.setPath(oldPath("Nothere.dbf"));
    // A missing file gives 0 here, not an error, and carry relies on that to skip the describing
    // steps.
    EXPECT_EQ(missing.openOldFile(), 0);
    carry(missing, oldPath("Nothere.dbf"));
    EXPECT_EQ(missing.getIdArray().getUsedCount(), 0);
    EXPECT_EQ(target->getRecordCount(), 0);

    const std::string text = readText(folder.path() / "Zeb_TraceConversion.txt");
    EXPECT_NE(text.find("Reallocate for the number of records: 0\n"), std::string::npos) << text;
    std::size_t first = text.find("\nNumber of Records Written to Database: 0\n");
    ASSERT_NE(first, std::string::npos) << text;
    // The search restarts one character after the first hit, so one line cannot pass for both
    // runs.
    EXPECT_NE(text.find("\nNumber of Records Written to Database: 0\n", first + 1), std::string::npos) << text;
}

TEST_F(IdListTest, ManyRecordsGrowTheIdArray)
{
    std::vector<OldRecord> records;
    // Old ids run down from 999 to 870 while the file order runs up, so the array must both grow
    // and reorder. The names all differ, so nothing merges.
    for (int i = 1; i <= 130; ++i)
        records.push_back(plan(1000 - i, ("Reach " + std::to_string(i)).c_str(), ""));
    const std::string path = oldPath("Plan.dbf");
    ASSERT_TRUE(writeOldTable(&code, path, kOldPlanFields, kOldPlanTags, records));
    IdList list;
    carry(list, path);
    EXPECT_EQ(list.getIdArray().getUsedCount(), 130);
    EXPECT_EQ(list.getIdArray().getLargestOldId(), 999);
    EXPECT_EQ(target->getRecordCount(), 130);
    for (int i = 1; i <= 130; ++i) {
        const int id = list.newIdOf(1000 - i);
        ASSERT_GT(id, 0) << i;
        // The name ties each new id to its own old record: old id 870 must lead to "Reach 130".
        EXPECT_EQ(read(id).getTrimmedName(), "Reach " + std::to_string(i));
    }
}

TEST_F(IdListTest, MemoLengthIsCheckedBeforeRawValuesAreCopied)
{
    const std::string path = oldPath("Arrays.dbf");
    const std::vector<FIELD4INFO> fields = {{"ZB_ID", 'N', 10, 0, 0}, {"VALUES", 'M', 10, 0, 0}, {nullptr, 0, 0, 0, 0}};
    OldRecord r;
    r.values = {{"ZB_ID", "1"}, {"VALUES", rawDoubles({1.0, 2.0, 3.0})}};
    ASSERT_TRUE(writeOldTable(&code, path, fields, {}, {r}));
    IdList list;
    list.setPath(path);
    ASSERT_EQ(list.openOldFile(), 1);
    ASSERT_EQ(list.goFirst(), 0);
    const DbfFieldValue& memo = *list.getField(1);
    // The memo holds 24 bytes: three doubles fit exactly, four would need 32 and are refused, and
    // a count of 0 fits whatever the length.
    EXPECT_EQ(IdList::checkMemoLength(memo, 3), 0);
    EXPECT_EQ(IdList::checkMemoLength(memo, 4), kStatusCopyTooLong);
    EXPECT_EQ(IdList::checkMemoLength(memo, 0), 0);
    ASSERT_EQ(list.close(), 0);
}

TEST_F(IdListTest, TheYearPortDrawsIdsFromTheYearCounter)
{
    YearPort_6_0 port;
    port.setNextIdSource(&ids, NextIdCounter::Year);
    const int reaches = ids.getCounter(NextIdCounter::Reach);
    // The value set goes straight into the shared year counter, and the next id is one higher: 40
    // gives 41. The reach counter must not move.
    port.setNextId(40);
    EXPECT_EQ(ids.getCounter(NextIdCounter::Year), 40);
    EXPECT_EQ(port.newId(), 41);
    EXPECT_EQ(ids.getCounter(NextIdCounter::Reach), reaches);
    ZbObjectData object;
    // No table has been opened for the port, and reading an object from its fields still returns
    // 0.
    EXPECT_EQ(port.readObjectFromFields(object), 0);
}

}  // namespace
