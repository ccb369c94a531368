/*
 * Draws the strip of arrow buttons around a "position of count" button and turns clicks and held
 * arrows into command tags. An arrow's tag travels through its own signal to the navigator's
 * signal, and FromTag passes that on to the window's IssueCommand; the middle button emits the
 * navigator's signal directly. Nothing here moves a record: the window's handlers report back
 * through SetCount and SetPosition, which clamp and redraw the text. Arrow images sit in a cache
 * shared by the live navigators and emptied with the last of them.
 */
#include "RecordNavigator.h"

#include "KitFailure.h"
#include "Resources.h"
#include "Window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QTimer>

#include <map>

namespace {

constexpr int kFirstRepeatMs = 250;
constexpr int kRepeatMs = 10;

class QtRepeatTimer : public RepeatTimer {
public:
    QtRepeatTimer()
    {
        m_timer.setSingleShot(false);
        // The callback is looked up at each timeout, because the button sets it only after the
        // timer is made.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (onTimeout) onTimeout();
        });
    }
    void start(int ms) override { m_timer.start(ms); }
    void setInterval(int ms) override { m_timer.setInterval(ms); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

// The maker starts empty, which makes recnavButton fall back to QtRepeatTimer. Being a function
// static, it is ready whenever it is first asked for.
RepeatTimerMaker& repeatTimerMaker()
{
    static RepeatTimerMaker maker;
    return maker;
}

int g_liveNavigators = 0;
std::map<QString, QIcon>& sharedImages()
{
    static std::map<QString, QIcon> images;
    return images;
}

// A tag without an image is cached as a null icon too, so it is looked up once; the constructor
// tests for null and shows text instead.
QIcon arrowImage(const QString& tag)
{
    auto& images = sharedImages();
    auto found = images.find(tag);
    if (found != images.end()) return found->second;
    QIcon icon;
    if (kit::hasImage(tag)) icon = QIcon(kit::image(tag));
    images[tag] = icon;
    return icon;
}

} // namespace

void setRepeatTimerMaker(RepeatTimerMaker maker) { repeatTimerMaker() = std::move(maker); }

// The maker is asked once per button, so a later change of maker leaves existing buttons with
// their timer.
recnavButton::recnavButton(QWidget* parent)
    : QPushButton(parent),
      m_repeat(repeatTimerMaker() ? repeatTimerMaker()() : std::make_unique<QtRepeatTimer>())
{
    m_repeat->onTimeout = [this] { fire(); };
    connect(this, &QPushButton::clicked, this, [this] { emit issue(command); });
}

void recnavButton::mousePressEvent(QMouseEvent* event)
{
    QPushButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) m_repeat->start(kFirstRepeatMs);
}

void recnavButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Stopped before the base handler, which emits clicked: the command that follows may run long
    // or open a window, and no repeat may fall into it.
    m_repeat->stop();
    QPushButton::mouseReleaseEvent(event);
}

void recnavButton::fire()
{
    // A modal window took the mouse: its release never reaches this button.
    if (QApplication::activeModalWidget() || !isDown()) {
        // isDown() is also false once the pointer is dragged off the button. Repeating then ends
        // until the next press, since only a press starts the timer.
        m_repeat->stop();
        setDown(false);
        return;
    }
    // Shortens the first delay of 250 ms to 10 ms; later calls set the same value again.
    m_repeat->setInterval(kRepeatMs);
    emit issue(command);
    // The command may have left a modal window open; stopping here spares waiting for another
    // tick.
    if (QApplication::activeModalWidget()) {
        m_repeat->stop();
        setDown(false);
    }
}

recnavInsertButton::recnavInsertButton(QWidget* parent) : QPushButton(parent)
{
    // The parent is looked up at the click, and a button outside a navigator issues nothing. There
    // is no repeat, so holding inserts one record at most.
    connect(this, &QPushButton::clicked, this, [this] {
        if (auto* navigator = qobject_cast<RecordNavigator*>(parentWidget())) emit navigator->issue(command);
    });
}

QSize recnavInsertButton::sizeHint() const
{
    // As wide as the widest text it shows.
    QSize hint = QPushButton::sizeHint();
    hint.setWidth(std::max(hint.width(), fontMetrics().horizontalAdvance("99999 of 99999") + 16));
    return hint;
}

RecordNavigator::RecordNavigator(QWidget* parent) : QWidget(parent)
{
    ++g_liveNavigators;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto makeArrow = [this](const QString& image, const QString& tag, const QString& fallback) {
        auto* button = new recnavButton(this);
        const QIcon icon = arrowImage(image);
        if (icon.isNull()) button->setText(fallback);
        else button->setIcon(icon);
        // The tag is both tooltip and default command. The Set...Command methods change the
        // command alone, so the tooltip stays.
        button->setToolTip(tag);
        button->command = tag;
        connect(button, &recnavButton::issue, this, &RecordNavigator::issue);
        return button;
    };
    // Made first, previous, next, last, position; shown first, previous, position, next, last.
    m_first = makeArrow("First", "First Record", "|<");
    m_previous = makeArrow("Previous", "Previous Record", "<");
    m_next = makeArrow("Next", "Next Record", ">");
    m_last = makeArrow("Last", "Last Record", ">|");
    m_insert = new recnavInsertButton(this);
    m_insert->command = "Insert Record";
    m_insert->setToolTip(tr("Insert a record"));
    for (QWidget* button : {static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_previous),
                            static_cast<QWidget*>(m_insert), static_cast<QWidget*>(m_next),
                            static_cast<QWidget*>(m_last)})
        row->addWidget(button);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Needs m_insert, so it comes after the buttons are made; the first text is "0 of 0".
    showPosition();
    // destroyed is emitted when the navigator's own part is already gone, so the lambda captures
    // nothing and touches only the shared count and cache.
    connect(this, &QObject::destroyed, [] {
        if (--g_liveNavigators == 0) sharedImages().clear();
    });
}

int RecordNavigator::LiveNavigators() { return g_liveNavigators; }

RecordNavigator* RecordNavigator::FromTag(kit::Window* window, const QString& tag)
{
    auto* navigator = new RecordNavigator();
    window->ReplaceItem(tag, navigator);
    connect(navigator, &RecordNavigator::issue, window, [window](const QString& command) { window->IssueCommand(command); });
    return navigator;
}

// Set the count before the position, which is clamped to it. At 5 of 5, a count of 4 gives 4 of 4;
// a count of 0 gives 0 of 0, and a count of 3 after that gives 1 of 3.
void RecordNavigator::SetCount(int count)
{
    m_count = count;
    if (count < m_position) m_position = count;
    if (count > 0 && m_position == 0) m_position = GetFirstPosition();
    showPosition();
}

void RecordNavigator::SetPosition(int position)
{
    // With a count of 4, position 0 becomes 1 and 9 becomes 4; with a count of 0 every position
    // becomes 0.
    if (position < GetFirstPosition()) position = GetFirstPosition();
    if (position > m_count) position = m_count;
    if (position == m_position) return;
    m_position = position;
    showPosition();
}

QString RecordNavigator::PositionText() const { return QString("%1 of %2").arg(m_position).arg(m_count); }

void RecordNavigator::showPosition() { m_insert->setText(PositionText()); }
