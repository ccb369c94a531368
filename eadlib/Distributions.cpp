/*
 * Evaluates normal and Student t tail probabilities, normal quantiles, uniform and triangular
 * error bands, and the incomplete gamma and beta functions. Probabilities for the normal, t and
 * band routines are exceedance probabilities, so a larger p gives a smaller value. GAMMP picks
 * between the series in GSER and the fraction in GCF, and BETAI picks the side on which BETACF
 * converges quickly. The normal quantile, t and beta routines report failure through ierr and the
 * log channel; the gamma routines have no error argument and use console messages.
 */
#include "Distributions.h"

#include <cmath>
#include <string>

#include "NumericsFrame.h"

using eadlib::fmtGeneral;
using eadlib::fmtInt;
using eadlib::writeLine;

namespace {

// Chebyshev coefficients of the inverse error function, Strecok (1968),
// Mathematics of Computation 22, 144-158, held as single-precision values.
// Elements 0-22: |y| <= 0.8; 23-39: 0.8 < |y| <= 0.9975; 40-64: |y| > 0.9975.
constexpr float kStrecok[65] = {
    // first run
    .9928853766189408231495800f, .1204675161431044864647846f, .0160781993420999447257039f,
    .0026867044371623158279591f, .0004996347302357262947170f, .0000988982185991204409911f,
    .0000203918127639944337340f, .0000043272716177354218758f, .0000009380814128593406758f,
    .0000002067347208683427411f, .0000000461596991054300078f, .0000000104166797027146217f,
    .0000000023715009995921222f, .0000000005439284068471390f, .0000000001255489864097987f,
    .0000000000291381803663201f, .0000000000067949421808797f, .0000000000015912343331469f,
    .0000000000003740250585245f, .0000000000000882087762421f, .0000000000000208650897725f,
    .0000000000000049488041039f, .0000000000000011766394740f,
    // second run
    .9121588034175537733059200f, -.0162662818676636958546661f, .0004335564729494453650589f,
    .0002144385700744592065205f, .0000026257510757648130176f, -.0000030210910501037969912f,
    -.0000000124060618367572157f, .0000000624066092999917380f, -.0000000005401247900957858f,
    -.0000000014232078975315910f, .0000000000343840281955305f, .0000000000335848703900138f,
    -.0000000000014584288516512f, -.0000000000008102174258833f, .0000000000000525324085874f,
    .0000000000000197115408612f, -.0000000000000017494333828f,
    // third run
    .9566797090204925274526373f, -.0231070043090649036999908f, -.0043742360975084077333218f,
    -.0005765034226511854809364f, -.0000109610223070923931242f, .0000251085470246442787982f,
    .0000105623360679477511955f, .0000027544123300306391503f, .0000004324844983283380689f,
    -.0000000205303366552086916f, -.0000000438915366654316784f, -.0000000176840095080881795f,
    -.0000000039912890280463420f, -.0000000001869324124559212f, .0000000002729227396746077f,
    .0000000001328172131565497f, .0000000000318342484482286f, .0000000000016700607751926f,
    -.0000000000020364649611537f, -.0000000000009648468127965f, -.0000000000002195672778128f,
    -.0000000000000095689813014f, .0000000000000137032572230f, .0000000000000062538505417f,
    .0000000000000014584615266f,
};

// c(first) + c(first+1) T1(t) + ... + c(last) T(last-first)(t), first and last 1-based.
double chebyshevSum(int first, int last, double t) {
    // Builds the polynomials by the recurrence T(k+1) = 2t T(k) - T(k-1), with tPrev one degree
    // behind tCur. For t = 0.5 this gives 1, 0.5, -0.5, -1. The first coefficient is added whole,
    // not halved.
    double tPrev = 1.0;
    double tCur = t;
    double sum = kStrecok[first - 1];
    for (int i = first + 1; i <= last; ++i) {
        sum += kStrecok[i - 1] * tCur;
        const double tNext = 2.0 * t * tCur - tPrev;
        tPrev = tCur;
        tCur = tNext;
    }
    return sum;
}

const std::string& sixtyStars() {
    static const std::string line = " " + std::string(60, '*');
    return line;
}

constexpr int kItMax = 100;
constexpr double kEps = 3.0e-7;
constexpr double kFpMin = 1.0e-30;

}  // namespace

