#pragma once
// The companions an editor makes on first use and keeps (a table editor, a confirm): made from
// their resource with the editor as their leader.

#include "HostWindows.h"

#include "KitFailure.h"
#include "Window.h"

// The kept companion, made from the tag when there is none yet; none (after an error box over the
// owner) when no window of that class can be made.
template <class T>
T* keptCompanion(kit::Window& owner, T*& kept, const QString& tag)
{
    if (kept) return kept;
    try {
        kept = dynamic_cast<T*>(kit::loadWindow(tag));
    } catch (const kit::Failure& failure) {
        showMessageBox(&owner, "ZEB Error", QString::fromStdString(failure.what()));
        return nullptr;
    }
    if (kept) kept->SetLeader(&owner);
    return kept;
}
