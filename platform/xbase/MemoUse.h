// Where the memos of a table lie in its memo file: for each first block a memo pointer of a
// record leads to, how many pointers lead there and how many blocks the memo there holds by its
// length. A memo is rewritten in place only into blocks that no other memo uses; this tells which.
#pragma once

#include <cstdint>
#include <map>

namespace xb {

class MemoUse {
public:
    bool known() const { return known_; }
    // Unknown until filled again (the pointers changed in a way not told here).
    void forget();
    // Known and empty, to be filled with every pointer of the table.
    void startFill();

    // A pointer to the memo at first, which holds blocks blocks (0: no readable memo starts there).
    void add(uint32_t first, uint32_t blocks);
    void remove(uint32_t first);
    // The one memo at first was rewritten in place and now holds blocks blocks.
    void setBlocks(uint32_t first, uint32_t blocks);

    // The blocks at first a rewrite of the memo there may take: none when another pointer leads
    // there too, or when any two memos of the table run over each other (a damaged length or
    // pointer: which blocks are whose is then not known); else up to the next memo's first block.
    uint32_t reusable(uint32_t first) const;

private:
    struct Use {
        uint32_t blocks = 0;
        uint32_t pointers = 0;
    };
    std::map<uint32_t, Use> uses_;
    bool known_ = false;
    bool overlapping_ = false;
};

}  // namespace xb
