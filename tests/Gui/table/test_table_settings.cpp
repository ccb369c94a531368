// A table's "KTABLES" entry: what reading applies, what writing keeps, and the round trip.

#include "kColumnGroup.h"
#include "ktable.h"

#include "Resources.h"

#include "table_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using tabletest::TableTest;

// Drives a ktable's settings in both directions and compares what comes back. LoadInit picks its
// entry by the object name, so the name has to be set before the call, while StoreSettings and
// LoadSettings pass an entry around as a QJsonObject. For the round trip, fill prepares one table
// and a second one takes the entry, so no value can be right merely because it was still in
// memory. The other tests look at which keys an entry leaves out, and at a stored change reaching
// the next table that loads.
TEST_F(TableTest, LoadInitAppliesTheEntryOfTheTablesTag)
{
    ktable table;
    table.setObjectName("GroupedTable");
    ASSERT_EQ(table.LoadInit(), 1);
    EXPECT_EQ(table.GetColumnCount(), 4);
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.IsDoubleClickEdit(), 1);
    // A null here would be dereferenced just below, so the test stops instead of going on.
    ASSERT_NE(table.GetColumnGroups(), nullptr);
    EXPECT_EQ(table.GetColumnGroups()->GetCount(), 1) << "a group without a title is not added";
    EXPECT_STREQ(table.GetColumnGroups()->FindGroup(2, 1)->GetTitleString(), "Damage");
    EXPECT_EQ(table.FindCellReadOnly(1, 3), 0);
    EXPECT_EQ(table.FindColumnTitleJustify(2), 0);
    EXPECT_EQ(table.GetColumnTitle(1).toStdString(), "Structure");
    EXPECT_EQ(table.GetColumnWidth(1), 90);
    EXPECT_EQ(table.FindCellJustify(0, 3), 1);
    EXPECT_EQ(table.GetRowHeaderWidth(), 48);
    // The title comes back as the stored pattern; no row number has been put into it.
    EXPECT_EQ(table.FindRowTitle(1).toStdString(), "%d");

    ktable untagged;
    untagged.setObjectName("NoSuchTable");
    // With no entry for the name, LoadInit answers 0 and the table stays without columns.
    EXPECT_EQ(untagged.LoadInit(), 0);
    EXPECT_EQ(untagged.GetColumnCount(), 0);
}

TEST_F(TableTest, ColumnWidthIsReadOnlyWithAColumnsDictionary)
{
    ktable without;
    without.setObjectName("WidthWithoutColumns");
    without.LoadInit();
    // Index -2 asks for the default and not for a real column, so the comparison needs no fixed
    // pixel width.
    const int defaultWidth = without.GetColumnWidth(-2);
    EXPECT_EQ(without.GetColumnWidth(0), defaultWidth);
    ktable with;
    with.setObjectName("WidthWithColumns");
    with.LoadInit();
    EXPECT_EQ(with.GetColumnWidth(0), 77);
    EXPECT_EQ(with.GetColumnWidth(1), 40) << "each column's own width comes after";
}

// A table with something set on every level the entry keeps.
void fill(ktable& table)
{
    // Three columns and two rows keep every index of 0 or more used below inside the table.
    table.SetColumnCount(3);
    table.SetRowCount(2);
    table.SetHeaderCount(4);
    table.SetDoubleClickEdit(1);
    table.SetVertGrid(0);
    table.SetHorzBar(0);
    table.SetRowsResizable(1);
    table.SetColumnsSelectable(0);
    table.SetRowHeaderWidth(60);
    table.SetColumnWidth(0, 55);
    table.SetColumnWidth(2, 140);
    // The table is handed a raw pointer that nothing here deletes, so the group is the table's
    // from then on. It spans columns 1 to 2 on level 1, which is why FindGroup(2, 1) finds it
    // later.
    auto* group = new kColumnGroupItem(1, 2, 1);
    group->SetTitleString("Stage\nDamage");
    table.AddColumnGroup(group);
    table.SetColumnBackground(-2, QColor("#f0f0e0"));
    table.SetColumnTitleFont(-2, QFont("DejaVu Sans", 9, QFont::Bold));
    // Zero is a value that has been set, not the absence of one, and so it has to survive the
    // round trip.
    table.SetColumnReadOnly(1, 0);
    table.SetColumnJustify(1, 1);
    table.SetColumnTitle(1, "Stage\n(ft)");
    table.SetColumnTitleForeground(2, QColor("#102030"));
    table.SetColumnText(2, "n/a");
    table.SetRowTitle(-1, "Row %d");
    table.SetRowTitleJustify(1, 0);
    table.SetRowForeground(0, QColor("#800000"));
    table.SetRowFont(1, QFont("DejaVu Serif", 11));
    table.SetRowReadOnly(1, 1);
}

