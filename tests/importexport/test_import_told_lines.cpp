// Lines of a keyword file the import cannot take as they stand are each told with their line: a
// stage-discharge function whose stages or flows do not rise and a levee whose geotechnical table
// the expected-annual-damage computation refuses are refused, the function stored at their key
// before staying whole; a function line without a row code (a mistyped key record among them), a
// key-record heading no keyword of its kind, and a NUL in a row code or a keyword are warned of;
// probabilities of 1 or more are noted, for they are read as events per year, and so is a levee
// whose top lies below the stage from which its geotechnical table makes failure certain; an
// inventory reach the study lacks or one of another stream, a structure number with a decimal comma,
// a structure stage or elevation whose comma before three digits may be one,
// a structure module a structure line adds that stays assigned nowhere, an LP3 statistic left empty
// and an analytical function without the record length its curve needs are warned of, the record
// stored as it stands.

#include "import_study_fixture.h"

#include "FrequencyFunction.h"
#include "Levee.h"
#include "RatingCurve.h"
#include "Structure.h"
#include "StructureModule.h"
#include "function_tables.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using importtest::ImportStudy;
using importtest::line;
using testsupport::KindRecords;
using testsupport::readKindRecords;

const std::string kRatingKey = line({"Rate_Name", "Plan", "Year", "Stream", "Reach", "ErrType"});
const std::string kLeveeKey = line({"Levee_Name", "Plan", "Year", "Stream", "Reach", "ElTop"});
const std::string kFrequencyKey = line({"Freq_Name", "Plan", "Year", "Stream", "Reach", "Yrs", "FFtype", "DataType"});

// A rating of Without 2010, Main Creek, R1 of the error type with its rows.
std::string rating(const std::string& name, const std::string& rows, const std::string& type = "")
{
    return kRatingKey + line({name, "Without", "2010", "Main Creek", "R1", type}) + rows;
}

// A levee of Without 2010, Main Creek, R1 with its rows (its key record as given).
std::string levee(const std::string& name, const std::string& rows, const std::string& key = kLeveeKey)
{
    return key + line({name, "Without", "2010", "Main Creek", "R1", "107"}) + rows;
}

// The study every case imports into: a rating and a levee at Without 2010, Main Creek, R1, a
// frequency function of annual probabilities, and a structure of its occupancy type.
const std::string kStudyText =
    rating("Old rating", line({"", "Q", "0", "100", "500"}) + line({"", "S", "90", "92", "95"})) +
    levee("Old levee", line({"", "GSE", "100", "103", "105.5"}) + line({"", "GPF", "0", "0.3", "0.9"})) +
    kFrequencyKey + line({"Annual", "Without", "2010", "Main Creek", "R1", "40", "G", "Q"}) +
    line({"", "PROB", "0.5", "0.1", "0.01"}) + line({"", "FLOW", "100", "500", "900"}) +
    line({"Occ_Name", "Cat_Name", "Parameter", "Start_Data"}) + line({"RES", "Res", "Stage", "0", "1", "2"}) +
    line({"RES", "", "S", "0", "10", "20"}) +
    line({"Struc_Name", "Cat_Name", "Stream_Name", "Occ_Name", "Station", "Struc_Val", "1F_Stage"}) +
    line({"House", "Res", "Main Creek", "RES", "100", "150000", "101"});

// The rating and levee tables whole, as the study held them before a case's import.
struct Held {
    KindRecords ratings;
    KindRecords levees;
};

Held held(Study& study)
{
    return {readKindRecords(*study.mp_theRatingCurveAssignedManager),
            readKindRecords(*study.mp_theLeveeAssignedManager)};
}

void ratingsKept(Study& study, const Held& before)
{
    EXPECT_TRUE(readKindRecords(*study.mp_theRatingCurveAssignedManager) == before.ratings)
        << "after:\n" << testsupport::describe(readKindRecords(*study.mp_theRatingCurveAssignedManager).functions)
        << "before:\n" << testsupport::describe(before.ratings.functions);
}

