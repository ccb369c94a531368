/*
 * Builds an isolated study for each test and supplies ready-made functions to store in it. The
 * free functions return filled objects that belong to no study yet; a test passes them to the
 * assignment managers, which ReportStudy exposes through short accessors. SetUp creates the study
 * on disk, registers it with setStudy and reads back the "Without" plan, and TearDown undoes this
 * in the opposite direction. The add helpers append to the study's lists and return the new ids,
 * which later calls need: a reach needs its stream's id, and an assignment needs the plan, year,
 * stream and reach ids.
 */
#pragma once
// A small study for the report tests, created in a fresh folder the way the programs create one
// (every table, the base structure module and the "Without" plan) and kept open as the
// program's one study while a test runs; the folder is the working folder meanwhile. Helpers add plans, years, streams, reaches and
// categories and assign functions.

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "DamageFunctionList.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "EadResultAssignManager.h"
#include "EconCalcParameters.h"
#include "EconGlobalParameters.h"
#include "EconPyParameters.h"
#include "EquivalentResultsStorage.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "HostServices.h"
#include "Levee.h"
#include "LeveeAssignManager.h"
#include "NextIdMgr.h"
#include "Plan.h"
#include "PlanList.h"
#include "ProgramFolder.h"
#include "QueryObject.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "RecordingHost.h"
#include "Stream.h"
#include "StreamList.h"
#include "StructureList.h"
#include "StructureModule.h"
#include "StructureModuleAssignManager.h"
#include "Study.h"
#include "StudyParameters.h"
#include "UncertainPairedData.h"
#include "WspAssignManager.h"
#include "WspProbabilities.h"
#include "WspStandardProbabilities.h"
#include "Year.h"
#include "YearList.h"

#include "test_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace reporttest {

namespace fs = std::filesystem;

using testsupport::TempFolder;

// One table of every kind of function, with made-up but valid contents.
inline FrequencyFunction analyticalFunction(const std::string& name, const std::string& description = "Gauge record")
{
    FrequencyFunction f;
    EXPECT_EQ(f.setName(name), 0);
    EXPECT_EQ(f.setDescription(description), 0);
    EXPECT_EQ(f.setFunctionType(1), 0);
    EXPECT_EQ(f.setStatistics(3.5, 0.25, -0.1), 0);
    EXPECT_EQ(f.setEquivalentRecordLength(51), 0);
    // Runs after the type, statistics and record length are set, since the curve is computed from
    // them.
    EXPECT_EQ(f.computeAnalytical(), 0);
    return f;
}

inline RatingCurve ratingCurve(const std::string& name, const std::string& description = "Surveyed")
{
    RatingCurve c;
    EXPECT_EQ(c.setName(name), 0);
    EXPECT_EQ(c.setDescription(description), 0);
    const std::vector<double> stages = {10, 12, 16};
    const std::vector<double> flows = {0, 100, 200};
    // The row count is fixed here, before the columns are set: the column setters receive bare
    // pointers without a length, so both vectors must hold at least three values.
    EXPECT_EQ(c.allocate(3, 0), 0);
    c.setStageColumn(stages.data());
    c.setFlowColumn(flows.data());
    return c;
}

inline Levee levee(const std::string& name, double top)
{
    Levee l;
    EXPECT_EQ(l.setName(name), 0);
    EXPECT_EQ(l.setDescription("ring levee"), 0);
    // A top of exactly -901.0 means that none is given: the setter is skipped and the levee keeps
    // the value it was constructed with.
    if (top != -901.0) l.setTopOfLevee(top);
    EXPECT_EQ(l.setInteriorExteriorRowCount(3), 0);
    EXPECT_EQ(l.setInteriorExteriorRow(0, 100, 95), 0);
    EXPECT_EQ(l.setInteriorExteriorRow(1, 103, 96), 0);
    EXPECT_EQ(l.setInteriorExteriorRow(2, 105, 99.5), 0);
    return l;
}

// Row r has x = 100 + r, y = 10r, a deviation of 0.1r and limits one below and one above y. Row 2,
// for example, is 102, 20, 0.2, 19 and 21. The columns are filled the same way whatever the error
// type, so a test can change errorType without changing the numbers.
inline UncertainPairedData damageTable(int rows, int errorType)
{
    UncertainPairedData t;
    std::vector<double> x, y, sd, lo, hi;
    for (int r = 0; r < rows; ++r) {
        x.push_back(100.0 + r);
        y.push_back(10.0 * r);
        sd.push_back(0.1 * r);
        lo.push_back(10.0 * r - 1.0);
        hi.push_back(10.0 * r + 1.0);
    }
    t.setTable(rows, errorType, x.data(), y.data(), sd.data(), sd.data(), lo.data(), hi.data());
    return t;
}

// A function of three ordinates, its total of totalRows rows with that error type.
inline AggregateDamageFunction stageDamage(const std::string& name, int totalRows = 3, int errorType = 0)
{
    AggregateDamageFunction f;
    EXPECT_EQ(f.setName(name), 0);
    EXPECT_EQ(f.setDescription("aggregated"), 0);
    // The structure component keeps three rows and error type 0; the two arguments change only the
    // total. With totalRows 5 the total runs from x = 100 to 104 while the structure table still
    // ends at 102.
    EXPECT_EQ(f.setComponentTable(AggregateDamageFunction::kStructure, damageTable(3, 0)), 0);
    EXPECT_EQ(f.setComponentTable(AggregateDamageFunction::kTotal, damageTable(totalRows, errorType)), 0);
    return f;
}

