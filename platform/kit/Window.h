#pragma once
// The kit's window bases. A window is loaded from its Designer file by tag (loadWindow): the form's
// top widget names the registered class in its "class" property, the registry makes an object of
// that class and the object adopts the form in LoadInit. Items are found by tag (their object
// name) and may be replaced by objects of the program's classes (ReplaceItem).
//
// Window: open, close, the close hook (the close box asks HookClose; non-zero keeps the window
// open), the modified flag, placement, a leader (the window that owns it), the command table.
// A window runs modally through RunModal: its opening, then a nested event loop until the window
// is closed, hidden or deleted.
// A window waits while a nested run is made on its behalf (NestedRun.h: a dialog over it, a window
// it leads run modally) or begun inside one of its commands: the commands and answers that come in
// meanwhile are held and run, in their order, once it waits no more, and its deferred deletion is
// carried out only when neither it nor a window it leads waits. A close of the window that is
// accepted (by the close box, Escape, a window-manager close or the kit's Close) drops what it
// held and takes nothing more until it is shown again: the user's answer to the close (changes
// lost) holds. A button's access-key click still pending then is dropped too (MnemonicClicks.h).
// ConfirmWindow: a window answered by its "OK" and "Cancel" buttons; OK asks Accept, and a
// refusal keeps the window open; its RunModal runs it modally until it is answered.

#include "Commands.h"
#include "Lookups.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class QEventLoop;

namespace kit {

class Window : public QDialog {
    Q_OBJECT
public:
    Window();
    ~Window() override;

    // The tag the window was loaded from.
    const QString& GetTag() const { return m_tag; }
    // Takes the form as the window's content (its title, size, menu bar); subclasses call it
    // first and then bind their items.
    virtual void LoadInit(QWidget* form);
    QWidget* Form() const { return m_form; }

    // The kit's open: shows the window and raises it.
    virtual void Open();
    // The kit's close: hides the window (it stays loaded); what the window held is dropped.
    virtual void Close();
    // The close box: 0 lets the window close, anything else keeps it open.
    virtual int HookClose();
    bool IsOpen() const { return isVisible(); }
    // Hands the window to the event loop for deletion; while it or a window it leads waits, once
    // they wait no more.
    void DeferDelete();
    // Whether the window waits on a nested run (see above).
    bool IsWaiting() const;

    // Runs the window modally: makes it application-modal, runs the opening (which shows it) and
    // then a nested event loop until the window is hidden (closed by the user or by code, hidden
    // by code) or deleted, or EndModalRun is called; modeless again afterwards. Called while the
    // window runs modally, the opening runs again and returns at once, inside the run that goes
    // on. Answers false when the window was deleted meanwhile (nothing of it may be touched then).
    bool RunModal(const std::function<void()>& open);
    bool IsRunningModal() const { return m_modalLoop != nullptr; }
    // Hiding the window, by any way, ends its modal run.
    void setVisible(bool visible) override;

    virtual void SetTitle(const QString& title);
    QString GetTitle() const { return windowTitle(); }

    // The close test: with 0 it also clears the modified flag; answers 1 to let the window close.
    virtual int CanClose(int flag);
    virtual void SetModified(int flag);
    virtual int IsModified() const { return m_modified; }

    // Centres the window over the other window (or on the screen when there is none).
    void PlaceOver(QWidget* other);
    void PlaceOnScreen();
    // The window that owns this one; the window is deleted with its leader.
    void SetLeader(Window* leader);
    Window* GetLeader() const { return m_leader; }

    // The item of the tag (object name), none when the window has none of that kind: a miss is
    // recorded (Lookups.h).
    template <class T = QWidget>
    T* FindItem(const QString& tag) const;
    // Whether the window has an item of the tag and kind, and the item when it has one: for items
    // only some windows of a class have, so nothing is recorded.
    template <class T = QWidget>
    bool HasItem(const QString& tag) const { return FindOptionalItem<T>(tag) != nullptr; }
    template <class T = QWidget>
    T* FindOptionalItem(const QString& tag) const { return m_form ? m_form->findChild<T*>(tag) : nullptr; }
    // Puts the replacement in place of the item of the tag (same place in its layout, same
    // object name, size policy, limits, tool tip, enabled and shown state) and deletes the item.
    // kit::Failure when the window has no such item.
    QWidget* ReplaceItem(const QString& tag, QWidget* replacement);

