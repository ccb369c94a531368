// Graphical frequency curves with confidence limits by the three methods.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GraphicalCurves.h"
#include "GraphicalFrequency.h"

using namespace graphical;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Indexed by the method number 0, 1 or 2; a test with another method must not look up a name here.
const char* kMethodName[] = {"order statistics", "simple method", "less simple method"};

// The checks every successful run must pass.
void expectSoundCurve(const LimclInput& in, const LimclResult& r, const std::string& label) {
    // A failed ASSERT leaves this helper only, and the calling test goes on with the same result.
    ASSERT_EQ(r.ierr, 0) << label << "\n" << r.log;
    EXPECT_EQ(r.ncalc, 44) << label;
    EXPECT_EQ(r.nflow, r.nstage) << label;
    // The debug level is passed to LIMCL as a variable and must come back with the value it had.
    EXPECT_EQ(r.idebugAfter, in.idebug) << label;
    EXPECT_TRUE(r.channelsClosed) << label;
    EXPECT_TRUE(r.logExists && r.warnExists && r.orderStatsExists) << label;
    for (int j = 1; j <= 44; ++j) {
        EXPECT_FLOAT_EQ(r.pcalc[j - 1], STANDARD_PROBABILITIES[j - 1]);
        // Links each standard probability to its place in the merged curve. The position counts
        // from 1 and is checked against the range first, because it is then used as an index.
        const int k = r.nevloc[j - 1];
        ASSERT_GE(k, 1);
        ASSERT_LE(k, r.nflow);
        EXPECT_FLOAT_EQ(r.pdam[k - 1], r.pcalc[j - 1]) << label << " j " << j;
    }
    const std::vector<float>& x = r.values(in.flow);
    const std::vector<float>& e = in.flow ? r.qferr : r.sferr;
    for (int k = 1; k <= r.nflow; ++k) {
        // Probabilities must fall strictly, as equal ones are merged into one point, while
        // neighbouring values may be equal.
        if (k > 1) {
            EXPECT_LT(r.pdam[k - 1], r.pdam[k - 2]) << label << " k " << k;
            // A standard probability above the first given one takes its value.
            EXPECT_GE(x[k - 1], x[k - 2]) << label << " k " << k;
        }
        EXPECT_GE(e[k - 1], 0.0f) << label << " k " << k;
        EXPECT_TRUE(std::isfinite(e[k - 1])) << label << " k " << k;
        if (in.flow) {
            // The flow and its base-10 logarithm are returned separately and must agree; the
            // tolerance grows with the flow because a float carries a fixed number of digits.
            EXPECT_NEAR(r.qdam[k - 1], std::pow(10.0f, r.qldam[k - 1]), 1e-4f * r.qdam[k - 1]);
        }
    }
    // The given points are on the computed curve.
    for (std::size_t i = 0; i < in.curve.p.size(); ++i) {
        // The merge puts other points between the given ones, so each is looked up by its
        // probability and not by its index. A given probability that is missing from the result
        // causes no failure here.
        for (int k = 1; k <= r.nflow; ++k) {
            if (std::fabs(r.pdam[k - 1] - in.curve.p[i]) < 1e-6f) {
                EXPECT_NEAR(x[k - 1], in.curve.q[i], 2e-4f * std::fabs(in.curve.q[i])) << label << " p " << in.curve.p[i];
            }
        }
    }
}

