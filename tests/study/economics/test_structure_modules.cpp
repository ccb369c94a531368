// Structure modules: the base module, names, assigning and removing modules of a plan and year
// with their reference counts, and the marking out of date when structures use the module.

#include "structure_fixture.h"

#include <gtest/gtest.h>

namespace {

class StructureModuleTest : public structtest::EconomicFixture {
protected:
    int refsOf(int moduleId)
    {
        StructureModule m;
        EXPECT_EQ(modules->getModuleData()->readModuleById(moduleId, m), 0);
        return m.getNumRefs();
    }
};

TEST_F(StructureModuleTest, BaseModuleBySortClassThenNameThenSmallestId)
{
    const int first = addModule("Alpha");
    const int named = addModule("Base");
    EXPECT_EQ(modules->getBaseModuleId(), named);
    std::string name;
    EXPECT_EQ(modules->getModuleName(named, name), 0);
    EXPECT_EQ(name, "Base");
    EXPECT_EQ(modules->getModuleName(first, name), 0);
    EXPECT_EQ(name.substr(0, 5), "Alpha");
    EXPECT_EQ(modules->getModuleName(999, name), kStatusNotFound);

}

TEST_F(StructureModuleTest, ModuleOfSortClassZeroIsTheBase)
{
    addModule("Alpha");
    addModule("Base");
    const int zero = addModule("Original", 0);
    EXPECT_EQ(modules->getBaseModuleId(), zero);
    std::string name;
    EXPECT_EQ(modules->getModuleName(zero, name), 0);
    EXPECT_EQ(name, "Base");  // whatever the stored name
}

TEST_F(StructureModuleTest, BaseModuleFallsBackToSmallestId)
{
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
    EXPECT_EQ(modules->checkName("Without", "2020"), 0);
    EXPECT_EQ(modules->assignByIds(4242, plan, year), kStatusUnknownModule);
    EXPECT_EQ(modules->assignByIds(a, plan, year), 0);
    EXPECT_EQ(refsOf(a), 1);
    EXPECT_EQ(modules->assignByIds(a, plan, year), 0);  // assigned already: nothing changes
    EXPECT_EQ(refsOf(a), 1);
    EXPECT_EQ(modules->countModulesOf(plan, year), 1);
    EXPECT_EQ(modules->checkName("Without", "2020"), 1);
    EXPECT_EQ(modules->unassignById(a, plan, year), kStatusLastModuleAssignment);
    EXPECT_EQ(modules->findAssignment(a, plan, year), 0);

    EXPECT_EQ(modules->assignByNames("B", "Without", "2020"), 0);
    EXPECT_EQ(modules->countModulesByNames("Without", "2020"), 2);
    int moduleId = -1;
    EXPECT_EQ(modules->firstModuleOf(moduleId, plan, year), 0);
    EXPECT_EQ(moduleId, a);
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
    ASSERT_EQ(modules->getLookupManager()->close(), 0);
    EXPECT_NE(modules->assignByIds(a, plan, year), 0);
    EXPECT_EQ(refsOf(a), 0);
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
    addStructure("S", stream, c1, 1, used);  // its module is not assigned yet: nothing to mark
    EXPECT_TRUE(links.stageDamageInvalidations.empty());

    ASSERT_EQ(modules->assignByIds(used, plan, year), 0);
    // Every reach and every category of the plan and year (categories in name order).
    const std::vector<std::array<int, 6>> expected = {
        {0, plan, year, stream, r1, c2}, {0, plan, year, stream, r1, c1},
        {0, plan, year, stream, r2, c2}, {0, plan, year, stream, r2, c1}};
    auto sorted = [](std::vector<std::array<int, 6>> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(links.stageDamageInvalidations), sorted(expected));
    links.stageDamageInvalidations.clear();
    ASSERT_EQ(modules->unassignById(unused, plan, year), 0);
    EXPECT_TRUE(links.stageDamageInvalidations.empty());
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
    ASSERT_EQ(modules->saveByNames(m, 1, 0, "Without", "2020", "", "", ""), 0);
    EXPECT_GT(m.getId(), 0);
    EXPECT_EQ(modules->countModulesByNames("Without", "2020"), 1);
    EXPECT_EQ(refsOf(m.getId()), 1);
}

}  // namespace
