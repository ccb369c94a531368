// Keyword import of plans, analysis years, streams, damage reaches, damage categories, structure
// modules and their assignments; the run's results, refusals and warnings.

#include "import_study_fixture.h"

#include "DamageCategory.h"
#include "DamageReach.h"
#include "Stream.h"
#include "StructureModule.h"
#include "Year.h"

#include <gtest/gtest.h>

namespace {

using importtest::ImportStudy;
using importtest::line;

// Runs small keyword files through the importer against a freshly opened study and compares what
// the study then holds, and what the log says, with the text that went in. A test joins key
// records and data records into one string, hands it to the fixture's runImport, and gets back a
// run object with the result code, the counts, the warnings and the log. It then reads the objects
// back through the study's lists, mostly by the plan and reach helpers. The study lives as long as
// the fixture, so a second import in the same test works on what the first one stored. Options set
// on the fixture must be in place before the import they are meant to affect.
class ConfigurationImport : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // study that did not open.
    void SetUp() override { ASSERT_EQ(fixture.openResult(), 0); }
    Study& study() { return fixture.study(); }

    // Uses EXPECT because the ASSERT macros return void and cannot stand in a function that
    // returns a value. After a failed read the caller still gets the default Plan, so a missing
    // plan may show up as two failures: this one and the comparison that follows.
    Plan plan(const std::string& name)
    {
        Plan p;
        EXPECT_EQ(study().mp_planList->readObjectByName(name, p), 0) << name;
        return p;
    }
    // A reach name is unique only within its stream, so the stream's id is found first and the
    // reach is looked up under it.
    DamageReach reach(const std::string& stream, const std::string& name)
    {
        DamageReach r;
        const int streamId = study().mp_streamList->findIdByName(stream);
        const int id = study().mp_damageReachList->findIdByNameInStream(streamId, name);
        // Ids of stored objects are above 0; tests for absent names expect an id below 0.
        EXPECT_GT(id, 0) << stream << " / " << name;
        EXPECT_EQ(study().mp_damageReachList->readById(id, r), 0);
        return r;
    }

    ImportStudy fixture;
};

TEST_F(ConfigurationImport, PlansYearsStreamsCategoriesAndModulesTakeTheFileValues)
{
    // Each key record switches the kind of the records after it, so one string carries six kinds.
    // The assignment comes last because it refers to a plan, a year and a module defined further
    // up. The blank line before Cat_Name checks that an empty line does no harm between two kinds.
    const std::string text = line({"Plan_Name", "Plan_Desc"}) + line({"Without", "No project"}) +
                             line({"Levee 10", "Ten-foot levee"}) + line({"Year_Name"}) + line({"2010"}) +
                             line({"2040"}) + line({"Strm_Nme", "Strm_Desc"}) + line({"Main Creek", "The main stem"}) +
                             "\r\n" + line({"Cat_Name", "Cat_Description", "Cost_Factor"}) +
                             line({"Res", "Residential", "1.25"}) + line({"Com", "Commercial", ""}) +
                             line({"Mod_Name", "Mod_Desc"}) + line({"North side", "Structures north of the creek"}) +
                             line({"SM_PLAN", "SM_YEAR", "SM_MODULE"}) + line({"Levee 10", "2040", "North side"});
    const auto run = fixture.runImport(text);
    ASSERT_EQ(run.result, 0) << run.log;
    EXPECT_EQ(run.count(AsciiImport::kCountPlans), 2);
    EXPECT_EQ(run.count(AsciiImport::kCountYears), 2);
    EXPECT_EQ(run.count(AsciiImport::kCountStreams), 1);
    EXPECT_EQ(run.count(AsciiImport::kCountCategories), 2);
    EXPECT_EQ(run.warnings, 0) << run.log;

    EXPECT_EQ(plan("Without").getDescription(), "No project");
    // The study already holds a plan named "Without", so its record rewrites that plan; the sort
    // class, which the file does not give, is expected to be 0.
    EXPECT_EQ(plan("Without").getSortClass(), 0);
    EXPECT_EQ(plan("Levee 10").getDescription(), "Ten-foot levee");
    EXPECT_EQ(study().mp_yearList->getRecordCount(), 2);
    EXPECT_GT(study().mp_yearList->findIdByName("2040"), 0);
    Stream stream;
    ASSERT_EQ(study().mp_streamList->readObjectByName("Main Creek", stream), 0);
    EXPECT_EQ(stream.getDescription(), "The main stem");

    DamageCategory category;
    ASSERT_EQ(study().mp_damageCategoryList->readByName("Res", category), 0);
    EXPECT_EQ(category.getDescription(), "Residential");
    EXPECT_DOUBLE_EQ(category.getPriceFactor(), 1.25);
    // The same object is read into again. It held 1.25 from "Res", so finding -901 shows that the
    // read replaced the old factor.
    ASSERT_EQ(study().mp_damageCategoryList->readByName("Com", category), 0);
    EXPECT_DOUBLE_EQ(category.getPriceFactor(), -901.0);  // an empty price factor is unset

    StructureModuleAssignManager& modules = *study().mp_structureModuleAssignedManager;
    StructureModule module;
    ASSERT_EQ(modules.getModuleData()->readByName("North side", module), 0);
    EXPECT_EQ(module.getDescription(), "Structures north of the creek");
    // This lookup returns 0 when the assignment exists and something else when it does not. The
    // second call changes just the plan, which shows that the assignment was not spread over the
    // other plans.
    EXPECT_EQ(modules.findAssignmentByNames("North side", "Levee 10", "2040"), 0);
    EXPECT_NE(modules.findAssignmentByNames("North side", "Without", "2040"), 0);
    EXPECT_TRUE(run.logHas("Plan Levee 10 was successfully stored."));
    EXPECT_TRUE(run.logHas("Summary of Import"));
}

