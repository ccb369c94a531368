// Fixed-width texts, cuts on a character boundary, token scanning, table interpolation and the
// axis scale.

#include "CharacterCut.h"
#include "RecordingHost.h"
#include "TextUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The two ends follow different rules: blanks and tabs both go at the front, but only blanks go at
// the back. In "word\t  " the two blanks are dropped and the tab then stops the cut.
TEST(TrimBlanks, StripsLeadingBlanksAndTabsAndTrailingBlanks)
{
    struct Case {
        std::string input;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"  a b  ", "a b"},    // inner blanks kept
        {"     ", ""},         // blanks only
        {" \t \t", ""},        // blanks and tabs only
        {"\tword", "word"},    // leading tab dropped
        {"word\t", "word\t"},  // trailing tab stays
        {"word\t  ", "word\t"},
        {"", ""},
        {"x", "x"},
    };
    for (const Case& c : cases) {
        std::string text = c.input;
        trimBlanks(text);
        EXPECT_EQ(text, c.expected) << "[" << c.input << "]";
    }
}

// A length of 0 takes the whole text. A shorter positive length first cuts the text there, and the
// trailing blanks go after that: "ab    xyz" with length 4 becomes "ab  " and then "ab".
TEST(TrimTrailingBlanks, CutsBlanksAndNulsWithinTheLength)
{
    struct Case {
        std::string input;
        int length;
        std::string expected;
        int notices;
    };
    // The text with embedded NULs is built with an explicit size of 5, because the plain
    // constructor would stop at the first NUL and the case would test only "ab".
    const std::vector<Case> cases = {
        {"abc   ", 0, "abc", 0},
        {"      ", 0, "", 0},
        {std::string("ab\0\0 ", 5), 0, "ab", 0},
        {"abc   ", 10, "abc", 0},       // a length beyond the text: the whole text
        {"abcdef  ", 4, "abcd", 1},     // the text runs on past the length: notice, cut there
        {"ab    xyz", 4, "ab", 1},
    };
    for (const Case& c : cases) {
        // A recorder for each case keeps the notice count from adding up over the table.
        // trimTrailingBlanks takes no host argument, so scoped has to be alive during the call for
        // the notice to arrive here.
        RecordingHost recording;
        ScopedHost scoped(recording);
        std::string text = c.input;
        trimTrailingBlanks(text, c.length);
        EXPECT_EQ(text, c.expected) << c.input;
        EXPECT_EQ(recording.count(RecordingHost::Kind::Notice), c.notices) << c.input;
        // The text is looked at only where a notice is expected, since front() of an empty list is
        // undefined.
        if (c.notices > 0) {
            EXPECT_EQ(recording.texts(RecordingHost::Kind::Notice).front(),
                      "A character string is too long for its field");
        }
    }
}

// The width counts one place more than the characters kept, so width 5 gives exactly four
// characters, cut or padded. Widths 1 and 0 both leave an empty text.
TEST(CopyPadded, KeepsWidthMinusOneCharactersBlankPadded)
{
    struct Case {
        std::string source;
        int width;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"seventh", 5, "seve"}, // seven letters into width 5: first four
        {"ab", 5, "ab  "},      // followed by two blanks
        {"", 3, "  "},
        {"abc", 1, ""},
        {"abc", 0, ""},
    };
    for (const Case& c : cases) {
        // The old content is longer than any expected result, so leftovers would show. It also
        // proves that the result's size comes from the width and not from the destination.
        std::string destination = "junk that was there";
        copyPadded(destination, c.source, c.width);
        EXPECT_EQ(destination, c.expected) << c.source << " width " << c.width;
    }
}

