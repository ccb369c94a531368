// Levees: shaping and rows of the five tables, the wave-height uncertainty, its error limits
// through the numerics, and validation: the interior-exterior table against the top, the
// probabilities of geotechnical failure and the wave heights' deviations.

#include "Levee.h"
#include "NumericsFrame.h"
#include "RecordingHost.h"
#include "StatusCodes.h"
#include "dbf_table_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The four two-column tables answer a bad row index with this same text, geotechnical and
// wave-shape tables included, and the tests compare it whole, so a change of wording in Levee has
// to be made here too.
constexpr const char* kTableRowNotice =
    "Your program has referenced an invalid row index in a levee interior-exterior table";
constexpr const char* kWaveRowNotice = "Your program has referenced an invalid row index in a stage-discharge function.";
// Raised when the error values given for a wave-height row do not fit the table's error type, such
// as a second error on a normal table.
constexpr const char* kErrorTypeNotice =
    "Your program has passed error type incorrectly, or called the wrong function for an error type.";

// Gives each test a recording host, whose notices the tests read back, and a temporary folder for
// the numerics. Levee reports a refused call twice, by its status and by a notice to the host, and
// the tests check both where a notice is due.
class LeveeTest : public ::testing::Test {
protected:
    // The numerics folder is set through a free function and not on a levee, so it is in place
    // before a test body computes error limits.
    void SetUp() override { eadlib::setNumericsFolder(temp.path()); }
    // Runs before the fixture's members are destroyed, so the numerics let go of the folder while
    // it still exists and no later test inherits its path.
    void TearDown() override { eadlib::setNumericsFolder({}); }

    // Validation refuses a levee without a name, so tests that look for another fault start from
    // this one. The check is EXPECT because ASSERT returns without a value, which does not compile
    // in a function that returns a Levee.
    static Levee named()
    {
        Levee levee;
        levee.setId(1);
        EXPECT_EQ(levee.setName("Levee A"), 0);
        return levee;
    }

    RecordingHost host;
    // Declared after host because it refers to it: members are built in order of declaration and
    // destroyed in reverse, so the host outlives its registration.
    ScopedHost scoped{host};
    dbftest::TempFolder temp;
};

TEST_F(LeveeTest, NewLevee)
{
    Levee levee;
    // -901 is the mark for a value not given, while the counts start at 0 and a table without rows
    // has a null column pointer. Callers must therefore look at the count before they index a
    // column.
    EXPECT_EQ(levee.getTopOfLevee(), -901.0);
    EXPECT_EQ(levee.getGeotechRowCount(), 0);
    EXPECT_EQ(levee.getInteriorExteriorRowCount(), 0);
    EXPECT_EQ(levee.getWaveHeightRowCount(), 0);
    EXPECT_EQ(levee.getWaveHeightErrorType(), 0);
    EXPECT_EQ(levee.getWaveShapeRowCount(), 0);
    EXPECT_EQ(levee.getWaveInteriorExteriorRowCount(), 0);
    EXPECT_EQ(levee.getExteriorColumn(), nullptr);
}

