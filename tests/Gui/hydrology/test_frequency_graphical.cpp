// The graphical frequency editor: its check of the table row by row (the equal-neighbour rows,
// probabilities outside (0, 1), values that fall, missing cells, an empty table), the message
// each command gives for what is missing, the function it hands back, and the inflow-outflow
// table of the function kept through a failed and a passed check.

#include "hydrology_fixture.h"

#include "FreqFuncGraphicalDialog.h"

#include "Messages.h"

#include "StatusCodes.h"

#include <utility>
#include <vector>

using namespace testsupport;

namespace {

using Rows = std::vector<std::pair<const char*, const char*>>;

// Drives the graphical frequency editor through its form and its commands, as a user would, and
// reads the outcome from the notices, the beep counter and the function editor behind it. Each
// test opens both editors through the fixture, types a table into the graphical one and issues a
// command. An accepted save closes the graphical editor and leaves its function in the function
// editor, so results are read there; a refused one leaves it open. The notices are shared by all
// steps of a test, so they have to be cleared before a step whose messages are counted.
class GraphicalEditorTest : public HydrologyWindowTest {
protected:
    // The graphical editor of the function at Without, 2025, Creek, R1 (none: a new function).
    FreqFuncGraphicalDialog* openGraphical()
    {
        editor = openEditor();
        chooseAll(editor, 0, 0, 0);
        editor->IssueCommand("Graphical");
        FreqFuncGraphicalDialog* graphical = editor->GetGraphicalEditor();
        // A fatal assertion cannot be used in a function that returns a value, so a missing editor
        // is recorded as a failure here and the null pointer still goes back to the caller.
        EXPECT_NE(graphical, nullptr);
        // Whatever was told while the editors opened is dropped, so that a test counts only the
        // messages of its own commands.
        notices.clear();
        return graphical;
    }
    // Replaces the whole content of the form with one entry, so the same open editor can be filled
    // again and again within a test. An empty string for years leaves the record length missing.
    static void enter(FreqFuncGraphicalDialog* graphical, const Rows& rows, bool discharge, const char* years)
    {
        graphical->FindItem("Type")->findChild<QRadioButton*>(discharge ? "Discharge" : "Stage")->click();
        Table* table = graphical->GetTable();
        // Every row is emptied first, because an entry may be shorter than what the table holds:
        // one row typed over a stored function of five would otherwise leave the last four in
        // place and be checked together with them.
        for (int row = 0; row < table->GetRowCount(); ++row)
            for (int c = 0; c < 2; ++c) table->SetCellText(row, c, QString());
        for (std::size_t row = 0; row < rows.size(); ++row) {
            table->SetCellText(static_cast<int>(row), 0, rows[row].first);
            table->SetCellText(static_cast<int>(row), 1, rows[row].second);
        }
        graphical->FindItem<QLineEdit>("Equivalent")->setText(years);
        // The form is marked as changed explicitly, so the state does not depend on whether
        // setting cells and text from code counts as an edit.
        graphical->SetModified(1);
    }
    // The graphical editor goes first, as it was opened from the function editor and is reached
    // through it.
    void closeAll(FreqFuncGraphicalDialog* graphical)
    {
        graphical->CanClose(0);
        graphical->Close();
        editor->CanClose(0);
        editor->IssueCommand("fileClose");
    }

