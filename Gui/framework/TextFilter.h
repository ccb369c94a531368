#pragma once
// The character filters of text items, set from a filter text: the text after the first ':' is
// the filter type ('A' any text, 'I' integer, 'N' number, 'P' decimal number, 'Y' digits); the
// text after the first 'S' is the size code that gives the maximum length; for 'N' and 'P' the
// count of characters after the first '.' is the decimal count.

#include <QString>

enum class FilterType { None, AnyText, Integer, Number, Decimal, Digits };

struct TextFilter {
    FilterType type = FilterType::None;
    int maxLength = -1;  // -1: none
    int decimals = -1;   // -1: none
};

// The filter of a filter text (none or no ':' or an unknown type: none).
TextFilter parseFilterSpec(const QString& filterText);

struct FilterVerdict {
    bool accepted = false;
    bool beep = false;   // a refusal that sounds the beep
    int length = 0;      // how many characters of the insertion to take
};

// Whether the insertion of the text in place of [start, end) of the current text passes the
// filter. Only the first inserted character is examined.
FilterVerdict applyFilter(const TextFilter& filter, const QString& current, int start, int end, const QString& insert);
