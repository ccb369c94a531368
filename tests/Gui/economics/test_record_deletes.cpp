// The delete of every economic record editor on the demo study: the damage category, structure
// module and occupancy type editors and the structure inventory's form and table. A delete refused
// by the record's table says in one box what the study keeps and gives the table's note with the
// system's reason: that nothing was changed, or that what was computed from the record may have
// been marked out of date before the write; the record stays. The deletes of a category, an
// occupancy type, a module and a structure, refused at each of their writes in turn, and the first
// three killed at each, leave the record with the marks written before the write (the marks stop
// at the first refused), or no record and every mark the whole delete makes.

#include "inventory_fixture.h"
#include "../study/setup_window_fixture.h"
#include "study_marks.h"

#include "DamageCategoryDialog.h"
#include "DepthPercentDamageDialog.h"
#include "StructureModuleDlg.h"

#include "DamageCategoryList.h"
#include "PlanList.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "UncertainPairedData.h"
#include "YearList.h"

#include "killed_at_write.h"
#include "refused_writes.h"

#include <cerrno>
#include <map>
#include <regex>

using namespace testsupport;

namespace {

// The note of a refused write of the open study's table, as a box gives it.
QString tableNote(const std::string& table, const std::string& reason)
{
    const fs::path file = fs::path(getStudy()->getDirectory()) / table;
    return QString::fromStdString("The table " + file.string() + " could not be written: " + reason + ".");
}

bool held(DbfFileZbDataManager& list, const std::string& name)
{
    int record = -1;
    return list.findRecordByName(name, record) == 0;
}
bool categoryHeld(const std::string& name) { return held(*getStudy()->mp_damageCategoryList, name); }
bool typeHeld(const std::string& name) { return held(*getStudy()->mp_damageFunctionList, name); }
bool moduleHeld(const std::string& name)
{
    return held(*getStudy()->mp_structureModuleAssignedManager->getModuleData(), name);
}
bool structureHeld(const std::string& name) { return held(*getStudy()->mp_structureList, name); }

struct EditorDelete;

class RecordDeleteTest : public InventoryTest {
public:
    // The windows and the study closed, and a fresh copy of the study at `from` opened under the name.
    fs::path fresh(const fs::path& from, const std::string& name)
    {
        m_study = reopenCopy(from, name);
        return m_study;
    }

    // The editors, each on the record of the name.
    template <class Editor>
    kit::Window* showNamed(const char* command, const char* form, const QString& name)
    {
        auto* editor = openFromMain<Editor>(command, form);
        if (!editor) return nullptr;
        testsupport::choose(editor->GetNameList(), name);
        EXPECT_EQ(editor->GetNameList()->currentText(), name);
        return editor;
    }
    kit::Window* showCategory(const QString& name)
    {
        return showNamed<DamageCategoryDialog>("economicCategories", "DamageCategory", name);
    }
    kit::Window* showModule(const QString& name)
    {
        return showNamed<StructureModuleDlg>("economicModules", "StructureModuleDefine", name);
    }
    kit::Window* showType(const QString& category, const QString& name)
    {
        auto* editor = openFromMain<DepthPercentDamageDialog>("economicDepthPercent", "DepthPercentFunctionsAssign");
        if (!editor) return nullptr;
        pick(*editor, "DamageCategory", category);
        if (editor->GetNameList()->currentText() != name) testsupport::choose(editor->GetNameList(), name);
        EXPECT_EQ(editor->GetNameList()->currentText(), name);
        return editor;
    }
    kit::Window* showStructure(const QString& name)
    {
        StructureInventoryDialog* editor = openEditor();
        if (!editor) return nullptr;
        // The editor opens on the page it was left on.
        editor->IssueCommand("FormCmd");
        show(editor, name);
        EXPECT_EQ(editor->GetNameList()->currentText(), name);
        return editor;
    }
    kit::Window* showStructureRow(const QString& name)
    {
        StructureInventoryDialog* editor = openEditor();
        if (!editor) return nullptr;
        showTable(editor);
        const int row = rowOf(editor, name);
        EXPECT_GE(row, 0) << name.toStdString();
        editor->GetTable()->GetCellView()->setCurrentIndex(editor->GetTable()->GetModel()->index(row, 0));
        settle();
        return editor;
    }

