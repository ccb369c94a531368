#pragma once
// An advisory lock on a file, held while the object lives: shared (many holders) or exclusive
// (one holder, no shared ones). The system releases it when the holding program ends, however
// it ends. Taking it never waits: a lock held by another program is answered at once.

#include <filesystem>

namespace zebos {

class FileLock {
public:
    enum class Mode { Shared, Exclusive };
    enum class Outcome {
        Locked,   // the lock is held
        InUse,    // another holder keeps a lock that excludes this one
        Missing,  // the file is not there
        Failed,   // the file could not be opened or locked for another reason
    };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Locks the existing file (a held lock is released first).
    Outcome lock(const std::filesystem::path& file, Mode mode);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace zebos
