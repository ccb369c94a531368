#include "CharacterCut.h"

namespace {
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
} // namespace

std::string_view cutAtCharacter(std::string_view text, std::size_t width)
{
    if (text.size() <= width) return text;
    // A UTF-8 character is at most 4 bytes: at most 3 continuation bytes lie before the cut.
    std::size_t cut = width;
    for (int step = 0; step < 3 && cut > 0 && isContinuationByte(text[cut]); ++step) --cut;
    // Bytes that are no UTF-8 are cut at the width.
    if (isContinuationByte(text[cut])) cut = width;
    return text.substr(0, cut);
}
