// The stage-damage engine on small studies whose functions can be computed by hand.

#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "StageDamageEngineInternal.h"
#include "StructureStatus.h"
#include "program_in_folder.h"
#include "refused_writes.h"
#include "stage_damage_study.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace {

using namespace sdtest;

// One reach R1 (stations 0 to 100, index 50) on stream Main, one category, one occupancy type with
// structure and content tables, and one structure record standing for two structures at first
// floor 100 with value 100. Flat profiles from 100 to 110.5 give the grid 99.5 to 111 by 0.5.
class HandStudy : public ::testing::Test {
protected:
    // The order matters: the reach needs the stream's id, the occupancy type needs the category's,
    // and the type's ratio and tables must be set before addOccupancy stores it.
    void SetUp() override
    {
        streamId = s.addStream("Main");
        reachId = s.addReach("R1", streamId, 0.0, 50.0, 100.0);
        categoryId = s.addCategory("Residential");
        occupancy.setContentRatio(50.0);
        // These are percent of value by depth. At depth 3 the structure table gives 65, midway
        // between 50 and 80, and the content table below gives 80, three quarters of the way from
        // 20 to 100.
        ASSERT_EQ(occupancy.setComponentTable(0, depthDamage({{-1, 0}, {0, 10}, {2, 50}, {4, 80}, {10, 100}})), 0);
        ASSERT_EQ(occupancy.setComponentTable(1, depthDamage({{-1, 0}, {0, 20}, {4, 100}, {10, 100}})), 0);
        occupancyId = s.addOccupancy(occupancy, "Res1", categoryId);
        s.addFlatProfiles("Main profiles", "Main", {100.0, 101.5, 103.0, 104.5, 106.0, 107.5, 109.0, 110.5}, 0.0,
                          100.0);
        // Risk is off, so the runs work with nominal values and the results can be compared with
        // hand computations. Tests that need other settings call setOptions again.
        s.setOptions(0, 0, 100, 0);
    }

    Structure structure(const char* name, double station = 50.0)
    {
        return s.floorAt100(name, streamId, categoryId, occupancyId, station);
    }

    int run()
    {
        auto engine = std::make_unique<StageDamageEngine>();
        const int rc = engine->run(StageDamageStudy::kPlan, StageDamageStudy::kYear);
        // The count is copied out because the engine, and the status it owns, end with this
        // method.
        lastStatus = engine->structureStatus()->rejectedStructures();
        return rc;
    }

    // The map is keyed by the stage as a double. Looking up 103.0 works because the stages are
    // multiples of 0.5, which binary holds exactly; at() throws for a stage that is not in the
    // grid.
    std::map<double, double> totals()
    {
        std::map<double, double> byStage;
        for (const auto& [stage, damage] : s.storedFunction("Main", "R1", "Residential")) byStage[stage] = damage;
        return byStage;
    }

    StageDamageStudy s;
    DamageFunction occupancy;
    int streamId = -1, reachId = -1, categoryId = -1, occupancyId = -1;
    // The number of rejected structures in the last run(), not a return code.
    int lastStatus = 0;
};

TEST_F(HandStudy, StoredTotalEqualsTheHandComputationAtEveryGridStage)
{
    Structure st = structure("House 1");
    s.addStructure(st);
    ASSERT_EQ(run(), 0);
    const std::map<double, double> total = totals();
    // From 99.5 to 111 in steps of 0.5 there are 23 intervals and so 24 stages, one step beyond
    // the profiles at either end.
    ASSERT_EQ(total.size(), 24u);
    EXPECT_DOUBLE_EQ(total.begin()->first, 99.5);
    EXPECT_DOUBLE_EQ(total.rbegin()->first, 111.0);
    // Per structure: structure damage (percent of 100) plus content damage (percent of 50).
    const struct {
        double stage, damage;
    } cases[] = {{99.5, 20.0}, {100.0, 40.0}, {101.0, 100.0}, {103.0, 210.0}, {107.0, 280.0},
                 {110.0, 300.0}, {110.5, 300.0}, {111.0, 300.0}};
    // For example, stage 107 is depth 7: the structure loses 80 + 20 x 3 / 6 = 90 and the content
    // 100 percent of 50, so 140 for one and 280 for the two the record stands for. From depth 10
    // up the total stays at 2 x 150 = 300.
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
    // Neither the tables nor the values carry an uncertainty here, so a spread other than 0 would
    // come from the summing itself.
    for (double sd : stdDevs) EXPECT_EQ(sd, 0.0);
}

TEST_F(HandStudy, AGridOfMoreThanOneHundredAndTwoStagesIsComputedWhole)
{
    Structure st = structure("House 1");
    s.addStructure(st);
    // At least 110 ordinates force a step of 0.1: from 99.9 the 110th stage is 110.8, which still
    // lies above the highest profile.
    s.setOptions(0, 0, 10, 0, 110, 120);
    ASSERT_EQ(run(), 0);
    const auto rows = s.storedFunction("Main", "R1", "Residential");
    ASSERT_EQ(rows.size(), 110u);
    EXPECT_NEAR(rows.front().first, 99.9, 1e-6);
    for (const auto& [stage, damage] : rows) {
        // Steps of 0.1 are not exact in binary, so the stages are compared with a tolerance rather
        // than looked up through totals().
        if (std::fabs(stage - 103.0) < 1e-6) {
            EXPECT_NEAR(damage, 210.0, 1e-6);
        }
        if (stage > 110.0 + 1e-6) {
            EXPECT_NEAR(damage, 300.0, 1e-6) << stage;
        }
    }
    EXPECT_NEAR(rows.back().second, 300.0, 1e-6);
}

