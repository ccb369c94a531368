#include "OwnFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace zebos {

namespace {

// The null device (what a user sends a large file to) or the full one: both take or refuse a
// write and keep nothing. Any other device could be harmed by a log written into it.
bool keepsNothing(const struct stat& target)
{
    constexpr unsigned kMemoryDevices = 1, kNullDevice = 3, kFullDevice = 7;
    return S_ISCHR(target.st_mode) && major(target.st_rdev) == kMemoryDevices &&
           (minor(target.st_rdev) == kNullDevice || minor(target.st_rdev) == kFullDevice);
}

// What stands at a name, as the name itself (not what a link leads to) or an open file shows it.
enum class Found {
    OwnFile,       // a plain file of this user
    KeepsNothing,  // the null or the full device
    NotOwn,        // a link, another user's file, a folder, a FIFO, a socket, any other device
};

Found whatStands(const struct stat& found)
{
    if (S_ISREG(found.st_mode)) return found.st_uid == ::geteuid() ? Found::OwnFile : Found::NotOwn;
    return keepsNothing(found) ? Found::KeepsNothing : Found::NotOwn;
}

bool isLink(const std::filesystem::path& path)
{
    struct stat found {};
    return ::lstat(path.c_str(), &found) == 0 && S_ISLNK(found.st_mode);
}

// Closes the descriptor (when one is given) and answers -1 with errno set to the error.
int fail(int fd, int error)
{
    if (fd >= 0) ::close(fd);
    errno = error;
    return -1;
}

// The descriptor, its writes made to wait again (the open alone was not to wait).
int blocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return fail(fd, errno);
    return fd;
}

// A link at the name that leads to the null or the full device is opened through: no file is
// written. The device must be there (nothing is made at the end of the link) and must still be
// such a device once open; anything else is refused unwritten.
int openThroughLinkToDevice(const std::filesystem::path& path, int flags)
{
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0 || !keepsNothing(target)) return fail(-1, kNotOwnFile);
    const int fd = ::open(path.c_str(), flags & ~(O_CREAT | O_NOFOLLOW));
    if (fd < 0) return -1;
    if (::fstat(fd, &target) != 0 || !keepsNothing(target)) return fail(fd, kNotOwnFile);
    return blocking(fd);
}

// Writes all of the bytes: 0, or the system's error number.
int writeAll(int fd, const char* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return written < 0 ? errno : EIO;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return 0;
}

// Copies what the file found at the name holds into the new file, and has it on the disk: 0, or
// the system's error number (kNotOwnFile when the name holds another file by now).
int copyContents(const std::filesystem::path& path, const struct stat& found, int into)
{
    const int from = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (from < 0) return errno == ELOOP || errno == ENXIO || errno == EISDIR ? kNotOwnFile : errno;
    struct stat opened {};
    int error = 0;
    if (::fstat(from, &opened) != 0)
        error = errno;
    else if (opened.st_dev != found.st_dev || opened.st_ino != found.st_ino)
        error = kNotOwnFile;
    char buffer[65536];
    bool copied = false;
    while (error == 0) {
        const ssize_t read = ::read(from, buffer, sizeof buffer);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) error = errno;
        if (read <= 0) break;
        error = writeAll(into, buffer, static_cast<std::size_t>(read));
        copied = true;
    }
    ::close(from);
    if (error == 0 && copied && ::fsync(into) != 0) error = errno;
    return error;
}

// A plain file of ours that other names share (a hard link, perhaps to a file outside the study)
// is never written through: the name is given a new file, and the other names keep the old one
// as it was. The new file is made whole under a name of its own beside it (made exclusively, so
// it is nothing that stood there) and then renamed over the name in one step: the name holds
// either the shared file or the new one, never nothing and never a part (a run killed before the
// rename leaves the name as it was, and the new file under its own name). Taking the name away
// first and making it anew would leave it missing, or with a part of the earlier lines, after
// such a kill. Appended to, the new file first takes what the shared file held, as the file's
// earlier lines. The shared file's descriptor is closed either way.
int giveTheNameAFileOfItsOwn(const std::filesystem::path& path, int shared, const struct stat& found, WriteMode mode)
{
    std::string made = path.string() + ".XXXXXX";
    const int fd = ::mkostemp(made.data(), O_CLOEXEC | (mode == WriteMode::Append ? O_APPEND : 0));
    if (fd < 0) return fail(shared, errno);
    const auto drop = [&](int error) {
        ::unlink(made.c_str());
        ::close(fd);
        return fail(shared, error);
    };
    // The permissions the name's file had, as a file written in place keeps them.
    static_cast<void>(::fchmod(fd, found.st_mode & 0777));
    if (mode == WriteMode::Append)
        if (const int error = copyContents(path, found, fd)) return drop(error);
    // Nothing that came to the name since it was looked at is taken away.
    struct stat now {};
    if (::lstat(path.c_str(), &now) != 0 || now.st_dev != found.st_dev || now.st_ino != found.st_ino)
        return drop(kNotOwnFile);
    if (::rename(made.c_str(), path.c_str()) != 0) return drop(errno);
    ::close(shared);
    return fd;
}

}  // namespace

int openOwnFile(const std::filesystem::path& path, WriteMode mode)
{
    // Looked at first, so that nothing else at the name is opened at all: the open of a device
    // may act on it (a terminal, a watchdog). What stands there may change between the look and
    // the open: the open neither follows a link nor waits for a FIFO's reader, and the file it
    // opened is looked at again before anything is written or cut.
    struct stat found {};
    if (::lstat(path.c_str(), &found) == 0 && !S_ISLNK(found.st_mode) && whatStands(found) == Found::NotOwn)
        return fail(-1, kNotOwnFile);
    int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (mode == WriteMode::Append) flags |= O_APPEND;
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        const int error = errno;
        // A link at the name refuses the open; a loop in the folders above it is the system's.
        if (error == ELOOP && isLink(path)) return openThroughLinkToDevice(path, flags);
        // A FIFO or a socket without a reader, or a folder, put there after the look.
        return fail(-1, error == ENXIO || error == EISDIR ? kNotOwnFile : error);
    }
    // The file opened is the one looked at: a name changed after the open changes nothing.
    if (::fstat(fd, &found) != 0) return fail(fd, errno);
    switch (whatStands(found)) {
        case Found::NotOwn: return fail(fd, kNotOwnFile);
        case Found::KeepsNothing: return blocking(fd);
        case Found::OwnFile: break;
    }
    if (found.st_nlink > 1) return giveTheNameAFileOfItsOwn(path, fd, found, mode);
    if (mode == WriteMode::Replace && ::ftruncate(fd, 0) != 0) return fail(fd, errno);
    return blocking(fd);
}

std::FILE* openOwnFileStream(const std::filesystem::path& path, WriteMode mode)
{
    const int fd = openOwnFile(path, mode);
    if (fd < 0) return nullptr;
    std::FILE* stream = ::fdopen(fd, mode == WriteMode::Append ? "a" : "w");
    if (!stream) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return stream;
}

int removeOwnFile(const std::filesystem::path& path)
{
    struct stat found {};
    if (::lstat(path.c_str(), &found) != 0) return errno == ENOENT ? 0 : errno;
    // The null or the full device at the name is no file of the program's either.
    if (whatStands(found) != Found::OwnFile) return kNotOwnFile;
    return ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

std::string fileErrorText(int error)
{
    if (error == kNotOwnFile)
        return "a link, another user's file or something that is not a plain file stands at that name and was left "
               "as found; remove it (or move it elsewhere) and run again";
    return std::strerror(error);
}

}  // namespace zebos
