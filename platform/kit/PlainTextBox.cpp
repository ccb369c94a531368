/*
 * Puts the same test before both paste hooks of the text box, so that data that is null or lists
 * no format stops here and does not reach Qt's own handling.
 */
#include "PlainTextBox.h"

#include <QMimeData>

namespace kit {

PlainTextBox::PlainTextBox(QWidget* parent) : QPlainTextEdit(parent) {}

bool PlainTextBox::HoldsSomething(const QMimeData* source) { return source && !source->formats().isEmpty(); }

bool PlainTextBox::canInsertFromMimeData(const QMimeData* source) const
{
    return HoldsSomething(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void PlainTextBox::insertFromMimeData(const QMimeData* source)
{
    if (!HoldsSomething(source)) return;
    QPlainTextEdit::insertFromMimeData(source);
}

} // namespace kit
