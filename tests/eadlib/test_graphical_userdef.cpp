// Graphical frequency curves with user-defined error (LIMCLUSERDEF).

#include <gtest/gtest.h>

#include <boost/math/distributions/triangular.hpp>
#include <cmath>
#include <string>
#include <vector>

#include "GraphicalCurves.h"
#include "GraphicalFrequency.h"
#include "NumericsFrame.h"
#include "NumericsScratch.h"
#include "UserDefinedFrequency.h"

using namespace eadlib;
using graphical::deviate;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const float kMiss = -901.0f;

// Parallel arrays with one entry per probability in p, which falls from 0.99 to 0.002. Only the
// size of p is passed on as the number of points, so the other arrays must be at least as long.
struct UserCurve {
    std::vector<float> p = {0.99f, 0.9f, 0.5f, 0.2f, 0.1f, 0.02f, 0.01f, 0.002f};
    std::vector<float> q, errsd, errlsd, errhi, errlo;
};

// Stages on a straight line in deviates, 100 at p = 0.5. The bounds are deliberately lopsided, 1
// above and 0.5 below, so that swapping them would change the triangular limits.
UserCurve stages(float sd = 0.5f) {
    UserCurve c;
    for (float p : c.p) {
        const float s = float(100.0 + 3.0 * deviate(p));
        c.q.push_back(s);
        c.errsd.push_back(sd);
        c.errlsd.push_back(0.05f);
        c.errhi.push_back(s + 1.0f);
        c.errlo.push_back(s - 0.5f);
    }
    return c;
}

// Flows whose log10 is a straight line in deviates, 1000 at p = 0.5. The bounds are in log10 units
// too: 3.1 and 2.8 around the flow of 1000.
UserCurve flows(float lsd = 0.1f) {
    UserCurve c;
    for (float p : c.p) {
        const float q = float(std::pow(10.0, 3.0 + 0.3 * deviate(p)));
        c.q.push_back(q);
        c.errsd.push_back(0.0f);
        c.errlsd.push_back(lsd);
        c.errhi.push_back(std::log10(q) + 0.1f);
        c.errlo.push_back(std::log10(q) - 0.2f);
    }
    return c;
}

struct UserResult {
    int ierr = 5;  // the caller's value, left alone on success
    int ncalc = -1, ncalc2 = -1;
    std::vector<float> pcalc, qdam, qldam, qferr, sdam, sferr, sc1, sc2, sc3, sc4;
    std::string log, warn;
};

// Runs LIMCLUSERDEF in its own scratch directory and hands back outputs, log and warnings. The
// output arrays start at 7, so an element that was never written can be told from one set to the
// missing marker. The log is opened only on request.
UserResult run(const UserCurve& in, bool flow, int type, int kfreq = 301, bool logOpen = false, int idebug = 0) {
    NumericsScratch scratch;
    if (logOpen) openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append);
    UserResult r;
    for (auto* v : {&r.pcalc, &r.qdam, &r.qldam, &r.qferr, &r.sdam, &r.sferr, &r.sc1, &r.sc2, &r.sc3, &r.sc4})
        v->assign(std::max(kfreq, 1), 7.0f);
    const int nfreq = static_cast<int>(in.p.size());
    const int iopt = flow ? 0 : 1;
    LIMCLUSERDEF(kLogChannel, kWarnChannel, r.ierr, idebug, iopt, type, kMiss, nfreq, in.p.data(), in.q.data(),
                 in.errsd.data(), in.errlsd.data(), in.errhi.data(), in.errlo.data(), kfreq, r.ncalc, r.ncalc2,
                 r.pcalc.data(), r.qdam.data(), r.qldam.data(), r.qferr.data(), r.sdam.data(), r.sferr.data(),
                 r.sc1.data(), r.sc2.data(), r.sc3.data(), r.sc4.data());
    // LIMCLUSERDEF must close the warning channel itself. The warning file has to exist afterwards
    // even if the run had nothing to report.
    EXPECT_FALSE(isChannelOpen(kWarnChannel));
    closeAllChannels();
    r.log = scratch.read("zeblog.txt");
    r.warn = scratch.read("warn.txt");
    EXPECT_TRUE(scratch.exists("warn.txt"));
    return r;
}

