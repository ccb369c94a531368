/*
 * Gives cells their attributes through records made on demand, and keeps the row and column header
 * stores in step with the table's list. Writing to a cell creates its record and may grow the
 * list, while reading leaves the list alone and answers with an unset value where there is no
 * record. The observer is told of a change after the list has made it, picks the store by
 * dimension and repeats the operation there. Column size changes are the exception, as they can
 * only enlarge the header store.
 */
#include "TableStores.h"

#include "ktable.h"

// ---- klist -----------------------------------------------------------------------------------

void klist::SetCellBackground(int row, int column, TableColour colour) { RecordAt(row, column).SetBackground(colour); }
// RecordAt makes a missing record and grows the list to reach the cell: setting cell (4, 1) in a
// list of 2 by 2 first makes it 5 rows, and observers hear of that.
void klist::SetCellEditor(int row, int column, ktableEditor* editor) { RecordAt(row, column).SetEditor(editor); }
void klist::SetCellFont(int row, int column, TableFont font) { RecordAt(row, column).SetFont(font); }
void klist::SetCellForeground(int row, int column, TableColour colour) { RecordAt(row, column).SetForeground(colour); }
void klist::SetCellJustify(int row, int column, int justify) { RecordAt(row, column).SetJustify(justify); }
void klist::SetCellReadOnly(int row, int column, int readOnly) { RecordAt(row, column).SetReadOnly(readOnly); }
void klist::SetCellTextString(int row, int column, const char* text) { RecordAt(row, column).SetTextString(text); }
void klist::SetCellText(int row, int column, const QString& text) { RecordAt(row, column).SetText(text); }
void klist::SetCellExtra(int row, int column, int extra) { RecordAt(row, column).SetExtra(extra); }

// A null font means unset, both for a cell without a record and for one outside the list.
TableFont klist::GetCellFont(int row, int column) const
{
    const ktableCellAttributes* record = GetCell(row, column);
    return record ? record->GetFont() : nullptr;
}

int klist::GetCellJustify(int row, int column) const
{
    const ktableCellAttributes* record = GetCell(row, column);
    return record ? record->GetJustify() : kJustifyUnset;
}

TableColour klist::GetCellForeground(int row, int column) const
{
    const ktableCellAttributes* record = GetCell(row, column);
    return record ? record->GetForeground() : 0;
}

TableColour klist::GetCellBackground(int row, int column) const
{
    const ktableCellAttributes* record = GetCell(row, column);
    return record ? record->GetBackground() : 0;
}

ktableEditor* klist::GetCellEditor(int row, int column) const
{
    const ktableCellAttributes* record = GetCell(row, column);
    return record ? record->GetEditor() : nullptr;
}

// Here -1 is the unset mark, because 0 is a real setting, namely not read-only.
int klist::GetCellReadOnly(int row, int column) const
{
    const ktableCellAttributes* record = GetCell(row, column);
    return record ? record->GetReadOnly() : -1;
}

// A result of 0 does not tell a cell without a record from one whose extra was set to 0.
int klist::GetCellExtra(int row, int column) const
{
    const ktableCellAttributes* record = GetCell(row, column);
    return record ? record->GetExtra() : 0;
}

const char* klist::GetCellTextString(int row, int column) const
{
    const ktableCellAttributes* record = GetCell(row, column);
    return record ? record->GetTextString() : nullptr;
}

QString klist::GetCellText(int row, int column) const { return qtText(GetCellTextString(row, column)); }

// ---- ktablemainObserver ----------------------------------------------------------------------

kheaderList* ktablemainObserver::storeOf(int dimension) const
{
    // Rows and columns have separate stores; any other dimension gives null, which the hooks below
    // take as nothing to do.
    if (dimension == kDimensionRows) return m_table.GetRowHeaderStore();
    if (dimension == kDimensionColumns) return m_table.GetColumnHeaderStore();
    return nullptr;
}

void ktablemainObserver::RowsOrColumnsInserted(int position, int count, int dimension)
{
    if (kheaderList* store = storeOf(dimension)) store->Insert(position, count, dimension);
}

void ktablemainObserver::RowsOrColumnsMoved(int from, int to, int count, int dimension)
{
    if (kheaderList* store = storeOf(dimension)) store->Move(from, to, count, dimension);
}

// Removing columns also removes their headers, unlike shrinking the column count, which leaves the
// headers in place.
void ktablemainObserver::RowsOrColumnsRemoved(int position, int count, int dimension)
{
    if (kheaderList* store = storeOf(dimension)) store->Remove(position, count, dimension);
}

void ktablemainObserver::SizeChanged(int oldCount, int newCount, int dimension)
{
    kheaderList* store = storeOf(dimension);
    if (!store) return;
    // Rows follow the new count both ways. Columns only grow, and only past what the store already
    // has: with 5 headers, going from 2 to 4 columns changes nothing, going from 4 to 6 makes 6
    // headers, and going back to 3 keeps all 6.
    if (dimension == kDimensionRows)
        store->SetSize(newCount, dimension);
    else if (newCount > oldCount && newCount > store->GetColumnCount())
        store->SetSize(newCount, dimension);
}

void ktablemainObserver::RowsOrColumnsExchanged(int first, int second, int count, int dimension)
{
    if (kheaderList* store = storeOf(dimension)) store->Exchange(first, second, count, dimension);
}
