// A tag kept in memory: its entries (key, record) in order, in flat sorted arrays rebuilt from
// the records on open; a rewrite moves the record's entry, and a walk or a seek is a search.
#pragma once

#include "Expression.h"
#include "MdxFile.h"
#include "TagIndex.h"
#include "TagKey.h"

#include <cstdint>
#include <string>
#include <vector>

struct DATA4;

struct TAG4 {
    DATA4* data = nullptr;
    xb::TagDef def;
    xb::Expression key;
    xb::Expression filter;  // invalid when the tag has none
    xb::TagIndex entries;
    xb::TagKey plan;        // the key and filter compiled for building keys from records

    // Parses the definition against the table's fields; false when it cannot be used.
    bool define(const xb::TagDef& d, const xb::FieldResolver& resolve);
    bool numeric() const { return entries.numeric(); }
    int keyLength() const { return def.keyLength; }
    // The entry of a record buffer; false when the filter leaves the record out.
    bool entryFor(const char* rec, uint32_t recNo, xb::TagEntry& out) const;
    // The key a record buffer would have, filter ignored (for positions).
    xb::TagEntry keyOf(const char* rec, uint32_t recNo) const;
    // The same in the index's fixed-width form (entries.stride() bytes).
    bool encodedEntryFor(const char* rec, uint32_t recNo, char* out) const;
    void encodedKeyOf(const char* rec, uint32_t recNo, char* out) const;
    // True when another record already holds the entry's key (fixed-width form).
    bool duplicates(const char* entry) const;
    // Replaces the record's entry `before` (null: it had none) by `after` (null: it has none),
    // both in the fixed-width form.
    void place(const char* before, const char* after);
    // Rebuilds from the encoded entries of every record (TagIndex::encode), in any order, where
    // they lie (see TagIndex::buildIn).
    void rebuild(xb::LargeBlock storage, size_t count, size_t room, char* scratch);
};
