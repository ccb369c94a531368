// The record editors on a new study: the plan editor walked through a table of steps, each with
// the plan table read back afterwards, and the stream editor's new record on "editNext". Names
// are unique without regard to case, an empty name is refused, the without-project plan is never
// deleted, no record marked new outlives the add mode, and a stream delete that failed part way
// is told, and so is a store the disk refuses, in each record editor.

#include "setup_window_fixture.h"

#include "DamageCategoryDialog.h"
#include "InputListReports.h"
#include "DamageReachDialog.h"
#include "PlanDefinitionDialog.h"
#include "Table.h"
#include "RecordNavigator.h"
#include "StructureModuleDlg.h"
#include "StudyStreamDialog.h"

#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "Plan.h"
#include "PlanList.h"
#include "StreamList.h"
#include "Structure.h"
#include "StructureList.h"
#include "StructureModule.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "StudyParameters.h"
#include "WindowTexts.h"
#include "Year.h"
#include "YearList.h"
#include "refused_writes.h"

#include <algorithm>
#include <cerrno>

using namespace testsupport;

namespace {

using Names = std::vector<std::string>;

class RecordEditorTest : public SetUpWindowTest {
protected:
    PlanDefinitionDialog* plans = nullptr;

    QString shownName() const { return plans->GetNameList()->currentText(); }
    QString shownDescription() const { return plans->GetDescriptionItem()->text(); }

    // The stream "Main Creek" with its damage reach "Lower".
    void addStreamWithReach()
    {
        Stream stream;
        ASSERT_EQ(stream.setName("Main Creek"), 0);
        ASSERT_EQ(study().mp_streamList->append(stream), 0);
        DamageReach reach;
        ASSERT_EQ(reach.setName("Lower"), 0);
        ASSERT_EQ(reach.setStreamId(stream.getId()), 0);
        ASSERT_EQ(reach.setStation(DamageReach::kBeginning, 0.0), 0);
        ASSERT_EQ(reach.setStation(DamageReach::kIndex, 5.0), 0);
        ASSERT_EQ(reach.setStation(DamageReach::kEnding, 10.0), 0);
        ASSERT_EQ(study().mp_damageReachList->append(reach), 0);
    }
};

TEST_F(RecordEditorTest, ThePlanEditorStepByStep)
{
    plans = open<PlanDefinitionDialog>("PlanDefinition");
    ASSERT_NE(plans, nullptr);
    PlanList& table = *study().mp_planList;

    // Plan.dbf is read back after every step.
    const std::vector<RecordEditorStep> steps = {
        {"the new study's plan is shown; it cannot be deleted",
         [] {}, {"Without"}, {}, 0, "Without"},
        {"its own name in another case is accepted",
         [&] {
             typeName(plans, "without");
             plans->IssueCommand("Add");
         },
         {"without"}, {}, 0, "without"},
        {"a new record: blank and marked new in the table",
         [&] { plans->IssueCommand("editInsertRecord"); }, {"without", "<NEW>"}, {}, 1, ""},
        {"an empty name is refused",
         [&] {
             typeDescription(plans, "No name yet");
             plans->IssueCommand("Add");
         },
         {"without"}, {messageText("NeedPlanName")}, 1, ""},
        {"a new plan is stored; the window stays in add mode for the next",
         [&] {
             typeName(plans, "Levee");
             typeDescription(plans, "Levee along the town");
             plans->IssueCommand("Add");
         },
         {"without", "Levee", "<NEW>"}, {}, 1, ""},
        {"another plan's name in another case is refused",
         [&] {
             typeName(plans, "LEVEE");
             plans->IssueCommand("Add");
         },
         {"without", "Levee"}, {messageText("Duplicate", {"LEVEE"})}, 1, "LEVEE"},
        {"a second plan",
         [&] {
             typeName(plans, "Channel");
             typeDescription(plans, "Channel widening");
             plans->IssueCommand("Add");
         },
         {"without", "Levee", "Channel", "<NEW>"}, {}, 1, ""},
        {"closing in add mode leaves no record marked new",
         [&] { plans->IssueCommand("fileClose"); }, {"without", "Levee", "Channel"}, {}, 1, ""},
        {"reopened on the first plan; the last one is the last in name order",
         [&] {
             plans->Open();
             plans->IssueCommand("editLast");
         },
         {"without", "Levee", "Channel"}, {}, 0, "Levee"},
        {"renaming it to another plan's name is refused",
         [&] {
             typeName(plans, "channel");
             plans->IssueCommand("Add");
         },
         {"without", "Levee", "Channel"}, {messageText("Duplicate", {"channel"})}, 0, "channel"},
        {"Cancel drops the change",
         [&] { plans->IssueCommand("CancelCmd"); }, {"without", "Levee", "Channel"}, {}, 0, "Levee"},
        {"deleting it shows the plan before",
         [&] { plans->IssueCommand("editDeleteRecord"); },
         {"without", "Channel"}, {messageText("DeletePlan", {"Levee"})}, 0, "Channel"},
        {"Cancel on the first plan ends in update mode",
         [&] {
             plans->IssueCommand("editFirst");
             typeDescription(plans, "changed");
             plans->IssueCommand("CancelCmd");
         },
         {"without", "Channel"}, {}, 0, "without"},
        {"a new record, then editNext: the blank record goes and the last plan shows",
         [&] {
             plans->IssueCommand("editInsertRecord");
             plans->IssueCommand("editNext");
         },
         {"without", "Channel"}, {}, 0, "Channel"},
    };
    walk(*plans, table, steps, [&](const RecordEditorStep& step) {
        // The without-project plan, shown first, is never offered for deletion.
        if (!step.addMode && plans->GetNavigator()->GetPosition() == 1) {
            EXPECT_FALSE(plans->IsCommandEnabled("editDeleteRecord"));
        }
    });
    EXPECT_EQ(shownDescription(), "Channel widening");

    // "viewList" lists the stored plans in a window of their own.
    plans->IssueCommand("editInsertRecord");
    plans->IssueCommand("viewList");
    settle();
    auto* list = openWindowOf<ListPlans>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetTable()->GetRowCount(), 2);
    EXPECT_EQ(list->GetTable()->GetCellText(1, 0), "Channel");
    EXPECT_EQ(list->GetLeader(), plans);
}

