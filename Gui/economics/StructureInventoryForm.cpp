// The form page of the structure inventory editor: loading its lists and its name list, showing a
// structure, reading the form into the current structure and storing it, and the form's commands.

#include "StructureInventoryForm.h"

#include "EconomicLists.h"
#include "KeptCompanion.h"
#include "OccupancyTypeEntries.h"
#include "StructOptionalConfirm.h"
#include "StructStagesConfirm.h"
#include "StructureInventoryDialog.h"
#include "StructureNameList.h"
#include "StructureTexts.h"

#include "Comboboxes.h"
#include "HostWindows.h"
#include "Messages.h"
#include "ProgramState.h"
#include "RecordNavigator.h"
#include "ReportFilling.h"
#include "TextItem.h"
#include "WindowTexts.h"

#include "Notices.h"
#include "NumberFormat.h"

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
#include "StructureStore.h"
#include "Study.h"
#include "StudyParameters.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

namespace {

constexpr const char* kDirect = "Direct";
const char* const kDepthDollarCheckTags[3] = {"DepthDollarStructureCheck", "DepthDollarContentCheck",
                                              "DepthDollarOtherCheck"};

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

StructureInventoryForm::StructureInventoryForm(StructureInventoryDialog& editor)
    : m_editor(editor), m_structure(std::make_unique<Structure>())
{
}

StructureInventoryForm::~StructureInventoryForm() = default;

// ---- Loading --------------------------------------------------------------------------------------

void StructureInventoryForm::Bind()
{
    StructureInventoryDialog& w = m_editor;
    QWidget* combos = w.FindItem("ComboContainer");
    m_category = DescriptionCombobox::FromTag(combos, "DamageCategoryName");
    m_stream = DescriptionCombobox::FromTag(combos, "StreamName");
    m_occupancy = DescriptionCombobox::FromTag(combos, "OccupancyType");
    m_module = DescriptionCombobox::FromTag(combos, "ModuleName");
    m_names = StructureNameList::FromTag(&w, "StructureName");
    m_station = TextItem::FromTag(&w, "StationID");
    m_left = w.FindItem<QAbstractButton>("Left");
    m_right = w.FindItem<QAbstractButton>("Right");
    const char* const valueTags[3] = {"StructureValue", "ContentValue", "OtherValue"};
    const char* const labelTags[3] = {"svalLabel", "cvalLabel", "ovalLabel"};
    for (int kind = 0; kind < 3; ++kind) {
        m_values[kind] = TextItem::FromTag(&w, valueTags[kind]);
        m_valueLabels[kind] = w.FindItem<QLabel>(labelTags[kind]);
    }
    m_defineUncertainty = w.FindItem<QGroupBox>("DefineUncertainty");
    m_firstFloorError = TextItem::FromTag(m_defineUncertainty, "FirstFloorStageSurveyError");
    m_firstFloorErrorLabel = w.FindItem<QLabel>("FFSLabel");
    m_stagesCheck = w.FindItem<QAbstractButton>("StructureStagesCheck");
    m_optionalCheck = w.FindItem<QAbstractButton>("OptionalCheck");
    for (int c = 0; c < 3; ++c) m_depthDollarChecks[c] = w.FindItem<QAbstractButton>(kDepthDollarCheckTags[c]);

    m_navigator = RecordNavigator::FromTag(&w, "recordnavigate");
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
        QObject::connect(bank, &QAbstractButton::toggled, &w, [this](bool on) {
            if (on && !m_filling) m_editor.SetModified(1);
        });
}

void StructureInventoryForm::Reset()
{
    m_structure = std::make_unique<Structure>();
    m_function.reset();
    SetNewMode(1);
    m_names->SetStale(1);
}

void StructureInventoryForm::FillLists(Study* study)
{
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
    m_filling = false;

    // 4.
    m_names->SetStale(1);
    m_navigator->SetCount(0);
    m_navigator->SetPosition(0);
}

void StructureInventoryForm::Release()
{
    lastCategoryIndex = m_category->SelectedIndex();
    lastStreamIndex = m_stream->SelectedIndex();
    m_structure = std::make_unique<Structure>();
    m_function.reset();
}

void StructureInventoryForm::NamesStale() { m_names->SetStale(1); }

// ---- The modified state and the indicators ---------------------------------------------------------

void StructureInventoryForm::ModifiedChanged(int flag)
{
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
}

int StructureInventoryForm::OptionalCheck()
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

int StructureInventoryForm::StructureStagesCheck()
{
    const Structure& s = *m_structure;
    bool given = s.getFirstFloorFlag() ? s.elevation(Structure::kFirstFloor) != Structure::kUnset
                                       : s.elevation(Structure::kGround) != Structure::kUnset ||
                                             s.elevation(Structure::kFoundationHeight) != Structure::kUnset;
    given = given || s.elevation(Structure::kZeroDamageDepth) != Structure::kUnset;
    m_stagesCheck->setChecked(given);
    return 1;
}

int StructureInventoryForm::DepthDollarCheck(int component)
{
    const UncertainPairedData* table = m_function ? m_function->getComponentTable(component) : nullptr;
    m_depthDollarChecks[component]->setChecked(m_function && m_function->getDirectDollar() && table &&
                                                table->getNumRows() > 0);
    return 1;
}

// ---- Modes and the form -----------------------------------------------------------------------------

void StructureInventoryForm::SetNewMode(int flag)
{
    m_newMode = flag;
    if (QAbstractButton* add = m_editor.FindItem<QAbstractButton>("Add"))
        add->setText(messageText(flag ? "Add" : "Update"));
    m_editor.UpdateCommandStates();
}

std::shared_ptr<DamageFunction> StructureInventoryForm::NewDirectFunction(const QString& category)
{
    auto function = std::make_shared<DamageFunction>();
    if (!getStudy()) return function;
    if (const int rc = function->setNameAndDirect("", 1)) {
        showMessageBox(&m_editor, "ZEB Error", statusCodeMessage(rc));
        return function;
    }
    // The category comes from the study's list; it is set again, and checked, when the form is stored.
    static_cast<void>(function->setCategoryByName(storedText(category)));
    return function;
}

void StructureInventoryForm::ClearForm(bool full)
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
    m_editor.SetFormNavigation(true);
    m_editor.CanClose(0);
    trace("Leaving StructureInventoryDialog::ClearForm");
}

