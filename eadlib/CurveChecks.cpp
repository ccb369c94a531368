/*
 * Integrates the mean and spread of a curve, sorts values and checks that paired values rise.
 * MOMENT first totals the width of the intervals in the band, then uses each width over that total
 * as a weight. ORDER and ORDER1 share one sort and differ in the name they report, while MONO
 * takes its verdict from firstPointNotIncreasing and adds the messages.
 */
#include "CurveChecks.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "NumericsFrame.h"
#include "Vec1.h"

using eadlib::writeFree;
using eadlib::writeLine;

void MOMENT(const int& ilog, int& ierr, const int& idebug, const int& n, const int&, const float& pmax,
            const float& pmin, float& xmu, float& su, const float* pArg, const float* xArg) {
    ierr = 0;
    xmu = 0.0f;
    su = 0.0f;
    const Vec1<const float> p(pArg, n), x(xArg, n);
    auto inBand = [&](float v) { return v >= pmin && v <= pmax; };

    // A counter of band points seen lately: an interval counts when it
    // reaches 2, i.e. when both its ends lie in the band.
    int counter = n >= 1 && inBand(p(1)) ? 1 : 0;
    double ptot = 0.0;
    int intervals = 0;
    int i0 = 0;
    for (int i = 2; i <= n; ++i) {
        counter = inBand(p(i)) ? std::min(counter + 1, 2) : std::max(counter - 1, 0);
        if (counter == 2) {
            ptot += static_cast<double>(p(i - 1)) - p(i);
            ++intervals;
            if (i0 == 0) i0 = i;
        }
    }

    float pb = 0.0f, pe = 0.0f;
    // Counted intervals of zero total width carry no weight: no moments.
    if (intervals > 0 && ptot != 0.0) {
        // The range follows from the first counted interval and the count, which relies on the
        // counted intervals being consecutive; p running steadily in one direction ensures that.
        // With p = 0.9, 0.5, 0.1 all in the band and x = 1, 3, 7, both weights are 0.5, so the
        // mean is 2 * 0.5 + 5 * 0.5 = 3.5.
        const int last = i0 + intervals - 1;
        double mean = 0.0;
        for (int i = i0; i <= last; ++i)
            mean += (static_cast<double>(x(i - 1)) + x(i)) / 2.0 * (static_cast<double>(p(i - 1)) - p(i)) / ptot;
        double variance = 0.0;
        for (int i = i0; i <= last; ++i) {
            const double d1 = x(i - 1) - mean, d2 = x(i) - mean;
            // The squared deviations are averaged over the two ends of the interval, not taken at
            // its midpoint. In the example above the terms are 1.625 and 3.125, so the variance is
            // 4.75.
            variance += (d1 * d1 + d2 * d2) / 2.0 * (static_cast<double>(p(i - 1)) - p(i)) / ptot;
        }
        xmu = static_cast<float>(mean);
        su = static_cast<float>(std::sqrt(std::max(variance, 0.0)));
        pb = p(i0);
        pe = p(last);
    }
    if (idebug >= 2) writeFree(ilog, "moment   xmu = ", xmu, " su =", su, " pb=", pb, " pe=", pe);
}

namespace {

// Sorts in place and returns its outcome through ierr. A count of zero or less is reported on both
// channels and leaves the arrays untouched.
void selectionSort(const char* name, int ilog, int iwarn, int idir, int icarry, int nval, float* vArg, int* kArg,
                   int& ierr) {
    ierr = 1;
    if (nval <= 0) {
        for (int channel : {ilog, iwarn}) {
            writeLine(channel, "");
            writeLine(channel, "");
            writeLine(channel, " " + std::string(60, '*'));
            writeLine(channel, std::string(" ERROR IN SUBROUTINE ") + name);
            writeLine(channel, " ***** NVAL = " + eadlib::fmtInt(nval, 5));
            writeLine(channel, " INVALID NUMBER OF VALUES");
        }
        return;
    }
    ierr = 0;
    if (nval == 1) return;
    const Vec1<float> v(vArg, nval);
    const bool carry = icarry > 0;
    const bool descending = idir > 0;
    for (int i = 1; i <= nval - 1; ++i) {
        int j = i;
        // Finds the extreme of the unsorted rest. The strict comparison keeps the earliest of
        // equal values, but the exchange can still move equal values past each other, so their
        // carried k entries may change order.
        for (int l = i + 1; l <= nval; ++l)
            if (descending ? v(l) > v(j) : v(l) < v(j)) j = l;
        std::swap(v(i), v(j));
        if (carry) {
            // k is used under carry alone, so a caller that carries nothing need not supply an
            // array.
            const Vec1<int> k(kArg, nval);
            std::swap(k(i), k(j));
        }
    }
}

}  // namespace

void ORDER(const int& ilog, const int& iwarn, const int& idir, const int& icarry, const int& nval, float* v, int* k,
           int& ierr) {
    selectionSort("ORDER", ilog, iwarn, idir, icarry, nval, v, k, ierr);
}

void ORDER1(const int& ilog, const int& iwarn, const int& idir, const int& icarry, const int& nval, float* v, int* k,
            int& ierr) {
    selectionSort("ORDER1", ilog, iwarn, idir, icarry, nval, v, k, ierr);
}

int firstPointNotIncreasing(int itol, int n, const float* xArg, const float* yArg) {
    const Vec1<const float> x(xArg, n), y(yArg, n);
    for (int i = 1; i <= n - 1; ++i) {
        // With a tolerance, equal neighbours and tiny steps down pass; without one, equality
        // already fails. So x going from 2 to 2 is accepted for itol = 1 and rejected for itol =
        // 0. The test covers neighbouring pairs, so several tolerated steps down can add up.
        const bool fails = itol != 0 ? (x(i + 1) - x(i) < -0.00001f || y(i + 1) - y(i) < -0.00001f)
                                     : (x(i + 1) <= x(i) || y(i + 1) <= y(i));
        if (fails) return i;
    }
    return 0;
}

void MONO(const int& ilog, const int& iwarn, int& ierr, const int&, const int& itol, const int& n, const int&,
          const int&, const int&, const float* xArg, const float* yArg, const float*, const float*) {
    ierr = 0;
    const int i = firstPointNotIncreasing(itol, n, xArg, yArg);
    if (i == 0) return;
    ierr = 1;
    const Vec1<const float> x(xArg, n), y(yArg, n);
    for (int channel : {ilog, iwarn}) {
        writeFree(channel, "*** error mono ***");
        writeFree(channel, "    paired values not monotonically increasing");
        writeFree(channel, " x ", x(i + 1), " y ", y(i + 1));
    }
}
