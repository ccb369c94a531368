#include "MnemonicClicks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcutEvent>
#include <QTimerEvent>

#include <vector>

namespace kit {

namespace {

class MnemonicClicks : public QObject {
public:
    explicit MnemonicClicks(QObject* parent) : QObject(parent) {}

    bool hasPending(const QWidget* window) const
    {
        for (const Pending& pending : m_pending)
            if (pending.window == window) return true;
        return false;
    }

    void dropIn(const QWidget* window)
    {
        // Taken out first: releasing a button may run code that comes back here.
        std::vector<Pending> dropped;
        for (auto at = m_pending.begin(); at != m_pending.end();) {
            if (at->window == window || !at->window) {
                dropped.push_back(*at);
                at = m_pending.erase(at);
            } else {
                ++at;
            }
        }
        for (const Pending& pending : dropped) {
            killTimer(pending.timer);
            if (pending.button) pending.button->setDown(false);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Shortcut:
            if (auto* button = qobject_cast<QAbstractButton*>(watched))
                return takeShortcut(button, static_cast<QShortcutEvent*>(event));
            return false;
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            releaseOnEscape(watched, static_cast<QKeyEvent*>(event));
            return false;
        case QEvent::Close:
        case QEvent::Hide:
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow() && hasPending(widget))
                dropIn(widget);
            return false;
        default:
            return false;
        }
    }

    void timerEvent(QTimerEvent* event) override
    {
        for (auto at = m_pending.begin(); at != m_pending.end(); ++at) {
            if (at->timer != event->timerId()) continue;
            // Taken out before the click: the click may run a dialog in which the other clicks come.
            const Pending pending = *at;
            m_pending.erase(at);
            killTimer(pending.timer);
            QAbstractButton* button = pending.button;
            if (!button) return;
            button->setDown(false);
            if (pending.window && pending.window->isVisible() && button->isEnabled() && button->isVisible())
                button->click();
            return;
        }
        QObject::timerEvent(event);
    }

private:
    struct Pending {
        QPointer<QAbstractButton> button;
        QPointer<QWidget> window;
        int timer = 0;
    };

    // The button's own access key (or shortcut): pressed now, clicked on the kit's timer.
    bool takeShortcut(QAbstractButton* button, QShortcutEvent* shortcut)
    {
        // Another key delivered to the button, or one that several items share (Qt moves the
        // focus), is the button's to handle.
        if (shortcut->isAmbiguous() || shortcut->key() != button->shortcut()) return false;
        for (const Pending& pending : m_pending)
            if (pending.button == button) return true;  // a repeat of a pending click, as in Qt
        if (!button->isEnabled()) return true;
        if (button->isCheckable() && (button->focusPolicy() & Qt::ClickFocus)) button->setFocus(Qt::ShortcutFocusReason);
        button->setDown(true);
        m_pending.push_back({button, button->window(), startTimer(kMnemonicClickDelayMs)});
        return true;
    }

    // A pressed button takes an Escape (releases itself) and keeps the window open: released here,
    // the Escape goes on to the window, whose close drops the click.
    void releaseOnEscape(QObject* watched, QKeyEvent* key)
    {
        if (m_pending.empty() || !key->matches(QKeySequence::Cancel)) return;
        for (const Pending& pending : m_pending)
            if (pending.button && pending.button == watched) pending.button->setDown(false);
    }

    std::vector<Pending> m_pending;
};

QPointer<MnemonicClicks> g_clicks;

} // namespace

void keepMnemonicClicks()
{
    if (g_clicks || !qApp) return;
    g_clicks = new MnemonicClicks(qApp);
    qApp->installEventFilter(g_clicks);
}

bool hasPendingClick(const QWidget* window) { return g_clicks && window && g_clicks->hasPending(window); }

} // namespace kit
