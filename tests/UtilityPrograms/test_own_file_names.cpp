// The programs run as a user runs them, on a computed copy of the demo study, with something at
// the name of a text file they write that is not theirs to write into or through: a FIFO, a
// folder, a hard link to a file outside the study, a link to the null device. Every run has a time
// limit, so that a program held at a FIFO fails the test rather than holding the suite.

#include "EconCalcParameters.h"
#include "EconGlobalParameters.h"
#include "StageDamageEngineInternal.h"
#include "StatusCodes.h"
#include "Study.h"

#include "console_test_support.h"
#include "in_process_runs.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using console_test::kRanPastItsTime;

const char* const kStudy = "BearCreek";
// Far more than any run here takes (eadrun computes with a thousand simulations).
constexpr std::chrono::seconds kTimeLimit{180};

struct ProgramRun {
    int status = -1;
    std::string output;
};

// The program started in the working folder, killed when it runs past the limit.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments, bool asNobody = false)
{
    const fs::path output = fs::current_path() / (program + "_output.txt");
    ProgramRun run;
    run.status = console_test::waitForProgram(console_test::startProgram(program, arguments, output, -1, asNobody),
                                              kTimeLimit);
    run.output = testsupport::readAll(output);
    return run;
}

class ProgramsOwnFiles : public console_test::InTempFolder {
protected:
    // The demo study with the stage damage and expected annual damage of the "Without" plan in
    // 2025, computed once for the suite; each test works on a copy of it.
    static void SetUpTestSuite()
    {
        s_computed = testsupport::makeTempFolder("zebownfiles");
        const fs::path previous = fs::current_path();
        fs::current_path(s_computed);
        const std::string study = (s_computed / kStudy).string();
        s_ready = runProgram("mkstudy", {study}).status == 0 &&
                  runProgram("econload", {study, "1", console_test::demoFile().string()}).status == 0;
        if (s_ready)
            console_test::withOpenStudy(study, [](Study& opened) {
                EconGlobalParameters& parameters = *opened.getEconCalcParams()->getEconParm();
                parameters.setEadMaxSim(1000);
                parameters.setEadMinSim(1000);
                s_ready = parameters.writeAndFlush() == 0;
            });
        s_ready = s_ready && runProgram("stagedmg", {study, "Without", "2025"}).status == 0 &&
                  runProgram("eadrun", {study, "Without", "2025"}).status == 0;
        fs::current_path(previous);
    }
    static void TearDownTestSuite()
    {
        std::error_code ec;
        fs::remove_all(s_computed, ec);
    }

