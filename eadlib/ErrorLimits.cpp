// Error-limit curves of uncertain tables.
#include "ErrorLimits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "NumericsFrame.h"
#include "Distributions.h"
#include "Vec1.h"

using namespace eadlib;

namespace {

// Limit levels (exceedance probabilities): -2, -1, +1, +2 standard deviations
// for the normal and log-normal types, fixed levels for the others.
constexpr std::array<float, 4> kDeviationLevels = {0.97725f, 0.8413f, 0.1587f, 0.02275f};
// Both level tables run from high to low exceedance probability, so the first curve is the lowest
// limit and the fourth the highest.
constexpr std::array<float, 4> kFixedLevels = {0.95f, 0.75f, 0.25f, 0.05f};

// Types 1 to 4 are normal, log-normal, triangular and uniform with errors given row by row. Types
// 5 to 8 repeat them in the same order with errors derived from a single level.
bool isNormalOrLogNormal(int itype) { return itype == 1 || itype == 2 || itype == 5 || itype == 6; }
bool isLogNormal(int itype) { return itype == 2 || itype == 6; }
bool isTriangular(int itype) { return itype == 3 || itype == 7; }
bool isGlobal(int itype) { return itype >= 5 && itype <= 8; }

// A trace line: a label ending in a blank followed by the value.
template <class Value>
std::string labelled(std::string_view label, const Value& value) {
    return std::string(label) + freeNumber(value);
}

// A row of the trace tables: 10 blanks, then each value in 8 columns with 2
// decimals between blanks.
std::string traceRow(std::initializer_list<float> values) {
    std::string row(10, ' ');
    for (float v : values) row += " " + fmtFixed(v, 8, 2) + " ";
    return row;
}

}  // namespace

