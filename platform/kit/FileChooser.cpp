#include "FileChooser.h"

#include "KitFailure.h"
#include "NestedRun.h"
#include "Resources.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>

namespace kit {

FileChooserDialog::FileChooserDialog(QWidget* parent) : QFileDialog(parent)
{
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::DontConfirmOverwrite, true);
}

void FileChooserDialog::accept()
{
    const QStringList files = selectedFiles();
    if (files.isEmpty()) return QFileDialog::accept();
    QString chosen = files.first();
    const QFileInfo info(chosen);
    if (info.isDir() && !typeExtension.isEmpty() && QFileInfo(QDir::cleanPath(chosen) + "." + typeExtension).isFile())
        chosen = QDir::cleanPath(chosen) + "." + typeExtension;
    // A folder is entered, a missing file to open is the dialog's to report: its own handling.
    if (QFileInfo(chosen).isDir() || (fileMode() == QFileDialog::ExistingFile && !QFileInfo(chosen).isFile())) {
        QFileDialog::accept();
        chosenPath = QFileDialog::result() == QDialog::Accepted && !selectedFiles().isEmpty() ? selectedFiles().first()
                                                                                          : QString();
        return;
    }
    if (checkChoice && !checkChoice(chosen)) return;
    chosenPath = chosen;
    QDialog::accept();
}

QString FileChooser::filterOf(const QString& dictionaryName, const QString& fileType, QString* extension)
{
    const QJsonValue entry = dictionary(dictionaryName).value(fileType);
    if (!entry.isObject())
        throw Failure("The file type \"" + fileType.toStdString() + "\" is not in the dictionary \"" +
                      dictionaryName.toStdString() + "\".");
    const QJsonObject type = entry.toObject();
    QStringList patterns;
    for (const QJsonValue& pattern : type.value("patterns").toArray()) patterns << pattern.toString();
    if (extension) *extension = type.value("extension").toString();
    return type.value("label").toString() + " (" + patterns.join(' ') + ")";
}

FileChooser::FileChooser(const QString& fileType, const QString& dictionaryName)
    : FileChooser(QStringList{fileType}, fileType, dictionaryName)
{
}

FileChooser::FileChooser(const QStringList& fileTypes, const QString& selectedType, const QString& dictionaryName)
{
    for (const QString& type : fileTypes) {
        QString extension;
        m_filters << filterOf(dictionaryName, type, &extension);
        if (type == selectedType || m_filters.size() == 1) {
            m_selectedFilter = m_filters.back();
            m_extension = extension;
        }
    }
    m_folder = QDir::currentPath();
}

QString FileChooser::Run(QWidget* owner)
{
    // On the heap: it goes with its owner, should that be deleted while it runs.
    auto* dialog = new FileChooserDialog(owner);
    DialogRun run(dialog, owner);
    dialog->setWindowTitle(m_title);
    dialog->setNameFilters(m_filters);
    dialog->selectNameFilter(m_selectedFilter);
    dialog->setDirectory(m_preset.isEmpty() ? m_folder : QFileInfo(m_preset).absolutePath());
    if (m_mode == Mode::NewFile) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setDefaultSuffix(m_extension);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    // A chooser that only picks a file to read offers no delete, rename or new folder: the file
    // it opens in may be the open study's own folder.
    dialog->setOption(QFileDialog::ReadOnly, m_mode == Mode::OpenFile);
    if (!m_preset.isEmpty()) dialog->selectFile(QFileInfo(m_preset).fileName());
    dialog->checkChoice = m_check;
    dialog->typeExtension = m_extension;
    // With its owner gone (OwnerGone) the chooser is gone too: nothing of either is touched.
    if (run.Exec() != DialogEnd::Accepted || dialog->chosenPath.isEmpty()) return {};
    const QString chosen = dialog->chosenPath;
    m_folder = QFileInfo(chosen).absolutePath();
    return chosen;
}

} // namespace kit