// The four two-column tables share their shaping, fill and row rules.
TEST_F(LeveeTest, TwoColumnTables)
{
    // Holds one table's methods as pointers to members, so that the loop below runs the same
    // checks on each table. A fifth table with the same rules needs only another entry in the
    // array.
    struct Table {
        const char* what;
        int (Levee::*setCount)(int);
        int (Levee::*setRow)(int, double, double);
        int (Levee::*getRow)(int, double&, double&) const;
        const double* (Levee::*first)() const;
        const double* (Levee::*second)() const;
    };
    const Table tables[] = {
        {"geotechnical", &Levee::setGeotechRowCount, &Levee::setGeotechRow, &Levee::getGeotechRow,
         &Levee::getGeotechElevationColumn, &Levee::getGeotechProbabilityColumn},
        {"interior-exterior", &Levee::setInteriorExteriorRowCount, &Levee::setInteriorExteriorRow,
         &Levee::getInteriorExteriorRow, &Levee::getExteriorColumn, &Levee::getInteriorColumn},
        {"wave shape", &Levee::setWaveShapeRowCount, &Levee::setWaveShapeRow, &Levee::getWaveShapeRow,
         &Levee::getShapeFactorColumn, &Levee::getOvertoppingFactorColumn},
        {"wave interior-exterior", &Levee::setWaveInteriorExteriorRowCount, &Levee::setWaveInteriorExteriorRow,
         &Levee::getWaveInteriorExteriorRow, &Levee::getOvertoppingDepthColumn,
         &Levee::getOvertoppingInteriorColumn},
    };
    for (const Table& t : tables) {
        // A fresh levee for each table, so that no rows carry over. The host is shared by the
        // whole loop, which is why the notice checks look at the last text and not at a count.
        Levee levee;
        EXPECT_EQ((levee.*t.setCount)(-1), kStatusInvalidArgument) << t.what;
        EXPECT_EQ(host.texts(RecordingHost::Kind::Notice).back(),
                  "Your program has attempted to create a function with a negative row count.");
        ASSERT_EQ((levee.*t.setCount)(3), 0) << t.what;
        // Row 2 is the last of three and has not been set, so both columns still hold the fill
        // value -901.
        double a = 0, b = 0;
        ASSERT_EQ((levee.*t.getRow)(2, a, b), 0);
        EXPECT_EQ(a, -901.0) << t.what;
        EXPECT_EQ(b, -901.0) << t.what;
        // The first argument after the row goes to the first column and the second to the second;
        // the columns are read with the same zero-based index.
        ASSERT_EQ((levee.*t.setRow)(1, 4.5, 0.25), 0);
        EXPECT_EQ((levee.*t.first)()[1], 4.5) << t.what;
        EXPECT_EQ((levee.*t.second)()[1], 0.25) << t.what;
        // The same count keeps the values.
        ASSERT_EQ((levee.*t.setCount)(3), 0);
        EXPECT_EQ((levee.*t.first)()[1], 4.5) << t.what;
        // Drops the negative-count notice, so the last text below can come only from the two
        // refused rows: 3 is one past the end of a three-row table and -1 lies before its start.
        host.clear();
        EXPECT_EQ((levee.*t.setRow)(3, 1.0, 1.0), kStatusInvalidArgument) << t.what;
        EXPECT_EQ((levee.*t.getRow)(-1, a, b), kStatusInvalidArgument) << t.what;
        EXPECT_EQ(host.texts(RecordingHost::Kind::Notice).back(), kTableRowNotice);
        // A count of 0 is valid and takes the table away, so the column getter goes back to null
        // as on a new levee.
        ASSERT_EQ((levee.*t.setCount)(0), 0);
        EXPECT_EQ((levee.*t.first)(), nullptr) << t.what;
    }
}

