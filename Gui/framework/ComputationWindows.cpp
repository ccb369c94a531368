/*
 * Shows the progress of a computation and keeps the user's input away from the other windows
 * meanwhile. StartRun marks the run and opens the status window, the row methods and progressLine
 * add text, and Redraw paints it and lets events through, so that a press of Cancel can set the
 * request the run polls with cancelRequested. EndRun has to follow, because the window refuses to
 * close while the run is marked. The input block is a separate object that works for as long as it
 * lives.
 */
#include "ComputationWindows.h"

#include "StatusWindows.h"

#include "NestedRun.h"
#include "Resources.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

constexpr const char* kDefaultDateFormat = "yyyy-MM-dd HH:mm:ss";

DateStampClock& dateStampClock()
{
    // Built on first use, so it is ready whichever of the setter and the date stamp comes first.
    static DateStampClock clock;
    return clock;
}

// Close is counted as input so that other windows cannot be closed during a run; paint and timer
// events are not listed and pass through.
bool isInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

QString normalFormatNow()
{
    QString format = kit::hasDictionary("DateFormats") ? kit::dictionaryText("DateFormats", "NormalFormat") : QString();
    // A missing dictionary and an empty entry both end at the default format.
    if (format.isEmpty()) format = kDefaultDateFormat;
    const DateStampClock& clock = dateStampClock();
    return (clock ? clock() : QDateTime::currentDateTime()).toString(format);
}

void setDateStampClock(DateStampClock clock) { dateStampClock() = std::move(clock); }

void placeAtOffset(QWidget& window, const QWidget& other, int dx, int dy)
{
    // Measured between window frames, title bars included: a frame at (100, 50) with offsets of 6
    // puts the window at (106, 56).
    window.move(other.frameGeometry().topLeft() + QPoint(dx, dy));
}

// ---- Input held off ----------------------------------------------------------------------------

ComputationInputBlock::ComputationInputBlock(QWidget* statusWindow) : m_status(statusWindow)
{
    // A filter on the application object sees the events of the main thread's objects before their
    // receivers do, so no window has to be disabled one by one.
    QCoreApplication::instance()->installEventFilter(this);
}

ComputationInputBlock::~ComputationInputBlock()
{
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

bool ComputationInputBlock::takesInput(QObject* receiver) const
{
    QWidget* widget = qobject_cast<QWidget*>(receiver);
    if (!widget) {
        // A window of the platform hands its events on to its widgets, which decide; an action
        // (a menu's shortcut) never acts during a run.
        return !qobject_cast<QAction*>(receiver);
    }
    QWidget* top = widget->window();
    // The pointer turns null when the status window is deleted; from then on only modal windows
    // take input.
    if (m_status && top == m_status) return true;
    // A notice the run shows (an error box) is answered as usual.
    return top->isModal() || top->windowModality() != Qt::NonModal;
}

bool ComputationInputBlock::eventFilter(QObject* watched, QEvent* event)
{
    if (!isInputEvent(event->type()) || takesInput(watched)) return false;
    // Returning true stops delivery, but a close event must also be marked ignored, since Qt
    // closes the window if the event still counts as accepted.
    event->ignore();
    return true;
}

// ---- The status window -------------------------------------------------------------------------

void ComputationStatusDialog::LoadInit(QWidget* form)
{
    Dialog::LoadInit(form);
    m_text = FindItem<QPlainTextEdit>("Text");
    // The import and export status windows count no rows.
    m_calculation = FindOptionalItem<QLineEdit>("Calculation");
    // Cancel only records the request; the window stays open and the computation goes on until it
    // polls the flag.
    InstallCommands({
        {"Cancel", [this](kit::Window&) { return m_cancelRequested = 1, 1; }, {}},
        {"CloseCmd", [this](kit::Window&) { return Close(), 1; }, {}},
    });
}

void ComputationStatusDialog::Open()
{
    if (m_text) m_text->clear();
    if (m_calculation) m_calculation->setText(" ");
    m_cancelRequested = 0;
    Dialog::Open();
}

// Answering 1 refuses the close, whichever way it was asked for, until EndRun clears the flag.
int ComputationStatusDialog::HookClose() { return m_running ? 1 : Dialog::HookClose(); }

void ComputationStatusDialog::AppendText(const QString& text) { appendTo(m_text, text); }

void ComputationStatusDialog::StartRun(QWidget& owner)
{
    placeAtOffset(*this, owner);
    // Comes before Open so that the window appears with its commands already set for a run. Open
    // clears the texts and the cancel request but leaves the running flag alone.
    BeginRun();
    Open();
    raise();
    Redraw();
}

void ComputationStatusDialog::BeginRow(const std::string& plan, const std::string& year, int current, int total)
{
    AppendText(QString::asprintf("\nCalculating Plan: %s  - Year: %s\n\n", plan.c_str(), year.c_str()));
    SetCount(current, total);
}

void ComputationStatusDialog::RowSucceeded()
{
    AppendText("\nCalculation Successful\n");
    Redraw();
}

void ComputationStatusDialog::RowFailed(int code, std::string_view text)
{
    // The failure text is a string view, which need not end in a null character, so it is
    // converted by its length instead of going through the printf format.
    AppendText(QString::asprintf("\nError in Calculation, result code: %d\n", code) +
               QString::fromUtf8(text.data(), static_cast<int>(text.size())) + "\n");
    Redraw();
}

void ComputationStatusDialog::SetCount(int current, int total)
{
    if (m_calculation) m_calculation->setText(QString::asprintf("%d of %d", current, total));
}

void ComputationStatusDialog::Redraw()
{
    // repaint draws at once, whereas update would wait for the event loop, which does not turn
    // while the computation holds the thread.
    if (isVisible()) repaint();
    kit::letEventsThrough();
}

void ComputationStatusDialog::BeginRun()
{
    m_running = true;
    SetCommandState("CloseCmd", false);
    SetCommandState("Cancel", true);
    // EndRun of an earlier run hid the button, so enabling it alone would not bring it back.
    if (QWidget* cancel = FindItem("Cancel")) cancel->show();
}

void ComputationStatusDialog::EndRun()
{
    m_running = false;
    SetCommandState("CloseCmd", true);
    if (QWidget* close = FindItem("CloseCmd")) close->show();
    SetCommandState("Cancel", false);
    if (QWidget* cancel = FindItem("Cancel")) cancel->hide();
}

// The model calls this from within the computation. The redraw after each line gives a waiting
// press of Cancel its chance to be handled before the next poll.
void ComputationStatusDialog::progressLine(std::string_view text)
{
    AppendText(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
    Redraw();
}
