/*
 * Edits a levee's exterior and interior stages as pairs in a two-column table. Opening copies the
 * levee's rows into the table, and typed values stay there until "SaveCmd" writes them back
 * through StoreTable. Plot and report use the same ReadTable but fill a temporary levee, so they
 * show unsaved edits and leave the edited levee alone. LoadInit has to run before Open, because it
 * finds the table and keeps the titles that Open completes.
 */
#include "ExteriorInteriorDialog.h"

#include "LeveePlots.h"
#include "LeveeReports.h"

#include "InputTableRows.h"

#include "HostWindows.h"
#include "Messages.h"
#include "NewWindow.h"
#include "ReportFilling.h"
#include "Table.h"
#include "TableViews.h"
#include "TextItem.h"
#include "WindowTexts.h"

#include "Notices.h"

#include <QItemSelectionModel>

void ExteriorInteriorDialog::LoadInit(QWidget* form)
{
    m_name = TextItem::FromTag(form, "Name");
    m_description = TextItem::FromTag(form, "Description");
    Dialog::LoadInit(form);
    m_table = Table::FromTag(*this, "Exterior/InteriorTable");
    useNumberTable(*m_table, *this);
    // The titles are kept with their "%Distance%" mark. Open replaces it in a copy each time, so a
    // changed unit shows at the next opening; once replaced in place, the mark would be gone.
    m_titles[0] = m_table->GetColumnTitle(0);
    m_titles[1] = m_table->GetColumnTitle(1);
    auto always = [](kit::Window&) { return true; };
    // "SaveCmd" and "CancelCmd" are given no availability test, since SetModified switches them.
    InstallCommands({
        {"editDeleteRow", [this](kit::Window&) { return deleteRowCommand(*m_table, *this); }, [this](kit::Window&) { return selectedRowOf(*m_table) >= 0; }},
        {"editInsertRow", [this](kit::Window&) { return insertRowCommand(*m_table, *this); }, always},
        {"CloseCmd", [this](kit::Window&) { return CloseWindow(true); }, always},
        {"viewPlot", [this](kit::Window&) { return ShowFunction(false); }, always},
        {"viewReport", [this](kit::Window&) { return ShowFunction(true); }, always},
        {"SaveCmd", [this](kit::Window&) { return SaveAnswer(StoreTable()); }, {}},
        {"CancelCmd", [this](kit::Window&) { return CloseWindow(false); }, {}},
    });
    Forget();
}

void ExteriorInteriorDialog::SetModified(int flag)
{
    SetCommandState("SaveCmd", flag == 1);
    SetCommandState("CancelCmd", flag == 1);
    Dialog::SetModified(flag);
}

void ExteriorInteriorDialog::Open()
{
    const Levee* levee = GetLevee();
    if (!levee) {
        showMessageBox(this, "ZEB Notice", messageText("Levee Ext/Int Stage Cant Open"));
        return;
    }
    m_name->setText(QString::fromStdString(levee->getName()));
    m_description->setText(QString::fromStdString(levee->getDescription()));
    m_table->GetCellView()->scrollToTop();
    for (int c = 0; c < 2; ++c) m_table->SetColumnTitle(c, replaceFirst(m_titles[c], "%Distance%", distanceUnitsText()));
    ClearTable();
    FillTable();
    Dialog::Open();
    // Cancel is available from the start, even with nothing changed; a later SetModified with a
    // flag other than 1 disables it again.
    SetCommandState("CancelCmd", true);
}

void ExteriorInteriorDialog::ClearTable()
{
    // Going through zero rows drops the old cells; setting 100 alone would keep their text.
    m_table->SetRowCount(0);
    m_table->SetRowCount(100);
}

void ExteriorInteriorDialog::FillTable()
{
    m_table->GetCellView()->clearSelection();
    m_table->SetRowCount(0);
    m_table->SetRowCount(100);
    const Levee* levee = GetLevee();
    if (!levee) return;
    const int rows = levee->getInteriorExteriorRowCount();
    // The table only grows here: 30 stored rows leave 100 to type in, while 120 stored rows give
    // 120.
    if (m_table->GetRowCount() < rows) m_table->SetRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        double exterior = Levee::kUnset;
        double interior = Levee::kUnset;
        // Rows below the count are the levee's own: none is refused.
        static_cast<void>(levee->getInteriorExteriorRow(row, exterior, interior));
        m_table->SetCellText(row, 0, printedOrEmpty("%.3lf", exterior));
        m_table->SetCellText(row, 1, printedOrEmpty("%.3lf", interior));
    }
}

bool ExteriorInteriorDialog::ReadTable(Levee& levee)
{
    // Ends an edit still open in a cell, so that its text is counted and read with the rest.
    m_table->CommitEdit();
    const int rows = functionRowCount(*m_table);
    // The count is set before the rows are written. A refusal stops the loop at once, so the rows
    // before it have already reached the levee when false comes back.
    if (levee.setInteriorExteriorRowCount(rows) != 0) return false;
    for (int row = 0; row < rows; ++row)
        if (levee.setInteriorExteriorRow(row, cellNumber(*m_table, row, 0), cellNumber(*m_table, row, 1)) != 0)
            return false;
    return true;
}

int ExteriorInteriorDialog::StoreTable()
{
    Levee* levee = GetLevee();
    if (!levee) return 0;
    // The answer is 0 without a levee and also when the levee refuses the count or a row.
    return ReadTable(*levee) ? 1 : 0;
}

int ExteriorInteriorDialog::ShowFunction(bool report)
{
    Levee shown = TemporaryLevee();
    // A row the levee refuses is not shown; the store tells it.
    static_cast<void>(ReadTable(shown));
    if (shown.getInteriorExteriorRowCount() < 1) return 1;
    if (report)
        openNewWindow<ExteriorInteriorReport>("Exterior/InteriorReport", this,
                                              [&](ExteriorInteriorReport& window) { window.SetShown(shown); });
    else
        openNewWindow<ExteriorInteriorPlot>("Exterior/InteriorPlot", this,
                                            [&](ExteriorInteriorPlot& window) { window.SetShown(shown); });
    // Answers 1 on every path, including an empty table, where no window opens.
    return 1;
}
