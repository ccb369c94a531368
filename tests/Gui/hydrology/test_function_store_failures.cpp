// The function editors' stores on the computed demo study with the disk refusing a write: each
// write of the store refused in turn, and each refused together with every write after it. Three
// stores in every editor (profiles, frequency, stage-discharge, levee and stage-damage functions):
// "This Use Only" under a new name at a key whose function other keys share (the new function,
// then the key's lookup record, then the old function's count), a store at a key with no
// assignment (the new function, then a new lookup record), and a changed function only its key
// uses (written over its own record). A store the window tells as stored leaves the functions and
// lookup records of a complete store, the old function at most counted once more; one it tells as
// not stored ("Error Saving Record", the form changed and Store enabled) leaves them as they were,
// with at most the new function, named by no lookup record, when its deletion was refused too. A
// store told as not stored is stored by the same Store once the disk takes writes again. Take Over
// then Store assigns the function taken over before it releases the key's own: refused before the
// key's lookup record is written, the key keeps its function and the copy stays pending. Take Over,
// a changed form, then Store: refused before the take-over's commit, "Error Saving Record" with the
// copy pending; refused after it (the changes' store refused, the All Uses question cancelled, the
// rename declined), the notice that the key now uses the function taken over and the changes were
// not stored, the form keeping them for the next Store. Remove the Assignment with each of its
// writes refused: told while the assignment is still there, silent only when it is gone.

#include "computed_study_fixture.h"
#include "setup_window_fixture.h"
#include "function_editor_support.h"
#include "function_tables.h"
#include "killed_at_write.h"
#include "refused_writes.h"

#include "FunctionCopyConfirm.h"
#include "FunctionEditorDialog.h"
#include "Messages.h"

#include "Comboboxes.h"
#include "Table.h"
#include "TableViews.h"
#include "TextItem.h"

#include "AggDamgFuncAssignManager.h"
#include "FreqFuncAssignManager.h"
#include "LeveeAssignManager.h"
#include "OpenStudy.h"
#include "RatingCurveAssignManager.h"
#include "Study.h"
#include "TextUtil.h"
#include "WspAssignManager.h"

#include <QMessageBox>
#include <QPointer>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace testsupport;

namespace {

using Level = FunctionEditorDialog;

// An editor of the demo study and the key its stores go to: a function there is shared by
// other keys.
struct EditorCase {
    const char* label;
    const char* command;
    const char* tag;
    const char* plan;
    const char* year;
    const char* reach;     // none: a profile set, assigned at the stream
    const char* category;  // none: a kind without categories
    std::function<DbfFileZbAssignedManager&(Study&)> manager;
    std::function<int(Study&)> unassign;  // removes the key's assignment through the model
    // Shares the key's function (of the name) with another key through the model, for a kind
    // whose functions the demo does not share; none: the demo shares them.
    std::function<int(Study&, const std::string&)> share = {};
};

const std::vector<EditorCase>& editorCases()
{
    static const std::vector<EditorCase> cases{
        {"profile set", "hydrologicWSP", "WaterSurfaceProfiles", "Without", "2025", nullptr, nullptr,
         [](Study& s) -> DbfFileZbAssignedManager& { return *s.mp_theWspAssignedManager; },
         [](Study& s) { return s.mp_theWspAssignedManager->unassignByNames("Without", "2025", "Bear Creek", ""); }},
        {"frequency function", "FreqFuncCmd", "FreqFunc", "Without", "2025", "Lower", nullptr,
         [](Study& s) -> DbfFileZbAssignedManager& { return *s.mp_theFreqFuncAssignedManager; },
         [](Study& s) {
             return s.mp_theFreqFuncAssignedManager->unassignByNames("Without", "2025", "Bear Creek", "Lower");
         }},
        {"stage-discharge function", "StageDischargeDefineCmd", "StageDischargeDefine", "Without", "2025", "Lower",
         nullptr, [](Study& s) -> DbfFileZbAssignedManager& { return *s.mp_theRatingCurveAssignedManager; },
         [](Study& s) {
             return s.mp_theRatingCurveAssignedManager->unassignByNames("Without", "2025", "Bear Creek", "Lower");
         }},
        {"levee", "hydrologicLevee", "LeveeFeatures", "Levee", "2025", "Lower", nullptr,
         [](Study& s) -> DbfFileZbAssignedManager& { return *s.mp_theLeveeAssignedManager; },
         [](Study& s) {
             return s.mp_theLeveeAssignedManager->unassignByNames("Levee", "2025", "Bear Creek", "Lower");
         }},
        {"stage-damage function", "DefineStageDamageCmd", "StageDamageDefine", "Without", "2025", "Lower",
         "Residential", [](Study& s) -> DbfFileZbAssignedManager& { return *s.mp_theAggDamageAssignedManager; },
         [](Study& s) {
             return s.mp_theAggDamageAssignedManager->unassignByNames("Without", "2025", "Bear Creek", "Lower",
                                                                       "Residential");
         },
         // Each key has a computed function of its own: the Levee plan's takes the Without plan's.
         [](Study& s, const std::string& name) {
             AggDamgFuncAssignManager& m = *s.mp_theAggDamageAssignedManager;
             if (const int rc = m.unassignByNames("Levee", "2025", "Bear Creek", "Lower", "Residential")) return rc;
             return m.assignByNames(name, "Levee", "2025", "Bear Creek", "Lower", "Residential");
         }},
    };
    return cases;
}

enum class StoreCase {
    ThisUseOnly,   // "This Use Only" under a new name at the shared key
    NotAssigned,   // the key's assignment removed while the editor shows it, stored under a new name
    OneUse,        // a function only the key uses, changed
};

const char* const kNewName = "Own function";
const char* const kErrorSaving = "Error Saving Record";

// What a store left: what the window told, what it shows, and the kind's tables.
struct StoreLeft {
    bool toldNotStored = false;  // "Error Saving Record"
    QStringList notices;
    int state = -1;
    bool modified = false;
    bool storeEnabled = false;
    KindTables tables;
};

class FunctionStoreFailures : public ComputedStudyTest {
protected:
    // A fresh copy of the computed demo opened, the editor on the key, set up for the store and its
    // form changed; before holds the kind's tables then.
    void prepare(const EditorCase& editor, StoreCase store)
    {
        openOnKey(editor);
        ASSERT_NE(m_editor, nullptr);
        if (editor.share) {
            ASSERT_EQ(editor.share(study(), trimmedTrailingBlanks(m_editor->GetNameItem()->text().toStdString())), 0);
            m_editor->ReloadSelection();
        }
        if (store == StoreCase::OneUse) {
            // A function of its own at the key first, stored as a user stores one.
            type(m_editor->GetDescriptionItem(), "made own");
            storeThisUseOnly();
            ASSERT_EQ(m_editor->GetFormState(), Level::kShown) << notices.texts().join("\n").toStdString();
            ASSERT_EQ(m_editor->GetNameItem()->text(), kNewName);
        }
        const KindTables shown = tables(editor);
        const std::string old = trimmedTrailingBlanks(m_editor->GetNameItem()->text().toStdString());
        oldName = old;
        if (store == StoreCase::OneUse) {
            ASSERT_EQ(shown.lookupsNaming(old), 1);
        } else {
            ASSERT_GE(shown.lookupsNaming(old), 2) << old << " is not shared";
        }
        if (store == StoreCase::NotAssigned) {
            ASSERT_EQ(editor.unassign(study()), 0);
        }
        type(m_editor->GetDescriptionItem(), "changed for this key");
        if (m_nameTyped && store != StoreCase::OneUse) type(m_editor->GetNameItem(), kNewName);
        notices.clear();
        before = tables(editor);
        beforeWhole = readKindRecords(editor.manager(study()));
    }