TEST_F(RecordEditorTest, TheWithoutProjectPlanIsGuardedByItsIdWhereverItSorts)
{
    plans = open<PlanDefinitionDialog>("PlanDefinition");
    plans->IssueCommand("editInsertRecord");
    typeName(plans, "Levee");
    plans->IssueCommand("Add");
    plans->IssueCommand("editLast");
    ASSERT_EQ(shownName(), "Levee");
    EXPECT_TRUE(plans->IsCommandEnabled("editDeleteRecord"));
    // The study takes Levee for its without-project plan (its place in the list aside): the
    // plan list would delete it without a word, the editor does not offer it.
    study().mp_studyParameters->setWithoutPlanIdRaw(plans->GetShownId());
    plans->UpdateCommandStates();
    EXPECT_FALSE(plans->IsCommandEnabled("editDeleteRecord"));
    EXPECT_EQ(plans->IssueCommand("editDeleteRecord"), 0);
    EXPECT_EQ(records(*study().mp_planList), (Names{"Without", "Levee"}));
}

TEST_F(RecordEditorTest, ChangesAreLostOnlyWhenTheUserAgrees)
{
    plans = open<PlanDefinitionDialog>("PlanDefinition");
    typeDescription(plans, "typed but not stored");
    notices.queueAnswers({"Cancel"});
    plans->IssueCommand("editInsertRecord");
    EXPECT_EQ(notices.texts(), QStringList{messageText("ChangesLost")});
    EXPECT_EQ(plans->IsAddMode(), 0);
    EXPECT_EQ(shownDescription(), "typed but not stored");
    // The close box keeps the window while the user keeps the changes.
    notices.queueAnswers({"Cancel"});
    plans->close();
    EXPECT_TRUE(plans->IsOpen());
    notices.queueAnswers({"Ok"});
    plans->close();
    EXPECT_FALSE(plans->IsOpen());
    EXPECT_EQ(records(*study().mp_planList), (Names{"Without"}));
}

