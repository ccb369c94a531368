// Setting, reading and resolving the attributes of cells, rows and columns: where a value lives,
// how wider values take over and how a cell falls back to its row, its column and the defaults.

#include "TableEditors.h"
#include "TableViews.h"
#include "kColumnGroup.h"
#include "ktable.h"
#include "ktableModel.h"

#include "table_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using tabletest::TableTest;

// Three distinct colours, so that a check can tell which record a value came from.
const QColor red(200, 0, 0);
const QColor blue(0, 0, 200);
const QColor green(0, 150, 0);

// Starts each test with 5 rows and 7 columns, so the last valid cell is (4, 6). In the calls
// below, row -1 with a column names the whole column, column -2 with a row names the whole row,
// and (-1, -2) names the table-wide record.
class Attributes : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        table.Init();
        table.SetRowCount(5);
        table.SetColumnCount(7);
    }
    ktable table;
};

// An editor that counts how many of its kind are alive.
class CountedEditor : public ktableEditor {
public:
    CountedEditor() { ++alive; }
    ~CountedEditor() override { --alive; }
    // Shared by the whole process. The checks compare it with plain numbers, so they rely on no
    // editor being left alive by an earlier test.
    static inline int alive = 0;
};

TEST_F(Attributes, ANewTableHasTheDefaults)
{
    ktable fresh;
    fresh.Init();
    EXPECT_EQ(fresh.IsColumnHeaderShown(), 1);
    EXPECT_EQ(fresh.IsRowHeaderShown(), 1);
    EXPECT_EQ(fresh.AreColumnsSelectable(), 1);
    EXPECT_EQ(fresh.AreRowsSelectable(), 1);
    EXPECT_EQ(fresh.AreColumnsResizable(), 1);
    EXPECT_EQ(fresh.AreRowsResizable(), 0);
    EXPECT_EQ(fresh.HasHorzGrid(), 1);
    EXPECT_EQ(fresh.HasVertGrid(), 1);
    EXPECT_EQ(fresh.GetRowHeaderWidth(), 25);
    EXPECT_EQ(fresh.GetRowCount(), 0);
    EXPECT_EQ(fresh.GetColumnCount(), 0);
    EXPECT_EQ(fresh.GetColumnGroups(), nullptr);
    EXPECT_EQ(fresh.IsEditing(), 0);
    EXPECT_EQ(fresh.GetEditRow(), -1);
    EXPECT_EQ(fresh.GetEditColumn(), -1);
    // (-1, -2) is always readable.
    EXPECT_EQ(fresh.GetCellJustify(-1, -2), -1);
    EXPECT_EQ(fresh.FindCellReadOnly(-1, -2), 1);
    // A negative width is ignored and the 25 stays, while 0 is a real width and is taken.
    fresh.SetRowHeaderWidth(-1);
    EXPECT_EQ(fresh.GetRowHeaderWidth(), 25);
    fresh.SetRowHeaderWidth(0);
    EXPECT_EQ(fresh.GetRowHeaderWidth(), 0);
}

TEST_F(Attributes, WiderValuesTakeOverAndNarrowerOnesOverrideAgain)
{
    table.SetCellForeground(2, 1, red);
    // Setting the column clears the cell's own colour instead of merely outranking it, so the
    // cell's own value reads back as an invalid colour. Order matters: the red set again
    // afterwards wins, being the narrower and later value.
    table.SetCellForeground(-1, 1, blue);
    EXPECT_EQ(table.FindCellForeground(2, 1), blue) << "the column's value resets the cell's";
    EXPECT_FALSE(table.GetCellForeground(2, 1).isValid());
    table.SetCellForeground(2, 1, red);
    EXPECT_EQ(table.FindCellForeground(2, 1), red);

    table.SetCellBackground(0, 0, red);
    table.SetCellBackground(-1, 3, blue);
    table.SetCellBackground(1, -2, green);
    // Set last on purpose: cell (0, 0), column 3 and row 1 each have a colour by now, and this one
    // call must clear them all.
    table.SetCellBackground(-1, -2, red);
    EXPECT_FALSE(table.GetColumnBackground(3).isValid()) << "the table-wide value resets every column";
    EXPECT_FALSE(table.GetRowBackground(1).isValid()) << "... every row";
    EXPECT_FALSE(table.GetCellBackground(0, 0).isValid()) << "... and every cell";
    EXPECT_EQ(table.FindCellBackground(4, 6), red);
    EXPECT_EQ(table.GetCellBackground(-1, -2), red);
}

