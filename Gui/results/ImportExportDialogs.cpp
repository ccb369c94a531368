/*
 * Runs the keyword text import and export from two windows built on the same pattern. Open shows
 * the stored choices; the command stores the user's choices, closes the window and runs a chooser,
 * and the chosen path goes to ImportFile or ExportFile. Those two run an import or export object
 * inside a short block, copy its results into locals and write the outcome to a status window
 * after the block has ended. The import status window is held in one pointer for the whole
 * program, which both the progress callback and the cancel query read.
 */
#include "ImportExportDialogs.h"

#include "KeptCompanion.h"
#include "Messages.h"
#include "StatusWindows.h"
#include "WindowTexts.h"

#include "ClassRegistry.h"
#include "FileChooser.h"
#include "Notices.h"

#include "AsciiExport.h"
#include "AsciiImport.h"
#include "EconCalcParameters.h"
#include "HostServices.h"
#include "ImportExportOptions.h"
#include "NextSteps.h"
#include "Study.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QSignalBlocker>

namespace {

// A QPointer turns null when its window is destroyed, so a plain test of it tells both "not made
// yet" and "gone".
QPointer<ImportStatusDialog> g_importStatus;

// The outcome line of a run that could not start (its file or its log not opened, with the
// system's reason; no study): the reason, or empty for a run that ran.
QString failureLine(int code, const char* fileTag, const char* logTag, const char* noStudyTag, const std::string& file,
                    const std::string& log, std::string reason)
{
    // Both "not opened" texts take the reason as an argument, so an empty one is filled in before
    // either is built.
    if (reason.empty()) reason = "the system gave no reason";
    switch (code) {
    case AsciiImportExport::kFileNotOpened: return messageText(fileTag, {file, reason});
    case AsciiImportExport::kLogNotOpened: return messageText(logTag, {log, reason});
    case AsciiImport::kNoStudyOpen: return messageText(noStudyTag);
    // Zero and all other codes give an empty string, which callers read as "the run started".
    // ExportFile looks at the code once more after that; ImportFile goes by the import's outcome
    // line and warning count.
    default: return {};
    }
}

// The window closes and the chooser runs; the file chosen goes to the routine, and a chooser left
// without a file runs nothing.
int closeAndChoose(kit::Window& window, kit::FileChooser& chooser, kit::FileChooser::Mode mode, const char* title,
                   const std::function<void(const QString&)>& routine)
{
    // The window object must outlive its closing: it is still handed to the chooser afterwards,
    // and the routines passed in by Import and Export capture it. The result is 1 whether or not a
    // file was chosen.
    chooser.SetMode(mode);
    chooser.SetTitle(title);
    window.Close();
    const QString chosen = chooser.Run(&window);
    if (!chosen.isEmpty()) routine(chosen);
    return 1;
}

} // namespace

// ---- The import status window ------------------------------------------------------------------

int ImportStatusDialog::isCancelled() { return g_importStatus && g_importStatus->CancelRequested() ? 1 : 0; }

// Null as well once the window has been destroyed, so callers have to test the result.
ImportStatusDialog* importStatusWindow() { return g_importStatus; }

// ---- The import window -------------------------------------------------------------------------

void ImportDataDialog::LoadInit(QWidget* form)
{
    Dialog::LoadInit(form);
    m_separators.Bind(*this);
    m_update = FindItem<QAbstractButton>("Update_check");
    // The comma operator lets the close command answer 1 whatever Close itself returns.
    InstallCommands({
        {"CloseCmd", [this](kit::Window&) { return Close(), 1; }, {}},
        {"Import", [this](kit::Window&) { return Import(); }, {}},
    });
    // Loading the form again drops the old chooser; Import makes a new one at its next use.
    m_chooser.reset();
    m_chosen.clear();
}

void ImportDataDialog::Open()
{
    m_separators.Show(false);
    // Without an open study the options file is not read and the check box keeps the state it has.
    if (m_update && getStudy()) {
        const ImportExportOptions options;
        m_update->setChecked(options.getUpdateDataByImport() != 0);
    }
    Dialog::Open();
}

void ImportDataDialog::ApplyChoices()
{
    m_separators.Take();
    // A form without the check box counts as "do not update", so 0 is stored.
    const int update = m_update && m_update->isChecked() ? 1 : 0;
    EconGlobalParameters* parameters = studyComputationOptions();
    {
        // Destroying the options object rewrites the options file.
        ImportExportOptions options;
        // The switch is stored twice, in the options file and in the study's parameters. The inner
        // block ends before the study's record is written, so the options file has been rewritten
        // by then.
        options.setUpdateDataByImport(update);
        if (parameters) parameters->setEconUpdateImport(update);
    }
    // A failed write is told but does not stop the import: this method returns nothing and Import
    // goes on to the chooser.
    if (parameters && parameters->writeAndFlush() != 0)
        showNotice("The import's update switch could not be stored in the study; the next import asks again.");
}

