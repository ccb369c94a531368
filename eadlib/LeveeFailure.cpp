#include "LeveeFailure.h"

#include "Interpolation.h"
#include "NumericsFrame.h"
#include "Vec1.h"
#include "ead/EadInternal.h"

#include <algorithm>
#include <string>

using namespace eadlib;

namespace {

constexpr float kUnset = -901.0f;

// The routine's inputs and the lookups every step makes on them.
struct LeveeCall {
    int ilog;
    int idebug;
    int n;
    int ndam;
    int m;
    int next;
    int kdam;
    int kext;
    bool interior;
    int iext1;
    int iext2;
    const float* geofel;
    const float* geofp;
    const float* sext;
    const float* sextin;
    const float* sdampt;
    const float* damageColumn;
    Vec1<float> S;
    Vec1<float> I;
    Vec1<float> P;
    Vec1<float> D;

    // The damage at a stage, through the interior relation when it is used; each chain keeps
    // its own two search positions.
    struct DamageChain {
        int interiorPos = 1;
        int damagePos = 1;
    };
    float interiorStage(DamageChain& chain, float s) const
    {
        float si = 0.0f;
        INTPLD(chain.interiorPos, next, kext, s, si, sext, sextin, iext2);
        return si;
    }
    float damageAtStage(DamageChain& chain, float s) const
    {
        float d = 0.0f;
        INTPLD(chain.damagePos, ndam, kdam, s, d, sdampt, damageColumn, iext1);
        return d;
    }
    float damageAt(DamageChain& chain, float s) const
    {
        return damageAtStage(chain, interior ? interiorStage(chain, s) : s);
    }
    // The probability at a stage on S -> P as they stand.
    float probabilityAt(int& pos, float s) const
    {
        float p = 0.0f;
        INTPLD(pos, n, n, s, p, S.data(), P.data(), iext1);
        return p;
    }
    // The failure probability at a stage on the geotechnical curve.
    float failureAt(int& pos, float s) const
    {
        float p = 0.0f;
        INTPLD(pos, m, m, s, p, geofel, geofp, iext1);
        return p;
    }
    // Damages from ordinate a to n, interior stages stored first when they are used.
    void damagesFrom(int a) const
    {
        DamageChain chain;
        for (int j = a; j <= n; ++j) {
            if (interior) {
                I(j) = interiorStage(chain, S(j));
                D(j) = damageAtStage(chain, I(j));
            } else {
                D(j) = damageAtStage(chain, S(j));
            }
        }
    }
};

// The value at x on the straight line through (x0, p0) and (x1, p1); two equal stages give p0
// and raise ierr with a record.
float interpolateInterval(int ilog, int& ierr, const char* what, float x0, float x1, float p0, float p1, float x)
{
    if (x1 == x0) {
        writeFree(ilog, std::string("*** error levprb equal stages bound the interval of ") + what, x0, x1);
        ierr = 1;
        return p0;
    }
    return p0 + (p1 - p0) / (x1 - x0) * (x - x0);
}

// One row of a results table: ordinate, stage values, probability values, damage.
void writeRow(int ilog, int j, std::initializer_list<float> stages, std::initializer_list<float> probabilities,
              float damage)
{
    std::string line = fmtInt(j, 3) + " ";
    for (float s : stages) line += fmtFixed(s, 8, 2);
    line += " ";
    for (float p : probabilities) line += fmtFixed(p, 7, 4);
    line += " " + fmtFixed(damage, 8, 1);
    writeLine(ilog, line);
}

} // namespace

