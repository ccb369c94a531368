// The frequency function editor on a model-built study: the lists and the remembered selection,
// the editing lock, "ChangesLost", storing a shared function for all uses or this use only, a
// refused name and the rename confirm, taking a function over, removing an assignment, the kind
// choice that follows only the editors, and the functions built from the profiles.

#include "hydrology_fixture.h"
#include "function_editor_support.h"

#include "CopyGlobalDialog.h"
#include "FrequencyAnalyticalDialog.h"
#include "FreqFuncGraphicalDialog.h"
#include "FreqFuncPlotDialog.h"

#include "HostWindows.h"
#include "Messages.h"
#include "ProgramState.h"
#include "ResultWindowBases.h"

#include "ClassRegistry.h"

#include "TableViews.h"

#include "StatusCodes.h"
#include "Wsp.h"
#include "WspAssignManager.h"

#include <QItemSelectionModel>

using namespace testsupport;

namespace {

using Level = FunctionEditorDialog;

// Adds a way to give the study water surface profiles, which the tests of building functions from
// profiles need. The other tests use the window fixture alone.
class FrequencyEditorTest : public HydrologyWindowTest {
protected:
    // A profile set of eight discharge profiles over two sections, assigned to the plan, year and
    // stream "Creek"; the discharges at every station are those given.
    void storeProfiles(const std::string& plan, const std::string& year, const std::vector<double>& flows)
    {
        // The set is named after the year, so the sets stored for 2025 and 2075 are two records
        // and not one rewritten.
        Wsp set;
        ASSERT_EQ(set.setName("Creek profiles " + year), 0);
        ASSERT_EQ(set.allocate(1, 2, 8), 0);
        // Both sections get the same eight discharges, with stages rising from 100 to 107 over an
        // invert of 90. What a test varies is therefore the discharges alone, and flows must hold
        // eight values.
        for (int s = 0; s < 2; ++s) {
            ASSERT_EQ(set.setStation(s, s * 10.0), 0);
            ASSERT_EQ(set.setInvert(s, 90.0), 0);
            for (int p = 0; p < 8; ++p)
                ASSERT_EQ(set.setStageAndDischarge(s, p, 100.0 + p, flows[static_cast<std::size_t>(p)]), 0);
        }
        ASSERT_EQ(study->mp_theWspAssignedManager->storeAndAssignByNames(set, plan, year, "Creek", ""), 0);
    }
};

// Follows one editor through opening, choosing, closing by command, opening again and closing by
// its frame. The order matters, as each stage reads the selection that the one before it left in
// the remembered indexes.
TEST_F(FrequencyEditorTest, OpensOnTheRememberedSelectionAndHoldsTheEditingLock)
{
    store(statisticsFunction("Lower"), "Without", "2025", "R1");
    EXPECT_TRUE(main->IsCommandEnabled("FreqFuncCmd")) << "registering the editor enables its command";
    FreqFuncDialog* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsOpen());
    EXPECT_EQ(editor->GetTitle(), "Creek Study - Exceedance Probability Functions");
    EXPECT_EQ(openChildCount, 1);
    EXPECT_FALSE(main->IsCommandEnabled("fileOpen")) << "the editing lock";
    EXPECT_EQ(editor->GetList(Level::kPlanLevel)->count(), 2);
    EXPECT_EQ(editor->GetList(Level::kYearLevel)->count(), 2);
    EXPECT_EQ(editor->GetList(Level::kReachLevel)->count(), 0) << "no stream chosen yet";
    // Opening without a remembered stream leaves the form cleared; it becomes shown once a
    // selection down to the reach is made.
    EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kCleared);

    chooseAll(editor, 0, 0, 0);
    EXPECT_EQ(editor->GetList(Level::kReachLevel)->count(), 3);
    EXPECT_EQ(shownText(editor, Level::kPlanLevel), "Without");
    EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kShown);
    EXPECT_EQ(editor->GetNameItem()->text(), "Lower");
    EXPECT_TRUE(editor->AnalyticalChosen());
    // The table has 44 rows while it shows this function's curve and 100 when the reach has no
    // function, so the row count tells the two states apart.
    EXPECT_EQ(editor->GetTable()->GetRowCount(), 44);
    // The command is required to be enabled only where the copy window's class is registered;
    // without it, either state passes.
    EXPECT_TRUE(editor->IsCommandEnabled("CopyGlobal") || !isWindowClassRegistered("CopyGlobalDialog"));
    EXPECT_FALSE(editor->IsCommandEnabled("Add"));
    // The remembered reach follows the choice at once and does not wait for the editor to close.
    EXPECT_EQ(lastReachIndex, 0);

    choose(editor, Level::kYearLevel, 1);
    choose(editor, Level::kReachLevel, 1);
    EXPECT_EQ(editor->GetNameItem()->text(), "") << "nothing assigned at 2075, R2";
    EXPECT_EQ(editor->GetTable()->GetRowCount(), 100);
    // Even with nothing assigned the editor holds a function object, which the kind editors can
    // fill.
    EXPECT_NE(editor->GetFrequencyFunction(), nullptr) << "a new empty function";

    editor->IssueCommand("fileClose");
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_EQ(openChildCount, 0);
    EXPECT_TRUE(main->IsCommandEnabled("fileOpen"));
    // Year and reach were both moved to their second entry before closing, so an index left at 0
    // would show up here.
    EXPECT_EQ(lastYearIndex, 1);
    EXPECT_EQ(lastReachIndex, 1);

    // Opened again: the same plan, year, stream and reach.
    editor = openEditor();
    EXPECT_EQ(shownText(editor, Level::kYearLevel), "2075");
    EXPECT_EQ(shownText(editor, Level::kReachLevel), "R2");
    EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kShown);
    // Going back to the first year and reach gives the close below something new to remember: the
    // index has to change from 1 to 0.
    choose(editor, Level::kYearLevel, 0);
    choose(editor, Level::kReachLevel, 0);
    EXPECT_EQ(editor->GetNameItem()->text(), "Lower");

    // Closed by its frame: the same remembering, and the lock given back once.
    editor->close();
    // The count must be exactly 0 again; giving the lock back twice on this path would take it
    // below that.
    EXPECT_EQ(openChildCount, 0);
    EXPECT_EQ(lastReachIndex, 0);

    // Each step is traced in the study's trace.
    const std::string trace = readAll(study->logs().trace().getPath());
    for (const char* line : {"Entering FreqFuncDialog::Open", "Frequency Function AssignManager retrieved.",
                             "Process Plan counter 1\tPlan: With Levee", "Entering FreqFuncDialog::GetRecord",
                             "Delete frequency function in FreqFuncDialog::ClearForm.", "Leaving FreqFuncDialog::Open",
                             "Leaving FreqFuncDialog::HookClose"})
        EXPECT_NE(trace.find(line), std::string::npos) << line;
}

