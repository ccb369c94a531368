#pragma once
// Number formats: a fixed count of decimals, no grouping, and always "." as the decimal point, so
// that what a window shows reads back the same on every machine. Built from an entry of the
// resource dictionary "NumberFormats": {"decimals": 2}.

#include <QJsonObject>
#include <QString>

namespace kit {

class NumberFormat {
public:
    NumberFormat() = default;
    explicit NumberFormat(int decimals) : m_decimals(decimals) {}
    // From a dictionary entry; kit::Failure when it has no whole "decimals" from 0 to 15.
    static NumberFormat fromEntry(const QJsonObject& entry);
    // The entry of that name in "NumberFormats".
    static NumberFormat fromResource(const QString& name);

    int decimals() const { return m_decimals; }
    QString format(double value) const;

private:
    int m_decimals = 0;
};

// A number read from text as the windows read it: blanks around it allowed, "." decimal point,
// nothing else after it. False when the text is empty or not such a number.
bool readNumber(const QString& text, double& value);
// The same for a whole number.
bool readInteger(const QString& text, int& value);

} // namespace kit
