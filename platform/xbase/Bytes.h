// Little-endian integer access and small text helpers shared by the file readers and writers.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace xb {

inline uint16_t get16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t get32(const unsigned char* p) {
    // Each byte is widened before its shift: as an int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
// Only the low 16 bits of v are stored: 0x12345 goes out as 45 23.
inline void put16(unsigned char* p, uint32_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
inline void put32(unsigned char* p, uint32_t v) {
    p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); p[2] = uint8_t(v >> 16); p[3] = uint8_t(v >> 24);
}

inline std::string upper(std::string s) {
    // Only ASCII letters change, whatever the locale; accented bytes stay as they are.
    for (char& c : s) if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}
// Blanks and NULs go from the end only; leading blanks are text and stay.
inline std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}
inline std::string trim(std::string s) {
    s = trimRight(std::move(s));
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}
// Text of a fixed-width, NUL-padded name field.
inline std::string fixedText(const unsigned char* p, size_t n) {
    size_t len = 0;
    while (len < n && p[len] != 0) ++len;
    return trim(std::string(reinterpret_cast<const char*>(p), len));
}

}  // namespace xb
