#include "CompanionWindows.h"

#include <QEventLoop>
#include <QPointer>

void runModally(kit::Window& window, QEventLoop*& slot, const std::function<void()>& open)
{
    window.setWindowModality(Qt::ApplicationModal);
    open();
    QEventLoop loop;
    slot = &loop;
    QPointer<kit::Window> self(&window);
    loop.exec(QEventLoop::DialogExec);
    if (!self) return;
    slot = nullptr;
    if (window.isVisible()) window.hide();
    window.setWindowModality(Qt::NonModal);
}

void ModalDialog::RunUntilClosed(const std::function<void()>& open) { runModally(*this, m_loop, open); }

void ModalDialog::Finish()
{
    Close();
    if (m_loop) m_loop->quit();
}

int ModalDialog::HookClose()
{
    if (m_loop) m_loop->quit();
    return 0;
}
