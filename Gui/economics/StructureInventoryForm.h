#pragma once
// The page "Form" of the structure inventory editor: one structure at a time, chosen in the name
// list or with the record navigator, with its category, occupancy type, stream and module lists,
// its station, bank and values, the first-floor error and depth-dollar tables of a structure's own
// function, and the indicators of what the stages and optional-data companions hold. The page
// keeps the current structure and damage function and stores them in add mode (a new structure)
// or update mode (the structure shown). The editor runs its commands here while the page is shown.

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

class DamageFunction;
class DescriptionCombobox;
class QAbstractButton;
class QGroupBox;
class QLabel;
class RecordNavigator;
class Structure;
class StructOptionalConfirm;
class StructStagesConfirm;
class StructureInventoryDialog;
class StructureNameList;
class Study;
class TextItem;

class StructureInventoryForm {
public:
    explicit StructureInventoryForm(StructureInventoryDialog& editor);
    ~StructureInventoryForm();
    StructureInventoryForm(const StructureInventoryForm&) = delete;
    StructureInventoryForm& operator=(const StructureInventoryForm&) = delete;

    // Finds the page's items in the editor and gives them their handlers.
    void Bind();
    // A new current structure, no current function, add mode, the name list to be filled.
    void Reset();
    // The value and first-floor error labels in the units of the open study; the category (with
    // the category table), stream and module lists from the study, nothing chosen.
    void FillLists(Study* study);
    // The current structure and function released, the category and stream shown remembered for
    // the other editors.
    void Release();

    // The name list's selection cleared; with full also the other items emptied. A new current
    // structure and function (a new direct function while "Direct" is chosen); not modified.
    void ClearForm(bool full);
    // Reads the form into the current structure: 0, or non-zero after the notice of what is
    // refused (nothing is stored then).
    int GetForm();
    // Add mode (1) or update mode (0): the label of "Add" and the states of the commands.
    void SetNewMode(int flag);
    int IsNewMode() const { return m_newMode; }
    // The name list filled in the sort order from the filtered inventory; the navigator's count.
    void LoadNameList();
    // The occupancy types offered for a category: "Direct", then its types in id order.
    QStringList OccupancyTypesOf(const QString& category) const;
    // The editor's modified state changed while the page is shown: the indicators show the data.
    void ModifiedChanged(int flag);
    // Marks the name list to be filled again at its next use.
    void NamesStale();

    // ---- The commands on the form ----------------------------------------------------------------
    int Store();
    int Cancel();
    int Navigate(int move);
    int Insert();
    int Delete();
    int OptionalInfo();
    int OptionalCheck();
    int StructureStages();
    int StructureStagesCheck();
    int DepthDollarButton(int component);
    int DepthDollarCheck(int component);

    // ---- The items and the data ----------------------------------------------------------------------
    RecordNavigator* GetNavigator() const { return m_navigator; }
    StructureNameList* GetNameList() const { return m_names; }
    DescriptionCombobox* GetCategoryList() const { return m_category; }
    DescriptionCombobox* GetOccupancyTypeList() const { return m_occupancy; }
    DescriptionCombobox* GetStreamList() const { return m_stream; }
    DescriptionCombobox* GetModuleList() const { return m_module; }
    Structure& CurrentStructure() const { return *m_structure; }
    DamageFunction* CurrentFunction() const { return m_function.get(); }
    const std::shared_ptr<DamageFunction>& CurrentFunctionHandle() const { return m_function; }
    StructOptionalConfirm* GetOptionalConfirm() const { return m_optional; }
    StructStagesConfirm* GetStagesConfirm() const { return m_stages; }

private:
    void NameHandler(int kind);
    // Shows the structure of the name list's entry (a choice): "ChangesLost" first when modified.
    void ChooseEntry(int index);
    void ListChanged(DescriptionCombobox& box);
    void FillOccupancyTypes();
    void ShowStructure();
    void ShowDirectError();
    int StoreNew();
    int StoreShown();
    // A new direct function of the category, under a generated name (none when no study is open,
    // or when no name could be made: that failure is told).
    std::shared_ptr<DamageFunction> NewDirectFunction(const QString& category);

    StructureInventoryDialog& m_editor;
    RecordNavigator* m_navigator = nullptr;
    DescriptionCombobox* m_category = nullptr;
    DescriptionCombobox* m_stream = nullptr;
    DescriptionCombobox* m_occupancy = nullptr;
    DescriptionCombobox* m_module = nullptr;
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
    StructOptionalConfirm* m_optional = nullptr;
    StructStagesConfirm* m_stages = nullptr;
    // The category table: each category's name with the occupancy type names offered for it.
    std::map<QString, QStringList> m_categoryTypes;
    std::unique_ptr<Structure> m_structure;
    std::shared_ptr<DamageFunction> m_function;
    int m_newMode = 1;
    // While the page fills its own items, their handlers do not take the changes as the user's.
    bool m_filling = false;
};
