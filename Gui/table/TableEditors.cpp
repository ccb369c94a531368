/*
 * Draws and edits table cells through editing widgets that are shared by all editors of one kind
 * on a table. An editor counts itself in at the kind's delegate when built and out when destroyed,
 * and the delegate shows, focuses and hides the single item. An edit loads the cell's resolved
 * value into the item and shows it; a commit writes the item's value back as cell text and hides
 * it, while a cancel only hides it. A check cell's click also passes through press and release,
 * which prepare the toggled value that the beginning edit picks up.
 */
#include "TableEditors.h"

#include "TableViews.h"
#include "ktable.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>

// ---- ktableEditor ------------------------------------------------------------------------------

ktableEditor* ktableEditor::Clone(ktable&) const { return nullptr; }
// The base answers 0 throughout: the view draws the cell itself, no edit starts and no pointer
// event is taken. A derived kind overrides only what it handles.
int ktableEditor::DrawBackground(QPainter&, int, int, int, const QRect&) { return 0; }
int ktableEditor::DrawContent(QPainter&, int, int, int, const QRect&) { return 0; }
int ktableEditor::BeginEdit(int, int, int, const QRect&) { return 0; }
int ktableEditor::CommitEdit(int, int) { return 0; }
int ktableEditor::CancelEdit(int, int) { return 0; }
QWidget* ktableEditor::GetItem() { return nullptr; }
int ktableEditor::HandleButtonDown(const ktablePointer&) { return 0; }
int ktableEditor::HandleButtonUp(const ktablePointer&) { return 0; }
int ktableEditor::HandleDetail(const ktablePointer&) { return 0; }
int ktableEditor::HandleDrag(const ktablePointer&) { return 0; }

bool isEditingCell(const ktable& table, int row, int column)
{
    return table.IsEditing() && table.GetEditRow() == row && table.GetEditColumn() == column;
}

void styleEditingItem(QWidget& item, const ktable& table, int row, int column)
{
    item.setFont(table.ResolvedFont(row, column));
    // Starting from the item's own palette keeps the colour roles that are not set here.
    QPalette palette = item.palette();
    palette.setColor(QPalette::Text, table.ResolvedForeground(row, column));
    palette.setColor(QPalette::Base, table.ResolvedBackground(row, column));
    item.setPalette(palette);
    if (auto* line = qobject_cast<QLineEdit*>(&item)) {
        const int justify = table.ResolvedJustify(row, column);
        // Any value other than right or centre, the unset -1 included, aligns left.
        line->setAlignment((justify == kJustifyRight    ? Qt::AlignRight
                            : justify == kJustifyCentre ? Qt::AlignHCenter
                                                        : Qt::AlignLeft) |
                           Qt::AlignVCenter);
    }
}

// ---- The shared items --------------------------------------------------------------------------

ktableCheck::ktableCheck(QWidget* parent) : QAbstractButton(parent)
{
    // Qt ignores setChecked on a button that is not checkable, so without this GetValue would stay
    // 0.
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
}

void ktableCheck::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Highlight));
    // The same routine draws the marks of cells that are not being edited, so the mark keeps its
    // size and place when an edit begins.
    ktableCheckDelegate::DrawMark(painter, rect(), isChecked(), isEnabled(), this);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::HighlightedText), 1, Qt::DotLine));
        // A one-pixel outline covers one pixel more than the rectangle's width and height. For a
        // 20 by 16 item the rectangle is 17 by 13 at (1, 1), so the outline runs from 1 to 18 and
        // from 1 to 14, one pixel inside each edge.
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

// Not editable, so the user can only pick one of the listed choices and never type another text.
ktablePopdown::ktablePopdown(QWidget* parent) : QComboBox(parent) { setEditable(false); }

ktableTextItem::ktableTextItem(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
    setTextMargins(2, 1, 2, 1);
    setStyleSheet(QStringLiteral("ktableTextItem { border: 1px solid black; }"));
}

// ---- ktableEditorDelegate ----------------------------------------------------------------------

