/*
 * Looks values up in tables, many of them frequency curves, by finding the two points around an
 * asked value and interpolating between them. Probability curves run from large to small and are
 * followed in straight lines either in probability or in the deviates from SNDISI, which SNDIST
 * turns back into probabilities. The entry points differ mainly past the table ends: they hold the
 * end value, extend the end segment, give zero or report an error. Several scans resume where the
 * last one stopped, so asked values must then come in table order.
 */
#include "Interpolation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "NumericsFrame.h"
#include "Distributions.h"
#include "FloatRuns.h"
#include "Vec1.h"

using eadlib::fmtFixed;
using eadlib::fmtGeneral;
using eadlib::fmtInt;
using eadlib::writeFree;
using eadlib::writeLine;

namespace {

using CVec = Vec1<const float>;
using OVec = Vec1<float>;

// Lets an asked probability match a table value that differs from it by rounding alone.
constexpr float kProbabilityTolerance = 0.00001f;

// Tests the lowest bit alone, so 1 and -1 both count as set while 2 does not.
bool flagSet(int flag) { return (flag & 1) != 0; }

// Decides whether bisection may replace the scan. Equal neighbours are allowed, and a table of one
// element passes.
bool nonIncreasing(const CVec& v, int n) {
    for (int i = 1; i < n; ++i)
        if (!(v(i + 1) <= v(i))) return false;  // NaN counts as out of order
    return true;
}

bool nonDecreasing(const CVec& v, int n) {
    for (int i = 1; i < n; ++i)
        if (!(v(i + 1) >= v(i))) return false;
    return true;
}

// First element i in [from, n] where `holds(i)`; 0 when there is none. On an
// ordered table `holds` is false up to some element and true from there on,
// and bisection finds the same element as the linear scan that the look-ups
// describe; on any other table the scan itself runs.
template <class Holds>
int firstWhere(int from, int n, bool ordered, Holds holds) {
    from = std::max(from, 1);
    if (!ordered) {
        for (int i = from; i <= n; ++i)
            if (holds(i)) return i;
        return 0;
    }
    // Elements before lo fail the test and elements from hi on pass it; hi = n + 1 stands for no
    // match. With n = 5 and the test true from element 4 on, mid runs through 3, 5 and 4, and lo
    // ends at 4.
    int lo = from, hi = n + 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (holds(mid)) hi = mid;
        else lo = mid + 1;
    }
    return lo <= n ? lo : 0;
}

// First element i >= from with p - prob(i) > -0.00001 (descending
// probabilities: the first element at or below p, within the tolerance);
// 0 when there is none.
int findProbabilitySegment(const CVec& prob, int n, int from, float p, bool ordered = false) {
    // With probabilities 0.5, 0.2 and 0.1, an asked 0.15 gives element 3, so the segment is 2 to
    // 3. An asked 0.199995 gives element 2, since it is less than 0.00001 below 0.2.
    return firstWhere(from, n, ordered, [&](int i) { return p - prob(i) > -kProbabilityTolerance; });
}

// Linear in probability between elements i-1 and i; equal probabilities
// (closer than 1e-10) give the mean of the two ordinates.
float linearGuarded(const CVec& prob, const CVec& ord, int lo, int hi, float p) {
    // From 0.5 to 0.2 with ordinates 10 and 16, p = 0.3 gives 10 + (-0.2 / -0.3) * 6 = 14. A p
    // outside the two probabilities extends the same line, which INT3FP relies on at the table
    // ends.
    const float d = prob(hi) - prob(lo);
    if (std::fabs(d) < 1e-10f) return 0.5f * (ord(lo) + ord(hi));
    return ord(lo) + (p - prob(lo)) / d * (ord(hi) - ord(lo));
}

void writeOutsideRange(int ilog, const char* head, float p) {
    writeFree(ilog, head);
    writeFree(ilog, "plotting position outside range of ");
    writeFree(ilog, "specified frequency curve p ", p);
}

// The whole list of asked values is written out, as a fixed and as a general number, so that a
// value rounded in one column can be read in the other.
void writeIntqntDeviateFailure(int channel, float p, int i, const CVec& asked, int m) {
    writeFree(channel, "*** error intqnt calling sndisi ");
    writeFree(channel, "    input probability  ", p);
    writeFree(channel, "    i = ", i);
    writeLine(channel, "");
    writeLine(channel, "Number of points: " + fmtInt(m, 6));
    writeLine(channel, "    j" + std::string(9, ' ') + "P" + std::string(16, ' ') + "P");
    writeLine(channel, " ---- --------- ----------------");
    for (int j = 1; j <= m; ++j)
        writeLine(channel, fmtInt(j, 5) + fmtFixed(asked(j), 10, 6) + fmtGeneral(asked(j), 17, 7));
}

// The probability-scale look-ups with ends held (INT1FP, INT2FP, INT3FP):
// one search, shared by every ordinate vector. Returns false when no element
// is found.
struct HeldEndSearch {
    // The search does not go back before this element, so the probabilities asked of one object
    // must not rise from call to call. One object therefore serves one pass over the asked values.
    int next = 2;  // where the next search starts
    // Sets lo/hi to the segment (lo == hi == 1 at element 1), or to the end
    // held (beyondFirst / beyondLast).
    bool locate(const CVec& prob, int n, float p, int& lo, int& hi, bool& beyondFirst, bool& beyondLast) {
        // When an end is held, lo and hi stay as the caller set them, so the caller has to test
        // the two flags before using the segment.
        beyondFirst = p > prob(1);
        beyondLast = !beyondFirst && p < prob(n);
        if (beyondFirst || beyondLast) return true;
        // p is at least prob(n) here, so in a table of two or more points element n matches at the
        // latest, and a miss means a NaN.
        const int i = findProbabilitySegment(prob, n, next, p);
        if (i == 0) return false;
        // Stepping back one element lets the next p fall in the same segment again.
        next = std::max(i - 1, 1);
        lo = i == 1 ? 1 : i - 1;
        hi = i;
        return true;
    }
};

}  // namespace

