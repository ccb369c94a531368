#pragma once
// The economic windows' fixture: the set-up windows' study made through the model, with helpers
// that add plans, analysis years, damage categories and structure modules the way the set-up
// windows would store them.

#include "../study/setup_window_fixture.h"

#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "Plan.h"
#include "PlanList.h"
#include "StructureModule.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "Year.h"
#include "YearList.h"

namespace testsupport {

class EconomicsWindowTest : public SetUpWindowTest {
protected:
    void addPlan(const std::string& name)
    {
        Plan plan;
        ASSERT_EQ(plan.setName(name), 0);
        ASSERT_EQ(study().mp_planList->append(plan), 0);
    }
    void addYear(int number)
    {
        Year year(number);
        ASSERT_EQ(study().mp_yearList->append(year), 0);
    }
    void addCategory(const std::string& name, double priceFactor = -901.0)
    {
        DamageCategory category;
        ASSERT_EQ(category.setName(name), 0);
        ASSERT_EQ(category.setShortName(name, -1), 0);
        ASSERT_EQ(category.setPriceFactor(priceFactor), 0);
        ASSERT_EQ(study().mp_damageCategoryList->append(category), 0);
    }
    void addModule(const std::string& name)
    {
        StructureModule module;
        ASSERT_EQ(module.setName(name), 0);
        ASSERT_EQ(modules().getModuleData()->addModule(module), 0);
    }
    StructureModuleAssignManager& modules() { return *study().mp_structureModuleAssignedManager; }
};

} // namespace testsupport
