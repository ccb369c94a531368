// The stage-damage function editor on a model-built study: the total table of the selection shown
// and read back (rows to the first empty stage, an empty damage or maximum repeating the row
// above, an empty deviation 0), a store refused for a row without a triangular limit, the error
// columns by type, storing a shared function for all uses or this use only (or, the question
// left, not at all), a refused name, taking a function over from the stream, reach and category,
// and the plot and report opened from the form.

#include "economics_window_fixture.h"
#include "function_editor_support.h"

#include "StageDamageDefineDialog.h"
#include "StageDamagePlots.h"

#include "HostWindows.h"
#include "ResultWindowBases.h"
#include "Table.h"
#include "TableViews.h"
#include "TextItem.h"

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "Stream.h"
#include "StreamList.h"
#include "StudyParameters.h"
#include "UnsetValue.h"

#include <QAbstractButton>
#include <QLabel>

using namespace testsupport;

namespace {

using Level = FunctionEditorDialog;

struct Row {
    double stage, damage, second, third;
};

class StageDamageEditorTest : public EconomicsWindowTest {
protected:
    void SetUp() override
    {
        EconomicsWindowTest::SetUp();
        ASSERT_EQ(study().mp_studyParameters->setSystemUnits(1), 0);
        ASSERT_EQ(study().mp_studyParameters->setMonetaryUnits("$1000"), 0);
        ASSERT_EQ(study().mp_studyParameters->setStudyName("Creek Study"), 0);
        addPlan("With Levee");
        addYear(2025);
        addYear(2075);
        Stream creek;
        ASSERT_EQ(creek.setName("Creek"), 0);
        ASSERT_EQ(study().mp_streamList->append(creek), 0);
        for (const char* name : {"R1", "R2"}) {
            DamageReach reach;
            ASSERT_EQ(reach.setName(name), 0);
            ASSERT_EQ(reach.setStreamId(creek.getId()), 0);
            ASSERT_EQ(reach.setStation(0, 0.0), 0);
            ASSERT_EQ(reach.setStation(1, 5.0), 0);
            ASSERT_EQ(reach.setStation(2, 10.0), 0);
            reach.setBank(2);
            ASSERT_EQ(study().mp_damageReachList->append(reach), 0);
        }
        addCategory("Residential");
        addCategory("Commercial");
        notices.clear();
    }

    AggDamgFuncAssignManager& functions() { return *study().mp_theAggDamageAssignedManager; }

    // A function of the name whose total table holds the rows with the error type.
    static AggregateDamageFunction functionOf(const std::string& name, int type, const std::vector<Row>& rows)
    {
        AggregateDamageFunction function;
        EXPECT_EQ(function.setName(name), 0);
        EXPECT_EQ(function.setDescription("computed"), 0);
        UncertainPairedData table;
        EXPECT_EQ(table.allocate(static_cast<int>(rows.size()), type), 0);
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            const Row& r = rows[static_cast<std::size_t>(i)];
            EXPECT_EQ(table.setRowWithErrors(i, r.stage, r.damage, r.second, r.third), 0);
        }
        EXPECT_EQ(function.setComponentTable(AggregateDamageFunction::kTotal, table), 0);
        return function;
    }
    // Stored and assigned at plan, year, "Creek", the reach and the category.
    void store(AggregateDamageFunction function, const char* plan, const char* year, const char* reach,
               const char* category)
    {
        ASSERT_EQ(functions().storeAndAssignByNames(function, plan, year, "Creek", reach, category), 0)
            << function.getName();
    }
    AggregateDamageFunction assigned(const char* plan, const char* year, const char* reach, const char* category)
    {
        AggregateDamageFunction function;
        EXPECT_EQ(functions().readAssignedByNames(function, plan, year, "Creek", reach, category), 0);
        return function;
    }
    int numRefs(const std::string& name)
    {
        AggregateDamageFunction function;
        if (functions().getFunctionData()->readAggDamageFunctionByName(name, function) != 0) return -1;
        return function.getNumRefs();
    }

