#pragma once
// The current local date and time as text, for dating results and records.

#include <string>

// "YYYY-MM-DD HH:MM:SS" in local time.
std::string getCurrentDate();
// The date text cut to size - 1 characters into the output; returns its length (0 for a size
// below 1).
[[nodiscard]] int getCurrentDate(std::string& out, int size);
