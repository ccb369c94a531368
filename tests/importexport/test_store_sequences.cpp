// A seeded random sequence of the ways a study's functions are stored, on the computed Mill Creek
// study, each step with a random write refused (or none): keyword imports of frequency functions
// (under new names, their own and other keys' function names) and of assignments by name, the
// computation's saves of stage-damage functions and expected-annual-damage results, the editors'
// stores for one use and for all uses, their take-over, the removal of an assignment, and the
// deletes of a reach and a plan. After every step: a step told failed left every function, lookup
// record and count as it was, every field and memo (marks aside); a step told done holds its
// change; no lookup record names a missing function and no count is below its lookup records.
// A delete removes several assignments before its record: told failed, its object stays.

#include "AggDamgFuncAssignManager.h"
#include "AggregateDamageFunction.h"
#include "EADResult.h"
#include "EadResultAssignManager.h"
#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "Levee.h"
#include "LeveeAssignManager.h"
#include "RatingCurve.h"
#include "RatingCurveAssignManager.h"
#include "assigned_managers.h"
#include "function_tables.h"
#include "import_study_fixture.h"
#include "mill_creek_study.h"
#include "refused_writes.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using importtest::ImportStudy;
using importtest::line;
using millcreek::kStream;
using testsupport::KindRecords;

// Every kind's tables, whole, and the lists a delete changes.
struct StudyTables {
    std::vector<KindRecords> kinds;
    std::vector<std::vector<testsupport::WholeRecord>> lists;
    bool operator==(const StudyTables&) const = default;
};

StudyTables readStudyTables(Study& study)
{
    StudyTables tables;
    for (DbfFileZbAssignedManager* manager : testsupport::assignedManagers(study))
        tables.kinds.push_back(testsupport::readKindRecords(*manager));
    tables.lists.push_back(testsupport::readWholeRecords(*study.mp_planList));
    tables.lists.push_back(testsupport::readWholeRecords(*study.mp_damageReachList));
    return tables;
}

// No lookup record of any kind names a missing function, and no count is below its lookup records.
void expectCountsCoverLookups(Study& study)
{
    for (DbfFileZbAssignedManager* manager : testsupport::assignedManagers(study))
        testsupport::expectCountsCoverLookups(testsupport::readKindTables(*manager),
                                              manager->getDataManager()->getPath());
}

// One step: its words for the trace, the store (its code: 0 told done), and what a done step
// holds (a check of the study after it).
struct Step {
    std::string what;
    std::function<int()> store;
    std::function<void()> holds;
    bool removesSeveral = false;  // a delete: told failed, part of it may be made
};

