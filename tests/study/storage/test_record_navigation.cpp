// Record navigation: lists in tag order with filters, moves and their codes, saved positions
// down to the unbalanced restore and kept across a scope, and the id-name look-ups of the list
// managers.

#include "DbfFileGeneric.h"
#include "KeptListPosition.h"
#include "RecordNavigatorDataManager.h"
#include "StatusCodes.h"
#include "dbf_table_check.h"
#include "sample_list_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dbftest::SampleReachList;

struct ReachRow {
    int id;
    const char* name;
    int sortOrder;
    int sortClass;
    int streamId;
};

// Sort classes put reach 4 first in the "ID SORT" and "NAME SORT" orders.
const ReachRow kReaches[] = {
    {1, "Upper Muddy", 30, 1, 4},
    {2, "bear run", 10, 1, 2},
    {3, "Lower Muddy", 20, 1, 4},
    {4, "Cedar Fork", 40, 0, 7},
};

class RecordNavigationTest : public dbftest::TableTest {
protected:
    void fill(SampleReachList& list)
    {
        for (const ReachRow& row : kReaches)
            ASSERT_EQ(list.add(row.id, row.name, row.sortOrder, row.sortClass, row.streamId), 0) << row.name;
    }
    static std::vector<int> listedIds(SampleReachList& list)
    {
        std::vector<int> ids;
        list.getListCount();
        for (const ZbObjectDataIndexed& entry : list.getNavigator()->getEntries())
            ids.push_back(entry.getId());
        return ids;
    }
    // The ids met by moving from the first entry to the end of the list.
    static std::vector<int> walkedIds(SampleReachList& list)
    {
        std::vector<int> ids;
        ZbObjectData object;
        int position = 0;
        int recordNo = -1;
        for (int rc = list.first(recordNo); rc == 0; rc = list.next(0, position)) {
            EXPECT_EQ(list.readCurrentObject(object), 0);
            ids.push_back(object.getId());
        }
        return ids;
    }
    static NavigatorFilter streamFilter(SampleReachList& list, int wanted)
    {
        NavigatorFilter filter;
        EXPECT_EQ(filter.setFilteredFieldByDescription(&list, "id stream"), 0);
        filter.setWantedValue(wanted);
        return filter;
    }
};

TEST_F(RecordNavigationTest, AnEmptyTableHasNoFirstEntry)
{
    SampleReachList list(folder.str());
    ASSERT_EQ(list.create(), 0);
    int recordNo = 5;
    EXPECT_EQ(list.getNavigator()->first(recordNo), kStatusNavigationEmpty);
    EXPECT_EQ(recordNo, -1);
    EXPECT_EQ(list.goFirst(), 1);
    EXPECT_EQ(list.goLast(), 1);
    int position = 9;
    EXPECT_EQ(list.next(0, position), kStatusNavigationEmpty);
    EXPECT_EQ(list.previous(0, position), kStatusNavigationEmpty);
    EXPECT_EQ(list.getListCount(), 0);

    RecordNavigatorManager plain;
    plain.setTable(&list);
    recordNo = 5;
    EXPECT_EQ(plain.first(recordNo), 1);
    EXPECT_EQ(recordNo, -1);
    EXPECT_EQ(plain.previous(recordNo), 1);
}

TEST_F(RecordNavigationTest, WalkingTagOrdersWithAndWithoutAFilter)
{
    SampleReachList list(folder.str());
    ASSERT_EQ(list.create(), 0);
    fill(list);
    struct Case {
        int order;
        int streamWanted;  // -1: no filter in use
        std::vector<int> ids;
    };
    const Case cases[] = {
        {DbfFileZbDataManager::kOrderId, -1, {1, 2, 3, 4}},
        {DbfFileZbDataManager::kOrderName, -1, {2, 4, 3, 1}},  // names compared upper-cased
        {DbfFileZbDataManager::kOrderSort, -1, {2, 3, 1, 4}},
        {DbfFileZbDataManager::kOrderIdSort, -1, {4, 1, 2, 3}},
        {DbfFileZbDataManager::kOrderNameSort, -1, {4, 2, 3, 1}},
        {7, -1, {2, 3, 1, 4}},  // any other number is the "SORT" order
        {DbfFileZbDataManager::kOrderId, 4, {1, 3}},
        {DbfFileZbDataManager::kOrderName, 4, {3, 1}},
        {DbfFileZbDataManager::kOrderSort, 4, {3, 1}},
        {DbfFileZbDataManager::kOrderNameSort, 7, {4}},
        {DbfFileZbDataManager::kOrderSort, 9, {}},
        {DbfFileZbDataManager::kOrderSort, 0, {2, 3, 1, 4}},  // a wanted value below 1 lets all pass
    };
    for (const Case& c : cases) {
        RecordNavigatorDataManager* navigator = list.getNavigator();
        if (c.streamWanted < 0) {
            navigator->clearFilters();
        } else {
            navigator->allocateFilters(1);
            ASSERT_EQ(navigator->setFilterCount(1), 0);
            ASSERT_EQ(navigator->setFilter(0, streamFilter(list, c.streamWanted)), 0);
        }
        EXPECT_EQ(list.setOrder(c.order), 0);
        EXPECT_EQ(listedIds(list), c.ids) << "order " << c.order << " stream " << c.streamWanted;
        EXPECT_EQ(walkedIds(list), c.ids) << "order " << c.order << " stream " << c.streamWanted;
    }
}

