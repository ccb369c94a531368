/*
 * Keeps a table's columns wide enough for their titles and, where there is room, for their cell
 * texts. Model signals only note which rows of which columns changed; the measuring happens later
 * in fitColumnsToContent, from a queued call, on showing or on resizing. Open fits titles and
 * group titles once per load and comes before the content fit. The remaining code supplies the
 * text entry and check item for editing cells, and marks the surrounding window as modified when
 * the user changes something through them.
 */
#include "Table.h"

#include "TableViews.h"
#include "kColumnGroup.h"
#include "ktableModel.h"

#include "ClassRegistry.h"
#include "Window.h"

#include <QFontMetrics>

#include <algorithm>

// ---- Table -------------------------------------------------------------------------------------

Table::Table(QWidget* parent) : ktable(parent) {}

Table::~Table() { BeginDestruction(); }

Table* Table::FromTag(kit::Window& window, const QString& tag)
{
    auto* table = new Table();
    kit::setClassName(table, QStringLiteral("Table"));
    window.ReplaceItem(tag, table);
    table->LoadInit();
    return table;
}

int Table::LoadInit()
{
    const int loaded = ktable::LoadInit();
    // Clearing this lets the next Open fit the titles again for the newly loaded columns.
    m_headerFit = 0;
    QPalette palette = GetCellView()->palette();
    palette.setColor(QPalette::Base, Qt::white);
    GetCellView()->setPalette(palette);
    followCells();
    return loaded;
}

void Table::followCells()
{
    // Two records are kept by column number, the widest text measured so far and the rows still to
    // be measured, so both have to be shifted when columns come or go.
    m_contentWidths.assign(static_cast<std::size_t>(GetColumnCount()), 0);
    m_unmeasured.clear();
    noteChangedCells(0, GetRowCount() - 1, 0, GetColumnCount() - 1);
    ktableModel* model = GetModel();
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        noteChangedCells(from.row(), to.row(), from.column(), to.column());
    });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        noteChangedCells(first, last, 0, GetColumnCount() - 1);
    });
    connect(model, &QAbstractItemModel::columnsInserted, this, [this](const QModelIndex&, int first, int last) {
        const auto at = m_contentWidths.begin() + std::min<std::ptrdiff_t>(first, std::ssize(m_contentWidths));
        m_contentWidths.insert(at, static_cast<std::size_t>(last - first + 1), 0);
        // What was waiting to be measured moves with its columns.
        std::map<int, std::pair<int, int>> moved;
        // Inserting columns 3 and 4 moves a waiting column 5 to 5 + 4 - 3 + 1 = 7, while columns
        // before 3 keep their number.
        for (const auto& [column, rows] : m_unmeasured) moved[column < first ? column : column + last - first + 1] = rows;
        m_unmeasured = std::move(moved);
        noteChangedCells(0, GetRowCount() - 1, first, last);
    });
    connect(model, &QAbstractItemModel::columnsRemoved, this, [this](const QModelIndex&, int first, int last) {
        if (first < std::ssize(m_contentWidths))
            m_contentWidths.erase(m_contentWidths.begin() + first,
                                  m_contentWidths.begin() + std::min<std::ptrdiff_t>(last + 1, std::ssize(m_contentWidths)));
        // Removing columns 2 and 3 drops what waited for them and moves column 5 to 3.
        std::map<int, std::pair<int, int>> kept;
        for (const auto& [column, rows] : m_unmeasured)
            if (column < first || column > last) kept[column < first ? column : column - (last - first + 1)] = rows;
        m_unmeasured = std::move(kept);
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        noteChangedCells(0, GetRowCount() - 1, 0, GetColumnCount() - 1);
    });
}

void Table::noteChangedCells(int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    // An empty table arrives here with a last row or column of -1 and leaves nothing to measure.
    if (firstRow > lastRow || firstColumn > lastColumn || lastRow < 0 || lastColumn < 0) return;
    for (int column = std::max(firstColumn, 0); column <= lastColumn; ++column) {
        auto [waiting, added] = m_unmeasured.try_emplace(column, firstRow, lastRow);
        // One span per column is kept: rows 2-4 waiting and a change in row 9 give 2-9. The rows
        // between are measured without need, which costs time but does not alter the result.
        if (!added) waiting->second = {std::min(waiting->second.first, firstRow), std::max(waiting->second.second, lastRow)};
    }
    // A shown table fits once the event loop is back, after the whole fill; a hidden one when it
    // is shown.
    if (!isVisible() || m_fitQueued) return;
    // The flag lets a fill of many cells queue a single fit instead of one for each change.
    m_fitQueued = true;
    QMetaObject::invokeMethod(this, [this] { fitColumnsToContent(); }, Qt::QueuedConnection);
}