void StructureInventoryForm::FillOccupancyTypes()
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

QStringList StructureInventoryForm::OccupancyTypesOf(const QString& category) const
{
    const auto found = m_categoryTypes.find(category);
    return found == m_categoryTypes.end() ? QStringList() : found->second;
}

void StructureInventoryForm::ListChanged(DescriptionCombobox& box)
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
            showMessageBox(&m_editor, "ZEB Error", statusCodeMessage(rc));
        } else {
            // Set again, and checked, when the form is stored.
            static_cast<void>(m_function->setCategoryByName(storedText(selectedName(m_category))));
        }
        ShowDirectError();
    }
    m_defineUncertainty->setEnabled(type == 0);
    if (!m_filling) m_editor.SetModified(1);
}

void StructureInventoryForm::ShowDirectError()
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

void StructureInventoryForm::ShowStructure()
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
    m_editor.SetFormNavigation(true);
}

// ---- The name list --------------------------------------------------------------------------------

void StructureInventoryForm::LoadNameList()
{
    QStringList names;
    if (StructureList* structures = studyStructureList()) {
        const KeptListPosition kept(structures);
        m_editor.ApplyFilters();
        // The sort commands set only the list's own orders 0-7: not refused.
        static_cast<void>(structures->selectSortOrder(m_editor.GetSortIndex()));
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

void StructureInventoryForm::NameHandler(int kind)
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

void StructureInventoryForm::ChooseEntry(int index)
{
    if (m_editor.IsModified() && askUser(&m_editor, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) {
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
                showMessageBox(&m_editor, "ZEB Error", statusCodeMessage(rc));
                return;
            }
    }
    m_structure = std::move(structure);
    m_function = function;
    ShowStructure();
    SetNewMode(0);
    m_editor.CanClose(0);
    m_editor.UpdateCommandStates();
}

// ---- Reading and storing the form ---------------------------------------------------------------------

int StructureInventoryForm::GetForm()
{
    StructureList* structures = studyStructureList();
    if (!structures) return 1;
    Structure& s = *m_structure;
    const std::string name = storedText(m_names->currentText());
    if (name.empty()) {
        kit::beep();
        showMessageBox(&m_editor, "ZEB Notice", messageText("NeedStructureName"));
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
                showMessageBox(&m_editor, "ZEB Notice", messageText("Duplicate", {name}));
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
        showMessageBox(&m_editor, "ZEB Notice", "You must select a Damage Category, Occupancy Type, Stream, and Module");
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
            showMessageBox(&m_editor, "ZEB Notice", "First floor standard deviation is not valid");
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

int StructureInventoryForm::Store()
{
    // The checks and writes seek on the tags: the filters of the list hide nothing from them.
    if (GetForm() == 0) m_newMode ? StoreNew() : StoreShown();
    return 1;
}

int StructureInventoryForm::StoreNew()
{
    StructureList* structures = studyStructureList();
    DamageFunctionList* types = studyDamageFunctionList();
    if (!structures || !types) return 1;
    Structure& s = *m_structure;
    const bool direct = m_occupancy->SelectedIndex() == 0;
    if (direct && !m_function) return 1;
    StructureStore store;
    store.write = StructureWrite::Append;
    if (!direct) {
        if (s.setOccupancyTypeByName(storedText(selectedName(m_occupancy))) != 0) return 1;
    } else {
        if (const int rc = m_function->setCategoryByName(storedText(selectedName(m_category)))) {
            showMessageBox(&m_editor, "ZEB Error", statusCodeMessage(rc));
            return 1;
        }
        // The structure's own function is a record of its own.
        store.newFunction = m_function.get();
    }
    // Nothing of a failed store stays: the form keeps its own function (tables and first-floor
    // error) for another try.
    const StoredStructure stored = storeStructure(*structures, *types, s, store);
    if (stored.status != 0) {
        m_editor.TellStructureNotStored(s, stored);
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
    m_editor.CanClose(0);
    SetNewMode(1);
    return 1;
}

int StructureInventoryForm::StoreShown()
{
    StructureList* structures = studyStructureList();
    DamageFunctionList* types = studyDamageFunctionList();
    if (!structures || !types) return 1;
    Structure& s = *m_structure;
    const bool direct = m_occupancy->SelectedIndex() == 0;
    if (direct && !m_function) return 1;
    StructureStore store;
    // The function the structure uses now; deleted once the structure no longer names it.
    {
        const KeptListPosition kept(types);
        if (types->isDirectDollar(s.getOccupancyTypeId())) store.previousFunctionId = s.getOccupancyTypeId();
    }
    const int previousType = s.getOccupancyTypeId();
    if (!direct) {
        if (const int rc = s.setOccupancyTypeByName(storedText(selectedName(m_occupancy)))) {
            showMessageBox(&m_editor, "ZEB Error", statusCodeMessage(rc));
            return 1;
        }
    } else {
        // Stored again under a new name, as a record of its own: the old one (or the named type
        // the structure held before) is never overwritten.
        const KeptListPosition kept(types);
        int rc = m_function->setCategoryByName(storedText(selectedName(m_category)));
        if (rc == 0) rc = m_function->setNameAndDirect("", 1);
        if (rc != 0) {
            m_function->setId(-1);
            showMessageBox(&m_editor, "ZEB Error", statusCodeMessage(rc));
            return 1;
        }
        store.newFunction = m_function.get();
    }
    StoredStructure stored;
    {
        const KeptListPosition keptStructures(structures);
        const KeptListPosition keptTypes(types);
        stored = storeStructure(*structures, *types, s, store);
    }
    if (stored.status != 0) {
        // The structure keeps its function; the form keeps its tables and first-floor error, and
        // stays modified.
        s.setOccupancyTypeIdRaw(previousType);
        m_editor.TellStructureNotStored(s, stored);
        return 1;
    }
    m_names->SetStale(1);
    m_editor.CanClose(0);
    return 1;
}

int StructureInventoryForm::Cancel()
{
    if (m_navigator->GetCount() < 1) {
        ClearForm(true);
    } else {
        const int index = m_navigator->GetPosition() - 1;
        if (index >= 0 && index < m_names->count()) ChooseEntry(index);
    }
    m_editor.CanClose(0);
    SetNewMode(0);
    return 1;
}

int StructureInventoryForm::Navigate(int move)
{
    if (!m_editor.ChangesMayBeLost()) return 1;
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
    m_editor.CanClose(0);
    return 1;
}

int StructureInventoryForm::Insert()
{
    if (!m_editor.ChangesMayBeLost()) return 1;
    ClearForm(false);
    m_names->setFocus();
    m_editor.CanClose(0);
    SetNewMode(1);
    return 1;
}

int StructureInventoryForm::Delete()
{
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
    // Only a structure of a direct-dollar occupancy type has a damage function of its own.
    bool ownFunction = false;
    {
        const KeptListPosition kept(types);
        ownFunction = types->isDirectDollar(doomed.getOccupancyTypeId());
    }
    kit::Notice question;
    question.parent = &m_editor;
    question.title = messageText("Delete");
    question.text = messageText(ownFunction ? "DeleteStructureOwnFunction" : "DeleteStructure", {name});
    question.buttons = kit::okButtons(true);
    if (kit::runNotice(question) != kit::kAnswerOk) return 1;
    if (!m_editor.DeleteStructureNamed(name)) return 1;
    m_navigator->SetCount(m_navigator->GetCount() - 1);
    m_names->RemoveName(index);
    ClearForm(true);
    m_editor.CanClose(0);
    m_navigator->SetPosition(index + 1);
    if (m_navigator->GetCount() > 0) Navigate(3);
    if (m_navigator->GetCount() == 0) {
        m_navigator->SetPosition(0);
        SetNewMode(1);
    }
    return 1;
}

// ---- The companions of the form ---------------------------------------------------------------------

int StructureInventoryForm::OptionalInfo()
{
    if (!keptCompanion(m_editor, m_optional, "OptionalStructureInfo")) return 1;
    m_optional->PlaceOver(&m_editor);
    m_optional->SetStructure(m_structure.get());
    if (m_optional->RunModal() == kit::kAnswerOk) m_editor.SetModified(1);
    OptionalCheck();
    return 1;
}

int StructureInventoryForm::StructureStages()
{
    if (!keptCompanion(m_editor, m_stages, "StructureStages")) return 1;
    m_stages->PlaceOver(&m_editor);
    m_stages->SetStructure(m_structure.get());
    if (m_stages->RunModal() == kit::kAnswerOk) m_editor.SetModified(1);
    StructureStagesCheck();
    return 1;
}