TEST_F(HandStudy, DamageAboveTheLastOrdinateIsTheLastOrdinatesDamage)
{
    // First floor 95: every grid stage from 105 up lies above the tables' last depth of 10.
    Structure st = structure("Low house");
    st.setElevationRaw(Structure::kFirstFloor, 95.0);
    // The record stands for one structure here, so the highest damage is 100 + 50 = 150 and not
    // the 300 of the other tests.
    st.numberOfStructures = 1;
    s.addStructure(st);
    ASSERT_EQ(run(), 0);
    const std::map<double, double> total = totals();
    EXPECT_NEAR(total.at(105.0), 150.0, 1e-9);
    EXPECT_NEAR(total.at(111.0), 150.0, 1e-9);
    // The structure table gives 80 + 20 x 0.5 / 6, about 81.67, between its rows at 4 and 10. The
    // content is already at 100 percent, so the total is about 131.67.
    EXPECT_NEAR(total.at(99.5), 80.0 + 20.0 * 0.5 / 6.0 + 50.0, 1e-6);  // depth 4.5 (stored with 9 digits)
}

TEST_F(HandStudy, StructuresAreRejectedForTheirReasonsAndAddNothing)
{
    Structure good = structure("Good");
    s.addStructure(good);
    Structure tooNew = structure("Too new");
    ASSERT_EQ(tooNew.setYearInPlace(2030), 0);
    s.addStructure(tooNew);
    Structure noCategory = structure("No category");
    // Category id 0 matches no category of the study, so the record is rejected for its data and
    // not for its place or year.
    noCategory.setCategoryIdRaw(0);
    s.addStructure(noCategory);
    // Station 500 lies beyond the reach, which ends at 100, so the structure finds no reach to
    // belong to.
    Structure offStream = structure("Off the reach", 500.0);
    s.addStructure(offStream);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(lastStatus, 3);
    // The same total as for one good record alone, which shows that the three rejected ones left
    // nothing in the sums.
    EXPECT_NEAR(totals().at(103.0), 210.0, 1e-9);
}

TEST_F(HandStudy, ARunThatAcceptedNoStructureAndFoundBadDataFailsAndStoresNothing)
{
    // One run per case: the structures it holds, the code the run must return, and the reasons
    // with their counts as one text.
    struct Case {
        const char* what;
        std::vector<Structure> structures;
        int code;
        const char* reasons;
    };
    Structure tooNew = structure("Too new");
    ASSERT_EQ(tooNew.setYearInPlace(2030), 0);
    Structure noCategory = structure("No category");
    noCategory.setCategoryIdRaw(0);
    // Wrong in two ways, to show the order of the reasons: it must be counted once, for its
    // category, and not as too new.
    Structure tooNewWithoutCategory = noCategory;
    ASSERT_EQ(tooNewWithoutCategory.setYearInPlace(2030), 0);
    // Each structure is counted once, under its first reason of bad data: the one off the reach
    // has no stage grid either, and the one too new without a category is bad data.
    const Case cases[] = {
        {"bad data only",
         {noCategory, structure("Off the reach", 500.0)},
         StageDamageEngine::kNoneAcceptedForBadData,
         "no damage reach 1, damage category not valid 1"},
        {"too new and bad data", {tooNewWithoutCategory}, StageDamageEngine::kNoneAcceptedForBadData,
         "damage category not valid 1"},
        // No structure accepted: the one too new does not make the bad data's zero damage true.
        {"bad data beside too new", {noCategory, tooNew}, StageDamageEngine::kNoneAcceptedForBadData,
         "damage category not valid 1, too new 1"},
        // Structures rejected only as too new have no damage that year: no failure.
        {"too new only", {tooNew}, 0, "too new 1"},
        {"bad data beside a good structure", {noCategory, structure("Good")}, 0, "damage category not valid 1"},
    };
    StructureList& list = *s.study->mp_structureList;
    // The failures first: a function stored by an earlier case would stay there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The structures of the case alone.
        ASSERT_EQ(list.deleteByFilter(StructureList::kFilterModule, s.moduleId), 0);
        // The loop copies each record because addStructure takes a non-const reference, while the
        // cases are const.
        for (Structure st : c.structures) s.addStructure(st);
        // Clears the recorded progress lines, so that the search below sees those of this run and
        // not of an earlier case.
        s.host().clear();
        auto engine = std::make_unique<StageDamageEngine>();
        EXPECT_EQ(engine->run(StageDamageStudy::kPlan, StageDamageStudy::kYear), c.code);
        EXPECT_EQ(engine->structureStatus()->rejectionsByReason(), c.reasons);
        EXPECT_EQ(engine->structureStatus()->countedStructures(), static_cast<int>(c.structures.size()));
        // A code other than 0 goes with nothing stored. The case of too new structures alone
        // returns 0 and does store a function.
        EXPECT_EQ(s.storedFunction("Main", "R1", "Residential").empty(), c.code != 0);
        const auto lines = s.host().texts(RecordingHost::Kind::ProgressLine);
        const bool told = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("rejected for bad data") != std::string::npos;
        });
        EXPECT_EQ(told, c.code != 0);
    }
}

