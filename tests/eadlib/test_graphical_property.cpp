// Property check of the graphical confidence limits on realistic records:
// the limit curves keep their order at every probability, and the standard
// errors of the order-statistics method continue without a jump across the
// ends of the band that the order statistics cover.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "GraphicalCurves.h"

using namespace graphical;

namespace {

// Curve shapes seen in practice: a skewed flow curve, a flat-topped flow
// curve, a stage curve flattening towards the rare end (overbank flow), and a
// stage curve steepening there.
Curve skewedFlows() {
    Curve c;
    c.p = annualProbabilities();
    for (float p : c.p) {
        const double z = deviate(p);
        c.q.push_back(float(std::pow(10.0, 3.2 + 0.28 * z + 0.03 * z * z)));
    }
    return c;
}

Curve flatFlows() {
    Curve c;
    c.p = annualProbabilities();
    for (float p : c.p) {
        const double z = deviate(p);
        c.q.push_back(float(std::pow(10.0, 4.0 + 0.2 * z - 0.02 * z * z)));
    }
    return c;
}

Curve steepStages() {
    Curve c;
    c.p = annualProbabilities();
    for (float p : c.p) {
        const double z = deviate(p);
        c.q.push_back(float(512.0 + 2.0 * z + 0.25 * z * z));
    }
    return c;
}

struct Shape {
    const char* name;
    Curve curve;
    bool flow;
};

// What "OrderStats.txt" tells about the tails: the extrapolation table
// (value and final standard error per point, band ends from the match-point
// markers) and the two UNNORM dumps (sample size, match point, moments).
struct Tail {
    double xn = 0, xmatch = 0, smatch = 0, xm = 0, sd = 0;
};

struct Extrapolation {
    int ibegs = 0, iends = 0;
    std::vector<double> x, s;  // from element 1
    Tail frequent, rare;
};

Extrapolation readOrderStats(const std::string& text) {
    Extrapolation e;
    e.x.push_back(0.0);
    e.s.push_back(0.0);
    std::istringstream in(text);
    std::string line;
    bool inTable = false;
    Tail* tail = nullptr;
    while (std::getline(in, line)) {
        if (line.find("called UNNORM for frequent events") != std::string::npos) tail = &e.frequent;
        if (line.find("called UNNORM for infrequent events") != std::string::npos) tail = &e.rare;
        if (tail && line.size() > 15) {
            const std::string label = line.substr(0, 6);
            const double v = std::atof(line.c_str() + 6);
            if (label == "xn    ") tail->xn = v;
            if (label == "xmatch") tail->xmatch = v;
            if (label == "smatch") tail->smatch = v;
            if (label == "xm    ") tail->xm = v;
            if (label == "sd    ") tail->sd = v;
        }
        if (line.find("scurveOrig  scurveComp") != std::string::npos) {
            inTable = true;
            tail = nullptr;
            continue;
        }
        if (!inTable) continue;
        if (line.empty()) break;
        if (line.find("Lower Match Point") != std::string::npos) {
            std::sscanf(line.c_str(), "%d", &e.ibegs);
        } else if (line.find("Upper Match Point") != std::string::npos) {
            std::sscanf(line.c_str(), "%d", &e.iends);
        } else {
            int index;
            double p, x, orig, comp, s;
            if (std::sscanf(line.c_str(), "%d %lf %lf %lf %lf %lf", &index, &p, &x, &orig, &comp, &s) == 6) {
                e.x.push_back(x);
                e.s.push_back(s);
            }
        }
    }
    return e;
}

// The tail's standard errors, continued to the band end, meet the band's
// value there. Flow curves: the normal formula with the matched sample size;
// stage curves: the line through the tail's points.
void expectContinuousAt(const Extrapolation& e, const Tail& t, int from, int to, bool flow,
                        const std::string& label) {
    if (flow) {
        const double z = (t.xmatch - t.xm) / t.sd;
        const double continued = t.sd * std::sqrt((0.5 * z * z + 1.0) / t.xn);
        EXPECT_NEAR(continued, t.smatch, 2e-3 * t.smatch + 1e-5) << label;
        return;
    }
    double sxy = 0, sxx = 0;
    for (int i = from; i <= to; ++i) {
        sxy += (e.x[i] - t.xmatch) * (e.s[i] - t.smatch);
        sxx += (e.x[i] - t.xmatch) * (e.x[i] - t.xmatch);
    }
    const double b = sxx > 0 ? sxy / sxx : 0.0;
    for (int i = from; i <= to; ++i)
        EXPECT_NEAR(e.s[i], t.smatch + b * (e.x[i] - t.xmatch), 1e-4 + 1e-3 * std::fabs(b)) << label << " i " << i;
}

TEST(GraphicalLimits, OrderedAndContinuousOnRealisticRecords) {
    const Shape shapes[] = {
        {"log-normal flows", flowCurve(), true},
        {"skewed flows", skewedFlows(), true},
        {"flat-topped flows", flatFlows(), true},
        {"overbank stages", stageCurve(), false},
        {"steepening stages", steepStages(), false},
    };
    const char* methods[] = {"order statistics", "simple method", "less simple method"};
    for (const Shape& shape : shapes) {
        for (int years : {20, 30, 50, 100}) {
            for (int method : {0, 1, 2}) {
                LimclInput in;
                in.curve = shape.curve;
                in.flow = shape.flow;
                in.method = method;
                in.nsyst = years;
                in.ordDebug = 1;
                const LimclResult r = runLimcl(in);
                const std::string label =
                    std::string(shape.name) + ", " + std::to_string(years) + " years, " + methods[method];
                ASSERT_EQ(r.ierr, 0) << label << "\n" << r.warn;

                // Ordered limits, within the smoothing tolerance (flows in
                // logarithm units).
                const double tol = shape.flow ? 1e-4 : 2e-3;
                auto scale = [&](float v) { return shape.flow ? std::log10(double(v)) : double(v); };
                for (int k = 1; k <= r.nflow; ++k) {
                    const double x = scale(r.values(shape.flow)[k - 1]);
                    const double l1 = scale(r.sc1[k - 1]), l2 = scale(r.sc2[k - 1]);
                    const double u3 = scale(r.sc3[k - 1]), u4 = scale(r.sc4[k - 1]);
                    EXPECT_LE(l1, l2 + tol) << label << " k " << k;
                    EXPECT_LE(l2, x + tol) << label << " k " << k;
                    EXPECT_LE(x, u3 + tol) << label << " k " << k;
                    EXPECT_LE(u3, u4 + tol) << label << " k " << k;
                }

                if (method != 0) continue;
                // Continuity at the ends of the order-statistics band.
                LimclInput traced = in;
                traced.ordDebug = 5;
                const LimclResult t = runLimcl(traced);
                const Extrapolation e = readOrderStats(t.orderStats);
                ASSERT_EQ(static_cast<int>(e.s.size()), r.nflow + 1) << label;
                ASSERT_GT(e.ibegs, 1) << label;
                ASSERT_LT(e.iends, r.nflow) << label;
                EXPECT_NEAR(e.frequent.smatch, e.s[e.ibegs], 1e-5) << label;
                EXPECT_NEAR(e.rare.smatch, e.s[e.iends], 1e-5) << label;
                expectContinuousAt(e, e.frequent, 1, e.ibegs - 1, shape.flow, label + ", frequent end");
                expectContinuousAt(e, e.rare, e.iends + 1, r.nflow, shape.flow, label + ", rare end");
            }
        }
    }
}

}  // namespace
