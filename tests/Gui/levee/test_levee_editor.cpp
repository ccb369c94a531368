// The levee editor on a model-built study: the name and the top a store needs, the check boxes
// that follow the levee, the removal's question, a levee taken over and shared, the wave
// errors of every type kept through Save, a take-over and reopening, and a companion left open
// after the editor let its levee go.

#include "levee_fixture.h"
#include "function_editor_support.h"

#include "Messages.h"
#include "ResultWindowBases.h"

#include <QCheckBox>

using namespace testsupport;

namespace {

class LeveeEditorTest : public LeveeWindowTest {
protected:
    // The wave heights of a levee row by row: stillwater, height and the error values its type
    // keeps.
    static std::vector<std::vector<double>> waveRows(const Levee& levee)
    {
        std::vector<std::vector<double>> rows;
        for (int row = 0; row < levee.getWaveHeightRowCount(); ++row) {
            double stillwater = 0, height = 0, first = -901, second = -901;
            switch (levee.getWaveHeightErrorType()) {
            case Levee::kNormal:
            case Levee::kLogNormal: EXPECT_EQ(levee.getWaveHeightRowWithStdDev(row, stillwater, height, first), 0); break;
            case Levee::kTriangular: EXPECT_EQ(levee.getWaveHeightRowWithBounds(row, stillwater, height, first, second), 0); break;
            default: EXPECT_EQ(levee.getWaveHeightRow(row, stillwater, height), 0); break;
            }
            rows.push_back({stillwater, height, first, second});
        }
        return rows;
    }
};

TEST_F(LeveeEditorTest, AStoreNeedsANameAndATopOfLevee)
{
    LeveeFeaturesDialog* editor = openLevees();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(openChildCount, 1);
    EXPECT_EQ(editor->GetTitle(), "Creek Study - Levees");
    chooseSelection(editor, 1, 0, 0);
    EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kShown);
    EXPECT_FALSE(editor->IsCommandEnabled("Wave"));
    EXPECT_FALSE(editor->IsCommandEnabled("WaveCheck"));
    EXPECT_TRUE(editor->IsCommandEnabled("GeotechCmd"));

    // No top: only the beep.
    type(editor->GetNameItem(), "L1");
    kit::resetBeepCount();
    editor->IssueCommand("SaveCmd");
    EXPECT_EQ(notices.count(), 0);
    EXPECT_EQ(kit::beepCount(), 1);
    EXPECT_EQ(leveeCount(), 0);

    // No name: the beep and "NeedLeveeName".
    type(editor->GetNameItem(), "");
    type(topOf(editor), "101.5");
    editor->IssueCommand("SaveCmd");
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].text, messageText("NeedLeveeName"));
    EXPECT_EQ(leveeCount(), 0);

    type(editor->GetNameItem(), "L1");
    notices.clear();
    editor->IssueCommand("SaveCmd");
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    EXPECT_EQ(assignedLevee("With Levee", "2025", "R1").getTopOfLevee(), 101.5);
    EXPECT_EQ(topOf(editor)->text(), "101.500");
    EXPECT_EQ(editor->GetFormState(), FunctionEditorDialog::kShown);

    // A levee stored without a top shows it as kept.
    Levee noTop = leveeOf("No top", -901.0);
    storeLevee(noTop, "With Levee", "2075", "R2");
    chooseSelection(editor, 1, 1, 1);
    EXPECT_EQ(topOf(editor)->text(), "-901.000");

    // Removal: "Delete this Levee?", titled by "Delete", answered Yes or No.
    notices.queueAnswers({"No"});
    editor->IssueCommand("editDeleteRecord");
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records().back().title, messageText("Delete"));
    EXPECT_EQ(notices.records().back().text, "Delete this Levee?");
    EXPECT_EQ(notices.records().back().buttons, QStringList({"Ok", "No"}));
    EXPECT_EQ(numRefs("No top"), 1);
    notices.queueAnswers({"Ok"});
    editor->IssueCommand("editDeleteRecord");
    EXPECT_EQ(numRefs("No top"), -1);
}

