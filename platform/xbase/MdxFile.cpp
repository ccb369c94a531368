/*
 * Reads and writes index files made of 512-byte pages: a 2048-byte file header with the tag slots,
 * then for each tag a header and a tree of key nodes. Reading goes from slot to tag header to root
 * and checks page numbers and counts before it uses them. Writing goes the other way, from the
 * leaves up, and fills in each header once the pages it points to are known. The packed form of
 * numbers is shared by the writer and by callers that compare stored keys.
 */
#include "MdxFile.h"
#include "FileIo.h"

#include "Bytes.h"
#include "xbase.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xb {

namespace {

constexpr uint32_t kPage = 512;
constexpr uint32_t kPagesPerBlock = 2;
constexpr uint32_t kBlock = kPage * kPagesPerBlock;
// The slots start at byte 544 and take 32 bytes each, so 47 of them end exactly at byte 2048, the
// end of the header.
constexpr int kMaxTags = 47;

// A field filled to its last byte has no terminator, so the length is bounded by n as well.
std::string textAt(const unsigned char* p, size_t n) {
    size_t len = 0;
    while (len < n && p[len] != 0) ++len;
    return trim(std::string(reinterpret_cast<const char*>(p), len));
}

void putDate(unsigned char* p) {
    std::time_t now = std::time(nullptr);
    std::tm t {};
    localtime_r(&now, &t);
    // tm_year counts from 1900 and tm_mon from 0: March 2024 is stored as 124 and 3.
    p[0] = uint8_t(t.tm_year);
    p[1] = uint8_t(t.tm_mon + 1);
    p[2] = uint8_t(t.tm_mday);
}

}  // namespace

namespace {

// The 12 bytes of a numeric key into b (zeroed by the caller).
void packNumericKey(double v, unsigned char* b) {
    // Zero, infinities and NaN share one form without digits, which decodes to 0.
    if (!std::isfinite(v) || v == 0) {
        b[0] = 0x34;
        b[1] = 0x01;
        return;
    }
    // 15 significant digits: what a double holds reliably. A whole number below 10^15 has its
    // own digits (what "%.14e" prints of it); any other number is printed.
    char digits[24];
    int count = 0, exp10 = 0;  // value = 0.d1d2... x 10^exp10
    const double a = std::fabs(v);
    if (a < 1e15 && a == std::floor(a)) {
        char text[24];
        // 1234 gives the digits 1234 and exp10 = 4, that is 0.1234 x 10^4.
        int n = std::snprintf(text, sizeof text, "%lld", static_cast<long long>(a));
        std::memcpy(digits, text, size_t(n));
        count = n;
        exp10 = n;
    } else {
        // 0.05 prints as 5.00000000000000e-02, giving exp10 = -1, that is 0.5 x 10^-1. The digits
        // are read from buf + 2, past the decimal sign.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.14e", a);  // d.dddddddddddddde[+-]xx, whatever the decimal sign
        digits[count++] = buf[0];
        const char* p = buf + 2;
        while (*p && *p != 'e') digits[count++] = *p++;
        exp10 = std::atoi(p + 1) + 1;
    }
    // The exponent byte is 0x34 (52) plus exp10, so this range keeps it between 0 and 127; a
    // number outside it takes the form of zero.
    if (exp10 < -52 || exp10 > 75) return packNumericKey(0, b);
    b[0] = uint8_t(0x34 + exp10);
    while (count > 1 && digits[count - 1] == '0') --count;
    // Two digits share a byte, so the count is rounded up to an even one. For -12.5 the digits are
    // 125 and exp10 is 2: b[0] is 0x36, b[1] is 0x91 (4 shifted left by 2, the low bit and the
    // sign bit), and the digit bytes are 0x12 and 0x50.
    const int even = count % 2 ? count + 1 : count;
    b[1] = uint8_t((even << 2) | 1 | (v < 0 ? 0x80 : 0));
    for (int i = 0; i < count && i < 20; ++i) {
        const unsigned d = unsigned(digits[i] - '0');
        b[2 + i / 2] |= uint8_t(i % 2 == 0 ? d << 4 : d);
    }
}

}  // namespace

