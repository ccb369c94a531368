// Keyword import of frequency functions, rating functions, levees and aggregated stage-damage
// functions, each with its header record, its labelled rows and its assignment.

#include "import_study_fixture.h"

#include "AggregateDamageFunction.h"
#include "FrequencyFunction.h"
#include "Levee.h"
#include "RatingCurve.h"

#include <gtest/gtest.h>

namespace {

using importtest::ImportStudy;
using importtest::line;

// Imports keyword text into a study and checks both what the log says and what the study then
// holds. A test builds its text from the header constants and record builders below, runs it
// through the fixture, and then reads the functions back through the assignment managers by plan,
// year, stream, reach and category. The tests that go through many refusals put them in tables,
// and most of these hand their cases to expectStoredOrRefused.
class FunctionImport : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps googletest from running the test body, so the tests use
    // study() without checking again that it opened.
    void SetUp() override { ASSERT_EQ(fixture.openResult(), 0); }
    Study& study() { return fixture.study(); }
    // Imports the text of one function: stored without a warning, or, when a warning is given,
    // refused with that warning and that failure in the log.
    void expectStoredOrRefused(const std::string& text, const std::string& warning, const std::string& failure)
    {
        // The text has to hold exactly one record, since the tallies below are compared with 1 and
        // 0. An ASSERT here returns from this helper alone, so the calling loop goes on with its
        // next case.
        const auto run = fixture.runImport(text);
        // The result is 0 for a refused record too: a refusal does not fail the run. What became
        // of the function is told by the stored and failed tallies and by the log.
        ASSERT_EQ(run.result, 0);
        // An empty warning chooses the stored branch, and the failure text is then not looked at,
        // so cases that expect storage pass both as empty strings.
        if (warning.empty()) {
            EXPECT_EQ(run.failed, 0) << run.log;
            EXPECT_EQ(run.stored, 1) << run.log;
            return;
        }
        // The two texts are looked for separately, which says nothing about their order in the
        // log. A caller that wants the order checked passes one text that spans both messages.
        EXPECT_TRUE(run.logHas(warning)) << run.log;
        EXPECT_TRUE(run.logHas(failure)) << run.log;
        EXPECT_EQ(run.failed, 1) << run.log;
        EXPECT_EQ(run.stored, 0) << run.log;
    }
    // Googletest makes a new FunctionImport for each test, so no test sees this member as another
    // left it. Within a test, the cases of a table are imported one after another into this same
    // study, mostly for the same key, which is why they carry different function names.
    ImportStudy fixture;
};

// Every second field is empty, and the record lines keep the same spacing, so that a value stands
// in the position of its keyword. A keyword added here needs its value, and the empty field after
// it, at the same place in each record line that follows this header.
const std::string kFrequencyKey = line({"Freq_Name", "", "Plan", "", "Year", "", "Stream", "", "Reach", "", "Yrs", "",
                                        "FFtype", "", "DataType", "", "UncertType", "", "ProbMatHi", "", "Desc", ""});
// The last five keywords before Desc describe one global error: the stage it applies at, a
// deviation, a log deviation, and a lower and an upper limit. A record can give its error here
// instead of in rows.
const std::string kRatingKey = line({"Rate_Name", "", "Plan", "", "Year", "", "Stream", "", "Reach", "", "ErrType", "",
                                     "stageBase", "", "baseSd", "", "baseSdl", "", "baseLo", "", "baseHi", "", "Desc",
                                     ""});
// The top of the levee is the first field after the reach. An assign-only record puts the word
// ASSIGN in that place.
const std::string kLeveeKey =
    line({"Levee_Name", "", "Plan", "", "Year", "", "Stream", "", "Reach", "", "ElTop", "", "Desc", ""});
// Category belongs to the key of a stage-damage function, so the first field after the key is
// Desc, and that is where an assign-only record of this kind has its ASSIGN.
const std::string kStageDamageKey =
    line({"SD_Name", "", "Plan", "", "Year", "", "Stream", "", "Reach", "", "Category", "", "Desc", ""});

// A rating function of Without 2010 R1 with the error type, three rows of discharges and stages
// and the further rows; with baseSd a global error at stage 92.
std::string ratingRecord(const std::string& name, const std::string& type, const std::string& baseSd,
                         const std::string& rows)
{
    return kRatingKey +
           line({name, "", "Without", "", "2010", "", "Main Creek", "", "R1", "", type, "", baseSd.empty() ? "" : "92",
                 "", baseSd, "", "", "", "", "", "", "", "", ""}) +
           line({"", "", "Q", "0", "100", "500"}) + line({"", "", "S", "90", "92", "95"}) + rows + "\r\n";
}

// A discharge-frequency function of Without 2010 R1 of the type and uncertainty type with its rows.
std::string frequencyRecord(const std::string& name, const std::string& type, const std::string& uncertainty,
                            const std::string& rows)
{
    return kFrequencyKey +
           line({name, "", "Without", "", "2010", "", "Main Creek", "", "R1", "", "50", "", type, "", "Q", "",
                 uncertainty, "", "", "", "", ""}) +
           rows + "\r\n";
}

// A levee of Without 2010 R1, top 106, with its rows.
std::string leveeRecord(const std::string& name, const std::string& rows)
{
    return kLeveeKey + line({name, "", "Without", "", "2010", "", "Main Creek", "", "R1", "", "106", "", "", ""}) +
           rows + "\r\n";
}

// A stage-damage function of Without 2010 R1, category Res, with total stages and damages of
// three rows and the further rows.
std::string stageDamageRecord(const std::string& name, const std::string& rows)
{
    return kStageDamageKey +
           line({name, "", "Without", "", "2010", "", "Main Creek", "", "R1", "", "Res", "", "", ""}) +
           line({"", "", "TStage", "90", "95", "100"}) + line({"", "", "T", "0", "100", "700"}) + rows + "\r\n";
}

// The text of one function and what its import tells.
struct RefusalCase {
    // Shown by SCOPED_TRACE when an expectation fails, so that the failing entry of the table can
    // be told from the others.
    const char* what;
    std::string text;
    std::string warning;  // none when the function is stored
    // The failure message and its reason as they stand in the log; left empty along with the
    // warning.
    std::string failure;
};

// Three stillwater stages with their wave heights and no uncertainty row. By themselves they are
// accepted, so a refusal in a case that adds an error row comes from that row.
const std::string kWaveRows = line({"", "", "WSE", "95", "100", "105"}) + line({"", "", "WHT", "1", "2", "3"});