int ImportDataDialog::Import()
{
    // The chooser is made at the first import and reused after that, until LoadInit drops it.
    if (!m_chooser) m_chooser = std::make_unique<kit::FileChooser>("SIDASCII", "File Types SID");
    // The choices are stored before the chooser runs, so they stay stored even when the user
    // leaves it without a file.
    ApplyChoices();
    {
        // This object serves just to ask for the default input path and is gone before the chooser
        // opens. The folder is that path without its file name: "/data/in.txt" gives "/data".
        const AsciiImport defaults;
        m_chooser->SetFolder(QFileInfo(toQt(defaults.getInputPath())).absolutePath());
    }
    return closeAndChoose(*this, *m_chooser, kit::FileChooser::Mode::OpenFile, "Import Data",
                          [this](const QString& path) { ImportFile(path); });
}

void ImportDataDialog::ImportFile(const QString& path)
{
    m_chosen = path;
    // A relative name is resolved against the current directory here, so the path handed to the
    // import and the one shown in the status window are the same.
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    ImportStatusDialog* status = keptCompanion(*this, g_importStatus, "ImportStatus");
    if (!status) return;
    // The callback goes through the shared pointer at each call and does not capture the local
    // one, so text that arrives after the window is destroyed is dropped. It answers 0 in both
    // cases.
    setImportStatusAppend([](const QString& text) {
        if (!g_importStatus) return 0;
        g_importStatus->AppendText(text);
        g_importStatus->Redraw();
        return 0;
    });
    // StartRun and EndRun frame the run. No return stands between them, and a new early exit would
    // have to call EndRun first.
    status->StartRun(*this);
    int code = 0;
    std::string inputPath, logPath, openFailure;
    // How a run that ran went, in the import's own words (as econload tells it), and the
    // categories past what the computations take, in the window's.
    std::string outcome, notice, categoryLimit;
    int warnings = 0;
    {
        // These three objects live just for this block and are destroyed in reverse order: the
        // import, the running mark, then the input block. That happens before any outcome is
        // written, which is why the results are copied out below.
        const ComputationInputBlock block(status);
        const ScopedRunningComputation running(*status);
        AsciiImport import;
        if (!fullPath.isEmpty()) {
            // A non-zero code from setting the file skips the run, and failureLine turns it into
            // text later. With an empty path the import keeps its own input path.
            code = import.setInputFile(fullPath.toStdString());
            status->AppendText(QString::asprintf("Importing File - %s\n", fullPath.toUtf8().constData()));
        }
        if (code == 0) code = import.run();
        inputPath = import.getInputPath();
        logPath = import.getLogPath();
        openFailure = import.openFailureReason();
        outcome = import.outcomeLine();
        notice = import.logNoticeLine();
        warnings = import.getWarningCount();
        // The import's own line just decides whether there is something to tell; the text shown is
        // the one worded for a window.
        if (!import.categoryLimitLine().empty()) categoryLimit = categoryLimitStep(StepAudience::Window);
    }
    const QString failure =
        failureLine(code, "ImportInputNotOpened", "ImportLogNotOpened", "ImportNoStudy", inputPath, logPath, openFailure);
    // Cancelling is tested first, so a cancelled run tells that alone, even when it also has a
    // failure code or warnings.
    if (ImportStatusDialog::isCancelled()) {
        status->AppendText("\nThe importing process has been canceled\n");
        kit::beep();
    } else if (!failure.isEmpty()) {
        // The run's own answers that nothing else reports: the import did not start.
        status->AppendText("\n" + failure + "\n");
        kit::beep();
    } else if (!outcome.empty() || warnings > 0) {
        // A run that refused or could not store a record, stored nothing, or read a record with a
        // warning is not a success: its outcome and the log that tells each record.
        QStringList lines;
        // Empty lines are left out, so no gaps appear. With two warnings, no outcome and a notice,
        // the window shows the notice alone.
        for (const std::string& line : {outcome, notice, categoryLimit})
            if (!line.empty()) lines << toQt(line);
        status->AppendText("\n" + lines.join('\n') + "\n");
        kit::beep();
    } else {
        status->AppendText("\nImporting of Data was Successful\n");
        // Notes (probabilities read as events per year) and objects added for the records that
        // name them are no failure, but the log tells them: its line says where.
        if (!notice.empty()) status->AppendText(toQt(notice) + "\n");
        if (!categoryLimit.empty()) status->AppendText(toQt(categoryLimit) + "\n");
    }
    // Called after the outcome text on each of the four branches above, so the run counts as going
    // on until its result is written.
    status->EndRun();
    status->Redraw();
    m_chosen.clear();
}

