// The study-creation program's check of an open study's tables: a table of numbers in a memo
// holds as many rows as the count field of its record counts, in every table that counts them
// (a row more, the total, in an expected-annual-damage result's tables by category).

#include "DamagedFiles.h"
#include "DbfFileManager.h"
#include "EadResultAssignManager.h"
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
#include <vector>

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
            // A grid with a total row holds one row more than its count.
            ASSERT_EQ(f4assignLong(count, 2 - grid.totalRows), 0);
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
            if (grid.totalRows != 0) continue;  // the tables by category: below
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

// As many rows of two columns as given.
std::string rowsOfTwo(int rows)
{
    std::string text;
    for (int r = 0; r < rows; ++r) text += std::to_string(r + 1) + "\t 2\r\n";
    return text;
}

// An expected-annual-damage result's tables by category hold a row for each category its count
// NCAT counts and a total row last; the table without uncertainty may be missing (a result
// converted from an older study has none). A count of 9 over the rows of 3 categories would
// take the total for a category, and the reports would add it to the total once more.
TEST_F(StudyTableCheckTest, ACategoryCountThatIsNotTheRowsOfTheTablesByCategoryFails)
{
    DbfFileManager& table = *study.mp_theEadResultsAssignedManager->getDataManager();
    DATA4* data = table.getTable();
    ASSERT_NE(data, nullptr);
    FIELD4* count = table.getFieldHandleByDescription("NUM CATEGORIES");
    FIELD4* byCategory = table.getFieldHandleByDescription("EAD BY CAT TABLE");
    FIELD4* withoutUncertainty = table.getFieldHandleByDescription("EAD WO UNCERT BY CAT");
    ASSERT_TRUE(count && byCategory && withoutUncertainty);
    ASSERT_EQ(d4appendStart(data, 0), 0);
    ASSERT_EQ(d4append(data), 0);
    const std::string path = tableFilePath(table.getPath());
    // The line of record 1 whose NCAT is categories, its grid of the field holding held rows.
    const auto damaged = [&path](long categories, const char* field, const std::string& rows, int held) {
        return "The table " + path + " is damaged: record 1 counts " + std::to_string(categories) +
               " in its field NCAT, for which the memo grid of its field " + field + " holds " + rows +
               ", but it holds " + std::to_string(held) + ".";
    };

    struct Case {
        const char* what;
        long categories;
        int byCategoryRows;
        int withoutUncertaintyRows;
        std::string message;  // empty: the check passes
    };
    const Case cases[] = {
        {"three categories and the total", 3, 4, 4, ""},
        {"no table without uncertainty", 3, 4, 0, ""},
        {"no category, no table", 0, 0, 0, ""},
        {"nine categories over the rows of three", 9, 4, 4,
         damaged(9, "SIMEAD_TBL", "10 rows (the last the total)", 4)},
        {"the total row missing", 3, 3, 0, damaged(3, "SIMEAD_TBL", "4 rows (the last the total)", 3)},
        {"a table without uncertainty of another count", 3, 4, 3,
         damaged(3, "EADWOUNTBL", "4 rows (the last the total) or none", 3)},
        {"no category over a table", 0, 4, 0, damaged(0, "SIMEAD_TBL", "no rows", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(d4go(data, 1), 0);
        ASSERT_EQ(f4assignLong(count, c.categories), 0);
        ASSERT_EQ(f4memoAssign(byCategory, rowsOfTwo(c.byCategoryRows).c_str()), 0);
        ASSERT_EQ(f4memoAssign(withoutUncertainty, rowsOfTwo(c.withoutUncertaintyRows).c_str()), 0);
        ASSERT_EQ(d4flush(data), 0);
        EXPECT_EQ(check(), c.message.empty() ? 0 : kStatusFileError);
        EXPECT_EQ(damagedFileMessages(), c.message.empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{c.message});
    }
}

}  // namespace
