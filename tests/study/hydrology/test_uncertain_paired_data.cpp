// Uncertain paired data: allocation, rows by error type, interpolation, the table check, error
// limit curves through the numerics and the stored stage-damage table; the column width, the
// unset marker and the error-band settings.

#include "ColumnWidth.h"
#include "ComputationOptionsSource.h"
#include "ImportExportOptions.h"
#include "ErrorBandSettings.h"
#include "NumericsFrame.h"
#include "RecordingHost.h"
#include "StatusCodes.h"
#include "UncertainPairedData.h"
#include "UnsetValue.h"
#include "dbf_table_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace {

// Checks stage-damage tables row by row and as whole curves. Most tests start from one four-row
// table whose error type they choose or change, since that type decides which error column the
// row, interpolation and sampling calls use. A recording host collects the notices, and a
// temporary folder serves the numerics behind the error limit curves. The separator, the
// error-band settings and the numerics folder are shared between tests, so code here sets them
// before use or puts them back. In the numbers, -901 stands for an unset value.
constexpr const char* kInvalidRow = "Your program has referenced an invalid row index in a damage function.";

class UncertainPairedDataTest : public ::testing::Test {
protected:
    // The numerics get a folder of their own for each test. TearDown clears the setting while temp
    // still exists, because fixture members are destroyed only after TearDown has run.
    void SetUp() override { eadlib::setNumericsFolder(temp.path()); }
    void TearDown() override { eadlib::setNumericsFolder({}); }

    // Stages 1..4 with damages 10, 20, 30, 40 of the given type.
    static UncertainPairedData table(int type)
    {
        // Every error column is filled whatever the type, so a test can read the columns the type
        // does not use and see that they stay untouched. Row 0, for example, has standard
        // deviation 1, log standard deviation 0.1, low 8 and high 13.
        UncertainPairedData t;
        const double x[] = {1, 2, 3, 4}, y[] = {10, 20, 30, 40}, sd[] = {1, 2, 3, 4}, lsd[] = {0.1, 0.1, 0.2, 0.2},
                     lo[] = {8, 17, 26, 35}, hi[] = {13, 24, 35, 46};
        t.setTable(4, type, x, y, sd, lsd, lo, hi);
        return t;
    }

    // The host must be declared before scoped, which is built from it; destruction runs in
    // reverse, so scoped goes first.
    RecordingHost host;
    ScopedHost scoped{host};
    dbftest::TempFolder temp;
};

TEST_F(UncertainPairedDataTest, NewTableAndAllocation)
{
    UncertainPairedData t;
    EXPECT_EQ(t.getNumRows(), 0);
    EXPECT_EQ(t.getErrorType(), 1);
    EXPECT_EQ(t.getXValues(), nullptr);
    // A negative row count is refused with a status and a notice, not treated as an empty table.
    EXPECT_EQ(t.allocate(-1, 1), kStatusInvalidArgument);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice).back(),
              "Your program has attempted to create a function with a negative row count.");
    ASSERT_EQ(t.allocate(3, 2), 0);
    ASSERT_EQ(t.setRowWithStdDev(1, 5.0, 6.0, 0.3), 0);
    // The same row count again wipes the data.
    ASSERT_EQ(t.allocate(3, 2), 0);
    // Both variables start away from the expected results, so a getRow that wrote nothing would be
    // noticed. Fresh rows are not uniformly unset: the stage and the log and triangular columns
    // hold -901, the damage and the normal standard deviation hold 0.
    double x = 0, y = 1;
    ASSERT_EQ(t.getRow(1, x, y), 0);
    EXPECT_EQ(x, -901.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(t.getNormalStdDevs()[1], 0.0);
    EXPECT_EQ(t.getLogNormalStdDevs()[1], -901.0);
    EXPECT_EQ(t.getTriangularLows()[1], -901.0);
    t.clear();
    EXPECT_EQ(t.getNumRows(), 0);
    // Clearing leaves error type 0, no uncertainty, whereas a newly built table starts with type
    // 1.
    EXPECT_EQ(t.getErrorType(), 0);
}

