// Expected annual damage with uncertainty, end to end through EADCMPA.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "ConsoleStatus.h"
#include "NumericsScratch.h"
#include "test_ead_case.h"

namespace {

bool contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// Runs the case with uncertainty; a fatal failure when the Monte Carlo stage did not run.
void runWithUncertainty(EadCase& c, const NumericsScratch& s) {
    c.iunc = 1;
    std::vector<int> counts;
    std::vector<float> percents;
    eadlib::setSimulationProgressHandler([&](int count, float percent) {
        counts.push_back(count);
        percents.push_back(percent);
    });
    c.run();
    eadlib::setSimulationProgressHandler({});
    // One progress report per statistics record, the last at the last realisation.
    if (c.ierr == 0 && c.nstics > 0) {
        EXPECT_EQ(static_cast<int>(counts.size()), c.nstics);
        if (!counts.empty()) {
            EXPECT_EQ(counts.back(), c.nsimHist);
            // Percent complete never falls within a run, starts at 0 unless the
            // run converged at once, and is exactly 100 on convergence.
            for (size_t i = 1; i < percents.size(); ++i) EXPECT_GE(percents[i], percents[i - 1]);
            EXPECT_TRUE(percents.front() == 0.0f || percents.front() == 100.0f) << percents.front();
            if (c.ichkwn == 0) {
                EXPECT_EQ(percents.back(), 100.0f);
            }
        }
    }
    ASSERT_TRUE(contains(s.read("zeblog.txt"), "Entering SIM")) << "the Monte Carlo stage did not run";
}

// The EAD column of the iteration file.
std::vector<double> iterationEads(const NumericsScratch& s) {
    std::vector<double> eads;
    const std::vector<std::string> lines = s.lines("Zeb_ead.txt");
    for (size_t i = 3; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        long n = 0;
        double e = 0, a = 0;
        in >> n >> e >> a;
        EXPECT_TRUE(in) << lines[i];
        EXPECT_EQ(n, static_cast<long>(i - 2));
        eads.push_back(e);
    }
    return eads;
}

// A graphical discharge curve of 8 points with a rating curve and damage.
EadCase graphicalReach() {
    EadCase c;
    c.graphical({0.99f, 0.5f, 0.2f, 0.1f, 0.04f, 0.02f, 0.01f, 0.002f},
                {200, 900, 1500, 2000, 2800, 3500, 4300, 6500});
    c.nsyst = 40;
    c.rating({10, 500, 1000, 2000, 5000, 10000, 50000, 200000}, {0, 5, 8, 11, 15, 18, 25, 30});
    c.category({9, 10, 12, 15, 20, 30}, {0, 10, 50, 200, 500, 1000});
    return c;
}

// The outputs every run with uncertainty fills.
void expectSimulationOutputs(const EadCase& c) {
    ASSERT_EQ(c.ierr, 0);
    EXPECT_GT(c.nstics, 0);
    EXPECT_LE(c.nstics, 101);
    EXPECT_GT(c.istics, 0);
    EXPECT_EQ(c.netbl, 5);
    EXPECT_GE(c.nsimHist, c.nsimmn);
    EXPECT_LE(c.nsimHist, c.nsimmx);
    EXPECT_GE(c.nclass, 10);
    EXPECT_LE(c.nclass, 710);
    EXPECT_EQ(c.nstdSaved, 8);
    // The tabular distribution: EAD does not fall as the probability falls.
    for (int i = 1; i < 5; ++i) EXPECT_LE(c.eadtbl[i - 1], c.eadtbl[i] + 1e-3f * std::max(1.0f, c.eadtbl[i]));
    // Conditional non-exceedance probabilities of the standard events.
    for (int j = 0; j < c.nevent; ++j) {
        EXPECT_GE(c.evcnp[j], 0.0f);
        EXPECT_LE(c.evcnp[j], 1.0f);
    }
    EXPECT_EQ(c.nevstp, c.ncalc * c.nevent);
    for (int k = 0; k < c.nrisk; ++k) {
        EXPECT_GE(c.risk[k], 0.0f);
        EXPECT_LE(c.risk[k], 1.0f);
    }
    // The statistics per record: the last mean is the total.
    EXPECT_FLOAT_EQ(c.eadavg[c.nstics - 1], c.total());
    for (int r = 0; r < c.nstics; ++r) EXPECT_GE(c.eadsdv[r], 0.0f);
    // Category values add up to the total.
    float sum = 0;
    for (int k = 0; k < c.ncat; ++k) sum += c.eadcat[k];
    if (c.total() > 0.0001f) {
        EXPECT_NEAR(sum, c.total(), 1e-4f * c.total());
    }
    // Every standard probability is found in the derived curve.
    for (int i = 0; i < c.ncalc; ++i) {
        ASSERT_GE(c.ntable[i], 1);
        EXPECT_NEAR(c.pfrout[c.ntable[i] - 1], c.pstd[i], 0.001f * c.pstd[i]);
    }
    // Every output the caller supplied with a marker is written.
    for (int i = 0; i < c.nfr; ++i) EXPECT_NE(c.tfrout[i], -3.0f) << i;
    for (int i = 0; i < c.nevstp; ++i) EXPECT_NE(c.sevent[i], -3.0f) << i;
    for (int i = 0; i < c.ncalc; ++i) EXPECT_NE(c.eadqnt[i], -3.0f) << i;
    for (int i = 0; i < c.nstics; ++i) EXPECT_NE(c.eadskw[i], -3.0f) << i;
    for (int i = 0; i < c.nclass; ++i) {
        EXPECT_NE(c.eadHits[i], -4);
        EXPECT_NE(c.aepHits[i], -4);
        EXPECT_NE(c.eadBound[i], -4.0f);
        EXPECT_NE(c.aepBound[i], -4.0f);
        EXPECT_NE(c.eadFreq[i], -4.0f);
        EXPECT_NE(c.aepFreq[i], -4.0f);
    }
    EXPECT_EQ(c.eadHits[c.nclass], -4);  // nclass rows are handed back
    for (int i = 0; i < c.nstdSaved; ++i) {
        EXPECT_NE(c.stdAepSaved[i], -4.0f);
        EXPECT_NE(c.stdFreqSaved[i], -4.0f);
    }
    for (int j = 0; j < c.nevent; ++j) EXPECT_NE(c.evcnp[j], -3.0f);
    if (c.ifreq != 0) {
        for (int j = 0; j < c.nevent; ++j) EXPECT_NE(c.xevent[j], -3.0f);
    }
    if (c.idebug >= 1) {
        EXPECT_NE(c.eadbnd, -5.0f);
    } else {
        EXPECT_EQ(c.eadbnd, -5.0f);
    }
}

TEST(EadcmpaWithUncertainty, AnalyticCurveFillsEveryOutput) {
    NumericsScratch s;
    EadCase c = baseReach();
    c.nsimmx = 3000;
    c.isttyp = 1;
    for (int i = 0; i < c.nrtmp; ++i) c.serrup[i] = 0.5f;
    ASSERT_NO_FATAL_FAILURE(runWithUncertainty(c, s));
    expectSimulationOutputs(c);
    EXPECT_GT(c.total(), 0.0f);
    const std::string log = s.read("zeblog.txt");
    EXPECT_TRUE(contains(log, "Entering SIM"));
    EXPECT_TRUE(contains(log, "Exiting SIM"));
    EXPECT_TRUE(contains(log, "Leaving OUTPUT"));
    EXPECT_TRUE(contains(log, "****** leaving EADCMP ******"));
    // One iteration line per realisation, after three header lines, exact
    // enough that their mean is the mean of the values in memory.
    const std::vector<double> eads = iterationEads(s);
    ASSERT_EQ(static_cast<int>(eads.size()), c.nsimHist);
    double sum = 0;
    for (double e : eads) sum += e;
    EXPECT_EQ(static_cast<float>(sum / eads.size()), c.eadavg[c.nstics - 1]);
}

TEST(EadcmpaWithUncertainty, SameSeedAndInputsReproduceTheRun) {
    NumericsScratch s;
    EadCase a = graphicalReach();
    a.nsimmx = 2000;
    a.isttyp = 1;
    for (int i = 0; i < a.nrtmp; ++i) a.serrup[i] = 0.4f;
    EadCase b = a;
    ASSERT_NO_FATAL_FAILURE(runWithUncertainty(a, s));
    const std::string first = s.read("Zeb_ead.txt");
    b.iunc = 1;
    b.run();
    ASSERT_EQ(a.ierr, 0);
    ASSERT_EQ(b.ierr, 0);
    EXPECT_EQ(first, s.read("Zeb_ead.txt"));
    EXPECT_EQ(a.eadcat, b.eadcat);
    EXPECT_EQ(a.eadavg, b.eadavg);
    EXPECT_EQ(a.eadqnt, b.eadqnt);
    EXPECT_EQ(a.eadtbl, b.eadtbl);
    EXPECT_EQ(a.evcnp, b.evcnp);
    EXPECT_EQ(a.sevent, b.sevent);
    EXPECT_EQ(a.eadHits, b.eadHits);
    EXPECT_EQ(a.eadBound, b.eadBound);
    EXPECT_EQ(a.dfrout, b.dfrout);
    EXPECT_EQ(a.nsimHist, b.nsimHist);
}

// A graphical curve with user-defined zero error and no other uncertainty:
// every realisation is the same curve.
TEST(EadcmpaWithUncertainty, ZeroErrorConvergesAtOnceOnTheResultWithoutUncertainty) {
    NumericsScratch s;
    EadCase base = graphicalReach();
    base.igrerr = 1;  // normal error, all standard deviations 0
    base.nsimmn = 300;
    base.nsimmx = 4000;
    EadCase fixed = base;
    fixed.iunc = 0;
    fixed.run();
    ASSERT_EQ(fixed.ierr, 0);
    const float without = fixed.total();
    ASSERT_GT(without, 0.0f);

    EadCase c = base;
    ASSERT_NO_FATAL_FAILURE(runWithUncertainty(c, s));
    expectSimulationOutputs(c);
    // The first statistics record at or after the minimum.
    const int first = ((c.nsimmn + c.istics - 1) / c.istics) * c.istics;
    EXPECT_EQ(c.nsimHist, std::min(first, c.nsimmx));
    const std::vector<double> eads = iterationEads(s);
    ASSERT_EQ(static_cast<int>(eads.size()), c.nsimHist);
    for (double e : eads) EXPECT_EQ(e, eads.front());
    EXPECT_NEAR(c.total(), without, 0.001f * without);
    EXPECT_EQ(c.ichkwn, 0);
    EXPECT_FLOAT_EQ(c.eadsdv[c.nstics - 1], 0.0f);
}

TEST(EadcmpaWithUncertainty, CategoriesAddUpToTheTotal) {
    NumericsScratch s;
    EadCase c = graphicalReach();
    c.category({9, 10, 12, 15, 20, 30}, {0, 5, 20, 80, 300, 600});
    c.nsimmx = 2000;
    c.idmtyp = 1;
    for (int i = 0; i < 12; ++i) c.sdup[i] = 0.1f * c.sddam[i];
    ASSERT_NO_FATAL_FAILURE(runWithUncertainty(c, s));
    expectSimulationOutputs(c);
    ASSERT_EQ(c.ncat, 2);
    EXPECT_GT(c.eadcat[0], 0.0f);
    EXPECT_GT(c.eadcat[1], 0.0f);
    // The larger damage function carries the larger share.
    EXPECT_GT(c.eadcat[0], c.eadcat[1]);
    EXPECT_TRUE(contains(s.read("zeblog.txt"), "Entering CATSIM"));
}

// Fewer than 10 realisations leave no category realisation: the categories
// take the shares of the computation without uncertainty.
TEST(EadcmpaWithUncertainty, TooFewRealisationsForCategoriesApportionWithoutUncertaintyShares) {
    NumericsScratch s;
    EadCase fixed = graphicalReach();
    fixed.category({9, 10, 12, 15, 20, 30}, {0, 5, 20, 80, 300, 600});
    EadCase c = fixed;
    fixed.run();
    ASSERT_EQ(fixed.ierr, 0);
    c.nsimmn = 5;
    c.nsimmx = 5;
    c.isttyp = 1;
    for (int i = 0; i < c.nrtmp; ++i) c.serrup[i] = 0.4f;
    ASSERT_NO_FATAL_FAILURE(runWithUncertainty(c, s));
    expectSimulationOutputs(c);
    EXPECT_EQ(c.nsimHist, 5);
    ASSERT_GT(c.total(), 0.0f);
    EXPECT_NEAR(c.eadcat[0] / c.total(), fixed.eadcat[0] / fixed.total(), 1e-4f);
    EXPECT_TRUE(std::isfinite(c.eadcat[0]));
}

// A maximum whose rounded intervals would need more records than their
// capacities: the run still ends at the maximum with every record in place.
TEST(EadcmpaWithUncertainty, MaximumNotReachedByTheIntervalsStillFitsTheRecords) {
    NumericsScratch s;
    EadCase c = graphicalReach();
    c.nsimmx = 1234;
    c.isttyp = 1;
    for (int i = 0; i < c.nrtmp; ++i) c.serrup[i] = 2.0f;
    c.idmtyp = 1;
    for (int i = 0; i < 6; ++i) c.sdup[i] = 0.5f * c.sddam[i];
    ASSERT_NO_FATAL_FAILURE(runWithUncertainty(c, s));
    expectSimulationOutputs(c);
    EXPECT_LE(c.nsimHist, 1234);
    if (c.nsimHist == 1234 && c.ichkwn == 1) {
        EXPECT_TRUE(contains(s.read("warn.txt"), "*** warning sim accuracy tolerance not met "));
        EXPECT_FALSE(contains(s.read("zeblog.txt"), "*** error"));
    }
}

TEST(EadcmpaWithUncertainty, LeveeWithGeotechnicalFailure) {
    NumericsScratch s;
    EadCase c = graphicalReach();
    c.iopt[4] = 1;
    c.tlevee = 14.0f;
    c.levee = 1;
    c.nfail = 3;
    c.geofel[0] = 11.0f;
    c.geofel[1] = 12.5f;
    c.geofel[2] = 14.0f;
    c.geofp[0] = 0.0f;
    c.geofp[1] = 0.3f;
    c.geofp[2] = 1.0f;
    c.nsimmx = 2000;
    c.isttyp = 1;
    for (int i = 0; i < c.nrtmp; ++i) c.serrup[i] = 0.4f;
    ASSERT_NO_FATAL_FAILURE(runWithUncertainty(c, s));
    expectSimulationOutputs(c);
    EXPECT_TRUE(contains(s.read("zeblog.txt"), "*** debug lvrely***"));
    EXPECT_GE(c.pargmn, 0.0f);
    EXPECT_LE(c.pargmn, 1.0f);
}

TEST(EadcmpaWithUncertainty, StageFrequencyCurve) {
    NumericsScratch s;
    EadCase c;
    c.graphical({0.99f, 0.5f, 0.2f, 0.1f, 0.04f, 0.02f, 0.01f, 0.002f}, {3, 7, 9, 10, 11.5f, 12.5f, 13.5f, 16}, true);
    c.category({9, 10, 12, 15, 20, 30}, {0, 10, 50, 200, 500, 1000});
    c.nsimmx = 1500;
    ASSERT_NO_FATAL_FAILURE(runWithUncertainty(c, s));
    expectSimulationOutputs(c);
    EXPECT_GT(c.total(), 0.0f);
    // A stage curve: the stored stage curve is the derived one.
    for (int i = 1; i < c.nfr; ++i) EXPECT_LE(c.sfrout[i - 1], c.sfrout[i] + 1e-3f);
}

TEST(EadcmpaWithUncertainty, AnalyticCurveWithLeveeOvertopping) {
    NumericsScratch s;
    EadCase c = baseReach();
    c.iopt[4] = 1;
    c.tlevee = 12.0f;
    c.nsimmx = 2000;
    c.isttyp = 1;
    for (int i = 0; i < c.nrtmp; ++i) c.serrup[i] = 0.5f;
    ASSERT_NO_FATAL_FAILURE(runWithUncertainty(c, s));
    expectSimulationOutputs(c);
    EXPECT_GT(c.total(), 0.0f);
    // The levee fails in some realisations, never in all.
    EXPECT_GT(c.pargmn, 0.0f);
    EXPECT_LT(c.pargmn, 1.0f);
}

// The trace levels write their tables without disturbing the results.
TEST(EadcmpaWithUncertainty, TraceLevels) {
    for (int idebug : {0, 3, 6}) {
        NumericsScratch s;
        EadCase c = graphicalReach();
        c.isttyp = 1;
        for (int i = 0; i < c.nrtmp; ++i) c.serrup[i] = 0.4f;
        c.nsimmn = 20;
        c.nsimmx = 40;
        c.idebug = idebug;
        ASSERT_NO_FATAL_FAILURE(runWithUncertainty(c, s));
        expectSimulationOutputs(c);
        const std::string log = s.read("zeblog.txt");
        EXPECT_TRUE(contains(log, " Compute fhist"));
        EXPECT_TRUE(contains(log, " fhist was computed successfully."));
        EXPECT_EQ(contains(log, "Derived damage frequency curve"), idebug >= 2) << idebug;
        EXPECT_EQ(contains(log, " Damage-Frequency Curve at Standard Probs. Stage-Prob"), idebug > 2) << idebug;
        EXPECT_EQ(contains(log, "*** error bound ***"), idebug >= 1) << idebug;
        EXPECT_EQ(c.eadbnd == -5.0f, idebug == 0) << idebug;  // kept at trace level 0
        EXPECT_TRUE(contains(log, "Event conditional probabilities"));
    }
}

// A category vector without room for the total is refused before anything
// writes past it.
TEST(EadcmpaWithUncertainty, CategoryVectorWithoutRoomForTheTotalFails) {
    NumericsScratch s;
    EadCase c = graphicalReach();
    c.kcat = 1;
    c.eadcat[1] = -7.0f;
    c.nsimmx = 200;
    c.iunc = 1;
    c.run();
    EXPECT_NE(c.ierr, 0);
    EXPECT_EQ(c.eadcat[1], -7.0f);
}

// A sampled curve beyond the range of the numbers gives no finite damage:
// the run fails instead of returning a mean that is not a number.
TEST(EadcmpaWithUncertainty, RealisationWithoutFiniteDamageFails) {
    NumericsScratch s;
    EadCase c;
    c.graphical({0.999f, 0.99f, 0.9f, 0.5f, 0.1f, 0.02f, 0.01f, 0.002f, 0.0001f},
                {50, 150, 400, 1000, 2500, 4500, 5500, 9000, 20000});
    c.rating({10, 500, 1000, 2000, 5000, 10000, 50000, 200000}, {0, 5, 8, 11, 15, 18, 25, 30});
    c.category({9, 10, 12, 15, 20, 30}, {0, 10, 50, 200, 500, 1000});
    c.igrerr = 3;
    for (int i = 0; i < 9; ++i) {
        c.ftriup[i] = c.qfreq[i] * 1.3f;
        c.ftrilw[i] = c.qfreq[i] * 0.7f;
    }
    c.nsimmx = 300;
    ASSERT_NO_FATAL_FAILURE(runWithUncertainty(c, s));
    if (c.ierr == 0) {
        // Sampled within range: every output is a number.
        EXPECT_TRUE(std::isfinite(c.total()));
        EXPECT_TRUE(std::isfinite(c.pargmn));
    } else {
        EXPECT_TRUE(contains(s.read("zeblog.txt"), " is not a finite number "));
        EXPECT_TRUE(contains(s.read("zeblog.txt"), "*** error eadcmp return from sim "));
        EXPECT_TRUE(contains(s.read("warn.txt"), " is not a finite number "));
    }
}

}  // namespace
