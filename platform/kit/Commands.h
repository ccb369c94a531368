#pragma once
// Command tables. A window installs rows {command tag, handler, query}; each row becomes the
// command of the window's actions (menu items) and buttons whose object name is the tag, so a
// menu item or a button issues the command named by its tag. A query answers whether the command
// is enabled; a command may also be switched on and off by its tag ("State" "Enabled" or
// "Disabled"). The application's own commands (help, Cut, Copy, Paste) serve every window whose
// own table lacks the tag.

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace kit {

class Window;

struct CommandRow {
    QString tag;
    std::function<int(Window& window)> handler;  // answers 1 when it handled the command
    std::function<bool(Window& window)> query;   // empty: the command's state alone decides
};

using CommandTable = std::vector<CommandRow>;

// The application-wide commands, consulted after a window's own table.
CommandTable& applicationCommands();
void addApplicationCommand(CommandRow row);

// Hands "cut", "copy" or "paste" to the widget that has the keyboard focus (its slot of that
// name); answers 1 when a widget took it.
int focusCommand(const char* slotName);

} // namespace kit
