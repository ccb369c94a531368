// The routines of the expected-annual-damage computation, one by one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "test_ead_case.h"
#include "NumericsScratch.h"
#include "ead/EadInternal.h"

using namespace eadlib;

namespace {

bool contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

class EadPartsTest : public ::testing::Test {
protected:
    // The routines are called directly here, so nothing else opens their channels. The log is
    // opened for appending and the warning file from its start.
    void SetUp() override {
        openChannel(6, NumericsFile::Log, OpenMode::Append);
        openChannel(7, NumericsFile::Warning, OpenMode::FromStart);
    }
    std::string log() {
        // Lines may still be buffered while the channel is open. Without the flush the file could
        // lack what the routine just wrote.
        flushAllChannels();
        return scratch.read("zeblog.txt");
    }
    std::string warn() {
        flushAllChannels();
        return scratch.read("warn.txt");
    }
    NumericsScratch scratch;
    // These must match the channel numbers opened in SetUp.
    int ilog = 6, iwarn = 7;
};

// ---- defaults ----

struct Defaults {
    // The k dimensions match the lengths of the vectors below, such as 301 for pstd and 10 for
    // pevent. Tests lower a dimension to provoke a refusal while the storage keeps its size.
    int ierr = 0, idebug = 0, ifreq = 0, ncalc = 0, nfr = 0, nevent = 0, nrisk = 0, kcalc = 301, kfr = 200, kevp = 10,
        krisk = 6, nev6 = 6, nsimmn = 0, nsimmx = 0, iseed = 0, ncsmax = 0;
    int ievpos[8] = {};
    float pmax = 0, pmin = 0, ffrsav = 0, fstsav = 0, fevsav = 0, eqtol = 0, alpha = 0;
    double eadtol = 0;
    std::vector<float> pstd = std::vector<float>(301), pcalc = std::vector<float>(301), pevent = std::vector<float>(10),
                       targyr = std::vector<float>(6);
    void run(int ilog, int iwarn) {
        DEFLT(ilog, iwarn, ierr, idebug, ifreq, ncalc, nfr, nevent, nrisk, kcalc, kfr, kevp, krisk, nev6, nsimmn, nsimmx,
              iseed, ncsmax, ievpos, pmax, pmin, ffrsav, fstsav, fevsav, eqtol, eadtol, alpha, pstd.data(),
              pcalc.data(), pevent.data(), targyr.data());
    }
};

TEST_F(EadPartsTest, DefaultsSetTheComputationProbabilitiesAndEventPositions) {
    Defaults d;
    d.run(ilog, iwarn);
    ASSERT_EQ(d.ierr, 0);
    EXPECT_EQ(d.ncalc, 173);
    EXPECT_EQ(d.nfr, 173);
    // Strictly falling values also rule out duplicates among the 173 probabilities.
    for (int i = 1; i < 173; ++i) EXPECT_GT(d.pstd[i - 1], d.pstd[i]);
    EXPECT_EQ(d.pstd, d.pcalc);
    EXPECT_FLOAT_EQ(d.pmax, 0.999f);
    EXPECT_FLOAT_EQ(d.pmin, 0.0001f);
    // 0.0049 stands where the step would give 0.0048.
    EXPECT_FLOAT_EQ(d.pstd[128], 0.0049f);
    EXPECT_FLOAT_EQ(d.pstd[129], 0.0045f);
    // Positions count from 1: event 1 is number 50, which is pstd[49].
    const int positions[6] = {50, 78, 98, 118, 131, 135};
    for (int j = 0; j < 6; ++j) {
        EXPECT_EQ(d.ievpos[j], positions[j]);
        EXPECT_FLOAT_EQ(d.pstd[positions[j] - 1], d.pevent[j]);
    }
    EXPECT_EQ(d.nsimmn, 100);
    EXPECT_EQ(d.nsimmx, 500000);
    EXPECT_EQ(d.iseed, 1331124727);
    EXPECT_DOUBLE_EQ(d.eadtol, 0.01);
    EXPECT_FLOAT_EQ(d.targyr[1], 30.0f);
}

TEST_F(EadPartsTest, DefaultsRefuseSmallDimensions) {
    Defaults a;
    // Each dimension is one short of what is needed (172 of 173, 5 of 6, 2 of 3), and each has its
    // own object so that one refusal cannot hide another.
    a.kcalc = 172;
    a.run(ilog, iwarn);
    EXPECT_EQ(a.ierr, 1);
    Defaults b;
    b.kevp = 5;
    b.run(ilog, iwarn);
    EXPECT_EQ(b.ierr, 1);
    Defaults c;
    c.krisk = 2;
    c.run(ilog, iwarn);
    EXPECT_EQ(c.ierr, 1);
    const std::string w = warn();
    // The repeated line is part of the expected text, so the message is compared as a whole.
    EXPECT_TRUE(contains(w, " *** error deflt ***\n    number of standard probabilities  173\n"
                            "    number of standard probabilities  173\n"
                            "    too great for array dimensions kcalc  172\n"));
    EXPECT_TRUE(contains(w, "    greater than dimension of array pevent  5"));
    EXPECT_TRUE(contains(w, "     greater than dimension of targyr, krisk  2"));
}

TEST_F(EadPartsTest, DefaultsRaiseTheMaximumNumberOfSimulationsToTheMinimum) {
    Defaults d;
    // A minimum other than zero is kept as given. The maximum below it is raised to 2000 rather
    // than the minimum lowered.
    d.nsimmn = 2000;
    d.nsimmx = 1000;
    d.run(ilog, iwarn);
    EXPECT_EQ(d.nsimmx, 2000);
    EXPECT_TRUE(contains(log(), " *** warning deflt ***\n    maximum number of simulations less than minimum\n"
                                "    maximum set to minimum of  2000\n"));
    // This is a warning that does not stop the run, and it goes to the log alone.
    EXPECT_FALSE(contains(warn(), "warning deflt"));
}

TEST_F(EadPartsTest, TransferFailsForTooLongFlowTransformWithoutEadcmpaLine) {
    // The complete call below opens channels 6 and 7 itself, so those from SetUp are closed first.
    closeAllChannels();
    EadCase c = baseReach();
    c.transform({10, 1000, 100000}, {10, 800, 80000});
    // One less than the three points of the transform, so the transfer of the input has to refuse
    // it.
    c.ktran = 2;
    c.run();
    EXPECT_EQ(c.ierr, 1);
    const std::string w = scratch.read("warn.txt");
    EXPECT_TRUE(contains(w, " *** trnsfr ***\n number of values for flow transform must be <= 2\n"));
    EXPECT_FALSE(contains(scratch.read("zeblog.txt"), "eadcmp"));
}

// ---- integrals ----

TEST_F(EadPartsTest, CeadIsTheTrapezoidWithTheLastDamageHeld) {
    int ibeg = 1, idebug = 0, isim = 0, kfr = 200, n = 1;
    float ead = 0;
    float d1[] = {40}, p1[] = {0.2f};
    CEAD(ibeg, ilog, idebug, isim, n, kfr, ead, d1, p1);
    // A single point has no interval, so what remains is its damage held down to probability zero:
    // 40 * 0.2.
    EXPECT_FLOAT_EQ(ead, 8.0f);
    float d2[] = {0, 100}, p2[] = {0.5f, 0.01f};
    n = 2;
    CEAD(ibeg, ilog, idebug, isim, n, kfr, ead, d2, p2);
    // The trapezoid gives 50 * 0.49 = 24.5, and the last damage held below 0.01 adds 100 * 0.01 =
    // 1.
    EXPECT_FLOAT_EQ(ead, 25.5f);
}

TEST_F(EadPartsTest, NumeadHalvesTheIntervalsThatCarryDamage) {
    // The first probability is above 1, as in a partial-duration curve, where no normal deviate
    // exists. The values in t fall while the stages rise, so the test covers both directions.
    float p[] = {1.5f, 0.9999f, 0.5f, 0.1f}, s[] = {1, 2, 3, 4}, d[] = {0, 1000, 1000, 1000}, t[] = {9, 8, 7, 6};
    float pd[10], sd[10], dd[10], c[10], td[10];
    int ierr = 0, inew = 0, n = 4, ndum = 0, maxpts = 10, iestim = 1, iter = 1, kfr = 200;
    float ead = 0;
    NUMEAD(ilog, ierr, inew, n, ndum, maxpts, iestim, iter, kfr, ead, p, s, d, pd, sd, dd, c, t, td);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(inew, 1);
    // The three intervals contribute 250.05, 499.9 and 400, and the tail 100, which makes 1249.95.
    EXPECT_NEAR(ead, 500 * (1.5f - 0.9999f) + 1000 * (0.9999f - 0.5f) + 1000 * 0.4f + 0.1f * 1000, 0.01f);
    // Every interval is halved: from 0.9999 or more arithmetically, below in deviates.
    ASSERT_EQ(ndum, 7);
    EXPECT_FLOAT_EQ(pd[1], (1.5f + 0.9999f) / 2);
    EXPECT_FLOAT_EQ(sd[1], 1.5f);
    EXPECT_FLOAT_EQ(dd[1], 500.0f);
    EXPECT_FLOAT_EQ(td[1], 8.5f);
    EXPECT_FLOAT_EQ(pd[3], (0.9999f + 0.5f) / 2);
    // The deviates are 0 and about 1.28, with mean 0.64, whose exceedance probability is 0.2608.
    // The arithmetic mean would be 0.3.
    EXPECT_NEAR(pd[5], 0.2608f, 0.0005f);  // the mean deviate of 0.5 and 0.1
    EXPECT_FLOAT_EQ(pd[6], 0.1f);
    // An interval below the threshold keeps the grid as it is.
    float flat[] = {0, 0, 0, 1000};
    NUMEAD(ilog, ierr, inew, n, ndum, maxpts, iestim, iter, kfr, ead, p, s, flat, pd, sd, dd, c, t, td);
    EXPECT_EQ(inew, 1);
    // The first two intervals carry no damage, so just the last one gets a midpoint: 4 + 1 points.
    EXPECT_EQ(ndum, 5);
    // No room for the midpoints: the limit block, and no grid.
    maxpts = 4;
    NUMEAD(ilog, ierr, inew, n, ndum, maxpts, iestim, iter, kfr, ead, p, s, d, pd, sd, dd, c, t, td);
    // inew tells the caller whether the refined grid may be used. Here it must be 0 although the
    // integral routine was given valid input.
    EXPECT_EQ(inew, 0);
    EXPECT_TRUE(contains(log(), " *** warning numead ***\n  exceeded array dimension in \n"));
    EXPECT_TRUE(contains(log(), "        Maximum number of ordinates were added."));
}

// ---- probability-flow-stage-damage table ----

TEST_F(EadPartsTest, TableWithoutChannelWritesOnlyItsLogLines) {
    // A negative channel switches the file off. The setters and the dump are still called, to show
    // that none of them creates it.
    int off = -1;
    INITIALPQSD(ilog, off);
    int ibeg = 1, n = 2, dim = 200, icat = 1;
    float p[] = {0.5f, 0.1f}, q[] = {100, 200}, s[] = {1, 2}, d[] = {0, 5}, e = 3;
    SETPQSDPROB(ilog, ibeg, n, dim, p, q, s);
    SETPQSDAMAGE(ilog, ibeg, icat, n, dim, d, e);
    DUMPPQSDPROB(ilog);
    EXPECT_TRUE(contains(log(), "\nProbFlowStageDamage, initialize arrarys and parameters.\n"
                                "\nDump prob-flow-stage-damage to text file.\n"));
    EXPECT_FALSE(scratch.exists("Zeb_EadProbFlowStageDamage.txt"));
}

TEST_F(EadPartsTest, TableFileHasItsFixedColumns) {
    int on = 9;
    INITIALPQSD(ilog, on);
    std::vector<float> p(10), q(10), s(10), d1(10), d3(10);
    for (int i = 0; i < 10; ++i) {
        p[i] = 0.9f - 0.08f * i;
        q[i] = 100.0f * (i + 1);
        s[i] = 100.0f + i;
        d1[i] = 10.0f * i;
        d3[i] = 1.5f * i;
    }
    // Element 3 becomes the first row because ibeg is 3, so it gets values that are easy to
    // recognize in the file.
    p[2] = 0.5f;
    s[2] = 101.25f;
    int ibeg = 3, n = 10, dim = 200, one = 1, three = 3;
    float e1 = 12.5f, e3 = 7.25f;
    SETPQSDPROB(ilog, ibeg, n, dim, p.data(), q.data(), s.data());
    SETPQSDAMAGE(ilog, ibeg, one, n, dim, d1.data(), e1);
    // Category 2 is skipped on purpose: the file must still give it a column, since the count is
    // the highest category stored.
    SETPQSDAMAGE(ilog, ibeg, three, n, dim, d3.data(), e3);
    // Refused: category above 21, rows above 200, and indices below 1.
    int big = 22, many = 201, zero = 0;
    // Each refused call reports an error and must leave the stored table as it was. The rows
    // checked below would differ if one of them had written.
    SETPQSDAMAGE(ilog, ibeg, big, n, dim, d1.data(), e1);
    SETPQSDPROB(ilog, ibeg, many, dim, p.data(), q.data(), s.data());
    SETPQSDAMAGE(ilog, ibeg, zero, n, dim, d1.data(), e1);
    SETPQSDAMAGE(ilog, zero, one, n, dim, d1.data(), e1);
    SETPQSDPROB(ilog, zero, n, dim, p.data(), q.data(), s.data());
    DUMPPQSDPROB(ilog);
    const auto lines = scratch.lines("Zeb_EadProbFlowStageDamage.txt");
    // Three heading lines, then elements 3 to 10 as eight rows.
    ASSERT_EQ(lines.size(), 3u + 8u);
    EXPECT_EQ(lines[0], "         3");
    EXPECT_EQ(lines[1], "         8");
    EXPECT_EQ(lines[2].substr(0, 10), "    12.500");
    // Each category has a field of ten characters, so the value of category 3 starts at character
    // 20.
    EXPECT_EQ(lines[2].substr(20, 10), "     7.250");
    // Row 1 comes from element 3.
    EXPECT_EQ(lines[3].substr(0, 40), "         1  0.500000     300.0   101.250");
    EXPECT_EQ(lines[3].substr(40, 10), "      20.0");
    // A zero printed with one decimal takes three characters, so in a field of ten its first one
    // is at index 7.
    EXPECT_EQ(lines[3].substr(50, 10).find_first_not_of(' '), 7u);  // category 2: zero
    EXPECT_EQ(lines[3].substr(60, 10), "       3.0");
    EXPECT_EQ(lines[10].substr(0, 10), "         8");
    const std::string l = log();
    EXPECT_TRUE(contains(l, "Error, icat     22 exceeds KCAT    21"));
    EXPECT_TRUE(contains(l, "Error, nval   201 exceeds KPQSD   200"));
    EXPECT_TRUE(contains(l, "Error, icat      0 below 1"));
    EXPECT_TRUE(contains(l, "Error, ibeg     0 below 1"));
}

// ---- stage damage ----

struct NewDam {
    // kdampt is the column length of the damage grid and kcol its number of columns, which makes
    // the 2100 elements of the three result arrays.
    int ierr = 0, idebug = 0, idmtyp = 1, ncat = 1, ndampt = 0, levee = 0, ncatp1 = 2, kcat = 21, kdam = 2200,
        kdampt = 100, kcol = 21, kopt = 6, iextrp = 0;
    std::vector<int> ndam = std::vector<int>(21), iopt = std::vector<int>(6);
    float tlevee = 0, enfail = 0, efail = 0, eqtol = 0.0001f;
    std::vector<float> sdstg = std::vector<float>(2200), sddam = std::vector<float>(2200),
                       sdup = std::vector<float>(2200), sdlw = std::vector<float>(2200), work = std::vector<float>(100),
                       sdampt = std::vector<float>(103), damage = std::vector<float>(2100),
                       edamup = std::vector<float>(2100), edamlw = std::vector<float>(2100);
    void run(int ilog, int iwarn) {
        // Derived again at each run, so a test sets ncat alone and the total column stays one
        // behind the last category.
        ncatp1 = ncat + 1;
        NEWDAM(ilog, iwarn, ierr, idebug, idmtyp, ncat, ndampt, levee, ncatp1, kcat, kdam, kdampt, kcol, kopt,
               ndam.data(), iopt.data(), tlevee, enfail, efail, eqtol, sdstg.data(), sddam.data(), work.data(),
               sdup.data(), sdlw.data(), sdampt.data(), damage.data(), edamup.data(), edamlw.data(), iextrp);
    }
    // Row and column count from 1 and columns are 100 long, so dam(2, 3) is element 1 + 200 = 201.
    float dam(int i, int j) const { return damage[(i - 1) + (j - 1) * 100]; }
    float up(int i, int j) const { return edamup[(i - 1) + (j - 1) * 100]; }
    float lw(int i, int j) const { return edamlw[(i - 1) + (j - 1) * 100]; }
};

TEST_F(EadPartsTest, NewdamPutsCategoriesOnOneGridWithRootSumSquareErrors) {
    NewDam n;
    n.ncat = 2;
    n.ndam[0] = 3;
    n.ndam[1] = 3;
    const float st[] = {10, 12, 14, 11, 12.00005f, 16};
    const float dm[] = {0, 10, 20, 5, 6, 9};
    const float up[] = {3, 3, 3, 4, 4, 4};
    // The categories lie one after another without gaps: with ndam of 3 and 3, elements 0 to 2
    // belong to the first and 3 to 5 to the second.
    for (int i = 0; i < 6; ++i) n.sdstg[i] = st[i], n.sddam[i] = dm[i], n.sdup[i] = up[i];
    n.run(ilog, iwarn);
    ASSERT_EQ(n.ierr, 0);
    // 12 and 12.00005 are one grid stage.
    ASSERT_EQ(n.ndampt, 5);
    // The stages of both categories are merged in rising order. The two near 12 differ by 0.00005,
    // less than eqtol, so six input stages leave five.
    const float grid[] = {10, 11, 12, 14, 16};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(n.sdampt[i], grid[i]);
    // Below a category's first stage its first damage, above its last its last.
    EXPECT_FLOAT_EQ(n.dam(1, 2), 5.0f);
    EXPECT_FLOAT_EQ(n.dam(5, 1), 20.0f);
    // Stage 11 lies halfway between 10 and 12, where the first category has damages 0 and 10.
    EXPECT_FLOAT_EQ(n.dam(2, 1), 5.0f);
    EXPECT_FLOAT_EQ(n.dam(2, 3), 5.0f + 5.0f);
    // Independent errors add as squares: the root of 3 * 3 + 4 * 4 is 5.
    EXPECT_FLOAT_EQ(n.up(3, 3), 5.0f);
    EXPECT_FLOAT_EQ(n.lw(3, 3), 0.0f);  // normal errors: no lower column
}

TEST_F(EadPartsTest, NewdamRefusesMoreThanOneHundredGridStages) {
    NewDam n;
    n.ncat = 2;
    // 51 and 50 points with distinct stages 0 to 100 cannot be merged, so the grid needs 101 rows,
    // one more than kdampt.
    n.ndam[0] = 51;
    n.ndam[1] = 50;
    for (int i = 0; i < 101; ++i) n.sdstg[i] = static_cast<float>(i);
    n.run(ilog, iwarn);
    EXPECT_EQ(n.ierr, 1);
    EXPECT_TRUE(contains(warn(), " *** error newdam ***\n  number of interpolated damage points  101\n"));
}

TEST_F(EadPartsTest, TriangularDamageErrorsGiveTheTotalColumnItsWidths) {
    NewDam n;
    n.idmtyp = 3;
    n.ndam[0] = 2;
    n.sdstg[0] = 1, n.sdstg[1] = 2;
    n.sddam[0] = 10, n.sddam[1] = 20;
    n.sdup[0] = 3, n.sdup[1] = 4;
    n.sdlw[0] = 1, n.sdlw[1] = 2;
    // NEWDAM has to run first because SETANG takes the grid size and the error widths from it.
    n.run(ilog, iwarn);
    // The fill of -1 shows elements that SETANG leaves alone. The one vector none serves every
    // relationship that is switched off here.
    std::vector<float> damb(2100, -1), damr(2100, -1), none(50);
    int idebug = 0, z = 0, three = 3, ncat = 1, kk = 50, kcol = 21, kdampt = 100, kopt = 6;
    std::vector<int> iopt(6);
    SETANG(ilog, idebug, z, z, z, three, z, z, z, ncat, n.ndampt, kk, kk, kk, kcol, kdampt, kopt, iopt.data(),
           none.data(), none.data(), none.data(), none.data(), none.data(), none.data(), none.data(), none.data(),
           none.data(), none.data(), none.data(), none.data(), n.edamup.data(), n.edamlw.data(), damb.data(),
           damr.data());
    // Total column (2): widths 4 and 6, splits 1/4 and 2/6.
    EXPECT_FLOAT_EQ(damb[100], 4.0f);
    EXPECT_FLOAT_EQ(damb[101], 6.0f);
    EXPECT_FLOAT_EQ(damr[100], 0.25f);
    EXPECT_FLOAT_EQ(damr[101], 2.0f / 6.0f);
}

TEST_F(EadPartsTest, SetlogReportsEveryLogNormalRelationshipWithAZero) {
    int ierr = 0, two = 2, zero = 0, n = 2, ncat = 1, ndampt = 2, k = 50, kcol = 21, kdampt = 100, kopt = 6;
    std::vector<int> iopt = {0, 1, 1, 0, 0, 0};
    // The first transformed flow and the first rating stage are zero and have no logarithm, while
    // the damages are 1 and raise no complaint.
    std::vector<float> tran = {0, 5}, tranb(50), srat = {0, 3}, serrb(50), wrun(50), wrunb(50), damage(2100, 1),
                       damb(2100);
    SETLOG(ilog, iwarn, ierr, two, two, zero, zero, n, n, zero, ncat, ndampt, k, k, k, kcol, kdampt, kopt, iopt.data(),
           tran.data(), tranb.data(), srat.data(), serrb.data(), wrun.data(), wrunb.data(), damage.data(),
           damb.data());
    EXPECT_EQ(ierr, 1);
    const std::string w = warn();
    // Both messages are required, so the check must go on to the rating curve after finding the
    // first bad relationship.
    EXPECT_TRUE(contains(w, "    untransform/transform relationship "));
    EXPECT_TRUE(contains(w, "    rating curve "));
}

// ---- damage at a stage ----

// DAMQNT on a stage curve of five points with the stage-damage function
// (10, 0), (20, 100).
struct StageCurve {
    // Results start from impossible values such as -1, and seff from -777, so one that DAMQNT
    // fails to set is noticed.
    int ierr = 0, idebug = 0, isim = 0, ibeg = 0, ifail = -1, iwave = 0, levee = 0, ntran = 0, nrat = 0,
        nrunup = 0, nfail = 0, next = 0, nover = 0, ncat = 1, jcat = 2, nfr = 5, nsfr = 5, ndam = 2, kopt = 6,
        k = 50, kdam = 100, kcat = 21, kfr = 200, igeo = -1, lgeo = 0, isimtr = 0;
    std::vector<int> iopt = {1, 0, 0, 0, 0, 0};
    float tlevee = 0, efail = 0, enfail = 0, rlevee = -1, eqtol = 0.0001f, ead = -1, aepgeo = -1;
    std::vector<float> t50 = std::vector<float>(50), sworun = std::vector<float>(50), wrun = std::vector<float>(50),
                       wshape = std::vector<float>(50), wover = std::vector<float>(50),
                       geofel = std::vector<float>(50), geofp = std::vector<float>(50), sext = std::vector<float>(50),
                       sextin = std::vector<float>(50), sdampt = std::vector<float>(100),
                       damage = std::vector<float>(2100), swave = std::vector<float>(200),
                       sinter = std::vector<float>(200), seff = std::vector<float>(200, -777),
                       qpu = std::vector<float>(200), qp = std::vector<float>(200), sp = std::vector<float>(200),
                       pdam = std::vector<float>(200), pdamlv = std::vector<float>(200, -1),
                       dp = std::vector<float>(4200);
    StageCurve() {
        const float s[] = {8, 11, 13, 15, 19}, p[] = {0.5f, 0.2f, 0.1f, 0.02f, 0.005f};
        for (int i = 0; i < 5; ++i) sp[i] = s[i], pdam[i] = p[i];
        sdampt[0] = 10, sdampt[1] = 20;
        // Columns are 100 long and jcat is 2, so the total starts at element 100.
        damage[100] = 0, damage[101] = 100;  // total column
    }
    void run(int ilog) {
        DAMQNT(ilog, igeo, lgeo, ierr, idebug, isim, ibeg, ifail, iwave, levee, ntran, nrat, nrunup, nfail, next, nover,
               ncat, jcat, nfr, nsfr, iopt.data(), ndam, kopt, k, k, k, k, k, kdam, kcat, kfr, k, tlevee, efail, enfail,
               rlevee, eqtol, ead, t50.data(), t50.data(), t50.data(), t50.data(), sworun.data(), wrun.data(),
               wshape.data(), wover.data(), geofel.data(), geofp.data(), sext.data(), sextin.data(), sdampt.data(),
               damage.data(), nullptr, swave.data(), sinter.data(), seff.data(), qpu.data(), qp.data(), sp.data(),
               pdam.data(), pdamlv.data(), nullptr, dp.data(), nullptr, isimtr, aepgeo);
    }
    // Damage at point i, counted from 1, in the total column. Columns of dp are 200 long, unlike
    // those of the stage-damage grid.
    float d(int i) const { return dp[200 + i - 1]; }
};

TEST_F(EadPartsTest, DamqntWithoutLeveeIntegratesEveryPoint) {
    StageCurve c;
    c.run(ilog);
    EXPECT_EQ(c.ibeg, 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(c.pdamlv[i], 0.0f);
    // Stage 8 is below the function and takes its first damage, 0. The others lie on the line of
    // 10 per unit of stage, as 13 gives 30.
    const float d[] = {0, 10, 30, 50, 90};
    for (int i = 1; i <= 5; ++i) EXPECT_FLOAT_EQ(c.d(i), d[i - 1]);
    const float p[] = {0.5f, 0.2f, 0.1f, 0.02f, 0.005f};
    float ref = 0;
    for (int i = 0; i < 4; ++i) ref += (d[i] + d[i + 1]) / 2 * (p[i] - p[i + 1]);
    // The intervals add 1.5, 2, 3.2 and 1.05, and holding the last damage to probability zero adds
    // 0.45, together 8.2.
    ref += p[4] * d[4];
    EXPECT_FLOAT_EQ(c.ead, ref);
}

TEST_F(EadPartsTest, OvertoppingBetweenTwoPointsStartsAtTheLeveeTop) {
    StageCurve c;
    c.iopt[4] = 1;
    c.tlevee = 14.0f;
    c.run(ilog);
    EXPECT_EQ(c.ifail, 1);
    // Counted from 1, this is the point below the crossing, at stage 13. It serves as the start of
    // the integral with the values of the levee top.
    EXPECT_EQ(c.ibeg, 3);
    // The top of 14 is halfway between 13 and 15, so the probability is halfway between 0.1 and
    // 0.02, which is 0.06.
    EXPECT_FLOAT_EQ(c.pdamlv[2], 0.1f + 0.5f * (0.02f - 0.1f));
    // The damage of point 3 is that of stage 14, yet the caller's curve must come back unaltered
    // for its next use.
    EXPECT_FLOAT_EQ(c.sp[2], 13.0f);  // put back
    EXPECT_FLOAT_EQ(c.d(3), 40.0f);   // damage at the levee top
    EXPECT_FLOAT_EQ(c.rlevee, 1.0f - c.pdamlv[2]);
    // The partial interval gives 45 * 0.04 = 1.8, the full one 1.05 and the tail 0.45, in sum 3.3.
    const float ref = (40 + 50) / 2.0f * (c.pdamlv[2] - 0.02f) + (50 + 90) / 2.0f * (0.02f - 0.005f) + 0.005f * 90;
    EXPECT_NEAR(c.ead, ref, 1e-5f);
}

// Wave runup without an overtopping table: the levee is overtopped where the stage raised by its
// wave height reaches the top. By hand: raise each stage by its wave height, find the point of
// the interval where the raised stage meets the top, take the probability and the stillwater
// stage there, and integrate the damages at the stillwater stages from that point on. The
// waves are large enough that the top lies above the next stillwater stage as well.
TEST_F(EadPartsTest, WaveRunupOvertopsWhereTheStageRaisedByItsWaveReachesTheTop) {
    StageCurve c;
    c.iopt[3] = 1;
    c.iopt[4] = 1;
    c.tlevee = 14.0f;
    // The wave height rises from 4 at stage 0 to 8 at stage 40, the same line as the lambda wave
    // below.
    c.nrunup = 2, c.sworun[0] = 0, c.sworun[1] = 40, c.wrun[0] = 4, c.wrun[1] = 8;
    c.run(ilog);

    const double s[] = {8, 11, 13, 15, 19}, p[] = {0.5, 0.2, 0.1, 0.02, 0.005};
    auto wave = [](double stage) { return 4.0 + stage / 10.0; };
    auto damage = [](double stage) { return std::clamp((stage - 10.0) * 10.0, 0.0, 100.0); };
    int i = 0;
    while (s[i] + wave(s[i]) <= 14.0) ++i;  // the first point overtopped
    const double below = s[i - 1] + wave(s[i - 1]), above = s[i] + wave(s[i]);
    // Stages 8 and 11 are raised to 12.8 and 16.1, so the top is met at 1.2 / 3.3 = 0.364 of the
    // interval. That gives a probability of about 0.391 and a stillwater stage of about 9.09.
    const double f = (14.0 - below) / (above - below);
    const double pTop = p[i - 1] + f * (p[i] - p[i - 1]);
    const double sTop = s[i - 1] + f * (s[i] - s[i - 1]);
    // The damage follows the stillwater stage, not the raised one. At 9.09 it is 0, so this
    // partial interval adds 5 * 0.191, and the whole integral comes to about 7.70.
    double ead = (damage(sTop) + damage(s[i])) / 2 * (pTop - p[i]);
    for (int k = i; k < 4; ++k) ead += (damage(s[k]) + damage(s[k + 1])) / 2 * (p[k] - p[k + 1]);
    ead += p[4] * damage(s[4]);

    EXPECT_EQ(c.ifail, 1);
    // i counts from 0 and names the first overtopped point. The same number counted from 1 names
    // the point before it.
    EXPECT_EQ(c.ibeg, i);  // the point below the crossing (from 1)
    EXPECT_LT(sTop, s[i]);  // the top (14) lies above the stillwater stage of point i + 1 (13)
    EXPECT_FLOAT_EQ(c.pdamlv[i - 1], static_cast<float>(pTop));
    EXPECT_FLOAT_EQ(c.d(i), static_cast<float>(damage(sTop)));
    EXPECT_FLOAT_EQ(c.sp[i - 1], static_cast<float>(s[i - 1]));  // put back
    for (int k = i; k < 5; ++k) EXPECT_LE(c.pdamlv[k], c.pdamlv[k - 1]);
    EXPECT_FLOAT_EQ(c.rlevee, static_cast<float>(1.0 - pTop));
    EXPECT_GT(c.ead, 0.0f);
    EXPECT_NEAR(c.ead, ead, 1e-5);
}

TEST_F(EadPartsTest, LeveeTopAtTheLastStageDoesNotFail) {
    StageCurve c;
    c.iopt[4] = 1;
    c.tlevee = 19.0f;
    c.run(ilog);
    // The stage must exceed the top to fail the levee. Reaching it exactly leaves the damage at
    // zero and the reliability at one minus the last probability.
    EXPECT_EQ(c.ifail, 0);
    EXPECT_EQ(c.ead, 0.0f);
    EXPECT_FLOAT_EQ(c.rlevee, 1.0f - 0.005f);
}

TEST_F(EadPartsTest, WaveOvertoppingUsesTwoThirdsOfTheWaveAtTheTopAndDefinesEveryEffectiveStage) {
    StageCurve c;
    // The flags for wave runup, levee and interior relationship are on together, and iwave selects
    // the path through the overtopping table.
    c.iopt = {1, 0, 0, 1, 1, 1};
    c.iwave = 1;
    c.tlevee = 13.0f;
    c.nrunup = 2, c.sworun[0] = 0, c.sworun[1] = 40, c.wrun[0] = 3, c.wrun[1] = 3;
    c.nover = 2, c.wshape[0] = 0, c.wshape[1] = 10, c.wover[0] = 1, c.wover[1] = 1;
    c.next = 2, c.sext[0] = 0, c.sext[1] = 10, c.sextin[0] = 10, c.sextin[1] = 20;
    c.run(ilog);
    // Point 3 stands exactly at the top: two thirds of the wave.
    EXPECT_FLOAT_EQ(c.swave[2], 13.0f + 0.667f * 3.0f);
    EXPECT_FLOAT_EQ(c.swave[0], 8.0f + 3.0f);
    // Point 1 does not overtop: its effective stage is its stillwater stage.
    EXPECT_FLOAT_EQ(c.seff[0], 8.0f);
    for (int i = 0; i < 5; ++i) EXPECT_NE(c.seff[i], -777.0f);
    EXPECT_EQ(c.ifail, 1);
    // On this path ibeg is the first overtopped point itself, not the one before the crossing as
    // in the test without an overtopping table.
    EXPECT_EQ(c.ibeg, 2);  // 11 + 3 overtops 13
    for (int i = 2; i < 5; ++i) EXPECT_GE(c.sinter[i], c.sinter[i - 1]);
}

TEST_F(EadPartsTest, GeotechnicalFailureWithWavesBelowTheTopExaminesEveryPoint) {
    StageCurve plain;
    plain.iopt[4] = 1;
    plain.levee = 1;
    plain.tlevee = 30.0f;
    plain.enfail = 12.0f, plain.efail = 16.0f;
    plain.nfail = 2, plain.geofel[0] = 12, plain.geofel[1] = 16, plain.geofp[0] = 0.1f, plain.geofp[1] = 1;
    // Copied before either run, so both cases start from the same values and differ in the waves
    // alone.
    StageCurve waves = plain;
    waves.iopt[3] = 1;
    // Waves of 0.5 raise the highest stage to 19.5, far below the top of 30. They must therefore
    // change neither the damage nor the reliability.
    waves.nrunup = 2, waves.sworun[1] = 40, waves.wrun[0] = 0.5f, waves.wrun[1] = 0.5f;
    plain.run(ilog);
    waves.run(ilog);
    EXPECT_EQ(waves.ifail, 1);
    EXPECT_TRUE(std::isfinite(waves.ead));
    EXPECT_GT(waves.ead, 0.0f);
    EXPECT_FLOAT_EQ(waves.ead, plain.ead);
    EXPECT_FLOAT_EQ(waves.rlevee, plain.rlevee);
}

TEST_F(EadPartsTest, GeotechnicalFailureBelowEveryStageTakesExteriorDamages) {
    StageCurve c;
    c.iopt[4] = 1;
    c.levee = 1;
    c.tlevee = 30.0f;
    // Failure is certain from stage 7 on, and the lowest stage of the curve is 8, so the levee has
    // failed at every point.
    c.enfail = 5.0f, c.efail = 7.0f;
    c.nfail = 2, c.geofel[0] = 5, c.geofel[1] = 7, c.geofp[0] = 0.1f, c.geofp[1] = 1;
    c.run(ilog);
    EXPECT_EQ(c.ifail, 1);
    // The whole curve lies in the failed range, so the reliability is one minus the first
    // probability, 0.5.
    EXPECT_FLOAT_EQ(c.rlevee, 0.5f);
    EXPECT_FLOAT_EQ(c.d(5), 90.0f);
}

// ---- standard events ----

TEST_F(EadPartsTest, EventStopsWhenTheEventsLieOutsideTheCurve) {
    int idebug = 0, ierr = 0, ifreq = 1, nfr = 3, nevent = 2, kfr = 200, kevp = 10, nev6 = 6, kopt = 6;
    std::vector<int> iopt = {1, 0, 0, 0, 0, 0}, ievpos(8);
    float fm = 0, fs = 0, fk = 0;
    // The second event, 0.0001, is rarer than the last curve point, 0.1, and has nothing to be
    // interpolated from.
    std::vector<float> pevent = {0.1f, 0.0001f}, xevent(10), pcalc = {0.9f, 0.5f, 0.1f}, dev(200), value = {1, 2, 3},
                       derived(200), error = {0.1f, 0.2f, 0.3f}, phyp(200), xhyp(200);
    // Grown to kfr elements, since merging events can insert points behind the three given.
    pcalc.resize(200);
    value.resize(200);
    error.resize(200);
    EVENT(ilog, iwarn, idebug, ierr, ifreq, nfr, nevent, kfr, kevp, nev6, kopt, iopt.data(), ievpos.data(), fm, fs, fk,
          pevent.data(), xevent.data(), pcalc.data(), dev.data(), value.data(), derived.data(), error.data(),
          phyp.data(), xhyp.data());
    EXPECT_EQ(ierr, 1);
    // The failed call must not leave a partly merged curve, so the count is unchanged.
    EXPECT_EQ(nfr, 3);
    EXPECT_TRUE(contains(log(), " *** error event calling intqnt ***"));
}

TEST_F(EadPartsTest, EventMergesTheEventsAndInterpolatesTheErrors) {
    int idebug = 0, ierr = 0, ifreq = 1, nfr = 3, nevent = 2, kfr = 200, kevp = 10, nev6 = 6, kopt = 6;
    std::vector<int> iopt = {0, 0, 0, 0, 0, 0}, ievpos(8);
    float fm = 0, fs = 0, fk = 0;
    std::vector<float> pevent = {0.5f, 0.3f}, xevent(10), pcalc(200), dev(200), value(200), derived(200), error(200),
                       phyp(200), xhyp(200);
    pcalc[0] = 0.9f, pcalc[1] = 0.5f, pcalc[2] = 0.1f;
    // With iopt[0] at 0 the values are log10 flows: 100, 1000 and 10000.
    value[0] = 2, value[1] = 3, value[2] = 4;
    error[0] = 0.1f, error[1] = 0.2f, error[2] = 0.4f;
    EVENT(ilog, iwarn, idebug, ierr, ifreq, nfr, nevent, kfr, kevp, nev6, kopt, iopt.data(), ievpos.data(), fm, fs, fk,
          pevent.data(), xevent.data(), pcalc.data(), dev.data(), value.data(), derived.data(), error.data(),
          phyp.data(), xhyp.data());
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(nfr, 4);  // 0.5 coincides with a curve point
    // Event 0.5 points to the existing second point, and 0.3 is inserted after it as the third,
    // which moves 0.1 to the fourth place.
    EXPECT_EQ(ievpos[0], 2);
    EXPECT_EQ(ievpos[1], 3);
    EXPECT_FLOAT_EQ(pcalc[2], 0.3f);
    // The error is linear in the log flow between the neighbours.
    const float f = (value[2] - 3.0f) / (4.0f - 3.0f);
    EXPECT_NEAR(error[2], 0.2f + f * 0.2f, 1e-6f);
    // value stays in logarithms, while derived receives the flow itself.
    EXPECT_FLOAT_EQ(derived[2], std::pow(10.0f, value[2]));
}

}  // namespace
