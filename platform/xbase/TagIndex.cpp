#include "TagIndex.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace xb {

void TagIndex::reset(bool numeric, bool descending, int keyLength) {
    numeric_ = numeric;
    descending_ = descending;
    width_ = numeric ? sizeof(double) : std::min(size_t(std::max(keyLength, 1)), kMaxKey);
    stride_ = width_ + sizeof(uint32_t);
    clear();
}

void TagIndex::clear() {
    blocks_.clear();
    blocks_.shrink_to_fit();
    free_.clear();
    free_.shrink_to_fit();
    slabs_.clear();
    slabBlocks_ = 0;
    count_ = 0;
}

void TagIndex::encode(const TagEntry& e, char* out) const {
    if (numeric_) {
        std::memcpy(out, &e.num, sizeof(double));
    } else {
        const size_t n = std::min(e.key.size(), width_);
        std::memcpy(out, e.key.data(), n);
        std::memset(out + n, 0, width_ - n);
    }
    std::memcpy(out + width_, &e.rec, sizeof(uint32_t));
}

TagEntry TagIndex::decode(const char* p) const {
    TagEntry e;
    if (numeric_) std::memcpy(&e.num, p, sizeof(double));
    else e.key.assign(p, width_);
    std::memcpy(&e.rec, p + width_, sizeof(uint32_t));
    return e;
}

int TagIndex::compareKeys(const char* a, const char* b) const {
    int c;
    if (numeric_) {
        double x, y;
        std::memcpy(&x, a, sizeof x);
        std::memcpy(&y, b, sizeof y);
        c = x < y ? -1 : (x > y ? 1 : 0);
    } else {
        c = std::memcmp(a, b, width_);
        c = c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return descending_ ? -c : c;
}

int TagIndex::compare(const char* a, const char* b) const {
    if (const int c = compareKeys(a, b)) return c;
    uint32_t ra, rb;
    std::memcpy(&ra, a + width_, sizeof ra);
    std::memcpy(&rb, b + width_, sizeof rb);
    return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

TagIndex::Block TagIndex::newBlock() {
    if (free_.empty()) {
        // Slabs double up to kSlab blocks, so that a small table holds little.
        const size_t blocks = std::min<size_t>(kSlab, std::max<size_t>(1, slabBlocks_));
        slabs_.emplace_back(new char[blocks * kBlock * stride_]);
        char* slab = slabs_.back().get();
        for (size_t i = blocks; i-- > 0;) free_.push_back(slab + i * kBlock * stride_);
        slabBlocks_ += blocks;
    }
    Block b;
    b.data = free_.back();
    free_.pop_back();
    return b;
}

void TagIndex::freeBlock(Block& b) {
    free_.push_back(b.data);
    b.data = nullptr;
    b.count = 0;
}

void TagIndex::buildFrom(const std::vector<char>& flat, size_t count) {
    clear();
    std::vector<uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    const char* base = flat.data();
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return compare(base + a * stride_, base + b * stride_) < 0; });
    blocks_.reserve((count + kFill - 1) / kFill);
    for (size_t i = 0; i < count; i += kFill) {
        Block b = newBlock();
        const size_t n = std::min<size_t>(kFill, count - i);
        for (size_t k = 0; k < n; ++k) std::memcpy(b.at(uint32_t(k), stride_), base + order[i + k] * stride_, stride_);
        b.count = uint32_t(n);
        blocks_.push_back(std::move(b));
    }
    count_ = count;
}

TagIndex::Place TagIndex::lowerPlace(const char* probe, bool strict) const {
    // The first block whose last entry is not before (after) the probe, then the entry in it.
    auto beyond = [&](const char* entry) {
        const int c = compare(entry, probe);
        return strict ? c > 0 : c >= 0;
    };
    size_t lo = 0, hi = blocks_.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        const Block& b = blocks_[mid];
        if (beyond(b.at(b.count - 1, stride_))) hi = mid;
        else lo = mid + 1;
    }
    if (lo == blocks_.size()) return end();
    const Block& b = blocks_[lo];
    uint32_t l = 0, h = b.count - 1;
    while (l < h) {
        const uint32_t mid = l + (h - l) / 2;
        if (beyond(b.at(mid, stride_))) h = mid;
        else l = mid + 1;
    }
    return {lo, l};
}

