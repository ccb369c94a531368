// The traditional expected annual damage: one damage-probability curve per
// category without uncertainty of the relationships, the target stage and
// the derived frequency curves.

#include <cmath>
#include <string>
#include <vector>

#include "Interpolation.h"
#include "LogPearson3.h"
#include "Distributions.h"
#include "ead/EadFormat.h"
#include "ead/EadInternal.h"

namespace eadlib {

// Computes expected annual damage without sampling: it settles the exceedance probabilities of the
// frequency points, has DAMQNT turn the points into stages and total damages, then interpolates
// the category damages at the matching stages and integrates the columns with CEAD. Results reach
// the caller through the record c, while w holds shared work columns. DAMQNT must run before the
// levee, target and output steps, which read what it leaves there. The probability table is
// initialised first and dumped after the integrals. A detected failure leaves ierr above 0 and
// returns early, keeping results already stored.
void EADOLD(EadCall& c, int ipqsd) {
    EadState& w = c.ws;
    int& ierr = c.ierr;
    int ilog = c.ilog, iwarn = c.iwarn;
    Vec1<int> iopt = c.iopt;
    // An ifreq of 0 selects the branch that adjusts probabilities for the sample size nsyst; any
    // other value takes pcalc unchanged.
    const bool analytic = c.ifreq == 0;
    const bool withLevee = iopt(5) == 1;
    const int tot = c.ncatp1;
    // These are variables because the callees take integers by reference. The trace level 5 is
    // passed on whatever c.idebug says.
    int kfr = kEadPoints;
    int traceFive = 5;

    writeEmpty(ilog);
    writeEmpty(ilog);
    writeLine(ilog, "Entering EADOLD " + repeat('-', 50));
    writeFree(ilog, "pdmtrg: ", w.pdmtrg);
    INITIALPQSD(ilog, ipqsd);

    // Only writes the closing trace line; each exit has to call it and then return by itself.
    auto leave = [&]() { writeLine(ilog, "Leaving EADOLD " + repeat('-', 50)); };

    // Every category column and the total are written below.
    if (c.kcat < c.ncat + 1) {
        ierr = 1;
        writeFree(ilog, "*** error eadold ***");
        writeFree(ilog, "    number of categories plus one too large ");
        writeFree(ilog, "    number of categories plus one ", c.ncat + 1);
        writeFree(ilog, "    array dimension kcat ", c.kcat);
        leave();
        return;
    }

    // 2.
    for (int j = 1; j <= tot; ++j)
        for (int i = 1; i <= kEadPoints; ++i) {
            // The category steps may start at a point ibeg beyond 1, so without clearing, earlier
            // points would carry leftover damages into dfrout.
            w.dp(i, j) = 0.0f;
            w.dpwk(i, j) = 0.0f;
        }
    // The curve is held as base-10 logarithms, so 3 becomes a flow of 1000. A stage curve has no
    // flows to convert.
    if (iopt(1) == 0)
        for (int i = 1; i <= c.nfrw; ++i) w.qfr(i) = std::pow(10.0f, w.qfrl(i));

    // 3. Expected probabilities, kept in the storage of xhyp.
    Vec1<float> exprob(w.xhyp.data());
    if (analytic) {
        // The expected-probability adjustment: the normal deviate is scaled by sqrt(N / (N + 1))
        // and read in Student's t with N - 1 degrees of freedom. For nsyst 20 that is a factor of
        // 0.976 and 19 degrees. nsyst must be at least 2 to leave a degree of freedom.
        const int ndf = c.nsyst - 1;
        const float factor = std::sqrt(static_cast<float>(c.nsyst) / static_cast<float>(c.nsyst + 1));
        for (int i = 1; i <= c.nfrw; ++i) {
            int e = 0;
            const float z = SNDISI(ilog, w.pcalc(i), e);
            // A deviate of practically zero is the median, which the symmetric t distribution
            // leaves at 0.5, so TDIST is not needed.
            if (std::fabs(z) < 0.00001f) {
                exprob(i) = 0.5f;
            } else {
                const float t = z * factor;
                exprob(i) = TDIST(ilog, ndf, t, e);
            }
        }
        if (c.idebug >= 1) {
            writeFree(ilog, "*** debug eadold ***");
            writeFree(ilog, "prob, exprob, flow ");
            for (int i = 1; i <= c.nfrw; ++i) writeFree(ilog, i, w.pcalc(i), exprob(i), w.qfr(i));
        }
    } else {
        for (int i = 1; i <= c.nfrw; ++i) exprob(i) = w.pcalc(i);
    }
    // Feeds DAMQNT and the integrals, except those of a levee without wave overtopping, which use
    // lxhyp. The target stage steps read pcalc in either branch.
    float* prob = analytic ? w.xhyp.data() : w.pcalc.data();
    const char* callLine =
        analytic ? "    call damqnt for expected probability " : "    call damqnt for median probability ";

    // 4, 5.
    writeLine(ilog, repeat('=', 132));
    writeFree(ilog, "*** debug eadold ***");
    writeFree(ilog, callLine);
    // The call leaves results in work columns that later steps read under other names: eowk has
    // the transformed flows, lxhyp the probabilities after levee failure, zcal the interior stages
    // and dp the total damages. None of them may be reused before its last reader.
    DamqntCurves k;
    k.idebug = traceFive;
    k.isim = 0;
    k.isimtr = 0;
    k.qpu = w.qfr.data();
    k.qp = w.eowk.data();
    k.sp = w.sfr.data();
    k.pdam = prob;
    k.pdamlv = w.lxhyp.data();
    k.swave = w.phyp.data();
    k.sinter = w.zcal();
    k.seff = w.seff.data();
    k.tran = c.tran.data();
    k.srat = c.srat.data();
    k.wrun = c.wrun.data();
    k.damage = w.damage.data();
    k.dp = w.dp.data();
    // Both steer the levee steps, which begin at point ibeg and whose integrals stay 0 unless
    // ifail is 1.
    int ibeg = 1, ifail = 0;
    float ead = 0, aepgeo = 0;
    callDamqnt(c, k, ibeg, ifail, w.eoval3, ead, aepgeo);
    if (ierr > 0) {
        writeFree(ilog, "*** error eadold calling damqnt ***");
        leave();
        return;
    }
    const int nsfr = c.nsfr;
    Vec1<float> sinter(w.zcal()), pdamlv(w.lxhyp.data()), sfr(w.sfr.data());

    // Category damages of point i at stage s.
    std::vector<float> row(kEadColumns);
    auto categoriesAt = [&](int i, float s) {
        // Without categories or damage ordinates the row of dp stays as cleared. Otherwise only
        // columns 1 to ncat are written, so the total keeps the value DAMQNT gave it.
        if (c.ncat < 1 || w.ndampt < 1) return;
        int ipos = 1, ndampt = w.ndampt, ncat = c.ncat, ldim = kEadDamageOrdinates, kdim = kEadColumns, ext = 0;
        INTPLN(ipos, ndampt, ncat, ldim, kdim, s, row.data(), w.sdampt.data(), w.damage.data(), ext);
        for (int j = 1; j <= c.ncat; ++j) w.dp(i, j) = row[j - 1];
    };
    // The integral of every column from point `from`, feeding the table.
    auto columnLoop = [&](int from, float* p, float* stage, bool integrate, int traceAt) {
        for (int kc = 1; kc <= tot; ++kc) {
            float integral = 0.0f;
            // When integrate is false the damages still go to the table, with an integral of 0.
            if (integrate) {
                int b = from, n = nsfr, isim = 0;
                CEAD(b, ilog, traceFive, isim, n, kfr, integral, w.dp.col(kc), p);
            }
            // Fresh copies for each column, so a change made through a reference cannot carry over
            // to the next one.
            int b = from, n = nsfr, dim = kEadPoints, kk = kc;
            // Probabilities, flows and stages are common to all columns and are handed over once,
            // with the first.
            if (kc == 1) SETPQSDPROB(ilog, b, n, dim, p, w.qfr.data(), stage);
            SETPQSDAMAGE(ilog, b, kk, n, dim, w.dp.col(kc), integral);
            c.eadcat(kc) = integral;
            w.simv6(kc) = integral;
            if (c.idebug >= traceAt) writeFree(ilog, "category ", kc, " ead ", integral);
        }
    };

    // 6. Wave overtopping: damages at the interior stages.
    const bool waveOvertopping = iopt(4) == 1 && c.iwave == 1;
    if (waveOvertopping) {
        // From the first overtopped point on, as the total column.
        if (ifail == 1)
            for (int i = ibeg; i <= nsfr; ++i) categoriesAt(i, sinter(i));
        for (int kc = 1; kc <= tot; ++kc) {
            float integral = 0.0f;
            // Unlike columnLoop, this hands nothing to the table when ifail is not 1; the category
            // results are then 0.
            if (ifail == 1) {
                int b = ibeg, n = nsfr, isim = 0;
                CEAD(b, ilog, traceFive, isim, n, kfr, integral, w.dp.col(kc), prob);
                int dim = kEadPoints, kk = kc;
                if (kc == 1) SETPQSDPROB(ilog, b, n, dim, prob, w.qfr.data(), w.zcal());
                SETPQSDAMAGE(ilog, b, kk, n, dim, w.dp.col(kc), integral);
            }
            c.eadcat(kc) = integral;
            w.simv6(kc) = integral;
            if (c.idebug >= 2) writeFree(ilog, "category ", kc, " ead ", integral);
        }
    }

    // 7. Levee.
    if (withLevee) {
        if (!waveOvertopping) {
            // Without an interior stage relationship, damage at the first point is read where
            // failure begins, not at the tabulated stage. If the levee fails only by overtopping
            // and there are no waves, that is the top of levee.
            if (iopt(6) == 0) {
                categoriesAt(ibeg, c.levee == 1 ? w.enfail
                                                : overtoppingPoint(w.sfr.data(), k.swave, ibeg, nsfr, c.tlevee,
                                                                   iopt(4) == 1)
                                                      .stage);
                // The first point at or above the elevation of certain
                // failure carries the damage at that elevation, as the total.
                int m = 0;
                if (c.levee == 1)
                    for (int i = ibeg + 1; i <= nsfr && m == 0; ++i)
                        if (sfr(i) >= w.efail) m = i;
                // With efail 12 and stages 9, 11, 13 and 15 from ibeg on, the third point gets the
                // damage at 12 and the fourth the damage at 15. An m of 0 means no stage reaches
                // efail.
                for (int i = ibeg + 1; i <= nsfr; ++i) categoriesAt(i, i == m ? w.efail : sfr(i));
            } else {
                for (int i = ibeg; i <= nsfr; ++i) categoriesAt(i, sinter(i));
            }
            // Integrates over the probabilities after levee failure, and records the stages that
            // the damages were read at.
            columnLoop(ibeg, w.lxhyp.data(), iopt(6) == 1 ? w.zcal() : w.sfr.data(), ifail == 1, 2);
        }
        w.eadi = static_cast<float>(w.simv6(tot));
        double var = 0.0;
        // Each interval adds the squared deviation of its mean damage from eadi, weighted by the
        // probability it spans. Damages 100 and 200 at probabilities 0.10 and 0.06 with eadi 20
        // give 130 * 130 * 0.04 = 676. Beyond the last point, the remaining probability is taken
        // at the last damage.
        for (int i = ibeg + 1; i <= nsfr; ++i) {
            const double dm = (w.dp(i - 1, tot) + w.dp(i, tot)) / 2.0 - w.eadi;
            var += dm * dm * (pdamlv(i - 1) - pdamlv(i));
        }
        const double dl = w.dp(nsfr, tot) - w.eadi;
        var += dl * dl * pdamlv(nsfr);
        w.dsdi = static_cast<float>(std::sqrt(var > 0 ? var : 0.0));
        if (c.idebug >= 2) {
            writeFree(ilog, "    levee considered ");
            writeFree(ilog, "    eadi ", w.eadi, " dsdi ", w.dsdi);
        }
        // The first call used expected probabilities, so its reliability is replaced by one from
        // pcalc. Damages go to dpwk to spare dp, but km shares the other columns with k, lxhyp
        // among them, so this must follow the variance loop.
        if (analytic) {
            // The median probabilities give the levee's median reliability.
            DamqntCurves km = k;
            km.pdam = w.pcalc.data();
            km.dp = w.dpwk.data();
            int b2 = 1, f2 = 0;
            float e2 = 0, a2 = 0;
            callDamqnt(c, km, b2, f2, w.eoval3, e2, a2);
        }
        // With a levee the target stage is its top, even for itarg 1. A reliability of 0.97 gives
        // a failure probability of 0.03, which only the geotechnical levee keeps; step 9
        // recomputes it for the others.
        c.starg = c.tlevee;
        c.pargmd = 1.0f - w.eoval3;
        if (c.idebug >= 2) {
            writeFree(ilog, "median failure rate for levee");
            writeFree(ilog, "levee height ", c.tlevee);
            writeFree(ilog, "median failure ", c.pargmd);
        }
    }

    // 8. Target stage.
    if (c.itarg != 1) {
        if (withLevee) {
            if (c.idebug >= 3) writeFree(ilog, " levee reliability from call to damqnt ", w.eoval3);
        } else if (w.pdmtrg <= w.pcalc(1)) {
            float dtarg = 0.0f;
            int one = 1, dim = kEadPoints, dim1 = 1;
            INTQNT(ilog, iwarn, ierr, nsfr, one, dim, dim1, w.pcalc.data(), w.dp.col(tot), &w.pdmtrg, &dtarg);
            if (ierr > 0) {
                writeFree(ilog, "** warning eadold - target probability ", w.pdmtrg);
                writeFree(ilog, "less than minimum damage probability", w.pcalc(nsfr));
                leave();
                return;
            }
            // The target is a fraction of the damage at the target probability: 2000 with fdmfrc
            // 0.05 looks for the stage where total damage reaches 100.
            const float target = dtarg * w.fdmfrc;
            const float first = w.damage(1, tot);
            const float last = w.damage(w.ndampt, tot);
            // Targets outside the damage curve take the stage at its nearer end. The 1e-10 test
            // also sends a zero target there, since a curve that starts with several zeros has no
            // single stage for it.
            if (target < 1e-10f || target < first) {
                writeFree(ilog, "*** warning eadold ***");
                writeFree(ilog, "    damage of ", target, " smaller than ");
                writeFree(ilog, "    mimimum value in stage vs damage ");
                writeFree(ilog, "    relationship ", first);
                writeFree(ilog, "    target stage set to minimum ", w.sdampt(1));
                c.starg = w.sdampt(1);
            } else if (target > last) {
                writeFree(ilog, "*** warning eadold ***");
                writeFree(ilog, "    target stage set to maximum ", w.sdampt(w.ndampt));
                c.starg = w.sdampt(w.ndampt);
            } else {
                int ipos = 1, n = w.ndampt, ext = 0;
                float s = 0;
                // Reads the curve backwards, with damage as the argument and stage as the result.
                INTPLD(ipos, n, n, target, s, w.damage.col(tot), w.sdampt.data(), ext);
                // With an interior relationship the damage curve is in interior stages, so the
                // result is converted back to the exterior stage.
                if (iopt(6) == 1 && c.next >= 1) {
                    int ip2 = 1, ne = c.next;
                    float se = 0;
                    INTPLD(ip2, ne, ne, s, se, c.sextin.data(), c.sext.data(), ext);
                    s = se;
                }
                c.starg = s;
            }
        } else {
            // A target more frequent than the first point lies off the curve, so the stage of that
            // point is used.
            writeFree(ilog, "** warning eadold - target probability ", w.pdmtrg);
            writeFree(ilog, "   greater than maximum damage probability", w.pcalc(1));
            writeFree(ilog, "   target stage set corresponding to minimum value");
            writeFree(ilog, "   target stage ", sfr(1));
            c.starg = sfr(1);
        }
    }

    // 9. Median exceedance probability of the target stage, unless the
    // geotechnical levee set it as the levee's failure probability.
    if (!(c.levee == 1 && withLevee)) {
        int one = 1, dim = kEadPoints, dim1 = 1;
        INTFRQ(ilog, ierr, nsfr, one, dim, dim1, w.pcalc.data(), w.sfr.data(), &c.pargmd, &c.starg);
        if (ierr > 0) {
            writeFree(ilog, "*** error eadold calling intpfr ***");
            writeFree(ilog, "    computing median exceedance for target stage");
            leave();
            return;
        }
        if (c.idebug >= 1) {
            writeFree(ilog, "*** eadold results of target stage calculation ***");
            writeFree(ilog, "   target probability ", w.pdmtrg);
            writeFree(ilog, "   fraction of damage for target prob ", w.fdmfrc);
            writeFree(ilog, "   computed target stage ", c.starg);
        }
    }

    // 10.
    if (c.idebug >= 1) {
        writeFree(ilog, "*** debug eadold ***");
        writeFree(ilog, callLine);
    }

    // 11. No levee.
    if (!withLevee) {
        for (int i = 1; i <= nsfr; ++i) categoriesAt(i, sfr(i));
        ibeg = 1;
        columnLoop(1, prob, w.sfr.data(), true, 1);
        w.pmax = w.pcalc(1);
        w.pmin = w.pcalc(nsfr);
        // With practically no damage there are no moments to compute, so both are set to zero and
        // MOMEN3 is skipped.
        if (w.simv6(tot) <= 1e-10) {
            w.eadi = 0.0f;
            w.dsdi = 0.0f;
        } else {
            float skew = 0.0f;
            int zero = 0, n = nsfr, dim = kEadPoints;
            // The moments use pcalc, not prob, so in the analytic branch eadi may differ from the
            // printed total.
            MOMEN3(ilog, ierr, zero, n, dim, w.pmax, w.pmin, w.eadi, w.dsdi, skew, w.pcalc.data(), w.dp.col(tot));
            if (c.idebug >= 1) {
                writeFree(ilog, "*** debug eadold return momen3");
                writeFree(ilog, "    eadi ", w.eadi, " dsdi ", w.dsdi);
            }
            if (ierr > 0) {
                writeFree(ilog, "*** error eadold calling momen3 ***");
                writeFree(ilog, "    no levee ");
                leave();
                return;
            }
        }
    }

    // 12, 13.
    float sum = 0.0f;
    // The sum replaces the separately integrated total in eadcat, so the printed total matches its
    // categories; simv6 keeps the integrated one.
    for (int kc = 1; kc <= c.ncat; ++kc) sum += c.eadcat(kc);
    c.eadcat(tot) = sum;
    writeEmpty(ilog);
    writeEmpty(ilog);
    writeLine(ilog, repeat('=', 80));
    writeLine(ilog, "Leaving EADOLD, Traditional EAD Results");
    writeLine(ilog, "  Category" + blanks(9) + "EAD");
    writeLine(ilog, "  " + repeat('-', 8) + blanks(2) + repeat('-', 10));
    for (int kc = 1; kc <= c.ncat; ++kc) writeLine(ilog, fmtInt(kc, 10) + fmtFixed(c.eadcat(kc), 12, 3));
    writeLine(ilog, "Total" + blanks(5) + fmtFixed(c.eadcat(tot), 12, 3));
    writeLine(ilog, repeat('=', 80));
    writeEmpty(ilog);
    writeEmpty(ilog);
    DUMPPQSDPROB(ilog);

    // 14. Derived frequency curves.
    if (c.iunc != 1) {
        // Checked before the first output element is written: 173 points and 3 columns need kfreqp
        // of at least 173 and kfrdp of at least 519.
        if (c.kfreqp < nsfr || c.kfrdp < nsfr * tot) {
            ierr = 1;
            writeFree(ilog, "*** error eadold ***");
            writeFree(ilog, "    derived frequency curves exceed array dimensions ");
            writeFree(ilog, "    points ", nsfr, " kfreqp ", c.kfreqp);
            writeFree(ilog, "    values ", nsfr * tot, " kfrdp ", c.kfrdp);
            leave();
            return;
        }
        // The transformed flows are those the stages were read at (DAMQNT's, which equal the
        // flows without a transform); a stage curve has no flows to transform.
        const bool flowCurve = iopt(1) == 0;
        for (int i = 1; i <= nsfr; ++i) {
            // The curve is reported at pcalc even when the damages were integrated over expected
            // probabilities.
            c.pfrout(i) = w.pcalc(i);
            c.qfrout(i) = w.qfr(i);
            c.tfrout(i) = flowCurve ? w.eowk(i) : w.qfr(i);
            c.sfrout(i) = sfr(i);
        }
        // Columns are packed with nsfr as the stride, not kEadPoints: for 173 points, category 2
        // starts at element 174.
        for (int kc = 1; kc <= tot; ++kc)
            for (int i = 1; i <= nsfr; ++i) c.dfrout((kc - 1) * nsfr + i) = w.dp(i, kc);
    }
    leave();
}

}  // namespace eadlib
