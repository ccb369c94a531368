/*
 * Makes a loaded form the content of a window and binds its buttons and actions, by object name,
 * to rows of a command table. A click leads to IssueCommand, which runs the row's handler and
 * refreshes the items. While a window waits on a nested run, its commands and deletion are held
 * and the window is listed in g_unsettled, until SettleWaiting, posted to the event loop, lets
 * them go. A modal run is a local event loop that hiding, answering or deleting the window ends.
 * Handlers may delete their window, so IssueCommand, Settle and RunModal check a QPointer before
 * touching members again.
 */
#include "Window.h"

#include "ClassRegistry.h"
#include "KitFailure.h"
#include "MnemonicClicks.h"
#include "NestedRun.h"
#include "Resources.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <memory>

namespace kit {

namespace {

// The windows that hold commands or a deletion until they wait no more.
std::vector<QPointer<Window>> g_unsettled;
// True from the posting of SettleWaiting until it starts, so that several requests in between post
// it once.
bool g_settlePosted = false;

} // namespace

// ---- Window ------------------------------------------------------------------------------------

Window::Window()
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    keepMnemonicClicks();
}

Window::~Window()
{
    // A window deleted during its modal run ends the run; the loop belongs to RunModal's frame.
    if (m_modalLoop) m_modalLoop->quit();
}

