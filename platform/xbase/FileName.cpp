/*
 * Finds table files whatever the case of their names, and takes paths apart with std::filesystem.
 * The search goes through one folder only and compares file names in upper case, so the case of
 * the folder part still matters.
 */
#include "FileName.h"

#include "Bytes.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace xb {

std::string findFileNoCase(const std::string& path) {
    std::error_code ec;
    if (path.empty()) return {};
    if (fs::is_regular_file(path, ec)) return path;
    fs::path p(path);
    fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    const std::string want = upper(p.filename().string());
    fs::directory_iterator it(dir, ec), end;
    // A folder that cannot be opened sets ec, so the loop is not entered and the result is empty.
    for (; !ec && it != end; it.increment(ec)) {
        if (upper(it->path().filename().string()) == want && it->is_regular_file(ec))
            return p.has_parent_path() ? (p.parent_path() / it->path().filename()).string()
                                       : it->path().filename().string();
    }
    return {};
}

std::string withExtension(const std::string& path, const std::string& ext) {
    fs::path p(path);
    p.replace_extension(ext);
    return p.string();
}

std::string baseName(const std::string& path) { return fs::path(path).stem().string(); }

bool hasExtension(const std::string& path) { return fs::path(path).has_extension(); }

}  // namespace xb