    // ---- Records the demo lacks, stored as their editors store them ------------------------------------
    void addModule(const std::string& name)
    {
        StructureModule module;
        ASSERT_EQ(module.setName(name), 0);
        ASSERT_EQ(getStudy()->mp_structureModuleAssignedManager->getModuleData()->addModule(module), 0);
    }
    // The structure moved into the module.
    void moveIntoModule(const std::string& structure, const std::string& module)
    {
        Structure moved = stored(structure);
        ASSERT_EQ(moved.setModuleByName(module), 0);
        ASSERT_EQ(getStudy()->mp_structureList->replaceStructure(moved), 0);
    }
    void addType(const std::string& name, const std::string& category)
    {
        DamageFunction type;
        ASSERT_EQ(type.setName(name), 0);
        ASSERT_EQ(type.setCategoryByName(category), 0);
        UncertainPairedData& table = *type.getComponentTable(0);
        ASSERT_EQ(table.allocate(2, 0), 0);
        ASSERT_EQ(table.setRow(0, 0.0, 10.0), 0);
        ASSERT_EQ(table.setRow(1, 4.0, 60.0), 0);
        ASSERT_EQ(getStudy()->mp_damageFunctionList->addDamageFunction(type), 0);
    }

    // The computed demo with the structure B041 in a module "NewMod" of its own, assigned to the
    // Without plan in 2025, computed again: made once per test.
    fs::path demoWithNewModule()
    {
        const fs::path study = studies.path() / "NewModule";
        if (fs::exists(study.string() + ".sty")) return study;
        fresh(DemoStudies::at(DemoStudies::Computed), "NewModule");
        addModule("NewMod");
        if (HasFatalFailure()) return {};
        Study& open = *getStudy();
        StructureModuleAssignManager& modules = *open.mp_structureModuleAssignedManager;
        EXPECT_EQ(modules.assignByIds(modules.getModuleData()->findIdByName("NewMod"),
                                      open.mp_planList->findIdByName("Without"), open.mp_yearList->findIdByName("2025")),
                  0);
        moveIntoModule("B041", "NewMod");
        closeStudy();
        // Computed again as the demo is: every plan and year.
        for (const std::string& year : demoYears())
            for (const std::string& plan : demoPlans())
                EXPECT_EQ(runConsole(studies.path(), "stagedmg", {study.string(), plan, year}), 0);
        for (const std::string& plan : demoPlans())
            for (const std::string& year : demoYears())
                EXPECT_EQ(runConsole(studies.path(), "eadrun", {study.string(), plan, year, "0", "0.01", "5"}), 0);
        for (const std::string& plan : demoPlans())
            EXPECT_EQ(runConsole(studies.path(), "eqadrun", {study.string(), plan}), 0);
        return study;
    }

    // The delete of the shown record, the question answered yes.
    void deleteShown(kit::Window& editor)
    {
        notices.queueAnswers({kit::kAnswerOk});
        editor.IssueCommand("editDeleteRecord");
    }
    // The delete done whole on a fresh copy of the study it starts from, and the marks it leaves.
    void wholeDelete(const EditorDelete& d, const fs::path& from, StudyMarks& whole);
};

// A delete through one of the editors: the study it starts from, the record shown, its table, and
// the box of a refusal once the delete's marks reached the study.
struct EditorDelete {
    const char* what;
    std::function<fs::path(RecordDeleteTest&)> start;
    std::function<kit::Window*(RecordDeleteTest&)> show;
    std::string name;
    std::string table;
    const char* markedTag;
    std::function<bool()> held;
    // Whether the box tells the marks exactly when the study's marks changed (else: whenever they did).
    bool marksToldExactly;
};

std::vector<EditorDelete> editorDeletes()
{
    return {
        {"the damage category Public", [](RecordDeleteTest&) { return DemoStudies::at(DemoStudies::Computed); },
         [](RecordDeleteTest& t) { return t.showCategory("Public"); }, "Public", "Category.dbf", "CategoryNotDeleted",
         [] { return categoryHeld("Public"); }, false},
        {"the occupancy type COM1", [](RecordDeleteTest&) { return DemoStudies::at(DemoStudies::Computed); },
         [](RecordDeleteTest& t) { return t.showType("Commercial", "COM1"); }, "COM1", "OccType.dbf",
         "OccupancyTypeNotDeleted", [] { return typeHeld("COM1"); }, true},
        {"the structure module NewMod", [](RecordDeleteTest& t) { return t.demoWithNewModule(); },
         [](RecordDeleteTest& t) { return t.showModule("NewMod"); }, "NewMod", "SgrpData.dbf", "ModuleNotDeleted",
         [] { return moduleHeld("NewMod"); }, true},
    };
}

// The deletes and the inventory form's delete of a structure.
std::vector<EditorDelete> withStructureDelete(std::vector<EditorDelete> deletes)
{
    deletes.push_back({"the structure B041", [](RecordDeleteTest&) { return DemoStudies::at(DemoStudies::Computed); },
                       [](RecordDeleteTest& t) { return t.showStructure("B041"); }, "B041", "STRUCT.dbf",
                       "StructureNotDeletedMarked", [] { return structureHeld("B041"); }, true});
    return deletes;
}

void RecordDeleteTest::wholeDelete(const EditorDelete& d, const fs::path& from, StudyMarks& whole)
{
    ASSERT_FALSE(from.empty());
    fresh(from, "Whole");
    kit::Window* editor = d.show(*this);
    ASSERT_NE(editor, nullptr);
    deleteShown(*editor);
    ASSERT_FALSE(d.held());
    whole = studyMarks();
}

}  // namespace