// Two records in one text, on two reaches, show that the rows of one do not run into the next. The
// first has its curve from the LP3 statistics, the second from nine pairs of PROB and FLOW with
// deviations, followed by a transform of three rows.
TEST_F(FunctionImport, FrequencyFunctionsAnalyticalAndGraphicalWithTransform)
{
    const std::string text =
        kFrequencyKey +
        line({"F-LP3", "", "Without", "", "2010", "", "Main Creek", "", "R1", "", "50", "", "L", "", "Q", "", "-1", "",
              "", "", "Analytical curve", ""}) +
        line({"", "", "LP3", "3.5", "0.25", "-0.1"}) + "\r\n" + kFrequencyKey +
        line({"F-GR", "", "Without", "", "2010", "", "Main Creek", "", "R2", "", "40", "", "G", "", "Q", "", "1", "",
              "0.002", "", "Graphical curve", ""}) +
        line({"", "", "PROB", "0.99", "0.5", "0.2", "0.1", "0.04", "0.02", "0.01", "0.004", "0.002"}) +
        line({"", "", "FLOW", "100", "500", "800", "1000", "1300", "1500", "1800", "2100", "2500"}) +
        line({"", "", "UDFN", "10", "20", "30", "40", "50", "60", "70", "80", "90"}) +
        line({"", "", "Qin", "0", "1000", "3000"}) + line({"", "", "Qout", "0", "900", "2000"}) +
        line({"", "", "QN", "0", "50", "100"});
    // Everything below is read from the study and not from the import itself, so the test covers
    // storing as well as assigning.
    const auto run = fixture.runImport(text);
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.count(AsciiImport::kCountFrequencyFunctions), 2) << run.log;

    // The managers find a function by the names of its key. The last argument is the category,
    // which is empty for frequency functions, rating functions and levees and is "Res" for the
    // stage-damage functions.
    FreqFuncAssignManager& manager = *study().mp_theFreqFuncAssignedManager;
    FrequencyFunction analytical;
    ASSERT_EQ(manager.readAssignedByNames(analytical, "Without", "2010", "Main Creek", "R1", ""), 0) << run.log;
    EXPECT_EQ(analytical.getName(), "F-LP3");
    EXPECT_EQ(analytical.getFunctionType(), FrequencyFunction::kAnalytical);
    EXPECT_EQ(analytical.getDataType(), FrequencyFunction::kDischarge);
    // The LP3 row gives mean, standard deviation and skew in this order: 3.5, 0.25, -0.1. The mean
    // and the deviation are those of the logarithms, so they are expected back as written.
    EXPECT_DOUBLE_EQ(analytical.getLogMean(), 3.5);
    EXPECT_DOUBLE_EQ(analytical.getStdDev(), 0.25);
    EXPECT_DOUBLE_EQ(analytical.getSkew(), -0.1);
    // The record length comes from the Yrs field of the record line and not from a row.
    EXPECT_EQ(analytical.getEquivalentRecordLength(), 50);
    EXPECT_EQ(analytical.getDescription(), "Analytical curve");

    FrequencyFunction graphical;
    ASSERT_EQ(manager.readAssignedByNames(graphical, "Without", "2010", "Main Creek", "R2", ""), 0);
    EXPECT_EQ(graphical.getFunctionType(), FrequencyFunction::kGraphical);
    EXPECT_EQ(graphical.getDataType(), FrequencyFunction::kDischarge);
    // This has to be a fatal check, because row 8 is read next.
    ASSERT_EQ(graphical.getGraphRowCount(), 9);
    double p = 0, q = 0;
    // Rows count from 0 here, whereas the warnings of the import count ordinates from 1. Row 8 is
    // the ninth and last pair: probability 0.002 with flow 2500.
    ASSERT_EQ(graphical.getGraphRow(8, p, q), 0);
    EXPECT_DOUBLE_EQ(p, 0.002);
    EXPECT_DOUBLE_EQ(q, 2500.0);
    EXPECT_EQ(graphical.getGraphUncertaintyType(), 1);
    int rows = 0;
    const double *probabilities, *values, *normal, *logNormal, *highs, *lows;
    // One call hands back every column, whichever kind of error the function has. The pointer is
    // checked before it is used, so that a column that was not filled fails the test instead of
    // ending the program.
    graphical.getGraphColumns(rows, probabilities, values, normal, logNormal, highs, lows);
    ASSERT_NE(normal, nullptr);
    EXPECT_DOUBLE_EQ(normal[8], 90.0);
    EXPECT_DOUBLE_EQ(graphical.getProbMatchHigh(), 0.002);
    // The Qin, Qout and QN rows belong to the transform and are kept apart from the nine ordinates
    // of the graph.
    ASSERT_EQ(graphical.getTransformRowCount(), 3);
    // The error type of the transform follows from the QN row. The UncertType of the header is for
    // the graph: the refusal cases further down give it as -1 and still have their QN values
    // checked.
    EXPECT_EQ(graphical.getTransformErrorType(), 1);
    double in = 0, out = 0, sd = 0;
    // Row 2 is the third transform row: 3000 in, 2000 out, and the deviation 100 from QN.
    ASSERT_EQ(graphical.getTransformRowWithStdDev(2, in, out, sd), 0);
    EXPECT_DOUBLE_EQ(in, 3000.0);
    EXPECT_DOUBLE_EQ(out, 2000.0);
    EXPECT_DOUBLE_EQ(sd, 100.0);
    // The reach the study lacked was made on its stream.
    const int streamId = study().mp_streamList->findIdByName("Main Creek");
    // The search is limited to the one stream, so a reach R2 made on a different stream would not
    // satisfy it.
    EXPECT_GT(study().mp_damageReachList->findIdByNameInStream(streamId, "R2"), 0);
}

// The spelling of types and codes is part of what is tested: the error type is written out as
// "normal" and its row code is the lower-case "sn", and both are taken like N and SN.
TEST_F(FunctionImport, RatingFunctionsTakeTheirRowsAndErrorAndUniformReadsAsNone)
{
    const std::string text =
        kRatingKey + "\r\n\t\r\n" +  // blank lines before the header change nothing
        line({"RC1", "", "Without", "", "2010", "", "Main Creek", "", "R1", "", "normal", "", "", "", "", "", "", "",
              "", "", "", "", "Rating one", ""}) +
        line({"", "", "Q", "0", "100", "500", "1000"}) + line({"", "", "S", "90", "92", "95", "97"}) +
        line({"", "", "sn", "0.1", "0.2", "0.3", "0.4"}) + "\r\n" + kRatingKey +
        line({"RC2", "", "Without", "", "2010", "", "Main Creek", "", "R2", "", "U", "", "", "", "", "", "", "", "", "",
              "", "", "Rating two", ""}) +
        line({"", "", "Q", "0", "100"}) + line({"", "", "S", "80", "85"}) + line({"", "", "Q1", "7", "7"});
    const auto run = fixture.runImport(text);
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.count(AsciiImport::kCountRatingFunctions), 2) << run.log;
    RatingCurveAssignManager& manager = *study().mp_theRatingCurveAssignedManager;
    RatingCurve one;
    ASSERT_EQ(manager.readAssignedByNames(one, "Without", "2010", "Main Creek", "R1", ""), 0);
    // Type 1 is the normal error, the same number as for the transform of a frequency function.
    EXPECT_EQ(one.getErrorType(), 1);
    ASSERT_EQ(one.getRowCount(), 4);
    double stage = 0, flow = 0, sd = 0;
    // The stage comes out before the discharge, although the text gives the Q row before the S
    // row. Row 3 is the last of the four: stage 97, discharge 1000, deviation 0.4.
    ASSERT_EQ(one.getRowWithStdDev(3, stage, flow, sd), 0);
    EXPECT_DOUBLE_EQ(stage, 97.0);
    EXPECT_DOUBLE_EQ(flow, 1000.0);
    EXPECT_DOUBLE_EQ(sd, 0.4);
    EXPECT_EQ(one.getDescription(), "Rating one");
    RatingCurve two;
    ASSERT_EQ(manager.readAssignedByNames(two, "Without", "2010", "Main Creek", "R2", ""), 0);
    // A uniform error is stored as type 0, no error. The curve itself is kept, and the warning
    // checked below is what tells the user that the type was not taken over.
    EXPECT_EQ(two.getErrorType(), 0);
    EXPECT_EQ(two.getRowCount(), 2);  // "Q1" is no row code
    EXPECT_TRUE(run.logHas("Warning, line 10: the error type \"U\" of the rating curve \"RC2\" is uniform")) << run.log;
}

