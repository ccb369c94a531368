#include "UnwrittenFiles.h"

#include "OwnFile.h"

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace zebos {

namespace {

struct Noted {
    std::mutex lock;
    std::vector<UnwrittenFile> files;  // each file once
    std::vector<UnwrittenFile> notes;  // every note, in order
};

Noted& noted()
{
    // Never destroyed: a file closed while the process ends may still note itself.
    static Noted* kept = new Noted;
    return *kept;
}

// Adds the file unless the list holds it.
void addOnce(std::vector<UnwrittenFile>& files, const UnwrittenFile& file)
{
    const auto same = [&](const UnwrittenFile& held) { return held.path == file.path; };
    if (std::find_if(files.begin(), files.end(), same) == files.end()) files.push_back(file);
}

} // namespace

void noteUnwrittenFile(const std::filesystem::path& path, int error)
{
    // Named in full: a file opened by its bare name lies in the working folder of that moment.
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (ec) full = path;
    Noted& n = noted();
    const std::lock_guard<std::mutex> guard(n.lock);
    // A failure the system gave no number for is still one.
    n.notes.push_back({full, error != 0 ? error : EIO});
    addOnce(n.files, n.notes.back());
}

std::vector<UnwrittenFile> unwrittenFiles()
{
    Noted& n = noted();
    const std::lock_guard<std::mutex> guard(n.lock);
    return n.files;
}

long unwrittenFileNotes()
{
    Noted& n = noted();
    const std::lock_guard<std::mutex> guard(n.lock);
    return static_cast<long>(n.notes.size());
}

std::vector<UnwrittenFile> unwrittenFilesNotedSince(long notes)
{
    Noted& n = noted();
    const std::lock_guard<std::mutex> guard(n.lock);
    std::vector<UnwrittenFile> files;
    for (std::size_t k = static_cast<std::size_t>(std::max(notes, 0L)); k < n.notes.size(); ++k) addOnce(files, n.notes[k]);
    return files;
}

void clearUnwrittenFiles()
{
    Noted& n = noted();
    const std::lock_guard<std::mutex> guard(n.lock);
    n.files.clear();
}

std::string unwrittenFilesText(const std::vector<UnwrittenFile>& files)
{
    if (files.empty()) return {};
    std::string text = files.size() == 1 ? "the file " : "the files ";
    for (std::size_t k = 0; k < files.size(); ++k)
        text += std::string(k == 0 ? "" : k + 1 == files.size() ? " and " : ", ") + files[k].path.string() + " (" +
                fileErrorText(files[k].error) + ")";
    return text;
}

} // namespace zebos
