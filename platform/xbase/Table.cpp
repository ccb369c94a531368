// Table life, records and positions: the d4 entry points.
#include "Table.h"

#include "Bytes.h"
#include "FileName.h"
#include "NumberText.h"
#include "Parallel.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <numeric>
#include <set>
#include <string>

using xb::TagEntry;

namespace {

// ".dbt"/".mdx" in the case of the given ".dbf" extension.
std::string siblingExt(const std::string& dbfPath, const char* lower) {
    const std::string ext = std::filesystem::path(dbfPath).extension().string();
    std::string e = lower;
    // The case test needs an extension of four characters with its dot: ".DBF" gives ".DBT", while
    // ".dbf" and a mixed ".Dbf" both give ".dbt".
    if (ext.size() == 4 && ext == xb::upper(ext)) e = xb::upper(e);
    return e;
}

// A path that has an extension is kept as given; "CUST" becomes "CUST.dbf". A null path gives an
// empty string, which is left without an extension.
std::string tablePath(const char* path) {
    std::string p = path ? path : "";
    if (!p.empty() && !xb::hasExtension(p)) p += ".dbf";
    return p;
}

// Removes a file that names the same table file in another spelling, so that one table
// never exists twice in two cases.
void removeOtherSpelling(const std::string& path) {
    std::error_code ec;
    // Each pass removes one other spelling and looks again, because several may lie side by side.
    // The bound of four keeps the loop finite, and a removal that fails ends it without a report.
    for (int i = 0; i < 4; ++i) {
        std::string other = xb::findFileNoCase(path);
        if (other.empty() || other == path) return;
        std::filesystem::remove(other, ec);
        if (ec) return;
    }
}

void registerTable(CODE4* c, DATA4* d) { c->impl->open.push_back(d); }

// The open list holds plain pointers and owns nothing, so a registered table has to be taken out
// here before it is deleted. A table that is not in the list leaves it unchanged.
void unregisterTable(DATA4* d) {
    if (!d->code || !d->code->impl) return;
    auto& v = d->code->impl->open;
    v.erase(std::remove(v.begin(), v.end(), d), v.end());
}

}  // namespace

void xb::setMemoPointer(const FIELD4& f, uint32_t block, char* record) {
    const xb::FieldDef& d = f.def();
    // Block 0 stands for no memo and is written as blanks over the whole field. Any other block is
    // written as decimal text, which memoBlock parses back. The copy below takes the length of the
    // text, so that must not exceed the field's length, or the next field would be overwritten.
    const std::string ptr = block ? xb::formatNumber(block, d.len, 0) : std::string(size_t(d.len), ' ');
    std::memcpy(record + d.offset, ptr.data(), ptr.size());
}

// ---- DATA4 internals ---------------------------------------------------------------------

int DATA4::fail(int rc) {
    // The three excepted codes tell of a position, not of an error, and are passed on without
    // being recorded. Success does not clear errorCode, so it keeps the last failure. The code is
    // handed back so that callers can write return fail(rc).
    if (code && rc != 0 && rc != r4after && rc != r4eof && rc != r4bof) code->errorCode = rc;
    return rc;
}

// The cached memo texts belong to the record in buf. They have to be dropped whenever buf takes
// the bytes of another record; a memoChanged flag left set would make storeRecord write the old
// text into the new record.
void DATA4::resetMemos() {
    for (auto& f : fields) {
        f->memoLoaded = false;
        f->memoChanged = false;
        f->memo.clear();
    }
}

void DATA4::blank() {
    std::fill(buf.begin(), buf.end(), ' ');
    resetMemos();
}

// Record number 0 means that there is no current record, and writeBack then stores nothing.
// Pending edits are lost here, so a caller that wants them kept calls writeBack first. saved is
// made equal to the blank buffer, so both describe the same empty record.
void DATA4::setEof() {
    rec = 0;
    eof = true;
    changed = false;
    pos.reset();
    blank();
    saved = buf;
}

// Replaces the buffer without storing pending edits, so writeBack has to come first. pos is not
// set here: a caller that moves along a tag sets it afterwards, from the entry it followed or
// through syncPosition. A failed read may leave part of a record in buf, hence the blank end
// position.
int DATA4::load(uint32_t r) {
    if (int rc = dbf.readRecord(r, buf.data())) {
        setEof();
        return fail(rc);
    }
    saved = buf;
    rec = r;
    eof = bof = false;
    changed = false;
    resetMemos();
    return 0;
}

uint32_t DATA4::memoBlock(const FIELD4& f, const std::vector<char>& record) const {
    const xb::FieldDef& d = f.def();
    const double v = xb::parseNumber(record.data() + d.offset, size_t(d.len));
    // The test is written in the negative so that a value that is not a number also gives 0,
    // meaning no memo. The upper bound keeps the conversion within 32 bits: 12 gives block 12,
    // while 0, a negative number or 4294967295 gives 0.
    if (!(v >= 1 && v < 4294967295.0)) return 0;
    return uint32_t(v);
}

// Reads into a buffer of its own, so the current record and its edits are not disturbed. Records
// marked as deleted are visited too: they can be recalled, and their memos still occupy blocks.
// Fields without a memo are not reported, and the first failed read ends the walk.
int DATA4::forEachMemoPointer(const std::function<void(uint32_t rec, int field, uint32_t block)>& visit) {
    std::vector<const FIELD4*> memoFields;
    for (auto& f : fields)
        if (f->def().type == 'M') memoFields.push_back(f.get());
    if (memoFields.empty()) return 0;
    const uint32_t n = dbf.recordCount();
    std::vector<char> r(size_t(dbf.recordLength()));
    for (uint32_t i = 1; i <= n; ++i) {
        if (int rc = dbf.readRecord(i, r.data())) return fail(rc);
        for (const FIELD4* f : memoFields)
            if (const uint32_t block = memoBlock(*f, r)) visit(i, f->index, block);
    }
    return 0;
}