// Quantile exceeded with probability p, found from the inverse error function of 2p - 1. For p =
// 0.975, y = 0.95 selects the middle coefficient run and the result is about -1.96. SNDIST goes
// the other way, from value to probability.
float SNDISI(const int& ilog, const float& p, int& ierr) {
    ierr = 0;
    const double y = 2.0 * static_cast<double>(p) - 1.0;
    // Written as a negated range test so that a NaN is rejected along with 0 and 1, where the
    // quantile is infinite.
    if (!(y > -1.0 && y < 1.0)) {
        ierr = 1;
        writeLine(ilog, "");
        writeLine(ilog, "");
        writeLine(ilog, sixtyStars());
        writeLine(ilog, " ERROR IN FUNCTION SNDISI");
        writeLine(ilog, " INPUT PROBABABILITY OUTSIDE RANGE (0,1)");
        writeLine(ilog, " ***** P = " + fmtGeneral(p, 20, 12));
        writeLine(ilog, "***** X = ," + fmtGeneral(y, 20, 12));
        return -901.0f;
    }
    const double s = std::fabs(y);
    double multiplier;
    double sum;
    if (s <= 0.8) {
        multiplier = s;
        // The argument maps s from 0..0.8 onto -1..1, the interval on which the Chebyshev fit
        // holds: s = 0 gives -1 and s = 0.8 gives 0.64 / 0.32 - 1 = 1.
        sum = chebyshevSum(1, 23, s * s / 0.32 - 1.0);
    } else {
        // Near the ends the quantile grows without bound, so the fit is made in w instead of s.
        // The middle run's linear map takes w of about 1.011 (s = 0.8) to 1 and about 2.302 (s =
        // 0.9975) to -1; the last run starts from 1 at that same w.
        const double w = std::sqrt(-std::log(1.0 - s * s));
        multiplier = w;
        if (s > 0.9975)
            sum = chebyshevSum(41, 65, -0.55945766f * w + 2.2879157f);
        else
            sum = chebyshevSum(24, 40, -1.548813f * w + 2.56549f);
    }
    if (multiplier == 0.0) return 0.0f;  // p = 0.5: a plain 0, not -0 in printouts
    const double sign = y < 0.0 ? -1.0 : 1.0;
    return static_cast<float>(-1.4142135f * sign * multiplier * sum);
}

// Upper tail probability of the standard normal. The polynomial in u is fitted for x >= 0, so it
// is evaluated at |x| and a negative x takes the complement. At x = 0, u is 1, the coefficients
// sum to about 1.2533, and times 0.3989 this gives 0.5.
float SNDIST(const float& x) {
    constexpr double p = 0.2316419f;
    constexpr double b1 = 0.3193815f, b2 = -0.3565638f, b3 = 1.781478f, b4 = -1.821256f, b5 = 1.330274f;
    const double ax = std::fabs(static_cast<double>(x));
    const double density = 0.3989423f * std::exp(-ax * ax / 2.0);
    const double u = 1.0 / (1.0 + p * ax);
    const double q = density * u * (b1 + u * (b2 + u * (b3 + u * (b4 + u * b5))));
    return static_cast<float>(x >= 0.0f ? q : 1.0 - q);
}

// Upper tail probability of Student's t, from the finite sums that exist for whole degrees of
// freedom. The sum a is the probability of lying below |t|, and the last line turns it into the
// tail beyond t by symmetry. For NDF = 1 and t = 1, theta is pi/4, a is 0.75 and the result 0.25.
float TDIST(const int& ilog, const int& NDF, const float& t, int& ierr) {
    if (NDF < 1) {
        ierr = 1;
        writeLine(ilog, "");
        writeLine(ilog, sixtyStars());
        writeLine(ilog, "ERROR IN SUBROUTINE TDIST");
        writeLine(ilog, " ***** NDF = " + fmtInt(NDF, 5));
        writeLine(ilog, " INVALID DEGREES OF FREEDOM");
        return 0.5f;
    }
    ierr = 0;
    if (t == 0.0f) return 0.5f;
    const double at = std::fabs(static_cast<double>(t));
    const double df = NDF;
    const double ratio = at / std::sqrt(df);  // tan(theta)
    const double theta = std::atan(ratio);
    const double h = df / (df + at * at);      // cos^2(theta)
    double a;
    if (NDF % 2 == 1) {
        a = 0.5 + theta / M_PI;
        if (NDF > 1) {
            const double g = h * ratio / M_PI;  // sin(theta) cos(theta) / pi
            a += g;
            double c = 1.0;
            double hv = 1.0;
            // Odd case: each term gains a factor cos^2(theta) and 2v / (2v + 1). NDF = 3 needs no
            // pass; NDF = 5 needs one, with c = 2/3.
            for (int v = 1; v <= (NDF - 3) / 2; ++v) {
                c *= 2.0 * v / (2.0 * v + 1.0);
                hv *= h;
                a += hv * g * c;
            }
        }
    } else {
        const double g = std::sqrt(h) * ratio / 2.0;  // sin(theta) / 2
        a = 0.5 + g;
        double c = 1.0;
        double hu = 1.0;
        // Even case: the coefficients are 1/2, then 1/2 * 3/4, and so on. NDF = 2 is complete
        // without a pass; NDF = 4 takes one.
        for (int u = 1; u <= (NDF - 2) / 2; ++u) {
            c *= (2.0 * u - 1.0) / (2.0 * u);
            hu *= h;
            a += hu * g * c;
        }
    }
    return static_cast<float>(t > 0.0f ? 1.0 - a : a);
}

