#include "FieldSplitter.h"

namespace {
// Every character but blanks, tabs and other control characters belongs to a field, so that
// letters beyond ASCII ("É", "é" in UTF-8) at a field's start or end are kept.
bool isFieldCharacter(char c)
{
    const auto code = static_cast<unsigned char>(c);
    return code > ' ' && code != 127;
}
// A delimiter that stands for a field of its own when met between fields.
bool delimiterCountsAsField(char c) { return c == '\t' || (c > ' ' && c < 127); }
}  // namespace

FieldSplitter::FieldSplitter() : m_delimiters("\t") {}

int FieldSplitter::setDelimiters(std::string_view delimiters)
{
    m_delimiters.assign(delimiters.substr(0, kMaxDelimiters));
    return static_cast<int>(m_delimiters.size());
}

int FieldSplitter::setQuotes(std::string_view quotes)
{
    m_quotes.assign(quotes.substr(0, kMaxDelimiters));
    return static_cast<int>(m_quotes.size());
}

bool FieldSplitter::isDelimiter(char c) const { return m_delimiters.find(c) != std::string::npos; }
bool FieldSplitter::isQuote(char c) const { return m_quotes.find(c) != std::string::npos; }

int FieldSplitter::split(std::string_view line, int first, int count)
{
    m_fields.clear();
    m_line.assign(line);
    const int size = static_cast<int>(line.size());
    if (first < 0) first = 0;
    int end = count > 0 ? first + count - 1 : first - 1;
    if (end > size - 1) end = size - 1;

    bool inField = false;
    Field current;
    int i = first;
    while (i <= end) {
        const char c = line[static_cast<std::size_t>(i)];
        if (inField) {
            if (isDelimiter(c)) {
                m_fields.push_back(current);
                inField = false;
            } else if (isFieldCharacter(c)) {
                current.last = i;
                current.length = current.last - current.first + 1;
            }
            ++i;
            continue;
        }
        if (isQuote(c)) {
            // The characters up to the closing quote (or the end of the range) form one field.
            int j = i + 1;
            while (j <= end && line[static_cast<std::size_t>(j)] != c) ++j;
            current = Field{i + 1, j - 1, j - 1 - i};
            m_fields.push_back(current);
            i = j + 1;
            // Skip to the delimiter that ends the quoted field.
            while (i <= end && !isDelimiter(line[static_cast<std::size_t>(i)])) ++i;
            ++i;
            continue;
        }
        if (isDelimiter(c)) {
            if (delimiterCountsAsField(c)) m_fields.push_back(Field{i, i - 1, 0});
        } else if (isFieldCharacter(c)) {
            inField = true;
            current = Field{i, i, 1};
        }
        ++i;
    }
    if (inField) m_fields.push_back(current);
    return static_cast<int>(m_fields.size());
}

const std::string& FieldSplitter::getFieldText(int index)
{
    m_buffer.clear();
    if (index >= 0 && index < getFieldCount()) {
        const Field& f = m_fields[static_cast<std::size_t>(index)];
        if (f.length > 0) m_buffer.assign(m_line, static_cast<std::size_t>(f.first), static_cast<std::size_t>(f.length));
    }
    return m_buffer;
}

int FieldSplitter::getFieldLength(int index) const
{
    return index >= 0 && index < getFieldCount() ? m_fields[static_cast<std::size_t>(index)].length : 0;
}

int FieldSplitter::getFieldFirst(int index) const
{
    return index >= 0 && index < getFieldCount() ? m_fields[static_cast<std::size_t>(index)].first : -1;
}

int FieldSplitter::getFieldLast(int index) const
{
    return index >= 0 && index < getFieldCount() ? m_fields[static_cast<std::size_t>(index)].last : -1;
}