int DATA4::fillMemoUse() {
    memoUse.startFill();
    const int rc = forEachMemoPointer([&](uint32_t, int, uint32_t block) { memoUse.add(block, memo.blocksHeld(block)); });
    // A map filled from part of the records would show blocks as free that later records still
    // point at, so it is thrown away whole.
    if (rc) memoUse.forget();
    // This stamp lets storeRecord notice records written by others since the map was filled.
    memoUseWrites = dbf.recordWrites();
    return rc;
}

xb::FieldResolver DATA4::resolver() {
    // The resolver keeps a pointer to this table and must not be used after the table is gone. An
    // empty alias matches, and names are compared without regard to case.
    return [this](const std::string& a, const std::string& name, xb::FieldRef& out) {
        if (!a.empty() && xb::upper(a) != xb::upper(alias)) return false;
        const auto& defs = dbf.fields();
        for (size_t i = 0; i < defs.size(); ++i) {
            // Memo fields do not resolve, so no key or filter can depend on one. That is why
            // writeBack and d4append can work out their keys before storeRecord changes the memo
            // pointers in the buffer.
            if (xb::upper(defs[i].name) != xb::upper(name) || defs[i].type == 'M') continue;
            out.table = 0;
            out.field = int(i);
            out.type = defs[i].type;
            out.len = defs[i].len;
            out.offset = defs[i].offset;
            return true;
        }
        return false;
    };
}

// Uses rec, saved and buf, so it has to run after all three describe the current record. With no
// tag selected or no current record, pos stays empty. A record that the tag's filter leaves out
// still gets the place its key would have, from which a move along the tag can go on.
void DATA4::syncPosition() {
    pos.reset();
    if (!selected || rec == 0) return;
    // The record's entry is the one of the record as stored; without one, the key of the buffer.
    TagEntry e;
    if (saved.size() == buf.size() && selected->entryFor(saved.data(), rec, e))
        pos = std::move(e);
    else
        pos = selected->keyOf(buf.data(), rec);
}

int DATA4::positionFromEntry(const std::optional<TagEntry>& entry) {
    // An empty entry means that the tag has nothing at the wanted place, which is the end of the
    // file and not an error. Otherwise pos is set after the load, since a failing load clears it.
    if (!entry) {
        setEof();
        return r4eof;
    }
    const TagEntry e = *entry;
    if (int rc = load(e.rec)) return rc;
    pos = e;
    return 0;
}

// stored holds the record's bytes on file, or is null for an append. The order protects the old
// data: new memos go to unused blocks, then the record is written, and then the old blocks are
// given up. With a memo moving from block 12 to 40, a failed record write drops 40 and the stored
// record still points at an intact 12.
int DATA4::storeRecord(const std::vector<char>* stored) {
    // A write of records made elsewhere (a pack, a memo compression) may have moved any pointer:
    // the free map is filled again when a memo needs it.
    if (memoUse.known() && memoUseWrites != dbf.recordWrites()) memoUse.forget();
    std::vector<uint32_t> written;
    // Nothing points at the memos written when the record's write fails: their blocks are free.
    const auto dropWritten = [&](int rc) {
        for (uint32_t block : written) memoUse.remove(block);
        return rc;
    };
    for (auto& f : fields) {
        if (!f->memoChanged) continue;
        if (!memo.isOpen()) return dropWritten(e4memo);
        uint32_t block = stored ? memoBlock(*f, *stored) : 0;
        // A memo that reads as it is stored is not written again.
        if (!memo.holds(block, f->memo)) {
            // An emptied memo keeps block 0, so its pointer is written as blanks and nothing goes
            // to the memo file.
            block = 0;
            if (!f->memo.empty()) {
                if (!memoUse.known())
                    if (int rc = fillMemoUse()) return dropWritten(rc);
                // The room is counted in whole blocks before a free run is sought. freeRun gives 0
                // when no run is long enough, and the text is then appended at the end of the memo
                // file.
                const uint32_t blocks = memo.blocksWritten(f->memo.size());
                if (const uint32_t free = memoUse.freeRun(blocks)) {
                    if (int rc = memo.store(free, f->memo)) return dropWritten(rc);
                    block = free;
                } else if (int rc = memo.append(block, f->memo)) {
                    return dropWritten(rc);
                }
                // Entered at once, so that the next changed memo of the same record is not given
                // the same blocks.
                memoUse.add(block, blocks);
                written.push_back(block);
            }
        }
        xb::setMemoPointer(*f, block, buf.data());
    }
    const int rc = stored ? writeRecordOrPutBack(rec, buf.data(), stored->data()) : dbf.appendRecord(buf.data());
    if (rc != 0) {
        // The changed memos stay to be written again; a record that could not be put back may
        // point anywhere, and the free map is filled again.
        dropWritten(rc);
        // Taking over the present write count keeps the map valid after a failure that left the
        // record as it was. After e4restore the old stamp stays, so the check at the start of the
        // next call can find a difference and forget the map.
        if (rc != e4restore) memoUseWrites = dbf.recordWrites();
        return rc;
    }
    // The blocks the stored memos held are free now that the record points elsewhere.
    for (auto& f : fields) {
        f->memoChanged = false;
        if (!stored || f->def().type != 'M') continue;
        const uint32_t before = memoBlock(*f, *stored);
        // Equal pointers mean that the memo was kept, and its blocks stay in use. Comparing
        // pointers rather than memoChanged also catches a memo removed by d4blank, which blanks
        // the pointer without setting that flag.
        if (before != memoBlock(*f, buf)) memoUse.remove(before);
    }
    // Counts this function's own write as known. Otherwise the next changed memo would refill the
    // map by reading the whole table.
    memoUseWrites = dbf.recordWrites();
    return 0;
}

