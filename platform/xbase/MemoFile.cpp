#include "MemoFile.h"
#include "FileIo.h"

#include "Bytes.h"
#include "xbase.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xb {

namespace {

constexpr uint32_t kSignature = 0x0008FFFF;
constexpr uint32_t kMaxMemo = 0x7FFFFFF0u;

int preadFull(int fd, void* p, size_t n, long long off) { return preadAll(fd, p, n, off, e4memo); }

int pwriteFull(int fd, const void* p, size_t n, long long off) { return pwriteAll(fd, p, n, off, e4write); }

}  // namespace

MemoFile::~MemoFile() { close(); }

void MemoFile::close() {
    fd_.reset();
}

int MemoFile::open(const std::string& path, bool dbase3) {
    close();
    path_ = path;
    dbase3_ = dbase3;
    fd_.reset(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    if (!fd_.isOpen()) return e4memo;
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0) return e4memo;
    size_ = st.st_size;
    unsigned char h[22];
    if (size_ < 22 || preadFull(fd_.get(), h, sizeof h, 0) != 0) return e4memo;
    nextBlock_ = get32(h);
    tableName_ = fixedText(h + 8, 8);
    blockSize_ = dbase3 ? 512 : get16(h + 20);
    if (blockSize_ == 0 || blockSize_ % 512 != 0 || blockSize_ > 32 * 512) return e4memo;
    return 0;
}

uint32_t MemoFile::endBlock() const {
    const long long blocks = (size_ + blockSize_ - 1) / blockSize_;
    return uint32_t(std::clamp<long long>(blocks, 1, 0xFFFFFFFFLL));
}

int MemoFile::writeNextBlock(uint32_t next) {
    unsigned char n[4];
    put32(n, next);
    if (int rc = pwriteFull(fd_.get(), n, sizeof n, 0)) return rc;
    nextBlock_ = next;
    return 0;
}

int MemoFile::resetNextBlock() {
    if (!fd_.isOpen()) return e4memo;
    return writeNextBlock(endBlock());
}

void MemoFile::learnSize() {
    struct stat st {};
    if (::fstat(fd_.get(), &st) == 0) size_ = st.st_size;
}

int MemoFile::writeHeader() const {
    std::vector<unsigned char> h(blockSize_, 0);
    put32(&h[0], nextBlock_);
    std::memcpy(&h[8], tableName_.data(), std::min<size_t>(tableName_.size(), 8));
    put16(&h[20], blockSize_);
    return pwriteFull(fd_.get(), h.data(), h.size(), 0);
}

int MemoFile::create(const std::string& path, const std::string& tableName) {
    close();
    path_ = path;
    tableName_ = upper(tableName).substr(0, 8);
    blockSize_ = 512;
    nextBlock_ = 1;
    dbase3_ = false;
    fd_.reset(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd_.isOpen()) return e4create;
    size_ = blockSize_;
    return writeHeader();
}

int MemoFile::read(uint32_t block, std::string& out) const {
    out.clear();
    if (block == 0) return 0;
    if (!fd_.isOpen()) return e4memo;
    const long long off = (long long)block * blockSize_;
    if (off + 8 > size_) return e4memo;
    unsigned char h[8];
    if (preadFull(fd_.get(), h, 8, off) != 0) return e4memo;
    if (get32(h) == kSignature) {
        const uint32_t len = get32(h + 4);
        if (len < 8 || len > kMaxMemo || off + len > size_) return e4memo;
        out.resize(len - 8);
        if (int rc = preadFull(fd_.get(), out.data(), out.size(), off + 8)) {
            out.clear();
            return rc;
        }
        return 0;
    }
    // A dBASE IV memo file holds nothing but signed memos: a block without the signature is
    // not the start of a memo (a pointer into another memo, or a damaged file).
    if (!dbase3_) return e4memo;
    // dBASE III memo: text up to the first 0x1A; a memo that runs to the end of the file
    // without one was cut off.
    long long p = off;
    char buf[512];
    while (p < size_) {
        size_t n = size_t(std::min<long long>(sizeof buf, size_ - p));
        if (preadFull(fd_.get(), buf, n, p) != 0) {
            out.clear();
            return e4memo;
        }
        for (size_t i = 0; i < n; ++i)
            if (buf[i] == 0x1A) { out.append(buf, i); return 0; }
        out.append(buf, n);
        p += static_cast<long long>(n);
    }
    out.clear();
    return e4memo;
}

