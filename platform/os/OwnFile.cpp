#include "OwnFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace zebos {

namespace {

// A regular file of another user, or a link: the program writes neither.
bool notOwn(const struct stat& found)
{
    return S_ISLNK(found.st_mode) || (S_ISREG(found.st_mode) && found.st_uid != ::geteuid());
}

// The null device (what a user sends a large file to) or the full one: both take or refuse a
// write and keep nothing. Any other device could be harmed by a log written into it.
bool keepsNothing(const struct stat& target)
{
    constexpr unsigned kMemoryDevices = 1, kNullDevice = 3, kFullDevice = 7;
    return S_ISCHR(target.st_mode) && major(target.st_rdev) == kMemoryDevices &&
           (minor(target.st_rdev) == kNullDevice || minor(target.st_rdev) == kFullDevice);
}

// A link at the name that leads to the null or the full device is opened through: no file is
// written. The device must be there (nothing is made at the end of the link) and must still be
// such a device once open; anything else is refused unwritten.
int openThroughLinkToDevice(const std::filesystem::path& path, int flags)
{
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0 || !keepsNothing(target)) {
        errno = kNotOwnFile;
        return -1;
    }
    const int fd = ::open(path.c_str(), flags & ~(O_CREAT | O_NOFOLLOW));
    if (fd < 0) return -1;
    if (::fstat(fd, &target) != 0 || !keepsNothing(target)) {
        ::close(fd);
        errno = kNotOwnFile;
        return -1;
    }
    return fd;
}

}  // namespace

int openOwnFile(const std::filesystem::path& path, WriteMode mode)
{
    int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
    if (mode == WriteMode::Append) flags |= O_APPEND;
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        // A link at the name refuses the open; a loop in the folders above it is the system's.
        const int error = errno;
        if (error == ELOOP && standsInTheWay(path)) return openThroughLinkToDevice(path, flags);
        errno = error;
        return -1;
    }
    // The file opened is the one looked at: a name changed after the open changes nothing.
    struct stat found {};
    if (::fstat(fd, &found) != 0 || notOwn(found)) {
        const int error = errno;
        ::close(fd);
        errno = notOwn(found) ? kNotOwnFile : error;
        return -1;
    }
    if (mode == WriteMode::Replace && S_ISREG(found.st_mode) && ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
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

bool standsInTheWay(const std::filesystem::path& path)
{
    struct stat found {};
    return ::lstat(path.c_str(), &found) == 0 && notOwn(found);
}

int removeOwnFile(const std::filesystem::path& path)
{
    struct stat found {};
    if (::lstat(path.c_str(), &found) != 0) return errno == ENOENT ? 0 : errno;
    if (notOwn(found)) return kNotOwnFile;
    return ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

std::string fileErrorText(int error)
{
    if (error == kNotOwnFile)
        return "a link or another user's file stands at that name and was left as found; remove it (or move it "
               "elsewhere) and run again";
    return std::strerror(error);
}

}  // namespace zebos
