// Creating a study in this process and through the model (which starts the creation program),
// and the paths the creation program forms from a study name.

#include "NextIdMgr.h"
#include "Plan.h"
#include "PlanList.h"
#include "ProgramFolder.h"
#include "RecordingHost.h"
#include "StatusCodes.h"
#include "StructureModule.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "Study.h"
#include "StudyCreation.h"
#include "StudyCreationProgram.h"
#include "StudyOpening.h"
#include "StudyParameters.h"
#include "WspStandardProbabilities.h"
#include "study_folder_support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using studytest::readAll;

namespace {

// ---- Paths ---------------------------------------------------------------------------------------

struct PathCase {
    const char* name;
    const char* working;
    int code;
    const char* folder;
    const char* sty;
};

TEST(StudyPaths, NameAndWorkingFolderGiveTheStudyFolderAndStudyFile)
{
    const std::string longWorking = "/" + std::string(460, 'w');
    const std::vector<PathCase> cases = {
        {"Rio", "/home/user", 0, "/home/user/Rio", "/home/user/Rio.sty"},
        {"Rio", "/home/user/", 0, "/home/user/Rio", "/home/user/Rio.sty"},
        {"Rio", "/", 0, "/Rio", "/Rio.sty"},  // no doubled separator
        {"/data/Rio", "/home/user", 0, "/data/Rio", "/data/Rio.sty"},
        {"Rio/", "/home/user", 0, "/home/user/Rio", "/home/user/Rio.sty"},
        {"studies/Rio", "/home/user", 0, "/home/user/studies/Rio", "/home/user/studies/Rio.sty"},
        {"D:\\Data\\Rio", "/home/user", 0, "/home/user/D:\\Data\\Rio", "/home/user/D:\\Data\\Rio.sty"},  // no drive letters here
        {"", "/home/user", kStatusBadPath, "", ""},
        {"/", "/home/user", kStatusBadPath, "", ""},
        {"studies/..", "/home/user", kStatusBadPath, "", ""},
        {"Rio", "", kStatusFileError, "", ""},  // the working folder could not be read
    };
    for (const PathCase& c : cases) {
        std::string folder = "x", sty = "x";
        EXPECT_EQ(formStudyPaths(c.name, c.working, folder, sty), c.code) << c.name;
        EXPECT_EQ(folder, c.folder) << c.name;
        EXPECT_EQ(sty, c.sty) << c.name;
    }
    std::string folder, sty;
    // A whole path of 70 characters, as the window program hands over, is taken.
    const std::string deep = "/home/user/Documents/Flood studies/2026/Bear Creek feasibility/BearCrk";
    EXPECT_EQ(formStudyPaths(deep, "/work", folder, sty), 0);
    EXPECT_EQ(folder, deep);
    EXPECT_EQ(formStudyPaths(std::string(512, 'n'), "/work", folder, sty), kStatusTextTooLong);
    EXPECT_EQ(lastStatusCode, kStatusTextTooLong);
    // 511 characters pass; the ".sty" path of one more is refused.
    const std::string working507 = "/" + std::string(502, 'w');  // with "/Rio": 507, ".sty": 511
    EXPECT_EQ(formStudyPaths("Rio", working507, folder, sty), 0);
    EXPECT_EQ(sty.size(), 511u);
    EXPECT_EQ(formStudyPaths("Rio", working507 + "w", folder, sty), kStatusFileError);
    EXPECT_EQ(formStudyPaths(std::string(60, 'n'), longWorking, folder, sty), kStatusFileError);
}

// ---- Creating in this process ------------------------------------------------------------------

class StudyCreationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = folder.path();
        studyFolder = root / "Levee Study";
        sty = root / "Levee Study.sty";
        previousFolder = fs::current_path();
        fs::current_path(root);  // the numerics log of the working folder lands here
        lastStatusCode = 0;
    }
    void TearDown() override
    {
        setStudy(nullptr);
        fs::current_path(previousFolder);
        setProgramFolder("");
    }
    int create(Study& study)
    {
        setStudy(&study);
        testing::internal::CaptureStdout();
        const int rc = createStudyAt(study, studyFolder.string(), sty.string());
        output = testing::internal::GetCapturedStdout();
        return rc;
    }

    studytest::TempFolder folder;
    fs::path root, studyFolder, sty, previousFolder;
    std::string output;
    RecordingHost host;
    ScopedHost scoped{host};
};

