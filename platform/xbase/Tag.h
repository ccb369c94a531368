// A tag kept in memory: its entries (key, record) in order, and each record's entry, so that
// a rewrite moves one entry and a walk or a seek is a tree step.
#pragma once

#include "Expression.h"
#include "MdxFile.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace xb {

struct TagEntry {
    std::string key;  // text keys, blank-padded to the key length
    double num = 0;   // numeric keys
    uint32_t rec = 0;
};

struct TagOrder {
    bool numeric = false;
    bool descending = false;
    int compareKeys(const TagEntry& a, const TagEntry& b) const {
        int c = numeric ? (a.num < b.num ? -1 : (a.num > b.num ? 1 : 0)) : a.key.compare(b.key);
        c = c < 0 ? -1 : (c > 0 ? 1 : 0);
        return descending ? -c : c;
    }
    bool operator()(const TagEntry& a, const TagEntry& b) const {
        const int c = compareKeys(a, b);
        return c != 0 ? c < 0 : a.rec < b.rec;
    }
};

using TagSet = std::set<TagEntry, TagOrder>;

}  // namespace xb

struct DATA4;

struct TAG4 {
    DATA4* data = nullptr;
    xb::TagDef def;
    xb::Expression key;
    xb::Expression filter;  // invalid when the tag has none
    xb::TagSet entries;
    std::vector<xb::TagSet::iterator> byRecord;  // index record - 1; entries.end() when absent

    // Parses the definition against the table's fields; false when it cannot be used.
    bool define(const xb::TagDef& d, const xb::FieldResolver& resolve);
    bool numeric() const { return entries.key_comp().numeric; }
    int keyLength() const { return def.keyLength; }
    // The entry of a record buffer; false when the filter leaves the record out.
    bool entryFor(const char* rec, uint32_t recNo, xb::TagEntry& out) const;
    // The key a record buffer would have, filter ignored (for positions).
    xb::TagEntry keyOf(const char* rec, uint32_t recNo) const;
    // True when another record already holds the entry's key.
    bool duplicates(const xb::TagEntry& e) const;
    // Moves the record's entry (null: removes it).
    void place(uint32_t recNo, const xb::TagEntry* e);
    // Rebuilds from sorted-in entries of every record.
    void rebuild(std::vector<xb::TagEntry>&& all, uint32_t recordCount);
};