TEST_F(LeveeEditorTest, TheCheckBoxesOnlyShowTheLeveesFunctions)
{
    storeLevee(leveeOf("With tables"), "Without", "2025", "R1");
    LeveeFeaturesDialog* editor = openLevees();
    chooseSelection(editor, 0, 0, 0);
    auto* extInt = editor->FindItem<QCheckBox>("ExtIntCheck");
    auto* wave = editor->FindItem<QCheckBox>("WaveCheck");
    auto* geotech = editor->FindItem<QCheckBox>("GeoTechCheck");
    EXPECT_TRUE(extInt->isChecked());
    EXPECT_TRUE(wave->isChecked());
    EXPECT_FALSE(geotech->isChecked());
    geotech->click();
    extInt->click();
    EXPECT_FALSE(geotech->isChecked()) << "a click is undone";
    EXPECT_TRUE(extInt->isChecked());
}

TEST_F(LeveeEditorTest, CompanionsWriteIntoTheEditorsLeveeWhichOnlyTheEditorStores)
{
    storeLevee(leveeOf("Lower levee"), "Without", "2025", "R1");
    LeveeFeaturesDialog* editor = openLevees();
    chooseSelection(editor, 0, 0, 0);
    GeoTechnicalDialog* geotech = openGeotechnical(editor);
    ASSERT_NE(geotech, nullptr);
    EXPECT_TRUE(geotech->IsOpen());
    EXPECT_EQ(geotech->GetTable()->GetColumnTitle(0), "Exterior Elevation\n(feet)");
    fillPairs(*geotech->GetTable(), {{"96", "0"}, {"101", "0.6"}});
    geotech->SetModified(1);
    geotech->IssueCommand("SaveCmd");
    EXPECT_FALSE(geotech->IsOpen());
    EXPECT_TRUE(editor->IsModified());
    EXPECT_TRUE(editor->FindItem<QCheckBox>("GeoTechCheck")->isChecked());
    EXPECT_EQ(assignedLevee("Without", "2025", "R1").getGeotechRowCount(), 0) << "nothing stored yet";

    editor->IssueCommand("SaveCmd");
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    const Levee stored = assignedLevee("Without", "2025", "R1");
    ASSERT_EQ(stored.getGeotechRowCount(), 2);
    double elevation = 0, probability = 0;
    ASSERT_EQ(stored.getGeotechRow(1, elevation, probability), 0);
    EXPECT_EQ(elevation, 101.0);
    EXPECT_EQ(probability, 0.6);
}

// A top lowered below the stage from which the geotechnical function makes failure certain is
// stored as typed and noted once, when it is stored; a top at that stage is not noted.
TEST_F(LeveeEditorTest, ATopBelowTheGeotechnicalFunctionsLastStageIsNotedWhenStored)
{
    Levee levee = leveeOf("Ring", 101.5);
    ASSERT_EQ(levee.setWaveHeightRowCount(0, Levee::kNoError), 0);
    ASSERT_EQ(levee.setGeotechRowCount(2), 0);
    ASSERT_EQ(levee.setGeotechRow(0, 96.0, 0.0), 0);
    ASSERT_EQ(levee.setGeotechRow(1, 101.0, 0.6), 0);
    storeLevee(levee, "Without", "2025", "R1");
    LeveeFeaturesDialog* editor = openLevees();
    chooseSelection(editor, 0, 0, 0);
    ASSERT_EQ(editor->GetNameItem()->text(), "Ring");

    type(topOf(editor), "99");
    editor->IssueCommand("SaveCmd");
    ASSERT_EQ(notices.count(), 1) << notices.texts().join("\n").toStdString();
    EXPECT_EQ(notices.records()[0].title, "ZEB Notice");
    EXPECT_EQ(notices.records()[0].text.toStdString(),
              "The levee \"Ring\" is stored; its top 99 lies below 101, the last stage of its geotechnical failure "
              "function, from which failure is certain: up to 101 the expected-annual-damage computation fails the "
              "levee with that function's probabilities (0.36 at the top), also where the water stands over the "
              "top, and takes the top only as the target stage.");
    EXPECT_EQ(assignedLevee("Without", "2025", "R1").getTopOfLevee(), 99.0);

    // Nothing changed, nothing stored: no note.
    notices.clear();
    editor->IssueCommand("SaveCmd");
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    // At the last stage the top is where failure becomes certain anyway.
    type(topOf(editor), "101");
    editor->IssueCommand("SaveCmd");
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    EXPECT_EQ(assignedLevee("Without", "2025", "R1").getTopOfLevee(), 101.0);
}

