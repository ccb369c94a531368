// The structure inventory editor's form on the demo study: opening (the lists, the editing lock,
// add mode), the store of a new and of a shown structure with its checks, navigation, dropping
// changes, deleting, and the indicators of the data in memory.

#include "inventory_fixture.h"
#include "study_marks.h"

#include "ProgramState.h"
#include "StructureFilterDlg.h"

#include "StatusCodes.h"

#include "refused_writes.h"

using namespace testsupport;

namespace {

// Drives the structure inventory dialog through its own widgets and commands, then reads the study
// back with stored(), readStored() and structureCount(), so that what the form shows and what the
// study holds are checked apart from each other. The tests open their study and dialog themselves,
// in one step with openDemoEditor() or with openEditor() once a study is open. Questions the
// dialog asks take their answers from a queue in notices, which has to be filled before the
// command that asks; the same object records the notices that the tests count and read. Two tests
// repeat one store under forEachRefusedWrite(), giving it a preparing, a storing and a checking
// step.
class InventoryFormTest : public InventoryTest {};

TEST_F(InventoryFormTest, OpeningFillsTheListsCountsIntoTheLockAndStartsANewStructure)
{
    StructureInventoryDialog* w = openDemoEditor();
    ASSERT_NE(w, nullptr);
    // The count of open editors and the main window's fileOpen move together: 1 and disabled here,
    // 0 and enabled again after the close at the end.
    EXPECT_EQ(openChildCount, 1);
    EXPECT_FALSE(main->IsCommandEnabled("fileOpen"));
    EXPECT_EQ(w->GetCategoryList()->GetValueCount(), 3);
    EXPECT_EQ(w->GetCategoryList()->ValueAt(0).title, "Commercial");
    EXPECT_EQ(w->GetStreamList()->GetValueCount(), 1);
    EXPECT_EQ(w->GetModuleList()->ValueAt(0).title, "Base");
    // The parentheses round the QStringList keep the preprocessor from splitting the braced list
    // at its commas into further macro arguments.
    EXPECT_EQ(w->OccupancyTypesOf("Residential"), (QStringList{"Direct", "RES1", "RES2"}));
    EXPECT_EQ(w->OccupancyTypesOf("Public"), (QStringList{"Direct", "PUB1"}));
    EXPECT_TRUE(w->IsNewMode());
    EXPECT_EQ(w->FindItem<QAbstractButton>("Add")->text(), "Add");
    EXPECT_FALSE(w->IsCommandEnabled("Add"));
    EXPECT_TRUE(w->IsCommandEnabled("CancelCmd"));
    EXPECT_FALSE(w->IsCommandEnabled("editDeleteRecord"));
    EXPECT_EQ(w->FindItem<QLabel>("svalLabel")->text(), "Structure Value ($1,000):");
    EXPECT_EQ(w->FindItem<QLabel>("FFSLabel")->text(), "First Floor Stage Error (stdev in feet):");
    // The name list is filled when it is first wanted: 90 names, sorted by id.
    EXPECT_EQ(w->GetNameList()->GetValueCount(), 90);
    // Read after the name list on purpose: asking that list for its count is what fills it, and
    // until then the navigator has nothing to count.
    EXPECT_EQ(w->GetNavigator()->GetCount(), 90);
    EXPECT_EQ(w->GetNameList()->itemText(0), "B001");

    // Choosing a category offers its types, "Direct" first and chosen.
    choose(w->GetCategoryList(), "Residential");
    EXPECT_EQ(w->GetOccupancyTypeList()->GetValueCount(), 3);
    EXPECT_EQ(w->GetOccupancyTypeList()->SelectedIndex(), 0);
    EXPECT_EQ(w->GetOccupancyTypeList()->ValueAt(0).description, "uses direct damage function");
    // The button follows the occupancy type: enabled while "Direct" is chosen, disabled as soon as
    // a named type such as RES2 takes its place.
    EXPECT_TRUE(w->FindItem("DefineUncertainty")->isEnabled());
    choose(w->GetOccupancyTypeList(), "RES2");
    EXPECT_FALSE(w->FindItem("DefineUncertainty")->isEnabled());
    // Choosing from the lists is enough to mark the form as changed, and that is what makes the
    // close below ask.
    EXPECT_TRUE(w->IsModified());

    // Closing asks first; the other editors then preselect this window's category and stream.
    notices.queueAnswers({kit::kAnswerCancel});
    w->IssueCommand("fileClose");
    EXPECT_TRUE(w->IsOpen());
    notices.queueAnswers({kit::kAnswerOk});
    w->IssueCommand("fileClose");
    EXPECT_FALSE(w->IsOpen());
    EXPECT_EQ(openChildCount, 0);
    // The categories run Commercial, Public, Residential, so the Residential chosen above is index
    // 2, counted from 0.
    EXPECT_EQ(lastCategoryIndex, 2);
    EXPECT_TRUE(main->IsCommandEnabled("fileOpen"));
}

TEST_F(InventoryFormTest, AStoreIsCheckedOnTheWholeInventoryAndRefusedWithItsNotice)
{
    const QString lists = "You must select a Damage Category, Occupancy Type, Stream, and Module";
    // One attempt to store: fill enters the fields on a cleared form. The notice is matched with
    // startsWith(), so a case gives its opening words and not the full text. The stored name is
    // read in the accepted branch alone, which is why refused cases can leave it null.
    struct Case {
        const char* what;
        std::function<void(StructureInventoryDialog*)> fill;
        QString notice;  // empty: stored
        const char* stored;
    };
    const std::vector<Case> cases = {
        {"a stored name in other case", [](StructureInventoryDialog* w) { fillNew(w, "b001", "Residential", "RES1"); },
         "The name \"b001\" is already taken", nullptr},
        {"no name", [](StructureInventoryDialog* w) { fillNew(w, "", "Residential", "RES1"); }, "Enter a name for the structure.",
         nullptr},
        {"no category (so no occupancy type)",
         [](StructureInventoryDialog* w) {
             typeName(w, "N1");
             choose(w->GetStreamList(), "Bear Creek");
             choose(w->GetModuleList(), "Base");
         },
         lists, nullptr},
        {"no module",
         [](StructureInventoryDialog* w) {
             typeName(w, "N2");
             choose(w->GetCategoryList(), "Public");
             choose(w->GetStreamList(), "Bear Creek");
         },
         lists, nullptr},
        {"a new name", [](StructureInventoryDialog* w) { fillNew(w, "N3", "Commercial", "COM1"); }, "", "N3"},
        {"a name the filters hide: nothing passes them, yet the name is taken",
         [](StructureInventoryDialog* w) {
             // The pair Public/Direct matches no structure of the demo study, so the reloaded name
             // list is empty and the navigator counts 0. A name check made against that list would
             // let B002 through; the refusal shows that the check covers the whole inventory.
             StructureFilters filters;
             filters.pairs = std::vector<CategoryTypePair>{{"Public", "Direct"}};
             w->SetFilters(filters);
             w->LoadNameList();
             ASSERT_EQ(w->GetNavigator()->GetCount(), 0);
             fillNew(w, "B002", "Public", "PUB1");
         },
         "The name \"B002\" is already taken", nullptr},
    };
    StructureInventoryDialog* w = openDemoEditor();
    ASSERT_NE(w, nullptr);
    // Taken before the first case, to be compared with the record found after the last one.
    const Structure b002 = stored("B002");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one dialog, so each begins by lifting the filters of the case before,
        // going to a new structure and clearing the form. Notices and beeps are reset after these
        // steps, so that what is counted comes from the store alone.
        w->SetFilters({});
        w->IssueCommand("editInsertRecord");
        w->ClearForm(true);
        notices.clear();
        kit::resetBeepCount();
        // Counted anew for each case, because the accepted one raises the total from 90 to 91 for
        // those that follow.
        const int before = structureCount();
        c.fill(w);
        press(w, "Add");
        if (c.notice.isEmpty()) {
            EXPECT_EQ(notices.count(), 0) << lastNotice().toStdString();
            EXPECT_EQ(structureCount(), before + 1);
            // The category is written out here because N3 is the one case that is stored; a
            // further accepted case in another category would need its own expected value.
            EXPECT_EQ(stored(c.stored).getCategoryName(), "Commercial");
            EXPECT_FALSE(w->IsModified());
        } else {
            EXPECT_TRUE(lastNotice().startsWith(c.notice)) << lastNotice().toStdString();
            // A refusal beeps once, writes nothing and leaves the form marked as changed, so the
            // input can be corrected and stored again.
            EXPECT_EQ(kit::beepCount(), 1);
            EXPECT_EQ(structureCount(), before);
            EXPECT_TRUE(w->IsModified());
        }
    }
    // The structure the filters hid is as it was.
    const Structure after = stored("B002");
    // The same id and the same station together show that B002 was neither replaced by a new
    // record nor overwritten in place.
    EXPECT_EQ(after.getId(), b002.getId());
    EXPECT_EQ(after.getStation(), b002.getStation());
}

