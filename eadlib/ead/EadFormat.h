#pragma once
// Small line builders shared by the expected-annual-damage routines.

#include <string>
#include <string_view>

#include "NumericsFrame.h"

namespace eadlib {

// A free-form line holding n values of a vector (element 1 first).
template <class T>
std::string freeVector(const T* v, int n) {
    std::string line(" ");
    for (int i = 0; i < n; ++i) {
        if (i > 0) line += ' ';
        line += freeNumber(v[i]);
    }
    return line;
}

template <class T>
void writeVector(int channel, const T* v, int n) {
    writeLine(channel, freeVector(v, n));
}

// The same free-form line on the log channel and then the warning channel.
template <class... Items>
void writeFreeBoth(int ilog, int iwarn, const Items&... items) {
    writeLineBoth(ilog, iwarn, freeForm(items...));
}

inline void writeEmpty(int channel) { writeLine(channel, ""); }

// Fixed-width text pieces for laid-out lines.
inline std::string blanks(int n) { return std::string(n > 0 ? n : 0, ' '); }
inline std::string repeat(char c, int n) { return std::string(n > 0 ? n : 0, c); }
// Text right-aligned in `width` columns.
inline std::string rjust(std::string_view text, int width) {
    std::string s(text);
    return static_cast<int>(s.size()) >= width ? s : blanks(width - static_cast<int>(s.size())) + s;
}

}  // namespace eadlib
