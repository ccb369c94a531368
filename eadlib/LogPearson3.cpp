// Log-Pearson type III frequency curves and their confidence limits.
#include "LogPearson3.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "FrequencyFactors.h"
#include "NumericsFrame.h"
#include "Distributions.h"
#include "Vec1.h"

using namespace eadlib;

// The ordinates descend, so the flows read off the finished curve rise with the index. LP3CRV
// copies them one for one into prob, and the working vectors in LPIII take their length from the
// same constant, so a change in the number of ordinates must be made in LP3_STANDARD_ORDINATES as
// well.
const float LP3_STANDARD_PROBABILITIES[LP3_STANDARD_ORDINATES] = {
    0.999f, 0.99f,  0.95f,  0.90f,  0.80f,  0.70f,   0.50f,  0.475f, 0.45f,  0.425f,  0.40f,
    0.375f, 0.35f,  0.325f, 0.30f,  0.27f,  0.25f,   0.22f,  0.20f,  0.175f, 0.15f,   0.125f,
    0.10f,  0.09f,  0.08f,  0.07f,  0.06f,  0.05f,   0.04f,  0.03f,  0.02f,  0.015f,  0.01f,
    0.009f, 0.008f, 0.007f, 0.006f, 0.005f, 0.004f,  0.003f, 0.002f, 0.001f, 0.0005f, 0.0001f,
};

namespace {

// Confidence levels of the four limit curves, as exceedance probabilities of
// the confidence statement: the 0.95 curve lies below the computed curve.
constexpr std::array<float, 4> kConfidenceLevels = {0.95f, 0.75f, 0.25f, 0.05f};

// Skews beyond this magnitude lie outside the frequency-factor table.
constexpr float kSkewLimit = 3.049f;

// A trace line: a label ending in a blank followed by the values, separated by blanks.
template <class... Values>
std::string labelled(std::string_view label, const Values&... values) {
    // The label brings its own trailing blank, so the first value gets no separator and each later
    // one gets a single blank: the label "flows " with 1 and 2 gives "flows 1 2".
    std::string line(label);
    bool first = true;
    ((line += (first ? "" : " "), line += freeNumber(values), first = false), ...);
    return line;
}

// Inverse of the base-10 logarithm in which the statistics are expressed; it turns a log flow back
// into a flow.
float tenTo(float logValue) { return std::pow(10.0f, logValue); }

}  // namespace

