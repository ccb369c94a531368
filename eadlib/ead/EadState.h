#pragma once
// Working state of one expected-annual-damage computation.
//
// The routines of one EADCMPA call share these members. The state is one
// plain struct reached through one pointer (eadWorkingState), so that a
// parallel driver can give each worker its own by setEadWorkingState. All
// members are plain numbers and arrays: a zero-filled struct is the state of
// a new process, and EADCMPA resets it to that at entry, keeping only the
// four members whose previous values its log shows (pdmtrg, ipoa, stdup,
// stdlw).
//
// Arrays are 1-based (A(i), M(i, j)); matrices are stored column by column.

#include <cassert>
#include <cstddef>
#include <functional>

#include "Vec1.h"

namespace eadlib {

// Fixed working dimensions.
inline constexpr int kEadPoints = 200;        // per-probability working vectors
inline constexpr int kEadColumns = 21;        // 20 categories and the total
inline constexpr int kEadDamageOrdinates = 100;
inline constexpr int kEadChiPoints = 51;
inline constexpr int kEadEvents = 6;
inline constexpr int kEadClassLimits = 90;    // kec
inline constexpr int kEadStageClassLimits = 30;  // kstgcl
inline constexpr int kEadStatisticsPoints = 101;
inline constexpr int kEadStandardProbabilities = 173;

// A fixed-size 1-based vector.
template <class T, int N>
struct Arr1 {
    T v[N];
    T& operator()(int i) {
        assert(i >= 1 && i <= N);
        return v[i - 1];
    }
    const T& operator()(int i) const {
        assert(i >= 1 && i <= N);
        return v[i - 1];
    }
    T* data() { return v; }
    const T* data() const { return v; }
    static constexpr int size() { return N; }
};

// A fixed-size 1-based matrix of R rows by C columns, column by column.
template <class T, int R, int C>
struct Mat1F {
    T v[R * C];
    T& operator()(int i, int j) {
        assert(i >= 1 && i <= R && j >= 1 && j <= C);
        return v[(i - 1) + (j - 1) * R];
    }
    const T& operator()(int i, int j) const {
        assert(i >= 1 && i <= R && j >= 1 && j <= C);
        return v[(i - 1) + (j - 1) * R];
    }
    T* data() { return v; }
    T* col(int j) { return v + (j - 1) * R; }  // element (1, j)
    static constexpr int rows() { return R; }
};

// The members a call keeps for the next one (resetForNewCall). SETUP gives
// them their last values: after it (or when the call ends before it) they are
// what the next call starts from.
struct EadKeptValues {
    float pdmtrg = 0;
    int ipoa = 0;
    float stdup = 0, stdlw = 0;
};

struct EadState {
    // ---- shared record, set from the arguments on every entry ----
    int lmethd, iord, ordDebug;

    // ---- scalars ----
    double eadtol;
    float eadtot, rlevee;
    int nevint, niter, ndpos, nspos, nqpos, necl, neadcl;
    float dsdi, eadi, eoval3, aepmax, aepmin, eadmax, eadmin, stgmax, stgmin;
    int iaccfl;
    float efail, enfail, fdmfrc, dmgmx, stgmx, fskew, fsdev, fmean;
    int nchi, ndampt;
    float pdmtrg, eqtol, fevsav, fstsav, ffrsav, pmin, pmax, stdlw, stdup;
    int ipoa, nsim, ievint, ifrint, ncsmax;
    int iseed;
    int iseedReserve[19];

    // ---- small vectors ----
    Arr1<float, 3> smom;
    Arr1<float, 200> spare1;
    Arr1<float, 1> spare2;
    Arr1<float, 6> outw1, outw2, outw3, outw4;
    Arr1<float, 8> outw5;
    Arr1<float, 6> outw6;
    Arr1<float, 10> outw7;
    Arr1<float, 11> evmean, evmed;
    Arr1<float, 18> evfrq;

    // ---- histograms and simulation statistics ----
    Arr1<int, 90> meadcl;
    Mat1F<int, 30, 6> mstgcl;
    Arr1<int, 90> maepcl;
    Mat1F<double, 101, 21> eadm1, eadm2, eadm3;
    Arr1<float, 6> stevsm;
    Mat1F<float, 6, 11> evstgm;
    Arr1<float, 72> outw11;
    Mat1F<float, 30, 6> stgcl;
    Arr1<float, 1980> stevfr;
    Arr1<float, 90> eadcl;
    Mat1F<float, 90, 6> eadfr;
    Arr1<float, 90> aepcl;
    Mat1F<float, 90, 6> aepfr;
    Arr1<double, 21> simv6, eadsm1, eadsm2, eadsm3;
    Arr1<float, 6> outw12;
    Arr1<float, 202> lmwk2;
    Arr1<float, 8> climit;
    Arr1<float, 6> sevmx;
    Arr1<float, 10> sevmn;