    // Set by openGraphical and null until then; closeAll and the checks of the function handed
    // back rely on it.
    FreqFuncDialog* editor = nullptr;
};

// One table entry together with what SaveCmd must make of it.
struct RowsCase {
    const char* what;
    Rows rows;
    // Chooses the radio button, and for an accepted entry also the data type expected back: 1 for
    // discharge, 0 for stage.
    bool discharge;
    // Typed as text, so that it can be left empty. An accepted case has to use 30, since the check
    // of the stored record length compares with that number.
    const char* years;
    const char* message;  // empty: accepted; "beep": a beep and no message; "code 6": the numerics' failure
    // Compared only when the entry is accepted; the refused cases carry 0 without it being looked
    // at.
    int storedRows;
};

// Every case gets newly opened editors, so an accepted function or a refused form cannot influence
// the next one. A failing ASSERT ends the whole test, and the cases after it do not run.
TEST_F(GraphicalEditorTest, TheTableIsCheckedRowByRow)
{
    // The stored count can be lower than the rows typed. In the first case 0.5/200 stands twice
    // and is kept once, so four rows give 3; with 250 in the second of them the probability
    // repeats without the value doing so, and the entry is refused. In the case with a blank row,
    // the 0.1/300 below it is not read, which gives 2.
    const RowsCase cases[] = {
        {"equal neighbours pass, written once", {{"0.99", "100"}, {"0.5", "200"}, {"0.5", "200"}, {"0.01", "900"}}, true, "30", "", 3},
        // Equal discharges under falling probabilities pass the check; the curve's computation
        // refuses them, and its code's text tells so.
        {"equal discharges under falling probabilities", {{"0.9", "100"}, {"0.5", "100"}, {"0.1", "200"}}, true, "30", "code 6", 0},
        {"an equal probability with another value", {{"0.99", "100"}, {"0.5", "200"}, {"0.5", "250"}, {"0.01", "900"}}, true, "30",
         "Graphical_ExceedProb_Entered_Not_Decreasing", 0},
        {"a probability of 1", {{"1.0", "100"}, {"0.5", "200"}}, true, "30", "ExceedProbValueError", 0},
        {"a probability of 0", {{"0.5", "100"}, {"0", "200"}}, true, "30", "ExceedProbValueError", 0},
        {"a rising probability", {{"0.2", "100"}, {"0.5", "200"}}, true, "30", "Graphical_ExceedProb_Entered_Not_Decreasing", 0},
        {"a negative discharge", {{"0.9", "-5"}, {"0.5", "200"}}, true, "30", "Graphical_Discharge_Values_Cannot_Be_Negative", 0},
        {"a falling discharge", {{"0.9", "100"}, {"0.5", "90"}}, true, "30", "Graphical_Discharges_Entered_Not_Increasing", 0},
        {"a first stage of -50", {{"0.9", "-50"}, {"0.5", "-40"}, {"0.1", "10"}}, false, "30", "", 3},
        {"a falling stage", {{"0.9", "10"}, {"0.5", "5"}}, false, "30", "Graphical_Stages_Entered_Not_Increasing", 0},
        {"a value without probability mid-table", {{"0.9", "100"}, {"", "200"}, {"0.1", "300"}}, true, "30",
         "SaveExceedProbNoValueErrorGraphical", 0},
        {"a row without probability and value ends the table", {{"0.9", "100"}, {"0.5", "200"}, {"", ""}, {"0.1", "300"}}, true,
         "30", "", 2},
        {"a missing discharge", {{"0.9", "100"}, {"0.5", ""}}, true, "30", "SaveDischargeNoValueErrorGraphical", 0},
        {"a missing stage, told as a missing discharge or stage", {{"0.9", "10"}, {"0.5", ""}}, false, "30",
         "SaveDischargeNoValueErrorGraphical", 0},
        {"an empty table", {}, true, "30", "beep", 0},
        {"a record length of 9", {{"0.9", "100"}, {"0.5", "200"}}, true, "9", "EquivalentRecordLengthRangeError", 0},
        {"no record length", {{"0.9", "100"}, {"0.5", "200"}}, true, "", "SaveNoEquivValueLPIII", 0},
    };
    for (const RowsCase& c : cases) {
        FreqFuncGraphicalDialog* graphical = openGraphical();
        enter(graphical, c.rows, c.discharge, c.years);
        // Taken after the form is filled, so that the difference later on comes from the save
        // alone.
        const int beeps = kit::beepCount();
        graphical->IssueCommand("SaveCmd");
        // Made a std::string so that the comparisons below compare the text and not the pointers.
        const std::string message = c.message;
        if (message.empty()) {
            EXPECT_EQ(notices.count(), 0) << c.what << ": " << notices.texts().join("\n").toStdString();
            EXPECT_FALSE(graphical->IsOpen()) << c.what;
            const FrequencyFunction* handed = editor->GetFrequencyFunction();
            EXPECT_EQ(handed->getFunctionType(), FrequencyFunction::kGraphical) << c.what;
            EXPECT_EQ(handed->getDataType(), c.discharge ? 1 : 0) << c.what;
            EXPECT_EQ(handed->getGraphRowCount(), c.storedRows) << c.what;
            for (int row = 0; row < handed->getGraphRowCount(); ++row) {
                double p = 0, v = 0;
                ASSERT_EQ(handed->getGraphRow(row, p, v), 0);
                EXPECT_NE(p, -901.0) << c.what << " row " << row;
                EXPECT_NE(v, -901.0) << c.what << " row " << row;
            }
            EXPECT_EQ(handed->getEquivalentRecordLength(), 30) << c.what;
            // The row check and the curve's computation are separate steps: the equal discharges
            // pass the first and fail in the second. Computed rows show that an accepted entry got
            // through both.
            EXPECT_GT(handed->getCalcRowCount(), 0) << c.what << ": the curve computed";
            EXPECT_TRUE(editor->GraphicalChosen()) << c.what;
        } else if (message == "beep") {
            EXPECT_EQ(notices.count(), 0) << c.what;
            EXPECT_EQ(kit::beepCount(), beeps + 1) << c.what;
            EXPECT_TRUE(graphical->IsOpen()) << c.what;
        } else {
            // Fatal, because the first record is read right after it and would not exist without a
            // notice.
            ASSERT_EQ(notices.count(), 1) << c.what << ": " << notices.texts().join("\n").toStdString();
            // The numerics' failure is told with the text of its status code; the other refusals
            // are named by their message key.
            const QString expected = message == "code 6" ? QString::fromUtf8(statusCodeText(kStatusNumericsError).data())
                                                          : messageText(c.message);
            EXPECT_EQ(notices.records()[0].text, expected) << c.what;
            EXPECT_EQ(kit::beepCount(), beeps + 1) << c.what;
            EXPECT_TRUE(graphical->IsOpen()) << c.what;
            EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kShown) << c.what << ": nothing handed back";
        }
        // Also run after an accepted save, when the graphical editor has already closed but the
        // function editor is still open.
        closeAll(graphical);
    }
}

