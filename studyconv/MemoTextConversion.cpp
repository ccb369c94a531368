/*
 * Converts function tables between free text and numeric grids in both directions. Reading goes
 * through the text twice: the first pass over its lines finds the grid's width, the second splits
 * each line again and stores its numbers row by row. Writing gathers separate column arrays into
 * one column-after-column block and hands it to the grid for formatting. Both directions leave
 * their result in the caller's grid and answer a pointer into it, so the grid must outlive any use
 * of that pointer.
 */
#include "MemoTextConversion.h"

#include "FieldSplitter.h"
#include "MemoGridText.h"
#include "NumberConversion.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Offsets into the scanned text, not a copy; the length leaves out the line-end characters.
struct Line {
    std::size_t first;
    std::size_t length;
    bool ended;  // closed by a line end
};

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// The splitter reads no character beyond this position of the text.
constexpr std::size_t kLastReadablePosition = 32760;

// The part of the line that the splitter may read.
std::string_view readablePart(std::string_view text, const Line& line)
{
    // Without this test the unsigned subtraction below would wrap for a line starting past the
    // limit. A line at 32750 with 50 characters is cut to 11, positions 32750 to 32760.
    if (line.first > kLastReadablePosition)
        return std::string_view();
    const std::size_t usable = std::min(line.length, kLastReadablePosition + 1 - line.first);
    return text.substr(line.first, usable);
}

// The lines of the text: a CR or LF ends a line, and a second line-end character right after
// it belongs to the same line end. Lines without characters are left out.
std::vector<Line> linesOf(std::string_view text)
{
    std::vector<Line> lines;
    std::size_t start = 0;
    std::size_t p = 0;
    while (p < text.size()) {
        if (isLineEnd(text[p])) {
            if (p > start)
                lines.push_back({start, p - start, true});
            ++p;
            // Any two adjacent line-end characters pair up, so LF LF closes one line just as CR LF
            // does.
            if (p < text.size() && isLineEnd(text[p]))
                ++p;
            start = p;
        } else {
            ++p;
        }
    }
    if (start < text.size())
        lines.push_back({start, text.size() - start, false});
    return lines;
}

// The longest leading part of the text that reads as a decimal number; 0 when none.
double leadingNumber(const std::string& text)
{
    std::size_t p = 0;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        ++p;
    std::size_t digits = 0;
    while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p]))) {
        ++p;
        ++digits;
    }
    if (p < text.size() && text[p] == '.') {
        ++p;
        while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p]))) {
            ++p;
            ++digits;
        }
    }
    // A lone sign or point has no digits and reads as 0.
    if (digits == 0)
        return 0.0;
    std::size_t end = p;
    // An exponent counts only when digits follow it: "1.5e3" reads as 1500, but "1.5e+" stops
    // before the e and reads as 1.5.
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        std::size_t q = p + 1;
        if (q < text.size() && (text[q] == '+' || text[q] == '-'))
            ++q;
        std::size_t expDigits = 0;
        while (q < text.size() && std::isdigit(static_cast<unsigned char>(text[q]))) {
            ++q;
            ++expDigits;
        }
        if (expDigits > 0)
            end = q;
    }
    return numconv::toDouble(std::string_view(text).substr(0, end));
}

const char* columnsToText(MemoGridText& grid, int n, std::initializer_list<const double*> columns)
{
    const int count = static_cast<int>(columns.size());
    if (n < 1) {
        grid.formatRows(nullptr, 0, count);
        return grid.getText().c_str();
    }
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(n) * count);
    // Two columns {1, 2} and {3, 4} are laid out as 1, 2, 3, 4. A null column still takes its
    // place, filled with zeros.
    for (const double* column : columns)
        for (int r = 0; r < n; ++r)
            values.push_back(column != nullptr ? column[r] : 0.0);
    grid.formatColumns(values.data(), n, count);
    return grid.getText().c_str();
}

}  // namespace

const double* stringToMemoData(MemoGridText& grid, const char* text, int& rows, int& columns)
{
    rows = 0;
    columns = 0;
    if (text == nullptr) {
        grid.clear();
        return nullptr;
    }
    const std::string_view all(text);
    FieldSplitter splitter;
    splitter.setDelimiters(", \t|");
    splitter.setQuotes("");

    const std::vector<Line> lines = linesOf(all);
    for (const Line& line : lines) {
        if (!line.ended)
            continue;
        const int fields = splitter.split(readablePart(all, line));
        if (fields > columns)
            columns = fields;
    }
    const int gridRows = static_cast<int>(lines.size());
    // Zeros stand in for the missing fields of short lines.
    std::vector<double> values(static_cast<std::size_t>(gridRows) * static_cast<std::size_t>(columns), 0.0);

    int r = 0;
    for (const Line& line : lines) {
        const int fields = splitter.split(readablePart(all, line));
        if (fields < 1)
            continue;
        // Fields past the width are dropped: in "1,2" CR LF "3,4,5" the unended last line loses
        // its 5.
        for (int c = 0; c < columns && c < fields; ++c)
            values[static_cast<std::size_t>(r) * columns + c] = leadingNumber(splitter.getFieldText(c));
        // Advances only for lines with fields, so later rows close up and unused zero rows stay at
        // the grid's end.
        ++r;
    }
    rows = r;
    // The grid keeps the values row after row with its own row count (the lines with characters).
    grid.formatRows(values.empty() ? nullptr : values.data(), gridRows, columns);
    return grid.getValues().empty() ? nullptr : grid.getValues().data();
}

// Argument order is column order, left to right; each array that is not null must hold at least n
// values.
const char* columnsToMemoText6(MemoGridText& grid, int n, const double* c1, const double* c2, const double* c3,
                               const double* c4, const double* c5, const double* c6)
{
    return columnsToText(grid, n, {c1, c2, c3, c4, c5, c6});
}

const char* columnsToMemoText4(MemoGridText& grid, int n, const double* c1, const double* c2, const double* c3,
                               const double* c4)
{
    return columnsToText(grid, n, {c1, c2, c3, c4});
}

const char* columnsToMemoText3(MemoGridText& grid, int n, const double* c1, const double* c2, const double* c3)
{
    return columnsToText(grid, n, {c1, c2, c3});
}

const char* columnsToMemoText2(MemoGridText& grid, int n, const double* c1, const double* c2)
{
    return columnsToText(grid, n, {c1, c2});
}