// Changes the form once and then tries to leave it through plan, year and reach in turn. The form
// must stay changed after each cancel, or the next turn would raise no question.
TEST_F(FrequencyEditorTest, CancelOnChangesLostPutsBackAllFourSelections)
{
    store(statisticsFunction("Lower"), "Without", "2025", "R1");
    // This function differs from the first in plan, year and reach, so the end of the test can
    // tell that all three moves took effect.
    store(statisticsFunction("Upper", 3.1), "With Levee", "2075", "R3");
    FreqFuncDialog* editor = openEditor();
    chooseAll(editor, 0, 0, 0);
    type(editor->GetDescriptionItem(), "changed");
    EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kChanged);
    EXPECT_TRUE(editor->IsCommandEnabled("Add"));
    EXPECT_TRUE(editor->IsCommandEnabled("CancelCmd"));
    EXPECT_FALSE(editor->IsCommandEnabled("CopyFunc"));
    EXPECT_FALSE(editor->IsCommandEnabled("editDeleteRecord"));

    for (Level::Level level : {Level::kPlanLevel, Level::kYearLevel, Level::kReachLevel}) {
        notices.clear();
        notices.queueAnswers({"Cancel"});
        // Each target differs from the current entry: the second plan, the second year and the
        // third reach, R3.
        choose(editor, level, level == Level::kReachLevel ? 2 : 1);
        ASSERT_EQ(notices.count(), 1) << level;
        EXPECT_EQ(notices.records()[0].text, messageText("ChangesLost"));
        EXPECT_EQ(shownText(editor, Level::kPlanLevel), "Without");
        EXPECT_EQ(shownText(editor, Level::kYearLevel), "2025");
        EXPECT_EQ(shownText(editor, Level::kStreamLevel), "Creek");
        EXPECT_EQ(shownText(editor, Level::kReachLevel), "R1");
        EXPECT_EQ(editor->GetDescriptionItem()->text(), "changed") << "the form keeps its changes";
        EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kChanged);
    }

    // OK drops the changes and loads the new selection.
    notices.clear();
    // One answer serves three choices: the first drops the changes, and after that the form is
    // unchanged and the remaining two raise no question.
    notices.queueAnswers({"Ok"});
    choose(editor, Level::kPlanLevel, 1);
    choose(editor, Level::kYearLevel, 1);
    choose(editor, Level::kReachLevel, 2);
    EXPECT_EQ(editor->GetNameItem()->text(), "Upper");
    EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kShown);
    EXPECT_EQ(assigned("Without", "2025", "R1").getDescription(), "from the gauge record") << "nothing stored";
}

