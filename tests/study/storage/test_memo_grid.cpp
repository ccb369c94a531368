// The text form of memo tables: a file format of the study tables.

#include "MemoGridText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(MemoGrid, TwoByTwoTableText)
{
    const double byRows[] = {1, 2, 3, 4};
    MemoGridText grid;
    const std::string& text = grid.formatRows(byRows, 2, 2);
    EXPECT_EQ(text, std::string("1\t 2\r\n3\t 4\r\n"));
    EXPECT_EQ(text.size(), 12u);

    int rows = 0, columns = 0;
    MemoGridText reader;
    const std::vector<double> values = reader.parse(text, rows, columns);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(values, (std::vector<double>{1, 3, 2, 4})); // column after column
}

TEST(MemoGrid, FormatColumnsWritesTheSameText)
{
    const double byColumns[] = {1, 3, 2, 4};
    MemoGridText grid;
    EXPECT_EQ(grid.formatColumns(byColumns, 2, 2), "1\t 2\r\n3\t 4\r\n");
    EXPECT_EQ(grid.setTransposed(2, 2, byColumns), (std::vector<double>{1, 2, 3, 4}));
    const double oneColumn[] = {5, 6, 7};
    EXPECT_EQ(grid.formatColumns(oneColumn, 3, 1), "5\r\n6\r\n7\r\n");
}

TEST(MemoGrid, ValueTexts)
{
    struct Case {
        double value;
        const char* text;
    };
    const std::vector<Case> cases = {
        {-901.0, "-901"},              // a minus sign and three digits
        {1.0 / 3.0, "0.333333333"},    // nine significant digits
        {0.5, "0.5"},
        {0.0, "0"},
        {123456789.0, "123456789"},
        {1234567890.0, "1.23456789e+09"},
        {2.5e-7, "2.5e-07"},
        {0.0001, "0.0001"},
        {-0.125, "-0.125"},
        {100.0, "100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MemoGridText::formatValue(c.value), c.text) << c.value;
}

TEST(MemoGrid, EmptyTableIsAnEmptyMemo)
{
    MemoGridText grid;
    EXPECT_EQ(grid.formatRows(nullptr, 0, 0), "");
    const double one[] = {1};
    EXPECT_EQ(grid.formatRows(one, 0, 3), "");
    int rows = 9, columns = 9;
    EXPECT_TRUE(grid.parse("", rows, columns).empty());
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(columns, 0);
}

TEST(MemoGrid, ReadingTexts)
{
    struct Case {
        std::string text;
        int rows, columns;
        std::vector<double> values; // column after column
    };
    const std::vector<Case> cases = {
        // Rows ended by LF alone read like CR LF.
        {"1\t 2\n3\t 4\n", 2, 2, {1, 3, 2, 4}},
        // A first line of three values sets three columns; a fourth value later is ignored.
        {"1\t 2\t 3\r\n4\t 5\t 6\t 7\r\n", 2, 3, {1, 4, 2, 5, 3, 6}},
        // Missing values read as 0.
        {"1\t 2\t 3\r\n4\r\n", 2, 3, {1, 4, 2, 0, 3, 0}},
        // No line end: no rows.
        {"1\t 2", 0, 0, {}},
        // A last row without its line end is not counted.
        {"1\t 2\r\n3\t 4", 1, 2, {1, 2}},
        // Values without digits read as 0; blanks before a value are skipped.
        {"  7.5\t x\r\n", 1, 2, {7.5, 0}},
        {"-901\t 1.5e+09\r\n", 1, 2, {-901, 1.5e9}},
        {"+3\r\n", 1, 1, {3}},
    };
    for (const Case& c : cases) {
        int rows = -1, columns = -1;
        MemoGridText grid;
        const std::vector<double> values = grid.parse(c.text, rows, columns);
        EXPECT_EQ(rows, c.rows) << c.text;
        EXPECT_EQ(columns, c.columns) << c.text;
        EXPECT_EQ(values, c.values) << c.text;
    }
}

TEST(MemoGrid, TextClaimingMoreCellsThanItCanHoldReadsAsNoTable)
{
    // A first line of many tabs and many line ends: billions of cells from a few kilobytes.
    const std::string text = std::string(50000, '\t') + std::string(50000, '\n');
    int rows = -1, columns = -1;
    MemoGridText grid;
    EXPECT_TRUE(grid.parse(text, rows, columns).empty());
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(columns, 0);
}

TEST(MemoGrid, DamagedTextsGiveConsistentTables)
{
    // Random texts of the characters a memo holds: the table always has rows x columns values.
    const std::string alphabet = "0123456789-+.eE \t\r\n\r\nx";
    std::mt19937 generator(7);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 300);
    for (int trial = 0; trial < 2000; ++trial) {
        std::string text;
        for (int n = length(generator); n > 0; --n)
            text.push_back(alphabet[pick(generator)]);
        int rows = -1, columns = -1;
        MemoGridText grid;
        const std::vector<double> values = grid.parse(text, rows, columns);
        ASSERT_GE(rows, 0);
        ASSERT_GE(columns, 0);
        ASSERT_EQ(values.size(), static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)) << text;
    }
}

TEST(MemoGrid, OverlongValueTextsAreCut)
{
    // Only the first 49 characters of a value count.
    const std::string digits = "1" + std::string(60, '0');
    int rows = 0, columns = 0;
    MemoGridText grid;
    const std::vector<double> values = grid.parse(digits + "\r\n", rows, columns);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_DOUBLE_EQ(values[0], 1e48);
}

TEST(MemoGrid, RoundTripKeepsNineSignificantDigits)
{
    std::mt19937 generator(20261213);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    const int rows = 17, columns = 5;
    std::vector<double> byRows(static_cast<std::size_t>(rows * columns));
    for (double& value : byRows)
        value = mantissa(generator) * std::pow(10.0, exponent(generator));
    byRows[3] = -901.0;

    MemoGridText writer;
    const std::string text = writer.formatRows(byRows.data(), rows, columns);
    int readRows = 0, readColumns = 0;
    MemoGridText reader;
    const std::vector<double> byColumns = reader.parse(text, readRows, readColumns);
    ASSERT_EQ(readRows, rows);
    ASSERT_EQ(readColumns, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const double written = byRows[static_cast<std::size_t>(r * columns + c)];
            const double read = byColumns[static_cast<std::size_t>(r + c * rows)];
            EXPECT_NEAR(read, written, std::fabs(written) * 1e-8) << r << "," << c;
        }
    EXPECT_EQ(byColumns[3 * rows + 0], -901.0); // row 0, column 3
}

} // namespace
