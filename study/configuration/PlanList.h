#pragma once
// study/configuration: plans, analysis years, streams, damage reaches (with their in-memory
// locator), damage categories and the economic parameter records (EconParm, EconPy and the
// global options).
//
// The plans of a study (Plan.dbf). The first plan appended becomes the without-project
// plan; deleting a plan removes everything assigned to it, its equivalent results with them.

#include "DeleteSteps.h"
#include "NamedListTable.h"
#include "Plan.h"

class PlanList : public NamedListTable<Plan, NextIdCounter::Plan> {
public:
    static constexpr const char* kTableName = "Plan";

    PlanList();
    ~PlanList() override = default;

    // Appends; the first plan becomes the without-project plan, and every plan gets the
    // base structure module for every analysis year.
    [[nodiscard]] int append(Plan& plan);
    [[nodiscard]] int deleteCurrent();
    // Asks before removing the plan's assignments (56 when refused); marks its equivalent results
    // out of date, removes its expected-annual-damage results, then its equivalent results, then
    // its other assignments, and deletes it, stopping at the first step that fails.
    [[nodiscard]] int deleteAtRecord(int recordNo);
    // What the last delete set out to remove with the plan and how far it came.
    const DeleteSteps& lastDelete() const { return m_lastDelete; }
    // Sort class 0 for the plan of that id, 1 for every other plan of class 0.
    [[nodiscard]] int markWithoutPlan(int planId);

private:
    DeleteSteps m_lastDelete;
};
