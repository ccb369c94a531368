/*
 * Evaluates a user's frequency curve and its uncertainty at the standard probabilities and derives
 * four limit curves from them. Probabilities become deviates first, then one segment search per
 * output point supplies the position at which both the curve and its error columns are read. Flow
 * is handled in base-10 logarithms up to the end, where the curve and limits are turned back into
 * flows, while stage is used as given. The limits then follow from the kind of uncertainty: equal
 * to the curve, multiples of the error, or a triangular distribution through ANGLE and TRIANG.
 * Tables are traced last, from the finished values.
 */
#include "UserDefinedFrequency.h"

#include <cmath>
#include <string>
#include <vector>

#include "ErrorLimits.h"
#include "GraphicalFrequency.h"
#include "Interpolation.h"
#include "NumericsFrame.h"
#include "UserDefinedLimits.h"
#include "Distributions.h"
#include "Vec1.h"

using eadlib::fmtFixed;
using eadlib::fmtInt;
using eadlib::tableRule;
using eadlib::writeFree;
using eadlib::writeLine;

void LIMCLUSERDEF(const int& ilog, const int& iwarn, int& ierr, const int& idebug, const int& iopt,
                  const int& uncertType, const float& vmiss, const int& nfreq, const float* pfreqIn,
                  const float* qfreqIn, const float* errsdIn, const float* errlsdIn, const float* errhiIn,
                  const float* errloIn, const int& kfreq, int& ncalc, int& ncalc2, float* pcalcIn, float* qdamIn,
                  float* qldamIn, float* qferrIn, float* sdamIn, float* sferrIn, float* sc1In, float* sc2In,
                  float* sc3In, float* sc4In)
{
    // Opened before the argument check, because the error messages below also go to iwarn.
    eadlib::ScopedChannel warn(iwarn, eadlib::NumericsFile::Warning, eadlib::OpenMode::Append);
    const int n = STANDARD_PROBABILITY_COUNT;
    // Both counts are set before the check, so they hold n even when the call returns with an
    // error.
    ncalc = n;
    ncalc2 = n;
    const bool flow = iopt == 0;

    // The output and work vectors hold kfreq values; the segment search needs
    // two given points.
    if (kfreq < n || nfreq < 2 || nfreq > kfreq) {
        for (int ch : {ilog, iwarn}) {
            writeFree(ch, "*** error limcluserdef ***");
            writeFree(ch, "    array dimension kfreq", kfreq, "needs to be at least", n);
            writeFree(ch, "    number of points nfreq", nfreq, "needs to be between 2 and kfreq");
        }
        // No output vector has been written at this point.
        ierr = 1;
        return;
    }

    Vec1<const float> pfreq(pfreqIn, nfreq), qfreq(qfreqIn, nfreq);
    Vec1<float> pcalc(pcalcIn, kfreq), qdam(qdamIn, kfreq), qldam(qldamIn, kfreq), qferr(qferrIn, kfreq),
        sdam(sdamIn, kfreq), sferr(sferrIn, kfreq), sc1(sc1In, kfreq), sc2(sc2In, kfreq), sc3(sc3In, kfreq),
        sc4(sc4In, kfreq);

    std::vector<float> zfreqStore(kfreq, vmiss), zcalcStore(kfreq, vmiss), logStore(kfreq, vmiss);
    Vec1<float> zfreq(zfreqStore.data(), kfreq), zcalc(zcalcStore.data(), kfreq), qlog(logStore.data(), kfreq);
    // All kfreq elements start as missing. Entries past n therefore stay vmiss, as do the error
    // and logarithm columns of the curve kind not being computed.
    for (int i = 1; i <= kfreq; ++i) {
        pcalc(i) = i <= n ? STANDARD_PROBABILITIES[i - 1] : vmiss;
        for (Vec1<float>* v : {&qdam, &qldam, &qferr, &sdam, &sferr, &sc1, &sc2, &sc3, &sc4})
            (*v)(i) = vmiss;
    }

    // A flow within 0.001 of vmiss is kept as missing instead of having its logarithm taken; a
    // flow of 1000 becomes 3. The status in ierrz is local and does not reach the caller's ierr.
    for (int i = 1; i <= nfreq; ++i) {
        int ierrz = 0;
        zfreq(i) = SNDISI(ilog, pfreq(i), ierrz);
        if (flow)
            qlog(i) = std::fabs(qfreq(i) - vmiss) > 0.001f ? std::log10(qfreq(i)) : vmiss;
    }
    for (int j = 1; j <= n; ++j) {
        int ierrz = 0;
        zcalc(j) = SNDISI(ilog, pcalc(j), ierrz);
    }

    const float* curve = flow ? qlog.data() : qfreqIn;
    // Copying a Vec1 copies only the pointer and size, so writing through qval and err fills the
    // caller's qldam and qferr, or sdam and sferr.
    Vec1<float> qval = flow ? qldam : sdam;
    Vec1<float> err = flow ? qferr : sferr;
    const float* errorColumn = uncertType == 2 ? errlsdIn : errsdIn;

    // One buffer holds six work vectors of n values each, the k-th starting at offset k * n,
    // counted from 0. They are valid only while triStore lives and is not resized.
    std::vector<float> triStore(static_cast<std::size_t>(n) * 6, 0.0f);
    Vec1<float> upper(triStore.data(), n), lower(triStore.data() + n, n), upDist(triStore.data() + 2 * n, n),
        loDist(triStore.data() + 3 * n, n), width(triStore.data() + 4 * n, n), split(triStore.data() + 5 * n, n);

    // i1 is declared outside the loop, so each search starts with the value left by the previous
    // point; i2 and ratio are new each time.
    int i1 = 1;
    const int extrapolate = 1;
    const int unused = 0;
    for (int j = 1; j <= n; ++j) {
        int i2 = 0;
        float ratio = 0.0f;
        int ierrSearch = 0;
        INTERPCOMPRATIO(zcalc(j), nfreq, zfreq.data(), extrapolate, extrapolate, i1, i2, ratio, ierrSearch);
        // The curve and the errors use the same i1, i2 and ratio, which keeps each error tied to
        // its own quantile.
        qval(j) = INTERPUSINGRATIO(unused, curve, i1, i2, ratio);
        if (uncertType == 1 || uncertType == 2) {
            err(j) = INTERPUSINGRATIO(unused, errorColumn, i1, i2, ratio);
        } else if (uncertType == 3) {
            upper(j) = INTERPUSINGRATIO(unused, errhiIn, i1, i2, ratio);
            lower(j) = INTERPUSINGRATIO(unused, errloIn, i1, i2, ratio);
        }
    }

    // For -1 and unknown kinds only a warning is written; ierr keeps the caller's value.
    switch (uncertType) {
    case -1:
        writeLine(iwarn, "");
        writeLine(iwarn, "Error, limclUserDef, uncertType is -1 but this is");
        writeLine(iwarn, "     only for calculating limits with user defined std. error.");
        break;
    // Without uncertainty the four limits coincide with the curve.
    case 0:
        for (int j = 1; j <= n; ++j) {
            sc1(j) = qval(j);
            sc2(j) = qval(j);
            sc3(j) = qval(j);
            sc4(j) = qval(j);
        }
        break;
    case 1:
    case 2:
        // For a flow curve this is done in logarithms, so the limits are uneven in flow. A value
        // of 3 with error 0.1 gives 2.8, 2.9, 3.1 and 3.2, which become about 631, 794, 1259 and
        // 1585 around 1000.
        for (int j = 1; j <= n; ++j) {
            sc1(j) = qval(j) - 2.0f * err(j);
            sc2(j) = qval(j) - err(j);
            sc3(j) = qval(j) + err(j);
            sc4(j) = qval(j) + 2.0f * err(j);
        }
        break;
    case 3: {
        // TRIANG works from distances to the curve, not from the bounds. A bound on the wrong side
        // of the curve counts as distance 0, so neither distance is negative.
        for (int j = 1; j <= n; ++j) {
            upDist(j) = std::max(upper(j) - qval(j), 0.0f);
            loDist(j) = std::max(qval(j) - lower(j), 0.0f);
        }
        int count = n;
        ANGLE(count, count, upDist.data(), loDist.data(), width.data(), split.data());
        // The levels pair in order with sc1 to sc4, the columns traced as -2, -1, +1 and +2
        // StdDev.
        const float levels[4] = {0.98f, 0.66f, 0.34f, 0.02f};
        float* outs[4] = {sc1In, sc2In, sc3In, sc4In};
        for (int c = 0; c < 4; ++c)
            TRIANG(count, count, levels[c], qval.data(), loDist.data(), upDist.data(), width.data(), split.data(),
                   outs[c]);
        break;
    }
    default:
        writeLine(iwarn, "");
        writeLine(iwarn, "Error, limclUserDef, uncertType is not implemented: " + fmtInt(uncertType, 3));
        break;
    }

    // Must come after the limits, which are built on the logarithms. qldam and qferr are not
    // converted and stay in logarithmic units.
    if (flow) {
        for (int j = 1; j <= n; ++j) {
            for (Vec1<float>* v : {&sc1, &sc2, &sc3, &sc4})
                (*v)(j) = std::pow(10.0f, (*v)(j));
            qdam(j) = std::pow(10.0f, qldam(j));
        }
    }

    if (idebug >= 1) {
        writeUserErrorInputTable(ilog, " Index       Prob.     Deviate    Quantile        Flow  Err StdDev  Err Log SD    Err High     Err Low",
                                 6, nfreq, pfreqIn, zfreq.data(), curve, qfreqIn, errsdIn, errlsdIn, errhiIn, errloIn);
        writeLine(ilog, "");
        writeLine(ilog, "");
        writeLine(ilog, "Interpolated frequency curve with user defined error.");
        writeLine(ilog, " Index       Prob.     Deviate    Quantile        Flow  Std. Error");
        writeLine(ilog, tableRule(5));
        // For a stage curve qdam was never computed, so the Flow column shows vmiss.
        for (int j = 1; j <= n; ++j)
            writeLine(ilog, " " + fmtInt(j, 5) + fmtFixed(pcalc(j), 12, 6) + fmtFixed(zcalc(j), 12, 6) +
                                fmtFixed(qval(j), 12, 5) + fmtFixed(qdam(j), 12, 1) + fmtFixed(err(j), 12, 5));
        writeLine(ilog, "");
        writeLine(ilog, "");
        writeLine(ilog, "Confidence limits about the graphical curve with user defined error.");
        writeLine(ilog, " Index        Prob    Quantile   -2 StdDev   -1 StdDev   +1 StdDev   +2 StdDev");
        writeLine(ilog, tableRule(6));
        for (int j = 1; j <= n; ++j)
            writeLine(ilog, " " + fmtInt(j, 5) + fmtFixed(pcalc(j), 12, 5) + fmtFixed(qval(j), 12, 5) +
                                fmtFixed(sc1(j), 12, 4) + fmtFixed(sc2(j), 12, 4) + fmtFixed(sc3(j), 12, 4) +
                                fmtFixed(sc4(j), 12, 4));
    }
}
