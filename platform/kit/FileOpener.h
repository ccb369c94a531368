#pragma once
// Opening a local file in the program the desktop gives its kind (a log in the user's text
// editor), never through a shell or a named program. Tests install their own opener, which
// records the path and answers as the test says.

#include <QString>

#include <functional>

namespace kit {

// Opens the file; false when the desktop could not open it.
bool openLocalFile(const QString& path);

// Installs an opener in place of the desktop's and returns the previous one (empty: the desktop).
using FileOpener = std::function<bool(const QString& path)>;
FileOpener setFileOpener(FileOpener opener);

} // namespace kit
