// The records of a table held in memory in fixed blocks, so that appending never moves
// what is already there.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "LargeBlock.h"

namespace xb {

class RecordCache {
public:
    static constexpr size_t kBlockBytes = size_t(4) << 20;  // two huge pages

    // expectedRecords: records about to be loaded; a table of several MiB gets huge pages from
    // its first block, a smaller one from its second.
    void reset(size_t recordLength, size_t expectedRecords = 0) {
        len_ = recordLength;
        perBlock_ = std::max<size_t>(1, kBlockBytes / std::max<size_t>(1, recordLength));
        count_ = 0;
        blocks_.clear();
        hugeFirst_ = expectedRecords * recordLength >= kBlockBytes / 2;
    }
    size_t count() const { return count_; }
    size_t bytes() const { return count_ * len_; }
    // Records a block holds.
    size_t perBlock() const { return perBlock_; }
    // Record i (0-based) of count().
    char* at(size_t i) const { return blocks_[i / perBlock_].get() + (i % perBlock_) * len_; }
    // Room for one more record at the end; its bytes are to be filled by the caller.
    char* grow() {
        if (count_ % perBlock_ == 0) addBlock();
        return at(count_++);
    }
    void push(const char* record) { std::memcpy(grow(), record, len_); }
    // Room for count records at once (after reset), every block allocated but not yet touched, so
    // that the records can be filled by several threads.
    void allocate(size_t count) {
        while (blocks_.size() * perBlock_ < count) addBlock();
        count_ = count;
    }

private:
    // Not cleared: every record is written before it is read.
    void addBlock() { blocks_.push_back(allocateLargeBlock(perBlock_ * len_, hugeFirst_ || !blocks_.empty())); }

    size_t len_ = 0;
    size_t perBlock_ = 1;
    size_t count_ = 0;
    bool hugeFirst_ = false;
    std::vector<LargeBlock> blocks_;
};

}  // namespace xb
