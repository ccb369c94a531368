// List manager: seeks by id and name, ids from the next-id table raised to the table's highest
// id, append and rewrite by name, the blank new record, replace, delete with pack, and the
// invalidation of a whole table.

#include "IdArray.h"
#include "NextIdMgr.h"
#include "StatusCodes.h"
#include "dbf_table_check.h"
#include "sample_list_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dbftest::SampleReach;
using dbftest::SampleReachList;

// Each test gets an empty list table and a next-id table in one temporary folder, joined through
// the Reach counter. Tests that pass -1 as id let the list draw one from there.
class ListManagerTest : public dbftest::TableTest {
protected:
    void SetUp() override
    {
        // The base class comes first because both tables are set up in its folder.
        dbftest::TableTest::SetUp();
        ids.set(folder.str(), "NextId");
        ASSERT_EQ(ids.create(), 0);
        ASSERT_EQ(ids.readRecord(), 0);
        ids.setWriteThrough(1);
        list = std::make_unique<SampleReachList>(folder.str());
        ASSERT_EQ(list->create(), 0);
        // The list keeps working with this ids object, so the object has to stay alive as long as
        // the list does.
        list->setNextIdSource(&ids, NextIdCounter::Reach);
    }
    // The reverse of SetUp: the list goes before the id table it draws from, and the base class
    // comes last.
    void TearDown() override
    {
        list.reset();
        EXPECT_EQ(ids.close(), 0);
        dbftest::TableTest::TearDown();
    }
    // Finding the id also makes its record the current one, and some tests then use
    // currentRecordNo(). A failure is recorded with EXPECT, since a function that returns an
    // object cannot use ASSERT.
    SampleReach read(int id)
    {
        SampleReach reach;
        EXPECT_EQ(list->readObjectById(id, reach), 0) << id;
        return reach;
    }

    NextIdMgr ids;
    // Held by pointer so that TearDown can destroy the list at a chosen moment, before the ids are
    // closed.
    std::unique_ptr<SampleReachList> list;
};

TEST_F(ListManagerTest, SeeksFindExactIdsAndNamesOfAnyCase)
{
    // The ids share digits on purpose: a seek that accepted part of a key could mistake 7 for 17
    // or 70, or find 17 when asked for 1.
    ASSERT_EQ(list->add(7, "Upper Muddy", 7, 1, 4), 0);
    ASSERT_EQ(list->add(17, "Bear Run", 17, 1, 2), 0);
    ASSERT_EQ(list->add(70, "Muddy", 70, 1, 4), 0);
    struct IdCase {
        int id;
        int status;
        int recordNo;
    };
    const IdCase idCases[] = {{7, 0, 1}, {17, 0, 2}, {70, 0, 3}, {1, kStatusNotFound, -1}, {0, kStatusNotFound, -1}};
    for (const IdCase& c : idCases) {
        // The value is preset, so a missing id is expected to leave -1 behind and no record number
        // from an earlier search.
        int recordNo = -1;
        EXPECT_EQ(list->findRecordById(c.id, recordNo), c.status) << c.id;
        EXPECT_EQ(recordNo, c.recordNo) << c.id;
    }
    struct NameCase {
        const char* name;
        int status;
        int id;
    };
    // Case and trailing blanks do not matter, but the whole name has to agree: "Mud" must not find
    // "Muddy", and a longer name must not find its own beginning.
    const NameCase nameCases[] = {
        {"upper muddy", 0, 7}, {"BEAR RUN  ", 0, 17}, {"Muddy", 0, 70}, {"Mud", kStatusNotFound, -1},
        {"Upper Muddy Creek", kStatusNotFound, -1},
    };
    for (const NameCase& c : nameCases) {
        SampleReach reach;
        EXPECT_EQ(list->readObjectByName(c.name, reach), c.status) << c.name;
        EXPECT_EQ(reach.getId(), c.id) << c.name;
    }
    // A successful seek also moves the list to the record, here the second one added.
    EXPECT_EQ(list->seekName("bear run"), 0);
    EXPECT_EQ(list->currentRecordNo(), 2);
}

