// Sampled curves of one realisation and the moments of the simulation.

#include <array>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ErrorLimits.h"
#include "Distributions.h"
#include "ead/EadFormat.h"
#include "ead/MonteCarlo.h"

namespace eadlib {

void GENGR(int& ilog, int& idebug, int* iopt, int& igrerr, int& nfr, int& kfr, float& zc, float* climit, float* x,
           float* xerr, float* xhi, float* xlo, float* xboth, float* xratio, float* xlim, int& itrc, int& itrace,
           int& isim, float* prob) {
    // 1.
    const int idebugKept = idebug;
    const bool flow = iopt[0] == 0;
    // The gap put between forced points is in the units of x. For flows that is log10, so 0.00001
    // multiplies a flow by about 1.000023; stages are moved by 0.001 directly.
    const float delta = flow ? 0.00001f : 0.001f;
    Vec1<float> med(x), err(xerr), lim(xlim), p(prob);

    // 2.
    if (idebug > 5) {
        writeLine(ilog, " " + repeat('-', 100));
        writeFree(ilog, "isim = ", isim);
        writeFree(ilog, "iopt, nfr, zc, itrace", iopt[0], nfr, zc, itrace);
        writeFree(ilog, "arrays allocated");
        writeFree(ilog, "xerr(1), x(1)", err(1), med(1));
    }

    // This branch returns before the ordering step, so the curve keeps whatever order TRIANG gives
    // it.
    if (igrerr == 3) {
        // 3. Triangular error: the uniform number alone draws the curve.
        TRIANG(nfr, kfr, climit[0], x, xlo, xhi, xboth, xratio, xlim);
        // TRIANG's result for a flow curve is still in log10 here and needs the same conversion
        // that step 7 gives the normal case.
        if (flow)
            for (int i = 1; i <= nfr; ++i) lim(i) = std::pow(10.0f, lim(i));
        idebug = idebugKept;
        return;
    }

    // 4. Normal error. The work vectors hold at most 500 points.
    const int n = nfr < 500 ? nfr : 500;
    std::array<float, 500> raw, fwd, bwd;
    for (int i = 1; i <= n; ++i) {
        const float v = med(i) + err(i) * zc;
        // raw keeps the unadjusted values for the trace in step 6; fwd and bwd start equal and are
        // then adjusted independently.
        raw[i - 1] = fwd[i - 1] = bwd[i - 1] = v;
        lim(i) = v;
    }
    if (idebug > 5) {
        writeFree(ilog, "xlim(1), xerrOrig(1)", lim(1), raw[0]);
        writeFree(ilog, "Process the arrays");
        writeEmpty(itrc);
        writeLine(itrc, "Compute replicate curve");
        writeLine(itrc, blanks(5) + "i" + blanks(6) + "Prob" + blanks(11) + "xlim" + blanks(14) + "x" + blanks(11) +
                            "xerr" + blanks(13) + "zc");
        for (int i = 2; i <= n; ++i)
            writeLine(itrc, " " + fmtInt(i, 5) + fmtFixed(p(i), 10, 5) + fmtFixed(lim(i), 15, 7) +
                                fmtFixed(med(i), 15, 7) + fmtFixed(err(i), 15, 7) + fmtFixed(zc, 15, 7));
        writeLine(itrc, "End of basic computation.********");
        writeEmpty(itrc);
        writeEmpty(itrc);
        writeFree(ilog, "Check constrainBoth");
    }

    // 5. Keep the curve non-decreasing: a forward copy lifted and a backward
    // copy lowered in steps of delta; each point takes the copy nearer its
    // median (the forward copy on a tie).
    // Four points at a time pass unchanged where none of them falls below
    // the one before (the usual case).
    for (int i = 1; i <= n - 1; ++i) {
#if defined(__SSE2__)
        while (i + 4 <= n && !_mm_movemask_ps(_mm_cmplt_ps(_mm_loadu_ps(&fwd[i]), _mm_loadu_ps(&fwd[i - 1])))) i += 4;
        // The skip can carry i up to n; without this test the scalar line would read fwd[n], one
        // past the last point in use.
        if (i > n - 1) break;
#endif
        // Comparing with the neighbour after it was lifted lets one high point push up the lower
        // ones that follow. Equal neighbours stay equal because the test is strict. With delta
        // 0.001, the values 1, 3, 2, 2.5 become 1, 3, 3.001, 3.002.
        if (fwd[i] < fwd[i - 1]) fwd[i] = fwd[i - 1] + delta;
    }
    // Runs from the last point downwards so that a lowered value can in turn lower the points
    // before it. The values 1, 3, 2, 2.5 become 1, 1.999, 2, 2.5.
    for (int i = n; i >= 2; --i) {
#if defined(__SSE2__)
        while (i - 5 >= 0 && !_mm_movemask_ps(_mm_cmpgt_ps(_mm_loadu_ps(&bwd[i - 5]), _mm_loadu_ps(&bwd[i - 4])))) i -= 4;
        // Skipping in fours can leave i at 1, which has no predecessor; bwd[i - 2] would then lie
        // before the array.
        if (i < 2) break;
#endif
        if (bwd[i - 2] > bwd[i - 1]) bwd[i - 2] = bwd[i - 1] - delta;
    }
    // For the second point of that example with a median of 2.2, the backward copy is 0.201 away
    // and the forward copy 0.8, so 1.999 is taken.
    for (int i = 1; i <= n; ++i)
        lim(i) = std::fabs(bwd[i - 1] - med(i)) < std::fabs(fwd[i - 1] - med(i)) ? bwd[i - 1] : fwd[i - 1];

    // 6.
    if (itrace > 4) {
        // The trace comes before step 7, so the values listed for a flow curve are still log10.
        if (flow && idebug > 5) writeFree(ilog, "Compute flow from log flow.");
        writeLine(itrc, "zc = " + fmtFixed(zc, 10, 5));
        writeLine(itrc, blanks(5) + "i" + blanks(6) + "Prob" + blanks(4) + "Quan_Median" + blanks(7) + "xlimOrig" +
                            blanks(11) + "xlim" + blanks(3) + "Std_Dev_Orig" + blanks(4) + "Std_Dev_Adj" + blanks(11) +
                            "xlhi" + blanks(11) + "xllo");
        for (int i = 1; i <= n; ++i)
            writeLine(itrc, " " + fmtInt(i, 5) + fmtFixed(p(i), 10, 5) + fmtFixed(med(i), 15, 4) +
                                fmtFixed(raw[i - 1], 15, 4) + fmtFixed(lim(i), 15, 4) + fmtFixed(raw[i - 1], 15, 8) +
                                fmtFixed(lim(i) - raw[i - 1], 15, 8) + fmtFixed(bwd[i - 1], 15, 8) +
                                fmtFixed(fwd[i - 1], 15, 8));
    }

    // 7.
    if (flow)
        for (int i = 1; i <= n; ++i) lim(i) = std::pow(10.0f, lim(i));
    // 8.
    idebug = idebugKept;
}

// Samples the curves that follow the frequency curve by calling ERRCRV with a separate climit
// entry for each relationship. A relationship that is switched off leaves its result array as the
// caller had it; damage is sampled regardless of the options.
void SIMCRV(int& ilog, int& itrtyp, int& isttyp, int& iwrtyp, int& idmtyp, int& ntran, int& nrat, int& nrunup,
            int& ndampt, int& ncat, int& ncatp1, int* iopt, int& /*kopt*/, int& ktran, int& krat, int& krunup,
            int& kdam, int& /*kcat*/, int& /*klimit*/, float* climit, float* tran, float* dtrup, float* dtrlw,
            float* tranb, float* tranr, float* tranlm, float* srat, float* dsrup, float* dsrlw, float* serrb,
            float* serrr, float* serrlm, float* wrun, float* dwrup, float* dwrlw, float* wrunb, float* wrunr,
            float* swlm, float* damage, float* edamup, float* edamlw, float* damb, float* damr, float* damlm) {
    Vec1<int> opt(iopt);
    Vec1<float> cl(climit);
    if (opt(1) != 1 && opt(2) == 1)
        ERRCRV(ilog, itrtyp, ntran, ktran, cl(2), tran, dtrup, dtrlw, tranb, tranr, tranlm);
    if (opt(1) == 0) ERRCRV(ilog, isttyp, nrat, krat, cl(3), srat, dsrup, dsrlw, serrb, serrr, serrlm);
    if (opt(4) == 1) ERRCRV(ilog, iwrtyp, nrunup, krunup, cl(5), wrun, dwrup, dwrlw, wrunb, wrunr, swlm);
    Mat1<float> d(damage, kdam), up(edamup, kdam), lw(edamlw, kdam), b(damb, kdam), r(damr, kdam), lm(damlm, kdam);
    // All categories use the same cl(6), so their damage errors move together within one
    // realisation. The address of row 1 in column j hands ERRCRV one category at a time.
    for (int j = 1; j <= ncat; ++j)
        ERRCRV(ilog, idmtyp, ndampt, kdam, cl(6), &d(1, j), &up(1, j), &lw(1, j), &b(1, j), &r(1, j), &lm(1, j));
    // The total is summed from the sampled categories, not sampled itself, so column ncatp1 must
    // be filled after the loop above.
    for (int i = 1; i <= ndampt; ++i) {
        float sum = 0.0f;
        for (int j = 1; j <= ncat; ++j) sum += lm(i, j);
        lm(i, ncatp1) = sum;
    }
}

// On entry s1, s2 and s3 hold the sums of the values, their squares and their cubes; on success
// they are overwritten with mean, standard deviation and skew. The sums are therefore gone after
// one call. On an error they are left unchanged. Moments beyond nmom come back as zero.
void MOMEQ(int& ilog, int& nmom, int& n, int& ierr, double& s1, double& s2, double& s3) {
    ierr = 0;
    if (n <= 0) {
        writeFree(ilog, "*** error momeq - mean - # of val n ", n);
        ierr = 1;
        return;
    }
    const double xn = static_cast<double>(n);
    const double mean = s1 / xn;
    double sd = 0.0, skew = 0.0, var = 0.0;
    if (nmom >= 1) {
        if (n < 2) {
            writeFree(ilog, "*** error momeq - sdev - # of val n ", n);
            ierr = 1;
            return;
        }
        // Sample variance with n - 1 in the divisor. The values 0, 0, 3 give s1 = 3 and s2 = 9, so
        // var = (9 - 9 / 3) / 2 = 3.
        var = (s2 - s1 * s1 / xn) / (xn - 1.0);
        // Rounding can make the difference of sums slightly negative for nearly equal values; that
        // is taken as no spread.
        sd = var > 0.0 ? std::sqrt(var) : 0.0;
    }
    if (nmom >= 2) {
        if (n < 2) {
            writeFree(ilog, "*** error momeq - skew - # of val n ", n);
            ierr = 1;
            return;
        }
        // Skew divides by the cube of sd, so without spread it is undefined and -9999 marks it.
        if (!(var > 0.0)) {
            skew = -9999.0;
        } else if (n == 2) {
            // Two values lie symmetrically about their mean.
            skew = 0.0;
        } else {
            // Built from the sums alone, without a second pass over the data. For 0, 0, 3 the
            // numerator is 243 - 243 + 54 = 54 and the divisor 6 * 1.732 cubed, about 31.18,
            // giving a skew of 1.732.
            skew = (xn * xn * s3 - 3.0 * xn * s1 * s2 + 2.0 * s1 * s1 * s1) / (xn * (xn - 1.0) * (xn - 2.0) * sd * sd * sd);
        }
    }
    s1 = mean;
    s2 = sd;
    s3 = skew;
}

}  // namespace eadlib
