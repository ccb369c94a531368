// The window bases (title rule, modified flag, OK-only confirm), the start-up version gate, the
// main window's command states with the editing lock, and quitting.

#include "gui_test_support.h"

#include "ClassRegistry.h"
#include "NewWindow.h"
#include "Preferences.h"
#include "ResultWindowBases.h"
#include "StatusWindows.h"
#include "StudyParameters.h"
#include "Table.h"
#include "TableViews.h"
#include "TextItem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest-spi.h>

#include <clocale>
#include <functional>

using testsupport::GuiTest;

namespace {

// An editor that takes part in the editing lock.
class CountedTestDialog : public Dialog {
public:
    // The base class opens first, so the lock is taken only for a window that is already up.
    // ChildOpened raises openChildCount, which ChildClosed in Close has to lower again.
    void Open() override
    {
        Dialog::Open();
        MainDialog::ChildOpened(this);
    }
    // The lock is given back only while the window is still open, so closing twice, or closing a
    // window that never opened, leaves the count alone. The test must come before Dialog::Close,
    // after which IsOpen could no longer tell these cases apart.
    void Close() override
    {
        if (IsOpen()) MainDialog::ChildClosed(this);
        Dialog::Close();
    }
    // Flag 1 with unsaved edits answers 0, which keeps the window open. Flag 1 without edits, and
    // other flags even with edits, get Dialog's own answer.
    int CanClose(int flag) override { return flag == 1 && IsModified() ? 0 : Dialog::CanClose(flag); }
};

class WindowBasesTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The class must be known by name before a test loads a window built on it, so this runs
        // in SetUp and ahead of the test bodies.
        kit::registerClass<CountedTestDialog>("CountedTestDialog", "Dialog");
    }
    // A study object with a name (nothing on disk), made the open study.
    Study* namedStudy(const std::string& name)
    {
        auto* study = new Study();
        EXPECT_EQ(study->mp_studyParameters->setStudyName(name), 0);
        // The old study goes before setStudy, since afterwards getStudy would return the new one;
        // with no study open the delete does nothing. The returned pointer is good only until the
        // next call here or until something closes the study.
        delete getStudy();
        setStudy(study);
        return study;
    }
};

// Both windows are loaded once and opened again for each case, so the title has to be composed
// anew at each Open. After "Bear Creek" the next title must read "Mill Run - Study Conversion",
// with nothing left of the earlier name.
TEST_F(WindowBasesTest, TitlesCarryTheOpenStudysNameBeforeTheWindowsOwnTitle)
{
    std::unique_ptr<kit::Window> dialog(kit::loadWindow("ConversionStatus"));
    std::unique_ptr<kit::Window> confirm(kit::loadWindow("RenameFunctionConfirm"));
    struct Case {
        const char* study;  // nullptr: no study open
        const char* dialogTitle;
        const char* confirmTitle;
    } cases[] = {
        {nullptr, "Study Conversion", "Store Under a New Name"},
        {"", "Study Conversion", "Store Under a New Name"},
        {"Bear Creek", "Bear Creek - Study Conversion", "Bear Creek - Store Under a New Name"},
        {"Mill Run", "Mill Run - Study Conversion", "Mill Run - Store Under a New Name"},
    };
    for (const Case& c : cases) {
        // The pointer is tested, not the text, so "" still opens a study, one with an empty name.
        // Its titles must come out like those with no study, without a leading dash.
        if (c.study) namedStudy(c.study);
        else {
            delete getStudy();
            setStudy(nullptr);
        }
        dialog->Open();
        confirm->Open();
        EXPECT_EQ(dialog->GetTitle(), c.dialogTitle);
        EXPECT_EQ(confirm->GetTitle(), c.confirmTitle);
        // The own title stays the bare text in each round, also after a study's name was shown in
        // front of it.
        EXPECT_EQ(dynamic_cast<Dialog*>(dialog.get())->GetOwnTitle(), "Study Conversion");
        dialog->Close();
        confirm->Close();
    }
}

