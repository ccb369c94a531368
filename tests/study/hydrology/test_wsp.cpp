// Water surface profile sets: cross-sections and profiles, growth, interpolation at a station,
// validation, sorting, text output, and the import object's field columns.

#include "RecordingHost.h"
#include "StatusCodes.h"
#include "WSPimportExport.h"
#include "Wsp.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Builds small water surface profile sets and checks how they store, grow, interpolate, validate,
// sort and print their values. Data type 0 holds stages by frequency and type 1 adds discharges;
// many getters refuse the type they do not serve, so several tests switch the type between writing
// and reading. Most tests start from a regular set of three sections and eight profiles, whose
// expected values follow from the two indexes. The recording host catches the notices that refused
// calls show. The import object's columns are tested apart, without that fixture.
class WspTest : public ::testing::Test {
protected:
    // Three cross-sections at 0, 10, 20 with inverts 100, 102, 104; eight profiles whose stages
    // rise by one foot a profile from invert + 1 and discharges 1000 a profile.
    static Wsp threeByEight(int type = 1)
    {
        Wsp set;
        set.setId(1);
        EXPECT_EQ(set.setName("Profiles"), 0);
        // Allocation gives the type and the room, while the numbers of sections and profiles in
        // use are set separately afterwards.
        EXPECT_EQ(set.allocate(type, 3, 8), 0);
        set.setNumSections(3);
        set.setNumProfiles(8);
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(set.setStation(s, 10.0 * s), 0);
            EXPECT_EQ(set.setInvert(s, 100.0 + 2.0 * s), 0);
            // Each value can be worked out from its indexes: section 1, profile 3 has stage 101 +
            // 2 + 3 = 106 and discharge 4000. Stages rise with the profile and start above the
            // invert, so the set is valid as built.
            for (int p = 0; p < 8; ++p)
                EXPECT_EQ(set.setStageAndDischarge(s, p, 101.0 + 2.0 * s + p, 1000.0 * (p + 1)), 0);
        }
        return set;
    }

    RecordingHost host;
    ScopedHost scoped{host};
};

TEST_F(WspTest, NewSetHasTheStandardProbabilities)
{
    Wsp set;
    // A new set has no data type and no arrays, yet it already holds eight probabilities, which
    // later decide how many profiles automatic growth makes.
    EXPECT_EQ(set.getDataType(), -1);
    EXPECT_FALSE(set.hasArrays());
    ASSERT_EQ(set.probabilities().getCount(), 8);
    EXPECT_EQ(set.probabilities().getProbability(0), 0.5);
    EXPECT_EQ(set.probabilities().getProbability(7), 0.002);
}

TEST_F(WspTest, DataTypeAndProfileNumbers)
{
    Wsp set;
    // A refused type leaves the old one in place, here still -1.
    EXPECT_EQ(set.setDataType(2), kStatusInvalidArgument);
    EXPECT_EQ(set.getDataType(), -1);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice).back(),
              "Your program is attempting to reference a water surface profile with an invalid type.");
    Wsp full = threeByEight();
    // Profile numbers count from 1, and 0 means there is none, as for index 8 in a set of eight
    // profiles.
    EXPECT_EQ(full.getProfileNumber(7), 8);
    EXPECT_EQ(full.getProfileNumber(8), 0);
    Wsp noType;
    ASSERT_EQ(noType.allocate(-1, 1, 8), 0);  // the invalid type shows its notice and stays -1
    noType.setNumSections(1);
    noType.setNumProfiles(8);
    EXPECT_EQ(noType.getDataType(), -1);
    EXPECT_EQ(noType.getProfileNumber(7), 0);
    Wsp untyped;
    // Values can be stored before the set has a type, but the profile gets its number only once a
    // valid type is set.
    ASSERT_EQ(untyped.setStageAndDischarge(0, 0, 1.0, 2.0), 0);
    ASSERT_EQ(untyped.setDataType(1), 0);
    EXPECT_EQ(untyped.getProfileNumber(0), 1);
}

