/*
 * Takes the program from process start through the event loop to its end. runZebmain creates the
 * application and enters the loop only if startZebmain succeeded; finishZebmain cleans up in
 * either case. During start-up versionAccepted chooses between the main window and the licence
 * notice, whose OK stores the version text and then opens the main window itself. The about and
 * help windows are held in file-level pointers and reopened, while the licence windows delete
 * themselves on closing. A kit::Failure caught along the way is shown through showFailure.
 */
#include "StartUp.h"

#include "ClassRegistry.h"
#include "Commands.h"
#include "HostWindows.h"
#include "KeptCompanion.h"
#include "KitFailure.h"
#include "MainDialog.h"
#include "Messages.h"
#include "Notices.h"
#include "Preferences.h"
#include "Resources.h"

#include "HostServices.h"
#include "OpenStudy.h"
#include "Study.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QStyleFactory>
#include <QTextBrowser>
#include <QTimer>

#include <clocale>
#include <csignal>
#include <memory>

kit::NumberFormat* numberFormat10 = nullptr;
kit::NumberFormat* numberFormat10_2 = nullptr;
kit::NumberFormat* numberFormat10_3 = nullptr;
kit::NumberFormat* numberFormat10_4 = nullptr;
kit::NumberFormat* numberFormat10_5 = nullptr;

namespace {

AboutBox* g_about = nullptr;
QPointer<HelpPage> g_help;
WindowHostServices g_windowHost;
HostServices* g_previousHost = nullptr;

// Placed on the screen rather than over a window, so it also works during start-up, before the
// program has one.
void showFailure(const kit::Failure& failure)
{
    kit::runNotice({nullptr, "ZEB Error", QString::fromStdString(failure.what()), kit::okButtons(),
                    kit::Notice::Placement::OnScreen});
}

void installApplicationCommands()
{
    // Adapts a plain function to a command handler: the comma expression runs it and then answers
    // 1.
    auto function = [](QString tag, std::function<void()> run) {
        kit::addApplicationCommand({tag, [run](kit::Window&) { return run(), 1; }, {}});
    };
    // The commands are installed before the about window is loaded, so the window is looked up at
    // each call and may be null.
    function("helpAbout", [] {
        if (AboutBox* about = AboutBox::Remembered()) {
            about->Prepare();
            about->PlaceOnScreen();
            about->Open();
            about->raise();
        }
    });
    function("helpContents", showHelpContents);
    function("helpSearch", showHelpContents);
    function("helpUsing", showHelpOnHelp);
    kit::addApplicationCommand({"Cut", [](kit::Window&) { return kit::focusCommand("cut"), 1; }, {}});
    kit::addApplicationCommand({"Copy", [](kit::Window&) { return kit::focusCommand("copy"), 1; }, {}});
    kit::addApplicationCommand({"Paste", [](kit::Window&) { return kit::focusCommand("paste"), 1; }, {}});
}

// Pairs the two arrays by index, so "10.3" goes to numberFormat10_3; a new format needs an entry
// in both, a larger loop bound and a place in freeNumberFormats.
void buildNumberFormats()
{
    kit::NumberFormat** formats[] = {&numberFormat10, &numberFormat10_2, &numberFormat10_3, &numberFormat10_4,
                                     &numberFormat10_5};
    const char* names[] = {"10", "10.2", "10.3", "10.4", "10.5"};
    for (int i = 0; i < 5; ++i) *formats[i] = new kit::NumberFormat(kit::NumberFormat::fromResource(names[i]));
}

void freeNumberFormats()
{
    for (kit::NumberFormat** format :
         {&numberFormat10, &numberFormat10_2, &numberFormat10_3, &numberFormat10_4, &numberFormat10_5}) {
        // Pointers never filled, as after a failed start, are null here, and deleting null does
        // nothing.
        delete *format;
        *format = nullptr;
    }
}

} // namespace

// ---- About, notice, help -------------------------------------------------------------------------

AboutBox::~AboutBox()
{
    // Clears the pointer only when it still names this window, since a later AboutBox would have
    // replaced it in LoadInit.
    if (g_about == this) g_about = nullptr;
}

AboutBox* AboutBox::Remembered() { return g_about; }

void AboutBox::LoadInit(QWidget* form)
{
    Dialog::LoadInit(form);
    if (auto* ok = FindItem<QAbstractButton>("OK")) connect(ok, &QAbstractButton::clicked, this, [this] { Close(); });
    if (auto* license = FindItem<QAbstractButton>("viewLicenseButton"))
        connect(license, &QAbstractButton::clicked, this, &AboutBox::ShowLicense);
    if (auto* image = FindItem<QLabel>("Image"); image && kit::hasImage("Application Icon"))
        image->setPixmap(kit::image("Application Icon"));
    // Start-up drops the result of loadWindow("AboutBox"); this assignment is how the window is
    // found again and finally deleted.
    g_about = this;
}

void AboutBox::Prepare()
{
    if (auto* ok = FindItem("OK")) ok->show();
}

void AboutBox::ShowLicense()
{
    // Runs as a button's slot, and Qt does not support exceptions passing through its event
    // handling, so the failure is caught and shown here.
    try {
        kit::Window* license = kit::loadWindow("LicenseOnly");
        license->SetLeader(this);
        license->PlaceOnScreen();
        license->Open();
    } catch (const kit::Failure& failure) {
        showFailure(failure);
    }
}

void LicenseAbout::LoadInit(QWidget* form)
{
    Dialog::LoadInit(form);
    QWidget* container = FindItem("LicenseTextContainer");
    if (!container) container = form;
    if (auto* ok = kit::findItem<QAbstractButton>(container, "OK"))
        connect(ok, &QAbstractButton::clicked, this, &LicenseAbout::Accept);
    if (auto* cancel = kit::findItem<QAbstractButton>(container, "Cancel"))
        connect(cancel, &QAbstractButton::clicked, this, &LicenseAbout::Quit);
}