TEST_F(UncertainPairedDataTest, RowsByErrorType)
{
    UncertainPairedData logNormal = table(2);
    EXPECT_EQ(logNormal.setRowWithStdDev(0, 1.5, 11.0, 0.25), 0);
    EXPECT_EQ(logNormal.getLogNormalStdDevs()[0], 0.25);

    UncertainPairedData triangular = table(3);
    // A standard deviation does not fit a triangular table, so the call returns a status, yet the
    // stage and damage are stored all the same. The reads below find 1.5 and 11, and the low of
    // row 0 is still 8.
    EXPECT_EQ(triangular.setRowWithStdDev(0, 1.5, 11.0, 0.25), kStatusNotAppropriate);
    double x = 0, y = 0, sd = -1;
    ASSERT_EQ(triangular.getRow(0, x, y), 0);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, 11.0);
    EXPECT_EQ(triangular.getTriangularLows()[0], 8.0);
    EXPECT_EQ(triangular.getRowWithStdDev(0, x, y, sd), kStatusNotAppropriate);
    double low = 0, high = 0;
    EXPECT_EQ(triangular.getRowWithBounds(2, x, y, low, high), 0);
    EXPECT_EQ(low, 26.0);
    EXPECT_EQ(high, 35.0);
    EXPECT_EQ(triangular.setRowWithErrors(3, 4, 40, 30, 50), 0);
    EXPECT_EQ(triangular.getTriangularHighs()[3], 50.0);

    // An index equal to the row count: the notice, 27, nothing read.
    host.clear();
    // The 99 shows that a refused read leaves the caller's variable alone.
    x = 99;
    EXPECT_EQ(logNormal.getRow(4, x, y), kStatusInvalidArgument);
    EXPECT_EQ(x, 99);
    EXPECT_EQ(logNormal.getRowWithStdDev(4, x, y, sd), kStatusInvalidArgument);
    // One notice for each of the two refused reads, since the host was cleared just before them.
    EXPECT_EQ(host.count(RecordingHost::Kind::Notice), 2);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice).front(), kInvalidRow);
    EXPECT_EQ(logNormal.setRow(-1, 0, 0), kStatusInvalidArgument);
}

TEST_F(UncertainPairedDataTest, ErrorTypesAndTheTableCheck)
{
    UncertainPairedData t = table(1);
    host.clear();
    // Type 4 is accepted and stored with a notice, and only the table check turns it down. Type 7
    // is refused at once, but it is stored too, so a failing status does not mean the old type is
    // kept.
    EXPECT_EQ(t.setErrorType(4), 0);
    EXPECT_EQ(t.getErrorType(), 4);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice).back(), "Uniform distribution is not available.  Please call KOV.");
    EXPECT_EQ(t.checkTable(), kStatusBadDistribution);
    EXPECT_EQ(t.setErrorType(7), kStatusBadDistribution);
    EXPECT_EQ(t.getErrorType(), 7);

    // An unset damage below every other damage would rise like a real one: it is refused as a
    // row without its value, as is an unset stage, and the row is named.
    const double u = kUnsetValue;
    struct Case {
        const char* name;
        double x[3];
        double y[3];
        int result;
        // The default of -1 means that no row lacks a value; otherwise this is the index of the
        // first such row, so {u, u, 3} gives 0.
        int unsetRow = -1;
    };
    // Stages must rise strictly while damages may stay level: {1, 2, 2} fails as stages, {1, 1, 1}
    // passes as damages. A missing value is reported as such even where the order is broken too,
    // as with the last damage at -901 after 2.
    for (const Case& c : {Case{"rising", {1, 2, 3}, {1, 2, 3}, 0}, Case{"equal damages pass", {1, 2, 3}, {1, 1, 1}, 0},
                          Case{"equal stages", {1, 2, 2}, {1, 2, 3}, kStatusNotMonotonic},
                          Case{"falling damage", {1, 2, 3}, {1, 3, 2}, kStatusNotMonotonic},
                          Case{"first damages unset", {1, 2, 3}, {u, u, 3}, kStatusRecordIncomplete, 0},
                          Case{"last damage unset", {1, 2, 3}, {1, 2, u}, kStatusRecordIncomplete, 2},
                          Case{"a stage unset", {1, u, 3}, {1, 2, 3}, kStatusRecordIncomplete, 1}}) {
        UncertainPairedData table;
        // Type 0 needs no error columns, so all four are passed as null.
        table.setTable(3, 0, c.x, c.y, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(table.checkTable(), c.result) << c.name;
        EXPECT_EQ(table.firstRowWithoutValues(), c.unsetRow) << c.name;
    }
    UncertainPairedData empty;
    EXPECT_EQ(empty.checkTable(), 0);
}