// Gives the write's own code when the record on file is known to be as before, and e4restore when
// it may hold anything. storeRecord relies on this difference to decide whether its free map still
// holds.
int DATA4::writeRecordOrPutBack(uint32_t r, const char* record, const char* stored) {
    const unsigned long long changesBefore = xb::changesMade;
    const int rc = dbf.writeRecord(r, record);
    if (rc == 0) return 0;
    // The failed write's reason is the one told, whatever the put-back meets.
    const int reason = errno;
    // A write that failed part way may have torn the record: its stored bytes go back.
    bool putBack = dbf.writeRecord(r, stored) == 0;
    if (!putBack) {
        // A write that failed before it moved a byte (one past a file-size limit, as its put-back)
        // left the record as it was.
        std::vector<char> held(size_t(dbf.recordLength()));
        putBack = dbf.readRecord(r, held.data()) == 0 && std::memcmp(held.data(), stored, held.size()) == 0;
    }
    // The record is as it was: neither the failed write nor its put-back changed the file.
    if (putBack) xb::changesMade = changesBefore;
    errno = reason;
    return putBack ? rc : e4restore;
}

// Called before anything that leaves or replaces the current record. All unique tags are checked
// before the first byte is written, and the tags change after the record is stored, so a refused
// or failed write leaves them matching the file. A failure also discards the edit: the buffer goes
// back to the stored bytes.
int DATA4::writeBack() {
    if (appending) {  // an append that was started but not finished is dropped
        appending = false;
        // Starting an append left rec and saved alone, so the record that was current before it
        // comes back from saved.
        buf = saved;
        resetMemos();
        return 0;
    }
    if (!changed || rec == 0) return 0;
    auto revert = [&](int rc) {
        buf = saved;
        changed = false;
        resetMemos();
        return fail(rc);
    };
    const char* const* keys = newEntries(buf.data(), rec);
    // A null key means that the tag's filter leaves the record out, so such a record cannot clash
    // in that tag.
    for (size_t i = 0; i < tags.size(); ++i)
        if (keys[i] && tags[i]->def.unique && tags[i]->duplicates(keys[i])) return revert(r4unique);
    if (int rc = storeRecord(&saved)) return revert(rc);
    char before[xb::TagIndex::kMaxStride];
    for (size_t i = 0; i < tags.size(); ++i) {
        // The old entry is worked out from saved, so this loop has to run before saved takes the
        // new bytes. Null on either side of place means no entry there: a record that comes to
        // pass the filter has only a new one, a record that stops passing it only an old one.
        const bool had = tags[i]->encodedEntryFor(saved.data(), rec, before);
        tags[i]->place(had ? before : nullptr, keys[i]);
    }
    saved = buf;
    changed = false;
    // dirty says that the index file is behind the tags in memory; unsynced says that written data
    // has not yet been forced to disk. They are cleared separately, by writeIndexFile and sync.
    dirty = unsynced = true;
    return 0;
}

// The pointers returned lead into scratch memory shared by the whole table and hold until the next
// call. Each tag has a slot of kMaxStride bytes, so tag 2 starts at twice that. The scratch is
// sized before any pointer into it is taken, because resizing may move it.
const char* const* DATA4::newEntries(const char* record, uint32_t recNo) {
    entryScratch.resize(tags.size() * xb::TagIndex::kMaxStride);
    entryOf.assign(tags.size(), nullptr);
    for (size_t i = 0; i < tags.size(); ++i) {
        char* at = entryScratch.data() + i * xb::TagIndex::kMaxStride;
        if (tags[i]->encodedEntryFor(record, recNo, at)) entryOf[i] = at;
    }
    return entryOf.data();
}

int DATA4::sync() {
    if (!unsynced) return 0;
    if (int rc = dbf.sync()) return fail(rc);
    if (int rc = memo.sync()) return fail(rc);
    // Cleared after both files are through, so that a failure in either makes the next call sync
    // both again.
    unsynced = false;
    return 0;
}

// The same three steps as in d4open: make room, encode an entry per record, then compact and sort.
// Here the records are visited where they are, while d4open encodes them as they are loaded. When
// the visit fails, the half-built entries are dropped and the tags keep the ones they had.
int DATA4::rebuildTags() {
    startTagBuild();
    if (int rc = dbf.visitRecords(tagEntryBuilder())) {
        tagBuild.clear();
        return fail(rc);
    }
    return finishTagBuild();
}

xb::DbfFile::RecordVisitor DATA4::tagEntryBuilder() {
    return [this](const char* records, uint32_t first, uint32_t count) { buildTagEntries(records, first, count); };
}

void DATA4::startTagBuild() {
    // The slots are addressed by record number, so the record count must be final by now and stay
    // the same until finishTagBuild has run.
    const size_t n = dbf.recordCount();
    tagBuild.clear();
    tagBuildFailed = false;
    // Every slot is written by the run that holds its record; the room is that of the tag's
    // blocks, which are then made where the entries lie.
    for (auto& t : tags) tagBuild.push_back(xb::allocateLargeBlock(t->entries.buildBytes(n), true));
}

void DATA4::buildTagEntries(const char* records, uint32_t first, uint32_t count) try {
    const size_t len = size_t(dbf.recordLength());
    for (uint32_t k = 0; k < count; ++k) {
        const char* record = records + size_t(k) * len;
        const uint32_t recNo = first + k;
        for (size_t i = 0; i < tags.size(); ++i) {
            const size_t stride = tags[i]->entries.stride();
            // The slot follows from the record number alone, so runs handled by different threads
            // write to separate places and need no lock. With first 101 and k 2 the record is 103,
            // and its slot is the one at index 102.
            char* slot = tagBuild[i].get() + size_t(recNo - 1) * stride;
            // Record numbers start at 1, so a 0 after the key marks a slot whose record the filter
            // left out. It has to be written, because the block's memory is not cleared.
            if (!tags[i]->encodedEntryFor(record, recNo, slot)) std::memset(slot + tags[i]->entries.width(), 0, sizeof(uint32_t));
        }
    }
} catch (...) {
    // An exception must not leave a worker thread, so it is kept as a flag that finishTagBuild
    // turns into e4fail.
    tagBuildFailed = true;
}

