// The five text outputs of a stage-damage run, laid out as the engine writes them.

#include "StageDamageEngineInternal.h"
#include "stage_damage_study.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace sdtest;

// Line ends are dropped, a last line without one still counts, and an empty text gives no lines.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// Compares whole lines, so extra text or blanks at either end make it fail. The fixed-column
// checks depend on that, where a search for a part would pass.
bool hasLine(const std::string& text, const std::string& line)
{
    for (const std::string& l : lines(text))
        if (l == line) return true;
    return false;
}

// A study with two structures, alike except for the year: House 1 is accepted, and Too new, built
// in 2031, is rejected in the study year 2020. The outputs thus show both an accepted and a
// rejected record.
class OutputStudy : public ::testing::Test {
protected:
    void SetUp() override
    {
        const int stream = s.addStream("Main");
        s.addReach("R1", stream, 0.0, 50.0, 100.0);
        const int category = s.addCategory("Residential");
        DamageFunction type;
        type.setContentRatio(50.0);
        ASSERT_EQ(type.setComponentTable(0, depthDamage({{-1, 0}, {0, 10}, {2, 50}, {4, 80}, {10, 100}})), 0);
        ASSERT_EQ(type.setComponentTable(1, depthDamage({{-1, 0}, {0, 20}, {4, 100}, {10, 100}})), 0);
        const int occupancy = s.addOccupancy(type, "Res1", category);
        // Profiles from 100 to 110.5 with the default of 20 to 30 ordinates give a stage grid from
        // 99.5 to 111 by 0.5. That makes the 24 rows the tests count.
        s.addFlatProfiles("Main profiles", "Main", {100.0, 101.5, 103.0, 104.5, 106.0, 107.5, 109.0, 110.5}, 0.0,
                          100.0);
        for (const char* name : {"House 1", "Too new"}) {
            Structure st = s.floorAt100(name, stream, category, occupancy);
            if (std::string(name) == "Too new") {
                ASSERT_EQ(st.setYearInPlace(2031), 0);
            }
            s.addStructure(st);
        }
    }

    std::string output(const char* name) { return readAll(s.folder() / name); }

    // Each call uses a new engine that is gone before the test reads the files, so nothing is
    // carried from one run to the next except what is on disk.
    int run()
    {
        StageDamageEngine engine;
        return engine.run(StageDamageStudy::kPlan, StageDamageStudy::kYear);
    }

    StageDamageStudy s;
};

TEST_F(OutputStudy, TraceLevelZeroWithoutDetailsOpensNoOutputButStores)
{
    s.setOptions(0, 0, 10, 0);
    ASSERT_EQ(run(), 0);
    for (const char* name : StageDamageEngine::kDefaultNames) EXPECT_FALSE(fs::exists(s.folder() / name)) << name;
    // The trace and detail settings do not bear on the result: the function is stored with its
    // full grid even when no output is opened.
    EXPECT_EQ(s.storedFunction("Main", "R1", "Residential").size(), 24u);
}

TEST_F(OutputStudy, DetailsAloneOpenOnlyTheDetailFile)
{
    s.setOptions(0, 1, 10, 0);
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(fs::exists(s.folder() / "ZEB_StrucDetail.txt"));
    for (const char* name : {"ZEB_SDmg.txt", "ZEB_SdErrors.txt", "ZEB_SDev.txt", "ZEB_EadTrace.txt"})
        EXPECT_FALSE(fs::exists(s.folder() / name)) << name;
}

