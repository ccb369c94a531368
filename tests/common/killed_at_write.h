#pragma once
// Crash tests: an operation run in a forked child that the engine ends by SIGKILL at its n-th
// write, before that write moves a byte, as a kill -9 would leave the files of a process (the
// page cache keeps every write made before it). The parent then reads the files. The same walk
// with the n-th write refused, as on a full disk, is forEachRefusedWrite (refused_writes.h).

#include "FileIo.h"
#include "refused_writes.h"

#include <sys/wait.h>

#include <csignal>
#include <functional>

namespace testsupport {

enum class ChildEnd {
    Killed,    // ended at the n-th write
    Finished,  // the operation returned true before it reached that write
    Failed,    // the operation returned false, or the child ended otherwise
};

// Runs op in a forked child killed at its n-th engine write (n above 0).
inline ChildEnd runKilledAtWrite(int n, const std::function<bool()>& op)
{
    const int status = runInChild([&] {
        xb::writesUntilRefused = 0;
        xb::writesUntilKilled = n;
        const bool ok = op();
        xb::writesUntilKilled = 0;
        return ok ? 0 : 1;
    });
    if (status == -1) return ChildEnd::Failed;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return ChildEnd::Killed;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::Finished : ChildEnd::Failed;
}

// The operation killed at every write in turn: for n = 1, 2, ... prepare() sets the files up
// (the old version), the child runs op killed at its n-th write, and check(n) reads what it
// left; the first n the operation finishes before ends the walk. Returns how many writes the
// operation makes (the last n killed), or -1 when a child failed or maxWrites was reached.
inline int forEachKillPoint(const std::function<void()>& prepare, const std::function<bool()>& op,
                            const std::function<void(int n)>& check, int maxWrites = 100000)
{
    for (int n = 1; n <= maxWrites; ++n) {
        prepare();
        const ChildEnd end = runKilledAtWrite(n, op);
        if (end == ChildEnd::Failed) return -1;
        check(n);
        if (end == ChildEnd::Finished) return n - 1;
    }
    return -1;
}

}  // namespace testsupport
