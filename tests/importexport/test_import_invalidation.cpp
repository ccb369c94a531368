// A keyword import into a computed study leaves no result looking current that its data changed:
// a stored structure makes the stage-damage functions it counts in out of date, a stored
// frequency, rating, levee or stage-damage function the expected annual damage of every key that
// uses it, and each of those the plan's equivalent annual damage of the reach. The stage-damage
// functions stagedmg computed go out of date with the frequency, rating and levee of their key
// and with the profiles of their stream, which it computed them from. Results the import did not
// touch stay valid. The study is the README's first study, computed once by the programs;
// each case imports into a copy of it.

#include "import_study_fixture.h"
#include "mill_creek_study.h"
#include "refused_writes.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace fs = std::filesystem;
using importtest::ImportStudy;
using importtest::line;
using millcreek::both;
using millcreek::everyResultOf;
using millcreek::kPlans;
using millcreek::kStream;
using millcreek::kStudy;
using millcreek::resultsOutOfDate;
using testsupport::runProgramInFolder;

const std::string kStructureKey =
    line({"Struc_Name", "Struc_Desc", "Cat_Name", "Stream_Name", "Occ_Name", "Station", "Struc_Val", "1F_Stage"});

class ImportInvalidation : public millcreek::ComputedStudyTest {};

