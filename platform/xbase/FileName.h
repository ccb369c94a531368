// Table file names: extensions, and finding an existing file without regard to case.
#pragma once

#include <string>

namespace xb {

// The path of an existing file whose name matches the given one without regard to case
// (the exact spelling first); empty when there is none.
std::string findFileNoCase(const std::string& path);
// The path with its extension replaced (or added) by ext, e.g. ".dbt".
std::string withExtension(const std::string& path, const std::string& ext);
// The file name without folder and extension.
std::string baseName(const std::string& path);
// True when the path names an extension (".dbf" in any case, or any other).
bool hasExtension(const std::string& path);

}  // namespace xb
