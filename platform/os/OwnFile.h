#pragma once
// The program's own text files (logs, traces, warnings, numerics files, exports) are written
// only where the name holds nothing or a regular file of this user: a symbolic link at the name
// is not followed to a file, and neither a link nor another user's file is opened, emptied or
// removed. Such a name is left as found and refused with kNotOwnFile in place of a system error
// number; fileErrorText tells it with the system's own reasons. A link to a device (a user who
// sends a large numerics file to the null device) writes no file and is followed.

#include <cstdio>
#include <filesystem>
#include <string>

namespace zebos {

// The error number of a refused open or removal when what stands at the name is not the
// program's own (a link, or a file of another user). The system gives no such number: it is
// negative, and only fileErrorText reads it.
inline constexpr int kNotOwnFile = -4096;

enum class WriteMode {
    Replace,  // from the start: what the file held is cut
    Append,   // every write goes to the end
};

// Opens the file for writing, made when missing, without following a link at its name: the
// descriptor (close-on-exec), or -1 with errno set, kNotOwnFile when a link or another user's
// regular file stands there (a link to a device is opened through). Such a file is checked
// before it is cut, so nothing is emptied that is not the program's own.
int openOwnFile(const std::filesystem::path& path, WriteMode mode);

// The same as a C stream ("a" or "w"): nullptr with errno set when it cannot be opened.
std::FILE* openOwnFileStream(const std::filesystem::path& path, WriteMode mode);

// Whether what stands at the name is not the program's own to write: a link, or a regular file
// of another user (a missing name is the program's to make).
bool standsInTheWay(const std::filesystem::path& path);

// Removes the file when it is a regular file of this user; anything else at the name (a link,
// another user's file) is left as found. A missing file is no failure. 0, or an error number
// (kNotOwnFile for a name left as found).
int removeOwnFile(const std::filesystem::path& path);

// The system's reason for an error number ("No space left on device"), or for kNotOwnFile the
// words that say what stands at the name and what to do.
std::string fileErrorText(int error);

}  // namespace zebos
