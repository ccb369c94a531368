// Editing by mouse and keyboard: which selection starts an edit, what commits and abandons it,
// the table's keys, the three editors and their shared items, and the headers and corner button.

#include "Table.h"
#include "TableEditors.h"
#include "TableViews.h"
#include "kColumnGroup.h"
#include "ktable.h"

#include "Window.h"

#include "table_test_support.h"

#include <QComboBox>
#include <QIntValidator>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using tabletest::cellText;
using tabletest::clickCell;
using tabletest::pressKey;
using tabletest::selectedCell;
using tabletest::TableTest;
using tabletest::typeText;

// A window with a table of 4 rows by 3 text columns (column 1 read-only) and an entry after it.
class Editing : public TableTest {
protected:
    // The entry comes after the table in the window, so Tab leaves the table towards it and
    // Backtab comes back from it. The focus tests depend on that order.
    void SetUp() override
    {
        TableTest::SetUp();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        table = new ktable(window.get());
        table->Init();
        layout->addWidget(table);
        after = new QLineEdit(window.get());
        after->setObjectName("after");
        layout->addWidget(after);
        table->SetRowCount(4);
        table->SetColumnCount(3);
        table->SetColumnReadOnly(-2, 0);
        table->SetColumnReadOnly(1, 1);
        // One text editor, set for the default column -2, serves each column that has no editor of
        // its own. CheckEditing and the drop-down tests replace it in column 2 only.
        table->SetColumnEditor(-2, createKtableTextEditor(*table));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) table->SetCellText(r, c, QString("%1.%2").arg(r).arg(c));
        window->resize(500, 300);
        window->show();
        QApplication::setActiveWindow(window.get());
        // Lets the showing and the layout take effect before a test turns cells into mouse
        // positions.
        QCoreApplication::processEvents();
    }
    // Deleting the window deletes the table and the entry, which are its children. A test may
    // already have reset the window itself; a second reset does nothing.
    void TearDown() override { window.reset(); }

    // Gives whichever line edit has the focus, or null if another kind of widget has it. It would
    // also return the entry after the table, so it is meaningful only while a cell's text is being
    // edited.
    QLineEdit* editingEntry() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    // Focus that arrives by Tab or Backtab makes the table choose a cell. Another reason is passed
    // here for tests that only want the keys to reach the cells.
    void focusCells() { table->GetCellView()->setFocus(Qt::OtherFocusReason); }

    std::unique_ptr<QWidget> window;
    ktable* table = nullptr;
    QLineEdit* after = nullptr;
};

TEST_F(Editing, AClickOnAnEditableCellStartsItsEditWithTheWholeTextSelected)
{
    clickCell(*table, 2, 0);
    ASSERT_TRUE(table->IsEditing());
    EXPECT_EQ(table->GetEditRow(), 2);
    EXPECT_EQ(table->GetEditColumn(), 0);
    QLineEdit* entry = editingEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->selectedText().toStdString(), "2.0");
    // With the whole text selected, the first character typed replaces "2.0" and the rest follow
    // it, so the entry holds "42".
    typeText("42");
    clickCell(*table, 3, 2);
    EXPECT_EQ(cellText(*table, 2, 0), "42") << "typing replaced the text; the new selection committed it";
    EXPECT_EQ(table->GetEditRow(), 3);

    // The click also ends the edit in (3,2). The read-only cell becomes the selected one even
    // though no edit follows.
    clickCell(*table, 0, 1);
    EXPECT_FALSE(table->IsEditing()) << "a read-only cell starts no edit";
    EXPECT_EQ(selectedCell(*table), std::make_pair(0, 1));
}

