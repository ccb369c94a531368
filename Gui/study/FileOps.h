#pragma once
// The study file commands of the main window: "fileNew", "fileOpen", "fileDelete" and
// "configurationReport" with their queries. They choose paths, replace the open Study (through the
// program's OpenStudy, which also holds its lock) and drive its creating and opening; the
// questions on the way are the Study's own.

#include <QString>
#include <QStringList>

class MainDialog;
namespace kit {
class Window;
}

// The study file and study folder of a chosen path: the file always has the extension "sty" (a
// typed extension is replaced), the folder lies beside it under the file's name without the
// extension. Both absolute. valid is false for a name with nothing before the extension (its
// folder would be the parent folder).
struct StudyPaths {
    QString studyFile;
    QString studyFolder;
    bool valid = false;
};
StudyPaths studyPathsFrom(const QString& chosen);

// Removes a study by absolute path: the files directly in its folder, the folder, the study
// file and its ".styBackup" beside it; nothing in a sub-folder, no change of working folder.
// Answers what stays (files that could not be removed, sub-folders, the folder when it could
// not be removed, the study file).
QStringList deleteStudyFiles(const QString& studyFile, const QString& studyFolder);

int fileNewCommand(kit::Window& window);
int fileOpenCommand(kit::Window& window);
int fileDeleteCommand(kit::Window& window);
// A study is open and no editor holds the editing lock.
bool fileDeleteQuery(kit::Window& window);
int configurationReportCommand(kit::Window& window);

// The chooser's apply steps, with the chosen path.
void newStudyApply(MainDialog& main, const QString& chosen);
void openStudyApply(MainDialog& main, const QString& chosen);

// The study windows in the class registry, and their commands given to the main window.
void registerStudyWindows();
