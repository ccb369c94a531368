// Keyword import of water surface profile sets: header, probabilities and cross-sections, the
// study's probability table, and the sets that are not stored.

#include "import_study_fixture.h"

#include "Wsp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using importtest::ImportStudy;
using importtest::line;

// Kept as text, so the same strings go into the import file and, through std::stod, into the
// expected values. The order matters: profile index 0 is 0.5 and index 7 is 0.002.
const std::vector<std::string> kProbabilities = {"0.5", "0.2", "0.1", "0.04", "0.02", "0.01", "0.004", "0.002"};

// Ends each field with a tab, the last one too, so {"a", "b"} gives "a\tb\t\r\n" and the record
// closes with an empty field.
std::string tabbed(const std::vector<std::string>& fields)
{
    std::string text;
    for (const std::string& f : fields) text += f + "\t";
    return text + "\r\n";
}

// The empty headings hold columns of their own, so each header record below must leave the same
// fields empty: 13 fields, with the plan in the fourth and the year in the sixth.
const std::string kSetKey =
    line({"WSP_Name", "Description", "", "Plan", "", "Year", "", "Stream", "", "Type", "", "Notes", ""});

// A discharge-frequency set: probabilities listed for the stage and the discharge columns.
std::string dischargeSet(const std::string& name, const std::vector<double>& stations)
{
    // The bar in the notes stands for a line break: "first|second" is read back as two lines.
    std::string text = kSetKey + line({name, "Profiles of 2010", "", "Without", "", "2010", "", "Main Creek", "",
                                       "DISCHARGE_FREQ", "", "first|second", ""});
    text += "WSP_Probability\r\n";
    // Two empty fields stand above WSP_Station and Invert, and a third separates the two groups,
    // so each probability lies in the column of its Stage or Q heading.
    std::vector<std::string> probabilities = {"", ""};
    for (const auto& p : kProbabilities) probabilities.push_back(p);
    probabilities.push_back("");
    for (const auto& p : kProbabilities) probabilities.push_back(p);
    text += tabbed(probabilities);
    std::vector<std::string> key = {"WSP_Station", "Invert"};
    for (int i = 0; i < 8; ++i) key.push_back("Stage");
    key.push_back("");
    for (int i = 0; i < 8; ++i) key.push_back("Q");
    text += tabbed(key);
    for (double station : stations) {
        // Every value follows from the station: 100 gives the invert 81, the stages 91 to 98 and
        // the discharges 1000 to 8000. Rows keep the caller's order, which lets a test pass
        // stations unsorted.
        std::vector<std::string> row = {std::to_string(station), std::to_string(station / 100.0 + 80.0)};
        for (int i = 0; i < 8; ++i) row.push_back(std::to_string(station / 100.0 + 90.0 + i));
        row.push_back("");
        for (int i = 0; i < 8; ++i) row.push_back(std::to_string(1000.0 * (i + 1)));
        text += tabbed(row);
    }
    return text;
}

class ProfileImport : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running on a study that did not open.
    void SetUp() override { ASSERT_EQ(fixture.openResult(), 0); }
    Study& study() { return fixture.study(); }
    ImportStudy fixture;
};