// A depth-damage row without the deviation its error type needs is bad depth-damage data: its
// structures are rejected and counted so, also when a direct-dollar type's damages are scaled by
// its category's price factor (the value not given must not pass as a negative deviation).
TEST_F(HandStudy, ADepthDamageRowWithoutItsDeviationRejectsTheStructureWhateverThePriceFactor)
{
    const struct {
        const char* category;
        int direct;
        double priceFactor;
    } cases[] = {{"Percent", 0, 1.5}, {"Dollars", 1, 1.0}, {"Dollars scaled", 1, 1.5}};
    StructureList& list = *s.study->mp_structureList;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        // Each pass has a category of its own, so the check at the end for a missing function
        // cannot meet one from an earlier pass.
        const int category = s.addCategory(c.category, c.priceFactor);
        UncertainPairedData table = depthDamage({{0, 0}, {2, 50}, {4, 80}}, 1, 0.1);
        // The middle row loses its deviation: -901 is the mark for a value not given. Multiplied
        // by a price factor of 1.5 it would be -1351.5 and no longer equal the mark, which the
        // last case guards against.
        table.getNormalStdDevs()[1] = -901.0;
        DamageFunction type;
        ASSERT_EQ(type.setNameAndDirect(std::string("Gap ") + c.category, c.direct), 0);
        type.setCategoryId(category);
        ASSERT_EQ(type.setComponentTable(0, table), 0);
        ASSERT_EQ(s.study->mp_damageFunctionList->addDamageFunction(type), 0);
        ASSERT_EQ(list.deleteByFilter(StructureList::kFilterModule, s.moduleId), 0);
        Structure st = structure("Shop");
        st.setCategoryIdRaw(category);
        st.setOccupancyTypeIdRaw(type.getId());
        s.addStructure(st);
        auto engine = std::make_unique<StageDamageEngine>();
        // The shop is the only structure left in the list, so its rejection leaves none accepted
        // and the run must fail.
        EXPECT_EQ(engine->run(StageDamageStudy::kPlan, StageDamageStudy::kYear),
                  StageDamageEngine::kNoneAcceptedForBadData);
        EXPECT_EQ(engine->structureStatus()->rejectionsByReason(), "bad depth-damage data 1");
        EXPECT_TRUE(s.storedFunction("Main", "R1", c.category).empty());
    }
}

TEST_F(HandStudy, AStructureOfAnotherModuleIsNotSelected)
{
    StructureModule other;
    ASSERT_EQ(other.setName("Other"), 0);
    ASSERT_EQ(s.study->mp_structureModuleAssignedManager->getModuleData()->addModule(other), 0);
    Structure mine = structure("Mine");
    s.addStructure(mine);
    Structure theirs = structure("Theirs");
    theirs.setModuleIdRaw(other.getId());
    s.addStructure(theirs);
    auto engine = std::make_unique<StageDamageEngine>();
    ASSERT_EQ(engine->run(StageDamageStudy::kPlan, StageDamageStudy::kYear), 0);
    // A structure of another module is left out of the count altogether; it is not taken in and
    // then rejected.
    EXPECT_EQ(engine->getStructureCount(), 1);
    EXPECT_NEAR(totals().at(103.0), 210.0, 1e-9);
}

// ---- Uncertainty -------------------------------------------------------------------------------

// A price index whose store is refused at any of its writes (the marks of the functions computed
// with the old one, then the study's record) is not kept: a computation later in the same run uses
// the index the study holds, and stores the function computed at that index. Once stored, the new
// index scales the damage.
TEST_F(HandStudy, APriceIndexWhoseStoreIsRefusedIsNotComputedWith)
{
    // With the price factor unset the damage follows the study's price index. The fixture's own
    // category has the factor 1 and would not show a change of the index.
    const int unpriced = s.addCategory("Public", DamageCategory::kUnset);
    DamageFunction type;
    type.setContentRatio(50.0);
    ASSERT_EQ(type.setComponentTable(0, depthDamage({{-1, 0}, {0, 10}, {2, 50}, {4, 80}, {10, 100}})), 0);
    ASSERT_EQ(type.setComponentTable(1, depthDamage({{-1, 0}, {0, 20}, {4, 100}, {10, 100}})), 0);
    const int typeId = s.addOccupancy(type, "Hall1", unpriced);
    Structure hall = s.floorAt100("Hall", streamId, unpriced, typeId);
    s.addStructure(hall);
    StudyParameters& parameters = *s.study->mp_studyParameters;
    // The index 1.5 is the starting point; the function computed with it is what the runs after a
    // refused write must reproduce.
    ASSERT_EQ(parameters.storePriceIndex(1.5), 0);
    ASSERT_EQ(run(), 0);
    const auto atStoredIndex = s.storedFunction("Main", "R1", "Public");
    ASSERT_FALSE(atStoredIndex.empty());
    EXPECT_GT(atStoredIndex.back().second, 0.0);

    // The first function, which could prepare a pass, is empty: a refused store must leave the
    // index at 1.5 by itself. The pass with n equal to 0 is the one that succeeds and leaves the
    // index at 3.
    const int writes = testsupport::forEachRefusedWrite(
        [] {}, [&] { return parameters.storePriceIndex(3.0); },
        [&](int n, int code) {
            SCOPED_TRACE("write " + std::to_string(n));
            if (n == 0) {
                ASSERT_EQ(code, 0);
                EXPECT_DOUBLE_EQ(parameters.getPriceIndex(), 3.0);
                ASSERT_EQ(run(), 0);
                const auto doubled = s.storedFunction("Main", "R1", "Public");
                ASSERT_EQ(doubled.size(), atStoredIndex.size());
                for (std::size_t i = 0; i < doubled.size(); ++i) {
                    EXPECT_DOUBLE_EQ(doubled[i].first, atStoredIndex[i].first);
                    // From 1.5 to 3 the index doubles, and so must the damage. The tolerance grows
                    // with the damage and has a fixed part for the rows where it is 0.
                    EXPECT_NEAR(doubled[i].second, 2.0 * atStoredIndex[i].second, 1e-9 * (1.0 + doubled[i].second));
                }
                return;
            }
            EXPECT_NE(code, 0);
            EXPECT_DOUBLE_EQ(parameters.getPriceIndex(), 1.5);
            ASSERT_EQ(run(), 0);
            // Exact equality is asked for, since the same index and inputs must lead to the same
            // stored rows.
            EXPECT_EQ(s.storedFunction("Main", "R1", "Public"), atStoredIndex);
        });
    // At least one mark before the record.
    EXPECT_GT(writes, 1);
}

