#pragma once
// The window bodies of the host services, and the small modal choice boxes of the editors. Every
// notice and question passes through the kit's notice runner.

#include "HostServices.h"

#include <QString>

#include <functional>

class QWidget;

// A notice with OK over the parent window.
void showMessageBox(QWidget* parent, const QString& title, const QString& text);
// A Yes/No question centred on the screen: 1 for Yes, else 0.
int askQuestion(QWidget* parent, const QString& title, const QString& text);
// A notice over the parent: OK (Yes and No when yesNo is 1), a Cancel button when cancel is 1;
// answers "Ok", "No", "Cancel" (or "Close").
QString askUser(QWidget* parent, const QString& text, int cancel, int yesNo);
// The question whether a change goes to every use of a function: "AllUses", "ThisUseOnly" or
// "CANCEL". Return answers "ThisUseOnly"; Escape and the close box answer "CANCEL".
QString askAllUses(QWidget* parent, const QString& text);
// The window that holds the keyboard focus, none when no window of the program has it.
QWidget* focusWindow();

// The status window of the computation that runs in a command (stage damage, expected annual
// damage): the progress lines of the model reach it, and it answers whether its user asked the
// computation to stop.
class ComputationStatus {
public:
    virtual ~ComputationStatus() = default;
    virtual void progressLine(std::string_view text) = 0;
    virtual bool cancelRequested() = 0;
};

// Installs the running computation's status and returns the previous one; nullptr when the run
// ends. Outside a run progress lines go nowhere and no cancel is asked for.
ComputationStatus* setRunningComputation(ComputationStatus* status);
ComputationStatus* runningComputation();

// Installs a computation's status for the lifetime of the guard (one run of a command).
class ScopedRunningComputation {
public:
    explicit ScopedRunningComputation(ComputationStatus& status) : m_previous(setRunningComputation(&status)) {}
    ~ScopedRunningComputation() { setRunningComputation(m_previous); }
    ScopedRunningComputation(const ScopedRunningComputation&) = delete;
    ScopedRunningComputation& operator=(const ScopedRunningComputation&) = delete;

private:
    ComputationStatus* m_previous;
};

// The import status window's append: the import window installs it when it first makes that
// window; until then the import's status lines go nowhere (answer 0).
void setImportStatusAppend(std::function<int(const QString&)> append);

// The host services of zebmain: notices and questions in notice boxes, the conversion status
// in its window, progress lines and the cancel query through the running computation's status.
class WindowHostServices : public HostServices {
public:
    void showNotice(std::string_view text) override;
    // A "ZEB Notice" box with OK alone, owned by no window and centred on the screen, whatever
    // window has the focus.
    void showNoticeOverMain(std::string_view text) override;
    int showCaution(std::string_view text) override;
    void conversionStatusMessage(std::string_view text) override;
    void conversionStatusPercent(float percent) override;
    void conversionStatusPercentInt(int percent) override;
    void progressLine(std::string_view text) override;
    int importStatusAppend(std::string_view text) override;
    int exportStatusAppend(std::string_view text) override;
    bool cancelRequested() override;
    // During a run the program's events are let through (only the status window takes input).
    void waitingForWorkers() override;
};
