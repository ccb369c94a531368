#pragma once
// Fields that only show a text the window does not let the user change (the main window's study
// file, name and description; the study configuration form): drawn as text on the window, with no
// frame and the window's own background, so they do not look like entries; the text can still be
// selected and copied.

class QWidget;

// Makes the field (a one-line or a multi-line text field) read-only and draws it as text on its
// window; another kind of item is left as it is.
void drawAsWindowText(QWidget* field);
