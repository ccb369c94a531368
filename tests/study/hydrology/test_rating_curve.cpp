// Stage-discharge functions: rows by error type, the global error and its derivation of the row
// errors through the numerics, error-limit curves, validation and interpolation.

#include "NumericsFrame.h"
#include "RatingCurve.h"
#include "RecordingHost.h"
#include "StatusCodes.h"
#include "dbf_table_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The refused call is checked against this full text, so any rewording of the message in the
// library fails RowOperationsByErrorType.
constexpr const char* kErrorTypeNotice =
    "Your program has passed error type incorrectly, or called the wrong function for an error type.";

// Gives each test a recording host for notices and a temporary folder for the numerics. The folder
// is set through a free function, so it would outlast the fixture if TearDown did not reset it.
// TearDown runs before the members are destroyed, so the setting is dropped while the folder
// object still exists.
class RatingCurveTest : public ::testing::Test {
protected:
    void SetUp() override { eadlib::setNumericsFolder(temp.path()); }
    void TearDown() override { eadlib::setNumericsFolder({}); }

    // A named curve with id 1 of the given stages and flows, without uncertainty.
    static RatingCurve curve(const std::vector<double>& stages, const std::vector<double>& flows, int type = 0)
    {
        // Checks here are EXPECT and not ASSERT, because ASSERT returns without a value and does
        // not compile in a function that returns a curve. A failed step is recorded and the curve
        // is still returned.
        RatingCurve c;
        c.setId(1);
        EXPECT_EQ(c.setName("Rating A"), 0);
        EXPECT_EQ(c.allocate(static_cast<int>(stages.size()), type), 0);
        // The column setters take a bare pointer without a length, so the rows must be allocated
        // first and both vectors must hold as many values as there are rows. An empty vector may
        // give a null pointer and has nothing to copy.
        if (!stages.empty()) {
            c.setStageColumn(stages.data());
            c.setFlowColumn(flows.data());
        }
        return c;
    }

    // Members are destroyed in reverse order, so the host outlives the scope object that refers to
    // it. Keep this order.
    RecordingHost host;
    ScopedHost scoped{host};
    dbftest::TempFolder temp;
};

TEST_F(RatingCurveTest, NewCurveAndAllocation)
{
    RatingCurve c;
    EXPECT_EQ(c.getRowCount(), 0);
    EXPECT_EQ(c.getErrorType(), 0);
    EXPECT_EQ(c.getUseGlobalError(), 0);
    // The value -901 marks an unset number. Getters return it as an ordinary value, so a caller
    // has to compare for it.
    EXPECT_EQ(c.getGlobalStage(), -901.0);
    EXPECT_EQ(c.getStageColumn(), nullptr);
    ASSERT_EQ(c.allocate(3, 1), 0);
    // The deviation starts at -1, so the 0.0 found later must have been written by the call.
    // Freshly allocated rows have an unset stage and flow but a deviation of zero.
    double stage = 0, flow = 0, sd = -1;
    ASSERT_EQ(c.getRowWithStdDev(2, stage, flow, sd), 0);
    EXPECT_EQ(stage, -901.0);
    EXPECT_EQ(flow, -901.0);
    EXPECT_EQ(sd, 0.0);
    // The same count keeps the rows; only the error type changes.
    ASSERT_EQ(c.setRowWithErrors(0, 5.0, 50.0, 0.2, -901.0), 0);
    ASSERT_EQ(c.allocate(3, 2), 0);
    ASSERT_EQ(c.getRow(0, stage, flow), 0);
    EXPECT_EQ(stage, 5.0);
    EXPECT_EQ(c.getErrorType(), 2);
}

