// econload run as a process: its usage text, its exports and imports through the study's
// default and given files, and the exit status and line of every failure.

#include "Process.h"

#include "test_folders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testsupport::readAll;

struct ProgramRun {
    int status = -1;
    std::string output;
};

class EconloadProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = testsupport::makeTempFolder("zebecl");
        ASSERT_FALSE(root.empty());
        previous = fs::current_path();
        fs::current_path(root);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::current_path(previous, ec);
        fs::remove_all(root, ec);
    }

    // Runs a program of the build in the test's folder with its standard output kept.
    ProgramRun run(const std::string& program, const std::vector<std::string>& arguments)
    {
        const fs::path path = fs::path(ZEB_PROGRAM_DIR) / program;
        const fs::path outputFile = root / "stdout.txt";
        std::cout.flush();
        std::fflush(stdout);
        const int saved = ::dup(1);
        const int file = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(file, 1);
        ::close(file);
        const zebos::ProcessResult result = zebos::runProgram(path, arguments);
        std::fflush(stdout);
        ::dup2(saved, 1);
        ::close(saved);
        ProgramRun r;
        if (result.outcome == zebos::ProcessResult::Outcome::Exited) r.status = result.exitCode;
        r.output = readAll(outputFile);
        return r;
    }

    // A study made by the study creation program: its folder.
    fs::path makeStudy(const std::string& name)
    {
        const ProgramRun made = run("mkstudy", {(root / name).string()});
        EXPECT_EQ(made.status, 0) << made.output;
        return root / name;
    }

    fs::path root;
    fs::path previous;
};

TEST_F(EconloadProgramTest, UsageTextWithoutArgumentsOrWithAQuestionMark)
{
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"?"}, std::vector<std::string>{"?", "1"}}) {
        const ProgramRun r = run("econload", arguments);
        EXPECT_NE(r.output.find("econload for ZEB version 1.4.3"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("Enter: econload studyName ExportFlag textData diagOutputFileName"), std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find("Export flag:  enter 1 to import, 0 (zero) to export"), std::string::npos);
        EXPECT_NE(r.output.find("Program stop"), std::string::npos);
        EXPECT_EQ(r.output.find("Duration"), std::string::npos) << "no study opened";
        // The usage asked for with "?" is no failure; a command line without the study is.
        EXPECT_EQ(r.status, arguments.empty() ? 27 : 0) << "nothing was imported or exported";
    }
}

TEST_F(EconloadProgramTest, StudyThatCannotBeOpenedPrintsTheCodeAndFails)
{
    // A study folder below a plain file can be neither opened nor created.
    std::ofstream(root / "plain.txt") << "x\n";
    const ProgramRun r = run("econload", {(root / "plain.txt" / "Creek").string(), "0", "out.txt"});
    EXPECT_NE(r.output.find("Error opening database. Exception: 12"), std::string::npos) << r.output;
    EXPECT_EQ(r.status, 12);
    EXPECT_EQ(r.output.find("The Duration is: "), std::string::npos) << "neither import nor export ran";
}

TEST_F(EconloadProgramTest, ExportIntoTheGivenFileWithTheDiagnosticsLog)
{
    const fs::path study = makeStudy("Creek");
    const ProgramRun r = run("econload", {study.string(), "0", "out.txt"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("The Duration before study open  is: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("The Duration is: "), std::string::npos) << r.output;
    EXPECT_TRUE(fs::exists(study / "out.txt"));
    EXPECT_NE(readAll(study / "ZEB_impExpEcon_diagnostics.out").find("The Export Duration is: "), std::string::npos);
    // The options file is written back with the export switches.
    EXPECT_TRUE(fs::exists(study / "Zeb_SdOptions.txt"));
}

TEST_F(EconloadProgramTest, FilesThatCannotBeOpenedPrintOneLineAndFail)
{
    const fs::path study = makeStudy("Creek");
    struct Case {
        std::vector<std::string> arguments;
        const char* line;
    };
    const Case cases[] = {
        {{study.string(), "0", (root / "no folder" / "out.txt").string()}, "Export failed: the export file "},
        {{study.string(), "0", "out.txt", (root / "no folder" / "log.txt").string()}, "Export failed: the log file "},
        {{study.string(), "1", (root / "missing.txt").string()}, "Import failed: the input file "},
    };
    for (const Case& c : cases) {
        const ProgramRun r = run("econload", c.arguments);
        EXPECT_NE(r.output.find(c.line), std::string::npos) << r.output;
        EXPECT_NE(r.status, 0) << c.line;
    }
}

TEST_F(EconloadProgramTest, ImportFromAGivenFile)
{
    const fs::path study = makeStudy("Creek");
    std::ofstream(root / "plans.txt", std::ios::binary) << "Plan_Name\tPlan_Desc\t\r\nDam\tA dry dam\r\n";
    const ProgramRun r = run("econload", {study.string(), "1", (root / "plans.txt").string(), "import.log"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::exists(study / "import.log"));
    EXPECT_NE(readAll(study / "import.log").find("Dam"), std::string::npos) << readAll(study / "import.log");
}

} // namespace