ktableEditorDelegate::ktableEditorDelegate(ktable& table, QWidget* item)
    : QStyledItemDelegate(&table), m_table(table), m_item(item)
{
    m_item->hide();
    m_item->setEnabled(false);
    // The table's keys reach the table first while the item is being edited.
    m_item->setProperty("ktableEditingItem", true);
    // The table thereby sees the item's events before the item does, and can keep a key for
    // itself.
    m_item->installEventFilter(&table);
}

ktableEditorDelegate::~ktableEditorDelegate()
{
    // The item is a child of the cell viewport, not of the delegate, so it would outlive the
    // delegate if it were not deleted here.
    if (m_deleteItem) delete m_item;
}

void ktableEditorDelegate::ShowItem(const QRect& rect)
{
    m_item->setGeometry(rect);
    // Enabling and showing come before setFocus, since a disabled or hidden widget cannot take the
    // focus. Raising puts the item above its siblings in the viewport.
    m_item->setEnabled(true);
    m_item->show();
    m_item->raise();
    m_item->setFocus(Qt::OtherFocusReason);
}

void ktableEditorDelegate::HideItem()
{
    // The focus goes back to the cells when the item has it (not when the user went elsewhere).
    if (m_item->hasFocus() && m_table.GetCellView()) m_table.GetCellView()->setFocus(Qt::OtherFocusReason);
    // Hiding comes after the focus has moved; Qt would otherwise pass the focus of a hidden widget
    // to the next one in the tab order.
    m_item->hide();
    m_item->setEnabled(false);
}

namespace {

// The cell view must exist before the first editor is made, because the shared item is created
// inside its viewport.
QWidget* cellArea(ktable& table) { return table.GetCellView()->viewport(); }

}  // namespace

ktableCheckDelegate::ktableCheckDelegate(ktable& table) : ktableEditorDelegate(table, new ktableCheck(cellArea(table))) {}

void ktableCheckDelegate::DrawMark(QPainter& painter, const QRect& rect, bool on, bool enabled, const QWidget* widget)
{
    QStyleOptionButton option;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The style's size, smaller in a cell too low for it (a printed row).
    const int room = std::max(4, std::min(rect.width(), rect.height()) - 2);
    // In a 60 by 12 cell the room is 12 - 2 = 10, so a 13-pixel indicator shrinks to 10 by 10 and
    // sits 25 pixels from the left and 1 from the top. The room never falls below 4, even in a
    // lower cell.
    const int width = std::min(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget), room);
    const int height = std::min(style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget), room);
    option.rect = QRect(rect.left() + (rect.width() - width) / 2, rect.top() + (rect.height() - height) / 2, width, height);
    option.state = (enabled ? QStyle::State_Enabled : QStyle::State_None) | (on ? QStyle::State_On : QStyle::State_Off);
    option.palette = widget ? widget->palette() : QApplication::palette();
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, widget);
}

ktablePopdownDelegate::ktablePopdownDelegate(ktable& table)
    : ktableEditorDelegate(table, new ktablePopdown(cellArea(table)))
{
}

ktableTextDelegate::ktableTextDelegate(ktable& table) : ktableEditorDelegate(table, new ktableTextItem(cellArea(table))) {}

// ---- ktableCheckEditor -------------------------------------------------------------------------

ktableCheckEditor::ktableCheckEditor(ktable& table) : m_table(table)
{
    // Each editor takes one count here and gives it back in its destructor; an unpaired call would
    // delete the shared item too early or keep it too long.
    ktableEditorDelegate::Acquire<ktableCheckDelegate>(table);
}

ktableCheckEditor::~ktableCheckEditor() { ktableEditorDelegate::Release<ktableCheckDelegate>(m_table); }

// The count taken by the constructor keeps the delegate in place, so the result of Find is used
// without a null test.
ktableCheck& ktableCheckEditor::Check() const { return ktableEditorDelegate::Find<ktableCheckDelegate>(m_table)->Check(); }

ktableEditor* ktableCheckEditor::Clone(ktable& table) const
{
    // The copy is built for the target table, so it counts in that table's delegate and uses that
    // table's item, not this one's.
    auto* copy = new ktableCheckEditor(table);
    copy->m_pressValue = m_pressValue;
    copy->m_pendingValue = m_pendingValue;
    copy->m_pendingRow = m_pendingRow;
    copy->m_pendingColumn = m_pendingColumn;
    return copy;
}

