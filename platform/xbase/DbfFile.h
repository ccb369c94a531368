// The table file (.dbf): header, field descriptors and fixed-length records, read and
// written in place. A record is written before the header count that makes it visible.
#pragma once

#include "FileIo.h"

#include "RecordCache.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace xb {

struct FieldDef {
    std::string name;
    char type = 'C';
    int len = 0;
    int dec = 0;
    int offset = 0;          // in the record; byte 0 is the deletion flag
    bool indexed = false;    // a tag's key is this field alone (descriptor byte 31)
};

class DbfFile {
public:
    DbfFile() = default;
    DbfFile(const DbfFile&) = delete;
    DbfFile& operator=(const DbfFile&) = delete;
    ~DbfFile();

    // Opens and checks an existing table (its header; then loadRecords); 0 or a negative e4 code.
    [[nodiscard]] int open(const std::string& path);
    // Called with runs of neighbouring records: count records from the 1-based first.
    using RecordVisitor = std::function<void(const char* records, uint32_t first, uint32_t count)>;
    // Reads the records into memory when the table is not too large, in runs on several threads,
    // and hands each run to visit (when given) on the thread that read it, while it is fresh in
    // the processor's cache; a larger table's records are handed on as visitRecords does. visit
    // must not throw. 0 or a negative code.
    [[nodiscard]] int loadRecords(const RecordVisitor& visit);
    // Hands every record to visit, in runs on several threads: from memory when the records are
    // kept, else read from the file in large blocks. 0 or a negative code.
    [[nodiscard]] int visitRecords(const RecordVisitor& visit) const;
    // Creates an empty table file (overwriting); 0 or a negative code.
    [[nodiscard]] int create(const std::string& path, const std::vector<FieldDef>& fields);
    void close();

    [[nodiscard]] int readRecord(uint32_t rec, char* buf) const;    // rec is 1-based
    [[nodiscard]] int writeRecord(uint32_t rec, const char* buf);
    // The record and the end-of-file mark after it, then the header count. When either write
    // fails the file's old end is put back (the mark at the old end, the file cut after it), so
    // that a reader that reads to the mark rather than the count reads the old table too; when
    // that cannot be done and the file no longer ends as before, e4restore.
    [[nodiscard]] int appendRecord(const char* buf);
    [[nodiscard]] int writeHeader();                                // count, date, flags and descriptors
    [[nodiscard]] int sync() const;                                 // what was written reaches the disk

    // Writes the records that keep (by 1-based number) to a new file and puts it in place.
    [[nodiscard]] int rewriteWith(const std::vector<uint32_t>& keep);
    // Writes count records (recordLength() bytes each, one after another) to a new file and puts
    // it in place: the file holds its old records or these, whatever write fails or is the last.
    // e4replacement when the new file could not be made beside the table.
    [[nodiscard]] int replaceRecords(const char* records, uint32_t count);

    // A new file of the table, written beside it, complete and on the disk, that has not taken
    // the table's place yet; it is removed when it goes before it has.
    struct PreparedFile {
        explicit PreparedFile(const std::string& target) : out(target) {}
        ReplacementFile out;
        FileDescriptor next;  // the new file, open for the table's use once in place
        uint32_t count = 0;
        bool keepInMemory = false;
        RecordCache kept;
    };
    // replaceRecords in two steps, so that several tables can be made ready before any of them
    // changes: the new file written beside the table (the table as it was whatever fails), then
    // put in its place (after which nothing can fail). Nothing may write the table between them;
    // each step moves the change stamp, so a copy of the records read between them is not taken
    // for the new records.
    [[nodiscard]] int prepareRecords(const char* records, uint32_t count, std::unique_ptr<PreparedFile>& prepared);
    [[nodiscard]] int commitPrepared(PreparedFile& prepared);

    const std::vector<FieldDef>& fields() const { return fields_; }
    std::vector<FieldDef>& fields() { return fields_; }
    uint32_t recordCount() const { return count_; }
    int recordLength() const { return recLen_; }
    bool hasMemo() const;
    bool dbase3Memo() const { return version_ == 0x83; }
    bool productionIndex() const { return prodIndex_; }
    void setProductionIndex(bool on) { prodIndex_ = on; }
    const std::string& path() const { return path_; }
    // How many writes of records (a record, an append, a rewrite of the file) were made or tried
    // on this object: when it has moved, the records may have changed.
    uint64_t recordWrites() const { return recordWrites_; }
    // A number that moves with every write of records (made or tried) and every open or close,
    // and that no other table or state of one ever had in this process: a copy of what the records
    // hold, kept with it, is the records' while it is the same.
    uint64_t changeStamp() const { return stamp_; }

    static int validateFields(const std::vector<FieldDef>& fields);

private:
    [[nodiscard]] int writeAll(const void* p, size_t n, long long offset) const;
    std::vector<unsigned char> headerBytes() const;
    // After a failed append: rc, or e4restore; the changes made count taken back to changesBefore
    // once the old end is put back.
    [[nodiscard]] int putBackEnd(long long end, int rc, unsigned long long changesBefore);
    // A new file of count records, record(i, buf) filling the i-th (0-based), written beside the
    // table and put in its place; the table is then that file. Before the file is in place every
    // failure leaves the table as it was; after it nothing can fail.
    using RecordSource = std::function<int(uint32_t i, char* buf)>;
    [[nodiscard]] int writeWhole(uint32_t count, const RecordSource& record);
    // The first step of writeWhole: the new file complete beside the table.
    [[nodiscard]] int prepareWhole(uint32_t count, const RecordSource& record, std::unique_ptr<PreparedFile>& prepared);

    FileDescriptor fd_;
    std::string path_;
    std::vector<FieldDef> fields_;
    uint32_t count_ = 0;
    int headerLen_ = 0;
    int recLen_ = 0;
    unsigned char version_ = 0x03;
    bool prodIndex_ = false;
    uint64_t recordWrites_ = 0;
    static uint64_t nextStamp();
    uint64_t stamp_ = nextStamp();
    void noteRecordWrite() {
        ++recordWrites_;
        stamp_ = nextStamp();
    }
    unsigned char ldid_ = 0x57;
    std::vector<char> scratch_;  // an appended record and its end mark
    // The records as stored, kept in memory while the table is not too large, so that moves
    // in a tag's order read no file. Every write goes to the file first.
    bool cached_ = false;
    RecordCache cache_;
    void dropCache();
    // Runs of neighbouring kept records (0-based first) that lie together in memory.
    struct Run {
        uint32_t first, count;
    };
    std::vector<Run> keptRuns() const;
    bool worthThreads() const;  // the records are many enough to spread over threads
};

}  // namespace xb