int Table::ContentWidth(int column) const
{
    // A column out of range, or one not measured yet, answers 0.
    return column >= 0 && column < std::ssize(m_contentWidths) ? m_contentWidths[static_cast<std::size_t>(column)] : 0;
}

void Table::fitColumnsToContent()
{
    // Cleared before the work, so that a change noted from now on can queue another fit.
    m_fitQueued = false;
    const int columns = GetColumnCount();
    const int rows = GetRowCount();
    m_contentWidths.resize(static_cast<std::size_t>(std::max(columns, 0)), 0);
    for (const auto& [column, range] : m_unmeasured) {
        // The noted numbers may be out of date by now, so columns that no longer exist are skipped
        // and rows are held to the present count.
        if (column >= columns) continue;
        int& widest = m_contentWidths[static_cast<std::size_t>(column)];
        for (int row = std::max(range.first, 0); row <= std::min(range.second, rows - 1); ++row) {
            const QString text = ResolvedText(row, column);
            if (text.isEmpty()) continue;
            // The text stands inside the cell's margins on both sides, and the grid line.
            widest = std::max(widest, QFontMetrics(ResolvedFont(row, column)).horizontalAdvance(text) +
                                          2 * kMainView::kCellMargin + 1);
        }
    }
    m_unmeasured.clear();
    // Only into the room the columns leave empty in the cells' view: a widened column never
    // pushes another out of sight.
    int room = GetCellView()->viewport()->width() - GetColumnHeaderView()->length();
    // Room is handed out from left to right. With a view of 300 and columns totalling 260 there
    // are 40 to give: a column of 80 that wants 110 gets all 30, and the next one that wants 30
    // more gets the last 10.
    for (int column = 0; column < columns && room > 0; ++column) {
        const int width = GetColumnWidth(column);
        const int wanted = m_contentWidths[static_cast<std::size_t>(column)];
        // Columns of width 0 stay closed, and a width that was explicitly given is not overridden.
        if (width == 0 || wanted <= width || IsColumnWidthGiven(column)) continue;
        const int wider = std::min(wanted, width + room);
        FitColumnWidth(column, wider);
        room -= wider - width;
    }
}

void Table::Open()
{
    // While the header is not shown the flag stays 0, so the fit is still due at a later showing.
    if (m_headerFit || !IsColumnHeaderShown()) return;
    for (int i = 0; i < GetHeaderCount(); ++i) {
        const char* title = GetColumnTitleString(i);
        if (!title) continue;
        const QFontMetrics metrics(FindColumnTitleFont(i));
        int widest = 0;
        for (const QString& line : titleLines(QString::fromUtf8(title))) widest = std::max(widest, metrics.horizontalAdvance(line));
        // Unlike the content fit, titles widen their columns even when the view has no room left.
        if (widest > GetColumnWidth(i)) FitColumnWidth(i, widest);
    }
    // Groups come last because they start from the widths the single titles have just set.
    fitGroupTitles();
    m_headerFit = 1;
}

void Table::fitGroupTitles()
{
    // A group title wider than its columns would be cut off: its columns share what it lacks.
    const kColumnGroup* groups = GetColumnGroups();
    if (!groups) return;
    for (int i = 0; i < groups->GetCount(); ++i) {
        const kColumnGroupItem* group = groups->GetItem(i);
        // Groups without a title, with reversed ends or reaching past the last column are left
        // out, which keeps the division below from meeting a count of 0.
        if (!group || !group->GetTitleString() || group->Start > group->End || group->End >= GetColumnCount()) continue;
        const QFontMetrics metrics(FindColumnTitleFont(group->Start));
        int needed = 0;
        for (const QString& line : titleLines(QString::fromUtf8(group->GetTitleString())))
            needed = std::max(needed, metrics.horizontalAdvance(line) + metrics.averageCharWidth());
        int sum = 0;
        for (int c = group->Start; c <= group->End; ++c) sum += GetColumnWidth(c);
        if (sum >= needed) continue;
        const int columns = group->End - group->Start + 1;
        // The remainder goes to the first columns, one each, so that the sum meets the need
        // exactly: 20 missing over three columns adds 7, 7 and 6.
        const int extra = needed - sum;
        for (int c = group->Start; c <= group->End; ++c)
            FitColumnWidth(c, GetColumnWidth(c) + extra / columns + (c - group->Start < extra % columns ? 1 : 0));
    }
}