void leveesKept(Study& study, const Held& before)
{
    EXPECT_TRUE(readKindRecords(*study.mp_theLeveeAssignedManager) == before.levees)
        << "after:\n" << testsupport::describe(readKindRecords(*study.mp_theLeveeAssignedManager).functions)
        << "before:\n" << testsupport::describe(before.levees.functions);
}

template <class Function, class Manager>
Function assigned(Manager& manager)
{
    Function function;
    EXPECT_EQ(manager.readAssignedByNames(function, "Without", "2010", "Main Creek", "R1", ""), 0);
    return function;
}

// The stored structure of the name.
Structure storedStructure(Study& study, const std::string& name)
{
    Structure structure;
    StructureList& list = *study.mp_structureList;
    EXPECT_EQ(list.selectSortOrder(1), 0);
    EXPECT_EQ(list.seekName(name), 0) << name;
    EXPECT_EQ(list.readCurrentStructure(structure), 0) << name;
    return structure;
}

// The rating of the key: its name, rows and last stage.
void ratingIs(Study& study, const std::string& name, int rows, double lastStage)
{
    const RatingCurve curve = assigned<RatingCurve>(*study.mp_theRatingCurveAssignedManager);
    EXPECT_EQ(trimmedTrailingBlanks(curve.getName()), name);
    ASSERT_EQ(curve.getRowCount(), rows);
    EXPECT_DOUBLE_EQ(curve.getStageColumn()[rows - 1], lastStage);
}