    StageDamageDefineDialog* openEditor()
    {
        main->IssueCommand("DefineStageDamageCmd");
        auto* editor = dynamic_cast<StageDamageDefineDialog*>(main->KeptWindow("StageDamageDefine"));
        EXPECT_NE(editor, nullptr);
        return editor;
    }
    // Plan, year, "Creek", the reach and the category, as a user chooses them.
    static void chooseAll(StageDamageDefineDialog* editor, const char* plan, const char* year, const char* reach,
                          const char* category)
    {
        editor->GetList(Level::kPlanLevel)->SelectValueByText(plan);
        editor->GetList(Level::kYearLevel)->SelectValueByText(year);
        editor->GetList(Level::kStreamLevel)->SelectValueByText("Creek");
        editor->GetList(Level::kReachLevel)->SelectValueByText(reach);
        editor->GetList(Level::kCategoryLevel)->SelectValueByText(category);
    }
    static std::vector<QStringList> shownRows(StageDamageDefineDialog* editor, int columns = 4)
    {
        std::vector<QStringList> rows;
        Table& table = *editor->GetTable();
        for (int row = 0; row < table.GetRowCount() && !table.GetCellText(row, 0).isEmpty(); ++row) {
            QStringList cells;
            for (int column = 0; column < columns; ++column) cells << table.GetCellText(row, column);
            rows.push_back(cells);
        }
        return rows;
    }
    // Puts the texts into the table's cells, as typed, the cells below emptied; the window is
    // marked changed.
    static void fill(StageDamageDefineDialog* editor, const std::vector<QStringList>& rows)
    {
        Table& table = *editor->GetTable();
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 4; ++column) table.SetCellText(row, column, QString());
        for (int row = 0; row < static_cast<int>(rows.size()); ++row)
            for (int column = 0; column < rows[static_cast<std::size_t>(row)].size(); ++column)
                table.SetCellText(row, column, rows[static_cast<std::size_t>(row)][column]);
        editor->SetModified(1);
    }
    static void chooseType(StageDamageDefineDialog* editor, const char* tag)
    {
        editor->FindItem<QAbstractButton>(tag)->click();
    }
};

TEST_F(StageDamageEditorTest, ShowsTheTotalTableOfTheSelectionAndHoldsTheEditingLock)
{
    const double u = kUnsetValue;
    AggregateDamageFunction computed = functionOf("R1 Residential", 1, {{100, 0, 0, u}, {102.5, 250.125, 20, u}, {105, 900, u, u}});
    // The structure table differs: the editor shows the total.
    UncertainPairedData structure;
    ASSERT_EQ(structure.allocate(1, 0), 0);
    ASSERT_EQ(structure.setRow(0, 1.0, 2.0), 0);
    ASSERT_EQ(computed.setComponentTable(AggregateDamageFunction::kStructure, structure), 0);
    store(computed, "Without", "2025", "R1", "Residential");

    StageDamageDefineDialog* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(openChildCount, 1);
    EXPECT_EQ(editor->GetTable()->GetColumnTitle(0), "Stage\n(feet)");
    EXPECT_EQ(editor->GetTable()->GetColumnTitle(1), "Damage\n($1000)");
    EXPECT_EQ(editor->GetList(Level::kCategoryLevel)->count(), 2);
    EXPECT_FALSE(editor->IsCommandEnabled("viewPlot")) << "nothing loaded yet";

    chooseAll(editor, "Without", "2025", "R1", "Residential");
    EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kShown);
    EXPECT_EQ(editor->GetNameItem()->text(), "R1 Residential");
    EXPECT_EQ(editor->ChosenType(), 1);
    EXPECT_EQ(editor->GetTable()->GetColumnTitle(2), messageText("StdDev"));
    EXPECT_GT(editor->GetTable()->GetColumnWidth(2), 0);
    EXPECT_EQ(editor->GetTable()->GetColumnWidth(3), 0);
    EXPECT_EQ(shownRows(editor, 3), (std::vector<QStringList>{{"100.00", "0.00", "0.00"},
                                                              {"102.50", "250.13", "20.00"},
                                                              {"105.00", "900.00", ""}}));
    EXPECT_TRUE(editor->IsCommandEnabled("viewPlot"));
    EXPECT_FALSE(editor->IsCommandEnabled("Add"));
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();

    // Nothing assigned for the other category: an empty table of 100 rows, ready for a new function.
    editor->GetList(Level::kCategoryLevel)->SelectValueByText("Commercial");
    EXPECT_EQ(editor->GetNameItem()->text(), "");
    EXPECT_EQ(editor->GetTable()->GetRowCount(), 100);
    EXPECT_TRUE(shownRows(editor).empty());
    EXPECT_EQ(lastCategoryIndex, 0) << "Commercial comes first in name order";

    editor->IssueCommand("CloseCmd");
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_EQ(openChildCount, 0);
}