std::string encodeNumericKey(double v) {
    // The bytes must start as zeros because the digits are merged in with OR.
    std::string k(12, '\0');
    packNumericKey(v, reinterpret_cast<unsigned char*>(&k[0]));
    return k;
}

// Adds up all 20 digit places without looking at the count in p[1], so keys that differ only in
// that count give the same number. 0x36 with the digit bytes 0x12 and 0x50 gives 0.125 x 10^2 =
// 12.5.
double decodeNumericKey(const unsigned char* p) {
    double m = 0, scale = 0.1;
    for (int i = 0; i < 20; ++i) {
        const unsigned d = (i % 2 == 0) ? (p[2 + i / 2] >> 4) : (p[2 + i / 2] & 0x0F);
        m += d * scale;
        scale /= 10;
    }
    // Returned before the sign is applied, so that no negative zero comes out.
    if (m == 0) return 0;
    const double v = m * std::pow(10.0, int(p[0]) - 0x34);
    return (p[1] & 0x80) ? -v : v;
}

int readMdxTags(const std::string& path, std::vector<TagDef>& tags, std::string& tableName) {
    tags.clear();
    tableName.clear();
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.isOpen()) return e4index;
    struct stat st {};
    int rc = 0;
    auto readAt = [&](unsigned char* p, size_t n, long long off) { return preadAll(fd.get(), p, n, off, e4index) == 0; };
    std::vector<unsigned char> head(2048);
    if (::fstat(fd.get(), &st) != 0 || st.st_size < 2048 || !readAt(head.data(), head.size(), 0)) rc = e4index;
    const long long size = st.st_size;
    if (rc == 0) {
        const unsigned pagesPerBlock = get16(&head[20]);
        const unsigned count = get16(&head[28]);
        if (head[0] != 2 || head[26] != 32 || pagesPerBlock < 1 || pagesPerBlock > 64 || count > kMaxTags) rc = e4index;
        tableName = upper(textAt(&head[4], 16));
        for (unsigned i = 0; rc == 0 && i < count; ++i) {
            // The count was limited to 47 above, which keeps every slot inside the 2048 bytes
            // read.
            const unsigned char* slot = &head[544 + 32 * i];
            const uint32_t page = get32(slot);
            // Pages 0 to 3 are the file header, so no tag can start below 4, and the tag header
            // needs two whole pages inside the file. The sum is taken in long long as page may be
            // close to the 32-bit limit.
            if (page < 4 || ((long long)page + 2) * kPage > size) { rc = e4index; break; }
            std::vector<unsigned char> th(1024);
            if (!readAt(th.data(), th.size(), (long long)page * kPage)) { rc = e4index; break; }
            TagDef t;
            t.name = upper(textAt(slot + 4, 11));
            t.keyType = char(th[9]);
            t.keyLength = get16(&th[12]);
            t.descending = (th[8] & 0x08) != 0;
            // Either mark is enough; writeTag sets both.
            t.unique = th[23] != 0 || (th[8] & 0x40) != 0;
            t.expression = textAt(&th[24], 220);
            // The filter text counts only when its flag byte is set.
            if (th[245] != 0) t.filter = textAt(&th[762], 220);
            if (t.name.empty() || t.expression.empty() || (t.keyType != 'C' && t.keyType != 'N' && t.keyType != 'D') ||
                t.keyLength < 1 || t.keyLength > 100) {
                rc = e4index;
                break;
            }
            tags.push_back(std::move(t));
        }
    }
    // A bad tag spoils the whole result: the caller gets all the definitions or none.
    if (rc != 0) {
        tags.clear();
        tableName.clear();
    }
    return rc;
}

