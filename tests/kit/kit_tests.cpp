// The kit: class registry, resources with their writable copies, preferences, number formats,
// notices and the counted beep, window and confirm bases with their commands, the file chooser,
// the nested runs of dialogs over windows, a close that drops what its window held and the access
// keys' clicks pending in it, and the window files' plain-text boxes, which paste nothing harmlessly.

#include "ClassRegistry.h"
#include "Clipboard.h"
#include "FileChooser.h"
#include "FilePageSetup.h"
#include "KitFailure.h"
#include "NestedRun.h"
#include "Notices.h"
#include "MnemonicClicks.h"
#include "NumberFormat.h"
#include "Preferences.h"
#include "PlainTextBox.h"
#include "Printing.h"
#include "Resources.h"
#include "Window.h"

#include "paste_routes.h"
#include "qt_test_support.h"
#include "test_folders.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class TestConfirm : public kit::ConfirmWindow {
public:
    int refusals = 0;  // OK presses still to refuse
    int accepts = 0;
    std::function<void(TestConfirm&)> whileAccepting;  // what Accept does first (a question)
    int Accept() override
    {
        ++accepts;
        if (whileAccepting) whileAccepting(*this);
        if (refusals > 0) {
            --refusals;
            return 0;
        }
        return kit::ConfirmWindow::Accept();
    }
};

class TestMain : public kit::Window {
public:
    int keepOpen = 0;
    // What the close hook does instead (a question whether changes may be lost).
    std::function<int()> hook;
    int HookClose() override { return hook ? hook() : keepOpen; }
};

class KitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::qtApplication();
        QCoreApplication::setOrganizationName("ZebKitTests");
        QCoreApplication::setApplicationName("kit_tests");
        kit::setResourceRoot(":/kittest");
        kit::setConfigFolder(QString::fromStdString(m_config.str()));
        kit::registerClass<TestConfirm>("TestConfirm", "Confirm");
        kit::registerClass<TestMain>("TestMain", "Dialog");
        kit::registerClass<kit::Window>("Dialog", "");
        kit::registerClass<kit::ConfirmWindow>("Confirm", "");
        kit::resetBeepCount();
    }
    testsupport::TempFolder m_config{"kitconfig"};
};

TEST_F(KitTest, RegistryMakesClassesByNameAndAnswersKindTests)
{
    QWidget* made = kit::ClassRegistry::instance().create("TestConfirm");
    EXPECT_NE(dynamic_cast<TestConfirm*>(made), nullptr);
    EXPECT_EQ(kit::className(made), "TestConfirm");
    EXPECT_TRUE(kit::isKindOf(made, "TestConfirm"));
    EXPECT_TRUE(kit::isKindOf(made, "Confirm"));
    EXPECT_FALSE(kit::isKindOf(made, "Dialog"));
    QWidget plain;
    EXPECT_FALSE(kit::isKindOf(&plain, "Confirm"));
    delete made;
    EXPECT_THROW(kit::ClassRegistry::instance().create("NoSuchClass"), kit::Failure);
}

TEST_F(KitTest, DictionariesReadTheWritableCopyOverTheBuiltInOne)
{
    EXPECT_EQ(kit::dictionary("KTABLES").value("ReportTable").toObject().value("ColumnCount").toInt(), 3);
    EXPECT_FALSE(QFile::exists(kit::writableDictionaryPath("KTABLES")));

    kit::storeDictionaryEntry("KTABLES", "ReportTable", QJsonObject{{"ColumnCount", 5}});
    kit::storeDictionaryEntry("KTABLES", "NewTable", QJsonObject{{"ColumnCount", 2}});
    const QJsonObject tables = kit::dictionary("KTABLES");
    EXPECT_EQ(tables.value("ReportTable").toObject().value("ColumnCount").toInt(), 5);
    EXPECT_EQ(tables.value("NewTable").toObject().value("ColumnCount").toInt(), 2);
    EXPECT_TRUE(QFile::exists(kit::writableDictionaryPath("KTABLES")));
    EXPECT_TRUE(kit::writableDictionaryPath("KTABLES").startsWith(QString::fromStdString(m_config.str())));

    EXPECT_THROW(kit::dictionary("NoSuchDictionary"), kit::Failure);
    EXPECT_TRUE(kit::dictionaryText("KTABLES", "missing").isEmpty());
}

TEST_F(KitTest, PreferencesAnswerTheirDefaultUntilStored)
{
    EXPECT_EQ(kit::preference("Version", "-None-"), "-None-");
    EXPECT_FALSE(kit::hasPreference("Version"));
    EXPECT_TRUE(kit::setPreference("Version", "2.0"));
    EXPECT_EQ(kit::preference("Version", "-None-"), "2.0");
}