// The stream behaves differently from the other three levels: no question is asked, so nothing is
// queued here and the notice count must stay at 0.
TEST_F(FrequencyEditorTest, AStreamChosenWhileTheFormIsChangedIsPutBackSilently)
{
    // The second stream has a single reach, so the three reaches counted at the end can only be
    // those of "Creek".
    const int brook = addStream("Brook");
    addReach("B1", brook, "Brook reach");
    store(statisticsFunction("Lower"), "Without", "2025", "R1");
    FreqFuncDialog* editor = openEditor();
    chooseAll(editor, 0, 0, 0);
    type(editor->GetDescriptionItem(), "changed");
    editor->GetList(Level::kStreamLevel)->SelectValueByText("Brook");
    EXPECT_EQ(shownText(editor, Level::kStreamLevel), "Creek");
    EXPECT_EQ(notices.count(), 0);
    EXPECT_EQ(editor->GetList(Level::kReachLevel)->count(), 3);
}

// Takes one function with three assignments through each answer to the question, in an order where
// every step starts from what the last one stored.
TEST_F(FrequencyEditorTest, ASharedFunctionIsStoredForAllUsesOrForThisUseOnly)
{
    store(statisticsFunction("Shared"), "Without", "2025", "R1");
    ASSERT_EQ(frequencies().assignByNames("Shared", "Without", "2025", "Creek", "R2"), 0);
    ASSERT_EQ(frequencies().assignByNames("Shared", "Without", "2025", "Creek", "R3"), 0);
    // The question depends on the function being shared, so the three references are made sure of
    // before the editor opens.
    ASSERT_EQ(numRefs("Shared"), 3);
    FreqFuncDialog* editor = openEditor();
    chooseAll(editor, 0, 0, 0);

    // Cancel on the question changes nothing.
    type(editor->GetDescriptionItem(), "for every reach");
    // Answers are queued before the command because the question is asked and answered while "Add"
    // is still running.
    notices.queueAnswers({"CANCEL"});
    editor->IssueCommand("Add");
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].text, messageText("SavePYSR"));
    EXPECT_EQ(notices.records()[0].buttons, QStringList({"AllUses", "ThisUseOnly", "CANCEL"}));
    EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kChanged);
    // R2 is read from the study and not from the form, which still shows the typed text after the
    // cancel.
    EXPECT_EQ(assigned("Without", "2025", "R2").getDescription(), "from the gauge record");

    // "All Uses": one function, rewritten for the three assignments.
    notices.queueAnswers({"AllUses"});
    editor->IssueCommand("Add");
    EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kShown);
    // Still three references: the function was rewritten in place, without a second record or a
    // lost assignment.
    EXPECT_EQ(numRefs("Shared"), 3);
    for (const char* reach : {"R1", "R2", "R3"}) EXPECT_EQ(assigned("Without", "2025", reach).getDescription(), "for every reach");

    // "This Use Only": the name belongs to the shared function, so a new name is asked for and a
    // new function stored for this reach; the other two stay on the old one.
    type(editor->GetDescriptionItem(), "for R1 alone");
    notices.queueAnswers({"ThisUseOnly"});
    answerRename("Shared R1");
    editor->IssueCommand("Add");
    // One assignment moved from the old function to the new one, so the count goes from 3 to 2 and
    // the new name starts with 1.
    EXPECT_EQ(numRefs("Shared"), 2);
    EXPECT_EQ(numRefs("Shared R1"), 1);
    const FrequencyFunction mine = assigned("Without", "2025", "R1");
    EXPECT_EQ(mine.getName(), "Shared R1");
    EXPECT_EQ(mine.getDescription(), "for R1 alone");
    // The new record must also take over how the function was given, not just its name and
    // description.
    EXPECT_EQ(mine.getStatisticsSource(), 1);
    EXPECT_EQ(assigned("Without", "2025", "R3").getName(), "Shared");
    EXPECT_EQ(editor->GetNameItem()->text(), "Shared R1");
    EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kShown);
}

