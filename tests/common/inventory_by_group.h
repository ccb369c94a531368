#pragma once
// A structure inventory file cut into files of one reach or one structure each, for importing it
// a group at a time: each store then widens a reach by one structure's station at most, the way
// the import stored a file structure by structure.

#include <string>
#include <vector>

namespace testsupport {

// The lines before the file's first "DR" or "SL" record (its categories, code combinations and
// depth-damage functions) followed by one group: a "DR" or "SL" record and the lines up to the
// next such record. One text a group, in file order; lines end with "\n".
inline std::vector<std::string> inventoryByGroup(const std::string& text)
{
    std::string head;
    std::vector<std::string> groups;
    bool inGroups = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at) + "\n";
        at = end == std::string::npos ? text.size() : end + 1;
        std::string code = line.substr(0, 2);
        for (char& c : code) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        if (code == "DR" || code == "SL") {
            inGroups = true;
            groups.push_back(line);
        } else if (inGroups) {
            groups.back() += line;
        } else {
            head += line;
        }
    }
    for (std::string& group : groups) group = head + group;
    return groups;
}

}  // namespace testsupport