TEST_F(WspTest, GettersCheckBothIndexesAndTheType)
{
    Wsp set = threeByEight(1);
    double stage = -1, discharge = -1;
    EXPECT_EQ(set.getStageAndDischarge(1, 3, stage, discharge), 0);
    EXPECT_EQ(stage, 106.0);
    EXPECT_EQ(discharge, 4000.0);
    struct Case {
        int section, profile;
    };
    // Each case puts one index just outside its range and keeps the other valid, so both checks
    // are tested on both sides.
    for (const Case& c : {Case{3, 0}, Case{-1, 0}, Case{0, 8}, Case{0, -1}}) {
        // The -7 shows that a refused read does not touch the caller's variable.
        stage = -7;
        EXPECT_EQ(set.getStageAndDischarge(c.section, c.profile, stage, discharge), kStatusInvalidArgument)
            << c.section << " " << c.profile;
        EXPECT_EQ(stage, -7);
    }
    EXPECT_EQ(set.getStage(0, 0, stage), kStatusInvalidArgument);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice).back(),
              "Discharge was not set in a discharge-frequency water surface profile");
    // Changing the type keeps the stored stages, so getStage now returns the 101 it refused to
    // give under type 1.
    ASSERT_EQ(set.setDataType(0), 0);
    EXPECT_EQ(set.getStage(0, 0, stage), 0);
    EXPECT_EQ(stage, 101.0);
    EXPECT_EQ(set.getStageAndDischarge(0, 0, stage, discharge), kStatusInvalidArgument);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice).back(),
              "Discharge was set in a stage-frequency water surface profile.");
    double value = 0;
    EXPECT_EQ(set.getStation(3, value), kStatusInvalidArgument);
    // stationAt has no status to return, so an index outside the set gives -901 instead.
    EXPECT_EQ(set.stationAt(3), -901.0);
}

TEST_F(WspTest, InterpolationAtAStation)
{
    Wsp set = threeByEight(1);
    struct Case {
        double station, invert;
    };
    // Stations beyond the ends take the invert of the end section. Station 0.00004 is close enough
    // to the first section to count as that section: interpolation would give 100.000008, which
    // the tolerance of 1e-9 would reject.
    for (const Case& c : {Case{-5.0, 100.0}, Case{0.00004, 100.0}, Case{5.0, 101.0}, Case{15.0, 103.0},
                          Case{20.0, 104.0}, Case{30.0, 104.0}}) {
        double invert = 0;
        EXPECT_EQ(set.getInvertAtStation(c.station, invert), 0);
        EXPECT_NEAR(invert, c.invert, 1e-9) << c.station;
    }
    double stage = 0, discharge = 0;
    // Profile 2 has stages 103 and 105 at the sections on either side of station 5, so the middle
    // is 104. The discharge is 3000 at both.
    EXPECT_EQ(set.getStageAndDischargeAtStation(5.0, 2, stage, discharge), 0);
    EXPECT_NEAR(stage, 104.0, 1e-9);
    EXPECT_NEAR(discharge, 3000.0, 1e-9);
    // Profile 8 is one past the last, and this notice speaks of the exceedance rather than of the
    // index.
    EXPECT_EQ(set.getStageAndDischargeAtStation(5.0, 8, stage, discharge), kStatusInvalidArgument);
    EXPECT_EQ(host.texts(RecordingHost::Kind::Notice).back(), "A water surface profile has a non-standard exceedance");

    // The operation of the other data type fails with the getter's code instead of 0.0 and success.
    stage = 55.0;
    EXPECT_EQ(set.getStageAtStation(5.0, 2, stage), kStatusInvalidArgument);
    EXPECT_EQ(stage, 55.0);
    ASSERT_EQ(set.setDataType(0), 0);
    // Profile 0 has stages 103 and 105 at stations 10 and 20, which gives 104 at station 15.
    EXPECT_EQ(set.getStageAtStation(15.0, 0, stage), 0);
    EXPECT_NEAR(stage, 104.0, 1e-9);
    EXPECT_EQ(set.getStageAndDischargeAtStation(20.0, 0, stage, discharge), kStatusInvalidArgument);

    Wsp empty;
    double invert = 3.0;
    // With no sections there is nothing to interpolate from: the call fails and the 3.0 stays as
    // it was.
    EXPECT_EQ(empty.getInvertAtStation(1.0, invert), kStatusInvalidArgument);
    EXPECT_EQ(invert, 3.0);
}