// The error type decides what a row holds beside stage and height: nothing for 0, a standard
// deviation for normal (1) and log-normal (2), a lower and an upper limit for triangular (3). Type
// 4 is uniform. Setter and getters check their arguments against that type, and the table is
// shaped anew when the type changes.
TEST_F(LeveeTest, WaveHeightRowsByErrorType)
{
    Levee levee;
    EXPECT_EQ(levee.setWaveHeightRowCount(-1, 1), kStatusInvalidArgument);
    // Unlike the two-column tables, this one refuses a negative count by its status alone, without
    // a notice.
    EXPECT_EQ(host.count(RecordingHost::Kind::Notice), 0);
    ASSERT_EQ(levee.setWaveHeightRowCount(2, 1), 0);
    // A normal row takes its deviation as the first error; -901 in the second says that none is
    // given.
    ASSERT_EQ(levee.setWaveHeightRowWithErrors(0, 100.0, 2.0, 0.3, -901.0), 0);
    double still = 0, height = 0, sd = 0, low = 0, high = 0;
    ASSERT_EQ(levee.getWaveHeightRowWithStdDev(0, still, height, sd), 0);
    EXPECT_EQ(still, 100.0);
    EXPECT_EQ(height, 2.0);
    EXPECT_EQ(sd, 0.3);
    // The getter has to match the type: limits asked of a normal table are refused, not filled
    // with a made-up value.
    EXPECT_EQ(levee.getWaveHeightRowWithBounds(0, still, height, low, high), kStatusNotAppropriate);
    // A second error on a normal table is refused and nothing stored.
    EXPECT_EQ(levee.setWaveHeightRowWithErrors(1, 101.0, 3.0, 0.4, 1.0), kStatusNotAppropriate);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice).back(), kErrorTypeNotice);
    // Row 1 still holds 0.0 and not the 101.0 and 3.0 of the refused call, so the type is checked
    // before anything is stored. It also shows that new wave-height rows are filled with 0, where
    // the two-column tables use -901.
    ASSERT_EQ(levee.getWaveHeightRow(1, still, height), 0);
    EXPECT_EQ(still, 0.0);
    EXPECT_EQ(height, 0.0);
    // Row 2 is one past the end of the two-row table.
    EXPECT_EQ(levee.getWaveHeightRow(2, still, height), kStatusInvalidArgument);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice).back(), kWaveRowNotice);

    // A new error type with the same count gives a fresh table.
    ASSERT_EQ(levee.setWaveHeightRowCount(2, 3), 0);
    // As a normal table row 0 held 100.0 and 2.0. Both are gone although the count stayed at 2,
    // whereas a two-column table keeps its values when it is given the same count.
    ASSERT_EQ(levee.getWaveHeightRow(0, still, height), 0);
    EXPECT_EQ(still, 0.0);
    EXPECT_EQ(height, 0.0);
    EXPECT_EQ(levee.getWaveHeightRowWithStdDev(0, still, height, sd), kStatusNotAppropriate);
    // For a triangular table the first error is the lower limit and the second the upper one, and
    // both are stored.
    ASSERT_EQ(levee.setWaveHeightRowWithErrors(0, 100.0, 2.0, 1.5, 2.5), 0);
    ASSERT_EQ(levee.getWaveHeightRowWithBounds(0, still, height, low, high), 0);
    EXPECT_EQ(low, 1.5);
    EXPECT_EQ(high, 2.5);

    ASSERT_EQ(levee.setWaveHeightRowCount(2, 2), 0);
    ASSERT_EQ(levee.setWaveHeightRowWithErrors(1, 101.0, 3.0, 0.05, -901.0), 0);
    // The log-normal deviation comes back through the same getter as the normal one, but lies in a
    // column of its own, which the last check of this block reads directly.
    ASSERT_EQ(levee.getWaveHeightRowWithStdDev(1, still, height, sd), 0);
    EXPECT_EQ(sd, 0.05);
    EXPECT_EQ(levee.getWaveLogNormalColumn()[1], 0.05);

    // A uniform table stores the row, then refuses.
    ASSERT_EQ(levee.setWaveHeightRowCount(1, 4), 0);
    EXPECT_EQ(levee.setWaveHeightRowWithErrors(0, 99.0, 1.0, 0.1, -901.0), kStatusInvalidRecord);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice).back(), "Uniform distribution is not available.  Please call KOV.");
    // The stage 99.0 is there in spite of the failing status, so for a uniform table a refusal
    // does not mean that the row was left unchanged.
    ASSERT_EQ(levee.getWaveHeightRow(0, still, height), 0);
    EXPECT_EQ(still, 99.0);
}