// ---------------------------------------------------------------------------

void INTQNT(const int& ilog, const int& iwarn, int& ierr, const int& n, const int& m, const int&, const int&,
            const float* probArg, const float* ordArg, const float* askedArg, float* resultArg) {
    // Results follow a straight line in the deviates. With probabilities 0.5 and 0.1 (deviates 0
    // and 1.2816) and ordinates 10 and 20, an asked 0.2 (0.8416) gives 10 + 0.8416 / 1.2816 * 10 =
    // 16.57. A p above the first probability takes ord(1), while one below the last by more than
    // the tolerance is an error. Results before the failing position stay written.
    ierr = 0;
    const CVec prob(probArg, n), ord(ordArg, n), asked(askedArg, m);
    const OVec result(resultArg, m);
    const bool ordered = nonIncreasing(prob, n);
    for (int j = 1; j <= m; ++j) {
        const float p = asked(j);
        // The deviate is taken before the search, so a p that SNDISI refuses ends the call even
        // where the result would not need z.
        const float z = SNDISI(ilog, p, ierr);
        if (ierr != 0) {
            writeIntqntDeviateFailure(ilog, p, j, asked, m);
            writeIntqntDeviateFailure(iwarn, p, j, asked, m);
            ierr = 1;
            return;
        }
        const int i = findProbabilitySegment(prob, n, 1, p, ordered);
        if (i == 0) {
            writeOutsideRange(ilog, "error intqnt ", p);
            writeOutsideRange(iwarn, "error intqnt ", p);
            ierr = 1;
            return;
        }
        if (i == 1) {
            result(j) = ord(1);
        } else if (prob(i - 1) >= 0.99999f) {
            // Deviates run off to infinity towards probability 1, so a segment starting there is
            // followed in probability instead. Element i - 1 failed the search and element i
            // passed it, so the two probabilities differ and the divisor is not zero.
            result(j) = ord(i - 1) + (p - prob(i - 1)) / (prob(i) - prob(i - 1)) * (ord(i) - ord(i - 1));
        } else {
            int deviateFlag = 0;
            const float z1 = SNDISI(ilog, prob(i - 1), deviateFlag);
            const float z2 = SNDISI(ilog, prob(i), deviateFlag);
            result(j) = ord(i - 1) + (z - z1) / (z2 - z1) * (ord(i) - ord(i - 1));
        }
    }
}

// Past either end the end ordinate is held, so an asked value there is no error. The asked
// probabilities must not rise, because one HeldEndSearch runs through them all.
void INT1FP(const int& ilog, int& ierr, const int& n, const int& m, const int&, const int&, const float* probArg,
            const float* ordArg, const float* askedArg, float* resultArg) {
    ierr = 0;
    const CVec prob(probArg, n), ord(ordArg, n), asked(askedArg, m);
    const OVec result(resultArg, m);
    HeldEndSearch search;
    for (int j = 1; j <= m; ++j) {
        const float p = asked(j);
        int lo = 1, hi = 1;
        bool beyondFirst, beyondLast;
        if (!search.locate(prob, n, p, lo, hi, beyondFirst, beyondLast)) {
            writeOutsideRange(ilog, "error intqnt ", p);
            ierr = 1;
            return;
        }
        if (beyondFirst) result(j) = ord(1);
        else if (beyondLast) result(j) = ord(n);
        else result(j) = lo == hi ? ord(lo) : linearGuarded(prob, ord, lo, hi, p);
    }
}

// Works as INT1FP for two ordinates over the same probabilities: one search gives the segment,
// which keeps both results at the same place in the table.
void INT2FP(const int& ilog, int& ierr, const int& n, const int& m, const int&, const int&, const float* probArg,
            const float* ord1Arg, const float* ord2Arg, const float* askedArg, float* result1Arg,
            float* result2Arg) {
    ierr = 0;
    const CVec prob(probArg, n), ord1(ord1Arg, n), ord2(ord2Arg, n), asked(askedArg, m);
    const OVec result1(result1Arg, m), result2(result2Arg, m);
    HeldEndSearch search;
    for (int j = 1; j <= m; ++j) {
        const float p = asked(j);
        int lo = 1, hi = 1;
        bool beyondFirst, beyondLast;
        if (!search.locate(prob, n, p, lo, hi, beyondFirst, beyondLast)) {
            writeOutsideRange(ilog, "error intqnt ", p);
            ierr = 1;
            return;
        }
        if (beyondFirst || beyondLast) {
            const int row = beyondFirst ? 1 : n;
            result1(j) = ord1(row);
            result2(j) = ord2(row);
        } else if (lo == hi) {
            result1(j) = ord1(lo);
            result2(j) = ord2(lo);
        } else {
            result1(j) = linearGuarded(prob, ord1, lo, hi, p);
            result2(j) = linearGuarded(prob, ord2, lo, hi, p);
        }
    }
}

