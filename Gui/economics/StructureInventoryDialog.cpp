#include "StructureInventoryDialog.h"

#include "CompanionWindows.h"
#include "EconomicLists.h"
#include "KeptCompanion.h"
#include "OccupancyTypeEntries.h"
#include "StructOptionalConfirm.h"
#include "StructStagesConfirm.h"
#include "StructureNameDlg.h"
#include "StructureNameList.h"
#include "StructureTexts.h"

#include "CCPTable.h"
#include "Comboboxes.h"
#include "HostWindows.h"
#include "InputListReports.h"
#include "MainDialog.h"
#include "Messages.h"
#include "ProgramState.h"
#include "RecordEditorDialog.h"
#include "RecordNavigator.h"
#include "ReportFilling.h"
#include "Table.h"
#include "TextItem.h"
#include "WindowTexts.h"

#include "Notices.h"
#include "NumberFormat.h"
#include "Resources.h"

#include "DamageCategoryList.h"
#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "KeptListPosition.h"
#include "StatusCodes.h"
#include "StreamList.h"
#include "Structure.h"
#include "StructureList.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "Study.h"
#include "StudyParameters.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

constexpr const char* kDirect = "Direct";
const char* const kDepthDollarCheckTags[3] = {"DepthDollarStructureCheck", "DepthDollarContentCheck",
                                              "DepthDollarOtherCheck"};
const char* const kDepthDollarButtonTags[3] = {"DepthDollarStructureButton", "DepthDollarContentButton",
                                               "DepthDollarOtherButton"};
const char* const kSortTags[StructureInventoryDialog::kSortOrderCount] = {
    "sortID", "sortName", "sortStation", "sortStream", "sortCategory", "sortModule", "sortModStat", "sortAll"};
const char* const kNavigationTags[4] = {"editFirst", "editLast", "editNext", "editPrevious"};

void trace(const std::string& line)
{
    if (Study* study = getStudy()) study->trace(line);
}

QString selectedName(DescriptionCombobox* box)
{
    const int index = box->SelectedIndex();
    return index < 0 ? QString() : QString::fromStdString(storedText(box->ValueAt(index).title));
}

void fillList(DescriptionCombobox* box, const std::vector<ComboboxValue>& entries)
{
    box->RemoveAllValues();
    for (const ComboboxValue& entry : entries) box->AppendValue(entry);
    box->SelectIndex(-1);
}

} // namespace

StructureInventoryDialog::StructureInventoryDialog() : m_structure(std::make_unique<Structure>()) {}

StructureInventoryDialog::~StructureInventoryDialog() = default;

// ---- Loading --------------------------------------------------------------------------------------

