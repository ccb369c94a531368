#pragma once
// Nested runs: an event loop run inside a command or a call (a dialog's exec, a window run
// modally, events let through while a long command reports progress). Timers go on inside such a
// loop, a mnemonic's delayed click among them, and a deletion deferred there is carried out there.
// So a run is made on behalf of the window it serves: while it lasts, that window, and every window
// one of whose commands was running when it began, waits (Window::IsWaiting): a command that comes
// in for it is held until its runs have ended, and its deferred deletion waits as long.
//
// A dialog run over a window is made on the heap and watched (DialogRun): should the window be
// deleted outright all the same (its leader deleted at once), the dialog goes with it, nothing is
// freed twice, and the run tells its caller so; the caller then returns at once, touching nothing of
// the window or of what the window owned.

#include <QPointer>

class QDialog;
class QWidget;

namespace kit {

class Window;

// The number of nested runs under way.
int nestedRunDepth();

class NestedRun {
public:
    // On behalf of the window that holds the owner (none: only the windows with a running command
    // wait).
    explicit NestedRun(QWidget* owner);
    ~NestedRun();
    NestedRun(const NestedRun&) = delete;
    NestedRun& operator=(const NestedRun&) = delete;

    // Whether an owner was given and was deleted during the run.
    bool OwnerGone() const { return m_hadOwner && !m_owner; }

private:
    QPointer<QWidget> m_owner;
    QPointer<Window> m_window;
    bool m_hadOwner = false;
};

// Lets the pending events through once, as a long command does where it reports progress (a
// press of a status window's "Cancel"): a nested run on behalf of no window.
void letEventsThrough();

// How a dialog run ended. OwnerGone: the owner, or the dialog with it, was deleted while it ran.
enum class DialogEnd { Accepted, Rejected, OwnerGone };

class DialogRun {
public:
    // Takes the dialog, made on the heap with the owner or none as its parent, for one modal run
    // over the owner (none: over no window).
    DialogRun(QDialog* dialog, QWidget* owner);
    // Deletes the dialog when it is still there.
    ~DialogRun();
    DialogRun(const DialogRun&) = delete;
    DialogRun& operator=(const DialogRun&) = delete;

    DialogEnd Exec();

private:
    QPointer<QDialog> m_dialog;
    QWidget* m_owner;
};

} // namespace kit