// Works in two steps that must keep this order: LP3CRV supplies the curve together with the
// frequency factors, then LP3CL shifts those factors once for each confidence level. A failure
// ends the routine at once, so results computed before it stay in the caller's vectors while the
// later ones are not written.
void LPIII(int& ierr, const int& idebug, const int& itype, const int& nrec, int& nord, const int& ndim,
           const float* q3, float* stats, float* flow, float* prob, float* cl95, float* cl75, float* cl25,
           float* cl05) {
    // Both channels must be open before LP3CRV and LP3CL run, because those receive only the
    // channel numbers and write to them directly.
    ScopedChannel logFile(kLogChannel, NumericsFile::Log, OpenMode::Append);
    ScopedChannel warnFile(kWarnChannel, NumericsFile::Warning, OpenMode::Append);
    const int ilog = kLogChannel;
    const int iwarn = kWarnChannel;
    ierr = 0;

    // A view of the caller's statistics, not a copy: what LP3CRV derives for itype 1 reaches LP3CL
    // and the caller through it.
    Vec1<float> st(stats, 3);
    if (idebug >= 2) {
        writeLine(ilog, "*** debug output from lpiii ***");
        writeLine(ilog, labelled("flag for type of lpiii data ", itype));
        writeLine(ilog, labelled("record length ", nrec));
        if (itype == 0) {
            writeLine(ilog, labelled("mean, std dev, skew of log flows ", st(1), st(2), st(3)));
        } else if (itype == 1) {
            Vec1<const float> q(q3, 3);
            writeLine(ilog, labelled("50%, 10%, 1% flows ", q(1), q(2), q(3)));
        }
    }

    // Working vectors of the 44 ordinates: log flows and frequency factors.
    std::array<float, LP3_STANDARD_ORDINATES> logFlow{};
    std::array<float, LP3_STANDARD_ORDINATES> kFactor{};
    const int nstd = LP3_STANDARD_ORDINATES;
    const int nwork = LP3_STANDARD_ORDINATES;
    // All 44 ordinates are written whatever ndim is, so flow, prob and the limit vectors need room
    // for 44. With a skew beyond the table limit the curve is still filled in, but ierr comes back
    // as 1 and no limits follow.
    LP3CRV(ilog, iwarn, ierr, idebug, itype, nstd, nord, nwork, ndim, st(1), st(2), st(3), q3, flow,
           logFlow.data(), kFactor.data(), LP3_STANDARD_PROBABILITIES, prob);
    if (ierr != 0) {
        writeLineBoth(ilog, iwarn, errorHead("lpiii", "lp3crv"));
        return;
    }

    // The limits need 2N - 2 > 0: with a shorter record they are not defined.
    if (nrec < 2) {
        // The check comes after the curve, so flow and prob already hold valid ordinates when a
        // short record is refused; only the limit vectors are left unwritten.
        writeLineBoth(ilog, iwarn, errorHead("lpiii"));
        writeLineBoth(ilog, iwarn, "    record length less than 2, confidence limits not defined ");
        writeLineBoth(ilog, iwarn, labelled("    record length ", nrec));
        ierr = 1;
        return;
    }

    // Passed as reals because TPROX computes with them: a record of 30 years gives en = 30 and en2
    // = 58.
    const float en = static_cast<float>(nrec);
    const float en2 = static_cast<float>(2 * nrec - 2);
    // The order must match kConfidenceLevels, since one index picks both the level and the vector
    // that receives its curve.
    float* limits[4] = {cl95, cl75, cl25, cl05};
    for (int l = 0; l < 4; ++l) {
        const float level = kConfidenceLevels[l];
        // logFlow serves as scratch space here: each call overwrites it, and after the first one
        // the log flows of the computed curve are gone. kFactor is only read and must stay as
        // LP3CRV left it for all four calls.
        LP3CL(ilog, iwarn, ierr, nord, ndim, level, st(1), st(2), en, en2, kFactor.data(), logFlow.data(),
              limits[l]);
        if (ierr != 0) {
            writeLineBoth(ilog, iwarn, errorHead("lpiii", "lp3cl"));
            writeLineBoth(ilog, iwarn, labelled("    confidence limit ", level));
            return;
        }
    }

    if (idebug >= 1) {
        writeLine(ilog, "**** lpiii computed frequency curve and limits");
        writeLine(ilog, "");
        writeLine(ilog, "");
        writeLine(ilog, std::string(31, ' ') + "confidence limits");
        std::string header = "   prob      flow   ";
        for (float level : kConfidenceLevels) header += "   " + fmtFixed(level, 5, 2) + "   ";
        writeLine(ilog, header);
        Vec1<float> p(prob, ndim), q(flow, ndim);
        Vec1<float> c95(cl95, ndim), c75(cl75, ndim), c25(cl25, ndim), c05(cl05, ndim);
        for (int i = 1; i <= nord; ++i) {
            std::string row = " " + fmtFixed(p(i), 7, 4) + "  ";
            for (float v : {q(i), c95(i), c75(i), c25(i), c05(i)}) row += " " + fmtFixed(v, 9, 0) + " ";
            writeLine(ilog, row);
        }
    }
}