// Differs from INT2FP at the ends: the second and third ordinates are held there, but the first
// runs on along the end segment.
void INT3FP(const int& ilog, int& ierr, const int& n, const int& m, const int&, const int&, const float* probArg,
            const float* ord1Arg, const float* ord2Arg, const float* ord3Arg, const float* askedArg,
            float* result1Arg, float* result2Arg, float* result3Arg) {
    ierr = 0;
    const CVec prob(probArg, n), ord1(ord1Arg, n), ord2(ord2Arg, n), ord3(ord3Arg, n), asked(askedArg, m);
    const OVec result1(result1Arg, m), result2(result2Arg, m), result3(result3Arg, m);
    HeldEndSearch search;
    for (int j = 1; j <= m; ++j) {
        const float p = asked(j);
        int lo = 1, hi = 1;
        bool beyondFirst, beyondLast;
        if (!search.locate(prob, n, p, lo, hi, beyondFirst, beyondLast)) {
            writeOutsideRange(ilog, "error intqnt ", p);
            ierr = 1;
            return;
        }
        if (beyondFirst) {
            // The first ordinate continues the first segment, never below 0.
            const float y = n > 1 ? linearGuarded(prob, ord1, 1, 2, p) : ord1(1);
            // With probabilities 0.9 and 0.5 and ordinates 10 and 30, p = 0.99 gives 10 - 0.225 *
            // 20 = 5.5, while p = 1.2 would give -5 and is raised to 0.
            result1(j) = std::max(y, 0.0f);
            result2(j) = ord2(1);
            result3(j) = ord3(1);
        } else if (beyondLast) {
            // At the rare end the extended line has no such floor.
            result1(j) = n > 1 ? linearGuarded(prob, ord1, n - 1, n, p) : ord1(n);
            result2(j) = ord2(n);
            result3(j) = ord3(n);
        } else if (lo == hi) {
            result1(j) = ord1(lo);
            result2(j) = ord2(lo);
            result3(j) = ord3(lo);
        } else {
            result1(j) = linearGuarded(prob, ord1, lo, hi, p);
            result2(j) = linearGuarded(prob, ord2, lo, hi, p);
            result3(j) = linearGuarded(prob, ord3, lo, hi, p);
        }
    }
}

// Straight lines in probability, with both end segments extended past the table. The search starts
// at element 1 for each asked value, so these may come in any order.
void INTQFP(const int& ilog, int& ierr, const int& n, const int& m, const int&, const int&, const float* probArg,
            const float* ordArg, const float* askedArg, float* resultArg) {
    ierr = 0;
    const CVec prob(probArg, n), ord(ordArg, n), asked(askedArg, m);
    const OVec result(resultArg, m);
    auto linear = [&](int lo, int hi, float p) {
        return ord(lo) + (p - prob(lo)) / (prob(hi) - prob(lo)) * (ord(hi) - ord(lo));
    };
    const bool ordered = nonIncreasing(prob, n);
    for (int j = 1; j <= m; ++j) {
        const float p = asked(j);
        // Strict comparisons leave a p equal to an end probability to the search, which finds the
        // point itself.
        if (p > prob(1)) {
            result(j) = n > 1 ? linear(1, 2, p) : ord(1);
            continue;
        }
        if (p < prob(n)) {
            result(j) = n > 1 ? linear(n - 1, n, p) : ord(n);
            continue;
        }
        const int i = findProbabilitySegment(prob, n, 1, p, ordered);
        if (i == 0) {
            writeOutsideRange(ilog, "error intqfp ", p);
            ierr = 1;
            return;
        }
        result(j) = i == 1 ? ord(1) : linear(i - 1, i, p);
    }
}

// The reverse look-up: from a quantity to its probability, over quantities that rise along the
// table. Outside the table the end probability is held. An error from SNDISI is passed on as it
// stands and ends the call, with the later results not written.
void INTFRQ(const int& ilog, int& ierr, const int& n, const int& m, const int&, const int&, const float* probArg,
            const float* quantArg, float* probResultArg, const float* askedArg) {
    ierr = 0;
    const CVec prob(probArg, n), quant(quantArg, n), asked(askedArg, m);
    const OVec result(probResultArg, m);
    const bool ordered = nonDecreasing(quant, n);
    for (int j = 1; j <= m; ++j) {
        const float x = asked(j);
        if (x <= quant(1)) {
            result(j) = prob(1);
            continue;
        }
        // A quantity within 0.0001 of the last one counts as the last, so rounding there does not
        // matter.
        if (x > quant(n) || std::fabs(x - quant(n)) < 0.0001f) {
            result(j) = prob(n);
            continue;
        }
        // In a rising table quant(l - 1) is below x and quant(l) is not, so the divisor that
        // follows is above zero even when the table has flat stretches.
        int l = firstWhere(2, n, ordered, [&](int k) { return x - quant(k) < 1e-37f; });
        if (l == 0) l = n;
        const float fraction = (x - quant(l - 1)) / (quant(l) - quant(l - 1));
        // At probabilities near 0 or 1 the deviates are extreme, so such a segment is followed in
        // probability.
        if (prob(l - 1) > 0.99999f || prob(l - 1) < 0.0001f || prob(l) < 0.0001f) {
            result(j) = prob(l - 1) + fraction * (prob(l) - prob(l - 1));
            continue;
        }
        const float z1 = SNDISI(ilog, prob(l - 1), ierr);
        if (ierr != 0) return;
        const float z2 = SNDISI(ilog, prob(l), ierr);
        if (ierr != 0) return;
        // Halfway between quantities 100 and 200 with probabilities 0.5 and 0.1, z is 0.64 and the
        // result about 0.26, where a straight line in probability would give 0.3.
        const float z = z1 + fraction * (z2 - z1);
        result(j) = SNDIST(z);
    }
}

