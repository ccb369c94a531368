/*
 * Turns doubles into fixed-decimal text and reads text back into numbers, both through the
 * charconv functions, which ignore the locale. A format carries just its count of decimals, taken
 * from a JSON entry that is handed over or looked up in the dictionary. Both readers share one
 * template, which leaves the caller's variable untouched when it answers false.
 */
#include "NumberFormat.h"

#include "KitFailure.h"
#include "Resources.h"

#include <charconv>
#include <cmath>
#include <string>
#include <type_traits>

namespace kit {

NumberFormat NumberFormat::fromEntry(const QJsonObject& entry)
{
    // A missing or non-numeric value becomes -1 and fails the range check; 2.5 fails the
    // comparison with its floor.
    const double decimals = entry.value("decimals").toDouble(-1);
    if (decimals < 0 || decimals > 15 || decimals != std::floor(decimals))
        throw Failure("A number format needs a whole \"decimals\" from 0 to 15.");
    return NumberFormat(static_cast<int>(decimals));
}

NumberFormat NumberFormat::fromResource(const QString& name)
{
    const QJsonValue entry = dictionary("NumberFormats").value(name);
    if (!entry.isObject())
        throw Failure("The number format \"" + name.toStdString() + "\" is not in the dictionary \"NumberFormats\".");
    return fromEntry(entry.toObject());
}

QString NumberFormat::format(double value) const
{
    char buffer[64];
    // 1e300 in fixed notation has 301 digits and does not fit the buffer; the error then leads to
    // general notation with 17 digits.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, m_decimals);
    if (result.ec != std::errc()) return QString::number(value, 'g', 17);
    QString text = QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
    // A value that rounds to zero shows without its sign.
    if (text.startsWith('-')) {
        bool zero = true;
        for (QChar c : text)
            if (c.isDigit() && c != QLatin1Char('0')) zero = false;
        if (zero) text.remove(0, 1);
    }
    return text;
}

namespace {

// The whole text, blanks around it allowed, as one number of the type.
template <class T>
bool readWhole(const QString& text, T& value)
{
    const std::string trimmed = text.trimmed().toStdString();
    if (trimmed.empty()) return false;
    const char* first = trimmed.data();
    const char* last = first + trimmed.size();
    if (*first == '+') ++first;
    T read{};
    const auto result = std::from_chars(first, last, read);
    // Text left over is a refusal: read as an integer, "2.5" stops at the point.
    if (result.ec != std::errc() || result.ptr != last) return false;
    // from_chars also accepts "inf" and "nan".
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(read)) return false;
    value = read;
    return true;
}

} // namespace

bool readNumber(const QString& text, double& value) { return readWhole(text, value); }

bool readInteger(const QString& text, int& value) { return readWhole(text, value); }

} // namespace kit
