// The progress lines of the structure loop and the interval between them.

#include "StructureProgress.h"

#include <gtest/gtest.h>

namespace {

TEST(StructureProgress, LineWidthFollowsTheDigitsOfTheTotal)
{
    StructureProgress progress;
    const struct {
        int total;
        const char* format;
    } cases[] = {{9, "\nStructure %1d of %1d. %s%c Complete."},
                 {250, "\nStructure %3d of %3d. %s%c Complete."},
                 {50000, "\nStructure %5d of %5d. %s%c Complete."},
                 {100000, "\nStructure %6d of %6d. %s%c Complete."}};
    for (const auto& c : cases) {
        progress.setTotal(c.total);
        EXPECT_EQ(progress.getFormat(), c.format) << c.total;
    }
}

TEST(StructureProgress, TheEstimateFollowsFromTheTenthStructure)
{
    StructureProgress progress;
    progress.setTotal(250);
    progress.setCurrent(8);
    EXPECT_EQ(progress.buildLine(10.0), "\nStructure   9 of 250.   3.6% Complete.");
    progress.setCurrent(11);
    // (250 - 12) / 12 x 10 s = 198 s remaining.
    EXPECT_EQ(progress.buildLine(10.0),
              "\nStructure  12 of 250.   4.8% Complete.   Estimated time remaining 00h  03m  18s.");
}

TEST(StructureProgress, TheIntervalAdaptsToTheRateOfTheLoop)
{
    StructureProgress progress;
    progress.setTotal(100000);
    progress.setInterval(20);
    progress.start();
    EXPECT_EQ(progress.getInterval(), 20);
    // 100 structures a second give about 500 in five seconds; the scale of ten even steps over
    // 0 to 500 has the step 100, and the interval is ten steps.
    progress.setCurrent(999);
    progress.adaptInterval(10.0);
    EXPECT_EQ(progress.getInterval(), 1000);
    // A slow loop (rate below one a second) reports every second structure: ten steps of 0.2.
    StructureProgress slow;
    slow.setTotal(100);
    slow.start();
    slow.setCurrent(9);
    slow.adaptInterval(100.0);
    EXPECT_EQ(slow.getInterval(), 2);
}

}  // namespace