// Brings the different error inputs to one form, a central value with an upper and a lower error
// per row, and then has ERRCRV compute one curve for each of four probabilities. Types 5 to 8 get
// their row errors from RATERR, and the triangular types need ANGLE before the curves. On failure
// ierr becomes 1; otherwise it stays as the caller passed it.
void ERRBND(int& ierr, const int& idebug, const int& itype, const int& n, const int& ndim, const float& stlev,
            const float& tstdup, const float& tstdlw, float* x, float* errup, float* errlw, float* width,
            float* split, float* c1, float* c2, float* c3, float* c4) {
    ScopedChannel logFile(kLogChannel, NumericsFile::Log, OpenMode::Append);
    ScopedChannel warnFile(kWarnChannel, NumericsFile::Warning, OpenMode::Append);
    const int ilog = kLogChannel;
    const int iwarn = kWarnChannel;
    const std::string header = std::string(14, ' ') + "x" + std::string(7, ' ') + "upper" + std::string(5, ' ') + "lower";

    if (idebug >= 5) {
        writeLine(ilog, debugHead("errbnd"));
        writeLine(ilog, labelled("    idebug ", idebug));
        writeLine(ilog, labelled("    error type itype ", itype));
        writeLine(ilog, labelled("    number of input values ", n));
        writeLine(ilog, labelled("    stlev, level where error constant ", stlev));
        writeLine(ilog, labelled("    tstdup, upper bound at stlev ", tstdup));
        writeLine(ilog, labelled("    tstdlw, lower bound at stlev ", tstdlw));
        writeLine(ilog, header);
        // For types 5 to 8 errup and errlw are results of this call, so there are no input errors
        // to print yet.
        if (itype < 5) {
            Vec1<float> xv(x, ndim), up(errup, ndim), lw(errlw, ndim);
            for (int i = 1; i <= n; ++i) writeLine(ilog, traceRow({xv(i), up(i), lw(i)}));
        }
    }

    // The working vectors below have a fixed size, so this test has to come before they are
    // filled.
    if (n > ERRBND_MAX_VALUES) {
        for (int channel : {ilog, iwarn}) {
            writeFree(channel, "*** errbnd ***");
            writeFree(channel, "number of values", n, "exceeds dimension of local variable", ERRBND_MAX_VALUES);
        }
        ierr = 1;
        return;
    }
    // Type 0 has no uncertainty: the function returns with the four curves unwritten.
    if (itype == 0) return;

    // Working vectors: central values (logarithms for the log-normal types),
    // upper and lower errors or deviations, and the triangle of each row.
    std::array<float, ERRBND_MAX_VALUES> central{}, upper{}, lower{}, rowWidth{}, rowSplit{};
    Vec1<float> xv(x, ndim), up(errup, ndim), lw(errlw, ndim);
    Vec1<float> cv(central.data(), ERRBND_MAX_VALUES), uw(upper.data(), ERRBND_MAX_VALUES),
        lwk(lower.data(), ERRBND_MAX_VALUES);

    if (isGlobal(itype)) {
        float upperAtLevel = tstdup;
        float lowerAtLevel = tstdlw;
        // Type 7 passes bounds, whereas RATERR scales errors, so they become distances from the
        // level: level 10 with bounds 12 and 9 gives 2 and 1. A bound on the wrong side of the
        // level counts as 0.
        if (itype == 7) {
            upperAtLevel = std::max(tstdup - stlev, 0.0f);
            lowerAtLevel = std::max(stlev - tstdlw, 0.0f);
        }
        // RATERR clears its flag on entry; a local one keeps it from overwriting the caller's
        // ierr.
        int raterrFlag = 0;
        RATERR(ilog, iwarn, idebug, raterrFlag, n, ndim, stlev, upperAtLevel, lowerAtLevel, x, upper.data(),
               lower.data());
        if (raterrFlag != 0) {
            writeLineBoth(ilog, iwarn, errorHead("errbnd", "raterr"));
            ierr = 1;
            return;
        }
    } else if (itype == 3) {
        // Type 3 also gives bounds, here one pair per row: x = 10 with bounds 13 and 9 becomes the
        // errors 3 and 1.
        for (int i = 1; i <= n; ++i) {
            uw(i) = std::max(up(i) - xv(i), 0.0f);
            lwk(i) = std::max(xv(i) - lw(i), 0.0f);
        }
    } else {
        // Types 1 and 2: the row errors; type 4: the row widths in argument 10.
        for (int i = 1; i <= n; ++i) {
            uw(i) = up(i);
            lwk(i) = itype == 4 ? 0.0f : lw(i);
        }
    }

    if (isTriangular(itype)) {
        ANGLE(n, ndim, upper.data(), lower.data(), rowWidth.data(), rowSplit.data());
        Vec1<float> wv(width, ndim), sv(split, ndim);
        for (int i = 1; i <= n; ++i) {
            wv(i) = rowWidth[i - 1];
            sv(i) = rowSplit[i - 1];
        }
    }

    // The log-normal types work on logarithms. Every value is checked before
    // any is converted, so a failure leaves the caller's values as they were.
    if (isLogNormal(itype)) {
        for (int i = 1; i <= n; ++i) {
            if (xv(i) <= 0.0f) {
                for (int channel : {ilog, iwarn}) {
                    writeLine(channel, errorHead("errbnd"));
                    writeLine(channel, "   logarithm of zero not possible ");
                    writeLine(channel, "   x(i) " + freeNumber(xv(i)) + " i " + freeNumber(i));
                }
                ierr = 1;
                return;
            }
        }
        // From here the errors of these types are added to base-10 logarithms, so they are in
        // log10 units. For x = 100 and an error of 0.1, two deviations up give 2 + 0.2 = 2.2,
        // which the loop after ERRCRV turns back into about 158.5.
        for (int i = 1; i <= n; ++i) cv(i) = std::log10(xv(i));
    } else {
        for (int i = 1; i <= n; ++i) cv(i) = xv(i);
    }

    const std::array<float, 4>& levels = isNormalOrLogNormal(itype) ? kDeviationLevels : kFixedLevels;
    float* curves[4] = {c1, c2, c3, c4};
    for (int l = 0; l < 4; ++l)
        ERRCRV(ilog, itype, n, ndim, levels[l], central.data(), upper.data(), lower.data(), rowWidth.data(),
               rowSplit.data(), curves[l]);

    if (isLogNormal(itype)) {
        for (float* curve : curves) {
            Vec1<float> cu(curve, ndim);
            for (int i = 1; i <= n; ++i) cu(i) = std::pow(10.0f, cu(i));
        }
    }

    if (idebug >= 5) {
        writeLine(ilog, "*** debug from errbnd ***");
        writeLine(ilog, "");
        writeLine(ilog, "");
        writeLine(ilog, std::string(51, ' ') + "confidence limit");
        std::string levelHeader = header;
        for (float level : levels) levelHeader += "   " + fmtFixed(level, 4, 2) + "   ";
        writeLine(ilog, levelHeader);
        Vec1<float> v1(c1, ndim), v2(c2, ndim), v3(c3, ndim), v4(c4, ndim);
        for (int i = 1; i <= n; ++i) writeLine(ilog, traceRow({xv(i), uw(i), lwk(i), v1(i), v2(i), v3(i), v4(i)}));
    }

    // Returns the row errors derived by RATERR to the caller. For type 7 these are distances from
    // x, not bounds.
    if (isGlobal(itype)) {
        for (int i = 1; i <= n; ++i) {
            up(i) = uw(i);
            lw(i) = lwk(i);
        }
    }
}