TEST_F(StudyCreationTest, NewStudyHoldsCountersProbabilitiesBaseModuleAndWithoutPlan)
{
    Study study;
    ASSERT_EQ(create(study), 0) << output;
    EXPECT_TRUE(host.texts(RecordingHost::Kind::Caution).empty());
    // The working folder is the one the creation began in afterwards.
    EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(root));

    // Every table counter was 1 when the base module and the plan took their ids.
    NextIdMgr& ids = *study.mp_nextIdMgr;
    EXPECT_EQ(ids.getCounter(NextIdCounter::General), 0);
    for (int counter = 1; counter < NextIdMgr::kCounterCount; ++counter) {
        const auto which = static_cast<NextIdCounter>(counter);
        const int expected = which == NextIdCounter::Plan || which == NextIdCounter::Module ? 2 : 1;
        EXPECT_EQ(ids.getCounter(which), expected) << counter;
    }

    PlanList& plans = *study.mp_planList;
    EXPECT_EQ(plans.getRecordCount(), 1);
    Plan without;
    ASSERT_EQ(plans.readObjectByName("Without", without), 0);
    EXPECT_EQ(without.getId(), 2);
    EXPECT_EQ(without.getSortClass(), 0);
    EXPECT_EQ(without.getDescription(), "Without project condition Default");
    EXPECT_EQ(study.mp_studyParameters->getWithoutPlanId(), without.getId());

    StructureModuleData& modules = *study.mp_structureModuleAssignedManager->getModuleData();
    EXPECT_EQ(modules.getRecordCount(), 1);
    StructureModule base;
    ASSERT_EQ(modules.readByName("Base", base), 0);
    EXPECT_EQ(base.getSortClass(), 0);
    EXPECT_EQ(base.getDescription(), "Base Module");

    const WspProbabilities& standard = study.mp_wspStandardProbabilities->getList();
    ASSERT_EQ(standard.getCount(), 8);
    const double defaults[] = {0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.004, 0.002};
    for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(standard.getProbability(i), defaults[i]);

    // The 17 table steps, in order, in the trace as on standard output.
    ASSERT_EQ(study.close(), 0);
    const std::string trace = readAll(studyFolder / "Zeb_Trace.txt");
    std::size_t at = 0;
    for (int step = 0; step <= 16; ++step) {
        const std::string line = "Create and open the file for case: " + std::to_string(step) + "\n";
        at = trace.find(line, at);
        ASSERT_NE(at, std::string::npos) << step;
        EXPECT_NE(output.find(line), std::string::npos) << step;
    }
    EXPECT_NE(trace.find("Exiting the create method."), std::string::npos);
}

// A creation that fails after it entered the study folder (a folder stands where the stream
// table must go) gives the working folder back as well.
TEST_F(StudyCreationTest, FailedCreationGivesTheWorkingFolderBack)
{
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(studyFolder / "Stream.dbf");
    fs::current_path(elsewhere);
    Study study;
    EXPECT_NE(create(study), 0) << output;
    EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(elsewhere));
}

TEST_F(StudyCreationTest, ExistingStudyIsOpenedOnlyWhenTheUserAgrees)
{
    {
        Study study;
        ASSERT_EQ(create(study), 0);
    }
    const auto before = studytest::filesWithExtension(studyFolder, ".dbf");
    {
        Study study;
        host.queueAnswers({0});
        EXPECT_EQ(create(study), kStatusFileNotCreated);
        EXPECT_NE(host.texts(RecordingHost::Kind::Caution).at(0).find("Study already exists at this location."),
                  std::string::npos);
    }
    EXPECT_EQ(studytest::filesWithExtension(studyFolder, ".dbf"), before);
    {
        Study study;
        host.clear();
        EXPECT_EQ(create(study), 0);
        EXPECT_TRUE(study.mp_planList && study.mp_planList->isOpen());
        EXPECT_EQ(study.mp_planList->getRecordCount(), 1);
        const auto messages = host.texts(RecordingHost::Kind::ConversionMessage);
        ASSERT_GE(messages.size(), 3u);
        EXPECT_EQ(messages.front(), "ZEB Study, Check database...\n");
        EXPECT_EQ(messages.back(), "\nZEB Study check complete...");
        // Every table of a study just made meets the check's criteria: nothing is rebuilt.
        EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                                [](const std::string& m) { return m.find("meets criteria") != std::string::npos; }),
                  10);
    }
}

TEST_F(StudyCreationTest, OpeningAnEmptyPlaceCreatesOnlyWhenTheUserAgrees)
{
    Study study;
    setStudy(&study);
    host.queueAnswers({0});
    testing::internal::CaptureStdout();
    EXPECT_EQ(openStudyAt(study, studyFolder.string(), sty.string()), kStatusFileNotCreated);
    EXPECT_FALSE(fs::exists(studyFolder));
    EXPECT_EQ(openStudyAt(study, studyFolder.string(), sty.string()), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(readAll(sty), "1.701");
}

TEST_F(StudyCreationTest, ModelStartsTheCreationProgram)
{
    // The model names the study to the program by its name, in the working folder.
    setProgramFolder(ZEB_PROGRAM_DIR);
    Study study;
    setStudy(&study);
    host.setDefaultAnswer(1);
    testing::internal::CaptureStdout();
    const int rc = study.createAt(studyFolder.string(), sty.string());
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(readAll(sty), "1.701");
    ASSERT_TRUE(study.mp_planList && study.mp_planList->isOpen());
    EXPECT_GT(study.mp_studyParameters->getWithoutPlanId(), 0);
    EXPECT_TRUE(study.getTablesNotOpened().empty());
    EXPECT_EQ(study.getTablesOpened().size(), 28u);
}

} // namespace
