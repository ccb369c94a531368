// The managers of a study: a study made by this system's own managers opens all 28 tables in
// their order and closes them, every manager is reached through the Study, and an aggregated
// stage-damage function stored and assigned through the study marks the results that depend on it.

#include "AggDamgFuncAssignManager.h"
#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "DamageFunctionList.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "EADResult.h"
#include "EadResultAssignManager.h"
#include "EconCalcParameters.h"
#include "EquivalentResultsStorage.h"
#include "FreqFuncAssignManager.h"
#include "LeveeAssignManager.h"
#include "NextIdMgr.h"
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
#include "WspAssignManager.h"
#include "WspProbabilities.h"
#include "WspStandardProbabilities.h"
#include "Year.h"
#include "YearList.h"
#include "assigned_managers.h"
#include "dbf_table_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Names the table's path on failure. The assertion returns from this helper only, so a caller
// continues with its next table.
void createTable(DbfFileManager& table) { ASSERT_EQ(table.create(), 0) << table.getPath(); }

// The table base names of a list of paths.
std::vector<std::string> baseNames(const std::vector<std::string>& paths)
{
    // Only the stem is kept, so a path ending in "study.dbf" gives "study". Letter case is
    // preserved and counts in the comparisons.
    std::vector<std::string> names;
    for (const std::string& path : paths) names.push_back(fs::path(path).stem().string());
    return names;
}

// Each data table comes directly before its lookup table. The study's own record is only the 21st
// to open, after the lists and most of the assigned tables.
const std::vector<std::string> kOpenOrder = {
    "NextId",   "Category", "Plan",     "Stream",   "Year",    "ImpArea",  "OccType",
    "WspProbs", "WspProbV", "WspData",  "WspLook",  "ProbData", "ProbLook", "RatData",
    "RatLook",  "LevData",  "LevLook",  "EadData",  "EadLook", "EquivBen", "study",
    "EconParm", "EconPy",   "SgrpData", "SgrpLook", "STRUCT",  "SdmgData", "SdmgLook"};

// The same 28 names, but not the opening order reversed: the study record closes first, and
// NextId, which opened first, closes second.
const std::vector<std::string> kCloseOrder = {
    "study",    "NextId",   "Category", "Plan",     "Stream",   "Year",     "ImpArea",
    "OccType",  "SgrpData", "SgrpLook", "STRUCT",   "WspProbs", "WspProbV", "WspData",
    "WspLook",  "ProbData", "ProbLook", "SdmgData", "SdmgLook", "RatData",  "RatLook",
    "LevData",  "LevLook",  "EadData",  "EadLook",  "EquivBen", "EconParm", "EconPy"};

