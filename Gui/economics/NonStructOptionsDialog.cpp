/*
 * Installs the window's commands, of which only "fileClose" acts; the others answer 1 and change
 * nothing.
 */
#include "NonStructOptionsDialog.h"

void NonStructOptionsDialog::LoadInit(QWidget* form)
{
    Dialog::LoadInit(form);
    auto nothing = [](kit::Window&) { return 1; };
    InstallCommands({
        {"fileSave", nothing, {}},
        {"fileClose", [this](kit::Window&) { return Close(), 1; }, {}},
        {"editInsertRow", nothing, {}},
        {"editClearRow", nothing, {}},
        {"editDeleteRow", nothing, {}},
        {"viewReport", nothing, {}},
        {"Save", nothing, {}},
        {"CancelCmd", nothing, {}},
    });
}
