/*
 * Paints the cell view, the two headers and the corner button of a table and turns their input
 * into selection, editing and resizing. Painting starts in the delegate's paint or a header's
 * paintSection and asks the ktable for the text, font and colours of one cell or title at a time.
 * Mouse and key events of the cell view are offered to the ktable first, and Qt's own handling
 * follows only if the table declines them. A selection made in the cell view runs through
 * SelectionChanged with kind 1 before, 2 during and 3 after, where m_pointerDown and m_clickCount
 * tell a pointer selection from one made by keys or code. Both headers resize through
 * HeaderBorderDrag, which needs a hover over a border, then a press, moves and a release, in that
 * order.
 */
#include "TableViews.h"

#include "TableEditors.h"
#include "kColumnGroup.h"
#include "ktable.h"
#include "ktableModel.h"

#include "Notices.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QRubberBand>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

// ---- Titles ------------------------------------------------------------------------------------

QStringList titleLines(const QString& title)
{
    // A run of break characters counts as one break, and empty parts are dropped, so "A\r\n\nB"
    // gives two lines and a title made only of breaks gives none. The expression is static so that
    // it is compiled once, as this runs on every paint.
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
    return title.split(breaks, Qt::SkipEmptyParts);
}

// Never below one, so an empty title still reserves the height of a line in the header layout.
int countTitleLines(const QString& title) { return std::max(1, static_cast<int>(titleLines(title).size())); }

// The font's height already holds one descent; the second one is the gap between lines. With
// ascent 12 and descent 3 a line takes 15 + 3 = 18 pixels.
int titleLineHeight(const QFont& font)
{
    const QFontMetrics metrics(font);
    return metrics.height() + metrics.descent();
}

// Draws the title's lines in equal slots, where n is the line count the caller got from
// countTitleLines. With an inner height of 60, two lines and a line height of 18, the slot is 18
// and the first line starts (60 - 36) / 2 = 12 below the inner top. With an inner height of 30 the
// slots shrink to 15 and fill the rectangle from its top.
void drawTitleLines(QPainter& painter, const QString& title, int n, int justify, const QRectF& rect)
{
    // Also keeps the division by n below away from zero.
    if (title.isEmpty() || n <= 0) return;
    const QRectF inner = rect.adjusted(1, 1, -1, -1);
    // The lines keep together in the middle of a rectangle higher than they need.
    const qreal slot = std::min<qreal>(inner.height() / n, titleLineHeight(painter.font()));
    const qreal top = inner.top() + (inner.height() - slot * n) / 2;
    int i = 0;
    for (const QString& line : titleLines(title)) {
        const QRectF place(inner.left(), top + slot * i++, inner.width(), slot);
        if (justify == kJustifyLeft) {
            painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        } else if (justify == kJustifyRight) {
            // The clip must be undone after each line: the next slot lies below this one, so
            // intersecting it with this clip would leave nothing to draw in.
            painter.save();
            painter.setClipRect(place, Qt::IntersectClip);
            painter.drawText(place, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, line);
            painter.restore();
        } else {
            painter.drawText(place, Qt::AlignCenter | Qt::TextSingleLine, line);
        }
    }
}

// Light runs along the left and top, the middle shade along the bottom and right. The darker pair
// is drawn last and so owns the two corners that both pairs share, bottom left and top right.
void drawHeaderBevel(QPainter& painter, const QRect& rect, const QPalette& palette)
{
    painter.save();
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(rect.bottomLeft(), rect.topLeft());
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.setPen(palette.color(QPalette::Mid));
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.bottomRight(), rect.topRight());
    painter.restore();
}

namespace {

// Maps a colour number to the widget's palette. The caller names the roles for text and base, so
// the cell view and the headers share one table of numbers. Entries 0 to 3 fix the active or
// disabled group whatever the widget's state; the others follow the widget's current group. A
// number without a case, such as 5, gives the text colour.
QColor colourEntry(const QWidget& widget, int entry, QPalette::ColorRole text, QPalette::ColorRole base)
{
    const QPalette& palette = widget.palette();
    switch (entry) {
    case 0: return palette.color(QPalette::Active, text);
    case 1: return palette.color(QPalette::Disabled, text);
    case 2: return palette.color(QPalette::Active, base);
    case 3: return palette.color(QPalette::Disabled, base);
    case 4: return palette.color(QPalette::Light);
    case 6: return palette.color(QPalette::Dark);
    case 8: return palette.color(QPalette::HighlightedText);
    case 10: return palette.color(QPalette::Highlight);
    case 16: return palette.color(QPalette::Shadow);
    default: return palette.color(text);
    }
}

// Builds the record handed to the table's pointer handlers. The position is in viewport
// coordinates, as CellAt expects, and row and column are both -1 where the point hits no cell.
ktablePointer pointerAt(const kMainView& view, const QMouseEvent& event)
{
    ktablePointer pointer;
    pointer.position = event.position().toPoint();
    pointer.modifiers = event.modifiers();
    view.CellAt(pointer.position, pointer.row, pointer.column);
    return pointer;
}

// True while the model reports a change of its rows or columns; a table without a model counts as
// not changing. Selection changes that arrive in that time must not commit or open an edit.
bool isChangingStructure(const ktable& table)
{
    const ktableModel* model = table.GetModel();
    return model && model->isChangingStructure();
}

}  // namespace