TEST_F(ListManagerTest, ANewIdWhenTheCounterLagsBehindTheTable)
{
    ASSERT_EQ(list->add(40, "Cedar Fork", 40, 1, 7), 0);
    // The counter stands at 12 while the table already holds id 40. Drawing plainly would give 13
    // and might later run into ids in use, so the counter is first raised to 40 and the new id is
    // 41.
    ids.setNextReachId(12);
    SampleReach reach;
    ASSERT_EQ(reach.setName("Lower Muddy"), 0);
    reach.streamId = 4;
    ASSERT_EQ(list->appendObject(reach), 0);
    EXPECT_EQ(reach.getId(), 41);
    // A sort order that was not set takes the value of the new id.
    EXPECT_EQ(reach.getSortOrder(), 41);
    EXPECT_EQ(ids.getCounter(NextIdCounter::Reach), 41);
    EXPECT_EQ(list->getMaxId(), 41);

    // A counter ahead of the table is used as it is.
    ids.setNextReachId(60);
    SampleReach next;
    ASSERT_EQ(next.setName("Bear Run"), 0);
    ASSERT_EQ(list->appendObject(next), 0);
    // Here 60 is above the table's highest id of 41, so nothing is raised and the next number is
    // 61.
    EXPECT_EQ(next.getId(), 61);
}

TEST_F(ListManagerTest, AFailedAppendGivesItsIdBack)
{
    ASSERT_EQ(list->add(40, "Cedar Fork", 40, 1, 7), 0);
    ids.setNextReachId(12);
    SampleReach unnamed;  // a blank name does not validate
    // The id is drawn before the object is checked: the counter goes from 12 up to the table's 40,
    // then to 41, and back by one after the failure. It ends at 40 and not at the former 12.
    EXPECT_EQ(list->appendObject(unnamed), kStatusRecordIncomplete);
    EXPECT_EQ(lastStatusCode, kStatusRecordIncomplete);
    EXPECT_EQ(ids.getCounter(NextIdCounter::Reach), 40);
    EXPECT_EQ(list->getRecordCount(), 1);
}

TEST_F(ListManagerTest, GivingIdsBackNeverGoesBelowAnIdInUse)
{
    struct Case {
        int counter;
        int release;
        int expected;
    };
    // The table's highest id is 10.
    const Case cases[] = {{12, 5, 10}, {20, 5, 15}, {10, 1, 10}, {12, 2, 10}};
    ASSERT_EQ(list->add(10, "Cedar Fork", 10, 1, 7), 0);
    // The result is the larger of counter minus release and the highest id in the table. For 12
    // and 5 that is 10, since 7 would be too low; for 20 and 5 it is 15.
    for (const Case& c : cases) {
        ids.setNextReachId(c.counter);
        EXPECT_EQ(list->releaseIds(c.release), c.expected) << c.counter << " - " << c.release;
        EXPECT_EQ(ids.getCounter(NextIdCounter::Reach), c.expected);
    }
}

TEST_F(ListManagerTest, GivingIdsBackOnAnEmptyTableLeavesTheCounter)
{
    ids.setNextReachId(12);
    EXPECT_EQ(list->getMaxId(), -1);
    // An empty table reports -1 as its highest id and so gives no lower bound. Subtracting 20 from
    // 12 would make the counter negative, so it is left as it is.
    EXPECT_EQ(list->releaseIds(20), 12);
    EXPECT_EQ(ids.getCounter(NextIdCounter::Reach), 12);
}

