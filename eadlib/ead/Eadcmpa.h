#pragma once
// Expected annual damage of one plan, analysis year, stream and damage reach.
//
// EADCMPA takes the 143 arguments of the damage analysis, all by reference;
// arrays are pointers to element 1 with their declared sizes among the
// arguments. The outcome is in ierr (0 success) and the output arguments.
// Without uncertainty (iunc = 0) it fills eadcat, pstd, pevent, targyr, the
// derived frequency curves (pfrout, qfrout, tfrout, sfrout, dfrout; nfr
// points; tfrout holds the flows the stages were read at, after the
// inflow-outflow transform), starg, pargmd, pargmn, ntable, petbl, eadtbl
// and risk, and zeroes evcnp and sevent.
//
// Files in the numerics folder: "zeblog.txt" (appended), "warn.txt" (from
// the start) and "OrderStats.txt" on channel iord (appended). They are
// closed on success and on the early failure paths; after a failure in a
// later stage they stay open (flushed), so the next call continues them.
//
// The computation writes no probability-flow-stage-damage table file and
// removes one left in the numerics folder; the table of the last call is
// handed over by lastProbFlowStageDamage (ead/ProbFlowStageDamage.h).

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
             float* aepFreq, int& kstdh, int& nstdSaved, float* stdAepSaved, float* stdFreqSaved);

namespace eadlib {
// The exceedance probabilities the computation covers: the first and the last of its computation
// probabilities (0.999 and 0.0001). A target probability beyond the rarest fails every reach.
float eadMostFrequentProbability();
float eadRarestProbability();
}  // namespace eadlib

// Empty operations of the library's test module. The damage analysis calls
// TAMTEST and TAMTEST0, in this order, just before EADCMPA.
void TAMTEST(int& x);
void TAMTEST0();
void TESTZEBCALL();
void TESTINTCALL(int& x);

// Calls EADCMPA with the members of an argument holder named as its arguments (the analysis's
// holder of one reach, the tests' cases).
template <class Arguments>
void runEadcmpa(Arguments& a)
{
    EADCMPA(a.ierr, a.ichkwn, a.idebug, a.ipear, a.ifreq, a.igrerr, a.lmethd, a.iwave, a.iunc, a.itarg, a.iord,
            a.ordDebug, a.itrtyp, a.isttyp, a.iwrtyp, a.idmtyp, a.levee, a.nsyst, a.ispare, a.nfreq, a.ncalc,
            a.nevent, a.ntran, a.nrtmp, a.nrunup, a.nover, a.nshape, a.nfail, a.next, a.ncat, a.nstics, a.nevstp,
            a.nrisk, a.nfr, a.netbl, a.kopt, a.kcat, a.kfreqp, a.kfrdp, a.ktran, a.krat, a.krunup, a.kover,
            a.kfail, a.kext, a.kdam, a.kcalc, a.kevp, a.kead, a.kevstp, a.krisk, a.ketbl, a.istics, a.iopt.data(),
            a.ndam.data(), a.ntable.data(), a.stlev, a.tstdup, a.tstdlw, a.spare, a.tlevee, a.alpha, a.eadbnd,
            a.ptarg, a.fdmtrg, a.starg, a.pargmn, a.pargmd, a.qfit.data(), a.qmom.data(), a.qfreq.data(),
            a.pfreq.data(), a.fnstd.data(), a.flnstd.data(), a.ftrilw.data(), a.ftriup.data(), a.pevent.data(),
            a.xevent.data(), a.sevent.data(), a.untran.data(), a.tran.data(), a.tranup.data(), a.tranlw.data(),
            a.tranb.data(), a.tranr.data(), a.tranlm.data(), a.qrat.data(), a.srat.data(), a.serrup.data(),
            a.serrlw.data(), a.serrb.data(), a.serrr.data(), a.serrlm.data(), a.sworun.data(), a.wrun.data(),
            a.wrunup.data(), a.wrunlw.data(), a.wrunb.data(), a.wrunr.data(), a.swlm.data(), a.wover.data(),
            a.wshape.data(), a.geofel.data(), a.geofp.data(), a.sext.data(), a.sextin.data(), a.sdstg.data(),
            a.sddam.data(), a.sdup.data(), a.sdlw.data(), a.eadcat.data(), a.pstd.data(), a.eadqnt.data(),
            a.petbl.data(), a.eadtbl.data(), a.pfrout.data(), a.qfrout.data(), a.tfrout.data(), a.sfrout.data(),
            a.dfrout.data(), a.eadavg.data(), a.eadsdv.data(), a.eadskw.data(), a.targyr.data(), a.risk.data(),
            a.evcnp.data(), a.lspar1, a.lspar2, a.nsimmn, a.nsimmx, a.kclass, a.nsimHist, a.nclass,
            a.eadHits.data(), a.aepHits.data(), a.eadBound.data(), a.aepBound.data(), a.eadFreq.data(),
            a.aepFreq.data(), a.kstdh, a.nstdSaved, a.stdAepSaved.data(), a.stdFreqSaved.data());
}
