/*
 * Shows notices and questions in notice boxes and hands the reports of running work to whatever
 * window displays them. The WindowHostServices methods turn their text into a QString and pass it
 * on. Two slots, the running computation and the import append function, start empty; while one is
 * empty, its calls do nothing or answer false or 0.
 */
#include "HostWindows.h"

#include "NestedRun.h"
#include "Notices.h"
#include "StatusWindows.h"

#include <QApplication>

namespace {

// A string_view need not end in a zero byte, so the length is passed along.
QString fromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// A borrowed pointer: it must be reset before the status it points to is destroyed, which
// ScopedRunningComputation does.
ComputationStatus* g_running = nullptr;
std::function<int(const QString&)> g_importStatusAppend;

} // namespace

ComputationStatus* setRunningComputation(ComputationStatus* status)
{
    ComputationStatus* previous = g_running;
    g_running = status;
    return previous;
}

ComputationStatus* runningComputation() { return g_running; }

void setImportStatusAppend(std::function<int(const QString&)> append) { g_importStatusAppend = std::move(append); }

QWidget* focusWindow()
{
    // The focused widget may be a single field, so its top-level window is taken; with no focused
    // widget the active window serves.
    if (QWidget* focus = QApplication::focusWidget()) return focus->window();
    return QApplication::activeWindow();
}

void showMessageBox(QWidget* parent, const QString& title, const QString& text)
{
    kit::runNotice({parent, title, text, kit::okButtons(), kit::Notice::Placement::OverParent});
}

int askQuestion(QWidget* parent, const QString& title, const QString& text)
{
    const QString answer =
        kit::runNotice({parent, title, text, kit::yesNoButtons(), kit::Notice::Placement::OnScreen});
    // Any answer but kAnswerOk, closing the box included, counts as 0.
    return answer == kit::kAnswerOk ? 1 : 0;
}

QString askUser(QWidget* parent, const QString& text, int cancel, int yesNo)
{
    // Any yesNo other than 0 brings Yes and No, while cancel must be exactly 1 to add its button.
    std::vector<kit::NoticeButton> buttons = yesNo ? kit::yesNoButtons(cancel == 1) : kit::okButtons(cancel == 1);
    return kit::runNotice({parent, QString(), text, std::move(buttons), kit::Notice::Placement::OverParent});
}

QString askAllUses(QWidget* parent, const QString& text)
{
    // Return keeps the change to this use; Escape and the close box answer as Cancel does.
    using Role = kit::NoticeButton::Role;
    // The first string of each button is the answer callers compare, so it stays untranslated; the
    // second is the caption.
    std::vector<kit::NoticeButton> buttons{{"AllUses", QObject::tr("All Uses")},
                                           {"ThisUseOnly", QObject::tr("This Use Only"), Role::Default},
                                           {"CANCEL", QObject::tr("Cancel"), Role::Cancel}};
    return kit::runNotice({parent, QString(), text, std::move(buttons), kit::Notice::Placement::OverParent});
}

void WindowHostServices::showNotice(std::string_view text) { showMessageBox(focusWindow(), "ZEB Notice", fromView(text)); }

void WindowHostServices::showNoticeOverMain(std::string_view text)
{
    kit::runNotice({nullptr, "ZEB Notice", fromView(text), kit::okButtons(), kit::Notice::Placement::OnScreen});
}

int WindowHostServices::showCaution(std::string_view text) { return askQuestion(focusWindow(), "ZEB Caution", fromView(text)); }

void WindowHostServices::conversionStatusMessage(std::string_view text) { showConversionStatus(fromView(text)); }

void WindowHostServices::conversionStatusPercent(float percent) { showConversionPercent(percent); }

void WindowHostServices::conversionStatusPercentInt(int percent) { showConversionPercent(static_cast<float>(percent)); }

void WindowHostServices::progressLine(std::string_view text)
{
    if (g_running) g_running->progressLine(text);
}

int WindowHostServices::importStatusAppend(std::string_view text)
{
    // Calling an empty std::function would throw, hence the test.
    return g_importStatusAppend ? g_importStatusAppend(fromView(text)) : 0;
}

int WindowHostServices::exportStatusAppend(std::string_view text) { return appendExportStatus(fromView(text)); }

bool WindowHostServices::cancelRequested() { return g_running && g_running->cancelRequested(); }

void WindowHostServices::waitingForWorkers()
{
    // While the caller waits for its workers, a click on the status window is handled only if
    // events get through here; outside a run none are processed.
    if (g_running) kit::letEventsThrough();
}
