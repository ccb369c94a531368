/*
 * Makes one-line and multi-line text fields look like plain text on their window by removing the
 * frame and the entry background.
 */
#include "WindowTextFields.h"

#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>

void drawAsWindowText(QWidget* field)
{
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->setReadOnly(true);
        line->setFrame(false);
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(field)) {
        lines->setReadOnly(true);
        lines->setFrameShape(QFrame::NoFrame);
    } else {
        return;
    }
    // The background the field sits on.
    const QWidget* under = field->parentWidget() ? field->parentWidget() : field;
    // Works on a copy of the field's palette, so only Base, the background role of text fields,
    // changes.
    QPalette colours = field->palette();
    colours.setColor(QPalette::Base, under->palette().color(QPalette::Window));
    field->setPalette(colours);
}
