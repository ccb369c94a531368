#pragma once
// The records of a table file read from its bytes (its own header gives the fields), for comparing
// what two runs stored record by record and field by field, fields named left out.

#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "test_folders.h"

namespace testsupport {

// A record: each field's bytes as stored by the field's name, the deletion mark under "*".
using DbfRecord = std::map<std::string, std::string>;

inline std::vector<DbfRecord> tableRecords(const std::filesystem::path& table)
{
    const std::string bytes = readAll(table);
    std::vector<DbfRecord> records;
    if (bytes.size() < 32) return records;
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    const long count = byte(4) | byte(5) << 8 | byte(6) << 16 | static_cast<long>(byte(7)) << 24;
    const std::size_t header = byte(8) | byte(9) << 8;
    const std::size_t length = byte(10) | byte(11) << 8;
    struct Field {
        std::string name;
        std::size_t offset;
        std::size_t width;
    };
    std::vector<Field> fields;
    std::size_t offset = 1;  // the deletion mark
    for (std::size_t at = 32; at + 32 <= header && byte(at) != 0x0d; at += 32) {
        const std::size_t width = byte(at + 16);
        fields.push_back({std::string(bytes.data() + at, strnlen(bytes.data() + at, 11)), offset, width});
        offset += width;
    }
    for (long r = 0; r < count; ++r) {
        const std::size_t at = header + static_cast<std::size_t>(r) * length;
        if (at + length > bytes.size()) break;
        DbfRecord record;
        record["*"] = bytes.substr(at, 1);
        for (const Field& field : fields) record[field.name] = bytes.substr(at + field.offset, field.width);
        records.push_back(std::move(record));
    }
    return records;
}

// Where the records differ (a record number counted from 1, the field, both texts), the fields
// named left out; the record counts when they differ.
inline std::vector<std::string> recordsDiffering(const std::vector<DbfRecord>& got,
                                                 const std::vector<DbfRecord>& expected,
                                                 const std::set<std::string>& leftOut)
{
    std::vector<std::string> differing;
    if (got.size() != expected.size())
        differing.push_back(std::to_string(got.size()) + " records where " + std::to_string(expected.size()) +
                            " were expected");
    for (std::size_t r = 0; r < got.size() && r < expected.size(); ++r)
        for (const auto& [field, text] : expected[r]) {
            if (leftOut.count(field)) continue;
            const auto found = got[r].find(field);
            const std::string stored = found == got[r].end() ? std::string("(no field)") : found->second;
            if (stored != text)
                differing.push_back("record " + std::to_string(r + 1) + " " + field + ": \"" + stored +
                                    "\" where \"" + text + "\" was expected");
        }
    return differing;
}

}  // namespace testsupport
