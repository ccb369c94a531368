// Expected annual damage without simulation: the integral at nine fixed
// confidence limits with refinement of the probability grid, and the 5 % and
// 95 % curves of the result graphs.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ErrorLimits.h"
#include "Interpolation.h"
#include "LogPearson3.h"
#include "Distributions.h"
#include "ead/EadFormat.h"
#include "ead/EadInternal.h"

namespace eadlib {

// Integrates damage over exceedance probability by trapezoids, then builds a finer grid by halving
// the intervals that matter. Callers must look at inew: it is 1 only when the whole new grid was
// written, with ndum points. Every early return leaves inew at 0 and ndum untouched, and the
// output arrays may then be partly filled. ierr becomes 1 only when a normal deviate cannot be
// found, so a full array is not an error.
void NUMEAD(int& ilog, int& ierr, int& inew, int& n, int& ndum, int& maxpts, int& iestim, int& iter, int& kfr,
            float& ead, float* prob, float* second, float* damage, float* pdum, float* secondNew, float* damageNew,
            float* contrib, float* third, float* thirdNew) {
    ierr = 0;
    inew = 0;
    Vec1<float> p(prob), s(second), d(damage), pn(pdum), sn(secondNew), dn(damageNew), c(contrib), t(third),
        tn(thirdNew);
    float sum = 0.0f;
    for (int i = 1; i <= n - 1; ++i) {
        // Probabilities are expected to descend, so the difference is positive. With p = 0.5, 0.1
        // and damage 0, 100 the one interval gives 50 * 0.4 = 20. The value is stored under the
        // index of the interval's right end, so c(1) is never set.
        c(i + 1) = (d(i) + d(i + 1)) / 2.0f * (p(i) - p(i + 1));
        sum += c(i + 1);
    }
    // The tail beyond the last point is taken as a rectangle at the last damage: in the same
    // example 0.1 * 100 = 10 is added, for an EAD of 30. With n below 1 the result is 0 and no
    // grid is built.
    ead = sum + (n >= 1 ? p(n) * d(n) : 0.0f);
    if (n < 1) return;
    // An interval is worth halving only if it adds more than a thousandth of the average share per
    // point. For an EAD of 30 on 2 points that is 0.015. When all damages are zero the threshold
    // is zero too, and no interval exceeds it, so the grid comes back unchanged with inew = 1.
    const float threshold = (ead / static_cast<float>(n)) * 0.001f;

    int count = 1;
    // The first point is copied here because the loop below appends only the right end of each
    // interval, after its midpoint if there is one.
    pn(1) = p(1);
    sn(1) = s(1);
    dn(1) = d(1);
    tn(1) = t(1);
    auto limitBlock = [&]() {
        writeEmpty(ilog);
        writeLine(ilog, "NUMEAD");
        writeLine(ilog, "        Maximum number of ordinates were added.");
        writeLine(ilog, "        ndum =            " + fmtInt(n, 8));
        writeLine(ilog, "        new =             " + fmtInt(count, 8));
        writeLine(ilog, "        iestim =          " + fmtInt(iestim, 8));
        writeLine(ilog, "        iter =            " + fmtInt(iter, 8));
    };
    auto append = [&](int i) {
        ++count;
        pn(count) = p(i);
        sn(count) = s(i);
        dn(count) = d(i);
        tn(count) = t(i);
    };
    for (int i = 1; i <= n - 1; ++i) {
        if (c(i + 1) <= threshold) {
            // One slot is needed for an interval that is kept whole, two for one that is halved.
            // Testing before writing keeps the output within maxpts.
            if (count + 1 > maxpts) {
                limitBlock();
                return;
            }
            append(i + 1);
            continue;
        }
        if (count + 2 > maxpts) {
            writeFree(ilog, "*** warning numead ***");
            writeFree(ilog, " exceeded array dimension in ");
            writeFree(ilog, " in improving ead accuracy ");
            limitBlock();
            return;
        }
        float pm = 0.0f;
        // Close to probability 1 the normal deviate grows without bound, so the plain average is
        // used there. Elsewhere the midpoint is taken between deviates, which suits a frequency
        // curve: for 0.5 and 0.1 the deviates are 0 and about 1.28 in size, and half of that gives
        // about 0.26, not 0.30.
        if (p(i) >= 0.9999f) {
            pm = (p(i) + p(i + 1)) / 2.0f;
        } else {
            int e1 = 0, e2 = 0;
            const float z1 = SNDISI(ilog, p(i), e1);
            const float z2 = SNDISI(ilog, p(i + 1), e2);
            if (e1 > 0 || e2 > 0) {
                writeFree(ilog, "*** numead error calling sndisi ***");
                writeFree(ilog, "   probability ", p(1));
                ierr = 1;
                return;
            }
            // Deviates this close would put the midpoint on top of its neighbours. The whole
            // refinement is given up, not just this interval, and the caller keeps its present
            // grid because inew is still 0.
            if (std::fabs(z1 - z2) < 1e-7f) {
                writeFree(ilog, "*** numead warning, deviates ***");
                writeFree(ilog, "    Deviates don't change this ", "increment. Accuracy assumed good enough.");
                writeFree(ilog, "    pdum(i-1), pdum(i):   ", p(i), p(i + 1));
                limitBlock();
                return;
            }
            const float zm = (z1 + z2) / 2.0f;
            pm = SNDIST(zm);
        }
        ++count;
        pn(count) = pm;
        // Stage, damage and the third column are halved by position, not interpolated at pm. They
        // are therefore only estimates; EADACC takes the probabilities from here and evaluates the
        // curves again.
        sn(count) = s(i) + 0.5f * (s(i + 1) - s(i));
        dn(count) = d(i) + 0.5f * (d(i + 1) - d(i));
        tn(count) = t(i) + 0.5f * (t(i + 1) - t(i));
        append(i + 1);
    }
    ndum = count;
    inew = 1;
}

// Computes one EAD for the confidence limits already set in c.ws.climit: GENCRV makes the flow and
// stage curves, the damage routine fills w.dp, and the integral is taken over its column ncatp1.
// The caller sets climit, ibeg and ifail beforehand. On an error ierr is set and ead keeps its old
// value. The running extremes in the state are widened at each successful call, including those
// made by FRQPOS.
void EADLIM(EadCall& c, int isim, float* qflow, float* qtran, float* stage, float* pdamlv, int& ibeg, int& ifail,
            float& ead, float& rlevee) {
    EadState& w = c.ws;
    int& ierr = c.ierr;
    int ilog = c.ilog;
    if (c.idebug >= 5) writeFree(ilog, "*** eadlim calling gencrv ***");
    GENCRV(c, ierr, qflow, stage);
    if (ierr > 0) {
        writeFree(ilog, "*** error eadlim calling gencrv ***");
        return;
    }
    // Both damage tables are cleared over their full 200 by 21 extent, so nothing from a longer
    // grid or an earlier limit is left behind in rows this call does not fill.
    std::fill(w.dp.v, w.dp.v + 200 * 21, 0.0f);
    std::fill(w.dpwk.v, w.dpwk.v + 200 * 21, 0.0f);
    if (c.idebug >= 5) {
        writeFree(ilog, "*** debug eadlim ***");
        writeFree(ilog, "    call damqnt ");
    }
    DamqntCurves k;
    k.idebug = c.idebug;
    k.isim = isim;
    k.isimtr = isim;
    k.qpu = qflow;
    k.qp = qtran;
    k.sp = stage;
    k.pdam = w.pcalc.data();
    k.pdamlv = pdamlv;
    k.swave = w.swave();
    k.sinter = w.sinter();
    k.seff = w.seff.data();
    k.tran = c.tranlm.data();
    k.srat = c.serrlm.data();
    k.wrun = c.swlm.data();
    k.damage = w.damlm.data();
    k.dp = w.dp.data();
    float damqntEad = 0.0f, aepgeo = 0.0f;
    callDamqnt(c, k, ibeg, ifail, rlevee, damqntEad, aepgeo);
    if (ierr > 0) {
        writeFree(ilog, "*** error eadlim calling damqnt ***");
        return;
    }
    Vec1<float> s(stage);
    // Only the two ends of the stage curve are looked at, which gives its range as long as stage
    // does not fall from the first point to the last.
    w.stgmin = std::min(w.stgmin, s(1));
    w.stgmax = std::max(w.stgmax, s(c.nsfr));

    int kfr = kEadPoints;
    float* total = w.dp.col(c.ncatp1);
    // Without a levee the damage is integrated over the grid probabilities from the first point.
    // With one, a limit at which the levee does not fail (ifail not 1) has an EAD of zero, and the
    // other cases integrate from ibeg.
    if (c.iopt(5) == 0) {
        ibeg = 1;
        CEAD(ibeg, ilog, c.idebug, isim, c.nsfr, kfr, ead, total, w.pcalc.data());
    } else {
        ead = 0.0f;
        if (ifail == 1) {
            // Geotechnical failure integrates inside the levee routine; the
            // wave-overtopping path does not reach it and is integrated here.
            const bool geotechIntegrated = c.levee == 1 && !(c.iopt(4) == 1 && c.iwave != 0);
            // With levee = 1, iopt(4) = 1 and iwave = 0 the integral already made inside the
            // routine is used; with iwave = 2 CEAD makes it here. CEAD then works on pdamlv, the
            // probabilities the levee routine returned, and not on w.pcalc.
            if (geotechIntegrated)
                ead = damqntEad;
            else
                CEAD(ibeg, ilog, c.idebug, isim, c.nsfr, kfr, ead, total, pdamlv);
        }
    }
    w.eadmin = std::min(w.eadmin, ead);
    w.eadmax = std::max(w.eadmax, ead);
    // rlevee is turned into its complement: 0.98 is recorded as 0.02.
    w.aepmin = std::min(w.aepmin, 1.0f - rlevee);
    w.aepmax = std::max(w.aepmax, 1.0f - rlevee);
}

namespace {

// The working frequency grid: probabilities and the curve columns that the
// integration refines together.
struct Grid {
    // The arrays are indexed from 0 while the working state is indexed from 1, so point i of the
    // state is element i - 1 here. Entries from n onwards carry no grid points but are copied
    // along.
    int n = 0;
    std::array<float, 200> pcalc{}, qfrl{}, qfrdev{}, qfrerr{}, qfrhi{}, qfrlo{}, qfrbth{}, qfrrat{}, qfr{}, sfr{},
        sfrerr{}, sfrhi{}, sfrlo{}, sfrbth{}, sfrrat{};
};

// Takes a full copy by value, so the later refinement cannot alter it. The point count comes from
// nfrw.
void saveGrid(EadCall& c, Grid& g) {
    EadState& w = c.ws;
    g.n = c.nfrw;
    auto cp = [](std::array<float, 200>& to, const Arr1<float, 200>& from) {
        std::copy(from.v, from.v + 200, to.begin());
    };
    cp(g.pcalc, w.pcalc);
    cp(g.qfrl, w.qfrl);
    cp(g.qfrdev, w.qfrdev);
    cp(g.qfrerr, w.qfrerr);
    cp(g.qfrhi, w.qfrhi);
    cp(g.qfrlo, w.qfrlo);
    cp(g.qfrbth, w.qfrbth);
    cp(g.qfrrat, w.qfrrat);
    cp(g.qfr, w.qfr);
    cp(g.sfr, w.sfr);
    cp(g.sfrerr, w.sfrerr);
    cp(g.sfrhi, w.sfrhi);
    cp(g.sfrlo, w.sfrlo);
    cp(g.sfrbth, w.sfrbth);
    cp(g.sfrrat, w.sfrrat);
}

// Writes a grid back into the working state. It sets nfrw and nsfr to the same count, which keeps
// the frequency and stage loops on one length; all 200 entries of each column are replaced.
void installGrid(EadCall& c, const Grid& g) {
    EadState& w = c.ws;
    c.nfrw = c.nsfr = g.n;
    auto cp = [](Arr1<float, 200>& to, const std::array<float, 200>& from) { std::copy(from.begin(), from.end(), to.v); };
    cp(w.pcalc, g.pcalc);
    cp(w.qfrl, g.qfrl);
    cp(w.qfrdev, g.qfrdev);
    cp(w.qfrerr, g.qfrerr);
    cp(w.qfrhi, g.qfrhi);
    cp(w.qfrlo, g.qfrlo);
    cp(w.qfrbth, g.qfrbth);
    cp(w.qfrrat, g.qfrrat);
    cp(w.qfr, g.qfr);
    cp(w.sfr, g.sfr);
    cp(w.sfrerr, g.sfrerr);
    cp(w.sfrhi, g.sfrhi);
    cp(w.sfrlo, g.sfrlo);
    cp(w.sfrbth, g.sfrbth);
    cp(w.sfrrat, g.sfrrat);
}

// Evaluates the frequency curve at the probabilities g.pcalc(1..g.n) from
// the present working grid.
bool evaluateCurve(EadCall& c, Grid& g) {
    EadState& w = c.ws;
    int& ierr = c.ierr;
    int ilog = c.ilog, iwarn = c.iwarn;
    int kfr = kEadPoints;
    const bool discharge = c.iopt(1) == 0;
    // An analytic discharge curve is computed afresh from its three moments, so repeated
    // refinement adds no interpolation error. All other curves are interpolated from the present
    // working grid, which may itself be a refined one. Only g is written, so the working grid must
    // still be intact when this is called.
    if (c.ifreq == 0 && discharge) {
        int itype = 0, nord = 0, quiet = 0;
        float mean = c.qmom(1), sd = c.qmom(2), skew = c.qmom(3);
        std::array<float, 200> prob{};
        LP3CRV(ilog, iwarn, ierr, quiet, itype, g.n, nord, kfr, kfr, mean, sd, skew, c.qfit.data(), g.qfr.data(),
               g.qfrl.data(), g.qfrdev.data(), g.pcalc.data(), prob.data());
        if (ierr > 0) {
            writeFree(ilog, "*** error eadacc calling lp3crv ***");
            return false;
        }
    } else {
        const bool tri = c.igrerr == 3;
        float* v = discharge ? w.qfrl.data() : w.sfr.data();
        float* e = discharge ? w.qfrerr.data() : w.sfrerr.data();
        float* hi = discharge ? w.qfrhi.data() : w.sfrhi.data();
        float* lo = discharge ? w.qfrlo.data() : w.sfrlo.data();
        float* vn = discharge ? g.qfrl.data() : g.sfr.data();
        float* en = discharge ? g.qfrerr.data() : g.sfrerr.data();
        float* hin = discharge ? g.qfrhi.data() : g.sfrhi.data();
        float* lon = discharge ? g.qfrlo.data() : g.sfrlo.data();
        if (tri)
            INTPQT3(ilog, ierr, c.nfrw, g.n, kfr, kfr, v, w.pcalc.data(), e, hi, lo, vn, g.pcalc.data(), en, hin, lon);
        else
            INTPQT(ilog, ierr, c.nfrw, g.n, kfr, kfr, v, w.pcalc.data(), e, vn, g.pcalc.data(), en);
        if (ierr > 0) {
            writeFree(ilog, "*** error eadacc calling intpqt ***");
            return false;
        }
        // Interpolation runs on the logarithm of discharge, so the flows are rebuilt from it: a
        // log of 3 becomes 1000.
        if (discharge)
            for (int i = 0; i < g.n; ++i) g.qfr[i] = std::pow(10.0f, g.qfrl[i]);
        // The angle and ratio columns depend on the high and low errors, so they are derived again
        // at the new points instead of being interpolated themselves.
        if (tri) {
            if (discharge)
                ANGLE(g.n, kfr, g.qfrhi.data(), g.qfrlo.data(), g.qfrbth.data(), g.qfrrat.data());
            else
                ANGLE(g.n, kfr, g.sfrhi.data(), g.sfrlo.data(), g.sfrbth.data(), g.sfrrat.data());
        }
    }
    return true;
}

}  // namespace

// Refines the probability grid until the EAD settles, at each of nine confidence limits in turn. A
// first damage call supplies the stage frequencies. Then, for each limit, EADLIM gives a starting
// EAD, NUMEAD proposes a finer grid, evaluateCurve fills it and EADLIM integrates again. The grid
// left by one limit is the start for the next, so the points gathered depend on the order of
// kLimits. Any error ends the work with ierr set and the grid as it then stands.
void EADACC(EadCall& c) {
    EadState& w = c.ws;
    int& ierr = c.ierr;
    int ilog = c.ilog;
    const bool discharge = c.iopt(1) == 0;
    const bool withLevee = c.iopt(5) == 1;
    static const float kLimits[9] = {0.5f, 0.25f, 0.75f, 0.05f, 0.95f, 0.99f, 0.01f, 0.999f, 0.001f};
    float eadbeg[9] = {}, eadend[9] = {};

    w.iaccfl = 1;
    // Minima start very high and maxima low so that the first EADLIM call replaces them. They must
    // be reset before the first limit. eadmax starts at 0.1, so it never ends below that.
    w.stgmin = 1e37f;
    w.stgmax = 0.0f;
    w.eadmin = 1e37f;
    w.eadmax = 0.1f;
    w.aepmin = 1.0f;
    w.aepmax = 0.0f;

    for (int i = 1; i <= c.nfrw; ++i) {
        if (discharge) {
            w.qpu(i) = std::pow(10.0f, w.qfrl(i));
        } else {
            // With a stage-frequency curve there is no discharge to convert, so constant fill
            // values stand in the flow columns.
            w.qfrl(i) = 1.0f;
            w.qpu(i) = 0.001f;
        }
    }
    std::fill(w.dp.v, w.dp.v + 200 * 21, 0.0f);
    std::fill(w.dpwk.v, w.dpwk.v + 200 * 21, 0.0f);
    if (c.idebug >= 2) writeFree(ilog, "*** eadacc calling damqnt ***");
    {
        DamqntCurves k;
        k.idebug = c.idebug;
        k.isim = -2;
        k.isimtr = -2;
        k.qpu = w.qpu.data();
        k.qp = w.qfrlmx.data();
        // The stage results go straight into the working column w.sfr, which is why this call has
        // to come before the loop over the limits. Its EAD and levee results stay in local
        // variables and are dropped.
        k.sp = w.sfr.data();
        k.pdam = w.pcalc.data();
        k.pdamlv = w.lxhyp.data();
        k.swave = w.swave();
        k.sinter = w.sinter();
        k.seff = w.seff.data();
        k.tran = c.tran.data();
        k.srat = c.srat.data();
        k.wrun = c.wrun.data();
        k.damage = w.damage.data();
        k.dp = w.dp.data();
        int ibeg = 1, ifail = 0;
        float rl = 0, ead = 0, aep = 0;
        callDamqnt(c, k, ibeg, ifail, rl, ead, aep);
        if (ierr > 0) {
            writeFree(ilog, "*** error eadacc calling damqnt ***");
            writeFree(ilog, "    called to compute stage frequencies \t");
            return;
        }
    }

    // The drawn curves of each limit.
    float* drawnQ = w.qfrmx.data();
    float* drawnS = w.sfrmx.data();
    float* pdamlv = w.lxhyp.data();
    int kfr = kEadPoints;

    for (int k = 1; k <= 9; ++k) {
        const float cl = kLimits[k - 1];
        writeEmpty(ilog);
        writeLine(ilog, " " + repeat('=', 132));
        writeLine(ilog, std::string(" ") + "EADACC, begin calculations for " + "confidence limit " + fmtInt(k, 6) +
                            " of " + fmtInt(9, 6) + blanks(3) + "Probability: " + fmtFixed(cl, 12, 5));
        if (c.idebug >= 2) {
            writeFree(ilog, "*** debug eadacc ***");
            writeFree(ilog, "    confidence limit ", cl);
            writeFree(ilog, "    call eadlim ");
        }
        // All six entries get the same limit, so the uncertain inputs move together. The setting
        // stays in the shared state after the call; FRQPOS sets its own.
        for (int i = 1; i <= 6; ++i) w.climit(i) = cl;
        int ibeg = 1, ifail = 0;
        float rlev = 0;
        EADLIM(c, -6, drawnQ, w.eowk.data(), drawnS, pdamlv, ibeg, ifail, eadbeg[k - 1], rlev);
        if (ierr > 0) {
            writeFree(ilog, "*** error eadacc calling eadlim");
            writeFree(ilog, "    initial call ");
            return;
        }
        if (c.idebug >= 3) writeFree(ilog, "eadacc return eadlim, eadbeg ", eadbeg[k - 1]);
        const int keptN = c.nsfr;
        // Copies are needed because the later EADLIM calls overwrite the drawn stages and the
        // damage table. They serve only the debug table at the end of the limit.
        std::vector<float> keptP(w.pcalc.v, w.pcalc.v + 200), keptS(drawnS, drawnS + 200),
            keptD(w.dp.col(c.ncatp1), w.dp.col(c.ncatp1) + 200);
        const int keptBeg = ibeg;

        float eadb = eadbeg[k - 1];
        for (int iter = 1;; ++iter) {
            if (c.idebug >= 3) {
                writeEmpty(ilog);
                writeLine(ilog, repeat('-', 100));
                writeLine(ilog, " EADACC" + rjust("IESTIM", 10) + rjust("ITER", 10) + fmtInt(k, 10) + fmtInt(iter, 10));
            }
            // At most five refinements are made per limit. When the sixth pass begins, the loop
            // stops with a warning but no error, and the last refined grid stays installed.
            if (iter > 5) {
                writeFree(ilog, "*** warning eadacc ***");
                writeFree(ilog, "    number of iterations exceeded ");
                writeFree(ilog, "    before convergence ");
                writeFree(ilog, "    confidence limit ", cl);
                break;
            }

            // Refine.
            Grid g;
            int inew = 0, ndum = 0;
            float eadNumead = 0;
            std::array<float, 200> pdum{}, sNew{}, dNew{}, contrib{}, tNew{};
            float* total = w.dp.col(c.ncatp1);
            bool noGrid = false;
            if (!withLevee) {
                // Room for nevent points is held back from the array size, so a grid refined here
                // can still take that many more.
                int n = c.nsfr, maxpts = kEadPoints - c.nevent, iestim = k;
                NUMEAD(ilog, ierr, inew, n, ndum, maxpts, iestim, iter, kfr, eadNumead, w.pcalc.data(), drawnS, total,
                       pdum.data(), sNew.data(), dNew.data(), contrib.data(), w.pcalc.data(), tNew.data());
                if (ierr > 0) {
                    writeFree(ilog, "*** error eadacc calling numead ***");
                    writeFree(ilog, "    no levee");
                    writeFree(ilog, "    confidence limit ", cl);
                    return;
                }
                if (inew == 1) {
                    g.n = ndum;
                    std::copy(pdum.begin(), pdum.begin() + ndum, g.pcalc.begin());
                }
            } else if (ifail == 1) {
                Vec1<float> s(drawnS), pc(w.pcalc.data());
                // NUMEAD has to start at the point where damage begins, which usually lies between
                // two grid points. Point ibeg is moved there for the call only, and both values
                // are put back straight after it, before the error test, so that even a failed
                // call leaves the working arrays as they were.
                const float savedS = s(ibeg), savedP = pc(ibeg);
                if (ibeg > 1 && ibeg < c.nsfr) {
                    // A levee with a geotechnical failure function begins to fail at its
                    // elevation of no failure; one that fails only by overtopping at its top,
                    // reached by the stage with its wave runup when there is one.
                    const bool geotechnical = c.levee == 1;
                    const OvertoppingPoint target =
                        overtoppingPoint(drawnS, w.swave(), ibeg, c.nsfr, geotechnical ? w.enfail : c.tlevee,
                                         !geotechnical && c.iopt(4) == 1);
                    // The probability moves by the same fraction as the failure point lies along
                    // the interval: from 0.10 towards 0.06 with a fraction of 0.25 it becomes
                    // 0.09. At the first or last point nothing is moved.
                    pc(ibeg) = pc(ibeg) + target.fraction * (pc(ibeg + 1) - pc(ibeg));
                    s(ibeg) = target.stage;
                }
                // Only the part from ibeg onwards is refined, and the ibeg - 1 points before it
                // are taken off the limit because they are added back to the grid afterwards.
                int n = c.nsfr - ibeg + 1, maxpts = kEadPoints - ibeg + 1 - c.nevent, iestim = k;
                // The integration variable is the levee probability in pdamlv; the grid
                // probability travels along as the third column, so that each new point has a
                // value in both scales.
                NUMEAD(ilog, ierr, inew, n, ndum, maxpts, iestim, iter, kfr, eadNumead, pdamlv + (ibeg - 1),
                       drawnS + (ibeg - 1), total + (ibeg - 1), pdum.data(), sNew.data(), dNew.data(), contrib.data(),
                       w.pcalc.data() + (ibeg - 1), tNew.data());
                s(ibeg) = savedS;
                pc(ibeg) = savedP;
                if (ierr > 0) {
                    writeFree(ilog, "*** error eadacc calling numead ***");
                    writeFree(ilog, "    levee");
                    writeFree(ilog, "    confidence limit ", cl);
                    return;
                }
                if (inew == 1) {
                    // The untouched points come first and the refined ones follow. With ibeg = 4
                    // and ndum = 7 the new grid has 10 points: three old ones, then refined[0] at
                    // index 3.
                    g.n = ndum + ibeg - 1;
                    for (int i = 1; i < ibeg; ++i) g.pcalc[i - 1] = w.pcalc(i);
                    // With levee = 1 the grid must be built from the carried pcalc values, since
                    // pdamlv is on another scale. The moved probability then takes the place of
                    // the original point ibeg. For other levees the refined pdamlv values are used
                    // directly.
                    const auto& refined = c.levee == 1 ? tNew : pdum;
                    for (int i = 1; i <= ndum; ++i) g.pcalc[ibeg - 2 + i] = refined[i - 1];
                }
            } else {
                // The levee does not fail at this limit, so damage is zero, there is nothing to
                // refine, and the smallest EAD is set to zero.
                w.eadmin = 0.0f;
                noGrid = true;
            }
            if (inew != 1) noGrid = true;

            // No finer grid was made, so the present one is kept and the limit is finished. If
            // this happens on the first pass, eadend for the limit remains 0 in the comparison
            // table.
            if (noGrid) {
                writeEmpty(ilog);
                writeLine(ilog, " ifin = 1, Complete this iteration. Iter: " + fmtInt(iter, 8));
                break;
            }
            if (!evaluateCurve(c, g)) return;
            // The grid before this refinement is kept, because it is put back if the new points
            // turn out not to change the EAD.
            Grid saved;
            saveGrid(c, saved);
            // The evaluated columns replace those of the working grid; the
            // columns not evaluated keep the working values of their index.
            {
                Grid full = saved;
                full.n = g.n;
                full.pcalc = g.pcalc;
                if (c.ifreq == 0 && discharge) {
                    full.qfrl = g.qfrl;
                    full.qfrdev = g.qfrdev;
                    full.qfr = g.qfr;
                } else if (discharge) {
                    full.qfrl = g.qfrl;
                    full.qfrerr = g.qfrerr;
                    full.qfr = g.qfr;
                    if (c.igrerr == 3) {
                        full.qfrhi = g.qfrhi;
                        full.qfrlo = g.qfrlo;
                        full.qfrbth = g.qfrbth;
                        full.qfrrat = g.qfrrat;
                    }
                } else {
                    full.sfr = g.sfr;
                    full.sfrerr = g.sfrerr;
                    if (c.igrerr == 3) {
                        full.sfrhi = g.sfrhi;
                        full.sfrlo = g.sfrlo;
                        full.sfrbth = g.sfrbth;
                        full.sfrrat = g.sfrrat;
                    }
                }
                installGrid(c, full);
            }
            // Both were changed by the previous EADLIM call and have to be reset, or the levee
            // search would start from the old grid's result.
            ibeg = 1;
            ifail = 0;
            EADLIM(c, -6, drawnQ, w.eowk.data(), drawnS, pdamlv, ibeg, ifail, eadend[k - 1], rlev);
            if (ierr > 0) {
                writeFree(ilog, "*** error eadacc calling eadlim");
                writeFree(ilog, "    ending call ");
                return;
            }
            if (c.idebug >= 5) {
                writeEmpty(ilog);
                writeLine(ilog, " Return from NUMEAD");
                writeLine(ilog, rjust("inew", 10) + rjust("ifin", 10) + rjust("nsfr", 10) + rjust("ndum", 10) +
                                    rjust("ead", 20));
                writeLine(ilog, fmtInt(inew, 10) + fmtInt(0, 10) + fmtInt(c.nsfr, 10) + fmtInt(ndum, 10) +
                                    fmtFixed(eadNumead, 20, 3));
            }
            const float eade = eadend[k - 1];
            // Each EAD is compared with the one just before it, relatively above 1 and absolutely
            // otherwise. From 200 to 199.9 the change is 0.0005 and passes; the absolute test
            // avoids dividing by zero or a tiny number.
            const bool converged = eadb > 1.0f ? std::fabs((eadb - eade) / eadb) < 0.001f : std::fabs(eadb - eade) < 0.001f;
            if (c.idebug >= 5) writeFree(ilog, "eadb,eade,ifin ", eadb, eade, converged ? 1 : 0);
            if (converged) {
                // The last refinement made no real difference, so its points are dropped and the
                // smaller grid returns, which saves room for the limits still to come. Only the
                // grid columns and the counts go back; the damage table and the drawn curves still
                // hold the finer run.
                installGrid(c, saved);
                break;
            }
            eadb = eade;
        }
        if (c.igrerr == 3) {
            if (discharge)
                ANGLE(c.nfrw, kfr, w.qfrhi.data(), w.qfrlo.data(), w.qfrbth.data(), w.qfrrat.data());
            else
                ANGLE(c.nsfr, kfr, w.sfrhi.data(), w.sfrlo.data(), w.sfrbth.data(), w.sfrrat.data());
        }
        if (c.idebug >= 2) {
            writeEmpty(ilog);
            writeEmpty(ilog);
            writeEmpty(ilog);
            writeLine(ilog, " " + repeat('-', 100) + blanks(5) + "IESTIM" + " " + fmtInt(k, 10));
            writeLine(ilog, std::string("   WARNING  if levee, first stage") + " and damage do not correspond ");
            writeLine(ilog, blanks(10) + "results from numead, confidence limit" + fmtFixed(cl, 6, 4));
            writeLine(ilog, rjust("prob", 15) + rjust("stage", 8) + rjust("damage", 10) + rjust("prob", 15) +
                                rjust("stage", 8) + rjust("damage", 10));
            // The initial and final grids can differ in length. The shorter side is filled up with
            // 33 blanks, the width of its three columns (15 + 8 + 10), or simply ends.
            const int last = std::max(keptN, c.nsfr);
            for (int i = std::max(1, keptBeg); i <= last; ++i) {
                std::string row;
                row += i <= keptN ? fmtGeneral(keptP[i - 1], 15, 7) + fmtFixed(keptS[i - 1], 8, 1) +
                                        fmtFixed(keptD[i - 1], 10, 1)
                                  : blanks(33);
                if (i <= c.nsfr)
                    row += fmtGeneral(w.pcalc(i), 15, 7) + fmtFixed(drawnS[i - 1], 8, 1) +
                           fmtFixed(w.dp(i, c.ncatp1), 10, 1);
                writeLine(ilog, row);
            }
        }
    }
    // The last limit is 0.001. The flag stays 1 only if the first EAD computed there reached 0.01.
    w.iaccfl = eadbeg[8] >= 0.01f ? 1 : 0;

    if (c.idebug >= 1) {
        writeEmpty(ilog);
        writeEmpty(ilog);
        writeFree(ilog, "ead comparisons ");
        writeLine(ilog, rjust("limit", 6) + rjust("initial", 10) + rjust("numead", 10));
        writeLine(ilog, rjust("cestim", 6) + rjust("eadbeg", 10) + rjust("eadend", 10));
        for (int k = 0; k < 9; ++k)
            writeLine(ilog, fmtFixed(kLimits[k], 6, 4) + fmtFixed(eadbeg[k], 10, 1) + fmtFixed(eadend[k], 10, 1));
        writeLine(ilog, rjust("eadmin", 10) + rjust("eadmax", 10) + rjust("stgmin", 10) + rjust("stgmax", 10));
        writeLine(ilog, fmtFixed(w.eadmin, 10, 1) + fmtFixed(w.eadmax, 10, 1) + fmtFixed(w.stgmin, 10, 2) +
                            fmtFixed(w.stgmax, 10, 2));
        writeEmpty(ilog);
        writeEmpty(ilog);
        writeLine(ilog, "Recomputed median frequency curve");
        writeLine(ilog, blanks(12) + rjust("prob", 7) + rjust("log-flow", 15) + rjust("deviate", 13) +
                            rjust("err", 15) + rjust("stage", 11) + rjust("err", 8));
        for (int i = 1; i <= c.nfrw; ++i)
            writeLine(ilog, blanks(12) + fmtFixed(w.pcalc(i), 7, 4) + fmtGeneral(w.qfrl(i), 15, 7) +
                                fmtGeneral(w.qfrdev(i), 13, 6) + fmtGeneral(w.qfrerr(i), 15, 7) +
                                fmtFixed(w.sfr(i), 11, 2) + fmtFixed(w.sfrerr(i), 8, 2));
    }
}

// Computes the 5 % and 95 % curves of discharge, stage and damage, then finds the point at which
// each pair lies furthest apart. Analytic discharge curves are interpolated onto the standard
// probabilities in pstd; others stay on the working grid. The working grid must already be in
// place, since EADLIM is called on it.
void FRQPOS(EadCall& c) {
    EadState& w = c.ws;
    int ilog = c.ilog;
    int& ierr = c.ierr;
    const bool analytic = c.ifreq == 0 && c.iopt(1) == 0;
    const bool withLevee = c.iopt(5) == 1;
    int kfr = kEadPoints, kcol = kEadColumns;
    // On the working grid a levee writes damage only beyond ibeg, or none at all when it does not
    // fail. Those points have to read as zero.
    for (float* v : {w.gdlow(), w.gdupp(), w.gdlows(), w.gdupps()}) std::fill(v, v + c.nfrw, 0.0f);

    // Runs one limit. gq, gs and gd are on the working grid, gqs, gss and gds on the standard
    // probabilities; damage goes to gd or gds according to the kind of curve. The drawn curves are
    // written by EADLIM itself, and w.lxhyp holds its levee probabilities until the damage is
    // interpolated.
    auto pass = [&](float cl, float* gq, float* gs, float* gd, float* gqs, float* gss, float* gds) {
        for (int i = 1; i <= 6; ++i) w.climit(i) = cl;
        int ibeg = 1, ifail = 0;
        float ead = 0, rlev = 0;
        EADLIM(c, -5, gq, w.eowk.data(), gs, w.lxhyp.data(), ibeg, ifail, ead, rlev);
        float* total = w.dp.col(c.ncatp1);
        float* acc = w.dpwk.col(c.ncatp1);
        if (analytic) {
            if (!withLevee) {
                INT3FP(ilog, ierr, c.nsfr, c.ncalc, kfr, kfr, w.pcalc.data(), gq, gs, total, c.pstd.data(), gqs, gss,
                       gds);
            } else {
                // Discharge and stage are interpolated apart from damage here, because with a
                // levee damage begins only at ibeg and, for levee = 1, belongs to the
                // probabilities in w.lxhyp. Damage is zeroed first and filled only on failure.
                INT2FP(ilog, ierr, c.nsfr, c.ncalc, kfr, kfr, w.pcalc.data(), gq, gs, c.pstd.data(), gqs, gss);
                std::fill(gds, gds + c.ncalc, 0.0f);
                if (ifail == 1) {
                    std::fill(acc, acc + kfr, 0.0f);
                    int j = c.ncatp1;
                    float* absc = c.levee == 1 ? w.lxhyp.data() : w.pcalc.data();
                    INTLVD(ilog, ierr, ibeg, c.ncalc, c.nsfr, j, kfr, kcol, c.pstd.data(), absc, w.dp.data(),
                           w.dpwk.data());
                    std::copy(acc, acc + c.ncalc, gds);
                }
            }
        } else {
            if (!withLevee) {
                std::copy(total, total + c.nsfr, gd);
            } else if (ifail == 1) {
                if (c.levee == 1) {
                    std::fill(acc, acc + kfr, 0.0f);
                    int j = c.ncatp1;
                    INTLVD(ilog, ierr, ibeg, c.nsfr, c.nsfr, j, kfr, kcol, w.pcalc.data(), w.lxhyp.data(),
                           w.dp.data(), w.dpwk.data());
                    // Damage is taken from the point after ibeg: with ibeg = 3 and nsfr = 10
                    // points 4 to 10 are set and 1 to 3 keep their zero.
                    for (int i = ibeg + 1; i <= c.nsfr; ++i) gd[i - 1] = acc[i - 1];
                } else {
                    for (int i = ibeg + 1; i <= c.nsfr; ++i) gd[i - 1] = total[i - 1];
                }
            }
        }
    };
    pass(0.05f, w.gqlow(), w.gslow(), w.gdlow(), w.gqlows(), w.gslows(), w.gdlows());
    pass(0.95f, w.gqupp(), w.gsupp(), w.gdupp(), w.gqupps(), w.gsupps(), w.gdupps());

    // The count and all six curves must come from the same choice, so that index i means the same
    // probability in each of them.
    const int n = analytic ? c.ncalc : c.nfrw;
    const float* ql = analytic ? w.gqlows() : w.gqlow();
    const float* qu = analytic ? w.gqupps() : w.gqupp();
    const float* sl = analytic ? w.gslows() : w.gslow();
    const float* su = analytic ? w.gsupps() : w.gsupp();
    const float* dl = analytic ? w.gdlows() : w.gdlow();
    const float* du = analytic ? w.gdupps() : w.gdupp();
    // The starting values lie far below ordinary differences, so even a gap of zero is accepted:
    // with no damage at all ndpos becomes 1.
    float mq = -9999.0f, ms = -999.0f, md = -999.0f;
    w.nqpos = w.nspos = w.ndpos = 0;
    for (int i = 1; i <= n; ++i) {
        // Discharge and damage use the signed difference, 5 % curve less 95 % curve, so points
        // where the curves cross do not count as wide; stage uses the size of the gap alone.
        const float bq = ql[i - 1] - qu[i - 1];
        const float bs = std::fabs(sl[i - 1] - su[i - 1]);
        const float bd = dl[i - 1] - du[i - 1];
        // The strict comparison keeps the first of equal gaps: for 2, 5, 5 the position is 2.
        if (bq > mq) {
            mq = bq;
            w.nqpos = i;
        }
        if (bs > ms) {
            ms = bs;
            w.nspos = i;
        }
        if (bd > md) {
            md = bd;
            w.ndpos = i;
        }
    }
    // If no difference exceeded its starting value, the last point is taken.
    if (w.nqpos == 0) w.nqpos = n;
    if (w.nspos == 0) w.nspos = n;
    if (w.ndpos == 0) w.ndpos = n;
    if (c.idebug >= 5) {
        const float* p = analytic ? c.pstd.data() : w.pcalc.data();
        writeFree(ilog, "*** debug from frqpos ***");
        writeFree(ilog, "  discharge position ", w.nqpos);
        writeFree(ilog, "  probability        ", p[w.nqpos - 1]);
        writeFree(ilog, "  stage position ", w.nspos);
        writeFree(ilog, "  probability        ", p[w.nspos - 1]);
        writeFree(ilog, "  damage position ", w.ndpos);
        writeFree(ilog, "  probability        ", p[w.ndpos - 1]);
    }
}

}  // namespace eadlib