int ktableCheckEditor::DrawBackground(QPainter& painter, int row, int column, int selected, const QRect& rect)
{
    painter.fillRect(rect, selected ? m_table.GetCellView()->Colour(10) : m_table.ResolvedBackground(row, column));
    return 1;
}

int ktableCheckEditor::DrawContent(QPainter& painter, int row, int column, int /*selected*/, const QRect& rect)
{
    ktableCheckDelegate::DrawMark(painter, rect, m_table.ResolvedTrue(row, column), m_table.isEnabled(),
                                  m_table.GetCellView());
    return 1;
}

int ktableCheckEditor::HandleButtonDown(const ktablePointer& pointer)
{
    // The value -1 means that no toggle is waiting; it is cleared before the tests so that a press
    // on a read-only cell also drops an old one.
    m_pendingValue = -1;
    if (pointer.row < 0 || pointer.column < 0 || isEditingCell(m_table, pointer.row, pointer.column) ||
        m_table.ResolvedReadOnly(pointer.row, pointer.column) != 0)
        return 0;
    // The table keeps the pressed cell, and the release reads it back from there. A press refused
    // above records no cell.
    m_table.SetPressedCell(pointer.row, pointer.column);
    m_pressValue = m_table.ResolvedTrue(pointer.row, pointer.column) ? 1 : 0;
    // Even an accepted press returns 0, so the event is not claimed and the table goes on handling
    // the click.
    return 0;
}

int ktableCheckEditor::HandleButtonUp(const ktablePointer& pointer)
{
    int row = -1;
    int column = -1;
    m_table.GetPressedCell(row, column);
    if (row >= 0 && pointer.row == row && pointer.column == column && m_table.ResolvedReadOnly(row, column) == 0) {
        // Pressing a cell that reads "True" gives press value 1 and pending value 0; the edit then
        // opens unchecked and its commit writes "False". The cell's text does not change before
        // that commit.
        m_pendingValue = m_pressValue ? 0 : 1;
        m_pendingRow = row;
        m_pendingColumn = column;
    }
    // Every release forgets the pressed cell, also one over another cell, so a later release
    // cannot pair with this press.
    m_table.SetPressedCell(-1, -1);
    return 0;
}

int ktableCheckEditor::BeginEdit(int row, int column, int, const QRect& rect)
{
    ktableCheck& check = Check();
    // A click's toggle belongs to the edit that click begins on its cell; one it began nowhere
    // (a click that chose more than the cell) is not carried over to a later edit.
    const bool clicked = m_pendingValue >= 0 && row == m_pendingRow && column == m_pendingColumn &&
                         m_table.GetCellView() && m_table.GetCellView()->IsFinishingClick();
    check.SetValue(clicked ? m_pendingValue : (m_table.ResolvedTrue(row, column) ? 1 : 0));
    // The pending toggle serves at most one edit; whether it was used or not, the next edit starts
    // from the cell's own state.
    m_pendingValue = -1;
    ktableEditorDelegate::Find<ktableCheckDelegate>(m_table)->ShowItem(rect);
    return 1;
}

int ktableCheckEditor::CommitEdit(int row, int column)
{
    // Any value but 1 is written as "False", so a committed cell has a text of its own even if it
    // showed the row's or column's before.
    m_table.SetCellTextString(row, column, Check().GetValue() == 1 ? "True" : "False");
    ktableEditorDelegate::Find<ktableCheckDelegate>(m_table)->HideItem();
    return 1;
}

int ktableCheckEditor::CancelEdit(int, int)
{
    // The cell's text was not touched during the edit, so hiding the item is all it takes to drop
    // the change.
    ktableEditorDelegate::Find<ktableCheckDelegate>(m_table)->HideItem();
    return 1;
}

QWidget* ktableCheckEditor::GetItem() { return &Check(); }

// ---- ktablePopdownEditor -----------------------------------------------------------------------

ktablePopdownEditor::ktablePopdownEditor(ktable& table) : m_table(table)
{
    ktableEditorDelegate::Acquire<ktablePopdownDelegate>(table);
}

ktablePopdownEditor::~ktablePopdownEditor() { ktableEditorDelegate::Release<ktablePopdownDelegate>(m_table); }

