// The computation with uncertainty after the event step, the class limits
// and the frequency positions: the simulation, the histograms handed back to
// the caller, the category simulation and the printout.

#include <algorithm>

#include "ead/Histograms.h"
#include "ead/MonteCarlo.h"

namespace eadlib {

bool runMonteCarloStage(EadCall& c) {
    EadState& w = c.ws;
    int ilog = c.ilog;

    // The category vector must hold the total (the category simulation and
    // the printout write element ncat + 1).
    if (c.kcat < c.ncatp1) {
        writeFree(ilog, "*** error output array dimension to small ***");
        writeFree(ilog, " ncatp1 ", c.ncatp1, " kcat ", c.kcat);
        c.ierr = 1;
        writeFree(ilog, "*** error eadcmp return from sim ");
        return false;
    }

    // 20.
    SIM(c);
    if (c.ierr != 0) {
        if (c.ierr < 0) c.ierr = 1;
        writeFree(ilog, "*** error eadcmp return from sim ");
        FLUSH(ilog);
        return false;
    }

    // 21. The histograms go straight back to the caller.
    HISTOGRAMPASSBACK(c.kclass, c.nsimHist, c.nclass, c.eadHits.data(), c.aepHits.data(), c.eadBound.data(),
                      c.eadFreq.data(), c.aepBound.data(), c.aepFreq.data(), c.kstdh, c.nstdSaved,
                      c.stdAepSaved.data(), c.stdFreqSaved.data());

    // 22.
    int ncsim = std::min(w.ncsmax, static_cast<int>(0.1f * static_cast<float>(w.nsim)));

    // 23.
    writeFree(ilog, "call catsim to simulate the category damage.");
    double eadMean = w.eadm1(std::max(c.nstics, 1), c.ncatp1);
    CATSIM(c, ncsim, eadMean);
    if (c.ierr > 0) {
        writeFree(ilog, "*** eadcmp fatal error calling catdam ***");
        return false;
    }

    // 24, 25.
    writeFree(ilog, "Return to EADCMPA from catsim");
    writeFree(ilog, "call output to write the results.");
    OUTPUT(c);
    c.nfr = c.nsfr;
    if (c.ierr != 0) {
        writeFree(ilog, "*** error eadcmp return from output ");
        FLUSH(ilog);
        closeChannel(kLogChannel);
        closeChannel(kWarnChannel);
        return false;
    }

    // 26.
    writeFree(ilog, "****** leaving EADCMP ******");
    if (c.ordDebug > 1) writeFree(c.iord, "****** leaving EADCMP ******");
    return true;
}

}  // namespace eadlib
