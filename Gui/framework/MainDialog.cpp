/*
 * Drives the main window from one static table that ties command tags to kinds of action; loading
 * the window turns its rows into handlers and queries. Commands of kind Provided have to be handed
 * over before LoadInit, which copies them. Kept rows reuse a window found in m_kept, while Report
 * rows load a new one on each run. Whether a study is open and how many editors are open decide
 * together which commands are on, and applyLock joins the two. Quit settles unsaved edits first,
 * then closes the other windows, the study and the main window in that order.
 */
#include "MainDialog.h"

#include "ClassRegistry.h"
#include "FileChooser.h"
#include "HostWindows.h"
#include "KitFailure.h"
#include "Messages.h"
#include "Notices.h"
#include "ProgramState.h"
#include "WindowTextFields.h"
#include "Resources.h"

#include <QJsonObject>

#include "OpenStudy.h"
#include "Study.h"
#include "StudyParameters.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <vector>

namespace {

// Set by LoadInit and cleared by the destructor, so the static ChildOpened and ChildClosed test it
// before use: editors may open or close while there is no main window.
MainDialog* g_main = nullptr;

// What a row of the table does on the main window's side.
enum class RowKind { Provided, Nothing, Kept, Report, Quit };

// The kind decides which of the other fields count: Provided, Nothing and Quit rows use the tag
// alone. The className serves only the query that enables a row; the window itself is loaded by
// resourceTag. Only openKept reads overMain, as a report is placed over the main window in any
// case.
struct TableRow {
    const char* tag;
    RowKind kind;
    const char* className = "";    // the window class it makes (Kept, Report)
    const char* resourceTag = "";  // its window resource, or the entry of "InputReports"
    bool overMain = true;          // placed over the main window, else on the screen
};

// The command table, in the order of its 41 rows.
const std::vector<TableRow>& tableRows()
{
    // Built on the first call and not changed afterwards, so the row addresses that rowOf hands
    // out stay valid.
    static const std::vector<TableRow> rows = {
        {"fileNew", RowKind::Provided},
        {"fileOpen", RowKind::Provided},
        {"fileDelete", RowKind::Provided},
        {"fileClone", RowKind::Nothing},
        {"fileManagement", RowKind::Nothing},
        {"importOld", RowKind::Nothing},
        {"fileStatus", RowKind::Provided},
        {"fileQuit", RowKind::Quit},
        {"viewStreams", RowKind::Report, "StreamsReport", "StreamsReport"},
        {"viewReaches", RowKind::Report, "ListDamageReaches", "ListDamageReaches"},
        {"viewPlans", RowKind::Report, "ListPlans", "ListPlans"},
        {"viewDamageCategories", RowKind::Report, "ListDamageCategories", "ListDamageCategories"},
        {"viewStructureModules", RowKind::Report, "ListStructureModules", "ListStructureModules"},
        {"viewStructureOccupancyTypes", RowKind::Report, "ListStructureOccupancyTypesAll",
         "ListStructureOccupancyTypesAll"},
        {"configurationStreams", RowKind::Kept, "StudyStreamDialog", "StudyStreams"},
        {"configurationReaches", RowKind::Kept, "DamageReachDialog", "DamageReach"},
        {"configurationYears", RowKind::Kept, "AnalysisYearsConfirm", "AnalysisYears"},
        {"configurationDefinition", RowKind::Kept, "PlanDefinitionDialog", "PlanDefinition"},
        {"configurationReport", RowKind::Provided},
        {"hydrologicWSP", RowKind::Kept, "WaterSurfaceProfilesDialog", "WaterSurfaceProfiles"},
        {"FreqFuncCmd", RowKind::Kept, "FreqFuncDialog", "FreqFunc"},
        {"StageDischargeDefineCmd", RowKind::Kept, "RatingCurveDefineDialog", "StageDischargeDefine"},
        {"hydrologicLevee", RowKind::Kept, "LeveeFeaturesDialog", "LeveeFeatures", false},
        {"economicCategories", RowKind::Kept, "DamageCategoryDialog", "DamageCategory"},
        {"economicDepthPercent", RowKind::Kept, "DepthPercentDamageDialog", "DepthPercentFunctionsAssign", false},
        {"economicModules", RowKind::Kept, "StructureModuleDlg", "StructureModuleDefine", false},
        {"economicModuleAssign", RowKind::Kept, "StructureModuleAssignDlg", "StructureModuleAssign", false},
        {"economicInventory", RowKind::Kept, "StructureInventoryDialog", "StructureInventory", false},
        {"economicNonstructural", RowKind::Kept, "NonStructOptionsDialog", "NonstructuralOptions", false},
        {"economicEAD", RowKind::Nothing},
        {"DefineStageDamageCmd", RowKind::Kept, "StageDamageDefineDialog", "StageDamageDefine"},
        {"MD_economicstageCompute", RowKind::Kept, "CompAggregateStageDialog", "CompAggregateStage", false},
        {"importSID", RowKind::Kept, "ImportSidDialog", "ImportSID"},
        {"importData", RowKind::Kept, "ImportDataDialog", "ImportData"},
        {"exportData", RowKind::Kept, "ExportDataDialog", "ExportData"},
        {"evalPlanAnalysisYear", RowKind::Kept, "EvalPlansByYearDialog", "EvalPlansByYear", false},
        {"evalEqualAnnual", RowKind::Kept, "EquivalAnnualDamgDialog", "EquivalAnnualDamg", false},
        {"StudyStatusReport", RowKind::Provided},
        {"ExpectedResults", RowKind::Kept, "ExpectDamageReportsDialog", "ExpectedDamageReports", false},
        {"EquivalentResults", RowKind::Kept, "EquivDamageReportsDialog", "EquivDamageReports", false},
        {"ProjectPerformanceReports", RowKind::Kept, "ProjectPerformanceDialog", "ProjectPerformance", false},
    };
    return rows;
}

// Answers null for a tag outside the table; openKept and openReport then do nothing and answer 1.
const TableRow* rowOf(const QString& tag)
{
    for (const TableRow& row : tableRows())
        if (tag == row.tag) return &row;
    return nullptr;
}

// A static inside the function exists from its first use, so commands can be provided before a
// main window is made and whatever the order in which other statics are set up.
std::map<QString, kit::CommandRow>& providedCommands()
{
    static std::map<QString, kit::CommandRow> provided;
    return provided;
}

bool studyIsOpen() { return getStudy() != nullptr; }

// The commands the editing lock switches off.
const QStringList kLockedCommands = {"fileNew", "fileOpen", "configurationReport", "Configure",
                                     "economicCategories", "economicModules"};
// "Configure", "Hydrology", "Economics", "View" and "Evaluation" are not rows of the command
// table, but their state is set by tag in the same way. Of this list, "configurationReport" and
// "Configure" also fall under the editing lock, so applyLock has the last word on them.
const QStringList kStudyCommands = {"fileDelete", "configurationReport", "Configure", "Hydrology",
                                    "Economics", "View", "Evaluation"};

} // namespace

