// The structure module assignment window, run modally from the main window on a study with two
// plans, two analysis years and two modules: a plan and year show their stored modules, another
// plan drops pending changes without a question, saving assigns and removes, saving again changes
// nothing, the last module of a plan and year stays, and the window counts in the editing lock;
// however it is closed, it leaves no window blocked and the program still quits. Its assignments
// report, closed by its mnemonic while its print or page-setup dialog runs, closes once the dialog
// has ended.

#include "economics_window_fixture.h"

#include "StructureModuleAssignDlg.h"

#include "Comboboxes.h"

#include "Printing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QTest>

#include <functional>
#include <ostream>

using namespace testsupport;

namespace {

class ModuleAssignmentTest : public EconomicsWindowTest {
protected:
    void SetUp() override
    {
        EconomicsWindowTest::SetUp();
        addPlan("With Levee");
        addYear(2025);
        addYear(2075);
        addModule("Future");
        for (const char* plan : {"Without", "With Levee"})
            for (const char* year : {"2025", "2075"}) ASSERT_EQ(modules().assignByNames("Base", plan, year), 0);
    }

    // Opens the window from the main window and acts on it while it runs.
    void run(std::function<void(StructureModuleAssignDlg*)> act)
    {
        bool acted = false;
        whenModalOf<StructureModuleAssignDlg>([&](StructureModuleAssignDlg* window) {
            acted = true;
            ASSERT_NE(window, nullptr);
            act(window);
            if (window->IsOpen()) {
                window->CanClose(0);
                window->IssueCommand("CloseCmd");
            }
        });
        main->IssueCommand("economicModuleAssign");
        EXPECT_TRUE(acted);
    }

