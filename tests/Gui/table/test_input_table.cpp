// The input table: its binding in a window, its white cells, the one fit of its columns to their
// titles, the program's text and check editors with the window's modified flag, and a table that
// goes in the midst of an edit.

#include "Table.h"
#include "TableClasses.h"

#include "kColumnGroup.h"
#include "ktableModel.h"

#include "ClassRegistry.h"
#include "Window.h"

#include "table_test_support.h"

#include <gtest/gtest.h>

namespace {

using tabletest::cellText;
using tabletest::clickCell;
using tabletest::TableTest;

// Window classes named as the program's, so that the table knows them by their class names.
class Dialog : public kit::Window {
    Q_OBJECT
};

class ReportDialog : public kit::Window {
    Q_OBJECT
};

class InputTable : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        kit::registerClass<Dialog>("Dialog", "vdialog");
        window.reset(static_cast<Dialog*>(kit::loadWindow("TestInput")));
        table = Table::FromTag(*window, "PlanTable");
    }

    std::unique_ptr<Dialog> window;
    Table* table = nullptr;
};

TEST_F(InputTable, FromTagPutsALoadedTableInTheItemsPlace)
{
    EXPECT_EQ(window->FindItem<Table>("PlanTable"), table);
    EXPECT_EQ(Table::Cast(window->FindItem("PlanTable")), table);
    EXPECT_EQ(table->GetColumnCount(), 2) << "the entry named by the item's tag";
    EXPECT_EQ(table->GetCellView()->Colour(2), QColor(Qt::white));
    registerTableClasses();
    EXPECT_TRUE(kit::isKindOf(table, "Table"));
    EXPECT_TRUE(kit::isKindOf(table, "ktable"));
    EXPECT_FALSE(kit::isKindOf(table, "CCPTable"));
}

TEST_F(InputTable, ColumnsWidenOnceToTheirTitlesAtTheFirstOpening)
{
    const QFontMetrics metrics(table->FindColumnTitleFont(1));
    const int longer = metrics.horizontalAdvance("the analysis that is compared");
    EXPECT_EQ(table->GetColumnWidth(1), 30);
    window->Open();
    EXPECT_EQ(table->HasFittedHeaders(), 1);
    EXPECT_EQ(table->GetColumnWidth(1), longer) << "the longer line, no margin added";
    EXPECT_EQ(table->GetColumnWidth(0), std::max(40, metrics.horizontalAdvance("Plan")));
    table->SetColumnWidth(1, 50);
    window->Close();
    window->Open();
    EXPECT_EQ(table->GetColumnWidth(1), 50) << "not widened again at a later opening";

    Table hidden;
    hidden.Init();
    hidden.SetColumnHeaderShown(0);
    hidden.Open();
    EXPECT_EQ(hidden.HasFittedHeaders(), 0) << "the fit waits for the column header";
}

TEST_F(InputTable, AGroupTitleWiderThanItsColumnsWidensThemAtTheFirstOpening)
{
    table->SetColumnWidth(0, 20);
    table->SetColumnWidth(1, 20);
    auto* group = new kColumnGroupItem(0, 1, 1);
    group->SetTitleString("Expected annual damage");
    table->AddColumnGroup(group);
    window->Open();
    const QFontMetrics metrics(table->FindColumnTitleFont(0));
    EXPECT_GE(table->GetColumnWidth(0) + table->GetColumnWidth(1), metrics.horizontalAdvance("Expected annual damage"))
        << "the title is not cut off";
}

