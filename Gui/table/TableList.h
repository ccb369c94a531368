#pragma once
// The list behind each view of the table: a grid of rows by columns whose cells hold owned
// records (none where a cell has nothing of its own), with the list operations the table's users
// call (insert, remove, move, exchange and resize of rows or columns) and observers told of each.
//
// Observers hear of a change twice: before it (a Qt model must announce it first) and after it
// (the five hooks the header stores follow). Dimension 1 means rows, 2 columns.

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

enum : int { kDimensionRows = 1, kDimensionColumns = 2 };

class TableListObserver {
public:
    virtual ~TableListObserver() = default;

    virtual void AboutToInsert(int /*position*/, int /*count*/, int /*dimension*/) {}
    virtual void AboutToRemove(int /*position*/, int /*count*/, int /*dimension*/) {}
    virtual void AboutToMove(int /*from*/, int /*to*/, int /*count*/, int /*dimension*/) {}
    virtual void AboutToExchange(int /*first*/, int /*second*/, int /*count*/, int /*dimension*/) {}
    virtual void AboutToChangeSize(int /*oldCount*/, int /*newCount*/, int /*dimension*/) {}

    virtual void RowsOrColumnsInserted(int /*position*/, int /*count*/, int /*dimension*/) {}
    virtual void RowsOrColumnsMoved(int /*from*/, int /*to*/, int /*count*/, int /*dimension*/) {}
    virtual void RowsOrColumnsRemoved(int /*position*/, int /*count*/, int /*dimension*/) {}
    virtual void SizeChanged(int /*oldCount*/, int /*newCount*/, int /*dimension*/) {}
    virtual void RowsOrColumnsExchanged(int /*first*/, int /*second*/, int /*count*/, int /*dimension*/) {}
};

template <class Record>
class TableList {
public:
    TableList() = default;
    // A copy holds copies of the records (the records' own copy) and no observers.
    TableList(const TableList& other) : m_rows(other.m_rows), m_columns(other.m_columns)
    {
        m_cells.resize(other.m_cells.size());
        for (std::size_t i = 0; i < other.m_cells.size(); ++i)
            if (other.m_cells[i]) m_cells[i] = std::make_unique<Record>(*other.m_cells[i]);
    }
    TableList& operator=(const TableList&) = delete;
    virtual ~TableList() = default;

    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_columns; }
    bool Contains(int row, int column) const { return row >= 0 && column >= 0 && row < m_rows && column < m_columns; }

    // The record of the cell; none outside the list or where the cell has none.
    Record* GetCell(int row, int column) const
    {
        return Contains(row, column) ? m_cells[index(row, column)].get() : nullptr;
    }
    // Stores the record in the cell (the list owns it), growing the list to reach the cell; the
    // record held before is deleted.
    void SetCell(int row, int column, std::unique_ptr<Record> record)
    {
        if (row < 0 || column < 0) return;
        if (row >= m_rows) SetSize(row + 1, kDimensionRows);
        if (column >= m_columns) SetSize(column + 1, kDimensionColumns);
        m_cells[index(row, column)] = std::move(record);
    }
    // The cell's record, made with every value unset when it has none.
    Record& RecordAt(int row, int column)
    {
        if (Record* record = GetCell(row, column)) return *record;
        auto made = std::make_unique<Record>();
        Record& record = *made;
        SetCell(row, column, std::move(made));
        return record;
    }
    // Deletes the cell's record.
    void ClearCell(int row, int column)
    {
        if (Contains(row, column)) m_cells[index(row, column)].reset();
    }
    // Calls the visitor with (row, column, record) for every record, row by row.
    template <class Visitor>
    void ForEachRecord(Visitor&& visit) const
    {
        for (int r = 0; r < m_rows; ++r)
            for (int c = 0; c < m_columns; ++c)
                if (Record* record = m_cells[index(r, c)].get()) visit(r, c, *record);
    }
    // The same over one row or one column.
    template <class Visitor>
    void ForEachInRow(int row, Visitor&& visit) const
    {
        if (row < 0 || row >= m_rows) return;
        for (int c = 0; c < m_columns; ++c)
            if (Record* record = m_cells[index(row, c)].get()) visit(c, *record);
    }
    template <class Visitor>
    void ForEachInColumn(int column, Visitor&& visit) const
    {
        if (column < 0 || column >= m_columns) return;
        for (int r = 0; r < m_rows; ++r)
            if (Record* record = m_cells[index(r, column)].get()) visit(r, *record);
    }

    // ---- The list operations -------------------------------------------------------------
    // count empty rows (columns) before position (clamped to the list).
    void Insert(int position, int count, int dimension)
    {
        const int size = extent(dimension);
        if (count <= 0 || size < 0) return;
        position = std::clamp(position, 0, size);
        tell([&](TableListObserver& o) { o.AboutToInsert(position, count, dimension); });
        if (dimension == kDimensionRows) {
            std::vector<std::unique_ptr<Record>> blank(static_cast<std::size_t>(count) *
                                                       static_cast<std::size_t>(m_columns));
            m_cells.insert(m_cells.begin() + static_cast<std::ptrdiff_t>(index(position, 0)),
                           std::make_move_iterator(blank.begin()), std::make_move_iterator(blank.end()));
            m_rows += count;
        } else {
            rebuildColumns([&](int c) { return c < position ? c : (c < position + count ? -1 : c - count); },
                           m_columns + count);
        }
        tell([&](TableListObserver& o) { o.RowsOrColumnsInserted(position, count, dimension); });
    }
    // Deletes count rows (columns) from position, with their records.
    void Remove(int position, int count, int dimension)
    {
        const int size = extent(dimension);
        if (size < 0 || position < 0 || position >= size) return;
        count = std::min(count, size - position);
        if (count <= 0) return;
        tell([&](TableListObserver& o) { o.AboutToRemove(position, count, dimension); });
        if (dimension == kDimensionRows) {
            auto first = m_cells.begin() + static_cast<std::ptrdiff_t>(index(position, 0));
            m_cells.erase(first, first + static_cast<std::ptrdiff_t>(count) * m_columns);
            m_rows -= count;
        } else {
            rebuildColumns([&](int c) { return c < position ? c : c + count; }, m_columns - count);
        }
        tell([&](TableListObserver& o) { o.RowsOrColumnsRemoved(position, count, dimension); });
    }
    // Moves count rows (columns) from position from so that they start at position to.
    void Move(int from, int to, int count, int dimension)
    {
        const int size = extent(dimension);
        if (size < 0 || count <= 0 || from < 0 || to < 0 || from + count > size || to + count > size || from == to)
            return;
        tell([&](TableListObserver& o) { o.AboutToMove(from, to, count, dimension); });
        // The order of the moved lines after the move, as old positions.
        std::vector<int> order(static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i) order[static_cast<std::size_t>(i)] = i;
        auto first = order.begin() + from;
        if (to < from)
            std::rotate(order.begin() + to, first, first + count);
        else
            std::rotate(first, first + count, order.begin() + to + count);
        reorder(order, dimension);
        tell([&](TableListObserver& o) { o.RowsOrColumnsMoved(from, to, count, dimension); });
    }
    // Exchanges the count rows (columns) from first with those from second.
    void Exchange(int first, int second, int count, int dimension)
    {
        const int size = extent(dimension);
        if (size < 0 || count <= 0 || first < 0 || second < 0 || first + count > size || second + count > size ||
            first == second)
            return;
        tell([&](TableListObserver& o) { o.AboutToExchange(first, second, count, dimension); });
        std::vector<int> order(static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i) order[static_cast<std::size_t>(i)] = i;
        for (int i = 0; i < count; ++i)
            std::swap(order[static_cast<std::size_t>(first + i)], order[static_cast<std::size_t>(second + i)]);
        reorder(order, dimension);
        tell([&](TableListObserver& o) { o.RowsOrColumnsExchanged(first, second, count, dimension); });
    }
    // The row (column) count becomes count; records beyond it are deleted.
    void SetSize(int count, int dimension)
    {
        const int size = extent(dimension);
        if (size < 0 || count < 0 || count == size) return;
        tell([&](TableListObserver& o) { o.AboutToChangeSize(size, count, dimension); });
        if (dimension == kDimensionRows) {
            m_cells.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(m_columns));
            m_rows = count;
        } else {
            rebuildColumns([&](int c) { return c; }, count);
        }
        tell([&](TableListObserver& o) { o.SizeChanged(size, count, dimension); });
    }
    void SetRowCount(int count) { SetSize(count, kDimensionRows); }
    void SetColumnCount(int count) { SetSize(count, kDimensionColumns); }

    void AddObserver(TableListObserver* observer) { m_observers.push_back(observer); }
    void RemoveObserver(TableListObserver* observer)
    {
        m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
    }