TEST_F(ListManagerTest, AnEmptyShortNameIsCutFromTheName)
{
    SampleReach reach;
    ASSERT_EQ(reach.setName("Riverside Park"), 0);
    ASSERT_EQ(list->appendObject(reach), 0);
    // The short name is the first seven characters of the name. It is set in the caller's object
    // as well as in the stored record, so both agree after the append.
    EXPECT_EQ(reach.getShortName(), "Riversi");
    SampleReach stored = read(reach.getId());
    EXPECT_EQ(stored.getShortName(), "Riversi");
    // Append also fills the state columns: the record is up to date, valid and dated, although the
    // object passed in set none of these.
    EXPECT_EQ(stored.getOutOfDate(), 0);
    EXPECT_EQ(stored.getValidity(), 1);
    EXPECT_FALSE(stored.getDate().empty());
}

TEST_F(ListManagerTest, ASecondObjectWithAnExistingNameRewritesTheRecord)
{
    // With -1 the ids come from the counter, so the two records get 1 and 2.
    ASSERT_EQ(list->add(-1, "Upper Muddy", -1, 1, 4, "first"), 0);
    ASSERT_EQ(list->add(-1, "Bear Run", -1, 1, 2), 0);
    const int upperId = list->findIdByName("Upper Muddy");
    ASSERT_EQ(upperId, 1);

    struct Case {
        const char* name;
        const char* description;
        int streamId;
    };
    // The same name as stored, then in capitals, then in small letters with blanks around it. All
    // three must meet the one existing record, so the record count stays at 2.
    const Case cases[] = {{"Upper Muddy", "second", 5}, {"UPPER MUDDY", "third", 6}, {"  upper muddy ", "fourth", 7}};
    for (const Case& c : cases) {
        // Each append starts without an id and takes over that of the record it rewrites.
        SampleReach again;  // a new object: no id of its own
        ASSERT_EQ(again.setName(c.name), 0);
        ASSERT_EQ(again.setDescription(c.description), 0);
        again.streamId = c.streamId;
        ASSERT_EQ(list->appendObject(again), 0) << c.name;
        EXPECT_EQ(list->getRecordCount(), 2) << c.name;
        EXPECT_EQ(again.getId(), upperId) << "the record keeps the id other tables refer to";
        SampleReach stored = read(upperId);
        EXPECT_EQ(stored.getDescription(), c.description);
        EXPECT_EQ(stored.streamId, c.streamId);
    }
    EXPECT_EQ(ids.getCounter(NextIdCounter::Reach), 2);  // the ids drawn were given back
    // The table is closed first, because dbfread opens the file from outside and must find
    // everything written.
    ASSERT_EQ(list->close(), 0);

    std::vector<std::string> rows;
    // Without the Python reader the test ends as skipped, but the checks above have run by then.
    if (!dbfreadRows("ImpArea", rows))
        GTEST_SKIP() << "python3 with dbfread is not available";
    // One row of column names, one row with the number of deleted records, then the two records.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "ID_REACH|NM_REACH|DE_REACH|SN_REACH|ORDR_REACH|SORT_CLASS|NEW_RECORD|DATE|FL_VALID|"
                       "FL_OUTDATD|META_DATA|ID_STREAM");
    EXPECT_EQ(rows[1], "deleted=0");
    // id, name, description, short name, sort order, class, new, (date), valid, out of date,
    // meta data, stream.
    auto withoutDate = [](const std::string& row) {
        // Cuts the row at the bars and drops the cell at index 7, the date, which depends on the
        // day the test runs.
        std::vector<std::string> cells;
        std::size_t start = 0;
        for (std::size_t bar = row.find('|'); bar != std::string::npos; bar = row.find('|', start)) {
            cells.push_back(row.substr(start, bar - start));
            start = bar + 1;
        }
        // No bar follows the last cell, so the loop leaves it over and it is added here.
        cells.push_back(row.substr(start));
        if (cells.size() > 7)
            cells.erase(cells.begin() + 7);
        return cells;
    };
    // The short name comes from the last name written; the record keeps its sort order.
    EXPECT_EQ(withoutDate(rows[2]), (std::vector<std::string>{"1", "'upper muddy'", "'fourth'", "'upper m'", "1", "1",
                                                               "0", "1", "0", "None", "7"}));
    // The other record is unchanged by the three rewrites of its neighbour.
    EXPECT_EQ(withoutDate(rows[3]), (std::vector<std::string>{"2", "'Bear Run'", "''", "'Bear Ru'", "2", "1", "0", "1",
                                                               "0", "None", "2"}));
}

