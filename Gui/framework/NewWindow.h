#pragma once
// Opening a window made anew for one command (a plot, a report, a modal editor): loaded from its
// resource as its class, given what it shows, owned by and placed over the opening window, opened
// and brought to the front; a window that cannot be made is told in an error box.

#include "HostWindows.h"

#include "KitFailure.h"
#include "Window.h"

#include <memory>

template <class W, class Fill>
void openNewWindow(const QString& tag, kit::Window* over, Fill fill)
{
    try {
        std::unique_ptr<kit::Window> made(kit::loadWindow(tag));
        auto* window = qobject_cast<W*>(made.get());
        if (!window) return;
        made.release();
        fill(*window);
        window->SetLeader(over);
        window->PlaceOver(over);
        window->Open();
        if (window->IsOpen()) window->raise();
    } catch (const kit::Failure& failure) {
        showMessageBox(over, "ZEB Error", QString::fromStdString(failure.what()));
    }
}
