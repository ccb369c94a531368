// The table's stores: records only where set, the header stores following the cell store's rows
// and columns, copies without editors, the model's notifications under Qt's model checker and its
// fallbacks, and the column groups.

#include "TableStores.h"
#include "kColumnGroup.h"
#include "ktable.h"
#include "ktableModel.h"

#include "table_test_support.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

using tabletest::TableTest;

// Works upwards from the bare cell store to a whole table and its model. Edits are made on the
// klist, and the checks then ask whether the header stores, the model's counts and Qt's signals
// followed. StoreMirroring does this through a complete ktable, whereas CheckedModel builds a
// ktableModel directly from a klist, two kheaderLists and a PartLook, so that no widget is
// involved. Both put "x0" to "x3" on the diagonal, which makes the place of each text show how
// rows and columns were moved. The column groups are tested last, alone and then through a copied
// table.
TEST(CellStore, GettersAnswerUnsetValuesAndMakeNoRecord)
{
    klist store;
    store.SetSize(3, kDimensionRows);
    store.SetSize(2, kDimensionColumns);
    EXPECT_EQ(store.GetCellJustify(1, 1), -1);
    // Cell (9, 9) lies outside the 3 by 2 store, and the answer is still the unset value -1.
    EXPECT_EQ(store.GetCellReadOnly(9, 9), -1);
    EXPECT_EQ(store.GetCellTextString(0, 0), nullptr);
    EXPECT_TRUE(store.GetCellText(0, 0).isNull());
    EXPECT_EQ(store.GetCellBackground(2, 1), 0u);
    // This has to follow the getters: the justification of the same cell was read above, and
    // reading it must not have created a record.
    EXPECT_EQ(store.GetCell(1, 1), nullptr);

    store.SetCellJustify(1, 1, 2);
    ASSERT_NE(store.GetCell(1, 1), nullptr);
    EXPECT_EQ(store.GetCellReadOnly(1, 1), -1) << "one attribute set leaves the others unset";
    EXPECT_EQ(store.GetCellJustify(1, 1), 2);

    // Writing outside the store enlarges it just enough: row 4 makes 5 rows and column 3 makes 4
    // columns.
    store.SetCellTextString(4, 3, "beyond");
    EXPECT_EQ(store.GetRowCount(), 5);
    EXPECT_EQ(store.GetColumnCount(), 4);
    EXPECT_STREQ(store.GetCellTextString(4, 3), "beyond");
}

TEST_F(TableTest, CellStoreCopyHoldsItsOwnRecordsWithoutEditors)
{
    ktable owner;
    owner.Init();
    klist store;
    store.SetCellTextString(0, 0, "kept");
    store.SetCellEditor(0, 0, createKtableTextEditor(owner));
    klist copy(store);
    EXPECT_STREQ(copy.GetCellTextString(0, 0), "kept");
    // EXPECT_NE on two char pointers compares addresses, not text, so this proves that the copy
    // has a buffer of its own.
    EXPECT_NE(copy.GetCellTextString(0, 0), store.GetCellTextString(0, 0));
    EXPECT_EQ(copy.GetCellEditor(0, 0), nullptr);
    EXPECT_NE(store.GetCellEditor(0, 0), nullptr);
}

// A table of 4 rows and 4 columns whose row and column records carry their number as a title.
class StoreMirroring : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        // The list test calls SetUp again before each of its cases, so the sizes, titles and texts
        // are all set anew and do not rely on a fresh fixture.
        table.Init();
        table.SetRowCount(4);
        table.SetColumnCount(4);
        for (int i = 0; i < 4; ++i) {
            table.SetRowTitle(i, QString("r%1").arg(i));
            table.SetColumnTitle(i, QString("c%1").arg(i));
            table.SetCellTextString(i, i, QString("x%1").arg(i).toUtf8().constData());
        }
    }
    QString rowTitles() const
    {
        QStringList titles;
        // The loop counts the header store's rows, not the table's, so a header store that fell
        // behind shows up as a missing or surplus title. A row without a title gives "-", which is
        // how inserted rows are recognised.
        for (int r = 0; r < table.GetRowHeaderStore()->GetRowCount(); ++r)
            titles << (table.GetRowTitle(r).isNull() ? "-" : table.GetRowTitle(r));
        return titles.join(' ');
    }
    QString columnTitles() const
    {
        QStringList titles;
        // As for the rows, the count comes from the header store itself.
        for (int c = 0; c < table.GetColumnHeaderStore()->GetColumnCount(); ++c)
            titles << (table.GetColumnTitle(c).isNull() ? "-" : table.GetColumnTitle(c));
        return titles.join(' ');
    }
    ktable table;
};

