#pragma once
// Notices and questions. Every notice and question of the program passes through one runner:
// the program's runner shows a QMessageBox, a test installs a ScriptedNotices that records each
// notice and answers from a script. A notice answers with the kit's answer names: "Ok" for the
// OK button (shown as "Yes" in a yes/no notice), "No", "Cancel", or the tag of a button of the
// caller's own; "Close" when the notice was closed without a button, or when the window it speaks
// for was deleted while it ran (nothing of that window is touched then). Return presses the
// notice's default button; Escape and the close box press its cancel button, whatever its tag.
// A shown notice is a nested run over the window it speaks for (NestedRun.h).

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

class QWidget;

namespace kit {

inline const QString kAnswerOk = QStringLiteral("Ok");
inline const QString kAnswerNo = QStringLiteral("No");
inline const QString kAnswerCancel = QStringLiteral("Cancel");
inline const QString kAnswerClose = QStringLiteral("Close");

struct NoticeButton {
    // Default: Return presses it. Cancel: Escape and the close box press it.
    enum class Role { Plain, Default, Cancel };
    QString tag;    // the answer the button gives
    QString label;  // what it shows
    Role role = Role::Plain;
};

struct Notice {
    enum class Placement { OverParent, OnScreen };
    QWidget* parent = nullptr;
    QString title;  // empty: the title of the parent's window, else the program's name
    QString text;
    std::vector<NoticeButton> buttons;
    Placement placement = Placement::OverParent;
    QStringList answerTags() const;
    // The button Return presses: the one marked Default, else the first; none without buttons.
    const NoticeButton* defaultButton() const;
    // The button Escape and the close box press: the one marked Cancel, else the one tagged
    // "Cancel", else the one tagged "No"; none otherwise (a notice of one button closes with it).
    const NoticeButton* cancelButton() const;
};

// The standard buttons: OK alone; Yes and No; with a Cancel button added when asked.
std::vector<NoticeButton> okButtons(bool withCancel = false);
std::vector<NoticeButton> yesNoButtons(bool withCancel = false);

class NoticeRunner {
public:
    virtual ~NoticeRunner() = default;
    // Shows the notice modally and answers the tag of the pressed button.
    virtual QString run(const Notice& notice) = 0;
};

// The program's runner: a QMessageBox, modal, centred over the parent or on the screen.
class MessageBoxRunner : public NoticeRunner {
public:
    QString run(const Notice& notice) override;
};

// The test runner: records every notice and answers from a queue, then a default answer
// (unless set, what Return answers: the notice's default button). A hook may act while the
// notice "is shown".
class ScriptedNotices : public NoticeRunner {
public:
    QString run(const Notice& notice) override;

    void queueAnswers(std::initializer_list<QString> answers);
    void setDefaultAnswer(const QString& answer) { m_defaultAnswer = answer; }
    void setHook(std::function<void(const Notice&)> hook) { m_hook = std::move(hook); }

    struct Record {
        QString title;
        QString text;
        QStringList buttons;
        Notice::Placement placement;
        QString answer;
    };
    const std::vector<Record>& records() const { return m_records; }
    QStringList texts() const;
    int count() const { return static_cast<int>(m_records.size()); }
    void clear() { m_records.clear(); }

private:
    std::vector<Record> m_records;
    std::deque<QString> m_answers;
    QString m_defaultAnswer;
    std::function<void(const Notice&)> m_hook;
};

// The runner in use (the MessageBoxRunner unless one is installed).
NoticeRunner& noticeRunner();
// Installs a runner and returns the previous one; nullptr restores the program's runner.
NoticeRunner* setNoticeRunner(NoticeRunner* runner);

class ScopedNoticeRunner {
public:
    explicit ScopedNoticeRunner(NoticeRunner& runner) : m_previous(setNoticeRunner(&runner)) {}
    ~ScopedNoticeRunner() { setNoticeRunner(m_previous); }
    ScopedNoticeRunner(const ScopedNoticeRunner&) = delete;
    ScopedNoticeRunner& operator=(const ScopedNoticeRunner&) = delete;

private:
    NoticeRunner* m_previous;
};

// Shows the notice through the runner in use.
QString runNotice(const Notice& notice);

// The system beep; every beep of the program passes here and is counted.
void beep();
int beepCount();
void resetBeepCount();

} // namespace kit
