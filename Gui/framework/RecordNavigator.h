#pragma once
// The record navigator: First, Previous, a middle button showing "position of count" that inserts
// a record, Next and Last. It holds no records: each button issues its window's command by tag
// and the window keeps count and position up to date. Holding an arrow button repeats its command
// a quarter second after the press and then every hundredth of a second until it is released, or
// until a modal window opens (a question of the command's handler takes the release).

#include <QPushButton>
#include <QWidget>

#include <functional>
#include <memory>

namespace kit {
class Window;
}

// The timer behind a held arrow's repeats: started with the delay to the first repeat, then given
// the repeat interval. The program's runs on a QTimer; a test puts in one it fires itself.
class RepeatTimer {
public:
    virtual ~RepeatTimer() = default;
    // Runs onTimeout after ms, then every interval, until stopped.
    virtual void start(int ms) = 0;
    virtual void setInterval(int ms) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    std::function<void()> onTimeout;
};

using RepeatTimerMaker = std::function<std::unique_ptr<RepeatTimer>()>;
// What makes the repeat timer of every arrow button made from now on; an empty maker restores
// the program's own.
void setRepeatTimerMaker(RepeatTimerMaker maker);

class recnavButton : public QPushButton {
    Q_OBJECT
public:
    explicit recnavButton(QWidget* parent = nullptr);
    // The command the button issues.
    QString command;
    RepeatTimer& Repeat() const { return *m_repeat; }

signals:
    void issue(const QString& command);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fire();
    std::unique_ptr<RepeatTimer> m_repeat;
};

class recnavInsertButton : public QPushButton {
    Q_OBJECT
public:
    explicit recnavInsertButton(QWidget* parent = nullptr);
    QString command;
    QSize sizeHint() const override;
};

class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    explicit RecordNavigator(QWidget* parent = nullptr);
    // Puts a navigator in place of the window's item of the tag; its buttons issue the window's
    // commands.
    static RecordNavigator* FromTag(kit::Window* window, const QString& tag);
    static RecordNavigator* Cast(QWidget* item) { return qobject_cast<RecordNavigator*>(item); }

    int GetCount() const { return m_count; }
    int GetFirstPosition() const { return m_count != 0 ? 1 : 0; }
    int GetPosition() const { return m_position; }
    void SetCount(int count);
    void SetPosition(int position);
    void SetFirstCommand(const QString& tag) { m_first->command = tag; }
    void SetPreviousCommand(const QString& tag) { m_previous->command = tag; }
    void SetNextCommand(const QString& tag) { m_next->command = tag; }
    void SetLastCommand(const QString& tag) { m_last->command = tag; }
    void SetInsertCommand(const QString& tag) { m_insert->command = tag; }

    recnavButton* FirstButton() const { return m_first; }
    recnavButton* PreviousButton() const { return m_previous; }
    recnavButton* NextButton() const { return m_next; }
    recnavButton* LastButton() const { return m_last; }
    recnavInsertButton* InsertButton() const { return m_insert; }
    // "position of count".
    QString PositionText() const;

    // The images of the arrow buttons, shared by the live navigators.
    static int LiveNavigators();

signals:
    void issue(const QString& command);

private:
    void showPosition();
    int m_count = 0;
    int m_position = 0;
    recnavButton* m_first;
    recnavButton* m_previous;
    recnavButton* m_next;
    recnavButton* m_last;
    recnavInsertButton* m_insert;
};
