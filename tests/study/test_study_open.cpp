// Creating, opening and closing a study through the Study, with the test host answering the
// questions and stand-ins for the study programs (this test program, started through links
// named "mkstudy" and "dbupgrade", records its runs; see the study-program tests).

#include "AggDamgFuncAssignManager.h"
#include "DamageCategoryList.h"
#include "DamagedFiles.h"
#include "DamageReachList.h"
#include "EadResultAssignManager.h"
#include "EADResult.h"
#include "EconCalcParameters.h"
#include "EquivalentResults.h"
#include "EquivalentResultsStorage.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "LeveeAssignManager.h"
#include "NextIdMgr.h"
#include "DamageFunctionList.h"
#include "DamageReach.h"
#include "Plan.h"
#include "PlanList.h"
#include "ProgramFolder.h"
#include "RatingCurveAssignManager.h"
#include "RecordingHost.h"
#include "StatusCodes.h"
#include "Stream.h"
#include "StreamList.h"
#include "StructureList.h"
#include "StructureModuleAssignManager.h"
#include "Study.h"
#include "StudyParameters.h"
#include "StudyPrograms.h"
#include "Year.h"
#include "WspAssignManager.h"
#include "WspProbabilities.h"
#include "WspStandardProbabilities.h"
#include "YearList.h"
#include "current_study_tables.h"
#include "dbf_table_check.h"

#include "refused_writes.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Kind = RecordingHost::Kind;

using testsupport::readAll;

// Every file of a folder with its content, for "nothing touched".
std::map<std::string, std::string> snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    // Links are passed over because is_regular_file follows them, and the links in the bin folder
    // would pull in the whole test program. Folders leave no entry, so an added empty folder does
    // not show in a comparison.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_symlink() && entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = readAll(entry.path());
    return files;
}

class StudyOpenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = folder.path();
        studyFolder = root / "Levee Study";
        sty = root / "Levee Study.sty";
        bin = root / "bin";
        fs::create_directory(bin);
        // The link targets come from /proc, so these tests need Linux.
        const fs::path self = fs::read_symlink("/proc/self/exe");
        fs::create_symlink(self, bin / kCreateProgramName);
        fs::create_symlink(self, bin / kUpgradeProgramName);
        record = root / "runs.bin";
        setenv("ZEB_STANDIN_OUT", record.c_str(), 1);
        setenv("ZEB_STANDIN_EXIT", "0", 1);
        setProgramFolder(bin.string());
        // Kept for TearDown, which has to leave the temporary folder before the folder member
        // removes it.
        previousFolder = fs::current_path();
        fs::current_path(root);  // the numerics log of the working folder lands here
        // A global that outlives a test; without the reset a check of it could pass on a value
        // left by an earlier one.
        lastStatusCode = 0;
    }
    void TearDown() override
    {
        // Tests leave their own local Study set as the current one, and it has been destroyed by
        // the time this runs.
        setStudy(nullptr);
        fs::current_path(previousFolder);
        unsetenv("ZEB_STANDIN_OUT");
        unsetenv("ZEB_STANDIN_EXIT");
        setProgramFolder("");
    }

    // A study made by this system's own managers: every table of the roster, a plan (named "Without" unless said otherwise) and the
    // ".sty" file.
    void buildStudy(const std::string& version = "1.701\n", const char* planName = "Without")
    {
        fs::create_directory(studyFolder);
        {
            // The inner scope ends this Study before the test makes its own, so what the test
            // opens comes from disk and not from memory.
            Study study;
            setStudy(&study);
            StudyParameters& parameters = *study.mp_studyParameters;
            parameters.setStudyFile(studyFolder.string(), sty.string());
            parameters.buildPath();
            // Makes the managers with no table open yet. It has to come before
            // createCurrentTables, which works on the managers of this Study.
            ASSERT_EQ(study.allocateLists(), 0);
            studytest::createCurrentTables(study);
            parameters.resetToDefaults();
            ASSERT_EQ(parameters.setStudyName("Levee Study"), 0);
            Plan plan;
            ASSERT_EQ(plan.setName(planName), 0);
            ASSERT_EQ(study.mp_planList->append(plan), 0);
            // The id is read after append, once the plan is in the list. With another plan name -1
            // is stored, meaning no Without plan, which the test of status kStatusUnknownPlan
            // depends on.
            parameters.setWithoutPlanIdRaw(std::string(planName) == "Without" ? plan.getId() : -1);
            // Differs on purpose from a value left unset: the test of a current study reads this 1
            // back after opening.
            parameters.setWriteThrough(1);
            ASSERT_EQ(parameters.writeRecord(), 0);
            EXPECT_EQ(study.close(), 0);
            setStudy(nullptr);
        }
        // The version text picks the path an opening takes: "1.701\n" is current, "1.700\n" and
        // "1.602\n" lead to the question about converting, "1.5\n" is refused outright, and
        // "1.701\n\n" counts as corrupted.
        std::ofstream(sty, std::ios::binary) << version;
        // Drops what the host recorded during the build, so that a test counts the messages of its
        // own opening alone.
        host.clear();
    }

    int openStudy(Study& study)
    {
        // The Study stays the current one after the return, whatever the status, so it must live
        // as long as anything asks for the current study.
        setStudy(&study);
        // Output is captured to keep it out of the test log and is thrown away. GoogleTest allows
        // one capture at a time, so this helper must not be called while a test is capturing.
        testing::internal::CaptureStdout();
        const int rc = study.openAt(studyFolder.string(), sty.string());
        testing::internal::GetCapturedStdout();
        return rc;
    }

    // The runs of the stand-ins: program name and arguments per run.
    std::vector<std::vector<std::string>> runs() const
    {
        std::vector<std::vector<std::string>> result;
        const std::string all = readAll(record);
        std::vector<std::string> run;
        std::string word;
        // Words end with a zero byte, and a newline where a word would start ends the run.
        // "dbupgrade\0Levee Study\0\n" gives one run of two words, while a newline inside a word
        // stays part of it. A last run without its newline is not returned.
        for (char c : all) {
            if (c == '\0') {
                run.push_back(word);
                word.clear();
            } else if (c == '\n' && word.empty()) {
                result.push_back(run);
                run.clear();
            } else {
                word.push_back(c);
            }
        }
        return result;
    }
    int upgradeRuns() const
    {
        int n = 0;
        for (const auto& run : runs())
            if (!run.empty() && run[0] == kUpgradeProgramName) ++n;
        return n;
    }

    dbftest::TempFolder folder;
    fs::path root, studyFolder, sty, bin, record, previousFolder;
    RecordingHost host;
    ScopedHost scoped{host};
};

