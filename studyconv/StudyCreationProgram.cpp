#include "StudyCreationProgram.h"

#include "DamagedFiles.h"
#include "NumericsFrame.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyCreation.h"
#include "StudyLock.h"
#include "StudyTableCheck.h"
#include "TextUtil.h"
#include "UnwrittenFiles.h"

#include <filesystem>
#include <iostream>
#include <exception>
#include <memory>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::unique_ptr<Study> g_programStudy;
// The program writes the study: no other program uses it while this one runs.
StudyLock g_studyLock;
// The numerics folder the program found, given back when it ends.
std::filesystem::path g_previousNumericsFolder;
bool g_numericsFolderSet = false;

bool isUsageRequest(const std::vector<std::string>& arguments)
{
    return arguments.empty() || (arguments.size() == 1 && arguments[0] == "?");
}

void printLine(std::string_view text) { std::cout << text << std::endl; }

} // namespace

// ---- Console body ------------------------------------------------------------------------------

StudyCreationHost::StudyCreationHost() : m_out(&std::cout) {}

StudyCreationHost::StudyCreationHost(std::ostream& out) : m_out(&out) {}

void StudyCreationHost::printLine(std::string_view text)
{
    *m_out << text << '\n';
    m_out->flush();
}

void StudyCreationHost::showNotice(std::string_view /*text*/) {}

void StudyCreationHost::showNoticeOverMain(std::string_view /*text*/) {}

int StudyCreationHost::showCaution(std::string_view /*text*/) { return 1; }

void StudyCreationHost::conversionStatusMessage(std::string_view text) { printLine(text); }

void StudyCreationHost::conversionStatusPercent(float percent)
{
    *m_out << "Percent complete " << percent << '\n';
    m_out->flush();
}

void StudyCreationHost::conversionStatusPercentInt(int percent) { conversionStatusPercent(static_cast<float>(percent)); }

void StudyCreationHost::progressLine(std::string_view text) { printLine(text); }

int StudyCreationHost::importStatusAppend(std::string_view text)
{
    printLine(text);
    return 0;
}

int StudyCreationHost::exportStatusAppend(std::string_view text)
{
    printLine(text);
    return 0;
}

bool StudyCreationHost::cancelRequested() { return false; }

// ---- Paths -------------------------------------------------------------------------------------

int formStudyPaths(const std::string& studyName, const std::string& workingFolder, std::string& studyFolder,
                   std::string& styPath)
{
    studyFolder.clear();
    styPath.clear();
    // A longer name is refused rather than cut: a cut name would name another folder.
    if (studyName.size() > kMaxStudyNameLength) return failWith(kStatusTextTooLong);

    std::string name = studyName;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    const std::string last = fs::path(name).filename().string();
    if (name.empty() || name == "/" || last == "." || last == "..") return failWith(kStatusBadPath);

    std::string folder;
    if (name.front() == '/') {
        folder = name;
    } else {
        if (workingFolder.empty()) return failWith(kStatusFileError);
        folder = (fs::path(workingFolder) / name).string();
    }
    const std::string sty = styPathOf(folder);
    if (folder.size() > kMaxStudyPathLength || sty.size() > kMaxStudyPathLength) return failWith(kStatusFileError);
    studyFolder = folder;
    styPath = sty;
    return 0;
}

int formStudyPaths(const std::string& studyName, std::string& studyFolder, std::string& styPath)
{
    std::error_code error;
    const fs::path working = fs::current_path(error);
    if (error) {
        studyFolder.clear();
        styPath.clear();
        // Checked before the working folder is needed: a too long name is refused as such.
        if (studyName.size() > kMaxStudyNameLength) return failWith(kStatusTextTooLong);
        if (!studyName.empty() && studyName.front() == '/')
            return formStudyPaths(studyName, std::string(), studyFolder, styPath);
        return failWith(kStatusFileError);
    }
    return formStudyPaths(studyName, working.string(), studyFolder, styPath);
}

// ---- The program -------------------------------------------------------------------------------

