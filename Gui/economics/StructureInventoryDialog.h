#pragma once
// The structure inventory editor: every structure of the study with its location, category,
// occupancy type, module, values, elevations and optional data, in two views. The page "Form"
// shows one structure at a time with a name list, a record navigator and the store, cancel,
// insert and delete commands; the page "Table" shows every structure that passes the filters as a
// row of a grid edited in place and stored row by row. A structure may have a damage function of
// its own (occupancy type "Direct"): a direct-dollar occupancy type that lives exactly as long as
// the structure uses it.
//
// Stores keep one order: every check first; then a new direct function is written as a record of
// its own; then the structure; then the function the structure used before is deleted. When the
// structure cannot be written, what the store wrote is deleted again and the old function kept.
//
// The editor's costs do not grow with the inventory where the user types: a keystroke reads
// nothing from the study and refreshes the indicators from the structure and function in memory;
// the marked rows of the grid are kept as a set.

#include "StructureFilterDlg.h"
#include "WindowBases.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <set>
#include <vector>

class DamageFunction;
class DepthDirectPercentFunctionDialog;
class DescriptionCombobox;
class FirstFloorConfirm;
struct GridLookups;
class QAbstractButton;
class QGroupBox;
class QLabel;
class QMenu;
class QStringListModel;
class QTabWidget;
class RecordNavigator;
class Structure;
class StructOptionalConfirm;
class StructStagesConfirm;
class StructureNameDlg;
class StructureNameList;
class Table;
class TextItem;
class ErrorDistribution;
class UncertainPairedData;

class StructureInventoryDialog : public Dialog {
    Q_OBJECT
public:
    // The grid's columns.
    enum Column : int {
        kStation = 0, kStructureValue, kContentValue, kOtherValue, kFirstFloor, kZeroDamage, kGround, kFoundation,
        kCategory, kOccupancyType, kModule, kStream, kBank, kCalculatedReach, kStreet, kCity, kState, kZip,
        kNorthing, kEasting, kZone, kCount, kYear, kUserReach, kSpare, kNotes, kPicture, kColumnCount
    };
    // The sort orders of the name list and the grid (the tags of STRUCT.dbf).
    static constexpr int kSortOrderCount = 8;

    StructureInventoryDialog();
    ~StructureInventoryDialog() override;

    void LoadInit(QWidget* form) override;
    // Counts into the editing lock; fills the category, stream and module lists; then an empty
    // form in add mode, or the grid in update mode, by the page shown.
    void Open() override;
    // The close box: "ChangesLost" when modified (the window stays unless OK); the category and
    // stream shown are remembered for the other editors; the editing lock is released.
    int HookClose() override;
    // A close by the program also releases the editing lock.
    void Close() override;
    // Form: "Add" and "CancelCmd" follow the flag and the indicators show the data. Table: the
    // selected row is marked when the flag is set.
    void SetModified(int flag) override;

    // ---- The form -------------------------------------------------------------------------------
    // The name list's selection cleared; with full also the other items emptied. A new current
    // structure and function (a new direct function while "Direct" is chosen); not modified.
    void ClearForm(bool full);
    // Reads the form into the current structure: 0, or non-zero after the notice of what is
    // refused (nothing is stored then).
    int GetForm();
    // Add mode (1) or update mode (0): the label of "Add" and the states of the commands.
    void SetNewMode(int flag);
    int IsNewMode() const { return m_newMode; }
    // The structure list's filters from the editor's (none: every structure).
    void ApplyFilters();
    // The name list filled in the sort order from the filtered inventory; the navigator's count.
    void LoadNameList();
    // The occupancy types offered for a category: "Direct", then its types in id order.
    QStringList OccupancyTypesOf(const QString& category) const;

    // ---- The grid -------------------------------------------------------------------------------
    // Every structure that passes the filters, in the sort order, under a progress window whose
    // Cancel empties the grid.
    void LoadTable();
    void FillRow(int row, Structure& structure, const GridLookups& lookups);
    // Stores one marked row: 0 when stored or not marked, 2 for a row outside the grid or without
    // a name, 7 when the user keeps a direct function, else the failing step's status.
    int SaveRow(int row);
    // Stores every marked row; when all are stored the window is no longer modified.
    int SaveModifiedRows();
    // Reads every marked row again from the study.
    int RevertModifiedRows();
    bool IsRowMarked(int row) const { return m_markedRows.count(row) != 0; }
    const std::set<int>& MarkedRows() const { return m_markedRows; }
    // The name of the row's structure (its header without " *").
    QString RowName(int row) const;

    // ---- What the tests and the gallery reach -----------------------------------------------------
    Table* GetTable() const { return m_grid; }
    QTabWidget* GetNotebook() const { return m_notebook; }
    bool TableShown() const;
    RecordNavigator* GetNavigator() const { return m_navigator; }
    StructureNameList* GetNameList() const { return m_names; }
    DescriptionCombobox* GetCategoryList() const { return m_category; }
    DescriptionCombobox* GetOccupancyTypeList() const { return m_occupancy; }
    DescriptionCombobox* GetStreamList() const { return m_stream; }
    DescriptionCombobox* GetModuleList() const { return m_module; }
    Structure& CurrentStructure() const { return *m_structure; }
    // The current damage function (none before the first one is made).
    DamageFunction* CurrentFunction() const { return m_function.get(); }
    const std::shared_ptr<DamageFunction>& CurrentFunctionHandle() const { return m_function; }
    int GetSortIndex() const { return m_sortIndex; }
    const StructureFilters& GetFilters() const { return m_filters; }
    void SetFilters(const StructureFilters& filters) { m_filters = filters; }
    QMenu* GetDirectMenu() const { return m_directMenu; }
    StructOptionalConfirm* GetOptionalConfirm() const { return m_optional; }
    StructStagesConfirm* GetStagesConfirm() const { return m_stages; }
    StructureFilterDlg* GetFilterWindow() const { return m_filter; }
    StructureNameDlg* GetNameWindow() const { return m_nameWindow; }
    DepthDirectPercentFunctionDialog* GetTableEditor() const { return m_tableEditor; }
    FirstFloorConfirm* GetFirstFloorConfirm() const { return m_firstFloorConfirm; }