TEST_F(InventoryFormTest, NewStructuresStoreWhatTheFormHoldsAndKeepItsFieldsForTheNext)
{
    StructureInventoryDialog* w = openDemoEditor();
    ASSERT_NE(w, nullptr);
    // Asking for the count fills the name list, so the store below has to extend a list that is
    // already loaded. The next test takes the other path, with the list still stale.
    ASSERT_EQ(w->GetNameList()->GetValueCount(), 90);
    fillNew(w, "N1", "Residential", "RES2", "2345.25", "150");
    typeInto(item(w, "ContentValue"), "75.5");
    w->FindItem<QAbstractButton>("Right")->click();
    press(w, "Add");
    ASSERT_EQ(notices.count(), 0) << lastNotice().toStdString();
    const Structure n1 = stored("N1");
    EXPECT_EQ(n1.getStation(), 2345.25);
    // The Right button is stored as bank 1. The other value, which was not typed, comes back as
    // kUnset and not as 0.
    EXPECT_EQ(n1.getBank(), 1);
    EXPECT_EQ(n1.getValue(Structure::kStructureValue), 150.0);
    EXPECT_EQ(n1.getValue(Structure::kContentValue), 75.5);
    EXPECT_EQ(n1.getValue(Structure::kOtherValue), Structure::kUnset);
    // The names are asked of temporary copies, so n1 itself stays const. No reach is entered in
    // this test: "Lower" is worked out for the structure at station 2345.25.
    EXPECT_EQ(Structure(n1).getOccupancyTypeName(), "RES2");
    EXPECT_EQ(Structure(n1).getCalculatedReachName(), "Lower");
    // One more name in the list and the navigator; the form keeps its fields for a like structure.
    EXPECT_EQ(w->GetNavigator()->GetCount(), 91);
    // Index 90, counted from 0, is the 91st entry: the new name goes to the end of the list.
    EXPECT_EQ(w->GetNameList()->itemText(90), "N1");
    EXPECT_TRUE(w->IsNewMode());
    // The name is the one field that has to be emptied, since storing it a second time would be
    // refused as taken.
    EXPECT_TRUE(w->GetNameList()->currentText().isEmpty());
    EXPECT_EQ(w->GetOccupancyTypeList()->ValueAt(w->GetOccupancyTypeList()->SelectedIndex()).title, "RES2");
    EXPECT_EQ(item(w, "StructureValue")->text(), "150");

    // The second takes the same fields; emptied station and value store -901.
    typeName(w, "N2");
    // Two ways of emptying a field, clear() and typing an empty text, have to end in the same
    // unset value.
    item(w, "StationID")->clear();
    typeInto(item(w, "StructureValue"), "");
    press(w, "Add");
    ASSERT_EQ(notices.count(), 0) << lastNotice().toStdString();
    const Structure n2 = stored("N2");
    EXPECT_EQ(n2.getStation(), Structure::kUnset);
    EXPECT_EQ(n2.getValue(Structure::kStructureValue), Structure::kUnset);
    // Content value, bank and category were not entered again for N2, so they show what the form
    // carried over from N1.
    EXPECT_EQ(n2.getValue(Structure::kContentValue), 75.5);
    EXPECT_EQ(n2.getBank(), 1);
    EXPECT_EQ(n2.getCategoryId(), n1.getCategoryId());
}

