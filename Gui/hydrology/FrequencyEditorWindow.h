#pragma once
// What the analytical and the graphical frequency editors share: the copy of the function they
// edit with the selection names and the frequency function editor that opened them, the
// inflow-outflow editor of the function and its indicator "TransformCheck", and the commands
// "fileClose", "CancelCmd" and "SaveCmd" (check the form, hand a copy of the function back to
// the frequency function editor, mark it modified, close).

#include "FreqFuncDialog.h"
#include "FunctionKind.h"

#include "WindowBases.h"

#include "FrequencyFunction.h"

#include <QPointer>

#include <memory>

class QCheckBox;
class TransformFlowDialog;

class FrequencyEditorWindow : public Dialog {
    Q_OBJECT
public:
    ~FrequencyEditorWindow() override;

    // Takes a copy of the function, the selection names and the editor that opened the window;
    // the inflow-outflow editor of an earlier function is closed.
    void Prepare(const FrequencyFunction& function, const FunctionKey& names, FreqFuncDialog* owner);
    FrequencyFunction* GetFunction() const { return m_function.get(); }
    FreqFuncDialog* GetOwner() const { return m_owner; }
    const FunctionKey& GetNames() const { return m_names; }
    TransformFlowDialog* GetTransformEditor() const { return m_transformEditor; }

    // Asks "ChangesLost" when modified (stays open unless OK); else forgets the function.
    int HookClose() override;
    // "CancelCmd" enabled; "SaveCmd" enabled with 1; the indicator refreshed.
    void SetModified(int flag) override;
    // On when the function has an inflow-outflow table with a row, else off.
    void RefreshTransformCheck();

protected:
    // Binds "TransformCheck" (the user cannot change it).
    void BindTransformCheck();
    // "fileClose", "SaveCmd" and "CancelCmd".
    kit::CommandTable SharedCommands();
    // Checks the form and writes it into the function: 1 when the function may be used.
    virtual int CheckAndStore() = 0;
    // Tells the user what a failed check lacked, in the words of the command.
    virtual void ReportFailedCheck(const QString& command) = 0;
    // Opens the inflow-outflow editor of the function (made on first use and kept).
    int OpenTransformEditor();
    // Forgets the function and the frequency function editor, closing the inflow-outflow editor.
    void Forget();

private:
    int Save();
    int CloseWindow(bool dropFunction);

    std::unique_ptr<FrequencyFunction> m_function;
    QPointer<FreqFuncDialog> m_owner;
    FunctionKey m_names;
    QCheckBox* m_transformCheck = nullptr;
    TransformFlowDialog* m_transformEditor = nullptr;
};