// Uses the name of the function at R2 for the one at R1, first with the rename refused and then
// with a new name given. In both cases the function at R2 must stay as it was.
TEST_F(FrequencyEditorTest, ANameOfAnotherFunctionIsRefusedUnlessRenamed)
{
    store(statisticsFunction("Mine"), "Without", "2025", "R1");
    store(statisticsFunction("Other", 3.3), "Without", "2025", "R2");
    FreqFuncDialog* editor = openEditor();
    chooseAll(editor, 0, 0, 0);

    // The rename confirm cancelled: "NonUniqueFreq" with the name, the form as it was.
    type(editor->GetNameItem(), "Other");
    answerRename("");
    editor->IssueCommand("Add");
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].text, messageText("NonUniqueFreq", {"Other"}));
    EXPECT_EQ(notices.records()[0].buttons, QStringList({"Ok", "Cancel"}));
    EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kChanged);
    // The refused name stays in the field, so the user can correct it and the second half of the
    // test can go straight to "Add".
    EXPECT_EQ(editor->GetNameItem()->text(), "Other");
    EXPECT_EQ(assigned("Without", "2025", "R1").getName(), "Mine");

    // A new name: stored as a new record under it.
    notices.clear();
    answerRename("Mine again");
    editor->IssueCommand("Add");
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    const FrequencyFunction stored = assigned("Without", "2025", "R1");
    EXPECT_EQ(stored.getName(), "Mine again");
    EXPECT_EQ(numRefs("Other"), 1);
    // The log mean of 3.3 was given to "Other" alone, so finding it here shows that the record was
    // not overwritten by the edited function.
    EXPECT_EQ(assigned("Without", "2025", "R2").getLogMean(), 3.3);
    EXPECT_EQ(editor->GetNameItem()->text(), "Mine again");
}

// Taking over has two steps: the chooser puts the other function into the form as a pending copy,
// and "Add" then assigns that same function to this reach instead of storing a duplicate.
TEST_F(FrequencyEditorTest, AFunctionTakenOverIsAssignedItselfByAdd)
{
    store(statisticsFunction("Mine"), "Without", "2025", "R1");
    store(graphicalFunction("Taken"), "Without", "2025", "R2");
    FreqFuncDialog* editor = openEditor();
    chooseAll(editor, 0, 0, 0);

    // The chooser is modal, so what is done in it has to be registered before "CopyFunc" opens it
    // and runs inside that command.
    testsupport::whenModalOf<FFCopyConfirm>([](FFCopyConfirm* chooser) {
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->functionKind, 1);
        Table* table = chooser->GetTable();
        EXPECT_EQ(table->GetRowCount(), 2) << "the stream's two functions";
        chooser->Answer(kit::kAnswerOk);
        EXPECT_TRUE(chooser->IsOpen()) << "OK needs a chosen row";
        // The row is looked up by name, so the test does not depend on the order in which the
        // chooser lists the functions.
        for (int row = 0; row < table->GetRowCount(); ++row)
            if (table->GetCellText(row, 0) == "Taken") table->GetCellView()->selectRow(row);
        chooser->Answer(kit::kAnswerOk);
        // Whatever failed above, the chooser is answered.
        if (chooser->IsOpen()) chooser->Answer(kit::kAnswerCancel);
    });
    // The count is taken as a difference because other steps may have beeped before. Over the
    // whole command, with its one refused OK, a single beep is expected.
    const int beeps = kit::beepCount();
    editor->IssueCommand("CopyFunc");
    EXPECT_EQ(kit::beepCount(), beeps + 1);
    EXPECT_TRUE(editor->IsCopyPending());
    EXPECT_EQ(editor->GetCopiedName(), "Taken");
    EXPECT_EQ(editor->GetNameItem()->text(), "Taken");
    // The kind changes with the function: the form held an analytical one and now shows the
    // graphical one taken over.
    EXPECT_TRUE(editor->GraphicalChosen());
    EXPECT_TRUE(editor->IsCommandEnabled("Add"));
    EXPECT_TRUE(editor->IsCommandEnabled("CancelCmd"));
    EXPECT_FALSE(editor->IsCommandEnabled("CopyFunc"));

    editor->IssueCommand("Add");
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    EXPECT_FALSE(editor->IsCopyPending());
    // R1 and R2 now point to one record, which is why the count is 2 and no new name was asked
    // for.
    EXPECT_EQ(numRefs("Taken"), 2);
    EXPECT_EQ(numRefs("Mine"), -1) << "its last assignment gone, the function goes";
    EXPECT_EQ(assigned("Without", "2025", "R1").getName(), "Taken");
}