TEST_F(StoreMirroring, EveryListOperationReachesTheHeaderStores)
{
    struct Case {
        const char* what;
        std::function<void(klist&)> operation;
        const char* rows;
        const char* columns;
    };
    // The target of Move is the index the first moved line has afterwards: row 0 moved to 2 gives
    // "r1 r2 r0 r3". Remove drops the header records in both dimensions, but SetSize does so only
    // for rows: shrinking to 2 columns is expected to leave all four column titles in the header
    // store.
    const Case cases[] = {
        {"insert two rows at 1", [](klist& s) { s.Insert(1, 2, kDimensionRows); }, "r0 - - r1 r2 r3", "c0 c1 c2 c3"},
        {"insert a column at 0", [](klist& s) { s.Insert(0, 1, kDimensionColumns); }, "r0 r1 r2 r3", "- c0 c1 c2 c3"},
        {"remove rows 1 and 2", [](klist& s) { s.Remove(1, 2, kDimensionRows); }, "r0 r3", "c0 c1 c2 c3"},
        {"remove column 3", [](klist& s) { s.Remove(3, 1, kDimensionColumns); }, "r0 r1 r2 r3", "c0 c1 c2"},
        {"move row 0 to 2", [](klist& s) { s.Move(0, 2, 1, kDimensionRows); }, "r1 r2 r0 r3", "c0 c1 c2 c3"},
        {"move columns 2-3 to 0", [](klist& s) { s.Move(2, 0, 2, kDimensionColumns); }, "r0 r1 r2 r3", "c2 c3 c0 c1"},
        {"exchange rows 0 and 3", [](klist& s) { s.Exchange(0, 3, 1, kDimensionRows); }, "r3 r1 r2 r0", "c0 c1 c2 c3"},
        {"exchange columns 0-1 with 2-3", [](klist& s) { s.Exchange(0, 2, 2, kDimensionColumns); }, "r0 r1 r2 r3",
         "c2 c3 c0 c1"},
        {"grow to 6 rows", [](klist& s) { s.SetSize(6, kDimensionRows); }, "r0 r1 r2 r3 - -", "c0 c1 c2 c3"},
        {"shrink to 2 rows", [](klist& s) { s.SetSize(2, kDimensionRows); }, "r0 r1", "c0 c1 c2 c3"},
        {"grow to 5 columns", [](klist& s) { s.SetSize(5, kDimensionColumns); }, "r0 r1 r2 r3", "c0 c1 c2 c3 -"},
        {"shrink to 2 columns", [](klist& s) { s.SetSize(2, kDimensionColumns); }, "r0 r1 r2 r3", "c0 c1 c2 c3"},
    };
    for (const Case& c : cases) {
        SetUp();
        // The edit goes to the cell store and not through the table's own methods, so the headers
        // can only follow by being told of it.
        c.operation(*table.GetCellStore());
        EXPECT_EQ(rowTitles().toStdString(), c.rows) << c.what;
        EXPECT_EQ(columnTitles().toStdString(), c.columns) << c.what;
        // The model's counts are compared with the cell store, which also holds for the column
        // shrink that leaves the header store longer.
        EXPECT_EQ(table.GetModel()->rowCount(), table.GetCellStore()->GetRowCount()) << c.what;
        EXPECT_EQ(table.GetModel()->columnCount(), table.GetCellStore()->GetColumnCount()) << c.what;
    }
}

TEST_F(StoreMirroring, CellsMoveWithTheirRowsAndRemovedRecordsGo)
{
    // Row 0 ends up at 3 and the rows between move up by one, so "x0" goes from (0, 0) to (3, 0)
    // and "x1" from (1, 1) to (0, 1).
    table.GetCellStore()->Move(0, 3, 1, kDimensionRows);
    EXPECT_EQ(tabletest::cellText(table, 3, 0), "x0");
    EXPECT_EQ(tabletest::cellText(table, 0, 1), "x1");
    table.GetCellStore()->Remove(3, 1, kDimensionRows);
    EXPECT_EQ(table.GetRowCount(), 3);
    // Column 0 is enough to search, since moving and removing rows never changes a text's column.
    for (int r = 0; r < 3; ++r) EXPECT_NE(tabletest::cellText(table, r, 0), "x0");
}

