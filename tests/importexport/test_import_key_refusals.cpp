// A function record whose plan, year, stream, reach or category the study cannot resolve, after
// the lookups added what they add, is refused whole: neither the function it names nor its
// lookup records nor a result's mark is written, the log says why, and econload ends with 25.
// In a study of one year, a year that reads as another number is added under the number it
// reads as, and the log names both.

#include "FrequencyFunction.h"
#include "import_study_fixture.h"
#include "mill_creek_study.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;
using importtest::ImportStudy;
using importtest::line;
using millcreek::kStream;
using millcreek::kStudy;
using testsupport::runProgramInFolder;

// The bytes of the table files (tables and their memo files, not their indexes) of the study
// whose names are among the tables, by file name.
std::map<std::string, std::string> tableFiles(const fs::path& studyFolder, const std::set<std::string>& tables)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(studyFolder)) {
        std::string stem = entry.path().stem().string(), extension = entry.path().extension().string();
        for (std::string* text : {&stem, &extension})
            std::transform(text->begin(), text->end(), text->begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (tables.count(stem) != 0 && extension != ".MDX")
            files[entry.path().filename().string()] = testsupport::readAll(entry.path());
    }
    return files;
}

// The name of the stage-damage function the computed study assigns to the key.
std::string stageDamageNameAt(const fs::path& root, const std::string& plan, const std::string& year,
                              const std::string& reach)
{
    ImportStudy copy(root, kStudy);
    EXPECT_EQ(copy.openResult(), 0);
    AggregateDamageFunction function;
    EXPECT_EQ(copy.study().mp_theAggDamageAssignedManager->readAssignedByNames(function, plan, year, kStream, reach,
                                                                               "Residential"),
              0);
    return trimmedTrailingBlanks(function.getName());
}

class KeyRefusal : public millcreek::ComputedStudyTest {};

