// The expected-annual-damage driver and the reach computation on a small study built through
// the model: stored and assigned results, agreement with an independent integration, the
// driver's checks and logs, and the files of the numerics that must not leak between reaches.

#include "../UtilityPrograms/analysis_study_fixture.h"

#include "EADAnalysis.h"
#include "Levee.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace analysis_study;

std::string yearText(int index) { return std::to_string(kYears[static_cast<std::size_t>(index)]); }

class EadAnalysisTest : public AnalysisStudyTest {
protected:
    // The run's code; warningLines, when given, takes the lines of warnings it logged.
    int runExpected(const std::string& plan, const std::string& year, int useUncertainty = 0,
                    int* warningLines = nullptr)
    {
        EADAnalysis analysis;
        analysis.setParameters(useUncertainty, 0.01, 5.0);
        testing::internal::CaptureStdout();
        const int rc = analysis.calculateExpectedDamage(plan, year);
        testing::internal::GetCapturedStdout();
        if (warningLines) *warningLines = analysis.getWarningLineCount();
        failedCheck = analysis.getFailedCheck();
        return rc;
    }
    // The line of the function that failed the last run's check.
    std::string failedCheck;
    int stored(EADResult& result, const std::string& plan, const std::string& year, int reach)
    {
        return study->mp_theEadResultsAssignedManager->getResultByNames(result, plan, year, kStream,
                                                                        kReaches[static_cast<std::size_t>(reach)], "");
    }
    std::string warningLog() const { return readFile(studyFolder / "Zeb_WarningMsg.txt"); }
};

TEST_F(EadAnalysisTest, WithoutPlanStoresEveryReachAndAgreesWithIndependentIntegration)
{
    buildStudy();
    ASSERT_EQ(runExpected(kWithout, "2020"), 0);
    const double reference[2] = {referenceEad(0), referenceEad(1)};
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(kReaches[static_cast<std::size_t>(r)]);
        EADResult result;
        ASSERT_EQ(stored(result, kWithout, "2020", r), 0);
        EXPECT_EQ(result.validate(), 0);
        EXPECT_EQ(result.getUseUncertainty(), 0);
        int count = 0;
        std::vector<int> ids;
        std::vector<double> values;
        result.getCategoryValues(count, ids, values);
        ASSERT_EQ(count, 2);
        double total = 0.0;
        for (int k = 0; k < 2; ++k) {
            const double expected = damageFactor(0, 0, r) * reference[k];
            EXPECT_NEAR(values[static_cast<std::size_t>(k)], expected, 0.005 * expected) << kCategories[k];
            total += expected;
        }
        EXPECT_NEAR(values[2], total, 0.005 * total);
        // The table of the functions without uncertainty: both categories and the total.
        EXPECT_EQ(result.getWithoutUncertaintyCount(), 3);
        EXPECT_GT(result.getMatrixRows(), 0);
        EXPECT_NEAR(result.withoutEad()[2], total, 0.005 * total);
        EXPECT_EQ(result.withoutIds().back(), -1);
        // The Without plan computes its own target stage.
        EXPECT_GT(result.getTargetStage(), 0.0);
    }
    const std::string log = warningLog();
    EXPECT_NE(log.find("Calculation successful for Without,   2020,   Upper %d%%"), std::string::npos);
    EXPECT_NE(log.find("Calculation successful for Without,   2020,   Lower"), std::string::npos);
    EXPECT_NE(log.find(std::string(120, '=')), std::string::npos);
    // Names reach the study's numerics files (beside the ".sty" file) as they stand.
    const std::string numericsLog = readFile(sty.parent_path() / "zeblog.txt");
    EXPECT_NE(numericsLog.find("\nBegin computing expected damage for plan Without,   year 2020,   stream Main "
                               "Creek,     reach Upper %d%% \n"),
              std::string::npos);
    EXPECT_NE(numericsLog.find(std::string(179, '=')), std::string::npos);
    EXPECT_NE(readFile(sty.parent_path() / "OrderStats.txt").find("reach Lower \n"), std::string::npos);
    // One status line per reach through the host.
    EXPECT_EQ(host.count(RecordingHost::Kind::ProgressLine), 2);
}

TEST_F(EadAnalysisTest, OtherPlanTakesTheTargetStageOfTheWithoutPlan)
{
    buildStudy();
    // Before the Without plan is computed, there is no target stage to take: every reach fails,
    // each with two lines of warnings (its banner and outcome lines are not counted).
    int warningLines = 0;
    const int early = runExpected(kPlan, "2020", 0, &warningLines);
    EXPECT_NE(early, 0);
    EXPECT_EQ(warningLines, 4);
    EXPECT_NE(warningLog().find("Error, there are not valid results for the Without plan Without, year 2020"),
              std::string::npos);
    EXPECT_NE(warningLog().find("Calculation failed for " + kPlan + ",   2020,   Lower"), std::string::npos);
    EADResult none;
    EXPECT_NE(stored(none, kPlan, "2020", 0), 0);

    ASSERT_EQ(runExpected(kWithout, "2020"), 0);
    ASSERT_EQ(runExpected(kPlan, "2020"), 0);
    for (int r = 0; r < 2; ++r) {
        EADResult without, plan;
        ASSERT_EQ(stored(without, kWithout, "2020", r), 0);
        ASSERT_EQ(stored(plan, kPlan, "2020", r), 0);
        EXPECT_NEAR(plan.getTargetStage(), without.getTargetStage(), 1e-3);
        const double expected = damageFactor(1, 0, r) * (referenceEad(0) + referenceEad(1));
        EXPECT_NEAR(plan.categoryValues()[2], expected, 0.005 * expected);
    }
}

