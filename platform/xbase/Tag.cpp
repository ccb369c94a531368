#include "Tag.h"

#include "Bytes.h"

#include <algorithm>

using xb::TagEntry;

bool TAG4::define(const xb::TagDef& d, const xb::FieldResolver& resolve) {
    def = d;
    if (!key.parse(d.expression, resolve) || key.resultType() == 'L') return false;
    const std::string f = xb::trim(d.filter);
    if (!f.empty() && (!filter.parse(f, resolve) || filter.resultType() != 'L')) return false;
    const bool isNumeric = key.resultType() == 'N';
    if (!isNumeric && (key.resultLength() < 1 || key.resultLength() > 100)) return false;
    def.keyType = isNumeric ? 'N' : 'C';
    def.keyLength = isNumeric ? 12 : key.resultLength();
    entries = xb::TagSet(xb::TagOrder{isNumeric, d.descending});
    return true;
}

TagEntry TAG4::keyOf(const char* rec, uint32_t recNo) const {
    TagEntry e;
    e.rec = recNo;
    xb::Value v = key.evaluate(rec);
    if (numeric()) {
        e.num = v.num;
    } else {
        e.key = std::move(v.text);
        e.key.resize(size_t(def.keyLength), ' ');
    }
    return e;
}

bool TAG4::entryFor(const char* rec, uint32_t recNo, TagEntry& out) const {
    if (filter.valid() && !filter.evaluate(rec).logical) return false;
    out = keyOf(rec, recNo);
    return true;
}

bool TAG4::duplicates(const TagEntry& e) const {
    TagEntry probe = e;
    probe.rec = 0;
    for (auto it = entries.lower_bound(probe); it != entries.end(); ++it) {
        if (entries.key_comp().compareKeys(*it, e) != 0) return false;
        if (it->rec != e.rec) return true;
    }
    return false;
}

void TAG4::place(uint32_t recNo, const TagEntry* e) {
    if (recNo == 0) return;
    if (byRecord.size() < recNo) byRecord.resize(recNo, entries.end());
    auto& slot = byRecord[recNo - 1];
    if (slot != entries.end()) {
        if (e && slot->key == e->key && slot->num == e->num) return;
        entries.erase(slot);
        slot = entries.end();
    }
    if (e) slot = entries.insert(*e).first;
}

void TAG4::rebuild(std::vector<TagEntry>&& all, uint32_t recordCount) {
    entries.clear();
    byRecord.assign(recordCount, entries.end());
    std::sort(all.begin(), all.end(), entries.key_comp());
    for (auto& e : all) {
        const uint32_t r = e.rec;
        auto it = entries.emplace_hint(entries.end(), std::move(e));
        if (r >= 1 && r <= recordCount) byRecord[r - 1] = it;
    }
}
