/*
 * Turns a filter text into a TextFilter and judges each insertion into a text item against it.
 * parseFilterSpec runs once per filter text, while applyFilter is asked before every insertion and
 * hands its Number and Decimal cases to numberFilter. No state is kept here: the verdict depends
 * only on the filter, the current text, the replaced range and the inserted text. A verdict may
 * accept fewer characters than were offered, so the caller has to cut the insertion to the
 * verdict's length.
 */
#include "TextFilter.h"

#include <algorithm>

namespace {

// Compares with '0' to '9' only, because QChar::isDigit would also take the digits of other
// scripts.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

FilterVerdict accept(int length) { return {true, false, length}; }
FilterVerdict refuse(bool beep) { return {false, beep, 0}; }

// 'N' and 'P': digits, one point outside the replaced range, a minus at the start.
FilterVerdict numberFilter(const TextFilter& filter, const QString& current, int start, int end,
                           const QString& insert, bool decimalLimit)
{
    // The characters still free once the replaced range is gone: with a limit of 10, a text of 8
    // and 3 of them selected, 10 - 8 + 3 = 5. Without a limit (-1) the figure means nothing, so it
    // is used only behind a maxLength >= 0 test.
    const int room = filter.maxLength - current.size() + (end - start);
    int n = insert.size();
    if (filter.maxLength >= 0) n = std::min(n, room);
    // An empty insertion is accepted with length 0, whereas text offered to a full field is
    // refused with the beep.
    if (n <= 0) return insert.isEmpty() ? accept(0) : refuse(true);
    if (filter.maxLength >= 0 && n >= filter.maxLength) return refuse(false);
    const QChar c = insert.at(0);
    if (isDigit(c)) {
        if (decimalLimit && filter.decimals >= 0) {
            // The decimals are counted on the text as it would become, since a digit before the
            // point must still pass. With 2 decimals, a 3 at the end of "1.25" gives "1.253" with
            // three and is refused; a 1 at its front gives "11.25" and is accepted.
            const QString result = current.left(start) + insert.left(n) + current.mid(end);
            const int point = result.indexOf(QLatin1Char('.'));
            if (point >= 0 && result.size() - point - 1 > filter.decimals) return refuse(true);
        }
        return accept(n);
    }
    if (c == QLatin1Char('.')) {
        // A point inside the replaced range does not count, as it disappears with the insertion.
        const QString outside = current.left(start) + current.mid(end);
        return outside.contains(QLatin1Char('.')) ? refuse(true) : accept(n);
    }
    if (c == QLatin1Char('-')) return start == 0 ? accept(n) : refuse(true);
    return refuse(true);
}

} // namespace

// Matching is case-sensitive, and the 'S' is looked for in the whole text, not just after the
// colon. A type letter with no known size code leaves maxLength at -1, which means no limit.
TextFilter parseFilterSpec(const QString& filterText)
{
    TextFilter filter;
    const int colon = filterText.indexOf(QLatin1Char(':'));
    if (colon < 0 || colon + 1 >= filterText.size()) return filter;
    const QChar type = filterText.at(colon + 1);
    const int s = filterText.indexOf(QLatin1Char('S'));
    const QString code = s >= 0 ? filterText.mid(s + 1) : QString();
    // Gives a null character past the end of the code, which equals none of the digits tested
    // below, so a short or absent code needs no length checks.
    auto codeAt = [&code](int i) { return i < code.size() ? code.at(i) : QChar(); };
    if (type == QLatin1Char('A')) {
        filter.type = FilterType::AnyText;
        const QChar first = codeAt(0);
        if (first == QLatin1Char('1')) filter.maxLength = 16;
        else if (first == QLatin1Char('3')) filter.maxLength = 32;
        else if (first == QLatin1Char('6')) filter.maxLength = 64;
        else if (first == QLatin1Char('2')) {
            // A leading '2' is ambiguous, so the second character decides: code "254" gives 254
            // through its '5', while "2" alone falls to the last branch and gives 2.
            const QChar second = codeAt(1);
            if (second == QLatin1Char('5')) filter.maxLength = 254;
            else if (second == QLatin1Char('3')) filter.maxLength = 32;
            else if (second == QLatin1Char('6')) filter.maxLength = 64;
            else filter.maxLength = 2;
        }
    } else if (type == QLatin1Char('I')) {
        filter.type = FilterType::Integer;
        if (codeAt(0) == QLatin1Char('1')) filter.maxLength = 10;
        else if (codeAt(0) == QLatin1Char('4')) filter.maxLength = 4;
    } else if (type == QLatin1Char('N')) {
        filter.type = FilterType::Number;
        if (codeAt(0) == QLatin1Char('1')) filter.maxLength = 11;
    } else if (type == QLatin1Char('P')) {
        filter.type = FilterType::Decimal;
        if (codeAt(0) == QLatin1Char('1')) filter.maxLength = 10;
    } else if (type == QLatin1Char('Y')) {
        filter.type = FilterType::Digits;
        if (codeAt(0) == QLatin1Char('4')) filter.maxLength = 4;
    }
    // The decimal count is how many characters follow the point, not the number they spell: ".00"
    // gives 2. It is stored for both types, but applyFilter has it enforced for Decimal alone.
    if (filter.type == FilterType::Number || filter.type == FilterType::Decimal) {
        const int point = filterText.indexOf(QLatin1Char('.'));
        if (point >= 0 && filterText.size() - point - 1 >= 1) filter.decimals = filterText.size() - point - 1;
    }
    return filter;
}

FilterVerdict applyFilter(const TextFilter& filter, const QString& current, int start, int end, const QString& insert)
{
    const int room = filter.maxLength - current.size() + (end - start);
    switch (filter.type) {
    case FilterType::None:
        return accept(insert.size());
    case FilterType::AnyText: {
        if (insert.isEmpty()) return accept(0);
        if (filter.maxLength < 0) return accept(insert.size());
        // Text that is too long is cut to fit, not refused: with a limit of 16, 14 characters
        // present and none selected, an insertion of 5 has its first 2 taken. The refusal comes
        // only when there is no room at all.
        const int n = std::min(static_cast<int>(insert.size()), room);
        return n > 0 ? accept(n) : refuse(true);
    }
    case FilterType::Integer: {
        int n = insert.size();
        if (filter.maxLength >= 0) n = std::min(n, room);
        if (n <= 0) return insert.isEmpty() ? accept(0) : refuse(true);
        if (filter.maxLength >= 0 && n >= filter.maxLength) return refuse(false);
        const QChar c = insert.at(0);
        if (isDigit(c)) return accept(n);
        if (c == QLatin1Char('-') && !current.startsWith(QLatin1Char('-')) && start == 0) return accept(n);
        return refuse(true);
    }
    case FilterType::Number:
        return numberFilter(filter, current, start, end, insert, false);
    case FilterType::Decimal:
        return numberFilter(filter, current, start, end, insert, true);
    case FilterType::Digits: {
        int n = insert.size();
        if (filter.maxLength >= 0) n = std::min(n, room);
        if (n <= 0) return insert.isEmpty() ? accept(0) : refuse(true);
        if (filter.maxLength >= 0 && n > filter.maxLength) return refuse(false);
        return isDigit(insert.at(0)) ? accept(n) : refuse(true);
    }
    }
    return accept(insert.size());
}