TEST_F(Editing, ChoosingACellByKeyboardStartsItsEdit)
{
    // Column 1 is read-only, so this click selects without opening an entry and the arrow keys go
    // to the cells. Down stays in that column and opens nothing; Left reaches the editable column
    // 0 and opens an edit.
    clickCell(*table, 0, 1);
    ASSERT_FALSE(table->IsEditing());
    pressKey(Qt::Key_Down);
    EXPECT_EQ(selectedCell(*table), std::make_pair(1, 1)) << "the single selection follows the current cell";
    pressKey(Qt::Key_Left);
    ASSERT_TRUE(table->IsEditing());
    EXPECT_EQ(table->GetEditRow(), 1);
    EXPECT_EQ(table->GetEditColumn(), 0);
    // While a text is edited Left and Right move its caret; Up and Down move the cell.
    pressKey(Qt::Key_End);
    // The text "1.0" has three characters: End puts the caret at 3 and Left moves it to 2. The "5"
    // typed there goes between the point and the zero, which gives "1.50".
    pressKey(Qt::Key_Left);
    EXPECT_EQ(editingEntry()->cursorPosition(), 2);
    EXPECT_EQ(table->GetEditColumn(), 0);
    typeText("5");
    // Up belongs to the table even during an edit: it commits the entry and opens the cell above.
    pressKey(Qt::Key_Up);
    EXPECT_EQ(cellText(*table, 1, 0), "1.50");
    EXPECT_EQ(table->GetEditRow(), 0);
}

TEST_F(Editing, WithDoubleClickEditASingleClickOnlyChooses)
{
    table->SetDoubleClickEdit(1);
    clickCell(*table, 1, 2);
    EXPECT_FALSE(table->IsEditing());
    EXPECT_EQ(selectedCell(*table), std::make_pair(1, 2));
    tabletest::doubleClickCell(*table, 2, 2);
    EXPECT_TRUE(table->IsEditing());
    EXPECT_EQ(table->GetEditRow(), 2);
    // The double click left an edit open. It is closed and the focus given to the cells, so that
    // Down is a choice of the cell below and not a key for the entry.
    table->CommitEdit();
    focusCells();
    pressKey(Qt::Key_Down);
    EXPECT_TRUE(table->IsEditing()) << "a choice by keyboard still starts the edit";
}

TEST_F(Editing, ReturnMovesDownAndChangesNothingInTheLastRow)
{
    clickCell(*table, 2, 2);
    typeText("x");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(cellText(*table, 2, 2), "x");
    EXPECT_EQ(table->GetEditRow(), 3);
    // In the last row Return neither moves nor commits: the "y" stays in the open entry, and the
    // stored text is still "3.2".
    typeText("y");
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(table->IsEditing()) << "Return in the last row changes nothing";
    EXPECT_EQ(table->GetEditRow(), 3);
    EXPECT_EQ(selectedCell(*table), std::make_pair(3, 2));
    EXPECT_EQ(cellText(*table, 3, 2), "3.2");
}

TEST_F(Editing, TabMovesToTheNextEditableCellAndOffTheLastOne)
{
    // Tab goes along a row and then to the start of the next: (0,0), (0,2), (1,0), with column 1
    // skipped. Backtab takes the same path in reverse.
    clickCell(*table, 0, 0);
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(table->GetEditColumn(), 2) << "the read-only column is passed over";
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(table->GetEditRow(), 1);
    EXPECT_EQ(table->GetEditColumn(), 0);
    pressKey(Qt::Key_Backtab);
    EXPECT_EQ(table->GetEditRow(), 0);
    EXPECT_EQ(table->GetEditColumn(), 2);

    clickCell(*table, 3, 2);
    typeText("last");
    // From the last editable cell Tab has nowhere to go in the table, so it commits the edit,
    // clears the selection and passes the focus on.
    pressKey(Qt::Key_Tab);
    EXPECT_FALSE(table->IsEditing());
    EXPECT_EQ(cellText(*table, 3, 2), "last");
    EXPECT_EQ(QApplication::focusWidget(), after) << "the focus moves on to the window's next item";
    EXPECT_FALSE(table->GetCellView()->selectionModel()->hasSelection());
}

TEST_F(Editing, FocusArrivingForwardChoosesTheFirstEditableCell)
{
    after->setFocus();
    // With columns 0 and 1 both read-only, the first editable cell is (0,2). The last cell, (3,2),
    // stays editable and is the one chosen when the focus comes backward.
    table->SetColumnReadOnly(0, 1);
    pressKey(Qt::Key_Backtab);
    EXPECT_EQ(selectedCell(*table), std::make_pair(3, 2)) << "backward: the last cell";
    // The focus has to leave the table first, or the next call would not be an arrival. The reason
    // passed with it stands in for a real Tab key, since no item comes before the table in this
    // window.
    after->setFocus();
    table->GetCellView()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(selectedCell(*table), std::make_pair(0, 2));
}

