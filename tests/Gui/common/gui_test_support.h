#pragma once
// The fixture of the window tests: an application on the offscreen platform, zebmain's resources
// and classes, the message facility, the window body of the host services, a scripted notice
// runner that records every notice, settings in a temporary folder, and the program-wide state
// reset. A test during which an item, command or message lookup missed fails.

#include "qt_test_support.h"
#include "test_folders.h"

#include "HostWindows.h"
#include "Lookups.h"
#include "MainDialog.h"
#include "Messages.h"
#include "Notices.h"
#include "ProgramState.h"
#include "Resources.h"
#include "StartUp.h"
#include "ZebResources.h"
#include "ZebWindows.h"

#include "HostServices.h"
#include "NumericsFrame.h"
#include "OpenStudy.h"
#include "ProgramFolder.h"
#include "Study.h"

#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace testsupport {

// Fails the running test once for every lookup that missed since the last check (a tag the code
// asks for that its window or the "Messages" dictionary lacks), and forgets them.
inline void expectNoMissedLookups()
{
    for (const kit::MissedLookup& miss : kit::missedLookups())
        ADD_FAILURE() << "A lookup missed: " << kit::describeMissedLookup(miss).toStdString();
    kit::clearMissedLookups();
}

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qtApplication();
        QCoreApplication::setOrganizationName("ZebGuiTests");
        QCoreApplication::setApplicationName("zebmain_tests");
        useZebResources();
        kit::setConfigFolder(QString::fromStdString(m_config.str()));
        registerFrameworkClasses();
        registerZebWindows();
        registerMessageFacility(kMessageFacility, "Messages");
        m_previousRunner = kit::setNoticeRunner(&notices);
        m_previousHost = setHost(&m_host);
        setProgramFolder(ZEB_PROGRAM_DIR);
        openChildCount = 0;
        setLastIndexes(-1);
        kit::resetBeepCount();
        kit::clearMissedLookups();
    }

    void TearDown() override
    {
        for (kit::Window* window : kit::openWindows()) {
            window->CanClose(0);
            window->Close();
        }
        programStudy().close();
        delete MainDialog::Instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setHost(m_previousHost);
        kit::setNoticeRunner(m_previousRunner);
        setProgramFolder("");
        eadlib::setNumericsFolder({});
        expectNoMissedLookups();
    }

    // Runs queued events (posted steps, deferred deletions) for a while.
    static void settle(int ms = 20)
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    kit::ScriptedNotices notices;
    TempFolder m_config{"zebguiconfig"};

private:
    WindowHostServices m_host;
    HostServices* m_previousHost = nullptr;
    kit::NoticeRunner* m_previousRunner = nullptr;
};

} // namespace testsupport