TEST_F(Attributes, CellsResolveThroughTheirRowThenTheirColumn)
{
    table.SetColumnTextString(2, "column");
    table.SetRowTextString(3, "row");
    table.SetCellTextString(4, 2, "own");
    struct Case {
        int row;
        int column;
        const char* text;  // nullptr: none
    };
    // Cell (3, 2) has a text from both its row and its column, and the row wins. Cell (4, 2) has
    // its own text, which beats its column's. Row 3 also reaches column 5, which has no text, and
    // (0, 0) finds nothing at any level.
    const Case cases[] = {{3, 2, "row"}, {0, 2, "column"}, {4, 2, "own"}, {3, 5, "row"}, {0, 0, nullptr}};
    for (const Case& c : cases) {
        const char* found = table.FindCellTextString(c.row, c.column);
        if (c.text)
            EXPECT_STREQ(found, c.text) << c.row << "," << c.column;
        else
            EXPECT_EQ(found, nullptr) << c.row << "," << c.column;
    }
    EXPECT_EQ(table.FindCellText(3, 2).toStdString(), "row");

    // The rows' default record takes no part in resolving a cell.
    table.SetRowForeground(-1, red);
    EXPECT_EQ(table.FindRowForeground(0), red);
    EXPECT_NE(table.FindCellForeground(0, 0), red);
}

TEST_F(Attributes, ACellWithNothingSetFallsBackToTheViews)
{
    EXPECT_EQ(table.FindCellReadOnly(1, 1), 1) << "a cell with nothing set is read-only";
    // Find methods end in a usable default, here 0, while the Get methods further down return -1
    // when the record asked for has no value.
    EXPECT_EQ(table.FindCellJustify(1, 1), 0);
    EXPECT_EQ(table.FindCellFont(1, 1), table.GetCellView()->font());
    EXPECT_EQ(table.FindCellForeground(1, 1), table.GetCellView()->Colour(0));
    EXPECT_EQ(table.FindCellBackground(1, 1), table.GetCellView()->Colour(2));
    EXPECT_EQ(table.FindCellTextString(1, 1), nullptr);
    EXPECT_EQ(table.FindCellEditor(1, 1), nullptr);
    EXPECT_EQ(table.FindCellExtra(1, 1), 0);
    EXPECT_EQ(table.FindColumnTitleJustify(3), 2) << "titles are centred";
    EXPECT_EQ(table.FindColumnJustify(3), 0);
    EXPECT_EQ(table.FindColumnReadOnly(3), 1);
    table.SetColumnReadOnly(-2, 0);
    EXPECT_EQ(table.FindColumnReadOnly(3), 0) << "unless the columns' default says otherwise";
    EXPECT_EQ(table.GetCellJustify(1, -2), -1) << "a row without a record";
    EXPECT_EQ(table.GetCellReadOnly(-1, 4), -1) << "a column without a record";
    // Column 12 lies beyond the table's 7 columns, yet reading its font gives an empty optional
    // rather than an exception. Setting it then stretches the header store to index 12, which
    // makes 13 entries.
    EXPECT_FALSE(table.GetColumnFont(12).has_value());
    table.SetColumnFont(12, QFont("DejaVu Sans", 12));
    EXPECT_EQ(table.GetHeaderCount(), 13) << "a set grows the column header store";
}

TEST_F(Attributes, EditorsResolveFromTheCellTheRowTheColumnAndTheTable)
{
    auto* wide = new CountedEditor;
    auto* ofColumn = new CountedEditor;
    auto* ofRow = new CountedEditor;
    table.SetCellEditor(-1, -2, wide);
    table.SetColumnEditor(2, ofColumn);
    table.SetRowEditor(1, ofRow);
    EXPECT_EQ(table.FindCellEditor(0, 2), ofColumn);
    // Cell (1, 2) lies in a row and a column that both have an editor, and the row's is used.
    EXPECT_EQ(table.FindCellEditor(1, 2), ofRow);
    EXPECT_EQ(table.FindCellEditor(0, 0), wide);
    EXPECT_EQ(CountedEditor::alive, 3);
    // The table deletes the editors it drops. Three are alive and this one makes four; column 2's
    // own editor and the table-wide one are then deleted, leaving two: row 1's and the new one.
    // From here on, ofColumn and wide point at deleted objects and must not be used.
    table.SetColumnEditor(-2, new CountedEditor);
    EXPECT_EQ(table.GetColumnEditor(2), nullptr) << "the columns' default editor deletes each column's own";
    // The columns' default record is also the table-wide one: the new editor replaces the wide one.
    EXPECT_EQ(CountedEditor::alive, 2);
}