// Each editor's delete with the record's table taking no writes: one box says that the study keeps
// the record, that nothing was changed or that what was computed from it was marked out of date
// first, and gives the table's note with the system's reason; the record is there.
TEST_F(RecordDeleteTest, EachEditorsRefusedDeleteSaysWhatTheStudyKeepsAndGivesTheTablesNoteAndTheReason)
{
    const fs::path computed = DemoStudies::at(DemoStudies::Computed);
    const fs::path imported = DemoStudies::at(DemoStudies::Imported);
    struct Case {
        const char* what;
        fs::path from;
        std::function<void(RecordDeleteTest&)> prepare;
        std::function<kit::Window*(RecordDeleteTest&)> show;
        std::string name;
        std::string table;
        const char* tag;
        std::function<bool()> held;
    };
    const auto none = [](RecordDeleteTest&) {};
    // A module of B090 alone, assigned to no plan or year: the structure counts in nothing.
    const auto b090Alone = [](RecordDeleteTest& t) {
        t.addModule("Phase2");
        t.moveIntoModule("B090", "Phase2");
    };
    const Case cases[] = {
        {"a category with results", computed, none, [](RecordDeleteTest& t) { return t.showCategory("Public"); },
         "Public", "Category.dbf", "CategoryNotDeleted", [] { return categoryHeld("Public"); }},
        {"a category nothing was computed with", imported, none,
         [](RecordDeleteTest& t) { return t.showCategory("Public"); }, "Public", "Category.dbf", "CannotDelete",
         [] { return categoryHeld("Public"); }},
        {"a module no structure names", imported, [](RecordDeleteTest& t) { t.addModule("Phase2"); },
         [](RecordDeleteTest& t) { return t.showModule("Phase2"); }, "Phase2", "SgrpData.dbf", "CannotDelete",
         [] { return moduleHeld("Phase2"); }},
        {"an occupancy type whose structures count in computed functions", computed, none,
         [](RecordDeleteTest& t) { return t.showType("Commercial", "COM1"); }, "COM1", "OccType.dbf",
         "OccupancyTypeNotDeleted", [] { return typeHeld("COM1"); }},
        {"an occupancy type no structure names", imported,
         [](RecordDeleteTest& t) { t.addType("COM2", "Commercial"); },
         [](RecordDeleteTest& t) { return t.showType("Commercial", "COM2"); }, "COM2", "OccType.dbf", "CannotDelete",
         [] { return typeHeld("COM2"); }},
        {"the inventory form's structure", computed, none,
         [](RecordDeleteTest& t) { return t.showStructure("B041"); }, "B041", "STRUCT.dbf",
         "StructureNotDeletedMarked", [] { return structureHeld("B041"); }},
        {"the inventory table's row", computed, none, [](RecordDeleteTest& t) { return t.showStructureRow("B041"); },
         "B041", "STRUCT.dbf", "StructureNotDeletedMarked", [] { return structureHeld("B041"); }},
        {"the inventory form's structure that counts in nothing", imported, b090Alone,
         [](RecordDeleteTest& t) { return t.showStructure("B090"); }, "B090", "STRUCT.dbf", "CannotDelete",
         [] { return structureHeld("B090"); }},
        {"the inventory table's row of a structure that counts in nothing", imported, b090Alone,
         [](RecordDeleteTest& t) { return t.showStructureRow("B090"); }, "B090", "STRUCT.dbf", "CannotDelete",
         [] { return structureHeld("B090"); }},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh(c.from, "Case" + std::to_string(++round));
        c.prepare(*this);
        if (HasFatalFailure()) return;
        kit::Window* editor = c.show(*this);
        ASSERT_NE(editor, nullptr);
        notices.clear();
        {
            const OpenFileWritesRefused refused(fs::path(getStudy()->getDirectory()) / c.table);
            ASSERT_TRUE(refused.active());
            deleteShown(*editor);
        }
        ASSERT_EQ(notices.count(), 2) << notices.texts().join("\n").toStdString();
        // The note of the table and the system's reason (the file takes no write that would put the
        // record back either, which the note goes on to say).
        QString note = tableNote(c.table, "Bad file descriptor");
        note.chop(1);
        EXPECT_TRUE(lastNotice().startsWith(messageText(c.tag, {QString::fromStdString(c.name), note})))
            << lastNotice().toStdString();
        EXPECT_TRUE(c.held());
    }
}

