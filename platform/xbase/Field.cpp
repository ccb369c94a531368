// Field access on the current record buffer: the f4 entry points.
#include "Table.h"

#include "Bytes.h"
#include "NumberConversion.h"
#include "NumberText.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

// Reads and writes fields in place in the record buffer of the owning DATA4, at the offset its
// field definition gives. Assignments turn a value into text, let touch check that there is a
// record to write to, and then fill the field's bytes. Memo fields differ: the buffer only leads
// to a block number, the text is loaded into the FIELD4 on first use, and an assignment changes
// that copy and flags it. Failures are recorded through the DATA4, and exceptions are turned into
// return values in the entry points that catch them.
const xb::FieldDef& FIELD4::def() const { return data->dbf.fields()[size_t(index)]; }
char* FIELD4::bytes() const { return data->buf.data() + def().offset; }

namespace {

bool isTrue(char c) { return c == 'T' || c == 't' || c == 'Y' || c == 'y'; }

// The field can take a value: a current record, or a record being appended.
int touch(FIELD4* f) {
    DATA4* d = f->data;
    // Record number 0 without an append in progress means there is no current record, so the
    // assignment is refused before a byte changes.
    if (d->rec == 0 && !d->appending) return d->fail(e4parm);
    if (!d->appending) d->changed = true;
    return 0;
}

// Writes exactly the field's length: longer text is cut, shorter text is padded with blanks. In a
// field of 5, "AB" becomes "AB" and three blanks, so nothing of the old value remains and the
// neighbouring field is untouched.
void put(FIELD4* f, const std::string& s) {
    const int len = f->def().len;
    std::string v = s.substr(0, std::min(s.size(), size_t(len)));
    v.resize(size_t(len), ' ');
    std::memcpy(f->bytes(), v.data(), v.size());
}

// 0, or e4memo when the memo of the current record cannot be read; an unreadable memo is not
// taken for an empty one: every later read of it fails again until the record changes.
int loadMemo(FIELD4* f) {
    if (f->memoLoaded) return f->memoUnreadable ? f->data->fail(e4memo) : 0;
    // Set before the read, so a failed read is remembered as well and is not tried again on the
    // next call.
    f->memoLoaded = true;
    f->memoUnreadable = false;
    f->memo.clear();
    DATA4* d = f->data;
    const uint32_t block = d->memoBlock(*f, d->buf);
    // Block 0 means the record has no memo: the text stays empty and this counts as success.
    if (block == 0) return 0;
    if (!d->memo.isOpen() || d->memo.read(block, f->memo) != 0) {
        f->memo.clear();
        f->memoUnreadable = true;
        return d->fail(e4memo);
    }
    return 0;
}

std::string numberText(double v) { return numconv::general(v, 15); }

int assignMemo(FIELD4* f, std::string value) {
    // The check comes first, so a refused assignment leaves the loaded memo and its flags as they
    // were.
    if (int rc = touch(f)) return rc;
    f->memo = std::move(value);
    f->memoLoaded = true;
    f->memoUnreadable = false;
    f->memoChanged = true;
    return 0;
}

bool isUnsetMarker(double v) { return std::fabs(v - f4unsetMarker) < 0.01; }

// The text a number field stores for v: empty when v is not finite or too wide for the field;
// the unset marker that does not fit is asterisks.
std::string storedNumberText(const xb::FieldDef& d, double v) {
    if (!std::isfinite(v)) return {};
    std::string text = xb::formatNumber(v, d.len, d.type == 'N' || d.type == 'F' ? d.dec : 0);
    // Text of nothing but asterisks stands for a number too wide for the field. It is passed on
    // only when v is the unset marker; any other number becomes empty text, which callers treat as
    // an overflow.
    if (text.empty() || text.find_first_not_of('*') != std::string::npos) return text;
    return isUnsetMarker(v) ? text : std::string();
}

// Accepts leading blanks, at least one asterisk, then only blanks or zero bytes. " ** " matches;
// "*1" and an all-blank field do not.
bool allAsterisks(const char* p, size_t n) {
    size_t i = 0;
    while (i < n && p[i] == ' ') ++i;
    if (i == n || p[i] != '*') return false;
    while (i < n && p[i] == '*') ++i;
    while (i < n && (p[i] == ' ' || p[i] == '\0')) ++i;
    return i == n;
}

int assignNumber(FIELD4* f, double v) {
    try {
        const xb::FieldDef& d = f->def();
        switch (d.type) {
            case 'M':
                if (!std::isfinite(v)) return f->data->fail(e4overflow);
                return assignMemo(f, numberText(v));
            case 'L': {
                if (int rc = touch(f)) return rc;
                put(f, v != 0 ? "T" : "F");
                return 0;
            }
            default: {
                // The text is made before touch is called, so a number that does not fit neither
                // marks the record as changed nor alters its bytes.
                const std::string text = storedNumberText(d, v);
                if (text.empty()) return f->data->fail(e4overflow);
                if (int rc = touch(f)) return rc;
                put(f, text);
                return 0;
            }
        }
    } catch (...) {
        return f->data->fail(e4fail);
    }
}

}  // namespace

const char* f4name(FIELD4* f) { return f ? f->def().name.c_str() : ""; }
int f4type(FIELD4* f) { return f ? f->def().type : 0; }
unsigned long f4len(FIELD4* f) { return f ? (unsigned long)f->def().len : 0; }
int f4decimals(FIELD4* f) { return f ? f->def().dec : 0; }