float TPROX(const float& k, const float& en, const float& en2, const float& zc) {
    float z = zc;
    // Limits z to -4..4, so z2 is at most 16 and the divisor a stays positive whenever en2 exceeds
    // 16.
    if (z * z > 16.0f) z = zc < 0.0f ? -4.0f : 4.0f;
    const float z2 = z * z;
    const float a = 1.0f - z2 / en2;
    const float d = k * k - a * (k * k - z2 / en);
    // Without a positive d there is no root to take, and k comes back unchanged. That is also the
    // path for zc = 0, where a = 1 and d = 0.
    if (d <= 0.0f) return k;
    const float sign = zc < 0.0f ? -1.0f : 1.0f;
    return (k + sign * std::sqrt(d)) / a;
}

// Value exceeded with probability p when the error is uniform over a full width w centred on y.
// With y = 10, w = 4 and p = 0.25 the result is 11.
void UNIFRM(const int& n, const int&, const float& p, const float* y, const float* w, float* out) {
    const float offset = 0.5f - p;
    for (int i = 0; i < n; ++i) out[i] = y[i] + offset * w[i];
}

// Inverts a triangular distribution that starts at y - a, peaks at y and has total width w; the
// upper formula needs w = a + b, and the halves meet at y when split = a / w. For y = 10, a = 1, b
// = 3, w = 4, split = 0.25 and p = 0.25, q is 0.75, g is 3 and the result about 11.27.
void TRIANG(const int& n, const int&, const float& p, const float* y, const float* a, const float* b, const float* w,
            const float* split, float* out) {
    const float q = 1.0f - p;
    for (int i = 0; i < n; ++i) {
        // A width this small is treated as no spread.
        if (w[i] <= 0.0001f) {
            out[i] = y[i];
        } else if (q <= split[i]) {
            out[i] = y[i] - a[i] + std::sqrt(q * w[i] * a[i]);
        } else {
            float g = w[i] * (w[i] - (q * b[i] + a[i]));
            // At q = 1 the exact g is zero, and rounding could push it just below, which would
            // make the square root NaN.
            if (g < 0.0f) g = 0.0f;
            out[i] = y[i] - a[i] + w[i] - std::sqrt(g);
        }
    }
}

namespace {
// Natural log of the gamma function for x > 0 by the Lanczos approximation. BETAI calls this
// double version directly, since it subtracts logs that can be large and nearly equal; GAMMLN
// rounds the result to float.
double gammln(double x) {
    static constexpr double cof[6] = {76.18009173f, -86.50532033f, 24.01409822f,
                                      -1.231739516f, 0.120858003e-2f, -0.536382e-5f};
    constexpr double stp = 2.50662827465f;
    const double z = x - 1.0;
    double tmp = z + 5.5;
    tmp = (z + 0.5) * std::log(tmp) - tmp;
    double ser = 1.0;
    for (int j = 0; j < 6; ++j) ser += cof[j] / (z + j + 1.0);
    return tmp + std::log(stp * ser);
}
}  // namespace

float GAMMLN(const float& x) { return static_cast<float>(gammln(x)); }

void GSER(float& gamser, const float& a, const float& x, float& gln) {
    gln = GAMMLN(a);
    if (x <= 0.0f) {
        if (x < 0.0f) eadlib::consoleMessage("x < 0 in gser");
        gamser = 0.0f;
        return;
    }
    double ap = a;
    double del = 1.0 / a;
    double sum = del;
    bool converged = false;
    for (int n = 1; n <= kItMax; ++n) {
        ap += 1.0;
        // Each term is the previous one times x / (a + n), so no factorials or powers can
        // overflow. For a = 1 the scaled sum becomes 1 - exp(-x).
        del *= x / ap;
        sum += del;
        if (std::fabs(del) < std::fabs(sum) * kEps) {
            converged = true;
            break;
        }
    }
    if (!converged) eadlib::consoleMessage("a too large, ITMAX too small in gser");
    gamser = static_cast<float>(sum * std::exp(-x + a * std::log(static_cast<double>(x)) - gln));
}

