#pragma once
// Splits one line of text into fields at delimiter characters. A field is the run from its first
// character that is neither a blank, a tab nor another control character to the last such
// character before the next delimiter, so blanks around a field are not part of it; a visible or
// tab delimiter met outside a field gives an empty field; characters between quote characters
// form one field.

#include <string>
#include <string_view>
#include <vector>

class FieldSplitter {
public:
    static constexpr int kMaxDelimiters = 20;

    // Delimiters: a tab; no quote characters.
    FieldSplitter();

    // Every character of the text (at most 20) becomes a delimiter, replacing the previous set.
    // Returns the number of delimiter characters.
    int setDelimiters(std::string_view delimiters);
    // Every character of the text (at most 20) becomes a quote character.
    int setQuotes(std::string_view quotes);

    // Splits positions first .. first + count - 1 of the line (never past its last character).
    // Returns the number of fields found.
    int split(std::string_view line, int first, int count);
    // The whole line.
    int split(std::string_view line) { return split(line, 0, static_cast<int>(line.size())); }

    int getFieldCount() const { return static_cast<int>(m_fields.size()); }
    // The field's text in the splitter's own buffer (reused by the next call); empty for an
    // index outside the fields found.
    const std::string& getFieldText(int index);
    // The field's length; 0 for an index outside the fields found.
    int getFieldLength(int index) const;
    // First and last position of the field in the line; -1 outside the fields found (an empty
    // field has last position first - 1).
    int getFieldFirst(int index) const;
    int getFieldLast(int index) const;

private:
    struct Field {
        int first = 0;
        int last = -1;
        int length = 0;
    };
    bool isDelimiter(char c) const;
    bool isQuote(char c) const;

    std::string m_delimiters;
    std::string m_quotes;
    std::string m_line;
    std::vector<Field> m_fields;
    std::string m_buffer;
};
