// Windows whose input table goes while a typed text waits in its cell entry, on the demo study:
// the program quit over the stage-discharge editor (the user lets the changes go), over every
// editor with an input table at once, over the companions that follow their tables' chosen rows,
// and the levee editor deleted with its exterior-interior window open. The edits go without a word and no handler of a table or of its window runs on
// what is left of it (the sanitizer build checks the second).

#include "computed_study_fixture.h"

#include "ExteriorInteriorDialog.h"
#include "FreqFuncDialog.h"
#include "FreqFuncGraphicalDialog.h"
#include "TransformFlowDialog.h"
#include "WaveOvertoppingDialog.h"
#include "LeveeFeaturesDialog.h"
#include "RatingCurveDefineDialog.h"

#include "Comboboxes.h"
#include "Messages.h"
#include "Table.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <vector>

using namespace testsupport;

namespace {

using Level = FunctionEditorDialog;

class WindowsGoingInAnEdit : public ComputedStudyTest {
protected:
    static void choose(FunctionEditorDialog* editor, const char* plan, const char* year, const char* reach)
    {
        editor->GetList(Level::kPlanLevel)->SelectValueByText(plan);
        editor->GetList(Level::kYearLevel)->SelectValueByText(year);
        editor->GetList(Level::kStreamLevel)->SelectValueByText("Bear Creek");
        editor->GetList(Level::kReachLevel)->SelectValueByText(reach);
    }
    // A click on the cell and "7" typed into its entry, no Return: the edit stays open.
    static void typeSevenInto(Table& table, int row, int column)
    {
        clickCell(table, row, column);
        QWidget* entry = QApplication::focusWidget();
        ASSERT_NE(entry, nullptr);
        QTest::keyClicks(entry, "7");
        ASSERT_TRUE(table.IsEditing());
        ASSERT_EQ(table.GetEditRow(), row);
        ASSERT_EQ(table.GetEditColumn(), column);
    }
    // The first shown input table of the window with an editable cell, and the cell.
    static Table* editableTable(kit::Window& window, int& row, int& column)
    {
        for (Table* table : window.findChildren<Table*>())
            if (table->isVisible() && table->FindNextEditableCell(0, -1, 1, row, column)) return table;
        return nullptr;
    }
    // In the window's first shown input table with an editable cell: the cell's row chosen, a click
    // on the cell and "7" typed into its entry, no Return.
    static void editWithARowChosen(kit::Window& window)
    {
        QApplication::setActiveWindow(&window);
        int row = -1;
        int column = -1;
        Table* table = editableTable(window, row, column);
        ASSERT_NE(table, nullptr) << "no input table to edit";
        table->GetCellView()->selectRow(row);
        clickCell(*table, row, column);
        if (auto* entry = qobject_cast<QLineEdit*>(QApplication::focusWidget())) QTest::keyClicks(entry, "7");
        EXPECT_TRUE(table->IsEditing());
        EXPECT_TRUE(table->GetCellView()->selectionModel()->hasSelection());
    }
};

TEST_F(WindowsGoingInAnEdit, QuittingOverTheStageDischargeEditorEndsTheProgram)
{
    openDemo(DemoStudies::Imported);
    auto* ratings = openFromMain<RatingCurveDefineDialog>("StageDischargeDefineCmd", "StageDischargeDefine");
    ASSERT_NE(ratings, nullptr);
    choose(ratings, "Without", "2025", "Lower");
    Table* table = ratings->GetTable();
    ASSERT_EQ(table->GetColumnTitle(0).section('\n', 0, 0), "Discharge");
    ASSERT_EQ(table->GetCellText(1, 0).toDouble(), 500.0);
    typeSevenInto(*table, 1, 0);

    // Ctrl+Q on the main window; OK to the question.
    notices.queueAnswers({"Ok"});
    QApplication::setActiveWindow(main);
    QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier);
    settle();
    EXPECT_EQ(notices.texts(), QStringList{messageText("ChangesLost")});
    EXPECT_EQ(MainDialog::Instance(), nullptr) << "the program did not end";
}

