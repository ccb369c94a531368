/*
 * Builds an empty study on disk in a temporary folder, then opens it with a second Study object
 * that the tests fill through helper methods. The constructor drives this: build() creates the
 * tables, the default parameters and the plan and closes its own Study, openAt reads those files
 * back, and the year, the structure module and its assignment are appended afterwards. The add
 * helpers return the id a list gave the record, and later ones take such ids, so a stream comes
 * before its reaches, a category before its occupancy types, and these before the structures.
 * Profiles, options and stored functions are addressed by name under the fixed plan and year. The
 * current study and the program folder are state outside the object, which the destructor resets.
 */
#pragma once
// A small study for the stage-damage engine: every table of the roster, built by the study's own
// managers in a fresh folder and opened, with helpers that add a year, streams, reaches,
// categories, occupancy types, structures, profile sets and the computation options.

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "EadResultAssignManager.h"
#include "EconCalcParameters.h"
#include "EconGlobalParameters.h"
#include "EconPyParameters.h"
#include "EquivalentResultsStorage.h"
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
#include "Structure.h"
#include "StructureList.h"
#include "StructureModule.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "Study.h"
#include "StudyParameters.h"
#include "WspAssignManager.h"
#include "WspProbabilities.h"
#include "WspStandardProbabilities.h"
#include "Year.h"
#include "YearList.h"

#include "test_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace sdtest {

namespace fs = std::filesystem;

using testsupport::TempFolder;

using testsupport::readAll;

// A depth-damage table without uncertainty (error type 0) from depth, damage pairs.
inline UncertainPairedData depthDamage(const std::vector<std::pair<double, double>>& rows, int errorType = 0,
                                       double relativeStdDev = 0.0)
{
    UncertainPairedData table;
    // The checks here are EXPECT because ASSERT returns without a value and does not compile in a
    // function that returns one. After a failed allocation the loop below therefore still runs.
    EXPECT_EQ(table.allocate(static_cast<int>(rows.size()), errorType), 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // With error type 1 the deviation is a share of the row's own damage: the row {2, 50} with
        // 0.1 gets 5, and a row of damage 0 gets 0. With another type relativeStdDev is not used.
        if (errorType == 1)
            EXPECT_EQ(table.setRowWithStdDev(static_cast<int>(i), rows[i].first, rows[i].second,
                                             relativeStdDev * rows[i].second),
                      0);
        else
            EXPECT_EQ(table.setRow(static_cast<int>(i), rows[i].first, rows[i].second), 0);
    }
    return table;
}

class StageDamageStudy {
public:
    static constexpr const char* kPlan = "Without";
    static constexpr const char* kYear = "2020";

    // ASSERT cannot be used in a constructor, so failures here are recorded and the construction
    // goes on; a fatal failure inside build() ends build() alone.
    StageDamageStudy() : m_scoped(m_host)
    {
        setProgramFolder(ZEB_PROGRAM_DIR);
        m_studyFolder = m_root.path() / "Creek";
        m_sty = m_root.path() / "Creek.sty";
        build();
        study = std::make_unique<Study>();
        setStudy(study.get());
        // The text printed while opening is captured and dropped. The check of rc waits until the
        // capture has ended, so that its failure message is not swallowed with it.
        testing::internal::CaptureStdout();
        const int rc = study->openAt(m_studyFolder.string(), m_sty.string());
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(rc, 0);
        // The plan was appended through the Study object of build(), so its id is looked up by
        // name here. The year and the module are appended below and give their ids directly.
        planId = study->mp_planList->findIdByName(kPlan);
        Year year;
        EXPECT_EQ(year.setName(kYear), 0);
        EXPECT_EQ(study->mp_yearList->append(year), 0);
        yearId = year.getId();
        StructureModule module;
        EXPECT_EQ(module.setName("Base"), 0);
        EXPECT_EQ(study->mp_structureModuleAssignedManager->getModuleData()->addModule(module), 0);
        moduleId = module.getId();
        // A run takes the structures of the module assigned to its plan and year. floorAt100 gives
        // its records this module, so without the assignment they would not belong to the run.
        EXPECT_EQ(study->mp_structureModuleAssignedManager->assignByIds(moduleId, planId, yearId), 0);
    }
    ~StageDamageStudy()
    {
        // The study is closed while it is still the current one, and the pointer is cleared before
        // the object goes. The explicit reset matters: study is declared before the folder and the
        // host, so left to the member order it would be destroyed after them.
        if (study) {
            EXPECT_EQ(study->close(), 0);
        }
        setStudy(nullptr);
        study.reset();
        setProgramFolder("");
    }