TEST_F(EadAnalysisTest, IncompleteOrOversizedStudiesAreRefused)
{
    struct Case {
        const char* name;
        std::function<void(Study&)> change;
        std::string plan;
        int code;
        bool reachesTried;  // the refusal comes from each reach, not from the driver's checks
        std::string told = {};  // the line of the function that failed the driver's checks
    };
    const std::vector<Case> cases = {
        {"no damage reaches", [](Study&) {}, kWithout, kStatusFunctionSetIncomplete, false},
        {"plan not in the list", [](Study& s) { populate(s); }, "Nowhere", kStatusUnknownPlan, false},
        {"a frequency function missing",
         [](Study& s) {
             populate(s);
             EXPECT_EQ(s.mp_theFreqFuncAssignedManager->unassignByNames(kWithout, "2020", kStream, "Lower"), 0);
         },
         kWithout, kStatusProbabilityFunctionErrors, false,
         "No frequency function is assigned to the plan Without, year 2020, reach Lower."},
        {"a stage-damage function missing",
         [](Study& s) {
             populate(s);
             EXPECT_EQ(s.mp_theAggDamageAssignedManager->unassignByNames(kWithout, "2020", kStream, "Lower", "Residential"), 0);
         },
         kWithout, kStatusStageDamageErrors, false,
         "No stage-damage function is assigned to the plan Without, year 2020, reach Lower, category Residential."},
        {"a stage-discharge function missing",
         [](Study& s) {
             populate(s);
             EXPECT_EQ(s.mp_theRatingCurveAssignedManager->unassignByNames(kWithout, "2020", kStream, "Lower"), 0);
         },
         kWithout, kStatusRatingCurveErrors, false,
         "No stage-discharge function is assigned to the plan Without, year 2020, reach Lower."},
        {"no damage categories and no levee", [](Study& s) { populate(s, 0); }, kWithout,
         kStatusFunctionSetIncomplete, true},
        {"more damage categories than a result holds", [](Study& s) { populate(s, 21); }, kWithout,
         kStatusInputIncomplete, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeEmptyStudy();
        ASSERT_EQ(openStudy(), 0);
        c.change(*study);
        const std::string before = warningLog();
        host.clear();
        int warningLines = 0;
        EXPECT_EQ(runExpected(c.plan, "2020", 0, &warningLines), c.code);
        EXPECT_EQ(failedCheck, c.told);
        if (c.reachesTried) {
            EXPECT_NE(warningLog().find("Calculation failed for Without,   2020,   Upper %d%%"), std::string::npos);
            EXPECT_NE(warningLog().find("Calculation failed for Without,   2020,   Lower"), std::string::npos);
        } else if (!c.told.empty()) {
            // The line is the run's own: a status line, and whole in the warning-message log.
            const std::string line = "\n" + c.told + "\n";
            EXPECT_EQ(host.texts(RecordingHost::Kind::ProgressLine), std::vector<std::string>{line});
            EXPECT_EQ(warningLog(), before + line + "\n");
            EXPECT_EQ(warningLines, 1);
        } else if (c.code != kStatusUnknownPlan) {
            EXPECT_EQ(warningLog(), before);
        }
        EADResult none;
        EXPECT_NE(stored(none, kWithout, "2020", 0), 0);
    }
}

TEST_F(EadAnalysisTest, LeveeLowersTheDamageAndGivesOtherPlansATargetStageOfTheirOwn)
{
    struct Case {
        const char* name;
        int categories;
    };
    for (const Case& c : {Case{"with damage categories", 2}, Case{"without damage categories", 0}}) {
        SCOPED_TRACE(c.name);
        makeEmptyStudy();
        ASSERT_EQ(openStudy(), 0);
        populate(*study, c.categories);
        // A levee on the upper reach: top at stage 12, exterior and interior stages alike.
        for (const std::string& plan : {kWithout, kPlan}) {
            Levee levee;
            ASSERT_EQ(levee.setName("Wall " + std::to_string(plan.size())), 0);
            levee.setTopOfLevee(12.0);
            ASSERT_EQ(levee.setInteriorExteriorRowCount(3), 0);
            const double stages[3] = {0.0, 12.0, 30.0};
            for (int i = 0; i < 3; ++i) ASSERT_EQ(levee.setInteriorExteriorRow(i, stages[i], stages[i]), 0);
            ASSERT_EQ(study->mp_theLeveeAssignedManager->storeAndAssignByNames(levee, plan, "2020", kStream,
                                                                               kReaches[0]),
                      0);
        }
        // The other plan first: the leveed reach needs no result of the Without plan.
        const int early = runExpected(kPlan, "2020");
        EADResult leveed, unleveed;
        if (c.categories == 0) {
            // Without categories only a leveed reach can be computed: one category "Total". The
            // reach without a levee needs the Without plan's target stage first, then fails for
            // want of categories.
            EXPECT_NE(early, 0);
            EXPECT_EQ(runExpected(kWithout, "2020"), kStatusFunctionSetIncomplete);
            ASSERT_EQ(stored(leveed, kPlan, "2020", 0), 0);
            EXPECT_EQ(leveed.getWithoutUncertaintyCount(), 2);
            EXPECT_NEAR(leveed.categoryValues().back(), 0.0, 1e-9);
            EXPECT_NE(stored(unleveed, kPlan, "2020", 1), 0);
            continue;
        }
        EXPECT_NE(early, 0);
        ASSERT_EQ(stored(leveed, kPlan, "2020", 0), 0);
        // The target stage goes in as 0; the computation takes the top of the levee.
        EXPECT_NEAR(leveed.getTargetStage(), 12.0, 1e-6);
        EXPECT_NE(stored(unleveed, kPlan, "2020", 1), 0);
        // The levee keeps out the floods below its top, so the reach damages less than without it.
        ASSERT_EQ(runExpected(kWithout, "2020"), 0);
        ASSERT_EQ(stored(leveed, kWithout, "2020", 0), 0);
        const double open = damageFactor(0, 0, 0) * (referenceEad(0) + referenceEad(1));
        EXPECT_GT(leveed.categoryValues()[2], 0.0);
        EXPECT_LT(leveed.categoryValues()[2], 0.9 * open);
    }
}

// The expected annual damage of a category of the base damage behind a levee that fails only by
// overtopping, with wave runup (the stage raised by its wave height meets the top).
double referenceWithWaves(int category, double top, const std::vector<double>& waveStage,
                          const std::vector<double>& waveHeight)
{
    return testsupport::referenceAnnualDamageBehindLevee(kLogMean, kLogSd, kRecordLength, kRatingQ, kRatingS,
                                                         kDamageS[static_cast<std::size_t>(category)],
                                                         kDamageD[static_cast<std::size_t>(category)], top,
                                                         waveStage, waveHeight);
}

// A levee without an overtopping table takes the wave heights as runup, a case that once ended
// in a negative damage. Each category agrees with the hand computation of the stages raised by
// their wave heights, and the waves let the levee fail more often than without them.
TEST_F(EadAnalysisTest, LeveeWithWaveRunupAgreesWithStagesRaisedByTheirWaveHeights)
{
    buildStudy();
    const double top = 12.0;
    const std::vector<double> waveStage = {0.0, 30.0}, waveHeight = {1.0, 4.0};
    Levee levee;
    ASSERT_EQ(levee.setName("Wave wall"), 0);
    levee.setTopOfLevee(top);
    ASSERT_EQ(levee.setWaveHeightRowCount(2, Levee::kNoError), 0);
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(levee.setWaveHeightRowWithErrors(i, waveStage[static_cast<std::size_t>(i)],
                                                   waveHeight[static_cast<std::size_t>(i)], -901.0, -901.0),
                  0);
    ASSERT_EQ(study->mp_theLeveeAssignedManager->storeAndAssignByNames(levee, kWithout, "2020", kStream, kReaches[0]),
              0);
    ASSERT_EQ(runExpected(kWithout, "2020"), 0) << warningLog();
    EADResult result;
    ASSERT_EQ(stored(result, kWithout, "2020", 0), 0);
    double total = 0.0;
    for (int k = 0; k < 2; ++k) {
        const double expected = referenceWithWaves(k, top, waveStage, waveHeight);
        EXPECT_NEAR(result.categoryValues()[static_cast<std::size_t>(k)], expected, 0.005 * expected)
            << kCategories[static_cast<std::size_t>(k)];
        total += expected;
    }
    EXPECT_NEAR(result.categoryValues()[2], total, 0.005 * total);
    const std::vector<double> calm = {0.0, 0.0};
    EXPECT_GT(total, referenceWithWaves(0, top, waveStage, calm) + referenceWithWaves(1, top, waveStage, calm));
}

// A graphical discharge-frequency curve of the given points (exceedance probabilities falling).
FrequencyFunction graphicalCurve(const std::string& name, const std::vector<double>& p, const std::vector<double>& q)
{
    FrequencyFunction f;
    EXPECT_EQ(f.setName(name), 0);
    EXPECT_EQ(f.allocateGraph(FrequencyFunction::kDischarge, static_cast<int>(p.size())), 0);
    for (std::size_t i = 0; i < p.size(); ++i) EXPECT_EQ(f.setGraphRow(static_cast<int>(i), p[i], q[i]), 0);
    EXPECT_EQ(f.setEquivalentRecordLength(kRecordLength), 0);
    return f;
}

TEST_F(EadAnalysisTest, GraphicalCurveIntegratesOverItsOwnProbabilitiesAndTooLongOneIsRefused)
{
    buildStudy();
    const std::vector<double> p = {0.999, 0.99, 0.9, 0.5, 0.1, 0.02, 0.01, 0.002, 0.0001};
    const std::vector<double> q = {50, 150, 400, 1000, 2500, 4500, 5500, 9000, 20000};
    FrequencyFunction graphical = graphicalCurve("Gauged", p, q);
    ASSERT_EQ(study->mp_theFreqFuncAssignedManager->storeAndAssignByNames(graphical, kWithout, "2020", kStream,
                                                                          kReaches[0]),
              0);
    // 302 points: one more than the numerics take.
    std::vector<double> longP, longQ;
    for (int i = 0; i < 302; ++i) {
        longP.push_back(0.999 - 0.998 * i / 301.0);
        longQ.push_back(100.0 + 50.0 * i);
    }
    FrequencyFunction tooLong = graphicalCurve("Dense record", longP, longQ);
    ASSERT_EQ(study->mp_theFreqFuncAssignedManager->storeAndAssignByNames(tooLong, kWithout, "2020", kStream,
                                                                          kReaches[1]),
              0);

    EXPECT_EQ(runExpected(kWithout, "2020"), kStatusInputIncomplete);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice),
              std::vector<std::string>{"Your program has an improperly allocated graphical frequency function"});
    EADResult lower;
    EXPECT_NE(stored(lower, kWithout, "2020", 1), 0);

    // The curve is read linearly in log discharge against the normal deviate of its probability.
    const boost::math::normal_distribution<double> normal;
    auto deviate = [&](double x) { return boost::math::quantile(boost::math::complement(normal, x)); };
    std::vector<double> z, logQ;
    for (double x : p) z.push_back(deviate(x));
    for (double x : q) logQ.push_back(std::log10(x));
    double reference = 0.0;
    const int steps = 20000;
    const double z0 = deviate(0.999), z1 = deviate(0.0001);
    using testsupport::interpolateHeld;
    auto damage = [&](double zz) {
        const double stage = interpolateHeld(kRatingQ, kRatingS, std::pow(10.0, interpolateHeld(z, logQ, zz)));
        return interpolateHeld(kDamageS[0], kDamageD[0], stage) + interpolateHeld(kDamageS[1], kDamageD[1], stage);
    };
    double pPrev = 0.999, dPrev = damage(z0);
    for (int i = 1; i <= steps; ++i) {
        const double zz = z0 + (z1 - z0) * i / steps;
        const double pp = boost::math::cdf(boost::math::complement(normal, zz)), d = damage(zz);
        reference += (dPrev + d) / 2.0 * (pPrev - pp);
        pPrev = pp;
        dPrev = d;
    }
    reference += pPrev * dPrev;
    EADResult upper;
    ASSERT_EQ(stored(upper, kWithout, "2020", 0), 0);
    EXPECT_NEAR(upper.categoryValues()[2], reference, 0.005 * reference);
}