class UncertainStudy : public HandStudy {
protected:
    // First floor, structure and content value normal with the given spreads; both depth-damage
    // tables normal with a standard deviation of the given share of the damage.
    void makeUncertain(double firstFloorSd, double valueSdPercent, double tableShare)
    {
        // The stored type is read, changed and replaced under its own id, so structures that refer
        // to it stay valid. The spreads are set anew rather than multiplied, so repeated calls do
        // not build on each other.
        DamageFunction type;
        ASSERT_EQ(s.study->mp_damageFunctionList->readDamageFunctionById(occupancyId, type), 0);
        ErrorDistribution normal;
        normal.setType(1);
        // The first-floor deviation is in units of elevation, while the same object set again
        // below holds a percentage for the structure and content values.
        ASSERT_EQ(normal.setStdDev(firstFloorSd), 0);
        ASSERT_EQ(type.setErrorDistribution(DamageFunction::kFirstFloor, normal), 0);
        ASSERT_EQ(normal.setStdDev(valueSdPercent), 0);
        ASSERT_EQ(type.setErrorDistribution(DamageFunction::kStructureValue, normal), 0);
        ASSERT_EQ(type.setErrorDistribution(DamageFunction::kContentValue, normal), 0);
        ASSERT_EQ(type.setComponentTable(0, depthDamage({{-1, 0}, {0, 10}, {2, 50}, {4, 80}, {10, 100}}, 1, tableShare)), 0);
        ASSERT_EQ(type.setComponentTable(1, depthDamage({{-1, 0}, {0, 20}, {4, 100}, {10, 100}}, 1, tableShare)), 0);
        ASSERT_EQ(s.study->mp_damageFunctionList->replaceDamageFunction(type), 0);
    }
};

TEST_F(UncertainStudy, RepeatedRunsStoreIdenticalFunctions)
{
    makeUncertain(0.5, 10.0, 0.1);
    // Risk is on here, so the runs draw samples; with it off the distributions set above would not
    // show in the result.
    s.setOptions(0, 0, 200, 1);
    Structure st = structure("House 1");
    s.addStructure(st);
    ASSERT_EQ(run(), 0);
    std::vector<double> firstSd, secondSd;
    const auto first = s.storedFunction("Main", "R1", "Residential", 4, &firstSd);
    ASSERT_EQ(run(), 0);
    const auto second = s.storedFunction("Main", "R1", "Residential", 4, &secondSd);
    ASSERT_EQ(first.size(), 24u);
    // Exact equality of sampled results holds only if the random numbers of a run start from the
    // same state each time.
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstSd, secondSd);
    // The uncertainty shows as a spread of the sum of the structures' damages.
    EXPECT_GT(firstSd[10], 0.0);
}

// The text of every output of the run, without the lines that carry the date or the duration.
std::string outputsWithoutTimes(const fs::path& folder)
{
    // "uration" is searched without its first letter, so the word is found with a capital or a
    // small d. The lines are kept in the order of the files and joined into one text.
    std::string all;
    for (const char* name : StageDamageEngine::kDefaultNames) {
        std::istringstream in(readAll(folder / name));
        for (std::string line; std::getline(in, line);)
            if (line.find("opened on") == std::string::npos && line.find("uration") == std::string::npos &&
                line.find(" seconds.") == std::string::npos)
                all += line + "\n";
    }
    return all;
}