class StoreSequence : public millcreek::ComputedStudyTest {
protected:
    // Draws a step of the kinds the sequence mixes.
    Step nextStep(ImportStudy& copy, std::mt19937& random)
    {
        Study& study = copy.study();
        auto pick = [&](const std::vector<std::string>& from) {
            return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
        };
        const std::string plan = pick(m_plans);
        const std::string year = pick(millcreek::kYears);
        const std::string reach = pick(m_reaches);
        const double value = 3.0 + std::uniform_int_distribution<int>(0, 99)(random) / 100.0;
        const std::string key = plan + " " + year + " " + reach;
        const std::vector<std::string> frequencyNames = {"Lower 2030", "Upper 2030", "Lower 2080", "Upper 2080",
                                                         "Imported " + reach, key};
        FreqFuncAssignManager& frequencies = *study.mp_theFreqFuncAssignedManager;
        auto frequencyMean = [&frequencies, plan, year, reach] {
            FrequencyFunction f;
            return frequencies.readAssignedByNames(f, plan, year, kStream, reach, "") == 0 ? f.getLogMean() : -1.0;
        };
        auto frequencyName = [&frequencies, plan, year, reach] {
            FrequencyFunction f;
            return frequencies.readAssignedByNames(f, plan, year, kStream, reach, "") == 0
                       ? trimmedTrailingBlanks(f.getName())
                       : std::string();
        };

        switch (std::uniform_int_distribution<int>(0, 9)(random)) {
        case 0:
        case 1: {
            // A keyword import's frequency record: a new name, the key's own, or another key's.
            const std::string name = pick(frequencyNames);
            const std::string text =
                line({"Freq_Name", "Plan", "Year", "Stream", "Reach", "Yrs", "FFtype", "DataType", "Desc"}) +
                line({name, plan, year, kStream, reach, "40", "L", "Q", "imported"}) +
                line({"", "LP3", std::to_string(value), "0.25", "0"});
            return {"import " + name + " at " + key, [&copy, text] { return copy.runImport(text).outcome; },
                    [=] { EXPECT_DOUBLE_EQ(frequencyMean(), value); }};
        }
        case 2: {
            const std::string name = pick(frequencyNames);
            const std::string text = line({"Freq_Name", "Plan", "Year", "Stream", "Reach", "Yrs"}) +
                                     line({name, plan, year, kStream, reach, "ASSIGN"});
            return {"import ASSIGN " + name + " at " + key, [&copy, text] { return copy.runImport(text).outcome; },
                    [=] { EXPECT_EQ(frequencyName(), name); }};
        }
        case 3: {
            // The stage-damage computation's save of the key's function.
            AggDamgFuncAssignManager& functions = *study.mp_theAggDamageAssignedManager;
            return {"stage-damage save at " + key,
                    [&functions, plan, year, reach, value] {
                        AggregateDamageFunction function;
                        UncertainPairedData total;
                        const double x[] = {104.0, 108.0, 112.0}, y[] = {0.0, value, 2 * value}, sd[] = {0, 0, 0};
                        total.setTable(3, 0, x, y, sd, sd, sd, sd);
                        if (function.setComponentTable(AggregateDamageFunction::kTotal, total) != 0) return -1;
                        return functions.storeFunctionByNames(function, 1, 1, plan, year, kStream, reach,
                                                              "Residential");
                    },
                    [&functions, plan, year, reach, value] {
                        AggregateDamageFunction function;
                        ASSERT_EQ(functions.readAssignedByNames(function, plan, year, kStream, reach, "Residential"),
                                  0);
                        EXPECT_DOUBLE_EQ(function.getComponentTable(AggregateDamageFunction::kTotal)->getYValues()[1],
                                         value);
                    }};
        }
        case 4: {
            // The expected-annual-damage computation's save of the key's result.
            EadResultAssignManager& results = *study.mp_theEadResultsAssignedManager;
            const double stage = 100.0 + value;
            return {"result save at " + key,
                    [&results, plan, year, reach, stage] {
                        EADResult result;
                        if (results.getResultByNames(result, plan, year, kStream, reach, "") != 0) return -1;
                        if (result.setTargetStageResults(stage, 0.01, 0.01) != 0) return -1;
                        return results.saveByNames(result, 1, 0, plan, year, kStream, reach, "");
                    },
                    [&results, plan, year, reach, stage] {
                        EADResult result;
                        ASSERT_EQ(results.getResultByNames(result, plan, year, kStream, reach, ""), 0);
                        double read = 0, mean = 0, median = 0;
                        result.getTargetStageResults(read, mean, median);
                        EXPECT_DOUBLE_EQ(read, stage);
                    }};
        }
        case 5: {
            // The stage-discharge editor's store for this use only, under a new or a stored name.
            RatingCurveAssignManager& ratings = *study.mp_theRatingCurveAssignedManager;
            const std::string name = pick({"Lower rating", "Upper rating", "Own " + key});
            return {"store for this use " + name + " at " + key,
                    [&ratings, plan, year, reach, value, name] {
                        RatingCurve curve;
                        if (ratings.readAssignedByNames(curve, plan, year, kStream, reach, "") != 0) return -1;
                        static_cast<void>(curve.setName(name));
                        const double* stored = curve.getStageColumn();
                        std::vector<double> stages(stored, stored + curve.getRowCount());
                        if (stages.empty()) return -1;
                        stages[0] = 100.0 + value;
                        curve.setStageColumn(stages.data());
                        return ratings.storeAndAssignByNames(curve, plan, year, kStream, reach);
                    },
                    [&ratings, plan, year, reach, value] {
                        RatingCurve curve;
                        ASSERT_EQ(ratings.readAssignedByNames(curve, plan, year, kStream, reach, ""), 0);
                        EXPECT_DOUBLE_EQ(curve.getStageColumn()[0], 100.0 + value);
                    }};
        }
        case 6: {
            // The frequency editor's store for all uses of the key's function.
            return {"store for all uses at " + key,
                    [&frequencies, plan, year, reach, value] {
                        FrequencyFunction f;
                        if (frequencies.readAssignedByNames(f, plan, year, kStream, reach, "") != 0) return -1;
                        if (f.setStatistics(value, 0.25, 0.0) != 0 || f.computeAnalytical() != 0) return -1;
                        return frequencies.saveAssignedByNames(f, plan, year, kStream, reach);
                    },
                    [=] { EXPECT_DOUBLE_EQ(frequencyMean(), value); }};
        }
        case 7: {
            const std::string name = pick(frequencyNames);
            return {"take over " + name + " at " + key,
                    [&frequencies, name, plan, year, reach] {
                        return frequencies.takeOverByNames(name, plan, year, kStream, reach);
                    },
                    [=] { EXPECT_EQ(frequencyName(), name); }};
        }
        case 8: {
            LeveeAssignManager& levees = *study.mp_theLeveeAssignedManager;
            return {"unassign the levee at " + key,
                    // 43 where nothing is assigned: told failed, nothing changed.
                    [&levees, plan, year, reach] { return levees.unassignByNames(plan, year, kStream, reach); },
                    [&levees, plan, year, reach] {
                        Levee levee;
                        EXPECT_NE(levees.readAssignedByNames(levee, plan, year, kStream, reach, ""), 0);
                    }};
        }
        default: {
            // Now and then the delete of the upper reach or of the Levee plan; later steps leave
            // them out (an import would make the plan again).
            if (std::uniform_int_distribution<int>(0, 3)(random) != 0) return nextStep(copy, random);
            const bool plansGo = m_plans.size() > 1 && (m_reaches.size() == 1 ||
                                                        std::uniform_int_distribution<int>(0, 1)(random) == 1);
            if (!plansGo && m_reaches.size() == 1) return nextStep(copy, random);
            PlanList& plans = *study.mp_planList;
            DamageReachList& reaches = *study.mp_damageReachList;
            const int streamId = study.mp_streamList->findIdByName(kStream);
            if (plansGo) {
                return {"delete the plan Levee",
                        [&plans] {
                            return plans.seekId(plans.findIdByName("Levee")) == 0 ? plans.deleteCurrent() : 43;
                        },
                        [this, &plans] {
                            EXPECT_LT(plans.findIdByName("Levee"), 0);
                            m_plans = {"Without"};
                        },
                        true};
            }
            return {"delete the reach Upper",
                    [&reaches, streamId] {
                        const int id = reaches.findIdByNameInStream(streamId, "Upper");
                        return id > 0 && reaches.seekId(id) == 0 ? reaches.deleteCurrent() : 43;
                    },
                    [this, &reaches, streamId] {
                        EXPECT_LT(reaches.findIdByNameInStream(streamId, "Upper"), 0);
                        m_reaches = {"Lower"};
                    },
                    true};
        }
        }
    }