int DATA4::finishTagBuild() {
    const uint32_t n = dbf.recordCount();
    std::atomic<bool>& failed = tagBuildFailed;
    if (failed) {
        tagBuild.clear();
        return fail(e4fail);
    }
    // Each tag on its own thread: the entries its filter left out are dropped (the others keep
    // their record order), then they are sorted. The widest entries go first, so that a tag
    // left over for a thread that is free again is a short one.
    std::vector<size_t> byWidth(tags.size());
    std::iota(byWidth.begin(), byWidth.end(), size_t(0));
    std::stable_sort(byWidth.begin(), byWidth.end(),
                     [&](size_t a, size_t b) { return tags[a]->entries.stride() > tags[b]->entries.stride(); });
    // The sorts' working memory in one block for all tags, given back once at the end: a block
    // given back while other threads still fill theirs would stall them.
    const size_t scratchBytes = xb::TagIndex::sortBytes(n);
    // Each tag gets a slice of its own, found by its place in tags and not by its turn in byWidth,
    // so sorts running at the same time do not share memory.
    const xb::LargeBlock scratch = xb::allocateLargeBlock(scratchBytes * tags.size(), true);
    // Below 16384 records the tags are not asked to run in parallel.
    xb::forEachInParallel(byWidth.size(), n >= 16384, [&](size_t k) {
        const size_t i = byWidth[k];
        try {
            const size_t stride = tags[i]->entries.stride(), width = tags[i]->entries.width();
            char* all = tagBuild[i].get();
            size_t kept = 0;
            for (size_t r = 0; r < n; ++r) {
                const char* slot = all + r * stride;
                uint32_t recNo;
                std::memcpy(&recNo, slot + width, sizeof recNo);
                if (recNo == 0) continue;
                // Kept entries close up towards the front. With record 2 of 4 left out, the slots
                // at 2 and 3 move to 1 and 2, and kept ends at 3. Source and target are at least
                // one stride apart, so memcpy does not meet an overlap.
                if (kept != r) std::memcpy(all + kept * stride, slot, stride);
                ++kept;
            }
            tags[i]->rebuild(std::move(tagBuild[i]), kept, n, scratch.get() + i * scratchBytes);
        } catch (...) {
            failed = true;
        }
        // Gives up the block as soon as its tag is done, also when an exception came before it was
        // handed on.
        tagBuild[i].reset();
    });
    tagBuild.clear();
    return failed ? fail(e4fail) : 0;
}

// The header follows the index file, so that it announces a production index once that file has
// been written. Without an index to write, the header is left alone too.
int DATA4::writeIndex() {
    if (int rc = writeIndexFile()) return rc;
    if (!indexWritten()) return 0;
    if (int h = dbf.writeHeader()) return fail(h);
    return 0;
}

// When a tag of the index file could not be understood at open, it is not in tags. Writing the
// file from tags would then lose it, so the file is not written at all.
bool DATA4::indexWritten() const { return index && !tags.empty() && allTagsUsable; }

// Worked out afresh from the tags: a field counts as indexed when a tag's key is that one field.
// These are changes in memory, and they reach the disk with the next header or prepared file.
void DATA4::setIndexFlags() {
    for (auto& f : dbf.fields()) f.indexed = false;
    for (auto& t : tags)
        if (int k = t->key.singleField(); k >= 0) dbf.fields()[size_t(k)].indexed = true;
    dbf.setProductionIndex(true);
}

int DATA4::writeIndexFile() {
    if (!indexWritten()) return 0;
    std::vector<xb::TagDef> defs;
    for (auto& t : tags) defs.push_back(t->def);
    const int rc = xb::writeMdx(mdxPath, xb::baseName(dbfPath), 0x57, defs,
        [&](size_t i, std::vector<xb::MdxKey>& out) {
            out.reserve(tags[i]->entries.size());
            const size_t width = tags[i]->entries.width();
            const bool numeric = tags[i]->numeric();
            tags[i]->entries.forEachEncoded([&](const char* e) {
                xb::MdxKey k;
                // The text key is a view into the tag's entries and not a copy, so the entries
                // must not change before writeMdx is done. Numbers are copied out as bytes, since
                // an entry need not be aligned for them.
                if (numeric) std::memcpy(&k.number, e, sizeof k.number);
                else k.text = std::string_view(e, width);
                std::memcpy(&k.record, e + width, sizeof k.record);
                out.push_back(k);
            });
        });
    if (rc != 0) return fail(rc);
    setIndexFlags();
    dirty = false;
    return 0;
}

// ---- Create, open, close -----------------------------------------------------------------

namespace {

DATA4* newTable(CODE4* c) {
    DATA4* d = new (std::nothrow) DATA4;
    if (d) d->code = c;
    return d;
}

// Needs the field layout in dbf to be final. Each FIELD4 is allocated by itself, so handles given
// to callers keep their address, and it finds its definition through its index. Both buffers get
// the record's length here, which the later copies rely on.
void bindFields(DATA4* d) {
    d->fields.clear();
    for (size_t i = 0; i < d->dbf.fields().size(); ++i) {
        auto f = std::make_unique<FIELD4>();
        f->data = d;
        f->index = int(i);
        d->fields.push_back(std::move(f));
    }
    d->buf.assign(size_t(d->dbf.recordLength()), ' ');
    d->saved = d->buf;
}

// With the context's open-error setting at 0 a failed open is quiet: only the null handle tells.
DATA4* openFailed(CODE4* c, DATA4* d, int rc) {
    // Deletes the table without taking it from the open list, so it is meant for tables that have
    // not been registered yet. d may be null.
    if (c && c->errOpen) c->errorCode = rc;
    delete d;
    return nullptr;
}

}  // namespace

