// A structure's own ("Direct") damage function through the inventory editor, from the form and
// from the grid: made with the structure, stored anew under a new name on each form update,
// deleted after the structure that leaves it or is deleted, never written over another type, and
// nothing of a store left behind when the structure cannot be written.

#include "inventory_fixture.h"

#include "DepthDamageTableDialogs.h"
#include "FirstFloorConfirm.h"

#include <QMenu>

using namespace testsupport;

namespace {

class InventoryDirectTest : public InventoryTest {
protected:
    // The id of the structure's occupancy type and whether it is direct-dollar.
    static int typeOf(const char* name) { return stored(name).getOccupancyTypeId(); }
    static bool isDirect(int typeId) { return getStudy()->mp_damageFunctionList->isDirectDollar(typeId); }
    static bool typeStored(int typeId)
    {
        DamageFunction type;
        return getStudy()->mp_damageFunctionList->readDamageFunctionById(typeId, type) == 0;
    }
    static bool startsDirect(const std::string& name)
    {
        return name.size() == 12 && name.rfind("Direct", 0) == 0 &&
               name.find_first_not_of("0123456789", 6) == std::string::npos;
    }
};

TEST_F(InventoryDirectTest, TheFormsDirectFunctionLivesAsLongAsItsStructureUsesIt)
{
    StructureInventoryDialog* w = openDemoEditor();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(directFunctions().empty());
    const int res2 = stored("B001").getOccupancyTypeId();
    const DamageFunction res2Before = typeById(res2);

    // New: one record of its own, named "Direct" and six digits, of the structure's category.
    fillNew(w, "D1", "Public", "Direct");
    typeInto(item(w, "FirstFloorStageSurveyError"), "0.75");
    const std::string prepared = w->CurrentFunction()->getName();
    press(w, "Add");
    ASSERT_EQ(notices.count(), 0) << lastNotice().toStdString();
    const std::vector<std::string> afterNew = directFunctions();
    ASSERT_EQ(afterNew.size(), 1u);
    EXPECT_TRUE(startsDirect(afterNew[0])) << afterNew[0];
    EXPECT_EQ(afterNew[0], prepared);
    const int first = typeOf("D1");
    DamageFunction own = typeById(first);
    EXPECT_EQ(own.getDirectDollar(), 1);
    EXPECT_EQ(own.getCategoryName(), "Public");
    EXPECT_EQ(own.errorDistribution(DamageFunction::kFirstFloor)->getType(), 1);
    EXPECT_DOUBLE_EQ(own.errorDistribution(DamageFunction::kFirstFloor)->getStdDev(), 0.75);
    // The form is ready for the next like structure, with a function of its own to come.
    ASSERT_NE(w->CurrentFunction(), nullptr);
    EXPECT_TRUE(w->CurrentFunction()->getDirectDollar());
    EXPECT_NE(w->CurrentFunction()->getName(), prepared);

    // Update: stored again under a new name; the old record is gone.
    w->GetNameList()->GetValueCount();
    show(w, "D1");
    EXPECT_EQ(w->GetOccupancyTypeList()->ValueAt(w->GetOccupancyTypeList()->SelectedIndex()).title, "Direct");
    EXPECT_EQ(item(w, "FirstFloorStageSurveyError")->text(), "0.750");
    EXPECT_TRUE(w->FindItem("DefineUncertainty")->isEnabled());
    typeInto(item(w, "StationID"), "777");
    press(w, "Add");
    ASSERT_EQ(notices.count(), 0) << lastNotice().toStdString();
    const int second = typeOf("D1");
    EXPECT_NE(second, first);
    EXPECT_FALSE(typeStored(first));
    EXPECT_TRUE(isDirect(second));
    EXPECT_EQ(directFunctions().size(), 1u);

    // A named type switched to "Direct" in update mode gets a record of its own: the named type
    // is not written over.
    show(w, "B001");
    choose(w->GetOccupancyTypeList(), "Direct");
    typeInto(item(w, "FirstFloorStageSurveyError"), "0.25");
    press(w, "Add");
    ASSERT_EQ(notices.count(), 0) << lastNotice().toStdString();
    EXPECT_TRUE(isDirect(typeOf("B001")));
    EXPECT_NE(typeOf("B001"), res2);
    const DamageFunction res2After = typeById(res2);
    EXPECT_EQ(res2After.getName(), res2Before.getName());
    EXPECT_EQ(res2After.getDirectDollar(), 0);
    EXPECT_EQ(res2After.getComponentTable(0)->getNumRows(), res2Before.getComponentTable(0)->getNumRows());
    // Its function starts empty: a named type's percent tables are no money tables.
    EXPECT_EQ(typeById(typeOf("B001")).getComponentTable(0)->getNumRows(), 0);
    EXPECT_EQ(directFunctions().size(), 2u);

    // Leaving "Direct" on the form: the function goes once the structure names the type.
    const int b001Own = typeOf("B001");
    show(w, "B001");
    choose(w->GetOccupancyTypeList(), "RES1");
    press(w, "Add");
    ASSERT_EQ(notices.count(), 0) << lastNotice().toStdString();
    EXPECT_EQ(Structure(stored("B001")).getOccupancyTypeName(), "RES1");
    EXPECT_FALSE(typeStored(b001Own));
    EXPECT_EQ(directFunctions().size(), 1u);

    // Deleting: the structure, then its function.
    show(w, "D1");
    notices.queueAnswers({kit::kAnswerOk});
    w->IssueCommand("editDeleteRecord");
    Structure gone;
    EXPECT_FALSE(readStored("D1", gone));
    EXPECT_FALSE(typeStored(second));
    EXPECT_TRUE(directFunctions().empty());
}

TEST_F(InventoryDirectTest, AStructureThatCannotBeWrittenLeavesNoFunctionBehindAndKeepsTheFormsOwn)
{
    StructureInventoryDialog* w = openDemoEditor();
    ASSERT_NE(w, nullptr);
    // A station of 11 digits is more than its field holds: the structure is refused.
    fillNew(w, "D2", "Residential", "Direct", "12345678901");
    typeInto(item(w, "FirstFloorStageSurveyError"), "0.5");
    ASSERT_EQ(w->CurrentFunction()->getComponentTable(0)->setNumRows(2), 0);
    const int structures = structureCount();
    press(w, "Add");
    EXPECT_EQ(structureCount(), structures);
    EXPECT_TRUE(directFunctions().empty());
    EXPECT_TRUE(w->IsModified());
    EXPECT_TRUE(w->IsNewMode());
    // The form keeps its function for another try, which stores it.
    ASSERT_NE(w->CurrentFunction(), nullptr);
    EXPECT_EQ(w->CurrentFunction()->getComponentTable(0)->getNumRows(), 2);
    notices.clear();
    typeInto(item(w, "StationID"), "12345");
    press(w, "Add");
    EXPECT_EQ(structureCount(), structures + 1);
    ASSERT_EQ(directFunctions().size(), 1u);
    EXPECT_EQ(typeById(typeOf("D2")).getComponentTable(0)->getNumRows(), 2);

    // In update mode: the structure keeps the function it has, this store's goes, the form says
    // why and stays modified.
    w->GetNameList()->GetValueCount();
    show(w, "D2");
    const int own = typeOf("D2");
    typeInto(item(w, "StationID"), "12345678901");
    notices.clear();
    press(w, "Add");
    // The model's notice of the number, then the store's.
    ASSERT_EQ(notices.count(), 2);
    EXPECT_FALSE(lastNotice().isEmpty());
    EXPECT_TRUE(w->IsModified());
    EXPECT_EQ(typeOf("D2"), own);
    EXPECT_TRUE(typeStored(own));
    EXPECT_EQ(directFunctions().size(), 1u);
}

TEST_F(InventoryDirectTest, TheGridsRowsMakeKeepAndDropTheirFunctionsOnlyWhenTheStructureIsStored)
{
    StructureInventoryDialog* w = openDemoEditor(true);
    ASSERT_NE(w, nullptr);
    Table& grid = *w->GetTable();
    ASSERT_EQ(grid.GetRowCount(), 90);
    const int b004 = rowOf(w, "B004");
    ASSERT_GE(b004, 0);

    // Set to "Direct": a new, empty function of the row's category, stored at once.
    chooseInCell(w, b004, StructureInventoryDialog::kOccupancyType, "Direct");
    EXPECT_FALSE(w->IsRowMarked(b004));
    const int own = typeOf("B004");
    ASSERT_TRUE(isDirect(own));
    EXPECT_EQ(typeById(own).getCategoryName(), "Commercial");
    EXPECT_EQ(typeById(own).getComponentTable(0)->getNumRows(), 0);

    // A new category: the row keeps "Direct" and its function follows the category.
    chooseInCell(w, b004, StructureInventoryDialog::kCategory, "Public");
    EXPECT_EQ(grid.FindCellText(b004, StructureInventoryDialog::kOccupancyType), "Direct");
    EXPECT_EQ(typeOf("B004"), own);
    EXPECT_EQ(typeById(own).getCategoryName(), "Public");
    EXPECT_EQ(stored("B004").getCategoryName(), "Public");

    // Leaving "Direct": asked first; "No" stores nothing and keeps the row marked.
    notices.queueAnswers({kit::kAnswerNo});
    chooseInCell(w, b004, StructureInventoryDialog::kOccupancyType, "PUB1");
    EXPECT_TRUE(notices.records().back().text.startsWith("The direct damage function for structure B004 will be lost."));
    EXPECT_TRUE(w->IsRowMarked(b004));
    EXPECT_EQ(typeOf("B004"), own);
    EXPECT_TRUE(typeStored(own));
    // "Yes": the structure names the type, then its function goes.
    notices.queueAnswers({kit::kAnswerOk});
    EXPECT_EQ(w->SaveRow(b004), 0);
    EXPECT_FALSE(w->IsRowMarked(b004));
    EXPECT_EQ(Structure(stored("B004")).getOccupancyTypeName(), "PUB1");
    EXPECT_FALSE(typeStored(own));
    EXPECT_TRUE(directFunctions().empty());
}

TEST_F(InventoryDirectTest, ARowThatFailsItsChecksWritesNeitherTheStructureNorAFunction)
{
    StructureInventoryDialog* w = openDemoEditor(true);
    ASSERT_NE(w, nullptr);
    const int row = rowOf(w, "B007");
    const std::string structures = tableBytes("STRUCT.dbf");
    const std::string types = tableBytes("OccType.dbf");
    // The row is switched to "Direct" and given a damage reach its stream does not have.
    Table& grid = *w->GetTable();
    grid.SetCellText(row, StructureInventoryDialog::kUserReach, "Nowhere");
    notices.clear();
    chooseInCell(w, row, StructureInventoryDialog::kOccupancyType, "Direct");
    EXPECT_TRUE(lastNotice().startsWith("\"Nowhere\" is not a damage reach of the stream Bear Creek")) << lastNotice().toStdString();
    EXPECT_TRUE(w->IsRowMarked(row));
    EXPECT_TRUE(w->IsModified());
    EXPECT_EQ(tableBytes("STRUCT.dbf"), structures);
    EXPECT_EQ(tableBytes("OccType.dbf"), types);
    EXPECT_TRUE(directFunctions().empty());
}

TEST_F(InventoryDirectTest, ACopiedDirectRowGetsANewEmptyFunctionAndADeletedRowTakesItsFunction)
{
    StructureInventoryDialog* w = openDemoEditor(true);
    ASSERT_NE(w, nullptr);
    Table& grid = *w->GetTable();
    const int row = rowOf(w, "B006");
    chooseInCell(w, row, StructureInventoryDialog::kOccupancyType, "Direct");
    const int own = typeOf("B006");
    DamageFunction function = typeById(own);
    ASSERT_EQ(function.getComponentTable(0)->setNumRows(3), 0);
    ASSERT_EQ(getStudy()->mp_damageFunctionList->seekId(own), 0);
    ASSERT_EQ(getStudy()->mp_damageFunctionList->replaceDamageFunction(function), 0);

    grid.GetCellView()->setCurrentIndex(grid.GetModel()->index(row, 0));
    whenModalOf<StructureNameDlg>([](StructureNameDlg* name) {
        ASSERT_NE(name, nullptr);
        typeInto(name->GetNameItem(), "B006 copy");
        name->IssueCommand("OKCmd");
    });
    w->IssueCommand("editInsertRecord");
    ASSERT_EQ(grid.GetRowCount(), 91);
    EXPECT_EQ(w->RowName(90), "B006 copy");
    EXPECT_EQ(grid.FindCellText(90, StructureInventoryDialog::kOccupancyType), "Direct");
    const int copied = typeOf("B006 copy");
    EXPECT_NE(copied, own);
    EXPECT_TRUE(isDirect(copied));
    EXPECT_EQ(typeById(copied).getComponentTable(0)->getNumRows(), 0);
    EXPECT_EQ(stored("B006 copy").getStation(), stored("B006").getStation());

    grid.GetCellView()->setCurrentIndex(grid.GetModel()->index(row, 0));
    notices.queueAnswers({kit::kAnswerOk});
    w->IssueCommand("editDeleteRecord");
    EXPECT_EQ(notices.records().back().text, "Delete structure B006?");
    EXPECT_EQ(grid.GetRowCount(), 90);
    Structure gone;
    EXPECT_FALSE(readStored("B006", gone));
    EXPECT_FALSE(typeStored(own));
    EXPECT_TRUE(typeStored(copied));
}

TEST_F(InventoryDirectTest, TheGridsCommandsActOnlyOnAFunctionOfTheStructuresOwn)
{
    StructureInventoryDialog* w = openDemoEditor(true);
    ASSERT_NE(w, nullptr);
    Table& grid = *w->GetTable();
    const int named = rowOf(w, "B002");
    // A right-click on a named type shows no menu.
    const QPoint at = grid.GetCellView()->CellRect(named, StructureInventoryDialog::kOccupancyType).center();
    QTest::mouseClick(grid.GetCellView()->viewport(), Qt::RightButton, Qt::NoModifier, at);
    EXPECT_FALSE(w->GetDirectMenu()->isVisible());
    // A row that reads "Direct" while its structure still names a shared type (its store failed)
    // is refused, and the shared type is not touched.
    grid.SetCellText(named, StructureInventoryDialog::kOccupancyType, "Direct");
    const DamageFunction res1 = typeById(typeOf("B002"));
    QTest::mouseClick(grid.GetCellView()->viewport(), Qt::RightButton, Qt::NoModifier, at);
    ASSERT_TRUE(w->GetDirectMenu()->isVisible());
    EXPECT_EQ(w->GetDirectMenu()->actions().size(), 4);
    EXPECT_EQ(w->GetDirectMenu()->actions().at(1)->text(), "Edit &Stucture Damage Function...");
    w->GetDirectMenu()->hide();
    for (const char* command : {"editFirstFloorErrCmd", "editStructDamageCmd", "editContentDamageCmd", "editOtherDamageCmd"}) {
        notices.clear();
        w->IssueCommand(command);
        EXPECT_EQ(lastNotice(), "Error getting damage function for structure B002") << command;
    }
    EXPECT_EQ(typeById(typeOf("B002")).getName(), res1.getName());
    EXPECT_EQ(typeById(typeOf("B002")).getDirectDollar(), 0);
}

TEST_F(InventoryDirectTest, TheDepthDollarTablesAndFirstFloorErrorAreEditedInTheirWindows)
{
    StructureInventoryDialog* w = openDemoEditor();
    ASSERT_NE(w, nullptr);
    // Saves the rows typed into the table editor, after checking the name it shows; none cancels.
    auto answerTable = [](const QString& name, const std::vector<std::vector<QString>>& rows) {
        whenModalOf<DepthDirectPercentFunctionDialog>([name, rows](DepthDirectPercentFunctionDialog* editor) {
            ASSERT_NE(editor, nullptr) << "no depth-dollar table editor";
            EXPECT_EQ(editor->GetFunctionName(), name);
            if (rows.empty()) {
                editor->IssueCommand("CancelCmd");
                return;
            }
            for (int row = 0; row < static_cast<int>(rows.size()); ++row)
                for (int column = 0; column < static_cast<int>(rows[row].size()); ++column)
                    editor->GetTable()->SetCellText(row, column, rows[row][column]);
            editor->SetModified(1);
            editor->IssueCommand("SaveCmd");
        });
    };

    // A new structure has no name before it is stored: the editor is labelled by the table alone.
    fillNew(w, "D3", "Residential", "Direct");
    typeInto(item(w, "FirstFloorStageSurveyError"), "0.5");
    answerTable(" - STRUCTURE", {});
    press(w, "DepthDollarStructureButton");
    EXPECT_FALSE(w->FindItem<QAbstractButton>("DepthDollarStructureCheck")->isChecked());

    // From the form: the saved table lives in the form's function until "Add" stores it.
    answerTable(" - CONTENT", {{"0", "100"}, {"2", "2500"}, {"6", "9000"}});
    press(w, "DepthDollarContentButton");
    EXPECT_TRUE(w->FindItem<QAbstractButton>("DepthDollarContentCheck")->isChecked());
    EXPECT_FALSE(w->FindItem<QAbstractButton>("DepthDollarStructureCheck")->isChecked());
    EXPECT_TRUE(w->IsModified());
    EXPECT_TRUE(directFunctions().empty()) << "nothing stored before Add";
    press(w, "Add");
    ASSERT_EQ(notices.count(), 0) << lastNotice().toStdString();
    const int own = typeOf("D3");
    EXPECT_EQ(typeById(own).getComponentTable(1)->getNumRows(), 3);
    EXPECT_DOUBLE_EQ(typeById(own).getComponentTable(1)->getYValues()[2], 9000.0);

    // From the grid: each saved edit is stored at once and marks no row; a cancelled one changes
    // nothing; other structures keep theirs.
    fillNew(w, "D4", "Residential", "Direct");
    typeInto(item(w, "FirstFloorStageSurveyError"), "0.5");
    press(w, "Add");
    ASSERT_EQ(notices.count(), 0) << lastNotice().toStdString();
    const int other = typeOf("D4");
    showTable(w);
    Table& grid = *w->GetTable();
    const int row = rowOf(w, "D3");
    ASSERT_GE(row, 0);
    grid.GetCellView()->setCurrentIndex(grid.GetModel()->index(row, StructureInventoryDialog::kOccupancyType));
    answerTable("D3 - OTHER", {{"0", "10"}, {"4", "40"}});
    w->IssueCommand("editOtherDamageCmd");
    EXPECT_EQ(typeById(own).getComponentTable(2)->getNumRows(), 2);
    EXPECT_EQ(typeById(own).getComponentTable(1)->getNumRows(), 3);
    EXPECT_EQ(typeById(other).getComponentTable(2)->getNumRows(), 0);
    EXPECT_FALSE(w->IsRowMarked(row));
    EXPECT_FALSE(w->IsModified());
    answerTable("D3 - CONTENT", {});
    w->IssueCommand("editContentDamageCmd");
    EXPECT_EQ(typeById(own).getComponentTable(1)->getNumRows(), 3);

    // The first-floor error: OK stores the confirm's entry at once, Cancel nothing.
    struct Case {
        const char* what;
        QString answer;
        int chosen;
        const char* error1;
        const char* error2;
        int storedType;
        double stdDev;
    };
    const Case cases[] = {
        {"normal 0.4", kit::kAnswerOk, 1, "0.4", "", 1, 0.4},
        {"cancelled", kit::kAnswerCancel, 1, "9", "", 1, 0.4},
        {"triangular", kit::kAnswerOk, 3, "0.2", "0.6", 3, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        whenModalOf<FirstFloorConfirm>([c](FirstFloorConfirm* confirm) {
            ASSERT_NE(confirm, nullptr) << "no first-floor error confirm";
            EXPECT_EQ(confirm->FindItem<QLabel>("Label")->text(), "Structure:  D3");
            confirm->ChooseType(c.chosen);
            if (c.chosen == 1) {
                EXPECT_EQ(confirm->FindItem<QLabel>("ErrorLabel1")->text(), "First Floor Stage Error (stdev in feet)");
            }
            confirm->FindItem<QLineEdit>("Error1")->setText(c.error1);
            confirm->FindItem<QLineEdit>("Error2")->setText(c.error2);
            confirm->Answer(c.answer);
        });
        w->IssueCommand("editFirstFloorErrCmd");
        const DamageFunction read = typeById(own);
        EXPECT_EQ(read.errorDistribution(DamageFunction::kFirstFloor)->getType(), c.storedType);
        if (c.storedType == 1) {
            EXPECT_DOUBLE_EQ(read.errorDistribution(DamageFunction::kFirstFloor)->getStdDev(), c.stdDev);
        }
        EXPECT_EQ(typeById(other).errorDistribution(DamageFunction::kFirstFloor)->getStdDev(), 0.5);
        EXPECT_FALSE(w->IsRowMarked(row));
    }
}

} // namespace