// A tag the window or the "Messages" dictionary lacks fails the test that looked it up, naming
// what missed; the lookups that may miss by design record nothing.
TEST_F(WindowBasesTest, ALookupThatMissesFailsTheTestThatMadeIt)
{
    std::unique_ptr<kit::Window> window(kit::loadWindow("TestCounted"));
    // The handler answers 1 and does not close anything, so CloseCmd can be issued further down
    // while the window is still needed.
    window->InstallCommands({{"CloseCmd", [](kit::Window&) { return 1; }, {}}});
    struct Case {
        const char* what;
        std::function<void()> lookup;
        const char* named;  // in the failure
    };
    const Case cases[] = {
        {"an item the window lacks", [&] { window->FindItem("Entri"); }, "item \"Entri\" of window \"TestCounted\""},
        {"an item of another kind", [&] { window->FindItem<QAbstractButton>("Entry"); },
         "item \"Entry\" of window \"TestCounted\""},
        {"an item inside a part of the window", [&] { kit::findItem<QLineEdit>(window->Form(), "CloseCmd"); },
         "item \"CloseCmd\" of window \"TestCounted\""},
        {"a command no row answers", [&] { window->IssueCommand("fileClos"); },
         "command \"fileClos\" of window \"TestCounted\""},
        {"a command switched that has neither a row nor an item",
         [&] { window->SetCommandState("fileClos", false); }, "command \"fileClos\" of window \"TestCounted\""},
        {"a message the dictionary lacks", [] { EXPECT_EQ(messageText("BadYaer"), "BadYaer"); },
         "message \"BadYaer\" of \"Messages\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.lookup();
        // The macro wants exactly one non-fatal failure whose text contains c.named, so each
        // lookup has to record a single miss. The test also counts on this call emptying the
        // record: a miss left from one case would be reported again in the next and would spoil
        // the last check.
        EXPECT_NONFATAL_FAILURE(testsupport::expectNoMissedLookups(), c.named);
    }

    // Found, or asked for by a form that may miss, nothing is recorded.
    EXPECT_NE(window->FindItem<QLineEdit>("Entry"), nullptr);
    EXPECT_FALSE(window->HasItem("Entri"));
    EXPECT_FALSE(kit::hasItem(window->Form(), "Entri"));
    EXPECT_EQ(window->IssueCommand("CloseCmd"), 1);
    window->SetCommandState("CloseCmd", true);
    EXPECT_FALSE(getMessage(kMessageFacility, "BadYaer").has_value());
    EXPECT_TRUE(kit::missedLookups().empty());
}

// The lower-case close() is Qt's and goes through the close event, where CanClose may refuse. The
// flag is set before Open as well, to show that opening clears it and does not merely find it
// clear.
TEST_F(WindowBasesTest, OpeningClearsTheModifiedFlagAndTheCloseTestKeepsEdits)
{
    std::unique_ptr<kit::Window> window(kit::loadWindow("TestCounted"));
    window->SetModified(1);
    window->Open();
    EXPECT_EQ(window->IsModified(), 0);
    window->SetModified(1);
    window->close();  // the close box: CanClose(1) refuses while modified
    EXPECT_TRUE(window->IsOpen());
    window->SetModified(0);
    window->close();
    EXPECT_FALSE(window->IsOpen());
}

TEST_F(WindowBasesTest, AnOkConfirmShowsOnlyItsOkButton)
{
    std::unique_ptr<kit::Window> window(kit::loadWindow("TestOkConfirm"));
    EXPECT_NE(window->FindItem<QAbstractButton>("OK"), nullptr);
    // HasItem is used because the button is expected to be missing; a FindItem that misses is
    // recorded and would fail the test.
    EXPECT_FALSE(window->HasItem<QAbstractButton>("Cancel"));
}

// ---- The version gate ----------------------------------------------------------------------------

struct GateCase {
    const char* stored;  // nullptr: nothing stored
    const char* action;  // "OK", "Cancel", "close" on the notice
    bool noticeShown;
    bool mainOpen;
    const char* storedAfter;  // nullptr: nothing stored
};

class VersionGateTest : public GuiTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(VersionGateTest, StoredVersionDecidesBetweenTheNoticeAndTheMainWindow)
{
    const GateCase& c = GetParam();
    // The word "release" in a case stands for the version text the resources hold, both as the
    // stored value and as the expected one, so the cases stay the same when that text changes.
    // Other strings are stored and compared as written.
    const QString release = kit::dictionaryText("Preferences", "KOV-ZEB Version");
    const QString stored = c.stored == nullptr ? QString() : (QString(c.stored) == "release" ? release : QString(c.stored));
    if (c.stored) kit::setPreference("Version", stored);

    std::setlocale(LC_NUMERIC, "C.UTF-8");  // as a user's locale would leave it
    ASSERT_TRUE(startZebmain(registerZebWindows));
    // Passing nullptr only asks for the current setting. Start-up has to bring it back to "C",
    // because under a locale with a decimal comma the C functions would print 0.5 as 0,5 and stop
    // reading "0.5" at the point.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    bool noticeShown = false;
    bool mainOpen = false;
    bool timedOut = false;
    // The timer is set before exec and fires once the loop runs, when startZebmain has already put
    // up either the notice or the main window.
    QTimer::singleShot(0, [&] {
        for (kit::Window* window : kit::openWindows()) {
            if (!kit::isKindOf(window, "LicenseAbout")) continue;
            noticeShown = true;
            // "close" takes the close box, and the other actions name a button of the notice. When
            // the stored version matches, no notice is found and the action goes unused.
            if (QString(c.action) == "close") window->close();
            else window->FindItem<QAbstractButton>(c.action)->click();
        }
        // The program goes on with its main window: end the loop here.
        mainOpen = MainDialog::Instance() != nullptr && MainDialog::Instance()->IsOpen();
        // Only an existing main window needs this push to end the loop. After Cancel or the close
        // box the program must end it by itself; if it does not, the five second timer sets
        // timedOut and the case fails.
        if (MainDialog::Instance()) QTimer::singleShot(0, [] { QApplication::quit(); });
    });
    QTimer::singleShot(5000, [&] {
        timedOut = true;
        QApplication::quit();
    });
    QApplication::exec();
    settle();
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(noticeShown, c.noticeShown);
    EXPECT_EQ(mainOpen, c.mainOpen);
    // A refused notice must leave the preference as it was: "0.0 an older release" with Cancel
    // expects the same text afterwards, and a first start that is refused still has nothing
    // stored. Only OK writes the current version.
    if (c.storedAfter) {
        const QString expected = QString(c.storedAfter) == "release" ? release : QString(c.storedAfter);
        EXPECT_EQ(kit::preference("Version", "-None-"), expected);
    } else {
        EXPECT_FALSE(kit::hasPreference("Version"));
    }
    EXPECT_EQ(notices.count(), 0);
    finishZebmain();
}

// Nothing stored and an older release each go through OK, Cancel and the close box. The matching
// release appears once, since without a notice there is no answer to vary.
INSTANTIATE_TEST_SUITE_P(Gate, VersionGateTest,
                         ::testing::Values(GateCase{nullptr, "OK", true, true, "release"},
                                           GateCase{nullptr, "Cancel", true, false, nullptr},
                                           GateCase{nullptr, "close", true, false, nullptr},
                                           GateCase{"release", "OK", false, true, "release"},
                                           GateCase{"0.0 an older release", "OK", true, true, "release"},
                                           GateCase{"0.0 an older release", "Cancel", true, false, "0.0 an older release"},
                                           GateCase{"0.0 an older release", "close", true, false, "0.0 an older release"}));

// ---- The main window -----------------------------------------------------------------------------

class MainWindowTest : public WindowBasesTest {
protected:
    void SetUp() override
    {
        WindowBasesTest::SetUp();
        main = dynamic_cast<MainDialog*>(kit::loadWindow("MainDialog"));
        ASSERT_NE(main, nullptr);
        main->Open();
    }
    // The states of the commands that the study and the lock switch.
    std::vector<bool> states()
    {
        std::vector<bool> result;
        // The order of the tags is the order of the columns in the expected vectors, which are
        // compared as a whole. A tag added or moved here has to be added or moved in each of them.
        for (const char* tag : {"fileNew", "fileOpen", "fileDelete", "configurationReport", "Configure", "Hydrology",
                                "Economics", "View", "Evaluation"})
            result.push_back(main->IsCommandEnabled(tag));
        return result;
    }
    void openStudyObject()
    {
        // namedStudy only puts the object in place, so the commands are switched on by hand after
        // it.
        namedStudy("Bear Creek");
        main->SetStudyCommands(true);
    }
    // The quit tests end with this window gone, so afterwards they ask MainDialog::Instance() and
    // do not touch the pointer again.
    MainDialog* main = nullptr;
};

TEST_F(MainWindowTest, CommandStatesFollowTheStudyAndTheEditingLock)
{
    //                              new    open   delete report Conf   Hydro  Econ   View   Eval
    const std::vector<bool> none = {true, true, false, false, false, false, false, false, false};
    const std::vector<bool> open = {true, true, true, true, true, true, true, true, true};
    const std::vector<bool> locked = {false, false, false, false, false, true, true, true, true};
    EXPECT_EQ(states(), none);
    openStudyObject();
    EXPECT_EQ(states(), open);

    std::unique_ptr<kit::Window> first(kit::loadWindow("TestCounted"));
    std::unique_ptr<kit::Window> second(kit::loadWindow("TestCounted"));
    first->Open();
    EXPECT_EQ(openChildCount, 1);
    EXPECT_EQ(states(), locked);
    // The count runs 1, 2, 1, 0. Closing the first of two editors leaves one open, so the commands
    // must stay locked until the second one closes too.
    second->Open();
    first->Close();
    EXPECT_EQ(openChildCount, 1);
    EXPECT_EQ(states(), locked);
    second->Close();
    EXPECT_EQ(openChildCount, 0);
    EXPECT_EQ(states(), open);
    // The count never drops below 0.
    MainDialog::ChildClosed(first.get());
    EXPECT_EQ(openChildCount, 0);

    // A lock released with no study open gives back only what needs no study.
    main->SetStudyCommands(false);
    delete getStudy();
    setStudy(nullptr);
    first->Open();
    first->Close();
    EXPECT_EQ(states(), none);
}

TEST_F(MainWindowTest, RowsOfTheLastWindowsAreEnabledAndEmptyRowsDoNothing)
{
    openStudyObject();
    // Every row's window class is registered by now.
    for (const char* tag : {"economicInventory", "EquivalentResults", "ProjectPerformanceReports"})
        EXPECT_TRUE(main->IsCommandEnabled(tag)) << tag;
    // These tags have a row, so issuing them answers 1 and records no missed command, yet no menu
    // carries an action for them.
    for (const char* tag : {"fileClone", "fileManagement", "importOld", "economicEAD"}) {
        EXPECT_EQ(main->IssueCommand(tag), 1) << tag;
        EXPECT_FALSE(main->HasItem<QAction>(tag)) << tag << " is in a menu";
    }
    EXPECT_EQ(MainDialog::CommandTags().size(), 41);
}

TEST_F(MainWindowTest, QuittingAsksBeforeUnsavedChangesAreLostAndClosesTheStudy)
{
    openStudyObject();
    std::unique_ptr<kit::Window> editor(kit::loadWindow("TestCounted"));
    editor->Open();
    // Quitting is expected to delete the report, so it is held by a plain pointer and watched
    // through a QPointer that turns null with it. The editor belongs to a unique_ptr and may only
    // be closed by the quit; if it were deleted there, it would be deleted twice.
    auto* report = kit::loadWindow("TestReport");
    report->Open();
    QPointer<kit::Window> reportAlive(report);
    editor->SetModified(1);

    // The answer is queued first because the question is asked and answered inside IssueCommand.
    // After Cancel the command still returns 1, but the study, the main window and the editor must
    // all be as before.
    notices.queueAnswers({"Cancel"});
    EXPECT_EQ(main->IssueCommand("fileQuit"), 1);
    EXPECT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.records()[0].text, messageText("ChangesLost"));
    EXPECT_TRUE(main->IsOpen());
    EXPECT_NE(getStudy(), nullptr);
    EXPECT_TRUE(editor->IsOpen());

    notices.queueAnswers({"Ok"});
    main->IssueCommand("fileQuit");
    settle();
    EXPECT_EQ(getStudy(), nullptr);
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_TRUE(reportAlive.isNull());
    EXPECT_EQ(MainDialog::Instance(), nullptr);
}