void Table::showEvent(QShowEvent* event)
{
    // Titles take their width first, so the content fit afterwards shares out only what they
    // leave.
    Open();
    ktable::showEvent(event);
    fitColumnsToContent();
}

void Table::resizeEvent(QResizeEvent* event)
{
    ktable::resizeEvent(event);
    // More room may take more of a column's text.
    if (isVisible()) fitColumnsToContent();
}

void markTableWindowModified(const QWidget& widget, bool dialogsOnly)
{
    kit::Window* window = kit::windowOf(const_cast<QWidget*>(&widget));
    // QObject::inherits also answers for base classes, so this test has to precede the one for
    // Dialog: a report dialog that is a Dialog too stays unmarked.
    if (!window || window->inherits("ReportDialog")) return;
    // Typing in the text entry marks a Confirm window as well; the check items pass dialogsOnly
    // and leave it alone.
    if (window->inherits("Dialog") || (!dialogsOnly && window->inherits("Confirm"))) window->SetModified(1);
}

// ---- The text entry ----------------------------------------------------------------------------

namespace {

TableTextEntryMaker& entryMaker()
{
    // Being local, the object is built on the first call, so a maker can be set at any point of
    // the program's start.
    static TableTextEntryMaker maker;
    return maker;
}

}  // namespace

void setTableTextEntryMaker(TableTextEntryMaker maker) { entryMaker() = std::move(maker); }

namespace {

QLineEdit* makeEntry(ktable& table)
{
    QWidget* area = table.GetCellView()->viewport();
    QLineEdit* entry = nullptr;
    // An entry from the maker gets no connection here, so marking the window as modified is then
    // up to the maker.
    if (entryMaker().make) {
        entry = entryMaker().make(area);
    } else {
        entry = new QLineEdit(area);
        // textEdited is sent for the user's typing but not for setText, so loading a cell's text
        // into the entry does not mark the window.
        QObject::connect(entry, &QLineEdit::textEdited, entry, [entry] { markTableWindowModified(*entry); });
    }
    // The table's look of the entry: one line inside a black frame.
    entry->setObjectName(QStringLiteral("TableTextItem"));
    entry->setFrame(false);
    entry->setTextMargins(2, 1, 2, 1);
    // The selector uses the object name set above, so the two must change together.
    entry->setStyleSheet(QStringLiteral("QLineEdit#TableTextItem { border: 2px solid black; }"));
    return entry;
}

}  // namespace

TableTextDelegate::TableTextDelegate(ktable& table) : ktableEditorDelegate(table, makeEntry(table))
{
    // The entry stays with the table's cells when the last editor goes.
    m_deleteItem = false;
}

void TableTextDelegate::SetFilterSpec(const std::optional<QString>& spec)
{
    // The property is set even when the maker has no filter function; no spec is stored as a null
    // string.
    Entry().setProperty("filterSpec", spec ? *spec : QString());
    if (entryMaker().setFilterSpec) entryMaker().setFilterSpec(Entry(), spec ? *spec : QString());
}

// ---- TableTextEditor ---------------------------------------------------------------------------

TableTextEditor* newTableTextEditor(ktable& table) { return new TableTextEditor(table); }

// ---- TableCheckEditor --------------------------------------------------------------------------

TableCheckEditor::TableCheckEditor(ktable& table) : ktableCheckEditor(table)
{
    // The table's check item is shared by its check editors: it is watched once.
    ktableCheck& check = Check();
    if (check.property("marksItsWindow").toBool()) return;
    // The mark sits on the item and not on the editor, as each new editor of the table meets the
    // same item. An unset property reads as false, so the first editor makes the connection.
    check.setProperty("marksItsWindow", true);
    // The connection belongs to the item and captures nothing of the editor, so it goes on working
    // after this editor has gone.
    QObject::connect(&check, &QAbstractButton::clicked, &check,
                     [item = &check] { markTableWindowModified(*item, true); });
}

int TableCheckEditor::BeginEdit(int row, int column, int flag, const QRect& rect)
{
    ktableCheckEditor::BeginEdit(row, column, flag, rect);
    // If the item already differs from the cell once the base class has begun the edit, beginning
    // it has changed the value, and the window is marked without waiting for a click signal.
    if (Check().GetValue() != (GetTable().ResolvedTrue(row, column) ? 1 : 0)) markTableWindowModified(GetTable(), true);
    return 1;
}