// Three records cover three outcomes: L1 with all its tables and triangular wave errors, L2 with
// an exterior stage row but neither a top nor interior stages, and L3 with normal wave errors.
TEST_F(FunctionImport, LeveeKeepsItsWaveHeightUncertainty)
{
    const std::string text =
        kLeveeKey + line({"L1", "", "Without", "", "2010", "", "Main Creek", "", "R1", "", "105.5", "", "Levee one"}) +
        line({"", "", "SE", "95", "100", "110"}) + line({"", "", "SI", "90", "92", "94"}) +
        line({"", "", "GSE", "100", "103", "105.5"}) + line({"", "", "GPF", "0", "0.3", "0.9"}) +
        line({"", "", "WSE", "100", "103", "105"}) + line({"", "", "WHT", "1", "2", "3"}) +
        line({"", "", "WHTTU", "0.5", "1", "1.5"}) + line({"", "", "WHTTL", "1.5", "3", "4.5"}) +
        line({"", "", "WSHZ", "0.2", "0.3"}) + line({"", "", "WSHK", "1.1", "1.2"}) +
        line({"", "", "WEHT", "0", "1"}) + line({"", "", "WESI", "90", "91"}) + "\r\n" + kLeveeKey +
        line({"L2", "", "Without", "", "2010", "", "Main Creek", "", "R2", "", "", "", "No top"}) +
        line({"", "", "SE", "95", "100"}) + "\r\n" + kLeveeKey +
        line({"L3", "", "Without", "", "2010", "", "Main Creek", "", "R3", "", "104", "", "Normal waves"}) +
        line({"", "", "SE", "95", "104"}) + line({"", "", "SI", "90", "92"}) + line({"", "", "WSE", "100", "103"}) +
        line({"", "", "WHT", "1", "2"}) + line({"", "", "WHTN", "0.1", "0.2"});
    // Different tables of a levee may have different lengths, so L1 uses three rows for its stage,
    // geotechnical and wave height tables and two for the others. A mix-up of a table of three
    // with one of two then shows in the row counts.
    const auto run = fixture.runImport(text);
    ASSERT_EQ(run.result, 0);
    // L1 and L3 are counted. L2 is passed over without being stored, which is why the count is 2
    // for three records.
    EXPECT_EQ(run.count(AsciiImport::kCountLevees), 2) << run.log;
    // L2 is not treated as a failed record: neither its name under "Levee Data" nor any failure is
    // in the log.
    EXPECT_FALSE(run.logHas("Levee Data L2")) << run.log;
    EXPECT_FALSE(run.logHas("Failure")) << run.log;
    LeveeAssignManager& manager = *study().mp_theLeveeAssignedManager;
    Levee levee;
    ASSERT_EQ(manager.readAssignedByNames(levee, "Without", "2010", "Main Creek", "R1", ""), 0);
    EXPECT_DOUBLE_EQ(levee.getTopOfLevee(), 105.5);
    EXPECT_EQ(levee.getInteriorExteriorRowCount(), 3);
    EXPECT_EQ(levee.getGeotechRowCount(), 3);
    EXPECT_EQ(levee.getWaveShapeRowCount(), 2);
    EXPECT_EQ(levee.getWaveInteriorExteriorRowCount(), 2);
    ASSERT_EQ(levee.getWaveHeightRowCount(), 3);
    // The WHTTU and WHTTL rows make the error triangular. The type is checked first because the
    // next call reads bounds, which belong to this type.
    ASSERT_EQ(levee.getWaveHeightErrorType(), Levee::kTriangular);
    double stillwater = 0, height = 0, low = 0, high = 0;
    // Row 1 is the second one: stillwater 103 and height 2. WHTTU holds the lower values and WHTTL
    // the upper ones, so the low bound is 1, from WHTTU, and the high bound 3, from WHTTL.
    // Exchanging the two codes in the reader would give 3 and 1 here.
    ASSERT_EQ(levee.getWaveHeightRowWithBounds(1, stillwater, height, low, high), 0);
    EXPECT_DOUBLE_EQ(stillwater, 103.0);
    EXPECT_DOUBLE_EQ(height, 2.0);
    EXPECT_DOUBLE_EQ(low, 1.0);
    EXPECT_DOUBLE_EQ(high, 3.0);
    Levee normal;
    ASSERT_EQ(manager.readAssignedByNames(normal, "Without", "2010", "Main Creek", "R3", ""), 0);
    // The WHTN row alone decides on the normal type; the header of a levee has no field for an
    // error type.
    ASSERT_EQ(normal.getWaveHeightErrorType(), Levee::kNormal);
    double sd = 0;
    ASSERT_EQ(normal.getWaveHeightRowWithStdDev(1, stillwater, height, sd), 0);
    EXPECT_DOUBLE_EQ(sd, 0.2);
    Levee none;
    // A result other than 0 means that nothing is assigned at R2, which confirms that L2 left no
    // assignment behind.
    EXPECT_NE(manager.readAssignedByNames(none, "Without", "2010", "Main Creek", "R2", ""), 0);
}

