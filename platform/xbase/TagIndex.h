// The entries of one tag in key order, kept in memory while the table is open: fixed-width keys
// with their record numbers in flat sorted arrays (blocks of some dozens of entries, so that an
// append or a rewrite moves entries within one block only). Built from the records in one pass
// and sorted once. Entries added are held aside, unsorted, until the tag is next read: then a few
// are placed one by one, many are sorted and merged in one pass.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LargeBlock.h"

namespace xb {

struct TagEntry {
    std::string key;  // text keys, blank-padded to the key length
    double num = 0;   // numeric keys
    uint32_t rec = 0;
};

class TagIndex {
public:
    // Empties the index and sets its order: numeric keys (8 bytes) or text keys of keyLength
    // bytes, ascending or descending; equal keys in record order.
    void reset(bool numeric, bool descending, int keyLength);
    // A unique tag's index answers otherRecordHas for entries not yet placed from a table of
    // their keys; another index places them first.
    void setUnique(bool unique) { unique_ = unique; }
    void clear();
    bool numeric() const { return numeric_; }
    size_t size() const { return count_ + heldCount_; }
    bool empty() const { return size() == 0; }

    // Puts `count` encoded entries (see encode), in any order, in key order at once.
    void buildFrom(const char* flat, size_t count);
    // Room for `count` encoded entries that buildIn orders where they lie: the blocks they fill.
    size_t buildBytes(size_t count) const { return std::max<size_t>(1, (count + kFill - 1) / kFill) * kBlock * stride_; }
    // The same on `count` entries at the start of `storage` (of buildBytes(room) bytes, room not
    // below count), which becomes the blocks' slab: no second copy of the entries is made. The
    // sort works in `scratch` (sortBytes(count) bytes) when given, else in memory of its own.
    void buildIn(LargeBlock storage, size_t count, size_t room, char* scratch = nullptr);
    static size_t sortBytes(size_t count) { return std::max<size_t>(sizeof(uint32_t), count * kSortPairBytes); }
    void insert(const TagEntry& e);
    bool erase(const TagEntry& e);  // false when the entry is not there
    // The same on entries in their fixed-width form (see encode).
    void insertEncoded(const char* entry);
    bool eraseEncoded(const char* entry);

    std::optional<TagEntry> first() const;
    std::optional<TagEntry> last() const;
    std::optional<TagEntry> lowerBound(const TagEntry& probe) const;  // first entry not before it
    std::optional<TagEntry> upperBound(const TagEntry& e) const;      // first entry after it
    std::optional<TagEntry> before(const TagEntry& e) const;          // last entry before it
    // True when a record other than e.rec holds e's key.
    bool otherRecordHas(const TagEntry& e) const;
    bool otherRecordHasEncoded(const char* entry) const;
    // Every entry in key order.
    template <class F>
    void forEach(F f) const {
        settle();
        for (const Block& b : blocks_)
            for (uint32_t i = 0; i < b.count; ++i) f(decode(b.at(i, stride_)));
    }
    // Every entry in key order, in its fixed-width form. Entries only held aside are walked
    // through their sorted order where they lie, not placed: placing them would copy each once
    // more for a walk that is often the last look at them (the index written on close).
    template <class F>
    void forEachEncoded(F f) const {
        if (count_ == 0 && heldCount_ > 0 && !oneByOne_) {
            const LargeBlock sorted = sortedOrder(held_.get(), heldCount_);
            const uint32_t* order = orderOf(sorted);
            for (size_t i = 0; i < heldCount_; ++i) f(held_.get() + size_t(order[i]) * stride_);
            return;
        }
        settle();
        for (const Block& b : blocks_)
            for (uint32_t i = 0; i < b.count; ++i) f(b.at(i, stride_));
    }
    // Bytes held for the entries.
    size_t memoryBytes() const;

