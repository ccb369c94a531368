#pragma once
// The study files a program found damaged while it ran, or could not write: a table that did not
// open, a memo that lies outside its memo file, a write the file system refused (a full disk).
// The model notes each one where it meets it (the code it returns only says a file failed); a
// program tells them by name when its work ends, and a run that met one never ends as a
// success.

#include <functional>
#include <string>
#include <vector>

// The file of a table path as the model keeps it (without extension): PATH.dbf.
std::string tableFilePath(const std::string& tablePath);

// Keeps the message once (a second note of the same text is dropped).
void noteDamagedFile(const std::string& message);
// "The table PATH could not be opened: ...": missing or damaged, or the system's reason (permission
// denied, a read-only file system) with the file it refused.
void noteTableNotOpened(const std::string& tablePath);
// The production index of the table (its ".mdx" beside it) is not the one its definition gives:
// it lacks the named tag or holds it otherwise, or (no tag named) it is another table's index.
void noteIndexDamaged(const std::string& tablePath, const std::string& tagName);
// The memo file of the table (its ".dbt" beside it) holds no readable memo for the field of the
// record: its block, or its length, lies outside the memo file.
void noteMemoNotReadable(const std::string& tablePath, const std::string& fieldName, long recordNo);
// The memo of the field of the record runs, by its length, over the memo of the other field and
// record (or both lead to one memo): a rewrite of either would take the other's blocks.
void noteMemoOverlap(const std::string& tablePath, const std::string& fieldName, long recordNo,
                     const std::string& otherFieldName, long otherRecordNo);
// The record's count field counts rows its memo grid field does not hold. A grid with a total
// row (totalRows 1) holds one row more than a count of 1 or more; one that may be empty holds
// those rows or none.
void noteGridRowsDisagree(const std::string& tablePath, long recordNo, const std::string& countFieldName,
                          long counted, const std::string& gridFieldName, int held, int totalRows = 0,
                          bool mayBeEmpty = false);

// The system's reason for the error number ("No space left on device"); a generic reason for 0.
std::string systemReason(int systemError);

// "The file PATH could not be written: REASON." with the system's reason for the error number
// (a generic reason for 0).
std::string fileNotWrittenText(const std::string& path, int systemError);
// The same text, noted.
void noteFileNotWritten(const std::string& path, int systemError);
// "The table PATH.dbf could not be written: REASON." (the table, its memo or its index file).
void noteTableNotWritten(const std::string& tablePath, int systemError);

// "The index file PATH.mdx could not be written: REASON. ..." when the table's records and header
// were: the message says they are stored and that the index is rebuilt from them at the next open,
// and names a "PATH.mdx.tmp" that stands where the index's new copy is made.
void noteIndexNotWritten(const std::string& tablePath, int systemError);

// "The table PATH.dbf could not be written: the file PATH.dbf.tmp, into which ... could not be
// made: REASON. ..." with what to do: remove what stands there under that name, or let the program
// write in the folder; the table keeps what it held.
void noteReplacementNotMade(const std::string& tablePath, int systemError);

// "The table PATH.dbf could not be written: REASON; what the failed write had changed could not be
// put back, and the table may be damaged."
void noteTableMayBeDamaged(const std::string& tablePath, int systemError);

// Runs an engine call that writes the table and returns its code; a failure of the file system
// (a full disk, a file that cannot be made) is noted by the table's name with the system's
// reason (by the index file's when only it failed, by the replacement file's when that could not
// be made), and so is a failed write the engine could not undo. A key a unique tag refused is no
// such failure.
int writeChecked(const std::string& tablePath, const std::function<int()>& write);

// The messages in the order they were noted.
const std::vector<std::string>& damagedFileMessages();
void clearDamagedFiles();

// The messages noted since a point, each handed on once: a run that tells a note where it first
// shows (the cause of the failure it follows) starts it, then takes what came since at each
// failure it tells.
class DamagedFileNotesSince {
public:
    // From the messages noted so far on.
    void start() { m_told = damagedFileMessages().size(); }
    // The messages noted since the start or the last take, in order.
    std::vector<std::string> take();

private:
    std::size_t m_told = 0;
};