TEST_F(EadAnalysisTest, StageDamageFunctionWithMoreOrdinatesThanItsTableHoldsIsNotStored)
{
    buildStudy();
    // 2,201 ordinates in one category: the row count does not fit its three-character field, so
    // the function is refused whole and the one stored before stays, computed as before.
    std::vector<double> s, d, zeros(2201, 0.0);
    for (int i = 0; i < 2201; ++i) {
        s.push_back(8.0 + 0.01 * i);
        d.push_back(1.0 * i);
    }
    UncertainPairedData total;
    total.setTable(2201, 1, s.data(), d.data(), zeros.data(), zeros.data(), zeros.data(), zeros.data());
    AggregateDamageFunction big;
    ASSERT_EQ(big.setName("Dense"), 0);
    ASSERT_EQ(big.setComponentTable(4, total), 0);
    big.stampDate();
    big.setValidity(1);
    EXPECT_EQ(study->mp_theAggDamageAssignedManager->storeFunctionByNames(big, 1, 1, kWithout, "2020", kStream,
                                                                          kReaches[0], "Residential"),
              kStatusInvalidArgument);
    EXPECT_EQ(runExpected(kWithout, "2020"), 0);
    EADResult upper;
    ASSERT_EQ(stored(upper, kWithout, "2020", 0), 0);
    EXPECT_EQ(upper.validate(), 0);
}

