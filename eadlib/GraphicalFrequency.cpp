/*
 * Turns a given curve of flows or stages into one with standard errors and limits at one and two
 * errors on either side. LIMCL checks the points and copies them to working vectors, flows as
 * base-10 logarithms. EXTFR then stretches the copy to the probability range, EVSET merges in the
 * standard probabilities, and the chosen method works on the part below probability 1. Points at 1
 * or more get errors scaled from that part. The limits are built and made monotone in working
 * units before flows return through powers of ten. The steps share iann, where probability first
 * drops below 1.
 */
#include "GraphicalFrequency.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FrequencyExtension.h"
#include "NumericsFrame.h"
#include "OrderStatisticsLimits.h"
#include "SimpleLimits.h"
#include "Vec1.h"

using eadlib::fmtFixed;
using eadlib::fmtGeneral;
using eadlib::fmtInt;
using eadlib::freeNumber;
using eadlib::writeFree;
using eadlib::writeLine;

// The values fall strictly because EVSET merges by decreasing probability. The ends, 0.999 and
// 0.0001, equal pmax and pmin in LIMCL, so the extended curve covers the whole table; a change at
// either end has to be made in both places.
const float STANDARD_PROBABILITIES[STANDARD_PROBABILITY_COUNT] = {
    0.999f, 0.99f,  0.95f,  0.9f,    0.8f,   0.7f,   0.5f,   0.475f, 0.45f,  0.425f, 0.4f,
    0.375f, 0.35f,  0.325f, 0.3f,    0.27f,  0.25f,  0.22f,  0.2f,   0.175f, 0.15f,  0.125f,
    0.1f,   0.09f,  0.08f,  0.07f,   0.06f,  0.05f,  0.04f,  0.03f,  0.02f,  0.015f, 0.01f,
    0.009f, 0.008f, 0.007f, 0.006f,  0.005f, 0.004f, 0.003f, 0.002f, 0.001f, 0.0005f, 0.0001f};

namespace {

// Every error goes to the log and then, word for word, to the warning file.
void bothFree(int ilog, int iwarn, std::initializer_list<std::string> lines)
{
    for (int ch : {ilog, iwarn})
        for (const std::string& line : lines)
            writeFree(ch, line);
}

std::string valuesLine(const char* label, const Vec1<const float>& v, int n)
{
    std::string line = std::string(" ") + label;
    for (int i = 1; i <= n; ++i)
        line += " " + freeNumber(v(i));
    return line;
}

// The title is padded or cut to 29 characters so that the count starts in the same column in each
// table; a longer title loses its tail.
void writeMergeTable(int ilog, const std::string& title, int count, const Vec1<float>& p, const Vec1<float>& q)
{
    writeLine(ilog, "");
    writeLine(ilog, "");
    std::string head = title.substr(0, std::min<std::size_t>(title.size(), 29));
    head.resize(29, ' ');
    writeLine(ilog, head + "Num Values:" + fmtInt(count, 5));
    for (int i = 1; i <= count; ++i)
        writeLine(ilog, fmtInt(i, 5) + fmtFixed(p(i), 10, 5) + fmtGeneral(q(i), 15, 7));
}

// A flow in the limit table: 8 columns, no decimals, with its point.
std::string flowField(float v)
{
    return " " + fmtFixed(v, 7, 0) + ". ";
}

}  // namespace