int readMdxKeys(const std::string& path, const std::string& tagName, MdxStoredKeys& out) {
    out = MdxStoredKeys{};
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.isOpen()) return e4index;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || st.st_size < 2048) return e4index;
    const long long size = st.st_size;
    auto readAt = [&](unsigned char* p, size_t n, long long off) { return preadAll(fd.get(), p, n, off, e4index) == 0; };
    std::vector<unsigned char> head(2048);
    if (!readAt(head.data(), head.size(), 0)) return e4index;
    const unsigned pagesPerBlock = get16(&head[20]);
    const unsigned count = get16(&head[28]);
    if (head[0] != 2 || head[26] != 32 || pagesPerBlock < 1 || pagesPerBlock > 64 || count > kMaxTags) return e4index;
    // Stays 0 when no slot has the name, and the test for pages below 4 then turns that into
    // e4index.
    uint32_t headerPage = 0;
    for (unsigned i = 0; i < count && headerPage == 0; ++i)
        if (upper(textAt(&head[544 + 32 * i] + 4, 11)) == upper(tagName)) headerPage = get32(&head[544 + 32 * i]);
    std::vector<unsigned char> th(1024);
    if (headerPage < 4 || ((long long)headerPage + 2) * kPage > size || !readAt(th.data(), th.size(), (long long)headerPage * kPage))
        return e4index;
    // The block size comes from the file, not from kBlock, so files with larger nodes can be read
    // too.
    const size_t blockBytes = size_t(pagesPerBlock) * kPage;
    out.keyType = char(th[9]);
    out.keyLength = get16(&th[12]);
    // An entry is a 4-byte record or page number followed by the key, hence the least size of 4 +
    // keyLength.
    const size_t maxKeys = get16(&th[14]), item = get16(&th[18]);
    if (out.keyLength < 1 || out.keyLength > 100 || item < size_t(4 + out.keyLength) || maxKeys < 1) return e4index;

    // Every node is read once at most: a tree of this file has no more nodes than the file has
    // blocks, and a walk that meets more went round a loop.
    size_t nodesLeft = size_t(size / (long long)blockBytes) + 1;
    int leafDepth = -1;
    // Goes depth first with the children from left to right, so the leaves add their keys in tag
    // order. Each leaf entry adds one record and one key, which keeps the two vectors parallel.
    std::function<bool(uint32_t, int)> walk = [&](uint32_t page, int depth) {
        if (depth > 32 || nodesLeft == 0 || page < 4 || (long long)page * kPage + (long long)blockBytes > size) return false;
        --nodesLeft;
        std::vector<unsigned char> node(blockBytes);
        if (!readAt(node.data(), node.size(), (long long)page * kPage)) return false;
        const size_t n = get32(node.data());
        // Testing n against maxKeys first bounds the product, and the second test keeps the
        // entries inside the block that was read.
        if (n > maxKeys || 8 + n * item > blockBytes) return false;
        // An interior node has a last child after its keys; a leaf has nothing there.
        const bool interior = 8 + n * item + 4 <= blockBytes && get32(&node[8 + n * item]) != 0;
        if (!interior) {
            if (leafDepth < 0) leafDepth = depth;
            // The first leaf reached sets the depth that the others must share.
            if (leafDepth != depth) return false;
            for (size_t j = 0; j < n; ++j) {
                const unsigned char* it = &node[8 + j * item];
                out.records.push_back(get32(it));
                out.keys.emplace_back(reinterpret_cast<const char*>(it + 4), size_t(out.keyLength));
            }
            return true;
        }
        // n keys separate n + 1 children, so j runs up to n; the last entry is a page number
        // alone, whose 4 bytes were checked to fit when interior was set.
        for (size_t j = 0; j <= n; ++j)
            if (!walk(get32(&node[8 + j * item]), depth + 1)) return false;
        return true;
    };
    if (!walk(get32(&th[0]), 0)) {
        // Leaves read before the failure have already added keys, so they are thrown away.
        out = MdxStoredKeys{};
        return e4index;
    }
    return 0;
}

namespace {

// Writes the pages of a new index file into the temporary file that then takes its place.
class MdxWriter {
public:
    // The descriptor is borrowed: the class writes to it but does not close it.
    explicit MdxWriter(int fd) : fd_(fd) {}

    int put(const std::vector<unsigned char>& block, uint32_t page) {
        return pwriteAllBeside(fd_, block.data(), block.size(), (long long)page * kPage, e4write);
    }

