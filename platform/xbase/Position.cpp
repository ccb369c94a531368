// Moves and seeks in the selected tag's order or in record order.
#include "Table.h"

#include "NumberText.h"

#include <algorithm>

using xb::TagEntry;

// ---- Positions ---------------------------------------------------------------------------

int d4top(DATA4* d) {
    try {
        if (!d) return e4parm;
        // Pending changes are written before the position moves; if that fails, the move is not
        // made.
        if (int rc = d->writeBack()) return rc;
        d->bof = d->eof = false;
        if (d->selected) {
            int rc = d->positionFromEntry(d->selected->entries.first());
            // A tag without entries reports both ends at once, as an empty table does below.
            if (rc == r4eof) d->bof = true;
            return rc;
        }
        if (d->dbf.recordCount() == 0) {
            d->setEof();
            d->bof = true;
            return r4eof;
        }
        return d->load(1);
    } catch (...) {
        return d->fail(e4fail);
    }
}

int d4bottom(DATA4* d) {
    try {
        if (!d) return e4parm;
        if (int rc = d->writeBack()) return rc;
        d->bof = d->eof = false;
        if (d->selected) {
            // Tested before last() is asked for, since an empty tag has no last entry to position
            // on.
            if (d->selected->entries.empty()) {
                d->setEof();
                d->bof = true;
                return r4eof;
            }
            return d->positionFromEntry(d->selected->entries.last());
        }
        if (d->dbf.recordCount() == 0) {
            d->setEof();
            d->bof = true;
            return r4eof;
        }
        return d->load(d->dbf.recordCount());
    } catch (...) {
        return d->fail(e4fail);
    }
}

int d4go(DATA4* d, long r) {
    try {
        if (!d) return e4parm;
        if (int rc = d->writeBack()) return rc;
        if (r < 1 || (unsigned long)r > d->dbf.recordCount()) return d->fail(e4parm);
        if (int rc = d->load(uint32_t(r))) return rc;
        // load goes by record number, while skips and seekNext in a tag go on from pos, so pos has
        // to follow the record.
        d->syncPosition();
        return 0;
    } catch (...) {
        return d->fail(e4fail);
    }
}

namespace {

int stepForward(DATA4* d) {
    if (d->eof) return r4eof;
    if (d->selected) {
        if (!d->pos) return d4top(d);
        // The next entry is searched for by the value of pos, not by its place in the tag.
        return d->positionFromEntry(d->selected->entries.upperBound(*d->pos));
    }
    if (d->rec >= d->dbf.recordCount()) {
        d->setEof();
        return r4eof;
    }
    return d->load(d->rec + 1);
}

int stepBackward(DATA4* d) {
    // Coming back from the end counts as one step: with 5 records in record order, a skip of -2
    // from eof lands on record 4. An empty table or tag gives r4bof here, not the r4eof of
    // d4bottom.
    if (d->eof) {
        int rc = d4bottom(d);
        return rc == r4eof ? r4bof : rc;
    }
    if (d->selected) {
        if (!d->pos) return d4top(d);
        const auto previous = d->selected->entries.before(*d->pos);
        if (!previous) {
            // Nothing is loaded, so the first record stays the current one and bof alone tells
            // that the step failed.
            d->bof = true;
            return r4bof;
        }
        return d->positionFromEntry(previous);
    }
    if (d->rec <= 1) {
        d->bof = true;
        return r4bof;
    }
    return d->load(d->rec - 1);
}

}  // namespace

int d4skip(DATA4* d, long n) {
    if (!d) return e4parm;
    try {
        if (int rc = d->writeBack()) return rc;
        // Without a current record the skip starts from the top, so a first d4skip(d, 1) lands on
        // the second record.
        if (d->rec == 0 && !d->eof) {
            if (int rc = d4top(d)) return rc;
        }
        // At most one of the two loops runs, by the sign of n. The first step that returns
        // non-zero ends the skip, and the steps already made stand: from record 2 of 3, a skip of
        // 5 reaches record 3 and then returns r4eof.
        for (long i = 0; i < n; ++i)
            if (int rc = stepForward(d)) return rc;
        for (long i = 0; i > n; --i)
            if (int rc = stepBackward(d)) return rc;
        return 0;
    } catch (...) {
        return d->fail(e4fail);
    }
}

