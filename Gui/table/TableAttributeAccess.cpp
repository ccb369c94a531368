// The table's attribute operations: set and read an attribute of a cell, a row or a column (with
// the header and default levels reached through row -1 and column -2); the model resolves them.

#include "ktable.h"

#include "TableAttributeTraits.h"
#include "TableViews.h"
#include "kColumnGroup.h"
#include "ktableModel.h"

#include <QFontMetrics>

#include <stdexcept>
#include <type_traits>

namespace {

// The characters of a Qt string for a record (none for a null string); bytes keeps them.
const char* utf8(const QString& text, QByteArray& bytes)
{
    // A null string becomes a null pointer, which the Text and Title traits count as unset. An
    // empty but non-null string becomes a pointer to its terminator and so counts as a value that
    // was set.
    if (text.isNull()) return nullptr;
    // The returned pointer points into this array, so the caller has to keep bytes alive and
    // unchanged until the attribute is stored. The QString setters below do this with a local
    // declared before the call.
    bytes = text.toUtf8();
    return bytes.constData();
}

// Turns a null font pointer into nullopt, so that a caller of the Get operations can tell a level
// without a font of its own from one that has a font.
std::optional<QFont> optionalFont(TableFont font) { return font ? std::optional<QFont>(*font) : std::nullopt; }

// The caller names A and the compiler deduces Record, so one helper serves header and cell records
// alike. For Editor, writing the unset value also deletes the editor that the record held.
template <class A, class Record>
void reset(Record& record)
{
    A::set(record, A::unset());
}

}  // namespace

// ---- Address checks ----------------------------------------------------------------------------

void ktable::checkRowAddress(int row) const
{
    // Only the lower bound is tested: -1, the level of the defaults, passes, and so does a row
    // past the last one.
    if (row < -1) throw std::out_of_range(kNoSuchRow);
}

// Column numbers have a hole: 0 and up are columns, -2 is the default level, and -1 names nothing,
// so it is refused together with everything below -2.
void ktable::checkColumnAddress(int column) const
{
    if (column == -1 || column < -2) throw std::out_of_range(kNoSuchColumnInHeader);
}

void ktable::checkCellAddress(int row, int column) const
{
    // The row is tested first, so (-2, -1) reports the row. With a valid row the message depends
    // on the level: (-1, -1) gives kNoSuchColumnInHeader and (3, -1) gives kNoSuchColumn.
    if (row < -1) throw std::out_of_range(kNoSuchRow);
    if (column == -1 || column < -2) throw std::out_of_range(row == -1 ? kNoSuchColumnInHeader : kNoSuchColumn);
}

// Adds the upper bounds that a set does without: a cell can be read only where the stores reach,
// while setCellAttribute may address a row that is not there yet.
void ktable::checkCellRead(int row, int column) const
{
    checkCellAddress(row, column);
    // The row header store decides how many rows there are. With a count of 5, row 4 passes and
    // row 5 throws; row -1 is the header level and is not counted.
    if (row != -1 && row >= GetRowHeaderStore()->GetRowCount()) throw std::out_of_range(kNoSuchRow);
    // Column -2 has no count to be held against: it stands for the row's own values, or for the
    // table's defaults when the row is -1 as well.
    if (column == -2) return;
    if (row == -1) {
        // The column header store and the cell store each have their own column count, so the
        // bound is taken from the store that belongs to the level being read.
        if (column >= GetColumnHeaderStore()->GetColumnCount()) throw std::out_of_range(kNoSuchColumnInHeader);
    } else if (column >= GetCellStore()->GetColumnCount()) {
        throw std::out_of_range(kNoSuchColumn);
    }
}

// ---- Columns and rows --------------------------------------------------------------------------

