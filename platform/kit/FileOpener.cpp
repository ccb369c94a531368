/*
 * Hands a local path to the installed opener when there is one, else to the desktop; both
 * functions work on one process-wide slot, empty at first.
 */
#include "FileOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace kit {

namespace {

FileOpener& installed()
{
    static FileOpener opener;
    return opener;
}

} // namespace

bool openLocalFile(const QString& path)
{
    if (installed()) return installed()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

FileOpener setFileOpener(FileOpener opener)
{
    FileOpener previous = std::move(installed());
    installed() = std::move(opener);
    return previous;
}

} // namespace kit
