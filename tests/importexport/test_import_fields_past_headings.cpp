// A line of the kinds read one record a line (plans, years, streams, reaches, categories, modules,
// structures, module assignments, profile-set headers) is read only under its key record's
// headings: one that holds a field past the last is refused, told with its line, and the object
// of its name stays whole; past a last heading that is a free text (a description, notes, a
// parcel number) the line is read as it stands, told as a text cut at a separator. The rows that
// carry their values past their headings read as before, without a word. A heading the import
// does not know is told with what the objects of its block then hold.

#include "import_study_fixture.h"

#include "DamageReach.h"
#include "Structure.h"
#include "assigned_managers.h"
#include "function_tables.h"
#include "program_in_folder.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using importtest::ImportStudy;
using importtest::line;
using testsupport::WholeRecord;

// Every list and every kind's tables of the study, whole (the fields in `ignored` left out).
using StudyTables = std::vector<std::vector<WholeRecord>>;

StudyTables readStudyTables(Study& study, const std::vector<std::string>& ignored = {})
{
    StudyTables tables;
    for (DbfFileManager* list : std::initializer_list<DbfFileManager*>{
             study.mp_planList.get(), study.mp_yearList.get(), study.mp_streamList.get(),
             study.mp_damageReachList.get(), study.mp_damageCategoryList.get(), study.mp_damageFunctionList.get(),
             study.mp_structureList.get()})
        tables.push_back(testsupport::readWholeRecords(*list, ignored));
    for (DbfFileZbAssignedManager* manager : testsupport::assignedManagers(study)) {
        tables.push_back(testsupport::readWholeRecords(*manager->getDataManager(), ignored));
        tables.push_back(testsupport::readWholeRecords(*manager->getLookupManager(), ignored));
    }
    return tables;
}

std::string describe(const StudyTables& tables)
{
    std::string text;
    for (const auto& table : tables) text += testsupport::describe(table) + "--\n";
    return text;
}

// A tab-separated line whose last fields are empty: the separators after a line's last field.
std::string lineEndingInSeparators(std::initializer_list<std::string> fields)
{
    std::string text = line(fields);
    return text.insert(text.size() - 2, "\t\t \t");
}

// Eight values rising by the step from the first, each after a tab.
std::string risingValues(double first, double step)
{
    std::string text;
    for (int k = 0; k < 8; ++k) {
        std::ostringstream value;
        value << first + step * k;
        text += "\t" + value.str();
    }
    return text;
}

const std::string kStructureKey = line({"Struc_Name", "Cat_Name", "Stream_Name", "Occ_Name", "Bank", "Station", "Year",
                                        "Struc_Val", "1F_Stage"});
// The probabilities of the stage and the discharge columns, after two empty fields.
const std::string kProbabilityValues =
    "0.5\t0.2\t0.1\t0.04\t0.02\t0.01\t0.004\t0.002\t0.5\t0.2\t0.1\t0.04\t0.02\t0.01\t0.004\t0.002\r\n";
const std::string kProbabilities = "\t\t" + kProbabilityValues;
const std::string kStationKey = line({"WSP_Station", "Invert", "Stage", "Stage", "Stage", "Stage", "Stage", "Stage",
                                      "Stage", "Stage", "Q", "Q", "Q", "Q", "Q", "Q", "Q", "Q"});

// The cross-sections of a profile set, tab-separated.
std::string stations()
{
    return kStationKey + "0\t95\t96\t96.5\t97\t97.5\t98\t98.5\t99\t99.5\t100\t200\t300\t400\t500\t600\t700\t800\r\n" +
           "2500\t97\t98\t98.5\t99\t99.5\t100\t100.5\t101\t101.5\t100\t200\t300\t400\t500\t600\t700\t800\r\n";
}

