#pragma once
// Crash tests: an operation run in a forked child that the engine ends by SIGKILL at its n-th
// write, before that write moves a byte, as a kill -9 would leave the files of a process (the
// page cache keeps every write made before it). The parent then reads the files. The same walk
// with the n-th write refused, as on a full disk, runs in the test's own process. A write is any
// change the engine makes to a file: a positional write, a file cut short, a rename.

#include "FileIo.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <iostream>

namespace testsupport {

enum class ChildEnd {
    Killed,    // ended at the n-th write
    Finished,  // the operation returned true before it reached that write
    Failed,    // the operation returned false, or the child ended otherwise
};

// Runs op in a forked child killed at its n-th engine write (n above 0).
inline ChildEnd runKilledAtWrite(int n, const std::function<bool()>& op)
{
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return ChildEnd::Failed;
    if (child == 0) {
        xb::writesUntilRefused = 0;
        xb::writesUntilKilled = n;
        const bool ok = op();
        xb::writesUntilKilled = 0;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return ChildEnd::Failed;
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

// The operation with its n-th write refused, for every n in turn: prepare() sets the files up
// (the old version), op runs with its n-th write refused and answers its code, and check(n, code)
// reads what it left. The first n the operation does not reach ends the walk, checked as
// check(0, code): the run in which no write was refused. Returns how many writes the operation
// makes, or -1 when maxWrites was reached.
inline int forEachRefusedWrite(const std::function<void()>& prepare, const std::function<int()>& op,
                               const std::function<void(int n, int code)>& check, int maxWrites = 100000)
{
    for (int n = 1; n <= maxWrites; ++n) {
        prepare();
        xb::writesUntilRefused = n;
        const int code = op();
        const bool refused = xb::writesUntilRefused.load() == 0;
        xb::writesUntilRefused = 0;
        check(refused ? n : 0, code);
        if (!refused) return n - 1;
    }
    return -1;
}

// How many writes op makes.
inline int writesMadeBy(const std::function<void()>& op)
{
    constexpr int kMany = 1 << 30;
    xb::writesUntilRefused = kMany;
    op();
    const int made = kMany - xb::writesUntilRefused.load();
    xb::writesUntilRefused = 0;
    return made;
}

}  // namespace testsupport
