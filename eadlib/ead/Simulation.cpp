// Monte Carlo simulation of expected annual damage: realisations of the whole
// chain of uncertain relationships until the mean EAD, a flow, a stage and a
// damage at chosen frequency points converge, with the statistics,
// frequency-curve and event records that the printout reads.

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "ConsoleStatus.h"
#include "Interpolation.h"
#include "RandomDeviates.h"
#include "Distributions.h"
#include "ead/EadFormat.h"
#include "ead/Histograms.h"
#include "ead/MonteCarlo.h"

namespace eadlib {

// Returns a 1-based point number, or 0 when no exceedance lies below one, which SIM treats as an
// error. A value of exactly 1 does not qualify: for 2.0, 1.0, 0.5 the answer is 3.
int firstBelowOneExceedance(const float* pcalc, int n) {
    for (int j = 1; j <= n; ++j)
        if (pcalc[j - 1] < 1.0f) return j;
    return 0;
}

// Fills the points before nbeg, which GENGR does not sample, by carrying back the standardised
// deviation of the first sampled point. With mean 10, error 2 and a sampled 12, r is 1, so an
// earlier point with mean 8 and error 3 becomes 11. For flows, mean and err are in log10 units
// while sampled holds plain flows, hence the logarithm and the power. The error at point nbeg must
// not be zero, and nbeg of 1 leaves everything as it is.
void extendBeforePartialStart(int nbeg, bool logFlow, const float* mean, const float* err, float* sampled) {
    if (nbeg <= 1) return;
    const int b = nbeg - 1;
    if (logFlow) {
        const float r = (std::log10(sampled[b]) - mean[b]) / err[b];
        for (int j = 0; j < b; ++j) sampled[j] = std::pow(10.0f, r * err[j] + mean[j]);
    } else {
        const float r = (sampled[b] - mean[b]) / err[b];
        for (int j = 0; j < b; ++j) sampled[j] = r * err[j] + mean[j];
    }
}

// Raises the interval to the ceiling of nsimmx / capacity, so that the records of a full run fit,
// including an extra one at the last realisation. For 1000 realisations and 30 records it is 34:
// 29 regular records plus the final one. The result is at least 1, which keeps the modulo tests in
// the loop valid.
int fittingRecordInterval(int interval, int nsimmx, int capacity) {
    int need = 1;
    if (nsimmx > 0 && capacity > 0) need = static_cast<int>((static_cast<long>(nsimmx) + capacity - 1) / capacity);
    return std::max({interval, need, 1});
}

namespace {

// What the three record steps share with the realisation loop.
struct SimRun {
    int iflag = 0;  // stop state: 0 running, 1 converged, 2 maximum reached
    // A flag of 1 means that the quantity has converged or is not tested in this run. It is never
    // set back, so the quantity is not tested again.
    int ieflag = 0, iqflag = 0, isflag = 0, idflag = 0;
    float pcte = 0, pctq = 0, pcts = 0, pctd = 0;
    // Only rises from record to record, although the separate percentages may fall back when a
    // half width grows.
    float pctdone = 0;
    float zalpha = 0;
    // Sums of squares of the tested quantities; together with the plain sums kept in the workspace
    // they give the standard errors in statisticsRecord.
    double sqp = 0, sqq = 0, sqs = 0, sqd = 0;
};

// Appends the shortest text that reads back as the same value.
template <class T>
void appendExact(std::string& line, T value) {
    // Ample for an int and for a double, whose shortest round-trip form takes at most 24
    // characters. Should the conversion fail, nothing is appended.
    char buf[40];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    line.append(buf, ec == std::errc() ? end : buf);
}

// Address of a 1-based element of the flat array, with the point running fastest, then the damage
// column, then the record. Element (1, 2, 1) therefore lies kEadPoints after the first, and a
// whole curve is contiguous, so the address of point 1 can be passed as an output vector.
float* dfrsavAt(EadState& w, int i, int col, int m) {
    return &w.dfrsav.v[static_cast<size_t>(i - 1) + static_cast<size_t>(col - 1) * kEadPoints +
                       static_cast<size_t>(m - 1) * kEadPoints * kEadColumns];
}

// Same layout idea as dfrsavAt: the stage class runs fastest, then the event, then the event
// record, so that FHIST can write one event's classes as a contiguous vector.
float* stevfrAt(EadState& w, int i, int j, int e) {
    return &w.stevfr.v[static_cast<size_t>(i - 1) + static_cast<size_t>(j - 1) * kEadStageClassLimits +
                       static_cast<size_t>(e - 1) * kEadStageClassLimits * kEadEvents];
}

// Statistics record (moments, convergence test, progress, stop state).
void statisticsRecord(EadCall& c, SimRun& r) {
    EadState& w = c.ws;
    int ilog = c.ilog;
    const int cc = c.ncatp1;
    const int nsim = w.nsim;
    const double n = static_cast<double>(nsim);
    const bool analytic = c.ifreq == 0;

    // 1, 2.
    const int rec = ++c.nstics;
    // Set before the tests on purpose: if all four flags turn out to be set at the last permitted
    // realisation, step 7 overwrites the 2 with 1 and the run counts as converged.
    if (nsim >= c.nsimmx) r.iflag = 2;
    // References into the record: the raw sums of powers are copied in and MOMEQ turns them into
    // moments in place, so w.eadsm1 to w.eadsm3 keep accumulating undisturbed. Afterwards m1 is
    // used as the mean and m2 as the standard deviation.
    double& m1 = w.eadm1(rec, cc);
    double& m2 = w.eadm2(rec, cc);
    double& m3 = w.eadm3(rec, cc);
    m1 = w.eadsm1(cc);
    m2 = w.eadsm2(cc);
    m3 = w.eadsm3(cc);
    int nmom = 3, nn = nsim;
    MOMEQ(ilog, nmom, nn, c.ierr, m1, m2, m3);
    if (c.ierr != 0) {
        writeFree(ilog, "*** called from sim ***");
        writeFree(ilog, "    error calling momeq ");
        c.ierr = 1;
        return;
    }

    // 3. EAD.
    if (r.ieflag == 0) {
        // With mean 1000 and eadtol 0.01 the tolerance is 10. For zalpha 2 and standard deviation
        // 200, 900 realisations give a half width of 13.3 and about 67 percent; 1600 give exactly
        // 10 and the test passes.
        const double hwidth = r.zalpha * m2 / std::sqrt(n);
        const double tolabs = w.eadtol * m1;
        if (hwidth <= tolabs) {
            r.ieflag = 1;
            r.pcte = 100.0f;
        } else {
            r.pcte = static_cast<float>(100.0 * (1.0 - (hwidth - tolabs) / tolabs));
        }
    }
    // 4. Flow.
    if (r.iqflag == 0) {
        const float mq = static_cast<float>(w.qsum(w.nqpos) / n);
        // A mean flow below one unit is too small for a relative tolerance and counts as
        // converged. The analytic case has no stage test of its own, so its stage flag must be set
        // together with the flow flag.
        if (mq < 1.0f) {
            r.iqflag = 1;
            r.pctq = 100.0f;
            if (analytic) {
                r.isflag = 1;
                r.pcts = 100.0f;
            }
        } else if (analytic) {
            // In the analytic case the flows are fixed and their probabilities vary, so the test
            // is on the mean exceedance probability of the last fixed flow. Here d is the sum of
            // squared deviations and sqrt(d) / n the standard error: for the values 1 and 3, s is
            // 4, the mean 2, d = 10 - 8 = 2 and the error 0.71.
            const double s = w.pqsum(c.nsfr);
            const double mp = s / n;
            const double d = r.sqp - s * mp;
            // Rounding can push d slightly below zero when the realisations hardly differ; the
            // square root would then yield no number, so the error is taken as zero.
            const double sem = d > 0.0 ? std::sqrt(d) / n : 0.0;
            const double hwidth = r.zalpha * sem;
            const double tolabs = w.eadtol * mp;
            if (hwidth <= tolabs) {
                r.iqflag = r.isflag = 1;
                r.pctq = r.pcts = 100.0f;
            } else {
                r.pctq = static_cast<float>(100.0 * (1.0 - (hwidth - tolabs) / tolabs));
            }
        } else {
            const double d = r.sqq - static_cast<double>(mq) * w.qsum(w.nqpos);
            const double sem = d > 0.0 ? std::sqrt(d) / n : 0.0;
            const double hwidth = r.zalpha * sem;
            const double tolabs = w.eadtol * mq;
            // A tolerance of less than one flow unit is accepted without looking at the half
            // width, since a relative test on such small flows would prolong the run for nothing
            // visible.
            if (tolabs < 1.0 || hwidth <= tolabs) {
                r.iqflag = 1;
                r.pctq = 100.0f;
            } else {
                r.pctq = static_cast<float>(100.0 * (1.0 - (hwidth - tolabs) / tolabs));
            }
        }
    }
    // 5. Stage: half a stage unit.
    if (!analytic && r.isflag == 0) {
        // The tolerance is absolute here, not a fraction of the mean, because a stage depends on
        // its datum. A half width of 0.75 shows as 50 percent and 1.0 as 0. When iopt(1) is
        // nonzero neither ssum nor sqs is accumulated, so the half width is 0 and the test passes
        // at the first record.
        const double s = w.ssum(w.nspos);
        const double d = r.sqs - s * s / n;
        const double sem = d > 0.0 ? std::sqrt(d) / n : 0.0;
        const double hwidth = r.zalpha * sem;
        if (hwidth <= 0.5) {
            r.isflag = 1;
            r.pcts = 100.0f;
        } else {
            r.pcts = static_cast<float>(100.0 * (1.0 - 2.0 * (hwidth - 0.5)));
        }
    }
    // 6. Damage.
    if (r.idflag == 0) {
        // Tests the total damage at point ndpos. The sum comes from the accumulator column and the
        // squares from r.sqd, so both must have received the same value v of every realisation.
        const double sum = w.dpwk(w.ndpos, cc);
        const double md = sum / n;
        const double d = r.sqd - md * sum;
        const double sem = d > 0.0 ? std::sqrt(d) / n : 0.0;
        const double hwidth = r.zalpha * sem;
        const double tolabs = w.eadtol * md;
        if (tolabs < 1.0 || hwidth <= tolabs) {
            r.idflag = 1;
            r.pctd = 100.0f;
        } else {
            r.pctd = static_cast<float>(100.0 * (1.0 - (hwidth - tolabs) / tolabs));
        }
    }
    // 7.
    if (r.ieflag == 1 && r.iqflag == 1 && r.isflag == 1 && r.idflag == 1) r.iflag = 1;
    // 8.
    if (r.iflag == 1) {
        r.pctdone = 100.0f;
    } else if (rec == 1) {
        r.pctdone = 0.0f;
    } else {
        // The slowest quantity determines the progress. A half width above twice its tolerance
        // gives a negative percentage, which is shown as zero, and the maximum keeps the reported
        // figure from going backwards.
        float p = std::min({100.0f, r.pcte, r.pctq, r.pcts, r.pctd});
        if (!(p > 0.0f)) p = 0.0f;
        r.pctdone = std::max(r.pctdone, p);
    }
    // 9. The run's only progress report.
    reportSimulationProgress(nsim, r.pctdone);
    // 10.
    if (nsim < c.nsimmn) r.iflag = 0;
}

// Frequency-curve record (average curves and class frequencies).
void curveRecord(EadCall& c, SimRun& /*r*/) {
    EadState& w = c.ws;
    int ilog = c.ilog, iwarn = c.iwarn;
    int& ierr = c.ierr;
    const int cc = c.ncatp1;
    const double n = static_cast<double>(w.nsim);
    int kfr = kEadPoints;
    const bool analyticQ = c.ifreq == 0 && c.iopt(1) == 0;
    // Scratch shared with the realisation loop, which uses the same w.scw2. Each mean curve
    // overwrites the one before, so it has to be interpolated before means is called again.
    Vec1<float> pfix(w.scw2.data());

    // 11.
    const int m = ++w.niter;
    writeEmpty(ilog);
    writeEmpty(ilog);
    writeLine(ilog, " " + repeat('$', 130));
    writeLine(ilog, " " + blanks(5) + "niter" + blanks(6) + "isim" + blanks(6) + "iter");
    writeLine(ilog, " " + fmtInt(w.niter, 10) + fmtInt(w.nsim, 10) + fmtInt(w.ifrint, 10));

    auto means = [&](const Arr1<double, 200>& sum, int count) {
        for (int i = 1; i <= count; ++i) pfix(i) = static_cast<float>(sum(i) / n);
    };
    // Running maximum from the last point to the first: 0.5, 0.2, 0.3, 0.1 becomes 0.5, 0.3, 0.3,
    // 0.1. The damage curve is looked up by probability, so its probabilities must not rise with
    // the point number.
    auto nonIncreasing = [&](int count) {
        for (int i = count - 1; i >= 1; --i) pfix(i) = std::max(pfix(i), pfix(i + 1));
    };
    auto dampTable = [&](const char* which, int count) {
        writeEmpty(ilog);
        writeLine(ilog, std::string(" Average Stage-Probability Computation.  ") + which);
        writeLine(ilog, blanks(2) + "indx" + blanks(6) + "prob" + blanks(4) + "damage");
        for (int i = 1; i <= count; ++i)
            writeLine(ilog, " " + fmtInt(i, 5) + fmtFixed(pfix(i), 10, 7) + fmtFixed(w.dfix(i), 10, 1) +
                                fmtFixed(w.pdsum(i), 10, 3));
    };

    // 12.
    if (analyticQ) {
        // Two point counts are in play: the mean curve has ns points, while the saved one has nc
        // points at the standard probabilities in pstd.
        const int ns = c.nsfr, nc = c.ncalc;
        means(w.pqsum, ns);
        INT1FP(ilog, ierr, ns, nc, kfr, kfr, pfix.data(), w.qfr.data(), c.pstd.data(), w.qfrsav.col(m));
        means(w.pssum, ns);
        INT1FP(ilog, ierr, ns, nc, kfr, kfr, pfix.data(), w.sfix.data(), c.pstd.data(), w.sfrsav.col(m));
        means(w.pdsum, ns);
        nonIncreasing(ns);
        INT1FP(ilog, ierr, ns, nc, kfr, kfr, pfix.data(), w.dfix.data(), c.pstd.data(), dfrsavAt(w, 1, cc, m));
        if (c.iopt(2) == 1) {
            means(w.ptsum, ns);
            INT1FP(ilog, ierr, ns, nc, kfr, kfr, pfix.data(), w.eowk.data(), c.pstd.data(), w.tfrsav.col(m));
        }
        // 13.
        if (c.idebug > 2) {
            writeEmpty(ilog);
            writeEmpty(ilog);
            writeLine(ilog, std::string(" Damage-Frequency Curve at Standard Probs. Flow-Prob") + blanks(5) +
                                "at statement 687");
            writeLine(ilog, " Niter:    " + fmtInt(w.niter, 10) + " ncalc:    " + fmtInt(nc, 10));
            writeLine(ilog, blanks(7) + "indx" + blanks(6) + "prob" + blanks(4) + "damage");
            for (int i = 1; i <= nc; ++i)
                writeLine(ilog, " " + fmtInt(i, 10) + fmtFixed(c.pstd(i), 10, 7) + fmtFixed(*dfrsavAt(w, i, cc, m), 10, 1));
        }
    } else {
        // Here the saved curves keep the computation probabilities, so input and output counts
        // agree. Flows use nfrw points, stages and damages nsfr.
        const int nf = c.nfrw, ns = c.nsfr;
        means(w.pqsum, nf);
        INT1FP(ilog, ierr, nf, nf, kfr, kfr, pfix.data(), w.qfr.data(), w.pcalc.data(), w.qfrsav.col(m));
        if (c.iopt(2) == 1) {
            means(w.ptsum, nf);
            INT1FP(ilog, ierr, nf, nf, kfr, kfr, pfix.data(), w.eowk.data(), w.pcalc.data(), w.tfrsav.col(m));
        }
        means(w.pssum, ns);
        INT1FP(ilog, ierr, ns, ns, kfr, kfr, pfix.data(), w.sfix.data(), w.pcalc.data(), w.sfrsav.col(m));
        means(w.pdsum, ns);
        if (c.idebug > 2) dampTable("Unadjusted Input", ns);
        nonIncreasing(ns);
        if (c.idebug > 2) dampTable("Adjusted Input", ns);
        INT1FP(ilog, ierr, ns, ns, kfr, kfr, pfix.data(), w.dfix.data(), w.pcalc.data(), dfrsavAt(w, 1, cc, m));
        if (c.idebug > 2) {
            writeEmpty(ilog);
            writeEmpty(ilog);
            writeLine(ilog, std::string(" Damage-Frequency Curve at Standard Probs. Stage-Prob") + blanks(5) +
                                "at statement 740");
            writeLine(ilog, " Niter:    " + fmtInt(w.niter, 10) + " nsfr:     " + fmtInt(ns, 10));
            writeLine(ilog, blanks(7) + "indx" + blanks(6) + "prob" + blanks(4) + "damage");
            for (int i = 1; i <= ns; ++i)
                writeLine(ilog, fmtInt(i, 10) + fmtFixed(w.pcalc(i), 10, 5) + fmtFixed(*dfrsavAt(w, i, cc, m), 10, 1));
        }
    }

    // 14.
    writeFree(ilog, "Compute fhist");
    int kec = kEadClassLimits;
    // The class counts of all realisations so far become frequencies in column m. The second
    // histogram is skipped if the first failed, so that its error code survives for the report
    // below.
    FHIST(ilog, iwarn, ierr, w.neadcl, kec, w.nsim, w.meadcl.data(), &w.eadfr(1, m));
    if (ierr == 0) FHIST(ilog, iwarn, ierr, w.neadcl, kec, w.nsim, w.maepcl.data(), &w.aepfr(1, m));
    if (ierr > 0) {
        writeFree(ilog, "*** error sim calling fhist***");
        writeFree(ilog, "    isim ", w.nsim, " iter ", w.ifrint);
        writeFree(ilog, "    necl ", w.neadcl);
        writeLine(ilog, freeForm("    neadcl ") + freeVector(w.meadcl.data(), w.neadcl + 1));
        writeLine(ilog, freeForm("    eadfr ") + freeVector(&w.eadfr(1, m), w.neadcl + 1));
        return;
    }
    writeFree(ilog, "fhist was computed successfully.");
}

// Event record (mean event stages and stage-class frequencies).
void eventRecord(EadCall& c) {
    EadState& w = c.ws;
    int ilog = c.ilog, iwarn = c.iwarn;
    writeFree(ilog, "Get ready to compute event performance.");
    const int e = ++w.nevint;
    int kstgcl = kEadStageClassLimits;
    for (int j = 1; j <= c.nevent; ++j) {
        w.evstgm(j, e) = static_cast<float>(static_cast<double>(w.stevsm(j)) / static_cast<double>(w.nsim));
        FHIST(ilog, iwarn, c.ierr, w.necl, kstgcl, w.nsim, &w.mstgcl(1, j), stevfrAt(w, 1, j, e));
        if (c.ierr != 0) {
            writeFree(ilog, "*** sim error calling fhist ");
            writeFree(ilog, "    isim ", w.nsim, " iev ", w.ievint);
            writeFree(ilog, "    event performance  error ");
            writeLine(ilog, freeForm("    histogram ") + freeVector(&w.mstgcl(1, j), w.necl + 1));
            return;
        }
    }
}

}  // namespace

// Runs the whole simulation. It sets up intervals, sums and fixed curve values, then repeats:
// sample the curves, compute damage, add to the sums, take the records that are due. It ends when
// a statistics record sets the stop state, or early with c.ierr set. Results stay in the
// workspace, with w.niter, c.nstics and w.nevint giving the last valid index of each kind of
// record.
void SIM(EadCall& c) {
    EadState& w = c.ws;
    int ilog = c.ilog, iwarn = c.iwarn, iead = kEadIterationChannel;
    int& ierr = c.ierr;
    int idebug = c.idebug;
    Vec1<int> iopt = c.iopt;
    const int cc = c.ncatp1;
    const int nfr = c.nfrw, nsfr = c.nsfr;
    const bool analytic = c.ifreq == 0;
    int kfr = kEadPoints, kcol = kEadColumns, kdam = kEadDamageOrdinates, klimit = 6;
    SimRun r;

    // 1.
    writeFree(ilog, "Entering SIM");
    // Started afresh for each run and given one line per realisation. The channel stays open
    // through the loop because HISTOGRAM is handed it in step 31.
    openChannel(iead, NumericsFile::EadIterations, OpenMode::FromStart);
    {
        writeLine(iead, "Subroutine SIM, file Zeb_ead.txt");
        std::string head = " Iteration" + blanks(9) + "Ead" + blanks(9) + "AEP";
        for (int j = 1; j <= c.nevent; ++j) head += fmtFixed(c.pevent(j), 12, 5);
        writeLine(iead, head);
        std::string rule = " " + repeat('-', 9);
        for (int k = 0; k < 8; ++k) rule += "  " + repeat('-', 10);
        writeLine(iead, rule);
    }

    // 2.
    w.niter = 0;
    // The record counters must start at zero, since each record step increments its counter before
    // using it as a 1-based index.
    c.nstics = 0;
    w.nevint = 0;
    w.nsim = 0;
    c.ichkwn = 0;
    std::fill(std::begin(w.qfrsav.v), std::end(w.qfrsav.v), 0.0f);
    std::fill(std::begin(w.tfrsav.v), std::end(w.tfrsav.v), 0.0f);
    std::fill(std::begin(w.sfrsav.v), std::end(w.sfrsav.v), 0.0f);
    std::fill(std::begin(w.dfrsav.v), std::end(w.dfrsav.v), 0.0f);

    // 3.
    {
        // The significance level is split over both tails of the interval: a level of 0.10 looks
        // up the deviate for 0.05.
        const float half = c.alpha * 0.5f;
        r.zalpha = SNDISI(ilog, half, ierr);
        if (ierr != 0) {
            writeFree(ilog, "*** error in sim calling sndisi ");
            writeFree(ilog, " significance level for ead simulation ", c.alpha);
            return;
        }
    }

    // 4. Estimated number of realisations (held within the integers).
    int nsim0 = c.nsimmx;
    // Absolute tolerance on the initial EAD. When it is practically zero the estimate below would
    // divide by it, so nsim0 then keeps the maximum.
    const double target = static_cast<double>(w.eadi) * w.eadtol;
    if (!(target < 1.0e-10)) {
        // Solves half width = tolerance for the count, n = (z * s / tolerance) squared. With z =
        // 2, a scaled deviation of 500 and a tolerance of 10, est is 100 and nsim0 becomes 10000.
        // The limit is checked before the cast because converting an out-of-range value to int is
        // undefined.
        const double est = (r.zalpha * w.dsdi / std::sqrt(c.xnsyst)) / target;
        const double sq = est * est;
        nsim0 = sq >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(sq);
    }
    // 5.
    auto estimateLines = [&]() {
        writeFree(ilog, "   initial ead ", w.eadi);
        writeFree(ilog, "std dev ", w.dsdi);
        writeFree(ilog, "   normal deviate ", r.zalpha);
        writeFree(ilog, " at sig level ", c.alpha);
        writeFree(ilog, "   tolerance error", w.eadtol);
    };
    if (idebug >= 1) {
        writeFree(ilog, "*** debug from sim *** ");
        estimateLines();
        writeFree(ilog, "   estimated number of simulations ", nsim0);
    }
    // 6.
    if (nsim0 < c.nsimmn) {
        writeFree(ilog, "*** warning sim ***");
        writeFree(ilog, "   initial number of simulation set to ", c.nsimmn);
        estimateLines();
        // The estimate only sizes the record intervals; the loop itself stops on r.iflag, not on
        // nsim0.
        nsim0 = c.nsimmn;
    }
    // 7. Intervals; each is raised, where needed, so that a run to the
    // maximum never takes more records than their capacities hold.
    {
        // Takes the larger of a share of the maximum and a fraction of the estimate, then rounds
        // it. With nsimmx 5000, the estimate 10000 and a fraction of 0.15, the curve interval
        // starts from max(1000, 1500) = 1500.
        auto interval = [&](int byMax, float fraction) {
            const double f = static_cast<double>(nsim0) * fraction;
            const int byEstimate = f >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(f);
            const float v = ROUND(2, static_cast<float>(std::max(byMax, byEstimate)));
            // INT_MAX becomes 2147483648 as a float, one more than an int can hold, so equality
            // must be caught as well before the cast.
            return v >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(v);
        };
        w.ifrint = fittingRecordInterval(interval(c.nsimmx / 5, w.ffrsav), c.nsimmx, kSimCurveRecords);
        // This interval also decides how finely the end of the run can fall, as the stop state
        // changes only in a statistics record.
        c.istics = fittingRecordInterval(interval(c.nsimmx / 100, w.fstsav), c.nsimmx, kSimStatisticsRecords);
        w.ievint = fittingRecordInterval(interval(c.nsimmx / 10, w.fevsav), c.nsimmx, kSimEventRecords);
    }
    if (idebug >= 1) {
        writeFree(ilog, " statistics interval       ", c.istics);
        writeFree(ilog, " frequency interval        ", w.ifrint);
        writeFree(ilog, " event statistics interval ", w.ievint);
    }

    // 8. Clear the sums.
    for (int i = 1; i <= nsfr; ++i) {
        w.qsum(i) = w.tsum(i) = w.ssum(i) = w.pqsum(i) = w.ptsum(i) = w.pssum(i) = w.pdsum(i) = 0.0;
        for (int j = 1; j <= cc; ++j) w.dpwk(i, j) = 0.0f;
    }
    for (int j = 1; j <= cc; ++j) w.eadsm1(j) = w.eadsm2(j) = w.eadsm3(j) = 0.0;
    for (int j = 1; j <= 6; ++j) w.stevsm(j) = 0.0f;
    for (int i = 1; i <= 90; ++i) w.meadcl(i) = w.maepcl(i) = 0;
    std::fill(std::begin(w.mstgcl.v), std::end(w.mstgcl.v), 0);
    double drlevee = 0.0, xkgsum = 0.0;
    // Starting extremes that the first realisations replace. The probability bounds also act as
    // limits: aeplo cannot end above 0.9999 nor aephi below 0.0001.
    float eadlo = 1.0e30f, eadhi = 0.0f, aeplo = 0.9999f, aephi = 0.0001f;

    // 9.
    int nbeg = 1, npart = nsfr;
    if (w.ipoa == 1) {
        // A partial duration curve may begin with one or more exceedances per year, which have no
        // normal deviate. Sampling therefore starts at the first point below one: with 9 points
        // and nbeg 3, npart is 7, and extendBeforePartialStart supplies points 1 and 2.
        nbeg = firstBelowOneExceedance(w.pcalc.data(), nsfr);
        if (nbeg == 0) {
            ierr = 1;
            writeFree(ilog, "*** error sim ***");
            writeFree(ilog, "  partial duration specified but maximum/");
            writeFree(ilog, "  exceedances per year is ", w.pcalc(1));
            return;
        }
        npart = nsfr - nbeg + 1;
    }

    // 10.
    if (iopt(1) != 0) {
        // The flow test is closed in advance when the frequency curve is given in stages, because
        // no flow is sampled then.
        r.iqflag = 1;
        r.pctq = 100.0f;
    }
    if (w.iaccfl == 0) {
        // Without the accuracy option for damage, only the flow and stage tests decide when the
        // run has converged.
        r.idflag = r.ieflag = 1;
        r.pctd = r.pcte = 100.0f;
    }
    // The analytic flows are interpolated at the ncalc standard probabilities, so the tested
    // position must be an index into that set.
    if (c.ifreq == 0 && iopt(1) == 0) w.nqpos = c.ncalc;
    if (idebug >= 1) {
        writeFree(ilog, "*** sim frequency curve error bound variables");
        writeFree(ilog, "    nqpos ", w.nqpos);
        writeFree(ilog, "    nspos ", w.nspos);
        writeFree(ilog, "    ndpos ", w.ndpos);
        writeFree(ilog, "    iqflag", r.iqflag);
        writeFree(ilog, "    isflag", r.isflag);
        writeFree(ilog, "    idflag", r.idflag);
    }

    // 11. Deviates of the computation probabilities; for an analytic curve the
    // fixed log flows.
    Vec1<float> xkpdam(w.xhyp.data());
    // On entry to the loop xkpdam holds normal deviates. In the analytic case GPEAR is given the
    // same array, and from then on it is read as the exceedance probabilities of the fixed flows.
    for (int j = nbeg; j <= nfr; ++j) {
        xkpdam(j) = SNDISI(ilog, w.pcalc(j), ierr);
        if (ierr != 0) {
            ierr = 1;
            writeFree(ilog, "*** error sim ***");
            writeFree(ilog, " probability out of range, p ", w.pcalc(j));
            return;
        }
    }
    if (analytic)
        for (int j = 1; j <= nfr; ++j) w.qfrerr(j) = w.fmean + xkpdam(j) * w.fsdev;

    // 12.
    const float sdmean = w.fsdev / std::sqrt(c.xnsyst);
    const float spread = std::sqrt(static_cast<float>(c.nsyst - 1)) * w.fsdev;
    const float mlow = w.fmean - 3.1f * sdmean;
    const float mhigh = w.fmean + 3.1f * sdmean;
    // Only a message: ierr is not set, and mlow goes on to GPEAR unchanged.
    if (mlow <= 1.0e-7f && iopt(1) == 0) {
        writeFree(ilog, "*** error sim ***");
        writeFree(ilog, " minimum bound on mean le zero ");
        writeFree(ilog, " mean ", w.fmean);
        writeFree(ilog, " standard deviation ", w.fsdev);
        writeFree(ilog, " standard deviation of the mean ", sdmean);
        writeFree(ilog, " Continue, set it to somthing small or not.");
    }
    // Fixed stages and damages at which each realisation is asked for its exceedance probability.
    // They must stay the same throughout the run, or the averaged probabilities would belong to
    // different values.
    for (int j = 1; j <= nsfr; ++j) {
        w.sfix(j) = w.sfr(j);
        w.dfix(j) = w.dfrlev(j);
    }
    if (nsfr >= 1) {
        // The last point is moved to the maximum stage and damage, so that the fixed grid reaches
        // the top of the range.
        w.sfix(nsfr) = w.stgmx;
        w.dfix(nsfr) = w.dmgmx;
    }

    // The vectors of one realisation.
    float* qpu = w.qfrmx.data();  // sampled flows
    // Mind the names: the local qpu is the member w.qfrmx, while the member w.qpu serves as qp.
    // All these pointers borrow workspace that every realisation overwrites.
    float* qp = w.qpu.data();     // transformed flows
    float* sp = w.sfrmx.data();   // stages at the output points
    // The analytic case needs two stage vectors: this one at the computation points, and sp at the
    // standard probabilities, interpolated from it in step 18. Otherwise both are the same array.
    float* sstg = analytic ? w.sfrerr.data() : sp;  // stages of the realisation's curve
    // Analytic realisations keep the flows and vary the probabilities; the others keep the
    // probabilities and vary the flows. This pointer hides the difference from the later
    // integration and lookups.
    float* pcur = analytic ? xkpdam.data() : w.pcalc.data();
    float* pdamlv = w.lxhyp.data();
    float* dpstd = w.qfrdev.data();
    float* pfix = w.scw2.data();
    // Column ncatp1 holds the total over the damage categories; acc is the matching column of the
    // accumulator.
    float* dtot = w.dp.col(cc);
    float* acc = w.dpwk.col(cc);
    Vec1<float> vqpu(qpu), vsp(sp), vdpstd(dpstd), vpfix(pfix);
    std::string line;
    line.reserve(64);

    // Realisation loop, 13 to 27.
    while (true) {
        // 13.
        const int nsim = ++w.nsim;
        if (idebug > 3) writeFree(ilog, "sim  isim ", nsim);
        // 14.
        for (int i = 1; i <= 6; ++i) w.climit(i) = RNUNIF(w.iseed);

        // 15. The realisation's frequency curve.
        if (analytic) {
            float xk1 = 0, xk2 = 0;
            int perr = 0;
            // Continues the random sequence after the six uniforms of step 14. Changing the number
            // or order of the draws changes every later realisation for a given seed.
            PNORM(ilog, perr, w.iseed, xk1, xk2);
            int unusedDim = kfr, tabDim = kEadChiPoints;
            GPEAR(nfr, w.nchi, unusedDim, tabDim, xk1, w.climit(1), w.fmean, sdmean, spread, mlow, mhigh,
                  w.chival.data(), w.chiprb.data(), w.qfrerr.data(), xkpdam.data());
            INTQFP(ilog, ierr, nfr, c.ncalc, kfr, kfr, xkpdam.data(), w.qfr.data(), c.pstd.data(), qpu);
            // An interpolation code is not allowed to stop the run; left in place, it would be
            // taken for a failure after callDamqnt.
            ierr = 0;
        } else {
            // One deviate serves the whole curve, so all points move up or down together and the
            // curve keeps its shape.
            float xkg = SNDISI(ilog, w.climit(1), ierr);
            xkgsum += xkg;
            int itrc = ilog, itrace = idebug, isim = nsim;
            // Offset of the first sampled point; every array is passed from there with npart
            // points. It is zero unless a partial duration start was found.
            const int o = nbeg - 1;
            if (iopt(1) == 0) {
                GENGR(ilog, idebug, iopt.data(), c.igrerr, npart, kfr, xkg, w.climit.data(), w.qfrl.data() + o,
                      w.qfrerr.data() + o, w.qfrhi.data() + o, w.qfrlo.data() + o, w.qfrbth.data() + o,
                      w.qfrrat.data() + o, qpu + o, itrc, itrace, isim, w.pcalc.data() + o);
                extendBeforePartialStart(nbeg, true, w.qfrl.data(), w.qfrerr.data(), qpu);
            } else {
                GENGR(ilog, idebug, iopt.data(), c.igrerr, npart, kfr, xkg, w.climit.data(), w.sfr.data() + o,
                      w.sfrerr.data() + o, w.sfrhi.data() + o, w.sfrlo.data() + o, w.sfrbth.data() + o,
                      w.sfrrat.data() + o, sp + o, itrc, itrace, isim, w.pcalc.data() + o);
                extendBeforePartialStart(nbeg, false, w.sfr.data(), w.sfrerr.data(), sp);
            }
        }

        // 16.
        SIMCRV(ilog, c.itrtyp, c.isttyp, c.iwrtyp, c.idmtyp, c.ntran, c.nrat, c.nrunup, w.ndampt, c.ncat, c.ncatp1,
               iopt.data(), c.kopt, c.ktran, c.krat, c.krunup, kdam, kcol, klimit, w.climit.data(), c.tran.data(),
               c.dtrup.data(), c.dtrlw.data(), c.tranb.data(), c.tranr.data(), c.tranlm.data(), c.srat.data(),
               c.dsrup.data(), c.dsrlw.data(), c.serrb.data(), c.serrr.data(), c.serrlm.data(), c.wrun.data(),
               c.dwrup.data(), c.dwrlw.data(), c.wrunb.data(), c.wrunr.data(), c.swlm.data(), w.damage.data(),
               w.edamup.data(), w.edamlw.data(), w.damb.data(), w.damr.data(), w.damlm.data());

        // 17.
        DamqntCurves k;
        k.idebug = idebug;
        k.isim = nsim;
        k.isimtr = nsim;
        // For an analytic curve the fixed flows are passed, paired with this realisation's
        // probabilities in pcur.
        k.qpu = analytic ? w.qfr.data() : qpu;
        k.qp = qp;
        k.sp = sstg;
        k.pdam = pcur;
        k.pdamlv = pdamlv;
        k.swave = w.scw1.data();
        k.sinter = w.phyp.data();
        k.seff = w.seff.data();
        // These are the arrays handed to SIMCRV just before, so the sampling of step 16 must come
        // first, or the damage would be computed with the previous realisation's relationships.
        k.tran = c.tranlm.data();
        k.srat = c.serrlm.data();
        k.wrun = c.swlm.data();
        k.damage = w.damlm.data();
        k.dp = w.dp.data();
        int ibeg = 1, ifail = 0;
        float relsim = 0.0f, ead = 0.0f, aepgeo = 0.0f, rlevDam = 0.0f;
        callDamqnt(c, k, ibeg, ifail, rlevDam, ead, aepgeo);
        if (ierr > 0) {
            writeFree(ilog, "*** error sim calling damqnt ***");
            return;
        }
        int ns = c.nsfr;

        // 18. EAD of the realisation, reliability, damage sums.
        float ead1 = 0.0f, v = 0.0f;
        // With a levee and ifail other than 1, ead1 and v stay zero: the realisation adds no
        // damage but still counts in every mean.
        const bool withLevee = iopt(5) != 0;
        if (!withLevee) {
            // Reliability: the exceedance probability of the target stage.
            float pstarg = 0.0f;
            int one = 1, m1 = 1, ierrIgnored = 0;
            INTPFQ(ilog, ierrIgnored, one, ns, m1, kfr, m1, pcur, sstg, &pstarg, &c.starg);
            CEAD(one, ilog, idebug, k.isim, ns, kfr, ead1, dtot, pcur);
            // If the target stage is exceeded with probability 0.02, the reliability is 0.98; step
            // 21 turns it back into 0.02 for the AEP records.
            relsim = 1.0f - pstarg;
        } else {
            if (ifail == 1) {
                // Geotechnical failure is integrated by the levee routine;
                // overtopping and wave overtopping are integrated here.
                const bool waveOvertopping = iopt(4) == 1 && c.iwave != 0;
                if (c.levee == 0 || waveOvertopping)
                    CEAD(ibeg, ilog, idebug, k.isim, ns, kfr, ead1, dtot, pdamlv);
                else
                    ead1 = ead;
            }
            relsim = rlevDam;
        }
        if (analytic) {
            if (!withLevee) {
                INT2FP(ilog, ierr, ns, c.ncalc, kfr, kfr, xkpdam.data(), sstg, dtot, c.pstd.data(), sp, dpstd);
                for (int i = 1; i <= c.ncalc; ++i) w.dpwk(i, cc) += vdpstd(i);
                v = vdpstd(w.ndpos);
            } else {
                INT1FP(ilog, ierr, ns, c.ncalc, kfr, kfr, xkpdam.data(), sstg, c.pstd.data(), sp);
                if (ifail == 1) {
                    // INTLVD adds straight into the accumulator, so this realisation's damage is
                    // recovered as a difference: 5000 before and 5600 after give v = 600. The
                    // value is needed for the sum of squares.
                    const float before = w.dpwk(w.ndpos, cc);
                    float* absc = c.levee == 0 ? xkpdam.data() : pdamlv;
                    INTLVD(ilog, ierr, ibeg, c.ncalc, ns, cc, kfr, kcol, c.pstd.data(), absc, w.dp.data(),
                           w.dpwk.data());
                    v = w.dpwk(w.ndpos, cc) - before;
                }
            }
            ierr = 0;
        } else {
            if (!withLevee) {
                for (int i = 1; i <= ns; ++i) acc[i - 1] += dtot[i - 1];
                v = w.dp(w.ndpos, cc);
            } else if (ifail == 1) {
                const float before = w.dpwk(w.ndpos, cc);
                if (c.levee == 0) {
                    // Points up to and including ibeg receive no damage from this realisation.
                    for (int i = ibeg + 1; i <= ns; ++i) acc[i - 1] += dtot[i - 1];
                } else {
                    INTLVD(ilog, ierr, ibeg, ns, ns, cc, kfr, kcol, w.pcalc.data(), pdamlv, w.dp.data(),
                           w.dpwk.data());
                }
                v = w.dpwk(w.ndpos, cc) - before;
            }
        }
        // A realisation without a finite damage (a sampled curve beyond the
        // range of the numbers) would spoil every sum: the run fails.
        if (!std::isfinite(ead1) || !std::isfinite(relsim)) {
            ierr = 1;
            writeFree(ilog, "*** error sim ***");
            writeFree(ilog, " expected annual damage of realisation ", nsim, " is not a finite number ", ead1);
            writeFree(ilog, " sampled flow at the rarest point ", vqpu(nfr), " stage ", vsp(ns));
            writeFree(iwarn, "*** error sim ***");
            writeFree(iwarn, " expected annual damage of realisation ", nsim, " is not a finite number ", ead1);
            return;
        }
        drlevee += relsim;
        // Squared in double, so that large damages do not lose digits before they are summed.
        r.sqd += static_cast<double>(v) * v;
        w.simv6(cc) = ead1;

        // 19. Curve sums: mean exceedance probabilities of the fixed values.
        {
            int one = 1, ierrIgnored = 0;
            // Every lookup leaves its answer in the shared pfix, so it must be added to its sum
            // before the next call. Error codes go to a local variable and do not affect the run.
            auto probsOf = [&](int start, int n, float* ord, float* absc, float* asked) {
                INTPFQ(ilog, ierrIgnored, start, n, n, kfr, kfr, ord, absc, pfix, asked);
            };
            // With a levee that did not fail, nothing is added to pdsum, which amounts to a zero
            // exceedance probability for every fixed damage.
            const bool damageProbs = !withLevee || ifail == 1;
            float* dprob = withLevee ? pdamlv : pcur;
            int dstart = withLevee ? ibeg : 1;
            if (analytic && iopt(1) == 0) {
                // No lookup is needed here: the flows are the fixed values themselves, so xkpdam
                // already is their exceedance probability.
                for (int i = 1; i <= ns; ++i) w.pqsum(i) += xkpdam(i);
                probsOf(one, ns, xkpdam.data(), sstg, w.sfix.data());
                for (int i = 1; i <= ns; ++i) w.pssum(i) += vpfix(i);
                // Only the tested position is summed, as the analytic flow test just checks
                // whether this mean is below one.
                w.qsum(w.nqpos) += vqpu(w.nqpos);
                if (damageProbs) {
                    probsOf(dstart, ns, dprob, dtot, w.dfix.data());
                    for (int i = 1; i <= ns; ++i) w.pdsum(i) += vpfix(i);
                }
                if (iopt(2) == 1) {
                    probsOf(one, ns, xkpdam.data(), qp, w.eowk.data());
                    for (int i = 1; i <= ns; ++i) w.ptsum(i) += vpfix(i);
                }
            } else {
                for (int i = 1; i <= ns; ++i) w.qsum(i) += vqpu(i);
                if (iopt(2) == 1)
                    for (int i = 1; i <= ns; ++i) w.tsum(i) += qp[i - 1];
                if (iopt(1) == 0)
                    for (int i = 1; i <= ns; ++i) w.ssum(i) += vsp(i);
                probsOf(one, nfr, pcur, qpu, w.qfr.data());
                for (int i = 1; i <= nfr; ++i) w.pqsum(i) += vpfix(i);
                if (iopt(2) == 1) {
                    probsOf(one, nfr, pcur, qp, w.eowk.data());
                    for (int i = 1; i <= nfr; ++i) w.ptsum(i) += vpfix(i);
                }
                probsOf(one, ns, pcur, sp, w.sfix.data());
                for (int i = 1; i <= ns; ++i) w.pssum(i) += vpfix(i);
                if (damageProbs) {
                    probsOf(dstart, ns, dprob, dtot, w.dfix.data());
                    for (int i = 1; i <= ns; ++i) w.pdsum(i) += vpfix(i);
                }
            }
        }

        // 20.
        if (iopt(1) == 0) {
            if (analytic) {
                // Must be the same point as w.pqsum(c.nsfr), since the analytic flow test combines
                // the two sums.
                const double x = xkpdam(ns);
                r.sqp += x * x;
            } else {
                const double q = vqpu(w.nqpos);
                r.sqq += q * q;
            }
            const double s = vsp(w.nspos);
            r.sqs += s * s;
        }

        // 21.
        const double e = w.simv6(cc);
        // Raw sums of powers: an EAD of 2 adds 2, 4 and 8. They are turned into moments only when
        // a statistics record is taken.
        w.eadsm1(cc) += e;
        w.eadsm2(cc) += e * e;
        w.eadsm3(cc) += e * e * e;
        const float eadf = static_cast<float>(e);
        const float aepsim = 1.0f - relsim;

        // 22. The realisation line, exact enough to read back the same value.
        line.assign(" ");
        appendExact(line, nsim);
        line += ' ';
        appendExact(line, e);
        line += ' ';
        appendExact(line, aepsim);
        writeLine(iead, line);

        // 23.
        int kec = kEadClassLimits, kstgcl = kEadStageClassLimits;
        // The class counts run over the whole simulation and are never cleared between records, so
        // each record shows the distribution of all realisations so far.
        HISTI(w.neadcl, kec, eadf, w.eadcl.data(), w.meadcl.data());
        HISTI(w.neadcl, kec, aepsim, w.aepcl.data(), w.maepcl.data());
        eadlo = std::min(eadlo, eadf);
        eadhi = std::max(eadhi, eadf);
        aeplo = std::min(aeplo, aepsim);
        aephi = std::max(aephi, aepsim);
        for (int j = 1; j <= c.nevent; ++j) {
            // Event stages are read from the output stages at the positions in ievpos, so in the
            // analytic case they depend on the interpolation into sp in step 18.
            const float s = vsp(w.ievpos(j));
            w.stevsm(j) += s;
            HISTI(w.necl, kstgcl, s, &w.stgcl(1, j), &w.mstgcl(1, j));
        }

        // 24 to 26.
        if (nsim % c.istics == 0 || nsim == c.nsimmx) {
            statisticsRecord(c, r);
            if (ierr != 0) return;
        }
        if (r.iflag != 0 || nsim % w.ifrint == 0) {
            curveRecord(c, r);
            if (ierr != 0) return;
        }
        if (r.iflag != 0 || nsim % w.ievint == 0) {
            eventRecord(c);
            if (ierr != 0) return;
        }
        // 27.
        if (idebug > 5) {
            writeFree(ilog, "Finished with isim ", nsim);
            writeFree(ilog, "iflag is: ", r.iflag);
        }
        if (r.iflag != 0) break;
    }

    // 28.
    writeFree(ilog, "Ok, the sim is done, isim = ", w.nsim);
    writeFree(ilog, "drlevee = ", drlevee);
    writeFree(ilog, "Comute rlevee");
    // The overall reliability is the plain mean of the reliabilities of the single realisations.
    w.rlevee = static_cast<float>(drlevee / static_cast<double>(w.nsim));

    // 29.
    if (r.iflag == 2) {
        // Marks a run that used up its maximum without meeting the tolerances. The figures
        // reported come from the last statistics record, and the relative error is written only
        // for a positive mean, which avoids a division by zero.
        c.ichkwn = 1;
        const double mean = w.eadm1(c.nstics, cc), sd = w.eadm2(c.nstics, cc);
        writeFree(iwarn, "*** warning sim accuracy tolerance not met ");
        writeFree(iwarn, "    in maximun number of simulations ", c.nsimmx);
        writeFree(iwarn, "    mean estimate of ead ", mean);
        writeFree(iwarn, "    standard deviation of ead", sd);
        writeFree(iwarn, "    signficance level ", c.alpha);
        writeFree(iwarn, "    normal deviate ", r.zalpha);
        writeFree(iwarn, "    tolerance ", w.eadtol);
        if (mean > 0.0) writeFree(iwarn, " error ", r.zalpha * sd / mean);
    }

    // 30. Stage histograms of the events at the last event record.
    for (int j = 1; j <= c.nevent; ++j) {
        writeEmpty(ilog);
        writeLine(ilog, "Histogram for Event" + fmtFixed(c.pevent(j), 7, 4));
        writeLine(ilog, blanks(4) + "j" + blanks(5) + "Stage" + blanks(2) + "No. Hits" + blanks(6) + "Prob");
        writeLine(ilog, blanks(10) + "stgcl" + blanks(4) + "mstgcl" + blanks(4) + "stevfr");
        writeLine(ilog, " " + repeat('-', 4) + " " + repeat('-', 9) + " " + repeat('-', 9) + " " + repeat('-', 9));
        for (int i = 1; i <= w.necl + 1; ++i)
            writeLine(ilog, fmtInt(i, 5) + fmtFixed(w.stgcl(i, j), 10, 3) + fmtInt(w.mstgcl(i, j), 10) +
                                fmtFixed(*stevfrAt(w, i, j, std::max(w.nevint, 1)), 10, 5));
    }

    // 31.
    {
        // Annual exceedance probabilities of the 5-year to the 500-year event, such as 1 / 0.01 =
        // 100 years.
        static const float kStdAep[8] = {0.2f, 0.1f, 0.05f, 0.025f, 0.02f, 0.01f, 0.005f, 0.002f};
        float stdFreq[8] = {};
        int ievent = 0, kstd = 8, nstd = 8, kevent = 6;
        HISTOGRAM(ilog, iwarn, iead, ierr, w.nsim, ievent, eadlo, eadhi, aeplo, aephi, kstd, nstd, kStdAep, stdFreq,
                  c.pevent.data(), kevent);
    }
    // 32, 33.
    closeChannel(iead);
    writeEmpty(ilog);
    writeFree(ilog, "Exiting SIM");
}

}  // namespace eadlib