    // ---- stage damage ----
    Mat1F<float, 100, 21> damage, edamup, edamlw, damb, damr, damlm;
    Arr1<float, 51> chival;
    Arr1<float, 53> chiprb;
    Arr1<float, 21> catwk;
    Arr1<float, 100> dammx;
    Arr1<float, 103> sdampt;

    // ---- per-probability damage ----
    Mat1F<float, 200, 21> dp;
    Arr1<double, 200> qsum, tsum, ssum;
    Mat1F<float, 200, 21> dpwk;
    Arr1<double, 200> pqsum, ptsum, pssum, pdsum;
    Arr1<float, 200> phyp, xhyp, scw1, scw2, simw14;

    // Three matrices whose columns are set-up and integration work until the
    // simulation stores its average curves in them.
    Mat1F<float, 200, 6> qfrsav;  // lmwk3 .. lmwk8
    Mat1F<float, 200, 6> tfrsav;  // pcalc0, lmwk9, evwk1, evwk2, lmwk10, lmwk11
    Mat1F<float, 200, 6> sfrsav;  // zcal, qlnorm, rcwk, pgpear, swave, sinter
    Arr1<float, 200 * 21 * 6> dfrsav;

    // ---- working frequency curve ----
    Arr1<float, 200> qfrdev, qfrl, qfr, qfrerr, qfrlmx, eowk, qfrmx, qpu, sfr, sfrerr, sfrmx, dfrlev, sfix, dfix,
        seff, qfrhi, qfrlo, qfrbth, qfrrat, sfrhi, sfrlo, sfrbth, sfrrat, lmwk1;
    Arr1<int, 8> ievpos;
    Arr1<float, 200> pcalc, lxhyp;

    // Views of the shared columns (element 1 of each).
    float* lmwk3() { return qfrsav.col(1); }
    float* lmwk4() { return qfrsav.col(2); }
    float* lmwk5() { return qfrsav.col(3); }
    float* lmwk6() { return qfrsav.col(4); }
    float* lmwk7() { return qfrsav.col(5); }
    float* lmwk8() { return qfrsav.col(6); }
    float* pcalc0() { return tfrsav.col(1); }
    float* lmwk9() { return tfrsav.col(2); }
    float* evwk1() { return tfrsav.col(3); }
    float* evwk2() { return tfrsav.col(4); }
    float* lmwk10() { return tfrsav.col(5); }
    float* lmwk11() { return tfrsav.col(6); }
    float* zcal() { return sfrsav.col(1); }
    float* qlnorm() { return sfrsav.col(2); }
    float* rcwk() { return sfrsav.col(3); }
    float* pgpear() { return sfrsav.col(4); }
    float* swave() { return sfrsav.col(5); }
    float* sinter() { return sfrsav.col(6); }
    // sfrmn shares the storage of lmwk9.
    float* sfrmn() { return lmwk9(); }

    // Graph ordinates of the 5 % and 95 % curves, in their shared storage.
    float* gqlow() { return lmwk3(); }
    float* gqupp() { return lmwk4(); }
    float* gqlows() { return lmwk5(); }
    float* gqupps() { return lmwk6(); }
    float* gslow() { return lmwk7(); }
    float* gsupp() { return lmwk8(); }
    float* gslows() { return pcalc0(); }
    float* gsupps() { return lmwk9(); }
    float* gdlow() { return evwk1(); }
    float* gdupp() { return evwk2(); }
    float* gdlows() { return lmwk10(); }
    float* gdupps() { return lmwk11(); }

    // Zero everything except the members whose previous values the next
    // call's log shows.
    void resetForNewCall();
    EadKeptValues keptValues() const { return {pdmtrg, ipoa, stdup, stdlw}; }
    void keep(const EadKeptValues& kept);
};

// The working state that EADCMPA uses on the calling thread: one
// process-wide instance unless the thread installed its own.
EadState& eadWorkingState();
// Installs the state that the following EADCMPA calls on the calling thread
// use; nullptr restores the process-wide instance. (The numerics files and
// channels remain process-wide.)
void setEadWorkingState(EadState* state);

// EADCMPA tells the listener of its thread (if one is installed) when the
// kept values of its working state have their final values for the call: a
// parallel driver hands them on to the next computation from there.
using EadKeptValuesListener = std::function<void(const EadKeptValues&)>;
void setEadKeptValuesListener(EadKeptValuesListener* listener);
void eadKeptValuesFinal(const EadState& state);

}  // namespace eadlib