TEST_F(OutputStudy, EveryOutputAtTraceLevelFifty)
{
    s.setOptions(50, 1, 10, 1);
    ASSERT_EQ(run(), 0);

    const std::string trace = output("ZEB_SDmg.txt");
    const std::vector<std::string> traceLines = lines(trace);
    ASSERT_GT(traceLines.size(), 10u);
    EXPECT_EQ(traceLines[0], std::string(80, '='));
    // rfind with position 0 tests how the line begins. The rest of it holds the time of opening,
    // which changes from run to run.
    EXPECT_EQ(traceLines[1].rfind("File " + (s.folder() / "ZEB_SDmg.txt").string() + " opened on ", 0), 0u);
    EXPECT_TRUE(hasLine(trace, "Study:        \tCreek"));
    EXPECT_TRUE(hasLine(trace, "Plan:         \tWithout"));
    EXPECT_TRUE(hasLine(trace, "Year:         \t2020"));
    EXPECT_TRUE(hasLine(trace, "Use Risk:     \t1"));
    EXPECT_TRUE(hasLine(trace, "Determine Scaling for all reaches (1)  Using Frequency & Rating Functions."));
    EXPECT_TRUE(hasLine(trace, "Begin loop through structures"));
    EXPECT_TRUE(hasLine(trace, "Structure:\tHouse 1"));
    EXPECT_TRUE(hasLine(trace, "Total Aggregated Damage Matrix."));
    EXPECT_TRUE(hasLine(trace, "Stream:\tMain"));
    EXPECT_NE(trace.find("Stored Stage-Damage-Uncertainty Function In Data Base"), std::string::npos);
    EXPECT_NE(trace.find("Note, 1 of 2 structures were rejected."), std::string::npos);
    EXPECT_NE(trace.find("Duration of Calculations: "), std::string::npos);
    // The damage table of the structure: its separator heading and 24 rows.
    EXPECT_TRUE(hasLine(trace, "\t\tIndex\tWS Elev @ Index\tWS Elev @ Structure\tNominal Depth\tMean Depth\t"
                               "Structure Damage\tContent Damage\tOther Damage\tCar Damage\tTotal Damage"));

    const std::string errors = output("ZEB_SdErrors.txt");
    EXPECT_NE(errors.find("Cum Num Struc\tStruc Name\tData Not Valid\tComp Not Poss\t"), std::string::npos);
    EXPECT_NE(errors.find("Number of Structures Rejected Due To Errors In Stage-Damage Calculations"),
              std::string::npos);
    // The structure that is only too new has no data error, only a computation error.
    bool tooNewRow = false;
    // The row starts with the running number 2 and the name; the empty column after them is "Data
    // Not Valid" and the x stands under "Comp Not Poss".
    for (const std::string& l : lines(errors))
        if (l.rfind("2\tToo new\t\tx\t", 0) == 0) tooNewRow = true;
    EXPECT_TRUE(tooNewRow) << errors;

    const std::string stdDev = output("ZEB_SDev.txt");
    EXPECT_NE(stdDev.find("Monte Carlo Simulation Results for First Floor Elevation and Values"), std::string::npos);
    EXPECT_NE(stdDev.find("Structure:\tHouse 1"), std::string::npos);

    const std::string detail = output("ZEB_StrucDetail.txt");
    const std::vector<std::string> detailLines = lines(detail);
    // Text stands before the table, so the first heading line is searched for. If it is missing,
    // the index stops at the end and the ASSERT fails before a line is read out of range.
    std::size_t heading = 0;
    while (heading < detailLines.size() && detailLines[heading].rfind("Struc_Name\t", 0) != 0) ++heading;
    ASSERT_LT(heading + 4, detailLines.size());
    EXPECT_EQ(detailLines[heading + 1].rfind("Structure Name\tStream Name\tReach Name\tStation\tBank\t", 0), 0u);
    EXPECT_EQ(detailLines[heading + 3].rfind("House 1\tMain\tR1\t50\tBoth\t1900\tResidential\tRes1\t", 0), 0u)
        << detailLines[heading + 3];
    // Nominal values of the record's two structures: 200 structure, 100 content (the occupancy
    // type's ratio 50), total 300; the first floor given directly.
    EXPECT_NE(detailLines[heading + 3].find("\tBase\t100\t200\t-901\t50\t100\t50\t-901\t-901\t0\t0\t300\t2\t100\t\t\t"),
              std::string::npos)
        << detailLines[heading + 3];

    const std::string ead = output("ZEB_EadTrace.txt");
    EXPECT_TRUE(hasLine(ead, "Expected Annual Damage by Reach and Category"));
    EXPECT_TRUE(hasLine(ead, "Reach\tResidential\tTotal"));
    EXPECT_TRUE(hasLine(ead, "Flood Zone Summary, Reach: R1"));
    EXPECT_TRUE(hasLine(ead, "Grand Total for All Reaches"));
    EXPECT_TRUE(hasLine(ead, "Probability\tResidential\tTotal"));
}

