#pragma once
// The frequency function editor: gives every damage reach of a plan and analysis year its
// exceedance-probability function (ProbData.dbf, assigned in ProbLook.dbf). It is the shared
// function editor with the frequency kind plugged in: the kind "TypeChoice" (analytical or
// graphical, set only by the analytical and graphical editors), the table "FreqFuncReport" of the
// computed curve, building from the profiles ("SynFromWSP", "GraphFromWSP"), the statistics, plot
// and tabulation. The copy chooser FFCopyConfirm lists the stream's frequency functions.

#include "FunctionCopyConfirm.h"
#include "FunctionEditorDialog.h"

#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"

class QAbstractButton;
class QButtonGroup;
class QRadioButton;
class Table;
class FrequencyAnalyticalDialog;
class FreqFuncGraphicalDialog;
class FreqStatsAnalyticalConfirm;
class FreqStatsGraphicalConfirm;
class FrequencyEditorWindow;

// The frequency kind: the study's FreqFuncAssignManager.
class FrequencyKind : public ReachFunctionKind<FrequencyFunction, FreqFuncAssignManager> {
public:
    int readByName(std::string_view name, ZbObjectDataLook& function) override;
    // The one frequency kind of the program.
    static FrequencyKind& instance();

protected:
    FreqFuncAssignManager* manager() const override;
};

class FFCopyConfirm : public FunctionCopyConfirm {
    Q_OBJECT
public:
    // The kind of the function the editor shows (1 analytical, 2 graphical); not used by the list.
    int functionKind = 0;
};

class FreqFuncDialog : public FunctionEditorDialog {
    Q_OBJECT
public:
    FreqFuncDialog();
    ~FreqFuncDialog() override;

    // The handler of "TypeChoice": a click (event) is put back to the function's type; without an
    // event the table is filled with the computed curve.
    void ObserveTypeChoice(bool event);
    // Sets the titles of column 1 and of the limits' column group from the kept ones.
    void SetTableTitles() override;

    FrequencyFunction* GetFrequencyFunction() const { return static_cast<FrequencyFunction*>(GetFunction()); }
    Table* GetTable() const { return m_table; }
    // Whether "AToggle" or "GToggle" is chosen.
    bool AnalyticalChosen() const;
    bool GraphicalChosen() const;
    FrequencyAnalyticalDialog* GetAnalyticalEditor() const;
    FreqFuncGraphicalDialog* GetGraphicalEditor() const;

protected:
    void BindKindItems() override;
    kit::CommandTable KindCommands() override;
    void DisplayFunction() override;
    void ClearKindItems() override;
    void ShowNoFunction() override;
    void EnableKindItems() override;
    void CommitKindEdits() override;
    void PrepareCopyChooser(FunctionCopyConfirm& chooser) override;

private:
    int Analytical();
    int Graphical();
    int FunctionStats();
    int PlotCommand();
    int ReportCommand();
    // "SynFromWSP" (analytical) and "GraphFromWSP": a new function from the profiles of the
    // selection, handed to its editor marked changed.
    int BuildFromProfiles(bool graphical);
    // Hands a function to an editor window made on first use and kept.
    void OpenEditor(FrequencyEditorWindow*& kept, const QString& tag, const FrequencyFunction& function, bool modified);
    void ClearTypeChoice();
    void SetTypeButtons(bool enabled);

    Table* m_table = nullptr;
    QButtonGroup* m_typeChoice = nullptr;
    QRadioButton* m_analyticalToggle = nullptr;
    QRadioButton* m_graphicalToggle = nullptr;
    QAbstractButton* m_analyticalButton = nullptr;
    QAbstractButton* m_graphicalButton = nullptr;
    QString m_column1Title;
    QString m_limitsTitle;
    FrequencyEditorWindow* m_analyticalEditor = nullptr;
    FrequencyEditorWindow* m_graphicalEditor = nullptr;
    FreqStatsAnalyticalConfirm* m_analyticalStats = nullptr;
    FreqStatsGraphicalConfirm* m_graphicalStats = nullptr;
};