TEST_F(Editing, BeginAndEndChooseTheCornersOnlyWhenNotEditing)
{
    clickCell(*table, 2, 0);
    pressKey(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(table->GetEditRow(), 2) << "while editing the key goes to the entry";
    // The caret goes to 3, the end of "2.0", which shows that the entry took the key and the table
    // did not.
    EXPECT_EQ(editingEntry()->cursorPosition(), 3);
    table->CommitEdit();
    pressKey(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(selectedCell(*table), std::make_pair(3, 2));
    // Choosing (3,2) opened an edit in its turn. Unless it is closed, Ctrl+Home would go to the
    // entry, just as Ctrl+End did above.
    table->CommitEdit();
    focusCells();
    pressKey(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(selectedCell(*table), std::make_pair(0, 0));
}

TEST_F(Editing, EscapeAbandonsTheEdit)
{
    clickCell(*table, 1, 0);
    // The typed text lives in the entry alone until a commit, so abandoning the edit leaves the
    // cell's stored text as it was.
    typeText("dropped");
    pressKey(Qt::Key_Escape);
    EXPECT_FALSE(table->IsEditing());
    EXPECT_EQ(cellText(*table, 1, 0), "1.0");
    EXPECT_EQ(QApplication::focusWidget(), table->GetCellView());
}

TEST_F(Editing, APressOnAHeaderOrAWindowCommandCommitsTheEdit)
{
    clickCell(*table, 1, 0);
    typeText("header");
    QHeaderView* header = table->GetColumnHeaderView();
    // The section's position is its x within the header's viewport, so the click falls 5 pixels
    // inside column 2.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(2) + 5, 5));
    EXPECT_EQ(cellText(*table, 1, 0), "header");

    // The fixture's window is a plain QWidget without commands, so this part needs a kit::Window
    // of its own. The layout and the table are its children and go with it at the end of the test.
    kit::Window owner;
    auto* layout = new QVBoxLayout(&owner);
    auto* inWindow = new ktable(&owner);
    inWindow->Init();
    layout->addWidget(inWindow);
    inWindow->SetRowCount(1);
    inWindow->SetColumnCount(1);
    inWindow->SetColumnReadOnly(0, 0);
    inWindow->SetColumnEditor(0, createKtableTextEditor(*inWindow));
    // The handler does nothing but return 1, so the commit seen below can come only from issuing
    // the command.
    owner.InstallCommands({{"StoreCmd", [](kit::Window&) { return 1; }, {}}});
    owner.show();
    QApplication::setActiveWindow(&owner);
    clickCell(*inWindow, 0, 0);
    typeText("typed");
    owner.IssueCommand("StoreCmd");
    EXPECT_FALSE(inWindow->IsEditing());
    EXPECT_EQ(cellText(*inWindow, 0, 0), "typed");
}

TEST_F(Editing, TheHeadersSelectWholeColumnsAndRowsAndTheCornerEveryCell)
{
    QHeaderView* columns = table->GetColumnHeaderView();
    QTest::mouseClick(columns->viewport(), Qt::LeftButton, {}, QPoint(columns->sectionViewportPosition(2) + 20, 5));
    const QModelIndexList chosen = table->GetCellView()->selectionModel()->selectedIndexes();
    // One index for each of the four rows, all in the clicked column.
    EXPECT_EQ(chosen.size(), 4);
    for (const QModelIndex& cell : chosen) EXPECT_EQ(cell.column(), 2);

    ktablebutton* corner = table->GetCornerButton();
    QTest::mouseClick(corner, Qt::LeftButton);
    // Four rows by three columns make twelve cells.
    EXPECT_EQ(table->GetCellView()->selectionModel()->selectedIndexes().size(), 12);
    QTest::mouseClick(corner, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_FALSE(table->GetCellView()->selectionModel()->hasSelection()) << "\"Adjust\" clears";
    // The Control click has just emptied the selection, so with columns and rows both unselectable
    // a plain click must leave it empty.
    table->SetColumnsSelectable(0);
    table->SetRowsSelectable(0);
    QTest::mouseClick(corner, Qt::LeftButton);
    EXPECT_FALSE(table->GetCellView()->selectionModel()->hasSelection());
}

TEST_F(Editing, AGroupBandSelectsItsColumnsTogether)
{
    // The group spans columns 1 and 2, so choosing it selects two columns of four rows, eight
    // cells.
    auto* damage = new kColumnGroupItem(1, 2, 1);
    damage->SetTitleString("Damage");
    table->AddColumnGroup(damage);
    QCoreApplication::processEvents();
    kcolumnListView* header = table->GetColumnHeaderView();
    // The click is near the top of the header, in the group's band, and over column 2 only. Column
    // 1 is selected too because the band acts for the whole group.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(2) + 10, 3));
    EXPECT_EQ(table->GetCellView()->selectionModel()->selectedIndexes().size(), 8);
    EXPECT_EQ(header->IsGroupSelected(*damage), 1);
    // Choosing one cell of the group replaces the selection, and a group counts as selected only
    // while its columns are selected as a whole.
    clickCell(*table, 0, 2);
    EXPECT_EQ(header->IsGroupSelected(*damage), 0);
}

TEST_F(Editing, DraggingAColumnBorderResizesItAndRefusesNothingWide)
{
    kcolumnListView* header = table->GetColumnHeaderView();
    QWidget* area = header->viewport();
    const int width = table->GetColumnWidth(0);
    // The right edge of column 0 in the viewport. The press comes 1 pixel before it and the
    // release 29 after it, so the pointer travels 30, and the width grows by that travel wherever
    // on the border the press fell.
    const int border = header->sectionViewportPosition(0) + header->sectionSize(0);
    QTest::mouseMove(area, QPoint(border - 1, 8));
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(border - 1, 8));
    QTest::mouseMove(area, QPoint(border + 29, 8));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(border + 29, 8));
    EXPECT_EQ(table->GetColumnWidth(0), width + 30);

    // Measured after the first drag, because widening column 0 moved column 1 to the right by 30.
    const int border1 = header->sectionViewportPosition(1) + header->sectionSize(1);
    const int width1 = table->GetColumnWidth(1);
    QTest::mouseMove(area, QPoint(border1, 8));
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(border1, 8));
    // The release is 10 pixels left of the column's own left edge, which would make the width -10.
    // The old width stays and the refusal beeps once.
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(border1 - width1 - 10, 8));
    EXPECT_EQ(table->GetColumnWidth(1), width1) << "past the column's left edge: refused";
    EXPECT_EQ(kit::beepCount(), 1);
}

