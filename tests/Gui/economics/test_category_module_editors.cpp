// The damage category and structure module editors on the shared record editor: a new category's
// short name, names unique without regard to case, the price factor the form shows and stores, no
// record marked new after any close in add mode, and the base module never deleted.

#include "economics_window_fixture.h"

#include "DamageCategoryDialog.h"
#include "InputListReports.h"
#include "RecordNavigator.h"
#include "StructureModuleDlg.h"
#include "Table.h"

#include "StudyParameters.h"
#include "TextUtil.h"

#include <functional>

using namespace testsupport;

namespace {

using Names = std::vector<std::string>;

// Fixture for both editors. The test steps drive a window through its commands and typed text,
// then check the outcome in the study's own tables, so a form that looks right but stored
// something else still fails.
class CategoryModuleEditorTest : public EconomicsWindowTest {
protected:
    // Reads the category from the study's list instead of the window. A failed read is only an
    // EXPECT, so the test goes on with a default-constructed category and the name appears in the
    // failure message.
    DamageCategory storedCategory(const std::string& name)
    {
        DamageCategory category;
        EXPECT_EQ(study().mp_damageCategoryList->readByName(name, category), 0) << name;
        return category;
    }
    // Gives the text as displayed, so the tests also pin its formatting: a factor of 1.1 has to
    // read "1.100".
    QString priceText(DamageCategoryDialog* editor) const { return editor->FindItem<QLineEdit>("PriceIndex")->text(); }
};

// One window goes through all the steps, and each step starts from the form and table the previous
// one left, so steps can't be reordered or dropped alone. A step lists its action, the names the
// table then holds, the notices raised, the add mode and the name shown.
TEST_F(CategoryModuleEditorTest, TheCategoryEditorStepByStep)
{
    auto* categories = open<DamageCategoryDialog>("DamageCategory");
    ASSERT_NE(categories, nullptr);
    DamageCategoryList& table = *study().mp_damageCategoryList;
    // A study without categories opens in add mode with an empty form.
    EXPECT_EQ(categories->IsAddMode(), 1);
    EXPECT_EQ(categories->GetNavigator()->GetCount(), 0);
    EXPECT_EQ(priceText(categories), "");

    // Category.dbf is read back after every step.
    const std::vector<RecordEditorStep> steps = {
        {"an empty name is refused",
         [&] {
             // Only the description is typed. The refusal must leave the table empty, without even
             // a "<NEW>" record.
             typeDescription(categories, "no name");
             categories->IssueCommand("Add");
         },
         {}, {messageText("NeedCategoryName")}, 1, ""},
        {"a category with its price factor; the window stays in add mode",
         [&] {
             // After the store the table holds "<NEW>" beside "Residential": staying in add mode
             // puts a fresh record there for the next entry.
             typeName(categories, "Residential");
             typeDescription(categories, "Houses");
             type(categories->FindItem<QLineEdit>("PriceIndex"), "1.25");
             categories->IssueCommand("Add");
         },
         {"Residential", "<NEW>"}, {}, 1, ""},
        {"another category's name in another case is refused",
         [&] {
             // The refused name stays in the form for correction, while the table is back to
             // "Residential" alone.
             typeName(categories, "RESIDENTIAL");
             categories->IssueCommand("Add");
         },
         {"Residential"}, {messageText("Duplicate", {"RESIDENTIAL"})}, 1, "RESIDENTIAL"},
        {"a second category; its factor does not read and is left unset",
         [&] {
             // Replaces the refused "RESIDENTIAL" still in the form. The emptied price leaves this
             // category without a factor, which the last check of the test depends on.
             typeName(categories, "Commercial");
             type(categories->FindItem<QLineEdit>("PriceIndex"), "");
             categories->IssueCommand("Add");
         },
         {"Residential", "Commercial", "<NEW>"}, {}, 1, ""},
        {"closing in add mode leaves no record marked new",
         [&] { categories->IssueCommand("fileClose"); }, {"Residential", "Commercial"}, {}, 1, ""},
        {"reopened on the first in name order",
         [&] { categories->Open(); }, {"Residential", "Commercial"}, {}, 0, "Commercial"},
        {"its own name in another case is accepted",
         [&] {
             // The match without regard to case must skip the record being edited, or a category
             // could not change the case of its own name.
             typeName(categories, "COMMERCIAL");
             categories->IssueCommand("Add");
         },
         {"Residential", "COMMERCIAL"}, {}, 0, "COMMERCIAL"},
        {"a new record, then the close box: no record marked new",
         [&] {
             // Leaves add mode through the widget's close() instead of the "fileClose" command
             // used earlier; both ways out must remove the "<NEW>" record.
             categories->IssueCommand("editInsertRecord");
             categories->close();
         },
         {"Residential", "COMMERCIAL"}, {}, 1, ""},
    };
    walk(*categories, table, steps);
    // "Residential" gives the short name "Resid"; a renamed category keeps its short name.
    EXPECT_EQ(trimmedBlanks(storedCategory("Residential").getShortName()), "Resid");
    EXPECT_EQ(storedCategory("Residential").getPriceFactor(), 1.25);
    // A short name derived again from the new name would read "COMME", so the mixed case shows
    // that the first one was kept.
    EXPECT_EQ(trimmedBlanks(storedCategory("COMMERCIAL").getShortName()), "Comme");
    // Updated, it took the factor the form showed as its own.
    EXPECT_EQ(storedCategory("COMMERCIAL").getPriceFactor(), 1.0);
}

// A category's own factor wins over the study's price index: "Commercial" shows 0.800 in both
// rounds. "Residential" follows the index, 1.100 for 1.1, and falls back to 1.000 when the index
// is -901.0.
TEST_F(CategoryModuleEditorTest, TheFormShowsTheEffectiveFactorAndUpdateStoresIt)
{
    addCategory("Residential");
    addCategory("Commercial", 0.8);
    struct Case {
        double studyIndex;
        const char* shownResidential;  // the category without a factor of its own
    } cases[] = {{1.1, "1.100"}, {-901.0, "1.000"}};
    // The order of the cases matters: the last one leaves the index at -901.0, so the store after
    // the loop is expected to write 1.0 and not 1.1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownResidential);
        ASSERT_EQ(study().mp_studyParameters->setPriceIndex(c.studyIndex), 0);
        auto* categories = open<DamageCategoryDialog>("DamageCategory");
        // "Commercial" comes first although "Residential" was added first, because the editor goes
        // through the records in name order.
        EXPECT_EQ(categories->GetNameList()->currentText(), "Commercial");
        EXPECT_EQ(priceText(categories), "0.800");
        categories->IssueCommand("editNext");
        EXPECT_EQ(categories->GetNameList()->currentText(), "Residential");
        EXPECT_EQ(priceText(categories), c.shownResidential);
        categories->Close();
        delete categories;
    }
    // Storing the category gives it the factor shown as its own.
    auto* categories = open<DamageCategoryDialog>("DamageCategory");
    categories->IssueCommand("editLast");
    // Only the description is edited. The price field is left alone, yet its displayed value is
    // stored with the record.
    typeDescription(categories, "Houses");
    categories->IssueCommand("Add");
    EXPECT_EQ(storedCategory("Residential").getPriceFactor(), 1.0);
    EXPECT_EQ(trimmedBlanks(storedCategory("Residential").getDescription()), "Houses");

