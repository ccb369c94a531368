#pragma once
// An analysis year: its name is the year in decimal digits, its short name the
// first four characters of that name.

#include "ZbObjectData.h"

class Year : public ZbObjectData {
public:
    static constexpr int kShortNameWidth = 4;
    static constexpr int kFirstYear = 1700;
    static constexpr int kLastYear = 2200;

    Year() = default;
    // The number, and its decimal text as the name; the object stays a new record.
    explicit Year(int yearNumber);
    ~Year() override = default;

    [[nodiscard]] int setNames(std::string_view name, std::string_view shortName, int length) override;
    // A negative length means the year short-name width, 4.
    [[nodiscard]] int setShortName(std::string_view text, int length) override;
    // 21 when the year number lies outside 1700 to 2200, else 0. No base checks; the
    // validity flag is not touched.
    [[nodiscard]] int validate() override;

    // Reads the year number from the name (leading decimal digits; none give 0), keeps it and returns it.
    int getYear();
    [[nodiscard]] int parseYear() { return getYear(); }
    const std::string& getYearText() const { return getName(); }
    // The number kept as is: a year read from its table holds 0 until getYear.
    int getYearNumber() const { return m_year; }

    // Keeps the number and sets the name to its decimal text.
    [[nodiscard]] int setYear(int yearNumber);
    // Keeps the number read from the text and sets the name to the text.
    [[nodiscard]] int setYearText(std::string_view text);

private:
    int m_year = 0;
};