// The second record has ASSIGN after its category and no rows: it links the function SD1, stored
// by the first record, to reach R2. It depends on the order of the text, since SD1 has to be there
// when the second record is reached.
TEST_F(FunctionImport, StageDamageFunctionKeepsItsComponentTablesAndAssignOnlyRecordsAssign)
{
    const std::string text =
        kStageDamageKey + line({"SD1", "", "Without", "", "2010", "", "Main Creek", "", "R1", "", "Res", "", "Computed"}) +
        line({"", "", "SStage", "90", "95", "100"}) + line({"", "", "S", "0", "100", "500"}) +
        line({"", "", "SN", "0", "10", "50"}) + line({"", "", "TStage", "90", "95", "100"}) +
        line({"", "", "T", "0", "150", "700"}) + line({"", "", "TN", "0", "15", "70"}) + "\r\n" + kStageDamageKey +
        line({"SD1", "", "Without", "", "2010", "", "Main Creek", "", "R2", "", "Res", "", "ASSIGN"});
    const auto run = fixture.runImport(text);
    ASSERT_EQ(run.result, 0);
    // The assign-only record adds nothing to this count. One function is stored and two keys lead
    // to it.
    EXPECT_EQ(run.count(AsciiImport::kCountStageDamageFunctions), 1) << run.log;
    AggDamgFuncAssignManager& manager = *study().mp_theAggDamageAssignedManager;
    AggregateDamageFunction function;
    ASSERT_EQ(manager.readAssignedByNames(function, "Without", "2010", "Main Creek", "R1", "Res"), 0) << run.log;
    EXPECT_EQ(function.getDescription(), "Computed");
    // Table 4 holds the TStage, T and TN rows, which are the total. Table 0 holds the SStage, S
    // and SN rows of the structures, and table 1 stays empty because the text has no rows for it.
    ASSERT_EQ(function.getComponentTable(4)->getNumRows(), 3);
    double x = 0, y = 0, sd = 0;
    // Row 2 is the last total row: stage 100, damage 700, deviation 70. The structure rows have
    // 500 and 50 at the same stage, so a swap of the two tables would be noticed.
    ASSERT_EQ(function.getComponentTable(4)->getRowWithStdDev(2, x, y, sd), 0);
    EXPECT_DOUBLE_EQ(x, 100.0);
    EXPECT_DOUBLE_EQ(y, 700.0);
    EXPECT_DOUBLE_EQ(sd, 70.0);
    EXPECT_EQ(function.getComponentTable(0)->getNumRows(), 3);
    EXPECT_EQ(function.getComponentTable(1)->getNumRows(), 0);
    // The log uses the same "successfully stored" wording for an assignment, with the names of the
    // key that was assigned. Reach R2 in this text shows that it is the message of the second
    // record.
    EXPECT_TRUE(run.logHas("Stage-Damage Function SD1 was successfully stored.\n"
                           "Plan: Without   Year: 2010     Stream: Main Creek     Reach: R2     Category: Res\n"))
        << run.log;
    AggregateDamageFunction assigned;
    EXPECT_EQ(manager.readAssignedByNames(assigned, "Without", "2010", "Main Creek", "R2", "Res"), 0);
}

// A record of component rows without total rows is stored as it is read (a component row that
// leaves an ordinate without its damage is told, and refuses nothing); the check the
// expected-annual-damage computation runs refuses it, naming its plan, year, reach and category,
// since its total damage would be read as 0.
TEST_F(FunctionImport, StageDamageFunctionWithoutTotalRowsIsStoredAndItsCheckNamesIt)
{
    const std::string text =
        kStageDamageKey + line({"Parts", "", "Without", "", "2010", "", "Main Creek", "", "R1", "", "Res", "", ""}) +
        line({"", "", "SStage", "90", "95", "100"}) + line({"", "", "S", "0", "100"}) +
        line({"", "", "SN", "0", "10", "50"}) + "\r\n";
    const auto run = fixture.runImport(text);
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.count(AsciiImport::kCountStageDamageFunctions), 1) << run.log;
    EXPECT_EQ(run.failed, 0) << run.log;
    EXPECT_TRUE(run.logHas("Warning, line 4: the stage-damage function \"Parts\" gives no S value for ordinate 3; it "
                           "is stored, as the expected annual damage is computed from the total damage alone.\n"))
        << run.log;
    // The single warning is the one about the S row. The import does not warn of the missing
    // total; that is left to the check below.
    EXPECT_EQ(run.warnings, 1) << run.log;

    AggDamgFuncAssignManager& manager = *study().mp_theAggDamageAssignedManager;
    // Here 0 is the answer for a function that cannot be used, unlike the import and read calls,
    // where 0 is success. The check has to come first: describeFailedCheck takes no key and tells
    // what the last check found.
    EXPECT_EQ(manager.checkName("Without", "2010"), 0);
    EXPECT_EQ(manager.describeFailedCheck(),
              "The stage-damage function \"Parts\" of the plan Without, year 2010, reach R1, category Res cannot be "
              "used: it has no total damage rows, and the expected annual damage is computed from the total damage "
              "alone.");
    // Computing the stage-damage functions is no cure for a function that is there.
    EXPECT_FALSE(manager.failedCheckWantsComputation());
}

// A name is one stored function's alone: a function stored under the name of the function of
// another key is written over that function, which both keys then name; the key's own function
// keeps no count.
TEST_F(FunctionImport, StageDamageFunctionUnderANameAnotherKeyHoldsIsStoredOverThatFunctionForBothKeys)
{
    // The damage passed in goes to the second ordinate and is the one value that differs between
    // the records, so it shows which of them was written last.
    auto function = [](const std::string& name, const std::string& reach, const std::string& damage) {
        return kStageDamageKey + line({name, "", "Without", "", "2010", "", "Main Creek", "", reach, "", "Res", "", ""}) +
               line({"", "", "TStage", "90", "95", "100"}) + line({"", "", "T", "0", damage, "500"}) +
               line({"", "", "TN", "0", "10", "50"}) + "\r\n";
    };
    // The third names R2's function at R1.
    const auto run =
        fixture.runImport(function("SD1", "R1", "100") + function("SD2", "R2", "200") + function("SD2", "R1", "300"));
    ASSERT_EQ(run.result, 0);
    // A record that is written over an existing function still counts as stored, so three records
    // give 3 although two functions remain.
    EXPECT_EQ(run.count(AsciiImport::kCountStageDamageFunctions), 3) << run.log;
    EXPECT_EQ(run.failed, 0) << run.log;
    EXPECT_EQ(run.outcome, 0) << run.log;
    AggDamgFuncAssignManager& manager = *study().mp_theAggDamageAssignedManager;
    // After the third record both keys lead to SD2, which therefore has two references. The damage
    // at index 1 is 300 for R2 as well, where its own record had given 200.
    for (const char* reach : {"R1", "R2"}) {
        SCOPED_TRACE(reach);
        AggregateDamageFunction assigned;
        ASSERT_EQ(manager.readAssignedByNames(assigned, "Without", "2010", "Main Creek", reach, "Res"), 0);
        EXPECT_EQ(assigned.getName(), "SD2");
        EXPECT_EQ(assigned.getNumRefs(), 2);
        EXPECT_DOUBLE_EQ(assigned.getComponentTable(AggregateDamageFunction::kTotal)->getYValues()[1], 300.0);
    }
    // SD1 remains stored after R1 went over to SD2. Since no key leads to it any more, it is read
    // by its name from the function data, and its count of references has gone back to 0.
    AggregateDamageFunction released;
    ASSERT_EQ(manager.getFunctionData()->readAggDamageFunctionByName("SD1", released), 0);
    EXPECT_EQ(released.getNumRefs(), 0);
}

