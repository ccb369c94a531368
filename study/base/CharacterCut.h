#pragma once
// Cutting text to a field's width in bytes without splitting a character: names and descriptions
// are UTF-8, where one letter may take two to four bytes.

#include <cstddef>
#include <string_view>

// The text cut to at most width bytes, the cut moved back to the start of a UTF-8 character it
// would fall inside; a text that fits is whole.
std::string_view cutAtCharacter(std::string_view text, std::size_t width);
