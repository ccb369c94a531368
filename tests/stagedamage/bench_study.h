#pragma once
// The study of the stage-damage benchmark, at any number of structures: the benchmark computes it
// at the size of a large study, the tests at a small one.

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
#include "RatingCurveAssignManager.h"
#include "RecordingHost.h"
#include "StageDamageEngineInternal.h"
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
#include "../common/test_folders.h"


#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>

namespace bench_study {

namespace fs = std::filesystem;

constexpr int kReaches = 10;
constexpr int kCategories = 3;
constexpr int kSamples = 100;
constexpr int kStages = 30;

inline UncertainPairedData table(const std::vector<std::pair<double, double>>& rows)
{
    UncertainPairedData t;
    t.allocate(static_cast<int>(rows.size()), 1);
    for (std::size_t i = 0; i < rows.size(); ++i)
        t.setRowWithStdDev(static_cast<int>(i), rows[i].first, rows[i].second, 0.1 * rows[i].second);
    return t;
}

// A study folder built by the study's own managers, then opened: `structures` structures in 10
// damage reaches of one stream, 3 categories with uncertain first floors, values and depth-damage
// tables, and the options of the benchmark (trace level 0, 100 samples, 30 grid stages).
class BenchStudy {
public:
    explicit BenchStudy(int structures) : m_structures(structures)
    {
        m_root = testsupport::makeTempFolder("stagedamage_bench");
        m_folder = m_root / "Bench";
        m_sty = m_root / "Bench.sty";
        build();
        study = std::make_unique<Study>();
        setStudy(study.get());
        if (study->openAt(m_folder.string(), m_sty.string()) != 0) std::cerr << "study not opened\n";
        fill();
    }
    ~BenchStudy()
    {
        study->close();
        setStudy(nullptr);
        study.reset();
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    // Digest of every stored aggregated function: stages, damages and standard deviations of
    // each component, reach by reach and category by category.
    std::string storedFunctionsDigest(const char* plan, const char* year) const
    {
        std::uint64_t h = 1469598103934665603ull;
        auto add = [&](double v) {
            unsigned char bytes[sizeof v];
            std::memcpy(bytes, &v, sizeof v);
            for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
        };
        for (int r = 0; r < kReaches; ++r) {
            for (int c = 0; c < kCategories; ++c) {
                AggregateDamageFunction function;
                const std::string reach = "Reach " + std::to_string(r + 1);
                const std::string category = "Category " + std::to_string(c + 1);
                if (study->mp_theAggDamageAssignedManager->readAssignedByNames(function, plan, year, "Main", reach,
                                                                               category) != 0) {
                    add(-1.0);
                    continue;
                }
                for (int component = 0; component < 5; ++component) {
                    const UncertainPairedData* t = function.getComponentTable(component);
                    add(t ? t->getNumRows() : -2.0);
                    for (int row = 0; t && row < t->getNumRows(); ++row) {
                        double x = 0, y = 0, sd = 0;
                        t->getRowWithStdDev(row, x, y, sd);
                        add(x);
                        add(y);
                        add(sd);
                    }
                }
            }
        }
        char text[20];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
        return text;
    }

    std::unique_ptr<Study> study;

private:
    void build()
    {
        fs::create_directory(m_folder);
        Study building;
        setStudy(&building);
        StudyParameters& parameters = *building.mp_studyParameters;
        parameters.setStudyFile(m_folder.string(), m_sty.string());
        parameters.buildPath();
        building.allocateLists();
        building.mp_nextIdMgr->create();
        building.mp_nextIdMgr->readRecord();
        building.mp_nextIdMgr->setWriteThrough(1);
        for (DbfFileManager* t : std::initializer_list<DbfFileManager*>{
                 building.mp_damageCategoryList.get(), building.mp_planList.get(), building.mp_streamList.get(),
                 building.mp_yearList.get(), building.mp_damageReachList.get(),
                 building.mp_wspStandardProbabilities.get(), building.mp_wspProbabilities.get(),
                 building.mp_damageFunctionList.get(), building.mp_structureList.get(),
                 building.mp_equivalentResults.get(), &parameters})
            t->create();
        for (DbfFileZbAssignedManager* manager : std::initializer_list<DbfFileZbAssignedManager*>{
                 building.mp_theWspAssignedManager.get(), building.mp_theFreqFuncAssignedManager.get(),
                 building.mp_structureModuleAssignedManager.get(), building.mp_theRatingCurveAssignedManager.get(),
                 building.mp_theLeveeAssignedManager.get(), building.mp_theAggDamageAssignedManager.get(),
                 building.mp_theEadResultsAssignedManager.get()}) {
            manager->getDataManager()->create();
            manager->getLookupManager()->create();
        }
        building.getEconCalcParams()->getEconParm()->createWithDefaults();
        building.getEconCalcParams()->getEconPy()->create();
        parameters.resetToDefaults();
        parameters.setStudyName("Bench");
        Plan plan;
        plan.setName("Without");
        building.mp_planList->append(plan);
        parameters.setWithoutPlanIdRaw(plan.getId());
        parameters.setWriteThrough(1);
        parameters.writeRecord();
        building.close();
        setStudy(nullptr);
        std::ofstream(m_sty, std::ios::binary) << "1.701\n";
    }

    void fill()
    {
        Study& s = *study;
        const int planId = s.mp_planList->findIdByName("Without");
        Year year;
        year.setName("2020");
        s.mp_yearList->append(year);
        StructureModule module;
        module.setName("Base");
        s.mp_structureModuleAssignedManager->getModuleData()->addModule(module);
        s.mp_structureModuleAssignedManager->assignByIds(module.getId(), planId, year.getId());
        Stream stream;
        stream.setName("Main");
        s.mp_streamList->append(stream);
        for (int r = 0; r < kReaches; ++r) {
            DamageReach reach;
            reach.setName("Reach " + std::to_string(r + 1));
            reach.setStreamId(stream.getId());
            reach.setBank(DamageReach::kBothBanks);
            reach.setStation(DamageReach::kBeginning, 100.0 * r);
            reach.setStation(DamageReach::kIndex, 100.0 * r + 50.0);
            reach.setStation(DamageReach::kEnding, 100.0 * r + 99.99);
            s.mp_damageReachList->append(reach);
        }
        int categoryIds[kCategories];
        int typeIds[kCategories];
        for (int c = 0; c < kCategories; ++c) {
            DamageCategory category;
            category.setName("Category " + std::to_string(c + 1));
            category.setPriceFactor(1.0);
            s.mp_damageCategoryList->append(category);
            categoryIds[c] = category.getId();
            DamageFunction type;
            type.setNameAndDirect("Type " + std::to_string(c + 1), 0);
            type.setCategoryId(category.getId());
            type.setContentRatio(50.0 + 10.0 * c);
            ErrorDistribution normal;
            normal.setType(1);
            normal.setStdDev(0.5);
            type.setErrorDistribution(DamageFunction::kFirstFloor, normal);
            normal.setStdDev(10.0);
            type.setErrorDistribution(DamageFunction::kStructureValue, normal);
            type.setErrorDistribution(DamageFunction::kContentValue, normal);
            type.setComponentTable(0, table({{-1, 0}, {0, 10}, {2, 50}, {4, 80}, {10, 100}}));
            type.setComponentTable(1, table({{-1, 0}, {0, 20}, {4, 100}, {10, 100}}));
            s.mp_damageFunctionList->addDamageFunction(type);
            typeIds[c] = type.getId();
        }
        Wsp set;
        set.setName("Main profiles");
        const double stages[8] = {100.0, 101.5, 103.0, 104.5, 106.0, 107.5, 109.0, 110.5};
        set.allocate(0, 2, 8);
        set.setNumSections(2);
        set.setNumProfiles(8);
        set.setStation(0, 0.0);
        set.setStation(1, 1000.0);
        for (int sec = 0; sec < 2; ++sec) {
            set.setInvert(sec, 90.0);
            for (int p = 0; p < 8; ++p) set.setStageAndDischarge(sec, p, stages[p] + 0.5 * sec, 0.0);
        }
        const double probabilities[8] = {0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.004, 0.002};
        WspProbabilities list;
        list.setProbabilities(8, probabilities);
        set.setProbabilities(list);
        s.mp_theWspAssignedManager->storeAndAssignByNames(set, "Without", "2020", "Main", "");

        std::mt19937 random(20201207);
        std::uniform_real_distribution<double> station(0.0, 999.0), floor(98.0, 108.0), value(50000.0, 400000.0);
        for (int i = 0; i < m_structures; ++i) {
            Structure st;
            st.setId(s.mp_structureList->newId());
            st.setName("S" + std::to_string(i + 1));
            st.setStreamIdRaw(stream.getId());
            const int c = i % kCategories;
            st.setCategoryIdRaw(categoryIds[c]);
            st.setOccupancyTypeIdRaw(typeIds[c]);
            st.setModuleIdRaw(module.getId());
            st.setBankRaw(2);
            st.setStation(station(random));
            st.setFirstFloorFlag(1);
            st.setElevationRaw(Structure::kFirstFloor, floor(random));
            st.setValueRaw(Structure::kStructureValue, value(random));
            st.numberOfStructures = 1;
            s.mp_structureList->appendRecord(st);
        }
        s.mp_structureList->flush();

        EconGlobalParameters* options = s.getEconCalcParams()->getEconParm();
        options->setEconTraceLevel(0);
        options->setEconStrucDetails(0);
        options->setEconSdNumSim(kSamples);
        options->setMinSdOrds(kStages);
        options->setMaxSdOrds(kStages);
        options->writeAndFlush();
        s.getEconCalcParams()->getEconPy()->writeByNames("Without", "2020", 0, 0, 1);
    }

    int m_structures;
    fs::path m_root, m_folder, m_sty;
};

}  // namespace bench_study