// The current size of the destination is its capacity, and the result is bounded by both that size
// and the width less one. The text must therefore be filled to its full field size before each
// call.
TEST(CopyIntoField, NeverGrowsTheDestination)
{
    std::string destination = "   "; // three blank characters
    copyIntoField(destination, "abcdefgh", 20);
    EXPECT_EQ(destination, "abc");

    // The field is filled again because the last call shrank it to three characters, which would
    // now cap the copy at three instead of four.
    destination = "          ";
    copyIntoField(destination, "abcdefgh", 5); // size - 1 = 4
    EXPECT_EQ(destination, "abcd");

    // A short source leaves a short text: unlike copyPadded, no blanks are added up to the width
    // or the old size.
    destination = "          ";
    copyIntoField(destination, "ab", 20);
    EXPECT_EQ(destination, "ab");
}

// Widths are bytes, not characters. Two euro signs take six bytes, so width 5 covers the first and
// two bytes of the second, and the cut goes back to byte 3. In the last case 0xE9 looks like the
// start of a longer character, but "t" does not continue it, so the cut stays at the width instead
// of going back to nothing.
TEST(CutAtCharacter, NeverSplitsACharacterOfSeveralBytes)
{
    const struct {
        const char* text;
        std::size_t width;
        const char* cut;
    } cases[] = {
        {"abc", 5, "abc"},                       // fits: whole
        {"abcdef", 3, "abc"},                    // ASCII: at the width
        {"Caf\xC3\xA9s", 4, "Caf"},              // the cut would fall inside the two bytes of "é"
        {"Caf\xC3\xA9s", 5, "Caf\xC3\xA9"},       // after "é": whole
        {"\xE2\x82\xAC\xE2\x82\xAC", 5, "\xE2\x82\xAC"}, // inside the second three-byte "€"
        {"a\xF0\x9F\x8C\x8A", 4, "a"},           // inside a four-byte character
        {"\xE9t\xE9", 1, "\xE9"},                 // bytes that are no UTF-8 are cut at the width
    };
    for (const auto& c : cases) EXPECT_EQ(cutAtCharacter(c.text, c.width), c.cut) << c.text << " " << c.width;
}

// The mode is stored in upper case whatever the return value says. A return of 1 marks a mode
// other than the two accepted here, but does not reject it: "mac" is still kept as "MAC".
TEST(TextUtil, LineEndModeIsUpperCased)
{
    TextUtil util;
    EXPECT_EQ(util.getLineEndMode(), "PC");
    EXPECT_EQ(util.setLineEndMode("unix"), 0);
    EXPECT_EQ(util.getLineEndMode(), "UNIX");
    EXPECT_EQ(util.setLineEndMode("pc"), 0);
    EXPECT_EQ(util.setLineEndMode("mac"), 1);
    EXPECT_EQ(util.getLineEndMode(), "MAC");
    // An overlong mode is cut to 63 characters and stored, with the same return value as an
    // unknown one.
    EXPECT_EQ(util.setLineEndMode(std::string(100, 'x')), 1);
    EXPECT_EQ(util.getLineEndMode().size(), 63u);
}

// Both from and to are inclusive positions in the line, and so are the results, which count from
// the start of the line and not of the range: positions 3 to 6 of "abc def" give 4 and 6. A range
// without a token, or one starting past the text, gives -1 for both.
TEST(TextUtil, TokenBoundsSkipLeadingTabsButCountTrailingTabs)
{
    struct Case {
        std::string line;
        int from, to;
        int first, last;
    };
    const std::vector<Case> cases = {
        {"  abc  ", 0, 6, 2, 4},
        {"\tabc\t ", 0, 5, 1, 4}, // leading tab skipped, trailing tab counts towards last
        {"      ", 0, 5, -1, -1},
        {"ab", 0, 100, 0, 1},     // the walk stops at the text's end
        {"abc def", 3, 6, 4, 6},
        {"abc", 5, 9, -1, -1},
    };
    TextUtil util;
    for (const Case& c : cases) {
        // 99 is no valid answer for these lines, so a result the call fails to write is noticed,
        // also where -1 is expected.
        int first = 99, last = 99;
        util.tokenBounds(c.line, c.from, c.to, first, last);
        EXPECT_EQ(first, c.first) << c.line;
        EXPECT_EQ(last, c.last) << c.line;
    }
    EXPECT_EQ(util.firstNonBlank(" \t x"), 3);
    EXPECT_EQ(util.firstNonBlank(" \t "), -1);
}