TagIndex::Place TagIndex::next(Place p) const {
    if (++p.index < blocks_[p.block].count) return p;
    return {p.block + 1, 0};
}

std::optional<TagEntry> TagIndex::entry(Place p) const {
    if (atEnd(p)) return std::nullopt;
    return decode(entryAt(p));
}

std::optional<TagEntry> TagIndex::first() const { return entry({0, 0}); }

std::optional<TagEntry> TagIndex::last() const {
    if (blocks_.empty()) return std::nullopt;
    return entry({blocks_.size() - 1, blocks_.back().count - 1});
}

std::optional<TagEntry> TagIndex::lowerBound(const TagEntry& probe) const {
    char raw[kMaxStride];
    encode(probe, raw);
    return entry(lowerPlace(raw, false));
}

std::optional<TagEntry> TagIndex::upperBound(const TagEntry& e) const {
    char raw[kMaxStride];
    encode(e, raw);
    return entry(lowerPlace(raw, true));
}

std::optional<TagEntry> TagIndex::before(const TagEntry& e) const {
    char raw[kMaxStride];
    encode(e, raw);
    const Place p = lowerPlace(raw, false);
    if (atEnd(p)) return last();
    if (p.index > 0) return entry({p.block, p.index - 1});
    if (p.block == 0) return std::nullopt;
    return entry({p.block - 1, blocks_[p.block - 1].count - 1});
}

bool TagIndex::otherRecordHas(const TagEntry& e) const {
    char raw[kMaxStride];
    TagEntry probe = e;
    probe.rec = 0;
    encode(probe, raw);
    for (Place p = lowerPlace(raw, false); !atEnd(p); p = next(p)) {
        const char* at = entryAt(p);
        if (compareKeys(at, raw) != 0) return false;
        uint32_t rec;
        std::memcpy(&rec, at + width_, sizeof rec);
        if (rec != e.rec) return true;
    }
    return false;
}

void TagIndex::insert(const TagEntry& e) {
    char raw[kMaxStride];
    encode(e, raw);
    Place p = {0, 0};
    if (blocks_.empty()) {
        blocks_.push_back(newBlock());
    } else {
        p = lowerPlace(raw, false);
        if (atEnd(p)) p = {blocks_.size() - 1, blocks_.back().count};
    }
    if (blocks_[p.block].count == kBlock) {
        // A full block gives its upper half to a new block after it.
        Block upper = newBlock();
        Block& full = blocks_[p.block];
        const uint32_t keep = kBlock / 2;
        upper.count = kBlock - keep;
        std::memcpy(upper.data, full.at(keep, stride_), upper.count * stride_);
        full.count = keep;
        blocks_.insert(blocks_.begin() + std::ptrdiff_t(p.block) + 1, std::move(upper));
        if (p.index > keep) p = {p.block + 1, p.index - keep};
    }
    Block& b = blocks_[p.block];
    char* at = b.at(p.index, stride_);
    std::memmove(at + stride_, at, (b.count - p.index) * stride_);
    std::memcpy(at, raw, stride_);
    ++b.count;
    ++count_;
}

bool TagIndex::erase(const TagEntry& e) {
    char raw[kMaxStride];
    encode(e, raw);
    const Place p = lowerPlace(raw, false);
    if (atEnd(p) || compare(entryAt(p), raw) != 0) return false;
    Block& b = blocks_[p.block];
    char* at = b.at(p.index, stride_);
    std::memmove(at, at + stride_, (b.count - p.index - 1) * stride_);
    --b.count;
    --count_;
    if (b.count == 0) {
        freeBlock(b);
        blocks_.erase(blocks_.begin() + std::ptrdiff_t(p.block));
    }
    return true;
}

size_t TagIndex::memoryBytes() const {
    return blocks_.capacity() * sizeof(Block) + free_.capacity() * sizeof(char*) +
           slabs_.capacity() * sizeof(slabs_[0]) + slabBlocks_ * kBlock * stride_;
}

}  // namespace xb
