// Next ids: one counter per kind of study object in NextId.dbf, handed out by pre-increment and
// written through at once; the one record is added when missing and replaced afterwards.

#include "NextIdMgr.h"
#include "StatusCodes.h"
#include "dbf_table_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises NextIdMgr on a real table in a test folder: counters are set, advanced, given back and
// read again, first through the manager and then, where the external reader can run, from the
// bytes on disk. A manager is pointed at the folder and table name, created or opened, and then
// read. Write-through must be switched on before a change reaches the table. One list of member
// pointers drives the same steps over the named counters, while the general counter is handled
// apart.
class NextIdTest : public dbftest::TableTest {
protected:
    // A NextId table in the test folder, created empty.
    void createTable(NextIdMgr& ids)
    {
        // set() gives the folder and table name, so it has to come before create().
        ids.set(folder.str(), "NextId");
        ASSERT_EQ(ids.create(), 0);
    }
    std::vector<std::string> rowsOnDisk()
    {
        std::vector<std::string> rows;
        if (!dbfreadRows("NextId", rows))
            return {};
        return rows;
    }
};

// Member pointers let one loop drive the separately named methods of a kind, called as
// (ids.*c.next)().
struct CounterCase {
    const char* field;
    int (NextIdMgr::*next)();
    int (NextIdMgr::*set)(int);
    int (NextIdMgr::*release)(int);
};

// The order is a contract: row i belongs to the counter with enum value i + 1, because General
// holds value 0 and has no row here. Row 0 is the plan counter, value 1. A row moved out of place
// breaks the tests that index this array.
const CounterCase kCounters[] = {
    {"NXIDPLAN", &NextIdMgr::nextPlanId, &NextIdMgr::setNextPlanId, &NextIdMgr::releasePlanIds},
    {"NXIDYEAR", &NextIdMgr::nextYearId, &NextIdMgr::setNextYearId, &NextIdMgr::releaseYearIds},
    {"NXIDSTREAM", &NextIdMgr::nextStreamId, &NextIdMgr::setNextStreamId, &NextIdMgr::releaseStreamIds},
    {"NXIDREACH", &NextIdMgr::nextReachId, &NextIdMgr::setNextReachId, &NextIdMgr::releaseReachIds},
    {"NXIDDMGCAT", &NextIdMgr::nextCategoryId, &NextIdMgr::setNextCategoryId, &NextIdMgr::releaseCategoryIds},
    {"NXIDOCCTYP", &NextIdMgr::nextOccTypeId, &NextIdMgr::setNextOccTypeId, &NextIdMgr::releaseOccTypeIds},
    {"NXIDMODULE", &NextIdMgr::nextModuleId, &NextIdMgr::setNextModuleId, &NextIdMgr::releaseModuleIds},
    {"NXIDSTRUCT", &NextIdMgr::nextStructureId, &NextIdMgr::setNextStructureId, &NextIdMgr::releaseStructureIds},
    {"NXIDWSPDAT", &NextIdMgr::nextWspId, &NextIdMgr::setNextWspId, &NextIdMgr::releaseWspIds},
    {"NXIDFRQDAT", &NextIdMgr::nextFreqFuncId, &NextIdMgr::setNextFreqFuncId, &NextIdMgr::releaseFreqFuncIds},
    {"NXIDRATDAT", &NextIdMgr::nextRateFuncId, &NextIdMgr::setNextRateFuncId, &NextIdMgr::releaseRateFuncIds},
    {"NXIDLEVDAT", &NextIdMgr::nextLeveeId, &NextIdMgr::setNextLeveeId, &NextIdMgr::releaseLeveeIds},
    {"NXIDADFDAT", &NextIdMgr::nextAggDmgFuncId, &NextIdMgr::setNextAggDmgFuncId, &NextIdMgr::releaseAggDmgFuncIds},
    {"NXIDEADDAT", &NextIdMgr::nextEadId, &NextIdMgr::setNextEadId, &NextIdMgr::releaseEadIds},
};

