#pragma once
// The table's model: owns the cell store and the two header stores, holds the rules by which a
// cell, a row or a column resolves each attribute (see ktable), and answers Qt's views by them. It
// follows the cell store's rows and columns (as one of its observers) and tells the views of every
// change.
//
// The model knows no widget: where no level of the stores sets a font or a colour it asks its
// look (the fonts and colours the views draw with), and before rows or columns change under an
// edit in progress it calls the hook the table gives it.

#include "TableAttributeTraits.h"
#include "TableStores.h"

#include <QAbstractTableModel>

#include <functional>
#include <memory>
#include <type_traits>

// The fonts and colours the table's parts draw with where no level of the stores sets one.
class ktableLook {
public:
    enum class Part {
        Cells,         // the cell view: the columns' fallback
        Table,         // the table itself: the rows' fallback
        ColumnTitles,  // the column header view
        RowTitles,     // the row header view
    };
    virtual ~ktableLook() = default;
    virtual QFont LookFont(Part part) const = 0;
    virtual QColor LookForeground(Part part) const = 0;
    virtual QColor LookBackground(Part part) const = 0;
};

class ktableModel : public QAbstractTableModel, public TableListObserver {
    Q_OBJECT
public:
    ktableModel(const ktableLook& look, std::unique_ptr<klist> cells, std::unique_ptr<kheaderList> rowHeaders,
                std::unique_ptr<kheaderList> columnHeaders);
    ~ktableModel() override;

    klist& cells() const { return *m_cells; }
    kheaderList& rowHeaders() const { return *m_rowHeaders; }
    kheaderList& columnHeaders() const { return *m_columnHeaders; }

