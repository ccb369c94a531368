// Cut, copy and paste of cells as the clipboard's plain text: the block, the separators, growth,
// overflow, read-only cells, spreadsheet lines and the window's modified flag.

#include "CCPTable.h"
#include "Table.h"

#include "Clipboard.h"
#include "Window.h"

#include "table_test_support.h"

#include <gtest/gtest.h>

namespace {

using tabletest::cellText;
using tabletest::TableTest;

// A window class named as the program's editing windows are, so the table marks it modified.
class Dialog : public kit::Window {
    Q_OBJECT
};

// A CCPTable of 3 rows by 4 columns, editable, whose cells read "r.c", in a Dialog.
class Clipboard : public TableTest {
protected:
    // Some tests call this again to start a case afresh. Assigning the new Dialog deletes the
    // earlier one together with its child table, so pointers taken before the call are stale. The
    // paste cases also count on the beep count being zero again afterwards.
    void SetUp() override
    {
        TableTest::SetUp();
        window = std::make_unique<Dialog>();
        auto* layout = new QVBoxLayout(window.get());
        table = new CCPTable(window.get());
        table->Init();
        layout->addWidget(table);
        table->SetRowCount(3);
        table->SetColumnCount(4);
        // Column -2 addresses the default for columns without a setting of their own, so this
        // makes the whole table editable. A later call for one column, such as
        // SetColumnReadOnly(1, 1), overrides it.
        table->SetColumnReadOnly(-2, 0);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) table->SetCellText(r, c, QString("%1.%2").arg(r).arg(c));
        kit::setClipboardText(QString());
    }
    // Selects through the selection model, with no mouse or key event. Choosing a single cell can
    // open an edit, and CommitEdit closes it so that copy, cut and paste act on cells and not on
    // an open entry. Passing Select as the last argument adds a block to the present selection.
    void select(int top, int left, int bottom, int right, QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect)
    {
        const QAbstractItemModel* model = table->GetCellView()->model();
        table->GetCellView()->selectionModel()->select(QItemSelection(model->index(top, left), model->index(bottom, right)), how);
        table->CommitEdit();
    }
    // The cast is unchecked: it holds only while the table's cell view really is a CCPMainView.
    CCPMainView& view() const { return static_cast<CCPMainView&>(*table->GetCellView()); }
    QString rows() const
    {
        QStringList lines;
        for (int r = 0; r < table->GetRowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->GetColumnCount(); ++c) {
                const std::string text = cellText(*table, r, c);
                cells << (text.empty() ? QString("_") : QString::fromStdString(text));
            }
            lines << cells.join(' ');
        }
        return lines.join(" | ");
    }

    std::unique_ptr<Dialog> window;
    CCPTable* table = nullptr;
};

TEST_F(Clipboard, CopyGivesTabsBetweenCellsAndLineFeedsBetweenRows)
{
    select(0, 1, 1, 3);
    view().copy();
    EXPECT_EQ(kit::clipboardText().toStdString(), "0.1\t0.2\t0.3\n1.1\t1.2\t1.3");
    EXPECT_EQ(window->IsModified(), 0) << "a copy changes nothing";

    select(0, 0, 0, 0);
    // The second block leaves (0,1) and (1,0) unselected. The copy starts at row 0, column 0 and
    // stops at the first gap each way, so only "0.0" is taken.
    select(1, 2, 2, 3, QItemSelectionModel::Select);
    view().copy();
    EXPECT_EQ(kit::clipboardText().toStdString(), "0.0") << "two blocks: from the smallest row and column while selected";
}

TEST_F(Clipboard, CutEmptiesTheEditableCellsAndKeepsReadOnlyOnes)
{
    // The read-only cell still goes to the clipboard with the rest of the block, but keeps its
    // text. The refusal gives a single beep, and the other three cells end up with empty texts.
    table->SetCellReadOnly(1, 1, 1);
    select(0, 0, 1, 1);
    view().cut();
    EXPECT_EQ(kit::clipboardText().toStdString(), "0.0\t0.1\n1.0\t1.1");
    EXPECT_EQ(rows().toStdString(), "_ _ 0.2 0.3 | _ 1.1 1.2 1.3 | 2.0 2.1 2.2 2.3");
    EXPECT_EQ(kit::beepCount(), 1);
    EXPECT_EQ(window->IsModified(), 1);
}

