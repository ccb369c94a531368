#pragma once
// Test support for the study creation tests: a fresh temporary folder, a program run as a
// process in a chosen working folder with its standard output kept, whole-file reads, and a
// look at every table of a folder through Python's dbfread.

#include "test_folders.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace studytest {

namespace fs = std::filesystem;

using testsupport::TempFolder;

using testsupport::readAll;

struct RunResult {
    int status = -1;     // exit status; -1 when it did not start or did not exit
    std::string output;  // standard output
};

// Runs the program with the arguments (no shell) in the working folder; standard output is
// kept, standard error dropped.
inline RunResult runIn(const fs::path& workingFolder, const std::vector<std::string>& args,
                       const fs::path& outputFile)
{
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    RunResult result;
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return result;
    int status = 0;
    if (waitpid(pid, &status, 0) >= 0 && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    result.output = readAll(outputFile);
    return result;
}

// Every table of the folder as dbfread reads it: file name -> "count|rec;rec;..." with the
// values of a record joined by ",". A table dbfread cannot read gives "ERROR ...".
inline std::map<std::string, std::string> readTablesWithDbfread(const fs::path& folder, const fs::path& scratch)
{
    static const char* script =
        "import os, sys\n"
        "import dbfread\n"
        "folder = sys.argv[1]\n"
        "for name in sorted(os.listdir(folder)):\n"
        "    if not name.lower().endswith('.dbf'):\n"
        "        continue\n"
        "    try:\n"
        "        table = dbfread.DBF(os.path.join(folder, name), load=True, ignore_missing_memofile=False)\n"
        "        rows = ';'.join(','.join(str(v) for v in r.values()) for r in table.records)\n"
        "        print(name + '\\t' + str(len(table.records)) + '|' + rows)\n"
        "    except Exception as error:\n"
        "        print(name + '\\tERROR ' + repr(error))\n";
    // Debian's python3-dbfread belongs to the system interpreter.
    const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    const RunResult run = runIn(scratch, {python, "-c", script, folder.string()}, scratch / "dbfread.txt");
    std::map<std::string, std::string> tables;
    std::size_t start = 0;
    while (start < run.output.size()) {
        std::size_t end = run.output.find('\n', start);
        if (end == std::string::npos) end = run.output.size();
        const std::string line = run.output.substr(start, end - start);
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos) tables[line.substr(0, tab)] = line.substr(tab + 1);
        start = end + 1;
    }
    return tables;
}

// The bytes of every file of a folder whose name ends with the extension (any case).
inline std::map<std::string, std::string> filesWithExtension(const fs::path& folder, const std::string& extension)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string ext = entry.path().extension().string();
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (entry.is_regular_file() && ext == extension) files[entry.path().filename().string()] = readAll(entry.path());
    }
    return files;
}

} // namespace studytest