TEST_F(Editing, RowBordersDragOnlyWhereRowsAreResizable)
{
    krowListView* header = table->GetRowHeaderView();
    QWidget* area = header->viewport();
    const int height = table->GetRowHeight(1);
    const int border = header->sectionViewportPosition(1) + header->sectionSize(1);
    // Runs the same gesture twice, so that SetRowsResizable is the only difference between the two
    // results. The border is measured once, which holds because the first drag leaves the row's
    // height alone.
    auto drag = [&](int by) {
        QTest::mouseMove(area, QPoint(5, 2));
        QTest::mouseMove(area, QPoint(5, border));
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(5, border));
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(5, border + by));
    };
    drag(12);
    EXPECT_EQ(table->GetRowHeight(1), height) << "rows are not resizable by default";
    table->SetRowsResizable(1);
    drag(12);
    EXPECT_EQ(table->GetRowHeight(1), height + 12);
}

// ---- The check editors ---------------------------------------------------------------------------

class CheckEditing : public Editing {
protected:
    // Builds on the Editing table: column 2 gets a check editor, and its cells hold the texts
    // "True" in row 1 and "False" elsewhere. Column 1 stays read-only, which gives the tests a
    // cell to start from without opening an edit.
    void SetUp() override
    {
        Editing::SetUp();
        table->SetColumnEditor(2, newktableCheckEditor(*table));
        for (int r = 0; r < 4; ++r) table->SetCellTextString(r, 2, r == 1 ? "True" : "False");
    }
    // Asks the table each time and keeps no pointer, because a test may put another editor in
    // column 2 and the toggle belongs to the editor. The result is null if the editor's item is
    // not a button.
    QAbstractButton* checkItem() const { return qobject_cast<QAbstractButton*>(table->GetCellEditor(-1, 2)->GetItem()); }
};

