// A tag's key built straight from a record buffer: the key expression and the filter compiled to
// the pieces they read (field bytes, upper-cased field bytes, numeric fields written by STR,
// literals; a deletion-flag filter), each written into the key's fixed-width bytes without
// evaluating the expression. Forms it does not know are evaluated as before.
#pragma once

#include "Expression.h"

#include <cstdint>
#include <vector>

namespace xb {

class TagKey {
public:
    // Compiles the tag's key (of keyLength bytes for a text key) and filter (invalid: none).
    void compile(const Expression& key, const Expression& filter, bool numeric, int keyLength);
    // Whether the filter keeps the record.
    bool keeps(const Expression& filter, const char* rec) const;
    // The key of a record: keyLength bytes of text, or the number.
    void text(const Expression& key, const char* rec, char* out) const;
    double number(const Expression& key, const char* rec) const;

private:
    bool numeric_ = false;
    int keyLength_ = 0;
    bool piecesKnown_ = false;  // text keys: the key is the pieces
    std::vector<KeyPiece> pieces_;
    int numberField_ = -1;      // numeric keys: the key is this field's number (offset)
    int numberLength_ = 0;
    DeletionFilter filter_ = DeletionFilter::Other;
    bool hasFilter_ = false;
};

// The number a numeric field's text holds, as parseNumber reads it.
double fieldNumber(const char* p, size_t n);
// STR of the number a numeric field's text holds (width characters, dec decimals), as
// formatNumber writes the number parseNumber reads; into out.
void fieldNumberText(const char* p, size_t n, int width, int dec, char* out);

}  // namespace xb