    const fs::path& folder() const { return m_studyFolder; }
    RecordingHost& host() { return m_host; }

    int addStream(const char* name)
    {
        Stream stream;
        EXPECT_EQ(stream.setName(name), 0);
        EXPECT_EQ(study->mp_streamList->append(stream), 0);
        return stream.getId();
    }
    int addReach(const char* name, int streamId, double begin, double index, double end)
    {
        DamageReach reach;
        EXPECT_EQ(reach.setName(name), 0);
        EXPECT_EQ(reach.setStreamId(streamId), 0);
        reach.setBank(DamageReach::kBothBanks);
        EXPECT_EQ(reach.setStation(DamageReach::kBeginning, begin), 0);
        EXPECT_EQ(reach.setStation(DamageReach::kIndex, index), 0);
        EXPECT_EQ(reach.setStation(DamageReach::kEnding, end), 0);
        EXPECT_EQ(study->mp_damageReachList->append(reach), 0);
        return reach.getId();
    }
    // DamageCategory::kUnset as the price factor makes a category that follows the study's price
    // index instead of a factor of its own.
    int addCategory(const char* name, double priceFactor = 1.0)
    {
        DamageCategory category;
        EXPECT_EQ(category.setName(name), 0);
        EXPECT_EQ(category.setPriceFactor(priceFactor), 0);
        EXPECT_EQ(study->mp_damageCategoryList->append(category), 0);
        return category.getId();
    }
    // The caller sets ratios, tables and distributions on the type first, because this call stores
    // it. The caller's object also receives the name, the category and the id. Direct flag 0 means
    // that the tables hold percent of value, not dollars.
    int addOccupancy(DamageFunction& type, const char* name, int categoryId)
    {
        EXPECT_EQ(type.setNameAndDirect(name, 0), 0);
        type.setCategoryId(categoryId);
        EXPECT_EQ(study->mp_damageFunctionList->addDamageFunction(type), 0);
        return type.getId();
    }
    // A structure record of the stream, category, occupancy type and the study's module, on both
    // banks at the station: first floor 100 and structure value 100, standing for that many.
    Structure floorAt100(const char* name, int streamId, int categoryId, int occupancyId, double station = 50.0,
                         int count = 2)
    {
        // The record is only filled here, not stored, so a test can change its module, year or
        // first floor before it calls addStructure.
        Structure st;
        EXPECT_EQ(st.setName(name), 0);
        st.setStreamIdRaw(streamId);
        st.setCategoryIdRaw(categoryId);
        st.setOccupancyTypeIdRaw(occupancyId);
        st.setModuleIdRaw(moduleId);
        // Bank code 2 is printed as "Both" in the structure detail output.
        st.setBankRaw(2);
        EXPECT_EQ(st.setStation(station), 0);
        st.setFirstFloorFlag(1);
        st.setElevationRaw(Structure::kFirstFloor, 100.0);
        st.setValueRaw(Structure::kStructureValue, 100.0);
        st.numberOfStructures = count;
        return st;
    }
    int addStructure(Structure& structure)
    {
        EXPECT_EQ(study->mp_structureList->addStructure(structure), 0) << structure.getName();
        return structure.getId();
    }
    // A stage profile set of the stream: two cross-sections with the same stage of each profile.
    void addFlatProfiles(const char* name, const char* stream, const std::vector<double>& stages, double from,
                         double to)
    {
        Wsp set;
        ASSERT_EQ(set.setName(name), 0);
        const int n = static_cast<int>(stages.size());
        ASSERT_EQ(set.allocate(0, 2, n), 0);
        set.setNumSections(2);
        set.setNumProfiles(n);
        ASSERT_EQ(set.setStation(0, from), 0);
        ASSERT_EQ(set.setStation(1, to), 0);
        ASSERT_EQ(set.setInvert(0, 90.0), 0);
        ASSERT_EQ(set.setInvert(1, 90.0), 0);
        // Both sections get the same stage for a profile, so the water surface is level and a
        // structure's station does not change its depths. The discharge is 0 throughout; tests
        // that need flows add a rating.
        for (int s = 0; s < 2; ++s)
            for (int p = 0; p < n; ++p)
                ASSERT_EQ(set.setStageAndDischarge(s, p, stages[static_cast<std::size_t>(p)], 0.0), 0);
        std::vector<double> probabilities = {0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.004, 0.002, 0.001, 0.0005};
        // The list is cut or filled to the number of profiles: eight profiles keep 0.5 to 0.002,
        // while twelve would add 0.0001 twice after the ten given.
        probabilities.resize(static_cast<std::size_t>(n), 0.0001);
        WspProbabilities list;
        list.setProbabilities(n, probabilities.data());
        set.setProbabilities(list);
        ASSERT_EQ(study->mp_theWspAssignedManager->storeAndAssignByNames(set, kPlan, kYear, stream, ""), 0);
    }
    // The stage-damage settings of the computation options and the plan's and year's use-risk flag.
    void setOptions(int traceLevel, int details, int simulations, int useRisk, int minOrdinates = 20,
                    int maxOrdinates = 30, const char* separators = "\t")
    {
        // The settings go to two tables: the global options, and the record of the plan and year
        // that holds the use-risk flag. That record is written with zeros for its other two flags,
        // so an earlier choice there is replaced.
        EconGlobalParameters* parameters = study->getEconCalcParams()->getEconParm();
        parameters->setEconTraceLevel(traceLevel);
        parameters->setEconStrucDetails(details);
        parameters->setEconSdNumSim(simulations);
        parameters->setMinSdOrds(minOrdinates);
        parameters->setMaxSdOrds(maxOrdinates);
        parameters->setSeparators(separators);
        ASSERT_EQ(parameters->writeAndFlush(), 0);
        ASSERT_EQ(study->getEconCalcParams()->getEconPy()->writeByNames(kPlan, kYear, 0, 0, useRisk), 0);
    }
    // The stored function of a reach and category (one component), as rows of stage and damage.
    std::vector<std::pair<double, double>> storedFunction(const char* stream, const char* reach, const char* category,
                                                          int component = 4, std::vector<double>* stdDevs = nullptr)
    {
        AggregateDamageFunction function;
        std::vector<std::pair<double, double>> rows;
        // An empty result means that no function could be read, and tests use it to show that a
        // run stored nothing. Component 0 is structure damage, 1 content damage and 4 the total.
        if (study->mp_theAggDamageAssignedManager->readAssignedByNames(function, kPlan, kYear, stream, reach,
                                                                       category) != 0)
            return rows;
        const UncertainPairedData* table = function.getComponentTable(component);
        for (int r = 0; table && r < table->getNumRows(); ++r) {
            double x = 0, y = 0, sd = 0;
            EXPECT_EQ(table->getRowWithStdDev(r, x, y, sd), 0);
            rows.emplace_back(x, y);
            // The deviations are appended without clearing the vector, so a caller may collect
            // several components one after another.
            if (stdDevs) stdDevs->push_back(sd);
        }
        return rows;
    }