template <class A>
void ktable::setColumnAttribute(int column, typename A::Value value)
{
    // The address is checked before anything else happens, so a bad column throws without ending
    // an open edit or changing a record.
    checkColumnAddress(column);
    // Storing an editor can delete the one the record held. An edit that is still open in it has
    // to be finished before that happens.
    if constexpr (std::is_same_v<A, ktableattr::Editor>) CommitEdit();
    kheaderList& store = *GetColumnHeaderStore();
    if (column == -2) {
        A::set(store.GetDefault(), value);
        // Each column's own value is cleared, since it would otherwise hide the new default. Row
        // and cell records are left alone here, unlike in setCellAttribute at row -1 and column
        // -2.
        store.ForEachRecord([](int, int, ktableHeaderAttributes& record) { reset<A>(record); });
    } else {
        A::set(store.RecordAt(0, column), value);
    }

    if constexpr (std::is_same_v<A, ktableattr::Title> || std::is_same_v<A, ktableattr::TitleFont>) {
        if (column == -2) {
            // The two counts can differ, and the larger one covers both kinds of column. With 3
            // headers and 5 columns, the default level is recomputed first and then columns 0 to
            // 4.
            const int columns = std::max(GetHeaderCount(), GetColumnCount());
            recomputeColumnHeaderHeight(-2);
            for (int c = 0; c < columns; ++c) recomputeColumnHeaderHeight(c);
        } else {
            recomputeColumnHeaderHeight(column);
        }
    }
    if constexpr (std::is_same_v<A, ktableattr::Font>) {
        // A null font means that the column's font was removed. The row heights then stay as they
        // are, because rows grow here but do not shrink.
        if (value) growRowsForColumnFont(*value);
    }
    if (column == -2)
        m_model->everythingChanged();
    else
        m_model->columnChanged(column);
    // The titles are drawn by a view of their own, which is asked to repaint in addition to the
    // model's notice. The step is skipped while there is no such view.
    if (m_columnView) m_columnView->viewport()->update();
}

// Follows the same order as setColumnAttribute: check, finish an edit, store, adjust sizes,
// notify. The default level is row -1, and the row's cell records keep their own values.
template <class A>
void ktable::setRowAttribute(int row, typename A::Value value)
{
    checkRowAddress(row);
    if constexpr (std::is_same_v<A, ktableattr::Editor>) CommitEdit();
    kheaderList& store = *GetRowHeaderStore();
    if (row == -1) {
        A::set(store.GetDefault(), value);
        // Runs after the default was stored and clears the rows' own values, so that each row
        // falls back to the new default.
        store.ForEachRecord([](int, int, ktableHeaderAttributes& record) { reset<A>(record); });
    } else {
        A::set(store.RecordAt(row, 0), value);
    }

    if constexpr (std::is_same_v<A, ktableattr::TitleFont>) {
        // A row's title font and its text font both act on the height of that row, whereas a
        // column's title font acts on the height of the column header instead.
        if (value) growRowForFont(row, *value);
    }
    if constexpr (std::is_same_v<A, ktableattr::Font>) {
        if (value) growRowForFont(row, *value);
    }
    if (row == -1)
        m_model->everythingChanged();
    else
        m_model->rowChanged(row);
    if (m_rowView) m_rowView->viewport()->update();
}

// Reads what was set at exactly this level and falls back to nothing: a column without its own
// value gives the unset value of A. A column past the last one passes the address check.
template <class A>
typename A::Value ktable::getColumnAttribute(int column) const
{
    checkColumnAddress(column);
    return m_model->OwnColumnValue<A>(column);
}

// Unlike getColumnAttribute, this asks the model to resolve the value, so a column without its own
// value can still give one from a wider level.
template <class A>
typename A::Value ktable::findColumnAttribute(int column) const
{
    checkColumnAddress(column);
    return m_model->ResolveColumn<A>(column);
}

// The row's own value, or with row -1 the own value of the row defaults; no other level is
// consulted.
template <class A>
typename A::Value ktable::getRowAttribute(int row) const
{
    checkRowAddress(row);
    return m_model->OwnRowValue<A>(row);
}

// The resolved counterpart of getRowAttribute, with the same address check and no test against the
// row count.
template <class A>
typename A::Value ktable::findRowAttribute(int row) const
{
    checkRowAddress(row);
    return m_model->ResolveRow<A>(row);
}