TEST_F(ListManagerTest, TheBlankNewRecordComesOnceAndGoesWithTheNextAppend)
{
    ASSERT_EQ(list->addBlankRecord(), 0);
    ASSERT_EQ(list->getRecordCount(), 1);
    ZbObjectData blank;
    ASSERT_EQ(list->readObjectAt(1, blank), 0);
    // The blank record is recognised by id 0, a name of one blank and the new-record flag, and it
    // has a sort order reserved for it.
    EXPECT_EQ(blank.getId(), 0);
    EXPECT_EQ(blank.getName(), " ");
    EXPECT_EQ(blank.getNewRecord(), 1);
    EXPECT_EQ(blank.getSortOrder(), DbfFileZbDataManager::kNewRecordSortOrder);
    EXPECT_EQ(ids.getCounter(NextIdCounter::Reach), 0);  // the blank record draws no id

    // A second request succeeds without adding anything, so callers need not check first whether a
    // blank record is there.
    EXPECT_EQ(list->addBlankRecord(), 0);
    EXPECT_EQ(list->getRecordCount(), 1);

    // The append removes the blank record, which is why the count stays at 1 while a real record
    // with id 1 appears.
    ASSERT_EQ(list->add(-1, "Cedar Fork", -1, 1, 7), 0);
    EXPECT_EQ(list->getRecordCount(), 1);
    EXPECT_EQ(list->findIdByName("Cedar Fork"), 1);
    EXPECT_EQ(list->findIdByName(" "), -1);

    // Cancelling a new entry deletes the blank record again.
    ASSERT_EQ(list->addBlankRecord(), 0);
    EXPECT_EQ(list->getRecordCount(), 2);
    EXPECT_EQ(list->deleteNewRecord(), 0);
    EXPECT_EQ(list->getRecordCount(), 1);
    // With no blank record left there is nothing to delete, and that is not an error.
    EXPECT_EQ(list->deleteNewRecord(), 0);
}

TEST_F(ListManagerTest, ReplaceRewritesTheRecordOfTheId)
{
    ASSERT_EQ(list->add(-1, "Upper Muddy", -1, 1, 4), 0);
    ASSERT_EQ(list->add(-1, "Bear Run", -1, 1, 2), 0);
    // The read leaves the list on this record; currentRecordNo() in the replace below depends on
    // it.
    SampleReach reach = read(2);
    ASSERT_EQ(reach.setName("Bear Run Creek"), 0);
    ASSERT_EQ(reach.setDescription("renamed"), 0);
    // A negative sort order asks for the default, so the replace sets it to the record's id, 2.
    reach.setSortOrder(-1);
    ASSERT_EQ(list->replaceObjectAt(list->currentRecordNo(), reach), 0);
    EXPECT_EQ(list->getRecordCount(), 2);
    EXPECT_EQ(reach.getSortOrder(), 2);
    EXPECT_EQ(list->findIdByName("Bear Run Creek"), 2);
    EXPECT_EQ(list->findIdByName("Bear Run"), -1);

    // A name another record holds is refused by the unique name tag; nothing changes.
    SampleReach clash = read(2);
    ASSERT_EQ(clash.setName("upper muddy"), 0);
    // Names are compared without case, so "upper muddy" meets record 1. The object with the
    // refused name is no longer what the table holds, so both records are read again.
    EXPECT_EQ(list->replaceObjectAt(list->currentRecordNo(), clash), kStatusFileError);
    EXPECT_EQ(read(2).getName(), "Bear Run Creek");
    EXPECT_EQ(read(1).getName(), "Upper Muddy");
}

