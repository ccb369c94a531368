// tabout: the stored results of a study written as tab-separated report files, run in this
// process (to read what it prints) and as the program itself (for its exit status).

#include "NextSteps.h"
#include "Process.h"
#include "StatusCodes.h"
#include "TaboutDriver.h"
#include "../analysis/test_result_fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <sstream>

using resulttest::ResultStudy;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

class TaboutTest : public ResultStudy {
protected:
    void SetUp() override
    {
        ResultStudy::SetUp();
        buildLists();
    }

    // Every result of both plans and years, then the equivalent results.
    void storeEverything()
    {
        for (const char* plan : {"Without", "Levee"})
            for (const char* year : {"2000", "2050"}) storeEadEverywhere(plan, year);
        storeEquivalentEverywhere("Without", withoutId);
        storeEquivalentEverywhere("Levee", leveeId);
    }

    // The study is closed here, so tabout opens it as the program does.
    int runTabout(std::vector<std::string> args)
    {
        testing::internal::CaptureStdout();
        EXPECT_EQ(study->close(), 0);
        testing::internal::GetCapturedStdout();
        setStudy(nullptr);
        args.insert(args.begin(), "tabout");
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        argv.push_back(nullptr);
        std::ostringstream out;
        const int rc = ::runTabout(static_cast<int>(args.size()), argv.data(), out);
        printed = out.str();
        return rc;
    }

    std::set<std::string> reportFiles() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(studyFolder)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("Zeb_Results_", 0) == 0) names.insert(name);
        }
        return names;
    }
    std::string report(const std::string& name) const { return readFile(studyFolder / ("Zeb_Results_" + name + ".txt")); }

    std::string printed;
};

TEST_F(TaboutTest, PlanAndYearWriteTheirReportsAndTheStudyTotals)
{
    storeEverything();
    EXPECT_EQ(runTabout({studyFolder.string(), "Levee", "2000"}), 0) << printed;
    const std::set<std::string> expected = {
        "Zeb_Results_EadByPlansAndYears.txt",
        "Zeb_Results_EquivDamageReducedByPlan.txt",
        "Zeb_Results_EquivDamageByCats&Plans.txt",
        "Zeb_Results_ProjectPerformance_2000.txt",
        "Zeb_Results_ProjectPerformance_2050.txt",
        "Zeb_Results_EadByCats&Plans_2000.txt",
        "Zeb_Results_EadReducedByPlans_2000.txt",
        "Zeb_Results_EadByCats&Reaches_Levee_2000.txt",
        "Zeb_Results_EadReducedByReaches_Levee_2000.txt",
        "Zeb_Results_ReachSummaryProbFunc_Levee_2000.txt",
        "Zeb_Results_EquivDamageByCats&Reaches_Levee.txt",
        "Zeb_Results_EquivDamageReducedByReaches_Levee.txt",
    };
    EXPECT_EQ(reportFiles(), expected);
    EXPECT_NE(printed.find("Report Results by Plan Levee\t and Year 2000\n"), std::string::npos);
    EXPECT_NE(printed.find("\t\tPlan: Levee\tYear: 2050\tReach: Gamma\n"), std::string::npos);

    EXPECT_EQ(lines(report("EadByPlansAndYears")),
              (std::vector<std::string>{"Expected Annual Damage by Plans and Analysis Years", "Study: \tCreek",
                                        "\tTwo streams, three reaches", "\t\t(EAD in $1,000)",
                                        "Plan \tDescription\t2000\t2050", "Without\t" + withoutDescription + "\t660\t1320\t",
                                        "Levee\tLevee along the creek\t330\t660\t"}));
}

