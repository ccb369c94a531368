// Results of a computation with uncertainty: the output arguments of EADCMPA
// and the results printout in the log.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Interpolation.h"
#include "LogPearson3.h"
#include "Distributions.h"
#include "ead/EadFormat.h"
#include "ead/Histograms.h"
#include "ead/MonteCarlo.h"

namespace eadlib {

namespace {

// A laid-out line whose repeating groups continue on further lines, each
// holding only groups, `perLine` groups a line.
void writeGroups(int ch, const std::string& prefix, const std::vector<std::string>& groups, int perLine) {
    // The prefix goes on the first line alone; continuation lines start directly with a group.
    // With no groups, the prefix is still written by itself.
    std::string line = prefix;
    int k = 0;
    for (const std::string& g : groups) {
        // The full line is flushed before the next group is added, not after the last one. With
        // perLine 5, five groups give one line and six give two, so an exact multiple leaves no
        // empty line at the end.
        if (k == perLine) {
            writeLine(ch, line);
            line.clear();
            k = 0;
        }
        line += g;
        ++k;
    }
    writeLine(ch, line);
}

void threeEmpty(int ch) {
    writeEmpty(ch);
    writeEmpty(ch);
    writeEmpty(ch);
}

// Maps 1-based indices onto the flat array: point varies fastest, then damage column, then stored
// record. The strides are the declared dimensions, not the counts in use, so point 1 of column 2
// in record 1 lies at offset kEadPoints. The same layout is assumed by FTABLE, which gets the raw
// pointer.
float& dfrsavAt(EadState& w, int i, int col, int m) {
    return w.dfrsav.v[static_cast<size_t>(i - 1) + static_cast<size_t>(col - 1) * kEadPoints +
                      static_cast<size_t>(m - 1) * kEadPoints * kEadColumns];
}

// Exceedance probability at class limit i of event j in store e, all 1-based, with the class limit
// varying fastest. Neighbouring limits of one event are contiguous, which lets callers pass the
// address of limit 1 as a plain curve array.
float& stevfrAt(EadState& w, int i, int j, int e) {
    return w.stevfr.v[static_cast<size_t>(i - 1) + static_cast<size_t>(j - 1) * kEadStageClassLimits +
                      static_cast<size_t>(e - 1) * kEadStageClassLimits * kEadEvents];
}

// Number of realisations behind statistics record `rec`: a multiple of the
// interval, except the last record, which is taken at the last realisation.
int recordCount(int rec, int istics, int nsim) {
    // With an interval of 100 and 250 realisations, records 1, 2 and 3 give 100, 200 and 250. The
    // product is formed as long before the cap is applied.
    const long k = static_cast<long>(rec) * istics;
    return static_cast<int>(std::min<long>(k, nsim));
}

}  // namespace

// Prints the stored curves side by side, one column per stored record and one row per probability.
// opt(1) equal to 0 selects the flow table, and then the stage table has no median column; opt(2)
// equal to 1 adds the transformed flows. nsimk is overwritten with the simulation count of each
// record, so it must have room for niter entries.
void FTABLE(int& ilog, int& nsfr, int& niter, int& ncatp1, int& ifrint, int& kfr, int& kcol, int& /*krec*/, int* iopt,
            int* nsimk, float* pcalc, float* qfr, float* sfr, float* qfrsav, float* tfrsav, float* sfrsav,
            float* dfrsav, int& /*kopt*/) {
    Vec1<int> opt(iopt), counts(nsimk);
    Vec1<float> p(pcalc), q(qfr), s(sfr);
    Mat1<float> qs(qfrsav, kfr), ts(tfrsav, kfr), ss(sfrsav, kfr);
    // kfr and kcol are strides here, so they must be the array's declared dimensions. Passing the
    // number of points or categories in use instead would read from the wrong curve.
    auto dfr = [&](int i, int cat, int k) {
        return dfrsav[static_cast<size_t>(i - 1) + static_cast<size_t>(cat - 1) * kfr +
                      static_cast<size_t>(k - 1) * kfr * kcol];
    };
    // 1.
    for (int k = 1; k <= niter; ++k) counts(k) = k * ifrint;
    // Heading line with the simulation count of each column. It uses the same two blanks, width 8
    // and five groups a line as the data rows, so headings and values wrap at the same record.
    auto countsLine = [&]() {
        std::vector<std::string> g;
        for (int k = 1; k <= niter; ++k) g.push_back(blanks(2) + fmtInt(counts(k), 8));
        writeGroups(ilog, blanks(10) + "simulation", g, 5);
    };
    // Formats one table row: value(i, k) picks the curve array, so the same code serves flows,
    // transformed flows, stages and damages, and only the number of decimals differs.
    auto stored = [&](int i, auto value, int decimals) {
        std::vector<std::string> g;
        for (int k = 1; k <= niter; ++k) g.push_back(blanks(2) + fmtFixed(value(i, k), 8, decimals));
        return g;
    };
    // 2.
    if (opt(1) == 0) {
        threeEmpty(ilog);
        writeLine(ilog, blanks(15) + "Derived flow frequency curve");
        writeLine(ilog, blanks(12) + "median" + blanks(1) + "simulated");
        writeLine(ilog, blanks(3) + "prob" + blanks(6) + "flow" + blanks(6) + "flow");
        countsLine();
        for (int i = 1; i <= nsfr; ++i)
            writeGroups(ilog, blanks(2) + fmtFixed(p(i), 6, 4) + blanks(3) + fmtFixed(q(i), 8, 1),
                        stored(i, [&](int a, int k) { return qs(a, k); }, 1), 5);
    }
    // 3.
    if (opt(2) == 1) {
        threeEmpty(ilog);
        writeLine(ilog, blanks(10) + "Derived transformed flow frequency curve");
        writeLine(ilog, blanks(3) + "prob" + blanks(13) + "flow");
        countsLine();
        for (int i = 1; i <= nsfr; ++i)
            writeGroups(ilog, blanks(2) + fmtFixed(p(i), 6, 4) + blanks(12),
                        stored(i, [&](int a, int k) { return ts(a, k); }, 1), 5);
    }
    // 4.
    threeEmpty(ilog);
    writeLine(ilog, blanks(20) + "Derived stage frequency curve");
    // The median stage s(i) is shown only when the run does not start from a flow curve; for
    // opt(1) equal to 0 the median column has already appeared in the flow table.
    if (opt(1) != 0) {
        writeLine(ilog, blanks(12) + "median" + blanks(1) + "simulated");
        writeLine(ilog, blanks(3) + "prob" + blanks(5) + "stage" + blanks(6) + "stage");
        countsLine();
        for (int i = 1; i <= nsfr; ++i)
            writeGroups(ilog, blanks(2) + fmtFixed(p(i), 6, 4) + blanks(3) + fmtFixed(s(i), 8, 2),
                        stored(i, [&](int a, int k) { return ss(a, k); }, 2), 5);
    } else {
        writeLine(ilog, blanks(3) + "prob" + blanks(13) + "stage");
        countsLine();
        for (int i = 1; i <= nsfr; ++i)
            writeGroups(ilog, blanks(2) + fmtFixed(p(i), 6, 4) + blanks(12),
                        stored(i, [&](int a, int k) { return ss(a, k); }, 2), 5);
    }
    // 5.
    threeEmpty(ilog);
    writeLine(ilog, blanks(15) + "Derived damage frequency curve");
    // The loop runs to ncatp1, so the last table holds the total over the categories and carries
    // the highest category number.
    for (int cat = 1; cat <= ncatp1; ++cat) {
        threeEmpty(ilog);
        writeLine(ilog, blanks(15) + "Damage catagory " + fmtInt(cat, 2));
        writeLine(ilog, blanks(3) + "prob" + blanks(11) + "damage");
        countsLine();
        for (int i = 1; i <= nsfr; ++i)
            writeGroups(ilog, blanks(2) + fmtFixed(p(i), 6, 4) + blanks(12),
                        stored(i, [&](int a, int k) { return dfr(a, cat, k); }, 1), 5);
    }
}

// Works through numbered sections in a fixed order, because later ones read what earlier ones
// store: section 3 may replace the frequency points, 6 and 7 rescale the categories, 9 and 10 fill
// the final curves, 12 locates the standard probabilities in them, and 17 rescales the statistics
// that section 20 uses. Many steps compute results at every trace level and only print
// conditionally. An early return leaves ierr nonzero and keeps whatever was already written to c
// and w.
void OUTPUT(EadCall& c) {
    EadState& w = c.ws;
    int ilog = c.ilog, iwarn = c.iwarn;
    int& ierr = c.ierr;
    const int idebug = c.idebug;
    Vec1<int> iopt = c.iopt;
    // A reference, so when section 3 changes the number of points, the caller sees the new count
    // and the later sections use it.
    int& nsfr = c.nsfr;
    const int ncat = c.ncat, ncatp1 = c.ncatp1, ncalc = c.ncalc, nevent = c.nevent;
    const int niter = w.niter, nstics = c.nstics, istics = c.istics, nevint = w.nevint;
    const int necl = w.necl, neadcl = w.neadcl;
    // Leading dimension of the stored curve arrays. It stays at kEadPoints even when nsfr is
    // smaller.
    int kfr = kEadPoints;

    // 1, 2.
    writeFree(ilog, "Entering OUTPUT");
    ierr = 0;
    if (idebug >= 2) {
        writeFree(ilog, repeat('*', 50));
        writeFree(ilog, "ead computation results after ", w.nsim, " simulations");
        writeFree(ilog, repeat('*', 50));
    }
    // niter, nstics and nevint serve below as 1-based indices of the last record of their kind, so
    // a zero would address a record before the first one.
    if (niter < 1 || nstics < 1 || nevint < 1) {
        // The simulation always stores at least one record of each kind.
        ierr = 1;
        writeFree(ilog, "*** error output ***");
        writeFree(ilog, "    no stored simulation records ", niter, nstics, nevint);
        return;
    }

    // 3. Moments of the stored curves (printed at trace level 2 and above).
    if (iopt(1) == 0) {
        if (idebug >= 2) writeFree(ilog, "Flow-Freq, estimate moments log Q");
        if (c.ifreq == 0) {
            if (idebug >= 2) writeFree(ilog, "Log Pearson III, interp Q");
            // The interpolation reads w.qfr and w.sfr, so its results go to temporary vectors and
            // are copied back afterwards.
            std::vector<float> q(kEadPoints), s(kEadPoints);
            INT2FP(ilog, ierr, nsfr, ncalc, kfr, kfr, w.pcalc.data(), w.qfr.data(), w.sfr.data(), c.pstd.data(),
                   q.data(), s.data());
            // From here on the median curves are tabulated at the standard probabilities. The
            // stored simulation curves are not resampled, yet sections 8 and 9 pair their point i
            // with the new w.pcalc(i), so they must already be on the same points.
            nsfr = std::min(ncalc, kEadPoints);
            for (int i = 1; i <= nsfr; ++i) {
                w.pcalc(i) = c.pstd(i);
                w.qfr(i) = q[static_cast<size_t>(i - 1)];
                w.sfr(i) = s[static_cast<size_t>(i - 1)];
            }
        }
        // The first point gives the largest probability and the last the smallest, so the curve
        // must be ordered by falling exceedance probability. The integration in section 11 depends
        // on the same order.
        const float pmax = w.pcalc(1), pmin = w.pcalc(nsfr);
        if (idebug >= 2) {
            writeFree(ilog, "Process niter values ", niter);
            writeFree(ilog, "pmax ", pmax, "     pmin ", pmin);
            std::vector<float> lq(kEadPoints);
            // Separate error and trace flags keep a failure in these printed statistics from
            // changing ierr.
            int merr = 0, mdebug = 0;
            // Section 4 prints with the same limit of six curves, so the two bounds must change
            // together or rows without computed moments would be printed.
            for (int k = 1; k <= std::min(niter, 6); ++k) {
                for (int i = 1; i <= nsfr; ++i) {
                    const float q = w.qfrsav(i, k);
                    // Moments are taken of log10 of the flow, so 1000 becomes 3. A zero or
                    // negative flow has no logarithm and enters as 0, which keeps infinities and
                    // NaN out of the sums.
                    lq[static_cast<size_t>(i - 1)] = q > 0.0f ? std::log10(q) : 0.0f;
                }
                MOMEN3(ilog, merr, mdebug, nsfr, kfr, pmax, pmin, w.outw1(k), w.outw2(k), w.outw3(k), w.pcalc.data(),
                       lq.data());
                if (iopt(2) == 1) {
                    // The transformed flow table shows mean and standard deviation only, so the
                    // skew goes into a local that is dropped. The stage moments below do the same.
                    float skew = 0;
                    MOMEN3(ilog, merr, mdebug, nsfr, kfr, pmax, pmin, w.outw4(k), w.outw5(k), skew, w.pcalc.data(),
                           w.tfrsav.col(k));
                }
                writeFree(ilog, "Before stage moments.");
                float skew = 0;
                // Unlike the flows, stages go in as stored, without a logarithm.
                MOMEN3(ilog, merr, mdebug, nsfr, kfr, pmax, pmin, w.outw6(k), w.outw7(k), skew, w.pcalc.data(),
                       w.sfrsav.col(k));
            }
        }
    }

    // 4.
    if (idebug >= 2 && iopt(1) == 0) {
        threeEmpty(ilog);
        writeLine(ilog, blanks(12) + "specified flow statistics");
        writeLine(ilog, blanks(13) + "mean" + blanks(4) + "std dev" + blanks(5) + "skew");
        writeLine(ilog, blanks(12) + fmtFixed(w.fmean, 6, 2) + blanks(4) + fmtFixed(w.fsdev, 6, 2) + blanks(4) +
                            fmtFixed(w.fskew, 6, 3));
        writeEmpty(ilog);
        writeEmpty(ilog);
        if (iopt(2) != 0) {
            writeLine(ilog, blanks(10) + "generated log flow statistics" + blanks(3) + "flow transform");
            writeLine(ilog, blanks(13) + "mean" + blanks(4) + "std dev" + blanks(5) + "skew" + blanks(6) + "mean" +
                                blanks(5) + "std dev" + blanks(2) + "simulations");
        } else {
            writeLine(ilog, blanks(10) + "generated log flow statistics");
            writeLine(ilog, blanks(13) + "mean" + blanks(4) + "std dev" + blanks(5) + "skew" + blanks(2) + "simulations");
        }
        for (int k = 1; k <= std::min(niter, 6); ++k) {
            std::string row = blanks(12) + fmtFixed(w.outw1(k), 6, 2) + blanks(4) + fmtFixed(w.outw2(k), 6, 2) +
                              blanks(4) + fmtFixed(w.outw3(k), 6, 3);
            if (iopt(2) != 0)
                row += blanks(4) + fmtFixed(w.outw4(k), 6, 2) + blanks(4) + fmtFixed(w.outw5(k), 6, 2);
            // Stored curve k was taken after k times ifrint realisations, the same count FTABLE
            // puts above its columns.
            writeLine(ilog, row + blanks(4) + fmtInt(static_cast<long>(k) * w.ifrint, 6));
        }
        threeEmpty(ilog);
        writeEmpty(ilog);
        writeEmpty(ilog);
        writeLine(ilog, blanks(17) + "generated stage statistics");
        writeLine(ilog, blanks(23) + "mean" + blanks(4) + "std dev" + blanks(2) + "simulations");
        for (int k = 1; k <= std::min(niter, 6); ++k)
            writeLine(ilog, blanks(21) + fmtFixed(w.outw6(k), 8, 2) + blanks(2) + fmtFixed(w.outw7(k), 8, 2) +
                                blanks(3) + fmtInt(static_cast<long>(k) * w.ifrint, 6));
    }

    // 5. The category vector must hold the total.
    if (c.kcat < ncatp1) {
        writeFree(ilog, "*** error output array dimension to small ***");
        writeFree(ilog, " ncatp1 ", ncatp1, " kcat ", c.kcat);
        ierr = 1;
        return;
    }

    // 6. Category EAD apportioned to the simulated total.
    const double eadtot64 = w.eadm1(nstics, ncatp1);
    // The total comes from the last statistics record, in the column after the categories. It is
    // kept in the shared state as float, while the statistics themselves are double.
    w.eadtot = static_cast<float>(eadtot64);
    const float eadtot = w.eadtot;
    // Reads c.eadcat when called, so the two calls below show the values before and after scaling.
    auto categoryLines = [&](const char* title) {
        threeEmpty(ilog);
        writeLine(ilog, blanks(10) + title);
        std::vector<std::string> g;
        for (int i = 1; i <= ncatp1; ++i) g.push_back(fmtFixed(c.eadcat(i), 10, 2));
        writeGroups(ilog, blanks(3) + "ead" + blanks(4), g, 8);
    };
    categoryLines("approx ead for each category and total");
    // Keeps each category's share while making the sum agree with the simulated total. Categories
    // of 30 and 70 with a simulated total of 120 become 36 and 84. If the approximate total is
    // practically zero there are no shares to form, and the division is skipped.
    if (c.eadcat(ncatp1) > 0.0001f) {
        // Saved before the loop; the total element itself is replaced only afterwards.
        const float sum = c.eadcat(ncatp1);
        for (int i = 1; i <= ncat; ++i) c.eadcat(i) = c.eadcat(i) / sum * eadtot;
    }
    // The total is assigned directly, not summed from the scaled categories. Section 7 then
    // divides each category by this total to get its share of the damage curve: 36 out of 120
    // gives 0.3 of the total damage at every point. Only the last stored record is rewritten that
    // way, and a total of 0.0001 or less sets the category curves to zero.
    c.eadcat(ncatp1) = eadtot;
    categoryLines("expected ead for each category and total");

    // 7. Category damage curves of the last stored curve.
    for (int i = 1; i <= nsfr; ++i)
        for (int icat = 1; icat <= ncat; ++icat)
            dfrsavAt(w, i, icat, niter) =
                eadtot <= 0.0001f ? 0.0f : dfrsavAt(w, i, ncatp1, niter) * c.eadcat(icat) / eadtot;

    // 8.
    if (idebug >= 2) {
        // Buffer for the counts FTABLE writes, one for each stored curve.
        std::vector<int> counts(static_cast<size_t>(std::max(niter, 1)));
        // FTABLE takes its arguments by non-const reference, so the constants are copied to
        // variables. kcol has to be kEadColumns, the stride dfrsavAt uses for the same array.
        int kcol = kEadColumns, krec = kSimCurveRecords, niterv = niter, ncatp1v = ncatp1;
        FTABLE(ilog, nsfr, niterv, ncatp1v, w.ifrint, kfr, kcol, krec, iopt.data(), counts.data(), w.pcalc.data(),
               w.qfr.data(), w.sfr.data(), w.qfrsav.data(), w.tfrsav.data(), w.sfrsav.data(), w.dfrsav.data(), c.kopt);
    }

    // 9. The final derived curves.
    if (nsfr > c.kfreqp) {
        // Tested before the output curves are written, so arrays that are too short stay
        // untouched. The category values from section 6 have already been updated at this point.
        ierr = 1;
        writeFree(ilog, "*** error output ***");
        writeFree(ilog, "    number of frequency curve points ", nsfr);
        writeFree(ilog, "    greater than array dimension kfreqp ", c.kfreqp);
        return;
    }
    // The curves handed back are those of the last stored record, not an average formed here.
    for (int i = 1; i <= nsfr; ++i) {
        c.pfrout(i) = w.pcalc(i);
        c.qfrout(i) = w.qfrsav(i, niter);
        c.tfrout(i) = w.tfrsav(i, niter);
        c.sfrout(i) = w.sfrsav(i, niter);
    }
    // Without a levee, the exceedance probability p of the target stage is interpolated in the
    // final stage curve, and rlevee becomes the chance of not exceeding it: p of 0.02 gives 0.98.
    // In the other cases w.rlevee keeps the value it had on entry, and section 14 uses that.
    if (iopt(1) == 1 && c.levee == 0) {
        float p = 0;
        // The target stage is passed as an array of one point. The separate error variable keeps
        // the outcome of this lookup out of ierr.
        int one = 1, kf = c.kfreqp, ierrIgnored = 0;
        INTFRQ(ilog, ierrIgnored, nsfr, one, kf, one, c.pfrout.data(), c.sfrout.data(), &p, &c.starg);
        w.rlevee = 1.0f - p;
    }
    // 10.
    if (static_cast<long>(ncatp1) * nsfr > c.kfrdp) {
        // The damage curves are packed one after another, so the limit applies to the product of
        // categories and points, not to each separately.
        ierr = 1;
        writeFree(ilog, "*** error output ***");
        writeFree(ilog, "   product of number of frequency curve points ");
        writeFree(ilog, "   and categories plus one ", ncatp1 * nsfr);
        writeFree(ilog, "   greater than array dimension kfrdp ", c.kfrdp);
        return;
    }
    // dfrout is packed with nsfr as column length, unlike dfrsav with its fixed stride. With 9
    // points, point 1 of category 2 lands in element 10. Sections 11 and 13 repeat this formula,
    // and the caller needs nsfr to decode the array.
    for (int cat = 1; cat <= ncatp1; ++cat)
        for (int i = 1; i <= nsfr; ++i) c.dfrout(i + (cat - 1) * nsfr) = dfrsavAt(w, i, cat, niter);

    // 11.
    writeEmpty(ilog);
    writeEmpty(ilog);
    writeLine(ilog, "EAD calculated from average damage-probability.");
    for (int m = 1; m <= ncatp1; ++m) {
        auto d = [&](int i) { return c.dfrout(i + (m - 1) * nsfr); };
        // Trapezoidal integration of damage over probability, for the log only; it does not
        // replace the simulated EAD. Probabilities 0.5 and 0.1 with damages 0 and 100 give 0.4 *
        // 50 = 20 from the interval.
        float sum = 0.0f;
        for (int i = 1; i <= nsfr - 1; ++i) sum += (c.pfrout(i) - c.pfrout(i + 1)) * (d(i) + d(i + 1)) / 2.0f;
        // Damage beyond the rarest point is held at its last value down to probability zero. In
        // the example above this adds 100 * 0.1 = 10, for a total of 30.
        if (nsfr >= 1) sum += d(nsfr) * c.pfrout(nsfr);
        writeFree(ilog, "output after 630 cat ", m, "  eadtmp ", sum);
    }

    // 12. Position of each standard probability in the derived curves.
    if (idebug >= 3) {
        threeEmpty(ilog);
        writeLine(ilog, blanks(10) + "array locations for table probabilities ");
        writeLine(ilog, blanks(11) + "default" + blanks(3) + "location" + blanks(4) + "array");
    }
    {
        // The position is kept from one standard probability to the next, so both lists are walked
        // once. This requires pstd to follow the order of the curve points without repeats,
        // because a matched point is not looked at again.
        int t = 0;
        for (int j = 1; j <= ncalc; ++j) {
            bool found = false;
            while (t < nsfr) {
                ++t;
                // The tolerance is relative, 0.1 percent of the standard probability: for 0.01 the
                // two values may differ by less than 0.00001. Exact comparison of floats would be
                // too strict.
                if (std::fabs(c.pstd(j) - c.pfrout(t)) / c.pstd(j) < 0.001f) {
                    found = true;
                    break;
                }
            }
            // A standard probability without a matching curve point ends the routine, since
            // section 13 uses every ntable entry as an index.
            if (!found) {
                ierr = 1;
                writeFree(ilog, "*** error output ***");
                writeFree(ilog, "    standard output probability ", c.pstd(j));
                writeFree(ilog, "    not found");
                return;
            }
            c.ntable(j) = t;
            if (idebug >= 3)
                writeLine(ilog, blanks(12) + fmtFixed(c.pstd(j), 6, 4) + blanks(5) + fmtInt(t, 3) + blanks(6) +
                                    fmtFixed(c.pfrout(t), 6, 4));
        }
    }

    // 13.
    if (idebug >= 1) {
        threeEmpty(ilog);
        writeLine(ilog, blanks(32) + "derived frequency curves");
        writeLine(ilog, blanks(30) + "transform" + blanks(12) + "total");
        writeLine(ilog, blanks(13) + "prob" + blanks(6) + "flow" + blanks(6) + "flow" + blanks(5) + "stage" + blanks(5) +
                            "damage");
        for (int j = 1; j <= ncalc; ++j) {
            // The printed table is limited to the standard probabilities; ntable leads from each
            // to its point in the full curve. The damage shown is the total, taken from the last
            // packed block of dfrout.
            const int t = c.ntable(j);
            writeLine(ilog, blanks(12) + fmtFixed(c.pfrout(t), 6, 4) + blanks(3) + fmtFixed(c.qfrout(t), 8, 1) +
                                blanks(2) + fmtFixed(c.tfrout(t), 8, 1) + blanks(2) + fmtFixed(c.sfrout(t), 8, 2) +
                                blanks(2) + fmtFixed(c.dfrout(t + (ncatp1 - 1) * nsfr), 8, 1));
        }
        if (iopt(5) == 1) {
            threeEmpty(ilog);
            writeFree(ilog, "Levee reliability ", w.rlevee);
        }
    }

    // 14.
    c.pargmn = 1.0f - w.rlevee;
    // pargmn is the complement of w.rlevee. Where section 9 set rlevee to 1 - p, this gives back
    // p, the exceedance probability of the target stage.
    if (idebug >= 1) {
        threeEmpty(ilog);
        writeFree(ilog, "Target stage ", c.starg);
        writeFree(ilog, "Expected probability ", c.pargmn);
    }

    // 15. Long-term risk.
    for (int i = 1; i <= c.nrisk; ++i)
        c.risk(i) = c.pargmn > 0.9999f ? 1.0f : 1.0f - std::pow(1.0f - c.pargmn, c.targyr(i));
    // The risks are already computed at every trace level as the chance of at least one exceedance
    // in the given years. A probability of 0.01 over 30 years gives 1 - 0.99^30, about 0.26.
    // Probabilities above 0.9999 are taken as certain.
    if (idebug >= 1) {
        threeEmpty(ilog);
        writeLine(ilog, blanks(20) + "Flood risk at targets stage/levee failure");
        writeLine(ilog, blanks(32) + "years" + blanks(7) + "risk");
        for (int i = 1; i <= c.nrisk; ++i)
            writeLine(ilog, blanks(33) + fmtFixed(c.targyr(i), 4, 0) + blanks(5) + fmtFixed(c.risk(i), 6, 2));
    }

    // 16. EAD statistics and the error bound.
    if (idebug >= 1) {
        threeEmpty(ilog);
        writeLine(ilog, blanks(22) + "Total");
        writeLine(ilog, blanks(12) + "generated EAD statistics");
        writeLine(ilog, blanks(13) + "mean" + blanks(4) + "std dev" + blanks(11) + "skew" + blanks(2) + "simulations");
        for (int r = 1; r <= nstics; ++r)
            writeLine(ilog, blanks(11) + fmtFixed(w.eadm1(r, ncatp1), 8, 2) + blanks(2) +
                                fmtFixed(w.eadm2(r, ncatp1), 8, 2) + fmtGeneral(w.eadm3(r, ncatp1), 15, 5) + blanks(4) +
                                fmtInt(recordCount(r, istics, w.nsim), 6));
        const double m = w.eadm1(nstics, ncatp1), sdm = w.eadm2(nstics, ncatp1);
        int serr = 0;
        // The significance is split between the two tails, so alpha of 0.1 looks up the normal
        // deviate for 0.05.
        const float half = c.alpha / 2.0f;
        c.eadbnd = static_cast<float>(SNDISI(ilog, half, serr) * sdm);
        // Relative error bound: 5 on a mean of 50 gives 0.1. A mean of zero or less reports 0
        // instead of dividing.
        const double error = m > 0.0 ? c.eadbnd / m : 0.0;
        writeFree(ilog, "*** error bound ***");
        writeFree(ilog, "    mean ead     =", m);
        writeFree(ilog, "    std dev mean =", sdm);
        writeFree(ilog, "    error bound  =", c.eadbnd);
        writeFree(ilog, "    error        =", error);
        writeFree(ilog, "    significance =", c.alpha);
        writeFree(ilog, "    reguested err=", w.eadtol);
    }

    // 17. Standard deviation of the mean at each record, divided by the
    // number of realisations behind that record.
    for (int r = 1; r <= nstics; ++r)
        w.eadm2(r, ncatp1) /= std::sqrt(static_cast<double>(recordCount(r, istics, w.nsim)));
    {
        // The division above changed w.eadm2 in place: 40 over 400 realisations became 2. It must
        // happen once per set of records and after section 16, which prints the undivided values.
        const int nw = std::min(nstics, std::max(c.kead, 0));
        // Copies as many records as the caller's arrays hold; a negative kead counts as zero.
        for (int r = 1; r <= nw; ++r) {
            c.eadavg(r) = static_cast<float>(w.eadm1(r, ncatp1));
            c.eadsdv(r) = static_cast<float>(w.eadm2(r, ncatp1));
            c.eadskw(r) = static_cast<float>(w.eadm3(r, ncatp1));
        }
        // Reported after the copy, so the caller still receives the first kead records along with
        // the error.
        if (nstics > c.kead) {
            writeFree(ilog, "*** error output ***");
            writeFree(ilog, "   number of ordinates exceed kead", c.kead);
            ierr = 1;
            return;
        }
    }

    // 18.
    if (idebug >= 1) {
        threeEmpty(ilog);
        writeLine(ilog, blanks(27) + "Derived EAD frequency curve");
        writeLine(ilog, blanks(13) + "EAD" + blanks(11) + "prob");
        std::vector<std::string> g;
        for (int k = 1; k <= niter; ++k) g.push_back(fmtInt(static_cast<long>(k) * w.ifrint, 8) + blanks(2));
        writeGroups(ilog, blanks(22) + "simulation" + blanks(3), g, 5);
        // Rows are EAD class limits, columns are stored curves. This table is printed before
        // section 19 adjusts the last column, so it shows the probabilities as simulated.
        for (int i = 1; i <= neadcl; ++i) {
            std::vector<std::string> p;
            for (int k = 1; k <= niter; ++k) p.push_back(blanks(2) + fmtFixed(w.eadfr(i, k), 6, 4) + blanks(2));
            writeGroups(ilog, blanks(11) + fmtFixed(w.eadcl(i), 8, 1) + blanks(11), p, 5);
        }
    }

    // 19. EAD at the standard probabilities from the last stored EAD curve,
    // its probabilities kept inside (0.0001, 0.9999).
    {
        // The upper limit moves down a little each time it is used, so two leading values of 1.0
        // become 0.9999 and 0.99989 instead of staying tied. The change is made in w.eadfr itself.
        float hi = 0.9999f, lo = 0.0001f;
        for (int i = 1; i <= neadcl; ++i) {
            float& f = w.eadfr(i, niter);
            if (f > hi) {
                f = hi;
                hi -= 0.00001f;
            } else if (f < lo) {
                f = lo;
                lo += 0.00001f;
            }
        }
        // -999 marks quantiles that are not interpolated, because the EAD curve does not reach
        // that far down in probability.
        for (int j = 1; j <= ncalc; ++j) c.eadqnt(j) = -999.0f;
        const float plast = w.eadfr(neadcl, niter);
        // Counts the leading standard probabilities not smaller than the last one on the curve.
        // With 0.5, 0.1 and 0.01 requested and a curve ending at 0.02, two are usable and the
        // third keeps its marker. This relies on pstd falling.
        int usable = 0;
        while (usable < ncalc && !(c.pstd(usable + 1) < plast)) ++usable;
        if (usable > 0) {
            int kec = kEadClassLimits, kc = c.kcalc;
            INTQNT(ilog, iwarn, ierr, neadcl, usable, kec, kc, &w.eadfr(1, niter), w.eadcl.data(), c.pstd.data(),
                   c.eadqnt.data());
            if (ierr != 0) {
                writeFree(ilog, "*** error output calling intpqt ***");
                writeFree(ilog, "    interpolating EAD ");
                return;
            }
        }
        // 20.
        if (idebug >= 1) {
            threeEmpty(ilog);
            writeLine(ilog, blanks(16) + "Derived distribution of EAD, OLD METHOD");
            writeLine(ilog, blanks(32) + "normal");
            writeLine(ilog, blanks(13) + "EAD" + blanks(7) + "prob" + blanks(6) + "prob");
            const float sdv = static_cast<float>(w.eadm2(nstics, ncatp1));
            for (int j = 1; j <= ncalc; ++j) {
                // -1 stands for no comparison value: the quantile is missing or the spread is
                // zero. Otherwise the EAD is standardised with the simulated total as mean and the
                // deviation already divided in section 17.
                float pn = -1.0f;
                if (j <= usable && sdv > 0.0f) pn = SNDIST((c.eadqnt(j) - eadtot) / sdv);
                writeLine(ilog, blanks(11) + fmtFixed(c.eadqnt(j), 8, 1) + blanks(3) + fmtFixed(c.pstd(j), 6, 4) +
                                    blanks(4) + fmtFixed(pn, 7, 4));
            }
        }
    }

    // 21. Quantiles of the simulated EAD histogram.
    {
        // eadqnt is passed on for the histogram quantiles, so the table of section 20 has to be
        // printed before this call. Section 22 interpolates in the array as it stands afterwards.
        int nc = ncalc, kc = c.kcalc;
        HISTOGRAMCUMEAD(ilog, iwarn, ierr, nc, kc, c.pstd.data(), c.eadqnt.data());
    }

    // 22. Five-row EAD table.
    c.netbl = 5;
    // netbl is set before this test, so the caller can read the required size even when the table
    // does not fit.
    if (c.ketbl < 5) {
        ierr = 1;
        writeFree(ilog, "*** error output ***");
        writeFree(ilog, " number of output values for ead table netbl", 5);
        writeFree(ilog, " larger than array dimension ketbl ", c.ketbl);
        return;
    }
    {
        static const float kTable[5] = {0.95f, 0.75f, 0.5f, 0.25f, 0.05f};
        for (int i = 1; i <= 5; ++i) {
            c.petbl(i) = kTable[i - 1];
            // -1 remains in rows whose probability lies outside the range of the standard
            // probabilities.
            c.eadtbl(i) = -1.0f;
        }
        // k becomes the first table row below the largest standard probability and l the last row
        // not below the smallest. If pstd runs from 0.9 to 0.1, rows 2 to 4 (0.75, 0.5, 0.25) are
        // interpolated and rows 1 and 5 keep -1.
        int k = 0, l = 0;
        for (int i = 1; i <= 5; ++i)
            if (c.petbl(i) < c.pstd(1)) {
                k = i;
                break;
            }
        for (int i = 1; i <= 5; ++i)
            if (!(c.petbl(i) < c.pstd(ncalc))) l = i;
        // If no row falls inside the range, the table stays at -1 and is not printed; this is not
        // an error.
        if (k > 0 && l >= k) {
            int m = l - k + 1, kc = c.kcalc, kt = c.ketbl;
            INTQNT(ilog, iwarn, ierr, ncalc, m, kc, kt, c.pstd.data(), c.eadqnt.data(), &c.petbl(k), &c.eadtbl(k));
            if (ierr != 0) {
                writeFree(ilog, "*** error output calling intpqt ***");
                writeFree(ilog, "    when computing ead probability for tables");
                ierr = 1;
                return;
            }
            if (idebug >= 1) {
                threeEmpty(ilog);
                writeLine(ilog, blanks(3) + "Tabular ead distribution");
                for (int i = 1; i <= 5; ++i)
                    writeLine(ilog, blanks(11) + fmtFixed(c.eadtbl(i), 8, 1) + blanks(3) + fmtFixed(c.petbl(i), 6, 4));
            }
        }
    }

    // 23. Event frequency tables, four events a group.
    const int e = nevint;
    for (int g0 = 1; g0 <= nevent; g0 += 4) {
        // The last group may be shorter: six events give groups 1 to 4 and 5 to 6.
        const int g1 = std::min(g0 + 3, nevent);
        threeEmpty(ilog);
        writeLine(ilog, blanks(31) + "Event frequencies");
        writeLine(ilog, blanks(40) + "event probabilities");
        std::string probs = blanks(20);
        for (int j = g0; j <= g1; ++j) probs += blanks(1) + fmtFixed(c.pevent(j), 7, 4) + blanks(12);
        writeLine(ilog, probs);
        writeLine(ilog, blanks(12) + "stage (stgcl)" + blanks(3) + "event exceedance " + "probabilities (stevfr)");
        // One row beyond necl is printed, so stages and probabilities must both have an entry at
        // necl + 1.
        for (int i = 1; i <= necl + 1; ++i) {
            std::string row = blanks(10);
            for (int j = g0; j <= g1; ++j)
                row += blanks(1) + fmtFixed(w.stgcl(i, j), 8, 2) + blanks(1) + fmtFixed(stevfrAt(w, i, j, e), 8, 5) +
                       blanks(2);
            writeLine(ilog, row);
        }
    }

    // 24. Median stage of each event at every store.
    for (int st = 1; st <= nevint; ++st)
        for (int j = 1; j <= nevent; ++j) {
            // -999 stays when the median cannot be bracketed: the first class limit is already
            // exceeded with less than 0.5 probability, or the curve never drops below 0.5.
            float med = -999.0f;
            if (stevfrAt(w, 1, j, st) >= 0.5f) {
                // Finds the first limit where the probability drops under 0.5 and interpolates
                // from the limit before it. With 0.6 at stage 10 and 0.4 at stage 12 the median is
                // 11.
                for (int i = 2; i <= necl + 1; ++i) {
                    const float f = stevfrAt(w, i, j, st);
                    if (f < 0.5f) {
                        const float f0 = stevfrAt(w, i - 1, j, st);
                        // If the drop occurs at limit necl + 1, both stages are that of limit
                        // necl, and the median becomes that stage without extrapolation.
                        const float s0 = w.stgcl(i - 1, j), s1 = w.stgcl(std::min(i, necl), j);
                        med = f0 == f ? s0 : s0 + (0.5f - f0) / (f - f0) * (s1 - s0);
                        break;
                    }
                }
            }
            // Flat position with kEadEvents slots per store, whatever the number of events in use.
            // Medians beyond the end of the work array are not kept there, but the last store
            // still reaches evmed below.
            const int slot = (st - 1) * kEadEvents + j;
            if (slot <= w.outw11.size()) w.outw11(slot) = med;
            if (st == nevint) {
                // The last store supplies the final mean and median stages; section 25 depends on
                // evmean being set here.
                w.evmean(j) = w.evstgm(j, st);
                w.evmed(j) = med;
            }
        }

    // 25.
    if (ierr != 0) {
        writeFree(ilog, "*** output error calling sndisi ");
        writeFree(ilog, "    calculating mean event probability ");
        writeFree(ilog, "    event ", 1);
        return;
    }
    for (int j = 1; j <= nevent; ++j) {
        // Looks up the exceedance probability of the mean stage in the event's last stored curve.
        // A mean below the first class limit leaves -999.
        const float mean = w.evmean(j);
        float f = -999.0f;
        if (w.stgcl(1, j) <= mean) {
            // i is the first limit not below the mean. Zero means the mean lies above limit necl,
            // whose probability is then used; 1 means the mean equals the first limit, which has
            // no left neighbour to interpolate from.
            int i = 0;
            for (int k = 1; k <= necl; ++k)
                if (!(w.stgcl(k, j) < mean)) {
                    i = k;
                    break;
                }
            if (i == 0) {
                f = stevfrAt(w, necl, j, e);
            } else if (i == 1) {
                f = stevfrAt(w, 1, j, e);
            } else {
                const float s0 = w.stgcl(i - 1, j), s1 = w.stgcl(i, j);
                const float f0 = stevfrAt(w, i - 1, j, e), f1 = stevfrAt(w, i, j, e);
                // Coinciding limits would divide by zero, so the left probability is used.
                // Otherwise stages 10 and 12 with probabilities 0.6 and 0.4 give 0.55 for a mean
                // of 10.5.
                f = s1 - s0 <= 1e-9f ? f0 : f0 + (mean - s0) / (s1 - s0) * (f1 - f0);
            }
        }
        w.evfrq(j) = f;
    }

    // 26.
    if (idebug >= 1) {
        threeEmpty(ilog);
        writeLine(ilog, "Event analysis");
        // Takes two pointers because the arrays have different fixed sizes and therefore different
        // types; a caller sets exactly one. Unlike writeGroups, it repeats the label on each
        // continuation line.
        auto labelled = [&](const char* label, const Arr1<float, 11>* a, const Arr1<float, 18>* b) {
            std::vector<std::string> g;
            for (int j = 1; j <= nevent; ++j) g.push_back(fmtFixed(a ? (*a)(j) : (*b)(j), 10, 2));
            // The test for s equal to 0 lets the label be printed even when there are no events.
            for (size_t s = 0; s < g.size() || s == 0; s += 6) {
                std::string line = blanks(10) + label;
                for (size_t t = s; t < std::min(g.size(), s + 6); ++t) line += g[t];
                writeLine(ilog, line);
                if (g.empty()) break;
            }
        };
        labelled("mean stage      ", &w.evmean, nullptr);
        labelled("exceedance freq ", nullptr, &w.evfrq);
        labelled("median stage    ", &w.evmed, nullptr);
    }

    // 27. Event stages at the standard probabilities.
    c.nevstp = nevent * ncalc;
    // sevent holds ncalc entries per event, one event after another: with 9 probabilities, the
    // third of event 2 is element 12. Entries that are not interpolated keep -999, and the fill
    // stops at the array's capacity.
    for (int i = 1; i <= c.nevstp && i <= c.kevstp; ++i) c.sevent(i) = -999.0f;
    for (int j = 1; j <= nevent; ++j) {
        // The probabilities at the first and last class limits bound what the event's curve can
        // answer. With 0.9 and 0.05, and 0.99, 0.5, 0.1 and 0.01 requested, entries 2 and 3 are
        // interpolated.
        const float ftop = stevfrAt(w, 1, j, e), fbot = stevfrAt(w, necl, j, e);
        int first = 1;
        for (int i = 1; i <= ncalc; ++i)
            if (c.pstd(i) < ftop) {
                first = i;
                break;
            }
        int last = 0;
        for (int i = 1; i <= ncalc; ++i)
            if (!(c.pstd(i) < fbot)) last = i;
        // No standard probability lies in the event's range, so its entries keep -999 and the next
        // event is tried.
        if (last < first) continue;
        // Ends the loop instead of skipping the event, since the blocks of later events would lie
        // still further beyond the capacity.
        if (static_cast<long>(j) * ncalc > c.kevstp) break;
        int m = last - first + 1, kc = kEadStageClassLimits, kcalc = c.kcalc, n = necl;
        INT1FP(ilog, ierr, n, m, kc, kcalc, &stevfrAt(w, 1, j, e), &w.stgcl(1, j), &c.pstd(first),
               &c.sevent((j - 1) * ncalc + first));
        if (ierr != 0) {
            writeFree(ilog, "*** error output calling intpqt ***");
            writeFree(ilog, "    interpolationg event conditional prob ");
            // A failed interpolation is logged but does not fail the routine; the flag is cleared
            // so that the next event starts clean.
            ierr = 0;
        }
    }

    // 28.
    {
        threeEmpty(ilog);
        writeLine(ilog, blanks(14) + "Stages for interpolated event frequencies");
        writeLine(ilog, blanks(40) + "event probabilities");
        std::string probs = blanks(20);
        for (int j = 1; j <= nevent; ++j) probs += blanks(1) + fmtFixed(c.pevent(j), 7, 4) + blanks(2);
        writeLine(ilog, probs);
        writeLine(ilog, blanks(13) + "prob (pcalc)" + blanks(22) + "event stages (sevent)");
        // One row per standard probability, collecting the same entry from each event's block.
        for (int i = 1; i <= ncalc; ++i) {
            std::vector<std::string> g;
            for (int j = 1; j <= nevent; ++j)
                g.push_back(blanks(1) + fmtFixed(c.sevent((j - 1) * ncalc + i), 8, 2) + blanks(1));
            writeGroups(ilog, blanks(11) + fmtFixed(c.pstd(i), 7, 4) + blanks(2), g, 6);
        }
    }

    // 29. Conditional non-exceedance probability of the target stage.
    for (int j = 1; j <= nevent && j <= c.krisk; ++j) {
        // With a levee, the event's stage curve is combined with the failure curve in geofel and
        // geofp. Without one, the target stage is compared with the event's stage range: below it,
        // inside it or above it.
        if (c.levee != 0) {
            // Local copies are used because wave runup may be added to the stages, and w.stgcl
            // must keep its original values.
            float x[kEadStageClassLimits], y[kEadStageClassLimits];
            for (int i = 1; i <= necl; ++i) {
                float s = w.stgcl(i, j);
                if (c.iwave != 0) {
                    // The search position is reset for each stage, so no lookup depends on the one
                    // before.
                    int ipos = 1, noExtrapolation = 0;
                    float run = 0.0f;
                    INTPLD(ipos, c.nrunup, c.krunup, s, run, c.sworun.data(), c.wrun.data(), noExtrapolation);
                    s += run;
                }
                x[i - 1] = s;
                y[i - 1] = stevfrAt(w, i, j, e);
            }
            int n = necl, kx = kEadStageClassLimits, idebugv = idebug;
            LVRELY(ilog, idebugv, n, c.nfail, kx, c.kfail, c.pevent(j), c.evcnp(j), c.geofel.data(), c.geofp.data(), x,
                   y);
        } else if (w.stgcl(1, j) > c.starg) {
            // Even the lowest class limit lies above the target, so the chance of staying below it
            // is taken as zero.
            c.evcnp(j) = 0.0f;
            writeFree(ilog, "** warning output ***");
            writeFree(ilog, "  event probability for target stage");
            writeFree(ilog, "  target stage ", c.starg);
            writeFree(ilog, "  target event exceed prob set to zero");
        } else if (w.stgcl(necl, j) >= c.starg) {
            float p = 0.0f;
            int one = 1, kc = kEadStageClassLimits, ierrCleared = 0;
            INTFRQ(ilog, ierrCleared, necl, one, kc, one, &stevfrAt(w, 1, j, e), &w.stgcl(1, j), &p, &c.starg);
            // INTFRQ yields the exceedance probability and the result is its complement: 0.3
            // becomes 0.7. The clamp keeps it a valid probability if interpolation goes slightly
            // outside 0 to 1.
            c.evcnp(j) = std::clamp(1.0f - p, 0.0f, 1.0f);
        } else {
            // The target lies above the highest class limit, so the probability there is used
            // without extrapolation: 0.02 left at the top gives 0.98.
            c.evcnp(j) = 1.0f - stevfrAt(w, necl, j, e);
            writeFree(ilog, "** warning output ***");
            writeFree(ilog, "  event probability for target stage");
            writeFree(ilog, "  target stage ", c.starg);
            writeFree(ilog, "  greater than maximum in event frequency ");
            writeFree(ilog, "  curve of ", w.stgcl(necl, j));
            writeFree(ilog, "  target event exceed prob set to ", c.evcnp(j));
        }
    }

    // 30.
    threeEmpty(ilog);
    writeLine(ilog, blanks(19) + "Event conditional probabilities");
    writeLine(ilog, blanks(18) + "for target stage " + fmtFixed(c.starg, 8, 2));
    writeLine(ilog, blanks(22) + "event" + blanks(5) + "target");
    writeLine(ilog, blanks(23) + "prob" + blanks(6) + "freq");
    for (int j = 1; j <= nevent && j <= c.krisk; ++j)
        writeLine(ilog, blanks(20) + blanks(1) + fmtFixed(c.pevent(j), 7, 3) + blanks(2) + blanks(1) +
                            fmtFixed(c.evcnp(j), 7, 3) + blanks(2));

    // 31.
    threeEmpty(ilog);
    writeFree(ilog, repeat('*', 21));
    // pargmd is only read here and must be set before the call; pargmn is the value from section
    // 14.
    writeFree(ilog, "target stage median exceedance ", c.pargmd);
    writeFree(ilog, "target stage expected exceedance ", c.pargmn);
    writeFree(ilog, repeat('*', 21));
    writeFree(ilog, "Leaving OUTPUT");
}

}  // namespace eadlib
