#pragma once
// A fresh study for the keyword import and export tests: made by mkstudy in its own temporary
// folder and opened, so that getStudy() answers it; the working folder is that temporary folder
// while the fixture lives (the numerics write their files there).
//
// runImport writes a keyword text file into the folder, imports it through AsciiImport and keeps
// the run's result and log.

#include "AsciiImport.h"
#include "EconCalcParameters.h"
#include "Plan.h"
#include "PlanList.h"
#include "ProgramFolder.h"
#include "RecordingHost.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyParameters.h"
#include "DamageCategoryList.h"
#include "DamageFunctionList.h"
#include "DamageReachList.h"
#include "StreamList.h"
#include "StructureList.h"
#include "StructureModuleAssignManager.h"
#include "WspAssignManager.h"
#include "WspProbabilities.h"
#include "FreqFuncAssignManager.h"
#include "RatingCurveAssignManager.h"
#include "LeveeAssignManager.h"
#include "AggDamgFuncAssignManager.h"
#include "YearList.h"

#include "test_folders.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace importtest {

namespace fs = std::filesystem;

using ScratchFolder = testsupport::TempFolder;

inline std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A keyword text line: fields joined by tabs, ended by CR LF as the export writes lines.
inline std::string line(std::initializer_list<std::string> fields)
{
    std::string text;
    bool first = true;
    for (const std::string& f : fields) {
        if (!first) text += '\t';
        text += f;
        first = false;
    }
    return text + "\r\n";
}

// Structure records with every keyword of the kind, in the order the export writes them.
inline const std::vector<std::string> kStructureKeywords = {
    "Struc_Name", "Struc_Desc", "Date",      "Cat_Name",   "Stream_Name", "Occ_Name",   "Station",
    "Bank",       "Year",       "Struc_Val", "Cont_Val",   "Other_Val",   "Car_Val",    "Use_FF",
    "1F_Stage",   "Grnd_Stage", "Found_Ht",  "Begin_Damg", "Auto_Diff",   "Street",     "City",
    "State",      "Zip",        "North",     "East",       "Zone",        "Num_Struct", "Notes",
    "Mod_Name",   "SID_Rch",    "ImageFName", "NUM_CARS",  "PARCEL_NUM"};

inline std::string joined(const std::vector<std::string>& fields)
{
    std::string text;
    for (const std::string& f : fields) text += f + "\t";
    return text + "\r\n";
}

inline std::string structureKey() { return joined(kStructureKeywords); }

// A structure record from keyword values; keywords not given are empty fields.
inline std::string structureRecord(const std::map<std::string, std::string>& values)
{
    std::vector<std::string> fields;
    for (const std::string& keyword : kStructureKeywords) {
        const auto it = values.find(keyword);
        fields.push_back(it == values.end() ? std::string() : it->second);
    }
    return joined(fields);
}

// Every section of the export chosen in the computation options (or none, with 0).
inline void chooseEveryExportSection(EconGlobalParameters& o, int value = 1)
{
    for (auto set : {&EconGlobalParameters::setExportPlans, &EconGlobalParameters::setExportYears,
                     &EconGlobalParameters::setExportStreams, &EconGlobalParameters::setExportReaches,
                     &EconGlobalParameters::setExportCategories, &EconGlobalParameters::setExportOccTypes,
                     &EconGlobalParameters::setExportModules, &EconGlobalParameters::setExportStructures,
                     &EconGlobalParameters::setExportWsp, &EconGlobalParameters::setExportProbFuncs,
                     &EconGlobalParameters::setExportRatingFuncs, &EconGlobalParameters::setExportLevees,
                     &EconGlobalParameters::setExportStageDamage})
        (o.*set)(value);
}

// The result and log of one import run.
struct ImportRun {
    int result = -1;
    std::string log;
    std::array<int, AsciiImport::kCounterCount> counts{};
    int rejected = 0;
    int warnings = 0;
    int notes = 0;
    int resetNotes = 0;
    std::string notice;  // the closing line that counts the warnings and notes
    int failed = 0;
    int stored = 0;
    int outcome = -1;  // what econload ends with: 0, 23 or 25
    int count(int counter) const { return counts[static_cast<std::size_t>(counter)]; }
    bool logHas(std::string_view text) const { return log.find(text) != std::string::npos; }
    // How many times the log holds the text.
    int logCount(std::string_view text) const
    {
        int count = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++count;
        return count;
    }
};

// Imports the file into the open study (getStudy) with the options as they stand, the log
// written at the path.
inline ImportRun importFile(const fs::path& input, const fs::path& logPath)
{
    ImportRun run;
    {
        AsciiImport importer;
        EXPECT_EQ(importer.setInputFile(input.string()), 0);
        EXPECT_EQ(importer.setLogFile(logPath.string()), 0);
        testing::internal::CaptureStdout();
        run.result = importer.run();
        testing::internal::GetCapturedStdout();
        for (int k = 0; k < AsciiImport::kCounterCount; ++k)
            run.counts[static_cast<std::size_t>(k)] = importer.getStoredCount(k);
        run.rejected = importer.getRejectedCount();
        run.warnings = importer.getWarningCount();
        run.notes = importer.getNoteCount();
        run.resetNotes = importer.getResetNoteCount();
        run.notice = importer.logNoticeLine();
        run.failed = importer.getFailedCount();
        run.stored = importer.getStoredTotal();
        run.outcome = importer.outcomeCode();
    }
    run.log = readFile(logPath);
    return run;
}