// Blanks and tabs both separate tokens, and start and end are inclusive. The range can open or
// close in the middle of a word: positions 1 to 3 of "ab cd" give "b" and "c" as tokens of length
// 1. The length is last - first + 1.
TEST(TextUtil, SplitTokensFindsPositionsAndLengths)
{
    struct Case {
        std::string line;
        int start, end;
        std::vector<TextToken> expected;
    };
    const std::vector<Case> cases = {
        {"12 3", 0, 133, {{0, 1, 2}, {3, 3, 1}}},
        {"  a\tbb  ccc ", 0, 133, {{2, 2, 1}, {4, 5, 2}, {8, 10, 3}}},
        {"abcdef", 0, 2, {{0, 2, 3}}},      // an open token ends at the last position walked
        {"ab cd", 1, 3, {{1, 1, 1}, {3, 3, 1}}},
        {"   ", 0, 10, {}},
        {"", 0, 10, {}},
    };
    TextUtil util;
    for (const Case& c : cases) {
        const std::vector<TextToken> tokens = util.splitTokens(c.line, c.start, c.end);
        // This must be fatal, since the loop below indexes the expected list by the number of
        // tokens found.
        ASSERT_EQ(tokens.size(), c.expected.size()) << c.line;
        for (std::size_t t = 0; t < tokens.size(); ++t) {
            EXPECT_EQ(tokens[t].first, c.expected[t].first) << c.line << " token " << t;
            EXPECT_EQ(tokens[t].last, c.expected[t].last) << c.line << " token " << t;
            EXPECT_EQ(tokens[t].length, c.expected[t].length) << c.line << " token " << t;
        }
    }
}

// The array form returns the number of tokens stored, not the number in the line: six letters with
// a capacity of 2 give 2.
TEST(TextUtil, SplitTokensStopsAtTheCallersCapacity)
{
    TextUtil util;
    const int sentinel = -77;
    // The arrays are larger than the capacity passed, so a write past it would hit a sentinel and
    // fail the test without damaging other memory.
    std::vector<int> firsts(4, sentinel), lasts(4, sentinel), lengths(4, sentinel);
    // Room for two tokens in arrays of four: the third and later tokens are not stored.
    const int count = util.splitTokens("a b c d e f", 0, 100, firsts.data(), lasts.data(),
                                       lengths.data(), 2);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(firsts[0], 0);
    EXPECT_EQ(firsts[1], 2);
    EXPECT_EQ(lengths[1], 1);
    EXPECT_EQ(firsts[2], sentinel);
    EXPECT_EQ(lasts[2], sentinel);
    EXPECT_EQ(lengths[2], sentinel);

    // With no capacity the count is 0. The arrays still hold the values of the call above, so only
    // the count is checked.
    EXPECT_EQ(util.splitTokens("a b", 0, 10, firsts.data(), lasts.data(), lengths.data(), 0), 0);
}

// The outer blanks go and the inner one stays, so the range gives one text of eleven characters.
// The last argument is a width that includes one spare place: 5 keeps "Main", and the count
// returned is that of the characters kept.
TEST(TextUtil, ExtractFieldCopiesTheTokenOfTheRange)
{
    TextUtil util;
    std::string field;
    EXPECT_EQ(util.extractField("   Main Street   ", 0, 16, field, 40), "Main Street");
    EXPECT_EQ(util.extractFieldCount("   Main Street   ", 0, 16, field, 5), 4);
    EXPECT_EQ(field, "Main");
    // A blank range empties the field, which still held "Main" from the call before.
    EXPECT_EQ(util.extractFieldCount("      ", 0, 5, field, 10), 0);
    EXPECT_EQ(field, "");
}