// ---- kMainView ---------------------------------------------------------------------------------

kMainView::kMainView(ktable& table) : QTableView(&table), m_table(table)
{
    // The view does not take ownership through setItemDelegate; the delegate lives as long as the
    // view because its constructor passes the view as its parent.
    setItemDelegate(new kMainViewDelegate(*this));
    // DrawGrid paints the lines cell by cell, so Qt's own grid would be drawn as well.
    setShowGrid(false);
    setWordWrap(false);
    // Qt never opens an editor by itself; editing starts from SelectionChanged through the table's
    // BeginEditAt.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab goes to the table in event(), and one the table declines moves the focus on instead of
    // walking the cells.
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The table's ktablebutton takes this corner; updateGeometries places it there.
    setCornerButtonEnabled(false);
}

QColor kMainView::Colour(int entry) const { return colourEntry(*this, entry, QPalette::Text, QPalette::Base); }

// Only 4 switches selection off; every other number means extended selection. GetSelectionMethod
// therefore answers 1 after a call with 2 or 3.
void kMainView::SetSelectionMethod(int method)
{
    if (method == 4) {
        setSelectionMode(QAbstractItemView::NoSelection);
        // Changing the mode leaves the cells already selected as they are, so they are cleared
        // here.
        clearSelection();
    } else {
        setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
}

int kMainView::GetSelectionMethod() const { return selectionMode() == QAbstractItemView::NoSelection ? 4 : 1; }

// Paints one cell in three layers: background, contents, grid. The contents get the rectangle
// without its margin, the other two the whole of it.
void kMainView::DrawCell(QPainter& painter, int row, int column, int selected, const QRect& rect) const
{
    painter.save();
    DrawCellBackground(painter, row, column, selected, rect);
    DrawCellContents(painter, row, column, selected,
                     rect.adjusted(kCellMargin, kCellMargin, -kCellMargin, -kCellMargin));
    // The contents narrow the clip to the text line, so the painter is restored before the grid is
    // drawn; otherwise the lines at the cell's edges would be cut away.
    painter.restore();
    painter.save();
    DrawGrid(painter, rect);
    painter.restore();
}

// An editor may paint the background itself and ends the work by returning true. Failing that, the
// first state that holds picks the colour: disabled, selected, read-only with an editor, then the
// cell's resolved background. A selected cell of a disabled view thus shows the disabled colour,
// not the highlight.
void kMainView::DrawCellBackground(QPainter& painter, int row, int column, int selected, const QRect& rect) const
{
    ktableEditor* editor = m_table.ResolvedEditor(row, column);
    if (editor && editor->DrawBackground(painter, row, column, selected, rect)) return;
    // A cell that has an editor but is read-only shows the desktop's read-only face, the window's
    // colour, so that a user typing a row sees which cells Tab passes over (an input table's cells
    // are white in every state, so its dimmed background would not show).
    const bool readOnlyInput = editor && m_table.ResolvedReadOnly(row, column) != 0;
    const QColor colour = !isEnabled()     ? Colour(3)
                          : selected      ? Colour(10)
                          : readOnlyInput ? palette().color(QPalette::Window)
                                          : m_table.ResolvedBackground(row, column);
    painter.fillRect(rect, colour);
}

// The editor is asked first and gets the full cell, so the margin that DrawCell took off is added
// back for it. The text path keeps that margin and takes a second one off left and right, which
// puts text two margins from the cell's sides.
void kMainView::DrawCellContents(QPainter& painter, int row, int column, int selected, const QRect& rect) const
{
    if (ktableEditor* editor = m_table.ResolvedEditor(row, column);
        editor && editor->DrawContent(painter, row, column, selected,
                                      rect.adjusted(-kCellMargin, -kCellMargin, kCellMargin, kCellMargin)))
        return;
    const QString text = m_table.ResolvedText(row, column);
    if (text.isEmpty()) return;
    const QRect textRect = rect.adjusted(kCellMargin, 0, -kCellMargin, 0);
    const QFont font = m_table.ResolvedFont(row, column);
    painter.setFont(font);
    painter.setPen(!isEnabled() ? Colour(1) : selected ? Colour(8) : m_table.ResolvedForeground(row, column));
    // One line as high as the font, in the middle of the cell; a text that does not fit is clipped.
    const int height = QFontMetrics(font).height();
    // With 20 pixels of height and a font of 14 the line starts 3 pixels down. When the font is
    // higher than the cell, the zero keeps the line's start at the top, so the upper part of the
    // text stays visible.
    const QRect line(textRect.left(), textRect.top() + std::max(0, (textRect.height() - height) / 2), textRect.width(),
                     height);
    Qt::Alignment align = Qt::AlignLeft;
    const int justify = m_table.ResolvedJustify(row, column);
    if (justify == kJustifyRight) align = Qt::AlignRight;
    if (justify == kJustifyCentre) align = Qt::AlignHCenter;
    // Intersecting keeps whatever clip the caller already set on the painter.
    painter.setClipRect(line, Qt::IntersectClip);
    painter.drawText(line, align | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

// Each cell draws only its bottom and right edge, inside its own rectangle, so neighbours never
// draw the same line twice. With both grids off, a single point is left at the cell's lower right
// corner.
void kMainView::DrawGrid(QPainter& painter, const QRect& rect) const
{
    painter.setPen(isEnabled() ? palette().color(QPalette::Midlight).darker(110) : Colour(1));
    const bool horizontal = m_table.HasHorzGrid();
    const bool vertical = m_table.HasVertGrid();
    if (horizontal) painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    if (vertical) painter.drawLine(rect.bottomRight(), rect.topRight());
    if (!horizontal && !vertical) painter.drawPoint(rect.bottomRight());
}

// Kind 1 comes before a selection changes and closes the open edit. Kind 2, sent while the pointer
// is down, has no effect here. Kind 3 comes once the selection is settled and may open the editor
// of the chosen cell.
void kMainView::SelectionChanged(int kind)
{
    if (kind == 1) {
        m_table.CommitEdit();
        return;
    }
    if (kind != 3 || isChangingStructure(m_table) || !selectionModel()) return;
    const QItemSelection selection = selectionModel()->selection();
    // Only a selection of exactly one cell leads to editing; a dragged block or a selection in
    // several ranges leaves the cells closed.
    if (selection.size() != 1 || selection.first().width() != 1 || selection.first().height() != 1) return;
    const QModelIndex cell = selection.first().topLeft();
    SetCurrentCell(cell.row(), cell.column());
    // With double-click editing a single click only chooses the cell.
    if (m_table.IsDoubleClickEdit() && m_clickCount == 1) return;
    // A double click gets here in either editing mode, since its count is 2. So does a selection
    // made by keys after a completed click, as the release puts the count back to 0.
    m_table.BeginEditAt(cell.row(), cell.column());
}

// Moves the current cell without touching the selection, then lets a single selected cell follow
// it. With only cell (2, 1) selected, a call for (3, 1) selects (3, 1) instead; a larger selection
// stays as it is. Nothing happens for a cell the model does not have.
void kMainView::SetCurrentCell(int row, int column)
{
    if (!model() || !selectionModel()) return;
    const QModelIndex cell = model()->index(row, column);
    if (!cell.isValid()) return;
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    const QItemSelection selection = selectionModel()->selection();
    // The select below leads back here through selectionChanged and SelectionChanged(3). The
    // second pass finds the selected cell equal to the current one and stops, so the test for a
    // different cell is what ends the recursion.
    if (selection.size() == 1 && selection.first().width() == 1 && selection.first().height() == 1 &&
        selection.first().topLeft() != cell && selectionMode() != QAbstractItemView::NoSelection)
        selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect);
}

// In viewport coordinates, so it changes as the view scrolls; empty without a model.
QRect kMainView::CellRect(int row, int column) const
{
    if (!model()) return {};
    return visualRect(model()->index(row, column));
}

// Sets both outputs to -1 on a miss, so the caller need not prepare them.
bool kMainView::CellAt(const QPoint& point, int& row, int& column) const
{
    const QModelIndex cell = indexAt(point);
    row = cell.isValid() ? cell.row() : -1;
    column = cell.isValid() ? cell.column() : -1;
    return cell.isValid();
}

// Goes straight to Qt's handler. Calling keyPressEvent here would offer the key to the table's
// KeyDown again.
void kMainView::NavigationKey(QKeyEvent* event) { QTableView::keyPressEvent(event); }

// Gives callers the protected focus move of the base class; whether another widget took the focus
// is not reported.
void kMainView::MoveFocusOn(bool forward) { QTableView::focusNextPrevChild(forward); }

// QWidget's event handling uses Tab and Backtab to move the focus before keyPressEvent would see
// them, so they have to be caught here for the table to get them at all. A Tab the table declines
// falls through to that focus move.
bool kMainView::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && m_table.KeyDown(key)) {
            key->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

// A press the table handles itself goes no further. Otherwise the open edit is committed before Qt
// changes the selection.
void kMainView::mousePressEvent(QMouseEvent* event)
{
    m_clickCount = 1;
    if (m_table.ButtonDown(pointerAt(*this, *event))) return;
    SelectionChanged(1);
    // Set before the base call, because that call may change the selection at once and
    // selectionChanged must then report kind 2 instead of a finished selection.
    m_pointerDown = true;
    QTableView::mousePressEvent(event);
}

// Qt sends press, release, double click, release. The count of 2 set here lasts until the second
// release, where SelectionChanged(3) reads it to allow editing in a double-click table.
void kMainView::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_clickCount = 2;
    if (m_table.Detail(pointerAt(*this, *event))) return;
    m_pointerDown = true;
    QTableView::mouseDoubleClickEvent(event);
}

// With the left button held the table may use the move as a drag of its own; otherwise Qt extends
// the selection.
void kMainView::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && m_table.Drag(pointerAt(*this, *event))) return;
    QTableView::mouseMoveEvent(event);
}