TEST_F(KitTest, NumberFormatsShowFixedDecimalsWithAPointAndNoGrouping)
{
    struct Case {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"10", 1234567.4, "1234567"}, {"10", 2.5, "2"},        {"10.2", 1234.5, "1234.50"},
        {"10.2", -0.001, "0.00"},     {"10.2", -1.005, "-1.00"}, {"10.2", 0.125, "0.12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kit::NumberFormat::fromResource(c.format).format(c.value), c.text) << c.format << " " << c.value;
    EXPECT_THROW(kit::NumberFormat::fromResource("broken"), kit::Failure);
    EXPECT_THROW(kit::NumberFormat::fromResource("10.7"), kit::Failure);
}

TEST_F(KitTest, NumbersReadBackOnlyWhenTheWholeTextIsANumber)
{
    struct Case {
        const char* text;
        bool reads;
        double value;
    } cases[] = {
        {" 12.5 ", true, 12.5}, {"-3", true, -3}, {"+4", true, 4}, {"1e3", true, 1000},
        {"", false, 0},         {"  ", false, 0}, {"1,5", false, 0}, {"12abc", false, 0},
        {"abc", false, 0},      {"nan", false, 0}, {"inf", false, 0},
    };
    for (const Case& c : cases) {
        double value = -1;
        EXPECT_EQ(kit::readNumber(c.text, value), c.reads) << c.text;
        if (c.reads) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
    int whole = 0;
    EXPECT_TRUE(kit::readInteger(" 1700 ", whole));
    EXPECT_EQ(whole, 1700);
    EXPECT_FALSE(kit::readInteger("17.5", whole));
    EXPECT_FALSE(kit::readInteger("", whole));
}

TEST_F(KitTest, ScriptedNoticesRecordAndAnswerFromTheirScript)
{
    kit::ScriptedNotices script;
    kit::ScopedNoticeRunner scoped(script);
    script.queueAnswers({"No"});
    kit::Notice question{nullptr, "ZEB Caution", "Go on?", kit::yesNoButtons(), kit::Notice::Placement::OnScreen};
    EXPECT_EQ(kit::runNotice(question), "No");
    // Past the script, the notice answers what Return answers: its default button, which need not
    // be the first.
    EXPECT_EQ(kit::runNotice(question), "Ok");
    using Role = kit::NoticeButton::Role;
    const kit::Notice allUses{nullptr, "", "Every use?",
                              {{"AllUses", "All Uses"}, {"ThisUseOnly", "This Use Only", Role::Default}},
                              kit::Notice::Placement::OverParent};
    EXPECT_EQ(kit::runNotice(allUses), "ThisUseOnly");
    ASSERT_EQ(script.count(), 3);
    EXPECT_EQ(script.records()[0].title, "ZEB Caution");
    EXPECT_EQ(script.records()[0].buttons, QStringList({"Ok", "No"}));
    EXPECT_EQ(&kit::noticeRunner(), &script);
}

// Shown in its box, a question answers Escape and the close box with its cancel button, however
// that button is tagged, and Return with its default button (the first unless one is marked).
TEST_F(KitTest, AQuestionAnswersEscapeAndTheCloseBoxWithItsCancelButtonAndReturnWithItsDefault)
{
    using Role = kit::NoticeButton::Role;
    using testsupport::BoxExit;
    struct Case {
        const char* what;
        std::vector<kit::NoticeButton> buttons;
        QString escape;  // also the close box's answer
        QString enter;
    } cases[] = {
        {"three buttons of the caller's own",
         {{"AllUses", "All Uses"}, {"ThisUseOnly", "This Use Only", Role::Default}, {"CANCEL", "Cancel", Role::Cancel}},
         "CANCEL", "ThisUseOnly"},
        {"yes, no and cancel", kit::yesNoButtons(true), "Cancel", "Ok"},
        {"yes and no", kit::yesNoButtons(), "No", "Ok"},
        {"OK alone", kit::okButtons(), "Ok", "Ok"},
    };
    kit::MessageBoxRunner shown;
    kit::ScopedNoticeRunner scoped(shown);
    for (const Case& c : cases) {
        const kit::Notice question{nullptr, "ZEB Question", "Which?", c.buttons, kit::Notice::Placement::OverParent};
        for (const BoxExit exit : {BoxExit::Escape, BoxExit::CloseBox, BoxExit::Return}) {
            testsupport::leaveMessageBox(exit);
            EXPECT_EQ(kit::runNotice(question).toStdString(), (exit == BoxExit::Return ? c.enter : c.escape).toStdString())
                << c.what << ", way out " << static_cast<int>(exit);
        }
    }
}

// A shown notice without a title of its own is titled as the window it speaks for, and without
// one as the program.
TEST_F(KitTest, ANoticeWithoutATitleTakesItsWindowsTitle)
{
    QWidget editor;
    editor.setWindowTitle("Stage-Damage Function");
    QWidget* inside = new QWidget(&editor);
    struct Case {
        const char* what;
        QWidget* parent;
        QString title;
        QString shown;
    } cases[] = {
        {"its own title", inside, "ZEB Error", "ZEB Error"},
        {"none, over a window", inside, QString(), "Stage-Damage Function"},
        {"none, over no window", nullptr, QString(), QGuiApplication::applicationDisplayName()},
    };
    kit::MessageBoxRunner shown;
    kit::ScopedNoticeRunner scoped(shown);
    for (const Case& c : cases) {
        QString seen;
        testsupport::whenModalOf<QMessageBox>([&seen](QMessageBox* box) {
            if (!box) return;
            seen = box->windowTitle();
            box->done(0);
        });
        static_cast<void>(kit::runNotice({c.parent, c.title, "Row 2 gives no damage.", kit::okButtons(),
                                          kit::Notice::Placement::OverParent}));
        EXPECT_EQ(seen.toStdString(), c.shown.toStdString()) << c.what;
    }
    EXPECT_FALSE(QGuiApplication::applicationDisplayName().isEmpty());
}

TEST_F(KitTest, EveryBeepIsCounted)
{
    kit::beep();
    kit::beep();
    EXPECT_EQ(kit::beepCount(), 2);
    kit::resetBeepCount();
    EXPECT_EQ(kit::beepCount(), 0);
}

TEST_F(KitTest, ClipboardTextRoundTrips)
{
    kit::setClipboardText("1\t2\n3\t4\n");
    EXPECT_EQ(kit::clipboardText(), "1\t2\n3\t4\n");
}

TEST_F(KitTest, WindowsAreMadeAsTheClassTheirFormNamesAndItemsAreReplacedInPlace)
{
    std::unique_ptr<kit::Window> window(kit::loadWindow("TestConfirm"));
    ASSERT_NE(dynamic_cast<TestConfirm*>(window.get()), nullptr);
    EXPECT_EQ(window->GetTag(), "TestConfirm");
    EXPECT_EQ(window->GetTitle(), "Test Confirm");
    ASSERT_NE(window->FindItem<QLineEdit>("Name"), nullptr);

    auto* replacement = new QLineEdit();
    window->ReplaceItem("Name", replacement);
    EXPECT_EQ(window->FindItem<QLineEdit>("Name"), replacement);
    EXPECT_EQ(window->FindItem<QLabel>("NameLabel")->buddy(), replacement);
    EXPECT_THROW(window->ReplaceItem("NoItem", new QLineEdit()), kit::Failure);
    EXPECT_THROW(kit::loadWindow("NoSuchWindow"), kit::Failure);
}

TEST_F(KitTest, CommandsRunFromButtonsAndMenusAndFollowTheirStateAndQuery)
{
    std::unique_ptr<kit::Window> window(kit::loadWindow("TestMain"));
    int news = 0;
    int applies = 0;
    bool reportAllowed = false;
    window->InstallCommands({
        {"fileNew", [&](kit::Window&) { return ++news, 1; }, {}},
        {"configurationReport", [&](kit::Window&) { return 1; }, [&](kit::Window&) { return reportAllowed; }},
    });
    window->FindItem<QAction>("fileNew")->trigger();
    EXPECT_EQ(news, 1);
    EXPECT_EQ(window->IssueCommand("fileNew"), 1);
    EXPECT_EQ(news, 2);

    window->SetCommandState("fileNew", false);
    EXPECT_FALSE(window->FindItem<QAction>("fileNew")->isEnabled());
    EXPECT_EQ(window->IssueCommand("fileNew"), 0);
    EXPECT_EQ(news, 2);

    EXPECT_FALSE(window->IsCommandEnabled("configurationReport"));
    EXPECT_FALSE(window->FindItem<QAction>("configurationReport")->isEnabled());
    reportAllowed = true;
    window->UpdateCommandStates();
    EXPECT_TRUE(window->FindItem<QAction>("configurationReport")->isEnabled());

    window->SetCommandState("Configure", false);
    EXPECT_FALSE(window->FindItem<QMenu>("Configure")->menuAction()->isEnabled());
    EXPECT_EQ(window->IssueCommand("unknownCommand"), 0);

    std::unique_ptr<kit::Window> confirm(kit::loadWindow("TestConfirm"));
    confirm->InstallCommands({{"ApplyCmd", [&](kit::Window&) { return ++applies, 1; }, {}}});
    QTest::mouseClick(confirm->FindItem<QPushButton>("ApplyCmd"), Qt::LeftButton);
    EXPECT_EQ(applies, 1);
}

TEST_F(KitTest, TheCloseHookKeepsAWindowOpen)
{
    std::unique_ptr<kit::Window> window(kit::loadWindow("TestMain"));
    auto* main = dynamic_cast<TestMain*>(window.get());
    main->Open();
    main->keepOpen = 1;
    main->close();
    EXPECT_TRUE(main->IsOpen());
    main->keepOpen = 0;
    main->close();
    EXPECT_FALSE(main->IsOpen());
}

TEST_F(KitTest, ModalConfirmWaitsWhileAcceptRefuses)
{
    std::unique_ptr<kit::Window> window(kit::loadWindow("TestConfirm"));
    auto* confirm = dynamic_cast<TestConfirm*>(window.get());
    confirm->refusals = 1;
    // Two OK presses: the first is refused and the window stays up.
    testsupport::whenModalOf<TestConfirm>([](TestConfirm* shown) {
        ASSERT_NE(shown, nullptr);
        QTest::mouseClick(shown->FindItem<QPushButton>("OK"), Qt::LeftButton);
        EXPECT_TRUE(shown->IsOpen());
        QTest::mouseClick(shown->FindItem<QPushButton>("OK"), Qt::LeftButton);
    });
    EXPECT_EQ(confirm->RunModal(), "Ok");
    EXPECT_EQ(confirm->accepts, 2);
    EXPECT_FALSE(confirm->IsOpen());

    testsupport::whenModalOf<TestConfirm>([](TestConfirm* shown) {
        ASSERT_NE(shown, nullptr);
        QTest::mouseClick(shown->FindItem<QPushButton>("Cancel"), Qt::LeftButton);
    });
    EXPECT_EQ(confirm->RunModal(), "Cancel");

    testsupport::whenModalOf<TestConfirm>([](TestConfirm* shown) {
        ASSERT_NE(shown, nullptr);
        shown->close();
    });
    EXPECT_EQ(confirm->RunModal(), "Close");

    confirm->RemoveButton("Cancel");
    EXPECT_EQ(confirm->FindItem<QPushButton>("Cancel"), nullptr);
}

// However its window goes while it runs, a modal run ends: by the user, by the program's close,
// hidden by code or deleted; a confirm that went without an answer answers "Close".
TEST_F(KitTest, AModalRunEndsHoweverItsWindowGoes)
{
    const struct {
        const char* what;
        std::function<void(kit::Window*)> end;
        bool deletes;
    } cases[] = {
        {"the close box", [](kit::Window* window) { window->close(); }, false},
        {"the program's close", [](kit::Window* window) { window->Close(); }, false},
        {"hidden by code", [](kit::Window* window) { window->hide(); }, false},
        {"deleted", [](kit::Window* window) { delete window; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<kit::Window> window(kit::loadWindow("TestMain"));
        bool wasRunning = false;
        testsupport::whenModalOf<TestMain>([&](TestMain* shown) {
            ASSERT_NE(shown, nullptr);
            wasRunning = shown->IsRunningModal();
            c.end(shown);
        });
        EXPECT_EQ(window->RunModal([&window] { window->Open(); }), !c.deletes);
        EXPECT_TRUE(wasRunning);
        EXPECT_EQ(window.isNull(), c.deletes);
        if (window) {
            EXPECT_FALSE(window->IsOpen());
            EXPECT_FALSE(window->IsRunningModal());
            EXPECT_EQ(window->windowModality(), Qt::NonModal);
            delete window;
        }

        QPointer<kit::Window> confirm(kit::loadWindow("TestConfirm"));
        testsupport::whenModalOf<TestConfirm>([&](TestConfirm* shown) {
            ASSERT_NE(shown, nullptr);
            c.end(shown);
        });
        EXPECT_EQ(qobject_cast<kit::ConfirmWindow*>(confirm.data())->RunModal(), "Close");
        EXPECT_EQ(confirm.isNull(), c.deletes);
        delete confirm;
    }
}

// Opened again while it runs, a window runs no second loop: the opening runs and returns inside
// the run that goes on.
TEST_F(KitTest, AModalRunHasOneLoop)
{
    std::unique_ptr<kit::Window> window(kit::loadWindow("TestMain"));
    int openings = 0;
    testsupport::whenModalOf<TestMain>([&](TestMain* shown) {
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->RunModal([&] { ++openings; }));
        EXPECT_TRUE(shown->IsRunningModal());
        shown->Close();
    });
    EXPECT_TRUE(window->RunModal([&] {
        ++openings;
        window->Open();
    }));
    EXPECT_EQ(openings, 2);
    EXPECT_FALSE(window->IsRunningModal());
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
}

TEST_F(KitTest, FileChooserGivesTheTypedNameWithTheTypeExtension)
{
    testsupport::TempFolder folder("kitchooser");
    kit::FileChooser chooser("Study");
    chooser.SetMode(kit::FileChooser::Mode::NewFile);
    chooser.SetTitle("New Study");
    QStringList checked;
    int refusals = 1;
    chooser.SetCheckChoice([&](const QString& path) {
        checked << path;
        return refusals-- <= 0;
    });
    const QString typed = QString::fromStdString((folder.path() / "Creek").string());
    testsupport::whenModalOf<kit::FileChooserDialog>([typed](kit::FileChooserDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "New Study");
        testsupport::typeFileName(dialog, typed);
        dialog->accept();  // refused: the chooser stays
        EXPECT_TRUE(dialog->isVisible());
        dialog->accept();
    });
    EXPECT_EQ(chooser.Run(nullptr), typed + ".sty");
    EXPECT_EQ(checked, QStringList({typed + ".sty", typed + ".sty"}));

    testsupport::whenModalOf<kit::FileChooserDialog>([](kit::FileChooserDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    });
    EXPECT_TRUE(chooser.Run(nullptr).isEmpty());
    EXPECT_THROW(kit::FileChooser("NoSuchType"), kit::Failure);
}

// A chooser that only picks a file to read offers no delete, rename or new folder (the folder it
// opens in may hold the open study); one that names a file to write keeps them. One chooser
// switched between its forms, as the study chooser is, takes each form's state anew.
TEST_F(KitTest, FileChooserToReadIsReadOnlyAndOneToWriteIsNot)
{
    struct Case {
        kit::FileChooser::Mode mode;
        bool readOnly;
    };
    const Case cases[] = {
        {kit::FileChooser::Mode::OpenFile, true},
        {kit::FileChooser::Mode::NewFile, false},
        {kit::FileChooser::Mode::OpenFile, true},
    };
    kit::FileChooser chooser("Study");
    for (const Case& c : cases) {
        chooser.SetMode(c.mode);
        const char* form = c.mode == kit::FileChooser::Mode::OpenFile ? "open" : "new";
        bool shown = false;
        bool readOnly = !c.readOnly;
        bool filesReadOnly = !c.readOnly;  // the dialog's files: its delete key looks at them
        testsupport::whenModalOf<kit::FileChooserDialog>([&](kit::FileChooserDialog* dialog) {
            ASSERT_NE(dialog, nullptr);
            shown = true;
            readOnly = dialog->testOption(QFileDialog::ReadOnly);
            if (auto* files = dialog->findChild<QFileSystemModel*>()) filesReadOnly = files->isReadOnly();
            dialog->reject();
        });
        EXPECT_TRUE(chooser.Run(nullptr).isEmpty());
        EXPECT_TRUE(shown);
        EXPECT_EQ(readOnly, c.readOnly) << form;
        EXPECT_EQ(filesReadOnly, c.readOnly) << form;
    }
}

TEST_F(KitTest, FileChooserOfAnotherDictionaryStartsOnItsPresetFileOrFolder)
{
    testsupport::TempFolder folder("kitpreset");
    const QString preset = QString::fromStdString((folder.path() / "Export.txt").string());
    kit::FileChooser chooser("Text", "File Types Export");
    EXPECT_EQ(chooser.GetExtension(), "txt");
    chooser.SetMode(kit::FileChooser::Mode::NewFile);
    chooser.SetPresetFile(preset);
    testsupport::whenModalOf<kit::FileChooserDialog>([](kit::FileChooserDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        dialog->accept();  // the name typed in is the preset's
    });
    EXPECT_EQ(chooser.Run(nullptr), preset);

    // Without a preset the chooser starts in the folder set.
    chooser.SetPresetFile({});
    chooser.SetFolder(QString::fromStdString(folder.str()));
    QString shownFolder;
    testsupport::whenModalOf<kit::FileChooserDialog>([&shownFolder](kit::FileChooserDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        shownFolder = dialog->directory().absolutePath();
        dialog->reject();
    });
    EXPECT_TRUE(chooser.Run(nullptr).isEmpty());
    EXPECT_EQ(QFileInfo(shownFolder).canonicalFilePath(), QFileInfo(QString::fromStdString(folder.str())).canonicalFilePath());
    EXPECT_THROW(kit::FileChooser("Study", "File Types Export"), kit::Failure);
}

// ---- Nested runs -------------------------------------------------------------------------------

// A window that owns what its dialogs use, as the program's windows do.
class OwningWindow : public kit::Window {
public:
    kit::PrintJob job;
    kit::FileChooser chooser{"Study"};
};

QString endName(kit::DialogEnd end)
{
    switch (end) {
    case kit::DialogEnd::Accepted: return "Accepted";
    case kit::DialogEnd::Rejected: return "Rejected";
    case kit::DialogEnd::OwnerGone: return "OwnerGone";
    }
    return {};
}

kit::Notice noticeFor(QWidget* window, kit::Notice::Placement placement)
{
    return {window, "ZEB Caution", "Store the function?", kit::yesNoButtons(), placement};
}

// A window deleted outright while one of its dialogs runs (its leader deleted at once) takes the
// dialog with it: nothing is freed twice, and the run answers that the window went without touching
// it or what it owned (the job's printer, the chooser), as the sanitizer build checks.
TEST_F(KitTest, ADialogWhoseWindowIsDeletedWhileItRunsTouchesNothingOfIt)
{
    kit::MessageBoxRunner shown;
    kit::ScopedNoticeRunner scoped(shown);
    using Placement = kit::Notice::Placement;
    const struct {
        const char* what;
        std::function<QString(OwningWindow&)> run;
        QString answer;
    } cases[] = {
        {"the print dialog", [](OwningWindow& w) { return endName(w.job.RunPrintDialog(&w)); }, "OwnerGone"},
        {"the page setup", [](OwningWindow& w) { return endName(w.job.RunSetup(&w)); }, "OwnerGone"},
        {"a notice over it", [](OwningWindow& w) { return kit::runNotice(noticeFor(&w, Placement::OverParent)); }, "Close"},
        {"a question on the screen", [](OwningWindow& w) { return kit::runNotice(noticeFor(&w, Placement::OnScreen)); },
         "Close"},
        {"the file chooser", [](OwningWindow& w) { return w.chooser.Run(&w); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<OwningWindow> window(new OwningWindow);
        window->show();
        QPointer<QWidget> dialog;
        testsupport::whenModal([](QWidget*) { return true; }, [&](QWidget* modal) {
            ASSERT_NE(modal, nullptr);
            dialog = modal;
            delete window.data();
            // A question on the screen outlives the window; its user still answers it.
            if (auto* outliving = qobject_cast<QDialog*>(dialog.data())) outliving->reject();
        });
        EXPECT_EQ(c.run(*window).toStdString(), c.answer.toStdString());
        EXPECT_TRUE(window.isNull());
        EXPECT_TRUE(dialog.isNull()) << "the dialog is left behind";
    }
}

// A window whose command waits in a dialog (a question of its store) holds what comes in meanwhile:
// its close command (a mnemonic's delayed click) and the deletion asked of it or of its leader. They
// come once the waiting command has returned, in the order they came.
TEST_F(KitTest, AWindowWaitingInADialogHoldsItsCommandsAndDeletionUntilTheWaitingCommandReturns)
{
    kit::MessageBoxRunner shown;
    kit::ScopedNoticeRunner scoped(shown);
    for (const bool leaderDeleted : {false, true}) {
        SCOPED_TRACE(leaderDeleted ? "its leader's deletion" : "its own deletion");
        QPointer<kit::Window> leader(kit::loadWindow("TestMain"));
        QPointer<kit::Window> window(kit::loadWindow("TestMain"));
        window->SetLeader(leader);
        QStringList ran;
        window->InstallCommands({
            {"SaveCmd",
             [&ran](kit::Window& w) {
                 ran << "store";
                 kit::runNotice(noticeFor(&w, kit::Notice::Placement::OverParent));
                 ran << "stored";
                 return 1;
             },
             {}},
            {"CloseCmd",
             [&ran](kit::Window& w) {
                 ran << "close";
                 w.Close();
                 w.DeferDelete();
                 return 1;
             },
             {}},
        });
        leader->Open();
        window->Open();
        bool waited = false;
        testsupport::whenModalOf<QMessageBox>([&](QMessageBox* box) {
            ASSERT_NE(box, nullptr);
            waited = window->IsWaiting();
            EXPECT_EQ(window->IssueCommand("CloseCmd"), 1);
            (leaderDeleted ? leader : window)->DeferDelete();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(window.isNull());
            EXPECT_EQ(ran, QStringList({"store"}));
            box->reject();
        });
        EXPECT_EQ(window->IssueCommand("SaveCmd"), 1);
        EXPECT_TRUE(waited);
        EXPECT_EQ(ran, QStringList({"store", "stored"}));
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull() && leader.isNull() == leaderDeleted; }));
        EXPECT_EQ(ran, QStringList({"store", "stored", "close"}));
        delete leader;
    }
}

// A command waits the same way on a window it runs modally and on the events it lets through while
// it reports progress; the modal window's own commands are what its run is for and go at once.
TEST_F(KitTest, ACommandWaitsOnTheModalWindowItRunsAndOnTheEventsItLetsThrough)
{
    for (const bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "a window it leads, run modally" : "events let through");
        std::unique_ptr<kit::Window> window(kit::loadWindow("TestMain"));
        std::unique_ptr<kit::Window> led(kit::loadWindow("TestMain"));
        led->SetLeader(window.get());
        QStringList ran;
        auto closeWindow = [&] { EXPECT_EQ(window->IssueCommand("CloseCmd"), 1); };
        led->InstallCommands({{"ApplyCmd", [&ran](kit::Window&) { return ran << "led applies", 1; }, {}}});
        window->InstallCommands({
            {"ComputeCmd",
             [&](kit::Window&) {
                 ran << "compute";
                 if (modal) {
                     led->RunModal([&] { led->Open(); });
                 } else {
                     QMetaObject::invokeMethod(window.get(), closeWindow, Qt::QueuedConnection);
                     kit::letEventsThrough();
                 }
                 ran << "computed";
                 return 1;
             },
             {}},
            {"CloseCmd", [&ran](kit::Window& w) { return ran << "close", w.Close(), 1; }, {}},
        });
        window->Open();
        if (modal) {
            testsupport::whenModal([&](QWidget* shown) { return shown == led.get(); }, [&](QWidget* shown) {
                ASSERT_NE(shown, nullptr);
                closeWindow();
                EXPECT_EQ(led->IssueCommand("ApplyCmd"), 1);
                led->Close();
            });
        }
        window->IssueCommand("ComputeCmd");
        const QStringList whileComputing =
            modal ? QStringList({"compute", "led applies", "computed"}) : QStringList({"compute", "computed"});
        EXPECT_EQ(ran, whileComputing);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ran.size() > whileComputing.size(); }));
        EXPECT_EQ(ran, whileComputing + QStringList({"close"}));
        EXPECT_FALSE(window->IsOpen());
    }
}