// Asks for the removal twice, first cancelled and then confirmed, so the same function shows both
// that the refusal keeps it and that the consent removes it.
TEST_F(FrequencyEditorTest, RemovingTheAssignmentAsksWithTheNameAndEmptiesTheForm)
{
    store(statisticsFunction("Lower"), "Without", "2025", "R1");
    FreqFuncDialog* editor = openEditor();
    chooseAll(editor, 0, 0, 0);
    notices.queueAnswers({"Cancel"});
    editor->IssueCommand("editDeleteRecord");
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].title, "ZEB Warning");
    EXPECT_EQ(notices.records()[0].text, "Delete Probability Function \"Lower\"?");
    EXPECT_EQ(numRefs("Lower"), 1);

    notices.queueAnswers({"Ok"});
    editor->IssueCommand("editDeleteRecord");
    // A count of -1 stands for a function that no longer exists. This was its only assignment, so
    // the record went with it.
    EXPECT_EQ(numRefs("Lower"), -1);
    EXPECT_EQ(editor->GetNameItem()->text(), "");
    // The form is left as for a reach that never had a function: no name, 100 empty rows and the
    // state shown, not cleared.
    EXPECT_EQ(editor->GetTable()->GetRowCount(), 100);
    EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kShown);
}

TEST_F(FrequencyEditorTest, TheKindFollowsOnlyTheEditors)
{
    store(statisticsFunction("Lower"), "Without", "2025", "R1");
    FreqFuncDialog* editor = openEditor();
    chooseAll(editor, 0, 0, 0);
    // The text is kept before the click, so the comparison shows whether the curve was replaced.
    const QString firstRow = editor->GetTable()->GetCellText(0, 1);
    // The button is clicked directly, past the graphical editor, and must not switch the kind.
    editor->FindItem<QRadioButton>("GToggle")->click();
    EXPECT_TRUE(editor->AnalyticalChosen());
    EXPECT_EQ(editor->GetTable()->GetCellText(0, 1), firstRow);
    // The percent title belongs to an analytical curve; a graphical one would read "-2 SD" here.
    EXPECT_EQ(editor->GetTable()->GetColumnTitle(2), "95%");

    // No kind: "Plot" beeps and tells, and no plot opens.
    choose(editor, Level::kReachLevel, 1);
    EXPECT_FALSE(editor->AnalyticalChosen() || editor->GraphicalChosen());
    const int beeps = kit::beepCount();
    editor->IssueCommand("viewPlot");
    EXPECT_EQ(kit::beepCount(), beeps + 1);
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].text, messageText("EPFPlotTypeError"));
    for (kit::Window* window : kit::openWindows()) EXPECT_EQ(qobject_cast<FreqFuncPlotDialog*>(window), nullptr);
}

