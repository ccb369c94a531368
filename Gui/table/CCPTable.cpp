/*
 * Turns a block of selected cells into tab and line feed text and back. Keys and slots lead to
 * CopySelection and Paste, which commit an open edit, work on the cells through copySelectedCells
 * or pasteClipboardText, and mark the window modified only when these report a changed cell. Both
 * directions start from the same anchor, found by selectionAnchor.
 */
#include "CCPTable.h"

#include "Table.h"

#include "Clipboard.h"
#include "Notices.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <algorithm>
#include <climits>

kMainView* CCPTable::NewCellView() { return new CCPMainView(*this); }

namespace {

// The anchor of the selection: its smallest row and smallest column; false without a selection.
bool selectionAnchor(const ktable& table, int& top, int& left)
{
    const QItemSelectionModel* selection = table.GetCellView()->selectionModel();
    if (!selection || !selection->hasSelection()) return false;
    top = INT_MAX;
    left = INT_MAX;
    // Row and column are minimised separately, so the anchor need not be a selected cell: (1, 4)
    // and (3, 0) give (1, 0).
    for (const QItemSelectionRange& range : selection->selection()) {
        top = std::min(top, range.top());
        left = std::min(left, range.left());
    }
    return top != INT_MAX;
}

bool isSelected(const ktable& table, int row, int column)
{
    const QAbstractItemModel* model = table.GetCellView()->model();
    return table.GetCellView()->selectionModel()->isSelected(model->index(row, column));
}

}  // namespace

bool copySelectedCells(ktable& table, int cut, bool rowTitles, QString& text)
{
    text.clear();
    int top = 0;
    int left = 0;
    if (!selectionAnchor(table, top, left)) return false;
    bool keptReadOnly = false;
    bool changed = false;
    for (int row = top; row < table.GetRowCount(); ++row) {
        // The first gap ends the block: with rows 2, 3 and 5 selected in the anchor column, rows 2
        // and 3 are copied.
        if (!isSelected(table, row, left)) break;
        if (row > top) text += QLatin1Char('\n');
        if (rowTitles) text += QString::fromUtf8(table.GetRowTitleString(row) ? table.GetRowTitleString(row) : "");
        for (int column = left; column < table.GetColumnCount(); ++column) {
            if (!isSelected(table, row, column)) break;
            // A title takes the place before the first cell, so that cell needs a tab too: "T",
            // "a", "b" gives T, tab, a, tab, b.
            if (column > left || rowTitles) text += QLatin1Char('\t');
            const QString cell = table.FindCellText(row, column);
            text += cell;
            if (!cut) continue;
            if (table.FindCellReadOnly(row, column)) {
                keptReadOnly = true;
            } else {
                table.SetCellTextString(row, column, "");
                // Judged by the text read before the cell was emptied; cutting cells that were
                // already empty reports no change.
                changed = changed || !cell.isEmpty();
            }
        }
    }
    if (keptReadOnly) kit::beep();
    return changed;
}

bool pasteClipboardText(ktable& table, const QString& text)
{
    int top = 0;
    int left = 0;
    if (!selectionAnchor(table, top, left)) return false;
    klist& store = *table.GetCellStore();
    bool changed = false;
    bool overflow = false;
    int row = top;
    int column = left;
    int fieldStart = 0;
    const int length = static_cast<int>(text.size());
    // Runs one step past the last character, so that a last field with no separator after it is
    // written too.
    for (int at = 0; at <= length; ++at) {
        // Tested before the next field is read. With 3 columns and the anchor in column 1, three
        // fields in a line fill columns 1 and 2, then the whole paste stops, later lines included.
        if (column >= store.GetColumnCount()) {
            overflow = true;
            break;
        }
        const bool end = at == length;
        const QChar c = end ? QChar() : text.at(at);
        if (!end && c != QLatin1Char('\t') && c != QLatin1Char('\n')) continue;
        QString field = text.mid(fieldStart, at - fieldStart);
        // A spreadsheet ends its lines with CR LF: the CR belongs to the line end, not the cell.
        if (c == QLatin1Char('\n') && field.endsWith(QLatin1Char('\r'))) field.chop(1);
        // One row is enough, since row grows by one at each line feed.
        if (row >= store.GetRowCount()) table.SetRowCount(store.GetRowCount() + 1);
        if (!table.FindCellReadOnly(row, column)) {
            // The comparison has to come before the write, or no change would ever be seen.
            changed = changed || table.FindCellText(row, column) != field;
            table.SetCellTextString(row, column, field.toUtf8().constData());
        }
        // A read-only cell still uses up its field, so the following fields keep their columns.
        ++column;
        fieldStart = at + 1;
        if (end) break;
        if (c == QLatin1Char('\n')) {
            column = left;
            ++row;
            // A final line end adds no empty row.
            if (at == length - 1) break;
        }
    }
    if (overflow) kit::beep();
    return changed;
}

namespace {

void copyToClipboard(ktable& table, int cut, bool rowTitles)
{
    // Leaves before the clipboard is touched, so a copy without a selection keeps what it held.
    if (!table.GetCellView()->selectionModel() || !table.GetCellView()->selectionModel()->hasSelection()) return;
    table.CommitEdit();
    QString text;
    const bool changed = copySelectedCells(table, cut, rowTitles, text);
    kit::setClipboardText(text);
    if (changed) markTableWindowModified(table);
}

}  // namespace

void copyTableWithRowTitles(ktable& table, int cut) { copyToClipboard(table, cut, true); }

void CCPMainView::CopySelection(int cut) { copyToClipboard(GetTable(), cut, false); }

void CCPMainView::Paste()
{
    const QString text = kit::clipboardText();
    // Needed because pasteClipboardText takes an empty text as one empty field and would clear the
    // anchor cell.
    if (text.isEmpty()) return;
    GetTable().CommitEdit();
    if (pasteClipboardText(GetTable(), text)) markTableWindowModified(GetTable());
}

bool CCPMainView::event(QEvent* event)
{
    // The table takes its own cut, copy and paste keys before any shortcut of the window.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste)) {
            // Accepting the override makes Qt deliver the key as an ordinary key press, which
            // keyPressEvent then handles.
            event->accept();
            return true;
        }
    }
    return kMainView::event(event);
}

void CCPMainView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cut)) return CopySelection(1);
    if (event->matches(QKeySequence::Copy)) return CopySelection(0);
    if (event->matches(QKeySequence::Paste)) return Paste();
    kMainView::keyPressEvent(event);
}
