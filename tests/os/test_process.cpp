// Starting programs with an argument vector: no character of an argument changes what runs.

#include "Process.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Started through a link named "echo-args", this test program records its arguments (each
// ended by a NUL) in the file named by ZEB_ECHO_OUT and ends with the status in ZEB_ECHO_EXIT;
// "kill-self" ends by its own signal.
std::vector<std::string> ownArguments()
{
    std::vector<std::string> arguments;
    // This runs before main has received its arguments, so they are read from the kernel's record.
    // An empty argument in the middle is two NULs in a row and becomes an empty word.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string word;
    while (std::getline(in, word, '\0'))
        arguments.push_back(word);
    return arguments;
}

// The initializer runs before main, so a child started through one of the links ends here and runs
// no tests. Under its own name the test program gets false and goes on.
const bool standInChecked = [] {
    const std::vector<std::string> arguments = ownArguments();
    if (arguments.empty())
        return false;
    // The name has to come from argument 0: /proc/self/exe would give the target of the link, the
    // same for both links.
    const std::string name = fs::path(arguments[0]).filename().string();
    if (name == "kill-self")
        std::raise(SIGTERM);
    if (name != "echo-args")
        return false;
    if (const char* out = std::getenv("ZEB_ECHO_OUT")) {
        if (std::FILE* file = std::fopen(out, "wb")) {
            for (std::size_t i = 1; i < arguments.size(); ++i) {
                std::fwrite(arguments[i].data(), 1, arguments[i].size(), file);
                // An argument cannot contain a NUL, so one with a line break in it stays a single
                // word.
                std::fputc('\0', file);
            }
            std::fclose(file);
        }
    }
    const char* status = std::getenv("ZEB_ECHO_EXIT");
    // Leaves without static destructors or a promised stdio flush, which is why the record is
    // closed above.
    std::_Exit(status ? std::atoi(status) : 0);
}();

class ProcessStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = testsupport::makeTempFolder("zeb_process");
        ASSERT_FALSE(folder.empty());
        // Both links lead to this same executable, so the child is the test program again and
        // argument 0 decides what it does.
        const fs::path self = fs::read_symlink("/proc/self/exe");
        fs::create_symlink(self, folder / "echo-args");
        fs::create_symlink(self, folder / "kill-self");
        record = folder / "arguments.bin";
        setenv("ZEB_ECHO_OUT", record.c_str(), 1);
        setenv("ZEB_ECHO_EXIT", "0", 1);
        previous = fs::current_path();
        fs::current_path(folder); // a shell would leave its traces here
    }
    void TearDown() override
    {
        // The working folder is left before it is deleted; otherwise the next SetUp would ask for
        // a current path that no longer exists.
        fs::current_path(previous);
        unsetenv("ZEB_ECHO_OUT");
        unsetenv("ZEB_ECHO_EXIT");
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // A missing record also gives an empty list, so this alone does not show that the child ran.
    std::vector<std::string> recorded() const
    {
        std::vector<std::string> words;
        std::ifstream in(record, std::ios::binary);
        std::string word;
        while (std::getline(in, word, '\0'))
            words.push_back(word);
        return words;
    }

    fs::path folder, record, previous;
};

TEST_F(ProcessStart, EveryArgumentArrivesAsGiven)
{
    const std::vector<std::vector<std::string>> cases = {
        {"Levee Study"},
        {"quote\"inside"},
        {"$(touch pwned1)"},
        {"`touch pwned2`"},
        {"back\\slash", "two words", "'single'"},
        {"a; touch pwned3", "| touch pwned4", "> pwned5"},
        {"*", "~", "$HOME"},
        {"", "after an empty one"},
        {"line\nbreak"},
        {},
    };
    for (const auto& arguments : cases) {
        // Without this, a child that wrote nothing could be judged by the record of the case
        // before.
        fs::remove(record);
        const zebos::ProcessResult result = zebos::runProgram(folder / "echo-args", arguments);
        EXPECT_TRUE(result.succeeded()) << result.describe();
        EXPECT_EQ(recorded(), arguments);
    }
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find("pwned"), std::string::npos);
}

TEST_F(ProcessStart, ExitStatusAndSignalAreRead)
{
    // Replaces the "0" from SetUp; the child reads it from the environment it inherits.
    setenv("ZEB_ECHO_EXIT", "7", 1);
    zebos::ProcessResult result = zebos::runProgram(folder / "echo-args", {"x"});
    EXPECT_EQ(result.outcome, zebos::ProcessResult::Outcome::Exited);
    EXPECT_EQ(result.exitCode, 7);
    EXPECT_FALSE(result.succeeded());
    EXPECT_EQ(result.describe(), "exit status 7");

    result = zebos::runProgram(folder / "kill-self", {});
    EXPECT_EQ(result.outcome, zebos::ProcessResult::Outcome::Signalled);
    EXPECT_EQ(result.signal, SIGTERM);
    EXPECT_FALSE(result.succeeded());
}

TEST_F(ProcessStart, MissingOrNonExecutableProgramIsNotStarted)
{
    std::ofstream(folder / "plain.txt") << "#!/bin/sh\ntouch pwned\n";
    // An absent file, a file without execute permission, a folder and an empty path. Had the
    // script run, it would have left "pwned" in the working folder.
    const std::vector<fs::path> programs = {folder / "no-such-program", folder / "plain.txt", folder, ""};
    for (const fs::path& program : programs) {
        const zebos::ProcessResult result = zebos::runProgram(program, {"x"});
        EXPECT_EQ(result.outcome, zebos::ProcessResult::Outcome::NotFound) << program;
        EXPECT_EQ(result.describe(), "not found");
    }
    EXPECT_FALSE(fs::exists(folder / "pwned"));
}

TEST(ProgramPath, IsTheRunningExecutable)
{
    std::error_code error;
    const fs::path self = zebos::currentProgramPath(error);
    EXPECT_FALSE(error);
    EXPECT_TRUE(fs::is_regular_file(self));
    // Ties the test to the name of the built executable; renaming that makes it fail.
    EXPECT_EQ(self.filename(), "os_tests");
}

} // namespace