// Ends a pointer selection. The order matters: m_pointerDown stays set through the base call so
// that late selection changes still count as kind 2, and it is cleared before kind 3, which may
// select a cell or open an editor.
void kMainView::mouseReleaseEvent(QMouseEvent* event)
{
    // Kept in a local because the member is cleared before it is needed. It is false for a release
    // whose press the table took, and such a release reports no selection.
    const bool pointerSelection = m_pointerDown;
    if (m_table.ButtonUp(pointerAt(*this, *event))) {
        m_pointerDown = false;
        return;
    }
    // Holds m_finishingClick true until this method returns, so the editing that kind 3 may start
    // also runs with it set.
    const QScopedValueRollback finishing(m_finishingClick, true);
    QTableView::mouseReleaseEvent(event);
    m_pointerDown = false;
    if (pointerSelection) SelectionChanged(3);
    // Must come after SelectionChanged(3), which tells a single click from a double one by this
    // count.
    m_clickCount = 0;
}

void kMainView::keyPressEvent(QKeyEvent* event)
{
    if (m_table.KeyDown(event)) return;
    QTableView::keyPressEvent(event);
}

// Only focus that arrives by Tab or Backtab chooses a cell; a mouse click or a window coming to
// the front leaves the selection alone. A table without rows or columns has nothing to choose.
void kMainView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    const int rows = m_table.GetRowCount();
    const int columns = m_table.GetColumnCount();
    if (rows < 1 || columns < 1 || !selectionModel()) return;
    if (event->reason() == Qt::TabFocusReason) {
        // Focus arriving forward chooses the first editable cell, else the first cell.
        int row = 0;
        int column = 0;
        // The search starts one column before the first cell. Row and column are set back to 0 on
        // failure, so the result does not depend on what the search left in them.
        if (!m_table.FindNextEditableCell(0, -1, 1, row, column)) row = column = 0;
        clearSelection();
        m_table.selectSingleCell(row, column);
    } else if (event->reason() == Qt::BacktabFocusReason) {
        // Focus arriving backward takes the last cell, without asking whether it can be edited.
        clearSelection();
        m_table.selectSingleCell(rows - 1, columns - 1);
    }
}

