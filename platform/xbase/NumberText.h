// Numbers as dBASE stores them: right-aligned text with a fixed count of decimals.
#pragma once

#include <string>

namespace xb {

// The value right-aligned in width characters with dec decimals; asterisks when it does not fit.
std::string formatNumber(double v, int width, int dec);
// The number in a stored field text; blanks, asterisks or junk give 0.
double parseNumber(const char* p, size_t n);

}  // namespace xb
