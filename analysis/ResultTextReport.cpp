/*
 * Keeps a report's rows as texts and reads them out cell by cell through a cursor made of the
 * current row and the current item. A run starts with clearRows, adds its rows, may mark cells
 * with '+' and ends with rewind, after which nextItem walks along a row and nextRow moves on. Item
 * numbers start at m_firstItem, which is subtracted to get the place in the row.
 */
#include "ResultTextReport.h"

#include "NumberConversion.h"

namespace {

// '+' in front of the cell's text unless it already begins with one.
void markCell(ResultTextReport::Cell& cell)
{
    // A cell without text becomes an empty one first, so it ends up as "+".
    if (!cell) cell = std::string();
    if (cell->empty() || cell->front() != '+') cell->insert(cell->begin(), '+');
}

} // namespace

ResultTextReport::ResultTextReport(int firstItem, int itemsPerRow, bool wrapAfterLast)
    : m_firstItem(firstItem), m_wrapAfterLast(wrapAfterLast)
{
    m_rowCount = 0;
    m_columnCount = itemsPerRow;
    m_currentRow = 0;
    m_currentItem = firstItem;
}

std::string ResultTextReport::formatValue(const char* format, double value, bool missingTest)
{
    if (missingTest && value == -901.0) return missingText();
    // As the C locale writes it, in full whatever its magnitude.
    return numconv::format(format, value);
}

void ResultTextReport::clearRows()
{
    m_rows.clear();
    m_rowCount = 0;
    rewind();
}

int ResultTextReport::addRow(Row row)
{
    // Each row gets exactly the column count, which the marking functions rely on when they test
    // only against m_columnCount.
    row.resize(static_cast<std::size_t>(m_columnCount), Cell(std::string()));
    m_rows.push_back(std::move(row));
    m_rowCount = static_cast<int>(m_rows.size());
    return m_rowCount - 1;
}

ResultTextReport::Cell& ResultTextReport::cell(int row, int item)
{
    // Nothing is checked here, so row and item must be in range. With a first item of -2, item 0
    // is at place 2.
    return m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(item - m_firstItem)];
}

void ResultTextReport::markChangedRow(int row)
{
    // 0 - m_firstItem is the place of item 0: with a first item of -2 it is 2, so a report of two
    // columns has no such cell and stays unmarked.
    if (row < 0 || row >= m_rowCount || 0 - m_firstItem >= m_columnCount) return;
    markCell(cell(row, 0));
}

void ResultTextReport::markTotalRow(int row)
{
    if (row < 0 || row >= m_rowCount || m_columnCount < 1) return;
    markCell(cell(row, m_firstItem));
}

void ResultTextReport::rewind()
{
    m_currentRow = 0;
    m_currentItem = m_firstItem;
}

const char* ResultTextReport::nextItem()
{
    if (!onRow()) return nullptr;
    const Row& row = m_rows[static_cast<std::size_t>(m_currentRow)];
    const int index = m_currentItem - m_firstItem;
    if (index < 0 || index >= static_cast<int>(row.size())) {
        // Only the item wraps, so without a call of nextRow the same row is read again.
        if (m_wrapAfterLast) m_currentItem = m_firstItem;
        return nullptr;
    }
    ++m_currentItem;
    const Cell& text = row[static_cast<std::size_t>(index)];
    // The item has already advanced, so a null for a cell without text doesn't stop the reading.
    // The pointer lasts only until the cell's text changes.
    return text ? text->c_str() : nullptr;
}

int ResultTextReport::nextRow()
{
    const int more = QueryObject::nextRow();
    m_currentItem = m_firstItem;
    return more;
}
