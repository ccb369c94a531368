/*
 * Makes a window, lets the caller prepare it, then gives it an owner and a place before opening
 * it. A kit failure on the way ends in an error box and a null answer.
 */
#include "OpeningWindows.h"

#include "HostWindows.h"

#include "KitFailure.h"

#include <QPointer>

#include <memory>

kit::Window* openNewWindow(const QString& tag, kit::Window* over, const std::function<bool(kit::Window&)>& prepare,
                           const NewWindowOptions& options)
{
    try {
        std::unique_ptr<kit::Window> made(options.make ? options.make(tag) : kit::loadWindow(tag));
        // A refused window is still held by the unique_ptr, which deletes it on return.
        if (!made || (prepare && !prepare(*made))) return nullptr;
        // From here the window belongs to its leader.
        QPointer<kit::Window> window(made.release());
        window->SetLeader(options.leader ? options.leader : over);
        if (options.place) {
            options.place(*window);
        } else {
            window->PlaceOver(over);
        }
        window->Open();
        if (window && window->IsOpen()) window->raise();
        return window;
    } catch (const kit::Failure& failure) {
        showMessageBox(over, "ZEB Error", QString::fromStdString(failure.what()));
        return nullptr;
    }
}
