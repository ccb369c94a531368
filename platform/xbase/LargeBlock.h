// Memory of a few MiB (records, tag entries), asked for in huge pages where the system gives them
// on request: filling it then costs one page fault per 2 MiB, not one per 4 KiB, which dominates
// the reading of a large table. Falls back to ordinary memory.
#pragma once

#include <cstddef>
#include <memory>

namespace xb {

struct LargeBlockFree {
    size_t mapped = 0;  // bytes mapped; 0 for ordinary memory
    void operator()(char* p) const;
};
using LargeBlock = std::unique_ptr<char[], LargeBlockFree>;

// Uninitialised room for `bytes`; `huge` asks for huge pages (for 1 MiB and more).
LargeBlock allocateLargeBlock(size_t bytes, bool huge);
// Makes room for `bytes` keeping the first `kept` bytes; a mapped block grows by remapping its
// pages, neither copied nor cleared again.
void growLargeBlock(LargeBlock& block, size_t kept, size_t bytes);

}  // namespace xb