void ktable::growRowsForColumnFont(const QFont& font)
{
    if (!m_rowView) return;
    // One margin above and one below the text give the height it needs, and the view's section
    // takes a second pair. With a font height of 16 and a margin of 2, required is 20 and section
    // is 24.
    const int required = QFontMetrics(font).height() + 2 * kMainView::kCellMargin;
    const int section = required + 2 * kMainView::kCellMargin;
    if (m_rowView->defaultSectionSize() < section) {
        // Rows lower than the font needs grow to it (new rows too); higher rows keep their height.
        std::vector<std::pair<int, int>> higher;
        // Setting the default size also resizes the rows that exist, so the higher ones are noted
        // first and restored afterwards. With a section of 24, a row of 18 ends at 24 and a row of
        // 40 is put back to 40.
        for (int r = 0; r < m_rowView->count(); ++r)
            if (m_rowView->sectionSize(r) > section) higher.emplace_back(r, m_rowView->sectionSize(r));
        m_rowView->setDefaultSectionSize(section);
        for (const auto& [r, size] : higher) m_rowView->resizeSection(r, size);
        return;
    }
    // The default is already large enough here, so new rows need nothing. Only rows that were made
    // lower one by one are raised, and the default is not touched.
    for (int r = 0; r < m_rowView->count(); ++r)
        if (m_rowView->sectionSize(r) < section) m_rowView->resizeSection(r, section);
}

void ktable::growRowForFont(int row, const QFont& font)
{
    if (!m_rowView) return;
    // This height is compared with GetRowHeight and given to SetRowHeight, so it lacks the second
    // pair of margins that growRowsForColumnFont adds for the view's raw section sizes.
    const int required = QFontMetrics(font).height() + 2 * kMainView::kCellMargin;
    // The rows' default font sets every row's height, also a lower one.
    if (row == -1 || GetRowHeight(row) < required) SetRowHeight(row, required);
}

// ---- Cells -------------------------------------------------------------------------------------

template <class A>
void ktable::setCellAttribute(int row, int column, typename A::Value value)
{
    checkCellAddress(row, column);
    // The wide forms below reset many records, and each reset of an editor deletes it. The open
    // edit is therefore finished before any of the branches, whichever cell it is in.
    if constexpr (std::is_same_v<A, ktableattr::Editor>) CommitEdit();
    kheaderList& columns = *GetColumnHeaderStore();
    kheaderList& rows = *GetRowHeaderStore();
    klist& cells = *GetCellStore();
    // Two reset lambdas are needed because the walks differ: the cells of one column or row come
    // with one index, the records of a header store with two.
    auto resetCell = [](int, ktableCellAttributes& record) { reset<A>(record); };
    auto resetHeader = [](int, int, ktableHeaderAttributes& record) { reset<A>(record); };

    // This case has to be tested first, since the address also matches both of the single tests
    // below and would be taken for a column numbered -2.
    if (row == -1 && column == -2) {
        // The table-wide default takes over from every narrower value set before it.
        A::set(columns.GetDefault(), value);
        columns.ForEachRecord(resetHeader);
        // The value is kept once, in the column defaults, and the row defaults are emptied so that
        // they do not compete with it. For an editor this also means that a single record takes
        // it.
        reset<A>(rows.GetDefault());
        rows.ForEachRecord(resetHeader);
        cells.ForEachRecord([](int, int, ktableCellAttributes& record) { reset<A>(record); });
        m_model->everythingChanged();
        return;
    }
    if (row == -1) {
        A::set(columns.RecordAt(0, column), value);
        // Cells of the column lose their own value and follow the new one. SetColumnText on the
        // same column would leave them theirs, which is the difference between the two ways to
        // reach a column.
        cells.ForEachInColumn(column, resetCell);
        m_model->columnChanged(column);
        return;
    }
    if (column == -2) {
        // A row past the end is added before it gets its value: with 5 rows, setting row 7 raises
        // the count to 8. Rows that exist already leave the count alone.
        if (row >= cells.GetRowCount()) cells.SetRowCount(row + 1);
        A::set(rows.RecordAt(row, 0), value);
        cells.ForEachInRow(row, resetCell);
        m_model->rowChanged(row);
        return;
    }
    // A single cell changes only its own record, and only that cell is reported to the model. No
    // row height is adjusted in this function, not even for a font.
    A::set(cells.RecordAt(row, column), value);
    m_model->cellChanged(row, column);
}

