// A tag's key built from the record's bytes is the key the expression evaluates to, byte for
// byte: numbers read from plain field text as the general reader reads them, STR written as
// the general writer writes them, and whole key expressions of pieces as evaluated.
#include "Expression.h"
#include "NumberText.h"
#include "TagKey.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Sets two routes to the same result against each other: the general one (parseNumber,
// formatNumber, Expression::evaluate) supplies the expected value, and the direct one
// (fieldNumber, fieldNumberText, TagKey) has to match it. The number tests feed both routes a
// fixed table of field texts, then a generated sweep. The key tests parse an expression, compile
// it into a TagKey, and only then ask the key for its text, its number or whether a filter keeps
// the record. Expected results are computed, not written out, so a change in the general route
// moves the expectation with it.
struct FieldText {
    const char* name;
    // A std::string so that NUL bytes count: the NUL-padded row passes an explicit length of 10,
    // five characters and five NULs, which a plain literal would cut after 7.5.
    std::string text;  // the field's bytes
};

// Field texts as stored, and texts the plain reading must leave to the general one.
const FieldText kTexts[] = {
    {"integer", "        42"},
    {"negative", "       -17"},
    {"decimals", "    3.2500"},
    {"negative decimals", "   -0.1250"},
    {"negative zero", "   -0.0000"},
    {"zero", "         0"},
    {"leading zeros", "0000012.50"},
    {"no whole part", "      .125"},
    {"point last", "       12."},
    {"fifteen digits", "123456789.012345"},
    {"sixteen digits", "1234567890.123456"},
    {"blank", "          "},
    {"asterisks", "**********"},
    {"plus sign", "       +12"},
    {"exponent", "    1.5e03"},
    {"two numbers", "  12  34  "},
    {"sign alone", "         -"},
    {"point alone", "         ."},
    {"NUL padded", std::string("  7.5\0\0\0\0\0", 10)},
    {"junk after", "    12abc "},
    {"tiny", "0.00000001"},
    {"large", "99999999999999"},
    // Whole numbers that fill the field: some are already the text STR writes, some not.
    {"whole, full width", "1234567890"},
    {"whole, leading zeros", "0000000012"},
    {"whole, two zeros", "        00"},
    {"whole, minus zero", "        -0"},
    {"whole, minus and a leading zero", "      -012"},
    {"whole, sixteen digits", "1234567890123456"},
    {"decimals, full width", "    32412.2500"},
    {"decimals, below one", "    0.2500"},
    {"decimals, negative below one", "   -0.2500"},
    {"decimals, leading zero", "   03.2500"},
    {"decimals, fifteen digits", "12345678901.2500"},
    {"decimals, sixteen digits", "123456789012.2500"},
};

TEST(TagKeyNumbers, ReadAsTheGeneralReaderReads) {
    for (const FieldText& f : kTexts) {
        SCOPED_TRACE(f.name);
        const double expected = xb::parseNumber(f.text.data(), f.text.size());
        const double got = xb::fieldNumber(f.text.data(), f.text.size());
        // Compares the bits, because == would take -0.0 for 0.0 and would not match two
        // not-a-number results.
        EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << expected << " " << got;
    }
}

TEST(TagKeyNumbers, StrWritesAsTheGeneralWriterWrites) {
    // Widths and decimals are crossed freely, 56 pairs for a text, so pairs such as STR(,1,18)
    // that leave no room for the decimals are compared too.
    const int widths[] = {1, 4, 8, 10, 14, 16, 20};
    const int decimals[] = {0, 1, 2, 4, 6, 15, 16, 18};
    for (const FieldText& f : kTexts) {
        for (int width : widths) {
            for (int dec : decimals) {
                SCOPED_TRACE(std::string(f.name) + " STR(," + std::to_string(width) + "," + std::to_string(dec) + ")");
                const std::string expected =
                    xb::formatNumber(xb::parseNumber(f.text.data(), f.text.size()), width, dec);
                // The buffer has exactly width bytes and starts as question marks, so a byte left
                // unwritten shows up as a difference.
                std::string got(size_t(width), '?');
                xb::fieldNumberText(f.text.data(), f.text.size(), width, dec, got.data());
                EXPECT_EQ(got, expected);
            }
        }
    }
}

// Every plain number of a sweep of magnitudes and decimals, written back at several widths.
TEST(TagKeyNumbers, SweepOfPlainNumbersMatchesTheGeneralRoutines) {
    char text[32];
    // A fixed seed gives the same numbers on each run, so a failure can be repeated; the unsigned
    // multiplication below wraps by definition.
    unsigned long long seed = 12345;
    for (int k = 0; k < 20000; ++k) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        const int decimals = int(seed >> 60) % 8;
        // At most 14 digits, shifted right by 0 to 39 bits so that short numbers occur as well:
        // 99999999999999 >> 39 is 181.
        const long long digits = (long long)((seed >> 8) % 100000000000000ull) >> int((seed >> 40) % 40);
        const bool negative = (seed >> 3) & 1;
        std::snprintf(text, sizeof text, "%s%lld", negative ? "-" : "", digits);
        std::string s = text;
        // Zeros go in after the sign until a digit is left before the point: -5 with 3 decimals
        // becomes -0005, then -0.005.
        if (decimals > 0) {
            while (int(s.size()) - (negative ? 1 : 0) <= decimals) s.insert(negative ? 1 : 0, "0");
            s.insert(s.size() - size_t(decimals), ".");
        }
        // Right-aligns to 19 bytes as in a stored field. The size test keeps the unsigned
        // subtraction from wrapping.
        s.insert(0, std::string(s.size() < 19 ? 19 - s.size() : 0, ' '));
        SCOPED_TRACE(s);
        const double expected = xb::parseNumber(s.data(), s.size());
        const double got = xb::fieldNumber(s.data(), s.size());
        ASSERT_EQ(std::memcmp(&expected, &got, sizeof got), 0);
        // Fourteen whole digits with six decimals need 21 bytes, more than the 16 given, so
        // numbers that do not fit must agree as well.
        for (int dec : {0, 2, 4, 6}) {
            const std::string want = xb::formatNumber(expected, 16, dec);
            std::string have(16, '?');
            xb::fieldNumberText(s.data(), s.size(), 16, dec, have.data());
            ASSERT_EQ(have, want) << dec;
        }
    }
}