TEST_F(StudyOpenTest, NoStudyAnsweredNoCreatesNothing)
{
    // buildStudy is not called, so neither the folder nor the ".sty" file exists, and the queued 0
    // declines the one question.
    Study study;
    host.queueAnswers({0});
    EXPECT_EQ(openStudy(study), kStatusFileNotCreated);
    EXPECT_EQ(lastStatusCode, kStatusFileNotCreated);
    const auto questions = host.texts(Kind::Caution);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find("No study exists at this location."), std::string::npos);
    EXPECT_FALSE(fs::exists(studyFolder));
    EXPECT_TRUE(runs().empty());
    // Closing must also work on a Study whose opening was refused before it had any lists.
    EXPECT_EQ(study.close(), 0);
}

TEST_F(StudyOpenTest, CreatingProgramThatMakesNothingIsTriedOnce)
{
    // The console programs answer every question yes: one attempt, then the failure.
    Study study;
    host.setDefaultAnswer(1);
    EXPECT_EQ(openStudy(study), kStatusFileNotCreated);
    const auto recorded = runs();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0], (std::vector<std::string>{"mkstudy", studyFolder.string()}));
    EXPECT_EQ(host.count(Kind::Caution), 1);
    const auto notices = host.texts(Kind::Notice);
    ASSERT_FALSE(notices.empty());
    // Looks at the last notice, so earlier notices are allowed.
    EXPECT_NE(notices.back().find("No study was created"), std::string::npos);
}

TEST_F(StudyOpenTest, CreateOverAnExistingStudyAsksToOpenIt)
{
    buildStudy();
    {
        Study study;
        setStudy(&study);
        host.queueAnswers({0});
        testing::internal::CaptureStdout();
        // Declining to open the existing study gives the same status as a creation that failed.
        EXPECT_EQ(study.createAt(studyFolder.string(), sty.string()), kStatusFileNotCreated);
        testing::internal::GetCapturedStdout();
        // at() throws when nothing was asked, which GoogleTest reports as a failure; an index
        // would read past the end.
        EXPECT_NE(host.texts(Kind::Caution).at(0).find("Study already exists at this location."), std::string::npos);
    }
    Study study;
    setStudy(&study);
    host.queueAnswers({1});
    testing::internal::CaptureStdout();
    EXPECT_EQ(study.createAt(studyFolder.string(), sty.string()), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(study.mp_planList && study.mp_planList->isOpen());
    // No creating program ran over the existing study.
    for (const auto& run : runs()) EXPECT_NE(run.at(0), kCreateProgramName);
}

TEST_F(StudyOpenTest, CorruptedStyFileIsRefused)
{
    // The number is the current one; the extra empty line is what makes the file count as
    // corrupted.
    buildStudy("1.701\n\n");
    Study study;
    EXPECT_EQ(openStudy(study), kStatusUnknownDatabaseVersion);
    const auto notices = host.texts(Kind::NoticeOverMain);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("It appears that the *.sty file has been corrupted."), std::string::npos);
    EXPECT_NE(notices[0].find(sty.string()), std::string::npos);
    EXPECT_EQ(upgradeRuns(), 0);
    // The refusal leaves no plan list behind, so code after a failed opening has to test the
    // pointer first.
    EXPECT_FALSE(study.mp_planList);
}