    // "viewList" lists the stored categories.
    categories->IssueCommand("viewList");
    settle();
    auto* list = openWindowOf<ListDamageCategories>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetTable()->GetRowCount(), 2);
}

TEST_F(CategoryModuleEditorTest, TheModuleEditorNeverDeletesTheBaseModule)
{
    auto* modulesEditor = open<StructureModuleDlg>("StructureModuleDefine");
    ASSERT_NE(modulesEditor, nullptr);
    StructureModuleData& table = *modules().getModuleData();
    // Taken from the table so that the test doesn't depend on what a new study calls its base
    // module. front() needs the study to hold at least one module already.
    const std::string base = records(table).front();

    const std::vector<RecordEditorStep> steps = {
        {"the new study's base module is shown first", [] {}, {base}, {}, 0, QString::fromStdString(base)},
        {"a module, stored in add mode",
         [&] {
             modulesEditor->IssueCommand("editInsertRecord");
             typeName(modulesEditor, "Future");
             typeDescription(modulesEditor, "Houses built after 2030");
             modulesEditor->IssueCommand("Add");
         },
         {base, "Future", "<NEW>"}, {}, 1, ""},
        {"the base module's name in another case is refused",
         [&] {
             typeName(modulesEditor, QString::fromStdString(base).toUpper());
             modulesEditor->IssueCommand("Add");
         },
         {base, "Future"}, {messageText("Duplicate", {QString::fromStdString(base).toUpper()})}, 1,
         QString::fromStdString(base).toUpper()},
        {"closing in add mode with the typed name dropped leaves no record marked new",
         [&] {
             // The answer has to be queued before the command, since the "ChangesLost" question
             // comes up while the command runs.
             notices.queueAnswers({"Ok"});
             modulesEditor->IssueCommand("fileClose");
         },
         {base, "Future"}, {messageText("ChangesLost")}, 1, QString::fromStdString(base).toUpper()},
        {"reopened; the last module renamed to its own name in another case",
         [&] {
             // "editLast" moves to "Future", the second of the two modules, so the rename doesn't
             // touch the base module.
             modulesEditor->Open();
             modulesEditor->IssueCommand("editLast");
             typeName(modulesEditor, "FUTURE");
             modulesEditor->IssueCommand("Add");
         },
         {base, "FUTURE"}, {}, 0, "FUTURE"},
        {"deleting it shows the base module again",
         [&] {
             notices.queueAnswers({"Ok"});
             modulesEditor->IssueCommand("editDeleteRecord");
         },
         {base}, {messageText("DeleteStructureModule", {"FUTURE"})}, 0, QString::fromStdString(base)},
        {"a new record, then the close box: no record marked new",
         [&] {
             modulesEditor->IssueCommand("editInsertRecord");
             modulesEditor->close();
         },
         {base}, {}, 1, ""},
    };
    // The extra check applies only when a stored record is shown at position 1, as in the opening
    // step and after "FUTURE" is deleted. Steps in add mode and the one showing "FUTURE" skip it.
    walk(*modulesEditor, table, steps, [&](const RecordEditorStep& step) {
        // The base module, first, is never offered for deletion.
        if (!step.addMode && modulesEditor->GetNavigator()->GetPosition() == 1) {
            EXPECT_FALSE(modulesEditor->IsCommandEnabled("editDeleteRecord"));
            // Issuing the command directly must also return 0, so the protection doesn't rest on
            // the disabled menu entry alone.
            EXPECT_EQ(modulesEditor->IssueCommand("editDeleteRecord"), 0);
        }
    });
}

} // namespace
