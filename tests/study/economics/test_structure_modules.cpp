// Structure modules: the base module, names, assigning and removing modules of a plan and year
// with their reference counts, and the marking out of date when structures use the module.

#include "function_tables.h"
#include "refused_writes.h"
#include "structure_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class StructureModuleTest : public structtest::EconomicFixture {
protected:
    // Reads the count afresh from the stored record, so it shows what was written and not what an
    // object in memory holds. Since the function returns a value it can use only EXPECT: a failed
    // read is reported, and the test goes on.
    int refsOf(int moduleId)
    {
        StructureModule m;
        EXPECT_EQ(modules->getModuleData()->readModuleById(moduleId, m), 0);
        return m.getNumRefs();
    }
    // Sets a module's stored count directly, without going through an assignment. The record must
    // be found first because the field assignment acts on the current record. A failed ASSERT here
    // ends this helper and not the test that called it.
    void setRefs(int moduleId, int count)
    {
        StructureModuleData& data = *modules->getModuleData();
        int recordNo = -1;
        ASSERT_EQ(data.findRecordById(moduleId, recordNo), 0);
        FIELD4* field = data.getFieldHandleByDescription("NUM REFS");
        ASSERT_NE(field, nullptr);
        ASSERT_EQ(f4assignLong(field, count), 0);
        ASSERT_EQ(data.flushTable(), 0);
    }
};

TEST_F(StructureModuleTest, BaseModuleBySortClassThenNameThenSmallestId)
{
    // Alpha is added first and so has the smaller id. Base is still chosen, which shows that the
    // name is considered before the id.
    const int first = addModule("Alpha");
    const int named = addModule("Base");
    EXPECT_EQ(modules->getBaseModuleId(), named);
    std::string name;
    EXPECT_EQ(modules->getModuleName(named, name), 0);
    EXPECT_EQ(name, "Base");
    EXPECT_EQ(modules->getModuleName(first, name), 0);
    // Just the first five characters are compared, so blanks after the name make no difference.
    EXPECT_EQ(name.substr(0, 5), "Alpha");
    EXPECT_EQ(modules->getModuleName(999, name), kStatusNotFound);

}

TEST_F(StructureModuleTest, ModuleOfSortClassZeroIsTheBase)
{
    addModule("Alpha");
    addModule("Base");
    // Sort class 0 decides before the name does: this module wins although another is really
    // called "Base" and both others were added earlier.
    const int zero = addModule("Original", 0);
    EXPECT_EQ(modules->getBaseModuleId(), zero);
    std::string name;
    EXPECT_EQ(modules->getModuleName(zero, name), 0);
    EXPECT_EQ(name, "Base");  // whatever the stored name
}

TEST_F(StructureModuleTest, BaseModuleFallsBackToSmallestId)
{
    // Neither module has sort class 0 or the name "Base", so the choice falls to the one with the
    // smallest id.
    const int first = addModule("One");
    addModule("Two");
    EXPECT_EQ(modules->getBaseModuleId(), first);
}