TEST_F(StoreMirroring, ACopiedTableFollowsNoRowsOfItsCells)
{
    ktable copy;
    copy.CopyFrom(table);
    // Had the header store followed, it would have 5 rows and "r0" would now stand at row 1.
    copy.GetCellStore()->Insert(0, 1, kDimensionRows);
    EXPECT_EQ(copy.GetCellStore()->GetRowCount(), 5);
    EXPECT_EQ(copy.GetRowHeaderStore()->GetRowCount(), 4) << "a copied store has no observer";
    EXPECT_EQ(copy.GetRowTitle(0).toStdString(), "r0");
}

// ---- The model on its own -------------------------------------------------------------------------

// Fonts and colours told apart by the part that gives them.
class PartLook : public ktableLook {
public:
    // The part's number is added to the point size, so two parts never give equal fonts and a
    // fallback to the wrong part fails the comparison.
    QFont LookFont(Part part) const override
    {
        QFont font(QStringLiteral("Sans"));
        font.setPointSize(8 + static_cast<int>(part));
        return font;
    }
    // Here the part goes into the red channel and for backgrounds into the blue one. The sums must
    // stay within 255 for the colours to be valid.
    QColor LookForeground(Part part) const override { return QColor(10 + static_cast<int>(part), 20, 30); }
    QColor LookBackground(Part part) const override { return QColor(200, 210, 220 + static_cast<int>(part)); }
};

// What Qt's model checker reports while it lives, besides its debug lines.
class ModelCheckReports {
public:
    // The handler is installed first and the list emptied afterwards, so each instance starts
    // without the reports of the one before. The destructor puts back the handler that was found
    // here.
    ModelCheckReports() : m_previous(qInstallMessageHandler(&record)) { reports().clear(); }
    ~ModelCheckReports() { qInstallMessageHandler(m_previous); }
    static QStringList& reports()
    {
        // Qt's message handler is a plain function without an object to refer to, so the reports
        // are kept in a static list that it can reach.
        static QStringList kept;
        return kept;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // Debug and info messages are dropped; warnings and anything more severe count as reports.
        if (type != QtDebugMsg && type != QtInfoMsg) reports() << text;
    }
    QtMessageHandler m_previous;
};

// Where the model shows "x0" to "x3", as "row,column".
std::string diagonalOf(const ktableModel& model)
{
    QStringList places;
    // The outer loop runs over the texts, so the places come in the order "x0" to "x3" and a text
    // that is gone is simply left out. After rows 1 and 2 are removed, "0,0 1,3" means "x0" at (0,
    // 0) and "x3" at (1, 3).
    for (int i = 0; i < 4; ++i)
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                if (model.data(model.index(r, c)).toString() == QString("x%1").arg(i))
                    places << QString("%1,%2").arg(r).arg(c);
    return places.join(' ').toStdString();
}

// A model of 4 rows and 4 columns whose diagonal cells hold "x0" to "x3", under Qt's checker.
class CheckedModel : public TableTest {
protected:
    // The model takes over the three stores, so later edits have to go through cells(),
    // rowHeaders() and columnHeaders().
    CheckedModel()
        : model(look, std::make_unique<klist>(), std::make_unique<kheaderList>(), std::make_unique<kheaderList>())
    {
        model.cells().SetSize(4, kDimensionRows);
        model.cells().SetSize(4, kDimensionColumns);
        for (int i = 0; i < 4; ++i) model.cells().SetCellTextString(i, i, QString("x%1").arg(i).toUtf8().constData());
    }
    // Members are built in the order of their declaration, so look must stay above model, whose
    // constructor receives it.
    PartLook look;
    ktableModel model;
};