TEST_F(TableTest, SettingsWrittenAndReadBackRestoreTheTable)
{
    ktable source;
    source.Init();
    fill(source);
    const QJsonObject entry = source.StoreSettings();

    ktable copy;
    copy.Init();
    copy.LoadSettings(entry);
    EXPECT_EQ(copy.GetColumnCount(), 3);
    EXPECT_EQ(copy.GetRowCount(), 2);
    EXPECT_EQ(copy.GetHeaderCount(), 4);
    EXPECT_EQ(copy.IsDoubleClickEdit(), 1);
    EXPECT_EQ(copy.HasVertGrid(), 0);
    // fill never touches the horizontal grid, so this shows that switching off the vertical one
    // leaves it alone.
    EXPECT_EQ(copy.HasHorzGrid(), 1);
    EXPECT_EQ(copy.HasHorzBar(), 0);
    EXPECT_EQ(copy.AreRowsResizable(), 1);
    EXPECT_EQ(copy.AreColumnsSelectable(), 0);
    EXPECT_EQ(copy.GetRowHeaderWidth(), 60);
    EXPECT_EQ(copy.GetColumnWidth(0), 55);
    EXPECT_EQ(copy.GetColumnWidth(2), 140);
    ASSERT_NE(copy.GetColumnGroups(), nullptr);
    EXPECT_STREQ(copy.GetColumnGroups()->FindGroup(2, 1)->GetTitleString(), "Stage\nDamage");
    EXPECT_EQ(copy.GetColumnBackground(-2), QColor("#f0f0e0"));
    EXPECT_EQ(copy.GetColumnTitleFont(-2), QFont("DejaVu Sans", 9, QFont::Bold));
    EXPECT_EQ(copy.GetColumnReadOnly(1), 0);
    EXPECT_EQ(copy.GetColumnJustify(1), 1);
    EXPECT_EQ(copy.GetColumnTitle(1).toStdString(), "Stage\n(ft)");
    EXPECT_EQ(copy.GetColumnTitleForeground(2), QColor("#102030"));
    EXPECT_EQ(copy.GetColumnText(2).toStdString(), "n/a");
    EXPECT_EQ(copy.GetRowTitle(-1).toStdString(), "Row %d");
    EXPECT_EQ(copy.GetRowTitleJustify(1), 0);
    EXPECT_EQ(copy.GetRowForeground(0), QColor("#800000"));
    EXPECT_EQ(copy.GetRowFont(1), QFont("DejaVu Serif", 11));
    EXPECT_EQ(copy.GetRowReadOnly(1), 1);
    // Comparing whole entries also covers keys that have no check of their own above, such as the
    // text of a row's title against its default.
    EXPECT_EQ(copy.StoreSettings(), entry) << "a second round keeps the entry as it was";
}

TEST_F(TableTest, OnlyWhatIsSetIsWritten)
{
    ktable table;
    table.Init();
    table.SetColumnCount(2);
    table.SetHeaderCount(2);
    table.SetColumnReadOnly(1, 0);
    const QJsonObject entry = table.StoreSettings();
    EXPECT_FALSE(entry.contains("Column Groups"));
    EXPECT_FALSE(entry.contains("ColumnWidth"));
    // The outer "Columns" is an object and the inner one an array with an element for each column,
    // even for a column with nothing set.
    const QJsonArray columns = entry["Columns"].toObject()["Columns"].toArray();
    ASSERT_EQ(columns.size(), 2);
    EXPECT_FALSE(columns[0].toObject().contains("ReadOnly"));
    // The 0 is written as a JSON false, which differs from the undefined value that a missing key
    // would give.
    EXPECT_EQ(columns[1].toObject()["ReadOnly"], QJsonValue(false));
    const QStringList written = columns[0].toObject().keys();
    EXPECT_EQ(written, QStringList({"Width"})) << "a column with nothing set keeps only its width";
    EXPECT_FALSE(entry["Rows"].toObject().contains("Font")) << "fallbacks are not written";
}

TEST_F(TableTest, StoreWritesTheWritableCopyThatTheNextLoadReads)
{
    ktable table;
    table.setObjectName("GroupedTable");
    table.LoadInit();
    table.SetColumnWidth(0, 123);
    table.Store();
    // A separate table does the reading, so 123 has to come through what Store wrote.
    ktable again;
    again.setObjectName("GroupedTable");
    again.LoadInit();
    EXPECT_EQ(again.GetColumnWidth(0), 123);
    EXPECT_TRUE(QFile::exists(kit::writableDictionaryPath("KTABLES")));
}

}  // namespace