    // A fresh copy of the computed demo opened, the editor showing the function at the key.
    void openOnKey(const EditorCase& editor)
    {
        if (m_editor) {
            m_editor->CanClose(0);
            m_editor->Close();
            settle();
        }
        m_editor = nullptr;
        static_cast<void>(programStudy().close());
        const fs::path folder = studies.path() / "BearCreek";
        fs::remove_all(folder);
        fs::remove(folder.string() + ".sty");
        copyStudy(DemoStudies::at(DemoStudies::Computed), folder);
        openStudy(folder);
        auto* opened = openFromMain<FunctionEditorDialog>(editor.command, editor.tag);
        ASSERT_NE(opened, nullptr);
        m_editor = opened;
        chooseKey(editor);
        ASSERT_EQ(m_editor->GetFormState(), Level::kShown) << "no function at the key";
    }

    // The editor on the key, its assignment removed (without keepOwn) or kept, and the copy
    // chooser's first function other than the key's own taken over (its name in takenName, the
    // key's own in oldName); before and beforeWhole hold the tables.
    void prepareTakeOver(const EditorCase& editor, bool keepOwn = false)
    {
        openOnKey(editor);
        ASSERT_NE(m_editor, nullptr);
        oldName.clear();
        if (keepOwn) {
            oldName = trimmedTrailingBlanks(m_editor->GetNameItem()->text().toStdString());
        } else {
            ASSERT_EQ(editor.unassign(study()), 0);
            m_editor->ReloadSelection();
            ASSERT_TRUE(m_editor->GetNameItem()->text().isEmpty());
        }
        takenName.clear();
        whenModalOf<FunctionCopyConfirm>([this](FunctionCopyConfirm* chooser) {
            ASSERT_NE(chooser, nullptr);
            Table* table = chooser->GetTable();
            for (int row = 0; row < table->GetRowCount() && takenName.empty(); ++row) {
                const std::string name = trimmedTrailingBlanks(table->GetCellText(row, 0).toStdString());
                if (name == oldName) continue;
                table->GetCellView()->selectRow(row);
                takenName = name;
                chooser->Answer(kit::kAnswerOk);
            }
            if (chooser->IsOpen()) chooser->Answer(kit::kAnswerCancel);
        });
        m_editor->IssueCommand(m_editor->Words().copyCommand);
        settle();
        ASSERT_FALSE(takenName.empty()) << "nothing to take over";
        ASSERT_EQ(m_editor->IsCopyPending(), 1);
        notices.clear();
        before = tables(editor);
        beforeWhole = readKindRecords(editor.manager(study()));
    }

    void chooseKey(const EditorCase& editor)
    {
        m_editor->GetList(Level::kPlanLevel)->SelectValueByText(editor.plan);
        m_editor->GetList(Level::kYearLevel)->SelectValueByText(editor.year);
        m_editor->GetList(Level::kStreamLevel)->SelectValueByText("Bear Creek");
        if (editor.reach) m_editor->GetList(Level::kReachLevel)->SelectValueByText(editor.reach);
        if (editor.category) m_editor->GetList(Level::kCategoryLevel)->SelectValueByText(editor.category);
    }

    // Store, answered as the store asks: "This Use Only" on the question of a shared function,
    // the new name when the name is refused.
    void storeThisUseOnly()
    {
        notices.queueAnswers({"ThisUseOnly"});
        answerRename(kNewName);
        m_editor->IssueCommand(m_editor->Words().storeCommand);
        settle();
    }
    void storeAs(StoreCase store)
    {
        if (m_nameTyped) {
            // The new name typed beforehand: no rename confirm, and no event is handled (a child
            // of the test paints nothing).
            if (store == StoreCase::ThisUseOnly) notices.queueAnswers({"ThisUseOnly"});
            m_editor->IssueCommand(m_editor->Words().storeCommand);
            return;
        }
        if (store == StoreCase::OneUse) {
            m_editor->IssueCommand(m_editor->Words().storeCommand);
            return;
        }
        if (store == StoreCase::NotAssigned) {
            answerRename(kNewName);
            m_editor->IssueCommand(m_editor->Words().storeCommand);
            settle();
            return;
        }
        storeThisUseOnly();
    }

    StoreLeft left(const EditorCase& editor)
    {
        StoreLeft what;
        what.notices = notices.texts();
        what.toldNotStored = what.notices.contains(kErrorSaving);
        what.state = m_editor->GetFormState();
        what.modified = m_editor->IsModified() != 0;
        what.storeEnabled = m_editor->IsCommandEnabled(m_editor->Words().storeCommand);
        what.tables = tables(editor);
        return what;
    }

