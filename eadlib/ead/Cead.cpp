// Trapezoid integral of one damage-probability curve.

#include "ead/EadFormat.h"
#include "ead/EadInternal.h"

namespace eadlib {

// Integrates damage over falling exceedance probabilities from point ibeg to nsfr and overwrites
// ead with the result; debug levels from 4 up also print the curve.
void CEAD(int& ibeg, int& ilog, int& idebug, int& isim, int& nsfr, int& kfr, float& ead, float* damage,
          float* prob) {
    Vec1<float> d(damage), p(prob);
    float sum = 0.0f;
    // Damages 0, 100, 200 at probabilities 0.5, 0.1, 0.01 give 20 + 13.5, and the tail below adds
    // 2. With ibeg equal to nsfr only the tail remains.
    for (int i = ibeg; i <= nsfr - 1; ++i) sum += (d(i) + d(i + 1)) / 2.0f * (p(i) - p(i + 1));
    // The damage at the smallest probability holds for every rarer event.
    if (nsfr >= 1) sum += p(nsfr) * d(nsfr);
    ead = sum;

    if (idebug >= 4) {
        writeEmpty(ilog);
        writeLine(ilog, "Damage-Probability Curve in CEAD, EAD = " + fmtFixed(ead, 12, 3) + blanks(4) + "ISIM= " +
                            fmtInt(isim, 8));
        writeLine(ilog, rjust("j", 5) + rjust("Prob", 10) + rjust("Damage", 12));
        writeLine(ilog, " " + repeat('-', 4) + " " + repeat('-', 9) + " " + repeat('-', 11));
        for (int i = ibeg; i <= nsfr; ++i)
            writeLine(ilog, fmtInt(i, 5) + fmtFixed(p(i), 10, 6) + fmtFixed(d(i), 12, 3));
    }
}

}  // namespace eadlib
