#pragma once
// The windows an owner makes from their resource on first use and keeps (an editor's table editor
// or confirm, a computation's status window): made once, as the class the owner needs, with the
// owner as their leader (so they go with it).

#include "HostWindows.h"

#include "KitFailure.h"
#include "Window.h"

#include <QPointer>

#include <memory>

// The window of the tag made as the class T; kit::Failure when the tag makes no window or one of
// another class (which is deleted again).
template <class T>
T* loadWindowOfClass(const QString& tag)
{
    std::unique_ptr<kit::Window> made(kit::loadWindow(tag));
    auto* wanted = dynamic_cast<T*>(made.get());
    if (!wanted) throw kit::Failure("The window \"" + tag.toStdString() + "\" is not of the class its owner needs.");
    made.release();
    return wanted;
}

// The same, or none after an error box over the parent.
template <class T>
T* loadWindowAs(const QString& tag, QWidget* errorParent)
{
    try {
        return loadWindowOfClass<T>(tag);
    } catch (const kit::Failure& failure) {
        showMessageBox(errorParent, "ZEB Error", QString::fromStdString(failure.what()));
        return nullptr;
    }
}

// The kept companion: the one in the slot, else one made from the tag (as loadWindowAs, the error
// box over the owner) and led by the owner, then kept in the slot; none when it cannot be made.
template <class T>
T* keptCompanion(kit::Window& owner, T*& kept, const QString& tag)
{
    if (kept) return kept;
    T* made = loadWindowAs<T>(tag, &owner);
    if (!made) return nullptr;
    made->SetLeader(&owner);
    kept = made;
    return kept;
}

// The same with a guarded slot (a companion kept beyond its owner's life: it goes with its leader
// and the next owner makes another).
template <class T>
T* keptCompanion(kit::Window& owner, QPointer<T>& kept, const QString& tag)
{
    T* companion = kept.data();
    keptCompanion(owner, companion, tag);
    kept = companion;
    return companion;
}
