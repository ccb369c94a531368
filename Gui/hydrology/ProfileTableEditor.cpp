/*
 * Lets profile data be typed downward without running out of rows, by growing the table as an edit
 * starts.
 */
#include "ProfileTableEditor.h"

#include "Messages.h"

int ProfileTableEditor::BeginEdit(int row, int column, int flag, const QRect& rect)
{
    // In a table of ten rows, editing row 9 adds row 10.
    if (row == m_grown.GetRowCount() - 1) m_grown.SetRowCount(m_grown.GetRowCount() + 1);
    return TableTextEditor::BeginEdit(row, column, flag, rect);
}

void useProfileTableEditor(Table& table)
{
    auto* editor = new ProfileTableEditor(table);
    editor->SetFilterSpec(messageText("WSPEC10.2"));
    table.SetColumnEditor(-2, editor);
    table.SetColumnReadOnly(-2, 0);
    table.SetRowTitle(-1, "%d");
}