    // Node blocks go out in runs of consecutive pages: one write per run.
    int putNode(const std::vector<unsigned char>& block, uint32_t page) {
        // A run of 2048 bytes from page 6 continues at page 10; any other page writes the run out
        // first and starts a new one.
        if (!run_.empty() && page != runPage_ + uint32_t(run_.size() / kPage)) {
            if (int rc = flush()) return rc;
        }
        if (run_.empty()) runPage_ = page;
        run_.insert(run_.end(), block.begin(), block.end());
        return run_.size() >= kRunBytes ? flush() : 0;
    }
    int flush() {
        if (run_.empty()) return 0;
        const int rc = pwriteAllBeside(fd_, run_.data(), run_.size(), (long long)runPage_ * kPage, e4write);
        // The run is emptied even when the write failed; the returned code is what stops the
        // caller.
        run_.clear();
        return rc;
    }

    // Writes the tag's header and nodes from nextPage on; returns its header page in headerPage.
    int writeTag(const TagDef& t, const std::vector<MdxKey>& keys, uint32_t& nextPage, uint32_t& headerPage) {
        const int keyLen = t.keyType == 'N' ? 12 : t.keyLength;
        // Entries are rounded up to a multiple of 4 bytes: a 10-byte key takes 16. The 12 bytes
        // left out of the block are the 8 before the entries and the 4 for the last child's page,
        // so 1012 / 16 gives 63 keys a node.
        const int item = (4 + keyLen + 3) / 4 * 4;
        const int maxKeys = int((kBlock - 12) / uint32_t(item));
        // The header's pages are set aside first but written last, as the root and the page count
        // are known only after the nodes.
        headerPage = nextPage;
        nextPage += kPagesPerBlock;

        // The key's bytes at `at`, which holds zeros.
        auto putKey = [&](const MdxKey& k, unsigned char* at) {
            if (t.keyType == 'N') {
                packNumericKey(k.number, at);
                return;
            }
            // Longer text is cut to the key length and shorter text is filled with blanks.
            const size_t n = std::min(k.text.size(), size_t(keyLen));
            std::memcpy(at, k.text.data(), n);
            std::memset(at + n, ' ', size_t(keyLen) - n);
        };
        // lastKey is an index into keys, so the levels above can repeat a subtree's greatest key
        // without copying it.
        struct Child { uint32_t page; size_t lastKey; };
        std::vector<Child> level;
        std::vector<unsigned char> node(kBlock);
        // Leaves, left to right.
        size_t i = 0;
        // The body runs at least once, so a tag without keys still gets an empty leaf as its root.
        // The lastKey of that leaf means nothing, but is not used since no level is built above a
        // single node.
        do {
            std::fill(node.begin(), node.end(), 0);
            size_t n = std::min(keys.size() - i, size_t(maxKeys));
            put32(&node[0], uint32_t(n));
            for (size_t j = 0; j < n; ++j) {
                unsigned char* it = &node[8 + j * size_t(item)];
                put32(it, keys[i + j].record);
                putKey(keys[i + j], it + 4);
            }
            level.push_back({nextPage, i + n - 1});
            if (int rc = putNode(node, nextPage)) return rc;
            nextPage += kPagesPerBlock;
            i += n;
        } while (i < keys.size());
        // Interior levels: key j is the greatest key of child j; the last child follows the keys.
        while (level.size() > 1) {
            std::vector<Child> up;
            for (size_t s = 0; s < level.size();) {
                size_t n = std::min(level.size() - s, size_t(maxKeys));
                // With 64 children and room for 63, this node takes 62 and leaves two; a node with
                // one child would have no key.
                if (level.size() - s - n == 1) --n;  // never leave a lone child for the next node
                std::fill(node.begin(), node.end(), 0);
                put32(&node[0], uint32_t(n - 1));
                for (size_t j = 0; j < n; ++j) {
                    unsigned char* it = &node[8 + j * size_t(item)];
                    put32(it, level[s + j].page);
                    if (j + 1 < n) putKey(keys[level[s + j].lastKey], it + 4);
                }
                up.push_back({nextPage, level[s + n - 1].lastKey});
                if (int rc = putNode(node, nextPage)) return rc;
                nextPage += kPagesPerBlock;
                s += n;
            }
            level = std::move(up);
        }
        // The last run is rarely full and has to go out before the tag is finished.
        if (int rc = flush()) return rc;
        std::vector<unsigned char> h(kBlock, 0);
        put32(&h[0], level.front().page);
        // The number of pages the tag takes, its header included.
        put32(&h[4], nextPage - headerPage);
        h[8] = uint8_t(0x10 | (t.descending ? 0x08 : 0) | (t.unique ? 0x40 : 0));
        h[9] = uint8_t(t.keyType == 'N' ? 'N' : 'C');
        put16(&h[12], uint32_t(keyLen));
        put16(&h[14], uint32_t(maxKeys));
        put16(&h[16], 0);
        put16(&h[18], uint32_t(item));
        put16(&h[20], 2);
        h[23] = t.unique ? 1 : 0;
        // At most 219 bytes of the 220-byte field are used, so the zeroed header leaves a
        // terminator.
        std::memcpy(&h[24], t.expression.data(), std::min<size_t>(t.expression.size(), 219));
        if (!t.filter.empty()) {
            h[245] = 1;
            std::memcpy(&h[762], t.filter.data(), std::min<size_t>(t.filter.size(), 219));
        }
        h[246] = 1;
        return put(h, headerPage);
    }

private:
    static constexpr size_t kRunBytes = size_t(1) << 20;
    int fd_;
    std::vector<unsigned char> run_;
    uint32_t runPage_ = 0;
};

}  // namespace

