// Expected annual damage of one reach: the entry point and its control flow.

#include "ead/Eadcmpa.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "Interpolation.h"
#include "ead/EadFormat.h"
#include "ead/EadInternal.h"
#include "ead/MonteCarlo.h"

void TAMTEST(int& /*x*/) {}
void TAMTEST0() {}
void TESTZEBCALL() {}
void TESTINTCALL(int& /*x*/) {}

namespace eadlib {

namespace {

// Logs the call's arguments under their labels in a fixed order. EADCMPA calls it before TRNSFR
// and DEFLT, so tables and counts appear as the caller passed them; stdup, stdlw and ipoa are read
// from the working state as it stands at that moment.
void inputDump(EadCall& c) {
    const EadState& w = c.ws;
    const int ch = c.ilog;
    auto sc = [&](const char* label, auto v) { writeFree(ch, label, v); };
    auto vec = [&](const char* label, const float* v, int n) {
        writeFree(ch, label);
        writeVector(ch, v, n > 0 ? n : 0);
    };
    writeFree(ch, "**** debug from eadcmp *****");
    writeFree(ch, "     input variables  ");
    writeFree(ch, "  @@ flags @@ ");
    sc("debug, flag  idebug ", c.idebug);
    sc("partial or annual frequency curve flag, ipoa ", w.ipoa);
    sc("type of lp III data flag ipear ", c.ipear);
    sc("flow freq, analytic vs non, ifreq ", c.ifreq);
    sc("wave runup shape factor flag, iwave ", c.iwave);
    sc("uncertainty vs no uncertainty, iunc ", c.iunc);
    sc("target stage calculation, itarg ", c.itarg);
    sc("error dist flag flow transform, itrtyp ", c.itrtyp);
    sc("error dist flag rating curve, isttyp ", c.isttyp);
    sc("error dist flag flow transform, iwrtyp ", c.iwrtyp);
    sc("error dist flag flow transform, idmtyp ", c.idmtyp);
    sc("levee geotech failure flag, levee ", c.levee);
    writeFree(ch, "  @@ numbers @@ ");
    sc("years of record, nsyst ", c.nsyst);
    sc("values in non-analytic freq curve, nfreq ", c.nfreq);
    sc("values in standard probabilities, ncalc ", c.ncalc);
    sc("values in number of standard events ", c.nevent);
    sc("values in flow transformation table, ntran ", c.ntran);
    sc("values in rating curve, nrtmp ", c.nrtmp);
    sc("values in wind runup table, nrunup ", c.nrunup);
    sc("values in wind overtop table, nover ", c.nover);
    sc("values in wind shape factor table, nshape ", c.nshape);
    sc("values in inter-ext relationship, next ", c.next);
    sc("number of damage categories, ncat ", c.ncat);
    writeFree(ch, "  @@ output statistics number of values @@ ");
    sc("variable nstics ", c.nstics);
    sc("variable nevstp ", c.nevstp);
    sc("variable nrisk ", c.nrisk);
    sc("variable nfr ", c.nfr);
    sc("variable netbl ", c.netbl);
    writeFree(ch, "  @@ array dimensions @@ ");
    sc("kopt ", c.kopt);
    sc("kcat ", c.kcat);
    sc("kfreqp ", c.kfreqp);
    sc("kfrdp ", c.kfrdp);
    sc("ktran ", c.ktran);
    sc("krat ", c.krat);
    sc("krunup ", c.krunup);
    sc("kover ", c.kover);
    sc("kext ", c.kext);
    sc("kdam ", c.kdam);
    sc("kcalc ", c.kcalc);
    sc("kevp ", c.kevp);
    sc("kead ", c.kead);
    sc("kevstp ", c.kevstp);
    sc("krisk ", c.krisk);
    sc("ketbl ", c.ketbl);
    writeFree(ch, " @@ more output statistics @@");
    sc("istics ", c.istics);
    writeFree(ch, "  @@ options flag array @@ ");
    static const char* optLabels[6] = {" frequency curve, iopt(1) ", " flow tranform, iopt(2) ",
                                       " rating curve , iopt(3) ",   " wave runup , iopt(4) ",
                                       " levee  , iopt(5) ",         " interior-exterior, iopt(6)"};
    // The loop ends at kopt when the caller's flag array holds fewer than six entries, so it is
    // not read past its end. Labels count from 0 and iopt from 1, hence the i - 1.
    for (int i = 1; i <= 6 && i <= c.kopt; ++i) sc(optLabels[i - 1], c.iopt(i));
    writeFree(ch, "  @@ number of values in stage-damage relationship");
    for (int j = 1; j <= c.ncat; ++j) writeFree(ch, "category ", j, " values, ndam ", c.ndam(j));
    writeFree(ch, "  @@ output variable for array locations @@ ");
    writeFree(ch, "ntable ");
    writeVector(ch, c.ntable.data(), std::max(c.kcalc, 0));
    writeFree(ch, "  @@ real valued data @@ ");
    sc("stage where rating error constant,stlev ", c.stlev);
    sc("rating curve std err/upper bound, stdup ", w.stdup);
    sc("rating curve lower bound, stdlw ", w.stdlw);
    sc("top of levee stage, tlevee ", c.tlevee);
    sc("output, alpha ", c.alpha);
    sc("output, eadbnd ", c.eadbnd);
    sc("exceedance freq for target stage calc ptarg ", c.ptarg);
    sc("damage frac for target stage calc fdmtrg ", c.fdmtrg);
    sc("output, starg ", c.starg);
    sc("output, pargmn ", c.pargmn);
    sc("output, pargmd ", c.pargmd);
    sc("lp III q50, qfit(1) ", c.qfit(1));
    sc("lp III q10, qfit(2) ", c.qfit(2));
    sc("lp III q01, qfit(3) ", c.qfit(3));
    sc("lp III mean, qmom(1) ", c.qmom(1));
    sc("lp III std dev, qmom(2) ", c.qmom(2));
    sc("lp III skew , qmom(3) ", c.qmom(3));
    writeFree(ch, "  @@ input frequency curve @@ ");
    vec(" exceedance probability, pfreq ", c.pfreq.data(), c.nfreq);
    vec(" flow, qfreq ", c.qfreq.data(), c.nfreq);
    writeFree(ch, "  @@ transform relationship @@ ");
    vec("untransformed flow, untran ", c.untran.data(), c.ntran);
    vec("transformed flow, tran ", c.tran.data(), c.ntran);
    vec("upper bound, tranup ", c.tranup.data(), c.ntran);
    vec("lower bound, tranlw ", c.tranlw.data(), c.ntran);
    writeFree(ch, "  @@ rating curve @@ ");
    vec("flow, qrat ", c.qrat.data(), c.nrtmp);
    vec("stage, srat ", c.srat.data(), c.nrtmp);
    vec("upper bound, serrup ", c.serrup.data(), c.nrtmp);
    vec("lower bound, serrlw ", c.serrlw.data(), c.nrtmp);
    writeLine(ch, freeForm("output, serrb ") + freeVector(c.serrb.data(), std::max(c.nrtmp, 0)));
    writeLine(ch, freeForm("output, serrr ") + freeVector(c.serrr.data(), std::max(c.nrtmp, 0)));
    writeLine(ch, freeForm("output, serrlm ") + freeVector(c.serrlm.data(), std::max(c.nrtmp, 0)));
    writeFree(ch, "  @@ wave runup data @@ ");
    vec("base water level, sworun ", c.sworun.data(), c.nrunup);
    vec("wind runup ", c.wrun.data(), c.nrunup);
    vec("upper bound, wrunup ", c.wrunup.data(), c.nrunup);
    vec("lower bound, wrunlw ", c.wrunlw.data(), c.nrunup);
    writeLine(ch, freeForm("output, wrunb ") + freeVector(c.wrunb.data(), std::max(c.nrunup, 0)));
    writeLine(ch, freeForm("output, wrunr ") + freeVector(c.wrunr.data(), std::max(c.nrunup, 0)));
    writeLine(ch, freeForm("output, swlm ") + freeVector(c.swlm.data(), std::max(c.nrunup, 0)));
    vec("effective wave overtopping k, wover ", c.wover.data(), c.nover);
    vec("effective wave shape factor, wshape ", c.wshape.data(), c.nshape);
    writeFree(ch, "  @@ interior-exterior relationship @@");
    vec("exterior stage, sext ", c.sext.data(), c.next);
    vec("interior stage, sextin ", c.sextin.data(), c.next);
    writeFree(ch, " @@ levee failure @@ ");
    vec("failure elevations ", c.geofel.data(), c.nfail);
    vec("failure probabilities ", c.geofp.data(), c.nfail);
    writeFree(ch, "  @@ stage damage information @@ ");
    // The categories lie one after another in the stage-damage arrays, and b is the first point of
    // the current one. With ndam of 3 and 4, category 1 takes points 1 to 3, b becomes 4, and
    // category 2 takes points 4 to 7.
    int b = 1;
    for (int j = 1; j <= c.ncat; ++j) {
        writeFree(ch, "damage category ", j);
        writeFree(ch, "stage vs damage vs upper bound vs lower bound");
        for (int i = b; i < b + c.ndam(j); ++i) writeFree(ch, c.sdstg(i), c.sddam(i), c.sdup(i), c.sdlw(i));
        b += c.ndam(j);
    }
}

// Results of the computation without uncertainty.
void resultsWithoutUncertainty(EadCall& c) {
    static const float kTable[5] = {0.95f, 0.75f, 0.5f, 0.25f, 0.05f};
    for (int i = 1; i <= c.krisk; ++i) c.evcnp(i) = 0.0f;
    // Without a distribution the same damage, entry ncatp1 of eadcat, stands at each probability
    // of the table. The bound keeps the loop inside both kTable and the caller's arrays when ketbl
    // differs from 5.
    for (int i = 1; i <= std::min(c.ketbl, 5); ++i) {
        c.petbl(i) = kTable[i - 1];
        c.eadtbl(i) = c.eadcat(c.ncatp1);
    }
    c.pargmn = c.pargmd;
    // The chance of at least one exceedance in targyr(i) years is one minus the chance of none.
    // With pargmn 0.01 and 30 years this is 1 - 0.99^30, about 0.26. Above 0.9999 the result is
    // set to 1, which also keeps pow from being given a negative base.
    for (int i = 1; i <= c.nrisk; ++i)
        c.risk(i) = c.pargmn > 0.9999f ? 1.0f : 1.0f - std::pow(1.0f - c.pargmn, c.targyr(i));
    c.nevstp = c.ncalc * c.nevent;
    for (int i = 1; i <= c.kevstp; ++i) c.sevent(i) = 0.0f;
    // j is kept between passes, so the curve is scanned once and pstd must run in the same order
    // as pfrout. A point counts as a match within 0.1 percent: for pstd 0.01, pfrout between
    // 0.00999 and 0.01001. If a probability finds no match, j has used up the curve, the loop
    // ends, and ntable keeps its former values from that entry on.
    int j = 0;
    for (int i = 1; i <= c.ncalc; ++i) {
        bool found = false;
        while (j < c.nsfr) {
            ++j;
            if (std::fabs(c.pstd(i) - c.pfrout(j)) / c.pstd(i) < 0.001f) {
                found = true;
                break;
            }
        }
        if (!found) break;
        c.ntable(i) = j;
    }
    c.nfr = c.nsfr;
}

}  // namespace

// The result decides how EADCMPA ends: true closes the files, false flushes them and leaves them
// open.
bool runUncertaintyStage(EadCall& c) {
    // Simulation, histograms, category simulation and printout.
    return runMonteCarloStage(c);
}

}  // namespace eadlib

