#pragma once
// The routines of one expected-annual-damage computation and the record of
// one EADCMPA call that the stages share. Only the files of this folder use
// this header.
//
// Routines whose curves differ from caller to caller (the damage at a stage,
// the integrals, the standard events, the input transfer and defaults) keep
// their full argument lists. The stages that work on the one working state
// (set-up, relationship checks, integration, older analytical path) take the
// call record, which holds EADCMPA's arguments, the values it keeps for the
// length of the call, and the working state.

#include <vector>

#include "NumericsFrame.h"
#include "Vec1.h"
#include "ead/EadState.h"

namespace eadlib {

struct EadCall {
    // ---- the arguments of EADCMPA, in their order ----
    int& ierr;
    int& ichkwn;
    int& idebug;
    int& ipear;
    int& ifreq;
    int& igrerr;
    int& lmethd;
    int& iwave;
    int& iunc;
    int& itarg;
    int& iord;
    int& ordDebug;
    int& itrtyp;
    int& isttyp;
    int& iwrtyp;
    int& idmtyp;
    int& levee;
    int& nsyst;
    int& ispare;
    int& nfreq;
    int& ncalc;
    int& nevent;
    int& ntran;
    int& nrtmp;
    int& nrunup;
    int& nover;
    int& nshape;
    int& nfail;
    int& next;
    int& ncat;
    int& nstics;
    int& nevstp;
    int& nrisk;
    int& nfr;
    int& netbl;
    int& kopt;
    int& kcat;
    int& kfreqp;
    int& kfrdp;
    int& ktran;
    int& krat;
    int& krunup;
    int& kover;
    int& kfail;
    int& kext;
    int& kdam;
    int& kcalc;
    int& kevp;
    int& kead;
    int& kevstp;
    int& krisk;
    int& ketbl;
    int& istics;
    Vec1<int> iopt;
    Vec1<int> ndam;
    Vec1<int> ntable;
    float& stlev;
    float& tstdup;
    float& tstdlw;
    float& spare;
    float& tlevee;
    float& alpha;
    float& eadbnd;
    float& ptarg;
    float& fdmtrg;
    float& starg;
    float& pargmn;
    float& pargmd;
    Vec1<float> qfit;
    Vec1<float> qmom;
    Vec1<float> qfreq;
    Vec1<float> pfreq;
    Vec1<float> fnstd;
    Vec1<float> flnstd;
    Vec1<float> ftrilw;
    Vec1<float> ftriup;
    Vec1<float> pevent;
    Vec1<float> xevent;
    Vec1<float> sevent;
    Vec1<float> untran;
    Vec1<float> tran;
    Vec1<float> tranup;
    Vec1<float> tranlw;
    Vec1<float> tranb;
    Vec1<float> tranr;
    Vec1<float> tranlm;
    Vec1<float> qrat;
    Vec1<float> srat;
    Vec1<float> serrup;
    Vec1<float> serrlw;
    Vec1<float> serrb;
    Vec1<float> serrr;
    Vec1<float> serrlm;
    Vec1<float> sworun;
    Vec1<float> wrun;
    Vec1<float> wrunup;
    Vec1<float> wrunlw;
    Vec1<float> wrunb;
    Vec1<float> wrunr;
    Vec1<float> swlm;
    Vec1<float> wover;
    Vec1<float> wshape;
    Vec1<float> geofel;
    Vec1<float> geofp;
    Vec1<float> sext;
    Vec1<float> sextin;
    Vec1<float> sdstg;
    Vec1<float> sddam;
    Vec1<float> sdup;
    Vec1<float> sdlw;
    Vec1<float> eadcat;
    Vec1<float> pstd;
    Vec1<float> eadqnt;
    Vec1<float> petbl;
    Vec1<float> eadtbl;
    Vec1<float> pfrout;
    Vec1<float> qfrout;
    Vec1<float> tfrout;
    Vec1<float> sfrout;
    Vec1<float> dfrout;
    Vec1<float> eadavg;
    Vec1<float> eadsdv;
    Vec1<float> eadskw;
    Vec1<float> targyr;
    Vec1<float> risk;
    Vec1<float> evcnp;
    float& lspar1;
    float& lspar2;
    int& nsimmn;
    int& nsimmx;
    int& kclass;
    int& nsimHist;
    int& nclass;
    Vec1<int> eadHits;
    Vec1<int> aepHits;
    Vec1<float> eadBound;
    Vec1<float> aepBound;
    Vec1<float> eadFreq;
    Vec1<float> aepFreq;
    int& kstdh;
    int& nstdSaved;
    Vec1<float> stdAepSaved;
    Vec1<float> stdFreqSaved;

