#pragma once
// The stage-discharge function editor: gives every damage reach of a plan and analysis year its
// stage-discharge function (RatData.dbf, assigned in RatLook.dbf). It is the shared function
// editor with the stage-discharge kind plugged in: the table "StageDischargeInputTable"
// (discharge, stage and the row's error values), the error distribution "Type" (none, normal,
// log-normal, triangular), "Define" (errors per row, or one global error at a global stage set
// through the distribution window), the function built from the profiles ("fromWSP"), and the
// plot and report. The copy chooser RCCopyConfirm lists the stream's functions.

#include "FunctionCopyConfirm.h"
#include "FunctionEditorDialog.h"

#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"

class QButtonGroup;
class DistributionTypeConfirm;
class Table;

// The stage-discharge kind: the study's RatingCurveAssignManager.
class RatingCurveKind : public ReachFunctionKind<RatingCurve, RatingCurveAssignManager> {
public:
    int readByName(std::string_view name, ZbObjectDataLook& function) override;
    static RatingCurveKind& instance();

protected:
    RatingCurveAssignManager* manager() const override;
};

class RCCopyConfirm : public FunctionCopyConfirm {
    Q_OBJECT
};

class RatingCurveDefineDialog : public FunctionEditorDialog {
    Q_OBJECT
public:
    enum TypeChoice { kNone = 0, kNormal = 1, kLogNormal = 2, kTriangular = 3 };

    RatingCurveDefineDialog();
    ~RatingCurveDefineDialog() override;

    void Open() override;

    RatingCurve* GetRatingCurve() const { return static_cast<RatingCurve*>(GetFunction()); }
    Table* GetTable() const { return m_table; }
    // The error type of the "Type" choice, -1 when none is chosen.
    int ChosenType() const;
    // Whether "Define" shows "Global".
    bool GlobalChosen() const;
    // The global error as the window keeps it: the stage, the first and the second value.
    double GlobalStage() const { return m_globalStage; }
    double GlobalFirst() const { return m_globalFirst; }
    double GlobalSecond() const { return m_globalSecond; }

    // Type and Define enabled, the function's error type and way of giving it chosen, the headings.
    void ShowErrorType();
    // The widths, titles and read-only state of columns 2 and 3 by the chosen type and "Define".
    void SetColumnHeadings();
    // The form into the current function for the plot and the report: 0 without a name (or a
    // function), 1 when read, 2 when the global error lacks a value (the beep; nothing is shown).
    int FormToFunction();

protected:
    void BindKindItems() override;
    kit::CommandTable KindCommands() override;
    void DisplayFunction() override;
    void ClearKindItems() override;
    void ShowNoFunction() override;
    void EnableKindItems() override;
    void CommitKindEdits() override;
    bool ReadFormForStore() override;

private:
    int TypeChosen();
    int DefineChosen();
    int SetGlobalValue();
    int FromProfiles();
    int ShowPlot(bool report);
    bool RowCommandAvailable() const;
    void SelectType(int type);
    // The choice's command and its group of toggles enabled or disabled together.
    void SetChoiceState(const char* tag, bool enabled);
    void SelectDefine(bool global);
    // Reads the rows into the function (its type, the way of the error and the global error):
    // false when the global error lacks a needed value (the function then read up to there).
    bool ReadRows(RatingCurve& function);
    void EmptyTable();

    Table* m_table = nullptr;
    QButtonGroup* m_type = nullptr;
    QButtonGroup* m_define = nullptr;
    QString m_titles[2];
    DistributionTypeConfirm* m_distribution = nullptr;
    double m_globalFirst = RatingCurve::kUnset;
    double m_globalSecond = RatingCurve::kUnset;
    double m_globalStage = RatingCurve::kUnset;
};