TEST_F(ListManagerTest, DeletePacksAndIdsStillFindTheirRecords)
{
    for (const char* name : {"A1", "B2", "C3", "D4"})
        ASSERT_EQ(list->add(-1, name, -1, 1, 1), 0);
    // The delete works on the current record, so the seek decides which one goes.
    ASSERT_EQ(list->seekId(2), 0);
    ASSERT_EQ(list->deleteCurrentRecord(), 0);
    EXPECT_EQ(list->getRecordCount(), 3);  // packed at once
    EXPECT_EQ(list->getListCount(), 3);
    struct Case {
        int id;
        int recordNo;
    };
    // Packing closes the gap: id 3 moves from record 3 to 2 and id 4 from record 4 to 3. Record
    // numbers kept from before a delete are no longer valid, while ids still are.
    const Case cases[] = {{1, 1}, {3, 2}, {4, 3}};
    for (const Case& c : cases) {
        int recordNo = -1;
        EXPECT_EQ(list->findRecordById(c.id, recordNo), 0);
        EXPECT_EQ(recordNo, c.recordNo);
    }
    EXPECT_EQ(list->seekId(2), kStatusNotFound);
    // Record 1 holds id 1, so ids 3 and 4 remain, now as records 1 and 2.
    ASSERT_EQ(list->deleteRecordAt(1), 0);
    std::string name;
    EXPECT_EQ(list->findNameById(3, name), 0);
    // Only the first two characters are compared because the name comes back with the blanks that
    // fill its column.
    EXPECT_EQ(name.substr(0, 2), "C3");
    // A new id continues after the deleted ones.
    ASSERT_EQ(list->add(-1, "E5", -1, 1, 1), 0);
    // The counter still stands at 4 after the deletions, so the new id is 5 and the freed ids 1
    // and 2 are not used again.
    EXPECT_EQ(list->findIdByName("E5"), 5);
    ASSERT_EQ(list->close(), 0);

    std::vector<std::string> rows;
    if (!dbfreadRows("ImpArea", rows))
        GTEST_SKIP() << "python3 with dbfread is not available";
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1], "deleted=0");
    EXPECT_EQ(rows[2].substr(0, 7), "3|'C3'|");
    EXPECT_EQ(rows[3].substr(0, 7), "4|'D4'|");
    EXPECT_EQ(rows[4].substr(0, 7), "5|'E5'|");
}

TEST_F(ListManagerTest, OrdersByNumberAndDescription)
{
    struct Case {
        int order;
        int tagIndex;
    };
    // Orders 0 to 5 choose the tag of the same index. Numbers outside the known orders, here 7 and
    // -1, fall back to tag 3 and still report success.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {7, 3}, {-1, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(list->setOrder(c.order), 0);
        EXPECT_EQ(list->getNavigator()->getTagIndex(), c.tagIndex) << c.order;
    }
    EXPECT_EQ(list->setOrderByDescription("name sort"), 0);
    EXPECT_EQ(list->getNavigator()->getTagIndex(), 5);
    // Unlike an unknown number, an unknown description is an error.
    EXPECT_EQ(list->setOrderByDescription("no such order"), kStatusBadIndex);
    EXPECT_EQ(list->selectNavigatorTag("id sort"), 0);
    EXPECT_EQ(list->getNavigator()->getTagIndex(), 4);
}

TEST_F(ListManagerTest, InvalidateAllMarksEveryRecordNotValid)
{
    for (const char* name : {"A1", "B2", "C3"})
        ASSERT_EQ(list->add(-1, name, -1, 1, 1), 0);
    ASSERT_EQ(list->invalidateAll(), 0);
    // The records stay in the table and can still be found by id; only their validity changes from
    // 1 to 0.
    for (int id = 1; id <= 3; ++id)
        EXPECT_EQ(read(id).getValidity(), 0) << id;
}

