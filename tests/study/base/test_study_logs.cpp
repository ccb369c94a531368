// Study logs, the date text, the program folder and the study programs started without a shell.

#include "CurrentDate.h"
#include "FileOutStream.h"
#include "ProgramFolder.h"
#include "RecordingHost.h"
#include "StatusCodes.h"
#include "StudyLogs.h"
#include "StudyPrograms.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---- Stand-in for the study programs ------------------------------------------------------
// Started through a link named "mkstudy" or "dbupgrade", this test program stands in for that
// program: it appends its name and arguments (each ended by a NUL, the run by a line end) to
// the file named by ZEB_STANDIN_OUT and ends with the status given by ZEB_STANDIN_EXIT.

std::vector<std::string> ownArguments()
{
    // Linux offers the command line at this path with a NUL after each argument. Reading it there
    // is needed because the caller runs before main and has no argv. An empty argument is kept as
    // an empty word, since its NUL is still found.
    std::vector<std::string> arguments;
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string word;
    while (std::getline(in, word, '\0'))
        arguments.push_back(word);
    return arguments;
}

const bool standInChecked = [] {
    const std::vector<std::string> arguments = ownArguments();
    if (arguments.empty())
        return false;
    // Uses the name the program was started by, not the file it resolves to, since the links all
    // lead to this same test program.
    const std::string name = fs::path(arguments[0]).filename().string();
    if (name != kCreateProgramName && name != kUpgradeProgramName)
        return false;
    if (const char* out = std::getenv("ZEB_STANDIN_OUT")) {
        // Append mode lets several runs collect in one file, in the order in which they were
        // started.
        if (std::FILE* file = std::fopen(out, "ab")) {
            for (const std::string& argument : arguments) {
                // The first argument is recorded as the bare program name, because its folder
                // changes with each test. It is recognised by address, so a later argument with
                // the same text is written unchanged.
                const std::string word = &argument == &arguments[0] ? name : argument;
                std::fwrite(word.data(), 1, word.size(), file);
                std::fputc('\0', file);
            }
            std::fputc('\n', file);
            std::fclose(file);
        }
    }
    const char* status = std::getenv("ZEB_STANDIN_EXIT");
    std::_Exit(status ? std::atoi(status) : 0);
}();

// A file that does not exist gives an empty text, which callers use to mean that nothing was
// recorded.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = testsupport::makeTempFolder("zeb_logs");
        // An empty path would send the later file operations to the working folder, so the test
        // stops here.
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override
    {
        // With an error_code, a failed removal does not throw and so cannot turn a finished test
        // into a failure.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path folder;
};

// ---- File streams -------------------------------------------------------------------------

TEST(FileOutStream, BuildPathNeverDoublesASeparator)
{
    struct Case {
        std::string directory, name, path;
    };
    // Exactly one separator joins the parts, however many the directory ends with. An empty
    // directory adds none, and "/" stays the root. Trailing blanks are cut from both parts, while
    // blanks inside them are kept.
    const std::vector<Case> cases = {
        {"study/Levee", "Zeb_Trace.txt", "study/Levee/Zeb_Trace.txt"},
        {"study/Levee/", "Zeb_Trace.txt", "study/Levee/Zeb_Trace.txt"},
        {"study/Levee//", "Zeb_Trace.txt", "study/Levee/Zeb_Trace.txt"},
        {"", "Zeb_Trace.txt", "Zeb_Trace.txt"},
        {"/", "Zeb_Trace.txt", "/Zeb_Trace.txt"},
        {"study", "Zeb_Trace.txt    ", "study/Zeb_Trace.txt"}, // trailing blanks cut
        {"my study  ", "a b.txt", "my study/a b.txt"},
    };
    for (const Case& c : cases) {
        FileOutStream stream;
        stream.setDirectory(c.directory);
        stream.setFileName(c.name);
        EXPECT_EQ(stream.buildPath(), c.path) << c.directory << " + " << c.name;
        // getPath returns the path that buildPath put together, without building it again.
        EXPECT_EQ(stream.getPath(), c.path);
    }
}

TEST_F(TempFolder, StreamThatCannotOpenStaysClosedAndIgnoresWrites)
{
    FileOutStream stream("log.txt");
    stream.setDirectory((folder / "no such folder").string());
    stream.buildPath();
    EXPECT_FALSE(stream.open());
    EXPECT_FALSE(stream.isOpen());
    // Each of these calls must be harmless on a closed stream, because callers log without asking
    // whether the file could be opened.
    stream.writeLine("lost");
    stream << 42;
    stream.flush();
    stream.close();
    // A failed open must not create the missing folder on the way.
    EXPECT_FALSE(fs::exists(folder / "no such folder"));
}