    // ---- kept for the length of the call ----
    EadState& ws;
    int ilog = kLogChannel;
    int iwarn = kWarnChannel;
    int ncatp1 = 0;      // ncat + 1: the total column
    int nrat = 0;        // copy of nrtmp; the relationship checks may extend it
    int nfrw = 0;        // points of the working flow-frequency curve
    int nsfr = 0;        // points of the working stage-frequency curve
    float xnsyst = 0;    // nsyst as a real
    float xnsyst2 = 0;   // 2 (nsyst - 1) as a real
    // Deviation columns of the flow transform, rating curve and wave runup,
    // filled by TRNSFR; the stages read them in place of the caller's upper
    // and lower columns.
    std::vector<float> dtrup = {}, dtrlw = {}, dsrup = {}, dsrlw = {}, dwrup = {}, dwrlw = {};
};

// ---- defaults, transfer and classes ----
void TRNSFR(int& ilog, int& iwarn, int& ierr, int& idebug, int& ntran, int& nrat, int& nrunup, int& itrtyp,
            int& isttyp, int& iwrtyp, int& kopt, int& ktran, int& krat, int& krunup, int& ltran, int& lrat,
            int& lrunup, float& stlev, float& stdup, float& stdlw, float& tstdup, float& tstdlw, int* iopt,
            float* tran, float* dtrup, float* dtrlw, float* tranup, float* tranlw, float* wrun, float* dwrup,
            float* dwrlw, float* wrunup, float* wrunlw, float* srat, float* dsrup, float* dsrlw, float* serrup,
            float* serrlw);
void DEFLT(int& ilog, int& iwarn, int& ierr, int& idebug, int& ifreq, int& ncalc, int& nfr, int& nevent,
           int& nrisk, int& kcalc, int& kfr, int& kevp, int& krisk, int& nev6, int& nsimmn, int& nsimmx, int& iseed,
           int& ncsmax, int* ievpos, float& pmax, float& pmin, float& ffrsav, float& fstsav, float& fevsav,
           float& eqtol, double& eadtol, float& alpha, float* pstd, float* pcalc, float* pevent, float* targyr);
void CLASS(int& ilog, int& ierr, int& idebug, int& nevent, int& neadcl, int& necl, int& nev6, int& kec,
           int& kstgcl, float& eadmin, float& eadmax, float& aepmin, float& aepmax, float* sevmx, float* sevmn,
           float* eadcl, float* stgcl, float* aepcl);
// Does nothing: the failure paths of EADCMPA call it with the log channel.
void FLUSH(int& channel);
// The 173 computation probabilities, 0.999 down to 0.0001.
extern const float EAD_STANDARD_PROBABILITIES[kEadStandardProbabilities];

// ---- set-up ----
void SETUP(EadCall& c);
void NEWDAM(int& ilog, int& iwarn, int& ierr, int& idebug, int& idmtyp, int& ncat, int& ndampt, int& levee,
            int& ncatp1, int& kcat, int& kdam, int& kdampt, int& kcol, int& kopt, int* ndam, int* iopt,
            float& tlevee, float& enfail, float& efail, float& eqtol, float* sdstg, float* sddam, float* work,
            float* sdup, float* sdlw, float* sdampt, float* damage, float* edamup, float* edamlw, int& iextrp);
void SETANG(int& ilog, int& idebug, int& itrtyp, int& isttyp, int& iwrtyp, int& idmtyp, int& ntran, int& nrat,
            int& nrunup, int& ncat, int& ndampt, int& ktran, int& krat, int& krunup, int& kcol, int& kdampt,
            int& kopt, int* iopt, float* tranup, float* tranlw, float* tranb, float* tranr, float* serrup,
            float* serrlw, float* serrb, float* serrr, float* wrunup, float* wrunlw, float* wrunb, float* wrunr,
            float* edamup, float* edamlw, float* damb, float* damr);
void SETLOG(int& ilog, int& iwarn, int& ierr, int& itrtyp, int& isttyp, int& iwrtyp, int& idmtyp, int& ntran,
            int& nrat, int& nrunup, int& ncat, int& ndampt, int& ktran, int& krat, int& krunup, int& kcol,
            int& kdampt, int& kopt, int* iopt, float* tran, float* tranb, float* srat, float* serrb, float* wrun,
            float* wrunb, float* damage, float* damb);

// ---- relationship checks ----
// One realisation of the whole chain at the confidence limits ws.climit:
// flows into qfrmxOut (log flows into ws.qfrlmx), the stages of a stage
// curve into stageOut, the transform, rating and runup at their limits into
// tranlm, serrlm, swlm, and the total damage column into ws.damlm.
void GENCRV(EadCall& c, int& ierr, float* qfrmxOut, float* stageOut);
void RCHECK(EadCall& c);

// ---- standard events ----
void EVENT(int& ilog, int& iwarn, int& idebug, int& ierr, int& ifreq, int& nfr, int& nevent, int& kfr, int& kevp,
           int& nev6, int& kopt, int* iopt, int* ievpos, float& fmean, float& fsdev, float& fskew, float* pevent,
           float* xevent, float* pcalc, float* qfrdev, float* value, float* derived, float* error, float* phyp,
           float* xhyp);

// ---- integration ----
void CEAD(int& ibeg, int& ilog, int& idebug, int& isim, int& nsfr, int& kfr, float& ead, float* damage,
           float* prob);
void NUMEAD(int& ilog, int& ierr, int& inew, int& n, int& ndum, int& maxpts, int& iestim, int& iter, int& kfr,
            float& ead, float* prob, float* second, float* damage, float* pdum, float* secondNew, float* damageNew,
            float* contrib, float* third, float* thirdNew);
// Expected annual damage of the curves drawn at ws.climit. The drawn flows go
// to qflow, transformed flows to qtran, stages to stage, probabilities after
// levee failure to pdamlv; damages to ws.dp (total column).
void EADLIM(EadCall& c, int isim, float* qflow, float* qtran, float* stage, float* pdamlv, int& ibeg, int& ifail,
            float& ead, float& rlevee);
void EADACC(EadCall& c);
void FRQPOS(EadCall& c);

// ---- damage at a stage ----
void DAMQNT(int& ilog, int& igeo, int& lgeo, int& ierr, int& idebug, int& isim, int& ibeg, int& ifail, int& iwave,
            int& levee, int& ntran, int& nrat, int& nrunup, int& nfail, int& next, int& nover, int& ncat, int& jcat,
            int& nfr, int& nsfr, int* iopt, int& ndam, int& kopt, int& ktran, int& krat, int& krunup, int& kfail,
            int& kext, int& kdam, int& kcat, int& kfr, int& kover, float& tlevee, float& efail, float& enfail,
            float& rlevee, float& eqtol, float& ead, float* untran, float* tran, float* qrat, float* srat,
            float* sworun, float* wrun, float* wshape, float* wover, float* geofel, float* geofp, float* sext,
            float* sextin, float* sdampt, float* damage, float* unused53, float* swave, float* sinter, float* seff,
            float* qpu, float* qp, float* sp, float* pdam, float* pdamlv, float* unused62, float* dp,
            float* unused64, int& isimtr, float& aepgeo);
void WAVE(int& ilog, int& idebug, int& ibeg, int& ifail, int& ierr, int& nsfr, int& nrunup, int& nover, int& next,
          int& kfr, int& krunup, int& kover, int& kext, float& tlevee, float* sworun, float* wrun, float* wshape,
          float* wover, float* sext, float* sextin, float* sp, float* swave, float* sinter, float* seff);
void LEVPRBGEO(int& ilog, int& ierr, int& idebug, int& isim, int& ibeg, int& ifail, int& levee, int& nsfr,
               int& ndam, int& jcat, int& nfail, int& next, int& kfr, int& kdam, int& kcat, int& kopt, int& kfail,
               int& kext, int* iopt, float& tlevee, float& efail, float& enfail, float& rlevee, float& ead,
               float* geofel, float* geofp, float* sext, float* sextin, float* sp, float* swave, float* sinter,
               float* pdam, float* pdamlv, float* sdampt, float* damage, float* dp, int& iext1, int& iext2,
               int& iext3, float* qpu, float* qp, float& aepgeo);

// Where a levee that fails only by overtopping is overtopped within the interval from point i to
// point i + 1 of a curve of `nsfr` stillwater stages `sp` (from 1): the fraction of the interval
// at which the tested stage meets the top of levee, and the stillwater stage there. Without
// waves the tested stage is the stillwater stage, and the stage there the top itself; with wave
// runup it is the stillwater stage raised by its wave height (`swave`), and the fraction is kept
// within the interval. At the last point there is no interval: fraction 0.
struct OvertoppingPoint {
    float fraction = 0.0f;
    float stage = 0.0f;
};
OvertoppingPoint overtoppingPoint(const float* sp, const float* swave, int i, int nsfr, float tlevee, bool withWave);

// One DAMQNT call on the working state: the curves and tables that differ
// from caller to caller, the rest from the call record.
struct DamqntCurves {
    int idebug = 0;
    int isim = 0;     // number shown by CEAD's trace
    int isimtr = 0;   // number shown in DAMQNT's trace headings
    float* qpu = nullptr;
    float* qp = nullptr;
    float* sp = nullptr;
    float* pdam = nullptr;
    float* pdamlv = nullptr;
    float* swave = nullptr;
    float* sinter = nullptr;
    float* seff = nullptr;
    float* tran = nullptr;    // transform outflows (tran or tranlm)
    float* srat = nullptr;    // rating stages (srat or serrlm)
    float* wrun = nullptr;    // wave runup (wrun or swlm)
    float* damage = nullptr;  // damage matrix (damage or damlm), 100 x 21
    float* dp = nullptr;      // damage matrix of the points, 200 x 21
};
void callDamqnt(EadCall& c, DamqntCurves& k, int& ibeg, int& ifail, float& rlevee, float& ead, float& aepgeo);

// ---- older analytical path ----
void EADOLD(EadCall& c, int ipqsd);

// ---- probability-flow-stage-damage table ----
void INITIALPQSD(int& ilog, int& ipqsd);
void SETPQSDPROB(int& ilog, int& ibeg, int& nval, int& kdim, float* prob, float* flow, float* stage);
void SETPQSDAMAGE(int& ilog, int& ibeg, int& icat, int& nval, int& kdim, float* damcat, float& eadcat);
void DUMPPQSDPROB(int& ilog);
// At EADCMPA entry: no table yet for this call, and no table file left.
void startProbFlowStageDamageCall();

// ---- the computation with uncertainty ----
// Runs the Monte Carlo stage of EADCMPA (simulation, histograms, category
// simulation, printout) after the event step, the class limits and the
// frequency positions. Returns true when EADCMPA is to close its files
// (the normal end), false when they are to stay open (a failure).
bool runUncertaintyStage(EadCall& c);

}  // namespace eadlib