// While the pointer is down this is an interim state and the release will finish it. Without the
// pointer no release follows, so the change counts as begun and finished at once. Changes caused
// by the model inserting or removing rows or columns are passed over.
void kMainView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    if (m_pointerDown) {
        SelectionChanged(2);
        return;
    }
    if (isChangingStructure(m_table)) return;
    SelectionChanged(1);
    SelectionChanged(3);
}

void kMainView::updateGeometries()
{
    QTableView::updateGeometries();
    // Runs after the base call, which settles the header sizes read here. A hidden header counts
    // as 0, and the frame width moves the button inside the view's border. Raising it keeps it
    // above the headers.
    if (ktablebutton* corner = m_table.GetCornerButton()) {
        const int width = verticalHeader()->isHidden() ? 0 : verticalHeader()->width();
        const int height = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
        corner->setGeometry(frameWidth(), frameWidth(), width, height);
        corner->setVisible(m_table.IsColumnHeaderShown() && m_table.IsRowHeaderShown());
        corner->raise();
    }
}

// ---- kMainViewDelegate -------------------------------------------------------------------------

kMainViewDelegate::kMainViewDelegate(kMainView& view) : QStyledItemDelegate(&view), m_view(view) {}

// Only the cell's place, its selected state and its rectangle are used; fonts and colours come
// from the table, not from the style option.
void kMainViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    m_view.DrawCell(*painter, index.row(), index.column(), (option.state & QStyle::State_Selected) ? 1 : 0, option.rect);
}