TEST_F(KeyRefusal, ARecordWhoseKeyDoesNotResolveWritesNeitherItsFunctionNorALookupNorAMark)
{
    const std::string noYear = "The study has no analysis year \"2O30\" (its years: 2030, 2080).\n";
    const std::string stageDamage = stageDamageNameAt(s_computed, "Without", "2030", "Lower");
    ASSERT_FALSE(stageDamage.empty());
    // The profiles of the first study, one line a station (the same stages and discharges at each).
    std::string profileRows = line({"WSP_Probability"}) +
                              line({"", "", "0.5", "0.2", "0.1", "0.04", "0.02", "0.01", "0.004", "0.002", "0.5", "0.2",
                                    "0.1", "0.04", "0.02", "0.01", "0.004", "0.002"}) +
                              line({"WSP_Station", "Invert", "Stage", "Stage", "Stage", "Stage", "Stage", "Stage",
                                    "Stage", "Stage", "Q", "Q", "Q", "Q", "Q", "Q", "Q", "Q"});
    for (const char* station : {"0", "4000", "8000"})
        profileRows += line({station, "100", "102", "103", "104", "105", "106", "107", "108", "109", "1000", "1500",
                             "2000", "2500", "3000", "3500", "4000", "4500"});
    const struct {
        const char* what;
        std::string text;
        std::set<std::string> tables;  // of the kind: its functions and its lookup records
        std::string failure;           // the log's lines for it
    } cases[] = {
        {"a frequency function under a misspelt year",
         line({"Freq_Name", "Plan", "Year", "Stream", "Reach", "Yrs", "FFtype", "DataType", "Desc"}) +
             line({"Lower 2030", "Without", "2O30", kStream, "Lower", "40", "L", "Q", "Another mean"}) +
             line({"", "LP3", "3.9", "0.25", "0"}),
         {"PROBDATA", "PROBLOOK"},
         "Failure to store the following Frequency Curve: \tLower 2030\n" + noYear + "    Input line 2.\n"},
        {"a rating function under a misspelt year",
         line({"Rate_Name", "Plan", "Year", "Stream", "Reach", "ErrType"}) +
             line({"Lower rating", "Without", "2O30", kStream, "Lower", "N"}) + line({"", "Q", "0", "1000", "30000"}) +
             line({"", "S", "101", "104", "116"}) + line({"", "SN", "0", "0.2", "0.2"}),
         {"RATDATA", "RATLOOK"},
         "Failure to store the following Rating Curve: \tLower rating\n" + noYear + "    Input line 2.\n"},
        {"a levee under a misspelt year",
         line({"Levee_Name", "Plan", "Year", "Stream", "Reach", "ElTop"}) +
             line({"Lower levee", "Levee", "2O30", kStream, "Lower", "99"}),
         {"LEVDATA", "LEVLOOK"},
         "Failure to store the following Levee Data: \tLower levee\n" + noYear + "    Input line 2.\n"},
        {"a stage-damage function under a misspelt year",
         line({"SD_Name", "Plan", "Year", "Stream", "Reach", "Category", "Desc"}) +
             line({stageDamage, "Without", "2O30", kStream, "Lower", "Residential", "Typed"}) +
             line({"", "TStage", "104", "106", "108"}) + line({"", "T", "0", "50", "300"}) +
             line({"", "TN", "0", "5", "30"}),
         {"SDMGDATA", "SDMGLOOK"},
         "Failure to store the following Stage-Aggregated Damage Function. \t" + stageDamage + "\n" + noYear +
             "    Input line 2.\n"},
        {"a frequency function without its reach",
         line({"Freq_Name", "Plan", "Year", "Stream", "Reach", "Yrs", "FFtype", "DataType", "Desc"}) +
             line({"Lower 2030", "Without", "2030", kStream, "", "40", "L", "Q", "Another mean"}) +
             line({"", "LP3", "3.9", "0.25", "0"}),
         {"PROBDATA", "PROBLOOK"},
         "Failure to store the following Frequency Curve: \tLower 2030\nThe record names no damage reach.\n"
         "    Input line 2.\n"},
        {"a profile set without its stream",
         line({"WSP_Name", "Description", "Plan", "Year", "Stream", "Type"}) +
             line({"Mill Creek profiles", "Other events", "Without", "2030", "", "DISCHARGE_FREQ"}) + profileRows,
         {"WSPDATA", "WSPLOOK"},
         "Failure to store the following Water Surface Profile Data: \tMill Creek profiles\n"
         "The record names no stream.\n    Input line 2.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testsupport::TempFolder folder("zebkeys");
        millcreek::copyStudy(s_computed, folder.path());
        const fs::path studyFolder = folder.path() / kStudy;
        const auto before = tableFiles(studyFolder, c.tables);
        ASSERT_EQ(before.size(), 3u) << "a table, its memo file and its lookup table";
        testsupport::writeFile(folder.path() / "misspelt.txt", c.text);
        std::string output;
        EXPECT_EQ(runProgramInFolder(folder.path(), "econload", {kStudy, "1", "./misspelt.txt", "import.log"}, &output),
                  kStatusRecordIncomplete)
            << output;
        EXPECT_NE(output.find("Import incomplete: 1 record(s) refused or not stored, 0 stored"), std::string::npos)
            << output;
        const std::string log = testsupport::readAll(studyFolder / "import.log");
        EXPECT_NE(log.find(c.failure), std::string::npos) << log;
        EXPECT_EQ(log.find("was successfully stored"), std::string::npos) << log;
        EXPECT_TRUE(tableFiles(studyFolder, c.tables) == before) << "the stored functions or lookups changed";
        // No result is out of date: tabout marks none and succeeds.
        EXPECT_EQ(runProgramInFolder(folder.path(), "tabout", {kStudy}, &output), 0) << output;
    }
}

// A study of one year takes a second: the record's year text "2O10" reads as the number 2, which
// is added, the function is stored under it, and the log names the year as stored.
TEST(KeyRefusalOneYear, AYearThatReadsAsAnotherNumberIsAddedUnderThatNumberAndNamedSo)
{
    ImportStudy fixture;
    ASSERT_EQ(fixture.openResult(), 0);
    const std::string setUp = line({"Year_Name"}) + line({"2010"}) + line({"Freq_Name", "Plan", "Year", "Stream",
                                                                            "Reach", "Yrs", "FFtype", "DataType"}) +
                              line({"Early", "Without", "2010", "Main Creek", "R1", "40", "L", "Q"}) +
                              line({"", "LP3", "3", "0.25", "0"});
    ASSERT_EQ(fixture.runImport(setUp).failed, 0);
    const auto run = fixture.runImport(line({"Freq_Name", "Plan", "Year", "Stream", "Reach", "Yrs", "FFtype",
                                             "DataType"}) +
                                       line({"Later", "Without", "2O10", "Main Creek", "R1", "40", "L", "Q"}) +
                                       line({"", "LP3", "3.9", "0.25", "0"}));
    EXPECT_EQ(run.failed, 0) << run.log;
    EXPECT_EQ(run.count(AsciiImport::kCountFrequencyFunctions), 1) << run.log;
    EXPECT_TRUE(run.logHas("The analysis year 2 (read from \"2O10\") was not in the study; it was added for the "
                           "Freq_Name record (input line 2).\n"))
        << run.log;
    FreqFuncAssignManager& functions = *fixture.study().mp_theFreqFuncAssignedManager;
    const struct {
        const char* year;
        const char* name;
        double mean;
    } stored[] = {{"2", "Later", 3.9}, {"2010", "Early", 3.0}};
    for (const auto& s : stored) {
        SCOPED_TRACE(s.year);
        FrequencyFunction function;
        ASSERT_EQ(functions.readAssignedByNames(function, "Without", s.year, "Main Creek", "R1", ""), 0);
        EXPECT_EQ(trimmedTrailingBlanks(function.getName()), s.name);
        double mean = 0.0, deviation = 0.0, skew = 0.0;
        ASSERT_EQ(function.getStatistics(mean, deviation, skew), 0);
        EXPECT_DOUBLE_EQ(mean, s.mean);
    }
}

}  // namespace