TEST_F(CheckEditing, AClickTogglesAtOnceAndCommitsTrue)
{
    // Row 0 holds "False". This one click opens the edit and turns the toggle, but the cell reads
    // "True" only after the click on (0,0) commits it.
    clickCell(*table, 0, 2);
    ASSERT_TRUE(table->IsEditing());
    EXPECT_TRUE(checkItem()->isChecked()) << "the click shows the turned state at once";
    clickCell(*table, 0, 0);
    EXPECT_EQ(cellText(*table, 0, 2), "True");

    // A keyboard choice shows the current state; Space turns it.
    focusCells();
    // The click on (0,0) opened a text edit, which is closed here. The read-only cell (1,1) is
    // then one key away from the check cell (1,2), so that cell is reached without being clicked.
    table->CommitEdit();
    clickCell(*table, 1, 1);
    pressKey(Qt::Key_Right);
    ASSERT_TRUE(table->IsEditing());
    EXPECT_TRUE(checkItem()->isChecked());
    // The toggle has the focus during the edit and takes the key. It goes from checked to
    // unchecked, so the commit writes "False".
    pressKey(Qt::Key_Space);
    table->CommitEdit();
    EXPECT_EQ(cellText(*table, 1, 2), "False");
}

TEST_F(CheckEditing, APressReleasedOverAnotherCellDoesNotToggle)
{
    QWidget* area = table->GetCellView()->viewport();
    // The press is on row 2 and the release on row 3. Neither makes a full click on a cell, so
    // whatever edit may be open commits "False" as it was.
    QTest::mousePress(area, Qt::LeftButton, {}, tabletest::cellCentre(*table, 2, 2));
    QTest::mouseMove(area, tabletest::cellCentre(*table, 3, 2));
    QTest::mouseRelease(area, Qt::LeftButton, {}, tabletest::cellCentre(*table, 3, 2));
    table->CommitEdit();
    EXPECT_EQ(cellText(*table, 2, 2), "False");
    EXPECT_EQ(cellText(*table, 3, 2), "False");
}

// A check cell turns over only by the user's own click or key on it, with the kit's check editor
// and the input table's alike: an edit begun any other way shows the cell as stored and commits
// it unchanged. Every check cell reads "True" before each case.
TEST_F(CheckEditing, ACellTurnsOverOnlyByAClickOrAKeyOnIt)
{
    // Each "begin" does all that is needed to open an edit on column 2 of "row", and for the last
    // case turns it as well. The loop below then checks which cell is edited, what the toggle
    // shows and what a commit stores.
    const struct {
        const char* how;
        int row;  // the check cell the edit begins on (column 2)
        std::function<void()> begin;
        bool turned;
    } cases[] = {
        {"a click on it", 2, [this] { clickCell(*table, 2, 2); }, true},
        {"a keyboard move onto it", 1,
         [this] {
             clickCell(*table, 1, 1);
             pressKey(Qt::Key_Right);
         },
         false},
        {"the focus arriving forward: the first editable cell", 0,
         [this] {
             // With columns 0 and 1 read-only, the check cell (0,2) becomes the first editable
             // cell. The loop makes column 0 editable again before the next case.
             table->SetColumnReadOnly(0, 1);
             after->setFocus();
             table->GetCellView()->setFocus(Qt::TabFocusReason);
         },
         false},
        {"the focus arriving backward: the last cell", 3,
         [this] {
             after->setFocus();
             pressKey(Qt::Key_Backtab);
         },
         false},
        {"a click that chose it with another cell, then a keyboard move", 1,
         [this] {
             clickCell(*table, 0, 0);
             table->CommitEdit();
             // Shift extends the selection from (0,0) to (1,2), so the check cell is clicked but
             // chosen along with others. That click must not linger and turn the cell when the
             // keyboard reaches it later.
             clickCell(*table, 1, 2, Qt::ShiftModifier);
             clickCell(*table, 1, 1);
             pressKey(Qt::Key_Right);
         },
         false},
        {"a keyboard move onto it, then Space on the toggle", 1,
         [this] {
             clickCell(*table, 1, 1);
             pressKey(Qt::Key_Right);
             pressKey(Qt::Key_Space);
         },
         true},
    };
    for (const bool inputTable : {false, true}) {
        SCOPED_TRACE(inputTable ? "the input table's check editor" : "the kit's check editor");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.how);
            // Drops what the case before left behind, so the order of the cases does not matter.
            // The edit is ended before SetColumnEditor replaces the editor it uses.
            table->CancelEdit();
            table->GetCellView()->clearSelection();
            table->SetColumnReadOnly(0, 0);
            table->SetColumnEditor(2, inputTable ? new TableCheckEditor(*table) : newktableCheckEditor(*table));
            for (int r = 0; r < 4; ++r) table->SetCellTextString(r, 2, "True");
            c.begin();
            ASSERT_TRUE(table->IsEditing());
            // A case that opened some other cell would prove nothing about this one, so the test
            // stops here if the edit is in the wrong place.
            ASSERT_EQ(std::make_pair(table->GetEditRow(), table->GetEditColumn()), std::make_pair(c.row, 2));
            // The stored text is "True", so the toggle is checked unless the case turned it.
            EXPECT_EQ(checkItem()->isChecked(), !c.turned) << "what the edit shows";
            table->CommitEdit();
            // Looks at all four rows, so a turn that lands in the wrong row is caught as well.
            for (int r = 0; r < 4; ++r) EXPECT_EQ(cellText(*table, r, 2), r == c.row && c.turned ? "False" : "True") << r;
        }
    }
}

