#pragma once
// The structure inventory editor: every structure of the study with its location, category,
// occupancy type, module, values, elevations and optional data, in two views. The page "Form"
// (StructureInventoryForm) shows one structure at a time with a name list, a record navigator and
// the store, cancel, insert and delete commands; the page "Table" (StructureInventoryGrid) shows
// every structure that passes the filters as a row of a grid edited in place and stored row by
// row. The editor owns both pages, the notebook that switches them, the commands (run on the page
// shown), the filters and the sort order they share, and the companions both pages use.
//
// A structure may have a damage function of its own (occupancy type "Direct"): a direct-dollar
// occupancy type that lives exactly as long as the structure uses it. Every store of a structure
// goes through storeStructure (StructureStore.h), which keeps one order: the out-of-date marks of
// what the structure counted in and counts in, the new function, the structure, the new function
// deleted again when the structure cannot be written, and last the function the structure used
// before.
//
// The editor's costs do not grow with the inventory where the user types: a keystroke reads
// nothing from the study and refreshes the indicators from the structure and function in memory;
// the marked rows of the grid are kept as a set.

#include "StructureFilterDlg.h"
#include "WindowBases.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <set>

class DamageFunction;
class DepthDirectPercentFunctionDialog;
class DescriptionCombobox;
class ErrorDistribution;
class FirstFloorConfirm;
struct GridLookups;
class QMenu;
class QTabWidget;
class RecordNavigator;
class Structure;
class StructOptionalConfirm;
struct StoredStructure;
class StructStagesConfirm;
class StructureInventoryForm;
class StructureInventoryGrid;
class StructureNameDlg;
class StructureNameList;
class Table;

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

    // The two pages.
    StructureInventoryForm& Form() const { return *m_form; }
    StructureInventoryGrid& Grid() const { return *m_grid; }

    // ---- The form (StructureInventoryForm) ------------------------------------------------------
    void ClearForm(bool full);
    int GetForm();
    void SetNewMode(int flag);
    int IsNewMode() const;
    void LoadNameList();
    QStringList OccupancyTypesOf(const QString& category) const;
    // The structure list's filters from the editor's (none: every structure); the name list and
    // the grid both load through them.
    void ApplyFilters();

    // A store that failed is told with its cause: the structure was not stored, nothing of it was
    // written; when marks of it reached the study, the stage-damage functions and results it
    // counts in are out of date and to be computed again. A failed out-of-date mark that left no
    // other is told as such. Nothing for a store that succeeded.
    void TellStructureNotStored(const Structure& structure, const StoredStructure& stored);
    // The delete of the form and of the grid: the structure of the name deleted with what it counts
    // in marked first (deleteStructure), the lists' positions kept. A delete that failed is told
    // with its cause: the study keeps the structure; when its marks reached the study, the
    // stage-damage functions and results it counts in are out of date and to be computed again,
    // else nothing was changed. True when the structure was deleted.
    bool DeleteStructureNamed(const std::string& name);

    // ---- The grid (StructureInventoryGrid) -------------------------------------------------------
    // False when the editor went while the table loaded (its caller returns at once).
    bool LoadTable();
    void FillRow(int row, Structure& structure, const GridLookups& lookups);
    int SaveRow(int row);
    int SaveModifiedRows();
    int RevertModifiedRows();
    bool IsRowMarked(int row) const;
    const std::set<int>& MarkedRows() const;
    QString RowName(int row) const;

    // ---- What the tests and the gallery reach -----------------------------------------------------
    Table* GetTable() const;
    QTabWidget* GetNotebook() const { return m_notebook; }
    bool TableShown() const;
    RecordNavigator* GetNavigator() const;
    StructureNameList* GetNameList() const;
    DescriptionCombobox* GetCategoryList() const;
    DescriptionCombobox* GetOccupancyTypeList() const;
    DescriptionCombobox* GetStreamList() const;
    DescriptionCombobox* GetModuleList() const;
    Structure& CurrentStructure() const;
    // The current damage function (none before the first one is made).
    DamageFunction* CurrentFunction() const;
    const std::shared_ptr<DamageFunction>& CurrentFunctionHandle() const;
    int GetSortIndex() const { return m_sortIndex; }
    const StructureFilters& GetFilters() const { return m_filters; }
    void SetFilters(const StructureFilters& filters) { m_filters = filters; }
    QMenu* GetDirectMenu() const;
    StructOptionalConfirm* GetOptionalConfirm() const;
    StructStagesConfirm* GetStagesConfirm() const;
    StructureFilterDlg* GetFilterWindow() const { return m_filter; }
    StructureNameDlg* GetNameWindow() const;
    DepthDirectPercentFunctionDialog* GetTableEditor() const { return m_tableEditor; }
    FirstFloorConfirm* GetFirstFloorConfirm() const { return m_firstFloorConfirm; }

    // ---- The commands (each answers 1) ------------------------------------------------------------
    // "Add", "CancelCmd", "editInsertRecord" and "editDeleteRecord" act on the page shown.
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
    friend class StructureInventoryForm;
    friend class StructureInventoryGrid;

    // Asks "ChangesLost" when modified: true to go on.
    bool ChangesMayBeLost();
    void ReleaseLock();
    // The form's navigation commands: enabled on the form, disabled while the grid is loaded.
    void SetFormNavigation(bool enabled);
    // The page shown by the editor's own commands; a click on a page's tab runs its command.
    void ShowPage(QWidget* page);
    void PageClicked(int index);
    // Runs the table editor on the component of the function; true when the user saved.
    bool RunTableEditor(const std::shared_ptr<DamageFunction>& function, int component, const QString& name);
    // Runs the first-floor error confirm on the distribution; true on OK (the distribution then
    // holds the user's entry).
    bool RunFirstFloorConfirm(const QString& structureName, ErrorDistribution& distribution);

    std::unique_ptr<StructureInventoryForm> m_form;
    std::unique_ptr<StructureInventoryGrid> m_grid;
    StructureFilterDlg* m_filter = nullptr;
    DepthDirectPercentFunctionDialog* m_tableEditor = nullptr;
    FirstFloorConfirm* m_firstFloorConfirm = nullptr;
    // While the table editor runs: whether its save came (it marks the editor modified, which
    // marks no grid row then).
    bool m_tableEditorRuns = false;
    bool m_tableSaved = false;
    QTabWidget* m_notebook = nullptr;
    QWidget* m_formPage = nullptr;
    QWidget* m_tablePage = nullptr;
    int m_sortIndex = 0;
    StructureFilters m_filters;
    bool m_counted = false;
    bool m_switchingPage = false;
};
