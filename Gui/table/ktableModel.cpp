/*
 * Answers Qt's views straight from a cell store and two header stores, keeping no copy of counts
 * or values. A cell's attribute is sought in the cell, its row, its column, the columns' default
 * and last a fallback. Row and column changes arrive from the cell store as pairs of calls: the
 * AboutTo call runs the hook, opens the matching Qt notification and records its kind in
 * m_pending; the call after the change closes it through endPending. Pairs must not nest, since
 * m_pending holds a single kind.
 */
#include "ktableModel.h"

#include <QBrush>

#include <string_view>

ktableModel::ktableModel(const ktableLook& look, std::unique_ptr<klist> cells, std::unique_ptr<kheaderList> rowHeaders,
                         std::unique_ptr<kheaderList> columnHeaders)
    : m_look(look), m_cells(std::move(cells)), m_rowHeaders(std::move(rowHeaders)), m_columnHeaders(std::move(columnHeaders))
{
    // The store is given a plain pointer to this model, so the destructor has to take it back. The
    // look is held by reference and must outlive the model.
    m_cells->AddObserver(this);
}

// The destructor's body runs before the members are destroyed, so m_cells still exists here.
ktableModel::~ktableModel() { m_cells->RemoveObserver(this); }

// The table is flat: a valid parent is a cell, and cells have no children.
int ktableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_cells->GetRowCount(); }

int ktableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cells->GetColumnCount();
}

QVariant ktableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return CellText(row, column);
    case Qt::FontRole:
        return CellFont(row, column);
    case Qt::ForegroundRole:
        return QBrush(CellForeground(row, column));
    case Qt::BackgroundRole:
        return QBrush(CellBackground(row, column));
    // Any justification other than right or centre, an unknown value included, is drawn left; all
    // are aligned to the top.
    case Qt::TextAlignmentRole:
        switch (CellJustify(row, column)) {
        case kJustifyRight: return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignTop));
        case kJustifyCentre: return QVariant::fromValue(Qt::Alignment(Qt::AlignHCenter | Qt::AlignTop));
        default: return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignTop));
        }
    default:
        return {};
    }
}

QString rowTitleShown(const QString& title, int row)
{
    // QString::replace changes the string in place, hence the copy. For row 0 "Row %d" becomes
    // "Row 1"; a title without "%d" comes back unchanged.
    QString shown = title;
    return shown.replace(QStringLiteral("%d"), QString::number(row + 1));
}

QVariant ktableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) {
        // A header record may exist for other attributes and have no title, so both a missing
        // record and a null title lead to the default's title.
        const ktableHeaderAttributes* own = m_columnHeaders->GetCell(0, section);
        const char* title = own && own->GetTitleString() ? own->GetTitleString() : m_columnHeaders->GetDefault().GetTitleString();
        return qtText(title);
    }
    const ktableHeaderAttributes* own = m_rowHeaders->GetCell(section, 0);
    const char* title = own && own->GetTitleString() ? own->GetTitleString() : m_rowHeaders->GetDefault().GetTitleString();
    return title ? rowTitleShown(QString::fromUtf8(title), section) : QString();
}

Qt::ItemFlags ktableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (IsCellEditable(index.row(), index.column())) flags |= Qt::ItemIsEditable;
    return flags;
}

// ---- Resolution of the cells ---------------------------------------------------------------------

QString ktableModel::CellText(int row, int column) const { return qtText(ResolveCell<ktableattr::Text>(row, column)); }
int ktableModel::CellReadOnly(int row, int column) const { return ResolveCell<ktableattr::ReadOnly>(row, column); }
ktableEditor* ktableModel::CellEditor(int row, int column) const
{
    return ResolveCell<ktableattr::Editor>(row, column);
}
// The dereference relies on resolution ending in the look's font when no level sets one.
QFont ktableModel::CellFont(int row, int column) const { return *ResolveCell<ktableattr::Font>(row, column); }
QColor ktableModel::CellForeground(int row, int column) const
{
    return colourOf(ResolveCell<ktableattr::Foreground>(row, column));
}
QColor ktableModel::CellBackground(int row, int column) const
{
    return colourOf(ResolveCell<ktableattr::Background>(row, column));
}
int ktableModel::CellJustify(int row, int column) const { return ResolveCell<ktableattr::Justify>(row, column); }
bool ktableModel::IsCellTrue(int row, int column) const
{
    const char* text = ResolveCell<ktableattr::Text>(row, column);
    // The comparison is by content and exact: "true" or "True " does not count, nor does a cell
    // without text.
    return text && std::string_view(text) == "True";
}
bool ktableModel::IsCellEditable(int row, int column) const
{
    // ReadOnly falls back to 1, so a cell can be edited only where some level sets it to 0 and an
    // editor is resolved too.
    return CellReadOnly(row, column) == 0 && CellEditor(row, column) != nullptr;
}

// ---- Redrawing ------------------------------------------------------------------------------

