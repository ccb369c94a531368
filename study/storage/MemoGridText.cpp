/*
 * Converts tables of numbers to and from memo text. Reading takes two passes: the first sizes the
 * table from its line ends and first line, the second fills the cells. Both writers end in
 * formatRows, the column form being turned into rows first. The last call's result stays in the
 * object, so getValues is column after column following parse but row after row following a format
 * call.
 */
#include "MemoGridText.h"

#include <charconv>

namespace {

// A value text as the memo reader takes it: leading blanks skipped, no digits give 0.
double parseValue(std::string_view text)
{
    std::size_t p = 0;
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t'))
        ++p;
    if (p < text.size() && text[p] == '+')
        ++p;
    double value = 0.0;
    // from_chars accepts neither leading blanks nor a plus sign, hence the skipping above. It
    // stops at the first character that does not fit, so "12 x" gives 12.
    const auto [end, ec] = std::from_chars(text.data() + p, text.data() + text.size(), value);
    (void)end;
    return ec == std::errc() ? value : 0.0;
}

// Characters of a cell beyond this count are dropped before it is parsed.
constexpr std::size_t kValueTextLimit = 49;

} // namespace

std::string MemoGridText::formatValue(double value)
{
    char text[40];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 9);
    if (ec != std::errc())
        return "0";
    return std::string(text, end);
}

std::vector<double> MemoGridText::parse(std::string_view text, int& rows, int& columns)
{
    // Rows are counted by their line ends: CR LF, or CR or LF alone.
    int lineEnds = 0;
    for (std::size_t p = 0; p < text.size(); ++p) {
        if (text[p] == '\r') {
            ++lineEnds;
            if (p + 1 < text.size() && text[p + 1] == '\n')
                ++p;
        } else if (text[p] == '\n') {
            ++lineEnds;
        }
    }
    // A line has one value more than it has tabs, so its end counts too: "1", tab, "2", CR LF
    // gives 2 columns.
    int firstLineColumns = 0;
    if (lineEnds > 0) {
        for (char c : text) {
            if (c == '\t')
                ++firstLineColumns;
            else if (c == '\r' || c == '\n') {
                ++firstLineColumns;
                break;
            }
        }
    }
    m_rows = lineEnds;
    m_columns = lineEnds > 0 ? firstLineColumns : 0;
    // Every value of a stored table takes at least two characters of its text; a text that
    // claims far more cells than it could hold is not a table and reads as none.
    const std::size_t cells = static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_columns);
    if (cells > 4 * text.size() + 16) {
        m_rows = 0;
        m_columns = 0;
    }
    m_values.assign(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_columns), 0.0);

    int row = 0;
    int column = 0;
    std::string value;
    // Only a tab or line end stores a value, so text after the last line end is left out.
    for (std::size_t p = 0; p < text.size() && row < m_rows; ++p) {
        const char c = text[p];
        if (c != '\t' && c != '\r' && c != '\n') {
            if (value.size() < kValueTextLimit)
                value.push_back(c);
            continue;
        }
        // The CR has already closed this row; taking its LF as well would count an empty row after
        // each line.
        if (c == '\n' && p > 0 && text[p - 1] == '\r')
            continue;
        // With 3 rows, row 1 of column 2 lands at 1 + 2 * 3 = 7.
        if (column < m_columns)
            m_values[static_cast<std::size_t>(row) + static_cast<std::size_t>(column) * m_rows] =
                parseValue(value);
        value.clear();
        if (c == '\t') {
            ++column;
        } else {
            ++row;
            column = 0;
        }
    }
    rows = m_rows;
    columns = m_columns;
    return m_values;
}

const std::string& MemoGridText::formatRows(const double* values, int rows, int columns)
{
    m_rows = rows;
    m_columns = columns;
    m_text.clear();
    if (values == nullptr || rows < 1 || columns < 1) {
        m_values.clear();
        return m_text;
    }
    m_values.assign(values, values + static_cast<std::size_t>(rows) * columns);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                m_text += "\t ";
            m_text += formatValue(values[static_cast<std::size_t>(r) * columns + c]);
        }
        m_text += "\r\n";
    }
    return m_text;
}

const std::string& MemoGridText::formatColumns(const double* values, int rows, int columns)
{
    if (values == nullptr || rows < 1 || columns < 1)
        return formatRows(nullptr, rows, columns);
    const std::vector<double> byRows = setTransposed(rows, columns, values);
    return formatRows(byRows.data(), rows, columns);
}

std::vector<double> MemoGridText::setTransposed(int rows, int columns, const double* values)
{
    std::vector<double> byRows;
    if (values == nullptr || rows < 1 || columns < 1)
        return byRows;
    // For 2 rows and 3 columns, the input 1 2 3 4 5 6 comes out as 1 3 5 2 4 6. The members stay
    // untouched.
    byRows.resize(static_cast<std::size_t>(rows) * columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            byRows[static_cast<std::size_t>(r) * columns + c] =
                values[static_cast<std::size_t>(r) + static_cast<std::size_t>(c) * rows];
    return byRows;
}

void MemoGridText::clear()
{
    m_rows = 0;
    m_columns = 0;
    m_values.clear();
    m_text.clear();
}
