// wspget on the demo study: with a name-code file beside the study it builds a graphical
// frequency function and a stage-discharge function for every reach of every plan and year from
// the study's discharge profiles, and eadrun then computes with them. The programs run as
// processes, as a user runs them.

#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "Process.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "Study.h"

#include "test_folders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A temporary folder becomes the working directory, and the programs run in it one after another:
// mkstudy creates the study, econload fills it from the demo text, then wspget and eadrun go
// through the same list of plan and year pairs. Each run's exit code is checked, with the captured
// log shown when a later step fails. Only then does the test open the study in its own process and
// read back what was assigned.
fs::path demoFile()
{
    return fs::path(ZEB_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "scripts" / "demo" /
           "demo-study.txt";
}

class WspgetDemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = testsupport::makeTempFolder("zebwspdemo");
        ASSERT_FALSE(root.empty());
        previous = fs::current_path();
        fs::current_path(root);
    }
    void TearDown() override
    {
        // The working directory must leave the folder before it is removed; the error code keeps a
        // failed removal from throwing.
        fs::current_path(previous);
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Runs a program of the build with its output in a file of the test folder.
    int run(const std::string& program, const std::vector<std::string>& arguments)
    {
        const fs::path log = root / (program + ".log");
        const int saved = ::dup(1);
        const int file = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ::dup2(file, 1);
        const zebos::ProcessResult result = zebos::runProgram(fs::path(ZEB_PROGRAM_DIR) / program, arguments);
        ::fflush(stdout);
        ::dup2(saved, 1);
        ::close(saved);
        ::close(file);
        return result.outcome == zebos::ProcessResult::Outcome::Exited ? result.exitCode : -1;
    }

    std::string logOf(const std::string& program) const
    {
        std::ifstream in(root / (program + ".log"));
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    fs::path root, previous;
};

TEST_F(WspgetDemoTest, FunctionsFromTheProfilesCarryTheDamageComputation)
{
    const std::string study = (root / "BearCreek").string();
    ASSERT_EQ(run("mkstudy", {study}), 0);
    ASSERT_EQ(run("econload", {study, "1", demoFile().string()}), 0) << logOf("econload");
    // The unnamed stream is destroyed at the end of this statement, so the file is closed and
    // complete before wspget starts.
    std::ofstream(root / "nameCodes.txt") << "PLAN,Without,W\nPLAN,Levee,L\nYEAR,2025,25\nYEAR,2075,75\n"
                                             "REACH,Lower,LO\nREACH,Middle,MI\nREACH,Upper,UP\n";
    // Without stands before Levee because a reach with no levee takes its target stage from the
    // Without plan's result for the same year.
    const std::vector<std::pair<std::string, std::string>> runs = {
        {"Without", "2025"}, {"Without", "2075"}, {"Levee", "2025"}, {"Levee", "2075"}};
    for (const auto& [plan, year] : runs) ASSERT_EQ(run("wspget", {study, plan, year}), 0) << plan << " " << year << logOf("wspget");
    for (const auto& [plan, year] : runs) ASSERT_EQ(run("eadrun", {study, plan, year, "0"}), 0) << plan << " " << year << logOf("eadrun");

    Study opened;
    setStudy(&opened);
    ASSERT_EQ(opened.openAt(study, study + ".sty"), 0);
    for (const char* reach : {"Lower", "Middle", "Upper"}) {
        FrequencyFunction function;
        ASSERT_EQ(opened.mp_theFreqFuncAssignedManager->readAssignedByNames(function, "Levee", "2075", "Bear Creek",
                                                                             reach, ""),
                  0)
            << reach;
        // The name begins with the plan code and then the year code: Levee gives L and 2075 gives
        // 75, hence L75.
        EXPECT_EQ(function.getName().substr(0, 3), "L75");
        EXPECT_EQ(function.getFunctionType(), FrequencyFunction::kGraphical);
        EXPECT_EQ(function.getGraphRowCount(), 8);
        RatingCurve curve;
        ASSERT_EQ(opened.mp_theRatingCurveAssignedManager->readAssignedByNames(curve, "Levee", "2075", "Bear Creek",
                                                                                reach, ""),
                  0)
            << reach;
        EXPECT_EQ(curve.getName().substr(0, 3), "L75");
    }
    ASSERT_EQ(opened.close(), 0);
    // The global pointer refers to a local object, so it is cleared before that object goes out of
    // scope.
    setStudy(nullptr);
}

}  // namespace
