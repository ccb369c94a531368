// The stage-damage function editor against the console programs on copies of the demo study:
// after the stage-damage window has computed every plan and year, the editor shows for every
// selection exactly the total table stagedmg stores; a function entered in the editor in place of
// a computed one is what eadrun needs to compute the plan and year.

#include "computed_study_fixture.h"
#include "stage_damage_computation.h"

#include "StageDamageDefineDialog.h"

#include "Comboboxes.h"
#include "Table.h"
#include "TextItem.h"

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"

#include <QAbstractButton>

#include <map>

using namespace testsupport;

namespace {

using Level = FunctionEditorDialog;

const std::vector<std::string> kReaches{"Lower", "Middle", "Upper"};
const std::vector<std::string> kCategories{"Commercial", "Public", "Residential"};

// A selection: plan, year, reach and category on "Bear Creek".
using Key = std::vector<std::string>;
using Rows = std::vector<QStringList>;

// The rows of a total table as the editor shows them: stage, damage and the error values of its
// type, each "%.2lf", an error column the type does not use empty.
Rows rowsOf(const UncertainPairedData& table)
{
    Rows rows;
    const int type = table.getErrorType();
    auto text = [](const double* column, int row) { return QString::asprintf("%.2lf", column[row]); };
    for (int row = 0; row < table.getNumRows(); ++row) {
        QStringList cells{text(table.getXValues(), row), text(table.getYValues(), row), "", ""};
        if (type == 1) cells[2] = text(table.getNormalStdDevs(), row);
        if (type == 2) cells[2] = text(table.getLogNormalStdDevs(), row);
        if (type == 3) {
            cells[2] = text(table.getTriangularLows(), row);
            cells[3] = text(table.getTriangularHighs(), row);
        }
        rows.push_back(cells);
    }
    return rows;
}

class StageDamageConsoleTest : public ComputedStudyTest {
protected:
    StageDamageDefineDialog* openEditor()
    {
        return openFromMain<StageDamageDefineDialog>("DefineStageDamageCmd", "StageDamageDefine");
    }
    static void choose(StageDamageDefineDialog* editor, const Key& key)
    {
        editor->GetList(Level::kPlanLevel)->SelectValueByText(QString::fromStdString(key[0]));
        editor->GetList(Level::kYearLevel)->SelectValueByText(QString::fromStdString(key[1]));
        editor->GetList(Level::kStreamLevel)->SelectValueByText("Bear Creek");
        editor->GetList(Level::kReachLevel)->SelectValueByText(QString::fromStdString(key[2]));
        editor->GetList(Level::kCategoryLevel)->SelectValueByText(QString::fromStdString(key[3]));
    }
    static Rows shownRows(StageDamageDefineDialog* editor)
    {
        Rows rows;
        Table& table = *editor->GetTable();
        for (int row = 0; row < table.GetRowCount() && !table.GetCellText(row, 0).isEmpty(); ++row) {
            QStringList cells;
            for (int column = 0; column < 4; ++column) cells << table.GetCellText(row, column);
            rows.push_back(cells);
        }
        return rows;
    }
    static std::vector<Key> everySelection()
    {
        std::vector<Key> keys;
        for (const std::string& plan : demoPlans())
            for (const std::string& year : demoYears())
                for (const std::string& reach : kReaches)
                    for (const std::string& category : kCategories) keys.push_back({plan, year, reach, category});
        return keys;
    }
};

TEST_F(StageDamageConsoleTest, AfterTheWindowComputesTheEditorShowsTheRowsStagedmgStores)
{
    // What stagedmg stored, every plan and year.
    openDemo(DemoStudies::Staged, "Console");
    std::map<Key, Rows> fromConsole;
    for (const Key& key : everySelection()) {
        AggregateDamageFunction function;
        ASSERT_EQ(getStudy()->mp_theAggDamageAssignedManager->readAssignedByNames(function, key[0], key[1], "Bear Creek",
                                                                                  key[2], key[3]),
                  0)
            << key[0] << " " << key[1] << " " << key[2] << " " << key[3];
        fromConsole[key] = rowsOf(*function.getComponentTable(AggregateDamageFunction::kTotal));
    }
    closeStudy();

    // The stage-damage window computes the imported study, every plan and year.
    openDemo(DemoStudies::Imported, "Windows");
    auto* stage = openFromMain<CompAggregateStageDialog>("MD_economicstageCompute", "CompAggregateStage");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(computeEveryPlanAndYear(*stage).count("Calculation Successful"), 4);
    stage->IssueCommand("CloseCmd");

    StageDamageDefineDialog* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    int compared = 0;
    for (const Key& key : everySelection()) {
        SCOPED_TRACE(key[0] + " " + key[1] + " " + key[2] + " " + key[3]);
        choose(editor, key);
        ASSERT_EQ(editor->GetFormState(), FunctionEditorDialog::kShown);
        const Rows& stored = fromConsole[key];
        EXPECT_FALSE(stored.empty());
        EXPECT_EQ(shownRows(editor), stored);
        ++compared;
    }
    EXPECT_EQ(compared, 36);
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
}

TEST_F(StageDamageConsoleTest, AFunctionEnteredInPlaceOfAComputedOneLetsEadrunCompute)
{
    const fs::path study = openDemo(DemoStudies::Staged);
    const Key key{"Without", "2025", "Lower", "Residential"};
    StageDamageDefineDialog* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    choose(editor, key);
    ASSERT_FALSE(editor->GetNameItem()->text().isEmpty());
    // A computation takes the functions of one error type.
    const int computedType = editor->ChosenType();
    ASSERT_TRUE(computedType == 1 || computedType == 2) << computedType;

    // The computed function removed: eadrun finds the plan and year without it.
    notices.queueAnswers({"Ok"});
    editor->IssueCommand("editDeleteRecord");
    EXPECT_EQ(editor->GetNameItem()->text(), "");
    editor->IssueCommand("CloseCmd");
    closeStudy();
    EXPECT_NE(runConsole(studies.path(), "eadrun", {study.string(), "Without", "2025", "0", "0.01", "5"}), 0);

    // One entered in its place, of the same error type.
    openStudy(study);
    editor = openEditor();
    choose(editor, key);
    EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kShown);
    editor->FindItem<QAbstractButton>(computedType == 1 ? "Normal" : "LogNormal")->click();
    const std::vector<QStringList> typed{{"95", "0", "0"}, {"100", "150", "0.1"}, {"105", "900", "0.1"}, {"110", "2500", "0.1"}};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column) editor->GetTable()->SetCellText(row, column, typed[row][column]);
    editor->GetNameItem()->setText("Lower Residential entered");
    editor->SetModified(1);
    editor->IssueCommand("Add");
    EXPECT_EQ(notices.count(), 1) << notices.texts().join("\n").toStdString();
    AggregateDamageFunction entered;
    ASSERT_EQ(getStudy()->mp_theAggDamageAssignedManager->readAssignedByNames(entered, key[0], key[1], "Bear Creek",
                                                                              key[2], key[3]),
              0);
    EXPECT_EQ(entered.getName(), "Lower Residential entered");
    EXPECT_EQ(entered.getComponentTable(AggregateDamageFunction::kTotal)->getNumRows(), 4);
    EXPECT_EQ(entered.getComponentTable(AggregateDamageFunction::kStructure)->getNumRows(), 0);
    editor->IssueCommand("CloseCmd");
    closeStudy();
    EXPECT_EQ(runConsole(studies.path(), "eadrun", {study.string(), "Without", "2025", "0", "0.01", "5"}), 0);
}

} // namespace