TEST_F(RatingCurveTest, RowOperationsByErrorType)
{
    struct Case {
        int type;
        int stdDevRc;
        int boundsRc;
    };
    // The value 33 is the refusal expected from a reader that does not fit the error type. Types 1
    // and 2 share the deviation reader, type 3 has the bounds reader, and type 0 is refused by
    // both.
    const Case cases[] = {{0, 33, 33}, {1, 0, 33}, {2, 0, 33}, {3, 33, 0}};
    for (const Case& k : cases) {
        RatingCurve c;
        ASSERT_EQ(c.allocate(2, k.type), 0);
        // The setter has two error arguments: the deviation or lower limit, then the upper limit.
        // Types other than 3 must leave the second at -901. Type 0 accepts the 0.3 without
        // complaint; it is the readers that refuse it.
        const double second = k.type == 3 ? 11.0 : -901.0;
        ASSERT_EQ(c.setRowWithErrors(1, 10.0, 100.0, k.type == 3 ? 9.0 : 0.3, second), 0) << k.type;
        double stage = 0, flow = 0, a = 0, b = 0;
        EXPECT_EQ(c.getRowWithStdDev(1, stage, flow, a), k.stdDevRc) << k.type;
        if (k.stdDevRc == 0) {
            EXPECT_DOUBLE_EQ(a, 0.3);
        }
        EXPECT_EQ(c.getRowWithBounds(1, stage, flow, a, b), k.boundsRc) << k.type;
        if (k.boundsRc == 0) {
            EXPECT_DOUBLE_EQ(a, 9.0);
            EXPECT_DOUBLE_EQ(b, 11.0);
        }
    }
    RatingCurve c;
    ASSERT_EQ(c.allocate(2, 1), 0);
    double stage = 0, flow = 0;
    // With two rows the valid indexes are 0 and 1, so 2 is the first one past the end and -1 the
    // first one before the start.
    EXPECT_EQ(c.getRow(2, stage, flow), kStatusInvalidArgument);
    EXPECT_EQ(c.getRow(-1, stage, flow), kStatusInvalidArgument);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice).back(),
              "Your program has referenced an invalid row index in a stage-discharge function.");
    // A second error on a normal-error curve is refused and nothing is stored.
    EXPECT_EQ(c.setRowWithErrors(0, 7.0, 70.0, 0.5, 1.0), kStatusNotAppropriate);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice).back(), kErrorTypeNotice);
    // Row 0 has not been written before, so finding both values still unset shows that the refused
    // call did not store the stage and flow before it looked at the errors.
    ASSERT_EQ(c.getRow(0, stage, flow), 0);
    EXPECT_EQ(stage, -901.0);
    EXPECT_EQ(flow, -901.0);
}

TEST_F(RatingCurveTest, ErrorColumnsWithoutValuesAreUnset)
{
    RatingCurve c;
    ASSERT_EQ(c.allocate(2, 1), 0);
    const double sd[] = {0.1, 0.2};
    c.setNormalColumn(sd);
    EXPECT_DOUBLE_EQ(c.getNormalColumn()[1], 0.2);
    // A null pointer is a request to unset the column. The result is -901 in each row, not the 0.0
    // that a newly allocated normal-error curve starts with.
    c.setNormalColumn(nullptr);
    EXPECT_EQ(c.getNormalColumn()[0], -901.0);
    EXPECT_EQ(c.getNormalColumn()[1], -901.0);
}