TEST_F(FunctionImport, AssignOnlyRecordOfAnUnknownFunctionIsToldWithItsLine)
{
    // The levee record asks for a function that is not in the study. A complete rating record
    // follows it, to show that a failed assignment does not stop the import.
    const std::string text =
        kLeveeKey +
        line({"Nowhere", "", "Without", "", "2010", "", "Main Creek", "", "R1", "", "ASSIGN", ""}) + "\r\n" +
        kRatingKey +
        line({"Rising", "", "Without", "", "2010", "", "Main Creek", "", "R2", "", "", "", "", "", "", "", "", "", "",
              "", "", "", "Stages rise", ""}) +
        line({"", "", "Q", "0", "100"}) + line({"", "", "S", "90", "95"});
    const auto run = fixture.runImport(text);
    ASSERT_EQ(run.result, 0);
    EXPECT_TRUE(run.logHas("Failure to assign the following Levee Data: \tNowhere\n")) << run.log;
    EXPECT_TRUE(run.logHas("Search failed.  An object which is being searched for does not exist.\n"
                           "    Input line 2.\nPlan: Without   Year: 2010     Stream: Main Creek     Reach: R1\n"))
        << run.log;
    // The rest of the file is imported.
    EXPECT_EQ(run.count(AsciiImport::kCountRatingFunctions), 1);
    // Reading the curve back at R2 shows that the record after the failure was assigned as well as
    // counted.
    RatingCurve rising;
    EXPECT_EQ(study().mp_theRatingCurveAssignedManager->readAssignedByNames(rising, "Without", "2010", "Main Creek",
                                                                           "R2", ""),
              0);
}