TEST_F(NextIdTest, FifteenCountersFoundByDescription)
{
    NextIdMgr ids;
    EXPECT_EQ(ids.getNumFields(), 16);
    EXPECT_EQ(ids.getNumTags(), 0);  // no tags
    // 13 is the position of NXIDADFDAT when STY_NEXTID is counted as 0, the same column order as
    // in the header row read from disk further down.
    EXPECT_EQ(ids.findFieldByDescription("id next agg dmg func"), 13);
    // Before any read the counters hold -1, which differs from the 0 that an empty table gives.
    for (int i = 0; i < NextIdMgr::kCounterCount; ++i)
        EXPECT_EQ(ids.getCounter(static_cast<NextIdCounter>(i)), -1);
}

TEST_F(NextIdTest, CountersReadAsZeroHandOutOneFirst)
{
    {
        NextIdMgr ids;
        createTable(ids);
        ids.setWriteThrough(1);
        // With write-through on, these zeros are stored, so the second manager below finds a
        // record with real zeros instead of an empty table.
        for (int i = 0; i < NextIdMgr::kCounterCount; ++i)
            ids.setCounter(static_cast<NextIdCounter>(i), 0);
        ASSERT_EQ(ids.close(), 0);
    }
    NextIdMgr ids;
    ids.set(folder.str(), "NextId");
    ASSERT_EQ(ids.open(), 0);
    ASSERT_EQ(ids.readRecord(), 0);
    for (const CounterCase& c : kCounters)
        EXPECT_EQ((ids.*c.next)(), 1) << c.field;
}

// The kinds of an older database's tables in their order (plan 0 .. expected-annual-damage result
// 13) draw from their own counters; profile probabilities, the study record, the economic
// parameters and anything else from the general one.
TEST_F(NextIdTest, AConversionStepSelectsItsKindsCounter)
{
    NextIdMgr ids;
    createTable(ids);
    ids.setWriteThrough(1);
    // Distinct starting values reveal which counter was drawn from: type 0 selects counter 1,
    // which holds 10 and gives 11; type 13 selects counter 14 and gives 141.
    for (int i = 0; i < NextIdMgr::kCounterCount; ++i)
        ids.setCounter(static_cast<NextIdCounter>(i), 10 * i);
    for (int type = 0; type < 14; ++type) {
        EXPECT_EQ(ids.selectCounter(type), static_cast<NextIdCounter>(type + 1)) << type;
        EXPECT_EQ(ids.nextSelectedId(), 10 * (type + 1) + 1) << kCounters[type].field;
    }
    for (int type : {-1, 14, 15, 16, 17}) {
        EXPECT_EQ(ids.selectCounter(type), NextIdCounter::General) << type;
        EXPECT_EQ(ids.getSelectedCounter(), NextIdCounter::General);
    }
    // General started at 0 and selecting it repeatedly did not advance it, so its first id is 1.
    EXPECT_EQ(ids.nextSelectedId(), 1);
}

TEST_F(NextIdTest, ReadingWithoutWriteThroughWritesNothing)
{
    NextIdMgr ids;
    createTable(ids);
    ASSERT_EQ(ids.readRecord(), 0);  // an empty table counts from 0
    EXPECT_EQ(ids.getCounter(NextIdCounter::Plan), 0);
    EXPECT_EQ(ids.nextPlanId(), 1);
    // The id was advanced in memory only; without write-through no record is added.
    EXPECT_EQ(ids.countRecords(), 0);
    ASSERT_EQ(ids.close(), 0);
    std::vector<std::string> rows;
    // GTEST_SKIP returns from the test, so it stands after the checks that need no external
    // reader; only the comparison with the disk is lost.
    if (!dbfreadRows("NextId", rows))
        GTEST_SKIP() << "python3 with dbfread is not available";
    EXPECT_EQ(rows.size(), 2u);  // field names and deleted count: no record
}