// The queries of Kept and Report rows call this each time they run, so a class registered after
// LoadInit still enables its row.
bool isWindowClassRegistered(const QString& className) { return kit::ClassRegistry::instance().isRegistered(className); }

MainDialog::MainDialog() = default;

MainDialog::~MainDialog()
{
    // Clears the pointer only if it is this window's, so that destroying one main window does not
    // unhook another that was loaded after it.
    if (g_main == this) g_main = nullptr;
}

MainDialog* MainDialog::Instance() { return g_main; }

// A second call with the same tag replaces the first. A call after LoadInit does not change the
// table already installed, which holds copies.
void MainDialog::ProvideCommand(const kit::CommandRow& row) { providedCommands()[row.tag] = row; }

QStringList MainDialog::CommandTags()
{
    QStringList tags;
    for (const TableRow& row : tableRows()) tags << row.tag;
    return tags;
}

// Finds the items that show the study and builds the whole command table before installing it in
// one step. The base class loads the form first, since FindItem searches what it has loaded.
void MainDialog::LoadInit(QWidget* form)
{
    Dialog::LoadInit(form);
    g_main = this;
    m_fileName = FindItem<QLineEdit>("FileName");
    m_title = FindItem<QLineEdit>("Title");
    m_description = FindItem<QLineEdit>("Description");
    // The study's file, name and description are changed through their commands, never here.
    for (QLineEdit* shown : {m_fileName, m_title, m_description}) drawAsWindowText(shown);
    kit::CommandTable table;
    for (const TableRow& row : tableRows()) {
        const QString tag = row.tag;
        switch (row.kind) {
        case RowKind::Provided: {
            // A command nobody provided still gets a row: its handler does nothing and its query
            // answers false, which keeps it disabled.
            auto provided = providedCommands().find(tag);
            if (provided != providedCommands().end()) {
                table.push_back(provided->second);
            } else {
                table.push_back({tag, [](kit::Window&) { return 1; }, [](kit::Window&) { return false; }});
            }
            break;
        }
        case RowKind::Nothing:
            table.push_back({tag, [](kit::Window&) { return 1; }, {}});
            break;
        case RowKind::Quit:
            // The comma drops Quit's answer, so the command reports 1 even when the user chose to
            // stay.
            table.push_back({tag, [this](kit::Window&) { return Quit(), 1; }, {}});
            break;
        case RowKind::Kept:
            // The handler takes its own copy of the tag, because the loop variable is gone by the
            // time the command runs. It also holds this window, so the table must not outlive it.
            table.push_back({tag, [this, tag](kit::Window&) { return openKept(tag); },
                             [className = QString(row.className)](kit::Window&) {
                                 return studyIsOpen() && isWindowClassRegistered(className);
                             }});
            break;
        case RowKind::Report:
            table.push_back({tag, [this, tag](kit::Window&) { return openReport(tag); },
                             [className = QString(row.className)](kit::Window&) {
                                 return studyIsOpen() && isWindowClassRegistered(className);
                             }});
            break;
        }
    }
    InstallCommands(std::move(table));
}

