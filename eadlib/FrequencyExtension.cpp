/*
 * Prepares a frequency curve for calculation: one routine lengthens it to given end probabilities,
 * the other merges a list of events into it. Both take the points in order of falling exceedance
 * probability and keep that order. The extension works in place and raises the caller's point
 * count, while the merge reads its inputs and fills separate output arrays together with the
 * position of each event. Neither calls the other, and both report failure through ierr and log
 * records.
 */
#include "FrequencyExtension.h"

#include <cmath>
#include <string>

#include "NumericsFrame.h"
#include "Distributions.h"
#include "Vec1.h"

using eadlib::fmtFixed;
using eadlib::fmtGeneral;
using eadlib::fmtInt;
using eadlib::writeFree;
using eadlib::writeLine;

namespace {

// Written before the room for the new point is checked, so this warning can be followed by an
// error record and an end that was not extended.
void writeExtensionWarning(int ilog, float p)
{
    writeLine(ilog, "");
    writeLine(ilog, "");
    writeLine(ilog, "");
    writeFree(ilog, "**** warning frequency curve extended to ");
    writeFree(ilog, "     exceedance probability ", p);
}

// Also serves the refusal of a curve without points, where nord is below 1.
void writeNoRoom(int ilog, int nord, int kdim)
{
    writeFree(ilog, "*** error extfr *** ");
    writeFree(ilog, " number of ordinates ", nord);
    writeFree(ilog, " exceeds array dimension ", kdim);
}

void writeExtendedCurve(int ilog, const Vec1<float>& pext, const Vec1<float>& xext, int nord)
{
    const std::string pad(10, ' ');
    const std::string stars = pad + std::string(27, '*');
    writeLine(ilog, "");
    writeLine(ilog, "");
    writeLine(ilog, "");
    writeLine(ilog, stars);
    writeLine(ilog, pad + "*     frequency curve     *");
    writeLine(ilog, pad + "*        extended         *");
    writeLine(ilog, stars);
    for (int i = 1; i <= nord; ++i)
        writeLine(ilog, pad + "* " + fmtInt(i, 3) + "  " + fmtFixed(xext(i), 9, 2) + "  " +
                            fmtFixed(pext(i), 6, 4) + "  *");
    writeLine(ilog, stars);
}

// One row of the merge trace: index, probability, value.
std::string mergeRow(int i, float p, float q)
{
    return fmtInt(i, 5) + fmtFixed(p, 10, 5) + fmtGeneral(q, 15, 7);
}

}  // namespace