// Builds a complete study on disk before each test and then lets the test open it with a new Study
// object. What a test sees has therefore come from the files and not from the objects that made
// them.
class StudyRosterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = folder.path();
        studyFolder = root / "Roster Study";
        sty = root / "Roster Study.sty";
        const fs::path bin = root / "bin";
        fs::create_directory(bin);
        // This test program stands in for the database converter the open starts.
        const fs::path self = fs::read_symlink("/proc/self/exe");
        // Both program names lead to this test binary, so whichever one the open starts from the
        // program folder is found there.
        fs::create_symlink(self, bin / kCreateProgramName);
        fs::create_symlink(self, bin / kUpgradeProgramName);
        setenv("ZEB_STANDIN_OUT", (root / "runs.bin").c_str(), 1);
        setenv("ZEB_STANDIN_EXIT", "0", 1);
        setProgramFolder(bin.string());
        // The working folder belongs to the whole process, so the old one is kept for TearDown to
        // restore.
        previousFolder = fs::current_path();
        fs::current_path(root);
        lastStatusCode = 0;
        // Comes last because it needs the folders and settings above. A fatal failure inside it
        // makes gtest skip the test body.
        buildStudy();
    }
    void TearDown() override
    {
        // The test's Study was a local object and is gone by now, so the global pointer to it must
        // not stay.
        setStudy(nullptr);
        // Leaves the temporary folder before the fixture's members are destroyed.
        fs::current_path(previousFolder);
        unsetenv("ZEB_STANDIN_OUT");
        unsetenv("ZEB_STANDIN_EXIT");
        setProgramFolder("");
    }

    // Every table of the roster made through its manager's own create, a "Without" plan and
    // the ".sty" file.
    void buildStudy()
    {
        fs::create_directory(studyFolder);
        Study study;
        // The study is made known globally while it is being built, and withdrawn again before
        // this local object goes out of scope.
        setStudy(&study);
        // The parameters exist as soon as the Study does, unlike the managers, which allocateLists
        // has to make before they can be used below.
        StudyParameters& parameters = *study.mp_studyParameters;
        parameters.setStudyFile(studyFolder.string(), sty.string());
        parameters.buildPath();
        ASSERT_EQ(study.allocateLists(), 0);
        // The id record is created, read and set to write through before anything is appended, so
        // it is ready when the plan gets its id further down.
        createTable(*study.mp_nextIdMgr);
        ASSERT_EQ(study.mp_nextIdMgr->readRecord(), 0);
        study.mp_nextIdMgr->setWriteThrough(1);
        // The casts give the list one element type, the shared base class. These ten tables, the
        // fourteen of the seven assigned managers, and NextId, study, EconParm and EconPy make up
        // the 28.
        for (DbfFileManager* table :
             {static_cast<DbfFileManager*>(study.mp_damageCategoryList.get()),
              static_cast<DbfFileManager*>(study.mp_planList.get()), static_cast<DbfFileManager*>(study.mp_streamList.get()),
              static_cast<DbfFileManager*>(study.mp_yearList.get()),
              static_cast<DbfFileManager*>(study.mp_damageReachList.get()),
              static_cast<DbfFileManager*>(study.mp_damageFunctionList.get()),
              static_cast<DbfFileManager*>(study.mp_structureList.get()),
              static_cast<DbfFileManager*>(study.mp_wspStandardProbabilities.get()),
              static_cast<DbfFileManager*>(study.mp_wspProbabilities.get()),
              static_cast<DbfFileManager*>(study.mp_equivalentResults.get())})
            createTable(*table);
        // An assigned manager owns two tables, one for the data and one for the assignments that
        // look it up, and both have to exist for the open.
        for (DbfFileZbAssignedManager* manager : testsupport::assignedManagers(study)) {
            createTable(*manager->getDataManager());
            createTable(*manager->getLookupManager());
        }
        createTable(parameters);
        // Unlike the plain create used for the other tables, this call also supplies default
        // values.
        ASSERT_EQ(study.getEconCalcParams()->getEconParm()->createWithDefaults(), 0);
        createTable(*study.getEconCalcParams()->getEconPy());
        // Switches write-through on as well, so the name set next goes straight into the record.
        parameters.resetToDefaults();
        ASSERT_EQ(parameters.setStudyName("Roster Study"), 0);
        Plan plan;
        ASSERT_EQ(plan.setName("Without"), 0);
        ASSERT_EQ(study.mp_planList->append(plan), 0);
        // The id is known only after the append above. The record is then written explicitly, so
        // that a later open finds which plan is the "Without" plan.
        parameters.setWithoutPlanIdRaw(plan.getId());
        parameters.setWriteThrough(1);
        ASSERT_EQ(parameters.writeRecord(), 0);
        testing::internal::CaptureStdout();
        EXPECT_EQ(study.close(), 0);
        testing::internal::GetCapturedStdout();
        setStudy(nullptr);
        // Written last, after the tables are closed. The version is the current one, so the study
        // is not taken for an older database.
        std::ofstream(sty, std::ios::binary) << "1.701\n";
        // Drops whatever was reported during the build, so a test that counts notices counts only
        // its own.
        host.clear();
    }

    // Makes the study the current one before opening it and leaves it so. The caller's object must
    // therefore live until TearDown or until another study is set.
    int openStudy(Study& study)
    {
        setStudy(&study);
        testing::internal::CaptureStdout();
        const int rc = study.openAt(studyFolder.string(), sty.string());
        testing::internal::GetCapturedStdout();
        return rc;
    }
    // Closes the tables but keeps the study as the current one, which the first test checks.
    int closeStudy(Study& study)
    {
        testing::internal::CaptureStdout();
        const int rc = study.close();
        testing::internal::GetCapturedStdout();
        return rc;
    }

    dbftest::TempFolder folder;
    fs::path root, studyFolder, sty, previousFolder;
    RecordingHost host;
    ScopedHost scoped{host};
};