template <class A>
typename A::Value ktable::getCellAttribute(int row, int column) const
{
    checkCellRead(row, column);
    // The row is tested before the column, so (-1, -2) reads the column defaults, the same place
    // where setCellAttribute stores the table-wide value.
    if (row == -1) return m_model->OwnColumnValue<A>(column);
    if (column == -2) return m_model->OwnRowValue<A>(row);
    // A cell within range may have no record, which means that nothing was set for it, so the
    // unset value is returned rather than an error.
    const ktableCellAttributes* record = GetCellStore()->GetCell(row, column);
    return record ? A::get(*record) : A::unset();
}

template <class A>
typename A::Value ktable::findCellAttribute(int row, int column) const
{
    // A missing row or column throws here, while the Resolved operations below answer for such a
    // cell with the wider values.
    checkCellRead(row, column);
    return m_model->ResolveCell<A>(row, column);
}

// ---- Resolution for the views (no checks: a cell outside the stores takes the row, column and
// default values) ---------------------------------------------------------------------------------

QString ktable::ResolvedText(int row, int column) const { return m_model->CellText(row, column); }
int ktable::ResolvedReadOnly(int row, int column) const { return m_model->CellReadOnly(row, column); }
ktableEditor* ktable::ResolvedEditor(int row, int column) const { return m_model->CellEditor(row, column); }
QFont ktable::ResolvedFont(int row, int column) const { return m_model->CellFont(row, column); }
QColor ktable::ResolvedForeground(int row, int column) const { return m_model->CellForeground(row, column); }
QColor ktable::ResolvedBackground(int row, int column) const { return m_model->CellBackground(row, column); }
int ktable::ResolvedJustify(int row, int column) const { return m_model->CellJustify(row, column); }
bool ktable::ResolvedTrue(int row, int column) const { return m_model->IsCellTrue(row, column); }

// ---- Column operations ----
void ktable::SetColumnTitleString(int column, const char* value)
{
    setColumnAttribute<ktableattr::Title>(column, value);
}
// The Qt form of SetColumnTitleString. A null QString removes the column's title, so that the
// default title can show again.
void ktable::SetColumnTitle(int column, const QString& value)
{
    QByteArray bytes;
    setColumnAttribute<ktableattr::Title>(column, utf8(value, bytes));
}
// Goes on to recompute the header height of the column, or of the default level and all columns
// when column is -2.
void ktable::SetColumnTitleFont(int column, const QFont& value)
{
    setColumnAttribute<ktableattr::TitleFont>(column, tableFont(value));
}
void ktable::SetColumnTitleJustify(int column, int value)
{
    setColumnAttribute<ktableattr::TitleJustify>(column, value);
}
void ktable::SetColumnTitleForeground(int column, const QColor& value)
{
    setColumnAttribute<ktableattr::TitleForeground>(column, tableColour(value));
}
void ktable::SetColumnTitleBackground(int column, const QColor& value)
{
    setColumnAttribute<ktableattr::TitleBackground>(column, tableColour(value));
}
void ktable::SetColumnTitleExtra(int column, int value)
{
    setColumnAttribute<ktableattr::TitleExtra>(column, value);
}
void ktable::SetColumnTextString(int column, const char* value)
{
    setColumnAttribute<ktableattr::Text>(column, value);
}
void ktable::SetColumnText(int column, const QString& value)
{
    QByteArray bytes;
    setColumnAttribute<ktableattr::Text>(column, utf8(value, bytes));
}
// Besides storing the font, this can raise the height of every row that is too low for it, since
// the column crosses them all.
void ktable::SetColumnFont(int column, const QFont& value)
{
    setColumnAttribute<ktableattr::Font>(column, tableFont(value));
}
void ktable::SetColumnJustify(int column, int value)
{
    setColumnAttribute<ktableattr::Justify>(column, value);
}
void ktable::SetColumnForeground(int column, const QColor& value)
{
    setColumnAttribute<ktableattr::Foreground>(column, tableColour(value));
}
void ktable::SetColumnBackground(int column, const QColor& value)
{
    setColumnAttribute<ktableattr::Background>(column, tableColour(value));
}
// The column's record takes the editor, so one editor object must not be given to two columns or
// cells.
void ktable::SetColumnEditor(int column, ktableEditor* value)
{
    setColumnAttribute<ktableattr::Editor>(column, value);
}
// Pass -1 to remove the column's own setting. 0 is not a removal: it counts as a set value and
// stops the fallback to the default.
void ktable::SetColumnReadOnly(int column, int value)
{
    setColumnAttribute<ktableattr::ReadOnly>(column, value);
}
void ktable::SetColumnExtra(int column, int value)
{
    setColumnAttribute<ktableattr::Extra>(column, value);
}