// One editor serves both commands, each meeting three gaps in turn. Every entry has just one gap,
// so the message expected does not depend on which check comes first.
TEST_F(GraphicalEditorTest, PlotAndTableTellWhatIsMissingInTheirOwnWords)
{
    FreqFuncGraphicalDialog* graphical = openGraphical();
    // The words stand in the order the loop uses them: missing discharge, missing probability,
    // missing record length. The keys are written out because they do not follow one pattern: the
    // last one ends in LPIII for Plot and in Graphical for Tabulate.
    const std::pair<const char*, std::vector<const char*>> commands[] = {
        {"Plot", {"PlotDischargeNoValueErrorGraphical", "PlotExceedProbNoValueErrorGraphical", "PlotNoEquivValueLPIII"}},
        {"Tabulate",
         {"TabulateDischargeNoValueErrorGraphical", "TabulateExceedProbNoValueErrorGraphical", "TabulateNoEquivValueGraphical"}},
    };
    for (const auto& [command, words] : commands) {
        enter(graphical, {{"0.9", "100"}, {"0.5", ""}}, true, "30");
        notices.clear();
        graphical->IssueCommand(command);
        // Comparing the whole list also demands that nothing else was told.
        EXPECT_EQ(notices.texts(), QStringList({messageText(words[0])})) << command;
        enter(graphical, {{"0.9", "100"}, {"", "200"}}, true, "30");
        notices.clear();
        graphical->IssueCommand(command);
        EXPECT_EQ(notices.texts(), QStringList({messageText(words[1])})) << command;
        enter(graphical, {{"0.9", "100"}, {"0.5", "200"}}, true, "");
        notices.clear();
        graphical->IssueCommand(command);
        EXPECT_EQ(notices.texts(), QStringList({messageText(words[2])})) << command;
    }
}

