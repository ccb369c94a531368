// The stage-damage engine on a plan and year whose stage-damage function another plan shares (an
// import named it for both): the run marks it with the plan's and year's own functions, and once
// it has stored a function of its own for the key the shared one gets back the flags it had, so
// that the other plan computes as before. A function that a key of the plan and year still names
// (a cancelled run) stays marked; one whose flags cannot be written back stays marked, and the run
// says so.

#include "StageDamageEngineInternal.h"
#include "refused_writes.h"
#include "stage_damage_study.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace sdtest;

constexpr const char* kOtherPlan = "Levee";
constexpr const char* kShared = "Shared";

// The study of the hand computations (one reach R1 on stream Main, one category, one structure),
// with a second plan, and one stored function named by the key of each plan.
class SharedFunctionStudy {
public:
    explicit SharedFunctionStudy(int traceLevel = 0)
    {
        const int streamId = s.addStream("Main");
        s.addReach("R1", streamId, 0.0, 50.0, 100.0);
        const int categoryId = s.addCategory("Residential");
        DamageFunction occupancy;
        occupancy.setContentRatio(50.0);
        EXPECT_EQ(occupancy.setComponentTable(0, depthDamage({{-1, 0}, {0, 10}, {2, 50}, {4, 80}, {10, 100}})), 0);
        const int occupancyId = s.addOccupancy(occupancy, "Res1", categoryId);
        s.addFlatProfiles("Main profiles", "Main", {100.0, 101.5, 103.0, 104.5, 106.0, 107.5, 109.0, 110.5}, 0.0,
                          100.0);
        s.setOptions(traceLevel, 0, 20, 0);
        Structure structure = s.floorAt100("House 1", streamId, categoryId, occupancyId);
        s.addStructure(structure);

        Plan plan;
        EXPECT_EQ(plan.setName(kOtherPlan), 0);
        EXPECT_EQ(s.study->mp_planList->append(plan), 0);
        AggregateDamageFunction shared;
        EXPECT_EQ(shared.setName(kShared), 0);
        UncertainPairedData total;
        const double x[] = {100.0, 105.0}, y[] = {0.0, 50.0}, none[] = {0.0, 0.0};
        total.setTable(2, 0, x, y, none, none, none, none);
        EXPECT_EQ(shared.setComponentTable(AggregateDamageFunction::kTotal, total), 0);
        AggDamgFuncAssignManager& functions = *s.study->mp_theAggDamageAssignedManager;
        EXPECT_EQ(functions.storeAndAssignByNames(shared, StageDamageStudy::kPlan, StageDamageStudy::kYear, "Main",
                                                  "R1", "Residential"),
                  0);
        EXPECT_EQ(functions.assignByNames(kShared, kOtherPlan, StageDamageStudy::kYear, "Main", "R1", "Residential"),
                  0);
        sharedId = shared.getId();
    }

    // The stored function of a plan's key: its id, name and flags.
    AggregateDamageFunction assignedTo(const char* plan)
    {
        AggregateDamageFunction function;
        EXPECT_EQ(s.study->mp_theAggDamageAssignedManager->readAssignedByNames(function, plan, StageDamageStudy::kYear,
                                                                               "Main", "R1", "Residential"),
                  0);
        return function;
    }
    // The shared function's validity and out-of-date flag as stored.
    std::pair<int, int> sharedFlags()
    {
        AggregateDamageFunction function;
        EXPECT_EQ(s.study->mp_theAggDamageAssignedManager->getFunctionData()->readFunctionById(sharedId, function), 0);
        return {function.getValidity(), function.getOutOfDate()};
    }
    // Whether every function of the plan and year is there and computed.
    bool complete(const char* plan)
    {
        return s.study->mp_theAggDamageAssignedManager->checkName(plan, StageDamageStudy::kYear) == 1;
    }
    int run()
    {
        auto engine = std::make_unique<StageDamageEngine>();
        return engine->run(StageDamageStudy::kPlan, StageDamageStudy::kYear);
    }
    std::vector<std::string> statusLines() { return s.host().texts(RecordingHost::Kind::ProgressLine); }

    StageDamageStudy s;
    int sharedId = -1;
};