// Adds at most one point at each end, so a curve that may need both wants kdim of at least nord +
// 2. The ends are handled one after the other without undoing: if the rare end fails, a point
// already added at the frequent end stays and nord includes it.
void EXTFR(const int& ilog, const int& iwarn, int& ierr, const int& idebug, int& nord, const int& kdim,
           const float& pmax, const float& pmin, const float& ptol, float* pextIn, float* xextIn)
{
    (void)iwarn;
    ierr = 0;
    bool added = false;
    Vec1<float> pext(pextIn, kdim);
    Vec1<float> xext(xextIn, kdim);

    // An empty curve has no end to extend from.
    if (nord < 1 || nord > kdim) {
        writeNoRoom(ilog, nord, kdim);
        ierr = 1;
        return;
    }

    // Frequent end: a point just below the first value, at pmax.
    if (pmax - pext(1) > ptol) {
        // The tolerance avoids a near duplicate of the first point. With pmax 0.999, a first
        // probability of 0.99 and ptol 0.001, the gap of 0.009 calls for a point.
        writeExtensionWarning(ilog, pmax);
        if (nord + 1 > kdim) {
            writeNoRoom(ilog, nord, kdim);
            ierr = 1;
            return;
        }
        // Runs from the last point down, since shifting upward from the first would overwrite
        // points not yet moved.
        for (int i = nord; i >= 1; --i) {
            pext(i + 1) = pext(i);
            xext(i + 1) = xext(i);
        }
        // The old first value, now at position 2. The new one must not lie above it, hence the
        // cases by sign: 50 gives 49.95 and -2 gives -2.002. Values from -0.0001 to 0 would barely
        // move under a factor, so they get the fixed value -0.0001.
        const float x = xext(2);
        pext(1) = pmax;
        if (x > 0.0f)
            xext(1) = 0.999f * x;
        else if (x < -0.0001f)
            xext(1) = 1.001f * x;
        else
            xext(1) = -0.0001f;
        // Raised before the rare end is looked at, so a single-point curve that has just gained a
        // frequent point has the two points the line below needs.
        ++nord;
        added = true;
    }

    // Rare end: the straight line through the last two points in deviates.
    if (pext(nord) - pmin > 0.0f) {
        // There is no tolerance at this end: a last probability above pmin by however little leads
        // to a new point.
        writeExtensionWarning(ilog, pmin);
        if (nord < 2) {
            // One point gives no line to continue.
            writeFree(ilog, "*** error extfr *** ");
            writeFree(ilog, " at least two ordinates needed to extend the curve, number of ordinates ",
                      nord);
            ierr = 1;
            return;
        }
        int ierr0 = 0;
        int ierr1 = 0;
        int ierr2 = 0;
        const float z0 = SNDISI(ilog, pmin, ierr0);
        const float z1 = SNDISI(ilog, pext(nord - 1), ierr1);
        const float z2 = SNDISI(ilog, pext(nord), ierr2);
        if (ierr0 != 0 || ierr1 != 0 || ierr2 != 0) {
            writeFree(ilog, "extfr error calling sndisi");
            ierr = 1;
            return;
        }
        // r is the share of the way from the next-to-last point to pmin, in deviates, at which the
        // last point lies; the next line equals x1 + (x2 - x1) / r. With deviates 1, 2 and 3 for
        // the two points and pmin, r is 0.5, and values of 10 and 14 give 18.
        const float r = (z2 - z1) / (z0 - z1);
        const float xnew = (xext(nord) - xext(nord - 1) + xext(nord - 1) * r) / r;
        // Checked before nord and the arrays change, so this failure leaves the points as they
        // were on reaching this end.
        if (nord + 1 > kdim) {
            writeNoRoom(ilog, nord, kdim);
            ierr = 1;
            return;
        }
        ++nord;
        xext(nord) = xnew;
        pext(nord) = pmin;
        added = true;
    }

    if (added && idebug > 0)
        writeExtendedCurve(ilog, pext, xext, nord);
}