TEST_F(InventoryFormTest, TheNavigatorCountsEveryStoreAlsoBeforeTheNameListIsFirstWanted)
{
    StructureInventoryDialog* w = openDemoEditor();
    ASSERT_NE(w, nullptr);
    // IsStale() is asked here and not GetValueCount(), which would fill the list and so remove the
    // very condition under test.
    ASSERT_TRUE(w->GetNameList()->IsStale());
    for (int n = 1; n <= 5; ++n) {
        fillNew(w, QString("N%1").arg(n), "Residential", "RES1");
        press(w, "Add");
        ASSERT_EQ(notices.count(), 0) << lastNotice().toStdString();
        EXPECT_EQ(w->GetNavigator()->GetCount(), 90 + n);
    }
    // 90 demo structures and 5 new ones make 95. The position in front of the total is left open
    // until editLast shows a structure.
    EXPECT_TRUE(w->GetNavigator()->PositionText().endsWith(" of 95"))
        << w->GetNavigator()->PositionText().toStdString();
    w->IssueCommand("editLast");
    EXPECT_EQ(w->GetNavigator()->PositionText(), "95 of 95");
    EXPECT_EQ(w->GetNameList()->currentText(), "N5");
}

TEST_F(InventoryFormTest, AShownStructureIsStoredUnderItsOwnNameAndNotUnderAnothers)
{
    StructureInventoryDialog* w = openDemoEditor();
    ASSERT_NE(w, nullptr);
    show(w, "B003");
    EXPECT_FALSE(w->IsNewMode());
    EXPECT_FALSE(w->IsModified());
    EXPECT_EQ(w->FindItem<QAbstractButton>("Add")->text(), "Update");
    // Positions count from 1, so the third structure stands at 3.
    EXPECT_EQ(w->GetNavigator()->GetPosition(), 3);
    // Values loaded from the study are shown with fixed decimals, four for the station and three
    // for the value, while typed text stays as it was typed. The text in a field therefore tells
    // whether it was loaded or entered.
    EXPECT_EQ(item(w, "StationID")->text(), "312.5000");
    EXPECT_EQ(item(w, "StructureValue")->text(), "115.000");
    EXPECT_TRUE(w->FindItem<QAbstractButton>("Left")->isChecked());
    EXPECT_TRUE(w->FindItem<QAbstractButton>("StructureStagesCheck")->isChecked());
    EXPECT_TRUE(w->FindItem<QAbstractButton>("OptionalCheck")->isChecked());  // its address
    // The id tells an update in place from a delete and insert: it has to survive both the changed
    // station and the new name below.
    const int id = stored("B003").getId();

    typeInto(item(w, "StationID"), "333");
    EXPECT_TRUE(w->IsModified());
    press(w, "Add");
    EXPECT_EQ(notices.count(), 0) << lastNotice().toStdString();
    EXPECT_EQ(stored("B003").getStation(), 333.0);
    EXPECT_EQ(stored("B003").getId(), id);
    EXPECT_FALSE(w->IsModified());

    // Case does not count in the comparison, so "b004" meets B004. The store just before went
    // through under B003, which shows that a structure's own name is not held against it.
    typeName(w, "b004");
    press(w, "Add");
    EXPECT_TRUE(lastNotice().startsWith("The name \"b004\" is already taken")) << lastNotice().toStdString();
    EXPECT_EQ(stored("B003").getId(), id);
    // 437.5 is B004's own station; a store that went to the wrong record would have put 333 there.
    EXPECT_EQ(stored("B004").getStation(), 437.5);

    // Renamed to a free name, it keeps its record.
    notices.clear();
    typeName(w, "B003 renamed");
    press(w, "Add");
    EXPECT_EQ(notices.count(), 0) << lastNotice().toStdString();
    EXPECT_EQ(stored("B003 renamed").getId(), id);
    // readStored() reports a missing record through its result, so it suits a check for absence;
    // the structure passed in merely receives the data.
    Structure gone;
    EXPECT_FALSE(readStored("B003", gone));
}