TEST_F(OutputStudy, ABlankSeparatorWritesTheTablesInFixedColumns)
{
    s.setOptions(50, 0, 10, 1, 20, 30, "");  // no separator text: fixed columns
    ASSERT_EQ(run(), 0);

    const std::string trace = output("ZEB_SDmg.txt");
    // Without a separator the label is padded to 14 columns and the name follows directly; with
    // the tab separator the same line is "Structure:", a tab and the name.
    EXPECT_TRUE(hasLine(trace, "Structure:    House 1"));
    EXPECT_TRUE(hasLine(trace, "Stream:       Main"));
    EXPECT_TRUE(hasLine(trace, "Stream            Reach                  Stage      Stage  Ords  Ords  Ords      Stage"
                               "      Stage     Stage       Flow       Flow      Stage      Stage      Stage      Stage"));
    EXPECT_TRUE(hasLine(trace, "\t        WS Elev @  WS Elev @    Nominal       Mean  Structure    Content      Other"
                               "        Car      Total"));
    EXPECT_TRUE(hasLine(trace, "\t Index      Index  Structure      Depth      Depth     Damage     Damage     Damage"
                               "     Damage     Damage"));
    // Grid stage 99.5 under a first floor of 100: 5 percent of 100 and 10 percent of 50 for one structure.
    EXPECT_TRUE(hasLine(trace, "\t     1      99.50      99.50      -0.50      -0.50       5.00       5.00       0.00"
                               "       0.00      10.00"))
        << trace;

    const std::string stdDev = output("ZEB_SDev.txt");
    EXPECT_TRUE(hasLine(stdDev, "Index      Elev      Elev      Elev  Simul     Value     Value  Simul     Value     Value"
                                "  Simul     Value     Value  Simul      Value      Value  Simul"));
    // One sample of the nominal values: first floor 100, structure 100, content 50, total 150.
    EXPECT_TRUE(hasLine(stdDev, "    1    100.00    100.00     0.000      1    100.00     0.000      1     50.00     0.000"
                                "      1      0.00     0.000      1     150.00      0.000      1"))
        << stdDev;
}

TEST_F(OutputStudy, TraceLevelFortyNineLeavesTheMonteCarloTraceUnopened)
{
    // The Monte Carlo trace needs trace level 50, while the expected-annual-damage trace is
    // already open at 49.
    s.setOptions(49, 0, 10, 0);
    ASSERT_EQ(run(), 0);
    EXPECT_FALSE(fs::exists(s.folder() / "ZEB_SDev.txt"));
    EXPECT_FALSE(fs::exists(s.folder() / "ZEB_StrucDetail.txt"));
    EXPECT_TRUE(fs::exists(s.folder() / "ZEB_EadTrace.txt"));
    // Without structure details the expected-annual-damage trace gets no heading.
    EXPECT_EQ(output("ZEB_EadTrace.txt").find("Study:"), std::string::npos);
}

TEST_F(OutputStudy, AppendSwitchOffStartsTheTraceAfresh)
{
    s.setOptions(1, 0, 10, 0);
    ASSERT_EQ(run(), 0);
    ASSERT_EQ(run(), 0);
    const std::string trace = output("ZEB_SDmg.txt");
    EXPECT_EQ(trace.find(std::string(80, '=')), 0u);
    // The first line is exactly 80 signs long, so a second find from position 1 could match only a
    // later heading, such as one left by the first run.
    EXPECT_EQ(trace.find(std::string(80, '='), 1), std::string::npos);
}

// An output the disk does not take (a full disk stands behind each in turn): the run fails naming
// it with the system's reason, as the window shows it, and the functions it computed are stored,
// for nothing of them is read back from its outputs.
TEST_F(OutputStudy, AnOutputTheDiskRefusesFailsTheRunNamingItAndTheFunctionsAreStored)
{
    s.setOptions(50, 1, 10, 1);
    for (const char* name : StageDamageEngine::kDefaultNames) {
        SCOPED_TRACE(name);
        // Files left by the pass before are removed first, since a link cannot be created where a
        // file exists. Removing a link leaves the device it points to alone.
        for (const char* other : StageDamageEngine::kDefaultNames) fs::remove(s.folder() / other);
        // Writes to /dev/full fail on Linux with the error whose text is "No space left on
        // device", the reason expected in the message below.
        fs::create_symlink("/dev/full", s.folder() / name);
        StageDamageEngine engine;
        EXPECT_EQ(engine.run(StageDamageStudy::kPlan, StageDamageStudy::kYear), StageDamageEngine::kFileNotWritten);
        EXPECT_EQ(engine.resultText(), "The stage-damage functions were computed, but the file " +
                                           (s.folder() / name).string() +
                                           " (No space left on device) could not be written in full.");
        // Stored by this run, which marked the earlier one out of date first.
        AggregateDamageFunction function;
        // Earlier passes stored this function too, so its presence alone would prove little; the
        // validity of 1 shows that this run stored it again.
        ASSERT_EQ(s.study->mp_theAggDamageAssignedManager->readAssignedByNames(
                      function, StageDamageStudy::kPlan, StageDamageStudy::kYear, "Main", "R1", "Residential"),
                  0);
        EXPECT_EQ(function.getValidity(), 1);
        EXPECT_EQ(s.storedFunction("Main", "R1", "Residential").size(), 24u);
        fs::remove(s.folder() / name);
    }
}

}  // namespace