DATA4* d4create(CODE4* c, const char* path, const FIELD4INFO* fieldInfo, const TAG4INFO* tagInfo) {
    if (!c || !c->impl || !path || !fieldInfo) {
        if (c) c->errorCode = e4parm;
        return nullptr;
    }
    try {
        std::vector<xb::FieldDef> defs;
        for (const FIELD4INFO* f = fieldInfo; f->name; ++f) {
            xb::FieldDef d;
            d.name = xb::upper(xb::trim(f->name));
            // The mask keeps the argument from being negative, which toupper does not allow.
            d.type = char(std::toupper(f->type & 0xFF));
            d.len = f->len;
            d.dec = f->dec;
            defs.push_back(d);
            // Stops after 256 fields, so that a list without its closing null name is not read on
            // and on.
            if (defs.size() > 255) break;
        }
        if (int rc = xb::DbfFile::validateFields(defs)) return openFailed(c, nullptr, rc);
        DATA4* d = newTable(c);
        if (!d) return openFailed(c, nullptr, e4fail);
        d->dbfPath = tablePath(path);
        d->alias = xb::baseName(d->dbfPath);
        d->dbtPath = xb::withExtension(d->dbfPath, siblingExt(d->dbfPath, ".dbt"));
        d->mdxPath = xb::withExtension(d->dbfPath, siblingExt(d->dbfPath, ".mdx"));
        // The layout is checked, tags included, before any file is touched: the tags are
        // parsed against the field layout before the table file exists.
        int offset = 1;
        for (auto& f : defs) {
            f.offset = offset;
            offset += f.len;
        }
        d->dbf.fields() = defs;
        std::vector<xb::TagDef> tagDefs;
        for (const TAG4INFO* t = tagInfo; t && t->name; ++t) {
            xb::TagDef td;
            td.name = xb::upper(xb::trim(t->name));
            td.expression = t->expression ? t->expression : "";
            td.filter = t->filter ? xb::trim(t->filter) : "";
            td.unique = t->unique != 0;
            td.descending = t->descending != 0;
            // The index file holds names of 10 and expressions of 219 characters at most.
            if (td.name.empty() || td.name.size() > 10 || tagDefs.size() >= 47 || td.expression.size() > 219 ||
                td.filter.size() > 219)
                return openFailed(c, d, e4parm);
            // The names are in upper case by now, so "Name" and "NAME" count as the same tag.
            for (auto& o : tagDefs) if (o.name == td.name) return openFailed(c, d, e4parm);
            auto tag = std::make_unique<TAG4>();
            tag->data = d;
            if (!tag->define(td, d->resolver())) return openFailed(c, d, e4expr);
            tagDefs.push_back(tag->def);
            d->tags.push_back(std::move(tag));
        }
        removeOtherSpelling(d->dbfPath);
        if (int rc = d->dbf.create(d->dbfPath, defs)) return openFailed(c, d, rc);
        bindFields(d);
        if (d->dbf.hasMemo()) {
            removeOtherSpelling(d->dbtPath);
            if (int rc = d->memo.create(d->dbtPath, d->alias)) return openFailed(c, d, rc);
        }
        if (!d->tags.empty()) {
            removeOtherSpelling(d->mdxPath);
            d->index = std::make_unique<INDEX4>();
            d->index->data = d;
            d->index->defs = tagDefs;
            d->index->tableName = xb::mdxTableName(d->alias);
            for (auto& t : d->tags) t->entries.clear();
            if (int rc = d->writeIndex()) return openFailed(c, d, rc);
        }
        d->setEof();
        // Registered as the last step, because the failure paths above delete the table.
        registerTable(c, d);
        return d;
    } catch (...) {
        c->errorCode = e4fail;
        return nullptr;
    }
}

DATA4* d4open(CODE4* c, const char* path) {
    if (!c || !c->impl || !path) {
        if (c) c->errorCode = e4parm;
        return nullptr;
    }
    try {
        const std::string given = tablePath(path);
        const std::string found = xb::findFileNoCase(given);
        if (found.empty()) return openFailed(c, nullptr, e4open);
        DATA4* d = newTable(c);
        if (!d) return openFailed(c, nullptr, e4fail);
        d->dbfPath = found;
        // The alias comes from the caller's spelling, while the paths follow the file as found on
        // disk.
        d->alias = xb::baseName(given);
        if (int rc = d->dbf.open(found)) return openFailed(c, d, rc);
        bindFields(d);
        d->dbtPath = xb::withExtension(found, siblingExt(found, ".dbt"));
        d->mdxPath = xb::withExtension(found, siblingExt(found, ".mdx"));
        if (d->dbf.hasMemo()) {
            const std::string dbt = xb::findFileNoCase(d->dbtPath);
            if (dbt.empty()) return openFailed(c, d, e4memo);
            d->dbtPath = dbt;
            if (int rc = d->memo.open(dbt, d->dbf.dbase3Memo())) return openFailed(c, d, rc);
        }
        if (d->dbf.productionIndex()) {
            const std::string mdx = xb::findFileNoCase(d->mdxPath);
            if (mdx.empty()) return openFailed(c, d, e4index);
            d->mdxPath = mdx;
            d->index = std::make_unique<INDEX4>();
            d->index->data = d;
            // The index file supplies the tag definitions and the table name. The entries are
            // built from the records further down, so keys in the file that lag behind the records
            // do no harm.
            if (int rc = xb::readMdxTags(mdx, d->index->defs, d->index->tableName)) return openFailed(c, d, rc);
            for (const auto& td : d->index->defs) {
                auto tag = std::make_unique<TAG4>();
                tag->data = d;
                // A tag whose expressions cannot be parsed does not stop the open. It is left out,
                // and the flag keeps the index file from being rewritten without it.
                if (tag->define(td, d->resolver()))
                    d->tags.push_back(std::move(tag));
                else
                    d->allTagsUsable = false;
            }
        }
        // The records are read, and the tags' entries built from them, in one pass.
        if (!d->tags.empty()) d->startTagBuild();
        const int read = d->dbf.loadRecords(d->tags.empty() ? xb::DbfFile::RecordVisitor() : d->tagEntryBuilder());
        if (read != 0) return openFailed(c, d, read);
        if (!d->tags.empty())
            if (int rc = d->finishTagBuild()) return openFailed(c, d, rc);
        if (d->dbf.recordCount() > 0) {
            if (int rc = d->load(1)) return openFailed(c, d, rc);
        } else {
            d->setEof();
        }
        registerTable(c, d);
        return d;
    } catch (...) {
        c->errorCode = e4fail;
        return nullptr;
    }
}

