#pragma once
// A small study with one assignment manager of a function kind a key is given (frequency,
// stage-discharge, levee or stage-damage functions) over tables of its own, for the tests of
// stores, counts and lookup records: functions of a telling value, the saves, stores,
// assignments and removals of the kinds by plan and year, and what the tables then hold.

#include "AggDamgFuncAssignManager.h"
#include "FreqFuncAssignManager.h"
#include "LeveeAssignManager.h"
#include "NumericsFrame.h"
#include "RatingCurveAssignManager.h"
#include "assignment_fixture.h"
#include "function_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace kindstest {

using namespace assigntest;

enum class Kind { Frequency, Rating, Levee, StageDamage };

inline std::string kindName(Kind kind)
{
    switch (kind) {
    case Kind::Frequency: return "Frequency";
    case Kind::Rating: return "Rating";
    case Kind::Levee: return "Levee";
    case Kind::StageDamage: return "StageDamage";
    }
    return {};
}

inline std::string trimmed(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// A function of the kind whose telling value is the value; unnamed for an empty name.
inline std::unique_ptr<ZbObjectDataLook> makeFunction(Kind kind, const std::string& name, double value)
{
    std::unique_ptr<ZbObjectDataLook> made;
    switch (kind) {
    case Kind::Frequency: {
        auto f = std::make_unique<FrequencyFunction>();
        EXPECT_EQ(f->setFunctionType(FrequencyFunction::kAnalytical), 0);
        EXPECT_EQ(f->setStatistics(value, 0.25, -0.1), 0);
        EXPECT_EQ(f->setEquivalentRecordLength(50), 0);
        EXPECT_EQ(f->computeAnalytical(), 0);
        made = std::move(f);
        break;
    }
    case Kind::Rating: {
        auto c = std::make_unique<RatingCurve>();
        EXPECT_EQ(c->allocate(3, 0), 0);
        const double stages[] = {value, value + 2.0, value + 6.0}, flows[] = {0.0, 100.0, 200.0};
        c->setStageColumn(stages);
        c->setFlowColumn(flows);
        made = std::move(c);
        break;
    }
    case Kind::Levee: {
        auto l = std::make_unique<Levee>();
        l->setTopOfLevee(value);
        made = std::move(l);
        break;
    }
    case Kind::StageDamage: {
        auto f = std::make_unique<AggregateDamageFunction>();
        UncertainPairedData total;
        const double x[] = {100.0, 101.0, 102.0}, y[] = {0.0, value, 2.0 * value}, sd[] = {0.0, 1.0, 2.0};
        total.setTable(3, 1, x, y, sd, sd, sd, sd);
        EXPECT_EQ(f->setComponentTable(AggregateDamageFunction::kTotal, total), 0);
        made = std::move(f);
        break;
    }
    }
    EXPECT_EQ(made->setName(name), 0);
    return made;
}

// Keys are (plan, year) of the one stream and reach (and category).
struct Key {
    const char* plan;
    int year;
};

// Its helpers are public: the tests' tables of cases call them.
class FunctionKindsTest : public assigntest::StudyFixture, public ::testing::WithParamInterface<Kind> {
public:
    void SetUp() override
    {
        StudyFixture::SetUp();
        eadlib::setNumericsFolder(folder.path());
        // The delete of a plan asks before it removes assignments.
        host.setDefaultAnswer(1);
        planIds["Without"] = addPlan("Without");
        for (int year : {2020, 2050, 2080}) yearIds[year] = addYear(year);
        stream = addStream("Main");
        reach = addReach("Lower", stream);
        category = addCategory("Residential");
        makeManager(folder.str());
    }
    void TearDown() override
    {
        links.managers.clear();
        manager.reset();
        eadlib::setNumericsFolder({});
        StudyFixture::TearDown();
    }

    // The kind's manager with new tables in the folder, the study's manager of the kind.
    void makeManager(const std::string& where) { makeManagerIn(where, true); }
    // The same over the tables the folder holds, opened.
    void makeManagerOver(const std::string& where) { makeManagerIn(where, false); }
    void makeManagerIn(const std::string& where, bool created)
    {
        links.managers.clear();
        manager.reset();
        // The plan an earlier case deleted is there again.
        if (plans->findIdByName("Alt") < 0) planIds["Alt"] = addPlan("Alt");
        AssignKind assignKind = AssignKind::FreqFunc;
        switch (GetParam()) {
        case Kind::Frequency: manager = std::make_unique<FreqFuncAssignManager>(where); break;
        case Kind::Rating:
            manager = std::make_unique<RatingCurveAssignManager>(where);
            assignKind = AssignKind::RatingCurve;
            break;
        case Kind::Levee:
            manager = std::make_unique<LeveeAssignManager>(where);
            assignKind = AssignKind::Levee;
            break;
        case Kind::StageDamage:
            manager = std::make_unique<AggDamgFuncAssignManager>(where);
            assignKind = AssignKind::AggDamgFunc;
            break;
        }
        if (created) {
            ASSERT_EQ(manager->getDataManager()->create(), 0);
            ASSERT_EQ(manager->getLookupManager()->create(), 0);
            ASSERT_EQ(manager->getLookupManager()->bindKeyFieldPointers(manager->getLevel()), 0);
        } else {
            ASSERT_EQ(manager->openFiles(), 0);
        }
        links.managers[assignKind] = manager.get();
    }

    template <class Manager>
    Manager& typed()
    {
        return static_cast<Manager&>(*manager);
    }

    // A new function of the kind, given with the kind's manager to the call, both as their own types.
    template <class Call>
    int withTypedFunction(const std::string& name, double value, Call call)
    {
        auto function = makeFunction(GetParam(), name, value);
        switch (GetParam()) {
        case Kind::Frequency:
            return call(typed<FreqFuncAssignManager>(), static_cast<FrequencyFunction&>(*function));
        case Kind::Rating: return call(typed<RatingCurveAssignManager>(), static_cast<RatingCurve&>(*function));
        case Kind::Levee: return call(typed<LeveeAssignManager>(), static_cast<Levee&>(*function));
        case Kind::StageDamage:
            return call(typed<AggDamgFuncAssignManager>(), static_cast<AggregateDamageFunction&>(*function));
        }
        return -1;
    }

    std::array<int, 5> ids(const Key& key)
    {
        return {planIds.at(key.plan), yearIds.at(key.year), stream, reach,
                GetParam() == Kind::StageDamage ? category : -1};
    }

    // The save of the keyword import and the stage-damage computation.
    int save(const Key& key, const std::string& name, double value)
    {
        auto function = makeFunction(GetParam(), name, value);
        const auto k = ids(key);
        return manager->saveByIds(*function, 1, 0, k[0], k[1], k[2], k[3], k[4]);
    }
    // The store of a function editor's "This Use Only": the function under its name, for the key alone.
    int storeForThisUse(const Key& key, const std::string& name, double value)
    {
        const auto k = ids(key);
        return withTypedFunction(name, value, [&k](auto& typedManager, auto& function) {
            return typedManager.storeAndAssignByIds(function, k[0], k[1], k[2], k[3], k[4]);
        });
    }
    int unassign(const Key& key)
    {
        const auto k = ids(key);
        switch (GetParam()) {
        case Kind::Frequency: return typed<FreqFuncAssignManager>().unassignByIds(k[0], k[1], k[2], k[3], k[4]);
        case Kind::Rating: return typed<RatingCurveAssignManager>().unassignByIds(k[0], k[1], k[2], k[3], k[4]);
        case Kind::Levee: return typed<LeveeAssignManager>().unassignByIds(k[0], k[1], k[2], k[3], k[4]);
        case Kind::StageDamage: return typed<AggDamgFuncAssignManager>().unassignByIds(k[0], k[1], k[2], k[3], k[4]);
        }
        return -1;
    }
    // The stored function of that name assigned at the key (the keyword import's "ASSIGN"), or
    // taken over there as the editors' Take Over does (the key's own function deleted at its last
    // use).
    int assignByName(const Key& key, const std::string& name)
    {
        const auto k = ids(key);
        switch (GetParam()) {
        case Kind::Frequency: return typed<FreqFuncAssignManager>().assignByIds(name, k[0], k[1], k[2], k[3]);
        case Kind::Rating: return typed<RatingCurveAssignManager>().assignByIds(name, k[0], k[1], k[2], k[3]);
        case Kind::Levee: return typed<LeveeAssignManager>().assignByIds(name, k[0], k[1], k[2], k[3]);
        case Kind::StageDamage:
            return typed<AggDamgFuncAssignManager>().assignByIds(name, k[0], k[1], k[2], k[3], k[4]);
        }
        return -1;
    }
    int takeOver(const Key& key, const std::string& name)
    {
        const std::string year = std::to_string(key.year);
        switch (GetParam()) {
        case Kind::Frequency:
            return typed<FreqFuncAssignManager>().takeOverByNames(name, key.plan, year, "Main", "Lower");
        case Kind::Rating:
            return typed<RatingCurveAssignManager>().takeOverByNames(name, key.plan, year, "Main", "Lower");
        case Kind::Levee: return typed<LeveeAssignManager>().takeOverByNames(name, key.plan, year, "Main", "Lower");
        case Kind::StageDamage:
            return typed<AggDamgFuncAssignManager>().takeOverByNames(name, key.plan, year, "Main", "Lower",
                                                                      "Residential");
        }
        return -1;
    }
    // The store of a function editor's "All Uses": the function assigned at the key rewritten for
    // every key that shares it (added and assigned when the key has none).
    int storeForAllUses(const Key& key, const std::string& name, double value)
    {
        const auto k = ids(key);
        return withTypedFunction(name, value, [&k](auto& typedManager, auto& function) {
            return typedManager.saveAssignedByIds(function, k[0], k[1], k[2], k[3], k[4]);
        });
    }
    // The base manager's assignment of an object in place of what the key has.
    int assignObject(const Key& key, const std::string& name, double value)
    {
        auto function = makeFunction(GetParam(), name, value);
        const auto k = ids(key);
        return manager->assignObject(*function, k[0], k[1], k[2], k[3], k[4]);
    }
    int deletePlan(const char* plan)
    {
        if (plans->seekId(planIds.at(plan)) != 0) return -1;
        return plans->deleteCurrent();
    }
    // A lookup record at the key that names a function the data table does not hold.
    void addLookupOfMissingFunction(const Key& key)
    {
        const auto k = ids(key);
        LookupKey lookup;
        lookup.setIds(k[0], k[1], k[2], k[3], k[4]);
        lookup.setFunctionId(999);
        ASSERT_EQ(manager->getLookupManager()->appendKey(lookup), 0);
    }

    // The name and telling value of the function assigned at the key; "" when none reads.
    std::pair<std::string, double> assignedAt(const Key& key)
    {
        const auto k = ids(key);
        switch (GetParam()) {
        case Kind::Frequency: {
            FrequencyFunction f;
            if (typed<FreqFuncAssignManager>().readAssignedByIds(f, k[0], k[1], k[2], k[3], k[4]) != 0)
                return {};
            return {trimmed(f.getName()), f.getLogMean()};
        }
        case Kind::Rating: {
            RatingCurve c;
            if (typed<RatingCurveAssignManager>().readAssignedByIds(c, k[0], k[1], k[2], k[3], k[4]) != 0)
                return {};
            return {trimmed(c.getName()), c.getStageColumn()[0]};
        }
        case Kind::Levee: {
            Levee l;
            if (typed<LeveeAssignManager>().readAssignedByIds(l, k[0], k[1], k[2], k[3], k[4]) != 0)
                return {};
            return {trimmed(l.getName()), l.getTopOfLevee()};
        }
        case Kind::StageDamage: {
            AggregateDamageFunction f;
            if (typed<AggDamgFuncAssignManager>().readAssignedByIds(f, k[0], k[1], k[2], k[3], k[4]) != 0)
                return {};
            return {trimmed(f.getName()), f.getComponentTable(AggregateDamageFunction::kTotal)->getYValues()[1]};
        }
        }
        return {};
    }

    // Every live function as name -> its count, and as name -> the lookup records naming it; a
    // lookup record whose function is missing is told under "missing".
    struct Counts {
        std::map<std::string, int> stored;
        std::map<std::string, int> named;
    };
    Counts counts()
    {
        Counts out;
        const testsupport::KindTables tables = testsupport::readKindTables(*manager);
        for (const auto& function : tables.functions) {
            out.stored[function.name] = function.count;
            out.named[function.name] += 0;
        }
        for (const auto& lookup : tables.lookups)
            ++out.named[lookup.function == "<none>" ? "missing" : lookup.function];
        return out;
    }
    // The count of the function of that name; -1 when none is stored.
    static int storedCount(const Counts& c, const std::string& name)
    {
        const auto it = c.stored.find(name);
        return it == c.stored.end() ? -1 : it->second;
    }
    // Each count is the number of lookup records naming its function, but for the surplus the
    // case gives; no lookup record names a missing function.
    void expectCountsInStep(const std::map<std::string, int>& surplus, const std::string& step)
    {
        SCOPED_TRACE(step);
        const Counts c = counts();
        EXPECT_EQ(c.named.count("missing"), 0u) << "a lookup record names a missing function";
        for (const auto& [name, lookups] : c.named) {
            if (name == "missing") continue;
            const auto extra = surplus.find(name);
            EXPECT_EQ(storedCount(c, name), lookups + (extra == surplus.end() ? 0 : extra->second)) << name;
        }
    }

    // Shared at Without 2020 and Alt 2020, Other at Without 2050 and Alt 2050, Own at Without
    // 2080; Alt 2080 has nothing.
    void storeStartingSet()
    {
        ASSERT_EQ(save({"Without", 2020}, "Shared", 3.1), 0);
        ASSERT_EQ(save({"Alt", 2020}, "Shared", 3.1), 0);
        ASSERT_EQ(save({"Without", 2050}, "Other", 3.2), 0);
        ASSERT_EQ(save({"Alt", 2050}, "Other", 3.2), 0);
        ASSERT_EQ(save({"Without", 2080}, "Own", 3.3), 0);
        expectCountsInStep({}, "the starting set");
        const Counts c = counts();
        ASSERT_EQ(c.stored, (std::map<std::string, int>{{"Other", 2}, {"Own", 1}, {"Shared", 2}}));
    }

    std::unique_ptr<AssignedFunctionManager> manager;
    std::map<std::string, int> planIds;
    std::map<int, int> yearIds;
    int stream = -1, reach = -1, category = -1;
};

}  // namespace kindstest
