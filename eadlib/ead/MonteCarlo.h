#pragma once
// Expected annual damage with uncertainty: the Monte Carlo simulation of the
// whole chain of uncertain relationships, its sampled curves and moments, the
// simulation by damage category, the results printout and the levee
// reliability of the standard events. Only the files of this folder use this
// header.
//
// SIM, CATSIM and OUTPUT work on the one working state and take the call
// record of EADCMPA (their argument groups as records); the small routines
// keep their full argument lists.

#include "ead/EadInternal.h"

namespace eadlib {

// Channel of the iteration file "Zeb_ead.txt".
inline constexpr int kEadIterationChannel = 17;

// The Monte Carlo stage of EADCMPA after the event step, the class limits and
// the frequency positions: simulation, histograms handed back, category
// simulation, printout. Returns true when EADCMPA is to close its files (the
// normal end), false when they are to stay open (a failure; ierr is set and
// the stage has written its own "*** error eadcmp ..." line).
bool runMonteCarloStage(EadCall& c);

// Record capacities of the simulation.
inline constexpr int kSimStatisticsRecords = 101;
inline constexpr int kSimCurveRecords = 6;
inline constexpr int kSimEventRecords = 11;

// Smallest interval of at least `interval` (and at least 1) such that a run of
// nsimmx realisations takes no more than `capacity` records: one at every
// multiple of the interval and one at the last realisation.
int fittingRecordInterval(int interval, int nsimmx, int capacity);

// First of the n exceedance probabilities (1-based) below one, where a
// partial duration curve starts; 0 when every one is at least one.
int firstBelowOneExceedance(const float* pcalc, int n);

// Extends a sampled curve of a partial duration run to the points before
// `nbeg`: they take the deviate, in standard errors, of the curve at `nbeg`
// about the mean curve. `logFlow` when the mean curve holds base-10
// logarithms of flows and the sampled curve the flows themselves.
void extendBeforePartialStart(int nbeg, bool logFlow, const float* mean, const float* err, float* sampled);

// ---- the simulation ----
void SIM(EadCall& c);

// ---- sampled curves and moments ----
void GENGR(int& ilog, int& idebug, int* iopt, int& igrerr, int& nfr, int& kfr, float& zc, float* climit, float* x,
           float* xerr, float* xhi, float* xlo, float* xboth, float* xratio, float* xlim, int& itrc, int& itrace,
           int& isim, float* prob);
void SIMCRV(int& ilog, int& itrtyp, int& isttyp, int& iwrtyp, int& idmtyp, int& ntran, int& nrat, int& nrunup,
            int& ndampt, int& ncat, int& ncatp1, int* iopt, int& kopt, int& ktran, int& krat, int& krunup, int& kdam,
            int& kcat, int& klimit, float* climit, float* tran, float* dtrup, float* dtrlw, float* tranb,
            float* tranr, float* tranlm, float* srat, float* dsrup, float* dsrlw, float* serrb, float* serrr,
            float* serrlm, float* wrun, float* dwrup, float* dwrlw, float* wrunb, float* wrunr, float* swlm,
            float* damage, float* edamup, float* edamlw, float* damb, float* damr, float* damlm);
void MOMEQ(int& ilog, int& nmom, int& n, int& ierr, double& s1, double& s2, double& s3);

// ---- category simulation ----
// eadMean: the simulation's mean EAD of the total (used with one category).
void CATSIM(EadCall& c, int& ncsim, double& eadMean);

// ---- results printout ----
void OUTPUT(EadCall& c);
void FTABLE(int& ilog, int& nsfr, int& niter, int& ncatp1, int& ifrint, int& kfr, int& kcol, int& krec, int* iopt,
            int* nsimk, float* pcalc, float* qfr, float* sfr, float* qfrsav, float* tfrsav, float* sfrsav,
            float* dfrsav, int& kopt);

// ---- levee reliability of one event ----
void LVRELY(int& ilog, int& idebug, int& n, int& nfail, int& kx, int& kfail, float& pevent, float& reliability,
            float* geofel, float* geofp, float* x, float* y);

}  // namespace eadlib