    // The selected rows of the list, by module name.
    static QStringList selected(StructureModuleAssignDlg* window)
    {
        QStringList names;
        for (int row = 0; row < window->GetModules()->count(); ++row)
            if (window->GetModules()->item(row)->isSelected()) names << window->GetModules()->item(row)->text();
        return names;
    }
    static void click(StructureModuleAssignDlg* window, const QString& module)
    {
        const QList<QListWidgetItem*> found = window->GetModules()->findItems(module, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        found.first()->setSelected(!found.first()->isSelected());
    }
    static void chooseYear(StructureModuleAssignDlg* window, const QString& year)
    {
        window->GetYears()->setCurrentIndex(window->GetYears()->findText(year));
    }
    bool assigned(const char* module, const char* plan, const char* year)
    {
        return modules().findAssignmentByNames(module, plan, year) == 0;
    }
};

TEST_F(ModuleAssignmentTest, APlanAndYearShowTheirModulesAndSaveChangesThem)
{
    setLastIndexes(0);
    run([&](StructureModuleAssignDlg* window) {
        // The remembered first plan and year; the modules in sort order, the base module first.
        EXPECT_EQ(window->GetPlans()->currentText(), "Without");
        EXPECT_EQ(window->GetYears()->currentText(), "2025");
        ASSERT_EQ(window->GetModules()->count(), 2);
        EXPECT_EQ(window->GetModules()->item(0)->text(), "Base");
        EXPECT_EQ(selected(window), QStringList{"Base"});
        // While it is open the main window's study commands are locked.
        EXPECT_EQ(openChildCount, 1);
        EXPECT_FALSE(main->IsCommandEnabled("economicCategories"));
        EXPECT_FALSE(window->IsCommandEnabled("SaveCmd"));

        // A change, then another plan: no question, the change is gone.
        click(window, "Future");
        EXPECT_TRUE(window->IsCommandEnabled("SaveCmd"));
        choose(window->GetPlans(), "With Levee");
        EXPECT_EQ(notices.texts(), QStringList{});
        EXPECT_EQ(selected(window), QStringList{"Base"});
        EXPECT_EQ(window->IsModified(), 0);
        EXPECT_FALSE(assigned("Future", "Without", "2025"));

        // "Future" for the with-project plan and the base year.
        click(window, "Future");
        EXPECT_EQ(window->IssueCommand("SaveCmd"), 1);
        EXPECT_TRUE(assigned("Future", "With Levee", "2025"));
        EXPECT_FALSE(assigned("Future", "With Levee", "2075"));
        // Saving again is not offered, and a save without changes changes nothing.
        EXPECT_EQ(window->IssueCommand("SaveCmd"), 0);
        window->Save();
        EXPECT_EQ(modules().countModulesByNames("With Levee", "2025"), 2);

        // Every module unselected and saved: the model keeps the last one.
        click(window, "Future");
        click(window, "Base");
        EXPECT_EQ(selected(window), QStringList{});
        window->IssueCommand("SaveCmd");
        EXPECT_EQ(modules().countModulesByNames("With Levee", "2025"), 1);
        chooseYear(window, "2075");
        chooseYear(window, "2025");
        EXPECT_EQ(selected(window).size(), 1);
    });
    EXPECT_EQ(openChildCount, 0);
    EXPECT_TRUE(main->IsCommandEnabled("economicCategories"));
}

TEST_F(ModuleAssignmentTest, ClosingAndCancellingAskBeforeChangesAreLost)
{
    setLastIndexes(1);
    run([&](StructureModuleAssignDlg* window) {
        EXPECT_EQ(window->GetPlans()->currentText(), "With Levee");
        EXPECT_EQ(window->GetYears()->currentText(), "2075");
        click(window, "Future");
        notices.queueAnswers({"Cancel"});
        window->IssueCommand("CancelCmd");
        EXPECT_EQ(selected(window), (QStringList{"Base", "Future"}));
        notices.queueAnswers({"Ok"});
        window->IssueCommand("CancelCmd");
        EXPECT_EQ(selected(window), QStringList{"Base"});

        click(window, "Future");
        notices.queueAnswers({"Cancel"});
        window->IssueCommand("CloseCmd");
        EXPECT_TRUE(window->IsOpen());
        notices.queueAnswers({"Ok"});
        window->IssueCommand("CloseCmd");
        EXPECT_FALSE(window->IsOpen());
    });
    EXPECT_EQ(notices.texts().count(messageText("ChangesLost")), 4);
    EXPECT_FALSE(assigned("Future", "With Levee", "2075"));
    EXPECT_EQ(openChildCount, 0);
}

// The ways a user closes the window.
enum class Closing { Escape, CloseBox, CloseButton };

class ModuleAssignmentClosing : public ModuleAssignmentTest, public ::testing::WithParamInterface<Closing> {};

TEST_P(ModuleAssignmentClosing, LeavesNoWindowBlockedAndTheProgramQuits)
{
    setLastIndexes(0);
    bool closed = false;
    whenModalOf<StructureModuleAssignDlg>([&](StructureModuleAssignDlg* window) {
        ASSERT_NE(window, nullptr);
        click(window, "Future");
        switch (GetParam()) {
        case Closing::Escape:
            QTest::keyClick(window->GetModules(), Qt::Key_Escape);
            break;
        case Closing::CloseBox:
            window->close();
            break;
        case Closing::CloseButton:
            notices.queueAnswers({"Ok"});
            window->FindItem<QAbstractButton>("CloseCmd")->click();
            break;
        }
        closed = !window->IsOpen();
    });
    main->IssueCommand("economicModuleAssign");
    ASSERT_TRUE(closed);
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr) << "a window is left blocked";
    EXPECT_EQ(openChildCount, 0) << "the editing lock is released";
    EXPECT_FALSE(assigned("Future", "Without", "2025")) << "the change went unsaved";

    // Ctrl+Q on the main window ends the program.
    main->activateWindow();
    QApplication::setActiveWindow(main);
    QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier);
    settle();
    EXPECT_EQ(MainDialog::Instance(), nullptr) << "the program did not quit";
}