uint32_t MemoFile::memoLength(uint32_t block) const {
    if (block == 0 || dbase3_ || !fd_.isOpen()) return 0;
    const long long off = (long long)block * blockSize_;
    unsigned char h[8];
    if (off + 8 > size_ || preadFull(fd_.get(), h, 8, off) != 0 || get32(h) != kSignature) return 0;
    const uint32_t len = get32(h + 4);
    if (len < 8 || len > kMaxMemo || off + len > size_) return 0;
    return len;
}

uint32_t MemoFile::lengthBlocks(uint32_t block) const {
    const uint32_t len = memoLength(block);
    return (len + blockSize_ - 1) / blockSize_;
}

uint32_t MemoFile::blocksHeld(uint32_t block) const {
    const uint32_t len = memoLength(block);
    if (len == 0) return 0;
    // The stored 0x1F after the data counts, but not in a block past the end of the file: a
    // memo whose length ends a block there leaves the next block to the next memo appended.
    return std::min((len + blockSize_) / blockSize_, endBlock() - block);
}

std::string MemoFile::memoBytes(const std::string& data) const {
    const uint32_t len = uint32_t(data.size()) + 8;
    std::string bytes(size_t(blocksWritten(data.size())) * blockSize_, '\0');
    put32(reinterpret_cast<unsigned char*>(&bytes[0]), kSignature);
    put32(reinterpret_cast<unsigned char*>(&bytes[4]), len);
    std::memcpy(&bytes[8], data.data(), data.size());
    bytes[8 + data.size()] = 0x1F;  // readers that ignore the length stop here
    return bytes;
}

bool MemoFile::holds(uint32_t block, const std::string& data) const {
    if (block == 0) return data.empty();
    // The length word tells most changed memos without reading them.
    if (!dbase3_ && memoLength(block) != data.size() + 8) return false;
    std::string stored;
    return read(block, stored) == 0 && stored == data;
}

int MemoFile::refusal(uint32_t block, const std::string& data) const {
    if (!fd_.isOpen() || dbase3_) return e4memo;
    return block == 0 || data.empty() || data.size() > kMaxMemo - 16 ? e4parm : 0;
}

int MemoFile::writeAt(uint32_t block, const std::string& data) {
    if (int rc = refusal(block, data)) return rc;
    const std::string bytes = memoBytes(data);
    const long long off = (long long)block * blockSize_;
    if (int rc = pwriteFull(fd_.get(), bytes.data(), bytes.size(), off)) {
        learnSize();  // part of the bytes may have gone out
        return rc;
    }
    size_ = std::max(size_, off + (long long)bytes.size());
    return 0;
}

int MemoFile::store(uint32_t block, const std::string& data) {
    if (int rc = refusal(block, data)) return rc;
    // The header goes first: a process ended between the two writes leaves its next-free block
    // past the end of the file, never below it.
    const uint32_t end = block + blocksWritten(data.size());
    if (end > endBlock())
        if (int rc = writeNextBlock(end)) return rc;
    return writeAt(block, data);
}

int MemoFile::append(uint32_t& block, const std::string& data) {
    block = 0;
    if (!fd_.isOpen() || dbase3_) return e4memo;
    if (data.empty()) return 0;
    const uint32_t target = endBlock();
    if (int rc = store(target, data)) return rc;
    block = target;
    return 0;
}

int MemoFile::cutAt(uint32_t blocks) {
    if (!fd_.isOpen()) return e4memo;
    if (int rc = truncateTo(fd_.get(), (long long)blocks * blockSize_, e4write)) {
        learnSize();
        return rc;
    }
    size_ = (long long)blocks * blockSize_;
    return writeNextBlock(blocks);
}

int MemoFile::sync() const {
    if (!fd_.isOpen()) return 0;
    return ::fdatasync(fd_.get()) == 0 ? 0 : e4write;
}

}  // namespace xb