TEST_F(Attributes, TheModelAnswersByTheResolution)
{
    // Column 1 gets both things that make a cell editable here, read-only switched off and an
    // editor; column 0 gets neither and serves as the contrast.
    table.SetColumnReadOnly(1, 0);
    table.SetColumnEditor(1, createKtableTextEditor(table));
    table.SetColumnJustify(1, 1);
    table.SetCellTextString(0, 1, "12.5");
    const ktableModel& model = *table.GetModel();
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_EQ(model.data(model.index(0, 1)).toString().toStdString(), "12.5");
    // Justify value 1 stands for right alignment. The flag is tested with a mask because an
    // alignment can carry a vertical part too.
    EXPECT_TRUE(model.data(model.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    // The title of row -1 is a pattern for rows without their own title. It is filled with the row
    // number counted from 1, so section 11 reads "Row 12", even though the table has only 5 rows.
    table.SetRowTitle(-1, "Row %d");
    EXPECT_EQ(model.headerData(11, Qt::Vertical).toString().toStdString(), "Row 12");
}

TEST_F(Attributes, ReadsOfMissingRowsAndColumnsThrowTheirMessages)
{
    struct Case {
        int row;
        int column;
        const char* message;
    };
    // The message depends on which part fails. A bad row such as 5 or -2 reports the row, a bad
    // column in a real row reports the column, and a bad column with row -1 reports the column
    // header, since that is where row -1 is looked up. Column -1 is never valid, whereas -2 would
    // name the row's own record.
    const Case cases[] = {
        {5, 0, ktable::kNoSuchRow},           {-1, 7, ktable::kNoSuchColumnInHeader}, {0, 7, ktable::kNoSuchColumn},
        {-2, 0, ktable::kNoSuchRow},          {0, -1, ktable::kNoSuchColumn},          {-1, -1, ktable::kNoSuchColumnInHeader},
        {0, -3, ktable::kNoSuchColumn},
    };
    for (const Case& c : cases) {
        try {
            table.GetCellTextString(c.row, c.column);
            // Reached only when the read did not throw, which is the failure being looked for.
            ADD_FAILURE() << c.row << "," << c.column << " read";
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), c.message) << c.row << "," << c.column;
        }
        EXPECT_THROW(table.FindCellFont(c.row, c.column), std::out_of_range) << c.row << "," << c.column;
    }
    // Writes grow the table for indices past its end, but a negative index that names no record is
    // still refused.
    EXPECT_THROW(table.SetCellTextString(0, -1, "x"), std::out_of_range);
    // The special index differs by direction: the rows' default is -1 and the columns' default is
    // -2. So -2 is wrong for a row here, and -1 is wrong for a column in the next check.
    EXPECT_THROW(table.SetRowFont(-2, QFont()), std::out_of_range);
    EXPECT_THROW(table.GetColumnTitle(-1), std::out_of_range);
    // These are the valid special reads: the record of row 4, and the table-wide record.
    EXPECT_NO_THROW(table.GetCellTextString(4, -2));
    EXPECT_NO_THROW(table.GetCellTextString(-1, -2));
}

TEST_F(Attributes, WritesGrowTheStoresToReachTheirRecord)
{
    ktable empty;
    empty.Init();
    empty.SetColumnCount(2);
    // Writing to column 3 of a two-column table stretches the column header store to 4 entries,
    // indices 0 to 3.
    EXPECT_NO_THROW(empty.SetCellBackground(-1, 3, red));
    EXPECT_EQ(empty.GetHeaderCount(), 4);
    // One cell write grows both directions, to 11 rows and 4 columns, and the row header store has
    // to keep the same number of rows as the cells.
    empty.SetCellTextString(10, 3, "far");
    EXPECT_EQ(empty.GetRowCount(), 11);
    EXPECT_EQ(empty.GetColumnCount(), 4);
    EXPECT_EQ(empty.GetRowHeaderStore()->GetRowCount(), 11);
    EXPECT_EQ(tabletest::cellText(empty, 10, 3), "far");
    // A row's own record counts as well: setting row 14 without naming a cell brings the table to
    // 15 rows.
    empty.SetCellForeground(14, -2, red);
    EXPECT_EQ(empty.GetRowCount(), 15);
}

