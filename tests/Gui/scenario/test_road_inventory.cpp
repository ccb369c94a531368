// A new user's road through the structure inventory editor on the demo study: three structures
// added on the form (the second from the fields the first left, the third with a damage function
// of its own), then on the table a category changed and a row copied; the stage-damage window then
// stores for the plan and year what stagedmg stores on a copy of the same study.

#include "computed_study_fixture.h"

#include "CompAggregateStageDialog.h"
#include "DepthDamageTableDialogs.h"
#include "StructStagesConfirm.h"
#include "StructureInventoryDialog.h"
#include "StructureNameDlg.h"
#include "StructureNameList.h"

#include "Comboboxes.h"
#include "TextItem.h"
#include "ktableModel.h"

#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "Structure.h"
#include "StructureList.h"
#include "xbase.h"

#include <QPlainTextEdit>

using namespace testsupport;

namespace {

// A table's records in their stored order, each the texts of its fields but the dates.
std::vector<std::vector<std::string>> records(const fs::path& folder, const char* table)
{
    // Reads the table with the CodeBase library directly, past the study's own classes, so the
    // comparison sees what is in the files. A table that cannot be opened fails the check and
    // gives an empty list.
    std::vector<std::vector<std::string>> all;
    CODE4 code;
    EXPECT_EQ(code4initLow(&code, nullptr, 6200), 0);
    DATA4* data = d4open(&code, (folder / table).string().c_str());
    EXPECT_NE(data, nullptr) << table;
    if (data) {
        // CodeBase numbers records from 1 and counts those marked as deleted, so the loop meets
        // every record in the file.
        for (long record = 1; record <= d4recCountDo(data); ++record) {
            EXPECT_EQ(d4go(data, record), 0);
            // The deletion mark goes first, so a record deleted in one study and live in the other
            // makes the two lists differ.
            std::vector<std::string> texts{d4deleted(data) ? "*" : " "};
            for (short j = 1; j <= d4numFields(data); ++j) {
                FIELD4* field = d4fieldJ(data, j);
                // Two computations run at different times, so their dates may differ when the
                // results agree.
                if (std::string(f4name(field)) == "DATE") continue;
                // A memo field holds just a reference into the memo file, so its text is fetched
                // through the memo calls, with its length. Other fields are copied into a string
                // at once, because f4str reuses its buffer.
                texts.emplace_back(f4type(field) == 'M' ? std::string(f4memoPtr(field), f4memoLen(field)) : f4str(field));
            }
            all.push_back(std::move(texts));
        }
        EXPECT_EQ(d4close(data), 0);
    }
    EXPECT_EQ(code4initUndo(&code), 0);
    return all;
}

// Enters structures through the inventory window with real key presses and clicks, then checks
// them against the stored records. Its single test ends by computing the same inventory twice, in
// the stage-damage window and with the console program on a copy, and compares the resulting
// tables. The copy must be made after the last inventory change and before the window computes, or
// the two runs would not start from the same data.
class InventoryRoad : public ComputedStudyTest {
protected:
    // Clears the field first, since the form keeps earlier values and the new text would otherwise
    // be added to them. Key events also pass the field's validator and signal an edit, which
    // setText does not.
    static void typeInto(QLineEdit* item, const QString& text)
    {
        item->selectAll();
        QTest::keyClick(item, Qt::Key_Delete);
        QTest::keyClicks(item, text);
    }
    static void choose(DescriptionCombobox* box, const QString& entry)
    {
        // A negative index means the entry is not in the list; the check stops before it is
        // selected.
        const int index = box->FindValueByText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        box->SelectIndex(index);
    }
    static void press(kit::Window& window, const char* button)
    {
        // The click lands 8 pixels from the left edge at half height. A check box wider than its
        // label does not react in its empty right part, so a click in the middle could miss.
        auto* item = window.FindItem<QAbstractButton>(button);
        ASSERT_NE(item, nullptr) << button;
        QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(8, item->height() / 2));
    }
    // Reads the record afresh on each call. The seek places the list on the name, and the current
    // record number is valid for this read only right after it.
    static Structure stored(const char* name)
    {
        StructureList& list = *getStudy()->mp_structureList;
        Structure structure;
        EXPECT_EQ(list.seekName(name), 0) << name;
        EXPECT_EQ(list.readStructureAt(list.currentRecordNo(), structure), 0) << name;
        return structure;
    }
};

