#pragma once
// Test support for the table managers: a fresh temporary folder per test, and a look at a
// written table through Python's dbfread, started without a shell.

#include "test_folders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace dbftest {

using testsupport::TempFolder;

// Runs a program with an argument vector (no shell); its standard output goes to outFile.
// Returns the exit status, or -1 when it could not be started.
inline int runProgram(const std::vector<std::string>& args, const std::string& outFile)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The Python interpreter that has dbfread, or an empty text when none has it.
inline std::string pythonWithDbfread(const std::filesystem::path& scratch)
{
    static const char* candidates[] = {"/usr/bin/python3", "python3"};
    std::string out = (scratch / "probe.txt").string();
    for (const char* candidate : candidates) {
        if (runProgram({candidate, "-c", "import dbfread"}, out) == 0)
            return candidate;
    }
    return {};
}

// Reads a .dbf with dbfread: the first line lists the field names, the second "deleted=" and
// the number of records marked deleted, then one line per live record: the values in field
// order joined by '|', each as Python's repr (texts stripped of trailing blanks first, so
// 'Name'; numbers 12 or 12.5; True; None for null). False when dbfread could not read it.
inline bool readWithDbfread(const std::string& python, const std::filesystem::path& dbf,
                            const std::filesystem::path& scratch, std::vector<std::string>& lines)
{
    const char* script =
        "import sys, dbfread\n"
        "t = dbfread.DBF(sys.argv[1], load=True, ignore_missing_memofile=False)\n"
        "print('|'.join(t.field_names))\n"
        "print('deleted=%d' % len(t.deleted))\n"
        "for r in t.records:\n"
        "    vals = []\n"
        "    for v in r.values():\n"
        "        vals.append(repr(v.rstrip()) if isinstance(v, str) else repr(v))\n"
        "    print('|'.join(vals))\n";
    std::string out = (scratch / "dbfread-out.txt").string();
    if (runProgram({python, "-c", script, dbf.string()}, out) != 0)
        return false;
    std::ifstream in(out);
    lines.clear();
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return !lines.empty();
}

} // namespace dbftest

#include "DbfFileManager.h"
#include "RecordingHost.h"
#include "StudyLinks.h"

namespace dbftest {

// Keeps the study's trace lines.
class TraceLinks : public StudyLinks {
public:
    void trace(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

// An engine context, a recording host and trace, and a fresh folder for each test.
class TableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path().empty());
        ASSERT_EQ(code4initLow(&code, nullptr, 6200), 0);
        DbfFileManager::setEngineContext(&code);
        previousLinks = setStudyLinks(&links);
    }
    void TearDown() override
    {
        setStudyLinks(previousLinks);
        DbfFileManager::setEngineContext(nullptr);
        EXPECT_EQ(code4initUndo(&code), 0);
    }
    // Reads a table with dbfread; false (and the test skipped) when dbfread is not available.
    bool dbfreadRows(const std::string& baseName, std::vector<std::string>& rows)
    {
        std::string python = pythonWithDbfread(folder.path());
        if (python.empty())
            return false;
        std::filesystem::path dbf = folder.path() / (baseName + ".dbf");
        EXPECT_TRUE(readWithDbfread(python, dbf, folder.path(), rows)) << "dbfread could not read " << dbf;
        return true;
    }

    TempFolder folder;
    CODE4 code;
    RecordingHost host;
    ScopedHost scopedHost{host};
    TraceLinks links;
    StudyLinks* previousLinks = nullptr;
};

} // namespace dbftest
