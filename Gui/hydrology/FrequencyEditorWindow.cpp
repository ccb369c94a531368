/*
 * Edits a private copy of a frequency function, so the opening editor sees nothing until Save
 * passes its check and hands the result back. Prepare starts an edit and Forget ends it. The
 * cancel, save and hook-close paths all go through Forget, which detaches the inflow-outflow
 * editor before the copy is destroyed. SetModified drives both the command states and the
 * indicator.
 */
#include "FrequencyEditorWindow.h"

#include "FreqFuncDialog.h"
#include "TransformFlowDialog.h"

#include "HostWindows.h"
#include "KeptCompanion.h"
#include "Messages.h"

#include "Notices.h"

#include <QCheckBox>

FrequencyEditorWindow::~FrequencyEditorWindow() = default;

void FrequencyEditorWindow::Prepare(const FrequencyFunction& function, const FunctionKey& names, FreqFuncDialog* owner)
{
    // Must come first: the inflow-outflow editor may still point into the old copy, which the next
    // assignment destroys.
    Forget();
    m_function = std::make_unique<FrequencyFunction>(function);
    m_names = names;
    m_owner = owner;
}

void FrequencyEditorWindow::Forget()
{
    // The inflow-outflow editor writes into the function: it goes with it.
    if (m_transformEditor && m_transformEditor->IsOpen()) {
        m_transformEditor->CanClose(0);
        m_transformEditor->Close();
    }
    // Done even when the editor is closed, because the window is kept for reuse and would
    // otherwise hold a dangling pointer to the function.
    if (m_transformEditor) m_transformEditor->Prepare(nullptr, nullptr);
    m_function.reset();
    m_owner = nullptr;
}

void FrequencyEditorWindow::BindTransformCheck()
{
    m_transformCheck = FindItem<QCheckBox>("TransformCheck");
    // A click toggles the box, and the handler sets it back from the function. QCheckBox::clicked
    // is not emitted by setChecked, so this cannot recurse.
    if (m_transformCheck) connect(m_transformCheck, &QCheckBox::clicked, this, [this] { RefreshTransformCheck(); });
}

void FrequencyEditorWindow::RefreshTransformCheck()
{
    if (m_transformCheck) m_transformCheck->setChecked(m_function && m_function->getTransformRowCount() > 0);
}

void FrequencyEditorWindow::SetModified(int flag)
{
    SetCommandState("CancelCmd", true);
    SetCommandState("SaveCmd", flag == 1);
    Dialog::SetModified(flag);
    RefreshTransformCheck();
}

int FrequencyEditorWindow::HookClose()
{
    if (IsModified() && askUser(this, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) return 1;
    Forget();
    return 0;
}

kit::CommandTable FrequencyEditorWindow::SharedCommands()
{
    auto always = [](kit::Window&) { return true; };
    return {
        {"fileClose", [this](kit::Window&) { return CloseWindow(false); }, always},
        {"CancelCmd", [this](kit::Window&) { return CloseWindow(true); }, {}},
        {"SaveCmd", [this](kit::Window&) { return Save(); }, {}},
    };
}

int FrequencyEditorWindow::CloseWindow(bool)
{
    if (IsModified() && askUser(this, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) return 1;
    Forget();
    CanClose(0);
    Close();
    return 1;
}

int FrequencyEditorWindow::Save()
{
    if (!m_function) return 1;
    if (!CheckAndStore()) {
        ReportFailedCheck("SaveCmd");
        return 1;
    }
    // The hand-over must precede Forget, which clears both the function and the owner. An
    // unmodified function is not handed back.
    if (IsModified() && m_owner) {
        m_owner->SetFunction(*m_function);
        m_owner->SetModified(1);
        SetModified(0);
    }
    Forget();
    CanClose(0);
    Close();
    return 1;
}

int FrequencyEditorWindow::OpenTransformEditor()
{
    TransformFlowDialog* transform = keptCompanion(*this, m_transformEditor, "TransformFlow");
    if (!transform) return 1;
    // The editor gets the raw pointer and writes into this window's copy directly, so ownership
    // stays here.
    transform->Prepare(m_function.get(), this);
    transform->PlaceOver(this);
    transform->Open();
    transform->raise();
    return 1;
}
