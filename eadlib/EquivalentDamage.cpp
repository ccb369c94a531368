// Equivalent annual damage over the project life, and benefit distributions.
#include "EquivalentDamage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>

#include "CurveChecks.h"
#include "Interpolation.h"
#include "NumericsFrame.h"
#include "Vec1.h"

using namespace eadlib;

namespace {

// BENFIT sizes its local arrays from these three limits and hands them to ARRNGE as dimensions, so
// larger input is turned away before anything is copied. CBFITD works on exactly five ordinates,
// so kMaxOrdinates cannot change on its own.
constexpr int kMaxPlans = 10;      // plans per call
constexpr int kMaxYears = 10;      // analysis years per plan
constexpr int kMaxOrdinates = 5;   // frequency ordinates per plan and year
constexpr int kValuesPerLine = 7;  // values per line of the result tables

// The standard exceedance probabilities of the five EAD quantiles, and the
// half-widths of the probability band each ordinate stands for.
constexpr std::array<float, 5> kStandardProbabilities = {0.95f, 0.75f, 0.5f, 0.25f, 0.05f};
// The two tables together cut the range 0 to 1 into five adjoining bands: ordinate 1 covers 0.95 -
// 0.1 = 0.85 to 0.95 + 0.05 = 1, ordinate 2 covers 0.625 to 0.85, and so on down to 0. CBFITD
// depends on the widths adding up to 1.
constexpr std::array<float, 5> kUpperHalfWidth = {0.05f, 0.1f, 0.125f, 0.125f, 0.1f};
constexpr std::array<float, 5> kLowerHalfWidth = {0.1f, 0.125f, 0.125f, 0.1f, 0.05f};

// One message line from texts and numbers: texts as they stand, numbers in
// free form, with a blank between neighbours unless one is already there.
inline void appendItem(std::string& line, std::string_view text) {
    if (!line.empty() && line.back() != ' ' && !text.empty() && text.front() != ' ') line += ' ';
    line += text;
}
// The constraint keeps string literals out of this overload; unconstrained, the template would
// match a literal better than the conversion to string_view does.
template <class N, std::enable_if_t<std::is_arithmetic_v<N>, int> = 0>
void appendItem(std::string& line, N value) {
    if (!line.empty() && line.back() != ' ') line += ' ';
    line += freeNumber(value);
}
template <class... Items>
std::string joinLine(const Items&... items) {
    std::string line;
    (appendItem(line, items), ...);
    return line;
}

// Writes a row of a result table: 10 blanks, then the cells, at most seven
// to a line; further cells continue on the next line in the same layout.
template <class Cell>
void writeTableRows(int channel, std::string_view lead, int count, Cell cell) {
    std::string line(lead);
    for (int i = 1; i <= count; ++i) {
        line += cell(i);
        // The i < count test avoids a trailing blank row: 7 cells give one line, 10 cells give 7
        // and 3. With count 0 the lead alone is written.
        if (i % kValuesPerLine == 0 && i < count) {
            writeLine(channel, line);
            line.assign(10, ' ');
        }
    }
    writeLine(channel, line);
}

}  // namespace

