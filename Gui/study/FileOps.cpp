/*
 * Makes, opens and deletes studies for the main window's commands and shows the study information
 * window. The new and open commands close the kept windows, let the user choose a name and hand it
 * to newStudyApply or openStudyApply, which close the current study before they lock and load the
 * other. The program's one study, the paths held by the main window and its command state must
 * change together, so the exits that leave no study open also switch the study commands off.
 * registerStudyWindows ties these functions to their command names.
 */
#include "FileOps.h"

#include "SetUpWindows.h"
#include "StudyInfoConfirm.h"

#include "ClassRegistry.h"
#include "FileChooser.h"
#include "HostWindows.h"
#include "KeptCompanion.h"
#include "KitFailure.h"
#include "MainDialog.h"
#include "Messages.h"
#include "Notices.h"
#include "ProgramState.h"
#include "WindowTexts.h"

#include "NumericsFrame.h"
#include "OpenStudy.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyParameters.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The same tag loads the form and is the key under which the main window keeps it.
constexpr const char* kStudyInfoTag = "StudyInfo";

// A command may come from a window other than the main one, which then falls back to the single
// instance. The result can be null, so callers test it.
MainDialog* mainOf(kit::Window& window)
{
    if (auto* main = dynamic_cast<MainDialog*>(&window)) return main;
    return MainDialog::Instance();
}

// Takes the study's write lock; a study another program holds is told and refused.
bool lockStudyFile(MainDialog& main, const QString& studyFile)
{
    if (programStudy().lock(studyFile.toStdString()) != kStatusFileLocked) return true;
    kit::beep();
    showMessageBox(&main, messageText("StudyInUseTitle"), messageText("StudyInUse", {studyFile}));
    return false;
}

fs::path toPath(const QString& text) { return fs::path(text.toStdString()); }

// The numerics files of the study's computations lie beside its study file, as for a console
// program run beside the study, never in the folder zebmain was started from.
void useNumericsFolderOf(const QString& studyFile) { eadlib::setNumericsFolder(toPath(studyFile).parent_path()); }

QString fromPath(const fs::path& path) { return QString::fromStdString(path.string()); }

void noticeWhatStays(MainDialog& main, const QStringList& stays)
{
    showMessageBox(&main, messageText("NewStudy"), messageText("CannotDeleteStudy", {stays.join('\n')}));
}

// The chooser's check of a new study's name, before the chooser closes: a name with nothing
// before ".sty" is refused; a study already there is replaced only when the user agrees.
bool acceptNewStudyName(const QString& chosen)
{
    // The chooser is still open while its check runs, so the messages go over it and not over the
    // main window.
    QWidget* chooser = QApplication::activeModalWidget();
    // Uses the same derivation as newStudyApply, so the file named in the question is the one that
    // would be replaced.
    const StudyPaths paths = studyPathsFrom(chosen);
    if (!paths.valid) {
        showMessageBox(chooser, messageText("NewStudy"), messageText("StudyNameEmpty"));
        return false;
    }
    if (!QFileInfo::exists(paths.studyFile)) return true;
    return askUser(chooser, messageText("ReplaceStudy", {paths.studyFile, paths.studyFolder}), 0, 1) == kit::kAnswerOk;
}

// Loads the window on first use and hands out the same one afterwards, so settings made for one
// command are still there for the next. Loading can throw kit::Failure, which both callers catch.
StudyInfoConfirm* studyInfoWindow(MainDialog& main)
{
    auto* info = dynamic_cast<StudyInfoConfirm*>(main.KeptWindow(kStudyInfoTag));
    if (info) return info;
    info = loadWindowOfClass<StudyInfoConfirm>(kStudyInfoTag);
    main.KeepWindow(kStudyInfoTag, info);
    return info;
}

} // namespace

// Derives folder and study file from one chosen name, dropping whatever extension it has:
// "/data/River.sty" and "/data/River" both give the folder "/data/River" and the file
// "/data/River.sty". A name that is empty or only an extension leaves valid false and both paths
// empty.
StudyPaths studyPathsFrom(const QString& chosen)
{
    StudyPaths paths;
    const QFileInfo info(chosen);
    QString name = info.fileName();
    const int point = name.lastIndexOf('.');
    // Only the last point counts, so "River.v2.sty" keeps "River.v2" as its name, while "River.v2"
    // typed without an extension becomes "River".
    if (point >= 0) name.truncate(point);
    if (name.isEmpty()) return paths;
    const QString folder = QDir::cleanPath(info.absolutePath() + "/" + name);
    paths.studyFolder = folder;
    paths.studyFile = folder + ".sty";
    paths.valid = true;
    return paths;
}