void ktableModel::cellChanged(int row, int column)
{
    // Callers may pass the indices that stand for defaults (row -1, column -2) or a place outside
    // the store; no view shows these, so nothing is emitted.
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return;
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at);
}

void ktableModel::rowChanged(int row)
{
    // Both corners of dataChanged are inclusive and must be real cells, hence the check for at
    // least one column. The title is announced even when there are none.
    if (row >= 0 && row < rowCount() && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    rowTitleChanged(row);
}

void ktableModel::columnChanged(int column)
{
    if (column >= 0 && column < columnCount() && rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
    columnTitleChanged(column);
}

void ktableModel::everythingChanged()
{
    if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0) emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

void ktableModel::columnTitleChanged(int column)
{
    if (column >= 0 && column < columnCount()) emit headerDataChanged(Qt::Horizontal, column, column);
}

void ktableModel::rowTitleChanged(int row)
{
    if (row >= 0 && row < rowCount()) emit headerDataChanged(Qt::Vertical, row, row);
}

// ---- Following the cell store ----------------------------------------------------------------
// An edit in progress is written before the rows or columns change under it.

void ktableModel::beforeStructureChange()
{
    // Calling an empty std::function would throw, and the hook is optional.
    if (m_beforeStructureChange) m_beforeStructureChange();
}

void ktableModel::AboutToInsert(int position, int count, int dimension)
{
    // The hook comes first, while the store and the views still agree on the old indices. The kind
    // is set before the begin call, so isChangingStructure already holds when views react to its
    // signal. Qt takes an inclusive last index: 2 rows at position 3 are rows 3 to 4.
    beforeStructureChange();
    m_pending = Pending::Insert;
    if (dimension == kDimensionRows)
        beginInsertRows({}, position, position + count - 1);
    else
        beginInsertColumns({}, position, position + count - 1);
}

void ktableModel::AboutToRemove(int position, int count, int dimension)
{
    beforeStructureChange();
    m_pending = Pending::Remove;
    if (dimension == kDimensionRows)
        beginRemoveRows({}, position, position + count - 1);
    else
        beginRemoveColumns({}, position, position + count - 1);
}

void ktableModel::AboutToMove(int from, int to, int count, int dimension)
{
    beforeStructureChange();
    // Qt names the place before which the block goes, counted before the move.
    const int destination = to < from ? to : to + count;
    // Moving rows 2 and 3 (from 2, count 2) to 3 gives destination 5: the block goes before old
    // row 5, and once it has left its place it starts at 3.
    const bool moving = dimension == kDimensionRows
                            ? beginMoveRows({}, from, from + count - 1, {}, destination)
                            : beginMoveColumns({}, from, from + count - 1, {}, destination);
    if (moving) {
        m_pending = Pending::Move;
    } else {
        // Qt refuses a move that leaves the block where it is, as when from equals to, and then no
        // end call may follow. A layout change takes its place, so the closing call still has a
        // partner.
        m_pending = Pending::Layout;
        emit layoutAboutToBeChanged();
    }
}

void ktableModel::AboutToExchange(int, int, int, int)
{
    beforeStructureChange();
    // Qt has no notification for an exchange, so it is announced as a layout change.
    m_pending = Pending::Layout;
    emit layoutAboutToBeChanged();
}

void ktableModel::AboutToChangeSize(int oldCount, int newCount, int dimension)
{
    // A size change happens at the end: growing from 3 to 5 inserts 2 at 3, shrinking from 10 to 7
    // removes 3 at 7.
    if (newCount > oldCount)
        AboutToInsert(oldCount, newCount - oldCount, dimension);
    else
        AboutToRemove(newCount, oldCount - newCount, dimension);
}

void ktableModel::endPending(int dimension)
{
    const Pending pending = m_pending;
    const bool rows = dimension == kDimensionRows;
    // The dimension must be the one given to the AboutTo call, because Qt's begin and end calls
    // have to match.
    switch (pending) {
    case Pending::Insert: rows ? endInsertRows() : endInsertColumns(); break;
    case Pending::Remove: rows ? endRemoveRows() : endRemoveColumns(); break;
    case Pending::Move: rows ? endMoveRows() : endMoveColumns(); break;
    case Pending::Layout: emit layoutChanged(); break;
    case Pending::None: break;
    }
    // Cleared only after the end call, so isChangingStructure still holds while the views adjust
    // their selection to the new rows or columns.
    m_pending = Pending::None;
}

void ktableModel::RowsOrColumnsInserted(int, int, int dimension) { endPending(dimension); }
void ktableModel::RowsOrColumnsMoved(int, int, int, int dimension) { endPending(dimension); }
void ktableModel::RowsOrColumnsRemoved(int, int, int dimension) { endPending(dimension); }
// Closes whichever of Insert or Remove AboutToChangeSize opened.
void ktableModel::SizeChanged(int, int, int dimension) { endPending(dimension); }
void ktableModel::RowsOrColumnsExchanged(int, int, int, int dimension) { endPending(dimension); }
