#pragma once
// Realistic graphical frequency curves and a runner of LIMCL for the tests of
// the confidence-limit routines.

#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <string>
#include <vector>

#include "GraphicalFrequency.h"
#include "NumericsScratch.h"

namespace graphical {

// Standard normal deviate exceeded with probability p.
inline double deviate(double p) {
    return boost::math::quantile(boost::math::complement(boost::math::normal(), p));
}

struct Curve {
    std::vector<float> p;  // exceedance probabilities, decreasing
    std::vector<float> q;  // flows or stages, increasing
};

// Given probabilities of an annual curve; several differ from the standard ones.
inline std::vector<float> annualProbabilities() {
    return {0.99f, 0.95f, 0.8f, 0.6f, 0.5f, 0.33f, 0.2f, 0.1f, 0.04f, 0.02f, 0.012f, 0.01f, 0.005f, 0.002f};
}

// Flows of a log-normal curve: log10 Q = 3.5 + 0.25 z.
inline Curve flowCurve(std::vector<float> p = annualProbabilities()) {
    Curve c;
    c.p = p;
    for (float v : p) c.q.push_back(float(std::pow(10.0, 3.5 + 0.25 * deviate(v))));
    return c;
}

// Stages rising ever more slowly towards the rare end: 100 + 3 z - 0.15 z^2.
inline Curve stageCurve(std::vector<float> p = annualProbabilities()) {
    Curve c;
    c.p = p;
    for (float v : p) {
        const double z = deviate(v);
        c.q.push_back(float(100.0 + 3.0 * z - 0.15 * z * z));
    }
    return c;
}

struct LimclResult {
    int ierr = -1;
    int ipoa = -1;
    int ncalc = -1;
    int nflow = -1;
    int nstage = -1;
    int idebugAfter = 0;
    std::vector<int> nevloc;
    std::vector<float> pcalc, qdam, qldam, qferr, sdam, sferr, pdam, sc1, sc2, sc3, sc4;
    std::string log, warn, orderStats;
    bool logExists = false, warnExists = false, orderStatsExists = false, channelsClosed = false;

    // Value and standard error of computed point k (1-based), in the units of
    // the limit curves (flows or stages).
    const std::vector<float>& values(bool flow) const { return flow ? qdam : sdam; }
};

struct LimclInput {
    Curve curve;
    bool flow = true;
    int method = 0;
    int nsyst = 30;
    int idebug = 0;
    int ordDebug = 0;
    int kcalc = 44;
    int kfreq = 301;
    float pMatchHi = 0.9f;
    float pMatchLo = 0.01f;
};

inline LimclResult runLimcl(const LimclInput& in) {
    NumericsScratch scratch;
    LimclResult r;
    const int vec = std::max(in.kfreq, 1);
    r.nevloc.assign(std::max(in.kcalc, 1), 0);
    r.pcalc.assign(std::max(in.kcalc, 1), -7.0f);
    for (auto* v : {&r.qdam, &r.qldam, &r.qferr, &r.sdam, &r.sferr, &r.pdam, &r.sc1, &r.sc2, &r.sc3, &r.sc4})
        v->assign(vec, -7.0f);
    std::vector<float> p = in.curve.p, q = in.curve.q;
    const int nfreq = static_cast<int>(p.size());
    p.resize(std::max(nfreq, 1));
    q.resize(std::max(nfreq, 1));
    std::vector<float> errsd(p.size(), 0.0f);
    int idebug = in.idebug;
    const int iopt = in.flow ? 0 : 1;
    const int uncertType = -1;
    const int iord = 9;
    LIMCL(r.ierr, idebug, r.ipoa, iopt, uncertType, in.method, in.nsyst, nfreq, r.ncalc, r.nflow, r.nstage, in.kcalc,
          in.kfreq, iord, in.ordDebug, r.nevloc.data(), q.data(), p.data(), errsd.data(), r.pcalc.data(),
          r.qdam.data(), r.qldam.data(), r.qferr.data(), r.sdam.data(), r.sferr.data(), r.pdam.data(), r.sc1.data(),
          r.sc2.data(), r.sc3.data(), r.sc4.data(), in.pMatchHi, in.pMatchLo);
    r.idebugAfter = idebug;
    r.channelsClosed = !eadlib::isChannelOpen(eadlib::kLogChannel) && !eadlib::isChannelOpen(eadlib::kWarnChannel) &&
                       !eadlib::isChannelOpen(iord);
    // Every file is closed on return: nothing may stay open for the next call.
    r.logExists = scratch.exists("zeblog.txt");
    r.warnExists = scratch.exists("warn.txt");
    r.orderStatsExists = scratch.exists("OrderStats.txt");
    r.log = scratch.read("zeblog.txt");
    r.warn = scratch.read("warn.txt");
    r.orderStats = scratch.read("OrderStats.txt");
    return r;
}

}  // namespace graphical
