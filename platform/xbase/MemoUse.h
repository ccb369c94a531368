// Where the memos of a table lie in its memo file: for each first block a memo pointer of a
// record leads to, how many pointers lead there and how many blocks the memo there holds, and
// the runs of blocks between them that no memo holds. A memo is only ever written into blocks
// that no pointer's memo holds; this tells which.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>

namespace xb {

class MemoUse {
public:
    bool known() const { return known_; }
    // Unknown until filled again (the pointers changed in a way not told here).
    void forget();
    // Known and empty, to be filled with every pointer of the table.
    void startFill();

    // A pointer to the memo at first, which holds blocks blocks (0: no readable memo starts
    // there; its first block still counts as held).
    void add(uint32_t first, uint32_t blocks);
    void remove(uint32_t first);

    // The first block of a run of blocks blocks that no memo holds: the shortest run between two
    // memos that is long enough, else the block after the last memo. 0 when not known, or when
    // two memos of the table run over each other (a damaged length or pointer: which blocks are
    // whose is then not known); only past the end of the file is free then.
    uint32_t freeRun(uint32_t blocks) const;

private:
    struct Use {
        uint32_t blocks = 0;
        uint32_t pointers = 0;
    };
    using Uses = std::map<uint32_t, Use>;
    static uint64_t endOf(Uses::const_iterator at) { return uint64_t(at->first) + (at->second.blocks ? at->second.blocks : 1); }
    // The run between the memo before (none: block 0, the header) and the one at next.
    void eraseRunBefore(Uses::const_iterator next);
    void insertRunBefore(Uses::const_iterator next);

    Uses uses_;
    std::set<std::pair<uint32_t, uint32_t>> runs_;  // (blocks, first block) of the runs between memos
    bool known_ = false;
    bool overlapping_ = false;
};

}  // namespace xb