// Sums the present worth of one EAD value for each project year, discounted to the year before the
// base year, and spreads the sum evenly over the project life with an annuity factor. Three steps
// supply the years in turn: the base year, the years interpolated between analysis years, and the
// years after the last analysis year. Together they use the exponents 1 to life once each.
void EQADAM(const int& idebug, int& ierr, const int& nfut, const int& life, const int& kfut, const int* years,
            const double& dratep, double& eqdam, const double* ead) {
    const int ilog = kLogChannel;
    ierr = 0;
    eqdam = EQADAM_NOT_COMPUTED;

    // Inside BENFIT the log is already open; on its own EQADAM opens and closes it.
    const bool ownsLog = !isChannelOpen(ilog) && openChannel(ilog, NumericsFile::Log, OpenMode::FromStart);
    // The destructor closes the log on every return path, the error returns included, but leaves a
    // log that was already open to its owner.
    struct LogRelease {
        bool owns;
        ~LogRelease() {
            if (owns) closeChannel(kLogChannel);
        }
    } release{ownsLog};

    // Written as a negated comparison so that a NaN rate is rejected too. A zero rate would make
    // the annuity factor below 0 / 0.
    if (!(dratep > 0.0)) {
        writeLine(ilog, "*** fatal error eqadam ***");
        writeLine(ilog, joinLine("    discount rate zero (dratep)", dratep));
        ierr = 1;
        return;
    }
    // The annuity factor needs a project life of at least one year, and the
    // base year needs an analysis year.
    if (life < 1 || nfut < 1) {
        writeLine(ilog, errorHead("eqadam"));
        if (life < 1) writeLine(ilog, joinLine("    project life less than one year, life ", life));
        if (nfut < 1) writeLine(ilog, joinLine("    no analysis years, number of years ", nfut));
        ierr = 1;
        return;
    }

    Vec1<const int> yr(years, nfut);
    Vec1<const double> e(ead, nfut);
    const double r = dratep / 100.0;
    const double g = 1.0 + r;
    const int n = nfut;
    const int lifeYears = life;

    if (idebug > 0) {
        writeLine(ilog, debugHead("eqadam"));
        writeLine(ilog, "    calculating present worth ");
    }

    double pw = e(1) / g;
    // From here on eqdam follows the running sum, so a later failure on the year order returns the
    // partial present worth in place of the -999 marker.
    eqdam = pw;
    if (idebug > 0) {
        writeLine(ilog, "present worth existing condition ");
        writeLine(ilog, joinLine("existing ead      ", e(1)));
        writeLine(ilog, joinLine("equivalent damage ", pw));
    }

    int counted = 1;
    for (int j = 1; j <= n - 1; ++j) {
        // Strictly increasing years keep the divisor of the slope at 1 or more. The test also runs
        // for intervals that lie wholly beyond the project life.
        if (yr(j + 1) <= yr(j)) {
            writeLine(ilog, errorHead("eqadam"));
            writeLine(ilog, "    no difference between years ");
            writeLine(ilog, "    ead values for future years ");
            writeLine(ilog, joinLine("    ead ", e(j), " years ", yr(j)));
            writeLine(ilog, joinLine("    ead ", e(j + 1), "   years ", yr(j + 1)));
            ierr = 1;
            return;
        }
        if (idebug > 0) {
            writeLine(ilog, joinLine("    present worth for year ", yr(j + 1)));
            writeLine(ilog, " expn   pwfact   ead    eqdam ");
        }
        const int d = yr(j + 1) - yr(j);
        // For years 2000 and 2010 with EAD 100 and 200, the slope is 10: i = 1 gives 110 with
        // exponent 2, and i = 10 gives 200 with exponent 11. The start of the interval is left out
        // because the step before has already counted it.
        const double slope = (e(j + 1) - e(j)) / d;
        // Analysis years beyond the project life are dropped.
        const int taken = std::min(d, lifeYears - counted);
        // counted includes the base year. With life 5 and analysis years 0, 3 and 10, the first
        // interval takes 3 years and the second min(7, 5 - 4) = 1, so the sum stops after five
        // years.
        for (int i = 1; i <= taken; ++i) {
            const int exponent = yr(j) - yr(1) + 1 + i;
            const double pwfact = 1.0 / std::pow(g, exponent);
            const double value = e(j) + slope * i;
            pw += value * pwfact;
            eqdam = pw;
            ++counted;
            if (idebug > 0) writeFree(ilog, static_cast<double>(exponent), pwfact, value, pw);
        }
    }

    // The last analysis year's EAD holds to the end of the project life.
    const int spanned = yr(n) - yr(1) + 1;
    // When the analysis years end before the project life, no interval was cut short, so the
    // exponents up to spanned are already in the sum and the loop resumes at the next one.
    if (spanned < lifeYears) {
        if (idebug > 0) {
            writeLine(ilog, "extrapolation to project life");
            writeLine(ilog, "expn,pwfact,ead,eqdam");
        }
        for (int exponent = spanned + 1; exponent <= lifeYears; ++exponent) {
            const double pwfact = 1.0 / std::pow(g, exponent);
            pw += e(n) * pwfact;
            eqdam = pw;
            if (idebug > 0) writeFree(ilog, static_cast<double>(exponent), pwfact, e(n), pw);
        }
    }

    // The factor undoes the discounting of a constant series, so equal EADs come back unchanged.
    // At 10 percent over 2 years, EAD 100 has the present worth 90.91 + 82.64 = 173.55; the factor
    // is 0.1 * 1.21 / 0.21 = 0.5762, and the product is 100 again.
    const double growth = std::pow(g, lifeYears);
    const double crf = r * growth / (growth - 1.0);
    eqdam = crf * pw;
    if (idebug > 0) {
        writeLine(ilog, joinLine("annuity factor ", crf));
        writeLine(ilog, joinLine("equivalent annual damage ", eqdam));
    }
}