TEST_F(StudyOpenTest, OlderDatabaseRefusedLeavesEverythingAsItWas)
{
    buildStudy("1.700\n");
    const auto before = snapshot(root);
    Study study;
    host.queueAnswers({0});
    EXPECT_EQ(openStudy(study), kStatusUnknownDatabaseVersion);
    EXPECT_NE(host.texts(Kind::Caution).at(0).find("Do you want to update your database to the new version now?"),
              std::string::npos);
    EXPECT_EQ(upgradeRuns(), 0);
    // Closed before the comparison, so that anything written late, on closing, would be noticed
    // too.
    ASSERT_EQ(study.close(), 0);
    EXPECT_EQ(snapshot(root), before);
}

TEST_F(StudyOpenTest, OlderDatabaseConvertedOnceThenOpened)
{
    buildStudy("1.700\n");
    Study study;
    host.queueAnswers({1});
    EXPECT_EQ(openStudy(study), 0);
    EXPECT_EQ(upgradeRuns(), 1);
    // The converter gets the study's name without a path, unlike the creating program, which gets
    // the full folder.
    EXPECT_EQ(runs().at(0), (std::vector<std::string>{"dbupgrade", "Levee Study"}));
    const auto lines = host.texts(Kind::ConversionMessage);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "ZEB Study Conversion start...\n");
    EXPECT_EQ(lines[1], "\nZEB Study Conversion complete...");
}

TEST_F(StudyOpenTest, VersionEightConvertedWithAFreshEngine)
{
    buildStudy("1.602\n");
    Study study;
    // A standing answer instead of a queued one, because the question comes up at both openings.
    host.setDefaultAnswer(1);
    ASSERT_EQ(openStudy(study), 0);
    EXPECT_EQ(upgradeRuns(), 1);
    // Opened again in the same Study: the tables of the first open are closed before the
    // engine is set up anew.
    ASSERT_EQ(openStudy(study), 0);
    EXPECT_EQ(upgradeRuns(), 2);
    EXPECT_TRUE(study.mp_planList->isOpen());
    EXPECT_GT(study.mp_planList->getRecordCount(), 0);
}

TEST_F(StudyOpenTest, OlderDatabaseWithoutItsConverterIsNotOpened)
{
    buildStudy("1.602\n");
    // Removes the link, not the test program it leads to.
    fs::remove(bin / kUpgradeProgramName);
    Study study;
    // Yes is the answer to any question, so the refusal comes from the missing converter and not
    // from a declined one.
    host.setDefaultAnswer(1);
    EXPECT_EQ(openStudy(study), kStatusUnknownDatabaseVersion);
    EXPECT_FALSE(study.mp_planList);
    // The refusal tells the user what converts it.
    EXPECT_NE(study.getOpenRefusal().find("run mkstudy on it"), std::string::npos) << study.getOpenRefusal();
    ASSERT_EQ(host.count(Kind::NoticeOverMain), 1);
    EXPECT_NE(host.texts(Kind::NoticeOverMain)[0].find("run mkstudy on it"), std::string::npos);
}

TEST_F(StudyOpenTest, DatabaseBelowVersionEightIsRefusedWithoutAQuestion)
{
    buildStudy("1.5\n");
    Study study;
    EXPECT_EQ(openStudy(study), kStatusUnknownDatabaseVersion);
    // Refused before anything is asked: the message sends the user to another program version, and
    // a yes could not help.
    EXPECT_EQ(host.count(Kind::Caution), 0);
    ASSERT_EQ(host.count(Kind::NoticeOverMain), 1);
    EXPECT_NE(host.texts(Kind::NoticeOverMain)[0].find("Use version 1.2.5 first"), std::string::npos);
}

