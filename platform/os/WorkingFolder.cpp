#include "WorkingFolder.h"

namespace zebos {

namespace fs = std::filesystem;

WorkingFolderChange::WorkingFolderChange()
{
    std::error_code error;
    m_previous = fs::current_path(error);
}

WorkingFolderChange::~WorkingFolderChange()
{
    // A folder that cannot be entered again leaves the working folder where it is; the caller
    // that needs to know calls restore() itself.
    static_cast<void>(restore());
}

std::error_code WorkingFolderChange::enter(const fs::path& folder)
{
    std::error_code error;
    fs::current_path(folder, error);
    if (!error) m_changed = true;
    return error;
}

std::error_code WorkingFolderChange::restore()
{
    std::error_code error;
    if (!m_changed || m_previous.empty()) return error;
    fs::current_path(m_previous, error);
    if (!error) m_changed = false;
    return error;
}

} // namespace zebos