// Like INTFRQ, interpolates in deviates over a rising table and holds the end probabilities, but
// it has no error argument and writes to the fixed log channel.
void INTAEP2PROB(const int& n, const float* aepArg, const float* probArg, const int&, const int& m,
                 const float* askedArg, float* resultArg, const int&) {
    const int ilog = eadlib::kLogChannel;
    writeLine(ilog, "Entering intAep2Prob--------------------------");
    const CVec aep(aepArg, n), prob(probArg, n), asked(askedArg, m);
    const OVec result(resultArg, m);
    const bool ordered = nonDecreasing(aep, n);
    for (int j = 1; j <= m; ++j) {
        const float x = asked(j);
        if (x < aep(1)) {
            result(j) = prob(1);
            continue;
        }
        if (x > aep(n)) {
            result(j) = prob(n);
            continue;
        }
        int i = firstWhere(2, n, ordered, [&](int k) { return x <= aep(k); });
        if (i == 0) i = n;
        // This has to come before prob(i - 1) is read: with one point i is 1, and element 0 does
        // not exist.
        if (n < 2) {
            result(j) = prob(1);
            continue;
        }
        // Deviate failures are reported in the log by SNDISI; nothing else.
        int deviateFlag = 0;
        const float z1 = SNDISI(ilog, prob(i - 1), deviateFlag);
        const float z2 = SNDISI(ilog, prob(i), deviateFlag);
        const float d = aep(i) - aep(i - 1);
        // When the first two abscissas are equal and x equals them, d is 0; the fraction 0 then
        // gives the first of the two probabilities.
        const float fraction = d != 0.0f ? (x - aep(i - 1)) / d : 0.0f;
        const float z = z1 + fraction * (z2 - z1);
        result(j) = SNDIST(z);
    }
    writeLine(ilog, "Leaving intAep2Prob--------------------------");
}

namespace {

// The shared body of INTPQT and INTPQT3: flows at the asked probabilities,
// then each further ordinate through the flow fraction.
void interpolateThroughFlow(int ilog, int& ierr, int n, int m, const float* flowArg, const float* pfrArg,
                            const float* const* ordArgs, int nOrd, float* flowResultArg, const float* pArg,
                            float* const* ordResultArgs) {
    // Both p and pfr must run from large to small. The scan does not go back, and just the first
    // and last asked values are checked against the table ends.
    const CVec flow(flowArg, n), pfr(pfrArg, n), p(pArg, m);
    const OVec flowResult(flowResultArg, m);
    // Nothing to interpolate: the call succeeds, but the result arrays are left as they were.
    if (m < 1 || n < 2) {
        ierr = 0;
        return;
    }
    if (p(m) < pfr(n)) {
        writeFree(ilog, "*** error intpqt extrapolation required ");
        writeFree(ilog, "value to small p ", p(m), pfr(n));
        ierr = 1;
        return;
    }
    if (p(1) > pfr(1)) {
        writeFree(ilog, "*** error intpqt extrapolation required ");
        writeFree(ilog, "value to great", p(1), pfr(1));
        ierr = 1;
        return;
    }
    ierr = 0;
    // ipos is the lower-probability end of the segment and keeps its place between asked values.
    // With pfr 0.5, 0.2 and 0.1, p = 0.15 moves it to 3.
    int ipos = 2;
    int diagnostics = 0;
    const std::string tenBlanks(10, ' ');
    for (int i = 1; i <= m; ++i) {
        // The search stops at the last segment: asked values out of order
        // never read past the table.
        while (ipos < n && pfr(ipos) > p(i)) ++ipos;
        float fraction;
        // Probability 1 or more has no finite deviate, so a segment starting there takes the
        // straight line in probability in the other branch.
        if (pfr(ipos - 1) < 1.0f) {
            const float xk1 = SNDISI(ilog, pfr(ipos - 1), ierr);
            if (ierr == 0) {
                const float xk2 = SNDISI(ilog, pfr(ipos), ierr);
                if (ierr == 0) {
                    const float xk = SNDISI(ilog, p(i), ierr);
                    if (ierr == 0) {
                        // Deviates must rise as probabilities fall. Where they fall or nearly
                        // coincide, the far end of the segment is used (fraction 1) and the case
                        // is logged, for at most ten points in a call.
                        if (xk1 <= xk2 && std::fabs(xk2 - xk1) >= 1e-7f) {
                            fraction = (xk - xk1) / (xk2 - xk1);
                        } else {
                            fraction = 1.0f;
                            if (diagnostics < 10) {
                                ++diagnostics;
                                writeLine(ilog, "");
                                writeLine(ilog, " Error, INTPQT, interpolation error.");
                                writeLine(ilog, std::string(16, ' ') + "ipos" + std::string(9, ' ') + "pfr(ipos-1)" +
                                                    std::string(11, ' ') + "pfr(ipos)" + std::string(17, ' ') +
                                                    "xk1" + std::string(17, ' ') + "xk2");
                                writeLine(ilog, tenBlanks + fmtInt(ipos, 10) + fmtGeneral(pfr(ipos - 1), 20, 12) +
                                                    fmtGeneral(pfr(ipos), 20, 12) + fmtGeneral(xk1, 20, 12) +
                                                    fmtGeneral(xk2, 20, 12));
                                writeLine(ilog, "");
                                writeLine(ilog, tenBlanks + std::string(9, ' ') + "i" + std::string(16, ' ') +
                                                    "p(i)" + std::string(18, ' ') + "xk");
                                writeLine(ilog, tenBlanks + fmtInt(i, 10) + fmtGeneral(p(i), 20, 12) +
                                                    fmtGeneral(xk, 20, 12));
                                if (diagnostics == 10) {
                                    writeLine(ilog, "");
                                    writeLine(ilog, " Errors in INTPQT for this interpolation exceed 10.");
                                }
                            }
                        }
                    }
                }
            }
            // An error in one of the three deviates skips the remaining ones and arrives here,
            // where any nonzero code becomes 1.
            if (ierr != 0) {
                writeFree(ilog, "*** intpqt error calling sndisi *** ");
                writeFree(ilog, "    pfr(ipos-1) ", pfr(ipos - 1));
                writeFree(ilog, "    pfr(ipos) ", pfr(ipos));
                writeFree(ilog, "    p(i) ", p(i));
                ierr = 1;
                return;
            }
        } else {
            fraction = (p(i) - pfr(ipos - 1)) / (pfr(ipos) - pfr(ipos - 1));
        }
        const float q = flow(ipos - 1) + fraction * (flow(ipos) - flow(ipos - 1));
        flowResult(i) = q;
        const float d = flow(ipos) - flow(ipos - 1);
        // The other ordinates move with flow, not with probability: with flows 100 and 200 and q =
        // 150, each is taken halfway. On a segment of equal flows the share is undefined, so the
        // far end is used.
        const float flowFraction = std::fabs(d) < 1e-7f ? 1.0f : (q - flow(ipos - 1)) / d;
        for (int k = 0; k < nOrd; ++k) {
            const CVec ord(ordArgs[k], n);
            const OVec out(ordResultArgs[k], m);
            out(i) = ord(ipos - 1) + flowFraction * (ord(ipos) - ord(ipos - 1));
        }
    }
}

}  // namespace