TEST_F(StudyOpenTest, CurrentStudyOpensWithItsListsAndLogs)
{
    buildStudy();
    // Lies in the working folder, which SetUp moved to the root. The opening is expected to remove
    // the log of an earlier run.
    std::ofstream(root / "zeblog.txt") << "an earlier run\n";
    Study study;
    ASSERT_EQ(openStudy(study), 0);
    EXPECT_EQ(host.count(Kind::Caution), 0);
    EXPECT_EQ(upgradeRuns(), 1);  // without the question
    EXPECT_FALSE(fs::exists(root / "zeblog.txt"));
    EXPECT_TRUE(study.getTablesNotOpened().empty());
    // The free functions must return the very objects the Study owns, not merely some table that
    // is open.
    EXPECT_EQ(studyStandardProbabilities(), study.mp_wspStandardProbabilities.get());
    EXPECT_EQ(studyDamageFunctionList(), study.mp_damageFunctionList.get());
    EXPECT_EQ(studyStructureList(), study.mp_structureList.get());
    EXPECT_EQ(studyStructureModuleManager(), study.mp_structureModuleAssignedManager.get());
    // A sample of tables with different owners: two held by the Study directly, the lookup table
    // inside an assignment manager, and one inside the economic parameters.
    for (DbfFileManager* table : {static_cast<DbfFileManager*>(study.mp_structureList.get()),
                                  static_cast<DbfFileManager*>(study.mp_damageFunctionList.get()),
                                  static_cast<DbfFileManager*>(study.mp_theLeveeAssignedManager->getLookupManager()),
                                  static_cast<DbfFileManager*>(study.mp_econCalcParams->getEconPy())})
        EXPECT_TRUE(table->isOpen()) << table->getPath();
    EXPECT_EQ(study.getDirectory(), studyFolder.string());
    EXPECT_EQ(study.mp_studyParameters->getStudyName(), "Levee Study");
    EXPECT_GT(study.mp_studyParameters->getWithoutPlanId(), 0);
    EXPECT_EQ(study.mp_studyParameters->getWithoutPlanName(), "Without");
    EXPECT_EQ(study.mp_studyParameters->getWriteThrough(), 1);
    // Opening leaves the plan list in name order, so code that walks it afterwards gets that order
    // without choosing it.
    EXPECT_EQ(study.mp_planList->getNavigator()->getTagIndex(), DbfFileZbDataManager::kOrderNameSort);

    // Read while the study is still open, so the trace has to reach the disk without waiting for a
    // close.
    const std::string trace = readAll(studyFolder / "Zeb_Trace.txt");
    EXPECT_NE(trace.find("Allocate the lists."), std::string::npos);
    EXPECT_NE(trace.find("The Without plan exists; It is ID: "), std::string::npos);
    EXPECT_NE(trace.find("Leaving Study::open"), std::string::npos);
    EXPECT_TRUE(fs::exists(studyFolder / "Zeb_Results.txt"));
}

TEST_F(StudyOpenTest, CurrentStudyOpensWhenTheConverterIsMissing)
{
    buildStudy();
    fs::remove(bin / kUpgradeProgramName);
    Study study;
    ASSERT_EQ(openStudy(study), 0);
    // The version is current, so the missing converter costs no more than a line in the trace;
    // with an older version the same lack stops the opening.
    EXPECT_NE(readAll(studyFolder / "Zeb_Trace.txt").find("dbupgrade did not run"), std::string::npos);
    // Nothing to convert: the window program shows no notice for the missing converter.
    EXPECT_EQ(host.count(Kind::Notice), 0);
    EXPECT_EQ(host.count(Kind::NoticeOverMain), 0);
}

TEST_F(StudyOpenTest, CurrentStudyWithAnOlderTableLayoutAsksFirst)
{
    buildStudy();
    // A profile table of the layout before FU_STAGES.
    for (const char* extension : {".dbf", ".mdx", ".dbt"}) fs::remove(studyFolder / (std::string("WspData") + extension));
    // Each row is name, type, length and decimals, and the row with a null name ends the list. The
    // ".sty" file still says 1.701, so the fields of the table alone make the study an older one.
    const FIELD4INFO oldLayout[] = {{"ID_WSP", 'N', 10, 0, 0}, {"NM_WSP", 'C', 32, 0, 0}, {nullptr, 0, 0, 0, 0}};
    {
        Study engine;  // the engine lives while a Study does
        DATA4* old = d4create(DbfFileManager::getEngineContext(), (studyFolder / "WspData.dbf").c_str(), oldLayout,
                              nullptr);
        // The table is closed and its Study gone before the test opens the folder, so the old
        // layout is read from disk.
        ASSERT_NE(old, nullptr);
        ASSERT_EQ(d4close(old), 0);
    }
    Study study;
    host.queueAnswers({0});
    EXPECT_EQ(openStudy(study), kStatusUnknownDatabaseVersion);
    EXPECT_EQ(host.count(Kind::Caution), 1);
    EXPECT_EQ(upgradeRuns(), 0);

    // Answered yes but no converter: not opened as it stands, and the user is told what converts it.
    fs::remove(bin / kUpgradeProgramName);
    // A second Study, because the refusal text is read from the Study that was refused.
    Study again;
    host.queueAnswers({1});
    EXPECT_EQ(openStudy(again), kStatusUnknownDatabaseVersion);
    EXPECT_NE(again.getOpenRefusal().find("run mkstudy on it"), std::string::npos) << again.getOpenRefusal();
}

TEST_F(StudyOpenTest, DamagedTableIsNoOlderLayout)
{
    // A profile table that does not open is not taken for one of an older layout (no question,
    // no conversion): the study opens without it and names it.
    buildStudy();
    // Truncated to no bytes, the file exists but has no header, so its fields cannot be read and
    // say nothing about its layout.
    std::ofstream(studyFolder / "WspData.dbf", std::ios::binary | std::ios::trunc) << "";
    // The list is shared by the whole process; messages from earlier tests would spoil the count
    // of one below.
    clearDamagedFiles();
    Study study;
    EXPECT_EQ(openStudy(study), 0);
    EXPECT_EQ(host.count(Kind::Caution), 0);
    ASSERT_EQ(study.getTablesNotOpened().size(), 1u);
    ASSERT_EQ(damagedFileMessages().size(), 1u);
    EXPECT_NE(damagedFileMessages()[0].find("WspData"), std::string::npos) << damagedFileMessages()[0];
}

