#pragma once
// The clipboard's text (Qt's clipboard is synchronous: a paste ends in the command that asked).

#include <QString>

namespace kit {

void setClipboardText(const QString& text);
QString clipboardText();

} // namespace kit
