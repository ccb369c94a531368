// What the user answered to an editor's close holds: the frequency, stage-discharge and stage-damage
// editors on a key of the computed demo study, their form changed, Store pressed by its access key and
// the editor closed at once by Escape or by the window manager, the question "ChangesLost" answered
// OK. The editor ends closed and the study holds the old function, with no question of the closed
// editor after it: the Store's delayed click is dropped with the close; and a Store that came in
// while the question ran is dropped when the close is accepted.

#include "computed_study_fixture.h"
#include "setup_window_fixture.h"
#include "function_tables.h"

#include "FunctionEditorDialog.h"
#include "Messages.h"

#include "Comboboxes.h"
#include "MnemonicClicks.h"
#include "TextItem.h"

#include "AggDamgFuncAssignManager.h"
#include "FreqFuncAssignManager.h"
#include "RatingCurveAssignManager.h"
#include "Study.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include <functional>

using namespace testsupport;

namespace {

using Level = FunctionEditorDialog;

struct EditorAtKey {
    const char* label;
    const char* command;
    const char* tag;
    const char* category;  // none: a kind without categories
    std::function<DbfFileZbAssignedManager&(Study&)> manager;
};

const EditorAtKey kEditors[] = {
    {"frequency", "FreqFuncCmd", "FreqFunc", nullptr,
     [](Study& s) -> DbfFileZbAssignedManager& { return *s.mp_theFreqFuncAssignedManager; }},
    {"stage-discharge", "StageDischargeDefineCmd", "StageDischargeDefine", nullptr,
     [](Study& s) -> DbfFileZbAssignedManager& { return *s.mp_theRatingCurveAssignedManager; }},
    {"stage-damage", "DefineStageDamageCmd", "StageDamageDefine", "Residential",
     [](Study& s) -> DbfFileZbAssignedManager& { return *s.mp_theAggDamageAssignedManager; }},
};

// How the close comes: Escape, or the window manager's close (the close box).
enum class CloseBy { Escape, WindowManager };

class ClosesKeepTheAnswer : public ComputedStudyTest,
                            public ::testing::WithParamInterface<std::tuple<int, CloseBy>> {
protected:
    const EditorAtKey& editorCase() const { return kEditors[std::get<0>(GetParam())]; }
    CloseBy closeBy() const { return std::get<1>(GetParam()); }

    // The computed demo opened, the editor on Without 2025 Bear Creek Lower, its description typed
    // over; before holds the kind's tables.
    void openChanged()
    {
        openDemo(DemoStudies::Computed);
        editor = openFromMain<FunctionEditorDialog>(editorCase().command, editorCase().tag);
        ASSERT_NE(editor, nullptr);
        editor->GetList(Level::kPlanLevel)->SelectValueByText("Without");
        editor->GetList(Level::kYearLevel)->SelectValueByText("2025");
        editor->GetList(Level::kStreamLevel)->SelectValueByText("Bear Creek");
        editor->GetList(Level::kReachLevel)->SelectValueByText("Lower");
        if (editorCase().category) editor->GetList(Level::kCategoryLevel)->SelectValueByText(editorCase().category);
        ASSERT_EQ(editor->GetFormState(), Level::kShown);
        before = tables();
        editor->activateWindow();
        QApplication::setActiveWindow(editor);
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
        type(editor->GetDescriptionItem(), "not to be stored");
        ASSERT_TRUE(editor->IsModified());
        ASSERT_TRUE(editor->IsCommandEnabled(editor->Words().storeCommand));
        notices.clear();
    }
    KindTables tables() { return readKindTables(editorCase().manager(*getStudy())); }

    // Store's access key, as the user types it where the focus is.
    void pressStore()
    {
        auto* store = editor->FindItem<QAbstractButton>(editor->Words().storeCommand);
        ASSERT_NE(store, nullptr);
        const QKeySequence key = QKeySequence::mnemonic(store->text());
        ASSERT_FALSE(key.isEmpty()) << store->text().toStdString();
        QWidget* focus = QApplication::focusWidget();
        QTest::keySequence(focus ? focus : editor, key);
    }
    void closeEditor()
    {
        if (closeBy() == CloseBy::Escape) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : editor, Qt::Key_Escape);
        } else {
            editor->close();
        }
    }

    FunctionEditorDialog* editor = nullptr;
    KindTables before;
};

// Store then the close at once, answered OK: the click of Store is dropped with the close.
TEST_P(ClosesKeepTheAnswer, StoreThenACloseAtOnceAnsweredOkStoresNothing)
{
    openChanged();
    ASSERT_NE(editor, nullptr);
    pressStore();
    ASSERT_TRUE(kit::hasPendingClick(editor));
    closeEditor();
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_FALSE(kit::hasPendingClick(editor));
    QTest::qWait(5 * kit::kMnemonicClickDelayMs);
    settle();
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_EQ(notices.texts(), QStringList({messageText("ChangesLost")}));
    EXPECT_EQ(tables(), before) << describe(tables());
}

// The close question shown as the user sees it; Store comes in while it runs (as a click that
// fires meanwhile): held, then dropped when OK accepts the close. No question of the closed
// editor comes after it, and the study holds the old function.
TEST_P(ClosesKeepTheAnswer, AStoreHeldWhileTheCloseQuestionRunsIsDroppedWhenTheCloseIsAccepted)
{
    openChanged();
    ASSERT_NE(editor, nullptr);
    kit::MessageBoxRunner shown;
    kit::ScopedNoticeRunner scoped(shown);
    bool asked = false;
    whenModalOf<QMessageBox>([&](QMessageBox* box) {
        ASSERT_NE(box, nullptr) << "no close question";
        asked = box->text() == messageText("ChangesLost");
        EXPECT_TRUE(editor->IsWaiting());
        EXPECT_EQ(editor->IssueCommand(editor->Words().storeCommand), 1);
        for (QAbstractButton* button : box->buttons())
            if (QString(button->text()).remove('&') == "OK") button->click();
    });
    closeEditor();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(editor->IsOpen());
    // Anything the closed editor would ask afterwards is seen (and cancelled).
    QStringList after;
    whenModalOf<QMessageBox>(
        [&after](QMessageBox* box) {
            if (!box) return;
            after << box->text();
            box->reject();
        },
        1000);
    QTest::qWait(1200);
    settle();
    EXPECT_TRUE(after.isEmpty()) << after.join("\n").toStdString();
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_EQ(tables(), before) << describe(tables());
}

std::string closeName(const ::testing::TestParamInfo<std::tuple<int, CloseBy>>& param)
{
    static const char* const editors[] = {"Frequency", "StageDischarge", "StageDamage"};
    return std::string(editors[std::get<0>(param.param)]) +
           (std::get<1>(param.param) == CloseBy::Escape ? "Escape" : "WindowManagerClose");
}

INSTANTIATE_TEST_SUITE_P(Editors, ClosesKeepTheAnswer,
                         ::testing::Combine(::testing::Range(0, 3),
                                            ::testing::Values(CloseBy::Escape, CloseBy::WindowManager)),
                         closeName);

} // namespace