TEST_F(ProfileImport, DischargeSetIsStoredSortedAndTheProbabilityTableHoldsEachProbabilityOnce)
{
    // Descending stations make the import sort them.
    const auto run = fixture.runImport(dischargeSet("WSP 2010", {300.0, 200.0, 100.0}));
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.count(AsciiImport::kCountProfileSets), 1) << run.log;
    EXPECT_TRUE(run.logHas("\nWater Surface Profiles Sorted by ascending station.")) << run.log;

    Wsp set;
    ASSERT_EQ(study().mp_theWspAssignedManager->readAssignedByNames(set, "Without", "2010", "Main Creek", "", ""), 0);
    EXPECT_EQ(set.getName(), "WSP 2010");
    EXPECT_EQ(set.getDescription(), "Profiles of 2010");
    EXPECT_EQ(set.getNotes(), "first\nsecond");
    EXPECT_EQ(set.getDataType(), 1);
    ASSERT_EQ(set.getNumSections(), 3);
    ASSERT_EQ(set.getNumProfiles(), 8);
    EXPECT_DOUBLE_EQ(set.stationAt(0), 100.0);
    EXPECT_DOUBLE_EQ(set.stationAt(2), 300.0);
    double stage = 0, discharge = 0;
    // Section 0 must be station 100 once sorted: its last stage is 1 + 90 + 7 = 98. Left in file
    // order it would be station 300, with 100.
    ASSERT_EQ(set.getStageAndDischarge(0, 7, stage, discharge), 0);
    EXPECT_DOUBLE_EQ(stage, 1.0 + 90.0 + 7);
    EXPECT_DOUBLE_EQ(discharge, 8000.0);
    EXPECT_DOUBLE_EQ(set.probabilities().getProbability(0), 0.5);
    EXPECT_DOUBLE_EQ(set.probabilities().getProbability(7), 0.002);

    WspProbabilities& table = *study().mp_wspProbabilities;
    ASSERT_EQ(table.readTable(), 0);
    // The record lists 16 values, eight for the stages and the same eight for the discharges, yet
    // the table keeps eight.
    ASSERT_EQ(table.getCount(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(table.getProbability(i), std::stod(kProbabilities[i]));
}

TEST_F(ProfileImport, StageSetWithSevenProfilesIsNotStored)
{
    std::string text = kSetKey + line({"Short", "", "", "Without", "", "2010", "", "Main Creek", "", "STAGE_FREQUENCY",
                                       "", "", ""});
    // Seven probabilities after the two empty fields, one short of the eight the import asks for.
    text += "WSP_Probability\r\n" + tabbed({"", "", "0.5", "0.2", "0.1", "0.04", "0.02", "0.01", "0.004"});
    text += tabbed({"WSP_Station", "Invert", "Stage", "Stage", "Stage", "Stage", "Stage", "Stage", "Stage"});
    text += tabbed({"100", "80", "90", "91", "92", "93", "94", "95", "96"});
    const auto run = fixture.runImport(text);
    // A set that is not stored does not fail the import as a whole; the count and the log tell of
    // it.
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.count(AsciiImport::kCountProfileSets), 0);
    EXPECT_TRUE(run.logHas("Number of profiles is less than 8 (7)\n"
                           "Failure to store the following Water Surface Profile Data: \tShort\n"))
        << run.log;
    EXPECT_TRUE(run.logHas("    Input line 2.\n")) << run.log;
    Wsp set;
    EXPECT_NE(study().mp_theWspAssignedManager->readAssignedByNames(set, "Without", "2010", "Main Creek", "", ""), 0);
}

TEST_F(ProfileImport, AssignOnlyRecordAssignsTheStoredSetAtAnotherStream)
{
    std::string text = dischargeSet("Shared", {100.0, 200.0});
    // The second header repeats the name with the type ASSIGN and brings no probabilities or
    // cross-sections of its own.
    text += kSetKey + line({"Shared", "", "", "Without", "", "2010", "", "Side Creek", "", "ASSIGN", "", "", ""}) + "\r\n";
    const auto run = fixture.runImport(text);
    ASSERT_EQ(run.result, 0);
    // The assignment does not count as a second profile set.
    EXPECT_EQ(run.count(AsciiImport::kCountProfileSets), 1) << run.log;
    Wsp set;
    ASSERT_EQ(study().mp_theWspAssignedManager->readAssignedByNames(set, "Without", "2010", "Side Creek", "", ""), 0)
        << run.log;
    EXPECT_EQ(set.getName(), "Shared");
    EXPECT_TRUE(run.logHas("Water Surface Profile Shared was successfully stored.\n"
                           "Plan: Without   Year: 2010     Stream: Side Creek\n"))
        << run.log;
}

TEST_F(ProfileImport, SetAtAThirdYearIsRefusedWithTheLineOfItsHeader)
{
    // Fills the study's two years first, so that the year of the set imported next is a third.
    ASSERT_EQ(fixture.runImport(line({"Year_Name"}) + line({"2010"}) + line({"2040"})).result, 0);
    std::string text = dischargeSet("Later", {100.0, 200.0});
    // The tabs on both sides match the whole year field only; the description "Profiles of 2010",
    // which comes earlier, has a space before its 2010 and stays as it is.
    const std::string year = "\t2010\t";
    text.replace(text.find(year), year.size(), "\t2060\t");
    const auto run = fixture.runImport(line({"Plan_Name"}) + line({"Without"}) + text);
    ASSERT_EQ(run.result, 0);
    EXPECT_TRUE(run.logHas("Failure to store the following Water Surface Profile Data: \tLater\n"
                           "The number of years is at the maximum. Another year cannot be added.\n"
                           "    Input line 4.\n"))
        << run.log;
    // The refused year 2060 is not added, while the plan record ahead of the set still counts.
    EXPECT_EQ(study().mp_yearList->getRecordCount(), 2);
    EXPECT_EQ(run.count(AsciiImport::kCountPlans), 1);
}

}  // namespace