const char* ktable::GetColumnTitleString(int column) const { return getColumnAttribute<ktableattr::Title>(column); }
QString ktable::GetColumnTitle(int column) const { return qtText(getColumnAttribute<ktableattr::Title>(column)); }
// Gives nullopt when the column has no title font of its own; FindColumnTitleFont gives the font
// that applies in any case.
std::optional<QFont> ktable::GetColumnTitleFont(int column) const { return optionalFont(getColumnAttribute<ktableattr::TitleFont>(column)); }
int ktable::GetColumnTitleJustify(int column) const { return getColumnAttribute<ktableattr::TitleJustify>(column); }
QColor ktable::GetColumnTitleForeground(int column) const { return colourOf(getColumnAttribute<ktableattr::TitleForeground>(column)); }
QColor ktable::GetColumnTitleBackground(int column) const { return colourOf(getColumnAttribute<ktableattr::TitleBackground>(column)); }
int ktable::GetColumnTitleExtra(int column) const { return getColumnAttribute<ktableattr::TitleExtra>(column); }
const char* ktable::GetColumnTextString(int column) const { return getColumnAttribute<ktableattr::Text>(column); }
QString ktable::GetColumnText(int column) const { return qtText(getColumnAttribute<ktableattr::Text>(column)); }
std::optional<QFont> ktable::GetColumnFont(int column) const { return optionalFont(getColumnAttribute<ktableattr::Font>(column)); }
int ktable::GetColumnJustify(int column) const { return getColumnAttribute<ktableattr::Justify>(column); }
QColor ktable::GetColumnForeground(int column) const { return colourOf(getColumnAttribute<ktableattr::Foreground>(column)); }
QColor ktable::GetColumnBackground(int column) const { return colourOf(getColumnAttribute<ktableattr::Background>(column)); }
ktableEditor* ktable::GetColumnEditor(int column) const { return getColumnAttribute<ktableattr::Editor>(column); }
int ktable::GetColumnReadOnly(int column) const { return getColumnAttribute<ktableattr::ReadOnly>(column); }
int ktable::GetColumnExtra(int column) const { return getColumnAttribute<ktableattr::Extra>(column); }

