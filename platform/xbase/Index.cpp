// Tags of the production index: d4index, i4tagInfo, d4tag and the selected order.
#include "Table.h"

#include "Bytes.h"
#include "FileName.h"

#include <cstdlib>

INDEX4* d4index(DATA4* d, const char* name) {
    try {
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
    size_t textBytes = 0;
    for (auto& t : defs) textBytes += t.name.size() + t.expression.size() + t.filter.size() + 3;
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
        info[k].unique = defs[k].unique ? (uniqueCode ? uniqueCode : short(r4unique)) : 0;
        info[k].descending = defs[k].descending ? 1 : 0;
    }
    return info;
}

void u4freeDefault(void* p) { std::free(p); }

TAG4* d4tag(DATA4* d, const char* name) {
    try {
        if (!d || !name) return nullptr;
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
        if (!d || (t && t->data != d)) return;
        d->selected = t;
        d->syncPosition();
    } catch (...) {
        return;
    }
}

TAG4* d4tagSelected(DATA4* d) { return d ? d->selected : nullptr; }

const char* t4alias(TAG4* t) { return t ? t->def.name.c_str() : ""; }
