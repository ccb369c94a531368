// The display smoke test of zebmain: runs the program's own start-up on a real display (under
// xvfb-run), accepts the start-up notice, opens the study given on the command line through the
// study chooser, checks that the study commands came on, and quits. Settings live in a fresh
// folder, so the start-up notice shows. Any failure, or any notice the program shows, ends it
// with a non-zero exit status.
//
//   zebmain_smoke STUDY.sty

#include "ClassRegistry.h"
#include "FileChooser.h"
#include "MainDialog.h"
#include "Notices.h"
#include "Preferences.h"
#include "Resources.h"
#include "StartUp.h"
#include "ZebResources.h"
#include "ZebWindows.h"

#include "Study.h"

#include "qt_test_support.h"
#include "test_folders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_failures;

void fail(const std::string& what)
{
    std::printf("zebmain_smoke: FAILED: %s\n", what.c_str());
    std::fflush(stdout);
    g_failures.push_back(what);
}

// Every notice is a failure of the smoke test; it is answered with its last button (Cancel or
// No where there is one) so that nothing is changed by it.
class NoticeCatcher : public kit::NoticeRunner {
public:
    QString run(const kit::Notice& notice) override
    {
        fail("a notice came: \"" + notice.title.toStdString() + "\": " + notice.text.toStdString());
        return notice.buttons.empty() ? kit::kAnswerClose : notice.buttons.back().tag;
    }
};

kit::Window* openWindowOf(const QString& className)
{
    for (kit::Window* window : kit::openWindows())
        if (kit::isKindOf(window, className)) return window;
    return nullptr;
}

void drive(const QString& study)
{
    // The start-up notice: OK opens the main window.
    kit::Window* notice = openWindowOf("LicenseAbout");
    if (!notice) {
        fail("the start-up notice did not open");
        QApplication::quit();
        return;
    }
    notice->FindItem<QAbstractButton>("OK")->click();
    QTimer::singleShot(200, [study] {
        MainDialog* main = MainDialog::Instance();
        if (!main || !main->IsOpen()) {
            fail("the main window did not open after the start-up notice");
            QApplication::quit();
            return;
        }
        std::printf("zebmain_smoke: main window \"%s\" is open\n", qPrintable(main->GetTitle()));
        testsupport::whenModalOf<kit::FileChooserDialog>([study](kit::FileChooserDialog* chooser) {
            if (!chooser) {
                fail("the study chooser did not open");
                return;
            }
            testsupport::typeFileName(chooser, study);
            chooser->accept();
            if (chooser->isVisible()) {
                fail("the study chooser did not take " + study.toStdString());
                chooser->reject();
            }
        }, 20000);
        main->IssueCommand("fileOpen");
        if (!getStudy()) fail("no study is open after fileOpen");
        for (const char* command : {"fileDelete", "configurationReport", "Configure", "Hydrology", "Economics", "View",
                                    "Evaluation"})
            if (!main->IsCommandEnabled(command)) fail(std::string("the command ") + command + " is disabled with the study open");
        const QString shown = main->FindItem<QLineEdit>("FileName")->text();
        if (shown != QFileInfo(study).absoluteFilePath()) fail("the main window shows \"" + shown.toStdString() + "\"");
        else std::printf("zebmain_smoke: study %s is open\n", qPrintable(shown));
        main->IssueCommand("fileQuit");
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::printf("Enter: zebmain_smoke STUDY.sty\nExample: zebmain_smoke build/demo/BearCreek.sty\n");
        return 2;
    }
    const QString study = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    if (!QFileInfo(study).isFile()) {
        std::printf("zebmain_smoke: no study file %s\n", qPrintable(study));
        return 2;
    }
    testsupport::TempFolder config("zebsmoke");
    kit::setConfigFolder(QString::fromStdString(config.str()));
    NoticeCatcher catcher;
    kit::ScopedNoticeRunner scoped(catcher);
    useZebResources();

    bool quitReached = false;
    int programArgc = 1;
    runZebmain(programArgc, argv, registerZebWindows, [&] {
        // The program must end by itself; a hang is a failure.
        QTimer::singleShot(60000, [] {
            fail("zebmain did not end within 60 s");
            QApplication::exit(1);
        });
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] { quitReached = true; });
        drive(study);
    });
    if (!quitReached) fail("the event loop did not end through quitting");
    if (getStudy()) fail("a study is still open at the end");
    if (kit::preference("Version", "-None-") != kit::dictionaryText("Preferences", "KOV-ZEB Version") && g_failures.empty())
        fail("accepting the start-up notice stored no version");
    std::printf("zebmain_smoke: %s\n", g_failures.empty() ? "passed" : "FAILED");
    return g_failures.empty() ? 0 : 1;
}
