// The occupancy type editor's Update on the computed demo study, with one of its writes refused by
// the disk or the program killed at it: the study keeps the type as it was, or holds the new one
// with every out-of-date mark its store makes before it; a refused Update is told with its cause
// and with the marks it wrote, and the form keeps the changes for another try.

#include "computed_study_fixture.h"
#include "study_marks.h"

#include "DepthPercentDamageDialog.h"

#include "Comboboxes.h"

#include "DamageFunction.h"
#include "DamageFunctionList.h"

#include "killed_at_write.h"
#include "refused_writes.h"

#include <QAbstractButton>
#include <QLineEdit>

using namespace testsupport;

namespace {

constexpr double kNewRatio = 0.75;

class OccupancyTypeUpdateTest : public ComputedStudyTest {
protected:
    // A fresh copy of the demo study in the state under the name (none open before), not opened.
    fs::path freshStudy(const std::string& name, DemoStudies::State state = DemoStudies::Computed)
    {
        if (m_editor) {
            m_editor->CanClose(0);
            m_editor->Close();
            m_editor = nullptr;
        }
        closeStudy();
        const fs::path study = studies.path() / name;
        fs::remove_all(study);
        fs::remove(study.string() + ".sty");
        return copyDemo(state, name);
    }
    // The editor on the study's only commercial type, COM1, with a new content ratio typed, not
    // yet stored.
    DepthPercentDamageDialog* editCom1(const fs::path& study)
    {
        openStudy(study);
        m_editor = openFromMain<DepthPercentDamageDialog>("economicDepthPercent", "DepthPercentFunctionsAssign");
        if (!m_editor) return nullptr;
        pick(*m_editor, "DamageCategory", "Commercial");
        EXPECT_EQ(m_editor->GetNameList()->currentText(), "COM1");
        QLineEdit* ratio = m_editor->FindItem<QLineEdit>("ContentStructureRatio");
        ratio->selectAll();
        QTest::keyClick(ratio, Qt::Key_Delete);
        QTest::keyClicks(ratio, "0.75");
        EXPECT_TRUE(m_editor->IsModified());
        return m_editor;
    }
    static double storedRatio()
    {
        DamageFunction type;
        EXPECT_EQ(getStudy()->mp_damageFunctionList->readByName("COM1", type), 0);
        return type.getContentRatio();
    }
    static void update(DepthPercentDamageDialog* editor) { editor->FindItem<QAbstractButton>("Add")->click(); }
    QString lastNotice() const { return notices.count() ? notices.records().back().text : QString(); }

    DepthPercentDamageDialog* m_editor = nullptr;
};

// Each write of the Update refused in turn, each on a fresh copy of the study: the notice names
// the type and the refused table, and says that the functions and results it counts in were marked
// out of date exactly when the study's marks changed; the stored type is the old one, and the form
// keeps the new ratio with Update enabled. Refused at its last write, the type's own, the Update
// leaves every mark a store makes.
TEST_F(OccupancyTypeUpdateTest, ARefusedUpdateIsToldWithItsCauseAndTheMarksItWrote)
{
    DepthPercentDamageDialog* editor = nullptr;
    double oldRatio = 0.0;
    StudyMarks before;
    int round = 0;
    QString lastRefusal;
    StudyMarks lastRefusedMarks;
    StudyMarks storedMarks;
    int toldMarked = 0;
    const int writes = forEachRefusedWrite(
        [&] {
            editor = editCom1(freshStudy("Refused" + std::to_string(++round)));
            ASSERT_NE(editor, nullptr);
            oldRatio = storedRatio();
            ASSERT_NE(oldRatio, kNewRatio);
            before = studyMarks();
            ASSERT_EQ(before.outOfDateFunctions, 0) << "a computed study";
            notices.clear();
        },
        [&] {
            update(editor);
            return 0;
        },
        [&](int n, int) {
            const StudyMarks after = studyMarks();
            if (n == 0) {
                EXPECT_EQ(notices.count(), 0) << lastNotice().toStdString();
                EXPECT_DOUBLE_EQ(storedRatio(), kNewRatio);
                EXPECT_FALSE(editor->IsModified());
                storedMarks = after;
                return;
            }
            ASSERT_EQ(notices.count(), 1) << "write " << n;
            const QString told = lastNotice();
            EXPECT_TRUE(told.startsWith("The occupancy type \"COM1\" was not stored: nothing of it was written"))
                << n << ": " << told.toStdString();
            EXPECT_TRUE(told.contains(".dbf could not be written: ")) << n << ": " << told.toStdString();
            const bool marked = !(after == before);
            EXPECT_EQ(told.contains("marked out of date"), marked) << n << ": " << told.toStdString();
            toldMarked += marked ? 1 : 0;
            EXPECT_DOUBLE_EQ(storedRatio(), oldRatio) << "write " << n;
            EXPECT_TRUE(editor->IsModified()) << "write " << n;
            EXPECT_TRUE(editor->IsCommandEnabled("Add")) << "write " << n;
            EXPECT_EQ(editor->FindItem<QLineEdit>("ContentStructureRatio")->text(), "0.75") << "write " << n;
            lastRefusal = told;
            lastRefusedMarks = after;
        },
        200);
    ASSERT_GT(writes, 1);
    EXPECT_GT(toldMarked, 0);
    EXPECT_GT(storedMarks.outOfDateFunctions, 0);
    EXPECT_TRUE(lastRefusal.contains("OccType.dbf could not be written: ")) << lastRefusal.toStdString();
    EXPECT_TRUE(lastRefusal.contains("marked out of date")) << lastRefusal.toStdString();
    EXPECT_EQ(lastRefusedMarks, storedMarks);
}

// Killed at each write of the Update in turn, each on a fresh copy of the study: the study checks
// whole and holds the old type, or the new one with every mark the store makes.
TEST_F(OccupancyTypeUpdateTest, AnUpdateKilledAtAnyWriteLeavesTheOldTypeOrTheNewWithItsMarks)
{
    // What a store that runs to its end leaves.
    const fs::path whole = freshStudy("Whole");
    DepthPercentDamageDialog* editor = editCom1(whole);
    ASSERT_NE(editor, nullptr);
    const double oldRatio = storedRatio();
    update(editor);
    ASSERT_DOUBLE_EQ(storedRatio(), kNewRatio);
    const StudyMarks stored = studyMarks();
    ASSERT_GT(stored.outOfDateFunctions, 0);

    fs::path study;
    int round = 0;
    int keptOld = 0;
    const int writes = forEachKillPoint(
        [&] { study = freshStudy("Killed" + std::to_string(++round)); },
        [&] {
            // The count starts at the Update, not at the opening of the study.
            xb::writesUntilKilled = 0;
            DepthPercentDamageDialog* killed = editCom1(study);
            if (!killed) return false;
            xb::writesUntilKilled = round;
            update(killed);
            return storedRatio() == kNewRatio;
        },
        [&](int n) {
            EXPECT_EQ(runConsole(studies.path(), "mkstudy", {study.string()}), 0) << "write " << n;
            openStudy(study);
            const double ratio = storedRatio();
            if (ratio == kNewRatio) {
                EXPECT_EQ(studyMarks(), stored) << "write " << n;
            } else {
                EXPECT_DOUBLE_EQ(ratio, oldRatio) << "write " << n;
                ++keptOld;
            }
            closeStudy();
        },
        200);
    ASSERT_GT(writes, 1);
    EXPECT_EQ(keptOld, writes);
}

} // namespace