struct FormCase {
    const char* what;
    const char* type;                // the "Type" member chosen
    std::vector<QStringList> typed;  // the table's cells
    int errorType;
    std::vector<Row> stored;         // the total table read
    MessageArgs refusal;             // the row (and the limit) a store is refused for; none: stored
    const char* refusedBy = "SDLimitMissing";  // the message of the refusal
};

// Read, the form gives the table below; stored, the same, unless a row lacks its damage or a
// triangular limit (the computations could not use it): then the store is refused naming the row
// and the damage or the limit, nothing is stored and the form keeps what was typed.
TEST_F(StageDamageEditorTest, TheFormIsReadToTheFirstRowWithoutAStageAndStoredOnlyWithEveryLimit)
{
    const double u = kUnsetValue;
    const FormCase cases[] = {
        {"an empty damage repeats the row above; a third empty stage ends the table", "None",
         {{"100", "0"}, {"101", ""}, {"", "50"}, {"103", "90"}},
         0, {{100, 0, u, u}, {101, 0, u, u}}, {}},
        {"the first row's empty damage is unset; a damage that does not read is unset", "None",
         {{"100", ""}, {"101", "ten"}, {"102", "30"}},
         0, {{100, u, u, u}, {101, u, u, u}, {102, 30, u, u}}, {1}, "SDDamageMissing"},
        {"an empty damage repeats an unset one", "Normal",
         {{"100", "0", "1"}, {"101", "ten", "2"}, {"102", "", "3"}},
         1, {{100, 0, 1, u}, {101, u, 2, u}, {102, u, 3, u}}, {2}, "SDDamageMissing"},
        {"an empty deviation is 0", "Normal",
         {{"100", "0", "5"}, {"101", "40", ""}, {"102", "", "7"}},
         1, {{100, 0, 5, u}, {101, 40, 0, u}, {102, 40, 7, u}}, {}},
        {"an empty deviation of the logarithms is 0", "LogNormal",
         {{"100", "1", "0.1"}, {"101", "40", ""}},
         2, {{100, 1, 0.1, u}, {101, 40, 0, u}}, {}},
        {"an empty maximum repeats the row above, an empty minimum is unset", "Triangular",
         {{"100", "0", "0", "5"}, {"101", "40", "", ""}, {"102", "60", "50", "75"}},
         3, {{100, 0, 0, 5}, {101, 40, u, 5}, {102, 60, 50, 75}}, {2, "lower limit (Minimum)"}},
        {"the first row's empty maximum is unset", "Triangular",
         {{"100", "0", "0", ""}, {"101", "40", "30", "50"}},
         3, {{100, 0, 0, u}, {101, 40, 30, 50}}, {1, "upper limit (Maximum)"}},
        {"a limit that does not read is unset", "Triangular",
         {{"100", "0", "0", "5"}, {"101", "40", "low", "60"}},
         3, {{100, 0, 0, 5}, {101, 40, u, 60}}, {2, "lower limit (Minimum)"}},
        {"every row with both limits, one repeated from the row above", "Triangular",
         {{"100", "0", "0", "10"}, {"101", "5", "2", ""}, {"102", "60", "50", "75"}},
         3, {{100, 0, 0, 10}, {101, 5, 2, 10}, {102, 60, 50, 75}}, {}},
    };
    auto expectTable = [](const UncertainPairedData& table, const FormCase& c) {
        EXPECT_EQ(table.getErrorType(), c.errorType);
        ASSERT_EQ(table.getNumRows(), static_cast<int>(c.stored.size()));
        for (int row = 0; row < table.getNumRows(); ++row) {
            const Row& want = c.stored[static_cast<std::size_t>(row)];
            EXPECT_EQ(table.getXValues()[row], want.stage) << row;
            EXPECT_EQ(table.getYValues()[row], want.damage) << row;
            if (c.errorType == 1) {
                EXPECT_EQ(table.getNormalStdDevs()[row], want.second) << row;
            }
            if (c.errorType == 2) {
                EXPECT_EQ(table.getLogNormalStdDevs()[row], want.second) << row;
            }
            if (c.errorType == 3) {
                EXPECT_EQ(table.getTriangularLows()[row], want.second) << row;
                EXPECT_EQ(table.getTriangularHighs()[row], want.third) << row;
            }
        }
    };
    // The error type and row count of the total table stored at the selection.
    auto storedShape = [this] {
        const AggregateDamageFunction function = assigned("Without", "2025", "R1", "Residential");
        const UncertainPairedData& total = *function.getComponentTable(AggregateDamageFunction::kTotal);
        return std::pair{total.getErrorType(), total.getNumRows()};
    };
    StageDamageDefineDialog* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    chooseAll(editor, "Without", "2025", "R1", "Residential");
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.what);
        chooseType(editor, c.type);
        fill(editor, c.typed);
        type(editor->GetNameItem(), "Entered");
        AggregateDamageFunction read;
        ASSERT_TRUE(editor->FormToFunction(read));
        expectTable(*read.getComponentTable(AggregateDamageFunction::kTotal), c);

        // (A refused case follows a stored one.)
        const auto before = c.refusal.empty() ? std::pair{0, 0} : storedShape();
        notices.clear();
        kit::resetBeepCount();
        editor->IssueCommand("Add");
        if (c.refusal.empty()) {
            EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
            expectTable(*assigned("Without", "2025", "R1", "Residential").getComponentTable(AggregateDamageFunction::kTotal), c);
            continue;
        }
        EXPECT_EQ(notices.texts(), QStringList{messageText(c.refusedBy, c.refusal)});
        EXPECT_EQ(kit::beepCount(), 1);
        EXPECT_EQ(storedShape(), before) << "nothing stored";
        EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kChanged);
        for (int row = 0; row < static_cast<int>(c.typed.size()); ++row)
            for (int column = 0; column < c.typed[static_cast<std::size_t>(row)].size(); ++column)
                EXPECT_EQ(editor->GetTable()->GetCellText(row, column), c.typed[static_cast<std::size_t>(row)][column]);
    }
    // Without a name nothing is read.
    type(editor->GetNameItem(), "");
    AggregateDamageFunction untouched;
    EXPECT_FALSE(editor->FormToFunction(untouched));
    EXPECT_EQ(untouched.getComponentTable(AggregateDamageFunction::kTotal)->getNumRows(), 0);
}