// xs and ys are parallel and must have the same length, as only the size of xs is passed on.
struct InterpolationCase {
    std::vector<double> xs, ys;
    double x;
    double expected;
};

TEST(TextUtil, InterpolateRisingAndFallingTables)
{
    // Outside the table the result depends on the abscissa and not on the array position: in the
    // falling table x = 0 gives 10, the last entry, and x = 7 gives 30, the first. Inside, 2.5
    // lies halfway between 2 and 3, so 20 + 0.5 * 10 = 25.
    const std::vector<InterpolationCase> cases = {
        {{1, 2, 3}, {10, 20, 30}, 2.5, 25},
        {{1, 2, 3}, {10, 20, 30}, 0, 10},   // below: first ordinate
        {{1, 2, 3}, {10, 20, 30}, 9, 30},   // above: last ordinate
        {{1, 2, 3}, {10, 20, 30}, 1, 10},
        {{1, 2, 3}, {10, 20, 30}, 3, 30},
        {{3, 2, 1}, {30, 20, 10}, 2.5, 25},
        {{3, 2, 1}, {30, 20, 10}, 0, 10},
        {{3, 2, 1}, {30, 20, 10}, 7, 30},
        {{1, 2, 2, 3}, {10, 20, 40, 50}, 2, 20}, // a vertical step: the first point at x
    };
    TextUtil util;
    for (const InterpolationCase& c : cases) {
        double y = -1;
        ASSERT_EQ(util.interpolate(c.x, static_cast<int>(c.xs.size()), c.xs.data(), c.ys.data(), y), 0);
        EXPECT_DOUBLE_EQ(y, c.expected) << "x = " << c.x;

        std::vector<float> fx(c.xs.begin(), c.xs.end()), fy(c.ys.begin(), c.ys.end());
        double yf = -1;
        ASSERT_EQ(util.interpolateFloat(c.x, static_cast<int>(fx.size()), fx.data(), fy.data(), yf), 0);
        // Single precision tables need the wider tolerance.
        EXPECT_NEAR(yf, c.expected, 1e-5) << "x = " << c.x;
    }
}

// A single point is refused even though x equals its abscissa. On both errors y keeps the caller's
// value.
TEST(TextUtil, InterpolateReportsEmptyAndSinglePointTables)
{
    TextUtil util;
    const double xs[] = {1.0}, ys[] = {5.0};
    double y = 123.0;
    EXPECT_EQ(util.interpolate(1.0, 0, xs, ys, y), -1);
    EXPECT_EQ(util.interpolate(1.0, 1, xs, ys, y), -2);
    EXPECT_EQ(y, 123.0);
}

TEST(TextUtil, ConstantAbscissaeGiveAFiniteValue)
{
    // All abscissae equal: no division by a zero width.
    TextUtil util;
    const double xs[] = {2, 2, 2}, ys[] = {1, 3, 5};
    double y = 0;
    ASSERT_EQ(util.interpolate(2.0, 3, xs, ys, y), 0);
    // Only finiteness is required; which ordinate is chosen for a table without width is left
    // open.
    EXPECT_TRUE(std::isfinite(y));
}