// A confirm's answer pressed while its Accept waits in a question comes afterwards, and goes when
// the confirm was answered meanwhile.
TEST_F(KitTest, AConfirmAnsweredWhileItsAcceptWaitsTakesTheFirstAnswer)
{
    kit::MessageBoxRunner shown;
    kit::ScopedNoticeRunner scoped(shown);
    std::unique_ptr<kit::Window> window(kit::loadWindow("TestConfirm"));
    auto* confirm = dynamic_cast<TestConfirm*>(window.get());
    confirm->whileAccepting = [](TestConfirm& asking) {
        kit::runNotice(noticeFor(&asking, kit::Notice::Placement::OverParent));
    };
    testsupport::whenModalOf<TestConfirm>([](TestConfirm* running) {
        ASSERT_NE(running, nullptr);
        testsupport::whenModalOf<QMessageBox>([running](QMessageBox* box) {
            ASSERT_NE(box, nullptr);
            QTest::mouseClick(running->FindItem<QPushButton>("Cancel"), Qt::LeftButton);
            EXPECT_TRUE(running->IsOpen());
            box->reject();
        });
        QTest::mouseClick(running->FindItem<QPushButton>("OK"), Qt::LeftButton);
    });
    EXPECT_EQ(confirm->RunModal(), "Ok");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(confirm->LastAnswer(), "Ok");
    EXPECT_EQ(confirm->accepts, 1);
}

