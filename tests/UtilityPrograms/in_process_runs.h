#pragma once
// What the runs of the console programs in the test's own process share: a driver run on its
// arguments, every file of a study folder with what changes from one run to the next masked (the
// folder of the run, clock times and the durations of steps), and the report of the files that
// differ.

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "EADResult.h"
#include "EadResultAssignManager.h"
#include "EconloadDriver.h"
#include "NumericsFrame.h"
#include "RecordingHost.h"
#include "Study.h"
#include "StudyCreationProgram.h"
#include "TextUtil.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace console_test {

namespace fs = std::filesystem;

// The demo study's keyword text file.
inline fs::path demoFile()
{
    return fs::path(ZEB_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "scripts" / "demo" /
           "demo-study.txt";
}

// The lines of a text that begin with the text given, each without its line end (the demo's lines
// end in a carriage return too).
inline std::vector<std::string> linesStarting(const std::string& text, const std::string& start)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(start, 0) == 0) lines.push_back(line);
    }
    return lines;
}

// One driver on its arguments (the program name first); what it printed goes into printed when
// given.
inline int runDriver(int (*driver)(int, const char* const*, std::ostream&), const std::vector<std::string>& arguments,
                     std::string* printed = nullptr)
{
    std::vector<const char*> argv;
    for (const std::string& a : arguments) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    std::ostringstream out;
    const int rc = driver(static_cast<int>(arguments.size()), argv.data(), out);
    if (printed) *printed = out.str();
    return rc;
}

// econload on its arguments (the program name first) in this process, quiet on standard output:
// its status, what it printed in `printed`.
inline int runEconloadQuietly(const std::vector<std::string>& arguments, std::string& printed)
{
    testing::internal::CaptureStdout();
    const int rc = runDriver(runEconload, arguments, &printed);
    testing::internal::GetCapturedStdout();
    return rc;
}

// A new study of that path made by mkstudy's code in this process, quiet on standard output: its
// status.
inline int createStudyInProcess(const std::string& study)
{
    testing::internal::CaptureStdout();
    eadlib::setStudyCreationFileNames(true);
    const int created = runStudyCreationProgram({study});
    eadlib::setStudyCreationFileNames(false);
    testing::internal::GetCapturedStdout();
    return created;
}

// The text with the folder of the run (replaced by as many "#"), every clock time and every
// duration masked.
inline std::string maskedRunDetails(std::string text, const fs::path& root)
{
    const std::string folder = root.string();
    for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
        text.replace(at, folder.size(), std::string(folder.size(), '#'));
    text = std::regex_replace(text, std::regex("[0-9][0-9]:[0-9][0-9]:[0-9][0-9]"), "##:##:##");
    text = std::regex_replace(text, std::regex(" +[0-9.e+-]+ duration"), " # duration");
    return std::regex_replace(text, std::regex("[0-9]+ hours +[0-9]+ minutes +[0-9]+ seconds"), "# duration");
}

// The files of a study folder, by name, with what they hold (masked). The study's trace and the
// numerics log tell the time of every step and are left out.
using Files = std::map<std::string, std::string>;

inline Files studyFolderFiles(const fs::path& folder, const fs::path& root)
{
    Files files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name == "Zeb_Trace.txt" || name == "zeblog.txt" || name == "zeblog.out") continue;
        std::string bytes = maskedRunDetails(testsupport::readAll(entry.path()), root);
        // A table's and an index's header hold the day of their last change (bytes 1 to 3): runs on
        // either side of midnight write different days.
        const std::string extension = entry.path().extension().string();
        if ((extension == ".dbf" || extension == ".mdx") && bytes.size() > 3) bytes.replace(1, 3, "###");
        files[name] = std::move(bytes);
    }
    return files;
}

// Every file of the expected set written alike, and no other: a file that differs is named with
// the place where it first differs.
inline void expectSameFiles(const Files& expected, const Files& written, const std::string& how)
{
    for (const auto& [name, bytes] : expected) {
        const auto found = written.find(name);
        if (found == written.end()) {
            ADD_FAILURE() << name << " was not written " << how;
            continue;
        }
        if (found->second == bytes) continue;
        std::size_t at = 0;
        while (at < bytes.size() && at < found->second.size() && bytes[at] == found->second[at]) ++at;
        const std::size_t from = at < 24 ? 0 : at - 24;
        ADD_FAILURE() << name << " differs " << how << " from byte " << at << ": \"" << found->second.substr(from, 48)
                      << "\" where it should read \"" << bytes.substr(from, 48) << "\"";
    }
    for (const auto& [name, bytes] : written) EXPECT_TRUE(expected.count(name)) << name << " was written " << how << " alone";
}

// The study of that folder opened for the callable, which reads it or stores into it, quietly and
// with a recording host; opened and closed without a failure.
template <class F>
void withOpenStudy(const std::string& folder, F use)
{
    RecordingHost host;
    ScopedHost scoped(host);
    testing::internal::CaptureStdout();
    {
        Study study;
        setStudy(&study);
        EXPECT_EQ(study.openAt(folder, folder + ".sty"), 0);
        use(study);
        EXPECT_EQ(study.close(), 0);
        setStudy(nullptr);
    }
    testing::internal::GetCapturedStdout();
}

// The study of the path (its folder, and its study file beside it) copied to the other path, in
// place of the study that stood there.
inline void replaceStudy(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    fs::remove_all(to, ec);
    fs::remove(to.string() + ".sty", ec);
    fs::create_directories(to.parent_path());
    fs::copy(from, to, fs::copy_options::recursive);
    fs::copy_file(from.string() + ".sty", to.string() + ".sty");
}

// The name of the stage-damage function assigned at the key of the study of that folder.
inline std::string functionAssignedAt(const std::string& folder, const std::string& plan, const std::string& year,
                                      const std::string& stream, const std::string& reach,
                                      const std::string& category)
{
    std::string name;
    withOpenStudy(folder, [&](Study& study) {
        AggregateDamageFunction function;
        ASSERT_EQ(study.mp_theAggDamageAssignedManager->readAssignedByNames(function, plan, year, stream, reach,
                                                                             category),
                  0);
        name = trimmedTrailingBlanks(function.getName());
    });
    return name;
}

// Whether the expected annual damage of the plan, year and reach of the study of that folder
// reads current.
inline bool eadResultCurrent(const std::string& folder, const std::string& plan, const std::string& year,
                             const std::string& stream, const std::string& reach)
{
    bool current = false;
    withOpenStudy(folder, [&](Study& study) {
        EADResult result;
        current = study.mp_theEadResultsAssignedManager->getResultByNames(result, plan, year, stream, reach, "") == 0 &&
                  result.validate() == 0;
    });
    return current;
}

} // namespace console_test