int d4eof(DATA4* d) { return d && d->eof ? 1 : 0; }
int d4bof(DATA4* d) { return d && d->bof ? 1 : 0; }
long d4recNo(DATA4* d) {
    if (!d) return -1;
    // At eof, or before the first move, the number is one past the last record: 11 for a table of
    // 10.
    return d->eof || d->rec == 0 ? long(d->dbf.recordCount()) + 1 : long(d->rec);
}
long d4recCountDo(DATA4* d) { return d ? long(d->dbf.recordCount()) : -1; }
unsigned long long d4changeStamp(DATA4* d) { return d ? d->dbf.changeStamp() : 0; }

// ---- Seeks -------------------------------------------------------------------------------

namespace {

// First entry at or after the probe in the order of the tag.
int seekText(DATA4* d, const std::string& given) {
    TAG4* t = d->selected;
    std::string text = given.substr(0, std::min(given.size(), size_t(t->keyLength())));
    TagEntry probe;
    probe.key = text;
    // In descending order longer keys come before their own prefix, so a bare "AB" would land
    // behind "ABZZ". Filled up with the highest byte to the key length, the probe sorts ahead of
    // the keys that begin with the text.
    if (t->def.descending) probe.key.resize(size_t(t->keyLength()), '\xFF');
    const auto found = t->entries.lowerBound(probe);
    if (int rc = d->positionFromEntry(found)) return rc;
    // found may be read only because positionFromEntry returned 0. A prefix is a match, so "Smi"
    // finds "Smith"; on r4after the position is on the entry that follows where the text would be.
    return found->key.compare(0, text.size(), text) == 0 ? 0 : r4after;
}

int seekValue(DATA4* d, double v) {
    TagEntry probe;
    probe.num = v;
    const auto found = d->selected->entries.lowerBound(probe);
    if (int rc = d->positionFromEntry(found)) return rc;
    return found->num == v ? 0 : r4after;
}

bool keyMatches(TAG4* t, const TagEntry& e, const std::string& text, bool numeric, double v) {
    if (numeric) return e.num == v;
    // Cut to the key length as in seekText, so that both agree on what a match is.
    const std::string s = text.substr(0, std::min(text.size(), size_t(t->keyLength())));
    return e.key.compare(0, s.size(), s) == 0;
}

int seekAny(DATA4* d, const std::string& text, bool isNumber, double v, bool next) {
    if (!d) return e4parm;
    try {
        if (int rc = d->writeBack()) return rc;
        TAG4* t = d->selected;
        if (!t) return d->fail(e4index);
        const bool numeric = t->numeric();
        // The search value takes the type of the tag: text for a numeric tag is parsed, with junk
        // read as 0, and a number for a text tag becomes right-aligned digits without decimals, 42
        // in a key of 5 being "   42".
        if (numeric && !isNumber) v = xb::parseNumber(text.data(), text.size());
        std::string key = text;
        if (!numeric && isNumber) key = xb::formatNumber(v, t->keyLength(), 0);
        // Going on needs a current entry that already matches; otherwise this is a plain seek to
        // the first match. When the next entry no longer matches, the position has still moved
        // onto it, so a further call would begin again at the first match: a caller's loop must
        // stop at the first non-zero result.
        if (next && d->rec != 0 && d->pos && keyMatches(t, *d->pos, key, numeric, v)) {
            const auto found = t->entries.upperBound(*d->pos);
            if (int rc = d->positionFromEntry(found)) return rc;
            return keyMatches(t, *found, key, numeric, v) ? 0 : r4after;
        }
        return numeric ? seekValue(d, v) : seekText(d, key);
    } catch (...) {
        return d->fail(e4fail);
    }
}

}  // namespace

int d4seek(DATA4* d, const char* key) { return seekAny(d, key ? key : "", false, 0, false); }
int d4seekNext(DATA4* d, const char* key) { return seekAny(d, key ? key : "", false, 0, true); }
int d4seekDouble(DATA4* d, double v) { return seekAny(d, "", true, v, false); }
int d4seekNextDouble(DATA4* d, double v) { return seekAny(d, "", true, v, true); }