// A job that prints to a file has a page setup of its own: the paper and orientation chosen reach
// the printer when confirmed, and nothing does when cancelled.
TEST_F(KitTest, AJobThatPrintsToAFileHasAPageSetupOfItsOwn)
{
    testsupport::TempFolder folder("kitpagesetup");
    kit::PrintJob::setOutputFileForAllJobs(QString::fromStdString((folder.path() / "report.pdf").string()),
                                           kit::PrintJob::Dialogs::Shown);
    kit::PrintJob job;
    for (const bool confirmed : {false, true}) {
        SCOPED_TRACE(confirmed ? "confirmed" : "cancelled");
        testsupport::whenModalOf<kit::FilePageSetupDialog>([confirmed](kit::FilePageSetupDialog* dialog) {
            ASSERT_NE(dialog, nullptr);
            auto* size = dialog->findChild<QComboBox*>();
            size->setCurrentIndex(size->findText(QPageSize::name(QPageSize::Legal)));
            for (QRadioButton* way : dialog->findChildren<QRadioButton*>())
                if (way->text().contains("Landscape")) way->setChecked(true);
            confirmed ? dialog->accept() : dialog->reject();
        });
        EXPECT_EQ(job.RunSetup(nullptr), confirmed ? kit::DialogEnd::Accepted : kit::DialogEnd::Rejected);
        EXPECT_EQ(job.printer().pageLayout().pageSize().id() == QPageSize::Legal, confirmed);
        EXPECT_EQ(job.printer().pageLayout().orientation() == QPageLayout::Landscape, confirmed);
    }
    kit::PrintJob::setOutputFileForAllJobs(QString());
}

