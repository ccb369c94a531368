#include "FileLock.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace zebos {

namespace {

int flockRetried(int fd, int operation)
{
    int rc = 0;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// A file of the folder that no other program looks for: the stand-in of an unnamed file on a
// file system that has none.
std::filesystem::path stagingName(const std::filesystem::path& folder)
{
    static std::atomic<unsigned> counter{0};
    return folder / (".zeb-lock-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
}

}  // namespace

FileLock::~FileLock() { unlock(); }

FileLock::Outcome FileLock::lock(const std::filesystem::path& file, Mode mode)
{
    unlock();
    m_error = 0;
    // Opened for reading only: a read-only file is locked as well, and the lock belongs to this
    // descriptor alone (closed on exec, so a started program does not carry it).
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        m_error = errno;
        return errno == ENOENT ? Outcome::Missing : Outcome::Failed;
    }
    if (flockRetried(fd, (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        m_error = errno;
        ::close(fd);
        return m_error == EWOULDBLOCK ? Outcome::InUse : Outcome::Failed;
    }
    m_fd = fd;
    return Outcome::Locked;
}

FileLock::Outcome FileLock::lockNew(const std::filesystem::path& file)
{
    unlock();
    m_error = 0;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    auto failed = [this](int error) {
        m_error = error;
        return Outcome::Failed;
    };

    // The file is made without a name, locked, and then given its name (a link refuses a name
    // that is taken), so it never has its name unlocked.
    std::filesystem::path staged;
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    bool linked = false;
    int linkError = 0;
    if (fd >= 0) {
        if (flockRetried(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return failed(error);
        }
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, file.c_str(), AT_SYMLINK_FOLLOW) == 0;
        linkError = errno;
        // Without the process's descriptor folder the unnamed file cannot be named: a named one
        // takes its place.
        if (!linked && linkError == ENOENT && ::access("/proc/self/fd", F_OK) != 0) {
            ::close(fd);
            fd = -1;
        }
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return failed(errno);
    }
    if (fd < 0) {
        staged = stagingName(folder);
        fd = ::open(staged.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
        if (fd < 0) return failed(errno);
        if (flockRetried(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(staged.c_str());
            return failed(error);
        }
        linked = ::link(staged.c_str(), file.c_str()) == 0;
        linkError = errno;
        ::unlink(staged.c_str());
    }
    if (!linked) {
        ::close(fd);
        if (linkError == EEXIST) return Outcome::Exists;
        return failed(linkError);
    }
    m_fd = fd;
    return Outcome::Locked;
}

void FileLock::unlock()
{
    if (m_fd < 0) return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

} // namespace zebos