TEST(LIMCLUSERDEF, StandardProbabilitiesAndMissingValues) {
    // There are 44 standard probabilities but room for 60 rows, so rows 45 to 60 must hold the
    // marker. As this is a stage run, the flow columns hold it in the first 44 rows too.
    const UserResult r = run(stages(), false, 1, 60);
    EXPECT_EQ(r.ierr, 5);
    EXPECT_EQ(r.ncalc, 44);
    EXPECT_EQ(r.ncalc2, 44);
    for (int j = 1; j <= 60; ++j) {
        if (j <= 44) {
            EXPECT_FLOAT_EQ(r.pcalc[j - 1], STANDARD_PROBABILITIES[j - 1]);
            for (float v : {r.qdam[j - 1], r.qldam[j - 1], r.qferr[j - 1]}) EXPECT_EQ(v, kMiss);
        } else {
            for (float v : {r.pcalc[j - 1], r.sdam[j - 1], r.sc1[j - 1], r.sc4[j - 1]}) EXPECT_EQ(v, kMiss);
        }
    }
}

TEST(LIMCLUSERDEF, LimitsByUncertaintyType) {
    {
        const UserResult r = run(stages(), false, 0);
        for (int j = 0; j < 44; ++j) {
            for (float v : {r.sc1[j], r.sc2[j], r.sc3[j], r.sc4[j]}) EXPECT_EQ(v, r.sdam[j]);
            EXPECT_EQ(r.sferr[j], kMiss);
        }
    }
    {
        const UserResult r = run(stages(0.5f), false, 1);
        for (int j = 0; j < 44; ++j) {
            // Every input point has the same error, so interpolation gives 0.5 everywhere, and the
            // limits sc1 to sc4 lie at -2, -1, +1 and +2 times that.
            EXPECT_NEAR(r.sferr[j], 0.5f, 1e-5f);
            EXPECT_NEAR(r.sc1[j], r.sdam[j] - 1.0f, 1e-4f);
            EXPECT_NEAR(r.sc2[j], r.sdam[j] - 0.5f, 1e-4f);
            EXPECT_NEAR(r.sc3[j], r.sdam[j] + 0.5f, 1e-4f);
            EXPECT_NEAR(r.sc4[j], r.sdam[j] + 1.0f, 1e-4f);
        }
    }
    {
        const UserResult r = run(flows(0.1f), true, 2);
        for (int j = 0; j < 44; ++j) {
            EXPECT_NEAR(r.qdam[j], std::pow(10.0f, r.qldam[j]), 1e-4f * r.qdam[j]);
            EXPECT_NEAR(r.qferr[j], 0.1f, 1e-5f);
            // For flows the error is added to the logarithm, so the limits are factors: two
            // deviations of 0.1 multiply the flow by 10^0.2, about 1.585, or divide it by that.
            EXPECT_NEAR(r.sc4[j], r.qdam[j] * std::pow(10.0f, 0.2f), 1e-3f * r.sc4[j]);
            EXPECT_NEAR(r.sc1[j], r.qdam[j] * std::pow(10.0f, -0.2f), 1e-3f * r.sc1[j]);
            EXPECT_EQ(r.sdam[j], kMiss);
        }
    }
}

TEST(LIMCLUSERDEF, TriangularLimits) {
    {
        // Bounds equal to the curve: widths of 0 give the curve itself.
        UserCurve c = stages();
        c.errhi = c.q;
        c.errlo = c.q;
        const UserResult r = run(c, false, 3);
        for (int j = 0; j < 44; ++j)
            for (float v : {r.sc1[j], r.sc2[j], r.sc3[j], r.sc4[j]}) EXPECT_NEAR(v, r.sdam[j], 1e-4f);
    }
    {
        // Upper bound 1 above, lower bound 0.5 below every stage.
        const UserResult r = run(stages(), false, 3);
        // Exceedance levels of sc1 to sc4, hence the 1 - level for the quantile. The curve is the
        // peak of the triangle, with a third of the probability below it. The 0.02 quantile lies
        // sqrt(0.02·1.5·0.5) = 0.122 above the lower bound, so sc1 is about 0.378 below the curve.
        const float levels[] = {0.98f, 0.66f, 0.34f, 0.02f};
        for (int j = 0; j < 44; ++j) {
            EXPECT_EQ(r.sferr[j], kMiss);
            const boost::math::triangular_distribution<double> tri(r.sdam[j] - 0.5, r.sdam[j], r.sdam[j] + 1.0);
            const float* limits[] = {&r.sc1[j], &r.sc2[j], &r.sc3[j], &r.sc4[j]};
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(*limits[c], boost::math::quantile(tri, 1.0 - levels[c]), 1e-3) << j << " " << c;
        }
    }
}

