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
        Exists,   // lockNew: the file is there already
    };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Locks the existing file (a held lock is released first).
    Outcome lock(const std::filesystem::path& file, Mode mode);
    // Makes the file, empty, with an exclusive lock held from before it has its name: no other
    // program can open it unlocked (a held lock is released first). Exists when it is there.
    Outcome lockNew(const std::filesystem::path& file);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    // The system's error number of the last lock or lockNew that failed (0 after one that did not).
    int error() const { return m_error; }

private:
    int m_fd = -1;
    int m_error = 0;
};

} // namespace zebos
