// The damage category editor's store of a new category on the computed demo study. Every expected
// and equivalent annual damage result was computed without the new category (a computation from
// scratch gives it a function at every reach and a value in every result), so the store marks each
// out of date before the category's record is written; the blank record of add mode holds no
// category and marks nothing, and the stage-damage functions of the other categories stay as they
// are. A store the disk refuses says in its box what the study holds, whether results may have been
// marked first, and the table's note with the system's reason.

#include "computed_study_fixture.h"
#include "../study/setup_window_fixture.h"
#include "study_marks.h"

#include "DamageCategoryDialog.h"
#include "Messages.h"

#include "DamageCategoryList.h"

#include "refused_writes.h"

#include <functional>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

class CategoryStoreMarksTest : public ComputedStudyTest {
protected:
    DamageCategoryDialog* openEditor()
    {
        return openFromMain<DamageCategoryDialog>("economicCategories", "DamageCategory");
    }
    static bool farmHeld()
    {
        int record = -1;
        return getStudy()->mp_damageCategoryList->findRecordByName("Farm", record) == 0;
    }
    static void typeFarm(DamageCategoryDialog* editor)
    {
        typeName(editor, "Farm");
        typeDescription(editor, "Farm buildings");
        type(editor->FindItem<QLineEdit>("PriceIndex"), "1");
    }
};

// The marks the study holds with every expected and equivalent annual damage result marked not
// valid and out of date, the stage-damage functions as they were.
StudyMarks everyResultMarked(const StudyMarks& before)
{
    StudyMarks marks = before;
    for (std::string& record : marks.records)
        if (record.rfind("SdmgData ", 0) != 0) record = record.substr(0, record.rfind(' ')) + " 0/1";
    return marks;
}

}  // namespace

// Insert adds the blank new record and marks nothing; Add of the category typed marks every result
// first and stores it; the window stays in add mode, and its next blank record marks nothing more.
TEST_F(CategoryStoreMarksTest, TheNewRecordMarksNothingAndItsStoreOfACategoryMarksEveryResult)
{
    openDemo(DemoStudies::Computed);
    const StudyMarks before = studyMarks();
    ASSERT_FALSE(before.records.empty());
    DamageCategoryDialog* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->IssueCommand("editInsertRecord");
    EXPECT_EQ(editor->IsAddMode(), 1);
    EXPECT_EQ(records(*getStudy()->mp_damageCategoryList).back(), "<NEW>");
    EXPECT_EQ(studyMarks(), before);

    typeFarm(editor);
    notices.clear();
    editor->IssueCommand("Add");
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    EXPECT_TRUE(farmHeld());
    const StudyMarks stored = studyMarks();
    EXPECT_EQ(stored, everyResultMarked(before));
    EXPECT_EQ(stored.outOfDateFunctions, before.outOfDateFunctions);
    EXPECT_EQ(editor->IsAddMode(), 1);

    editor->IssueCommand("CancelCmd");
    EXPECT_EQ(studyMarks(), stored);
}

