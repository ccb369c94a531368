#pragma once
// A small study with stored results, for the result reports and tabout: two damage categories,
// two analysis years, the plans "Without" and "Levee", the streams "Creek" (reaches "Alpha" at
// stations 20-30 and "Beta" at 0-10, so name order and station order differ) and "River"
// (reach "Gamma"). Expected-annual-damage and equivalent results are stored directly through
// the study's managers, with values easy to add up by hand:
//
//   expected annual damage of a reach:  Comm = 100 x reach factor x year factor x plan factor,
//                                       Res  =  10 x reach factor x year factor x plan factor
//   reach factor Alpha 1, Beta 2, Gamma 3; year factor 2000: 1, 2050: 2; plan factor Without 1,
//   Levee 0.5; the distribution points are 0.5, 0.75, 1, 1.25 and 1.5 times the total.
//   equivalent annual damage: the 2000 values times 1.5.
//
// The study is made in a fresh folder, which is also the working folder while a test runs, by
// the study-creation program where the build has it (else by the model's own managers).

#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "EADResult.h"
#include "EadResultAssignManager.h"
#include "EconCalcParameters.h"
#include "EquivalentResults.h"
#include "EquivalentResultsStorage.h"
#include "DamageFunctionList.h"
#include "AggDamgFuncAssignManager.h"
#include "FreqFuncAssignManager.h"
#include "LeveeAssignManager.h"
#include "NextIdMgr.h"
#include "Plan.h"
#include "PlanList.h"
#include "ProgramFolder.h"
#include "RatingCurveAssignManager.h"
#include "RecordingHost.h"
#include "Stream.h"
#include "StreamList.h"
#include "StructureList.h"
#include "StructureModuleAssignManager.h"
#include "Study.h"
#include "StudyParameters.h"
#include "WspAssignManager.h"
#include "WspProbabilities.h"
#include "WspStandardProbabilities.h"
#include "Year.h"
#include "YearList.h"
#include "assigned_managers.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace resulttest {

namespace fs = std::filesystem;

inline double reachFactor(const std::string& reach) { return reach == "Alpha" ? 1.0 : reach == "Beta" ? 2.0 : 3.0; }
inline double yearFactor(const std::string& year) { return year == "2000" ? 1.0 : 2.0; }
inline double planFactor(const std::string& plan) { return plan == "Without" ? 1.0 : 0.5; }

// A stored expected-annual-damage result with every table the reports read.
inline EADResult makeEad(const std::vector<int>& categoryIds, const std::vector<double>& values, double targetStage)
{
    EADResult r;
    const double events[] = {0.1, 0.04, 0.02, 0.01, 0.004, 0.002};
    const double notExceeded[] = {0.99, 0.9, 0.8, 0.7, 0.6, 0.5};
    r.setRunParameters(1, 0.01, 5.0);
    double total = 0.0;
    for (double v : values) total += v;
    EXPECT_EQ(r.setEadByCategoryTable(static_cast<int>(categoryIds.size()), categoryIds.data(), values.data()), 0);
    const double probabilities[] = {0.95, 0.75, 0.5, 0.25, 0.05};
    const double points[] = {0.5 * total, 0.75 * total, total, 1.25 * total, 1.5 * total};
    EXPECT_EQ(r.setEadDistributionTable(5, probabilities, points), 0);
    r.setTargetStageResults(targetStage, 0.02, 0.015);
    const double years[] = {10, 30, 50}, risks[] = {0.1, 0.3, 0.5};
    EXPECT_EQ(r.setLongTermRiskTable(3, years, risks), 0);
    const double mean[] = {total * 0.9, total * 1.1, total}, sd[] = {1.0, 2.0, 3.0}, skew[] = {0.0, 0.0, 0.0};
    EXPECT_EQ(r.setStatsTable(100, 3, mean, sd, skew), 0);
    // Three calculation ordinates pointing at rows 3, 2 and 1 of a three-row average table.
    const double calcProbabilities[] = {0.5, 0.1, 0.01};
    const int rowsOf[] = {3, 2, 1};
    const double cumulative[] = {0.0, 0.0, 0.0};
    EXPECT_EQ(r.setCumulativeEadTable(3, calcProbabilities, rowsOf, cumulative), 0);
    // The conditional non-exceedance table of every event at every ordinate; the table at the
    // target stage is kept with it.
    const std::vector<double> conditional(18, 0.5);
    EXPECT_EQ(r.setEventTable(6, 3, r.calcComplements().data(), conditional.data()), 0);
    EXPECT_EQ(r.setTargetEventTable(6, events, notExceeded), 0);
    const int n = static_cast<int>(categoryIds.size());
    const double avgProbability[] = {0.01, 0.1, 0.5}, flow[] = {3000, 2000, 1000}, regulated[] = {2500, 1800, 900},
                 stage[] = {30, 20, 10};
    std::vector<double> damage;
    for (int c = 0; c < n; ++c)
        for (int row = 0; row < 3; ++row) damage.push_back(values[static_cast<std::size_t>(c)] * (3 - row));
    EXPECT_EQ(r.setAverageFunctionTable(3, avgProbability, flow, regulated, stage, n, damage.data()), 0);
    EXPECT_EQ(r.setDate("13 Dec 2026 10:00:00"), 0);
    return r;
}