// The handle is gone after this, whatever code comes back. Each step runs even when an earlier one
// failed, and the first failure among the record, header and sync steps is the one returned.
int xb::closeTable(DATA4* d) {
    int rc = d->writeBack();
    int indexRc = 0;
    int indexError = 0;
    if (d->dirty) {
        indexRc = d->writeIndexFile();
        // The header write and the sync may change errno, so the reason of the index write is put
        // aside now.
        indexError = errno;
        if (int r = d->dbf.writeHeader(); r && !rc) rc = d->fail(r);
    }
    if (int r = d->sync(); r && !rc) rc = r;
    if (indexRc != 0 && rc == 0) {
        // The table's records and header are whole: only its index file is behind, which no open
        // trusts. Told apart, with the system's reason of the index write.
        rc = d->fail(e4indexWrite);
        errno = indexError;
    }
    d->dbf.close();
    d->memo.close();
    unregisterTable(d);
    delete d;
    return rc;
}

int d4close(DATA4* d) {
    if (!d) return e4parm;
    try {
        return xb::closeTable(d);
    } catch (...) {
        return e4fail;
    }
}

// Stores the pending edit and forces records and memos to disk. The index file is not rewritten,
// so dirty stays set and closing the table writes it.
int d4flush(DATA4* d) {
    if (!d) return e4parm;
    try {
        if (int rc = d->writeBack()) return rc;
        return d->sync();
    } catch (...) {
        return d->fail(e4fail);
    }
}

int d4pack(DATA4* d) {
    if (!d) return e4parm;
    try {
        if (int rc = d->writeBack()) return rc;
        std::vector<uint32_t> keep;
        std::vector<char> r(size_t(d->dbf.recordLength()));
        const uint32_t n = d->dbf.recordCount();
        for (uint32_t i = 1; i <= n; ++i) {
            if (int rc = d->dbf.readRecord(i, r.data())) return d->fail(rc);
            // The first byte of a record is its deletion mark. With record 2 of 4 deleted, keep is
            // 1, 3, 4. The survivors are renumbered, which makes the entries of all tags wrong
            // until rebuildTags has run.
            if (r[0] != '*') keep.push_back(i);
        }
        if (int rc = d->dbf.rewriteWith(keep)) return d->fail(rc);
        if (int rc = d->rebuildTags()) return rc;
        // Set before the index is written, so that closing the table tries again if this write
        // fails.
        d->dirty = true;
        if (int rc = d->writeIndex()) return rc;
        d->dirty = false;
        // An empty table gives a positive end-of-file result, which is no failure of the pack; a
        // negative result is.
        return d4top(d) < 0 ? d->code->errorCode : 0;
    } catch (...) {
        return d->fail(e4fail);
    }
}

// Holds the new table file between d4replacePrepare and either d4replaceCommit or d4replaceDrop.
// data is borrowed, so the table has to stay open as long as this exists.
struct REPLACE4 {
    DATA4* data = nullptr;
    std::unique_ptr<xb::DbfFile::PreparedFile> file;
};

int d4replaceRecords(DATA4* d, const char* records, unsigned long count) {
    REPLACE4* prepared = nullptr;
    if (int rc = d4replacePrepare(d, records, count, &prepared)) return rc;
    return d4replaceCommit(prepared);
}

// Does the part that can be refused while the present records are still in place. On success the
// caller owns the handle and passes it to d4replaceCommit or d4replaceDrop, once. Tables with memo
// fields are refused, and null records are accepted when count is 0.
int d4replacePrepare(DATA4* d, const char* records, unsigned long count, REPLACE4** prepared) {
    if (!prepared) return d ? d->fail(e4parm) : e4parm;
    *prepared = nullptr;
    if (!d) return e4parm;
    try {
        if (int rc = d->writeBack()) return rc;
        if ((count > 0 && !records) || d->dbf.hasMemo() || count > 0xFFFFFFFEul) return d->fail(e4parm);
        const size_t len = size_t(d->dbf.recordLength());
        // A key a unique tag would hold twice refuses the records before anything is written.
        for (auto& t : d->tags) {
            if (!t->def.unique) continue;
            const size_t width = t->entries.width();
            std::set<std::string> texts;
            std::set<double> numbers;
            char entry[xb::TagIndex::kMaxStride];
            // The records are compared among themselves and not with the table's, since they
            // replace all of those. Record numbers are counted from 1, as they will be in the new
            // file.
            for (unsigned long i = 0; i < count; ++i) {
                if (!t->encodedEntryFor(records + i * len, uint32_t(i + 1), entry)) continue;
                bool added;
                if (t->numeric()) {
                    double v;
                    std::memcpy(&v, entry, sizeof v);
                    added = numbers.insert(v).second;
                } else {
                    added = texts.emplace(entry, width).second;
                }
                if (!added) return d->fail(r4unique);
            }
        }
        // The new file's header carries the flags of the index written after it.
        if (d->indexWritten()) d->setIndexFlags();
        auto made = std::make_unique<REPLACE4>();
        made->data = d;
        if (int rc = d->dbf.prepareRecords(records, uint32_t(count), made->file)) return d->fail(rc);
        *prepared = made.release();
        return 0;
    } catch (...) {
        return d->fail(e4fail);
    }
}