// Removes the study's folder with the files in it, the study file and the backup beside them, and
// returns the paths that are still there; an empty list means all went. It goes on after a
// failure, so a study may be left half removed. For "/data/River" the last two are
// "/data/River.sty" and "/data/River.styBackup".
QStringList deleteStudyFiles(const QString& studyFile, const QString& studyFolder)
{
    QStringList stays;
    std::error_code error;
    const fs::path folder = toPath(studyFolder);
    if (fs::exists(fs::symlink_status(folder, error))) {
        // symlink_status looks at the link itself, so a study folder that is a link is not entered
        // and its target's files stay; the link is listed as staying.
        if (fs::is_directory(fs::symlink_status(folder, error))) {
            fs::directory_iterator entries(folder, error);
            if (error) {
                stays << studyFolder;
            } else {
                for (const fs::directory_entry& entry : entries) {
                    std::error_code kind;
                    // is_directory follows links, hence the second test: a link to a folder is
                    // removed as a link, while a real subfolder is left with its contents and
                    // listed.
                    if (entry.is_directory(kind) && !entry.is_symlink(kind)) {
                        stays << fromPath(entry.path());
                        continue;
                    }
                    std::error_code removed;
                    if (!fs::remove(entry.path(), removed) || removed) stays << fromPath(entry.path());
                }
            }
            std::error_code removed;
            // remove takes only an empty folder, so one entry left above keeps the folder too, and
            // both are listed.
            if (!fs::remove(folder, removed) || removed) stays << studyFolder;
        } else {
            stays << studyFolder;
        }
    }
    for (const fs::path& file : {toPath(studyFile), fs::path(toPath(studyFolder).string() + ".styBackup")}) {
        std::error_code removed;
        // remove also returns false for a file that was not there. Without the test for existence
        // a study with no backup would be told as not fully deleted.
        if (fs::exists(fs::symlink_status(file, removed)) && (!fs::remove(file, removed) || removed))
            stays << fromPath(file);
    }
    return stays;
}

// ---- fileNew ---------------------------------------------------------------------------------------

int fileNewCommand(kit::Window& window)
{
    MainDialog* main = mainOf(window);
    // When the kept windows do not all close, the command ends here and the current study stays as
    // it is.
    if (!main || !main->CloseKeptWindows()) return 1;
    openChildCount = 0;
    setLastIndexes(-1);
    main->UnlockStudyCommands();
    kit::FileChooser& chooser = main->GetStudyChooser();
    chooser.SetMode(kit::FileChooser::Mode::NewFile);
    chooser.SetTitle(messageText("NewStudy"));
    chooser.SetCheckChoice(acceptNewStudyName);
    const QString chosen = chooser.Run(main);
    // An empty choice leaves the current study open, as only newStudyApply closes it.
    if (!chosen.isEmpty()) newStudyApply(*main, chosen);
    return 1;
}

