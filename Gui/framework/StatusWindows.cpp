/*
 * Shows the progress of long work in three kinds of window: conversion status, export status and a
 * percent dialog. The first two are reached through file-level pointers, so code that does the
 * work can call free functions without holding a window. Updates end by letting pending events
 * through, which keeps the windows painted and lets a cancel click arrive while the work runs.
 * Such events can also close or delete a window, so the code touches it afterwards only behind a
 * check. Cancelling merely sets a flag that the working code has to read.
 */
#include "StatusWindows.h"

#include "HostWindows.h"
#include "KeptCompanion.h"
#include "MainDialog.h"

#include "NestedRun.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

namespace {

ConversionStatusDialog* g_conversionStatus = nullptr;
ExportStatusDialog* g_exportStatus = nullptr;

} // namespace

void appendTo(QPlainTextEdit* text, const QString& more)
{
    if (!text) return;
    // textCursor returns a copy: the insertion goes through it, and setTextCursor is needed to
    // move the visible cursor to the end, which also drops a selection the user had made.
    QTextCursor cursor = text->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(more);
    text->setTextCursor(cursor);
    text->ensureCursorVisible();
}

// ---- Conversion status ---------------------------------------------------------------------------

void ConversionStatusDialog::LoadInit(QWidget* form)
{
    Dialog::LoadInit(form);
    m_text = FindItem<QPlainTextEdit>("Text");
    m_percent = FindItem<QLineEdit>("Percent");
    m_calculation = FindItem<QLineEdit>("Calculation");
    InstallCommands({
        {"Cancel", [](kit::Window&) { return 1; }, {}},
        {"CloseCmd", [this](kit::Window&) { return CloseCmd(); }, {}},
    });
}

void ConversionStatusDialog::Open()
{
    if (m_text) m_text->clear();
    if (m_percent) m_percent->setText(" ");
    if (m_calculation) m_calculation->setText(" ");
    Dialog::Open();
}

int ConversionStatusDialog::CloseCmd()
{
    // A leader is set only where showConversionStatus also called ChildOpened, so it tells whether
    // there is a lock to release. The check comes before the close routine, which hands the window
    // over for deletion.
    if (GetLeader()) MainDialog::ChildClosed(this);
    Close();
    if (m_closeRoutine) m_closeRoutine(this);
    return 1;
}

int ConversionStatusDialog::HookClose()
{
    CloseCmd();
    return 0;
}

void ConversionStatusDialog::AppendText(const QString& text) { appendTo(m_text, text); }

void ConversionStatusDialog::SetPercent(float percent)
{
    // Rounds, where the progress dialog truncates: 42.6 shows as "43" here but would reach the
    // gauge as 42.
    if (m_percent) m_percent->setText(QString::asprintf("%.0f", static_cast<double>(percent)));
}

ConversionStatusDialog* conversionStatusWindow() { return g_conversionStatus; }

// Opens the window on the first call and reuses it until it is closed; the close routine then
// clears the pointer, so the next line opens a new, empty window.
void showConversionStatus(const QString& text)
{
    if (!g_conversionStatus) {
        ConversionStatusDialog* window = loadWindowAs<ConversionStatusDialog>("ConversionStatus", focusWindow());
        if (!window) return;
        g_conversionStatus = window;
        window->PlaceOnScreen();
        // ChildOpened and SetLeader belong together: CloseCmd reads the leader to decide on the
        // matching ChildClosed.
        if (kit::Window* focused = kit::windowOf(focusWindow())) {
            MainDialog::ChildOpened(window);
            window->SetLeader(focused);
        }
        if (auto* cancel = window->FindItem("Cancel")) cancel->hide();
        if (auto* calculation = window->FindItem("Calculation")) calculation->hide();
        window->Open();
        window->raise();
        window->SetCloseRoutine([](ConversionStatusDialog* closed) {
            if (g_conversionStatus == closed) g_conversionStatus = nullptr;
            closed->DeferDelete();
        });
    }
    g_conversionStatus->AppendText("\n");
    g_conversionStatus->AppendText(text.left(256));
    g_conversionStatus->update();
    // Comes last because an event may close the window and reset g_conversionStatus; nothing may
    // use the pointer after it.
    kit::letEventsThrough();
}

void showConversionPercent(float percent)
{
    if (!g_conversionStatus) return;
    g_conversionStatus->SetPercent(percent);
    g_conversionStatus->update();
    kit::letEventsThrough();
}

// ---- Export status -----------------------------------------------------------------------------

int exportCancelFlag = 0;

void ExportStatusDialog::LoadInit(QWidget* form)
{
    Dialog::LoadInit(form);
    m_text = FindItem<QPlainTextEdit>("Text");
    InstallCommands({
        {"Cancel", [](kit::Window&) { return exportCancelFlag = 1, 1; }, {}},
        {"CloseCmd", [](kit::Window& window) { return window.Close(), 1; }, {}},
    });
    // The signal comes from the QObject destructor, when the dialog part is already gone, so the
    // slot only compares the address.
    connect(this, &QObject::destroyed, [this] {
        if (g_exportStatus == this) g_exportStatus = nullptr;
    });
}