// A version text that cannot be stored is only reported: the main window opens all the same, but
// the stored value stays as it was, so the next start shows the notice again.
void LicenseAbout::Accept()
{
    const QString version = kit::dictionaryText("Preferences", "KOV-ZEB Version");
    if (!kit::setPreference(kVersionPreference, version))
        showMessageBox(this, "ZEB Notice", messageText("PreferenceNotStored"));
    Close();
    // Deletion is deferred because this runs inside the click of a button that belongs to the
    // window.
    DeferDelete();
    openMainWindow();
}

void LicenseAbout::Quit()
{
    Close();
    DeferDelete();
    QApplication::quit();
}

int LicenseAbout::HookClose()
{
    DeferDelete();
    QApplication::quit();
    return 0;
}

void LicenseOnly::LoadInit(QWidget* form)
{
    Dialog::LoadInit(form);
    if (auto* ok = FindItem<QAbstractButton>("OK")) connect(ok, &QAbstractButton::clicked, this, [this] {
            Close();
            // ShowLicense loads a new window at each press, so each one must go when closed.
            DeferDelete();
        });
}

void HelpPage::LoadInit(QWidget* form)
{
    Dialog::LoadInit(form);
    if (auto* ok = FindItem<QAbstractButton>("OK")) connect(ok, &QAbstractButton::clicked, this, [this] { Close(); });
    if (auto* text = FindItem<QTextBrowser>("HelpText")) text->setHtml(kit::resourceText("help/index.html"));
}

void showHelpContents()
{
    try {
        // Loaded at the first request and reused afterwards. g_help is a QPointer, so it turns
        // null if the window is deleted elsewhere, and the next request loads another.
        if (!g_help) g_help = loadWindowOfClass<HelpPage>("HelpPage");
        if (MainDialog* main = MainDialog::Instance()) {
            g_help->SetLeader(main);
            g_help->PlaceOver(main);
        } else {
            g_help->PlaceOnScreen();
        }
        g_help->Open();
    } catch (const kit::Failure& failure) {
        showFailure(failure);
    }
}

void showHelpOnHelp() { showHelpContents(); }

// ---- Start and end -------------------------------------------------------------------------------

bool versionAccepted()
{
    const QString stored = kit::preference(kVersionPreference, kNoVersion);
    const QString release = kit::dictionaryText("Preferences", "KOV-ZEB Version");
    // A stored empty text never counts as accepted, even when the dictionary entry is empty too
    // and the two would compare equal.
    return !stored.isEmpty() && stored == release;
}

// Answers null after a failure. The quit serves the call from LicenseAbout::Accept, where the
// event loop is already running; startZebmain acts on the null instead.
MainDialog* openMainWindow()
{
    try {
        auto* main = loadWindowOfClass<MainDialog>("MainDialog");
        main->PlaceOnScreen();
        main->Open();
        return main;
    } catch (const kit::Failure& failure) {
        showFailure(failure);
        QApplication::quit();
        return nullptr;
    }
}

bool startZebmain(const std::function<void()>& registerWindows)
{
    // The application took the user's locale for the C library; the study model formats and
    // reads numbers with it, and they must read back the same on every machine.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    // Done before anything in the try block can fail, so finishZebmain has the earlier host to put
    // back even after a failed start.
    g_previousHost = setHost(&g_windowHost);
    try {
        // Classes come before the first loadWindow below, which needs them to build windows from
        // their resource tags.
        registerFrameworkClasses();
        if (registerWindows) registerWindows();
        installApplicationCommands();
        if (kit::hasImage("Application Icon")) QApplication::setWindowIcon(QIcon(kit::image("Application Icon")));
        registerMessageFacility(kMessageFacility, "Messages");
        kit::loadWindow("AboutBox");
        if (versionAccepted()) {
            // No event loop runs yet for quit to end, so false is what makes runZebmain skip exec.
            if (!openMainWindow()) return false;
        } else {
            kit::Window* notice = kit::loadWindow("LicenseAbout");
            notice->PlaceOnScreen();
            notice->Open();
        }
        // Runs after the first window has opened: the format pointers are still null while that
        // window loads and opens.
        buildNumberFormats();
    } catch (const kit::Failure& failure) {
        showFailure(failure);
        return false;
    }
    return true;
}

// Must also cope with a start that stopped halfway, and runs while the QApplication still exists,
// as deleting widgets requires it.
void finishZebmain()
{
    programStudy().close();
    freeNumberFormats();
    // The destructor resets g_about, and g_help clears itself as a QPointer, so neither is left
    // dangling.
    delete g_about;
    delete g_help.data();
    releaseMessageFacilities();
    setHost(g_previousHost);
    g_previousHost = nullptr;
}

int runZebmain(int argc, char** argv, const std::function<void()>& registerWindows,
               const std::function<void()>& whileRunning)
{
    // A write past the process's file-size limit fails as on a full disk, rather than ending the
    // program unannounced: the settings written before any study opens (ours, which a refusal
    // tells, and Qt's own of its file chooser, which it passes over) as well as the study's.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName("FloodDamageEconomics");
    QCoreApplication::setApplicationName("zebmain");
    if (startZebmain(registerWindows)) {
        // A zero timer fires only once exec is processing events, so the callback finds the loop
        // running.
        if (whileRunning) QTimer::singleShot(0, whileRunning);
        QApplication::exec();
    }
    finishZebmain();
    // Windows handed over for deletion go now, while the application lives.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
