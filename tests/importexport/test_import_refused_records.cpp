// A record the import tells refused changes nothing: the study's tables after the import equal
// those before it, whole. A profile set's cross-sections are read by their headings: a row that
// holds a field too many or too few, or a key record that does not tell the profiles apart,
// refuses the set, and the stored set of its name stays. A function record refused at its header
// adds no plan, year, stream or reach, and a reach or structure line refused adds no stream,
// category, occupancy type or module; an occupancy type with a row the import does not know is
// refused whole; a profile set that ends without cross-sections is told; and the probability
// record of a set not stored, which still writes the study's list, is noted on its line.

#include "heads_study.h"

#include "NumberConversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace headstest;

class ImportRefusedRecords : public HeadsStudyTest {
protected:
    struct Case {
        const char* what;
        std::string text;
        int failed;                  // records refused or not stored
        std::vector<std::string> told;  // lines of the log, whole ("Warning, line 6: ...")
        std::string separators = "\t";
    };

    // Imports each case's text into a copy of the study: the outcome 25, the failures and the lines
    // told, and every table as it was before the import.
    void expectRefusedWhole(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const CopyImport copy = importIntoCopy(c.text, c.separators);
            const importtest::ImportRun& run = copy.run;
            ASSERT_EQ(run.result, 0);
            EXPECT_EQ(run.failed, c.failed) << run.log;
            EXPECT_EQ(run.outcome, kStatusRecordIncomplete) << run.log;
            for (const std::string& told : c.told) EXPECT_TRUE(run.logHas(told + "\n")) << told << "\n" << run.log;
            EXPECT_TRUE(copy.after == copy.before) << "after:\n"
                                                   << describe(copy.after) << "before:\n"
                                                   << describe(copy.before);
        }
    }
};

// The set "Main profiles" of the study again, at the same plan, year and stream: its header, its
// probabilities (line 4) and the station key record (line 5), then the rows given.
std::string profileSet(const std::string& stationKey, const std::string& rows)
{
    return line({"WSP_Name", "Description", "Plan", "Year", "Stream", "Type"}) +
           line({"Main profiles", "Eight events", "Without", "2010", "Main Creek", "DISCHARGE_FREQ"}) +
           line({"WSP_Probability"}) + kProbabilities + stationKey + rows;
}

const std::string kFirstRow =
    "0\t95\t96\t96.5\t97\t97.5\t98\t98.5\t99\t99.5\t100\t200\t300\t400\t500\t600\t700\t800\r\n";

// What the import notes of the probability record of line 4 when the set is not stored.
const std::string kListKept =
    "Note, line 4: the study's profile-probability list now holds 0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.004, 0.002, "
    "written from this probability record, though the profile set \"Main profiles\" it came with was not stored; the "
    "profile editor and new profile sets start from this list.";

