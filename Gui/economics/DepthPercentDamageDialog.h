#pragma once
// The occupancy type editor: for the damage category chosen, its occupancy types (OccType.dbf,
// direct-dollar functions left out) in name order, each with its description, the content and
// other value as percent of the structure value, the depth-percent damage tables of structure,
// content and other value (edited beside the window in DepthPercentFunctionDialog) and the error
// distributions of the first-floor stage and of the values (edited in FirstFloorConfirm).
//
// The companions edit the current occupancy type in memory; only "Add" (labelled "Update" for a
// stored type) writes it into the study. A name is stored only when no other occupancy type of
// the study has it, whatever its category and case. The table editor holds its table through a
// guarded reference: when this window lets the occupancy type go (another type chosen, a new one
// started, cancelled, deleted, closed), the editor can no longer store into it.

#include "WindowBases.h"

#include "DamageFunction.h"

#include <memory>
#include <string>

class ComboboxBase;
class ComboboxPopdown;
class DamageFunctionList;
class DepthPercentFunctionDialog;
class DescriptionCombobox;
class FirstFloorConfirm;
class RecordNavigator;
struct StoreOutcome;
class TextItem;

class DepthPercentDamageDialog : public Dialog {
    Q_OBJECT
public:
    ~DepthPercentDamageDialog() override;

    void LoadInit(QWidget* form) override;
    // Fills the categories and selects the remembered one, showing its first occupancy type (a
    // new one when it has none); with no category chosen the form is empty and disabled.
    void Open() override;
    // The close box: "ChangesLost" when modified (the window stays unless OK); the category
    // remembered, the occupancy type let go.
    int HookClose() override;
    // Sets "Add" and "CancelCmd" by the flag and shows the state of the data in the indicators.
    void SetModified(int flag) override;

    // Add mode (1) holds a new occupancy type, update mode (0) a stored one.
    void SetAddMode(int flag);
    int IsAddMode() const { return m_addMode; }

    // The occupancy type shown, none before the first load.
    const DamageFunction* GetOccupancyType() const { return m_type.get(); }
    DescriptionCombobox* GetCategories() const { return m_categories; }
    ComboboxPopdown* GetNameList() const { return m_names; }
    RecordNavigator* GetNavigator() const { return m_navigator; }
    DepthPercentFunctionDialog* GetTableEditor() const { return m_tableEditor; }
    FirstFloorConfirm* GetErrorConfirm() const { return m_confirm; }

    // ---- The commands (each answers 1) ------------------------------------------------------
    int CloseCommand();
    int Navigate(int step);  // 0 first, 1 previous, 2 next, 3 last
    int Insert();
    int Delete();
    int Add();
    int Cancel();
    int EditTable(int component);
    int EditError(int index);
    int ShowTableToggle(int component);
    int ShowErrorCheck(int index);

private:
    DamageFunctionList* Types() const;
    // Fills the name list with the category's occupancy types; the number listed.
    int FillNameList(const QString& category);
    // The user chose a category or an occupancy type.
    void CategoryChosen();
    void NameChosen();
    // Lists the chosen category's types and shows the first (a new one when there is none).
    void LoadCategory();
    // Reads the type of the name list's entry into a new current one and shows it (update mode).
    void ShowEntry(int index);
    void ShowOccupancyType();
    void ClearForm(int flag);
    // Takes the form into the current occupancy type: false (nothing taken) when refused.
    bool StoreForm();
    // An Update that failed is told with its cause: the occupancy type was not stored, nothing of
    // it was written; when marks of it reached the study, the stage-damage functions and results
    // it counts in are out of date and to be computed again. Nothing for a store that succeeded.
    void TellOccupancyTypeNotStored(const StoreOutcome& stored);
    // The current occupancy type let go and a new empty one made.
    void NewOccupancyType();
    void EnableCategoryItems(bool enabled);
    bool CategoryChosenNow() const;
    bool ChangesMayBeLost();
    void RememberCategory();
    // The name list's entry of the record, -1 none.
    int EntryOfRecord(int recordNo) const;
    // Whether the distribution shows as uncertain: a triangular one with both bounds set and not
    // 0, another one (not "None") whose standard deviation is set and not 0.
    static bool ShowsError(const ErrorDistribution* distribution);

    DescriptionCombobox* m_categories = nullptr;
    QWidget* m_container = nullptr;
    ComboboxPopdown* m_names = nullptr;
    TextItem* m_description = nullptr;
    TextItem* m_contentRatio = nullptr;
    TextItem* m_otherRatio = nullptr;
    RecordNavigator* m_navigator = nullptr;
    int m_addMode = 0;
    std::shared_ptr<DamageFunction> m_type;
    int m_shownRecord = -1;
    int m_previousCategory = -1;
    bool m_quiet = false;
    DepthPercentFunctionDialog* m_tableEditor = nullptr;
    FirstFloorConfirm* m_confirm = nullptr;
};
