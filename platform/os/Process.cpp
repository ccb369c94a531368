/*
 * Runs a program as a child process and turns the way it ended into a ProcessResult, and also
 * finds the path of the running executable. runProgram checks the file, builds the argument
 * vector, spawns the child and blocks until it ends. Each result sets the outcome first, which
 * tells describe which of the other fields to read.
 */
#include "Process.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zebos {

std::string ProcessResult::describe() const
{
    switch (outcome) {
    case Outcome::Exited:
        return "exit status " + std::to_string(exitCode);
    case Outcome::Signalled:
        return "ended by signal " + std::to_string(signal);
    case Outcome::NotFound:
        return "not found";
    case Outcome::NotStarted:
        return std::string("not started (") + std::strerror(error) + ")";
    }
    return "unknown outcome";
}

ProcessResult runProgram(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments)
{
    ProcessResult result;
    std::error_code ec;
    // A folder can pass the X_OK test too, hence the check for a regular file first.
    if (program.empty() || !std::filesystem::is_regular_file(program, ec) ||
        ::access(program.c_str(), X_OK) != 0) {
        result.outcome = ProcessResult::Outcome::NotFound;
        return result;
    }

    // The argument vector goes to the system as it stands: no shell reads it.
    std::vector<std::string> words;
    words.reserve(arguments.size() + 1);
    words.push_back(program.string());
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    // These pointers lead into the strings of words, so words must be complete before this loop
    // and stay unchanged until the spawn.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // What this program has written so far comes before what the child writes.
    std::fflush(nullptr);

    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawn returns its error number, so rc is kept rather than errno.
    if (rc != 0) {
        result.outcome = ProcessResult::Outcome::NotStarted;
        result.error = rc;
        return result;
    }

    int status = 0;
    pid_t waited = -1;
    // A signal handler in this process can interrupt the wait; without the retry the child's
    // status would be lost.
    do {
        waited = ::waitpid(pid, &status, 0);
    } while (waited == -1 && errno == EINTR);
    if (waited == -1) {
        result.outcome = ProcessResult::Outcome::NotStarted;
        result.error = errno;
        return result;
    }
    if (WIFEXITED(status)) {
        result.outcome = ProcessResult::Outcome::Exited;
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        // exitCode keeps its -1 here.
        result.outcome = ProcessResult::Outcome::Signalled;
        result.signal = WTERMSIG(status);
    } else {
        result.outcome = ProcessResult::Outcome::NotStarted;
    }
    return result;
}

std::filesystem::path currentProgramPath(std::error_code& error)
{
    error.clear();
    // On Linux this link leads to the running executable, whatever argv[0] or the working folder
    // is.
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return path;
}

} // namespace zebos