TEST_F(TempFolder, OpenReplacesAndOpenAppendAdds)
{
    FileOutStream stream("log.txt");
    stream.setDirectory(folder.string());
    stream.buildPath();
    ASSERT_TRUE(stream.open());
    stream << "first " << 1 << '\n';
    stream.close();
    ASSERT_TRUE(stream.openAppend());
    stream.writeLine("second");
    stream.close();
    EXPECT_EQ(readFile(folder / "log.txt"), "first 1\nsecond\n");
    // Opening anew drops both earlier lines, and write, unlike writeLine, adds no line end, so the
    // file holds just "third".
    ASSERT_TRUE(stream.open());
    stream.write("third");
    stream.close();
    EXPECT_EQ(readFile(folder / "log.txt"), "third");
}

// ---- Study logs ---------------------------------------------------------------------------

TEST_F(TempFolder, OpeningLogsWritesTheirHeadings)
{
    StudyLogs logs;
    logs.openLogFiles(folder.string());
    EXPECT_TRUE(logs.results().isOpen());
    EXPECT_TRUE(logs.trace().isOpen());
    // openLogFiles opens the results and the trace only; the warnings have their own call.
    EXPECT_FALSE(logs.warnings().isOpen());
    logs.trace().writeLine("Allocate the lists.");
    // Closing comes before reading, so that text still held in the stream's buffer reaches the
    // file.
    logs.closeLogFiles();
    EXPECT_FALSE(logs.trace().isOpen());

    const std::string results = readFile(folder / "Zeb_Results.txt");
    const std::string lead = "\nResults text file opened in Study.\nFile: Zeb_Results.txt opened on ";
    // Must stop the test on a mismatch: the substr below throws if the text is shorter than the
    // heading and the time.
    ASSERT_EQ(results.compare(0, lead.size(), lead), 0) << results;
    // The 24-character time text with its line end, the path, and 120 minus signs.
    const std::string rest = results.substr(lead.size() + 24);
    EXPECT_EQ(rest, "\n\t(" + (folder / "Zeb_Results.txt").string() + ")\n" + std::string(120, '-') + "\n");

    const std::string trace = readFile(folder / "Zeb_Trace.txt");
    // The trace begins directly with the file line, without the sentence that leads the results
    // file. Its time text varies, so only the start and the part after the minus signs are
    // compared.
    EXPECT_EQ(trace.rfind("File: Zeb_Trace.txt opened on ", 0), 0u);
    EXPECT_NE(trace.find(std::string(120, '-') + "\nAllocate the lists.\n"), std::string::npos);
}

TEST_F(TempFolder, OpeningTwiceReplacesResultsAndTraceWhileWarningsGrow)
{
    StudyLogs logs;
    // Two full rounds on the same object also show that closed logs can be opened again. Results
    // and trace start over each time, so only run 2 is left, while the warnings keep both.
    for (int run = 1; run <= 2; ++run) {
        logs.openLogFiles(folder.string());
        logs.results().writeLine("run " + std::to_string(run));
        logs.trace().writeLine("trace " + std::to_string(run));
        ASSERT_TRUE(logs.openWarnings(folder.string()));
        logs.warnings().writeLine("warning " + std::to_string(run));
        logs.closeLogFiles();
    }
    const std::string results = readFile(folder / "Zeb_Results.txt");
    EXPECT_EQ(results.find("run 1"), std::string::npos);
    EXPECT_NE(results.find("run 2"), std::string::npos);
    EXPECT_EQ(readFile(folder / "Zeb_Trace.txt").find("trace 1"), std::string::npos);
    EXPECT_EQ(readFile(folder / "Zeb_WarningMsg.txt"), "warning 1\nwarning 2\n");
}

TEST_F(TempFolder, NumericsFilesAppendInTheStudyFileFolder)
{
    StudyLogs logs;
    // Opens and closes each file once per reach. Both lines survive only because the files are
    // opened for appending.
    for (int reach = 1; reach <= 2; ++reach) {
        FileOutStream* log = logs.openNumericsLog(folder.string());
        ASSERT_NE(log, nullptr);
        log->writeLine("reach " + std::to_string(reach));
        logs.closeNumericsLog();
        FileOutStream* stats = logs.openOrderStatsFile(folder.string());
        ASSERT_NE(stats, nullptr);
        stats->writeLine("-----");
        logs.closeOrderStatsFile();
    }
    EXPECT_EQ(readFile(folder / "zeblog.txt"), "reach 1\nreach 2\n");
    EXPECT_EQ(readFile(folder / "OrderStats.txt"), "-----\n-----\n");
    // A folder that does not exist gives a null pointer, so callers must check it before writing.
    EXPECT_EQ(logs.openNumericsLog((folder / "missing").string()), nullptr);
}