void MainDialog::Open()
{
    // Called only for its effect: the chooser is made now rather than at the first file command.
    GetStudyChooser();
    CanClose(0);
    // Names the kit's Open explicitly, so the one of the Dialog base is passed over.
    kit::Window::Open();
    // Follows the opening and goes by the study itself, so a main window opened with a study
    // already there gets its commands enabled.
    SetStudyCommands(studyIsOpen());
    UpdateStudyItems();
}

// Makes the chooser once and keeps it as long as the main window lives; callers get a reference
// and must not delete it.
kit::FileChooser& MainDialog::GetStudyChooser()
{
    if (!m_chooser) m_chooser = std::make_unique<kit::FileChooser>("Study");
    return *m_chooser;
}

// The flag is stored before applyLock reads it, and applyLock runs last because the loop ignores
// the lock. With one editor open and enabled true, the loop switches "Configure" on and applyLock
// switches it off again, while "View" stays on.
void MainDialog::SetStudyCommands(bool enabled)
{
    m_studyCommands = enabled;
    for (const QString& tag : kStudyCommands) SetCommandState(tag, enabled);
    // Disabling switches this one off as well; enabling leaves it as it is.
    if (!enabled) SetCommandState("fileNormalizedExport", false);
    applyLock();
}

// Works out the state of the locked commands from the editor count and m_studyCommands alone, so
// it can be called at any time and repeated without harm. With no editor and no study open,
// "fileNew" is on and "Configure" off.
void MainDialog::applyLock()
{
    const bool free = openChildCount < 1;
    SetCommandState("fileNew", free);
    SetCommandState("fileOpen", free);
    SetCommandState("economicCategories", free);
    SetCommandState("economicModules", free);
    // Unlocking gives the study's commands back only while a study is open.
    SetCommandState("configurationReport", free && m_studyCommands);
    SetCommandState("Configure", free && m_studyCommands);
    UpdateCommandStates();
}