TEST_F(InventoryFormTest, AnUpdateOfAStructureNoLongerStoredKeepsTheFormAndSaysWhy)
{
    StructureInventoryDialog* w = openDemoEditor();
    ASSERT_NE(w, nullptr);
    show(w, "B005");
    // Another window deletes it meanwhile.
    StructureList& list = *getStudy()->mp_structureList;
    // seekName() selects the record that deleteCurrent() then removes, so the order matters; 0 is
    // success for both. The deletion goes to the study's list directly, past the dialog, which
    // goes on showing B005.
    ASSERT_EQ(list.seekName("B005"), 0);
    ASSERT_EQ(list.deleteCurrent(), 0);
    typeInto(item(w, "StationID"), "600");
    press(w, "Add");
    EXPECT_TRUE(lastNotice().startsWith("The structure \"B005\" was not stored")) << lastNotice().toStdString();
    // The reason is taken from statusCodeText() and not spelled out, so a reworded status text
    // does not break the test.
    EXPECT_TRUE(lastNotice().endsWith(QString::fromUtf8(statusCodeText(kStatusNotFound).data())))
        << lastNotice().toStdString();
    EXPECT_TRUE(w->IsModified());
    Structure none;
    // The update must not bring the deleted structure back as a new record.
    EXPECT_FALSE(readStored("B005", none));
}