void Window::LoadInit(QWidget* form)
{
    m_form = form;
    form->setParent(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(form);
    setWindowTitle(form->windowTitle());
    if (!QApplication::windowIcon().isNull()) setWindowIcon(QApplication::windowIcon());
    // The form's size, raised where the layout needs more: a form of 300 by 200 with a minimum
    // hint of 320 by 150 gives 320 by 200.
    resize(form->size().expandedTo(minimumSizeHint()));
    // A query may depend on things that changed without a command, so the states are worked out
    // again just before a menu shows.
    for (QMenu* menu : form->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, &Window::UpdateCommandStates);
    BindCommandItems();
}

void Window::Open()
{
    show();
    raise();
    activateWindow();
}

void Window::Close()
{
    // This way of closing does not ask HookClose. A window already hidden emits no second closed
    // signal.
    if (!isVisible()) return;
    CloseAccepted();
    hide();
    emit closed();
}

void Window::CloseAccepted()
{
    // What was held for the window was meant for it open: a close the user agreed to (changes
    // lost) is not followed by a store held meanwhile, nor by its questions.
    m_closeAccepted = true;
    m_held.clear();
}

// An override that returns nonzero keeps the window open when the user closes it.
int Window::HookClose() { return 0; }

void Window::DeferDelete()
{
    m_deleteAsked = true;
    // A deletion posted inside a nested run is carried out inside it, under the caller that waits.
    if (WaitsWithin()) {
        // Settle carries the deletion out once neither this window nor a window below it waits.
        m_deletePending = true;
        NoteUnsettled();
        return;
    }
    deleteLater();
}

bool Window::IsWaiting() const
{
    // A running command counts as waiting once a run deeper than its base is open: with a base of
    // 1, a handler that starts another run brings the depth to 2, and the window waits until it is
    // back at 1.
    return m_runsOver > 0 || (m_commandDepth > 0 && nestedRunDepth() > m_commandBase);
}

bool Window::WaitsWithin() const
{
    if (IsWaiting()) return true;
    // Child windows go with their parent, so one of them waiting is enough to put the deletion
    // off.
    for (const Window* led : findChildren<Window*>())
        if (led->IsWaiting()) return true;
    return false;
}

void Window::RunOrHold(std::function<void()> action)
{
    if (!IsWaiting()) {
        action();
        return;
    }
    // A window sent away or closed while it waits takes nothing more.
    if (m_deleteAsked || m_closeAccepted) return;
    m_held.push_back(std::move(action));
    NoteUnsettled();
}

void Window::NoteUnsettled()
{
    // One entry for a window is enough, as Settle empties its whole queue.
    for (const QPointer<Window>& window : g_unsettled)
        if (window == this) return;
    g_unsettled.emplace_back(this);
}

void Window::Settle()
{
    QPointer<Window> self(this);
    // What is held at a deletion asked earlier was issued before it and still runs. With A and B
    // held, a deletion asked beforehand lets both run; if A itself asks for it, B is dropped.
    const bool deleteAskedBefore = m_deleteAsked;
    while (!m_held.empty() && !IsWaiting()) {
        // Once a held command has sent the window away, what came after it goes.
        if (m_deleteAsked && !deleteAskedBefore) break;
        const std::function<void()> action = std::move(m_held.front());
        // Taken out before it runs, because the command may close the window, which clears the
        // queue, or delete it.
        m_held.erase(m_held.begin());
        action();
        if (!self) return;
    }
    if (m_deleteAsked && !deleteAskedBefore) m_held.clear();
    if (m_deletePending && !WaitsWithin()) {
        m_deletePending = false;
        deleteLater();
    }
    // A command run above may have made the window wait again; the rest is left for the next
    // settling.
    if (!m_held.empty() || m_deletePending) NoteUnsettled();
}

void Window::SettleWaitingLater()
{
    if (g_unsettled.empty() || g_settlePosted || !QCoreApplication::instance()) return;
    g_settlePosted = true;
    // Queued on the application object, which does not go away with a window, and run from the
    // event loop after the current handler has returned.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &Window::SettleWaiting, Qt::QueuedConnection);
}

void Window::SettleWaiting()
{
    g_settlePosted = false;
    std::vector<QPointer<Window>> windows;
    // Settle may list windows anew, so the loop walks a list of its own.
    windows.swap(g_unsettled);
    for (const QPointer<Window>& window : windows)
        if (window) window->Settle();
}

bool Window::RunModal(const std::function<void()>& open)
{
    // Already in a modal run: the window is just opened again, and the outer call goes on waiting.
    if (m_modalLoop) {
        open();
        return true;
    }
    QPointer<Window> self(this);
    // The modality of a shown window takes effect only when it is shown again.
    if (isVisible()) hide();
    setWindowModality(Qt::ApplicationModal);
    open();
    if (!self) return false;
    QEventLoop loop;
    m_modalLoop = &loop;
    {
        // The run is its leader's wait; the window's own commands are what the run is for.
        QWidget* leader = m_leader ? static_cast<QWidget*>(m_leader.data()) : parentWidget();
        NestedRun run(leader);
        const int base = m_commandBase;
        // Raises the base to the depth of this run. Otherwise a command of this window that called
        // RunModal would count as waiting and hold the very clicks the run is for.
        m_commandBase = nestedRunDepth();
        loop.exec(QEventLoop::DialogExec);
        // The destructor has ended the loop; no member may be touched any more.
        if (!self) return false;
        m_commandBase = base;
    }
    // The loop is local to this call, so the pointer must not outlive it; the hide below then
    // finds no run to end.
    m_modalLoop = nullptr;
    if (isVisible()) hide();
    setWindowModality(Qt::NonModal);
    return true;
}

void Window::setVisible(bool visible)
{
    // Shown again, the window takes commands again.
    if (visible) m_closeAccepted = false;
    QDialog::setVisible(visible);
    if (!visible) EndModalRun();
}

void Window::EndModalRun()
{
    if (m_modalLoop) m_modalLoop->quit();
}

void Window::SetTitle(const QString& title) { setWindowTitle(title); }

int Window::CanClose(int flag)
{
    // Flag 0 drops the modified mark; ConfirmWindow::Accept passes 1 and keeps it.
    if (flag == 0) SetModified(0);
    return 1;
}

void Window::SetModified(int flag) { m_modified = flag; }

void Window::PlaceOver(QWidget* other)
{
    QRect place(QPoint(), size());
    QRect area;
    if (other && other->isVisible()) {
        area = other->frameGeometry();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    // With neither a visible window nor a screen to centre on, the position stays.
    if (area.isNull()) return;
    place.moveCenter(area.center());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect screenArea = screen->availableGeometry();
        // On a screen 1920 wide starting at 0, right() is 1919, so a window 400 wide gets a left
        // edge of at most 1519. The outer max wins for a window wider than the screen, which then
        // starts at the left edge.
        place.moveLeft(std::max(screenArea.left(), std::min(place.left(), screenArea.right() - place.width())));
        place.moveTop(std::max(screenArea.top(), std::min(place.top(), screenArea.bottom() - place.height())));
    }
    move(place.topLeft());
}

void Window::PlaceOnScreen() { PlaceOver(nullptr); }

void Window::SetLeader(Window* leader)
{
    m_leader = leader;
    if (leader && parentWidget() != leader) {
        const bool wasShown = isVisible();
        const QPoint at = pos();
        // setParent hides the window and resets its position, hence the saved values; the Dialog
        // flag keeps it a window of its own. A null leader leaves the parent as it is.
        setParent(leader, windowFlags() | Qt::Dialog);
        move(at);
        if (wasShown) show();
    }
}

QWidget* Window::ReplaceItem(const QString& tag, QWidget* replacement)
{
    if (!HasItem(tag)) {
        // The call owns the replacement from the start, so a failure deletes it.
        delete replacement;
        throw Failure("The window \"" + m_tag.toStdString() + "\" has no item \"" + tag.toStdString() + "\".");
    }
    replaceItem(m_form, tag, replacement);
    // The new item bears the same tag but no bound mark, so it gets its own connection.
    BindCommandItems();
    return replacement;
}

// Gives the replacement the old item's name, limits, state and place, then deletes the old one.
// That comes last because layout, buddy labels and tab order are all handed over by way of the old
// item; pointers to it are dead afterwards.
QWidget* replaceItem(QWidget* container, const QString& tag, QWidget* replacement)
{
    QWidget* old = container ? container->findChild<QWidget*>(tag) : nullptr;
    if (!old) {
        delete replacement;
        throw Failure("There is no item \"" + tag.toStdString() + "\" to replace.");
    }
    QWidget* parent = old->parentWidget();
    replacement->setParent(parent);
    replacement->setObjectName(tag);
    replacement->setSizePolicy(old->sizePolicy());
    replacement->setMinimumSize(old->minimumSize());
    replacement->setMaximumSize(old->maximumSize());
    replacement->setToolTip(old->toolTip());
    replacement->setEnabled(old->isEnabled());
    bool placed = false;
    if (parent && parent->layout()) {
        // replaceWidget hands back the old layout item, which the caller must delete. It is null
        // when no layout holds the widget, and the geometry is then copied.
        if (QLayoutItem* item = parent->layout()->replaceWidget(old, replacement, Qt::FindChildrenRecursively)) {
            delete item;
            placed = true;
        }
    }
    if (!placed) replacement->setGeometry(old->geometry());
    if (QWidget* top = old->window())
        for (QLabel* label : top->findChildren<QLabel*>())
            if (label->buddy() == old) label->setBuddy(replacement);
    // isHidden tells of an explicit hide; in a form not shown yet isVisible would be false for all
    // items.
    replacement->setVisible(!old->isHidden());
    // The replacement takes the item's place in the tab order.
    if (old->focusPolicy() != Qt::NoFocus && replacement->focusPolicy() != Qt::NoFocus) QWidget::setTabOrder(old, replacement);
    delete old;
    return replacement;
}

// ---- Commands ----------------------------------------------------------------------------------

void Window::InstallCommands(CommandTable rows)
{
    // Items bound earlier need no new connection: they carry their tag, and the row is looked up
    // at the click.
    m_commands = std::move(rows);
    BindCommandItems();
    UpdateCommandStates();
}

void Window::BindCommandItems()
{
    if (!m_form) return;
    auto known = [this](const QString& tag) { return !tag.isEmpty() && findRow(tag) != nullptr; };
    // An item is bound once; the mark lives and dies with the item.
    auto bindOnce = [](QObject* item) {
        if (item->property("kitCommandBound").toBool()) return false;
        item->setProperty("kitCommandBound", true);
        return true;
    };
    for (QAction* action : m_form->findChildren<QAction*>()) {
        const QString tag = action->objectName();
        if (!known(tag) || !bindOnce(action)) continue;
        connect(action, &QAction::triggered, this, [this, tag] { IssueCommand(tag); });
    }
    for (QAbstractButton* button : m_form->findChildren<QAbstractButton*>()) {
        const QString tag = button->objectName();
        if (!known(tag) || !bindOnce(button)) continue;
        connect(button, &QAbstractButton::clicked, this, [this, tag] { IssueCommand(tag); });
    }
}

const CommandRow* Window::findRow(const QString& tag) const
{
    // The window's own rows come first and so override an application row of the same tag. The
    // pointer holds until the table is replaced.
    for (const CommandRow& row : m_commands)
        if (row.tag == tag) return &row;
    for (const CommandRow& row : applicationCommands())
        if (row.tag == tag) return &row;
    return nullptr;
}

bool Window::HasCommand(const QString& tag) const { return findRow(tag) != nullptr; }

// Returns the handler's result, 1 for a command that is held, and 0 when there is no handler to
// run or the command is disabled.
int Window::IssueCommand(const QString& tag)
{
    // Not even the commit of an editing cell reaches what a waiting command uses.
    if (IsWaiting() && findRow(tag)) {
        RunOrHold([this, tag] { IssueCommand(tag); });
        return 1;
    }
    // Sent before the row is looked up, so that what a listener changes in the table or the states
    // already counts.
    emit commandAboutToRun(tag);
    const CommandRow* row = findRow(tag);
    if (!row) recordMissedLookup(LookupKind::Command, tag, placeName());
    if (!row || !row->handler || !IsCommandEnabled(tag)) return 0;
    // The handler may replace the table or close and delete the window.
    const auto handler = row->handler;
    QPointer<Window> self(this);
    // Just the outermost command sets the base; one issued from inside a handler raises the depth
    // to 2 and leaves the base alone.
    if (m_commandDepth++ == 0) m_commandBase = nestedRunDepth();
    int result = 0;
    try {
        result = handler(*this);
    } catch (...) {
        if (self) --m_commandDepth;
        throw;
    }
    if (!self) return result;
    // Held work is posted, not run here, so the caller gets its result first.
    if (--m_commandDepth == 0) SettleWaitingLater();
    UpdateCommandStates();
    return result;
}

void Window::SetCommandState(const QString& tag, bool enabled)
{
    m_states[tag] = enabled;
    const CommandRow* row = findRow(tag);
    if (!row && !hasCommandItem(tag)) recordMissedLookup(LookupKind::Command, tag, placeName());
    // Switching a command on does not overrule its row: with enabled true and a query that answers
    // false, the item stays disabled.
    applyState(tag, enabled && (!row || !row->query || row->query(*this)));
}

bool Window::IsCommandEnabled(const QString& tag) const
{
    auto state = m_states.find(tag);
    // An explicit off wins without asking the query. A tag with neither state nor query counts as
    // enabled.
    if (state != m_states.end() && !state->second) return false;
    const CommandRow* row = findRow(tag);
    if (row && row->query) return row->query(const_cast<Window&>(*this));
    return true;
}

void Window::UpdateCommandStates()
{
    for (const CommandRow& row : m_commands) applyState(row.tag, IsCommandEnabled(row.tag));
    // Covers items that have no row but were switched through SetCommandState, such as whole
    // menus.
    for (const auto& [tag, enabled] : m_states)
        if (!findRow(tag)) applyState(tag, enabled);
}

bool Window::hasCommandItem(const QString& tag) const
{
    return m_form && (m_form->findChild<QAction*>(tag) || m_form->findChild<QAbstractButton*>(tag) ||
                      m_form->findChild<QMenu*>(tag));
}

QString Window::placeName() const
{
    if (!m_tag.isEmpty()) return m_tag;
    const QString name = className(this);
    return name.isEmpty() ? QString::fromLatin1(metaObject()->className()) : name;
}

void Window::applyState(const QString& tag, bool enabled)
{
    if (!m_form) return;
    for (QAction* action : m_form->findChildren<QAction*>(tag)) action->setEnabled(enabled);
    for (QAbstractButton* button : m_form->findChildren<QAbstractButton*>(tag)) button->setEnabled(enabled);
    for (QMenu* menu : m_form->findChildren<QMenu*>(tag)) {
        menu->setEnabled(enabled);
        // The menu's action is the entry that stands for it in the menu bar or parent menu.
        menu->menuAction()->setEnabled(enabled);
    }
}

// ---- Closing -----------------------------------------------------------------------------------

void Window::closeEvent(QCloseEvent* event)
{
    if (HookClose() != 0) {
        event->ignore();
        return;
    }
    event->accept();
    CloseAccepted();
    // QDialog::closeEvent would call reject, which here calls close again, so the QWidget version
    // is used.
    QWidget::closeEvent(event);
    emit closed();
    // Qt hides the window after this handler returns, and setVisible then ends a modal run.
    ClosedByUser();
}

// Escape in a dialog ends in reject; going through close lets HookClose have its say.
void Window::reject() { close(); }

// ---- ConfirmWindow -----------------------------------------------------------------------------

void ConfirmWindow::LoadInit(QWidget* form)
{
    Window::LoadInit(form);
    // An answer that comes in while the confirm waits (a notice of its Accept) waits its turn, and
    // goes when the confirm was answered meanwhile.
    auto answerWhenFree = [this](const QString& answer) {
        if (!IsWaiting()) return Answer(answer);
        RunOrHold([this, answer] {
            if (IsOpen()) Answer(answer);
        });
    };
    // Some confirm windows answer by OK alone.
    if (auto* ok = form->findChild<QAbstractButton*>("OK")) {
        connect(ok, &QAbstractButton::clicked, this, [answerWhenFree] { answerWhenFree(QStringLiteral("Ok")); });
        if (auto* push = qobject_cast<QPushButton*>(ok)) push->setDefault(true);
    }
    if (auto* cancel = form->findChild<QAbstractButton*>("Cancel"))
        connect(cancel, &QAbstractButton::clicked, this, [answerWhenFree] { answerWhenFree(QStringLiteral("Cancel")); });
}

int ConfirmWindow::Accept() { return CanClose(1); }

QString ConfirmWindow::RunModal()
{
    m_answer.clear();
    // False means the window was deleted during the run, so m_answer can no longer be read.
    if (!RunModal([this] { Open(); })) return QStringLiteral("Close");
    // Hidden by code without an answer: the window went as its close box would have taken it.
    if (m_answer.isEmpty()) m_answer = QStringLiteral("Close");
    return m_answer;
}

void ConfirmWindow::Answer(const QString& answer)
{
    // An Accept of zero refuses the OK: the window stays open and its run goes on.
    if (answer == QStringLiteral("Ok") && !Accept()) return;
    // This asks the loop to quit, but RunModal goes on after this call has returned, so Close
    // still comes first.
    finish(answer);
    Close();
}

void ConfirmWindow::ClosedByUser() { finish(QStringLiteral("Close")); }

void ConfirmWindow::finish(const QString& answer)
{
    m_answer = answer;
    // A confirm whose opening refused to show it is answered without being hidden.
    EndModalRun();
}

void ConfirmWindow::RemoveButton(const QString& tag)
{
    if (QAbstractButton* button = Form() ? Form()->findChild<QAbstractButton*>(tag) : nullptr) delete button;
}

// ---- Loading and finding -----------------------------------------------------------------------

void Window::LoadFromResource(const QString& tag)
{
    // Set before the form is taken, so that a failed lookup during LoadInit is recorded under the
    // tag.
    m_tag = tag;
    LoadInit(loadForm(tag));
}

Window* loadWindow(const QString& tag)
{
    // The smart pointers free the form and the object if a check below throws; after the checks
    // the window takes over the form and the caller gets the window.
    std::unique_ptr<QWidget> form(loadForm(tag));
    const QString name = form->property("class").toString();
    if (name.isEmpty())
        throw Failure("The window \"" + tag.toStdString() + "\" names no class.");
    std::unique_ptr<QWidget> object(ClassRegistry::instance().create(name));
    auto* window = qobject_cast<Window*>(object.get());
    if (!window)
        throw Failure("The class \"" + name.toStdString() + "\" of the window \"" + tag.toStdString() +
                      "\" is not a window class.");
    object.release();
    window->m_tag = tag;
    window->LoadInit(form.release());
    return window;
}

void noteItemLookup(const QWidget* container, const QString& tag, bool found)
{
    if (found) return;
    // A form not yet taken by its window is named by its top widget, which bears the window's tag.
    QString where;
    const QWidget* top = container;
    // Climbs to the nearest window that has a name; top ends as the outermost widget reached, for
    // the case that there is none.
    for (const QWidget* at = container; at && where.isEmpty(); at = at->parentWidget()) {
        if (const auto* window = qobject_cast<const Window*>(at)) where = window->placeName();
        top = at;
    }
    if (where.isEmpty() && top) where = top->objectName();
    recordMissedLookup(LookupKind::Item, tag, where);
}

Window* windowOf(QWidget* widget)
{
    // The widget itself counts, so a Window passed in is its own answer.
    for (QWidget* at = widget; at; at = at->parentWidget())
        if (auto* window = qobject_cast<Window*>(at)) return window;
    return nullptr;
}

QList<Window*> openWindows()
{
    QList<Window*> open;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* window = qobject_cast<Window*>(widget); window && window->isWindow() && window->isVisible())
            open << window;
    return open;
}

} // namespace kit