// Six runs, each of the three methods on a flow and on a stage curve. The counts and the end
// points must not depend on the method, since the choice affects the standard errors and the
// limits drawn from them.
TEST(LIMCL, AnnualCurvesByEachMethod) {
    for (bool flow : {true, false}) {
        for (int method : {0, 1, 2}) {
            LimclInput in;
            in.curve = flow ? flowCurve() : stageCurve();
            in.flow = flow;
            in.method = method;
            in.nsyst = 30;
            const LimclResult r = runLimcl(in);
            const std::string label = std::string(flow ? "flow " : "stage ") + kMethodName[method];
            expectSoundCurve(in, r, label);
            EXPECT_EQ(r.ipoa, 0) << label;
            // 44 standard probabilities and the given ones that are not among them.
            EXPECT_EQ(r.nflow, 44 + 3) << label;
            EXPECT_FLOAT_EQ(r.pdam[0], 0.999f);
            EXPECT_FLOAT_EQ(r.pdam[r.nflow - 1], 0.0001f);
            // The limits widen with the standard error, about the curve.
            const std::vector<float>& x = r.values(flow);
            // The seventh standard probability is the median. It is taken through nevloc, because
            // the given points shift its place in the merged curve.
            const int mid = r.nevloc[6];  // 0.5
            // The four limit curves run from minus two to plus two standard errors, so at the
            // median they must stand in strict order with the computed curve between the second
            // and the third.
            EXPECT_LT(r.sc1[mid - 1], r.sc2[mid - 1]) << label;
            EXPECT_LT(r.sc2[mid - 1], x[mid - 1]) << label;
            EXPECT_LT(x[mid - 1], r.sc3[mid - 1]) << label;
            EXPECT_LT(r.sc3[mid - 1], r.sc4[mid - 1]) << label;
            if (!flow) {
                // The value -7 marks elements that LIMCL has not written: a flow run has to leave
                // the stage output alone and the other way round.
                for (int k = 1; k <= r.nflow; ++k) EXPECT_EQ(r.qdam[k - 1], -7.0f) << "flow output written";
            } else {
                for (int k = 1; k <= r.nflow; ++k) EXPECT_EQ(r.sdam[k - 1], -7.0f) << "stage output written";
            }
        }
    }
}

TEST(LIMCL, SimpleMethodAtTheMeanIsSdOverRootN) {
    // The simple method's standard error grows away from the mean of the curve.
    LimclInput in;
    in.curve = stageCurve();
    in.flow = false;
    in.method = 1;
    in.nsyst = 25;
    const LimclResult r = runLimcl(in);
    ASSERT_EQ(r.ierr, 0);
    // Finds the point with the smallest error, counted from 1; with equal errors the first one is
    // kept. Its place depends on the curve, so no fixed probability is assumed.
    int kmin = 1;
    for (int k = 2; k <= r.nflow; ++k)
        if (r.sferr[k - 1] < r.sferr[kmin - 1]) kmin = k;
    // The curve's standard deviation over the band is close to 3: sd/5 at the bottom.
    EXPECT_NEAR(r.sferr[kmin - 1], 3.0f / 5.0f, 0.1f);
    // The last point is 0.0001, far from the mean, where the error must have grown to more than
    // twice its smallest value.
    EXPECT_GT(r.sferr[r.nflow - 1], 2.0f * r.sferr[kmin - 1]);
}

// Puts three points with 3, 2 and 1 events per year in front of an annual curve. The annual part
// is treated as before, and the errors of the added points are derived from it.
TEST(LIMCL, PartialDurationCurve) {
    for (bool flow : {true, false}) {
        for (int method : {0, 1, 2}) {
            Curve annual = flow ? flowCurve() : stageCurve();
            Curve c;
            c.p = {3.0f, 2.0f, 1.0f};
            // The new values are built below the first annual value, by factors for flows and by
            // differences for stages, so that the whole curve still rises.
            const float first = annual.q.front();
            c.q = flow ? std::vector<float>{first * 0.5f, first * 0.7f, first * 0.9f}
                       : std::vector<float>{first - 3.0f, first - 2.0f, first - 1.0f};
            c.p.insert(c.p.end(), annual.p.begin(), annual.p.end());
            c.q.insert(c.q.end(), annual.q.begin(), annual.q.end());
            LimclInput in;
            in.curve = c;
            in.flow = flow;
            in.method = method;
            const LimclResult r = runLimcl(in);
            const std::string label = std::string(flow ? "flow " : "stage ") + kMethodName[method];
            expectSoundCurve(in, r, label);
            EXPECT_EQ(r.ipoa, 1);
            // No frequent-end point for a partial-duration curve, one at the rare end.
            EXPECT_EQ(r.nflow, 3 + 44 + 3) << label;
            const std::vector<float>& e = flow ? r.qferr : r.sferr;
            const std::vector<float>& x = flow ? r.qldam : r.sdam;
            for (int k = 1; k <= 3; ++k) {
                EXPECT_FLOAT_EQ(r.pdam[k - 1], c.p[k - 1]);
                // Flows are compared as logarithms, the form in which qldam returns them.
                EXPECT_FLOAT_EQ(x[k - 1], flow ? std::log10(c.q[k - 1]) : c.q[k - 1]);
            }
            // The error grows from 0 at the first point to that of the fourth, the first one below
            // one event per year, in equal steps by position: 0, 1/3, 2/3. Steps by probability
            // would put the point at 2.0 about halfway.
            EXPECT_NEAR(e[0], 0.0f, 1e-6f) << label;
            EXPECT_NEAR(e[1], e[3] / 3.0f, 1e-6f) << label;
            EXPECT_NEAR(e[2], 2.0f * e[3] / 3.0f, 1e-6f) << label;
        }
    }
}

