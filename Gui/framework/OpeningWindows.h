#pragma once
// Opening a window made anew for one command (a plot, a report, an editor run modally): made from
// its resource, given what it shows, owned by a window of the program, placed, opened and brought
// to the front. Every such window opens here; the typed form for a window of one class is
// openNewWindow<W> (NewWindow.h).

#include "Window.h"

#include <QString>

#include <functional>

// How a window made anew is made and where it goes; each step left empty takes its usual way.
struct NewWindowOptions {
    // The window's owner (it is deleted with its owner); the opening window when none.
    kit::Window* leader = nullptr;
    // Places the window; centred over the opening window when none.
    std::function<void(kit::Window&)> place;
    // Makes the window of the tag (kit::Failure when it cannot); kit::loadWindow when none.
    std::function<kit::Window*(const QString&)> make;
};

// Makes the window of the tag and hands it to the preparing step, which answers false for a window
// it cannot take (one of another class): that window is deleted unopened. A taken window is given
// its owner and place and opened. A window that cannot be made is told in an error box over the
// opening window. Answers the window when it opened and is still there after its opening (a
// window run modally may be gone by then), none otherwise.
kit::Window* openNewWindow(const QString& tag, kit::Window* over, const std::function<bool(kit::Window&)>& prepare,
                           const NewWindowOptions& options = {});