// Closes the current study and makes the chosen one, replacing a study already there without
// asking: the caller must have the user's agreement first, as acceptNewStudyName gets it. The new
// study stays open only if the user then confirms its information window.
void newStudyApply(MainDialog& main, const QString& chosen)
{
    programStudy().close();
    main.SetStudyPaths({}, {});
    const StudyPaths paths = studyPathsFrom(chosen);
    if (!paths.valid) {
        main.SetStudyCommands(false);
        main.UpdateStudyItems();
        return;
    }
    if (QFileInfo::exists(paths.studyFile)) {
        // The lock comes before the delete, so the files of a study in use by another program are
        // not touched.
        if (!lockStudyFile(main, paths.studyFile)) {
            main.SetStudyCommands(false);
            main.UpdateStudyItems();
            return;
        }
        const QStringList stays = deleteStudyFiles(paths.studyFile, paths.studyFolder);
        if (!stays.isEmpty()) {
            noticeWhatStays(main, stays);
            main.SetStudyCommands(false);
            main.UpdateStudyItems();
            return;
        }
    }
    useNumericsFolderOf(paths.studyFile);
    Study* study = &programStudy().make();
    int rc = study->createAt(paths.studyFolder.toStdString(), paths.studyFile.toStdString());
    // A study that did not exist before has no lock yet, so it is taken once its file is made. A
    // refusal becomes an error code and shares the cleanup of a failed creation.
    if (rc == 0 && !lockStudyFile(main, paths.studyFile)) rc = kStatusFileLocked;
    if (rc != 0) {
        // A study that could not be made is not kept open.
        programStudy().close();
        main.SetStudyCommands(false);
        main.UpdateStudyItems();
        return;
    }
    main.SetStudyPaths(paths.studyFile, paths.studyFolder);
    main.SetStudyCommands(true);
    main.UpdateStudyItems();
    StudyInfoConfirm* info = nullptr;
    try {
        info = studyInfoWindow(main);
    } catch (const kit::Failure& failure) {
        showMessageBox(&main, "ZEB Error", QString::fromStdString(failure.what()));
        return;
    }
    info->SetNewStudy(1);
    info->SetLeader(&main);
    info->PlaceOver(&main);
    // The information window runs from a zero timer, after this function has returned to the event
    // loop. Either window may be gone by then, and the guarded pointers turn null if so.
    QPointer<MainDialog> mainWindow(&main);
    QPointer<StudyInfoConfirm> infoWindow(info);
    QTimer::singleShot(0, &main, [mainWindow, infoWindow, study] {
        // Another study may have been opened or this one closed before the timer fires. The
        // captured study pointer is only compared, never followed, since its object may no longer
        // exist.
        if (!mainWindow || !infoWindow || getStudy() != study) return;
        const QString answer = infoWindow->RunModal();
        // RunModal runs its own event loop, in which the main window can be destroyed, so it is
        // tested again.
        if (!mainWindow) return;
        if (answer == kit::kAnswerOk) {
            mainWindow->SetStudyCommands(true);
        } else {
            // The new study closes; its files stay.
            if (getStudy() == study) programStudy().close();
            mainWindow->SetStudyPaths({}, {});
            mainWindow->SetStudyCommands(false);
        }
        mainWindow->UpdateStudyItems();
    });
}

// ---- fileOpen --------------------------------------------------------------------------------------

int fileOpenCommand(kit::Window& window)
{
    MainDialog* main = mainOf(window);
    if (!main || !main->CloseKeptWindows()) return 1;
    openChildCount = 0;
    setLastIndexes(0);
    main->UnlockStudyCommands();
    kit::FileChooser& chooser = main->GetStudyChooser();
    chooser.SetMode(kit::FileChooser::Mode::OpenFile);
    chooser.SetTitle(messageText("OpenStudy"));
    // The chooser is shared with fileNewCommand. Its check must be cleared, or opening an existing
    // study would ask whether to replace it.
    chooser.SetCheckChoice({});
    const QString chosen = chooser.Run(main);
    if (!chosen.isEmpty()) openStudyApply(*main, chosen);
    return 1;
}

// Opens the chosen study in place of the current one. If that is refused and the user has been
// told why, it tries to bring the previous study back; otherwise it ends with no study open.
void openStudyApply(MainDialog& main, const QString& chosen)
{
    // The previous paths are copied now because SetStudyPaths clears them just below, and the way
    // back needs them.
    const QString previousFile = getStudy() ? main.GetStudyFilePath() : QString();
    const QString previousFolder = getStudy() ? main.GetStudyFolderPath() : QString();
    programStudy().close();
    main.SetStudyPaths({}, {});
    const StudyPaths paths = studyPathsFrom(chosen);
    // Starts as a failure, so a name that gives no valid paths takes the refusal path without a
    // lock or an open.
    int rc = kStatusFileNotCreated;
    if (paths.valid && !lockStudyFile(main, paths.studyFile)) {
        rc = kStatusFileLocked;
    } else if (paths.valid) {
        useNumericsFolderOf(paths.studyFile);
        rc = programStudy().make().openAt(paths.studyFolder.toStdString(), paths.studyFile.toStdString());
    }
    if (rc == 0) {
        // A blank new record an editor could not take out when the study last closed goes now (one
        // the disk still refuses stays, and the close tells it again).
        static_cast<void>(programStudy().takeOutBlankRecords());
        main.SetStudyPaths(paths.studyFile, paths.studyFolder);
        main.SetStudyCommands(true);
        main.UpdateStudyItems();
        return;
    }
    // The line of a study refused for what it holds goes with the study: kept before it closes.
    const std::string refusal = getStudy() ? getStudy()->getOpenRefusal() : std::string();
    programStudy().close();
    // A study of an older or damaged database is told by the study as it refuses it, one in use
    // by the lock; another refusal (a study without its "Without" plan) is told here, naming the
    // study, as the study open before may come back behind it.
    const bool toldAlready = rc == kStatusUnknownDatabaseVersion || rc == kStatusFileLocked;
    if (!toldAlready && !refusal.empty()) {
        kit::beep();
        showMessageBox(&main, "ZEB Error", statusCodeMessage(rc) + "\n\n" + toQt(refusal) + "\n" + paths.studyFile);
    }
    const bool refusedAndTold = toldAlready || !refusal.empty();
    // A study that was itself the one refused is not tried again. The lock stands last in the
    // condition, so it is taken only when the previous study is really going to be opened.
    if (refusedAndTold && !previousFile.isEmpty() && previousFile != paths.studyFile && lockStudyFile(main, previousFile)) {
        // The study that was open before comes back; when it cannot, none is open.
        useNumericsFolderOf(previousFile);
        if (programStudy().make().openAt(previousFolder.toStdString(), previousFile.toStdString()) == 0) {
            static_cast<void>(programStudy().takeOutBlankRecords());
            main.SetStudyPaths(previousFile, previousFolder);
            main.SetStudyCommands(true);
            main.UpdateStudyItems();
            return;
        }
        programStudy().close();
    }
    main.SetStudyCommands(false);
    main.UpdateStudyItems();
    // The refusals told above have already beeped; this is the only sign for one without a
    // message.
    if (!refusedAndTold) kit::beep();
}