// The new study every test starts from: made once per test program (by the study-creation
// program where the build has it, else by the model's own managers) and copied for each test.
struct StudyTemplate {
    fs::path root;
    ~StudyTemplate()
    {
        std::error_code ec;
        if (!root.empty()) fs::remove_all(root, ec);
    }
};

inline fs::path freshFolder(const char* prefix)
{
    return fs::canonical(testsupport::makeTempFolder(prefix));
}

class ResultStudy : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = freshFolder("zeb_results");
        previousFolder = fs::current_path();
        setProgramFolder(ZEB_PROGRAM_DIR);
        host.setDefaultAnswer(1);
        static StudyTemplate made;
        if (made.root.empty()) {
            made.root = freshFolder("zeb_results_template");
            fs::current_path(made.root);
            studyFolder = made.root / "Creek";
            sty = made.root / "Creek.sty";
            if (fs::exists(fs::path(ZEB_PROGRAM_DIR) / "mkstudy")) {
                createWithProgram();
            } else {
                buildTables();
                openStudy();
            }
            describeStudy();
            testing::internal::CaptureStdout();
            ASSERT_EQ(study->close(), 0);
            testing::internal::GetCapturedStdout();
            setStudy(nullptr);
            study.reset();
        }
        fs::current_path(root);
        studyFolder = root / "Creek";
        sty = root / "Creek.sty";
        fs::copy(made.root / "Creek", studyFolder, fs::copy_options::recursive);
        fs::copy_file(made.root / "Creek.sty", sty);
        openStudy();
    }
    void TearDown() override
    {
        if (study) {
            testing::internal::CaptureStdout();
            EXPECT_EQ(study->close(), 0);
            testing::internal::GetCapturedStdout();
        }
        setStudy(nullptr);
        study.reset();
        fs::current_path(previousFolder);
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Every table of a study, a "Without" plan and the ".sty" file, made by the study's own
    // managers.
    void buildTables()
    {
        fs::create_directory(studyFolder);
        Study made;
        setStudy(&made);
        StudyParameters& parameters = *made.mp_studyParameters;
        parameters.setStudyFile(studyFolder.string(), sty.string());
        parameters.buildPath();
        ASSERT_EQ(made.allocateLists(), 0);
        auto create = [](DbfFileManager& table) { ASSERT_EQ(table.create(), 0) << table.getPath(); };
        create(*made.mp_nextIdMgr);
        ASSERT_EQ(made.mp_nextIdMgr->readRecord(), 0);
        made.mp_nextIdMgr->setWriteThrough(1);
        create(*made.mp_damageCategoryList);
        create(*made.mp_planList);
        create(*made.mp_streamList);
        create(*made.mp_yearList);
        create(*made.mp_damageReachList);
        create(*made.mp_wspStandardProbabilities);
        create(*made.mp_wspProbabilities);
        create(*made.mp_damageFunctionList);
        create(*made.mp_structureList);
        for (DbfFileZbAssignedManager* manager : testsupport::assignedManagers(made)) {
            create(*manager->getDataManager());
            create(*manager->getLookupManager());
        }
        create(*made.mp_equivalentResults);
        create(parameters);
        ASSERT_EQ(made.getEconCalcParams()->getEconParm()->createWithDefaults(), 0);
        create(*made.getEconCalcParams()->getEconPy());
        parameters.resetToDefaults();
        ASSERT_EQ(parameters.setStudyName("Creek"), 0);
        ASSERT_EQ(parameters.setStudyDescription("Two streams, three reaches"), 0);
        Plan plan;
        ASSERT_EQ(plan.setName("Without"), 0);
        ASSERT_EQ(made.mp_planList->append(plan), 0);
        parameters.setWithoutPlanIdRaw(plan.getId());
        parameters.setWriteThrough(1);
        ASSERT_EQ(parameters.writeRecord(), 0);
        testing::internal::CaptureStdout();
        EXPECT_EQ(made.close(), 0);
        testing::internal::GetCapturedStdout();
        setStudy(nullptr);
        std::ofstream(sty, std::ios::binary) << "1.701";
    }

    // A new study made by the study-creation program of the build, left open.
    void createWithProgram()
    {
        study = std::make_unique<Study>();
        setStudy(study.get());
        testing::internal::CaptureStdout();
        const int rc = study->createAt(studyFolder.string(), sty.string());
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(rc, 0);
    }

    void describeStudy()
    {
        StudyParameters& parameters = *study->mp_studyParameters;
        parameters.setWriteThrough(1);
        ASSERT_EQ(parameters.setStudyName("Creek"), 0);
        ASSERT_EQ(parameters.setStudyDescription("Two streams, three reaches"), 0);
        ASSERT_EQ(parameters.writeRecord(), 0);
    }

    void openStudy()
    {
        study = std::make_unique<Study>();
        setStudy(study.get());
        testing::internal::CaptureStdout();
        const int rc = study->openAt(studyFolder.string(), sty.string());
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(rc, 0);
    }

    // ---- Building the study's lists -----------------------------------------------------------
    int addPlan(const char* name, const char* description = "")
    {
        Plan plan;
        EXPECT_EQ(plan.setName(name), 0);
        EXPECT_EQ(plan.setDescription(description), 0);
        EXPECT_EQ(study->mp_planList->append(plan), 0) << name;
        return plan.getId();
    }
    int addYear(int number)
    {
        Year year(number);
        EXPECT_EQ(study->mp_yearList->append(year), 0) << number;
        return year.getId();
    }
    int addStream(const char* name, const char* description)
    {
        Stream stream;
        EXPECT_EQ(stream.setName(name), 0);
        EXPECT_EQ(stream.setDescription(description), 0);
        EXPECT_EQ(study->mp_streamList->append(stream), 0) << name;
        return stream.getId();
    }
    int addReach(const char* name, int streamId, double begin, double end)
    {
        DamageReach reach;
        EXPECT_EQ(reach.setName(name), 0);
        EXPECT_EQ(reach.setDescription(std::string(name) + " reach"), 0);
        EXPECT_EQ(reach.setStreamId(streamId), 0);
        EXPECT_EQ(reach.setStation(DamageReach::kBeginning, begin), 0);
        EXPECT_EQ(reach.setStation(DamageReach::kIndex, (begin + end) / 2), 0);
        EXPECT_EQ(reach.setStation(DamageReach::kEnding, end), 0);
        reach.setBank(DamageReach::kBothBanks);
        EXPECT_EQ(study->mp_damageReachList->append(reach), 0) << name;
        return reach.getId();
    }
    int addCategory(const char* name)
    {
        DamageCategory category;
        EXPECT_EQ(category.setName(name), 0);
        EXPECT_EQ(study->mp_damageCategoryList->append(category), 0) << name;
        return category.getId();
    }

    // The study of the header comment; results stored for the plans and years given.
    void buildLists()
    {
        withoutId = study->mp_studyParameters->getWithoutPlanId();
        Plan without;
        EXPECT_EQ(study->mp_planList->readObjectById(withoutId, without), 0);
        withoutDescription = without.getDescription();
        while (!withoutDescription.empty() && withoutDescription.back() == ' ') withoutDescription.pop_back();
        leveeId = addPlan("Levee", "Levee along the creek");
        addYear(2000);
        addYear(2050);
        commId = addCategory("Comm");
        resId = addCategory("Res");
        creekId = addStream("Creek", "Creek stream");
        riverId = addStream("River", "River stream");
        alphaId = addReach("Alpha", creekId, 20.0, 30.0);
        betaId = addReach("Beta", creekId, 0.0, 10.0);
        gammaId = addReach("Gamma", riverId, 0.0, 10.0);
    }

    struct ReachKey {
        const char* stream;
        const char* reach;
        int id;
    };
    std::vector<ReachKey> reaches() const
    {
        return {{"Creek", "Alpha", alphaId}, {"Creek", "Beta", betaId}, {"River", "Gamma", gammaId}};
    }

    double comm(const std::string& plan, const std::string& year, const std::string& reach) const
    {
        return 100.0 * reachFactor(reach) * yearFactor(year) * planFactor(plan);
    }
    double res(const std::string& plan, const std::string& year, const std::string& reach) const
    {
        return 10.0 * reachFactor(reach) * yearFactor(year) * planFactor(plan);
    }

    // The expected-annual-damage result of a plan, year and reach, as the computation stores it.
    int storeEad(const std::string& plan, const std::string& year, const char* stream, const char* reach)
    {
        EADResult result = makeEad({commId, resId}, {comm(plan, year, reach), res(plan, year, reach)},
                                   100.0 + reachFactor(reach));
        return study->mp_theEadResultsAssignedManager->saveByNames(result, 1, 0, plan, year, stream, reach, "");
    }
    void storeEadEverywhere(const std::string& plan, const std::string& year)
    {
        for (const ReachKey& key : reaches()) ASSERT_EQ(storeEad(plan, year, key.stream, key.reach), 0);
    }
    // The equivalent result of a plan and reach: 1.5 times the 2000 values; the distribution
    // of damage reduced 1, 2, 3, 4, 5 times the reach factor.
    int storeEquivalent(const std::string& plan, int planId, const char* reach, int reachId,
                        const std::vector<int>& ids = {}, const std::vector<double>& values = {})
    {
        EquivalentResultsStorage& storage = *study->mp_equivalentResults;
        EquivalentResults& work = storage.workResult();
        work.clear();
        work.setLookupIds(planId, -1, -1, reachId, -1);
        std::vector<int> categoryIds = ids.empty() ? std::vector<int>{commId, resId} : ids;
        std::vector<double> categoryValues =
            values.empty() ? std::vector<double>{1.5 * comm(plan, "2000", reach), 1.5 * res(plan, "2000", reach)}
                           : values;
        work.setCategoryCount(static_cast<int>(categoryIds.size()));
        work.allocateCategories(static_cast<int>(categoryIds.size()));
        for (std::size_t i = 0; i < categoryIds.size(); ++i)
            EXPECT_EQ(work.setCategoryValue(static_cast<int>(i), categoryIds[i], categoryValues[i]), 0);
        const double f = reachFactor(reach);
        const double quantiles[] = {1 * f, 2 * f, 3 * f, 4 * f, 5 * f};
        EXPECT_EQ(work.setQuantiles(5, quantiles), 5);
        EXPECT_EQ(work.setDate("14 Dec 2026 09:00:00"), 0);
        const int located = storage.locate(planId, reachId);
        return located == 0 ? storage.replaceResults(work) : storage.appendResults(work);
    }
    void storeEquivalentEverywhere(const std::string& plan, int planId)
    {
        for (const ReachKey& key : reaches()) ASSERT_EQ(storeEquivalent(plan, planId, key.reach, key.id), 0);
    }
    // Marks the stored expected-annual-damage result invalid (its data changed).
    void invalidateEad(int planId, int yearId, int streamId, int reachId)
    {
        ASSERT_EQ(study->mp_theEadResultsAssignedManager->setResultValidity(0, planId, yearId, streamId, reachId), 0);
    }
    int yearId(const char* name) { return study->mp_yearList->findIdByName(name); }

    fs::path root, previousFolder, studyFolder, sty;
    RecordingHost host;
    ScopedHost scoped{host};
    std::unique_ptr<Study> study;
    int withoutId = -1, leveeId = -1, commId = -1, resId = -1, creekId = -1, riverId = -1;
    int alphaId = -1, betaId = -1, gammaId = -1;
    // The description the study gave its "Without" plan.
    std::string withoutDescription;
};

} // namespace resulttest