    KindTables tables(const EditorCase& editor) { return readKindTables(editor.manager(study())); }
    // The kind's tables as a program opening the study finds them (read from a copy of its folder,
    // opened anew), each count checked against the lookup records that name its function.
    KindTables tablesOnDisk(const EditorCase& editor)
    {
        const fs::path folder = studies.path() / "BearCreek";
        const fs::path copy = studies.path() / "Killed";
        fs::remove_all(copy);
        fs::remove(copy.string() + ".sty");
        copyStudy(folder, copy);
        Study* program = getStudy();
        KindTables found;
        {
            Study reopened;
            setStudy(&reopened);
            EXPECT_EQ(reopened.openAt(copy.string(), copy.string() + ".sty"), 0);
            found = tables(editor);
            static_cast<void>(reopened.close());
            setStudy(program);
        }
        for (const KindTables::Function& f : found.functions)
            EXPECT_GE(f.count, found.lookupsNaming(f.name)) << f.name << "\n" << describe(found);
        return found;
    }
    Study& study() { return *getStudy(); }

    // What the window shows after a store it told as stored, or as not stored.
    static void expectToldStored(const StoreLeft& what)
    {
        EXPECT_FALSE(what.toldNotStored) << what.notices.join("\n").toStdString();
        EXPECT_EQ(what.state, Level::kShown);
        EXPECT_FALSE(what.modified);
        EXPECT_FALSE(what.storeEnabled);
    }
    static void expectToldNotStored(const StoreLeft& what)
    {
        EXPECT_EQ(what.notices.count(kErrorSaving), 1) << what.notices.join("\n").toStdString();
        EXPECT_EQ(what.state, Level::kChanged);
        EXPECT_TRUE(what.modified);
        EXPECT_TRUE(what.storeEnabled);
    }

    FunctionEditorDialog* m_editor = nullptr;
    KindTables before;
    KindRecords beforeWhole;
    std::string takenName;
    // The name of the function the key had when the form was changed.
    std::string oldName;
    // The stores take the new name from the name item, typed as the form is changed.
    bool m_nameTyped = false;
};

// The kinds' tables after a store told as stored: those of the complete store, or (a store that
// adds a function) those with the old function counted once more, its count write refused.
bool storedOrOldCountHigh(const KindTables& left, const KindTables& stored, const std::string& oldName)
{
    if (left == stored) return true;
    KindTables high = stored;
    KindTables::Function* old = high.find(oldName);
    if (!old) return false;
    old->count += 1;
    return left == high;
}

class FunctionStoreWalk : public FunctionStoreFailures,
                          public ::testing::WithParamInterface<std::tuple<int, StoreCase>> {
protected:
    const EditorCase& editor() const { return editorCases()[std::get<0>(GetParam())]; }
    StoreCase store() const { return std::get<1>(GetParam()); }
    bool addsFunction() const { return store() != StoreCase::OneUse; }

    // The store without a refusal: the tables it leaves and its writes.
    void storeOnce(KindTables& stored, int& writes)
    {
        prepare(editor(), store());
        writes = writesMadeBy([&] { storeAs(store()); });
        const StoreLeft what = left(editor());
        expectToldStored(what);
        stored = what.tables;
        ASSERT_NE(stored, before) << "the store changed nothing";
        // Every count equals the lookup records that name its function.
        for (const KindTables::Function& f : stored.functions)
            EXPECT_EQ(f.count, stored.lookupsNaming(f.name)) << f.name << "\n" << describe(stored);
        if (addsFunction()) {
            ASSERT_NE(stored.find(kNewName), nullptr);
            EXPECT_EQ(stored.lookupsNaming(kNewName), 1);
        }
    }
};

TEST_P(FunctionStoreWalk, EachWriteRefusedTheStoreIsToldAsTheStudyHoldsIt)
{
    KindTables stored;
    int writes = 0;
    storeOnce(stored, writes);
    ASSERT_GT(writes, 0);

    int toldStored = 0, toldNotStored = 0, countHigh = 0;
    const int walked = forEachRefusedWrite(
        [&] { prepare(editor(), store()); },
        [&] {
            storeAs(store());
            return 0;
        },
        [&](int n, int) {
            SCOPED_TRACE(n == 0 ? std::string("no write refused") : "write " + std::to_string(n) + " refused");
            const StoreLeft what = left(editor());
            if (!what.toldNotStored) {
                ++toldStored;
                expectToldStored(what);
                EXPECT_TRUE(storedOrOldCountHigh(what.tables, stored, oldName)) << describe(what.tables);
                if (what.tables != stored) ++countHigh;
                return;
            }
            ++toldNotStored;
            expectToldNotStored(what);
            EXPECT_EQ(what.tables, before) << describe(what.tables);
            // Every field and memo of every record too.
            EXPECT_TRUE(readKindRecords(editor().manager(study())) == beforeWhole);
            // Nothing of it stays in the way: the same Store stores it.
            notices.clear();
            storeAs(store());
            const StoreLeft again = left(editor());
            expectToldStored(again);
            EXPECT_EQ(again.tables, stored) << describe(again.tables);
        },
        writes + 5);
    EXPECT_EQ(walked, writes);
    EXPECT_GT(toldNotStored, 0);
    // A store that adds a function over an old one writes the old count after its commit.
    if (store() == StoreCase::ThisUseOnly) {
        EXPECT_GT(countHigh, 0);
    } else {
        EXPECT_EQ(countHigh, 0);
    }
    EXPECT_GT(toldStored, 0);
}

TEST_P(FunctionStoreWalk, TheDiskRefusingEveryWriteFromOneOnTheStoreIsToldAsTheStudyHoldsIt)
{
    KindTables stored;
    int writes = 0;
    storeOnce(stored, writes);
    ASSERT_GT(writes, 0);

    int leftBehind = 0;
    for (int n = 1; n <= writes; ++n) {
        SCOPED_TRACE("every write from write " + std::to_string(n) + " on refused");
        prepare(editor(), store());
        {
            const EngineWritesRefusedFrom failing(n);
            storeAs(store());
        }
        const StoreLeft what = left(editor());
        if (!what.toldNotStored) {
            expectToldStored(what);
            EXPECT_TRUE(storedOrOldCountHigh(what.tables, stored, oldName)) << describe(what.tables);
            continue;
        }
        expectToldNotStored(what);
        if (what.tables == before) continue;
        // The new function's deletion refused too: it stays, named by no lookup record.
        ++leftBehind;
        EXPECT_TRUE(addsFunction());
        KindTables orphaned = what.tables;
        const KindTables::Function* added = orphaned.find(kNewName);
        ASSERT_NE(added, nullptr) << describe(what.tables);
        EXPECT_EQ(orphaned.lookupsNaming(kNewName), 0);
        EXPECT_EQ(orphaned.without(kNewName), before) << describe(what.tables);
    }
    if (addsFunction()) {
        EXPECT_GT(leftBehind, 0);
    }
}

// The same stores with the process killed at each of their writes, the store run in a child of
// the test (its window and study as the test left them; the new name typed in the form, so that
// no window is shown there) and what it left read from a copy of the study, opened anew: the
// tables as they were, or as the complete store leaves them; the old function at most counted
// once more (killed before its count's write); the new function, named by no lookup record, when
// the kill fell between its write and the lookup write.
TEST_P(FunctionStoreWalk, KilledAtEachWriteTheStudyHoldsTheOldOrTheNewFunctions)
{
    m_nameTyped = true;
    KindTables stored;
    int writes = 0;
    storeOnce(stored, writes);
    ASSERT_GT(writes, 0);

    int newLeftAlone = 0;
    const int killed = forEachKillPoint(
        [&] { prepare(editor(), store()); },
        [&] {
            storeAs(store());
            return true;
        },
        [&](int n) {
            SCOPED_TRACE("killed at write " + std::to_string(n));
            KindTables found = tablesOnDisk(editor());
            if (found == before || found == stored) return;
            if (store() == StoreCase::ThisUseOnly && storedOrOldCountHigh(found, stored, oldName)) return;
            ASSERT_TRUE(addsFunction()) << describe(found);
            ASSERT_NE(found.find(kNewName), nullptr) << describe(found);
            EXPECT_EQ(found.lookupsNaming(kNewName), 0) << describe(found);
            EXPECT_EQ(found.without(kNewName), before) << describe(found);
            ++newLeftAlone;
        },
        writes + 5);
    EXPECT_EQ(killed, writes);
    if (addsFunction()) {
        EXPECT_GT(newLeftAlone, 0);
    }
}

class TakeOverWalk : public FunctionStoreFailures, public ::testing::WithParamInterface<std::tuple<int, bool>> {
protected:
    const EditorCase& editor() const { return editorCases()[std::get<0>(GetParam())]; }
    // Whether the key keeps its own function until the store (else its assignment was removed).
    bool keepsOwn() const { return std::get<1>(GetParam()); }
    void storeTakenOver() { m_editor->IssueCommand(m_editor->Words().storeCommand); }
    // The writes walked of a store of that many: each of the first, where the take-over writes its
    // count and lookup record and releases the old function, then every seventh and the last of the
    // pack and memo compression after a delete, which only repeat one step over the records.
    static std::vector<int> walkedWrites(int writes)
    {
        std::vector<int> walked;
        for (int n = 1; n <= writes; ++n)
            if (n <= 40 || n % 7 == 0 || n == writes) walked.push_back(n);
        return walked;
    }

