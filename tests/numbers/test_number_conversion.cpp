// Numbers as text independent of the locale: written as snprintf writes them in the C locale and
// read as strtod reads them there, also while the C library runs under a comma-decimal locale.

#include "NumberConversion.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

const double kValues[] = {0.0,   -0.0,   1.5,      -1.5,     0.125,   2.5,      0.005,    1234567.891,
                          -901.0, 1e-7, 6.02e23, 1e300,   -1e-300, 99999.995, 0.1 + 0.2, 123.456789012345,
                          std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};

// Each format must take exactly one double, since printed() passes one; "%%" takes no argument.
const char* const kFormats[] = {"%f",   "%.0f",   "%10.2f", "%-10.3f", "%+.4f", "% .1f",   "%010.2f",
                                "%e",   "%.3E",   "%12.5e", "%g",      "%.15g", "%10.7G",  "%.3f%%",
                                "(%8.2f)"};

std::string printed(const char* format, double value)
{
    // The longest text here is -1e300 or 1e300 in "%f": 301 digits, the point and 6 decimals, 308
    // characters before the terminator.
    char text[512];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The C library in de_DE.UTF-8 for the test's time.
class CommaLocale {
public:
    // setlocale returns null and leaves the locale unchanged when de_DE.UTF-8 is missing, so tests
    // must check active() or they would run without the comma.
    CommaLocale() : m_active(std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) {}
    // The locale belongs to the whole process; it goes back to "C", not to whatever was set
    // before.
    ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
    bool active() const { return m_active; }

private:
    bool m_active;
};

TEST(NumberConversion, FormatWritesWhatSnprintfWritesInTheCLocale)
{
    std::setlocale(LC_ALL, "C");
    for (const char* format : kFormats) {
        for (const double value : kValues) {
            SCOPED_TRACE(std::string(format) + " of " + printed("%.17g", value));
            // Taken before the comma locale begins, as snprintf itself would then write 1.5 as
            // "1,5". The guard below ends with each pass, so the next expected text is again made
            // in the C locale.
            const std::string expected = printed(format, value);
            EXPECT_EQ(numconv::format(format, value), expected);
            CommaLocale comma;
            ASSERT_TRUE(comma.active()) << "de_DE.UTF-8 is not installed (scripts/install-deps.sh generates it)";
            EXPECT_EQ(numconv::format(format, value), expected);
        }
    }
}

TEST(NumberConversion, FixedScientificAndGeneralAreThePrecisionFormats)
{
    for (const double value : kValues)
        for (int precision : {0, 1, 2, 5, 7, 15}) {
            SCOPED_TRACE(printed("%.17g", value) + " to " + std::to_string(precision));
            char text[512];
            std::snprintf(text, sizeof text, "%.*f", precision, value);
            EXPECT_EQ(numconv::fixed(value, precision), text);
            std::snprintf(text, sizeof text, "%.*e", precision, value);
            EXPECT_EQ(numconv::scientific(value, precision), text);
            // C's %g treats a precision of 0 as 1, so general is compared from 1 upwards.
            if (precision > 0) {
                std::snprintf(text, sizeof text, "%.*g", precision, value);
                EXPECT_EQ(numconv::general(value, precision), text);
            }
        }
}

TEST(NumberConversion, ReadingFindsWhereTheNumberEnds)
{
    struct Case {
        const char* text;
        double value;
        // Leading white space counts, trailing does not: "  -2.25  " uses 2 + 5 = 7 characters and
        // leaves an empty rest.
        std::size_t used;  // characters read, 0: no number
        const char* rest;
    };
    const Case cases[] = {
        {"1.5", 1.5, 3, ""},          {"  -2.25  ", -2.25, 7, ""},   {"+3e2", 300.0, 4, ""},
        {"1,5", 1.0, 1, ",5"},        {"12.5 m", 12.5, 4, " m"},    {"7x ", 7.0, 1, "x"},
        {"abc", 0.0, 0, "abc"},       {"", 0.0, 0, ""},             {".5", 0.5, 2, ""},
        {"1e309", HUGE_VAL, 5, ""},   {"-1e400", -HUGE_VAL, 6, ""}, {"1e-400", 0.0, 6, ""},
        {"\t4.0\r\n", 4.0, 4, ""},
    };
    // In this locale strtod would take "1,5" whole as 1.5; the reading must stop at the comma,
    // with 1.0 and ",5" left.
    CommaLocale comma;
    ASSERT_TRUE(comma.active());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const numconv::Reading reading = numconv::readDouble(c.text);
        EXPECT_EQ(reading.value, c.value);
        EXPECT_EQ(reading.used, c.used);
        EXPECT_EQ(reading.rest, c.rest);
        // An empty rest is not enough: "" leaves nothing over but used no characters, so it is not
        // complete.
        EXPECT_EQ(reading.complete(), c.used > 0 && std::string(c.rest).empty());
    }
}

TEST(NumberConversion, WholeNumbersReadAsStrtolAndIntReadsOnlyWhatFits)
{
    struct Case {
        const char* text;
        long value;
        const char* rest;
        // Tells of overflowing long, not int: 4294967296 (2^32) is read in full where long has 64
        // bits, yet toInt gives 0. Beyond long the value is 0, where strtol would give its limit.
        bool outOfRange;
        int asInt;
    };
    const Case cases[] = {
        {"42", 42, "", false, 42},
        {" +7", 7, "", false, 7},
        {"-13 ", -13, "", false, -13},
        {"2025a", 2025, "a", false, 2025},
        {"3.9", 3, ".9", false, 3},
        {"x1", 0, "x1", false, 0},
        {"99999999999999999999", 0, "", true, 0},
        {"4294967296", 4294967296L, "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const numconv::IntegerReading reading = numconv::readInteger(c.text);
        EXPECT_EQ(reading.value, c.value);
        EXPECT_EQ(reading.rest, c.rest);
        EXPECT_EQ(reading.outOfRange, c.outOfRange);
        EXPECT_EQ(numconv::toInt(c.text), c.asInt);
    }
}

TEST(NumberConversion, ShortestTextReadsBackAsTheSameValue)
{
    CommaLocale comma;
    ASSERT_TRUE(comma.active());
    for (const double value : {0.1, 1.0 / 3.0, 1e-310, 123456789.125, -2.5e-8}) {
        const std::string text = numconv::shortest(value);
        // A comma both written and read back would still pass the round trip, so the text is
        // checked by itself.
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        EXPECT_EQ(numconv::toDouble(text), value) << text;
    }
}

} // namespace