TEST_F(RatingCurveTest, GlobalErrorSetters)
{
    RatingCurve c = curve({10, 20}, {0, 100});
    // The arguments are type, stage, deviation or lower limit, and upper limit. The curve was
    // allocated with type 0 and takes type 1 from this call while its rows stay. Stage 100 lies
    // far above the last stage 20 and is still accepted; the range matters later, in
    // applyGlobalError.
    ASSERT_EQ(c.setGlobalError(1, 100.0, 0.5, -901.0), 0);
    EXPECT_EQ(c.getUseGlobalError(), 1);
    EXPECT_EQ(c.getErrorType(), 1);
    EXPECT_EQ(c.getRowCount(), 2);
    EXPECT_EQ(c.getGlobalNormal(), 0.5);
    EXPECT_EQ(c.getGlobalLow(), 0.5);
    EXPECT_EQ(c.getGlobalHigh(), -901.0);
    EXPECT_EQ(c.getGlobalLogNormal(), -901.0);
    double stage = 0, sd = 0, low = 0, high = 0, lsd = 0;
    ASSERT_EQ(c.getGlobalStdDev(stage, sd), 0);
    EXPECT_EQ(stage, 100.0);
    EXPECT_EQ(sd, 0.5);
    // The deviation is held in the global low as well, so the bounds reader succeeds on a normal
    // global error and returns 0.5 as the low.
    EXPECT_EQ(c.getGlobalBounds(stage, low, high), 0);
    EXPECT_EQ(low, 0.5);

    // Changing the type to triangular unsets the normal deviation, so the deviation reader now
    // refuses, while the general reader still delivers the limits 14 and 17.
    ASSERT_EQ(c.setGlobalError(3, 15.0, 14.0, 17.0), 0);
    EXPECT_EQ(c.getGlobalNormal(), -901.0);
    EXPECT_EQ(c.getGlobalStdDev(stage, sd), kStatusNotAppropriate);
    ASSERT_EQ(c.getGlobalError(stage, sd, lsd, low, high), 0);
    EXPECT_EQ(low, 14.0);
    EXPECT_EQ(high, 17.0);

    EXPECT_EQ(c.setGlobalError(4, 15.0, 1.0, -901.0), kStatusBadDistribution);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice).back(), "Uniform distribution is not available.  Please call KOV.");

    // setAll keeps the values of other types, and takes the deviation as the global low as well.
    RatingCurve d = curve({10, 20}, {0, 100});
    // For type 2 the passed 9.0, 8.0 and 7.0 do not arrive: the normal value and the high stay at
    // -901, and the low becomes 0.05, the log-normal deviation.
    ASSERT_EQ(d.setAll(2, 15.0, 9.0, 0.05, 8.0, 7.0), 0);
    EXPECT_EQ(d.getGlobalLogNormal(), 0.05);
    EXPECT_EQ(d.getGlobalNormal(), -901.0);
    EXPECT_EQ(d.getGlobalLow(), 0.05);
    EXPECT_EQ(d.getGlobalHigh(), -901.0);

    RatingCurve none = curve({10, 20}, {0, 100});
    // A curve that uses no global error has a status of its own, different from the refusal given
    // when a global error exists but is of another type.
    EXPECT_EQ(none.getGlobalStdDev(stage, sd), kStatusGlobalErrorOnCoordinate);
    EXPECT_EQ(none.getGlobalBounds(stage, low, high), kStatusGlobalErrorOnCoordinate);
    EXPECT_EQ(none.getGlobalError(stage, sd, lsd, low, high), kStatusGlobalErrorOnCoordinate);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice).back(),
              "Attempt to set global error parameters for stage/discharge curve that does not use a global error");
}

TEST_F(RatingCurveTest, Validation)
{
    struct Case {
        const char* what;
        std::vector<double> stages;
        std::vector<double> flows;
        int expected;
        std::string why;  // the fault in words
    };
    // Each value is compared with the one in the row above, and equal values fail as falling ones
    // do. The texts count rows from 1, so index 1 is row 2. A first stage of -901 is below the
    // next stage 1 and would pass as rising, so it has to be recognised as unset rather than
    // compared as a number.
    const Case cases[] = {
        {"rising", {0, 1, 2}, {0, 10, 20}, 0, ""},
        {"flow flat", {0, 1, 2}, {10, 10, 20}, kStatusInvalidRecord,
         "its flow 10 of row 2 is not above the flow 10 of row 1, and its flows must rise from row to row"},
        {"stage falls", {0, 2, 1}, {0, 10, 20}, kStatusInvalidRecord,
         "its stage 1 of row 3 is not above the stage 2 of row 2, and its stages must rise from row to row"},
        {"first stage unset", {-901, 1, 2}, {0, 10, 20}, kStatusInvalidRecord, "its row 1 gives no stage"},
        {"no rows", {}, {}, kStatusRecordIncomplete, "A data record is not complete"},
    };
    for (const Case& k : cases) {
        RatingCurve c = curve(k.stages, k.flows);
        const int rc = c.validate();
        EXPECT_EQ(rc, k.expected) << k.what;
        if (rc != 0) {
            EXPECT_EQ(c.describeFault(rc), k.why) << k.what;
        }
    }
    RatingCurve unnamed = curve({0, 1}, {0, 10});
    // The curve keeps its name and loses its id: -1 counts as no id, which makes the record
    // incomplete although its rows are good.
    unnamed.setId(-1);
    EXPECT_EQ(unnamed.validate(), kStatusRecordIncomplete);
    EXPECT_EQ(unnamed.getValidity(), 0);

    // A normal global error needs its stage and its value (held in the global low).
    RatingCurve global = curve({0, 1, 2}, {0, 10, 20});
    ASSERT_EQ(global.setGlobalError(1, 100.0, 0.5, -901.0), 0);
    // Stage 100 is far above the last stage 2 and still passes, since validation asks whether the
    // global values are present, not whether the stage lies on the curve.
    EXPECT_EQ(global.validate(), 0);
    ASSERT_EQ(global.setGlobalError(1, -901.0, 0.5, -901.0), 0);
    EXPECT_EQ(global.validate(), kStatusRecordIncomplete);
    // A triangular global error needs both limits. Here the stage and the low are given and the
    // high is missing, which is enough to fail.
    ASSERT_EQ(global.setGlobalError(3, 1.0, 0.5, -901.0), 0);
    EXPECT_EQ(global.validate(), kStatusRecordIncomplete);
    // Allocation accepts type 4, so it is left to validation to reject the curve.
    RatingCurve uniform = curve({0, 1, 2}, {0, 10, 20}, 4);
    EXPECT_EQ(uniform.validate(), kStatusInvalidRecord);
    // Its rows rise: the code's own text, the sentence left to the caller to end.
    EXPECT_EQ(uniform.describeFault(kStatusInvalidRecord), "A file contains an invalid record");
}