// Hands its single ordinate over as a list of one; INTPQT3 does the same with three, so both
// follow the same rules on order, range and errors.
void INTPQT(const int& ilog, int& ierr, const int& n, const int& m, const int&, const int&, const float* flow,
            const float* pfr, const float* ord2, float* flowResult, const float* p, float* ord2Result) {
    const float* ords[1] = {ord2};
    float* results[1] = {ord2Result};
    interpolateThroughFlow(ilog, ierr, n, m, flow, pfr, ords, 1, flowResult, p, results);
}

void INTPQT3(const int& ilog, int& ierr, const int& n, const int& m, const int&, const int&, const float* flow,
             const float* pfr, const float* ord2, const float* ord3, const float* ord4, float* flowResult,
             const float* p, float* ord2Result, float* ord3Result, float* ord4Result) {
    const float* ords[3] = {ord2, ord3, ord4};
    float* results[3] = {ord2Result, ord3Result, ord4Result};
    interpolateThroughFlow(ilog, ierr, n, m, flow, pfr, ords, 3, flowResult, p, results);
}

// ---------------------------------------------------------------------------

namespace {

// First position from `from` on whose abscissa is at or above x; n when none is.
int firstAtOrAbove(const CVec& xa, int from, int n, float x) {
    // Returning n instead of failing gives the callers a segment to work with in any case; both
    // have dealt with x above the last abscissa before they call.
    for (int i = from; i <= n; ++i)
        if (x <= xa(i)) return i;
    return n;
}

}  // namespace

// ipos is both input and output: the scan starts at it and leaves the start of the segment found,
// which speeds up a series of rising x. It does not search backwards, so set it to 1 before an x
// that may be smaller than the last.
void INTPLD(int& ipos, const int& n, const int&, const float& x, float& y, const float* xaArg, const float* yaArg,
            const int& iextrp) {
    const CVec xa(xaArg, n), ya(yaArg, n);
    if (n < 2) {
        y = ya(1);
        ipos = 1;
        return;
    }
    // A search position outside the table would read beyond it.
    ipos = std::clamp(ipos, 1, n);
    // Below xa(ipos) counts as off the table, even when ipos is above 1. With abscissas 1, 2 and 3
    // and ipos = 2, x = 1.5 gives ya(2), or the line through points 2 and 3 if extrapolation is
    // on.
    if (x < xa(ipos)) {
        if (flagSet(iextrp)) {
            // The line needs a point after lo, so the last position steps back by one.
            const int lo = std::min(ipos, n - 1);
            y = ya(lo) + (x - xa(lo)) * (ya(lo + 1) - ya(lo)) / (xa(lo + 1) - xa(lo));
        } else {
            y = ya(ipos);
        }
        return;
    }
    if (x > xa(n)) {
        y = flagSet(iextrp) ? ya(n - 1) + (x - xa(n - 1)) * (ya(n) - ya(n - 1)) / (xa(n) - xa(n - 1)) : ya(n);
        ipos = n;
        return;
    }
    if (ipos == n) {  // x equals the last abscissa
        y = ya(n);
        return;
    }
    const int k = firstAtOrAbove(xa, ipos + 1, n, x);
    ipos = k - 1;
    const float d = xa(k) - xa(k - 1);
    // Two abscissas closer than 1e-10 would blow up the quotient, so the mean of their ordinates
    // is taken.
    const float fraction = std::fabs(d) < 1e-10f ? 0.5f : (x - xa(k - 1)) / d;
    y = ya(k - 1) + fraction * (ya(k) - ya(k - 1));
}