// ---- Drop-downs, texts and the shared items ------------------------------------------------------

TEST_F(Editing, TheDropDownOpensOnTheMatchingChoice)
{
    auto* choices = new ktablePopdownEditor(*table);
    choices->SetChoices(QStringList{"2010", "2020", "2030", "2040", "2050", "2060", "2070", "2080", "2090"});
    table->SetColumnEditor(2, choices);
    table->SetCellTextString(1, 2, "2030");
    table->SetCellTextString(2, 2, "1999");
    clickCell(*table, 1, 2);
    // The item stays the same widget when the choices change, so this pointer serves for the rest
    // of the test.
    auto* popdown = qobject_cast<QComboBox*>(choices->GetItem());
    ASSERT_NE(popdown, nullptr);
    EXPECT_EQ(popdown->currentIndex(), 2);
    // The list shows at most five rows: nine choices give 5 here, and three choices give 3 further
    // down.
    EXPECT_EQ(popdown->maxVisibleItems(), 5);
    popdown->setCurrentIndex(4);
    // This click does two things in turn: it commits index 4, "2050", to row 1, and then opens row
    // 2, whose "1999" is not among the choices.
    clickCell(*table, 2, 2);
    EXPECT_EQ(cellText(*table, 1, 2), "2050");
    EXPECT_EQ(popdown->currentIndex(), 0) << "no match: the first choice";
    // A commit here would write the first choice over "1999". Cancelling closes the edit without
    // that, before the choices are replaced.
    table->CancelEdit();

    choices->SetChoices(QStringList{"a", "b", "c"});
    clickCell(*table, 0, 2);
    EXPECT_EQ(popdown->maxVisibleItems(), 3);
    table->CancelEdit();
    // Without a list there is no current choice, so the commit has nothing to write and the cell
    // keeps its text.
    choices->SetChoices(std::nullopt);
    clickCell(*table, 3, 2);
    table->CommitEdit();
    EXPECT_EQ(cellText(*table, 3, 2), "3.2") << "nothing selected writes nothing";
}

TEST_F(Editing, TheTextFieldTakesTheCellsLook)
{
    table->SetColumnJustify(2, 1);
    QFont font("DejaVu Sans");
    font.setPixelSize(15);
    table->SetColumnFont(2, font);
    table->SetCellForeground(1, 2, QColor(200, 0, 0));
    clickCell(*table, 1, 2);
    QLineEdit* entry = editingEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->alignment() & Qt::AlignRight);
    EXPECT_EQ(entry->font().pixelSize(), 15);
    EXPECT_EQ(entry->palette().color(QPalette::Text), QColor(200, 0, 0));
    // The entry reaches 3 pixels past the cell on each side: a cell of 80 by 20 would get an entry
    // of 86 by 26.
    EXPECT_EQ(entry->geometry(), table->GetCellView()->CellRect(1, 2).adjusted(-3, -3, 3, 3));
}

TEST_F(Editing, EditorsOfAKindShareOneItemPerTable)
{
    ktable other;
    other.Init();
    ktableEditor* first = createKtableTextEditor(other);
    ktableEditor* second = createKtableTextEditor(other);
    other.SetColumnEditor(0, first);
    other.SetColumnEditor(1, second);
    EXPECT_EQ(first->GetItem(), second->GetItem());
    EXPECT_NE(first->GetItem(), table->GetCellEditor(-1, -2)->GetItem()) << "each table has its own";
    // A QPointer becomes null when its widget is deleted, so the item can be watched without being
    // kept alive. No events run before the checks, so the item must go at once with its last
    // editor, not by a deferred delete.
    QPointer<QWidget> item = first->GetItem();
    other.SetColumnEditor(0, nullptr);
    EXPECT_FALSE(item.isNull()) << "one editor still serves the table";
    other.SetColumnEditor(1, nullptr);
    EXPECT_TRUE(item.isNull()) << "the last editor takes the item with it";
}

