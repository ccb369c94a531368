#pragma once
// What the structure inventory windows share with their companions: a companion run modally.

#include "WindowBases.h"

#include "KitFailure.h"

#include <functional>

class QEventLoop;

// Makes the window modal, opens it (the window's own opening steps) and runs an event loop, kept in
// the slot while it runs, until the window quits it; the window is modeless again afterwards.
void runModally(kit::Window& window, QEventLoop*& slot, const std::function<void()>& open);

// A window the program runs itself: its opening returns when it has closed (by its commands, which
// call Finish, or by its close box).
class ModalDialog : public Dialog {
    Q_OBJECT
public:
    // Closes the window and ends its run.
    int HookClose() override;

protected:
    // Runs the window modally: the opening steps, then the event loop until the window closes.
    void RunUntilClosed(const std::function<void()>& open);
    // Closes the window and ends its run.
    void Finish();

private:
    QEventLoop* m_loop = nullptr;
};
