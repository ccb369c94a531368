// A stage-damage function of the user's own that three keys of the plan and year share, stored at
// one of them and assigned at the others: the run gives each key a function of its own, and its
// lines, in the window program's words, tell each other key once how to share again the function
// the key it was stored at holds after the run. Followed as written, every key holds that one.

#include "NextSteps.h"
#include "StageDamageEngineInternal.h"
#include "stage_damage_study.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace sdtest;

const char* const kReaches[] = {"R1", "R2", "R3"};

TEST(SplitStageDamageShares, EveryOtherKeyIsToldOnceToShareTheFunctionOfTheKeyItWasStoredAt)
{
    for (const char* storedAt : kReaches) {
        SCOPED_TRACE(std::string("stored at ") + storedAt);
        StageDamageStudy s;
        const int streamId = s.addStream("Main");
        s.addReach("R1", streamId, 0.0, 50.0, 100.0);
        s.addReach("R2", streamId, 100.0, 150.0, 200.0);
        s.addReach("R3", streamId, 200.0, 250.0, 300.0);
        const int categoryId = s.addCategory("Residential");
        DamageFunction occupancy;
        EXPECT_EQ(occupancy.setComponentTable(0, depthDamage({{-1, 0}, {0, 10}, {2, 50}, {4, 80}, {10, 100}})), 0);
        const int occupancyId = s.addOccupancy(occupancy, "Res1", categoryId);
        s.addFlatProfiles("Main profiles", "Main", {100.0, 101.5, 103.0, 104.5, 106.0, 107.5, 109.0, 110.5}, 0.0,
                          300.0);
        s.setOptions(0, 0, 20, 0);
        const double stations[] = {50.0, 150.0, 250.0};
        for (int i = 0; i < 3; ++i) {
            Structure structure = s.floorAt100(kReaches[i], streamId, categoryId, occupancyId, stations[i], i + 1);
            s.addStructure(structure);
        }
        AggDamgFuncAssignManager& functions = *s.study->mp_theAggDamageAssignedManager;
        AggregateDamageFunction typed;
        ASSERT_EQ(typed.setName("Typed"), 0);
        UncertainPairedData total;
        const double x[] = {100.0, 105.0}, y[] = {0.0, 50.0}, none[] = {0.0, 0.0};
        total.setTable(2, 0, x, y, none, none, none, none);
        ASSERT_EQ(typed.setComponentTable(AggregateDamageFunction::kTotal, total), 0);
        const auto functionAt = [&](const std::string& reach) {
            AggregateDamageFunction function;
            EXPECT_EQ(functions.readAssignedByNames(function, StageDamageStudy::kPlan, StageDamageStudy::kYear, "Main",
                                                    reach, "Residential"),
                      0);
            return trimmedTrailingBlanks(function.getName());
        };
        ASSERT_EQ(functions.storeAndAssignByNames(typed, StageDamageStudy::kPlan, StageDamageStudy::kYear, "Main",
                                                  storedAt, "Residential"),
                  0);
        for (const char* reach : kReaches)
            if (std::string(reach) != storedAt) {
                ASSERT_EQ(functions.assignByNames("Typed", StageDamageStudy::kPlan, StageDamageStudy::kYear, "Main",
                                                  reach, "Residential"),
                          0);
            }

        auto engine = std::make_unique<StageDamageEngine>();
        ASSERT_EQ(engine->run(StageDamageStudy::kPlan, StageDamageStudy::kYear), 0);
        const std::string holds = functionAt(storedAt);
        std::string text;
        for (const std::string& line : engine->replacedFunctionLines(StepAudience::Window, s.folder().string()))
            text += line + "\n";
        // The window program has no econload: the record is imported in its own window.
        EXPECT_EQ(text.find("econload"), std::string::npos) << text;

        // Each step followed as written: the function it names assigned at the key its record names.
        static const std::regex step(
            "to share it again, assign \"([^\"]+)\" \\(the function of plan Without, year 2020, reach (R[123]), "
            "category Residential after this run\\) at plan Without, year 2020, reach (R[123]), category Residential "
            "\\(an SD_Name record that names it with plan (\\w+), year (\\w+), stream (\\w+), reach (R[123]), "
            "category (\\w+) and ASSIGN as its Desc, imported with File > Import Study Data\\)");
        std::map<std::string, int> told;
        for (std::sregex_iterator m(text.begin(), text.end(), step), end; m != end; ++m) {
            EXPECT_EQ((*m)[2].str(), storedAt) << text;
            EXPECT_EQ((*m)[3].str(), (*m)[7].str()) << text;
            ++told[(*m)[7].str()];
            ASSERT_EQ(functions.assignByNames((*m)[1].str(), (*m)[4].str(), (*m)[5].str(), (*m)[6].str(),
                                              (*m)[7].str(), (*m)[8].str()),
                      0);
        }
        std::map<std::string, int> everyOther;
        for (const char* reach : kReaches)
            if (std::string(reach) != storedAt) everyOther[reach] = 1;
        EXPECT_EQ(told, everyOther) << text;
        for (const char* reach : kReaches) EXPECT_EQ(functionAt(reach), holds) << reach << "\n" << text;
    }
}

}  // namespace
