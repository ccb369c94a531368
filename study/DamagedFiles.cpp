/*
 * Turns failures met while opening, reading or writing dBASE tables and their index and memo files
 * into sentences for the user, and gathers them in one list shared by the whole process. The note
 * functions build the wording and hand it to noteDamagedFile, which drops repeats. writeChecked
 * runs a write and picks the note from its return code and errno. Readers get the whole list from
 * damagedFileMessages, or through a DamagedFileNotesSince just what was added after their last
 * take.
 */
#include "DamagedFiles.h"

#include "FileOps.h"
#include "OwnFile.h"
#include "xbase.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::vector<std::string>& messages()
{
    // Built on first use, so a note made during the start-up of another static object still finds
    // the list.
    static std::vector<std::string> kept;
    return kept;
}

// Strips trailing blanks only, so that a field name padded to a fixed width reads well inside a
// sentence.
std::string trimmedName(std::string name)
{
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

} // namespace

// A path without an extension gets ".dbf": "data/STRUCT" becomes "data/STRUCT.dbf", while
// "data/STRUCT.DBF" stays as given.
std::string tableFilePath(const std::string& tablePath)
{
    return std::filesystem::path(tablePath).has_extension() ? tablePath : tablePath + ".dbf";
}

void noteDamagedFile(const std::string& message)
{
    std::vector<std::string>& kept = messages();
    // Compares the full text, so the same fault met record after record is told once, at the place
    // of its first occurrence.
    if (std::find(kept.begin(), kept.end(), message) == kept.end()) kept.push_back(message);
}

void noteTableNotOpened(const std::string& tablePath)
{
    // A table the program may not write (no permission, a read-only file system) is not
    // damaged: said as what it is, with the system's reason, naming the file.
    const std::string table = tableFilePath(tablePath);
    // The first file that exists but can't be both read and written decides the message; the
    // general one below is left for when none does.
    for (const char* extension : {".dbf", ".dbt", ".mdx"}) {
        const fs::path file = zebos::existingNoCase(fs::path(table).replace_extension(extension));
        // The order matters: errno belongs to the second access call, which has just failed.
        // ENOENT there means that the file went away between the two calls, which is no matter of
        // permission.
        if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), R_OK | W_OK) != 0 && errno != ENOENT &&
            errno != 0) {
            std::string reason = systemReason(errno);
            // The reason stands in mid-sentence, hence the small first letter. The cast keeps a
            // negative char out of tolower, where it would be undefined.
            if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
            noteDamagedFile("The table " + table + " could not be opened: " + reason + " for " + file.string() + ".");
            return;
        }
    }
    noteDamagedFile("The table " + tableFilePath(tablePath) + " could not be opened: it, or its memo or index file, is missing "
                    "or damaged.");
}

void noteIndexDamaged(const std::string& tablePath, const std::string& tagName)
{
    // An empty tag name selects the other wording, that the whole index belongs to another table.
    const std::string indexFile = std::filesystem::path(tableFilePath(tablePath)).replace_extension(".mdx").string();
    noteDamagedFile("The index file " + indexFile + " is damaged: " +
                    (tagName.empty() ? "it is the index of another table."
                                     : "its tag " + tagName + " is missing or is not the one the table defines."));
}

void noteMemoNotReadable(const std::string& tablePath, const std::string& fieldName, long recordNo)
{
    // No tableFilePath needed here: replace_extension adds ".dbt" to a bare path and replaces an
    // existing extension alike.
    const std::string memoFile = std::filesystem::path(tablePath).replace_extension(".dbt").string();
    noteDamagedFile("The memo file " + memoFile + " is damaged: the memo of field " + trimmedName(fieldName) +
                    " of record " + std::to_string(recordNo) + " lies outside it.");
}

void noteMemoOverlap(const std::string& tablePath, const std::string& fieldName, long recordNo,
                     const std::string& otherFieldName, long otherRecordNo)
{
    const std::string memoFile = std::filesystem::path(tablePath).replace_extension(".dbt").string();
    // Names both memos by field and record, since the overlap alone doesn't tell which of the two
    // is wrong.
    noteDamagedFile("The memo file " + memoFile + " is damaged: the memo of field " + trimmedName(fieldName) +
                    " of record " + std::to_string(recordNo) + " runs over the memo of field " +
                    trimmedName(otherFieldName) + " of record " + std::to_string(otherRecordNo) + ".");
}

void noteGridRowsDisagree(const std::string& tablePath, long recordNo, const std::string& countFieldName,
                          long counted, const std::string& gridFieldName, int held, int totalRows, bool mayBeEmpty)
{
    const std::string table = "The table " + tableFilePath(tablePath) + " is damaged: record " + std::to_string(recordNo);
    const std::string grid = "the memo grid of its field " + trimmedName(gridFieldName);
    // Without total rows the count field and the grid must agree directly, so the message just
    // sets the two numbers side by side.
    if (totalRows == 0) {
        noteDamagedFile(table + " counts " + std::to_string(counted) + " rows in its field " +
                        trimmedName(countFieldName) + ", but " + grid + " holds " + std::to_string(held) + ".");
        return;
    }
    // The expected size is the count plus the total rows: a count of 4 with totalRows 1 gives "5
    // rows (the last the total)", followed by " or none" if mayBeEmpty. A count below 1 expects no
    // rows at all, not even a total.
    const std::string rows = counted >= 1 ? std::to_string(counted + totalRows) + " rows (the last the total)" +
                                                (mayBeEmpty ? " or none" : "")
                                          : std::string("no rows");
    noteDamagedFile(table + " counts " + std::to_string(counted) + " in its field " + trimmedName(countFieldName) +
                    ", for which " + grid + " holds " + rows + ", but it holds " + std::to_string(held) + ".");
}