TEST_F(LeveeEditorTest, ACompanionLeftOpenAfterTheLocationChangedStoresNothing)
{
    storeLevee(leveeOf("First"), "Without", "2025", "R1");
    storeLevee(leveeOf("Second"), "Without", "2025", "R2");
    LeveeFeaturesDialog* editor = openLevees();
    chooseSelection(editor, 0, 0, 0);
    GeoTechnicalDialog* geotech = openGeotechnical(editor);
    ASSERT_NE(geotech, nullptr);
    fillPairs(*geotech->GetTable(), {{"96", "0.1"}});
    geotech->SetModified(1);

    // The editor loads another location: its levee is another one now.
    editor->GetList(Level::kReachLevel)->SelectIndex(1);
    EXPECT_EQ(editor->GetNameItem()->text(), "Second");
    EXPECT_EQ(geotech->GetLevee(), nullptr);
    geotech->IssueCommand("SaveCmd");
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].text, messageText("Data_Not_Storable"));
    EXPECT_EQ(editor->GetLevee()->getGeotechRowCount(), 0) << "the levee shown now is untouched";
    EXPECT_FALSE(editor->IsModified());
    // Its plot and report open nothing either.
    geotech->IssueCommand("PlotCmd");
    EXPECT_EQ(notices.count(), 1);
}

TEST_F(LeveeEditorTest, WaveErrorsOfEveryTypeAreKeptThroughSaveTakeOverAndReopening)
{
    for (const int errorType : {Levee::kNormal, Levee::kLogNormal, Levee::kTriangular}) {
        SCOPED_TRACE(errorType);
        const std::string name = "Waves " + std::to_string(errorType);
        storeLevee(leveeOf(name, 101.5, errorType), "Without", "2025", "R1");
        const std::vector<std::vector<double>> expected = waveRows(assignedLevee("Without", "2025", "R1"));
        ASSERT_EQ(expected.size(), 3u);
        EXPECT_NE(expected[2][2], -901.0);

        // Saved from the editor after a change of its description.
        LeveeFeaturesDialog* editor = openLevees();
        chooseSelection(editor, 0, 0, 0);
        type(editor->GetDescriptionItem(), "changed");
        editor->IssueCommand("SaveCmd");
        EXPECT_EQ(waveRows(assignedLevee("Without", "2025", "R1")), expected);

        // Taken over on the same reach of the other plan, changed, and stored for this use only
        // under a new name: the copy keeps the wave errors.
        chooseSelection(editor, 1, 0, 0);
        whenModalOf<LFCopyConfirm>([&name](LFCopyConfirm* chooser) {
            ASSERT_NE(chooser, nullptr);
            ASSERT_EQ(chooser->GetTable()->GetRowCount(), 1);
            EXPECT_EQ(chooser->GetTable()->GetCellText(0, 0).toStdString(), name);
            chooser->GetTable()->GetCellView()->selectRow(0);
            chooser->Answer(kit::kAnswerOk);
        });
        editor->IssueCommand("CopyFunc");
        EXPECT_TRUE(editor->IsCopyPending());
        EXPECT_EQ(waveRows(*editor->GetLevee()), expected) << "copied into the editor's levee";
        type(editor->GetDescriptionItem(), "a copy of its own");
        notices.queueAnswers({"ThisUseOnly"});
        answerRename(QString::fromStdString(name + " copy"));
        editor->IssueCommand("SaveCmd");
        const Levee copy = assignedLevee("With Levee", "2025", "R1");
        EXPECT_EQ(copy.getName(), name + " copy");
        EXPECT_EQ(waveRows(copy), expected);
        EXPECT_EQ(numRefs(name), 1);

        // Reopened on the same location: the same rows.
        editor->IssueCommand("CloseCmd");
        editor = openLevees();
        EXPECT_EQ(editor->GetNameItem()->text().toStdString(), name + " copy");
        EXPECT_EQ(waveRows(*editor->GetLevee()), expected);
        editor->IssueCommand("CloseCmd");
        ASSERT_EQ(levees().unassignByNames("Without", "2025", "Creek", "R1"), 0);
        ASSERT_EQ(levees().unassignByNames("With Levee", "2025", "Creek", "R1"), 0);
        setLastIndexes(-1);
        notices.clear();
    }
}

} // namespace
