// Standard events inserted into the working frequency curve.

#include <cmath>

#include "FrequencyExtension.h"
#include "Interpolation.h"
#include "ead/EadFormat.h"
#include "ead/EadInternal.h"

namespace eadlib {

void EVENT(int& ilog, int& iwarn, int& idebug, int& ierr, int& ifreq, int& nfr, int& nevent, int& kfr, int& kevp,
           int& nev6, int& kopt, int* iopt, int* ievpos, float& fmean, float& fsdev, float& fskew, float* pevent,
           float* xevent, float* pcalc, float* qfrdev, float* value, float* derived, float* error, float* phyp,
           float* xhyp) {
    // n keeps the length before the merge; nfr is changed only near the end, so a failed step
    // leaves the caller's count as it was.
    const int n = nfr;
    INTQNT(ilog, iwarn, ierr, n, nevent, kfr, kevp, pcalc, value, pevent, xevent);
    if (ierr > 0) {
        // Without the event values the merge would insert wrong points.
        writeFree(ilog, "*** error event calling intqnt ***");
        return;
    }
    // EVSET puts the merged curve back into pcalc and value, and the loop below overwrites error,
    // so the old curve is first copied to xhyp, phyp and qfrdev.
    for (int i = 0; i < n; ++i) {
        xhyp[i] = value[i];
        phyp[i] = pcalc[i];
        qfrdev[i] = error[i];
    }
    if (idebug > 4) {
        writeFree(ilog, "*** debug event *** ");
        writeFree(ilog, "   non-analytic curve ");
        writeFree(ilog, "    call evset ");
    }
    EadState& w = eadWorkingState();
    int nold = n, m = 0;
    EVSET(ilog, iwarn, idebug, ierr, nold, nevent, m, w.iord, w.ordDebug, kevp, nev6, kfr, ievpos, phyp, xhyp, pevent,
          xevent, pcalc, value);
    if (ierr > 0) {
        writeFree(ilog, "*** error event calling evset ***");
        return;
    }
    int ipos = 1, extrap = 0;
    for (int i = 0; i < m; ++i) {
        float y = 0.0f;
        // The error at each merged point comes from the old curve, which has n points, at the
        // point's own value.
        INTPLD(ipos, n, kfr, value[i], y, xhyp, qfrdev, extrap);
        error[i] = y;
    }
    nfr = m;
    // value then holds base-10 logarithms: 2 gives a derived flow of 100.
    if (iopt[0] == 0)
        for (int i = 0; i < m; ++i) derived[i] = std::pow(10.0f, value[i]);
}

}  // namespace eadlib