// With itype 1 the statistics are first fitted to the three flows and stored in mean, sd and skew;
// from there on both types share the same loop, which reads only these three values.
void LP3CRV(const int& ilog, const int& iwarn, int& ierr, const int& idebug, const int& itype, const int& nstd,
            int& nord, const int& nwork, const int& ndim, float& mean, float& sd, float& skew, const float* q3,
            float* flow, float* logflow, float* kfac, const float* pstd, float* prob) {
    // Set before the flows are checked, so nord is 44 even when the routine fails and leaves the
    // curve unwritten.
    nord = nstd;
    if (idebug >= 3) {
        writeLine(ilog, "debug output from lp3crv ");
        writeLine(ilog, labelled("synthetic statistics flag ", itype));
        if (itype == 0)
            writeLine(ilog, "mean " + freeNumber(mean) + " std dev " + freeNumber(sd) + " skew " + freeNumber(skew));
    }

    // PT3 prints its warning for a value of 0 or less, so a skew beyond the limit puts one warning
    // block in the log for each ordinate, 44 in all, and two more when the statistics are derived
    // from flows.
    const int noWarningSuppression = 0;
    const int zToK = 0;
    if (itype == 1) {
        Vec1<const float> q(q3, 3);
        const float q50 = q(1), q10 = q(2), q01 = q(3);
        // The statistics are those of the flows' logarithms: a 50 % flow of 0 or less
        // has none, and would give a curve of NaN reported as success.
        if (q50 <= 0.0f || q10 - q50 < 0.00001f || q01 - q10 < 0.00001f) {
            ierr = 1;
            writeFree(ilog, "*** error lp3crv ***");
            writeFree(ilog, "inconsistent flows specified for", "synthetic statistics");
            writeFree(ilog, "50%", q50, "10%", q10, "1%", q01);
            return;
        }
        ierr = 0;
        const float l50 = std::log10(q50);
        const float l10 = std::log10(q10);
        const float l01 = std::log10(q01);
        // The skew follows from how the upper part of the curve bends against the lower part. Log
        // flows of 3.0, 3.5 and 3.8 give 3.12 * 0.3 / 0.5 - 2.5 = -0.628; a ratio near 0.801 gives
        // a skew of about zero.
        const float g = 3.12f * (l01 - l10) / (l10 - l50) - 2.5f;
        const float z50 = 0.0f;
        const float p01 = 0.01f;
        const float k50 = PT3(ilog, noWarningSuppression, zToK, z50, g, ierr);
        const float z01 = SNDISI(ilog, p01, ierr);
        const float k01 = PT3(ilog, noWarningSuppression, zToK, z01, g, ierr);
        // Log flow is linear in the frequency factor, so two points fix the line. With l50 = 3.0,
        // l01 = 3.8, k50 = 0.1 and k01 = 1.9, s is 0.8 / 1.8 = 0.444 and m is 3.0 - 0.044 = 2.956.
        // The line passes through the 50 % and 1 % flows; the 10 % flow acts only through the
        // skew.
        const float s = (l01 - l50) / (k01 - k50);
        const float m = l50 - k50 * s;
        mean = m;
        sd = s;
        skew = g;
        if (idebug >= 3) {
            writeLine(ilog, labelled("50%,10%,1%, flows ", q50, q10, q01));
            writeLine(ilog, labelled("synthetic skew ", g));
            writeLine(ilog, labelled("50%,1% lp III deviates   ", k50, k01));
            writeLine(ilog, labelled("synthetic mean ", m));
            writeLine(ilog, labelled("synthetci standard deviation ", s));
        }
    }

    Vec1<const float> ps(pstd, nstd);
    Vec1<float> q(flow, ndim), p(prob, ndim), lq(logflow, nwork), k(kfac, nwork);
    for (int i = 1; i <= nord; ++i) {
        const float z = SNDISI(ilog, ps(i), ierr);
        // The factor is kept as well as used, because LP3CL builds the limits from it. A mean of
        // 3, a standard deviation of 0.2 and a factor of 2 give a log flow of 3.4 and a flow of
        // about 2512.
        k(i) = PT3(ilog, noWarningSuppression, zToK, z, skew, ierr);
        lq(i) = mean + k(i) * sd;
        q(i) = tenTo(lq(i));
        p(i) = ps(i);
    }

    if (idebug >= 1) {
        writeLine(ilog, "computed lp III frequency curve");
        writeLine(ilog, "    i Probability    Log Flow        Flow");
        for (int i = 1; i <= nord; ++i)
            writeLine(ilog, fmtInt(i, 5) + fmtFixed(p(i), 12, 6) + fmtFixed(lq(i), 12, 6) + fmtFixed(q(i), 12, 1));
    }
}

// Replaces each frequency factor by one adjusted for the record length and the confidence level,
// then applies the same mean and standard deviation as the curve. The skew has no argument of its
// own: it enters only through kfac.
void LP3CL(const int& ilog, const int& iwarn, int& ierr, const int& nord, const int& ndim, const float& clevel,
           const float& mean, const float& sd, const float& en, const float& en2, const float* kfac,
           float* logflow, float* clflow) {
    // The deviate depends on the level alone, so one value serves all ordinates.
    const float zc = SNDISI(ilog, clevel, ierr);
    if (ierr != 0) {
        writeLineBoth(ilog, iwarn, labelled("*** error lp3cl calling sndisi, climit ", clevel));
        ierr = 1;
        return;
    }
    Vec1<const float> k(kfac, nord);
    Vec1<float> lq(logflow, nord), q(clflow, ndim);
    for (int i = 1; i <= nord; ++i) {
        const float kc = TPROX(k(i), en, en2, zc);
        lq(i) = mean + kc * sd;
        q(i) = tenTo(lq(i));
    }
}

