#pragma once
// A small study for the damage-analysis tests, built through the study model in a fresh
// working folder: one stream with two damage reaches, the plans "Without" and one more, two
// analysis years, two damage categories, and for every plan, year and reach an analytical
// frequency function, a stage-discharge function and a stage-damage function per category
// (without uncertainty, so that the expected annual damage can be integrated independently).
//
// The damage of a plan, year and reach is a base table times a factor of the three, so the
// expected annual damage of each is the factor times one reference integral per category.
//
// Also: running a program of the build as a process with its standard output caught.

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "EconCalcParameters.h"
#include "EquivalentResultsStorage.h"
#include "EadResultAssignManager.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "HostServices.h"
#include "LeveeAssignManager.h"
#include "NextIdMgr.h"
#include "NumericsFrame.h"
#include "Plan.h"
#include "PlanList.h"
#include "ProgramFolder.h"
#include "Process.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "RecordingHost.h"
#include "StatusCodes.h"
#include "Stream.h"
#include "StreamList.h"
#include "StructureList.h"
#include "StructureModuleAssignManager.h"
#include "Study.h"
#include "StudyParameters.h"
#include "DamageFunctionList.h"
#include "UncertainPairedData.h"
#include "WspAssignManager.h"
#include "WspProbabilities.h"
#include "WspStandardProbabilities.h"
#include "Year.h"
#include "YearList.h"
#include "assigned_managers.h"
#include "reference_ead.h"
#include "test_folders.h"

#include <gtest/gtest.h>


#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace analysis_study {

namespace fs = std::filesystem;

// ---- The study's content -----------------------------------------------------------------------

inline const std::string kWithout = "Without";
inline const std::string kPlan = "Levee %s 5%n";      // a name that would be a format
inline const std::string kStream = "Main Creek";
inline const std::vector<std::string> kReaches = {"Upper %d%%", "Lower"};
inline const std::vector<int> kYears = {2020, 2040};
inline const std::vector<std::string> kCategories = {"Commercial", "Residential"};  // name order
inline constexpr int kProjectLife = 50;
inline constexpr double kDiscountRate = 4.0;

// Analytical curve of the base-10 logarithms of discharge, and its record length.
inline constexpr double kLogMean = 3.0, kLogSd = 0.25, kLogSkew = 0.0;
inline constexpr int kRecordLength = 40;
inline const std::vector<double> kRatingQ = {10, 500, 1000, 2000, 5000, 10000, 50000, 200000};
inline const std::vector<double> kRatingS = {0, 5, 8, 11, 15, 18, 25, 30};
// The damage of each category, by stage (categories in name order).
inline const std::vector<std::vector<double>> kDamageS = {{8, 12, 20}, {9, 10, 12, 15, 20, 30}};
inline const std::vector<std::vector<double>> kDamageD = {{0, 100, 300}, {0, 10, 50, 200, 500, 1000}};

// The factor of the base damage for a plan (0 Without, 1 the other), year and reach (indexes).
inline double damageFactor(int plan, int year, int reach)
{
    return (plan == 0 ? 1.0 : 0.6) * (year == 0 ? 1.0 : 1.5) * (reach == 0 ? 1.0 : 2.0);
}

// ---- Independent expected annual damage ------------------------------------------------------

// The expected annual damage of one category for the base damage, without uncertainty:
// damage against the expected exceedance probability of a record of kRecordLength years (the
// median curve's deviate z has the expected probability of a Student t with N - 1 degrees of
// freedom at z sqrt(N / (N + 1))), integrated by trapezoids on a fine grid of deviates from
// 0.999 to 0.0001, the damage held beyond.
inline double referenceEad(int category)
{
    return testsupport::referenceAnnualDamage(kLogMean, kLogSd, kRecordLength, kRatingQ, kRatingS,
                                              kDamageS[static_cast<std::size_t>(category)],
                                              kDamageD[static_cast<std::size_t>(category)]);
}