TEST_F(StageDamageEditorTest, AnEnteredFunctionIsStoredAsTheTotalTableAndCountsAsComputed)
{
    StageDamageDefineDialog* editor = openEditor();
    chooseAll(editor, "With Levee", "2075", "R2", "Commercial");
    // "Add" without a name: the beep and the message, nothing stored.
    chooseType(editor, "Normal");
    fill(editor, {{"100", "0", "1"}, {"104", "300", "30"}});
    kit::resetBeepCount();
    editor->IssueCommand("Add");
    EXPECT_EQ(kit::beepCount(), 1);
    EXPECT_EQ(notices.texts(), QStringList{messageText("NeedDamageFunction")});
    EXPECT_EQ(functions().readAssignedByNames(*std::make_unique<AggregateDamageFunction>(), "With Levee", "2075",
                                              "Creek", "R2", "Commercial"),
              43);
    type(editor->GetNameItem(), "R2 Commercial");
    type(editor->GetDescriptionItem(), "entered");
    notices.clear();
    editor->IssueCommand("Add");
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kShown);
    AggregateDamageFunction stored = assigned("With Levee", "2075", "R2", "Commercial");
    EXPECT_EQ(stored.getName(), "R2 Commercial");
    const UncertainPairedData& total = *stored.getComponentTable(AggregateDamageFunction::kTotal);
    ASSERT_EQ(total.getNumRows(), 2);
    EXPECT_EQ(total.getYValues()[1], 300.0);
    EXPECT_EQ(total.getNormalStdDevs()[1], 30.0);
    EXPECT_EQ(stored.validate(), 0) << "dated when stored, so it counts as computed";
    // Shown again as stored.
    EXPECT_EQ(shownRows(editor, 3), (std::vector<QStringList>{{"100.00", "0.00", "1.00"}, {"104.00", "300.00", "30.00"}}));
}

