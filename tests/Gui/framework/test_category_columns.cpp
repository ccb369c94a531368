// One report column per damage category of the open study, in name order, with the names and
// "Total" in the study's results log.

#include "CategoryColumns.h"
#include "Table.h"
#include "kColumnGroup.h"

#include "StudyLogs.h"

// A study that mkstudy makes in a fresh folder, as the export tests use it.
#include "../../importexport/test_export_fixture.h"
#include "qt_test_support.h"

#include <gtest/gtest.h>

namespace {

class CategoryColumns : public exporttest::StudyTest {
protected:
    // Qt needs its application object before a widget is built, and the tests create a Table
    // directly.
    CategoryColumns() { testsupport::qtApplication(); }

    void addCategory(const char* name)
    {
        DamageCategory category;
        ASSERT_EQ(category.setName(name), 0);
        ASSERT_EQ(study->mp_damageCategoryList->append(category), 0);
    }
    std::string resultsLog()
    {
        // Lines may still be in the log's buffer, so they are flushed before the file is read from
        // disk.
        study->logs().results().flush();
        return testsupport::readAll(exporttest::fs::path(folder) / StudyLogs::kResultsFileName);
    }
};

TEST_F(CategoryColumns, ThreeCategoriesFillTheirColumnsInNameOrder)
{
    // Added in reverse name order, so a result in the order of entry would fail.
    for (const char* name : {"Residential", "Commercial", "Agricultural"}) addCategory(name);
    Table table;
    table.Init();
    table.SetColumnCount(3);
    table.SetColumnTitle(0, "Reach");
    table.SetColumnTitle(2, "Total");
    // The group starts as column 1 alone; the pointer is kept to see its end move to 3.
    auto* group = new kColumnGroupItem(1, 1, 1);
    group->SetTitleString("Expected annual damage by category");
    table.AddColumnGroup(group);
    // The log may already hold text, so the test compares what comes after this length.
    const std::string before = resultsLog();

    EXPECT_EQ(addCategoryColumns(table, 1), 3);
    // Column 1 takes the first category and two columns are inserted after it: 3 + 2 = 5, with
    // "Total" moved from 2 to 4.
    EXPECT_EQ(table.GetColumnCount(), 5);
    const char* expected[] = {"Reach", "Agricultural", "Commercial", "Residential", "Total"};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(table.GetColumnTitle(c).toStdString(), expected[c]) << c;
    EXPECT_EQ(group->End, 3);
    for (int c = 1; c <= 3; ++c) EXPECT_GE(table.GetColumnWidth(c), 100) << c;
    EXPECT_EQ(resultsLog().substr(before.size()), "Agricultural\tCommercial\tResidential\tTotal\n");
}

TEST_F(CategoryColumns, AStudyWithoutCategoriesAddsNoColumnAndStillWritesTotal)
{
    Table table;
    table.Init();
    table.SetColumnCount(2);
    const std::string before = resultsLog();
    // With no category the column at 1 stays, so the count remains 2.
    EXPECT_EQ(addCategoryColumns(table, 1), 0);
    EXPECT_EQ(table.GetColumnCount(), 2);
    EXPECT_EQ(resultsLog().substr(before.size()), "Total\n");
}

}  // namespace