TEST_F(MainWindowTest, TheCloseBoxQuitsUnlessTheUserKeepsUnsavedChanges)
{
    openStudyObject();
    std::unique_ptr<kit::Window> editor(kit::loadWindow("TestCounted"));
    editor->Open();
    editor->SetModified(1);
    notices.queueAnswers({"Cancel"});
    main->close();
    EXPECT_TRUE(main->IsOpen());
    // With the flag cleared there are no edits to ask about, so no answer is queued for this
    // second close.
    editor->SetModified(0);
    main->close();
    settle();
    EXPECT_EQ(getStudy(), nullptr);
    EXPECT_EQ(MainDialog::Instance(), nullptr);
}

TEST_F(MainWindowTest, EscapeNeverClosesTheMainWindowNorEndsTheProgram)
{
    const struct {
        bool studyOpen;
        bool unsavedEdits;
    } cases[] = {{false, false}, {true, false}, {true, true}};
    std::unique_ptr<kit::Window> editor(kit::loadWindow("TestCounted"));
    // The rounds build on one another: the study opened in the second is still there in the third,
    // where the editor with edits joins it. The notices are cleared each time so that the count
    // belongs to this key press alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.studyOpen) + std::to_string(c.unsavedEdits));
        if (c.studyOpen && !getStudy()) openStudyObject();
        if (c.unsavedEdits) {
            editor->Open();
            editor->SetModified(1);
        }
        notices.clear();
        QTest::keyClick(main, Qt::Key_Escape);
        settle();
        EXPECT_EQ(MainDialog::Instance(), main);
        EXPECT_TRUE(main->IsOpen());
        EXPECT_EQ(notices.count(), 0);
        EXPECT_EQ(getStudy() != nullptr, c.studyOpen);
    }
    // Quit still ends it.
    editor->SetModified(0);
    main->IssueCommand("fileQuit");
    settle();
    EXPECT_EQ(MainDialog::Instance(), nullptr);
}

