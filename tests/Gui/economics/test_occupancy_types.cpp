// The occupancy type editor with its companions: the form follows the chosen category (none, an
// empty one, one with types; direct-dollar types never listed), names unique over every occupancy
// type of the study whatever its category, the error-distribution confirm, and the depth-percent
// table editor bound to the type it edits.

#include "occupancy_type_fixture.h"

#include "DepthDamagePlots.h"

#include "TableViews.h"

#include "Notices.h"

#include "TextUtil.h"
#include "UnsetValue.h"

#include "refused_writes.h"

#include <QFile>
#include <QLabel>

#include <functional>

using namespace testsupport;

namespace {

TEST_F(OccupancyTypeTest, TheFormFollowsTheChosenCategory)
{
    addType("", "Residential", 1);
    DepthPercentDamageDialog* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(openChildCount, 0) << "the occupancy type editor takes no part in the editing lock";
    // No category remembered: an empty form the user cannot type into.
    EXPECT_EQ(editor->GetCategories()->count(), 2);
    EXPECT_EQ(editor->GetCategories()->currentIndex(), -1);
    EXPECT_FALSE(editor->FindItem("Container")->isEnabled());
    EXPECT_FALSE(editor->IsCommandEnabled("editInsertRecord"));

    // A category without occupancy types: add mode, an empty form, nothing counted.
    chooseCategory(editor, "Commercial");
    EXPECT_TRUE(editor->FindItem("Container")->isEnabled());
    EXPECT_EQ(editor->IsAddMode(), 1);
    EXPECT_EQ(editor->GetNavigator()->GetCount(), 0);
    EXPECT_EQ(listedNames(editor), QStringList{});
    EXPECT_FALSE(isOn(editor, "StructureFunctionToggle"));

    // A category with types shows the first; its structure's own damage function is left out.
    chooseCategory(editor, "Residential");
    EXPECT_EQ(listedNames(editor), QStringList{"1-Story"});
    EXPECT_EQ(editor->GetNameList()->currentText(), "1-Story");
    EXPECT_EQ(editor->IsAddMode(), 0);
    EXPECT_EQ(editor->GetNavigator()->GetCount(), 1);
    EXPECT_EQ(editor->GetNavigator()->GetPosition(), 1);
    EXPECT_TRUE(isOn(editor, "StructureFunctionToggle"));
    EXPECT_FALSE(isOn(editor, "ContentFunctionToggle"));
    EXPECT_FALSE(editor->IsCommandEnabled("Add"));

    // Closed, then opened again: the category chosen last.
    editor->IssueCommand("CloseCmd");
    EXPECT_EQ(lastCategoryIndex, 1);
    editor = openEditor();
    EXPECT_EQ(editor->GetCategories()->currentText(), "Residential");
    EXPECT_EQ(editor->GetNameList()->currentText(), "1-Story");
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
}

TEST_F(OccupancyTypeTest, AStudyWithoutCategoriesOpensAnEmptyDisabledForm)
{
    makeStudy("NoCategories");
    lastCategoryIndex = 0;
    DepthPercentDamageDialog* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetCategories()->count(), 0);
    EXPECT_FALSE(editor->FindItem("Container")->isEnabled());
    EXPECT_EQ(editor->GetOccupancyType(), nullptr);
    EXPECT_EQ(editor->IssueCommand("StructureFunction"), 1);
    EXPECT_EQ(editor->GetTableEditor(), nullptr) << "nothing to edit without an occupancy type";
    EXPECT_EQ(notices.count(), 0);
}