TEST_F(TaboutTest, ReachReportsGroupReachesByStreamInStationOrder)
{
    storeEverything();
    ASSERT_EQ(runTabout({studyFolder.string(), "Levee", "2000"}), 0) << printed;
    const std::vector<std::string> byCategories = lines(report("EadByCats&Reaches_Levee_2000"));
    const std::vector<std::string> expected = {
        "Expected Annual Damage by Damage Categories and Damage Reaches",
        "Study: \tCreek",
        "\tTwo streams, three reaches",
        "Plan\tLevee",
        "\tLevee along the creek",
        "Year\t2000",
        "\tPlan was calculated with uncertainty.",
        "\t\t\t\t(EAD in $1,000)",
        "Stream\tStream Description\tReach\tReach Description\tComm\tRes\tTotal",
        "Creek\tCreek stream\tBeta\tBeta reach\t100\t10\t110",
        "\t\tAlpha\tAlpha reach\t50\t5\t55",
        "\tTotal for Stream: Creek\t\t\t150\t15\t165",
        "River\tRiver stream\tGamma\tGamma reach\t150\t15\t165",
        "\tTotal for Stream: River\t\t\t150\t15\t165",
    };
    EXPECT_EQ(byCategories, expected);

    // Damage reduced: the without-project damage less the plan's, and its distribution points.
    const std::vector<std::string> reduced = lines(report("EadReducedByReaches_Levee_2000"));
    ASSERT_GE(reduced.size(), 5u);
    EXPECT_EQ(reduced[reduced.size() - 5], "Creek\tCreek stream\tBeta\tBeta reach\t220\t110\t110\t82.5\t110\t137.5");
    EXPECT_EQ(reduced[reduced.size() - 3], "\tTotal for Stream: Creek\t\t\t330\t165\t165\t123.75\t165\t206.25");

    const std::vector<std::string> equivalent = lines(report("EquivDamageReducedByReaches_Levee"));
    ASSERT_GE(equivalent.size(), 2u);
    EXPECT_EQ(equivalent[equivalent.size() - 2], "River\tRiver stream\tGamma\tGamma reach\t495\t247.5\t247.5\t6\t9\t12");
    EXPECT_EQ(equivalent.back(), "\tTotal Equivalent Annual Damage\t\t\t495\t247.5\t247.5\t6\t9\t12");
}

TEST_F(TaboutTest, WithoutProjectAgainstItselfReducesNothingAndTotalsAddUp)
{
    storeEverything();
    ASSERT_EQ(runTabout({studyFolder.string(), "Without", "2000"}), 0) << printed;
    for (const std::string& line : lines(report("EadReducedByPlans_2000"))) {
        if (line.rfind("Without\t", 0) == 0) {
            EXPECT_EQ(line, "Without\t" + withoutDescription + "\t660\t660\t0\t0\t0\t0\t");
        }
    }
    const std::vector<std::string> byPlan = lines(report("EquivDamageReducedByPlan"));
    EXPECT_EQ(byPlan[byPlan.size() - 2], "Without\t" + withoutDescription + "\t990\t990\t0\t0\t0\t0");
    EXPECT_EQ(byPlan.back(), "Levee\tLevee along the creek\t990\t495\t495\t12\t18\t24");
    const std::vector<std::string> categories = lines(report("EquivDamageByCats&Plans"));
    EXPECT_EQ(categories[categories.size() - 2], "Without\t" + withoutDescription + "\t900\t90\t990");
}