TEST_F(EadAnalysisTest, NumericsFilesOfAnEarlierRunAreNotTakenForThisReach)
{
    buildStudy();
    std::ofstream(root / "warn.txt") << "STALE WARNING FROM ANOTHER RUN\n";
    std::ofstream(root / "Zeb_EadProbFlowStageDamage.txt") << "        99\n         1\n";
    ASSERT_EQ(runExpected(kWithout, "2020"), 0);
    EXPECT_EQ(warningLog().find("STALE WARNING"), std::string::npos);
    // What the numerics warned of for the last reach is in the study's warning log.
    for (const std::string& line : linesOf(readFile(root / "warn.txt")))
        EXPECT_NE(warningLog().find(line + "\n"), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(root / "Zeb_EadProbFlowStageDamage.txt"));
    EADResult result;
    ASSERT_EQ(stored(result, kWithout, "2020", 0), 0);
    EXPECT_EQ(result.getWithoutUncertaintyCount(), 3);
}

TEST_F(EadAnalysisTest, ReachThatFailsBeforeTheNumericsCopiesNoEarlierWarnings)
{
    // Without damage categories and without a levee every reach fails in its set-up, before the
    // numerics run: a warning file left from before is no warning of these reaches.
    makeEmptyStudy();
    ASSERT_EQ(openStudy(), 0);
    populate(*study, 0);
    std::ofstream(root / "warn.txt") << "STALE WARNING FROM ANOTHER RUN\n";
    EXPECT_EQ(runExpected(kWithout, "2020"), kStatusFunctionSetIncomplete);
    EXPECT_NE(warningLog().find("Calculation failed for Without,   2020,   Lower"), std::string::npos);
    EXPECT_EQ(warningLog().find("STALE WARNING"), std::string::npos);
    EXPECT_FALSE(fs::exists(root / "warn.txt"));
}