class ReportStudy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path().empty());
        previousFolder = fs::current_path();
        fs::current_path(folder.path());
        studyFolder = folder.path() / "Report Study";
        setProgramFolder(ZEB_PROGRAM_DIR);
        host.setDefaultAnswer(1);
        study = std::make_unique<Study>();
        // Registered before createAt so that code reaching the study through the global pointer
        // finds this one while the tables are being made.
        setStudy(study.get());
        // The study as the programs make it: every table, the base module and the "Without" plan.
        testing::internal::CaptureStdout();
        const int rc = study->createAt(studyFolder.string(), (folder.path() / "Report Study.sty").string());
        // The capture ends before the result is checked. A failing ASSERT returns at once, and
        // gtest allows only one stdout capture at a time, so one left open would break the capture
        // in TearDown.
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(rc, 0);
        withoutPlan = study->mp_studyParameters->getWithoutPlanId();
        ASSERT_GT(withoutPlan, 0);
        Plan without;
        ASSERT_EQ(study->mp_planList->readObjectById(withoutPlan, without), 0);
        // Tests compare against the description read back from the stored plan, so they need not
        // repeat the text that study creation gives it.
        withoutDescription = without.getDescription();
    }

    void TearDown() override
    {
        // TearDown also runs after a fatal failure in SetUp, when the study may not have been made
        // yet.
        if (study) {
            testing::internal::CaptureStdout();
            EXPECT_EQ(study->close(), 0);
            testing::internal::GetCapturedStdout();
        }
        // The global pointer is cleared before the object is destroyed, so it does not dangle
        // between tests.
        setStudy(nullptr);
        study.reset();
        // The working folder belongs to the whole process; without this the next test would start
        // in this test's folder.
        fs::current_path(previousFolder);
    }

    int addPlan(const std::string& name, const std::string& description = "")
    {
        Plan plan;
        EXPECT_EQ(plan.setName(name), 0);
        EXPECT_EQ(plan.setDescription(description), 0);
        EXPECT_EQ(study->mp_planList->append(plan), 0) << name;
        // The id is read after append, which gives the plan its id; the other add helpers follow
        // the same order.
        return plan.getId();
    }
    int addYear(int number)
    {
        Year year;
        EXPECT_EQ(year.setName(std::to_string(number)), 0);
        EXPECT_EQ(study->mp_yearList->append(year), 0) << number;
        return year.getId();
    }
    int addStream(const std::string& name)
    {
        Stream stream;
        EXPECT_EQ(stream.setName(name), 0);
        EXPECT_EQ(study->mp_streamList->append(stream), 0) << name;
        return stream.getId();
    }
    // With the default stations, two reaches on one stream both cover 0 to 10 with the index at 5.
    // Pass explicit stations when a test depends on their order or needs them apart.
    int addReach(const std::string& name, int streamId, double begin = 0.0, double index = 5.0, double end = 10.0,
                 int bank = 2, const std::string& description = "")
    {
        DamageReach reach;
        EXPECT_EQ(reach.setName(name), 0);
        EXPECT_EQ(reach.setDescription(description), 0);
        EXPECT_EQ(reach.setStreamId(streamId), 0);
        EXPECT_EQ(reach.setStation(0, begin), 0);
        EXPECT_EQ(reach.setStation(1, index), 0);
        EXPECT_EQ(reach.setStation(2, end), 0);
        reach.setBank(bank);
        EXPECT_EQ(study->mp_damageReachList->append(reach), 0) << name;
        return reach.getId();
    }
    int addCategory(const std::string& name)
    {
        DamageCategory category;
        EXPECT_EQ(category.setName(name), 0);
        EXPECT_EQ(study->mp_damageCategoryList->append(category), 0) << name;
        return category.getId();
    }

    // These accessors dereference the open study, so they can be used only between SetUp and
    // TearDown.
    FreqFuncAssignManager& frequencies() { return *study->mp_theFreqFuncAssignedManager; }
    RatingCurveAssignManager& ratings() { return *study->mp_theRatingCurveAssignedManager; }
    LeveeAssignManager& levees() { return *study->mp_theLeveeAssignedManager; }
    AggDamgFuncAssignManager& stageDamages() { return *study->mp_theAggDamageAssignedManager; }
    WspAssignManager& profileSets() { return *study->mp_theWspAssignedManager; }
    StructureModuleAssignManager& modules() { return *study->mp_structureModuleAssignedManager; }

    TempFolder folder;
    fs::path previousFolder;
    fs::path studyFolder;
    RecordingHost host;
    // Must stay declared after host: members are initialized in order of declaration and this one
    // refers to host. Destruction runs the other way, so the study goes first, then this, then the
    // host.
    ScopedHost scoped{host};
    std::unique_ptr<Study> study;
    int withoutPlan = -1;
    std::string withoutDescription;
};

}  // namespace reporttest