// INTPLD for k columns at once: ya has ldim declared rows, y receives one value per column, and
// ipos carries over between calls under the same rules.
void INTPLN(int& ipos, const int& n, const int& k, const int& ldim, const int&, const float& x, float* yArg,
            const float* xaArg, const float* yaArg, const int& iextrp) {
    const CVec xa(xaArg, n);
    const Mat1<const float> ya(yaArg, ldim, k);
    const OVec y(yArg, k);
    if (n < 2) {
        for (int c = 1; c <= k; ++c) y(c) = ya(1, c);
        ipos = 1;
        return;
    }
    ipos = std::clamp(ipos, 1, n);
    // One fraction serves all the columns. It lies outside 0 to 1 when the end segment is
    // extended.
    auto along = [&](int lo) {
        const float fraction = (x - xa(lo)) / (xa(lo + 1) - xa(lo));
        for (int c = 1; c <= k; ++c) y(c) = ya(lo, c) + fraction * (ya(lo + 1, c) - ya(lo, c));
    };
    auto row = [&](int r) {
        for (int c = 1; c <= k; ++c) y(c) = ya(r, c);
    };
    if (x < xa(ipos)) {
        if (flagSet(iextrp)) along(std::min(ipos, n - 1));
        else row(ipos);
        return;
    }
    if (x > xa(n)) {
        if (flagSet(iextrp)) along(n - 1);
        else row(n);
        ipos = n;
        return;
    }
    // Here x equals the last abscissa. The scan would start past the table, so this case must be
    // settled first.
    if (ipos == n) {
        row(n);
        return;
    }
    const int kk = firstAtOrAbove(xa, ipos + 1, n, x);
    ipos = kk - 1;
    along(kk - 1);
}

namespace {

// INTPFQ over abscissas that never fall from `start` on, at asked values that
// never fall. The scan of each value passes a leading stretch of the elements
// from where the previous scan stopped, and a value passes every element the
// value before it passed: the stops of four values are counted in one pass
// over the elements from the previous stop, and the four are interpolated
// together.
void ascendingProbabilities(int start, int n, int m, const float* __restrict o, const float* __restrict a,
                            float* __restrict result, const float* x) {
    // Values at or below the first abscissa take the ordinate at start, and values above the last
    // take 0. With rising values the former sit at the front and the latter at the back, so
    // trimming both ends leaves a middle that lies within the table.
    const float first = a[start - 1], last = a[n - 1], ordStart = o[start - 1], ord1 = o[0];
    int lo = 0;
    while (lo < m && first >= x[lo]) result[lo++] = ordStart;
    int hi = m;
    while (hi > lo && x[hi - 1] > last) result[--hi] = 0.0f;
    // i counts from 1 while the pointers count from 0, so elements i - 1 and i are at i - 2 and i
    // - 1. Element 1 has no predecessor and gives its own ordinate.
    auto interpolated = [&](int i, float value) {
        return i <= 1 ? ord1 : o[i - 2] + (value - a[i - 2]) / (a[i - 1] - a[i - 2]) * (o[i - 1] - o[i - 2]);
    };
    int current = start;
    int j = lo;
#if defined(__SSE2__)
    const __m128 tiny = _mm_set1_ps(1e-37f);
    for (; j + 4 <= hi; j += 4) {
        const __m128 values = _mm_loadu_ps(x + j);
        __m128i stops;
        // The comparison is "not less than", which is also true for a NaN, just as in the negated
        // test of the one-at-a-time loop below.
        current = eadlib::stopsOfFour(current, n, [&](int e) {
            return _mm_cmpnlt_ps(_mm_sub_ps(values, _mm_set1_ps(a[e - 1])), tiny);
        }, stops);
        int stop[4];
        eadlib::elementsOfFour(stops, stop);
        // Element 1 has no segment before it to load, so this group is worked out value by value.
        if (stop[0] <= 1) {  // only the first stop can be element 1
            for (int t = 0; t < 4; ++t) result[j + t] = interpolated(stop[t], x[j + t]);
            continue;
        }
        __m128 a0, a1, o0, o1;
        eadlib::segmentsOfFour(a, stop, a0, a1);
        eadlib::segmentsOfFour(o, stop, o0, o1);
        const __m128 fraction = _mm_div_ps(_mm_sub_ps(values, a0), _mm_sub_ps(a1, a0));
        _mm_storeu_ps(result + j, _mm_add_ps(o0, _mm_mul_ps(fraction, _mm_sub_ps(o1, o0))));
    }
#endif
    // Takes the last one to three values, or the whole middle where SSE2 is not available,
    // continuing from the same stop.
    for (; j < hi; ++j) {
        int i = current;
        while (i < n && !(x[j] - a[i - 1] < 1e-37f)) ++i;
        current = i;
        result[j] = interpolated(i, x[j]);
    }
}

}  // namespace

void INTPFQ(const int&, int&, const int& istart, const int& n, const int& m, const int&, const int&,
            const float* ordArg, const float* abscArg, float* resultArg, const float* askedArg) {
    if (m < 1) return;
    const CVec ord(ordArg, n), absc(abscArg, n);
    // The start is forced into 1 to n so that reading the table there stays within it.
    const int start = std::clamp(istart, 1, n);
    // The grouped path needs both the abscissas from start on and the asked values in rising
    // order, equal ones allowed. If either is out of order, the scan below takes one value at a
    // time.
    if (eadlib::neverFalls(abscArg + start - 1, n - start + 1) && eadlib::neverFalls(askedArg, m)) {
        ascendingProbabilities(start, n, m, ordArg, abscArg, resultArg, askedArg);
        return;
    }
    // The table is read once into locals: the results share no storage with it.
    const float* __restrict a = abscArg;
    const float* __restrict o = ordArg;
    float* __restrict result = resultArg;
    const float first = absc(start), last = absc(n), ordStart = ord(start), ord1 = ord(1);
    int current = start;
    for (int j = 0; j < m; ++j) {
        const float x = askedArg[j];
        if (first >= x) {
            result[j] = ordStart;
            continue;
        }
        if (x > last) {
            result[j] = 0.0f;
            continue;
        }
        // The first element from current on with x - absc(i) < 1e-37 (n when
        // there is none).
        int i = current;
        while (i < n && !(x - a[i - 1] < 1e-37f)) ++i;
        // The next scan begins here and does not go back. With abscissas 1, 2, 3 and 4, asking 3.5
        // and then 1.5 puts the second on elements 3 and 4 with fraction (1.5 - 3) / 1 = -1.5.
        current = i;
        if (i <= 1) {
            result[j] = ord1;
            continue;
        }
        result[j] = o[i - 2] + (x - a[i - 2]) / (a[i - 1] - a[i - 2]) * (o[i - 1] - o[i - 2]);
    }
}

