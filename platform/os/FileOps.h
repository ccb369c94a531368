#pragma once
// File and folder operations without a command shell. Each reports its failure; none throws.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace zebos {

// Removes one file. A file that is not there is not a failure (nothing to erase).
std::error_code eraseFile(const std::filesystem::path& file);

// Removes the regular files of a folder whose names match a pattern with '*' and '?' (matched
// without regard to case), as "erase vdebug*.log" did. The count of files removed goes to
// removed; the first failure is returned, the other files are still tried.
std::error_code eraseMatching(const std::filesystem::path& folder, std::string_view pattern,
                              int* removed = nullptr);

// Moves a file, replacing the target when it exists ("move /y"). Falls back to copy and remove
// across file systems.
std::error_code moveReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// The names of the entries of a folder, sorted; the error is set when it cannot be read.
std::vector<std::string> listFolder(const std::filesystem::path& folder, std::error_code& error);

// The entry of the folder whose name equals the given one without regard to case (an exact
// match first); empty when none.
std::filesystem::path findNoCase(const std::filesystem::path& folder, std::string_view name);

// The file as it is spelled in its folder when a file of that name (case ignored) is there;
// else the path as given.
std::filesystem::path existingNoCase(const std::filesystem::path& file);

// True when the name matches the pattern ('*' any run, '?' one character), ignoring case.
bool matchesPattern(std::string_view name, std::string_view pattern);

} // namespace zebos
