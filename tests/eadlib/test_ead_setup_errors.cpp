// Input checks of the set-up: each error reached by one small input.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "test_ead_case.h"
#include "NumericsScratch.h"

namespace {

// A graphical discharge curve of n points from 0.9 to 0.01.
void graphicalOf(EadCase& c, int n) {
    // The n points are evenly spaced in probability, the first at 0.9 and the last at 0.01, while
    // the flows climb by 50 from 100. n must be at least 2, because n - 1 divides.
    c.ifreq = 1;
    c.iopt[0] = 0;
    c.nfreq = n;
    for (int i = 0; i < n; ++i) {
        c.pfreq[i] = 0.9f - (0.9f - 0.01f) * static_cast<float>(i) / static_cast<float>(n - 1);
        c.qfreq[i] = 100.0f + 50.0f * static_cast<float>(i);
    }
}

// nfail comes from el alone, so both lists must have the same length. Two empty lists switch the
// failure curve on with no points, which is the input of E11.
void geotech(EadCase& c, std::initializer_list<float> el, std::initializer_list<float> p) {
    c.iopt[4] = 1;
    c.levee = 1;
    c.tlevee = 20.0f;
    c.nfail = static_cast<int>(el.size());
    std::copy(el.begin(), el.end(), c.geofel.begin());
    std::copy(p.begin(), p.end(), c.geofp.begin());
}

// One row of the table: code becomes the test's name, input edits a fresh baseReach(), and line is
// searched for as a substring, so its leading and trailing blanks have to match the file.
struct SetupErrorCase {
    const char* code;
    std::function<void(EadCase&)> input;
    const char* line;  // a line of the error block
    // False means that the line must be absent from the warning file, not that its presence there
    // is left open.
    bool inWarningFile;
};

// An input has to get past the checks that would report another error first. E1, E4 and E8 show
// it: 201 points fail the first count check, 28 pass it but exceed 27, and 27 pass both and reach
// evset. Likewise E19 and E26 change nsyst alone: 2 leaves 1 degree of freedom, 9 goes on to
// rcheck.
const SetupErrorCase kCases[] = {
    {"E1", [](EadCase& c) { graphicalOf(c, 201); }, " number of input frequency curve points 201", true},
    {"E2", [](EadCase& c) { c.ncat = 21; }, " exceeds working array dimensions 20", true},
    {"E3",
     [](EadCase& c) {
         c.ipear = 1;
         // The second flow, 900, lies below the first, 1000.
         c.qfit = {1000, 900, 2000};
     },
     "*** error setup calling lp3crv ***", true},
    {"E4", [](EadCase& c) { graphicalOf(c, 28); }, "    limit points to 27", true},
    {"E5a", [](EadCase& c) { c.graphical({0.9f, 0.5f, 0.1f}, {100, 100, 300}); }, "flows not monontonically decreasing ",
     true},
    {"E5b", [](EadCase& c) { c.graphical({0.9f, 0.9f, 0.1f}, {100, 200, 300}); },
     "exceedance frequencies not monotonically increasing", true},
    {"E6", [](EadCase& c) { c.graphical({2.0f, 0.5f}, {100, 1000}); }, "*** setup error calling extfr - flows", true},
    {"E8", [](EadCase& c) { graphicalOf(c, 27); }, "*** setup error calling evset ***", true},
    {"E9",
     [](EadCase& c) {
         // The probabilities fall and the flows rise, so the order errors of E5a and E5b do not
         // come before the one expected here.
         c.graphical({0.9f, 0.5f, 0.1f, 0.01f}, {100, 1000, 2500, 5500});
         c.lmethd = 3;
     },
     "*** error setup calling limit for discharge", true},
    {"E10",
     [](EadCase& c) {
         c.iopt[2] = 0;
         c.graphical({0.9f, 0.5f, 0.1f, 0.01f}, {5, 10, 14, 18}, true);
         c.lmethd = 3;
     },
     "*** error setup calling limit for stage", true},
    {"E11", [](EadCase& c) { geotech(c, {}, {}); }, "levee failure specified but no table points 0", false},
    {"E12", [](EadCase& c) { geotech(c, {10, 12}, {0, 0}); }, "no non-zero geotech failure probability", true},
    {"E13", [](EadCase& c) { geotech(c, {10, 10.005f}, {0.1f, 0.9f}); }, "elevations for geotech failure within 0.01",
     true},
    {"E14", [](EadCase& c) { geotech(c, {10, 12}, {0.5f, 0.50005f}); }, "levee failure probabilities within 0.0001",
     true},
    {"E15", [](EadCase& c) { geotech(c, {10, 12, 11}, {0.1f, 0.5f, 0.9f}); }, "*** error setup geotech failure array ***",
     true},
    {"E16", [](EadCase& c) { c.idmtyp = 4; }, "    damage error distribution not available ", true},
    {"E17",
     [](EadCase& c) {
         // Two categories of 60 points lie end to end, category j starting at j * 60. The shift of
         // 0.1 keeps their stages apart, 5.0, 5.2, ... against 5.1, 5.3, ..., so together they
         // hold 120 different stages.
         c.ncat = 0;
         c.ndam.assign(21, 0);
         for (int j = 0; j < 2; ++j) {
             c.ndam[j] = 60;
             for (int i = 0; i < 60; ++i) {
                 c.sdstg[j * 60 + i] = 5.0f + 0.2f * static_cast<float>(i) + 0.1f * static_cast<float>(j);
                 c.sddam[j * 60 + i] = static_cast<float>(i);
             }
         }
         c.ncat = 2;
     },
     "*** error setup calling newdam ***", true},
    {"E18",
     [](EadCase& c) {
         c.isttyp = 5;
         c.stlev = -1.0f;
         c.tstdup = 0.5f;
     },
     "*** error setup calling raterr ***", true},
    {"E19", [](EadCase& c) { c.nsyst = 2; }, "   1 degree of freedom ", true},
    {"E20",
     [](EadCase& c) {
         c.itrtyp = 2;
         c.transform({10, 1000, 100000, 1000000}, {0, 800, 80000, 800000});
     },
     "*** error setup calling setlog ***", true},
    {"E21", [](EadCase& c) { c.transform({10, 1000, 100000}, {10, 5, 80000}); }, "    flow transform ", true},
    {"E22", [](EadCase& c) { c.rating({10, 500, 400, 200000}, {0, 5, 8, 30}); }, "    rating curve ", true},
    {"E23",
     [](EadCase& c) {
         c.iopt[3] = 1;
         c.nrunup = 2;
         c.sworun[0] = 5, c.sworun[1] = 1;
         c.wrun[0] = 1, c.wrun[1] = 1;
     },
     "    wind runup ", true},
    {"E24",
     [](EadCase& c) {
         // sworun rises here, unlike in E23, so the runup error does not come first. The falling
         // pair is wover, from 1 to 0.5, while wshape rises.
         c.iopt[3] = 1;
         c.nrunup = 2;
         c.sworun[0] = 0, c.sworun[1] = 40;
         c.wrun[0] = 1, c.wrun[1] = 1;
         c.nover = c.nshape = 2;
         c.wover[0] = 1, c.wover[1] = 0.5f;
         c.wshape[0] = 0, c.wshape[1] = 1;
     },
     "    wind overtopping vs shape factor ", true},
    {"E25",
     [](EadCase& c) {
         c.iopt[5] = 1;
         c.next = 2;
         c.sext[0] = 5, c.sext[1] = 1;
         c.sextin[0] = 0, c.sextin[1] = 1;
     },
     "    interior exterior relationship ", true},
    {"E26", [](EadCase& c) { c.nsyst = 9; }, "*** error setup calling rcheck ***", true},
    // Inputs the checks above let through and that would read outside the curves.
    {"no rating curve",
     [](EadCase& c) {
         c.iopt[2] = 0;
         c.nrtmp = 0;
     },
     "    discharge-frequency curve without a rating curve ", true},
    {"no point below 1", [](EadCase& c) { c.graphical({3.0f, 2.0f, 1.5f}, {100, 200, 300}); },
     "    no exceedance probability below 1 in frequency curve ", true},
    {"one point", [](EadCase& c) { c.graphical({0.5f}, {1000}); },
     "    graphical frequency curve needs at least two points ", true},
};

class SetupErrorTest : public ::testing::TestWithParam<SetupErrorCase> {
protected:
    // Built anew for each case, so the files read below hold the lines of that case alone.
    NumericsScratch scratch;
};

TEST_P(SetupErrorTest, EndsTheComputationWithItsLines) {
    const SetupErrorCase& e = GetParam();
    EadCase c = baseReach();
    e.input(c);
    c.run();
    EXPECT_EQ(c.ierr, 1) << e.code;
    const std::string log = scratch.read("zeblog.txt");
    const std::string warn = scratch.read("warn.txt");
    EXPECT_NE(log.find(e.line), std::string::npos) << e.code << "\n" << log.substr(0, 3000);
    // Compares in both directions: a line missing from the warning file fails, and so does an
    // unexpected one, as for E11.
    EXPECT_EQ(warn.find(e.line) != std::string::npos, e.inWarningFile) << e.code << "\n" << warn;
    EXPECT_NE(log.find(" *** error eadcmp return from setup "), std::string::npos) << e.code;
    // The closing line of the set-up must be missing, which shows that it returned at the error
    // and did not run on to its end.
    EXPECT_EQ(log.find("Leaving SETUP."), std::string::npos) << e.code;
    EXPECT_FALSE(eadlib::isChannelOpen(6));
}

std::string caseName(const ::testing::TestParamInfo<SetupErrorCase>& info) {
    std::string name;
    // GoogleTest accepts letters, digits and underscores in a parameter name, so "no rating curve"
    // becomes no_rating_curve. Two codes must not turn into the same name. The cast matters
    // because isalnum is undefined for a negative char.
    for (const char* p = info.param.code; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Errors, SetupErrorTest, ::testing::ValuesIn(kCases), caseName);

}  // namespace
