#include "TagKey.h"

#include "Bytes.h"
#include "NumberText.h"

#include <algorithm>
#include <cstring>

namespace xb {

namespace {

// The text of a numeric field as a plain decimal number: an optional minus, digits and at most
// one point, after blanks (or NULs) and before blanks, NULs or the end, with 15 digits at most
// (so that the digits make an exact integer and the number is the digits over a power of ten).
struct PlainNumber {
    bool negative = false;
    const char* whole = nullptr;  // digits before the point
    int wholeCount = 0;
    const char* fraction = nullptr;  // digits after it
    int fractionCount = 0;
};

bool plainNumber(const char* p, size_t n, PlainNumber& out) {
    size_t i = 0;
    while (i < n && (p[i] == ' ' || p[i] == '\0')) ++i;
    if (i < n && p[i] == '-') {
        out.negative = true;
        ++i;
    }
    out.whole = p + i;
    while (i < n && p[i] >= '0' && p[i] <= '9') ++i;
    out.wholeCount = int(p + i - out.whole);
    out.fraction = p + i;
    if (i < n && p[i] == '.') {
        out.fraction = p + ++i;
        while (i < n && p[i] >= '0' && p[i] <= '9') ++i;
        out.fractionCount = int(p + i - out.fraction);
    }
    if (i < n && p[i] != ' ' && p[i] != '\0') return false;  // anything else: the general reading
    const int digits = out.wholeCount + out.fractionCount;
    return digits >= 1 && digits <= 15;
}

double valueOf(const PlainNumber& v) {
    static const double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    int64_t digits = 0;
    for (int i = 0; i < v.wholeCount; ++i) digits = digits * 10 + (v.whole[i] - '0');
    for (int i = 0; i < v.fractionCount; ++i) digits = digits * 10 + (v.fraction[i] - '0');
    // Both exact: the quotient is the decimal number correctly rounded, as strtod reads it.
    const double x = v.fractionCount ? double(digits) / kTens[v.fractionCount] : double(digits);
    return v.negative ? -x : x;
}

}  // namespace

double fieldNumber(const char* p, size_t n) {
    PlainNumber v;
    if (!plainNumber(p, n, v)) return parseNumber(p, n);
    return valueOf(v);
}

void fieldNumberText(const char* p, size_t n, int width, int dec, char* out) {
    if (size_t(width) == n && dec >= 0) {
        // The commonest case: a number written right-aligned in the field's own width with the
        // decimals asked for, as STR writes it (a whole digit, no leading zeros, no sign on
        // zero): the field's bytes are the text.
        size_t i = 0;
        while (i < n && p[i] == ' ') ++i;
        const bool minus = i < n && p[i] == '-';
        const size_t wholeAt = i + (minus ? 1 : 0);
        size_t end = wholeAt;
        bool nonzero = false;
        while (end < n && p[end] >= '0' && p[end] <= '9') nonzero |= p[end++] != '0';
        const size_t whole = end - wholeAt;
        bool same = whole >= 1 && (p[wholeAt] != '0' || whole == 1) && whole + size_t(dec) <= 15;
        if (same && dec > 0) {
            same = end < n && p[end] == '.';
            const size_t fractionAt = ++end;
            while (end < n && p[end] >= '0' && p[end] <= '9') nonzero |= p[end++] != '0';
            same = same && end - fractionAt == size_t(dec);
        }
        if (same && end == n && (nonzero || !minus)) {
            std::memcpy(out, p, n);
            return;
        }
    }
    PlainNumber v;
    bool plain = plainNumber(p, n, v) && dec >= 0 && width > 0;
    int skip = 0;  // leading zeros of the whole part
    if (plain) {
        while (skip < v.wholeCount && v.whole[skip] == '0') ++skip;
        // Decimals dropped must be zeros, and the number must print from its digits: with 15 digits
        // at most before and after the point the double lies nearer the decimal number than half
        // the last decimal printed.
        for (int i = dec; plain && i < v.fractionCount; ++i) plain = v.fraction[i] == '0';
        plain = plain && (v.wholeCount - skip) + dec <= 15;
    }
    if (!plain) {
        const std::string s = formatNumber(parseNumber(p, n), width, dec);
        std::memcpy(out, s.data(), size_t(width));
        return;
    }
    char text[48];
    int len = 0;
    bool nonzero = false;
    auto digit = [&](char c) {
        nonzero |= c != '0';
        text[len++] = c;
    };
    if (skip == v.wholeCount) digit('0');
    for (int i = skip; i < v.wholeCount; ++i) digit(v.whole[i]);
    if (dec > 0) {
        text[len++] = '.';
        for (int i = 0; i < dec; ++i) digit(i < v.fractionCount ? v.fraction[i] : '0');
    }
    // A number that prints as zero is written without a sign.
    const int sign = v.negative && nonzero ? 1 : 0;
    if (len + sign > width) {
        std::memset(out, '*', size_t(width));
        return;
    }
    const int blanks = width - len - sign;
    std::memset(out, ' ', size_t(blanks));
    if (sign) out[blanks] = '-';
    std::memcpy(out + blanks + sign, text, size_t(len));
}

void TagKey::compile(const Expression& key, const Expression& filter, bool numeric, int keyLength) {
    numeric_ = numeric;
    keyLength_ = keyLength;
    hasFilter_ = filter.valid();
    filter_ = hasFilter_ ? filter.deletionFilter() : DeletionFilter::Other;
    piecesKnown_ = false;
    numberField_ = -1;
    pieces_.clear();
    if (numeric) {
        FieldRef ref;
        if (key.singleFieldRef(ref) && (ref.type == 'N' || ref.type == 'F')) {
            numberField_ = ref.offset;
            numberLength_ = ref.len;
        }
        return;
    }
    if (!key.keyPieces(pieces_)) return;
    int total = 0;
    for (const KeyPiece& p : pieces_)
        total += p.kind == KeyPiece::Literal ? int(p.text.size()) : p.kind == KeyPiece::FieldNumber ? p.width : p.len;
    piecesKnown_ = total == keyLength;
    if (!piecesKnown_) pieces_.clear();
}

bool TagKey::keeps(const Expression& filter, const char* rec) const {
    if (!hasFilter_) return true;
    switch (filter_) {
        case DeletionFilter::NotDeleted: return rec[0] != '*';
        case DeletionFilter::Deleted: return rec[0] == '*';
        default: return filter.evaluate(rec).logical;
    }
}

void TagKey::text(const Expression& key, const char* rec, char* out) const {
    if (!piecesKnown_) {
        const Value v = key.evaluate(rec);
        const size_t n = std::min(v.text.size(), size_t(keyLength_));
        std::memcpy(out, v.text.data(), n);
        std::memset(out + n, ' ', size_t(keyLength_) - n);
        return;
    }
    for (const KeyPiece& p : pieces_) {
        switch (p.kind) {
            case KeyPiece::FieldText:
                std::memcpy(out, rec + p.offset, size_t(p.len));
                out += p.len;
                break;
            case KeyPiece::UpperFieldText:
                for (int i = 0; i < p.len; ++i) {
                    const char c = rec[p.offset + i];
                    *out++ = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
                }
                break;
            case KeyPiece::FieldNumber:
                fieldNumberText(rec + p.offset, size_t(p.len), p.width, p.dec, out);
                out += p.width;
                break;
            case KeyPiece::Literal:
                std::memcpy(out, p.text.data(), p.text.size());
                out += p.text.size();
                break;
        }
    }
}

double TagKey::number(const Expression& key, const char* rec) const {
    if (numberField_ >= 0) return fieldNumber(rec + numberField_, size_t(numberLength_));
    return key.evaluate(rec).num;
}

}  // namespace xb