const char* ktable::FindColumnTitleString(int column) const { return findColumnAttribute<ktableattr::Title>(column); }
QString ktable::FindColumnTitle(int column) const { return qtText(findColumnAttribute<ktableattr::Title>(column)); }
// The resolved font is dereferenced without a test, so the resolution has to end at a level that
// holds a font. The other Find operations for fonts rely on the same.
QFont ktable::FindColumnTitleFont(int column) const { return *findColumnAttribute<ktableattr::TitleFont>(column); }
int ktable::FindColumnTitleJustify(int column) const { return findColumnAttribute<ktableattr::TitleJustify>(column); }
QColor ktable::FindColumnTitleForeground(int column) const { return colourOf(findColumnAttribute<ktableattr::TitleForeground>(column)); }
QColor ktable::FindColumnTitleBackground(int column) const { return colourOf(findColumnAttribute<ktableattr::TitleBackground>(column)); }
int ktable::FindColumnTitleExtra(int column) const { return findColumnAttribute<ktableattr::TitleExtra>(column); }
const char* ktable::FindColumnTextString(int column) const { return findColumnAttribute<ktableattr::Text>(column); }
QString ktable::FindColumnText(int column) const { return qtText(findColumnAttribute<ktableattr::Text>(column)); }
QFont ktable::FindColumnFont(int column) const { return *findColumnAttribute<ktableattr::Font>(column); }
int ktable::FindColumnJustify(int column) const { return findColumnAttribute<ktableattr::Justify>(column); }
QColor ktable::FindColumnForeground(int column) const { return colourOf(findColumnAttribute<ktableattr::Foreground>(column)); }
QColor ktable::FindColumnBackground(int column) const { return colourOf(findColumnAttribute<ktableattr::Background>(column)); }
ktableEditor* ktable::FindColumnEditor(int column) const { return findColumnAttribute<ktableattr::Editor>(column); }
int ktable::FindColumnReadOnly(int column) const { return findColumnAttribute<ktableattr::ReadOnly>(column); }
int ktable::FindColumnExtra(int column) const { return findColumnAttribute<ktableattr::Extra>(column); }

// ---- Row operations ----
void ktable::SetRowTitleString(int row, const char* value)
{
    setRowAttribute<ktableattr::Title>(row, value);
}
void ktable::SetRowTitle(int row, const QString& value)
{
    QByteArray bytes;
    setRowAttribute<ktableattr::Title>(row, utf8(value, bytes));
}
void ktable::SetRowTitleFont(int row, const QFont& value)
{
    setRowAttribute<ktableattr::TitleFont>(row, tableFont(value));
}
void ktable::SetRowTitleJustify(int row, int value)
{
    setRowAttribute<ktableattr::TitleJustify>(row, value);
}
void ktable::SetRowTitleForeground(int row, const QColor& value)
{
    setRowAttribute<ktableattr::TitleForeground>(row, tableColour(value));
}
void ktable::SetRowTitleBackground(int row, const QColor& value)
{
    setRowAttribute<ktableattr::TitleBackground>(row, tableColour(value));
}
void ktable::SetRowTitleExtra(int row, int value)
{
    setRowAttribute<ktableattr::TitleExtra>(row, value);
}
void ktable::SetRowTextString(int row, const char* value)
{
    setRowAttribute<ktableattr::Text>(row, value);
}
// Gives the row a text of its own but leaves the texts set in its cells, while SetCellText with
// column -2 clears them.
void ktable::SetRowText(int row, const QString& value)
{
    QByteArray bytes;
    setRowAttribute<ktableattr::Text>(row, utf8(value, bytes));
}
void ktable::SetRowFont(int row, const QFont& value)
{
    setRowAttribute<ktableattr::Font>(row, tableFont(value));
}
void ktable::SetRowJustify(int row, int value)
{
    setRowAttribute<ktableattr::Justify>(row, value);
}
void ktable::SetRowForeground(int row, const QColor& value)
{
    setRowAttribute<ktableattr::Foreground>(row, tableColour(value));
}
void ktable::SetRowBackground(int row, const QColor& value)
{
    setRowAttribute<ktableattr::Background>(row, tableColour(value));
}
// As for a column, an open edit is finished first, and row -1 also clears, and so deletes, the
// editors of the single rows.
void ktable::SetRowEditor(int row, ktableEditor* value)
{
    setRowAttribute<ktableattr::Editor>(row, value);
}
void ktable::SetRowReadOnly(int row, int value)
{
    setRowAttribute<ktableattr::ReadOnly>(row, value);
}
void ktable::SetRowExtra(int row, int value)
{
    setRowAttribute<ktableattr::Extra>(row, value);
}