// The question of the inventory form's delete names a damage function of the structure's own only
// for a structure that has one (of a direct-dollar occupancy type).
TEST_F(RecordDeleteTest, TheFormsQuestionNamesAFunctionOfItsOwnOnlyForAStructureThatHasOne)
{
    fresh(DemoStudies::at(DemoStudies::Imported), "Direct");
    // B090 given a function of its own, as the form stores "Direct".
    DamageFunction own;
    ASSERT_EQ(own.setNameAndDirect("", 1), 0);
    ASSERT_EQ(own.setCategoryByName("Residential"), 0);
    ASSERT_EQ(getStudy()->mp_damageFunctionList->addDamageFunction(own), 0);
    Structure b090 = stored("B090");
    b090.setOccupancyTypeIdRaw(own.getId());
    ASSERT_EQ(getStudy()->mp_structureList->replaceStructure(b090), 0);
    for (const char* name : {"B089", "B090"}) {
        SCOPED_TRACE(name);
        kit::Window* editor = showStructure(name);
        ASSERT_NE(editor, nullptr);
        notices.clear();
        notices.queueAnswers({kit::kAnswerCancel});
        editor->IssueCommand("editDeleteRecord");
        ASSERT_EQ(notices.count(), 1);
        EXPECT_EQ(lastNotice(), messageText(std::string(name) == "B090" ? "DeleteStructureOwnFunction" : "DeleteStructure",
                                            {name}));
        EXPECT_TRUE(structureHeld(name));
    }
}

// Each delete refused at each of its writes in turn (a full disk), on a fresh copy of the study: the
// record stays, and one box says so with the note of the table refused and the system's reason, and
// that what was computed from the record may have been marked out of date when the study's marks
// changed, else that nothing was changed (and no table changed); or, refused after the record's
// delete mark, the delete is done with every mark and tells nothing. Refused at the record's own
// write, the delete leaves every mark the whole delete makes.
TEST_F(RecordDeleteTest, ADeleteRefusedAtAnyWriteKeepsTheRecordAndSaysWhatItMarked)
{
    for (const EditorDelete& d : withStructureDelete(editorDeletes())) {
        SCOPED_TRACE(d.what);
        const fs::path from = d.start(*this);
        StudyMarks whole;
        wholeDelete(d, from, whole);
        if (HasFatalFailure()) return;
        kit::Window* editor = nullptr;
        int round = 0;
        StudyMarks before;
        std::map<std::string, std::string> filesBefore;
        StudyMarks lastRefused;
        QString lastCause;
        QString recordsNote;
        int toldMarked = 0;
        const int writes = forEachRefusedWrite(
            [&] {
                editor = nullptr;
                fresh(from, "Refused" + std::to_string(++round));
                editor = d.show(*this);
                ASSERT_NE(editor, nullptr);
                before = studyMarks();
                filesBefore = tableFiles(getStudy()->getDirectory());
                notices.clear();
            },
            [&] {
                if (editor) deleteShown(*editor);
                return 0;
            },
            [&](int n, int) {
                SCOPED_TRACE("write " + std::to_string(n));
                const StudyMarks after = studyMarks();
                // A delete whose record's delete mark was written is done (a pack refused after it
                // fails nothing), with every mark, and told nothing.
                if (n == 0 || !d.held()) {
                    EXPECT_EQ(notices.count(), 1) << lastNotice().toStdString();
                    EXPECT_FALSE(d.held());
                    EXPECT_EQ(after, whole);
                    return;
                }
                ASSERT_EQ(notices.count(), 2) << lastNotice().toStdString();
                const QString told = lastNotice();
                const QString cause = told.mid(told.lastIndexOf("\n\n") + 2);
                EXPECT_TRUE(std::regex_match(cause.toStdString(),
                                             std::regex("The table .*\\.dbf could not be written: No space left on "
                                                        "device\\.")))
                    << cause.toStdString();
                const bool changed = !(after == before);
                const bool toldMarks = told == messageText(d.markedTag, {QString::fromStdString(d.name), cause});
                EXPECT_TRUE(toldMarks || told == messageText("CannotDelete", {QString::fromStdString(d.name), cause}))
                    << told.toStdString();
                // "Nothing was changed" holds of every table of the study, byte for byte; marks a
                // refused write came among are said to be made only in part, if at all.
                if (toldMarks) {
                    EXPECT_TRUE(told.contains("may have been marked out of date")) << told.toStdString();
                } else {
                    EXPECT_TRUE(tableFiles(getStudy()->getDirectory()) == filesBefore);
                }
                if (d.marksToldExactly) {
                    EXPECT_EQ(toldMarks, changed) << told.toStdString();
                } else if (changed) {
                    EXPECT_TRUE(toldMarks) << told.toStdString();
                }
                toldMarked += toldMarks ? 1 : 0;
                lastRefused = after;
                lastCause = cause;
                recordsNote = tableNote(d.table, "No space left on device");
            },
            400, ENOSPC);
        ASSERT_GT(writes, 1);
        EXPECT_GT(toldMarked, 0);
        EXPECT_EQ(lastRefused, whole);
        // The last write refused that kept the record was its own table's.
        EXPECT_EQ(lastCause.toStdString(), recordsNote.toStdString());
    }
}

