#include "MemoUse.h"

#include <iterator>
#include <limits>

namespace xb {

void MemoUse::forget() {
    uses_.clear();
    known_ = false;
    overlapping_ = false;
}

void MemoUse::startFill() {
    forget();
    known_ = true;
}

void MemoUse::add(uint32_t first, uint32_t blocks) {
    if (!known_ || first == 0) return;
    auto [at, added] = uses_.try_emplace(first);
    ++at->second.pointers;
    if (!added) {
        // A memo that two pointers share is taken by neither (pointers above 1).
        if (blocks > at->second.blocks) at->second.blocks = blocks;
    } else {
        at->second.blocks = blocks;
    }
    const uint64_t end = uint64_t(first) + at->second.blocks;
    if (at != uses_.begin()) {
        const auto before = std::prev(at);
        if (uint64_t(before->first) + before->second.blocks > first) overlapping_ = true;
    }
    if (const auto after = std::next(at); after != uses_.end() && end > after->first) overlapping_ = true;
}

void MemoUse::remove(uint32_t first) {
    if (!known_ || first == 0) return;
    const auto at = uses_.find(first);
    if (at == uses_.end()) return;
    if (--at->second.pointers == 0) uses_.erase(at);
}

void MemoUse::setBlocks(uint32_t first, uint32_t blocks) {
    if (!known_) return;
    const auto at = uses_.find(first);
    if (at != uses_.end()) at->second.blocks = blocks;
}

uint32_t MemoUse::reusable(uint32_t first) const {
    if (!known_ || overlapping_) return 0;
    const auto at = uses_.find(first);
    if (at == uses_.end() || at->second.pointers != 1) return 0;
    const auto after = std::next(at);
    return after == uses_.end() ? std::numeric_limits<uint32_t>::max() : after->first - first;
}

}  // namespace xb