TEST_F(UncertainStudy, WorkersGiveTheSerialResultsAndOutputs)
{
    makeUncertain(0.5, 10.0, 0.1);
    // Trace level 4: above it the samples of each structure are traced as they are drawn, and
    // the structures stay on one thread.
    s.setOptions(4, 1, 100, 1);
    // Six houses at stations 10 to 85 lie within the reach, with first floors from 99 to 109, so
    // their damages begin at different grid stages.
    for (int i = 0; i < 6; ++i) {
        Structure st = structure(("House " + std::to_string(i + 1)).c_str(), 10.0 + 15.0 * i);
        st.setElevationRaw(Structure::kFirstFloor, 99.0 + 2.0 * i);  // the top ones stop at zero damage
        s.addStructure(st);
    }
    std::vector<std::vector<std::pair<double, double>>> functions[2];
    std::vector<double> spreads[2];
    std::string outputs[2];
    for (int pass = 0; pass < 2; ++pass) {
        auto engine = std::make_unique<StageDamageEngine>();
        // The first pass runs with one worker and sets the result that the pass with four workers
        // must match.
        engine->setWorkerCount(pass == 0 ? 1 : 4);
        ASSERT_EQ(engine->run(StageDamageStudy::kPlan, StageDamageStudy::kYear), 0);
        // storedFunction appends its deviations, so spreads[pass] ends up with those of the five
        // components one after another.
        for (int component = 0; component < 5; ++component)
            functions[pass].push_back(s.storedFunction("Main", "R1", "Residential", component, &spreads[pass]));
        // The files are read before the next pass starts, since that run writes the same file
        // names again.
        outputs[pass] = outputsWithoutTimes(s.folder());
    }
    EXPECT_EQ(functions[0], functions[1]);
    EXPECT_EQ(spreads[0], spreads[1]);
    // Makes sure that there is real text to compare, for two empty outputs would be equal as well.
    EXPECT_GT(outputs[0].size(), 1000u);
    EXPECT_EQ(outputs[0], outputs[1]);
}

TEST_F(UncertainStudy, MeanApproachesTheNominalDamageAsTheUncertaintyShrinks)
{
    Structure st = structure("House 1");
    s.addStructure(st);
    const double stages[] = {101.0, 103.0, 107.0};
    // The hand-computed totals for two structures; stage 101 is depth 1, with 30 percent of 100
    // and 40 percent of 50, so 2 x 50 = 100.
    const double nominal[] = {100.0, 210.0, 280.0};
    double previousError = 1e30;
    for (double scale : {1.0, 0.1, 0.01}) {
        // The three spreads shrink together: a scale of 0.01 leaves 0.005 for the first floor, 0.1
        // percent for the values and 0.001 of the damage for the tables.
        makeUncertain(0.5 * scale, 10.0 * scale, 0.1 * scale);
        s.setOptions(0, 0, 500, 1);
        ASSERT_EQ(run(), 0);
        const std::map<double, double> total = totals();
        double error = 0.0;
        // The largest error of the three stages counts. It must fall at every step, so one stage
        // that does not approach its nominal value fails the test.
        for (int i = 0; i < 3; ++i) error = std::max(error, std::fabs(total.at(stages[i]) - nominal[i]));
        EXPECT_LT(error, previousError) << "scale " << scale;
        previousError = error;
    }
    EXPECT_LT(previousError, 0.5);
}

TEST_F(UncertainStudy, UseRiskOffTakesTheNominalValues)
{
    makeUncertain(0.5, 10.0, 0.1);
    s.setOptions(0, 0, 200, 0);
    Structure st = structure("House 1");
    s.addStructure(st);
    ASSERT_EQ(run(), 0);
    // The type still has its distributions, so the nominal 210 shows that the use-risk flag alone
    // switches the sampling off.
    EXPECT_NEAR(totals().at(103.0), 210.0, 1e-9);
}

// ---- Probabilities of the grid stages -----------------------------------------------------------------

class FrequencyStudy : public HandStudy {
protected:
    void addDischargeFrequency()
    {
        FrequencyFunction function;
        ASSERT_EQ(function.setName("Main flows"), 0);
        ASSERT_EQ(function.setFunctionType(FrequencyFunction::kAnalytical), 0);
        ASSERT_EQ(function.setDataType(FrequencyFunction::kDischarge), 0);
        function.setStatisticsSource(1);
        // Mean, standard deviation and skew of the base-10 logarithms of the flows; the middle
        // flow is 10 to the power 3.5, about 3160.
        ASSERT_EQ(function.setStatistics(3.5, 0.25, 0.0), 0);
        ASSERT_EQ(s.study->mp_theFreqFuncAssignedManager->storeAndAssignByNames(function, "Without", "2020", "Main",
                                                                                "R1"),
                  0);
    }
    // A rating without uncertainty of (stage, flow) rows.
    void addRating(const std::vector<std::pair<double, double>>& rows = {{95.0, 10.0}, {105.0, 5000.0},
                                                                          {115.0, 40000.0}},
                   const char* name = "Main rating")
    {
        RatingCurve rating;
        ASSERT_EQ(rating.setName(name), 0);
        ASSERT_EQ(rating.allocate(static_cast<int>(rows.size()), 0), 0);
        // The two values of -901 leave the errors of the row ungiven, as suits the error type 0 of
        // the allocation.
        for (std::size_t i = 0; i < rows.size(); ++i)
            ASSERT_EQ(rating.setRowWithErrors(static_cast<int>(i), rows[i].first, rows[i].second, -901.0, -901.0), 0);
        ASSERT_EQ(s.study->mp_theRatingCurveAssignedManager->storeAndAssignByNames(rating, "Without", "2020", "Main",
                                                                                   "R1"),
                  0);
    }
    ReachAggregation aggregationAfterRun()
    {
        Structure st = structure("House 1");
        s.addStructure(st);
        auto engine = std::make_unique<StageDamageEngine>();
        EXPECT_EQ(engine->run(StageDamageStudy::kPlan, StageDamageStudy::kYear), 0);
        EXPECT_EQ(engine->aggregations()->count(), 1);
        // Returned by value, because the engine that owns the aggregation is destroyed when this
        // method ends.
        return engine->aggregations()->at(0);
    }
};

