#pragma once
// A disk that refuses writes, made in the ways the tests need: the engine refuses its n-th write
// from now (once, at every write in turn, or that write and every one after it); no file may grow
// beyond a size (in this process, or in a child and the program it runs); a file the process holds
// open takes no more writes. Each holds while its object lives.

#include "FileIo.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <system_error>

namespace testsupport {

// The engine's n-th write from now (n above 0) fails as on a full disk, before it moves a byte.
// A write is any change the engine makes to a file: a positional write, a file cut short, a
// rename. The failed write leaves the error number given (ENOSPC: the system's "No space left on
// device"), or errno as it was.
class RefusedEngineWrite {
public:
    explicit RefusedEngineWrite(int n, int systemError = 0)
    {
        xb::refusedWriteError = systemError;
        xb::writesUntilRefused = n;
    }
    ~RefusedEngineWrite()
    {
        xb::writesUntilRefused = 0;
        xb::refusedWriteError = 0;
    }
    RefusedEngineWrite(const RefusedEngineWrite&) = delete;
    RefusedEngineWrite& operator=(const RefusedEngineWrite&) = delete;
    // Whether the refused write has been reached.
    bool reached() const { return xb::writesUntilRefused.load() == 0; }
};

// The engine's n-th write from now (n above 0) and every one after it fail, as on a disk that
// stops taking writes: what a failed write changed cannot be put back either.
class EngineWritesRefusedFrom {
public:
    explicit EngineWritesRefusedFrom(int n) { xb::writesUntilDiskFails = n; }
    ~EngineWritesRefusedFrom() { xb::writesUntilDiskFails = 0; }
    EngineWritesRefusedFrom(const EngineWritesRefusedFrom&) = delete;
    EngineWritesRefusedFrom& operator=(const EngineWritesRefusedFrom&) = delete;
};

// The engine's n-th positional write from now (n above 0) moves half of its bytes and fails, as a
// write cut short; with thenEveryWrite, every write after it fails too (the put-back of what it
// tore among them).
class TornEngineWrite {
public:
    explicit TornEngineWrite(int n, bool thenEveryWrite = false)
    {
        xb::writesUntilTorn = n;
        if (thenEveryWrite) xb::writesUntilDiskFails = n + 1;
    }
    ~TornEngineWrite()
    {
        xb::writesUntilTorn = 0;
        xb::writesUntilDiskFails = 0;
    }
    TornEngineWrite(const TornEngineWrite&) = delete;
    TornEngineWrite& operator=(const TornEngineWrite&) = delete;
};

// The operation with the engine's n-th write from now refused: that write alone, or (fromThenOn)
// it and every one after it.
inline void withWriteRefused(int n, bool fromThenOn, const std::function<void()>& op)
{
    if (fromThenOn) {
        const EngineWritesRefusedFrom failing(n);
        op();
    } else {
        const RefusedEngineWrite refused(n);
        op();
    }
}

// The operation with its n-th write refused, for every n in turn: prepare() sets the files up
// (the old version), op runs with its n-th write refused and answers its code, and check(n, code)
// reads what it left. The first n the operation does not reach ends the walk, checked as
// check(0, code): the run in which no write was refused. Returns how many writes the operation
// makes, or -1 when maxWrites was reached. The refused write leaves the error number given
// (RefusedEngineWrite).
inline int forEachRefusedWrite(const std::function<void()>& prepare, const std::function<int()>& op,
                               const std::function<void(int n, int code)>& check, int maxWrites = 100000,
                               int systemError = 0)
{
    for (int n = 1; n <= maxWrites; ++n) {
        prepare();
        int code = 0;
        bool reached = false;
        {
            const RefusedEngineWrite refused(n, systemError);
            code = op();
            reached = refused.reached();
        }
        check(reached ? n : 0, code);
        if (!reached) return n - 1;
    }
    return -1;
}

// How many writes op makes.
inline int writesMadeBy(const std::function<void()>& op)
{
    constexpr int kMany = 1 << 30;
    const RefusedEngineWrite counted(kMany);
    op();
    return kMany - xb::writesUntilRefused.load();
}

// What a write that would carry a file past a size limit meets.
enum class PastTheLimit {
    WriteFails,  // SIGXFSZ ignored: the write itself reports the failure
    Signal,      // SIGXFSZ at its default: it ends the process unless the program handles it
};

// No file of the process may grow beyond the bytes; RLIM_INFINITY leaves the process as it is.
// Set in a child, the limit and the signal's handling hold for the program it runs too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes, PastTheLimit past = PastTheLimit::WriteFails)
    {
        if (bytes == RLIM_INFINITY) {
            m_active = true;
            return;
        }
        m_previousHandler = std::signal(SIGXFSZ, past == PastTheLimit::WriteFails ? SIG_IGN : SIG_DFL);
        m_handlerSet = true;
        if (::getrlimit(RLIMIT_FSIZE, &m_previous) != 0) return;
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        m_limitSet = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
        m_active = m_limitSet;
    }
    ~FileSizeLimit()
    {
        if (m_limitSet) ::setrlimit(RLIMIT_FSIZE, &m_previous);
        if (m_handlerSet) std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // False when the limit asked for could not be set.
    bool active() const { return m_active; }

private:
    void (*m_previousHandler)(int) = nullptr;
    rlimit m_previous{};
    bool m_handlerSet = false;
    bool m_limitSet = false;
    bool m_active = false;
};

// Runs step in a forked child, which ends with step's answer (or as a signal ends it); the
// output streams are flushed first, so that the child repeats nothing. The child's wait status,
// -1 when no child ran.
inline int runInChild(const std::function<int()>& step)
{
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) ::_exit(step());
    int status = 0;
    return ::waitpid(child, &status, 0) == child ? status : -1;
}

// While it lives, the process's open descriptor of the file takes no writes, as a disk that
// refuses them: it is swapped for a read-only descriptor of the same file, so that reads still
// see the file.
class OpenFileWritesRefused {
public:
    explicit OpenFileWritesRefused(const std::filesystem::path& file)
    {
        const std::filesystem::path target = std::filesystem::canonical(file);
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            if (std::filesystem::read_symlink(entry.path(), ec) == target)
                m_fd = std::stoi(entry.path().filename().string());
        }
        if (m_fd < 0) return;
        const int readOnly = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
        if (readOnly < 0) return;
        m_kept = ::dup(m_fd);
        if (m_kept >= 0) ::dup2(readOnly, m_fd);
        ::close(readOnly);
    }
    ~OpenFileWritesRefused()
    {
        if (m_kept < 0) return;
        ::dup2(m_kept, m_fd);
        ::close(m_kept);
    }
    OpenFileWritesRefused(const OpenFileWritesRefused&) = delete;
    OpenFileWritesRefused& operator=(const OpenFileWritesRefused&) = delete;
    // False when the process holds no descriptor of the file, or it could not be swapped.
    bool active() const { return m_kept >= 0; }

private:
    int m_fd = -1;
    int m_kept = -1;
};

}  // namespace testsupport