TEST_F(ConfigurationImport, ReachesTakeStationsAndBankWordsAndCreateTheirStream)
{
    // The bank column covers a full word, a single letter, an unknown word, an empty field and
    // "Both". No Strm_Nme record comes first, so both streams have to be made from the reach
    // records.
    const std::string text = line({"Rch_Name", "Rch_Desc", "Stream_Nme", "Beg_Sta", "End_Sta", "Bank", "Index_Sta"}) +
                             line({"R1", "Lower reach", "Main Creek", "0", "1500.5", "right", "700"}) +
                             line({"R2", "", "Main Creek", "1500.5", "3000", "l", "2000"}) +
                             line({"R3", "", "Main Creek", "3000", "4000", "north", "3500"}) +
                             line({"R4", "", "Main Creek", "4000", "5000", "", "4500"}) +
                             line({"R1", "Other stream", "Side Creek", "10", "20", "Both", "15"});
    const auto run = fixture.runImport(text);
    ASSERT_EQ(run.result, 0);
    // Five are counted, so R3 with its unknown bank word "north" is stored and not refused.
    EXPECT_EQ(run.count(AsciiImport::kCountReaches), 5) << run.log;

    const DamageReach r1 = reach("Main Creek", "R1");
    EXPECT_EQ(r1.getDescription(), "Lower reach");
    EXPECT_DOUBLE_EQ(r1.getStation(DamageReach::kBeginning), 0.0);
    EXPECT_DOUBLE_EQ(r1.getStation(DamageReach::kEnding), 1500.5);
    EXPECT_DOUBLE_EQ(r1.getStation(DamageReach::kIndex), 700.0);
    // Banks are stored as 0 for left, 1 for right and 2 for both. An unknown word and an empty
    // field both end as 2.
    EXPECT_EQ(r1.getBank(), 1);
    EXPECT_EQ(reach("Main Creek", "R2").getBank(), 0);
    EXPECT_EQ(reach("Main Creek", "R3").getBank(), 2);
    EXPECT_EQ(reach("Main Creek", "R4").getBank(), 2);
    // A reach name on another stream is another reach; the first keeps its values.
    EXPECT_EQ(reach("Side Creek", "R1").getDescription(), "Other stream");
    EXPECT_EQ(reach("Main Creek", "R1").getDescription(), "Lower reach");
    Stream stream;
    ASSERT_EQ(study().mp_streamList->readObjectByName("Side Creek", stream), 0);
    // A stream made from a reach record has no description of its own in the file, so it gets this
    // fixed text.
    EXPECT_EQ(stream.getDescription(), "Stream added during import");
}

