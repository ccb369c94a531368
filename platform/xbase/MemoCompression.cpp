// Memo compression: the memo file cut down to the memos the records point at, in the order of
// their first blocks. Every memo that moves is first copied past the end of the file and its
// record pointed at the copy, then copied down to its place and its record pointed there; only
// then is the file cut. Between these steps the files reach the disk, so that at every moment,
// a kill or a power failure included, each record points at a whole copy of its own memo, and no
// block a record points at is written before the record points elsewhere.
#include "Table.h"

#include <algorithm>

namespace {

struct MovedMemo {
    uint32_t rec;
    const FIELD4* field;
    uint32_t block;   // where the memo lies now
    uint32_t blocks;  // the blocks it takes as written
    uint32_t target;  // its place in the compressed file
    uint32_t copy;    // its copy past the end of the file
};

// Points each moved memo's record at the block where() gives, one write per record.
int pointRecordsAt(DATA4& d, const std::vector<MovedMemo>& moved, uint32_t MovedMemo::*where) {
    std::vector<char> stored(size_t(d.dbf.recordLength())), record(stored.size());
    for (size_t i = 0; i < moved.size();) {
        const uint32_t rec = moved[i].rec;
        if (int rc = d.dbf.readRecord(rec, stored.data())) return rc;
        record = stored;
        for (; i < moved.size() && moved[i].rec == rec; ++i) xb::setMemoPointer(*moved[i].field, moved[i].*where, record.data());
        if (int rc = d.writeRecordOrPutBack(rec, record.data(), stored.data())) return rc;
    }
    return d.dbf.sync();
}

// Copies each moved memo from the block from() gives to the block to() gives.
int copyMemos(DATA4& d, const std::vector<MovedMemo>& moved, uint32_t MovedMemo::*from, uint32_t MovedMemo::*to) {
    std::string data;
    for (const MovedMemo& m : moved) {
        if (int rc = d.memo.read(m.*from, data)) return rc;
        if (int rc = d.memo.writeAt(m.*to, data)) return rc;
    }
    return 0;
}

}  // namespace

int xb::compressMemos(DATA4& d) {
    struct Pointer {
        uint32_t rec;
        int field;
        uint32_t block;
        uint32_t length;  // the memo's length word
    };
    std::vector<Pointer> pointers;
    if (int rc = d.forEachMemoPointer([&](uint32_t rec, int field, uint32_t block) { pointers.push_back({rec, field, block, 0}); }))
        return rc;
    // A memo that cannot be read is not dropped for an empty one: nothing moves.
    for (Pointer& p : pointers)
        if ((p.length = d.memo.memoLength(p.block)) == 0) return e4memo;
    std::stable_sort(pointers.begin(), pointers.end(), [](const Pointer& a, const Pointer& b) { return a.block < b.block; });

    // The compressed file: each memo after the one before, in the order of their first blocks; a
    // memo already in its place stays. A memo that several pointers share is copied for each
    // pointer but the first.
    std::vector<MovedMemo> moved;
    uint32_t end = 1;
    for (const Pointer& p : pointers) {
        if (p.block == end) {
            end += d.memo.blocksHeld(p.block);
            continue;
        }
        const uint32_t blocks = d.memo.blocksWritten(p.length - 8);
        moved.push_back({p.rec, d.fields[size_t(p.field)].get(), p.block, blocks, end, 0});
        end += blocks;
    }
    if (moved.empty()) return end == d.memo.endBlock() && d.memo.headerNextBlock() == end ? 0 : d.memo.cutAt(end);

    // The copies past the end of the file, and past the end of the compressed file, where no
    // record points and no memo is moved to.
    // The header's next-free block goes past them first, where other dBASE programs append.
    uint32_t copy = std::max(d.memo.endBlock(), end);
    for (MovedMemo& m : moved) {
        m.copy = copy;
        copy += m.blocks;
    }
    std::stable_sort(moved.begin(), moved.end(), [](const MovedMemo& a, const MovedMemo& b) { return a.rec < b.rec; });
    d.unsynced = true;
    if (int rc = d.memo.writeNextBlock(copy)) return rc;
    if (int rc = copyMemos(d, moved, &MovedMemo::block, &MovedMemo::copy)) return rc;
    if (int rc = d.memo.sync()) return rc;
    if (int rc = pointRecordsAt(d, moved, &MovedMemo::copy)) return rc;
    // No record points below the copies now but at the memos that stay.
    if (int rc = copyMemos(d, moved, &MovedMemo::copy, &MovedMemo::target)) return rc;
    if (int rc = d.memo.sync()) return rc;
    if (int rc = pointRecordsAt(d, moved, &MovedMemo::target)) return rc;
    return d.memo.cutAt(end);
}