TEST_F(WspTest, Validation)
{
    EXPECT_EQ(threeByEight(1).validate(), 0);
    EXPECT_EQ(threeByEight(0).validate(), 0);

    Wsp falling = threeByEight(1);
    ASSERT_EQ(falling.setStageAndDischarge(2, 1, 104.5, 2000.0), 0);  // below profile 0's 105
    // Validation returns 66 for a stage out of order and 67 for a discharge that falls from one
    // profile to the next.
    EXPECT_EQ(falling.validate(), 66);
    Wsp lessFlow = threeByEight(1);
    // The stage 107 is the value already there, so the discharge of 100, below the 4000 of the
    // profile before it, is the only fault.
    ASSERT_EQ(lessFlow.setStageAndDischarge(1, 4, 107.0, 100.0), 0);
    EXPECT_EQ(lessFlow.validate(), 67);
    // The type is 1 while the low discharge is written and 0 again for validation. The same entry
    // that gave 67 above now passes, because the discharge does not count in a stage-frequency
    // set.
    Wsp stageOnly = threeByEight(0);
    ASSERT_EQ(stageOnly.setDataType(1), 0);
    ASSERT_EQ(stageOnly.setStageAndDischarge(1, 4, 107.0, 100.0), 0);
    ASSERT_EQ(stageOnly.setDataType(0), 0);
    EXPECT_EQ(stageOnly.validate(), 0);
    Wsp belowInvert = threeByEight(1);
    // Profile 0 has no earlier profile to compare with, so it is the invert of 100 that makes a
    // stage of 99 fail.
    ASSERT_EQ(belowInvert.setStageAndDischarge(0, 0, 99.0, 1000.0), 0);
    EXPECT_EQ(belowInvert.validate(), 66);

    Wsp noId;
    ASSERT_EQ(noId.setName("x"), 0);
    EXPECT_EQ(noId.validate(), kStatusRecordIncomplete);
    Wsp noSections;
    // An id and a name alone do not make a complete record; a set without cross-sections is
    // refused.
    noSections.setId(3);
    ASSERT_EQ(noSections.setName("x"), 0);
    EXPECT_EQ(noSections.validate(), kStatusRecordIncomplete);
}

TEST_F(WspTest, GrowthKeepsValuesAndTurnsTheSetIntoDischargeFrequency)
{
    Wsp set = threeByEight(0);
    // The third argument is the growth step: three sections plus 5000 make 5003, which covers the
    // 5001 asked for.
    EXPECT_EQ(set.reserve(5001, 8, 5000), 0);
    EXPECT_EQ(set.getSectionCapacity(), 5003);
    EXPECT_EQ(set.getDataType(), 1);
    // Growth has turned the type to 1, which getStage refuses, so the type must go back to 0
    // before the old stage can be read. Section 2, profile 7 still holds 101 + 4 + 7 = 112.
    ASSERT_EQ(set.setDataType(0), 0);
    double stage = 0;
    EXPECT_EQ(set.getStage(2, 7, stage), 0);
    EXPECT_EQ(stage, 112.0);

    // A station beyond the capacity grows to the number of probabilities.
    Wsp fresh;
    // Index 4 makes five sections at once. The ones skipped over stay unset at -901, and the eight
    // profiles come from the standard probabilities.
    EXPECT_EQ(fresh.setStation(4, 40.0), 0);
    EXPECT_EQ(fresh.getNumSections(), 5);
    EXPECT_EQ(fresh.getNumProfiles(), 8);
    EXPECT_EQ(fresh.stationAt(4), 40.0);
    EXPECT_EQ(fresh.stationAt(0), -901.0);

    Wsp noProbabilities;
    // With the probability list empty there is no profile count to grow to, so even station 0
    // cannot be stored.
    noProbabilities.probabilities().clearList();
    EXPECT_EQ(noProbabilities.setStation(0, 1.0), kStatusInvalidArgument);
    EXPECT_EQ(noProbabilities.setInvert(-1, 1.0), kStatusInvalidArgument);

    // A stage beyond the capacities grows both.
    Wsp cells = threeByEight(1);
    // Growing in both directions must keep each old value under its own section and profile; the
    // read of section 1, profile 3 below still finds 106.
    EXPECT_EQ(cells.setStageAndDischarge(4, 9, 200.0, 9000.0), 0);
    EXPECT_EQ(cells.getNumSections(), 5);
    EXPECT_EQ(cells.getNumProfiles(), 10);
    double discharge = 0;
    EXPECT_EQ(cells.getStageAndDischarge(1, 3, stage, discharge), 0);
    EXPECT_EQ(stage, 106.0);
    EXPECT_EQ(cells.getStageAndDischarge(4, 9, stage, discharge), 0);
    EXPECT_EQ(discharge, 9000.0);
}