TEST_F(StudyOpenTest, StudyWhoseParametersCannotBeReadDoesNotOpen)
{
    // Opened without its parameters the study would be read with another discount rate and
    // period than it holds.
    buildStudy();
    // The same damage as in the test before, but to the table of parameters. There the study opens
    // without the table; here the opening fails.
    std::ofstream(studyFolder / "study.dbf", std::ios::binary | std::ios::trunc) << "";
    Study study;
    EXPECT_EQ(openStudy(study), kStatusFileNotOpened);
    bool named = false;
    // Searches all notices, so neither their number nor their order matters.
    for (const std::string& notice : host.texts(Kind::Notice)) named = named || notice.find("study.dbf") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST_F(StudyOpenTest, ProgramWithNothingToWorkOnCreatesNoStudy)
{
    Study study;
    study.setCreateWhenMissing(false);
    // Were a question asked, yes would let the creation go ahead, so the checks below cannot pass
    // because of a no.
    host.setDefaultAnswer(1);
    EXPECT_EQ(openStudy(study), kStatusFileNotCreated);
    EXPECT_EQ(host.count(Kind::Caution), 0) << "nothing is asked";
    EXPECT_FALSE(fs::exists(studyFolder));
    EXPECT_FALSE(fs::exists(sty));
    EXPECT_TRUE(runs().empty());
}

TEST_F(StudyOpenTest, StudyWithoutTheWithoutPlanOpensWithFifty)
{
    buildStudy("1.701\n", "Alternative");
    Study study;
    // A nonzero status that still leaves the tables open: a caller must not take it for a study
    // that failed to open, and still has to close it.
    EXPECT_EQ(openStudy(study), kStatusUnknownPlan);
    EXPECT_TRUE(study.mp_planList->isOpen());
    EXPECT_TRUE(study.mp_equivalentResults->isOpen());
    EXPECT_TRUE(study.mp_studyParameters->isOpen());
    EXPECT_NE(readAll(studyFolder / "Zeb_Trace.txt").find("cannot find the Without plan"), std::string::npos);
}

TEST_F(StudyOpenTest, MissingTableIsReportedByNameAndTheRestOpens)
{
    buildStudy();
    // The files are removed rather than emptied; this too is reported, and the opening still
    // returns 0.
    for (const char* extension : {".dbf", ".mdx", ".dbt"}) fs::remove(studyFolder / (std::string("Year") + extension));
    Study study;
    ASSERT_EQ(openStudy(study), 0);
    ASSERT_EQ(study.getTablesNotOpened().size(), 1u);
    EXPECT_NE(study.getTablesNotOpened()[0].find("Year"), std::string::npos);
    bool named = false;
    for (const std::string& notice : host.texts(Kind::Notice)) named = named || notice.find("Year") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_TRUE(study.mp_planList->isOpen());
    // The manager exists though its table does not, so code that uses a list must ask isOpen and
    // not just test the pointer.
    EXPECT_FALSE(study.mp_yearList->isOpen());
}

TEST_F(StudyOpenTest, CloseTwiceIsSafe)
{
    buildStudy();
    Study study;
    ASSERT_EQ(openStudy(study), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(study.close(), 0);
    EXPECT_EQ(study.close(), 0);
    testing::internal::GetCapturedStdout();
    // A close releases the managers, and the free functions below return null from then on, so
    // pointers taken from them earlier must not be used any more.
    EXPECT_FALSE(study.mp_planList);
    EXPECT_FALSE(study.mp_nextIdMgr);
    EXPECT_FALSE(study.mp_theEadResultsAssignedManager);
    EXPECT_FALSE(study.mp_wspStandardProbabilities);
    EXPECT_EQ(studyStandardProbabilities(), nullptr);
    EXPECT_EQ(studyStructureList(), nullptr);
    EXPECT_EQ(studyDamageFunctionList(), nullptr);
    // The parameters outlive the close, and the Study remains the current one, which is what lets
    // it be opened again.
    EXPECT_TRUE(study.mp_studyParameters);
    EXPECT_EQ(getStudy(), &study);
    EXPECT_EQ(host.count(Kind::Notice), 0);

    // The study opens again in the same Study.
    EXPECT_EQ(openStudy(study), 0);
}

TEST_F(StudyOpenTest, NewPeriodOfAnalysisDeletesEquivalentResults)
{
    buildStudy();
    Study study;
    ASSERT_EQ(openStudy(study), 0);
    EquivalentResultsStorage& equivalents = *study.mp_equivalentResults;
    EquivalentResults& work = equivalents.workResult();
    work.clear();
    // The fourth id is the reach, here 1; it needs no stored reach, as the result is only counted.
    work.setLookupIds(study.mp_studyParameters->getWithoutPlanId(), -1, -1, 1, -1);
    work.stampDate();
    ASSERT_EQ(equivalents.appendResults(work), 0);
    const int life = study.mp_studyParameters->getProjectLife();
    // Setting the value already held keeps the result: it is a change that deletes, not the call.
    ASSERT_EQ(study.mp_studyParameters->setProjectLife(life), 0);
    EXPECT_EQ(d4recCountDo(equivalents.getTable()), 1);
    // Adding 1 to the rate read back makes sure it differs, whatever the study holds.
    ASSERT_EQ(study.mp_studyParameters->setDiscountRate(study.mp_studyParameters->getDiscountRate() + 1.0), 0);
    // d4recCountDo also counts records marked as deleted, so 0 means the table was packed and not
    // just marked.
    EXPECT_EQ(d4recCountDo(equivalents.getTable()), 0);
}

// The records of a table file as they lie on disk, in record order (the deletion mark first).
std::vector<std::string> storedRecords(const fs::path& table)
{
    const std::string bytes = readAll(table);
    // Too short for a table header; an empty or unreadable table then gives no records instead of
    // a read past the end.
    if (bytes.size() < 32) return {};
    // Goes through unsigned char, as a plain char of 0x80 or above could turn negative and spoil
    // the sum.
    const auto byte = [&](std::size_t at) { return static_cast<unsigned long>(static_cast<unsigned char>(bytes[at])); };
    // The header holds its numbers low byte first: 4 bytes of record count, 2 of header length, 2
    // of record length. Count bytes 3, 0, 0, 0 give 3 records.
    const unsigned long count = byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24;
    const unsigned long header = byte(8) | byte(9) << 8;
    const unsigned long length = byte(10) | byte(11) << 8;
    std::vector<std::string> records;
    // Record i starts at header + i * length. In a file cut short the last piece comes out shorter
    // than length, and a start beyond the end makes substr throw.
    for (unsigned long i = 0; i < count; ++i) records.push_back(bytes.substr(header + i * length, length));
    return records;
}

// A new period of analysis or discount rate stored with each write refused in turn (each delete
// mark of the equivalent results, the pack, the study's record): never is a pair stored over a
// result that reads current. A store that answers 0 holds the new pair, in memory and in
// study.dbf, and no result; one that answers a refusal keeps the old pair, and each result is
// either deleted (marked or packed away: no seek finds it, nor after the study is opened again)
// or holds, byte for byte, the record computed with the pair the study keeps.
TEST_F(StudyOpenTest, APeriodOrRateIsStoredOnlyOverEquivalentResultsDeleted)
{
    buildStudy();
    const std::vector<int> reaches = {1, 2, 3};
    int plan = -1;
    {
        Study study;
        ASSERT_EQ(openStudy(study), 0);
        plan = study.mp_studyParameters->getWithoutPlanId();
        EquivalentResultsStorage& equivalents = *study.mp_equivalentResults;
        for (int reach : reaches) {
            EquivalentResults& work = equivalents.workResult();
            work.clear();
            work.setLookupIds(plan, -1, -1, reach, -1);
            work.setCategoryCount(1);
            work.allocateCategories(1);
            // The values grow with the reach (10.5, 21, 31.5), so the stored records differ from
            // one another and a mix-up between them would show.
            ASSERT_EQ(work.setCategoryValue(0, 1, 10.5 * reach), 0);
            const double quantiles[] = {1.0 * reach, 2.0 * reach, 3.0 * reach, 4.0 * reach, 5.0 * reach};
            ASSERT_EQ(work.setQuantiles(5, quantiles), 5);
            work.stampDate();
            // Marked valid and not out of date, so that the results read as current before the
            // store; the check near the end relies on it.
            work.setValidity(1);
            work.setOutOfDate(0);
            ASSERT_EQ(equivalents.appendResults(work), 0);
        }
        // Closed before the folder is copied, so that the copy holds complete tables.
        EXPECT_EQ(study.close(), 0);
        setStudy(nullptr);
    }
    // Lies beside the study folder, not in it, so it survives the removal of that folder before
    // each attempt.
    const fs::path kept = root / "kept";
    fs::copy(studyFolder, kept, fs::copy_options::recursive);
    const fs::path table = studyFolder / "EquivBen.dbf";
    const std::vector<std::string> before = storedRecords(table);
    // The results were appended in the order of reaches, so before[i] is the record of reaches[i];
    // the checks below use one index for both.
    ASSERT_EQ(before.size(), reaches.size());

    const struct {
        const char* what;
        std::function<int(StudyParameters&)> store;
        int life;  // the pair stored (the study holds 50 and 4)
        double rate;
    } cases[] = {
        {"period and rate", [](StudyParameters& p) { return p.setPeriodAndRate(40, 5.0); }, 40, 5.0},
        {"period", [](StudyParameters& p) { return p.setProjectLife(40); }, 40, 4.0},
        {"rate", [](StudyParameters& p) { return p.setDiscountRate(5.0); }, 50, 5.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared outside the lambdas because reopen replaces the Study several times within one
        // attempt.
        std::unique_ptr<Study> study;
        const auto closeStudy = [&] {
            if (study) {
                EXPECT_EQ(study->close(), 0);
            }
            // The current study is cleared before the Study is destroyed, so the pointer does not
            // outlive it.
            setStudy(nullptr);
            study.reset();
        };
        const auto reopen = [&] {
            closeStudy();
            study = std::make_unique<Study>();
            // A failing ASSERT leaves only this lambda, not the test.
            ASSERT_EQ(openStudy(*study), 0);
        };
        int partial = 0;  // refusals that left some results deleted and others as they were
        // The three steps are restoring the study, storing the new pair and checking the outcome.
        // The check gets the number of the refused write and the status the store returned.
        const int writes = testsupport::forEachRefusedWrite(
            [&] {
                // The tables must be closed before their folder is removed and copied back, and
                // only then can the study be opened anew.
                closeStudy();
                fs::remove_all(studyFolder);
                fs::copy(kept, studyFolder, fs::copy_options::recursive);
                reopen();
            },
            [&] { return c.store(*study->mp_studyParameters); },
            [&](int n, int code) {
                SCOPED_TRACE("write " + std::to_string(n) + " refused, told " + std::to_string(code));
                StudyParameters& parameters = *study->mp_studyParameters;
                // Exact comparison of the rate is fine, as it is a value stored as given and not a
                // calculated one.
                const bool stored = parameters.getProjectLife() == c.life && parameters.getDiscountRate() == c.rate;
                EXPECT_EQ(code, stored ? 0 : kStatusFileError);
                if (!stored) {
                    EXPECT_EQ(parameters.getProjectLife(), 50);
                    EXPECT_DOUBLE_EQ(parameters.getDiscountRate(), 4.0);
                }
                // With write number 0 the store has to succeed; otherwise a store that always
                // refused would pass.
                if (n == 0) {
                    EXPECT_TRUE(stored);
                }
                // Both values are saved first, because readRecord overwrites those in memory with
                // the ones on disk.
                const int life = parameters.getProjectLife();
                const double rate = parameters.getDiscountRate();
                ASSERT_EQ(parameters.readRecord(), 0);
                EXPECT_EQ(parameters.getProjectLife(), life) << "study.dbf";
                EXPECT_DOUBLE_EQ(parameters.getDiscountRate(), rate) << "study.dbf";

                const std::vector<std::string> after = storedRecords(table);
                // A changed record count means the pack took place, and it must then have removed
                // everything. The return leaves this check, not the test.
                if (stored || after.size() != before.size()) {
                    EXPECT_TRUE(after.empty());
                    return;
                }
                // Which results are left, then that the table and a study opened again read them so.
                std::vector<bool> left;
                for (std::size_t i = 0; i < before.size(); ++i) {
                    // The first byte of a record is its deletion mark, "*" when deleted. A marked
                    // record must otherwise equal the old one byte for byte.
                    const bool marked = after[i] == "*" + before[i].substr(1);
                    EXPECT_TRUE(marked || after[i] == before[i]) << "record " << i + 1;
                    left.push_back(!marked);
                }
                // Of three results, 1 or 2 left give a nonzero remainder and count as partial; 0
                // or 3 left give 0 and do not.
                if (std::count(left.begin(), left.end(), true) % static_cast<long>(left.size()) != 0) ++partial;
                for (int pass = 0; pass < 2; ++pass) {
                    SCOPED_TRACE(pass == 0 ? "as stored" : "opened again");
                    // Fetched again in each pass, since reopen destroys the Study that owned the
                    // storage of the pass before.
                    EquivalentResultsStorage& equivalents = *study->mp_equivalentResults;
                    for (std::size_t i = 0; i < reaches.size(); ++i) {
                        SCOPED_TRACE("reach " + std::to_string(reaches[i]));
                        const int reach = reaches[i];
                        EXPECT_EQ(equivalents.locate(plan, reach), left[i] ? 0 : kStatusNotFound);
                        // A result that is left must read as current, with neither invalid nor out
                        // of date set; a deleted one must show at least one of the two.
                        EXPECT_EQ(equivalents.isInvalid(plan, reach) == 0 && equivalents.isOutOfDate(plan, reach) == 0,
                                  left[i]);
                    }
                    reopen();
                }
            });
        // Three delete marks alone make 3 writes; more are needed for the pack or the study's
        // record to have been refused as well.
        EXPECT_GT(writes, static_cast<int>(reaches.size()));
        // Shows that the mixed state was really reached, without which the checks per reach would
        // prove little.
        EXPECT_GT(partial, 0);
        closeStudy();
    }
}

TEST_F(StudyOpenTest, ResultLabelNamesTheStudysMethod)
{
    buildStudy();
    Study study;
    ASSERT_EQ(openStudy(study), 0);
    ASSERT_TRUE(study.getEconCalcParams());
    EXPECT_TRUE(study.getEconCalcParams()->getEconParm()->isOpen());
    EADResult result;
    EXPECT_EQ(result.setVersionLabelFor(0.25), "Version 1.4.3, January 1, 2021;  Less Simple Method  (0.250)");
    // Changes the method in the study's parameters, not in the result: the next label follows it
    // and drops the 0.250.
    study.getEconCalcParams()->getEconParm()->setEadUseNewOrder(0);
    EXPECT_EQ(result.setVersionLabelFor(0.25), "Version 1.4.3, January 1, 2021;  Order Statistics");
    EXPECT_EQ(study.makeResultLabel(0.25), result.getVersionLabel());
    study.getEconCalcParams()->getEconParm()->setEconTraceLevel(6);
    // The level set in the parameters is visible through the study links, and goes back to 0 once
    // the study is closed.
    EXPECT_EQ(studyLinks().econTraceLevel(), 6);

    // The stored label of a result, found by names and by the first year and reach.
    Year year(2020);
    ASSERT_EQ(study.mp_yearList->append(year), 0);
    Stream stream;
    ASSERT_EQ(stream.setName("Main"), 0);
    ASSERT_EQ(study.mp_streamList->append(stream), 0);
    DamageReach reach;
    ASSERT_EQ(reach.setName("R1"), 0);
    // The stream has its id only after the append above, so the reach must come later.
    ASSERT_EQ(reach.setStreamId(stream.getId()), 0);
    ASSERT_EQ(reach.setStation(DamageReach::kBeginning, 0.0), 0);
    // The index station lies between the beginning at 0 and the end at 10.
    ASSERT_EQ(reach.setStation(DamageReach::kIndex, 5.0), 0);
    ASSERT_EQ(reach.setStation(DamageReach::kEnding, 10.0), 0);
    reach.setBank(DamageReach::kBothBanks);
    ASSERT_EQ(study.mp_damageReachList->append(reach), 0);
    // Stores the result with the label it was given last, the one for order statistics. The
    // lookups below are expected to return that text.
    ASSERT_EQ(study.mp_theEadResultsAssignedManager->saveByNames(result, 1, 0, "Without", "2020", "Main", "R1", ""), 0);
    VersionInfo& version = study.mp_studyParameters->getVersionInfo();
    const std::string label = result.getVersionLabel();
    EXPECT_EQ(version.getResultLabelForReach("Without", "2020", "Main", "R1"), label);
    // A reach that is not stored gives an empty label, not an error.
    EXPECT_EQ(version.getResultLabelForReach("Without", "2020", "Main", "R2"), "");
    // Each wider lookup leaves out more of the key. One result is stored, so all of them must end
    // at the same label.
    EXPECT_EQ(version.getResultLabelForPlanYear("Without", "2020"), label);
    EXPECT_EQ(version.getResultLabelForPlan("Without"), label);
    EXPECT_EQ(version.getResultLabelForYear("2020"), label);
    EXPECT_EQ(version.getResultLabel(), label);
    EXPECT_EQ(version.getUncertaintyLabel(), "");  // no frequency function assigned

    FrequencyFunction function;
    ASSERT_EQ(function.setName("Flow"), 0);
    function.setGraphUncertaintyType(1);
    ASSERT_EQ(study.mp_theFreqFuncAssignedManager->storeAndAssignByNames(function, "Without", "2020", "Main", "R1"), 0);
    // Called for its side effect: the lookup by reach also sets the uncertainty label read next,
    // so the returned text is ignored.
    version.getResultLabelForReach("Without", "2020", "Main", "R1");
    EXPECT_EQ(version.getUncertaintyLabel(), "User defined normal distribution of errors about Probability Function");
    ASSERT_EQ(study.close(), 0);
    EXPECT_EQ(studyLinks().econTraceLevel(), 0);
}

TEST_F(StudyOpenTest, AllocatingTwiceReplacesEveryManager)
{
    buildStudy();
    Study study;
    ASSERT_EQ(openStudy(study), 0);
    // Called while the tables of the first set are open, so the old managers have to be given up
    // in that state.
    ASSERT_EQ(study.allocateLists(), 0);
    EXPECT_TRUE(study.mp_planList);
    EXPECT_FALSE(study.mp_planList->isOpen());  // a new manager, its table not yet opened
    EXPECT_TRUE(study.mp_nextIdMgr && study.mp_econCalcParams && study.mp_theEadResultsAssignedManager &&
                study.mp_equivalentResults && study.mp_yearList && study.mp_streamList &&
                study.mp_damageReachList && study.mp_damageCategoryList);
    // The links must follow to the new list; a pointer kept from before would name a destroyed
    // manager.
    EXPECT_EQ(studyLinks().planList(), study.mp_planList.get());
}

} // namespace

namespace {

TEST_F(StudyOpenTest, EngineLivesWhileAnyStudyDoes)
{
    buildStudy();
    Study replacing;
    {
        Study replaced;  // a program builds its new Study before the old one goes
    }
    // The Study that ended was neither the first made nor the last left, so its end must not take
    // the shared engine away from the one still living.
    ASSERT_NE(DbfFileManager::getEngineContext(), nullptr);
    // A context that is not null could still be unusable; opening a whole study shows that the
    // engine works.
    EXPECT_EQ(openStudy(replacing), 0);
}

} // namespace