TEST_F(UncertainPairedDataTest, ColumnSettersAndCopies)
{
    UncertainPairedData t = table(1);
    // A null column does not leave the old numbers in place; it sets the entries to -901.
    t.setNormalStdDevs(nullptr);
    EXPECT_EQ(t.getNormalStdDevs()[2], -901.0);
    UncertainPairedData copy;
    copy = t;
    EXPECT_EQ(copy.getNumRows(), 4);
    EXPECT_EQ(copy.getYValues()[3], 40.0);
    // The copy owns separate arrays. That is why emptying t below leaves the copy with its four
    // rows.
    EXPECT_NE(copy.getYValues(), t.getYValues());
    // Null stages drop the whole table to zero rows, unlike a null error column, which only loses
    // its own values.
    t.setXValues(nullptr);
    EXPECT_EQ(t.getNumRows(), 0);
    EXPECT_EQ(copy.getNumRows(), 4);
}

TEST_F(UncertainPairedDataTest, Interpolation)
{
    UncertainPairedData t = table(1);
    struct Case {
        double x, y, sd;
    };
    // Stage 2.5 lies halfway between rows 1 and 2, giving 20 + 0.5 * 10 = 25 and a standard
    // deviation of 2.5. Stages outside the table take the end row unchanged, with no
    // extrapolation: 0 gives 10 and 9 gives 40.
    for (const Case& c : {Case{2.5, 25.0, 2.5}, Case{0.0, 10.0, 1.0}, Case{9.0, 40.0, 4.0}, Case{3.0, 30.0, 3.0}}) {
        double y = 0, sd = 0;
        EXPECT_EQ(t.interpolate(c.x, y), 0);
        EXPECT_NEAR(y, c.y, 1e-12) << c.x;
        EXPECT_EQ(t.interpolateWithStdDev(c.x, y, sd), 0);
        EXPECT_NEAR(y, c.y, 1e-12) << c.x;
        EXPECT_NEAR(sd, c.sd, 1e-12) << c.x;
    }
    UncertainPairedData triangular = table(3);
    double y = 0, low = 0, high = 0;
    // Both bounds are interpolated like the damage: (8 + 17) / 2 = 12.5 and (13 + 24) / 2 = 18.5.
    triangular.interpolateWithBounds(1.5, y, low, high);
    EXPECT_NEAR(low, 12.5, 1e-12);
    EXPECT_NEAR(high, 18.5, 1e-12);

    UncertainPairedData one;
    const double x1[] = {1}, y1[] = {5};
    one.setTable(1, 0, x1, y1, nullptr, nullptr, nullptr, nullptr);
    // A single row is not enough to interpolate, even at exactly its own stage; the result is -1
    // and the damage is set to -901.
    EXPECT_EQ(one.interpolate(1.0, y), -1);
    EXPECT_EQ(y, -901.0);
}

