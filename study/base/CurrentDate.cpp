/*
 * Reads the system clock and writes it as local time in two text forms, using localtime_r so that
 * the broken-down time lies in the caller's own variable, not in a buffer shared between threads.
 */
#include "CurrentDate.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

std::string getCurrentDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, n);
}

std::string getClockText(bool zeroPaddedDay)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    // The remainders keep both table indexes in range even for a negative field; tm_year counts
    // from 1900.
    std::snprintf(text, sizeof text, zeroPaddedDay ? "%s %s %02d %02d:%02d:%02d %d" : "%s %s %2d %02d:%02d:%02d %d",
                  kDays[(local.tm_wday % 7 + 7) % 7], kMonths[(local.tm_mon % 12 + 12) % 12], local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec, local.tm_year + 1900);
    return text;
}

int getCurrentDate(std::string& out, int size)
{
    out = getCurrentDate();
    // A size of 11 leaves room for 10 characters, just the date part; a size of 1 or less leaves
    // an empty text.
    const std::size_t room = size > 1 ? static_cast<std::size_t>(size - 1) : 0;
    if (out.size() > room)
        out.resize(room);
    return static_cast<int>(out.size());
}
