// The stage-damage engine on a plan and year whose stage-damage function another plan shares (an
// import named it for both): the run marks it with the plan's and year's own functions, and once
// it has stored a function of its own for the key the shared one gets back the flags it had, so
// that the other plan computes as before. A function that a key of the plan and year still names
// (a cancelled or stopped run) stays marked, with the results of the other plan that uses it; one
// whose flags cannot be written back stays marked, and the run says so. However the run ends, no
// result reads current over a function it left marked; a kill is mended by the next run of a plan
// and year that uses the function.

#include "EADResult.h"
#include "EquivalentResults.h"
#include "StageDamageEngineInternal.h"
#include "killed_at_write.h"
#include "refused_writes.h"
#include "stage_damage_study.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
    // `edit` changes the structure before it is stored.
    explicit SharedFunctionStudy(int traceLevel = 0, const std::function<void(Structure&)>& edit = {})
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
        if (edit) edit(structure);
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

    // The expected annual damage of both plans at the reach, then their equivalent annual damage,
    // valid and current (their figures play no part).
    void storeResults()
    {
        Study& study = *s.study;
        for (const char* plan : {StageDamageStudy::kPlan, kOtherPlan}) {
            EADResult result;
            result.setValidity(1);
            result.setOutOfDate(0);
            ASSERT_EQ(study.mp_theEadResultsAssignedManager->saveByNames(result, 1, 0, plan, StageDamageStudy::kYear,
                                                                         "Main", "R1", ""),
                      0);
        }
        EquivalentResultsStorage& equivalents = *study.mp_equivalentResults;
        for (const char* plan : {StageDamageStudy::kPlan, kOtherPlan}) {
            EquivalentResults& work = equivalents.workResult();
            work.clear();
            work.setLookupIds(study.mp_planList->findIdByName(plan), -1, -1, reachId(), -1);
            const double quantiles[] = {1, 2, 3, 4, 5};
            ASSERT_EQ(work.setQuantiles(5, quantiles), 5);
            work.stampDate();
            ASSERT_EQ(equivalents.appendResults(work), 0);
        }
        for (const char* plan : {StageDamageStudy::kPlan, kOtherPlan})
            ASSERT_TRUE(resultCurrent(plan) && equivalentCurrent(plan)) << plan;
    }
    int reachId() { return s.study->mp_damageReachList->findIdByName("R1"); }
    // Whether the plan's expected annual damage at the reach reads current.
    bool resultCurrent(const char* plan)
    {
        EADResult result;
        return s.study->mp_theEadResultsAssignedManager->getResultByNames(result, plan, StageDamageStudy::kYear,
                                                                          "Main", "R1", "") == 0 &&
               result.validate() == 0;
    }
    // Whether the plan's equivalent annual damage at the reach reads current.
    bool equivalentCurrent(const char* plan)
    {
        const int planId = s.study->mp_planList->findIdByName(plan);
        return !s.study->mp_equivalentResults->isInvalid(planId, reachId()) &&
               !s.study->mp_equivalentResults->isOutOfDate(planId, reachId());
    }
    // The results that read current while the function of their plan at the reach is marked out of
    // date: what the reports would show current and eadrun refuse.
    std::vector<std::string> currentOverMarkedFunctions()
    {
        std::vector<std::string> found;
        for (const char* plan : {StageDamageStudy::kPlan, kOtherPlan}) {
            if (assignedTo(plan).getValidity() != 0) continue;
            if (resultCurrent(plan)) found.push_back(std::string("the expected annual damage of ") + plan);
            if (equivalentCurrent(plan)) found.push_back(std::string("the equivalent annual damage of ") + plan);
        }
        return found;
    }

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