// A standard deviation is a spread and never below 0; -901 (a field left empty) is one not
// given. Triangular bounds are stages, which may be negative. The warning names the line of the
// row that gives the deviation (of the header for a global error).
TEST_F(FunctionImport, NegativeStandardDeviationsRefuseTheirFunction)
{
    // Short names for the builders keep the table readable. The lambdas after them place the error
    // row behind rows that are valid, so the deviation is the one fault in a record.
    const auto& rating = ratingRecord;
    const auto& frequency = frequencyRecord;
    auto levee = [](const std::string& name, const std::string& errors) { return leveeRecord(name, kWaveRows + errors); };
    auto stageDamage = [](const std::string& name, const std::string& deviation) {
        return stageDamageRecord(name, line({"", "", "TN", "0", deviation, "10"}));
    };
    const std::string graph = line({"", "", "PROB", "0.5", "0.1", "0.01"}) + line({"", "", "FLOW", "100", "500", "900"});
    // Bounds below 0 about stages near 0, which lie within them.
    std::string belowZero =
        rating("Bounds", "T", "", line({"", "", "STL", "-1", "-2", "-3"}) + line({"", "", "STU", "1", "2", "3"}));
    // The text of the fixed S row has to match ratingRecord exactly. If that row is changed there,
    // find returns npos and replace throws std::out_of_range. After the exchange the stages are
    // -0.5, 0.5 and 1.5 with bounds of -1 to 1, -2 to 2 and -3 to 3.
    const std::string stages = line({"", "", "S", "90", "92", "95"});
    belowZero.replace(belowZero.find(stages), stages.size(), line({"", "", "S", "-0.5", "0.5", "1.5"}));
    const std::string transform = line({"", "", "LP3", "3.5", "0.25", "0"}) + line({"", "", "Qin", "0", "1000", "3000"}) +
                                  line({"", "", "Qout", "0", "900", "2000"});
    const struct {
        const char* what;
        std::string text;
        const char* kind;        // the function's kind in the warning; none when it is stored
        const char* failure;
        int line;                // of the row (or the header) that gives the deviation
    } cases[] = {
        {"a rating row", rating("RowSd", "N", "", line({"", "", "SN", "0", "-150", "0.3"})), "rating curve",
         "Failure to store the following Rating Curve: \tRowSd\n", 5},
        {"a log-normal rating row", rating("RowSdl", "L", "", line({"", "", "SL", "0", "0.01", "-0.02"})),
         "rating curve", "Failure to store the following Rating Curve: \tRowSdl\n", 5},
        {"a rating's global error", rating("GlobalSd", "N", "-0.5", ""), "rating curve",
         "Failure to store the following Rating Curve: \tGlobalSd\n", 2},
        {"a stage-damage row", stageDamage("DamageSd", "-5"), "stage-damage function",
         "Failure to store the following Stage-Aggregated Damage Function. \tDamageSd\n", 5},
        {"a structure damage row", stageDamageRecord("StructureSd", line({"", "", "TN", "0", "5", "10"}) +
                                                                        line({"", "", "SStage", "90", "95"}) +
                                                                        line({"", "", "S", "0", "50"}) +
                                                                        line({"", "", "SN", "0", "-5"})),
         "stage-damage function", "Failure to store the following Stage-Aggregated Damage Function. \tStructureSd\n",
         8},
        {"a log-Pearson deviation", frequency("Lp3Sd", "L", "-1", line({"", "", "LP3", "3.5", "-0.25", "0"})),
         "frequency function", "Failure to store the following Frequency Curve: \tLp3Sd\n", 3},
        {"a graph row", frequency("GraphSd", "G", "1", graph + line({"", "", "UDFN", "10", "-20", "30"})),
         "frequency function", "Failure to store the following Frequency Curve: \tGraphSd\n", 5},
        {"a log-normal graph row", frequency("GraphSdl", "G", "2", graph + line({"", "", "UDFL", "0.1", "0.1", "-0.1"})),
         "frequency function", "Failure to store the following Frequency Curve: \tGraphSdl\n", 5},
        {"a transform row", frequency("TransformSd", "L", "-1", transform + line({"", "", "QN", "0", "-50", "100"})),
         "frequency function", "Failure to store the following Frequency Curve: \tTransformSd\n", 6},
        {"a levee's normal wave height", levee("WaveSd", line({"", "", "WHTN", "0.2", "-0.5", "0.2"})), "levee",
         "Failure to store the following Levee Data: \tWaveSd\n", 5},
        {"a levee's log-normal wave height", levee("WaveSdl", line({"", "", "WHTL", "-0.001", "0.1", "0.1"})),
         "levee", "Failure to store the following Levee Data: \tWaveSdl\n", 5},
        {"a log-Pearson deviation of zero", frequency("Lp3Zero", "L", "-1", line({"", "", "LP3", "3.5", "0", "0"})),
         nullptr, nullptr, 0},
        {"a stage-damage row of zero", stageDamage("Zero", "0"), nullptr, nullptr, 0},
        {"triangular bounds below 0", belowZero, nullptr, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The pointers of a stored case are null, so it has to leave the loop here: making a
        // std::string from a null pointer, as is done below, is undefined.
        if (!c.kind) {
            expectStoredOrRefused(c.text, "", "");
            continue;
        }
        // The second text starts with the end of the warning and runs on through the failure line,
        // so it also proves that the two follow each other directly. The two line numbers differ
        // on purpose: the warning names the row of the deviation, the failure the record line, 2.
        expectStoredOrRefused(c.text, "Warning, line " + std::to_string(c.line) + ": the " + c.kind,
                              std::string("holds a standard deviation below 0, which no spread can be; it is "
                                          "refused.\n") +
                                  c.failure + "Invalid probability distribution or distribution type\n    Input line 2.\n");
    }
}

// A table whose error type needs a deviation (or triangular limits) in every row refuses its
// function when a row gives none (a field left empty, or no such row), as a stage-damage
// function's total does for a row without its damage, and a levee's failure probabilities lie
// from 0 to 1: the warning names the line and keyword at fault, the function is
// not stored, and the run counts it as refused. Without uncertainty, or with the rows' errors
// taken from a global error, a field left empty is a value not given; of a stage-damage function
// the total's deviations count, which the computation takes.
TEST_F(FunctionImport, RowsWithoutTheirErrorAndProbabilitiesOutsideZeroToOneRefuseTheirFunction)
{
    // The builders fix the line numbers used in the table. A value missing from a row is told at
    // the line of that row; where the whole row is missing there is no such line, so the warning
    // names the record line, 2, and ordinate 1.
    const auto& rating = ratingRecord;
    const auto& frequency = frequencyRecord;
    const auto& levee = leveeRecord;
    const std::string& waves = kWaveRows;
    const auto& stageDamage = stageDamageRecord;
    const std::string geotech = line({"", "", "GSE", "100", "101", "102", "103", "104"});
    const std::string transform = line({"", "", "LP3", "3.5", "0.25", "0"}) + line({"", "", "Qin", "0", "1000", "3000"}) +
                                  line({"", "", "Qout", "0", "900", "2000"});
    // The reason in the log depends on the fault. A missing deviation, limit or damage makes the
    // record incomplete, while the probability cases, including the one with no value given,
    // report an invalid distribution.
    const std::string refused = "A data record is not complete.\n    Input line 2.\n";
    const std::string outOfRange = "Invalid probability distribution or distribution type\n    Input line 2.\n";
    const RefusalCase cases[] = {
        {"an empty SN field", rating("Sn", "N", "", line({"", "", "SN", "0", "", "0.3"})),
         "Warning, line 5: the rating curve \"Sn\" gives no SN value for ordinate 2 (its error type needs one in "
         "every row); it is refused.\n",
         "Failure to store the following Rating Curve: \tSn\n" + refused},
        {"no SN row", rating("NoSn", "N", "", ""),
         "Warning, line 2: the rating curve \"NoSn\" gives no SN value for ordinate 1",
         "Failure to store the following Rating Curve: \tNoSn\n" + refused},
        {"an SL row too short", rating("Sl", "L", "", line({"", "", "SL", "0.01", "0.01"})),
         "Warning, line 5: the rating curve \"Sl\" gives no SL value for ordinate 3",
         "Failure to store the following Rating Curve: \tSl\n" + refused},
        {"an empty STU field", rating("Stu", "T", "", line({"", "", "STL", "89", "91", "94"}) +
                                                       line({"", "", "STU", "91", "", "96"})),
         "Warning, line 6: the rating curve \"Stu\" gives no STU value for ordinate 2",
         "Failure to store the following Rating Curve: \tStu\n" + refused},
        {"an empty QN field", frequency("Qn", "L", "-1", transform + line({"", "", "QN", "0", "", "100"})),
         "Warning, line 6: the frequency function \"Qn\" gives no QN value for ordinate 2",
         "Failure to store the following Frequency Curve: \tQn\n" + refused},
        {"a UDFN row too short", frequency("Udfn", "G", "1", line({"", "", "PROB", "0.5", "0.1", "0.01"}) +
                                                               line({"", "", "FLOW", "100", "500", "900"}) +
                                                               line({"", "", "UDFN", "10", "20"})),
         "Warning, line 5: the frequency function \"Udfn\" gives no UDFN value for ordinate 3",
         "Failure to store the following Frequency Curve: \tUdfn\n" + refused},
        {"an empty WHTN field", levee("Whtn", waves + line({"", "", "WHTN", "0.2", "", "0.2"})),
         "Warning, line 5: the levee \"Whtn\" gives no WHTN value for ordinate 2",
         "Failure to store the following Levee Data: \tWhtn\n" + refused},
        {"a failure probability above 1", levee("Geo", geotech + line({"", "", "GPF", "0", "0.3", "0.6", "1.0", "1.5"})),
         "Warning, line 4: the levee \"Geo\" gives the failure probability 1.5 for ordinate 5 of GPF, which holds "
         "probabilities from 0 to 1; it is refused.\n",
         "Failure to store the following Levee Data: \tGeo\n" + outOfRange},
        {"a failure probability below 0", levee("GeoLow", geotech + line({"", "", "GPF", "-0.2", "0", "0.5", "0.8", "1"})),
         "Warning, line 4: the levee \"GeoLow\" gives the failure probability -0.2 for ordinate 1 of GPF",
         "Failure to store the following Levee Data: \tGeoLow\n" + outOfRange},
        {"a failure probability not given", levee("GeoShort", geotech + line({"", "", "GPF", "0", "0.5", "1"})),
         "Warning, line 4: the levee \"GeoShort\" gives no failure probability for ordinate 4 of GPF",
         "Failure to store the following Levee Data: \tGeoShort\n" + outOfRange},
        {"an empty TN field", stageDamage("Tn", line({"", "", "TN", "0", "", "10"})),
         "Warning, line 5: the stage-damage function \"Tn\" gives no TN value for ordinate 2 (its error type needs "
         "one in every row); it is refused.\n",
         "Failure to store the following Stage-Aggregated Damage Function. \tTn\n" + refused},
        {"no TN row", stageDamage("NoTn", ""),
         "Warning, line 2: the stage-damage function \"NoTn\" gives no TN value for ordinate 1",
         "Failure to store the following Stage-Aggregated Damage Function. \tNoTn\n" + refused},
        {"a TN row too short", stageDamage("ShortTn", line({"", "", "TN", "0", "5"})),
         "Warning, line 5: the stage-damage function \"ShortTn\" gives no TN value for ordinate 3",
         "Failure to store the following Stage-Aggregated Damage Function. \tShortTn\n" + refused},
        // A damage left out would be taken as -901, below every other damage.
        {"a T row shorter than TStage", stageDamage("ShortT", line({"", "", "TStage", "90", "95", "100", "105"}) +
                                                                line({"", "", "TN", "0", "5", "10", "20"})),
         "Warning, line 4: the stage-damage function \"ShortT\" gives no T value for ordinate 4 (every row needs "
         "a stage and a damage); it is refused.\n",
         "Failure to store the following Stage-Aggregated Damage Function. \tShortT\n" + refused},
        {"a T value that does not read", stageDamage("UnreadT", line({"", "", "T", "ten", "100", "700"}) +
                                                                 line({"", "", "TN", "0", "5", "10"})),
         "Warning, line 5: the field \"ten\" of T holds no number; the record is refused.\n",
         "The Stage-Aggregated Damage Function UnreadT is refused: a number of it cannot be stored"},
        {"no uncertainty", rating("None", "", "", ""), "", ""},
        // The computation takes the total alone: a component without deviations is kept as given.
        {"a structure damage without SN", stageDamage("Components", line({"", "", "TN", "0", "5", "10"}) +
                                                                    line({"", "", "SStage", "90", "95", "100"}) +
                                                                    line({"", "", "S", "0", "50", "350"})),
         "", ""},
        {"rows from a global error", rating("Global", "N", "0.3", ""), "", ""},
        {"failure probabilities from 0 to 1", levee("GeoOk", geotech + line({"", "", "GPF", "0", "0.3", "0.6", "1", "1"})),
         "", ""},
        {"wave heights without uncertainty", levee("Plain", waves), "", ""},
    };
    // Cases with an empty warning are the counterparts of the refusals: they have similar gaps, or
    // values at the limits 0 and 1, and have to be stored without any failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectStoredOrRefused(c.text, c.warning, c.failure);
    }
}

