// econload run as a process: its usage text, its exports and imports through the study's
// default and given files, the exit status and line of every failure, and the line that ends the
// console when the log tells more than the console.

#include "AggDamgFuncAssignManager.h"
#include "AggDamgFuncDataMgr.h"
#include "AggregateDamageFunction.h"
#include "FrequencyFunctionData.h"
#include "Levee.h"
#include "LeveeAssignManager.h"
#include "LeveeData.h"
#include "LookupKey.h"
#include "RatingCurveData.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyParameters.h"
#include "dbf_field_bytes.h"
#include "refused_writes.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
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

    // Runs a program of the build in the test's folder with its standard output kept; with a
    // file-size limit (bytes) no file it writes can grow beyond it, as on a full disk. The signal
    // the system sends for a write past the limit is left at its default, which ends a process
    // that does not ignore it, as under prlimit --fsize.
    ProgramRun run(const std::string& program, const std::vector<std::string>& arguments,
                   rlim_t fileSizeLimit = RLIM_INFINITY)
    {
        const std::string path = (fs::path(ZEB_PROGRAM_DIR) / program).string();
        const fs::path outputFile = root / "stdout.txt";
        std::vector<std::string> all = {path};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int status = testsupport::runInChild([&] {
            const int file = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(file, 1);
            ::close(file);
            const testsupport::FileSizeLimit limit(fileSizeLimit, testsupport::PastTheLimit::Signal);
            ::execv(path.c_str(), argv.data());
            return 127;
        });
        ProgramRun r;
        if (status >= 0 && WIFEXITED(status)) r.status = WEXITSTATUS(status);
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

    // The demo study, made by mkstudy and filled by econload's import of the demo file.
    fs::path makeDemoStudy()
    {
        const fs::path study = makeStudy("BearCreek");
        const ProgramRun imported = run("econload", {study.string(), "1", demoFile().string()});
        EXPECT_EQ(imported.status, 0) << imported.output;
        return study;
    }

    static fs::path demoFile()
    {
        return fs::path(ZEB_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "scripts" / "demo" /
               "demo-study.txt";
    }

    fs::path root;
    fs::path previous;
};

// The last line a run printed.
std::string lastLine(const std::string& output)
{
    std::string text = output;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const std::size_t at = text.rfind('\n');
    return at == std::string::npos ? text : text.substr(at + 1);
}

// How many times the text holds the line, whole.
int lineCount(const std::string& text, const std::string& line)
{
    int count = 0;
    std::istringstream in(text);
    for (std::string held; std::getline(in, held);) count += held == line ? 1 : 0;
    return count;
}

// A change of one line of a keyword text: in its first line that begins with `start`, the first
// `from` becomes `to`.
struct LineEdit {
    std::string start, from, to;
};

// Where the first line of the text that begins with `start` begins; npos when none does.
std::size_t lineBeginning(const std::string& text, const std::string& start)
{
    if (text.compare(0, start.size(), start) == 0) return 0;
    const std::size_t at = text.find("\n" + start);
    return at == std::string::npos ? at : at + 1;
}

// The number (from 1) of the first line of the text that begins with `start`.
int lineNumber(const std::string& text, const std::string& start)
{
    const std::size_t at = lineBeginning(text, start);
    EXPECT_NE(at, std::string::npos) << start;
    return at == std::string::npos ? 0 : static_cast<int>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
}

std::string edited(std::string text, const LineEdit& edit)
{
    const std::size_t line = lineBeginning(text, edit.start);
    const std::size_t at = line == std::string::npos ? line : text.find(edit.from, line);
    EXPECT_LT(at, text.find('\n', line)) << edit.start << " has no " << edit.from;
    if (at < text.find('\n', line)) text.replace(at, edit.from.size(), edit.to);
    return text;
}

// The study of the folder opened in this process while the change runs, then closed.
template <class Change>
void changeStudy(const fs::path& folder, Change&& change)
{
    Study study;
    setStudy(&study);
    testing::internal::CaptureStdout();
    const int opened = study.openAt(folder.string(), folder.string() + ".sty");
    testing::internal::GetCapturedStdout();
    if (opened == 0) change(study);
    testing::internal::CaptureStdout();
    const int closed = study.close();
    testing::internal::GetCapturedStdout();
    setStudy(nullptr);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(closed, 0);
}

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
        std::string line;
    };
    // Each line names the file and the system's reason.
    const std::string missing = ": No such file or directory. Nothing was ";
    const Case cases[] = {
        {{study.string(), "0", (root / "no folder" / "out.txt").string()},
         "Export failed: the export file " + (root / "no folder" / "out.txt").string() + " could not be opened" +
             missing + "exported.\n"},
        {{study.string(), "0", "out.txt", (root / "no folder" / "log.txt").string()},
         "Export failed: the log file " + (root / "no folder" / "log.txt").string() + " could not be opened" + missing +
             "exported.\n"},
        {{study.string(), "1", (root / "missing.txt").string()},
         "Import failed: the input file " + (root / "missing.txt").string() + " could not be opened" + missing +
             "imported.\n"},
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

TEST_F(EconloadProgramTest, AnImportThatFailedOrImportedNothingIsNoSuccess)
{
    const fs::path study = makeStudy("Creek");
    const std::string plans = "Plan_Name\tPlan_Desc\t\r\nDam\tA dry dam\r\n";
    std::string binary;
    for (int i = 0; i < 2000; ++i) binary.push_back(static_cast<char>((i * 37 + 11) % 256));
    const std::string structures =
        "Struc_Name\tCat_Name\tStream_Name\tOcc_Name\tStation\tBank\tStruc_Val\r\n"
        "Good\tRes\tMain\tRES1\t10\tLeft\t1000\r\n"
        "Bad\tRes\tMain\tRES1\t20\tLeft\tnan\r\n";
    const std::string demo = readAll(demoFile());
    struct Case {
        const char* what;
        std::string text;
        const char* line;  // the one line that tells it
        rlim_t fileSizeLimit = RLIM_INFINITY;
    };
    const Case cases[] = {
        {"empty file", "", "Nothing was imported from "},
        {"binary file", binary, "Import incomplete: "},
        {"lines ended by CR alone", "Plan_Name\tPlan_Desc\rDam\tA dry dam\r", "Nothing was imported from "},
        {"one bad record", structures, "Import incomplete: 1 record(s) refused or not stored, "},
        // No file may grow past 8 KB, as on a full disk: most of the demo's 90 structures cannot
        // be written.
        {"records that cannot be written", demo, "Import incomplete: ", 8192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(root / "input.txt", std::ios::binary) << c.text;
        const ProgramRun r =
            run("econload", {study.string(), "1", (root / "input.txt").string(), "import.log"}, c.fileSizeLimit);
        EXPECT_NE(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(c.line), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("see the log " + (study / "import.log").string()), std::string::npos) << r.output;
    }
    // A sound file still imports with success.
    std::ofstream(root / "input.txt", std::ios::binary) << plans;
    const ProgramRun sound = run("econload", {study.string(), "1", (root / "input.txt").string()});
    EXPECT_EQ(sound.status, 0) << sound.output;
}

TEST_F(EconloadProgramTest, AFileSizeLimitFailsTheImportWithThirteenNamingTheFile)
{
    // The demo's 90 structures do not fit a table file of 8 KB: the write past the limit fails,
    // the run names the table and ends with 13, and the study it leaves passes mkstudy's check.
    const fs::path study = makeStudy("Creek");
    const ProgramRun r = run("econload", {study.string(), "1", demoFile().string()}, 8192);
    EXPECT_EQ(r.status, kStatusFileError) << r.output;
    EXPECT_NE(r.output.find("The table " + (study / "STRUCT.dbf").string() + " could not be written: File too large."),
              std::string::npos)
        << r.output;
    const ProgramRun checked = run("mkstudy", {study.string()});
    EXPECT_EQ(checked.status, 0) << checked.output;
}

// Inputs of the demo file that the computations would take and turn into a wrong number: each is
// refused with a warning naming its line, and the import fails with 25. An occupancy row that
// simply ends early is whole.
TEST_F(EconloadProgramTest, InputsThatWouldComputeAWrongNumberAreRefusedNamingTheirLine)
{
    const std::string demo = readAll(demoFile());
    // The Lower rating's deviations ("SN") become triangular limits that leave the stages of
    // ordinates 4 to 9 outside them.
    const std::string deviations = "SN\t0" + [] {
        std::string row;
        for (int i = 0; i < 15; ++i) row += "\t0.3";
        return row;
    }();
    const std::string limits = "STL\t97\t97.79\t98.2\t90\t90\t90\t90\t90\t90\t102.33\t103.09\t104.21\t106.19\t108.72"
                               "\t110.92\t113.54\t\r\n\t\tSTU\t98\t98.79\t99.2\t90.5\t90.5\t90.5\t90.5\t90.5\t90.5\t103.33"
                               "\t104.09\t105.21\t107.19\t109.72\t111.92\t114.54";
    const std::string rating = "Lower rating\t\tWithout\t\t2025", res1 = "RES1\t\t\tS \t";
    const std::string gap = "the occupancy type \"RES1\" gives no S value for ordinate 4 (every row needs a stage and a "
                            "damage); it is refused.";
    struct Case {
        const char* what;
        std::vector<LineEdit> edits;
        int line;             // the line the warning names
        std::string warning;  // empty: none, and the import succeeds
    };
    const Case cases[] = {
        {"a stage outside its triangular limits",
         {{rating, "\t\tN\t\t", "\t\tT\t\t"}, {"\t\t" + deviations, deviations, limits}},
         lineNumber(demo, "\t\t" + deviations),
         "the rating curve \"Lower rating\" cannot be used: its stage 99.32 of row 4 lies outside its triangular "
         "limits 90 to 90.5 (S, STL and STU); it is refused."},
        {"an occupancy damage row holding -901", {{res1, "\t28\t", "\t-901\t"}}, lineNumber(demo, res1), gap},
        {"an occupancy damage row with an empty cell", {{res1, "\t28\t", "\t\t"}}, lineNumber(demo, res1), gap},
        {"an occupancy stage row with an empty cell", {{"RES1\tOne story", "\t2\t", "\t\t"}},
         lineNumber(demo, "RES1\tOne story"),
         "the occupancy type \"RES1\" gives no STAGE value for ordinate 4 (every row needs a stage and a damage); it "
         "is refused."},
        {"an occupancy damage row that ends early", {{res1, "\t48\t52\t", "\t48\t"}}, 0, ""},
        // Function records name a year by its first 4 characters: theirs would go to year 2030.
        {"an analysis year of 5 digits", {{"2075\t", "2075", "20301"}}, lineNumber(demo, "2075\t"),
         "the analysis year 20301 has more than 4 digits, and the function records name a year by its first 4; it is "
         "refused."},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = demo;
        for (const LineEdit& edit : c.edits) text = edited(text, edit);
        std::ofstream(root / "input.txt", std::ios::binary) << text;
        const fs::path study = makeStudy("Creek" + std::to_string(++n));
        const ProgramRun r = run("econload", {study.string(), "1", (root / "input.txt").string(), "import.log"});
        const std::string log = readAll(study / "import.log");
        if (c.warning.empty()) {
            EXPECT_EQ(r.status, 0) << r.output;
            EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
            continue;
        }
        EXPECT_EQ(r.status, kStatusRecordIncomplete) << r.output;
        EXPECT_NE(log.find("\nWarning, line " + std::to_string(c.line) + ": " + c.warning + "\n"), std::string::npos)
            << log;
        EXPECT_NE(r.output.find("Import incomplete: "), std::string::npos) << r.output;
    }
}

TEST_F(EconloadProgramTest, AnExportChoosingNoSectionTakesTheOptionsFileOrFails)
{
    // A study the window program never touched chooses no section in its computation options:
    // the export switches of the options file ("ExportAsciiAll = 1" by default) are taken.
    const fs::path study = makeStudy("Creek");
    std::ofstream(root / "plans.txt", std::ios::binary) << "Plan_Name\tPlan_Desc\t\r\nDam\tA dry dam\r\n";
    ASSERT_EQ(run("econload", {study.string(), "1", (root / "plans.txt").string()}).status, 0);
    const ProgramRun taken = run("econload", {study.string(), "0", "out.txt", "export.log"});
    EXPECT_EQ(taken.status, 0) << taken.output;
    EXPECT_NE(readAll(study / "out.txt").find("Dam"), std::string::npos) << readAll(study / "out.txt");
    EXPECT_NE(readAll(study / "export.log").find("the export switches of the options file Zeb_SdOptions.txt are taken"),
              std::string::npos)
        << readAll(study / "export.log");

    // Switches that choose nothing either: one line, no file, no success.
    std::ofstream(study / "Zeb_SdOptions.txt", std::ios::binary) << "ExportAsciiAll  =  0\r\n";
    fs::remove(study / "out.txt");
    const ProgramRun nothing = run("econload", {study.string(), "0", "out.txt"});
    EXPECT_NE(nothing.status, 0) << nothing.output;
    EXPECT_NE(nothing.output.find("Nothing was exported: no section is chosen"), std::string::npos) << nothing.output;
    EXPECT_FALSE(fs::exists(study / "out.txt"));
}

TEST_F(EconloadProgramTest, AnImportWhoseLogHoldsWarningsNotesOrAddedNamesEndsWithOneLineCountingAndNamingThem)
{
    const std::string streams = "Strm_Nme\tStrm_Desc\t\r\nBear Creek\tMain stem\r\n";
    const std::string reaches =
        streams + "Rch_Name\tRch_Desc\tStream_Nme\tBeg_Sta\tEnd_Sta\tBank\tIndex_Sta\t\r\n";
    // Lines 1 to 4: a stream and its reach Lower; 5 and 6: a year; 7: the key of a frequency function.
    const std::string functions = reaches + "Lower\tTown\tBear Creek\t0\t5\tBoth\t3\t\r\nYear_Name\t\r\n2025\r\n" +
                                  "Freq_Name\tPlan\tYear\tStream\tReach\tYrs\tFFtype\tDataType\tDesc\t\r\n";
    const std::string added = " added to the study for the records that name them";
    struct Case {
        const char* what;
        std::string text;
        std::string told;  // what the closing line says after "holds "; empty: no such line
    };
    const Case cases[] = {
        {"a comma read as the end of a number", reaches + "Lower\tTown\tBear Creek\t0,22\t5\tBoth\t3\t\r\n",
         "1 warning(s) and names 0 object(s)" + added + "."},
        {"a stream a reach names, added", reaches + "Upper\tTown\tOtter Run\t5\t9\tBoth\t7\t\r\n",
         "0 warning(s) and names 1 object(s)" + added + "; it added the stream \"Otter Run\" (line 4)."},
        {"both", reaches + "Lower\tTown\tBear Creek\t0,22\t5\tBoth\t3\t\r\nUpper\tTown\tOtter Run\t5\t9\tBoth\t7\t\r\n",
         "1 warning(s) and names 1 object(s)" + added + "; it added the stream \"Otter Run\" (line 5)."},
        // A plan misspelt in a function record: the run stores everything and ends with 0.
        {"a misspelt plan in a function record",
         functions + "Lower 2025\tRingdyke\t2025\tBear Creek\tLower\t40\tL\tQ\tAnalytical\t\r\n\tLP3\t3\t0.25\t0\r\n",
         "0 warning(s) and names 1 object(s)" + added + "; it added the plan \"Ringdyke\" (line 8)."},
        {"more added than the line names",
         reaches + "R1\tA\tRun 1\t0\t5\tBoth\t3\t\r\nR2\tB\tRun 2\t0\t5\tBoth\t3\t\r\nR3\tC\tRun 3\t0\t5\tBoth\t3\t\r\n"
                    "R4\tD\tRun 4\t0\t5\tBoth\t3\t\r\nR5\tE\tRun 5\t0\t5\tBoth\t3\t\r\n",
         "0 warning(s) and names 5 object(s)" + added +
             "; it added the stream \"Run 1\" (line 4), the stream \"Run 2\" (line 5), the stream \"Run 3\" (line 6) "
             "and 2 more."},
        // Probabilities of 1 or more are read as events per year, as the format says: a note.
        {"probabilities typed in percent",
         functions + "Lower 2025\tWithout\t2025\tBear Creek\tLower\t40\tG\tQ\tPercent\t\r\n"
                     "\tPROB\t99\t50\t10\t1\t0.1\t0.01\r\n\tFLOW\t100\t200\t300\t400\t500\t600\r\n",
         "0 warning(s), 1 note(s) and names 0 object(s)" + added + "."},
        {"a sound file", reaches + "Lower\tTown\tBear Creek\t0\t5\tBoth\t3\t\r\n", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path study = makeStudy("Creek" + std::to_string(++n));
        std::ofstream(root / "input.txt", std::ios::binary) << c.text;
        const ProgramRun r = run("econload", {study.string(), "1", (root / "input.txt").string(), "import.log"});
        // What the log holds changes nothing of the exit status.
        EXPECT_EQ(r.status, 0) << r.output;
        if (!c.told.empty())
            EXPECT_EQ(lastLine(r.output), "The log " + (study / "import.log").string() + " holds " + c.told) << r.output;
        else
            EXPECT_EQ(lastLine(r.output).rfind("The Duration is: ", 0), 0u) << r.output;
    }
}

TEST_F(EconloadProgramTest, AnExportThatLeavesRecordsOutNamesEachInTheLogAndCountsThemLast)
{
    const fs::path study = makeDemoStudy();
    // A levee stored with a failure probability of 1.5, a stage-damage function whose total damage
    // row 3 lost its standard deviation, and one of the user's own (imported) a structure change
    // left out of date, which is written as it stands and named; and a levee whose top a damaged
    // file left unset, written and named likewise.
    changeStudy(study, [](Study& s) {
        Levee middle;
        ASSERT_EQ(middle.setName("Middle levee"), 0);
        middle.setTopOfLevee(106.5);
        ASSERT_EQ(s.mp_theLeveeAssignedManager->storeAndAssignByNames(middle, "Levee", "2025", "Bear Creek", "Middle"),
                  0);

        Levee levee;
        ASSERT_EQ(s.mp_theLeveeAssignedManager->readAssignedByNames(levee, "Levee", "2025", "Bear Creek", "Lower", ""), 0);
        ASSERT_EQ(levee.setGeotechRowCount(2), 0);
        ASSERT_EQ(levee.setGeotechRow(0, 100.0, 0.1), 0);
        ASSERT_EQ(levee.setGeotechRow(1, 101.9, 1.5), 0);
        ASSERT_EQ(s.mp_theLeveeAssignedManager->saveAssignedByNames(levee, "Levee", "2025", "Bear Creek", "Lower"), 0);

        AggDamgFuncAssignManager& functions = *s.mp_theAggDamageAssignedManager;
        AggregateDamageFunction residential;
        ASSERT_EQ(functions.readAssignedByNames(residential, "Without", "2025", "Bear Creek", "Middle", "Residential"), 0);
        UncertainPairedData& total = *residential.getComponentTable(AggregateDamageFunction::kTotal);
        double stage = 0.0, damage = 0.0;
        ASSERT_EQ(total.getRow(2, stage, damage), 0);
        ASSERT_EQ(total.setRowWithStdDev(2, stage, damage, -901.0), 0);
        ASSERT_EQ(functions.saveAssignedByNames(residential, "Without", "2025", "Bear Creek", "Middle", "Residential"), 0);

        LookupKey key;
        key.setNames("Without", "2025", "Bear Creek", "Upper", "Public");
        ASSERT_EQ(functions.setValidityAt(0, key.getPlanId(), key.getYearId(), key.getStreamId(), key.getReachId(),
                                          key.getCategoryId()),
                  0);
    });

    const fs::path levees = study / (std::string(LeveeData::kTableName) + ".dbf");
    testsupport::overwriteField(levees, "EL_TOP", "  -901.000", testsupport::findRecord(levees, "NM_LEVEE", "Middle levee"));

    const ProgramRun r = run("econload", {study.string(), "0", "out.txt", "export.log"});
    EXPECT_EQ(r.status, 0) << r.output;
    const std::string log = readAll(study / "export.log");
    const std::string text = readAll(study / "out.txt");
    EXPECT_NE(log.find("\nExported as it stands: the levee \"Middle levee\" of plan Levee, year 2025, stream Bear "
                       "Creek, reach Middle: its top of levee is not set.\n"),
              std::string::npos)
        << log;
    EXPECT_NE(text.find("Middle levee\t\tLevee\t\t2025\t\tBear Creek\t\tMiddle\t\t-901\t\t"), std::string::npos) << text;
    // One line for each assignment left out, naming it and why, in the order of the sections.
    std::vector<std::string> told;
    for (std::size_t at = log.find("Not exported: "); at != std::string::npos; at = log.find("Not exported: ", at + 1))
        told.push_back(log.substr(at, log.find('\n', at) - at));
    std::vector<std::string> expected;
    for (const char* year : {"2025", "2075"})
        expected.push_back("Not exported: the levee \"Lower levee\" of plan Levee, year " + std::string(year) +
                           ", stream Bear Creek, reach Lower: its geotechnical failure probability 1.5 of row 2 lies "
                           "outside 0 to 1.");
    for (const char* year : {"2025", "2075"})
        for (const char* plan : {"Without", "Levee"})
            expected.push_back("Not exported: the stage-damage function \"Middle Residential\" of plan " +
                               std::string(plan) + ", year " + year +
                               ", stream Bear Creek, reach Middle, category Residential: its total damage row 3 gives "
                               "no standard deviation, which its error type needs in every row.");
    EXPECT_EQ(told, expected) << log;
    for (const char* name : {"Lower levee", "Middle Residential"}) EXPECT_EQ(text.find(name), std::string::npos) << name;
    EXPECT_NE(text.find("Lower Residential\t\tWithout"), std::string::npos) << "the other functions are written";
    EXPECT_NE(text.find("Upper Public\t\tWithout"), std::string::npos) << "the user's own is written";
    for (const char* year : {"2025", "2075"})
        for (const char* plan : {"Without", "Levee"})
            EXPECT_NE(log.find("\nExported as it stands: the stage-damage function \"Upper Public\" of plan " +
                               std::string(plan) + ", year " + year +
                               ", stream Bear Creek, reach Upper, category Public: it is marked out of date"),
                      std::string::npos)
                << log;
    // Before the line of the study's values the file does not carry, which ends every export.
    EXPECT_EQ(lineCount(r.output, "The export left out 6 record(s), wrote 1 levee(s) whose top is unset and wrote 4 "
                                  "record(s) of stage-damage functions of your own marked out of date; the log " +
                                      (study / "export.log").string() + " names each and why."),
              1)
        << r.output;
    EXPECT_EQ(lastLine(r.output).rfind("The keyword file holds no record of the study's price index ", 0), 0u)
        << r.output;
}

// The values of Study Information and the equivalent-annual-damage window that a study holds.
struct StudyValues {
    std::string name, monetaryUnits;
    int systemUnits = 0, priceYear = 0, basePriceYear = 0, projectLife = 0;
    double priceIndex = 0.0, discountRate = 0.0;
    bool operator==(const StudyValues&) const = default;
};

StudyValues studyValuesOf(const fs::path& folder)
{
    StudyValues v;
    changeStudy(folder, [&](Study& s) {
        const StudyParameters& p = *s.mp_studyParameters;
        v = {p.getStudyName(),   p.getMonetaryUnits(), p.getSystemUnits(),  p.getPriceYear(),
             p.getBasePriceYear(), p.getProjectLife(), p.getPriceIndex(), p.getDiscountRate()};
    });
    return v;
}

// No record kind carries the study's price index and price years, discount rate, period of
// analysis, name, monetary units or system of units: the export names them with their values,
// once in its log and as its last line, and where the study that reads the file sets its own; a
// new study that reads the file keeps its own, as the line says. A study without a name is
// exported with none to name.
TEST_F(EconloadProgramTest, AnExportNamesTheStudysValuesTheFileHasNoRecordFor)
{
    const fs::path study = makeStudy("Creek");
    changeStudy(study, [](Study& s) {
        StudyParameters& p = *s.mp_studyParameters;
        ASSERT_EQ(p.setPriceIndex(1.06), 0);
        ASSERT_EQ(p.setPriceYear(2025), 0);
        ASSERT_EQ(p.setDiscountRate(2.75), 0);
        ASSERT_EQ(p.setProjectLife(40), 0);
        ASSERT_EQ(p.setStudyName("Creek"), 0);
        ASSERT_EQ(p.setMonetaryUnits("$1"), 0);
        ASSERT_EQ(p.setSystemUnits(0), 0);
    });
    const ProgramRun r = run("econload", {study.string(), "0", "out.txt", "export.log"});
    EXPECT_EQ(r.status, 0) << r.output;
    const std::string told =
        "The keyword file holds no record of the study's price index 1.06 (price year 2025, base price year 2013), "
        "discount rate 2.75 % or period of analysis 40 years, nor of its name \"Creek\", monetary units \"$1\" or "
        "system of units SI: a study that reads the file keeps its own; set them in that study in File > Study "
        "Information (name, monetary units, system of units, price index and years) and Evaluation > Equivalent "
        "Annual Damage (discount rate and period of analysis).";
    EXPECT_EQ(lastLine(r.output), told) << r.output;
    EXPECT_EQ(lineCount(r.output, told), 1) << r.output;
    EXPECT_EQ(lineCount(readAll(study / "export.log"), told), 1) << readAll(study / "export.log");

    // Read into a new study, which keeps every value it had.
    const fs::path copy = makeStudy("Copy");
    const StudyValues before = studyValuesOf(copy);
    EXPECT_EQ(before, (StudyValues{"", "$1,000", 1, 2013, 2013, 50, 1.0, 4.0}));
    const ProgramRun imported = run("econload", {copy.string(), "1", (study / "out.txt").string()});
    EXPECT_EQ(imported.status, 0) << imported.output;
    EXPECT_EQ(studyValuesOf(copy), before);

    // Its own export names them, the name left out: it has none.
    const ProgramRun again = run("econload", {copy.string(), "0", "out.txt"});
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(lastLine(again.output),
              "The keyword file holds no record of the study's price index 1 (price year 2013, base price year 2013), "
              "discount rate 4 % or period of analysis 50 years, nor of its monetary units \"$1,000\" or system of "
              "units English: a study that reads the file keeps its own; set them in that study in File > Study "
              "Information (name, monetary units, system of units, price index and years) and Evaluation > "
              "Equivalent Annual Damage (discount rate and period of analysis).")
        << again.output;
}

// A function of any kind whose record's memo points past its memo file is left out with one line
// for each assignment, counted last, and the run fails on the damaged file. Each section's
// progress ends at its total, with the functions after the damaged one written.
TEST_F(EconloadProgramTest, AFunctionOfAnyKindThatCannotBeReadIsNamedInTheLogAndTheProgressEndsAtTheTotal)
{
    const fs::path study = makeDemoStudy();
    const struct {
        const char *kind, *table, *nameField, *memoField, *name;
        std::vector<const char*> plans, years;
        const char* category;
    } cases[] = {
        {"frequency function", FrequencyFunctionData::kTableName, "NM_PROBFU", "FU_GRAPH", "Lower 2025",
         {"Without", "Levee"}, {"2025"}, nullptr},
        {"stage-discharge function", RatingCurveData::kTableName, "NM_RATING", "FU_RATING", "Lower rating",
         {"Without", "Levee"}, {"2025", "2075"}, nullptr},
        {"levee", LeveeData::kTableName, "NM_LEVEE", "FU_GEOTECH", "Lower levee", {"Levee"}, {"2025", "2075"}, nullptr},
        {"stage-damage function", AggDamgFuncDataMgr::kTableName, "NM_STGDAMG", "FU_TOTL", "Lower Residential",
         {"Without", "Levee"}, {"2025", "2075"}, "Residential"},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        const fs::path table = study / (std::string(c.table) + ".dbf");
        const long record = testsupport::findRecord(table, c.nameField, c.name);
        ASSERT_GT(record, 0) << c.name;
        testsupport::overwriteField(table, c.memoField, "      9999", record);
        for (const char* plan : c.plans)
            for (const char* year : c.years)
                expected.push_back("Not exported: the " + std::string(c.kind) + " \"" + c.name + "\" of plan " + plan +
                                   ", year " + year + ", stream Bear Creek, reach Lower" +
                                   (c.category ? ", category " + std::string(c.category) : std::string()) +
                                   ": it cannot be read: " + std::string(statusCodeText(kStatusFileError)) + ".");
    }

    const ProgramRun r = run("econload", {study.string(), "0", "out.txt", "export.log"});
    EXPECT_EQ(r.status, kStatusFileError) << r.output;
    const std::string log = readAll(study / "export.log");
    std::vector<std::string> told;
    for (std::size_t at = log.find("Not exported: "); at != std::string::npos; at = log.find("Not exported: ", at + 1))
        told.push_back(log.substr(at, log.find('\n', at) - at));
    std::sort(told.begin(), told.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(told, expected) << log;
    const std::string text = readAll(study / "out.txt");
    for (const auto& c : cases) EXPECT_EQ(text.find(c.name), std::string::npos) << c.name;
    EXPECT_NE(r.output.find("The export left out " + std::to_string(expected.size()) + " record(s); the log " +
                            (study / "export.log").string() + " names each and why."),
              std::string::npos)
        << r.output;

    // Every progress line counts at most to its total, and each section's last line reaches it.
    const std::regex progress(R"(\s*(.*\S)\s+(\d+) of\s+(\d+)\..*Complete\..*)");
    std::map<std::string, std::pair<int, int>> reached;  // label: highest count, total
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, progress)) continue;
        const int count = std::stoi(m[2]), total = std::stoi(m[3]);
        EXPECT_LE(count, total) << line;
        auto& [highest, of] = reached[m[1]];
        highest = std::max(highest, count);
        of = total;
    }
    for (const char* label : {"Probability Function", "Stage-Discharge Function", "Stage-Aggregated Damage Function"})
        EXPECT_EQ(reached.count(label), 1u) << label << "\n" << r.output;
    for (const auto& [label, counts] : reached) EXPECT_EQ(counts.first, counts.second) << label << "\n" << r.output;
}

} // namespace
