#pragma once
// The three stores of a table: the cell store (klist), one record per cell that has an attribute
// of its own, and the two header stores (kheaderList), one record per row or column plus a default
// record for every row or every column. The observer ktablemainObserver repeats every change of
// the cell store's rows and columns on the matching header store.

#include "TableAttributes.h"
#include "TableList.h"

class ktable;
class ktableEditor;

class klist : public TableList<ktableCellAttributes> {
public:
    klist() = default;
    klist(const klist& other) = default;

    // Each sets one attribute of one cell, making the cell's record when it has none (a cell
    // outside the store grows the store to reach it).
    virtual void SetCellBackground(int row, int column, TableColour colour);
    virtual void SetCellEditor(int row, int column, ktableEditor* editor);
    virtual void SetCellFont(int row, int column, TableFont font);
    virtual void SetCellForeground(int row, int column, TableColour colour);
    virtual void SetCellJustify(int row, int column, int justify);
    virtual void SetCellReadOnly(int row, int column, int readOnly);
    virtual void SetCellTextString(int row, int column, const char* text);
    virtual void SetCellText(int row, int column, const QString& text);
    virtual void SetCellExtra(int row, int column, int extra);

    // The cell's own value, or the unset value (outside the store or without a record).
    TableFont GetCellFont(int row, int column) const;
    int GetCellJustify(int row, int column) const;
    TableColour GetCellForeground(int row, int column) const;
    TableColour GetCellBackground(int row, int column) const;
    ktableEditor* GetCellEditor(int row, int column) const;
    int GetCellReadOnly(int row, int column) const;
    int GetCellExtra(int row, int column) const;
    const char* GetCellTextString(int row, int column) const;
    QString GetCellText(int row, int column) const;
};

class kheaderList : public TableList<ktableHeaderAttributes> {
public:
    kheaderList() : m_default(std::make_unique<ktableHeaderAttributes>()) {}
    // The copy also copies the default record.
    kheaderList(const kheaderList& other)
        : TableList<ktableHeaderAttributes>(other), m_default(std::make_unique<ktableHeaderAttributes>(*other.m_default))
    {
    }

    // The values for every row (column) without its own.
    ktableHeaderAttributes& GetDefault() const { return *m_default; }

private:
    std::unique_ptr<ktableHeaderAttributes> m_default;
};

// Keeps the header stores of its table in step with the table's cell store: rows go to the row
// header store, columns to the column header store (which grows with the cells, never shrinks).
class ktablemainObserver : public TableListObserver {
public:
    explicit ktablemainObserver(ktable& table) : m_table(table) {}

    void RowsOrColumnsInserted(int position, int count, int dimension) override;
    void RowsOrColumnsMoved(int from, int to, int count, int dimension) override;
    void RowsOrColumnsRemoved(int position, int count, int dimension) override;
    void SizeChanged(int oldCount, int newCount, int dimension) override;
    void RowsOrColumnsExchanged(int first, int second, int count, int dimension) override;

private:
    kheaderList* storeOf(int dimension) const;

    ktable& m_table;
};
