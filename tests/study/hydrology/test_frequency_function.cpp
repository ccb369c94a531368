// Frequency functions: types and setters, the graph and its row rules, analytical curves from
// statistics and from three flows through LPIII, graphical curves through LIMCL and
// LIMCLUSERDEF, transform error limits through ERRBND, and validation.

#include "ComputationOptionsSource.h"
#include "FrequencyFunction.h"
#include "GraphicalFrequency.h"
#include "NumericsFrame.h"
#include "RecordingHost.h"
#include "StatusCodes.h"
#include "dbf_table_check.h"

#include <boost/math/distributions/normal.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Drives FrequencyFunction through its setters, compute calls and getters, and holds the results
// against a log-normal curve of mean 3.5 and deviation 0.25 in log10 units. A test builds its
// function with a helper, computes, and reads the calculation columns; refusals are judged by the
// returned status and often by the last notice the recording host caught. The type or graph has to
// be set before statistics or a computation are accepted. This helper gives the reference:
// exceedance 0.1 becomes normalQuantile(0.9), about 1.2816, hence 10^(3.5 + 0.3204), about 6613.
double normalQuantile(double p) { return boost::math::quantile(boost::math::normal(), p); }

class FrequencyFunctionTest : public ::testing::Test {
protected:
    // The numerics folder is global state, so it is pointed at this test's temporary folder here
    // and emptied in TearDown, which googletest runs before the members, temp among them, are
    // destroyed.
    void SetUp() override { eadlib::setNumericsFolder(temp.path()); }
    void TearDown() override { eadlib::setNumericsFolder({}); }

    // The type goes first: setStatistics on a function still of type 0 answers
    // kStatusNotAppropriate. EXPECT is used since googletest's ASSERT macros return without a
    // value and cannot stand in a function that returns one.
    static FrequencyFunction analytical()
    {
        FrequencyFunction f;
        EXPECT_EQ(f.setFunctionType(1), 0);
        EXPECT_EQ(f.setStatistics(3.5, 0.25, 0.0), 0);
        return f;
    }

    // A graphical discharge function from a log-normal curve of mean 3.5 and deviation 0.25.
    static FrequencyFunction graphical(int uncertainty)
    {
        const std::vector<double> p = {0.99, 0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.002};
        FrequencyFunction f;
        EXPECT_EQ(f.allocateGraph(1, static_cast<int>(p.size())), 0);
        for (std::size_t i = 0; i < p.size(); ++i) {
            const double q = std::pow(10.0, 3.5 + normalQuantile(1.0 - p[i]) * 0.25);
            EXPECT_EQ(f.setGraphRow(static_cast<int>(i), p[i], q), 0);
        }
        f.setGraphUncertaintyType(uncertainty);
        std::vector<double> sd, lsd, hi, lo;
        int rows = 0;
        const double *gp, *gv, *gn, *gl, *gh, *glo;
        f.getGraphColumns(rows, gp, gv, gn, gl, gh, glo);
        for (int i = 0; i < rows; ++i) {
            sd.push_back(0.05);  // in log units, as the routine takes discharge errors
            lsd.push_back(0.05);
            // Bounds are in log10 units around the row's own discharge: 3162 has the logarithm
            // 3.5, so its limits are 3.4 and 3.6, about 2512 and 3981.
            hi.push_back(std::log10(gv[i]) + 0.1);
            lo.push_back(std::log10(gv[i]) - 0.1);
        }
        f.setGraphNormalStdDevs(rows, sd.data());
        f.setGraphLogNormalStdDevs(rows, lsd.data());
        f.setGraphTriangularHighs(rows, hi.data());
        f.setGraphTriangularLows(rows, lo.data());
        return f;
    }

    // The order matters because scoped is built from host: members are constructed top down and
    // destroyed bottom up, so host outlives scoped.
    RecordingHost host;
    ScopedHost scoped{host};
    dbftest::TempFolder temp;
};