bool holdsLineWith(const std::vector<std::string>& lines, const std::string& text)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

const std::pair<int, int> kComputed{1, 0};
const std::pair<int, int> kMarked{0, 1};

TEST(SharedStageDamageFunction, TheOtherPlansFunctionGetsBackItsFlagsOnceThePlanHasItsOwn)
{
    SharedFunctionStudy study;
    ASSERT_TRUE(study.complete(kOtherPlan));
    ASSERT_EQ(study.sharedFlags(), kComputed);

    EXPECT_EQ(study.run(), 0);
    const AggregateDamageFunction own = study.assignedTo(StageDamageStudy::kPlan);
    EXPECT_NE(own.getId(), study.sharedId);
    EXPECT_EQ(study.assignedTo(kOtherPlan).getId(), study.sharedId);
    EXPECT_EQ(study.sharedFlags(), kComputed);
    EXPECT_EQ(study.assignedTo(kOtherPlan).getNumRefs(), 1);
    EXPECT_TRUE(study.complete(kOtherPlan));
    EXPECT_TRUE(study.complete(StageDamageStudy::kPlan));

    // A second run stores over the plan's own function; the other plan's stays as it is.
    EXPECT_EQ(study.run(), 0);
    EXPECT_EQ(study.assignedTo(StageDamageStudy::kPlan).getId(), own.getId());
    EXPECT_EQ(study.sharedFlags(), kComputed);
    EXPECT_TRUE(study.complete(kOtherPlan));
}

TEST(SharedStageDamageFunction, AFunctionTheKeyStillNamesStaysMarkedUntilTheRunStoresOverIt)
{
    SharedFunctionStudy study;
    // Cancelled, the run stores nothing: the key still names the shared function, marked with the
    // plan's and year's functions, and the other plan sees it out of date.
    study.s.host().setCancel(true);
    EXPECT_EQ(study.run(), 0);
    EXPECT_EQ(study.assignedTo(StageDamageStudy::kPlan).getId(), study.sharedId);
    EXPECT_EQ(study.sharedFlags(), kMarked);
    EXPECT_FALSE(study.complete(kOtherPlan));

    // The next run stores the plan's own function; the flags the shared one had before it are the
    // cancelled run's marks, and they stay.
    study.s.host().setCancel(false);
    EXPECT_EQ(study.run(), 0);
    EXPECT_NE(study.assignedTo(StageDamageStudy::kPlan).getId(), study.sharedId);
    EXPECT_EQ(study.sharedFlags(), kMarked);
    EXPECT_FALSE(study.complete(kOtherPlan));
}

TEST(SharedStageDamageFunction, FlagsThatCannotBeWrittenBackLeaveTheFunctionMarkedAndAreTold)
{
    // The writes a run makes on this study; its last one gives the shared function its flags back.
    int writes = 0;
    {
        SharedFunctionStudy counted(1);
        writes = testsupport::writesMadeBy([&] { EXPECT_EQ(counted.run(), 0); });
        ASSERT_EQ(counted.sharedFlags(), kComputed);
    }
    SharedFunctionStudy study(1);
    {
        const testsupport::RefusedEngineWrite refused(writes);
        EXPECT_EQ(study.run(), 0);
        EXPECT_TRUE(refused.reached());
    }
    // Stored, the plan's own function; the shared one still marked, which is safe: the other plan
    // computes its stage damage again before it uses it.
    EXPECT_NE(study.assignedTo(StageDamageStudy::kPlan).getId(), study.sharedId);
    EXPECT_TRUE(study.complete(StageDamageStudy::kPlan));
    EXPECT_EQ(study.sharedFlags(), kMarked);
    EXPECT_FALSE(study.complete(kOtherPlan));
    const std::string told = "Warning, the stage-damage function Shared, which plan Without and year 2020 no longer "
                             "use, could not be given back the validity it had before this run (File error): it "
                             "stays marked out of date where other plans and years use it.";
    EXPECT_TRUE(holdsLineWith(study.statusLines(), told));
    EXPECT_NE(readAll(study.s.folder() / "ZEB_SDmg.txt").find(told), std::string::npos);
}

}  // namespace