// ---- Closes, held commands and access keys ---------------------------------------------------------

// Presses the button of the shown notice that shows the label.
void pressBoxButton(QMessageBox* box, const QString& label)
{
    for (QAbstractButton* button : box->buttons()) {
        if (QString(button->text()).remove('&') != label) continue;
        button->click();
        return;
    }
    ADD_FAILURE() << "the notice has no button " << label.toStdString();
    box->reject();
}

// The window of access-key buttons, open, active and counting its commands: "Page Setup" runs a
// dialog (a notice), "Apply" only counts.
struct ButtonsWindow {
    QPointer<kit::Window> window;
    TestMain* main = nullptr;
    QStringList ran;

    ButtonsWindow()
    {
        window = kit::loadWindow("TestButtons");
        main = dynamic_cast<TestMain*>(window.data());
        window->InstallCommands({
            {"SetupCmd",
             [this](kit::Window& w) {
                 ran << "setup";
                 kit::runNotice(noticeFor(&w, kit::Notice::Placement::OverParent));
                 return 1;
             },
             {}},
            {"ApplyCmd", [this](kit::Window&) { return ran << "apply", 1; }, {}},
            {"CloseCmd", [this](kit::Window& w) { return ran << "close", w.Close(), 1; }, {}},
        });
        window->Open();
        activate();
    }
    ~ButtonsWindow() { delete window.data(); }
    ButtonsWindow(const ButtonsWindow&) = delete;
    ButtonsWindow& operator=(const ButtonsWindow&) = delete;