int createStudyFromArgument(const std::string& studyName)
{
    g_programStudy = std::make_unique<Study>();
    setStudy(g_programStudy.get());
    std::string studyFolder;
    std::string styPath;
    int rc = formStudyPaths(studyName, studyFolder, styPath);
    // The study is locked before anything of it is read, and a new one before any file of it is
    // made: a second program making or using the same study meanwhile is refused.
    if (rc == 0) {
        rc = g_studyLock.acquireForCreation(styPath);
        if (rc == kStatusFileLocked) printLine(StudyLock::kInUseMessage);
    }
    // The numerics of a conversion write their files in the study folder, which the lock keeps
    // to this program, as the other programs do.
    if (rc == 0) {
        g_previousNumericsFolder = eadlib::numericsFolder();
        g_numericsFolderSet = true;
        eadlib::setNumericsFolder(studyFolder);
    }
    if (rc == 0) rc = createStudyAt(*g_programStudy, studyFolder, styPath, g_studyLock.madeStudyFile());
    // The other programs use a study only when every table of it opens and its memos are there
    // (a plan table that did not open also hides the "Without" plan).
    if (rc == 0 || rc == kStatusUnknownPlan) {
        const bool tablesNotOpened = !g_programStudy->getTablesNotOpened().empty();
        const int checked = checkStudyTables(*g_programStudy);
        if (checked != 0 || tablesNotOpened) rc = checked;
    }
    if (rc != 0) lastStatusCode = rc;
    return rc;
}

int closeStudy()
{
    int rc = 0;
    if (g_programStudy) {
        rc = g_programStudy->close();
        setStudy(nullptr);
        g_programStudy.reset();
    }
    g_studyLock.release();
    if (g_numericsFolderSet) eadlib::setNumericsFolder(g_previousNumericsFolder);
    g_numericsFolderSet = false;
    return rc;
}

int runStudyCreationProgram(const std::vector<std::string>& arguments)
{
    StudyCreationHost console;
    ScopedHost scoped(console);
    int closeRc = 0;
    int rc = 0;
    const long notesAtStart = zebos::unwrittenFileNotes();
    {
        TextUtilRef textUtil;
        printLine("mkstudy for ZEB version 1.4.3");
        printLine("version 07Dec2020");
        if (isUsageRequest(arguments)) {
            printLine("\nEnter: mkstudy studyName");
            printLine("\tExample: mkstudy RioDeFlag");
            // The usage asked for with "?" is no failure; a command line without the study is.
            return arguments.empty() ? kStatusInvalidArgument : 0;
        }
        const std::string& studyName = arguments[0];
        try {
            rc = createStudyFromArgument(studyName);
        } catch (const std::exception& error) {
            // A failure of the file system that a step did not expect still ends the run with a
            // line that names the path and the reason, never with an abort.
            printLine(error.what());
            rc = lastStatusCode = kStatusFileError;
        }
        if (rc != 0) {
            if (g_programStudy && !g_programStudy->getOpenRefusal().empty())
                printLine(g_programStudy->getOpenRefusal());
            printLine("\n\nProblem creating study: " + std::string(statusCodeText(rc)));
            printLine("Subdirectory: \n\t" + studyName);
            for (const std::string& damaged : damagedFileMessages()) printLine(damaged);
        }
        printLine("Prepare to close the study.");
    }
    closeRc = closeStudy();
    // A file the run could not write (the study's trace, a log), or whose name holds what the
    // program does not write into (a link, a FIFO), is named once the study is closed, and the
    // run is no success, as in the other programs.
    const std::vector<zebos::UnwrittenFile> unwritten = zebos::unwrittenFilesNotedSince(notesAtStart);
    const std::size_t told = damagedFileMessages().size();
    for (const zebos::UnwrittenFile& file : unwritten) noteFileNotWritten(file.path.string(), file.error);
    for (std::size_t k = told; k < damagedFileMessages().size(); ++k) printLine(damagedFileMessages()[k]);
    if (!unwritten.empty() && rc == 0) rc = lastStatusCode = kStatusFileError;
    if (rc != 0) return rc;
    return closeRc;
}