TEST_F(RecordEditorTest, QuittingInAddModeLeavesNoNewRecord)
{
    main->SetStudyPaths(at("Creek.sty"), at("Creek"));
    main->IssueCommand("configurationDefinition");
    plans = dynamic_cast<PlanDefinitionDialog*>(main->KeptWindow("PlanDefinition"));
    ASSERT_NE(plans, nullptr);
    plans->IssueCommand("editInsertRecord");
    ASSERT_EQ(records(*study().mp_planList), (Names{"Without", "<NEW>"}));
    main->IssueCommand("fileQuit");
    settle();
    ASSERT_EQ(getStudy(), nullptr);
    auto* again = new Study();
    setStudy(again);
    const std::string folder = at("Creek").toStdString();
    ASSERT_EQ(again->openAt(folder, folder + ".sty"), 0);
    EXPECT_EQ(records(*again->mp_planList), (Names{"Without"}));
}

TEST_F(RecordEditorTest, TheStreamEditorTracesItsCommandsAndLeavesNoNewRecord)
{
    auto* streams = open<StudyStreamDialog>("StudyStreams");
    ASSERT_NE(streams, nullptr);
    StreamList& table = *study().mp_streamList;
    // A study without streams opens in add mode with an empty form.
    EXPECT_EQ(streams->IsAddMode(), 1);
    EXPECT_EQ(streams->GetNavigator()->GetCount(), 0);

    // Only the empty name shows a notice.
    walk(*streams, table,
         {
             {"an empty name is refused",
              [&] {
                  typeDescription(streams, "no name");
                  streams->IssueCommand("Add");
              },
              {}, {messageText("NeedStreamName")}, 1, ""},
             {"a stream",
              [&] {
                  typeName(streams, "Main Creek");
                  typeDescription(streams, "The main stem");
                  streams->IssueCommand("Add");
              },
              {"Main Creek", "<NEW>"}, {}, 1, ""},
             {"editNext from the new record deletes it first", [&] { streams->IssueCommand("editNext"); },
              {"Main Creek"}, {}, 0, "Main Creek"},
             {"a second stream, then Cancel",
              [&] {
                  streams->IssueCommand("editInsertRecord");
                  typeName(streams, "Tributary");
                  streams->IssueCommand("CancelCmd");
              },
              {"Main Creek"}, {}, 0, "Main Creek"},
         });

    // Deleting the only stream leaves the window in add mode with an empty form.
    streams->IssueCommand("editDeleteRecord");
    EXPECT_EQ(records(table), Names{});
    EXPECT_EQ(streams->IsAddMode(), 1);
    EXPECT_EQ(streams->GetDescriptionItem()->text(), "");
    streams->Close();

    const std::string trace = testsupport::readAll(std::filesystem::path(study().getDirectory()) / "Zeb_Trace.txt");
    for (const char* line : {"\nEntering StudyStreamDialog::Open\n", "Entering StudyStreamDialog::Add\n",
                             "Leaving StudyStreamDialog::Add\n", "Entering StudyStreamDialog::Next\n",
                             "Leaving StudyStreamDialog::Next\n", "Entering StudyStreamDialog::Cancel\n",
                             "Leaving StudyStreamDialog::Cancel\n", "Entering StudyStreamDialog::AddQ\n"})
        EXPECT_NE(trace.find(line), std::string::npos) << line;
}

