// Equivalent annual damage results: the holder's category and quantile tables, and their table
// EquivBen.dbf (one record per plan and reach, validity and out-of-date marks, delete all).

#include "EquivalentResults.h"
#include "EquivalentResultsStorage.h"
#include "RecordingHost.h"
#include "StatusCodes.h"
#include "dbf_table_check.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// setQuantiles answers how many values it took: 5 for a table of five, 0 for any other count tried
// here. A first refusal leaves the holder empty.
TEST(EquivalentResultsHolder, QuantilesNeedFiveValues)
{
    EquivalentResults result;
    const double four[] = {1, 2, 3, 4};
    EXPECT_EQ(result.setQuantiles(4, four), 0);
    EXPECT_EQ(result.getDistributionCount(), 0);
    EXPECT_TRUE(result.distributionValues().empty());

    const double five[] = {10, 20, 30, 40, 50};
    EXPECT_EQ(result.setQuantiles(5, five), 5);
    // The caller passes values alone; the holder pairs them by position with its own
    // probabilities, so 10 belongs to 0.95 and 50 to 0.05.
    EXPECT_EQ(result.distributionProbabilities(), (std::vector<double>{0.95, 0.75, 0.5, 0.25, 0.05}));
    EXPECT_EQ(result.distributionValues(), (std::vector<double>{10, 20, 30, 40, 50}));

    // A wrong count afterwards keeps the tables but counts none.
    EXPECT_EQ(result.setQuantiles(4, four), 0);
    EXPECT_EQ(result.getDistributionCount(), 0);
    // The five older values stay readable after the refusal, so a reader must go by
    // getDistributionCount and not by the size of the vector.
    EXPECT_EQ(result.distributionValues().size(), 5u);
}

TEST(EquivalentResultsHolder, CategoryValuesByIdAndIdsFromDoubles)
{
    EquivalentResults result;
    EXPECT_DOUBLE_EQ(result.getCurrentValue(), 0.0);
    // Ids arrive as doubles: 6.999 becomes 7, where a plain cast would give 6, and -1.0 becomes 0,
    // so no negative id is stored.
    const double ids[] = {6.999, 3.0, -1.0};
    const double values[] = {70.0, 30.0, 100.0};
    EXPECT_EQ(result.setCategoriesFromDoubleIds(3, ids, values), 3);
    EXPECT_EQ(result.categoryIds(), (std::vector<int>{7, 3, 0}));
    EXPECT_DOUBLE_EQ(result.getCategoryValue(7), 70.0);
    // A lookup also leaves its answer as the current value: 0.0 in a new holder, 70.0 after id 7
    // is found, -901.0 after id 12 is missed.
    EXPECT_DOUBLE_EQ(result.getCurrentValue(), 70.0);
    EXPECT_DOUBLE_EQ(result.getCategoryValue(12), -901.0);
    EXPECT_DOUBLE_EQ(result.getCurrentValue(), -901.0);
    // The id passed as -1.0 was stored as 0, so asking for -1 finds nothing although its value
    // 100.0 is in the table.
    EXPECT_DOUBLE_EQ(result.getCategoryValue(-1), -901.0);

    // A count of 0 with null arrays is accepted and empties the vectors, unlike a refused quantile
    // count, which keeps them.
    EXPECT_EQ(result.setCategories(0, nullptr, nullptr), 0);
    EXPECT_EQ(result.getCategoryCount(), 0);
    EXPECT_TRUE(result.categoryValues().empty());
}

TEST(EquivalentResultsHolder, CategoryIndexOutsideTheTableIsRefused)
{
    RecordingHost host;
    ScopedHost scoped(host);
    EquivalentResults result;
    result.setCategoryCount(2);
    result.allocateCategories(2);
    // The arguments are row index, category id and value. With two rows allocated the indexes 0
    // and 1 are valid, and 2 is the first one refused.
    EXPECT_EQ(result.setCategoryValue(1, 5, 2.5), 0);
    EXPECT_EQ(result.setCategoryValue(2, 6, 1.0), kStatusInvalidArgument);
    EXPECT_EQ(result.setCategoryValue(-1, 6, 1.0), kStatusInvalidArgument);
    EXPECT_EQ(host.count(RecordingHost::Kind::Notice), 2);
    EXPECT_DOUBLE_EQ(result.getCategoryValue(5), 2.5);
    // Row 0 was never set, yet the object validates: the check does not ask for every allocated
    // row to be filled.
    EXPECT_EQ(result.validate(), 0);
    EXPECT_EQ(result.getValidity(), 1);
}

class EquivalentStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(code4initLow(&code, nullptr, 6200), 0);
        // The context is set on the class, not on one table, and has to be there before create,
        // which fails without it.
        DbfFileManager::setEngineContext(&code);
        storage.setDirectory(folder.str());
        storage.buildPath();
        ASSERT_EQ(storage.create(), 0);
    }
    void TearDown() override
    {
        // The order matters: the table closes while the engine is still set, and the pointer is
        // dropped before the engine it points to is shut down.
        EXPECT_EQ(storage.close(), 0);
        DbfFileManager::setEngineContext(nullptr);
        EXPECT_EQ(code4initUndo(&code), 0);
    }

    // A computed result stored as the equivalent-annual-damage computation stores it.
    int store(int planId, int reachId, double scale)
    {
        EquivalentResults& work = storage.workResult();
        // The work object belongs to the storage and is reused by each call, so it is cleared
        // before the next plan and reach are filled in.
        work.clear();
        work.setLookupIds(planId, -1, -1, reachId, -1);
        work.setCategoryCount(2);
        work.allocateCategories(2);
        EXPECT_EQ(work.setCategoryValue(0, 1, 10.5 * scale), 0);
        EXPECT_EQ(work.setCategoryValue(1, 2, 20.25 * scale), 0);
        const double quantiles[] = {1 * scale, 2 * scale, 3 * scale, 4 * scale, 5 * scale};
        EXPECT_EQ(work.setQuantiles(5, quantiles), 5);
        // The answer of locate picks the write: 0 means that the pair has a record, which is
        // rewritten; any other status appends one.
        const int located = storage.locate(planId, reachId);
        EXPECT_EQ(work.setDate("2026-12-13 09:00:00"), 0);
        return located == 0 ? storage.replaceResults(work) : storage.appendResults(work);
    }

    int recordCount() { return static_cast<int>(d4recCountDo(storage.getTable())); }

    dbftest::TempFolder folder;
    CODE4 code;
    RecordingHost host;
    ScopedHost scoped{host};
    EquivalentResultsStorage storage;
};

TEST_F(EquivalentStorageTest, NeverComputedIsInvalidAndOutOfDate)
{
    // For a pair without a record both questions answer 1, not a status, so a caller can take the
    // answer as "compute it". The calls that need the record answer kStatusNotFound instead.
    EXPECT_EQ(storage.isInvalid(3, 4), 1);
    EXPECT_EQ(storage.isOutOfDate(3, 4), 1);
    EXPECT_EQ(storage.locate(3, 4), kStatusNotFound);
    EXPECT_EQ(lastStatusCode, kStatusNotFound);
    EquivalentResults result;
    EXPECT_EQ(storage.readResults(3, 4, result), kStatusNotFound);
    EXPECT_EQ(storage.markPlanReach(0, 3, 4), kStatusNotFound);
    EXPECT_EQ(storage.setOutOfDate(1, 3, 4), kStatusNotFound);
    EXPECT_EQ(storage.deleteAll(), 0);
}

TEST_F(EquivalentStorageTest, StoredResultReadsBackAndOneRecordPerPlanAndReach)
{
    ASSERT_EQ(store(3, 4, 1.0), 0);
    ASSERT_EQ(store(3, 5, 2.0), 0);
    ASSERT_EQ(store(3, 4, 3.0), 0);  // a second computation rewrites the record
    EXPECT_EQ(recordCount(), 2);

    EquivalentResults read;
    ASSERT_EQ(storage.readResults(3, 4, read), 0);
    EXPECT_EQ(read.getPlanId(), 3);
    EXPECT_EQ(read.getReachId(), 4);
    EXPECT_EQ(read.getCategoryCount(), 2);
    EXPECT_EQ(read.categoryIds(), (std::vector<int>{1, 2}));
    // The third store used scale 3, so category 2 holds 20.25 * 3 = 60.75; 20.25 here would mean
    // that the first record was still being read.
    EXPECT_DOUBLE_EQ(read.getCategoryValue(2), 60.75);
    EXPECT_EQ(read.distributionProbabilities(), (std::vector<double>{0.95, 0.75, 0.5, 0.25, 0.05}));
    EXPECT_EQ(read.distributionValues(), (std::vector<double>{3, 6, 9, 12, 15}));
    EXPECT_EQ(storage.isInvalid(3, 4), 0);
    EXPECT_EQ(storage.isOutOfDate(3, 4), 0);

    std::string date;
    EXPECT_EQ(storage.getResultDate(3, 5, date), 0);
    EXPECT_EQ(date, "2026-12-13 09:00:00");

    // The two marks run in opposite senses: validity 0 makes the result invalid, while out-of-date
    // 1 makes it stale.
    EXPECT_EQ(storage.markPlanReach(0, 3, 4), 0);
    EXPECT_EQ(storage.setOutOfDate(1, 3, 4), 0);
    EXPECT_EQ(storage.isInvalid(3, 4), 1);
    EXPECT_EQ(storage.isOutOfDate(3, 4), 1);
    EXPECT_EQ(storage.isInvalid(3, 5), 0);

    // What a reopened table holds.
    ASSERT_EQ(storage.close(), 0);
    // Reading after close and open shows that the marks reached the file and were not just held in
    // memory.
    ASSERT_EQ(storage.open(), 0);
    EXPECT_EQ(storage.isInvalid(3, 4), 1);
    EXPECT_EQ(storage.isInvalid(3, 5), 0);

    EXPECT_EQ(storage.deleteAll(), 0);
    EXPECT_EQ(recordCount(), 0);
    EXPECT_EQ(storage.isInvalid(3, 5), 1);
}

} // namespace