TEST_F(EadAnalysisTest, ReachListFilterIsRestoredAfterTheRun)
{
    buildStudy();
    DamageReachList& reaches = *study->mp_damageReachList;
    const int streamId = study->mp_streamList->findIdByName(kStream);
    ASSERT_EQ(reaches.setStreamFilter(streamId), 0);
    ASSERT_EQ(runExpected(kWithout, "2040"), 0);
    EXPECT_EQ(reaches.getStreamFilter(), streamId);
}

// ---- Equivalent annual damage ----------------------------------------------------------------

class EquivalentDamageTest : public EadAnalysisTest {
protected:
    void computeAllYears()
    {
        for (const std::string& plan : {kWithout, kPlan})
            for (int y = 0; y < 2; ++y) ASSERT_EQ(runExpected(plan, yearText(y)), 0) << plan << " " << y;
    }
    int runEquivalents(const std::string& plan)
    {
        EADAnalysis analysis;
        testing::internal::CaptureStdout();
        const int rc = analysis.calculateEquivalents(plan);
        printed = testing::internal::GetCapturedStdout();
        return rc;
    }
    std::string printed;
};

TEST_F(EquivalentDamageTest, EveryReachAndCategoryAgreesWithHandDiscounting)
{
    buildStudy();
    computeAllYears();
    for (int p = 0; p < 2; ++p) {
        const std::string& plan = p == 0 ? kWithout : kPlan;
        SCOPED_TRACE(plan);
        ASSERT_EQ(runEquivalents(plan), 0);
        EXPECT_NE(printed.find("     Plan: " + plan), std::string::npos);
        const int planId = study->mp_planList->findIdByName(plan);
        for (int r = 0; r < 2; ++r) {
            const std::string& reach = kReaches[static_cast<std::size_t>(r)];
            const int reachId = study->mp_damageReachList->findIdByName(reach);
            EquivalentResults equivalent;
            ASSERT_EQ(study->mp_equivalentResults->readResults(planId, reachId, equivalent), 0);
            EXPECT_EQ(study->mp_equivalentResults->isInvalid(planId, reachId), 0);
            ASSERT_EQ(equivalent.getCategoryCount(), 2);
            for (int k = 0; k < 2; ++k) {
                std::vector<double> ead;
                for (int y = 0; y < 2; ++y) {
                    EADResult result;
                    ASSERT_EQ(stored(result, plan, yearText(y), r), 0);
                    ead.push_back(result.categoryValues()[static_cast<std::size_t>(k)]);
                }
                const int categoryId = study->mp_damageCategoryList->findIdByName(kCategories[k]);
                const double expected = handEquivalent(kYears, ead, kProjectLife, kDiscountRate);
                EXPECT_NEAR(equivalent.getCategoryValue(categoryId), expected, 1e-6 * expected)
                    << reach << " " << kCategories[k];
                // The later year's damage is half again the base year's.
                EXPECT_GT(equivalent.getCategoryValue(categoryId), ead[0]);
                EXPECT_LT(equivalent.getCategoryValue(categoryId), ead[1]);
            }
            ASSERT_EQ(equivalent.getDistributionCount(), 5);
            if (p == 0) {
                for (double q : equivalent.distributionValues()) EXPECT_EQ(q, 0.0);
            }
        }
    }
}

