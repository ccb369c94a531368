#pragma once
// Expected annual damage of one plan, analysis year, stream and damage reach.
//
// EADCMPA takes the 143 arguments of the damage analysis, all by reference;
// arrays are pointers to element 1 with their declared sizes among the
// arguments. The outcome is in ierr (0 success) and the output arguments.
// Without uncertainty (iunc = 0) it fills eadcat, pstd, pevent, targyr, the
// derived frequency curves (pfrout, qfrout, sfrout, dfrout; nfr points),
// starg, pargmd, pargmn, ntable, petbl, eadtbl and risk, and zeroes evcnp
// and sevent.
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

// Empty operations of the library's test module. The damage analysis calls
// TAMTEST and TAMTEST0, in this order, just before EADCMPA.
void TAMTEST(int& x);
void TAMTEST0();
void TESTZEBCALL();
void TESTINTCALL(int& x);
