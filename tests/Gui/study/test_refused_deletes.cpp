// The deletes of the plan, damage reach and stream editors on the computed demo study, refused at
// each of their writes in turn (a full disk): the record stays, and one box gives the note of the
// table refused with the system's reason and says what the study holds. Refused at a write before
// which the delete had changed nothing (its first), the box says that nothing was changed, and
// every table of the study is as it was, byte for byte; refused later, it says what the delete may
// have marked out of date, and names what its delete removed, whole or in part, and what the
// record keeps, each as the study's tables hold them after the refusal.

#include "computed_study_fixture.h"
#include "setup_window_fixture.h"

#include "Comboboxes.h"
#include "DamageReachDialog.h"
#include "PlanDefinitionDialog.h"
#include "StudyStreamDialog.h"

#include "AggDamgFuncAssignManager.h"
#include "DamageReachList.h"
#include "EadResultAssignManager.h"
#include "EquivalentResultsStorage.h"
#include "FreqFuncAssignManager.h"
#include "LeveeAssignManager.h"
#include "PlanList.h"
#include "RatingCurveAssignManager.h"
#include "StreamList.h"
#include "StructureList.h"
#include "StructureModuleAssignManager.h"
#include "WspAssignManager.h"

#include "refused_writes.h"

#include <cerrno>
#include <map>
#include <regex>
#include <tuple>

using namespace testsupport;