int d4replaceCommit(REPLACE4* prepared) {
    if (!prepared) return e4parm;
    // Takes the handle over at once, so it is used up even when the commit fails and must not be
    // dropped afterwards.
    const std::unique_ptr<REPLACE4> owned(prepared);
    DATA4* d = owned->data;
    try {
        if (int rc = d->dbf.commitPrepared(*owned->file)) return d->fail(rc);
        // The records are in place: what follows brings the tags and the index file to them, and
        // whatever fails there is told apart from the records.
        d->dirty = true;
        d->setEof();
        // An errno left by an earlier call would otherwise be told as the reason of an index
        // failure that set none.
        errno = 0;
        int rc = d->rebuildTags();
        if (rc != 0) {
            // Tags that could not be built from the records find none of them, and the index
            // file is left as it is: the next open builds them.
            for (auto& t : d->tags) t->entries.clear();
            // This makes indexWritten false, so closing the table does not overwrite the index
            // file with the emptied tags.
            d->allTagsUsable = false;
        } else {
            rc = d->writeIndexFile();
        }
        const int indexError = errno;
        if (rc == 0) return d4top(d) < 0 ? d->code->errorCode : 0;
        // The table still goes to its first position, but the result is dropped: the index failure
        // is the one to report, with its own errno put back below.
        static_cast<void>(d4top(d));
        errno = indexError;
        return d->fail(e4indexWrite);
    } catch (...) {
        return d->fail(e4fail);
    }
}

void d4replaceDrop(REPLACE4* prepared) { delete prepared; }

int d4memoCompress(DATA4* d) {
    if (!d) return e4parm;
    try {
        if (int rc = d->writeBack()) return rc;
        if (!d->dbf.hasMemo()) return 0;
        if (!d->memo.isOpen() || d->memo.dbase3()) return d->fail(e4memo);
        int rc = xb::compressMemos(*d);
        // The compressed memos and moved pointers are forced to disk before the current record is
        // read again.
        if (rc == 0) rc = d->sync();
        // The current record is read again, its pointers moved or not.
        if (d->rec)
            if (int r = d->load(d->rec); r && !rc) rc = r;
        return rc ? d->fail(rc) : 0;
    } catch (...) {
        return d->fail(e4fail);
    }
}

// Reads the memo behind every pointer and stops at the first that fails. The record and field
// numbers handed back count from 1, and both stay 0 when no memo is at fault. The stored records
// are read, so an edit not yet written back is not looked at.
int d4memoCheck(DATA4* d, long* recordNo, short* fieldNo) {
    if (recordNo) *recordNo = 0;
    if (fieldNo) *fieldNo = 0;
    if (!d) return e4parm;
    try {
        if (!d->dbf.hasMemo()) return 0;
        if (!d->memo.isOpen()) return d->fail(e4memo);
        const uint32_t n = d->dbf.recordCount();
        std::vector<char> r(size_t(d->dbf.recordLength()));
        std::string memo;
        for (uint32_t i = 1; i <= n; ++i) {
            if (int rc = d->dbf.readRecord(i, r.data())) return d->fail(rc);
            for (auto& f : d->fields) {
                if (f->def().type != 'M') continue;
                const uint32_t block = d->memoBlock(*f, r);
                if (block == 0 || d->memo.read(block, memo) == 0) continue;
                if (recordNo) *recordNo = long(i);
                if (fieldNo) *fieldNo = short(f->index + 1);
                return d->fail(e4memo);
            }
        }
        return 0;
    } catch (...) {
        return d->fail(e4fail);
    }
}

int d4memoOverlap(DATA4* d, long* recordNo, short* fieldNo, long* otherRecordNo, short* otherFieldNo) {
    for (long* r : {recordNo, otherRecordNo})
        if (r) *r = 0;
    for (short* f : {fieldNo, otherFieldNo})
        if (f) *f = 0;
    if (!d) return e4parm;
    try {
        if (!d->dbf.hasMemo()) return 0;
        if (!d->memo.isOpen()) return d->fail(e4memo);
        struct Memo {
            uint32_t first, blocks, rec;
            int field;
        };
        std::vector<Memo> memos;
        if (int rc = d->forEachMemoPointer([&](uint32_t rec, int field, uint32_t block) {
                memos.push_back({block, d->memo.lengthBlocks(block), rec, field});
            }))
            return rc;
        // Equal first blocks are ordered by record and then by field, so two pointers to the same
        // block are reported with the lower record first.
        std::sort(memos.begin(), memos.end(), [](const Memo& a, const Memo& b) {
            return a.first != b.first ? a.first < b.first : a.rec != b.rec ? a.rec < b.rec : a.field < b.field;
        });
        // In the order of their first blocks, a memo that starts before the furthest end of the
        // memos before it starts inside the memo that reaches furthest.
        const Memo* furthest = nullptr;
        for (const Memo& m : memos) {
            // The sum is taken in 64 bits, as a first block and a length together may pass 32. A
            // memo at block 10 with 5 blocks ends before 15: one that starts at 14 overlaps it,
            // one that starts at 15 does not.
            if (furthest && uint64_t(furthest->first) + furthest->blocks > m.first) {
                if (recordNo) *recordNo = long(furthest->rec);
                if (fieldNo) *fieldNo = short(furthest->field + 1);
                if (otherRecordNo) *otherRecordNo = long(m.rec);
                if (otherFieldNo) *otherFieldNo = short(m.field + 1);
                return d->fail(e4memo);
            }
            if (!furthest || uint64_t(m.first) + m.blocks > uint64_t(furthest->first) + furthest->blocks) furthest = &m;
        }
        return 0;
    } catch (...) {
        return d->fail(e4fail);
    }
}

