#include "FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zebos {

FileLock::~FileLock() { unlock(); }

FileLock::Outcome FileLock::lock(const std::filesystem::path& file, Mode mode)
{
    unlock();
    // Opened for reading only: a read-only file is locked as well, and the lock belongs to this
    // descriptor alone (closed on exec, so a started program does not carry it).
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? Outcome::Missing : Outcome::Failed;
    const int operation = (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    int rc = 0;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool inUse = errno == EWOULDBLOCK;
        ::close(fd);
        return inUse ? Outcome::InUse : Outcome::Failed;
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