// Equivalent annual damage by hand: every year y = 0 .. life-1 after the base year takes the
// EAD interpolated linearly between the analysis years (the last one's after it), discounted
// by (1 + r)^(y + 1); the sum times the capital-recovery factor.
inline double handEquivalent(const std::vector<int>& years, const std::vector<double>& ead, int life,
                             double ratePercent)
{
    const double r = ratePercent / 100.0;
    double presentWorth = 0.0;
    for (int y = 0; y < life; ++y) {
        const int year = years.front() + y;
        double value = ead.back();
        for (std::size_t j = 0; j + 1 < years.size(); ++j) {
            if (year >= years[j] && year <= years[j + 1]) {
                value = ead[j] + (ead[j + 1] - ead[j]) * (year - years[j]) / double(years[j + 1] - years[j]);
                break;
            }
        }
        presentWorth += value / std::pow(1.0 + r, y + 1);
    }
    const double g = std::pow(1.0 + r, life);
    return presentWorth * r * g / (g - 1.0);
}

// ---- Building the study --------------------------------------------------------------------------

// A new study made by the study-creation program of the build (through Study::createAt), with
// the project life and discount rate of the tests; the study is closed again.
inline void createStudyWithProgram(const fs::path& folder, const fs::path& sty)
{
    Study study;
    setStudy(&study);
    ASSERT_EQ(study.createAt(folder.string(), sty.string()), 0);
    StudyParameters& parameters = *study.mp_studyParameters;
    ASSERT_EQ(parameters.setProjectLife(kProjectLife), 0);
    ASSERT_EQ(parameters.setDiscountRate(kDiscountRate), 0);
    parameters.setWriteThrough(1);
    ASSERT_EQ(parameters.writeRecord(), 0);
    EXPECT_EQ(study.close(), 0);
    setStudy(nullptr);
}

// Every table of the study, the "Without" plan and the ".sty" file, made by the model's own
// managers; the study is closed again. Used where the study-creation program is not built.
inline void createEmptyStudy(const fs::path& folder, const fs::path& sty, const std::string& name)
{
    fs::create_directories(folder);
    {
        Study study;
        setStudy(&study);
        StudyParameters& parameters = *study.mp_studyParameters;
        parameters.setStudyFile(folder.string(), sty.string());
        parameters.buildPath();
        ASSERT_EQ(study.allocateLists(), 0);
        auto create = [](DbfFileManager& table) { ASSERT_EQ(table.create(), 0) << table.getPath(); };
        create(*study.mp_nextIdMgr);
        ASSERT_EQ(study.mp_nextIdMgr->readRecord(), 0);
        study.mp_nextIdMgr->setWriteThrough(1);
        create(*study.mp_damageCategoryList);
        create(*study.mp_planList);
        create(*study.mp_streamList);
        create(*study.mp_yearList);
        create(*study.mp_damageReachList);
        create(*study.mp_wspStandardProbabilities);
        create(*study.mp_wspProbabilities);
        create(*study.mp_damageFunctionList);
        create(*study.mp_structureList);
        for (DbfFileZbAssignedManager* manager : testsupport::assignedManagers(study)) {
            create(*manager->getDataManager());
            create(*manager->getLookupManager());
        }
        create(*study.mp_equivalentResults);
        create(parameters);
        ASSERT_EQ(study.getEconCalcParams()->getEconParm()->createWithDefaults(), 0);
        create(*study.getEconCalcParams()->getEconPy());
        parameters.resetToDefaults();
        ASSERT_EQ(parameters.setStudyName(name), 0);
        ASSERT_EQ(parameters.setProjectLife(kProjectLife), 0);
        ASSERT_EQ(parameters.setDiscountRate(kDiscountRate), 0);
        Plan plan;
        ASSERT_EQ(plan.setName(kWithout), 0);
        ASSERT_EQ(study.mp_planList->append(plan), 0);
        parameters.setWithoutPlanIdRaw(plan.getId());
        parameters.setWriteThrough(1);
        ASSERT_EQ(parameters.writeRecord(), 0);
        EXPECT_EQ(study.close(), 0);
        setStudy(nullptr);
    }
    std::ofstream(sty, std::ios::binary) << "1.701";
}

inline FrequencyFunction frequencyFunction(const std::string& name)
{
    FrequencyFunction f;
    EXPECT_EQ(f.setName(name), 0);
    EXPECT_EQ(f.setFunctionType(FrequencyFunction::kAnalytical), 0);
    EXPECT_EQ(f.setDataType(FrequencyFunction::kDischarge), 0);
    EXPECT_EQ(f.setStatistics(kLogMean, kLogSd, kLogSkew), 0);
    f.setStatisticsSource(1);
    EXPECT_EQ(f.setEquivalentRecordLength(kRecordLength), 0);
    EXPECT_EQ(f.computeAnalytical(), 0);
    return f;
}

