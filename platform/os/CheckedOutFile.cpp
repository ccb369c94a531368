#include "CheckedOutFile.h"

#include "OwnFile.h"
#include "UnwrittenFiles.h"

#include <cerrno>
#include <string>
#include <unistd.h>

namespace zebos {

namespace {

// Runs the buffer's own operation with errno cleared, so that the number read after a failure is
// the one of this operation; the caller's number is put back when it did not fail.
template <typename Operation>
auto withErrno(int& error, Operation&& operation)
{
    const int kept = errno;
    errno = 0;
    auto result = operation();
    error = errno;
    errno = kept;
    return result;
}

} // namespace

CheckedFileBuf* CheckedFileBuf::openChecked(const std::filesystem::path& path, std::ios::openmode mode)
{
    if (is_open()) closeChecked();
    m_path = path;
    m_error = 0;
    // Opened without following a link at the name; the buffer then opens that same file through
    // the process's own entry for the descriptor, whatever the name holds by then.
    const int fd = openOwnFile(path, (mode & std::ios::app) ? WriteMode::Append : WriteMode::Replace);
    if (fd < 0) {
        // A name that is not the program's own is told whoever opens it: it is left as found.
        const int refused = errno;
        if (refused == kNotOwnFile && m_notesFailures) noteUnwrittenFile(path, kNotOwnFile);
        errno = refused;
        return nullptr;
    }
    bool opened = open("/proc/self/fd/" + std::to_string(fd), mode) != nullptr;
    // Without the process's own entries (no /proc) the name checked a moment ago is opened.
    if (!opened && errno == ENOENT && ::access("/proc/self/fd", F_OK) != 0) opened = open(path, mode) != nullptr;
    const int error = errno;
    ::close(fd);
    errno = error;
    return opened ? this : nullptr;
}

bool CheckedFileBuf::closeChecked()
{
    if (!is_open()) return true;
    int error = 0;
    const bool closed = withErrno(error, [&] { return close() != nullptr; });
    if (!closed) fail(error);
    return !failed();
}

CheckedFileBuf::int_type CheckedFileBuf::overflow(int_type c)
{
    int error = 0;
    const int_type result = withErrno(error, [&] { return std::filebuf::overflow(c); });
    if (traits_type::eq_int_type(result, traits_type::eof()) && is_open()) fail(error);
    return result;
}

std::streamsize CheckedFileBuf::xsputn(const char* s, std::streamsize n)
{
    int error = 0;
    const std::streamsize written = withErrno(error, [&] { return std::filebuf::xsputn(s, n); });
    if (written < n && is_open()) fail(error);
    return written;
}

int CheckedFileBuf::sync()
{
    int error = 0;
    const int result = withErrno(error, [&] { return std::filebuf::sync(); });
    if (result != 0 && is_open()) fail(error);
    return result;
}

void CheckedFileBuf::fail(int error)
{
    if (m_error != 0) return;
    // A failure the system gave no number for is still one.
    m_error = error != 0 ? error : EIO;
    if (m_notesFailures) noteUnwrittenFile(m_path, m_error);
}

CheckedOutFile::CheckedOutFile() : std::ostream(nullptr) { rdbuf(&m_buf); }

CheckedOutFile::~CheckedOutFile() { m_buf.closeChecked(); }

bool CheckedOutFile::open(const std::filesystem::path& path, std::ios::openmode mode)
{
    clear();
    if (!m_buf.openChecked(path, mode | std::ios::out)) {
        setstate(std::ios::failbit);
        return false;
    }
    return true;
}

bool CheckedOutFile::close()
{
    if (!m_buf.closeChecked()) {
        setstate(std::ios::failbit);
        return false;
    }
    return true;
}

} // namespace zebos