// A list table without a validity column.
const DbfFieldDefinition kPlainFields[] = {
    {"ID_ITEM", 'N', 10, 0, 0, "ID", 0},
    {"NM_ITEM", 'C', 32, 0, 0, "NAME", 0},
    {"", 0, 0, 0, 0, nullptr, 0},
};
// UPPER in the name key lets the test below find "Only" when it asks for "ONLY". The filter keeps
// deleted records out of both tags.
const DbfTagDefinition kPlainTags[] = {
    {"ID_TAG", "STR(ID_ITEM,10,0)", ".NOT. DELETED()", 20, 0, "ID"},
    {"NAME_TAG", "UPPER(NM_ITEM)", ".NOT. DELETED()", 20, 0, "NAME"},
};

class PlainList : public DbfFileZbDataManager {
public:
    // The structure has to be defined before the fields are bound. The calls name their class
    // because virtual calls made in a constructor would not reach a derived class anyway.
    explicit PlainList(const std::string& folder)
    {
        set(folder, "Items");
        PlainList::defineStructure();
        DbfFileZbDataManager::bindFields();
    }
    void defineStructure() override
    {
        // The count of 3 includes the closing entry with the empty name. The tag array has no such
        // entry, so its count is just the two tags.
        defineFields(3, kPlainFields);
        defineTags(2, kPlainTags);
    }
};

TEST_F(ListManagerTest, AListWithoutValidityCannotBeInvalidated)
{
    PlainList items(folder.str());
    ASSERT_EQ(items.create(), 0);
    ZbObjectData item;
    ASSERT_EQ(item.setName("Only"), 0);
    // No id source has been set for this list, so the new id is found from the table alone.
    ASSERT_EQ(items.appendObject(item), 0);
    EXPECT_EQ(item.getId(), 1);  // no counter: the table's highest id decides
    // Without a validity column there is nothing to mark, so the call fails and the record stays
    // as it was.
    EXPECT_EQ(items.invalidateAll(), kStatusFileError);
    EXPECT_EQ(items.getRecordCount(), 1);
    ZbObjectData readBack;
    EXPECT_EQ(items.readObjectByName("ONLY", readBack), 0);
    EXPECT_EQ(readBack.getId(), 1);
    ASSERT_EQ(items.close(), 0);

    std::vector<std::string> rows;
    if (!dbfreadRows("Items", rows))
        GTEST_SKIP() << "python3 with dbfread is not available";
    EXPECT_EQ(rows, (std::vector<std::string>{"ID_ITEM|NM_ITEM", "deleted=0", "1|'Only'"}));
}

} // namespace

