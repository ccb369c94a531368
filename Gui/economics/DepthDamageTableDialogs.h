#pragma once
// The editors of one depth-damage table (an UncertainPairedData inside a damage function) as a
// grid of 100 rows: depth, damage, and up to two error columns that follow the table's error type
// ("None", "Normal", "LogNormal", "Triangular", "Uniform"). The opener binds the table and itself;
// the editor writes into the table only when the user saves, then closes and marks its opener
// modified. Storing the function in the study is the opener's business.
//
// The table is held through a guarded reference: when its owner releases the damage function
// while the editor is still open, the editor's save answers "Data_Not_Storable" and writes
// nothing.
//
//   DepthPercentFunctionDialog: a depth-percent table of an occupancy type, beside its editor
//     (modeless); its plot and report refuse a grid with missing values.
//   DepthDirectPercentFunctionDialog: a depth-dollar table of a structure's own damage function,
//     run modally: its opening returns when it has closed.

#include "WindowBases.h"

#include <memory>

class DamageFunctionBase;
class QButtonGroup;
class QLabel;
class Table;
class UncertainPairedData;

// A guarded reference to the component table of a damage function, valid while the function
// lives (none for an index outside 0-4).
std::weak_ptr<UncertainPairedData> componentTableOf(const std::shared_ptr<DamageFunctionBase>& function, int component);

class DepthDamageTableDialog : public Dialog {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // "DepthPercent_Cant_Open" (and no opening) without a bound table; otherwise the grid shows the
    // table, the modified state is cleared and the window opens.
    void Open() override;
    // The close box: "ChangesLost" when modified (the window stays unless OK); the table unbound.
    int HookClose() override;
    // "CancelCmd" always enabled, "SaveCmd" while modified.
    void SetModified(int flag) override;

    // The opener's side: the table to edit and the window marked modified on save.
    void SetTable(std::weak_ptr<UncertainPairedData> table, kit::Window* opener);
    bool IsBound() const { return m_bound; }
    // Whether the bound table still lives (its owner has not released it).
    bool TableAlive() const { return m_bound && !m_table.expired(); }
    // The "Name" label: handed to the plot and the report as the function's name.
    void SetFunctionName(const QString& name);
    QString GetFunctionName() const;

    Table* GetTable() const { return m_grid; }
    // The type chosen in "Type": 0 "None" ... 4 "Uniform".
    int ChosenType() const;
    void ChooseType(int type);

    // Reads the grid into the table: the rows from the top whose depth reads as a number, the
    // chosen type, the visible error columns (an empty or unreadable cell -901, with the beep).
    void ReadGrid(UncertainPairedData& table);

    // ---- The commands (each answers 1) ------------------------------------------------------
    int Save();
    int CloseCommand();
    int TypeChosen();
    int InsertRow();
    int DeleteRow();
    int ShowCurves(bool report);
    int DepthPercentCheck();
    int DepthPercent();

protected:
    // What each editor does its own way.
    virtual QString GridTag() const = 0;
    virtual QString CurvesTag(bool report) const = 0;
    virtual bool RefusesMissingValues() const = 0;
    virtual QString CellText(double value, bool logDeviation) const = 0;
    virtual void TriangularTitles(QString& low, QString& high) const = 0;
    virtual QString DamageTitle(const QString& loaded) const { return loaded; }
    virtual kit::CommandTable MoreCommands() { return {}; }

private:
    void SetErrorColumns(int type);
    void ShowTable(const UncertainPairedData& table);
    void EmptyGrid();
    void Unbind();
    // The grid's table for a plot or report: false (nothing to show) when it cannot be built.
    bool BuildScratch(UncertainPairedData& scratch);

    QLabel* m_name = nullptr;
    QButtonGroup* m_type = nullptr;
    Table* m_grid = nullptr;
    QString m_depthTitle;
    QString m_damageTitle;
    kit::ConfirmWindow* m_confirm = nullptr;
    kit::Window* m_opener = nullptr;
    std::weak_ptr<UncertainPairedData> m_table;
    bool m_bound = false;
};

class DepthPercentFunctionDialog : public DepthDamageTableDialog {
    Q_OBJECT
protected:
    QString GridTag() const override { return "DepthPercentTable"; }
    QString CurvesTag(bool report) const override { return report ? "DepthPercentReport" : "DepthPercentPlot"; }
    bool RefusesMissingValues() const override { return true; }
    QString CellText(double value, bool logDeviation) const override;
    void TriangularTitles(QString& low, QString& high) const override;
};

class DepthDirectPercentFunctionDialog : public DepthDamageTableDialog {
    Q_OBJECT
public:
    // The editor's opening, then its run until it closes (by its commands, its close box or the
    // program).
    void Open() override;

protected:
    QString GridTag() const override { return "DepthDirectDollarTable"; }
    QString CurvesTag(bool report) const override { return report ? "DepthDirectDollarReport" : "DepthDirectDollarPlot"; }
    bool RefusesMissingValues() const override { return false; }
    QString CellText(double value, bool logDeviation) const override;
    void TriangularTitles(QString& low, QString& high) const override;
    QString DamageTitle(const QString& loaded) const override;
    kit::CommandTable MoreCommands() override;
};