// A record of any kind that names a plan, year, stream, reach or category the study lacks adds
// it when it is stored (a typo such as "Levy" for "Levee" makes a plan of its own): the log names
// each one added, once, with the record's keyword and its input line. An ASSIGN record of a
// function the study does not hold is refused and adds nothing.
TEST_F(ConfigurationImport, WhatARecordAddsToTheStudyIsNamedInTheLog)
{
    // The trailing numbers are input lines, which the expected messages quote; adding or removing
    // a record here shifts the numbers in the table below. The two years that get added, 2030 and
    // 2080, just fit the limit of two years in a study.
    const std::string text =
        line({"Rch_Name", "Stream_Nme"}) + line({"Upper", "Otter River"}) +                                  // 1-2
        line({"WSP_Name", "Plan", "Year", "Stream", "Type"}) + line({"Profiles", "Levy", "2030", "Mill Creek", "ASSIGN"}) +
        line({"Freq_Name", "Plan", "Year", "Stream", "Reach", "Yrs"}) +                                      // 5
        line({"F", "Without", "2080", "Mill Creek", "Lower", "ASSIGN"}) +
        line({"Rate_Name", "Plan", "Year", "Stream", "Reach", "ErrType"}) +                                  // 7
        line({"R", "Alt", "2030", "Mill Creek", "Middle", "ASSIGN"}) +
        line({"Levee_Name", "Plan", "Year", "Stream", "Reach", "ElTop"}) +                                   // 9
        line({"L", "Levee", "2030", "Cedar Run", "Lower", "107"}) +
        line({"SD_Name", "Plan", "Year", "Stream", "Reach", "Category", "Desc"}) +                           // 11
        line({"S", "Levy", "2030", "Mill Creek", "Upper", "Resi", "ASSIGN"}) +
        line({"Occ_Name", "Occ_Description", "Cat_Name", "Parameter", "Start_Data"}) +                       // 13
        line({"RES", "Homes", "Com", "Stage", "0", "1", "2"}) + line({"RES", "", "", "S", "0", "10", "20"}) +
        // Names the records above added: nothing more is told.
        line({"Levee_Name", "Plan", "Year", "Stream", "Reach", "ElTop"}) +                                   // 16
        line({"L2", "Levy", "2080", "Otter River", "Upper", "108"});
    const auto run = fixture.runImport(text);
    ASSERT_EQ(run.result, 0) << run.log;

    // One expected log message: the kind and name of the added object, then the keyword and input
    // line of the record that caused it.
    struct Added {
        const char* what;
        const char* name;
        const char* keyword;
        int line;
    };
    const Added added[] = {
        {"stream", "Otter River", "Rch_Name", 2},
        {"plan", "Levee", "Levee_Name", 10},
        {"analysis year", "2030", "Levee_Name", 10},
        {"stream", "Cedar Run", "Levee_Name", 10},
        {"damage reach", "Cedar Run, Lower", "Levee_Name", 10},
        {"damage category", "Com", "Occ_Name", 14},
        {"plan", "Levy", "Levee_Name", 17},
        {"analysis year", "2080", "Levee_Name", 17},
    };
    // Each refused function must be logged by name with the not-found status text directly beneath
    // it.
    for (const char* function : {"Profiles", "F", "R", "S"})
        EXPECT_TRUE(run.logHas("\t" + std::string(function) + "\n" + std::string(statusCodeText(kStatusNotFound)) + "\n"))
            << run.log;
    std::size_t told = 0;
    // Counts the messages one by one, restarting one character past the last hit. Checking the
    // texts alone would miss a message told twice or an addition that nobody expected; the equal
    // count rules out both.
    for (std::size_t at = run.log.find("was not in the study"); at != std::string::npos;
         at = run.log.find("was not in the study", at + 1))
        ++told;
    EXPECT_EQ(told, std::size(added)) << run.log;
    for (const Added& a : added) {
        const std::string expected = "The " + std::string(a.what) + " " + a.name +
                                     " was not in the study; it was added for the " + a.keyword +
                                     " record (input line " + std::to_string(a.line) + ").\n";
        EXPECT_TRUE(run.logHas(expected)) << expected << run.log;
    }
    // The plan stays added, with the description that says how it came.
    EXPECT_EQ(plan("Levy").getDescription(), "Plan added during import");
}

