/*
 * Converts between the stored values of a structure and the texts of its windows, with the same
 * trimming of trailing blanks in both directions.
 */
#include "StructureTexts.h"

#include "NumberFormat.h"

#include "Structure.h"
#include "TextUtil.h"

QString unlessUnset(double value, const char* format)
{
    // The comparison is exact: -901 gives an empty text, while -900.5 is formatted like any other
    // number.
    return value == Structure::kUnset ? QString() : QString::asprintf(format, value);
}

double numberOr(const QString& text, double fallback)
{
    double value = 0;
    return kit::readNumber(text, value) ? value : fallback;
}

int integerOr(const QString& text, int fallback)
{
    int value = 0;
    return kit::readInteger(text, value) ? value : fallback;
}

QString shownText(const std::string& stored) { return QString::fromStdString(trimmedTrailingBlanks(stored)); }

std::string storedText(const QString& shown) { return trimmedTrailingBlanks(shown.toStdString()); }