    // The tables after the complete store, and the store's writes.
    void storeOnce(KindTables& stored, int& writes)
    {
        prepareTakeOver(editor(), keepsOwn());
        writes = writesMadeBy([&] { storeTakenOver(); });
        const StoreLeft done = left(editor());
        expectToldStored(done);
        stored = done.tables;
        ASSERT_EQ(stored.lookupsNaming(takenName), before.lookupsNaming(takenName) + 1) << describe(stored);
        if (keepsOwn()) {
            // The key's own function lost its use: gone with its last one.
            ASSERT_EQ(stored.lookupsNaming(oldName), before.lookupsNaming(oldName) - 1) << describe(stored);
            if (before.lookupsNaming(oldName) == 1) {
                ASSERT_EQ(stored.find(oldName), nullptr) << describe(stored);
            }
        }
    }
    // The tables of a store made but for the release of the key's own function: its count one
    // high, or (its last use) it not deleted.
    bool storedButOldNotReleased(const KindTables& found, const KindTables& stored) const
    {
        if (oldName.empty()) return false;
        KindTables was = before;
        const KindTables::Function* old = was.find(oldName);
        if (!old) return false;
        KindTables released = found;
        KindTables::Function* kept = released.find(oldName);
        if (!kept || kept->count != old->count) return false;
        KindTables made = stored;
        if (made.find(oldName)) {
            kept->count -= 1;
            return released == stored;
        }
        return released.without(oldName) == stored;
    }
};

// Store with a function taken over: the function counts its new use, the key's lookup record
// names it (the commit), then the key's own function is released (deleted with its last use).
// Told as not stored, the whole tables are as they were (the taken function at most counted once
// more when the disk refused its putting back too), the key keeps its function and the copy stays
// pending; told as stored, the key has the function taken over, the old one at most not released.
// No count falls below the lookup records that name it.
TEST_P(TakeOverWalk, EachWriteRefusedTheStoreIsToldAsTheStudyHoldsIt)
{
    KindTables stored;
    int writes = 0;
    storeOnce(stored, writes);
    ASSERT_GT(writes, 0);

    for (const bool fromThenOn : {false, true}) {
        int toldNotStored = 0;
        for (int n : walkedWrites(writes)) {
            SCOPED_TRACE((fromThenOn ? "every write from write " : "write ") + std::to_string(n) + " refused");
            prepareTakeOver(editor(), keepsOwn());
            withWriteRefused(n, fromThenOn, [&] { storeTakenOver(); });
            const StoreLeft what = left(editor());
            for (const KindTables::Function& f : what.tables.functions)
                EXPECT_GE(f.count, what.tables.lookupsNaming(f.name)) << f.name << "\n" << describe(what.tables);
            if (!what.toldNotStored) {
                expectToldStored(what);
                EXPECT_EQ(m_editor->IsCopyPending(), 0);
                EXPECT_TRUE(what.tables == stored || storedButOldNotReleased(what.tables, stored))
                    << describe(what.tables);
                continue;
            }
            ++toldNotStored;
            EXPECT_EQ(what.notices.count(kErrorSaving), 1) << what.notices.join("\n").toStdString();
            EXPECT_EQ(m_editor->IsCopyPending(), 1);
            EXPECT_TRUE(what.storeEnabled);
            KindTables high = before;
            if (KindTables::Function* taken = high.find(takenName)) taken->count += 1;
            const KindRecords whole = readKindRecords(editor().manager(study()));
            EXPECT_TRUE(whole == beforeWhole || (fromThenOn && what.tables == high)) << describe(what.tables);
            if (whole != beforeWhole) continue;
            // Nothing of it stays in the way: the same Store stores it.
            notices.clear();
            storeTakenOver();
            const StoreLeft again = left(editor());
            expectToldStored(again);
            EXPECT_EQ(again.tables, stored) << describe(again.tables);
        }
        EXPECT_GT(toldNotStored, 0);
    }
}

// The same store with the process killed at each of its writes (in a child of the test) and what
// it left read from a copy of the study, opened anew: the tables as they were, or with the taken
// function counted once more (killed before the lookup write), or as the complete store leaves
// them, the old function at most not released.
TEST_P(TakeOverWalk, KilledAtEachWriteTheStudyHoldsTheOldOrTheNewAssignment)
{
    KindTables stored;
    int writes = 0;
    storeOnce(stored, writes);
    ASSERT_GT(writes, 0);

    for (int n : walkedWrites(writes)) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        prepareTakeOver(editor(), keepsOwn());
        ASSERT_EQ(runKilledAtWrite(n,
                                   [&] {
                                       storeTakenOver();
                                       return true;
                                   }),
                  ChildEnd::Killed);
        KindTables found = tablesOnDisk(editor());
        KindTables high = before;
        if (KindTables::Function* taken = high.find(takenName)) taken->count += 1;
        EXPECT_TRUE(found == before || found == high || found == stored ||
                    storedButOldNotReleased(found, stored))
            << describe(found);
    }
    // Past its last write the store finishes.
    prepareTakeOver(editor(), keepsOwn());
    EXPECT_EQ(runKilledAtWrite(writes + 1,
                               [&] {
                                   storeTakenOver();
                                   return true;
                               }),
              ChildEnd::Finished);
}