TEST(ImportToldLines, EachLineTheImportCannotTakeAsItStandsIsToldWithItsLine)
{
    enum class Told { Refused, Warned, Noted };
    struct Case {
        const char* what;
        std::string text;
        Told told;
        int line;
        std::string words;    // what the log says of the line, after "Warning, line N: " or "Note, line N: "
        std::string failure;  // the failure line that follows a refusal
        std::function<void(Study&, const Held&)> holds;
        // Notes of values the block reset on a stored object (the columns it leaves out).
        int resets = 0;
        // Whether the line is the run's only warning (nothing else of the file is told).
        bool alone = false;
    };
    const std::string ratingRefused = "Failure to store the following Rating Curve: \tNew rating\n";
    const std::string leveeRefused = "Failure to store the following Levee Data: \tNew levee\n";
    const std::string refusedTable = "), a table the expected-annual-damage computation refuses; it is refused.";
    const auto keptRating = [](Study& s, const Held& before) { ratingsKept(s, before); };
    const auto keptLevee = [](Study& s, const Held& before) { leveesKept(s, before); };
    const Case cases[] = {
        // Item: a stored function that cannot validate is refused, and the key keeps its own.
        {"flows that fall", rating("New rating", line({"", "Q", "0", "500", "100"}) + line({"", "S", "90", "92", "95"})),
         Told::Refused, 3,
         "the rating curve \"New rating\" cannot be used: its flow 100 of row 3 is not above the flow 500 of row 2, "
         "and its flows must rise from row to row (Q); it is refused.",
         ratingRefused, keptRating},
        {"stages that stay level",
         rating("New rating", line({"", "Q", "0", "100", "500"}) + line({"", "S", "90", "92", "92"})), Told::Refused, 4,
         "the rating curve \"New rating\" cannot be used: its stage 92 of row 3 is not above the stage 92 of row 2, "
         "and its stages must rise from row to row (S); it is refused.",
         ratingRefused, keptRating},
        {"no failure probability above 0",
         levee("New levee", line({"", "GSE", "100", "103", "105"}) + line({"", "GPF", "0", "0", "0"})), Told::Refused,
         4, "the levee \"New levee\" cannot be used: its geotechnical failure probabilities are all 0 (GPF" + refusedTable,
         leveeRefused, keptLevee},
        {"geotechnical stages that fall",
         levee("New levee", line({"", "GSE", "105", "100"}) + line({"", "GPF", "0.1", "0.9"})), Told::Refused, 3,
         "the levee \"New levee\" cannot be used: its last geotechnical failure stage 100 (row 2) is not at least "
         "0.01 above the stage 105 (row 1) from which its failure probabilities rise (GSE" + refusedTable,
         leveeRefused, keptLevee},
        {"probabilities within 0.0001",
         levee("New levee", line({"", "GSE", "100", "102"}) + line({"", "GPF", "0.5", "0.50005"})), Told::Refused, 4,
         "the levee \"New levee\" cannot be used: its last geotechnical failure probability 0.50005 (row 2) is not at "
         "least 0.0001 above the probability 0.5 (row 1) from which its failure probabilities rise (GPF" + refusedTable,
         leveeRefused, keptLevee},
        {"a geotechnical stage that falls inside the table",
         levee("New levee", line({"", "GSE", "100", "103", "102"}) + line({"", "GPF", "0", "0.5", "0.9"})),
         Told::Refused, 3,
         "the levee \"New levee\" cannot be used: its geotechnical failure stages fall: 102 (row 3) after 103 (row 2) "
         "(GSE" + refusedTable,
         leveeRefused, keptLevee},
        {"a failure probability that falls",
         levee("New levee", line({"", "GSE", "100", "102", "104"}) + line({"", "GPF", "0", "0.9", "0.5"})),
         Told::Refused, 4,
         "the levee \"New levee\" cannot be used: its geotechnical failure probabilities fall: 0.5 (row 3) after 0.9 "
         "(row 2) (GPF" + refusedTable,
         leveeRefused, keptLevee},
        // Item: no line is left out without a word.
        {"a mistyped key record after a rating",
         rating("New rating", line({"", "Q", "0", "100", "600"}) + line({"", "S", "90", "92", "96"})) +
             levee("New levee", line({"", "SE", "100", "105"}),
                   line({"Levee_Nme", "Plan", "Year", "Stream", "Reach", "ElTop"})),
         Told::Warned, 5,
         "the line holds no row code of the Rate_Name record above it (Q, S, SN, SL, STL, STU) and begins no key "
         "record (its first field is \"Levee_Nme\"); it is left out.",
         "",
         [](Study& s, const Held& before) {
             leveesKept(s, before);
             ratingIs(s, "New rating", 3, 96.0);
         }},
        {"a heading no keyword of its kind",
         line({"Struc_Name", "Cat_Name", "Stream_Name", "Occ_Name", "Station", "Struc_Vl", "1F_Stage"}) +
             line({"House", "Res", "Main Creek", "RES", "100", "175000", "101"}),
         Told::Warned, 1,
         "the heading \"Struc_Vl\" is no keyword of a Struc_Name key record; its column is not read, so the value it "
         "was meant to give is left unset (or at its default) on each structure this block stores; one already in the "
         "study keeps its stored value only when the study's import-update option is set.",
         "",
         [](Study& s, const Held&) {
             // The stored structure takes the file's fields; its value, which none gives, is reset.
             EXPECT_DOUBLE_EQ(storedStructure(s, "House").getValue(0), -901.0);
         },
         1},
        {"a NUL in a row code",
         rating("New rating",
                line({"", "Q", "0", "100", "500"}) + line({"", "S", "90", "92", "95"}) +
                    line({"", std::string("SN\0x", 4), "0.1", "0.2", "0.3"}),
                "N"),
         Told::Warned, 5, "the row code field holds a NUL byte; its text was cut there, to \"SN\".", "",
         [](Study& s, const Held&) {
             const RatingCurve curve = assigned<RatingCurve>(*s.mp_theRatingCurveAssignedManager);
             EXPECT_EQ(trimmedTrailingBlanks(curve.getName()), "New rating");
             EXPECT_EQ(curve.getErrorType(), RatingCurve::kNormal);
             ASSERT_EQ(curve.getRowCount(), 3);
             EXPECT_DOUBLE_EQ(curve.getNormalColumn()[2], 0.3);
         }},
        // A keyword of fewer than ten characters is read whole: without the cut the key record
        // would not be one, and its function's lines would fall to the levee before it.
        {"a NUL in a key record's keyword",
         levee("New levee", line({"", "GSE", "100", "103"}) + line({"", "GPF", "0", "0.5"})) +
             rating("New rating", line({"", "Q", "0", "100", "700"}) + line({"", "S", "90", "92", "97"}))
                 .replace(0, 9, std::string("Rate_Name\0x", 11)),
         Told::Warned, 5, "the heading field holds a NUL byte; its text was cut there, to \"Rate_Name\".", "",
         [](Study& s, const Held&) {
             ratingIs(s, "New rating", 3, 97.0);
             EXPECT_EQ(trimmedTrailingBlanks(assigned<Levee>(*s.mp_theLeveeAssignedManager).getName()), "New levee");
         }},
        // Item: probabilities of 1 or more are events per year, not percent.
        {"probabilities typed in percent",
         kFrequencyKey + line({"Percent", "Without", "2010", "Main Creek", "R1", "40", "G", "Q"}) +
             line({"", "PROB", "99.9", "50", "20", "10", "4", "2", "1", "0.4", "0.2"}) +
             line({"", "FLOW", "100", "300", "500", "700", "900", "1000", "1200", "1500", "1800"}),
         Told::Noted, 3,
         "the PROB row gives 7 value(s) of 1 or more (the first 99.9): they are read as events per year of a "
         "partial-duration curve, not as percent.",
         "",
         [](Study& s, const Held&) {
             FrequencyFunction f = assigned<FrequencyFunction>(*s.mp_theFreqFuncAssignedManager);
             EXPECT_EQ(trimmedTrailingBlanks(f.getName()), "Percent");
             double p = 0.0, q = 0.0;
             ASSERT_EQ(f.getGraphRow(0, p, q), 0);
             EXPECT_DOUBLE_EQ(p, 99.9);
         }},
        // Item: input read as it stands (an inventory reach dropped, a statistic read as 0, a
        // record length the curve cannot do without) is told with its line.
        {"an inventory reach the study lacks",
         line({"Struc_Name", "Cat_Name", "Stream_Name", "Occ_Name", "Station", "Struc_Val", "1F_Stage", "SID_Rch"}) +
             line({"Shed", "Res", "Main Creek", "RES", "100", "5000", "101", "R9"}),
         Told::Warned, 2,
         "the SID_Rch \"R9\" of the structure \"Shed\" names no damage reach of the study; the structure is stored "
         "without an inventory reach, so stagedmg counts it by its station alone, also with SIDREACHES 1.",
         "",
         [](Study& s, const Held&) {
             const Structure shed = storedStructure(s, "Shed");
             EXPECT_DOUBLE_EQ(shed.getValue(0), 5000.0);
             EXPECT_EQ(shed.getUserReachId(), -1);
         }},
        // The stage-damage computation passes over an inventory reach of another stream.
        {"an inventory reach of another stream",
         line({"Rch_Name", "Stream_Nme"}) + line({"Bridge", "Alder Creek"}) +
             line({"Struc_Name", "Cat_Name", "Stream_Name", "Occ_Name", "Station", "Struc_Val", "1F_Stage", "SID_Rch"}) +
             line({"Mill", "Res", "Main Creek", "RES", "100", "5000", "101", "Bridge"}),
         Told::Warned, 4,
         "the SID_Rch \"Bridge\" of the structure \"Mill\" names a damage reach of the stream \"Alder Creek\", not of "
         "the structure's stream \"Main Creek\"; the structure is stored with it as its inventory reach, but stagedmg "
         "takes an inventory reach of the structure's own stream only, so it counts the structure by its station "
         "alone, also with SIDREACHES 1.",
         "",
         [](Study& s, const Held&) {
             const int alder = s.mp_streamList->findIdByName("Alder Creek");
             ASSERT_GT(alder, 0);
             const int bridge = s.mp_damageReachList->findIdByNameInStream(alder, "Bridge");
             ASSERT_GT(bridge, 0);
             EXPECT_EQ(storedStructure(s, "Mill").getUserReachId(), bridge);
         },
         0, true},
        // A thousands separator is read without a word.
        {"a structure number with a decimal comma",
         line({"Struc_Name", "Cat_Name", "Stream_Name", "Occ_Name", "Station", "Struc_Val", "1F_Stage"}) +
             line({"Cottage", "Res", "Main Creek", "RES", "100", "1,250", "101,5"}),
         Told::Warned, 2,
         "the number field \"101,5\" of 1F_Stage holds a comma that is no thousands separator (which is followed by "
         "exactly three digits); the commas of a structure's numbers are taken out, so it was read as 1015. A decimal "
         "comma is not read as a decimal point: save the file with decimal points.",
         "",
         [](Study& s, const Held&) {
             const Structure cottage = storedStructure(s, "Cottage");
             EXPECT_DOUBLE_EQ(cottage.getValue(0), 1250.0);
             EXPECT_DOUBLE_EQ(cottage.elevation(Structure::kFirstFloor), 1015.0);
         },
         0, true},
        // A module the file assigns after the structure that added it is not told.
        {"a structure module the import adds and nothing assigns",
         line({"Struc_Name", "Cat_Name", "Stream_Name", "Occ_Name", "Station", "Struc_Val", "1F_Stage", "Mod_Name"}) +
             line({"Porch", "Res", "Main Creek", "RES", "100", "5000", "101", "Raised"}) +
             line({"Deck", "Res", "Main Creek", "RES", "120", "6000", "102", "Later"}) +
             line({"SM_PLAN", "SM_YEAR", "SM_MODULE"}) + line({"Without", "2010", "Later"}),
         Told::Warned, 2,
         "the structure module \"Raised\" that the import added for the structure \"Porch\" is assigned to no plan or "
         "year, so the structures of it count in no computation: assign it to the plans and years it belongs to in "
         "the window program's Economics > Structure Module Assignment, or by SM_PLAN records (SM_PLAN, SM_YEAR, "
         "SM_MODULE).",
         "",
         [](Study& s, const Held&) {
             StructureModuleAssignManager& modules = *s.mp_structureModuleAssignedManager;
             StructureModule raised;
             ASSERT_EQ(modules.getModuleData()->readByName("Raised", raised), 0);
             EXPECT_EQ(raised.getNumRefs(), 0);
             EXPECT_EQ(storedStructure(s, "Porch").getModuleId(), raised.getId());
             EXPECT_EQ(modules.findAssignmentByNames("Later", "Without", "2010"), 0);
         },
         0, true},
        {"an LP3 row without its skew",
         kFrequencyKey + line({"Analytic", "Without", "2010", "Main Creek", "R1", "40", "L", "Q"}) +
             line({"", "LP3", "3.2", "0.25", ""}),
         Told::Warned, 3, "the LP3 row of the frequency function \"Analytic\" leaves its skew empty; it is read as 0.",
         "",
         [](Study& s, const Held&) {
             const FrequencyFunction f = assigned<FrequencyFunction>(*s.mp_theFreqFuncAssignedManager);
             EXPECT_EQ(trimmedTrailingBlanks(f.getName()), "Analytic");
             EXPECT_DOUBLE_EQ(f.getLogMean(), 3.2);
             EXPECT_DOUBLE_EQ(f.getStdDev(), 0.25);
             EXPECT_DOUBLE_EQ(f.getSkew(), 0.0);
         }},
        {"an LP3 row without its mean and skew",
         kFrequencyKey + line({"Analytic", "Without", "2010", "Main Creek", "R1", "40", "L", "Q"}) +
             line({"", "LP3", "", "0.25"}),
         Told::Warned, 3,
         "the LP3 row of the frequency function \"Analytic\" leaves its mean and skew empty; they are read as 0.", "",
         [](Study& s, const Held&) {
             const FrequencyFunction f = assigned<FrequencyFunction>(*s.mp_theFreqFuncAssignedManager);
             EXPECT_DOUBLE_EQ(f.getLogMean(), 0.0);
             EXPECT_DOUBLE_EQ(f.getStdDev(), 0.25);
             EXPECT_DOUBLE_EQ(f.getSkew(), 0.0);
         }},
        {"an analytical function without its record length",
         kFrequencyKey + line({"No record", "Without", "2010", "Main Creek", "R1", "", "L", "Q"}) +
             line({"", "LP3", "3.2", "0.25", "0.1"}),
         Told::Warned, 2,
         "the frequency function \"No record\" cannot be computed: it lacks its record length (Yrs is empty or 0), "
         "which an analytical curve needs, of 2 years or more, for its confidence limits; it is stored as it stands.",
         "",
         [](Study& s, const Held&) {
             const FrequencyFunction f = assigned<FrequencyFunction>(*s.mp_theFreqFuncAssignedManager);
             EXPECT_EQ(trimmedTrailingBlanks(f.getName()), "No record");
             EXPECT_EQ(f.getEquivalentRecordLength(), 0);
             EXPECT_DOUBLE_EQ(f.getSkew(), 0.1);
         }},
        {"an analytical function of a one-year record",
         kFrequencyKey + line({"One year", "Without", "2010", "Main Creek", "R1", "1", "L", "Q"}) +
             line({"", "LP3", "3.2", "0.25", "0.1"}),
         Told::Warned, 2,
         "the frequency function \"One year\" cannot be computed: its record length (Yrs) is 1, and an analytical "
         "curve needs one of 2 years or more for its confidence limits; it is stored as it stands.",
         "",
         [](Study& s, const Held&) {
             const FrequencyFunction f = assigned<FrequencyFunction>(*s.mp_theFreqFuncAssignedManager);
             EXPECT_EQ(trimmedTrailingBlanks(f.getName()), "One year");
             EXPECT_EQ(f.getEquivalentRecordLength(), 1);
         }},
        // Item: the computation takes the table, not the top, below the table's last stage; the
        // levee is stored as given.
        {"a levee top below its geotechnical table's last stage",
         kLeveeKey + line({"Low top", "Without", "2010", "Main Creek", "R1", "104"}) +
             line({"", "GSE", "100", "103", "105.5"}) + line({"", "GPF", "0", "0.3", "0.9"}),
         Told::Noted, 2,
         "the levee \"Low top\": its top 104 lies below 105.5, the last stage of its geotechnical failure function, "
         "from which failure is certain: up to 105.5 the expected-annual-damage computation fails the levee with that "
         "function's probabilities (0.54 at the top), also where the water stands over the top, and takes the top "
         "only as the target stage.",
         "",
         [](Study& s, const Held&) {
             const Levee levee = assigned<Levee>(*s.mp_theLeveeAssignedManager);
             EXPECT_EQ(trimmedTrailingBlanks(levee.getName()), "Low top");
             EXPECT_DOUBLE_EQ(levee.getTopOfLevee(), 104.0);
             EXPECT_EQ(levee.getGeotechRowCount(), 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImportStudy fixture;
        ASSERT_EQ(fixture.openResult(), 0);
        const auto setUp = fixture.runImport(kStudyText, "study.txt");
        ASSERT_EQ(setUp.failed, 0) << setUp.log;
        ASSERT_EQ(setUp.warnings + setUp.notes, 0) << setUp.log;
        const Held before = held(fixture.study());

        const auto run = fixture.runImport(c.text);
        ASSERT_EQ(run.result, 0);
        const std::string prefix = (c.told == Told::Noted ? "Note, line " : "Warning, line ") + std::to_string(c.line) +
                                   ": ";
        EXPECT_TRUE(run.logHas(prefix + c.words + "\n" + c.failure)) << run.log;
        EXPECT_EQ(run.failed, c.told == Told::Refused ? 1 : 0) << run.log;
        EXPECT_EQ(run.outcome, c.told == Told::Refused ? kStatusRecordIncomplete : 0) << run.log;
        // A note is no warning.
        EXPECT_EQ(run.notes - run.resetNotes, c.told == Told::Noted ? 1 : 0) << run.log;
        EXPECT_EQ(run.resetNotes, c.resets) << run.log;
        if (c.told == Told::Noted) {
            EXPECT_EQ(run.warnings, 0) << run.log;
        }
        EXPECT_EQ(run.logCount(prefix + c.words), 1) << run.log;
        if (c.alone) {
            EXPECT_EQ(run.warnings, 1) << run.log;
        }
        c.holds(fixture.study(), before);
    }
}

// Every stage, elevation and height field of a structure tells a lone comma before three digits
// on its own line, the key record's FF_Stage for 1F_Stage among them, and each value is read as
// the thousands separator makes it; a comma that is no thousands separator two lines below is
// told as such. A value's comma and a number written with a point are read without a word.
TEST(ImportToldLines, EveryStageAndElevationWithACommaBeforeThreeDigitsIsToldWithItsLine)
{
    ImportStudy fixture;
    ASSERT_EQ(fixture.openResult(), 0);
    const auto setUp = fixture.runImport(kStudyText, "study.txt");
    ASSERT_EQ(setUp.failed + setUp.warnings + setUp.notes, 0) << setUp.log;

    const auto run = fixture.runImport(
        line({"Struc_Name", "Cat_Name", "Stream_Name", "Occ_Name", "Station", "Struc_Val", "FF_Stage", "Grnd_Stage",
              "Found_Ht", "Begin_Damg", "Auto_Diff"}) +
        line({"Dock", "Res", "Main Creek", "RES", "100", "2,500", "", "47,500", "1,250", "-0,500", "0,250"}) +
        line({"Quay", "Res", "Main Creek", "RES", "110", "12,000", "50,775", "48.5", "2.25", "", ""}) +
        line({"Shed", "Res", "Main Creek", "RES", "120", "1,500.5", "48,25"}));
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.failed, 0) << run.log;
    std::vector<std::string> told;
    for (std::size_t at = run.log.find("Warning, line "); at != std::string::npos;
         at = run.log.find("Warning, line ", at + 1))
        told.push_back(run.log.substr(at, run.log.find('\n', at) - at));
    const auto lone = [](int lineNumber, const std::string& keyword, const std::string& text,
                         const std::string& readAs, const std::string& withPoint) {
        return "Warning, line " + std::to_string(lineNumber) + ": the number field \"" + text + "\" of " + keyword +
               " holds a comma followed by exactly three digits, which is read as a thousands separator, so it was "
               "read as " + readAs + ". If it is a decimal comma (" + withPoint + "), save the file with decimal "
               "points: a decimal comma is not read as a decimal point.";
    };
    const std::vector<std::string> expected = {
        lone(2, "Grnd_Stage", "47,500", "47500", "47.500"),
        lone(2, "Found_Ht", "1,250", "1250", "1.250"),
        lone(2, "Begin_Damg", "-0,500", "-500", "-0.500"),
        lone(2, "Auto_Diff", "0,250", "250", "0.250"),
        lone(3, "1F_Stage", "50,775", "50775", "50.775"),
        "Warning, line 4: the number field \"48,25\" of 1F_Stage holds a comma that is no thousands separator (which "
        "is followed by exactly three digits); the commas of a structure's numbers are taken out, so it was read as "
        "4825. A decimal comma is not read as a decimal point: save the file with decimal points.",
    };
    EXPECT_EQ(told, expected) << run.log;
    EXPECT_EQ(run.warnings, static_cast<int>(expected.size())) << run.log;

    const Structure dock = storedStructure(fixture.study(), "Dock");
    EXPECT_DOUBLE_EQ(dock.getValue(0), 2500.0);
    EXPECT_DOUBLE_EQ(dock.elevation(Structure::kGround), 47500.0);
    EXPECT_DOUBLE_EQ(dock.elevation(Structure::kFoundationHeight), 1250.0);
    EXPECT_DOUBLE_EQ(dock.elevation(Structure::kZeroDamageDepth), -500.0);
    EXPECT_DOUBLE_EQ(dock.elevation(Structure::kAutoDifference), 250.0);
    const Structure quay = storedStructure(fixture.study(), "Quay");
    EXPECT_DOUBLE_EQ(quay.getValue(0), 12000.0);
    EXPECT_DOUBLE_EQ(quay.elevation(Structure::kFirstFloor), 50775.0);
    EXPECT_DOUBLE_EQ(quay.elevation(Structure::kGround), 48.5);
    const Structure shed = storedStructure(fixture.study(), "Shed");
    EXPECT_DOUBLE_EQ(shed.getValue(0), 1500.5);
    EXPECT_DOUBLE_EQ(shed.elevation(Structure::kFirstFloor), 4825.0);
}

}  // namespace