// Drives the stages in a fixed order: TRNSFR, DEFLT and SETUP prepare the working state, EADACC
// and EADOLD integrate, and then the call either ends with the results without uncertainty or goes
// on through EVENT, CLASS and FRQPOS to the simulation. Stages pass data on through c, ws and the
// caller's own variables, so moving one changes what the next reads.
void EADCMPA(int& ierr, int& ichkwn, int& idebug, int& ipear, int& ifreq, int& igrerr, int& lmethd, int& iwave,
             int& iunc, int& itarg, int& iord, int& ordDebug, int& itrtyp, int& isttyp, int& iwrtyp,
             int& idmtyp, int& levee, int& nsyst, int& ispare, int& nfreq, int& ncalc, int& nevent, int& ntran,
             int& nrtmp, int& nrunup, int& nover, int& nshape, int& nfail, int& next, int& ncat, int& nstics,
             int& nevstp, int& nrisk, int& nfr, int& netbl, int& kopt, int& kcat, int& kfreqp, int& kfrdp,
             int& ktran, int& krat, int& krunup, int& kover, int& kfail, int& kext, int& kdam, int& kcalc,
             int& kevp, int& kead, int& kevstp, int& krisk, int& ketbl, int& istics, int* iopt, int* ndam,
             int* ntable, float& stlev, float& tstdup, float& tstdlw, float& spare, float& tlevee,
             float& alpha, float& eadbnd, float& ptarg, float& fdmtrg, float& starg, float& pargmn,
             float& pargmd, float* qfit, float* qmom, float* qfreq, float* pfreq, float* fnstd, float* flnstd,
             float* ftrilw, float* ftriup, float* pevent, float* xevent, float* sevent, float* untran,
             float* tran, float* tranup, float* tranlw, float* tranb, float* tranr, float* tranlm, float* qrat,
             float* srat, float* serrup, float* serrlw, float* serrb, float* serrr, float* serrlm,
             float* sworun, float* wrun, float* wrunup, float* wrunlw, float* wrunb, float* wrunr, float* swlm,
             float* wover, float* wshape, float* geofel, float* geofp, float* sext, float* sextin,
             float* sdstg, float* sddam, float* sdup, float* sdlw, float* eadcat, float* pstd, float* eadqnt,
             float* petbl, float* eadtbl, float* pfrout, float* qfrout, float* tfrout, float* sfrout,
             float* dfrout, float* eadavg, float* eadsdv, float* eadskw, float* targyr, float* risk,
             float* evcnp, float& lspar1, float& lspar2, int& nsimmn, int& nsimmx, int& kclass, int& nsimHist,
             int& nclass, int* eadHits, int* aepHits, float* eadBound, float* aepBound, float* eadFreq,
             float* aepFreq, int& kstdh, int& nstdSaved, float* stdAepSaved, float* stdFreqSaved) {
    using namespace eadlib;
    // This is the same state EVENT fetches for itself through eadWorkingState, and EVENT takes
    // iord and ordDebug from it instead of from its arguments. The copies below therefore have to
    // be made before any stage runs, and they follow the reset.
    EadState& ws = eadWorkingState();
    ws.resetForNewCall();

    // 1, 2.
    ws.iord = iord;
    ws.lmethd = lmethd;
    ws.ordDebug = ordDebug;
    ierr = 0;
    openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append);
    startProbFlowStageDamageCall();
    // The warning file holds this call's lines only, also when it writes
    // none: the driver copies it after each reach. A file left open by a
    // failed call is continued instead.
    if (!isChannelOpen(kWarnChannel)) emptyNumericsFile(NumericsFile::Warning);
    openChannel(kWarnChannel, NumericsFile::Warning, OpenMode::FromStart);
    // An order-statistics file is opened only for a positive iord that is not the log or warning
    // channel, so those two keep their own files. closeAll repeats the same test.
    if (iord > 0 && iord != kLogChannel && iord != kWarnChannel)
        openChannel(iord, NumericsFile::OrderStats, OpenMode::Append);

    // The members are filled by position, and long runs of neighbours share a type, so two swapped
    // arguments still compile and give wrong results. Keep this list in step with EadCall. Vec1
    // wraps a caller's pointer for counting from 1: c.iopt(1) is iopt[0]. ws is passed last, so
    // c.ws and ws are the same state.
    EadCall c{ierr, ichkwn, idebug, ipear, ifreq, igrerr, lmethd, iwave, iunc, itarg, iord, ordDebug, itrtyp,
              isttyp, iwrtyp, idmtyp, levee, nsyst, ispare, nfreq, ncalc, nevent, ntran, nrtmp, nrunup, nover,
              nshape, nfail, next, ncat, nstics, nevstp, nrisk, nfr, netbl, kopt, kcat, kfreqp, kfrdp, ktran, krat,
              krunup, kover, kfail, kext, kdam, kcalc, kevp, kead, kevstp, krisk, ketbl, istics, Vec1<int>(iopt),
              Vec1<int>(ndam), Vec1<int>(ntable), stlev, tstdup, tstdlw, spare, tlevee, alpha, eadbnd, ptarg,
              fdmtrg, starg, pargmn, pargmd, Vec1<float>(qfit), Vec1<float>(qmom), Vec1<float>(qfreq),
              Vec1<float>(pfreq), Vec1<float>(fnstd), Vec1<float>(flnstd), Vec1<float>(ftrilw),
              Vec1<float>(ftriup), Vec1<float>(pevent), Vec1<float>(xevent), Vec1<float>(sevent),
              Vec1<float>(untran), Vec1<float>(tran), Vec1<float>(tranup), Vec1<float>(tranlw), Vec1<float>(tranb),
              Vec1<float>(tranr), Vec1<float>(tranlm), Vec1<float>(qrat), Vec1<float>(srat), Vec1<float>(serrup),
              Vec1<float>(serrlw), Vec1<float>(serrb), Vec1<float>(serrr), Vec1<float>(serrlm),
              Vec1<float>(sworun), Vec1<float>(wrun), Vec1<float>(wrunup), Vec1<float>(wrunlw), Vec1<float>(wrunb),
              Vec1<float>(wrunr), Vec1<float>(swlm), Vec1<float>(wover), Vec1<float>(wshape), Vec1<float>(geofel),
              Vec1<float>(geofp), Vec1<float>(sext), Vec1<float>(sextin), Vec1<float>(sdstg), Vec1<float>(sddam),
              Vec1<float>(sdup), Vec1<float>(sdlw), Vec1<float>(eadcat), Vec1<float>(pstd), Vec1<float>(eadqnt),
              Vec1<float>(petbl), Vec1<float>(eadtbl), Vec1<float>(pfrout), Vec1<float>(qfrout),
              Vec1<float>(tfrout), Vec1<float>(sfrout), Vec1<float>(dfrout), Vec1<float>(eadavg),
              Vec1<float>(eadsdv), Vec1<float>(eadskw), Vec1<float>(targyr), Vec1<float>(risk), Vec1<float>(evcnp),
              lspar1, lspar2, nsimmn, nsimmx, kclass, nsimHist, nclass, Vec1<int>(eadHits), Vec1<int>(aepHits),
              Vec1<float>(eadBound), Vec1<float>(aepBound), Vec1<float>(eadFreq), Vec1<float>(aepFreq), kstdh,
              nstdSaved, Vec1<float>(stdAepSaved), Vec1<float>(stdFreqSaved), ws};

    // 3. Deviation columns.
    c.dtrup.assign(static_cast<size_t>(std::max(ktran, 1)), 0.0f);
    // The max with 1 gives each column at least one element, and it also stops a negative size
    // from turning into a huge size_t. The wave columns follow nrunup, the count in use, whereas
    // the others follow the declared sizes ktran and krat.
    c.dtrlw.assign(static_cast<size_t>(std::max(ktran, 1)), 0.0f);
    c.dsrup.assign(static_cast<size_t>(std::max(krat, 1)), 0.0f);
    c.dsrlw.assign(static_cast<size_t>(std::max(krat, 1)), 0.0f);
    c.dwrup.assign(static_cast<size_t>(std::max(nrunup, 1)), 0.0f);
    c.dwrlw.assign(static_cast<size_t>(std::max(nrunup, 1)), 0.0f);

    const int ilog = c.ilog, iwarn = c.iwarn;
    // Besides ending the output, closing the warning channel makes the next call start with an
    // empty warning file, because that call tests isChannelOpen first. iord gets the same test as
    // at opening, so the log and warning channels are not closed twice.
    auto closeAll = [&]() {
        closeChannel(kLogChannel);
        closeChannel(kWarnChannel);
        if (iord > 0 && iord != kLogChannel && iord != kWarnChannel) closeChannel(iord);
    };
    // A failure in a later stage leaves the files open (the next call goes
    // on writing them); they are flushed, so that what the driver copies
    // after the reach is complete.
    auto leaveOpen = [&]() {
        flushChannel(kLogChannel);
        flushChannel(kWarnChannel);
        if (iord > 0) flushChannel(iord);
    };

    // 4, 5.
    writeFree(ilog, "Beginning EADCMPA, ptarg = ", ptarg);
    if (idebug > 1) inputDump(c);

    // 6. Input transfer.
    {
        // The lengths given to TRNSFR are floored at 0 while the columns hold at least one
        // element, so a length never exceeds its column. With ktran 0, ltran is 0 and dtrup has
        // one element.
        int ltran = std::max(ktran, 0), lrat = std::max(krat, 0), lrunup = std::max(nrunup, 0);
        int ilogv = ilog, iwarnv = iwarn;
        TRNSFR(ilogv, iwarnv, ierr, idebug, ntran, nrtmp, nrunup, itrtyp, isttyp, iwrtyp, kopt, ktran, krat, krunup,
               ltran, lrat, lrunup, stlev, ws.stdup, ws.stdlw, tstdup, tstdlw, iopt, tran, c.dtrup.data(),
               c.dtrlw.data(), tranup, tranlw, wrun, c.dwrup.data(), c.dwrlw.data(), wrunup, wrunlw, srat,
               c.dsrup.data(), c.dsrlw.data(), serrup, serrlw);
    }
    if (ierr > 0) {
        closeAll();
        return;
    }

    // 7.
    c.ncatp1 = ncat + 1;
    c.nrat = nrtmp;
    c.xnsyst = static_cast<float>(nsyst);
    c.xnsyst2 = 2.0f * static_cast<float>(nsyst - 1);

    // 8. Defaults.
    {
        int ilogv = ilog, iwarnv = iwarn, kfr = kEadPoints, nev6 = kEadEvents;
        DEFLT(ilogv, iwarnv, ierr, idebug, ifreq, ncalc, nfr, nevent, nrisk, kcalc, kfr, kevp, krisk, nev6, nsimmn,
              nsimmx, ws.iseed, ws.ncsmax, ws.ievpos.data(), ws.pmax, ws.pmin, ws.ffrsav, ws.fstsav, ws.fevsav,
              ws.eqtol, ws.eadtol, alpha, pstd, ws.pcalc.data(), pevent, targyr);
    }
    if (ierr > 0) {
        writeFreeBoth(ilog, iwarn, "*** error eadcmp calling deflt ***");
        closeAll();
        return;
    }

    // 9, 10. Set-up.
    c.nfrw = c.nsfr = nfr;
    writeFree(ilog, "pdmtrg before calling SETUP: ", ws.pdmtrg);
    SETUP(c);
    // This stands before the test of ierr, so it runs after a failed SETUP too.
    eadKeptValuesFinal(ws);
    if (ordDebug > 1) writeFree(iord, "*** EADCMP return from SETUP ");
    if (ierr != 0) {
        writeFree(ilog, "*** error eadcmp return from setup ");
        closeAll();
        return;
    }

    // 11-13. Integration and the older analytical path.
    const int idebugEntry = idebug;
    EADACC(c);
    if (ierr > 0) {
        writeFree(ilog, "*** error eadcmp calling eadacc");
        FLUSH(c.ilog);
        leaveOpen();
        return;
    }
    // A failure here does not end the call. ierr stays set: without uncertainty the results are
    // still filled in and the code goes back to the caller, and with uncertainty the event step
    // skips EVENT and returns through its own error branch.
    EADOLD(c, -1);
    if (ierr > 0) FLUSH(c.ilog);
    // c.idebug stands for the caller's variable, so a debug level changed during the two
    // integration steps would otherwise hold for the later stages and for the caller.
    idebug = idebugEntry;

    // 14. Levee adjustment: the damages below the levee top are replaced by a
    // straight line up to the first damaged point.
    {
        // dfrlev starts as a copy of the damage column, and k ends as the last point whose damage
        // is practically zero, or 1 when there is none; dp itself is not changed.
        const int n = c.nsfr;
        int k = 1;
        for (int i = 1; i <= n; ++i) {
            ws.dfrlev(i) = ws.dp(i, c.ncatp1);
            if (ws.dp(i, c.ncatp1) < 1e-10f) k = i;
        }
        // k > 1 means there are points to fill, and k < n that point k + 1 exists to draw the line
        // to. With k = 4, damage 0 at point 1 and 100 at point 5, points 2, 3 and 4 become 25, 50
        // and 75, and point 5 keeps its 100.
        if (k > 1 && k < n && c.iopt(5) == 1) {
            const float w1 = ws.dp(1, c.ncatp1), wk1 = ws.dp(k + 1, c.ncatp1);
            for (int j = 1; j <= k - 1; ++j)
                ws.dfrlev(1 + j) = w1 + static_cast<float>(j) * (wk1 - w1) / static_cast<float>(k);
        }
    }

    // 15. Without uncertainty.
    if (iunc == 0) {
        resultsWithoutUncertainty(c);
        closeAll();
        return;
    }

    // 16. Event step.
    {
        int ilogv = ilog, iwarnv = iwarn, kfr = kEadPoints, nev6 = kEadEvents;
        if (ierr == 0) {
            // Two kinds of curve get the events. For a flow curve with ifreq 1 they are merged
            // into the logarithms qfrl, and EVENT rebuilds qfr from those. When iopt(1) is not 0
            // the curve is the stages sfr themselves. With iopt(1) 0 and another ifreq no events
            // are inserted and nfrw stays as it was.
            if (c.iopt(1) == 0 && ifreq == 1) {
                EVENT(ilogv, iwarnv, idebug, ierr, ifreq, c.nfrw, nevent, kfr, kevp, nev6, kopt, iopt, ws.ievpos.data(),
                      ws.fmean, ws.fsdev, ws.fskew, pevent, xevent, ws.pcalc.data(), ws.qfrdev.data(), ws.qfrl.data(),
                      ws.qfr.data(), ws.qfrerr.data(), ws.phyp.data(), ws.xhyp.data());
                if (ierr == 0) {
                    // The merged curve may have more points, so sfr no longer belongs to it point
                    // by point; each stage is read again from the rating curve at the new flow.
                    int ipos = 1, ext = 0;
                    for (int i = 1; i <= c.nfrw; ++i) {
                        float s = 0;
                        INTPLD(ipos, c.nrat, krat, ws.qfr(i), s, qrat, srat, ext);
                        ws.sfr(i) = s;
                    }
                }
            } else if (c.iopt(1) != 0) {
                EVENT(ilogv, iwarnv, idebug, ierr, ifreq, c.nfrw, nevent, kfr, kevp, nev6, kopt, iopt, ws.ievpos.data(),
                      ws.fmean, ws.fsdev, ws.fskew, pevent, xevent, ws.pcalc.data(), ws.qfrdev.data(), ws.sfr.data(),
                      ws.sfrmx.data(), ws.sfrerr.data(), ws.phyp.data(), ws.xhyp.data());
            }
        }
        if (ierr != 0) {
            writeFree(ilog, "*** error eadcmp return from event");
            FLUSH(c.ilog);
            leaveOpen();
            return;
        }
    }

    // 17, 18.
    c.nsfr = c.nfrw;
    {
        int ilogv = ilog, nev6 = kEadEvents, kec = kEadClassLimits, kstgcl = kEadStageClassLimits;
        CLASS(ilogv, ierr, idebug, nevent, ws.neadcl, ws.necl, nev6, kec, kstgcl, ws.eadmin, ws.eadmax, ws.aepmin,
              ws.aepmax, ws.sevmx.data(), ws.sevmn.data(), ws.eadcl.data(), ws.stgcl.data(), ws.aepcl.data());
    }
    if (ierr != 0) {
        writeFree(ilog, "*** error eadcmp return from class");
        FLUSH(c.ilog);
        leaveOpen();
        return;
    }

    // 19. Frequency positions; its flag is not tested.
    FRQPOS(c);

    // 20-26. Simulation, histograms, category simulation and printout.
    if (runUncertaintyStage(c)) {
        closeAll();
    } else {
        FLUSH(c.ilog);
        leaveOpen();
    }
}