TEST_F(FrequencyStudy, GridStagesWithoutAFlowHaveNoProbability)
{
    addDischargeFrequency();
    const ReachAggregation a = aggregationAfterRun();
    ASSERT_GT(a.getElevationCount(), 0);
    for (int e = 0; e < a.getElevationCount(); ++e) {
        // The curve is one of discharge and there is no rating to turn a stage into a flow, so
        // both the flow and the probability keep the mark for a value not given.
        EXPECT_EQ(a.getFlow(e), -901.0);
        EXPECT_EQ(a.getProbability(e), -901.0) << e;
    }
}

TEST_F(FrequencyStudy, GridStagesGetFlowsFromTheRatingAndProbabilitiesFromTheCurve)
{
    addDischargeFrequency();
    addRating();
    const ReachAggregation a = aggregationAfterRun();
    ASSERT_GT(a.getElevationCount(), 0);
    double previous = 1.0;
    for (int e = 0; e < a.getElevationCount(); ++e) {
        EXPECT_GT(a.getFlow(e), 0.0) << e;
        const double p = a.getProbability(e);
        EXPECT_GT(p, 0.0) << e;
        // A higher stage has a higher flow and is exceeded no more often, so the probability may
        // stay level but not rise along the grid.
        EXPECT_LE(p, previous) << e;
        previous = p;
    }
}

// The flows of the frequency function (its confidence limits at 0.999 and 0.0001, near 364 and
// 42,000) turned into stages by the rating give the reach's stage range. Where they lie beyond
// the rating, its end stage is held, as the expected-annual-damage computation holds it, and the
// run says so; the profiles (100 to 110.5) give no part of the range. Two ordinates at least, so
// that the grid is no wider than the range and a step.
TEST_F(FrequencyStudy, FlowsBeyondTheRatingTakeItsEndStageAndAreTold)
{
    const struct {
        const char* what;
        std::vector<std::pair<double, double>> rows;
        double heldLow, heldHigh;  // the end stage held, or 0
        const char* told;
    } cases[] = {
        {"a rating that covers the flows", {{95.0, 10.0}, {105.0, 5000.0}, {115.0, 40000.0}, {120.0, 80000.0}}, 0.0,
         0.0, nullptr},
        {"a rating that starts above the low flow",
         {{96.0, 1000.0}, {105.0, 5000.0}, {115.0, 40000.0}, {120.0, 80000.0}}, 96.0, 0.0,
         "reaches down to the flow 363.851, below the first flow 1000 of its stage-discharge function"},
        {"a rating that ends below the high flow", {{95.0, 10.0}, {105.0, 5000.0}, {110.0, 20000.0}}, 0.0, 110.0,
         "reaches up to the flow 42229.2, above the last flow 20000 of its stage-discharge function"},
    };
    addDischargeFrequency();
    s.setOptions(0, 0, 100, 0, 2, 30);
    Structure st = structure("House 1");
    s.addStructure(st);
    int serial = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass stores a rating under a new name and assigns it to the same reach in place of
        // the one before.
        addRating(c.rows, ("Rating " + std::to_string(++serial)).c_str());
        s.host().clear();
        auto engine = std::make_unique<StageDamageEngine>();
        ASSERT_EQ(engine->run(StageDamageStudy::kPlan, StageDamageStudy::kYear), 0);
        int count = 0;
        double lowest = 0, highest = 0, step = 0;
        ASSERT_EQ(engine->aggregations()->at(0).getStageGrid(count, lowest, highest, step), 0);
        ASSERT_GT(step, 0.0);
        // An end the rating covers lies beyond the profiles' (100 and 110.5).
        if (c.heldLow != 0.0) {
            // The held stage must lie in the first interval of the grid: no stage is lost below
            // it, and the grid starts at most one step lower.
            EXPECT_LE(lowest, c.heldLow);
            EXPECT_GE(lowest + step, c.heldLow);
        } else {
            // The low flow of about 364 lies between the rating's flows 10 at stage 95 and 5000 at
            // 105, near the lower one, which puts the range well below the lowest profile of 100.
            EXPECT_LT(lowest, 97.0);
        }
        if (c.heldHigh != 0.0) {
            EXPECT_GE(highest, c.heldHigh);
            EXPECT_LE(highest - step, c.heldHigh);
        } else {
            // The high flow of about 42,000 lies just past the rating's 40,000 at stage 115, so
            // the grid must reach beyond 111, where the profiles alone would end it.
            EXPECT_GT(highest, 111.0);
        }
        int told = 0;
        for (const std::string& line : s.host().texts(RecordingHost::Kind::ProgressLine))
            if (line.rfind("\n\tThe frequency function of reach R1 ", 0) == 0) {
                ++told;
                // A case that expects no message has a null text, so a line found there fails the
                // check instead of being searched.
                EXPECT_TRUE(c.told && line.find(c.told) != std::string::npos) << line;
            }
        // The message must come exactly once for a held end, and not at all where the rating
        // covers the flows.
        EXPECT_EQ(told, c.told ? 1 : 0);
    }
}

// ---- Failures and their codes --------------------------------------------------------------------

