// Old table texts read into grids, and column arrays written as the grid text of the current
// layout.

#include "MemoGridText.h"
#include "MemoTextConversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Table-driven and single checks of both directions between texts and a MemoGridText:
// stringToMemoData fills the grid and returns its values with row and column counts, while the
// columnsToMemoText writers turn parallel arrays into text. The last test chains the two, since
// whatever a writer produces must survive the reader.
struct TextCase {
    const char* label;
    std::string text;
    int rows;
    int columns;
    std::vector<double> values;  // the grid's values, row after row
};

TEST(MemoTextConversion, OldTableTextsReadRowAfterRow)
{
    // A blank ends a field, so "1 ,2" has an empty field before its comma and gives three columns,
    // while "1, 2" gives two. Only lines closed by a line end set the width: "1 2" alone counts as
    // one row of zero columns.
    const std::vector<TextCase> cases = {
        {"empty text", "", 0, 0, {}},
        {"line ends only", "\r\n\r\n\n", 0, 0, {}},
        {"two rows", "1 2\r\n3 4\r\n", 2, 2, {1, 2, 3, 4}},
        {"empty field between commas", "1,,2\r\n", 1, 3, {1, 0, 2}},
        {"comma then blank", "1, 2\r\n", 1, 2, {1, 2}},
        {"blank then comma", "1 ,2\r\n", 1, 3, {1, 0, 2}},
        {"bars and a short row", "1|2|3\r\n4\r\n", 2, 3, {1, 2, 3, 4, 0, 0}},
        {"last line does not widen", "1 2\r\n3 4 5", 2, 2, {1, 2, 3, 4}},
        {"one line without line end", "1 2", 1, 0, {}},
        {"empty lines skipped", "1 2\r\n\r\n\r\n3 4\r\n", 2, 2, {1, 2, 3, 4}},
        {"LF alone and LF CR", "1\t2\n\r3\t4\n", 2, 2, {1, 2, 3, 4}},
        {"units after digits, letters only", "12.5kg abc\r\n", 1, 2, {12.5, 0}},
        {"signs and exponents", "-1.5e2 +3 .5 2e\r\n", 1, 4, {-150, 3, 0.5, 2}},
    };
    for (const TextCase& c : cases) {
        MemoGridText grid;
        // No case expects -1, so counts the call left unset would fail.
        int rows = -1, columns = -1;
        const double* values = stringToMemoData(grid, c.text.c_str(), rows, columns);
        EXPECT_EQ(rows, c.rows) << c.label;
        EXPECT_EQ(columns, c.columns) << c.label;
        // Stops the test on a size mismatch, before the loop below could index past the values.
        ASSERT_EQ(grid.getValues().size(), c.values.size()) << c.label;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            ASSERT_NE(values, nullptr) << c.label;
            EXPECT_DOUBLE_EQ(values[i], c.values[i]) << c.label << " value " << i;
        }
        if (c.values.empty()) {
            EXPECT_EQ(values, nullptr) << c.label;
        }
    }
}

TEST(MemoTextConversion, NullTextAndBlankLinesAndLongTexts)
{
    MemoGridText grid;
    int rows = -1, columns = -1;
    // Fills the grid first, so that the null text has to clear earlier contents.
    stringToMemoData(grid, "1 2\r\n", rows, columns);
    EXPECT_EQ(stringToMemoData(grid, nullptr, rows, columns), nullptr);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(columns, 0);
    EXPECT_TRUE(grid.getValues().empty());

    // A line of blanks is no row: one row fewer than the grid's own, whose last row stays 0.
    const double* values = stringToMemoData(grid, "1 2\r\n   \r\n3 4\r\n", rows, columns);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(grid.getRows(), 3);
    ASSERT_EQ(grid.getValues().size(), 6u);
    const double expected[] = {1, 2, 3, 4, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(values[i], expected[i]) << i;

    // Nothing beyond position 32760 of the text is read.
    std::string text;
    while (text.size() < 32750) text += "1 2\r\n";
    // Each line has 5 characters, so the loop ends at exactly 32750 with 6550 rows. The limit then
    // cuts the next line after about ten characters, near "7 8 9 10 1", leaving fewer than its
    // eight fields.
    const int before = static_cast<int>(text.size() / 5);
    text += "7 8 9 10 11 12 13 14\r\n";
    stringToMemoData(grid, text.c_str(), rows, columns);
    EXPECT_EQ(rows, before + 1);
    EXPECT_LT(columns, 8);
    EXPECT_GE(columns, 2);
}

TEST(MemoTextConversion, ColumnsBecomeTheGridText)
{
    MemoGridText grid;
    const double a[] = {0.5, 100};
    const double b[] = {-901, 2.25};
    EXPECT_STREQ(columnsToMemoText2(grid, 2, a, b), "0.5\t -901\r\n100\t 2.25\r\n");
    EXPECT_EQ(grid.getRows(), 2);
    EXPECT_EQ(grid.getColumns(), 2);
    // Zero rows must give an empty text, not null, which EXPECT_STREQ would reject.
    EXPECT_STREQ(columnsToMemoText2(grid, 0, a, b), "");

    const double c[] = {1.0 / 3.0};
    const double d[] = {1.5e9};
    const double e[] = {-0.000125};
    const double f[] = {4};
    // Nine significant digits are kept: 1/3 is cut to 0.333333333, and 1.5e9 needs an exponent.
    EXPECT_STREQ(columnsToMemoText3(grid, 1, c, d, e), "0.333333333\t 1.5e+09\t -0.000125\r\n");
    EXPECT_STREQ(columnsToMemoText4(grid, 1, c, d, e, f), "0.333333333\t 1.5e+09\t -0.000125\t 4\r\n");
    EXPECT_STREQ(columnsToMemoText6(grid, 1, f, f, f, f, f, a), "4\t 4\t 4\t 4\t 4\t 0.5\r\n");
    EXPECT_EQ(grid.getColumns(), 6);

    // What a writer writes reads back the same.
    int rows = 0, columns = 0;
    // The values come back row by row, so the two columns alternate: a[0], b[0], a[1], b[1].
    const double* back = stringToMemoData(grid, columnsToMemoText2(grid, 2, a, b), rows, columns);
    ASSERT_EQ(rows, 2);
    ASSERT_EQ(columns, 2);
    EXPECT_DOUBLE_EQ(back[0], 0.5);
    EXPECT_DOUBLE_EQ(back[1], -901);
    EXPECT_DOUBLE_EQ(back[2], 100);
    EXPECT_DOUBLE_EQ(back[3], 2.25);
}

}  // namespace
