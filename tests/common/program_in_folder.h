#pragma once
// A program of the build (ZEB_PROGRAM_DIR) run as a user runs it: in a folder, which is its
// working folder, with its standard output caught in "<program>_output.txt" there. For tests and
// benchmarks that make and compute studies with the programs themselves.

#include "Process.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

// The program's exit status, -1 when it did not run to an end; output (when given) gets what it
// printed.
inline int runProgramInFolder(const std::filesystem::path& folder, const std::string& program,
                              const std::vector<std::string>& arguments, std::string* output = nullptr)
{
    const std::filesystem::path caught = folder / (program + "_output.txt");
    std::cout.flush();
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    const int file = ::open(caught.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (saved < 0 || file < 0) {
        if (saved >= 0) ::close(saved);
        if (file >= 0) ::close(file);
        return -1;
    }
    ::dup2(file, STDOUT_FILENO);
    ::close(file);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const zebos::ProcessResult result = zebos::runProgram(std::filesystem::path(ZEB_PROGRAM_DIR) / program, arguments);
    std::filesystem::current_path(previous);
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    if (output) {
        std::ifstream in(caught, std::ios::binary);
        *output = std::string((std::istreambuf_iterator<char>(in)), {});
    }
    return result.outcome == zebos::ProcessResult::Outcome::Exited ? result.exitCode : -1;
}

}  // namespace testsupport
