/*
 * Builds a throwaway study on disk with a chosen number of structures and keeps it open for the
 * caller. The constructor first lets build create the tables through a temporary Study and close
 * it, then opens the same folder with a second Study, which fill loads with the input data and
 * options. Both stages make their Study current through setStudy, a shared setting, so two
 * BenchStudy objects must not live at the same time. After a computation, storedFunctionsDigest
 * reduces the stored results to one short text that can be compared between runs.
 */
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
#include "../common/status_check.h"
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

// Each reach takes 100 units of station, so 10 of them fill 0 to 1000. A different count also
// needs new limits for the profile sections and the random stations in fill.
constexpr int kReaches = 10;
constexpr int kCategories = 3;
constexpr int kSamples = 100;
constexpr int kStages = 30;

// The standard deviation is a tenth of the value: a row of {2, 50} is stored with 5, and a row
// with damage 0 has no spread.
inline UncertainPairedData table(const std::vector<std::pair<double, double>>& rows)
{
    UncertainPairedData t;
    REQUIRE_SUCCESS(t.allocate(static_cast<int>(rows.size()), 1));
    for (std::size_t i = 0; i < rows.size(); ++i)
        REQUIRE_SUCCESS(t.setRowWithStdDev(static_cast<int>(i), rows[i].first, rows[i].second, 0.1 * rows[i].second));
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
        // Closing comes while the Study is still current; the shared pointer is then cleared
        // before the object is freed, so it does not dangle, and the folder goes last.
        if (study->close() != 0) std::cerr << "study not closed\n";  // a destructor may not throw
        setStudy(nullptr);
        study.reset();
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    // Digest of every stored aggregated function: stages, damages and standard deviations of
    // each component, reach by reach and category by category.
    std::string storedFunctionsDigest(const char* plan, const char* year) const
    {
        // The start value and the factor below are part of the digest: changing either makes it
        // incomparable with digests taken earlier.
        std::uint64_t h = 1469598103934665603ull;
        auto add = [&](double v) {
            unsigned char bytes[sizeof v];
            // Takes the exact bit pattern, so nothing is rounded: a difference in the last bit
            // counts, and so does the sign of a zero.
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
                    // A function that cannot be read enters the digest as a marker instead of
                    // being skipped, so a lost result is noticed.
                    add(-1.0);
                    continue;
                }
                for (int component = 0; component < 5; ++component) {
                    const UncertainPairedData* t = function.getComponentTable(component);
                    // The row count goes in ahead of the rows, so tables of 2 and 3 rows differ
                    // from tables of 3 and 2. A missing table gives -2, which is neither a row
                    // count nor the marker for an unread function.
                    add(t ? t->getNumRows() : -2.0);
                    for (int row = 0; t && row < t->getNumRows(); ++row) {
                        double x = 0, y = 0, sd = 0;
                        REQUIRE_SUCCESS(t->getRowWithStdDev(row, x, y, sd));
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
    // Leaves a study on disk with its tables, default options and the plan "Without", but no
    // structures. Since this Study is closed again, the constructor can open the result like an
    // existing one.
    void build()
    {
        fs::create_directory(m_folder);
        Study building;
        setStudy(&building);
        StudyParameters& parameters = *building.mp_studyParameters;
        parameters.setStudyFile(m_folder.string(), m_sty.string());
        parameters.buildPath();
        REQUIRE_SUCCESS(building.allocateLists());
        REQUIRE_SUCCESS(building.mp_nextIdMgr->create());
        REQUIRE_SUCCESS(building.mp_nextIdMgr->readRecord());
        building.mp_nextIdMgr->setWriteThrough(1);
        // The element type is spelled out because the pointers belong to different classes and a
        // plain braced list would not find their common base.
        for (DbfFileManager* t : std::initializer_list<DbfFileManager*>{
                 building.mp_damageCategoryList.get(), building.mp_planList.get(), building.mp_streamList.get(),
                 building.mp_yearList.get(), building.mp_damageReachList.get(),
                 building.mp_wspStandardProbabilities.get(), building.mp_wspProbabilities.get(),
                 building.mp_damageFunctionList.get(), building.mp_structureList.get(),
                 building.mp_equivalentResults.get(), &parameters})
            REQUIRE_SUCCESS(t->create());
        for (DbfFileZbAssignedManager* manager : std::initializer_list<DbfFileZbAssignedManager*>{
                 building.mp_theWspAssignedManager.get(), building.mp_theFreqFuncAssignedManager.get(),
                 building.mp_structureModuleAssignedManager.get(), building.mp_theRatingCurveAssignedManager.get(),
                 building.mp_theLeveeAssignedManager.get(), building.mp_theAggDamageAssignedManager.get(),
                 building.mp_theEadResultsAssignedManager.get()}) {
            REQUIRE_SUCCESS(manager->getDataManager()->create());
            REQUIRE_SUCCESS(manager->getLookupManager()->create());
        }
        REQUIRE_SUCCESS(building.getEconCalcParams()->getEconParm()->createWithDefaults());
        REQUIRE_SUCCESS(building.getEconCalcParams()->getEconPy()->create());
        // Comes before the name and the plan id, so that the reset cannot wipe them.
        parameters.resetToDefaults();
        REQUIRE_SUCCESS(parameters.setStudyName("Bench"));
        Plan plan;
        REQUIRE_SUCCESS(plan.setName("Without"));
        REQUIRE_SUCCESS(building.mp_planList->append(plan));
        // The id is read after the append, as it is for the year, stream and categories in fill.
        parameters.setWithoutPlanIdRaw(plan.getId());
        parameters.setWriteThrough(1);
        REQUIRE_SUCCESS(parameters.writeRecord());
        REQUIRE_SUCCESS(building.close());
        setStudy(nullptr);
        std::ofstream(m_sty, std::ios::binary) << "1.701\n";
    }

    // Goes from the records that are referred to towards those that refer to them: a reach needs
    // the stream's id, a damage function its category's, and a structure the ids of stream,
    // category, function and module.
    void fill()
    {
        Study& s = *study;
        const int planId = s.mp_planList->findIdByName("Without");
        Year year;
        REQUIRE_SUCCESS(year.setName("2020"));
        REQUIRE_SUCCESS(s.mp_yearList->append(year));
        StructureModule module;
        REQUIRE_SUCCESS(module.setName("Base"));
        REQUIRE_SUCCESS(s.mp_structureModuleAssignedManager->getModuleData()->addModule(module));
        REQUIRE_SUCCESS(s.mp_structureModuleAssignedManager->assignByIds(module.getId(), planId, year.getId()));
        Stream stream;
        REQUIRE_SUCCESS(stream.setName("Main"));
        REQUIRE_SUCCESS(s.mp_streamList->append(stream));
        for (int r = 0; r < kReaches; ++r) {
            DamageReach reach;
            REQUIRE_SUCCESS(reach.setName("Reach " + std::to_string(r + 1)));
            REQUIRE_SUCCESS(reach.setStreamId(stream.getId()));
            reach.setBank(DamageReach::kBothBanks);
            // Reach r = 3 runs from 300 to 399.99 with its index at 350; ending short of 400 keeps
            // it off the next reach.
            REQUIRE_SUCCESS(reach.setStation(DamageReach::kBeginning, 100.0 * r));
            REQUIRE_SUCCESS(reach.setStation(DamageReach::kIndex, 100.0 * r + 50.0));
            REQUIRE_SUCCESS(reach.setStation(DamageReach::kEnding, 100.0 * r + 99.99));
            REQUIRE_SUCCESS(s.mp_damageReachList->append(reach));
        }
        int categoryIds[kCategories];
        int typeIds[kCategories];
        for (int c = 0; c < kCategories; ++c) {
            DamageCategory category;
            REQUIRE_SUCCESS(category.setName("Category " + std::to_string(c + 1)));
            REQUIRE_SUCCESS(category.setPriceFactor(1.0));
            REQUIRE_SUCCESS(s.mp_damageCategoryList->append(category));
            categoryIds[c] = category.getId();
            DamageFunction type;
            REQUIRE_SUCCESS(type.setNameAndDirect("Type " + std::to_string(c + 1), 0));
            type.setCategoryId(category.getId());
            type.setContentRatio(50.0 + 10.0 * c);
            ErrorDistribution normal;
            normal.setType(1);
            REQUIRE_SUCCESS(normal.setStdDev(0.5));
            REQUIRE_SUCCESS(type.setErrorDistribution(DamageFunction::kFirstFloor, normal));
            // The same object is used again: its type stays, and only the deviation goes from 0.5
            // for the first floor to 10 for the two values.
            REQUIRE_SUCCESS(normal.setStdDev(10.0));
            REQUIRE_SUCCESS(type.setErrorDistribution(DamageFunction::kStructureValue, normal));
            REQUIRE_SUCCESS(type.setErrorDistribution(DamageFunction::kContentValue, normal));
            REQUIRE_SUCCESS(type.setComponentTable(0, table({{-1, 0}, {0, 10}, {2, 50}, {4, 80}, {10, 100}})));
            REQUIRE_SUCCESS(type.setComponentTable(1, table({{-1, 0}, {0, 20}, {4, 100}, {10, 100}})));
            REQUIRE_SUCCESS(s.mp_damageFunctionList->addDamageFunction(type));
            typeIds[c] = type.getId();
        }
        Wsp set;
        REQUIRE_SUCCESS(set.setName("Main profiles"));
        const double stages[8] = {100.0, 101.5, 103.0, 104.5, 106.0, 107.5, 109.0, 110.5};
        // The 8 has to agree with both arrays and the profile loop below, and the 2 with the
        // sections.
        REQUIRE_SUCCESS(set.allocate(0, 2, 8));
        set.setNumSections(2);
        set.setNumProfiles(8);
        REQUIRE_SUCCESS(set.setStation(0, 0.0));
        REQUIRE_SUCCESS(set.setStation(1, 1000.0));
        for (int sec = 0; sec < 2; ++sec) {
            REQUIRE_SUCCESS(set.setInvert(sec, 90.0));
            // The second section lies 0.5 higher: profile 2 has stage 103.0 at station 0 and 103.5
            // at station 1000.
            for (int p = 0; p < 8; ++p) REQUIRE_SUCCESS(set.setStageAndDischarge(sec, p, stages[p] + 0.5 * sec, 0.0));
        }
        // Pairs by index with stages, the less likely profile being higher: 0.5 goes with 100.0
        // and 0.002 with 110.5 at the first section.
        const double probabilities[8] = {0.5, 0.2, 0.1, 0.04, 0.02, 0.01, 0.004, 0.002};
        WspProbabilities list;
        list.setProbabilities(8, probabilities);
        set.setProbabilities(list);
        REQUIRE_SUCCESS(s.mp_theWspAssignedManager->storeAndAssignByNames(set, "Without", "2020", "Main", ""));

        // A fixed seed gives the same structures on every run, though the standard leaves the
        // distribution's arithmetic to the library, so another library may draw other values.
        std::mt19937 random(20201207);
        std::uniform_real_distribution<double> station(0.0, 999.0), floor(98.0, 108.0), value(50000.0, 400000.0);
        for (int i = 0; i < m_structures; ++i) {
            Structure st;
            st.setId(s.mp_structureList->newId());
            REQUIRE_SUCCESS(st.setName("S" + std::to_string(i + 1)));
            st.setStreamIdRaw(stream.getId());
            // Category and type share one index, because type c belongs to category c; structure i
            // = 4 gets index 1, so "Category 2" and "Type 2".
            const int c = i % kCategories;
            st.setCategoryIdRaw(categoryIds[c]);
            st.setOccupancyTypeIdRaw(typeIds[c]);
            st.setModuleIdRaw(module.getId());
            st.setBankRaw(2);
            // Station, floor and value are drawn in this order for each structure, so a small
            // study holds the first structures of a larger one; an extra draw would shift the
            // later ones.
            REQUIRE_SUCCESS(st.setStation(station(random)));
            st.setFirstFloorFlag(1);
            st.setElevationRaw(Structure::kFirstFloor, floor(random));
            st.setValueRaw(Structure::kStructureValue, value(random));
            st.numberOfStructures = 1;
            REQUIRE_SUCCESS(s.mp_structureList->appendRecord(st));
        }
        s.mp_structureList->flush();

        EconGlobalParameters* options = s.getEconCalcParams()->getEconParm();
        options->setEconTraceLevel(0);
        options->setEconStrucDetails(0);
        options->setEconSdNumSim(kSamples);
        // Equal limits fix the grid at 30 stages.
        options->setMinSdOrds(kStages);
        options->setMaxSdOrds(kStages);
        REQUIRE_SUCCESS(options->writeAndFlush());
        REQUIRE_SUCCESS(s.getEconCalcParams()->getEconPy()->writeByNames("Without", "2020", 0, 0, 1));
    }

    int m_structures;
    // The .sty file lies beside the study folder, both under m_root, so removing that one folder
    // clears the whole study.
    fs::path m_root, m_folder, m_sty;
};

}  // namespace bench_study