TEST_F(EquivalentDamageTest, CategoryTakesTheValueStoredUnderItsIdAfterAnotherIsRemoved)
{
    buildStudy();
    for (int y = 0; y < 2; ++y) ASSERT_EQ(runExpected(kWithout, yearText(y)), 0);
    // The first category by name goes after the results were computed: the second must still
    // be discounted from its own stored values, not from those of the first.
    DamageCategoryList& categories = *study->mp_damageCategoryList;
    ASSERT_EQ(categories.seekNameAndRead(kCategories[0]), 0);
    ASSERT_EQ(categories.deleteCurrentRecord(), 0);
    ASSERT_EQ(runEquivalents(kWithout), 0);
    const int planId = study->mp_planList->findIdByName(kWithout);
    const int categoryId = categories.findIdByName(kCategories[1]);
    const int reachId = study->mp_damageReachList->findIdByName(kReaches[0]);
    EquivalentResults equivalent;
    ASSERT_EQ(study->mp_equivalentResults->readResults(planId, reachId, equivalent), 0);
    std::vector<double> ead;
    for (int y = 0; y < 2; ++y) {
        EADResult result;
        ASSERT_EQ(stored(result, kWithout, yearText(y), 0), 0);
        ead.push_back(result.categoryValues()[1]);
    }
    const double expected = handEquivalent(kYears, ead, kProjectLife, kDiscountRate);
    EXPECT_NEAR(equivalent.getCategoryValue(categoryId), expected, 1e-6 * expected);
}

TEST_F(EquivalentDamageTest, RefusalsLeaveNothingWritten)
{
    buildStudy();
    // The plan's results are missing for its years.
    for (int y = 0; y < 2; ++y) ASSERT_EQ(runExpected(kWithout, yearText(y)), 0);
    EXPECT_EQ(runEquivalents(kPlan), kStatusPlanIncomplete);
    EXPECT_NE(printed.find("Error, The current plan data set is not complete."), std::string::npos);
    EXPECT_EQ(runEquivalents("Nowhere"), kStatusUnknownPlan);
    // One plan computed with uncertainty, the other without.
    for (int y = 0; y < 2; ++y) ASSERT_EQ(runExpected(kPlan, yearText(y)), 0);
    EADResult result;
    ASSERT_EQ(stored(result, kPlan, "2040", 1), 0);
    result.setRunParameters(1, 0.01, 5.0);
    ASSERT_EQ(study->mp_theEadResultsAssignedManager->saveByNames(result, 1, 0, kPlan, "2040", kStream,
                                                                   kReaches[1], ""),
              0);
    EXPECT_EQ(runEquivalents(kPlan), kStatusMixedUncertainty);
    const int planId = study->mp_planList->findIdByName(kPlan);
    for (const std::string& reach : kReaches)
        EXPECT_EQ(study->mp_equivalentResults->isInvalid(planId, study->mp_damageReachList->findIdByName(reach)), 1);
}

// A numerics log the disk does not take (a full disk stands behind it): each reach fails as a file
// error naming it, and its result is not stored.
TEST_F(EquivalentDamageTest, ANumericsLogTheDiskRefusesFailsEachReachAsAFileErrorAndStoresNothing)
{
    buildStudy();
    computeAllYears();
    const fs::path log = root / "zeblog.txt";
    eadlib::closeAllChannels();
    fs::remove(log);
    fs::create_symlink("/dev/full", log);
    EXPECT_EQ(runEquivalents(kPlan), kStatusFileError);
    const int planId = study->mp_planList->findIdByName(kPlan);
    for (const std::string& reach : kReaches) {
        EXPECT_NE(printed.find("Error, the file " + log.string() +
                               " (No space left on device) could not be written in full; no result is stored for "
                               "reach " + reach + "."),
                  std::string::npos)
            << printed;
        EquivalentResults equivalent;
        EXPECT_NE(study->mp_equivalentResults->readResults(planId, study->mp_damageReachList->findIdByName(reach),
                                                           equivalent),
                  0);
    }
}

