// Numbers under a comma-decimal locale. The window program runs with the C library in the user's
// locale, where "1.5" reads as 1 and 1.5 prints as "1,5". The demo study imported, its stage
// damage and expected annual damage computed, its reports and its keyword text written, all in
// this process as the programs do it, gives the same files byte for byte in de_DE.UTF-8 as in the
// C locale.

#include "ComputationDrivers.h"
#include "EconloadDriver.h"
#include "NumericsFrame.h"
#include "StagedmgDriver.h"
#include "StudyCreationProgram.h"
#include "TaboutDriver.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kCommaLocale = "de_DE.UTF-8";

fs::path demoFile()
{
    return fs::path(ZEB_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "scripts" / "demo" /
           "demo-study.txt";
}

// One driver on its arguments (the program name first), its printed lines kept apart.
int runDriver(int (*driver)(int, const char* const*, std::ostream&), std::vector<std::string> arguments)
{
    std::vector<const char*> argv;
    for (const std::string& a : arguments) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    std::ostringstream printed;
    return driver(static_cast<int>(arguments.size()), argv.data(), printed);
}

// The files of the study folder, by name, with what they hold.
using Files = std::map<std::string, std::string>;

// Files whose contents differ from one run to the next in any locale: the trace and the
// numerics log tell the time of the run and how long it took.
bool changesFromRunToRun(const std::string& name)
{
    return name == "Zeb_Trace.txt" || name == "zeblog.txt" || name == "zeblog.out";
}

// The demo study made, imported, computed and written out in a fresh folder under the C library's
// locale: every file of its folder and the keyword text written by the export.
Files runDemoUnder(const char* locale, const fs::path& root)
{
    Files files;
    if (std::setlocale(LC_ALL, locale) == nullptr) {
        ADD_FAILURE() << "the locale " << locale << " is not installed (scripts/install-deps.sh generates it)";
        return files;
    }
    const fs::path previous = fs::current_path();
    fs::current_path(root);
    const std::string study = (root / "BearCreek").string();
    testing::internal::CaptureStdout();
    eadlib::setStudyCreationFileNames(true);
    const int created = runStudyCreationProgram({study});
    eadlib::setStudyCreationFileNames(false);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(created, 0);
    // The steps the demo needs must succeed; the reports are written as far as one plan and
    // year allow (the reduced-damage reports need a computed plan beside the "Without" plan), and
    // tabout's code is compared as a file is.
    if (created == 0) {
        EXPECT_EQ(runDriver(runEconload, {"econload", study, "1", demoFile().string()}), 0);
        EXPECT_EQ(runDriver(runStagedmgProgram, {"stagedmg", study, "Without", "2025"}), 0);
        EXPECT_EQ(runDriver(runEadProgram, {"eadrun", study, "Without", "2025"}), 0);
        files["tabout's code"] = std::to_string(runDriver(runTabout, {"tabout", study, "Without", "2025"}));
        EXPECT_EQ(runDriver(runEconload, {"econload", study, "0", (root / "exported.txt").string()}), 0);
    }
    fs::current_path(previous);
    std::setlocale(LC_ALL, "C");

    std::vector<fs::path> paths = {root / "exported.txt"};
    for (const auto& entry : fs::directory_iterator(root / "BearCreek")) paths.push_back(entry.path());
    for (const fs::path& path : paths) {
        const std::string name = path.filename().string();
        if (changesFromRunToRun(name)) continue;
        // The folder of the run (as long in both runs), the time of day and the time a step took
        // may be written.
        std::string bytes = testsupport::readAll(path);
        const std::string folder = root.string();
        for (std::size_t at = bytes.find(folder); at != std::string::npos; at = bytes.find(folder, at))
            bytes.replace(at, folder.size(), std::string(folder.size(), '#'));
        bytes = std::regex_replace(bytes, std::regex("[0-9][0-9]:[0-9][0-9]:[0-9][0-9]"), "##:##:##");
        bytes = std::regex_replace(bytes, std::regex("[0-9]+ hours +[0-9]+ minutes +[0-9]+ seconds"),
                                   "# hours # minutes # seconds");
        files[name] = std::regex_replace(bytes, std::regex(" +[0-9.]+ duration"), " # duration");
    }
    return files;
}

TEST(CommaDecimalLocale, ImportComputationAndExportWriteTheSameBytesAsInTheCLocale)
{
    const testsupport::TempFolder plain("zeb_locale");
    const testsupport::TempFolder comma("zeb_locale");
    const Files expected = runDemoUnder("C", plain.path());
    ASSERT_FALSE(HasFailure());
    const Files written = runDemoUnder(kCommaLocale, comma.path());
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(expected.count("exported.txt"));
    ASSERT_TRUE(expected.count("Zeb_Results.txt")) << "tabout wrote no report";
    for (const auto& [name, bytes] : expected) {
        const auto found = written.find(name);
        if (found == written.end()) {
            ADD_FAILURE() << name << " was not written under " << kCommaLocale;
            continue;
        }
        if (found->second == bytes) continue;
        std::size_t at = 0;
        while (at < bytes.size() && at < found->second.size() && bytes[at] == found->second[at]) ++at;
        const std::size_t from = at < 24 ? 0 : at - 24;
        ADD_FAILURE() << name << " differs under " << kCommaLocale << " from byte " << at << ": \""
                      << found->second.substr(from, 48) << "\" where the C locale wrote \"" << bytes.substr(from, 48)
                      << "\"";
    }
    for (const auto& [name, bytes] : written)
        EXPECT_TRUE(expected.count(name)) << name << " was written under " << kCommaLocale << " alone";
}

} // namespace