TEST_F(LeveeTest, Validation)
{
    struct Case {
        const char* what;
        // Pairs of exterior and interior stage, in row order.
        std::vector<std::pair<double, double>> rows;
        double top;
        int expected;
    };
    // Stages may repeat but not fall from row to row: 12 after 12 passes, 9 after 10 does not. The
    // top may equal the last exterior stage, so 12.0 passes against 12 and 12.5 is refused as
    // incomplete. The top is not compared at all when there are no rows (500 passes) or when it is
    // unset.
    const Case cases[] = {
        {"no table, any top", {}, 500.0, 0},
        {"flat rows, top at last", {{10, 9}, {12, 11}, {12, 11}}, 12.0, 0},
        {"top above last exterior", {{10, 9}, {12, 11}, {12, 11}}, 12.5, kStatusRecordIncomplete},
        {"exterior falls", {{10, 9}, {9, 10}}, 5.0, kStatusInvalidRecord},
        {"interior falls", {{10, 9}, {11, 8}}, 5.0, kStatusInvalidRecord},
        {"negative first stage", {{-1, 0}, {2, 1}}, 1.0, kStatusInvalidRecord},
        {"unset top", {{10, 9}}, -901.0, 0},
    };
    for (const Case& k : cases) {
        Levee levee = named();
        levee.setTopOfLevee(k.top);
        // The count comes first, because the row setter refuses an index outside the present
        // shape.
        ASSERT_EQ(levee.setInteriorExteriorRowCount(static_cast<int>(k.rows.size())), 0);
        for (std::size_t r = 0; r < k.rows.size(); ++r)
            ASSERT_EQ(levee.setInteriorExteriorRow(static_cast<int>(r), k.rows[r].first, k.rows[r].second), 0);
        EXPECT_EQ(levee.validate(), k.expected) << k.what;
    }
    // This levee has no tables and no top, so the missing name alone makes it incomplete.
    Levee unnamed;
    EXPECT_EQ(unnamed.validate(), kStatusRecordIncomplete);
}

// The geotechnical failure function holds probabilities, and a wave-height table of a type with
// uncertainty its deviation or limits in every row; the validation refuses the levee otherwise.
TEST_F(LeveeTest, ValidationOfTheGeotechnicalAndWaveHeightTables)
{
    struct Case {
        const char* what;
        std::vector<double> probabilities;  // of the geotechnical rows at 100, 101, ...
        int waveType;
        std::vector<std::pair<double, double>> waveErrors;  // first and second error of each row
        int expected;
        const char* fault;  // describeTableFault
    };
    // Rows are counted from 1 in the texts, so the 1.5 at index 4 is reported as row 5. The mark
    // -901 is told apart before the range is checked: it is reported as not given, not as a
    // probability outside 0 to 1. The ends 0 and 1 are allowed, as is a deviation of 0, and one
    // missing triangular limit is enough to refuse the row.
    const Case cases[] = {
        {"probabilities 0 to 1", {0, 0.3, 0.6, 1.0}, 0, {}, 0, ""},
        {"a probability above 1", {0, 0.3, 0.6, 1.0, 1.5}, 0, {}, kStatusBadDistribution,
         "its geotechnical failure probability 1.5 of row 5 lies outside 0 to 1"},
        {"a probability below 0", {-0.1, 0.5, 1.0}, 0, {}, kStatusBadDistribution,
         "its geotechnical failure probability -0.1 of row 1 lies outside 0 to 1"},
        {"a probability not given", {0, -901, 1.0}, 0, {}, kStatusBadDistribution,
         "its geotechnical failure function gives no probability in row 2"},
        {"normal deviations", {}, 1, {{0.2, -901}, {0, -901}, {0.3, -901}}, 0, ""},
        {"a normal deviation below 0", {}, 1, {{0.2, -901}, {-0.5, -901}, {0.3, -901}}, kStatusBadDistribution,
         "its wave-height row 2 holds a standard deviation below 0"},
        {"a log-normal deviation below 0", {}, 2, {{-0.001, -901}, {0.1, -901}, {0.1, -901}}, kStatusBadDistribution,
         "its wave-height row 1 holds a standard deviation below 0"},
        {"a normal deviation not given", {}, 1, {{0.2, -901}, {0.2, -901}, {-901, -901}}, kStatusRecordIncomplete,
         "its wave-height row 3 gives no standard deviation, which its error type needs in every row"},
        {"a triangular limit not given", {}, 3, {{0.5, 1.5}, {-901, 2.5}, {2.5, 3.5}}, kStatusRecordIncomplete,
         "its wave-height row 2 gives no lower and upper limit, which its error type needs in every row"},
        {"triangular limits below 0 are heights", {}, 3, {{-0.5, 1.5}, {0.5, 2.5}, {1.5, 3.5}}, 0, ""},
        {"no uncertainty keeps -901 as not given", {}, 0, {{-901, -901}, {-901, -901}, {-901, -901}}, 0, ""},
    };
    for (const Case& k : cases) {
        Levee levee = named();
        // No interior-exterior rows are set, so the top has nothing to be compared with and cannot
        // cause a refusal here.
        levee.setTopOfLevee(105.0);
        ASSERT_EQ(levee.setGeotechRowCount(static_cast<int>(k.probabilities.size())), 0);
        for (std::size_t r = 0; r < k.probabilities.size(); ++r)
            ASSERT_EQ(levee.setGeotechRow(static_cast<int>(r), 100.0 + double(r), k.probabilities[r]), 0);
        ASSERT_EQ(levee.setWaveHeightRowCount(static_cast<int>(k.waveErrors.size()), k.waveType), 0);
        // The row setter accepts a deviation such as -0.5, or a missing one, with status 0. Only
        // the checks below refuse it, so code that fills tables cannot rely on the setter for
        // this.
        for (std::size_t r = 0; r < k.waveErrors.size(); ++r)
            ASSERT_EQ(levee.setWaveHeightRowWithErrors(static_cast<int>(r), 95.0 + 5.0 * double(r), 1.0 + double(r),
                                                       k.waveErrors[r].first, k.waveErrors[r].second),
                      0);
        // The levee is named and has no other fault, so validate must pass on the very status of
        // checkTables. The text is empty exactly when that status is 0.
        EXPECT_EQ(levee.checkTables(), k.expected) << k.what;
        EXPECT_EQ(levee.validate(), k.expected) << k.what;
        EXPECT_EQ(levee.describeTableFault(), k.fault) << k.what;
    }
}