ktableEditor* ktablePopdownEditor::Clone(ktable& table) const
{
    auto* copy = new ktablePopdownEditor(table);
    // The two lists are independent afterwards: setting new choices on one editor leaves the
    // other's as they were.
    copy->m_choices = m_choices;
    return copy;
}

bool ktablePopdownEditor::editingCell(int row, int column) const { return isEditingCell(m_table, row, column); }

int ktablePopdownEditor::DrawBackground(QPainter&, int row, int column, int, const QRect&)
{
    // Answering 1 only for the edited cell leaves every other cell to the view's normal drawing.
    return editingCell(row, column) ? 1 : 0;
}

int ktablePopdownEditor::DrawContent(QPainter&, int row, int column, int, const QRect&)
{
    return editingCell(row, column) ? 1 : 0;
}

int ktablePopdownEditor::BeginEdit(int row, int column, int, const QRect& rect)
{
    ktablePopdownDelegate* delegate = ktableEditorDelegate::Find<ktablePopdownDelegate>(m_table);
    ktablePopdown& popdown = delegate->Popdown();
    // The drop-down is shared by the table's editors of this kind, so it may still hold the
    // choices of another cell.
    popdown.clear();
    if (m_choices) {
        const QString text = m_table.ResolvedText(row, column);
        int match = -1;
        for (const QString& choice : *m_choices) {
            popdown.addItem(choice);
            // The search runs on after a match, so choices A, B, A with the text A end at index 2.
            // The comparison is exact, case included.
            if (choice == text) match = popdown.count() - 1;
        }
        // With an empty list index 0 selects nothing, and a commit then writes nothing.
        popdown.setCurrentIndex(match >= 0 ? match : 0);
    }
    // An empty list gives 1 line, 3 choices give 3, and 12 give 5 with scrolling.
    popdown.setMaxVisibleItems(std::clamp(static_cast<int>(popdown.count()), 1, 5));
    delegate->ShowItem(rect);
    return 1;
}

int ktablePopdownEditor::CommitEdit(int row, int column)
{
    // For a cell that is not the one being edited this reports success without writing or hiding,
    // so the item of a running edit stays up.
    if (!editingCell(row, column)) return 1;
    ktablePopdownDelegate* delegate = ktableEditorDelegate::Find<ktablePopdownDelegate>(m_table);
    // With nothing selected there is nothing to write.
    if (delegate->Popdown().currentIndex() >= 0)
        m_table.SetCellTextString(row, column, delegate->Popdown().currentText().toUtf8().constData());
    // The item is hidden even when there was no selection to write, so the edit ends on screen
    // either way.
    delegate->HideItem();
    return 1;
}

int ktablePopdownEditor::CancelEdit(int, int)
{
    ktableEditorDelegate::Find<ktablePopdownDelegate>(m_table)->HideItem();
    return 1;
}

QWidget* ktablePopdownEditor::GetItem() { return ktableEditorDelegate::Find<ktablePopdownDelegate>(m_table)->GetItem(); }

// ---- Text editors ------------------------------------------------------------------------------

void beginTextEdit(QLineEdit& entry, const ktable& table, int row, int column)
{
    // The text goes in before selectAll, because setText clears the selection. With everything
    // selected, the first typed character replaces the old text.
    entry.setText(table.ResolvedText(row, column));
    styleEditingItem(entry, table, row, column);
    entry.selectAll();
}

void commitTextEdit(const QLineEdit& entry, ktable& table, int row, int column)
{
    // An emptied field leaves an empty text, not no text (which would show the row's or column's).
    table.SetCellTextString(row, column, entry.text().toUtf8().constData());
}

// This kind has no settings of its own, so a fresh editor for the other table is a full copy.
ktableEditor* ktableTextEditor::Clone(ktable& table) const { return new ktableTextEditor(table); }

// ---- Factories ---------------------------------------------------------------------------------

ktableEditor* newktableCheckEditor(ktable& table) { return new ktableCheckEditor(table); }
// The caller owns the returned editor until it hands it to a record's SetEditor, which then
// deletes it when it is replaced or the record goes.
ktableEditor* createKtablePopdownEditor(ktable& table) { return new ktablePopdownEditor(table); }
ktableEditor* createKtableTextEditor(ktable& table) { return new ktableTextEditor(table); }
