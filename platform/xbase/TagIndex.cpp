#include "TagIndex.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <numeric>

namespace xb {

namespace {

constexpr size_t kAhead = 16;  // entries fetched ahead of a gather through an order

}  // namespace

void TagIndex::reset(bool numeric, bool descending, int keyLength) {
    numeric_ = numeric;
    descending_ = descending;
    width_ = numeric ? sizeof(double) : std::min(size_t(std::max(keyLength, 1)), kMaxKey);
    stride_ = width_ + sizeof(uint32_t);
    clear();
}

void TagIndex::clear() {
    held_.reset();
    heldRoom_ = 0;
    heldCount_ = 0;
    heldSlots_.clear();
    oneByOne_ = false;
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

TagIndex::Block TagIndex::newBlock() const {
    if (free_.empty()) {
        // Slabs double up to a few MiB, so that a small table holds little; the largest take
        // huge pages.
        const size_t most = std::max<size_t>(1, kSlabBytes / (kBlock * stride_));
        const size_t blocks = std::min<size_t>(most, std::max<size_t>(1, slabBlocks_));
        slabs_.push_back(allocateLargeBlock(blocks * kBlock * stride_, blocks == most));
        char* slab = slabs_.back().get();
        for (size_t i = blocks; i-- > 0;) free_.push_back(slab + i * kBlock * stride_);
        slabBlocks_ += blocks;
    }
    Block b;
    b.data = free_.back();
    free_.pop_back();
    return b;
}

void TagIndex::freeBlock(Block& b) const {
    free_.push_back(b.data);
    b.data = nullptr;
    b.count = 0;
}

void TagIndex::buildFrom(const char* flat, size_t count) {
    LargeBlock storage = allocateLargeBlock(buildBytes(count), true);
    if (count) std::memcpy(storage.get(), flat, count * stride_);
    buildIn(std::move(storage), count, count);
}

void TagIndex::buildIn(LargeBlock storage, size_t count, size_t room, char* scratch) {
    clear();
    if (count == 0) return;
    char* const base = storage.get();
    if (numeric_)
        for (size_t i = 0; i < count && !oneByOne_; ++i) {
            double x;
            std::memcpy(&x, base + i * stride_, sizeof x);
            oneByOne_ = x != x;
        }
    // The entries are moved into key order where they lie, one cycle of the order at a time
    // (an entry whose place is taken is marked by its place's own number)...
    {
        LargeBlock own;
        if (!scratch) {
            own = allocateLargeBlock(sortBytes(count), true);
            scratch = own.get();
        }
        sortIn(base, count, scratch);
        uint32_t* const order = reinterpret_cast<uint32_t*>(scratch);
        char spare[kMaxStride];
        for (size_t i = 0; i < count; ++i) {
            if (order[i] == i) continue;
            std::memcpy(spare, base + i * stride_, stride_);
            size_t at = i;
            for (;;) {
                const size_t from = order[at];
                order[at] = uint32_t(at);
                if (from == i) {
                    std::memcpy(base + at * stride_, spare, stride_);
                    break;
                }
                std::memcpy(base + at * stride_, base + from * stride_, stride_);
                at = from;
            }
        }
    }
    // ...then spread over blocks of kFill, the last first, so that no run is overwritten
    // before it is moved (a block starts at or after the run it takes).
    const size_t blocks = (count + kFill - 1) / kFill;
    blocks_.resize(blocks);
    for (size_t b = blocks; b-- > 0;) {
        const size_t first = b * kFill;
        const size_t n = std::min<size_t>(kFill, count - first);
        char* data = base + b * kBlock * stride_;
        std::memmove(data, base + first * stride_, n * stride_);
        blocks_[b].data = data;
        blocks_[b].count = uint32_t(n);
    }
    // The blocks of the room beyond the entries' are kept for the entries to come.
    const size_t roomBlocks = buildBytes(room) / (kBlock * stride_);
    for (size_t b = roomBlocks; b-- > blocks;) free_.push_back(base + b * kBlock * stride_);
    slabs_.push_back(std::move(storage));
    slabBlocks_ = roomBlocks;
    count_ = count;
}

void TagIndex::fillBlocks(const char* base, const uint32_t* order, size_t count) const {
    for (auto& b : blocks_) freeBlock(b);
    blocks_.clear();
    const size_t needed = (count + kFill - 1) / kFill;
    blocks_.reserve(needed);
    if (free_.size() < needed) {
        // The blocks missing, in one slab (huge pages when large).
        const size_t blocks = needed - free_.size();
        slabs_.push_back(allocateLargeBlock(blocks * kBlock * stride_, true));
        char* slab = slabs_.back().get();
        for (size_t i = blocks; i-- > 0;) free_.push_back(slab + i * kBlock * stride_);
        slabBlocks_ += blocks;
    }
    for (size_t i = 0; i < count; i += kFill) {
        Block b = newBlock();
        const size_t n = std::min<size_t>(kFill, count - i);
        if (order)
            for (size_t k = 0; k < n; ++k) {
                // The entries are gathered from all over base: the next few are asked for ahead.
                if (i + k + kAhead < count) __builtin_prefetch(base + size_t(order[i + k + kAhead]) * stride_);
                std::memcpy(b.at(uint32_t(k), stride_), base + size_t(order[i + k]) * stride_, stride_);
            }
        else
            std::memcpy(b.data, base + i * stride_, n * stride_);
        b.count = uint32_t(n);
        blocks_.push_back(b);
    }
    count_ = count;
}

size_t TagIndex::heldHash(const char* entry) const {
    uint64_t h = 1469598103934665603ull;
    if (numeric_) {
        double x;
        std::memcpy(&x, entry, sizeof x);
        if (x == 0) x = 0.0;  // -0 is the key 0
        std::memcpy(&h, &x, sizeof h);
    } else {
        for (size_t i = 0; i < width_; ++i) h = (h ^ static_cast<unsigned char>(entry[i])) * 1099511628211ull;
    }
    // Every bit of the key reaches the low bits the table's mask keeps (whole numbers differ only
    // in their high bits).
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebull;
    h ^= h >> 31;
    return size_t(h);
}

bool TagIndex::sameKey(const char* a, const char* b) const { return compareKeys(a, b) == 0; }

void TagIndex::holdIndex(uint32_t k) const {
    const size_t mask = heldSlots_.size() - 1;
    const uint64_t h = heldHash(held_.get() + size_t(k) * stride_);
    for (size_t s = h & mask;; s = (s + 1) & mask) {
        if (heldSlots_[s] == 0) {
            heldSlots_[s] = (h >> 32 << 32) | (uint64_t(k) + 1);
            return;
        }
    }
}

void TagIndex::growHeld() {
    // Doubled; a large room takes huge pages and grows without copying.
    const size_t room = std::max<size_t>(256, 2 * heldRoom_);
    growLargeBlock(held_, heldCount_ * stride_, room * stride_);
    heldRoom_ = room;
}

void TagIndex::settle() const {
    if (heldCount_ == 0) return;
    const size_t k = heldCount_;
    const LargeBlock held = std::move(held_);
    heldRoom_ = 0;
    heldCount_ = 0;
    heldSlots_.clear();
    if (k < 64 || k * 32 < count_) {
        for (size_t i = 0; i < k; ++i) insertNow(held.get() + i * stride_);
        return;
    }
    // Many: sort them and merge them with the placed entries in one pass.
    const LargeBlock sorted = sortedOrder(held.get(), k);
    const uint32_t* order = orderOf(sorted);
    if (count_ == 0) {
        fillBlocks(held.get(), order, k);
        return;
    }
    // Every entry of it is written below.
    const LargeBlock all = allocateLargeBlock((count_ + k) * stride_, true);
    char* out = all.get();
    size_t h = 0;
    for (const Block& b : blocks_) {
        for (uint32_t i = 0; i < b.count; ++i) {
            const char* placed = b.at(i, stride_);
            while (h < k && compare(held.get() + size_t(order[h]) * stride_, placed) < 0) {
                std::memcpy(out, held.get() + size_t(order[h++]) * stride_, stride_);
                out += stride_;
            }
            std::memcpy(out, placed, stride_);
            out += stride_;
        }
    }
    for (; h < k; ++h, out += stride_) std::memcpy(out, held.get() + size_t(order[h]) * stride_, stride_);
    fillBlocks(all.get(), nullptr, count_ + k);
}

LargeBlock TagIndex::sortedOrder(const char* base, size_t count) const {
    // Fresh memory costs a page fault a page, so a large block takes huge pages.
    LargeBlock block = allocateLargeBlock(sortBytes(count), true);
    sortIn(base, count, block.get());
    return block;
}

void TagIndex::sortIn(const char* base, size_t count, char* scratch) const {
    // The sort's working arrays, the order written over them at the end.
    struct __attribute__((packed)) Pair {
        uint64_t word;
        uint32_t entry;
    };
    static_assert(2 * sizeof(Pair) == kSortPairBytes);
    uint32_t* const order = reinterpret_cast<uint32_t*>(scratch);
    Pair* const pairs = reinterpret_cast<Pair*>(scratch);
    Pair* const other = pairs + count;
    auto byEntries = [&](uint32_t a, uint32_t b) { return compare(base + a * stride_, base + b * stride_) < 0; };
    if (count < 2) {
        if (count) order[0] = 0;
        return;
    }
    // Each entry's sort word (in its pair): for numbers the key's order as an unsigned integer (equal numbers
    // equal words), for text the first eight bytes at which keys differ at all (bytes where every
    // key holds the same byte cannot order two keys).
    bool decisive = true;  // equal words mean equal keys
    if (numeric_) {
        for (size_t i = 0; i < count; ++i) {
            double x;
            std::memcpy(&x, base + i * stride_, sizeof x);
            if (x != x) {  // a key that is not a number: the comparisons decide
                std::iota(order, order + count, 0u);
                std::sort(order, order + count, byEntries);
                return;
            }
            if (x == 0) x = 0.0;  // -0 sorts with 0
            uint64_t u;
            std::memcpy(&u, &x, sizeof u);
            pairs[i].word = (u >> 63) ? ~u : u | (uint64_t(1) << 63);
        }
    } else {
        const size_t words = (width_ + 7) / 8;
        uint64_t differs[(kMaxKey + 7) / 8] = {};
        uint64_t first[(kMaxKey + 7) / 8] = {};
        std::memcpy(first, base, width_);
        for (size_t i = 1; i < count; ++i) {
            uint64_t key[(kMaxKey + 7) / 8] = {};
            std::memcpy(key, base + i * stride_, width_);
            for (size_t w = 0; w < words; ++w) differs[w] |= key[w] ^ first[w];
        }
        size_t at[8];
        size_t used = 0, varying = 0;
        for (size_t p = 0; p < width_; ++p) {
            if (!((differs[p / 8] >> (8 * (p % 8))) & 0xFF)) continue;
            ++varying;
            if (used < 8) at[used++] = p;
        }
        decisive = varying <= 8;
        for (size_t i = 0; i < count; ++i) {
            const auto* key = reinterpret_cast<const unsigned char*>(base + i * stride_);
            uint64_t u = 0;
            for (size_t k = 0; k < used; ++k) u = (u << 8) | key[at[k]];
            pairs[i].word = used ? u << (8 * (8 - used)) : 0;
        }
    }
    if (descending_)
        for (size_t i = 0; i < count; ++i) pairs[i].word = ~pairs[i].word;
    // Least significant byte first over (word, entry) pairs, each pass keeping the order of equal
    // bytes: equal words stay in their entries' order. The pairs move whole, so that no pass
    // looks a word up at random.
    size_t counts[8][256] = {};
    for (size_t i = 0; i < count; ++i) {
        pairs[i].entry = uint32_t(i);
        const uint64_t word = pairs[i].word;
        for (int d = 0; d < 8; ++d) ++counts[d][(word >> (8 * d)) & 0xFF];
    }
    Pair* from = pairs;
    Pair* to = other;
    for (int d = 0; d < 8; ++d) {
        size_t* c = counts[d];
        if (c[(from[0].word >> (8 * d)) & 0xFF] == count) continue;  // every word holds the same byte
        size_t sum = 0;
        for (int v = 0; v < 256; ++v) {
            const size_t n = c[v];
            c[v] = sum;
            sum += n;
        }
        for (size_t i = 0; i < count; ++i) to[c[(from[i].word >> (8 * d)) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    // Equal words: the whole keys and the records decide, unless the words decide the keys and
    // the entries came in record order.
    bool recordOrder = true;
    for (size_t i = 1; i < count && recordOrder; ++i) {
        uint32_t a, b;
        std::memcpy(&a, base + (i - 1) * stride_ + width_, sizeof a);
        std::memcpy(&b, base + i * stride_ + width_, sizeof b);
        recordOrder = a < b;
    }
    if (!(decisive && recordOrder))
        for (size_t i = 0; i < count;) {
            size_t j = i + 1;
            while (j < count && from[j].word == from[i].word) ++j;
            if (j - i > 1)
                std::sort(from + i, from + j, [&](const Pair& a, const Pair& b) { return byEntries(a.entry, b.entry); });
            i = j;
        }
    // The order over the pairs from the block's start: an entry number is written only where
    // pairs already read lay.
    char* const out = scratch;
    const char* const in = reinterpret_cast<const char*>(from);
    for (size_t i = 0; i < count; ++i) {
        uint32_t e;
        std::memcpy(&e, in + i * sizeof(Pair) + offsetof(Pair, entry), sizeof e);
        std::memcpy(out + i * sizeof e, &e, sizeof e);
    }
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

std::optional<TagEntry> TagIndex::first() const {
    settle();
    return entry({0, 0});
}

std::optional<TagEntry> TagIndex::last() const {
    settle();
    if (blocks_.empty()) return std::nullopt;
    return entry({blocks_.size() - 1, blocks_.back().count - 1});
}

std::optional<TagEntry> TagIndex::lowerBound(const TagEntry& probe) const {
    settle();
    char raw[kMaxStride];
    encode(probe, raw);
    return entry(lowerPlace(raw, false));
}

std::optional<TagEntry> TagIndex::upperBound(const TagEntry& e) const {
    settle();
    char raw[kMaxStride];
    encode(e, raw);
    return entry(lowerPlace(raw, true));
}

std::optional<TagEntry> TagIndex::before(const TagEntry& e) const {
    settle();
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
    encode(e, raw);
    return otherRecordHasEncoded(raw);
}

bool TagIndex::otherRecordHasEncoded(const char* entry) const {
    uint32_t own;
    std::memcpy(&own, entry + width_, sizeof own);
    if (heldCount_ > 0 && !unique_) settle();  // only a unique tag keeps the table of held keys
    if (heldCount_ > 0) {
        const size_t mask = heldSlots_.size() - 1;
        const uint64_t h = heldHash(entry);
        for (size_t s = h & mask; heldSlots_[s] != 0; s = (s + 1) & mask) {
            // Only a slot whose key hashes alike is worth the look at its entry.
            if ((heldSlots_[s] >> 32) != (h >> 32)) continue;
            const char* held = held_.get() + size_t(uint32_t(heldSlots_[s]) - 1) * stride_;
            uint32_t rec;
            std::memcpy(&rec, held + width_, sizeof rec);
            if (rec != own && sameKey(held, entry)) return true;
        }
    }
    char probe[kMaxStride];
    std::memcpy(probe, entry, width_);
    const uint32_t none = 0;
    std::memcpy(probe + width_, &none, sizeof none);
    for (Place p = lowerPlace(probe, false); !atEnd(p); p = next(p)) {
        const char* at = entryAt(p);
        if (compareKeys(at, probe) != 0) return false;
        uint32_t rec;
        std::memcpy(&rec, at + width_, sizeof rec);
        if (rec != own) return true;
    }
    return false;
}

void TagIndex::insert(const TagEntry& e) {
    char raw[kMaxStride];
    encode(e, raw);
    insertEncoded(raw);
}

void TagIndex::insertEncoded(const char* raw) {
    if (numeric_ && !oneByOne_) {
        double x;
        std::memcpy(&x, raw, sizeof x);
        if (x != x) {
            settle();
            oneByOne_ = true;
        }
    }
    if (oneByOne_) {
        insertNow(raw);
        return;
    }
    // Held aside; a unique tag's table of keys (a power of two of slots, for the probe's mask)
    // stays at most half full. (Another tag's keys repeat: their slots would cluster.)
    if (heldCount_ == heldRoom_) growHeld();
    std::memcpy(held_.get() + heldCount_ * stride_, raw, stride_);
    ++heldCount_;
    if (!unique_) return;
    if (heldSlots_.size() < 2 * heldCount_) {
        heldSlots_.assignEmpty(std::bit_ceil(std::max<size_t>(64, 4 * heldCount_)));
        for (uint32_t k = 0; k < heldCount_; ++k) holdIndex(k);
    } else {
        holdIndex(uint32_t(heldCount_ - 1));
    }
}

void TagIndex::insertNow(const char* raw) const {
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
    return eraseEncoded(raw);
}

bool TagIndex::eraseEncoded(const char* raw) {
    settle();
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
    return heldRoom_ * stride_ + heldSlots_.size() * sizeof(uint64_t) + blocks_.capacity() * sizeof(Block) + free_.capacity() * sizeof(char*) +
           slabs_.capacity() * sizeof(slabs_[0]) + slabBlocks_ * kBlock * stride_;
}

}  // namespace xb