const char* ktable::GetRowTitleString(int row) const { return getRowAttribute<ktableattr::Title>(row); }
QString ktable::GetRowTitle(int row) const { return qtText(getRowAttribute<ktableattr::Title>(row)); }
std::optional<QFont> ktable::GetRowTitleFont(int row) const { return optionalFont(getRowAttribute<ktableattr::TitleFont>(row)); }
int ktable::GetRowTitleJustify(int row) const { return getRowAttribute<ktableattr::TitleJustify>(row); }
QColor ktable::GetRowTitleForeground(int row) const { return colourOf(getRowAttribute<ktableattr::TitleForeground>(row)); }
QColor ktable::GetRowTitleBackground(int row) const { return colourOf(getRowAttribute<ktableattr::TitleBackground>(row)); }
int ktable::GetRowTitleExtra(int row) const { return getRowAttribute<ktableattr::TitleExtra>(row); }
const char* ktable::GetRowTextString(int row) const { return getRowAttribute<ktableattr::Text>(row); }
QString ktable::GetRowText(int row) const { return qtText(getRowAttribute<ktableattr::Text>(row)); }
std::optional<QFont> ktable::GetRowFont(int row) const { return optionalFont(getRowAttribute<ktableattr::Font>(row)); }
int ktable::GetRowJustify(int row) const { return getRowAttribute<ktableattr::Justify>(row); }
QColor ktable::GetRowForeground(int row) const { return colourOf(getRowAttribute<ktableattr::Foreground>(row)); }
QColor ktable::GetRowBackground(int row) const { return colourOf(getRowAttribute<ktableattr::Background>(row)); }
ktableEditor* ktable::GetRowEditor(int row) const { return getRowAttribute<ktableattr::Editor>(row); }
int ktable::GetRowReadOnly(int row) const { return getRowAttribute<ktableattr::ReadOnly>(row); }
int ktable::GetRowExtra(int row) const { return getRowAttribute<ktableattr::Extra>(row); }

const char* ktable::FindRowTitleString(int row) const { return findRowAttribute<ktableattr::Title>(row); }
QString ktable::FindRowTitle(int row) const { return qtText(findRowAttribute<ktableattr::Title>(row)); }
QFont ktable::FindRowTitleFont(int row) const { return *findRowAttribute<ktableattr::TitleFont>(row); }
int ktable::FindRowTitleJustify(int row) const { return findRowAttribute<ktableattr::TitleJustify>(row); }
QColor ktable::FindRowTitleForeground(int row) const { return colourOf(findRowAttribute<ktableattr::TitleForeground>(row)); }
QColor ktable::FindRowTitleBackground(int row) const { return colourOf(findRowAttribute<ktableattr::TitleBackground>(row)); }
int ktable::FindRowTitleExtra(int row) const { return findRowAttribute<ktableattr::TitleExtra>(row); }
const char* ktable::FindRowTextString(int row) const { return findRowAttribute<ktableattr::Text>(row); }
QString ktable::FindRowText(int row) const { return qtText(findRowAttribute<ktableattr::Text>(row)); }
QFont ktable::FindRowFont(int row) const { return *findRowAttribute<ktableattr::Font>(row); }
int ktable::FindRowJustify(int row) const { return findRowAttribute<ktableattr::Justify>(row); }
QColor ktable::FindRowForeground(int row) const { return colourOf(findRowAttribute<ktableattr::Foreground>(row)); }
QColor ktable::FindRowBackground(int row) const { return colourOf(findRowAttribute<ktableattr::Background>(row)); }
ktableEditor* ktable::FindRowEditor(int row) const { return findRowAttribute<ktableattr::Editor>(row); }
int ktable::FindRowReadOnly(int row) const { return findRowAttribute<ktableattr::ReadOnly>(row); }
int ktable::FindRowExtra(int row) const { return findRowAttribute<ktableattr::Extra>(row); }