TEST(LIMCLUSERDEF, TypesNotHandledHere) {
    {
        const UserResult r = run(stages(), false, -1);
        EXPECT_EQ(r.warn, "\nError, limclUserDef, uncertType is -1 but this is\n"
                          "     only for calculating limits with user defined std. error.\n");
        EXPECT_EQ(r.sc1[0], kMiss);
        EXPECT_NE(r.sdam[0], kMiss);
    }
    {
        const UserResult r = run(flows(), true, -1);
        // The limits stay at the marker in logarithms, and 10^-901 is too small for a float. Flow
        // runs therefore show 0 where stage runs show -901.
        EXPECT_EQ(r.sc1[0], 0.0f);  // 10 raised to the marker
        EXPECT_EQ(r.sc4[43], 0.0f);
    }
    {
        const UserResult r = run(stages(), false, 4);
        EXPECT_EQ(r.warn, "\nError, limclUserDef, uncertType is not implemented:   4\n");
        EXPECT_EQ(r.sc3[10], kMiss);
    }
}

TEST(LIMCLUSERDEF, InterpolationInDeviates) {
    // 0.999 lies beyond the first given point 0.99: the line through the
    // first two points in deviate space.
    const UserCurve c = stages();
    const UserResult r = run(c, false, 0);
    const double z0 = deviate(c.p[0]), z1 = deviate(c.p[1]), z = deviate(0.999);
    EXPECT_NEAR(r.sdam[0], c.q[0] + (z - z0) / (z1 - z0) * (c.q[1] - c.q[0]), 1e-3);
    // At a given probability the given value.
    EXPECT_NEAR(r.sdam[6], c.q[2], 1e-4f);  // 0.5

    // A flow equal to the marker takes part with -901 as its logarithm.
    UserCurve f = flows();
    f.q[0] = kMiss;
    const UserResult m = run(f, true, 0);
    // Row 1 is p = 0.999, extended from (0.99, -901) and (0.9, 2.6), which gives about -1562. Row
    // 7, p = 0.5, does not touch that segment and keeps its proper value.
    EXPECT_LT(m.qldam[0], -100.0f);
    EXPECT_NEAR(m.qldam[6], std::log10(f.q[2]), 1e-4f);
}

TEST(LIMCLUSERDEF, ArraysThatDoNotFit) {
    {
        UserCurve one = stages();
        // Shrinking p alone is enough to pass a one-point curve, which leaves no segment to
        // interpolate in. The call must stop before writing output, so sdam keeps its 7.
        one.p.resize(1);
        const UserResult r = run(one, false, 1);
        EXPECT_EQ(r.ierr, 1);
        EXPECT_TRUE(contains(r.warn, " *** error limcluserdef ***\n")) << r.warn;
        EXPECT_EQ(r.sdam[0], 7.0f);
    }
    {
        const UserResult r = run(stages(), false, 1, 43);
        EXPECT_EQ(r.ierr, 1);
        EXPECT_TRUE(contains(r.warn, "     array dimension kfreq 43 needs to be at least 44\n")) << r.warn;
    }
}

TEST(LIMCLUSERDEF, TraceReachesTheLogOnlyWhenItIsOpen) {
    // idebug asks for a trace here, but the log channel was never opened, so nothing may reach the
    // file.
    const UserResult closed = run(stages(), false, 1, 301, false, 1);
    EXPECT_EQ(closed.log, "");
    const UserResult open = run(flows(), true, 2, 301, true, 1);
    EXPECT_TRUE(contains(open.log, "\n\nInput frequency curve with user defined error.\n Index       Prob.     Deviate"
                                   "    Quantile        Flow  Err StdDev  Err Log SD    Err High     Err Low\n"))
        << open.log;
    EXPECT_TRUE(contains(open.log, "\n\nInterpolated frequency curve with user defined error.\n"));
    EXPECT_TRUE(contains(open.log, "\n\nConfidence limits about the graphical curve with user defined error.\n"
                                   " Index        Prob    Quantile   -2 StdDev   -1 StdDev   +1 StdDev   +2 StdDev\n"));
    EXPECT_TRUE(contains(open.log, "    44     0.00010"));
}

}  // namespace
