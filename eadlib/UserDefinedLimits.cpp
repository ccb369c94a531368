/*
 * Interpolates a user's frequency curve and its error columns at the caller's probabilities,
 * without building limit curves from standard deviations. Inputs are turned into deviates, and for
 * discharge into logarithms, before one segment search per point gives the position for reading
 * the curve and the error or bounds. Views chosen once by curve kind send the results to the
 * discharge or the stage arrays, so the loop is the same for both. The trace table writer is a
 * separate function that takes ready arrays and keeps no state.
 */
#include "UserDefinedLimits.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Interpolation.h"
#include "NumericsFrame.h"
#include "Distributions.h"
#include "Vec1.h"

using eadlib::fmtFixed;
using eadlib::fmtInt;
using eadlib::tableRule;
using eadlib::writeFree;
using eadlib::writeLine;

// Every column is read for each row, so all eight arrays must hold nfreq values whatever kind of
// uncertainty is in use. A row is a space, a 5-wide index and eight 12-wide columns, 102
// characters when the values fit.
void writeUserErrorInputTable(int ilog, std::string_view heading, int ruleGroups, int nfreq, const float* pfreqIn,
                              const float* zfreqIn, const float* fineIn, const float* coarseIn, const float* errsdIn,
                              const float* errlsdIn, const float* errhiIn, const float* errloIn) {
    Vec1<const float> pfreq(pfreqIn, nfreq), zfreq(zfreqIn, nfreq), fine(fineIn, nfreq), coarse(coarseIn, nfreq),
        errsd(errsdIn, nfreq), errlsd(errlsdIn, nfreq), errhi(errhiIn, nfreq), errlo(errloIn, nfreq);
    writeLine(ilog, "");
    writeLine(ilog, "");
    writeLine(ilog, "Input frequency curve with user defined error.");
    writeLine(ilog, heading);
    writeLine(ilog, tableRule(ruleGroups));
    for (int i = 1; i <= nfreq; ++i)
        writeLine(ilog, " " + fmtInt(i, 5) + fmtFixed(pfreq(i), 12, 6) + fmtFixed(zfreq(i), 12, 6) +
                            fmtFixed(fine(i), 12, 5) + fmtFixed(coarse(i), 12, 1) + fmtFixed(errsd(i), 12, 5) +
                            fmtFixed(errlsd(i), 12, 5) + fmtFixed(errhi(i), 12, 5) + fmtFixed(errlo(i), 12, 5));
}

