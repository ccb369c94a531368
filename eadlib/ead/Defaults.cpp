// Defaults, input transfer and histogram class limits of the
// expected-annual-damage computation.

#include <algorithm>
#include <string>

#include "ead/EadFormat.h"
#include "ead/EadInternal.h"
#include "ead/Eadcmpa.h"

namespace eadlib {

// Fills arrays and scalars that the caller owns with the values a damage computation starts from;
// nothing but constants is kept between calls. DEFLT copies the table below and looks the event
// probabilities up in it, so its values must stay in descending order: the first serves as the
// maximum and the last as the minimum. TRNSFR turns upper and lower bounds into deviations from a
// central curve, and CLASS spaces class limits evenly from given extremes. A failed size check in
// DEFLT or TRNSFR sets ierr to 1 and returns at once, so outputs written before that check keep
// their new values.
const float EAD_STANDARD_PROBABILITIES[kEadStandardProbabilities] = {
    0.999f, 0.99f, 0.95f, 0.9f, 0.85f, 0.8f, 0.75f, 0.7f, 0.65f, 0.6f, 0.55f, 0.5f, 0.475f, 0.45f, 0.425f,
    0.4f, 0.375f, 0.35f, 0.325f, 0.3f, 0.29f, 0.28f, 0.27f, 0.26f, 0.25f, 0.24f, 0.23f, 0.22f, 0.21f, 0.2f,
    0.195f, 0.19f, 0.185f, 0.18f, 0.175f, 0.17f, 0.165f, 0.16f, 0.155f, 0.15f, 0.145f, 0.14f, 0.135f, 0.13f,
    0.125f, 0.12f, 0.115f, 0.11f, 0.105f, 0.1f, 0.095f, 0.09f, 0.085f, 0.08f, 0.075f, 0.07f, 0.065f, 0.06f,
    0.059f, 0.058f, 0.057f, 0.056f, 0.055f, 0.054f, 0.053f, 0.052f, 0.051f, 0.05f, 0.049f, 0.048f, 0.047f,
    0.046f, 0.045f, 0.044f, 0.043f, 0.042f, 0.041f, 0.04f, 0.039f, 0.038f, 0.037f, 0.036f, 0.035f, 0.034f,
    0.033f, 0.032f, 0.031f, 0.03f, 0.029f, 0.028f, 0.027f, 0.026f, 0.025f, 0.024f, 0.023f, 0.022f, 0.021f,
    0.02f, 0.0195f, 0.019f, 0.0185f, 0.018f, 0.0175f, 0.017f, 0.0165f, 0.016f, 0.0155f, 0.015f, 0.0145f,
    0.014f, 0.0135f, 0.013f, 0.0125f, 0.012f, 0.0115f, 0.011f, 0.0105f, 0.01f, 0.0095f, 0.009f, 0.0085f,
    0.008f, 0.0075f, 0.007f, 0.0065f, 0.006f, 0.0055f, 0.005f, 0.0049f, 0.0045f, 0.004f, 0.0035f, 0.003f,
    0.0025f, 0.002f, 0.00195f, 0.0019f, 0.00185f, 0.0018f, 0.00175f, 0.0017f, 0.00165f, 0.0016f, 0.00155f,
    0.0015f, 0.00145f, 0.0014f, 0.00135f, 0.0013f, 0.00125f, 0.0012f, 0.00115f, 0.0011f, 0.00105f, 0.001f,
    0.00095f, 0.0009f, 0.00085f, 0.0008f, 0.00075f, 0.0007f, 0.00065f, 0.0006f, 0.00055f, 0.0005f, 0.00045f,
    0.0004f, 0.00035f, 0.0003f, 0.00025f, 0.0002f, 0.00015f, 0.0001f
};

// This and the next accessor read one end of the table, so they give the extremes, 0.999 and
// 0.0001, only as long as it descends.
float eadMostFrequentProbability() { return EAD_STANDARD_PROBABILITIES[0]; }

float eadRarestProbability() { return EAD_STANDARD_PROBABILITIES[kEadStandardProbabilities - 1]; }

namespace {

// max(0, d), with a difference that is not a number counted as 0.
float positivePart(float d) { return d > 0.0f ? d : 0.0f; }

}  // namespace

// Each relationship is handled only when its option is 1; one that is off leaves its outputs
// untouched. Error type 3, or 7 for the single standard stage, means absolute bounds, which become
// distances above and below the central value. Other types get the upper value copied as given,
// and their lower deviations are not written.
void TRNSFR(int& ilog, int& iwarn, int& ierr, int& idebug, int& ntran, int& nrat, int& nrunup, int& itrtyp,
            int& isttyp, int& iwrtyp, int& kopt, int& ktran, int& krat, int& krunup, int& ltran, int& lrat,
            int& lrunup, float& stlev, float& stdup, float& stdlw, float& tstdup, float& tstdlw, int* iopt,
            float* tran, float* dtrup, float* dtrlw, float* tranup, float* tranlw, float* wrun, float* dwrup,
            float* dwrlw, float* wrunup, float* wrunlw, float* srat, float* dsrup, float* dsrlw, float* serrup,
            float* serrlw) {
    ierr = 0;
    Vec1<int> opt(iopt);

    if (opt(2) == 1) {
        // Tested before the loop, so an oversized count writes no deviation at all; ntran equal to
        // ltran still passes.
        if (ntran > ltran) {
            writeFreeBoth(ilog, iwarn, "*** trnsfr ***");
            writeFreeBoth(ilog, iwarn, "number of values for flow transform must be <=", ltran);
            ierr = 1;
            return;
        }
        if (idebug > 2) {
            writeEmpty(ilog);
            writeEmpty(ilog);
            writeFree(ilog, "*** trnsfr flow transform ***");
            writeFree(ilog, "   outflow,upper and lower errrors");
        }
        for (int i = 0; i < ntran; ++i) {
            dtrup[i] = tranup[i];
            if (itrtyp == 3) {
                // A central flow of 100 with bounds 130 and 80 gives deviations 30 and 20. A bound
                // on the wrong side, say an upper one of 95, gives 0 rather than a negative
                // spread.
                dtrup[i] = positivePart(tranup[i] - tran[i]);
                dtrlw[i] = positivePart(tran[i] - tranlw[i]);
                if (idebug > 2) writeFree(ilog, tran[i], dtrup[i], dtrlw[i]);
            }
        }
    }

    if (opt(3) == 1) {
        if (nrat > lrat) {
            writeFreeBoth(ilog, iwarn, "*** trnsfr ***");
            writeFreeBoth(ilog, iwarn, "number of values for rating curve must be <= ", lrat);
            ierr = 1;
            return;
        }
        // Types above 4 describe the stage error by one value, so only the scalars are set and the
        // columns dsrup and dsrlw stay as they were. In type 7, stlev 20 with bounds 21.5 and 19
        // gives 1.5 and 1.
        if (isttyp > 4) {
            stdup = tstdup;
            if (isttyp == 7) {
                stdup = positivePart(tstdup - stlev);
                stdlw = positivePart(stlev - tstdlw);
                if (idebug > 2) {
                    writeEmpty(ilog);
                    writeEmpty(ilog);
                    writeFree(ilog, "*** trnsfr ***");
                    writeFree(ilog, "standard elev,upper and lower errors");
                    writeFree(ilog, stlev, stdup, stdlw);
                }
            }
        } else {
            if (idebug > 2) {
                writeEmpty(ilog);
                writeEmpty(ilog);
                writeFree(ilog, "*** trnsfr rating curve ***");
                writeFree(ilog, "   stage, upper bound and lower bound");
            }
            for (int i = 0; i < nrat; ++i) {
                dsrup[i] = serrup[i];
                if (isttyp == 3) {
                    dsrup[i] = positivePart(serrup[i] - srat[i]);
                    dsrlw[i] = positivePart(srat[i] - serrlw[i]);
                    if (idebug > 2) writeFree(ilog, srat[i], dsrup[i], dsrlw[i]);
                }
            }
        }
    }

    if (opt(4) == 1) {
        if (idebug > 2) {
            writeEmpty(ilog);
            writeEmpty(ilog);
            writeFree(ilog, "*** trnsfr ***");
            writeFree(ilog, "wind runup,upper and lower errors");
        }
        // The runup follows the same conversion: wrun 3 with bounds 4 and 2.5 gives 1 and 0.5.
        for (int i = 0; i < nrunup; ++i) {
            dwrup[i] = wrunup[i];
            if (iwrtyp == 3) {
                dwrup[i] = positivePart(wrunup[i] - wrun[i]);
                dwrlw[i] = positivePart(wrun[i] - wrunlw[i]);
                if (idebug > 2) writeFree(ilog, wrun[i], dwrup[i], dwrlw[i]);
            }
        }
    }
}

// Overwrites the values it sets whatever the caller passed, except nsimmn and nsimmx, which count
// as requests and are kept when usable. The checks on kevp and krisk come late, so a failure there
// leaves the probabilities, tolerances and simulation limits already replaced.
void DEFLT(int& ilog, int& iwarn, int& ierr, int& idebug, int& ifreq, int& ncalc, int& nfr, int& nevent,
           int& nrisk, int& kcalc, int& kfr, int& kevp, int& krisk, int& nev6, int& nsimmn, int& nsimmx, int& iseed,
           int& ncsmax, int* ievpos, float& pmax, float& pmin, float& ffrsav, float& fstsav, float& fevsav,
           float& eqtol, double& eadtol, float& alpha, float* pstd, float* pcalc, float* pevent, float* targyr) {
    ierr = 0;
    const int nstd = kEadStandardProbabilities;
    // pcalc is filled to nstd elements below, so a smaller kcalc has to stop the routine first;
    // only ierr has changed at this point.
    if (kcalc < nstd) {
        writeFreeBoth(ilog, iwarn, "*** error deflt ***");
        writeFreeBoth(ilog, iwarn, "   number of standard probabilities ", nstd);
        writeFreeBoth(ilog, iwarn, "   number of standard probabilities ", nstd);
        writeFreeBoth(ilog, iwarn, "   too great for array dimensions kcalc ", kcalc);
        ierr = 1;
        return;
    }
    // Both counts start equal, and pstd and pcalc start as identical copies; the event search
    // below reads pstd up to ncalc.
    ncalc = nstd;
    nfr = nstd;
    for (int i = 0; i < nstd; ++i) {
        pstd[i] = EAD_STANDARD_PROBABILITIES[i];
        pcalc[i] = EAD_STANDARD_PROBABILITIES[i];
    }
    pmax = EAD_STANDARD_PROBABILITIES[0];
    pmin = EAD_STANDARD_PROBABILITIES[nstd - 1];

    ffrsav = 0.25f;
    fstsav = 0.025f;
    fevsav = 0.1f;
    eqtol = 0.0001f;
    eadtol = 0.01;
    alpha = 0.05f;
    // The constant replaces any seed the caller passed, so each call hands back the same one.
    iseed = 1331124727;

    // A minimum of zero or less becomes 100, but the maximum takes its default only when it is
    // exactly 0. A negative maximum falls through to the next test.
    if (nsimmn <= 0) nsimmn = 100;
    if (nsimmx == 0) nsimmx = 500000;
    // Has to follow both defaults, because it compares the settled values: nsimmn 0 and nsimmx 50
    // end as 100 and 100.
    if (nsimmx < nsimmn) {
        writeFree(ilog, "*** warning deflt ***");
        writeFree(ilog, "   maximum number of simulations less than minimum");
        writeFree(ilog, "   maximum set to minimum of ", nsimmn);
        nsimmx = nsimmn;
    }

    ncsmax = 10000;
    nevent = kEadEvents;
    if (kevp < kEadEvents) {
        ierr = 1;
        writeFreeBoth(ilog, iwarn, "*** error deflt ***");
        writeFreeBoth(ilog, iwarn, "   number of probabilities for event simulation ", kEadEvents);
        writeFreeBoth(ilog, iwarn, "   greater than dimension of array pevent ", kevp);
        return;
    }

    static const float kEvents[kEadEvents] = {0.1f, 0.04f, 0.02f, 0.01f, 0.004f, 0.002f};
    static const int kPositions[kEadEvents] = {30, 41, 45, 55, 61, 62};
    // Starting positions, kept for an event only if the search below finds no matching
    // probability. With the present table all six are found and replaced.
    for (int j = 0; j < kEadEvents; ++j) ievpos[j] = kPositions[j];
    // Positions count from 1, hence the i - 1. The probability 0.1 is the 50th table value, so
    // ievpos[0] becomes 50.
    for (int i = 1; i <= ncalc; ++i) {
        for (int j = 0; j < kEadEvents; ++j) {
            float d = pstd[i - 1] - kEvents[j];
            if (d < 0) d = -d;
            // The tolerance is far below the smallest gap between table values, 0.00005, so an
            // event matches one entry at most.
            if (d < 1e-6f) {
                ievpos[j] = i;
                break;
            }
        }
    }
    for (int j = 0; j < kEadEvents; ++j) pevent[j] = kEvents[j];

    nrisk = 3;
    // When this check fails nrisk is already 3, while targyr is still untouched.
    if (krisk < 3) {
        ierr = 1;
        writeFreeBoth(ilog, iwarn, "*** error deflt ***");
        writeFreeBoth(ilog, iwarn, "    number of values for flood risk calc ", 3);
        writeFreeBoth(ilog, iwarn, "    greater than dimension of targyr, krisk ", krisk);
        return;
    }
    targyr[0] = 10.0f;
    targyr[1] = 30.0f;
    targyr[2] = 50.0f;

    if (idebug > 0) {
        writeFree(ilog, "*** debug from deflt ***");
        writeFree(ilog, "    these are default values ");
        writeFree(ilog, "number of standard probability values ", ncalc);
        writeFree(ilog, "standard exceedance probabilities ");
        writeVector(ilog, pstd, ncalc);
        writeFree(ilog, "computation exceedance probabilities ");
        writeVector(ilog, pcalc, ncalc);
        writeFree(ilog, "maximum exceedance probability ", pmax);
        writeFree(ilog, "minimum exceedance probability ", pmin);
        writeFree(ilog, "fraction for saving freq curves ", ffrsav);
        writeFree(ilog, "fraction for saving statistics ", fstsav);
        writeFree(ilog, "fraction for saving event statistics ", fevsav);
        writeFree(ilog, "fraction tolerance for real variable equality", eqtol);
        writeFree(ilog, "fraction numeric error for ead ", eadtol);
        writeFree(ilog, "significance level for ead numeric error ", alpha);
        writeFree(ilog, "random number seed ", iseed);
        writeFree(ilog, "minimum number of simulations ", nsimmn);
        writeFree(ilog, "maximum number of simulations ", nsimmx);
    }
}

// Takes the class counts from the array dimensions, one fewer than kec and kstgcl. The divisors 89
// and 29 are constants that do not follow those dimensions, so another dimension changes how far
// the limits reach, not the step between them.
void CLASS(int& ilog, int& ierr, int& idebug, int& nevent, int& neadcl, int& necl, int& nev6, int& kec,
           int& kstgcl, float& eadmin, float& eadmax, float& aepmin, float& aepmax, float* sevmx, float* sevmn,
           float* eadcl, float* stgcl, float* aepcl) {
    ierr = 0;
    neadcl = kec - 1;
    necl = kstgcl - 1;
    const int ncl = neadcl;  // 89 limits, as the classes are counted
    {
        // For eadmin 100 and eadmax 200 the range is 90 to 220 and the step 130 / 89, about 1.46.
        // The last of 89 limits lies one step short of hi, near 218.5.
        const float lo = 0.9f * eadmin, hi = 1.1f * eadmax;
        for (int i = 1; i <= ncl; ++i) eadcl[i - 1] = lo + static_cast<float>(i - 1) * (hi - lo) / 89.0f;
    }
    {
        // Probabilities are widened by only 1 percent at each end: 0.01 and 0.02 become 0.0099 and
        // 0.0202.
        const float lo = 0.99f * aepmin, hi = 1.01f * aepmax;
        for (int i = 1; i <= ncl; ++i) aepcl[i - 1] = lo + static_cast<float>(i - 1) * (hi - lo) / 89.0f;
    }
    Mat1<float> stg(stgcl, kstgcl);
    // Each event has its own range, not widened: stages 10 to 39 give the limits 10, 11, 12 and so
    // on. Equal extremes put all limits of that event at one stage.
    for (int j = 1; j <= nevent; ++j)
        for (int i = 1; i <= necl; ++i)
            stg(i, j) = sevmn[j - 1] + static_cast<float>(i - 1) * (sevmx[j - 1] - sevmn[j - 1]) / 29.0f;

    if (idebug > 0) {
        writeFree(ilog, "*** debug from class ***");
        writeFree(ilog, std::string("    eadmax ") + freeNumber(eadmax) + " eadmin " + freeNumber(eadmin));
        writeFree(ilog, "    damage class limits ");
        writeFree(ilog, "    eadcl ");
        writeVector(ilog, eadcl, ncl);
        writeFree(ilog, "*** debug from class ***");
        writeFree(ilog, "    event stage class limits ");
        // A block holds at most seven events, so nine print as 1 to 7 and then 8 to 9. Labels and
        // columns are each ten characters wide while the numbers fit their fields, which keeps the
        // rows aligned.
        for (int j0 = 1; j0 <= nevent; j0 += 7) {
            const int j1 = std::min(nevent, j0 + 6);
            std::string head = "  event   ", mx = "max stage ", mn = "min stage ";
            for (int j = j0; j <= j1; ++j) {
                head += "    " + fmtInt(j, 2) + "    ";
                mx += " " + fmtFixed(sevmx[j - 1], 7, 1) + "  ";
                mn += " " + fmtFixed(sevmn[j - 1], 7, 1) + "  ";
            }
            writeLine(ilog, head);
            writeLine(ilog, mx);
            writeLine(ilog, mn);
            for (int i = 1; i <= necl; ++i) {
                std::string row = blanks(10);
                for (int j = j0; j <= j1; ++j) row += " " + fmtFixed(stg(i, j), 7, 1) + "  ";
                writeLine(ilog, row);
            }
        }
    }
}

void FLUSH(int& /*channel*/) {}

}  // namespace eadlib