    // ---- Commands ------------------------------------------------------------------------------
    void InstallCommands(CommandTable rows);
    // Runs the command of the tag: the window's row, else the application's; 0 when the command
    // is disabled or unknown. While the window waits, a command it has is held (answer 1).
    int IssueCommand(const QString& tag);
    bool HasCommand(const QString& tag) const;
    // The command's "State": its actions, buttons and menus of that tag follow it.
    void SetCommandState(const QString& tag, bool enabled);
    // The state and, when the row has one, its query.
    bool IsCommandEnabled(const QString& tag) const;
    // Asks every query again and sets the items.
    void UpdateCommandStates();
    // The window's tag, else its class name: where its lookups are reported.
    QString placeName() const;

signals:
    // Before a command of the window runs (an editing table commits its cell).
    void commandAboutToRun(const QString& tag);
    // After the window was closed, by code or by the user.
    void closed();

protected:
    // Loads the window's form of the tag into this object (windows made in code by their
    // constructor); kit::Failure when the tag has no window.
    void LoadFromResource(const QString& tag);
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    // After the user closed the window by its close box (and HookClose let it).
    virtual void ClosedByUser() {}
    // Ends the modal run without hiding the window (a window whose opening left it unshown,
    // answered from a posted step).
    void EndModalRun();
    void BindCommandItems();
    // Runs the action now, or holds it until the window waits no more (an answer of the user that
    // must not reach a command that waits).
    void RunOrHold(std::function<void()> action);

private:
    friend Window* loadWindow(const QString& tag);
    friend class NestedRun;
    const CommandRow* findRow(const QString& tag) const;
    bool hasCommandItem(const QString& tag) const;
    void applyState(const QString& tag, bool enabled);
    // Whether the window or a window it leads waits.
    bool WaitsWithin() const;
    // A close taken: the held commands dropped, nothing held more until the window is shown again.
    // Its pending access-key clicks went with the close event itself (MnemonicClicks.h).
    void CloseAccepted();
    // Runs what the window held and carries out its deferred deletion, as far as it waits no more.
    void Settle();
    void NoteUnsettled();
    // Settles every window that holds something, from the event loop.
    static void SettleWaitingLater();
    static void SettleWaiting();

    QString m_tag;
    QWidget* m_form = nullptr;
    int m_modified = 0;
    QPointer<Window> m_leader;
    CommandTable m_commands;
    std::map<QString, bool> m_states;
    QEventLoop* m_modalLoop = nullptr;
    // Nested runs made on the window's behalf; its running commands and the run depth when the
    // outermost began (its own modal run starts afresh from its depth).
    int m_runsOver = 0;
    int m_commandDepth = 0;
    int m_commandBase = 0;
    std::vector<std::function<void()>> m_held;
    bool m_deleteAsked = false;
    bool m_deletePending = false;
    bool m_closeAccepted = false;
};

class ConfirmWindow : public Window {
    Q_OBJECT
public:
    // Binds the "OK" and "Cancel" buttons (OK is the default button).
    void LoadInit(QWidget* form) override;
    // Run when the user confirms: answers CanClose with 1; 0 keeps the window open.
    virtual int Accept();
    // Shows the window modally (through Open) until it is answered; answers "Ok", "Cancel" or
    // "Close" (also when the window was hidden by code or deleted without an answer).
    QString RunModal();
    using Window::RunModal;
    // Answers the window as its button of that answer would.
    void Answer(const QString& answer);
    const QString& LastAnswer() const { return m_answer; }
    // Takes the button of the tag out of the window (OK-only windows drop "Cancel").
    void RemoveButton(const QString& tag);

protected:
    void ClosedByUser() override;

private:
    void finish(const QString& answer);

    QString m_answer;
};

// Notes a lookup of the item of the tag in the container: a miss is recorded, named by the
// window that holds the container.
void noteItemLookup(const QWidget* container, const QString& tag, bool found);

// The item of the tag inside the container (a window's form or a group of it), none when it has
// none of that kind: a miss is recorded.
template <class T = QWidget>
T* findItem(const QWidget* container, const QString& tag)
{
    T* item = container ? container->findChild<T*>(tag) : nullptr;
    noteItemLookup(container, tag, item != nullptr);
    return item;
}

// Whether the container has an item of the tag and kind (nothing is recorded).
template <class T = QWidget>
bool hasItem(const QWidget* container, const QString& tag)
{
    return container && container->findChild<T*>(tag);
}

template <class T>
T* Window::FindItem(const QString& tag) const
{
    T* item = m_form ? m_form->findChild<T*>(tag) : nullptr;
    noteItemLookup(m_form ? m_form : this, tag, item != nullptr);
    return item;
}

// Puts the replacement in place of the item of the tag inside the container (a window's form or
// a group of it): same place in its layout and tab order, same object name, size policy, limits,
// tool tip, enabled and shown state; label buddies follow. The item is deleted; kit::Failure
// (the replacement deleted) when the container has no such item.
QWidget* replaceItem(QWidget* container, const QString& tag, QWidget* replacement);

// The window of the tag, made as the class its form names; kit::Failure when the tag has no
// window or its class is not registered.
Window* loadWindow(const QString& tag);
// The kit window that holds the widget, none when it is in none.
Window* windowOf(QWidget* widget);
// The program's open windows (visible kit windows), front first is not guaranteed.
QList<Window*> openWindows();

} // namespace kit