TEST_F(WindowsGoingInAnEdit, QuittingWithAnEditOpenInEveryEditorEndsTheProgram)
{
    openDemo(DemoStudies::Staged);
    const struct {
        const char* command;
        const char* tag;
        const char* show;  // the window's command that shows its table, if any
    } editors[] = {
        {"hydrologicWSP", "WaterSurfaceProfiles", nullptr},
        {"StageDischargeDefineCmd", "StageDischargeDefine", nullptr},
        {"DefineStageDamageCmd", "StageDamageDefine", nullptr},
        {"economicInventory", "StructureInventory", "TableCmd"},
        {"MD_economicstageCompute", "CompAggregateStage", nullptr},
        {"evalPlanAnalysisYear", "EvalPlansByYear", nullptr},
    };
    for (const auto& e : editors) {
        SCOPED_TRACE(e.tag);
        auto* window = openFromMain<kit::Window>(e.command, e.tag);
        ASSERT_NE(window, nullptr);
        if (auto* editor = qobject_cast<FunctionEditorDialog*>(window)) {
            editor->GetList(Level::kPlanLevel)->SelectValueByText("Without");
            editor->GetList(Level::kYearLevel)->SelectValueByText("2025");
            editor->GetList(Level::kStreamLevel)->SelectValueByText("Bear Creek");
            if (ComboboxBase* reaches = editor->GetList(Level::kReachLevel)) reaches->SelectValueByText("Lower");
            if (ComboboxBase* categories = editor->GetList(Level::kCategoryLevel)) categories->SelectIndex(0);
        }
        if (e.show) window->IssueCommand(e.show);
        editWithARowChosen(*window);
    }

    notices.queueAnswers({"Ok"});
    main->IssueCommand("fileQuit");
    settle();
    EXPECT_EQ(MainDialog::Instance(), nullptr) << "the program did not end";
}

TEST_F(WindowsGoingInAnEdit, QuittingOverCompanionsWithARowChosenAndAnEditOpenEndsTheProgram)
{
    // The companions follow their tables' chosen rows; the program goes with a row chosen and a
    // typed text waiting in each of them.
    openDemo(DemoStudies::Imported);
    std::vector<QPointer<kit::Window>> companions;
    auto* frequencies = openFromMain<FreqFuncDialog>("FreqFuncCmd", "FreqFunc");
    ASSERT_NE(frequencies, nullptr);
    choose(frequencies, "Without", "2025", "Upper");
    frequencies->IssueCommand("Graphical");
    FreqFuncGraphicalDialog* graphical = frequencies->GetGraphicalEditor();
    ASSERT_NE(graphical, nullptr);
    companions.emplace_back(graphical);
    graphical->IssueCommand("Transform");
    companions.emplace_back(graphical->GetTransformEditor());
    auto* levees = openFromMain<LeveeFeaturesDialog>("hydrologicLevee", "LeveeFeatures");
    ASSERT_NE(levees, nullptr);
    choose(levees, "Levee", "2075", "Lower");
    for (const char* command : {"ExtInt", "GeotechCmd"}) levees->IssueCommand(command);
    companions.emplace_back(levees->GetExteriorInterior());
    companions.emplace_back(levees->GetGeotechnical());
    // The editor does not offer the wave-overtopping window; it is led by the editor as the others.
    auto* wave = dynamic_cast<WaveOvertoppingDialog*>(kit::loadWindow("WaveOvertopping"));
    ASSERT_NE(wave, nullptr);
    wave->SetLeader(levees);
    wave->Prepare(levees->GetLeveeLink(), levees);
    wave->Open();
    companions.emplace_back(wave);
    for (const QPointer<kit::Window>& window : companions) {
        ASSERT_FALSE(window.isNull());
        SCOPED_TRACE(window->GetTag().toStdString());
        ASSERT_TRUE(window->IsOpen());
        editWithARowChosen(*window);
    }

    notices.queueAnswers({"Ok"});
    main->IssueCommand("fileQuit");
    settle();
    EXPECT_EQ(notices.texts(), QStringList{messageText("ChangesLost")});
    EXPECT_EQ(MainDialog::Instance(), nullptr) << "the program did not end";
    for (const QPointer<kit::Window>& window : companions) EXPECT_TRUE(window.isNull());
}

TEST_F(WindowsGoingInAnEdit, TheExteriorInteriorWindowGoesWithTheLeveeEditor)
{
    openDemo(DemoStudies::Imported);
    auto* levees = openFromMain<LeveeFeaturesDialog>("hydrologicLevee", "LeveeFeatures");
    ASSERT_NE(levees, nullptr);
    choose(levees, "Levee", "2025", "Lower");
    levees->IssueCommand("ExtInt");
    QPointer<ExteriorInteriorDialog> stages = qobject_cast<ExteriorInteriorDialog*>(levees->GetExteriorInterior());
    ASSERT_NE(stages, nullptr);
    ASSERT_TRUE(stages->IsOpen());
    QApplication::setActiveWindow(stages);
    typeSevenInto(*stages->GetTable(), 0, 1);

    delete levees;
    settle();
    EXPECT_TRUE(stages.isNull());
    EXPECT_EQ(notices.count(), 0);
}

} // namespace