void StructureInventoryDialog::LoadInit(QWidget* form)
{
    Dialog::LoadInit(form);
    m_notebook = FindItem<QTabWidget>("Notebook");
    m_formPage = FindItem("Form");
    m_tablePage = FindItem("Table");
    QWidget* combos = FindItem("ComboContainer");
    m_category = DescriptionCombobox::FromTag(combos, "DamageCategoryName");
    m_stream = DescriptionCombobox::FromTag(combos, "StreamName");
    m_occupancy = DescriptionCombobox::FromTag(combos, "OccupancyType");
    m_module = DescriptionCombobox::FromTag(combos, "ModuleName");
    m_names = StructureNameList::FromTag(this, "StructureName");
    m_station = TextItem::FromTag(this, "StationID");
    m_left = FindItem<QAbstractButton>("Left");
    m_right = FindItem<QAbstractButton>("Right");
    const char* const valueTags[3] = {"StructureValue", "ContentValue", "OtherValue"};
    const char* const labelTags[3] = {"svalLabel", "cvalLabel", "ovalLabel"};
    for (int kind = 0; kind < 3; ++kind) {
        m_values[kind] = TextItem::FromTag(this, valueTags[kind]);
        m_valueLabels[kind] = FindItem<QLabel>(labelTags[kind]);
    }
    m_defineUncertainty = FindItem<QGroupBox>("DefineUncertainty");
    m_firstFloorError = TextItem::FromTag(m_defineUncertainty, "FirstFloorStageSurveyError");
    m_firstFloorErrorLabel = FindItem<QLabel>("FFSLabel");
    m_stagesCheck = FindItem<QAbstractButton>("StructureStagesCheck");
    m_optionalCheck = FindItem<QAbstractButton>("OptionalCheck");
    for (int c = 0; c < 3; ++c) m_depthDollarChecks[c] = FindItem<QAbstractButton>(kDepthDollarCheckTags[c]);

    m_navigator = RecordNavigator::FromTag(this, "recordnavigate");
    m_navigator->SetFirstCommand("editFirst");
    m_navigator->SetLastCommand("editLast");
    m_navigator->SetNextCommand("editNext");
    m_navigator->SetPreviousCommand("editPrevious");
    m_navigator->SetInsertCommand("editInsertRecord");
    m_names->SetNotify([this](ComboboxBase&, int kind) { NameHandler(kind); });
    for (DescriptionCombobox* box : {m_category, m_stream, m_occupancy, m_module})
        box->SetNotify([this](ComboboxBase& changed, int kind) {
            if (kind == 3) ListChanged(static_cast<DescriptionCombobox&>(changed));
        });
    for (QAbstractButton* bank : {m_left, m_right})
        connect(bank, &QAbstractButton::toggled, this, [this](bool on) {
            if (on && !m_filling) SetModified(1);
        });
    PrepareGrid();
    connect(m_notebook, &QTabWidget::currentChanged, this, [this](int index) { PageClicked(index); });

    auto onForm = [this](kit::Window&) { return !TableShown(); };
    kit::CommandTable commands{
        {"Add", [this](kit::Window&) { return Add(); }, [this](kit::Window&) { return IsModified() != 0; }},
        {"CancelCmd", [this](kit::Window&) { return Cancel(); },
         [this](kit::Window&) { return IsModified() != 0 || (!TableShown() && m_newMode); }},
        {"fileClose", [this](kit::Window&) { return CloseCommand(); }, {}},
        {"editInsertRecord", [this](kit::Window&) { return Insert(); }, {}},
        {"ClearRecord", [](kit::Window&) { return 1; }, {}},
        {"editDeleteRecord", [this](kit::Window&) { return Delete(); },
         [this](kit::Window&) {
             return TableShown() ? SelectedRow() >= 0 : !m_newMode && m_navigator->GetCount() >= 1;
         }},
        {"editClipCopy", [this](kit::Window&) { return copyTableWithRowTitles(*m_grid, 0), 1; }, {}},
        {"viewAll", [this](kit::Window&) { return ViewAll(); }, {}},
        {"FormCmd", [this](kit::Window&) { return ShowForm(); }, {}},
        {"TableCmd", [this](kit::Window&) { return ShowTable(); }, {}},
        {"StructureFilter", [this](kit::Window&) { return Filter(); }, {}},
        {"OptionalInfo", [this](kit::Window&) { return OptionalInfo(); }, {}},
        {"OptionalCheck", [this](kit::Window&) { return OptionalCheck(); }, {}},
        {"StructureStages", [this](kit::Window&) { return StructureStages(); }, {}},
        {"StructureStagesCheck", [this](kit::Window&) { return StructureStagesCheck(); }, {}},
        {"editFirstFloorErrCmd", [this](kit::Window&) { return EditFirstFloorError(); }, {}},
        {"editStructDamageCmd", [this](kit::Window&) { return EditDirectTable(0); }, {}},
        {"editContentDamageCmd", [this](kit::Window&) { return EditDirectTable(1); }, {}},
        {"editOtherDamageCmd", [this](kit::Window&) { return EditDirectTable(2); }, {}},
    };
    for (int move = 0; move < 4; ++move)
        commands.push_back({kNavigationTags[move], [this, move](kit::Window&) { return Navigate(move); }, onForm});
    for (int index = 0; index < kSortOrderCount; ++index)
        commands.push_back({kSortTags[index], [this, index](kit::Window&) { return Sort(index); }, {}});
    for (int c = 0; c < 3; ++c) {
        commands.push_back({kDepthDollarButtonTags[c], [this, c](kit::Window&) { return DepthDollarButton(c); }, {}});
        commands.push_back({kDepthDollarCheckTags[c], [this, c](kit::Window&) { return DepthDollarCheck(c); }, {}});
    }
    InstallCommands(std::move(commands));

    // The right-click menu of the occupancy type cells that read "Direct".
    m_directMenu = new QMenu(this);
    for (const char* tag : {"editFirstFloorErrCmd", "editStructDamageCmd", "editContentDamageCmd", "editOtherDamageCmd"})
        if (QAction* action = FindItem<QAction>(tag)) m_directMenu->addAction(action);

    m_structure = std::make_unique<Structure>();
    m_function.reset();
    m_filters = {};
    m_markedRows.clear();
    SetNewMode(1);
    m_names->SetStale(1);
}

bool StructureInventoryDialog::TableShown() const { return m_notebook && m_notebook->currentWidget() == m_tablePage; }

// ---- Opening and closing ------------------------------------------------------------------------