TEST_F(ImportInvalidation, ChangedInputsMakeTheResultsThatUseThemOutOfDateAndNoOthers)
{
    const struct {
        const char* change;
        std::string text;
        std::set<std::string> outOfDate;
    } cases[] = {
        {"nothing the results use (a plan's description)",
         line({"Plan_Name", "Plan_Desc"}) + line({"Levee", "A levee of another description"}),
         {}},
        {"a structure's value in the lower reach",
         kStructureKey + line({"M01", "Lower house 1", "Residential", kStream, "RES", "400", "99999", "105.4"}),
         everyResultOf("Lower")},
        {"a structure's value in the upper reach",
         kStructureKey + line({"M09", "Upper house 9", "Residential", kStream, "RES", "5800", "170", "112.3"}),
         everyResultOf("Upper")},
        {"a structure moved from the lower reach to the upper",
         kStructureKey + line({"M06", "Lower house 6", "Residential", kStream, "RES", "4600", "130", "109.0"}),
         both(everyResultOf("Lower"), everyResultOf("Upper"))},
        {"the frequency function of the lower reach in 2030, which both plans use",
         line({"Freq_Name", "Plan", "Year", "Stream", "Reach", "Yrs", "FFtype", "DataType", "Desc"}) +
             line({"Lower 2030", "Without", "2030", kStream, "Lower", "40", "L", "Q", "Another mean"}) +
             line({"", "LP3", "3.5", "0.25", "0"}),
         {"Without 2030 Lower", "Levee 2030 Lower", "Without 2030 Lower Residential", "Levee 2030 Lower Residential",
          "Without Lower", "Levee Lower"}},
        {"the rating of the lower reach, which every plan and year uses",
         line({"Rate_Name", "Plan", "Year", "Stream", "Reach", "ErrType"}) +
             line({"Lower rating", "Without", "2030", kStream, "Lower", "N"}) +
             line({"", "Q", "0", "1000", "4000", "30000"}) + line({"", "S", "102", "104.5", "107", "117.39"}) +
             line({"", "SN", "0", "0.3", "0.3", "0.3"}),
         everyResultOf("Lower")},
        {"the top of the levee, which both years of the levee plan use",
         line({"Levee_Name", "Plan", "Year", "Stream", "Reach", "ElTop"}) +
             line({"Lower levee", "Levee", "2030", kStream, "Lower", "105"}),
         {"Levee 2030 Lower", "Levee 2080 Lower", "Levee 2030 Lower Residential", "Levee 2080 Lower Residential",
          "Levee Lower"}},
        {"steeper profiles for the levee plan in 2080, at every reach of the stream",
         line({"WSP_Name", "Plan", "Year", "Stream", "Type"}) +
             line({"Steeper profiles", "Levee", "2080", kStream, "DISCHARGE_FREQ"}) + line({"WSP_Probability"}) +
             line({"", "", "0.5", "0.2", "0.1", "0.04", "0.02", "0.01", "0.004", "0.002", "0.5", "0.2", "0.1", "0.04",
                   "0.02", "0.01", "0.004", "0.002"}) +
             line({"WSP_Station", "Invert", "Stage", "Stage", "Stage", "Stage", "Stage", "Stage", "Stage", "Stage", "Q",
                   "Q", "Q", "Q", "Q", "Q", "Q", "Q"}) +
             line({"0", "100", "102", "102.8", "103.4", "104.1", "104.6", "105.1", "105.8", "106.3", "1000", "1620",
                   "2090", "2740", "3260", "3820", "4600", "5240"}) +
             line({"8000", "108", "110", "110.8", "111.4", "112.1", "112.6", "113.1", "113.8", "114.3", "1000",
                   "1620", "2090", "2740", "3260", "3820", "4600", "5240"}),
         {"Levee 2080 Lower", "Levee 2080 Upper", "Levee 2080 Lower Residential", "Levee 2080 Upper Residential",
          "Levee Lower", "Levee Upper"}},
        {"a stage-damage function typed for one plan, year and reach",
         line({"SD_Name", "Plan", "Year", "Stream", "Reach", "Category", "Desc"}) +
             line({"Typed upper 2080", "Without", "2080", kStream, "Upper", "Residential", "Typed"}) +
             line({"", "TStage", "108", "110", "112", "114"}) + line({"", "T", "0", "10", "50", "200"}) +
             line({"", "TN", "0", "1", "5", "20"}),
         // The Levee plan's damage reduced is measured against the Without plan's result.
         {"Without 2080 Upper", "Without Upper", "Levee Upper"}},
        {"a stage-damage function typed for one key of the lower reach, then the rating of the reach: the typed "
         "function stays current",
         line({"SD_Name", "Plan", "Year", "Stream", "Reach", "Category", "Desc"}) +
             line({"Typed lower 2080", "Without", "2080", kStream, "Lower", "Residential", "Typed"}) +
             line({"", "TStage", "104", "106", "108", "110"}) + line({"", "T", "0", "10", "50", "200"}) +
             line({"", "TN", "0", "1", "5", "20"}) + line({"Rate_Name", "Plan", "Year", "Stream", "Reach", "ErrType"}) +
             line({"Lower rating", "Without", "2030", kStream, "Lower", "N"}) +
             line({"", "Q", "0", "1000", "4000", "30000"}) + line({"", "S", "102", "104.5", "107", "117.39"}) +
             line({"", "SN", "0", "0.3", "0.3", "0.3"}),
         [] {
             std::set<std::string> stale = everyResultOf("Lower");
             stale.erase("Without 2080 Lower Residential");
             return stale;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        ImportStudy copy(s_computed, kStudy);
        ASSERT_EQ(copy.openResult(), 0);
        ASSERT_TRUE(resultsOutOfDate(copy.study()).empty()) << "the computed study's results are current";
        const auto run = copy.runImport(c.text);
        ASSERT_EQ(run.result, 0);
        ASSERT_EQ(run.failed, 0) << run.log;
        ASSERT_GT(run.stored, 0) << run.log;
        EXPECT_EQ(resultsOutOfDate(copy.study()), c.outOfDate);
    }
}

TEST_F(ImportInvalidation, AStageDamageFunctionStoredAfterAStructureIsMarkedAgainByTheNextStructure)
{
    // An import marks each function once, at its first structure; a stage-damage function stored
    // after that is current again, and the next structure of its reach makes it out of date.
    ImportStudy copy(s_computed, kStudy);
    ASSERT_EQ(copy.openResult(), 0);
    const auto run = copy.runImport(
        kStructureKey + line({"M09", "Upper house 9", "Residential", kStream, "RES", "5800", "170", "112.3"}) +
        line({"SD_Name", "Plan", "Year", "Stream", "Reach", "Category", "Desc"}) +
        line({"Typed upper 2080", "Without", "2080", kStream, "Upper", "Residential", "Typed"}) +
        line({"", "TStage", "108", "110", "112", "114"}) + line({"", "T", "0", "10", "50", "200"}) +
        line({"", "TN", "0", "1", "5", "20"}) + kStructureKey +
        line({"M10", "Upper house 10", "Residential", kStream, "RES", "6400", "195", "111.7"}));
    ASSERT_EQ(run.result, 0);
    ASSERT_EQ(run.failed, 0) << run.log;
    EXPECT_EQ(run.count(AsciiImport::kCountStageDamageFunctions), 1) << run.log;
    EXPECT_EQ(resultsOutOfDate(copy.study()), everyResultOf("Upper"));
}

TEST_F(ImportInvalidation, TheFunctionsOfAStructureAreMarkedBeforeItsWriteSoAFailedWriteLeavesThemOutOfDate)
{
    // No file may grow beyond the size of the structure table: the marks rewrite their records in
    // place, the new structure's append is refused. An import stopped between the write and the
    // marks would leave them current over a changed inventory; marked first, they are out of date
    // whatever becomes of the write.
    ImportStudy copy(s_computed, kStudy);
    ASSERT_EQ(copy.openResult(), 0);
    const std::string text =
        kStructureKey + line({"M20", "Upper house 20", "Residential", kStream, "RES", "5900", "150", "112.5"});
    const fs::path input = copy.writeFile("refused.txt", text);
    importtest::ImportRun run;
    {
        const testsupport::FileSizeLimit limit(static_cast<rlim_t>(fs::file_size(copy.studyFolder() / "STRUCT.dbf")));
        ASSERT_TRUE(limit.active());
        run = copy.runImportFile(input);
    }

    EXPECT_EQ(run.failed, 1) << run.log;
    EXPECT_TRUE(run.logHas("Failure to append the following Structure Information")) << run.log;
    EXPECT_LT(copy.study().mp_structureList->findIdByName("M20"), 1);
    EXPECT_EQ(resultsOutOfDate(copy.study()), everyResultOf("Upper"));
}

TEST_F(ImportInvalidation, ReportsOfResultsTheImportMadeOutOfDateAreMarkedAndTheRunFails)
{
    const testsupport::TempFolder folder("zebinvalidrun");
    fs::copy(s_computed / kStudy, folder.path() / kStudy, fs::copy_options::recursive);
    fs::copy_file(s_computed / (kStudy + ".sty"), folder.path() / (kStudy + ".sty"));
    std::string output;
    ASSERT_EQ(runProgramInFolder(folder.path(), "tabout", {kStudy}, &output), 0) << output;
    testsupport::writeFile(folder.path() / "changed.txt",
                           kStructureKey +
                               line({"M01", "Lower house 1", "Residential", kStream, "RES", "400", "99999", "105.4"}));
    ASSERT_EQ(runProgramInFolder(folder.path(), "econload", {kStudy, "1", "./changed.txt"}, &output), 0) << output;
    EXPECT_EQ(runProgramInFolder(folder.path(), "tabout", {kStudy}, &output), kStatusRecalculationRequired) << output;
    // A row of each plan: the lower reach counts in both.
    const std::string report = importtest::readFile(folder.path() / kStudy / "Zeb_Results_EadByPlansAndYears.txt");
    for (const std::string& plan : kPlans) EXPECT_NE(report.find("\n+" + plan + "\t"), std::string::npos) << report;
}

} // namespace
