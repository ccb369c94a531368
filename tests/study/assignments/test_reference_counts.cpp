// The reference count of every stored function against the lookup records that name it, for the
// four kinds of function a key is given (frequency, stage-discharge, levee and stage-damage): a
// save in each situation the save decision tells apart, then the removal of one assignment and
// the delete of a plan. After every step no lookup record names a missing function and each
// function counts the lookup records that name it (the one exception: a new name at an assigned
// key leaves the key's old function its count).

#include "function_kinds_fixture.h"
#include "refused_writes.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace assigntest;
using namespace kindstest;

namespace {

class ReferenceCountTest : public FunctionKindsTest {};

// One save of the table: where, under which name (empty: unnamed), what the key then names and
// the counts it leaves.
struct SaveCase {
    const char* situation;
    Key key;
    const char* name;
    bool missingFunctionAtKey;  // the key's lookup record names a function that is not stored
    const char* assigned;       // empty: a new function under the default name
    std::map<std::string, int> stored;
    std::map<std::string, int> surplus;  // count above the lookup records, by name
};

const SaveCase kSaveCases[] = {
    {"assigned, its own name: written in place",
     {"Alt", 2020}, "Shared", false, "Shared", {{"Other", 2}, {"Own", 1}, {"Shared", 2}}, {}},
    {"assigned, unnamed, count 1: written in place",
     {"Without", 2080}, "", false, "Own", {{"Other", 2}, {"Own", 1}, {"Shared", 2}}, {}},
    {"assigned, the name of another key's function of count 1: that function, one more count",
     {"Without", 2020}, "Own", false, "Own", {{"Other", 2}, {"Own", 2}, {"Shared", 1}}, {}},
    {"assigned and shared, unnamed: a new function",
     {"Without", 2020}, "", false, "", {{"Other", 2}, {"Own", 1}, {"Shared", 1}}, {}},
    {"assigned and shared, the name of another shared function: that function, one more count",
     {"Without", 2050}, "Shared", false, "Shared", {{"Other", 1}, {"Own", 1}, {"Shared", 3}}, {}},
    {"assigned, count 1, the name of a shared function: the key's own function is left uncounted",
     {"Without", 2080}, "Shared", false, "Shared", {{"Other", 2}, {"Own", 0}, {"Shared", 3}}, {}},
    {"assigned, a new name: a new function, the old one keeps its count",
     {"Without", 2020}, "Brand New", false, "Brand New", {{"Brand New", 1}, {"Other", 2}, {"Own", 1}, {"Shared", 2}},
     {{"Shared", 1}}},
    {"a lookup record without its function, a new name: a new function",
     {"Alt", 2080}, "Fresh", true, "Fresh", {{"Fresh", 1}, {"Other", 2}, {"Own", 1}, {"Shared", 2}}, {}},
    {"a lookup record without its function, a stored name: that function, one more count",
     {"Alt", 2080}, "Shared", true, "Shared", {{"Other", 2}, {"Own", 1}, {"Shared", 3}}, {}},
    {"no lookup record, a stored name: that function, one more count",
     {"Alt", 2080}, "Other", false, "Other", {{"Other", 3}, {"Own", 1}, {"Shared", 2}}, {}},
    {"no lookup record, a new name: a new function",
     {"Alt", 2080}, "Fresh", false, "Fresh", {{"Fresh", 1}, {"Other", 2}, {"Own", 1}, {"Shared", 2}}, {}},
};

TEST_P(ReferenceCountTest, EverySaveThenAnUnassignAndAPlanDeleteKeepEachCountWithItsLookupRecords)
{
    int n = 0;
    for (const SaveCase& c : kSaveCases) {
        SCOPED_TRACE(c.situation);
        // Each case in tables of its own.
        const std::filesystem::path where = folder.path() / ("case" + std::to_string(++n));
        std::filesystem::create_directories(where);
        makeManager(where.string());
        storeStartingSet();
        ASSERT_FALSE(HasFatalFailure());
        if (c.missingFunctionAtKey) addLookupOfMissingFunction(c.key);

        const int saved = save(c.key, c.name, 4.5);
        EXPECT_EQ(saved, 0);
        if (saved != 0) continue;
        const auto [name, value] = assignedAt(c.key);
        if (*c.assigned != '\0') {
            EXPECT_EQ(name, c.assigned);
        }
        EXPECT_DOUBLE_EQ(value, 4.5) << "the key reads the function saved";
        Counts after = counts();
        if (*c.assigned == '\0') {
            // The new function's default name, counted once.
            EXPECT_EQ(after.stored.count(name), 1u);
            after.stored.erase(name);
        }
        EXPECT_EQ(after.stored, c.stored);
        expectCountsInStep(c.surplus, "after the save");

        // Without 2020's assignment removed: its function goes only with its last lookup record.
        EXPECT_EQ(unassign({"Without", 2020}), 0);
        EXPECT_TRUE(assignedAt({"Without", 2020}).first.empty());
        expectCountsInStep(c.surplus, "after the unassign");

        EXPECT_EQ(deletePlan("Alt"), 0);
        EXPECT_TRUE(assignedAt({"Alt", 2050}).first.empty());
        expectCountsInStep(c.surplus, "after the plan's delete");
    }
}

// The saves that write a function and a lookup record and release another function, with each
// of their writes refused in turn: no lookup record is left naming a missing function, no count
// falls below the lookup records naming its function, and a save that failed leaves every count
// and the key's function as they were (an added function goes again).
TEST_P(ReferenceCountTest, ASaveRefusedAtAnyWriteLeavesNoCountBelowItsLookupRecords)
{
    // The unnamed and the named save at a shared key, the named save over a function of count 1,
    // and a stored and a new name at a key without a lookup record.
    for (const SaveCase* c : {&kSaveCases[3], &kSaveCases[4], &kSaveCases[2], &kSaveCases[9], &kSaveCases[10]}) {
        SCOPED_TRACE(c->situation);
        int walk = 0;
        Counts before;
        std::string namedBefore;
        int told = 0, notTold = 0;
        const int writes = testsupport::forEachRefusedWrite(
            [&] {
                const std::filesystem::path where = folder.path() / ("walk" + std::to_string(++walk));
                std::filesystem::create_directories(where);
                makeManager(where.string());
                storeStartingSet();
                before = counts();
                namedBefore = assignedAt(c->key).first;
            },
            [&] { return save(c->key, c->name, 4.5); },
            [&](int n, int rc) {
                SCOPED_TRACE(n == 0 ? std::string("no write refused") : "refused at write " + std::to_string(n));
                // What the tables hold once closed, as a program that goes on leaves them.
                ASSERT_EQ(manager->closeFiles(), 0);
                ASSERT_EQ(manager->openFiles(), 0);
                const Counts after = counts();
                EXPECT_EQ(after.named.count("missing"), 0u) << "a lookup record names a missing function";
                for (const auto& [name, lookups] : after.named) {
                    if (name != "missing") {
                        EXPECT_GE(storedCount(after, name), lookups) << name;
                    }
                }
                if (rc == 0) {
                    ++told;
                    EXPECT_DOUBLE_EQ(assignedAt(c->key).second, 4.5) << "told stored";
                } else {
                    ++notTold;
                    EXPECT_EQ(after.stored, before.stored);
                    EXPECT_EQ(assignedAt(c->key).first, namedBefore);
                }
            });
        EXPECT_GT(writes, 1);
        EXPECT_GT(notTold, 0);
        EXPECT_GT(told, 0);
    }
}

// A count below its lookup records (as an earlier version could leave one): neither removal of an
// assignment deletes the function while a lookup record names it, and each brings the count up to
// the lookup records left.
TEST_P(ReferenceCountTest, ACountBelowItsLookupRecordsKeepsTheFunctionWhileOneNamesIt)
{
    for (int damaged : {0, 1}) {
        SCOPED_TRACE("count " + std::to_string(damaged));
        const std::filesystem::path where = folder.path() / ("damaged" + std::to_string(damaged));
        std::filesystem::create_directories(where);
        makeManager(where.string());
        storeStartingSet();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(save({"Alt", 2080}, "Shared", 3.1), 0);
        // Shared at Without 2020, Alt 2020 and Alt 2080, its count written down.
        DbfFileZbDataLookManager& data = *manager->getDataManager();
        ASSERT_EQ(data.seekName("Shared"), 0);
        ASSERT_EQ(f4assignLong(data.getFieldHandleByDescription("NUM REFS"), damaged), 0);
        ASSERT_EQ(data.flushTable(), 0);
        ASSERT_EQ(storedCount(counts(), "Shared"), damaged);

        EXPECT_EQ(unassign({"Without", 2020}), 0);
        EXPECT_EQ(storedCount(counts(), "Shared"), 2);
        EXPECT_EQ(assignedAt({"Alt", 2020}).first, "Shared");
        EXPECT_EQ(deletePlan("Alt"), 0);
        EXPECT_EQ(storedCount(counts(), "Shared"), -1) << "its last lookup record took it";
        expectCountsInStep({}, "after the plan's delete");
    }
}

// A count written low by an older store: a store for one of the function's uses adds a function
// for that key and leaves the others theirs, never written over.
TEST_P(ReferenceCountTest, AStoreForOneUseOfAFunctionCountedBelowItsLookupRecordsAddsAFunction)
{
    for (int damaged : {0, 1}) {
        SCOPED_TRACE("count " + std::to_string(damaged));
        const std::filesystem::path where = folder.path() / ("oneuse" + std::to_string(damaged));
        std::filesystem::create_directories(where);
        makeManager(where.string());
        storeStartingSet();
        ASSERT_FALSE(HasFatalFailure());
        // Shared at Without 2020 and Alt 2020, its count written down.
        DbfFileZbDataLookManager& data = *manager->getDataManager();
        ASSERT_EQ(data.seekName("Shared"), 0);
        ASSERT_EQ(f4assignLong(data.getFieldHandleByDescription("NUM REFS"), damaged), 0);
        ASSERT_EQ(data.flushTable(), 0);

        EXPECT_EQ(storeForThisUse({"Without", 2020}, "Mine", 3.9), 0);
        EXPECT_EQ(assignedAt({"Without", 2020}), (std::pair<std::string, double>{"Mine", 3.9}));
        EXPECT_EQ(assignedAt({"Alt", 2020}), (std::pair<std::string, double>{"Shared", 3.1}));
        expectCountsInStep({}, "after the store for one use");
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReferenceCountTest,
                         ::testing::Values(Kind::Frequency, Kind::Rating, Kind::Levee, Kind::StageDamage),
                         [](const ::testing::TestParamInfo<Kind>& kind) { return kindName(kind.param); });

}  // namespace