TEST_F(WspTest, BulkSettersRowByRow)
{
    Wsp set;
    ASSERT_EQ(set.setDataType(1), 0);
    // The stages and flows are flat arrays with one section after another. Section 1, profile 0 is
    // entry 1 * 3 + 0 = 3, which gives stage 5 and flow 40.
    const double stations[] = {5, 6}, inverts[] = {1, 2}, stages[] = {2, 3, 4, 5, 6, 7}, flows[] = {10, 20, 30, 40, 50, 60};
    EXPECT_EQ(set.setStations(2, stations), 0);
    EXPECT_EQ(set.setInverts(2, inverts), 0);
    // The profile count is set to 3 to match the row length of the arrays that follow.
    set.setNumProfiles(3);
    EXPECT_EQ(set.setStages(2, 3, stages), 0);
    EXPECT_EQ(set.setDischarges(2, 3, flows), 0);
    double stage = 0, discharge = 0;
    EXPECT_EQ(set.getStageAndDischarge(1, 0, stage, discharge), 0);
    EXPECT_EQ(stage, 5.0);
    EXPECT_EQ(discharge, 40.0);
    // Zero sections are reported as an error, even though the array passed is a real one.
    EXPECT_EQ(set.setStages(0, 3, stages), kStatusNotInitialized);
}

TEST_F(WspTest, SortingByStation)
{
    Wsp set = threeByEight(1);
    // The result tells whether anything had to move: 0 for a set already in order, 1 after a
    // reordering.
    EXPECT_EQ(set.sortByStation(), 0);
    Wsp reversed = threeByEight(1);
    // Only the stations are turned round, to 20, 10, 0, so the old section 2 must come first after
    // sorting and bring its invert and profiles with it.
    for (int s = 0; s < 3; ++s) ASSERT_EQ(reversed.setStation(s, 20.0 - 10.0 * s), 0);
    EXPECT_EQ(reversed.sortByStation(), 1);
    EXPECT_EQ(reversed.stationAt(0), 0.0);
    EXPECT_EQ(reversed.invertAt(0), 104.0);
    double stage = 0, discharge = 0;
    // These are the old section 2 values, 101 + 4 + 7 = 112 and 8000, now found at index 0.
    ASSERT_EQ(reversed.getStageAndDischarge(0, 7, stage, discharge), 0);
    EXPECT_EQ(stage, 112.0);
    EXPECT_EQ(discharge, 8000.0);
    ASSERT_EQ(reversed.getStageAndDischarge(2, 0, stage, discharge), 0);
    EXPECT_EQ(stage, 101.0);
}

TEST_F(WspTest, ClearKeepsArraysAndProbabilities)
{
    Wsp set = threeByEight(1);
    set.setNotes("notes");
    // Clearing resets the counts and the notes but keeps the arrays, the type and the
    // probabilities, so a cleared set differs from a new one.
    set.clear();
    EXPECT_EQ(set.getNumSections(), 0);
    EXPECT_EQ(set.getNumProfiles(), 0);
    EXPECT_TRUE(set.getNotes().empty());
    EXPECT_TRUE(set.hasArrays());
    EXPECT_EQ(set.getDataType(), 1);
    EXPECT_EQ(set.probabilities().getCount(), 8);
    // Notes that are too long are cut to 255 characters, and the call still reports success.
    EXPECT_EQ(set.setNotes(std::string(300, 'n')), 0);
    EXPECT_EQ(set.getNotes().size(), 255u);
}

