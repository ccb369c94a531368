#pragma once
// Support for window tests: one QApplication for the test program (on Qt's offscreen platform
// unless the environment names another), and a helper that acts on a modal window once its loop
// runs, so no test waits for a click.

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <memory>

namespace testsupport {

// The test program's application, made on first use and kept to the end of the program.
inline QApplication& qtApplication()
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "zebtest";
    static char* argv[] = {name, nullptr};
    return *new QApplication(argc, argv);
}

// Runs the action on the first modal window that the test matches, once it is shown; polls every
// 10 ms. After timeoutMs without one, the action runs with none (the test sees the failure) and
// the modal window that is up, if any, is closed so the test cannot hang.
inline void whenModal(std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> action,
                      int timeoutMs = 5000)
{
    auto* timer = new QTimer();
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, matches, action, timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && matches(modal)) {
            timer->stop();
            timer->deleteLater();
            action(modal);
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            if (modal) modal->close();
            action(nullptr);
        }
    });
    timer->start(10);
}

// Types the name into a file dialog's name entry, as a user would.
inline void typeFileName(QWidget* fileDialog, const QString& name)
{
    if (auto* entry = fileDialog->findChild<QLineEdit*>("fileNameEdit")) entry->setText(name);
}

// The same for a modal window of class T.
template <class T>
void whenModalOf(std::function<void(T*)> action, int timeoutMs = 5000)
{
    whenModal([](QWidget* w) { return dynamic_cast<T*>(w) != nullptr; },
              [action](QWidget* w) { action(dynamic_cast<T*>(w)); }, timeoutMs);
}

// How a user leaves a message box without pressing a button: Escape, the close box, or Return
// (which presses the box's default button).
enum class BoxExit { Escape, CloseBox, Return };

// Leaves the next modal message box as the user would, once it is shown. A box still up a second
// later is ended without a button's answer, so the test goes on. The flag returned turns true
// when that happens (or when no box came): the way out did nothing.
inline std::shared_ptr<bool> leaveMessageBox(BoxExit exit)
{
    auto stuck = std::make_shared<bool>(false);
    whenModal([](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
              [exit, stuck](QWidget* shown) {
                  auto* box = qobject_cast<QMessageBox*>(shown);
                  if (!box) {
                      *stuck = true;
                      return;
                  }
                  QTimer::singleShot(1000, box, [box, stuck] {
                      *stuck = true;
                      box->done(-1);
                  });
                  if (exit == BoxExit::CloseBox) {
                      box->close();
                      return;
                  }
                  // Keys go where the keyboard focus is, as a user's would.
                  QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
                  QKeyEvent press(QEvent::KeyPress, exit == BoxExit::Escape ? Qt::Key_Escape : Qt::Key_Return,
                                  Qt::NoModifier);
                  QApplication::sendEvent(focus, &press);
              });
    return stuck;
}

} // namespace testsupport