// A top below the stage from which the geotechnical table makes failure certain is told, with the
// table's probability at the top; the computation uses the top of a levee with wave heights, so
// that one is not.
TEST_F(LeveeTest, TopBelowTheStageOfCertainGeotechnicalFailure)
{
    struct Case {
        const char* what;
        double top;
        int waveRows;
        const char* atTop;  // the probability the note names; none when no note is due
    };
    // With the top at 23, halfway between 22 (probability 0) and 24 (0.5), linear interpolation
    // gives 0.25. Below the first row the probability is 0. At 26 or above it the top does not lie
    // below the stage of certain failure, so no note is due.
    const Case cases[] = {
        {"between two rows", 23.0, 0, "0.25"},     // rows 22 (0), 24 (0.5), 26 (1)
        {"on a row", 24.0, 0, "0.5"},
        {"below the first row", 21.0, 0, "0"},
        {"at the last row", 26.0, 0, nullptr},
        {"above the last row", 28.0, 0, nullptr},
        {"with wave heights", 23.0, 2, nullptr},
        {"unset", Levee::kUnset, 0, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Levee levee = named();
        levee.setTopOfLevee(k.top);
        ASSERT_EQ(levee.setGeotechRowCount(3), 0);
        for (int r = 0; r < 3; ++r) ASSERT_EQ(levee.setGeotechRow(r, 22.0 + 2.0 * r, 0.5 * r), 0);
        // The rows carry no uncertainty and are left at their fill values: their mere presence is
        // enough to suppress the note.
        ASSERT_EQ(levee.setWaveHeightRowCount(k.waveRows, Levee::kNoError), 0);
        const std::string note = levee.describeTopBelowCertainFailure();
        if (!k.atTop) {
            EXPECT_EQ(note, "");
            continue;
        }
        char top[16];
        // %g drops trailing zeros, so 23.0 becomes "23" as in the note; std::to_string would give
        // "23.000000" and the comparison would fail.
        std::snprintf(top, sizeof top, "%g", k.top);
        EXPECT_EQ(note, "its top " + std::string(top) +
                            " lies below 26, the last stage of its geotechnical failure function, from which failure "
                            "is certain: up to 26 the expected-annual-damage computation fails the levee with that "
                            "function's probabilities (" + k.atTop +
                            " at the top), also where the water stands over the top, and takes the top only as the "
                            "target stage");
    }
    // No table, no note.
    Levee plain = named();
    // The top is set here, so the missing geotechnical table is what leaves the note empty.
    plain.setTopOfLevee(10.0);
    EXPECT_EQ(plain.describeTopBelowCertainFailure(), "");
}

TEST_F(LeveeTest, WaveHeightErrorLimits)
{
    int count = 0;
    // Set by the call through references to columns of float, which the test reads but does not
    // free. The expected values are therefore float literals or compared with a tolerance.
    const float *still = nullptr, *height = nullptr, *c1 = nullptr, *c2 = nullptr, *c3 = nullptr, *c4 = nullptr;

    Levee none;
    ASSERT_EQ(none.setWaveHeightRowCount(2, 0), 0);
    ASSERT_EQ(none.setWaveHeightRowWithErrors(1, 101.0, 3.0, -901.0, -901.0), 0);
    // The status says that there are no limits to compute, yet the count and the stage and height
    // columns are still delivered, so a caller can plot the plain curve.
    EXPECT_EQ(none.computeWaveHeightErrorLimits(count, still, height, c1, c2, c3, c4), kStatusNoUncertainty);
    EXPECT_EQ(count, 2);
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(height[1], 3.0f);

    Levee normal;
    ASSERT_EQ(normal.setWaveHeightRowCount(2, 1), 0);
    ASSERT_EQ(normal.setWaveHeightRowWithErrors(0, 100.0, 2.0, 0.25, -901.0), 0);
    ASSERT_EQ(normal.setWaveHeightRowWithErrors(1, 101.0, 3.0, 0.5, -901.0), 0);
    ASSERT_EQ(normal.computeWaveHeightErrorLimits(count, still, height, c1, c2, c3, c4), 0);
    EXPECT_EQ(still[1], 101.0f);
    // Minus two and one, plus one and two deviations (the routine keeps normal curves at or
    // above the first value).
    EXPECT_NEAR(c1[1], 2.0, 2e-3);
    // Row 0 would give 2.0 - 0.25 = 1.75 for minus one deviation, but is held at the first height,
    // 2.0. Row 1 gives 3.0 - 0.5 = 2.5 and needs no raising.
    EXPECT_NEAR(c2[0], 2.0, 2e-3);
    EXPECT_NEAR(c2[1], 2.5, 2e-3);
    EXPECT_NEAR(c3[0], 2.25, 2e-3);
    EXPECT_NEAR(c3[1], 3.5, 2e-3);
    EXPECT_NEAR(c4[0], 2.5, 2e-3);

    // Log-normal errors of a zero wave height cannot be computed.
    Levee logNormal;
    ASSERT_EQ(logNormal.setWaveHeightRowCount(1, 2), 0);
    ASSERT_EQ(logNormal.setWaveHeightRowWithErrors(0, 100.0, 0.0, 0.1, -901.0), 0);
    EXPECT_EQ(logNormal.computeWaveHeightErrorLimits(count, still, height, c1, c2, c3, c4), kStatusNumericsError);
    // These pointers still held the normal levee's columns from the call before, so null shows
    // that a failed computation resets them and leaves no stale curve.
    EXPECT_EQ(still, nullptr);
    EXPECT_EQ(c1, nullptr);
}

TEST_F(LeveeTest, Clear)
{
    Levee levee = named();
    levee.setTopOfLevee(12.0);
    ASSERT_EQ(levee.setGeotechRowCount(2), 0);
    // Type 1 and not 0, so that the return of the error type to 0 can be seen below.
    ASSERT_EQ(levee.setWaveHeightRowCount(3, 1), 0);
    ASSERT_EQ(levee.setWaveShapeRowCount(1), 0);
    levee.clear();
    EXPECT_EQ(levee.getTopOfLevee(), -901.0);
    EXPECT_EQ(levee.getGeotechRowCount(), 0);
    EXPECT_EQ(levee.getWaveHeightRowCount(), 0);
    EXPECT_EQ(levee.getWaveHeightErrorType(), 0);
    EXPECT_EQ(levee.getWaveShapeRowCount(), 0);
    EXPECT_EQ(levee.getStillwaterColumn(), nullptr);
    // The id goes as well, from the 1 given by named() to -1, so a cleared levee no longer points
    // to a stored record.
    EXPECT_EQ(levee.getId(), -1);
}

}  // namespace