TEST_F(InputTable, ColumnsLeftToTheResourceWidenToTheirTextsIntoTheEmptyRoom)
{
    const QString description = "Earthen levee along the lower reach";
    const int resource = table->GetColumnWidth(2);
    enum Width { Kept, Text };
    const struct {
        int given;  // the width the program gives the column, -1 none
        QString text;
        Width width;
    } cases[] = {
        {-1, "1", Kept},          // a text that fits changes nothing
        {-1, description, Text},  // a description is shown whole
        {60, description, Kept},  // a width the program gave stays
        {0, description, Kept},   // a hidden column stays hidden
    };
    const int first = table->GetColumnCount();
    table->SetColumnCount(first + static_cast<int>(std::size(cases)));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const int column = first + static_cast<int>(k);
        if (cases[k].given >= 0) table->SetColumnWidth(column, cases[k].given);
        table->SetCellText(0, column, cases[k].text);
    }
    window->resize(1200, 300);
    window->Open();
    QApplication::processEvents();
    auto textWidth = [this](int column, const QString& text) {
        return QFontMetrics(table->ResolvedFont(0, column)).horizontalAdvance(text) + 2 * kMainView::kCellMargin;
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        const int column = first + static_cast<int>(k);
        if (cases[k].width == Kept)
            EXPECT_EQ(table->GetColumnWidth(column), cases[k].given >= 0 ? cases[k].given : resource);
        else
            EXPECT_GE(table->GetColumnWidth(column), textWidth(column, cases[k].text));
    }

    // A longer text filled while the window is shown widens its column too; a shorter one never
    // narrows it.
    table->SetCellText(1, first, description);
    QApplication::processEvents();
    const int widened = table->GetColumnWidth(first);
    EXPECT_GE(widened, textWidth(first, description));
    table->SetCellText(1, first, "2");
    QApplication::processEvents();
    EXPECT_EQ(table->GetColumnWidth(first), widened);
    // A column that comes before them takes their widths along, given or not.
    table->GetCellStore()->Insert(0, 1, kDimensionColumns);
    QApplication::processEvents();
    EXPECT_EQ(table->GetColumnWidth(first + 1), widened);
    EXPECT_FALSE(table->IsColumnWidthGiven(first + 1));
    EXPECT_EQ(table->GetColumnWidth(first + 3), 60);
    EXPECT_TRUE(table->IsColumnWidthGiven(first + 3));

    // A text longer than the room left takes only that room: no column is pushed out of sight,
    // and a wider window gives it more.
    table->SetColumnCount(table->GetColumnCount() + 1);
    QApplication::processEvents();
    ASSERT_LT(table->GetColumnHeaderView()->length(), table->GetCellView()->viewport()->width());
    const int last = table->GetColumnCount() - 1;
    const std::vector<int> before = [&] {
        std::vector<int> widths;
        for (int column = 0; column < last; ++column) widths.push_back(table->GetColumnWidth(column));
        return widths;
    }();
    table->SetCellText(0, last, description.repeated(10));
    QApplication::processEvents();
    const auto filled = [this] { return table->GetColumnHeaderView()->length() == table->GetCellView()->viewport()->width(); };
    EXPECT_TRUE(filled());
    for (int column = 0; column < last; ++column) EXPECT_EQ(table->GetColumnWidth(column), before[static_cast<std::size_t>(column)]);
    const int cut = table->GetColumnWidth(last);
    window->resize(1400, 300);
    QApplication::processEvents();
    EXPECT_GT(table->GetColumnWidth(last), cut);
    EXPECT_TRUE(filled());
}

TEST_F(InputTable, TypingAndCheckingMarkTheDialogModified)
{
    table->SetColumnEditor(0, newTableTextEditor(*table));
    table->SetColumnEditor(1, new TableCheckEditor(*table));
    window->Open();
    QApplication::setActiveWindow(window.get());
    window->SetModified(0);
    clickCell(*table, 0, 0);
    tabletest::typeText("Levee");
    EXPECT_EQ(window->IsModified(), 1);
    table->CommitEdit();
    EXPECT_EQ(cellText(*table, 0, 0), "Levee");

    window->SetModified(0);
    clickCell(*table, 1, 1);
    EXPECT_EQ(window->IsModified(), 1) << "a click that turns a check cell marks the Dialog";
    table->CommitEdit();
    EXPECT_EQ(cellText(*table, 1, 1), "True");

    // An edit the keyboard begins turns nothing and marks nothing; Space on the toggle does both.
    window->SetModified(0);
    clickCell(*table, 0, 0);
    table->CommitEdit();
    window->SetModified(0);
    tabletest::pressKey(Qt::Key_Down);
    tabletest::pressKey(Qt::Key_Tab);
    ASSERT_TRUE(table->IsEditing());
    ASSERT_EQ(table->GetEditRow(), 1);
    EXPECT_EQ(window->IsModified(), 0);
    tabletest::pressKey(Qt::Key_Space);
    EXPECT_EQ(window->IsModified(), 1);
    table->CommitEdit();
    EXPECT_EQ(cellText(*table, 1, 1), "False");
}

TEST_F(InputTable, DeleteEmptiesAChosenCellNotBeingEditedAndInsideAnEditDeletesAsATextField)
{
    using tabletest::pressKey;
    // The first cell of a column is clicked, a key pressed (none: 0), the choice perhaps
    // stretched to the second row; then Delete.
    const struct {
        const char* what;
        int column;
        int key;
        bool twoCells;
        const char* left;  // the first cell's text once the edit (if any) is over
        int modified;
    } cases[] = {
        {"a cell chosen again after its edit was abandoned", 0, Qt::Key_Escape, false, "", 1},
        {"a cell whose edit just began: its whole text is chosen", 0, 0, false, "", 1},
        {"inside an edit, the caret before the text", 0, Qt::Key_Home, false, "0000", 1},
        {"a read-only cell", 1, 0, false, "30000", 0},
        {"two chosen cells", 0, Qt::Key_Escape, true, "30000", 0},
    };
    table->SetRowCount(2);
    table->SetColumnEditor(-2, newTableTextEditor(*table));
    table->SetColumnReadOnly(0, 0);
    table->SetColumnReadOnly(1, 1);
    window->Open();
    QApplication::setActiveWindow(window.get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        table->CancelEdit();
        table->GetCellView()->clearSelection();
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column) table->SetCellText(row, column, "30000");
        window->SetModified(0);
        clickCell(*table, 0, c.column);
        if (c.key) pressKey(static_cast<Qt::Key>(c.key));
        if (c.twoCells) clickCell(*table, 1, c.column, Qt::ShiftModifier);
        pressKey(Qt::Key_Delete);
        table->CommitEdit();
        EXPECT_EQ(cellText(*table, 0, 0), c.left);
        EXPECT_EQ(cellText(*table, 1, 0), "30000");
        EXPECT_EQ(cellText(*table, 0, 1), "30000");
        EXPECT_EQ(window->IsModified(), c.modified);
    }
}