void MainDialog::LockStudyCommands() { applyLock(); }

// Does the same as LockStudyCommands: the count decides, not the name called, so the lock holds
// while an editor is still open.
void MainDialog::UnlockStudyCommands() { applyLock(); }

void MainDialog::ChildOpened(kit::Window* child)
{
    // ChildClosed makes the same test, so a window is counted down only if it was counted up. This
    // relies on its modality staying the same while it is open.
    if (!child || child->isModal() || child->windowModality() != Qt::NonModal) return;
    ++openChildCount;
    if (g_main) g_main->LockStudyCommands();
}

void MainDialog::ChildClosed(kit::Window* child)
{
    if (!child || child->isModal() || child->windowModality() != Qt::NonModal) return;
    // Stops at 0, so a closing without a matching opening does no harm: at -1, the next editor
    // would bring the count only to 0 and leave the commands unlocked.
    if (openChildCount > 0) --openChildCount;
    // With two editors open, closing the first leaves 1 and the lock stays; closing the second
    // gives 0 and lifts it.
    if (openChildCount < 1 && g_main) g_main->UnlockStudyCommands();
}

// Only stores the paths; the window shows the new file after the next UpdateStudyItems.
void MainDialog::SetStudyPaths(const QString& studyFile, const QString& studyFolder)
{
    m_studyFilePath = studyFile;
    m_studyFolderPath = studyFolder;
}

void MainDialog::UpdateStudyItems()
{
    if (m_fileName) m_fileName->setText(m_studyFilePath);
    Study* study = getStudy();
    // A study without its parameters counts as unnamed: title and description are emptied and the
    // hint is shown, though the file path still appears.
    const bool named = study && study->mp_studyParameters;
    if (m_title) m_title->setText(named ? QString::fromStdString(study->mp_studyParameters->getStudyName()) : QString());
    if (m_description)
        m_description->setText(named ? QString::fromStdString(study->mp_studyParameters->getStudyDescription())
                                     : QString());
    // The hint how to begin shows only while no study is open.
    if (QWidget* hint = FindItem("Hint")) hint->setVisible(!named);
    // setText leaves the cursor at the end, which would scroll a long path or description to its
    // tail; position 0 shows its beginning.
    if (m_fileName) m_fileName->setCursorPosition(0);
    if (m_description) m_description->setCursorPosition(0);
}

// ---- Kept windows ------------------------------------------------------------------------------

kit::Window* MainDialog::KeptWindow(const QString& resourceTag) const
{
    // The map holds QPointers, so a window deleted elsewhere reads as null here although its entry
    // remains, and openKept then loads it afresh.
    auto found = m_kept.find(resourceTag);
    return found == m_kept.end() ? nullptr : found->second.data();
}

void MainDialog::KeepWindow(const QString& resourceTag, kit::Window* window) { m_kept[resourceTag] = window; }

QList<kit::Window*> MainDialog::KeptWindows() const
{
    QList<kit::Window*> windows;
    for (const auto& [tag, window] : m_kept)
        if (window) windows << window.data();
    return windows;
}