TEST_F(FrequencyFunctionTest, TypesAndStatistics)
{
    FrequencyFunction f;
    EXPECT_EQ(f.getFunctionType(), 0);
    EXPECT_EQ(f.getDataType(), -1);
    EXPECT_EQ(f.getEquivalentRecordLength(), 50);
    EXPECT_EQ(f.setFunctionType(3), kStatusInvalidArgument);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice).back(),
              "Your program is attempting to create or use a frequency function with an invalid type.");
    EXPECT_EQ(f.setStatistics(3, 0.2, 0), kStatusNotAppropriate);
    EXPECT_EQ(f.setFunctionType(1), 0);
    // A status other than 0 does not mean that nothing changed: stage data on an analytical
    // function is reported, yet the data type becomes 0, and getStatistics then refuses.
    // setStatistics brings both the data type and the source to 1.
    EXPECT_EQ(f.setDataType(0), kStatusStageFrequencyNotGraphical);
    EXPECT_EQ(f.getDataType(), 0);
    double m = 0, s = 0, g = 0;
    EXPECT_EQ(f.getStatistics(m, s, g), kStatusNotAppropriate);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice).back(),
              "Your program is treating a graphical frequency function as analytical or vice versa.");
    EXPECT_EQ(f.setStatistics(3.1, 0.2, -0.1), 0);
    EXPECT_EQ(f.getDataType(), 1);
    EXPECT_EQ(f.getStatisticsSource(), 1);
    EXPECT_EQ(f.getStatistics(m, s, g), 0);
    EXPECT_EQ(g, -0.1);
    const double flows[] = {100, 200, 300};
    EXPECT_EQ(f.setSyntheticFlows(flows), 0);
    EXPECT_EQ(f.getStatisticsSource(), 1);
    EXPECT_EQ(f.getSyntheticFlow100Yr(), 300);
    // The result is not the state of a new function: type and statistics are reset, with -901 as
    // the unset value, but the data type stays 1 instead of -1.
    f.clear();
    EXPECT_EQ(f.getFunctionType(), 0);
    EXPECT_EQ(f.getDataType(), 1);
    EXPECT_EQ(f.getLogMean(), -901.0);
}

// What of a function keeps the numerics from drawing its curve, told before they run.
TEST_F(FrequencyFunctionTest, AnAnalyticalFunctionWithoutSpreadIsDescribed)
{
    struct Case {
        const char* what;
        FrequencyFunction function;
        const char* fault;
    };
    // Starts from a valid function and overrides two fields through their own setters. A deviation
    // of -901 means not set, so it gets its own wording instead of being reported as a number like
    // -0.1, and with source 2 it is no fault.
    auto withDeviation = [](double deviation, int source) {
        FrequencyFunction f = analytical();
        f.setStdDev(deviation);
        f.setStatisticsSource(source);
        return f;
    };
    const Case cases[] = {
        {"a deviation above 0", analytical(), ""},
        {"a deviation of 0", withDeviation(0.0, 1),
         "a log-Pearson type III function whose standard deviation 0 is not above 0"},
        {"a deviation below 0", withDeviation(-0.1, 1),
         "a log-Pearson type III function whose standard deviation -0.1 is not above 0"},
        {"no deviation", withDeviation(-901.0, 1), "a log-Pearson type III function whose standard deviation is not set"},
        // From synthetic flows the numerics derive the statistics themselves.
        {"synthetic flows, statistics not derived yet", withDeviation(-901.0, 2), ""},
        {"a graphical function", graphical(-1), ""},
    };
    for (const Case& k : cases) EXPECT_EQ(k.function.describeStatisticsFault(), k.fault) << k.what;
}

// setGraphRow compares a row with its neighbours: a probability that does not fall or a value that
// drops is refused with kStatusNotMonotonic, and the row keeps what it held.
TEST_F(FrequencyFunctionTest, GraphRows)
{
    FrequencyFunction f;
    ASSERT_EQ(f.allocateGraph(1, 4), 0);
    EXPECT_EQ(f.getFunctionType(), 2);
    EXPECT_EQ(f.setGraphRow(0, 0.9, 1000.0), 0);  // row 0 takes anything
    EXPECT_EQ(f.setGraphRow(1, 0.5, 2000.0), 0);
    host.clear();
    EXPECT_EQ(f.setGraphRow(2, 0.5, 3000.0), kStatusNotMonotonic);  // equal probability, no notice
    EXPECT_EQ(host.count(RecordingHost::Kind::Notice), 0);
    EXPECT_EQ(f.setGraphRow(2, 0.1, 1500.0), kStatusNotMonotonic);
    EXPECT_EQ(f.setGraphRow(2, 0.1, 3000.0), 0);
    // A row between set neighbours that breaks the next one: the notice and 60.
    EXPECT_EQ(f.setGraphRow(1, 0.05, 2500.0), kStatusNotMonotonic);
    EXPECT_EQ(host.count(RecordingHost::Kind::Notice), 1);
    EXPECT_EQ(f.setGraphRow(4, 0.01, 1.0), kStatusInvalidArgument);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice).back(),
              "Your program has referenced an invalid row index in a frequency function.");
    double p = 0, v = 0;
    // Row 1 still holds 0.5: the refused 0.05, which would have stood ahead of the 0.1 in row 2,
    // changed nothing.
    EXPECT_EQ(f.getGraphRow(1, p, v), 0);
    EXPECT_EQ(p, 0.5);
    EXPECT_EQ(f.allocateGraph(2, 3), kStatusInvalidArgument);
}

