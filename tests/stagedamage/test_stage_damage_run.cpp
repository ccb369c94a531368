// The stage-damage engine on small studies whose functions can be computed by hand.

#include "StageDamageEngine.h"
#include "StructureStatus.h"
#include "stage_damage_study.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

using namespace sdtest;

// One reach R1 (stations 0 to 100, index 50) on stream Main, one category, one occupancy type with
// structure and content tables, and one structure record standing for two structures at first
// floor 100 with value 100. Flat profiles from 100 to 110.5 give the grid 99.5 to 111 by 0.5.
class HandStudy : public ::testing::Test {
protected:
    void SetUp() override
    {
        streamId = s.addStream("Main");
        reachId = s.addReach("R1", streamId, 0.0, 50.0, 100.0);
        categoryId = s.addCategory("Residential");
        occupancy.setContentRatio(50.0);
        occupancy.setComponentTable(0, depthDamage({{-1, 0}, {0, 10}, {2, 50}, {4, 80}, {10, 100}}));
        occupancy.setComponentTable(1, depthDamage({{-1, 0}, {0, 20}, {4, 100}, {10, 100}}));
        occupancyId = s.addOccupancy(occupancy, "Res1", categoryId);
        s.addFlatProfiles("Main profiles", "Main", {100.0, 101.5, 103.0, 104.5, 106.0, 107.5, 109.0, 110.5}, 0.0,
                          100.0);
        s.setOptions(0, 0, 100, 0);
    }

    Structure structure(const char* name, double station = 50.0)
    {
        Structure st;
        st.setName(name);
        st.setStreamIdRaw(streamId);
        st.setCategoryIdRaw(categoryId);
        st.setOccupancyTypeIdRaw(occupancyId);
        st.setModuleIdRaw(s.moduleId);
        st.setBankRaw(2);
        st.setStation(station);
        st.setFirstFloorFlag(1);
        st.setElevationRaw(Structure::kFirstFloor, 100.0);
        st.setValueRaw(Structure::kStructureValue, 100.0);
        st.numberOfStructures = 2;
        return st;
    }

    int run()
    {
        auto engine = std::make_unique<StageDamageEngine>();
        const int rc = engine->run(StageDamageStudy::kPlan, StageDamageStudy::kYear);
        lastStatus = engine->structureStatus()->rejectedStructures();
        return rc;
    }

    std::map<double, double> totals()
    {
        std::map<double, double> byStage;
        for (const auto& [stage, damage] : s.storedFunction("Main", "R1", "Residential")) byStage[stage] = damage;
        return byStage;
    }

    StageDamageStudy s;
    DamageFunction occupancy;
    int streamId = -1, reachId = -1, categoryId = -1, occupancyId = -1;
    int lastStatus = 0;
};

TEST_F(HandStudy, StoredTotalEqualsTheHandComputationAtEveryGridStage)
{
    Structure st = structure("House 1");
    s.addStructure(st);
    ASSERT_EQ(run(), 0);
    const std::map<double, double> total = totals();
    ASSERT_EQ(total.size(), 24u);
    EXPECT_DOUBLE_EQ(total.begin()->first, 99.5);
    EXPECT_DOUBLE_EQ(total.rbegin()->first, 111.0);
    // Per structure: structure damage (percent of 100) plus content damage (percent of 50).
    const struct {
        double stage, damage;
    } cases[] = {{99.5, 20.0}, {100.0, 40.0}, {101.0, 100.0}, {103.0, 210.0}, {107.0, 280.0},
                 {110.0, 300.0}, {110.5, 300.0}, {111.0, 300.0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(total.count(c.stage)) << c.stage;
        EXPECT_NEAR(total.at(c.stage), c.damage, 1e-9) << "stage " << c.stage;
    }
    // The components: structure 2 x 65 and content 2 x 40 at stage 103.
    std::map<double, double> structureDamage, contentDamage;
    for (const auto& [x, y] : s.storedFunction("Main", "R1", "Residential", 0)) structureDamage[x] = y;
    for (const auto& [x, y] : s.storedFunction("Main", "R1", "Residential", 1)) contentDamage[x] = y;
    EXPECT_NEAR(structureDamage.at(103.0), 130.0, 1e-9);
    EXPECT_NEAR(contentDamage.at(103.0), 80.0, 1e-9);
    std::vector<double> stdDevs;
    s.storedFunction("Main", "R1", "Residential", 4, &stdDevs);
    for (double sd : stdDevs) EXPECT_EQ(sd, 0.0);
}

TEST_F(HandStudy, DamageAboveTheLastOrdinateIsTheLastOrdinatesDamage)
{
    // First floor 95: every grid stage from 105 up lies above the tables' last depth of 10.
    Structure st = structure("Low house");
    st.setElevationRaw(Structure::kFirstFloor, 95.0);
    st.numberOfStructures = 1;
    s.addStructure(st);
    ASSERT_EQ(run(), 0);
    const std::map<double, double> total = totals();
    EXPECT_NEAR(total.at(105.0), 150.0, 1e-9);
    EXPECT_NEAR(total.at(111.0), 150.0, 1e-9);
    EXPECT_NEAR(total.at(99.5), 80.0 + 20.0 * 0.5 / 6.0 + 50.0, 1e-6);  // depth 4.5 (stored with 9 digits)
}

TEST_F(HandStudy, StructuresAreRejectedForTheirReasonsAndAddNothing)
{
    Structure good = structure("Good");
    s.addStructure(good);
    Structure tooNew = structure("Too new");
    tooNew.setYearInPlace(2030);
    s.addStructure(tooNew);
    Structure noCategory = structure("No category");
    noCategory.setCategoryIdRaw(0);
    s.addStructure(noCategory);
    Structure offStream = structure("Off the reach", 500.0);
    s.addStructure(offStream);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(lastStatus, 3);
    EXPECT_NEAR(totals().at(103.0), 210.0, 1e-9);
}

TEST_F(HandStudy, AStructureOfAnotherModuleIsNotSelected)
{
    StructureModule other;
    other.setName("Other");
    ASSERT_EQ(s.study->mp_structureModuleAssignedManager->getModuleData()->addModule(other), 0);
    Structure mine = structure("Mine");
    s.addStructure(mine);
    Structure theirs = structure("Theirs");
    theirs.setModuleIdRaw(other.getId());
    s.addStructure(theirs);
    auto engine = std::make_unique<StageDamageEngine>();
    ASSERT_EQ(engine->run(StageDamageStudy::kPlan, StageDamageStudy::kYear), 0);
    EXPECT_EQ(engine->getStructureCount(), 1);
    EXPECT_NEAR(totals().at(103.0), 210.0, 1e-9);
}

}  // namespace