void StructureInventoryDialog::Open()
{
    if (!m_counted) {
        MainDialog::ChildOpened(this);
        m_counted = true;
    }
    trace("Entering StructureInventoryDialog::Open()");
    Study* study = getStudy();
    // The labels carry the units of the study open now.
    const QString money = study ? QString::fromStdString(study->mp_studyParameters->getMonetaryUnits()) : QString();
    const char* const valueLabels[3] = {"Structure Value (%s):", "Content Value (%s):", "Other Value (%s):"};
    for (int kind = 0; kind < 3; ++kind)
        m_valueLabels[kind]->setText(QString(valueLabels[kind]).replace("%s", money));
    m_firstFloorErrorLabel->setText(QString("First Floor Stage Error (stdev in %s):").replace("%s", distanceUnitsText()));

    m_filling = true;
    // 1. The categories in name order, each with the occupancy types offered for it.
    m_categoryTypes.clear();
    const std::vector<ComboboxValue> categories =
        study ? namesInOrder(study->mp_damageCategoryList.get(), DbfFileZbDataManager::kOrderName) : std::vector<ComboboxValue>{};
    fillList(m_category, categories);
    const std::vector<OccupancyTypeEntry> types =
        occupancyTypeEntries(study ? study->mp_damageFunctionList.get() : nullptr, DbfFileZbDataManager::kOrderId);
    for (const ComboboxValue& category : categories) {
        QStringList offered{kDirect};
        for (const OccupancyTypeEntry& type : types)
            if (!type.direct && type.categoryId == category.id) offered << type.name;
        m_categoryTypes[category.title] = offered;
    }
    // 2. and 3. The streams in the stream list's order, the modules by sort class and name.
    fillList(m_stream, study ? namesInOrder(study->mp_streamList.get(), DbfFileZbDataManager::kOrderName)
                             : std::vector<ComboboxValue>{});
    StructureModuleAssignManager* modules = study ? study->mp_structureModuleAssignedManager.get() : nullptr;
    fillList(m_module, namesInOrder(modules ? modules->getModuleData() : nullptr, DbfFileZbDataManager::kOrderNameSort));
    PrepareGrid();
    m_filling = false;

    // 4. and 5.
    m_names->SetStale(1);
    m_navigator->SetCount(0);
    m_navigator->SetPosition(0);
    if (!TableShown()) {
        trace("Clear the form");
        ClearForm(true);
        trace("Form cleared");
        SetNewMode(1);
    } else {
        SetNewMode(0);
        LoadTable();
    }
    Dialog::Open();
    UpdateCommandStates();
}