TEST_F(TaboutTest, MissingWithoutProjectResultsLeaveTheReducedReportsOutAndFailTheRun)
{
    storeEadEverywhere("Levee", "2000");
    storeEquivalentEverywhere("Levee", leveeId);
    ASSERT_EQ(storeEad("Levee", "2050", "Creek", "Alpha"), 0);
    EXPECT_EQ(runTabout({studyFolder.string(), "Levee", "2000"}), kStatusWithoutNotDefined);
    const std::set<std::string> files = reportFiles();
    EXPECT_EQ(files.count("Zeb_Results_EadReducedByPlans_2000.txt"), 0u);
    EXPECT_EQ(files.count("Zeb_Results_EadReducedByReaches_Levee_2000.txt"), 0u);
    EXPECT_EQ(files.count("Zeb_Results_EquivDamageReducedByReaches_Levee.txt"), 0u);
    // The equivalent damage reduced by plans keeps its heading lines only.
    EXPECT_EQ(lines(report("EquivDamageReducedByPlan")).size(), 7u);
    // A plan without results for a reach: its cell is missing.
    EXPECT_NE(report("EadByPlansAndYears").find("Levee\tLevee along the creek\t330\t***\t"), std::string::npos);
    EXPECT_NE(printed.find("Report EadReducedByPlans not written: Damage reduced reports require"), std::string::npos);
    // The Levee plan's target stage at a reach without a levee is measured against the Without
    // plan's result there, which is missing: its rows are shown out of date with their stored
    // figures, and the line names the Without plan's computation of each such year (with the
    // options of the results measured against it) in place of the Levee plan's.
    const std::string performance = "\t0.015\t0.02\t0.1\t0.3\t0.5\t0.99\t0.9\t0.8\t0.7\t0.6\t0.5";
    std::string missing;
    for (int k = 0; k < 12; ++k) missing += "\t***";
    const std::vector<std::string> byYear = lines(report("ProjectPerformance_2000"));
    ASSERT_GE(byYear.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(byYear.end() - 6, byYear.end()),
              (std::vector<std::string>{"Without\tCreek\tBeta\tBeta reach" + missing,
                                        "\t\tAlpha\tAlpha reach" + missing,
                                        "\tRiver\tGamma\tGamma reach" + missing,
                                        "+Levee\tCreek\tBeta\tBeta reach\t102" + performance,
                                        "+\t\tAlpha\tAlpha reach\t101" + performance,
                                        "+\tRiver\tGamma\tGamma reach\t103" + performance}));
    // The Levee plan's equivalent results, computed before its 2050 result at Alpha was stored, are
    // out of date too.
    const std::string named = commandLine({studyFolder.string()});
    EXPECT_NE(printed.find("Reports holding results that are out of date (rows marked \"+\"): EquivDamageByCats&Plans, "
                           "ProjectPerformance, EquivDamageByCats&Reaches. Compute them again, in this order: eadrun " +
                           named + " Without 2000 1; eadrun " + named + " Without 2050 1; eqadrun " + named +
                           " Levee.\n"),
              std::string::npos)
        << printed;

    // Every report: the "All" files of the reduced reports get no section, and none is left
    // behind empty.
    openStudy();
    EXPECT_EQ(runTabout({studyFolder.string()}), kStatusWithoutNotDefined);
    const std::set<std::string> all = reportFiles();
    EXPECT_EQ(all.count("Zeb_Results_EadReducedByPlans_All.txt"), 0u);
    EXPECT_EQ(all.count("Zeb_Results_EadReducedByReaches_All.txt"), 0u);
    EXPECT_EQ(all.count("Zeb_Results_EadByCats&Reaches_All.txt"), 1u);
    for (const std::string& name : all) EXPECT_GT(fs::file_size(studyFolder / name), 0u) << name;
}