TEST_F(ConfigurationImport, YearFieldsReadTheirLeadingNumberAndAThirdYearIsRefused)
{
    const std::string text = line({"Year_Name"}) + line({"2010x"}) + line({"abc"}) + line({"0"}) + line({"2020"}) +
                             line({"2030"}) + line({"2010"});
    const auto run = fixture.runImport(text);
    ASSERT_EQ(run.result, 0);
    EXPECT_GT(study().mp_yearList->findIdByName("2010"), 0);
    EXPECT_GT(study().mp_yearList->findIdByName("2020"), 0);
    // An id below 0 means that the name is not in the list.
    EXPECT_LT(study().mp_yearList->findIdByName("2030"), 0);
    EXPECT_EQ(study().mp_yearList->getRecordCount(), 2);
    // 2010x reads 2010 with a warning on its line; abc is refused with a warning, 0 is dropped
    // without a word.
    EXPECT_TRUE(run.logHas("Warning, line 2: the number field \"2010x\"")) << run.log;
    EXPECT_TRUE(run.logHas("it was read as 2010.")) << run.log;
    EXPECT_TRUE(run.logHas("Warning, line 3: the field \"abc\" of Year_Name holds no number; the record is refused.\n"
                           "Failure to store the following Year in Configuration: \tabc\n"))
        << run.log;
    // One for 2010x and one for abc. The third year is logged as a failure, not as a warning.
    EXPECT_EQ(run.warnings, 2) << run.log;
    EXPECT_EQ(run.failed, 2) << run.log;  // abc and the third year
    EXPECT_TRUE(run.logHas("Maximum number of years is limited to 2 years.\n"
                           "Failure to store the following Year in Configuration: \t2030\n"
                           "The number of years is at the maximum. Another year cannot be added.\n"
                           "    Input line 6.\n"))
        << run.log;
    // A year already present is rewritten however many years the study holds.
    EXPECT_TRUE(run.logHas("Year 2010 was successfully stored.")) << run.log;
    // Counts records stored, not distinct years: 2010x, 2020 and the rewrite of 2010 give 3,
    // although the list holds 2.
    EXPECT_EQ(run.count(AsciiImport::kCountYears), 3);
}

// The limits are 32 for a name and 64 for a description: 40 letters are cut to 32, and 70 to 64.
TEST_F(ConfigurationImport, LongNamesAndDescriptionsAreCutWithAWarning)
{
    const std::string longName(40, 'N');
    const std::string longDescription(70, 'd');
    const auto run = fixture.runImport(line({"Plan_Name", "Plan_Desc"}) + line({longName, longDescription}));
    ASSERT_EQ(run.result, 0);
    // The plan is found under the cut name; the log, however, quotes the full name from the file.
    const Plan stored = plan(std::string(32, 'N'));
    EXPECT_EQ(stored.getDescription(), std::string(64, 'd'));
    EXPECT_TRUE(run.logHas("Warning, line 2: the name \"" + longName + "\" is longer than 32 characters")) << run.log;
    EXPECT_TRUE(run.logHas("Warning, line 2: the description \"" + longDescription + "\" is longer than 64")) << run.log;
}

// A cut at exactly 32 bytes would keep the first byte of the two-byte letter and leave broken
// UTF-8, so the whole letter goes and 31 bytes remain.
TEST_F(ConfigurationImport, NamesKeepTheirLettersAndAreCutBetweenCharacters)
{
    // "É" and "é" take two bytes each in UTF-8; the name of 31 letters and an "é" takes 33 bytes.
    const std::string longName = std::string(31, 'N') + "\xC3\xA9";
    // A hex escape takes in all hex digits that follow it, so a letter from a to f right after one
    // of these would change the byte. Here a "t", a space or the closing quote ends each escape.
    const auto run =
        fixture.runImport(line({"Plan_Name", "Plan_Desc"}) + line({"\xC3\x89tat", "\xC3\x89tat du projet"}) +
                          line({"Caf\xC3\xA9", "Caf\xC3\xA9 au bord"}) + line({longName, ""}));
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.failed, 0) << run.log;
    EXPECT_EQ(plan("\xC3\x89tat").getDescription(), "\xC3\x89tat du projet");
    EXPECT_EQ(plan("Caf\xC3\xA9").getDescription(), "Caf\xC3\xA9 au bord");
    // Cut to 31 bytes, not inside the "é", with the warning of a name longer than its field.
    EXPECT_GT(study().mp_planList->findIdByName(std::string(31, 'N')), 0) << run.log;
    EXPECT_TRUE(run.logHas("Warning, line 4: the name \"" + longName + "\" is longer than 32 characters; it was cut "
                           "to \"" + std::string(31, 'N') + "\"."))
        << run.log;
    EXPECT_EQ(run.warnings, 1) << run.log;
}