// The study every case imports into: a plan, a year, a stream and its reach, a category, an
// occupancy type, a module, a structure and a profile set.
const std::string kStudyText =
    line({"Plan_Name", "Plan_Desc"}) + line({"Levee", "Levee along the creek"}) + line({"Year_Name"}) + line({"2010"}) +
    line({"Strm_Nme", "Strm_Desc"}) + line({"Main Creek", "The creek"}) +
    line({"Rch_Name", "Rch_Desc", "Stream_Nme", "Beg_Sta", "End_Sta", "Bank", "Index_Sta"}) +
    line({"R1", "Lower reach", "Main Creek", "0", "5000", "Both", "2500"}) +
    line({"Cat_Name", "Cat_Description", "Cost_Factor"}) + line({"Res", "Homes", "1"}) +
    line({"Occ_Name", "Cat_Name", "Parameter", "Start_Data"}) + line({"RES", "Res", "Stage", "0", "1", "2"}) +
    line({"RES", "", "S", "0", "10", "20"}) + line({"Mod_Name", "Mod_Desc"}) + line({"North", "North of the creek"}) +
    kStructureKey + line({"S02", "Res", "Main Creek", "RES", "Left", "974", "1965", "180", "57.2"}) +
    line({"WSP_Name", "Description", "Plan", "Year", "Stream", "Type"}) +
    line({"Main profiles", "Eight events", "Without", "2010", "Main Creek", "DISCHARGE_FREQ"}) +
    line({"WSP_Probability"}) + kProbabilities + stations();

// The study of kStudyText, made and imported once by the programs; each case imports into a copy.
class ImportFieldsPastHeadings : public ::testing::Test {
protected:
    static constexpr const char* kStudy = "Heads";

    static void SetUpTestSuite()
    {
        s_failure.clear();
        s_base = std::make_unique<testsupport::TempFolder>("zebheadings");
        testsupport::writeFile(s_base->path() / "study.txt", kStudyText);
        std::string output;
        const fs::path& folder = s_base->path();
        if (testsupport::runProgramInFolder(folder, "mkstudy", {kStudy}, &output) != 0)
            s_failure = "mkstudy failed:\n" + output;
        else if (testsupport::runProgramInFolder(folder, "econload", {kStudy, "1", "./study.txt"}, &output) != 0 ||
                 output.find("warning(s)") != std::string::npos)
            s_failure = "the study's import was not silent:\n" + output;
    }
    static void TearDownTestSuite() { s_base.reset(); }
    void SetUp() override { ASSERT_TRUE(s_failure.empty()) << s_failure; }

    static inline std::unique_ptr<testsupport::TempFolder> s_base;
    static inline std::string s_failure;
};

