#pragma once
// The companions an editor makes on first use and keeps (a table editor, a confirm): made from
// their resource with the editor as their leader.

#include "HostWindows.h"

#include "KitFailure.h"
#include "Window.h"

// The kept companion, made from the tag when there is none yet; none (after an error box over the
// owner) when the tag makes no window of that class.
template <class T>
T* keptCompanion(kit::Window& owner, T*& kept, const QString& tag)
{
    if (kept) return kept;
    try {
        kit::Window* made = kit::loadWindow(tag);
        kept = dynamic_cast<T*>(made);
        if (!kept) {
            if (made) made->deleteLater();
            throw kit::Failure("The window \"" + tag.toStdString() + "\" is not of the class its owner needs.");
        }
    } catch (const kit::Failure& failure) {
        showMessageBox(&owner, "ZEB Error", QString::fromStdString(failure.what()));
        return nullptr;
    }
    kept->SetLeader(&owner);
    return kept;
}
