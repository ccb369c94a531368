/*
 * Keeps a year's number beside its name. setYear and setYearText change both, while setNames
 * changes only the name, and the number follows when getYear reads it again.
 */
#include "Year.h"

#include "StatusCodes.h"

namespace {

int leadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    long value = 0;
    bool any = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        any = true;
        // Once the value has nine digits further ones are skipped, so it fits a 32-bit int:
        // 1234567890 gives 123456789.
        if (value < 100000000) value = value * 10 + (text[i] - '0');
    }
    return any ? static_cast<int>(value) : 0;
}

}  // namespace

Year::Year(int yearNumber) : m_year(yearNumber)
{
    // The digits of a year fit the name.
    static_cast<void>(setName(std::to_string(yearNumber)));
    setNewRecord(1);
}

int Year::setNames(std::string_view name, std::string_view shortName, int length)
{
    const int rc = setName(name);
    return rc == 0 ? setShortName(shortName, length) : rc;
}

int Year::setShortName(std::string_view text, int length)
{
    return storeShortName(text, length < 0 ? kShortNameWidth : length);
}

int Year::validate()
{
    // Tests the kept number, not the name: after setNames, call getYear first, since a number
    // still 0 is refused.
    if (m_year < kFirstYear || m_year > kLastYear) return failWith(kStatusBadYearList);
    return 0;
}

int Year::getYear()
{
    m_year = leadingNumber(getName());
    return m_year;
}

int Year::setYear(int yearNumber)
{
    m_year = yearNumber;
    return setName(std::to_string(yearNumber));
}

int Year::setYearText(std::string_view text)
{
    m_year = leadingNumber(text);
    return setName(text);
}
