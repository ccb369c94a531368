// The demo study of the README's main command (scripts/demo/demo-study.txt) imports whole: no
// refused or warned line, every object stored, and every plan, year and reach has the functions
// the expected-annual-damage computation needs.

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "Levee.h"
#include "LeveeAssignManager.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "import_study_fixture.h"

namespace {

namespace fs = std::filesystem;

// The repository's demo file, found from this test folder's data folder.
fs::path demoFile() { return fs::path(ZEB_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "scripts" / "demo" / "demo-study.txt"; }

TEST(DemoStudy, ImportsWithoutRefusedLinesAndHoldsWhatTheComputationNeeds)
{
    ASSERT_TRUE(fs::exists(demoFile())) << demoFile();
    importtest::ImportStudy target("BearCreek");
    ASSERT_EQ(target.openResult(), 0);
    const importtest::ImportRun run = target.runImportFile(demoFile());
    ASSERT_EQ(run.result, 0) << run.log;
    EXPECT_EQ(run.rejected, 0) << run.log;
    EXPECT_EQ(run.warnings, 0) << run.log;

    const struct {
        int counter;
        int expected;
    } counts[] = {
        {AsciiImport::kCountPlans, 2},
        {AsciiImport::kCountYears, 2},
        {AsciiImport::kCountStreams, 1},
        {AsciiImport::kCountReaches, 3},
        {AsciiImport::kCountCategories, 3},
        {AsciiImport::kCountOccupancyTypes, 4},
        {AsciiImport::kCountStructures, 90},
        {AsciiImport::kCountProfileSets, 1},
        {AsciiImport::kCountFrequencyFunctions, 6},
        {AsciiImport::kCountRatingFunctions, 3},
        {AsciiImport::kCountLevees, 1},
        {AsciiImport::kCountStageDamageFunctions, 9},
    };
    for (const auto& c : counts) EXPECT_EQ(run.count(c.counter), c.expected) << "counter " << c.counter << "\n" << run.log;

    Study& study = target.study();
    for (const char* plan : {"Without", "Levee"})
        for (const char* year : {"2025", "2075"})
            for (const char* reach : {"Lower", "Middle", "Upper"}) {
                const std::string where = std::string(plan) + " " + year + " " + reach;
                FrequencyFunction frequency;
                EXPECT_EQ(study.mp_theFreqFuncAssignedManager->readAssignedByNames(frequency, plan, year, "Bear Creek",
                                                                                   reach, ""),
                          0)
                    << where;
                RatingCurve rating;
                EXPECT_EQ(study.mp_theRatingCurveAssignedManager->readAssignedByNames(rating, plan, year, "Bear Creek",
                                                                                      reach, ""),
                          0)
                    << where;
                for (const char* category : {"Residential", "Commercial", "Public"}) {
                    AggregateDamageFunction damage;
                    EXPECT_EQ(study.mp_theAggDamageAssignedManager->readAssignedByNames(damage, plan, year, "Bear Creek",
                                                                                        reach, category),
                              0)
                        << where << " " << category;
                    EXPECT_EQ(damage.validate(), 0) << where << " " << category;
                }
                Levee levee;
                const int leveeRead =
                    study.mp_theLeveeAssignedManager->readAssignedByNames(levee, plan, year, "Bear Creek", reach, "");
                EXPECT_EQ(leveeRead == 0, std::string(plan) == "Levee" && std::string(reach) == "Lower") << where;
            }
}

} // namespace
