#pragma once
// The plan x year table that the stage-damage and the expected-annual-damage windows share: one
// row for every plan (the plan list's "NAME SORT" order, so the without-project plan comes first)
// with every analysis year (the year list's "NAME" order), the walk over every damage reach that
// decides a row's done mark, and the selection rule of the table with its check-box columns.

#include "Commands.h"

#include "DamageReach.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <set>
#include <string>
#include <vector>

class Study;
class Table;
namespace kit {
class Window;
}

// One pair of plan and analysis year, in table order.
struct PlanYearPair {
    int planId = -1;
    std::string planName;
    std::string planDescription;
    int yearId = -1;
    // The year's value; a row whose value is not positive stays empty.
    int year = 0;
};

// Every plan with every analysis year of the study, in table order. The plan list keeps its
// "NAME SORT" order and its position; the year list keeps its "NAME" order.
std::vector<PlanYearPair> readPlanYearPairs(Study& study);

// Empties the table (and its selection) and gives it one row per pair of the open study: the
// pairs, in table order (none without a study).
std::vector<PlanYearPair> refillPlanYearRows(Table& table);

// Every damage reach of every stream, whatever stream filter another window set on the reach list
// (cleared for the walk, then given back).
std::vector<DamageReach> readEveryReach(Study& study);

// The walk of a done mark: a row is done when every reach is (also when there is no reach). The
// check reads the reach's stored result and answers whether it counts as done, writing its date
// (and whatever else the window keeps) on every read. The walk stops at the first reach that is
// not done.
bool everyReachDone(const std::vector<DamageReach>& reaches, const std::function<bool(const DamageReach&)>& isDone);

// Keeps one column of a table as wide as the cell view leaves it beside the other columns (at
// least 100), now and whenever the view changes its size.
class RemainingWidthColumn : public QObject {
    Q_OBJECT
public:
    RemainingWidthColumn(Table& table, int column);
    void Apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<Table> m_table;
    int m_column;
};

// Check-cell texts.
inline const char* checkText(bool on) { return on ? "True" : "False"; }
bool isCheckOn(const Table& table, int row, int column);

// The selection rule of a computation table. On every change of the selection, every row that has
// a selected cell in a column that is not a check column gets its cells selected (the check
// columns too when joinCheckColumns is set), and the window's "ComputeCmd" is enabled exactly when
// such a row exists. A check cell chosen alone selects nothing more.
class RowSelectionRule : public QObject {
    Q_OBJECT
public:
    RowSelectionRule(Table& table, kit::Window& window, std::set<int> checkColumns, bool joinCheckColumns);

    // Applies the rule now.
    void Apply();
    // Every cell.
    void SelectAll();
    // The rows whose column-0 cell is selected, in table order.
    std::vector<int> SelectedRows() const;
    bool AnySelected() const;
    void UnselectRow(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<Table> m_table;
    QPointer<kit::Window> m_window;
    std::set<int> m_checkColumns;
    bool m_joinCheckColumns;
    bool m_applying = false;
};

// A computation window's table, bound by its tag: column 0 shows the done marks, the check
// columns take the check-box editor of the plan x year tables, the selection rule applies, the
// description column takes the room the others leave; the window gets "CloseCmd", "SelectAllCmd"
// and "ComputeCmd" (disabled until rows are selected), and its other commands.
struct ComputationTable {
    Table* table = nullptr;
    RowSelectionRule* selection = nullptr;
    RemainingWidthColumn* description = nullptr;
};
ComputationTable bindComputationTable(kit::Window& window, const QString& tag, const std::set<int>& checkColumns,
                                      bool joinCheckColumns, int descriptionColumn, std::function<int()> compute,
                                      std::vector<kit::CommandRow> otherCommands = {});