TEST_F(RecordNavigationTest, ANewFilterValueListsOtherRecords)
{
    SampleReachList list(folder.str());
    ASSERT_EQ(list.create(), 0);
    fill(list);
    RecordNavigatorDataManager* navigator = list.getNavigator();
    navigator->allocateFilters(1);
    EXPECT_EQ(navigator->setFilter(0, streamFilter(list, 4)), kStatusNoSuchRecord);  // no count yet
    EXPECT_EQ(navigator->setFilterCount(2), kStatusInvalidArgument);                  // beyond the room
    ASSERT_EQ(host.count(RecordingHost::Kind::Notice), 1);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice)[0].rfind("Your program has", 0), 0u);
    ASSERT_EQ(navigator->setFilterCount(1), 0);
    ASSERT_EQ(navigator->setFilter(0, streamFilter(list, 4)), 0);
    ASSERT_EQ(list.setOrder(DbfFileZbDataManager::kOrderId), 0);
    EXPECT_EQ(listedIds(list), (std::vector<int>{1, 3}));
    EXPECT_EQ(list.setFilterValue(0, 2), 0);
    EXPECT_EQ(listedIds(list), (std::vector<int>{2}));
    EXPECT_EQ(list.setFilterValue(0, -1), 0);
    EXPECT_EQ(listedIds(list), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(list.setFilterValue(1, 2), kStatusBadIndex);
    EXPECT_EQ(navigator->getFilter(0)->getLastValue(), 7);  // the last record read was reach 4
}

TEST_F(RecordNavigationTest, MovingPastTheEnds)
{
    SampleReachList list(folder.str());
    ASSERT_EQ(list.create(), 0);
    fill(list);
    ASSERT_EQ(list.setOrder(DbfFileZbDataManager::kOrderId), 0);
    int recordNo = -1;
    int position = 0;
    ASSERT_EQ(list.last(recordNo), 0);
    EXPECT_EQ(list.getListPosition(), 4);
    EXPECT_EQ(list.next(0, position), kStatusNavigationAfterLast);
    EXPECT_EQ(position, 4);
    EXPECT_EQ(list.currentRecordNo(), recordNo);  // stays on the last record
    list.setAddAtEnd(1);
    EXPECT_EQ(list.next(0, position), kStatusBlankRecordAdded);
    list.setAddAtEnd(0);

    ASSERT_EQ(list.first(recordNo), 0);
    EXPECT_EQ(list.previous(0, position), 0);  // from the first entry it stays there
    EXPECT_EQ(position, 1);
    EXPECT_EQ(list.next(0, position), 0);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(list.previous(0, position), 0);
    EXPECT_EQ(position, 1);

    // The plain navigator answers 83 past the end and 1 before the start.
    RecordNavigatorManager plain;
    plain.setTable(&list);
    ASSERT_EQ(plain.last(recordNo), 0);
    EXPECT_EQ(plain.next(recordNo), kStatusNavigationAfterLast);
    ASSERT_EQ(plain.first(recordNo), 0);
    EXPECT_EQ(plain.previous(recordNo), 1);
    EXPECT_EQ(plain.next(recordNo), 0);
    EXPECT_EQ(plain.getListPosition(), 2);
}

TEST_F(RecordNavigationTest, GoToRecordKeepsInsideTheTable)
{
    SampleReachList list(folder.str());
    ASSERT_EQ(list.create(), 0);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(list.add(kReaches[i].id, kReaches[i].name, kReaches[i].sortOrder, 1, 1), 0);
    struct Case {
        int asked;
        int engineRecord;
    };
    const Case cases[] = {{-1, 1}, {0, 1}, {2, 2}, {3, 3}, {9, 3}};
    RecordNavigatorManager plain;
    plain.setTable(&list);
    for (const Case& c : cases) {
        plain.goToRecord(c.asked);
        EXPECT_EQ(d4recNo(list.getTable()), c.engineRecord) << c.asked;
        EXPECT_EQ(plain.getCurrentRecord(), c.engineRecord) << c.asked;
    }
    EXPECT_EQ(plain.positionAt(9), 1);  // moved to the bottom, not exactly there
    EXPECT_EQ(plain.positionAt(2), 0);
    EXPECT_EQ(plain.getExactPosition(), 2);
}