class ImportStudy {
public:
    explicit ImportStudy(const std::string& name = "Import Study") : ImportStudy(fs::path(), name) {}
    // A copy of the study of that name in the folder (its folder and its study file), opened; a
    // new study when the folder is empty.
    ImportStudy(const fs::path& copyFrom, const std::string& name)
    {
        m_root = m_scratch.path();
        m_studyFolder = m_root / name;
        m_sty = m_root / (name + ".sty");
        m_previousFolder = fs::current_path();
        fs::current_path(m_root);
        m_host.setDefaultAnswer(1);
        lastStatusCode = 0;
        // The study is made as the programs make one: by mkstudy of the program folder.
        setProgramFolder(ZEB_PROGRAM_DIR);
        m_study = std::make_unique<Study>();
        setStudy(m_study.get());
        if (copyFrom.empty()) {
            quiet([&] { m_openResult = m_study->createAt(m_studyFolder.string(), m_sty.string()); });
        } else {
            fs::copy(copyFrom / name, m_studyFolder, fs::copy_options::recursive);
            fs::copy_file(copyFrom / (name + ".sty"), m_sty);
            quiet([&] { m_openResult = m_study->openAt(m_studyFolder.string(), m_sty.string()); });
        }
        m_host.clear();
    }
    ~ImportStudy()
    {
        if (m_study) quiet([&] { EXPECT_EQ(m_study->close(), 0); });
        setStudy(nullptr);
        m_study.reset();
        setProgramFolder("");
        fs::current_path(m_previousFolder);
    }
    ImportStudy(const ImportStudy&) = delete;
    ImportStudy& operator=(const ImportStudy&) = delete;

    int openResult() const { return m_openResult; }
    // The study's computation options (trace level, update switch, separators).
    EconGlobalParameters& options() { return *m_study->getEconCalcParams()->getEconParm(); }
    Study& study() { return *m_study; }
    RecordingHost& host() { return m_host; }
    const fs::path& root() const { return m_root; }
    const fs::path& studyFolder() const { return m_studyFolder; }

    fs::path writeFile(const std::string& name, const std::string& text) const
    {
        const fs::path path = m_root / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Imports the text (written as a file of that name beside the study) with the options as
    // they stand; the log is written beside it.
    ImportRun runImport(const std::string& text, const std::string& fileName = "import.txt")
    {
        const fs::path input = writeFile(fileName, text);
        return runImportFile(input);
    }
    ImportRun runImportFile(const fs::path& input) { return importFile(input, m_root / "import-log.txt"); }

    // Runs the callable with standard output captured (the study prints its open and close).
    template <class F>
    static void quiet(F&& f)
    {
        testing::internal::CaptureStdout();
        f();
        testing::internal::GetCapturedStdout();
    }

private:
    ScratchFolder m_scratch;
    fs::path m_root, m_studyFolder, m_sty, m_previousFolder;
    RecordingHost m_host;
    ScopedHost m_scoped{m_host};
    std::unique_ptr<Study> m_study;
    int m_openResult = -1;
};

// In a child that a kill ends in the middle of a store: its output is nobody's, and the study of
// that name in the folder is opened for good (the child ends without closing it). None when it
// cannot be opened.
inline Study* openStudyInChild(const fs::path& root, const std::string& name)
{
    const int none = ::open("/dev/null", O_WRONLY);
    if (none >= 0) ::dup2(none, STDOUT_FILENO);
    auto* study = new Study;
    setStudy(study);
    return study->openAt((root / name).string(), (root / (name + ".sty")).string()) == 0 ? study : nullptr;
}

// The keyword import of the input into the open study, its log written to logPath, as a child a
// kill ends runs it: false when the files cannot be set.
inline bool importInChild(const fs::path& input, const fs::path& logPath)
{
    AsciiImport importer;
    if (importer.setInputFile(input.string()) != 0 || importer.setLogFile(logPath.string()) != 0) return false;
    static_cast<void>(importer.run());
    return true;
}

// The study of that name in a folder, opened in place as the programs open it while the object
// lives (their output kept from the test's).
class OpenedStudy {
public:
    OpenedStudy(const fs::path& root, const std::string& name)
    {
        setProgramFolder(ZEB_PROGRAM_DIR);
        setStudy(&m_study);
        ImportStudy::quiet([&] { m_opened = m_study.openAt((root / name).string(), (root / (name + ".sty")).string()); });
        EXPECT_EQ(m_opened, 0);
    }
    ~OpenedStudy()
    {
        if (m_opened == 0) ImportStudy::quiet([&] { static_cast<void>(m_study.close()); });
        setStudy(nullptr);
        setProgramFolder("");
    }
    OpenedStudy(const OpenedStudy&) = delete;
    OpenedStudy& operator=(const OpenedStudy&) = delete;
    bool opened() const { return m_opened == 0; }
    Study& study() { return m_study; }

private:
    Study m_study;
    int m_opened = -1;
};

}  // namespace importtest