// However a run ends after its first mark without storing the function a key of the plan and year
// shares with the other plan, the function stays marked, and the other plan's results are marked
// with it; a run that stores its functions leaves them as they were.
TEST(SharedStageDamageFunction, ARunThatLeavesTheSharedFunctionMarkedMarksTheOtherPlansResults)
{
    const struct {
        const char* what;
        std::function<void(SharedFunctionStudy&)> setUp;
        std::function<void(Structure&)> structure;
        int code;
    } cases[] = {
        {"a cancel", [](SharedFunctionStudy& study) { study.s.host().setCancel(true); }, {}, 0},
        {"a reach without a stage source",
         [](SharedFunctionStudy& study) { study.s.addReach("Dry", study.s.addStream("Creek"), 0.0, 5.0, 10.0); }, {},
         StageDamageEngine::kNoStageRange},
        {"every structure rejected for bad data", {}, [](Structure& structure) { structure.setCategoryIdRaw(0); },
         StageDamageEngine::kNoneAcceptedForBadData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SharedFunctionStudy study(0, c.structure);
        study.storeResults();
        if (c.setUp) c.setUp(study);
        EXPECT_EQ(study.run(), c.code);
        EXPECT_EQ(study.assignedTo(StageDamageStudy::kPlan).getId(), study.sharedId);
        EXPECT_EQ(study.sharedFlags(), kMarked);
        EXPECT_FALSE(study.resultCurrent(kOtherPlan));
        EXPECT_EQ(study.currentOverMarkedFunctions(), std::vector<std::string>{});
    }

    SharedFunctionStudy stored;
    stored.storeResults();
    EXPECT_EQ(stored.run(), 0);
    EXPECT_EQ(stored.sharedFlags(), kComputed);
    // The other plan's expected annual damage as it was (its equivalent annual damage is measured
    // against the plan's results, which the run computes again).
    EXPECT_TRUE(stored.resultCurrent(kOtherPlan));
}

// A function marked before the run (as a run killed after its mark leaves it, the other plan's
// results current) has the results of every key that uses it marked by the next run's mark; it
// stays marked once the plan has a function of its own.
TEST(SharedStageDamageFunction, AFunctionMarkedBeforeTheRunHasTheOtherPlansResultsMarked)
{
    SharedFunctionStudy study;
    study.storeResults();
    Study& open = *study.s.study;
    ASSERT_EQ(open.mp_theAggDamageAssignedManager->setValidityAt(
                  0, open.mp_planList->findIdByName(StageDamageStudy::kPlan), study.s.yearId,
                  open.mp_streamList->findIdByName("Main"), study.reachId(),
                  open.mp_damageCategoryList->findIdByName("Residential"),
                  AggDamgFuncAssignManager::ResultsMarked::ThisKeyOnly),
              0);
    ASSERT_TRUE(study.resultCurrent(kOtherPlan));

    EXPECT_EQ(study.run(), 0);
    EXPECT_NE(study.assignedTo(StageDamageStudy::kPlan).getId(), study.sharedId);
    EXPECT_EQ(study.sharedFlags(), kMarked);
    EXPECT_EQ(study.currentOverMarkedFunctions(), std::vector<std::string>{});
}

// The study with both plans' results, closed and kept aside: each run of a walk over the writes
// of a run gets it back as it was.
class KeptSharedStudy {
public:
    KeptSharedStudy()
    {
        study.storeResults();
        EXPECT_EQ(study.s.study->close(), 0);
        study.s.study.reset();
        fs::copy(folder, m_kept.path() / "Creek", fs::copy_options::recursive);
        fs::copy_file(sty, m_kept.path() / "Creek.sty");
    }
    ~KeptSharedStudy() { close(); }
    void putBack()
    {
        close();
        fs::remove_all(folder);
        fs::remove(sty);
        fs::copy(m_kept.path() / "Creek", folder, fs::copy_options::recursive);
        fs::copy_file(m_kept.path() / "Creek.sty", sty);
    }
    int open()
    {
        study.s.study = std::make_unique<Study>();
        setStudy(study.s.study.get());
        return study.s.study->openAt(folder.string(), sty.string());
    }
    void close()
    {
        if (!study.s.study) return;
        EXPECT_EQ(study.s.study->close(), 0);
        study.s.study.reset();
        setStudy(nullptr);
    }

    SharedFunctionStudy study;
    const fs::path folder = study.s.folder();
    const fs::path sty = folder.parent_path() / "Creek.sty";

private:
    testsupport::TempFolder m_kept{"zebsdkept"};
};

// Each write of a run refused in turn (one of the marks, of the store or of the put-back): no
// result reads current over a function the run leaves marked.
TEST(SharedStageDamageFunction, AWriteRefusedAnywhereInTheRunLeavesNoResultCurrentOverAMarkedFunction)
{
    KeptSharedStudy kept;
    const int writes = testsupport::forEachRefusedWrite(
        [&] {
            kept.putBack();
            ASSERT_EQ(kept.open(), 0);
        },
        [&] { return kept.study.run(); },
        [&](int n, int code) {
            SCOPED_TRACE("write " + std::to_string(n) + " refused, run ended " + std::to_string(code));
            EXPECT_EQ(kept.study.currentOverMarkedFunctions(), std::vector<std::string>{});
            if (n == 0) {
                EXPECT_EQ(kept.study.sharedFlags(), kComputed);
            }
        });
    EXPECT_GT(writes, 0);
}

// The run killed at each of its writes, then run again on the plan whose key names the shared
// function (the run's own, or the other plan where the run gave its key a function of its own):
// after the next run no result reads current over a marked function.
TEST(SharedStageDamageFunction, ARunKilledAtAnyWriteIsMendedByTheNextRunOfAPlanThatUsesTheFunction)
{
    KeptSharedStudy kept;
    SharedFunctionStudy& study = kept.study;
    const int writes = testsupport::forEachKillPoint(
        [&] { kept.putBack(); }, [&] { return kept.open() == 0 && study.run() == 0; },
        [&](int n) {
            SCOPED_TRACE("killed at write " + std::to_string(n));
            ASSERT_EQ(kept.open(), 0);
            const bool ownKeyUsesIt = study.assignedTo(StageDamageStudy::kPlan).getId() == study.sharedId;
            // The other plan has no profiles: its run stops after its mark.
            auto engine = std::make_unique<StageDamageEngine>();
            EXPECT_EQ(engine->run(ownKeyUsesIt ? StageDamageStudy::kPlan : kOtherPlan, StageDamageStudy::kYear),
                      ownKeyUsesIt ? 0 : StageDamageEngine::kNoStageRange);
            engine.reset();
            EXPECT_EQ(study.currentOverMarkedFunctions(), std::vector<std::string>{});
        });
    EXPECT_GT(writes, 0);
}

}  // namespace