// Whichever write of a new structure's store the disk refuses (a mark of what it counts in, the
// structure's record), the user is told it was not stored, nothing of it is in the study, and the
// form keeps what was typed for another try.
TEST_F(InventoryFormTest, ANewStructureWhoseStoreTheDiskRefusesIsToldAsNotStored)
{
    StructureInventoryDialog* w = openDemoEditor();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->GetNameList()->GetValueCount(), 90);
    fillNew(w, "N1", "Residential", "RES2", "2345.25", "150");
    // Refusals are sorted by the wording of their notice: one that mentions "marked out of date"
    // counts as a mark, any other as a plain write.
    int refusedMarks = 0;
    int refusedWrites = 0;
    // The check receives n, the number of the write refused in that round; n is 0 for the round in
    // which nothing is refused and the store has to succeed. All rounds share one dialog and one
    // study. Once N1 is stored a further round would find its name taken, so the successful round
    // has to be the closing one.
    const int writes = forEachRefusedWrite(
        [&] {
            notices.clear();
            typeName(w, "N1");
        },
        [&] {
            press(w, "Add");
            // Pressing the button yields no status to pass on, so a constant is returned and the
            // check leaves its second argument unnamed. The outcome is judged from the notices and
            // the study.
            return 0;
        },
        [&](int n, int) {
            Structure none;
            if (n == 0) {
                EXPECT_EQ(notices.count(), 0) << lastNotice().toStdString();
                EXPECT_TRUE(readStored("N1", none));
                EXPECT_EQ(w->GetNavigator()->GetCount(), 91);
                return;
            }
            // A failed ASSERT inside a lambda leaves just that lambda, so the remaining rounds
            // still run; the write number in the message tells which round failed.
            ASSERT_EQ(notices.count(), 1) << "write " << n;
            const QString told = lastNotice();
            EXPECT_TRUE(told.startsWith("The structure \"N1\" was not stored")) << n << ": " << told.toStdString();
            (told.contains("marked out of date") ? refusedMarks : refusedWrites) += 1;
            EXPECT_FALSE(readStored("N1", none)) << "write " << n;
            // The study has to be back at 90 after each refusal, otherwise the next round would
            // not start from the same state.
            EXPECT_EQ(structureCount(), 90) << "write " << n;
            EXPECT_EQ(w->GetNavigator()->GetCount(), 90) << "write " << n;
            EXPECT_EQ(item(w, "StructureValue")->text(), "150") << "write " << n;
        },
        200);
    // If no write had been refused, the checks on a refusal would have been skipped and the test
    // would pass without testing them.
    EXPECT_GT(writes, 0);
    EXPECT_GT(refusedWrites, 0);
}

