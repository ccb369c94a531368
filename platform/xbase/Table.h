// An open table: its files, fields, tags, the current record buffer and the position in the
// selected order. The d4 and f4 entry points work on these.
#pragma once

#include "DbfFile.h"
#include "MemoFile.h"
#include "MemoUse.h"
#include "Tag.h"
#include "xbase.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct FIELD4 {
    DATA4* data = nullptr;
    int index = 0;             // into the table's field definitions
    std::string text;          // f4str's copy
    // The current record's memo, loaded on demand; changed memos are written with the record.
    bool memoLoaded = false;
    bool memoChanged = false;
    bool memoUnreadable = false;  // the loaded memo could not be read (e4memo)
    std::string memo;

    const xb::FieldDef& def() const;
    char* bytes() const;       // the field in the record buffer
};

struct INDEX4 {
    DATA4* data = nullptr;
    std::vector<xb::TagDef> defs;  // every tag the index file names
    std::string tableName;         // the table its header names (upper case; empty when blank)
};

struct DATA4 {
    CODE4* code = nullptr;
    std::string alias;
    std::string dbfPath, dbtPath, mdxPath;
    xb::DbfFile dbf;
    xb::MemoFile memo;
    // Which memo pointers lead where: filled at the first memo written, kept in step with the
    // records by storeRecord alone. Any other write of records (a pack, a memo compression) moves
    // dbf.recordWrites() past memoUseWrites, and the map is filled again before it is used.
    xb::MemoUse memoUse;
    uint64_t memoUseWrites = 0;  // dbf.recordWrites() when memoUse was last in step with the records
    std::vector<std::unique_ptr<FIELD4>> fields;
    std::vector<std::unique_ptr<TAG4>> tags;  // the usable tags
    std::unique_ptr<INDEX4> index;            // null without a production index
    bool allTagsUsable = true;                // false: the .mdx is left as found
    bool dirty = false;                       // records changed since the .mdx was written
    bool unsynced = false;                    // written since the files last reached the disk

    std::vector<char> buf;    // current record as edited
    std::vector<char> saved;  // current record as stored
    uint32_t rec = 0;         // current record, 0 when none
    bool eof = true, bof = true;
    bool changed = false;
    bool appending = false;
    TAG4* selected = nullptr;
    std::optional<xb::TagEntry> pos;  // position in the selected tag's order
    std::vector<char> entryScratch;        // newEntries' entries
    std::vector<const char*> entryOf;

    int fail(int rc);                      // keeps rc as the context's last code; returns it
    int writeBack();                       // stores the edited record (memos, record, tags)
    // Stores the record buffer: as the current record, whose stored bytes are stored, or, with
    // none, as a new record after the last. Its changed memos go first into blocks no pointer's
    // memo holds (a free run memoUse knows, else past the end of the memo file), then the
    // record's one write switches to them all; a memo that reads as it is stored is not written
    // again. Every step of memoUse is taken here: the memos written count as used, the blocks of
    // the memos the record no longer points at are free once it is written, and the memos
    // written are free again when its write fails (their fields stay changed, to be written again).
    int storeRecord(const std::vector<char>* stored);
    // Writes record r; when that fails the stored bytes are put back (the failed write may have
    // torn it), and when that fails too and the record does not read as stored, e4restore. The
    // failed write's errno is kept.
    int writeRecordOrPutBack(uint32_t r, const char* record, const char* stored);
    // Each tag's entry for a record in the index's fixed-width form; null where the tag's filter
    // leaves the record out. Valid until the next call.
    const char* const* newEntries(const char* record, uint32_t recNo);
    int load(uint32_t r);                  // reads record r as current
    void blank();                          // blank record buffer
    void setEof();
    void resetMemos();
    xb::FieldResolver resolver();          // fields of this table for expressions
    int rebuildTags();                     // all tags from the records
    // Rebuilding the tags in three steps: room for an entry of every record in each tag, the
    // entries of a run of records (on any thread; runs do not overlap), then each tag sorted.
    void startTagBuild();
    void buildTagEntries(const char* records, uint32_t first, uint32_t count);
    xb::DbfFile::RecordVisitor tagEntryBuilder();  // buildTagEntries as a visitor of the records
    int finishTagBuild();
    std::vector<xb::LargeBlock> tagBuild;  // per tag, an entry per record (record 0: left out)
    std::atomic<bool> tagBuildFailed{false};
    int writeIndex();                      // complete .mdx of the usable tags, then the header
    int writeIndexFile();                  // the .mdx alone (the header's flags set, not written)
    bool indexWritten() const;             // the .mdx is written from the tags (else left as found)
    void setIndexFlags();                  // the header's production-index and field flags, not written
    int sync();                            // table and memo file to the disk when written since
    int positionFromEntry(const std::optional<xb::TagEntry>& entry);  // eof without one
    void syncPosition();                   // pos from the current record in the selected tag
    uint32_t memoBlock(const FIELD4& f, const std::vector<char>& record) const;
    // Hands visit every stored record's memo pointers that are not blank: record (1-based),
    // field (0-based) and first block. 0 or the failed read's code.
    int forEachMemoPointer(const std::function<void(uint32_t rec, int field, uint32_t block)>& visit);
    int fillMemoUse();  // memoUse from every stored record; storeRecord fills it when it needs it
};

struct Xb4Context {
    std::vector<DATA4*> open;  // tables to close with the context
};

namespace xb {
int closeTable(DATA4* d);   // writes back and frees
// Sets the memo field's pointer in record: the first block, blank for none.
void setMemoPointer(const FIELD4& f, uint32_t block, char* record);
// Moves the memos the records point at to the front of the memo file and cuts it after them.
int compressMemos(DATA4& d);
}
