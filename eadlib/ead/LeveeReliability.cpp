// Reliability of a levee that can fail before it is overtopped, for one
// event: the probability that the levee does not fail, given the stages the
// event can produce and the failure table.

#include <vector>

#include "Interpolation.h"
#include "ead/EadFormat.h"
#include "ead/MonteCarlo.h"

namespace eadlib {

// Weights the chance of each stage slice by the failure probability at the slice's mid stage and
// returns one minus the sum. The stages x must ascend, with y the probability of exceeding each,
// and geofel/geofp must run from the lowest to the highest failure elevation. The curve is first
// clipped to that elevation range, then integrated, then turned into failure probabilities. Both x
// and y serve as work space: x is put back before the normal return, while y comes back changed
// between the clipped ends.
void LVRELY(int& ilog, int& idebug, int& n, int& nfail, int& /*kx*/, int& /*kfail*/, float& pevent, float& reliability,
            float* geofel, float* geofp, float* x, float* y) {
    Vec1<float> xs(x), ys(y), fel(geofel), fp(geofp);
    const bool trace = idebug >= 0;
    // 1.
    if (trace) {
        writeEmpty(ilog);
        writeEmpty(ilog);
        writeLine(ilog, "*** debug lvrely***");
        writeFree(ilog, "    possible geotechnical failure ");
    }
    // Tested before fel(1) and fel(nfail) are read: without stages or without a failure table the
    // levee counts as fully reliable.
    if (n < 1 || nfail < 1) {
        reliability = 1.0f;
        return;
    }
    const float enfail = fel(1);
    const float efail = fel(nfail);

    // 2.
    if (xs(n) <= enfail) {
        reliability = 1.0f;
        return;
    }
    if (xs(1) > efail) {
        reliability = 0.0f;
        return;
    }

    // 3. The clipped range.
    int i1 = 0;
    // With stages 10, 12, 14 and a table from 11 to 13, i1 becomes 1 and i2 becomes 3, the points
    // just outside the range. If no stage is at or above efail, i2 stays 0 and the last point
    // closes the range unclipped.
    for (int i = 1; i <= n; ++i)
        if (xs(i) <= enfail) i1 = i;
    int i2 = 0;
    for (int i = 1; i <= n; ++i)
        if (xs(i) >= efail) {
            i2 = i;
            break;
        }
    const bool topOpen = i2 == 0;
    if (topOpen) i2 = n;

    // 4. Probabilities at the two ends.
    auto lin = [&](int a, int b, float at) {
        const float dx = xs(b) - xs(a);
        // Two equal stages would divide by zero; the first point's probability is taken instead.
        if (dx == 0.0f) return ys(a);
        return ys(a) + (at - xs(a)) / dx * (ys(b) - ys(a));
    };
    float penf = 0.0f, pef = 0.0f;
    if (i1 > 0 && i1 < n) penf = lin(i1, i1 + 1, enfail);
    // For probabilities 0.5, 0.3, 0.1 at those stages, penf is 0.4 and pef 0.2. With i2 at 1 the
    // first stage equals efail and has no lower neighbour to interpolate from.
    if (!topOpen) pef = i2 == 1 ? ys(1) : lin(i2 - 1, i2, efail);

    // 5. Clip.
    const bool rangeFromFirst = i1 == 0;
    if (rangeFromFirst) i1 = 1;
    const float xi1 = xs(i1), xi2 = xs(i2);
    if (!rangeFromFirst) {
        xs(i1) = enfail;
        ys(i1) = penf;
    }
    if (!topOpen) {
        xs(i2) = efail;
        ys(i2) = pef;
    }

    // 6, 7.
    const int m = n + 1;
    std::vector<float> prob(m), spavg(m), pfailAvg(m), pIncFail(m), psumCum(m);
    for (int j = i1; j <= i2; ++j) {
        prob[j] = ys(j);
        spavg[j] = 0.0f;
        pfailAvg[j] = 1.0f;
        pIncFail[j] = 0.0f;
    }
    float sum = 0.0f;
    const int noExtrapolation = 0;
    for (int j = i1; j <= i2 - 1; ++j) {
        spavg[j] = (xs(j) + xs(j + 1)) / 2.0f;
        int ipos = 1;
        INTPLD(ipos, nfail, nfail, spavg[j], pfailAvg[j], geofel, geofp, noExtrapolation);
        // The slice from 11 to 12 holds 0.4 - 0.3 = 0.1; with a failure probability of 0.25 at
        // 11.5 it adds 0.025. ys(j) can be overwritten next because the following slice reads only
        // ys(j + 1) and beyond.
        pIncFail[j] = (ys(j) - ys(j + 1)) * pfailAvg[j];
        ys(j) = pIncFail[j];
        sum += pIncFail[j];
        psumCum[j] = sum;
    }
    // Whatever exceeds the last clipped point counts in full as failure. If the slice from 12 to
    // 13 adds 0.075, total is 0.025 + 0.075 + 0.2 = 0.3 and the reliability 0.7.
    pIncFail[i2] = ys(i2);
    const float total = sum + ys(i2);
    psumCum[i2] = total;
    reliability = 1.0f - total;

    // 8. Failure probability from each point upward.
    ys(i1) = total;
    // Takes off the increments already passed: 0.3, 0.275, 0.2 in the example. It needs pIncFail,
    // since ys no longer holds the stage probabilities.
    for (int j = i1 + 1; j <= i2; ++j) ys(j) = ys(j - 1) - pIncFail[j - 1];

    // 9.
    if (trace) {
        writeEmpty(ilog);
        writeLine(ilog, " Assurance Results for event: " + fmtFixed(pevent, 8, 5));
        writeLine(ilog, " " + repeat('-', 80));
        if (rangeFromFirst) writeFree(ilog, "smallest stage ", xs(1), " gt enfail ", enfail);
        if (topOpen) writeFree(ilog, "largest stage ", xs(n), " lt efail ", efail);
        writeFree(ilog, "no failure stage ", xs(i1), " prob ", penf);
        writeFree(ilog, "failure stage ", xs(i2), " prob ", pef);
        writeFree(ilog, "lowest stage @ or above enfail ", xs(i1), " failure probability ", ys(i1));
        writeFree(ilog, "largest stage @ or below efail ", xs(i2), "failure probability ", ys(i2));
        writeFree(ilog, "Levee Reliability (rlevee): ", reliability);
        writeFree(ilog);
        writeLine(ilog, " elevation vs failure probabilities");
        for (int k = 1; k <= nfail; ++k)
            writeLine(ilog, fmtInt(k, 3) + fmtFixed(fel(k), 10, 5) + blanks(2) + fmtFixed(fp(k), 8, 2));
        writeEmpty(ilog);
        writeLine(ilog, " stage vs probability ");
        writeLine(ilog, blanks(3 + 6) + "Prob" + blanks(5) + "stgcl" + blanks(5) + "spavg" + blanks(2) + "pfailAvg" +
                            blanks(4) + "stevfr" + blanks(2) + "pIncFail" + blanks(3) + "psumCum");
        for (int j = i1; j <= i2; ++j)
            writeLine(ilog, fmtInt(j, 3) + fmtFixed(prob[j], 10, 5) + blanks(2) + fmtFixed(xs(j), 8, 2) + blanks(2) +
                                fmtFixed(spavg[j], 8, 2) + blanks(2) + fmtFixed(pfailAvg[j], 8, 5) + blanks(2) +
                                fmtFixed(ys(j), 8, 5) + blanks(2) + fmtFixed(pIncFail[j], 8, 5) + blanks(2) +
                                fmtFixed(psumCum[j], 8, 5));
        writeLine(ilog, blanks(8) + "Total" + blanks(40) + fmtFixed(total, 10, 5));
        writeEmpty(ilog);
        writeLine(ilog, " stage vs probability");
        writeLine(ilog, blanks(3 + 8) + "Prob" + blanks(7) + "stgcl" + blanks(7) + "spavg" + blanks(9) + "pfailAvg" +
                            blanks(13) + "stevfr" + blanks(9) + "pIncFail" + blanks(10) + "psumCum");
        for (int j = i1; j <= i2; ++j)
            writeLine(ilog, fmtInt(j, 3) + fmtFixed(prob[j], 12, 7) + fmtFixed(xs(j), 12, 3) +
                                fmtFixed(spavg[j], 12, 3) + fmtGeneral(pfailAvg[j], 17, 7) + fmtGeneral(ys(j), 17, 7) +
                                fmtGeneral(pIncFail[j], 17, 7) + fmtGeneral(psumCum[j], 17, 7));
    }

    // 10.
    xs(i1) = xi1;
    xs(i2) = xi2;
    if (trace) {
        writeEmpty(ilog);
        writeLine(ilog, "*** leaving lvrely***");
        writeEmpty(ilog);
    }
}

}  // namespace eadlib