    void SetUp() override
    {
        InTempFolder::SetUp();
        ASSERT_TRUE(s_ready) << "the demo study could not be computed";
        fs::copy(s_computed, m_dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    std::string study() const { return (m_dir / kStudy).string(); }

    static inline fs::path s_computed;
    static inline bool s_ready = true;
};

enum class AtTheName { Fifo, Folder, LinkToAFileOutside, HardLinkToAFileOutside, LinkToTheNullDevice };

// What the system says of a name that holds what the program does not write.
const std::string kNotOwnReason = "a link, another user's file or something that is not a plain file stands at that "
                                  "name and was left as found; remove it (or move it elsewhere) and run again";

// The line that names a file whose name holds what the program does not write.
std::string refusedLine(const fs::path& file)
{
    return "The file " + file.string() + " could not be written: " + kNotOwnReason + ".\n";
}

// For a few files of each program: a FIFO, a folder or a link to a file outside the study at the
// name ends the run at once with 13 and the line that names it, and stays as it was (the file
// outside too); a hard link shared with a file outside the
// study leaves that file as it was, and the study's name holds a file of its own (a log appended
// to begins with the lines the shared file held); a link to the null device is written through
// and stays.
TEST_F(ProgramsOwnFiles, WhatStandsAtTheNameOfAProgramsFileIsNeverWaitedAtOrWrittenThrough)
{
    const fs::path folder = m_dir / kStudy;
    const fs::path outside = m_dir / "outside" / "kept.txt";
    fs::create_directories(outside.parent_path());
    const fs::path plans = m_dir / "plans.txt";
    testsupport::writeFile(plans, "Plan_Name\tPlan_Desc\t\nWithout\tWithout-project condition\n");
    struct ProgramFile {
        std::string program;
        std::vector<std::string> arguments;  // after the study
        fs::path file;
        bool appends;  // the program adds to what the file holds
    };
    const ProgramFile files[] = {
        {"eadrun", {"Without", "2025"}, folder / "Zeb_Trace.txt", false},
        {"eadrun", {"Without", "2025"}, folder / "Zeb_ead.txt", false},
        {"eadrun", {"Without", "2025"}, folder / "Zeb_WarningMsg.txt", true},
        {"stagedmg", {"Without", "2025"}, folder / "ZEB_SDmg.txt", false},
        {"econload", {"1", plans.string()}, folder / "ZEB_impExpEcon_diagnostics.out", false},
        {"econload", {"0", (m_dir / "export.txt").string()}, m_dir / "export.txt", false},
        {"mkstudy", {}, folder / "Zeb_Trace.txt", false},
    };
    struct Found {
        const char* what;
        AtTheName found;
    };
    const Found founds[] = {
        {"a FIFO", AtTheName::Fifo},
        {"a folder", AtTheName::Folder},
        {"a link to a file outside", AtTheName::LinkToAFileOutside},
        {"a hard link to a file outside", AtTheName::HardLinkToAFileOutside},
        {"a link to the null device", AtTheName::LinkToTheNullDevice},
    };
    const std::string earlier = "earlier lines of the study's own file\n";
    for (const ProgramFile& f : files) {
        for (const Found& at : founds) {
            SCOPED_TRACE(f.program + ", " + f.file.filename().string() + ", " + at.what);
            fs::remove_all(f.file);
            fs::remove(outside);
            switch (at.found) {
                case AtTheName::Fifo: ASSERT_EQ(::mkfifo(f.file.c_str(), 0644), 0); break;
                case AtTheName::Folder:
                    fs::create_directory(f.file);
                    testsupport::writeFile(f.file / "inside.txt", "inside\n");
                    break;
                case AtTheName::LinkToAFileOutside:
                    testsupport::writeFile(outside, earlier);
                    fs::create_symlink(outside, f.file);
                    break;
                case AtTheName::HardLinkToAFileOutside:
                    testsupport::writeFile(f.file, earlier);
                    fs::create_hard_link(f.file, outside);
                    break;
                case AtTheName::LinkToTheNullDevice: fs::create_symlink("/dev/null", f.file); break;
            }
            std::vector<std::string> arguments = {study()};
            arguments.insert(arguments.end(), f.arguments.begin(), f.arguments.end());
            const ProgramRun run = runProgram(f.program, arguments);
            ASSERT_NE(run.status, kRanPastItsTime) << run.output;
            const fs::file_status status = fs::symlink_status(f.file);
            switch (at.found) {
                case AtTheName::Fifo:
                case AtTheName::Folder:
                case AtTheName::LinkToAFileOutside:
                    EXPECT_EQ(run.status, kStatusFileError) << run.output;
                    EXPECT_NE(run.output.find(refusedLine(f.file)), std::string::npos) << run.output;
                    if (f.program == "econload") {
                        // The import's or export's own failure line, the first the user reads,
                        // gives the cause: before the study closes.
                        const bool importing = f.arguments.front() == "1";
                        const std::string failed =
                            std::string(importing ? "Import failed: the log file " : "Export failed: the export file ") +
                            f.file.string() + " could not be opened: " + kNotOwnReason + ". Nothing was " +
                            (importing ? "imported." : "exported.") + "\n";
                        const std::size_t told = run.output.find(failed);
                        EXPECT_NE(told, std::string::npos) << run.output;
                        EXPECT_LT(told, run.output.find("\nClosing Study ")) << run.output;
                    }
                    if (at.found == AtTheName::Fifo) {
                        EXPECT_TRUE(fs::is_fifo(status));
                    } else if (at.found == AtTheName::Folder) {
                        EXPECT_TRUE(fs::is_directory(status));
                        EXPECT_EQ(testsupport::readAll(f.file / "inside.txt"), "inside\n");
                    } else {
                        EXPECT_TRUE(fs::is_symlink(status));
                        EXPECT_EQ(testsupport::readAll(outside), earlier);
                    }
                    break;
                case AtTheName::HardLinkToAFileOutside: {
                    EXPECT_EQ(run.status, 0) << run.output;
                    EXPECT_EQ(testsupport::readAll(outside), earlier);
                    ASSERT_TRUE(fs::is_regular_file(status));
                    EXPECT_FALSE(fs::equivalent(f.file, outside));
                    EXPECT_EQ(fs::hard_link_count(f.file), 1u);
                    const std::string held = testsupport::readAll(f.file);
                    if (f.appends) {
                        EXPECT_EQ(held.rfind(earlier, 0), 0u) << held;
                        EXPECT_GT(held.size(), earlier.size());
                    } else {
                        EXPECT_EQ(held.find(earlier), std::string::npos);
                        EXPECT_FALSE(held.empty());
                    }
                    // Nothing made on the way is left beside it.
                    for (const auto& entry : fs::directory_iterator(f.file.parent_path()))
                        EXPECT_NE(entry.path().filename().string().rfind(f.file.filename().string() + ".", 0), 0u)
                            << entry.path();
                    break;
                }
                case AtTheName::LinkToTheNullDevice:
                    EXPECT_EQ(run.status, 0) << run.output;
                    EXPECT_TRUE(fs::is_symlink(status));
                    EXPECT_EQ(fs::read_symlink(f.file), "/dev/null");
                    EXPECT_EQ(run.output.find("could not be written"), std::string::npos) << run.output;
                    break;
            }
            fs::remove_all(f.file);
            fs::remove(outside);
        }
    }
    // The null device named as the export file writes no file, as a link to it does.
    const ProgramRun exported = runProgram("econload", {study(), "0", "/dev/null"});
    EXPECT_EQ(exported.status, 0) << exported.output;
    EXPECT_EQ(exported.output.find("could not be written"), std::string::npos) << exported.output;
}

// A trace stagedmg may not open for another reason than what stands at its name (a file the user
// may not write) keeps its own code, 12, and the line names the system's reason; no function is
// computed.
TEST_F(ProgramsOwnFiles, AStageDamageTraceThatCannotBeOpenedEndsTheRunWithTheSystemsReason)
{
    const fs::path trace = m_dir / kStudy / "ZEB_SDmg.txt";
    const fs::path before = m_dir / kStudy / "SdmgData.dbf";
    const std::string tableBefore = testsupport::readAll(before);
    fs::permissions(trace, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Permission bits do not hold back the superuser: there the study is given to the user
    // "nobody", who runs the program.
    const bool superuser = ::geteuid() == 0;
    if (superuser)
        for (const fs::path& path : {m_dir, m_dir / kStudy}) {
            ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
            for (const auto& entry : fs::directory_iterator(path))
                ASSERT_EQ(::lchown(entry.path().c_str(), 65534, 65534), 0);
        }
    const ProgramRun run = runProgram("stagedmg", {study(), "Without", "2025"}, superuser);
    ASSERT_NE(run.status, kRanPastItsTime) << run.output;
    EXPECT_EQ(run.status, 12) << run.output;
    EXPECT_NE(run.output.find("\nFailure To Open the Trace Output File (ZEB_SDmg.txt): Permission denied\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("could not be written"), std::string::npos) << run.output;
    EXPECT_EQ(testsupport::readAll(before), tableBefore);
}

// The stage-damage computation as the window runs it tells a trace it could not open as a run
// that computed nothing: refused at its name, with the file named among those not written; not
// opened otherwise, with the system's reason.
TEST_F(ProgramsOwnFiles, AStageDamageRunStoppedByItsTraceSaysNothingWasComputed)
{
    const fs::path trace = m_dir / kStudy / "ZEB_SDmg.txt";
    const fs::path elsewhere = m_dir / "missing" / "ZEB_SDmg.txt";
    fs::remove(trace);
    ASSERT_EQ(::mkfifo(trace.c_str(), 0644), 0);
    struct Case {
        const char* what;
        fs::path traceName;  // empty: the study's own
        int code;
        std::string text;
    };
    const Case cases[] = {
        {"a FIFO at the trace's name", {}, StageDamageEngine::kFileNotWritten,
         "No stage-damage function was computed: the file " + trace.string() +
             " (a link, another user's file or something that is not a plain file stands at that name and was left "
             "as found; remove it (or move it elsewhere) and run again) could not be written."},
        {"a trace in a folder that is not there", elsewhere, StageDamageEngine::kTraceNotOpened,
         "The trace ZEB_SDmg.txt or the error file ZEB_SdErrors.txt could not be opened: ZEB_SDmg.txt: No such file "
         "or directory."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        console_test::withOpenStudy(study(), [&](Study&) {
            StageDamageEngine engine;
            if (!c.traceName.empty()) {
                ASSERT_EQ(engine.setTraceFileName(c.traceName.string()), 0);
            }
            EXPECT_EQ(engine.run("Without", "2025"), c.code);
            EXPECT_EQ(engine.resultText(), c.text);
        });
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(trace)));
    }
}

} // namespace
