// The direct depth-dollar table confirm, opened from its resource as no command opens it: every
// opening starts on "None" with 100 empty rows, the error columns follow the chosen type, the row
// buttons insert and delete rows, and OK accepts without storing anything.

#include "gui_test_support.h"

#include "InputTableRows.h"
#include "StructDirectConfirm.h"

#include "ClassRegistry.h"
#include "Table.h"
#include "TableViews.h"
#include "TextItem.h"

#include <QAbstractButton>
#include <QItemSelectionModel>
#include <QPushButton>

#include <memory>

using namespace testsupport;

namespace {

// Loads one confirm for each test but leaves the opening to the test, so a test can open the same
// window twice and see what is reset.
class DirectDepthDollarConfirmTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // A window of another class leaves the pointer null, and the fatal check then keeps the
        // test body from running. TearDown still runs, and resetting an empty pointer does no
        // harm.
        confirm.reset(dynamic_cast<StructDirectConfirm*>(kit::loadWindow("DirectDepthDollar")));
        ASSERT_NE(confirm, nullptr);
        table = confirm->GetTable();
    }
    void TearDown() override
    {
        // The confirm is destroyed before the base fixture is torn down; the table pointer must
        // not be used after this.
        confirm.reset();
        GuiTest::TearDown();
    }
    void choose(const char* type) { confirm->FindItem<QAbstractButton>(type)->click(); }
    // Qt ignores click() on a disabled button, so pressing DeleteRow with no row chosen changes
    // nothing and a test has to check the row count.
    void press(const char* button) { confirm->FindItem<QPushButton>(button)->click(); }
    // A click into the row's first cell.
    void chooseRow(int row) { table->GetCellView()->setCurrentIndex(table->GetCellView()->model()->index(row, 0)); }
    bool deleteOffered() const { return confirm->FindItem<QPushButton>("DeleteRow")->isEnabled(); }
    // The first column's texts of the first rows.
    QStringList depths(int rows) const
    {
        QStringList texts;
        for (int row = 0; row < rows; ++row) texts << table->GetCellText(row, 0);
        return texts;
    }

    std::unique_ptr<StructDirectConfirm> confirm;
    Table* table = nullptr;
};

TEST_F(DirectDepthDollarConfirmTest, EveryOpeningStartsOnNoneWithEmptyRowsAndOkStoresNothing)
{
    EXPECT_TRUE(kit::isKindOf(confirm.get(), "StructDirectConfirm"));
    EXPECT_TRUE(kit::isKindOf(confirm.get(), "Confirm"));
    ASSERT_NE(confirm->FindItem<TextItem>("DepthError"), nullptr);
    // The handler has to be set up first, because RunModal returns only once the confirm has been
    // answered.
    whenModalOf<StructDirectConfirm>([this](StructDirectConfirm* shown) {
        // Being the same object matters: the second opening below is then a reopening of the
        // window that was filled in here.
        ASSERT_EQ(shown, confirm.get());
        choose("Triangular");
        table->SetCellText(0, 0, "0");
        table->SetCellText(0, 1, "12000");
        table->SetCellText(0, 2, "15000");
        table->SetCellText(0, 3, "9000");
        shown->Answer(kit::kAnswerOk);
    });
    EXPECT_EQ(confirm->RunModal(), kit::kAnswerOk);
    EXPECT_FALSE(confirm->IsOpen());
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();

    // The first opening left Triangular chosen and four cells filled in row 0, so the checks that
    // follow fail if any of that survives.
    confirm->Open();
    EXPECT_EQ(confirm->ChosenType(), 0);
    EXPECT_TRUE(confirm->FindItem<QAbstractButton>("None")->isChecked());
    EXPECT_EQ(table->GetRowCount(), 100);
    for (int column = 0; column < 4; ++column) EXPECT_EQ(table->GetCellText(0, column), "") << column;
    // A width of 0 is how a column is hidden, so both error columns have gone again with the
    // return to None.
    EXPECT_EQ(table->GetColumnWidth(2), 0);
    EXPECT_EQ(table->GetColumnWidth(3), 0);
    EXPECT_FALSE(deleteOffered()) << "no row is chosen";
}