// A delete's marks stop at the first that fails: refused at any of its writes while the record
// stays, once (the disk takes the writes after it) or from then on (a full disk), each delete
// (the inventory form's too) leaves the same marks, record for record.
TEST_F(RecordDeleteTest, ADeleteStopsAtItsFirstRefusedWrite)
{
    for (const EditorDelete& d : withStructureDelete(editorDeletes())) {
        SCOPED_TRACE(d.what);
        const fs::path from = d.start(*this);
        ASSERT_FALSE(from.empty());
        int round = 0;
        // The marks the delete leaves with its n-th write refused, and whether that write was reached.
        const auto refusedAt = [&](int n, bool fromThenOn, bool& reached) {
            fresh(from, "Stopped" + std::to_string(++round));
            kit::Window* editor = d.show(*this);
            EXPECT_NE(editor, nullptr);
            if (!editor) return StudyMarks();
            if (fromThenOn) {
                const EngineWritesRefusedFrom refused(n);
                deleteShown(*editor);
            } else {
                const RefusedEngineWrite refused(n, ENOSPC);
                deleteShown(*editor);
                reached = refused.reached();
            }
            return studyMarks();
        };
        int compared = 0;
        for (int n = 1; n <= 400; ++n) {
            SCOPED_TRACE("write " + std::to_string(n));
            bool reached = false;
            const StudyMarks once = refusedAt(n, false, reached);
            if (HasFatalFailure()) return;
            if (!reached) break;
            if (!d.held()) continue;
            bool unused = false;
            EXPECT_EQ(once, refusedAt(n, true, unused));
            ++compared;
        }
        EXPECT_GT(compared, 1);
    }
}

// Each delete killed at each of its writes in turn, on a fresh copy of the study: the study checks
// whole and holds the record, or holds it no more with every mark the whole delete makes.
TEST_F(RecordDeleteTest, ADeleteKilledAtAnyWriteLeavesTheRecordOrEveryMarkOfTheDelete)
{
    for (const EditorDelete& d : editorDeletes()) {
        SCOPED_TRACE(d.what);
        const fs::path from = d.start(*this);
        StudyMarks whole;
        wholeDelete(d, from, whole);
        if (HasFatalFailure()) return;
        int round = 0;
        fs::path study;
        int kept = 0;
        const int writes = forEachKillPoint(
            [&] {
                fresh(from, "Killed" + std::to_string(++round));
                study = m_study;
                closeStudy();
            },
            [&] {
                // The count starts at the delete, not at the opening of the study.
                const int n = xb::writesUntilKilled;
                xb::writesUntilKilled = 0;
                openStudy(study);
                kit::Window* shown = d.show(*this);
                if (!shown) return false;
                xb::writesUntilKilled = n;
                deleteShown(*shown);
                return !d.held();
            },
            [&](int n) {
                SCOPED_TRACE("killed at write " + std::to_string(n));
                EXPECT_EQ(runConsole(studies.path(), "mkstudy", {study.string()}), 0);
                openStudy(study);
                if (d.held()) {
                    ++kept;
                } else {
                    EXPECT_EQ(studyMarks(), whole);
                }
                closeStudy();
            },
            400);
        ASSERT_GT(writes, 1);
        EXPECT_GT(kept, 0);
    }
}