    // The plans and reaches the steps choose from: those the study still has.
    std::vector<std::string> m_plans = millcreek::kPlans;
    std::vector<std::string> m_reaches = millcreek::kReaches;
};

TEST_F(StoreSequence, EachStepWithARandomWriteRefusedIsToldAsTheStudyHoldsIt)
{
    ImportStudy copy(s_computed, millcreek::kStudy);
    ASSERT_EQ(copy.openResult(), 0);
    std::mt19937 random(20240611);
    int toldFailed = 0, toldDone = 0;
    for (int index = 0; index < 300; ++index) {
        Step step = nextStep(copy, random);
        const int refused = std::uniform_int_distribution<int>(0, 3)(random) == 0
                                ? 0
                                : std::uniform_int_distribution<int>(1, 24)(random);
        SCOPED_TRACE("step " + std::to_string(index) + ": " + step.what + ", write " + std::to_string(refused) +
                     " refused");
        const StudyTables before = readStudyTables(copy.study());
        int rc = 0;
        if (refused > 0) {
            const testsupport::RefusedEngineWrite refusal(refused);
            rc = step.store();
        } else {
            rc = step.store();
        }
        expectCountsCoverLookups(copy.study());
        if (rc == 0) {
            ++toldDone;
            step.holds();
        } else {
            ++toldFailed;
            if (!step.removesSeveral) {
                const StudyTables after = readStudyTables(copy.study());
                for (std::size_t k = 0; k < after.kinds.size(); ++k)
                    EXPECT_TRUE(after.kinds[k] == before.kinds[k])
                        << "code " << rc << "; before:\n" << testsupport::describe(before.kinds[k]) << "after:\n"
                        << testsupport::describe(after.kinds[k]);
                EXPECT_TRUE(after.lists == before.lists) << "code " << rc;
            }
        }
        if (HasFailure()) break;
    }
    EXPECT_GT(toldFailed, 10);
    EXPECT_GT(toldDone, 10);
}

}  // namespace