// ---- The export window -------------------------------------------------------------------------

const std::array<ExportDataDialog::TableToggle, 12>& ExportDataDialog::TableToggles()
{
    using P = EconGlobalParameters;
    // The position in this table is also the index into m_tables: entry 0, "Option_plans", belongs
    // to m_tables[0]. LoadInit, Open and ApplyChoices all rely on that pairing, so a table added
    // here needs the array size changed here and in the header. The list is built once, at the
    // first call.
    static const std::array<TableToggle, 12> toggles = {{
        {"Option_plans", &P::getExportPlans, &P::setExportPlans},
        {"Option_years", &P::getExportYears, &P::setExportYears},
        {"Option_streams", &P::getExportStreams, &P::setExportStreams},
        {"Option_reaches", &P::getExportReaches, &P::setExportReaches},
        {"Option_categories", &P::getExportCategories, &P::setExportCategories},
        {"Option_occtype", &P::getExportOccTypes, &P::setExportOccTypes},
        {"Option_modules", &P::getExportModules, &P::setExportModules},
        {"Option_structures", &P::getExportStructures, &P::setExportStructures},
        {"Option_wsp", &P::getExportWsp, &P::setExportWsp},
        {"Option_freq", &P::getExportProbFuncs, &P::setExportProbFuncs},
        {"Option_rating", &P::getExportRatingFuncs, &P::setExportRatingFuncs},
        {"Option_levee", &P::getExportLevees, &P::setExportLevees},
    }};
    return toggles;
}

void ExportDataDialog::LoadInit(QWidget* form)
{
    Dialog::LoadInit(form);
    m_separators.Bind(*this);
    // A toggle the form lacks leaves a null entry, which the loops over m_tables test for.
    for (std::size_t i = 0; i < m_tables.size(); ++i) m_tables[i] = FindItem<QAbstractButton>(TableToggles()[i].tag);
    m_lastSeparator = SeparatorChoice::kTab;
    // Each toggle passes its own index, captured by value. The toggled signal comes when a toggle
    // goes off as well as on, so both lead to SeparatorChanged.
    for (int which = 0; which < SeparatorChoice::kToggleCount; ++which)
        if (QAbstractButton* toggle = m_separators.Toggle(which))
            connect(toggle, &QAbstractButton::toggled, this, [this, which] { SeparatorChanged(which); });
    InstallCommands({
        {"CloseCmd", [this](kit::Window&) { return Close(), 1; }, {}},
        {"Export", [this](kit::Window&) { return Export(); }, {}},
        {"SelectAll", [this](kit::Window&) { return SetAllTables(true), 1; }, {}},
        {"DeselectAll", [this](kit::Window&) { return SetAllTables(false), 1; }, {}},
    });
    m_chooser.reset();
    m_chosen.clear();
}

void ExportDataDialog::Open()
{
    m_separators.Show(true);
    // Any non-zero value shows as checked. Without a study's parameters the toggles stay as they
    // were.
    if (const EconGlobalParameters* parameters = studyComputationOptions())
        for (std::size_t i = 0; i < m_tables.size(); ++i)
            if (m_tables[i]) m_tables[i]->setChecked((parameters->*TableToggles()[i].get)() != 0);
    Dialog::Open();
}

void ExportDataDialog::SeparatorChanged(int which)
{
    m_lastSeparator = which;
    for (int other = 0; other < SeparatorChoice::kToggleCount; ++other) {
        QAbstractButton* toggle = m_separators.Toggle(other);
        if (other == which || !toggle) continue;
        // Without the blocker, switching another toggle off would call this method again with that
        // toggle's index. Choosing 2 while 0 is on would then enter it for 0, which would make 0
        // the last separator and switch 2 off.
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(false);
    }
}

void ExportDataDialog::SetAllTables(bool on)
{
    // This changes just the toggles shown; the study's parameters get them when Export calls
    // ApplyChoices.
    for (QAbstractButton* toggle : m_tables)
        if (toggle) toggle->setChecked(on);
}

void ExportDataDialog::ApplyChoices()
{
    m_separators.Take();
    // All twelve values are written each time, and a table whose toggle is missing from the form
    // is stored as 0, not exported.
    if (EconGlobalParameters* parameters = studyComputationOptions())
        for (std::size_t i = 0; i < m_tables.size(); ++i)
            (parameters->*TableToggles()[i].set)(m_tables[i] && m_tables[i]->isChecked() ? 1 : 0);
}