// The box of a delete that the study's table refused: the message of the tag for the record, with
// what the delete had done when it changed the study, its reason the table's note with the
// system's reason.
void expectDeleteRefusedBy(const QString& told, const char* tag, const QString& name, const char* table,
                           const QString& done = {})
{
    const std::filesystem::path file = std::filesystem::path(getStudy()->getDirectory()) / table;
    const QString cause = "The table " + QString::fromStdString(file.string()) + " could not be written: Bad file descriptor";
    const MessageArgs args = done.isEmpty() ? MessageArgs{name, cause} : MessageArgs{name, done, cause};
    EXPECT_TRUE(told.startsWith(messageText(tag, args))) << told.toStdString();
}

// A stream with a damage reach whose delete fails stays, and the editor says why and what the
// study holds: refused at its reach's delete (the reach table takes no writes), its first write,
// that nothing was changed; refused at its own record, after its reach went, that its reach stays
// removed.
TEST_F(RecordEditorTest, TheStreamEditorTellsADeleteThatFailedPartWay)
{
    ASSERT_NO_FATAL_FAILURE(addStreamWithReach());
    const struct {
        const char* table;
        const char* tag;
        QString done;
        Names reaches;
    } cases[] = {
        {"ImpArea.dbf", "CannotDelete", {}, {"Lower"}},
        {"Stream.dbf", "StreamNotDeleted", "and it removed its damage reaches; the stream keeps none of them", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        auto* streams = open<StudyStreamDialog>("StudyStreams");
        ASSERT_NE(streams, nullptr);
        ASSERT_EQ(streams->GetNameList()->currentText(), "Main Creek");
        notices.clear();
        {
            const OpenFileWritesRefused refused(std::filesystem::path(study().getDirectory()) / c.table);
            ASSERT_TRUE(refused.active());
            streams->IssueCommand("editDeleteRecord");
        }
        EXPECT_EQ(records(*study().mp_streamList), Names{"Main Creek"});
        EXPECT_EQ(records(*study().mp_damageReachList), c.reaches);
        ASSERT_FALSE(notices.texts().isEmpty());
        expectDeleteRefusedBy(notices.texts().back(), c.tag, "Main Creek", c.table, c.done);
        EXPECT_EQ(streams->GetNameList()->currentText(), "Main Creek");
        streams->Close();
    }
}

// A plan or a damage reach that holds nothing, whose record delete fails (its table takes no
// writes), stays, and the editor says why and, the record's write being the delete's first, that
// nothing was changed: never that what the delete removed before stays removed.
TEST_F(RecordEditorTest, ThePlanAndReachEditorsTellADeleteThatFailed)
{
    Plan plan;
    ASSERT_EQ(plan.setName("Levee"), 0);
    ASSERT_EQ(study().mp_planList->append(plan), 0);
    plans = open<PlanDefinitionDialog>("PlanDefinition");
    ASSERT_NE(plans, nullptr);
    plans->IssueCommand("editLast");
    ASSERT_EQ(shownName(), "Levee");
    notices.clear();
    {
        const OpenFileWritesRefused refused(std::filesystem::path(study().getDirectory()) / "Plan.dbf");
        ASSERT_TRUE(refused.active());
        plans->IssueCommand("editDeleteRecord");
    }
    EXPECT_EQ(records(*study().mp_planList), (Names{"Without", "Levee"}));
    ASSERT_FALSE(notices.texts().isEmpty());
    expectDeleteRefusedBy(notices.texts().back(), "CannotDelete", "Levee", "Plan.dbf");
    plans->Close();

    ASSERT_NO_FATAL_FAILURE(addStreamWithReach());
    auto* reaches = open<DamageReachDialog>("DamageReach");
    ASSERT_NE(reaches, nullptr);
    choose(reaches->GetStreamList(), "Main Creek");
    ASSERT_EQ(reaches->GetNameList()->currentText(), "Lower");
    notices.clear();
    {
        const OpenFileWritesRefused refused(std::filesystem::path(study().getDirectory()) / "ImpArea.dbf");
        ASSERT_TRUE(refused.active());
        reaches->IssueCommand("editDeleteRecord");
    }
    EXPECT_EQ(records(*study().mp_damageReachList), Names{"Lower"});
    ASSERT_FALSE(notices.texts().isEmpty());
    expectDeleteRefusedBy(notices.texts().back(), "CannotDelete", "Lower", "ImpArea.dbf");
    reaches->Close();
}

// A store the disk refuses, at each of its writes in turn (a full disk) and at its first under a
// file-size limit, in each record editor, for a changed record and a new one: one box says what
// the study holds (the record as it was, or none of that name) with the system's reason, the table
// holds what it held and the form what was typed, to store again. Each walk ends with the store
// made.
TEST_F(RecordEditorTest, AStoreTheDiskRefusesIsToldWithWhatTheStudyHoldsInEveryEditor)
{
    ASSERT_NO_FATAL_FAILURE(addStreamWithReach());
    Structure house;
    ASSERT_EQ(house.setName("House"), 0);
    house.setStreamIdRaw(study().mp_streamList->findIdByName("Main Creek"));
    house.setBankRaw(DamageReach::kLeftBank);
    ASSERT_EQ(house.setStation(5.0), 0);
    ASSERT_EQ(study().mp_structureList->appendRecord(house), 0);
    // A stream without reaches, shown first, for the stream editor to change.
    Stream alder;
    ASSERT_EQ(alder.setName("Alder Run"), 0);
    ASSERT_EQ(study().mp_streamList->append(alder), 0);
    Plan levee;
    ASSERT_EQ(levee.setName("Levee"), 0);
    ASSERT_EQ(study().mp_planList->append(levee), 0);
    // A year: a new plan is stored with the base module at it.
    Year year(2020);
    ASSERT_EQ(study().mp_yearList->append(year), 0);
    DamageCategory residential;
    ASSERT_EQ(residential.setName("Residential"), 0);
    ASSERT_EQ(residential.setPriceFactor(1.25), 0);
    ASSERT_EQ(study().mp_damageCategoryList->append(residential), 0);
    StructureModule future;
    ASSERT_EQ(future.setName("Future"), 0);
    StructureModuleData& moduleTable = *study().mp_structureModuleAssignedManager->getModuleData();
    ASSERT_EQ(moduleTable.addModule(future), 0);

    auto typeInto = [](const char* item, const char* text) {
        return [item, text](RecordEditorDialog& editor) { type(editor.FindItem<QLineEdit>(item), text); };
    };
    const struct Editor {
        const char* tag;
        QString kind;
        DbfFileZbDataManager* table;
        std::function<void(RecordEditorDialog&)> ready;  // the record shown for a change
        const char* shown;
        const char* renamed;
        std::function<void(RecordEditorDialog&)> change;  // a field beyond the name
        bool changeMarks;                                 // the change marks what was computed first
        const char* added;
        bool addMarks;  // the new record marks what was computed first
    } editors[] = {
        {"PlanDefinition", "plan", study().mp_planList.get(),
         [](RecordEditorDialog& e) { e.IssueCommand("editLast"); }, "Levee", "Levee Raised",
         [](RecordEditorDialog& e) { typeDescription(&e, "Raised by a foot"); }, false, "Dam", false},
        {"StudyStreams", "stream", study().mp_streamList.get(), [](RecordEditorDialog&) {}, "Alder Run",
         "Alder Run North", [](RecordEditorDialog& e) { typeDescription(&e, "The town's creek"); }, false,
         "Birch Run", false},
        {"DamageReach", "damage reach", study().mp_damageReachList.get(),
         [](RecordEditorDialog& e) { choose(dynamic_cast<DamageReachDialog&>(e).GetStreamList(), "Main Creek"); },
         // A new reach keeps the stations and bank of the one shown before; named first in the
         // stream's order, it takes the structure at Lower's station 5.
         "Lower", "Lower Town", typeInto("IndexLocation", "6"), true, "Annex", true},
        {"DamageCategory", "damage category", study().mp_damageCategoryList.get(), [](RecordEditorDialog&) {},
         "Residential", "Residential Homes", typeInto("PriceIndex", "1.5"), true, "Commercial", false},
        {"StructureModuleDefine", "structure module", &moduleTable,
         [](RecordEditorDialog& e) { e.IssueCommand("editLast"); }, "Future", "Future Homes",
         [](RecordEditorDialog& e) { typeDescription(&e, "Houses built after 2030"); }, false, "Town", false},
    };
    for (const Editor& e : editors) {
        // The change first: the new record then sorts after the renamed one.
        for (const bool added : {false, true}) {
            SCOPED_TRACE(std::string(e.tag) + (added ? ", a new record" : ", a changed record"));
            const QString typed = added ? e.added : e.renamed;
            auto* editor = open<RecordEditorDialog>(e.tag);
            ASSERT_NE(editor, nullptr);
            e.ready(*editor);
            if (added) {
                editor->IssueCommand("editInsertRecord");
            } else {
                ASSERT_EQ(editor->GetNameList()->currentText(), e.shown);
                e.change(*editor);
            }
            typeName(editor, typed);
            // The table's records but the blank new one, whose delete comes before the store (one
            // refused is deleted at the next try).
            auto stored = [&] {
                std::vector<std::string> names = records(*e.table);
                names.erase(std::remove(names.begin(), names.end(), "<NEW>"), names.end());
                return names;
            };
            const std::vector<std::string> held = stored();
            auto holdsTyped = [&] {
                const std::vector<std::string> names = stored();
                return std::find(names.begin(), names.end(), typed.toStdString()) != names.end();
            };
            // Stored (reason none) or told.
            auto check = [&](const char* reason) {
                if (!reason) {
                    EXPECT_EQ(notices.count(), 0) << notices.texts().join("\n").toStdString();
                    EXPECT_TRUE(holdsTyped());
                    return;
                }
                EXPECT_EQ(stored(), held);
                ASSERT_EQ(notices.count(), 1);
                const QString text = notices.texts()[0];
                const QString told = added ? messageText("RecordNotStored", {e.kind, typed, e.kind, "", ""})
                                                 .section(" of that name", 0, 0)
                                           : messageText("RecordChangeNotStored", {e.kind, e.shown, e.kind, "", ""})
                                                 .section(" as it was", 0, 0);
                EXPECT_TRUE(text.startsWith(told)) << text.toStdString();
                EXPECT_TRUE(text.contains(reason)) << text.toStdString();
                EXPECT_EQ(text.contains("marked out of date"), added ? e.addMarks : e.changeMarks)
                    << text.toStdString();
                EXPECT_EQ(editor->GetNameList()->currentText(), typed);
                EXPECT_EQ(editor->IsAddMode(), added ? 1 : 0);
            };
            notices.clear();
            {
                SCOPED_TRACE("no file may grow");
                const FileSizeLimit limit(0);
                ASSERT_TRUE(limit.active());
                editor->IssueCommand("Add");
            }
            check("File too large");
            const int writes = forEachRefusedWrite(
                [&] { notices.clear(); },
                [&] {
                    editor->IssueCommand("Add");
                    return 0;
                },
                [&](int n, int) {
                    SCOPED_TRACE("write " + std::to_string(n) + " refused");
                    check(holdsTyped() ? nullptr : "No space left on device");
                },
                100, ENOSPC);
            EXPECT_GT(writes, 0);
            editor->Close();
            delete editor;
        }
    }
}

} // namespace