// Compares the recorded lists of opened and closed tables with the fixed orders, and uses the
// trace file to check the order in which managers are allocated and their lists handled.
TEST_F(StudyRosterTest, AllTablesOpenAndCloseInTheirOrder)
{
    Study study;
    ASSERT_EQ(openStudy(study), 0);
    EXPECT_TRUE(study.getTablesNotOpened().empty());
    EXPECT_EQ(baseNames(study.getTablesOpened()), kOpenOrder);
    for (const std::string& path : study.getTablesOpened()) EXPECT_EQ(fs::path(path).parent_path(), studyFolder);

    // Reads the whole trace while the study is still open. A missing file gives an empty text,
    // which makes the order checks below fail rather than pass.
    const std::string trace = [&] {
        std::ifstream in(studyFolder / "Zeb_Trace.txt", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }();
    // Compares first occurrences and requires both texts to be present. Without that test a
    // missing second text would count as later, because npos is the largest possible position.
    const auto before = [&trace](const char* a, const char* b) {
        const auto first = trace.find(a), second = trace.find(b);
        return first != std::string::npos && second != std::string::npos && first < second;
    };
    EXPECT_TRUE(before("AllocateLists, FreqFuncAssignManager", "AllocateLists, AggDamgFuncAssignManager"));
    EXPECT_TRUE(before("AllocateLists, AggDamgFuncAssignManager", "AllocateLists, RatingCurveAssignManager"));
    EXPECT_TRUE(before("mp_theLeveeAssignedManager List", "mp_theAggDamageAssignedManager List"));
    EXPECT_TRUE(before("mp_theAggDamageAssignedManager List", "mp_theEadResultsAssignedManager List"));

    ASSERT_EQ(closeStudy(study), 0);
    EXPECT_EQ(baseNames(study.getTablesClosed()), kCloseOrder);
    // Closing releases the managers, and the links then answer null for them instead of a stale
    // pointer. The parameters survive, as does the study's place as the current one.
    EXPECT_FALSE(study.mp_theAggDamageAssignedManager);
    EXPECT_EQ(studyLinks().assignManager(AssignKind::AggDamgFunc), nullptr);
    EXPECT_TRUE(study.mp_studyParameters);
    EXPECT_EQ(getStudy(), &study);
    EXPECT_EQ(host.count(RecordingHost::Kind::Notice), 0);
}

// Other code reaches the managers through the links and a few free functions. Comparing addresses
// proves that these give the study's own objects and not copies or leftovers of another study.
TEST_F(StudyRosterTest, EveryManagerIsReachedThroughTheStudy)
{
    Study study;
    ASSERT_EQ(openStudy(study), 0);
    ASSERT_EQ(getStudy(), &study);
    StudyLinks& links = studyLinks();
    EXPECT_EQ(links.planList(), study.mp_planList.get());
    EXPECT_EQ(links.yearList(), study.mp_yearList.get());
    EXPECT_EQ(links.streamList(), study.mp_streamList.get());
    EXPECT_EQ(links.reachList(), study.mp_damageReachList.get());
    EXPECT_EQ(links.categoryList(), study.mp_damageCategoryList.get());
    EXPECT_EQ(links.nextIdManager(), study.mp_nextIdMgr.get());
    EXPECT_EQ(links.econCalcParams(), study.getEconCalcParams());
    // The pairs hold base class pointers, so managers of seven different types can be checked in
    // one loop.
    const std::pair<AssignKind, DbfFileZbAssignedManager*> kinds[] = {
        {AssignKind::StructureModule, study.mp_structureModuleAssignedManager.get()},
        {AssignKind::Wsp, study.mp_theWspAssignedManager.get()},
        {AssignKind::FreqFunc, study.mp_theFreqFuncAssignedManager.get()},
        {AssignKind::RatingCurve, study.mp_theRatingCurveAssignedManager.get()},
        {AssignKind::Levee, study.mp_theLeveeAssignedManager.get()},
        {AssignKind::AggDamgFunc, study.mp_theAggDamageAssignedManager.get()},
        {AssignKind::EadResult, study.mp_theEadResultsAssignedManager.get()}};
    for (const auto& [kind, manager] : kinds) {
        // Fatal, because the manager is dereferenced below. The kind is cast to a number since a
        // scoped enum cannot be streamed directly.
        ASSERT_NE(manager, nullptr) << static_cast<int>(kind);
        EXPECT_EQ(links.assignManager(kind), manager) << static_cast<int>(kind);
        EXPECT_TRUE(manager->getDataManager()->isOpen()) << static_cast<int>(kind);
        EXPECT_TRUE(manager->getLookupManager()->isOpen()) << static_cast<int>(kind);
    }
    EXPECT_EQ(studyDamageFunctionList(), study.mp_damageFunctionList.get());
    EXPECT_EQ(studyStructureList(), study.mp_structureList.get());
    EXPECT_EQ(studyStructureModuleManager(), study.mp_structureModuleAssignedManager.get());
    EXPECT_EQ(studyStandardProbabilities(), study.mp_wspStandardProbabilities.get());
    EXPECT_EQ(links.baseModuleId(), study.mp_structureModuleAssignedManager->getBaseModuleId());

    // Nothing assigned at a key is nothing to mark.
    EXPECT_EQ(links.setAggDamgFuncValidityAt(0, 1, 2, 3, 4, 5), 0);
    // No structures on a stream: none found, none deleted.
    EXPECT_FALSE(links.structuresOnStream(7));
    EXPECT_EQ(links.deleteStructuresOfStream(7, nullptr), 0);
    ASSERT_EQ(closeStudy(study), 0);
}

// Storing an aggregated function has to outdate results already computed from the old one. The
// test first proves that a result and an equivalent result are valid, then assigns the function at
// the same plan, year, stream and reach, and reads both again.
TEST_F(StudyRosterTest, AssigningAnAggregatedFunctionMarksTheDependentResults)
{
    Study study;
    ASSERT_EQ(openStudy(study), 0);
    // Comes from the record stored by buildStudy, so the plan's id has survived closing and
    // reopening.
    const int plan = study.mp_studyParameters->getWithoutPlanId();
    // Each append gives its object the id that later steps use as part of the key, so the objects
    // must be stored before anything refers to them. The reach in particular needs the stream's id
    // before it is appended.
    Year year(2030);
    ASSERT_EQ(study.mp_yearList->append(year), 0);
    Stream stream;
    ASSERT_EQ(stream.setName("Creek"), 0);
    ASSERT_EQ(study.mp_streamList->append(stream), 0);
    DamageReach reach;
    ASSERT_EQ(reach.setName("R1"), 0);
    ASSERT_EQ(reach.setStreamId(stream.getId()), 0);
    // The index station lies between the two ends of the reach, here 5 between 0 and 10.
    ASSERT_EQ(reach.setStation(DamageReach::kBeginning, 0.0), 0);
    ASSERT_EQ(reach.setStation(DamageReach::kIndex, 5.0), 0);
    ASSERT_EQ(reach.setStation(DamageReach::kEnding, 10.0), 0);
    ASSERT_EQ(study.mp_damageReachList->append(reach), 0);
    DamageCategory category;
    ASSERT_EQ(category.setName("Residential"), 0);
    ASSERT_EQ(study.mp_damageCategoryList->append(category), 0);

    // A valid result at the key, and the plan's equivalent result after it.
    EadResultAssignManager& results = *study.mp_theEadResultsAssignedManager;
    EADResult result;
    result.setRunParameters(1, 0.01, 5.0);
    // The last id is -1 where the function stored below has a category id. The result must be
    // marked all the same, so the match does not depend on an equal last id.
    ASSERT_EQ(results.saveByIds(result, 1, 0, plan, year.getId(), stream.getId(), reach.getId(), -1), 0);
    EquivalentResultsStorage& equivalents = *study.mp_equivalentResults;
    // A reference to the storage's own working object, so it is cleared before use to drop
    // anything left from earlier work.
    EquivalentResults& work = equivalents.workResult();
    work.clear();
    work.setLookupIds(plan, -1, -1, reach.getId(), -1);
    work.stampDate();
    ASSERT_EQ(equivalents.appendResults(work), 0);
    // Together with the validation below this fixes the starting state. Without it, a result that
    // was invalid from the beginning would pass the final checks.
    ASSERT_EQ(equivalents.isInvalid(plan, reach.getId()), 0);
    EADResult before;
    ASSERT_EQ(results.getResultByNames(before, "Without", "2030", "Creek", "R1", ""), 0);
    ASSERT_EQ(before.validate(), 0);

    UncertainPairedData total;
    // Three points where the damage rises from 0 to 20 as x goes from 100 to 102. The remaining
    // four columns are all zeros.
    const double x[] = {100.0, 101.0, 102.0}, y[] = {0.0, 10.0, 20.0}, zero[] = {0.0, 0.0, 0.0};
    total.setTable(3, 0, x, y, zero, zero, zero, zero);
    AggregateDamageFunction function;
    ASSERT_EQ(function.setName("Creek R1"), 0);
    ASSERT_EQ(function.setComponentTable(AggregateDamageFunction::kTotal, total), 0);
    // Stores the function and assigns it in one call. The function also receives its id here,
    // which is used to read it back later.
    ASSERT_EQ(study.mp_theAggDamageAssignedManager->storeAndAssignByIds(function, plan, year.getId(), stream.getId(),
                                                                       reach.getId(), category.getId()),
              0);

    // Read into a new object, because the mark is made in the stored result and the copy taken
    // earlier would not show it.
    EADResult after;
    ASSERT_EQ(results.getResultByNames(after, "Without", "2030", "Creek", "R1", ""), 0);
    EXPECT_EQ(after.validate(), kStatusRecalculationRequired);
    EXPECT_EQ(equivalents.isInvalid(plan, reach.getId()), 1);

    // Marked through the study's links, the function itself goes out of date.
    ASSERT_EQ(studyLinks().setAggDamgFuncValidityAt(0, plan, year.getId(), stream.getId(), reach.getId(),
                                                    category.getId()),
              0);
    AggregateDamageFunction read;
    // Read by id from the data table, so the validity seen is the stored one and not that of the
    // object in memory.
    ASSERT_EQ(study.mp_theAggDamageAssignedManager->getFunctionData()->readFunctionById(function.getId(), read), 0);
    EXPECT_EQ(read.getValidity(), 0);
    ASSERT_EQ(closeStudy(study), 0);
}

}  // namespace
