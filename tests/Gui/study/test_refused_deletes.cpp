// The deletes of the plan, damage reach and stream editors on the computed demo study, refused at
// one of their writes (a full disk; the first ones, the last ones and a score between): the record
// stays, and one box gives the note of the table refused with the system's reason and says what
// the study holds. Refused at a write before which the delete had changed nothing (its first), the
// box says that nothing was changed, and every table of the study is as it was, byte for byte;
// refused later, it says what the delete may have marked out of date and what it removed stays
// removed.

#include "computed_study_fixture.h"
#include "setup_window_fixture.h"

#include "Comboboxes.h"
#include "DamageReachDialog.h"
#include "PlanDefinitionDialog.h"
#include "StudyStreamDialog.h"

#include "DamageReachList.h"
#include "PlanList.h"
#include "StreamList.h"

#include "refused_writes.h"

#include <cerrno>
#include <map>
#include <set>
#include <regex>

using namespace testsupport;

namespace {

class RefusedDeleteTest : public ComputedStudyTest {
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

// A delete through one of the editors: the study it starts from, the record shown and the box of
// a delete refused after it changed the study.
struct EditorDelete {
    const char* what;
    std::function<fs::path(RefusedDeleteTest&)> start;
    std::function<RecordEditorDialog*(RefusedDeleteTest&)> show;
    QString name;
    const char* partialTag;
    std::function<bool()> held;
};

bool reachHeld(const char* stream, const char* reach)
{
    Study& study = *getStudy();
    return study.mp_damageReachList->findIdByNameInStream(study.mp_streamList->findIdByName(stream), reach) > 0;
}

}  // namespace

TEST_F(RefusedDeleteTest, ADeleteRefusedAtAnyWriteSaysWhetherItChangedTheStudy)
{
    const auto computed = [](RefusedDeleteTest&) { return DemoStudies::at(DemoStudies::Computed); };
    const EditorDelete deletes[] = {
        {"the plan Levee", computed,
         [](RefusedDeleteTest& t) -> RecordEditorDialog* {
             auto* plans = t.editor<PlanDefinitionDialog>("configurationDefinition", "PlanDefinition");
             if (plans) choose(plans->GetNameList(), "Levee");
             return plans;
         },
         "Levee", "PlanNotDeleted", [] { return getStudy()->mp_planList->findIdByName("Levee") > 0; }},
        {"the damage reach Lower", computed,
         [](RefusedDeleteTest& t) -> RecordEditorDialog* {
             auto* reaches = t.editor<DamageReachDialog>("configurationReaches", "DamageReach");
             if (!reaches) return nullptr;
             choose(reaches->GetStreamList(), "Bear Creek");
             choose(reaches->GetNameList(), "Lower");
             return reaches;
         },
         "Lower", "ReachNotDeleted", [] { return reachHeld("Bear Creek", "Lower"); }},
        {"the stream Dry Run", [](RefusedDeleteTest& t) { return t.demoWithDryRun(); },
         [](RefusedDeleteTest& t) -> RecordEditorDialog* {
             auto* streams = t.editor<StudyStreamDialog>("configurationStreams", "StudyStreams");
             if (streams) choose(streams->GetNameList(), "Dry Run");
             return streams;
         },
         "Dry Run", "StreamNotDeleted", [] { return getStudy()->mp_streamList->findIdByName("Dry Run") > 0; }},
    };
    for (const EditorDelete& d : deletes) {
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
            before = tableFiles(getStudy()->getDirectory());
            notices.clear();
        };
        const auto deleteShown = [&] {
            // The editor's question, then the study's: yes to both.
            notices.queueAnswers({kit::kAnswerOk, kit::kAnswerOk});
            if (editor) editor->IssueCommand("editDeleteRecord");
        };
        prepare();
        if (HasFatalFailure()) return;
        const int writes = writesMadeBy(deleteShown);
        ASSERT_FALSE(d.held());
        ASSERT_GT(writes, 1);
        // The first writes, the last ones and a score between (a delete of many records makes
        // hundreds).
        std::set<int> refusedAt;
        for (int n = 1; n <= writes; n += n < 20 || n > writes - 10 ? 1 : std::max(1, writes / 20)) refusedAt.insert(n);
        for (int n = std::max(1, writes - 10); n <= writes; ++n) refusedAt.insert(n);
        int toldNothing = 0;
        int toldPartial = 0;
        for (int n : refusedAt) {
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
            const bool nothing = told == messageText("CannotDelete", {d.name, cause});
            EXPECT_TRUE(nothing || told == messageText(d.partialTag, {d.name, cause})) << told.toStdString();
            // The marks a delete refused part way made are not known: it says they may have been made.
            if (!nothing) {
                EXPECT_TRUE(told.contains("may have been marked out of date")) << told.toStdString();
            }
            // "Nothing was changed" is told exactly when no table of the study changed.
            EXPECT_EQ(nothing, tableFiles(getStudy()->getDirectory()) == before) << told.toStdString();
            if (n == 1) {
                EXPECT_TRUE(nothing) << told.toStdString();
            }
            ++(nothing ? toldNothing : toldPartial);
        }
        EXPECT_GT(toldNothing, 0);
        EXPECT_GT(toldPartial, 0);
    }
}