std::string closingName(const ::testing::TestParamInfo<Closing>& way)
{
    switch (way.param) {
    case Closing::Escape: return "Escape";
    case Closing::CloseBox: return "CloseBox";
    case Closing::CloseButton: return "CloseButton";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(EveryWay, ModuleAssignmentClosing,
                         ::testing::Values(Closing::Escape, Closing::CloseBox, Closing::CloseButton), closingName);

// Page Setup or Print, then Close, typed at once in the assignments report (the issue's road on the
// demo study): a mnemonic clicks from a timer, so Close's click comes while the dialog runs. The
// report stays until the dialog has ended, then closes; a confirmed print still prints; the program
// then quits.
struct DialogThenClose {
    const char* name;
    Qt::Key mnemonic;  // of the button that opens the dialog
    bool confirmed;
    bool prints;
};

void PrintTo(const DialogThenClose& c, std::ostream* out) { *out << c.name; }

class ReportClosedWhileItsDialogRuns : public ModuleAssignmentTest, public ::testing::WithParamInterface<DialogThenClose> {
protected:
    void SetUp() override
    {
        ModuleAssignmentTest::SetUp();
        pdf = QString::fromStdString((m_config.path() / "assignments.pdf").string());
        kit::PrintJob::setOutputFileForAllJobs(pdf, kit::PrintJob::Dialogs::Shown);
    }
    void TearDown() override
    {
        kit::PrintJob::setOutputFileForAllJobs(QString());
        ModuleAssignmentTest::TearDown();
    }
    QString pdf;
};

TEST_P(ReportClosedWhileItsDialogRuns, ClosesOnceTheDialogHasEndedAndTheProgramQuits)
{
    const DialogThenClose& c = GetParam();
    setLastIndexes(0);
    QPointer<kit::Window> report;
    bool closeCame = false;
    bool openAfterClose = false;
    run([&](StructureModuleAssignDlg* window) {
        window->IssueCommand("viewAssignments");
        for (kit::Window* open : kit::openWindows())
            if (open->GetTag() == "StructureModuleAssignments") report = open;
        ASSERT_FALSE(report.isNull());
        QObject::connect(report->FindItem<QAbstractButton>("CloseCmd"), &QAbstractButton::clicked,
                         [&closeCame] { closeCame = true; });
        whenModal([](QWidget* modal) { return qobject_cast<kit::Window*>(modal) == nullptr; }, [&](QWidget* shown) {
            auto* dialog = qobject_cast<QDialog*>(shown);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(QTest::qWaitFor([&closeCame] { return closeCame; })) << "Close's click did not come";
            openAfterClose = report && report->IsOpen();
            c.confirmed ? dialog->accept() : dialog->reject();
        });
        report->activateWindow();
        QApplication::setActiveWindow(report);
        QTest::keyClick(report, c.mnemonic, Qt::AltModifier);
        QTest::keyClick(report, Qt::Key_C, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&report] { return report.isNull(); })) << "the report did not close";
    });
    EXPECT_TRUE(closeCame);
    EXPECT_TRUE(openAfterClose) << "the report closed while its dialog ran";
    EXPECT_EQ(QFileInfo(pdf).size() > 0, c.prints);

    main->activateWindow();
    QApplication::setActiveWindow(main);
    QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier);
    settle();
    EXPECT_EQ(MainDialog::Instance(), nullptr) << "the program did not quit";
}

std::string dialogThenCloseName(const ::testing::TestParamInfo<DialogThenClose>& way) { return way.param.name; }

INSTANTIATE_TEST_SUITE_P(Mnemonics, ReportClosedWhileItsDialogRuns,
                         ::testing::Values(DialogThenClose{"PrintCancelled", Qt::Key_P, false, false},
                                           DialogThenClose{"PrintConfirmed", Qt::Key_P, true, true},
                                           DialogThenClose{"PageSetupCancelled", Qt::Key_S, false, false},
                                           DialogThenClose{"PageSetupConfirmed", Qt::Key_S, true, false}),
                         dialogThenCloseName);

} // namespace
