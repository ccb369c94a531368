/*
 * Words the warning for a number field with trailing characters: both public functions test the
 * reading's unread rest, then share one sentence that the caller prefixes with its line number.
 */
#include "NumberFields.h"

namespace {

std::string extraCharacters(std::string_view field, std::string_view kind, const std::string& readAs)
{
    return "the number field \"" + std::string(field) + "\" holds characters that are not part of " +
           std::string(kind) + "; it was read as " + readAs + ".";
}

} // namespace

std::string numberFieldWarning(std::string_view field, const numconv::Reading& reading)
{
    if (reading.rest.empty()) return {};
    return extraCharacters(field, "a number", numconv::shortest(reading.value));
}

// readAs is the value the caller really uses, such as SidImport's after numconv::toInt, so the
// warning matches what is imported: "12x4" passed with 12 ends "it was read as 12."
std::string wholeNumberFieldWarning(std::string_view field, const numconv::IntegerReading& reading, long readAs)
{
    if (reading.rest.empty()) return {};
    return extraCharacters(field, "a whole number", std::to_string(readAs));
}
