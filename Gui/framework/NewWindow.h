#pragma once
// Opening a window of one class made anew for one command (a plot, a report, a modal editor):
// loaded from its resource as its class, given what it shows, owned by and placed over the opening
// window, opened and brought to the front; a window that cannot be made is told in an error box,
// one of another class is deleted unopened.

#include "OpeningWindows.h"

template <class W, class Fill>
W* openNewWindow(const QString& tag, kit::Window* over, Fill fill)
{
    kit::Window* opened = openNewWindow(tag, over, [&fill](kit::Window& made) {
        auto* window = qobject_cast<W*>(&made);
        if (!window) return false;
        fill(*window);
        return true;
    });
    return qobject_cast<W*>(opened);
}
