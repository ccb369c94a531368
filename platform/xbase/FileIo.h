// Whole-buffer positional reads and writes: retried after a signal and after a short
// transfer, so a caller sees either every byte moved or its failure code.
#pragma once

#include <cerrno>
#include <cstddef>
#include <unistd.h>

namespace xb {

inline int preadAll(int fd, void* p, size_t n, long long off, int failCode) {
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

inline int pwriteAll(int fd, const void* p, size_t n, long long off, int failCode) {
    const auto* c = static_cast<const char*>(p);
    while (n > 0) {
        ssize_t r = ::pwrite(fd, c, n, off);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return failCode;
        c += r;
        n -= size_t(r);
        off += r;
    }
    return 0;
}

}  // namespace xb