// Ignores case and trailing blanks in the name; the first match wins. An unknown name also records
// e4field, which d4fieldJ does not do for a bad number.
FIELD4* d4field(DATA4* d, const char* name) {
    if (!d || !name) return nullptr;
    size_t len = std::strlen(name);
    while (len > 0 && name[len - 1] == ' ') --len;
    for (auto& f : d->fields) {
        const std::string& n = f->def().name;
        if (n.size() == len && strncasecmp(n.c_str(), name, len) == 0) return f.get();
    }
    d->fail(e4field);
    return nullptr;
}

// Fields are numbered from 1, so j = 1 gives the first element.
FIELD4* d4fieldJ(DATA4* d, short j) {
    if (!d || j < 1 || size_t(j) > d->fields.size()) return nullptr;
    return d->fields[size_t(j - 1)].get();
}

const char* f4str(FIELD4* f) {
    try {
        if (!f) return "";
        if (f->def().type == 'M') return f4memoStr(f);
        // Fields in the buffer have no terminator, so the bytes are copied, padding included. The
        // returned pointer refers to this one copy per field, and the next call for the same field
        // overwrites it.
        f->text.assign(f->bytes(), size_t(f->def().len));
        return f->text.c_str();
    } catch (...) {
        return "";
    }
}

double f4double(FIELD4* f) {
    if (!f) return 0;
    const xb::FieldDef& d = f->def();
    if (d.type == 'L') return isTrue(f->bytes()[0]) ? 1 : 0;
    if (d.type == 'M') return 0;
    // Tested before parsing, so that a field filled with asterisks reads back as the unset marker
    // it was stored for.
    if (allAsterisks(f->bytes(), size_t(d.len))) return f4unsetMarker;
    return xb::parseNumber(f->bytes(), size_t(d.len));
}

long f4long(FIELD4* f) {
    const double v = std::trunc(f4double(f));
    // Out-of-range values are clamped before the cast, which would be undefined for them. Where
    // long has 64 bits, double(LONG_MAX) rounds up to 2^63, hence >= and not >.
    if (v >= double(LONG_MAX)) return LONG_MAX;
    if (v <= double(LONG_MIN)) return LONG_MIN;
    return long(v);
}

int f4int(FIELD4* f) {
    const long v = f4long(f);
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : int(v));
}

int f4char(FIELD4* f) { return f ? static_cast<unsigned char>(f->bytes()[0]) : 0; }

const char* f4memoStr(FIELD4* f) {
    try {
        if (!f) return "";
        if (f->def().type != 'M') return f4str(f);
        // The result is ignored here: an unreadable memo gives empty text, with the error left on
        // the DATA4. f4memoPtr returns null instead, so its callers can tell the two apart.
        loadMemo(f);
        return f->memo.c_str();
    } catch (...) {
        return "";
    }
}

const char* f4memoPtr(FIELD4* f) {
    try {
        if (!f) return "";
        if (f->def().type != 'M') return f4str(f);
        if (loadMemo(f) != 0) return nullptr;
        return f->memo.data();
    } catch (...) {
        return nullptr;
    }
}

unsigned f4memoLen(FIELD4* f) {
    try {
        if (!f) return 0;
        if (f->def().type != 'M') return unsigned(f->def().len);
        loadMemo(f);
        return unsigned(f->memo.size());
    } catch (...) {
        return 0u;
    }
}

int f4assign(FIELD4* f, const char* text) {
    try {
        if (!f) return e4parm;
        const std::string s = text ? text : "";
        const xb::FieldDef& d = f->def();
        switch (d.type) {
            case 'M': return assignMemo(f, s);
            case 'N':
            case 'F': {
                // A text that names no finite number ("nan", "inf", "1e309") is refused, not
                // taken for 0; blanks and other junk read as 0, as dBASE reads them.
                const double v = numconv::toDouble(s);
                if (!std::isfinite(v)) return f->data->fail(e4overflow);
                return assignNumber(f, xb::parseNumber(s.data(), s.size()));
            }
            default:
                if (int rc = touch(f)) return rc;
                put(f, s);
                return 0;
        }
    } catch (...) {
        return f->data->fail(e4fail);
    }
}

int f4assignChar(FIELD4* f, int ch) {
    try {
        if (!f) return e4parm;
        const std::string s(1, char(ch));
        if (f->def().type == 'M') return assignMemo(f, s);
        if (int rc = touch(f)) return rc;
        put(f, s);
        return 0;
    } catch (...) {
        return f->data->fail(e4fail);
    }
}

int f4assignLong(FIELD4* f, long v) { return f ? assignNumber(f, double(v)) : e4parm; }
int f4assignDouble(FIELD4* f, double v) { return f ? assignNumber(f, v) : e4parm; }

// Uses the same storedNumberText as assignNumber, so the answer matches what an assignment would
// accept, without touching the record.
int f4numberFits(FIELD4* f, double v) {
    if (!f || !std::isfinite(v)) return 0;
    try {
        const xb::FieldDef& d = f->def();
        if (d.type == 'M' || d.type == 'L') return 1;
        return storedNumberText(d, v).empty() ? 0 : 1;
    } catch (...) {
        return 0;
    }
}

int f4memoAssign(FIELD4* f, const char* text) {
    try {
        if (!f) return e4parm;
        if (f->def().type != 'M') return f4assign(f, text);
        return assignMemo(f, text ? text : "");
    } catch (...) {
        return f->data->fail(e4fail);
    }
}

int f4memoAssignN(FIELD4* f, const char* p, unsigned len) {
    try {
        if (!f) return e4parm;
        // Takes len bytes, so a memo keeps zero bytes inside it. For other field types the text
        // passes through c_str and ends at the first zero byte.
        std::string s = p ? std::string(p, len) : std::string();
        if (f->def().type != 'M') return f4assign(f, s.c_str());
        return assignMemo(f, std::move(s));
    } catch (...) {
        return f->data->fail(e4fail);
    }
}