    void activate()
    {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    QPushButton* button(const char* tag) const { return window->FindItem<QPushButton>(tag); }
    // The access key pressed as a user presses it, on the widget with the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::AltModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.data(), key, modifiers);
    }
    // Waits past the access key's delayed click.
    static void waitPastTheClick() { QTest::qWait(3 * kit::kMnemonicClickDelayMs); }
};

// A close the user accepts while the window waits (its close question runs) drops the commands held
// meanwhile: a store pressed then is never carried out after the user agreed to lose the changes.
// A close the user refuses leaves them to come, as before; the kit's close from a command drops
// them too, and nothing held after it comes.
TEST_F(KitTest, AnAcceptedCloseDropsTheCommandsHeldWhileItsQuestionRan)
{
    kit::MessageBoxRunner shown;
    kit::ScopedNoticeRunner scoped(shown);
    const struct {
        const char* what;
        bool accepted;
        std::function<void(ButtonsWindow&)> close;
    } cases[] = {
        {"the close box, answered OK", true, [](ButtonsWindow& b) { b.window->close(); }},
        {"Escape, answered OK", true, [](ButtonsWindow& b) { QTest::keyClick(b.window, Qt::Key_Escape); }},
        {"the close box, answered Cancel", false, [](ButtonsWindow& b) { b.window->close(); }},
        {"Escape, answered Cancel", false, [](ButtonsWindow& b) { QTest::keyClick(b.window, Qt::Key_Escape); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ButtonsWindow b;
        b.main->hook = [&b, &c] {
            QPointer<QMessageBox> asked;
            testsupport::whenModalOf<QMessageBox>([&](QMessageBox* box) {
                ASSERT_NE(box, nullptr);
                asked = box;
                EXPECT_TRUE(b.window->IsWaiting());
                // The store's click comes while the question runs: held.
                EXPECT_EQ(b.window->IssueCommand("ApplyCmd"), 1);
                EXPECT_TRUE(b.ran.isEmpty());
                pressBoxButton(box, c.accepted ? "Yes" : "No");
            });
            const QString answer = kit::runNotice(noticeFor(b.window, kit::Notice::Placement::OverParent));
            return answer == kit::kAnswerOk ? 0 : 1;
        };
        c.close(b);
        QTest::qWait(50);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(b.window->IsOpen(), !c.accepted);
        EXPECT_EQ(b.ran, c.accepted ? QStringList() : QStringList({"apply"}));
    }

    // The kit's close from a command that asks first: what came in while it asked is dropped, and
    // what comes after the close while the command still waits is not held.
    ButtonsWindow b;
    b.window->InstallCommands({
        {"ApplyCmd", [&b](kit::Window&) { return b.ran << "apply", 1; }, {}},
        {"CloseCmd",
         [&b](kit::Window& w) {
             testsupport::whenModalOf<QMessageBox>([&](QMessageBox* box) {
                 ASSERT_NE(box, nullptr);
                 EXPECT_EQ(w.IssueCommand("ApplyCmd"), 1);
                 pressBoxButton(box, "Yes");
             });
             if (kit::runNotice(noticeFor(&w, kit::Notice::Placement::OverParent)) != kit::kAnswerOk) return 1;
             w.Close();
             // Still inside the command's run: a command for the closed window is not held.
             kit::NestedRun run(&w);
             EXPECT_EQ(w.IssueCommand("ApplyCmd"), 1);
             return 1;
         },
         {}},
    });
    EXPECT_EQ(b.window->IssueCommand("CloseCmd"), 1);
    QTest::qWait(50);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(b.window->IsOpen());
    EXPECT_TRUE(b.ran.isEmpty()) << b.ran.join(", ").toStdString();
    // Opened again, it takes its commands again.
    b.window->Open();
    EXPECT_EQ(b.window->IssueCommand("ApplyCmd"), 1);
    EXPECT_EQ(b.ran, QStringList({"apply"}));
}

// An access key's click comes after its delay, once however often the key is pressed meanwhile,
// and not for a disabled button; Escape before then closes the window (wherever the focus is, the
// pressed button's own included), and so do the close box and the kit's close: the close wins, the
// click is dropped, and no dialog of the button opens over a closed window.
TEST_F(KitTest, ACloseAskedForWhileAnAccessKeysClickIsPendingClosesTheWindowAndDropsTheClick)
{
    kit::MessageBoxRunner shown;
    kit::ScopedNoticeRunner scoped(shown);
    {
        SCOPED_TRACE("no close");
        ButtonsWindow b;
        b.button("ApplyCmd")->setFocus();
        b.press(Qt::Key_A);
        b.press(Qt::Key_A);
        EXPECT_TRUE(b.button("ApplyCmd")->isDown());
        EXPECT_TRUE(kit::hasPendingClick(b.window));
        EXPECT_TRUE(b.ran.isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&b] { return !b.ran.isEmpty(); }, 1000));
        ButtonsWindow::waitPastTheClick();
        EXPECT_EQ(b.ran, QStringList({"apply"}));
        EXPECT_FALSE(b.button("ApplyCmd")->isDown());
        EXPECT_FALSE(kit::hasPendingClick(b.window));
        b.window->SetCommandState("ApplyCmd", false);
        b.press(Qt::Key_A);
        ButtonsWindow::waitPastTheClick();
        EXPECT_EQ(b.ran, QStringList({"apply"}));
        EXPECT_TRUE(b.window->IsOpen());
    }
    const struct {
        const char* what;
        const char* focus;
        std::function<void(ButtonsWindow&)> close;
    } cases[] = {
        {"Escape, the focus on the pressed button", "SetupCmd", [](ButtonsWindow& b) { b.press(Qt::Key_Escape, {}); }},
        {"Escape, the focus on another button", "CloseCmd", [](ButtonsWindow& b) { b.press(Qt::Key_Escape, {}); }},
        {"Escape, the focus in a text item", "Name", [](ButtonsWindow& b) { b.press(Qt::Key_Escape, {}); }},
        {"the close box", "SetupCmd", [](ButtonsWindow& b) { b.window->close(); }},
        {"the kit's close", "SetupCmd", [](ButtonsWindow& b) { b.window->Close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ButtonsWindow b;
        b.window->FindItem(c.focus)->setFocus();
        bool dialogCame = false;
        testsupport::whenModalOf<QMessageBox>(
            [&dialogCame](QMessageBox* box) {
                if (!box) return;
                dialogCame = true;
                box->reject();
            },
            10 * kit::kMnemonicClickDelayMs);
        b.press(Qt::Key_S);
        ASSERT_TRUE(kit::hasPendingClick(b.window));
        c.close(b);
        EXPECT_FALSE(b.window->IsOpen());
        EXPECT_FALSE(kit::hasPendingClick(b.window));
        EXPECT_FALSE(b.button("SetupCmd")->isDown());
        QTest::qWait(12 * kit::kMnemonicClickDelayMs);
        EXPECT_FALSE(dialogCame);
        EXPECT_TRUE(b.ran.isEmpty()) << b.ran.join(", ").toStdString();
        EXPECT_FALSE(b.window->IsOpen());
    }
    {
        SCOPED_TRACE("a close the close hook refuses");
        ButtonsWindow b;
        b.main->keepOpen = 1;
        b.button("SetupCmd")->setFocus();
        b.press(Qt::Key_S);
        b.press(Qt::Key_Escape, {});
        ButtonsWindow::waitPastTheClick();
        EXPECT_TRUE(b.window->IsOpen());
        EXPECT_TRUE(b.ran.isEmpty()) << b.ran.join(", ").toStdString();
        b.main->keepOpen = 0;
    }
    {
        SCOPED_TRACE("the window deleted");
        auto b = std::make_unique<ButtonsWindow>();
        b->button("ApplyCmd")->setFocus();
        b->press(Qt::Key_A);
        delete b->window.data();
        ButtonsWindow::waitPastTheClick();
        EXPECT_TRUE(b->ran.isEmpty());
    }
}

// Two access keys pressed at once: the second's click comes while the first's dialog runs and is
// held by the window until the dialog has ended, then runs (the kit's timer runs the clicks one
// inside the other).
TEST_F(KitTest, AnAccessKeysClickThatComesWhileAnotherClicksDialogRunsIsHeldUntilItEnds)
{
    kit::MessageBoxRunner shown;
    kit::ScopedNoticeRunner scoped(shown);
    ButtonsWindow b;
    b.button("SetupCmd")->setFocus();
    bool closeCameWhileOpen = false;
    testsupport::whenModalOf<QMessageBox>([&](QMessageBox* box) {
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&b] { return !kit::hasPendingClick(b.window); }, 1000));
        closeCameWhileOpen = b.window->IsOpen();
        EXPECT_EQ(b.ran, QStringList({"setup"}));
        box->reject();
    });
    b.press(Qt::Key_S);
    b.press(Qt::Key_C);
    EXPECT_TRUE(QTest::qWaitFor([&b] { return !b.window->IsOpen(); }, 3000));
    EXPECT_TRUE(closeCameWhileOpen);
    EXPECT_EQ(b.ran, QStringList({"setup", "close"}));
}

// Every plain-text box of a window file is the kit's: data that holds no format (what the
// clipboard of a display no program owns gives) pastes nothing by any route, where Qt 6.4 ends the
// program; text still pastes. Where the platform has no selection clipboard (Qt's offscreen one),
// the middle click pastes nothing anyway: CTest runs this case once more on a virtual X display.
TEST_F(KitTest, APlainTextBoxPastesNothingFromDataWithoutAFormatAndTextAsBefore)
{
    ButtonsWindow b;
    auto* notes = b.window->FindItem<QPlainTextEdit>("Notes");
    ASSERT_NE(qobject_cast<kit::PlainTextBox*>(notes), nullptr);
    EXPECT_NE(qobject_cast<kit::PlainTextBox*>(b.window->FindItem<QPlainTextEdit>("Shown")), nullptr);
    EXPECT_TRUE(b.window->FindItem<QPlainTextEdit>("Shown")->isReadOnly());
    RecordProperty("selection", testsupport::platformHasSelection() ? "yes" : "no");
    const QString pasted = testsupport::expectPasteRoutes(notes, "kept");
    EXPECT_TRUE(pasted.startsWith("kept, pasted")) << pasted.toStdString();
}

} // namespace