TEST_F(StageDamageEditorTest, AnotherTypeEmptiesTheErrorColumnsAndTitlesThemAnew)
{
    const double u = kUnsetValue;
    store(functionOf("R1 Residential", 1, {{100, 0, 1, u}, {105, 90, 9, u}}), "Without", "2025", "R1", "Residential");
    StageDamageDefineDialog* editor = openEditor();
    chooseAll(editor, "Without", "2025", "R1", "Residential");
    chooseType(editor, "Triangular");
    EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kChanged);
    Table& table = *editor->GetTable();
    EXPECT_EQ(table.GetCellText(1, 2), "");
    EXPECT_EQ(table.GetCellText(1, 1), "90.00");
    EXPECT_GT(table.GetColumnWidth(3), 0);
    EXPECT_EQ(table.GetColumnTitle(2), messageText("StageDamageMinimumColumnHeading", {"$1000"}));
    EXPECT_EQ(table.GetColumnTitle(3), messageText("StageDamageMaximumColumnHeading", {"$1000"}));
    chooseType(editor, "None");
    EXPECT_EQ(table.GetColumnWidth(2), 0);
    EXPECT_EQ(table.GetColumnWidth(3), 0);
}

TEST_F(StageDamageEditorTest, CancelKeepsTheChangesUnlessDroppedThenTheStoreIsTitledUpdate)
{
    const double u = kUnsetValue;
    store(functionOf("R1 Residential", 1, {{100, 0, 1, u}, {105, 90, 9, u}}), "Without", "2025", "R1", "Residential");
    StageDamageDefineDialog* editor = openEditor();
    chooseAll(editor, "Without", "2025", "R1", "Residential");
    auto* storeButton = editor->FindItem<QAbstractButton>("Add");
    auto* cancelButton = editor->FindItem<QAbstractButton>("CancelCmd");
    const QString loadedTitle = storeButton->text();
    fill(editor, {{"100", "5", "1"}});

    // Kept at the question: the form and the store button stay as they were.
    notices.queueAnswers({kit::kAnswerCancel});
    cancelButton->click();
    EXPECT_EQ(notices.texts(), QStringList{messageText("ChangesLost")});
    EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kChanged);
    EXPECT_EQ(storeButton->text(), loadedTitle);

    // Dropped: the stored function shown again, the store titled for an update, cancel off.
    notices.clear();
    notices.queueAnswers({kit::kAnswerOk});
    cancelButton->click();
    EXPECT_EQ(notices.texts(), QStringList{messageText("ChangesLost")});
    EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kShown);
    EXPECT_EQ(shownRows(editor, 3).front(), (QStringList{"100.00", "0.00", "1.00"}));
    EXPECT_EQ(storeButton->text(), messageText("Update"));
    EXPECT_FALSE(editor->IsCommandEnabled("CancelCmd"));
    EXPECT_TRUE(editor->IsCommandEnabled("editDeleteRecord"));
}

// The removal is offered whenever the five lists show a selection, also with the form changed, and
// asks first; copying all assignments stays refused while the form is changed, since the copy
// window would drop the changes without a word.
TEST_F(StageDamageEditorTest, TheAssignmentIsRemovedAfterTheQuestionAlsoWhileTheFormIsChanged)
{
    const double u = kUnsetValue;
    store(functionOf("R1 Residential", 0, {{100, 0, u, u}, {105, 90, u, u}}), "Without", "2025", "R1", "Residential");
    StageDamageDefineDialog* editor = openEditor();
    chooseAll(editor, "Without", "2025", "R1", "Residential");
    EXPECT_TRUE(editor->IsCommandEnabled("editDeleteRecord"));
    EXPECT_TRUE(editor->IsCommandEnabled("CopyGlobal"));
    fill(editor, {{"100", "5"}, {"105", "95"}});
    ASSERT_EQ(editor->GetFormState(), FunctionEditorDialog::kChanged);
    EXPECT_TRUE(editor->IsCommandEnabled("editDeleteRecord"));
    EXPECT_FALSE(editor->IsCommandEnabled("CopyGlobal"));

    // Cancel on the question: still assigned, the changes still in the form.
    notices.queueAnswers({kit::kAnswerCancel});
    editor->IssueCommand("editDeleteRecord");
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].title, "ZEB Warning");
    EXPECT_EQ(notices.records()[0].text, "Delete Stage-Damage Function \"R1 Residential\"?");
    EXPECT_EQ(notices.records()[0].buttons, QStringList({kit::kAnswerOk, kit::kAnswerCancel}));
    EXPECT_EQ(assigned("Without", "2025", "R1", "Residential").getName(), "R1 Residential");
    EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kChanged);
    EXPECT_EQ(shownRows(editor, 2).front(), (QStringList{"100", "5"}));

    // OK: the assignment is gone, the selection shows an empty form and nothing asks again.
    notices.clear();
    notices.queueAnswers({kit::kAnswerOk});
    editor->IssueCommand("editDeleteRecord");
    EXPECT_EQ(notices.count(), 1) << notices.texts().join("\n").toStdString();
    AggregateDamageFunction none;
    EXPECT_NE(functions().readAssignedByNames(none, "Without", "2025", "Creek", "R1", "Residential"), 0);
    EXPECT_EQ(editor->GetNameItem()->text(), "");
    EXPECT_TRUE(shownRows(editor).empty());
    EXPECT_NE(editor->GetFormState(), FunctionEditorDialog::kChanged);
    EXPECT_TRUE(editor->IsCommandEnabled("CopyGlobal"));
}