// With skew 0 the Pearson type III curve in log units is a normal one, so each of the 44 rows can
// be checked against 3.5 + z * 0.25. Column 0 holds the probability, column 1 the curve, columns 2
// and 5 limits, and column 6 stays at the unset value -901.
TEST_F(FrequencyFunctionTest, AnalyticalFromStatisticsFollowsTheNormalQuantiles)
{
    FrequencyFunction f = analytical();
    ASSERT_EQ(f.computeAnalytical(), 0);
    ASSERT_EQ(f.getCalcRowCount(), 44);
    for (int i = 0; i < 44; ++i) {
        const double p = f.calcColumn(0)[static_cast<std::size_t>(i)];
        const double q = f.calcColumn(1)[static_cast<std::size_t>(i)];
        EXPECT_NEAR(std::log10(q), 3.5 + normalQuantile(1.0 - p) * 0.25, 2e-4) << p;
        EXPECT_EQ(f.calcColumn(6)[static_cast<std::size_t>(i)], -901.0);
        // The 0.95 and 0.05 confidence limits lie on either side of the curve.
        const double a = f.calcColumn(2)[static_cast<std::size_t>(i)], b = f.calcColumn(5)[static_cast<std::size_t>(i)];
        // Taking min and max leaves open which column is the lower one; the factors 1.0001 and
        // 0.9999 let a limit touch the curve within rounding.
        EXPECT_LE(std::min(a, b), q * 1.0001);
        EXPECT_GE(std::max(a, b), q * 0.9999);
    }
    EXPECT_NEAR(f.calcColumn(0)[0], 0.999, 1e-6);
    EXPECT_NEAR(f.calcColumn(0)[43], 0.0001, 1e-7);
}

TEST_F(FrequencyFunctionTest, AnalyticalFromThreeFlowsStoresTheStatistics)
{
    FrequencyFunction f;
    ASSERT_EQ(f.setFunctionType(1), 0);
    ASSERT_EQ(f.setDataType(1), 0);
    // Flows of exceedance 0.5, 0.1 and 0.01 on the reference curve, about 3162, 6613 and 12067;
    // the routine has to find mean 3.5, deviation 0.25 and skew 0 from them.
    const double flows[] = {std::pow(10.0, 3.5), std::pow(10.0, 3.5 + normalQuantile(0.9) * 0.25),
                            std::pow(10.0, 3.5 + normalQuantile(0.99) * 0.25)};
    ASSERT_EQ(f.computeAnalytical(flows), 0);
    EXPECT_EQ(f.getStatisticsSource(), 2);
    // The statistics the routine derives reproduce the three flows on the curve.
    EXPECT_NEAR(f.getLogMean(), 3.5, 0.005);
    EXPECT_NEAR(f.getStdDev(), 0.25, 0.01);
    EXPECT_NEAR(f.getSkew(), 0.0, 0.1);
    for (int k = 0; k < 3; ++k) {
        const double p = k == 0 ? 0.5 : (k == 1 ? 0.1 : 0.01);
        for (int i = 0; i < f.getCalcRowCount(); ++i)
            if (std::fabs(f.calcColumn(0)[static_cast<std::size_t>(i)] - p) < 1e-6) {
                EXPECT_NEAR(f.calcColumn(1)[static_cast<std::size_t>(i)], flows[k], 0.01 * flows[k]) << p;
            }
    }
    EXPECT_EQ(f.getSyntheticFlow10Yr(), flows[1]);
    EXPECT_EQ(f.getCalcRowCount(), 44);
    EXPECT_EQ(f.calcColumn(6)[20], -901.0);
}

