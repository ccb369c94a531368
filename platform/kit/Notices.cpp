/*
 * Turns a notice into the tag of an answer, either by showing a message box or from a script.
 * runNotice() hands the notice to the runner g_runner points to, or to the built-in message box
 * runner while that pointer is null. Both runners ask the notice itself for its default button, so
 * a script with nothing queued or set answers what Return would. The installed runner and the beep
 * count are process-wide.
 */
#include "Notices.h"

#include "NestedRun.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace kit {

namespace {

MessageBoxRunner g_messageBoxRunner;
NoticeRunner* g_runner = nullptr;
int g_beeps = 0;

QMessageBox::ButtonRole roleOf(const NoticeButton& button)
{
    // The tag is judged before the marked role: a button tagged "Ok" gets the accept role even
    // when it is marked Cancel.
    if (button.tag == kAnswerOk) return QMessageBox::AcceptRole;
    if (button.tag == kAnswerNo) return QMessageBox::NoRole;
    if (button.tag == kAnswerCancel || button.role == NoticeButton::Role::Cancel) return QMessageBox::RejectRole;
    return QMessageBox::ActionRole;
}

// The result points into the given vector, so it holds only while that vector is unchanged.
const NoticeButton* firstWhere(const std::vector<NoticeButton>& buttons, auto matches)
{
    for (const NoticeButton& button : buttons)
        if (matches(button)) return &button;
    return nullptr;
}

auto withRole(NoticeButton::Role role)
{
    return [role](const NoticeButton& button) { return button.role == role; };
}

auto withTag(const QString& tag)
{
    return [tag](const NoticeButton& button) { return button.tag == tag; };
}

} // namespace

QStringList Notice::answerTags() const
{
    QStringList tags;
    for (const NoticeButton& button : buttons) tags << button.tag;
    return tags;
}

const NoticeButton* Notice::defaultButton() const
{
    if (const NoticeButton* marked = firstWhere(buttons, withRole(NoticeButton::Role::Default))) return marked;
    return buttons.empty() ? nullptr : &buttons.front();
}

const NoticeButton* Notice::cancelButton() const
{
    if (const NoticeButton* marked = firstWhere(buttons, withRole(NoticeButton::Role::Cancel))) return marked;
    // With yesNoButtons(), Escape finds "No"; with yesNoButtons(true) it finds "Cancel" first;
    // with okButtons() there is neither and the result is null.
    if (const NoticeButton* cancel = firstWhere(buttons, withTag(kAnswerCancel))) return cancel;
    return firstWhere(buttons, withTag(kAnswerNo));
}

std::vector<NoticeButton> okButtons(bool withCancel)
{
    std::vector<NoticeButton> buttons{{kAnswerOk, QObject::tr("OK")}};
    if (withCancel) buttons.push_back({kAnswerCancel, QObject::tr("Cancel")});
    return buttons;
}

std::vector<NoticeButton> yesNoButtons(bool withCancel)
{
    std::vector<NoticeButton> buttons{{kAnswerOk, QObject::tr("Yes")}, {kAnswerNo, QObject::tr("No")}};
    if (withCancel) buttons.push_back({kAnswerCancel, QObject::tr("Cancel")});
    return buttons;
}

QString MessageBoxRunner::run(const Notice& notice)
{
    // On the heap: over its window it goes with the window, should that be deleted while it runs.
    auto* box = new QMessageBox(notice.placement == Notice::Placement::OverParent ? notice.parent : nullptr);
    // The run deletes the box when this function returns, on each path out. It watches the
    // notice's parent even for a notice placed on the screen, whose box has no parent.
    DialogRun run(box, notice.parent);
    // A notice without a title of its own takes that of the window it speaks for.
    QString title = notice.title;
    if (title.isEmpty() && notice.parent) title = notice.parent->window()->windowTitle();
    if (title.isEmpty()) title = QGuiApplication::applicationDisplayName();
    box->setWindowTitle(title);
    box->setText(notice.text);
    box->setIcon(notice.buttons.size() > 1 ? QMessageBox::Question : QMessageBox::Information);
    std::vector<std::pair<QAbstractButton*, QString>> tags;
    const NoticeButton* defaultButton = notice.defaultButton();
    const NoticeButton* cancelButton = notice.cancelButton();
    for (const NoticeButton& button : notice.buttons) {
        QPushButton* made = box->addButton(button.label, roleOf(button));
        tags.emplace_back(made, button.tag);
        // The default and cancel buttons are recognised by address, which works because the loop
        // goes by reference over the same vector they point into; a copied button would never
        // match.
        if (&button == defaultButton) box->setDefaultButton(made);
        if (&button == cancelButton) box->setEscapeButton(made);
    }
    if (notice.placement == Notice::Placement::OnScreen) {
        // The box has not been shown yet, so it is given its size first; centring needs the final
        // width and height.
        box->adjustSize();
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect place = box->frameGeometry();
            place.moveCenter(screen->availableGeometry().center());
            box->move(place.topLeft());
        }
    }
    // The box may have been deleted along with its owner here, so this return comes before
    // anything reads the box again.
    if (run.Exec() == DialogEnd::OwnerGone) return kAnswerClose;
    QAbstractButton* pressed = box->clickedButton();
    for (const auto& [button, tag] : tags)
        if (button == pressed) return tag;
    return kAnswerClose;
}

QString ScriptedNotices::run(const Notice& notice)
{
    // The hook runs before the answer is picked, so it can still queue the answer to this very
    // notice.
    if (m_hook) m_hook(notice);
    QString answer;
    // Queued answers go first, one for each notice: with "No" queued and "Ok" as the default
    // answer, the first notice gets "No" and the next "Ok".
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    } else if (!m_defaultAnswer.isEmpty()) {
        answer = m_defaultAnswer;
    } else if (const NoticeButton* returnButton = notice.defaultButton()) {
        // What Return answers in the shown notice.
        answer = returnButton->tag;
    } else {
        answer = kAnswerClose;
    }
    // Recorded after the hook, so a notice run from inside the hook stands before this one in the
    // records.
    m_records.push_back({notice.title, notice.text, notice.answerTags(), notice.placement, answer});
    return answer;
}

void ScriptedNotices::queueAnswers(std::initializer_list<QString> answers)
{
    m_answers.insert(m_answers.end(), answers.begin(), answers.end());
}

QStringList ScriptedNotices::texts() const
{
    QStringList all;
    for (const Record& record : m_records) all << record.text;
    return all;
}

NoticeRunner& noticeRunner() { return g_runner ? *g_runner : g_messageBoxRunner; }

NoticeRunner* setNoticeRunner(NoticeRunner* runner)
{
    // The runner is not owned and must live until it is replaced. The previous pointer may be
    // null, and installing that null again brings the message box back, which lets nested
    // installations undo themselves in reverse order.
    NoticeRunner* previous = g_runner;
    g_runner = runner;
    return previous;
}

QString runNotice(const Notice& notice) { return noticeRunner().run(notice); }

void beep()
{
    ++g_beeps;
    QApplication::beep();
}

int beepCount() { return g_beeps; }

void resetBeepCount() { g_beeps = 0; }

} // namespace kit
