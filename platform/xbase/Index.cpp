// Tags of the production index: d4index, i4tagInfo, d4tag and the selected order.
#include "Table.h"

#include "Bytes.h"
#include "FileName.h"

#include <cstdlib>

namespace {

// An expression as it is compared with another: upper case, blanks left out except inside quotes
// (dBASE takes "a+b" and "A + B" for one key).
std::string expressionKey(const char* text) {
    // For example, name + 'a b' becomes NAME+'a b': the blanks and the case between the quotes
    // count. A null text gives an empty key, so a tag without a filter matches whether the caller
    // passes null or "".
    std::string key;
    char quote = 0;
    for (const char* p = text ? text : ""; *p; ++p) {
        const char c = *p;
        if (quote) {
            key += c;
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
            key += c;
        } else if (c != ' ' && c != '\t') {
            key += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
        }
    }
    return key;
}

// A zero byte and a blank count as the same padding, so text keys agree however their unused tail
// was filled.
bool sameKeyByte(char a, char b) { return a == b || ((a == 0 || a == ' ') && (b == 0 || b == ' ')); }

}  // namespace

INDEX4* d4index(DATA4* d, const char* name) {
    try {
        // A given name must be the table's base name or its alias, without regard to case; a null
        // or empty name takes the index as it is.
        if (!d || !d->index) return nullptr;
        if (name && *name && xb::upper(xb::trim(name)) != xb::upper(xb::baseName(d->dbfPath)) &&
            xb::upper(xb::trim(name)) != xb::upper(d->alias))
            return nullptr;
        return d->index.get();
    } catch (...) {
        return nullptr;
    }
}

TAG4INFO* i4tagInfo(INDEX4* i) {
    if (!i) return nullptr;
    const auto& defs = i->defs;
    // Everything goes into one zeroed block, the array first and then the texts its pointers lead
    // to, so a single free releases it all. The 3 is for the terminators: the name A with the
    // expression NAME and no filter takes 1 + 4 + 0 + 3 = 8 bytes.
    size_t textBytes = 0;
    for (auto& t : defs) textBytes += t.name.size() + t.expression.size() + t.filter.size() + 3;
    // One entry more than there are tags: calloc leaves it zero, and its null name ends the array
    // for loops such as the one in d4indexMatches.
    const size_t head = sizeof(TAG4INFO) * (defs.size() + 1);
    auto* mem = static_cast<char*>(std::calloc(1, head + textBytes));
    if (!mem) return nullptr;
    auto* info = reinterpret_cast<TAG4INFO*>(mem);
    char* text = mem + head;
    auto copy = [&](const std::string& s) {
        char* at = text;
        std::memcpy(text, s.c_str(), s.size() + 1);
        text += s.size() + 1;
        return at;
    };
    const short uniqueCode = short(i->data && i->data->code ? i->data->code->errDefaultUnique : r4unique);
    for (size_t k = 0; k < defs.size(); ++k) {
        info[k].name = copy(defs[k].name);
        info[k].expression = copy(defs[k].expression);
        info[k].filter = copy(defs[k].filter);
        // A unique tag whose default code is 0 reports r4unique instead, because 0 is what a tag
        // that is not unique reports.
        info[k].unique = defs[k].unique ? (uniqueCode ? uniqueCode : short(r4unique)) : 0;
        info[k].descending = defs[k].descending ? 1 : 0;
    }
    return info;
}

void u4freeDefault(void* p) { std::free(p); }

TAG4* d4tag(DATA4* d, const char* name) {
    try {
        if (!d || !name) return nullptr;
        // Only the wanted name is put in upper case; the definitions must already hold theirs that
        // way, as readMdxTags leaves them.
        const std::string want = xb::upper(xb::trim(name));
        for (auto& t : d->tags)
            if (t->def.name == want) return t.get();
        return nullptr;
    } catch (...) {
        return nullptr;
    }
}

