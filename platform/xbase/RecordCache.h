// The records of a table held in memory in fixed blocks, so that appending never moves
// what is already there.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace xb {

class RecordCache {
public:
    static constexpr size_t kPerBlock = 4096;  // records per block

    void reset(size_t recordLength) {
        len_ = recordLength;
        count_ = 0;
        blocks_.clear();
    }
    size_t count() const { return count_; }
    size_t bytes() const { return count_ * len_; }
    // Record i (0-based) of count().
    char* at(size_t i) const { return blocks_[i / kPerBlock].get() + (i % kPerBlock) * len_; }
    // Room for one more record at the end; its bytes are to be filled by the caller.
    char* grow() {
        // Not cleared: every record is written before it is read.
        if (count_ % kPerBlock == 0) blocks_.push_back(std::make_unique_for_overwrite<char[]>(kPerBlock * len_));
        return at(count_++);
    }
    void push(const char* record) { std::memcpy(grow(), record, len_); }

private:
    size_t len_ = 0;
    size_t count_ = 0;
    std::vector<std::unique_ptr<char[]>> blocks_;
};

}  // namespace xb