// ---- HeaderBorderDrag ----------------------------------------------------------------------------

namespace {

// A point's place along the header's sections, and the header's extent there.
int along(const QHeaderView& header, const QPoint& at) { return header.orientation() == Qt::Horizontal ? at.x() : at.y(); }
int extent(const QHeaderView& header) { return header.orientation() == Qt::Horizontal ? header.width() : header.height(); }

}  // namespace

// Finds the section whose far border lies within 2 pixels of the pointer. With sections at 0 to
// 100 and 100 to 200, position 99 is near the end of the first and position 101 near the start of
// the second; both give the first. The neighbour is looked up in visual order, as sections may
// have been moved, and the leading edge of the first section has none before it.
void HeaderBorderDrag::PointerMoved(QHeaderView& header, const QPoint& at, bool resizable, const QCursor& cursor)
{
    m_section = -1;
    const int position = along(header, at);
    const int section = header.logicalIndexAt(position);
    if (resizable && section >= 0) {
        const int first = header.sectionViewportPosition(section);
        const int last = first + header.sectionSize(section);
        if (std::abs(position - last) <= 2)
            m_section = section;
        else if (std::abs(position - first) <= 2 && header.visualIndex(section) > 0)
            m_section = header.logicalIndex(header.visualIndex(section) - 1);
    }
    if (m_section >= 0)
        header.setCursor(cursor);
    else
        header.unsetCursor();
}

// Relies on the section found by the last PointerMoved. False means no border is under the
// pointer, and the header treats the press as its own.
bool HeaderBorderDrag::Press(QHeaderView& header, const QPoint& at)
{
    if (m_section < 0) return false;
    m_dragging = true;
    m_start = along(header, at);
    showBar(header, m_start);
    return true;
}

// True during the whole drag, also with the pointer outside the header, so that the header does
// not select sections meanwhile. Out there the bar stays at its last place.
bool HeaderBorderDrag::Drag(QHeaderView& header, const QPoint& at)
{
    if (!m_dragging) return false;
    const int position = along(header, at);
    if (position > 0 && position < extent(header)) showBar(header, position);
    return true;
}

// The new size is the old one plus the way moved since the press. A section of 80 pressed at 200
// and released at 230 becomes 110. Released at 110 it would be -10, so it keeps its size and a
// beep sounds. In a header 400 wide a release at 450 counts as 400 and gives 280.
bool HeaderBorderDrag::Release(QHeaderView& header, const QPoint& at, int sizeBefore, const std::function<void(int, int)>& apply)
{
    if (!m_dragging) return false;
    if (m_bar) m_bar->hide();
    // A release beyond the header's end counts as at its end.
    const int size = sizeBefore + std::min(along(header, at), extent(header)) - m_start;
    if (size > 0)
        apply(m_section, size);
    else
        kit::beep();
    // Cleared only after apply has been given the section; the next drag needs a new hover first.
    m_dragging = false;
    m_section = -1;
    header.unsetCursor();
    return true;
}

void HeaderBorderDrag::showBar(QHeaderView& header, int at)
{
    // The bar reaches across the header and the cells.
    QWidget* view = header.parentWidget();
    // Without a parent there is no bar, but the drag itself still works.
    if (!view) return;
    // Made on the first drag and reused later; the parent widget owns it. The geometry below is in
    // the parent's coordinates and centres a bar 4 pixels thick on the pointer.
    if (!m_bar) m_bar = new QRubberBand(QRubberBand::Line, view);
    if (header.orientation() == Qt::Horizontal)
        m_bar->setGeometry(header.mapTo(view, QPoint(at, 0)).x() - 2, 0, 4, view->height());
    else
        m_bar->setGeometry(0, header.mapTo(view, QPoint(0, at)).y() - 2, view->width(), 4);
    m_bar->show();
}

// ---- kcolumnListView ---------------------------------------------------------------------------

kcolumnListView::kcolumnListView(ktable& table)
    : QHeaderView(Qt::Horizontal), m_table(table), m_rowHeight(titleLineHeight(font()))
{
    // PointerMoved depends on moves that arrive with no button held.
    setMouseTracking(true);
    setSectionsClickable(true);
}

QColor kcolumnListView::Colour(int entry) const
{
    return colourEntry(*this, entry, QPalette::ButtonText, QPalette::Button);
}

// The height without margins, which sizeHint adds. A negative height counts as 0. The layout is
// told to ask for the new hint, and the viewport, where the sections are painted, is redrawn.
void kcolumnListView::SetHeaderRowHeight(int height)
{
    m_rowHeight = std::max(0, height);
    updateGeometry();
    viewport()->update();
}

