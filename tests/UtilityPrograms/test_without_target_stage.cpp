// A plan other than "Without" measures its project performance, at a reach where it has no levee,
// against the target stage of the "Without" plan's result of the same year and reach. A Without
// result stored with another target stage marks the other plan's results there out of date (with
// its equivalent result), and eadrun of the other plan over a Without result that is out of date
// fails at such a reach. Any Without result stored anew marks the other plan's equivalent result
// of the reach, whose damage reduced is measured against it. The study is the small one of the
// analysis tests, with a levee for the other plan on its upper reach; only the year 2020 is
// computed, without uncertainty.

#include "analysis_study_fixture.h"
#include "in_process_runs.h"
#include "killed_at_write.h"
#include "refused_writes.h"

#include "ComputationDrivers.h"
#include "EADAnalysis.h"
#include "Levee.h"
#include "TaboutDriver.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace analysis_study;

const std::string kYear = "2020";
const std::string& kLeveed = kReaches[0];  // the other plan has a levee here
const std::string& kOpen = kReaches[1];    // and none here

// The target stage as its field holds it: 3 decimals.
long stageKey(double stage) { return std::lround(stage * 1000.0); }

// What the other plan's results at the two reaches are: current or marked.
struct Marks {
    bool leveedResult = false, openResult = false, leveedEquivalent = false, openEquivalent = false;
    bool operator==(const Marks&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Marks& m)
{
    return out << "marked: result at the levee " << m.leveedResult << ", result without levee " << m.openResult
               << ", equivalent at the levee " << m.leveedEquivalent << ", equivalent without levee "
               << m.openEquivalent;
}
const Marks kNoneMarked{};
// A Without run of every reach marks the other plan's equivalent results; one whose target stage
// moves at the reach without a levee marks the other plan's result there too.
const Marks kEquivalentsMarked{false, false, true, true};
const Marks kOpenReachAndEquivalentsMarked{false, true, true, true};
// A Without store at that reach alone, its stage moved.
const Marks kOpenReachMarked{false, true, false, true};

class WithoutTargetStageTest : public AnalysisStudyTest {
protected:
    void SetUp() override
    {
        AnalysisStudyTest::SetUp();
        buildStudy();
        storeLevee(kPlan, kLeveed);
        ASSERT_EQ(compute(kWithout, 0.01), 0);
        ASSERT_EQ(compute(kPlan, 0.01), 0);
        storeEquivalents();
        ASSERT_EQ(marks(), kNoneMarked);
    }

    // A levee of top 12 at the plan's year-2020 reach, exterior and interior stages alike.
    void storeLevee(const std::string& plan, const std::string& reach)
    {
        Levee levee;
        ASSERT_EQ(levee.setName("Wall " + plan.substr(0, 4) + " " + reach.substr(0, 5)), 0);
        levee.setTopOfLevee(12.0);
        ASSERT_EQ(levee.setInteriorExteriorRowCount(3), 0);
        const double stages[3] = {0.0, 12.0, 30.0};
        for (int i = 0; i < 3; ++i) ASSERT_EQ(levee.setInteriorExteriorRow(i, stages[i], stages[i]), 0);
        ASSERT_EQ(study->mp_theLeveeAssignedManager->storeAndAssignByNames(levee, plan, kYear, kStream, reach), 0);
    }

    // The plan's year 2020 computed, in this process, with the event probability.
    int compute(const std::string& plan, double event)
    {
        EADAnalysis analysis;
        analysis.setParameters(0, event, 5.0);
        testing::internal::CaptureStdout();
        const int rc = analysis.calculateExpectedDamage(plan, kYear);
        testing::internal::GetCapturedStdout();
        return rc;
    }

    int id(StudyList list, const std::string& name)
    {
        switch (list) {
        case StudyList::Plan: return study->mp_planList->findIdByName(name);
        case StudyList::Stream: return study->mp_streamList->findIdByName(name);
        case StudyList::Reach:
            return study->mp_damageReachList->findIdByNameInStream(study->mp_streamList->findIdByName(kStream), name);
        default: return study->mp_yearList->findIdByName(name);
        }
    }