namespace {

// INTLVD over abscissas that never rise from `start` on, at positions that
// never rise: the stops of four positions are counted together (see
// INTPFQ) and the four sums are added together.
void descendingLeveeSums(int start, int m, int n, const float* positions, const float* __restrict absc,
                         const float* __restrict ord, float* __restrict acc) {
    // Positions above the first abscissa get nothing added. With abscissas 10, 6 and 2 and
    // ordinates 1, 0.5 and 0.2, position 12 adds nothing, 8 adds 0.5 + 0.5 * 2 / 4 = 0.75, and 1
    // adds the last ordinate, 0.2.
    int first = 1;
    while (first <= m && positions[first - 1] - absc[start - 1] > 1e-20f) ++first;
    auto value = [&](int i, float x) {
        const float d = absc[i - 2] - absc[i - 1];
        return ord[i - 1] + (ord[i - 2] - ord[i - 1]) * (x - absc[i - 1]) / d;
    };
    // i is the first element below the position, so the segment runs from i - 1 to i. Starting one
    // after start means that i - 1 exists.
    int i = start + 1;
    int pos = first;
#if defined(__SSE2__)
    const __m128 tiny = _mm_set1_ps(1e-20f);
    for (; pos + 3 <= m; pos += 4) {
        const __m128 x = _mm_loadu_ps(positions + pos - 1);
        __m128i stops;
        // The limit is n + 1, one past the table, so that a position below the last abscissa can
        // be told from one that stops at element n.
        const int next = eadlib::stopsOfFour(i, n + 1, [&](int e) {
            return _mm_cmple_ps(_mm_sub_ps(x, _mm_set1_ps(absc[e - 1])), tiny);
        }, stops);
        // Leaving before i is updated matters: the loop below then scans this group again from the
        // old stop and finds for itself where the table ends.
        if (next > n) break;  // a position beyond the table: the rest one at a time
        i = next;
        int stop[4];
        eadlib::elementsOfFour(stops, stop);
        __m128 a0, a1, o0, o1;
        eadlib::segmentsOfFour(absc, stop, a0, a1);
        eadlib::segmentsOfFour(ord, stop, o0, o1);
        // Multiplies before dividing, in the same order as value(), so that grouped and single
        // positions round alike.
        const __m128 part = _mm_div_ps(_mm_mul_ps(_mm_sub_ps(o0, o1), _mm_sub_ps(x, a1)), _mm_sub_ps(a0, a1));
        float* sums = acc + pos - 1;
        _mm_storeu_ps(sums, _mm_add_ps(_mm_loadu_ps(sums), _mm_add_ps(o1, part)));
    }
#endif
    for (; pos <= m; ++pos) {
        const float x = positions[pos - 1];
        while (i <= n && x - absc[i - 1] <= 1e-20f) ++i;
        if (i > n) {
            // The positions do not rise, so once one is below the table the rest are too, and all
            // take the last ordinate.
            for (int rest = pos; rest <= m; ++rest) acc[rest - 1] += ord[n - 1];
            return;
        }
        acc[pos - 1] += value(i, x);
    }
}

}  // namespace

// Adds to column j of acc instead of replacing it, so several calls can build up a sum and the
// caller has to set the starting values. Both paths expect falling abscissas and positions, as the
// scan does not go back.
void INTLVD(const int&, int&, const int& istart, const int& m, const int& n, const int& j, const int& ndim1,
            const int&, const float* positionsArg, const float* abscArg, const float* ordArg, float* accArg) {
    const CVec positions(positionsArg, m), absc(abscArg, n);
    const Mat1<const float> ord(ordArg, ndim1);
    const Mat1<float> acc(accArg, ndim1);
    const int start = std::clamp(istart, 1, n);
    if (eadlib::neverRises(abscArg + start - 1, n - start + 1) && eadlib::neverRises(positionsArg, m)) {
        // The address of element (1, j) passes column j on as a plain array, so the helper needs
        // no column number.
        descendingLeveeSums(start, m, n, positionsArg, abscArg, &ord(1, j), &acc(1, j));
        return;
    }
    int first = 1;
    while (first <= m && positions(first) - absc(start) > 1e-20f) ++first;
    int i = start + 1;
    for (int pos = first; pos <= m; ++pos) {
        const float x = positions(pos);
        while (i <= n && x - absc(i) <= 1e-20f) ++i;
        if (i > n) {
            for (int rest = pos; rest <= m; ++rest) acc(rest, j) += ord(n, j);
            return;
        }
        const float d = absc(i - 1) - absc(i);
        acc(pos, j) += ord(i, j) + (ord(i - 1, j) - ord(i, j)) * (x - absc(i)) / d;
    }
}