// Follows a function that does not exist yet: entered in the analytical editor, handed to the main
// form by its save, and written to the study only by "Add".
TEST_F(FrequencyEditorTest, ANewFunctionGoesThroughTheAnalyticalEditorIntoTheStudy)
{
    FreqFuncDialog* editor = openEditor();
    chooseAll(editor, 0, 0, 0);
    editor->IssueCommand("Analytical");
    FrequencyAnalyticalDialog* analytical = editor->GetAnalyticalEditor();
    ASSERT_NE(analytical, nullptr);
    EXPECT_TRUE(analytical->IsOpen());
    EXPECT_EQ(analytical->GetView(), FrequencyAnalyticalDialog::kSyntheticView) << "a new function";
    EXPECT_FALSE(analytical->IsCommandEnabled("SaveCmd"));
    analytical->FindItem("Type")->findChild<QRadioButton*>("LogIII")->click();
    // The page of the notebook has the same object name as the radio button, so each is searched
    // for under its own parent.
    QWidget* page = analytical->FindItem("Notebook")->findChild<QWidget*>("LogIII");
    type(page->findChild<QLineEdit*>("Mean"), "3");
    type(page->findChild<QLineEdit*>("Standard"), "0.2");
    type(page->findChild<QLineEdit*>("Skew"), "0");
    type(page->findChild<QLineEdit*>("RecordLength"), "50");
    // The save was disabled when the editor opened and becomes available once the four values are
    // in.
    EXPECT_TRUE(analytical->IsCommandEnabled("SaveCmd"));
    analytical->IssueCommand("SaveCmd");
    EXPECT_FALSE(analytical->IsOpen());
    // Saving in the analytical editor changes the main form and its table, which now has the 44
    // rows of a computed curve.
    EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kChanged);
    EXPECT_TRUE(editor->AnalyticalChosen());
    EXPECT_EQ(editor->GetTable()->GetRowCount(), 44);

    notices.clear();
    editor->IssueCommand("Add");
    // The nameless function is refused with a notice, but the form keeps it, so typing a name and
    // repeating the command is enough.
    ASSERT_EQ(notices.count(), 1) << "a function needs a name";
    EXPECT_EQ(notices.records()[0].text, messageText("NeedFreqName"));
    type(editor->GetNameItem(), "New one");
    editor->IssueCommand("Add");
    const FrequencyFunction stored = assigned("Without", "2025", "R1");
    EXPECT_EQ(stored.getName(), "New one");
    EXPECT_EQ(stored.getStatisticsSource(), 1);
    EXPECT_EQ(stored.getEquivalentRecordLength(), 50);
    EXPECT_EQ(numRefs("New one"), 1);
}

// Goes through three states of the profiles: none, a set that is refused, and a usable one from
// which both kinds are built.
TEST_F(FrequencyEditorTest, FunctionsAreBuiltFromTheProfiles)
{
    FreqFuncDialog* editor = openEditor();
    chooseAll(editor, 0, 0, 0);

    // Without profiles: the graphical build names the missing profiles, the analytical one gives
    // the code's text.
    editor->IssueCommand("GraphFromWSP");
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].text, messageText("WSP_Not_Defined"));
    notices.clear();
    editor->IssueCommand("SynFromWSP");
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].title, "zeb Error");
    EXPECT_EQ(notices.records()[0].text.toStdString(), std::string(statusCodeText(kStatusNotFound)));

    // Discharges that fall between the 0.5 and the 0.1 profile.
    storeProfiles("Without", "2025", {1000, 1600, 900, 2700, 3200, 3800, 4600, 5200});
    notices.clear();
    editor->IssueCommand("SynFromWSP");
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].text, messageText("WSP_Discharge_Values_Not_Monotonic"));

    // The usable set goes to 2075, so the refused one stays with 2025 and the editor has to move
    // to the other year to find it.
    storeProfiles("Without", "2075", {1000, 1600, 2100, 2700, 3200, 3800, 4600, 5200});
    choose(editor, Level::kYearLevel, 1);
    choose(editor, Level::kReachLevel, 0);
    // The name is typed before the build so that its passing into the analytical editor can be
    // checked below.
    type(editor->GetNameItem(), "From profiles");
    notices.clear();
    editor->IssueCommand("SynFromWSP");
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    FrequencyAnalyticalDialog* analytical = editor->GetAnalyticalEditor();
    ASSERT_NE(analytical, nullptr);
    EXPECT_TRUE(analytical->IsOpen());
    EXPECT_TRUE(analytical->IsModified());
    EXPECT_EQ(analytical->GetView(), FrequencyAnalyticalDialog::kSyntheticView);
    EXPECT_EQ(analytical->FindItem<QLineEdit>("Name")->text(), "From profiles");
    Table* synthetic = analytical->GetSyntheticTable();
    // Three of the eight profiles are used: the first with 1000, the third with 2100 and the sixth
    // with 3800.
    EXPECT_EQ(synthetic->GetCellText(0, 1), "1000");
    EXPECT_EQ(synthetic->GetCellText(1, 1), "2100");
    EXPECT_EQ(synthetic->GetCellText(2, 1), "3800");
    analytical->CanClose(0);
    analytical->Close();

    editor->IssueCommand("GraphFromWSP");
    FreqFuncGraphicalDialog* graphical = editor->GetGraphicalEditor();
    ASSERT_NE(graphical, nullptr);
    EXPECT_TRUE(graphical->IsOpen());
    EXPECT_TRUE(graphical->IsModified());
    EXPECT_EQ(graphical->GetTable()->GetCellText(0, 0), "0.50000");
    // The graphical build takes all eight profiles, so the last discharge, 5200, stands in row 7
    // and row 8 is empty.
    EXPECT_EQ(graphical->GetTable()->GetCellText(7, 1), "5200.00");
    EXPECT_EQ(graphical->GetTable()->GetCellText(8, 0), "");
}

