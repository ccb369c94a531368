/*
 * Gives the program's windows their title rule and modified flag. LoadInit keeps the form's title
 * as the own title, Open shows it behind the study name, and SetTitle replaces it. Form loading
 * must therefore come before opening.
 */
#include "WindowBases.h"

#include "Study.h"
#include "StudyParameters.h"

QString titleUnderRule(const QString& ownTitle)
{
    Study* study = getStudy();
    if (study && study->mp_studyParameters && !study->mp_studyParameters->getStudyName().empty())
        return QString::fromStdString(study->mp_studyParameters->getStudyName()) + " - " + ownTitle;
    return ownTitle;
}

void markWindowModified(QWidget* item)
{
    if (kit::Window* window = kit::windowOf(item)) window->SetModified(1);
}

// ---- Dialog ------------------------------------------------------------------------------------

void Dialog::LoadInit(QWidget* form)
{
    kit::Window::LoadInit(form);
    m_titleCopy = windowTitle();
    SetModified(0);
}

void Dialog::Open()
{
    // Set through the kit directly, so the own title stays apart for the next opening.
    setWindowTitle(titleUnderRule(m_titleCopy));
    CanClose(0);
    kit::Window::Open();
}

void Dialog::SetTitle(const QString& title)
{
    // The own title is read back from the window, so it is whatever the kit made of the argument.
    kit::Window::SetTitle(title);
    m_titleCopy = windowTitle();
}

// The result is inverted: 0 lets the window close, 1 keeps it open.
int Dialog::HookClose() { return CanClose(1) ? 0 : 1; }

// ---- Confirm -----------------------------------------------------------------------------------

void Confirm::LoadInit(QWidget* form)
{
    kit::ConfirmWindow::LoadInit(form);
    m_titleCopy = windowTitle();
    SetModified(0);
}

void Confirm::Open()
{
    // Going through SetTitle here would store the study name in the own title, and "A - Map" would
    // become "A - A - Map" at the next opening.
    setWindowTitle(titleUnderRule(m_titleCopy));
    CanClose(0);
    kit::ConfirmWindow::Open();
}

void Confirm::SetTitle(const QString& title)
{
    kit::ConfirmWindow::SetTitle(title);
    m_titleCopy = windowTitle();
}

// ---- OkConfirm ---------------------------------------------------------------------------------

void OkConfirm::LoadInit(QWidget* form)
{
    Confirm::LoadInit(form);
    RemoveButton();
}