namespace {

// What a delete removes with its record: its words in the box, and the table whose records name
// the record's id in the field of that description (none: the assignments' key field of the
// record's list).
struct Removed {
    const char* words;
    std::function<DbfFileManager*(Study&)> table;
    const char* field = nullptr;
};

// The records of the table that name the id (records marked deleted, which a refused pack leaves,
// do not count).
int recordsNaming(DbfFileManager* table, const char* field, int id)
{
    if (!table || !table->isOpen()) return 0;
    DATA4* data = table->getTable();
    FIELD4* handle = table->getFieldHandleByDescription(field);
    if (!data || !handle) return 0;
    d4tagSelect(data, nullptr);
    int count = 0;
    for (int rc = d4top(data); rc == 0 && !d4eof(data); rc = d4skip(data, 1))
        if (!d4deleted(data) && f4long(handle) == id) ++count;
    return count;
}

template <class Manager>
std::function<DbfFileManager*(Study&)> lookupOf(std::unique_ptr<Manager> Study::*manager)
{
    return [manager](Study& study) -> DbfFileManager* {
        return study.*manager ? (study.*manager)->getLookupManager() : nullptr;
    };
}

const Removed kEadResults{"its expected annual damage results", lookupOf(&Study::mp_theEadResultsAssignedManager)};
const Removed kStageDamage{"its stage-damage functions", lookupOf(&Study::mp_theAggDamageAssignedManager)};
const Removed kProfileSets{"its profile sets", lookupOf(&Study::mp_theWspAssignedManager)};
const Removed kFrequency{"its frequency functions", lookupOf(&Study::mp_theFreqFuncAssignedManager)};
const Removed kStageDischarge{"its stage-discharge functions", lookupOf(&Study::mp_theRatingCurveAssignedManager)};
const Removed kLevees{"its levees", lookupOf(&Study::mp_theLeveeAssignedManager)};
const Removed kModules{"its structure modules", lookupOf(&Study::mp_structureModuleAssignedManager)};
const Removed kEquivalents{"its equivalent annual damage results",
                           [](Study& study) -> DbfFileManager* { return study.mp_equivalentResults.get(); }, "PLAN ID"};
const Removed kReaches{"its damage reaches",
                       [](Study& study) -> DbfFileManager* { return study.mp_damageReachList.get(); }, "ID STREAM"};
const Removed kStructures{"its structures",
                          [](Study& study) -> DbfFileManager* { return study.mp_structureList.get(); }, "STREAM ID"};

// "a", "a and b", "a, b and c".
QString inSentence(const QStringList& items)
{
    if (items.size() < 2) return items.join(QString());
    return items.mid(0, items.size() - 1).join(", ") + " and " + items.back();
}

// Each delete is walked in parts of its writes, so that the parts run side by side.
constexpr int kParts = 4;

// The delete and the part of its writes.
class RefusedDeleteTest : public ComputedStudyTest,
                          public ::testing::WithParamInterface<std::tuple<std::size_t, int>> {
public:
    // The editor of the command, opened from the main window.
    template <class Editor>
    Editor* editor(const char* command, const char* form)
    {
        return openFromMain<Editor>(command, form);
    }
    // The computed demo with a stream Dry Run and a reach on it that holds nothing: made once.
    fs::path demoWithDryRun()
    {
        const fs::path study = studies.path() / "DryRun";
        if (fs::exists(study.string() + ".sty")) return study;
        copyStudy(DemoStudies::at(DemoStudies::Computed), study);
        importInto(study, std::string(kDryRun) +
                              "Rch_Name\tRch_Desc\tStream_Nme\tBeg_Sta\tEnd_Sta\tBank\tIndex_Sta\n"
                              "Dry\tA reach without functions\tDry Run\t0\t100\tBoth\t50\n");
        return study;
    }
};

// A delete through one of the editors: the study it starts from, the record shown, what its delete
// removes in the order it removes them, and the box of a delete refused after it changed the study.
struct EditorDelete {
    const char* what;
    std::function<fs::path(RefusedDeleteTest&)> start;
    const char* record;  // as the box names it
    QString name;
    const char* keyField;  // of the record's id in a lookup table
    std::function<RecordEditorDialog*(RefusedDeleteTest&)> show;
    std::function<int()> id;
    std::vector<Removed> removes;
    const char* partialTag;
    std::function<bool()> held;
};

int reachId(const char* stream, const char* reach)
{
    Study& study = *getStudy();
    return study.mp_damageReachList->findIdByNameInStream(study.mp_streamList->findIdByName(stream), reach);
}

std::vector<EditorDelete> editorDeletes()
{
    const auto computed = [](RefusedDeleteTest&) { return DemoStudies::at(DemoStudies::Computed); };
    const auto streamShown = [](const char* name) {
        return [name](RefusedDeleteTest& t) -> RecordEditorDialog* {
            auto* streams = t.editor<StudyStreamDialog>("configurationStreams", "StudyStreams");
            if (streams) choose(streams->GetNameList(), name);
            return streams;
        };
    };
    return {
        {"the plan Levee", computed, "plan", "Levee", "PLAN ID",
         [](RefusedDeleteTest& t) -> RecordEditorDialog* {
             auto* plans = t.editor<PlanDefinitionDialog>("configurationDefinition", "PlanDefinition");
             if (plans) choose(plans->GetNameList(), "Levee");
             return plans;
         },
         [] { return getStudy()->mp_planList->findIdByName("Levee"); },
         {kEadResults, kEquivalents, kStageDamage, kProfileSets, kFrequency, kStageDischarge, kLevees, kModules},
         "PlanNotDeleted", [] { return getStudy()->mp_planList->findIdByName("Levee") > 0; }},
        {"the damage reach Lower", computed, "damage reach", "Lower", "REACH ID",
         [](RefusedDeleteTest& t) -> RecordEditorDialog* {
             auto* reaches = t.editor<DamageReachDialog>("configurationReaches", "DamageReach");
             if (!reaches) return nullptr;
             choose(reaches->GetStreamList(), "Bear Creek");
             choose(reaches->GetNameList(), "Lower");
             return reaches;
         },
         [] { return reachId("Bear Creek", "Lower"); },
         {kEadResults, kFrequency, kStageDischarge, kLevees, kStageDamage},
         "ReachNotDeleted", [] { return reachId("Bear Creek", "Lower") > 0; }},
        {"the stream Bear Creek", computed, "stream", "Bear Creek", "STREAM ID", streamShown("Bear Creek"),
         [] { return getStudy()->mp_streamList->findIdByName("Bear Creek"); },
         {kEadResults, kFrequency, kStageDischarge, kLevees, kStageDamage, kProfileSets, kReaches, kStructures},
         "StreamNotDeleted", [] { return getStudy()->mp_streamList->findIdByName("Bear Creek") > 0; }},
        {"the stream Dry Run", [](RefusedDeleteTest& t) { return t.demoWithDryRun(); }, "stream", "Dry Run",
         "STREAM ID", streamShown("Dry Run"),
         [] { return getStudy()->mp_streamList->findIdByName("Dry Run"); }, {kReaches}, "StreamNotDeleted",
         [] { return getStudy()->mp_streamList->findIdByName("Dry Run") > 0; }},
    };
}

// The records that name the id, of each thing the delete removes.
std::vector<int> held(const EditorDelete& d, int id)
{
    std::vector<int> counts;
    for (const Removed& removed : d.removes)
        counts.push_back(recordsNaming(removed.table(*getStudy()), removed.field ? removed.field : d.keyField, id));
    return counts;
}

// What the box says the delete did, read from the tables: each thing the record held before is
// removed whole (none left), in part (fewer left) or kept (all left), in that order.
QString stepsHeld(const EditorDelete& d, const std::vector<int>& before, const std::vector<int>& after)
{
    QStringList removed;
    QStringList kept;
    bool keeping = false;
    for (std::size_t i = 0; i < d.removes.size(); ++i) {
        if (before[i] == 0) continue;
        const QString words = d.removes[i].words;
        if (after[i] == 0) {
            EXPECT_FALSE(keeping) << words.toStdString() << " went after a part that stays";
            removed << words;
        } else if (after[i] < before[i]) {
            EXPECT_FALSE(keeping) << words.toStdString() << " went in part after a part that stays";
            removed << "some of " + words;
            kept << "the rest of " + words;
            keeping = true;
        } else {
            EXPECT_EQ(after[i], before[i]) << words.toStdString();
            kept << words;
            keeping = true;
        }
    }
    const QString record = d.record;
    if (removed.isEmpty() && kept.isEmpty())
        return "and nothing is assigned to the " + record + " for its delete to remove";
    if (removed.isEmpty()) return "and it had removed nothing yet; the " + record + " keeps " + inSentence(kept);
    if (kept.isEmpty()) return "and it removed " + inSentence(removed) + "; the " + record + " keeps none of them";
    return "and it removed " + inSentence(removed) + "; the " + record + " keeps " + inSentence(kept);
}

}  // namespace

