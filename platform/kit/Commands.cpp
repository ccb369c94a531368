/*
 * Holds the shared command table, filled by tag, and passes edit commands to the focused widget.
 */
#include "Commands.h"

#include <QApplication>
#include <QMetaObject>
#include <QWidget>

namespace kit {

CommandTable& applicationCommands()
{
    static CommandTable table;
    return table;
}

void addApplicationCommand(CommandRow row)
{
    CommandTable& table = applicationCommands();
    for (CommandRow& existing : table) {
        // A repeated tag replaces its row in place instead of adding a second.
        if (existing.tag == row.tag) {
            existing = std::move(row);
            return;
        }
    }
    table.push_back(std::move(row));
}

int focusCommand(const char* slotName)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return 0;
    // The call fails, giving 0, when the widget has no such slot.
    return QMetaObject::invokeMethod(focus, slotName) ? 1 : 0;
}

} // namespace kit
