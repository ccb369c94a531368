#pragma once
// The README's first study (docs/first-study.txt: Mill Creek with a lower and an upper reach, the
// plans Without and Levee, the years 2030 and 2080), computed once for a suite by the programs,
// every plan and year (without uncertainty, which the validity of the results does not depend
// on), and the results of a study that are out of date. Each case works on a copy of the study.

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "DamageReachList.h"
#include "EADResult.h"
#include "EadResultAssignManager.h"
#include "EquivalentResultsStorage.h"
#include "PlanList.h"
#include "StreamList.h"
#include "Study.h"
#include "program_in_folder.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace millcreek {

namespace fs = std::filesystem;

inline const std::string kStudy = "MillCreek";
inline const std::string kStream = "Mill Creek";
inline const std::vector<std::string> kPlans = {"Without", "Levee"};
inline const std::vector<std::string> kYears = {"2030", "2080"};
inline const std::vector<std::string> kReaches = {"Lower", "Upper"};

inline fs::path firstStudyFile()
{
    return fs::path(ZEB_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "docs" / "first-study.txt";
}

// The results of the study that are not current, each named "plan year reach" (expected annual
// damage), "plan year reach category" (stage-damage function) or "plan reach" (equivalent annual
// damage).
inline std::set<std::string> resultsOutOfDate(Study& study)
{
    std::set<std::string> stale;
    EadResultAssignManager& results = *study.mp_theEadResultsAssignedManager;
    AggDamgFuncAssignManager& functions = *study.mp_theAggDamageAssignedManager;
    const int streamId = study.mp_streamList->findIdByName(kStream);
    for (const std::string& plan : kPlans)
        for (const std::string& reach : kReaches) {
            for (const std::string& year : kYears) {
                const std::string key = plan + " " + year + " " + reach;
                EADResult result;
                EXPECT_EQ(results.getResultByNames(result, plan, year, kStream, reach, ""), 0) << key;
                if (result.validate() != 0) stale.insert(key);
                AggregateDamageFunction function;
                EXPECT_EQ(functions.readAssignedByNames(function, plan, year, kStream, reach, "Residential"), 0) << key;
                if (function.getValidity() == 0) stale.insert(key + " Residential");
            }
            const int planId = study.mp_planList->findIdByName(plan);
            const int reachId = study.mp_damageReachList->findIdByNameInStream(streamId, reach);
            if (study.mp_equivalentResults->isInvalid(planId, reachId) != 0) stale.insert(plan + " " + reach);
        }
    return stale;
}

// Every result of the reach: its stage-damage functions, expected and equivalent annual damage.
inline std::set<std::string> everyResultOf(const std::string& reach)
{
    std::set<std::string> all;
    for (const std::string& plan : kPlans) {
        for (const std::string& year : kYears) {
            all.insert(plan + " " + year + " " + reach);
            all.insert(plan + " " + year + " " + reach + " Residential");
        }
        all.insert(plan + " " + reach);
    }
    return all;
}

inline std::set<std::string> both(std::set<std::string> a, const std::set<std::string>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// The study copied into the folder, opened in a child that a test kills at a write: the child's
// output goes nowhere, and the study is left open (the kill ends it). Null when it does not open.
inline Study* openInChildToKill(const fs::path& root)
{
    const int none = ::open("/dev/null", O_WRONLY);
    if (none >= 0) ::dup2(none, STDOUT_FILENO);
    auto* study = new Study;
    setStudy(study);
    if (study->openAt((root / kStudy).string(), (root / (kStudy + ".sty")).string()) != 0) return nullptr;
    return study;
}

// Copies the study (its folder and its study file) from one folder into another, in place of
// what the other held of it.
inline void copyStudy(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    fs::remove_all(to / kStudy, ec);
    fs::remove(to / (kStudy + ".sty"), ec);
    fs::create_directories(to);
    fs::copy(from / kStudy, to / kStudy, fs::copy_options::recursive);
    fs::copy_file(from / (kStudy + ".sty"), to / (kStudy + ".sty"));
}

// A suite over the computed study: made once by mkstudy and econload from the README's file, then
// stagedmg, eadrun and eqadrun for every plan and year.
class ComputedStudyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_failure.clear();
        s_computed = testsupport::makeTempFolder("zebcomputed");
        const std::string study = kStudy;
        std::vector<std::pair<std::string, std::vector<std::string>>> steps = {
            {"mkstudy", {study}}, {"econload", {study, "1", firstStudyFile().string()}}};
        for (const std::string& plan : kPlans)
            for (const std::string& year : kYears) steps.push_back({"stagedmg", {study, plan, year, "0"}});
        for (const std::string& plan : kPlans)
            for (const std::string& year : kYears) steps.push_back({"eadrun", {study, plan, year, "0"}});
        for (const std::string& plan : kPlans) steps.push_back({"eqadrun", {study, plan}});
        for (const auto& [program, arguments] : steps) {
            std::string output;
            if (testsupport::runProgramInFolder(s_computed, program, arguments, &output) != 0) {
                s_failure = program + " failed:\n" + output;
                return;
            }
        }
    }
    static void TearDownTestSuite()
    {
        std::error_code ec;
        fs::remove_all(s_computed, ec);
    }
    void SetUp() override { ASSERT_TRUE(s_failure.empty()) << s_failure; }

    static inline fs::path s_computed;
    static inline std::string s_failure;
};

}  // namespace millcreek
