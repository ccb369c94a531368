#include "DamagedFiles.h"

#include <algorithm>
#include <filesystem>

namespace {

std::vector<std::string>& messages()
{
    static std::vector<std::string> kept;
    return kept;
}

std::string trimmedName(std::string name)
{
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

} // namespace

std::string tableFilePath(const std::string& tablePath)
{
    return std::filesystem::path(tablePath).has_extension() ? tablePath : tablePath + ".dbf";
}

void noteDamagedFile(const std::string& message)
{
    std::vector<std::string>& kept = messages();
    if (std::find(kept.begin(), kept.end(), message) == kept.end()) kept.push_back(message);
}

void noteTableNotOpened(const std::string& tablePath)
{
    noteDamagedFile("The table " + tableFilePath(tablePath) + " could not be opened: it, or its memo or index file, is missing "
                    "or damaged.");
}

void noteIndexDamaged(const std::string& tablePath, const std::string& tagName)
{
    const std::string indexFile = std::filesystem::path(tableFilePath(tablePath)).replace_extension(".mdx").string();
    noteDamagedFile("The index file " + indexFile + " is damaged: " +
                    (tagName.empty() ? "it is the index of another table."
                                     : "its tag " + tagName + " is missing or is not the one the table defines."));
}

void noteMemoNotReadable(const std::string& tablePath, const std::string& fieldName, long recordNo)
{
    const std::string memoFile = std::filesystem::path(tablePath).replace_extension(".dbt").string();
    noteDamagedFile("The memo file " + memoFile + " is damaged: the memo of field " + trimmedName(fieldName) +
                    " of record " + std::to_string(recordNo) + " lies outside it.");
}

const std::vector<std::string>& damagedFileMessages() { return messages(); }

void clearDamagedFiles() { messages().clear(); }