std::string systemReason(int systemError)
{
    // Zero means that no system error was recorded, so there is no system text to quote.
    return systemError != 0 ? zebos::fileErrorText(systemError) : "the write failed";
}

std::string fileNotWrittenText(const std::string& path, int systemError)
{
    return "The file " + path + " could not be written: " + systemReason(systemError) + ".";
}

void noteFileNotWritten(const std::string& path, int systemError) { noteDamagedFile(fileNotWrittenText(path, systemError)); }

void noteTableNotWritten(const std::string& tablePath, int systemError)
{
    // The table stands for its memo and index files too: the engine writes all three.
    noteDamagedFile("The table " + tableFilePath(tablePath) + " could not be written: " + systemReason(systemError) +
                    ".");
}

namespace {

// The file the engine writes a whole new copy of the file into before it takes the file's place.
fs::path replacementOf(const fs::path& file) { return fs::path(file.string() + ".tmp"); }

// The engine removes a replacement it made and could not use: one there after a failure is not
// its own, and stands in the way of every later write of the file.
bool standsThere(const fs::path& file)
{
    // symlink_status doesn't follow links, so a link whose target is gone still counts as standing
    // there. A failed query sets ec and counts as nothing there.
    std::error_code ec;
    return fs::symlink_status(file, ec).type() != fs::file_type::not_found && !ec;
}

} // namespace

void noteIndexNotWritten(const std::string& tablePath, int systemError)
{
    // The index name is derived from the table as found on disk, then looked up itself, so the
    // message shows the names the user will see in the folder.
    const fs::path table = zebos::existingNoCase(fs::path(tableFilePath(tablePath)));
    const fs::path index = zebos::existingNoCase(fs::path(table).replace_extension(".mdx"));
    // The engine builds a table's tags from its records whenever it opens it; the index file
    // left behind is one it does not trust.
    std::string message = "The index file " + index.string() + " could not be written: " + systemReason(systemError) +
                          ". The records of the table " + table.string() +
                          " are stored; its index is rebuilt from them when the table is next opened.";
    // The suffix is appended to the full name, as in "STRUCT.mdx.tmp". This advice is added only
    // if such a file is there now.
    if (const fs::path replacement = replacementOf(index); standsThere(replacement))
        message += " The file " + replacement.string() +
                   ", where the index file's new copy is made, is not this program's: remove it (or move it "
                   "elsewhere).";
    noteDamagedFile(message);
}

void noteReplacementNotMade(const std::string& tablePath, int systemError)
{
    const fs::path table = zebos::existingNoCase(fs::path(tableFilePath(tablePath)));
    const fs::path replacement = replacementOf(table);
    const std::string what = "The table " + table.string() + " could not be written: the file " +
                             replacement.string() +
                             ", into which its new records are written before they take its place, could not be "
                             "made: " +
                             systemReason(systemError) + ". ";
    // Two remedies: a file already occupying the replacement's name has to go; otherwise the
    // folder itself is what refused the new file.
    const std::string todo =
        standsThere(replacement)
            ? "That file is not this program's: remove it (or move it elsewhere), then try again."
            : "Let the program write in the folder " + table.parent_path().string() + ", then try again.";
    noteDamagedFile(what + todo + " The table keeps what it held.");
}

// Unlike noteTableNotWritten, this tells that undoing the write failed too, so the table's
// contents are in doubt.
void noteTableMayBeDamaged(const std::string& tablePath, int systemError)
{
    noteDamagedFile("The table " + tableFilePath(tablePath) + " could not be written: " + systemReason(systemError) +
                    "; what the failed write had changed could not be put back, and the table may be damaged.");
}

// Runs the write once and returns its code unchanged, so the caller still has to act on it. Codes
// other than the five tested here pass without a note.
int writeChecked(const std::string& tablePath, const std::function<int()>& write)
{
    // Cleared first: the number read afterwards is the one of this call's failure.
    errno = 0;
    const int rc = write();
    // Copied at once, because building the messages can itself change errno. If it is still 0, the
    // note says just "the write failed".
    const int systemError = errno;
    if (rc == e4write || rc == e4create) noteTableNotWritten(tablePath, systemError);
    if (rc == e4replacement) noteReplacementNotMade(tablePath, systemError);
    if (rc == e4indexWrite) noteIndexNotWritten(tablePath, systemError);
    if (rc == e4restore) noteTableMayBeDamaged(tablePath, systemError);
    return rc;
}

// Refers to the live list, not a copy: later notes appear in it and clearDamagedFiles empties it.
const std::vector<std::string>& damagedFileMessages() { return messages(); }

void clearDamagedFiles() { messages().clear(); }

// Works by position: with m_told at 2 and five messages kept, it returns those at 2, 3 and 4 and
// leaves m_told at 5. A second call then returns nothing until a new text is noted; a repeated one
// isn't added to the list and so isn't told again.
std::vector<std::string> DamagedFileNotesSince::take()
{
    const std::vector<std::string>& all = messages();
    std::vector<std::string> taken;
    for (; m_told < all.size(); ++m_told) taken.push_back(all[m_told]);
    return taken;
}
