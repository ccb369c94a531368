/*
 * Allocates, grows and frees large character blocks, either as anonymous mappings aligned for huge
 * pages or with new[]. The size kept in the deleter tells the two kinds apart: it decides between
 * munmap and delete[], and whether growing can remap. If a mapping or remapping fails, the code
 * goes on to the next plainer way.
 */
#include "LargeBlock.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace xb {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

}  // namespace

void LargeBlockFree::operator()(char* p) const {
    if (!p) return;
    if (mapped)
        ::munmap(p, mapped);
    else
        delete[] p;
}

LargeBlock allocateLargeBlock(size_t bytes, bool huge) {
#ifdef MADV_HUGEPAGE
    if (huge && bytes >= kHugePage / 2) {
        // Mapped one huge page beyond the need, so that the block can start on a huge page's
        // boundary; the ends cut off are given back at once.
        const size_t mapped = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* raw = ::mmap(nullptr, mapped + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw != MAP_FAILED) {
            auto* base = static_cast<char*>(raw);
            const auto address = reinterpret_cast<std::uintptr_t>(base);
            // An address 1 MiB past a boundary moves up by 1 MiB; the outer remainder keeps an
            // aligned address where it is.
            char* start = base + ((kHugePage - address % kHugePage) % kHugePage);
            if (start > base) ::munmap(base, size_t(start - base));
            const size_t tail = size_t(base + mapped + kHugePage - (start + mapped));
            if (tail) ::munmap(start + mapped, tail);
            ::madvise(start, mapped, MADV_HUGEPAGE);  // a refusal leaves ordinary pages
            return LargeBlock(start, LargeBlockFree{mapped});
        }
    }
#endif
    return LargeBlock(new char[bytes], LargeBlockFree{0});
}

void growLargeBlock(LargeBlock& block, size_t kept, size_t bytes) {
#if defined(MADV_HUGEPAGE) && defined(MREMAP_MAYMOVE)
    if (const size_t mapped = block.get_deleter().mapped; block && mapped) {
        if (bytes <= mapped) return;
        const size_t wanted = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* moved = ::mremap(block.get(), mapped, wanted, MREMAP_MAYMOVE);
        if (moved != MAP_FAILED) {
            // The old address is no longer mapped here, so it is released before the assignment,
            // which would otherwise unmap it.
            block.release();
            ::madvise(moved, wanted, MADV_HUGEPAGE);
            block = LargeBlock(static_cast<char*>(moved), LargeBlockFree{wanted});
            return;
        }
    }
#endif
    LargeBlock more = allocateLargeBlock(bytes, true);
    // kept may not exceed either block; 0 also covers an empty one.
    if (kept) std::memcpy(more.get(), block.get(), kept);
    block = std::move(more);
}

}  // namespace xb