TEST_F(HandStudy, PlanAndYearSetUpFailuresAnswerOne)
{
    auto engine = std::make_unique<StageDamageEngine>();
    s.host().clear();
    // The three failures share the code 1, so the last progress line is what tells them apart. One
    // engine serves all three calls, as a failed set-up does not bar another run.
    EXPECT_EQ(engine->run("Without", ""), 1);
    EXPECT_EQ(s.host().texts(RecordingHost::Kind::ProgressLine).back(), "\nThe Year Is Not Defined");
    EXPECT_EQ(engine->run("Nowhere", "2020"), 1);
    EXPECT_EQ(s.host().texts(RecordingHost::Kind::ProgressLine).back(), "\nSelected Plan (Nowhere) is not valid.");
    EXPECT_EQ(engine->run("Without", "1999"), 1);
    EXPECT_EQ(s.host().texts(RecordingHost::Kind::ProgressLine).back(), "\nSelected Year (1999) is not valid.");
}

TEST_F(HandStudy, MoreThanTwentyCategoriesAreRefusedAtSetUp)
{
    // Twenty more beside the fixture's Residential make 21, one above the limit.
    for (int i = 0; i < 20; ++i) s.addCategory(("Category " + std::to_string(i)).c_str());
    Structure st = structure("House 1");
    s.addStructure(st);
    auto engine = std::make_unique<StageDamageEngine>();
    EXPECT_EQ(engine->run(StageDamageStudy::kPlan, StageDamageStudy::kYear), StageDamageEngine::kCategoryCountBad);
    const auto lines = s.host().texts(RecordingHost::Kind::ProgressLine);
    EXPECT_EQ(lines.back(), "\nThe number of damage categories is more than 20\nComputations cannot proceed.");
    // The window's text of the refusal: the count, the limit and where a category is deleted.
    EXPECT_EQ(engine->resultText(), "The study has 21 damage categories, and the stage-damage and expected annual "
                                    "damage computations (stagedmg and eadrun too) compute with at most 20: delete "
                                    "one of them in Economics > Damage Categories before computing.");
    EXPECT_TRUE(s.storedFunction("Main", "R1", "Residential").empty());
}

TEST_F(HandStudy, TwentyCategoriesAreComputed)
{
    // Nineteen more and Residential make exactly 20, the highest number that is computed.
    for (int i = 0; i < 19; ++i) s.addCategory(("Category " + std::to_string(i)).c_str());
    Structure st = structure("House 1");
    s.addStructure(st);
    ASSERT_EQ(run(), 0);
    EXPECT_NEAR(totals().at(103.0), 210.0, 1e-9);
    // A category without structures still gets a stored function, with zero damage; at() would
    // throw if it had none.
    EXPECT_NEAR(s.storedFunction("Main", "R1", "Category 7").at(5).second, 0.0, 1e-12);
}

TEST_F(HandStudy, AReachWithoutAnyStageSourceStopsTheRun)
{
    // R2 lies on Main and so has that stream's profiles. The reach Dry is on a stream with neither
    // profiles nor a frequency function, and it alone stops the run, although R1 could be
    // computed.
    s.addReach("R2", streamId, 100.0, 150.0, 200.0);
    const int otherStream = s.addStream("Creek");
    s.addReach("Dry", otherStream, 0.0, 5.0, 10.0);
    Structure st = structure("House 1");
    s.addStructure(st);
    auto engine = std::make_unique<StageDamageEngine>();
    EXPECT_EQ(engine->run(StageDamageStudy::kPlan, StageDamageStudy::kYear), StageDamageEngine::kNoStageRange);
}

TEST_F(HandStudy, ACancelledRunStoresNothing)
{
    Structure st = structure("House 1");
    s.addStructure(st);
    s.host().setCancel(true);
    auto engine = std::make_unique<StageDamageEngine>();
    // A cancelled run also returns 0, so a caller has to look at the cancel flag to tell it from a
    // finished one.
    EXPECT_EQ(engine->run(StageDamageStudy::kPlan, StageDamageStudy::kYear), 0);
    EXPECT_EQ(engine->getCancelFlag(), 1);
    EXPECT_TRUE(s.storedFunction("Main", "R1", "Residential").empty());
    const auto lines = s.host().texts(RecordingHost::Kind::ProgressLine);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "\nCalculations canceled by user.  Results not stored"),
              lines.end());
}

TEST_F(HandStudy, OneEngineRunsAgainWithTheSameResult)
{
    Structure first = structure("Unplaced", 500.0);  // no reach: rejected before any aggregation is current
    s.addStructure(first);
    Structure st = structure("House 1");
    s.addStructure(st);
    s.setOptions(8, 1, 10, 0);
    auto engine = std::make_unique<StageDamageEngine>();
    ASSERT_EQ(engine->run(StageDamageStudy::kPlan, StageDamageStudy::kYear), 0);
    // The engine is reused on purpose: sums kept from the first run would give 420 at stage 103,
    // and a kept count would give two rejected structures.
    ASSERT_EQ(engine->run(StageDamageStudy::kPlan, StageDamageStudy::kYear), 0);
    EXPECT_NEAR(totals().at(103.0), 210.0, 1e-9);
    EXPECT_EQ(engine->structureStatus()->rejectedStructures(), 1);
}

// ---- Values of a structure --------------------------------------------------------------------------