std::string takeOverWalkName(const ::testing::TestParamInfo<std::tuple<int, bool>>& param)
{
    static const char* const editors[] = {"Profiles", "Frequency", "StageDischarge", "Levee", "StageDamage"};
    return std::string(editors[std::get<0>(param.param)]) + (std::get<1>(param.param) ? "OverOwn" : "Unassigned");
}

// The profile and levee editors of the demo list no function beside the key's own to take over
// there: they take one over at a key without an assignment.
INSTANTIATE_TEST_SUITE_P(Editors, TakeOverWalk,
                         ::testing::Values(std::make_tuple(0, false), std::make_tuple(1, false),
                                           std::make_tuple(1, true), std::make_tuple(2, false),
                                           std::make_tuple(2, true), std::make_tuple(3, false),
                                           std::make_tuple(4, false), std::make_tuple(4, true)),
                         takeOverWalkName);

// A function taken over where a shared one was assigned, then changed and stored for all uses:
// the rewrite keeps the count its lookup records give it (the form's copy was read before the
// take-over added this use).
TEST_F(FunctionStoreFailures, AFunctionTakenOverChangedAndStoredForAllUsesKeepsItsCount)
{
    const EditorCase& frequency = editorCases()[1];
    openOnKey(frequency);
    ASSERT_NE(m_editor, nullptr);
    ASSERT_EQ(m_editor->GetNameItem()->text(), "Lower 2025");
    whenModalOf<FunctionCopyConfirm>([](FunctionCopyConfirm* chooser) {
        ASSERT_NE(chooser, nullptr);
        Table* table = chooser->GetTable();
        for (int row = 0; row < table->GetRowCount(); ++row)
            if (table->GetCellText(row, 0) == "Lower 2075") table->GetCellView()->selectRow(row);
        chooser->Answer(kit::kAnswerOk);
        if (chooser->IsOpen()) chooser->Answer(kit::kAnswerCancel);
    });
    m_editor->IssueCommand("CopyFunc");
    settle();
    ASSERT_EQ(m_editor->IsCopyPending(), 1);
    type(m_editor->GetDescriptionItem(), "taken over and changed");
    notices.queueAnswers({"AllUses"});
    m_editor->IssueCommand("Add");
    const StoreLeft what = left(frequency);
    expectToldStored(what);
    KindTables tables = what.tables;
    ASSERT_EQ(tables.lookupsNaming("Lower 2075"), 3) << describe(tables);
    ASSERT_NE(tables.find("Lower 2075"), nullptr);
    EXPECT_EQ(tables.find("Lower 2075")->description, "taken over and changed");
    for (const KindTables::Function& f : tables.functions)
        EXPECT_EQ(f.count, tables.lookupsNaming(f.name)) << f.name << "\n" << describe(tables);
}

std::string storeWalkName(const ::testing::TestParamInfo<std::tuple<int, StoreCase>>& param)
{
    static const char* const editors[] = {"Profiles", "Frequency", "StageDischarge", "Levee", "StageDamage"};
    const StoreCase store = std::get<1>(param.param);
    const char* what = store == StoreCase::ThisUseOnly   ? "ThisUseOnly"
                       : store == StoreCase::NotAssigned ? "NotAssigned"
                                                         : "OneUse";
    return std::string(editors[std::get<0>(param.param)]) + what;
}

INSTANTIATE_TEST_SUITE_P(Editors, FunctionStoreWalk,
                         ::testing::Combine(::testing::Range(0, 5), ::testing::Values(StoreCase::ThisUseOnly,
                                                                                      StoreCase::NotAssigned,
                                                                                      StoreCase::OneUse)),
                         storeWalkName);

std::string editorName(const ::testing::TestParamInfo<int>& param)
{
    static const char* const editors[] = {"Profiles", "Frequency", "StageDischarge", "Levee", "StageDamage"};
    return editors[param.param];
}

// ---- Take Over, a changed form, then Store -------------------------------------------------------

const char* const kChangedAfterTakeOver = "changed after the take-over";

// The first paragraph of the notice that tells a take-over assigned and its changes not stored.
QString takenOverNotStoredHead(const std::string& taken)
{
    return messageText("TakenOverChangesNotStored", {taken, QString()}).section("\n\n", 0, 0);
}

