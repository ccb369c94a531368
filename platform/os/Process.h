#pragma once
// Starting programs without a command shell: the program file and an argument vector are handed
// to the system as they stand, so no character of an argument can change what runs.

#include <filesystem>
#include <string>
#include <vector>

namespace zebos {

struct ProcessResult {
    enum class Outcome {
        Exited,      // ran and ended; exitCode holds its status
        Signalled,   // ended by a signal; signal holds it
        NotFound,    // no executable file at the path
        NotStarted,  // the system refused to start it; error holds errno
    };
    Outcome outcome = Outcome::NotStarted;
    int exitCode = -1;
    int signal = 0;
    int error = 0;

    bool succeeded() const { return outcome == Outcome::Exited && exitCode == 0; }
    // What happened, in a few words ("exit status 3", "not found", ...).
    std::string describe() const;
};

// Runs the program with the arguments (argv[0] is the program path) and waits for it. The
// child inherits the environment and the standard streams.
ProcessResult runProgram(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments);

// The full path of the running program; empty with the error set when the system cannot tell.
std::filesystem::path currentProgramPath(std::error_code& error);

} // namespace zebos