// The store with one table taking no writes: the category is not stored, and the box says so,
// whether the results may have been marked before the write, and the table's note with the reason.
TEST_F(CategoryStoreMarksTest, ARefusedStoreSaysWhatTheStudyHoldsAndWhetherResultsMayHaveBeenMarked)
{
    const struct {
        const char* what;
        DemoStudies::State state;
        const char* table;
        bool marksNote;
        // The study's marks after the refusal, from those before it.
        std::function<StudyMarks(const StudyMarks&)> marksAfter;
    } cases[] = {
        {"the category's table refused, after the marks", DemoStudies::Computed, "Category.dbf", true,
         everyResultMarked},
        {"the first mark refused", DemoStudies::Computed, "EadData.dbf", true,
         [](const StudyMarks& before) { return before; }},
        {"a study without results", DemoStudies::Staged, "Category.dbf", false,
         [](const StudyMarks& before) { return before; }},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reopenCopy(DemoStudies::at(c.state), "Refused" + std::to_string(++round));
        const StudyMarks before = studyMarks();
        DamageCategoryDialog* editor = openEditor();
        ASSERT_NE(editor, nullptr);
        editor->IssueCommand("editInsertRecord");
        typeFarm(editor);
        notices.clear();
        {
            const OpenFileWritesRefused refused(fs::path(getStudy()->getDirectory()) / c.table);
            ASSERT_TRUE(refused.active());
            editor->IssueCommand("Add");
        }
        ASSERT_EQ(notices.count(), 1) << notices.texts().join("\n").toStdString();
        const QString told = notices.texts().back();
        const QString note =
            c.marksNote ? "; the expected and equivalent annual damage results, computed without it, may have been "
                          "marked out of date before the write, and any so marked are to be computed again"
                        : QString();
        EXPECT_TRUE(told.startsWith(messageText("RecordNotStored", {"damage category", "Farm", "damage category", note, ""})))
            << told.toStdString();
        const std::string table = (fs::path(getStudy()->getDirectory()) / c.table).string();
        EXPECT_TRUE(told.contains(QString::fromStdString("The table " + table + " could not be written")))
            << told.toStdString();
        EXPECT_FALSE(farmHeld());
        EXPECT_EQ(studyMarks(), c.marksAfter(before));
        // The form keeps the name to store again.
        EXPECT_EQ(editor->GetNameList()->currentText(), "Farm");
    }
}

// Add of a new category past the twenty the stage-damage and expected-annual-damage computations
// take stores it and says so in a box: the study's count, the limit and where a category is deleted
// (this window, the window program's own words); a category within the limit shows no box.
TEST_F(CategoryStoreMarksTest, ANewCategoryPastTheComputationsLimitIsStoredAndItsBoxNamesTheWayOn)
{
    openDemo(DemoStudies::Computed);
    DamageCategoryList& categories = *getStudy()->mp_damageCategoryList;
    // The demo's three and sixteen more: nineteen.
    for (int i = 1; i <= 16; ++i) {
        DamageCategory extra;
        ASSERT_EQ(extra.setName("Extra " + std::to_string(i)), 0);
        ASSERT_EQ(extra.setPriceFactor(1.0), 0);
        static_cast<void>(extra.setShortName("Ext" + std::to_string(i), -1));
        extra.setNewRecord(0);
        ASSERT_EQ(categories.append(extra), 0);
    }
    ASSERT_EQ(categories.getRecordCount(), 19);
    DamageCategoryDialog* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    const struct {
        const char* name;
        const char* told;  // what the box says after "The study has N damage categories, and", or none
    } stores[] = {
        {"Twentieth", nullptr},
        {"Twenty-first", "21 damage categories, and the stage-damage and expected annual damage computations "
                         "(stagedmg and eadrun too) compute with at most 20: delete one of them in Economics > "
                         "Damage Categories before computing."},
        {"Twenty-second", "22 damage categories, and the stage-damage and expected annual damage computations "
                          "(stagedmg and eadrun too) compute with at most 20: delete 2 of them in Economics > "
                          "Damage Categories before computing."},
    };
    // Add leaves the window in add mode, on a blank new record, for the next.
    editor->IssueCommand("editInsertRecord");
    for (const auto& store : stores) {
        SCOPED_TRACE(store.name);
        typeName(editor, store.name);
        type(editor->FindItem<QLineEdit>("PriceIndex"), "1");
        notices.clear();
        editor->IssueCommand("Add");
        int record = -1;
        EXPECT_EQ(categories.findRecordByName(store.name, record), 0);
        if (!store.told) {
            EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
            continue;
        }
        ASSERT_EQ(notices.count(), 1);
        EXPECT_EQ(notices.texts().back().toStdString(), std::string("The study has ") + store.told);
    }
    EXPECT_EQ(editor->IsAddMode(), 1);
}
