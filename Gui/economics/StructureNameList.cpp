/*
 * Holds the names in a string list model that can be replaced as a whole, instead of adding items
 * one by one. The methods that change the names block the box's signals, so a refill or an added
 * entry does not reach the owner's handler as a selection change. Only popping the list down
 * notifies the owner from here.
 */
#include "StructureNameList.h"

#include "TextItem.h"
#include "Window.h"

#include <QListView>
#include <QSignalBlocker>
#include <QStringListModel>

StructureNameList::StructureNameList(QWidget* parent) : ComboboxPopdown(parent)
{
    m_model = new QStringListModel(this);
    setModel(m_model);
    // Widths are not measured over every name, and the pop-down draws only the rows it shows.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(24);
    auto* list = new QListView(this);
    list->setUniformItemSizes(true);
    setView(list);
}

StructureNameList* StructureNameList::FromTag(QWidget* windowOrGroup, const QString& tag)
{
    auto* old = kit::findItem<QWidget>(windowOrGroup, tag);
    // Read before the replacement, because the old item's filter has to carry over to the new box.
    const QString filterText = old ? old->property("filterSpec").toString() : QString();
    auto* box = new StructureNameList();
    kit::replaceItem(windowOrGroup, tag, box);
    box->setProperty("filterSpec", filterText);
    box->SetFilterSpec(filterText);
    return box;
}

void StructureNameList::SetNames(const QStringList& names)
{
    const QSignalBlocker quiet(this);
    m_model->setStringList(names);
    setCurrentIndex(-1);
    setEditText(QString());
}

void StructureNameList::AppendName(const QString& name)
{
    const QSignalBlocker quiet(this);
    // The first row put into an empty QComboBox becomes current and overwrites the typed text, so
    // both are saved. The text goes back last because setting the index rewrites it.
    const QString text = currentText();
    const int index = currentIndex();
    const int row = m_model->rowCount();
    m_model->insertRows(row, 1);
    m_model->setData(m_model->index(row, 0), name);
    setCurrentIndex(index);
    setEditText(text);
}

void StructureNameList::RemoveName(int index)
{
    // An index of -1, as a search without a match gives, changes nothing.
    if (index < 0 || index >= m_model->rowCount()) return;
    const QSignalBlocker quiet(this);
    m_model->removeRows(index, 1);
}

void StructureNameList::showPopup()
{
    notify(0);
    ComboboxPopdown::showPopup();
}
