/*
 * Lets the user narrow the inventory by category and type, stream and module, and hands the choice
 * back as a StructureFilters value. LoadInit binds each toggle to its list; Run refills the lists,
 * shows the filters it is given and blocks until the window closes, after which the caller asks
 * IsAccepted and reads GetFilters. The choice lives only in the widgets, so GetFilters has to be
 * read before another Run refills them. m_filling mutes the change signals while Run sets the
 * widgets, which leaves "OKCmd" to follow the user's own edits.
 */
#include "StructureFilterDlg.h"

#include "EconomicLists.h"
#include "OccupancyTypeEntries.h"

#include "DamageCategoryList.h"
#include "DamageFunctionList.h"
#include "StreamList.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "Study.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QPointer>

#include <map>

namespace {

// Each pair row carries its category and type as item data, so they are read back exactly instead
// of being cut out of the padded row text.
constexpr int kPairCategoryRole = Qt::UserRole + 1;
constexpr int kPairTypeRole = Qt::UserRole + 2;

void addRows(QListWidget* list, const std::vector<ComboboxValue>& entries)
{
    for (const ComboboxValue& entry : entries) list->addItem(entry.title);
}

} // namespace

QString StructureFilterDlg::PairText(const CategoryTypePair& pair)
{
    // asprintf takes %s as UTF-8, hence the conversions. The width is a minimum: a 5-character
    // category gets 26 blanks of padding and the separating blank, while one longer than 31 is
    // kept whole and pushes the type to the right.
    return QString::asprintf("%-31s %s", pair.category.toUtf8().constData(), pair.type.toUtf8().constData());
}

void StructureFilterDlg::LoadInit(QWidget* form)
{
    m_pairs = {kit::findItem<QAbstractButton>(form, "FilterCategory"), kit::findItem<QListWidget>(form, "CatOcctypeList")};
    m_streams = {kit::findItem<QAbstractButton>(form, "FilterStream"), kit::findItem<QListWidget>(form, "StreamList")};
    m_modules = {kit::findItem<QAbstractButton>(form, "FilterModule"), kit::findItem<QListWidget>(form, "ModuleList")};
    Dialog::LoadInit(form);
    for (const Filter* filter : {&m_pairs, &m_streams, &m_modules}) {
        // The toggle handler captures this copy of the two pointers, so it does not depend on the
        // loop variable.
        const Filter f = *filter;
        connect(f.list, &QListWidget::itemSelectionChanged, this, [this] {
            if (m_filling) return;
            SetModified(1);
        });
        connect(f.toggle, &QAbstractButton::toggled, this, [this, f] { ToggleChanged(f); });
    }
    InstallCommands({
        {"OKCmd", [this](kit::Window&) { return OkCmd(); }, [this](kit::Window&) { return IsModified() != 0; }},
        {"CancelCmd", [this](kit::Window&) { return CancelCmd(); }, {}},
    });
    // Brings each list in line with its toggle as loaded. m_filling is false here, so these calls
    // set the modified flag; SetModified(0) therefore has to come after them.
    for (const Filter* filter : {&m_pairs, &m_streams, &m_modules}) ToggleChanged(*filter);
    SetModified(0);
    m_accepted = 0;
}

void StructureFilterDlg::SetModified(int flag)
{
    Dialog::SetModified(flag);
    SetCommandState("OKCmd", flag != 0);
}

// Switching a filter off also drops its selection, so a disabled list holds no selected rows. When
// Run changes the toggle, m_filling is set and the window stays unmodified.
void StructureFilterDlg::ToggleChanged(const Filter& filter)
{
    const bool on = filter.toggle->isChecked();
    if (!on) filter.list->clearSelection();
    filter.list->setEnabled(on);
    if (!m_filling) SetModified(1);
}

