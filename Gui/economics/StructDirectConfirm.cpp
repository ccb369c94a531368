/*
 * Runs a window with a number table whose two error columns follow a choice among five error
 * types. LoadInit wires the choice, the table and the row commands; every change of the choice
 * leads through ChosenType to SetErrorColumns, which titles or hides the columns. Open must run
 * after LoadInit, since it uses the table and the buttons found there.
 */
#include "StructDirectConfirm.h"

#include "ErrorColumns.h"
#include "InputTableRows.h"

#include "Messages.h"
#include "Table.h"
#include "TableViews.h"
#include "TextItem.h"

#include "KitFailure.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include <algorithm>

namespace {

const char* const kTypeTags[5] = {"None", "Normal", "LogNormal", "Triangular", "Uniform"};
constexpr int kTableRows = 100;
// The width a hidden error column is given when its type shows it.
constexpr int kErrorColumnWidth = 185;

} // namespace

void StructDirectConfirm::LoadInit(QWidget* form)
{
    // Looked up before the base loads, so a form without the choice fails here with a clear
    // message.
    QWidget* container = kit::findItem<QWidget>(form, "Container");
    QWidget* type = container ? kit::findItem<QWidget>(container, "Type") : nullptr;
    if (!type) throw kit::Failure("The depth-dollar table confirm has no \"Type\" choice in its \"Container\".");
    Confirm::LoadInit(form);
    m_type = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i)
        if (auto* choice = kit::findItem<QAbstractButton>(type, kTypeTags[i])) m_type->addButton(choice, i);
    connect(m_type, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) SetErrorColumns();
    });

    m_table = Table::FromTag(*this, "DirectDepthDollarTable");
    // Cells edited as numbers, rows numbered, and "DeleteRow" offered while a row is chosen.
    useNumberTable(*m_table, *this);
    InstallCommands({
        {"InsertRow", [this](kit::Window&) { return insertRowBeforeSelected(*m_table), 1; }, {}},
        {"DeleteRow", [this](kit::Window&) { return deleteSelectedRow(*m_table), 1; },
         [this](kit::Window&) { return selectedRowOf(*m_table) >= 0; }},
    });
    m_depthError = TextItem::FromTag(this, "DepthError");
}

// QButtonGroup gives -1 when nothing is checked; the maximum turns that into 0, "None".
int StructDirectConfirm::ChosenType() const { return m_type ? std::max(m_type->checkedId(), 0) : 0; }

void StructDirectConfirm::SetErrorColumns()
{
    switch (ChosenType()) {
    case 1: arrangeErrorColumns(*m_table, {0.0, messageText("StdDev"), kErrorColumnWidth}, {}); break;
    case 2: arrangeErrorColumns(*m_table, {0.0, messageText("LogStdDev"), kErrorColumnWidth}, {}); break;
    case 3:
    case 4:
        // Both types are described by two limits, so only they show the second error column.
        arrangeErrorColumns(*m_table, {0.0, messageText("MaxLimit"), kErrorColumnWidth},
                            {0.0, messageText("MinLimit"), kErrorColumnWidth});
        break;
    default: arrangeErrorColumns(*m_table, {}, {});
    }
}

void StructDirectConfirm::Open()
{
    m_table->GetCellView()->clearSelection();
    // Going through 0 rows drops the old entries; setting 100 directly would keep them.
    m_table->SetRowCount(0);
    m_table->SetRowCount(kTableRows);
    if (QAbstractButton* none = m_type->button(0)) none->setChecked(true);
    // Called directly because the toggle signal stays silent when "None" was already checked.
    SetErrorColumns();
    UpdateCommandStates();
    Confirm::Open();
}

int StructDirectConfirm::Accept() { return Confirm::CanClose(1); }
