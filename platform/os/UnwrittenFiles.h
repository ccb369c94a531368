#pragma once
// The files this process could not write in full: a write, flush or close the system refused (a
// full disk, a file-size limit), or a file that could not be made. The code that writes a file
// notes its failure here, with the system's error number, from any thread; a program names each
// file with its reason when its work ends and does not end as a success, and a computation that
// met one while it ran fails.

#include <filesystem>
#include <string>
#include <vector>

namespace zebos {

struct UnwrittenFile {
    std::filesystem::path path;
    int error = 0;  // the system's error number (EIO when it gave none)
};

// Keeps the file (by its full path) once with the first error number noted for it; every call
// counts as a note.
void noteUnwrittenFile(const std::filesystem::path& path, int error);

// The files noted, in the order they were first noted.
std::vector<UnwrittenFile> unwrittenFiles();

// The notes made since the process began (a file noted again counts again, and clearing does not
// take the count back): a step met a failure when the count grew while it ran.
long unwrittenFileNotes();

// The files of the notes made after the count was `notes`, each once, in the order noted, with
// the error number of its first note among them.
std::vector<UnwrittenFile> unwrittenFilesNotedSince(long notes);

// Forgets the files (not the count).
void clearUnwrittenFiles();

// The files with the system's reasons: "the file PATH (File too large)", "the files A (...) and
// B (...)"; empty for none.
std::string unwrittenFilesText(const std::vector<UnwrittenFile>& files);

}  // namespace zebos
