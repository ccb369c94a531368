#pragma once
// A change of the process's working folder that lasts for one scope: the folder the scope began
// in is the working folder again on every path out of it, an early return or an exception too.

#include <filesystem>
#include <system_error>

namespace zebos {

class WorkingFolderChange {
public:
    // Remembers the working folder (its error kept when it cannot be read: nothing to give back).
    WorkingFolderChange();
    ~WorkingFolderChange();
    WorkingFolderChange(const WorkingFolderChange&) = delete;
    WorkingFolderChange& operator=(const WorkingFolderChange&) = delete;

    // Makes the folder the working folder; the error of the change, none on success.
    std::error_code enter(const std::filesystem::path& folder);
    // The remembered folder is the working folder again (the destructor does the same);
    // the error of the change back, none when nothing was changed.
    std::error_code restore();

private:
    std::filesystem::path m_previous;
    bool m_changed = false;
};

} // namespace zebos
