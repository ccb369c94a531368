// The one table of status texts and the last-failure code.

#include "RecordingHost.h"
#include "StatusCodes.h"
#include "ZbObjectData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads each text twice, from the table and through statusCodeText, so the two ways cannot drift
// apart. The rows pin exact wording and spacing, including the trailing blank of code 71 and the
// single blank of codes 65 to 69.
TEST(StatusCodes, TextsOfTellingCodes)
{
    struct Case {
        int code;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0, "No Problem"},
        {13, "File error"},
        {27, "A code function has been called with an invalid argument."},
        {30, "A character string is too long for the field length."},
        {57, "The index stack has become unbalanced.  Please notify KOV."},
        {64, "Tabro error."},
        {65, " "},
        {66, " "},
        {67, " "},
        {68, " "},
        {69, " "},
        {70, "The number of years is at the maximum. Another year cannot be added."},
        {71, "The number of bytes that would be copied exceeds the number of bytes stored in the field. "},
        {92, "Error in one or more reaches. Look at: Evaluation->Results->Damage by Analysis Year->Warning Message Log."},
        {97, "Phony placeholder for ease of programming"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(statusCodeTexts[static_cast<std::size_t>(c.code)], c.text) << "code " << c.code;
        EXPECT_EQ(statusCodeText(c.code), c.text) << "code " << c.code;
    }
}

TEST(StatusCodes, EveryAssignedCodeHasItsOwnText)
{
    // The table covers codes 0 to 97. The size must hold before the loop, which walks the codes up
    // to kStatusCodeCount.
    ASSERT_EQ(statusCodeTexts.size(), 98u);
    for (int code = 0; code < kStatusCodeCount; ++code) {
        const std::string_view text = statusCodeText(code);
        // These five codes share a single blank as their text, so they would fail both the length
        // check and the comparison with each other.
        if (code >= 65 && code <= 69)
            continue;
        EXPECT_GT(text.size(), 3u) << "code " << code;
        // Comparing only with smaller codes covers each pair once: code 3 is compared with 0, 1
        // and 2.
        for (int other = 0; other < code; ++other)
            if (other < 65 || other > 69) {
                // 73 to 78 differ only in their last words; all texts are distinct.
                EXPECT_NE(text, statusCodeText(other)) << code << " and " << other;
            }
    }
}

TEST(StatusCodes, NamedCodesMatchTheirTexts)
{
    struct Case {
        int code;
        const char* words;
    };
    // Looks for a few telling words instead of the full text, so a constant that has slipped to a
    // neighbouring number is noticed while other wording stays free to change.
    const std::vector<Case> cases = {
        {kStatusBadIndex, "An index value is bad"},
        {kStatusFileError, "File error"},
        {kStatusRecordIncomplete, "A data record is not complete."},
        {kStatusBadPath, "Invalid directory or pathname."},
        {kStatusMissingFile, "A necessary file does not exist."},
        {kStatusPositionStackEmpty, "index stack"},
        {kStatusUnknownDatabaseVersion, "does not recognize the database version"},
        {kStatusTagNotOpen, "Illegal tag selected"},
        {kStatusNavigationEmpty, "no records in the file"},
        {kStatusNavigationBeforeFirst, "before first record"},
        {kStatusNavigationAfterLast, "beyond last record"},
        {kStatusNavigationFailed, "failed to go to specified record"},
        {kStatusNoFieldHandle, "not defined for the selected field"},
        {kStatusMissingData, "missing data"},
    };
    for (const Case& c : cases)
        EXPECT_NE(statusCodeText(c.code).find(c.words), std::string_view::npos) << "code " << c.code;
}

TEST(StatusCodes, CodesOutsideTheTableHaveAText)
{
    // -1 and 98 lie just outside the two ends of the table, where a wrong bound check would read
    // beyond it.
    EXPECT_EQ(statusCodeText(-1), "Unknown status code");
    EXPECT_EQ(statusCodeText(98), "Unknown status code");
    EXPECT_EQ(statusCodeText(100000), "Unknown status code");
}

// The origin of the failure: failWith stores the code in lastStatusCode and returns it.
int innermost() { return failWith(kStatusNotFound); }

// Passes the stored code through failWith again, which must leave the same value in place for its
// own caller.
int middle()
{
    if (innermost() != 0)
        return failWith(lastStatusCode);
    return 0;
}

int outer()
{
    // A caller that gives up after a failed call returns the last code, not one of its own.
    if (middle() != 0)
        return lastStatusCode;
    return 0;
}

TEST(StatusCodes, NestedFailureReachesTheTopAndSuccessKeepsIt)
{
    // The code is global and may hold a failure from another test, so it is reset before the chain
    // runs.
    lastStatusCode = 0;
    EXPECT_EQ(outer(), kStatusNotFound);
    EXPECT_EQ(lastStatusCode, kStatusNotFound);

    // A success returns 0 but does not clear the stored failure, so lastStatusCode tells something
    // only after a call has reported failure.
    EXPECT_EQ(failWith(0), 0);
    EXPECT_EQ(lastStatusCode, kStatusNotFound);

    // A model operation that fails stores its code; a later success leaves it.
    RecordingHost recording;
    // Anything the model shows during these calls goes to the recording instead of the console.
    ScopedHost scoped(recording);
    ZbObjectData object;
    // A name of 33 characters is refused, and the code returned is also the one stored.
    EXPECT_EQ(object.setName(std::string(33, 'n')), kStatusInvalidArgument);
    EXPECT_EQ(lastStatusCode, kStatusInvalidArgument);
    EXPECT_EQ(object.setName("Plan A"), 0);
    EXPECT_EQ(lastStatusCode, kStatusInvalidArgument);
}

} // namespace
