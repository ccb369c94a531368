#pragma once
// Damage made by hand in a table file: the bytes of a field of a record read, or written over,
// found from the table's own header.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

// Where a field of a table lies: the record's bytes start at header + (record - 1) * length.
struct FieldPlace {
    int header = 0;  // the header's length
    int length = 0;  // a record's length
    int offset = 0;  // the field's offset in its record
    int width = 0;   // 0: no such field
};

inline FieldPlace fieldPlace(const std::filesystem::path& table, const std::string& field)
{
    std::ifstream file(table, std::ios::binary);
    unsigned char header[32];
    file.read(reinterpret_cast<char*>(header), sizeof header);
    FieldPlace place;
    place.header = header[8] | header[9] << 8;
    place.length = header[10] | header[11] << 8;
    int offset = 1;  // the deletion mark
    for (int at = 32; at + 32 <= place.header; at += 32) {
        char descriptor[32];
        file.seekg(at);
        file.read(descriptor, sizeof descriptor);
        if (!file || descriptor[0] == 0x0d) break;
        if (std::string(descriptor, strnlen(descriptor, 11)) == field) {
            place.offset = offset;
            place.width = static_cast<unsigned char>(descriptor[16]);
            return place;
        }
        offset += static_cast<unsigned char>(descriptor[16]);
    }
    ADD_FAILURE() << "no field " << field << " in " << table;
    return place;
}

inline std::streamoff fieldAt(const FieldPlace& place, long record)
{
    return place.header + static_cast<std::streamoff>(record - 1) * place.length + place.offset;
}

inline void overwriteField(const std::filesystem::path& table, const std::string& field, const std::string& bytes,
                           long record = 1)
{
    const FieldPlace place = fieldPlace(table, field);
    if (place.width == 0) return;
    std::fstream file(table, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(fieldAt(place, record));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The field's bytes in the record of the open table, blanks on either side cut.
inline std::string fieldText(std::istream& file, const FieldPlace& place, long record)
{
    std::string bytes(static_cast<std::size_t>(place.width), ' ');
    file.seekg(fieldAt(place, record));
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const std::size_t first = bytes.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : bytes.substr(first, bytes.find_last_not_of(' ') - first + 1);
}

// The field's bytes in the record, blanks on either side cut.
inline std::string readField(const std::filesystem::path& table, const std::string& field, long record)
{
    std::ifstream file(table, std::ios::binary);
    return fieldText(file, fieldPlace(table, field), record);
}

// The first record whose field holds the text (blanks on either side cut); 0 when none does.
inline long findRecord(const std::filesystem::path& table, const std::string& field, const std::string& text)
{
    const FieldPlace place = fieldPlace(table, field);
    if (place.width == 0 || place.length == 0) return 0;
    const long records = static_cast<long>((std::filesystem::file_size(table) - static_cast<std::uintmax_t>(place.header)) /
                                           static_cast<std::uintmax_t>(place.length));
    std::ifstream file(table, std::ios::binary);
    for (long record = 1; record <= records; ++record)
        if (fieldText(file, place, record) == text) return record;
    return 0;
}

} // namespace testsupport
