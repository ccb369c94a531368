/*
 * Turns record buffers into index entries, a fixed-width key followed by its record number, and
 * keeps the tag's index in step with them. A successful define comes first: it sets the entry
 * width and compiles the plan the keys are built from. The decoded forms go through the encoded
 * ones, so both give the same key.
 */
#include "Tag.h"

#include "Bytes.h"

#include <algorithm>
#include <cstring>

using xb::TagEntry;

bool TAG4::define(const xb::TagDef& d, const xb::FieldResolver& resolve) {
    def = d;
    if (!key.parse(d.expression, resolve) || key.resultType() == 'L') return false;
    const std::string f = xb::trim(d.filter);
    if (!f.empty() && (!filter.parse(f, resolve) || filter.resultType() != 'L')) return false;
    const bool isNumeric = key.resultType() == 'N';
    if (!isNumeric && (key.resultLength() < 1 || key.resultLength() > 100)) return false;
    def.keyType = isNumeric ? 'N' : 'C';
    // The index ignores the 12 and holds a number as an eight-byte double; a text key of 10 makes
    // 14-byte entries.
    def.keyLength = isNumeric ? 12 : key.resultLength();
    entries.reset(isNumeric, d.descending, def.keyLength);
    entries.setUnique(d.unique);
    plan.compile(key, filter, isNumeric, def.keyLength);
    return true;
}

void TAG4::encodedKeyOf(const char* rec, uint32_t recNo, char* out) const {
    const size_t width = entries.width();
    if (numeric()) {
        const double v = plan.number(key, rec);
        std::memcpy(out, &v, sizeof v);
    } else {
        plan.text(key, rec, out);
    }
    std::memcpy(out + width, &recNo, sizeof recNo);
}

bool TAG4::encodedEntryFor(const char* rec, uint32_t recNo, char* out) const {
    if (!plan.keeps(filter, rec)) return false;
    encodedKeyOf(rec, recNo, out);
    return true;
}

TagEntry TAG4::keyOf(const char* rec, uint32_t recNo) const {
    char raw[xb::TagIndex::kMaxStride];
    encodedKeyOf(rec, recNo, raw);
    return entries.decode(raw);
}

bool TAG4::entryFor(const char* rec, uint32_t recNo, TagEntry& out) const {
    char raw[xb::TagIndex::kMaxStride];
    if (!encodedEntryFor(rec, recNo, raw)) return false;
    out = entries.decode(raw);
    return true;
}

// The entry's own record is passed over, so a record keeping its key is not its own duplicate.
bool TAG4::duplicates(const char* entry) const { return entries.otherRecordHasEncoded(entry); }

void TAG4::place(const char* before, const char* after) {
    if (before && after) {
        // Numbers are compared as doubles because -0 and 0 differ in bytes yet sort alike.
        bool same;
        if (numeric()) {
            double a, b;
            std::memcpy(&a, before, sizeof a);
            std::memcpy(&b, after, sizeof b);
            same = a == b;
        } else {
            same = std::memcmp(before, after, entries.width()) == 0;
        }
        if (same) return;
    }
    if (before) entries.eraseEncoded(before);
    if (after) entries.insertEncoded(after);
}

// The index takes over storage; room beyond count becomes free blocks for later inserts.
void TAG4::rebuild(xb::LargeBlock storage, size_t count, size_t room, char* scratch) {
    entries.buildIn(std::move(storage), count, room, scratch);
}