// ---- Cell operations ----
void ktable::SetCellBackground(int row, int column, const QColor& value)
{
    setCellAttribute<ktableattr::Background>(row, column, tableColour(value));
}
void ktable::SetCellEditor(int row, int column, ktableEditor* value)
{
    setCellAttribute<ktableattr::Editor>(row, column, value);
}
void ktable::SetCellFont(int row, int column, const QFont& value)
{
    setCellAttribute<ktableattr::Font>(row, column, tableFont(value));
}
void ktable::SetCellForeground(int row, int column, const QColor& value)
{
    setCellAttribute<ktableattr::Foreground>(row, column, tableColour(value));
}
void ktable::SetCellJustify(int row, int column, int value)
{
    setCellAttribute<ktableattr::Justify>(row, column, value);
}
void ktable::SetCellReadOnly(int row, int column, int value)
{
    setCellAttribute<ktableattr::ReadOnly>(row, column, value);
}
void ktable::SetCellTextString(int row, int column, const char* value)
{
    setCellAttribute<ktableattr::Text>(row, column, value);
}
// Row -1 addresses a whole column, column -2 a whole row, and both together the table. These wide
// forms erase the texts of the cells they cover.
void ktable::SetCellText(int row, int column, const QString& value)
{
    QByteArray bytes;
    setCellAttribute<ktableattr::Text>(row, column, utf8(value, bytes));
}
void ktable::SetCellExtra(int row, int column, int value)
{
    setCellAttribute<ktableattr::Extra>(row, column, value);
}

QColor ktable::GetCellBackground(int row, int column) const
{
    return colourOf(getCellAttribute<ktableattr::Background>(row, column));
}
ktableEditor* ktable::GetCellEditor(int row, int column) const
{
    return getCellAttribute<ktableattr::Editor>(row, column);
}
// Reports only the font stored for this address; nullopt says that the cell takes its font from a
// wider level.
std::optional<QFont> ktable::GetCellFont(int row, int column) const
{
    return optionalFont(getCellAttribute<ktableattr::Font>(row, column));
}
QColor ktable::GetCellForeground(int row, int column) const
{
    return colourOf(getCellAttribute<ktableattr::Foreground>(row, column));
}
int ktable::GetCellJustify(int row, int column) const
{
    return getCellAttribute<ktableattr::Justify>(row, column);
}
int ktable::GetCellReadOnly(int row, int column) const
{
    return getCellAttribute<ktableattr::ReadOnly>(row, column);
}
const char* ktable::GetCellTextString(int row, int column) const
{
    return getCellAttribute<ktableattr::Text>(row, column);
}
QString ktable::GetCellText(int row, int column) const
{
    return qtText(getCellAttribute<ktableattr::Text>(row, column));
}
int ktable::GetCellExtra(int row, int column) const
{
    return getCellAttribute<ktableattr::Extra>(row, column);
}

QColor ktable::FindCellBackground(int row, int column) const
{
    return colourOf(findCellAttribute<ktableattr::Background>(row, column));
}
ktableEditor* ktable::FindCellEditor(int row, int column) const
{
    return findCellAttribute<ktableattr::Editor>(row, column);
}
// Needs an existing cell and throws std::out_of_range otherwise; ResolvedFont is the form for
// views that may ask beyond the stores.
QFont ktable::FindCellFont(int row, int column) const
{
    return *findCellAttribute<ktableattr::Font>(row, column);
}
QColor ktable::FindCellForeground(int row, int column) const
{
    return colourOf(findCellAttribute<ktableattr::Foreground>(row, column));
}
int ktable::FindCellJustify(int row, int column) const
{
    return findCellAttribute<ktableattr::Justify>(row, column);
}
int ktable::FindCellReadOnly(int row, int column) const
{
    return findCellAttribute<ktableattr::ReadOnly>(row, column);
}
const char* ktable::FindCellTextString(int row, int column) const
{
    return findCellAttribute<ktableattr::Text>(row, column);
}
QString ktable::FindCellText(int row, int column) const
{
    return qtText(findCellAttribute<ktableattr::Text>(row, column));
}
int ktable::FindCellExtra(int row, int column) const
{
    return findCellAttribute<ktableattr::Extra>(row, column);
}
