#pragma once
// The table's model: owns the cell store and the two header stores and answers Qt's views by the
// table's resolution of every cell, row and column. It follows the cell store's rows and columns
// (as one of its observers) and tells the views of every change.

#include "TableStores.h"

#include <QAbstractTableModel>

#include <memory>

class ktable;

class ktableModel : public QAbstractTableModel, public TableListObserver {
    Q_OBJECT
public:
    ktableModel(ktable& table, std::unique_ptr<klist> cells, std::unique_ptr<kheaderList> rowHeaders,
                std::unique_ptr<kheaderList> columnHeaders);
    ~ktableModel() override;

    klist& cells() const { return *m_cells; }
    kheaderList& rowHeaders() const { return *m_rowHeaders; }
    kheaderList& columnHeaders() const { return *m_columnHeaders; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Display and edit: the resolved text; font, colours and alignment: the resolved ones.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Column titles; row titles with "%d" replaced by the row number.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Every cell is enabled and selectable; editable when not read-only and with an editor.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // What the views must draw again.
    void cellChanged(int row, int column);
    // Whether the views are being told of a change of rows or columns (their selection may
    // change with it; that starts no edit).
    bool isChangingStructure() const { return m_pending != Pending::None; }
    void rowChanged(int row);
    void columnChanged(int column);
    void everythingChanged();
    void columnTitleChanged(int column);
    void rowTitleChanged(int row);

    // The cell store's changes, announced to the views before and after.
    void AboutToInsert(int position, int count, int dimension) override;
    void AboutToRemove(int position, int count, int dimension) override;
    void AboutToMove(int from, int to, int count, int dimension) override;
    void AboutToExchange(int first, int second, int count, int dimension) override;
    void AboutToChangeSize(int oldCount, int newCount, int dimension) override;
    void RowsOrColumnsInserted(int position, int count, int dimension) override;
    void RowsOrColumnsMoved(int from, int to, int count, int dimension) override;
    void RowsOrColumnsRemoved(int position, int count, int dimension) override;
    void SizeChanged(int oldCount, int newCount, int dimension) override;
    void RowsOrColumnsExchanged(int first, int second, int count, int dimension) override;

private:
    enum class Pending { None, Insert, Remove, Move, Layout };
    void endPending(int dimension);

    ktable& m_table;
    std::unique_ptr<klist> m_cells;
    std::unique_ptr<kheaderList> m_rowHeaders;
    std::unique_ptr<kheaderList> m_columnHeaders;
    Pending m_pending = Pending::None;
};

// A row title as the row header shows it: every "%d" replaced by the row number (row + 1).
QString rowTitleShown(const QString& title, int row);
