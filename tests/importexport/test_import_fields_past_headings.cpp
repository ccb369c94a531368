// A line of the kinds read one record a line (plans, years, streams, reaches, categories, modules,
// structures, module assignments, profile-set headers) is read only under its key record's
// headings: one that holds a field past the last is refused, told with its line, and the object
// of its name stays whole; past a last heading that is a free text (a description, notes, a
// parcel number) the line is read as it stands, told as a text cut at a separator. The rows that
// carry their values past their headings read as before, without a word. A heading the import
// does not know is told with what the objects of its block then hold.

#include "heads_study.h"

#include "DamageReach.h"
#include "Structure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace headstest;

class ImportFieldsPastHeadings : public HeadsStudyTest {};

// The stored structure S02 in the export's layout, every keyword from the name to the parcel
// number, with the separator: a stray one after its bank, or none.
std::string exportLayoutStructure(char separator, const std::string& notes, bool strayAfterBank)
{
    std::string text = importtest::structureKey() +
                       importtest::structureRecord({{"Struc_Name", "S02"}, {"Cat_Name", "Res"},
                                                    {"Stream_Name", "Main Creek"}, {"Occ_Name", "RES"},
                                                    {"Station", "974"}, {"Bank", "Left"}, {"Year", "1965"},
                                                    {"Struc_Val", "180"}, {"1F_Stage", "57.2"}, {"Notes", notes},
                                                    {"PARCEL_NUM", "P-7"}});
    if (strayAfterBank) text.insert(text.find("\tLeft\t") + 6, "\t");
    std::replace(text.begin(), text.end(), '\t', separator);
    return text;
}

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
        {"a stray tab in a structure line of the export's layout, ending in its parcel number, in a tab file",
         exportLayoutStructure('\t', "Checked", true), Told::Refused, 2,
         "the field \"P-7\" in column 34 lies past the last heading of its Struc_Name key record (line 1: 33 "
         "heading(s), the last, \"PARCEL_NUM\", in column 33)" + shifted,
         "Failure to replace the following Structure Information in the Database: \tS02\n", 1, "", "\t"},
        // Read as they stand past a last heading that is text, with the warning.
        {"a misspelt key record after a block ending with its description, in a tab file",
         line({"Cat_Name", "Cat_Description"}) + line({"Struc_Nme", "Struc_Desc", "Cat_Name", "Stream_Name"}) +
             line({"S49", "Corner house", "Res", "Main Creek"}),
         Told::Refused, 2,
         "the field \"Cat_Name\" in column 3 lies past the last heading of its Cat_Name key record (line 1: 2 "
         "heading(s), the last, \"Cat_Description\", in column 2)" + shifted,
         "Failure to store the following Damage Category in Configuration: \tStruc_Nme\n", 2, "", "\t"},
        {"the same in a semicolon file, read as it stands",
         "Cat_Name;Cat_Description;\r\nStruc_Nme;Struc_Desc;Cat_Name;Stream_Name;\r\n"
         "S49;Corner house;Res;Main Creek;\r\n",
         Told::Warned, 2,
         "the field \"Cat_Name\" in column 3 lies past the last heading of its Cat_Name key record (line 1: 2 "
         "heading(s), the last, \"Cat_Description\", in column 2)" + cut +
             "Cat_Description text \"Struc_Desc;Cat_Name;Stream_Name\" was cut there, to \"Struc_Desc" + check,
         "", 2,
         line({"Cat_Name", "Cat_Description"}) + line({"Struc_Nme", "Struc_Desc"}) + line({"S49", "Corner house"}),
         ";"},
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
        // The notes' second part falls under Mod_Name: the module it names, added and assigned
        // nowhere, is told too.
        {"the same line in a semicolon file, whose notes hold a semicolon",
         exportLayoutStructure(';', "Checked; raised in 2001", false), Told::Warned, 2,
         "the field \"P-7\" in column 34 lies past the last heading of its Struc_Name key record (line 1: 33 "
         "heading(s), the last, \"PARCEL_NUM\", in column 33)" + cut + "PARCEL_NUM text \";P-7\" was cut there, to \"" +
             check,
         "", 2, "", ";"},
        // A line of a tab file written with another separator is one name, told.
        {"a category line written with semicolons in a tab file",
         line({"Cat_Name", "Cat_Description", "Cost_Factor"}) + "Public;Schools and halls;1\r\n", Told::Warned, 2,
         "the line gives one field, \"Public;Schools and halls;1\", under a key record of 3 headings (line 1), and it "
         "holds \";\", a separator other than the file's (the tab): the whole line was taken as the name. A line "
         "written with another separator is read as one field.",
         "", 1, "", "\t"},
        {"a plan line written with commas in a semicolon file",
         "Plan_Name;Plan_Desc;\r\nDam,Dam plan\r\n", Told::Warned, 2,
         "the line gives one field, \"Dam,Dam plan\", under a key record of 2 headings (line 1), and it holds \",\", "
         "a separator other than the file's (\";\"): the whole line was taken as the name. A line written with another "
         "separator is read as one field.",
         "", 1, "", ";"},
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
        const CopyImport copy = importIntoCopy(c.text, c.separators);
        const importtest::ImportRun& run = copy.run;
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
            EXPECT_TRUE(copy.after == copy.before) << "after:\n"
                                                   << describe(copy.after) << "before:\n"
                                                   << describe(copy.before);
            continue;
        }
        EXPECT_GT(run.stored, 0) << run.log;
        if (c.same.empty()) continue;
        EXPECT_TRUE(copy.afterWithoutDates == expected) << "after:\n"
                                                        << describe(copy.afterWithoutDates) << "expected:\n"
                                                        << describe(expected);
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
