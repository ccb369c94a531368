#pragma once
// What the computation windows share: the date stamp of a computed row, input held off while a
// computation runs in its command, and the status window of a run.
//
// A computation runs inside its window's command on the program's one thread; events are let
// through only where the model reports progress. While it runs, only the status window's
// "Cancel" (and a notice the run itself shows) takes input: every other window, menu and close
// box ignores the user, so nothing changes the study under the computation.

#include "HostWindows.h"
#include "WindowBases.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <string>

class QLineEdit;
class QPlainTextEdit;

// The current local date and time in the program's date format "NormalFormat" (resource
// dictionary "DateFormats").
QString normalFormatNow();

// The clock the date stamps read: the local wall clock unless set (a test sets one it steps
// itself); an empty clock restores the wall clock.
using DateStampClock = std::function<QDateTime()>;
void setDateStampClock(DateStampClock clock);

// Places the window at the offset from the top left corner of the other window.
void placeAtOffset(QWidget& window, const QWidget& other, int dx = 6, int dy = 6);

// Holds off the user's input while it lives: pointer, key, shortcut and close events reach only
// the status window given (none: no window) and modal notices.
class ComputationInputBlock : public QObject {
    Q_OBJECT
public:
    explicit ComputationInputBlock(QWidget* statusWindow = nullptr);
    ~ComputationInputBlock() override;
    ComputationInputBlock(const ComputationInputBlock&) = delete;
    ComputationInputBlock& operator=(const ComputationInputBlock&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool takesInput(QObject* receiver) const;
    QPointer<QWidget> m_status;
};

// The status window of a computation run: the accumulated text "Text", the row count
// "Calculation" ("%d of %d"), "CloseCmd" and "Cancel", and the cancel request that "Cancel" sets.
// While a run lasts its "CloseCmd" and close box do nothing and "Cancel" is shown.
class ComputationStatusDialog : public Dialog, public ComputationStatus {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // "Text" empty, "Calculation" a blank, the cancel request cleared, then the title rule and open.
    void Open() override;
    int HookClose() override;

    // Appends the text and puts the insertion point at the end, so the last line shows.
    void AppendText(const QString& text);
    // A run starts from the owner window: the status window placed at (6, 6) from it, its
    // "CloseCmd" disabled and "Cancel" shown, opened (which clears it), raised and drawn.
    void StartRun(QWidget& owner);
    // A row starts: its "Calculating" line and the run's count.
    void BeginRow(const std::string& plan, const std::string& year, int current, int total);
    // The row's outcome: "Calculation Successful", or the failure's code followed by its text.
    void RowSucceeded();
    void RowFailed(int code, std::string_view text);
    // "Calculation" shows "%d of %d".
    void SetCount(int current, int total);
    // Draws the window now and lets the program handle its pending events (a press of "Cancel").
    void Redraw();

    int CancelRequested() const { return m_cancelRequested; }
    // The run starts: "CloseCmd" disabled, "Cancel" shown and enabled. The run ends: the other
    // way round.
    void BeginRun();
    void EndRun();
    bool IsRunning() const { return m_running; }

    // ComputationStatus: the model's lines are appended as they come; the cancel request.
    void progressLine(std::string_view text) override;
    bool cancelRequested() override { return m_cancelRequested != 0; }

protected:
    QPlainTextEdit* m_text = nullptr;
    QLineEdit* m_calculation = nullptr;

private:
    int m_cancelRequested = 0;
    bool m_running = false;
};