// Checks the counts against the array dimensions first, then walks through the packed input plan
// by plan and ordinate by ordinate. Each series is copied into yearsWork and eadWork, which are
// overwritten for the next one, and EQADAM turns it into one element of eqd. The nfut loop reports
// every plan that is too long before the function returns.
void ARRNGE(const int& ilog, const int& idebug, int& ierr, const int& nplan, const int& nord, const int& life,
            const int* nfut, const int* years, int* yearsWork, const int& kplans, const int& kfut,
            const int& kyears, const int& keads, const int& kord, const int& kpln, const double& dratep,
            const double* ead, double* eadWork, double* eqd) {
    ierr = 0;
    if (nplan > kpln) {
        writeLine(ilog, errorHead("arrnge"));
        writeLine(ilog, joinLine("    number of plans ", nplan));
        writeLine(ilog, joinLine("    greater than array dimension ", kpln));
        ierr = 1;
        return;
    }
    Vec1<const int> nf(nfut, nplan);
    for (int m = 1; m <= nplan; ++m) {
        if (nf(m) > kfut) {
            writeLine(ilog, "*** error arrnge *** ");
            writeLine(ilog, joinLine(" number of future ead values ", nf(m)));
            writeLine(ilog, joinLine(" greater than array dimension ", kfut));
            writeLine(ilog, joinLine(" plan ", m));
            ierr = 1;
        }
    }
    if (ierr != 0) return;
    if (nord > kord) {
        writeLine(ilog, errorHead("arrnge"));
        writeLine(ilog, joinLine("    number of frequency ordinates ", nord));
        writeLine(ilog, joinLine("    exceeds array dimension ", kord));
        ierr = 1;
        return;
    }

    if (idebug > 0) {
        writeLine(ilog, "*** debug from arrnge ***");
        writeLine(ilog, "    calculate equivalent damage ");
    }

    Vec1<int> yw(yearsWork, kfut);
    Vec1<double> ew(eadWork, kfut);
    Mat1<double> eq(eqd, kord, kpln);
    const int eqadamTrace = idebug > 1 ? 1 : 0;
    int yearStart = 0;  // years of the plans before plan m
    int eadStart = 0;   // EAD values of the plans before plan m
    for (int m = 1; m <= nplan; ++m) {
        const int nyears = nf(m);
        for (int i = 1; i <= nyears; ++i) yw(i) = years[yearStart + i - 1];
        for (int k = 1; k <= nord; ++k) {
            for (int i = 1; i <= nyears; ++i) {
                // The nord ordinates of one year lie together, so one ordinate's series is read in
                // strides of nord. With nord = 5 and two years in plan 1, eadStart for plan 2 is
                // 10, and its year 2, ordinate 3 is at offset 10 + 5 + 2 = 17.
                ew(i) = ead[eadStart + (i - 1) * nord + k - 1];
                if (ew(i) < 0.0) {
                    writeLine(ilog, "*** error arrnge *** ");
                    writeLine(ilog, " ead estimate less than zero ");
                    writeLine(ilog, joinLine(" plan ", m));
                    writeLine(ilog, joinLine(" frequency ordinate ", k));
                    writeLine(ilog, joinLine(" future scenario ", i));
                    ierr = 1;
                    return;
                }
                // A falling EAD is reported but still used. The factor lets rounding pass: after
                // 100, a value of 99.9995 draws no warning, while 99.99 does.
                if (i > 1 && ew(i) * 1.00001 < ew(i - 1)) {
                    writeLine(ilog, warningHead("arrnge"));
                    writeLine(ilog, " ead values not increasing with year ");
                    writeLine(ilog, joinLine(" plan ", m));
                    writeLine(ilog, joinLine(" frequency ordinate ", k));
                    writeLine(ilog, joinLine(" ead(k-1) ", ew(i - 1)));
                    writeLine(ilog, joinLine(" ead(k) ", ew(i)));
                }
            }
            if (idebug > 1) writeFree(ilog, "*** arrnge calling eqadam plan", m, "ordinate", k);
            // EQADAM writes its result straight into eqd through the reference. It also clears
            // ierr on entry, so the flag has to be tested after each call or the next one would
            // wipe out a failure.
            EQADAM(eqadamTrace, ierr, nyears, life, kfut, yearsWork, dratep, eq(k, m), eadWork);
            // A plan whose equivalent damage failed must not feed the benefits.
            if (ierr != 0) {
                writeLine(ilog, errorHead("arrnge", "eqadam"));
                writeLine(ilog, joinLine("    plan ", m, " frequency ordinate ", k));
                return;
            }
        }
        yearStart += nyears;
        eadStart += nyears * nord;
    }

    if (idebug > 0) {
        writeLine(ilog, std::string(10, ' ') + "computed equivalent annual damage curves ");
        writeTableRows(ilog, "   plan   ", nplan, [](int m) { return "    " + fmtInt(m, 2) + "    "; });
        for (int k = 1; k <= nord; ++k)
            writeTableRows(ilog, std::string(10, ' '), nplan,
                           [&](int m) { return " " + fmtFixed(eq(k, m), 8, 1) + " "; });
    }
}