// A stored structure's store refused at each of its writes, each on a fresh copy of the computed
// study: the notice says it was not stored and that nothing of it was written, gives the refused
// table, and says that the functions and results it counts in were marked out of date exactly when
// the study's marks changed; the structure stays as it was stored.
TEST_F(InventoryFormTest, ARefusedStoreOfAStructureTellsTheMarksItWrote)
{
    // Declared outside the lambdas because the preparing step replaces the dialog in each round,
    // while the storing and checking steps use it.
    StructureInventoryDialog* w = nullptr;
    StudyMarks before;
    int round = 0;
    QString firstRefusal;
    QString lastRefusal;
    StudyMarks lastRefusedMarks;
    StudyMarks storedMarks;
    int toldMarked = 0;
    const int writes = forEachRefusedWrite(
        [&] {
            // There is no dialog yet in the first round. In later rounds it has to be closed
            // before the study it works on.
            if (w) {
                w->CanClose(0);
                w->Close();
            }
            closeStudy();
            // Rounds get the names Refused1, Refused2 and so on. A refused store can leave marks
            // behind, and on a shared study those would already be there for the next round and
            // hide what it wrote.
            const std::string name = "Refused" + std::to_string(++round);
            openDemo(DemoStudies::Computed, name);
            w = openEditor();
            ASSERT_NE(w, nullptr);
            show(w, "B003");
            typeInto(item(w, "StructureValue"), "222");
            // The marks are taken after the typing and right before the store, so any difference
            // found later comes from the store.
            before = studyMarks();
            // The start has to be free of out-of-date functions, or marks set by the store could
            // go unnoticed as no change.
            ASSERT_EQ(before.outOfDateFunctions, 0) << "a computed study";
            notices.clear();
        },
        [&] {
            press(w, "Add");
            return 0;
        },
        [&](int n, int) {
            const StudyMarks after = studyMarks();
            if (n == 0) {
                EXPECT_EQ(notices.count(), 0) << lastNotice().toStdString();
                EXPECT_EQ(stored("B003").getValue(Structure::kStructureValue), 222.0);
                storedMarks = after;
                return;
            }
            ASSERT_EQ(notices.count(), 1) << "write " << n;
            const QString told = lastNotice();
            EXPECT_TRUE(told.startsWith("The structure \"B003\" was not stored")) << n << ": " << told.toStdString();
            EXPECT_FALSE(told.contains("keeps what it held before")) << n << ": " << told.toStdString();
            EXPECT_TRUE(told.contains(".dbf could not be written: ")) << n << ": " << told.toStdString();
            // Compares the study's marks from before and after the store. The next check works
            // both ways: a notice that tells of marks when none changed fails, and so does one
            // that keeps silent about marks that were written.
            const bool marked = !(after == before);
            EXPECT_EQ(told.contains("were marked out of date"), marked) << n << ": " << told.toStdString();
            toldMarked += marked ? 1 : 0;
            // 115 is the value B003 had when shown; the typed 222 must not have reached the
            // record.
            EXPECT_EQ(stored("B003").getValue(Structure::kStructureValue), 115.0) << "write " << n;
            EXPECT_TRUE(w->IsModified()) << "write " << n;
            // The first notice is kept once and the last is overwritten in each refused round, so
            // after the loop they belong to the first and the final write of the store.
            if (firstRefusal.isEmpty()) firstRefusal = told;
            lastRefusal = told;
            lastRefusedMarks = after;
        },
        200);
    // At least two writes are needed, because the checks below expect the first and the last
    // refusal to name different tables.
    ASSERT_GT(writes, 1);
    EXPECT_GT(toldMarked, 0);
    // The first write is a mark, a result's before its function's; the marks after it go on.
    EXPECT_TRUE(firstRefusal.contains("EadData.dbf could not be written: ")) << firstRefusal.toStdString();
    // The last is the structure's own: every mark of the store stays, and is told.
    EXPECT_TRUE(lastRefusal.contains("STRUCT.dbf could not be written: ")) << lastRefusal.toStdString();
    EXPECT_TRUE(lastRefusal.contains("nothing of it was written. The stage-damage functions and results it counts in "
                                     "were marked out of date"))
        << lastRefusal.toStdString();
    // Makes sure the successful store did set marks, so that the comparison after it is not
    // between two unmarked studies.
    EXPECT_GT(storedMarks.outOfDateFunctions, 0);
    // The structure's record is written after all the marks. A store refused at that last write
    // therefore leaves the same marks as one that succeeds.
    EXPECT_EQ(lastRefusedMarks, storedMarks);
}

TEST_F(InventoryFormTest, NavigationAsksBeforeChangesAreLostAndDroppingChangesShowsTheStoredStructure)
{
    StructureInventoryDialog* w = openDemoEditor();
    ASSERT_NE(w, nullptr);
    w->IssueCommand("editFirst");
    EXPECT_EQ(w->GetNameList()->currentText(), "B001");
    w->IssueCommand("editNext");
    EXPECT_EQ(w->GetNameList()->currentText(), "B002");
    w->IssueCommand("editLast");
    EXPECT_EQ(w->GetNameList()->currentText(), "B090");
    w->IssueCommand("editNext");
    EXPECT_EQ(w->GetNameList()->currentText(), "B090");
    w->IssueCommand("editPrevious");
    EXPECT_EQ(w->GetNameList()->currentText(), "B089");
    // Moves away from an unchanged structure ask nothing, and a move past the last one stays there
    // silently.
    EXPECT_EQ(notices.count(), 0);

    typeInto(item(w, "StationID"), "1");
    // Kept changes: nothing moves (the question is asked once).
    notices.queueAnswers({kit::kAnswerCancel});
    w->IssueCommand("editFirst");
    EXPECT_EQ(notices.count(), 1);
    EXPECT_EQ(w->GetNameList()->currentText(), "B089");
    EXPECT_EQ(item(w, "StationID")->text(), "1");
    // Dropped changes: the question comes twice, as the navigation hands on to the choice.
    notices.clear();
    notices.queueAnswers({kit::kAnswerOk, kit::kAnswerOk});
    w->IssueCommand("editFirst");
    EXPECT_EQ(notices.count(), 2);
    EXPECT_EQ(w->GetNameList()->currentText(), "B001");
    EXPECT_FALSE(w->IsModified());

    typeInto(item(w, "StructureValue"), "999");
    // CancelCmd asks as well, and OK drops the changes. The stored record is then loaded again,
    // which is why the field reads "150.000" with its decimals, and the form stays on B001 and
    // does not turn to a new structure.
    notices.queueAnswers({kit::kAnswerOk});
    press(w, "CancelCmd");
    EXPECT_EQ(item(w, "StructureValue")->text(), "150.000");
    EXPECT_FALSE(w->IsModified());
    EXPECT_FALSE(w->IsNewMode());
    EXPECT_EQ(stored("B001").getValue(Structure::kStructureValue), 150.0);
}

