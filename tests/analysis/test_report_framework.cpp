// The reading protocol every report follows: rows and items, the rewind after the last row, a
// report without rows, and the relation-driven lists.

#include "ListQuery.h"
#include "QueryObject.h"
#include "test_report_study.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A grid report of the given rows, each row's items "r<row>c<column>".
class GridReport : public QueryObject {
public:
    // Fills the grid at construction. The base class counts rows and columns from its own members,
    // so they must agree with the size given to the grid. A width of 8 holds texts such as "r2c1"
    // uncut, and with 0 rows no cell is written.
    GridReport(int rows, int columns)
    {
        m_rowCount = rows;
        m_columnCount = columns;
        m_grid.allocate(rows, std::vector<int>(static_cast<std::size_t>(columns), 8));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) m_grid.set(c, r, "r" + std::to_string(r) + "c" + std::to_string(c));
    }
    int run() override { return 0; }
    // Without a current row, as in a report of 0 rows, the answer is null and the grid is not
    // asked.
    const char* nextItem() override { return onRow() ? m_grid.nextItem(m_currentItem, m_currentRow) : nullptr; }

private:
    ReportColumns m_grid;
};

TEST(ReportProtocol, ThreeRowsReadAsThreeAndRewound)
{
    GridReport report(3, 2);
    std::vector<int> answers;
    std::vector<std::string> firstItems;
    // Bounds the loop, so a nextRow that never answered 0 would fail the test rather than hang it.
    int guard = 0;
    // The first row is current before any nextRow call, so a reader takes the items first and
    // moves on afterwards.
    do {
        firstItems.emplace_back(report.nextItem());
        report.nextItem();
        EXPECT_EQ(report.nextItem(), nullptr);  // past the last column
        EXPECT_EQ(report.nextItem(), nullptr);  // and it stays so until the next row
        answers.push_back(report.nextRow());
    } while (answers.back() != 0 && ++guard < 10);
    // Three rows give two moves and one end: 1 after row 0, 1 after row 1, and 0 after row 2,
    // which also rewinds to row 0.
    EXPECT_EQ(answers, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(firstItems, (std::vector<std::string>{"r0c0", "r1c0", "r2c0"}));
    EXPECT_EQ(report.getCurrentRow(), 0);
    EXPECT_EQ(report.getCurrentItem(), 0);
    // Rewound: a second reading gives the same rows.
    const auto rows = readReport(report);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2], (std::vector<std::string>{"r2c0", "r2c1"}));
}

TEST(ReportProtocol, ReportWithoutRowsEndsAtOnce)
{
    GridReport report(0, 2);
    EXPECT_EQ(report.nextItem(), nullptr);
    EXPECT_EQ(report.nextRow(), 0);
    // Asking again must not push the row below or past 0.
    EXPECT_EQ(report.nextRow(), 0);
    EXPECT_EQ(report.getCurrentRow(), 0);
    EXPECT_TRUE(readReport(report).empty());
}

TEST(ReportProtocol, OneRowEndsAfterIt)
{
    GridReport report(1, 3);
    const auto rows = readReport(report);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"r0c0", "r0c1", "r0c2"}));
}

TEST(ReportColumnsGrid, TextsAreCutToTheirWidthAndOutsideIsNull)
{
    // Two rows with columns 3 and 5 wide. Cells are addressed column first, then row, so set(2, 0)
    // is outside by its column and set(0, 2) by its row; both are dropped.
    ReportColumns grid(2, {3, 5});
    grid.set(0, 0, "abcdef");
    grid.set(1, 1, "xy");
    grid.set(2, 0, "ignored");
    grid.set(0, 2, "ignored");
    EXPECT_STREQ(grid.text(0, 0), "abc");
    // A cell inside the grid that was never set reads as an empty text, while a place outside it
    // reads as null.
    EXPECT_STREQ(grid.text(1, 0), "");
    EXPECT_STREQ(grid.text(1, 1), "xy");
    EXPECT_EQ(grid.text(2, 0), nullptr);
    EXPECT_EQ(grid.text(0, -1), nullptr);
}

using ListQueryTest = reporttest::ReportStudy;

TEST_F(ListQueryTest, DropdownHandsOutNameAndDescriptionPerMatchAndRewinds)
{
    addYear(2020);
    const int main = addStream("Main");
    const int creek = addStream("Creek");
    addReach("Upper", main);
    addReach("Mouth", creek);
    FrequencyFunction upper = reporttest::analyticalFunction("Upper curve", "upper gauge");
    ASSERT_EQ(frequencies().storeAndAssignByNames(upper, "Without", "2020", "Main", "Upper"), 0);
    FrequencyFunction mouth = reporttest::analyticalFunction("Mouth curve", "mouth gauge");
    ASSERT_EQ(frequencies().storeAndAssignByNames(mouth, "Without", "2020", "Creek", "Mouth"), 0);

    DbfFileZbDataLookManager* data = frequencies().getDataManager();
    DbfFileZbLookupManager* lookup = frequencies().getLookupManager();
    // The condition is qualified with the lookup table's alias, because the stream id is tested
    // there while the name and description come from the function table.
    const std::string query = std::string(d4alias(lookup->getTable())) + "->ID_STREAM = " + std::to_string(creek);
    DropdownList list(query, data->getTable(), lookup->getTable(), "ID_PROBFU", lookup->getTagByDescription("FUNCTION ID"));
    ASSERT_EQ(list.run(), 0);
    const char* name = list.nextItem();
    ASSERT_NE(name, nullptr);
    // The table's character fields are padded with blanks to their full width, so the text is
    // trimmed before it is compared.
    EXPECT_EQ(trimmedTrailingBlanks(name), "Mouth curve");
    const char* description = list.nextItem();
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(trimmedTrailingBlanks(description), "mouth gauge");
    EXPECT_EQ(list.nextItem(), nullptr);
    // After the null a relation list starts again at its first column.
    ASSERT_NE(list.nextItem(), nullptr);
    // One curve lies on Creek, so its row is also the last.
    EXPECT_EQ(list.nextRow(), 0);

    // No stream has the id 999. A list without a match reports this through a non-zero run code.
    DropdownList none(std::string(d4alias(lookup->getTable())) + "->ID_STREAM = 999", data->getTable(),
                      lookup->getTable(), "ID_PROBFU", lookup->getTagByDescription("FUNCTION ID"));
    EXPECT_NE(none.run(), 0);
}

}  // namespace
