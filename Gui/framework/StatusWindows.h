#pragma once
// The status and progress windows: the conversion status window the study model writes into
// while it converts a database, the export status window, and the progress window with its
// percent gauge.

#include "WindowBases.h"

#include <QWidget>

class QPlainTextEdit;
class QLineEdit;
class QLabel;
class QAbstractButton;

// Appends to a status window's text and puts the insertion point at the end, so the last line
// shows (nothing without a text item).
void appendTo(QPlainTextEdit* text, const QString& more);

class ConversionStatusDialog : public Dialog {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // "Text" empty, "Percent" and "Calculation" a blank each, then the title rule and open.
    void Open() override;
    void AppendText(const QString& text);
    // "Percent" shows the value as a whole number ("%.0f").
    void SetPercent(float percent);
    // The close box closes it as "CloseCmd" does: the editing lock its opening took is released.
    int HookClose() override;
    // Run after "CloseCmd" closed the window.
    void SetCloseRoutine(std::function<void(ConversionStatusDialog*)> routine) { m_closeRoutine = std::move(routine); }

private:
    int CloseCmd();
    QPlainTextEdit* m_text = nullptr;
    QLineEdit* m_percent = nullptr;
    QLineEdit* m_calculation = nullptr;
    std::function<void(ConversionStatusDialog*)> m_closeRoutine;
};

// The conversion status window of the program: the first line opens it (counted into the editing
// lock of the main window); at most the first 256 characters of a line are shown.
void showConversionStatus(const QString& text);
// The percent, when the window is open.
void showConversionPercent(float percent);
// The open conversion status window, none when there is none.
ConversionStatusDialog* conversionStatusWindow();

class ExportStatusDialog : public Dialog {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // "Text" empty, the cancel flag cleared, then the title rule and open.
    void Open() override;
    void AppendText(const QString& text);

private:
    QPlainTextEdit* m_text = nullptr;
};

// 1 when the user asked the export to stop.
extern int exportCancelFlag;
// Makes the window the program's export status window (the export window creates it once).
void setExportStatusWindow(ExportStatusDialog* window);
// Appends to the export status window: 1, or 0 when there is none.
int appendExportStatus(const QString& text);

class ProgressPercentGauge : public QWidget {
    Q_OBJECT
public:
    explicit ProgressPercentGauge(QWidget* parent = nullptr);
    // Takes p when it passes the percent before the current one by more than 2, or is 0 or 100:
    // 1; otherwise nothing changes and the answer is 0.
    int SetPercent(int percent);
    int GetPercent() const { return m_current; }
    static ProgressPercentGauge* FromTag(kit::Window* window, const QString& tag);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_current = 0;
    int m_before = 0;
};

class ProgressDialog : public Dialog {
    Q_OBJECT
public:
    ProgressDialog();  // for the class registry
    // Loads the resource "ProgressDialog"; the owner (may be none) places it and leads it.
    ProgressDialog(kit::Window* owner, const QString& title);
    void LoadInit(QWidget* form) override;
    void Open() override;
    // The kit's close, then deferred deletion.
    void Close() override;
    // A value below 1 is a fraction (times 100); the percent, truncated, goes to the gauge. The
    // pending events are let through once, and may close and delete the window: its caller holds
    // it through a QPointer and looks before it goes on.
    void SetPercent(double value);
    void SetMessage(const QString& text);
    int IsCanceled() const { return m_canceled; }
    ProgressPercentGauge* Gauge() const { return m_gauge; }

private:
    kit::Window* m_owner = nullptr;
    QString m_title;
    QLabel* m_label = nullptr;
    ProgressPercentGauge* m_gauge = nullptr;
    int m_canceled = 0;
};
