// Expected annual damage by damage category: a shorter second simulation
// with the uncertainty models of the main one, integrating each category's
// damage over exceedance probability.

#include <cmath>
#include <vector>

#include "Interpolation.h"
#include "RandomDeviates.h"
#include "Distributions.h"
#include "ead/EadFormat.h"
#include "ead/MonteCarlo.h"

namespace eadlib {

// Repeats the levee and damage computation ncsim times and averages, for each category, the area
// under its damage-probability curve. Every realisation draws six uniform numbers, samples a
// frequency curve, has SIMCRV sample the other tables and has DAMQNT work on the total damage
// column. DAMQNT's stages, failure probabilities and first damaging point are then reused to read
// and integrate the category damages. The order matters, because the steps hand results on through
// the shared arrays of c.ws. eadcat holds running sums inside the loop and averages after it, with
// the total in element ncatp1.
void CATSIM(EadCall& c, int& ncsim, double& eadMean) {
    EadState& w = c.ws;
    int& ierr = c.ierr;
    int ilog = c.ilog;
    int idebug = c.idebug;
    const int ncat = c.ncat, ncatp1 = c.ncatp1;
    Vec1<float> eadcat = c.eadcat;
    Vec1<int> iopt = c.iopt;
    const bool analytic = c.ifreq == 0;

    // 1, 2.
    writeFree(ilog, "Entering CATSIM");
    ierr = 0;
    // A single category owns the whole damage, so elements 1 and 2, the category and the total,
    // both take the mean of the main simulation.
    if (ncat == 1) {
        eadcat(1) = eadcat(2) = static_cast<float>(eadMean);
        writeFree(ilog, "Leaving CATSIM");
        return;
    }

    // 3.
    for (int i = 1; i <= ncatp1; ++i) eadcat(i) = 0.0f;
    int nbeg = 1, npart = c.nsfr;
    // Partial-duration values can be one or more, where no normal deviate exists, so the sampled
    // part of the curve starts at nbeg. With nsfr 10 and nbeg 3, npart is 8.
    if (w.ipoa == 1) {
        nbeg = firstBelowOneExceedance(w.pcalc.data(), c.nsfr);
        if (nbeg == 0) {
            ierr = 1;
            writeFree(ilog, "*** error catsim ***");
            writeFree(ilog, "  partial duration specified but maximum/");
            writeFree(ilog, "  exceedances per year is ", w.pcalc(1));
            writeFree(ilog, "Leaving CATSIM");
            return;
        }
        npart = c.nsfr - nbeg + 1;
    }

    // Too few main realisations for a category simulation: the categories
    // take the shares of the computation without uncertainty, which the
    // printout then apportions to the simulated total.
    if (ncsim < 1) {
        writeFree(ilog, " no category realisations, ncsim ", ncsim);
        writeFree(ilog, " category shares taken from the computation without uncertainty ");
        for (int icat = 1; icat <= ncat; ++icat) {
            eadcat(icat) = static_cast<float>(w.simv6(icat));
            eadcat(ncatp1) += eadcat(icat);
        }
        writeFree(ilog, "Leaving CATSIM");
        return;
    }

    // 4, 5. Deviates of the computation probabilities.
    for (int j = nbeg; j <= c.nfrw; ++j) {
        w.qfrdev(j) = SNDISI(ilog, w.pcalc(j), ierr);
        if (ierr != 0) {
            writeFree(ilog, "*** error sim ***");
            writeFree(ilog, " probability out of range, p ", w.pcalc(j));
            ierr = 1;
            writeFree(ilog, "Leaving CATSIM");
            return;
        }
    }
    // Each point is the mean plus its deviate times the standard deviation: 3.0 + 2 * 0.2 gives
    // 3.4.
    if (analytic)
        for (int j = 1; j <= c.nfrw; ++j) w.qfrerr(j) = w.fmean + w.qfrdev(j) * w.fsdev;

    // 6.
    const float sdmean = w.fsdev / std::sqrt(c.xnsyst);
    // Numerator for sampling a standard deviation: divided by the square root of a chi-square
    // value it gives one sample. With xnsyst 26 and fsdev 0.2 it is 5 * 0.2 = 1.0.
    const float spread = std::sqrt(c.xnsyst - 1.0f) * w.fsdev;
    const float mlow = w.fmean - 3.1f * sdmean;
    const float mhigh = w.fmean + 3.1f * sdmean;
    // This check only logs. ierr stays 0 and the simulations run with the bounds as computed.
    if (mlow <= 1.0e-7f && iopt(1) == 0) {
        writeFree(ilog, "*** error catsim ***");
        writeFree(ilog, " minimum bound on mean le zero ");
        writeFree(ilog, " mean ", w.fmean);
        writeFree(ilog, " standard deviation ", w.fsdev);
        writeFree(ilog, " standard deviation of the mean ", sdmean);
        writeFree(ilog, " continue on, I think invalid check.");
    }

    // 7.
    writeLine(ilog, blanks(128));
    writeFree(ilog, "Begin simulations for categories, ncsim = ", ncsim);
    writeFree(ilog, "idebug is: ", idebug);

    int kfr = kEadPoints, kcat = kEadColumns, kdam = kEadDamageOrdinates, klimit = 6;
    const int ldm = kEadPoints;
    // Allocated once for all realisations. Rows below ibeg may still hold damages of an earlier
    // realisation, which does no harm because the integration starts at ibeg.
    std::vector<float> dm(static_cast<size_t>(ldm) * static_cast<size_t>(ncat), 0.0f);
    Mat1<float> dmat(dm.data(), ldm, ncat);
    std::vector<float> row(static_cast<size_t>(ncat));
    float xkgsum = 0.0f;
    // Damage of every category at stage s, into row j.
    auto damageAt = [&](int j, float s) {
        int ipos = 1;
        const int noExtrapolation = 0;
        INTPLN(ipos, w.ndampt, ncat, kdam, kcat, s, row.data(), w.sdampt.data(), w.damlm.data(), noExtrapolation);
        for (int k = 1; k <= ncat; ++k) dmat(j, k) = row[static_cast<size_t>(k - 1)];
    };
    // Adds to eadcat rather than setting it, so the division by ncsim has to wait until the loop
    // is over. prob must be the probability curve that belongs to the stages just put into dmat.
    auto categoryEad = [&](int isim, int ibeg, float* prob) {
        for (int k = 1; k <= ncat; ++k) {
            float ead = 0.0f;
            CEAD(ibeg, ilog, idebug, isim, c.nsfr, kfr, ead, dmat.column(k).data(), prob);
            eadcat(k) += ead;
        }
    };

    // 8.
    for (int isim = 1; isim <= ncsim; ++isim) {
        if (idebug > 5) writeFree(ilog, "isim in CatSim = ", isim);
        // All six numbers are drawn whichever curves are in use. Drawing fewer would shift the
        // random sequence of every later realisation.
        for (int i = 1; i <= 6; ++i) w.climit(i) = RNUNIF(w.iseed);

        if (analytic) {
            if (idebug > 5) writeFree(ilog, "Compute log Pearson Type III");
            float xk1 = 0, xk2 = 0;
            PNORM(ilog, ierr, w.iseed, xk1, xk2);
            // Clears any status left by PNORM. DAMQNT does not reset ierr on every path, so an old
            // value would be taken for its failure below.
            ierr = 0;
            int unusedDim = kfr, tabDim = kEadChiPoints;
            GPEAR(c.nfrw, w.nchi, unusedDim, tabDim, xk1, w.climit(1), w.fmean, sdmean, spread, mlow, mhigh,
                  w.chival.data(), w.chiprb.data(), w.qfrerr.data(), w.qfrdev.data());
        } else {
            if (idebug > 5) writeFree(ilog, "Compute graphical curve.");
            float xkg = SNDISI(ilog, w.climit(1), ierr);
            xkgsum += xkg;
            if (idebug > 5) writeFree(ilog, "ipoa, iopt(1), xkg, xkgsum: ", w.ipoa, iopt(1), xkg, xkgsum);
            int itrc = ilog, itrace = idebug;
            // Shifts the arrays so that element 1 seen by GENGR is point nbeg: with nbeg 3 the
            // offset is 2 and the pointers start at the third element.
            const int o = nbeg - 1;
            if (iopt(1) == 0) {
                if (idebug > 5) {
                    writeFree(ilog, "Generate graphical curve.");
                    writeFree(ilog, "nsfr, sfr(nsfr), sfrerr(nsfr): ", c.nsfr, w.sfr(c.nsfr), w.sfrerr(c.nsfr));
                }
                GENGR(ilog, idebug, iopt.data(), c.igrerr, npart, kfr, xkg, w.climit.data(), w.qfrl.data() + o,
                      w.qfrerr.data() + o, w.qfrhi.data() + o, w.qfrlo.data() + o, w.qfrbth.data() + o,
                      w.qfrrat.data() + o, w.qfrmx.data() + o, itrc, itrace, isim, w.pcalc.data() + o);
                if (idebug > 5) writeFree(ilog, "Returned from gengr.");
                // GENGR worked on the points from nbeg on, but DAMQNT reads the curve from point
                // 1, so the leading points have to be dealt with before it is called.
                extendBeforePartialStart(nbeg, true, w.qfrl.data(), w.qfrerr.data(), w.qfrmx.data());
            } else {
                GENGR(ilog, idebug, iopt.data(), c.igrerr, npart, kfr, xkg, w.climit.data(), w.sfr.data() + o,
                      w.sfrerr.data() + o, w.sfrhi.data() + o, w.sfrlo.data() + o, w.sfrbth.data() + o,
                      w.sfrrat.data() + o, w.sfrmx.data() + o, itrc, itrace, isim, w.pcalc.data() + o);
                extendBeforePartialStart(nbeg, false, w.sfr.data(), w.sfrerr.data(), w.sfrmx.data());
            }
        }

        if (idebug > 5) writeFree(ilog, "Call simcrv.");
        // Must run before DAMQNT and damageAt, which read the tables tranlm, serrlm, swlm and
        // damlm of this realisation.
        SIMCRV(ilog, c.itrtyp, c.isttyp, c.iwrtyp, c.idmtyp, c.ntran, c.nrat, c.nrunup, w.ndampt, c.ncat, c.ncatp1,
               iopt.data(), c.kopt, c.ktran, c.krat, c.krunup, kdam, kcat, klimit, w.climit.data(), c.tran.data(),
               c.dtrup.data(), c.dtrlw.data(), c.tranb.data(), c.tranr.data(), c.tranlm.data(), c.srat.data(),
               c.dsrup.data(), c.dsrlw.data(), c.serrb.data(), c.serrr.data(), c.serrlm.data(), c.wrun.data(),
               c.dwrup.data(), c.dwrlw.data(), c.wrunb.data(), c.wrunr.data(), c.swlm.data(), w.damage.data(),
               w.edamup.data(), w.edamlw.data(), w.damb.data(), w.damr.data(), w.damlm.data());

        if (idebug > 5) writeFree(ilog, "Compute damage-frequency curve.");
        DamqntCurves k;
        k.idebug = idebug;
        k.isim = isim;
        // Only a label in the debug printout: graphical realisation 7 is shown as -7.
        k.isimtr = analytic ? isim : -isim;
        k.qpu = analytic ? w.qfr.data() : w.qfrmx.data();
        k.qp = w.qpu.data();
        k.sp = w.sfrmx.data();
        // The analytic case keeps the flows of w.qfr and varies the probabilities, read from
        // w.qfrdev. The graphical case keeps the probabilities of w.pcalc and varies the flows or
        // stages.
        k.pdam = analytic ? w.qfrdev.data() : w.pcalc.data();
        // lxhyp, scw1 and phyp are lent as work arrays, so what they held before CATSIM is lost.
        k.pdamlv = w.lxhyp.data();
        k.swave = w.scw1.data();
        k.sinter = w.phyp.data();
        k.seff = w.seff.data();
        k.tran = c.tranlm.data();
        k.srat = c.serrlm.data();
        k.wrun = c.swlm.data();
        k.damage = w.damlm.data();
        k.dp = w.dp.data();
        int ibeg = 1, ifail = 0;
        float rlev = 0.0f, ead = 0.0f, aepgeo = 0.0f;
        // The total's ead, rlev and aepgeo are not used further. What counts here is ibeg, ifail
        // and the curves left in sp, sinter and pdamlv.
        callDamqnt(c, k, ibeg, ifail, rlev, ead, aepgeo);
        if (ierr > 0) {
            writeFree(ilog, "*** error sim calling damqnt ***");
            writeFree(ilog, "Leaving CATSIM");
            return;
        }

        // e. Damage of each category at each point, integrated per category.
        Vec1<float> sp(k.sp), sinter(k.sinter);
        if (iopt(5) == 0) {
            if (idebug > 5) writeFree(ilog, "iopt(5) = 0, compute damage.");
            for (int j = 1; j <= c.nsfr; ++j) damageAt(j, sp(j));
            categoryEad(isim, 1, k.pdam);
        } else if (c.iwave == 1 && iopt(4) == 1) {
            // Wave overtopping: damages at the interior stages from the
            // first overtopped point on, as the total was computed.
            for (int j = ibeg; j <= c.nsfr; ++j) damageAt(j, sinter(j));
            // With ifail 0 the realisation adds nothing, yet it still counts in the division by
            // ncsim.
            if (ifail == 1) categoryEad(isim, ibeg, k.pdam);
        } else {
            if (iopt(6) == 0) {
                // LEVPRBGEO puts the original stage back into sp(ibeg) but leaves pdamlv(ibeg) at
                // the point where failure starts. The damage there is therefore read at that
                // starting stage, not at sp(ibeg).
                damageAt(ibeg, c.levee == 1
                                   ? w.enfail
                                   : overtoppingPoint(k.sp, k.swave, ibeg, c.nsfr, c.tlevee, iopt(4) == 1).stage);
                for (int j = ibeg + 1; j <= c.nsfr; ++j) damageAt(j, sp(j));
            } else {
                // sinter(ibeg) was looked up while the failure stage stood in sp(ibeg), so it
                // needs no replacement.
                for (int j = ibeg; j <= c.nsfr; ++j) damageAt(j, sinter(j));
            }
            if (ifail == 1) categoryEad(isim, ibeg, k.pdamlv);
        }
    }

    // 9, 10.
    writeFree(ilog, "All category simulations finished. Not apportion.");
    // The total element is still 0 here and becomes the sum of the averages: sums of 300 and 100
    // over 100 realisations give 3, 1 and a total of 4.
    for (int icat = 1; icat <= ncat; ++icat) {
        eadcat(icat) = eadcat(icat) / static_cast<float>(ncsim);
        eadcat(ncatp1) = eadcat(ncatp1) + eadcat(icat);
    }
    // 11.
    if (idebug >= 1) {
        writeFree(ilog, "*** catsim ead for each category ***");
        for (int icat = 1; icat <= ncat; ++icat) writeFree(ilog, " category ", icat, eadcat(icat));
        writeFree(ilog, " total ", eadcat(ncatp1));
    }
    // 12.
    writeFree(ilog, "Leaving CATSIM");
}

}  // namespace eadlib
