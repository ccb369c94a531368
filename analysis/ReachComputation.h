#pragma once
// One damage reach's expected-annual-damage computation as the analysis hands it to the numerics:
// the reach's names, the arguments of EADCMPA, and what storing the result needs besides them.
// The driver gathers it on its own thread; the numerics may run it on a worker.

#include "EADAnalysis.h"
#include "ead/Eadcmpa.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

// The arguments of EADCMPA, at the sizes the analysis hands over. Arrays are vectors of at
// least one element, so that an absent table still passes a valid address.
struct EadArguments {
    int ierr = 0, ichkwn = 0, idebug = 0, ipear = 0, ifreq = 0, igrerr = -1, lmethd = 0, iwave = 0, iunc = 0,
        itarg = 0, iord = 26, ordDebug = 0, itrtyp = 0, isttyp = 0, iwrtyp = 0, idmtyp = 1, levee = 0;
    int nsyst = 0, ispare = 0, nfreq = 0, ncalc = 0, nevent = 0, ntran = 0, nrtmp = 0, nrunup = 0, nover = 0,
        nshape = 0, nfail = 0, next = 0, ncat = 0, nstics = 0, nevstp = 0, nrisk = 0, nfr = 0, netbl = 5;
    int kopt = 6, kcat = 2, kfreqp = 301, kfrdp = 4400, ktran = 0, krat = 50, krunup = 0, kover = 0, kfail = 0,
        kext = 0, kdam = EADAnalysis::kStageDamageValues, kcalc = 301, kevp = 10, kead = 1010, kevstp = 1038,
        krisk = 6, ketbl = 5, istics = 0;
    std::vector<int> iopt = std::vector<int>(6, 0), ndam, ntable = std::vector<int>(301, 0);
    float stlev = 0, tstdup = 0, tstdlw = 0, spare = 0, tlevee = 0, alpha = 0, eadbnd = 0, starg = 0, pargmn = 0,
          pargmd = 0;
    std::vector<float> qfit = v(3), qmom = v(3), qfreq = v(301), pfreq = v(301), fnstd = v(301), flnstd = v(301),
                       ftrilw = v(301), ftriup = v(301), pevent = v(10), xevent = v(10), sevent = v(1038);
    std::vector<float> untran = v(1), tran = v(1), tranup = v(1), tranlw = v(1), tranb = v(1), tranr = v(1),
                       tranlm = v(1);
    std::vector<float> qrat = v(50), srat = v(50), serrup = v(50), serrlw = v(50), serrb = v(50), serrr = v(50),
                       serrlm = v(50);
    std::vector<float> sworun = v(1), wrun = v(1), wrunup = v(1), wrunlw = v(1), wrunb = v(1), wrunr = v(1),
                       swlm = v(1), wover = v(1), wshape = v(1), geofel = v(1), geofp = v(1), sext = v(1),
                       sextin = v(1);
    std::vector<float> sdstg = v(EADAnalysis::kStageDamageValues), sddam = v(EADAnalysis::kStageDamageValues),
                       sdup = v(EADAnalysis::kStageDamageValues), sdlw = v(EADAnalysis::kStageDamageValues);
    std::vector<float> eadcat, pstd = v(301), eadqnt = v(301), petbl = v(5), eadtbl = v(5), pfrout = v(301),
                       qfrout = v(301), tfrout = v(301), sfrout = v(301), dfrout = v(4400), eadavg = v(1010),
                       eadsdv = v(1010), eadskw = v(1010), targyr = v(6), risk = v(6), evcnp = v(6);
    float lspar1 = 0, lspar2 = 0;
    int nsimmn = 0, nsimmx = 0, kclass = 711, nsimHist = 0, nclass = 0;
    std::vector<int> eadHits = std::vector<int>(711, 0), aepHits = std::vector<int>(711, 0);
    std::vector<float> eadBound = v(711), aepBound = v(711), eadFreq = v(711), aepFreq = v(711);
    int kstdh = 10, nstdSaved = 0;
    std::vector<float> stdAepSaved = v(10), stdFreqSaved = v(10);

    static std::vector<float> v(std::size_t n) { return std::vector<float>(std::max<std::size_t>(n, 1), 0.0f); }

    void sizeCategories(int categories)
    {
        kcat = std::max(categories + 1, 2);
        ndam.assign(static_cast<std::size_t>(kcat), 0);
        eadcat.assign(static_cast<std::size_t>(kcat), 0.0f);
    }
    void sizeTransform(int rows)
    {
        for (auto* a : {&untran, &tran, &tranup, &tranlw, &tranb, &tranr, &tranlm}) *a = v(rows + 1);
    }
    void sizeRating(int rows)
    {
        for (auto* a : {&qrat, &srat, &serrup, &serrlw, &serrb, &serrr, &serrlm}) *a = v(rows);
    }
    void sizeWaves(int rows)
    {
        for (auto* a : {&sworun, &wrun, &wrunup, &wrunlw, &wrunb, &wrunr, &swlm}) *a = v(rows);
    }

    void run()
    {
        runEadcmpa(*this);
    }

    float ptarg = 0, fdmtrg = 0;
};

struct ReachComputation {
    std::string plan, year, stream, reach;
    EadArguments a;
    // The ids of the categories handed over, closed by -1 (the columns of the stored result).
    std::vector<int> categoryIds;
    // The frequency function's probability the graphical uncertainty matched up to.
    double probMatchHigh = 0;
    // The frequency function's name, and what of it keeps the numerics from drawing a curve
    // (empty when nothing), found before they run: a failed reach is told with them.
    std::string frequencyName, frequencyFault;
    // The "Without" plan's result of the year at the reach, which gives the plan its target stage
    // there, is missing or not valid and current: the reach is stopped by it.
    bool withoutResultMissing = false;
};
