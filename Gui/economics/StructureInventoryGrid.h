#pragma once
// The page "Table" of the structure inventory editor: the grid "StructureTable" with one row per
// structure that passes the filters, edited in place. A row the user changes is marked (" *" in
// its header) until it is stored or read again; rows are stored one by one, when the user leaves
// them, stores, or changes a row's category or occupancy type. A row can be copied into a new
// structure and a row's structure deleted; the right-click menu of a "Direct" occupancy type cell
// edits the structure's own function in the study at once. The editor runs its commands here
// while the page is shown.

#include <QString>

#include <set>

class DamageFunction;
class QEvent;
class QMenu;
class QObject;
class QPoint;
class QWidget;
class Structure;
class StructureInventoryDialog;
class StructureNameDlg;
class Table;
struct GridLookups;

class StructureInventoryGrid {
public:
    explicit StructureInventoryGrid(StructureInventoryDialog& editor);
    ~StructureInventoryGrid();
    StructureInventoryGrid(const StructureInventoryGrid&) = delete;
    StructureInventoryGrid& operator=(const StructureInventoryGrid&) = delete;

    // The grid found in the editor, its columns' editors and the row-leave handler (once).
    void Prepare();
    // The right-click menu of the "Direct" cells, of the editor's four direct-function commands.
    void CreateDirectMenu();
    // A right press on the grid's cells: true when the event is the menu's (consumed then holds
    // what the editor's event filter answers).
    bool DirectMenuPress(QObject* watched, QEvent* event, bool& consumed);

    // "Add" and "CancelCmd" on the grid: the cell edit finished, every marked row stored or read
    // again (each answers 1).
    int Store();
    int Revert();
    // Every structure that passes the filters, in the sort order, under a progress window whose
    // Cancel empties the grid (and so does closing it while the table loads); a load stopped so
    // is told on the page ("TableCanceled") until a load ends. False when the editor went in the
    // events let through meanwhile: its caller then touches nothing of it.
    [[nodiscard]] bool LoadTable();
    // Whether the grid holds the rows of a load that ran to its end (not stopped, none yet).
    bool IsLoaded() const { return m_loaded; }
    void FillRow(int row, Structure& structure, const GridLookups& lookups);
    // Stores one marked row: 0 when stored or not marked, 2 for a row outside the grid or without
    // a name, 7 when the user keeps a direct function, else the failing step's status.
    int SaveRow(int row);
    // Stores every marked row; when all are stored the editor is no longer modified.
    int SaveModifiedRows();
    // Reads every marked row again from the study.
    int RevertModifiedRows();
    // Copies the selected row (or the last one) into a new structure of the name the user gives.
    int CopyRow();
    // Deletes the selected row's structure, with its own function.
    int DeleteRow();
    // The grid's direct-function commands on the selected row's structure.
    int EditFirstFloorError();
    int EditDirectTable(int component);

    void MarkRow(int row);
    void ClearMarks() { m_markedRows.clear(); }
    // The row of the current cell (or of the edit); -1 for none.
    int SelectedRow() const;
    // The grid's selection is forgotten (a row left then stores nothing until one is chosen).
    void ForgetSelectedRow() { m_selectedRow = -1; }
    bool IsRowMarked(int row) const { return m_markedRows.count(row) != 0; }
    const std::set<int>& MarkedRows() const { return m_markedRows; }
    // The name of the row's structure (its header without " *").
    QString RowName(int row) const;
    Table* GetTable() const { return m_grid; }
    QMenu* GetDirectMenu() const { return m_directMenu; }
    StructureNameDlg* GetNameWindow() const { return m_nameWindow; }

private:
    void UnmarkRow(int row);
    void RowLeft();
    void ChoiceChanged(int row, int column, const QString& before);
    // The structure of the row's name read from the study: 0, or the status after its notice.
    int ReadRowStructure(int row, Structure& structure);
    bool ShowDirectMenu(const QPoint& at);
    // The direct function of the grid row's structure, read: 0, or the status after its notice.
    int ReadRowFunction(Structure& structure, DamageFunction& function);
    // The structure of the selected row and its direct function, read: 0, or the status (after
    // its notice).
    int ReadSelectedFunction(Structure& structure, DamageFunction& function);
    // Rewrites the direct function's record (the notice of a failure).
    void StoreRowFunction(DamageFunction& function);

    StructureInventoryDialog& m_editor;
    Table* m_grid = nullptr;
    QMenu* m_directMenu = nullptr;
    StructureNameDlg* m_nameWindow = nullptr;
    std::set<int> m_markedRows;
    int m_selectedRow = -1;
    QWidget* m_canceledNote = nullptr;  // "TableCanceled" on the page
    bool m_loadingTable = false;
    bool m_loaded = false;
    bool m_rowLeavePending = false;
};