TEST_F(ImportRefusedRecords, AStationRowOrKeyRecordThatDoesNotTellItsProfilesApartRefusesTheSet)
{
    const std::string refusedSet = "The Water Surface Profile Data Main profiles is refused: ";
    std::string sevenStages = kStationKey;
    sevenStages.erase(sevenStages.find("Stage\t"), 6);
    std::string misspelt = kStationKey;
    misspelt.replace(misspelt.find("Stage\tStage\tStage\tStage\t") + 18, 5, "Stgae");
    expectRefusedWhole({
        {"a stray empty field after the fourth stage",
         profileSet(kStationKey, kFirstRow +
                                     "2500\t97\t98\t98.5\t99\t99.5\t\t100\t100.5\t101\t101.5\t100\t200\t300\t400"
                                     "\t500\t600\t700\t800\r\n"),
         1,
         {"Warning, line 7: the field \"800\" in column 19 lies past the last heading of its WSP_Station key record "
          "(line 5: 18 heading(s), the last, \"Q\", in column 18): a stray separator, or a heading the key record "
          "lacks, shifts the fields of the line under other keywords; the record is refused.",
          refusedSet + "a line of it holds fields past its key record's headings (see the warning above).",
          kListKept}},
        {"a row whose last discharge is missing",
         profileSet(kStationKey,
                    kFirstRow +
                        "2500\t97\t98\t98.5\t99\t99.5\t100\t100.5\t101\t101.5\t100\t200\t300\t400\t500\t600\t700\r\n"),
         1,
         {"Warning, line 7: the \"Q\" field of the profile 0.002 is empty, in column 18 of its WSP_Station key record "
          "(line 5): every profile takes its value at every cross-section (-901 for none), and a separator missing or "
          "one too many shifts the profiles of the line; the profile set is refused.",
          refusedSet + "a cross-section line of it gives a value outside its key record's headings or leaves a "
                       "profile's value out (see the warning above)."}},
        {"a field under the empty heading between the stages and the discharges",
         profileSet(line({"WSP_Station", "Invert", "Stage", "Stage", "Stage", "Stage", "Stage", "Stage", "Stage",
                          "Stage", "", "Q", "Q", "Q", "Q", "Q", "Q", "Q", "Q"}),
                    "0\t95\t96\t96.5\t97\t97.5\t98\t98.5\t99\t99.5\t99.7\t100\t200\t300\t400\t500\t600\t700\t800\r\n"),
         1,
         {"Warning, line 6: the field \"99.7\" stands under no heading, in column 11 of its WSP_Station key record "
          "(line 5): a stray separator shifts the profiles of the line; the profile set is refused."}},
        {"a misspelt Stage heading among the profile columns",
         profileSet(misspelt, kFirstRow), 1,
         {"Warning, line 5: the heading \"Stgae\" in column 6 stands among the profile columns and is neither "
          "\"Stage\" nor \"Q\": the profiles are counted among those headings, so those after it cannot be told "
          "apart; the profile set is refused.",
          refusedSet + "its WSP_Station key record (line 5) does not tell its profiles apart (see the warning above).",
          kListKept}},
        {"seven Stage headings for eight profiles",
         profileSet(sevenStages, "0\t95\t96\t96.5\t97\t97.5\t98\t98.5\t99\t100\t200\t300\t400\t500\t600\t700\t800\r\n"),
         1,
         {"Warning, line 5: the profile 0.002 has no \"Stage\" heading (the probability record of line 4 gives 16 "
          "value(s), one a column): the key record gives fewer profile columns than the probabilities; the profile "
          "set is refused."}},
    });
}

