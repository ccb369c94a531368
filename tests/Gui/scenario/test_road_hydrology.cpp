// The new user's road through the frequency functions: a new study; on reach R1 an analytical
// function entered through its statistics, stored and plotted; reach R2 added and the function
// taken over there; every frequency assignment copied to the plan "With Levee" by the assignment
// copy window.

#include "setup_window_fixture.h"

#include "CopyGlobalDialog.h"

#include "FreqFuncDialog.h"
#include "FreqFuncPlotDialog.h"
#include "FrequencyAnalyticalDialog.h"
#include "TextItem.h"

#include "Comboboxes.h"
#include "Table.h"
#include "TableViews.h"

#include "DamageReach.h"
#include "DamageReachList.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "FrequencyFunctionData.h"
#include "Plan.h"
#include "PlanList.h"
#include "Stream.h"
#include "StreamList.h"
#include "Year.h"
#include "YearList.h"

#include <QTabWidget>

using testsupport::StudyWindowTest;

namespace {

using Level = FunctionEditorDialog;

// Follows one frequency function from its entry to four assignments, and checks after each step
// both what the editor shows and what the assignment manager holds. The helpers reopen the editor,
// pick a level, add a reach through the model and read an assignment back. The function must be
// stored on R1 before R2 can take it over, and on both reaches before the plan is copied, because
// the reference counts at the end build on those steps.
class HydrologyRoad : public StudyWindowTest {
protected:
    FreqFuncDialog* openEditor()
    {
        // The main window keeps the editor under this name. A missing or different window comes
        // back as null, so the caller has to check the pointer.
        main->IssueCommand("FreqFuncCmd");
        return dynamic_cast<FreqFuncDialog*>(main->KeptWindow("FreqFunc"));
    }
    static void choose(FreqFuncDialog* editor, Level::Level level, const QString& text)
    {
        // Inside the fixture this name hides testsupport::choose, so the copy window's combo boxes
        // are set with the qualified name.
        editor->GetList(level)->SelectValueByText(text);
    }
    void addReach(const std::string& name)
    {
        // The reach finds its stream by name, so "Creek" must be in the stream list before this is
        // called.
        DamageReach reach;
        ASSERT_EQ(reach.setName(name), 0);
        ASSERT_EQ(reach.setStreamByName("Creek"), 0);
        ASSERT_EQ(reach.setStation(0, 0.0), 0);
        ASSERT_EQ(reach.setStation(1, 5.0), 0);
        ASSERT_EQ(reach.setStation(2, 10.0), 0);
        reach.setBank(2);
        ASSERT_EQ(getStudy()->mp_damageReachList->append(reach), 0);
    }
    FrequencyFunction assigned(const std::string& plan, const std::string& reach)
    {
        // EXPECT is used because ASSERT cannot return from a function that returns a value. After
        // a failed read the caller still gets an object, and its own check on the name or count
        // then fails too.
        FrequencyFunction f;
        EXPECT_EQ(getStudy()->mp_theFreqFuncAssignedManager->readAssignedByNames(f, plan, "2025", "Creek", reach, ""),
                  0);
        return f;
    }
};

TEST_F(HydrologyRoad, AFrequencyFunctionIsStoredPlottedSharedAndCopied)
{
    // A new study.
    ASSERT_NE(newStudyThroughTheWindows(), nullptr);

    // The study set-up windows make these on their own road; here the model makes them.
    Study* study = getStudy();
    // Only the levee plan is made here; "Without" is chosen later without being added, so it has
    // to come with the new study.
    Plan plan;
    ASSERT_EQ(plan.setName("With Levee"), 0);
    ASSERT_EQ(study->mp_planList->append(plan), 0);
    Year year;
    ASSERT_EQ(year.setName("2025"), 0);
    ASSERT_EQ(study->mp_yearList->append(year), 0);
    Stream stream;
    ASSERT_EQ(stream.setName("Creek"), 0);
    ASSERT_EQ(study->mp_streamList->append(stream), 0);
    addReach("R1");

    // On R1: an analytical function by its statistics, stored and plotted.
    FreqFuncDialog* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // The levels are chosen from the plan down to the reach, and the form state is checked once
    // the last one is set.
    choose(editor, Level::kPlanLevel, "Without");
    choose(editor, Level::kYearLevel, "2025");
    choose(editor, Level::kStreamLevel, "Creek");
    choose(editor, Level::kReachLevel, "R1");
    EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kShown);
    editor->FindItem<QAbstractButton>("Analytical")->click();
    FrequencyAnalyticalDialog* analytical = editor->GetAnalyticalEditor();
    ASSERT_NE(analytical, nullptr);
    // The button and the notebook page are both named "LogIII", so one is looked up under "Type"
    // and the other under the notebook. The fields are then searched within that page, so a field
    // of the same name on another page cannot be picked.
    analytical->FindItem("Type")->findChild<QRadioButton*>("LogIII")->click();
    QWidget* page = analytical->FindItem<QTabWidget>("Notebook")->findChild<QWidget*>("LogIII");
    testsupport::type(page->findChild<QLineEdit*>("Mean"), "3.2");
    testsupport::type(page->findChild<QLineEdit*>("Standard"), "0.25");
    testsupport::type(page->findChild<QLineEdit*>("Skew"), "-0.1");
    testsupport::type(page->findChild<QLineEdit*>("RecordLength"), "50");
    // This closes the statistics window; the function is stored under its name by "Add" further
    // down.
    analytical->FindItem<QAbstractButton>("SaveCmd")->click();
    EXPECT_FALSE(analytical->IsOpen());
    testsupport::type(editor->GetNameItem(), "Creek R1");
    testsupport::type(editor->GetDescriptionItem(), "Gauge at the mill");
    editor->FindItem<QAbstractButton>("Add")->click();
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    EXPECT_EQ(assigned("Without", "R1").getName(), "Creek R1");
    // The plot below must show the same 44 points as this table has rows.
    EXPECT_EQ(editor->GetTable()->GetRowCount(), 44);