    std::unique_ptr<Study> study;
    int planId = -1;
    int yearId = -1;
    int moduleId = -1;

private:
    // A failure here returns from createTable alone, so build() goes on to its next step with the
    // failure recorded.
    void createTable(DbfFileManager& table) { ASSERT_EQ(table.create(), 0) << table.getPath(); }

    void build()
    {
        fs::create_directory(m_studyFolder);
        Study building;
        setStudy(&building);
        StudyParameters& parameters = *building.mp_studyParameters;
        parameters.setStudyFile(m_studyFolder.string(), m_sty.string());
        parameters.buildPath();
        ASSERT_EQ(building.allocateLists(), 0);
        // The table of next ids is created, read and set to write through ahead of the first
        // append, the plan's further down.
        createTable(*building.mp_nextIdMgr);
        ASSERT_EQ(building.mp_nextIdMgr->readRecord(), 0);
        building.mp_nextIdMgr->setWriteThrough(1);
        createTable(*building.mp_damageCategoryList);
        createTable(*building.mp_planList);
        createTable(*building.mp_streamList);
        createTable(*building.mp_yearList);
        createTable(*building.mp_damageReachList);
        createTable(*building.mp_wspStandardProbabilities);
        createTable(*building.mp_wspProbabilities);
        createTable(*building.mp_theWspAssignedManager->getDataManager());
        createTable(*building.mp_theWspAssignedManager->getLookupManager());
        createTable(*building.mp_theFreqFuncAssignedManager->getDataManager());
        createTable(*building.mp_theFreqFuncAssignedManager->getLookupManager());
        createTable(*building.mp_damageFunctionList);
        createTable(*building.mp_structureList);
        // The casts give the list one element type, which a braced list in a range-for needs. An
        // assignment manager has two tables, one for the data and one for the lookup.
        for (DbfFileZbAssignedManager* manager :
             {static_cast<DbfFileZbAssignedManager*>(building.mp_structureModuleAssignedManager.get()),
              static_cast<DbfFileZbAssignedManager*>(building.mp_theRatingCurveAssignedManager.get()),
              static_cast<DbfFileZbAssignedManager*>(building.mp_theLeveeAssignedManager.get()),
              static_cast<DbfFileZbAssignedManager*>(building.mp_theAggDamageAssignedManager.get())}) {
            createTable(*manager->getDataManager());
            createTable(*manager->getLookupManager());
        }
        createTable(*building.mp_theEadResultsAssignedManager->getDataManager());
        createTable(*building.mp_theEadResultsAssignedManager->getLookupManager());
        createTable(*building.mp_equivalentResults);
        createTable(parameters);
        ASSERT_EQ(building.getEconCalcParams()->getEconParm()->createWithDefaults(), 0);
        createTable(*building.getEconCalcParams()->getEconPy());
        parameters.resetToDefaults();
        ASSERT_EQ(parameters.setStudyName("Creek"), 0);
        Plan plan;
        ASSERT_EQ(plan.setName(kPlan), 0);
        ASSERT_EQ(building.mp_planList->append(plan), 0);
        // The plan has an id only after its append, so the parameters record that names it as the
        // without-project plan is written last, and after the reset to defaults.
        parameters.setWithoutPlanIdRaw(plan.getId());
        parameters.setWriteThrough(1);
        ASSERT_EQ(parameters.writeRecord(), 0);
        EXPECT_EQ(building.close(), 0);
        // The Study of this method is a local object, so the current-study pointer must be cleared
        // before the method returns.
        setStudy(nullptr);
        std::ofstream(m_sty, std::ios::binary) << "1.701\n";
    }

    TempFolder m_root;
    fs::path m_studyFolder;
    fs::path m_sty;
    RecordingHost m_host;
    // Declared after m_host because its constructor takes a reference to it, and members are built
    // in the order of declaration and destroyed in reverse.
    ScopedHost m_scoped;
};

}  // namespace sdtest