TEST_F(MainWindowTest, TheStudyItemsAreShownReadOnly)
{
    for (const char* tag : {"FileName", "Title", "Description"}) {
        auto* item = main->FindItem<QLineEdit>(tag);
        ASSERT_NE(item, nullptr) << tag;
        EXPECT_TRUE(item->isReadOnly()) << tag;
        // Drawn on the window's own colour, not as a field one types into.
        EXPECT_EQ(item->palette().color(QPalette::Base), main->palette().color(QPalette::Window)) << tag;
        EXPECT_FALSE(item->hasFrame()) << tag;
    }
}

// ---- Plot and report windows ---------------------------------------------------------------------

TEST_F(WindowBasesTest, HeaderPlaceholdersAreReplacedAtTheirFirstOccurrenceOnly)
{
    auto* plot = dynamic_cast<PlotDialog*>(kit::loadWindow("TestPlot"));
    ASSERT_NE(plot, nullptr);
    // The header holds %PlanName% twice. This call fills the first place, the unknown placeholder
    // changes nothing, and the second %PlanName% stays as plain text in the result. The calls need
    // not follow the order of the placeholders.
    plot->ReplaceHeaderText("%PlanName%", "Levee");
    plot->ReplaceHeaderText("%Missing%", "x");
    plot->ReplaceHeaderText("%StudyTitle%", "Bear Creek");
    EXPECT_EQ(plot->FindItem<QLabel>("Header")->text(), "Bear Creek - Levee and %PlanName%");
    ASSERT_NE(plot->GetPlot(), nullptr);
    plot->GetData().x() = {1, 2, 3};
    plot->GetData().AddSeries("+1 SD", {10, 20, 30});
    plot->GetData().SetSetting("XTitle", "Probability");
    plot->GetPlot()->SetData(plot->GetData());
    EXPECT_EQ(plot->GetPlot()->chart()->series().size(), 1);

    // Neither window has an owner here, so each must delete itself once closed, one by the close
    // box and one by CloseCmd. The QPointers turn null only if that happened, and plot must not be
    // used after settle.
    QPointer<kit::Window> closedByBox(kit::loadWindow("TestReport"));
    closedByBox->Open();
    closedByBox->close();
    QPointer<kit::Window> closedByCommand(plot);
    plot->Open();
    plot->IssueCommand("CloseCmd");
    settle();
    EXPECT_TRUE(closedByBox.isNull());
    EXPECT_TRUE(closedByCommand.isNull());
}