// ---- Date text ----------------------------------------------------------------------------

TEST(CurrentDate, CutToTheBufferSize)
{
    const std::string full = getCurrentDate();
    ASSERT_EQ(full.size(), 19u); // YYYY-MM-DD HH:MM:SS
    EXPECT_EQ(full[4], '-');
    EXPECT_EQ(full[10], ' ');
    std::string out;
    // The size counts room for a closing NUL as in a C buffer, so 10 yields 9 characters. Sizes 1
    // and 0 both yield none, and 81 leaves the 19 characters whole.
    EXPECT_EQ(getCurrentDate(out, 10), 9);
    // The two calls may fall in different seconds. The first nine characters stop within the day,
    // so a tick of the clock between them normally changes nothing.
    EXPECT_EQ(out, full.substr(0, 9));
    EXPECT_EQ(getCurrentDate(out, 1), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(getCurrentDate(out, 0), 0);
    EXPECT_EQ(getCurrentDate(out, 81), 19);
}

// ---- Program folder and study programs ----------------------------------------------------

TEST(ProgramFolder, IsTheFolderOfTheRunningProgram)
{
    const fs::path self = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(getProgramFolder(), self.parent_path().generic_string());
    // A folder that was set is returned as it is, without a check that it exists.
    setProgramFolder("elsewhere/bin");
    EXPECT_EQ(getProgramFolder(), "elsewhere/bin");
    // An empty text removes the setting, and the folder of the running program is found again.
    // This also leaves later tests with the normal state.
    setProgramFolder("");
    EXPECT_EQ(getProgramFolder(), self.parent_path().generic_string());
}

TEST(StudyPrograms, CommandsNameTheProgramAndTheStudyAsOneArgument)
{
    struct Case {
        std::string folder, study, program;
    };
    const std::vector<Case> cases = {
        {"opt/zeb/bin", "Levee Study", "opt/zeb/bin/mkstudy"},
        {"opt/zeb/bin/", "Levee Study", "opt/zeb/bin/mkstudy"},
        {"", "Levee Study", ""}, // no folder: nothing to start
    };
    // The study name must arrive as one whole argument, blanks included. Without a folder the
    // program stays empty, which marks the command as one that cannot be started.
    for (const Case& c : cases) {
        const StudyProgramCommand create = buildCreateCommand(c.folder, c.study);
        EXPECT_EQ(create.program, c.program);
        EXPECT_EQ(create.arguments, std::vector<std::string>{c.study});
    }
    // The quotes inside the name are passed on without escaping, since no shell takes the
    // arguments apart.
    const StudyProgramCommand upgrade = buildUpgradeCommand("bin", "a \"b\" c");
    EXPECT_EQ(upgrade.program, "bin/dbupgrade");
    EXPECT_EQ(upgrade.arguments, std::vector<std::string>{"a \"b\" c"});
    // Quotes appear only in this text for people to read; they are not part of program or
    // arguments.
    EXPECT_EQ(buildCreateCommand("bin", "my study").describe(), "\"bin/mkstudy\" \"my study\"");
}

class StudyProgramRun : public TempFolder {
protected:
    // The base class has to create the folder first, since the links and the record file go into
    // it.
    void SetUp() override
    {
        TempFolder::SetUp();
        // Links named like the study programs start this test program as their stand-in.
        const fs::path self = fs::read_symlink("/proc/self/exe");
        fs::create_symlink(self, folder / kCreateProgramName);
        fs::create_symlink(self, folder / kUpgradeProgramName);
        record = folder / "arguments.bin";
        setenv("ZEB_STANDIN_OUT", record.c_str(), 1);
        setenv("ZEB_STANDIN_EXIT", "0", 1);
        previousFolder = fs::current_path();
        // Work inside the temporary folder: a shell would leave its traces here.
        fs::current_path(folder);
        lastStatusCode = 0;
    }
    // Undoes SetUp in reverse: the working folder is left before the base class deletes it. The
    // environment and the program folder belong to the whole process and would otherwise reach
    // later tests.
    void TearDown() override
    {
        fs::current_path(previousFolder);
        unsetenv("ZEB_STANDIN_OUT");
        unsetenv("ZEB_STANDIN_EXIT");
        setProgramFolder("");
        TempFolder::TearDown();
    }

    // The runs recorded by the stand-in: program name and arguments per run.
    std::vector<std::vector<std::string>> runs() const
    {
        std::vector<std::vector<std::string>> result;
        const std::string all = readFile(record);
        std::vector<std::string> run;
        std::string word;
        for (char c : all) {
            // A NUL closes a word even if it is empty, so an empty study name still shows up as an
            // argument.
            if (c == '\0') {
                run.push_back(word);
                word.clear();
            } else if (c == '\n' && word.empty()) {
                // A line end directly after a NUL closes the run; inside a word it belongs to the
                // argument. Test arguments must therefore not begin with a line end.
                result.push_back(run);
                run.clear();
            } else {
                word.push_back(c);
            }
        }
        return result;
    }

    RecordingHost recording;
    // Declared after recording, so it is constructed after it and destroyed before it, and the
    // installed host exists for as long as it is current.
    ScopedHost scoped{recording};
    fs::path record;
    fs::path previousFolder;
};

TEST_F(StudyProgramRun, StudyNamesStayOneArgumentAndRunNothingElse)
{
    // Each name would be split, expanded or run as a command by a shell. "-h" and the empty name
    // must also arrive as plain arguments.
    const std::vector<std::string> names = {
        "Levee Study",          // blanks
        "quote\"inside",        // a double quote
        "$(touch pwned1)",      // command substitution
        "`touch pwned2`",       // backquotes
        "back\\slash",
        "semi; touch pwned3",
        "\" & touch pwned4 & \"",
        "-h",
        "",
    };
    setProgramFolder(folder.string());
    for (const std::string& name : names)
        EXPECT_EQ(runCreateProgram(name), 0) << name;
    EXPECT_EQ(runUpgradeProgram("$(touch pwned5)"), 0);

    const auto recorded = runs();
    // One run for each name and one for the upgrade; more would mean that a name was split into
    // several starts.
    ASSERT_EQ(recorded.size(), names.size() + 1);
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(recorded[i], (std::vector<std::string>{"mkstudy", names[i]})) << names[i];
    EXPECT_EQ(recorded.back(), (std::vector<std::string>{"dbupgrade", "$(touch pwned5)"}));

    // The touch commands name files without a folder, so any that ran would have left its file
    // here, in the working folder.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find("pwned"), std::string::npos);
    EXPECT_EQ(recording.count(RecordingHost::Kind::Notice), 0);
    EXPECT_EQ(lastStatusCode, 0);
}

TEST_F(StudyProgramRun, ExitStatusIsRead)
{
    setProgramFolder(folder.string());
    setenv("ZEB_STANDIN_EXIT", "3", 1);
    EXPECT_EQ(runCreateProgram("Levee Study"), kStatusFileNotCreated);
    EXPECT_EQ(lastStatusCode, kStatusFileNotCreated);
    EXPECT_EQ(runUpgradeProgram("Levee Study"), kStatusUnknownDatabaseVersion);
    EXPECT_EQ(lastStatusCode, kStatusUnknownDatabaseVersion);
    const auto notices = recording.texts(RecordingHost::Kind::Notice);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[0].find("mkstudy"), std::string::npos);
    // The exit status itself is kept only in the notice, next to the name of the program.
    EXPECT_NE(notices[0].find("exit status 3"), std::string::npos);
    EXPECT_NE(notices[1].find("dbupgrade"), std::string::npos);
    EXPECT_EQ(runs().size(), 2u); // both ran once
}