// Interpolates linearly in both directions of the table, between two deviate rows and two skew
// columns. Only positive skews are looked up; negative ones are mirrored before the search and the
// result is mirrored back.
float PT3(const int& ilog, const int& iwarnsw, const int& idir, const float& value, const float& skew, int& ierr) {
    ierr = 0;
    // At zero skew the factor equals the deviate, so the value is the answer in either direction
    // of conversion and the table is not needed.
    if (skew > -0.0001f && skew <= 0.0001f) return value;

    // Column c and c + 1 bracket the skew; beyond 3.0 the last column holds.
    const float b = std::min(10.0f * std::fabs(skew), 30.0f);
    // Columns step by 0.1 of skew starting at zero: a skew of 0.25 gives b = 2.5, column 3 and a
    // fraction of 0.5. The upper clamp keeps column c + 1 inside the table.
    const int c = std::clamp(static_cast<int>(b) + 1, 1, FREQUENCY_FACTOR_COLUMNS - 1);
    const float skewFraction = b - static_cast<float>(c - 1);
    // Column 1 is the zero-skew column, where factor and deviate coincide, so it doubles as the
    // row axis.
    auto deviate = [](int row) { return frequencyFactor(row, 1); };
    auto factorAtSkew = [&](int row) {
        const float k1 = frequencyFactor(row, c);
        return k1 + skewFraction * (frequencyFactor(row, c + 1) - k1);
    };

    // A negative skew by symmetry: K(z, -g) = -K(-z, g).
    const float sign = skew < 0.0f ? -1.0f : 1.0f;
    // For z = 2 and a skew of -0.5 the search uses -2 at skew 0.5. The same change of sign holds
    // when a factor is turned into a deviate.
    const float v = sign * value;
    const int lastRow = FREQUENCY_FACTOR_ROWS - 1;
    float result;
    if (idir <= 0) {
        // The default is the last row that still has a successor, and it stays when v lies at or
        // above the top of the grid. A v below the grid stops at row 1. In both cases r + 1 is a
        // valid row.
        int r = lastRow;
        for (int row = 1; row <= lastRow; ++row) {
            if (v < deviate(row + 1)) {
                r = row;
                break;
            }
        }
        // Beyond the grid the end interval is extended.
        const float t = (v - deviate(r)) / (deviate(r + 1) - deviate(r));
        const float kc = frequencyFactor(r, c) + t * (frequencyFactor(r + 1, c) - frequencyFactor(r, c));
        const float kc1 = frequencyFactor(r, c + 1) + t * (frequencyFactor(r + 1, c + 1) - frequencyFactor(r, c + 1));
        result = kc + skewFraction * (kc1 - kc);
    } else {
        // The row is searched by factor in column c, while the ends of the interval are then taken
        // at the actual skew before the deviate is interpolated between them.
        int r = lastRow;
        for (int row = 1; row <= lastRow; ++row) {
            if (v < frequencyFactor(row + 1, c)) {
                r = row;
                break;
            }
        }
        const float k1 = factorAtSkew(r);
        const float k2 = factorAtSkew(r + 1);
        result = deviate(r) + (deviate(r + 1) - deviate(r)) * (v - k1) / (k2 - k1);
    }
    result *= sign;

    // Skews between 3.0 and 3.049 in magnitude use the factors for 3.0 and still count as success.
    // Beyond that the result is computed the same way but ierr is 1; iwarnsw silences only the
    // text, not the flag.
    if (std::fabs(skew) > kSkewLimit) {
        ierr = 1;
        if (iwarnsw <= 0) {
            writeLine(ilog, "");
            writeLine(ilog, "");
            writeLine(ilog, " " + std::string(60, '*'));
            writeLine(ilog, " WARNING FROM SUBROUTINE PT3");
            writeLine(ilog, " ***** SKEW OF " + fmtFixed(skew, 6, 3) + " OUTSIDE LIMITS OF +/- " +
                                fmtFixed(kSkewLimit, 4, 1));
            writeLine(ilog, " ***** DEVIATE BASED ON SKEW LIMIT");
            writeLine(ilog, "");
            writeLine(ilog, "");
        }
    }
    return result;
}

