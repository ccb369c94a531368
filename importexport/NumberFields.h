#pragma once
// The number fields of the imports, read as the C locale reads them whatever locale the program
// runs under. A field with characters after its number is read up to them; the import warns.

#include "NumberConversion.h"

#include <string>
#include <string_view>

// The warning for a field with characters after its number; empty when nothing follows it.
std::string numberFieldWarning(std::string_view field, const numconv::Reading& reading);
// The same for a whole number, read as readAs.
std::string wholeNumberFieldWarning(std::string_view field, const numconv::IntegerReading& reading, long readAs);
