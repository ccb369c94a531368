// One report column per damage category of the open study, in name order, with the names and
// "Total" in the study's results log.

#include "Table.h"
#include "kColumnGroup.h"

#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "ProgramFolder.h"
#include "Study.h"
#include "StudyLogs.h"

#include "table_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Makes a real study on disk in the test's own configuration folder and sets it as the open one.
// The tests hand addCategoryColumns only a table and a column, so the categories come from the
// study given to setStudy. Results are checked both in the table and in the log file the study
// writes.
class CategoryColumns : public tabletest::TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        previousFolder = fs::current_path();
        fs::current_path(m_config.path());
        setProgramFolder(ZEB_PROGRAM_DIR);
        study = std::make_unique<Study>();
        setStudy(study.get());
        // What createAt prints is captured and dropped to keep the test output readable. The
        // capture is ended before the assertion, because googletest allows only one capture of
        // stdout at a time and TearDown starts another.
        testing::internal::CaptureStdout();
        const int rc = study->createAt((m_config.path() / "Creek").string(), (m_config.path() / "Creek.sty").string());
        testing::internal::GetCapturedStdout();
        // A fatal failure here skips the test body, but TearDown still runs and puts the shared
        // state back.
        ASSERT_EQ(rc, 0) << "the study could not be created (is mkstudy built?)";
    }
    void TearDown() override
    {
        if (study) {
            testing::internal::CaptureStdout();
            study->close();
            testing::internal::GetCapturedStdout();
        }
        // The shared pointer is cleared before the study is destroyed, so it never points at a
        // deleted object.
        setStudy(nullptr);
        study.reset();
        setProgramFolder("");
        std::error_code ec;
        // The error code form does not throw, so a folder that cannot be entered again does not
        // break off TearDown.
        fs::current_path(previousFolder, ec);
    }
    void addCategory(const char* name)
    {
        DamageCategory category;
        category.setName(name);
        // A failed assertion returns from this helper only; the calling test goes on.
        ASSERT_EQ(study->mp_damageCategoryList->append(category), 0);
    }
    std::string resultsLog()
    {
        // The log is read back through its file, so lines still waiting in the buffer must be
        // written out first.
        study->logs().results().flush();
        return testsupport::readAll(fs::path(study->getDirectory()) / StudyLogs::kResultsFileName);
    }

    fs::path previousFolder;
    std::unique_ptr<Study> study;
};

TEST_F(CategoryColumns, ThreeCategoriesFillTheirColumnsInNameOrder)
{
    // Appended in reverse name order, so a result in order of appending would fail.
    for (const char* name : {"Residential", "Commercial", "Agricultural"}) addCategory(name);
    Table table;
    table.Init();
    table.SetColumnCount(3);
    table.SetColumnTitle(0, "Reach");
    table.SetColumnTitle(2, "Total");
    // The group starts over column 1 alone; its End must follow the added columns from 1 to 3.
    auto* group = new kColumnGroupItem(1, 1, 1);
    group->SetTitleString("Expected annual damage by category");
    table.AddColumnGroup(group);
    // The log may already hold text, so only what is added after this point is compared.
    const std::string before = resultsLog();

    // Column 1 itself takes the first category, so three categories add only two columns: 3 + 2 =
    // 5, and "Total" moves from column 2 to column 4.
    EXPECT_EQ(addCategoryColumns(table, 1), 3);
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
    // With no category the column at 1 is left alone, and the log line consists of "Total" without
    // a leading tab.
    EXPECT_EQ(addCategoryColumns(table, 1), 0);
    EXPECT_EQ(table.GetColumnCount(), 2);
    EXPECT_EQ(resultsLog().substr(before.size()), "Total\n");
}

}  // namespace