TEST_F(UncertainPairedDataTest, SamplesAroundTheInterpolatedValue)
{
    UncertainPairedData none = table(0);
    // Without an error type the sample is exactly the interpolated damage, so an exact comparison
    // holds.
    EXPECT_EQ(none.sampleValue(2.5), 25.0);
    EXPECT_EQ(none.getErrorDistribution().getLowerLimit(), 0.0);
    EXPECT_EQ(none.getErrorDistribution().getUpperLimit(), 999999999.0);

    // The settings are shared, so deviate bounds or a seed left by another test could otherwise
    // shape these draws.
    errorBandSettings().reset();
    UncertainPairedData normal = table(1);
    EXPECT_EQ(normal.getErrorDistribution().getType(), 1);
    double sum = 0.0, sumSquares = 0.0;
    // With 4000 draws the standard error of the mean is 2.5 / sqrt(4000), about 0.04, so the
    // tolerance of 0.25 is roughly six times that and chance failures are very unlikely.
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        const double v = normal.sampleValue(2.5);  // y 25, standard deviation 2.5
        sum += v;
        sumSquares += v * v;
    }
    const double mean = sum / draws;
    EXPECT_NEAR(mean, 25.0, 0.25);
    EXPECT_NEAR(std::sqrt(sumSquares / draws - mean * mean), 2.5, 0.25);

    // Never below the lower limit 0.
    UncertainPairedData wide;
    // Damage 1 with standard deviation 5 puts about 42 percent of an unlimited normal below zero,
    // so 200 draws would almost surely show a missing lower limit.
    const double x[] = {0, 1}, y[] = {1, 1}, sd[] = {5, 5};
    wide.setTable(2, 1, x, y, sd, nullptr, nullptr, nullptr);
    for (int i = 0; i < 200; ++i) EXPECT_GE(wide.sampleValue(0.5), 0.0);

    UncertainPairedData triangular = table(3);
    for (int i = 0; i < 200; ++i) {
        // Stage 1 falls on row 0, whose low and high are 8 and 13.
        const double v = triangular.sampleValue(1.0);
        EXPECT_GE(v, 8.0);
        EXPECT_LE(v, 13.0);
    }
    // The uniform type samples without error.
    host.clear();
    ASSERT_EQ(normal.setErrorType(4), 0);
    EXPECT_EQ(host.count(RecordingHost::Kind::Notice), 1);
    // The uniform type yields a distribution of type 0, the one that samples without error.
    EXPECT_EQ(normal.getErrorDistribution().getType(), 0);
}

// Quantile of a triangular distribution (low a, mode c, high b).
double triangularQuantile(double p, double a, double c, double b)
{
    // Inverts the cumulative curve, which reaches (c - a) / (b - a) at the mode. For 8, 10, 13
    // that is 0.4, so p = 0.05 uses the rising side: 8 + sqrt(0.05 * 5 * 2) = 8.71. For p = 0.95
    // the falling side gives 13 - sqrt(0.05 * 5 * 3) = 12.13.
    if (p < (c - a) / (b - a)) return a + std::sqrt(p * (b - a) * (c - a));
    return b - std::sqrt((1 - p) * (b - a) * (b - c));
}

TEST_F(UncertainPairedDataTest, ErrorLimitCurvesOfEachType)
{
    int n = 0;
    std::vector<float> x, median;
    std::array<std::vector<float>, 4> curves;

    // The curves come in the routine's order: -2, -1, +1 and +2 standard deviations (normal
    // limits held at the first value), and the triangular quantiles 0.05, 0.25, 0.75, 0.95.
    ASSERT_EQ(table(1).computeErrorLimitCurves(n, x, median, curves), 0);
    ASSERT_EQ(n, 4);
    const double normalZ[4] = {-2.0, -1.0, 1.0, 2.0};
    // The lower limit matters only in row 0, where 10 - 2 = 8 and 10 - 1 = 9 are both raised to
    // 10; row 1 already starts at 20 - 4 = 16.
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(curves[k][i], std::max(10.0 * (i + 1) + normalZ[k] * (i + 1), 10.0), 0.01) << i << " " << k;

    ASSERT_EQ(table(2).computeErrorLimitCurves(n, x, median, curves), 0);
    const double lsd[] = {0.1, 0.1, 0.2, 0.2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(median[i], 10.0 * (i + 1), 1e-3);
        // The deviations are in log10 units: row 0 at +1 gives 10^(1 + 0.1) = 12.59. The tolerance
        // is relative, because the limits spread widely from row to row.
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(curves[k][i], std::pow(10.0, std::log10(10.0 * (i + 1)) + normalZ[k] * lsd[i]),
                        0.002 * curves[k][i])
                << i << " " << k;
    }

    ASSERT_EQ(table(3).computeErrorLimitCurves(n, x, median, curves), 0);
    // The levels are exceedance probabilities, so 1 - level gives the quantile: 0.95 becomes 0.05
    // and the first curve is the lowest.
    const double lo[] = {8, 17, 26, 35}, hi[] = {13, 24, 35, 46}, levels[] = {0.95, 0.75, 0.25, 0.05};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(curves[k][i], triangularQuantile(1.0 - levels[k], lo[i], 10.0 * (i + 1), hi[i]), 0.02)
                << i << " " << k;

    // Without uncertainty: the y copy five times and 53.
    UncertainPairedData none = table(0);
    // The status reports the missing uncertainty, but the outputs are still filled, each curve
    // being equal to the median.
    EXPECT_EQ(none.computeErrorLimitCurves(n, x, median, curves), kStatusNoUncertainty);
    for (const auto& curve : curves) EXPECT_EQ(curve, median);
}