TEST_F(WspTest, ProbabilitiesInAndOut)
{
    Wsp set;
    WspProbabilities list;
    const double values[] = {0.5, 0.1, 0.01};
    list.setProbabilities(3, values);
    // The setter returns how many probabilities it took, while the getter only tells whether there
    // are any, with 1 or 0.
    EXPECT_EQ(set.setProbabilities(list), 3);
    WspProbabilities out;
    EXPECT_EQ(set.getProbabilities(out), 1);
    EXPECT_EQ(out.getCount(), 3);
    EXPECT_EQ(out.getProbability(2), 0.01);
    WspProbabilities none;
    EXPECT_EQ(set.setProbabilities(none), 0);
    EXPECT_EQ(set.getProbabilities(out), 0);
}

TEST_F(WspTest, TextOutput)
{
    Wsp set;
    ASSERT_EQ(set.allocate(0, 1, 2), 0);
    set.setNumSections(1);
    set.setNumProfiles(2);
    ASSERT_EQ(set.setStation(0, 12.5), 0);
    // In a set of type 0 the discharges 5 and 6 do not appear in the output; the flow column shows
    // -901 instead.
    ASSERT_EQ(set.setStageAndDischarge(0, 0, 101.25, 5.0), 0);
    ASSERT_EQ(set.setStageAndDischarge(0, 1, 102.5, 6.0), 0);
    std::ostringstream printed, text;
    set.print(printed);
    writeWspText(text, set);
    // Both writers share these rows. The station is printed on the first profile only, and the
    // second has 13 blanks in its place. The two outputs differ just in their headings.
    const std::string rows = "\n\n       12.500     101.250    -901.000\n" + std::string(13, ' ') + "     102.500    -901.000\n\n";
    EXPECT_EQ(printed.str(), "\nWater Surface Profile Information \nNumber of Cross-Sections 1\n"
                             "\n      Section   elevation        flow\n-------------  ----------  ----------" + rows);
    EXPECT_EQ(text.str(), "\nWater Surface Profile Information \nNumber of Cross-Section 1\n"
                          "\n     Section   elevation        flow\n -----------  ----------  ----------" + rows);
}

TEST(WspImportColumns, GrowAndKeepTheirEntries)
{
    WSPimportExport set;
    EXPECT_FALSE(set.hasArrays());
    EXPECT_EQ(set.getFlowColumn(-1), 0);
    // Storing at index 12 with no arrays yet makes room for 12 + 10 = 22 entries and a count of
    // 13. The entries skipped over read -1, which is different from the 0 given outside the range.
    set.setStageColumn(12, 4);
    EXPECT_EQ(set.getColumnCapacity(), 22);
    EXPECT_EQ(set.getStageColumnCount(), 13);
    for (int p = 0; p < 12; ++p) EXPECT_EQ(set.getStageColumn(p), -1) << p;
    EXPECT_EQ(set.getStageColumn(12), 4);
    EXPECT_EQ(set.getStageColumn(13), -1);  // the next slot
    EXPECT_EQ(set.getStageColumn(14), 0);   // beyond the count

    WSPimportExport other;
    for (int p = 0; p < 10; ++p) other.setStageColumn(p, p + 1);
    // The flow column at index 10 no longer fits the ten places, so the capacity grows to 20. The
    // ten stage columns keep their entries and their count.
    other.setFlowColumn(10, 30);
    EXPECT_EQ(other.getColumnCapacity(), 20);
    EXPECT_EQ(other.getStageColumnCount(), 10);
    for (int p = 0; p < 10; ++p) EXPECT_EQ(other.getStageColumn(p), p + 1);
    EXPECT_EQ(other.getFlowColumn(10), 30);
    other.clearColumns();
    EXPECT_EQ(other.getColumnCapacity(), 0);
    // Once the columns are cleared there are no arrays left, so index 0 gives 0 and not -1.
    EXPECT_EQ(other.getStageColumn(0), 0);
}

}  // namespace
