/*
 * Answers the running program's folder from the system, unless a process-wide override is set; the
 * override is looked at on each call, so a change takes effect at once.
 */
#include "ProgramFolder.h"

#include "Process.h"

#include <cstdio>

namespace {

std::string& programFolderOverride()
{
    // Built at first use, so a call during static initialization already finds it constructed.
    static std::string folder;
    return folder;
}

} // namespace

std::string getProgramFolder()
{
    if (!programFolderOverride().empty())
        return programFolderOverride();
    std::error_code error;
    const std::filesystem::path program = zebos::currentProgramPath(error);
    if (error || program.empty()) {
        std::fprintf(stderr, "Failure: %d\n", error.value());
        return {};
    }
    return program.parent_path().generic_string();
}

void setProgramFolder(const std::string& folder) { programFolderOverride() = folder; }