TEST_F(NextIdTest, TheOneRecordIsAddedOnceAndThenReplaced)
{
    NextIdMgr ids;
    createTable(ids);
    // Reading the empty table turns the counters from -1 to 0, which is why the untouched columns
    // are 0 in the row compared at the end.
    ASSERT_EQ(ids.readRecord(), 0);
    ids.setWriteThrough(1);
    EXPECT_EQ(ids.writeRecord(), 0);
    EXPECT_EQ(ids.countRecords(), 1);
    // The setter writes through as well, yet the count stays at 1: once the record exists it is
    // replaced.
    EXPECT_EQ(ids.setNextPlanId(5), 5);
    EXPECT_EQ(ids.writeRecord(), 0);
    EXPECT_EQ(ids.countRecords(), 1);

    // Pre-increment: 5 gives 6; giving one back lets 6 be handed out again.
    EXPECT_EQ(ids.nextPlanId(), 6);
    EXPECT_EQ(ids.getCounter(NextIdCounter::Plan), 6);
    EXPECT_EQ(ids.releasePlanIds(1), 5);
    EXPECT_EQ(ids.nextPlanId(), 6);
    EXPECT_EQ(ids.countRecords(), 1);
    ASSERT_EQ(ids.close(), 0);

    std::vector<std::string> rows;
    if (!dbfreadRows("NextId", rows))
        GTEST_SKIP() << "python3 with dbfread is not available";
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "STY_NEXTID|NXIDPLAN|NXIDYEAR|NXIDSTREAM|NXIDREACH|NXIDDMGCAT|NXIDOCCTYP|NXIDMODULE|"
                       "NXIDSTRUCT|NXIDWSPDAT|NXIDFRQDAT|NXIDRATDAT|NXIDLEVDAT|NXIDADFDAT|NXIDEADDAT");
    // The plan counter went 5, 6, 5, 6, and the last value is the one on disk.
    EXPECT_EQ(rows[2], "0|6|0|0|0|0|0|0|0|0|0|0|0|0|0");
}

TEST_F(NextIdTest, EachCounterWritesItsOwnField)
{
    NextIdMgr ids;
    createTable(ids);
    ASSERT_EQ(ids.readRecord(), 0);
    ids.setWriteThrough(1);
    // Counter k (1-based after the general one) is set to 10 k, then advanced twice and given
    // one back: 10 k + 1 stays in its field.
    int k = 1;
    // For the third row k is 3: set to 30, advanced to 31 and 32, then one given back leaves 31.
    for (const CounterCase& c : kCounters) {
        EXPECT_EQ((ids.*c.set)(10 * k), 10 * k) << c.field;
        EXPECT_EQ((ids.*c.next)(), 10 * k + 1) << c.field;
        EXPECT_EQ((ids.*c.next)(), 10 * k + 2) << c.field;
        EXPECT_EQ((ids.*c.release)(1), 10 * k + 1) << c.field;
        ++k;
    }
    // The general counter has no row in kCounters, so it is checked by hand: 7 less 2 leaves 5.
    EXPECT_EQ(ids.setNextId(7), 7);
    EXPECT_EQ(ids.releaseIds(2), 5);
    ASSERT_EQ(ids.close(), 0);

    // Read back through a second manager.
    NextIdMgr again;
    // The name is in lower case although the table was created as NextId; open() has to find it
    // all the same.
    again.set(folder.str(), "nextid");
    ASSERT_EQ(again.open(), 0);
    ASSERT_EQ(again.readRecord(), 0);
    EXPECT_EQ(again.getCounter(NextIdCounter::General), 5);
    // Starts at 1 to pass over General, hence the i - 1 when naming the field.
    for (int i = 1; i < NextIdMgr::kCounterCount; ++i)
        EXPECT_EQ(again.getCounter(static_cast<NextIdCounter>(i)), 10 * i + 1) << kCounters[i - 1].field;
    ASSERT_EQ(again.close(), 0);

    std::vector<std::string> rows;
    if (!dbfreadRows("NextId", rows))
        GTEST_SKIP() << "python3 with dbfread is not available";
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2], "5|11|21|31|41|51|61|71|81|91|101|111|121|131|141");
}

} // namespace