TEST_P(RefusedDeleteTest, ABoxOfADeleteRefusedAtAnyWriteSaysWhatTheStudyHolds)
{
    const auto [which, part] = GetParam();
    const EditorDelete d = editorDeletes()[which];
    SCOPED_TRACE(d.what);
    const fs::path from = d.start(*this);
    RecordEditorDialog* editor = nullptr;
    std::map<std::string, std::string> before;
    int round = 0;
    const auto prepare = [&] {
        reopenCopy(from, "Refused" + std::to_string(++round));
        editor = d.show(*this);
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(editor->GetNameList()->currentText(), d.name);
        notices.clear();
    };
    const auto deleteShown = [&] {
        // The editor's question, then the study's: yes to both.
        notices.queueAnswers({kit::kAnswerOk, kit::kAnswerOk});
        if (editor) editor->IssueCommand("editDeleteRecord");
    };
    prepare();
    if (HasFatalFailure()) return;
    const int id = d.id();
    // Every copy starts from the same tables.
    before = tableFiles(getStudy()->getDirectory());
    const std::vector<int> heldBefore = held(d, id);
    // The demo's record holds every thing its delete removes.
    for (std::size_t i = 0; i < heldBefore.size(); ++i) EXPECT_GT(heldBefore[i], 0) << d.removes[i].words;
    prepare();
    if (HasFatalFailure()) return;
    const int writes = writesMadeBy(deleteShown);
    ASSERT_FALSE(d.held());
    ASSERT_GT(writes, 1);
    int toldNothing = 0;
    for (int n = writes * part / kParts + 1; n <= writes * (part + 1) / kParts; ++n) {
        SCOPED_TRACE("write " + std::to_string(n) + " of " + std::to_string(writes));
        prepare();
        if (HasFatalFailure()) return;
        {
            const RefusedEngineWrite refused(n, ENOSPC);
            deleteShown();
            EXPECT_TRUE(refused.reached());
        }
        if (!d.held()) {
            // Done: no box after the two questions.
            EXPECT_EQ(notices.count(), 2) << notices.texts().join("\n").toStdString();
            continue;
        }
        ASSERT_EQ(notices.count(), 3) << notices.texts().join("\n").toStdString();
        const QString told = notices.texts().back();
        const QString cause = told.mid(told.lastIndexOf("\n\n") + 2);
        EXPECT_TRUE(std::regex_match(cause.toStdString(),
                                     std::regex("The table .* could not be written: No space left on device\\.")))
            << cause.toStdString();
        // "Nothing was changed" is told exactly when no table of the study changed.
        const bool nothing = told == messageText("CannotDelete", {d.name, cause});
        EXPECT_EQ(nothing, tableFiles(getStudy()->getDirectory()) == before) << told.toStdString();
        if (n == 1) {
            EXPECT_TRUE(nothing) << told.toStdString();
        }
        if (nothing) {
            ++toldNothing;
            continue;
        }
        // The marks a delete refused part way made are not known: the box says they may have been
        // made. What it removed is read from the tables.
        const QString steps = stepsHeld(d, heldBefore, held(d, id));
        EXPECT_EQ(told.toStdString(), messageText(d.partialTag, {d.name, steps, cause}).toStdString());
        EXPECT_TRUE(told.contains("may have been marked out of date")) << told.toStdString();
    }
    // Its first write changes nothing.
    if (part == 0) {
        EXPECT_GT(toldNothing, 0);
    }
}

// "PlanWrites1of4": the delete and the part of its writes.
std::string partName(const ::testing::TestParamInfo<std::tuple<std::size_t, int>>& info)
{
    const char* const names[] = {"Plan", "Reach", "Stream", "StreamOfOneReach"};
    return names[std::get<0>(info.param)] + std::string("Writes") +
           std::to_string(std::get<1>(info.param) + 1) + "of" + std::to_string(kParts);
}

INSTANTIATE_TEST_SUITE_P(EditorDeletes, RefusedDeleteTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, editorDeletes().size()),
                                            ::testing::Range(0, kParts)),
                         partName);