TEST_F(EquivalentDamageTest, MoreThanTwoYearsFillsEveryYearOfBothPlans)
{
    buildStudy();
    Year third;
    ASSERT_EQ(third.setYear(2060), 0);
    ASSERT_EQ(study->mp_yearList->append(third), 0);
    const std::vector<std::string> plans = {kWithout, kPlan};
    int serial = 100;
    for (int p = 0; p < 2; ++p)
        for (int r = 0; r < 2; ++r) {
            const std::string tag = std::to_string(++serial);
            FrequencyFunction f = frequencyFunction("Flow " + tag);
            ASSERT_EQ(study->mp_theFreqFuncAssignedManager->storeAndAssignByNames(f, plans[p], "2060", kStream,
                                                                                  kReaches[r]),
                      0);
            RatingCurve c = ratingCurve("Rating " + tag);
            ASSERT_EQ(study->mp_theRatingCurveAssignedManager->storeAndAssignByNames(c, plans[p], "2060", kStream,
                                                                                     kReaches[r]),
                      0);
            for (int k = 0; k < 2; ++k) {
                AggregateDamageFunction d = stageDamageFunction("Damage " + tag + "-" + std::to_string(k), k,
                                                                2.0 * damageFactor(p, 1, static_cast<int>(r)));
                ASSERT_EQ(study->mp_theAggDamageAssignedManager->storeFunctionByNames(d, 1, 1, plans[p], "2060",
                                                                                      kStream, kReaches[r],
                                                                                      kCategories[k]),
                          0);
            }
        }
    for (const std::string& plan : plans)
        for (const char* year : {"2020", "2040", "2060"}) ASSERT_EQ(runExpected(plan, year), 0);
    ASSERT_EQ(runEquivalents(kWithout), 0);
    ASSERT_EQ(runEquivalents(kPlan), 0);
    const int planId = study->mp_planList->findIdByName(kPlan);
    const int reachId = study->mp_damageReachList->findIdByName(kReaches[0]);
    EquivalentResults equivalent;
    ASSERT_EQ(study->mp_equivalentResults->readResults(planId, reachId, equivalent), 0);
    ASSERT_EQ(equivalent.getDistributionCount(), 5);
    // Without uncertainty every point of a stored EAD distribution is the reach's total, so every
    // benefit quantile is the difference of the two plans' equivalent totals over all three years.
    std::vector<double> withoutTotals, planTotals;
    for (const char* year : {"2020", "2040", "2060"}) {
        EADResult without, plan;
        ASSERT_EQ(stored(without, kWithout, year, 0), 0);
        ASSERT_EQ(stored(plan, kPlan, year, 0), 0);
        withoutTotals.push_back(without.categoryValues()[2]);
        planTotals.push_back(plan.categoryValues()[2]);
    }
    const double benefit = handEquivalent({2020, 2040, 2060}, withoutTotals, kProjectLife, kDiscountRate) -
                           handEquivalent({2020, 2040, 2060}, planTotals, kProjectLife, kDiscountRate);
    for (double q : equivalent.distributionValues()) EXPECT_NEAR(q, benefit, 1e-4 * benefit);
    std::vector<double> ead;
    for (const char* year : {"2020", "2040", "2060"}) {
        EADResult result;
        ASSERT_EQ(study->mp_theEadResultsAssignedManager->getResultByNames(result, kPlan, year, kStream,
                                                                            kReaches[0], ""),
                  0);
        ead.push_back(result.categoryValues()[0]);
    }
    const int categoryId = study->mp_damageCategoryList->findIdByName(kCategories[0]);
    const double expected = handEquivalent({2020, 2040, 2060}, ead, kProjectLife, kDiscountRate);
    EXPECT_NEAR(equivalent.getCategoryValue(categoryId), expected, 1e-6 * expected);
}

TEST_F(EquivalentDamageTest, OneAnalysisYearIsRefused)
{
    ASSERT_EQ(openStudy(), 0);
    Year only;
    ASSERT_EQ(only.setYear(2020), 0);
    ASSERT_EQ(study->mp_yearList->append(only), 0);
    EXPECT_EQ(runEquivalents(kWithout), kStatusFunctionSetIncomplete);
    EXPECT_NE(printed.find("Error, Only one year, no future year to discount."), std::string::npos);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice),
              std::vector<std::string>{"There are no future years.  Equivalent damage equals expected damage."});
}

} // namespace

namespace {

using namespace analysis_study;

class EadUncertaintyTest : public AnalysisStudyTest {};

TEST_F(EadUncertaintyTest, MonteCarloResultCarriesItsStatisticsAndHistograms)
{
    buildStudy();
    // A cap on the simulations, which the computation must respect.
    const int cap = 20000;
    study->getEconCalcParams()->getEconParm()->setEadMaxSim(cap);
    EADAnalysis analysis;
    analysis.setParameters(1, 0.01, 5.0);
    testing::internal::CaptureStdout();
    const int rc = analysis.calculateExpectedDamage(kWithout, "2020");
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(rc, 0);
    EADResult result;
    ASSERT_EQ(study->mp_theEadResultsAssignedManager->getResultByNames(result, kWithout, "2020", kStream,
                                                                        kReaches[1], ""),
              0);
    EXPECT_EQ(result.getUseUncertainty(), 1);
    EXPECT_GT(result.getStatsCount(), 0);
    EXPECT_LE(result.getStatsCount() * result.getStatsInterval(), cap);
    EXPECT_GT(result.getEadHistogramCount(), 0);
    EXPECT_EQ(result.getDistributionCount(), 5);
    // The record length's uncertainty about the frequency curve leaves the mean where the
    // expected probabilities put it.
    const double expected = damageFactor(0, 0, 1) * (referenceEad(0) + referenceEad(1));
    EXPECT_NEAR(result.categoryValues()[2], expected, 0.02 * expected);
}

// What a run did to the files of the working folder (the study's tables, its logs, the numerics
// files): for a file it added to, the lines added, else the whole file; the dates and times it
// writes are masked.
using FolderState = std::map<std::string, std::string>;

FolderState folderState(const fs::path& root)
{
    FolderState state;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().filename().string().find("_output") == std::string::npos) {
            std::ifstream in(entry.path(), std::ios::binary);
            state[fs::relative(entry.path(), root).string()].assign(std::istreambuf_iterator<char>(in), {});
        }
    return state;
}

std::map<std::string, std::string> whatTheRunDid(const FolderState& before, const FolderState& after)
{
    static const std::regex kDate("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}");
    auto masked = [](const std::string& text) { return std::regex_replace(text, kDate, "<date>"); };
    std::map<std::string, std::string> did;
    for (const auto& [name, text] : after) {
        const auto earlier = before.find(name);
        const std::string now = masked(text), then = earlier != before.end() ? masked(earlier->second) : "";
        const bool added = earlier != before.end() && now.compare(0, then.size(), then) == 0;
        did[name] = added ? "added: " + now.substr(then.size()) : "whole: " + now;
    }
    return did;
}

