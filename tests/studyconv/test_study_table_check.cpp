// The study-creation program's check of an open study's tables: a table of numbers in a memo
// holds as many rows as the count field of its record counts, in every table that counts them.

#include "DamagedFiles.h"
#include "DbfFileManager.h"
#include "RecordingHost.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyCreation.h"
#include "StudyTableCheck.h"
#include "study_folder_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

class StudyTableCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = folder.path();
        previousFolder = fs::current_path();
        fs::current_path(root);  // the numerics log of the working folder lands here
        setStudy(&study);
        testing::internal::CaptureStdout();
        const int created = createStudyAt(study, (root / "Checked").string(), (root / "Checked.sty").string());
        const std::string output = testing::internal::GetCapturedStdout();
        ASSERT_EQ(created, 0) << output;
        clearDamagedFiles();
    }
    void TearDown() override
    {
        EXPECT_EQ(study.close(), 0);
        setStudy(nullptr);
        clearDamagedFiles();
        fs::current_path(previousFolder);
    }
    int check()
    {
        clearDamagedFiles();
        testing::internal::CaptureStdout();
        const int rc = checkStudyTables(study);
        testing::internal::GetCapturedStdout();
        return rc;
    }

    studytest::TempFolder folder;
    fs::path root, previousFolder;
    RecordingHost host;
    ScopedHost scoped{host};
    Study study;
};

// Two rows of six columns, as the tables of numbers are written.
const char* const kTwoRows = "1\t 2\t -901\t -901\t -901\t -901\r\n3\t 4\t -901\t -901\t -901\t -901\r\n";

TEST_F(StudyTableCheckTest, AGridThatHoldsOtherRowsThanItsCountFailsNamingTableRecordAndFields)
{
    // One record in every table that counts rows, each of its counts 2 over a grid of two rows.
    std::set<std::string> counting;
    for (DbfFileManager* table : study.tableManagers()) {
        if (table->countedGrids().empty()) continue;
        const std::string file = fs::path(tableFilePath(table->getPath())).filename().string();
        counting.insert(file);
        SCOPED_TRACE(file);
        DATA4* data = table->getTable();
        ASSERT_NE(data, nullptr);
        ASSERT_EQ(d4appendStart(data, 0), 0);
        for (const CountedGrid& grid : table->countedGrids()) {
            FIELD4* count = table->getFieldHandleByDescription(grid.countDescription);
            FIELD4* memo = table->getFieldHandleByDescription(grid.gridDescription);
            ASSERT_NE(count, nullptr) << grid.countDescription;
            ASSERT_NE(memo, nullptr) << grid.gridDescription;
            EXPECT_EQ(f4type(count), 'N') << grid.countDescription;
            EXPECT_EQ(f4type(memo), 'M') << grid.gridDescription;
            ASSERT_EQ(f4assignLong(count, 2), 0);
            ASSERT_EQ(f4memoAssign(memo, kTwoRows), 0);
        }
        ASSERT_EQ(d4append(data), 0);
        ASSERT_EQ(d4flush(data), 0);
    }
    EXPECT_EQ(counting, (std::set<std::string>{"EadData.dbf", "EquivBen.dbf", "LevData.dbf", "OccType.dbf",
                                               "ProbData.dbf", "RatData.dbf", "SdmgData.dbf"}));
    ASSERT_EQ(check(), 0);
    EXPECT_TRUE(damagedFileMessages().empty());

    struct Case {
        const char* what;
        long count;        // the count the record then holds
        const char* grid;  // and its grid
        int held;          // the rows the grid holds
    };
    const Case cases[] = {
        {"a count above the rows", 3, kTwoRows, 2},
        {"a grid emptied", 2, "", 0},
        {"a grid of one row", 2, "1\t 2\t -901\t -901\t -901\t -901\r\n", 1},
    };
    for (DbfFileManager* table : study.tableManagers()) {
        DATA4* data = table->getTable();
        for (const CountedGrid& grid : table->countedGrids()) {
            FIELD4* count = table->getFieldHandleByDescription(grid.countDescription);
            FIELD4* memo = table->getFieldHandleByDescription(grid.gridDescription);
            for (const Case& c : cases) {
                SCOPED_TRACE(tableFilePath(table->getPath()) + " " + f4name(memo) + ": " + c.what);
                ASSERT_EQ(d4go(data, d4recCountDo(data)), 0);
                const long record = d4recNo(data);
                ASSERT_EQ(f4assignLong(count, c.count), 0);
                ASSERT_EQ(f4memoAssign(memo, c.grid), 0);
                ASSERT_EQ(d4flush(data), 0);
                EXPECT_EQ(check(), kStatusFileError);
                ASSERT_EQ(damagedFileMessages().size(), 1u);
                EXPECT_EQ(damagedFileMessages()[0], "The table " + tableFilePath(table->getPath()) + " is damaged: record " +
                                                        std::to_string(record) + " counts " + std::to_string(c.count) +
                                                        " rows in its field " + f4name(count) +
                                                        ", but the memo grid of its field " + f4name(memo) + " holds " +
                                                        std::to_string(c.held) + ".");
                ASSERT_EQ(d4go(data, record), 0);
                ASSERT_EQ(f4assignLong(count, 2), 0);
                ASSERT_EQ(f4memoAssign(memo, kTwoRows), 0);
                ASSERT_EQ(d4flush(data), 0);
            }
        }
    }
    // A deleted record is no table the programs read.
    for (DbfFileManager* table : study.tableManagers()) {
        if (table->countedGrids().empty()) continue;
        DATA4* data = table->getTable();
        ASSERT_EQ(d4go(data, d4recCountDo(data)), 0);
        ASSERT_EQ(f4assignLong(table->getFieldHandleByDescription(table->countedGrids()[0].countDescription), 7), 0);
        d4delete(data);
        ASSERT_EQ(d4flush(data), 0);
    }
    EXPECT_EQ(check(), 0);
}

}  // namespace