TEST(LIMCL, OrderStatisticsFileAndTrace) {
    LimclInput in;
    in.curve = flowCurve();
    in.method = 0;
    in.idebug = 5;
    // The order statistics file has its own debug level, separate from idebug, which governs the
    // trace in the log.
    in.ordDebug = 5;
    const LimclResult r = runLimcl(in);
    ASSERT_EQ(r.ierr, 0) << r.log;
    EXPECT_TRUE(contains(r.orderStats, "\n\nSUBROUTINE LIMIT\n")) << r.orderStats;
    EXPECT_TRUE(contains(r.orderStats, "Lower Match Point\n"));
    EXPECT_TRUE(contains(r.orderStats, "Upper Match Point\n"));
    EXPECT_TRUE(contains(r.orderStats, "After call to INTSD"));
    EXPECT_TRUE(contains(r.orderStats, "SUBROUTINE EVSET"));
    EXPECT_TRUE(contains(r.log, " *** debug from limcl ***\n     input values \n    flow or stage  iopt  0\n"
                                "    record length (years)  30\n"))
        << r.log.substr(0, 400);
    // The 16 old values are the given points together with the ones added at the two ends of the
    // curve.
    EXPECT_TRUE(contains(r.log, "phyp, qdum1 (old)            Num Values:   16\n")) << r.log;
    // The label is cut to 29 columns and the count follows directly, which is why the last word
    // breaks off. The shorter label above is padded with blanks to the same width.
    EXPECT_TRUE(contains(r.log, "pcalc, qdum2 (conditional eveNum Values:   44\n"));
    EXPECT_TRUE(contains(r.log, " partial or annual flag  0\n"));
    EXPECT_TRUE(contains(r.log, " Leaving LIMIT\n"));
    EXPECT_TRUE(contains(r.log, "             confidence limits flow frequency\n"));
    // The last two columns show the lower limits before they are held at the lowest value.
    EXPECT_TRUE(contains(r.log, "              freq       flow      -two      -one      +one      +two   sc1Raw    sc2Raw"));
}

// Warnings about the extension are expected in ordinary use: they go to the log, while the warning
// file stays empty. The missing word "limcl" shows that no trace was written.
TEST(LIMCL, QuietRunWritesOnlyTheExtensionWarnings) {
    LimclInput in;
    in.curve = flowCurve();
    in.method = 1;
    const LimclResult r = runLimcl(in);
    ASSERT_EQ(r.ierr, 0);
    EXPECT_FALSE(contains(r.log, "limcl"));
    EXPECT_TRUE(contains(r.log, "**** warning frequency curve extended to"));
    EXPECT_EQ(r.warn, "");
    EXPECT_EQ(r.orderStats, "");
}

