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
    // Whether the memo at block reads as data (false when none can be read there).
    bool holds(uint32_t block, const std::string& data) const;
    // Writes data as a memo at block, whatever lies there (the caller knows no pointer's memo
    // holds those blocks); the header is left as it is. e4parm for empty data.
    [[nodiscard]] int writeAt(uint32_t block, const std::string& data);
    // writeAt; when the memo ends past the end of the file the header's next-free block is first
    // set past it, where other dBASE programs append.
    [[nodiscard]] int store(uint32_t block, const std::string& data);
    // store past the last block of the file, whatever the header's next-free block says (other
    // dBASE programs may keep freed blocks there, which this engine does not follow). block
    // receives the memo's first block (0 for empty data, for which nothing is written).
    [[nodiscard]] int append(uint32_t& block, const std::string& data);
    // Cuts the file after blocks blocks, then sets the header's next-free block there.
    [[nodiscard]] int cutAt(uint32_t blocks);
    [[nodiscard]] int sync() const;  // what was written reaches the disk

    // The blocks the memo at block holds by its length; 0 when no readable memo starts there.
    uint32_t lengthBlocks(uint32_t block) const;
    // lengthBlocks with room for the 0x1F written after the data, within the file: the blocks
    // the memo takes from others.
    uint32_t blocksHeld(uint32_t block) const;
    // The blocks a memo of size data bytes takes as written here: header, data and the 0x1F.
    uint32_t blocksWritten(size_t size) const { return uint32_t((size + 8 + 1 + blockSize_ - 1) / blockSize_); }
    bool dbase3() const { return dbase3_; }

    uint32_t headerNextBlock() const { return nextBlock_; }  // as the header holds it
    uint32_t endBlock() const;                                // the first block past the end of the file
    [[nodiscard]] int resetNextBlock();                       // the header's next-free block to endBlock()
    [[nodiscard]] int writeNextBlock(uint32_t next);          // the header's next-free block to next

    // The length word of the memo at block (its 8 header bytes included); 0 when no readable
    // memo starts there.
    uint32_t memoLength(uint32_t block) const;

private:
    std::string memoBytes(const std::string& data) const;  // a memo as written: header, data, 0x1F, whole blocks
    int refusal(uint32_t block, const std::string& data) const;  // why data cannot be written at block; 0 when it can
    [[nodiscard]] int writeHeader() const;
    void learnSize();  // the size of the file as it is after a write that failed

    FileDescriptor fd_;
    std::string path_;
    std::string tableName_;
    uint32_t blockSize_ = 512;
    uint32_t nextBlock_ = 1;  // the header's next-free block
    long long size_ = 0;
    bool dbase3_ = false;
};

}  // namespace xb