// Copies the points mxbeg to mxend, adjusts the copied deviations around mpos and interpolates
// them at x(ibeg) to x(iend). ierr is set to 1 on failure but not cleared on success, so the
// caller has to zero it first.
void INTSD(const int& ilog, int& ierr, const int& idebug, const int& mxbeg, const int& mxend, const int& mpos,
           const int& ibeg, const int& iend, const int&, const float* xsystArg, const float* sdArg, float* xsArg,
           float* ssArg, const float* xArg, float* scurveArg) {
    const CVec xsyst(xsystArg), sd(sdArg), x(xArg);
    const OVec xs(xsArg), ss(ssArg), scurve(scurveArg);
    for (int k = mxbeg; k <= mxend; ++k) {
        xs(k) = xsyst(k);
        ss(k) = sd(k);
    }
    if (mpos >= 1) {
        // Before mpos a deviation smaller than the next one takes the next one's value; after mpos
        // a larger one does. So 0.3 followed by 0.4 becomes 0.4 before mpos, and 0.5 followed by
        // 0.4 becomes 0.4 after it. The tests read sd, not ss, so a change does not spread
        // further. The end points and mpos keep their values.
        for (int k = mxbeg + 1; k < mxend; ++k) {
            if (k == mpos) continue;
            if ((k < mpos && sd(k) < sd(k + 1)) || (k > mpos && sd(k) > sd(k + 1))) ss(k) = sd(k + 1);
        }
    }
    if (idebug > 1) {
        writeLine(ilog, "");
        writeFree(ilog, "intsd mxbeg,mxend,mpos,ibeg,iend ", mxbeg, mxend, mpos, ibeg, iend);
        writeFree(ilog, "intsd xsyst,sd,xs,ss ");
        for (int k = mxbeg; k <= mxend; ++k) writeFree(ilog, xsyst(k), sd(k), xs(k), ss(k));
        writeLine(ilog, "");
    }
    int from = mxbeg;
    for (int i = ibeg; i <= iend; ++i) {
        int found = 0;
        for (int k = from; k <= mxend; ++k) {
            if (x(i) - xs(k) < 1e-6f) {
                found = k;
                break;
            }
        }
        // There is no segment before the first point, so x must lie above xs(mxbeg) by at least
        // 1e-6; past the last point no element is found. Both are errors.
        if (found == 0 || found == mxbeg) {
            writeFree(ilog, "*** error intsd interpolation failed x ", x(i));
            ierr = 1;
            return;
        }
        // The next search starts at the element just found, so the x values have to rise.
        from = found;
        const int k = found;
        // Between points 10 and 20 with deviations 0.2 and 0.4, x = 15 gives 0.2 + 0.2 * 5 / 10 =
        // 0.3.
        scurve(i) = ss(k - 1) + (ss(k) - ss(k - 1)) * (x(i) - xs(k - 1)) / (xs(k) - xs(k - 1));
        if (idebug > 1)
            writeFree(ilog, "intsd x,x1,x2,s1,s2,scurve ", x(i), xs(k - 1), xs(k), ss(k - 1), ss(k), scurve(i));
    }
}

// Splits interpolation in two: this finds the points i1 and i2 and the ratio once, and
// INTERPUSINGRATIO applies them to any ordinates over the same abscissas. No points give ierr = 1
// and a single point ierr = 2; i1 and i2 are then left as they came in.
void INTERPCOMPRATIO(const float& x, const int& n, const float* abscArg, const int& extrapolateBelow,
                     const int& extrapolateAbove, int& i1, int& i2, float& ratio, int& ierr) {
    ierr = 0;
    ratio = 0.0f;
    if (n <= 0) {
        ierr = 1;
        return;
    }
    if (n == 1) {
        ierr = 2;
        return;
    }
    const CVec a(abscArg, n);
    const bool below = flagSet(extrapolateBelow);
    const bool above = flagSet(extrapolateAbove);
    auto search = [&](auto reached) {
        // On entry i1 is a hint from an earlier call, and 0 or less means a search from the start.
        // The search does not go back: with abscissas 1, 2, 3 and 4 and hint 3, x = 1.5 gives
        // points 2 and 3 with ratio -0.5. Pass 0 when x may have moved back.
        const int from = i1 <= 0 ? 2 : std::clamp(i1, 2, n);
        int found = 0;
        for (int i = from; i <= n; ++i) {
            if (reached(a(i))) {
                found = i;
                break;
            }
        }
        i1 = found ? found - 1 : n;
        i2 = std::min(i1 + 1, n);
    };
    // The two end values alone decide the direction, so the table must run one way throughout.
    if (a(n) > a(1)) {
        if (x <= a(1)) {
            i1 = 1;
            // Without extrapolation both positions name the end point, the ratio stays 0 and its
            // ordinate is held.
            i2 = below ? 2 : 1;
        } else if (x > a(n)) {
            i2 = n;
            i1 = above ? n - 1 : n;
        } else {
            search([&](float ai) { return x <= ai; });
        }
    } else {
        // Below and above refer to the value of x, not to the position: in a falling table small
        // values lie past the last point, so the "below" flag governs that end.
        if (x < a(n)) {
            i2 = n;
            i1 = below ? n - 1 : n;
        } else if (x > a(1)) {
            i1 = 1;
            i2 = above ? 2 : 1;
        } else {
            search([&](float ai) { return x >= ai; });
        }
    }
    // Points closer than 1e-6 keep ratio 0, which gives the ordinate at i1. Extrapolation takes
    // the ratio outside 0 to 1: abscissas 1 and 2 with x = 0.5 give -0.5.
    if (i1 != i2 && std::fabs(a(i2) - a(i1)) >= 1e-6f) ratio = (x - a(i1)) / (a(i2) - a(i1));
}

float INTERPUSINGRATIO(const int&, const float* ordArg, const int& i1, const int& i2, const float& ratio) {
    const CVec ord(ordArg);
    return ord(i1) + (ord(i2) - ord(i1)) * ratio;
}