// The numerics take a triangular row's stage and limits as they stand: a stage outside its own
// limits (or limits the wrong way round) would give a plausible but wrong damage.
TEST_F(RatingCurveTest, TriangularStagesLieWithinTheirLimits)
{
    struct Case {
        const char* what;
        std::vector<double> lows, highs;
        int expected;
        int row;  // the first row outside its limits
    };
    // A limit may equal its stage, as in rows 0 and 2 of the first case. In the last case stage 20
    // does lie between 19 and 21, but the low is 21 and the high 19, so the limits must be
    // compared in their own roles and not as a sorted pair. When no row is outside, the row is -1.
    const Case cases[] = {
        {"within, the limits meeting the stage", {10, 19.5, 30}, {10.5, 21, 30}, 0, -1},
        {"both limits below the stage", {10, 19, 29}, {11, 19.5, 31}, kStatusTriangularModeOutside, 1},
        {"both limits above the stage", {10.5, 19, 29}, {11, 21, 31}, kStatusTriangularModeOutside, 0},
        {"limits the wrong way round", {9, 21, 29}, {11, 19, 31}, kStatusTriangularModeOutside, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        RatingCurve c = curve({10, 20, 30}, {0, 100, 200}, RatingCurve::kTriangular);
        c.setLowColumn(k.lows.data());
        c.setHighColumn(k.highs.data());
        EXPECT_EQ(c.validate(), k.expected);
        EXPECT_EQ(c.firstRowOutsideLimits(), k.row);
    }
    RatingCurve c = curve({10, 20, 30}, {0, 100, 200}, RatingCurve::kTriangular);
    const double lows[] = {9, 12.5, 29}, highs[] = {11, 13.25, 31};
    c.setLowColumn(lows);
    c.setHighColumn(highs);
    // The argument is an index from 0, while the text counts from 1, so index 1 is reported as row
    // 2.
    EXPECT_EQ(c.describeRowOutsideLimits(1), "its stage 20 of row 2 lies outside its triangular limits 12.5 to 13.25");
    // Rows from a global error are not the curve's own limits.
    ASSERT_EQ(c.setGlobalError(RatingCurve::kTriangular, 20.0, 19.0, 21.5), 0);
    // applyGlobalError is not called first: setting the global error is enough to end the
    // reporting of rows.
    EXPECT_EQ(c.firstRowOutsideLimits(), -1);
}

TEST_F(RatingCurveTest, NormalGlobalErrorScalesBelowTheGlobalStage)
{
    RatingCurve c = curve({10, 15, 20, 30}, {0, 100, 200, 400});
    ASSERT_EQ(c.setGlobalError(1, 20.0, 1.0, -901.0), 0);
    ASSERT_EQ(c.applyGlobalError(), 0);
    // The deviation grows from 0 at the first row to the full 1.0 at the global stage 20 and stays
    // there above it. The row at 15 is halfway, in stage as in flow, and gets 0.5.
    const double expected[] = {0.0, 0.5, 1.0, 1.0};
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(c.getNormalColumn()[r], expected[r], 1e-6) << r;

    // A global stage at the first stage, or above the last by more than 0.001, fails and
    // changes nothing.
    for (double level : {10.0, 31.0}) {
        RatingCurve d = curve({10, 15, 20, 30}, {0, 100, 200, 400}, 1);
        const double sd[] = {9, 9, 9, 9};
        d.setNormalColumn(sd);
        ASSERT_EQ(d.setGlobalError(1, level, 1.0, -901.0), 0);
        EXPECT_EQ(d.applyGlobalError(), kStatusNumericsError) << level;
        for (int r = 0; r < 4; ++r) EXPECT_EQ(d.getNormalColumn()[r], 9.0) << level;
    }
}

TEST_F(RatingCurveTest, TriangularGlobalErrorGivesStageLimits)
{
    RatingCurve c = curve({10, 20, 30}, {0, 100, 200});
    // Up 1.5 and down 1.0 at stage 20.
    ASSERT_EQ(c.setGlobalError(3, 20.0, 19.0, 21.5), 0);
    ASSERT_EQ(c.applyGlobalError(), 0);
    // The first row gets limits equal to its stage. Above the global stage the two distances stay
    // the same: 30 + 1.5 gives 31.5 and 30 - 1.0 gives 29.0.
    const double highs[] = {10.0, 21.5, 31.5}, lows[] = {10.0, 19.0, 29.0};
    for (int r = 0; r < 3; ++r) {
        EXPECT_NEAR(c.getHighColumn()[r], highs[r], 1e-5) << r;
        EXPECT_NEAR(c.getLowColumn()[r], lows[r], 1e-5) << r;
    }
    EXPECT_EQ(c.validate(), 0);
}

TEST_F(RatingCurveTest, LongCurveWithGlobalErrorFails)
{
    std::vector<double> stages, flows;
    for (int r = 0; r < 101; ++r) {
        stages.push_back(100.0 + r);
        flows.push_back(10.0 * r);
    }
    RatingCurve c = curve(stages, flows);
    // Stage 150 lies well inside the curve's 100 to 200, so the failure comes from the number of
    // rows and not from the level. A derivation that worked would have put 1.0 in the last row
    // instead of the 0.0 found there.
    ASSERT_EQ(c.setGlobalError(1, 150.0, 1.0, -901.0), 0);
    EXPECT_EQ(c.applyGlobalError(), kStatusNumericsError);
    EXPECT_EQ(c.getNormalColumn()[100], 0.0);
}

// The derivation works on single-precision copies; the stages themselves keep full precision,
// so stages closer together than single precision resolves stay distinct and valid.
TEST_F(RatingCurveTest, GlobalErrorKeepsStagesInFullPrecision)
{
    // Near 100000 single-precision numbers are 0.0078125 apart, so the first two stages would both
    // become 100000. If the rounded copies were written back, the rows would no longer rise and
    // validation would fail.
    const std::vector<double> stages = {100000.001, 100000.002, 100001.0, 100002.0};
    RatingCurve c = curve(stages, {0, 10, 20, 30});
    ASSERT_EQ(c.setGlobalError(1, 100001.5, 0.4, -901.0), 0);
    ASSERT_EQ(c.applyGlobalError(), 0);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(c.getStageColumn()[r], stages[static_cast<std::size_t>(r)]) << r;
    EXPECT_EQ(c.validate(), 0);
    // Deriving a second time must not wear the stages down either, as curves are derived again
    // when they are read and plotted.
    ASSERT_EQ(c.applyGlobalError(), 0);
    EXPECT_EQ(c.getStageColumn()[1], 100000.002);
}

TEST_F(RatingCurveTest, ErrorLimitCurves)
{
    int count = 0;
    const float *flow = nullptr, *stage = nullptr, *c1 = nullptr, *c2 = nullptr, *c3 = nullptr, *c4 = nullptr;

    RatingCurve none = curve({10, 20}, {0, 100});
    // The status is not 0, yet the count, flows and stages are delivered, and the first and last
    // limit curves point to the same array as the stage. A caller must not take this status to
    // mean that there is nothing to draw.
    EXPECT_EQ(none.computeErrorLimitCurves(count, flow, stage, c1, c2, c3, c4), kStatusNoUncertainty);
    EXPECT_EQ(count, 2);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(c1, stage);
    EXPECT_EQ(c4, stage);
    EXPECT_EQ(flow[1], 100.0f);

    // Normal deviation 0.5: the stage minus and plus two and one deviations, in the routine's order.
    RatingCurve normal = curve({10, 20}, {0, 100}, 1);
    const double sd[] = {0.5, 0.5};
    normal.setNormalColumn(sd);
    ASSERT_EQ(normal.computeErrorLimitCurves(count, flow, stage, c1, c2, c3, c4), 0);
    const double expected[4] = {19.0, 19.5, 20.5, 21.0};
    const float* curves[4] = {c1, c2, c3, c4};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(curves[k][1], expected[k], 2e-3) << k;

    // A global error derives the row errors first.
    RatingCurve global = curve({10, 20, 30}, {0, 100, 200});
    ASSERT_EQ(global.setGlobalError(1, 20.0, 1.0, -901.0), 0);
    // No applyGlobalError call comes first. The derived deviations are 0, 1 and 1, so two
    // deviations down give 10 in the first row and 30 - 2 = 28 in the last, and two up give 20 + 2
    // = 22 in the middle.
    ASSERT_EQ(global.computeErrorLimitCurves(count, flow, stage, c1, c2, c3, c4), 0);
    EXPECT_NEAR(c1[0], 10.0, 1e-4);
    EXPECT_NEAR(c1[2], 28.0, 2e-3);
    EXPECT_NEAR(c4[1], 22.0, 2e-3);

    // A failure of the numerics (log of a stage of 0) leaves the curves unset.
    RatingCurve logNormal = curve({0, 20}, {0, 100}, 2);
    const double lsd[] = {0.1, 0.1};
    logNormal.setLogNormalColumn(lsd);
    // The pointers still hold the arrays of the previous curve before this call, so the -901
    // values are what shows that they were replaced. Stage 20 has a logarithm, but its row is
    // unset too: one bad row spoils the whole result.
    EXPECT_EQ(logNormal.computeErrorLimitCurves(count, flow, stage, c1, c2, c3, c4), kStatusNumericsError);
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c1[0], -901.0f);
    EXPECT_EQ(c4[1], -901.0f);
}

