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
    entries.reset(isNumeric, d.descending, def.keyLength);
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

bool TAG4::duplicates(const TagEntry& e) const { return entries.otherRecordHas(e); }

void TAG4::place(const TagEntry* before, const TagEntry* after) {
    if (before && after && before->key == after->key && before->num == after->num) return;
    if (before) entries.erase(*before);
    if (after) entries.insert(*after);
}

void TAG4::rebuild(const std::vector<char>& flat, size_t count) { entries.buildFrom(flat, count); }