TEST(LIMCL, SmallFlowsUseTheLogarithmOfOneHundredth) {
    LimclInput in;
    in.curve = flowCurve();
    // Zero has no logarithm. LIMCL puts 0.01 in its place, reports it, and goes on without an
    // error, so the curve starts at log10(0.01) = -2.
    in.curve.q[0] = 0.0f;
    in.method = 1;
    const LimclResult r = runLimcl(in);
    ASSERT_EQ(r.ierr, 0);
    EXPECT_TRUE(contains(r.log, " *** warning limcl ***\n specified flow  0 exceedance probability  0.99\n"
                                " log transform of  0.01  substituted\n"))
        << r.log;
    const int k = 2;  // 0.99 follows the added 0.999
    EXPECT_FLOAT_EQ(r.pdam[k - 1], 0.99f);
    EXPECT_FLOAT_EQ(r.qldam[k - 1], -2.0f);
}

TEST(LIMCL, StageLowerLimitsHeldAtTheLowestStage) {
    LimclInput in;
    in.curve = stageCurve();
    in.flow = false;
    in.method = 1;
    // A short record makes the standard errors large, which pushes the lower limits below the
    // lowest stage. Six years are enough for the simple method.
    in.nsyst = 6;
    in.idebug = 2;
    const LimclResult r = runLimcl(in);
    ASSERT_EQ(r.ierr, 0);
    const float lowest = r.sdam[0];
    // The minus-two curve would fall below the lowest stage at the frequent end.
    EXPECT_LT(r.sdam[0] - 2.0f * r.sferr[0], lowest);
    for (int k = 1; k <= r.nflow; ++k) {
        // Both lower curves are held, at every point and not just at the frequent end; the small
        // allowance covers float rounding.
        EXPECT_GE(r.sc1[k - 1], lowest - 1e-4f) << k;
        EXPECT_GE(r.sc2[k - 1], lowest - 1e-4f) << k;
    }
    // At the first point the held value is the lowest stage itself.
    EXPECT_FLOAT_EQ(r.sc1[0], lowest);
    // The trace shows the raw value beside the held one.
    EXPECT_TRUE(contains(r.log, "             confidence limits stage frequency\n"));
}

struct FailureCase {
    const char* name;
    LimclInput input;
    std::vector<std::string> lines;  // in the log and then in the warning file
};

// Builds the input for an expected failure. By default it is a flow curve by order statistics, and
// the remaining settings keep their usual values, so one changed item is the cause of the error.
LimclInput failing(Curve c, bool flow = true, int method = 0) {
    LimclInput in;
    in.curve = c;
    in.flow = flow;
    in.method = method;
    return in;
}

