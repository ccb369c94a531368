/*
 * Keeps two views of the same blocks in step: uses_, ordered by first block, and runs_, the gaps
 * before its entries, ordered by length. add and remove take out the runs beside the entry they
 * change while the old neighbours still give the bounds, then put in the new ones. Nothing is
 * recorded until startFill.
 */
#include "MemoUse.h"

#include <iterator>

namespace xb {

void MemoUse::forget() {
    uses_.clear();
    runs_.clear();
    known_ = false;
    overlapping_ = false;
}

void MemoUse::startFill() {
    forget();
    known_ = true;
}

// The runs are kept while no two memos run over each other; after that only past the end of the
// file is free, and they are no longer looked at.
void MemoUse::eraseRunBefore(Uses::const_iterator next) {
    const uint64_t from = next == uses_.begin() ? 1 : endOf(std::prev(next));
    if (from < next->first) runs_.erase({uint32_t(next->first - from), uint32_t(from)});
}

void MemoUse::insertRunBefore(Uses::const_iterator next) {
    const uint64_t from = next == uses_.begin() ? 1 : endOf(std::prev(next));
    if (from < next->first) runs_.insert({uint32_t(next->first - from), uint32_t(from)});
}

void MemoUse::add(uint32_t first, uint32_t blocks) {
    if (!known_ || first == 0) return;
    auto at = uses_.find(first);
    if (at != uses_.end()) {
        // A memo that two pointers share holds what the longer length says.
        ++at->second.pointers;
        if (blocks > at->second.blocks) {
            const auto next = std::next(at);
            if (!overlapping_ && next != uses_.end()) eraseRunBefore(next);
            at->second.blocks = blocks;
            if (!overlapping_ && next != uses_.end()) insertRunBefore(next);
        }
    } else {
        const auto next = uses_.lower_bound(first);
        // With memos at block 1 (2 blocks) and block 10, adding 3 blocks at 5 replaces the run of
        // 7 from 3 by runs of 2 from 3 and 2 from 8.
        if (!overlapping_ && next != uses_.end()) eraseRunBefore(next);
        at = uses_.emplace_hint(next, first, Use{blocks, 1});
        if (!overlapping_) {
            insertRunBefore(at);
            if (next != uses_.end()) insertRunBefore(next);
        }
    }
    // Checking the direct neighbours is enough, as the memos were disjoint until now. The mark
    // stays until forget(), even if remove() takes the overlapping memo away.
    if (at != uses_.begin() && endOf(std::prev(at)) > first) overlapping_ = true;
    if (const auto next = std::next(at); next != uses_.end() && endOf(at) > next->first) overlapping_ = true;
    if (overlapping_) runs_.clear();
}

void MemoUse::remove(uint32_t first) {
    if (!known_ || first == 0) return;
    const auto at = uses_.find(first);
    if (at == uses_.end() || --at->second.pointers > 0) return;
    const auto next = std::next(at);
    if (!overlapping_) {
        eraseRunBefore(at);
        if (next != uses_.end()) eraseRunBefore(next);
    }
    uses_.erase(at);
    if (!overlapping_ && next != uses_.end()) insertRunBefore(next);
}

uint32_t MemoUse::freeRun(uint32_t blocks) const {
    if (!known_ || overlapping_ || blocks == 0) return 0;
    // Pairs sort by length, then first block, so this finds the shortest run that fits, the lowest
    // one among equals.
    if (const auto run = runs_.lower_bound({blocks, 0}); run != runs_.end()) return run->second;
    if (uses_.empty()) return 1;
    const uint64_t end = endOf(std::prev(uses_.end()));
    return end < 0xFFFFFFFFu ? uint32_t(end) : 0;
}

}  // namespace xb
