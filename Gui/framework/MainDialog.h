#pragma once
// The main window of zebmain: the menu bar, the open study's file name, title and description,
// the command table through which every window is reached, the editing lock and quitting.
//
// The study file commands live with the study windows; their library provides them to the main
// window (ProvideCommand) before it is loaded. A row whose window class is not registered stays
// disabled until a later part of the program registers it.

#include "WindowBases.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace kit {
class FileChooser;
}
class QLineEdit;

class MainDialog : public Dialog {
    Q_OBJECT
public:
    MainDialog();
    ~MainDialog() override;

    // The main window, none before it is loaded or after it is gone.
    static MainDialog* Instance();

    void LoadInit(QWidget* form) override;
    // Opens through the kit directly (no title rule) with the study menus disabled.
    void Open() override;
    // The close box: as "fileQuit"; answers 1 (stay) when the user keeps unsaved changes.
    int HookClose() override;

    // ---- The editing lock ----------------------------------------------------------------------
    // An editor that takes part opened or closed: the count of the main window goes up or down
    // (never below 0) whoever calls, and the lock follows it. A modal window is not counted.
    static void ChildOpened(kit::Window* child);
    static void ChildClosed(kit::Window* child);
    void LockStudyCommands();
    void UnlockStudyCommands();

    // ---- The open study ------------------------------------------------------------------------
    kit::FileChooser& GetStudyChooser();
    // "fileDelete", "configurationReport", "Configure", "Hydrology", "Economics", "View",
    // "Evaluation" together (and "fileNormalizedExport" when disabling).
    void SetStudyCommands(bool enabled);
    // "FileName" shows the study file path; "Title" and "Description" the open study's.
    void UpdateStudyItems();
    void SetStudyPaths(const QString& studyFile, const QString& studyFolder);
    const QString& GetStudyFilePath() const { return m_studyFilePath; }
    const QString& GetStudyFolderPath() const { return m_studyFolderPath; }

    // ---- Kept windows ------------------------------------------------------------------------------
    // The window kept under the resource tag, none until its command first ran.
    kit::Window* KeptWindow(const QString& resourceTag) const;
    void KeepWindow(const QString& resourceTag, kit::Window* window);
    // Every kept window that exists.
    QList<kit::Window*> KeptWindows() const;
    // Closes the kept windows that are open; when one holds unsaved changes, first asks
    // "ChangesLost": false (nothing closed) when the user keeps them.
    bool CloseKeptWindows();
    // Opens a kept window again: when it is open with unsaved changes, "ChangesLost" is asked
    // first, and a user who keeps them only sees the window raised.
    void ReopenKept(kit::Window* window);

    // ---- Commands ------------------------------------------------------------------------------
    // Provides the handler and query of one of the table's command tags.
    static void ProvideCommand(const kit::CommandRow& row);
    // The 41 command tags of the table, in table order.
    static QStringList CommandTags();
    // Quitting: asks "ChangesLost" when a window holds unsaved changes (0 when the user keeps
    // them), closes the study, the report and plot windows and the main window, and stops the
    // event loop: 1.
    int Quit();

protected:
    // Escape does not close the main window: the program ends only through "fileQuit" or the
    // close box, which ask what they must.
    void reject() override {}

private:
    void applyLock();
    int openKept(const QString& tag);
    int openReport(const QString& tag);

    std::unique_ptr<kit::FileChooser> m_chooser;
    QString m_studyFilePath;
    QString m_studyFolderPath;
    QLineEdit* m_fileName = nullptr;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_description = nullptr;
    std::map<QString, QPointer<kit::Window>> m_kept;
    bool m_studyCommands = false;
    bool m_quitting = false;
};

// Whether a window class is registered (its row is enabled only then).
bool isWindowClassRegistered(const QString& className);
