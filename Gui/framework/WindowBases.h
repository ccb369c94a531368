#pragma once
// The program's window bases. Dialog (plain windows), Confirm (modal windows answered by OK) and
// OkConfirm (a Confirm with its OK button alone) add to the kit's bases the title rule: while a
// study with a name is open, a window shows the study name, " - " and its own title.

#include "Window.h"

class Dialog : public kit::Window {
    Q_OBJECT
public:
    // Keeps the loaded title as the window's own title and clears the modified flag.
    void LoadInit(QWidget* form) override;
    // The title rule, the modified flag cleared (CanClose with 0), then the kit's open.
    void Open() override;
    // Sets the title and keeps it as the window's own title.
    void SetTitle(const QString& title) override;
    // The close box: the window closes when CanClose with 1 allows it.
    int HookClose() override;
    const QString& GetOwnTitle() const { return m_titleCopy; }

private:
    QString m_titleCopy;
};

class Confirm : public kit::ConfirmWindow {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    void Open() override;
    void SetTitle(const QString& title) override;
    const QString& GetOwnTitle() const { return m_titleCopy; }

private:
    QString m_titleCopy;
};

class OkConfirm : public Confirm {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // Takes the "Cancel" button out, so the window has only its OK answer.
    void RemoveButton() { kit::ConfirmWindow::RemoveButton("Cancel"); }
};

// The title of a window whose own title is given, under the rule (the study name first while a
// study with a name is open).
QString titleUnderRule(const QString& ownTitle);

// Sets the modified flag of the kit window that holds the widget (a Dialog or a Confirm).
void markWindowModified(QWidget* item);
