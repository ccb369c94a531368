// Damage at each point of one exceedance-probability curve, carried through
// the flow transform, rating curve, wave runup, levee and interior-exterior
// relationship to the stage-damage function; levee failure by overtopping,
// by wave overtopping and geotechnically.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Interpolation.h"
#include "ead/EadFormat.h"
#include "ead/EadInternal.h"
#include "ead/TableLookup.h"

namespace eadlib {

namespace {

// Linear look-up from element 1, ends held. A table without points gives 0.
float lookup(const float* xa, const float* ya, int n, float x) {
    if (n < 1) return 0.0f;
    int ipos = 1;
    int extrap = 0;
    float y = 0.0f;
    INTPLD(ipos, n, n, x, y, xa, ya, extrap);
    return y;
}

// A per-point work vector of LEVPRBGEO (elements 0 to n, each written
// before it is read), on the stack for the usual curve lengths.
class PointVector {
public:
    explicit PointVector(int n) {
        if (n + 1 > static_cast<int>(local_.size())) heap_.resize(static_cast<size_t>(n) + 1);
        // Points into the object's own storage, so a copied PointVector would still refer to the
        // array of its source. Keep these objects local and uncopied.
        data_ = heap_.empty() ? local_.data() : heap_.data();
    }
    float& operator[](int i) { return data_[i]; }

private:
    // Left uninitialised on purpose of speed in the simulation loop: an element holds no usable
    // value until it is written.
    std::array<float, kEadPoints + 1> local_;
    std::vector<float> heap_;
    float* data_;
};

// Linear interpolation of p at stage s between points (s1, p1) and (s2, p2).
float crossing(float s1, float s2, float p1, float p2, float s) {
    const float ds = s2 - s1;
    // Two equal stages leave no slope to follow, so the probability of the first point is returned
    // instead of dividing by zero. Otherwise stages 10 and 12 with 0.10 and 0.06 give 0.08 at
    // stage 11.
    if (ds == 0.0f) return p1;
    return p1 + (s - s1) / ds * (p2 - p1);
}

}  // namespace

// Locates the levee top within the interval from point i to i + 1. Without waves the stage is the
// top itself. With waves the position is found on the wave stages and carried over to the
// stillwater stages: stages 10 and 12, wave stages 13 and 16 and a top of 14 give fraction 1/3 and
// stage 10.67.
OvertoppingPoint overtoppingPoint(const float* sp, const float* swave, int i, int nsfr, float tlevee, bool withWave) {
    Vec1<const float> s(sp);
    OvertoppingPoint point;
    if (i >= nsfr) {
        // No interval above the last point.
        point.stage = withWave ? s(i) : tlevee;
        return point;
    }
    if (!withWave) {
        const float ds = s(i + 1) - s(i);
        point.fraction = ds != 0.0f ? (tlevee - s(i)) / ds : 0.0f;
        point.stage = tlevee;
        return point;
    }
    Vec1<const float> sw(swave);
    const float dw = sw(i + 1) - sw(i);
    // The clamp keeps the stage inside the interval even when the top is not between the two wave
    // stages. Equal wave stages give fraction 0, the lower point.
    point.fraction = std::clamp(dw != 0.0f ? (tlevee - sw(i)) / dw : 0.0f, 0.0f, 1.0f);
    point.stage = s(i) + point.fraction * (s(i + 1) - s(i));
    return point;
}

// Turns each stillwater stage into a wave stage, an effective exterior stage and an interior
// stage. The overtopping height relative to the wave height selects a reduction factor, and the
// reduced height selects the interior stage. ibeg and ifail report the first point with a positive
// interior stage; without one they stay 1 and 0. DAMQNT uses seff for the reliability and sinter
// for the damages.
void WAVE(int& ilog, int& idebug, int& ibeg, int& ifail, int& ierr, int& nsfr, int& nrunup, int& nover, int& next,
          int& kfr, int& krunup, int& kover, int& kext, float& tlevee, float* sworun, float* wrun, float* wshape,
          float* wover, float* sext, float* sextin, float* sp, float* swave, float* sinter, float* seff) {
    ibeg = 1;
    ifail = 0;
    ierr = 0;
    Vec1<float> s(sp), sw(swave), si(sinter), se(seff);

    // Trace columns, sized for this call.
    const bool trace = idebug >= 2;
    std::vector<double> cols[10];
    if (trace)
        for (auto& v : cols) v.assign(static_cast<size_t>(nsfr > 0 ? nsfr : 0) + 1, 0.0);
    // Values of the latest overtopped point, for the trace only. Points without overtopping repeat
    // them in their trace columns.
    double lastShape = 0, lastFactor = 0, lastEff = 0;

    bool found = false;
    TableCursor waveHeight(sworun, wrun, nrunup), overtopping(wshape, wover, nover), interiorStage(sext, sextin, next);
    for (int i = 1; i <= nsfr; ++i) {
        const float elExt = s(i);
        const float htWaveRep = waveHeight(elExt);
        // From the levee top upward only 0.667 of the wave height counts. The wave stage can
        // therefore drop as the stage rises: with a top of 20 and a height of 3, stage 19.9 gives
        // 22.9 but stage 20 gives 22.0. This is one way the interior stages can fall before the
        // last pass levels them.
        const float htWaveRepAdj = elExt >= tlevee ? 0.667f * htWaveRep : htWaveRep;
        const float elExtWiWave = elExt + htWaveRepAdj;
        sw(i) = elExtWiWave;
        const float htWaveOverTop = elExtWiWave - tlevee;
        float elExtEff = elExt;
        if (htWaveOverTop <= 0.0f) {
            si(i) = 0.0f;
            // Without overtopping the effective exterior stage is the
            // stillwater stage (no effective overtopping is added), so the
            // reliability look-up reads a defined value at every point.
            se(i) = elExt;
        } else {
            // Uses the full wave height, not the reduced one. Stage 19, height 3 and top 20 give 2
            // / 3 = 0.667; if the table returns 0.5 for that, the effective overtopping is 1.
            const float factorShape = htWaveOverTop / htWaveRep;
            const float factorOverTopEff = overtopping(factorShape);
            const float htWaveOverTopEff = factorOverTopEff * htWaveOverTop;
            elExtEff = elExt + htWaveOverTopEff;
            se(i) = elExtEff;
            // Here the sext table is entered with an overtopping height, whereas LEVPRBGEO enters
            // the same table with a stage.
            si(i) = interiorStage(htWaveOverTopEff);
            lastShape = factorShape;
            lastFactor = factorOverTopEff;
            lastEff = htWaveOverTopEff;
        }
        // The test is on the interior stage, so a point whose overtopping yields interior stage 0
        // does not yet count as failure.
        if (!found && si(i) > 0.0f) {
            found = true;
            ibeg = i;
            ifail = 1;
        }
        if (trace) {
            cols[0][i] = elExt;
            cols[1][i] = htWaveRep;
            cols[2][i] = htWaveRepAdj;
            cols[3][i] = elExtWiWave;
            cols[4][i] = htWaveOverTop;
            cols[5][i] = lastShape;
            cols[6][i] = lastFactor;
            cols[7][i] = lastEff;
            cols[8][i] = htWaveOverTop > 0 ? elExtEff : elExt + lastEff;
            cols[9][i] = si(i);
        }
    }
    // Interior stages never fall from the first overtopped point on.
    for (int i = ibeg; i <= nsfr - 1; ++i)
        if (si(i + 1) < si(i)) si(i + 1) = si(i);

    if (trace) {
        writeFree(ilog, "*** debug calling wave ***");
        writeFree(ilog, "    top of levee ", tlevee);
        writeFree(ilog, "stillwater vs wave height ");
        for (int i = 0; i < nrunup; ++i) writeLine(ilog, blanks(10) + fmtFixed(sworun[i], 10, 2) + fmtFixed(wrun[i], 10, 2));
        writeFree(ilog, "shape factor vs effective overtopping");
        for (int i = 0; i < nover; ++i) writeLine(ilog, blanks(10) + fmtFixed(wshape[i], 10, 4) + fmtFixed(wover[i], 10, 4));
        writeFree(ilog, "effective wave height vs interior stage ");
        for (int i = 0; i < next; ++i) writeLine(ilog, blanks(10) + fmtFixed(sext[i], 10, 2) + fmtFixed(sextin[i], 10, 2));
        writeFree(ilog, "exterior, wave vs non-zero interior stage ");
        for (int i = ibeg; i <= nsfr; ++i) writeFree(ilog, s(i), sw(i), si(i));
        writeEmpty(ilog);
        writeEmpty(ilog);
        writeLine(ilog, "Final Wave Runup Calculation");
        static const char* heads[10] = {"elExt",         "htWaveRep",   "htWaveRepAdj",     "elExtWiWave",
                                        "htWaveOverTop", "factorShape", "factorOverTopEff", "htWaveOverTopEff",
                                        "elExtEff",      "elInt"};
        std::string head = " " + rjust("index", 5);
        for (const char* h : heads) head += rjust(h, 20);
        writeLine(ilog, head);
        for (int i = ibeg; i <= nsfr; ++i) {
            std::string row = " " + fmtInt(i, 5);
            for (auto& c : cols) row += fmtGeneral(c[i], 20, 12);
            writeLine(ilog, row);
        }
    }
}

// Computes damage and reliability behind a levee that fails by overtopping alone (levee 0) or also
// geotechnically between enfail and efail. pdamlv must arrive as a copy of pdam; it leaves as the
// probabilities of failure from point ibeg on. The curve's ends at the failure stages are put in
// by overwriting single points of sp, which are restored before returning, because CATSIM reads sp
// afterwards. ifail stays 0 when no point reaches failure.
void LEVPRBGEO(int& ilog, int& ierr, int& idebug, int& isim, int& ibeg, int& ifail, int& levee, int& nsfr,
               int& ndam, int& jcat, int& nfail, int& next, int& kfr, int& kdam, int& kcat, int& kopt, int& kfail,
               int& kext, int* iopt, float& tlevee, float& efail, float& enfail, float& rlevee, float& ead,
               float* geofel, float* geofp, float* sext, float* sextin, float* sp, float* swave, float* sinter,
               float* pdam, float* pdamlv, float* sdampt, float* damage, float* dp, int& iext1, int& iext2,
               int& iext3, float* qpu, float* qp, float& aepgeo) {
    Vec1<int> opt(iopt);
    Vec1<float> s(sp), sw(swave), si(sinter), pd(pdam), pl(pdamlv);
    Mat1<float> dam(damage, kdam), d(dp, kfr);
    // The damage table is stored by columns of kdam rows: for jcat 3 and kdam 50 the column starts
    // 100 elements in.
    const float* damCol = damage + static_cast<long>(jcat - 1) * kdam;

    ierr = 0;
    ifail = 0;
    ead = 0.0f;
    aepgeo = 0.0f;
    rlevee = 1.0f - pd(nsfr);
    ibeg = 1;
    if (nsfr < 1) return;

    const bool withInterior = opt(6) == 1;
    // Damages at a run of stages, through the interior stages (kept in
    // `interior`) when the reach has them.
    auto damagesAt = [&](const float* stages, float* interior, float* damages, int count) {
        if (withInterior) {
            lookupRun(sext, sextin, next, stages, interior, count);
            lookupRun(sdampt, damCol, ndam, interior, damages, count);
        } else {
            lookupRun(sdampt, damCol, ndam, stages, damages, count);
        }
    };
    // The damages at the points from `from` on, with the interior stages at
    // the points (the stages themselves without an interior relationship).
    auto damagesAtPoints = [&](int from) {
        if (from > nsfr) return;
        // Gives sinter a value at these points even without an interior relationship.
        if (!withInterior) std::copy(&s(from), &s(nsfr) + 1, &si(from));
        damagesAt(&s(from), &si(from), &d(from, jcat), nsfr - from + 1);
    };
    const bool withWave = opt(4) == 1;
    // With waves, sw already holds stage plus wave height, so both cases compare directly with the
    // levee top.
    auto testStage = [&](int i) { return withWave ? sw(i) : s(i); };
    int isimLocal = isim;
    int traceLevel = idebug;

    if (levee == 0) {
        if (idebug >= 5) {
            writeFree(ilog, "*** debug levee ***");
            writeFree(ilog, "    failure only due to overtopping");
        }
        // Even the rarest point stays at or below the top, so there is no damage. The reliability
        // is credited only as far as the curve goes: a last probability of 0.002 gives 0.998.
        if (testStage(nsfr) <= tlevee) {
            ead = 0.0f;
            rlevee = 1.0f - pd(nsfr);
            return;
        }
        ifail = 1;
        // All of the curve is above the top, so no crossing has to be put in and the integral runs
        // over every point.
        if (tlevee < testStage(1)) {
            rlevee = 1.0f - pd(1);
            damagesAtPoints(1);
            int one = 1;
            CEAD(one, ilog, traceLevel, isimLocal, nsfr, kfr, ead, d.column(jcat).data(), pdamlv);
            return;
        }
        int i = 2;
        while (i < nsfr && !(testStage(i) > tlevee)) ++i;
        // Last point at or below the top. It is moved up to the crossing, so the integral starts
        // exactly where overtopping starts.
        ibeg = i - 1;
        // With wave runup the point where the stage plus its wave height reaches the top lies
        // below the top in stillwater stage: the probability and the stage there are taken at
        // that point of the interval, so that the probabilities keep falling.
        const OvertoppingPoint top = overtoppingPoint(sp, swave, ibeg, nsfr, tlevee, withWave);
        // With stages 18 and 22 at probabilities 0.10 and 0.02 and a top of 19, the fraction is
        // 0.25, p is 0.08 and the reliability 0.92.
        const float p = pl(i - 1) + top.fraction * (pl(i) - pl(i - 1));
        pl(ibeg) = p;
        const float saved = s(ibeg);
        // The crossing stage stands in for the point only while the damages are read, so that
        // damage and probability of point ibeg belong together.
        s(ibeg) = top.stage;
        rlevee = 1.0f - p;
        damagesAtPoints(ibeg);
        CEAD(ibeg, ilog, traceLevel, isimLocal, nsfr, kfr, ead, d.column(jcat).data(), pdamlv);
        s(ibeg) = saved;
        if (idebug >= 4) {
            writeFree(ilog, "*** debug levprbGeo ***");
            writeFree(ilog, "stage above top of levee ", s(i), " probability ", pl(i));
            writeFree(ilog, "top of levee", tlevee, " probability", p);
        }
        return;
    }

    // Geotechnical failure between enfail and efail.
    int nexam = nsfr;
    if (withWave) {
        int j = 0;
        for (int i = 1; i <= nsfr; ++i)
            if (sw(i) > tlevee) {
                j = i;
                break;
            }
        // With no wave stage above the levee top every point is examined,
        // as without waves.
        nexam = j > 0 ? j : nsfr;
        if (idebug >= 4) {
            writeFree(ilog, "*** debug levprbGeo ***");
            writeFree(ilog, "wave stage ordinate where levee fails ", j);
            if (j > 0) writeFree(ilog, "wave stage ", sw(j), "stillwater stage ", s(j));
        }
    }

    // Certain failure lies below the first point, so every point has failed and pdamlv stays the
    // plain exceedance probability.
    if (efail < s(1)) {
        ifail = 1;
        lookupRun(sdampt, damCol, ndam, &s(1), &d(1, jcat), nsfr);
        int one = 1;
        CEAD(one, ilog, traceLevel, isimLocal, nsfr, kfr, ead, d.column(jcat).data(), pdamlv);
        rlevee = 1.0f - pd(1);
        return;
    }
    // No point rises above the stage where failure can begin, so nothing is damaged.
    if (s(nsfr) <= enfail) {
        ead = 0.0f;
        rlevee = 1.0f - pd(nsfr);
        return;
    }

    // lo: the last point at or below the failure start; m: the first at or
    // above the certain failure.
    int lo = 0, m = 0;
    for (int i = 1; i <= nexam; ++i)
        if (s(i) <= enfail) lo = i;
    for (int i = 1; i <= nexam; ++i)
        if (s(i) >= efail) {
            m = i;
            break;
        }
    const bool upperCrossing = m > 0;
    // When no examined point reaches efail, the band ends at the last one examined. Points beyond
    // m are weighted as certain failure, so with waves this makes overtopping end the band.
    if (!upperCrossing) m = nexam;
    ifail = 1;
    if (idebug >= 4) {
        writeFree(ilog, "*** debug levprbGeo***");
        writeFree(ilog, "levee geotech failure calculation ");
        writeFree(ilog, "largest stage value examined for geotech failure ", s(nexam));
    }

    // Entry probabilities with the crossings put in, for the failure AEP.
    PointVector entryP(nsfr);
    // Kept apart because the sum below overwrites pdamlv with increments, while the failure AEP
    // still needs the entry values.
    std::copy(&pl(1), &pl(nsfr) + 1, &entryP[1]);

    // Stages 10 and 14 at 0.2 and 0.1 with enfail 11 give 0.175 at the start of the band. When lo
    // is 0 the first point already lies above enfail and is used unchanged.
    if (lo > 0 && lo < nsfr) {
        ibeg = lo;
        const float p1 = crossing(s(lo), s(lo + 1), pl(lo), pl(lo + 1), enfail);
        pl(ibeg) = p1;
        entryP[ibeg] = p1;
    } else {
        ibeg = lo > 0 ? lo : 1;
    }
    if (m <= ibeg) m = ibeg;  // the failure band holds at least point ibeg
    const float savedBeg = s(ibeg);
    // Both originals are read before either stage is changed. When m equals ibeg they are the same
    // value, and the two restores at the end still put the right stage back.
    const float savedM = s(m);
    if (lo > 0) s(ibeg) = enfail;
    // Done after the lower crossing, since point m - 1 may be ibeg with its new stage and
    // probability. Continuing with efail 13, the step from (11, 0.175) to (14, 0.1) gives 0.125,
    // the same as on the original line. Requiring m above ibeg keeps the start point from being
    // overwritten.
    if (upperCrossing && m > 1 && m > ibeg) {
        const float p2 = crossing(s(m - 1), savedM, pl(m - 1), pl(m), efail);
        pl(m) = p2;
        entryP[m] = p2;
        s(m) = efail;
    }

    if (s(ibeg) > geofel[0] + 0.01f)
        writeFree(ilog, "levprbGeo initial levee failure elevation ", "smaller then stage probability ", geofel[0],
                  s(ibeg));

    // The failure probability starts at 0 when the geotechnical table begins above the first
    // stage.
    const float f0 = geofel[0] <= s(1) ? lookup(geofel, geofp, nfail, s(ibeg)) : 0.0f;

    // The damage of each interval is read at its midpoint, the failure
    // probability at each point of the band; the final damages at the points
    // follow below.
    PointVector incr(nsfr), fmean(nsfr), mid(nsfr), dmid(nsfr), failure(nsfr);
    const int intervals = nsfr - ibeg;
    for (int i = ibeg + 1; i <= nsfr; ++i) mid[i] = (s(i - 1) + s(i)) / 2.0f;
    // mid is both input and output: with an interior relationship the interior stages replace the
    // midpoints, which are not needed again. Element i belongs to the interval from i - 1 to i.
    damagesAt(&mid[ibeg + 1], &mid[ibeg + 1], &dmid[ibeg + 1], intervals);
    lookupRun(geofel, geofp, nfail, &s(ibeg + 1), &failure[ibeg + 1], m - ibeg);
    // The damage above the last point (read before the sums, so that no sum
    // waits in memory across a call).
    const float lastD = intervals > 0 ? dmid[nsfr] : 0.0f;
    // Damage held for all events rarer than the last point. With an interior relationship it is
    // the damage at the last midpoint, otherwise the damage at the last stage.
    const float dtop = withInterior ? lastD : lookup(sdampt, damCol, ndam, s(nsfr));
    double sum = 0.0;
    float fprev = f0;
    // Probability of failure: the probability at m and the increments below.
    float total = pl(m);
    // Weights each interval by the mean failure probability of its ends. From 0.175 to 0.125 with
    // failure probabilities 0 and 1 the weight is 0.5, the increment 0.025 and the total 0.125 +
    // 0.025 = 0.15. pl(i - 1) may be overwritten only after dprob is taken, and pl(i) stays intact
    // for the next pass.
    for (int i = ibeg + 1; i <= m; ++i) {
        const float dprob = pl(i - 1) - pl(i);
        const float fi = failure[i];
        const float f = (fprev + fi) / 2.0f;
        sum += static_cast<double>(dmid[i]) * dprob * f;
        incr[i - 1] = dprob * f;
        total += incr[i - 1];
        fmean[i] = f;
        pl(i - 1) = dprob * f;
        fprev = fi;
    }
    // Above the band failure is certain, so the full probability of each interval counts.
    for (int i = m + 1; i <= nsfr; ++i) {
        const float dprob = pl(i - 1) - pl(i);
        sum += static_cast<double>(dmid[i]) * dprob;
        fmean[i] = 1.0f;
    }
    sum += static_cast<double>(dtop) * pl(nsfr);
    ead = static_cast<float>(sum);

    // The running totals from the top, the failure AEP and the damages at
    // the points.
    rlevee = 1.0f - total;
    if (m > ibeg) {
        // Turns the increments back into a falling curve by subtracting them from the total: 0.15
        // at ibeg, then 0.125 at m. CATSIM integrates the category damages over this curve.
        pl(ibeg) = total;
        for (int i = ibeg + 1; i <= m; ++i) pl(i) = pl(i - 1) - incr[i - 1];
    }
    // Uses the unweighted entry probabilities, and an interval counts only if its rarer end is at
    // least 0.01. From 0.175 to 0.125 at weight 0.5 and on to 0.05 at weight 1 the sum is 0.025 +
    // 0.075 = 0.1; a further step to 0.002 adds nothing.
    double aep = 0.0;
    for (int i = ibeg + 1; i <= nsfr; ++i)
        if (entryP[i] >= 0.01f) aep += static_cast<double>(entryP[i - 1] - entryP[i]) * fmean[i];
    aepgeo = static_cast<float>(aep);
    // Has to come before the stages are restored, because the damages at ibeg and m belong to the
    // failure stages.
    if (withInterior) {
        damagesAtPoints(ibeg);
    } else {
        lookupRun(sdampt, damCol, ndam, &s(ibeg), &d(ibeg, jcat), nsfr - ibeg + 1);
    }
    s(ibeg) = savedBeg;
    s(m) = savedM;

    if (idebug >= 5) {
        writeEmpty(ilog);
        writeEmpty(ilog);
        writeLine(ilog, "isim = " + fmtInt(isim, 8) + " ead=" + fmtFixed(ead, 10, 1) + " psum_geo=" +
                            fmtFixed(total, 10, 5) + " Includes Geotechnical failure");
        writeLine(ilog, repeat('-', 135));
    }
}

// Carries one frequency curve to stages, wave stages and damages for column jcat. Flows go through
// the optional transform and the rating table, while a stage curve (option 1) enters directly in
// sp. The integral then comes from CEAD without a levee or from LEVPRBGEO with one; when WAVE has
// handled overtopping, LEVPRBGEO is skipped. For a flow curve nsfr is overwritten with nfr in the
// caller's variable as well.
void DAMQNT(int& ilog, int& igeo, int& lgeo, int& ierr, int& idebug, int& isim, int& ibeg, int& ifail, int& iwave,
            int& levee, int& ntran, int& nrat, int& nrunup, int& nfail, int& next, int& nover, int& ncat, int& jcat,
            int& nfr, int& nsfr, int* iopt, int& ndam, int& kopt, int& ktran, int& krat, int& krunup, int& kfail,
            int& kext, int& kdam, int& kcat, int& kfr, int& kover, float& tlevee, float& efail, float& enfail,
            float& rlevee, float& eqtol, float& ead, float* untran, float* tran, float* qrat, float* srat,
            float* sworun, float* wrun, float* wshape, float* wover, float* geofel, float* geofp, float* sext,
            float* sextin, float* sdampt, float* damage, float* unused53, float* swave, float* sinter, float* seff,
            float* qpu, float* qp, float* sp, float* pdam, float* pdamlv, float* unused62, float* dp,
            float* unused64, int& isimtr, float& aepgeo) {
    Vec1<int> opt(iopt);
    Vec1<float> qu(qpu), q(qp), s(sp), sw(swave), si(sinter), pd(pdam), pl(pdamlv);
    Mat1<float> d(dp, kfr);
    const float* damCol = damage + static_cast<long>(jcat - 1) * kdam;

    // Clears the full dimension kfr, not just nsfr points, so sinter needs room for kfr elements.
    for (int i = 1; i <= kfr; ++i) si(i) = 0.0f;

    if (opt(1) != 1) {
        if (opt(2) == 1) {
            lookupRun(untran, tran, ntran, qpu, qp, nfr);
            lookupRun(qrat, srat, nrat, qp, sp, nfr);
        } else {
            lookupRun(qrat, srat, nrat, qpu, sp, nfr);
            // Without a transform qp repeats the incoming flows, which keeps it filled for the
            // printouts.
            if (nfr > 0) std::memmove(qp, qpu, static_cast<size_t>(nfr) * sizeof(float));
        }
        nsfr = nfr;
    }

    if (opt(4) == 1) {
        if (iwave == 0) {
            lookupRun(sworun, wrun, nrunup, sp, swave, nsfr);
            // The look-up leaves wave heights in swave; adding the stage turns them into the wave
            // stages LEVPRBGEO compares with the levee top. Stage 18 and height 2 become 20.
            for (int i = 1; i <= nsfr; ++i) sw(i) = s(i) + sw(i);
        } else {
            WAVE(ilog, idebug, ibeg, ifail, ierr, nsfr, nrunup, nover, next, kfr, krunup, kover, kext, tlevee,
                 sworun, wrun, wshape, wover, sext, sextin, sp, swave, sinter, seff);
            // The exceedance probability is read where the effective exterior stage equals the
            // levee top.
            rlevee = 1.0f - lookup(seff, pdam, nsfr, tlevee);
            if (ibeg <= nsfr) lookupRun(sdampt, damCol, ndam, &si(ibeg), &d(ibeg, jcat), nsfr - ibeg + 1);
        }
    }

    if (opt(5) == 0) {
        ibeg = 1;
        // There is no failure curve without a levee, so pdamlv is zeroed and the integral below
        // uses pdam.
        for (int i = 1; i <= nsfr; ++i) pl(i) = 0.0f;
        lookupRun(sdampt, damCol, ndam, sp, &d(1, jcat), nsfr);
        int one = 1;
        CEAD(one, ilog, idebug, isim, nsfr, kfr, ead, d.column(jcat).data(), pdam);
    } else {
        // LEVPRBGEO changes its probabilities in place; the copy leaves pdam as it was for the
        // caller.
        if (nsfr > 0) std::memmove(pdamlv, pdam, static_cast<size_t>(nsfr) * sizeof(float));
        if (idebug >= 5) {
            writeEmpty(ilog);
            writeFree(ilog, "*** debug from damqnt ***");
            writeFree(ilog, " flow vs tflow vs stage vs probability ");
            for (int i = 1; i <= nsfr; ++i)
                writeLine(ilog, fmtFixed(qu(i), 10, 1) + fmtFixed(q(i), 10, 1) + " " + fmtFixed(s(i), 10, 3) + " " +
                                    fmtFixed(pd(i), 10, 7));
        }
        if (iwave == 0 || opt(4) != 1) {
            int e0 = 0, e1 = 0, e2 = 0;
            LEVPRBGEO(ilog, ierr, idebug, isim, ibeg, ifail, levee, nsfr, ndam, jcat, nfail, next, kfr, kdam, kcat,
                      kopt, kfail, kext, iopt, tlevee, efail, enfail, rlevee, ead, geofel, geofp, sext, sextin, sp,
                      swave, sinter, pdam, pdamlv, sdampt, damage, dp, e0, e1, e2, qpu, qp, aepgeo);
        }
    }

    auto tableRows = [&](int channel, int from) {
        static const char* heads[8] = {"Index", "qpu", "qp", "sp", "sinter", "pdam", "pdamlv", "dp"};
        std::string head = rjust(heads[0], 5);
        for (int k = 1; k < 8; ++k) head += rjust(heads[k], 12);
        writeLine(channel, head);
        std::string rule = repeat('-', 5);
        for (int k = 1; k < 8; ++k) rule += "  " + repeat('-', 10);
        writeLine(channel, rule);
        for (int i = from; i <= nsfr; ++i)
            writeLine(channel, fmtInt(i, 5) + fmtFixed(qu(i), 12, 2) + fmtFixed(q(i), 12, 2) + fmtFixed(s(i), 12, 3) +
                                   fmtFixed(si(i), 12, 3) + fmtFixed(pd(i), 12, 7) + fmtFixed(pl(i), 12, 7) +
                                   fmtFixed(d(i, jcat), 12, 2));
    };
    if (idebug >= 5) {
        writeEmpty(ilog);
        writeLine(ilog, repeat('-', 100));
        writeLine(ilog, "damqnt for isim: " + fmtInt(isimtr, 8));
        writeLine(ilog, repeat('-', 100));
        writeFree(ilog, "*** debug printout from damqnt***");
        writeFree(ilog, std::string("option flags flow vs stage   trans   rating  ") + "wave " + "levee " + "interior ");
        writeVector(ilog, iopt, kopt);
        writeFree(ilog, "ibeg = ", ibeg);
        writeEmpty(ilog);
        writeFree(ilog, "flow stage prob damage(total)");
        tableRows(ilog, 1);
    }
    // The geotechnical table needs both the lowest bit of lgeo and a positive channel, and it
    // starts at ibeg instead of point 1.
    if ((lgeo & 1) != 0 && igeo >= 1) {
        writeEmpty(igeo);
        writeLine(igeo, "isim= " + fmtInt(isimtr, 7) + blanks(10) + "ead_geo= " + fmtFixed(ead, 12, 1));
        tableRows(igeo, ibeg);
    }
}

}  // namespace eadlib

