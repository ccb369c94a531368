#pragma once
// Small helpers of the console program tests: argument vectors as main receives them, and a
// fresh working folder for tests that compose or open studies.

#include <gtest/gtest.h>

#include "test_folders.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

namespace console_test {

// An argument vector with the program name first and a null entry last, as main gets it.
class Argv {
public:
    Argv(std::initializer_list<std::string> args) : m_args(args)
    {
        for (const std::string& a : m_args) m_pointers.push_back(a.c_str());
        m_pointers.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(m_args.size()); }
    const char* const* argv() const { return m_pointers.data(); }

private:
    std::vector<std::string> m_args;
    std::vector<const char*> m_pointers;
};

// Runs the test in a fresh temporary folder made the working folder, removed afterwards.
class InTempFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::makeTempFolder("zeb_console");
        ASSERT_FALSE(m_dir.empty());
        m_dir = std::filesystem::canonical(m_dir);
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir);
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_previous);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    std::filesystem::path m_dir;
    std::filesystem::path m_previous;
};

// The exit status of a program started to see a folder on a read-only file system, when the
// system does not let the test make one.
inline constexpr int kNoReadOnlyMount = 125;

// In a child about to run a program: the folder becomes a read-only file system for it alone
// (a read-only bind mount of itself in a mount namespace of its own); false when the system
// does not allow it (no right to make mount namespaces).
inline bool mountReadOnly(const std::filesystem::path& folder)
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// A program of the build started with its standard output in a file, its standard input from
// the descriptor when one is given, as the user "nobody" when asked, and seeing the folder
// readOnly (when one is given) on a read-only file system (exit status kNoReadOnlyMount when the
// system does not allow that); its process id, -1 when it could not be started.
inline pid_t startProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& output, int input = -1, bool asNobody = false,
                          const std::filesystem::path& readOnly = {})
{
    const std::string path = (std::filesystem::path(ZEB_PROGRAM_DIR) / program).string();
    std::vector<std::string> all = {path};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) return -1;
    std::cout.flush();
    const pid_t pid = ::fork();
    if (pid == 0) {
        constexpr uid_t kNobody = 65534;
        if (!readOnly.empty() && !mountReadOnly(readOnly)) ::_exit(kNoReadOnlyMount);
        if (asNobody && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(126);
        ::dup2(out, STDOUT_FILENO);
        if (input >= 0) ::dup2(input, STDIN_FILENO);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out);
    return pid;
}

// The exit status of a started program, or -1 when it did not exit.
inline int waitForProgram(pid_t pid)
{
    int status = 0;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// What waitForProgram answers for a program still running when its time was up: it is killed, so
// that a program that waits for ever fails its test rather than holding the suite.
inline constexpr int kRanPastItsTime = -2;

// The exit status of a started program that is to end within the time given, -1 when it did not
// exit, kRanPastItsTime when it was still running then (it is killed and waited for).
inline int waitForProgram(pid_t pid, std::chrono::milliseconds limit)
{
    if (pid <= 0) return -1;
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (ended < 0) return -1;
        if (std::chrono::steady_clock::now() >= end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return kRanPastItsTime;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace console_test
