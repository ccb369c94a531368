#include "FileChooser.h"

#include "KitFailure.h"
#include "Resources.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

namespace kit {

FileChooserDialog::FileChooserDialog(QWidget* parent) : QFileDialog(parent)
{
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::DontConfirmOverwrite, true);
}

void FileChooserDialog::accept()
{
    const QStringList files = selectedFiles();
    if (!files.isEmpty() && checkChoice && !QFileInfo(files.first()).isDir() && !checkChoice(files.first()))
        return;
    QFileDialog::accept();
}

FileChooser::FileChooser(const QString& fileType)
{
    const QJsonValue entry = dictionary("File Types").value(fileType);
    if (!entry.isObject())
        throw Failure("The file type \"" + fileType.toStdString() + "\" is not in the dictionary \"File Types\".");
    const QJsonObject type = entry.toObject();
    QStringList patterns;
    for (const QJsonValue& pattern : type.value("patterns").toArray()) patterns << pattern.toString();
    m_filter = type.value("label").toString() + " (" + patterns.join(' ') + ")";
    m_extension = type.value("extension").toString();
    m_folder = QDir::currentPath();
}

QString FileChooser::Run(QWidget* owner)
{
    FileChooserDialog dialog(owner);
    dialog.setWindowTitle(m_title);
    dialog.setNameFilter(m_filter);
    dialog.setDirectory(m_folder);
    if (m_mode == Mode::NewFile) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(m_extension);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    dialog.checkChoice = m_check;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString chosen = dialog.selectedFiles().first();
    m_folder = QFileInfo(chosen).absolutePath();
    return chosen;
}

} // namespace kit