TEST_F(InventoryRoad, ThreeStructuresOnTheFormTwoChangesOnTheTableThenTheirStageDamage)
{
    const fs::path study = copyDemo(DemoStudies::Imported, "Road");
    openStudy(study);

    // Economics > Structure Inventory: the form of a new structure.
    auto* w = openFromMain<StructureInventoryDialog>("economicInventory", "StructureInventory");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsNewMode());
    typeInto(w->GetNameList()->lineEdit(), "S1");
    // The category is chosen before the occupancy type, which depends on it, as the table step
    // further down shows.
    choose(w->GetCategoryList(), "Residential");
    choose(w->GetOccupancyTypeList(), "RES1");
    choose(w->GetStreamList(), "Bear Creek");
    choose(w->GetModuleList(), "Base");
    typeInto(w->FindItem<QLineEdit>("StationID"), "3100");
    typeInto(w->FindItem<QLineEdit>("StructureValue"), "180");
    typeInto(w->FindItem<QLineEdit>("ContentValue"), "90");
    // Its first floor, in the elevations window.
    whenModalOf<StructStagesConfirm>([](StructStagesConfirm* stages) {
        ASSERT_NE(stages, nullptr);
        // The first-floor and ground containers both have a field named "Stage", so the button
        // picks the kind of entry and the field is searched inside its own container.
        stages->FindItem<QAbstractButton>("FirstFloor")->click();
        typeInto(stages->FindItem("FirstFloorContainer")->findChild<QLineEdit*>("Stage"), "101.2");
        stages->Answer(kit::kAnswerOk);
    });
    press(*w, "StructureStages");
    // The form's mark shows that the elevations came back from the modal window before the
    // structure is added.
    EXPECT_TRUE(w->FindItem<QAbstractButton>("StructureStagesCheck")->isChecked());
    press(*w, "Add");
    ASSERT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();

    // The next structure starts from the fields the first left.
    w->IssueCommand("editInsertRecord");
    // The value 180 was typed for S1; finding it here shows that the insert command kept the
    // fields, so S2 needs just a name, a station and elevations.
    EXPECT_EQ(w->FindItem<QLineEdit>("StructureValue")->text(), "180");
    typeInto(w->GetNameList()->lineEdit(), "S2");
    typeInto(w->FindItem<QLineEdit>("StationID"), "3300");
    whenModalOf<StructStagesConfirm>([](StructStagesConfirm* stages) {
        ASSERT_NE(stages, nullptr);
        // S2 is entered by a ground stage of 100.4 and a foundation of 1.5 in place of a
        // first-floor stage, so the final comparison covers both ways of entry.
        stages->FindItem<QAbstractButton>("GroundStage")->click();
        typeInto(stages->FindItem("GroundStageContainer")->findChild<QLineEdit*>("Stage"), "100.4");
        typeInto(stages->FindItem("GroundStageContainer")->findChild<QLineEdit*>("Foundation"), "1.5");
        stages->Answer(kit::kAnswerOk);
    });
    press(*w, "StructureStages");
    press(*w, "Add");
    ASSERT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();

    // The third has a damage function of its own.
    typeInto(w->GetNameList()->lineEdit(), "S3");
    choose(w->GetOccupancyTypeList(), "Direct");
    typeInto(w->FindItem<QLineEdit>("StationID"), "3500");
    typeInto(w->FindItem<QLineEdit>("FirstFloorStageSurveyError"), "0.3");
    whenModalOf<StructStagesConfirm>([](StructStagesConfirm* stages) {
        ASSERT_NE(stages, nullptr);
        stages->FindItem<QAbstractButton>("FirstFloor")->click();
        typeInto(stages->FindItem("FirstFloorContainer")->findChild<QLineEdit*>("Stage"), "100.8");
        stages->Answer(kit::kAnswerOk);
    });
    press(*w, "StructureStages");
    // Its structure damage in money against depth, typed into the depth-dollar table editor.
    whenModalOf<DepthDirectPercentFunctionDialog>([](DepthDirectPercentFunctionDialog* editor) {
        ASSERT_NE(editor, nullptr);
        // Depth against money in five rows of two columns; the loop bounds below are written out
        // and must follow a change in the rows.
        const char* rows[][2] = {{"-1", "0"}, {"0", "15"}, {"2", "60"}, {"4", "95"}, {"8", "140"}};
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 2; ++column) editor->GetTable()->SetCellText(row, column, rows[row][column]);
        // Cells set by code do not count as typing, so the editor is told that it was modified
        // before the save command.
        editor->SetModified(1);
        editor->IssueCommand("SaveCmd");
    });
    press(*w, "DepthDollarStructureButton");
    EXPECT_TRUE(w->FindItem<QAbstractButton>("DepthDollarStructureCheck")->isChecked());
    press(*w, "Add");
    ASSERT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    Structure s3 = stored("S3");
    DamageFunction own;
    // The function is found through the structure's occupancy type id: choosing "Direct" gave S3
    // an entry of its own in the damage function list.
    ASSERT_EQ(getStudy()->mp_damageFunctionList->readDamageFunctionById(s3.getOccupancyTypeId(), own), 0);
    EXPECT_EQ(own.getDirectDollar(), 1);
    EXPECT_EQ(own.getComponentTable(0)->getNumRows(), 5);
    EXPECT_EQ(s3.getCategoryName(), "Residential");

    // View > Table: S2 becomes commercial (stored at once), S1 is copied as S4.
    w->IssueCommand("TableCmd");
    Table& grid = *w->GetTable();
    int s1 = -1;
    int s2 = -1;
    // Rows are found by name, so the test does not depend on how the table sorts them.
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        if (w->RowName(row) == "S1") s1 = row;
        if (w->RowName(row) == "S2") s2 = row;
    }
    ASSERT_GE(s1, 0);
    ASSERT_GE(s2, 0);
    // The cell is made current before editing starts, and the combo box is taken from the editor
    // opened for that cell.
    grid.GetCellView()->setCurrentIndex(grid.GetModel()->index(s2, StructureInventoryDialog::kCategory));
    ASSERT_EQ(grid.BeginEditAt(s2, StructureInventoryDialog::kCategory), 1);
    auto* popdown = qobject_cast<QComboBox*>(grid.ResolvedEditor(s2, StructureInventoryDialog::kCategory)->GetItem());
    ASSERT_NE(popdown, nullptr);
    popdown->setCurrentIndex(popdown->findText("Commercial"));
    grid.CommitEdit();
    // Only the category was edited; the occupancy type must have moved with it from RES1 to COM1,
    // in the table and in the stored record alike.
    EXPECT_EQ(grid.FindCellText(s2, StructureInventoryDialog::kOccupancyType), "COM1");
    EXPECT_EQ(stored("S2").getCategoryName(), "Commercial");
    EXPECT_EQ(Structure(stored("S2")).getOccupancyTypeName(), "COM1");

    // In the table view the insert command copies the current row, so S1 has to be current before
    // it is sent.
    grid.GetCellView()->setCurrentIndex(grid.GetModel()->index(s1, 0));
    whenModalOf<StructureNameDlg>([](StructureNameDlg* name) {
        ASSERT_NE(name, nullptr);
        typeInto(name->GetNameItem(), "S4");
        name->IssueCommand("OKCmd");
    });
    w->IssueCommand("editInsertRecord");
    EXPECT_EQ(w->RowName(grid.GetRowCount() - 1), "S4");
    // The first floor was typed for S1 alone, so 101.2 in S4 shows that the elevations were copied
    // too.
    EXPECT_EQ(stored("S4").elevation(Structure::kFirstFloor), 101.2);
    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
    press(*w, "fileClose");

    // The same study, copied, computed by stagedmg; here by the stage-damage window.
    closeStudy();
    // The study is closed at this point, so the copy is taken from files that are not in use.
    const fs::path console = studies.path() / "RoadConsole";
    copyStudy(study, console);
    // The plan and year given here must be those of row 0 in the stage-damage window below, or the
    // tables would describe different cases.
    ASSERT_EQ(runConsole(studies.path(), "stagedmg", {console.string(), "Without", "2025"}), 0);
    openStudy(study);
    auto* stage = openFromMain<CompAggregateStageDialog>("MD_economicstageCompute", "CompAggregateStage");
    ASSERT_NE(stage, nullptr);
    clickCell(*stage->GetTable(), 0, CompAggregateStageDialog::kPlan);
    press(*stage, "ComputeCmd");
    EXPECT_TRUE(CompAggregateStageDialog::StatusWindow()->FindItem<QPlainTextEdit>("Text")->toPlainText().contains(
        "Calculation Successful"));
    // Closed again before its tables are opened directly.
    closeStudy();
    for (const char* table : {"SdmgData", "SdmgLook"}) {
        const auto fromWindow = records(study, table);
        const auto fromConsole = records(console, table);
        // Two empty tables would compare equal, so the result must hold records first.
        EXPECT_FALSE(fromWindow.empty()) << table;
        // The order of the records counts as well as their texts, because the lists keep the
        // stored order.
        EXPECT_EQ(fromWindow, fromConsole) << table;
    }
}

} // namespace