// Passes over the points three times: the first finds the intervals in the band and their total
// probability, the second forms the mean, and the third takes the moments about that mean.
void MOMEN3(const int& ilog, int& ierr, const int& idebug, const int& nsyst, const int& ndim, const float& pmax,
            const float& pmin, float& xmu, float& su, float& skew, const float* ptmp, const float* x) {
    Vec1<const float> p(ptmp, nsyst), v(x, nsyst);

    writeLine(ilog, "");
    writeLine(ilog, "Entering MOMEN3************************");
    writeLine(ilog, "nsyst: " + fmtInt(nsyst, 8) + "pmax: " + fmtGeneral(pmax, 17, 8));
    writeLine(ilog, "pmin: " + fmtGeneral(pmin, 17, 8));
    writeLine(ilog, "");
    writeLine(ilog, "");
    writeLine(ilog, "    i            ptmp               x");
    writeLine(ilog, "----- " + std::string(15, '-') + " " + std::string(15, '-'));
    for (int i = 1; i <= nsyst; ++i)
        writeLine(ilog, fmtInt(i, 5) + fmtGeneral(p(i), 16, 8) + fmtGeneral(v(i), 16, 8));

    ierr = 0;
    float mean = 0.0f, variance = 0.0f, third = 0.0f;

    // The counted intervals are those whose two ends lie in [pmin, pmax]; with
    // monotone probabilities they form one run.
    auto inBand = [&](int i) { return p(i) >= pmin && p(i) <= pmax; };
    // Counts consecutive points in the band, up to 2. For probabilities 0.99, 0.5, 0.1, 0.001 and
    // a band from 0.01 to 0.9 it runs 0, 1, 2, 1, so only the interval 0.5 to 0.1 counts and ptot
    // is 0.4. Intervals that straddle a limit are dropped whole, not clipped. The step back to 1
    // relies on the probabilities being monotone.
    int counter = nsyst >= 1 && inBand(1) ? 1 : 0;
    float ptot = 0.0f;
    int firstCounted = 0;
    int counted = 0;
    for (int k = 2; k <= nsyst; ++k) {
        counter = inBand(k) ? std::min(counter + 1, 2) : std::max(counter - 1, 0);
        if (counter == 2) {
            ptot += p(k - 1) - p(k);
            // An interval is known by the index of its second point, so interval k spans points k
            // - 1 and k.
            if (firstCounted == 0) firstCounted = k;
            ++counted;
        }
    }
    writeFree(ilog, "ptot=", ptot);

    // With nothing counted this is -1, and the test on counted keeps both loops from running; the
    // mean, variance and third moment then stay 0 and nothing is divided by ptot.
    const int lastCounted = firstCounted + counted - 1;
    for (int k = firstCounted; counted > 0 && k <= lastCounted; ++k) {
        // Dividing by ptot makes the weights add up to 1 over the band, so the moments describe
        // the band alone and not the whole curve.
        const float w = (p(k - 1) - p(k)) / ptot;
        mean += w * (v(k - 1) + v(k)) / 2.0f;
    }
    // Needs the finished mean, hence the separate loop. One interval with values 2 and 4 has a
    // mean of 3, deviations of -1 and 1, a variance of 1 and a third moment of 0.
    for (int k = firstCounted; counted > 0 && k <= lastCounted; ++k) {
        const float w = (p(k - 1) - p(k)) / ptot;
        const float d0 = v(k - 1) - mean;
        const float d1 = v(k) - mean;
        variance += w * (d0 * d0 + d1 * d1) / 2.0f;
        third += w * (d0 * d0 * d0 + d1 * d1 * d1) / 2.0f;
    }

    xmu = mean;
    writeFree(ilog, "su=", variance);
    // For a nearly constant curve, with a standard deviation below about 0.0003, the cube in the
    // divisor would be close to zero, so the skew is set to 0 instead of being computed.
    if (variance > 1e-7f) {
        su = std::sqrt(variance);
        const float su3 = su * su * su;
        writeLine(ilog, "skew: " + fmtGeneral(third, 16, 8) + std::string(10, ' ') + "su3= " + fmtGeneral(su3, 16, 8));
        skew = third / su3;
    } else {
        su = std::sqrt(variance);
        skew = 0.0f;
    }

    if (idebug >= 2) {
        // With no interval in the band there is no first or last point to show.
        const float pb = counted > 0 ? p(firstCounted) : 0.0f;
        const float pe = counted > 0 ? p(lastCounted) : 0.0f;
        writeFree(ilog, "moment   xmu =", xmu, "su =", su, "skew", skew, "pb=", pb, "pe=", pe);
    }
}
