/*
 * Sets a stream's names through inherited setters; a name that fails leaves the short name
 * untouched.
 */
#include "Stream.h"

int Stream::setNames(std::string_view name, std::string_view shortName, int length)
{
    const int rc = setName(name);
    return rc == 0 ? setShortName(shortName, length) : rc;
}

int Stream::setShortName(std::string_view text, int length)
{
    return storeShortName(text, length < 0 ? kShortNameWidth : length);
}
