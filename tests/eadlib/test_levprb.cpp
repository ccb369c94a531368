// The levee failure probability routine (LEVPRB): overtopping and geotechnical failure, with
// waves and interior stages, against hand computations.
//
// The stage-probability replicate of every case: stages 10..14, exceedance probabilities
// 0.5, 0.2, 0.1, 0.02, 0.01; the damage function rises by 100 a foot from 0 at stage 10.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "LeveeFailure.h"
#include "NumericsFrame.h"
#include "NumericsScratch.h"

using namespace eadlib;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct Levee {
    int idebug = 0, isim = 3, ibeg = 77, ifail = -1, igeo = 0, ierr = -1;
    std::vector<int> iopt = {0, 0, 0, 0, 0, 0};
    float tlevee = 20, efail = 13.5f, enfail = 11.5f, rlevee = -1, ead = -1, unused = 0;
    std::vector<float> G = {11.5f, 13.5f}, PF = {0, 1};
    std::vector<float> sext = {10, 14}, sextin = {9, 11};
    std::vector<float> S = {10, 11, 12, 13, 14};
    std::vector<float> W = {10.5f, 11.5f, 12.5f, 13.5f, 14.5f};
    std::vector<float> P0 = {0.5f, 0.2f, 0.1f, 0.02f, 0.01f};
    std::vector<float> sdampt = {10, 14}, damage = {0, 400};
    int kfr = 7;  // room beyond the 5 ordinates: GP is cleared over all of it
    std::vector<float> P, I, GP, D, unusedArray = std::vector<float>(8);
    std::string log;

    void run()
    {
        const std::vector<float> entryS = S;
        int n = static_cast<int>(S.size()), ndam = static_cast<int>(sdampt.size()), m = static_cast<int>(G.size());
        int next = static_cast<int>(sext.size()), jcat = 1, kdam = ndam, kcat = 1, kopt = 6, kfail = m, kext = next;
        int unusedInt = 0, iext1 = 0, iext2 = 0;
        P = P0;
        P.resize(kfr, 0);
        S.resize(kfr, 0);
        W.resize(kfr, 0);
        std::vector<float> p0 = P0;
        p0.resize(kfr, 0);
        I.assign(kfr, -1);
        GP.assign(kfr, 9);
        D.assign(kfr, -1);
        NumericsScratch scratch;
        EXPECT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
        LEVPRB(kLogChannel, ierr, idebug, isim, ibeg, ifail, igeo, n, ndam, unusedInt, jcat, m, next, kfr, kdam, kcat,
               kopt, kfail, kext, iopt.data(), tlevee, efail, enfail, rlevee, unused, ead, G.data(), PF.data(),
               sext.data(), sextin.data(), S.data(), W.data(), I.data(), p0.data(), P.data(), GP.data(),
               unusedArray.data(), sdampt.data(), damage.data(), D.data(), unusedArray.data(), iext1, iext2);
        closeAllChannels();
        log = scratch.read("zeblog.txt");
        S.resize(entryS.size());
        EXPECT_EQ(S, entryS) << "the stages are given back";
        P.resize(entryS.size());
        D.resize(entryS.size());
        for (int j = n; j < kfr; ++j) EXPECT_EQ(GP[j], 0.0f) << j + 1;
        GP.resize(entryS.size());
    }
};

void expectValues(const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t j = 0; j < expected.size(); ++j)
        EXPECT_NEAR(actual[j], expected[j], 1e-5 * std::max(1.0f, std::fabs(expected[j]))) << what << " " << j + 1;
}

