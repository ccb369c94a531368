#include "NestedRun.h"

#include "Window.h"

#include <QCoreApplication>
#include <QDialog>

namespace kit {

namespace {
int g_depth = 0;
}

int nestedRunDepth() { return g_depth; }

NestedRun::NestedRun(QWidget* owner) : m_owner(owner), m_window(windowOf(owner)), m_hadOwner(owner != nullptr)
{
    ++g_depth;
    if (m_window) ++m_window->m_runsOver;
}

NestedRun::~NestedRun()
{
    --g_depth;
    if (m_window) --m_window->m_runsOver;
    // What the windows held for the run's end is taken up once control is back in an event loop,
    // after the caller of the run has gone on from it.
    Window::SettleWaitingLater();
}

void letEventsThrough()
{
    NestedRun run(nullptr);
    QCoreApplication::processEvents();
}

DialogRun::DialogRun(QDialog* dialog, QWidget* owner) : m_dialog(dialog), m_owner(owner) {}

DialogRun::~DialogRun() { delete m_dialog.data(); }

DialogEnd DialogRun::Exec()
{
    if (!m_dialog) return DialogEnd::OwnerGone;
    NestedRun run(m_owner);
    const int result = m_dialog->exec();
    if (run.OwnerGone() || !m_dialog) return DialogEnd::OwnerGone;
    return result == QDialog::Accepted ? DialogEnd::Accepted : DialogEnd::Rejected;
}

} // namespace kit