TEST_F(Clipboard, PasteFillsFromTheAnchorAndGrowsRows)
{
    // The member "table" holds the expected contents in the form rows() gives, and "beeps" the
    // count after that one paste.
    struct Case {
        const char* what;
        int row;
        int column;
        const char* text;
        const char* table;
        int beeps;
    };
    // Rows grow but columns do not. Three lines pasted at row 2 of 3 add rows 3 and 4, whose other
    // cells have no text. Four fields pasted at column 2 of 4 leave room for p and q only; r and s
    // are dropped with one beep between them.
    const Case cases[] = {
        {"a spreadsheet's block", 0, 0, "1\t2\n3\t4\n", "1 2 0.2 0.3 | 3 4 1.2 1.3 | 2.0 2.1 2.2 2.3", 0},
        {"three lines from the last row", 2, 2, "a\nb\nc", "0.0 0.1 0.2 0.3 | 1.0 1.1 1.2 1.3 | 2.0 2.1 a 2.3 | <none> <none> b <none> | <none> <none> c <none>", 0},
        {"a final line end adds no row", 2, 0, "x\n", "0.0 0.1 0.2 0.3 | 1.0 1.1 1.2 1.3 | x 2.1 2.2 2.3", 0},
        {"one field too many beeps and keeps the rest", 1, 2, "p\tq\tr\ts", "0.0 0.1 0.2 0.3 | 1.0 1.1 p q | 2.0 2.1 2.2 2.3", 1},
        {"CR LF ends a row", 0, 2, "5\t6\r\n7\t8\r\n", "0.0 0.1 5 6 | 1.0 1.1 7 8 | 2.0 2.1 2.2 2.3", 0},
        {"a lone CR stays in its cell", 0, 3, "a\rb", "0.0 0.1 0.2 a\rb | 1.0 1.1 1.2 1.3 | 2.0 2.1 2.2 2.3", 0},
        {"empty fields empty cells", 1, 0, "\t\tz", "0.0 0.1 0.2 0.3 | _ _ z 1.3 | 2.0 2.1 2.2 2.3", 0},
    };
    for (const Case& c : cases) {
        // Each case needs the original 3 by 4 table, because the paste before it changed cells and
        // may have added rows.
        SetUp();
        select(c.row, c.column, c.row, c.column);
        kit::setClipboardText(QString::fromUtf8(c.text));
        view().paste();
        EXPECT_EQ(rows().toStdString(), c.table) << c.what;
        EXPECT_EQ(kit::beepCount(), c.beeps) << c.what;
        EXPECT_EQ(window->IsModified(), 1) << c.what;
    }
}

TEST_F(Clipboard, PasteSkipsReadOnlyCellsAndNeedsASelection)
{
    // The field that meets the read-only column is used up and not moved along: "b" is lost and
    // "c" still lands in column 2. Unlike a cut, this makes no beep.
    table->SetColumnReadOnly(1, 1);
    kit::setClipboardText("a\tb\tc");
    view().paste();
    EXPECT_EQ(rows().toStdString(), "0.0 0.1 0.2 0.3 | 1.0 1.1 1.2 1.3 | 2.0 2.1 2.2 2.3") << "nothing selected";
    select(2, 0, 2, 0);
    view().paste();
    EXPECT_EQ(rows().toStdString(), "0.0 0.1 0.2 0.3 | 1.0 1.1 1.2 1.3 | a 2.1 c 2.3");
    EXPECT_EQ(kit::beepCount(), 0);

    // A fresh window is needed because the paste above has already marked this one modified.
    SetUp();
    select(0, 0, 0, 0);
    kit::setClipboardText("0.0");
    view().paste();
    EXPECT_EQ(window->IsModified(), 0) << "a paste that changed nothing marks nothing";
}

TEST_F(Clipboard, ABlockCopiedAndPastedBackIsUnchanged)
{
    table->SetCellText(1, 1, "12,5 \"quoted\"");
    table->SetCellText(1, 2, QString());
    select(0, 0, 2, 3);
    view().copy();
    const QString before = rows();
    const QString copied = kit::clipboardText();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) table->SetCellText(r, c, "changed");
    // The selection is still the whole block, so the paste starts at (0,0) without a new select().
    kit::setClipboardText(copied);
    view().paste();
    // The cell without a text comes back with an empty one: the same on the screen and in the text.
    auto shown = [](QString text) { return text.replace("<none>", "_").toStdString(); };
    EXPECT_EQ(shown(rows()), shown(before));
}

TEST_F(Clipboard, TheKeysAndTheApplicationsCommandsReachTheCells)
{
    window->show();
    // The key events and the focus command depend on the cell view holding the focus in an active
    // window.
    QApplication::setActiveWindow(window.get());
    table->GetCellView()->setFocus();
    select(0, 0, 0, 1);
    QTest::keyClick(table->GetCellView(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(kit::clipboardText().toStdString(), "0.0\t0.1");
    select(2, 2, 2, 2);
    QTest::keyClick(table->GetCellView(), Qt::Key_V, Qt::ControlModifier);
    // The two copied fields go to (2,2) and (2,3); the second one shows that the whole block
    // arrived.
    EXPECT_EQ(cellText(*table, 2, 3), "0.1");
    select(1, 0, 1, 0);
    EXPECT_EQ(kit::focusCommand("cut"), 1);
    EXPECT_EQ(cellText(*table, 1, 0), "");
}

TEST_F(Clipboard, TheRowTitlesCopyLeadsEachRowWithItsTitle)
{
    Table inventory;
    inventory.Init();
    inventory.SetRowCount(2);
    inventory.SetColumnCount(2);
    inventory.SetRowTitle(0, "House 1");
    inventory.SetCellText(0, 0, "a");
    inventory.SetCellText(0, 1, "b");
    // Row 1 has no title and its second cell no text. Both still keep their places in the copied
    // line, which therefore begins and ends with a tab.
    inventory.SetCellText(1, 0, "c");
    inventory.GetCellView()->selectAll();
    inventory.CommitEdit();
    copyTableWithRowTitles(inventory, 0);
    EXPECT_EQ(kit::clipboardText().toStdString(), "House 1\ta\tb\n\tc\t");
}

}  // namespace

#include "test_table_clipboard.moc"
