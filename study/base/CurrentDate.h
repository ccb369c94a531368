#pragma once
// The current local date and time as text, for dating results and records.

#include <string>

// "YYYY-MM-DD HH:MM:SS" in local time.
std::string getCurrentDate();
// "Www Mmm dd hh:mm:ss yyyy" in local time, with the English names of days and months whatever
// locale the program runs under; the day of the month padded with a zero or with a blank.
std::string getClockText(bool zeroPaddedDay);
// The date text cut to size - 1 characters into the output; returns its length (0 for a size
// below 1).
[[nodiscard]] int getCurrentDate(std::string& out, int size);