TEST_F(GraphicalEditorTest, TheInflowOutflowTableSurvivesAFailedAndAPassedCheck)
{
    FrequencyFunction function = graphicalFunction("With transform");
    // Three rows, and 2 as the error type that transformKept reads back later.
    function.allocateTransform(3, 2);
    ASSERT_EQ(function.setTransformRow(0, 100, 90, 0.05, -901), 0);
    ASSERT_EQ(function.setTransformRow(1, 1000, 800, 0.06, -901), 0);
    ASSERT_EQ(function.setTransformRow(2, 5000, 3000, 0.07, -901), 0);
    // Stored before the editor opens and under the key openGraphical selects, so that the form
    // comes up with this function.
    store(function, "Without", "2025", "R1");
    FreqFuncGraphicalDialog* graphical = openGraphical();
    EXPECT_TRUE(graphical->FindItem<QCheckBox>("TransformCheck")->isChecked());
    // Values loaded from a function are shown with fixed decimals, five for the probability and
    // two for the discharge, unlike typed text, which stays as entered.
    EXPECT_EQ(graphical->GetTable()->GetCellText(0, 0), "0.90000");
    EXPECT_EQ(graphical->GetTable()->GetCellText(0, 1), "300.00");
    EXPECT_EQ(graphical->FindItem<QLineEdit>("Equivalent")->text(), "30");

    // Takes the function as an argument because the two checks look in different places: after a
    // refusal at the graphical editor's own function, after acceptance at the one handed to the
    // function editor. The last row is the one compared, 5000 to 3000 with 0.07.
    auto transformKept = [](const FrequencyFunction& f, const std::string& when) {
        EXPECT_EQ(f.getTransformRowCount(), 3) << when;
        EXPECT_EQ(f.getTransformErrorType(), 2) << when;
        double in = 0, out = 0, sd = 0;
        EXPECT_EQ(f.getTransformRowWithStdDev(2, in, out, sd), 0) << when;
        EXPECT_EQ(in, 5000) << when;
        EXPECT_EQ(out, 3000) << when;
        EXPECT_EQ(sd, 0.07) << when;
    };
    // Failing after the graph was made (a falling discharge in the third row).
    enter(graphical, {{"0.9", "300"}, {"0.5", "900"}, {"0.1", "800"}}, true, "30");
    graphical->IssueCommand("SaveCmd");
    ASSERT_EQ(notices.count(), 1);
    transformKept(*graphical->GetFunction(), "after a failed check");
    EXPECT_TRUE(graphical->FindItem<QCheckBox>("TransformCheck")->isChecked());

    // The message of the refused save would otherwise be counted against the accepted one.
    notices.clear();
    enter(graphical, {{"0.9", "300"}, {"0.5", "900"}, {"0.1", "2100"}}, true, "30");
    graphical->IssueCommand("SaveCmd");
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    transformKept(*editor->GetFrequencyFunction(), "after a passed check");
}

TEST_F(GraphicalEditorTest, AFunctionWithUncertaintiesOfItsOwnPassesUnchanged)
{
    FrequencyFunction function = graphicalFunction("User defined");
    function.setGraphUncertaintyType(1);
    // One standard deviation for each of the function's five points.
    const double sd[5] = {10, 20, 30, 40, 50};
    function.setGraphNormalStdDevs(5, sd);
    store(function, "Without", "2025", "R1");
    FreqFuncGraphicalDialog* graphical = openGraphical();
    // A single row, so that a table wrongly taken over would show as a row count of 1 where 5 is
    // expected.
    enter(graphical, {{"0.9", "1"}}, true, "30");
    graphical->IssueCommand("SaveCmd");
    ASSERT_EQ(notices.count(), 1);
    EXPECT_TRUE(notices.records()[0].text.startsWith("ZEB Warning, you cannot edit data for this function\n"));
    EXPECT_EQ(editor->GetFrequencyFunction()->getGraphRowCount(), 5);
    EXPECT_EQ(editor->GetFrequencyFunction()->getGraphUncertaintyType(), 1);
}

TEST_F(GraphicalEditorTest, RowsAreInsertedBeforeTheChosenRowAndDeleted)
{
    FreqFuncGraphicalDialog* graphical = openGraphical();
    enter(graphical, {{"0.9", "100"}, {"0.5", "200"}}, true, "30");
    // Filling the form marked it as changed; reset here, so that the modified state checked
    // further down can only come from the row commands.
    graphical->SetModified(0);
    EXPECT_FALSE(graphical->IsCommandEnabled("DeleteRow"));
    // Rows count from 0, so this is the 0.5 row. Inserting before it gives 0.9, blank, 0.5.
    graphical->GetTable()->GetCellView()->selectRow(1);
    EXPECT_TRUE(graphical->IsCommandEnabled("DeleteRow"));
    graphical->IssueCommand("InsertRow");
    EXPECT_EQ(graphical->GetTable()->GetCellText(1, 0), "");
    EXPECT_EQ(graphical->GetTable()->GetCellText(2, 0), "0.5");
    EXPECT_TRUE(graphical->IsModified());
    // Deleting the 0.9 row moves the other two up, which leaves the blank row first and 0.5
    // second.
    graphical->GetTable()->GetCellView()->selectRow(0);
    graphical->IssueCommand("DeleteRow");
    EXPECT_EQ(graphical->GetTable()->GetCellText(0, 0), "");
    EXPECT_EQ(graphical->GetTable()->GetCellText(1, 0), "0.5");
}

} // namespace