TEST_F(RatingCurveTest, Interpolation)
{
    RatingCurve c = curve({10, 12, 16}, {0, 100, 200});
    struct Case {
        double flow;
        double stage;
    };
    // Flow 150 is halfway between 100 and 200, so the stage is halfway between 12 and 16, which is
    // 14. Flows beyond the ends take the stage of the nearest end row; nothing is extrapolated.
    for (const Case& k : {Case{150, 14}, Case{0, 10}, Case{500, 16}, Case{-5, 10}}) {
        double stage = 0;
        EXPECT_EQ(c.stageAtFlow(k.flow, stage), 0);
        EXPECT_DOUBLE_EQ(stage, k.stage) << k.flow;
    }
    double flow = 0;
    EXPECT_EQ(c.flowAtStage(14.0, flow), 0);
    EXPECT_DOUBLE_EQ(flow, 150.0);

    RatingCurve one = curve({10}, {5});
    double stage = 0;
    // One row is too few to interpolate. The checked form and flowAtStage report -1 and give an
    // unset value, while stageAtFlow returns 0 for the same curve, so its status cannot be used to
    // detect this case.
    EXPECT_EQ(one.stageAtFlowChecked(5.0, stage), -1);
    EXPECT_EQ(stage, -901.0);
    EXPECT_EQ(one.stageAtFlow(5.0, stage), 0);
    EXPECT_EQ(one.flowAtStage(10.0, flow), -1);
    EXPECT_EQ(flow, -901.0);
}