// Runs in two passes, so that the question comes once for all windows and a refusal leaves every
// one of them open.
bool MainDialog::CloseKeptWindows()
{
    bool modified = false;
    for (kit::Window* window : KeptWindows())
        if (window->IsOpen() && window->IsModified()) modified = true;
    if (modified && askUser(this, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) return false;
    for (kit::Window* window : KeptWindows()) {
        if (!window->IsOpen()) continue;
        // The user agreed to drop the changes; the window's own close test would ask again.
        window->CanClose(0);
        window->Close();
    }
    return true;
}

// When the user agrees to lose the changes, Open runs on the window while it is still open; it is
// not closed first.
void MainDialog::ReopenKept(kit::Window* window)
{
    if (window->IsOpen() && window->IsModified() && askUser(this, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) {
        window->raise();
        window->activateWindow();
        return;
    }
    window->Open();
}

// Finds or loads the window of the row, then sets its owner and place on each run, even if it is
// already open. The answer is 1 on every path, a failed loading included.
int MainDialog::openKept(const QString& tag)
{
    const TableRow* row = rowOf(tag);
    if (!row) return 1;
    Study* study = getStudy();
    // Only the "FreqFuncCmd" row writes to the study's trace, and only with a study open; the flag
    // guards each later use of the pointer.
    const bool traced = tag == "FreqFuncCmd" && study;
    if (traced) {
        study->trace("");
        study->trace(std::string(100, '-'));
        study->trace("MainDialog::FreqFuncCmd start.");
    }
    kit::Window* window = KeptWindow(row->resourceTag);
    if (!window) {
        try {
            window = kit::loadWindow(row->resourceTag);
        } catch (const kit::Failure& failure) {
            // Nothing has been kept at this point, so the next run of the command tries the
            // loading again.
            showMessageBox(this, "ZEB Error", QString::fromStdString(failure.what()));
            return 1;
        }
        KeepWindow(row->resourceTag, window);
    }
    window->SetLeader(this);
    if (row->overMain) window->PlaceOver(this);
    else window->PlaceOnScreen();
    if (traced) study->trace("Get ready to call freq->Open.");
    // The study set-up windows open every time (their title and opening steps run again).
    const bool setUp = tag.startsWith("configuration");
    if (setUp) ReopenKept(window);
    else if (!window->IsOpen()) window->Open();
    else window->raise();
    if (traced) {
        study->trace("Returned to MainDialog::FreqFuncCmd.");
        study->trace("Exiting MainDialog::FreqFuncCmd.");
        study->trace(std::string(100, '-'));
        study->trace("");
    }
    return 1;
}

// Loads a new window on every run and does not keep it, so a second run does not reuse the first
// report.
int MainDialog::openReport(const QString& tag)
{
    const TableRow* row = rowOf(tag);
    if (!row) return 1;
    try {
        const QJsonObject reports = kit::dictionary("InputReports");
        // An entry of "InputReports" can redirect the row to another window resource; without a
        // text entry the row's own tag is used, so "ListPlans" loads "ListPlans".
        const QString windowTag = reports.value(row->resourceTag).toString(row->resourceTag);
        kit::Window* window = kit::loadWindow(windowTag);
        window->SetLeader(this);
        window->PlaceOver(this);
        window->Open();
    } catch (const kit::Failure& failure) {
        showMessageBox(this, "ZEB Error", QString::fromStdString(failure.what()));
    }
    return 1;
}

// ---- Quitting ----------------------------------------------------------------------------------

int MainDialog::Quit()
{
    // HookClose can come back here while the window is closing; the answer 1 lets that close go on
    // without a second question.
    if (m_quitting) return 1;
    // Unsaved edits in any window are asked about before anything closes.
    bool modified = false;
    for (kit::Window* window : kit::openWindows())
        if (window != this && window->IsModified()) modified = true;
    // Returns before m_quitting is set, so a user who stays can quit again later.
    if (modified && askUser(this, messageText("ChangesLost"), 1, 0) != kit::kAnswerOk) return 0;
    m_quitting = true;
    // The windows close while the study is still open: an editor's closing step (taking its blank
    // new record out of its table) still reaches the study.
    for (kit::Window* window : kit::openWindows()) {
        if (window == this) continue;
        if (kit::isKindOf(window, "ReportDialog") || kit::isKindOf(window, "PlotDialog")) {
            window->Close();
        } else {
            // The question above covered these windows too, so their own close test is put aside
            // first.
            window->CanClose(0);
            window->Close();
        }
    }
    programStudy().close();
    Close();
    // Quit may still be running as a command handler of this window, so the deletion is deferred
    // and no member is used after it.
    DeferDelete();
    QApplication::quit();
    return 1;
}

// Turns Quit's answer round: 1 (quitting) becomes 0, which lets the window close, and 0 becomes 1,
// which keeps it open.
int MainDialog::HookClose() { return Quit() ? 0 : 1; }