// A NUL byte ends a text where the study's fields end it: the name is cut there with a warning,
// the log names the plan as stored, and a second name equal to it up to the NUL rewrites that
// plan as a record of a stored name does.
TEST_F(ConfigurationImport, ANulByteCutsItsNameThereWithAWarning)
{
    // The explicit lengths are needed because building a string from a bare literal stops at the
    // first NUL. The second name also has a space before its NUL; once that is dropped, both names
    // come down to "Nu".
    const std::string first = std::string("Nu\0ll", 5), second = std::string("Nu \0xx", 6);
    const auto run = fixture.runImport(line({"Plan_Name", "Plan_Desc"}) + line({first, "First"}) +
                                       line({second, std::string("Second\0 part", 12)}));
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.failed, 0) << run.log;
    EXPECT_EQ(run.outcome, 0) << run.log;
    // Two records were stored into one plan, so the count is 2 while the list gains a single
    // entry.
    EXPECT_EQ(run.count(AsciiImport::kCountPlans), 2) << run.log;
    EXPECT_EQ(plan("Nu").getDescription(), "Second");
    EXPECT_EQ(study().mp_planList->getRecordCount(), 2);  // "Without" and "Nu"
    // Each expected text spans several log lines, which also fixes the order: the warnings of a
    // record come directly before its success message.
    for (const char* told :
         {"Warning, line 2: the Plan_Name field holds a NUL byte; its text was cut there, to \"Nu\".\n"
          "Plan Nu was successfully stored.\n",
          "Warning, line 3: the Plan_Name field holds a NUL byte; its text was cut there, to \"Nu\".\n"
          "Warning, line 3: the Plan_Desc field holds a NUL byte; its text was cut there, to \"Second\".\n"
          "Plan Nu was successfully stored.\n"})
        EXPECT_TRUE(run.logHas(told)) << run.log;
    // Searches for a char, not a C string, since a NUL in a C string would just end the search
    // text.
    EXPECT_EQ(run.log.find('\0'), std::string::npos);
    EXPECT_EQ(run.warnings, 3) << run.log;
}

TEST_F(ConfigurationImport, RecordsBeforeAnyKeyRecordAreToldTenTimesWithTheirLines)
{
    std::string text;
    for (int i = 0; i < 12; ++i) text += line({"Plan " + std::to_string(i), "no key record"});
    text += line({"Plan_Name", "Plan_Desc"}) + line({"Alternative", "after the key"});
    const auto run = fixture.runImport(text);
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.rejected, 10);
    std::size_t told = 0;
    for (std::size_t at = run.log.find("Error, KOV-ZEB does not know the type of data"); at != std::string::npos;
         at = run.log.find("Error, KOV-ZEB does not know the type of data", at + 1))
        ++told;
    EXPECT_EQ(told, 10u);
    EXPECT_TRUE(run.logHas("Error, KOV-ZEB does not know the type of data which you are importing.\n"
                           "       You must include an input record with one of the following keywords:\n"
                           "           Cat_Name\n           Occ_Name\n           Struc_Name\n"
                           "       and include field keywords such as \"Struc_Val\".\n    Input line 1.\n"))
        << run.log;
    EXPECT_TRUE(run.logHas("    Input line 10.\nNumber of rejected records exceeds 10;  Error message discontinued."));
    EXPECT_FALSE(run.logHas("Input line 11."));
    // The rest of the file is imported; nothing of the rejected lines is.
    EXPECT_EQ(run.count(AsciiImport::kCountPlans), 1);
    EXPECT_LT(study().mp_planList->findIdByName("Plan 0"), 0);
}