    // ---- The commands (each answers 1) ------------------------------------------------------------
    int Add();
    int Cancel();
    int CloseCommand();
    // "editFirst" (0), "editLast" (1), "editNext" (2), "editPrevious" (3).
    int Navigate(int move);
    int Insert();
    int Delete();
    int ViewAll();
    int ShowForm();
    int ShowTable();
    int Filter();
    int Sort(int index);
    int OptionalInfo();
    int OptionalCheck();
    int StructureStages();
    int StructureStagesCheck();
    // Components 0 structure, 1 content, 2 other.
    int DepthDollarButton(int component);
    int DepthDollarCheck(int component);
    int EditFirstFloorError();
    int EditDirectTable(int component);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- Form ----
    void NameHandler(int kind);
    // Shows the structure of the name list's entry (a choice): "ChangesLost" first when modified.
    void ChooseEntry(int index);
    void ListChanged(DescriptionCombobox& box);
    void FillOccupancyTypes();
    void ShowStructure();
    void ShowIndicators();
    void ShowDirectError();
    // Asks "ChangesLost" when modified: true to go on.
    bool ChangesMayBeLost();
    int StoreNew();
    int StoreShown();
    // A new direct function of the category, under a generated name (none when no study is open).
    std::shared_ptr<DamageFunction> NewDirectFunction(const QString& category) const;
    void ReleaseLock();
    void SetFormNavigation(bool enabled);
    // The page shown by the editor's own commands; a click on a page's tab runs its command.
    void ShowPage(QWidget* page);
    void PageClicked(int index);

    // ---- Grid ----
    void PrepareGrid();
    void MarkRow(int row);
    void UnmarkRow(int row);
    int SelectedRow() const;
    void RowLeft();
    void ChoiceChanged(int row, int column, const QString& before);
    int CopyRow();
    int DeleteRow();
    // The structure of the row's name read from the study: 0, or the status after its notice.
    int ReadRowStructure(int row, Structure& structure);
    bool ShowDirectMenu(const QPoint& at);

    // ---- The structure's own function ----
    // The direct function of the grid row's structure, read: 0, or the status after its notice.
    int ReadRowFunction(Structure& structure, DamageFunction& function);
    // The structure of the selected row and its direct function, read: 0, or the status (after
    // its notice).
    int ReadSelectedFunction(Structure& structure, DamageFunction& function);
    // Rewrites the direct function's record (the notice of a failure).
    void StoreRowFunction(DamageFunction& function);
    // Runs the table editor on the component of the function; true when the user saved.
    bool RunTableEditor(const std::shared_ptr<DamageFunction>& function, int component, const QString& name);
    // Runs the first-floor error confirm on the distribution; true on OK (the distribution then
    // holds the user's entry).
    bool RunFirstFloorConfirm(const QString& structureName, ErrorDistribution& distribution);

    RecordNavigator* m_navigator = nullptr;
    DescriptionCombobox* m_category = nullptr;
    DescriptionCombobox* m_stream = nullptr;
    DescriptionCombobox* m_occupancy = nullptr;
    DescriptionCombobox* m_module = nullptr;
    int m_selectedRow = -1;
    StructOptionalConfirm* m_optional = nullptr;
    StructStagesConfirm* m_stages = nullptr;
    StructureFilterDlg* m_filter = nullptr;
    StructureNameDlg* m_nameWindow = nullptr;
    DepthDirectPercentFunctionDialog* m_tableEditor = nullptr;
    FirstFloorConfirm* m_firstFloorConfirm = nullptr;
    // While the table editor runs: whether its save came (it marks the editor modified, which
    // marks no grid row then).
    bool m_tableEditorRuns = false;
    bool m_tableSaved = false;
    QTabWidget* m_notebook = nullptr;
    QWidget* m_formPage = nullptr;
    QWidget* m_tablePage = nullptr;
    Table* m_grid = nullptr;
    // The category table: each category's name with the occupancy type names offered for it.
    std::map<QString, QStringList> m_categoryTypes;
    std::set<int> m_markedRows;
    StructureNameList* m_names = nullptr;
    TextItem* m_station = nullptr;
    QAbstractButton* m_left = nullptr;
    QAbstractButton* m_right = nullptr;
    TextItem* m_values[3] = {nullptr, nullptr, nullptr};
    QLabel* m_valueLabels[3] = {nullptr, nullptr, nullptr};
    QGroupBox* m_defineUncertainty = nullptr;
    TextItem* m_firstFloorError = nullptr;
    QLabel* m_firstFloorErrorLabel = nullptr;
    QAbstractButton* m_stagesCheck = nullptr;
    QAbstractButton* m_optionalCheck = nullptr;
    QAbstractButton* m_depthDollarChecks[3] = {nullptr, nullptr, nullptr};
    std::unique_ptr<Structure> m_structure;
    std::shared_ptr<DamageFunction> m_function;
    int m_sortIndex = 0;
    StructureFilters m_filters;
    int m_newMode = 1;
    QMenu* m_directMenu = nullptr;
    // While the window fills its own items, their handlers do not take the changes as the user's.
    bool m_filling = false;
    bool m_counted = false;
    bool m_loadingTable = false;
    bool m_rowLeavePending = false;
    bool m_switchingPage = false;
};
