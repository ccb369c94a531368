#pragma once
// Records of a structure inventory file as the window tests write them: fixed columns, the record
// code in the first two.

#include <initializer_list>
#include <string>
#include <utility>

namespace testsupport {

// One record: the code, then texts from their columns (1-based), and the line end.
inline std::string inventoryRecord(const std::string& code, std::initializer_list<std::pair<int, std::string>> fields)
{
    std::string line = code;
    for (const auto& [column, text] : fields) {
        const auto at = static_cast<std::size_t>(column - 1);
        if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
        line.replace(at, text.size(), text);
    }
    return line + "\n";
}

} // namespace testsupport