void LIMITUSERDEF(const int& ilog, const int& iwarn, int& ierr, const int& idebug, const int& icurve,
                  const int& uncertType, const float& vmiss, const int& nfreq, const float* pfreqIn,
                  const float* qfreqIn, const float* errsdIn, const float* errlsdIn, const float* errhiIn,
                  const float* errloIn, const int& kdim, int& nfr, const int& nsfr, const float* pcalcIn, float* qfrIn,
                  float* qfrlIn, float* qfrerrIn, float* qfrhiIn, float* qfrloIn, float* sfrIn, float* sfrerrIn,
                  float* sfrhiIn, float* sfrloIn)
{
    // Set before the check, so nfr equals nsfr on the error return too.
    nfr = nsfr;
    // The work vectors hold kdim values and the segment search needs two points.
    if (nfreq < 2 || nfreq > kdim || nsfr < 0 || nsfr > kdim) {
        for (int ch : {ilog, iwarn}) {
            writeFree(ch, "*** error limituserdef ***");
            writeFree(ch, "    number of points nfreq", nfreq, "needs to be between 2 and kdim", kdim);
            writeFree(ch, "    number of computation points nsfr", nsfr, "must not exceed kdim");
        }
        // The output arrays are untouched here. An nsfr of 0 is not an error: the loops over the
        // computation points then do nothing.
        ierr = 1;
        return;
    }
    const bool discharge = icurve == 0;

    Vec1<const float> pfreq(pfreqIn, nfreq), qfreq(qfreqIn, nfreq), errsd(errsdIn, nfreq), errlsd(errlsdIn, nfreq),
        errhi(errhiIn, nfreq), errlo(errloIn, nfreq);
    Vec1<const float> pcalc(pcalcIn, nsfr);
    Vec1<float> qfr(qfrIn, nsfr), qfrl(qfrlIn, nsfr), qfrerr(qfrerrIn, nsfr),
        qfrhi(qfrhiIn, nsfr), qfrlo(qfrloIn, nsfr), sfr(sfrIn, nsfr), sfrerr(sfrerrIn, nsfr), sfrhi(sfrhiIn, nsfr),
        sfrlo(sfrloIn, nsfr);
    // Whatever the later steps do not write stays vmiss, which is how the arrays of the other
    // curve kind come back, apart from qfr.
    for (int i = 1; i <= nsfr; ++i)
        for (Vec1<float>* v : {&qfr, &qfrl, &qfrerr, &qfrhi, &qfrlo, &sfr, &sfrerr, &sfrhi, &sfrlo})
            (*v)(i) = vmiss;

    std::vector<float> zfreqStore(kdim, vmiss), zcalcStore(kdim, vmiss), qlfreqStore(kdim, vmiss);
    Vec1<float> zfreq(zfreqStore.data(), kdim), zcalc(zcalcStore.data(), kdim), qlfreq(qlfreqStore.data(), kdim);
    // A discharge curve is worked in base-10 logarithms, and so are the user's triangular
    // bounds, which the set-up differences against the logarithm of the curve.
    std::vector<float> hiLogStore(kdim, vmiss), loLogStore(kdim, vmiss);
    Vec1<float> hiLog(hiLogStore.data(), kdim), loLog(loLogStore.data(), kdim);
    // Lets the missing marker through unchanged, with a tolerance of 0.001 for float rounding; 100
    // becomes 2. Other values must be above 0 to have a finite logarithm.
    const auto log10OrMissing = [&](float v) { return std::fabs(v - vmiss) > 0.001f ? std::log10(v) : vmiss; };

    // The deviate routine's messages go to channel 0, which no file uses.
    const int noChannel = 0;
    // The bounds are converted only for a triangular discharge curve, the one case that reads
    // hiLog and loLog later. A status in ierrz is dropped and does not reach ierr.
    for (int i = 1; i <= nfreq; ++i) {
        int ierrz = 0;
        zfreq(i) = SNDISI(noChannel, pfreq(i), ierrz);
        if (discharge) {
            qlfreq(i) = log10OrMissing(qfreq(i));
            if (uncertType == 3) {
                hiLog(i) = log10OrMissing(errhi(i));
                loLog(i) = log10OrMissing(errlo(i));
            }
        }
    }
    for (int i = 1; i <= nsfr; ++i) {
        int ierrz = 0;
        zcalc(i) = SNDISI(noChannel, pcalc(i), ierrz);
    }

    const float* curve = discharge ? qlfreq.data() : qfreqIn;
    const float* errorColumn = uncertType == 2 ? errlsdIn : errsdIn;
    // These four are views onto the caller's storage, not copies of the data, so each assignment
    // in the loop below lands directly in the qfr or sfr group.
    Vec1<float> value = discharge ? qfrl : sfr;
    Vec1<float> error = discharge ? qfrerr : sfrerr;
    Vec1<float> upper = discharge ? qfrhi : sfrhi;
    Vec1<float> lower = discharge ? qfrlo : sfrlo;

    // Kept across the loop, so each search begins with the i1 that the previous point left behind.
    int i1 = 1;
    const int extrapolate = 1;
    const int unused = 0;
    for (int i = 1; i <= nsfr; ++i) {
        int i2 = 0;
        float ratio = 0.0f;
        int ierrSearch = 0;
        INTERPCOMPRATIO(zcalc(i), nfreq, zfreq.data(), extrapolate, extrapolate, i1, i2, ratio, ierrSearch);
        value(i) = INTERPUSINGRATIO(unused, curve, i1, i2, ratio);
        // Each kind fills its own outputs: 0 sets the error to 0, 1 and 2 interpolate the error
        // and leave the bounds missing, and 3 interpolates the bounds and leaves the error
        // missing.
        switch (uncertType) {
        case 0:
            error(i) = 0.0f;
            break;
        case 1:
        case 2:
            error(i) = INTERPUSINGRATIO(unused, errorColumn, i1, i2, ratio);
            break;
        case 3:
            // The bounds must be on the same scale as value, hence the logarithms for discharge.
            // They are returned on that scale and not raised back to flows.
            upper(i) = INTERPUSINGRATIO(unused, discharge ? hiLog.data() : errhiIn, i1, i2, ratio);
            lower(i) = INTERPUSINGRATIO(unused, discharge ? loLog.data() : errloIn, i1, i2, ratio);
            break;
        // An unknown kind still gets its curve; error and bounds stay missing, and neither a
        // message nor ierr reports it.
        default:
            break;
        }
        // qfr is filled for both curve kinds: the flow for discharge, a plain copy of the stage
        // otherwise. Interpolating halfway between flows 100 and 1000 gives a value of 2.5 and a
        // flow of about 316, not 550.
        qfr(i) = discharge ? std::pow(10.0f, value(i)) : value(i);
    }

    if (idebug > 0) {
        writeUserErrorInputTable(ilog, " Index       Prob.     Deviate    Quantile    Quantile  Err StdDev  Err Log SD    Err High     Err Low",
                                 8, nfreq, pfreqIn, zfreq.data(), qfreqIn, curve, errsdIn, errlsdIn, errhiIn, errloIn);
        writeLine(ilog, "");
        writeLine(ilog, "");
        writeLine(ilog, "Interpolated frequency curve with user defined error.");
        writeLine(ilog, " Index       Prob.     Deviate    Quantile    Quantile  Std. Error    Err High     Err Low");
        writeLine(ilog, tableRule(7));
        // Columns that the uncertainty kind did not fill print vmiss. For discharge the error and
        // the bounds appear beside value in logarithmic units, while qfr is the flow itself.
        for (int i = 1; i <= nsfr; ++i)
            writeLine(ilog, " " + fmtInt(i, 5) + fmtFixed(pcalc(i), 12, 6) + fmtFixed(zcalc(i), 12, 6) +
                                fmtFixed(value(i), 12, 5) + fmtFixed(qfr(i), 12, 1) + fmtFixed(error(i), 12, 5) +
                                fmtFixed(upper(i), 12, 5) + fmtFixed(lower(i), 12, 5));
    }
}
