#pragma once
// Damage made by hand in a table file: bytes written over the value of a field in the first
// record, found from the table's own header.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

inline void overwriteField(const std::filesystem::path& table, const std::string& field, const std::string& bytes)
{
    std::fstream file(table, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char header[32];
    file.read(reinterpret_cast<char*>(header), sizeof header);
    const int headerLength = header[8] | header[9] << 8;
    int offset = 1;  // the deletion mark
    for (int at = 32; at + 32 <= headerLength; at += 32) {
        char descriptor[32];
        file.seekg(at);
        file.read(descriptor, sizeof descriptor);
        if (descriptor[0] == 0x0d) break;
        if (std::string(descriptor, strnlen(descriptor, 11)) == field) {
            file.seekp(headerLength + offset);
            file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            return;
        }
        offset += static_cast<unsigned char>(descriptor[16]);
    }
    ADD_FAILURE() << "no field " << field << " in " << table;
}

} // namespace testsupport