void d4tagSelect(DATA4* d, TAG4* t) {
    try {
        // A null tag is accepted and clears the selection; a tag of another table changes nothing.
        // The position is synchronised after the new order is in place.
        if (!d || (t && t->data != d)) return;
        d->selected = t;
        d->syncPosition();
    } catch (...) {
        return;
    }
}

TAG4* d4tagSelected(DATA4* d) { return d ? d->selected : nullptr; }

const char* t4alias(TAG4* t) { return t ? t->def.name.c_str() : ""; }

// Checks the tags the caller expects against those held, stopping at the first that differs and
// pointing differs into the caller's array. Further tags in the index are not reported, and a null
// array leaves only the table name to check.
int d4indexMatches(DATA4* d, const TAG4INFO* tags, const TAG4INFO** differs) {
    if (differs) *differs = nullptr;
    if (!d) return e4parm;
    try {
        // Both sides are names cut to the 15 characters a header holds, so a longer table name
        // still matches. A header with a blank name is let through.
        if (d->index && !d->index->tableName.empty() && d->index->tableName != xb::mdxTableName(xb::baseName(d->dbfPath)))
            return d->fail(e4index);
        for (const TAG4INFO* t = tags; t && t->name; ++t) {
            const std::string name = xb::upper(xb::trim(t->name));
            const xb::TagDef* held = nullptr;
            if (d->index)
                for (const xb::TagDef& def : d->index->defs)
                    if (def.name == name) held = &def;
            // The definition alone is not enough: d4tag must find a tag of that name too. Without
            // an index, held stays null and the first expected tag differs.
            const bool same = held && d4tag(d, name.c_str()) &&
                              expressionKey(held->expression.c_str()) == expressionKey(t->expression) &&
                              expressionKey(held->filter.c_str()) == expressionKey(t->filter) &&
                              held->unique == (t->unique != 0) && held->descending == (t->descending != 0);
            if (!same) {
                if (differs) *differs = t;
                return d->fail(e4index);
            }
        }
        return 0;
    } catch (...) {
        return d->fail(e4fail);
    }
}

int d4check(DATA4* d) {
    if (!d) return e4parm;
    try {
        if (!d->index || d->tags.empty()) return 0;
        // Records written since the index file was: it is brought up to date, from the records.
        if (d->dirty && d->allTagsUsable) return d->writeIndex();
        for (const auto& t : d->tags) {
            xb::MdxStoredKeys stored;
            if (xb::readMdxKeys(d->mdxPath, t->def.name, stored) != 0) return d->fail(e4index);
            const bool numeric = t->numeric();
            // The counts must be equal before the walk below, since k then indexes the stored keys
            // and records without a further check.
            if (stored.keyType != (numeric ? 'N' : 'C') || stored.keyLength != t->def.keyLength ||
                stored.keys.size() != t->entries.size())
                return d->fail(e4index);
            const size_t width = t->entries.width();
            size_t k = 0;
            bool agree = true;
            // Each encoded entry is width key bytes followed by a 4-byte record number, both
            // copied out with memcpy as they need not be aligned. After the first difference the
            // remaining calls return at once.
            t->entries.forEachEncoded([&](const char* e) {
                if (!agree) return;
                uint32_t rec;
                std::memcpy(&rec, e + width, sizeof rec);
                const std::string& key = stored.keys[k];
                if (numeric) {
                    double v;
                    std::memcpy(&v, e, sizeof v);
                    // Writers differ in the digit count they store: the numbers are compared.
                    const std::string ours = xb::encodeNumericKey(v);
                    agree = xb::decodeNumericKey(reinterpret_cast<const unsigned char*>(key.data())) ==
                            xb::decodeNumericKey(reinterpret_cast<const unsigned char*>(ours.data()));
                } else {
                    for (size_t i = 0; agree && i < width; ++i) agree = sameKeyByte(e[i], key[i]);
                }
                agree = agree && rec == stored.records[k];
                ++k;
            });
            if (!agree) return d->fail(e4index);
        }
        return 0;
    } catch (...) {
        return d->fail(e4fail);
    }
}