QSize kcolumnListView::sizeHint() const { return {length(), m_rowHeight + 2 * kCellMargin}; }

// Left edge in the viewport and width. LayoutOf takes this as a function, so it can also work from
// spans of another source.
QPair<int, int> kcolumnListView::sectionSpan(int column) const
{
    return {sectionViewportPosition(column), sectionSize(column)};
}

// Splits one column's header cell into its title and the group bands above it. A band's rectangle
// covers the whole group, not just this column. With two levels of one line each and lines of 18,
// the levels take 0 to 18 and 18 to 36. A column in both has its title from 36; one covered only
// by the upper level has it from 18.
kcolumnListView::CellLayout kcolumnListView::LayoutOf(int column, const QRect& cellRect,
                                                      const std::function<QPair<int, int>(int)>& columnSpan) const
{
    CellLayout layout;
    layout.title = cellRect;
    const kColumnGroup* groups = m_table.GetColumnGroups();
    const int columns = m_table.GetColumnCount();
    if (!groups || groups->GetMaxLevel() == 0) return layout;
    const int lineHeight = titleLineHeight(m_table.FindColumnTitleFont(column));
    // Levels are stacked from the top, the highest level first; each is as high as its longest
    // group title. The column's title reaches up to the lowest band that covers it.
    int top = cellRect.top();
    int titleTop = cellRect.top();
    for (int level = groups->GetMaxLevel(); level >= 1; --level) {
        // Every group of the level counts, not only the one over this column, so columns with the
        // same title font get bands of the same height.
        int lines = 1;
        for (int i = 0; i < groups->GetCount(); ++i)
            if (const kColumnGroupItem* group = groups->GetItem(i); group && group->Level == level)
                lines = std::max(lines, countTitleLines(qtText(group->GetTitleString())));
        const int height = lines * lineHeight;
        if (const kColumnGroupItem* group = groups->FindGroup(column, level)) {
            // Limits the group to columns that exist: 3 to 9 in a table of 5 columns becomes 3 to
            // 4.
            const int first = std::clamp(group->Start, 0, std::max(0, columns - 1));
            const int last = std::clamp(group->End, first, std::max(0, columns - 1));
            const auto [left, ignored] = columnSpan(first);
            const auto [lastLeft, lastWidth] = columnSpan(last);
            layout.bands.push_back({group, QRect(left, top, lastLeft + lastWidth - left, height)});
            titleTop = top + height;
        }
        // Moves on even when no group covers the column, so lower levels keep their place in every
        // column.
        top += height;
    }
    // Bands higher than the header leave the title at least the bottom row of pixels instead of a
    // negative height.
    layout.title.setTop(std::min(titleTop, cellRect.bottom()));
    return layout;
}

// 1 only when every existing column of the group is selected in full. A group from 2 to 9 in a
// table of 5 columns is judged by columns 2 to 4. A reversed group or one wholly beyond the last
// column counts as not selected.
int kcolumnListView::IsGroupSelected(const kColumnGroupItem& group) const
{
    const int columns = m_table.GetColumnCount();
    if (!selectionModel() || group.Start > group.End || group.Start >= columns) return 0;
    for (int c = std::max(0, group.Start); c <= std::min(group.End, columns - 1); ++c)
        if (!selectionModel()->isColumnSelected(c, QModelIndex())) return 0;
    return 1;
}

// A band takes the background of the column being painted, so over columns of different colours
// each shows its own part. It turns to the highlight only when the whole group is selected, even
// if this column alone is.
void kcolumnListView::DrawCellBackground(QPainter& painter, int column, int selected, const CellLayout& layout) const
{
    const QColor background = m_table.FindColumnTitleBackground(column);
    painter.fillRect(layout.title, selected ? Colour(10) : background);
    for (const Band& band : layout.bands)
        painter.fillRect(band.rect, IsGroupSelected(*band.group) ? Colour(10) : background);
}

// A group title is centred over the whole band and drawn again for each column beneath; the clip
// set by paintSection leaves each column its slice, and together the slices make up the title. On
// a disabled header, selected and normal text share the disabled colour.
void kcolumnListView::DrawCellContents(QPainter& painter, int column, int selected, const CellLayout& layout) const
{
    painter.save();
    painter.setFont(m_table.FindColumnTitleFont(column));
    const QColor normal = isEnabled() ? m_table.FindColumnTitleForeground(column) : Colour(1);
    const QColor chosen = isEnabled() ? Colour(8) : Colour(1);
    DrawTitleFrame(painter, layout.title);
    const QString title = m_table.FindColumnTitle(column);
    painter.setPen(selected ? chosen : normal);
    drawTitleLines(painter, title, countTitleLines(title), m_table.FindColumnTitleJustify(column), layout.title);
    for (const Band& band : layout.bands) {
        DrawGroupFrame(painter, band.rect);
        const QString groupTitle = qtText(band.group->GetTitleString());
        painter.setPen(IsGroupSelected(*band.group) ? chosen : normal);
        drawTitleLines(painter, groupTitle, countTitleLines(groupTitle), kJustifyCentre, band.rect);
    }
    painter.restore();
}

