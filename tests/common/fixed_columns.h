#pragma once
// A record of a file of fixed columns, as the import tests and benchmarks write them.

#include <cstdio>
#include <string>
#include <string_view>

namespace testsupport {

// A line of fixed columns: the record code, then put(column, text) writes the text from that column
// (counted from 1), blanks filling what lies between.
class Columns {
public:
    explicit Columns(std::string_view code) : m_line(std::string(code)) {}
    Columns& put(int column, std::string_view text)
    {
        const auto at = static_cast<std::size_t>(column - 1);
        if (m_line.size() < at + text.size()) m_line.resize(at + text.size(), ' ');
        m_line.replace(at, text.size(), text);
        return *this;
    }
    const std::string& str() const { return m_line; }
    // The line with its end.
    std::string line(std::string_view end = "\n") const { return m_line + std::string(end); }

private:
    std::string m_line;
};

// A value as the files give it, one decimal: "13220.0".
inline std::string oneDecimal(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace testsupport