    // Called before rows or columns change (the table writes the edit in progress).
    void SetBeforeStructureChange(std::function<void()> hook) { m_beforeStructureChange = std::move(hook); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Display and edit: the resolved text; font, colours and alignment: the resolved ones.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Column titles; row titles with "%d" replaced by the row number.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Every cell is enabled and selectable; editable when IsCellEditable.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // ---- Resolution -----------------------------------------------------------------------------
    // A column's own value (column -2: the columns' default), a row's own (row -1: the rows').
    template <class A> typename A::Value OwnColumnValue(int column) const;
    template <class A> typename A::Value OwnRowValue(int row) const;
    // Its own value, else the default of the columns (rows), else the fallback.
    template <class A> typename A::Value ResolveColumn(int column) const;
    template <class A> typename A::Value ResolveRow(int row) const;
    // The cell's own value, else its row's own, else its column's resolved value; row -1 resolves
    // the column, column -2 the row. A cell outside the stores takes the row, column and defaults.
    template <class A> typename A::Value ResolveCell(int row, int column) const;
    // What an attribute resolves to where no level sets it: a cell is read-only, texts are left
    // and titles centred; fonts and colours are those the look gives.
    template <class A> typename A::Value ColumnFallback() const;
    template <class A> typename A::Value RowFallback() const;

    QString CellText(int row, int column) const;
    int CellReadOnly(int row, int column) const;
    ktableEditor* CellEditor(int row, int column) const;
    QFont CellFont(int row, int column) const;
    QColor CellForeground(int row, int column) const;
    QColor CellBackground(int row, int column) const;
    int CellJustify(int row, int column) const;
    // Whether the cell's text is "True" (check cells).
    bool IsCellTrue(int row, int column) const;
    // Not read-only and with an editor.
    bool IsCellEditable(int row, int column) const;

    // ---- What the views must draw again --------------------------------------------------------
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
    void beforeStructureChange();
    void endPending(int dimension);

    const ktableLook& m_look;
    std::unique_ptr<klist> m_cells;
    std::unique_ptr<kheaderList> m_rowHeaders;
    std::unique_ptr<kheaderList> m_columnHeaders;
    std::function<void()> m_beforeStructureChange;
    Pending m_pending = Pending::None;
};

// A row title as the row header shows it: every "%d" replaced by the row number (row + 1).
QString rowTitleShown(const QString& title, int row);

// ---- The resolution's templates -------------------------------------------------------------------

template <class A>
typename A::Value ktableModel::OwnColumnValue(int column) const
{
    if (column == -2) return A::get(m_columnHeaders->GetDefault());
    const ktableHeaderAttributes* record = m_columnHeaders->GetCell(0, column);
    return record ? A::get(*record) : A::unset();
}

template <class A>
typename A::Value ktableModel::OwnRowValue(int row) const
{
    if (row == -1) return A::get(m_rowHeaders->GetDefault());
    const ktableHeaderAttributes* record = m_rowHeaders->GetCell(row, 0);
    return record ? A::get(*record) : A::unset();
}

template <class A>
typename A::Value ktableModel::ResolveColumn(int column) const
{
    if (const auto own = OwnColumnValue<A>(column); A::isSet(own)) return own;
    if (const auto all = A::get(m_columnHeaders->GetDefault()); A::isSet(all)) return all;
    return ColumnFallback<A>();
}

template <class A>
typename A::Value ktableModel::ResolveRow(int row) const
{
    if (const auto own = OwnRowValue<A>(row); A::isSet(own)) return own;
    if (const auto all = A::get(m_rowHeaders->GetDefault()); A::isSet(all)) return all;
    return RowFallback<A>();
}

template <class A>
typename A::Value ktableModel::ResolveCell(int row, int column) const
{
    if (row == -1) return ResolveColumn<A>(column);
    if (column == -2) return ResolveRow<A>(row);
    if (const ktableCellAttributes* record = m_cells->GetCell(row, column)) {
        if (const auto own = A::get(*record); A::isSet(own)) return own;
    }
    if (const auto ofRow = OwnRowValue<A>(row); A::isSet(ofRow)) return ofRow;
    return ResolveColumn<A>(column);
}

template <class A>
typename A::Value ktableModel::ColumnFallback() const
{
    using Part = ktableLook::Part;
    if constexpr (std::is_same_v<A, ktableattr::Font>) return tableFont(m_look.LookFont(Part::Cells));
    else if constexpr (std::is_same_v<A, ktableattr::Foreground>) return tableColour(m_look.LookForeground(Part::Cells));
    else if constexpr (std::is_same_v<A, ktableattr::Background>) return tableColour(m_look.LookBackground(Part::Cells));
    else if constexpr (std::is_same_v<A, ktableattr::Justify>) return kJustifyLeft;
    else if constexpr (std::is_same_v<A, ktableattr::ReadOnly>) return 1;
    else if constexpr (std::is_same_v<A, ktableattr::TitleFont>) return tableFont(m_look.LookFont(Part::ColumnTitles));
    else if constexpr (std::is_same_v<A, ktableattr::TitleJustify>) return kJustifyCentre;
    else if constexpr (std::is_same_v<A, ktableattr::TitleForeground>)
        return tableColour(m_look.LookForeground(Part::ColumnTitles));
    else if constexpr (std::is_same_v<A, ktableattr::TitleBackground>)
        return tableColour(m_look.LookBackground(Part::ColumnTitles));
    else return A::unset();
}

template <class A>
typename A::Value ktableModel::RowFallback() const
{
    using Part = ktableLook::Part;
    if constexpr (std::is_same_v<A, ktableattr::Font>) return tableFont(m_look.LookFont(Part::Table));
    else if constexpr (std::is_same_v<A, ktableattr::Foreground>) return tableColour(m_look.LookForeground(Part::Table));
    else if constexpr (std::is_same_v<A, ktableattr::Background>) return tableColour(m_look.LookBackground(Part::Table));
    else if constexpr (std::is_same_v<A, ktableattr::Justify>) return kJustifyLeft;
    else if constexpr (std::is_same_v<A, ktableattr::ReadOnly>) return 1;
    else if constexpr (std::is_same_v<A, ktableattr::TitleFont>) return tableFont(m_look.LookFont(Part::RowTitles));
    else if constexpr (std::is_same_v<A, ktableattr::TitleJustify>) return kJustifyCentre;
    else if constexpr (std::is_same_v<A, ktableattr::TitleForeground>)
        return tableColour(m_look.LookForeground(Part::RowTitles));
    else if constexpr (std::is_same_v<A, ktableattr::TitleBackground>)
        return tableColour(m_look.LookBackground(Part::RowTitles));
    else return A::unset();
}
