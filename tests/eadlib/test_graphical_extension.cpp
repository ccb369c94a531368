// Extension of a frequency curve to the computation range and its merge with
// the event probabilities.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrequencyExtension.h"
#include "NumericsFrame.h"
#include "NumericsScratch.h"

using namespace eadlib;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The ierr of -1 is neither success nor failure, so a routine that forgot to set it would fail the
// checks for 0 and for 1 alike.
struct Extended {
    int ierr = -1;
    int nord = 0;
    std::vector<float> p, x;
    std::string log;
};

Extended extend(std::vector<float> p, std::vector<float> x, int kdim, int idebug = 0) {
    NumericsScratch scratch;
    EXPECT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    Extended r;
    // The count is taken before the arrays grow, since afterwards their size is the dimension and
    // no longer the number of points.
    r.nord = static_cast<int>(p.size());
    // The spare elements get -5, which is no valid probability, so reading past the counted points
    // shows up in a check. At least one element is kept even for a dimension of 0.
    p.resize(std::max<std::size_t>(kdim, 1), -5.0f);
    x.resize(std::max<std::size_t>(kdim, 1), -5.0f);
    int ilog = kLogChannel, iwarn = kWarnChannel;
    float pmax = 0.999f, pmin = 0.0001f, ptol = 0.00001f;
    EXTFR(ilog, iwarn, r.ierr, idebug, r.nord, kdim, pmax, pmin, ptol, p.data(), x.data());
    closeAllChannels();
    r.p = p;
    r.x = x;
    r.log = scratch.read("zeblog.txt");
    return r;
}

// The frequent end gets 2.0 less a thousandth of itself, 1.998. The rare end continues the line
// through the last two points against the normal deviate: from 2.5 at deviate 0 to 3.2 at 2.326 is
// a slope of 0.301, and at 3.719, the deviate of 0.0001, this gives 3.619.
TEST(EXTFR, AddsPointsAtBothEnds) {
    const Extended r = extend({0.99f, 0.5f, 0.01f}, {2.0f, 2.5f, 3.2f}, 10, 1);
    EXPECT_EQ(r.ierr, 0);
    ASSERT_EQ(r.nord, 5);
    EXPECT_FLOAT_EQ(r.p[0], 0.999f);
    EXPECT_NEAR(r.x[0], 1.998f, 1e-6f);
    EXPECT_FLOAT_EQ(r.p[4], 0.0001f);
    EXPECT_NEAR(r.x[4], 3.619f, 2e-3f);
    // The given points move up by one to make room in front, so the former third point is now the
    // fourth.
    EXPECT_FLOAT_EQ(r.x[3], 3.2f);
    EXPECT_TRUE(contains(r.log, "\n\n\n **** warning frequency curve extended to \n"
                                "      exceedance probability  0.999\n")) << r.log;
    EXPECT_TRUE(contains(r.log, "      exceedance probability  0.0001\n")) << r.log;
    EXPECT_TRUE(contains(r.log, "          *        extended         *\n")) << r.log;
    EXPECT_TRUE(contains(r.log, "          *   5       3.62  0.0001  *\n")) << r.log;
}

TEST(EXTFR, FrequentEndTolerance) {
    const struct {
        float p1;
        float x1;
        bool added;
        float newFirst;
    } cases[] = {
        {0.998995f, 2.0f, false, 0.0f},
        {0.99899f, 2.0f, true, 1.998f},
        {0.9f, 0.0f, true, -0.0001f},
        {0.9f, -0.00005f, true, -0.0001f},
        {0.9f, -1.0f, true, -1.001f},
    };
    for (const auto& c : cases) {
        const Extended r = extend({c.p1, 0.00005f}, {c.x1, c.x1 + 1.0f}, 5);
        EXPECT_EQ(r.ierr, 0);
        EXPECT_EQ(r.nord, c.added ? 3 : 2) << c.p1;
        if (c.added) {
            EXPECT_FLOAT_EQ(r.x[0], c.newFirst) << c.x1;
        }
        // A curve reaching below pmin gets no rare-end point.
        EXPECT_FLOAT_EQ(r.p[r.nord - 1], 0.00005f);
    }
}

TEST(EXTFR, Failures) {
    {
        // Every point at one event per year or more: no deviate.
        const Extended r = extend({3.0f, 2.0f}, {1.0f, 2.0f}, 5);
        // Rates of 3 and 2 events per year are not probabilities below one, so the normal deviate
        // does not exist for either point.
        EXPECT_EQ(r.ierr, 1);
        EXPECT_TRUE(contains(r.log, " extfr error calling sndisi\n")) << r.log;
    }
    {
        // No room at the rare end; the frequent-end point stays counted.
        const Extended r = extend({0.9f, 0.1f}, {1.0f, 2.0f}, 3);
        EXPECT_EQ(r.ierr, 1);
        // The two given points and the new first one fill the three places; the rare end would
        // need a fourth.
        EXPECT_EQ(r.nord, 3);
        EXPECT_TRUE(contains(r.log, " *** error extfr *** \n  number of ordinates  3\n  exceeds array dimension  3\n"))
            << r.log;
    }
    {
        // No room at the frequent end.
        const Extended r = extend({0.9f, 0.1f}, {1.0f, 2.0f}, 2);
        EXPECT_EQ(r.ierr, 1);
        EXPECT_EQ(r.nord, 2);
        // The first probability is still the given one, so the room is checked before the points
        // are moved.
        EXPECT_FLOAT_EQ(r.p[0], 0.9f);
        EXPECT_TRUE(contains(r.log, " *** error extfr *** \n  number of ordinates  2\n")) << r.log;
    }
    {
        // One point gives no line to continue at the rare end.
        const Extended r = extend({0.999f}, {1.0f}, 5);
        EXPECT_EQ(r.ierr, 1);
        // The single point already reaches 0.999, so nothing is added in front and the count stays
        // at 1.
        EXPECT_EQ(r.nord, 1);
        EXPECT_TRUE(contains(r.log, " *** error extfr *** \n")) << r.log;
    }
}