inline RatingCurve ratingCurve(const std::string& name)
{
    RatingCurve c;
    EXPECT_EQ(c.setName(name), 0);
    EXPECT_EQ(c.allocate(static_cast<int>(kRatingS.size()), 0), 0);
    c.setStageColumn(kRatingS.data());
    c.setFlowColumn(kRatingQ.data());
    return c;
}

// The total-damage table of a category times the factor, normal error of deviation 0.
inline AggregateDamageFunction stageDamageFunction(const std::string& name, int category, double factor)
{
    const std::vector<double>& s = kDamageS[static_cast<std::size_t>(category)];
    std::vector<double> d = kDamageD[static_cast<std::size_t>(category)];
    for (double& v : d) v *= factor;
    const std::vector<double> zeros(s.size(), 0.0);
    UncertainPairedData total;
    total.setTable(static_cast<int>(s.size()), 1, s.data(), d.data(), zeros.data(), zeros.data(), zeros.data(),
                   zeros.data());
    AggregateDamageFunction f;
    EXPECT_EQ(f.setName(name), 0);
    for (int component : {0, 4}) EXPECT_EQ(f.setComponentTable(component, total), 0);
    f.stampDate();
    f.setValidity(1);
    return f;
}

// The name of damage category k of populate (the two of kCategories, then extra ones, which
// take the damage of the first).
inline std::string categoryName(int k)
{
    if (k < 2) return kCategories[static_cast<std::size_t>(k)];
    char name[32];
    std::snprintf(name, sizeof name, "Extra %02d", k);
    return name;
}

// The lists and functions of the study (the study open and in the study slot), with the given
// number of damage categories.
inline void populate(Study& study, int categoryCount = 2)
{
    Plan plan;
    ASSERT_EQ(plan.setName(kPlan), 0);
    ASSERT_EQ(study.mp_planList->append(plan), 0);
    for (int y : kYears) {
        Year year;
        ASSERT_EQ(year.setYear(y), 0);
        ASSERT_EQ(study.mp_yearList->append(year), 0);
    }
    Stream stream;
    ASSERT_EQ(stream.setName(kStream), 0);
    ASSERT_EQ(study.mp_streamList->append(stream), 0);
    for (std::size_t r = 0; r < kReaches.size(); ++r) {
        DamageReach reach;
        ASSERT_EQ(reach.setName(kReaches[r]), 0);
        ASSERT_EQ(reach.setStreamByName(kStream), 0);
        reach.setBank(2);
        ASSERT_EQ(reach.setStation(0, 10.0 * double(r)), 0);
        ASSERT_EQ(reach.setStation(1, 10.0 * double(r) + 5.0), 0);
        ASSERT_EQ(reach.setStation(2, 10.0 * double(r) + 9.0), 0);
        ASSERT_EQ(study.mp_damageReachList->append(reach), 0);
    }
    for (int k = 0; k < categoryCount; ++k) {
        DamageCategory category;
        ASSERT_EQ(category.setName(categoryName(k)), 0);
        ASSERT_EQ(study.mp_damageCategoryList->append(category), 0);
    }
    const std::vector<std::string> plans = {kWithout, kPlan};
    int serial = 0;
    for (int p = 0; p < 2; ++p) {
        for (int y = 0; y < 2; ++y) {
            const std::string year = std::to_string(kYears[static_cast<std::size_t>(y)]);
            for (int r = 0; r < 2; ++r) {
                const std::string& reach = kReaches[static_cast<std::size_t>(r)];
                const std::string tag = std::to_string(++serial);
                FrequencyFunction f = frequencyFunction("Flow " + tag);
                ASSERT_EQ(study.mp_theFreqFuncAssignedManager->storeAndAssignByNames(f, plans[p], year, kStream,
                                                                                     reach),
                          0);
                RatingCurve c = ratingCurve("Rating " + tag);
                ASSERT_EQ(study.mp_theRatingCurveAssignedManager->storeAndAssignByNames(c, plans[p], year, kStream,
                                                                                        reach),
                          0);
                for (int k = 0; k < categoryCount; ++k) {
                    AggregateDamageFunction d = stageDamageFunction("Damage " + tag + "-" + std::to_string(k),
                                                                    k < 2 ? k : 0, damageFactor(p, y, r));
                    ASSERT_EQ(study.mp_theAggDamageAssignedManager->storeFunctionByNames(d, 1, 1, plans[p], year,
                                                                                         kStream, reach,
                                                                                         categoryName(k)),
                              0);
                }
            }
        }
    }
}