TEST_F(FrequencyEditorTest, TheAssignmentCopyWindowStartsFromTheEditorsSelectionForFrequencyFunctions)
{
    // The copy of frequency functions needs a source at every reach of the stream.
    store(statisticsFunction("Lower"), "Without", "2025", "R1");
    store(statisticsFunction("Middle"), "Without", "2025", "R2");
    store(statisticsFunction("Upper"), "Without", "2025", "R3");
    FreqFuncDialog* editor = openEditor();
    // The editor starts on the second year and moves to the first before the copy, so "2025" in
    // the copy window has to come from the current selection.
    chooseAll(editor, 0, 1, 0);
    EXPECT_TRUE(editor->IsCommandEnabled("CopyGlobal"));
    type(editor->GetDescriptionItem(), "changed");
    EXPECT_FALSE(editor->IsCommandEnabled("CopyGlobal")) << "not while the form is changed";
    // Choosing another year drops the typed description, and the question about the lost changes
    // is answered here.
    notices.queueAnswers({"Ok"});
    choose(editor, Level::kYearLevel, 0);
    choose(editor, Level::kReachLevel, 0);

    // The texts are collected inside the modal window and compared after it has closed, as its
    // fields are gone by then.
    QStringList shown;
    testsupport::whenModalOf<CopyGlobalDialog>([&shown](CopyGlobalDialog* copy) {
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetKind(), CopyGlobalDialog::kFrequency);
        for (const char* list : {"FromPlan", "FromYear", "Stream"}) shown << copy->FindItem<QComboBox>(list)->currentText();
        shown << copy->FindItem<QLabel>("CopyLabel")->text();
        testsupport::choose(copy->FindItem<QComboBox>("ToPlan"), "With Levee");
        testsupport::choose(copy->FindItem<QComboBox>("ToYear"), "2075");
        copy->IssueCommand("CopyCmd");
        // The copy leaves the window open, so it is closed by its cancel command; without that the
        // modal call would not return.
        copy->IssueCommand("CancelCmd");
    });
    notices.clear();
    editor->IssueCommand("CopyGlobal");
    settle();
    EXPECT_EQ(shown, (QStringList{"Without", "2025", "Creek", messageText("CopyFrequencyTitle")}));
    EXPECT_EQ(lastYearIndex, 0);
    EXPECT_EQ(assigned("With Levee", "2075", "R1").getName(), "Lower");
    // The copy assigns the existing function a second time and makes no new record, so the count
    // rises from 1 to 2.
    EXPECT_EQ(numRefs("Lower"), 2);
    EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kShown) << "the selection loaded again";
    EXPECT_EQ(editor->GetNameItem()->text(), "Lower");
}

// No selection is made first: both windows must open from the editor without a function being
// chosen.
TEST_F(FrequencyEditorTest, TheAssignmentReportAndTheListOpenOverTheEditor)
{
    store(statisticsFunction("Lower"), "Without", "2025", "R1");
    FreqFuncDialog* editor = openEditor();
    editor->IssueCommand("viewAssignments");
    editor->IssueCommand("viewList");
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    ASSERT_NE(openWindowOf<ReportDialog>(), nullptr);
    // The two windows are counted by class name while both are open; a count of 1 would mean that
    // one failed to open or took the place of the other.
    int reports = 0;
    for (kit::Window* window : kit::openWindows())
        if (kit::isKindOf(window, "FFAssignments") || kit::isKindOf(window, "ListFrequencyFunctions")) ++reports;
    EXPECT_EQ(reports, 2);
}

} // namespace