TEST_F(FrequencyFunctionTest, AnalyticalRefusals)
{
    FrequencyFunction f;
    ASSERT_EQ(f.setFunctionType(1), 0);
    ASSERT_EQ(f.setDataType(1), 0);
    EXPECT_EQ(f.computeAnalytical(), kStatusNotAppropriate);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice).back(), "Analytical frequency function statistics not set correctly");
    // Falling flows: the routine's error flag is 68; the table stays as it was.
    const double falling[] = {300, 200, 100};
    EXPECT_EQ(f.computeAnalytical(falling), 68);
    EXPECT_EQ(f.getCalcRowCount(), 0);
    // The flows are kept in spite of the refusal: a failed computation stores its input while the
    // calculated table stays empty.
    EXPECT_EQ(f.getSyntheticFlow2Yr(), 300);
    FrequencyFunction g = graphical(-1);
    EXPECT_EQ(g.computeAnalytical(), kStatusNotAppropriate);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice).back(),
              "A calculation was called which is incompatible with the frequency function type.");
}

// ASSERT_EQ leaves just this helper when the row count is wrong; the calling test goes on. Rows
// outside 0.002 to 0.99 are skipped because the graph has no points there to hold the curve to the
// reference.
void expectCurveNearGraph(const FrequencyFunction& f, double tolerance)
{
    ASSERT_EQ(f.getCalcRowCount(), STANDARD_PROBABILITY_COUNT);
    for (int i = 0; i < f.getCalcRowCount(); ++i) {
        const auto r = static_cast<std::size_t>(i);
        const double p = f.calcColumn(0)[r];
        EXPECT_NEAR(p, STANDARD_PROBABILITIES[i], 1e-6);
        if (p > 0.99 || p < 0.002) continue;
        const double expected = 3.5 + normalQuantile(1.0 - p) * 0.25;
        EXPECT_NEAR(std::log10(f.calcColumn(1)[r]), expected, tolerance) << p;
    }
}

TEST_F(FrequencyFunctionTest, GraphicalWithOrderStatistics)
{
    FrequencyFunction f = graphical(-1);
    ASSERT_EQ(f.computeGraphical(40), 0);
    EXPECT_EQ(f.getEquivalentRecordLength(), 40);
    expectCurveNearGraph(f, 0.02);
    // The limits spread around the curve; the seventh column holds the routine's second curve.
    for (int i = 5; i < 40; ++i) {
        const auto r = static_cast<std::size_t>(i);
        const double q = f.calcColumn(1)[r];
        EXPECT_LT(f.calcColumn(2)[r], q) << i;
        EXPECT_GT(f.calcColumn(5)[r], q) << i;
        EXPECT_NE(f.calcColumn(6)[r], -901.0);
    }
}

TEST_F(FrequencyFunctionTest, GraphicalWithEachUserDefinedErrorType)
{
    for (int type : {0, 1, 2, 3, 4}) {
        FrequencyFunction f = graphical(type);
        ASSERT_EQ(f.computeGraphical(), 0) << type;
        expectCurveNearGraph(f, 0.02);
        for (int i = 5; i < 40; ++i) {
            const auto r = static_cast<std::size_t>(i);
            const double q = f.calcColumn(1)[r];
            const double low = std::min(f.calcColumn(2)[r], f.calcColumn(5)[r]);
            const double high = std::max(f.calcColumn(2)[r], f.calcColumn(5)[r]);
            // With type 0 both limits fall on the curve. The other types spread moderately: a
            // triangular bound 0.1 away in log units is a factor of about 1.26, well within the
            // window from half to twice the curve.
            if (type == 0) {
                EXPECT_NEAR(low, q, 1e-3 * q) << type << " " << i;
                EXPECT_NEAR(high, q, 1e-3 * q) << type << " " << i;
            } else {
                EXPECT_LT(low, q) << type << " " << i;
                EXPECT_GT(high, q) << type << " " << i;
                EXPECT_LT(high, 2.0 * q) << type << " " << i;
                EXPECT_GT(low, 0.5 * q) << type << " " << i;
            }
        }
    }
}

TEST_F(FrequencyFunctionTest, GraphicalRefusals)
{
    FrequencyFunction a = analytical();
    EXPECT_EQ(a.computeGraphical(), kStatusNotAppropriate);
    FrequencyFunction f = graphical(-1);
    ASSERT_EQ(f.setEquivalentRecordLength(0), 0);
    EXPECT_EQ(f.computeGraphical(), kStatusInvalidArgument);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice).back(), "Equivalent record length has not been set.");
    FrequencyFunction bad = graphical(-1);
    bad.setGraphRowCount(8);
    double p = 0, v = 0;
    ASSERT_EQ(bad.getGraphRow(3, p, v), 0);
    // The graph's largest regular discharge is about 16600, so 5.0e6 at the front breaks the rise.
    // This shows up when the numerics run, and no calculated rows are left.
    bad.setGraphValues(1, std::vector<double>{5.0e6}.data());  // the first value above all others
    EXPECT_EQ(bad.computeGraphical(30), kStatusNumericsError);
    EXPECT_EQ(bad.getCalcRowCount(), 0);
}

