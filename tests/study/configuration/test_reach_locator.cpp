// The reach locator: adding with its duplicate rule and growth, searches by names and id, and
// loading from the study's reaches.

#include "ReachLocator.h"
#include "assignment_fixture.h"

#include <gtest/gtest.h>

namespace {

// Checks the locator's table of stream and reach names, first filled by hand and then from a
// study. An add returns 1 when it makes an entry and 2 when it does not, while findById and
// contains return a position counted from 1. Names match whatever their case, and the id argument
// of add is also an output.
TEST(ReachLocatorTest, AddingFindsDuplicatesIgnoringCaseAndGrows)
{
    ReachLocator locator;
    int id = 7;
    EXPECT_EQ(locator.add("Creek", "Upper", 1, id, 0, 0.0, 10.0), 1);
    int other = 99;
    EXPECT_EQ(locator.add("CREEK", "upper", 1, other, 0, 0.0, 10.0), 2);
    // The duplicate hands back the id already stored, 7 in place of 99. An add refused for an
    // empty stream name gives -1 instead, so the id tells the two apart.
    EXPECT_EQ(other, 7);
    int none = 5;
    EXPECT_EQ(locator.add("", "x", 1, none, 0, 0.0, 1.0), 2);
    EXPECT_EQ(none, -1);
    EXPECT_EQ(locator.getCapacity(), 50);
    // Fifty more entries make 51, one past the capacity of 50, which then grows to 100.
    for (int i = 1; i < 51; ++i) {
        int rid = 100 + i;
        ASSERT_EQ(locator.add("Creek", "R" + std::to_string(i), 1, rid, 1, i * 10.0, i * 10.0 + 5.0), 1);
    }
    EXPECT_EQ(locator.getCount(), 51);
    EXPECT_EQ(locator.getCapacity(), 100);
    std::string stream, reach;
    EXPECT_EQ(locator.findById(7, stream, reach), 1);
    // Names come back padded with blanks to 32 characters, here 5 + 27.
    EXPECT_EQ(reach, "Upper" + std::string(27, ' '));
    EXPECT_EQ(locator.findById(150, stream, reach), 51);
    EXPECT_EQ(reach.substr(0, 3), "R50");
    EXPECT_EQ(locator.findById(4242, stream, reach), 0);
    // An unknown id empties both strings, which still held the previous answer.
    EXPECT_TRUE(stream.empty() && reach.empty());
    EXPECT_EQ(locator.contains("creek", "r49"), 50);
}

TEST(ReachLocatorTest, AReachNameAloneFindsTheFirstStreamThatHasIt)
{
    ReachLocator locator;
    int ids[] = {1, 2};
    locator.add("A", "Both", 1, ids[0], 2, 0.0, 10.0);
    locator.add("B", "Both", 2, ids[1], 2, 0.0, 10.0);
    int found = 0;
    EXPECT_EQ(locator.findReachByName("both", found), 1);
    EXPECT_EQ(locator.findReachByName("nothing", found), -1);
}

class ReachLocatorLoadTest : public assigntest::StudyFixture {};

TEST_F(ReachLocatorLoadTest, LoadsEveryReachOnceWithItsStreamName)
{
    const int a = addStream("Alpha");
    const int b = addStream("Beta");
    const int r1 = addReach("Upper", a, 0.0, 5.0, 10.0, 0);
    const int r2 = addReach("Upper", b, 0.0, 5.0, 10.0, 2);
    // Leaves the list showing Alpha's reach alone. The load must still find both, and the second
    // load must replace the entries, giving 2 and not 4.
    ASSERT_EQ(reaches->setStreamFilter(a), 0);
    ReachLocator locator;
    EXPECT_EQ(locator.load(), 2);
    EXPECT_EQ(locator.getCount(), 2);
    EXPECT_EQ(locator.load(), 2);
    EXPECT_EQ(locator.getCount(), 2);
    int id = -1;
    EXPECT_GT(locator.find("beta", "UPPER", id), 0);
    EXPECT_EQ(id, r2);
    // The reaches structures count in, in the STREAM REACH order; the list left in that order.
    std::string stream, reach;
    EXPECT_EQ(locator.findById(r1, stream, reach), 1);
    EXPECT_EQ(trimmedTrailingBlanks(stream), "Alpha");
    EXPECT_EQ(locator.findById(r2, stream, reach), 2);
    EXPECT_EQ(reaches->getStreamFilter(), 0);
}

}  // namespace