TEST(LIMCL, FailureTable) {
    Curve flat = flowCurve();
    // Equal neighbours are enough to break the rule: flows have to rise strictly from point to
    // point.
    flat.q[1] = flat.q[0];
    Curve rising = flowCurve();
    rising.p[1] = rising.p[0];
    Curve allPartial;
    // Two points pass the count of given points and fail later in the extension, where no deviate
    // can be formed. A single point such as the next one is already refused by LIMCL's own check.
    allPartial.p = {3.0f, 2.0f};
    allPartial.q = {10.0f, 20.0f};
    Curve onePartial;
    onePartial.p = {2.0f};
    onePartial.q = {10.0f};
    LimclInput shortK = failing(flowCurve());
    // One below the 44 standard probabilities that have to fit.
    shortK.kcalc = 43;
    LimclInput noRoom = failing(flowCurve());
    // The room is judged by the sum of both inputs, before shared probabilities are merged. The 16
    // points of the extended curve and the 44 standard ones make 60, too many for 50, although the
    // merged curve would have just 47.
    noRoom.kfreq = 50;
    LimclInput badMethod = failing(flowCurve(), false, 3);
    LimclInput shortRecord = failing(flowCurve());
    // The longest record that order statistics refuse; six years would be the first to pass this
    // limit.
    shortRecord.nsyst = 5;
    LimclInput manyPoints = failing(flowCurve(), true, 2);
    manyPoints.curve.p.clear();
    manyPoints.curve.q.clear();
    // Gives 180 probabilities falling evenly from 0.9925 to 0.008, all valid and in order.
    for (int i = 1; i <= 180; ++i) manyPoints.curve.p.push_back(0.998f - 0.0055f * i);
    // The flows are computed for these probabilities, so the curve itself is sound and the number
    // of points is what the less simple method rejects.
    manyPoints.curve = flowCurve(manyPoints.curve.p);

    // The rows expect two layers of messages where an inner routine fails: its own line, and then
    // the line of LIMCL naming the call.
    const FailureCase cases[] = {
        {"kcalc below 44", shortK,
         {" *** error limcl ***", "   input array dimension kcalc  43", "   needs to be at least  44"}},
        {"equal flows", failing(flat),
         {" *** error limcl ***", " flows not monontonically decreasing "}},
        {"equal stages", failing([&] { Curve c = stageCurve(); c.q[1] = c.q[0]; return c; }(), false),
         {" *** error limcl ***", " flows not monontonically decreasing "}},
        {"probabilities not decreasing", failing(rising),
         {" *** error limcl ***", " exceedance frequencies not monotonically increasing"}},
        {"one point at one event per year or more", failing(onePartial),
         {" *** error limcl ***", "  not enough events per year less than one "}},
        {"every point at one event per year or more", failing(allPartial),
         {" extfr error calling sndisi", " *** limcl error calling extfr - flows"}},
        {"no room for the merge", noRoom, {" *** error evset ***", " *** limcl error calling evset ***"}},
        {"unknown method", badMethod, {" *** error limcl calling limit for stage"}},
        {"record too short for order statistics", shortRecord,
         {"    systematic record too short for order statistics", " *** error limcl calling limit for discharge"}},
        {"too many points for the less simple method", manyPoints,
         {"  *** error limit_simple ***", " *** error limcl calling limit for discharge"}},
        {"no given point", failing(Curve{}),
         {" *** error limcl ***", "   number of given points nfreq  0"}},
    };
    for (const auto& c : cases) {
        const LimclResult r = runLimcl(c.input);
        EXPECT_EQ(r.ierr, 1) << c.name;
        // A failed run has to clean up like a successful one: the channels are closed and the
        // three files exist.
        EXPECT_TRUE(r.channelsClosed) << c.name;
        EXPECT_TRUE(r.logExists && r.warnExists && r.orderStatsExists) << c.name;
        for (const std::string& line : c.lines) {
            // With the newline added the text must reach the end of its line, so extra words after
            // it are noticed.
            EXPECT_TRUE(contains(r.log, line + "\n")) << c.name << ": " << line << "\n" << r.log;
            // The inner routines' own lines go to the log only.
            if (line.rfind(" extfr", 0) != 0 && line.find("error evset") == std::string::npos &&
                line.find("too short") == std::string::npos) {
                // The head from limit_simple is not among the exceptions, so it has to stand in
                // both files.
                EXPECT_TRUE(contains(r.warn, line + "\n")) << c.name << ": " << line << "\n" << r.warn;
            }
        }
    }
}

TEST(LIMCL, OffendingPairIsReported) {
    Curve c = flowCurve();
    c.q[3] = c.q[2];
    // Both rules are broken at the same pair, to show that the flow error does not stop the check
    // of the probabilities. The two messages come first and the offending values follow once.
    c.p[3] = c.p[2];
    const LimclResult r = runLimcl(failing(c));
    ASSERT_EQ(r.ierr, 1);
    const std::string tail = " *** error limcl ***\n flows not monontonically decreasing \n *** error limcl ***\n"
                             " exceedance frequencies not monotonically increasing\n flows  " +
                             eadlib::freeNumber(c.q[2]) + " " + eadlib::freeNumber(c.q[3]) + "\n frequencies 0.8 0.8\n";
    EXPECT_TRUE(contains(r.log, tail)) << r.log;
    // The warning file is compared whole, whereas the log also may hold other lines and is
    // searched.
    EXPECT_EQ(r.warn, tail);
}

TEST(LIMCL, KcalcErrorSetsNothing) {
    LimclInput in = failing(flowCurve());
    in.kcalc = 43;
    const LimclResult r = runLimcl(in);
    // The check of kcalc comes before any output is written: the count keeps its -1 and the
    // probabilities keep the -7 they were filled with.
    EXPECT_EQ(r.ncalc, -1);
    EXPECT_EQ(r.pcalc[0], -7.0f);
}

}  // namespace