namespace {

// A table opened from its own fields, as the database checks open older tables.
TEST_F(ListManagerTest, ATableDescribedFromItsOwnFields)
{
    for (const char* name : {"A1", "B2", "C3"})
        ASSERT_EQ(list->add(-1, name, -1, 1, 1), 0);
    ASSERT_EQ(list->addBlankRecord(), 0);
    ASSERT_EQ(list->close(), 0);
    // Creating and filling the table may have written lines already. After clearing, index 0 is
    // the first line of the description tested here.
    links.lines.clear();

    DbfFileZbDataManager old;
    old.set(folder.str(), "IMPAREA");
    // The fields are taken from the table itself, without any definition given by the program.
    // Names and types are known then, but the descriptions read UNKNOWN until they are filled in
    // below.
    const FIELD4INFO* described = old.openAndDescribe();
    ASSERT_NE(described, nullptr);
    EXPECT_EQ(old.getNumTableFields(), 12);
    EXPECT_EQ(old.getField(1)->getDescription().substr(0, 7), "UNKNOWN");
    ASSERT_GE(links.lines.size(), 8u);
    EXPECT_EQ(links.lines[0], "DAta File: \t" + old.getPath() + "\n");
    // Three named records and the blank one make four.
    EXPECT_EQ(links.lines[2], "Number of Records: \t      4 \n");
    EXPECT_EQ(links.lines[4], "Number of Fields: \t     12 \n");
    EXPECT_EQ(links.lines[6], "Field\tName\tType\tLen\tDec \n");

    ASSERT_NE(old.loadTagsFromIndex(), nullptr);
    EXPECT_EQ(old.getNumTags(), 7);  // six tags and the closing entry
    // The known definitions supply the descriptions missing so far; the searches by description
    // further down depend on this step. The 13 counts the twelve fields and the closing entry.
    old.describeUnknownFields(13, dbftest::kReachFields);
    old.describeUnknownTags(7, dbftest::kReachTags);
    old.bindFields();
    old.bindExtraFields();
    EXPECT_EQ(old.findFieldByDescription("name"), 1);
    // The position counts from zero, so 11 is the last of the twelve columns.
    EXPECT_EQ(old.findFieldByDescription("id stream"), 11);
    EXPECT_EQ(old.findTagByDescription("name sort"), 5);

    IdArray oldIds;
    // Room for two ids only, although four will come: the array has to grow while it is being
    // filled.
    oldIds.allocate(2);
    EXPECT_EQ(old.fillIdArray('O', oldIds), 4);
    EXPECT_EQ(oldIds.getOldId(0), 0);  // the blank record sorts first by id
    EXPECT_EQ(oldIds.getOldId(3), 3);
    EXPECT_EQ(oldIds.getLargestOldId(), 3);

    // The blank record goes in two steps, the purge and then the pack. The count is checked after
    // both and falls from 4 to 3.
    old.purgeUnnamedRecords();
    ASSERT_EQ(old.pack(), 0);
    EXPECT_EQ(old.getRecordCount(), 3);
    EXPECT_EQ(old.findIdByName("B2"), 2);
    EXPECT_EQ(old.findIdByName(" "), -1);
    ASSERT_EQ(old.close(), 0);
}

} // namespace

namespace {

TEST_F(ListManagerTest, SelectedIdAndPositionByName)
{
    for (const char* name : {"Upper Muddy", "Bear Run", "Cedar Fork"})
        ASSERT_EQ(list->add(-1, name, -1, 1, 1), 0);
    // Positions are counted along the chosen order, so it has to be set before the search.
    ASSERT_EQ(list->setOrder(DbfFileZbDataManager::kOrderName), 0);
    struct Case {
        const char* name;
        int position;
    };
    // Sorted by name, "Bear Run" comes first at position 0 although it is the second record. Case
    // and trailing blanks are ignored, and the mere beginning of a name gives -1.
    const Case cases[] = {{"bear run", 0}, {"CEDAR FORK  ", 1}, {"Upper Muddy", 2}, {"Upper", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(list->findPositionByName(c.name), c.position) << c.name;

    EXPECT_EQ(list->setSelectedId(3), 3);
    // The selected name comes with its padding: 10 characters and 22 blanks fill the 32 of the
    // name column.
    EXPECT_EQ(list->getSelectedName(), "Cedar Fork" + std::string(22, ' '));
    // Id 0 clears the selection. The call returns the 0 it was given, but afterwards the selected
    // id reads as -1 and the name is empty.
    EXPECT_EQ(list->setSelectedId(0), 0);
    EXPECT_EQ(list->getSelectedName(), "");
    EXPECT_EQ(list->getSelectedId(), -1);

    // The key read takes the record's id and new-record flag into an object that holds its
    // name; an object without a name does not validate.
    ZbObjectData key;
    ASSERT_EQ(key.setName("Bear Run"), 0);
    ASSERT_EQ(list->readKeyAt(2, key), 0);
    EXPECT_EQ(key.getId(), 2);
    EXPECT_EQ(key.getNewRecord(), 0);
    ZbObjectData unnamed;
    EXPECT_EQ(list->readKeyAt(2, unnamed), kStatusRecordIncomplete);
    // The id is taken from the record before the check fails, so after an error status the object
    // is already changed.
    EXPECT_EQ(unnamed.getId(), 2);
}

} // namespace