    // Equivalent results of the other plan at both reaches, valid and current (as eqadrun leaves
    // them; their figures play no part here).
    void storeEquivalents()
    {
        EquivalentResultsStorage& equivalents = *study->mp_equivalentResults;
        for (const std::string& reach : kReaches) {
            EquivalentResults& work = equivalents.workResult();
            work.clear();
            work.setLookupIds(id(StudyList::Plan, kPlan), -1, -1, id(StudyList::Reach, reach), -1);
            const double quantiles[] = {1, 2, 3, 4, 5};
            ASSERT_EQ(work.setQuantiles(5, quantiles), 5);
            work.stampDate();
            ASSERT_EQ(equivalents.appendResults(work), 0);
        }
    }

    // The other plan's results computed again and its equivalent results made current again.
    void makeOtherPlanCurrent(double event)
    {
        ASSERT_EQ(compute(kPlan, event), 0);
        EquivalentResultsStorage& equivalents = *study->mp_equivalentResults;
        const int plan = id(StudyList::Plan, kPlan);
        for (const std::string& reach : kReaches) {
            ASSERT_EQ(equivalents.markPlanReach(1, plan, id(StudyList::Reach, reach)), 0);
            ASSERT_EQ(equivalents.setOutOfDate(0, plan, id(StudyList::Reach, reach)), 0);
        }
        ASSERT_EQ(marks(), kNoneMarked);
    }

    // The stored target stage of the plan's result at the reach; -1e9 when there is none.
    double targetStage(const std::string& plan, const std::string& reach)
    {
        EADResult result;
        if (study->mp_theEadResultsAssignedManager->getResultByNames(result, plan, kYear, kStream, reach, "") != 0)
            return -1e9;
        return result.getTargetStage();
    }

    bool resultMarked(const std::string& plan, const std::string& reach)
    {
        EADResult result;
        return study->mp_theEadResultsAssignedManager->getResultByNames(result, plan, kYear, kStream, reach, "") != 0 ||
               result.validate() != 0;
    }

    bool equivalentMarked(const std::string& reach)
    {
        const int plan = id(StudyList::Plan, kPlan), reachId = id(StudyList::Reach, reach);
        return study->mp_equivalentResults->isInvalid(plan, reachId) != 0 ||
               study->mp_equivalentResults->isOutOfDate(plan, reachId) != 0;
    }

    Marks marks()
    {
        return {resultMarked(kPlan, kLeveed), resultMarked(kPlan, kOpen), equivalentMarked(kLeveed),
                equivalentMarked(kOpen)};
    }