void ExportStatusDialog::Open()
{
    if (m_text) m_text->clear();
    // Cleared at each opening, so a cancel from an earlier export does not stop the next one.
    exportCancelFlag = 0;
    Dialog::Open();
}

void ExportStatusDialog::AppendText(const QString& text) { appendTo(m_text, text); }

void setExportStatusWindow(ExportStatusDialog* window) { g_exportStatus = window; }

int appendExportStatus(const QString& text)
{
    if (!g_exportStatus) return 0;
    g_exportStatus->AppendText(text);
    g_exportStatus->update();
    kit::letEventsThrough();
    return 1;
}

// ---- Progress ----------------------------------------------------------------------------------

ProgressPercentGauge::ProgressPercentGauge(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ProgressPercentGauge::sizeHint() const
{
    // One line of text, the frame above and below, and 6 pixels to spare: a font height of 16 with
    // a frame of 1 gives 24.
    return {200, fontMetrics().height() + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 6};
}

int ProgressPercentGauge::SetPercent(int percent)
{
    // Compares with the value before the current one, not the current one. From 0 and 0, 2 is
    // refused and 3 taken (before 0); 4 is then taken too (before 3), 5 refused and 6 taken. 0 and
    // 100 always pass, so a bar can be reset and completed.
    if (m_before + 2 >= percent && percent != 0 && percent != 100) return 0;
    m_before = m_current;
    m_current = percent;
    // repaint draws at once, whereas update would wait for an event loop that the work may be
    // holding up.
    if (isVisible()) repaint();
    return 1;
}

ProgressPercentGauge* ProgressPercentGauge::FromTag(kit::Window* window, const QString& tag)
{
    return static_cast<ProgressPercentGauge*>(window->ReplaceItem(tag, new ProgressPercentGauge()));
}

void ProgressPercentGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int inset = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QRect inner = rect().adjusted(inset, inset, -inset, -inset);
    // Truncates to whole pixels: 33 percent of 150 gives 49. From 100 on the full width is used,
    // so the bar never runs past its frame.
    const int filled = m_current >= 100 ? inner.width() : static_cast<int>(inner.width() * m_current * 0.01);
    painter.fillRect(inner, palette().color(QPalette::Base));
    painter.fillRect(QRect(inner.left(), inner.top(), filled, inner.height()), palette().color(QPalette::Highlight));
    painter.setPen(palette().color(QPalette::Mid));
    // A one-pixel pen draws the right and bottom edges just outside the rectangle given, hence the
    // shrinking by one.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(rect(), Qt::AlignCenter, QString::asprintf("%d%%", m_current));
}

ProgressDialog::ProgressDialog() = default;

ProgressDialog::ProgressDialog(kit::Window* owner, const QString& title) : m_owner(owner), m_title(title)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    LoadFromResource("ProgressDialog");
}

void ProgressDialog::LoadInit(QWidget* form)
{
    m_label = kit::findItem<QLabel>(form, "DialogLabel");
    Dialog::LoadInit(form);
    m_gauge = ProgressPercentGauge::FromTag(this, "ProgressGauge");
    InstallCommands({
        {"CancelButton", [this](kit::Window&) { return m_canceled = 1, 1; }, {}},
        {"CloseButton", [this](kit::Window&) { return Close(), 1; }, {}},
    });
    m_gauge->SetPercent(0);
}

void ProgressDialog::Open()
{
    m_canceled = 0;
    // Empty after the default constructor, in which case the title is left alone.
    if (!m_title.isEmpty()) SetTitle(m_title);
    if (m_owner) {
        PlaceOver(m_owner);
        SetLeader(m_owner);
    } else {
        PlaceOnScreen();
    }
    Dialog::Open();
    raise();
}

void ProgressDialog::Close()
{
    Dialog::Close();
    DeferDelete();
}

void ProgressDialog::SetPercent(double value)
{
    // 0.5 becomes 50, but 1 counts as one percent, not as a finished fraction; callers that pass
    // fractions must end with 100.
    const double percent = value < 1 ? value * 100 : value;
    const int took = m_gauge ? m_gauge->SetPercent(static_cast<int>(std::trunc(percent))) : 0;
    // The events let through may close the window and delete it (its own "CloseButton", or its
    // owner going): then nothing of it is drawn.
    const QPointer<ProgressDialog> self(this);
    kit::letEventsThrough();
    // self is tested first: took is a local and outlives the window, but update would run on a
    // deleted object.
    if (self && took) update();
}

void ProgressDialog::SetMessage(const QString& text)
{
    if (m_label) m_label->setText(text);
}
