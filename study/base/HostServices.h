#pragma once
// The host services: the one seam through which the study model talks to the user.
//
// The model never knows which program it runs in. Each program's main installs its body with
// setHost (the window program its windows, the console programs a ConsoleHost, tests a
// RecordingHost); until then the process-wide console body answers.

#include <string_view>

class HostServices {
public:
    virtual ~HostServices() = default;

    // A notice ("ZEB Notice") over the active window; returns when the user has read it.
    virtual void showNotice(std::string_view text) = 0;
    // The same notice with no parent window, in the middle of the screen (the study-opening
    // notices: a damaged study file, a database too old); returns when the user has read it.
    virtual void showNoticeOverMain(std::string_view text) = 0;
    // A question ("ZEB Caution"): 1 when the user answers yes, else 0.
    [[nodiscard]] virtual int showCaution(std::string_view text) = 0;

    // One line of the conversion status (the first call shows the status window).
    virtual void conversionStatusMessage(std::string_view text) = 0;
    // The conversion status percent meter, 0 to 100.
    virtual void conversionStatusPercent(float percent) = 0;
    virtual void conversionStatusPercentInt(int percent) = 0;

    // A progress line of a long computation; the text begins with a line end.
    virtual void progressLine(std::string_view text) = 0;
    // Appends to the open import or export status; 0 (nothing shown when none is open).
    virtual int importStatusAppend(std::string_view text) = 0;
    virtual int exportStatusAppend(std::string_view text) = 0;

    // True when the user asked to stop the running computation.
    virtual bool cancelRequested() = 0;

    // Called now and then while a computation waits for its worker threads: the window program
    // lets its events through, so that its windows redraw and a press of Cancel is seen. Nothing
    // else has anything to do then.
    virtual void waitingForWorkers() {}
};

// The current host of the process (the console body until a program installs its own).
HostServices& host();

// Installs a host and returns the previous one; nullptr restores the console body. The caller
// keeps the host alive while it is installed.
HostServices* setHost(HostServices* services);

// Installs a host for the lifetime of the guard (tests, nested program runs).
class ScopedHost {
public:
    explicit ScopedHost(HostServices& services) : m_previous(setHost(&services)) {}
    ~ScopedHost() { setHost(m_previous); }
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;

private:
    HostServices* m_previous;
};

// The services by their own names, as the model calls them.
inline void showNotice(std::string_view text) { host().showNotice(text); }
inline void showNoticeOverMain(std::string_view text) { host().showNoticeOverMain(text); }
[[nodiscard]] inline int showCaution(std::string_view text) { return host().showCaution(text); }
inline void conversionStatusMessage(std::string_view text) { host().conversionStatusMessage(text); }
inline void conversionStatusPercent(float percent) { host().conversionStatusPercent(percent); }
inline void conversionStatusPercentInt(int percent) { host().conversionStatusPercentInt(percent); }
inline int importStatusAppend(std::string_view text) { return host().importStatusAppend(text); }
inline int exportStatusAppend(std::string_view text) { return host().exportStatusAppend(text); }
inline void progressLine(std::string_view text) { host().progressLine(text); }
inline bool cancelRequested() { return host().cancelRequested(); }
inline void waitingForWorkers() { host().waitingForWorkers(); }