TEST_F(InputTable, AReadOnlyCellThatHasAnEditorShowsTheReadOnlyFace)
{
    // A report's cells have no editor: read-only as they all are, they keep the table's white.
    const struct {
        const char* what;
        bool editor;
        bool readOnly;
        bool readOnlyFace;
    } cases[] = {
        {"an input cell", true, false, false},
        {"an input cell Tab passes over", true, true, true},
        {"a report cell", false, true, false},
        {"a cell without editor", false, false, false},
    };
    window->Open();
    const kMainView& cells = *table->GetCellView();
    const QColor face = cells.palette().color(QPalette::Window);
    ASSERT_NE(face, QColor(Qt::white)) << "the faces cannot be told apart";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        table->SetColumnEditor(-2, c.editor ? newTableTextEditor(*table) : nullptr);
        table->SetColumnReadOnly(-2, c.readOnly ? 1 : 0);
        const QImage drawn = cells.viewport()->grab().toImage();
        EXPECT_EQ(drawn.pixelColor(cells.CellRect(0, 0).topLeft() + QPoint(3, 3)),
                  c.readOnlyFace ? face : QColor(Qt::white));
    }
}

TEST_F(InputTable, AReportWindowKeepsNoModifiedState)
{
    ReportDialog report;
    auto* layout = new QVBoxLayout(&report);
    auto* inReport = new Table(&report);
    inReport->Init();
    layout->addWidget(inReport);
    inReport->SetRowCount(1);
    inReport->SetColumnCount(1);
    inReport->SetColumnReadOnly(0, 0);
    inReport->SetColumnEditor(0, new TableCheckEditor(*inReport));
    report.show();
    clickCell(*inReport, 0, 0);
    inReport->CommitEdit();
    EXPECT_EQ(cellText(*inReport, 0, 0), "True");
    EXPECT_EQ(report.IsModified(), 0);
}

TEST_F(InputTable, TheTextEditorsEntryStaysWithTheTableAfterTheLastEditor)
{
    auto* first = new TableTextEditor(*table);
    auto* second = new TableTextEditor(*table);
    table->SetColumnEditor(0, first);
    table->SetColumnEditor(1, second);
    QWidget* entry = first->GetItem();
    EXPECT_EQ(entry, second->GetItem());
    table->SetColumnEditor(0, nullptr);
    EXPECT_NE(ktableEditorDelegate::Find<TableTextDelegate>(*table), nullptr);
    table->SetColumnEditor(1, nullptr);
    EXPECT_EQ(ktableEditorDelegate::Find<TableTextDelegate>(*table), nullptr) << "the table's entry in the map goes";
    EXPECT_EQ(table->GetCellView()->viewport()->findChild<QLineEdit*>("TableTextItem"), entry)
        << "the entry stays an item of the table";

    Table copy;
    copy.CopyFrom(*table);
    table->SetColumnEditor(0, new TableTextEditor(*table));
    Table another;
    another.CopyFrom(*table);
    EXPECT_EQ(another.GetColumnEditor(0), nullptr) << "a copy carries no TableTextEditor";
}

TEST_F(InputTable, ATableThatGoesInTheMidstOfAnEditDropsTheEditWithoutAWord)
{
    // The table goes by itself, or with the window that holds it, while a typed text waits in its
    // entry; under the sanitizers a handler of the table running on its remains is a fault too.
    for (const bool withWindow : {false, true}) {
        SCOPED_TRACE(withWindow ? "the window goes" : "the table goes");
        window.reset(static_cast<Dialog*>(kit::loadWindow("TestInput")));
        table = Table::FromTag(*window, "PlanTable");
        table->SetColumnEditor(0, newTableTextEditor(*table));
        table->SetColumnEditor(1, new TableCheckEditor(*table));
        window->Open();
        QApplication::setActiveWindow(window.get());
        clickCell(*table, 0, 0);
        tabletest::typeText("7");
        ASSERT_TRUE(table->IsEditing());
        ASSERT_EQ(table->GetEditColumn(), 0);

        int reported = 0;
        QObject watcher;
        QObject::connect(table->GetModel(), &QAbstractItemModel::dataChanged, &watcher, [&reported] { ++reported; });
        if (withWindow)
            window.reset();
        else
            delete table;
        table = nullptr;
        EXPECT_EQ(reported, 0) << "no cell was written back or reported changed";
        QApplication::processEvents();
    }
}

}  // namespace

#include "test_input_table.moc"