    size_t stride() const { return stride_; }
    // An entry in its fixed-width form: the key (a text key padded with zero bytes, which sort
    // before every key byte, as a shorter text does) and then the record number.
    void encode(const TagEntry& e, char* out) const;
    TagEntry decode(const char* p) const;
    size_t width() const { return width_; }
    static constexpr size_t kMaxStride = 100 + sizeof(uint32_t);  // the longest text key and a record

private:
    static constexpr size_t kMaxKey = 100;   // the longest text key
    static constexpr uint32_t kBlock = 64;   // entries a block holds
    static constexpr uint32_t kFill = 56;    // entries a block gets when built
    static constexpr size_t kSlabBytes = size_t(4) << 20;  // the most allocated at once
    struct Block {
        char* data = nullptr;  // kBlock entries, in one of the slabs
        uint32_t count = 0;
        char* at(uint32_t i, size_t stride) { return data + i * stride; }
        const char* at(uint32_t i, size_t stride) const { return data + i * stride; }
    };
    struct Place {
        size_t block;
        uint32_t index;
    };

    int compare(const char* a, const char* b) const;
    // Places the entries held aside (see above).
    void settle() const;
    void insertNow(const char* entry) const;
    // Fills the blocks from `count` entries at base, in the order given (nullptr: as they stand).
    void fillBlocks(const char* base, const uint32_t* order, size_t count) const;
    // The held entry's key (for the held entries' table of keys).
    size_t heldHash(const char* entry) const;
    bool sameKey(const char* a, const char* b) const;
    void holdIndex(uint32_t k) const;
    void growHeld();
    // The order of `count` encoded entries at base: by key, then by record (see orderOf).
    LargeBlock sortedOrder(const char* base, size_t count) const;
    // The same in `scratch` of sortBytes(count) bytes: the order is left at its start.
    void sortIn(const char* base, size_t count, char* scratch) const;
    static constexpr size_t kSortPairBytes = 2 * 12;  // two arrays of a sort word and an entry
    static uint32_t* orderOf(const LargeBlock& sorted) { return reinterpret_cast<uint32_t*>(sorted.get()); }
    int compareKeys(const char* a, const char* b) const;
    Block newBlock() const;
    void freeBlock(Block& b) const;
    Place end() const { return {blocks_.size(), 0}; }
    bool atEnd(Place p) const { return p.block >= blocks_.size(); }
    const char* entryAt(Place p) const { return blocks_[p.block].at(p.index, stride_); }
    Place next(Place p) const;
    // The first entry not before (strict: after) the encoded entry.
    Place lowerPlace(const char* probe, bool strict) const;
    std::optional<TagEntry> entry(Place p) const;

    bool numeric_ = false;
    bool descending_ = false;
    size_t width_ = 8;
    size_t stride_ = 12;
    // The placed entries (the reading operations place the held ones first, so they change them).
    mutable size_t count_ = 0;
    mutable std::vector<Block> blocks_;
    mutable std::vector<LargeBlock> slabs_;
    mutable std::vector<char*> free_;  // blocks of the slabs not in use
    mutable size_t slabBlocks_ = 0;    // blocks in the slabs
    // The entries held aside in their order of arrival, and a table of their keys (per slot the
    // key's hash in the high half and held index + 1 in the low; 0 for a free slot) for the
    // duplicate test of unique tags.
    mutable LargeBlock held_;
    mutable size_t heldRoom_ = 0;  // entries held_ has room for
    mutable size_t heldCount_ = 0;
    // The table's slots: huge pages when large, since every probe lands anywhere in it.
    class Slots {
    public:
        size_t size() const { return size_; }
        uint64_t& operator[](size_t i) const { return reinterpret_cast<uint64_t*>(mem_.get())[i]; }
        void clear() {
            mem_.reset();
            size_ = 0;
        }
        void assignEmpty(size_t n) {
            mem_ = allocateLargeBlock(n * sizeof(uint64_t), true);
            std::memset(mem_.get(), 0, n * sizeof(uint64_t));
            size_ = n;
        }

    private:
        LargeBlock mem_;
        size_t size_ = 0;
    };
    mutable Slots heldSlots_;
    // A key that is not a number compares equal to every key: once one is in, entries are placed
    // one by one, as the comparisons place them.
    bool oneByOne_ = false;
    bool unique_ = false;
};

}  // namespace xb
