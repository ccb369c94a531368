// Input checks and curve set-up of the expected-annual-damage computation.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CurveChecks.h"
#include "ErrorLimits.h"
#include "FrequencyExtension.h"
#include "LogPearson3.h"
#include "OrderStatisticsLimits.h"
#include "SimpleLimits.h"
#include "Distributions.h"
#include "UserDefinedLimits.h"
#include "ead/EadFormat.h"
#include "ead/GeotechFailureTable.h"
#include "ead/EadInternal.h"

namespace eadlib {

namespace {

// The fixed chi-square bounds (0.5 % and 99.5 % points), df = 2 .. 30.
const float kChiLow[29] = {0.01f, 0.072f, 0.207f, 0.412f, 0.676f, 0.989f, 1.34f, 1.73f, 2.16f, 2.60f,
                           3.07f, 3.57f,  4.07f,  4.60f,  5.14f,  5.70f,  6.26f, 6.84f, 7.43f, 8.03f,
                           8.64f, 9.26f,  9.89f,  10.5f,  11.2f,  11.8f,  12.5f, 13.1f, 13.8f};
const float kChiHigh[29] = {10.6f, 12.8f, 14.9f, 16.7f, 18.5f, 20.3f, 22.0f, 23.6f, 25.2f, 26.8f,
                            28.3f, 29.8f, 31.3f, 32.8f, 34.3f, 35.7f, 37.2f, 38.6f, 40.0f, 41.4f,
                            42.8f, 44.2f, 45.6f, 46.9f, 48.3f, 49.6f, 51.0f, 52.3f, 53.7f};

// Gives the range of chi-square values that the table in SETUP spans. df must be at least 2, since
// df - 2 is the index into the fixed tables; SETUP rejects smaller values before calling.
void chiSquareBounds(int df, float& lo, float& hi) {
    if (df <= 30) {
        lo = kChiLow[df - 2];
        hi = kChiHigh[df - 2];
    } else if (df <= 100) {
        // From 31 to 100 degrees of freedom one pair serves a whole band of ten, so the bounds
        // jump between bands instead of following df.
        static const float bandLo[7] = {13.8f, 20.7f, 28.0f, 35.5f, 43.3f, 51.2f, 59.2f};
        static const float bandHi[7] = {66.8f, 79.5f, 92.0f, 104.2f, 116.3f, 128.3f, 140.2f};
        // Integer division picks the band: 31 to 40 give 0 and 91 to 100 give 6. For df = 45, 14 /
        // 10 is 1, so the bounds are 20.7 and 79.5.
        const int band = (df - 31) / 10;
        lo = bandLo[band];
        hi = bandHi[band];
    } else {
        // A chi-square variable has mean df and variance 2 df, so this is a symmetric range of 3.1
        // standard deviations. For df = 200, w is 3.1 * 20 = 62 and the range runs from 138 to
        // 262.
        const float w = 3.1f * std::sqrt(2.0f * static_cast<float>(df));
        lo = static_cast<float>(df) - w;
        hi = static_cast<float>(df) + w;
    }
}

// Lines of a curve listing on the order-statistics channel.
void curveListing(int iord, const char* title, const char* countLabel, int n, const char* pLabel,
                  const char* xLabel, const float* p, const float* x) {
    writeEmpty(iord);
    writeLine(iord, title);
    writeLine(iord, std::string(" ") + countLabel + fmtInt(n, 10));
    writeEmpty(iord);
    writeLine(iord, blanks(12) + pLabel + blanks(7) + xLabel);
    for (int i = 1; i <= n; ++i) writeLine(iord, fmtInt(i, 5) + fmtFixed(p[i - 1], 12, 5) + fmtFixed(x[i - 1], 12, 3));
}

// Writes each text as its own record to the log, and with both set also to the warning channel. It
// does not touch ierr, so the caller has to set it where no called routine has done so, and then
// return.
void setupError(int ilog, int iwarn, bool both, std::initializer_list<std::string> lines) {
    for (const auto& l : lines) writeFree(ilog, l);
    if (both)
        for (const auto& l : lines) writeFree(iwarn, l);
}

// The triangular tables of a graphical curve with user-defined error.
void triangularTable(int ilog, bool discharge, int n, const float* pcalc, const float* v, const float* vl,
                     const float* lo, const float* hi, const float* both, const float* ratio, bool converted) {
    // The heading names the ErrBoth and ErrRatio columns in both listings, but rows fill them when
    // converted is set. Before that both and ratio may be null, and vl may be null for a stage
    // curve.
    std::string head, rule;
    if (discharge) {
        head = blanks(4) + "i" + blanks(8) + "Prob" + blanks(9) + "qfr" + blanks(8) + "qfrl" + blanks(7) + "ErrLo" +
               blanks(7) + "ErrHi" + blanks(5) + "ErrBoth" + blanks(4) + "ErrRatio";
        rule = " " + repeat('-', 4);
        // One rule of two blanks and ten dashes per column matches the width of 12 used for the
        // numbers in the rows; the discharge table has one column more for the log flow.
        for (int k = 0; k < 7; ++k) rule += "  " + repeat('-', 10);
    } else {
        head = blanks(4) + "i" + blanks(8) + "Prob" + blanks(9) + "sfr" + blanks(7) + "ErrLo" + blanks(7) + "ErrHi" +
               blanks(5) + "ErrBoth" + blanks(4) + "ErrRatio";
        rule = " " + repeat('-', 4);
        for (int k = 0; k < 6; ++k) rule += "  " + repeat('-', 10);
    }
    writeLine(ilog, head);
    writeLine(ilog, rule);
    // Errors of a discharge curve are in log10 units, where small differences matter, so they get
    // six decimals against three for stages.
    const int dec = discharge ? 6 : 3;
    for (int i = 0; i < n; ++i) {
        std::string row = fmtInt(i + 1, 5) + fmtFixed(pcalc[i], 12, 5);
        if (discharge)
            row += fmtFixed(v[i], 12, 3) + fmtFixed(vl[i], 12, 6);
        else
            row += fmtFixed(v[i], 12, 3);
        row += fmtFixed(lo[i], 12, dec) + fmtFixed(hi[i], 12, dec);
        if (converted) row += fmtFixed(both[i], 12, dec) + fmtFixed(ratio[i], 12, dec);
        writeLine(ilog, row);
    }
}

}  // namespace

// Prepares everything the computation reads, working through c and its workspace in a fixed order.
// Later steps use earlier results: the failure elevations go into NEWDAM, and its damage arrays go
// on to SETANG and SETLOG. The first failure leaves ierr above zero and ends the set-up, with the
// later steps not done.
void SETUP(EadCall& c) {
    EadState& w = c.ws;
    // A reference into c, so a routine that sets ierr reports directly to the caller of SETUP as
    // well.
    int& ierr = c.ierr;
    int ilog = c.ilog, iwarn = c.iwarn;
    Vec1<int> iopt = c.iopt;
    const bool discharge = iopt(1) == 0;

    // 1. Entry.
    ierr = 0;
    if (c.ordDebug > 0) writeFree(c.iord, "Entering SETUP");
    writeFree(ilog, "Entering SETUP");
    w.pdmtrg = c.ptarg;
    writeFree(ilog, "SETUP, pdmtrg = ptarg: ", w.pdmtrg, c.ptarg);
    // Turns a percentage into a fraction: 5 becomes 0.05.
    w.fdmfrc = c.fdmtrg * 0.01f;

    // 2. Dimension checks.
    if (c.nfreq > kEadPoints) {
        setupError(ilog, iwarn, true,
                   {"*** error setup ***", " number of input frequency curve points " + freeNumber(c.nfreq),
                    " exceeds working array dimension " + freeNumber(kEadPoints)});
        ierr = 1;
        return;
    }
    // One column is held back because the total over the categories takes column ncat + 1.
    if (c.ncat > kEadColumns - 1) {
        setupError(ilog, iwarn, true,
                   {"*** error setup ***", " number of categories " + freeNumber(c.ncat),
                    " exceeds working array dimensions " + freeNumber(kEadColumns - 1)});
        ierr = 1;
        return;
    }

    // 3. The computation probabilities as the defaults left them.
    for (int i = 1; i <= c.nfrw; ++i) w.tfrsav(i, 1) = w.pcalc(i);

    // 4. Analytic discharge curve.
    if (c.ifreq == 0 && discharge) {
        if (c.idebug > 1) writeFree(ilog, "*** setup calling lp3crv ***");
        // With ipear 0 the caller's moments describe the curve and are passed in. With ipear 1
        // they are taken from the workspace after the call and handed back in qmom.
        if (c.ipear == 0) {
            w.fmean = c.qmom(1);
            w.fsdev = c.qmom(2);
            w.fskew = c.qmom(3);
        }
        int nord = 0, nwork = kEadPoints, ndim = kEadPoints;
        // Copies go into the call, so c.nfrw keeps its value whatever the routine does with its
        // arguments.
        int nstd = c.nfrw;
        LP3CRV(ilog, iwarn, ierr, c.idebug, c.ipear, nstd, nord, nwork, ndim, w.fmean, w.fsdev, w.fskew, c.qfit.data(),
               w.qfr.data(), w.qfrl.data(), w.qfrdev.data(), w.pcalc0(), w.pcalc.data());
        if (c.ipear == 1) {
            c.qmom(1) = w.fmean;
            c.qmom(2) = w.fsdev;
            c.qmom(3) = w.fskew;
        }
        if (ierr > 0) {
            setupError(ilog, iwarn, true, {"*** error setup calling lp3crv ***"});
            return;
        }
    }

    // 5. A stage-frequency curve is always graphical.
    if (iopt(1) == 1) c.ifreq = 1;
    if (c.ifreq == 1) {
        // 6. Room for the curve and the computation probabilities.
        if (c.nfreq + c.nfrw > kEadPoints) {
            setupError(ilog, iwarn, true,
                       {"*** error setup ***", "    number of points in freq too large ",
                        "    limit points to " + freeNumber(kEadPoints - c.nfrw)});
            ierr = 1;
            return;
        }
        // A graphical curve needs two points to be extended and its
        // uncertainty needs a point below one event per year.
        if (c.nfreq < 2) {
            setupError(ilog, iwarn, true,
                       {"*** error setup ***", "    graphical frequency curve needs at least two points ",
                        "    nfreq " + freeNumber(c.nfreq)});
            ierr = 1;
            return;
        }

        // 7. Copy and check the curve.
        c.nfrw = c.nsfr = c.nfreq;
        for (int i = 1; i <= c.nfreq; ++i) {
            w.xhyp(i) = c.qfreq(i);
            w.phyp(i) = c.pfreq(i);
            if (discharge) {
                // The logarithm needs a positive flow, so a flow of 0.01 or less is set to -2, the
                // log10 of 0.01, with a warning in the log and no error.
                if (c.qfreq(i) > 0.01f) {
                    w.lxhyp(i) = std::log10(c.qfreq(i));
                } else {
                    writeFree(ilog, "*** warning setup ***");
                    writeFree(ilog, "specified flow ", c.qfreq(i), "exceedance probability ", c.pfreq(i));
                    writeFree(ilog, "log transform of ", 0.01f, " substituted");
                    w.lxhyp(i) = -2.0f;
                }
            }
            if (i >= 2) {
                // Both tests reject equality too: values must rise strictly and exceedance
                // probabilities must fall strictly from point to point. Flows 100, 100 or
                // probabilities 0.5, 0.5 end the set-up.
                const bool badValue = c.qfreq(i) <= c.qfreq(i - 1);
                const bool badProb = c.pfreq(i) >= c.pfreq(i - 1);
                if (badValue || badProb) {
                    std::vector<std::string> lines;
                    if (badValue) {
                        lines.push_back("*** error setup ***");
                        lines.push_back("flows not monontonically decreasing ");
                    }
                    if (badProb) {
                        lines.push_back("*** error setup ***");
                        lines.push_back("exceedance frequencies not monotonically increasing");
                    }
                    lines.push_back(freeForm(discharge ? "flows " : "stage ", c.qfreq(i - 1), c.qfreq(i)).substr(1));
                    lines.push_back(freeForm("frequencies", c.pfreq(i - 1), c.pfreq(i)).substr(1));
                    for (const auto& l : lines) writeFree(ilog, l);
                    // For a stage curve the message goes to the log alone.
                    if (discharge)
                        for (const auto& l : lines) writeFree(iwarn, l);
                    ierr = 1;
                    return;
                }
            }
        }

        // 8. Partial-duration part.
        w.ipoa = 0;
        int k = 1;
        if (w.phyp(1) >= 1.0f) {
            w.ipoa = 1;
            w.pmax = w.phyp(1);
            k = 0;
            for (int i = 1; i <= c.nfreq; ++i)
                if (w.phyp(i) < 1.0f) {
                    k = i;
                    break;
                }
            // Zero serves as the mark for not found, as the points are counted from 1.
            if (k == 0) {
                setupError(ilog, iwarn, true,
                           {"*** error setup ***", "    no exceedance probability below 1 in frequency curve ",
                            "    first probability " + freeNumber(w.phyp(1))});
                ierr = 1;
                return;
            }
        }

        // 9. Extension, moments and computation probabilities.
        float* values = discharge ? w.lxhyp.data() : w.xhyp.data();
        if (!discharge && c.ordDebug > 4)
            curveListing(c.iord, "Original Curve", "NFREQ = ", c.nfreq, "PFREQ", "XFREQ", w.phyp.data(), w.xhyp.data());
        // A count of its own for the extended curve, so c.nfreq goes on holding the number of
        // input points.
        int n = c.nfreq;
        {
            int kdim = kEadPoints;
            float ptol = 0.00001f;
            EXTFR(ilog, iwarn, ierr, c.idebug, n, kdim, w.pmax, w.pmin, ptol, w.phyp.data(), values);
        }
        if (ierr > 0) {
            if (discharge)
                setupError(ilog, iwarn, true, {"*** setup error calling extfr - flows"});
            else
                setupError(ilog, iwarn, false, {"*** setup error calling extfr - stage"});
            return;
        }
        // Widens the probability limits where needed so that they enclose the first and last point
        // of the extended curve.
        w.pmax = std::max(w.phyp(1), w.pmax);
        w.pmin = std::min(w.phyp(n), w.pmin);
        if (!discharge && c.ordDebug > 0)
            curveListing(c.iord, "Extended Curve", "ntmp = ", n, "PHYP", "XHYP", w.phyp.data(), w.xhyp.data());

        // The moments of a discharge curve are those of the log flows and go back to the caller in
        // qmom. Stage moments are kept in smom, and either way fmean, fsdev and fskew end up with
        // the moments of the curve in use.
        if (discharge) {
            MOMEN3(ilog, ierr, c.idebug, n, kEadPoints, w.pmax, w.pmin, w.fmean, w.fsdev, w.fskew, w.phyp.data(),
                   values);
            c.qmom(1) = w.fmean;
            c.qmom(2) = w.fsdev;
            c.qmom(3) = w.fskew;
        } else {
            MOMEN3(ilog, ierr, c.idebug, n, kEadPoints, w.pmax, w.pmin, w.smom(1), w.smom(2), w.smom(3),
                   w.phyp.data(), values);
            w.fmean = w.smom(1);
            w.fsdev = w.smom(2);
            w.fskew = w.smom(3);
        }
        if (ierr > 0) {
            writeFree(ilog, discharge ? "** setup error calling momen3 - flows" : "** setup error calling momen3 - stage");
            return;
        }

        {
            // The curve values that go with the standard probabilities are not
            // known yet; the merged values are not used.
            std::fill(w.evwk1(), w.evwk1() + kEadPoints, 0.0f);
            int ncalc = c.ncalc, d10 = kEadPoints, d11 = kEadPoints, kfreq = kEadPoints;
            int nnew = 0;
            EVSET(ilog, iwarn, c.idebug, ierr, n, ncalc, nnew, c.iord, c.ordDebug, d10, d11, kfreq, c.ntable.data(),
                  w.phyp.data(), values, c.pstd.data(), w.evwk1(), w.pcalc.data(), w.evwk2());
            // From here nfrw counts the merged computation probabilities in pcalc, no longer the
            // input points.
            c.nfrw = nnew;
        }
        if (ierr > 0) {
            setupError(ilog, iwarn, true, {"*** setup error calling evset ***"});
            return;
        }
        // Stage and discharge curves share the probabilities in pcalc, so their counts must agree.
        c.nsfr = c.nfrw;

        // 10. Uncertainty of the graphical curve.
        if (c.igrerr == -1) {
            // The limits are computed for the part from point k on. With n = 12 and k = 3 that
            // leaves 10 curve points; mc counts the computation probabilities in the same way.
            int m = n - k + 1;
            int mc = c.nfrw - k + 1;
            // Lowers the upper limit from the partial-duration maximum to the first probability
            // below 1, to match the shortened curve passed to the limit routines.
            w.pmax = w.phyp(k);
            int icurve = discharge ? 0 : 1;
            int nsyst = c.nsyst;
            // ksyst is passed as an array dimension and stays at least 1 even when nsyst is zero.
            int ksyst = std::max(nsyst, 1);
            // One size for all the work vectors, taken from the largest count that can occur, with
            // two elements to spare.
            const size_t big = static_cast<size_t>(std::max({nsyst, mc, m, kEadPoints})) + 2;
            std::vector<float> xwork(big), pwork(big), zwork(big), fbeta(big), xmu(big), slbeta(big), u27(big),
                u28(big), xsyst(big), psyst(big), u31(big), u32(big), ywork(big);
            std::vector<int> iwork(big);
            // Points are counted from 1, so an offset of k - 1 makes point k the first element the
            // limit routines see. Results written through pcurve, xcurve and scurve land directly
            // in the workspace from point k on.
            float* xin = values + (k - 1);
            float* pin = w.phyp.data() + (k - 1);
            float* pcurve = w.pcalc.data() + (k - 1);
            float* xcurve = (discharge ? w.qfrl.data() : w.sfr.data()) + (k - 1);
            float* scurve = (discharge ? w.qfrerr.data() : w.sfrerr.data()) + (k - 1);
            // lmethd selects one of three limit routines, which all fill the same xcurve and
            // scurve. Another value sets ierr and leaves through the common message below.
            if (c.lmethd == 0) {
                int neq = 0, ninCopy = 0;
                float unused15 = 0, pevent = 0;
                LIMIT(ilog, iwarn, ierr, c.idebug, icurve, nsyst, neq, m, ninCopy, mc, ksyst, c.iord, c.ordDebug,
                      iwork.data(), unused15, pevent, w.pmax, w.pmin, xwork.data(), pwork.data(), xin, pin,
                      zwork.data(), fbeta.data(), xmu.data(), slbeta.data(), u27.data(), u28.data(), xsyst.data(),
                      psyst.data(), u31.data(), u32.data(), xcurve, pcurve, scurve, ywork.data());
            } else if (c.lmethd == 1) {
                LIMIT_SIMPLE_A(ilog, iwarn, ierr, c.idebug, icurve, nsyst, psyst.data(), xsyst.data(), ksyst, pin, xin,
                               m, pwork.data(), xwork.data(), mc, pcurve, xcurve, scurve, w.pmax, w.pmin);
            } else if (c.lmethd == 2) {
                LIMIT_LESSSIMPLE_A(ilog, iwarn, ierr, c.idebug, icurve, nsyst, psyst.data(), xsyst.data(), ksyst, pin,
                                   xin, m, pwork.data(), xwork.data(), mc, pcurve, xcurve, scurve, w.pmax, w.pmin,
                                   c.lspar1, c.lspar2);
            } else {
                ierr = 1;
            }
            if (ierr > 0) {
                setupError(ilog, iwarn, true,
                           {discharge ? "*** error setup calling limit for discharge"
                                      : "*** error setup calling limit for stage"});
                return;
            }
            // The points before k were left out of the limit computation and are filled here from
            // the input curve, so that the arrays are complete from point 1.
            if (w.ipoa == 1 && k > 1) {
                Arr1<float, 200>& v = discharge ? w.qfrl : w.sfr;
                Arr1<float, 200>& e = discharge ? w.qfrerr : w.sfrerr;
                // The error shrinks evenly from its value at point k to zero at point 1. With k =
                // 4 and e(4) = 0.3 the step is 0.1, giving 0.2, 0.1 and 0.
                const float step = e(k) / static_cast<float>(k - 1);
                // Goes downwards because each error is taken from the one after it.
                for (int i = k - 1; i >= 1; --i) {
                    w.pcalc(i) = w.phyp(i);
                    v(i) = discharge ? w.lxhyp(i) : w.xhyp(i);
                    e(i) = e(i + 1) - step;
                }
                // Repeated subtraction can end slightly below zero through rounding.
                if (e(1) < 0.0f) e(1) = 0.0f;
            }
            // Must follow the filling of the partial-duration points, so that their flows are also
            // derived from qfrl.
            if (discharge)
                for (int i = 1; i <= c.nfrw; ++i) w.qfr(i) = std::pow(10.0f, w.qfrl(i));
        } else {
            int icurve = discharge ? 0 : 1;
            float vmiss = -901.0f;
            int kdim = kEadPoints;
            int nsfrIn = c.nsfr;
            LIMITUSERDEF(ilog, iwarn, ierr, c.idebug, icurve, c.igrerr, vmiss, c.nfreq, c.pfreq.data(), c.qfreq.data(),
                         c.fnstd.data(), c.flnstd.data(), c.ftriup.data(), c.ftrilw.data(), kdim, c.nfrw, nsfrIn,
                         w.pcalc.data(), w.qfr.data(), w.qfrl.data(), w.qfrerr.data(), w.qfrhi.data(), w.qfrlo.data(),
                         w.sfr.data(), w.sfrerr.data(), w.sfrhi.data(), w.sfrlo.data());
            // Triangular limits arrive as absolute values and are converted to distances from the
            // curve. The first table has to be printed before the loops below overwrite them in
            // place.
            if (c.igrerr == 3) {
                writeEmpty(ilog);
                writeEmpty(ilog);
                writeLine(ilog, "Probability Function - Triangular Distribution.");
                writeLine(ilog, blanks(5) + "Convert error to relative values. Original:");
                if (discharge) {
                    const int nn = c.nfrw;
                    triangularTable(ilog, true, nn, w.pcalc.data(), w.qfr.data(), w.qfrl.data(), w.qfrlo.data(),
                                    w.qfrhi.data(), nullptr, nullptr, false);
                    for (int i = 1; i <= nn; ++i) {
                        // The distances are taken from the log flow, not from the flow. A limit on
                        // the wrong side of the curve gives zero instead of a negative distance.
                        w.qfrhi(i) = std::max(w.qfrhi(i) - w.qfrl(i), 0.0f);
                        w.qfrlo(i) = std::max(w.qfrl(i) - w.qfrlo(i), 0.0f);
                    }
                    int dim = kEadPoints;
                    // Works on the distances, so it has to follow the conversion; its results fill
                    // the last two columns of the second table.
                    ANGLE(nn, dim, w.qfrhi.data(), w.qfrlo.data(), w.qfrbth.data(), w.qfrrat.data());
                    writeEmpty(ilog);
                    writeLine(ilog, "Triangular Errors Converted to Relative.");
                    triangularTable(ilog, true, nn, w.pcalc.data(), w.qfr.data(), w.qfrl.data(), w.qfrlo.data(),
                                    w.qfrhi.data(), w.qfrbth.data(), w.qfrrat.data(), true);
                } else {
                    const int nn = c.nsfr;
                    triangularTable(ilog, false, nn, w.pcalc.data(), w.sfr.data(), nullptr, w.sfrlo.data(),
                                    w.sfrhi.data(), nullptr, nullptr, false);
                    // A stage of 10 with limits 9 and 12 becomes sfrlo = 1 and sfrhi = 2.
                    for (int i = 1; i <= nn; ++i) {
                        w.sfrhi(i) = std::max(w.sfrhi(i) - w.sfr(i), 0.0f);
                        w.sfrlo(i) = std::max(w.sfr(i) - w.sfrlo(i), 0.0f);
                    }
                    int dim = kEadPoints;
                    ANGLE(nn, dim, w.sfrhi.data(), w.sfrlo.data(), w.sfrbth.data(), w.sfrrat.data());
                    writeEmpty(ilog);
                    writeLine(ilog, "Triangular Errors Converted to Relative.");
                    triangularTable(ilog, false, nn, w.pcalc.data(), w.sfr.data(), nullptr, w.sfrlo.data(),
                                    w.sfrhi.data(), w.sfrbth.data(), w.sfrrat.data(), true);
                }
            }
            ierr = 0;
        }
    }

    // 11. Levee geotechnical failure table.
    if (c.levee == 1 && iopt(5) == 1) {
        if (c.nfail < 1) {
            setupError(ilog, iwarn, false,
                       {"*** error setup ***", freeForm("levee failure specified but no table points", c.nfail).substr(1)});
            ierr = 1;
            return;
        }
        Vec1<float> fel = c.geofel, fp = c.geofp;
        const GeotechFailureTable table = checkGeotechFailureTable(c.nfail, c.geofel.data(), c.geofp.data());
        // Stored before the faults are examined because the message about close elevations prints
        // it from the workspace.
        w.efail = table.efail;
        if (table.fault == GeotechFailureTable::kNoFailure) {
            setupError(ilog, iwarn, true, {"*** error setup ***", "no non-zero geotech failure probability"});
            ierr = 1;
            return;
        }
        w.enfail = table.enfail;
        if (table.fault == GeotechFailureTable::kElevationsWithin) {
            setupError(ilog, iwarn, true,
                       {"*** error setup ***", "elevations for geotech failure within 0.01",
                        freeForm("    enfail ", w.enfail, " efail ", w.efail).substr(1)});
            ierr = 1;
            return;
        }
        if (table.fault == GeotechFailureTable::kProbabilitiesWithin) {
            setupError(ilog, iwarn, true,
                       {"*** error setup ***", "levee failure probabilities within 0.0001",
                        freeForm("    pnfail ", table.pnfail, " pefail", table.pefail).substr(1)});
            ierr = 1;
            return;
        }
        if (c.idebug > 1) {
            writeFree(ilog, "*** debug setup geotech failure");
            writeFree(ilog, "failure elevation vs probability");
            for (int i = 1; i <= c.nfail; ++i) writeFree(ilog, i, fel(i), fp(i));
        }
        // u is a zero for the arguments that have no use here, matching the two null arrays at the
        // end of the call.
        int u = 0, itol = 1, dim = c.kfail;
        MONO(ilog, iwarn, ierr, u, itol, c.nfail, dim, u, u, c.geofel.data(), c.geofp.data(), nullptr, nullptr);
        if (ierr > 0) {
            setupError(ilog, iwarn, true, {"*** error setup geotech failure array ***", "    specified failure array "});
            // The whole table is repeated on the warning channel so that the offending pair can be
            // found there without the log.
            writeEmpty(iwarn);
            writeLine(iwarn, "Geotechnical Failure Function");
            writeLine(iwarn, blanks(11) + "geofel" + blanks(6) + "geofp");
            writeLine(iwarn, " " + repeat('-', 4) + " " + repeat('-', 11) + " " + repeat('-', 11));
            for (int i = 1; i <= c.nfail; ++i)
                writeLine(iwarn, " " + fmtInt(i, 4) + fmtFixed(fel(i), 12, 3) + fmtFixed(fp(i), 12, 6));
            return;
        }
    }

    // 12. Stage damage.
    if (c.idebug > 1) writeFree(ilog, "*** debug setup calling newdam ***");
    if (c.idmtyp != 0 && c.idmtyp != 1 && c.idmtyp != 3) {
        setupError(ilog, iwarn, true,
                   {"*** error setup ***", "    damage error distribution not available ",
                    "    idmtyp " + freeNumber(c.idmtyp), "    idmtyp=3 triangular", "    idmtyp=4 uniform "});
        // No damage sampling exists for this type: the set-up ends here.
        ierr = 1;
        return;
    }
    {
        int kdampt = kEadDamageOrdinates, kcol = kEadColumns, iextrp = 0;
        NEWDAM(ilog, iwarn, ierr, c.idebug, c.idmtyp, c.ncat, w.ndampt, c.levee, c.ncatp1, c.kcat, c.kdam, kdampt, kcol,
               c.kopt, c.ndam.data(), c.iopt.data(), c.tlevee, w.enfail, w.efail, w.eqtol, c.sdstg.data(),
               c.sddam.data(), w.dammx.data(), c.sdup.data(), c.sdlw.data(), w.sdampt.data(), w.damage.data(),
               w.edamup.data(), w.edamlw.data(), iextrp);
    }
    // ndampt and the damage arrays are needed by SETANG and SETLOG, so nothing after this point
    // can go on without them.
    if (ierr > 0) {
        setupError(ilog, iwarn, true, {"*** error setup calling newdam ***"});
        return;
    }

    // 13. Rating-curve error from one error at stlev.
    if (c.isttyp > 4 && iopt(3) == 1) {
        RATERR(ilog, iwarn, c.idebug, ierr, c.nrat, c.krat, c.stlev, w.stdup, w.stdlw, c.srat.data(), c.dsrup.data(),
               c.dsrlw.data());
        if (ierr > 0) {
            setupError(ilog, iwarn, true, {"*** error setup calling raterr ***"});
            return;
        }
    }

    // 14. Error-distribution parameters.
    {
        int kcol = kEadColumns, kdampt = kEadDamageOrdinates;
        // Is handed the error bounds of every relationship together with the arrays for their
        // derived parameters, which ERRCRV later samples from.
        SETANG(ilog, c.idebug, c.itrtyp, c.isttyp, c.iwrtyp, c.idmtyp, c.ntran, c.nrat, c.nrunup, c.ncat, w.ndampt,
               c.ktran, c.krat, c.krunup, kcol, kdampt, c.kopt, c.iopt.data(), c.dtrup.data(), c.dtrlw.data(),
               c.tranb.data(), c.tranr.data(), c.dsrup.data(), c.dsrlw.data(), c.serrb.data(), c.serrr.data(),
               c.dwrup.data(), c.dwrlw.data(), c.wrunb.data(), c.wrunr.data(), w.edamup.data(), w.edamlw.data(),
               w.damb.data(), w.damr.data());
    }

    // 15. Chi-square table for the record length.
    {
        // One less than the record length. Three years is the shortest record accepted: it gives
        // df = 2, the first entry of the fixed tables.
        const int df = c.nsyst - 1;
        if (df <= 1) {
            setupError(ilog, iwarn, true,
                       {"*** error setup *** ", "   record length results in ", "   1 degree of freedom ",
                        "   chi-square estimate not accurate enough"});
            ierr = 1;
            return;
        }
        float lo = 0, hi = 0;
        chiSquareBounds(df, lo, hi);
        w.nchi = kEadChiPoints;
        const float a = static_cast<float>(df) / 2.0f;
        for (int i = 1; i <= kEadChiPoints; ++i) {
            // Values run in equal steps of one fiftieth of the range, starting at lo. For df = 10
            // the bounds are 2.16 and 25.2, so the step is 0.4608 and the second value 2.6208.
            w.chival(i) = lo + static_cast<float>(i - 1) * (hi - lo) / 50.0f;
            const float x = w.chival(i) / 2.0f;
            // The chi-square distribution function is the regularised lower incomplete gamma
            // function of df / 2 and half the value, which is why both arguments are halved.
            w.chiprb(i) = GAMMP(a, x);
        }
        if (c.idebug > 1) {
            writeFree(ilog, "*** debug setup ***");
            writeLine(ilog, blanks(10) + "chi-square distribution d.f." + fmtInt(df, 4));
            writeLine(ilog, blanks(10) + "chi-square" + blanks(5) + "probability");
            for (int i = 1; i <= kEadChiPoints; ++i)
                writeLine(ilog, blanks(11) + fmtFixed(w.chival(i), 7, 2) + blanks(9) + fmtFixed(w.chiprb(i), 6, 4));
        }
    }

    // 16. Logarithmic error parameters.
    {
        int kcol = kEadColumns, kdampt = kEadDamageOrdinates;
        // Follows SETANG because it takes tranb, serrb, wrunb and damb, which SETANG was also
        // given.
        SETLOG(ilog, iwarn, ierr, c.itrtyp, c.isttyp, c.iwrtyp, c.idmtyp, c.ntran, c.nrat, c.nrunup, c.ncat, w.ndampt,
               c.ktran, c.krat, c.krunup, kcol, kdampt, c.kopt, c.iopt.data(), c.tran.data(), c.tranb.data(),
               c.srat.data(), c.serrb.data(), c.wrun.data(), c.wrunb.data(), w.damage.data(), w.damb.data());
    }
    if (ierr > 0) {
        setupError(ilog, iwarn, true, {"*** error setup calling setlog ***"});
        return;
    }

    // 17. Every paired relationship must increase.
    int u = 0;
    // Wraps MONO for one pair of arrays and reports success as true. ierr is captured by
    // reference, so after a failure it is already set and the branches below just write their
    // message and return.
    auto mono = [&](int itol, int n, int dim, float* x, float* y) {
        MONO(ilog, iwarn, ierr, u, itol, n, dim, u, u, x, y, nullptr, nullptr);
        return ierr == 0;
    };
    // The option is tested first, so the arrays of an unused relationship are not looked at.
    if (iopt(2) == 1 && !mono(0, c.ntran, c.ktran, c.untran.data(), c.tran.data())) {
        setupError(ilog, iwarn, true, {"*** error setup calling mono ***", "    flow transform "});
        return;
    }
    if (iopt(3) == 1 && !mono(0, c.nrat, c.krat, c.qrat.data(), c.srat.data())) {
        setupError(ilog, iwarn, true, {"*** error setup calling mono ***", "    rating curve "});
        writeEmpty(iwarn);
        writeLine(iwarn, "Stage-Discharge Rating Curve");
        writeLine(iwarn, blanks(13) + "qrat" + blanks(8) + "srat");
        writeLine(iwarn, blanks(5) + " " + repeat('-', 11) + " " + repeat('-', 11));
        // Lists the full curve, as the message itself does not say which points are out of order.
        for (int i = 1; i <= c.nrat; ++i)
            writeLine(iwarn, fmtInt(i, 5) + fmtFixed(c.qrat(i), 12, 2) + fmtFixed(c.srat(i), 12, 3));
        return;
    }
    if (iopt(4) == 1) {
        if (!mono(1, c.nrunup, c.krunup, c.sworun.data(), c.wrun.data())) {
            setupError(ilog, iwarn, true, {"*** error setup calling mono ***", "    wind runup "});
            return;
        }
        // Derived here from the number of overtopping points, replacing the caller's value. It has
        // to be set before the interior-exterior test below, which reads it.
        c.iwave = c.nover > 0 ? 1 : 0;
        if (c.iwave == 1 && !mono(1, c.nover, c.kover, c.wover.data(), c.wshape.data())) {
            setupError(ilog, iwarn, true,
                       {"*** error setup calling mono ***", "    wind overtopping vs shape factor ",
                        "    not uniformly increasing "});
            return;
        }
    }
    // The interior-exterior relationship is checked when its own option is on and also when wave
    // overtopping is present.
    if ((c.iwave == 1 || iopt(6) == 1) && !mono(0, c.next, c.kext, c.sext.data(), c.sextin.data())) {
        setupError(ilog, iwarn, true, {"*** error setup calling mono ***", "    interior exterior relationship "});
        writeEmpty(iwarn);
        writeLine(iwarn, "Interior/Exterior Function");
        writeLine(iwarn, blanks(6) + "sext" + " " + "sextin");
        writeLine(iwarn, " " + repeat('-', 4) + " " + repeat('-', 11) + " " + repeat('-', 11));
        for (int i = 1; i <= c.next; ++i)
            writeLine(iwarn, fmtInt(i, 5) + fmtFixed(c.sext(i), 12, 3) + fmtFixed(c.sextin(i), 12, 3));
        return;
    }

    // 18. Relationship checks.
    if (ierr == 0) {
        // Receives the whole call after the single curves have passed, so it can compare
        // relationships with one another.
        RCHECK(c);
        if (ierr > 0) {
            setupError(ilog, iwarn, true, {"*** error setup calling rcheck ***"});
            return;
        }
        // Written on success alone; a log with the entering line but not this one shows that the
        // set-up stopped early.
        writeFree(ilog, "Leaving SETUP.");
    }
}

}  // namespace eadlib
