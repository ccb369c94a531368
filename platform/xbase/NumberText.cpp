/*
 * Converts between doubles and fixed-width field text; neither direction reports an error, so
 * asterisks and 0 stand for what cannot be converted.
 */
#include "NumberText.h"

#include "NumberConversion.h"

#include <cmath>

namespace xb {

std::string formatNumber(double v, int width, int dec) {
    if (width <= 0) return {};
    if (dec < 0) dec = 0;
    if (!std::isfinite(v)) return std::string(size_t(width), '*');
    std::string s = numconv::fixed(v, dec);
    // A value that rounds to zero is written without a sign.
    if (!s.empty() && s[0] == '-' && s.find_first_of("123456789") == std::string::npos) s.erase(0, 1);
    // In width 6 with 2 decimals, 12.5 becomes " 12.50", while 1234.5 needs 7 characters and fills
    // the field with asterisks.
    if (s.empty() || int(s.size()) > width) return std::string(size_t(width), '*');
    return std::string(size_t(width) - s.size(), ' ') + s;
}

double parseNumber(const char* p, size_t n) {
    char buf[64];
    size_t i = 0;
    while (i < n && (p[i] == ' ' || p[i] == '\0')) ++i;
    // Reading ends at the first blank or zero byte after the number, or after 63 characters: "12
    // 34" gives 12.
    size_t len = 0;
    while (i < n && len + 1 < sizeof buf && p[i] != ' ' && p[i] != '\0') buf[len++] = p[i++];
    buf[len] = 0;
    if (len == 0 || buf[0] == '*') return 0.0;
    const numconv::Reading number = numconv::readDouble(std::string_view(buf, len));
    if (!number.found() || !std::isfinite(number.value)) return 0.0;
    return number.value;
}

}  // namespace xb
