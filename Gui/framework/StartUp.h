#pragma once
// The start of zebmain: the kit and its preferences, the application commands, the message
// facility, the about window, the version gate between the start-up notice and the main window,
// the number formats, the event loop and the end.

#include "WindowBases.h"

#include "NumberFormat.h"

#include <functional>

class MainDialog;

// The five number formats of the resource dictionary "NumberFormats" ("10" to "10.5"), built at
// start-up and freed at the end; none outside the event loop.
extern kit::NumberFormat* numberFormat10;
extern kit::NumberFormat* numberFormat10_2;
extern kit::NumberFormat* numberFormat10_3;
extern kit::NumberFormat* numberFormat10_4;
extern kit::NumberFormat* numberFormat10_5;

// The preference the start-up notice stores, and its value until stored.
inline constexpr const char* kVersionPreference = "Version";
inline constexpr const char* kNoVersion = "-None-";

// The about window: loaded at start-up, shown by "helpAbout".
class AboutBox : public Dialog {
    Q_OBJECT
public:
    ~AboutBox() override;
    void LoadInit(QWidget* form) override;
    // Shows the "OK" item; placed by "helpAbout".
    void Prepare();
    // A new LicenseOnly window at each press.
    void ShowLicense();
    static AboutBox* Remembered();
};

// The start-up notice: what this release does and does not do yet. OK stores the release's
// version text and opens the main window; Cancel or the close box end the program.
class LicenseAbout : public Dialog {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    void Accept();
    void Quit();
    int HookClose() override;
};

// The notice's text by itself, from the about window.
class LicenseOnly : public Dialog {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
};

// The program's help page (every help command opens it).
class HelpPage : public Dialog {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
};
void showHelpContents();
void showHelpOnHelp();

// The version gate: the stored "Version" (or "-None-") against the entry "KOV-ZEB Version" of
// "Preferences". Equal: the main window opens; otherwise the start-up notice.
bool versionAccepted();
// Loads the main window, centres it on the screen and opens it.
MainDialog* openMainWindow();

// Registers the classes of the framework (the bases, the main window, the status, progress and
// start-up windows, the items) with their resource tags.
void registerFrameworkClasses();

// Everything of start-up after the application exists and before its event loop (the windows of
// the program registered by registerWindows); false when the program cannot run (the failure
// shown).
bool startZebmain(const std::function<void()>& registerWindows);
// Everything after the event loop.
void finishZebmain();

// The whole program: the application, start-up, the event loop (whileRunning is called once the
// loop runs: the display smoke test drives the program from there), the end. Returns 0. From its
// start the process ignores SIGXFSZ, so that a write past a file-size limit fails and is told.
int runZebmain(int argc, char** argv, const std::function<void()>& registerWindows,
               const std::function<void()>& whileRunning = {});
