// Database versions named by a ".sty" file, and the result label of a computation.

#include "VersionInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(VersionInfo, IdsMatchInTableOrderOverTheirOwnLength)
{
    struct Case {
        std::string text;
        // The place in the id table, counted from 1; 0 is the answer for no match.
        int position;
        // The version number, which is what versions are compared by; it does not follow the
        // place, as "1.6" is ninth with number 6.
        int number;
    };
    // The first id that agrees over its own length wins, so the longer ids have to stand first:
    // "1.601" matches at place 7 before "1.6" at place 9 is tried. "1.65" has no id of its own and
    // falls to "1.6".
    const std::vector<Case> cases = {
        {"1.0", 1, 0},          {"1.5", 6, 5},
        {"1.601", 7, 7},        {"1.602", 8, 8},
        {"1.6", 9, 6},          {"1.600", 9, 6},  // "1.6" comes first
        {"1.65", 9, 6},         {"1.700", 11, 9},
        {"1.701", 12, 10},      {"1.701\r\n", 12, 10},
        {"1.70123", 12, 10},    {"1.702", 13, 11},
    };
    for (const Case& c : cases) {
        // A new object for each case, because a failed match keeps the number of the match before
        // it and could hide the failure.
        VersionInfo version;
        EXPECT_EQ(version.matchVersionId(c.text), c.position) << c.text;
        EXPECT_EQ(version.getVersionNumber(), c.number) << c.text;
        // The current number is 10, so "1.700" with 9 is older, while "1.701" with 10 and "1.702"
        // with 11 are not.
        EXPECT_EQ(version.isOlderThanCurrent(), c.number < 10 ? 1 : 0) << c.text;
    }
}

TEST(VersionInfo, UnmatchedTextKeepsTheNumberAndCorruptMarkIsSeen)
{
    VersionInfo version;
    ASSERT_EQ(version.matchVersionId("1.701"), 12);
    testing::internal::CaptureStdout();
    EXPECT_EQ(version.matchVersionId("2.0"), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Old version not matched. Old version ID: 2.0"),
              std::string::npos);
    EXPECT_EQ(version.getVersionNumber(), 10);
    // The text is replaced even when nothing matches, so after a miss the id and the number no
    // longer describe the same version.
    EXPECT_EQ(version.getVersionId(), "2.0");
    EXPECT_EQ(version.isCorruptMark(), 0);

    testing::internal::CaptureStdout();
    // This text matches no id either; the mark is recognised from the stored text, not from the
    // number, which stays 10.
    version.matchVersionId("999999");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(version.isCorruptMark(), 1);
    EXPECT_EQ(version.getCurrentVersionNumber(), 10);

    // A text longer than an id field is taken as its first 32 characters.
    version.matchVersionId(std::string(40, 'x'));
    EXPECT_EQ(version.getVersionId().size(), 32u);
}

TEST(VersionInfo, ResultLabelNamesTheMethod)
{
    VersionInfo version;
    const std::string lead = "Version 1.4.3, January 1, 2021;  ";
    EXPECT_EQ(version.makeResultLabel(0.25, 0), lead + "Order Statistics");
    EXPECT_EQ(version.makeResultLabel(0.25, 1), lead + "Simple Method");
    // Only method 2 shows the value passed, written with three decimals: 0.25 gives "(0.250)".
    EXPECT_EQ(version.makeResultLabel(0.25, 2), lead + "Less Simple Method  (0.250)");
    EXPECT_EQ(version.makeResultLabel(12.5, 2), lead + "Less Simple Method  (12.500)");
    EXPECT_EQ(version.makeResultLabel(0.25, 7), lead + "Unknown");
    EXPECT_EQ(version.getResultLabelCopy(), version.currentResultLabel());
    // Without a study the method is that of a new options table.
    EXPECT_EQ(version.makeResultLabel(0.5), lead + "Less Simple Method  (0.500)");
}

TEST(VersionInfo, UncertaintyLabelsAndTheirMerge)
{
    VersionInfo version;
    EXPECT_EQ(version.setUncertaintyLabel(0), "No Uncertainty about Probability Function");
    EXPECT_EQ(version.setUncertaintyLabel(3),
              "User defined triangular distribution of errors about Probability Function");
    // A code past the last known one gives an empty label, where an unknown method above gives
    // "Unknown".
    EXPECT_EQ(version.setUncertaintyLabel(4), "");

    version.makeResultLabel(0.0, 1);
    version.setUncertaintyLabel(1);
    // For method 1 the uncertainty text follows the method name after a tab. For method 2, below,
    // it takes the place of the method name and its number.
    EXPECT_EQ(version.mergeUncertaintyLabel(),
              "Version 1.4.3, January 1, 2021;  Simple Method\t"
              "User defined normal distribution of errors about Probability Function");

    version.makeResultLabel(0.1, 2);
    version.setUncertaintyLabel(2);
    EXPECT_EQ(version.mergeUncertaintyLabel(),
              "Version 1.4.3, January 1, 2021;  "
              "User defined log-normal distribution of errors about Probability Function");

    // Without a study nothing is found: every label is empty.
    EXPECT_EQ(version.getResultLabelForReach("Without", "2020", "Main", "R1"), "");
    // The failed lookup also clears both labels left by the merge above, so no text of an earlier
    // computation remains.
    EXPECT_EQ(version.getUncertaintyLabel(), "");
    EXPECT_EQ(version.getResultLabel(), "");
}

} // namespace
