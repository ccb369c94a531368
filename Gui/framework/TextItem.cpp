/*
 * Replaces a form's entry with a line edit that sends typing and pastes through one gate,
 * InsertFiltered, which asks applyFilter for a verdict and inserts what it allows. Key presses,
 * the paste shortcut and the context menu's paste action are all led there, because QLineEdit's
 * own handling knows nothing of the filter. Text set by the program through setText is not
 * filtered.
 */
#include "TextItem.h"

#include "Clipboard.h"
#include "KitFailure.h"
#include "NestedRun.h"
#include "Notices.h"
#include "NumberFormat.h"
#include "Window.h"
#include "WindowBases.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>

TextItem::TextItem(QWidget* parent) : QLineEdit(parent)
{
    // A drop would be inserted by QLineEdit itself, past InsertFiltered.
    setAcceptDrops(false);
    setDragEnabled(false);
    // Any change by the user marks the window modified; a change by the program does not.
    connect(this, &QLineEdit::textEdited, this, [this] { markWindowModified(this); });
}

TextItem* TextItem::FromTag(QWidget* windowOrGroup, const QString& tag)
{
    QWidget* old = kit::findItem<QWidget>(windowOrGroup, tag);
    if (!old) throw kit::Failure("There is no item \"" + tag.toStdString() + "\" to make a text item of.");
    auto* item = new TextItem();
    // The old item need not be a line edit; another kind of widget passes on only its filter text,
    // and the new item starts empty.
    if (auto* line = qobject_cast<QLineEdit*>(old)) {
        item->setText(line->text());
        item->setReadOnly(line->isReadOnly());
        item->setAlignment(line->alignment());
        item->setPlaceholderText(line->placeholderText());
        item->setFrame(line->hasFrame());
    }
    // Read before replaceItem, so that the old item is not needed once it has been replaced.
    const QString filterText = old->property("filterSpec").toString();
    kit::replaceItem(windowOrGroup, tag, item);
    item->SetFilterSpec(filterText);
    return item;
}

void TextItem::SetFilterSpec(const QString& filterText)
{
    if (filterText.isEmpty()) return;
    m_filterText = filterText;
    m_filter = parseFilterSpec(filterText);
}

void TextItem::ClearFilterSpec()
{
    m_filterText.clear();
    m_filter = TextFilter{};
}

double TextItem::ReadNumber() const
{
    double value = 0;
    if (!kit::readNumber(text(), value)) {
        kit::beep();
        throw kit::Failure("Extra text after float.");
    }
    return value;
}

// Does not look at the read-only state; paste and keyPressEvent check it before they call.
bool TextItem::InsertFiltered(const QString& inserted)
{
    int start = cursorPosition();
    int end = start;
    if (hasSelectedText()) {
        start = selectionStart();
        end = start + selectedText().size();
    }
    const FilterVerdict verdict = applyFilter(m_filter, text(), start, end, inserted);
    if (!verdict.accepted) {
        if (verdict.beep) kit::beep();
        return false;
    }
    // QLineEdit::insert also deletes the selection, so an accepted length of 0 still removes the
    // selected text.
    insert(inserted.left(verdict.length));
    return true;
}

void TextItem::paste()
{
    if (isReadOnly()) return;
    QString clip = kit::clipboardText();
    // One line: a paste stops at the first line end.
    const int lineEnd = clip.indexOf(QRegularExpression("[\r\n]"));
    if (lineEnd >= 0) clip.truncate(lineEnd);
    InsertFiltered(clip);
}

void TextItem::keyPressEvent(QKeyEvent* event)
{
    // Caught before the base class sees it: QLineEdit::paste is not virtual, so the base handler
    // would run its own unfiltered paste.
    if (event->matches(QKeySequence::Paste)) {
        paste();
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Backspace and other control keys can carry text too, but not printable text, so they go on
    // to QLineEdit, as do shortcuts with a modifier.
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (printable && !isReadOnly()) {
        InsertFiltered(typed);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextItem::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu is the item's: should its window be deleted while the menu runs, the menu goes too.
    const QPointer<QMenu> menu = createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            // The standard action is wired to QLineEdit's own paste. Without the disconnect the
            // clipboard would be inserted twice, once unfiltered.
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &TextItem::paste);
        }
    }
    {
        kit::NestedRun run(this);
        menu->exec(event->globalPos());
    }
    // The pointer is null if the menu was already deleted along with its item, and deleting null
    // does nothing.
    delete menu.data();
}

TextItem* bindTextItem(kit::Window* window, const QString& tag) { return TextItem::FromTag(window, tag); }
