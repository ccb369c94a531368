// A run of look-ups gives, bit for bit, what the table cursor gives value by
// value, whichever way the values and the table's abscissas run.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "ead/TableLookup.h"

namespace {

using eadlib::TableCursor;

// One table and the values looked up in it. xa and ya must have the same length, since only the
// size of xa is passed on as the point count.
struct RunCase {
    const char* name;
    std::vector<float> xa, ya, x;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Each entry gives its name, abscissas, ordinates and values, in that order. No results are
// listed, because the cursor supplies them; an entry therefore shows agreement between the two
// look-ups, not that either is right.
const RunCase kRuns[] = {
    {"rising values in a rising table", {0, 5, 8, 11, 13, 15, 18, 25}, {0, 1, 3, 4, 7, 9, 12, 20},
     {-1, 0, 0.5f, 4.99f, 5, 5.01f, 7, 8, 9, 12, 13, 14.5f, 17.9f, 18, 24, 25, 25.5f, 30}},
    {"every value below the table", {9, 10, 12}, {0, 50, 250}, {1, 2, 3, 4, 5, 6, 7, 8.99f}},
    {"every value above the table", {9, 10, 12}, {0, 50, 250}, {12.01f, 13, 14, 15, 16, 17}},
    {"equal abscissas (a flat step)", {1, 2, 2, 3}, {10, 20, 40, 80}, {0.5f, 1, 1.5f, 2, 2, 2.5f, 3, 3.5f}},
    {"abscissas closer than the flat limit", {1, 1 + 1e-11f, 2}, {0, 5, 10}, {0.9f, 1, 1, 1.5f, 2.5f}},
    {"falling values", {0, 5, 8, 11}, {0, 1, 3, 4}, {10, 9, 6, 2, 7, 1, 0.5f, 12, -1}},
    {"a table whose abscissas fall back", {0, 5, 4, 11}, {0, 1, 3, 4}, {1, 2, 4.5f, 6, 9, 10.5f}},
    {"not a number among the values", {0, 5, 8}, {0, 1, 3}, {1, 2, kNaN, 6, 7}},
    {"infinite values", {0, 5, 8}, {0, 1, 3}, {-kInf, 1, 4, kInf}},
    {"one point", {3}, {7}, {1, 3, 5}},
    {"no point", {}, {}, {1, 3, 5}},
    {"two points, many values", {0, 1}, {0, 100},
     {0, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f, 0.5f, 0.55f, 0.6f, 0.65f, 0.7f, 0.75f, 0.8f}},
};

TEST(TableLookupRun, GivesWhatTheCursorGivesValueByValue) {
    for (const RunCase& c : kRuns) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.xa.size());
        const int count = static_cast<int>(c.x.size());
        // The -777 filler makes an element that lookupRun leaves unwritten show up as a
        // difference.
        std::vector<float> expected(c.x.size()), got(c.x.size(), -777.0f);
        // One cursor serves the whole run in the order of the values, so anything it carries from
        // one value to the next is part of the expected result.
        TableCursor cursor(c.xa.data(), c.ya.data(), n);
        for (int i = 0; i < count; ++i) expected[static_cast<size_t>(i)] = cursor(c.x[static_cast<size_t>(i)]);
        eadlib::lookupRun(c.xa.data(), c.ya.data(), n, c.x.data(), got.data(), count);
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            // Bit for bit, not a number included.
            EXPECT_EQ(std::memcmp(&expected[static_cast<size_t>(i)], &got[static_cast<size_t>(i)], sizeof(float)), 0)
                << expected[static_cast<size_t>(i)] << " " << got[static_cast<size_t>(i)];
        }
    }
}

// Input and output are the same array, so a value must be read before its result overwrites it.
// The expected numbers are literal here: 5 lies halfway between 0 and 10 and gives 150, while -5
// and 25 lie outside the table and take the end ordinates 100 and 400.
TEST(TableLookupRun, ReadsInPlace) {
    const std::vector<float> xa = {0, 10, 20}, ya = {100, 200, 400};
    std::vector<float> values = {-5, 0, 5, 10, 15, 25};
    eadlib::lookupRun(xa.data(), ya.data(), 3, values.data(), values.data(), static_cast<int>(values.size()));
    EXPECT_EQ(values, (std::vector<float>{100, 100, 150, 200, 300, 400}));
}

}  // namespace
