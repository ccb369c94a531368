#pragma once
// The file chooser, on Qt's own file dialog. Its new-file form takes a name that need not exist;
// its open form an existing file, and being only a way to pick a file to read it is read-only
// (no delete, rename or new folder). The file types come from the resource dictionary "File
// Types" ({"Study": {"label": "Studies", "patterns": ["*.sty"], "extension": "sty"}}). The
// dialog's own overwrite prompt is off: the caller may check a choice before it is taken, and a
// refusal returns to the chooser.

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <functional>

namespace kit {

class FileChooserDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit FileChooserDialog(QWidget* parent = nullptr);
    // Asked with the chosen path before it is taken; false keeps the chooser open.
    std::function<bool(const QString& path)> checkChoice;
    // The extension of the file type: a folder chosen beside a file of its name and this
    // extension is taken as that file (a study's folder stands for its study file).
    QString typeExtension;
    // What the user chose, once the dialog is accepted.
    QString chosenPath;

public slots:
    void accept() override;
};

class FileChooser {
public:
    enum class Mode { NewFile, OpenFile };

    // The type of the file-type dictionary ("File Types" unless another is named) the chooser
    // offers (kit::Failure when the dictionary lacks it).
    explicit FileChooser(const QString& fileType, const QString& dictionaryName = "File Types");
    // Several types of the dictionary, the chosen one preselected (its extension is the chooser's).
    FileChooser(const QStringList& fileTypes, const QString& selectedType, const QString& dictionaryName = "File Types");

    void SetMode(Mode mode) { m_mode = mode; }
    Mode GetMode() const { return m_mode; }
    void SetTitle(const QString& title) { m_title = title; }
    void SetCheckChoice(std::function<bool(const QString& path)> check) { m_check = std::move(check); }
    // The type's extension ("sty"), without the point.
    const QString& GetExtension() const { return m_extension; }
    // The folder the next run starts in (by default the folder of the last choice).
    void SetFolder(const QString& folder) { m_folder = folder; }
    const QString& GetFolder() const { return m_folder; }
    // A file the next run starts on: its folder shown and its name typed in (empty: none).
    void SetPresetFile(const QString& path) { m_preset = path; }

    // Runs the chooser modally over the owner, centred on it, as a nested run (NestedRun.h); the
    // chosen path, empty when the user chose nothing. The chooser belongs to its owner: when the
    // owner is deleted while it runs, the run answers nothing and touches nothing of either.
    QString Run(QWidget* owner);

private:
    Mode m_mode = Mode::OpenFile;
    // The filter of a type of the dictionary, and its extension.
    static QString filterOf(const QString& dictionaryName, const QString& fileType, QString* extension);

    QString m_title;
    QStringList m_filters;
    QString m_selectedFilter;
    QString m_extension;
    QString m_folder;
    QString m_preset;
    std::function<bool(const QString&)> m_check;
};

} // namespace kit
