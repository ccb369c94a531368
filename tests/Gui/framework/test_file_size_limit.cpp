// zebmain under a file-size limit smaller than its settings file, as `prlimit --fsize` sets one,
// with the system's signal for a write past the limit at its default (which ends a process that
// does not ignore it): the program's start-up runs in a process of its own, the start-up notice is
// accepted and the study chooser opened and cancelled before any study is open. A refused write of
// our preference is told, one of Qt's own record of the chooser's state is passed over, and the
// program goes on to its end.

#include "ClassRegistry.h"
#include "FileChooser.h"
#include "MainDialog.h"
#include "Notices.h"
#include "Preferences.h"
#include "Resources.h"
#include "StartUp.h"
#include "ZebResources.h"
#include "ZebWindows.h"

#include "qt_test_support.h"
#include "refused_writes.h"
#include "test_folders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Set in the environment of the process that runs the start-up: the settings folder.
constexpr const char* kStartUpRun = "ZEB_TEST_START_UNDER_FILE_SIZE_LIMIT";

// Prints every notice and answers it with its first button.
class PrintedNotices : public kit::NoticeRunner {
public:
    QString run(const kit::Notice& notice) override
    {
        std::printf("notice: %s: %s\n", qPrintable(notice.title), qPrintable(notice.text));
        std::fflush(stdout);
        return notice.buttons.empty() ? kit::kAnswerClose : notice.buttons.front().tag;
    }
};

void said(const char* what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
}

// The program's own start-up, driven as a user would: OK on the start-up notice, then File > Open
// and Cancel in the study chooser, then File > Quit.
void runTheStartUp(const QString& settings)
{
    PrintedNotices printed;
    kit::ScopedNoticeRunner scoped(printed);
    useZebResources();
    kit::setConfigFolder(settings);
    char name[] = "zebmain";
    char* argv[] = {name, nullptr};
    int argc = 1;
    runZebmain(argc, argv, registerZebWindows, [] {
        QTimer::singleShot(30000, [] {
            said("zebmain did not end within 30 s");
            QApplication::exit(1);
        });
        for (kit::Window* window : kit::openWindows())
            if (kit::isKindOf(window, "LicenseAbout")) window->FindItem<QAbstractButton>("OK")->click();
        QTimer::singleShot(0, [] {
            MainDialog* main = MainDialog::Instance();
            if (!main || !main->IsOpen()) {
                said("no main window");
                QApplication::quit();
                return;
            }
            said("main window open");
            testsupport::whenModalOf<kit::FileChooserDialog>([](kit::FileChooserDialog* chooser) {
                if (chooser) chooser->reject();
            });
            main->IssueCommand("fileOpen");
            said("study chooser closed");
            main->IssueCommand("fileQuit");
        });
    });
    said("zebmain ended");
}

struct StartUpRun {
    int status = -1;  // the wait status
    std::string printed;
};

// This test program again, running only this test's start-up under the limit; the system's signal
// for a write past it at its default.
StartUpRun underTheLimit(const fs::path& settings, rlim_t bytes)
{
    std::vector<std::string> environment;
    // Not a shard of a sharded run, whose share might leave this test out.
    for (char** entry = environ; *entry; ++entry)
        if (std::string(*entry).rfind("GTEST_", 0) != 0) environment.emplace_back(*entry);
    environment.push_back(std::string(kStartUpRun) + "=" + settings.string());
    // Qt's own settings (the file chooser's state) go beside ours.
    environment.push_back("XDG_CONFIG_HOME=" + settings.string());
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=" + std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) +
                         "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    char* argv[] = {self.data(), filter.data(), nullptr};

    StartUpRun run;
    int out[2];
    if (::pipe(out) != 0) return run;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        // Qt's own warnings go to the standard error, left out.
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(out[1], 1);
        ::dup2(quiet, 2);
        ::close(quiet);
        ::close(out[0]);
        ::close(out[1]);
        const testsupport::FileSizeLimit limit(bytes, testsupport::PastTheLimit::Signal);
        if (limit.active()) ::execve(self.c_str(), argv, envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    char buffer[4096];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) run.printed.append(buffer, std::size_t(got));
    ::close(out[0]);
    if (child > 0) ::waitpid(child, &run.status, 0);
    return run;
}

TEST(ZebmainUnderAFileSizeLimit, TellsThePreferenceItCouldNotStoreAndGoesOn)
{
    if (const char* settings = std::getenv(kStartUpRun)) {
        runTheStartUp(QString::fromLocal8Bit(settings));
        return;
    }
    const std::string told = "notice: ZEB Notice: Your acceptance of this release could not be stored in the "
                             "settings; the notice will show again at the next start.\n";
    const struct {
        const char* what;
        rlim_t bytes;
        bool versionStored;
    } cases[] = {
        // Less than our settings file, which holds the version accepted, and Qt's.
        {"both settings files refused", 16, false},
        // Our settings file fits; Qt's record of the chooser's state, some hundreds of bytes, does not.
        {"Qt's settings file refused", 200, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testsupport::TempFolder settings("zebfsize");
        const StartUpRun run = underTheLimit(settings.path(), c.bytes);
        ASSERT_TRUE(WIFEXITED(run.status))
            << (WIFSIGNALED(run.status) ? "ended by signal " + std::to_string(WTERMSIG(run.status)) : "not run") << "\n"
            << run.printed;
        EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.printed;
        const std::string road = "main window open\nstudy chooser closed\nzebmain ended\n";
        EXPECT_NE(run.printed.find((c.versionStored ? "" : told) + road), std::string::npos) << run.printed;
        // No other notice.
        EXPECT_EQ(run.printed.find("notice: "), c.versionStored ? std::string::npos : run.printed.rfind("notice: "))
            << run.printed;
        const fs::path ours = settings.path() / "FloodDamageEconomics" / "zebmain.ini";
        EXPECT_EQ(fs::exists(ours), c.versionStored);
        if (c.versionStored) {
            EXPECT_NE(testsupport::readAll(ours).find("Version="), std::string::npos);
        }
    }
}

} // namespace
