#pragma once
// What the structure inventory windows share with their companions: a companion window made from
// its resource on first use and kept, led by its owner, and a study list's position kept across
// a lookup, so that no window disturbs the lists other windows walk.

#include "KitFailure.h"
#include "WindowBases.h"

#include <functional>
#include <string>

class DbfFileZbDataManager;
class QEventLoop;

// The companion in the slot, made from its resource when the slot is empty and led by the owner;
// kit::Failure when the resource cannot be made into one.
template <class T>
T* companion(T*& slot, const char* resourceTag, kit::Window& owner)
{
    if (!slot) {
        kit::Window* made = kit::loadWindow(resourceTag);
        slot = dynamic_cast<T*>(made);
        if (!slot) {
            if (made) made->deleteLater();
            throw kit::Failure(std::string("The window \"") + resourceTag + "\" is not of the class its owner needs.");
        }
        slot->SetLeader(&owner);
    }
    return slot;
}

// The failure's text in an error notice over the window.
void noticeOfFailure(kit::Window& owner, const kit::Failure& failure);

// The companion as companion makes it; none after a notice over the owner when it cannot be made.
template <class T>
T* companionOrNotice(T*& slot, const char* resourceTag, kit::Window& owner)
{
    try {
        return companion(slot, resourceTag, owner);
    } catch (const kit::Failure& failure) {
        noticeOfFailure(owner, failure);
        return nullptr;
    }
}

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
