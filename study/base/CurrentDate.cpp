#include "CurrentDate.h"

#include <algorithm>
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

int getCurrentDate(std::string& out, int size)
{
    out = getCurrentDate();
    const std::size_t room = size > 1 ? static_cast<std::size_t>(size - 1) : 0;
    if (out.size() > room)
        out.resize(room);
    return static_cast<int>(out.size());
}