TEST_F(RecordNavigationTest, SavedPositionsRestoreDownToTheUnbalancedStack)
{
    SampleReachList list(folder.str());
    ASSERT_EQ(list.create(), 0);
    fill(list);
    RecordNavigatorDataManager* navigator = list.getNavigator();
    ASSERT_EQ(list.setOrder(DbfFileZbDataManager::kOrderSort), 0);
    int position = 0;
    ASSERT_EQ(list.goFirst(), 0);
    ASSERT_EQ(list.next(0, position), 0);  // position 2 in "SORT" order: reach 3
    const int firstRecord = list.currentRecordNo();
    ASSERT_EQ(list.savePosition(), 0);

    ASSERT_EQ(list.setOrder(DbfFileZbDataManager::kOrderName), 0);
    ASSERT_EQ(list.goLast(), 0);  // reach 1
    const int secondRecord = list.currentRecordNo();
    ASSERT_EQ(list.savePosition(), 0);

    ASSERT_EQ(list.setOrder(DbfFileZbDataManager::kOrderId), 0);
    ASSERT_EQ(list.goFirst(), 0);

    struct Step {
        int expectedCode;
        int tagIndex;
        int recordNo;
        int listPosition;
    };
    const Step steps[] = {
        {0, DbfFileZbDataManager::kOrderName, secondRecord, 4},
        {0, DbfFileZbDataManager::kOrderSort, firstRecord, 2},
        {kStatusPositionStackEmpty, DbfFileZbDataManager::kOrderSort, firstRecord, 2},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(list.restorePosition(), step.expectedCode);
        EXPECT_EQ(navigator->getTagIndex(), step.tagIndex);
        EXPECT_EQ(navigator->getCurrentRecord(), step.recordNo);
        EXPECT_EQ(d4recNo(list.getTable()), step.recordNo);
        EXPECT_EQ(list.getListPosition(), step.listPosition);
    }
    EXPECT_EQ(lastStatusCode, kStatusPositionStackEmpty);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice), (std::vector<std::string>{"File may not be correctly indexed"}));

    // The list of the restored order is that order's list, and moves go on from the position.
    EXPECT_EQ(listedIds(list), (std::vector<int>{2, 3, 1, 4}));
    EXPECT_EQ(list.next(0, position), 0);
    EXPECT_EQ(position, 3);

    // The plain navigator rebuilds its list on restore and also ends at 57.
    RecordNavigatorManager plain;
    plain.setTable(&list);
    plain.goToRecord(2);
    EXPECT_EQ(plain.savePosition(), 0);
    EXPECT_EQ(plain.savePosition(), 0);
    EXPECT_EQ(plain.restorePosition(), 0);
    EXPECT_EQ(plain.restorePosition(), 0);
    EXPECT_EQ(plain.getCurrentRecord(), 2);
    EXPECT_EQ(plain.restorePosition(), kStatusPositionStackEmpty);
    EXPECT_EQ(host.count(RecordingHost::Kind::Notice), 2);
}

TEST_F(RecordNavigationTest, KeptPositionsComeBackInnermostFirstWhenTheirKeepersGo)
{
    SampleReachList list(folder.str());
    ASSERT_EQ(list.create(), 0);
    fill(list);
    RecordNavigatorDataManager* navigator = list.getNavigator();
    ASSERT_EQ(list.setOrder(DbfFileZbDataManager::kOrderSort), 0);
    int position = 0;
    ASSERT_EQ(list.goFirst(), 0);
    ASSERT_EQ(list.next(0, position), 0);  // position 2 in "SORT" order: reach 3
    const int sortRecord = list.currentRecordNo();
    {
        const KeptListPosition outer(&list);
        ASSERT_EQ(list.setOrder(DbfFileZbDataManager::kOrderName), 0);
        ASSERT_EQ(list.goLast(), 0);
        const int nameRecord = list.currentRecordNo();
        {
            const KeptListPosition inner(&list);
            ASSERT_EQ(list.setOrder(DbfFileZbDataManager::kOrderId), 0);
            ASSERT_EQ(list.goFirst(), 0);
        }
        EXPECT_EQ(navigator->getTagIndex(), DbfFileZbDataManager::kOrderName);
        EXPECT_EQ(list.currentRecordNo(), nameRecord);
        EXPECT_EQ(list.getListPosition(), 4);
    }
    EXPECT_EQ(navigator->getTagIndex(), DbfFileZbDataManager::kOrderSort);
    EXPECT_EQ(list.currentRecordNo(), sortRecord);
    EXPECT_EQ(list.getListPosition(), 2);
    { const KeptListPosition none(nullptr); }
    // Every save had its restore: no restore met an empty stack.
    EXPECT_EQ(host.count(RecordingHost::Kind::Notice), 0);
}

