#pragma once
// The program's own text files (logs, traces, warnings, numerics files, exports) are written
// only where the name holds nothing or a plain file of this user: a symbolic link at the name
// is not followed to a file, and neither a link, another user's file nor anything that is not a
// plain file (a folder, a FIFO, a socket, a device) is opened for writing, emptied or removed.
// Such a name is left as found and refused with kNotOwnFile in place of a system error number;
// fileErrorText tells it with the system's own reasons. Nothing is ever waited for at an open:
// a FIFO without a reader refuses the name rather than holding the program. The null and the
// full device, named directly or through a link (a user who sends a large numerics file to the
// null device), write no file and are written.
//
// A plain file of ours that has other names too (a hard link) is never written through: the
// name is given a file of its own, and the other names keep theirs as they were.

#include <cstdio>
#include <filesystem>
#include <string>

namespace zebos {

// The error number of a refused open or removal when what stands at the name is not the
// program's own (a link, a file of another user, something that is not a plain file). The
// system gives no such number: it is negative, and only fileErrorText reads it.
inline constexpr int kNotOwnFile = -4096;

enum class WriteMode {
    Replace,  // from the start: what the file held is cut
    Append,   // every write goes to the end
};

// Opens the file for writing, made when missing, without following a link at its name and
// without waiting: the descriptor (close-on-exec, blocking writes), or -1 with errno set,
// kNotOwnFile when a link, another user's file or anything that is not a plain file stands there
// (a link to, or the name of, the null or the full device is opened). Such a file is checked
// before it is cut, so nothing is emptied that is not the program's own. A plain file of ours
// with other names too is replaced at this name by a new file, which, appended to, first takes
// what the file held (the earlier lines of a log).
int openOwnFile(const std::filesystem::path& path, WriteMode mode);

// The same as a C stream ("a" or "w"): nullptr with errno set when it cannot be opened.
std::FILE* openOwnFileStream(const std::filesystem::path& path, WriteMode mode);

// Removes the file when it is a plain file of this user (its other names keep it); anything else
// at the name (a link, another user's file, a folder, a FIFO, a device) is left as found. A
// missing file is no failure. 0, or an error number (kNotOwnFile for a name left as found).
int removeOwnFile(const std::filesystem::path& path);

// The system's reason for an error number ("No space left on device"), or for kNotOwnFile the
// words that say what stands at the name and what to do.
std::string fileErrorText(int error);

}  // namespace zebos