namespace eadlib {

// Joins the fixed tables of the call with the curves in k and runs DAMQNT on column ncatp1, the
// total damage. ierr and nsfr are passed by reference from c, so the caller sees their new values
// there. The null pointers fill parameters DAMQNT does not read.
void callDamqnt(EadCall& c, DamqntCurves& k, int& ibeg, int& ifail, float& rlevee, float& ead, float& aepgeo) {
    EadState& w = c.ws;
    // These values switch the geotechnical table off.
    int igeo = -1, lgeo = 0;
    int jcat = c.ncatp1;
    int kdam = kEadDamageOrdinates, kcat = kEadColumns, kfr = kEadPoints;
    DAMQNT(c.ilog, igeo, lgeo, c.ierr, k.idebug, k.isim, ibeg, ifail, c.iwave, c.levee, c.ntran, c.nrat, c.nrunup,
           c.nfail, c.next, c.nover, c.ncat, jcat, c.nfrw, c.nsfr, c.iopt.data(), w.ndampt, c.kopt, c.ktran, c.krat,
           c.krunup, c.kfail, c.kext, kdam, kcat, kfr, c.kover, c.tlevee, w.efail, w.enfail, rlevee, w.eqtol, ead,
           c.untran.data(), k.tran, c.qrat.data(), k.srat, c.sworun.data(), k.wrun, c.wshape.data(), c.wover.data(),
           c.geofel.data(), c.geofp.data(), c.sext.data(), c.sextin.data(), w.sdampt.data(), k.damage, nullptr,
           k.swave, k.sinter, k.seff, k.qpu, k.qp, k.sp, k.pdam, k.pdamlv, nullptr, k.dp, nullptr, k.isimtr, aepgeo);
}

}  // namespace eadlib