TEST_F(StageDamageEditorTest, ASharedFunctionIsStoredForAllUsesOrForThisUseOnly)
{
    const double u = kUnsetValue;
    store(functionOf("Shared", 0, {{100, 0, u, u}, {105, 50, u, u}}), "Without", "2025", "R1", "Residential");
    ASSERT_EQ(functions().assignByNames("Shared", "Without", "2075", "Creek", "R1", "Residential"), 0);
    ASSERT_EQ(numRefs("Shared"), 2);
    StageDamageDefineDialog* editor = openEditor();
    chooseAll(editor, "Without", "2025", "R1", "Residential");

    // Cancel on the question stores nothing.
    fill(editor, {{"100", "0"}, {"105", "80"}});
    notices.queueAnswers({"CANCEL"});
    editor->IssueCommand("Add");
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].text, messageText("SavePYSRC"));
    EXPECT_EQ(notices.records()[0].buttons, QStringList({"AllUses", "ThisUseOnly", "CANCEL"}));
    EXPECT_EQ(assigned("Without", "2075", "R1", "Residential").getComponentTable(4)->getYValues()[1], 50.0);

    // Shown, the question left by Escape or its close box stores nothing either; the form keeps
    // its changes.
    {
        kit::MessageBoxRunner shown;
        kit::ScopedNoticeRunner scoped(shown);
        for (const BoxExit exit : {BoxExit::Escape, BoxExit::CloseBox}) {
            const std::shared_ptr<bool> stuck = leaveMessageBox(exit);
            editor->IssueCommand("Add");
            EXPECT_FALSE(*stuck) << "the question stayed up, way out " << static_cast<int>(exit);
            for (const char* year : {"2025", "2075"})
                EXPECT_EQ(assigned("Without", year, "R1", "Residential").getComponentTable(4)->getYValues()[1], 50.0)
                    << year << ", way out " << static_cast<int>(exit);
            EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kChanged);
            EXPECT_EQ(shownRows(editor, 2).back(), (QStringList{"105", "80"}));
        }
    }

    // "All Uses": the one function rewritten for both.
    notices.queueAnswers({"AllUses"});
    editor->IssueCommand("Add");
    EXPECT_EQ(numRefs("Shared"), 2);
    EXPECT_EQ(assigned("Without", "2075", "R1", "Residential").getComponentTable(4)->getYValues()[1], 80.0);

    // "This Use Only": a function of its own under a new name; the other use keeps the old one.
    fill(editor, {{"100", "0"}, {"105", "95"}});
    notices.queueAnswers({"ThisUseOnly"});
    answerRename("Shared 2025");
    editor->IssueCommand("Add");
    EXPECT_EQ(numRefs("Shared"), 1);
    EXPECT_EQ(numRefs("Shared 2025"), 1);
    EXPECT_EQ(assigned("Without", "2025", "R1", "Residential").getComponentTable(4)->getYValues()[1], 95.0);
    EXPECT_EQ(assigned("Without", "2075", "R1", "Residential").getName(), "Shared");
    EXPECT_EQ(editor->GetNameItem()->text(), "Shared 2025");
}

