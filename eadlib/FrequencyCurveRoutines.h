#pragma once
// Routines of the study creation program over a frequency curve: the regression of the
// order-statistic standard errors on the frequency factor (BTREG), interpolation of values and
// exceedance probabilities on a curve (INTPFR), stages carried through the stage curves to
// flows and their exceedance probabilities (QNTDAM), and the smoothing of a curve's standard
// errors (SMOOTH).
//
// Every argument is passed by reference; arrays point to element 1 with their sizes beside
// them. `ilog` is the log channel, `ierr` the failure flag (0 success, 1 failure).

// Standard errors of the interior points 2..nsyst-1 of a graphical curve from their
// order-statistic confidence limits, and two straight lines of standard error against
// frequency factor: the lower line (al, bl) over the points with exceedance probability above
// one half, the upper line (au, bu) over those below it, meeting at mpos (set by SEARCH).
// `nsample` is the order statistics' sample size (BTCLMT) and the dimension of SEARCH and
// MOMENT, at least nsyst; cl holds at least nsample entries; `iwork` is SEARCH's work array
// (at least nsyst entries). pmin and pmax bound the
// probabilities of MOMENT; pmomx and pmomn are the confidence-limit tests of ilow and ihigh.
// xk(1) and s(1) are the caller's (the two-point lower line uses them). Fails (ierr = 1, with
// records) on too few points, a sample size below nsyst, a standard deviation of zero or less, a failing BTCLMT or
// SEARCH, two equal frequency factors in a two-point line, a lower slope above zero and an
// upper slope below zero.
void BTREG(const int& ilog, int& ierr, const int& idebug, int& ilow, int& ihigh, int& mpos, const int& nsyst,
           const int& nsample, int* iwork, const float& pmin, const float& pmax, const float& xm, const float& sd,
           const float& pmomx, const float& pmomn, float& pmpos, float& al, float& bl, float& au, float& bu,
           float& rsqlow, float& rsqup, const float* p, float* cl, float* xmu, float* s, const float* x, float* xk);

// Values yi and exceedance probabilities pi at the ascending abscissas xi(1..m) of the curve
// x(1..n) (ascending) with values y and exceedance probabilities p: values linearly, the
// probabilities linearly in standard normal deviates (linearly in probability where a segment
// starts at a probability of 1 or more). The 5th and 6th arguments are not used. Fails
// (ierr = 1) on an abscissa outside the curve (no extrapolation), fewer than 2 curve points,
// two equal curve abscissas on a segment used, and a probability SNDISI refuses.
void INTPFR(const int& ilog, int& ierr, const int& n, const int& m, const int& unused5, const int& unused6,
            const float* x, const float* p, const float* y, const float* xi, float* pi, float* yi);

// Stages through the interior-stage curve (iopt(6) = 1) and the wave curve (iopt(4) = 1); with
// iopt(1) = 1 that is all. Otherwise nout = k and the flows are the stages on the rating curve,
// passed through the inflow-outflow transform when iopt(2) = 1; with iopt(1) = 0 the base-10
// logarithms of the flows, and with iprob = 0 also their frequency factors from the mean,
// standard deviation and skew of the logarithms and their exceedance probabilities under the
// Pearson type III distribution. Arguments 12 to 16 are not used. The routine has no failure
// flag: what it cannot compute it reports by records on ilog (a curve used with fewer than 2
// points: nothing is changed; a flow of zero or less, or a standard deviation of zero or less:
// -901 in the logarithm, frequency factor and probability it cannot give; a skew beyond the
// table: its last row, with records).
void QNTDAM(const int& ilog, const int& idebug, const int& iprob, const int& ntran, const int& nrat,
            const int& nwave, const int& ninter, int& nout, const int& k, const int* iopt, const int& nopt,
            const int& unused12, const int& unused13, const int& unused14, const int& unused15,
            const int& unused16, const float& xm, const float& sd, const float& skew, const float* tranOut,
            const float* tranIn, const float* ratFlow, const float* ratStage, const float* waveOut,
            const float* waveIn, const float* interOut, const float* interIn, float* prob, float* flow,
            float* logFlow, float* kfac, float* stage);

// Adjusts the standard errors s(1..n) of the curve x so that x + 2s does not fall from i2
// down to i1 + 1 and x - 2s does not fall from point 1 to n - 1, and checks the jump of the
// bands at the ends: ierr = 1 (with records) when x + 2s at i1 exceeds it at i1 + 1 by more
// than 5 percent (the lower side then stays as it is), or x - 2s at n - 1 exceeds it at n by
// more than 5 percent. Also fails on fewer than 2 points, i1 or i2 outside the points, and a
// band value of zero in an end check. The 6th argument is not used.
void SMOOTH(const int& ilog, const int& n, const int& i1, int& ierr, const int& i2, const int& unused6,
            const float* x, float* s);
