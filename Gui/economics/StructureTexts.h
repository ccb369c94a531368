#pragma once
// How the structure inventory windows show and read the numbers and texts of a structure: -901
// (unset) shows as an empty text, numbers are read with "." as the decimal point whatever the
// user's locale, and stored texts lose their trailing blanks.

#include <QString>

#include <string>

// The value in the printf format, or an empty text when it is unset (-901).
QString unlessUnset(double value, const char* format);
// The text read as a number; the fallback when it does not read (an empty text included).
double numberOr(const QString& text, double fallback);
// The text read as a whole number; the fallback when it does not read.
int integerOr(const QString& text, int fallback);
// A stored text without its trailing blanks, as the windows show it.
QString shownText(const std::string& stored);
// A text of the window as the model takes it: trailing blanks cut.
std::string storedText(const QString& shown);