TEST_F(UncertainPairedDataTest, LogNormalZeroValueIsRaisedForTheRoutine)
{
    UncertainPairedData t;
    // A damage of 0 has no logarithm. The routine gets 1.0e-6 in its place, and the median comes
    // back with that raised value, not 0.
    const double x[] = {1, 2}, y[] = {0, 10}, lsd[] = {0.1, 0.1};
    t.setTable(2, 2, x, y, nullptr, lsd, nullptr, nullptr);
    int n = 0;
    std::vector<float> xs, median;
    std::array<std::vector<float>, 4> curves;
    ASSERT_EQ(t.computeErrorLimitCurves(n, xs, median, curves), 0);
    EXPECT_NEAR(median[0], 1.0e-6f, 1e-9);
    EXPECT_GT(curves[0][0], 0.0f);
}

TEST_F(UncertainPairedDataTest, NumericsFailureIsStatusSix)
{
    // More rows than the routine takes.
    UncertainPairedData t;
    ASSERT_EQ(t.allocate(101, 1), 0);
    // Stages and damages rise together and each row has a standard deviation, which leaves the row
    // count as the reason for the failure.
    for (int i = 0; i < 101; ++i) ASSERT_EQ(t.setRowWithStdDev(i, i, i, 1.0), 0);
    int n = 0;
    std::vector<float> x, median;
    std::array<std::vector<float>, 4> curves;
    EXPECT_EQ(t.computeErrorLimitCurves(n, x, median, curves), kStatusNumericsError);
    // A failure hands back no partial curves, and the shared last status holds the same code as
    // the return value.
    EXPECT_TRUE(x.empty());
    EXPECT_TRUE(curves[0].empty());
    EXPECT_EQ(lastStatusCode, kStatusNumericsError);
}

// Computation options whose separator the test chooses.
class SeparatorSource : public ComputationOptionsSource {
public:
    explicit SeparatorSource(std::string text) : m_text(std::move(text)) {}
    bool read(ComputationOptionValues& values) override
    {
        // Only the separator text is replaced; the other option values stay as the caller passed
        // them.
        values.separators = m_text;
        return true;
    }
    std::string studyFolder() override { return {}; }

private:
    std::string m_text;
};

// Reads the separator of the given options text into the options every writer shares.
void useSeparator(const std::string& text)
{
    SeparatorSource source(text);
    // The source is a local object, so the previous one must be restored before this function
    // returns, or the shared pointer would outlive what it points to.
    ComputationOptionsSource* previous = setComputationOptionsSource(&source);
    {
        // The inner block ends the life of the options while their source is still installed. The
        // two results of readSeparator are ignored, since what matters is the shared separator it
        // leaves behind.
        ImportExportOptions options;
        int blank = 0;
        char separator = 0;
        options.readSeparator(blank, separator);
    }
    setComputationOptionsSource(previous);
}

TEST_F(UncertainPairedDataTest, StoredStageDamageTableSeparatedText)
{
    useSeparator("\t");
    UncertainPairedData t = table(1);
    // setRow changes the stage and damage only, so the row keeps standard deviation 3, which the
    // expected line below shows.
    ASSERT_EQ(t.setRow(2, 1.9998, 30.0), 0);  // 0.0002 below the stage before it
    const double p[] = {0.5, 0.1, 0.01, 0.001}, q[] = {100, 200, 300, 400};
    std::ostringstream out;
    EXPECT_EQ(t.writeStageDamageTable(out, "Plan A", "2030", "Main", "Lower", "Residential", "Structure", p, q), 0);
    const std::string text = out.str();
    EXPECT_NE(text.find("Stored Stage-Damage-Uncertainty Function In Data Base"), std::string::npos);
    EXPECT_NE(text.find("Plan\tPlan A\n"), std::string::npos);
    EXPECT_NE(text.find("\t\tIndex\tProb\tFlow\tStage\tDamage\tStd Dev\n"), std::string::npos);
    // The index is printed from 1, so row 2 appears as 3 with the third probability and flow. The
    // ^ marks a stage below the one before it; the table is still written and the call returns 0.
    EXPECT_NE(text.find("\t\t3\t0.0100000000\t300.0000000000\t1.9998000000^\t30.0000000000 \t3.0000000000\n"),
              std::string::npos)
        << text;
}