// Triangular limits are stages or values, lower and upper: a lower value above its upper value
// refuses its function, whatever the pair (the levee's lower values stand under WHTTU), with a
// warning at the line of the lower values that names both codes; a lower value equal to its upper
// value is a limit without spread and is taken.
TEST_F(FunctionImport, TriangularLimitsTheWrongWayRoundRefuseTheirFunction)
{
    // The lower values are on the first row of a pair in some cases and on the second in others,
    // so that the line named in the warning is shown to follow the code and not the order of the
    // rows.
    const auto& rating = ratingRecord;
    const auto& frequency = frequencyRecord;
    const std::string graph = line({"", "", "PROB", "0.5", "0.1", "0.01"}) + line({"", "", "FLOW", "100", "500", "900"});
    const std::string transform = line({"", "", "LP3", "3.5", "0.25", "0"}) + line({"", "", "Qin", "0", "1000", "3000"}) +
                                  line({"", "", "Qout", "0", "900", "2000"});
    auto globalRating = [](const std::string& name, const std::string& low, const std::string& high) {
        return kRatingKey +
               line({name, "", "Without", "", "2010", "", "Main Creek", "", "R1", "", "T", "", "92", "", "", "", "", "",
                     low, "", high, "", "", ""}) +
               line({"", "", "Q", "0", "100", "500"}) + line({"", "", "S", "90", "92", "95"}) + "\r\n";
    };
    // The reason names the record line, as for the other refusals, and has its own text for limits
    // in the wrong order.
    const std::string maxBelowMin = "Error, triangular distribution, maximum is less than minimum\n    Input line 2.\n";
    const RefusalCase cases[] = {
        // Each stage of 90, 92, 95 with STL one foot above and STU one foot below it.
        {"STL above STU", rating("Rating", "T", "", line({"", "", "STL", "91", "93", "96"}) +
                                                        line({"", "", "STU", "89", "91", "94"})),
         "Warning, line 5: the rating curve \"Rating\" gives the lower value 91 above the upper value 89 for "
         "ordinate 1 (STL, and STU on line 6); it is refused.\n",
         "Failure to store the following Rating Curve: \tRating\n" + maxBelowMin},
        {"baseLo above baseHi", globalRating("Global", "93", "91"),
         "Warning, line 2: the rating curve \"Global\" gives the lower value 93 above the upper value 91 for its "
         "global error (baseLo and baseHi); it is refused.\n",
         "Failure to store the following Rating Curve: \tGlobal\n" + maxBelowMin},
        {"UDFTL above UDFTU", frequency("Graph", "G", "3", graph + line({"", "", "UDFTL", "1.9", "2.8", "2.9"}) +
                                                               line({"", "", "UDFTU", "2.1", "2.6", "3.1"})),
         "Warning, line 5: the frequency function \"Graph\" gives the lower value 2.8 above the upper value 2.6 for "
         "ordinate 2 (UDFTL, and UDFTU on line 6); it is refused.\n",
         "Failure to store the following Frequency Curve: \tGraph\n" + maxBelowMin},
        {"QTL above QTU", frequency("Transform", "L", "-1", transform + line({"", "", "QTU", "0", "950", "2100"}) +
                                                                 line({"", "", "QTL", "0", "1000", "1900"})),
         "Warning, line 7: the frequency function \"Transform\" gives the lower value 1000 above the upper value 950 "
         "for ordinate 2 (QTL, and QTU on line 6); it is refused.\n",
         "Failure to store the following Frequency Curve: \tTransform\n" + maxBelowMin},
        {"WHTTU above WHTTL", leveeRecord("Waves", kWaveRows + line({"", "", "WHTTL", "1.5", "2.5", "3.5"}) +
                                                       line({"", "", "WHTTU", "0.5", "3", "2.5"})),
         "Warning, line 6: the levee \"Waves\" gives the lower value 3 above the upper value 2.5 for ordinate 2 "
         "(WHTTU, and WHTTL on line 5); it is refused.\n",
         "Failure to store the following Levee Data: \tWaves\n" + maxBelowMin},
        {"STL below STU", rating("Ordered", "T", "", line({"", "", "STL", "89", "91", "94"}) +
                                                         line({"", "", "STU", "91", "93", "96"})),
         "", ""},
        {"STL equal to STU", rating("Equal", "T", "", line({"", "", "STL", "90", "92", "95"}) +
                                                         line({"", "", "STU", "90", "92", "95"})),
         "", ""},
        {"baseLo below baseHi", globalRating("GlobalOrdered", "91", "93"), "", ""},
        {"WHTTU below WHTTL", leveeRecord("WavesOrdered", kWaveRows + line({"", "", "WHTTU", "0.5", "1.5", "2.5"}) +
                                                              line({"", "", "WHTTL", "1.5", "2.5", "3.5"})),
         "", ""},
    };
    // For a refusal the failure argument is the warning joined to the failure, and it is found
    // only if nothing was logged between them. In the stored cases both are empty, and the helper
    // does not look at the joined text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The failure line follows the warning.
        expectStoredOrRefused(c.text, c.warning, c.warning + c.failure);
    }
}