void GCF(float& gammcf, const float& a, const float& x, float& gln) {
    gln = GAMMLN(a);
    // GAMMP comes here with x at least a + 1, so this b is about 2 or more and 1 / b is defined.
    double b = x + 1.0 - a;
    double c = 1.0 / kFpMin;
    double d = 1.0 / b;
    double h = d;
    bool converged = false;
    for (int i = 1; i <= kItMax; ++i) {
        const double an = -i * (i - static_cast<double>(a));
        b += 2.0;
        d = an * d + b;
        // Modified Lentz steps: d and c carry the ratios of successive denominators and
        // numerators, and replacing a near-zero value lets the next division go ahead.
        if (std::fabs(d) < kFpMin) d = kFpMin;
        c = b + an / c;
        if (std::fabs(c) < kFpMin) c = kFpMin;
        d = 1.0 / d;
        const double del = d * c;
        h *= del;
        if (std::fabs(del - 1.0) < kEps) {
            converged = true;
            break;
        }
    }
    if (!converged) eadlib::consoleMessage("a too large, ITMAX too small in gcf");
    gammcf = static_cast<float>(std::exp(-x + a * std::log(static_cast<double>(x)) - gln) * h);
}

float GAMMP(const float& a, const float& x) {
    if (x < 0.0f || a <= 0.0f) eadlib::consoleMessage("bad arguments in gammp");
    float gln;
    // The series converges quickly for x below about a + 1 and the continued fraction above it.
    // GCF yields the upper part, hence the complement.
    if (x < a + 1.0f) {
        float gamser;
        GSER(gamser, a, x, gln);
        return gamser;
    }
    float gammcf;
    GCF(gammcf, a, x, gln);
    return 1.0f - gammcf;
}

float BETACF(const int& ilog, int& ierr, const float& a, const float& b, const float& x) {
    ierr = 0;
    const double da = a, db = b, dx = x;
    double am = 1.0, bm = 1.0, az = 1.0;
    const double qab = da + db, qap = da + 1.0, qam = da - 1.0;
    double bz = 1.0 - qab * dx / qap;
    for (int m = 1; m <= kItMax; ++m) {
        const double em = m;
        const double tem = em + em;
        // One pass takes two steps of the fraction, first the even coefficient, then the odd one
        // with its minus sign.
        double d = em * (db - em) * dx / ((qam + tem) * (da + tem));
        const double ap = az + d * am;
        const double bp = bz + d * bm;
        d = -(da + em) * (qab + em) * dx / ((da + tem) * (qap + tem));
        const double app = ap + d * az;
        const double bpp = bp + d * bz;
        const double aold = az;
        // Dividing by bpp brings the denominator back to 1, which keeps the recurrences from
        // overflowing and lets successive az values be compared directly.
        am = ap / bpp;
        bm = bp / bpp;
        az = app / bpp;
        bz = 1.0;
        if (std::fabs(az - aold) < kEps * std::fabs(az)) return static_cast<float>(az);
    }
    ierr = 1;
    eadlib::writeFree(ilog, "betacf error - no convergence ");
    eadlib::writeFree(ilog, "betacf error - continue fraction calculation");
    return 0.0f;
}

float BETAI(const int& ilog, const float& a, const float& b, const float& x, int& ierr) {
    ierr = 0;
    if (!(x >= 0.0f && x <= 1.0f)) {
        ierr = 1;
        eadlib::writeFree(ilog, "*** function betai fatal error ");
        eadlib::writeFree(ilog, "    upper limit for integration outside bounds ");
        eadlib::writeFree(ilog, "    zero to one ");
        eadlib::writeFree(ilog, "    constants a,b ", a, b, " upper limit x ", x);
        return 0.0f;
    }
    double bt = 0.0;
    // At the ends the logarithm would be infinite. Leaving bt at 0 gives exactly 0 for x = 0 and 1
    // for x = 1 through the branches below.
    if (x != 0.0f && x != 1.0f) {
        const double dx = x;
        bt = std::exp(gammln(static_cast<double>(a) + b) - gammln(a) - gammln(b) + a * std::log(dx) +
                      b * std::log(1.0 - dx));
    }
    double result;
    // Uses I_x(a,b) = 1 - I_(1-x)(b,a) to keep the fraction where it converges fast. For a = b = 2
    // and x = 0.7 the limit is 0.5, so the fraction is taken at 0.3 and the result is 1 - 0.216 =
    // 0.784.
    if (x < (a + 1.0f) / (a + b + 2.0f)) {
        const float cf = BETACF(ilog, ierr, a, b, x);
        result = bt * cf / a;
    } else {
        const float xc = 1.0f - x;
        const float cf = BETACF(ilog, ierr, b, a, xc);
        result = 1.0 - bt * cf / b;
    }
    // The 0 returned on failure is also a valid probability, so callers must look at ierr to tell
    // them apart.
    if (ierr != 0) {
        eadlib::writeFree(ilog, "*** error betai  calling betacf ***");
        ierr = 1;
        return 0.0f;
    }
    return static_cast<float>(result);
}