// Arrays are addressed from 1 through Vec1. A failure gives ierr = 1 with the reason in both
// files, but outputs may already be partly set by then: ncalc and pcalc, for example, are filled
// before the order of the curve is checked.
void LIMCL(int& ierr, int& idebug, int& ipoa, const int& iopt, const int& uncertType, const int& lmethd,
           const int& nsyst, const int& nfreq, int& ncalc, int& nflow, int& nstage, const int& kcalc, const int& kfreq,
           const int& iord, const int& ordDebug, int* nevlocIn, const float* qfreqIn, const float* pfreqIn,
           const float* errsd, float* pcalcIn, float* qdamIn, float* qldamIn, float* qferrIn, float* sdamIn,
           float* sferrIn, float* pdamIn, float* sc1In, float* sc2In, float* sc3In, float* sc4In, const float& pMatchHi,
           const float& pMatchLo)
{
    (void)uncertType;
    (void)errsd;
    const int idebugEntry = idebug;
    eadlib::ScopedChannel orderStats(iord, eadlib::NumericsFile::OrderStats, eadlib::OpenMode::Append);
    ierr = 0;
    ipoa = 0;
    eadlib::ScopedChannel log(eadlib::kLogChannel, eadlib::NumericsFile::Log, eadlib::OpenMode::Append);
    eadlib::ScopedChannel warn(eadlib::kWarnChannel, eadlib::NumericsFile::Warning, eadlib::OpenMode::Append);
    int ilog = eadlib::kLogChannel;
    int iwarn = eadlib::kWarnChannel;
    const bool flow = iopt == 0;

    // idebug is handed on by reference to the method calls, so the value at entry is put back on
    // the way out. Each return in this function calls finish() first, and a new one has to do the
    // same.
    auto finish = [&]() { idebug = idebugEntry; };

    Vec1<const float> qfreq(qfreqIn, nfreq), pfreq(pfreqIn, nfreq);
    if (idebug >= 1) {
        writeFree(ilog, "*** debug from limcl ***");
        writeFree(ilog, "    input values ");
        writeFree(ilog, "   flow or stage  iopt ", iopt);
        writeFree(ilog, "   record length (years) ", nsyst);
        writeFree(ilog, "   # values in pfreq,qfreq - nfreq ", nfreq);
        writeLine(ilog, valuesLine("   exceedance prob ", pfreq, nfreq));
        writeLine(ilog, valuesLine("   flow or stage ", qfreq, nfreq));
    }

    // pcalc receives the whole standard table, so the caller's array must hold at least 44 values.
    if (kcalc < STANDARD_PROBABILITY_COUNT) {
        bothFree(ilog, iwarn,
                 {"*** error limcl ***", "  input array dimension kcalc  " + freeNumber(kcalc),
                  "  needs to be at least  " + freeNumber(STANDARD_PROBABILITY_COUNT)});
        ierr = 1;
        finish();
        return;
    }
    // The given curve is copied into working vectors of kfreq values.
    if (nfreq < 1 || nfreq > kfreq) {
        bothFree(ilog, iwarn,
                 {"*** error limcl ***", "  number of given points nfreq  " + freeNumber(nfreq),
                  "  needs to be between 1 and the array dimension kfreq  " + freeNumber(kfreq)});
        ierr = 1;
        finish();
        return;
    }

    ncalc = STANDARD_PROBABILITY_COUNT;
    Vec1<float> pcalc(pcalcIn, kcalc);
    for (int j = 1; j <= ncalc; ++j)
        pcalc(j) = STANDARD_PROBABILITIES[j - 1];
    // A first probability of 1 or more means one or more events per year: the curve has a
    // partial-duration part ahead of the annual one.
    if (pfreq(1) >= 1.0f)
        ipoa = 1;

    // One zero-filled block is cut into 16 vectors of kfreq values, and work(k) gives the start of
    // vector k, counted from 0. A further vector needs the factor 16 raised too.
    std::vector<float> store(static_cast<std::size_t>(kfreq) * 16, 0.0f);
    std::vector<int> iworkStore(kfreq, 0);
    auto work = [&](int k) { return store.data() + static_cast<std::size_t>(k) * kfreq; };
    Vec1<float> phyp(work(0), kfreq), xhyp(work(1), kfreq), lxhyp(work(2), kfreq);
    Vec1<float> qdum1(work(3), kfreq), qdum2(work(4), kfreq), qdum4(work(5), kfreq);
    Vec1<float> sc1Raw(work(6), kfreq), sc2Raw(work(7), kfreq), sc3Raw(work(8), kfreq), sc4Raw(work(9), kfreq);
    float* zwork = work(10);
    float* xmu = work(11);
    float* slbeta = work(12);
    float* unusedA = work(13);
    float* unusedB = work(14);
    float* ywork = work(15);

    // Copy and check the given curve.
    auto logOf = [&](int i) {
        // A zero or tiny flow has no usable logarithm, so a flow of 0.01 or less enters the curve
        // as log10(0.01) = -2, with a warning in the log but no error.
        if (qfreq(i) > 0.01f) {
            lxhyp(i) = std::log10(qfreq(i));
        } else {
            writeFree(ilog, "*** warning limcl ***");
            writeFree(ilog, "specified flow ", qfreq(i), "exceedance probability ", pfreq(i));
            writeFree(ilog, "log transform of ", 0.01f, " substituted");
            lxhyp(i) = std::log10(0.01f);
        }
    };
    if (flow)
        nflow = nfreq;
    else
        nstage = nfreq;
    // iann ends as the position after the last point with probability 1 or more, or 1 when the
    // curve starts below 1. Probabilities 2, 1 and 0.5 give iann = 3.
    int iann = 0;
    phyp(1) = pfreq(1);
    xhyp(1) = qfreq(1);
    if (phyp(1) < 1.0f)
        iann = 1;
    if (flow)
        logOf(1);
    for (int i = 2; i <= nfreq; ++i) {
        xhyp(i) = qfreq(i);
        if (flow)
            logOf(i);
        phyp(i) = pfreq(i);
        if (phyp(i - 1) >= 1.0f)
            iann = i;
        bool bad = false;
        // Values must rise strictly and probabilities fall strictly from point to point, so ties
        // are refused as well. Both tests run before the return, so a pair that breaks both rules
        // is reported for both.
        if (qfreq(i) <= qfreq(i - 1)) {
            bothFree(ilog, iwarn, {"*** error limcl ***", "flows not monontonically decreasing "});
            bad = true;
        }
        if (pfreq(i) >= pfreq(i - 1)) {
            bothFree(ilog, iwarn, {"*** error limcl ***", "exceedance frequencies not monotonically increasing"});
            bad = true;
        }
        if (bad) {
            for (int ch : {ilog, iwarn}) {
                writeFree(ch, flow ? "flows " : "stage ", qfreq(i - 1), qfreq(i));
                writeFree(ch, "frequencies", pfreq(i - 1), pfreq(i));
            }
            ierr = 1;
            finish();
            return;
        }
    }
    if (iann == 0) {
        bothFree(ilog, iwarn, {"*** error limcl ***", " not enough events per year less than one "});
        ierr = 1;
        finish();
        return;
    }

    // Extension to the probability range and merge with the standard probabilities.
    int nold = nfreq;
    float pmax = 0.999f;
    float pmin = 0.0001f;
    float ptol = 0.00001f;
    // On return nold counts the stretched curve. A point goes in front only when the curve starts
    // below 0.999, and then iann is 1 anyway, so iann still marks the first point below
    // probability 1.
    EXTFR(ilog, iwarn, ierr, idebug, nold, kfreq, pmax, pmin, ptol, phyp.data(),
          flow ? lxhyp.data() : xhyp.data());
    if (ierr != 0) {
        bothFree(ilog, iwarn,
                 {flow ? "*** limcl error calling extfr - flows" : "*** limcl error calling extfr - stage"});
        ierr = 1;
        finish();
        return;
    }
    int neq = 0;
    float pevent = 0.0f;
    // qdum1 and qdum2 are still zero here: this call serves to merge the probabilities into pdam,
    // and the ordinates come from the method chosen below. Positions before iann do not shift,
    // since the standard probabilities start at 0.999. nflow becomes the merged count, for stages
    // too.
    EVSET(ilog, iwarn, idebug, ierr, nold, ncalc, nflow, iord, ordDebug, kfreq, kcalc, kfreq, nevlocIn,
          phyp.data(), qdum1.data(), pcalcIn, qdum2.data(), pdamIn, qdum4.data());
    if (ierr != 0) {
        bothFree(ilog, iwarn, {"*** limcl error calling evset ***"});
        ierr = 1;
        finish();
        return;
    }
    Vec1<float> pdam(pdamIn, kfreq);
    if (idebug >= 3) {
        writeMergeTable(ilog, "phyp, qdum1 (old)", nold, phyp, qdum1);
        writeMergeTable(ilog, "pcalc, qdum2 (conditional events)", ncalc, pcalc, qdum2);
        writeMergeTable(ilog, "pdam, qdum4 (Combined prob curve w events", nflow, pdam, qdum4);
        writeFree(ilog, " partial or annual flag ", ipoa);
        writeFree(ilog, " position of less than one event per year ", iann);
    }

    // Standard errors of the part with fewer than one event per year.
    nstage = nflow;
    // Counts of the part below probability 1, in the extended and in the merged curve. With iann =
    // 3, 12 extended points and 56 merged ones, nlim is 10 and nlimc is 54.
    int nlim = nold - iann + 1;
    int nlimc = nflow - iann + 1;
    float pmaxMethod = phyp(iann);
    // Adding iann - 1 to an array start makes element iann the first one the method sees, so it
    // works on the later part alone and its results land at their final positions.
    const int off = iann - 1;
    float* values = flow ? lxhyp.data() : xhyp.data();
    float* valueOut = flow ? qldamIn : sdamIn;
    float* errOut = flow ? qferrIn : sferrIn;
    int ninCopy = 0;
    float unusedReal = 0.0f;
    switch (lmethd) {
    case 0:
        LIMIT(ilog, iwarn, ierr, idebug, iopt, nsyst, neq, nlim, ninCopy, nlimc, kfreq, iord, ordDebug,
              iworkStore.data(), unusedReal, pevent, pmaxMethod, pmin, qdum1.data(), qdum2.data(), values + off,
              phyp.data() + off, zwork, qdum4.data(), xmu, slbeta, unusedA, unusedB, sc1In, sc2In, sc3In, sc4In,
              valueOut + off, pdamIn + off, errOut + off, ywork);
        break;
    case 1:
        LIMIT_SIMPLE_A(ilog, iwarn, ierr, idebug, iopt, nsyst, unusedA, unusedB, kfreq, phyp.data() + off,
                       values + off, nlim, qdum2.data(), qdum1.data(), nlimc, pdamIn + off, valueOut + off,
                       errOut + off, pmaxMethod, pmin);
        break;
    case 2:
        LIMIT_LESSSIMPLE_A(ilog, iwarn, ierr, idebug, iopt, nsyst, unusedA, unusedB, kfreq, phyp.data() + off,
                           values + off, nlim, qdum2.data(), qdum1.data(), nlimc, pdamIn + off, valueOut + off,
                           errOut + off, pmaxMethod, pmin, pMatchHi, pMatchLo);
        break;
    // An unknown method number joins the error report below that also serves failures of the three
    // methods.
    default:
        ierr = 1;
        break;
    }
    if (ierr >= 1) {
        bothFree(ilog, iwarn,
                 {flow ? "*** error limcl calling limit for discharge" : "*** error limcl calling limit for stage"});
        ierr = 1;
        finish();
        return;
    }

    Vec1<float> x(valueOut, kfreq);
    Vec1<float> e(errOut, kfreq);
    // Partial-duration part: carried through with a standard error that
    // falls linearly to zero at the first point.
    if (ipoa == 1) {
        // ipoa = 1 means that iann is at least 2 here, so the divisor is not zero. With iann = 3
        // and an error of 0.06 there, the step is 0.03 and points 2 and 1 get 0.03 and 0.
        const float step = e(iann) / static_cast<float>(iann - 1);
        for (int k = iann - 1; k >= 1; --k) {
            pdam(k) = phyp(k);
            x(k) = flow ? lxhyp(k) : xhyp(k);
            e(k) = e(k + 1) - step;
        }
        // Repeated subtraction can end slightly below zero through rounding, and a standard error
        // must not be negative.
        if (e(1) < 0.0f)
            e(1) = 0.0f;
    }

    Vec1<float> qdam(qdamIn, kfreq);
    if (flow)
        for (int k = 1; k <= nflow; ++k)
            qdam(k) = std::pow(10.0f, x(k));

    Vec1<float> sc1(sc1In, kfreq), sc2(sc2In, kfreq), sc3(sc3In, kfreq), sc4(sc4In, kfreq);
    for (int k = 1; k <= nflow; ++k) {
        // Flow limits are symmetric in logarithms, not in flow: a log flow of 3 with error 0.1
        // gives 2.8, 2.9, 3.1 and 3.2, or about 631, 794, 1259 and 1585. The Raw copies keep the
        // limits as they were before the adjustments below, for the debug table.
        sc1Raw(k) = x(k) - 2.0f * e(k);
        sc2Raw(k) = x(k) - e(k);
        sc3Raw(k) = x(k) + e(k);
        sc4Raw(k) = x(k) + 2.0f * e(k);
        sc1(k) = sc1Raw(k);
        sc2(k) = sc2Raw(k);
        sc3(k) = sc3Raw(k);
        sc4(k) = sc4Raw(k);
        // A stage below the lowest stage of the curve means nothing: the
        // lower limits are held there (the minus-one curve like the minus-two).
        if (!flow) {
            if (sc1(k) < x(1))
                sc1(k) = x(1);
            if (sc2(k) < x(1))
                sc2(k) = x(1);
        }
    }

    // Make the upper curves non-decreasing from the rare end down and the
    // lower ones from the frequent end up, in single precision.
    const float t = flow ? 0.00001f : 0.0001f;
    // One loop runs both ways: j goes down from the rare end for the upper curves while k goes up
    // from the frequent end for the lower ones. Each test reads a neighbour that may just have
    // been changed, so a correction carries on along the curve.
    for (int m = 1; m <= nflow - 1; ++m) {
        const int j = nflow - m + 1;
        const int k = m;
        // Worked out, the new value is the neighbour less 2t for sc4 and less t for sc3. With
        // stages, t = 0.0001: if sc3(j) is 12.0 and sc3(j - 1) is 12.3, the latter becomes
        // 11.9999.
        if (sc4(j - 1) > sc4(j))
            sc4(j - 1) = x(j - 1) + 2.0f * ((sc4(j) - x(j - 1)) / 2.0f - t);
        if (sc3(j - 1) > sc3(j))
            sc3(j - 1) = x(j - 1) + (sc3(j) - x(j - 1) - t);
        // The lower curves mirror this: sc2 is lifted to its neighbour plus t, and sc1 to its
        // neighbour plus 2t.
        if (sc2(k + 1) < sc2(k))
            sc2(k + 1) = x(k + 1) - (x(k + 1) - sc2(k) - t);
        if (sc1(k + 1) < sc1(k))
            sc1(k + 1) = x(k + 1) - 2.0f * ((x(k + 1) - sc1(k)) / 2.0f - t);
    }

    // The powers of ten come last because the errors and t are in log units up to here.
    if (flow) {
        for (int k = 1; k <= nflow; ++k) {
            for (Vec1<float>* v : {&sc1, &sc2, &sc3, &sc4, &sc1Raw, &sc2Raw, &sc3Raw, &sc4Raw})
                (*v)(k) = std::pow(10.0f, (*v)(k));
        }
    }

    if (idebug >= 2) {
        writeLine(ilog, "");
        writeLine(ilog, "");
        writeLine(ilog, "");
        if (!flow) {
            writeLine(ilog, std::string(13, ' ') + "confidence limits stage frequency");
            writeLine(ilog, std::string(13, ' ') + "freq     stage      -two      -one      +one      +two     sferr" +
                                "    sc1Raw    sc2Raw    sc3Raw    sc4Raw");
            for (int k = 1; k <= nflow; ++k) {
                std::string row = std::string(12, ' ') + fmtFixed(pdam(k), 6, 4) + "  ";
                for (float v : {x(k), sc1(k), sc2(k), sc3(k), sc4(k)})
                    row += " " + fmtFixed(v, 8, 2) + " ";
                row += fmtFixed(e(k), 9, 5);
                for (float v : {sc1Raw(k), sc2Raw(k), sc3Raw(k), sc4Raw(k)})
                    row += "  " + fmtFixed(v, 8, 2);
                writeLine(ilog, row);
            }
        } else {
            writeLine(ilog, std::string(13, ' ') + "confidence limits flow frequency");
            writeLine(ilog, std::string(14, ' ') + "freq       flow      -two      -one      +one      +two   sc1Raw" +
                                "    sc2Raw    sc3Raw    sc4Raw");
            for (int k = 1; k <= nflow; ++k) {
                std::string row = std::string(12, ' ') + fmtFixed(pdam(k), 6, 4) + "  ";
                for (float v : {qdam(k), sc1(k), sc2(k), sc3(k), sc4(k), sc1Raw(k), sc2Raw(k), sc3Raw(k), sc4Raw(k)})
                    row += flowField(v);
                writeLine(ilog, row);
            }
        }
    }
    finish();
}