TEST_F(Attributes, TheColumnHeaderGrowsWithTitlesAndGroups)
{
    // Heights are measured in lines of the title font, so the expectations do not depend on the
    // font installed.
    const int line = titleLineHeight(table.FindColumnTitleFont(0));
    struct Case {
        const char* what;
        std::function<void(ktable&)> set;
        int lines;
    };
    // The lines of the tallest title and the levels of the groups add up: level 3 over one-line
    // titles needs 3 + 1 = 4 lines, and a two-line title under one level needs 2 + 1 = 3. An empty
    // line between two line feeds is not counted.
    const Case cases[] = {
        {"two lines", [](ktable& t) { t.SetColumnTitle(1, "Stage\nft"); }, 2},
        {"two lines between two line feeds", [](ktable& t) { t.SetColumnTitle(1, "Stage\n\nft"); }, 2},
        {"CR LF breaks once", [](ktable& t) { t.SetColumnTitle(1, "a\r\nb\r\nc"); }, 3},
        {"group of level 3 over one-line titles",
         [](ktable& t) {
             t.SetColumnTitle(0, "A");
             t.AddColumnGroup(new kColumnGroupItem(0, 1, 3));
         },
         4},
        {"a two-line title under one group level",
         [](ktable& t) {
             t.SetColumnTitle(0, "Two\nlines");
             auto* g = new kColumnGroupItem(0, 2, 1);
             g->SetTitleString("Damage");
             t.AddColumnGroup(g);
         },
         3},
    };
    for (const Case& c : cases) {
        // A new table for each case, so that no height carries over from the one before.
        ktable fresh;
        fresh.Init();
        fresh.SetColumnCount(3);
        c.set(fresh);
        EXPECT_GE(fresh.GetColumnHeaderView()->GetHeaderRowHeight(), c.lines * line) << c.what;
        // Together with the check above, this allows some padding but less than one whole extra
        // line.
        EXPECT_LT(fresh.GetColumnHeaderView()->GetHeaderRowHeight(), (c.lines + 1) * line) << c.what;
    }
}

TEST_F(Attributes, AColumnFontGrowsTheRowsThatAreTooLow)
{
    // Far more than the 40-pixel font set below needs, so this row shows whether a font change
    // would also shrink rows.
    table.SetRowHeight(2, 200);
    QFont big("DejaVu Sans");
    big.setPixelSize(40);
    // Column -2 sets the font for all columns, so every row must make room for it: the font's
    // height plus the cell margin above and below.
    table.SetColumnFont(-2, big);
    const int needed = QFontMetrics(big).height() + 2 * kMainView::kCellMargin;
    for (int r = 0; r < 5; ++r) EXPECT_GE(table.GetRowHeight(r), needed) << r;
    EXPECT_EQ(table.GetRowHeight(2), 200) << "a row already high enough keeps its height";
    EXPECT_EQ(table.FindCellFont(3, 3), big);

    QFont small("DejaVu Sans");
    small.setPixelSize(6);
    // Unlike the column font, this sets the height exactly, so row 2 drops from 200 to what a
    // 6-pixel font needs.
    table.SetRowTitleFont(-1, small);
    EXPECT_EQ(table.GetRowHeight(2), QFontMetrics(small).height() + 2 * kMainView::kCellMargin)
        << "the rows' default title font sets every row, also lower";
}

TEST_F(Attributes, WidthsAreContentWidthsAndWaitForTheirColumns)
{
    // The width given is the room for the text alone; the header section is wider by the cell
    // margin on both sides.
    table.SetColumnWidth(1, 80);
    EXPECT_EQ(table.GetColumnWidth(1), 80);
    EXPECT_EQ(table.GetColumnHeaderView()->sectionSize(1), 80 + 2 * kMainView::kCellMargin);
    table.SetColumnWidth(1, 0);
    EXPECT_EQ(table.GetColumnWidth(1), 0);
    // While 0 is kept as a real width, -1 withdraws the column's own width, and it falls back to
    // the columns' default at -2.
    table.SetColumnWidth(1, -1);
    EXPECT_EQ(table.GetColumnWidth(1), table.GetColumnWidth(-2));
    // Column 9 does not exist yet. Its width is remembered and must reach the header section once
    // the count is raised to 10.
    table.SetColumnWidth(9, 33);
    EXPECT_EQ(table.GetColumnWidth(9), 33);
    table.SetColumnCount(10);
    EXPECT_EQ(table.GetColumnHeaderView()->sectionSize(9), 33 + 2 * kMainView::kCellMargin);
}

TEST_F(Attributes, TheCornerButtonShowsOnlyWithBothHeaders)
{
    tabletest::ShownTable<> shown(3, 3);
    // A widget counts as visible only while its window is shown, so without this the first check
    // would fail whatever the headers do.
    shown.show();
    ktablebutton* corner = shown->GetCornerButton();
    EXPECT_TRUE(corner->isVisible());
    shown->SetRowHeaderShown(0);
    EXPECT_FALSE(corner->isVisible());
    // The column header goes before the row header returns, so the two are never on together in
    // between, and each header is tried alone.
    shown->SetColumnHeaderShown(0);
    shown->SetRowHeaderShown(1);
    EXPECT_FALSE(corner->isVisible());
    shown->SetColumnHeaderShown(1);
    EXPECT_TRUE(corner->isVisible());
}

}  // namespace
