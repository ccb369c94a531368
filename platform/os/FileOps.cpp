/*
 * Erases, moves, lists and finds files through std::filesystem calls that report by
 * std::error_code instead of throwing. The two wildcard and name comparisons fold case one byte at
 * a time. A lookup goes from existingNoCase to findNoCase, which tries the exact spelling on disk
 * before it scans the sorted result of listFolder. No state is kept between calls.
 */
#include "FileOps.h"

#include <algorithm>
#include <cctype>

namespace fs = std::filesystem;

namespace zebos {

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for a negative char other
// than EOF.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool equalNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

// With "vdebug12.log" and "vdebug*.log", the star is noted at mark 6; '1' and '2' fail against
// '.', so the star takes one more character each time until n is 8, where ".log" matches to the
// end.
bool matchesPattern(std::string_view name, std::string_view pattern)
{
    // Iterative wildcard match with one backtrack point for the last '*'.
    std::size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // Stars left over match an empty run, so "abc" fits "abc*".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::error_code eraseFile(const fs::path& file)
{
    std::error_code error;
    fs::remove(file, error);
    return error;
}

std::error_code eraseMatching(const fs::path& folder, std::string_view pattern, int* removed)
{
    std::error_code first;
    int count = 0;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        if (removed)
            *removed = 0;
        return error;
    }
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        std::error_code entryError;
        if (!it->is_regular_file(entryError))
            continue;
        if (!matchesPattern(it->path().filename().string(), pattern))
            continue;
        // A file already gone by now gives false without an error: it is neither counted nor
        // reported.
        if (fs::remove(it->path(), entryError))
            ++count;
        else if (entryError && !first)
            first = entryError;
    }
    if (error && !first)
        first = error;
    if (removed)
        *removed = count;
    return first;
}

std::error_code moveReplacing(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::rename(from, to, error);
    if (!error)
        return error;
    // Only a rename across file systems is retried as a copy; any other error goes back with the
    // source still in place.
    if (error != std::errc::cross_device_link)
        return error;
    error.clear();
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error)
        return error;
    // The source goes only after a complete copy; if this removal fails, both files exist and the
    // error is returned.
    fs::remove(from, error);
    return error;
}

std::vector<std::string> listFolder(const fs::path& folder, std::error_code& error)
{
    std::vector<std::string> names;
    error.clear();
    fs::directory_iterator it(folder, error);
    if (error)
        return names;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        names.push_back(it->path().filename().string());
    }
    // Directory order is unspecified; sorting makes findNoCase repeatable: with "A.txt" and
    // "a.txt" present, "a.TXT" finds "A.txt".
    std::sort(names.begin(), names.end());
    return names;
}

fs::path findNoCase(const fs::path& folder, std::string_view name)
{
    std::error_code error;
    const fs::path exact = folder / fs::path(std::string(name));
    if (fs::exists(exact, error))
        return exact;
    for (const std::string& entry : listFolder(folder, error))
        if (equalNoCase(entry, name))
            return folder / entry;
    return {};
}

fs::path existingNoCase(const fs::path& file)
{
    std::error_code error;
    if (fs::exists(file, error))
        return file;
    // A bare name has no parent, so "." is searched and a match comes back as "./NAME".
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const fs::path found = findNoCase(folder, file.filename().string());
    return found.empty() ? file : found;
}

} // namespace zebos