TEST_F(InventoryFormTest, TheFirstMoveAfterOpeningStartsFromNoStructureShown)
{
    // The form opens empty at "0 of 0": Next and Previous show the first structure, not the one
    // after it.
    const struct {
        // The command to give, and the name and position text expected after it; editLast, for
        // example, has to go from "0 of 0" to B090 at "90 of 90".
        const char* command;
        const char* shown;
        const char* position;
    } cases[] = {
        {"editNext", "B001", "1 of 90"},
        {"editPrevious", "B001", "1 of 90"},
        {"editFirst", "B001", "1 of 90"},
        {"editLast", "B090", "90 of 90"},
    };
    openDemoInventory();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // The study is opened once, but each command gets a new dialog, since "0 of 0" holds just
        // until the first move.
        StructureInventoryDialog* w = openEditor();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->GetNavigator()->PositionText(), "0 of 0");
        w->IssueCommand(c.command);
        EXPECT_EQ(w->GetNameList()->currentText(), c.shown);
        EXPECT_EQ(w->GetNavigator()->PositionText(), c.position);
        EXPECT_FALSE(w->IsNewMode());
        // No answer is queued: the structure shown is unchanged, so the close goes through without
        // a question.
        w->IssueCommand("fileClose");
        ASSERT_FALSE(w->IsOpen());
    }
}

TEST_F(InventoryFormTest, DeletingShowsTheStructureBeforeAndTheLastDeletionLeavesAnEmptyForm)
{
    // The study is built from tab-separated tables, each a line of column names followed by its
    // rows. The structure rows refer by name to the stream and occupancy type above them. Two
    // structures are the fewest that allow one deletion with a structure before it and one with
    // none left.
    const fs::path study = makeStudyFrom("Two", std::string(kPlansAndYears) + kOneCategory +
                                                    "Strm_Nme\tStrm_Desc\nMill Run\tA stream\n"
                                                    "Occ_Name\tOcc_Description\tCat_Name\tParameter\tStart_Data\n"
                                                    "R1\tHouse\tResidential\tStage\t0\t1\nR1\t\t\tS\t0\t50\n"
                                                    "Struc_Name\tCat_Name\tStream_Name\tOcc_Name\tStation\tStruc_Val\t1F_Stage\n"
                                                    "S1\tResidential\tMill Run\tR1\t10\t100\t5\n"
                                                    "S2\tResidential\tMill Run\tR1\t20\t100\t5\n");
    m_study = study;
    openStudy(study);
    StructureInventoryDialog* w = openEditor();
    ASSERT_NE(w, nullptr);
    show(w, "S2");
    EXPECT_TRUE(w->IsCommandEnabled("editDeleteRecord"));
    // A cancelled question must leave both structures in place; the recorded notice also shows
    // that the question names the structure.
    notices.queueAnswers({kit::kAnswerCancel});
    w->IssueCommand("editDeleteRecord");
    EXPECT_EQ(structureCount(), 2);
    EXPECT_EQ(notices.records().back().title, "Delete");
    EXPECT_EQ(notices.records().back().text, "Delete the structure \"S2\"?");

    notices.queueAnswers({kit::kAnswerOk});
    // With S2 gone the form moves to S1, the structure before it, and stays in update mode.
    w->IssueCommand("editDeleteRecord");
    EXPECT_EQ(structureCount(), 1);
    EXPECT_EQ(w->GetNavigator()->GetCount(), 1);
    EXPECT_EQ(w->GetNameList()->currentText(), "S1");
    EXPECT_FALSE(w->IsNewMode());

    notices.queueAnswers({kit::kAnswerOk});
    // S1 has nothing before it, so the form falls back to an empty new structure, where there is
    // nothing to delete.
    w->IssueCommand("editDeleteRecord");
    EXPECT_EQ(structureCount(), 0);
    EXPECT_EQ(w->GetNavigator()->GetCount(), 0);
    EXPECT_TRUE(w->IsNewMode());
    EXPECT_TRUE(w->GetNameList()->currentText().isEmpty());
    EXPECT_FALSE(w->IsCommandEnabled("editDeleteRecord"));
}