void kcolumnListView::DrawTitleFrame(QPainter& painter, const QRect& rect) const
{
    drawHeaderBevel(painter, rect, palette());
}

void kcolumnListView::DrawGroupFrame(QPainter& painter, const QRect& rect) const
{
    drawHeaderBevel(painter, rect, palette());
}

void kcolumnListView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid()) return;
    painter->save();
    // Needed because band rectangles reach beyond this section and would otherwise paint over the
    // neighbours.
    painter->setClipRect(rect, Qt::IntersectClip);
    const CellLayout layout = LayoutOf(logicalIndex, rect, [this](int column) { return sectionSpan(column); });
    const int selected = selectionModel() && selectionModel()->isColumnSelected(logicalIndex, QModelIndex()) ? 1 : 0;
    DrawCellBackground(*painter, logicalIndex, selected, layout);
    DrawCellContents(*painter, logicalIndex, selected, layout);
    painter->restore();
}

// A running drag takes the move for itself. The border is looked for only with no button down, so
// the section chosen by the hover cannot change during a press.
void kcolumnListView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (m_border.Drag(*this, at)) return;
    if (event->buttons() == Qt::NoButton)
        m_border.PointerMoved(*this, at, m_table.AreColumnsResizable(), m_table.GetColumnResizeCursor());
    QHeaderView::mouseMoveEvent(event);
}

// A border comes first, then a group band, and any other press is an ordinary header click.
void kcolumnListView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_border.Press(*this, at)) return;
    // A press on a group band selects the group's columns together.
    const kColumnGroup* groups = m_table.GetColumnGroups();
    const int column = logicalIndexAt(at.x());
    // The table must have a row, since the selection below runs from row 0 to the last one.
    if (event->button() == Qt::LeftButton && groups && column >= 0 && m_table.AreColumnsSelectable() &&
        m_table.GetRowCount() > 0) {
        const QRect cell(sectionViewportPosition(column), 0, sectionSize(column), height());
        const CellLayout layout = LayoutOf(column, cell, [this](int c) { return sectionSpan(c); });
        for (const Band& band : layout.bands) {
            if (!band.rect.contains(at)) continue;
            const int last = std::min(band.group->End, m_table.GetColumnCount() - 1);
            // The press ends here without selecting anything when the group has no existing
            // column.
            if (band.group->Start > last) return;
            QAbstractItemModel* cells = model();
            const QItemSelection selection(cells->index(0, band.group->Start),
                                           cells->index(cells->rowCount() - 1, last));
            const auto command = (event->modifiers() & Qt::ControlModifier) ? QItemSelectionModel::Select
                                                                           : QItemSelectionModel::ClearAndSelect;
            // Moves the current cell to the group's first column without changing the selection;
            // the next call alone decides what is selected. With Ctrl the group is added to the
            // selection, without it the group replaces it.
            selectionModel()->setCurrentIndex(cells->index(0, band.group->Start), QItemSelectionModel::NoUpdate);
            selectionModel()->select(selection, command);
            return;
        }
    }
    QHeaderView::mousePressEvent(event);
}

void kcolumnListView::mouseReleaseEvent(QMouseEvent* event)
{
    // Read before Release, which sets the section to -1. Off a border the width is given as 0,
    // which Release never uses because no drag is running.
    const int column = m_border.Section();
    m_border.Release(*this, event->position().toPoint(), column >= 0 ? m_table.GetColumnWidth(column) : 0,
                     [this](int c, int width) { m_table.SetColumnWidth(c, width); });
    QHeaderView::mouseReleaseEvent(event);
}

// ---- krowListView ------------------------------------------------------------------------------

krowListView::krowListView(ktable& table) : QHeaderView(Qt::Vertical), m_table(table)
{
    setMouseTracking(true);
    setSectionsClickable(true);
}

QColor krowListView::Colour(int entry) const { return colourEntry(*this, entry, QPalette::ButtonText, QPalette::Button); }

// The width is the table's own setting and does not follow from the titles.
QSize krowListView::sizeHint() const { return {m_table.GetRowHeaderWidth(), length()}; }

