// Expected annual damage of one reach without uncertainty, end to end.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "test_ead_case.h"
#include "test_ead_reference.h"
#include "NumericsScratch.h"
#include "ead/EadState.h"
#include "ead/ProbFlowStageDamage.h"

namespace {

// Points pair by index with the arrays below and repeat the reach's tables for the reference
// results, so a change to the case must be made here too. Read linearly, flow 3500 gives stage 11
// + 1500 / 3000 * 4 = 13, and stage 13 gives damage 50 + 1 / 3 * 150 = 100.
const std::vector<double> kRatingQ = {10, 500, 1000, 2000, 5000, 10000, 50000, 200000};
const std::vector<double> kRatingS = {0, 5, 8, 11, 15, 18, 25, 30};
const std::vector<double> kDamageS = {9, 10, 12, 15, 20, 30};
const std::vector<double> kDamageD = {0, 10, 50, 200, 500, 1000};

// The log10 flow is normal with mean 3 and standard deviation 0.25, so p = 0.5 (deviate 0) gives
// 1000. The tests go back from flow to probability with exceedance((log10(q) - 3) / 0.25).
double baseFlow(double p) { return std::pow(10.0, 3.0 + 0.25 * eadref::deviate(p)); }
double damageAtStage(double s) { return eadref::interp(kDamageS, kDamageD, s); }
double stageAtFlow(double q) { return eadref::interp(kRatingQ, kRatingS, q); }
// The weight for the analytic curves: their references integrate damage over this adjusted
// probability, while those of the graphical curves integrate over p itself.
double expected40(double p) { return eadref::expectedProbability(p, 40); }

bool contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// The outputs every successful call without uncertainty fills.
void expectFilledOutputs(const EadCase& c) {
    // A fatal failure here leaves only this helper. The calling test carries on with its own
    // checks.
    ASSERT_EQ(c.ierr, 0);
    EXPECT_EQ(c.ncalc, 173);
    EXPECT_EQ(c.nevent, 6);
    EXPECT_EQ(c.nrisk, 3);
    EXPECT_FLOAT_EQ(c.pstd[0], 0.999f);
    EXPECT_FLOAT_EQ(c.pstd[172], 0.0001f);
    EXPECT_FLOAT_EQ(c.pevent[0], 0.1f);
    EXPECT_FLOAT_EQ(c.pevent[5], 0.002f);
    EXPECT_FLOAT_EQ(c.targyr[2], 50.0f);
    // The total is the sum of the categories.
    float sum = 0;
    for (int k = 0; k < c.ncat; ++k) sum += c.eadcat[k];
    // The tolerance is relative for sums above 1 and absolute below, so a tiny total does not
    // demand impossible float precision.
    EXPECT_NEAR(c.total(), sum, 1e-4f * std::max(1.0f, sum));
    // Derived curves: nfr points from the most frequent to the rarest.
    ASSERT_GE(c.nfr, 173);
    // The bounds on nfr are fatal because it is both the loop limit and the column stride in the
    // checks below.
    ASSERT_LE(c.nfr, 200);
    for (int i = 1; i < c.nfr; ++i) {
        EXPECT_GT(c.pfrout[i - 1], c.pfrout[i]);
        // Probabilities must fall strictly, but stages may repeat or dip by rounding, hence the
        // small allowance.
        EXPECT_LE(c.sfrout[i - 1], c.sfrout[i] + 1e-4f);
    }
    // dfrout is stored by column with stride nfr: category k starts at k * nfr and the total
    // follows the last category. With two categories and 173 points the total of the first point
    // is at index 346.
    for (int i = 0; i < c.nfr; ++i) EXPECT_NEAR(c.dfrout[c.ncat * c.nfr + i], [&] {
            float s = 0;
            for (int k = 0; k < c.ncat; ++k) s += c.dfrout[k * c.nfr + i];
            return s;
        }(), 1e-3f * std::max(1.0f, c.dfrout[c.ncat * c.nfr + i]));
    // The transformed flows are the inflow-outflow function at each flow of the curve (the flows
    // themselves without one), ends held.
    std::vector<double> in, out;
    for (int j = 0; j < c.ntran; ++j) in.push_back(c.untran[j]), out.push_back(c.tran[j]);
    for (int i = 0; i < c.nfr; ++i) {
        // The transform counts only when iopt[1] is 1 and iopt[0] is 0, that is for a discharge
        // curve. In the other cases the values must pass through unchanged.
        const double expected = c.iopt[1] == 1 && c.iopt[0] == 0 ? eadref::interp(in, out, c.qfrout[i]) : c.qfrout[i];
        EXPECT_NEAR(c.tfrout[i], expected, 1e-5 * std::max(1.0, expected)) << i;
    }
    // Every standard probability is found in the derived curve.
    for (int i = 0; i < 173; ++i) {
        // ntable holds positions counted from 1, so a zero would index before the array. The fatal
        // check guards the subtraction in the next line.
        ASSERT_GE(c.ntable[i], 1);
        EXPECT_NEAR(c.pfrout[c.ntable[i] - 1], c.pstd[i], 0.001f * c.pstd[i]);
    }
    // Results without uncertainty.
    EXPECT_FLOAT_EQ(c.pargmn, c.pargmd);
    for (int i = 0; i < 3; ++i) {
        // The chance of at least one exceedance in targyr years. With an annual probability of
        // 0.01 and 50 years it is 1 - 0.99^50, about 0.395. Above 0.9999 the risk is taken as 1.
        const double r = c.pargmn > 0.9999f ? 1.0 : 1.0 - std::pow(1.0 - c.pargmn, c.targyr[i]);
        EXPECT_NEAR(c.risk[i], r, 1e-5);
    }
    const float petbl[5] = {0.95f, 0.75f, 0.5f, 0.25f, 0.05f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(c.petbl[i], petbl[i]);
        // Without uncertainty there is a single damage value, so the table repeats the total at
        // each of the five probabilities.
        EXPECT_FLOAT_EQ(c.eadtbl[i], c.total());
    }
    EXPECT_EQ(c.nevstp, 173 * 6);
    for (float s : c.sevent) EXPECT_EQ(s, 0.0f);
    for (float e : c.evcnp) EXPECT_EQ(e, 0.0f);
    // The simulation outputs keep the caller's values.
    EXPECT_EQ(c.nstics, -7);
    EXPECT_EQ(c.istics, -9);
    EXPECT_EQ(c.netbl, -3);
    EXPECT_EQ(c.eadbnd, -5.0f);
    EXPECT_EQ(c.nsimHist, -4);
    EXPECT_EQ(c.nclass, -4);
    EXPECT_EQ(c.nstdSaved, -4);
    EXPECT_EQ(c.eadqnt[0], -3.0f);
    EXPECT_EQ(c.eadavg[0], -3.0f);
    EXPECT_EQ(c.xevent[0], -3.0f);
    EXPECT_EQ(c.eadHits[0], -4);
    EXPECT_EQ(c.stdFreqSaved[0], -4.0f);
}

class EadcmpaTest : public ::testing::Test {
protected:
    // Googletest builds a new fixture object for every test, so the scratch object is constructed
    // before each body and destroyed after it.
    NumericsScratch scratch;
};

TEST_F(EadcmpaTest, AnalyticCurveAgreesWithFineIntegrationOverExpectedProbabilities) {
    EadCase c = baseReach();
    c.run();
    expectFilledOutputs(c);
    // The reference chains probability to flow, stage and damage without using the library's own
    // curve, so an error in any of its steps shows up as a difference in the total.
    const double ref =
        eadref::integrate([](double p) { return damageAtStage(stageAtFlow(baseFlow(p))); }, expected40);
    EXPECT_NEAR(c.total(), ref, 0.005 * ref);
    // The flows of the derived curve are the analytic curve's at the median probabilities.
    for (int i = 0; i < c.nfr; i += 17) EXPECT_NEAR(c.qfrout[i], baseFlow(c.pfrout[i]), 0.002 * c.qfrout[i]);
}

TEST_F(EadcmpaTest, AnalyticCurveWithTwoCategoriesAndFlowTransform) {
    EadCase c = baseReach();
    c.transform({10, 1000, 100000, 1000000}, {10, 800, 80000, 800000});
    c.category({8, 12, 20}, {0, 100, 300});
    c.run();
    expectFilledOutputs(c);
    // These are the same points as in the call to transform above and must change with it. For p =
    // 0.5 the flow 1000 becomes 800, which the rating curve reads as stage 5 + 300 / 500 * 3 =
    // 6.8.
    const std::vector<double> tin = {10, 1000, 100000, 1000000}, tout = {10, 800, 80000, 800000};
    auto stage = [&](double p) { return stageAtFlow(eadref::interp(tin, tout, baseFlow(p))); };
    const double ref1 = eadref::integrate([&](double p) { return damageAtStage(stage(p)); }, expected40);
    const double ref2 = eadref::integrate(
        [&](double p) { return eadref::interp({8, 12, 20}, {0, 100, 300}, stage(p)); }, expected40);
    EXPECT_NEAR(c.eadcat[0], ref1, 0.005 * ref1);
    EXPECT_NEAR(c.eadcat[1], ref2, 0.005 * ref2);
    EXPECT_NEAR(c.total(), ref1 + ref2, 0.005 * (ref1 + ref2));
    // The stages of the derived curve were read at its transformed flows.
    for (int i = 0; i < c.nfr; ++i) {
        // A strict inequality is possible because the transform lowers every flow above 10, and
        // the smallest flow on the curve, at 0.999, is well above that.
        EXPECT_LT(c.tfrout[i], c.qfrout[i]) << i;
        EXPECT_NEAR(c.sfrout[i], stageAtFlow(c.tfrout[i]), 1e-3) << i;
    }
}

TEST_F(EadcmpaTest, GraphicalDischargeCurveIntegratesAgainstMedianProbabilities) {
    EadCase c = baseReach();
    c.graphical({0.999f, 0.99f, 0.9f, 0.5f, 0.1f, 0.02f, 0.01f, 0.002f, 0.0001f},
                {50, 150, 400, 1000, 2500, 4500, 5500, 9000, 20000});
    c.run();
    expectFilledOutputs(c);
    std::vector<double> z, lq;
    for (double p : {0.999, 0.99, 0.9, 0.5, 0.1, 0.02, 0.01, 0.002, 0.0001}) z.push_back(eadref::deviate(p));
    for (double q : {50, 150, 400, 1000, 2500, 4500, 5500, 9000, 20000}) lq.push_back(std::log10(q));
    // Between the given points the log10 flow is linear in the normal deviate, not in the
    // probability. Interpolating in p would give another curve and miss the tolerance where points
    // are far apart.
    auto flow = [&](double p) { return std::pow(10.0, eadref::interp(z, lq, eadref::deviate(p))); };
    const double ref = eadref::integrate([&](double p) { return damageAtStage(stageAtFlow(flow(p))); },
                                         [](double p) { return p; });
    EXPECT_NEAR(c.total(), ref, 0.005 * ref);
    // The moments of the graphical curve are handed back.
    EXPECT_NEAR(c.qmom[0], 3.0f, 0.2f);
}

TEST_F(EadcmpaTest, GraphicalStageCurveWithoutRatingCurve) {
    EadCase c = baseReach();
    c.iopt[2] = 0;
    c.nrtmp = 0;
    c.ifreq = 0;  // a stage curve is always graphical
    c.graphical({0.999f, 0.99f, 0.9f, 0.5f, 0.1f, 0.02f, 0.01f, 0.002f, 0.0001f}, {4, 6, 8, 10, 13, 15, 16, 18, 22},
                true);
    // Cleared again after graphical(), so the 1 expected after the run must have been set by the
    // run itself.
    c.ifreq = 0;
    c.run();
    EXPECT_EQ(c.ifreq, 1);
    expectFilledOutputs(c);
    std::vector<double> z;
    for (double p : {0.999, 0.99, 0.9, 0.5, 0.1, 0.02, 0.01, 0.002, 0.0001}) z.push_back(eadref::deviate(p));
    const std::vector<double> s = {4, 6, 8, 10, 13, 15, 16, 18, 22};
    // Stages are interpolated directly in the deviate, without logarithms, and the rating curve is
    // left out of the chain.
    const double ref = eadref::integrate(
        [&](double p) { return damageAtStage(eadref::interp(z, s, eadref::deviate(p))); }, [](double p) { return p; });
    EXPECT_NEAR(c.total(), ref, 0.005 * ref);
}

TEST_F(EadcmpaTest, OvertoppingLeveeExcludesDamageBelowTheTop) {
    EadCase c = baseReach();
    c.iopt[4] = 1;
    c.tlevee = 14.0f;
    c.run();
    expectFilledOutputs(c);
    const double ref = eadref::integrate(
        [](double p) {
            const double s = stageAtFlow(baseFlow(p));
            // A stage at or below the levee top causes no damage. Above it the full damage of that
            // stage counts, not just the part above the top.
            return s > 14.0 ? damageAtStage(s) : 0.0;
        },
        expected40);
    EXPECT_NEAR(c.total(), ref, 0.005 * ref);
    EXPECT_FLOAT_EQ(c.starg, 14.0f);
    // Overtopping only: the median exceedance probability of the levee top.
    const double qTop = 2000.0 + (14.0 - 11.0) / 4.0 * 3000.0;
    const double pTop = eadref::exceedance((std::log10(qTop) - 3.0) / 0.25);
    EXPECT_NEAR(c.pargmd, pTop, 0.01 * pTop);
    // Without the levee the same reach has more damage.
    EadCase open = baseReach();
    open.run();
    EXPECT_LT(c.total(), open.total());
}

TEST_F(EadcmpaTest, GeotechnicalFailureLiesBetweenOvertoppingAndNoLevee) {
    EadCase geo = baseReach();
    geo.iopt[4] = 1;
    geo.levee = 1;
    geo.tlevee = 16.0f;
    geo.nfail = 3;
    geo.geofel = EadCase::v(50);
    geo.geofp = EadCase::v(50);
    // Failure is certain at 15.5, half a unit below the top of 16, so this levee fails before it
    // can be overtopped.
    geo.geofel[0] = 11.0f, geo.geofel[1] = 13.0f, geo.geofel[2] = 15.5f;
    geo.geofp[0] = 0.0f, geo.geofp[1] = 0.3f, geo.geofp[2] = 1.0f;
    geo.run();
    expectFilledOutputs(geo);

    // A plain levee with its top at 15.5 bounds the damage from below: it counts nothing under
    // that stage, where the geotechnical levee already fails with some probability. The reach
    // without a levee is the upper bound.
    EadCase top = baseReach();
    top.iopt[4] = 1;
    top.tlevee = 15.5f;
    top.run();
    EadCase open = baseReach();
    open.run();
    EXPECT_GT(geo.total(), top.total());
    EXPECT_LT(geo.total(), open.total());
    // The levee's median failure probability: above that of certain failure at 15.5.
    EXPECT_FLOAT_EQ(geo.starg, 16.0f);
    EXPECT_GT(geo.pargmd, top.pargmd);
    EXPECT_LT(geo.pargmd, 1.0f);
}

TEST_F(EadcmpaTest, WaveOvertoppingThroughInteriorRelationship) {
    EadCase c = baseReach();
    c.waveOvertopping(14.0f, 1.0f);
    c.run();
    EXPECT_EQ(c.iwave, 1);
    expectFilledOutputs(c);
    // There is no reference integral for this combination, so the checks ask for a finite positive
    // damage and a probability strictly between 0 and 1.
    EXPECT_GT(c.total(), 0.0f);
    EXPECT_TRUE(std::isfinite(c.total()));
    EXPECT_FLOAT_EQ(c.starg, 14.0f);
    EXPECT_GT(c.pargmd, 0.0f);
    EXPECT_LT(c.pargmd, 1.0f);
}

TEST_F(EadcmpaTest, DefaultsComeBackWhateverTheCallerPassed) {
    EadCase c = baseReach();
    c.ncalc = 5, c.nevent = 2, c.nrisk = 9, c.ierr = 1;
    c.ispare = 12345, c.spare = -7.5f;
    // Zero asks for the default simulation limits. A minimum other than zero is kept, as the test
    // of DEFLT with 2000 shows.
    c.nsimmn = 0, c.nsimmx = 0;
    c.run();
    EXPECT_EQ(c.ierr, 0);
    EXPECT_EQ(c.ncalc, 173);
    EXPECT_EQ(c.nevent, 6);
    EXPECT_EQ(c.nrisk, 3);
    EXPECT_EQ(c.nsimmn, 100);
    EXPECT_EQ(c.nsimmx, 500000);
    EadCase plain = baseReach();
    plain.run();
    // Exact equality is intended: the odd inputs above must have no influence at all on the
    // arithmetic.
    EXPECT_EQ(c.total(), plain.total());
    // The files are closed on return and the log starts with the entry line.
    EXPECT_FALSE(eadlib::isChannelOpen(6));
    EXPECT_FALSE(eadlib::isChannelOpen(7));
    EXPECT_TRUE(contains(scratch.read("zeblog.txt"), " Beginning EADCMPA, ptarg =  0.01"));
    EXPECT_FALSE(contains(scratch.read("zeblog.txt"), "leaving EADCMP"));
}

TEST_F(EadcmpaTest, WorkingStateIsResetExceptTheValuesTheLogShows) {
    EadCase first = baseReach();
    // Probabilities above 1 mark a partial-duration curve, which is what sets ipoa to 1.
    first.graphical({2.0f, 1.2f, 0.9f, 0.5f, 0.1f, 0.02f, 0.01f, 0.002f, 0.0001f},
                    {30, 45, 400, 1000, 2500, 4500, 5500, 9000, 20000});
    first.ptarg = 0.02f;
    first.run();
    ASSERT_EQ(first.ierr, 0);
    EXPECT_EQ(eadlib::eadWorkingState().ipoa, 1);
    // Planted values that no run would produce here, so the zeros expected after the second call
    // prove a reset.
    eadlib::eadWorkingState().eadtot = 123.0f;
    eadlib::eadWorkingState().nsim = 77;

    EadCase second = baseReach();
    second.idebug = 2;
    second.run();
    ASSERT_EQ(second.ierr, 0);
    const std::string log = scratch.read("zeblog.txt");
    // 0.02 is the target probability of the first call, still in the state when the second one
    // starts. After the run it has become 0.01, as the last check of this test shows.
    EXPECT_TRUE(contains(log, " pdmtrg before calling SETUP:  0.02"));
    EXPECT_TRUE(contains(log, " partial or annual frequency curve flag, ipoa  1"));
    EXPECT_EQ(eadlib::eadWorkingState().eadtot, 0.0f);
    EXPECT_EQ(eadlib::eadWorkingState().nsim, 0);
    // An analytic curve leaves ipoa as the previous call set it.
    EXPECT_EQ(eadlib::eadWorkingState().ipoa, 1);
    EXPECT_FLOAT_EQ(eadlib::eadWorkingState().pdmtrg, 0.01f);
}

TEST_F(EadcmpaTest, TooFewCategoryColumnsFailBeforeAnyIsWritten) {
    EadCase c = baseReach();
    c.kcat = 1;  // one category needs two columns
    // The fill value lets the test see whether the total's column was touched before the dimension
    // check stopped the run.
    c.eadcat = EadCase::v(21, -1.0f);
    c.run();
    EXPECT_EQ(c.ierr, 1);
    EXPECT_EQ(c.eadcat[1], -1.0f);
    EXPECT_TRUE(contains(scratch.read("zeblog.txt"), "    array dimension kcat  1"));
}

TEST_F(EadcmpaTest, GeotechnicalFlagWithoutLeveeStillGivesTheMedianProbability) {
    EadCase plain = baseReach();
    plain.run();
    EadCase c = baseReach();
    c.levee = 1;  // no levee in iopt(5)
    // A negative mark: if the run skipped the median probability because of the levee flag, it
    // would still be here.
    c.pargmd = -1.0f;
    c.run();
    ASSERT_EQ(c.ierr, 0);
    EXPECT_FLOAT_EQ(c.pargmd, plain.pargmd);
    EXPECT_GT(c.pargmd, 0.0f);
}

TEST_F(EadcmpaTest, TargetStageAtHalfTheDamageOfTheTargetProbability) {
    EadCase c = baseReach();
    c.ptarg = 0.01f;
    c.fdmtrg = 50.0f;
    c.run();
    ASSERT_EQ(c.ierr, 0);
    // The total damage at 0.01 on the median curve, halved, read back to a stage.
    const double d = damageAtStage(stageAtFlow(baseFlow(0.01)));
    const double target = 0.5 * d;
    // Swapping the arguments inverts the function, which works because the damages rise strictly.
    // Damage at 0.01 is about 121, half of it is 60.5, and the stage is 12 + 10.5 / 50 = 12.21.
    const double s = eadref::interp(kDamageD, kDamageS, target);
    EXPECT_NEAR(c.starg, s, 0.05);
    const double q = eadref::interp(kRatingS, kRatingQ, s);
    EXPECT_NEAR(c.pargmd, eadref::exceedance((std::log10(q) - 3.0) / 0.25), 0.002);
}

TEST_F(EadcmpaTest, OrderStatisticsTraceAndAFreshWarningFilePerCall) {
    EadCase failing = baseReach();
    failing.nsyst = 2;  // set-up error: the warning file gets its lines
    failing.run();
    ASSERT_EQ(failing.ierr, 1);
    EXPECT_FALSE(scratch.read("warn.txt").empty());

    EadCase c = baseReach();
    c.ordDebug = 2;
    c.run();
    ASSERT_EQ(c.ierr, 0);
    // The warning file holds only this run's lines: none.
    EXPECT_EQ(scratch.read("warn.txt"), "");
    const std::string order = scratch.read("OrderStats.txt");
    EXPECT_TRUE(contains(order, " Entering SETUP\n"));
    EXPECT_TRUE(contains(order, " *** EADCMP return from SETUP \n"));
    // Both calls are in the log, the first one first.
    const std::string log = scratch.read("zeblog.txt");
    // The log is appended to, unlike the warning file. If the message were missing, find would
    // return npos, the largest value, and the comparison would fail as well.
    EXPECT_LT(log.find("   1 degree of freedom "), log.rfind(" Beginning EADCMPA"));
}

TEST_F(EadcmpaTest, TargetStageOutsideTheCurvesIsSetToItsEnds) {
    EadCase zero = baseReach();
    zero.fdmtrg = 0.0f;
    zero.run();
    ASSERT_EQ(zero.ierr, 0);
    EXPECT_FLOAT_EQ(zero.starg, 9.0f);  // the first stage of the stage-damage function
    EXPECT_TRUE(contains(scratch.read("zeblog.txt"), "    target stage set to minimum  9"));

    EadCase frequent = baseReach();
    // More frequent than 0.999, where the derived curve begins, so the stage is held at the
    // curve's first point.
    frequent.ptarg = 0.9995f;
    frequent.run();
    ASSERT_EQ(frequent.ierr, 0);
    EXPECT_FLOAT_EQ(frequent.starg, frequent.sfrout[0]);
    EXPECT_TRUE(contains(scratch.read("zeblog.txt"), "   greater than maximum damage probability"));
}

TEST_F(EadcmpaTest, TableReachesTheAnalysisWithoutAFile) {
    scratch.write("Zeb_EadProbFlowStageDamage.txt", "         1\n         1\n   999.000\n");
    EadCase c = baseReach();
    c.category({8, 12, 20}, {0, 100, 300});
    c.run();
    ASSERT_EQ(c.ierr, 0);
    // No file: a stale one is removed, none is written.
    EXPECT_FALSE(scratch.exists("Zeb_EadProbFlowStageDamage.txt"));
    eadlib::ProbFlowStageDamageTable t;
    ASSERT_TRUE(eadlib::lastProbFlowStageDamage(t));
    ASSERT_EQ(t.ncat, 3);  // two categories and the total
    ASSERT_EQ(t.nval, c.nfr);
    EXPECT_FLOAT_EQ(t.categoryValue[0], c.eadcat[0]);
    EXPECT_FLOAT_EQ(t.categoryValue[1], c.eadcat[1]);
    for (int i = 0; i < c.nfr; i += 11) {
        EXPECT_FLOAT_EQ(t.stage[i], c.sfrout[i]);
        // Both tables use one column per category, so the second category starts at nval in one
        // and at nfr in the other. The two counts were asserted equal above.
        EXPECT_FLOAT_EQ(t.damage[t.nval + i], c.dfrout[c.nfr + i]);
    }
    // A reach whose set-up fails hands over no table.
    EadCase failing = baseReach();
    failing.nsyst = 2;
    failing.run();
    // t still holds the earlier table, so the return value is what tells that this run handed over
    // none.
    EXPECT_FALSE(eadlib::lastProbFlowStageDamage(t));
}

// With uncertainty the event step, the class limits and the frequency
// positions run before the simulation stage, which fails until it exists.
struct UncertainReach {
    // Becomes the suffix of the test name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*input)(EadCase&);
};

void graphicalFlows(EadCase& c) {
    c.graphical({0.999f, 0.99f, 0.9f, 0.5f, 0.1f, 0.02f, 0.01f, 0.002f, 0.0001f},
                {50, 150, 400, 1000, 2500, 4500, 5500, 9000, 20000});
}
void geotechLevee(EadCase& c) {
    c.iopt[4] = 1;
    c.levee = 1;
    c.tlevee = 16;
    c.nfail = 3;
    c.geofel[0] = 11, c.geofel[1] = 13, c.geofel[2] = 15.5f;
    c.geofp[0] = 0, c.geofp[1] = 0.3f, c.geofp[2] = 1;
}

const UncertainReach kUncertainReaches[] = {
    {"analytic", [](EadCase&) {}},
    {"graphical_discharge", graphicalFlows},
    {"graphical_stage",
     [](EadCase& c) {
         c.iopt[2] = 0;
         c.nrtmp = 0;
         c.graphical({0.999f, 0.99f, 0.9f, 0.5f, 0.1f, 0.02f, 0.01f, 0.002f, 0.0001f},
                     {4, 6, 8, 10, 13, 15, 16, 18, 22}, true);
     }},
    {"overtopping_levee",
     [](EadCase& c) {
         c.iopt[4] = 1;
         c.tlevee = 14;
     }},
    {"geotechnical_levee", geotechLevee},
    {"graphical_geotechnical",
     [](EadCase& c) {
         graphicalFlows(c);
         geotechLevee(c);
     }},
    {"graphical_triangular",
     [](EadCase& c) {
         // The flows must be in place first, because the triangular limits are computed from
         // qfreq: 30 percent either way turns 1000 into 700 and 1300.
         graphicalFlows(c);
         c.igrerr = 3;
         for (int i = 0; i < 9; ++i) {
             c.ftriup[i] = c.qfreq[i] * 1.3f;
             c.ftrilw[i] = c.qfreq[i] * 0.7f;
         }
     }},
    {"simple_method",
     [](EadCase& c) {
         graphicalFlows(c);
         c.lmethd = 1;
     }},
    {"less_simple_method",
     [](EadCase& c) {
         graphicalFlows(c);
         c.lmethd = 2;
     }},
};

class UncertaintyStageTest : public ::testing::TestWithParam<UncertainReach> {
protected:
    NumericsScratch scratch;
};

TEST_P(UncertaintyStageTest, EveryKindOfReachRunsThroughTheSimulation) {
    EadCase c = baseReach();
    GetParam().input(c);
    c.iunc = 1;
    c.idebug = 6;
    c.ordDebug = 6;
    // A low ceiling on the number of simulations keeps each of the parameterized runs short.
    c.nsimmx = 300;
    c.run();
    EXPECT_EQ(c.ierr, 0);
    const std::string log = scratch.read("zeblog.txt");
    // The stages report their failures in the log, so it is searched for each of their messages
    // besides testing ierr.
    EXPECT_FALSE(contains(log, "not available"));
    EXPECT_FALSE(contains(log, "return from event"));
    EXPECT_FALSE(contains(log, "return from class"));
    EXPECT_FALSE(contains(log, "return from sim"));
    EXPECT_GT(c.nsimHist, 0);
}

INSTANTIATE_TEST_SUITE_P(Reaches, UncertaintyStageTest, ::testing::ValuesIn(kUncertainReaches),
                         [](const ::testing::TestParamInfo<UncertainReach>& reach) { return std::string(reach.param.name); });

}  // namespace
