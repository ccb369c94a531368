#pragma once
// The study files a program found damaged while it ran: a table that did not open, a memo that
// lies outside its memo file. The model notes each one where it meets it (the code it returns
// only says a file failed); a program tells them by name when its work ends, and a run that met
// one never ends as a success.

#include <string>
#include <vector>

// The file of a table path as the model keeps it (without extension): PATH.dbf.
std::string tableFilePath(const std::string& tablePath);

// Keeps the message once (a second note of the same text is dropped).
void noteDamagedFile(const std::string& message);
// "The table PATH could not be opened.", the file named by its path.
void noteTableNotOpened(const std::string& tablePath);
// The production index of the table (its ".mdx" beside it) is not the one its definition gives:
// it lacks the named tag or holds it otherwise, or (no tag named) it is another table's index.
void noteIndexDamaged(const std::string& tablePath, const std::string& tagName);
// The memo file of the table (its ".dbt" beside it) holds no readable memo for the field of the
// record: its block, or its length, lies outside the memo file.
void noteMemoNotReadable(const std::string& tablePath, const std::string& fieldName, long recordNo);

// The messages in the order they were noted.
const std::vector<std::string>& damagedFileMessages();
void clearDamagedFiles();