class MatchSource : public ComputationOptionsSource {
public:
    bool read(ComputationOptionValues& values) override
    {
        values.eadUseNewOrder = 2;
        return true;
    }
};

TEST_F(FrequencyFunctionTest, ProbabilityMatchHighReplacesTheOption)
{
    MatchSource source;
    // The source is a local object, so the previous one is kept and put back before source goes
    // out of scope.
    ComputationOptionsSource* previous = setComputationOptionsSource(&source);
    FrequencyFunction plain = graphical(-1), matched = graphical(-1);
    matched.setProbMatchHigh(0.2);
    ASSERT_EQ(plain.computeGraphical(30), 0);
    ASSERT_EQ(matched.computeGraphical(30), 0);
    // Both functions share graph, length and options and differ in the matching probability alone,
    // so one row whose column 5 differs by more than 0.001 proves that setProbMatchHigh reaches
    // the computation.
    bool differs = false;
    for (int i = 0; i < plain.getCalcRowCount(); ++i)
        differs = differs || std::fabs(plain.calcColumn(5)[static_cast<std::size_t>(i)] -
                                       matched.calcColumn(5)[static_cast<std::size_t>(i)]) > 1e-3;
    EXPECT_TRUE(differs);
    setComputationOptionsSource(previous);
}

TEST_F(FrequencyFunctionTest, Transform)
{
    FrequencyFunction f = analytical();
    f.allocateTransform(3, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f.setTransformRow(i, 100.0 * (i + 1), 80.0 * (i + 1), 0, 0), 0);
    // This status does not mean an empty table: the limits are still filled, and columns 1 to 5
    // repeat the output value, 240 in the last row.
    EXPECT_EQ(f.computeTransformErrorLimits(), kStatusNoUncertainty);
    int rows = 0;
    std::array<const double*, 6> limits{};
    f.getTransformErrorLimits(rows, limits);
    ASSERT_EQ(rows, 3);
    for (int c = 1; c < 6; ++c) EXPECT_EQ(limits[static_cast<std::size_t>(c)][2], 240.0);

    f.allocateTransform(3, 1);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(f.setTransformRow(i, 100.0 * (i + 1), 80.0 * (i + 1), 10.0, 0), 0);
    ASSERT_EQ(f.computeTransformErrorLimits(), 0);
    f.getTransformErrorLimits(rows, limits);
    // Columns 2 and 5 lie two deviations from the middle row's 160: with a deviation of 10 that
    // makes 140 and 180.
    EXPECT_NEAR(limits[2][1], 160.0 - 20.0, 0.01);
    EXPECT_NEAR(limits[5][1], 160.0 + 20.0, 0.01);

    double in = 0, out = 0, sd = 0, low = 0, high = 0;
    // The getter has to fit the error type: at type 1 the one with a deviation answers, while the
    // plain one and the one with bounds refuse. Index 3 is past the three rows.
    EXPECT_EQ(f.getTransformRowWithStdDev(1, in, out, sd), 0);
    EXPECT_EQ(sd, 10.0);
    EXPECT_EQ(f.getTransformRow(1, in, out), kStatusNotAppropriate);
    EXPECT_EQ(f.getTransformRowWithBounds(1, in, out, low, high), kStatusNotAppropriate);
    EXPECT_EQ(f.getTransformRowWithStdDev(3, in, out, sd), kStatusInvalidArgument);
    f.setTransformErrorType(4);
    EXPECT_EQ(f.setTransformRow(0, 1, 2, 3, 4), kStatusInvalidArgument);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice).back(), "Uniform distribution is not available.  Please call KOV.");
}