TEST_F(ImportFieldsPastHeadings, EachLineReadPastItsHeadingsIsToldWithItsLine)
{
    enum class Told { Refused, Warned, Silent };
    struct Case {
        const char* what;
        std::string text;
        Told told;
        int line;                // the line told (the first, when several are)
        std::string words;       // what the log says of it, after "Warning, line N: "
        std::string failure;     // the failure line of a refused line
        int lines;               // lines told
        std::string same;        // a text read without a word into what the case's text stores
        std::string separators;  // the study's separator text for the import
    };
    const std::string refused = "; the record is refused.";
    const std::string shifted =
        ": a stray separator, or a heading the key record lacks, shifts the fields of the line under other keywords" +
        refused;
    const std::string cut = ": a field held the separator, or the line holds a stray one. The ";
    const std::string check = "\", and the line read as it stands; check the fields of the line.";
    const Case cases[] = {
        // Refused: the object of the name stays whole.
        {"a stray tab in a structure line", kStructureKey + line({"S02", "Res", "Main Creek", "RES", "Left", "974", "",
                                                                   "1970", "234", "56.79"}),
         Told::Refused, 2,
         "the field \"56.79\" in column 10 lies past the last heading of its Struc_Name key record (line 1: 9 "
         "heading(s), the last, \"1F_Stage\", in column 9)" + shifted,
         "Failure to replace the following Structure Information in the Database: \tS02\n", 1, "", "\t"},
        {"a misspelt key record after a two-column block",
         line({"Rch_Name", "Stream_Nme"}) +
             line({"Struc_Nme", "Cat_Name", "Stream_Name", "Occ_Name", "Station", "Struc_Val"}) +
             line({"S49", "Res", "Main Creek", "RES", "1200", "95000"}),
         Told::Refused, 2,
         "the field \"Stream_Name\" in column 3 lies past the last heading of its Rch_Name key record (line 1: 2 "
         "heading(s), the last, \"Stream_Nme\", in column 2)" + shifted,
         "Failure to store the following Stream / Reach in Configuration: \tCat_Name, Struc_Nme\n", 2, "", "\t"},
        {"an extra field in a category line",
         line({"Cat_Name", "Cat_Description", "Cost_Factor"}) + line({"Res", "Homes and contents", "1.2", "7"}),
         Told::Refused, 2,
         "the field \"7\" in column 4 lies past the last heading of its Cat_Name key record (line 1: 3 heading(s), "
         "the last, \"Cost_Factor\", in column 3)" + shifted,
         "Failure to store the following Damage Category in Configuration: \tRes\n", 1, "", "\t"},
        {"an extra field in a plan line whose key record does not end with Plan_Desc",
         line({"Plan_Name"}) + line({"Levee", "Raised to 108"}), Told::Refused, 2,
         "the field \"Raised to 108\" in column 2 lies past the last heading of its Plan_Name key record (line 1: 1 "
         "heading(s), the last, \"Plan_Name\", in column 1)" + shifted,
         "Failure to store the following Plan in Configuration: \tLevee\n", 1, "", "\t"},
        {"an extra field in a profile-set header: the set is refused with its cross-sections",
         line({"WSP_Name", "Plan", "Year", "Stream", "Type"}) +
             line({"Main profiles", "Without", "2010", "Main Creek", "DISCHARGE_FREQ", "Computed again"}) +
             line({"WSP_Probability"}) + kProbabilities + stations(),
         Told::Refused, 2,
         "the field \"Computed again\" in column 6 lies past the last heading of its WSP_Name key record (line 1: 5 "
         "heading(s), the last, \"Type\", in column 5)" + shifted,
         "The Water Surface Profile Data Main profiles is refused: a line of it holds fields past its key record's "
         "headings (see the warning above).\n    Input line 2.\n", 1, "", "\t"},
        // Read as they stand past a last heading that is text, with the warning.
        {"a misspelt key record after a block ending with its description",
         line({"Cat_Name", "Cat_Description"}) + line({"Struc_Nme", "Struc_Desc", "Cat_Name", "Stream_Name"}) +
             line({"S49", "Corner house", "Res", "Main Creek"}),
         Told::Warned, 2,
         "the field \"Cat_Name\" in column 3 lies past the last heading of its Cat_Name key record (line 1: 2 "
         "heading(s), the last, \"Cat_Description\", in column 2)" + cut +
             "Cat_Description text \"Struc_Desc\tCat_Name\tStream_Name\" was cut there, to \"Struc_Desc" + check,
         "", 2,
         line({"Cat_Name", "Cat_Description"}) + line({"Struc_Nme", "Struc_Desc"}) + line({"S49", "Corner house"}),
         "\t"},
        {"a plan exported with a comma separator whose description holds a comma",
         "Plan_Name,Plan_Desc,\r\nDam,Dam, spillway raised\r\n", Told::Warned, 2,
         "the field \"spillway raised\" in column 3 lies past the last heading of its Plan_Name key record (line 1: 2 "
         "heading(s), the last, \"Plan_Desc\", in column 2)" + cut +
             "Plan_Desc text \"Dam, spillway raised\" was cut there, to \"Dam" + check,
         "", 1, line({"Plan_Name", "Plan_Desc"}) + line({"Dam", "Dam"}), ","},
        {"a profile set exported with a comma separator whose notes hold a comma",
         "WSP_Name,Description,,Plan,,Year,,Stream,,Type,,Notes,,\r\n"
         "Comma profiles,Eight events,,Levee,,2010,,Main Creek,,DISCHARGE_FREQ,,Computed, then checked,,\r\n"
         "WSP_Probability\r\n,,0.5,0.2,0.1,0.04,0.02,0.01,0.004,0.002,,0.5,0.2,0.1,0.04,0.02,0.01,0.004,0.002,\r\n"
         "WSP_Station,Invert,Stage,Stage,Stage,Stage,Stage,Stage,Stage,Stage,,Q,Q,Q,Q,Q,Q,Q,Q,\r\n"
         "0,95,96,96.5,97,97.5,98,98.5,99,99.5,,100,200,300,400,500,600,700,800,\r\n",
         Told::Warned, 2,
         "the field \"then checked\" in column 13 lies past the last heading of its WSP_Name key record (line 1: 7 "
         "heading(s), the last, \"Notes\", in column 12)" + cut +
             "Notes text \"Computed, then checked\" was cut there, to \"Computed" + check,
         "", 1,
         line({"WSP_Name", "Description", "Plan", "Year", "Stream", "Type", "Notes"}) +
             line({"Comma profiles", "Eight events", "Levee", "2010", "Main Creek", "DISCHARGE_FREQ", "Computed"}) +
             line({"WSP_Probability"}) + kProbabilities + kStationKey +
             "0\t95\t96\t96.5\t97\t97.5\t98\t98.5\t99\t99.5\t100\t200\t300\t400\t500\t600\t700\t800\r\n",
         ","},
        // Lines that carry their values past their headings, and separators after a line's last
        // field: nothing told.
        {"an occupancy Stage row of 10 values",
         line({"Occ_Name", "Cat_Name", "Parameter", "Start_Data"}) +
             line({"RES10", "Res", "Stage", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}) +
             line({"RES10", "", "S", "0", "5", "10", "15", "20", "25", "30", "35", "40", "45"}),
         Told::Silent, 0, "", "", 0, "", "\t"},
        {"a STRUCT row",
         line({"Occ_Name", "Occ_Description", "Cat_Name", "Parameter", "Start_Data"}) +
             line({"RES4", "Four", "Res", "Stage", "0", "1", "2"}) + line({"RES4", "", "", "S", "0", "10", "20"}) +
             line({"RES4", "", "", "Struct", "N", "", "0.5", "", "N", "", "10", "", "T", "50", "90", "110", "", "0",
                   "", "", "", "0", "", ""}),
         Told::Silent, 0, "", "", 0, "", "\t"},
        {"a WSP_Probability line of 17 fields",
         line({"WSP_Name", "Description", "Plan", "Year", "Stream", "Type"}) +
             line({"Upper profiles", "Eight events", "Levee", "2010", "Main Creek", "DISCHARGE_FREQ"}) +
             line({"WSP_Probability"}) + "\t" + kProbabilityValues + stations(),
         Told::Silent, 0, "", "", 0, "", "\t"},
        {"a function row of 16 values",
         line({"Rate_Name", "Plan", "Year", "Stream", "Reach", "ErrType"}) +
             line({"Long rating", "Without", "2010", "Main Creek", "R1", ""}) + "\tQ" + risingValues(0, 100) +
             risingValues(800, 100) + "\r\n\tS" + risingValues(90, 0.5) + risingValues(94, 0.5) + "\r\n",
         Told::Silent, 0, "", "", 0, "", "\t"},
        {"separators after the last field",
         line({"Plan_Name", "Plan_Desc"}) + lineEndingInSeparators({"Levee", "Raised"}) +
             line({"Cat_Name", "Cat_Description", "Cost_Factor"}) + lineEndingInSeparators({"Res", "Homes", "1.1"}) +
             kStructureKey + lineEndingInSeparators({"S02", "Res", "Main Creek", "RES", "Left", "974", "1965", "180",
                                                     "57.3"}),
         Told::Silent, 0, "", "", 0, "", "\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // What the line stores, whole, is what a file that says the same without a word stores (the
        // dates of the stores left out).
        StudyTables expected;
        if (!c.same.empty()) {
            ImportStudy reference(s_base->path(), kStudy);
            ASSERT_EQ(reference.openResult(), 0);
            const auto same = reference.runImport(c.same);
            ASSERT_EQ(same.failed + same.warnings, 0) << same.log;
            expected = readStudyTables(reference.study(), {"DATE"});
        }
        ImportStudy fixture(s_base->path(), kStudy);
        ASSERT_EQ(fixture.openResult(), 0);
        const StudyTables before = readStudyTables(fixture.study());

        fixture.options().setSeparators(c.separators);
        const auto run = fixture.runImport(c.text);
        ASSERT_EQ(run.result, 0);
        EXPECT_EQ(run.failed, c.told == Told::Refused ? c.lines : 0) << run.log;
        EXPECT_EQ(run.warnings, c.told == Told::Silent ? 0 : c.lines) << run.log;
        EXPECT_EQ(run.outcome, c.told == Told::Refused ? kStatusRecordIncomplete : 0) << run.log;
        if (c.told != Told::Silent) {
            EXPECT_TRUE(run.logHas("Warning, line " + std::to_string(c.line) + ": " + c.words + "\n")) << run.log;
        }
        if (c.told == Told::Refused) {
            EXPECT_TRUE(run.logHas(c.failure)) << run.log;
            // Nothing of a refused line is stored: not its object, not what it names.
            const StudyTables after = readStudyTables(fixture.study());
            EXPECT_TRUE(after == before) << "after:\n" << describe(after) << "before:\n" << describe(before);
            continue;
        }
        EXPECT_GT(run.stored, 0) << run.log;
        if (c.same.empty()) continue;
        const StudyTables after = readStudyTables(fixture.study(), {"DATE"});
        EXPECT_TRUE(after == expected) << "after:\n" << describe(after) << "expected:\n" << describe(expected);
    }
}

// A heading the import does not know leaves the value its column was meant to give unset (or at
// its default): a structure already stored keeps its own under the import-update option, a damage
// reach is rewritten from the defaults with it set or not. Each warning says which.
TEST_F(ImportFieldsPastHeadings, AHeadingTheImportDoesNotKnowIsToldWithWhatItDoes)
{
    ImportStudy fixture(s_base->path(), kStudy);
    ASSERT_EQ(fixture.openResult(), 0);
    fixture.options().setEconUpdateImport(1);
    Study& study = fixture.study();
    const auto structures = testsupport::readWholeRecords(*study.mp_structureList, {"DATE"});

    const auto run = fixture.runImport(
        line({"Struc_Name", "Cat_Name", "Stream_Name", "Occ_Name", "Struc_Vl"}) +
        line({"S02", "Res", "Main Creek", "RES", "240"}) +
        line({"Rch_Name", "Rch_Dsc", "Stream_Nme", "Beg_Sta", "End_Sta", "Bank", "Index_Sta"}) +
        line({"R1", "Reach below the mill", "Main Creek", "0", "5000", "Both", "2500"}));
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.failed, 0) << run.log;
    EXPECT_EQ(run.warnings, 2) << run.log;
    EXPECT_TRUE(run.logHas(
        "Warning, line 1: the heading \"Struc_Vl\" is no keyword of a Struc_Name key record; its column is not read, "
        "so the value it was meant to give is left unset (or at its default) on each structure this block stores; "
        "one already in the study keeps its stored value only when the study's import-update option is set.\n"))
        << run.log;
    EXPECT_TRUE(run.logHas(
        "Warning, line 3: the heading \"Rch_Dsc\" is no keyword of a Rch_Name key record; its column is not read, so "
        "the value it was meant to give is left unset (or at its default) on each damage reach this block stores, "
        "one already in the study too, whether or not the study's import-update option is set.\n"))
        << run.log;

    // The structure, stored again under the option, keeps its value: whole as it was.
    EXPECT_TRUE(testsupport::readWholeRecords(*study.mp_structureList, {"DATE"}) == structures);
    // The reach, under the option too, lost its description and kept what its line gives.
    DamageReach reach;
    ASSERT_EQ(study.mp_damageReachList->setStreamFilter(-1), 0);
    ASSERT_EQ(study.mp_damageReachList->readByName("R1", reach), 0);
    EXPECT_EQ(reach.getDescription(), "");
    EXPECT_DOUBLE_EQ(reach.getStation(DamageReach::kIndex), 2500.0);
    EXPECT_EQ(reach.getBank(), DamageReach::kBothBanks);
}

}  // namespace
