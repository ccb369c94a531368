// The stage-damage functions stagedmg computed go out of date with what it computed them from: a
// frequency, stage-discharge or levee function stored, assigned or unassigned at a plan, year and
// reach, and a profile set at a plan, year and stream, mark the computed functions of those keys
// (and their results) before anything is written. A function the user typed is not marked. The
// study is the README's first study, computed once by the programs; each case changes a copy.

#include "FreqFuncAssignManager.h"
#include "FrequencyFunction.h"
#include "LookupKey.h"
#include "Levee.h"
#include "RatingCurve.h"
#include "Wsp.h"
#include "function_tables.h"
#include "import_study_fixture.h"
#include "killed_at_write.h"
#include "mill_creek_study.h"
#include "refused_writes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using importtest::ImportStudy;
using millcreek::everyResultOf;
using millcreek::kStream;
using millcreek::kStudy;
using millcreek::resultsOutOfDate;

class ComputedFunctionMarks : public millcreek::ComputedStudyTest {};

// A stored function of the kind read at a key, given a new name and stored again (This Use Only).
template <class Object, class Manager>
int storeRenamedAt(Manager& manager, const std::string& name, const std::string& plan, const std::string& year,
                   const std::string& reach)
{
    Object object;
    if (const int rc = manager.readAssignedByNames(object, plan, year, kStream, reach, "")) return rc;
    static_cast<void>(object.setName(name));
    return manager.storeAndAssignByNames(object, plan, year, kStream, reach);
}

// A stored function read at a key and written back for all its uses.
template <class Object, class Manager>
int rewriteForAllUsesAt(Manager& manager, const std::string& plan, const std::string& year, const std::string& reach)
{
    Object object;
    if (const int rc = manager.readAssignedByNames(object, plan, year, kStream, reach, "")) return rc;
    static_cast<void>(object.setDescription("Written again"));
    return manager.saveAssignedByNames(object, plan, year, kStream, reach);
}

// The results computed from the key's functions: its expected annual damage, its stage-damage
// function and its plan's equivalent annual damage; for the Without plan's key, the other plan's
// equivalent annual damage too, whose damage reduced is measured against it.
std::set<std::string> keyResults(const std::string& plan, const std::string& year, const std::string& reach)
{
    std::set<std::string> results{plan + " " + year + " " + reach, plan + " " + year + " " + reach + " Residential",
                                  plan + " " + reach};
    if (plan == "Without") results.insert("Levee " + reach);
    return results;
}