TEST_F(OccupancyTypeTest, ANameIsUniqueOverEveryOccupancyTypeOfTheStudy)
{
    DepthPercentDamageDialog* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList messages;      // the notices shown
        QStringList listed;        // the name list afterwards
        int addMode;
    };
    const Step steps[] = {
        {"in an empty category, the name of another category's type in another case",
         [&] {
             chooseCategory(editor, "Commercial");
             typeTypeName(editor, "1-STORY");
             editor->IssueCommand("Add");
         },
         {messageText("Duplicate", {"1-STORY"})}, {}, 1},
        {"a name of its own is stored in the category; the form is ready for the next",
         [&] {
             typeTypeName(editor, "Office");
             editor->IssueCommand("Add");
         },
         {}, {"Office"}, 1},
        {"in a category with types, the same name in another case",
         [&] {
             chooseCategory(editor, "Residential");
             editor->IssueCommand("editInsertRecord");
             typeTypeName(editor, "office");
             editor->IssueCommand("Add");
         },
         {messageText("Duplicate", {"office"})}, {"1-Story"}, 1},
        {"a stored type takes its own name in another case",
         [&] {
             notices.queueAnswers({"Ok"});
             editor->IssueCommand("editFirst");
             typeTypeName(editor, "1-STORY");
             editor->IssueCommand("Add");
         },
         {messageText("ChangesLost")}, {"1-STORY"}, 0},
        {"a stored type cannot take another type's name",
         [&] {
             typeTypeName(editor, "Office");
             editor->IssueCommand("Add");
         },
         {messageText("Duplicate", {"Office"})}, {"1-STORY"}, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        notices.clear();
        step.act();
        EXPECT_EQ(notices.texts(), step.messages);
        EXPECT_EQ(listedNames(editor), step.listed);
        EXPECT_EQ(editor->IsAddMode(), step.addMode);
    }
    // Nothing was written over: the first type keeps its category and its table.
    EXPECT_EQ(types().getRecordCount(), 2);
    DamageFunction first = stored("1-STORY");
    EXPECT_EQ(first.getCategoryName(), "Residential");
    EXPECT_EQ(first.getComponentTable(0)->getNumRows(), 2);
    EXPECT_EQ(stored("Office").getCategoryName(), "Commercial");
}

// A store the disk refuses at any of its writes, on a type no structure names (nothing to mark):
// an Update says the type was not stored and why, and nothing of marks; an Add says nothing. Either
// way the study keeps what it held and the form keeps what was typed.
TEST_F(OccupancyTypeTest, ARefusedUpdateIsToldAndARefusedAddIsNot)
{
    DepthPercentDamageDialog* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    chooseCategory(editor, "Residential");
    struct Case {
        const char* what;
        int addMode;
        const char* name;   // typed into the name list
        bool told;
    };
    const Case cases[] = {
        {"update of a stored type", 0, "1-Story", true},
        {"add of a new type", 1, "2-Story", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.addMode) editor->IssueCommand("editInsertRecord");
        ASSERT_EQ(editor->IsAddMode(), c.addMode);
        const int records = types().getRecordCount();
        const int writes = forEachRefusedWrite(
            [&] {
                notices.clear();
                typeTypeName(editor, c.name);
                type(editor->FindItem<QLineEdit>("Description"), "refused");
            },
            [&] { return editor->IssueCommand("Add"); },
            [&](int n, int) {
                if (n == 0) {
                    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
                    EXPECT_EQ(trimmedTrailingBlanks(stored(c.name).getDescription()), "refused");
                    return;
                }
                if (c.told) {
                    ASSERT_EQ(notices.count(), 1) << "write " << n;
                    const QString told = notices.texts().front();
                    const QString typeNotStored =
                        messageText("OccupancyTypeWriteFailed", {c.name, ""}).trimmed();
                    EXPECT_TRUE(told.startsWith(typeNotStored + "\n\nThe table " +
                                                QString::fromStdString(types().getPath()) + ".dbf could not be written: "))
                        << n << ": " << told.toStdString();
                    EXPECT_NE(trimmedTrailingBlanks(stored(c.name).getDescription()), "refused") << "write " << n;
                } else {
                    EXPECT_EQ(notices.count(), 0) << "write " << n;
                }
                EXPECT_EQ(types().getRecordCount(), records) << "write " << n;
                EXPECT_EQ(editor->GetNameList()->currentText(), c.name) << "write " << n;
                EXPECT_TRUE(editor->IsModified()) << "write " << n;
                EXPECT_EQ(editor->IsAddMode(), c.addMode) << "write " << n;
            },
            200);
        EXPECT_GT(writes, 0);
    }
}

