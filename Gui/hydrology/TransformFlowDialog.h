#pragma once
// The inflow-outflow editor of a frequency function: pairs of inflow and outflow with an
// uncertainty about the outflow (none, normal, log-normal, triangular; uniform is refused by the
// model), written into the function the analytical or graphical editor edits, which it marks
// changed. Its plot TransformFlowPlot and report TransformFlowReport show the outflow with its
// four error-limit curves; each keeps its own copy of the function and frees itself when closed.

#include "ResultWindowBases.h"

#include "FrequencyFunction.h"

#include <memory>

class QButtonGroup;
class Table;

class TransformFlowDialog : public Dialog {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // Without a function: "Frequency Function Cant Open", and the window does not open.
    void Open() override;
    // Asks "ChangesLost" when changed (stays open unless OK); else forgets function and owner.
    int HookClose() override;
    void SetModified(int flag) override;

    // The function to edit (not owned) and the window to mark changed; none forgets both.
    void Prepare(FrequencyFunction* function, kit::Window* owner);
    FrequencyFunction* GetFunction() const { return m_function; }
    Table* GetTable() const { return m_table; }

    // The error type of the "Type" choice (0 none ... 4 uniform), -1 when none is chosen.
    int ChosenType() const;
    void SelectType(int type);
    // Shows columns 2 and 3 as the chosen type needs them, with their headings.
    void ArrangeColumns();
    // All rows removed, then 100 empty rows.
    void ClearTable();
    void FillTable();
    // Writes the table into the function: 0 without a function or when it refuses a row.
    int StoreTable();
    // The same into another function (the plot's and report's temporary one): false when the
    // function refuses a row.
    bool ReadTable(FrequencyFunction& function);

private:
    int TypeChosen();
    int CloseWindow();
    int Save();
    int ShowPlot(bool report);

    Table* m_table = nullptr;
    QButtonGroup* m_type = nullptr;
    QString m_titles[2];
    FrequencyFunction* m_function = nullptr;
    kit::Window* m_owner = nullptr;
};

// The error-limit curves of a function's inflow-outflow table as the plot and the report show
// them: 0 (also for a table without uncertainty), else the computation's code, told to the user.
int computeTransformLimits(FrequencyFunction& function, QWidget* over);

class TransformFlowPlot : public PlotDialog {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // Without a function, or when the error limits cannot be computed: nothing opens.
    void Open() override;
    void SetFunction(const FrequencyFunction& function);

private:
    std::unique_ptr<FrequencyFunction> m_function;
};

class TransformFlowReport : public ReportDialog {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    void Open() override;
    void SetFunction(const FrequencyFunction& function);

private:
    std::unique_ptr<FrequencyFunction> m_function;
};
