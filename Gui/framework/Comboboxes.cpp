/*
 * Implements combo boxes that keep an id and a description beside each title and let their owner
 * fill them on demand. Qt's selection signals and the lookups both go through notify, which calls
 * the owner's handler; the handler can use the same lookups and fill methods, because a nested
 * notify returns at once. The FromTag functions swap a box into a form in place of the tagged item
 * and carry its filter text over.
 */
#include "Comboboxes.h"

#include "KitFailure.h"
#include "TextItem.h"
#include "Window.h"
#include "WindowBases.h"

#include <QHeaderView>
#include <QLayout>
#include <QStandardItemModel>

namespace {

constexpr int kIdRole = Qt::UserRole + 1;

template <class T>
T* replaceCombobox(QWidget* windowOrGroup, const QString& tag, T* replacement)
{
    auto* old = kit::findItem<QWidget>(windowOrGroup, tag);
    if (!old) {
        // The replacement has no parent yet, so nothing else would free it once the exception
        // leaves.
        delete replacement;
        throw kit::Failure("There is no combo box \"" + tag.toStdString() + "\".");
    }
    const QString filterText = old->property("filterSpec").toString();
    kit::replaceItem(windowOrGroup, tag, replacement);
    replacement->setProperty("filterSpec", filterText);
    return replacement;
}

} // namespace

ComboboxBase::ComboboxBase(QWidget* parent) : QComboBox(parent)
{
    // Keeps Enter in an editable box from adding the typed text as an entry without a record id.
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { notify(3); });
    connect(this, qOverload<int>(&QComboBox::activated), this, [this] { notify(5); });
}

void ComboboxBase::notify(int kind)
{
    // A refill from inside the handler does not call it again.
    if (!m_notify || m_inNotify) return;
    m_inNotify = true;
    m_notify(*this, kind);
    m_inNotify = false;
}

void ComboboxBase::AppendValue(const ComboboxValue& value)
{
    // The first item added to an empty box becomes current, which would otherwise be reported as a
    // selection change.
    const QSignalBlocker quiet(this);
    addItem(value.title);
    const int index = count() - 1;
    setItemData(index, value.id, kIdRole);
    SetValueText(index, value.description);
}

// The description is kept twice: as the tooltip, which ValueAt reads back, and in column 1 when
// the model has one, which the pop-down draws.
void ComboboxBase::SetValueText(int index, const QString& description)
{
    setItemData(index, description, Qt::ToolTipRole);
    if (auto* model = qobject_cast<QStandardItemModel*>(this->model()); model && model->columnCount() > 1) {
        auto* item = model->item(index, 1);
        // addItem fills column 0 only, so the cell beside a new entry has to be created the first
        // time.
        if (!item) model->setItem(index, 1, item = new QStandardItem());
        item->setText(description);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
}

ComboboxValue ComboboxBase::ValueAt(int index) const
{
    // A failed search can be passed on directly: -1 gives an empty value whose id is -1.
    if (index < 0 || index >= count()) return {};
    return {itemText(index), itemData(index, kIdRole).toInt(), itemData(index, Qt::ToolTipRole).toString()};
}

int ComboboxBase::GetValueCount()
{
    notify(0);
    return count();
}

int ComboboxBase::FindValueById(int id)
{
    // Called for its notification, so that the owner can refill the list before the search reads
    // it.
    GetValueCount();
    for (int i = 0; i < count(); ++i)
        if (itemData(i, kIdRole).toInt() == id) return i;
    return -1;
}

int ComboboxBase::FindValueByText(const QString& text)
{
    // An empty text matches no entry, even one with an empty title, and asks for no refill.
    if (text.isEmpty()) return -1;
    notify(0);
    for (int i = 0; i < count(); ++i)
        if (itemText(i) == text) return i;
    return -1;
}

void ComboboxBase::SelectIndex(int index)
{
    if (index >= 0) notify(0);
    // Checked after the notification, because a refill may have changed the count: index 5 in a
    // list that now has 3 entries selects none.
    setCurrentIndex(index < count() ? index : -1);
    if (index < 0 && isEditable()) setEditText(QString());
}

void ComboboxBase::RemoveAllValues()
{
    const int n = GetValueCount();
    const QSignalBlocker quiet(this);
    // With nothing selected and the rows taken from the end, no removal passes the selection on to
    // a neighbouring entry.
    setCurrentIndex(-1);
    for (int i = n - 1; i >= 0; --i) removeItem(i);
}

// ---- ComboboxPopdown ---------------------------------------------------------------------------

ComboboxPopdown::ComboboxPopdown(QWidget* parent) : ComboboxBase(parent)
{
    setEditable(true);
    m_entry = new TextItem(this);
    setLineEdit(m_entry);
    // Must follow setLineEdit; the box's default completer would otherwise extend the typed text
    // to an existing title.
    setCompleter(nullptr);
}

void ComboboxPopdown::SetFilterSpec(const QString& filterText) { m_entry->SetFilterSpec(filterText); }

ComboboxPopdown* ComboboxPopdown::FromTag(QWidget* windowOrGroup, const QString& tag)
{
    auto* box = replaceCombobox(windowOrGroup, tag, new ComboboxPopdown());
    box->SetFilterSpec(box->property("filterSpec").toString());
    return box;
}

// ---- DescriptionCombobox -----------------------------------------------------------------------

Choicebox::Choicebox(QWidget* parent) : QTreeView(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

void Choicebox::FitColumns(const QComboBox& box)
{
    int widest = 0;
    for (int i = 0; i < box.count(); ++i) widest = std::max(widest, box.fontMetrics().horizontalAdvance(box.itemText(i)));
    setColumnWidth(0, widest + 10);
    setColumnWidth(1, 275);
}

DescriptionCombobox::DescriptionCombobox(QWidget* parent) : ComboboxBase(parent)
{
    // Two columns from the start, since SetValueText writes the description cell only if the model
    // has a second column.
    auto* model = new QStandardItemModel(0, 2, this);
    setModel(model);
    m_list = new Choicebox();
    setView(m_list);
}

void DescriptionCombobox::showPopup()
{
    notify(0);
    m_list->FitColumns(*this);
    // The list would otherwise open at the width of the box and could cut the descriptions off.
    // Columns of 100 and 275 ask for at least 379.
    view()->setMinimumWidth(m_list->columnWidth(0) + m_list->columnWidth(1) + 4);
    QComboBox::showPopup();
}

DescriptionCombobox* DescriptionCombobox::FromTag(QWidget* windowOrGroup, const QString& tag)
{
    return replaceCombobox(windowOrGroup, tag, new DescriptionCombobox());
}
