#pragma once
// The keyword text import and export windows. Each shows the field separators of the study's
// computation options (the import also whether existing data are updated, the export which tables
// are written), takes the user's choices into the study when "Import" or "Export" starts, closes
// itself and runs a file chooser; a chosen file is imported or exported with a status window that
// the import and export code write their progress lines into. A chooser left without a file runs
// nothing.
//
// The import status window is ours ("ImportStatus"); its "Cancel" stops an import at the
// import's next poll. The export status window is the framework's ("ExportStatus"): an export
// cannot be stopped, so it shows no "Cancel". An import or export that could not start (its
// file or its log not opened, no study) says so in the status window with a beep.

#include "ComputationWindows.h"
#include "SeparatorChoice.h"
#include "StatusWindows.h"
#include "WindowBases.h"

#include "FileChooser.h"

#include <QPointer>
#include <QString>

#include <array>
#include <memory>

class EconGlobalParameters;
class QAbstractButton;

class ImportStatusDialog : public ComputationStatusDialog {
    Q_OBJECT
public:
    // 1 after "Cancel" was pressed since the import status window last opened, else 0 (no events
    // are processed).
    static int isCancelled();
};

// The import status window of the program run, none before the first import.
ImportStatusDialog* importStatusWindow();

class ImportDataDialog : public Dialog {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    // The separators (an asterisk is not taken as the other character) and "Update_check" from
    // the options file, then the title rule and open.
    void Open() override;

    // "Import": the choices taken, the window closed, the chooser run from the folder of the
    // import's default input file; a chosen file is imported.
    int Import();
    // The chooser's apply action: imports the file with the status window.
    void ImportFile(const QString& path);

private:
    // The separators into the computation options, the update switch into the options file and
    // the computation options, and the options record written.
    void ApplyChoices();

    std::unique_ptr<kit::FileChooser> m_chooser;
    QString m_chosen;
    SeparatorBlock m_separators;
    QAbstractButton* m_update = nullptr;
};

class ExportDataDialog : public Dialog {
    Q_OBJECT
public:
    // The twelve table toggles with the computation options' getters and setters, in table order.
    struct TableToggle {
        const char* tag;
        int (EconGlobalParameters::*get)() const;
        void (EconGlobalParameters::*set)(int);
    };
    static const std::array<TableToggle, 12>& TableToggles();

    void LoadInit(QWidget* form) override;
    // The separators (any other character) and the table toggles from the computation options.
    void Open() override;

    // A separator toggle changed: it becomes the last chosen and the four others go off.
    void SeparatorChanged(int which);
    int GetLastSeparator() const { return m_lastSeparator; }
    // "SelectAll" and "DeselectAll": every table toggle on or off.
    void SetAllTables(bool on);

    // "Export": the choices taken (in memory; the options record is not written), the window
    // closed, the chooser run preset to the export's default file; a chosen file is exported.
    int Export();
    // The chooser's apply action: "txt" added to a name without extension, the file exported
    // with the status window.
    void ExportFile(const QString& path);
    ExportStatusDialog* GetStatusWindow() const { return m_status; }

private:
    void ApplyChoices();

    std::unique_ptr<kit::FileChooser> m_chooser;
    QString m_chosen;
    SeparatorBlock m_separators;
    int m_lastSeparator = SeparatorChoice::kTab;
    std::array<QAbstractButton*, 12> m_tables{};
    QPointer<ExportStatusDialog> m_status;
};

// The import and export windows in the class registry.
void registerImportExportWindows();