TEST_F(RecordNavigationTest, ARestoredPositionGivesBackTheRecordOrder)
{
    SampleReachList list(folder.str());
    ASSERT_EQ(list.create(), 0);
    // Records stored out of id and name order.
    for (const ReachRow& row : {kReaches[2], kReaches[0], kReaches[3], kReaches[1]})
        ASSERT_EQ(list.add(row.id, row.name, row.sortOrder, row.sortClass, row.streamId), 0) << row.name;
    RecordNavigatorDataManager* navigator = list.getNavigator();
    d4tagSelect(list.getTable(), nullptr);
    (void)navigator->selectTag(-1);  // -1 leaves record order and answers -1
    navigator->buildList(1);
    ASSERT_EQ(listedIds(list), (std::vector<int>{3, 1, 4, 2}));

    // A walk in name order between a save and a restore (as an import does) leaves the record order.
    ASSERT_EQ(list.savePosition(), 0);
    ASSERT_EQ(list.setOrder(DbfFileZbDataManager::kOrderName), 0);
    EXPECT_EQ(listedIds(list), (std::vector<int>{2, 4, 3, 1}));
    ASSERT_EQ(list.restorePosition(), 0);
    EXPECT_EQ(navigator->getTagIndex(), -1);
    EXPECT_EQ(d4tagSelected(list.getTable()), nullptr);
    EXPECT_EQ(listedIds(list), (std::vector<int>{3, 1, 4, 2}));
    EXPECT_EQ(walkedIds(list), (std::vector<int>{3, 1, 4, 2}));
}

TEST_F(RecordNavigationTest, IdNameLookupsIgnoreCaseAndTrailingBlanks)
{
    SampleReachList list(folder.str());
    ASSERT_EQ(list.create(), 0);
    fill(list);
    struct Case {
        std::string name;
        int id;
    };
    const Case cases[] = {
        {"Lower Muddy", 3},
        {"LOWER MUDDY", 3},
        {"lower muddy      ", 3},
        {"Bear Run", 2},
        {"Lower", -1},
        {std::string(33, 'x'), -1},
        {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.findIdByName(c.name), c.id) << '"' << c.name << '"';

    std::string name;
    EXPECT_EQ(list.findNameById(4, name), 0);
    EXPECT_EQ(name, "Cedar Fork" + std::string(22, ' '));
    EXPECT_EQ(list.findNameById(12, name), kStatusNotFound);
    EXPECT_EQ(name, std::string(32, ' '));

    // The blank new record of a list window answers 0.
    ASSERT_EQ(list.addBlankRecord(), 0);
    EXPECT_EQ(list.findIdByName(" "), 0);
    EXPECT_EQ(list.findIdByName("Cedar Fork"), 4);
}

TEST_F(RecordNavigationTest, EntriesCarryTheColumnsOfTheirRecords)
{
    SampleReachList list(folder.str());
    ASSERT_EQ(list.create(), 0);
    fill(list);
    ASSERT_EQ(list.addBlankRecord(), 0);
    const std::vector<ZbObjectDataIndexed>& entries = list.getRecordList(DbfFileZbDataManager::kOrderId);
    ASSERT_EQ(entries.size(), 5u);
    for (const ZbObjectDataIndexed& entry : entries) {
        ASSERT_EQ(list.positionAt(entry.getRecordNo()), 0);
        ZbObjectData stored;
        ASSERT_EQ(list.readObjectDirect(stored), 0);
        EXPECT_EQ(entry.getId(), stored.getId());
        EXPECT_EQ(entry.getNewRecord(), stored.getNewRecord()) << entry.getId();
        EXPECT_EQ(entry.getSortOrder(), stored.getSortOrder()) << entry.getId();
        EXPECT_EQ(entry.getName(), stored.getName());
    }
    EXPECT_EQ(entries.front().getId(), 0);  // the blank record: id 0, new, sorted last
    EXPECT_EQ(entries.front().getNewRecord(), 1);
    EXPECT_EQ(entries.front().getSortOrder(), DbfFileZbDataManager::kNewRecordSortOrder);
    EXPECT_EQ(entries.front().getListPosition(), 1);
    EXPECT_EQ(entries.back().getListPosition(), 5);
}

} // namespace