    // The study folder and its ".sty" file copied into (or back from) the folder.
    void copyStudy(const fs::path& from, const fs::path& to)
    {
        std::error_code ec;
        fs::remove_all(to / kStudyName, ec);
        fs::remove(to / (std::string(kStudyName) + ".sty"), ec);
        fs::create_directories(to);
        fs::copy(from / kStudyName, to / kStudyName, fs::copy_options::recursive);
        fs::copy_file(from / (std::string(kStudyName) + ".sty"), to / (std::string(kStudyName) + ".sty"));
    }
};

// Each change of the "Without" plan, from the other plan's results current: what it marks of the
// other plan's results. A Without run that gives the stage it gave before marks the other plan's
// equivalent results alone; one with another event, or over a levee added to it, moves the stage
// and marks the other plan's result of the reach where that plan has no levee too, not the one
// where it has.
TEST_F(WithoutTargetStageTest, AMovedWithoutTargetStageMarksTheOtherPlanWhereItHasNoLevee)
{
    struct Step {
        const char* change;
        std::function<void()> apply;
        bool moves;
        Marks marked;
    };
    const Step steps[] = {
        {"Without computed again as before", [&] { ASSERT_EQ(compute(kWithout, 0.01), 0); }, false,
         kEquivalentsMarked},
        {"Without computed with another event", [&] { ASSERT_EQ(compute(kWithout, 0.02), 0); }, true,
         kOpenReachAndEquivalentsMarked},
        {"a levee added to Without at the reach and Without computed again",
         [&] {
             storeLevee(kWithout, kOpen);
             ASSERT_EQ(compute(kWithout, 0.02), 0);
         },
         true, kOpenReachAndEquivalentsMarked},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        makeOtherPlanCurrent(0.01);
        const double before = targetStage(kWithout, kOpen);
        step.apply();
        EXPECT_EQ(stageKey(targetStage(kWithout, kOpen)) != stageKey(before), step.moves)
            << before << " -> " << targetStage(kWithout, kOpen);
        EXPECT_EQ(marks(), step.marked);
        // The Without plan's own results are current.
        EXPECT_FALSE(resultMarked(kWithout, kOpen));
        EXPECT_FALSE(resultMarked(kWithout, kLeveed));
    }

    // The other plan computed again takes the moved stage and is current.
    makeOtherPlanCurrent(0.01);
    EXPECT_EQ(stageKey(targetStage(kPlan, kOpen)), stageKey(targetStage(kWithout, kOpen)));
}

// The marks are what tabout shows: '+' in front of the reach of the marked result.
TEST_F(WithoutTargetStageTest, TaboutShowsTheMarkedResult)
{
    ASSERT_EQ(compute(kWithout, 0.02), 0);
    ASSERT_EQ(marks(), kOpenReachAndEquivalentsMarked);
    closeStudy();
    // The reports of damage reduced need equivalent results of the Without plan, which this study
    // lacks: the run fails for them, and writes the others.
    std::string printed;
    console_test::runDriver(runTabout, {"tabout", kStudyName, kPlan, kYear}, &printed);
    const std::string report = readFile(studyFolder / ("Zeb_Results_ProjectPerformance_" + kYear + ".txt"));
    // The rows of the reaches, the Without plan's first: only the other plan's row of the reach
    // without its levee is marked.
    std::vector<std::string> marked;
    for (const std::string& line : linesOf(report))
        for (const std::string& reach : kReaches)
            if (line.find("\t" + reach + "\t") != std::string::npos)
                marked.push_back(line.rfind('+', 0) == 0 ? "+" + reach : reach);
    EXPECT_EQ(marked, (std::vector<std::string>{kLeveed, kOpen, kLeveed, "+" + kOpen})) << report;
}

// eadrun of the other plan over a Without result an input marked out of date: the reach without a
// levee fails with 43 and the two lines that say why, a line names it as stopped by the Without
// result, and the last line names the Without run that makes the result; the reach with a levee
// computes with the levee's top as before.
TEST_F(WithoutTargetStageTest, AnotherPlanOverAnOutOfDateWithoutResultFailsWhereItHasNoLevee)
{
    RatingCurve rating = ratingCurve("Rating again");
    ASSERT_EQ(study->mp_theRatingCurveAssignedManager->storeAndAssignByNames(rating, kWithout, kYear, kStream, kOpen),
              0);
    ASSERT_TRUE(resultMarked(kWithout, kOpen));
    closeStudy();

    std::string printed;
    const int status = console_test::runDriver(runEadProgram, {"eadrun", kStudyName, kPlan, kYear, "0"}, &printed);
    EXPECT_EQ(status, kStatusNotFound) << printed;
    const std::vector<std::string> lines = linesOf(printed);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "The expected annual damage of plan Without, year 2020 is missing or out of date: run "
                            "eadrun \"Flood Study\" Without 2020 0 first.")
        << printed;
    const std::string notValid = "Error, there are not valid results for the Without plan Without, year 2020 ";
    const std::string needed = "\tThese results are needed to compute the target stage.";
    EXPECT_NE(printed.find(notValid), std::string::npos) << printed;
    EXPECT_NE(printed.find(needed), std::string::npos) << printed;
    // The reach is named as stopped by the Without result, not as failed with its frequency function.
    EXPECT_NE(printed.find("The computation stopped at reach " + kOpen + " for want of a valid and current result of "
                           "the Without plan Without, year 2020 there, which gives a reach without a levee its target "
                           "stage.\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("The computation failed for"), std::string::npos) << printed;
    const std::string log = readFile(studyFolder / "Zeb_WarningMsg.txt");
    EXPECT_NE(log.find(notValid + "\n"), std::string::npos);
    EXPECT_NE(log.find(needed + "\n"), std::string::npos);
    EXPECT_NE(log.find("Calculation failed for " + kPlan + ",   2020,   " + kOpen), std::string::npos);

    ASSERT_EQ(openStudy(), 0);
    EXPECT_TRUE(resultMarked(kPlan, kOpen));
    EXPECT_FALSE(resultMarked(kPlan, kLeveed));
    EXPECT_NEAR(targetStage(kPlan, kLeveed), 12.0, 1e-6);
}

// The store of a Without result whose target stage moves, killed at each of its writes in turn, and
// refused at each: the other plan's result is never left current over the moved stage (its marks
// come before the Without result's writes), and a store told refused leaves the old stage.
TEST_F(WithoutTargetStageTest, AWithoutStoreStoppedAtAnyWriteLeavesNoOtherPlanCurrentOverAMovedStage)
{
    const double before = targetStage(kWithout, kOpen);
    closeStudy();
    const fs::path saved = root / "saved";
    copyStudy(root, saved);
    auto storeMovedStage = [] {
        EADAnalysis analysis;
        analysis.setParameters(0, 0.02, 5.0);
        return analysis.calculateReachDamage(kWithout, kYear, kStream, kOpen);
    };
    // What a stopped store left: 1 when the stage moved, 0 when not. Marks written before the
    // store stopped may stay; the other plan's result at its levee is never marked.
    auto checkLeft = [&]() -> int {
        const double after = targetStage(kWithout, kOpen);
        EXPECT_GT(after, -1e9) << "the Without result cannot be read";
        const bool moved = stageKey(after) != stageKey(before);
        const Marks left = marks();
        if (moved) {
            EXPECT_EQ(left, kOpenReachMarked);
        }
        EXPECT_FALSE(left.leveedResult || left.leveedEquivalent) << left;
        return moved ? 1 : 0;
    };

    int movedWhenKilled = 0;
    const int killWrites = testsupport::forEachKillPoint(
        [&] { copyStudy(saved, root); },
        [&] {
            // The child's output is nobody's, and it ends with the store: its study is not closed.
            const int none = ::open("/dev/null", O_WRONLY);
            if (none >= 0) ::dup2(none, STDOUT_FILENO);
            auto* open = new Study;
            setStudy(open);
            if (open->openAt(studyFolder.string(), sty.string()) != 0) return false;
            return storeMovedStage() == 0;
        },
        [&](int n) {
            SCOPED_TRACE("killed at write " + std::to_string(n));
            ASSERT_EQ(openStudy(), 0);
            movedWhenKilled += checkLeft();
            closeStudy();
        });
    EXPECT_GT(killWrites, 0);
    // The last write of the store moves the stage; the kills before it may not.
    EXPECT_GT(movedWhenKilled, 0);

    int toldRefused = 0;
    const int refusedWrites = testsupport::forEachRefusedWrite(
        [&] {
            closeStudy();
            copyStudy(saved, root);
            ASSERT_EQ(openStudy(), 0);
        },
        [&] {
            testing::internal::CaptureStdout();
            const int rc = storeMovedStage();
            testing::internal::GetCapturedStdout();
            return rc;
        },
        [&](int n, int code) {
            SCOPED_TRACE(n == 0 ? std::string("no write refused") : "refused at write " + std::to_string(n));
            const int moved = checkLeft();
            if (code != 0) ++toldRefused;
            EXPECT_EQ(moved, code == 0 ? 1 : 0);
        });
    EXPECT_GT(refusedWrites, 0);
    EXPECT_GT(toldRefused, 0);
}

}  // namespace