int countStartingWith(const QStringList& texts, const QString& head)
{
    return static_cast<int>(std::count_if(texts.begin(), texts.end(), [&](const QString& t) { return t.startsWith(head); }));
}

// Once a real message box whose text begins with the head runs its own loop over the editor: the
// editor's deletion is asked (as the main window asks it) and the deletions posted are carried out
// there; whether the editor outlived them is kept in waited, and the box is then answered by its
// accepting button. A message box of another text is answered by its accepting button too.
void deleteEditorWhileNoticeRuns(QPointer<FunctionEditorDialog> editor, const QString& head, bool& waited)
{
    auto accepting = [](QMessageBox* box) {
        for (QAbstractButton* button : box->buttons()) {
            const QMessageBox::ButtonRole role = box->buttonRole(button);
            if (role == QMessageBox::AcceptRole || role == QMessageBox::YesRole) return button;
        }
        return box->buttons().value(0);
    };
    auto isBox = [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; };
    whenModal([isBox](QWidget* w) { return isBox(w); }, [=, &waited](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        if (!box->text().startsWith(head)) {
            // A question before the notice: answered, and the watch goes on for the notice.
            deleteEditorWhileNoticeRuns(editor, head, waited);
            accepting(box)->click();
            return;
        }
        ASSERT_FALSE(editor.isNull());
        editor->DeferDelete();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        waited = !editor.isNull();
        accepting(box)->click();
    });
}

class TakeOverChangedStore : public FunctionStoreFailures, public ::testing::WithParamInterface<int> {
protected:
    const EditorCase& editor() const { return editorCases()[GetParam()]; }
    // Whether the kind asks the All Uses question right after the take-over (it counts the uses
    // then: the function taken over has at least two).
    bool asksAtOnce() const { return m_editor->Words().refsAfterTakeOver; }

    // Take Over at the key without an assignment, then the form changed: a description and, unless
    // nameKept, a name of its own.
    void prepareChanged(bool nameKept = false)
    {
        prepareTakeOver(editor());
        type(m_editor->GetDescriptionItem(), kChangedAfterTakeOver);
        if (!nameKept) type(m_editor->GetNameItem(), kNewName);
        notices.clear();
    }
    // Store, answered "This Use Only" where the question comes.
    void store(bool question)
    {
        if (question) notices.queueAnswers({"ThisUseOnly"});
        m_editor->IssueCommand(m_editor->Words().storeCommand);
        settle();
    }

    // The tables after the take-over alone (Store with the form unchanged), and after the whole
    // store of the changed form with its writes.
    void storeOnce(KindTables& takenOnly, KindRecords& takenOnlyWhole, KindTables& stored, int& writes)
    {
        prepareTakeOver(editor());
        m_editor->IssueCommand(m_editor->Words().storeCommand);
        expectToldStored(left(editor()));
        takenOnly = tables(editor());
        takenOnlyWhole = readKindRecords(editor().manager(study()));
        ASSERT_EQ(takenOnly.lookupsNaming(takenName), before.lookupsNaming(takenName) + 1) << describe(takenOnly);

        prepareChanged();
        writes = writesMadeBy([&] { store(asksAtOnce()); });
        const StoreLeft done = left(editor());
        expectToldStored(done);
        stored = done.tables;
        // The key has a function of its own with the changes; the one taken over counts as before.
        ASSERT_EQ(stored.lookupsNaming(kNewName), 1) << describe(stored);
        ASSERT_NE(stored.find(kNewName), nullptr);
        EXPECT_EQ(stored.find(kNewName)->description, kChangedAfterTakeOver);
        ASSERT_NE(stored.find(takenName), nullptr);
        EXPECT_EQ(stored.find(takenName)->count, before.without(kNewName).find(takenName)->count) << describe(stored);
        expectCountsCoverLookups(stored);
    }

    // What the window shows after a take-over committed and the changes not stored: the form keeps
    // them (changed, Store enabled), the copy no longer pending.
    void expectTakenOverNotStored(const StoreLeft& what, bool nameKept = false)
    {
        EXPECT_EQ(countStartingWith(what.notices, takenOverNotStoredHead(takenName)), 1)
            << what.notices.join("\n").toStdString();
        EXPECT_EQ(what.notices.count(kErrorSaving), 0) << what.notices.join("\n").toStdString();
        EXPECT_EQ(m_editor->IsCopyPending(), 0);
        EXPECT_EQ(what.state, Level::kChanged);
        EXPECT_TRUE(what.modified);
        EXPECT_TRUE(what.storeEnabled);
        EXPECT_EQ(m_editor->GetDescriptionItem()->text(), kChangedAfterTakeOver);
        EXPECT_EQ(m_editor->GetNameItem()->text(), nameKept ? QString::fromStdString(takenName) : QString(kNewName));
    }
};

// Each write of the Store refused in turn: refused before the take-over's commit, "Error Saving
// Record" and the study as it was, the copy still pending; refused in the store of the changes
// (after the commit), the notice that the key now uses the function taken over with the changes
// not stored, and the study holds just that; refused after the changes' commit, told stored. A
// second Store then stores the changes.
TEST_P(TakeOverChangedStore, EachWriteRefusedWhatTheEditorTellsIsWhatTheStudyHolds)
{
    KindTables takenOnly, stored;
    KindRecords takenOnlyWhole;
    int writes = 0;
    storeOnce(takenOnly, takenOnlyWhole, stored, writes);
    ASSERT_GT(writes, 0);

    int toldNotTaken = 0, toldTakenNotStored = 0, toldStored = 0;
    const int walked = forEachRefusedWrite(
        [&] { prepareChanged(); },
        [&] {
            store(asksAtOnce());
            return 0;
        },
        [&](int n, int) {
            SCOPED_TRACE(n == 0 ? std::string("no write refused") : "write " + std::to_string(n) + " refused");
            const StoreLeft what = left(editor());
            expectCountsCoverLookups(what.tables);
            if (what.toldNotStored) {
                ++toldNotTaken;
                EXPECT_EQ(countStartingWith(what.notices, takenOverNotStoredHead(takenName)), 0);
                EXPECT_EQ(m_editor->IsCopyPending(), 1);
                EXPECT_TRUE(what.modified);
                EXPECT_TRUE(what.storeEnabled);
                EXPECT_EQ(what.tables, before) << describe(what.tables);
                EXPECT_TRUE(readKindRecords(editor().manager(study())) == beforeWhole);
                notices.clear();
                store(asksAtOnce());
                const StoreLeft again = left(editor());
                expectToldStored(again);
                EXPECT_EQ(again.tables, stored) << describe(again.tables);
                return;
            }
            if (countStartingWith(what.notices, takenOverNotStoredHead(takenName)) > 0) {
                ++toldTakenNotStored;
                expectTakenOverNotStored(what);
                // The key names the function taken over, whose values are as they were.
                EXPECT_EQ(what.tables, takenOnly) << describe(what.tables);
                EXPECT_TRUE(readKindRecords(editor().manager(study())) == takenOnlyWhole);
                // The function taken over is used twice now: the question comes.
                notices.clear();
                store(true);
                const StoreLeft again = left(editor());
                expectToldStored(again);
                EXPECT_EQ(again.tables, stored) << describe(again.tables);
                return;
            }
            ++toldStored;
            expectToldStored(what);
            EXPECT_EQ(m_editor->IsCopyPending(), 0);
            EXPECT_TRUE(storedOrOldCountHigh(what.tables, stored, takenName)) << describe(what.tables);
        },
        writes + 5);
    EXPECT_EQ(walked, writes);
    EXPECT_GT(toldNotTaken, 0);
    EXPECT_GT(toldTakenNotStored, 0);
    EXPECT_GT(toldStored, 0);
}