void d4memoBlocks(DATA4* d, unsigned long* headerNext, unsigned long* fileEnd) {
    const bool open = d && d->memo.isOpen();
    if (headerNext) *headerNext = open ? d->memo.headerNextBlock() : 0;
    if (fileEnd) *fileEnd = open ? d->memo.endBlock() : 0;
}

int d4memoResetNext(DATA4* d) {
    if (!d) return e4parm;
    if (!d->memo.isOpen()) return d->fail(e4memo);
    if (int rc = d->memo.resetNextBlock()) return d->fail(rc);
    // Makes the next d4flush or close force the changed memo file to disk.
    d->unsynced = true;
    return 0;
}

int d4unlock(DATA4* d) { return d ? 0 : e4parm; }
const char* d4alias(DATA4* d) { return d ? d->alias.c_str() : ""; }
unsigned long d4recWidth(DATA4* d) { return d ? (unsigned long)d->dbf.recordLength() : 0; }
short d4numFields(DATA4* d) { return d ? short(d->fields.size()) : 0; }

// The array and the names lie in one block from calloc, so the names go when the array is freed,
// and a single free is enough. Fields ID and NAME take three entries and 3 + 5 bytes of text. The
// extra entry stays zeroed, and its null name ends the list, as d4create expects.
FIELD4INFO* d4fieldInfo(DATA4* d) {
    if (!d) return nullptr;
    const auto& defs = d->dbf.fields();
    size_t textBytes = 0;
    for (auto& f : defs) textBytes += f.name.size() + 1;
    const size_t head = sizeof(FIELD4INFO) * (defs.size() + 1);
    auto* mem = static_cast<char*>(std::calloc(1, head + textBytes));
    if (!mem) return nullptr;
    auto* info = reinterpret_cast<FIELD4INFO*>(mem);
    char* text = mem + head;
    for (size_t i = 0; i < defs.size(); ++i) {
        std::memcpy(text, defs[i].name.c_str(), defs[i].name.size() + 1);
        info[i] = {text, short(defs[i].type), (unsigned short)defs[i].len, (unsigned short)defs[i].dec, 0};
        text += defs[i].name.size() + 1;
    }
    return info;
}

// ---- Records -----------------------------------------------------------------------------

int d4appendStart(DATA4* d, int /*useMemoEntries*/) {
    try {
        if (!d) return e4parm;
        // Stores the edits of the current record first, since the buffer is about to be reused.
        // rec and saved still describe that record, which is how writeBack can return to it if
        // d4append does not follow.
        if (int rc = d->writeBack()) return rc;
        d->appending = true;
        std::fill(d->buf.begin(), d->buf.end(), ' ');
        for (auto& f : d->fields) {
            // A new record has no memo on file, so the empty text already counts as loaded.
            f->memoLoaded = true;
            f->memoChanged = false;
            f->memo.clear();
        }
        return 0;
    } catch (...) {
        return d->fail(e4fail);
    }
}

// Needs d4appendStart first. After a refusal or a failed write appending stays set and the buffer
// keeps its values, so the caller can correct a duplicate key and call again.
int d4append(DATA4* d) {
    if (!d) return e4parm;
    if (!d->appending) return d->fail(e4parm);
    try {
        // The number the record will get is part of its entries, so it is worked out before the
        // record is written.
        const uint32_t newRec = d->dbf.recordCount() + 1;
        const char* const* keys = d->newEntries(d->buf.data(), newRec);
        for (size_t i = 0; i < d->tags.size(); ++i)
            if (keys[i] && d->tags[i]->def.unique && d->tags[i]->duplicates(keys[i])) return d->fail(r4unique);
        if (int rc = d->storeRecord(nullptr)) return d->fail(rc);
        for (size_t i = 0; i < d->tags.size(); ++i) d->tags[i]->place(nullptr, keys[i]);
        d->appending = false;
        d->rec = newRec;
        d->saved = d->buf;
        d->changed = false;
        d->eof = d->bof = false;
        d->dirty = d->unsynced = true;
        // Comes last, as it reads the rec and saved set above.
        d->syncPosition();
        return 0;
    } catch (...) {
        return d->fail(e4fail);
    }
}

int d4blank(DATA4* d) {
    try {
        if (!d) return e4parm;
        // The deletion mark outlives the blanking: a record marked as deleted stays so.
        const char flag = d->buf[0];
        std::fill(d->buf.begin(), d->buf.end(), ' ');
        d->buf[0] = flag;
        for (auto& f : d->fields) {
            f->memoLoaded = true;
            f->memoChanged = false;
            f->memo.clear();
        }
        // changed stands for edits of a stored record; an append is followed through appending
        // instead.
        if (!d->appending) d->changed = true;
        return 0;
    } catch (...) {
        return d->fail(e4fail);
    }
}

// Marks the record and leaves it in the file until d4pack. The mark reaches the disk with the next
// writeBack, or with d4append for a record being appended.
void d4delete(DATA4* d) {
    if (!d || (d->rec == 0 && !d->appending)) return;
    d->buf[0] = '*';
    if (!d->appending) d->changed = true;
}

void d4recall(DATA4* d) {
    if (!d || (d->rec == 0 && !d->appending)) return;
    d->buf[0] = ' ';
    if (!d->appending) d->changed = true;
}

int d4deleted(DATA4* d) { return d && d->buf[0] == '*' ? 1 : 0; }

// Points into the table's own buffer: the bytes change with the next move, have no closing null,
// and are as long as d4recWidth says. Pending edits show in it, but memo texts do not, as those
// are kept with their fields.
const char* d4record(DATA4* d) { return d ? d->buf.data() : nullptr; }
