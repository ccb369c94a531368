// The memo file (.dbt): numbered blocks; a dBASE IV memo starts with FF FF 08 00 and its
// length (8 header bytes included), so any bytes, zeros too, round-trip.
#pragma once

#include "FileIo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace xb {

class MemoFile {
public:
    MemoFile() = default;
    MemoFile(const MemoFile&) = delete;
    MemoFile& operator=(const MemoFile&) = delete;
    ~MemoFile();

    [[nodiscard]] int open(const std::string& path, bool dbase3);  // 0 or e4memo
    [[nodiscard]] int create(const std::string& path, const std::string& tableName);
    void close();
    bool isOpen() const { return fd_.isOpen(); }
    const std::string& path() const { return path_; }

    // Reads the memo starting at block; e4memo when the block or its length lies outside the file.
    [[nodiscard]] int read(uint32_t block, std::string& out) const;
    // Whether a memo of size bytes can take the place of the memo at block: it fits both the
    // blocks that memo's length holds inside the file and the reusable blocks there that no other
    // memo uses (the caller knows the other pointers).
    bool fitsInPlace(uint32_t block, size_t size, uint32_t reusable) const;
    // Writes data past the last block of the file, whatever the header's next-free block says
    // (other dBASE programs may keep freed blocks there, which this engine does not follow), and
    // the header then points past it; no stored memo changes. block receives the memo's first
    // block (0 for empty data, for which nothing is written).
    [[nodiscard]] int append(uint32_t& block, const std::string& data);
    // Writes data over the memo at block, which fitsInPlace said it fits. overwritten receives the
    // bytes the write covers as they were, read before it, for putBack to write back should the
    // write or a later step fail (empty when the write was not tried).
    [[nodiscard]] int rewrite(uint32_t block, const std::string& data, std::string& overwritten);
    [[nodiscard]] int putBack(uint32_t block, const std::string& overwritten);
    // Copies the memos at the given blocks to a fresh file at copyPath; moved receives their
    // blocks there (0 stays 0). e4memo when a memo cannot be read. The copy is on the disk and
    // closed when this returns 0.
    [[nodiscard]] int writeCompacted(const std::vector<uint32_t>& blocks, const std::string& copyPath,
                                     std::vector<uint32_t>& moved) const;
    [[nodiscard]] int sync() const;  // what was written reaches the disk

    // The blocks the memo at block holds by its length; 0 when no readable memo starts there.
    uint32_t lengthBlocks(uint32_t block) const;
    // The blocks a memo of size data bytes written here holds by its length.
    uint32_t blocksFor(size_t size) const { return uint32_t((size + 8 + blockSize_ - 1) / blockSize_); }

    uint32_t headerNextBlock() const { return nextBlock_; }  // as the header holds it
    uint32_t endBlock() const;                                // the first block past the end of the file
    [[nodiscard]] int resetNextBlock();                       // the header's next-free block to endBlock()

private:
    uint32_t memoLength(uint32_t block) const;  // the length word of the memo at block; 0 when none
    // lengthBlocks with room for the 0x1F written after the data, within the file.
    uint32_t blocksHeld(uint32_t block) const;
    std::string memoBytes(const std::string& data) const;  // a memo as written: header, data, 0x1F, whole blocks
    [[nodiscard]] int writeHeader() const;

    FileDescriptor fd_;
    std::string path_;
    std::string tableName_;
    uint32_t blockSize_ = 512;
    uint32_t nextBlock_ = 1;  // the header's next-free block
    long long size_ = 0;
    bool dbase3_ = false;
};

}  // namespace xb