// The name of the function taken over kept: the store of the changes meets that name (8) and offers
// a new one; declined, the take-over stays and the changes are told not stored, with the reason.
// The next Store, given the new name, stores them.
TEST_P(TakeOverChangedStore, ARenameDeclinedAfterTheTakeOverIsToldAsTheStudyHoldsIt)
{
    KindTables takenOnly, stored;
    KindRecords takenOnlyWhole;
    int writes = 0;
    storeOnce(takenOnly, takenOnlyWhole, stored, writes);

    prepareChanged(true);
    answerRename("");
    store(asksAtOnce());
    const StoreLeft what = left(editor());
    expectTakenOverNotStored(what, true);
    const QString reason = messageText(m_editor->Words().nonUniqueMessage, {takenName});
    EXPECT_EQ(std::count_if(what.notices.begin(), what.notices.end(), [&](const QString& t) { return t.contains(reason); }), 1)
        << what.notices.join("\n").toStdString();
    EXPECT_EQ(what.tables, takenOnly) << describe(what.tables);

    notices.clear();
    answerRename(kNewName);
    store(true);
    const StoreLeft again = left(editor());
    expectToldStored(again);
    EXPECT_EQ(again.tables, stored) << describe(again.tables);
}

// The notice that the changes were not stored after a committed take-over, shown for real, runs
// its own loop over the editor: the editor's deletion asked meanwhile waits until the Store has
// returned, then the editor goes, and nothing is freed twice (the sanitizer build runs this).
TEST_P(TakeOverChangedStore, TheEditorsDeletionAskedWhileItsNoticeRunsWaitsForTheStore)
{
    prepareTakeOver(editor());
    // The writes of the take-over alone: the disk refuses every write after them.
    const int takeOverWrites = writesMadeBy([&] { m_editor->IssueCommand(m_editor->Words().storeCommand); });
    ASSERT_GT(takeOverWrites, 0);
    prepareChanged();
    kit::MessageBoxRunner shown;
    const kit::ScopedNoticeRunner scoped(shown);
    QPointer<FunctionEditorDialog> editor(m_editor);
    bool waited = false;
    deleteEditorWhileNoticeRuns(editor, takenOverNotStoredHead(takenName), waited);
    withWriteRefused(takeOverWrites + 1, true, [&] { m_editor->IssueCommand(m_editor->Words().storeCommand); });
    m_editor = nullptr;
    EXPECT_TRUE(waited) << "the editor went while its notice ran";
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.isNull(); })) << "the editor was not deleted after the Store";
}

INSTANTIATE_TEST_SUITE_P(Editors, TakeOverChangedStore, ::testing::Range(0, 5),
                         editorName);

// The All Uses question cancelled after the take-over committed: the key uses the function taken
// over (the key's own released), the changes are told not stored, and the next Store, for all
// uses, rewrites the function taken over.
class TakeOverThenQuestionCancelled : public FunctionStoreFailures,
                                      public ::testing::WithParamInterface<std::tuple<int, bool>> {
protected:
    const EditorCase& editor() const { return editorCases()[std::get<0>(GetParam())]; }
    bool keepsOwn() const { return std::get<1>(GetParam()); }
};

TEST_P(TakeOverThenQuestionCancelled, TheKeyUsesTheFunctionTakenOverAndTheChangesAreToldNotStored)
{
    prepareTakeOver(editor(), keepsOwn());
    type(m_editor->GetDescriptionItem(), kChangedAfterTakeOver);
    notices.clear();
    notices.queueAnswers({"CANCEL"});
    m_editor->IssueCommand(m_editor->Words().storeCommand);
    const StoreLeft what = left(editor());
    ASSERT_EQ(what.notices.size(), 2) << what.notices.join("\n").toStdString();
    EXPECT_EQ(what.notices.at(0), messageText(m_editor->Words().allUsesMessage));
    EXPECT_TRUE(what.notices.at(1).startsWith(takenOverNotStoredHead(takenName))) << what.notices.at(1).toStdString();
    EXPECT_TRUE(what.notices.at(1).contains(messageText("TakenOverStoreCancelled")));
    EXPECT_EQ(m_editor->IsCopyPending(), 0);
    EXPECT_EQ(what.state, Level::kChanged);
    EXPECT_TRUE(what.modified);
    EXPECT_TRUE(what.storeEnabled);
    EXPECT_EQ(what.tables.lookupsNaming(takenName), before.lookupsNaming(takenName) + 1) << describe(what.tables);
    if (keepsOwn()) {
        EXPECT_EQ(what.tables.lookupsNaming(oldName), before.lookupsNaming(oldName) - 1) << describe(what.tables);
    }
    expectCountsCoverLookups(what.tables);
    KindTables stillTaken = what.tables;
    ASSERT_NE(stillTaken.find(takenName), nullptr);
    EXPECT_NE(stillTaken.find(takenName)->description, kChangedAfterTakeOver);

    notices.clear();
    notices.queueAnswers({"AllUses"});
    m_editor->IssueCommand(m_editor->Words().storeCommand);
    const StoreLeft again = left(editor());
    expectToldStored(again);
    KindTables rewritten = again.tables;
    ASSERT_NE(rewritten.find(takenName), nullptr);
    EXPECT_EQ(rewritten.find(takenName)->description, kChangedAfterTakeOver);
    EXPECT_EQ(rewritten.lookups, stillTaken.lookups);
    for (const KindTables::Function& f : rewritten.functions)
        EXPECT_EQ(f.count, rewritten.lookupsNaming(f.name)) << f.name << "\n" << describe(rewritten);
}