// Spreads one error, known at the level stlev, over the table: it grows in proportion from 0 at
// the first row to the full value at stlev and stays constant above. The rows must be in ascending
// order. For stages 10, 12, 14, 16 with level 14 and error 2, the rows get 0, 1, 2, 2.
void RATERR(const int& ilog, const int& iwarn, const int& idebug, int& ierr, const int& n, const int& ndim,
            const float& stlev, const float& errup, const float& errlw, const float* srat, float* serrup,
            float* serrlw) {
    ierr = 0;
    Vec1<const float> s(srat, ndim);
    Vec1<float> su(serrup, ndim), sl(serrlw, ndim);

    auto fail = [&](std::string_view which, float tableValue) {
        for (int channel : {ilog, iwarn}) {
            writeLine(channel, errorHead("raterr"));
            writeLine(channel, "    input stage where rating curve error  ");
            writeLine(channel, "    constant is outside range of table");
            writeLine(channel, "    input stage " + freeNumber(stlev) + std::string(which) + freeNumber(tableValue));
        }
        ierr = 1;
    };

    // This also keeps the divisor stlev - s(1) above zero in the interpolation below.
    if (s(1) >= stlev) {
        fail(" min table ", s(1));
        return;
    }
    int first = 0;  // first element above the level
    for (int i = 2; i <= n; ++i) {
        if (s(i) > stlev) {
            first = i;
            break;
        }
    }
    if (first == 0) {
        // No row lies above the level, so the table must reach it to within 0.001. Then first = n
        // + 1 sends every row after the first through the interpolation and leaves the constant
        // part empty.
        if (std::fabs(stlev - s(n)) > 0.001f) {
            fail(" max table ", s(n));
            return;
        }
        first = n + 1;
    }

    su(1) = 0.0f;
    sl(1) = 0.0f;
    for (int k = 2; k <= first - 1; ++k) {
        const float f = (s(k) - s(1)) / (stlev - s(1));
        su(k) = f * errup;
        sl(k) = f * errlw;
    }
    for (int k = first; k <= n; ++k) {
        su(k) = errup;
        sl(k) = errlw;
    }

    if (idebug >= 1) {
        writeLine(ilog, debugHead("raterr"));
        writeLine(ilog, labelled("    stage where error constant ", stlev));
        writeLine(ilog, labelled("    upper bound error ", errup));
        writeLine(ilog, labelled("    lower bound error ", errlw));
        writeLine(ilog, "    rating curve with errors ");
        writeLine(ilog, "srat,serrup,serrlw ");
        for (int k = 1; k <= n; ++k) writeFree(ilog, s(k), su(k), sl(k));
    }
}

// Computes one curve, the values exceeded with probability p. The normal types use errup as the
// standard deviation on both sides and do not read errlw. Types outside 0 to 8 leave the curve
// untouched.
void ERRCRV(const int& ilog, const int& itype, const int& n, const int& ndim, const float& p, const float* central,
            const float* errup, const float* errlw, const float* width, const float* split, float* curve) {
    Vec1<const float> c(central, ndim), up(errup, ndim);
    Vec1<float> out(curve, ndim);
    switch (itype) {
    case 0:
        for (int i = 1; i <= n; ++i) out(i) = c(i);
        break;
    case 1:
    case 5: {
        int sndisiFlag = 0;  // the fixed levels cannot fail; SNDISI reports on ilog if they did
        const float z = SNDISI(ilog, p, sndisiFlag);
        // Holds the curve at or above the first central value: with c(1) = 10, a row of 11 with
        // deviation 1 at z = -2 would fall to 9 and is raised to 10. The log-normal case has no
        // such floor.
        for (int i = 1; i <= n; ++i) out(i) = std::max(c(i) + z * up(i), c(1));
        break;
    }
    case 2:
    case 6: {
        int sndisiFlag = 0;
        const float z = SNDISI(ilog, p, sndisiFlag);
        for (int i = 1; i <= n; ++i) out(i) = c(i) + z * up(i);
        break;
    }
    case 3:
    case 7:
        // Lower bound central - errlw, mode central, upper bound central + errup.
        TRIANG(n, ndim, p, central, errlw, errup, width, split, curve);
        break;
    case 4:
    case 8:
        // Here errup is the full width centred on the value: width 4 around 10 at p = 0.95 gives
        // 10 - 0.45 * 4 = 8.2.
        UNIFRM(n, ndim, p, central, errup, curve);
        break;
    default:
        break;
    }
}

// Computes the triangle's full width and the share of it below the mode, as TRIANG expects them:
// errors 3 above and 1 below give width 4 and split 0.25. A row without error gets split 0, which
// avoids dividing by zero.
void ANGLE(const int& n, const int& ndim, const float* up, const float* lw, float* width, float* split) {
    Vec1<const float> u(up, ndim), l(lw, ndim);
    Vec1<float> w(width, ndim), s(split, ndim);
    for (int i = 1; i <= n; ++i) {
        w(i) = u(i) + l(i);
        s(i) = w(i) > 0.0f ? l(i) / w(i) : 0.0f;
    }
}
