// The production index (.mdx): tag definitions are read from any dBASE IV multiple index;
// a complete file (header, tag table, tag headers and B-tree key pages) is written from the
// sorted keys of each tag.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace xb {

struct TagDef {
    std::string name;
    std::string expression;
    std::string filter;
    bool unique = false;
    bool descending = false;
    char keyType = 'C';  // 'C' or 'N' (as stored; 'D' read as given)
    int keyLength = 0;
};

// One key of a tag in the order of the tag: the key bytes (text, or the number for N keys) and the
// record. The text is not owned: it lies in the tag's own entries.
struct MdxKey {
    std::string_view text;
    double number = 0;
    uint32_t record = 0;
};

// Reads the tag definitions, and the name of the table the header names (upper case; empty when
// blank); 0 or e4index.
[[nodiscard]] int readMdxTags(const std::string& path, std::vector<TagDef>& tags, std::string& tableName);

// Reads the keys a tag stores in its key pages, in the order of its leaves: each key's bytes
// (keyLength of them) and its record. e4index when the tag is not in the file or its pages do
// not form a tree (a page outside the file, more keys than a node holds, a loop, leaves at
// different depths).
struct MdxStoredKeys {
    char keyType = 'C';
    int keyLength = 0;
    std::vector<std::string> keys;
    std::vector<uint32_t> records;
};
[[nodiscard]] int readMdxKeys(const std::string& path, const std::string& tagName, MdxStoredKeys& out);

// A table's name as an index header holds it.
std::string mdxTableName(const std::string& tableName);

// Writes a complete index for the tags (at most 47); keysOf(i, out) fills tag i's keys in
// order. The file is built beside the target and then put in place. 0 or a negative code.
[[nodiscard]] int writeMdx(const std::string& path, const std::string& tableName, unsigned char ldid,
                           const std::vector<TagDef>& tags,
                           const std::function<void(size_t, std::vector<MdxKey>&)>& keysOf);

// The 12-byte packed-decimal form of a numeric key.
std::string encodeNumericKey(double v);
// The number of a 12-byte packed-decimal key.
double decodeNumericKey(const unsigned char* p);

}  // namespace xb