TEST_F(RatingCurveTest, CopyAndClear)
{
    RatingCurve source = curve({10, 20}, {0, 100}, 0);
    RatingCurve copy(source);
    EXPECT_EQ(copy.getRowCount(), 2);
    // The copy of a curve without uncertainty has its error columns unset, while the copy of a
    // normal-error curve below keeps its deviations.
    EXPECT_EQ(copy.getNormalColumn()[0], -901.0);
    EXPECT_EQ(copy.getHighColumn()[1], -901.0);

    RatingCurve normal = curve({10, 20}, {0, 100}, 1);
    const double sd[] = {0.1, 0.2};
    normal.setNormalColumn(sd);
    ASSERT_EQ(normal.setGlobalError(1, 15.0, 0.3, -901.0), 0);
    RatingCurve second(normal);
    EXPECT_EQ(second.getNormalColumn()[1], 0.2);
    EXPECT_EQ(second.getUseGlobalError(), 1);
    EXPECT_EQ(second.getGlobalNormal(), 0.3);

    // Clearing also drops the columns, so a column pointer has to be fetched again after new rows
    // are allocated.
    normal.clear();
    EXPECT_EQ(normal.getRowCount(), 0);
    EXPECT_EQ(normal.getUseGlobalError(), 0);
    EXPECT_EQ(normal.getErrorType(), 0);
    EXPECT_EQ(normal.getGlobalStage(), -901.0);
    // The other global values stay.
    EXPECT_EQ(normal.getGlobalNormal(), 0.3);
    EXPECT_EQ(normal.getStageColumn(), nullptr);
}

}  // namespace
