// A damage reach stored with another ending station that takes it into the next reach, on the
// README's first study computed by the programs: the store marks what was computed at both reaches
// before it writes the reach, so that a store refused or killed at any write never leaves the
// study holding the new station under a result of the other reach shown current, and a store told
// refused leaves the reach table as it was.

#include "DamageReachList.h"
#include "Study.h"
#include "function_tables.h"
#include "import_study_fixture.h"
#include "killed_at_write.h"
#include "mill_creek_study.h"
#include "refused_writes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using importtest::ImportStudy;
using millcreek::everyResultOf;
using millcreek::kStudy;
using millcreek::resultsOutOfDate;

class ReachStoreMarks : public millcreek::ComputedStudyTest {};

// Lower (stations 0 to 4000) stored with its end at 4500, inside Upper (4000 to 8000), as the reach
// editor stores it: the store's code.
int storeLowerIntoUpper(Study& study)
{
    DamageReach reach;
    int rc = study.mp_damageReachList->readByName("Lower", reach);
    if (rc == 0) rc = reach.setStation(DamageReach::kEnding, 4500.0);
    if (rc == 0) rc = study.mp_damageReachList->replace(reach);
    return rc;
}

bool lowerMoved(Study& study)
{
    DamageReach reach;
    return study.mp_damageReachList->readByName("Lower", reach) == 0 &&
           reach.getStation(DamageReach::kEnding) == 4500.0;
}

// What was computed at both reaches: the store marks all of it.
std::set<std::string> bothReaches() { return millcreek::both(everyResultOf("Lower"), everyResultOf("Upper")); }

TEST_F(ReachStoreMarks, AReachStoreRefusedAtAnyWriteLeavesNoResultOfTheOtherReachCurrent)
{
    std::optional<ImportStudy> copy;
    std::vector<testsupport::WholeRecord> before;
    const int writes = testsupport::forEachRefusedWrite(
        [&] {
            copy.reset();
            copy.emplace(s_computed, kStudy);
            ASSERT_EQ(copy->openResult(), 0);
            ASSERT_TRUE(resultsOutOfDate(copy->study()).empty());
            before = testsupport::readWholeRecords(*copy->study().mp_damageReachList);
        },
        [&] { return storeLowerIntoUpper(copy->study()); },
        [&](int n, int code) {
            SCOPED_TRACE(n == 0 ? std::string("no write refused") : "refused at write " + std::to_string(n));
            const bool moved = lowerMoved(copy->study());
            EXPECT_EQ(moved, code == 0);
            if (moved) {
                EXPECT_EQ(resultsOutOfDate(copy->study()), bothReaches());
            } else {
                EXPECT_EQ(testsupport::readWholeRecords(*copy->study().mp_damageReachList), before);
            }
        });
    EXPECT_GT(writes, 0);
}

// The same store ended by a kill at each of its writes: whenever Lower holds the new end, what was
// computed at both reaches is out of date (before it, at most that is).
TEST_F(ReachStoreMarks, AReachStoreKilledAtAnyWriteLeavesNoResultOfTheOtherReachCurrent)
{
    testsupport::TempFolder folder{"zebkilledreach"};
    const fs::path root = folder.path() / "study";
    int movedAt = 0;
    const int writes = testsupport::forEachKillPoint(
        [&] { millcreek::copyStudy(s_computed, root); },
        [&] {
            Study* study = millcreek::openInChildToKill(root);
            return study && storeLowerIntoUpper(*study) == 0;
        },
        [&](int n) {
            SCOPED_TRACE("killed at write " + std::to_string(n));
            ImportStudy left(root, kStudy);
            ASSERT_EQ(left.openResult(), 0);
            const std::set<std::string> stale = resultsOutOfDate(left.study());
            if (lowerMoved(left.study())) {
                ++movedAt;
                EXPECT_EQ(stale, bothReaches());
            } else {
                const std::set<std::string> marked = bothReaches();
                EXPECT_TRUE(std::includes(marked.begin(), marked.end(), stale.begin(), stale.end()));
            }
        });
    EXPECT_GT(writes, 0);
    EXPECT_GT(movedAt, 0);
}

}  // namespace
