#pragma once
// Test support shared by every suite: fresh temporary folders and whole-file reads and writes.

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

// A new folder under the system's temporary folder, named from the prefix; empty when none
// could be made.
inline std::filesystem::path makeTempFolder(const std::string& prefix = "zebtest")
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = ::mkdtemp(buffer.data());
    return made ? std::filesystem::path(made) : std::filesystem::path();
}

// A fresh temporary folder, removed with the object.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "zebtest") : m_path(makeTempFolder(prefix)) {}
    ~TempFolder()
    {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::string str() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

inline std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Every table file of a study folder (records, memos, indexes), by name, with its bytes: equal
// before and after a store, the store changed no table.
inline std::map<std::string, std::string> tableFiles(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".dbf" || extension == ".dbt" || extension == ".mdx")
            files[entry.path().filename().string()] = readAll(entry.path());
    }
    return files;
}

inline void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The result tables of a study folder (the expected-annual-damage results and the equivalent
// results, with their memo and index files) kept while the work runs, then written back as they
// were: the study then holds them as one stored before the work had them marked.
template <class Work>
void withResultTablesKept(const std::filesystem::path& folder, Work&& work)
{
    std::map<std::filesystem::path, std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string stem = entry.path().stem().string();
        std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return std::tolower(c); });
        if (stem == "eaddata" || stem == "equivben") kept[entry.path()] = readAll(entry.path());
    }
    work();
    for (const auto& [path, bytes] : kept) writeFile(path, bytes);
}

}  // namespace testsupport