// ---- The fixture ---------------------------------------------------------------------------------

// A fresh working folder holding the study "Flood Study" (folder and ".sty" file), the study
// open in the study slot with a recording host. Programs of the build are found in the
// program folder.
class AnalysisStudyTest : public ::testing::Test {
protected:
    static constexpr const char* kStudyName = "Flood Study";

    void SetUp() override
    {
        root = testsupport::makeTempFolder("zeb_analysis");
        ASSERT_FALSE(root.empty());
        root = fs::canonical(root);
        previous = fs::current_path();
        fs::current_path(root);
        setProgramFolder(ZEB_PROGRAM_DIR);
        eadlib::setNumericsFolder({});
        lastStatusCode = 0;
        studyFolder = root / kStudyName;
        sty = root / (std::string(kStudyName) + ".sty");
        scopedHost = std::make_unique<ScopedHost>(host);
        makeEmptyStudy();
    }

    void TearDown() override
    {
        closeStudy();
        scopedHost.reset();
        eadlib::closeAllChannels();
        setProgramFolder("");
        fs::current_path(previous);
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // A new empty study in place of the one there; quiet on standard output.
    void makeEmptyStudy()
    {
        closeStudy();
        std::error_code ec;
        fs::remove_all(studyFolder, ec);
        fs::remove(sty, ec);
        testing::internal::CaptureStdout();
        if (fs::exists(fs::path(ZEB_PROGRAM_DIR) / "mkstudy"))
            createStudyWithProgram(studyFolder, sty);
        else
            createEmptyStudy(studyFolder, sty, kStudyName);
        testing::internal::GetCapturedStdout();
        host.clear();
    }

    // Opens the study into the slot; quiet on standard output.
    int openStudy()
    {
        closeStudy();
        study = std::make_unique<Study>();
        setStudy(study.get());
        testing::internal::CaptureStdout();
        const int rc = study->openAt(studyFolder.string(), sty.string());
        testing::internal::GetCapturedStdout();
        host.clear();
        return rc;
    }
    void closeStudy()
    {
        if (!study) return;
        testing::internal::CaptureStdout();
        ASSERT_EQ(study->close(), 0);
        testing::internal::GetCapturedStdout();
        setStudy(nullptr);
        study.reset();
    }
    // The study opened and populated.
    void buildStudy()
    {
        ASSERT_EQ(openStudy(), 0);
        populate(*study);
    }

    std::string readFile(const fs::path& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    fs::path root, previous, studyFolder, sty;
    RecordingHost host;
    std::unique_ptr<ScopedHost> scopedHost;
    std::unique_ptr<Study> study;
};

// ---- Running a program -----------------------------------------------------------------------

struct ProgramRun {
    zebos::ProcessResult result;
    std::string output;
};

// Runs a program of the build (by name) with the arguments in the working folder; its standard
// output is caught in a file of the working folder.
inline ProgramRun runProgramCaught(const std::string& program, const std::vector<std::string>& arguments)
{
    const fs::path path = fs::path(ZEB_PROGRAM_DIR) / program;
    const fs::path outputFile = fs::current_path() / (program + "_output.txt");
    std::cout.flush();
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int file = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ProgramRun run;
    if (saved < 0 || file < 0) {
        if (saved >= 0) close(saved);
        if (file >= 0) close(file);
        ADD_FAILURE() << "cannot catch the output of " << program;
        return run;
    }
    dup2(file, STDOUT_FILENO);
    close(file);
    run.result = zebos::runProgram(path, arguments);
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::ifstream in(outputFile, std::ios::binary);
    run.output.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}

// The lines of a text.
inline std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

} // namespace analysis_study