TEST_F(ConfigurationImport, TraceLevelZeroDropsRecordsBeforeAKeyRecordSilently)
{
    // The level has to be set before the import, since the run is what reads it.
    fixture.options().setEconTraceLevel(0);
    const auto run = fixture.runImport(line({"Loose", "record"}) + line({"Plan_Name"}) + line({"Quiet plan"}));
    ASSERT_EQ(run.result, 0);
    EXPECT_FALSE(run.logHas("does not know the type of data"));
    EXPECT_EQ(run.count(AsciiImport::kCountPlans), 1);
}

TEST_F(ConfigurationImport, ObjectsTheFileDoesNotNameAreUnchanged)
{
    // The first import lays down the state that the second must leave alone; if it fails there is
    // nothing to compare, hence ASSERT.
    ASSERT_EQ(fixture.runImport(line({"Plan_Name", "Plan_Desc"}) + line({"Kept", "Stays as it is"}) +
                                line({"Changed", "First text"}) + line({"Cat_Name", "Cat_Description", "Cost_Factor"}) +
                                line({"Ag", "Agricultural", "0.8"}))
                  .result,
              0);
    const auto run = fixture.runImport(line({"Plan_Name", "Plan_Desc"}) + line({"Changed", "Second text"}));
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(plan("Kept").getDescription(), "Stays as it is");
    EXPECT_EQ(plan("Changed").getDescription(), "Second text");
    DamageCategory category;
    ASSERT_EQ(study().mp_damageCategoryList->readByName("Ag", category), 0);
    EXPECT_DOUBLE_EQ(category.getPriceFactor(), 0.8);
    // "Without", which the study starts with, plus "Kept" and "Changed": the second import
    // rewrites its plan and adds none.
    EXPECT_EQ(study().mp_planList->getRecordCount(), 3);
}

// The second and third files have no Plan_Desc column. With the switch at 1 the stored description
// survives; with 0 it is emptied. The order matters, because the kept text must still be there for
// the last import to clear.
TEST_F(ConfigurationImport, UpdateSwitchDecidesTheValuesOfKeywordsTheKeyRecordLeavesOut)
{
    ASSERT_EQ(fixture.runImport(line({"Plan_Name", "Plan_Desc"}) + line({"P", "Described"})).result, 0);
    fixture.options().setEconUpdateImport(1);
    ASSERT_EQ(fixture.runImport(line({"Plan_Name"}) + line({"P"})).result, 0);
    EXPECT_EQ(plan("P").getDescription(), "Described");
    fixture.options().setEconUpdateImport(0);
    ASSERT_EQ(fixture.runImport(line({"Plan_Name"}) + line({"P"})).result, 0);
    EXPECT_EQ(plan("P").getDescription(), "");
}

// The importer is used directly here, as the paths themselves are under test. Setting a path
// succeeds even when nothing can be opened there; the failure appears in run(), as 1 for the input
// file and 2 for the log file.
TEST_F(ConfigurationImport, RunResultsForFilesThatCannotBeOpened)
{
    {
        AsciiImport importer;
        ASSERT_EQ(importer.setInputFile((fixture.root() / "no such file.txt").string()), 0);
        ASSERT_EQ(importer.setLogFile((fixture.root() / "log.txt").string()), 0);
        EXPECT_EQ(importer.run(), 1);
        // No log file is left behind when the input is missing, so a failed run does not create an
        // empty log.
        EXPECT_FALSE(std::filesystem::exists(fixture.root() / "log.txt"));
    }
    {
        const auto input = fixture.writeFile("plans.txt", line({"Plan_Name"}) + line({"Never"}));
        AsciiImport importer;
        ASSERT_EQ(importer.setInputFile(input.string()), 0);
        ASSERT_EQ(importer.setLogFile((fixture.root() / "missing folder" / "log.txt").string()), 0);
        EXPECT_EQ(importer.run(), 2);
    }
    // The input was readable in the second case, yet without a log nothing of it is imported.
    EXPECT_LT(study().mp_planList->findIdByName("Never"), 0);
}

// No input path is set, so the importer has to take it from the study the fixture has open. Both
// sides are compared as paths, which go by their components and not by the raw text.
TEST_F(ConfigurationImport, DefaultInputFileLiesInTheStudyFolder)
{
    AsciiImport importer;
    EXPECT_EQ(std::filesystem::path(importer.getInputPath()),
              fixture.studyFolder() / AsciiImportExport::kDefaultInputFile);
}

}  // namespace