TEST_F(CheckedModel, EveryChangeOfRowsAndColumnsIsAnnouncedAsQtsCheckerExpects)
{
    struct Case {
        const char* what;
        std::function<void(klist&)> operation;
        const char* announced;  // the one signal of the change the views heard ("" none)
        const char* diagonal;   // afterwards
    };
    // Moving rows 1-2 to 2 puts them at 2 and 3 and lifts row 3 to 1. Qt counts a move's
    // destination before the rows are taken out, so in its terms that destination is 4, the target
    // plus the count. Qt also refuses a move into the moved range itself, hence no signal for row
    // 1 onto itself. An exchange is no single insertion, removal or move, and so it is announced
    // as a layout change.
    const Case cases[] = {
        {"insert two rows at 1", [](klist& s) { s.Insert(1, 2, kDimensionRows); }, "rowsInserted", "0,0 3,1 4,2 5,3"},
        {"insert a column at 0", [](klist& s) { s.Insert(0, 1, kDimensionColumns); }, "columnsInserted",
         "0,1 1,2 2,3 3,4"},
        {"remove rows 1 and 2", [](klist& s) { s.Remove(1, 2, kDimensionRows); }, "rowsRemoved", "0,0 1,3"},
        {"remove column 3", [](klist& s) { s.Remove(3, 1, kDimensionColumns); }, "columnsRemoved", "0,0 1,1 2,2"},
        {"move row 0 down to 2", [](klist& s) { s.Move(0, 2, 1, kDimensionRows); }, "rowsMoved", "2,0 0,1 1,2 3,3"},
        {"move row 3 up to 1", [](klist& s) { s.Move(3, 1, 1, kDimensionRows); }, "rowsMoved", "0,0 2,1 3,2 1,3"},
        {"move columns 2-3 to 0", [](klist& s) { s.Move(2, 0, 2, kDimensionColumns); }, "columnsMoved",
         "0,2 1,3 2,0 3,1"},
        {"move rows 1-2 down by one", [](klist& s) { s.Move(1, 2, 2, kDimensionRows); }, "rowsMoved",
         "0,0 2,1 3,2 1,3"},
        {"move row 1 onto itself: nothing to tell", [](klist& s) { s.Move(1, 1, 1, kDimensionRows); }, "",
         "0,0 1,1 2,2 3,3"},
        {"exchange rows 0 and 3", [](klist& s) { s.Exchange(0, 3, 1, kDimensionRows); }, "layoutChanged",
         "3,0 1,1 2,2 0,3"},
        {"exchange columns 0-1 with 2-3", [](klist& s) { s.Exchange(0, 2, 2, kDimensionColumns); }, "layoutChanged",
         "0,2 1,3 2,0 3,1"},
        {"grow to 6 rows", [](klist& s) { s.SetSize(6, kDimensionRows); }, "rowsInserted", "0,0 1,1 2,2 3,3"},
        {"shrink to 2 rows", [](klist& s) { s.SetSize(2, kDimensionRows); }, "rowsRemoved", "0,0 1,1"},
        {"grow to 5 columns", [](klist& s) { s.SetSize(5, kDimensionColumns); }, "columnsInserted",
         "0,0 1,1 2,2 3,3"},
        {"shrink to 2 columns", [](klist& s) { s.SetSize(2, kDimensionColumns); }, "columnsRemoved", "0,0 1,1"},
    };
    // modelReset is not expected by any case. It is listed so that a reset in place of the precise
    // signal makes the test fail.
    const char* const signalNames[] = {"rowsInserted",  "columnsInserted", "rowsRemoved",  "columnsRemoved",
                                       "rowsMoved",     "columnsMoved",    "layoutChanged", "modelReset"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PartLook caseLook;
        // Each case edits its own copy of the fixture's cells, so the cases do not depend on each
        // other's order.
        ktableModel checked(caseLook, std::make_unique<klist>(model.cells()), std::make_unique<kheaderList>(),
                            std::make_unique<kheaderList>());
        // The reports must exist before the tester, so that warnings from the tester's own
        // construction are caught as well.
        ModelCheckReports reports;
        QAbstractItemModelTester tester(&checked, QAbstractItemModelTester::FailureReportingMode::Warning);
        std::map<std::string, std::unique_ptr<QSignalSpy>> spies;
        for (const char* name : signalNames) {
            // The signal is chosen at run time, so the text that the SIGNAL macro would produce is
            // put together here: "2", the name and the argument types, as in
            // "2rowsInserted(QModelIndex,int,int)". A signature that differs from the declared one
            // gives a spy that never counts.
            const QByteArray signal = QByteArray("2") + name +
                                      (std::string(name) == "layoutChanged"
                                           ? "(QList<QPersistentModelIndex>,QAbstractItemModel::LayoutChangeHint)"
                                       : std::string(name) == "modelReset"        ? "()"
                                       : std::string(name).find("Moved") != std::string::npos
                                           ? "(QModelIndex,int,int,QModelIndex,int)"
                                           : "(QModelIndex,int,int)");
            spies[name] = std::make_unique<QSignalSpy>(&checked, signal.constData());
        }
        int calls = 0;
        checked.SetBeforeStructureChange([&calls] { ++calls; });

        c.operation(checked.cells());
        EXPECT_EQ(ModelCheckReports::reports(), QStringList());
        // The flag must be down again once the operation returns, including the move that changes
        // nothing.
        EXPECT_FALSE(checked.isChangingStructure());
        EXPECT_EQ(checked.rowCount(), checked.cells().GetRowCount());
        EXPECT_EQ(checked.columnCount(), checked.cells().GetColumnCount());
        // Exactly the announced signal is heard, and once; the others must stay silent. An empty
        // name matches none of them, so all counts are then 0.
        for (const char* name : signalNames)
            EXPECT_EQ(spies[name]->count(), std::string(name) == c.announced ? 1 : 0) << name;
        // The first character of an empty string is the terminating zero, so the case without a
        // change expects no call.
        EXPECT_EQ(calls, *c.announced ? 1 : 0) << "the edit in progress is written once, before a change";
        EXPECT_EQ(diagonalOf(checked), c.diagonal);
    }
}