TEST_F(InventoryFormTest, TheIndicatorsShowTheDataInMemory)
{
    StructureInventoryDialog* w = openDemoEditor();
    ASSERT_NE(w, nullptr);
    auto on = [w](const char* toggle) { return w->FindItem<QAbstractButton>(toggle)->isChecked(); };
    w->IssueCommand("editInsertRecord");
    EXPECT_FALSE(on("OptionalCheck"));
    EXPECT_FALSE(on("StructureStagesCheck"));
    // Each case changes the structure in memory and gives the expected state of the two
    // indicators. The optional one needs real content: a count of 1 or a street of blanks leaves
    // it off, a count of 2 turns it on.
    struct Case {
        const char* what;
        std::function<void(Structure&)> change;
        bool optional;
        bool stages;
    };
    const std::vector<Case> cases = {
        {"nothing", [](Structure&) {}, false, false},
        {"one structure", [](Structure& s) { s.numberOfStructures = 1; }, false, false},
        {"two structures", [](Structure& s) { s.numberOfStructures = 2; }, true, false},
        {"a zone", [](Structure& s) { s.zone = 3; }, true, false},
        {"a street of blanks", [](Structure& s) { EXPECT_EQ(s.setStreet("   "), 0); }, false, false},
        {"notes", [](Structure& s) { s.setMetaData("wet basement"); }, true, false},
        {"a first floor, flag set", [](Structure& s) {
             // The flag decides whether a first floor stage counts: the same 101 without it, in
             // the next case, leaves the indicator off. A foundation height of 2 counts with the
             // flag clear.
             s.setFirstFloorFlag(1);
             EXPECT_EQ(s.setElevation(Structure::kFirstFloor, 101), 0);
         }, false, true},
        {"a first floor, flag clear", [](Structure& s) { EXPECT_EQ(s.setElevation(Structure::kFirstFloor, 101), 0); }, false, false},
        {"a foundation, flag clear", [](Structure& s) { EXPECT_EQ(s.setElevation(Structure::kFoundationHeight, 2), 0); }, false, true},
        {"a zero-damage depth", [](Structure& s) {
             s.setFirstFloorFlag(1);
             EXPECT_EQ(s.setElevation(Structure::kZeroDamageDepth, -1), 0);
         }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A reference to the dialog's own structure, not a copy. Assigning a default Structure
        // first removes what the case before had set. The change bypasses the widgets, so the
        // indicators are out of step until the keystroke below.
        Structure& s = w->CurrentStructure();
        s = Structure();
        c.change(s);
        // A keystroke refreshes every indicator.
        QTest::keyClicks(item(w, "StationID"), "1");
        EXPECT_EQ(on("OptionalCheck"), c.optional);
        EXPECT_EQ(on("StructureStagesCheck"), c.stages);
    }
    // A click on an indicator only shows the data again.
    w->FindItem<QAbstractButton>("OptionalCheck")->click();
    // The last case left this indicator off. A click on a checkable button would turn it on, so
    // finding it off shows that the dialog set it back from the data.
    EXPECT_TRUE(on("OptionalCheck") == false);
}

TEST_F(InventoryFormTest, EachHandlerWritesItsTraceLines)
{
    // The path is kept because the trace file is read from the study's own directory.
    const fs::path study = openDemoInventory();
    StructureInventoryDialog* w = openEditor();
    ASSERT_NE(w, nullptr);
    // A single key is enough to bring on one complete SetModified() block.
    QTest::keyClicks(item(w, "StationID"), "7");
    std::ifstream in(study / "Zeb_Trace.txt");
    // Read as one string, since the expected texts span several lines. The dialog is still open
    // here, so its lines have to be in the file by now and not just after the close.
    const std::string trace{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Three texts are looked for; the neighbouring literals of the last one are joined by the
    // compiler. Each has to appear unbroken, in this exact order of lines, but other lines may
    // stand before, between and after the three.
    for (const char* line :
         {"Entering StructureInventoryDialog::Open()\nClear the form\nEntering StructureInventoryDialog::ClearForm()\n",
          "Leaving StructureInventoryDialog::ClearForm\nForm cleared\n",
          "Entering StructureInventoryDialog::SetModified()\nForm view\nyesNo is true\nDispatch commands tags to NULL\n"
          "DepthDollarContentCheck\nDepthDollarOtherCheck\nStructureStagesCheck\nOptionalCheck\n"
          "end Dispatch commands tags to NULL\nLeaving StructureInventoryDialog::SetModified()\n"})
        EXPECT_NE(trace.find(line), std::string::npos) << line;
}

} // namespace