// The reaches of both plans with uncertainty on 1, 2 and 8 workers: the stored results, every log
// and numerics file, the progress lines and the console lines are those of the reaches computed
// in turn. (Each run starts from the state an identical run left in the numerics.)
TEST_F(EadUncertaintyTest, WorkersStoreAndLogWhatTheReachesInTurnDo)
{
    buildStudy();
    study->getEconCalcParams()->getEconParm()->setEadMaxSim(2000);
    study->getEconCalcParams()->getEconParm()->setEadMinSim(2000);
    struct Run {
        std::map<std::string, std::string> files;
        std::string console;
        std::vector<std::string> progress;
    };
    auto run = [&](int workers) {
        const FolderState before = folderState(root);
        host.clear();
        EADAnalysis analysis;
        analysis.setParameters(1, 0.01, 5.0);
        analysis.setWorkerCount(workers);
        testing::internal::CaptureStdout();
        EXPECT_EQ(analysis.calculateExpectedDamage(kWithout, "2020"), 0);
        EXPECT_EQ(analysis.calculateExpectedDamage(kPlan, "2020"), 0);
        Run r;
        r.console = testing::internal::GetCapturedStdout();
        eadlib::closeAllChannels();
        r.files = whatTheRunDid(before, folderState(root));
        for (const auto& call : host.calls()) r.progress.push_back(call.text);
        return r;
    };
    run(1);
    const Run inTurn = run(1);
    EXPECT_FALSE(inTurn.console.empty());
    for (int workers : {2, 8}) {
        SCOPED_TRACE(workers);
        const Run parallel = run(workers);
        EXPECT_EQ(parallel.console, inTurn.console);
        EXPECT_EQ(parallel.progress, inTurn.progress);
        ASSERT_EQ(parallel.files.size(), inTurn.files.size());
        for (const auto& [name, did] : inTurn.files) EXPECT_EQ(parallel.files.at(name), did) << name;
    }
}

// An iteration file the disk does not take (a full disk stands behind it), or whose name holds a
// link to a file elsewhere, which is left as found and not written through: each reach fails as a
// file error naming it, not as counts of the histograms that do not add up, and stores nothing;
// on one thread, where the histograms read the file back, and on workers, whose files are put in
// place afterwards.
TEST_F(EadUncertaintyTest, AnIterationFileTheDiskRefusesFailsEachReachAsAFileErrorAndStoresNothing)
{
    buildStudy();
    study->getEconCalcParams()->getEconParm()->setEadMaxSim(2000);
    study->getEconCalcParams()->getEconParm()->setEadMinSim(2000);
    const fs::path iterations = root / "Zeb_ead.txt";
    const fs::path elsewhere = root / "elsewhere" / "kept.txt";
    fs::create_directories(elsewhere.parent_path());
    struct Case {
        fs::path target;
        const char* reason;
    };
    const Case cases[] = {
        {"/dev/full", "No space left on device"},
        {elsewhere, "a link, another user's file or something that is not a plain file stands at that name and was "
                    "left as found; remove it (or move it elsewhere) and run again"},
    };
    for (const auto& [target, reason] : cases) {
        for (int workers : {1, 2}) {
            SCOPED_TRACE(target.string() + ", " + std::to_string(workers) + " worker(s)");
            fs::remove(iterations);
            fs::create_symlink(target, iterations);
            if (target == elsewhere) testsupport::writeFile(elsewhere, "kept\n");
            fs::remove(studyFolder / "Zeb_WarningMsg.txt");
            EADAnalysis analysis;
            analysis.setParameters(1, 0.01, 5.0);
            analysis.setWorkerCount(workers);
            testing::internal::CaptureStdout();
            EXPECT_EQ(analysis.calculateExpectedDamage(kWithout, "2020"), kStatusFileError);
            testing::internal::GetCapturedStdout();
            std::vector<std::string> failed = analysis.getFailedReaches(), reaches = kReaches;
            std::sort(failed.begin(), failed.end());
            std::sort(reaches.begin(), reaches.end());
            EXPECT_EQ(failed, reaches);
            const std::string log = readFile(studyFolder / "Zeb_WarningMsg.txt");
            EXPECT_EQ(log.find("fhist"), std::string::npos) << log;
            for (const std::string& reach : kReaches) {
                EXPECT_NE(log.find("Error, the file " + iterations.string() + " (" + reason +
                                   ") could not be written in full; no result is stored for plan Without, year 2020, "
                                   "reach " + reach + "."),
                          std::string::npos)
                    << log;
                EADResult result;
                EXPECT_NE(study->mp_theEadResultsAssignedManager->getResultByNames(result, kWithout, "2020", kStream,
                                                                                    reach, ""),
                          0);
            }
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(iterations)));
            if (target == elsewhere) {
                EXPECT_EQ(readFile(elsewhere), "kept\n");
            }
        }
    }
}

} // namespace