void LEVPRB(const int& ilog, int& ierr, const int& idebug, const int& isim, int& ibeg, int& ifail, const int& igeo,
            const int& n, const int& ndam, const int&, const int& jcat, const int& m, const int& next, const int& kfr,
            const int& kdam, const int& kcat, const int& kopt, const int& kfail, const int& kext, const int* ioptIn,
            const float& tlevee, const float& efail, const float& enfail, float& rlevee, float&, float& ead,
            const float* geofel, const float* geofp, const float* sext, const float* sextin, float* SIn,
            const float* WIn, float* IIn, const float* P0In, float* PIn, float* GPIn, float*, const float* sdampt,
            const float* damage, float* dpIn, float*, const int& iext1, const int& iext2)
{
    (void)kcat;
    (void)kfail;
    const int dim = std::max(kfr, n);
    Vec1<const int> iopt(ioptIn, std::max(kopt, 6));
    Mat1<float> dp(dpIn, kfr);
    LeveeCall c{ilog,
                idebug,
                n,
                ndam,
                m,
                next,
                kdam,
                kext,
                iopt(6) != 0,
                iext1,
                iext2,
                geofel,
                geofp,
                sext,
                sextin,
                sdampt,
                damage + static_cast<long>(jcat - 1) * kdam,
                Vec1<float>(SIn, dim),
                Vec1<float>(IIn, dim),
                Vec1<float>(PIn, dim),
                dp.column(jcat)};
    Vec1<float>& S = c.S;
    Vec1<float>& P = c.P;
    Vec1<float>& D = c.D;
    Vec1<const float> W(WIn, dim), P0(P0In, dim), G(geofel, std::max(m, 1)), PF(geofp, std::max(m, 1));
    Vec1<float> GP(GPIn, dim);

    ierr = 0;
    ifail = 0;
    ead = 0.0f;
    for (int j = 1; j <= kfr; ++j) GP(j) = 0.0f;
    // Every curve a lookup is made on needs two points, and the replicate one ordinate: a
    // lookup on less would read outside the caller's arrays.
    if (n < 1 || ndam < 2 || (igeo == 1 && m < 2) || (iopt(6) != 0 && next < 2)) {
        writeFree(ilog, "*** error levprb too few points: stage ordinates n, damage function ndam, "
                        "geotechnical curve m, interior relation next ",
                  n, ndam, m, next);
        ierr = 1;
        return;
    }
    rlevee = 1.0f - P0(n);
    const int waveSwitch = iopt(4);
    const float highest = waveSwitch == 1 ? W(n) : S(n);
    const float lowest = waveSwitch == 1 ? W(1) : S(1);

    if (igeo != 1) {
        // ---- Overtopping ---------------------------------------------------------------------
        if (idebug > 1) {
            writeFree(ilog, "*** debug levee ***");
            writeFree(ilog, "    failure only due to overtopping");
        }
        ibeg = 1;
        if (!(tlevee < highest)) {
            if (idebug > 1) {
                writeFree(ilog, "*** debug levprb ***");
                writeFree(ilog, "  stages below failure level ");
            }
            return;
        }
        ifail = 1;
        if (tlevee < lowest) {
            rlevee = 1.0f - P0(1);
            if (idebug > 1) {
                writeFree(ilog, "*** debug levprb ***");
                writeFree(ilog, "    stages above failure level");
            }
            c.damagesFrom(1);
            return;
        }
        int i = n;
        for (int j = 2; j <= n; ++j) {
            if ((waveSwitch != 0 ? W(j) : S(j)) > tlevee) {
                i = j;
                break;
            }
        }
        const float pt = interpolateInterval(ilog, ierr, "the top of levee", S(i - 1), S(i), P(i - 1), P(i), tlevee);
        ibeg = i - 1;
        P(ibeg) = pt;
        rlevee = 1.0f - pt;
        const float savedStage = S(ibeg);
        S(ibeg) = tlevee;
        if (idebug > 3) {
            writeFree(ilog, "stage above top of levee ", S(i), " probability ", P(i));
            writeFree(ilog, "top of levee", tlevee, " probability", pt);
        }
        c.damagesFrom(ibeg);
        if (idebug > 1) {
            writeFree(ilog, " ");
            writeFree(ilog, "*** levprb results ***");
            if (!c.interior) {
                writeFree(ilog, "   stage vs prob vs damage ");
                for (int j = ibeg; j <= n; ++j) writeRow(ilog, j, {S(j)}, {P(j)}, D(j));
            } else {
                writeFree(ilog, "   stage vs interior stage vs prob vs damage");
                for (int j = ibeg; j <= n; ++j) writeRow(ilog, j, {S(j), c.I(j)}, {P(j)}, D(j));
            }
        }
        S(ibeg) = savedStage;
        return;
    }

    // ---- Geotechnical failure ----------------------------------------------------------------
    if (idebug > 3) {
        writeFree(ilog, "*** debug levprb***");
        writeFree(ilog, "    possible geotechnical failure ");
    }
    int iw = 0;
    if (waveSwitch == 1) {
        for (int j = 1; j <= n; ++j) {
            if (W(j) > tlevee) {
                iw = j;
                break;
            }
        }
        if (idebug > 0) {
            writeFree(ilog, "*** debug levprb ***");
            writeFree(ilog, "wave stage ordinate where levee fails ", iw);
            if (iw > 0)
                writeFree(ilog, "wave stage ", W(iw), " stillwater stage ", S(iw));
            else
                writeFree(ilog, "no wave stage above the top of levee ", tlevee);
        }
        if (iw == 1) {
            ifail = 1;
            return;
        }
    }
    ibeg = 1;
    if (S(1) > efail) {
        ifail = 1;
        LeveeCall::DamageChain chain;
        for (int j = 1; j <= n; ++j) D(j) = c.damageAtStage(chain, S(j));
        int first = 1, nn = n, kk = kfr, log = ilog, debug = idebug, sim = isim;
        CEAD(first, log, debug, sim, nn, kk, ead, D.data(), P.data());
        if (idebug > 0) {
            writeFree(ilog, "*** debug levprb ***");
            writeFree(ilog, "    stages above failure level");
        }
        return;
    }
    if (S(n) <= enfail) {
        if (idebug > 0) {
            writeFree(ilog, "*** debug levprb ***");
            writeFree(ilog, "  stages below failure level ");
        }
        return;
    }

    // Waves that never overtop leave the whole range to the geotechnical failure.
    const int iL = waveSwitch == 1 && iw > 0 ? iw : n;
    int i1 = 0;
    if (idebug > 3) {
        writeFree(ilog, "*** debug levprb ***");
        writeFree(ilog, "levee geotech failure calculation ");
        writeFree(ilog, "largest stage value examined for geotech failure ", S(iL));
    }
    int i2 = iL;
    bool efFound = false;
    for (int j = 1; j <= iL; ++j) {
        if (S(j) <= enfail) i1 = j;
        if (S(j) >= efail) {
            i2 = j;
            efFound = true;
            break;
        }
    }

    ifail = 1;
    float pen = kUnset, pef = kUnset;
    if (i1 > 0)
        pen = interpolateInterval(ilog, ierr, "the no-failure elevation", S(i1), S(i1 + 1), P(i1), P(i1 + 1), enfail);
    if (efFound)
        pef = i2 == 1 ? P(1) : interpolateInterval(ilog, ierr, "the failure elevation", S(i2 - 1), S(i2), P(i2 - 1), P(i2), efail);

    const float savedLow = S(i1 > 0 ? i1 : 1);
    const float savedHigh = S(i2);
    const float savedDamage = D(i2);
    if (i1 == 0) {
        i1 = 1;
    } else {
        P(i1) = pen;
        S(i1) = enfail;
    }
    if (efFound) {
        P(i2) = pef;
        S(i2) = efail;
    }
    ibeg = i1;

    if (S(i1) - G(1) > 0.01f)
        writeFree(ilog, "levprb initial levee failure elevation smaller ", "then stage probability ", G(1), S(i1));

    // Failure over the geotechnical curve.
    float failure = 0.0f;
    {
        int probabilityPos = 1;
        LeveeCall::DamageChain chain;
        float q;
        if (S(1) < G(1)) {
            q = c.probabilityAt(probabilityPos, G(1));
        } else {
            q = P(1);
            writeFree(ilog, "Geotech nonfailure stage ", G(1), " is lower",
                      " than lowest stage in stage-probability replicate ", S(1));
        }
        for (int i = 2; i <= m; ++i) {
            const float qNext = c.probabilityAt(probabilityPos, G(i));
            const float delta = (PF(i - 1) + PF(i)) * (q - qNext) * 0.5f;
            failure += delta;
            ead += delta * c.damageAt(chain, (G(i - 1) + G(i)) * 0.5f);
            q = qNext;
        }
    }
    failure = P(i2) + failure;
    rlevee = 1.0f - failure;

    // Sure failure above the failure ordinate.
    {
        LeveeCall::DamageChain chain;
        for (int j = i2; j <= n - 1; ++j) ead += (P(j) - P(j + 1)) * c.damageAt(chain, (S(j) + S(j + 1)) * 0.5f);
    }

    // Failure increments of the intervals from i1 to i2.
    float total = 0.0f;
    {
        int failurePos = 1;
        for (int j = i1; j <= i2 - 1; ++j) {
            GP(j) = c.failureAt(failurePos, (S(j) + S(j + 1)) * 0.5f);
            P(j) = (P(j) - P(j + 1)) * GP(j);
            total += P(j);
        }
    }
    total = P(i2) + total;

    if (idebug > 0) {
        if (i1 == 1) writeFree(ilog, "smallest stage ", S(i1), " gt enfail ", enfail);
        if (!efFound) writeFree(ilog, "largest stage ", S(n), " lt efail ", efail);
        writeFree(ilog, "lowest stage @ or above enfail ", S(i1), " inc failure probability ", P(i1));
        writeFree(ilog, "largest stage @ or below efail ", S(i2), "inc failure probability ", P(i2));
    }

    // The increments become cumulative again.
    float remaining = total;
    for (int j = i1; j <= i2; ++j) {
        const float increment = P(j);
        P(j) = remaining;
        remaining -= increment;
    }

    c.damagesFrom(i1);

    if (idebug > 0) {
        writeFree(ilog, "**** debug levprb results ***");
        writeFree(ilog, " ");
        writeFree(ilog, "top of levee elev ", tlevee);
        writeFree(ilog, "no failure elevation ", enfail);
        writeFree(ilog, "failure elevation ", efail);
        writeFree(ilog, "exceedance prob at no failure elev ", pen);
        writeFree(ilog, "exceedance prob at failure elev ", pef);
        const bool wave = waveSwitch != 0;
        const Vec1<float>& I = c.I;
        if (!wave && !c.interior) {
            writeFree(ilog, " stage vs probability vs failure ", "probability vs damage probability vs ", "damage ");
            for (int j = i1; j <= n; ++j) writeRow(ilog, j, {S(j)}, {P0(j), GP(j), P(j)}, D(j));
        } else if (wave && !c.interior) {
            writeFree(ilog, " stage vs wave stage vs prob ", " vs geotech prob vs damage prob vs damage");
            for (int j = i1; j <= i2 - 1; ++j) writeRow(ilog, j, {S(j), -1.0f}, {P0(j), GP(j), P(j)}, D(j));
            for (int j = i2; j <= n; ++j) writeRow(ilog, j, {S(j), W(j)}, {P0(j), -1.0f, P(j)}, D(j));
        } else if (!wave) {
            writeFree(ilog, "stage vs interior stage prob vs damage");
            for (int j = i1; j <= n; ++j) writeRow(ilog, j, {S(j), I(j)}, {P(j)}, D(j));
        } else {
            writeFree(ilog, " stage vs wave stage vs interior stage ", " vs prob vs geotech prob vs damage prob ",
                      " vs damage ");
            for (int j = i1; j <= i2 - 1; ++j) writeRow(ilog, j, {S(j), -1.0f, I(j)}, {P0(j), GP(j), P(j)}, D(j));
            for (int j = i2; j <= n; ++j) writeRow(ilog, j, {S(j), W(j), I(j)}, {P0(j), -1.0f, P(j)}, D(j));
        }
    }

    S(i1) = savedLow;
    S(i2) = savedHigh;
    D(i2) = savedDamage;
}