// Turns the damages of plan 1 and one other plan into benefit quantiles. The differences need not
// rise or fall with the ordinate, so they are sorted with their ordinate numbers carried along,
// given new probabilities from those numbers, and then interpolated at the standard probabilities.
void CBFITD(const int& ilog, const int& iwarn, int& ierr, const int& idebug, const int& nord, const int& kord,
            const double* eqd1, const double* eqdk, double* benqnt) {
    if (nord != 5) {
        for (int channel : {ilog, iwarn}) {
            writeLine(channel, errorHead("cbfitd"));
            writeLine(channel, "    number of values in equivalent annual ");
            writeLine(channel, "    damage distribution not standard ");
        }
        ierr = 1;
        return;
    }

    Vec1<const double> a(eqd1, 5), b(eqdk, 5);
    std::array<float, 5> benefit{};
    std::array<int, 5> ordinate{};
    std::array<float, 5> plotting{};
    std::array<float, 5> quantile{};
    Vec1<float> x(benefit.data(), 5), p(plotting.data(), 5), q(quantile.data(), 5);
    Vec1<int> o(ordinate.data(), 5);
    for (int i = 1; i <= 5; ++i) {
        x(i) = static_cast<float>(a(i) - b(i));
        o(i) = i;
    }

    const int ascending = 0;
    const int carry = 1;
    const int five = 5;
    ORDER(ilog, iwarn, ascending, carry, five, benefit.data(), ordinate.data(), ierr);
    if (ierr != 0) {
        for (int channel : {ilog, iwarn}) {
            writeLine(channel, "    error calling order");
            writeLine(channel, errorHead("cbfitd"));
        }
        return;
    }

    // Each benefit keeps the probability band of its ordinate.
    auto upperHalf = [](int ord) { return kUpperHalfWidth[ord - 1]; };
    auto lowerHalf = [](int ord) { return kLowerHalfWidth[ord - 1]; };
    // Each probability is the centre of its band, with the bands stacked downward from 1 in order
    // of rising benefit. In the order 1, 2, 3 this gives 0.95, 0.75, 0.5, the standard values. If
    // ordinate 2 sorts before ordinate 1, it gives 1 - 0.1 = 0.9, then 0.9 - 0.125 - 0.05 = 0.725,
    // then 0.5 again.
    p(1) = 1.0f - upperHalf(o(1));
    for (int j = 2; j <= 5; ++j) p(j) = p(j - 1) - lowerHalf(o(j - 1)) - upperHalf(o(j));

    INTQNT(ilog, iwarn, ierr, five, five, five, five, plotting.data(), benefit.data(), kStandardProbabilities.data(),
           quantile.data());
    if (ierr != 0) {
        // Quantiles outside the benefit distribution are marked, not failed.
        ierr = 0;
        for (int j = 1; j <= 5; ++j) {
            const float standard = kStandardProbabilities[j - 1];
            // The probabilities fall from p(1) to p(5), so these two tests find the points beyond
            // either end. When ordinate 2 has the smallest benefit, p(1) is 0.9 and the quantile
            // at 0.95 gets the marker; the others keep what INTQNT left in them.
            if (standard > p(1) || standard < p(5)) q(j) = static_cast<float>(BENEFIT_OUTSIDE_DISTRIBUTION);
        }
    }
    Vec1<double> out(benqnt, 5);
    // The marker constant is itself a widened 32-bit value, so it comes through this conversion
    // exactly and can be compared for equality.
    for (int j = 1; j <= 5; ++j) out(j) = static_cast<double>(q(j));

    if (idebug > 0) {
        writeLine(ilog, "*** results from cbfitd ***");
        writeLine(ilog, "");
        writeLine(ilog, "");
        const std::string pair = std::string(6, ' ') + "prob" + std::string(5, ' ') + "benefit" + std::string(2, ' ');
        writeLine(ilog, std::string(10, ' ') + pair + pair);
        for (int j = 1; j <= 5; ++j)
            writeLine(ilog, std::string(10, ' ') + fmtFixed(p(j), 10, 4) + fmtFixed(x(j), 10, 2) +
                                fmtFixed(kStandardProbabilities[j - 1], 10, 4) + fmtGeneral(q(j), 15, 7));
    }
}