// Key expressions over a record: what the compiled key writes is what the expression evaluates
// to, at the key's length.
TEST(TagKeyExpressions, CompiledKeysAreTheEvaluatedKeys) {
    // The last two values are length and offset. Byte 0 of a record is the deletion flag, so ID
    // starts at 1, NAME at 1 + 10 = 11, and OK ends the record at 46 bytes. The record strings
    // below must keep to this layout.
    const std::vector<xb::FieldRef> fields = {
        {0, 0, 'N', 10, 1}, {0, 1, 'C', 12, 11}, {0, 2, 'F', 14, 23}, {0, 3, 'D', 8, 37}, {0, 4, 'L', 1, 45},
    };
    // Runs parallel to fields: the resolver uses the index of a name to pick its field.
    const char* names[] = {"ID", "NAME", "STA", "DAY", "OK"};
    auto resolve = [&](const std::string&, const std::string& name, xb::FieldRef& out) {
        for (size_t i = 0; i < fields.size(); ++i)
            if (name == names[i]) {
                out = fields[i];
                return true;
            }
        return false;
    };
    // The second record is flagged deleted; the third has a blank number, date and logical and an
    // asterisk-filled STA. STA texts end in blanks, so they are not right-aligned as STR output
    // is.
    const std::vector<std::string> records = {
        std::string(" ") + "        42" + "Smith, anna " + "     3.2500" + "   " + "20240131" + "T",
        std::string("*") + "       -17" + "o'BRIEN z   " + "   -12.0000" + "   " + "19991231" + "F",
        std::string(" ") + "          " + "            " + "**************" + "        " + " ",
    };
    const char* expressions[] = {
        "NAME", "UPPER(NAME)", "STR(ID,10,0)", "STR(ID,4,0) + UPPER(NAME)", "STR(STA,14,4) + STR(ID,10,0)",
        "STR(STA,8,1)", "DTOS(DAY) + OK", "UPPER(NAME + 'x')", "'key ' + NAME", "TRIM(NAME) + STR(ID)",
        "SUBSTR(NAME,2,3)",
    };
    // Never parsed, it stands in the filter's place to compile keys without a filter.
    xb::Expression none;
    for (const char* text : expressions) {
        SCOPED_TRACE(text);
        xb::Expression e;
        ASSERT_TRUE(e.parse(text, resolve));
        xb::TagKey key;
        key.compile(e, none, false, e.resultLength());
        for (const std::string& r : records) {
            std::string expected = e.evaluate(r.data()).text;
            // An evaluated text can be shorter than the key, as with TRIM(NAME), so it is brought
            // to the key's fixed length with blanks before comparing.
            expected.resize(size_t(e.resultLength()), ' ');
            std::string got(size_t(e.resultLength()), '?');
            key.text(e, r.data(), got.data());
            EXPECT_EQ(got, expected);
        }
    }
    for (const char* text : {"ID", "STA", "ID + STA"}) {
        SCOPED_TRACE(text);
        xb::Expression e;
        ASSERT_TRUE(e.parse(text, resolve));
        xb::TagKey key;
        // The true asks for a numeric key, which is read with number() instead of text().
        key.compile(e, none, true, 12);
        for (const std::string& r : records) {
            const double expected = e.evaluate(r.data()).num, got = key.number(e, r.data());
            EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0);
        }
    }
}

TEST(TagKeyExpressions, DeletionFiltersReadTheFlag) {
    xb::Expression notDeleted, deleted, other, key;
    // Refuses any field name, which suits these expressions because they use none.
    auto noFields = [](const std::string&, const std::string&, xb::FieldRef&) { return false; };
    ASSERT_TRUE(notDeleted.parse(".NOT. DELETED()", noFields));
    ASSERT_TRUE(deleted.parse("DELETED()", noFields));
    // Same outcome as notDeleted but with a further operand, so a longer filter is checked beside
    // the two bare forms.
    ASSERT_TRUE(other.parse(".NOT. DELETED() .AND. .T.", noFields));
    ASSERT_TRUE(key.parse("'k'", noFields));
    for (const xb::Expression* f : {&notDeleted, &deleted, &other}) {
        xb::TagKey k;
        k.compile(key, *f, false, 1);
        // The flag alone decides: the blank record passes .NOT. DELETED() and the starred one
        // passes DELETED().
        for (const char* rec : {" x", "*x"}) EXPECT_EQ(k.keeps(*f, rec), f->evaluate(rec).logical) << rec;
    }
}

}  // namespace
