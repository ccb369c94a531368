// Equivalent annual damage and benefit distributions: the published examples,
// an independent present-worth sum, the benefit curve fit, and the failure
// paths with the files they leave.
#include <boost/math/distributions/normal.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "EquivalentDamage.h"
#include "NumericsFrame.h"
#include "NumericsScratch.h"

namespace {

// Present worth of every year of the project life, year y after the base
// year (y = 0..life-1) discounted by (1 + r)^(y + 1), its EAD interpolated
// between the analysis years and held after the last; times the
// capital-recovery factor.
double equivalentByHand(const std::vector<int>& years, const std::vector<double>& ead, int life, double rate) {
    // The rate is in percent and must be above zero, and life at least 1; otherwise g - 1 below is
    // zero and the factor has no value.
    const double r = rate / 100.0;
    double pw = 0.0;
    for (int y = 0; y < life; ++y) {
        const int year = years.front() + y;
        // Stays in force when no interval holds the year, which is the case from the last analysis
        // year on.
        double value = ead.back();
        for (size_t j = 0; j + 1 < years.size(); ++j) {
            // The interval is open at its end, so an analysis year belongs to the interval it
            // starts. Two equal years form an empty interval that no year matches, and the
            // division by zero is not reached.
            if (year >= years[j] && year < years[j + 1]) {
                value = ead[j] + (ead[j + 1] - ead[j]) * (year - years[j]) / (years[j + 1] - years[j]);
                break;
            }
        }
        pw += value / std::pow(1.0 + r, y + 1);
    }
    const double g = std::pow(1.0 + r, life);
    // Turns the present worth into an equal yearly amount over the life. For 5 percent and 50
    // years g is 11.4674 and the factor 0.05 * 11.4674 / 10.4674 = 0.0547767, the value the trace
    // test expects.
    return pw * r * g / (g - 1.0);
}

// Both members start at values no test expects, so a call that leaves one of them unset shows up
// as a failure.
struct EqadamRun {
    int ierr = -1;
    double eqdam = 12345.0;
};

EqadamRun runEqadam(const std::vector<int>& years, const std::vector<double>& ead, int life, double rate,
                    int idebug = 0, int nfut = -1) {
    EqadamRun run;
    // The count can be given apart from the vector, so that a test can claim no analysis years and
    // still pass a valid pointer. It must not exceed the number of years given.
    const int n = nfut < 0 ? static_cast<int>(years.size()) : nfut;
    const int kfut = 10;
    EQADAM(idebug, run.ierr, n, life, kfut, years.data(), rate, run.eqdam, ead.data());
    return run;
}

// The quantiles are filled with kUntouched before the call, which lets the failure tests prove
// that BENFIT wrote no benefit at all.
struct BenefitRun {
    static constexpr double kUntouched = 777.0;
    int ierr = -1;
    std::vector<double> benqnt;
};

// Plans with their analysis years and, per year, the EAD ordinates.
struct Plan {
    // Needs as many entries as ead has rows: the year count handed to BENFIT is taken from here,
    // the damages from there.
    std::vector<int> years;
    std::vector<std::vector<double>> ead;  // [year][ordinate]
};

// Lays the plans end to end in flat arrays, the ordinate running fastest, then the year, then the
// plan. kWithout and kWith give nfut {2, 2}, years {2000, 2010, 2000, 2010} and 20 damages.
BenefitRun runBenfit(const std::vector<Plan>& plans, int life = 50, double rate = 5.0, int idebug = 0,
                     int nordOverride = -1) {
    std::vector<int> nfut, years;
    std::vector<double> ead;
    int nord = 0;
    for (const Plan& p : plans) {
        nfut.push_back(static_cast<int>(p.years.size()));
        years.insert(years.end(), p.years.begin(), p.years.end());
        for (const auto& ordinates : p.ead) {
            // The last row read decides the count, so all rows of all plans need the same length.
            // A plan without rows leaves the count of the plans before it.
            nord = static_cast<int>(ordinates.size());
            ead.insert(ead.end(), ordinates.begin(), ordinates.end());
        }
    }
    if (nordOverride >= 0) nord = nordOverride;
    BenefitRun run;
    const int nplan = static_cast<int>(plans.size());
    // One row of five quantiles for each plan after the first, which is the one the others are
    // compared with. A single plan still gets a row, so that a test can see it stay untouched.
    run.benqnt.assign(std::max(nplan - 1, 1) * 5, BenefitRun::kUntouched);
    const int kplans = nplan, kyears = static_cast<int>(years.size()), keads = static_cast<int>(ead.size());
    BENFIT(idebug, run.ierr, nplan, nord, life, nfut.data(), years.data(), kplans, kyears, keads, rate, ead.data(),
           run.benqnt.data());
    return run;
}

// The damages are the same in both years, so the equivalent annual damages equal them and the
// benefits can be read off as differences: 50, 70, 100, 130 and 160.
const Plan kWithout = {{2000, 2010}, {{100, 150, 200, 250, 300}, {100, 150, 200, 250, 300}}};
const Plan kWith = {{2000, 2010}, {{50, 80, 100, 120, 140}, {50, 80, 100, 120, 140}}};

// Counts whole lines that equal the text, blanks included; a line that merely contains it does not
// count.
int countLines(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

class EquivalentDamage : public ::testing::Test {
protected:
    NumericsScratch scratch;
};

}  // namespace

// ---- EQADAM ----

TEST_F(EquivalentDamage, PublishedExamples) {
    struct Case {
        std::vector<int> years;
        std::vector<double> ead;
        int life;
        double rate;
        double expected;
    };
    const Case cases[] = {
        {{2000, 2010}, {100, 200}, 50, 5.0, 175.0408},
        // Only the base year and the next four (110, 120, 130, 140) count.
        {{2000, 2010}, {100, 200}, 5, 5.0, 119.0252},
        // Falls after 2010 and holds at 150 after 2030.
        {{2000, 2010, 2030}, {100, 200, 150}, 50, 7.0, 157.0101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("life " + std::to_string(c.life) + " rate " + std::to_string(c.rate));
        const EqadamRun run = runEqadam(c.years, c.ead, c.life, c.rate);
        EXPECT_EQ(run.ierr, 0);
        // The expected values have four decimals, hence half a unit of the last one. The sum by
        // hand has no such rounding and allows the much tighter limit below.
        EXPECT_NEAR(run.eqdam, c.expected, 5e-5);
        EXPECT_NEAR(run.eqdam, equivalentByHand(c.years, c.ead, c.life, c.rate), 1e-9);
    }
}

TEST_F(EquivalentDamage, AgreesWithThePresentWorthSumByHand) {
    // The intervals are 4, 13, 1 and 27 years long, and the damage falls as well as rises between
    // them.
    const std::vector<int> years = {1995, 1999, 2012, 2013, 2040};
    const std::vector<double> ead = {1234.5, 980.25, 4000.0, 4100.0, 3999.0};
    // The lives end on and around the analysis years. Counted from 1995, a life of 18 ends in 2012
    // and 19 in 2013; 45 stops in 2039, one year short of the last analysis year, 46 just takes it
    // in, and 100 runs far into the held damage.
    for (int life : {1, 3, 18, 19, 45, 46, 100})
        for (double rate : {0.125, 3.25, 8.0, 15.0})
            EXPECT_NEAR(runEqadam(years, ead, life, rate).eqdam, equivalentByHand(years, ead, life, rate), 1e-8)
                << "life " << life << " rate " << rate;
}

// A constant damage has the present worth v * (g - 1) / (r * g), which the capital-recovery factor
// turns back into v, whatever the life and the rate.
TEST_F(EquivalentDamage, OneAnalysisYearGivesItsDamage) {
    for (int life : {1, 2, 50})
        for (double rate : {0.5, 7.0, 30.0}) EXPECT_NEAR(runEqadam({2020}, {321.5}, life, rate).eqdam, 321.5, 1e-9);
}

TEST_F(EquivalentDamage, EqadamFailures) {
    struct Case {
        const char* what;
        std::vector<int> years;
        std::vector<double> ead;
        int life;
        double rate;
        int nfut;  // -1: the number of years given
        std::vector<std::string> log;
    };
    // A negative rate is reported with the same words as a zero rate; the value at the end of the
    // line tells the two apart.
    const Case cases[] = {
        {"zero rate", {2000, 2010}, {100, 200}, 50, 0.0, -1,
         {"*** fatal error eqadam ***", "    discount rate zero (dratep) 0"}},
        {"negative rate", {2000}, {100}, 50, -2.5, -1,
         {"*** fatal error eqadam ***", "    discount rate zero (dratep) -2.5"}},
        {"project life of zero", {2000, 2010}, {100, 200}, 0, 5.0, -1,
         {"*** error eqadam ***", "    project life less than one year, life 0"}},
        {"no analysis year", {2000}, {100}, 50, 5.0, 0,
         {"*** error eqadam ***", "    no analysis years, number of years 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for this case alone, because the whole log is compared below and lines of the
        // previous case would spoil it.
        NumericsScratch own;
        const EqadamRun run = runEqadam(c.years, c.ead, c.life, c.rate, 0, c.nfut);
        EXPECT_EQ(run.ierr, 1);
        EXPECT_EQ(run.eqdam, EQADAM_NOT_COMPUTED);
        EXPECT_EQ(own.lines("zeblog.txt"), c.log);
        EXPECT_FALSE(eadlib::isChannelOpen(6));
    }
}

TEST_F(EquivalentDamage, AnalysisYearsThatDoNotIncreaseFail) {
    // The third year repeats the second: the interval to 2010 can be summed, but the next one has
    // no length to interpolate over.
    const EqadamRun run = runEqadam({2000, 2010, 2010}, {100, 200, 300}, 50, 5.0);
    EXPECT_EQ(run.ierr, 1);
    // The present worth summed so far: the base year and the ten years to 2010.
    double pw = 0.0;
    for (int y = 0; y <= 10; ++y) pw += (100.0 + 10.0 * y) / std::pow(1.05, y + 1);
    // The result here is the unfinished sum, without the capital-recovery factor, and not
    // EQADAM_NOT_COMPUTED as in the failures above. A caller therefore has to go by ierr, not by
    // the value.
    EXPECT_NEAR(run.eqdam, pw, 1e-9);
    const std::vector<std::string> expected = {"*** error eqadam ***", "    no difference between years ",
                                               "    ead values for future years ", "    ead 200 years 2010",
                                               "    ead 300   years 2010"};
    EXPECT_EQ(scratch.lines("zeblog.txt"), expected);
}

TEST_F(EquivalentDamage, EqadamTrace) {
    ASSERT_EQ(runEqadam({2000, 2010}, {100, 200}, 50, 5.0, 1).ierr, 0);
    const std::vector<std::string> log = scratch.lines("zeblog.txt");
    // Must stop the test, not just record a failure, since the lines below index into the log.
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(log[0], "*** debug eqadam ***");
    EXPECT_EQ(log[1], "    calculating present worth ");
    EXPECT_EQ(log[2], "present worth existing condition ");
    EXPECT_EQ(log[3], "existing ead      100");
    EXPECT_EQ(countLines(log, "    present worth for year 2010"), 1);
    EXPECT_EQ(countLines(log, "extrapolation to project life"), 1);
    // Years 2..11 interpolated, 12..50 extrapolated, then the annuity.
    ASSERT_EQ(log.size(), 4u + 1 + 2 + 10 + 2 + 39 + 2);
    // The trace ends with the last present worth, the annuity factor and the result, so these are
    // found from the back. The numbers belong together: 3195.532 * 0.0547767 gives 175.0408 within
    // rounding.
    const std::string annuity = log[log.size() - 2];
    const std::string lastWorth = log[log.size() - 3];
    ASSERT_EQ(annuity.rfind("annuity factor ", 0), 0u);
    // The number starts after the 15 characters of "annuity factor "; the 25 further down is the
    // length of "equivalent annual damage ".
    EXPECT_NEAR(std::stod(annuity.substr(15)), 0.0547767, 5e-8);
    EXPECT_NEAR(std::stod(lastWorth.substr(lastWorth.find_last_of(' ') + 1)), 3195.532, 5e-4);
    ASSERT_EQ(log.back().rfind("equivalent annual damage ", 0), 0u);
    EXPECT_NEAR(std::stod(log.back().substr(25)), 175.0408, 5e-5);
}

TEST_F(EquivalentDamage, EqadamLogOnItsOwnAndInsideAnOpenLog) {
    // On its own it starts the log afresh and closes it.
    scratch.write("zeblog.txt", "earlier line\n");
    runEqadam({2000}, {100}, 10, 5.0, 1);
    EXPECT_FALSE(eadlib::isChannelOpen(6));
    std::vector<std::string> log = scratch.lines("zeblog.txt");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "*** debug eqadam ***");

    // With the log already open it writes there and leaves it open.
    ASSERT_TRUE(eadlib::openChannel(6, eadlib::NumericsFile::Log, eadlib::OpenMode::Append));
    eadlib::writeLine(6, "caller's line");
    runEqadam({2000}, {100}, 10, 5.0, 1);
    EXPECT_TRUE(eadlib::isChannelOpen(6));
    eadlib::closeChannel(6);
    log = scratch.lines("zeblog.txt");
    EXPECT_EQ(countLines(log, "*** debug eqadam ***"), 2);
    EXPECT_EQ(countLines(log, "caller's line"), 1);
}

// ---- CBFITD ----

TEST_F(EquivalentDamage, BenefitDistributionFromIncreasingBenefits) {
    // The differences a - b are 50, 70, 100, 130 and 160. They already rise with the ordinate, so
    // they come back as the quantiles.
    const std::array<double, 5> a = {100, 150, 200, 250, 300}, b = {50, 80, 100, 120, 140};
    std::array<double, 5> q{};
    int ierr = -1;
    // The first two arguments are the log and warning channels, passed as 6 and 7 in the test of
    // the error lines. Here no channel is open and both are 0.
    CBFITD(0, 0, ierr, 0, 5, 5, a.data(), b.data(), q.data());
    EXPECT_EQ(ierr, 0);
    const std::array<double, 5> expected = {50, 70, 100, 130, 160};
    for (int j = 0; j < 5; ++j) EXPECT_NEAR(q[j], expected[j], 1e-3) << j;
}

TEST_F(EquivalentDamage, BenefitDistributionFromDecreasingBenefits) {
    // Benefits 160, 130, 100, 70, 50: sorted, they keep their ordinates'
    // bands and get the plotting probabilities 0.9, 0.725, 0.5, 0.275, 0.1.
    const std::array<double, 5> a = {210, 210, 200, 190, 190}, b = {50, 80, 100, 120, 140};
    std::array<double, 5> q{};
    int ierr = -1;
    ASSERT_TRUE(eadlib::openChannel(6, eadlib::NumericsFile::Log, eadlib::OpenMode::Append));
    CBFITD(6, 0, ierr, 1, 5, 5, a.data(), b.data(), q.data());
    eadlib::closeChannel(6);
    EXPECT_EQ(ierr, 0);
    // The outer quantiles lie beyond the plotting probabilities 0.9 and 0.1. They are marked and
    // not extrapolated, so a reader of q has to test for the mark before using a value.
    EXPECT_EQ(q[0], BENEFIT_OUTSIDE_DISTRIBUTION);
    EXPECT_EQ(q[4], BENEFIT_OUTSIDE_DISTRIBUTION);
    // The mark is a float constant widened to double, which differs from the double literal
    // -1.0E37. The cast is needed for the two to compare equal.
    EXPECT_EQ(BENEFIT_OUTSIDE_DISTRIBUTION, static_cast<double>(-1.0E37f));
    EXPECT_NEAR(q[2], 100.0, 1e-3);
    // In standard normal deviates between the neighbouring plotting positions.
    auto z = [](double p) { return boost::math::quantile(boost::math::complement(boost::math::normal(), p)); };
    // The 0.75 quantile falls between the benefits 50 at 0.9 and 70 at 0.725: (-0.6745 + 1.2816) /
    // (-0.5978 + 1.2816) is 0.888, which gives about 67.8. The line below does the same between
    // 130 and 160 and gives about 133.4.
    EXPECT_NEAR(q[1], 50 + (z(0.75) - z(0.9)) / (z(0.725) - z(0.9)) * 20, 2e-3);
    EXPECT_NEAR(q[3], 130 + (z(0.25) - z(0.275)) / (z(0.1) - z(0.275)) * 30, 2e-3);

    const std::vector<std::string> log = scratch.lines("zeblog.txt");
    const auto head = std::find(log.begin(), log.end(), "*** results from cbfitd ***");
    ASSERT_NE(head, log.end());
    // The five value rows begin four lines after the heading, so nine lines must be there before
    // they are indexed.
    ASSERT_GE(log.end() - head, 9);
    const std::array<const char*, 5> plotting = {"    0.9000", "    0.7250", "    0.5000", "    0.2750", "    0.1000"};
    const std::array<const char*, 5> benefits = {"     50.00", "     70.00", "    100.00", "    130.00", "    160.00"};
    for (int j = 0; j < 5; ++j) {
        // The columns are ten characters wide and set to the right: the probability is the second,
        // the benefit the third.
        EXPECT_EQ(head[4 + j].substr(10, 10), plotting[j]);
        EXPECT_EQ(head[4 + j].substr(20, 10), benefits[j]);
    }
}

TEST_F(EquivalentDamage, BenefitDistributionNeedsFiveOrdinates) {
    const std::array<double, 5> a = {1, 2, 3, 4, 5}, b = {0, 0, 0, 0, 0};
    std::array<double, 5> q = {7, 7, 7, 7, 7};
    int ierr = 0;
    ASSERT_TRUE(eadlib::openChannel(6, eadlib::NumericsFile::Log, eadlib::OpenMode::Append));
    ASSERT_TRUE(eadlib::openChannel(7, eadlib::NumericsFile::Warning, eadlib::OpenMode::Append));
    // Claims four ordinates while the arrays hold five. The sevens in q must survive, and both
    // files must receive the same three lines.
    CBFITD(6, 7, ierr, 0, 4, 5, a.data(), b.data(), q.data());
    eadlib::closeAllChannels();
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(q, (std::array<double, 5>{7, 7, 7, 7, 7}));
    const std::vector<std::string> expected = {"*** error cbfitd ***", "    number of values in equivalent annual ",
                                               "    damage distribution not standard "};
    EXPECT_EQ(scratch.lines("zeblog.txt"), expected);
    EXPECT_EQ(scratch.lines("warn.txt"), expected);
}

// ---- BENFIT and ARRNGE ----

TEST_F(EquivalentDamage, BenefitsOfTwoPlans) {
    // The first plan is the condition without the project; the benefit is its damage less that of
    // the second plan.
    const BenefitRun run = runBenfit({kWithout, kWith});
    EXPECT_EQ(run.ierr, 0);
    const std::array<double, 5> expected = {50, 70, 100, 130, 160};
    for (int j = 0; j < 5; ++j) EXPECT_NEAR(run.benqnt[j], expected[j], 1e-3) << j;
}

TEST_F(EquivalentDamage, BenefitsFollowTheEquivalentDamagesOfBothPlans) {
    // Benefits that rise with the ordinate in both years: the benefit
    // quantiles are the differences of the equivalent annual damages.
    const Plan without = {{2000, 2010}, {{100, 150, 200, 250, 300}, {120, 180, 240, 300, 360}}};
    const Plan with = {{2000, 2010}, {{50, 80, 100, 120, 140}, {60, 90, 110, 130, 150}}};
    const BenefitRun run = runBenfit({without, with}, 50, 5.0);
    EXPECT_EQ(run.ierr, 0);
    for (int k = 0; k < 5; ++k) {
        const double benefit = equivalentByHand(without.years, {without.ead[0][k], without.ead[1][k]}, 50, 5.0) -
                               equivalentByHand(with.years, {with.ead[0][k], with.ead[1][k]}, 50, 5.0);
        // The tolerance is relative, 2e-5 of the benefit, as the fitted quantiles need not equal
        // the differences exactly.
        EXPECT_NEAR(run.benqnt[k], benefit, 2e-5 * benefit) << k;
    }
}

TEST_F(EquivalentDamage, BenfitFilesAndQuietRows) {
    // Both files get a line beforehand, which tells a file that is started afresh from one that is
    // continued.
    scratch.write("zeblog.txt", "old log line\n");
    scratch.write("warn.txt", "earlier warning\n");
    const BenefitRun run = runBenfit({kWithout, kWith});
    EXPECT_EQ(run.ierr, 0);
    // The log starts afresh and is closed; the warning file keeps its lines
    // and stays open.
    EXPECT_FALSE(eadlib::isChannelOpen(6));
    EXPECT_TRUE(eadlib::isChannelOpen(7));
    eadlib::closeChannel(7);
    EXPECT_EQ(scratch.read("warn.txt"), "earlier warning\n");
    const std::vector<std::string> log = scratch.lines("zeblog.txt");
    ASSERT_EQ(log.size(), 5u);  // the quantile rows, without their heading
    // A row is a label of 10 characters and 15 for each benefit; with two plans there is one
    // benefit. The label is blank, so the number can be read straight from the line.
    EXPECT_EQ(log[2].size(), 10u + 15);
    EXPECT_NEAR(std::stod(log[2]), 100.0, 1e-4);
}

TEST_F(EquivalentDamage, BenfitWithOnePlanComputesNoBenefit) {
    const BenefitRun run = runBenfit({kWithout});
    EXPECT_EQ(run.ierr, 0);
    EXPECT_EQ(run.benqnt, std::vector<double>(5, BenefitRun::kUntouched));
    // The five quantile rows are still written, but they consist of the blank label alone.
    EXPECT_EQ(scratch.lines("zeblog.txt"), std::vector<std::string>(5, std::string(10, ' ')));
}

TEST_F(EquivalentDamage, BenfitRowsHoldSevenValuesToALine) {
    std::vector<Plan> plans(9, kWith);
    plans[0] = kWithout;
    const BenefitRun run = runBenfit(plans);
    EXPECT_EQ(run.ierr, 0);
    const std::vector<std::string> log = scratch.lines("zeblog.txt");
    // Nine plans give eight benefits. Seven fit on a line and the eighth goes to a second one, so
    // five ordinates take ten lines.
    ASSERT_EQ(log.size(), 10u);
    EXPECT_EQ(log[0].size(), 10u + 7 * 15);
    EXPECT_EQ(log[1].size(), 10u + 15);
}

TEST_F(EquivalentDamage, BenfitCapacityFailures) {
    struct Case {
        const char* what;
        int nplan, nfutFirst, nord;
        std::vector<std::string> log;
    };
    // Each case is one above a single limit, 11 for 10 or 6 for 5, and keeps within the other two,
    // so its message cannot come from another check.
    const Case cases[] = {
        {"eleven analysis years", 2, 11, 5,
         {"*** error benfit ***", " number of future years exceeds local array dimension", " plan 1",
          " number of futures 11", " local array dimension 10"}},
        {"eleven plans", 11, 2, 5,
         {"*** error benfit ***", " number of plans exceeds local array dimension", " number of plans 11",
          " array dimension 10"}},
        {"six ordinates", 2, 2, 6,
         {"*** error benfit ***", " number of table frequencies exceeds local array dimension",
          " number of frequencies 6", " local array dimension 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NumericsScratch own;
        std::vector<Plan> plans(c.nplan, kWith);
        plans[0] = kWithout;
        plans[0].years.resize(c.nfutFirst, 0);
        // Years that increase keep the capacity the sole reason to fail; the zeros put in by
        // resize would not.
        for (int i = 0; i < c.nfutFirst; ++i) plans[0].years[i] = 2000 + i;
        plans[0].ead.resize(c.nfutFirst, kWithout.ead[0]);
        for (auto& p : plans)
            for (auto& ordinates : p.ead) ordinates.resize(c.nord, 300.0);
        const BenefitRun run = runBenfit(plans);
        EXPECT_EQ(run.ierr, 1);
        EXPECT_EQ(run.benqnt, std::vector<double>(run.benqnt.size(), BenefitRun::kUntouched));
        EXPECT_EQ(own.lines("zeblog.txt"), c.log);
        EXPECT_FALSE(eadlib::isChannelOpen(6));
    }
}

TEST_F(EquivalentDamage, BenfitWithFewerThanFiveOrdinatesFails) {
    Plan without = kWithout, with = kWith;
    // Four ordinates pass the upper limit of BENFIT, and the refusal comes from CBFITD, whose
    // error must reach the caller through ierr.
    for (Plan* p : {&without, &with})
        for (auto& ordinates : p->ead) ordinates.resize(4);
    const BenefitRun run = runBenfit({without, with});
    EXPECT_EQ(run.ierr, 1);
    EXPECT_EQ(countLines(scratch.lines("zeblog.txt"), "*** error cbfitd ***"), 1);
}

TEST_F(EquivalentDamage, ArrngeStopsAtTheFirstFailingEqadam) {
    // Plan 1's analysis years do not increase, plan 2's do: the failure of
    // plan 1 must reach the caller although the last call succeeds.
    Plan without = kWithout;
    without.years = {2000, 2000};
    const BenefitRun run = runBenfit({without, kWith});
    EXPECT_EQ(run.ierr, 1);
    EXPECT_EQ(run.benqnt, std::vector<double>(5, BenefitRun::kUntouched));
    // The log stays open after a failure of ARRNGE.
    EXPECT_TRUE(eadlib::isChannelOpen(6));
    eadlib::closeAllChannels();
    const std::vector<std::string> log = scratch.lines("zeblog.txt");
    EXPECT_EQ(countLines(log, "*** error eqadam ***"), 1);
    // One report, for ordinate 1 of plan 1, shows that ARRNGE stopped there and did not try the
    // other ordinates or plan 2.
    EXPECT_EQ(countLines(log, "*** error arrnge calling eqadam ***"), 1);
    EXPECT_EQ(countLines(log, "    plan 1 frequency ordinate 1"), 1);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "*** error benfit calling arrnge ");

    // A plan without analysis years fails the same way.
    NumericsScratch own;
    Plan empty = kWith;
    // The plan reaches EQADAM with no analysis years. The number of ordinates still comes out as
    // 5, because the rows of kWithout set it.
    empty.years.clear();
    empty.ead.clear();
    EXPECT_EQ(runBenfit({kWithout, empty}).ierr, 1);
    eadlib::closeAllChannels();
    EXPECT_EQ(countLines(own.lines("zeblog.txt"), "*** error arrnge calling eqadam ***"), 1);
}

TEST_F(EquivalentDamage, NegativeDamageFailsArrnge) {
    Plan with = kWith;
    // The indices here count from 0, the message counts from 1: ead[1][2] of the second plan is
    // reported as plan 2, ordinate 3, scenario 2.
    with.ead[1][2] = -1.0;
    const BenefitRun run = runBenfit({kWithout, with});
    EXPECT_EQ(run.ierr, 1);
    eadlib::closeAllChannels();
    const std::vector<std::string> log = scratch.lines("zeblog.txt");
    const std::vector<std::string> expected = {"*** error arrnge *** ", " ead estimate less than zero ", " plan 2",
                                               " frequency ordinate 3", " future scenario 2",
                                               "*** error benfit calling arrnge "};
    EXPECT_EQ(log, expected);
}

TEST_F(EquivalentDamage, FallingDamageWarnsAndGoesOn) {
    struct Case {
        double second;
        int warnings;
    };
    // The damage of 200 falls by 0.001, or 5e-6 of itself, in the first case and passes without a
    // warning; the fall to 198 is one percent and is reported. Both still exceed the 150 of
    // ordinate 2, so the fall is between years, not between ordinates.
    for (const Case& c : {Case{200.0 * (1 - 0.5e-5), 0}, Case{198.0, 1}}) {
        NumericsScratch own;
        Plan without = kWithout;
        without.ead[1][2] = c.second;  // ordinate 3: 200 in the first year
        const BenefitRun run = runBenfit({without, kWith});
        EXPECT_EQ(run.ierr, 0);
        const std::vector<std::string> log = own.lines("zeblog.txt");
        EXPECT_EQ(countLines(log, "*** warning arrnge ***"), c.warnings);
        if (c.warnings) {
            EXPECT_EQ(countLines(log, " frequency ordinate 3"), 1);
            EXPECT_EQ(countLines(log, " ead(k) 198"), 1);
        }
    }
}

TEST_F(EquivalentDamage, BenfitTraceTables) {
    const BenefitRun run = runBenfit({kWithout, kWith}, 50, 5.0, 1);
    EXPECT_EQ(run.ierr, 0);
    const std::vector<std::string> log = scratch.lines("zeblog.txt");
    const auto table = std::find(log.begin(), log.end(), std::string(10, ' ') + "computed equivalent annual damage curves ");
    ASSERT_NE(table, log.end());
    // The heading, the line of plan numbers and one row for each of the five ordinates.
    ASSERT_GE(log.end() - table, 7);
    EXPECT_EQ(table[1], "   plan   " + std::string(4, ' ') + " 1" + std::string(4, ' ') + std::string(4, ' ') + " 2" +
                            std::string(4, ' '));
    EXPECT_EQ(table[2], std::string(10, ' ') + "    100.0      50.0 ");
    // Plan 2 is the one plan with a benefit to fit, so CBFITD is called once.
    EXPECT_EQ(countLines(log, " *** benfit call in cbfitd plan 2"), 1);
    const auto benefits = std::find(log.begin(), log.end(), "*** debug from benfit ***");
    ASSERT_NE(benefits, log.end());
    // The block closes the log: five lines of heading, the last with the plan numbers, and the
    // five quantile rows that a quiet run writes by themselves.
    ASSERT_EQ(log.end() - benefits, 10);
    EXPECT_EQ(benefits[1], " benefit frequecy curve quantiles ");
    EXPECT_EQ(benefits[4], "   plan   " + std::string(7, ' ') + " 2" + std::string(6, ' '));
}