TEST_F(StructureModuleTest, AssigningAndRemovingKeepCountsAndRules)
{
    const int plan = addPlan("Without");
    const int year = addYear(2020);
    const int a = addModule("A");
    const int b = addModule("B");
    EXPECT_EQ(modules->countModulesOf(plan, year), 0);
    // The result changes from 0 to 1 once the plan and year have a module. Here 1 is an answer and
    // not an error code, so callers must not treat every nonzero value as a failure.
    EXPECT_EQ(modules->checkName("Without", "2020"), 0);
    EXPECT_EQ(modules->assignByIds(4242, plan, year), kStatusUnknownModule);
    EXPECT_EQ(modules->assignByIds(a, plan, year), 0);
    EXPECT_EQ(refsOf(a), 1);
    // Repeating an assignment succeeds without raising the count. Otherwise the count would climb
    // to 2 with a single lookup record behind it.
    EXPECT_EQ(modules->assignByIds(a, plan, year), 0);  // assigned already: nothing changes
    EXPECT_EQ(refsOf(a), 1);
    EXPECT_EQ(modules->countModulesOf(plan, year), 1);
    EXPECT_EQ(modules->checkName("Without", "2020"), 1);
    // A plan and year that has a module must keep at least one. The refusal comes with the
    // assignment still in place, and the same removal succeeds further down once B is assigned as
    // well.
    EXPECT_EQ(modules->unassignById(a, plan, year), kStatusLastModuleAssignment);
    EXPECT_EQ(modules->findAssignment(a, plan, year), 0);

    EXPECT_EQ(modules->assignByNames("B", "Without", "2020"), 0);
    EXPECT_EQ(modules->countModulesByNames("Without", "2020"), 2);
    int moduleId = -1;
    EXPECT_EQ(modules->firstModuleOf(moduleId, plan, year), 0);
    EXPECT_EQ(moduleId, a);
    // The id passed in is both the starting point and the result, so the walk must begin with
    // firstModuleOf(). After the last module it is set to -1, and a caller must not use it as a
    // module id.
    EXPECT_EQ(modules->nextModuleOf(moduleId, plan, year), 0);
    EXPECT_EQ(moduleId, b);
    EXPECT_EQ(modules->nextModuleOf(moduleId, plan, year), kStatusNoSuchRecord);
    EXPECT_EQ(moduleId, -1);

    EXPECT_EQ(modules->unassignById(a, plan, year + 100), kStatusNotFound);
    EXPECT_EQ(modules->unassignById(a, plan, year), 0);
    EXPECT_EQ(refsOf(a), 0);
    EXPECT_EQ(modules->findAssignment(a, plan, year), kStatusNotFound);
    EXPECT_EQ(modules->findAssignmentByNames("B", "Without", "2020"), 0);
}

TEST_F(StructureModuleTest, FailedLookupAppendTakesTheCountBack)
{
    const int plan = addPlan("Without");
    const int year = addYear(2020);
    const int a = addModule("A");
    // With the lookup table closed, the assignment cannot add its record. The count must then be 0
    // again, or it would claim a reference that does not exist.
    ASSERT_EQ(modules->getLookupManager()->close(), 0);
    EXPECT_NE(modules->assignByIds(a, plan, year), 0);
    EXPECT_EQ(refsOf(a), 0);
}

// Assigning a module and removing its assignment with each write refused in turn: told failed,
// the module table and the lookup table are as they were, every field of every record; told
// done, the assignment is made or gone; never does a count fall below the lookup records that
// name its module.
TEST_F(StructureModuleTest, AnAssignmentOrItsRemovalRefusedAtAnyWriteIsToldAsTheTablesHoldIt)
{
    const int plan = addPlan("Without");
    const int year = addYear(2020);
    const int a = addModule("A");
    const int b = addModule("B");
    // Module A stays assigned throughout. Without it, removing B would be refused as the last
    // assignment and the removal walk would not reach its writes.
    ASSERT_EQ(modules->assignByIds(a, plan, year), 0);
    struct Walk {
        const char* what;
        bool assignedBefore;
        std::function<int()> op;
    };
    const Walk walks[] = {
        {"assign", false, [&] { return modules->assignByIds(b, plan, year); }},
        {"remove", true, [&] { return modules->unassignById(b, plan, year); }},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.what);
        testsupport::KindRecords before;
        int toldFailed = 0;
        // The three functions prepare the tables, run the operation and judge the result, once for
        // each refused write and once, with n = 0, for an undisturbed run. They share the snapshot
        // by reference, so the judging step sees the state taken just before its own operation.
        const int writes = testsupport::forEachRefusedWrite(
            [&] {
                // The step before may have succeeded or failed, so the starting assignment is
                // restored only where it differs. Calling the operation blindly could fail or do
                // nothing.
                const bool assigned = modules->findAssignment(b, plan, year) == 0;
                if (assigned != walk.assignedBefore) {
                    ASSERT_EQ(assigned ? modules->unassignById(b, plan, year) : modules->assignByIds(b, plan, year), 0);
                }
                // A removal whose count write was refused after its commit left the count one
                // high (a warning): each step starts from the exact count.
                setRefs(b, walk.assignedBefore ? 1 : 0);
                // The snapshot comes last, after the count has been corrected. Taken earlier, it
                // would differ from the tables the operation really starts from.
                before = testsupport::readKindRecords(*modules);
            },
            walk.op,
            [&](int n, int rc) {
                SCOPED_TRACE(n == 0 ? std::string("no write refused") : "write " + std::to_string(n) + " refused");
                const testsupport::KindTables tables = testsupport::readKindTables(*modules);
                // A count may be too high but not too low. The check runs before the result code
                // is looked at, so it covers failures and successes alike.
                for (const auto& module : tables.functions)
                    EXPECT_GE(module.count, tables.lookupsNaming(module.name)) << describe(tables);
                if (rc != 0) {
                    ++toldFailed;
                    const testsupport::KindRecords after = testsupport::readKindRecords(*modules);
                    EXPECT_TRUE(after == before) << "code " << rc << "; before:\n"
                                                 << testsupport::describe(before) << "after:\n"
                                                 << testsupport::describe(after);
                    // The checks below describe a completed operation, so a failed one stops here
                    // after its comparison with the snapshot.
                    return;
                }
                EXPECT_EQ(modules->findAssignment(b, plan, year) == 0, !walk.assignedBefore);
                // Told done, the count is exact, or one high where the removal's count write
                // after the commit was refused.
                const int refs = refsOf(b);
                // After a removal a count of 1 is accepted only if a write was refused. In the
                // undisturbed run, where n is 0, it must be exactly 0, and an assignment must
                // leave exactly 1 in every case.
                if (walk.assignedBefore) {
                    EXPECT_TRUE(refs == 0 || (n > 0 && refs == 1)) << refs;
                } else {
                    EXPECT_EQ(refs, 1);
                }
            });
        // More than one write means there were points at which the tables could be left half
        // changed. At least one reported failure is also required, or the comparison with the
        // snapshot would never have been made.
        EXPECT_GT(writes, 1);
        EXPECT_GT(toldFailed, 0);
    }
}

