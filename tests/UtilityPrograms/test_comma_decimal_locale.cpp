// Numbers under a comma-decimal locale. The window program runs with the C library in the user's
// locale, where "1.5" reads as 1 and 1.5 prints as "1,5". The demo study imported, its stage
// damage and expected annual damage computed, its reports and its keyword text written, all in
// this process as the programs do it, gives the same files byte for byte in de_DE.UTF-8 as in the
// C locale.

#include "ComputationDrivers.h"
#include "EconloadDriver.h"
#include "StagedmgDriver.h"
#include "TaboutDriver.h"
#include "in_process_runs.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace console_test;

const char* const kCommaLocale = "de_DE.UTF-8";

// The demo study made, imported, computed and written out in a fresh folder under the C library's
// locale: every file of its folder and the keyword text written by the export.
Files runDemoUnder(const char* locale, const fs::path& root)
{
    if (std::setlocale(LC_ALL, locale) == nullptr) {
        ADD_FAILURE() << "the locale " << locale << " is not installed (scripts/install-deps.sh generates it)";
        return {};
    }
    const fs::path previous = fs::current_path();
    fs::current_path(root);
    const std::string study = (root / "BearCreek").string();
    std::string taboutCode;
    const int created = createStudyInProcess(study);
    EXPECT_EQ(created, 0);
    // The steps the demo needs must succeed; the reports are written as far as one plan and
    // year allow (the reduced-damage reports need a computed plan beside the "Without" plan), and
    // tabout's code is compared as a file is.
    if (created == 0) {
        EXPECT_EQ(runDriver(runEconload, {"econload", study, "1", demoFile().string()}), 0);
        EXPECT_EQ(runDriver(runStagedmgProgram, {"stagedmg", study, "Without", "2025"}), 0);
        EXPECT_EQ(runDriver(runEadProgram, {"eadrun", study, "Without", "2025"}), 0);
        taboutCode = std::to_string(runDriver(runTabout, {"tabout", study, "Without", "2025"}));
        EXPECT_EQ(runDriver(runEconload, {"econload", study, "0", (root / "exported.txt").string()}), 0);
    }
    fs::current_path(previous);
    std::setlocale(LC_ALL, "C");

    Files files = studyFolderFiles(root / "BearCreek", root);
    files["exported.txt"] = maskedRunDetails(testsupport::readAll(root / "exported.txt"), root);
    files["tabout's code"] = taboutCode;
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
    expectSameFiles(expected, written, std::string("under ") + kCommaLocale);
}

} // namespace