private:
    std::size_t index(int row, int column) const
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(column);
    }
    int extent(int dimension) const
    {
        if (dimension == kDimensionRows) return m_rows;
        if (dimension == kDimensionColumns) return m_columns;
        return -1;
    }
    template <class Tell>
    void tell(Tell&& call)
    {
        // An observer may not add or remove observers while it is told.
        for (TableListObserver* observer : m_observers) call(*observer);
    }
    // New columns: newColumn c takes the old column source(c), or stays empty for -1; old
    // columns no new column takes are deleted.
    template <class Source>
    void rebuildColumns(Source&& source, int newColumns)
    {
        std::vector<std::unique_ptr<Record>> cells(static_cast<std::size_t>(m_rows) *
                                                   static_cast<std::size_t>(newColumns));
        for (int r = 0; r < m_rows; ++r) {
            for (int c = 0; c < newColumns; ++c) {
                const int old = source(c);
                if (old >= 0 && old < m_columns)
                    cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(newColumns) + static_cast<std::size_t>(c)] =
                        std::move(m_cells[index(r, old)]);
            }
        }
        m_cells = std::move(cells);
        m_columns = newColumns;
    }
    // Lines in the new order: new line i takes old line order[i].
    void reorder(const std::vector<int>& order, int dimension)
    {
        if (dimension == kDimensionRows) {
            std::vector<std::unique_ptr<Record>> cells(m_cells.size());
            for (int r = 0; r < m_rows; ++r)
                for (int c = 0; c < m_columns; ++c)
                    cells[index(r, c)] = std::move(m_cells[index(order[static_cast<std::size_t>(r)], c)]);
            m_cells = std::move(cells);
        } else {
            rebuildColumns([&](int c) { return order[static_cast<std::size_t>(c)]; }, m_columns);
        }
    }

    std::vector<std::unique_ptr<Record>> m_cells;  // row by row
    int m_rows = 0;
    int m_columns = 0;
    std::vector<TableListObserver*> m_observers;
};
