#pragma once
// Numbers as text the same on every machine: written and read as the C locale writes and reads
// them, whatever locale the process runs under (a window program takes the user's, where "1.5"
// reads as 1 and 1.5 prints as "1,5"). Everything that reaches a table, a file or a report goes
// through these, not through printf-style calls or strtod.

#include <string>
#include <string_view>

namespace numconv {

// printf's "%.*f", "%.*e" and "%.*g" of the value in the C locale.
std::string fixed(double value, int decimals);
std::string scientific(double value, int decimals);
std::string general(double value, int significant);
// The shortest text that reads back as the same double.
std::string shortest(double value);

// One value through a printf-style format holding exactly one conversion of a double
// (%f, %e, %E, %g or %G, with the flags '-', '+', ' ', '0' and '#', a width and a precision;
// "%%" stands for a percent sign), as snprintf formats it in the C locale. Text around the
// conversion is kept.
std::string format(std::string_view printfFormat, double value);

// A number read from the front of the text as strtod reads it in the C locale: leading blanks
// and tabs and a '+' are passed over. `used` counts the characters read, 0 when there is no
// number; `rest` is whatever follows the number, blanks at its end left out.
struct Reading {
    double value = 0.0;
    std::size_t used = 0;
    std::string_view rest;
    bool found() const { return used > 0; }
    // True when nothing but blanks follows the number.
    bool complete() const { return found() && rest.empty(); }
};
Reading readDouble(std::string_view text);

// A whole number read the same way (strtol with base 10); `outOfRange` when it does not fit a
// long (the value is then 0).
struct IntegerReading {
    long value = 0;
    std::size_t used = 0;
    std::string_view rest;
    bool outOfRange = false;
    bool found() const { return used > 0; }
    bool complete() const { return found() && rest.empty(); }
};
IntegerReading readInteger(std::string_view text);

// Shorthands: the number at the front of the text, 0 when there is none (what atof and atoi
// answer, without their dependence on the locale).
double toDouble(std::string_view text);
int toInt(std::string_view text);
// The whole number read as an int; 0 when it does not fit one.
int toInt(const IntegerReading& reading);

} // namespace numconv