// The frequency and stage-discharge functions of the key are shared (the question comes before the
// take-over's uses are counted); the profile and levee editors count them after it.
INSTANTIATE_TEST_SUITE_P(Editors, TakeOverThenQuestionCancelled,
                         ::testing::Values(std::make_tuple(0, false), std::make_tuple(1, true),
                                           std::make_tuple(2, true), std::make_tuple(3, false)),
                         takeOverWalkName);

// ---- Remove the Assignment --------------------------------------------------------------------------

// The first paragraph of the notice of a removal refused.
QString removalRefusedHead(const std::string& name)
{
    return messageText("AssignmentNotRemoved", {name, QString()}).section("\n\n", 0, 0);
}

class RemovalWalk : public FunctionStoreFailures, public ::testing::WithParamInterface<int> {
protected:
    const EditorCase& editor() const { return editorCases()[GetParam()]; }
    void prepareRemoval()
    {
        openOnKey(editor());
        oldName = trimmedTrailingBlanks(m_editor->GetNameItem()->text().toStdString());
        notices.clear();
        before = tables(editor());
    }
    void removeAssignment()
    {
        notices.queueAnswers({kit::kAnswerOk});
        ASSERT_TRUE(m_editor->IsCommandEnabled("editDeleteRecord"));
        m_editor->IssueCommand("editDeleteRecord");
        settle();
    }
    // The writes walked: each of the first, where the removal writes its marks, deletes the lookup
    // record and releases the function, then every seventh and the last of the pack and compression.
    static std::vector<int> walkedWrites(int writes)
    {
        std::vector<int> walked;
        for (int n = 1; n <= writes; ++n)
            if (n <= 30 || n % 7 == 0 || n == writes) walked.push_back(n);
        return walked;
    }
};

// Each write of the removal refused in turn, and each with every write after it: while the key's
// lookup record is there, the editor tells that the assignment was not removed (once) and keeps
// showing it; once it is gone, the removal is done and nothing is told.
TEST_P(RemovalWalk, EachWriteRefusedTheRemovalIsToldWhileTheAssignmentIsThere)
{
    prepareRemoval();
    const int writes = writesMadeBy([&] { removeAssignment(); });
    ASSERT_GT(writes, 0);
    const KindTables removed = tables(editor());
    ASSERT_EQ(removed.lookups.size() + 1, before.lookups.size()) << describe(removed);
    EXPECT_EQ(countStartingWith(notices.texts(), removalRefusedHead(oldName)), 0);
    EXPECT_TRUE(m_editor->GetNameItem()->text().isEmpty());

    for (const bool fromThenOn : {false, true}) {
        int toldRefused = 0, silent = 0;
        for (int n : walkedWrites(writes)) {
            SCOPED_TRACE((fromThenOn ? "every write from write " : "write ") + std::to_string(n) + " refused");
            prepareRemoval();
            withWriteRefused(n, fromThenOn, [&] { removeAssignment(); });
            const KindTables what = tables(editor());
            const bool stays = what.lookups.size() == before.lookups.size();
            const int told = countStartingWith(notices.texts(), removalRefusedHead(oldName));
            if (stays) {
                ++toldRefused;
                EXPECT_EQ(told, 1) << notices.texts().join("\n").toStdString();
                EXPECT_EQ(what, before) << describe(what);
                EXPECT_EQ(m_editor->GetNameItem()->text().toStdString(), oldName);
                EXPECT_EQ(m_editor->GetFormState(), Level::kShown);
            } else {
                ++silent;
                EXPECT_EQ(told, 0) << notices.texts().join("\n").toStdString();
                EXPECT_EQ(what.lookups, removed.lookups) << describe(what);
                expectCountsCoverLookups(what);
                EXPECT_TRUE(m_editor->GetNameItem()->text().isEmpty());
            }
        }
        EXPECT_GT(toldRefused, 0);
        EXPECT_GT(silent, 0);
    }
}

// Nothing assigned at the key any more (removed by another way while the editor showed it): the
// removal answers 43, which is no refusal.
TEST_P(RemovalWalk, NothingAssignedIsNoRefusal)
{
    prepareRemoval();
    ASSERT_EQ(editor().unassign(study()), 0);
    removeAssignment();
    EXPECT_EQ(countStartingWith(notices.texts(), removalRefusedHead(oldName)), 0) << notices.texts().join("\n").toStdString();
    EXPECT_TRUE(m_editor->GetNameItem()->text().isEmpty());
}

// The notice of a refused removal, shown for real, runs its own loop over the editor: the editor's
// deletion asked meanwhile waits until the removal has returned, then the editor goes.
TEST_P(RemovalWalk, TheEditorsDeletionAskedWhileItsNoticeRunsWaitsForTheRemoval)
{
    prepareRemoval();
    kit::MessageBoxRunner shown;
    const kit::ScopedNoticeRunner scoped(shown);
    QPointer<FunctionEditorDialog> editor(m_editor);
    bool waited = false;
    deleteEditorWhileNoticeRuns(editor, removalRefusedHead(oldName), waited);
    // The first write is the removal's first mark: refused, the assignment stays.
    withWriteRefused(1, true, [&] { m_editor->IssueCommand("editDeleteRecord"); });
    m_editor = nullptr;
    EXPECT_TRUE(waited) << "the editor went while its notice ran";
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.isNull(); })) << "the editor was not deleted after the removal";
}

INSTANTIATE_TEST_SUITE_P(Editors, RemovalWalk, ::testing::Range(0, 5),
                         editorName);

} // namespace