// Lower and upper go by abscissa, not by position, so in a falling table lower is the larger
// index. For x = 1.5 in {3, 2, 1} lower is 2 and upper is 1, and 10 + 0.5 * (20 - 10) = 15.
// Outside the table the fraction holds a marker constant while y still gets the end ordinate.
TEST(TextUtil, FindIntervalGivesIndexesAndFraction)
{
    struct Case {
        std::vector<double> xs, ys;
        double x;
        int rc, upper, lower;
        double fraction, y;
    };
    const std::vector<Case> cases = {
        {{1, 2, 3}, {10, 20, 30}, 2.5, 0, 2, 1, 0.5, 25},
        {{1, 2, 3}, {10, 20, 30}, 0.5, 0, 0, 0, TextUtil::kBelowTable, 10},
        {{1, 2, 3}, {10, 20, 30}, 3.5, 0, 2, 2, TextUtil::kAboveTable, 30},
        {{1, 2, 2, 3}, {10, 20, 40, 50}, 2, 0, 1, 0, 1.0, 20},
        // Falling table: the interval between positions 1 and 2 (y = y[lower] + f (y[upper] - y[lower])).
        {{3, 2, 1}, {30, 20, 10}, 1.5, 0, 1, 2, 0.5, 15},
        {{3, 2, 1}, {30, 20, 10}, 0.5, 0, -1, -1, TextUtil::kNoInterval, 10},
        {{3, 2, 1}, {30, 20, 10}, 4.0, 0, -1, -1, TextUtil::kNoInterval, 30},
    };
    TextUtil util;
    for (const Case& c : cases) {
        double y = -1, fraction = 0;
        int upper = 99, lower = 99;
        EXPECT_EQ(util.findInterval(c.x, static_cast<int>(c.xs.size()), c.xs.data(), c.ys.data(), y,
                                    upper, lower, fraction),
                  c.rc);
        EXPECT_EQ(upper, c.upper) << "x = " << c.x;
        EXPECT_EQ(lower, c.lower) << "x = " << c.x;
        EXPECT_DOUBLE_EQ(fraction, c.fraction) << "x = " << c.x;
        EXPECT_DOUBLE_EQ(y, c.y) << "x = " << c.x;
        // With kNoInterval both indexes are -1 and would read before the arrays, so this limit has
        // to stay at or above that marker.
        if (c.fraction > -1e30) {
            EXPECT_DOUBLE_EQ(y, c.ys[lower] + fraction * (c.ys[upper] - c.ys[lower]));
        }
    }

    const double one[] = {4.0};
    double y = 0, fraction = 0;
    int upper = 9, lower = 9;
    // Unlike interpolate, the failing calls still write results: indexes -1 for an empty table and
    // 0 for a single point, each with its own marker as the fraction.
    EXPECT_EQ(util.findInterval(4.0, 0, one, one, y, upper, lower, fraction), -1);
    EXPECT_EQ(upper, -1);
    EXPECT_DOUBLE_EQ(fraction, TextUtil::kNoInterval);
    EXPECT_EQ(util.findInterval(4.0, 1, one, one, y, upper, lower, fraction), -2);
    EXPECT_EQ(upper, 0);
    EXPECT_EQ(lower, 0);
    EXPECT_DOUBLE_EQ(fraction, TextUtil::kSinglePoint);
}

// The count is the number of marks, so the end is start + (count - 1) * step. For 101 to 148 with
// ten marks, step 5 from 100 would reach only 145, while step 10 reaches 190. For 0 to 95, step 10
// from -10 would stop at 80, hence step 20.
TEST(TextUtil, NiceScaleExamples)
{
    struct Case {
        int minCount, maxCount;
        std::vector<double> multipliers;
        double a, b;
        int count;
        double start, end, step;
    };
    const std::vector<Case> cases = {
        // Steps 1, 2 and 5 are too short for nine steps over 101 to 148.
        {10, 10, {}, 101, 148, 10, 100, 190, 10},
        // Lowering the low end by 1e-7 of the range makes it negative: one step lower.
        {10, 10, {}, 0, 95, 10, -20, 160, 20},
        {10, 10, {}, 148, 101, 10, 100, 190, 10},   // the ends in either order
        {0, 0, {}, 101, 148, 10, 100, 190, 10},      // counts below 1 mean 10
        {5, 5, {2.5}, 0.3, 8.7, 5, 0, 10, 2.5},
        {3, 3, {}, 7, 7, 3, 7, 9, 1},                // an empty range becomes [lo, lo + 1]
    };
    TextUtil util;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        int count = 0;
        double start = 0, end = 0, step = 0;
        // An empty list is passed as a null pointer with size 0, because data() of an empty vector
        // need not be null.
        ASSERT_EQ(util.niceScale(c.minCount, c.maxCount, c.multipliers.empty() ? nullptr : c.multipliers.data(),
                                 static_cast<int>(c.multipliers.size()), c.a, c.b, count, start, end, step),
                  0)
            << "case " << i;
        EXPECT_EQ(count, c.count) << "case " << i;
        EXPECT_NEAR(step, c.step, 1e-12) << "case " << i;
        EXPECT_NEAR(start, c.start, 1e-9) << "case " << i;
        EXPECT_NEAR(end, c.end, 1e-9) << "case " << i;
    }
}