int StructureInventoryDialog::HookClose()
{
    if (IsModified() && askUser(this, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) return 1;
    ReleaseLock();
    return 0;
}

void StructureInventoryDialog::Close()
{
    if (IsOpen()) ReleaseLock();
    Dialog::Close();
}

int StructureInventoryDialog::CloseCommand()
{
    if (HookClose() != 0) return 1;
    CanClose(0);
    Dialog::Close();
    return 1;
}

void StructureInventoryDialog::ReleaseLock()
{
    if (!m_counted) return;
    lastCategoryIndex = m_category->SelectedIndex();
    lastStreamIndex = m_stream->SelectedIndex();
    m_structure = std::make_unique<Structure>();
    m_function.reset();
    m_counted = false;
    MainDialog::ChildClosed(this);
}

// ---- The modified state and the indicators ---------------------------------------------------------

void StructureInventoryDialog::SetModified(int flag)
{
    // The window's load clears the flag before the items are bound.
    if (!m_grid) {
        Dialog::SetModified(flag);
        return;
    }
    if (m_tableEditorRuns && flag) {
        m_tableSaved = true;
        // A table saved from the grid is stored at once by its command: the row stays as it is.
        if (TableShown()) return;
    }
    trace("Entering StructureInventoryDialog::SetModified()");
    Dialog::SetModified(flag);
    if (!TableShown()) {
        trace("Form view");
        trace(flag ? "yesNo is true" : "yesNo is false");
        trace("Dispatch commands tags to NULL");
        // The indicators show the data in memory: nothing is read from the study here.
        for (int c = 0; c < 3; ++c) {
            if (c > 0) trace(kDepthDollarCheckTags[c]);
            DepthDollarCheck(c);
        }
        trace("StructureStagesCheck");
        StructureStagesCheck();
        trace("OptionalCheck");
        OptionalCheck();
        trace("end Dispatch commands tags to NULL");
    } else if (flag) {
        MarkRow(SelectedRow());
    }
    UpdateCommandStates();
    trace("Leaving StructureInventoryDialog::SetModified()");
}

void StructureInventoryDialog::ShowIndicators()
{
    for (int c = 0; c < 3; ++c) DepthDollarCheck(c);
    StructureStagesCheck();
    OptionalCheck();
}

int StructureInventoryDialog::OptionalCheck()
{
    const Structure& s = *m_structure;
    const bool any = !storedText(QString::fromStdString(s.getStreet())).empty() ||
                     !storedText(QString::fromStdString(s.getCity())).empty() ||
                     !storedText(QString::fromStdString(s.getState())).empty() ||
                     !storedText(QString::fromStdString(s.getZipCode())).empty() || !s.getMetaData().empty() ||
                     !s.getImageFileName().empty() || s.northing != Structure::kUnset || s.easting != Structure::kUnset ||
                     s.zone != Structure::kUnset || s.numberOfStructures > 1;
    m_optionalCheck->setChecked(any);
    return 1;
}

int StructureInventoryDialog::StructureStagesCheck()
{
    const Structure& s = *m_structure;
    bool given = s.getFirstFloorFlag() ? s.elevation(Structure::kFirstFloor) != Structure::kUnset
                                       : s.elevation(Structure::kGround) != Structure::kUnset ||
                                             s.elevation(Structure::kFoundationHeight) != Structure::kUnset;
    given = given || s.elevation(Structure::kZeroDamageDepth) != Structure::kUnset;
    m_stagesCheck->setChecked(given);
    return 1;
}

int StructureInventoryDialog::DepthDollarCheck(int component)
{
    const UncertainPairedData* table = m_function ? m_function->getComponentTable(component) : nullptr;
    m_depthDollarChecks[component]->setChecked(m_function && m_function->getDirectDollar() && table &&
                                                table->getNumRows() > 0);
    return 1;
}

// ---- Modes and the form -----------------------------------------------------------------------------

void StructureInventoryDialog::SetNewMode(int flag)
{
    m_newMode = flag;
    if (QAbstractButton* add = FindItem<QAbstractButton>("Add")) add->setText(messageText(flag ? "Add" : "Update"));
    UpdateCommandStates();
}

void StructureInventoryDialog::SetFormNavigation(bool enabled)
{
    for (const char* tag : kNavigationTags) SetCommandState(tag, enabled);
}

bool StructureInventoryDialog::ChangesMayBeLost()
{
    return !IsModified() || askUser(this, messageText("ChangesLost"), 1, 0) == kit::kAnswerOk;
}

std::shared_ptr<DamageFunction> StructureInventoryDialog::NewDirectFunction(const QString& category)
{
    auto function = std::make_shared<DamageFunction>();
    if (!getStudy()) return function;
    if (const int rc = function->setNameAndDirect("", 1)) {
        showMessageBox(this, "ZEB Error", statusCodeMessage(rc));
        return function;
    }
    // The category comes from the study's list; it is set again, and checked, when the form is stored.
    static_cast<void>(function->setCategoryByName(storedText(category)));
    return function;
}

void StructureInventoryDialog::DeleteUnusedFunction(DamageFunctionList& types, int id)
{
    // A function that stays behind is named by no structure: the inventory and its results are
    // the same with it, so a failed delete is not told.
    static_cast<void>(types.deleteDirectDollarById(id));
}

void StructureInventoryDialog::ClearForm(bool full)
{
    trace("Entering StructureInventoryDialog::ClearForm()");
    m_filling = true;
    m_names->SelectIndex(-1);
    if (full) {
        m_left->setChecked(true);
        m_stagesCheck->setChecked(false);
        m_optionalCheck->setChecked(false);
        m_station->clear();
        for (TextItem* value : m_values) value->clear();
        m_category->SelectIndex(-1);
        m_stream->SelectIndex(-1);
        m_module->SelectIndex(-1);
        m_firstFloorError->clear();
    }
    m_filling = false;
    m_structure = std::make_unique<Structure>();
    m_function = m_occupancy->SelectedIndex() == 0 ? NewDirectFunction(selectedName(m_category))
                                                   : std::make_shared<DamageFunction>();
    SetFormNavigation(true);
    CanClose(0);
    trace("Leaving StructureInventoryDialog::ClearForm");
}

void StructureInventoryDialog::FillOccupancyTypes()
{
    const bool filling = m_filling;
    m_filling = true;
    m_occupancy->RemoveAllValues();
    const int index = m_category->SelectedIndex();
    if (index >= 0) {
        const QString category = m_category->ValueAt(index).title;
        // The descriptions come with the types' list entries; the category table holds the names.
        std::map<QString, QString> descriptions;
        for (const OccupancyTypeEntry& type : occupancyTypeEntries(studyDamageFunctionList(), DbfFileZbDataManager::kOrderId))
            descriptions[type.name] = type.description;
        for (const QString& name : OccupancyTypesOf(category))
            m_occupancy->AppendValue({name, -1, name == kDirect ? QString("uses direct damage function") : descriptions[name]});
        m_occupancy->SelectIndex(0);
    } else {
        m_occupancy->SelectIndex(-1);
    }
    m_filling = filling;
}

QStringList StructureInventoryDialog::OccupancyTypesOf(const QString& category) const
{
    const auto found = m_categoryTypes.find(category);
    return found == m_categoryTypes.end() ? QStringList() : found->second;
}

void StructureInventoryDialog::ListChanged(DescriptionCombobox& box)
{
    if (&box == m_category) FillOccupancyTypes();
    const int type = m_occupancy->SelectedIndex();
    if (!m_filling && (&box == m_category || &box == m_occupancy) && type >= 0) {
        if (type > 0) {
            // The function of a named type only tells the indicators that it has no tables of the
            // structure's own; it is read by the type the structure holds, so that going back to
            // "Direct" finds the structure's own function again.
            auto read = std::make_shared<DamageFunction>();
            DamageFunctionList* types = studyDamageFunctionList();
            if (types && m_structure->getOccupancyTypeId() > 0) {
                const KeptListPosition kept(types);
                // Only the indicators read it: a type that cannot be read shows without tables.
                static_cast<void>(types->readDamageFunctionById(m_structure->getOccupancyTypeId(), *read));
            }
            m_function = read;
        } else if (!m_function || !m_function->getDirectDollar()) {
            // A named type's depth-percent tables are no depth-dollar tables: the structure starts
            // an empty function of its own.
            m_function = NewDirectFunction(selectedName(m_category));
        } else if (const int rc = m_function->setNameAndDirect("", 1)) {
            showMessageBox(this, "ZEB Error", statusCodeMessage(rc));
        } else {
            // Set again, and checked, when the form is stored.
            static_cast<void>(m_function->setCategoryByName(storedText(selectedName(m_category))));
        }
        ShowDirectError();
    }
    m_defineUncertainty->setEnabled(type == 0);
    if (!m_filling) SetModified(1);
}

void StructureInventoryDialog::ShowDirectError()
{
    QString text;
    if (m_function && m_function->getDirectDollar()) {
        ErrorDistribution firstFloor;
        // The first floor is one of the function's own distributions: not refused.
        static_cast<void>(m_function->getErrorDistribution(DamageFunction::kFirstFloor, firstFloor));
        text = QString::asprintf("%.3lf", firstFloor.getStdDev());
    }
    m_firstFloorError->setText(text);
}

void StructureInventoryDialog::ShowStructure()
{
    Structure& s = *m_structure;
    m_filling = true;
    m_names->setEditText(shownText(s.getName()));
    m_category->SelectValueByText(shownText(s.getCategoryName()));
    FillOccupancyTypes();
    m_occupancy->SelectValueByText(m_function ? shownText(m_function->getDisplayName()) : QString());
    m_stream->SelectValueByText(shownText(s.getStreamName()));
    m_module->SelectValueByText(shownText(s.getModuleName()));
    m_station->setText(unlessUnset(s.getStation(), "%.4f"));
    for (int kind = 0; kind < 3; ++kind) m_values[kind]->setText(unlessUnset(s.getValue(kind), "%.3f"));
    (s.getBank() != 0 ? m_right : m_left)->setChecked(true);
    const bool direct = m_function && m_function->getDirectDollar();
    if (direct) ShowDirectError();
    else m_firstFloorError->clear();
    m_defineUncertainty->setEnabled(direct);
    m_filling = false;
    OptionalCheck();
    SetFormNavigation(true);
}

// ---- The name list --------------------------------------------------------------------------------

void StructureInventoryDialog::ApplyFilters()
{
    StructureList* structures = studyStructureList();
    if (!structures) return;
    structures->clearFilters();
    // The kinds are the list's own constants, the only thing the filter refuses; a name the study
    // no longer holds filters on no id, as the list says.
    auto add = [structures](int kind, std::string_view name) {
        static_cast<void>(structures->addFilterByName(kind, name));
    };
    if (m_filters.pairs)
        for (const CategoryTypePair& pair : *m_filters.pairs) {
            add(StructureList::kFilterCategory, storedText(pair.category.left(32)));
            add(StructureList::kFilterOccupancyType, pair.type.toStdString());
        }
    if (m_filters.streams)
        for (const QString& stream : *m_filters.streams) add(StructureList::kFilterStream, stream.toStdString());
    if (m_filters.modules)
        for (const QString& module : *m_filters.modules) add(StructureList::kFilterModule, module.toStdString());
}

void StructureInventoryDialog::LoadNameList()
{
    QStringList names;
    if (StructureList* structures = studyStructureList()) {
        const KeptListPosition kept(structures);
        ApplyFilters();
        // The sort commands set only the list's own orders 0-7: not refused.
        static_cast<void>(structures->selectSortOrder(m_sortIndex));
        ZbObjectData entry;
        for (int rc = structures->goFirst(); rc == 0; rc = structures->goNext()) {
            structures->readListColumns(entry);
            names << shownText(entry.getName());
        }
        // Other windows walk the whole inventory.
        structures->clearFilters();
    }
    m_names->SetNames(names);
    m_navigator->SetCount(static_cast<int>(names.size()));
    m_names->SetStale(0);
}

void StructureInventoryDialog::NameHandler(int kind)
{
    if (kind == 0) {
        if (m_names->IsStale()) LoadNameList();
        return;
    }
    // A selection change: the user chose an entry (the window's own selections are quiet).
    if (kind != 3 || m_filling) return;
    const int index = m_names->currentIndex();
    if (index >= 0) ChooseEntry(index);
}

void StructureInventoryDialog::ChooseEntry(int index)
{
    if (IsModified() && askUser(this, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) {
        // The shown structure's name comes back into the list's text.
        m_filling = true;
        const int shown = m_navigator->GetPosition() - 1;
        m_names->setCurrentIndex(m_structure->getName().empty() ? -1 : shown);
        m_names->setEditText(shownText(m_structure->getName()));
        m_filling = false;
        return;
    }
    StructureList* structures = studyStructureList();
    DamageFunctionList* types = studyDamageFunctionList();
    if (!structures || !types || index < 0) return;
    m_navigator->SetPosition(index + 1);
    const std::string name = storedText(m_names->itemText(index));
    auto structure = std::make_unique<Structure>();
    auto function = std::make_shared<DamageFunction>();
    {
        // Seeks on the tags: the filters of the list do not hide the structure.
        const KeptListPosition keptStructures(structures);
        const KeptListPosition keptTypes(types);
        if (structures->seekName(name) != 0 || structures->readStructureAt(structures->currentRecordNo(), *structure) != 0)
            return;
        if (types->seekId(structure->getOccupancyTypeId()) == 0)
            if (const int rc = types->readCurrentDamageFunction(*function)) {
                showMessageBox(this, "ZEB Error", statusCodeMessage(rc));
                return;
            }
    }
    m_structure = std::move(structure);
    m_function = function;
    ShowStructure();
    SetNewMode(0);
    CanClose(0);
    UpdateCommandStates();
}

// ---- Reading and storing the form ---------------------------------------------------------------------

int StructureInventoryDialog::GetForm()
{
    StructureList* structures = studyStructureList();
    if (!structures) return 1;
    Structure& s = *m_structure;
    const std::string name = storedText(m_names->currentText());
    if (name.empty()) {
        kit::beep();
        showMessageBox(this, "ZEB Notice", messageText("NeedStructureName"));
        return 1;
    }
    // The name is checked on the whole inventory, whatever the filters leave: the store would
    // otherwise overwrite the structure that holds the name.
    {
        const KeptListPosition kept(structures);
        int recordNo = -1;
        if (structures->findRecordByName(name, recordNo) == 0) {
            Structure holder;
            const bool other = m_newMode || structures->readStructureAt(recordNo, holder) != 0 ||
                               holder.getId() != s.getId();
            if (other) {
                kit::beep();
                showMessageBox(this, "ZEB Notice", messageText("Duplicate", {name}));
                return 1;
            }
        }
    }
    // A name longer than its field is refused with the model's notice.
    if (const int rc = s.setName(name)) return rc;
    const QString category = selectedName(m_category);
    const QString stream = selectedName(m_stream);
    const QString module = selectedName(m_module);
    if (category.isEmpty() || stream.isEmpty() || module.isEmpty() || m_occupancy->SelectedIndex() < 0) {
        kit::beep();
        showMessageBox(this, "ZEB Notice", "You must select a Damage Category, Occupancy Type, Stream, and Module");
        return 1;
    }
    // The lists offer only what the study holds; a name it no longer holds is refused here.
    if (const int rc = s.setCategoryByName(storedText(category))) return rc;
    if (const int rc = s.setStreamByName(storedText(stream))) return rc;
    if (const int rc = s.setModuleByName(storedText(module))) return rc;
    // Any station, a bank of 0 or 1 and the value kinds 0-2: none of these is refused.
    static_cast<void>(s.setStation(numberOr(m_station->text(), Structure::kUnset)));
    static_cast<void>(s.setBank(m_left->isChecked() ? 0 : 1));
    for (int kind = 0; kind < 3; ++kind)
        static_cast<void>(s.setValue(kind, numberOr(m_values[kind]->text(), Structure::kUnset)));
    if (m_occupancy->SelectedIndex() == 0 && m_function) {
        double deviation = 0;
        if (!kit::readNumber(m_firstFloorError->text(), deviation)) {
            kit::beep();
            showMessageBox(this, "ZEB Notice", "First floor standard deviation is not valid");
            return 1;
        }
        ErrorDistribution firstFloor;
        firstFloor.setType(1);
        // Any deviation, and the first floor is one of the function's own distributions.
        static_cast<void>(firstFloor.setStdDev(deviation));
        static_cast<void>(m_function->setErrorDistribution(DamageFunction::kFirstFloor, firstFloor));
    }
    return 0;
}

int StructureInventoryDialog::Add()
{
    if (TableShown()) {
        m_grid->CommitEdit();
        SaveModifiedRows();
        return 1;
    }
    // The checks and writes seek on the tags: the filters of the list hide nothing from them.
    if (GetForm() == 0) m_newMode ? StoreNew() : StoreShown();
    return 1;
}

int StructureInventoryDialog::StoreNew()
{
    StructureList* structures = studyStructureList();
    DamageFunctionList* types = studyDamageFunctionList();
    Structure& s = *m_structure;
    const bool direct = m_occupancy->SelectedIndex() == 0;
    if (direct && !m_function) return 1;
    if (!direct) {
        if (s.setOccupancyTypeByName(storedText(selectedName(m_occupancy))) != 0) return 1;
    } else {
        // The structure's own function is a record of its own: a new id, whatever it held.
        if (const int rc = m_function->setCategoryByName(storedText(selectedName(m_category)))) {
            showMessageBox(this, "ZEB Error", statusCodeMessage(rc));
            return 1;
        }
        m_function->setId(-1);
        if (types->addDamageFunction(*m_function) != 0) return 1;
        s.setOccupancyTypeIdRaw(m_function->getId());
    }
    s.setId(-1);
    if (structures->addStructure(s) != 0) {
        // Nothing of this store stays: the function written for it goes, the form keeps its own
        // (tables and first-floor error) for another try.
        if (direct) {
            DeleteUnusedFunction(*types, m_function->getId());
            m_function->setId(-1);
        }
        s.setId(-1);
        return 1;
    }
    // A filled list takes the one name; a list still to be filled is filled now, so that the
    // navigator counts the stored structures.
    if (m_names->IsStale()) {
        LoadNameList();
    } else {
        m_names->AppendName(shownText(s.getName()));
        m_navigator->SetCount(m_navigator->GetCount() + 1);
    }
    ClearForm(false);
    m_names->setFocus();
    CanClose(0);
    SetNewMode(1);
    return 1;
}

int StructureInventoryDialog::StoreShown()
{
    StructureList* structures = studyStructureList();
    DamageFunctionList* types = studyDamageFunctionList();
    Structure& s = *m_structure;
    const bool direct = m_occupancy->SelectedIndex() == 0;
    if (direct && !m_function) return 1;
    // The function the structure uses now; deleted once the structure no longer names it.
    int previousDirect = -1;
    {
        const KeptListPosition kept(types);
        if (types->isDirectDollar(s.getOccupancyTypeId())) previousDirect = s.getOccupancyTypeId();
    }
    const int previousType = s.getOccupancyTypeId();
    int written = -1;
    if (!direct) {
        if (const int rc = s.setOccupancyTypeByName(storedText(selectedName(m_occupancy)))) {
            showMessageBox(this, "ZEB Error", statusCodeMessage(rc));
            return 1;
        }
    } else {
        // Stored again under a new name, as a record of its own: the old one (or the named type
        // the structure held before) is never overwritten.
        const KeptListPosition kept(types);
        int rc = m_function->setCategoryByName(storedText(selectedName(m_category)));
        if (rc == 0) rc = m_function->setNameAndDirect("", 1);
        m_function->setId(-1);
        if (rc == 0) rc = types->addDamageFunction(*m_function);
        if (rc != 0) {
            showMessageBox(this, "ZEB Error", statusCodeMessage(rc));
            return 1;
        }
        written = m_function->getId();
        s.setOccupancyTypeIdRaw(written);
    }
    int rc = 0;
    {
        const KeptListPosition kept(structures);
        rc = structures->seekId(s.getId());
        if (rc == 0) rc = structures->replaceStructureAt(structures->currentRecordNo(), s);
    }
    if (rc != 0) {
        // The structure keeps its function; this store's is deleted again, the form keeps its
        // tables and first-floor error, and stays modified.
        if (written > 0) {
            DeleteUnusedFunction(*types, written);
            m_function->setId(-1);
        }
        s.setOccupancyTypeIdRaw(previousType);
        showMessageBox(this, "ZEB Error", statusCodeMessage(rc));
        return 1;
    }
    if (previousDirect > 0 && previousDirect != written) {
        const KeptListPosition kept(types);
        DeleteUnusedFunction(*types, previousDirect);
    }
    m_names->SetStale(1);
    CanClose(0);
    return 1;
}

int StructureInventoryDialog::Cancel()
{
    if (TableShown()) {
        m_grid->CommitEdit();
        RevertModifiedRows();
        return 1;
    }
    if (m_navigator->GetCount() < 1) {
        ClearForm(true);
    } else {
        const int index = m_navigator->GetPosition() - 1;
        if (index >= 0 && index < m_names->count()) ChooseEntry(index);
    }
    CanClose(0);
    SetNewMode(0);
    return 1;
}

int StructureInventoryDialog::Navigate(int move)
{
    if (!ChangesMayBeLost()) return 1;
    // The position before the name list is loaded: loading it counts the names and moves the
    // navigator from 0 (nothing shown yet) to 1, and "editNext" would skip the first structure.
    const int position = m_navigator->GetPosition();
    const int count = m_names->GetValueCount();
    if (count > 0) {
        int index = 0;
        switch (move) {
        case 0: index = 0; break;
        case 1: index = count - 1; break;
        case 2: index = std::min(position, count - 1); break;
        default: index = std::max(position - 2, 0); break;
        }
        m_filling = true;
        m_names->setCurrentIndex(index);
        m_filling = false;
        // As a choice of the entry; the window being modified, "ChangesLost" is asked again.
        ChooseEntry(index);
    }
    SetNewMode(0);
    CanClose(0);
    return 1;
}

int StructureInventoryDialog::Insert()
{
    if (TableShown()) return CopyRow();
    if (!ChangesMayBeLost()) return 1;
    ClearForm(false);
    m_names->setFocus();
    CanClose(0);
    SetNewMode(1);
    return 1;
}

int StructureInventoryDialog::Delete()
{
    if (TableShown()) return DeleteRow();
    StructureList* structures = studyStructureList();
    DamageFunctionList* types = studyDamageFunctionList();
    if (!structures || !types) return 1;
    const int index = m_navigator->GetPosition() - 1;
    if (m_names->currentIndex() < 0 || m_navigator->GetCount() < 1 || index < 0) return 1;
    const std::string name = storedText(m_names->itemText(index));
    Structure doomed;
    {
        const KeptListPosition kept(structures);
        const bool read = structures->seekName(name) == 0 &&
                          structures->readStructureAt(structures->currentRecordNo(), doomed) == 0;
        if (!read) return 1;
    }
    kit::Notice question;
    question.parent = this;
    question.title = messageText("Delete");
    question.text = messageText("DeleteStructure", {name});
    question.buttons = kit::okButtons(true);
    if (kit::runNotice(question) != kit::kAnswerOk) return 1;
    int rc = 0;
    {
        const KeptListPosition kept(structures);
        rc = structures->seekName(name);
        if (rc == 0) rc = structures->deleteCurrent();
    }
    if (rc != 0) {
        showMessageBox(this, "ZEB Notice", messageText("CannotDelete", {name}));
        return 1;
    }
    // The structure's own function goes with it, once the structure is gone.
    {
        const KeptListPosition kept(types);
        DeleteUnusedFunction(*types, doomed.getOccupancyTypeId());
    }
    m_navigator->SetCount(m_navigator->GetCount() - 1);
    m_names->RemoveName(index);
    ClearForm(true);
    CanClose(0);
    m_navigator->SetPosition(index + 1);
    if (m_navigator->GetCount() > 0) Navigate(3);
    if (m_navigator->GetCount() == 0) {
        m_navigator->SetPosition(0);
        SetNewMode(1);
    }
    return 1;
}

// ---- Views, sorting, filtering ---------------------------------------------------------------------

int StructureInventoryDialog::ViewAll()
{
    openReportEntry(*this, "InputReports", "ListStructuresAll", [this](kit::Window& window) {
        if (auto* list = dynamic_cast<ListStructuresAll*>(&window)) list->SetSortOrder(m_sortIndex);
    });
    return 1;
}

int StructureInventoryDialog::ShowForm()
{
    if (!ChangesMayBeLost()) return 1;
    if (!TableShown()) return 1;
    ClearForm(true);
    m_names->SetStale(1);
    ShowPage(m_formPage);
    LoadNameList();
    SetNewMode(1);
    return 1;
}

int StructureInventoryDialog::ShowTable()
{
    if (!ChangesMayBeLost()) return 1;
    if (TableShown()) return 1;
    SetNewMode(0);
    ShowPage(m_tablePage);
    LoadTable();
    m_selectedRow = -1;
    return 1;
}

void StructureInventoryDialog::ShowPage(QWidget* page)
{
    m_switchingPage = true;
    m_notebook->setCurrentWidget(page);
    m_switchingPage = false;
}

void StructureInventoryDialog::PageClicked(int index)
{
    if (m_switchingPage) return;
    // The page stays until its command has asked what it needs to ask.
    QWidget* chosen = m_notebook->widget(index);
    {
        const QSignalBlocker quiet(m_notebook);
        m_notebook->setCurrentWidget(chosen == m_formPage ? m_tablePage : m_formPage);
    }
    IssueCommand(chosen == m_formPage ? "FormCmd" : "TableCmd");
}

int StructureInventoryDialog::Sort(int index)
{
    m_sortIndex = index;
    m_names->SetStale(1);
    if (TableShown()) LoadTable();
    return 1;
}

int StructureInventoryDialog::Filter()
{
    if (!ChangesMayBeLost()) return 1;
    if (!keptCompanion(*this, m_filter, "StructureFilter")) return 1;
    m_filter->PlaceOver(this);
    m_filter->Run(m_filters);
    if (!m_filter->IsAccepted()) return 1;
    m_filters = m_filter->GetFilters();
    m_names->SetStale(1);
    if (TableShown()) {
        LoadTable();
    } else {
        ClearForm(true);
        SetNewMode(1);
    }
    return 1;
}

// ---- The companions of the form ---------------------------------------------------------------------

int StructureInventoryDialog::OptionalInfo()
{
    if (!keptCompanion(*this, m_optional, "OptionalStructureInfo")) return 1;
    m_optional->PlaceOver(this);
    m_optional->SetStructure(m_structure.get());
    if (m_optional->RunModal() == kit::kAnswerOk) SetModified(1);
    OptionalCheck();
    return 1;
}

int StructureInventoryDialog::StructureStages()
{
    if (!keptCompanion(*this, m_stages, "StructureStages")) return 1;
    m_stages->PlaceOver(this);
    m_stages->SetStructure(m_structure.get());
    if (m_stages->RunModal() == kit::kAnswerOk) SetModified(1);
    StructureStagesCheck();
    return 1;
}
