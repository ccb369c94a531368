#pragma once
// The structure inventory import window: a structure module and a stream are chosen, "Import"
// runs a file chooser, and the chosen file goes to the structure inventory importer with the
// module's and the stream's names. The importer reports its progress and every outcome itself
// (its output file); the window adds no notice of its own. A chooser left without a file imports
// nothing.

#include "WindowBases.h"

#include "FileChooser.h"

#include <QString>

#include <memory>

class DescriptionCombobox;

class ImportSidDialog : public Dialog {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // Fills "Streams" (stream list's "NAME" order) and "StructureModules" (id order), neither
    // chosen, "Import" disabled, then the title rule and open.
    void Open() override;

    // "Import" is enabled exactly when both boxes show a name.
    bool CanImport() const;
    int Import();
    // What the chooser's choice leads to: the importer run on the file with the names shown.
    void ImportFile(const QString& path);

private:
    void fill();

    std::unique_ptr<kit::FileChooser> m_chooser;
    QString m_chosen;
    DescriptionCombobox* m_modules = nullptr;
    DescriptionCombobox* m_streams = nullptr;
};

void registerImportSidWindow();