    editor->FindItem<QAbstractButton>("Plot")->click();
    FreqFuncPlotDialog* plot = testsupport::openWindowOf<FreqFuncPlotDialog>();
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->GetData().x().size(), 44u);
    plot->IssueCommand("CloseCmd");
    settle();

    // Reach R2 added (the damage reach editor adds reaches on the set-up road); the function taken
    // over there.
    addReach("R2");
    // R2 was added through the model while the editor was open, so the editor is closed and opened
    // again before R2 is chosen.
    editor->IssueCommand("fileClose");
    editor = openEditor();
    EXPECT_EQ(editor->GetList(Level::kReachLevel)->currentText(), "R1") << "the editor opens where it was";
    choose(editor, Level::kReachLevel, "R2");
    // R2 has no function yet, so the name is empty until the chooser fills it.
    EXPECT_EQ(editor->GetNameItem()->text(), "");
    testsupport::whenModalOf<FFCopyConfirm>([](FFCopyConfirm* chooser) {
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->GetTable()->GetRowCount(), 1);
        EXPECT_EQ(chooser->GetTable()->GetCellText(0, 0), "Creek R1");
        chooser->GetTable()->GetCellView()->selectRow(0);
        chooser->FindItem<QAbstractButton>("OK")->click();
        // If the window did not accept OK, it is cancelled here; left open, it would keep the
        // "CopyFunc" click from returning.
        if (chooser->IsOpen()) chooser->Answer(kit::kAnswerCancel);
    });
    editor->FindItem<QAbstractButton>("CopyFunc")->click();
    EXPECT_EQ(editor->GetNameItem()->text(), "Creek R1");
    // Taking the function over fills the form; "Add" then assigns it to R2.
    editor->FindItem<QAbstractButton>("Add")->click();
    EXPECT_EQ(assigned("Without", "R2").getName(), "Creek R1");
    // Two references, from R1 and R2, show that the reaches share one function and no second one
    // was made.
    EXPECT_EQ(assigned("Without", "R2").getNumRefs(), 2);

    // Every frequency assignment of Without, 2025 copied to "With Levee" through the assignment
    // copy window, which starts from the editor's plan, year and stream.
    bool copied = false;
    // The flag is set after the copy command, so it stays false if the window never came or its
    // pointer check failed.
    testsupport::whenModalOf<CopyGlobalDialog>([&copied](CopyGlobalDialog* copy) {
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetKind(), CopyGlobalDialog::kFrequency);
        EXPECT_EQ(copy->FindItem<QComboBox>("FromPlan")->currentText(), "Without");
        EXPECT_EQ(copy->FindItem<QComboBox>("Stream")->currentText(), "Creek");
        testsupport::choose(copy->FindItem<QComboBox>("ToPlan"), "With Levee");
        testsupport::choose(copy->FindItem<QComboBox>("ToYear"), "2025");
        copy->IssueCommand("CopyCmd");
        copied = true;
        copy->IssueCommand("CancelCmd");
    });
    editor->IssueCommand("CopyGlobal");
    settle();
    EXPECT_TRUE(copied);
    choose(editor, Level::kPlanLevel, "With Levee");
    EXPECT_EQ(editor->GetNameItem()->text(), "Creek R1");
    // Two reaches in two plans make 2 x 2 = 4 references to the same function.
    EXPECT_EQ(assigned("With Levee", "R2").getNumRefs(), 4);
    editor->IssueCommand("fileClose");
    EXPECT_EQ(openChildCount, 0);
}

} // namespace