TEST_F(StructureModuleTest, ChangesMarkFunctionsOnlyWhenStructuresUseTheModule)
{
    const int plan = addPlan("Without");
    const int year = addYear(2020);
    const int stream = addStream("Creek");
    const int r1 = addReach("R1", stream);
    const int r2 = addReach("R2", stream, 20.0, 25.0, 30.0);
    const int c1 = addCategory("Residential");
    const int c2 = addCategory("Commercial");
    const int used = addModule("Used");
    const int unused = addModule("Unused");
    ASSERT_EQ(modules->assignByIds(unused, plan, year), 0);
    EXPECT_TRUE(links.stageDamageInvalidations.empty());
    // A structure alone marks nothing: its module must also belong to a plan and year. The later
    // assignment of that module supplies the missing link.
    addStructure("S", stream, c1, 1, used);  // its module is not assigned yet: nothing to mark
    EXPECT_TRUE(links.stageDamageInvalidations.empty());

    ASSERT_EQ(modules->assignByIds(used, plan, year), 0);
    // Every reach and every category of the plan and year (categories in name order).
    const std::vector<std::array<int, 6>> expected = {
        {0, plan, year, stream, r1, c2}, {0, plan, year, stream, r1, c1},
        {0, plan, year, stream, r2, c2}, {0, plan, year, stream, r2, c1}};
    // Works on a copy and sorts it, so the comparison checks which functions are marked and leaves
    // their order open.
    auto sorted = [](std::vector<std::array<int, 6>> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(links.stageDamageInvalidations), sorted(expected));
    links.stageDamageInvalidations.clear();
    ASSERT_EQ(modules->unassignById(unused, plan, year), 0);
    EXPECT_TRUE(links.stageDamageInvalidations.empty());
    // The unused module is assigned again so that the used one is not the last and may be removed.
    // That removal marks the same number of functions as the assignment did, four.
    ASSERT_EQ(modules->assignByIds(unused, plan, year), 0);
    ASSERT_EQ(modules->unassignById(used, plan, year), 0);
    EXPECT_EQ(links.stageDamageInvalidations.size(), 4u);
}

TEST_F(StructureModuleTest, SaveByNamesStoresAndAssignsAModule)
{
    addPlan("Without");
    addYear(2020);
    StructureModule m;
    ASSERT_EQ(m.setName("Saved"), 0);
    // One call stores the module, writes the new id into m and assigns it to the plan and year
    // given by name. The assignment is counted as usual, so the stored count is 1 straight away.
    ASSERT_EQ(modules->saveByNames(m, 1, 0, "Without", "2020", "", "", ""), 0);
    EXPECT_GT(m.getId(), 0);
    EXPECT_EQ(modules->countModulesByNames("Without", "2020"), 1);
    EXPECT_EQ(refsOf(m.getId()), 1);
}

}  // namespace