TEST_F(TaboutTest, ReportFileThatCannotHoldItsLinesFailsTheRun)
{
    // A report file on a full device takes no line: the report is not written, the report that
    // was there stays whole, and the run says so and fails. A report is written beside its file
    // (the file's name with ".tmp" and the number of the process) before it takes its place.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no full device";
    storeEverything();
    auto fillUp = [&](const std::string& report) {
        fs::create_symlink("/dev/full", studyFolder / (report + ".tmp" + std::to_string(::getpid())));
    };
    std::ofstream(studyFolder / "Zeb_Results_EadByPlansAndYears.txt") << "an earlier report";
    fillUp("Zeb_Results_EadByPlansAndYears.txt");
    EXPECT_EQ(runTabout({studyFolder.string(), "Levee", "2000"}), kStatusFileError);
    // The line names the report's file and the system's reason.
    EXPECT_NE(printed.find("The report file could not be written completely: " +
                           (studyFolder / "Zeb_Results_EadByPlansAndYears.txt").string() +
                           ": No space left on device\n"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("Report EadByPlansAndYears not written: File error"), std::string::npos) << printed;
    EXPECT_FALSE(report("EadByCats&Plans_2000").empty());
    EXPECT_EQ(report("EadByPlansAndYears"), "an earlier report");

    fillUp("Zeb_Results_EadReducedByPlans_All.txt");
    openStudy();
    EXPECT_EQ(runTabout({studyFolder.string()}), kStatusFileError);
    EXPECT_NE(printed.find("Report EadReducedByPlans not written: File error"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Report EadByPlansAndYears not written"), std::string::npos) << printed;
    // Nothing written beside a report stays behind.
    for (const std::string& name : reportFiles()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST_F(TaboutTest, WithoutPlanAndYearEveryReportAndTheAllFilesAreWritten)
{
    storeEverything();
    EXPECT_EQ(runTabout({studyFolder.string()}), 0) << printed;
    const std::set<std::string> files = reportFiles();
    for (const char* name :
         {"Zeb_Results_EadByPlansAndYears.txt", "Zeb_Results_ProjectPerformance_2000.txt",
          "Zeb_Results_EadByCats&Plans_All.txt", "Zeb_Results_EadReducedByPlans_All.txt",
          "Zeb_Results_ProjectPerformance_All.txt", "Zeb_Results_EadByCats&Reaches_All.txt",
          "Zeb_Results_EadReducedByReaches_All.txt", "Zeb_Results_EquivadByCats&Reaches_All.txt",
          "Zeb_Results_EquivadReducedByReaches_All.txt", "Zeb_Results_ReachSummaryProbFunc_Without_2000.txt",
          "Zeb_Results_ReachSummaryProbFunc_Without_2050.txt", "Zeb_Results_ReachSummaryProbFunc_Levee_2000.txt",
          "Zeb_Results_ReachSummaryProbFunc_Levee_2050.txt"})
        EXPECT_EQ(files.count(name), 1u) << name;
    // One section per plan and year in the "All" file.
    const std::string all = report("EadByCats&Reaches_All");
    std::size_t sections = 0;
    for (std::size_t at = all.find("Expected Annual Damage by Damage Categories and Damage Reaches");
         at != std::string::npos; at = all.find("Expected Annual Damage by Damage Categories and Damage Reaches", at + 1))
        ++sections;
    EXPECT_EQ(sections, 4u);
    // A second run writes the same files, not twice their sections.
    const std::string before = report("ReachSummaryProbFunc_Levee_2000");
    openStudy();
    EXPECT_EQ(runTabout({studyFolder.string()}), 0);
    EXPECT_EQ(report("ReachSummaryProbFunc_Levee_2000"), before);
    EXPECT_EQ(report("EadByCats&Reaches_All"), all);
    // A plan without its year is ignored, and said to be before any report is written.
    openStudy();
    EXPECT_EQ(runTabout({studyFolder.string(), "Levee"}), 0) << printed;
    const std::string ignored =
        "A plan needs its year: Levee is ignored, and the reports of every plan and year are written.\n";
    const std::size_t told = printed.find(ignored);
    ASSERT_NE(told, std::string::npos) << printed;
    EXPECT_LT(told, printed.find("Report ")) << printed;
    EXPECT_EQ(reportFiles(), files);
    EXPECT_EQ(report("EadByCats&Reaches_All"), all);
}

// The page that tells the reader every report (docs/reading-results.md) names every report
// file tabout writes, each as code ("`Zeb_Results_" and the report's name), so it cannot fall
// behind the reports.
TEST_F(TaboutTest, ReadingResultsPageNamesEveryReportFile)
{
    const fs::path page = fs::path(ZEB_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "docs" /
                          "reading-results.md";
    ASSERT_TRUE(fs::exists(page)) << page;
    const std::string text = readFile(page);
    storeEverything();
    std::set<std::string> files;
    for (const std::vector<std::string>& plan : {std::vector<std::string>{}, {"Levee", "2000"}}) {
        if (!plan.empty()) openStudy();
        std::vector<std::string> args = {studyFolder.string()};
        args.insert(args.end(), plan.begin(), plan.end());
        ASSERT_EQ(runTabout(args), 0) << printed;
        for (const std::string& name : reportFiles()) files.insert(name);
    }
    EXPECT_GE(files.size(), 15u);
    for (const std::string& file : files) {
        // The report's name ends before its plan, year or "All" suffix.
        const std::string report = file.substr(0, file.find_first_of("_.", std::string("Zeb_Results_").size()));
        EXPECT_NE(text.find("`" + report), std::string::npos) << file;
    }
}

TEST_F(TaboutTest, ProbabilityFunctionsFollowTheCalculationOrdinates)
{
    storeEverything();
    ASSERT_EQ(runTabout({studyFolder.string(), "Without", "2000"}), 0) << printed;
    const std::string text = report("ReachSummaryProbFunc_Without_2000");
    const std::string gamma = text.substr(text.find("Reach: \tGamma"));
    const std::vector<std::string> rows = lines(gamma);
    ASSERT_GE(rows.size(), 7u);
    EXPECT_EQ(rows[3], "Exceedance Probability \tDischarge \tDischarge Transformed\tStage\tComm\tRes\tTotal Damage");
    EXPECT_EQ(rows[4], "0.5\t1000\t1000\t10\t300\t30\t330\t");
    EXPECT_EQ(rows[5], "0.1\t2000\t2000\t20\t600\t60\t660\t");
    EXPECT_EQ(rows[6], "0.01\t3000\t3000\t30\t900\t90\t990\t");
}

TEST_F(TaboutTest, UnknownPlanOrAPlanNameThatWouldLeaveTheStudyFolderFailsTheRun)
{
    storeEverything();
    EXPECT_EQ(runTabout({studyFolder.string(), "Nowhere", "2000"}), kStatusUnknownPlan);
    EXPECT_EQ(reportFiles().count("Zeb_Results_EadByCats&Reaches_Nowhere_2000.txt"), 0u);
    EXPECT_NE(printed.find("No plan Nowhere in the study: no report of that plan is written."), std::string::npos)
        << printed;
    // A year the study does not have: no report of that year, and the run fails. The study-wide
    // reports are written, and no file is left empty.
    openStudy();
    for (const std::string& name : reportFiles()) fs::remove(studyFolder / name);
    EXPECT_EQ(runTabout({studyFolder.string(), "Levee", "1999"}), kStatusNotFound);
    EXPECT_NE(printed.find("No analysis year 1999 in the study: no report of that year is written."), std::string::npos)
        << printed;
    for (const std::string& name : reportFiles()) {
        EXPECT_EQ(name.find("1999"), std::string::npos) << name;
        EXPECT_GT(fs::file_size(studyFolder / name), 0u) << name;
    }
    EXPECT_EQ(reportFiles().count("Zeb_Results_EadByPlansAndYears.txt"), 1u);
    EXPECT_EQ(reportFiles().count("Zeb_Results_EquivDamageByCats&Reaches_Levee.txt"), 1u);

    openStudy();
    addPlan("../../Escape");
    EXPECT_EQ(runTabout({studyFolder.string(), "../../Escape", "2000"}), kStatusBadPath);
    for (const auto& entry : fs::recursive_directory_iterator(root))
        EXPECT_EQ(entry.path().filename().string().find("Escape"), std::string::npos) << entry.path();
}

// ---- The program ----------------------------------------------------------------------------

// Runs tabout as a process with its standard output in a file.
int runProgram(const std::vector<std::string>& args, std::string& output, const fs::path& folder)
{
    const fs::path outFile = folder / "tabout.out";
    std::fflush(stdout);
    const int saved = dup(1);
    const int file = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, 1);
    close(file);
    // The program path becomes argument 0; the arguments follow it.
    const zebos::ProcessResult result = zebos::runProgram(fs::path(ZEB_PROGRAM_DIR) / "tabout", args);
    dup2(saved, 1);
    close(saved);
    output = readFile(outFile);
    return result.outcome == zebos::ProcessResult::Outcome::Exited ? result.exitCode : -1;
}

TEST_F(TaboutTest, ProgramPrintsItsUsageAndWritesTheReports)
{
    std::string output;
    EXPECT_EQ(runProgram({}, output, root), kStatusInvalidArgument);
    EXPECT_EQ(lines(output), (std::vector<std::string>{"tabout for ZEB version 1.4.3", "version 07Dec2020", "",
                                                       "Enter: tabout studyName planName year",
                                                       "\tExample: tabout \"BearWs5s\"  \"Without\" 1999",
                                                       "program stop."}));
    EXPECT_EQ(runProgram({"?"}, output, root), 0);
    EXPECT_NE(output.find("Enter: tabout studyName planName year"), std::string::npos);

    storeEverything();
    testing::internal::CaptureStdout();
    ASSERT_EQ(study->close(), 0);
    testing::internal::GetCapturedStdout();
    setStudy(nullptr);
    EXPECT_EQ(runProgram({studyFolder.string(), "Levee", "2000"}, output, root), 0) << output;
    EXPECT_EQ(reportFiles().size(), 12u);
    EXPECT_EQ(runProgram({studyFolder.string()}, output, root), 0) << output;
    EXPECT_EQ(reportFiles().count("Zeb_Results_EadByCats&Plans_All.txt"), 1u);
}

TEST_F(TaboutTest, ProgramThatCannotOpenItsStudyFails)
{
    std::string output;
    // Below a plain file no study can be found or made.
    std::ofstream(root / "plain") << "not a folder";
    const fs::path missing = root / "plain" / "Study";
    EXPECT_NE(runProgram({missing.string(), "Without", "2000"}, output, root), 0);
    EXPECT_NE(output.find("Error opening database. Exception : "), std::string::npos) << output;
}

} // namespace