TEST_F(StudyProgramRun, MissingProgramOrFolderStartsNothing)
{
    // An existing folder without programs, unlike the folder of the fixture, which holds both
    // links.
    const fs::path empty = folder / "empty";
    fs::create_directory(empty);
    setProgramFolder(empty.string());
    EXPECT_EQ(runCreateProgram("Levee Study"), kStatusMissingFile);
    EXPECT_EQ(lastStatusCode, kStatusMissingFile);
    EXPECT_EQ(runUpgradeProgram("Levee Study"), kStatusMissingFile);

    // A program file that cannot be executed is not there either.
    std::ofstream(empty / "mkstudy") << "not a program\n";
    // The file was created as plain text without execute permission, so the result is the same as
    // for a missing program.
    EXPECT_EQ(runCreateProgram("Levee Study"), kStatusMissingFile);

    // The second argument is the code for a program that ran and failed. Nothing is started here,
    // so kStatusBadPath is returned instead.
    EXPECT_EQ(runStudyProgram(buildCreateCommand("", "Levee Study"), kStatusFileNotCreated),
              kStatusBadPath);
    EXPECT_EQ(lastStatusCode, kStatusBadPath);

    EXPECT_TRUE(runs().empty());
    const auto notices = recording.texts(RecordingHost::Kind::Notice);
    // Each of the four attempts shows exactly one notice: three for a missing program and the last
    // for the missing folder.
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_NE(notices[0].find("not found"), std::string::npos);
    EXPECT_NE(notices[3].find("program folder could not be found"), std::string::npos);
}

} // namespace