TEST_F(UncertainPairedDataTest, StoredStageDamageTableFixedColumns)
{
    useSeparator("");  // no separator: fixed columns
    UncertainPairedData t = table(3);
    ASSERT_EQ(t.setRowWithErrors(2, 1.9998, 30.0, 26.0, 35.0), 0);
    std::ostringstream out;
    // Null probabilities and flows leave their two columns out, so the heading goes straight from
    // Index to Stage.
    EXPECT_EQ(t.writeStageDamageTable(out, "Plan A", "2030", "Main", "Lower", "Residential", "Structure", nullptr,
                                      nullptr),
              0);
    const std::string text = out.str();
    // Puts the shared separator back to a tab before the checks; the text has already been copied
    // out.
    useSeparator("\t");
    EXPECT_NE(text.find("\n\n" + std::string(61, '-') + "\nStored Stage-Damage-Uncertainty Function In Data Base\n"
                        "Plan.........Plan A\nYear.........2030\n"),
              std::string::npos)
        << text;
    // Stage width 10 (4 digits, 3 decimals, spacing 2), damage 12 (7, 3, 1), low and high 13 (7, 3, 2).
    EXPECT_NE(text.find("\nIndex     Stage      Damage     ErrorLow    ErrorHigh\n"), std::string::npos) << text;
    // 1.9998 prints as 2.00, so the mark comes from the stored number, not the rounded text. It
    // takes the first place of the damage column: ^ and eleven characters make the 12.
    EXPECT_NE(text.find("\n    3      2.00^       30.0        26.00        35.00\n"), std::string::npos) << text;
}

TEST_F(UncertainPairedDataTest, ColumnWidths)
{
    ColumnWidth width;
    EXPECT_EQ(width.getWidth(), 7);
    const double values[] = {1234.5, -0.5};
    // 1234.5 needs 4 digits, and the point, 3 and 2 bring it to 10. When both values are unset
    // they are left out of the measuring, and the result is the first argument, 5.
    EXPECT_EQ(width.fit(4, 3, 2, 2, values), 10);
    const double unset[] = {-901.0, -901.0};
    EXPECT_EQ(width.fit(5, 3, 2, 2, unset), 5);
    // Settings that are too small are raised, not refused: integer digits to at least 1, spacing
    // and decimals to at least 0.
    EXPECT_EQ(width.setIntegerDigits(0), 1);
    EXPECT_EQ(width.setSpacing(-3), 0);
    EXPECT_EQ(width.setDecimals(-1), 0);
    EXPECT_EQ(width.widenTo(20), 20);
    // Widening never narrows a column, so asking for 3 after 20 keeps 20.
    EXPECT_EQ(width.widenTo(3), 20);
}

TEST(UnsetMarker, WithinOneHundredth)
{
    // The marker is matched with a tolerance, not exactly: -901.005 is 0.005 away and counts as
    // missing, -901.02 is 0.02 away and does not.
    EXPECT_EQ(isMissing(-901.005), 1);
    EXPECT_EQ(isMissing(-901.02), 0);
    EXPECT_EQ(isMissing(0.0), 0);
}

TEST(ErrorBand, ResetRestoresTheBounds)
{
    ErrorBandSettings& settings = errorBandSettings();
    settings.setUpperDeviate(2.5);
    settings.setLowerDeviate(-2.5);
    // seed() and storedDeviatesCount() return references, so a caller can assign through them and
    // change the shared settings.
    settings.seed() = 12345;
    settings.storedDeviatesCount() = 1;
    EXPECT_EQ(errorBandUpperDeviate(), 2.5);
    EXPECT_EQ(errorBandLowerDeviate(), -2.5);
    settings.reset();
    // The restored bounds of plus and minus 1.0e30 are so wide that they limit no practical
    // deviate.
    EXPECT_EQ(errorBandUpperDeviate(), 1.0e30);
    EXPECT_EQ(errorBandLowerDeviate(), -1.0e30);
    EXPECT_EQ(settings.seed(), 0);
    EXPECT_EQ(settings.storedDeviatesCount(), -1);
    EXPECT_EQ(&settings.self(), &settings);
}

}  // namespace