TEST_F(ComputedFunctionMarks, AChangedInputMarksTheComputedFunctionsOfItsKeysAndNoOthers)
{
    const struct {
        const char* change;
        std::function<int(Study&)> apply;
        std::set<std::string> outOfDate;
    } cases[] = {
        {"a frequency function stored under a new name for one key",
         [](Study& s) {
             return storeRenamedAt<FrequencyFunction>(*s.mp_theFreqFuncAssignedManager, "Upper 2030 again", "Levee",
                                                      "2030", "Upper");
         },
         keyResults("Levee", "2030", "Upper")},
        {"a frequency function two plans share rewritten for all its uses",
         [](Study& s) {
             return rewriteForAllUsesAt<FrequencyFunction>(*s.mp_theFreqFuncAssignedManager, "Without", "2080",
                                                           "Lower");
         },
         millcreek::both(keyResults("Without", "2080", "Lower"), keyResults("Levee", "2080", "Lower"))},
        {"a frequency function of another key assigned",
         [](Study& s) {
             return s.mp_theFreqFuncAssignedManager->assignByNames("Upper 2080", "Levee", "2030", kStream, "Upper");
         },
         keyResults("Levee", "2030", "Upper")},
        {"the rating every plan and year uses rewritten for all its uses",
         [](Study& s) {
             return rewriteForAllUsesAt<RatingCurve>(*s.mp_theRatingCurveAssignedManager, "Levee", "2080", "Lower");
         },
         everyResultOf("Lower")},
        {"a function added at a key without one under the name of a function two plans use: every key of it",
         [](Study& s) {
             FreqFuncAssignManager& frequencies = *s.mp_theFreqFuncAssignedManager;
             if (const int rc = frequencies.unassignByNames("Levee", "2030", kStream, "Upper")) return rc;
             FrequencyFunction shared;
             if (const int rc = frequencies.readAssignedByNames(shared, "Without", "2030", kStream, "Lower", ""))
                 return rc;
             static_cast<void>(shared.setDescription("Written over"));
             LookupKey key;
             key.setNames("Levee", "2030", kStream, "Upper", "");
             return frequencies.addAtIds(shared, key.getPlanId(), key.getYearId(), key.getStreamId(),
                                         key.getReachId());
         },
         millcreek::both(millcreek::both(keyResults("Levee", "2030", "Upper"), keyResults("Without", "2030", "Lower")),
                         keyResults("Levee", "2030", "Lower"))},
        {"the levee of one year unassigned",
         [](Study& s) {
             return s.mp_theLeveeAssignedManager->unassignByNames("Levee", "2080", kStream, "Lower");
         },
         keyResults("Levee", "2080", "Lower")},
        {"the profiles of one plan and year stored under a new name: every reach of the stream",
         [](Study& s) {
             Wsp set;
             if (const int rc = s.mp_theWspAssignedManager->readAssignedByNames(set, "Without", "2030", kStream, "",
                                                                                  ""))
                 return rc;
             static_cast<void>(set.setName("Profiles again"));
             return s.mp_theWspAssignedManager->storeAndAssignByNames(set, "Without", "2030", kStream, "");
         },
         millcreek::both(keyResults("Without", "2030", "Lower"), keyResults("Without", "2030", "Upper"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        ImportStudy copy(s_computed, kStudy);
        ASSERT_EQ(copy.openResult(), 0);
        ASSERT_TRUE(resultsOutOfDate(copy.study()).empty()) << "the computed study's results are current";
        ASSERT_EQ(c.apply(copy.study()), 0);
        EXPECT_EQ(resultsOutOfDate(copy.study()), c.outOfDate);
    }
}

// The engine's note: a function it stored carries it; one the stage-damage editor stores (This Use
// Only or for all its uses) no longer does, and a rating stored after it leaves it current.
TEST_F(ComputedFunctionMarks, AFunctionTheEditorStoresIsTheUsersAndIsNotMarkedByTheInputs)
{
    const struct {
        const char* how;
        std::function<int(AggDamgFuncAssignManager&, AggregateDamageFunction&)> store;
    } stores[] = {
        {"for all its uses",
         [](AggDamgFuncAssignManager& m, AggregateDamageFunction& f) {
             return m.saveAssignedByNames(f, "Without", "2030", kStream, "Lower", "Residential");
         }},
        {"under a new name",
         [](AggDamgFuncAssignManager& m, AggregateDamageFunction& f) {
             static_cast<void>(f.setName("Edited lower 2030"));
             return m.storeAndAssignByNames(f, "Without", "2030", kStream, "Lower", "Residential");
         }},
    };
    for (const auto& s : stores) {
        SCOPED_TRACE(s.how);
        ImportStudy copy(s_computed, kStudy);
        ASSERT_EQ(copy.openResult(), 0);
        AggDamgFuncAssignManager& functions = *copy.study().mp_theAggDamageAssignedManager;
        AggregateDamageFunction function;
        ASSERT_EQ(functions.readAssignedByNames(function, "Without", "2030", kStream, "Lower", "Residential"), 0);
        EXPECT_TRUE(function.isComputedByEngine()) << function.getMetaData();
        ASSERT_EQ(s.store(functions, function), 0);
        AggregateDamageFunction stored;
        ASSERT_EQ(functions.readAssignedByNames(stored, "Without", "2030", kStream, "Lower", "Residential"), 0);
        EXPECT_FALSE(stored.isComputedByEngine());

        ASSERT_EQ(rewriteForAllUsesAt<RatingCurve>(*copy.study().mp_theRatingCurveAssignedManager, "Without", "2030",
                                                   "Lower"),
                  0);
        std::set<std::string> stale = everyResultOf("Lower");
        stale.erase("Without 2030 Lower Residential");
        EXPECT_EQ(resultsOutOfDate(copy.study()), stale);
    }
}

// The frequency function assigned at Levee 2030 Upper, by name ("(none)" when it cannot be read).
std::string upperFrequencyName(Study& study)
{
    FrequencyFunction f;
    return study.mp_theFreqFuncAssignedManager->readAssignedByNames(f, "Levee", "2030", kStream, "Upper", "") == 0
               ? f.getName()
               : std::string("(none)");
}

int storeUpperAgain(Study& study)
{
    return storeRenamedAt<FrequencyFunction>(*study.mp_theFreqFuncAssignedManager, "Upper 2030 again", "Levee", "2030",
                                             "Upper");
}

// The marks come before the store's commit: whichever write the disk refuses, a key whose
// frequency function changed never keeps a computed function shown current, and a store told
// refused leaves the frequency tables whole as they were (values, memos and counts).
TEST_F(ComputedFunctionMarks, AStoreRefusedAtAnyWriteLeavesNoComputedFunctionCurrentOverAChangedInput)
{
    std::optional<ImportStudy> copy;
    std::string before;
    testsupport::KindRecords tables;
    const int writes = testsupport::forEachRefusedWrite(
        [&] {
            copy.reset();
            copy.emplace(s_computed, kStudy);
            ASSERT_EQ(copy->openResult(), 0);
            before = upperFrequencyName(copy->study());
            tables = testsupport::readKindRecords(*copy->study().mp_theFreqFuncAssignedManager);
        },
        [&] { return storeUpperAgain(copy->study()); },
        [&](int n, int code) {
            SCOPED_TRACE(n == 0 ? std::string("no write refused") : "refused at write " + std::to_string(n));
            const bool changed = upperFrequencyName(copy->study()) != before;
            EXPECT_EQ(changed, code == 0);
            const std::set<std::string> stale = resultsOutOfDate(copy->study());
            if (changed) {
                EXPECT_EQ(stale, keyResults("Levee", "2030", "Upper"));
            } else {
                const testsupport::KindRecords left =
                    testsupport::readKindRecords(*copy->study().mp_theFreqFuncAssignedManager);
                EXPECT_TRUE(left == tables) << testsupport::describe(left);
            }
        });
    EXPECT_GT(writes, 0);
}

// The same store ended by a kill at each of its writes: the key names its old function or the new
// one; with the new one its computed function and results are out of date, with the old one at
// most they are (the marks come first). The old functions and lookups stay whole; a function added
// before the lookup write may stay with no use, and no count falls below its lookups.
TEST_F(ComputedFunctionMarks, AStoreKilledAtAnyWriteLeavesNoComputedFunctionCurrentOverAChangedInput)
{
    testsupport::TempFolder folder{"zebkilledmarks"};
    const fs::path root = folder.path() / "study";
    testsupport::KindRecords tables;
    {
        ImportStudy copy(s_computed, kStudy);
        ASSERT_EQ(copy.openResult(), 0);
        tables = testsupport::readKindRecords(*copy.study().mp_theFreqFuncAssignedManager);
    }
    const int writes = testsupport::forEachKillPoint(
        [&] { millcreek::copyStudy(s_computed, root); },
        [&] {
            Study* study = millcreek::openInChildToKill(root);
            return study && storeUpperAgain(*study) == 0;
        },
        [&](int n) {
            SCOPED_TRACE("killed at write " + std::to_string(n));
            ImportStudy left(root, kStudy);
            ASSERT_EQ(left.openResult(), 0);
            const std::string name = upperFrequencyName(left.study());
            const std::set<std::string> stale = resultsOutOfDate(left.study());
            const std::set<std::string> marked = keyResults("Levee", "2030", "Upper");
            if (name == "Upper 2030 again") {
                EXPECT_EQ(stale, marked);
                return;
            }
            EXPECT_EQ(name, "Upper 2030");
            EXPECT_TRUE(std::includes(marked.begin(), marked.end(), stale.begin(), stale.end()));
            testsupport::KindRecords kept = testsupport::readKindRecords(*left.study().mp_theFreqFuncAssignedManager);
            EXPECT_EQ(kept.lookups, tables.lookups) << testsupport::describe(kept);
            std::erase_if(kept.functions, [](const testsupport::WholeRecord& f) {
                return f.count("NM_PROBFU") && trimmedTrailingBlanks(f.at("NM_PROBFU")) == "Upper 2030 again";
            });
            EXPECT_EQ(kept.functions, tables.functions) << testsupport::describe(kept);
            testsupport::expectCountsCoverLookups(
                testsupport::readKindTables(*left.study().mp_theFreqFuncAssignedManager));
        });
    EXPECT_GT(writes, 0);
}

}  // namespace