void StructureFilterDlg::Run(const StructureFilters& current)
{
    // Set before the lists are touched, because clearing and selecting rows fires the handlers
    // connected in LoadInit.
    m_filling = true;
    Study* study = getStudy();
    for (const Filter* filter : {&m_pairs, &m_streams, &m_modules}) filter->list->clear();
    if (study) {
        // Each category with "Direct" first, then its occupancy types in name order.
        std::map<int, std::vector<QString>> typesOf;
        // The entries come in name order, so appending keeps each category's types sorted. Direct
        // entries are skipped, as the single "Direct" row of a category stands for them.
        for (const OccupancyTypeEntry& type :
             occupancyTypeEntries(study->mp_damageFunctionList.get(), DbfFileZbDataManager::kOrderName))
            if (!type.direct) typesOf[type.categoryId].push_back(type.name);
        for (const ComboboxValue& category : namesInOrder(study->mp_damageCategoryList.get(), DbfFileZbDataManager::kOrderName)) {
            std::vector<QString> types{"Direct"};
            // A category without types gets an empty vector from operator[] and still shows its
            // "Direct" row.
            for (const QString& type : typesOf[category.id]) types.push_back(type);
            for (const QString& type : types) {
                // Giving the list as parent appends the row and makes the list its owner, so
                // clear() deletes it on the next Run.
                auto* row = new QListWidgetItem(PairText({category.title, type}), m_pairs.list);
                row->setData(kPairCategoryRole, category.title);
                row->setData(kPairTypeRole, type);
            }
        }
        addRows(m_streams.list, namesInOrder(study->mp_streamList.get(), DbfFileZbDataManager::kOrderName));
        StructureModuleAssignManager* modules = study->mp_structureModuleAssignedManager.get();
        // Modules are listed in id order, unlike the other lists; without a module manager a null
        // list is passed.
        addRows(m_modules.list, namesInOrder(modules ? modules->getModuleData() : nullptr, DbfFileZbDataManager::kOrderId));
    }
    auto show = [](const Filter& filter, bool on, const std::function<bool(QListWidgetItem*)>& chosen) {
        filter.toggle->setChecked(on);
        // Set here as well, because setChecked emits toggled only when the state changes.
        filter.list->setEnabled(on);
        filter.list->clearSelection();
        // The tests passed as chosen dereference the filter's optional, so they must not run for a
        // filter that is off.
        if (!on) return;
        // A filter value that matches no row selects nothing, and is then missing from what
        // GetFilters returns.
        for (int row = 0; row < filter.list->count(); ++row)
            if (chosen(filter.list->item(row))) filter.list->item(row)->setSelected(true);
    };
    show(m_pairs, current.pairs.has_value(), [&current](QListWidgetItem* row) {
        const CategoryTypePair pair{row->data(kPairCategoryRole).toString(), row->data(kPairTypeRole).toString()};
        return std::find(current.pairs->begin(), current.pairs->end(), pair) != current.pairs->end();
    });
    show(m_streams, current.streams.has_value(), [&current](QListWidgetItem* row) { return current.streams->contains(row->text()); });
    show(m_modules, current.modules.has_value(), [&current](QListWidgetItem* row) { return current.modules->contains(row->text()); });
    m_filling = false;
    SetModified(0);
    // Cleared before the window opens, so that closing it in any way but "OKCmd" reads as not
    // accepted.
    m_accepted = 0;
    RunModal([this] { Dialog::Open(); });
}

StructureFilters StructureFilterDlg::GetFilters() const
{
    StructureFilters filters;
    auto selected = [](const Filter& filter, const std::function<void(QListWidgetItem*)>& take) {
        for (int row = 0; row < filter.list->count(); ++row)
            if (filter.list->item(row)->isSelected()) take(filter.list->item(row));
    };
    if (m_pairs.toggle->isChecked()) {
        // emplace makes the filter present even if no row is selected, which keeps "on but empty"
        // distinct from "off".
        filters.pairs.emplace();
        selected(m_pairs, [&filters](QListWidgetItem* row) {
            filters.pairs->push_back({row->data(kPairCategoryRole).toString(), row->data(kPairTypeRole).toString()});
        });
    }
    if (m_streams.toggle->isChecked()) {
        filters.streams.emplace();
        selected(m_streams, [&filters](QListWidgetItem* row) { filters.streams->append(row->text()); });
    }
    if (m_modules.toggle->isChecked()) {
        filters.modules.emplace();
        selected(m_modules, [&filters](QListWidgetItem* row) { filters.modules->append(row->text()); });
    }
    return filters;
}

int StructureFilterDlg::OkCmd()
{
    // Set before Close, so the answer is in place when Run returns to its caller.
    m_accepted = 1;
    Close();
    return 1;
}

int StructureFilterDlg::CancelCmd()
{
    Close();
    return 1;
}