TEST_F(FrequencyFunctionTest, NewGraphBeyondTheCapacityClearsTheOtherTables)
{
    FrequencyFunction f = graphical(-1);
    ASSERT_EQ(f.computeGraphical(30), 0);
    f.allocateTransform(2, 0);
    // Ten values exceed the eight rows allocated, so the 44 calculated rows and the transform are
    // dropped with the old graph. The ten equal values also show that this column setter applies
    // no row rule.
    const std::vector<double> probabilities(10, 0.5);
    f.setGraphValues(10, probabilities.data());
    EXPECT_EQ(f.getGraphRowCount(), 10);
    EXPECT_EQ(f.getCalcRowCount(), 0);
    EXPECT_EQ(f.getTransformRowCount(), 0);
}

TEST_F(FrequencyFunctionTest, Validation)
{
    FrequencyFunction a = analytical();
    a.setId(1);
    ASSERT_EQ(a.setName("LP3"), 0);
    EXPECT_EQ(a.validate(), 0);
    FrequencyFunction synthetic;
    synthetic.setId(2);
    ASSERT_EQ(synthetic.setName("Synthetic"), 0);
    ASSERT_EQ(synthetic.setFunctionType(1), 0);
    ASSERT_EQ(synthetic.setDataType(1), 0);
    // Neither statistics nor flows are set yet. The 2-year flow alone then satisfies validate,
    // which does not ask for the other two.
    EXPECT_EQ(synthetic.validate(), kStatusRecordIncomplete);
    synthetic.setSyntheticFlow2Yr(1000.0);
    EXPECT_EQ(synthetic.validate(), 0);

    FrequencyFunction g = graphical(3);
    g.setId(3);
    ASSERT_EQ(g.setName("Graph"), 0);
    EXPECT_EQ(g.validate(), 0);
    // Bounds are compared with the logarithm of the discharge from the second row on.
    g.setGraphTriangularLows(1, std::vector<double>{9.0}.data());
    EXPECT_EQ(g.validate(), 0);
    std::vector<double> lows(8, 0.0);
    // Row 2 has probability 0.2 and a logarithm of about 3.71, so a lower bound of 9 puts it
    // outside, while bounds of 0 lie below each row's logarithm.
    lows[2] = 9.0;
    g.setGraphTriangularLows(8, lows.data());
    EXPECT_EQ(g.validate(), kStatusTriangularModeOutside);

    FrequencyFunction one;
    one.setId(4);
    ASSERT_EQ(one.setName("One"), 0);
    ASSERT_EQ(one.allocateGraph(1, 1), 0);
    ASSERT_EQ(one.setGraphRow(0, 0.5, 1000.0), 0);
    one.setGraphUncertaintyType(3);
    // Limits the first row's discharge does not lie between: no row is compared.
    one.setGraphTriangularLows(1, std::vector<double>{9.0}.data());
    one.setGraphTriangularHighs(1, std::vector<double>{10.0}.data());
    EXPECT_EQ(one.validate(), 0);

    FrequencyFunction t = analytical();
    t.setId(5);
    ASSERT_EQ(t.setName("T"), 0);
    t.allocateTransform(2, 3);
    ASSERT_EQ(t.setTransformRow(0, 10, 8, 7, 9), 0);
    // setTransformRow stores a low of 17 and a high of 15 without objection; validate is what
    // finds 16 outside them. With 15 and 17 the same row passes.
    ASSERT_EQ(t.setTransformRow(1, 20, 16, 17, 15), 0);
    EXPECT_EQ(t.validate(), kStatusTriangularModeOutside);
    ASSERT_EQ(t.setTransformRow(1, 20, 16, 15, 17), 0);
    EXPECT_EQ(t.validate(), 0);
    // The input falls from 10 to 5. Unlike setGraphRow, the transform setter accepts this and
    // leaves it to validate.
    ASSERT_EQ(t.setTransformRow(1, 5, 16, 15, 17), 0);
    EXPECT_EQ(t.validate(), kStatusNotMonotonic);
}

TEST_F(FrequencyFunctionTest, CopiesCarryTheTables)
{
    FrequencyFunction g = graphical(1);
    ASSERT_EQ(g.computeGraphical(30), 0);
    FrequencyFunction copy(g);
    EXPECT_EQ(copy.getGraphRowCount(), 8);
    EXPECT_EQ(copy.getCalcRowCount(), 44);
    EXPECT_EQ(copy.calcColumn(1), g.calcColumn(1));
    FrequencyFunction a = analytical();
    a.allocateTransform(2, 0);
    FrequencyFunction b;
    b = a;
    EXPECT_EQ(b.getTransformRowCount(), 2);
    EXPECT_EQ(b.getGraphRowCount(), 0);
}

}  // namespace