int ExportDataDialog::Export()
{
    if (!m_chooser) m_chooser = std::make_unique<kit::FileChooser>("ASCII", "File Types Export");
    ApplyChoices();
    {
        // As in the import, a short-lived object supplies the default path, but here the whole
        // file name is preset and not just its folder.
        const AsciiExport defaults;
        m_chooser->SetPresetFile(toQt(defaults.getOutputPath()));
    }
    return closeAndChoose(*this, *m_chooser, kit::FileChooser::Mode::NewFile, "Export Data",
                          [this](const QString& path) { ExportFile(path); });
}

void ExportDataDialog::ExportFile(const QString& path)
{
    m_chosen = path;
    // "levees" becomes "levees.txt", while "levees.dat" and "plan.v2" stay as they are, since
    // whatever follows the last dot counts as the extension.
    if (QFileInfo(m_chosen).suffix().isEmpty()) m_chosen += ".txt";
    const QString fullPath = QFileInfo(m_chosen).absoluteFilePath();
    ExportStatusDialog* status = keptCompanion(*this, m_status, "ExportStatus");
    if (!status) return;
    // The export's window is set before the exporter is made, so it is already in place for the
    // lines written during the run.
    setExportStatusWindow(status);
    placeAtOffset(*status, *this);
    // The export cannot be stopped: no "Cancel", and the window stays while it runs.
    status->SetCommandState("CloseCmd", false);
    status->SetCommandState("Cancel", false);
    if (QWidget* cancel = status->FindItem("Cancel")) cancel->hide();
    status->Open();
    status->raise();
    // repaint draws at once. An ordinary update would wait for the event loop, which this method
    // does not return to until the export is done.
    status->repaint();
    int code = 0;
    std::string outputPath, logPath, openFailure, leftOut, notWritten, studyValues, computations;
    {
        // As in the import, the exporter and the input block end with this block, so all that the
        // messages need is copied out first.
        const ComputationInputBlock block;
        AsciiExport exporter;
        if (!fullPath.isEmpty()) {
            code = exporter.setOutputFile(fullPath.toStdString());
            status->AppendText(QString::asprintf("Exporting File - %s\n", fullPath.toUtf8().constData()));
        }
        if (code == 0) code = exporter.run();
        outputPath = exporter.getOutputPath();
        logPath = exporter.getLogPath();
        openFailure = exporter.openFailureReason();
        leftOut = exporter.leftOutLine();
        notWritten = exporter.getFilesNotWritten();
        studyValues = exporter.studyValuesLine();
        computations = exporter.computationsWindowLine();
    }
    // This covers the failures to start. For any other non-zero code the next step builds the text
    // from the code, adding, with "out.txt" not written, ": out.txt could not be written in full."
    QString failure =
        failureLine(code, "ExportFileNotOpened", "ExportLogNotOpened", "ExportNoStudy", outputPath, logPath, openFailure);
    // Any other failure is told by its code's text; a file the export could not write in full (a
    // full disk) with the files and the system's reasons.
    if (failure.isEmpty() && code != 0)
        failure = statusCodeMessage(code) +
                  (notWritten.empty() ? QString() : ": " + toQt(notWritten) + " could not be written in full.");
    if (!failure.isEmpty()) {
        status->AppendText("\n" + failure + "\n");
        kit::beep();
    } else {
        status->AppendText("\nExporting of Data was Successful\n");
        // These extra lines accompany a success; after a failure they are not shown.
        if (!leftOut.empty()) status->AppendText(toQt(leftOut) + "\n");
        if (!studyValues.empty()) status->AppendText(toQt(studyValues) + "\n");
        if (!computations.empty()) status->AppendText(toQt(computations) + "\n");
    }
    // Undoes the lock set before the run, so each path that set it must come through here.
    // "Cancel" stays disabled and hidden.
    status->SetCommandState("CloseCmd", true);
    if (QWidget* close = status->FindItem("CloseCmd")) close->show();
    status->repaint();
    m_chosen.clear();
}

void registerImportExportWindows()
{
    using kit::registerClass;
    // ExportStatusDialog is used above but not registered here, as it belongs to the framework.
    registerClass<ImportStatusDialog>("ImportStatusDialog", "Dialog");
    registerClass<ImportDataDialog>("ImportDataDialog", "Dialog");
    registerClass<ExportDataDialog>("ExportDataDialog", "Dialog");
}