TEST(TextUtil, NiceScaleAxisSpansTheRange)
{
    // Whatever the range, the axis found starts at or below the low end and ends above the high.
    const std::vector<std::pair<double, double>> ranges = {
        {0, 1}, {-3.7, 12.2}, {1e-6, 3e-6}, {-500, -20}, {12345, 67890}, {0.001, 1000}};
    TextUtil util;
    for (const auto& [a, b] : ranges) {
        int count = 0;
        double start = 0, end = 0, step = 0;
        ASSERT_EQ(util.niceScale(4, 12, nullptr, 0, a, b, count, start, end, step), 0);
        EXPECT_GE(count, 4);
        EXPECT_LE(count, 12);
        EXPECT_LE(start, a);
        EXPECT_GT(end, b);
        // The tolerance grows with the size of the end, as rounding does, but does not drop below
        // 1e-9: an end of 70000 would allow 7e-5.
        EXPECT_NEAR(end, start + (count - 1) * step, 1e-9 * std::max(1.0, std::fabs(end)));
    }
}

// Two marks leave a single step. If both marks are multiples of that step, as in the examples
// above, they cannot lie on both sides of zero, so a longer step does not help. The count is then
// set to 0, replacing the 77.
TEST(TextUtil, NiceScaleWithoutAFittingStepSaysSo)
{
    TextUtil util;
    int count = 77;
    double start = 0, end = 0, step = 0;
    EXPECT_EQ(util.niceScale(2, 2, nullptr, 0, -1e300, 1e300, count, start, end, step), -1);
    EXPECT_EQ(count, 0);
}

TEST(TextUtil, MinAndMaxOfThree)
{
    EXPECT_EQ(TextUtil::maxOf3(1.5, -2.0, 0.5), 1.5);
    EXPECT_EQ(TextUtil::minOf3(1.5, -2.0, 0.5), -2.0);
    EXPECT_EQ(TextUtil::maxOf3Int(3, 9, -1), 9);
    EXPECT_EQ(TextUtil::minOf3Int(150, 80, 32760), 80);
    // This calls the free function, the lines above the static members of the class.
    EXPECT_EQ(maxOf3Int(152, 100, -32760), 152);
}

// The handles share one instance, which is made for the first and ends with the last, taking its
// settings along.
TEST(TextUtilRef, SharedInstanceLivesFromFirstToLastHandle)
{
    // The counts below are absolute, so a handle still held elsewhere in the test program would
    // upset them.
    ASSERT_EQ(TextUtilRef::userCount(), 0);
    {
        TextUtilRef first;
        ASSERT_EQ(first->setLineEndMode("unix"), 0);
        {
            TextUtilRef second;
            EXPECT_EQ(TextUtilRef::userCount(), 2);
            EXPECT_EQ(&first.get(), &second.get());
            EXPECT_EQ(second->getLineEndMode(), "UNIX");
            // The scratch buffer has at least ten characters more than asked for.
            EXPECT_GE(second.scratch(50).capacity(), 60u);
        }
        EXPECT_EQ(TextUtilRef::userCount(), 1);
    }
    EXPECT_EQ(TextUtilRef::userCount(), 0);
    // The count had dropped to 0, so the "UNIX" set through the first handle is gone.
    TextUtilRef again;
    EXPECT_EQ(again->getLineEndMode(), "PC"); // a fresh instance
}

} // namespace
