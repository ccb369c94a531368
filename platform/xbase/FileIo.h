// The engine's file plumbing: whole-buffer positional reads and writes (retried after a signal
// and after a short transfer, so a caller sees either every byte moved or its failure code), the
// owner of a file descriptor, and a file written beside its target and put in its place whole.
#pragma once

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <string>
#include <unistd.h>
#include <utility>

namespace xb {

// Owns an operating-system file descriptor: closed when the owner goes, so no early return or
// exception leaves it open.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) reset(std::exchange(other.fd_, -1));
        return *this;
    }
    ~FileDescriptor() { reset(); }

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    // Closes the descriptor held (a close of a file only read or already synced has nothing to
    // report) and holds fd instead.
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

// A file that replaces its target whole: written under the target's name with ".tmp" added and
// renamed over the target only once complete and on the disk. Until commit succeeds the
// temporary file it made is removed when the object goes, so a failed or thrown step leaves the
// target as it was and no ".tmp" file of its own behind. The ".tmp" is always made new, never
// opened through a link: a regular file of this user there (what a killed run left) loses its
// name to the new one; anything else there (a link, a folder, another owner's file) is not its
// own, refuses the create and stays as it was found.
class ReplacementFile {
public:
    explicit ReplacementFile(std::string target) : target_(std::move(target)), path_(target_ + ".tmp") {}
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile() {
        // The reason of a failed step is read after the object goes: the clean-up keeps it.
        const int error = errno;
        fd_.reset();
        if (created_ && !committed_) ::unlink(path_.c_str());
        errno = error;
    }

    // The temporary file's path, for a writer that opens it itself.
    const std::string& path() const { return path_; }
    // Makes the temporary file new and holds it open for writing: 0, or failCode with errno the
    // system's reason (EISDIR for a folder, EEXIST for anything else that is not its own).
    [[nodiscard]] int create(int failCode);
    int fd() const { return fd_.get(); }
    // What was written to the temporary file held open reaches the disk: 0 or failCode.
    [[nodiscard]] int sync(int failCode);
    // The temporary file held open is synced and closed (a writer that opened it itself syncs
    // and closes it first), then renamed over the target: 0 or failCode.
    [[nodiscard]] int commit(int failCode);

private:
    std::string target_;
    std::string path_;
    FileDescriptor fd_;
    bool created_ = false;
    bool committed_ = false;
};

[[nodiscard]] inline int preadAll(int fd, void* p, size_t n, long long off, int failCode) {
    auto* c = static_cast<char*>(p);
    while (n > 0) {
        ssize_t r = ::pread(fd, c, n, off);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return failCode;
        c += r;
        n -= size_t(r);
        off += r;
    }
    return 0;
}

// For tests, a disk that refuses a write: set to n above 0, the n-th write from then on fails,
// moving no byte, and it is 0 again. Never set elsewhere, it costs a load per write.
inline std::atomic<int> writesUntilRefused{0};
// For tests, the error number that write leaves, as the disk it stands for would (ENOSPC for a
// full one); 0 leaves errno as it was.
inline std::atomic<int> refusedWriteError{0};
// For tests, a disk that stops taking writes: set to n above 0, the n-th write from then on and
// every one after it fail, moving no byte, until it is set to 0 again.
inline std::atomic<int> writesUntilDiskFails{0};
// For tests, a write torn part way: set to n above 0, the n-th positional write from then on (one
// the settings above let through) moves the first half of its bytes and fails, and it is 0 again.
inline std::atomic<int> writesUntilTorn{0};
// For crash tests, a process killed at a write: set to n above 0, the process ends by SIGKILL
// at the n-th write from then on, before that write moves a byte.
inline std::atomic<int> writesUntilKilled{0};

// How many changes the engine has made to files on this thread that stay: positional writes that
// moved bytes, files cut short or lengthened, files renamed over others. A failed write whose
// file was put back as it was, and its put-back, take theirs back (changesMade set to what it was
// before the write); so do the writes into a file not yet in place (pwriteAllBeside), which
// changes a file only when its rename puts it in place.
inline thread_local unsigned long long changesMade = 0;
inline void noteChangeMade() { ++changesMade; }

// Every change the engine makes to a file passes here first: a positional write, a file cut
// short, a file renamed over another. False when the test settings above refuse it.
[[nodiscard]] inline bool writeGoesThrough() {
    if (writesUntilRefused.load(std::memory_order_relaxed) > 0 && writesUntilRefused.fetch_sub(1) == 1) {
        if (const int error = refusedWriteError.load(std::memory_order_relaxed)) errno = error;
        return false;
    }
    if (const int left = writesUntilDiskFails.load(std::memory_order_relaxed); left > 0) {
        if (left == 1) return false;
        writesUntilDiskFails.fetch_sub(1);
    }
    if (writesUntilKilled.load(std::memory_order_relaxed) > 0 && writesUntilKilled.fetch_sub(1) == 1) ::kill(::getpid(), SIGKILL);
    return true;
}

[[nodiscard]] inline int pwriteAll(int fd, const void* p, size_t n, long long off, int failCode) {
    if (!writeGoesThrough()) return failCode;
    if (writesUntilTorn.load(std::memory_order_relaxed) > 0 && writesUntilTorn.fetch_sub(1) == 1) {
        // Half of the bytes reach the file (as many as it takes), then the write fails.
        const ssize_t moved = n / 2 > 0 ? ::pwrite(fd, p, n / 2, off) : 0;
        if (moved > 0) noteChangeMade();
        return failCode;
    }
    const auto* c = static_cast<const char*>(p);
    bool moved = false;
    while (n > 0) {
        ssize_t r = ::pwrite(fd, c, n, off);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            // Bytes that reached the file before the failure changed it.
            if (moved) noteChangeMade();
            return failCode;
        }
        moved = true;
        c += r;
        n -= size_t(r);
        off += r;
    }
    if (moved) noteChangeMade();
    return 0;
}

// pwriteAll into the temporary file of a ReplacementFile: no file in place changes, so none is
// counted in changesMade (the commit's rename is).
[[nodiscard]] inline int pwriteAllBeside(int fd, const void* p, size_t n, long long off, int failCode) {
    const unsigned long long before = changesMade;
    const int rc = pwriteAll(fd, p, n, off, failCode);
    changesMade = before;
    return rc;
}

// Cuts the file (or lengthens it with zeros) to size bytes: 0 or failCode.
[[nodiscard]] inline int truncateTo(int fd, long long size, int failCode) {
    if (!writeGoesThrough()) return failCode;
    if (::ftruncate(fd, size) != 0) return failCode;
    noteChangeMade();
    return 0;
}

}  // namespace xb