// Runs in two stages: ARRNGE fills the table of equivalent damages for all plans, then CBFITD
// compares each later plan with plan 1, the reference. The counts are checked first because the
// working arrays have fixed sizes.
void BENFIT(const int& idebug, int& ierr, const int& nplan, const int& nord, const int& life, const int* nfut,
            const int* years, const int& kplans, const int& kyears, const int& keads, const double& dratep,
            const double* ead, double* benqnt) {
    const int ilog = kLogChannel;
    const int iwarn = kWarnChannel;
    // The log is closed on every return but the failure of ARRNGE; the
    // warning file stays open until the program ends or another entry point
    // closes it.
    openChannel(ilog, NumericsFile::Log, OpenMode::FromStart);
    openChannel(iwarn, NumericsFile::Warning, OpenMode::Append);
    ierr = 0;

    Vec1<const int> nf(nfut, nplan);
    for (int i = 1; i <= nplan; ++i) {
        if (nf(i) > kMaxYears) {
            writeLine(ilog, errorHead("benfit"));
            writeLine(ilog, " number of future years exceeds local array dimension");
            writeLine(ilog, joinLine(" plan ", i));
            writeLine(ilog, joinLine(" number of futures ", nf(i)));
            writeLine(ilog, joinLine(" local array dimension ", kMaxYears));
            ierr = 1;
        }
    }
    if (ierr == 1) {
        closeChannel(ilog);
        return;
    }
    if (nplan > kMaxPlans) {
        writeLine(ilog, errorHead("benfit"));
        writeLine(ilog, " number of plans exceeds local array dimension");
        writeLine(ilog, joinLine(" number of plans ", nplan));
        writeLine(ilog, joinLine(" array dimension ", kMaxPlans));
        ierr = 1;
        closeChannel(ilog);
        return;
    }
    if (nord > kMaxOrdinates) {
        writeLine(ilog, errorHead("benfit"));
        writeLine(ilog, " number of table frequencies exceeds local array dimension");
        writeLine(ilog, joinLine(" number of frequencies ", nord));
        writeLine(ilog, joinLine(" local array dimension ", kMaxOrdinates));
        ierr = 1;
        closeChannel(ilog);
        return;
    }

    // Working storage of one call: the years and EAD series of the plan and
    // ordinate in hand, the equivalent damages (ordinates by plans) and the
    // benefit quantiles of the plan in hand.
    std::array<int, kMaxYears> yearsWork{};
    std::array<double, kMaxYears> eadWork{};
    std::array<double, kMaxOrdinates * kMaxPlans> eqd{};
    std::array<double, kMaxOrdinates> quantiles{};
    const int kfut = kMaxYears;
    const int kord = kMaxOrdinates;
    const int kpln = kMaxPlans;

    ARRNGE(ilog, idebug, ierr, nplan, nord, life, nfut, years, yearsWork.data(), kplans, kfut, kyears, keads, kord,
           kpln, dratep, ead, eadWork.data(), eqd.data());
    if (ierr > 0) {
        writeLine(ilog, "*** error benfit calling arrnge ");
        return;
    }

    // The table is stored column by column, so a column is one plan's ordinates in sequence, the
    // form in which CBFITD reads them.
    Mat1<double> eq(eqd.data(), kMaxOrdinates, kMaxPlans);
    for (int k = 2; k <= nplan; ++k) {
        if (idebug > 0) writeFree(ilog, "*** benfit call in cbfitd plan", k);
        CBFITD(ilog, iwarn, ierr, idebug, nord, kord, eq.column(1).data(), eq.column(k).data(), quantiles.data());
        // Plan 1 has no benefit entry, so plan 2 starts at offset 0 and, with nord = 5, plan 3 at
        // offset 5.
        for (int j = 1; j <= nord; ++j) benqnt[(k - 2) * nord + j - 1] = quantiles[j - 1];
    }

    if (idebug > 0) {
        writeLine(ilog, "*** debug from benfit ***");
        writeLine(ilog, " benefit frequecy curve quantiles ");
        writeLine(ilog, "");
        writeLine(ilog, "");
        writeTableRows(ilog, "   plan   ", nplan - 1,
                       [](int i) { return std::string(7, ' ') + fmtInt(i + 1, 2) + std::string(6, ' '); });
    }
    // This table is written whatever idebug is; only its headings depend on the trace level. With
    // a single plan the rows hold no values.
    for (int j = 1; j <= nord; ++j)
        writeTableRows(ilog, std::string(10, ' '), nplan - 1,
                       [&](int i) { return fmtGeneral(benqnt[(i - 1) * nord + j - 1], 15, 7); });

    closeChannel(ilog);
}