TEST_F(WindowBasesTest, AReportWindowsTableSelectsNothingAndCarriesThePrintCommands)
{
    QPointer<kit::Window> window(kit::loadWindow("TestReport"));
    auto* report = dynamic_cast<ReportDialog*>(window.data());
    ASSERT_NE(report, nullptr);
    ASSERT_NE(report->GetTable(), nullptr);
    EXPECT_EQ(report->GetTable()->GetCellView()->GetSelectionMethod(), 4);
    for (const char* tag : {"PrintReport", "PrintSetup", "CloseCmd"}) EXPECT_TRUE(report->HasCommand(tag)) << tag;
    report->Open();
    report->IssueCommand("CloseCmd");
    settle();
    EXPECT_TRUE(window.isNull());
}

// A window made anew for a command opens owned by and over its opener; one of another class than
// the opener takes is deleted unopened, and a tag without a window is told.
TEST_F(WindowBasesTest, ANewWindowOpensOverItsOpenerOrGoesWhole)
{
    std::unique_ptr<kit::Window> opener(kit::loadWindow("TestItems"));
    opener->Open();
    // allWidgets also lists windows that were never shown, so a window that was made, rejected and
    // left behind would raise this count.
    auto windowCount = [] {
        int count = 0;
        for (QWidget* widget : QApplication::allWidgets())
            if (qobject_cast<kit::Window*>(widget)) ++count;
        return count;
    };
    const struct {
        const char* tag;
        bool opens;
        bool told;
    } cases[] = {
        {"TestPlot", true, false},
        {"TestReport", false, false},  // a report, not a plot
        {"NoSuchWindow", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        notices.clear();
        const int before = windowCount();
        bool filled = false;
        // The callback runs only for a window of the wanted class, so for "TestReport" filled
        // stays false and the result is null. No settle stands between the call and the count
        // below, so the rejected window has to be deleted at once and not by a deferred delete.
        PlotDialog* plot = openNewWindow<PlotDialog>(c.tag, opener.get(), [&filled](PlotDialog&) { filled = true; });
        EXPECT_EQ(plot != nullptr, c.opens);
        EXPECT_EQ(filled, c.opens);
        EXPECT_EQ(windowCount(), before + (c.opens ? 1 : 0));
        EXPECT_EQ(notices.count(), c.told ? 1 : 0);
        if (c.told) {
            EXPECT_EQ(notices.records()[0].title, "ZEB Error");
        }
        if (plot) {
            EXPECT_TRUE(plot->IsOpen());
            EXPECT_EQ(plot->GetLeader(), opener.get());
            plot->Close();
        }
    }
}

TEST_F(WindowBasesTest, InputTablesTypeThroughTheProgramsTextItemAndItsFilter)
{
    ktable input;
    input.Init();
    input.SetRowCount(1);
    input.SetColumnCount(2);
    input.SetColumnReadOnly(-2, 0);
    auto* years = new TableTextEditor(input);
    years->SetFilterSpec(QStringLiteral("SYear:I4"));
    input.SetColumnEditor(0, years);
    input.SetColumnEditor(1, newTableTextEditor(input));
    input.resize(300, 100);
    input.show();

    ASSERT_EQ(input.BeginEditAt(0, 0), 1);
    // Both columns share this one entry, so its filter has to be set anew at each BeginEditAt. In
    // column 0 the spec makes it Integer and "a" is refused; in column 1 the same entry has no
    // filter and takes "a".
    auto* entry = TextItem::Cast(years->GetItem());
    ASSERT_NE(entry, nullptr) << "the shared entry is the program's text item";
    EXPECT_EQ(entry->GetFilter().type, FilterType::Integer);
    EXPECT_FALSE(entry->InsertFiltered("a"));
    input.CommitEdit();
    ASSERT_EQ(input.BeginEditAt(0, 1), 1);
    EXPECT_EQ(entry->GetFilter().type, FilterType::None) << "a column without a spec has no filter";
    EXPECT_TRUE(entry->InsertFiltered("a"));
    input.CommitEdit();
}

} // namespace