TEST_F(DirectDepthDollarConfirmTest, TheErrorColumnsFollowTheChosenType)
{
    struct Case {
        const char* type;
        const char* title2;  // nullptr: column 2 hidden
        const char* title3;
    };
    const Case cases[] = {
        {"None", nullptr, nullptr},
        {"Normal", "StdDev", nullptr},
        {"LogNormal", "LogStdDev", nullptr},
        {"Triangular", "MaxLimit", "MinLimit"},
        {"Uniform", "MaxLimit", "MinLimit"},
    };
    confirm->Open();
    for (const Case& c : cases) {
        // From hidden columns each time: a column shown anew gets its own width.
        choose("None");
        // The chosen type decides both columns at once: Normal shows column 2 and leaves column 3
        // hidden, while Triangular and Uniform show both.
        choose(c.type);
        int column = 2;
        for (const char* title : {c.title2, c.title3}) {
            if (title) {
                EXPECT_EQ(table->GetColumnWidth(column), 185) << c.type << " column " << column;
                EXPECT_EQ(table->GetColumnTitle(column), messageText(title)) << c.type << " column " << column;
            } else {
                EXPECT_EQ(table->GetColumnWidth(column), 0) << c.type << " column " << column;
            }
            ++column;
        }
    }
}

TEST_F(DirectDepthDollarConfirmTest, TriangularAfterNormalKeepsTheSecondColumnsWidthAndShowsTheThird)
{
    confirm->Open();
    choose("Normal");
    table->SetColumnWidth(2, 120);
    choose("Triangular");
    // Column 2 was already showing, so it keeps the 120 set above and only its title changes.
    // Column 3 comes out of hiding and gets the 185 of a newly shown column.
    EXPECT_EQ(table->GetColumnWidth(2), 120);
    EXPECT_EQ(table->GetColumnWidth(3), 185);
    EXPECT_EQ(table->GetColumnTitle(2), messageText("MaxLimit"));
    EXPECT_EQ(table->GetColumnTitle(3), messageText("MinLimit"));
}

TEST_F(DirectDepthDollarConfirmTest, TheRowButtonsInsertAtTheChosenRowAndDeleteIt)
{
    confirm->Open();
    // The numbers label the rows, so depths() can tell which row moved or went.
    for (int row = 0; row < 3; ++row) table->SetCellText(row, 0, QString::number(row));

    // Without a chosen row the new row goes after the last and is chosen.
    press("InsertRow");
    EXPECT_EQ(table->GetRowCount(), 101);
    // Rows count from 0, so the row added to the first 100 has index 100. Being chosen, it is the
    // one the next press deletes.
    EXPECT_EQ(selectedRowOf(*table), 100);
    EXPECT_TRUE(deleteOffered());
    press("DeleteRow");
    EXPECT_EQ(table->GetRowCount(), 100);

    chooseRow(1);
    EXPECT_TRUE(deleteOffered());
    press("InsertRow");
    // The new row takes index 1 and pushes the row chosen before, "1", down to index 2.
    EXPECT_EQ(depths(4), (QStringList{"0", "", "1", "2"}));
    EXPECT_EQ(selectedRowOf(*table), 1);
    // An empty selection would pass this loop; the check of the selected row just above rules that
    // out.
    for (const QModelIndex& chosen : table->GetCellView()->selectionModel()->selectedIndexes())
        EXPECT_EQ(chosen.row(), 1) << "the new row is chosen alone";
    // Row 2 now holds "1", so deleting it leaves "0", the blank row and "2", and the count goes
    // from 101 back to 100.
    chooseRow(2);
    press("DeleteRow");
    EXPECT_EQ(depths(3), (QStringList{"0", "", "2"}));
    EXPECT_EQ(table->GetRowCount(), 100);
}

} // namespace