TEST(LEVPRB, CurvesOfTooFewPointsAreRefused)
{
    struct Case {
        const char* name;
        void (*spoil)(Levee&);
    };
    const Case cases[] = {
        {"no stage ordinate", [](Levee& l) { l.S.clear(); l.W.clear(); l.P0.clear(); }},
        {"damage function of one point", [](Levee& l) { l.sdampt = {10}; l.damage = {0}; }},
        {"geotechnical curve of one point", [](Levee& l) { l.igeo = 1; l.G = {11.5f}; l.PF = {0}; }},
        {"interior relation of one point", [](Levee& l) { l.iopt[5] = 1; l.sext = {10}; l.sextin = {9}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Levee levee;
        levee.tlevee = 11.7f;
        c.spoil(levee);
        levee.run();
        EXPECT_EQ(levee.ierr, 1);
        EXPECT_EQ(levee.ifail, 0);
        EXPECT_EQ(levee.ead, 0.0f);
        EXPECT_TRUE(contains(levee.log, "*** error levprb too few points")) << levee.log;
    }
}

// ---- Overtopping ---------------------------------------------------------------------------------

struct OvertoppingCase {
    const char* name;
    float top;
    int wave;
    int ifail, ibeg;
    float rlevee;
    std::vector<float> P, D;
};

TEST(LEVPRB, Overtopping)
{
    const OvertoppingCase cases[] = {
        {"top above every stage", 15, 0, 0, 1, 0.99f, {0.5f, 0.2f, 0.1f, 0.02f, 0.01f}, {-1, -1, -1, -1, -1}},
        {"top below every stage", 9, 0, 1, 1, 0.5f, {0.5f, 0.2f, 0.1f, 0.02f, 0.01f}, {0, 100, 200, 300, 400}},
        {"top at a stage", 12, 0, 1, 3, 0.9f, {0.5f, 0.2f, 0.1f, 0.02f, 0.01f}, {-1, -1, 200, 300, 400}},
        {"top at the lowest stage", 10, 0, 1, 1, 0.5f, {0.5f, 0.2f, 0.1f, 0.02f, 0.01f}, {0, 100, 200, 300, 400}},
        // PT = 0.2 + (0.1 - 0.2) * 0.5; the damage of ordinate 2 at the top, 11.5.
        {"top between stages", 11.5f, 0, 1, 2, 0.85f, {0.5f, 0.15f, 0.1f, 0.02f, 0.01f}, {-1, 150, 200, 300, 400}},
        // The wave stage 12.5 of ordinate 3 overtops 11.7; PT on the stillwater stages 11..12.
        {"waves overtop", 11.7f, 1, 1, 2, 0.87f, {0.5f, 0.13f, 0.1f, 0.02f, 0.01f}, {-1, 170, 200, 300, 400}},
        // With waves the highest stage is the wave stage 14.5; PT = 0.02 - 0.01 * 1.2, and the
        // damage at the top, 14.2, is the damage function's last.
        {"waves above a top above every stillwater stage", 14.2f, 1, 1, 4, 0.992f, {0.5f, 0.2f, 0.1f, 0.008f, 0.01f},
         {-1, -1, -1, 400, 400}},
        // A wave switch other than 1 leaves the highest stage the stillwater stage 14.
        {"wave switch 2 with the top above every stillwater stage", 14.2f, 2, 0, 1, 0.99f,
         {0.5f, 0.2f, 0.1f, 0.02f, 0.01f}, {-1, -1, -1, -1, -1}},
        // ... while the ordinate is still found on the wave stages (12.5 above 11.7).
        {"wave switch 2 between stages", 11.7f, 2, 1, 2, 0.87f, {0.5f, 0.13f, 0.1f, 0.02f, 0.01f},
         {-1, 170, 200, 300, 400}},
    };
    for (const OvertoppingCase& c : cases) {
        Levee levee;
        levee.tlevee = c.top;
        levee.iopt[3] = c.wave;
        levee.run();
        EXPECT_EQ(levee.ierr, 0) << c.name;
        EXPECT_EQ(levee.ifail, c.ifail) << c.name;
        EXPECT_EQ(levee.ibeg, c.ibeg) << c.name;
        EXPECT_NEAR(levee.rlevee, c.rlevee, 1e-6) << c.name;
        EXPECT_EQ(levee.ead, 0.0f) << c.name;
        expectValues(levee.P, c.P, c.name);
        expectValues(levee.D, c.D, c.name);
        expectValues(levee.GP, {0, 0, 0, 0, 0}, c.name);
    }
}

TEST(LEVPRB, OvertoppingWithInteriorStagesAndItsTrace)
{
    // Interior stage 9 + (s - 10) / 2; below the damage function its first damage.
    Levee levee;
    levee.tlevee = 9;
    levee.iopt[5] = 1;
    levee.idebug = 2;
    levee.run();
    expectValues(levee.I, {9, 9.5f, 10, 10.5f, 11, -1, -1}, "interior");
    expectValues(levee.D, {0, 0, 0, 50, 100}, "damage");
    EXPECT_TRUE(contains(levee.log, " *** debug levee ***\n     failure only due to overtopping\n")) << levee.log;
    EXPECT_TRUE(contains(levee.log, "     stages above failure level\n")) << levee.log;

    Levee between;
    between.tlevee = 11.5f;
    between.idebug = 4;
    between.run();
    EXPECT_TRUE(contains(between.log, " stage above top of levee  12  probability  0.1\n")) << between.log;
    EXPECT_TRUE(contains(between.log, " top of levee 11.5  probability 0.15\n")) << between.log;
    EXPECT_TRUE(contains(between.log, " *** levprb results ***\n    stage vs prob vs damage \n"
                                      "  2    11.50  0.1500    150.0\n  3    12.00  0.1000    200.0\n"))
        << between.log;
}

TEST(LEVPRB, OvertoppingOnEqualStagesIsReported)
{
    // The wave stage of ordinate 3 overtops, but ordinates 2 and 3 share one stillwater stage.
    Levee levee;
    levee.S = {10, 11, 11, 13, 14};
    levee.tlevee = 12;
    levee.iopt[3] = 1;
    levee.run();
    EXPECT_EQ(levee.ierr, 1);
    EXPECT_EQ(levee.ibeg, 2);
    EXPECT_NEAR(levee.rlevee, 0.8f, 1e-6);  // PT taken as P(2)
    EXPECT_TRUE(contains(levee.log, "equal stages bound the interval of the top of levee")) << levee.log;
}

// ---- Geotechnical failure ------------------------------------------------------------------------

struct GeotechnicalCase {
    const char* name;
    float enfail, efail;
    std::vector<float> G, PF;
    int ifail, ibeg;
    float rlevee, ead;
    std::vector<float> P, GP, D;
};

TEST(LEVPRB, GeotechnicalFailure)
{
    const GeotechnicalCase cases[] = {
        // E by the trapezoids: 15 + 15 + 20 + 3.5, and 0.01 * 400 beyond the last ordinate.
        {"every stage above the failure elevation", 9, 9.5f, {9, 9.5f}, {0, 1}, 1, 1, 0.99f, 57.5f,
         {0.5f, 0.2f, 0.1f, 0.02f, 0.01f}, {0, 0, 0, 0, 0}, {0, 100, 200, 300, 400}},
        {"no stage above the no-failure elevation", 14, 15, {14, 15}, {0, 1}, 0, 1, 0.99f, 0,
         {0.5f, 0.2f, 0.1f, 0.02f, 0.01f}, {0, 0, 0, 0, 0}, {-1, -1, -1, -1, -1}},
        // PEN = 0.15 at 11.5, PEF = 0.015 at 13.5. Over the curve: 0.5 * (0.15 - 0.015) = 0.0675
        // with the damage 250 at 12.5. Increments 0.05 * 0.125, 0.08 * 0.5, 0.005 * 0.875 on
        // top of 0.015. D(5) goes back to its entry value.
        {"failure range inside the stages", 11.5f, 13.5f, {11.5f, 13.5f}, {0, 1}, 1, 2, 0.9175f, 16.875f,
         {0.5f, 0.065625f, 0.059375f, 0.019375f, 0.015f}, {0, 0.125f, 0.5f, 0.875f, 0}, {-1, 150, 200, 300, -1}},
        // EF at 12.5 between ordinates 3 and 4: PEF = 0.06; sure failure above it adds
        // (0.06 - 0.01) * 325 to 0.045 * 200.
        {"sure failure above the failure elevation", 11.5f, 12.5f, {11.5f, 12.5f}, {0, 1}, 1, 2, 0.895f, 25.25f,
         {0.5f, 0.1025f, 0.09f, 0.06f, 0.01f}, {0, 0.25f, 0.75f, 0, 0}, {-1, 150, 200, -1, 400}},
        // EF above every stage: i2 = 5 not moved; the curve to 15 takes P(5) beyond 14.
        {"failure elevation missed", 11.5f, 15, {11.5f, 15}, {0, 1}, 1, 2, 0.92f, 22.75f,
         {0.5f, 0.0421429f, 0.0385714f, 0.0157143f, 0.01f}, {0, 0.25f / 3.5f, 1 / 3.5f, 2 / 3.5f, 0},
         {-1, 150, 200, 300, -1}},
        // The first stage at EF: i2 = 1, PEF = P(1); sure failure over every interval.
        {"first stage at the failure elevation", 9.5f, 10, {9.5f, 10}, {0, 1}, 1, 1, 0.5f, 53.5f,
         {0.5f, 0.2f, 0.1f, 0.02f, 0.01f}, {0, 0, 0, 0, 0}, {-1, 100, 200, 300, 400}},
    };
    for (const GeotechnicalCase& c : cases) {
        Levee levee;
        levee.igeo = 1;
        levee.enfail = c.enfail;
        levee.efail = c.efail;
        levee.G = c.G;
        levee.PF = c.PF;
        levee.run();
        EXPECT_EQ(levee.ierr, 0) << c.name;
        EXPECT_EQ(levee.ifail, c.ifail) << c.name;
        EXPECT_EQ(levee.ibeg, c.ibeg) << c.name;
        EXPECT_NEAR(levee.rlevee, c.rlevee, 1e-6) << c.name;
        EXPECT_NEAR(levee.ead, c.ead, 1e-4) << c.name;
        expectValues(levee.P, c.P, c.name);
        expectValues(levee.GP, c.GP, c.name);
        expectValues(levee.D, c.D, c.name);
    }
}

TEST(LEVPRB, GeotechnicalTraceAndWarnings)
{
    Levee levee;
    levee.igeo = 1;
    levee.idebug = 1;
    levee.run();
    EXPECT_TRUE(contains(levee.log, " lowest stage @ or above enfail  11.5  inc failure probability  0.00625"))
        << levee.log;
    EXPECT_TRUE(contains(levee.log, " largest stage @ or below efail  13.5 inc failure probability  0.015\n"));
    EXPECT_TRUE(contains(levee.log, " exceedance prob at no failure elev  0.15\n"));
    EXPECT_TRUE(contains(levee.log, "  stage vs probability vs failure  probability vs damage probability vs  damage \n"
                                    "  2    11.50  0.2000 0.1250 0.0656    150.0\n"))
        << levee.log;
    EXPECT_FALSE(contains(levee.log, "levprb initial levee failure elevation smaller"));

    // EF missed: its probability was not computed and shows as -901.
    Levee missed;
    missed.igeo = 1;
    missed.idebug = 1;
    missed.efail = 15;
    missed.G = {11.5f, 15};
    missed.run();
    EXPECT_TRUE(contains(missed.log, " largest stage  14  lt efail  15\n")) << missed.log;
    EXPECT_TRUE(contains(missed.log, " exceedance prob at failure elev  -901\n")) << missed.log;

    // The curve starts below the moved first stage, and not above the lowest stage: two warnings
    // whatever the trace level.
    Levee low;
    low.igeo = 1;
    low.enfail = 9.5f;
    low.efail = 10;
    low.G = {9.5f, 10};
    low.run();
    EXPECT_TRUE(contains(low.log, " levprb initial levee failure elevation smaller  then stage probability  9.5 10\n"))
        << low.log;
    EXPECT_TRUE(contains(low.log, " Geotech nonfailure stage  9.5  is lower  than lowest stage in stage-probability "
                                  "replicate  10\n"))
        << low.log;
}

TEST(LEVPRB, GeotechnicalWithWaves)
{
    {
        // The first wave stage overtops: failure and nothing else; ibeg keeps its value.
        Levee levee;
        levee.igeo = 1;
        levee.iopt[3] = 1;
        levee.tlevee = 10.2f;
        levee.run();
        EXPECT_EQ(levee.ifail, 1);
        EXPECT_EQ(levee.ibeg, 77);
        EXPECT_NEAR(levee.rlevee, 0.99f, 1e-6);
        expectValues(levee.D, {-1, -1, -1, -1, -1}, "damage");
    }
    {
        // No wave stage above the top: the waves never overtop, and the whole range is examined
        // as without waves.
        Levee levee;
        levee.igeo = 1;
        levee.iopt[3] = 1;
        levee.tlevee = 20;
        levee.idebug = 1;
        levee.run();
        EXPECT_EQ(levee.ierr, 0);
        EXPECT_EQ(levee.ifail, 1);
        EXPECT_EQ(levee.ibeg, 2);
        EXPECT_NEAR(levee.rlevee, 0.9175f, 1e-6);
        EXPECT_NEAR(levee.ead, 16.875f, 1e-4);
        EXPECT_TRUE(contains(levee.log, " wave stage ordinate where levee fails  0\n")) << levee.log;
        EXPECT_TRUE(contains(levee.log, "no wave stage above the top of levee")) << levee.log;
        // Rows below i2 show -1 for the wave stage, rows from i2 on -1 for the failure probability.
        EXPECT_TRUE(contains(levee.log, "  2    11.50   -1.00  0.2000 0.1250 0.0656    150.0\n")) << levee.log;
        EXPECT_TRUE(contains(levee.log, "  5    13.50   14.50  0.0100-1.0000 0.0150    350.0\n")) << levee.log;
    }
    {
        // The wave stage of ordinate 4 overtops 13.2: the range examined ends there, EF is missed.
        Levee levee;
        levee.igeo = 1;
        levee.iopt[3] = 1;
        levee.tlevee = 13.2f;
        levee.idebug = 4;
        levee.run();
        EXPECT_EQ(levee.ifail, 1);
        EXPECT_EQ(levee.ibeg, 2);
        EXPECT_TRUE(contains(levee.log, " wave stage ordinate where levee fails  4\n wave stage  13.5  stillwater stage  13\n"))
            << levee.log;
        EXPECT_TRUE(contains(levee.log, " largest stage value examined for geotech failure  13\n")) << levee.log;
    }
    {
        // Ordinates 3 and 4 share a stillwater stage at the end of the examined range: the
        // interpolation at EN is reported.
        Levee levee;
        levee.igeo = 1;
        levee.iopt[3] = 1;
        levee.S = {10, 11, 11, 11, 14};
        levee.W = {10.5f, 11.5f, 12.5f, 12.6f, 14.5f};
        levee.tlevee = 12;
        levee.run();
        EXPECT_EQ(levee.ierr, 1);
        EXPECT_EQ(levee.ifail, 1);
        EXPECT_TRUE(contains(levee.log, "equal stages bound the interval of the no-failure elevation")) << levee.log;
    }
}

} // namespace