void krowListView::DrawCellBackground(QPainter& painter, int row, int selected, const QRect& rect) const
{
    painter.fillRect(rect, selected ? Colour(10) : m_table.FindRowTitleBackground(row));
}

// The frame is drawn even for a row without a title, so that the header keeps an unbroken edge.
// Disabled outranks selected for the text colour, as in the cells.
void krowListView::DrawCellContents(QPainter& painter, int row, int selected, const QRect& rect) const
{
    DrawTitleFrame(painter, rect);
    const char* title = m_table.FindRowTitleString(row);
    if (!title) return;
    painter.save();
    painter.setFont(m_table.FindRowTitleFont(row));
    painter.setPen(!isEnabled() ? Colour(1) : selected ? Colour(8) : m_table.FindRowTitleForeground(row));
    painter.setClipRect(rect, Qt::IntersectClip);
    const QRect place = rect.adjusted(kCellMargin, 0, -kCellMargin, 0);
    const int justify = m_table.FindRowTitleJustify(row);
    const Qt::Alignment align = justify == kJustifyLeft    ? Qt::AlignLeft | Qt::AlignVCenter
                                : justify == kJustifyRight ? Qt::AlignRight | Qt::AlignVCenter
                                                           : Qt::AlignCenter;
    painter.drawText(place, align | Qt::TextSingleLine, rowTitleShown(QString::fromUtf8(title), row));
    painter.restore();
}

void krowListView::DrawTitleFrame(QPainter& painter, const QRect& rect) const { drawHeaderBevel(painter, rect, palette()); }

// Background first, then frame and title, all clipped to the row's own section.
void krowListView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid()) return;
    painter->save();
    const int selected = selectionModel() && selectionModel()->isRowSelected(logicalIndex, QModelIndex()) ? 1 : 0;
    DrawCellBackground(*painter, logicalIndex, selected, rect);
    DrawCellContents(*painter, logicalIndex, selected, rect);
    painter->restore();
}

// Works as in the column header, with the table's row settings and vertical positions.
void krowListView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (m_border.Drag(*this, at)) return;
    if (event->buttons() == Qt::NoButton)
        m_border.PointerMoved(*this, at, m_table.AreRowsResizable(), m_table.GetRowResizeCursor());
    QHeaderView::mouseMoveEvent(event);
}

void krowListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_border.Press(*this, event->position().toPoint())) return;
    QHeaderView::mousePressEvent(event);
}

void krowListView::mouseReleaseEvent(QMouseEvent* event)
{
    // Fetched first, as a finished drag forgets its section, and the row's present height is the
    // base for the new one.
    const int row = m_border.Section();
    if (m_border.Release(*this, event->position().toPoint(), row >= 0 ? m_table.GetRowHeight(row) : 0,
                         [this](int r, int height) { m_table.SetRowHeight(r, height); }))
        return;
    // Reached only without a drag. The press that started a drag never went to QHeaderView, so its
    // release is kept back too.
    QHeaderView::mouseReleaseEvent(event);
}

// ---- ktablebutton ------------------------------------------------------------------------------

ktablebutton::ktablebutton(ktable& table) : m_table(table)
{
    // Clicking the corner must not take the keyboard focus from the cells.
    setFocusPolicy(Qt::NoFocus);
    // The clicked signal carries no modifiers, so the keyboard is asked when it arrives.
    connect(this, &QAbstractButton::clicked, this, [this] { Activate(QGuiApplication::keyboardModifiers()); });
}

// A plain click selects all cells and Ctrl clears the selection. It does nothing unless rows or
// columns can be selected.
void ktablebutton::Activate(Qt::KeyboardModifiers modifiers)
{
    kMainView* view = m_table.GetCellView();
    if (!view || !view->model() || !(m_table.AreColumnsSelectable() || m_table.AreRowsSelectable())) return;
    if (modifiers & Qt::ControlModifier)
        view->clearSelection();
    else
        view->selectAll();
}

// The frame keeps one pixel away from the right and bottom edges: a button 20 wide has its right
// line at 18, not 19. The second colour is drawn last and takes the shared corners.
void ktablebutton::DrawBevel(QPainter& painter, const QColor& topLeft, const QColor& bottomRight) const
{
    const QRect area = rect().adjusted(0, 0, -1, -1);
    painter.save();
    painter.setPen(topLeft);
    painter.drawLine(area.bottomLeft(), area.topLeft());
    painter.drawLine(area.topLeft(), area.topRight());
    painter.setPen(bottomRight);
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.bottomRight(), area.topRight());
    painter.restore();
}

void ktablebutton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    // Swapping the two colours while the button is held makes it look pressed in.
    if (isDown())
        DrawBevel(painter, dark, light);
    else
        DrawBevel(painter, light, dark);
}