TEST_F(OccupancyTypeTest, NavigationStopsAtTheEndsAndDeletingTheLastTypeLeavesAddMode)
{
    addType("2-Story", "Residential");
    DepthPercentDamageDialog* editor = openEditor();
    chooseCategory(editor, "Residential");
    struct Step {
        const char* command;
        QString shown;
        int position;
    };
    const Step steps[] = {{"editPrevious", "1-Story", 1}, {"editNext", "2-Story", 2}, {"editNext", "2-Story", 2},
                          {"editLast", "2-Story", 2},     {"editFirst", "1-Story", 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        editor->IssueCommand(step.command);
        EXPECT_EQ(editor->GetNameList()->currentText(), step.shown);
        EXPECT_EQ(editor->GetNavigator()->GetPosition(), step.position);
    }

    // A changed description, then "CancelCmd" with OK: the type as stored.
    type(editor->FindItem<QLineEdit>("Description"), "changed");
    notices.queueAnswers({"Ok"});
    editor->IssueCommand("CancelCmd");
    EXPECT_EQ(editor->FindItem<QLineEdit>("Description")->text(), "");
    EXPECT_EQ(editor->IsModified(), 0);

    // "No" keeps the type; "Yes" deletes it, and the previous one is shown.
    editor->IssueCommand("editLast");
    notices.queueAnswers({kit::kAnswerNo});
    editor->IssueCommand("editDeleteRecord");
    EXPECT_EQ(types().getRecordCount(), 2);
    notices.queueAnswers({kit::kAnswerOk});
    editor->IssueCommand("editDeleteRecord");
    EXPECT_EQ(notices.records().back().text, messageText("DeleteDepthPercent", {"2-Story"}));
    EXPECT_EQ(listedNames(editor), QStringList{"1-Story"});
    EXPECT_EQ(editor->GetNameList()->currentText(), "1-Story");
    EXPECT_EQ(editor->GetNavigator()->GetCount(), 1);

    // The only type deleted: add mode, nothing counted.
    notices.queueAnswers({kit::kAnswerOk});
    editor->IssueCommand("editDeleteRecord");
    EXPECT_EQ(editor->IsAddMode(), 1);
    EXPECT_EQ(editor->GetNavigator()->GetCount(), 0);
    EXPECT_EQ(listedNames(editor), QStringList{});
    EXPECT_FALSE(editor->IsCommandEnabled("editDeleteRecord"));
}

// ---- The error-distribution confirm ---------------------------------------------------------------------

struct AcceptCase {
    const char* what;
    int chosen;  // 0 "None" ... 3 "Triangular"
    const char* error1;
    const char* error2;
    int type;
    double stdDev, low, high;
    int beeps;
};

TEST_F(OccupancyTypeTest, TheConfirmReadsTheFieldsOfTheChosenType)
{
    auto* confirm = dynamic_cast<FirstFloorConfirm*>(kit::loadWindow("FirstFloorConfirm"));
    ASSERT_NE(confirm, nullptr);
    const double u = kUnsetValue;
    const AcceptCase cases[] = {
        {"normal", 1, "0.5", "", 1, 0.5, u, u, 0},
        {"a normal deviation of 0 is no uncertainty", 1, "0", "", 0, 0.0, u, u, 0},
        {"a deviation that does not read", 1, "half", "", 0, u, u, u, 1},
        {"log-normal", 2, "0.1234567", "", 2, 0.1234567, u, u, 0},
        {"triangular", 3, "0", "1.5", 3, u, 0.0, 1.5, 0},
        {"a triangular bound that does not read", 3, "x", "1.5", 0, u, u, u, 1},
        {"none", 0, "", "", 0, 0.0, u, u, 0},
    };
    for (const AcceptCase& c : cases) {
        SCOPED_TRACE(c.what);
        ErrorDistribution start;
        start.setType(0);
        confirm->SetDistribution(start);
        confirm->Open();
        confirm->ChooseType(c.chosen);
        confirm->FindItem<QLineEdit>("Error1")->setText(c.error1);
        confirm->FindItem<QLineEdit>("Error2")->setText(c.error2);
        kit::resetBeepCount();
        EXPECT_EQ(confirm->Accept(), 1);
        const ErrorDistribution& read = confirm->GetDistribution();
        EXPECT_EQ(read.getType(), c.type);
        EXPECT_EQ(read.getStdDev(), c.stdDev);
        if (c.type == 3) {
            EXPECT_EQ(read.getTriangularLow(), c.low);
            EXPECT_EQ(read.getTriangularHigh(), c.high);
        }
        EXPECT_EQ(kit::beepCount(), c.beeps);
        confirm->CanClose(0);
        confirm->Close();
    }
    delete confirm;
}

TEST_F(OccupancyTypeTest, TheConfirmShowsTheFieldsOfEachType)
{
    auto* confirm = dynamic_cast<FirstFloorConfirm*>(kit::loadWindow("FirstFloorConfirm"));
    ASSERT_NE(confirm, nullptr);
    ErrorDistribution triangular;
    triangular.setType(3);
    ASSERT_EQ(triangular.setTriangularBounds(0.25, 1.5), 0);
    confirm->SetValueName("First Floor Stage Error");
    confirm->SetUnitName("in feet");
    confirm->SetDistribution(triangular);
    confirm->Open();
    EXPECT_EQ(confirm->ChosenType(), 3);
    EXPECT_EQ(confirm->FindItem<QLabel>("ErrorLabel1")->text(), "First Floor Stage Error (Min Error in feet)");
    EXPECT_EQ(confirm->FindItem<QLabel>("ErrorLabel2")->text(), "First Floor Stage Error (Max Error in feet)");
    EXPECT_EQ(confirm->FindItem<QLineEdit>("Error1")->text(), "0.250");
    EXPECT_EQ(confirm->FindItem<QLineEdit>("Error2")->text(), "1.500");
    EXPECT_TRUE(confirm->FindItem<QLineEdit>("Error2")->isVisible());
    confirm->ChooseType(2);
    EXPECT_EQ(confirm->FindItem<QLabel>("ErrorLabel1")->text(), "First Floor Stage Error (Log stdev in feet)");
    EXPECT_FALSE(confirm->FindItem<QLineEdit>("Error2")->isVisible());
    confirm->ChooseType(0);
    EXPECT_FALSE(confirm->FindItem<QLineEdit>("Error1")->isVisible());
    confirm->CanClose(0);
    confirm->Close();
    delete confirm;
}

TEST_F(OccupancyTypeTest, TheErrorChecksShowWhatTheConfirmGaveAndAddStoresIt)
{
    DepthPercentDamageDialog* editor = openEditor();
    chooseCategory(editor, "Residential");
    // Answers the confirm with the type and the two fields.
    auto answer = [](int chosen, const QString& error1, const QString& error2) {
        whenModalOf<FirstFloorConfirm>([chosen, error1, error2](FirstFloorConfirm* confirm) {
            ASSERT_NE(confirm, nullptr) << "no error confirm";
            EXPECT_EQ(confirm->FindItem<QLabel>("Label")->text(), "Structure Occupancy Type:  1-Story");
            confirm->ChooseType(chosen);
            confirm->FindItem<QLineEdit>("Error1")->setText(error1);
            confirm->FindItem<QLineEdit>("Error2")->setText(error2);
            confirm->Answer(kit::kAnswerOk);
        });
    };
    struct Case {
        const char* what;
        int chosen;
        const char* error1;
        const char* error2;
        bool checked;
        int storedType;
    };
    const Case cases[] = {
        {"normal 0.5", 1, "0.5", "", true, 1},
        {"normal 0 is no uncertainty", 1, "0", "", false, 0},
        {"triangular with a low bound of 0", 3, "0", "1.5", false, 3},
        {"triangular", 3, "0.5", "1.5", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answer(c.chosen, c.error1, c.error2);
        editor->IssueCommand("FirstFloor");
        EXPECT_EQ(editor->GetErrorConfirm()->GetTitle().endsWith("Error Associated with First Floor Stage"), true);
        EXPECT_EQ(isOn(editor, "FirstFloorCheck"), c.checked);
        EXPECT_EQ(editor->IsModified(), 1);
        EXPECT_EQ(editor->IssueCommand("Add"), 1);
        ErrorDistribution firstFloor;
        ASSERT_EQ(stored("1-Story").getErrorDistribution(0, firstFloor), 0);
        EXPECT_EQ(firstFloor.getType(), c.storedType);
        EXPECT_EQ(isOn(editor, "FirstFloorCheck"), c.checked) << "shown again as stored";
    }
    EXPECT_FALSE(isOn(editor, "StructureCheck"));
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
}

// ---- The depth-percent table editor ------------------------------------------------------------------------

class TableEditorTest : public OccupancyTypeTest {
protected:
    // The occupancy type editor on "1-Story" with its structure table open beside it.
    DepthPercentFunctionDialog* openStructureTable()
    {
        editor = openEditor();
        chooseCategory(editor, "Residential");
        editor->IssueCommand("StructureFunction");
        DepthPercentFunctionDialog* table = editor->GetTableEditor();
        EXPECT_NE(table, nullptr);
        if (table) {
            EXPECT_TRUE(table->IsOpen());
            EXPECT_EQ(table->GetFunctionName(), "1-Story - STRUCTURE");
        }
        return table;
    }
    static void fill(DepthDamageTableDialog* table, const std::vector<std::vector<QString>>& rows)
    {
        for (int row = 0; row < static_cast<int>(rows.size()); ++row)
            for (int column = 0; column < static_cast<int>(rows[row].size()); ++column)
                table->GetTable()->SetCellText(row, column, rows[row][column]);
        table->SetModified(1);
    }
    DepthPercentDamageDialog* editor = nullptr;
};

TEST_F(TableEditorTest, ShowsTheTableAndStoresTheRowsAboveTheFirstEmptyDepth)
{
    DepthPercentFunctionDialog* table = openStructureTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetTable()->GetRowCount(), 100);
    EXPECT_EQ(table->GetTable()->GetCellText(1, 0), "4.000");
    EXPECT_EQ(table->GetTable()->GetCellText(1, 1), "60.000");
    EXPECT_EQ(table->GetTable()->GetColumnTitle(0), "Depth\n(feet)");
    EXPECT_EQ(table->GetTable()->GetColumnWidth(2), 0) << "no uncertainty, no error columns";

    table->ChooseType(1);
    table->IssueCommand("Type");
    fill(table, {{"0", "5", "1"}, {"2", "30", "4"}, {"", "70", "2"}, {"8", "90", "3"}});
    EXPECT_TRUE(table->IsCommandEnabled("SaveCmd"));
    table->IssueCommand("SaveCmd");
    EXPECT_FALSE(table->IsOpen());
    EXPECT_EQ(editor->IsModified(), 1) << "the owner stores the type";
    const UncertainPairedData& shown = *editor->GetOccupancyType()->getComponentTable(0);
    ASSERT_EQ(shown.getNumRows(), 2);
    EXPECT_EQ(shown.getErrorType(), 1);
    EXPECT_EQ(shown.getXValues()[1], 2.0);
    EXPECT_EQ(shown.getNormalStdDevs()[1], 4.0);
    EXPECT_EQ(stored("1-Story").getComponentTable(0)->getNumRows(), 2) << "not stored before Add";
    EXPECT_EQ(stored("1-Story").getComponentTable(0)->getXValues()[1], 4.0);
    editor->IssueCommand("Add");
    const DamageFunction after = stored("1-Story");
    ASSERT_EQ(after.getComponentTable(0)->getNumRows(), 2);
    EXPECT_EQ(after.getComponentTable(0)->getYValues()[1], 30.0);
    EXPECT_EQ(after.getComponentTable(0)->getNormalStdDevs()[0], 1.0);
}

TEST_F(TableEditorTest, ATypeChangeEmptiesEveryErrorCell)
{
    DepthPercentFunctionDialog* table = openStructureTable();
    ASSERT_NE(table, nullptr);
    table->ChooseType(3);
    table->IssueCommand("Type");
    EXPECT_GT(table->GetTable()->GetColumnWidth(3), 0);
    EXPECT_EQ(table->GetTable()->GetColumnTitle(2), messageText("DepthPercentMinimumColumnHeading"));
    fill(table, {{"0", "5", "1", "9"}, {"", "", "2", "8"}, {"", "", "", ""}, {"7", "50", "3", "7"}});
    table->ChooseType(1);
    table->IssueCommand("Type");
    EXPECT_EQ(table->GetTable()->GetColumnWidth(3), 0);
    EXPECT_EQ(table->GetTable()->GetColumnTitle(2), messageText("StdDev"));
    for (int row : {0, 1, 3})
        for (int column : {2, 3}) EXPECT_EQ(table->GetTable()->GetCellText(row, column), "") << row << "," << column;
    EXPECT_EQ(table->GetTable()->GetCellText(3, 1), "50") << "depths and damages stay";
}

TEST_F(TableEditorTest, MissingValuesRefuseThePercentPlotButNotTheDollarPlot)
{
    DepthPercentFunctionDialog* table = openStructureTable();
    ASSERT_NE(table, nullptr);
    table->ChooseType(1);
    table->IssueCommand("Type");
    fill(table, {{"0", "5", "1"}, {"2", "30", ""}});
    const int windows = static_cast<int>(kit::openWindows().size());
    table->IssueCommand("viewPlot");
    EXPECT_EQ(notices.texts(), QStringList{messageText("MissingData")});
    EXPECT_EQ(static_cast<int>(kit::openWindows().size()), windows) << "no plot opens";
    // Saved all the same: the empty deviation is stored unset.
    table->IssueCommand("SaveCmd");
    EXPECT_TRUE(isMissing(editor->GetOccupancyType()->getComponentTable(0)->getNormalStdDevs()[1]));

    // The same grid in the depth-dollar editor plots without a notice.
    notices.clear();
    auto direct = std::make_shared<DamageFunction>();
    auto* dollars = dynamic_cast<DepthDirectPercentFunctionDialog*>(kit::loadWindow("DepthDirectDollarDamageFunction"));
    ASSERT_NE(dollars, nullptr);
    dollars->SetTable(componentTableOf(direct, 0), nullptr);
    bool plotted = false;
    whenModalOf<DepthDirectPercentFunctionDialog>([&](DepthDirectPercentFunctionDialog* shown) {
        ASSERT_NE(shown, nullptr);
        shown->ChooseType(1);
        shown->IssueCommand("Type");
        fill(shown, {{"0", "500", "100"}, {"2", "3000", ""}});
        shown->IssueCommand("viewPlot");
        plotted = openWindowOf<DepthDirectDollarPlot>() != nullptr;
        shown->IssueCommand("SaveCmd");
    });
    dollars->Open();
    EXPECT_TRUE(plotted);
    EXPECT_FALSE(dollars->IsOpen()) << "the run ends when the editor closes";
    EXPECT_EQ(direct->getComponentTable(0)->getNumRows(), 2);
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    delete dollars;
}

TEST_F(TableEditorTest, ASaveAfterTheOwnerLetTheTypeGoStoresNothing)
{
    addType("2-Story", "Residential");
    DepthPercentFunctionDialog* table = openStructureTable();
    ASSERT_NE(table, nullptr);
    fill(table, {{"0", "1"}, {"9", "99"}});
    ASSERT_EQ(types().close(), 0);
    const QByteArray before = [&] {
        QFile file(QString::fromStdString((studies.path() / "Creek" / "OccType.dbf").string()));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    ASSERT_FALSE(before.isEmpty());
    ASSERT_EQ(types().open(), 0);

    // The owner shows another type: the table editor's type is gone.
    editor->IssueCommand("editNext");
    EXPECT_EQ(editor->GetNameList()->currentText(), "2-Story");
    EXPECT_TRUE(table->IsOpen());
    EXPECT_FALSE(table->TableAlive());
    table->IssueCommand("SaveCmd");
    EXPECT_EQ(notices.texts(), QStringList{messageText("Data_Not_Storable")});
    EXPECT_EQ(editor->IsModified(), 0);
    EXPECT_EQ(editor->GetOccupancyType()->getComponentTable(0)->getXValues()[1], 4.0);
    ASSERT_EQ(types().close(), 0);
    QFile file(QString::fromStdString((studies.path() / "Creek" / "OccType.dbf").string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(TableEditorTest, AnEditorWithoutATableDoesNotOpen)
{
    auto* table = dynamic_cast<DepthPercentFunctionDialog*>(kit::loadWindow("DepthPercentFunctionsDefine"));
    ASSERT_NE(table, nullptr);
    table->Open();
    EXPECT_FALSE(table->IsOpen());
    EXPECT_EQ(notices.texts(), QStringList{messageText("DepthPercent_Cant_Open")});
    delete table;
}

} // namespace