TEST_F(StageDamageEditorTest, RenamedToTheSameNameTheStoreIsRefused)
{
    const double u = kUnsetValue;
    store(functionOf("Mine", 0, {{100, 0, u, u}}), "Without", "2025", "R1", "Residential");
    store(functionOf("Other", 0, {{100, 5, u, u}}), "Without", "2025", "R2", "Residential");
    StageDamageDefineDialog* editor = openEditor();
    chooseAll(editor, "Without", "2025", "R1", "Residential");
    type(editor->GetNameItem(), "Other");
    answerRename("Other");
    editor->IssueCommand("Add");
    EXPECT_EQ(notices.texts(), QStringList{messageText("NonUniqueSDF", {"Other"})});
    EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kChanged);
    EXPECT_EQ(assigned("Without", "2025", "R1", "Residential").getName(), "Mine");
    EXPECT_EQ(numRefs("Other"), 1);
}

TEST_F(StageDamageEditorTest, AFunctionOfTheSameStreamReachAndCategoryIsTakenOver)
{
    const double u = kUnsetValue;
    store(functionOf("Residential 2025", 0, {{100, 0, u, u}, {103, 30, u, u}}), "Without", "2025", "R1", "Residential");
    store(functionOf("Commercial 2025", 0, {{100, 0, u, u}}), "Without", "2025", "R1", "Commercial");
    StageDamageDefineDialog* editor = openEditor();
    chooseAll(editor, "With Levee", "2025", "R1", "Residential");
    QStringList offered;
    whenModalOf<SDCopyConfirm>([&offered](SDCopyConfirm* chooser) {
        ASSERT_NE(chooser, nullptr) << "no copy chooser";
        Table& table = *chooser->GetTable();
        for (int row = 0; row < table.GetRowCount(); ++row) offered << table.GetCellText(row, 0);
        table.GetCellView()->selectRow(0);
        chooser->Answer(kit::kAnswerOk);
    });
    editor->IssueCommand("CopyFunc");
    EXPECT_EQ(offered, QStringList{"Residential 2025"}) << "only the category's functions";
    EXPECT_EQ(editor->IsCopyPending(), 1);
    EXPECT_EQ(shownRows(editor, 2).size(), 2u);
    editor->IssueCommand("Add");
    EXPECT_EQ(assigned("With Levee", "2025", "R1", "Residential").getName(), "Residential 2025");
    EXPECT_EQ(numRefs("Residential 2025"), 2);
}

TEST_F(StageDamageEditorTest, ThePlotAndReportShowTheFormAsItStands)
{
    const double u = kUnsetValue;
    store(functionOf("R1 Residential", 1, {{100, 0, 1, u}, {105, 90, 9, u}}), "Without", "2025", "R1", "Residential");
    StageDamageDefineDialog* editor = openEditor();
    chooseAll(editor, "Without", "2025", "R1", "Residential");
    fill(editor, {{"100", "0", "1"}, {"105", "90", "9"}, {"110", "200", "20"}});
    editor->IssueCommand("viewPlot");
    editor->IssueCommand("viewReport");
    settle();
    auto* plot = openWindowOf<StageDamagePlot>();
    auto* report = openWindowOf<StageDamageReport>();
    ASSERT_NE(plot, nullptr);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(plot->GetData().x().size(), 3u) << "the rows of the form, not of the stored function";
    EXPECT_EQ(report->GetTable()->GetRowCount(), 3);
    const QString header = plot->FindItem<QLabel>("Header")->text();
    for (const char* text : {"R1 Residential", "Without", "2025", "Creek", "R1", "Residential", "Normal"})
        EXPECT_TRUE(header.contains(text)) << text;
    EXPECT_EQ(assigned("Without", "2025", "R1", "Residential").getComponentTable(4)->getNumRows(), 2)
        << "showing stores nothing";

    // Without a name: the beep and the message, no window.
    plot->IssueCommand("CloseCmd");
    report->IssueCommand("CloseCmd");
    settle();
    type(editor->GetNameItem(), "");
    kit::resetBeepCount();
    notices.clear();
    editor->IssueCommand("viewPlot");
    editor->IssueCommand("viewReport");
    settle();
    EXPECT_EQ(kit::beepCount(), 2);
    EXPECT_EQ(notices.texts(), (QStringList{messageText("SDPlotNameError"), messageText("SDReportNameError")}));
    EXPECT_EQ(openWindowOf<StageDamagePlot>(), nullptr);
}

} // namespace