TEST_F(CheckedModel, WhatNoLevelSetsFallsBackToTheRulesAndTheLookOfItsPart)
{
    using Part = ktableLook::Part;
    // The diagonal confirms that data() shows the stored texts; cell (1, 2), used from here on, is
    // off the diagonal and has nothing set.
    EXPECT_EQ(diagonalOf(model), "0,0 1,1 2,2 3,3");
    // A cell: read-only, left, the cell view's font and colours, so not editable.
    EXPECT_EQ(model.CellReadOnly(1, 2), 1);
    EXPECT_EQ(model.CellJustify(1, 2), kJustifyLeft);
    EXPECT_EQ(model.CellFont(1, 2), look.LookFont(Part::Cells));
    EXPECT_EQ(model.CellForeground(1, 2), look.LookForeground(Part::Cells));
    EXPECT_EQ(model.CellBackground(1, 2), look.LookBackground(Part::Cells));
    EXPECT_EQ(model.data(model.index(1, 2), Qt::FontRole).value<QFont>(), look.LookFont(Part::Cells));
    EXPECT_FALSE(model.flags(model.index(1, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(1, 2)) & Qt::ItemIsSelectable);
    // A row falls back on the table's own look, the titles on their header's; titles are centred.
    EXPECT_EQ(model.CellFont(1, -2), look.LookFont(Part::Table));
    EXPECT_EQ(colourOf(model.ResolveRow<ktableattr::Background>(1)), look.LookBackground(Part::Table));
    // Resolving an attribute gives something to dereference, and the fonts behind it are compared
    // by value.
    EXPECT_EQ(*model.ResolveColumn<ktableattr::TitleFont>(2), look.LookFont(Part::ColumnTitles));
    EXPECT_EQ(*model.ResolveRow<ktableattr::TitleFont>(1), look.LookFont(Part::RowTitles));
    EXPECT_EQ(colourOf(model.ResolveColumn<ktableattr::TitleForeground>(2)), look.LookForeground(Part::ColumnTitles));
    EXPECT_EQ(colourOf(model.ResolveRow<ktableattr::TitleBackground>(1)), look.LookBackground(Part::RowTitles));
    EXPECT_EQ(model.ResolveColumn<ktableattr::TitleJustify>(2), kJustifyCentre);

    // The levels before the fallback: the cell's own, its row's own, its column's, the defaults.
    model.columnHeaders().GetDefault().SetReadOnly(0);
    // The column headers' default applies to every column without a setting of its own, so it
    // already outranks the built-in read-only rule.
    EXPECT_EQ(model.CellReadOnly(1, 2), 0);
    EXPECT_FALSE(model.IsCellEditable(1, 2)) << "no editor";
    // The levels are set from the weakest to the strongest, each with another value than the one
    // before: right for the column, centre for the row, left for the cell. Each check can then
    // pass only if the newly set level wins; in the opposite order the later settings would have
    // no visible effect.
    model.columnHeaders().RecordAt(0, 2).SetJustify(kJustifyRight);
    EXPECT_EQ(model.CellJustify(1, 2), kJustifyRight);
    model.rowHeaders().RecordAt(1, 0).SetJustify(kJustifyCentre);
    EXPECT_EQ(model.CellJustify(1, 2), kJustifyCentre);
    model.cells().SetCellJustify(1, 2, kJustifyLeft);
    EXPECT_EQ(model.CellJustify(1, 2), kJustifyLeft);
    // Row 0 has neither a row setting nor one on the cell, so the column's value still shows
    // there.
    EXPECT_EQ(model.CellJustify(0, 2), kJustifyRight);
}

// ---- Column groups -------------------------------------------------------------------------------

kColumnGroupItem* group(int start, int end, int level, const char* title = nullptr)
{
    // The caller gets ownership: the tests below either wrap the pointer for Append or hand it to
    // a table.
    auto* item = new kColumnGroupItem(start, end, level);
    if (title) item->SetTitleString(title);
    return item;
}

TEST(ColumnGroups, FindGroupByColumnAndLevel)
{
    kColumnGroup groups;
    groups.Append(std::unique_ptr<kColumnGroupItem>(group(1, 2, 1, "A")));
    groups.Append(std::unique_ptr<kColumnGroupItem>(group(3, 5, 1, "B")));
    // A start after the end covers no column. The group is appended before "top" on the same
    // level, so a search that ignored the empty range would meet it first.
    groups.Append(std::unique_ptr<kColumnGroupItem>(group(4, 3, 2, "empty")));
    groups.Append(std::unique_ptr<kColumnGroupItem>(group(1, 5, 2, "top")));
    struct Case {
        int column;
        int level;
        const char* title;  // nullptr: none
    };
    // Both ends of a group belong to it: column 2 is still in "A" (1-2), while 6 lies just past
    // "B" (3-5). Column 4 on level 3 finds nothing, as no group has that level.
    const Case cases[] = {{3, 1, "B"}, {2, 1, "A"}, {6, 1, nullptr}, {0, 1, nullptr}, {3, 2, "top"}, {4, 3, nullptr}};
    for (const Case& c : cases) {
        const kColumnGroupItem* found = groups.FindGroup(c.column, c.level);
        if (!c.title) {
            EXPECT_EQ(found, nullptr) << c.column << "," << c.level;
        } else {
            ASSERT_NE(found, nullptr) << c.column << "," << c.level;
            EXPECT_STREQ(found->GetTitleString(), c.title);
        }
    }
    EXPECT_EQ(groups.GetMaxLevel(), 2);
    EXPECT_EQ(groups.GetMaxLevelAt(0), 0) << "no group covers column 0";
    EXPECT_EQ(groups.GetMaxLevelAt(1), 2);
    // Only the first column counts as the start: "B" begins at 3 on level 1, whereas "top" covers
    // 3 on level 2 but begins at 1.
    EXPECT_EQ(groups.HasGroupStarting(3, 1), 1);
    EXPECT_EQ(groups.HasGroupStarting(3, 2), 0);
    EXPECT_EQ(groups.HasGroupAt(4, 2), 1) << "found through the level-2 group over 1-5, not the empty one";

    // The numbers are positions in the list of groups, not table columns: the two items from
    // position 0, "A" and "B", go, although "top" covers columns in the same range.
    groups.Remove(0, 2, kDimensionColumns);
    ASSERT_EQ(groups.GetCount(), 2);
    EXPECT_STREQ(groups.GetItem(0)->GetTitleString(), "empty");
    EXPECT_STREQ(groups.GetItem(1)->GetTitleString(), "top");
}

TEST(ColumnGroups, ACopiedTableHasItsOwnGroups)
{
    // A plain TEST has no fixture to prepare Qt, so the application is set up before the first
    // table is built.
    testsupport::qtApplication();
    ktable source;
    source.Init();
    source.SetColumnCount(3);
    source.AddColumnGroup(group(0, 2, 1, "Damage"));
    ktable copy;
    copy.CopyFrom(source);
    ASSERT_NE(copy.GetColumnGroups(), nullptr);
    // Changing the copy's title would also change the source's if both tables shared the group
    // object. Column 1 lies inside the group over 0 to 2, so both lookups find it.
    copy.GetColumnGroups()->FindGroup(1, 1)->SetTitleString("Changed");
    EXPECT_STREQ(source.GetColumnGroups()->FindGroup(1, 1)->GetTitleString(), "Damage");
}

}  // namespace
