#pragma once
// What the structure inventory windows share with their companions: a companion run modally, and a
// study list's position kept across a lookup, so that no window disturbs the lists other windows
// walk.

#include "KitFailure.h"
#include "WindowBases.h"

#include <functional>

class DbfFileZbDataManager;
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

// Saves the list's position (order and record) and restores it when it goes (nothing for none).
class KeptListPosition {
public:
    explicit KeptListPosition(DbfFileZbDataManager* list);
    ~KeptListPosition();
    KeptListPosition(const KeptListPosition&) = delete;
    KeptListPosition& operator=(const KeptListPosition&) = delete;

private:
    DbfFileZbDataManager* m_list;
};
