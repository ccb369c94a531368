/*
 * Converts doubles to text with std::to_chars and text to numbers with std::from_chars, neither of
 * which consults the locale. The printf-style formatter parses its conversion, has one of the
 * styled writers make the digits, then adds sign and padding itself. Both readers find where the
 * number starts, convert from there and hand back what is left over. That leftover is a view into
 * the caller's characters, which must outlive it.
 */
#include "NumberConversion.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace numconv {

namespace {

// Room for the longest fixed text of a double (309 digits before the point) and its decimals.
std::string toChars(double value, std::chars_format style, int precision)
{
    if (precision < 0) precision = 6;  // printf's reading of a negative precision
    std::string text(static_cast<std::size_t>(precision) + 400, '\0');
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value, style, precision);
    if (error != std::errc()) return std::string();
    text.resize(static_cast<std::size_t>(end - text.data()));
    return text;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimEnd(std::string_view text)
{
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The start of the number: leading blanks and one '+' passed over (from_chars takes neither).
std::size_t numberStart(std::string_view text, bool& plus)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    // A '+' before a '-' is not passed over: otherwise "+-5" would read as -5, while now
    // from_chars stops at the '+' and finds no number.
    plus = at < text.size() && text[at] == '+' && at + 1 < text.size() && text[at + 1] != '-';
    return plus ? at + 1 : at;
}

} // namespace

std::string fixed(double value, int decimals) { return toChars(value, std::chars_format::fixed, decimals); }

std::string scientific(double value, int decimals) { return toChars(value, std::chars_format::scientific, decimals); }

std::string general(double value, int significant) { return toChars(value, std::chars_format::general, significant); }

std::string shortest(double value)
{
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string();
}

std::string format(std::string_view printfFormat, double value)
{
    std::string out;
    std::size_t at = 0;
    while (at < printfFormat.size()) {
        const char c = printfFormat[at++];
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        if (at < printfFormat.size() && printfFormat[at] == '%') {
            out.push_back('%');
            ++at;
            continue;
        }
        bool left = false, plus = false, space = false, zero = false;
        for (; at < printfFormat.size(); ++at) {
            const char flag = printfFormat[at];
            if (flag == '-') left = true;
            else if (flag == '+') plus = true;
            else if (flag == ' ') space = true;
            else if (flag == '0') zero = true;
            else if (flag != '#') break;
        }
        std::size_t width = 0;
        while (at < printfFormat.size() && std::isdigit(static_cast<unsigned char>(printfFormat[at])))
            width = width * 10 + static_cast<std::size_t>(printfFormat[at++] - '0');
        // Without a point six decimals are written; a point with no digits after it means none, so
        // "%.f" turns 2.75 into "3".
        int precision = 6;
        if (at < printfFormat.size() && printfFormat[at] == '.') {
            ++at;
            precision = 0;
            while (at < printfFormat.size() && std::isdigit(static_cast<unsigned char>(printfFormat[at])))
                precision = precision * 10 + (printfFormat[at++] - '0');
        }
        while (at < printfFormat.size() && (printfFormat[at] == 'l' || printfFormat[at] == 'L')) ++at;
        // A format that ends before its letter is taken as 'f'.
        const char conversion = at < printfFormat.size() ? printfFormat[at++] : 'f';
        std::string body;
        switch (std::tolower(static_cast<unsigned char>(conversion))) {
        case 'e': body = scientific(value, precision); break;
        case 'g': body = general(value, precision); break;
        default: body = fixed(value, precision); break;
        }
        // to_chars writes small letters, so the exponent letter of %E and %G is raised here, and
        // an infinity becomes INF.
        if (std::isupper(static_cast<unsigned char>(conversion)))
            for (char& b : body) b = static_cast<char>(std::toupper(static_cast<unsigned char>(b)));
        std::string sign;
        // The minus is taken off the digits so that zeros can go between the two: -3.14159 through
        // "%08.2f" has the sign "-" and the body "3.14", 5 characters in all, and comes out as
        // "-0003.14".
        if (!body.empty() && body.front() == '-') {
            sign = "-";
            body.erase(0, 1);
        } else if (plus) {
            sign = "+";
        } else if (space) {
            sign = " ";
        }
        // Infinities and NaN are padded with blanks even under the '0' flag.
        const bool finite = std::isfinite(value);
        const std::size_t length = sign.size() + body.size();
        if (length >= width) {
            out += sign + body;
        } else if (left) {
            out += sign + body + std::string(width - length, ' ');
        } else if (zero && finite) {
            out += sign + std::string(width - length, '0') + body;
        } else {
            out += std::string(width - length, ' ') + sign + body;
        }
    }
    return out;
}

Reading readDouble(std::string_view text)
{
    Reading reading;
    bool plus = false;
    const std::size_t start = numberStart(text, plus);
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (end == first) {
        // The '+' passed over goes back into the rest when no number follows: "+abc" leaves
        // "+abc".
        reading.rest = trimEnd(text.substr(plus ? start - 1 : start));
        return reading;
    }
    // Out of range: strtod's answer, the largest magnitude or zero with the sign.
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value untouched here but still sets the end past the number, so
        // its text tells which way it went out of range: "1e-400" has a '-' after its 'e' and
        // gives 0, "-1e400" has one only in front and gives minus infinity.
        const std::string_view digits(first, static_cast<std::size_t>(end - first));
        const std::size_t e = digits.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && digits.find('-', e) != std::string_view::npos;
        const bool negative = !digits.empty() && digits.front() == '-';
        value = tiny ? (negative ? -0.0 : 0.0)
                     : (negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity());
    }
    reading.value = value;
    // Counted from the start of the text, blanks and '+' included: "  +2.5 kg" gives 6 and leaves
    // " kg".
    reading.used = static_cast<std::size_t>(end - text.data());
    reading.rest = trimEnd(text.substr(reading.used));
    return reading;
}

IntegerReading readInteger(std::string_view text)
{
    IntegerReading reading;
    bool plus = false;
    const std::size_t start = numberStart(text, plus);
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    long value = 0;
    const auto [end, error] = std::from_chars(first, last, value, 10);
    if (end == first) {
        reading.rest = trimEnd(text.substr(plus ? start - 1 : start));
        return reading;
    }
    // Digits that do not fit still count as read, so found() holds and only outOfRange tells this
    // 0 from a written one.
    reading.outOfRange = error == std::errc::result_out_of_range;
    reading.value = reading.outOfRange ? 0 : value;
    reading.used = static_cast<std::size_t>(end - text.data());
    reading.rest = trimEnd(text.substr(reading.used));
    return reading;
}

double toDouble(std::string_view text) { return readDouble(text).value; }

int toInt(std::string_view text) { return toInt(readInteger(text)); }

int toInt(const IntegerReading& reading)
{
    // Compared as long before the cast, which could otherwise change the value: where long has 64
    // bits, 3000000000 gives 0.
    if (reading.value > std::numeric_limits<int>::max() || reading.value < std::numeric_limits<int>::min()) return 0;
    return static_cast<int>(reading.value);
}

} // namespace numconv