TEST(StructureValues, ContentOtherAndCarFollowTheirRules)
{
    // Not used by name, but its constructor makes an open study the current one and installs the
    // host for as long as the engine is used.
    StageDamageStudy s;
    StageDamageEngine engine;
    DamageFunction type;
    // The content value is the stored one if there is one, else the structure value times the
    // ratio: 1000 x 40 percent = 400. The ratio answered for a stored value is worked back, 50 /
    // 200 = 25 percent, and is 100 where the structure value is 0.
    const struct {
        double structure, content, contentRatio, wantValue, wantRatio;
    } cases[] = {
        {1000.0, -901.0, 40.0, 400.0, 40.0},  // ratio of the occupancy type
        {0.0, -901.0, 40.0, 0.0, 40.0},       // no structure value: nothing
        {200.0, 50.0, -901.0, 50.0, 25.0},    // stored content value
        {0.0, 500.0, -901.0, 500.0, 100.0},   // stored content value, no structure value
        {1000.0, -901.0, -901.0, 0.0, 0.0},   // neither
    };
    for (const auto& c : cases) {
        engine.setStructureValues(type, 100.0, c.structure, c.content, c.contentRatio, -901.0, -901.0);
        // Started at -1, which no case expects, so an output left unset would be noticed.
        double value = -1, ratio = -1;
        engine.contentValue(0, engine.structureValue(0), value, ratio);
        EXPECT_DOUBLE_EQ(value, c.wantValue) << c.structure << " " << c.content;
        EXPECT_DOUBLE_EQ(ratio, c.wantRatio) << c.structure << " " << c.content;
    }
    engine.setStructureValues(type, -901.0, -901.0, -901.0, -901.0, -901.0, -901.0);
    // A structure value not given counts as 0, while a first floor not given stays -901, because 0
    // would be a real elevation.
    EXPECT_EQ(engine.structureValue(0), 0.0);
    EXPECT_EQ(engine.firstFloorElevation(1), -901.0);
}

// ---- stagedmg as a process ---------------------------------------------------------------------------

// Runs stagedmg (the arguments after its name) in the folder: the exit status and its output.
std::pair<int, std::string> runStagedmg(const fs::path& folder, const std::vector<std::string>& arguments)
{
    std::string output;
    const int status = testsupport::runProgramInFolder(folder, "stagedmg", arguments, &output);
    return {status, output};
}

TEST(StagedmgProgram, UsageTextAskedForEndsWithStatusZero)
{
    TempFolder folder;
    const auto [status, output] = runStagedmg(folder.path(), {"?"});
    EXPECT_EQ(status, 0);
    EXPECT_NE(output.find("stagedmg for ZEB version 1.4.3"), std::string::npos);
    EXPECT_NE(output.find("Enter: stagedmg studyName planName year compWithRisk useSidReaches"), std::string::npos);
    EXPECT_NE(output.find("program stop."), std::string::npos);
}

TEST(StagedmgProgram, AWrongArgumentAndAStudyThatCannotBeOpenedFail)
{
    TempFolder folder;
    // The fourth argument is the risk flag, given as 0 or 1 in the test below; a word in its place
    // must end the program with a failure.
    auto [status, output] = runStagedmg(folder.path(), {"Creek", "Without", "2020", "yes"});
    EXPECT_NE(status, 0);
    const std::string missing = (folder.path() / "no such folder" / "Creek").string();
    // The names of a structured binding refer to the members of the pair, so std::tie can assign
    // the second result to them.
    std::tie(status, output) = runStagedmg(folder.path(), {missing, "Without", "2020"});
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find("Error opening database. Exception: "), std::string::npos);
}

TEST_F(HandStudy, StagedmgStoresTheFlagsAndTheFunctions)
{
    Structure st = structure("House 1");
    s.addStructure(st);
    // Risk is stored as 1 and the use-reach flag as 0, the opposite of the arguments passed below,
    // so the values read afterwards must come from the program.
    s.setOptions(1, 0, 100, 1);
    // The study is closed before the program starts, since another process is about to open and
    // write the same tables.
    ASSERT_EQ(s.study->close(), 0);
    const auto [status, printed] =
        runStagedmg(s.folder().parent_path(), {s.folder().string(), "Without", "2020", "0", "1"});
    EXPECT_EQ(status, 0) << printed;
    EXPECT_NE(printed.find("Calculations complete. "), std::string::npos);
    EXPECT_EQ(printed.find("\n\nCalculations complete"), std::string::npos);

    // A new object opens the files to see what the program wrote. The assignment destroys the
    // closed study, so the current-study pointer is set again at once, and the fixture's
    // destructor will close this one.
    s.study = std::make_unique<Study>();
    setStudy(s.study.get());
    testing::internal::CaptureStdout();
    ASSERT_EQ(s.study->openAt(s.folder().string(), (s.folder().string() + ".sty")), 0);
    testing::internal::GetCapturedStdout();
    int useReach = -1, useReference = -1, useRisk = -1;
    ASSERT_EQ(s.study->getEconCalcParams()->getEconPy()->readByNames("Without", "2020", useReach, useReference,
                                                                      useRisk),
              0);
    // The argument "0" became the risk flag and "1" the reach flag; the reference flag has no
    // argument and stays 0.
    EXPECT_EQ(useRisk, 0);
    EXPECT_EQ(useReach, 1);
    EXPECT_EQ(useReference, 0);
    // With risk off the program must store the hand-computed total, the same as an engine run
    // inside the test.
    EXPECT_NEAR(totals().at(103.0), 210.0, 1e-9);
}

}  // namespace