// Merges two lists that must both be in falling order of probability, in a single pass. The
// outputs must not share storage with the inputs, because an inserted event would overwrite curve
// points not yet read.
void EVSET(const int& ilog, const int& iwarn, const int& idebug, int& ierr, const int& nold, const int& nevent,
           int& nnew, const int& iord, const int& ordDebug, const int& unused10, const int& unused11, const int& kfreq,
           int* nevlocIn, const float* poldIn, const float* qoldIn, const float* peventIn, const float* qeventIn,
           float* pnewIn, float* qnewIn)
{
    (void)unused10;
    (void)unused11;
    ierr = 0;
    // Tests the largest possible result, with no coinciding probabilities, so k cannot pass kfreq
    // below. With 18 curve points, 3 events and room for 20 the call is refused, even if one event
    // coincides and 20 points would do.
    if (nold + nevent > kfreq) {
        for (int ch : {ilog, iwarn}) {
            writeFree(ch, "*** error evset ***");
            writeFree(ch, "    number of array data points gt dimension");
            writeFree(ch, "    nold ", nold, " nevent ", nevent, "  kfreq ", kfreq);
        }
        ierr = 1;
        return;
    }

    Vec1<int> nevloc(nevlocIn, nevent);
    Vec1<const float> pold(poldIn, nold);
    Vec1<const float> qold(qoldIn, nold);
    Vec1<const float> pevent(peventIn, nevent);
    Vec1<const float> qevent(qeventIn, nevent);
    Vec1<float> pnew(pnewIn, kfreq);
    Vec1<float> qnew(qnewIn, kfreq);

    // i and j are the next unread curve point and event; k is the last position written.
    int i = 1;
    int j = 1;
    int k = 0;
    while (j <= nevent && i <= nold) {
        // Probabilities this close count as one point. The event's probability and value are kept
        // and the curve's own value is dropped, so the event keeps exactly the value it came with.
        if (std::fabs(pold(i) - pevent(j)) < 0.000001f) {
            ++k;
            pnew(k) = pevent(j);
            qnew(k) = qevent(j);
            nevloc(j) = k;
            ++i;
            ++j;
        } else if (pold(i) > pevent(j)) {
            ++k;
            pnew(k) = pold(i);
            qnew(k) = qold(i);
            ++i;
        } else {
            ++k;
            pnew(k) = pevent(j);
            qnew(k) = qevent(j);
            // Records the 1-based position of event j in the merged curve.
            nevloc(j) = k;
            ++j;
        }
    }
    // One list is exhausted here, so at most one of the two tail loops does any work; they also
    // copy the whole of one list when the other is empty. Curve probabilities 0.5, 0.1, 0.01 and
    // events 0.1, 0.02 give 0.5, 0.1, 0.02, 0.01 with event positions 2 and 3.
    for (; i <= nold; ++i) {
        ++k;
        pnew(k) = pold(i);
        qnew(k) = qold(i);
    }
    for (; j <= nevent; ++j) {
        ++k;
        pnew(k) = pevent(j);
        qnew(k) = qevent(j);
        nevloc(j) = k;
    }
    nnew = k;

    if (idebug >= 5) {
        auto block = [&](const char* title) {
            writeLine(ilog, "");
            writeLine(ilog, "");
            writeFree(ilog, title);
        };
        block("*** debug from evset ***");
        block("    input frequency curve ");
        for (int m = 1; m <= nold; ++m)
            writeLine(ilog, mergeRow(m, pold(m), qold(m)));
        block("    event probabilities ");
        for (int m = 1; m <= nevent; ++m)
            writeLine(ilog, mergeRow(m, pevent(m), qevent(m)));
        block("    frequency curves with event probabilities ");
        for (int m = 1; m <= nnew; ++m)
            writeLine(ilog, mergeRow(m, pnew(m), qnew(m)));
        writeLine(ilog, "");
        writeLine(ilog, "");
        writeFree(ilog, "event locations ");
        for (int m = 1; m <= nevent; ++m)
            writeLine(ilog, fmtInt(m, 5) + fmtInt(nevloc(m), 10));

        // Nested in the log listing, so output on iord needs both debug levels at 5 or more.
        if (ordDebug >= 5) {
            writeLine(iord, "");
            writeLine(iord, "");
            writeLine(iord, "SUBROUTINE EVSET");
            writeLine(iord, "NEVENT = " + fmtInt(nevent, 5) + "     Internal calculation probabilities");
            writeLine(iord, std::string(11, ' ') + "PEVENT      QEVENT    NEVLOC");
            for (int m = 1; m <= nevent; ++m)
                writeLine(iord, fmtInt(m, 6) + fmtFixed(pevent(m), 12, 5) +
                                    fmtFixed(qevent(m), 12, 3) + fmtInt(nevloc(m), 10));
            writeLine(iord, "");
            writeLine(iord, "SUBROUTINE EVSET");
            writeLine(iord, "NEW = " + fmtInt(nnew, 5) +
                                "     New calculation probabilities to include extended curve points.");
            writeLine(iord, std::string(13, ' ') + "PNEW        QNEW");
            for (int m = 1; m <= nnew; ++m)
                writeLine(iord, fmtInt(m, 6) + fmtFixed(pnew(m), 12, 5) + fmtFixed(qnew(m), 12, 3));
        }
    }
}