// A function whose rows give no curve is not stored, and says so: a stage-discharge function
// needs a stage and a discharge in every row, a frequency function its statistics, synthetic flows
// or ordinates, whatever its header's type says. A header that assigns a stored function gives
// no rows of its own.
TEST_F(FunctionImport, FunctionsWhoseRowsGiveNoCurveAreRefused)
{
    auto rating = [](const std::string& name, const std::string& rows) {
        return kRatingKey +
               line({name, "", "Without", "", "2010", "", "Main Creek", "", "R1", "", "", "", "", "", "", "", "", "",
                     "", "", "", "", "", ""}) +
               rows + "\r\n";
    };
    const auto& frequency = frequencyRecord;
    // A missing curve is reported with the same reason as a missing deviation.
    const std::string incomplete = "A data record is not complete.\n    Input line 2.\n";
    auto nothingGiven = [&](const std::string& name) {
        return "Warning, line 2: the frequency function \"" + name +
               "\" gives neither statistics (LP3), synthetic flows (SYN) nor ordinates (PROB); nothing is stored.\n"
               "Failure to store the following Frequency Curve: \t" + name + "\n" + incomplete;
    };
    // The first record stores the function at R1. The second has ASSIGN in the place of Yrs and no
    // rows, and it must not be told that it gives neither statistics, flows nor ordinates.
    const std::string assigned =
        frequency("Stored", "L", "-1", line({"", "", "LP3", "3.5", "0.25", "0"})) + kFrequencyKey +
        line({"Stored", "", "Without", "", "2010", "", "Main Creek", "", "R2", "", "ASSIGN", "", "", "", "", "", "",
              "", "", "", "", ""});
    // The expected number of stored records is part of a case here, because the assignment text
    // has two records and expectStoredOrRefused allows for one.
    const struct {
        const char* what;
        std::string text;
        std::string told;  // none when every record is stored
        int stored;
    } cases[] = {
        {"no S row", rating("NoS", line({"", "", "Q", "0", "100", "500"})),
         "Warning, line 2: the rating curve \"NoS\" gives no S value for ordinate 1 (every row needs a stage and a "
         "discharge); it is refused.\nFailure to store the following Rating Curve: \tNoS\n" + incomplete,
         0},
        {"an S row too short", rating("ShortS", line({"", "", "Q", "0", "100", "500"}) + line({"", "", "S", "90", "92"})),
         "Warning, line 4: the rating curve \"ShortS\" gives no S value for ordinate 3", 0},
        {"no Q row", rating("NoQ", line({"", "", "S", "90", "92", "95"})),
         "Warning, line 2: the rating curve \"NoQ\" gives no Q value for ordinate 1", 0},
        {"an analytical header without its LP3 row", frequency("NoLp3", "L", "-1", ""), nothingGiven("NoLp3"), 0},
        {"a synthetic header without its SYN row", frequency("NoSyn", "S", "-1", ""), nothingGiven("NoSyn"), 0},
        {"a graphical header without rows", frequency("NoRows", "G", "", ""), nothingGiven("NoRows"), 0},
        {"an assignment", assigned, "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = fixture.runImport(c.text);
        ASSERT_EQ(run.result, 0);
        // The assignment case expects 2: this tally takes in the assign-only record along with the
        // function it refers to.
        EXPECT_EQ(run.stored, c.stored) << run.log;
        EXPECT_EQ(run.failed, c.told.empty() ? 0 : 1) << run.log;
        if (!c.told.empty()) {
            EXPECT_TRUE(run.logHas(c.told)) << run.log;
        }
    }
}

// A study holds two analysis years and a record's year that is not one of them is not added: the
// function is not stored or assigned, and the log says that the study has no such year and names
// the years it has.
TEST_F(FunctionImport, AYearTheStudyLacksIsNamedWithTheStudysYears)
{
    const std::string years = line({"Year_Name"}) + line({"2010"}) + line({"2035"});
    // The fields from plan to reach written out as raw text, with two tabs where the other records
    // have an empty field between values. It goes straight after the name of the function and ends
    // where the next value begins.
    const std::string where = "Without\t\t2052\t\tMain Creek\t\tR1\t\t";
    // The reason quotes the year that was asked for and lists the years of the study, so the user
    // can see which ones the record could use.
    const std::string noYear = "The study has no analysis year \"2052\" (its years: 2010, 2035).\n    Input line 5.\n";
    const struct {
        const char* what;
        std::string text;
        std::string failure;
    } cases[] = {
        {"a rating curve", kRatingKey + "Rating\t\t" + where + "N\r\n" + line({"", "", "Q", "0", "100"}) +
                               line({"", "", "S", "90", "92"}) + line({"", "", "SN", "0", "0.3"}),
         "Failure to store the following Rating Curve: \tRating\n"},
        {"a frequency function", kFrequencyKey + "Flow\t\t" + where + "50\t\tL\r\n" +
                                     line({"", "", "LP3", "3.5", "0.25", "0"}),
         "Failure to store the following Frequency Curve: \tFlow\n"},
        {"a levee", kLeveeKey + "Levee\t\t" + where + "106\r\n" + line({"", "", "SE", "100", "106"}) +
                        line({"", "", "SI", "90", "106"}),
         "Failure to store the following Levee Data: \tLevee\n"},
        {"a stage-damage function", kStageDamageKey + "Damage\t\t" + where + "Res\r\n" +
                                        line({"", "", "TStage", "90", "95"}) + line({"", "", "T", "0", "100"}) +
                                        line({"", "", "TN", "0", "10"}),
         "Failure to store the following Stage-Aggregated Damage Function. \tDamage\n"},
    };
    // The records are otherwise complete, with their deviations where the type needs them, so the
    // year is what they are refused for.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The added line end puts the blank line after the record that the builders write
        // themselves.
        const auto run = fixture.runImport(years + c.text + "\r\n");
        ASSERT_EQ(run.result, 0);
        // The failure line and the reason are looked for as one text, so the reason has to follow
        // directly and belong to this function.
        EXPECT_TRUE(run.logHas(c.failure + noYear)) << run.log;
        EXPECT_EQ(run.failed, 1) << run.log;
        // Two years show that 2052 was not added. As the list of years is imported again with each
        // case, the count also shows that a year already in the study is not entered twice.
        EXPECT_EQ(study().mp_yearList->getRecordCount(), 2);
    }
}

// A graphical function whose probabilities rise (non-exceedance) is stored as it is given; the
// warning names it and the line of its probabilities, and the computation's check names its plan,
// year and reach.
TEST_F(FunctionImport, GraphicalFunctionThatCannotBeComputedIsToldAtItsProbabilities)
{
    const std::string text =
        kFrequencyKey +
        line({"Rising", "", "Without", "", "2010", "", "Main Creek", "", "R1", "", "40", "", "G", "", "Q", "", "", "",
              "", "", "", ""}) +
        line({"", "", "FLOW", "100", "500", "800", "1000"}) + line({"", "", "PROB", "0.5", "0.9", "0.99", "0.999"}) +
        "\r\n" +
        line({"Plan_Name"}) + line({"Later"});
    const auto run = fixture.runImport(text);
    ASSERT_EQ(run.result, 0);
    // The function counts as stored despite the warning: the import reports that it cannot be
    // computed but keeps the ordinates.
    EXPECT_EQ(run.count(AsciiImport::kCountFrequencyFunctions), 1) << run.log;
    // The first pair, 0.5 with 100, has nothing to be compared with. At the second, 0.9 with 500,
    // the probability rises along with the flow, where flows should grow as probabilities fall, so
    // ordinate 2 is the first one not taken.
    EXPECT_TRUE(run.logHas("Warning, line 4: the frequency function \"Rising\" cannot be computed: its ordinate 2 "
                           "(probability 0.9, value 500) was not taken (Invalid function.  Values not monotonically "
                           "increasing or decreasing.); it is stored as it stands.\n"))
        << run.log;
    // The probabilities go on rising at ordinates 3 and 4, yet one warning is expected for the
    // function and not one for each ordinate.
    EXPECT_EQ(run.warnings, 1) << run.log;

    FreqFuncAssignManager& manager = *study().mp_theFreqFuncAssignedManager;
    // As with the stage-damage check, 0 says that a function of this plan and year cannot be used,
    // and the call has to come before the description is asked for.
    EXPECT_EQ(manager.checkName("Without", "2010"), 0);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the description begins with this text. The reason after the colon is left open and is
    // printed if the comparison fails.
    EXPECT_EQ(manager.describeFailedCheck().rfind("The frequency function \"Rising\" of the plan Without, year 2010, "
                                                  "reach R1 cannot be computed: ",
                                                  0),
              0u)
        << manager.describeFailedCheck();
}

}  // namespace