// 15 characters leave room for a terminator in the 16-byte field of the header.
std::string mdxTableName(const std::string& tableName) { return upper(tableName).substr(0, 15); }

int writeMdx(const std::string& path, const std::string& tableName, unsigned char ldid,
             const std::vector<TagDef>& tags,
             const std::function<void(size_t, std::vector<MdxKey>&)>& keysOf) {
    if (tags.empty() || tags.size() > kMaxTags) return e4parm;
    ReplacementFile out(path);
    if (out.create(e4create) != 0) return e4create;
    MdxWriter w(out.fd());
    std::vector<unsigned char> head(2048, 0);
    head[0] = 2;
    putDate(&head[1]);
    const std::string name = mdxTableName(tableName);
    std::memcpy(&head[4], name.data(), name.size());
    put16(&head[20], kPagesPerBlock);
    put16(&head[22], kBlock);
    head[24] = 1;
    head[25] = 48;
    head[26] = 32;
    put16(&head[28], uint32_t(tags.size()));
    head[31] = ldid;
    putDate(&head[44]);
    head[529] = 1;
    // The first page after the 2048-byte header; writeTag moves it on, so each tag starts where
    // the one before ended.
    uint32_t nextPage = 4;
    int rc = 0;
    std::vector<MdxKey> keys;
    for (size_t i = 0; i < tags.size() && rc == 0; ++i) {
        // The vector is reused from tag to tag, so keysOf has to find it empty.
        keys.clear();
        keysOf(i, keys);
        uint32_t headerPage = 0;
        rc = w.writeTag(tags[i], keys, nextPage, headerPage);
        unsigned char* slot = &head[544 + 32 * i];
        put32(slot, headerPage);
        // 10 characters leave a terminator in the 11 bytes from which the name is read back.
        const std::string tn = upper(tags[i].name).substr(0, 10);
        std::memcpy(slot + 4, tn.data(), tn.size());
        slot[15] = 0x10;
        slot[19] = 0x02;
        slot[20] = uint8_t(tags[i].keyType == 'N' ? 'N' : 'C');
    }
    // By now nextPage is the first page past the last tag. The header goes out after the tags
    // because it needs this number and their header pages, and commit is reached only when all
    // writes succeeded.
    put32(&head[32], nextPage);
    if (rc == 0) rc = w.put(head, 0);
    if (rc == 0) rc = out.commit(e4write);
    return rc;
}

}  // namespace xb