TEST_F(Editing, ACopiedTableClonesItsEditors)
{
    auto* choices = new ktablePopdownEditor(*table);
    choices->SetChoices(QStringList{"x", "y"});
    table->SetColumnEditor(2, choices);
    // The copy has no parent, so it is not part of the fixture's window and can outlive it.
    auto copy = std::make_unique<ktable>();
    copy->CopyFrom(*table);
    auto* cloned = dynamic_cast<ktablePopdownEditor*>(copy->GetColumnEditor(2));
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, choices);
    EXPECT_EQ(cloned->GetChoices(), choices->GetChoices());
    // The source's list now has one entry while the clone still has "x" and "y", so the two share
    // no list.
    choices->SetChoices(QStringList{"z"});
    EXPECT_EQ(cloned->GetChoices()->size(), 2) << "an equal but separate choice list";
    ASSERT_NE(copy->GetCellEditor(-1, -2), nullptr);
    EXPECT_NE(copy->GetCellEditor(-1, -2)->GetItem(), table->GetCellEditor(-1, -2)->GetItem());
    // This deletes the source table, so neither "table" nor the source's item may be touched from
    // here on.
    window.reset();
    EXPECT_EQ(copy->GetCellEditor(-1, -2)->BeginEdit(0, 0, 1, QRect(0, 0, 50, 20)), 1)
        << "the copy's editors work after the source is gone";
}

// ---- The input table's text editor ---------------------------------------------------------------

TEST_F(Editing, TheInputTableEditorHandsItsSpecToTheProgramsEntry)
{
    // The window framework installs its text item; here an entry that reads integer specs.
    QStringList specs;
    // The entry maker is shared by all tables and holds a reference to the local list. The
    // destructor clears it even when an ASSERT leaves the test early, and as it is declared after
    // the list, it runs while the list still exists.
    struct Restore {
        ~Restore() { setTableTextEntryMaker({}); }
    } restore;
    // The first function makes the entry, the second applies a column's spec to it.
    setTableTextEntryMaker({[](QWidget* parent) { return new QLineEdit(parent); },
                            [&specs](QLineEdit& entry, const QString& spec) {
                                specs << spec;
                                // The entry is shared by both columns, so a spec without ":I" has
                                // to remove the validator, or the filter of column 0 would stay on
                                // in column 1. Each new validator is owned by the entry.
                                entry.setValidator(spec.contains(":I") ? new QIntValidator(&entry) : nullptr);
                            }});
    ktable input;
    input.Init();
    input.SetRowCount(2);
    input.SetColumnCount(2);
    input.SetColumnReadOnly(-2, 0);
    auto* years = new TableTextEditor(input);
    years->SetFilterSpec(QStringLiteral("SYear:I4"));
    input.SetColumnEditor(0, years);
    input.SetColumnEditor(1, newTableTextEditor(input));
    EXPECT_EQ(years->GetItem(), input.GetColumnEditor(1)->GetItem()) << "one entry for the table";
    input.SetCellTextString(0, 0, "2020");
    input.resize(300, 200);
    input.show();
    QApplication::setActiveWindow(&input);
    clickCell(input, 0, 0);
    ASSERT_TRUE(input.IsEditing());
    // Typing replaces the selected "2020": 1 and 9 are taken, the letter is refused and 5 follows,
    // which leaves "195".
    typeText("19a5");
    input.CommitEdit();
    EXPECT_EQ(cellText(input, 0, 0), "195") << "the integer filter refused the letter";
    clickCell(input, 0, 1);
    typeText("a");
    input.CommitEdit();
    EXPECT_EQ(cellText(input, 0, 1), "a") << "a column without a spec takes any text";
    // The spec is handed over once for each edit, in the order the cells were opened. The column
    // without a spec passes an empty one and is not left out.
    EXPECT_EQ(specs, QStringList({"SYear:I4", ""}));
}

}  // namespace