// ---- fileDelete ------------------------------------------------------------------------------------

bool fileDeleteQuery(kit::Window&) { return getStudy() != nullptr && openChildCount < 1; }

int fileDeleteCommand(kit::Window& window)
{
    MainDialog* main = mainOf(window);
    Study* study = getStudy();
    if (!main || !study) return 1;
    if (!main->CloseKeptWindows()) return 1;
    // A study without a name is named by its study file, the file about to go.
    QString name = QString::fromStdString(study->mp_studyParameters->getStudyName());
    // The name is read before the close, while the study's parameters still exist; blanks alone
    // count as no name.
    if (name.trimmed().isEmpty()) name = QFileInfo(main->GetStudyFilePath()).fileName();
    const QString answer = kit::runNotice({main, messageText("DeleteStudyTitle"), messageText("DeleteStudyText", {name, main->GetStudyFolderPath()}),
                                           kit::yesNoButtons(), kit::Notice::Placement::OverParent});
    if (answer != kit::kAnswerOk) return 1;
    // The lock is held until the files are gone, so no other program starts on them meanwhile.
    QStringList stays;
    // The callback fills a local list by reference and reads the paths from the main window, so
    // those paths may be cleared only after the close.
    programStudy().close([&stays, main] { stays = deleteStudyFiles(main->GetStudyFilePath(), main->GetStudyFolderPath()); });
    if (!stays.isEmpty()) {
        kit::beep();
        noticeWhatStays(*main, stays);
    }
    // The paths go even when some files stayed, as the study is closed either way.
    main->SetStudyPaths({}, {});
    main->SetStudyCommands(false);
    main->UpdateStudyItems();
    return 1;
}

// ---- configurationReport ---------------------------------------------------------------------------

int configurationReportCommand(kit::Window& window)
{
    MainDialog* main = mainOf(window);
    if (!main || !getStudy()) return 1;
    StudyInfoConfirm* info = nullptr;
    try {
        info = studyInfoWindow(*main);
    } catch (const kit::Failure& failure) {
        showMessageBox(main, "ZEB Error", QString::fromStdString(failure.what()));
        return 1;
    }
    // The window is shared with newStudyApply, which may have left it set for a new study. It is
    // set back unless it is open with changes, which are then left alone.
    if (!(info->IsOpen() && info->IsModified())) info->SetNewStudy(0);
    info->SetLeader(main);
    info->PlaceOver(main);
    main->ReopenKept(info);
    return 1;
}

// ---- Registration ----------------------------------------------------------------------------------

void registerStudyWindows()
{
    kit::registerClass<StudyInfoConfirm>("StudyInfoConfirm", "Confirm");
    kit::registerClass<StudyConfigReport>("StudyConfigReport", "OkConfirm");
    // New and open need no study, so they give no query. Delete and the report share
    // fileDeleteQuery, true only while a study is open and openChildCount is below 1.
    MainDialog::ProvideCommand({"fileNew", fileNewCommand, {}});
    MainDialog::ProvideCommand({"fileOpen", fileOpenCommand, {}});
    MainDialog::ProvideCommand({"fileDelete", fileDeleteCommand, fileDeleteQuery});
    MainDialog::ProvideCommand({"configurationReport", configurationReportCommand, fileDeleteQuery});
    registerSetUpWindows();
}