TEST_F(ImportRefusedRecords, ARecordToldRefusedChangesNothing)
{
    expectRefusedWhole({
        // Read as the header of the Freq_Name record above it, the misspelt key record names the plan
        // "Plan", the stream "Stream" and the reach "Reach": none is added.
        {"a misspelt key record after a Freq_Name key record",
         line({"Freq_Name", "Plan", "Year", "Stream", "Reach", "Yrs"}) +
             line({"Rate_Nme", "Plan", "Year", "Stream", "Reach", "ErrType"}) +
             line({"Lower rating", "Without", "2010", "Main Creek", "R1", "N"}) + line({"", "", "Q", "0", "500"}),
         1,
         {"Warning, line 2: the field \"ERRTYPE\" of Yrs holds no number; the record is refused.",
          "The Frequency Curve Rate_Nme is refused: a number of it cannot be stored (see the warning above)."}},
        {"an ASSIGN record of a function the study does not hold",
         line({"Rate_Name", "Plan", "Year", "Stream", "Reach", "ErrType"}) +
             line({"Dam rating", "Dam", "2010", "Main Creek", "R1", "ASSIGN"}),
         1, {"Failure to assign the following Rating Curve Data: \tDam rating"}},
        // The stored type keeps its rows and its category; the category the block names is not added.
        {"an occupancy type with a row code the import does not know",
         line({"Occ_Name", "Cat_Name", "Parameter", "Start_Data"}) + line({"RES", "Homes", "Stage", "0", "1", "2"}) +
             line({"RES", "", "S", "0", "15", "30"}) + line({"RES", "", "NC", "0", "1", "2"}),
         1,
         {" Error, unrecognized parameter code (NC) for Occupancy Code (RES).",
          "The Occupancy Type RES is refused: a line of it holds a parameter code the import does not know (see the "
          "warning above)."}},
        {"a profile set whose header holds a field past its headings, with other probabilities",
         line({"WSP_Name", "Plan", "Year", "Stream", "Type"}) +
             line({"Main profiles", "Without", "2010", "Main Creek", "DISCHARGE_FREQ", "Computed again"}) +
             line({"WSP_Probability"}) +
             "\t\t0.5\t0.2\t0.1\t0.05\t0.02\t0.01\t0.005\t0.002\t0.5\t0.2\t0.1\t0.05\t0.02\t0.01\t0.005\t0.002\r\n" +
             stations(),
         1,
         {"Note, line 4: the study's profile-probability list now holds 0.5, 0.2, 0.1, 0.05, 0.02, 0.01, 0.005, 0.002, "
          "written from this probability record, though the profile set \"Main profiles\" it came with was not "
          "stored; the profile editor and new profile sets start from this list."}},
        {"a profile set that ends without cross-sections",
         line({"WSP_Name", "Plan", "Year", "Stream", "Type"}) +
             line({"Upper profiles", "Without", "2010", "Main Creek", "DISCHARGE_FREQ"}) + line({"WSP_Probability"}) +
             kProbabilities,
         1,
         {"Warning, line 2: the profile set \"Upper profiles\" ends without cross-sections: no WSP_Station record "
          "follows its header; it is not stored.",
          "Failure to store the following Water Surface Profile Data: \tUpper profiles",
          "Note, line 4: the study's profile-probability list now holds 0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.004, 0.002, "
          "written from this probability record, though the profile set \"Upper profiles\" it came with was not "
          "stored; the profile editor and new profile sets start from this list."}},
        // The names a reach or structure line gives are read before the fields that refuse it: the
        // stream, category, occupancy type or module the study lacks is not added.
        {"a reach on a new stream whose ending station holds no number",
         line({"Rch_Name", "Rch_Desc", "Stream_Nme", "Beg_Sta", "End_Sta"}) +
             line({"R2", "Upper reach", "Side Creek", "5000", "l000"}),
         1,
         {"Warning, line 2: the field \"l000\" of End_Sta holds no number; the record is refused.",
          "Failure to store the following Stream / Reach in Configuration: \tSide Creek, R2"}},
        {"a structure in a new category whose year is too wide for its field",
         kStructureKey + line({"S02", "Shops", "Main Creek", "RES", "Left", "974", "19650", "180", "57.2"}), 1,
         {"Warning, line 2: the number \"19650\" of Year is too wide for its field (4 characters, 0 decimals); the "
          "record is refused.",
          "Failure to append the following Structure Information in the Database: \tS02"}},
        {"a structure on a new stream whose station is not a finite number",
         kStructureKey + line({"S03", "Res", "Side Creek", "RES", "Left", "1e999", "1965", "180", "57.2"}), 1,
         {"Warning, line 2: the number \"1e999\" of Station is not a finite number; the record is refused.",
          "Failure to append the following Structure Information in the Database: \tS03"}},
        {"a structure of a new occupancy type whose value holds no number",
         kStructureKey + line({"S03", "Res", "Main Creek", "COM", "Left", "974", "1965", "l80", "57.2"}), 1,
         {"Warning, line 2: the field \"l80\" of Struc_Val holds no number; the record is refused.",
          "Failure to append the following Structure Information in the Database: \tS03"}},
        {"a structure of a new module whose value holds no number",
         line({"Struc_Name", "Mod_Name", "Struc_Val"}) + line({"S03", "South", "l80"}), 1,
         {"Warning, line 2: the field \"l80\" of Struc_Val holds no number; the record is refused.",
          "Failure to append the following Structure Information in the Database: \tS03"}},
        {"a structure in a new category cut at the line's 4,999th character",
         line({"Struc_Name", "Cat_Name", "Struc_Desc"}) + line({"S03", "Shops", std::string(5100, 'a')}), 1,
         {"Warning, line 2: the line is longer than 4,999 characters and was cut there, in the middle of its fields; "
          "the record is refused.",
          "Failure to append the following Structure Information in the Database: \tS03"}},
    });
}

// The list the refused set's probability record wrote is the study's, as its note says.
TEST_F(ImportRefusedRecords, TheProbabilitiesOfASetNotStoredAreTheStudysList)
{
    ImportStudy fixture(s_base->path(), kStudy);
    ASSERT_EQ(fixture.openResult(), 0);
    const auto run = fixture.runImport(
        line({"WSP_Name", "Plan", "Year", "Stream", "Type"}) +
        line({"Upper profiles", "Without", "2010", "Main Creek", "DISCHARGE_FREQ"}) + line({"WSP_Probability"}) +
        "\t\t0.5\t0.25\t0.1\t0.04\t0.02\t0.01\t0.004\t0.001\r\n");
    ASSERT_EQ(run.notes, 1) << run.log;
    WspProbabilities& probabilities = *fixture.study().mp_wspProbabilities;
    ASSERT_EQ(probabilities.readTable(), 0);
    int count = 0;
    const double* held = probabilities.getProbabilities(count);
    std::string list;
    for (int k = 0; k < count; ++k) list += (k == 0 ? "" : ", ") + numconv::shortest(held[k]);
    EXPECT_TRUE(run.logHas("the study's profile-probability list now holds " + list + ", written")) << list << "\n"
                                                                                                      << run.log;
    EXPECT_EQ(list, "0.5, 0.25, 0.1, 0.04, 0.02, 0.01, 0.004, 0.001");
}

}  // namespace