struct Merged {
    int ierr = -1;
    int nnew = 0;
    // For each event, its position in the merged curve, counted from 1.
    std::vector<int> nevloc;
    std::vector<float> p, q;
    std::string log, warn, ord;
};

// Runs EVSET with the log, the warning file and the order statistics file open, and collects the
// text of all three. The kfreq argument is both the dimension passed on and the size of the output
// arrays.
Merged merge(std::vector<float> pold, std::vector<float> pevent, int kfreq, int idebug = 0, int ordDebug = 0) {
    NumericsScratch scratch;
    int iord = 9;
    EXPECT_TRUE(openChannel(kLogChannel, NumericsFile::Log, OpenMode::Append));
    EXPECT_TRUE(openChannel(kWarnChannel, NumericsFile::Warning, OpenMode::Append));
    EXPECT_TRUE(openChannel(iord, NumericsFile::OrderStats, OpenMode::Append));
    int nold = static_cast<int>(pold.size()), nevent = static_cast<int>(pevent.size());
    std::vector<float> qold, qevent;
    for (int i = 0; i < nold; ++i) qold.push_back(100.0f + i);
    // Event values are negative and curve values start at 100, so the sign of a merged value tells
    // which input it came from.
    for (int j = 0; j < nevent; ++j) qevent.push_back(-1.0f - j);
    Merged r;
    // Empty inputs still get one element, so that each pointer handed over refers to real storage
    // while the count says 0.
    r.nevloc.assign(std::max(nevent, 1), 0);
    r.p.assign(std::max(kfreq, 1), -5.0f);
    r.q.assign(std::max(kfreq, 1), -5.0f);
    pold.resize(std::max(nold, 1));
    qold.resize(std::max(nold, 1));
    pevent.resize(std::max(nevent, 1));
    qevent.resize(std::max(nevent, 1));
    int ilog = kLogChannel, iwarn = kWarnChannel, unused = 0;
    EVSET(ilog, iwarn, idebug, r.ierr, nold, nevent, r.nnew, iord, ordDebug, unused, unused, kfreq, r.nevloc.data(),
          pold.data(), qold.data(), pevent.data(), qevent.data(), r.p.data(), r.q.data());
    closeAllChannels();
    r.log = scratch.read("zeblog.txt");
    r.warn = scratch.read("warn.txt");
    r.ord = scratch.read("OrderStats.txt");
    return r;
}

// Where a probability occurs in both inputs, one point remains and it carries the event's value:
// 0.999 gives -1 and not 100. Six inputs with two shared probabilities therefore make four points,
// and the events are found at positions 1, 3 and 4.
TEST(EVSET, MergesByDecreasingProbability) {
    const Merged r = merge({0.999f, 0.6f, 0.0001f}, {0.999f, 0.5f, 0.0001f}, 10);
    EXPECT_EQ(r.ierr, 0);
    ASSERT_EQ(r.nnew, 4);
    const float p[] = {0.999f, 0.6f, 0.5f, 0.0001f};
    const float q[] = {-1.0f, 101.0f, -2.0f, -3.0f};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(r.p[k], p[k]);
        EXPECT_FLOAT_EQ(r.q[k], q[k]);
    }
    EXPECT_EQ(r.nevloc, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(r.log, "");
}

TEST(EVSET, EmptyInputsAndTrace) {
    {
        const Merged r = merge({0.9f, 0.5f}, {}, 5);
        // Without events the curve passes through unchanged.
        EXPECT_EQ(r.nnew, 2);
        EXPECT_FLOAT_EQ(r.p[1], 0.5f);
        EXPECT_FLOAT_EQ(r.q[1], 101.0f);
    }
    {
        const Merged r = merge({}, {0.9f, 0.5f, 0.1f}, 5, 5, 5);
        EXPECT_EQ(r.nnew, 3);
        // Without an old curve each event's position is its own number.
        EXPECT_EQ(r.nevloc, (std::vector<int>{1, 2, 3}));
        EXPECT_TRUE(contains(r.log, " *** debug from evset ***\n")) << r.log;
        EXPECT_TRUE(contains(r.log, "    3   0.10000")) << r.log;
        EXPECT_TRUE(contains(r.ord, "SUBROUTINE EVSET\nNEVENT =     3     Internal calculation probabilities\n"))
            << r.ord;
        // The columns are the event number, its probability, its value and its position in the
        // merged curve.
        EXPECT_TRUE(contains(r.ord, "     3     0.10000      -3.000         3\n")) << r.ord;
    }
}

TEST(EVSET, NoRoomFailsInBothFiles) {
    const Merged r = merge({0.9f, 0.5f, 0.2f}, {0.8f, 0.1f}, 4);
    EXPECT_EQ(r.ierr, 1);
    const std::string block =
        " *** error evset ***\n     number of array data points gt dimension\n     nold  3  nevent  2   kfreq  4\n";
    EXPECT_EQ(r.log, block);
    EXPECT_EQ(r.warn, block);
    // The fill value is still in place, so the failure is found before any merged point is
    // written.
    EXPECT_FLOAT_EQ(r.p[0], -5.0f);
}

}  // namespace
